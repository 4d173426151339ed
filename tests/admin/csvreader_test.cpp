/*
 * Tests readCsv, which takes raw bytes and returns a result whose ok() and message() report
 * failure and whose value holds the detected separator and the records, each with its fields and
 * the line it starts on. The cases cover choosing the separator from the header, quoted fields
 * that hold separators, doubled quotes and line breaks, skipped blank lines, and error messages
 * that begin with the line at fault.
 */
#include "admin/csvreader.h"

#include <gtest/gtest.h>

using namespace pdv::admin;

TEST(CsvReader, SeparatorQuotesLineBreaksAndLineNumbers)
{
    const QByteArray csv = "\xEF\xBB\xBF" // byte order mark
                           "Codigo;Nome;Preco_Produto\r\n"
                           "1;\"Caf\xC3\xA9; forte\";1.234,56\r\n"
                           "\r\n"
                           "2;\"Linha 1\nLinha 2 \"\"citada\"\"\";3,5\n"
                           "3;sem aspas;7\n";
    auto file = readCsv(csv);
    ASSERT_TRUE(file.ok()) << file.message().toStdString();
    EXPECT_EQ(file->separator, QLatin1Char(';'));
    // Four records come from six lines because the blank line yields none and one record spans two
    // lines.
    ASSERT_EQ(file->records.size(), 4);
    EXPECT_EQ(file->records.at(0).fields, QStringList({"Codigo", "Nome", "Preco_Produto"}));
    EXPECT_EQ(file->records.at(1).fields, QStringList({"1", QStringLiteral("Café; forte"), "1.234,56"}));
    EXPECT_EQ(file->records.at(1).line, 2);
    EXPECT_EQ(file->records.at(2).fields.at(1), QStringLiteral("Linha 1\nLinha 2 \"citada\""));
    EXPECT_EQ(file->records.at(2).line, 4); // the blank line 3 is skipped
    EXPECT_EQ(file->records.at(3).line, 6); // the quoted line break counts
}

TEST(CsvReader, CommaSeparatedWhenTheHeaderSaysSo)
{
    // The only semicolon is inside quotes in the data row, so the comma in the header decides the
    // separator.
    auto file = readCsv("Codigo,Nome\n1,\"A; B\"\n");
    ASSERT_TRUE(file.ok());
    EXPECT_EQ(file->separator, QLatin1Char(','));
    EXPECT_EQ(file->records.at(1).fields, QStringList({"1", "A; B"}));
}

TEST(CsvReader, BrokenFilesNameTheLine)
{
    struct Case {
        QByteArray csv;
        const char *expected;
    } cases[] = {
        {"A;B\n1;\"aberta\n2;3\n", "Linha 2: aspas abertas"},
        {"A;B\n1;\"x\"y\n", "Linha 2: texto depois das aspas"},
        {"A;B\n1;2\n3;\xC3\x28\n", "Linha 3: o texto não está em UTF-8"},
    };
    // Only the start of each message is checked, so any detail after the line prefix may vary.
    for (const Case &c : cases) {
        auto file = readCsv(c.csv);
        ASSERT_FALSE(file.ok()) << c.expected;
        EXPECT_TRUE(file.message().startsWith(QString::fromUtf8(c.expected))) << file.message().toStdString();
    }
}
