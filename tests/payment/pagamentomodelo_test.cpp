// The payment screen's figures, plans and conclusion without its widgets,
// on SQLite and PostgreSQL.

#include "fiscal/fiscalfactory.h"

#include "pagamentomodelotest.h"

using namespace pdv;
using namespace pdv::payment;
using pdv::test::PagamentoModeloTest;

namespace {

using Passos = QList<std::pair<Controle, QString>>;

// Worked numbers: 10 % of 80 is 8, leaving 72. A discount of 7 is 8,75 %, shown with a leading
// zero as "08,75". The surcharge of 10 % is taken on the 1000 before the discount, so 1000 −
// 333,33 + 100 = 766,67. And 0,1 + 0,2 + 80 adds up to exactly 80,30.
TEST_P(PagamentoModeloTest, TheFiguresFollowWhatIsTypedToTheCent)
{
    struct Caso {
        const char *regra;
        double total;
        Passos digitado;
        Passos esperado;
    };
    const QList<Caso> casos = {
        {"a percentage discount",
         80,
         {{Controle::DescontoP, "10"}},
         {{Controle::DescontoR, "8,00"}, {Controle::DescontoP, "10,00"}, {Controle::TotalFinal, "72,00"}}},
        {"a discount in money shows its percentage",
         80,
         {{Controle::DescontoR, "7"}},
         {{Controle::DescontoR, "7,00"}, {Controle::DescontoP, "08,75"}, {Controle::TotalFinal, "73,00"}}},
        // 333,33 is 33,333 %: the rounded 33,33 % shown would give 333,30.
        {"a discount in money keeps its value when the surcharge recomputes",
         1000,
         {{Controle::DescontoR, "333,33"}, {Controle::AcrescimoP, "10"}},
         {{Controle::DescontoR, "333,33"}, {Controle::AcrescimoR, "100,00"}, {Controle::TotalFinal, "766,67"}}},
        {"a surcharge in money shows its percentage",
         80,
         {{Controle::AcrescimoR, "8"}},
         {{Controle::AcrescimoP, "10,00"}, {Controle::TotalFinal, "88,00"}}},
        {"cash over the total gives change",
         80,
         {{Controle::Dinheiro, "100"}},
         {{Controle::Dinheiro, "100,00"}, {Controle::TotalRecebido, "100,00"}, {Controle::Troco, "20,00"}}},
        {"cash short of the total shows what is missing",
         80,
         {{Controle::Dinheiro, "50"}},
         {{Controle::Troco, "-30,00"}}},
        {"cents over several fields add up exactly",
         80.3,
         {{Controle::Dinheiro, "0,1"}, {Controle::Ticket, "0,2"}, {Controle::Cheque, "80"}},
         {{Controle::TotalRecebido, "80,30"}, {Controle::Troco, "0,00"}}},
        {"a discount and a surcharge together",
         80,
         {{Controle::DescontoP, "10"}, {Controle::AcrescimoP, "5"}, {Controle::Dinheiro, "76"}},
         {{Controle::DescontoR, "8,00"},
          {Controle::AcrescimoR, "4,00"},
          {Controle::TotalFinal, "76,00"},
          {Controle::Troco, "0,00"}}},
    };
    for (const Caso &caso : casos) {
        // Each case starts from a newly opened model, so figures from one case never reach the
        // next.
        abrirModelo(entrada(caso.total));
        for (const auto &[c, texto] : caso.digitado)
            EXPECT_TRUE(digitarESair(c, texto)) << caso.regra;
        for (const auto &[c, texto] : caso.esperado)
            EXPECT_EQ(campo(c), texto) << caso.regra << " field " << int(c);
        EXPECT_TRUE(prompter.shown.isEmpty()) << caso.regra << ": " << mensagens().join(" | ").toStdString();
        prompter.clear();
    }
}

TEST_P(PagamentoModeloTest, WhatIsStillToPayFillsAPaymentField)
{
    PagamentoModelo &m = abrirModelo(entrada(80));
    digitarESair(Controle::Dinheiro, QStringLiteral("30"));
    // Total_Venda gives what is still open for that field: 80 − 30 = 50,00.
    EXPECT_EQ(m.Total_Venda(Campo::Ticket), QStringLiteral("50,00"));
    m.igual(Campo::Ticket);
    EXPECT_EQ(campo(Controle::Ticket), QStringLiteral("50,00"));
    EXPECT_EQ(campo(Controle::Troco), QStringLiteral("0,00"));
    // Covered already: nothing more, never a negative value.
    digitarESair(Controle::Dinheiro, QStringLiteral("90"));
    // Cash of 90 already covers 80, so the ticket gets 0,00.
    m.igual(Campo::Ticket);
    EXPECT_EQ(campo(Controle::Ticket), QStringLiteral("0,00"));
    EXPECT_EQ(m.Total_Venda(Campo::Ticket), QStringLiteral("0,00"));
    // The credit field takes only what the credit window writes.
    m.igual(Campo::Crediario);
    EXPECT_TRUE(campo(Controle::Crediario).isEmpty());
}

// Each refusal leaves its field differently: 100 % in DescontoP leaves it empty, while 80 in money
// and a surcharge of 100,01 % go back to 0,00. A 100 % discount is refused at its limit, while a
// surcharge is refused only above 100.
TEST_P(PagamentoModeloTest, ALeavingRuleThatRefusesWarnsAndKeepsTheFocus)
{
    struct Caso {
        const char *regra;
        Controle campo;
        QString texto;
        QString aviso;
        QString fica;
    };
    const QList<Caso> casos = {
        {"a discount of 100 %", Controle::DescontoP, "100", PagamentoModelo::kDescontoMaior, ""},
        {"a discount of the whole sale", Controle::DescontoR, "80", PagamentoModelo::kDescontoMaior, "0,00"},
        {"a surcharge over 100 %", Controle::AcrescimoP, "100,01", PagamentoModelo::kAcrescimoMaior, "0,00"},
    };
    for (const Caso &caso : casos) {
        abrirModelo(entrada(80));
        EXPECT_FALSE(digitarESair(caso.campo, caso.texto)) << caso.regra;
        EXPECT_EQ(prompter.lastText(), caso.aviso) << caso.regra;
        EXPECT_EQ(campo(caso.campo), caso.fica) << caso.regra;
        // The last focus asked for, or Nenhum when the model asked for none.
        EXPECT_EQ(vista.focos.value(vista.focos.size() - 1, Controle::Nenhum), caso.campo) << caso.regra;
        // What is to pay stays at 80,00, so the refused text never entered the figures.
        EXPECT_EQ(campo(Controle::TotalFinal), QStringLiteral("80,00")) << caso.regra;
        prompter.clear();
    }
}

TEST_P(PagamentoModeloTest, ALowerValueToPayBecomesADiscountOnlyWithTheRight)
{
    // With both settings on, typing a lower amount to pay asks for operation 505 before it becomes
    // a discount.
    configurar({{QStringLiteral("Senha_Desconto"), QStringLiteral("S")},
                {QStringLiteral("Informar_Valor_a_Pagar"), QStringLiteral("S")}});
    PagamentoModelo &m = abrirModelo(entrada(80));
    vista.permitir = false;
    m.entrouEm(Controle::TotalFinal);
    m.digitado(Controle::TotalFinal, QStringLiteral("70"));
    m.editouValorFinal();
    EXPECT_FALSE(m.sair(Controle::TotalFinal));
    EXPECT_EQ(vista.pedidos, QList<int>{505});
    // Refused: the amount to pay goes back to 80,00 and no discount is written.
    EXPECT_EQ(campo(Controle::TotalFinal), QStringLiteral("80,00"));
    EXPECT_TRUE(campo(Controle::DescontoR).isEmpty());

    vista.permitir = true;
    m.entrouEm(Controle::TotalFinal);
    m.digitado(Controle::TotalFinal, QStringLiteral("70"));
    m.editouValorFinal();
    EXPECT_TRUE(m.sair(Controle::TotalFinal));
    EXPECT_EQ(campo(Controle::TotalFinal), QStringLiteral("70,00"));
    // Allowed: 80 − 70 turns into a discount of 10,00.
    EXPECT_EQ(campo(Controle::DescontoR), QStringLiteral("10,00"));
    // The right holds for the rest of the sale.
    EXPECT_TRUE(m.teclaDesconto());
    // Still two requests, the refused one and the granted one; teclaDesconto did not ask again.
    EXPECT_EQ(vista.pedidos.size(), 2);
}

TEST_P(PagamentoModeloTest, APlanAppliesItsPercentagesAndAHeadingChoosesNone)
{
    configurar(
        {{QStringLiteral("Mostrar_Pgto"), QStringLiteral("S")}, {QStringLiteral("ModeloImp"), QStringLiteral("0")}});
    // Plan 4, type 2 with 10, takes 10 % off: 80 − 8 = 72. Plan 5, type 1 with 5, adds 5 %: 80 + 4
    // = 84.
    plano(4, QStringLiteral("A VISTA 10%"), 1, 2, 10, {{0, 100}});
    plano(5, QStringLiteral("30 DIAS"), 1, 1, 5, {{30, 100}});
    PagamentoModelo &m = abrirModelo(entrada(80));
    // Three rows: the heading at row 0, then the two plans.
    ASSERT_EQ(m.grade().linhas.size(), 3);

    struct Caso {
        int linha;
        qint64 plano;
        double descontoR, acrescimoR, aPagar;
    };
    const QList<Caso> casos = {
        {1, 4, 8, 0, 72},
        {2, 5, 0, 4, 84},
        {0, 0, 0, 4, 84}, // the heading leaves the last plan's figures
        {1, 4, 8, 0, 72},
    };
    for (const Caso &caso : casos) {
        m.aplicarLinha(caso.linha);
        EXPECT_EQ(m.linhaAplicada(), caso.linha);
        EXPECT_EQ(estado.plano, caso.plano) << caso.linha;
        EXPECT_EQ(m.planoSelecionado(), caso.plano) << caso.linha;
        EXPECT_DOUBLE_EQ(valorDe(campo(Controle::DescontoR)), caso.descontoR) << caso.linha;
        EXPECT_DOUBLE_EQ(valorDe(campo(Controle::AcrescimoR)), caso.acrescimoR) << caso.linha;
        EXPECT_DOUBLE_EQ(m.valorAPagar(), caso.aPagar) << caso.linha;
    }
    // A percentage the operator typed stays where the plan gives none, and
    // goes where the plan gives one.
    m.digitado(Controle::DescontoP, QStringLiteral("3"));
    // The 3 % typed replaces plan 4's 10 %: 80 − 2,40 = 77,60.
    m.perdeuFoco(Controle::DescontoP);
    EXPECT_DOUBLE_EQ(m.valorAPagar(), 77.6);
    m.aplicarLinha(2);
    EXPECT_EQ(campo(Controle::DescontoP), QStringLiteral("3,00"));
    // Plan 5 gives no discount, so the 3 % stays: 80 − 2,40 + 4 = 81,60.
    EXPECT_DOUBLE_EQ(m.valorAPagar(), 81.6);
    m.aplicarLinha(1);
    // Plan 4's own 10 % replaces the typed 3 %: 72.
    EXPECT_EQ(campo(Controle::DescontoP), QStringLiteral("10,00"));
    EXPECT_DOUBLE_EQ(m.valorAPagar(), 72.0);
}

TEST_P(PagamentoModeloTest, TheCashPriceModeConcludesAtTheCashPrice)
{
    configurar({{QStringLiteral("Mostrar_Pgto"), QStringLiteral("S")},
                {QStringLiteral("Usar_Preco_APrazo"), QStringLiteral("S")},
                {QStringLiteral("Desconto_A_Vista"), QStringLiteral("10")}});
    plano(1, QStringLiteral("A VISTA"), 1, 0, 0, {{0, 100}});
    plano(2, QStringLiteral("30 DIAS"), 1, 0, 0, {{30, 100}});
    // At full price the rows add up to 2 × 25 + 3 × 10 = 80; at cash price, 2 × 22,5 + 3 × 9 = 72,
    // shown in the Vista field.
    item(1, 10, 2, 25, 22.5);
    item(2, 20, 3, 10, 9);
    PagamentoModelo &m = abrirModelo(entrada(80));
    EXPECT_EQ(campo(Controle::Vista), QStringLiteral("72,00"));
    ASSERT_EQ(m.grade().linhas.size(), 2);

    m.aplicarLinha(1); // term: the term price is to pay, in cash
    // The term row keeps the full 80 and puts it all in cash.
    EXPECT_EQ(campo(Controle::TotalFinal), QStringLiteral("80,00"));
    EXPECT_EQ(campo(Controle::Dinheiro), QStringLiteral("80,00"));
    m.aplicarLinha(0); // cash: the cash price
    EXPECT_EQ(campo(Controle::TotalFinal), QStringLiteral("72,00"));
    // The cash row clears cash and puts the focus there, so the operator types what is received.
    EXPECT_TRUE(campo(Controle::Dinheiro).isEmpty());
    EXPECT_EQ(vista.atual, Controle::Dinheiro);

    digitarESair(Controle::Dinheiro, QStringLiteral("72"));
    m.Concluir();
    ASSERT_TRUE(m.concluido()) << mensagens().join(" | ").toStdString();
    const Resultado_Pagamento &r = *m.resultado();
    EXPECT_TRUE(r.vistaAplicada);
    EXPECT_DOUBLE_EQ(r.valorVenda(), 72.0);
    EXPECT_DOUBLE_EQ(r.aPagar, 72.0);
    EXPECT_DOUBLE_EQ(r.troco, 0.0);
    EXPECT_EQ(r.plano, 1);
    // Each row went to its cash price.
    ASSERT_EQ(venda.precos.size(), 2);
    EXPECT_EQ(venda.precos[0], (PrecoItem{1, 10, 2, 22.5, 45}));
    EXPECT_EQ(venda.precos[1], (PrecoItem{2, 20, 3, 9, 27}));
    EXPECT_EQ(vista.encerrou, true);
}

// A row whose cash price cannot be written leaves the sale at the prices the
// coupon shows: the rows changed before it get their prices back, the
// operator reads why and the payment stays open.
TEST_P(PagamentoModeloTest, ARowThatCannotTakeItsCashPriceStopsTheConclusion)
{
    // falharItem = 2 makes the second row fail, after the first was already set to 22,5.
    configurar({{QStringLiteral("Mostrar_Pgto"), QStringLiteral("S")},
                {QStringLiteral("Usar_Preco_APrazo"), QStringLiteral("S")},
                {QStringLiteral("Desconto_A_Vista"), QStringLiteral("10")}});
    plano(1, QStringLiteral("A VISTA"), 1, 0, 0, {{0, 100}});
    item(1, 10, 2, 25, 22.5);
    item(2, 20, 3, 10, 9);
    PagamentoModelo &m = abrirModelo(entrada(80));
    m.aplicarLinha(0);
    digitarESair(Controle::Dinheiro, QStringLiteral("72"));
    venda.falharItem = 2;
    m.Concluir();
    EXPECT_FALSE(m.concluido());
    EXPECT_TRUE(mensagens().contains(QStringLiteral("Erro ao gravar o item 2")))
        << mensagens().join(" | ").toStdString();
    ASSERT_EQ(venda.precos.size(), 2);
    EXPECT_EQ(venda.precos[0], (PrecoItem{1, 10, 2, 22.5, 45}));
    // The second entry puts row 1 back at 25, total 50, so the coupon's prices stand again.
    EXPECT_EQ(venda.precos[1], (PrecoItem{1, 10, 2, 25, 50}));

    // Once the row can be written, the same payment concludes.
    venda.falharItem = 0;
    // Cleared so only the retry's writes are counted: two rows.
    venda.precos.clear();
    m.Concluir();
    ASSERT_TRUE(m.concluido()) << mensagens().join(" | ").toStdString();
    EXPECT_EQ(venda.precos.size(), 2);
}

TEST_P(PagamentoModeloTest, TheConclusionStopsAtTheFirstCheckThatFails)
{
    struct Caso {
        const char *regra;
        Passos digitado;
        QList<Answer> respostas;
        QString aviso; // "" = nothing shown
        bool concluido;
        Controle foco;
    };
    // The order of checks: nothing received, then less than the total, then change over 100. 79,99
    // is one cent short of 80. 180,01 gives 100,01 of change and is asked about; exactly 100 is
    // not asked.
    const QList<Caso> casos = {
        {"nothing received", {}, {}, PagamentoModelo::kInformeValor, false, Controle::Dinheiro},
        {"received less than the total",
         {{Controle::Dinheiro, "79,99"}},
         {},
         PagamentoModelo::kInferior,
         false,
         Controle::Dinheiro},
        {"change over 100 refused",
         {{Controle::Dinheiro, "180,01"}},
         {Answer::No},
         PagamentoModelo::kTrocoMaior,
         false,
         Controle::Nenhum},
        {"change over 100 accepted",
         {{Controle::Dinheiro, "180,01"}},
         {Answer::Yes},
         PagamentoModelo::kTrocoMaior,
         true,
         Controle::Nenhum},
        {"change of exactly 100", {{Controle::Dinheiro, "180"}}, {}, "", true, Controle::Nenhum},
    };
    for (const Caso &caso : casos) {
        PagamentoModelo &m = abrirModelo(entrada(80));
        for (const auto &[c, texto] : caso.digitado)
            m.digitado(c, texto);
        // Cleared after typing, so only the focus Concluir asks for is checked.
        vista.focos.clear();
        vista.atual = Controle::Nenhum;
        // Yes or No to the change question decides whether the payment concludes.
        prompter.answers = caso.respostas;
        m.Concluir();
        EXPECT_EQ(prompter.shown.isEmpty() ? QString() : prompter.shown.first().text, caso.aviso) << caso.regra;
        EXPECT_EQ(m.concluido(), caso.concluido) << caso.regra;
        EXPECT_EQ(vista.encerrou.has_value(), caso.concluido) << caso.regra;
        if (caso.foco != Controle::Nenhum) {
            EXPECT_EQ(vista.atual, caso.foco) << caso.regra;
        }
        prompter.clear();
    }
}

TEST_P(PagamentoModeloTest, AConcludedPaymentLeavesTheFiguresTheRecordingWrites)
{
    item(1, 10, 2, 25);
    item(2, 20, 3, 10);
    PagamentoModelo &m = abrirModelo(entrada(80));
    // Two rows are counted as items.
    EXPECT_EQ(m.campos().itens, QStringLiteral("2"));
    digitarESair(Controle::DescontoR, QStringLiteral("5"));
    digitarESair(Controle::Dinheiro, QStringLiteral("20"));
    // Without cheque control a typed amount is one cheque due today.
    EXPECT_TRUE(digitarESair(Controle::Cheque, QStringLiteral("30")));
    ASSERT_NE(vista.cheques, nullptr);
    // Received 20 + 30 + 30 = 80 against 75 to pay, leaving 5 of change.
    digitarESair(Controle::Ticket, QStringLiteral("30"));
    m.Concluir();
    ASSERT_TRUE(m.concluido()) << mensagens().join(" | ").toStdString();
    const Resultado_Pagamento &r = *m.resultado();
    EXPECT_DOUBLE_EQ(r.total, 80.0);
    EXPECT_DOUBLE_EQ(r.desconto, 5.0);
    EXPECT_DOUBLE_EQ(r.aPagar, 75.0);
    EXPECT_DOUBLE_EQ(r.dinheiro, 20.0);
    EXPECT_DOUBLE_EQ(r.cheques, 30.0);
    EXPECT_DOUBLE_EQ(r.tickets, 30.0);
    EXPECT_DOUBLE_EQ(r.troco, 5.0);
    EXPECT_EQ(r.itens, 2);
    // Volumes add the rows' quantities: 2 + 3 = 5.
    EXPECT_DOUBLE_EQ(r.volumes, 5.0);
    // "M" is the print type that entrada(80) opens with by default.
    EXPECT_EQ(r.tipoImpressao, QStringLiteral("M"));
    ASSERT_EQ(r.listaCheques.size(), 1);
    EXPECT_EQ(r.listaCheques[0].vencimento, clock.today());
    EXPECT_DOUBLE_EQ(r.listaCheques[0].valor, 30.0);
    EXPECT_DOUBLE_EQ(venda.troco, 5.0);
    // Empty on a conclusion, in contrast with "Cancelou" on a cancel.
    EXPECT_EQ(m.tag(), QString());
    // Nothing more happens once concluded.
    m.Concluir();
    EXPECT_FALSE(m.Voltar());
}

TEST_P(PagamentoModeloTest, AFiscalCouponThePrinterRefusesLeavesThePaymentOpen)
{
    item(1, 10, 2, 25);
    item(2, 20, 3, 10);
    // The printer is off, and each of its questions is answered No three times.
    ecf->setPowered(false);
    prompter.answers << Answer::No << Answer::No << Answer::No;
    PagamentoModelo &m = abrirModelo(entrada(80, QStringLiteral("F")));
    digitarESair(Controle::Dinheiro, QStringLiteral("100"));
    m.Concluir();
    EXPECT_FALSE(m.concluido());
    EXPECT_FALSE(m.ocupado());
    EXPECT_TRUE(m.campos().botoesHabilitados);
    EXPECT_FALSE(m.campos().tefVisivel);
    // The waiting state was shown and then hidden again, and the focus goes to Concluir for
    // another try.
    EXPECT_EQ(vista.esperas, (QList<bool>{true, false}));
    EXPECT_EQ(vista.atual, Controle::Concluir);
    EXPECT_FALSE(vista.encerrou.has_value());

    ecf->setPowered(true);
    prompter.clear();
    m.Concluir();
    ASSERT_TRUE(m.concluido()) << mensagens().join(" | ").toStdString();
    EXPECT_FALSE(ecf->couponOpen());
    // Powered again, the same payment closes a coupon of 80.
    EXPECT_DOUBLE_EQ(ecf->lastCoupon().total, 80.0);
    EXPECT_EQ(m.resultado()->cupomFiscal(), QStringLiteral("S"));
}

// The card client as the payment sees it: it records every charge asked
// and approves it, closing the coupon in between.
class TefRegistra final : public PagamentoTef {
public:
    // Records the value, closes the coupon through the callback, and reports paid only when the
    // close worked and desfazer is off.
    void cobrar(double valor, std::function<bool()> fecharCupom, std::function<void(const FimTef &)> fim) override
    {
        cobrancas << valor;
        const bool pago = fecharCupom() && !desfazer;
        fim(FimTef{pago, pago ? QString() : QStringLiteral("cartão desfeito")});
    }
    // Answers every cancel with Cupom::Nenhum.
    void cancelarCupom(std::function<void(FimTef::Cupom)> fim) override { fim(FimTef::Cupom::Nenhum); }
    QList<double> cobrancas;
    bool desfazer = false; // the card is undone after its coupon closed
};

// Paid, the sale is kept before its coupon closes (and before the card is
// confirmed), so a stop in the middle leaves it to the next start. A sale
// that cannot be kept is not closed; a close that fails, or a card undone
// afterwards, drops what was kept.
TEST_P(PagamentoModeloTest, TheSaleIsKeptBeforeItsCouponClosesAndDroppedWhenNotPaid)
{
    // Three tries on one payment of 80 with 100 in cash: keeping fails, then the close fails, then
    // everything works.
    item(1, 10, 2, 25);
    item(2, 20, 3, 10);
    QList<int> ultimoFechadoAoGuardar; // the last closed coupon when the sale was kept
    Status resposta;
    bool desligarAoGuardar = false;
    venda.aoGuardar = [&](const Resultado_Pagamento &) {
        // Records the number of the last closed coupon at the moment the sale is kept, or 0 when
        // it is not closed.
        ultimoFechadoAoGuardar << (ecf->lastCoupon().closed ? ecf->lastCoupon().coo : 0);
        if (desligarAoGuardar)
            ecf->setPowered(false);
        return resposta;
    };
    PagamentoModelo &m = abrirModelo(entrada(80, QStringLiteral("F")));
    digitarESair(Controle::Dinheiro, QStringLiteral("100"));

    // The disk is full: the coupon stays open and the operator is told.
    resposta = Error::of(QStringLiteral("disco cheio"));
    m.Concluir();
    EXPECT_FALSE(m.concluido());
    // Keeping failed before any close: 0 recorded, the coupon open, nothing dropped.
    EXPECT_EQ(ultimoFechadoAoGuardar, QList<int>{0});
    EXPECT_FALSE(ecf->lastCoupon().closed);
    EXPECT_TRUE(mensagens().join(" | ").contains(QStringLiteral("disco cheio")))
        << mensagens().join(" | ").toStdString();
    EXPECT_EQ(venda.descartes, 0);

    // Kept, then the printer stops answering at the close: not paid.
    resposta = {};
    desligarAoGuardar = true;
    prompter.clear();
    prompter.answers << Answer::No << Answer::No << Answer::No;
    m.Concluir();
    EXPECT_FALSE(m.concluido());
    // Kept, but the printer went off inside aoGuardar, so the close failed and the kept sale was
    // dropped once.
    EXPECT_EQ(venda.descartes, 1);

    // Kept with the figures the recording writes, then closed.
    desligarAoGuardar = false;
    ecf->setPowered(true);
    prompter.clear();
    m.Concluir();
    ASSERT_TRUE(m.concluido()) << mensagens().join(" | ").toStdString();
    // All three keeps ran while the coupon was still open.
    EXPECT_EQ(ultimoFechadoAoGuardar, (QList<int>{0, 0, 0}));
    ASSERT_TRUE(ecf->lastCoupon().closed);
    EXPECT_DOUBLE_EQ(venda.guardadas.last().aPagar, 80.0);
    // 100 received against 80 leaves 20 of change.
    EXPECT_DOUBLE_EQ(venda.guardadas.last().troco, 20.0);
    EXPECT_EQ(venda.descartes, 1);
    EXPECT_FALSE(ecf->couponOpen());

    // By card: kept before the close, dropped when the card is undone after it.
    configurar({}, true);
    TefRegistra tef;
    tef.desfazer = true;
    servicos.tef = &tef;
    venda.guardadas.clear();
    PagamentoModelo &c = abrirModelo(entrada(80, QStringLiteral("F")));
    c.digitado(Controle::Cartao, QStringLiteral("80"));
    c.Concluir();
    EXPECT_FALSE(c.concluido());
    EXPECT_EQ(venda.guardadas.size(), 1);
    // The sale was kept before this coupon closed: the number recorded then is below the closed
    // coupon's number.
    EXPECT_LT(ultimoFechadoAoGuardar.last(), ecf->lastCoupon().coo);
    // The card undone after the close drops the kept sale, a second drop.
    EXPECT_EQ(venda.descartes, 2);
}

// A sale the terminal cannot close is refused before the card client is
// asked anything: a customer's card is never charged for it.
TEST_P(PagamentoModeloTest, ACardIsNeverChargedForACouponThatCannotBeClosed)
{
    // Four terminals: none, a printer with no model, one switched off, and one that answers. Only
    // the last charges 80 and concludes.
    item(1, 10, 2, 25);
    item(2, 20, 3, 10);
    configurar({}, true);
    auto semModelo =
        fiscal::createFiscalPrinter(QStringLiteral("<< Nenhuma >>"), fiscal::FiscalServices{}, fiscal::FiscalConfig{});
    struct Caso {
        const char *terminal;
        fiscal::FiscalPrinter *impressora;
        bool ligada;
        QString aviso; // "" = charged and concluded
    };
    const QList<Caso> casos = {
        {"no printer at all", nullptr, true, PagamentoModelo::kCartaoSemImpressoraFiscal},
        {"no fiscal model configured", semModelo.get(), true, PagamentoModelo::kCartaoSemImpressoraFiscal},
        {"the printer is off", impressora.get(), false, PagamentoModelo::kCartaoImpressoraParada.left(30)},
        {"the printer answers", impressora.get(), true, QString()},
    };
    for (const Caso &caso : casos) {
        TefRegistra tef;
        servicos.tef = &tef;
        servicos.impressora = caso.impressora;
        ecf->setPowered(caso.ligada);
        PagamentoModelo &m = abrirModelo(entrada(80, QStringLiteral("M")));
        m.digitado(Controle::Cartao, QStringLiteral("80"));
        prompter.clear();
        m.Concluir();
        if (caso.aviso.isEmpty()) {
            EXPECT_EQ(tef.cobrancas, QList<double>{80.0}) << caso.terminal;
            EXPECT_TRUE(m.concluido()) << caso.terminal << ": " << mensagens().join(" | ").toStdString();
            // The card sale concludes as "F" even though it opened as "M".
            EXPECT_EQ(m.resultado()->tipoImpressao, QStringLiteral("F")) << caso.terminal;
            continue;
        }
        EXPECT_TRUE(tef.cobrancas.isEmpty()) << caso.terminal;
        ASSERT_EQ(prompter.shown.size(), 1) << caso.terminal << ": " << mensagens().join(" | ").toStdString();
        EXPECT_TRUE(prompter.shown.first().text.startsWith(caso.aviso)) << caso.terminal;
        EXPECT_TRUE(prompter.shown.first().text.contains(QStringLiteral("Nada foi cobrado no cartão")));
        // The payment stays open to be paid otherwise or tried again.
        EXPECT_FALSE(m.concluido()) << caso.terminal;
        EXPECT_FALSE(m.ocupado()) << caso.terminal;
        EXPECT_TRUE(m.campos().botoesHabilitados) << caso.terminal;
        EXPECT_FALSE(m.campos().tefVisivel) << caso.terminal;
        EXPECT_EQ(vista.atual, Controle::Cartao) << caso.terminal;
        EXPECT_FALSE(ecf->couponOpen()) << caso.terminal;
        // Still the document it was: paid in cash instead, it concludes.
        EXPECT_EQ(m.campos().tipo, QStringLiteral("M")) << caso.terminal;
        // With the card amount cleared and 80 paid in cash, the same payment concludes without a
        // charge.
        m.digitado(Controle::Cartao, QString());
        m.digitado(Controle::Dinheiro, QStringLiteral("80"));
        m.Concluir();
        EXPECT_TRUE(m.concluido()) << caso.terminal << ": " << mensagens().join(" | ").toStdString();
        EXPECT_TRUE(tef.cobrancas.isEmpty()) << caso.terminal;
    }
}

TEST_P(PagamentoModeloTest, CancellingWithMoneyReceivedIsAskedAndGivesThePricesBack)
{
    PagamentoModelo &m = abrirModelo(entrada(80));
    digitarESair(Controle::Dinheiro, QStringLiteral("10"));
    // With 10 received, cancelling asks first; No keeps the payment open and returns false.
    prompter.answers << Answer::No;
    EXPECT_FALSE(m.Voltar());
    EXPECT_EQ(prompter.lastText(), PagamentoModelo::kCancelar);
    EXPECT_FALSE(vista.encerrou.has_value());

    prompter.answers << Answer::Yes;
    // Yes closes the window with false and marks the tag "Cancelou".
    EXPECT_TRUE(m.Voltar());
    EXPECT_EQ(m.tag(), QStringLiteral("Cancelou"));
    EXPECT_EQ(vista.encerrou, false);
    EXPECT_FALSE(m.concluido());
}

} // namespace

PDV_DB_TEST_SUITE(PagamentoModeloTest);
