// The receipts a card payment leaves for the card companies, the cash-book
// entries and the register's card movement, inside the caller's
// transaction; on SQLite and PostgreSQL.

#include "data/transaction.h"
#include "payment/cartaorecebido.h"

#include "schemadbtest.h"

using namespace pdv;
using namespace pdv::payment;

namespace {

class CartaoRecebidoTest : public pdv::test::SchemaDbTest {
protected:
    void SetUp() override
    {
        SchemaDbTest::SetUp();
        // Stops here when the base fixture skipped this backend or already failed, so the seed
        // inserts never run.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Credit card, three receipts, 3 % kept by the company.
        run(QStringLiteral(
            "INSERT INTO Cartao (Codigo, Descricao, Descontado, Tipo, Conta_Corrente) VALUES "
            "(5, 'VISA CREDITO', 3, 'C', '12'), (6, 'DEBITO', 2, 'D', ''), (7, 'SEM AGENDA', 1, 'C', '')"));
        // The credit card's three shares add up to 100 (33,33 + 33,33 + 33,34), and the debit card
        // has a single share of 100 % due after one day. Card 7 has no rows here, and the tests
        // expect it to produce no receipt.
        run(QStringLiteral("INSERT INTO Cartao_Dias (Cartao, Dias, Porcentagem, Juros) VALUES "
                           "(5, 30, 33.33, 0), (5, 60, 33.33, 0), (5, 90, 33.34, 0), (6, 1, 100, 0)"));
        // Payment form 4 maps to account 44, which is what the credit card's cash-book rows carry
        // in Conta_Contabil.
        run(QStringLiteral("INSERT INTO Configuracao_Contabil_Venda_Pagamento (Forma_Pagamento, Conta_Contabil) "
                           "VALUES (4, 44)"));
        ctx.terminal = 1;
        ctx.caixa = 12;
        // Due dates count from this day: 01/03/2025 plus 30, 60 and 90 days gives 31/03, 30/04 and
        // 30/05, and plus 1 day gives 02/03. The register movement's Data must equal it exactly.
        ctx.agora = QDateTime(QDate(2025, 3, 1), QTime(10, 20, 30));
        ctx.operador = 2;
    }

    // Runs the call the way a caller does: inside its own transaction with Caixa_Movimentacao
    // locked (the lock's result is ignored), committing only when Gravar_Cartao_Recebido succeeds.
    // On failure the transaction is left uncommitted, and the failing-statement test expects
    // nothing written to survive.
    Status gravar(const QList<CartaoLinha> &linhas, qint64 chave, ModoCartao modo, data::Journal *journal = nullptr)
    {
        data::Transaction t(db());
        EXPECT_TRUE(t.active());
        (void)t.lock(QStringLiteral("Caixa_Movimentacao"));
        Status s = Gravar_Cartao_Recebido(db(), journal, linhas, chave, modo, ctx);
        if (!s)
            return s;
        return t.commit();
    }

    // Returns one "card|key|due date|value|final value" string per receipt, ordered by due date,
    // with values at two decimals. The key column's name is put into the SQL as given, so the
    // caller picks Venda or Codigo_Troca to suit the mode.
    QStringList recebidos(const QString &chave = QStringLiteral("Venda"))
    {
        auto rows = db().select(QStringLiteral("SELECT Cartao, %1, Vencimento, Valor, Valor_Final FROM Cartao_Recebido "
                                               "ORDER BY Vencimento")
                                    .arg(chave));
        EXPECT_TRUE(rows.ok());
        QStringList out;
        // Checking rows first means a failed select yields an empty list, after the expectation
        // above has already reported the failure.
        while (rows && rows->next())
            out << QStringLiteral("%1|%2|%3|%4|%5")
                       .arg(rows->integer(0))
                       .arg(rows->integer(1))
                       .arg(rows->date(QStringLiteral("Vencimento")).toString(QStringLiteral("dd/MM/yyyy")))
                       .arg(rows->number(3), 0, 'f', 2)
                       .arg(rows->number(4), 0, 'f', 2);
        return out;
    }

    int contar(const QString &sql)
    {
        auto v = db().scalar(sql);
        // A failed query gives -1, so it cannot pass for a count of zero.
        return v.ok() ? int(data::integerOf(*v)) : -1;
    }

    // Shared by every call in a test; tests set lancamentoCartao and roteador before calling
    // gravar.
    ContextoCartao ctx;
};

} // namespace

TEST_P(CartaoRecebidoTest, AThreeInstallmentCardGivesThreeReceiptsAndOneMovement)
{
    ctx.lancamentoCartao = true;
    ASSERT_TRUE(gravar({{5, QStringLiteral("VISA CREDITO"), 300}}, 1245, ModoCartao::Venda).ok());

    // 300 x 33,33 % = 99,99 with 3 % off = 96,99; the last 100,02 -> 97,02.
    EXPECT_EQ(recebidos(),
              (QStringList{"5|1245|31/03/2025|99.99|96.99", "5|1245|30/04/2025|99.99|96.99",
                           "5|1245|30/05/2025|100.02|97.02"}));

    // A single register movement carries the whole 300 in Venda mode, as type 'V', with this
    // terminal, register, form 3 and the card's code. It is not split per receipt.
    auto mov = db().select(QStringLiteral("SELECT PDV, Caixa, Data, Tipo, Venda, Valor, Forma, Codigo_Cartao "
                                          "FROM Caixa_Movimentacao_PDV"));
    ASSERT_TRUE(mov.ok());
    ASSERT_TRUE(mov->next());
    EXPECT_EQ(mov->integer(0), 1);
    EXPECT_EQ(mov->integer(1), 12);
    EXPECT_EQ(mov->dateTime(QStringLiteral("Data")), ctx.agora);
    EXPECT_EQ(mov->text(3), QStringLiteral("V"));
    EXPECT_EQ(mov->integer(4), 1245);
    EXPECT_DOUBLE_EQ(mov->number(5), 300.0);
    EXPECT_EQ(mov->integer(6), 3);
    EXPECT_EQ(mov->integer(7), 5);
    EXPECT_FALSE(mov->next());

    // One cash-book entry per receipt, numbered on from the next free number:
    // a credit card is form 4 with its code, its account and bank document 3.
    auto cb = db().select(QStringLiteral("SELECT Numero_Documento, Conta_Corrente, Conta_Contabil, Valor, "
                                         "Entrada_Saida, Doc_Bancario, Descricao, Codigo_Cartao, Operador "
                                         "FROM Caixa_Movimentacao ORDER BY Numero_Documento"));
    ASSERT_TRUE(cb.ok());
    QStringList linhas;
    while (cb->next())
        linhas << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
                      .arg(cb->integer(0))
                      .arg(cb->text(1))
                      .arg(cb->integer(2))
                      .arg(cb->number(3), 0, 'f', 2)
                      .arg(cb->text(4))
                      .arg(cb->integer(5))
                      .arg(cb->text(6))
                      .arg(cb->integer(7))
                      .arg(cb->integer(8));
    // Numbering starts at 1 on the empty table. Each entry carries the net Valor_Final, not the
    // gross value, and the description is "CARTÃO: " plus the line's card name.
    EXPECT_EQ(linhas,
              (QStringList{"1|12|44|96.99|E|3|CARTÃO: VISA CREDITO|5|2", "2|12|44|96.99|E|3|CARTÃO: VISA CREDITO|5|2",
                           "3|12|44|97.02|E|3|CARTÃO: VISA CREDITO|5|2"}));
}

TEST_P(CartaoRecebidoTest, DebitCardsAndCardsWithoutScheduleAndNoAccounting)
{
    ctx.lancamentoCartao = true;
    // In Troca mode the key goes to Codigo_Troca. Debit 50 less 2 % gives 49,00, due the next day;
    // card 7's 20 gives no receipt and no cash-book entry.
    ASSERT_TRUE(
        gravar({{6, QStringLiteral("DEBITO"), 50}, {7, QStringLiteral("SEM AGENDA"), 20}}, 77, ModoCartao::Troca).ok());
    // The debit card: form 3, card code 0, bank document 4, account "1".
    EXPECT_EQ(recebidos(QStringLiteral("Codigo_Troca")), QStringList{"6|77|02/03/2025|50.00|49.00"});
    auto cb = db().select(QStringLiteral("SELECT Conta_Corrente, Doc_Bancario, Codigo_Cartao FROM Caixa_Movimentacao"));
    ASSERT_TRUE(cb.ok() && cb->next());
    EXPECT_EQ(cb->text(0), QStringLiteral("1"));
    EXPECT_EQ(cb->integer(1), 4);
    EXPECT_EQ(cb->integer(2), 0);
    EXPECT_FALSE(cb->next());
    // Both lines still move the register, as exchange movements.
    EXPECT_EQ(
        contar(QStringLiteral("SELECT COUNT(*) FROM Caixa_Movimentacao_PDV WHERE Tipo = 'X' AND Codigo_Troca = 77")),
        2);

    // Without accounting entries no cash-book row is written at all.
    ctx.lancamentoCartao = false;
    // Data from the first call stays in the tables, so the counts below include it. The cash-book
    // total stays at 1, the three new receipts have Recebimento 0, and a 'R' movement is added.
    ASSERT_TRUE(gravar({{5, QStringLiteral("VISA CREDITO"), 100}}, 0, ModoCartao::Recebimento).ok());
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Caixa_Movimentacao")), 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Cartao_Recebido WHERE Recebimento = 0")), 3);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Caixa_Movimentacao_PDV WHERE Tipo = 'R' AND Documento = 0")),
              1);
}

TEST_P(CartaoRecebidoTest, RouterModeJournalsReceiptsAndCashBookButWritesTheMovement)
{
    ctx.lancamentoCartao = true;
    ctx.roteador = true;
    data::Journal journal(true);
    // In router mode the journal must hold the receipt and cash-book inserts instead of the
    // tables. The register movement is both written and journaled.
    ASSERT_TRUE(gravar({{5, QStringLiteral("VISA CREDITO"), 300}}, 1245, ModoCartao::Venda, &journal).ok());
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Cartao_Recebido")), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Caixa_Movimentacao")), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Caixa_Movimentacao_PDV")), 1);
    const QString texto = journal.text();
    EXPECT_EQ(
        texto.count(QStringLiteral("INSERT INTO Cartao_Recebido (Cartao, Venda, Vencimento, Valor, Valor_Final)")), 3);
    EXPECT_EQ(texto.count(QStringLiteral("INSERT INTO Caixa_Movimentacao (")), 3);
    EXPECT_EQ(texto.count(QStringLiteral("INSERT INTO Caixa_Movimentacao_PDV (")), 1);
    // The back office numbers the cash-book entries.
    EXPECT_TRUE(texto.contains(QChar(2)));
}

TEST_P(CartaoRecebidoTest, AFailingStatementFailsTheCallersTransaction)
{
    // Makes every statement that mentions Caixa_Movimentacao_PDV fail, so the receipts written
    // before it must be rolled back with the caller's transaction.
    db().setFaultInjector([](const QString &sql) -> std::optional<QString> {
        if (sql.contains(QStringLiteral("Caixa_Movimentacao_PDV")))
            return QStringLiteral("disco cheio");
        return std::nullopt;
    });
    EXPECT_FALSE(gravar({{5, QStringLiteral("VISA CREDITO"), 300}}, 1245, ModoCartao::Venda).ok());
    // Cleared before the checking query so that the check and the teardown run against a normal
    // connection.
    db().setFaultInjector({});
    // Rolled back with the caller: no receipt without its movement.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Cartao_Recebido")), 0);
}

// Runs every TEST_P of the fixture against each database backend the suite macro supplies.
PDV_DB_TEST_SUITE(CartaoRecebidoTest);
