// A journal kept with its document survives every way its file can fail to
// be written, and goes to the folder exactly once.

#include "data/journal.h"
#include "data/journaloutbox.h"
#include "data/transaction.h"
#include "platform/durablefile.h"
#include "schemadbtest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace pdv;
using namespace pdv::data;

namespace {

class JournalOutboxTest : public pdv::test::SchemaDbTest {
protected:
    QString pasta() const { return tempPath(QStringLiteral("Vendas")); }

    // A file where the folder should be: nothing can be written there.
    void bloquearPasta()
    {
        QFile f(pasta());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
    }
    void liberarPasta() { ASSERT_TRUE(QFile::remove(pasta())); }

    qint64 guardar(JournalOutbox &o, const QString &nome, const QString &texto)
    {
        Transaction tx(db());
        auto id = o.keep(nome, texto);
        EXPECT_TRUE(id.ok()) << id.message().toStdString();
        EXPECT_TRUE(tx.commit().ok());
        return id.valueOr(0);
    }

    QStringList arquivos() const { return QDir(pasta()).entryList(QDir::Files, QDir::Name); }

    QByteArray ler(const QString &nome) const
    {
        QFile f(QDir(pasta()).filePath(nome));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    int pendentes(int terminal = 1) { return JournalOutbox(db(), terminal, pasta()).pending().valueOr(-1); }
};

TEST_P(JournalOutboxTest, KeptWithTheDocumentAndGoneOnceTheFileIsWritten)
{
    JournalOutbox o(db(), 1, pasta());
    const qint64 id = guardar(o, QStringLiteral("10.pdv"), QString::fromUtf8("INSERT INTO Venda VALUES ('é')\r\n"));
    EXPECT_EQ(pendentes(), 1);
    auto r = o.send(id);
    ASSERT_TRUE(r.ok()) << r.message().toStdString();
    EXPECT_TRUE(r->endsWith(QStringLiteral("/10.pdv")));
    EXPECT_EQ(ler(QStringLiteral("10.pdv")), QString::fromUtf8("INSERT INTO Venda VALUES ('é')\r\n").toUtf8());
    EXPECT_EQ(pendentes(), 0);
    // Sent already: a second send writes nothing.
    auto again = o.send(id);
    ASSERT_TRUE(again.ok());
    EXPECT_TRUE(again->isEmpty());
    EXPECT_EQ(arquivos(), QStringList{QStringLiteral("10.pdv")});
}

TEST_P(JournalOutboxTest, RolledBackDocumentKeepsNoJournal)
{
    JournalOutbox o(db(), 1, pasta());
    {
        Transaction tx(db());
        ASSERT_TRUE(o.keep(QStringLiteral("11.pdv"), QStringLiteral("X\r\n")).ok());
    } // rolled back
    EXPECT_EQ(pendentes(), 0);
}

TEST_P(JournalOutboxTest, AFileThatCannotBeWrittenStaysKeptAndGoesLaterInOrder)
{
    bloquearPasta();
    JournalOutbox o(db(), 1, pasta());
    const qint64 a = guardar(o, QStringLiteral("20.pdv"), QStringLiteral("A\r\n"));
    guardar(o, QStringLiteral("a13120840.pdv"), QStringLiteral("B\r\n"));
    JournalOutbox outro(db(), 2, pasta());
    guardar(outro, QStringLiteral("30.pdv"), QStringLiteral("C\r\n"));

    EXPECT_FALSE(o.send(a).ok());
    auto falhou = o.sendAll();
    ASSERT_TRUE(falhou.ok());
    EXPECT_EQ(falhou->sent, 0);
    EXPECT_EQ(falhou->left, 2);
    EXPECT_FALSE(falhou->error.isEmpty());
    EXPECT_EQ(pendentes(), 2);

    liberarPasta();
    auto enviados = o.sendAll();
    ASSERT_TRUE(enviados.ok());
    EXPECT_EQ(enviados->sent, 2);
    EXPECT_EQ(enviados->left, 0);
    EXPECT_EQ(arquivos(), (QStringList{QStringLiteral("20.pdv"), QStringLiteral("a13120840.pdv")}));
    EXPECT_EQ(ler(QStringLiteral("20.pdv")), QByteArray("A\r\n"));
    EXPECT_EQ(pendentes(), 0);
    // Each terminal sends its own.
    EXPECT_EQ(pendentes(2), 1);
}

// Two senders of the same journal (start-up and a retry on another
// connection): it reaches the folder once.
TEST_P(JournalOutboxTest, TwoSendersWriteTheFileOnce)
{
    auto outra = openAnother();
    ASSERT_TRUE(outra);
    JournalOutbox o(db(), 1, pasta());
    const qint64 id = guardar(o, QStringLiteral("40.pdv"), QStringLiteral("D\r\n"));
    ASSERT_TRUE(JournalOutbox(*outra, 1, pasta()).sendAll().ok());
    auto r = o.send(id);
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r->isEmpty());
    EXPECT_EQ(arquivos(), QStringList{QStringLiteral("40.pdv")});
}

// The program stopped after a journal's file was in place and before its
// row went: sent again, the journal finds its own file and writes nothing.
// A later journal with the very same text (two equal movements of one
// second, a sale reprinted twice) is another document and gets its file.
TEST_P(JournalOutboxTest, AFileWrittenBeforeAStopIsNotWrittenAgainButAnEqualJournalIs)
{
    for (const char *nome : {"mov13122040.pdv", "a13120840.pdv", "10r.pdv"}) {
        const QString arquivo = QString::fromLatin1(nome);
        const QString texto = QStringLiteral("INSERT INTO X VALUES (%1)\r\n").arg(arquivo);
        JournalOutbox o(db(), 1, pasta());
        const qint64 id = guardar(o, arquivo, texto);
        // What the stopped program had done: the file only.
        ASSERT_TRUE(writeJournalFile(pasta(), arquivo, texto).ok());
        auto r = o.send(id);
        ASSERT_TRUE(r.ok()) << r.message().toStdString();
        EXPECT_TRUE(r->endsWith(QStringLiteral("/") + arquivo)) << nome;
        EXPECT_EQ(arquivos().filter(arquivo.chopped(4)).size(), 1) << nome;

        auto segundo = o.send(guardar(o, arquivo, texto));
        ASSERT_TRUE(segundo.ok()) << segundo.message().toStdString();
        EXPECT_TRUE(segundo->endsWith(arquivo.chopped(4) + QStringLiteral("_1.pdv"))) << segundo->toStdString();
        EXPECT_EQ(pendentes(), 0);
    }
    // Files the back office took are forgotten at the next round.
    for (const QString &f : arquivos())
        ASSERT_TRUE(QFile::remove(QDir(pasta()).filePath(f)));
    ASSERT_TRUE(JournalOutbox(db(), 1, pasta()).sendAll().ok());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Journal_Escrito")).valueOr(-1).toInt(), 0);
}

PDV_DB_TEST_SUITE(JournalOutboxTest);

} // namespace

// The exclusive create never follows a link nor replaces a file.
TEST(DurableFile, CreateRefusesLinksAndExistingFiles)
{
    QTemporaryDir dir;
    const QString victim = dir.filePath(QStringLiteral("alvo"));
    QFile v(victim);
    ASSERT_TRUE(v.open(QIODevice::WriteOnly));
    v.write("intacto");
    v.close();
    const QString link = dir.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(victim, link));
    EXPECT_FALSE(createSyncedFile(link, "novo").ok());
    EXPECT_FALSE(createSyncedFile(victim, "novo").ok());
    Status replaced = replaceFileDurably(link, "novo");
    EXPECT_FALSE(replaced.ok());
    ASSERT_TRUE(v.open(QIODevice::ReadOnly));
    EXPECT_EQ(v.readAll(), QByteArray("intacto"));
    v.close();
    ASSERT_TRUE(createFileDurably(dir.filePath(QStringLiteral("novo")), "x").ok());
    EXPECT_EQ(createFileDurably(dir.filePath(QStringLiteral("novo")), "y").error().kind, Error::Kind::Conflict);
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.tmp")}, QDir::Files | QDir::System).size(), 0);
}
