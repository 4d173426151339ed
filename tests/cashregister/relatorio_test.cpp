/*
 * Tests Preencher_Caixa, which builds a RelatorioCaixa for a terminal's register at a given
 * moment, and the text it renders at 38, 42 and 48 columns. linhasEsquerda holds the header,
 * opening, sales and receivables; linhasDireita holds cards, exchanges, refunds, cancellations,
 * movements and totals; linhas gives the report's lines. OpcoesRelatorio switches summary mode,
 * whether credit sales count in the register total, the cancellations line, the per-form breakdown
 * of treasury sends, the per-form totals and a cash-only total. Values use Brazilian formatting,
 * and a trailing sign shows how each line enters its total.
 */
#include "caixatest.h"

#include "cashregister/relatorio.h"

using namespace pdv;
using namespace pdv::cashregister;
using pdv::test::CaixaTest;

class RelatorioTest : public CaixaTest {
protected:
    // Opening 50 cash; three sales (cash with change, card + cash, credit);
    // a receivable paid in cash with change; a cash refund; a cancelled
    // sale; a bill paid, a withdrawal and a supply.
    qint64 caixaDoDia()
    {
        const qint64 caixa = abrir({50, 0, 0, 0, 0, 0});
        venda(1001, caixa, {{forma::Dinheiro, 100}}, 20);
        venda(1002, caixa, {{forma::Cartao, 80}, {forma::Dinheiro, 20}}, 0, 1);
        venda(1003, caixa, {{forma::APrazo, 200}});
        ledger(caixa, QStringLiteral("R"), forma::Dinheiro, 30);
        ledger(caixa, QStringLiteral("T"), forma::TrocoRecebimento, 5);
        ledger(caixa, QStringLiteral("D"), forma::Dinheiro, -20);
        // The cancellation goes straight into its table with no sale behind it; the report shows
        // it but leaves it out of every total.
        run(QStringLiteral("INSERT INTO Caixa_Movimentacao_PDV_Cancelamentos (PDV, Caixa, Data, Valor_Total) "
                           "VALUES (1, ?, ?, 15.9)"),
            {caixa, quando(13, 0)});
        mover(3, forma::Dinheiro, 45.9);
        mover(5, forma::Dinheiro, 30);
        mover(6, forma::Dinheiro, 10);
        return caixa;
    }

    // Records a failure but returns an empty report, so the test still reaches its expectations.
    RelatorioCaixa relatorio(qint64 caixa, const OpcoesRelatorio &o)
    {
        auto r = Preencher_Caixa(db(), 1, caixa, o, quando(22, 0));
        EXPECT_TRUE(r.ok()) << r.message().toStdString();
        return r.ok() ? *r : RelatorioCaixa{};
    }

    // Turns on every section and keeps credit sales out of the register total; the tests change
    // single options from here.
    static OpcoesRelatorio completo()
    {
        OpcoesRelatorio o;
        o.considerarCrediario = false;
        o.exibirCancelamentos = true;
        o.discriminarEnvioTesouraria = true;
        o.mostrarTotaisCaixa = true;
        return o;
    }
};

TEST_P(RelatorioTest, TheWholeReportAtThirtyEightColumns)
{
    const RelatorioCaixa r = relatorio(caixaDoDia(), completo());
    const QString tracos(38, QLatin1Char('-'));
    // At 38 columns the label field holds 20 characters, then ':', a 10-character value and a
    // sign. The field grows with the width: 24 characters at 42 and 30 at 48.
    EXPECT_EQ(r.linhasEsquerda(38),
              (QStringList{
                  QStringLiteral("PDV: 01  DATA: 06/03/2007 22:00:00"),
                  QStringLiteral("ABERTURA: 06/03/2007 08:00:00 ANA"),
                  QStringLiteral("No. de Vendas: 3"),
                  tracos,
                  QStringLiteral("ABERTURA"),
                  QStringLiteral("     Dinheiro            :     50,00 +"),
                  QStringLiteral("     Cheque à Vista      :      0,00 +"),
                  QStringLiteral("     Cartão              :      0,00 +"),
                  QStringLiteral("     Crediário           :      0,00 +"),
                  QStringLiteral("     Ticket              :      0,00 +"),
                  QStringLiteral("     Cheque à Prazo      :      0,00 +"),
                  tracos,
                  QStringLiteral("VENDAS"),
                  QStringLiteral("     Dinheiro            :    120,00 +"),
                  QStringLiteral("     Cheque à Vista      :      0,00 +"),
                  QStringLiteral("     Cartão              :     80,00 +"),
                  QStringLiteral("     Crediário           :    200,00 +"),
                  QStringLiteral("     Ticket              :      0,00 +"),
                  QStringLiteral("     Cheque à Prazo      :      0,00 +"),
                  QStringLiteral("     SUBTOTAL            :    400,00 ="),
                  QStringLiteral("     TROCO               :     20,00 -"),
                  QStringLiteral("     TOTAL               :    380,00 ="),
                  tracos,
                  QStringLiteral("RECEBIMENTO DE CLIENTE"),
                  QStringLiteral("     Dinheiro            :     30,00 +"),
                  QStringLiteral("     Cheque à Vista      :      0,00 +"),
                  QStringLiteral("     Cartão              :      0,00 +"),
                  QStringLiteral("     Crediário           :      0,00 +"),
                  QStringLiteral("     Ticket              :      0,00 +"),
                  QStringLiteral("     Cheque à Prazo      :      0,00 +"),
                  QStringLiteral("     SUBTOTAL            :     30,00 ="),
                  QStringLiteral("     TROCO               :      5,00 -"),
                  QStringLiteral("     TOTAL               :     25,00 ="),
              }));
    // The card sale's 80 shows as credit, with debit at zero.
    EXPECT_EQ(r.linhasDireita(38),
              (QStringList{
                  QStringLiteral("RECEBIMENTO EM CARTÕES:"),
                  QStringLiteral("     TOTAL CRÉDITO       :     80,00"),
                  QStringLiteral("     TOTAL DÉBITO        :      0,00"),
                  tracos,
                  QStringLiteral("TROCA"),
                  QStringLiteral("     Dinheiro            :      0,00 +"),
                  QStringLiteral("     Cheque à Vista      :      0,00 +"),
                  QStringLiteral("     Cartão              :      0,00 +"),
                  QStringLiteral("     Crediário           :      0,00 +"),
                  QStringLiteral("     Ticket              :      0,00 +"),
                  QStringLiteral("     Cheque à Prazo      :      0,00 +"),
                  QStringLiteral("     SUBTOTAL            :      0,00 ="),
                  QStringLiteral("     TROCO               :      0,00 -"),
                  QStringLiteral("     TOTAL               :      0,00 ="),
                  tracos,
                  QStringLiteral("DEVOLUÇÃO DE DINHEIRO    :     20,00 -"),
                  tracos,
                  QStringLiteral("CANCELAMENTOS            :     15,90  "),
                  tracos,
                  QStringLiteral("MOVIMENTAÇÕES"),
                  QStringLiteral("     Pagamento de Contas :     45,90 -"),
                  QStringLiteral("     Envio para Tesourari:      0,00 -"),
                  QStringLiteral("     Sangria             :     30,00 -"),
                  QStringLiteral("     Suprimento          :     10,00 +"),
                  tracos,
                  QStringLiteral("     TOTAL NO CAIXA      :    169,10 ="),
                  tracos,
                  QStringLiteral("TOTAL EM DINHEIRO             134,10"),
                  QStringLiteral("TOTAL EM CHEQUE À VISTA         0,00"),
                  QStringLiteral("TOTAL EM CARTÃO                80,00"),
                  QStringLiteral("TOTAL EM CREDIÁRIO            200,00"),
                  QStringLiteral("TOTAL EM TICKET                 0,00"),
                  QStringLiteral("TOTAL EM CHEQUE À PRAZO         0,00"),
              }));
    EXPECT_EQ(r.vendas, 3); // four payment rows, three sales
    // 50 opening + 380 sales - 200 credit + 25 receivable - 20 refund - 45.9 bill - 30 withdrawal
    // + 10 supply = 169.10. The 15.90 cancellation is not counted.
    EXPECT_DOUBLE_EQ(r.totalCaixa, 169.1);
}

TEST_P(RelatorioTest, SummaryModeLeavesOutZeroLinesAndEmptySections)
{
    OpcoesRelatorio o = completo();
    o.resumido = true;
    o.considerarCrediario = true;
    const RelatorioCaixa r = relatorio(caixaDoDia(), o);
    // Holds the whole report so the check for a missing TROCA section covers both columns.
    const QStringList todas = r.linhas(42);
    const QString tracos(42, QLatin1Char('-'));
    // mid(3) skips the three header lines. Zero-value forms drop out.
    EXPECT_EQ(r.linhasEsquerda(42).mid(3),
              (QStringList{
                  tracos,
                  QStringLiteral("ABERTURA"),
                  QStringLiteral("     Dinheiro                :     50,00 +"),
                  tracos,
                  QStringLiteral("VENDAS"),
                  QStringLiteral("     Dinheiro                :    120,00 +"),
                  QStringLiteral("     Cartão                  :     80,00 +"),
                  QStringLiteral("     Crediário               :    200,00 +"),
                  QStringLiteral("     SUBTOTAL                :    400,00 ="),
                  QStringLiteral("     TROCO                   :     20,00 -"),
                  QStringLiteral("     TOTAL                   :    380,00 ="),
                  tracos,
                  QStringLiteral("RECEBIMENTO DE CLIENTE"),
                  QStringLiteral("     Dinheiro                :     30,00 +"),
                  QStringLiteral("     SUBTOTAL                :     30,00 ="),
                  QStringLiteral("     TROCO                   :      5,00 -"),
                  QStringLiteral("     TOTAL                   :     25,00 ="),
              }));
    // The zero treasury send and the all-zero exchange section drop out. With considerarCrediario
    // on, the 200 of credit sales is added: 169.10 + 200 = 369.10.
    EXPECT_EQ(r.linhasDireita(42),
              (QStringList{
                  // Only the credit total: the heading needs both.
                  QStringLiteral("     TOTAL CRÉDITO           :     80,00"),
                  tracos,
                  QStringLiteral("DEVOLUÇÃO DE DINHEIRO        :     20,00 -"),
                  tracos,
                  QStringLiteral("CANCELAMENTOS                :     15,90  "),
                  tracos,
                  QStringLiteral("MOVIMENTAÇÕES"),
                  QStringLiteral("     Pagamento de Contas     :     45,90 -"),
                  QStringLiteral("     Sangria                 :     30,00 -"),
                  QStringLiteral("     Suprimento              :     10,00 +"),
                  tracos,
                  QStringLiteral("     TOTAL NO CAIXA          :    369,10 ="),
                  tracos,
                  QStringLiteral("TOTAL EM DINHEIRO                 134,10"),
                  QStringLiteral("TOTAL EM CHEQUE À VISTA             0,00"),
                  QStringLiteral("TOTAL EM CARTÃO                    80,00"),
                  QStringLiteral("TOTAL EM CREDIÁRIO                200,00"),
                  QStringLiteral("TOTAL EM TICKET                     0,00"),
                  QStringLiteral("TOTAL EM CHEQUE À PRAZO             0,00"),
              }));
    EXPECT_FALSE(todas.contains(QStringLiteral("TROCA")));
}

TEST_P(RelatorioTest, CashOnlyTotalAndTheTreasuryForms)
{
    const qint64 caixa = caixaDoDia();
    PedidoMovimento p;
    p.alvo = alvo();
    p.operador = 1;
    // A treasury send of 40 in cash and 25 in cheque, 65 in all.
    p.operacao = operacao::EnvioTesouraria;
    p.valores = {40, 25, 0, 0, 0, 0};
    p.agora = quando(18, 0);
    ASSERT_TRUE(Finalizar(db(), p).ok());
    OpcoesRelatorio o = completo();
    o.somarDinheiro = true;
    o.mostrarTotaisCaixa = false;
    const QStringList linhas = relatorio(caixa, o).linhasDireita(48);
    // With discriminarEnvioTesouraria the send line is followed by one further-indented, unsigned
    // line per non-zero form.
    const int envio = int(linhas.indexOf(QStringLiteral("     Envio para Tesouraria         :     65,00 -")));
    ASSERT_GE(envio, 0) << linhas.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(linhas.mid(envio + 1, 2),
              (QStringList{
                  QStringLiteral("        Dinheiro                   :     40,00"),
                  QStringLiteral("        Cheque à Vista             :     25,00"),
              }));
    // C: opening 50 + sales cash 120 - change 20 + receivable 30 - change 5
    // - withdrawal 30 + supply 10 - cash sent 40.
    EXPECT_EQ(linhas.last(), QStringLiteral("     TOTAL NO CAIXA                :    115,00 ="));
}

TEST_P(RelatorioTest, OneCashSaleWithChange)
{
    const qint64 caixa = abrir({50, 0, 0, 0, 0, 0});
    venda(1, caixa, {{forma::Dinheiro, 100}}, 20);
    const RelatorioCaixa r = relatorio(caixa, OpcoesRelatorio{});
    // 50 + 100 - 20 = 130, while the sales TOTAL line shows 100 - 20 = 80.
    EXPECT_DOUBLE_EQ(r.totalCaixa, 130);
    EXPECT_EQ(r.vendas, 1);
    const QStringList linhas = r.linhas(38);
    EXPECT_TRUE(linhas.contains(QStringLiteral("     TOTAL               :     80,00 =")));
    EXPECT_EQ(linhas.last(), QStringLiteral("     TOTAL NO CAIXA      :    130,00 ="));
}

TEST_P(RelatorioTest, CreditSalesCountInTheTotalOnlyWhenConfigured)
{
    const qint64 caixa = abrir({});
    venda(1, caixa, {{forma::APrazo, 200}});
    OpcoesRelatorio o;
    o.considerarCrediario = false;
    o.mostrarTotaisCaixa = true;
    RelatorioCaixa fora = relatorio(caixa, o);
    // When left out, the 200 still appears in the per-form totals but not in the register total.
    EXPECT_DOUBLE_EQ(fora.totalCaixa, 0);
    EXPECT_DOUBLE_EQ(fora.totalPorForma.value(forma::APrazo), 200);
    o.considerarCrediario = true;
    EXPECT_DOUBLE_EQ(relatorio(caixa, o).totalCaixa, 200);
}

TEST_P(RelatorioTest, LinesNeverPassTheWidthWhateverTheDescriptionsAndValues)
{
    run(QStringLiteral("UPDATE Forma_Pgto SET Descricao = ? WHERE Codigo = 2"),
        {QStringLiteral("Cheque pré-datado de clientes do convênio")});
    run(QStringLiteral("UPDATE Tipo_Operacao SET Descricao = ? WHERE Codigo = 4"),
        {QStringLiteral("Envio de numerário para a tesouraria matriz")});
    run(QStringLiteral("UPDATE Usuario SET Abreviacao = 'MARIA-APARECID' WHERE Codigo = 1"));
    const qint64 caixa = abrir({1234567.89, 2500000, 0, 0, 0, 0});
    venda(1, caixa, {{forma::ChequeVista, 98765432.1}});
    PedidoMovimento p;
    p.alvo = alvo();
    p.operador = 1;
    p.operacao = operacao::EnvioTesouraria;
    p.valores = {0, 1000000, 0, 0, 0, 0};
    p.agora = quando(18, 0);
    ASSERT_TRUE(Finalizar(db(), p).ok());
    OpcoesRelatorio o = completo();
    const RelatorioCaixa r = relatorio(caixa, o);
    // No line exceeds any of the three widths, even with long names and eight-digit values.
    for (int largura : {38, 42, 48}) {
        for (const QString &l : r.linhas(largura))
            EXPECT_LE(l.size(), largura) << largura << ": [" << l.toStdString() << "]";
    }
    // The value stays whole; the name gives way.
    EXPECT_TRUE(r.linhas(38).contains(QStringLiteral("TOTAL EM CHEQUE PRÉ-D 100.265.432,10")));
    // When the value is wider than its field, the label shrinks to 17 characters and loses the
    // space before the colon.
    EXPECT_TRUE(r.linhas(38).contains(QStringLiteral("     Cheque pré-datado:98.765.432,10 +")))
        << r.linhas(38).join(QLatin1Char('\n')).toStdString();
    // The cheque total is 2,500,000 opening + 98,765,432.10 sale - 1,000,000 sent =
    // 100,265,432.10. At 48 columns more of the name fits beside it.
    EXPECT_TRUE(r.linhas(48).contains(QStringLiteral("TOTAL EM CHEQUE PRÉ-DATADO DE C 100.265.432,10")))
        << r.linhas(48).join(QLatin1Char('\n')).toStdString();
}

TEST_P(RelatorioTest, NoOpenRegister)
{
    // Register 0 means none is open, so only the header and CAIXA FECHADO are shown.
    const RelatorioCaixa r = relatorio(0, OpcoesRelatorio{});
    EXPECT_EQ(r.linhas(38),
              (QStringList{QStringLiteral("PDV: 01  DATA: 06/03/2007 22:00:00"), QStringLiteral("CAIXA FECHADO")}));
}

PDV_DB_TEST_SUITE(RelatorioTest);
