/*
 * Implements the helpers of the cash-register test fixture. SetUp seeds the rows the tests rely
 * on: two operators, two card types and a bill to pay. Thin wrappers then build opening, movement
 * and closing requests for user 1 on terminal 1, and raw inserts reproduce what a recorded sale
 * leaves in Venda, Venda_Item and the register ledger. Query helpers record a non-fatal failure
 * and return a sentinel, so a broken query fails the test without stopping it.
 */
#include "caixatest.h"

#include <QFile>

namespace pdv::test {

using namespace cashregister;

void CaixaTest::SetUp()
{
    SchemaDbTest::SetUp();
    // Seeding is skipped when the schema setup skipped or failed, since the inserts would only add
    // noise.
    if (IsSkipped() || HasFatalFailure())
        return;
    // Operator 1 is the one every helper writes as, and reports show it as "ANA - Ana Souza".
    run(QStringLiteral("INSERT INTO Usuario (Codigo, Abreviacao, Nome, Demitido) VALUES (1, 'ANA', 'Ana Souza', 'N')"));
    run(QStringLiteral(
        "INSERT INTO Usuario (Codigo, Abreviacao, Nome, Demitido) VALUES (2, 'BETO', 'Beto Lima', 'N')"));
    run(QStringLiteral("INSERT INTO Cartao (Codigo, Descricao, Tipo) VALUES (1, 'VISA CREDITO', 'C')"));
    run(QStringLiteral("INSERT INTO Cartao (Codigo, Descricao, Tipo) VALUES (2, 'ELO DEBITO', 'D')"));
    run(QStringLiteral("INSERT INTO Contas_Pagar (Codigo, Codigo_Fornecedor, N_Doc_Merc, Parcela, Valor, Pago) "
                       "VALUES (77, 1, 'NF 123', 1, 45.9, 'N')"));
}

qint64 CaixaTest::abrir(const Valores &valores, const QDateTime &agora)
{
    PedidoAbertura p;
    p.alvo = alvo();
    p.operador = 1;
    p.valores = valores;
    p.agora = agora;
    auto feito = Abrir_Caixa(db(), p);
    EXPECT_TRUE(feito.ok()) << feito.message().toStdString();
    // Returning 0 on failure keeps callers running: their comparison against the expected number
    // then fails too.
    return feito.ok() ? feito->caixa : 0;
}

Movimento CaixaTest::mover(int operacao, int forma, double valor, const QString &motivo, const QDateTime &agora)
{
    PedidoMovimento p;
    p.alvo = alvo();
    p.operador = 1;
    p.operacao = operacao;
    // Forms are numbered from 1 and valores from 0, so forma 1 (cash) fills index 0; only that one
    // form is non-zero.
    p.valores[forma - 1] = valor;
    p.motivo = motivo;
    p.agora = agora;
    auto feito = Finalizar(db(), p);
    EXPECT_TRUE(feito.ok()) << feito.message().toStdString();
    return feito.ok() ? *feito : Movimento{};
}

void CaixaTest::ledger(qint64 caixa, const QString &tipo, int forma, double valor, qint64 cartao)
{
    run(QStringLiteral("INSERT INTO Caixa_Movimentacao_PDV (PDV, Caixa, Data, Tipo, Valor, Forma, Codigo_Cartao) "
                       "VALUES (1, ?, ?, ?, ?, ?, ?)"),
        {caixa, quando(12, 0), tipo, valor, forma,
         cartao ? QVariant(cartao) : QVariant(QMetaType(QMetaType::LongLong))});
}

void CaixaTest::venda(qint64 codigo, qint64 caixa, const QList<QPair<int, double>> &pagamentos, double troco,
                      qint64 cartao)
{
    // The sale total is the payments less the change. For example, 100 in cash with 20 change is
    // stored as 80, in Valor and Valor_Final alike.
    double total = -troco;
    for (const auto &p : pagamentos)
        total += p.second;
    run(QStringLiteral("INSERT INTO Venda (Codigo, Data, Valor, Valor_Final, Caixa, PDV, Operador) "
                       "VALUES (?, ?, ?, ?, ?, 1, 1)"),
        {codigo, quando(12, 0), total, total, caixa});
    run(QStringLiteral("INSERT INTO Venda_Item (Venda, Item, Produto, Quantidade, Valor_Unitario, Valor_Total) "
                       "VALUES (?, 1, 10, 1, ?, ?)"),
        {codigo, total, total});
    // Each payment becomes a 'V' ledger row tied to the sale. The card code is set only on
    // card-form rows, and only when cartao is non-zero.
    for (const auto &p : pagamentos) {
        run(QStringLiteral("INSERT INTO Caixa_Movimentacao_PDV (PDV, Caixa, Data, Tipo, Venda, Valor, Forma, "
                           "Codigo_Cartao) VALUES (1, ?, ?, 'V', ?, ?, ?, ?)"),
            {caixa, quando(12, 0), codigo, p.second, p.first,
             p.first == forma::Cartao && cartao ? QVariant(cartao) : QVariant(QMetaType(QMetaType::LongLong))});
    }
    // Change is written as a separate 'T' row in form 1, and only when there is some.
    if (troco > 0)
        run(QStringLiteral("INSERT INTO Caixa_Movimentacao_PDV (PDV, Caixa, Data, Tipo, Venda, Valor, Forma) "
                           "VALUES (1, ?, ?, 'T', ?, ?, 1)"),
            {caixa, quando(12, 0), codigo, troco});
}

// Only builds the closing request; nothing is written until it is passed to Fechar_Caixa.
PedidoFechamento CaixaTest::fechamento(const Valores &contados, const QDateTime &agora) const
{
    PedidoFechamento p;
    p.alvo = alvo();
    p.operador = 1;
    p.valores = contados;
    p.agora = agora;
    return p;
}

int CaixaTest::contar(const QString &sql, const QVariantList &values)
{
    auto v = db().scalar(sql, values);
    EXPECT_TRUE(v.ok()) << v.message().toStdString();
    // Yields -1 on failure, so a count of 0 cannot be mistaken for an error; fractional values are
    // truncated by the int conversion.
    return v.ok() ? int(data::integerOf(*v)) : -1;
}

double CaixaTest::somar(const QString &sql, const QVariantList &values)
{
    auto v = db().scalar(sql, values);
    EXPECT_TRUE(v.ok()) << v.message().toStdString();
    // Yields -1 on failure, which a real sum of -1 would also return.
    return v.ok() ? data::numberOf(*v) : -1;
}

QString CaixaTest::texto(const QString &sql, const QVariantList &values)
{
    auto v = db().scalar(sql, values);
    EXPECT_TRUE(v.ok()) << v.message().toStdString();
    // Yields an empty string on failure.
    return v.ok() ? data::textOf(*v) : QString();
}

QString lerArquivo(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty text, the same as an empty file.
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

} // namespace pdv::test
