#include "data/journaloutbox.h"

#include "data/journal.h"
#include "data/transaction.h"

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
    // office must not get the document twice. Only a name that carries the
    // document's own code (a sale, a reprint, an exchange) tells it apart;
    // two cash movements of the same minute may well read the same.
    const bool nomePorCodigo = !fileName.startsWith(QLatin1Char('a')) && !fileName.startsWith(QLatin1Char('f'))
        && !fileName.startsWith(QLatin1String("mov"));
    const QString there = nomePorCodigo ? findJournalFile(m_folder, fileName, text) : QString();
    Result<QString> written = there.isEmpty() ? writeJournalFile(m_folder, fileName, text) : Result<QString>(there);
    if (!written)
        return written.error();
    if (Status s = tx.commit(); !s)
        return s.error();
    return written;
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
