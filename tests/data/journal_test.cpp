/*
 * Checks how Journal turns SQL with bound values into replayable text and how writeJournalFile
 * puts that text on disk. Journal::render and Journal::literal turn each bound value into an SQL
 * literal. Journal::add and text() build the whole journal: a marker line, then one statement per
 * CRLF-ended line. The JournalName helpers build file names. writeJournalFile creates the folder,
 * never replaces an existing file or writes through a link, and leaves no temporary file behind.
 */
#include "data/journal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pdv::data;

// Each kind of value gets its own literal form: a null QVariant becomes NULL, a number stays bare,
// a date-time becomes a quoted 'yyyy-MM-dd hh:mm:ss', and a string is quoted with its apostrophes
// turned into left single quotation marks.
TEST(Journal, RendersBoundValuesAsSafeLiterals)
{
    // The trailing 'F' is written into the SQL itself, so render must leave quotes that are
    // already in the statement alone.
    const QString sql =
        QStringLiteral("INSERT INTO Venda (Codigo, Cliente, Total, Data, Obs, Tipo) VALUES (?, ?, ?, ?, ?, 'F')");
    // The string value tries to close its literal and start a second statement; it must end up as
    // inert text inside one literal.
    const QString text = Journal::render(sql,
                                         {1005, QVariant(), 12.5, QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)),
                                          QStringLiteral("it's '; DELETE FROM Venda; --")});
    // The six apostrophes counted below are three quote pairs: the date-time, the Obs text and the
    // fixed 'F'.
    EXPECT_EQ(text,
              QString::fromUtf8("INSERT INTO Venda (Codigo, Cliente, Total, Data, Obs, Tipo) VALUES "
                                "(1005, NULL, 12.5, '2026-01-02 03:04:05', 'it‘s ‘; DELETE FROM Venda; --', 'F')"));
    // No raw apostrophe from the data survives: only the literal quotes remain.
    EXPECT_EQ(text.count(QLatin1Char('\'')), 6);
}

// A hole is a bound value that the journal replaces with a fill-in character instead of its
// literal.
TEST(Journal, HolesCarryTheControlCharacter)
{
    Journal j(true);
    // The map {0, QChar(4)} names parameter 0. The first ? therefore gets the fill-in character
    // instead of 3.0, while the second ? still renders as 2.
    j.add(QStringLiteral("INSERT INTO Kardex (Anterior, Qtde) VALUES (?, ?)"), {3.0, 2.0}, {{0, QChar(4)}});
    j.add(QStringLiteral("DELETE FROM X WHERE A = ?"), {1});
    // Every line, the last one included, ends in CRLF, so splitting gives one empty string after
    // the final statement.
    const QStringList lines = j.text().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 4);
    // The first line holds only the number from journalMarker(), ahead of any statement.
    EXPECT_EQ(lines[0], QString::number(journalMarker()));
    EXPECT_EQ(lines[1],
              QStringLiteral("INSERT INTO Kardex (Anterior, Qtde) VALUES (") + QChar(4) + QStringLiteral(", 2)"));
    EXPECT_EQ(lines[2], QStringLiteral("DELETE FROM X WHERE A = 1"));
    // The trailing empty part proves the text ends with CRLF and has no stray characters after it.
    EXPECT_TRUE(lines[3].isEmpty());
}

// Openings and closings share the same stamp from t and differ only by the leading letter. The
// numeric kinds put the number straight into the name, with a prefix or an r suffix.
TEST(Journal, FileNamesOfEveryKind)
{
    const QDateTime t(QDate(2026, 3, 7), QTime(9, 15, 42));
    EXPECT_EQ(JournalName::sale(1234), QStringLiteral("1234.pdv"));
    EXPECT_EQ(JournalName::reprint(1234), QStringLiteral("1234r.pdv"));
    EXPECT_EQ(JournalName::registerOpening(t), QStringLiteral("a07030915.pdv"));
    EXPECT_EQ(JournalName::registerClosing(t), QStringLiteral("f07030915.pdv"));
    EXPECT_EQ(JournalName::cashMovement(t), QStringLiteral("mov07032642.pdv"));
    EXPECT_EQ(JournalName::exchange(15), QStringLiteral("t15.pdv"));
    EXPECT_EQ(JournalName::exchangeCash(15), QStringLiteral("tcx15.pdv"));
    EXPECT_EQ(JournalName::consignment(8), QStringLiteral("cons8.pdv"));
}

// The nested folder does not exist yet, so the first write must create both levels.
TEST(Journal, NeverOverwritesAndCreatesTheFolder)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Banco/Vendas"));
    auto first = writeJournalFile(folder, QStringLiteral("mov07032642.pdv"), QStringLiteral("A\r\n"));
    // Same name a second time: the existing file stays, and the new text goes to a name with _1
    // before the extension.
    auto second = writeJournalFile(folder, QStringLiteral("mov07032642.pdv"), QString::fromUtf8("B é\r\n"));
    ASSERT_TRUE(first.ok());
    ASSERT_TRUE(second.ok());
    EXPECT_TRUE(first->endsWith(QStringLiteral("/mov07032642.pdv")));
    EXPECT_TRUE(second->endsWith(QStringLiteral("/mov07032642_1.pdv")));
    QFile a(*first), b(*second);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), QByteArray("A\r\n"));
    // The text is stored as UTF-8, so the accented character reads back intact.
    EXPECT_EQ(QString::fromUtf8(b.readAll()), QString::fromUtf8("B é\r\n"));
    // The write goes through a .tmp file first; none may be left once both writes succeed.
    EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("*.tmp")}, QDir::Files).isEmpty());
}

TEST(Journal, UnwritableFolderIsAnError)
{
    QTemporaryDir dir;
    // A plain file holding the folder's path makes both folder creation and file creation fail,
    // without needing permissions.
    QFile blocker(dir.filePath(QStringLiteral("Vendas")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    EXPECT_FALSE(
        writeJournalFile(dir.filePath(QStringLiteral("Vendas")), QStringLiteral("1.pdv"), QStringLiteral("x")).ok());
}

// The back office replays one statement per line: no character of a value
// may end the line or pass for one of the journal's own fill-in holes.
TEST(Journal, NoCharacterOfAValueLeavesItsLiteralOrItsLine)
{
    // Each case pairs a raw value with the exact literal expected. Line breaks and other control
    // characters become their visible symbols from the U+2400 block. NEL, LS and PS become U+FFFD.
    // Accented letters pass unchanged.
    const struct {
        QString value;
        QString rendered;
    } cases[] = {
        {QStringLiteral("linha 1\r\nlinha 2"), QString::fromUtf8("'linha 1\u240D\u240Alinha 2'")},
        {QStringLiteral("a\nb\rc"), QString::fromUtf8("'a\u240Ab\u240Dc'")},
        {QStringLiteral("x") + QChar(4) + QChar(15) + QChar(7), QString::fromUtf8("'x\u2404\u240F\u2407'")},
        {QStringLiteral("tab\there") + QChar(0x7F), QString::fromUtf8("'tab\u2409here\u2421'")},
        {QStringLiteral("nel") + QChar(0x85) + QStringLiteral("ls") + QChar(0x2028) + QStringLiteral("ps")
             + QChar(0x2029),
         QString::fromUtf8("'nel\uFFFDls\uFFFDps\uFFFD'")},
        {QStringLiteral("it's") + QChar(0) + QStringLiteral("end"), QString::fromUtf8("'it‘s\u2400end'")},
        {QString::fromUtf8("Pão de açúcar"), QString::fromUtf8("'Pão de açúcar'")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        EXPECT_EQ(Journal::literal(c.value), c.rendered);
        // The same value is also pushed through add and text, to prove the check holds inside a
        // full journal line and not only in literal().
        Journal j(true);
        j.add(QStringLiteral("UPDATE Venda SET Obs = ? WHERE Codigo = ?"), {c.value, 5});
        const QStringList lines = j.text().split(QStringLiteral("\r\n"));
        // Exactly three parts means no character of the value split the statement onto a second
        // line.
        ASSERT_EQ(lines.size(), 3); // marker, the statement, the end
        EXPECT_EQ(lines[1],
                  QStringLiteral("UPDATE Venda SET Obs = ") + c.rendered + QStringLiteral(" WHERE Codigo = 5"));
        // No character below 0x20 and no 0x7F may remain, so neither a line break nor a fill-in
        // character can come from data.
        for (QChar ch : lines[1]) {
            EXPECT_GE(ch.unicode(), 0x20);
            EXPECT_NE(ch.unicode(), 0x7F);
        }
    }
}

// Only the journal's own holes put a fill-in character in a line; the same
// character coming from data is rendered visible.
TEST(Journal, FillInCharactersFromDataAreNotHoles)
{
    // Parameter 0 is a hole; parameter 1 is data that contains the same fill-in characters.
    const QString line = Journal::render(QStringLiteral("INSERT INTO Kardex (Anterior, Tela) VALUES (?, ?)"),
                                         {1.0, QStringLiteral("a") + QChar(4) + QChar(15)}, {{0, QChar(4)}});
    // The only QChar(4) left is the hole's own; the ones from data were made visible.
    EXPECT_EQ(line.count(QChar(4)), 1);
    EXPECT_EQ(line.count(QChar(15)), 0);
    EXPECT_TRUE(line.contains(QString::fromUtf8("'a\u2404\u240F'")));
}

// A link planted where the journal's temporary file would go is never
// written through: the file it points to is left as it was.
TEST(Journal, NeverWritesThroughALink)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Vendas"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString victim = dir.filePath(QStringLiteral("outro.txt"));
    QFile v(victim);
    ASSERT_TRUE(v.open(QIODevice::WriteOnly));
    v.write("intacto");
    v.close();
    // The link sits at the temporary name writeJournalFile would use for 5.pdv, pointing at a file
    // outside the folder.
    ASSERT_TRUE(QFile::link(victim, QDir(folder).filePath(QStringLiteral("5.pdv.tmp"))));

    // The write must still succeed and put a regular file at 5.pdv, rather than failing or
    // following the link.
    auto written = writeJournalFile(folder, QStringLiteral("5.pdv"), QStringLiteral("UPDATE X\r\n"));
    ASSERT_TRUE(written.ok()) << written.message().toStdString();
    EXPECT_TRUE(written->endsWith(QStringLiteral("/5.pdv")));
    EXPECT_FALSE(QFileInfo(*written).isSymLink());
    ASSERT_TRUE(v.open(QIODevice::ReadOnly));
    EXPECT_EQ(v.readAll(), QByteArray("intacto"));
    // The System flag widens the listing so the planted link is counted whatever its state. It
    // must be the only .tmp entry, showing the write's own temporary file was removed.
    const QStringList left = QDir(folder).entryList({QStringLiteral("*.tmp")}, QDir::Files | QDir::System);
    EXPECT_EQ(left, QStringList{QStringLiteral("5.pdv.tmp")}); // only the planted link
}
