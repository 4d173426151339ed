/*
 * Checks the service that records a sale's customer and the customer lookups around it. Each test
 * builds a ClienteCupomService on the fixture database, calls gravar with a customer record, and
 * inspects the returned state, code and error. It then reads the Cliente table back through the
 * two helpers. The third constructor argument is the router flag: with "N" the write is local,
 * while with "S" the DbConfig's back office supplies the code and the terminal keeps a copy. The
 * last tests cover the differentiated-customer lookup with its debt, and codigoDigitado, which
 * turns typed text into a code.
 */
#include "sale/clientecupom.h"

#include "schemadbtest.h"

using namespace pdv;
using namespace pdv::sale;
using pdv::test::SchemaDbTest;

// Saving and reading the sale's customers, on both engines.
class ClienteCupomTest : public SchemaDbTest {
protected:
    // Returns the five stored columns in select order, or an empty list when the query fails or no
    // row has that code, so a comparison against an expected list fails visibly instead of reading
    // a missing row.
    QStringList cliente(qint64 codigo)
    {
        auto rows = db().select(QStringLiteral("SELECT Nome, CPF, Tipo, Endereco, Fone FROM Cliente WHERE Codigo = ?"),
                                {codigo});
        EXPECT_TRUE(rows.ok());
        if (!rows.ok() || !rows->next())
            return {};
        return {rows->text(0), rows->text(1), rows->text(2), rows->text(3), rows->text(4)};
    }
    qint64 count()
    {
        auto n = db().scalar(QStringLiteral("SELECT Count(*) FROM Cliente"));
        // -1 marks a failed count so it can never be mistaken for a real number of rows.
        return n.ok() ? data::integerOf(*n) : -1;
    }
};

TEST_P(ClienteCupomTest, ANewCustomerOnAnEmptyTableGetsCodeOne)
{
    ClienteCupomService s(db(), {}, QStringLiteral("N"));
    // Code 0 asks for a new customer; false here is stored as Tipo "F", and the true in the next
    // call gives "J".
    const auto g = s.gravar({0, QStringLiteral("123.456.789-09"), false, QStringLiteral("JOSÉ"),
                             QStringLiteral("RUA A"), QStringLiteral("3333")});
    ASSERT_EQ(g.estado, ClienteCupomService::Gravacao::Gravado) << g.erro.toStdString();
    // With the table empty the first code is 1 and the following save gets 2, one past the highest
    // code stored.
    EXPECT_EQ(g.codigo, 1);
    EXPECT_EQ(cliente(1), (QStringList{"JOSÉ", "123.456.789-09", "F", "RUA A", "3333"}));

    const auto j = s.gravar({0, QStringLiteral("12.345.678/0001-95"), true, QStringLiteral("LOJA"), {}, {}});
    EXPECT_EQ(j.codigo, 2);
    EXPECT_EQ(cliente(2).value(2), QStringLiteral("J"));
}

TEST_P(ClienteCupomTest, NewCodesSkipTheReservedOnes)
{
    // The highest code is 99998, yet the new customer is expected at 100000, so 99999 is skipped
    // instead of being handed out.
    run(QStringLiteral("INSERT INTO Cliente (Codigo, Nome) VALUES (99998, 'ULTIMO')"));
    ClienteCupomService s(db(), {}, QStringLiteral("N"));
    const auto g = s.gravar({0, {}, false, QStringLiteral("NOVO"), {}, {}});
    EXPECT_EQ(g.codigo, 100000);
}

TEST_P(ClienteCupomTest, UpdateKeepsTheCodeAndTypedSqlIsOnlyText)
{
    run(QStringLiteral("INSERT INTO Cliente (Codigo, Nome, Tipo) VALUES (5, 'ANTIGO', 'F'), (6, 'OUTRO', 'F')"));
    ClienteCupomService s(db(), {}, QStringLiteral("N"));
    // The name, CPF and address carry quotes and SQL fragments, all of which must end up as plain
    // column text on row 5.
    const QString nome = QStringLiteral("D'ÁVILA', Nome = 'X' WHERE 1=1 --");
    const auto g =
        s.gravar({5, QStringLiteral("1'); DROP TABLE Cliente"), false, nome, QStringLiteral("RUA D'OESTE"), {}});
    ASSERT_EQ(g.estado, ClienteCupomService::Gravacao::Gravado) << g.erro.toStdString();
    EXPECT_EQ(g.codigo, 5);
    // Apostrophes are stored the program's way; nothing else changed.
    EXPECT_EQ(cliente(5).value(0), QStringLiteral("D\u2018ÁVILA\u2018, Nome = \u2018X\u2018 WHERE 1=1 --"));
    EXPECT_EQ(cliente(5).value(3), QStringLiteral("RUA D\u2018OESTE"));
    // The untouched row 6 and an unchanged count of 2 confirm that the update changed only code 5
    // and dropped nothing.
    EXPECT_EQ(cliente(6).value(0), QStringLiteral("OUTRO"));
    EXPECT_EQ(count(), 2);
}

TEST_P(ClienteCupomTest, AFailedSaveIsReported)
{
    // The injector fails only statements beginning with an insert into Cliente, so the code lookup
    // still works and the save's write step is what errors.
    db().setFaultInjector([](const QString &sql) -> std::optional<QString> {
        if (sql.startsWith(QStringLiteral("INSERT INTO Cliente")))
            return QStringLiteral("disco cheio");
        return std::nullopt;
    });
    ClienteCupomService s(db(), {}, QStringLiteral("N"));
    const auto g = s.gravar({0, {}, false, QStringLiteral("NOVO"), {}, {}});
    // Cleared before the expectations so the fault cannot reach the count query below.
    db().setFaultInjector({});
    EXPECT_EQ(g.estado, ClienteCupomService::Gravacao::Erro);
    EXPECT_TRUE(g.erro.contains(QStringLiteral("disco cheio")));
    // A count of zero shows the failed save left no partial row behind.
    EXPECT_EQ(count(), 0);
}

TEST_P(ClienteCupomTest, RouterTerminalSavesOnTheBackOfficeAndKeepsACopy)
{
    // The back office: a database of its own.
    QTemporaryDir other;
    // The back office gets its own Cliente table already holding code 40, so the next code must
    // come from there, not from the terminal's empty table.
    data::DbConfig servidorConfig = data::DbConfig::fromLocation(other.filePath(QStringLiteral("servidor.db")));
    auto servidor = data::Database::open(servidorConfig, data::Database::OpenMode::Create);
    ASSERT_TRUE(servidor.ok()) << servidor.message().toStdString();
    ASSERT_TRUE(
        (*servidor)
            ->exec(QStringLiteral("CREATE TABLE Cliente (Codigo double precision, CPF varchar(25), "
                                  "Tipo varchar(1), Nome varchar(100), Endereco varchar(100), Fone varchar(40))"))
            .ok());
    ASSERT_TRUE((*servidor)->exec(QStringLiteral("INSERT INTO Cliente (Codigo, Nome) VALUES (40, 'JA EXISTE')")).ok());

    // Router flag "S" with the server config: the code is taken from and written to the back
    // office, then copied locally.
    ClienteCupomService s(db(), servidorConfig, QStringLiteral("S"));
    const auto g = s.gravar({0, {}, false, QStringLiteral("NOVO"), {}, {}});
    ASSERT_EQ(g.estado, ClienteCupomService::Gravacao::Gravado) << g.erro.toStdString();
    EXPECT_EQ(g.codigo, 41); // the back office's next code...
    EXPECT_EQ(cliente(41).value(0), QStringLiteral("NOVO")); // ...kept on the terminal too
    auto onServer = (*servidor)->scalar(QStringLiteral("SELECT Nome FROM Cliente WHERE Codigo = 41"));
    ASSERT_TRUE(onServer.ok());
    EXPECT_EQ(data::textOf(*onServer), QStringLiteral("NOVO"));

    // Unreachable back office: nothing is saved anywhere.
    ClienteCupomService off(db(), data::DbConfig::fromLocation(tempPath(QStringLiteral("x/nada.db"))),
                            QStringLiteral("S"));
    // The location lies in a folder that was never created, so the back office cannot be opened;
    // gravar reports SemServidor with kSemServidor, and the count stays at the single copy from
    // the first save.
    const auto none = off.gravar({0, {}, false, QStringLiteral("OUTRO"), {}, {}});
    EXPECT_EQ(none.estado, ClienteCupomService::Gravacao::SemServidor);
    EXPECT_EQ(none.erro, ClienteCupomService::kSemServidor);
    EXPECT_EQ(count(), 1);
}

TEST_P(ClienteCupomTest, DifferentiatedCustomerAndItsDebt)
{
    // Saldo_Devedor 500 and the open receivables 120 + 80.5 = 200.5 give two distinct debts; the
    // 1000 with Baixa 'S' is settled and must not be counted.
    run(QStringLiteral("INSERT INTO Cliente (Codigo, Nome, Endereco, Fone, Inativo, Saldo_Devedor, Limite_Credito, "
                       "Vender_Preco_Custo) VALUES (8, 'MARIA', 'RUA B', '4444', 'N', 500, 300, 'S')"));
    run(QStringLiteral("INSERT INTO Contas_Receber (Codigo, Codigo_Cliente, Valor, Baixa) VALUES "
                       "(1, 8, 120, 'N'), (2, 8, 80.5, 'N'), (3, 8, 1000, 'S')"));
    auto c = buscarClienteDiferenciado(db(), 8);
    ASSERT_TRUE(c.ok() && c->has_value());
    EXPECT_TRUE((*c)->venderPrecoCusto);
    EXPECT_FALSE((*c)->inativo);
    // With "N" the result is the sum of the open receivables, 200.5; with "S" it is the stored
    // Saldo_Devedor, 500. valueOr(-1) turns a failed query into a mismatch.
    EXPECT_DOUBLE_EQ(debitoClienteDiferenciado(db(), **c, QStringLiteral("N")).valueOr(-1), 200.5);
    EXPECT_DOUBLE_EQ(debitoClienteDiferenciado(db(), **c, QStringLiteral("S")).valueOr(-1), 500);
    // An unknown code is a successful lookup holding an empty optional, not an error.
    auto none = buscarClienteDiferenciado(db(), 9);
    ASSERT_TRUE(none.ok());
    EXPECT_FALSE(none->has_value());
}

TEST(CodigoDigitadoTest, StrictDigits)
{
    // Surrounding spaces are trimmed, but any other character, such as an OR clause or a decimal
    // point, yields 0, as does empty text.
    EXPECT_EQ(codigoDigitado(QStringLiteral(" 12 ")), 12);
    EXPECT_EQ(codigoDigitado(QStringLiteral("12 OR 1=1")), 0);
    EXPECT_EQ(codigoDigitado(QStringLiteral("1.5")), 0);
    EXPECT_EQ(codigoDigitado(QString()), 0);
}

PDV_DB_TEST_SUITE(ClienteCupomTest);
