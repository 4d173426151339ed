/*
 * Tests gravarCobranca, which records a collection against marked receivables: their settlements,
 * a residue receivable for the unpaid part, the register movements and any cheques. The fixture
 * creates three installments for customer 55, and cobranca() builds a valid collection of the
 * first two open accounts that each test then changes. The tests check the exact rows written and
 * that a failure at any of three inserts leaves nothing behind. They also check that recording the
 * same accounts again, on this or another connection, is refused as a conflict, and that bad
 * amounts are refused before any write.
 */
#include "contastest.h"

#include "contas/baixa.h"

using namespace pdv;
using namespace pdv::contas;

namespace {

class BaixaTest : public test::ContasTest {
protected:
    void SetUp() override
    {
        ContasTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        tresParcelas(QStringLiteral("MARIA"));
    }

    // The two late ones marked, 150,00 paid of 201,00: 50,00 in cash and
    // a cheque of 100,00 kept with its holder.
    CobrancaParaGravar cobranca()
    {
        CobrancaParaGravar c;
        c.terminal = 1;
        c.caixa = 7;
        c.operador = 3;
        c.cliente = 55;
        c.agora = QDateTime(hoje(), QTime(9, 30));
        // value() takes the list as given; the expected settlements show contas[0] is account 12
        // and contas[1] is account 11.
        const QList<ContaAberta> contas = contasAbertas(db(), 55, hoje(), lerParametrosJuros(db())).value();
        c.marcadas = {contas[0], contas[1]};
        // 1 of interest on top of 200 of principal makes the 201 due; 150 paid leaves 51.
        c.juros = 1;
        c.aPagar = 201;
        c.valorPago = 150;
        c.pagamento.dinheiro = 50;
        c.pagamento.cheque = 100;
        payment::ChequeLinha ch;
        ch.codigo = 1;
        ch.vencimento = hoje().addDays(30);
        ch.valor = 100;
        ch.cpf = QStringLiteral("123.456.789-09");
        ch.banco = 1;
        ch.agencia = 1234;
        ch.conta = 5678;
        ch.cheque = 900001;
        // Quotes and SQL text in the holder's name show the text is stored as data and not
        // executed.
        ch.nome = QStringLiteral("D'ÁVILA'); DROP TABLE Cliente; --");
        ch.endereco = QStringLiteral("RUA 'A', 1");
        c.pagamento.cheques = {ch};
        c.controlarCheque = true;
        // A residue due 30 days from today with 2,5 added to it.
        c.residuo = ResiduoCobranca{hoje().addDays(30), 2.5};
        return c;
    }
};

TEST_P(BaixaTest, GravaBaixasResiduoMovimentosECheques)
{
    auto g = gravarCobranca(db(), nullptr, cobranca());
    ASSERT_TRUE(g.ok()) << g.message().toStdString();
    // r = 150 / 201 = 0,75: the first gets 101 x 0,75, the last the rest.
    EXPECT_EQ(g->baixas, (QList<BaixaConta>{{12, 75.75, 0}, {11, 74.25, 0}}));
    // The residue gets the next code after the three installments 11, 12 and 13.
    EXPECT_EQ(g->residuo, 14);
    // 201 − 150 = 51 unpaid, plus the residue's 2,5, gives 53,5.
    EXPECT_EQ(g->valorResiduo, 53.5);
    // Both settled rows carry today's date, the interest, operator, terminal and register of the
    // collection.
    EXPECT_EQ(linhas(QStringLiteral("SELECT Codigo, Baixa, Data_Baixa, Data_Credito, Valor_Juros, Operador,"
                                    " Valor_Recebido, Valor_Abatimento, PDV, Caixa FROM Contas_Receber"
                                    " WHERE Baixa = 'S' ORDER BY Codigo")),
              (QStringList{QStringLiteral("11|S|2026-03-10|2026-03-10|1|3|74.25|0|1|7"),
                           QStringLiteral("12|S|2026-03-10|2026-03-10|1|3|75.75|0|1|7")}));
    EXPECT_EQ(linhas(QStringLiteral("SELECT Codigo, Codigo_Cliente, Parcela, Data_Emissao, Data_Vencimento, Baixa,"
                                    " Conta_Contabil, Conta_Corrente, Valor, Observacao FROM Contas_Receber"
                                    " WHERE Codigo = 14")),
              QStringList{
                  QStringLiteral("14|55|1|2026-03-10|2026-04-09|N|1|1|53.5|RESÍDUO DO RECEBIMENTO DO DIA 10/03/2026")});
    // One movement per payment form, the cash row and the cheque row ordered by form code, neither
    // tied to a sale.
    EXPECT_EQ(linhas(QStringLiteral("SELECT PDV, Caixa, Data, Tipo, Venda, Valor, Forma FROM Caixa_Movimentacao_PDV"
                                    " ORDER BY Forma")),
              (QStringList{QStringLiteral("1|7|2026-03-10 09:30:00|R|NULL|50|1"),
                           QStringLiteral("1|7|2026-03-10 09:30:00|R|NULL|100|6")}));
    // The holder's texts are stored as typed (quotes as the stored texts
    // carry them), never run.
    EXPECT_EQ(linhas(QStringLiteral("SELECT Venda, Valor_Cheque, Pessoa, Banco, Cheque, Situacao_Atual, Cliente,"
                                    " Nome_Cliente, Endereco_Cliente FROM Cheques")),
              QStringList{QStringLiteral("NULL|100|F|1|900001|1|NULL|D\u2018ÁVILA\u2018); DROP TABLE Cliente; --|"
                                         "RUA \u2018A\u2018, 1")});
    EXPECT_EQ(linhas(QStringLiteral("SELECT s.Situacao, s.Motivo FROM Cheque_Situacao s"
                                    " JOIN Cheques c ON c.Codigo = s.Cheque")),
              QStringList{QStringLiteral("1| RECEBIDO NO RECEBIMENTO DO CLIENTE: 55")});
    // Still one customer: the DROP text in the holder's name never ran.
    EXPECT_EQ(linhas(QStringLiteral("SELECT COUNT(*) FROM Cliente")), QStringList{QStringLiteral("1")});
}

TEST_P(BaixaTest, FalhaNoMeioNaoGravaNadaENovaTentativaBaixaUmaVez)
{
    const CobrancaParaGravar c = cobranca();
    // Snapshot of what is written, compared after each failed attempt.
    const QStringList antes = escrito();
    for (const QString &alvo :
         {QStringLiteral("INSERT INTO Cheque_Situacao"), QStringLiteral("INSERT INTO Caixa_Movimentacao_PDV"),
          QStringLiteral("INSERT INTO Contas_Receber")}) {
        // Each pass fails a different insert; an unchanged snapshot every time shows the inserts
        // done earlier in the same call were undone.
        db().setFaultInjector([alvo](const QString &sql) -> std::optional<QString> {
            if (sql.startsWith(alvo))
                return QStringLiteral("disco cheio");
            return std::nullopt;
        });
        auto falhou = gravarCobranca(db(), nullptr, c);
        ASSERT_FALSE(falhou.ok()) << alvo.toStdString();
        EXPECT_EQ(escrito(), antes) << alvo.toStdString();
    }
    // Without the injector the same collection records normally.
    db().setFaultInjector({});
    ASSERT_TRUE(gravarCobranca(db(), nullptr, c).ok());
    const QStringList depois = escrito();
    EXPECT_NE(depois, antes);

    // The same collection once more (a second press, another terminal):
    // refused, nothing more written.
    auto deNovo = gravarCobranca(db(), nullptr, c);
    ASSERT_FALSE(deNovo.ok());
    EXPECT_EQ(deNovo.error().kind, Error::Kind::Conflict);
    // The refusal names account 12, the first of the marked ones.
    EXPECT_EQ(deNovo.message(), kContaJaRecebida.arg(12));
    EXPECT_EQ(escrito(), depois);
}

TEST_P(BaixaTest, DoisTerminaisBaixamAMesmaContaUmaVez)
{
    std::unique_ptr<data::Database> outro = openAnother();
    ASSERT_TRUE(outro);
    CobrancaParaGravar daqui = cobranca();
    CobrancaParaGravar dali = cobranca();
    dali.terminal = 2;
    // The other terminal settles only account 11, the one in grace, for 100 in cash with no
    // interest.
    dali.marcadas = {daqui.marcadas[1]}; // only the one in grace, paid whole in cash
    dali.juros = 0;
    dali.aPagar = 100;
    dali.valorPago = 100;
    dali.pagamento = PagamentoCobranca{};
    dali.pagamento.dinheiro = 100;
    dali.controlarCheque = false;

    // The other terminal settles one of the same receivables first: this
    // one, still showing it open, is refused whole.
    ASSERT_TRUE(gravarCobranca(*outro, nullptr, dali).ok());
    const QStringList depois = escrito();
    auto aqui = gravarCobranca(db(), nullptr, daqui);
    ASSERT_FALSE(aqui.ok());
    // Account 12 is still open, yet the whole collection is refused, naming 11, the one already
    // settled.
    EXPECT_EQ(aqui.message(), kContaJaRecebida.arg(11));
    EXPECT_EQ(escrito(), depois);
    EXPECT_EQ(linhas(QStringLiteral("SELECT Codigo, PDV, Valor_Recebido FROM Contas_Receber WHERE Baixa = 'S'")),
              QStringList{QStringLiteral("11|2|100")});
}

TEST_P(BaixaTest, ValoresRecusadosAntesDeGravar)
{
    struct Caso {
        const char *nome;
        std::function<void(CobrancaParaGravar &)> mudar;
        QString mensagem;
    };
    const Caso casos[] = {
        {"negative cash",
         [](CobrancaParaGravar &c) {
             c.pagamento.dinheiro = -50;
             c.pagamento.cheque = 200;
         },
         kValorNegativo},
        {"more paid than due",
         [](CobrancaParaGravar &c) {
             // 250 paid against 201 due.
             c.valorPago = 250;
             c.pagamento.dinheiro = 150;
         },
         kPagoMaiorQueDevido},
        {"forms short of the amount", [](CobrancaParaGravar &c) { c.pagamento.dinheiro = 40; }, kPagamentoNaoConfere},
        {"cheques that do not add up", [](CobrancaParaGravar &c) { c.pagamento.cheques[0].valor = 90; },
         kPagamentoNaoConfere},
        {"a due amount other than the rows", [](CobrancaParaGravar &c) { c.aPagar = 150; }, kPagamentoNaoConfere},
        {"nothing paid", [](CobrancaParaGravar &c) { c.valorPago = 0; },
         QStringLiteral("O Valor recebido não pode ser ZERO !!!")},
        {"huge change",
         [](CobrancaParaGravar &c) {
             // 1e12 in cash less 1e12 − 50 of change nets 50, so the forms still agree and only
             // the change limit refuses it.
             c.pagamento.dinheiro = 1e12;
             c.pagamento.troco = 1e12 - 50;
         },
         QStringLiteral("O Troco não pode ser maior que 100 reais !!!")},
        {"not a number", [](CobrancaParaGravar &c) { c.pagamento.dinheiro = std::nan(""); }, kValorNegativo},
    };
    const QStringList antes = escrito();
    for (const Caso &caso : casos) {
        // Each case starts from a fresh valid collection, so only its own change can cause the
        // refusal.
        CobrancaParaGravar c = cobranca();
        caso.mudar(c);
        auto r = gravarCobranca(db(), nullptr, c);
        ASSERT_FALSE(r.ok()) << caso.nome;
        EXPECT_EQ(r.message(), caso.mensagem) << caso.nome;
    }
    // None of the refused cases wrote anything.
    EXPECT_EQ(escrito(), antes);
}

PDV_DB_TEST_SUITE(BaixaTest);

} // namespace
