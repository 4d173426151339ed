// The credit window's customer checks, installments and conclusion without
// its widgets, writing into the payment screen's model as its host, on
// SQLite and PostgreSQL.

#include "data/configuracao.h"
#include "payment/crediariomodelo.h"

#include "pagamentomodelotest.h"

using namespace pdv;
using namespace pdv::payment;
using pdv::test::PagamentoModeloTest;

namespace {

// The window as the model sees it: the answers of its own windows are set
// beforehand, and what it was asked is kept.
class JanelaCrediarioFalsa final : public VistaCrediario {
public:
    // Does nothing, because the tests read the model's campos() directly rather than any widgets.
    void atualizar() override {}
    // Keeps only the control and drops the focus mode, so a test can read from atual where the
    // model last put the focus.
    void focar(ControleCrediario c, ModoFoco) override { atual = c; }
    ControleCrediario foco() const override { return atual; }
    // Each operation number asked for is recorded in order and answered with permitir, so a case
    // can act as a supervisor who refuses or allows.
    bool autorizar(int operacao) override
    {
        pedidos << operacao;
        return permitir;
    }
    // Answers every password request with senhaCerta, whatever code comes with it.
    bool pedirSenha(qint64) override { return senhaCerta; }
    // Hands back the preset credito and ignores both values passed in; it stays empty unless a
    // case sets it.
    std::optional<double> pedirCredito(double, double) override { return credito; }
    void aguardar(bool) override {}
    // Only the last call is kept: true when the window closed concluded, false when it closed
    // cancelled.
    void encerrar(bool concluido) override { encerrou = concluido; }

    // Starts at Nenhum so a case can tell whether the model moved the focus at all.
    ControleCrediario atual = ControleCrediario::Nenhum;
    QList<int> pedidos;
    bool permitir = true;
    bool senhaCerta = true;
    std::optional<double> credito;
    // Optional so that "never closed" can be told apart from "closed without concluding".
    std::optional<bool> encerrou;
};

class CrediarioModeloTest : public PagamentoModeloTest {
protected:
    // Customer 7 is the one the plan, installment and finance cases choose. The insert runs only
    // after the base SetUp, and is skipped when the base skipped or failed fatally.
    void SetUp() override
    {
        PagamentoModeloTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        run(QStringLiteral("INSERT INTO Cliente (Codigo, Nome) VALUES (7, 'JOSE')"));
    }

    // The payment screen's model over a sale of `total`, and the credit
    // window's model over it, shown once (its first checks ran).
    CrediarioModelo &abrirCrediario(double total)
    {
        // The payment model is opened first, because the credit model is built over *modelo and
        // writes its totals there.
        abrirModelo(entrada(total));
        AmbienteCrediario amb;
        amb.db = &db();
        amb.prompter = &prompter;
        amb.clock = &clock;
        // A fresh fake on each call, so permitir, pedidos and encerrou from one loop case do not
        // carry into the next.
        janela = JanelaCrediarioFalsa{};
        // Assigning the new pointer destroys the previous case's credit model, so each case works
        // with one credit model over the payment model just opened.
        crediario = std::make_unique<CrediarioModelo>(amb, ConfigCrediario::from(sessao.config), *modelo, janela);
        // Runs once here, before any step of a case, so every case starts from the window's state
        // just after it opened.
        crediario->carregarListas();
        return *crediario;
    }

    // An installment typed by hand: its number, due date and value.
    void parcela(const QString &numero, const QDate &vencimento, const QString &valor)
    {
        // Order matters: the number field is entered, typed and left before the date and the value
        // are typed. The row shows up in campos().parcelas only after the value field is left, as
        // the cases check.
        crediario->entrouEm(ControleCrediario::Parcela);
        crediario->digitado(ControleCrediario::Parcela, numero);
        crediario->sairDoCampo(ControleCrediario::Parcela);
        // The date goes in as dd/MM/yyyy text, the way an operator types it: 1 April 2025 becomes
        // "01/04/2025".
        crediario->digitado(ControleCrediario::Vencimento, vencimento.toString(QStringLiteral("dd/MM/yyyy")));
        crediario->digitado(ControleCrediario::Valor, valor);
        crediario->sairDoCampo(ControleCrediario::Valor);
    }

    // Reduces the installments to their values so a whole split can be compared at once, e.g. {45,
    // 45}.
    static QList<double> valores(const QList<ParcelaCrediario> &parcelas)
    {
        QList<double> out;
        for (const ParcelaCrediario &p : parcelas)
            out << p.valor;
        return out;
    }

    // A member, not a local, because CrediarioModelo holds a reference to it beyond
    // abrirCrediario.
    JanelaCrediarioFalsa janela;
    std::unique_ptr<CrediarioModelo> crediario;
};

// Traced on a sale of 100. First case: 10 in cash leaves 90 to finance, and the plan's two halves
// give 45 and 45. Second: the 33,33/33,33/33,34 percentages give exactly those values. Third: plan
// type 1 with 10 adds 10 % on 100, so 110 is financed and becomes what is to pay.
TEST_P(CrediarioModeloTest, APlanSplitsWhatIsLeftToPayAndF5WritesItAsCredit)
{
    struct Caso {
        const char *regra;
        int tipo;
        double valor;
        QList<std::pair<int, double>> dias;
        QString dinheiro; // paid in cash beside the credit
        QList<double> parcelas;
        QString aPagar;
    };
    const QList<Caso> casos = {
        {"two halves of what the cash leaves", 0, 0, {{30, 50}, {60, 50}}, "10", {45, 45}, "100,00"},
        {"thirds: the last takes the cents",
         0,
         0,
         {{30, 33.33}, {60, 33.33}, {90, 33.34}},
         "",
         {33.33, 33.33, 33.34},
         "100,00"},
        {"a plan's surcharge is in what is financed", 1, 10, {{30, 100}}, "", {110}, "110,00"},
    };
    // Starts at 10 and is raised before each use, so the cases create plans 11, 12 and 13 that
    // never collide.
    qint64 codigo = 10;
    for (const Caso &caso : casos) {
        ++codigo;
        plano(codigo, QStringLiteral("PLANO ") + QString::number(codigo), 1, caso.tipo, caso.valor, caso.dias);
        CrediarioModelo &c = abrirCrediario(100);
        // Cash is typed into the payment model before the credit window splits anything; the empty
        // text of the last two cases leaves all 100 to the credit.
        modelo->digitado(Controle::Dinheiro, caso.dinheiro);
        c.definirCliente(7);
        c.mostrado();
        c.selecionarPlano(codigo);
        EXPECT_EQ(c.planoEscolhido(), codigo) << caso.regra;
        EXPECT_EQ(valores(c.campos().parcelas), caso.parcelas) << caso.regra;
        // The first due date is the plan's first day count, 30, counted from the test clock rather
        // than the real date.
        EXPECT_EQ(c.campos().parcelas.value(0).vencimento, clock.today().addDays(30)) << caso.regra;

        c.finalizar();
        EXPECT_EQ(janela.encerrou, true) << caso.regra;
        EXPECT_TRUE(c.concluido()) << caso.regra;
        EXPECT_EQ(campo(Controle::TotalFinal), caso.aPagar) << caso.regra;
        // Cash plus credit cover the whole amount to pay, so no change and nothing missing.
        EXPECT_EQ(campo(Controle::Troco), QStringLiteral("0,00")) << caso.regra;
        const ResultadoCrediario r = c.resultado();
        EXPECT_EQ(r.cliente, 7) << caso.regra;
        EXPECT_EQ(r.nomeCliente, QStringLiteral("JOSE")) << caso.regra;
        EXPECT_EQ(r.plano, codigo) << caso.regra;
        // Any message shown fails the case; the joined messages say which check spoke.
        EXPECT_TRUE(prompter.shown.isEmpty()) << caso.regra << ": " << mensagens().join(" | ").toStdString();
        // The loop reuses one prompter, so it is cleared before the next case.
        prompter.clear();
    }
}

TEST_P(CrediarioModeloTest, InstallmentsTypedByHandAddUpToTheCredit)
{
    // Without a plan chosen, the window starts on kPlanoPersonalizar, where the installments are
    // typed by hand.
    CrediarioModelo &c = abrirCrediario(100);
    c.definirCliente(7);
    c.mostrado();
    ASSERT_EQ(c.planoEscolhido(), kPlanoPersonalizar);

    parcela(QStringLiteral("1"), QDate(2025, 4, 1), QStringLiteral("60"));
    EXPECT_EQ(valores(c.campos().parcelas), (QList<double>{60}));
    // Once installment 1 is stored, the number field moves on to the next number, "2".
    EXPECT_EQ(c.campos().textos[size_t(ControleCrediario::Parcela)], QStringLiteral("2"));

    // "=" fills what the other installments leave.
    c.entrouEm(ControleCrediario::Parcela);
    c.sairDoCampo(ControleCrediario::Parcela);
    c.digitado(ControleCrediario::Vencimento, QStringLiteral("01/05/2025"));
    // "=" on installment 2 fills 100 minus the 60 already typed, giving 40,00.
    EXPECT_TRUE(c.teclaValor(Qt::Key_Equal, QStringLiteral("=")));
    EXPECT_EQ(c.campos().textos[size_t(ControleCrediario::Valor)], QStringLiteral("40,00"));
    c.sairDoCampo(ControleCrediario::Valor);
    EXPECT_EQ(valores(c.campos().parcelas), (QList<double>{60, 40}));

    // A value of 0 takes the installment away; the others close up.
    parcela(QStringLiteral("1"), QDate(2025, 4, 1), QStringLiteral("0"));
    // With installment 1 removed, the former installment 2 becomes number 1 and keeps its date and
    // its 40.
    ASSERT_EQ(c.campos().parcelas.size(), 1);
    EXPECT_EQ(c.campos().parcelas[0], (ParcelaCrediario{1, QDate(2025, 5, 1), 40}));

    // "60,004" is stored as exactly 60, because the values compare equal to {40, 60}; the credit
    // field then holds 100,00 and there is no change.
    parcela(QStringLiteral("2"), QDate(2025, 6, 1), QStringLiteral("60,004"));
    c.finalizar();
    EXPECT_EQ(valores(c.resultado().parcelas), (QList<double>{40, 60}));
    EXPECT_EQ(campo(Controle::Crediario), QStringLiteral("100,00"));
    EXPECT_EQ(campo(Controle::Troco), QStringLiteral("0,00"));
}

TEST_P(CrediarioModeloTest, NothingIsTypedForNobody)
{
    // No customer is defined here.
    CrediarioModelo &c = abrirCrediario(100);
    c.mostrado();
    // A digit key is claimed (true) while there is no customer.
    EXPECT_TRUE(c.teclaValor(Qt::Key_5, QStringLiteral("5")));
    // Tab is not claimed.
    EXPECT_FALSE(c.teclaValor(Qt::Key_Tab, QString()));
}

TEST_P(CrediarioModeloTest, ACustomerTheChecksRefuseLeavesNoCode)
{
    // Two refusal flags: 'S' for the inactive customer and a lowercase 's' for the blocked one,
    // which is still refused. Customer 22's limit of 50 is below the sale of 100.
    run(QStringLiteral("INSERT INTO Cliente (Codigo, Nome, Inativo) VALUES (20, 'INATIVO', 'S')"));
    run(QStringLiteral("INSERT INTO Cliente (Codigo, Nome, Bloquear_Crediario) VALUES (21, 'BLOQUEADO', 's')"));
    run(QStringLiteral("INSERT INTO Cliente (Codigo, Nome, Limite_Credito) VALUES (22, 'NO LIMITE', 50)"));
    struct Caso {
        QString codigo;
        QString aviso;
        bool permitir; // the supervisor's answer, when asked
        bool aceito;
    };
    // Customer 22 appears twice. The limit warning shows in both cases, and the supervisor's
    // answer alone decides whether the code stays. The other rows are refused even though permitir
    // is true.
    const QList<Caso> casos = {
        {"99", CrediarioModelo::kNaoCadastrado, true, false},
        {"20", CrediarioModelo::kInativo, true, false},
        {"21", CrediarioModelo::kBloqueado, true, false},
        {"22", CrediarioModelo::limiteUltrapassado(50), false, false},
        {"22", CrediarioModelo::limiteUltrapassado(50), true, true},
    };
    for (const Caso &caso : casos) {
        CrediarioModelo &c = abrirCrediario(100);
        c.mostrado();
        janela.permitir = caso.permitir;
        c.entrouEm(ControleCrediario::Cliente);
        c.digitado(ControleCrediario::Cliente, caso.codigo);
        c.sairCliente();
        // Every case here shows a warning, the accepted one too, so the first message shown is
        // compared.
        EXPECT_EQ(prompter.shown.isEmpty() ? QString() : prompter.shown.first().text, caso.aviso)
            << caso.codigo.toStdString();
        EXPECT_EQ(c.codigoCliente() != 0, caso.aceito) << caso.codigo.toStdString();
        EXPECT_EQ(c.resultado().cliente, caso.aceito ? caso.codigo.toLongLong() : 0) << caso.codigo.toStdString();
        if (!caso.aceito) {
            // A refused customer leaves the focus on the customer field, so another code can be
            // typed.
            EXPECT_EQ(janela.atual, ControleCrediario::Cliente) << caso.codigo.toStdString();
        }
        prompter.clear();
    }
}

TEST_P(CrediarioModeloTest, CancellingTakesBackWhatF5Wrote)
{
    plano(5, QStringLiteral("30 DIAS"), 1, 0, 0, {{30, 100}});
    CrediarioModelo &c = abrirCrediario(100);
    c.definirCliente(7);
    c.mostrado();
    c.selecionarPlano(5);
    c.finalizar();
    ASSERT_EQ(campo(Controle::Crediario), QStringLiteral("100,00"));

    // The window is opened again before it is cancelled.
    c.abrindo();
    c.cancelar();
    EXPECT_EQ(janela.encerrou, false);
    EXPECT_FALSE(c.concluido());
    EXPECT_TRUE(campo(Controle::Crediario).isEmpty());
    // With the credit field cleared, the whole 100 is missing again, which shows as -100,00.
    EXPECT_EQ(campo(Controle::Troco), QStringLiteral("-100,00"));
    EXPECT_EQ(c.resultado().cliente, 0);
    EXPECT_TRUE(c.resultado().parcelas.isEmpty());
}

TEST_P(CrediarioModeloTest, AFinanceTermReplacesThePlanAndAddsItsInterest)
{
    // Usar_CDC turns on the finance lists.
    configurar({{QStringLiteral("Usar_CDC"), QStringLiteral("S")}});
    run(QStringLiteral("INSERT INTO CDC (Codigo, Descricao) VALUES (1, 'FINANCEIRA')"));
    // Finance 1 offers two terms: 12 with factor 0.1 and 6 with factor 0.18.
    run(QStringLiteral("INSERT INTO CDC_Dia (CDC, Dias, Fator) VALUES (1, 12, 0.1), (1, 6, 0.18)"));
    CrediarioModelo &c = abrirCrediario(1000);
    c.definirCliente(7);
    c.mostrado();
    ASSERT_EQ(c.campos().cdcs.size(), 2);
    c.escolherCdc(1);
    // Choosing a finance clears the plan choice to 0.
    EXPECT_EQ(c.planoEscolhido(), 0);
    ASSERT_EQ(c.campos().prazos.size(), 2);
    EXPECT_EQ(c.campos().prazos[0].codigo, 6); // fewest installments first
    c.escolherPrazo(1);
    ASSERT_EQ(c.campos().parcelasCdc.size(), 12);
    // 1000 × 0.1 gives 100 for each of the 12 installments.
    EXPECT_DOUBLE_EQ(c.campos().parcelasCdc[0].valor, 100.0);
    c.finalizar();
    const ResultadoCrediario r = c.resultado();
    EXPECT_EQ(r.cdc, 1);
    EXPECT_EQ(r.cdcDias, 12);
    // 12 × 100 = 1.200,00 is financed, and its interest is 1.200 − 1.000 = 200,00.
    EXPECT_EQ(campo(Controle::Crediario), QStringLiteral("1.200,00"));
    EXPECT_EQ(campo(Controle::Juros), QStringLiteral("200,00"));
    EXPECT_EQ(campo(Controle::TotalFinal), QStringLiteral("1.200,00"));
}

} // namespace

PDV_DB_TEST_SUITE(CrediarioModeloTest);
