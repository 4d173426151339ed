/*
 * Checks the back-office reads behind the receipt's closing block, run once per engine by the
 * parameterised suite. It reads a customer's record and CPF by code, and a customer's open balance
 * with interest on overdue installments, counted against a date the caller passes in.
 */
#include "documents/cupomdados.h"

#include "schemadbtest.h"

using namespace pdv;
using namespace pdv::documents;
using pdv::test::SchemaDbTest;

// What the closing block reads, the same on both engines.
class CupomDadosTest : public SchemaDbTest {};

TEST_P(CupomDadosTest, CustomerRecordAndItsAbsence)
{
    run(QStringLiteral("INSERT INTO Cliente (Codigo, Nome, Tipo, CPF, Endereco, Bairro, Cep, Fone, Dia_Pgto) "
                       "VALUES (12, 'MARIA', 'F', '123.456.789-09', 'RUA A', 'CENTRO', '01000-000', '3333', 10)"));
    // The result is ok with an empty optional when no row matches, so a missing customer is told
    // apart from a failed read.
    Result<std::optional<ClienteCupom>> c = lerClienteCupom(db(), 12);
    ASSERT_TRUE(c.ok()) << c.message().toStdString();
    ASSERT_TRUE(c->has_value());
    EXPECT_EQ((*c)->nome, QStringLiteral("MARIA"));
    EXPECT_EQ((*c)->cpf, QStringLiteral("123.456.789-09"));
    EXPECT_EQ((*c)->diaPgto, 10);
    EXPECT_EQ((*c)->observacaoEndereco, QString()); // Null reads as ""

    Result<std::optional<ClienteCupom>> none = lerClienteCupom(db(), 13);
    ASSERT_TRUE(none.ok());
    EXPECT_FALSE(none->has_value());
    Result<std::optional<QString>> cpf = lerCPFCliente(db(), 12);
    ASSERT_TRUE(cpf.ok());
    EXPECT_EQ(cpf->value_or(QString()), QStringLiteral("123.456.789-09"));
}

TEST_P(CupomDadosTest, DebtWithInterestOnOverdueInstallments)
{
    const QDate today(2024, 3, 31);
    run(QStringLiteral("INSERT INTO Configuracoes_Vevizeruda (Juros) VALUES (3)")); // 3 % a month: 0,1 % a day
    // Only installments 1 and 2 are open and belong to customer 12: 3 is settled ('S') and 4
    // belongs to customer 99. So the balance is 100 + 50 = 150, and only installment 1, due ten
    // days before today, earns interest.
    run(QStringLiteral("INSERT INTO Contas_Receber (Codigo, Codigo_Cliente, Valor, Data_Vencimento, Baixa) VALUES "
                       "(1, 12, 100, ?, 'N'), (2, 12, 50, ?, 'N'), (3, 12, 70, ?, 'S'), (4, 99, 10, ?, 'N')"),
        {QStringLiteral("2024-03-21"), QStringLiteral("2024-04-30"), QStringLiteral("2024-01-01"),
         QStringLiteral("2024-01-01")});
    Result<DebitoCliente> d = lerDebitoCliente(db(), 12, today);
    ASSERT_TRUE(d.ok()) << d.message().toStdString();
    EXPECT_DOUBLE_EQ(d->saldo, 150);
    EXPECT_NEAR(d->juros, 1.0, 1e-9); // 10 days late x 0,1 % x 100

    // Through its own connection; an unreachable back office is an error.
    Result<DebitoCliente> again = lerDebitoCliente(config(), 12, today);
    ASSERT_TRUE(again.ok()) << again.message().toStdString();
    EXPECT_DOUBLE_EQ(again->saldo, 150);
    // A location inside a directory that does not exist makes the read fail instead of returning a
    // zero balance.
    EXPECT_FALSE(lerDebitoCliente(data::DbConfig::fromLocation(tempPath(QStringLiteral("x/nada.db"))), 12, today).ok());
}

PDV_DB_TEST_SUITE(CupomDadosTest);
