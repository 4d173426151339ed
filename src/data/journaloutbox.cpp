#include "data/journaloutbox.h"

#include "data/journal.h"
#include "data/transaction.h"

#include <QFileInfo>
#include <QStringList>

#include <optional>

namespace pdv::data {

JournalOutbox::JournalOutbox(Database &db, int terminal, QString folder)
    : m_db(db), m_terminal(terminal), m_folder(std::move(folder))
{
}

Result<qint64> JournalOutbox::keep(const QString &fileName, const QString &text)
{
    auto row = m_db.select(QStringLiteral("INSERT INTO Journal_Pendente (PDV, Arquivo, Texto) VALUES (?, ?, ?)"
                                          " RETURNING Codigo"),
                           {m_terminal, fileName, text});
    if (!row)
        return row.error();
    if (!row->next())
        return Error::of(QStringLiteral("O arquivo %1 não foi guardado para o servidor.").arg(fileName));
    return row->integer(0);
}

Result<QString> JournalOutbox::send(qint64 id)
{
    // The row is taken out while the file is written: a second sender of
    // the same journal waits for this one and then finds nothing, and a
    // file that could not be written leaves the row where it was.
    Transaction tx(m_db);
    if (!tx.active())
        return tx.beginStatus().error();
    QString fileName;
    QString text;
    {
        auto row =
            m_db.select(QStringLiteral("DELETE FROM Journal_Pendente WHERE Codigo = ? RETURNING Arquivo, Texto"), {id});
        if (!row)
            return row.error();
        if (!row->next())
            return QString();
        fileName = row->text(0);
        text = row->text(1);
    }
    // Written already, the program stopped before the row went: the back
    // office must not get the document twice. A file with the same text that
    // another journal wrote (two equal movements of the same second, a sale
    // reprinted twice) is that one's, not this one's.
    std::optional<Error> falha;
    const QString there = findJournalFile(m_folder, fileName, text, [&](const QString &path) {
        auto n = m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM Journal_Escrito WHERE Caminho = ?"), {path});
        if (!n)
            falha = n.error();
        return !n || n->toLongLong() > 0;
    });
    if (falha)
        return *falha;
    Result<QString> written = there.isEmpty() ? writeJournalFile(m_folder, fileName, text) : Result<QString>(there);
    if (!written)
        return written.error();
    if (Status s = m_db.exec(QStringLiteral("INSERT INTO Journal_Escrito (PDV, Caminho) VALUES (?, ?)"),
                             {m_terminal, *written});
        !s)
        return s.error();
    if (Status s = tx.commit(); !s)
        return s.error();
    return written;
}

Status JournalOutbox::forgetTaken()
{
    auto rows = m_db.select(QStringLiteral("SELECT Caminho FROM Journal_Escrito WHERE PDV = ?"), {m_terminal});
    if (!rows)
        return rows.error();
    QStringList gone;
    while (rows->next())
        if (!QFileInfo::exists(rows->text(0)))
            gone << rows->text(0);
    for (const QString &path : gone)
        if (Status s = m_db.exec(QStringLiteral("DELETE FROM Journal_Escrito WHERE PDV = ? AND Caminho = ?"),
                                 {m_terminal, path});
            !s)
            return s;
    return {};
}

Result<JournalOutbox::Sent> JournalOutbox::sendAll()
{
    auto rows =
        m_db.select(QStringLiteral("SELECT Codigo FROM Journal_Pendente WHERE PDV = ? ORDER BY Codigo"), {m_terminal});
    if (!rows)
        return rows.error();
    QList<qint64> ids;
    while (rows->next())
        ids << rows->integer(0);
    Sent out;
    // The files the back office took are no longer anyone's.
    if (Status s = forgetTaken(); !s)
        return s.error();
    for (qsizetype i = 0; i < ids.size(); ++i) {
        Result<QString> r = send(ids.at(i));
        if (!r) {
            out.left = int(ids.size() - i);
            out.error = r.message();
            break;
        }
        ++out.sent;
    }
    return out;
}

Result<int> JournalOutbox::pending() const
{
    auto n = m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM Journal_Pendente WHERE PDV = ?"), {m_terminal});
    if (!n)
        return n.error();
    return int(n->toLongLong());
}

} // namespace pdv::data
