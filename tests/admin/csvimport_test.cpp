/*
 * Tests importCsv, which loads a CSV byte array into a named database table and returns the
 * canonical table name with counts of inserted and updated rows. The tests cover semicolon and
 * comma files, Brazilian numbers and dates, quoted fields, and updates by key, including
 * two-column keys. They also check per-line error messages, with nothing written when any line
 * fails, and the password rules for users and customers. The fixture's count and value helpers
 * read results back, and the database fault injector makes chosen INSERT statements fail so
 * rollback can be observed.
 */
#include "admin/csvimport.h"

#include "data/passwords.h"
#include "payment/crediariocliente.h"
#include "schemadbtest.h"

using namespace pdv;
using namespace pdv::admin;

namespace {

// Fixture whose helpers record a failed query with EXPECT_TRUE but still return a value: -1 or a
// null QVariant. A broken query then fails the test without stopping it.
class CsvImportTest : public pdv::test::SchemaDbTest {
protected:
    // Returns -1 on a failed query, so a sum of counts taken before and after an import will not
    // match by accident.
    qint64 count(const QString &table)
    {
        auto v = db().scalar(QStringLiteral("SELECT count(*) FROM ") + table);
        EXPECT_TRUE(v.ok()) << v.message().toStdString();
        return v ? data::integerOf(*v) : -1;
    }
    QVariant value(const QString &sql, const QVariantList &args = {})
    {
        auto v = db().scalar(sql, args);
        EXPECT_TRUE(v.ok()) << v.message().toStdString();
        return v ? *v : QVariant();
    }
};

// Holds SQL fragments that the import must store as plain text in the Nome column. The first test
// compares the stored name against it with each apostrophe turned into U+2018.
const QString kInjection = QStringLiteral("Robert'); DROP TABLE Produto;--");

} // namespace

// The three lines cover several cases: a quoted field holding the separator, "1.234,56" read as
// 1234.56, a dd/MM/yyyy date, a comma decimal and negative cost, a quoted barcode, an ISO
// date-time, and empty fields.
TEST_P(CsvImportTest, BrazilianFileWithQuotesApostrophesAndSqlFragments)
{
    const QByteArray csv = "Codigo;Nome;Unidade;Preco_Produto;Preco_Custo;Codigo_Barra;Inativo;Data_Cadastro\n"
                           "1;\"Caf\xC3\xA9 D'Ouro; 500g\";UN;1.234,56;800;7891234000011;N;15/03/2024\n"
                           "2;\"Robert'); DROP TABLE Produto;--\";KG;3,5;-1,25;\"2000002\";N;2024-03-16 10:30:00\n"
                           "3;Sem pre\xC3\xA7o;UN;;;;S;\n";
    // The table is named in lower case, and the result reports the stored spelling "Produto".
    auto result = importCsv(db(), QStringLiteral("produto"), csv);
    ASSERT_TRUE(result.ok()) << result.message().toStdString();
    EXPECT_EQ(result->table, QStringLiteral("Produto"));
    EXPECT_EQ(result->inserted, 3);
    EXPECT_EQ(result->updated, 0);

    auto rows =
        db().select(QStringLiteral("SELECT Codigo, Nome, Preco_Produto, Preco_Custo, Codigo_Barra, Data_Cadastro "
                                   "FROM Produto ORDER BY Codigo"));
    ASSERT_TRUE(rows.ok());
    ASSERT_TRUE(rows->next());
    // Apostrophes follow the program's rule for stored text.
    EXPECT_EQ(rows->text(1), QStringLiteral("Café D\u2018Ouro; 500g"));
    // In "1.234,56" the dot groups thousands and the comma marks decimals, giving 1234.56.
    EXPECT_DOUBLE_EQ(rows->number(2), 1234.56);
    EXPECT_DOUBLE_EQ(rows->number(3), 800);
    // The barcode stays text with all its digits rather than being turned into a number.
    EXPECT_EQ(rows->text(4), QStringLiteral("7891234000011"));
    EXPECT_EQ(rows->date(QStringLiteral("Data_Cadastro")), QDate(2024, 3, 15));
    ASSERT_TRUE(rows->next());
    EXPECT_EQ(rows->text(1), QString(kInjection).replace(QLatin1Char('\''), QChar(0x2018)));
    EXPECT_DOUBLE_EQ(rows->number(2), 3.5);
    EXPECT_DOUBLE_EQ(rows->number(3), -1.25);
    EXPECT_EQ(rows->dateTime(QStringLiteral("Data_Cadastro")), QDateTime(QDate(2024, 3, 16), QTime(10, 30)));
    ASSERT_TRUE(rows->next());
    // The empty price field on the third line is stored as NULL, not as zero.
    EXPECT_TRUE(rows->value(2).isNull());
    EXPECT_FALSE(rows->next());
    // The table still exists after the name holding "DROP TABLE Produto" has been stored.
    EXPECT_TRUE(db().hasTable(QStringLiteral("Produto")));
}

// The second file names only Codigo and Preco_Produto. Key 7 already exists and is updated; key 9
// is new and is inserted, giving 3 rows.
TEST_P(CsvImportTest, PlainDecimalsWithCommasBetweenFieldsAndUpdatesByKey)
{
    ASSERT_TRUE(
        importCsv(db(), QStringLiteral("Produto"), "Codigo,Nome,Preco_Produto\n7,Arroz,10.5\n8,Feijao,8\n").ok());
    auto again = importCsv(db(), QStringLiteral("Produto"), "Codigo,Preco_Produto\n7,11.25\n9,1234.5\n");
    ASSERT_TRUE(again.ok()) << again.message().toStdString();
    EXPECT_EQ(again->inserted, 1);
    EXPECT_EQ(again->updated, 1);
    EXPECT_EQ(count(QStringLiteral("Produto")), 3);
    EXPECT_DOUBLE_EQ(data::numberOf(value(QStringLiteral("SELECT Preco_Produto FROM Produto WHERE Codigo = 7"))),
                     11.25);
    // Columns the file does not name are left as they were.
    EXPECT_EQ(value(QStringLiteral("SELECT Nome FROM Produto WHERE Codigo = 7")).toString(), QStringLiteral("Arroz"));
    EXPECT_DOUBLE_EQ(data::numberOf(value(QStringLiteral("SELECT Preco_Produto FROM Produto WHERE Codigo = 9"))),
                     1234.5);
}

// Each case must fail with a message starting with the expected text. The four tables' row total
// must not change, and product 100 from the setup import must survive. A semicolon file with
// "12.5" is refused, while the comma file in the previous test accepts "10.5".
TEST_P(CsvImportTest, ABadLineStopsTheImportWithItsNumberAndNothingIsWritten)
{
    ASSERT_TRUE(importCsv(db(), QStringLiteral("Produto"), "Codigo;Nome\n100;Antigo\n").ok());
    struct Case {
        const char *table;
        QByteArray csv;
        const char *expected;
    } cases[] = {
        {"Produto", "Codigo;Nome;Preco\n1;A;2\n", "Linha 1: coluna desconhecida \"Preco\" em Produto"},
        {"Produto", "Codigo;Nome;Nome\n1;A;B\n", "Linha 1: coluna Nome repetida"},
        {"Produto", "Nome;Preco_Produto\nA;2\n", "Linha 1: falta a coluna Codigo"},
        {"Produto", "Codigo;Nome\n1;A\n2;B;C\n", "Linha 3: 3 campo(s), o cabeçalho tem 2"},
        {"Produto", "Codigo;Nome\n1;A\n2\n", "Linha 3: 1 campo(s), o cabeçalho tem 2"},
        {"Produto", "Codigo;Preco_Produto\n1;2,50\n2;doze\n",
         "Linha 3: coluna Preco_Produto: \"doze\" não é um número"},
        {"Produto", "Codigo;Preco_Produto\n1;2,50\n2;12.5\n",
         "Linha 3: coluna Preco_Produto: \"12.5\" não é um número"},
        {"Produto", "Codigo;Data_Cadastro\n1;31/02/2024\n",
         "Linha 2: coluna Data_Cadastro: \"31/02/2024\" não é uma data"},
        {"Produto", "Codigo;Inativo\n1;SIM\n", "Linha 2: coluna Inativo: texto com 3 caracteres, o máximo é 1"},
        {"Produto", "Codigo;Nome\n;Sem codigo\n", "Linha 2: coluna Codigo vazia"},
        {"Produto", "Codigo;Nome\n1;\"aberta\n", "Linha 2: aspas abertas"},
        {"Produto", "", "O arquivo está vazio"},
        {"Produto_Preco", "Produto;Lista_Preco;Valor\n1;1,5;2\n",
         "Linha 2: coluna Lista_Preco: \"1,5\" não é um número inteiro"},
        {"Usuario", "Codigo;Abreviacao;Senha\n1;ANA;123456\n", "Linha 1: senhas não são importadas"},
        {"Cliente", "Codigo;Nome;Senha\n1;A;123456\n2;B;12345\n",
         "Linha 3: coluna Senha: a senha do cliente deve ter exatamente 6"},
        {"Cliente", "Codigo;Nome;Senha\n1;A;1234567\n",
         "Linha 2: coluna Senha: a senha do cliente deve ter exatamente 6"},
        {"Cliente", "Codigo;Nome;Senha\n1;A;\n2;B;12a456\n",
         "Linha 3: coluna Senha: a senha do cliente deve ter exatamente 6"},
        {"Venda", "Codigo\n1\n", "A tabela \"Venda\" não pode ser importada"},
    };
    // Sums the rows of every table the cases touch, so any partial write from a failing case shows
    // up as a change.
    for (const Case &c : cases) {
        const qint64 before = count(QStringLiteral("Produto")) + count(QStringLiteral("Produto_Preco"))
            + count(QStringLiteral("Usuario")) + count(QStringLiteral("Cliente"));
        auto result = importCsv(db(), QLatin1String(c.table), c.csv);
        ASSERT_FALSE(result.ok()) << c.expected;
        // Compares only the start of the message, so longer messages such as the customer-password
        // ones match on their leading words.
        EXPECT_TRUE(result.message().startsWith(QString::fromUtf8(c.expected)))
            << "expected: " << c.expected << "\n     got: " << result.message().toStdString();
        EXPECT_EQ(count(QStringLiteral("Produto")) + count(QStringLiteral("Produto_Preco"))
                      + count(QStringLiteral("Usuario")) + count(QStringLiteral("Cliente")),
                  before)
            << c.expected;
    }
    EXPECT_EQ(value(QStringLiteral("SELECT Nome FROM Produto WHERE Codigo = 100")).toString(),
              QStringLiteral("Antigo"));
}

// A big file is written a block of lines at a time; a bad line near its end,
// found when checking or when writing the last block, still leaves nothing
// of the file in the database.
TEST_P(CsvImportTest, ABadLineNearTheEndOfABigFileLeavesNothingWritten)
{
    ASSERT_TRUE(importCsv(db(), QStringLiteral("Produto"), "Codigo;Nome\n100;Antigo\n").ok());
    constexpr int kLinhas = 1300; // more than two blocks
    auto arquivo = [](int ruim, const QByteArray &linhaRuim) {
        QByteArray csv = "Codigo;Nome;Preco_Produto\n";
        for (int line = 2; line <= kLinhas; ++line)
            csv += line == ruim ? linhaRuim
                                : QByteArray::number(1000 + line) + ";Produto " + QByteArray::number(line) + ";1,5\n";
        return csv;
    };
    struct Case {
        const char *name;
        QByteArray csv;
        int failingInsert; // 0: none injected
        const char *expected;
    } cases[] = {
        {"checked", arquivo(kLinhas - 1, "x;sem codigo;1\n"), 0, "Linha 1299: coluna Codigo: \"x\" não é um número"},
        {"written", arquivo(0, {}), kLinhas - 2, "Linha 1299: disco cheio"},
        {"updating the product there", arquivo(0, {}).replace("\n2299;", "\n100;"), 0, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int inserts = 0;
        // Because ++inserts starts counting at 1, a failingInsert of 0 never matches and no fault
        // is injected.
        db().setFaultInjector([&](const QString &sql) -> std::optional<QString> {
            if (sql.startsWith(QLatin1String("INSERT INTO Produto")) && ++inserts == c.failingInsert)
                return QStringLiteral("disco cheio");
            return std::nullopt;
        });
        auto result = importCsv(db(), QStringLiteral("Produto"), c.csv);
        // Cleared before any ASSERT can return early, so the injector's references to the local
        // counter and case do not outlive the loop iteration.
        db().setFaultInjector({});
        if (!c.expected) {
            // The block's one look-up finds the product there: updated, not doubled.
            ASSERT_TRUE(result.ok()) << result.message().toStdString();
            EXPECT_EQ(result->inserted, kLinhas - 2);
            EXPECT_EQ(result->updated, 1);
            EXPECT_EQ(count(QStringLiteral("Produto")), kLinhas - 1);
            EXPECT_EQ(value(QStringLiteral("SELECT Nome FROM Produto WHERE Codigo = 100")).toString(),
                      QStringLiteral("Produto 1299"));
            continue;
        }
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.message(), QString::fromUtf8(c.expected));
        // Only the product from the setup import remains.
        EXPECT_EQ(count(QStringLiteral("Produto")), 1);
        EXPECT_EQ(value(QStringLiteral("SELECT Nome FROM Produto WHERE Codigo = 100")).toString(),
                  QStringLiteral("Antigo"));
    }
}

// Lines with the same key in one file: the later updates the earlier.
TEST_P(CsvImportTest, TheSameKeyTwiceInAFileIsInsertedThenUpdated)
{
    // Key 7 is inserted, 8 is inserted, then 7 is updated by the fourth line: 2 inserted, 1
    // updated.
    auto result = importCsv(db(), QStringLiteral("Produto"), "Codigo;Nome\n7;Arroz\n8;Feijao\n7;Arroz Tipo 1\n");
    ASSERT_TRUE(result.ok()) << result.message().toStdString();
    EXPECT_EQ(result->inserted, 2);
    EXPECT_EQ(result->updated, 1);
    EXPECT_EQ(count(QStringLiteral("Produto")), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT Nome FROM Produto WHERE Codigo = 7")).toString(),
              QStringLiteral("Arroz Tipo 1"));
}

TEST_P(CsvImportTest, ADatabaseFailureMidwayRollsBackTheWholeFile)
{
    int inserts = 0;
    db().setFaultInjector([&](const QString &sql) -> std::optional<QString> {
        if (sql.startsWith(QLatin1String("INSERT INTO Cliente")) && ++inserts == 3)
            return QStringLiteral("disco cheio");
        return std::nullopt;
    });
    auto result =
        importCsv(db(), QStringLiteral("Cliente"), "Codigo;Nome;Limite_Credito\n1;A;100\n2;B;200\n3;C;300\n4;D;400\n");
    db().setFaultInjector({});
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.message(), QStringLiteral("Linha 4: disco cheio"));
    // The first two customers, already written, are gone too, so the whole file ran as one unit.
    EXPECT_EQ(count(QStringLiteral("Cliente")), 0);
}

TEST_P(CsvImportTest, UsersAreImportedWithoutPasswordsAndUniqueAbbreviations)
{
    auto ok = importCsv(db(), QStringLiteral("Usuario"),
                        "Codigo;Abreviacao;Nome;Demitido\n1;ana;Ana;N\n2;bia;\"Bia O'Hara\";S\n");
    ASSERT_TRUE(ok.ok()) << ok.message().toStdString();
    // The abbreviation "ana" is stored upper-cased as "ANA", and Senha is left NULL.
    EXPECT_EQ(value(QStringLiteral("SELECT Abreviacao FROM Usuario WHERE Codigo = 1")).toString(),
              QStringLiteral("ANA"));
    EXPECT_TRUE(value(QStringLiteral("SELECT Senha FROM Usuario WHERE Codigo = 1")).isNull());

    auto clash = importCsv(db(), QStringLiteral("Usuario"), "Codigo;Abreviacao\n3;CAIO\n4;Ana\n");
    ASSERT_FALSE(clash.ok());
    EXPECT_EQ(clash.message(), QStringLiteral("Linha 3: a abreviação ANA já é de outro usuário"));
    EXPECT_EQ(count(QStringLiteral("Usuario")), 2);
}

TEST_P(CsvImportTest, CustomerPasswordsAreStoredHashedAndTheCreditSaleChecksThem)
{
    // Customer 2 has an empty password field, and customer 3's " 000123 " is checked as "000123",
    // keeping its leading zeros.
    auto ok = importCsv(db(), QStringLiteral("Cliente"), "Codigo;Nome;Senha\n1;Ana;123456\n2;Bia;\n3;Caio; 000123 \n");
    ASSERT_TRUE(ok.ok()) << ok.message().toStdString();
    // The stored Senha must differ from the typed digits, so the plain password is not what the
    // column holds.
    EXPECT_NE(value(QStringLiteral("SELECT Senha FROM Cliente WHERE Codigo = 1")).toString(), QStringLiteral("123456"));
    // Customer 2, who has no password, never matches, neither for an empty entry nor for another
    // customer's password.
    for (auto [cliente, digitada, confere] : {std::tuple{1, "123456", true},
                                              {1, "654321", false},
                                              {1, "", false},
                                              {3, "000123", true},
                                              {2, "", false},
                                              {2, "123456", false}}) {
        auto r = payment::senhaClienteConfere(db(), cliente, QLatin1String(digitada));
        ASSERT_TRUE(r.ok()) << r.message().toStdString();
        EXPECT_EQ(*r, confere) << cliente << " " << digitada;
    }
    // An empty field is no password: the credit sale asks for none.
    auto semSenha = payment::lerClienteCrediario(db(), 2);
    ASSERT_TRUE(semSenha.ok() && semSenha->has_value());
    EXPECT_FALSE((*semSenha)->temSenha);

    // A new file gives a known customer a new password.
    ASSERT_TRUE(importCsv(db(), QStringLiteral("Cliente"), "Codigo;Senha\n1;654321\n").ok());
    EXPECT_TRUE(*payment::senhaClienteConfere(db(), 1, QStringLiteral("654321")));
    EXPECT_FALSE(*payment::senhaClienteConfere(db(), 1, QStringLiteral("123456")));
}

TEST_P(CsvImportTest, StockAndPriceListsUseTheirTwoColumnKeys)
{
    // The Estoque key is Produto plus Deposito, so (1,1) and (1,2) are separate rows.
    ASSERT_TRUE(importCsv(db(), QStringLiteral("Estoque"), "Produto;Deposito;Qtde\n1;1;10\n1;2;5,5\n").ok());
    // Only (1,1) is in this file. It is updated to 12, and (1,2) keeps 5.5.
    auto again = importCsv(db(), QStringLiteral("Estoque"), "Produto;Deposito;Qtde\n1;1;12\n");
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again->updated, 1);
    EXPECT_EQ(count(QStringLiteral("Estoque")), 2);
    EXPECT_DOUBLE_EQ(
        data::numberOf(value(QStringLiteral("SELECT Qtde FROM Estoque WHERE Produto = 1 AND Deposito = 2"))), 5.5);
    EXPECT_DOUBLE_EQ(
        data::numberOf(value(QStringLiteral("SELECT Qtde FROM Estoque WHERE Produto = 1 AND Deposito = 1"))), 12);

    ASSERT_TRUE(importCsv(db(), QStringLiteral("Lista_Preco"), "Codigo;Descricao\n1;Atacado\n").ok());
    ASSERT_TRUE(importCsv(db(), QStringLiteral("Produto_Preco"), "Produto;Lista_Preco;Valor\n1;1;9,90\n").ok());
    ASSERT_TRUE(
        importCsv(db(), QStringLiteral("Produto_Barra"), "Produto;Codigo_Barra\n1;0789\n1;7890000000001\n").ok());
    // The barcode "0789" keeps its leading zero, so it is matched as text.
    EXPECT_EQ(value(QStringLiteral("SELECT Produto FROM Produto_Barra WHERE Codigo_Barra = '0789'")).toInt(), 1);
    ASSERT_TRUE(importCsv(db(), QStringLiteral("Forma_Pgto"), "Codigo;Descricao\n7;Pix\n").ok());
    EXPECT_EQ(count(QStringLiteral("Forma_Pgto")), 7);
}

// Instantiates the parameterized tests through the project's database test-suite macro.
PDV_DB_TEST_SUITE(CsvImportTest);
