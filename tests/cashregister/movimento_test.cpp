/*
 * Tests Finalizar, which records a register movement such as a bill payment (3), a withdrawal (5)
 * or a supply (6), along with Get_Valores, the expected values at closing, and
 * operacoesDisponiveis, the operation list. A request carries six values, one per payment form,
 * and Finalizar writes one Movimentacao_PDV row per non-zero form. It refuses without writing when
 * no register is open, when all values are zero, or when the operation is not a movement. In
 * router mode it also writes a journal file that starts with the register marker.
 */
#include "caixatest.h"

#include <QDir>

using namespace pdv;
using namespace pdv::cashregister;
using pdv::test::CaixaTest;

class MovimentoTest : public CaixaTest {};

TEST_P(MovimentoTest, WithdrawalsAndSuppliesWriteOneRowPerForm)
{
    const qint64 caixa = abrir({100, 0, 0, 0, 0, 0});
    PedidoMovimento p;
    p.alvo = alvo();
    p.operador = 1;
    p.operacao = 5; // Sangria, "-"
    p.valores = {30, 12.5, 0, 0, 0, 0};
    // The ASCII apostrophe is stored as U+2018, as the expected motive below shows.
    p.motivo = QStringLiteral("Troco p/ padaria d'Ávila");
    p.agora = quando(10, 30, 15);
    auto m = Finalizar(db(), p);
    ASSERT_TRUE(m.ok()) << m.message().toStdString();
    EXPECT_EQ(m->caixa, caixa);
    EXPECT_EQ(m->es, QStringLiteral("S"));
    // The total is 30 + 12.5 = 42.5, and a withdrawal is an outgoing 'S' movement.
    EXPECT_DOUBLE_EQ(m->total, 42.5);

    auto rows = db().select(QStringLiteral("SELECT Forma, Valor, E_S, Operacao, Motivo, Hora FROM Movimentacao_PDV "
                                           "WHERE Caixa = ? AND Operacao = 5 ORDER BY Forma"),
                            {caixa});
    ASSERT_TRUE(rows.ok());
    QStringList got;
    // Only the two non-zero forms get rows, each with the same motive and the time as HH:MM:SS.
    while (rows->next())
        got << QStringLiteral("%1:%2:%3:%4:%5")
                   .arg(rows->integer(0))
                   .arg(rows->number(1))
                   .arg(rows->text(2), rows->text(4), rows->text(5));
    const QString motivo = QStringLiteral("Troco p/ padaria d") + QChar(0x2018) + QStringLiteral("Ávila");
    EXPECT_EQ(got,
              (QStringList{QStringLiteral("1:30:S:") + motivo + QStringLiteral(":10:30:15"),
                           QStringLiteral("2:12.5:S:") + motivo + QStringLiteral(":10:30:15")}));

    // A supply (6) is recorded as incoming, 'E'.
    const Movimento sup = mover(6, 1, 50);
    EXPECT_EQ(sup.es, QStringLiteral("E"));
    EXPECT_EQ(
        contar(QStringLiteral("SELECT COUNT(*) FROM Movimentacao_PDV WHERE Operacao = 6 AND E_S = 'E' AND Valor = 50")),
        1);
}

TEST_P(MovimentoTest, RefusalsWriteNothing)
{
    PedidoMovimento p;
    p.alvo = alvo();
    p.operador = 1;
    p.operacao = 5;
    p.agora = quando(10, 0);
    p.valores[0] = 10;
    EXPECT_EQ(Finalizar(db(), p).message(), kCaixaNaoAberto);

    // An opening with all zeros still opens the register, but a movement with all zeros is
    // refused.
    abrir({});
    p.valores = {};
    EXPECT_EQ(Finalizar(db(), p).message(), kInformeValor);
    p.valores[0] = 10;
    p.operacao = 2; // the closing is not a movement
    EXPECT_FALSE(Finalizar(db(), p).ok());
    p.operacao = 99;
    EXPECT_FALSE(Finalizar(db(), p).ok());
    // The Operacao 1 rows belong to the opening; none of the refused calls wrote anything.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Movimentacao_PDV WHERE Operacao <> 1")), 0);
}

TEST_P(MovimentoTest, ABillIsPaidFromTheDrawerOnlyOnce)
{
    const qint64 caixa = abrir({200, 0, 0, 0, 0, 0});
    PedidoMovimento p;
    p.alvo = alvo();
    p.operador = 1;
    p.operacao = 3; // Pagamento de Contas
    p.valores[0] = 45.9;
    p.motivo = QStringLiteral("Fornecedor");
    p.contaPagar = 77;
    p.agora = quando(11, 0);
    auto pago = Finalizar(db(), p);
    ASSERT_TRUE(pago.ok()) << pago.message().toStdString();

    // Paying bill 77 marks it paid and stores the value, register, terminal, operator, the motive
    // as observation, and the date of p.agora.
    auto rows = db().select(QStringLiteral("SELECT Pago, Valor_Pago, Caixa, PDV, Operador, Observacao, Data_Pagamento "
                                           "FROM Contas_Pagar WHERE Codigo = 77"));
    ASSERT_TRUE(rows.ok() && rows->next());
    EXPECT_EQ(rows->text(0), QStringLiteral("S"));
    EXPECT_DOUBLE_EQ(rows->number(1), 45.9);
    EXPECT_EQ(rows->integer(2), caixa);
    EXPECT_EQ(rows->integer(3), 1);
    EXPECT_EQ(rows->integer(4), 1);
    EXPECT_EQ(rows->text(5), QStringLiteral("Fornecedor"));
    EXPECT_EQ(rows->date(QStringLiteral("Data_Pagamento")), QDate(2007, 3, 6));

    p.agora = quando(11, 5);
    auto deNovo = Finalizar(db(), p);
    // Paying the same bill again and paying a missing bill are both refused, so only one payment
    // movement exists.
    EXPECT_EQ(deNovo.message(), kContaJaPaga);
    p.contaPagar = 78;
    EXPECT_EQ(Finalizar(db(), p).message(), kContaNaoEncontrada);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Movimentacao_PDV WHERE Operacao = 3")), 1);
    // valorContaPagar returns the value for a known bill and an empty optional, not an error, for
    // an unknown one; the fallback values would expose either case.
    EXPECT_EQ(valorContaPagar(db(), 77).valueOr(std::nullopt), std::optional<double>(45.9));
    EXPECT_EQ(valorContaPagar(db(), 78).valueOr(std::optional<double>(1)), std::nullopt);
}

TEST_P(MovimentoTest, RouterJournalsStartWithTheMarkerAndAreNeverOverwritten)
{
    abrir({});
    PedidoMovimento p;
    p.alvo = alvo();
    p.operador = 1;
    p.operacao = 6;
    p.valores = {25, 0, 0, 0, 5, 0};
    p.roteador = true;
    p.pastaVendas = tempPath(QStringLiteral("vendas"));
    p.agora = quando(14, 20, 33);
    auto a = Finalizar(db(), p);
    // Two journals at the same moment: the second file gets the suffix _1 instead of overwriting
    // the first.
    auto b = Finalizar(db(), p);
    ASSERT_TRUE(a.ok() && b.ok());
    EXPECT_EQ(QFileInfo(a->journal).fileName(), QStringLiteral("mov06030733.pdv"));
    EXPECT_EQ(QFileInfo(b->journal).fileName(), QStringLiteral("mov06030733_1.pdv"));
    const QStringList linhas = pdv::test::lerArquivo(a->journal).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // The marker plus one insert for each of the two non-zero forms (25 and 5).
    ASSERT_EQ(linhas.size(), 3);
    EXPECT_EQ(linhas[0], kMarcadorJournalCaixa);
    EXPECT_TRUE(linhas[1].startsWith(QStringLiteral("INSERT INTO Movimentacao_PDV (PDV, Caixa,")));
    // Either number format for 25 is accepted.
    EXPECT_TRUE(linhas[1].contains(QStringLiteral("'E', 25, 1, 6"))
                || linhas[1].contains(QStringLiteral("'E', 25.0, 1, 6")))
        << linhas[1].toStdString();
}

TEST_P(MovimentoTest, ExpectedValuesAtTheClosing)
{
    // A sale paid 100,00 in cash with 20,00 change, a receivable change of
    // 5,00 and a withdrawal of 30,00 leave 45,00 of cash.
    const qint64 caixa = abrir({});
    venda(1001, caixa, {{forma::Dinheiro, 100}}, 20);
    ledger(caixa, QStringLiteral("T"), forma::TrocoRecebimento, 5);
    mover(5, forma::Dinheiro, 30);
    // Other forms: a card sale, a supply of cheques, a refund in cash.
    venda(1002, caixa, {{forma::Cartao, 80}, {forma::Ticket, 12.3}});
    mover(6, forma::ChequeVista, 15);
    ledger(caixa, QStringLiteral("D"), forma::Dinheiro, -10);
    // Cash: 0 + 100 - 20 - 5 - 30 - 10 = 35. Cheque à Vista is 15 from the supply, card 80, ticket
    // 12.3.
    auto v = Get_Valores(db(), 1, caixa);
    ASSERT_TRUE(v.ok()) << v.message().toStdString();
    EXPECT_EQ(*v, (Valores{35, 15, 80, 0, 12.3, 0}));
}

TEST_P(MovimentoTest, TheOperationListDependsOnTheRegister)
{
    // With no register open only the opening is offered; with one open, codes 2 to 6.
    auto fechado = operacoesDisponiveis(db(), false);
    ASSERT_TRUE(fechado.ok());
    ASSERT_EQ(fechado->size(), 1);
    EXPECT_TRUE(fechado->at(0).abertura());
    auto aberto = operacoesDisponiveis(db(), true);
    ASSERT_TRUE(aberto.ok());
    QList<qint64> codigos;
    for (const TipoOperacao &t : *aberto)
        codigos << t.codigo;
    EXPECT_EQ(codigos, (QList<qint64>{2, 3, 4, 5, 6}));
}

PDV_DB_TEST_SUITE(MovimentoTest);
