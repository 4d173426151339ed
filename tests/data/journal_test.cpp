#include "data/journal.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pdv::data;

TEST(Journal, RendersBoundValuesAsSafeLiterals)
{
    const QString sql =
        QStringLiteral("INSERT INTO Venda (Codigo, Cliente, Total, Data, Obs, Tipo) VALUES (?, ?, ?, ?, ?, 'F')");
    const QString text = Journal::render(sql,
                                         {1005, QVariant(), 12.5, QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)),
                                          QStringLiteral("it's '; DELETE FROM Venda; --")});
    EXPECT_EQ(text,
              QString::fromUtf8("INSERT INTO Venda (Codigo, Cliente, Total, Data, Obs, Tipo) VALUES "
                                "(1005, NULL, 12.5, '2026-01-02 03:04:05', 'it‘s ‘; DELETE FROM Venda; --', 'F')"));
    // No raw apostrophe from the data survives: only the literal quotes remain.
    EXPECT_EQ(text.count(QLatin1Char('\'')), 6);
}

TEST(Journal, HolesCarryTheControlCharacter)
{
    Journal j(true);
    j.add(QStringLiteral("INSERT INTO Kardex (Anterior, Qtde) VALUES (?, ?)"), {3.0, 2.0}, {{0, QChar(4)}});
    j.add(QStringLiteral("DELETE FROM X WHERE A = ?"), {1});
    const QStringList lines = j.text().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QString::number(journalMarker()));
    EXPECT_EQ(lines[1],
              QStringLiteral("INSERT INTO Kardex (Anterior, Qtde) VALUES (") + QChar(4) + QStringLiteral(", 2)"));
    EXPECT_EQ(lines[2], QStringLiteral("DELETE FROM X WHERE A = 1"));
    EXPECT_TRUE(lines[3].isEmpty());
}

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

TEST(Journal, NeverOverwritesAndCreatesTheFolder)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Banco/Vendas"));
    auto first = writeJournalFile(folder, QStringLiteral("mov07032642.pdv"), QStringLiteral("A\r\n"));
    auto second = writeJournalFile(folder, QStringLiteral("mov07032642.pdv"), QString::fromUtf8("B é\r\n"));
    ASSERT_TRUE(first.ok());
    ASSERT_TRUE(second.ok());
    EXPECT_TRUE(first->endsWith(QStringLiteral("/mov07032642.pdv")));
    EXPECT_TRUE(second->endsWith(QStringLiteral("/mov07032642_1.pdv")));
    QFile a(*first), b(*second);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), QByteArray("A\r\n"));
    EXPECT_EQ(QString::fromUtf8(b.readAll()), QString::fromUtf8("B é\r\n"));
    EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("*.tmp")}, QDir::Files).isEmpty());
}

TEST(Journal, UnwritableFolderIsAnError)
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("Vendas")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    EXPECT_FALSE(
        writeJournalFile(dir.filePath(QStringLiteral("Vendas")), QStringLiteral("1.pdv"), QStringLiteral("x")).ok());
}
