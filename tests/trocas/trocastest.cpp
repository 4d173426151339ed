/*
 * Builds the exchange fixture on top of the terminal fixture. SetUp seeds users, products, stock
 * in deposit 1, a customer, an open register and two earlier sales, then loads this terminal's
 * configuration into the session. configurar lets a test change configuration columns and reload
 * them, and estoque, numero and texto read single values back for assertions.
 */
#include "trocastest.h"

#include "data/configuracao.h"
#include "data/values.h"

#include <QDateTime>

namespace pdv::test {

void TrocaTest::SetUp()
{
    // The base setup runs first; if it skipped or failed fatally, the inserts below would run
    // against a fixture that was never set up.
    TerminalTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    // Operator 3 at terminal 1 matches the register row below, opened by user 3 on PDV 1.
    sessao.terminal = 1;
    sessao.operador = QStringLiteral("3");
    sessao.operadorNumero = 3;
    sessao.abreviacao = QStringLiteral("ANA");
    run(QStringLiteral("INSERT INTO Usuario (Codigo, Abreviacao, Nome, Demitido) VALUES"
                       " (3, 'ANA', 'ANA', 'N'), (5, 'JOAO', 'JOAO', 'N')"));
    run(QStringLiteral("INSERT INTO Produto (Codigo, Nome, Referencia, Preco_Produto, Codigo_Barra) VALUES"
                       " (101, 'CAMISA', 'CM-01', 50, '7891010'), (102, 'CALCA', 'CL-02', 80, ''),"
                       " (103, 'MEIA', 'MA-03', 10, ''), (104, 'JAQUETA', 'JQ-04', 80, '')"));
    run(QStringLiteral("INSERT INTO Estoque (Deposito, Produto, Qtde) VALUES (1, 101, 10), (1, 102, 5), (1, 103, 20),"
                       " (1, 104, 5)"));
    run(QStringLiteral("INSERT INTO Cliente (Codigo, Nome, Valor_Credito) VALUES (55, 'MARIA', 0)"));
    // The register opens at 08:00 on the test clock's today, before any time a test works with
    // today.
    run(QStringLiteral("INSERT INTO Caixa_PDV (PDV, Caixa, Usuario, Data_Abertura) VALUES (1, 7, 3, ?)"),
        {QDateTime(clock.today(), QTime(8, 0))});
    // Sale 1001: a shirt, two pairs of socks and trousers; 1002 was cancelled.
    run(QStringLiteral("INSERT INTO Venda (Codigo, Data, Cliente, Vendedor, Valor, Desconto, Valor_Final, Cancelada,"
                       " PDV) VALUES (1001, ?, 0, 5, 150, 0, 150, 'N', 1), (1002, ?, 0, 5, 50, 0, 50, 'S', 1)"),
        {QDateTime(clock.today().addDays(-2), QTime(10, 0)), QDateTime(clock.today().addDays(-1), QTime(10, 0))});
    // Sale 1001's items add up to 50 + 2 × 10 + 80 = 150, its Valor_Final; 1002's only item
    // belongs to the cancelled sale.
    run(QStringLiteral("INSERT INTO Venda_Item (Venda, Item, Produto, Quantidade, Valor_Unitario, Valor_Total,"
                       " Cancelado) VALUES (1001, 1, 101, 1, 50, 50, 'N'), (1001, 2, 103, 2, 10, 20, 'N'),"
                       " (1001, 3, 102, 1, 80, 80, 'N'), (1002, 1, 101, 1, 50, 50, 'N')"));
    // With no changes this still loads the configuration into sessao.config.
    configurar({});
}

void TrocaTest::configurar(const QList<QPair<QString, QString>> &valores)
{
    for (const auto &[coluna, valor] : valores)
        run(QStringLiteral("UPDATE Configuracoes_PDV SET %1 = ? WHERE Numero_PDV = 1").arg(coluna), {valor});
    auto c = data::Carregar_Configuracao(db(), *settings);
    // A failed load returns from this helper before sessao.config is assigned.
    ASSERT_TRUE(c.ok()) << c.message().toStdString();
    sessao.config = *c;
}

double TrocaTest::estoque(qint64 produto)
{
    return numero(QStringLiteral("SELECT Qtde FROM Estoque WHERE Deposito = 1 AND Produto = ?"), {produto});
}

double TrocaTest::numero(const QString &sql, const QVariantList &valores)
{
    auto r = db().scalar(sql, valores);
    EXPECT_TRUE(r.ok()) << r.message().toStdString();
    // A failed query is recorded as a non-fatal failure, so the test goes on and reads -1.
    return r ? data::numberOf(*r) : -1;
}

QString TrocaTest::texto(const QString &sql, const QVariantList &valores)
{
    auto r = db().scalar(sql, valores);
    EXPECT_TRUE(r.ok()) << r.message().toStdString();
    // A failed query yields an empty string after the failure is recorded.
    return r ? r->toString() : QString();
}

} // namespace pdv::test
