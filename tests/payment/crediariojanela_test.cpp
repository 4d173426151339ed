// The credit sale window driven by keys over a host that keeps the payment
// screen's figures: the customer's checks and rights, its password window,
// plans, finance terms and installments typed by hand, F5 and Esc.

#include "data/passwords.h"
#include "payment/crediariojanela.h"
#include "payment/creditocliente.h"
#include "payment/paymenthost.h"
#include "payment/senhacliente.h"
#include "shell/supervisordialog.h"
#include "ui/fields.h"
#include "ui/textodata.h"

#include "pagamentotest.h"

#include <QComboBox>
#include <QTabWidget>
#include <QTableWidget>

using namespace pdv;
using namespace pdv::payment;

namespace {

// The payment screen's figures as the credit window reads and writes them:
// to pay = sale - discount + surcharge (the interest apart).
class HostCrediario final : public PaymentHost {
public:
    QWidget *janelaHost() override { return nullptr; }
    bool telaDePagamento() const override { return pagamento; }
    double valorVenda() const override { return venda; }
    // To pay is the sale less the discount value plus the surcharge, with the surcharge rounded to
    // cents before the sum: a sale of 200 with a 2% discount has 4 off and leaves 196.
    double valorAPagar() const override
    {
        return ui::Arredondar(venda - descontoValor + ui::Arredondar(venda * acrescimoPct / 100, 2), 2);
    }
    // The total received counts every field, the credit one included: the others come through
    // Valor_Pago, which leaves out Crediario, and the credit field is added on top.
    double totalRecebido() const override { return Valor_Pago(Campo::Crediario) + valorCampo(Campo::Crediario); }

    // Fields are kept as the text the window writes and are read back through valorDe.
    double valorCampo(Campo c) const override { return valorDe(campos.value(int(c))); }
    // Sums every field in kCampos except the one named.
    double Valor_Pago(Campo exceto) const override
    {
        double s = 0;
        for (Campo c : kCampos)
            if (c != exceto)
                s += valorCampo(c);
        return s;
    }
    // What is left for field c, formatted as money: the amount to pay less every other field.
    QString Total_Venda(Campo c) const override { return dinheiro(valorAPagar() - Valor_Pago(c)); }
    qint64 planoSelecionado() const override { return 0; }
    ClienteCupom clienteCupom() const override { return {}; }
    double descontoPercentual() const override { return descontoPct; }
    bool descontoPercentualVisivel() const override { return true; }
    void definirCampo(Campo c, const QString &texto) override { campos[int(c)] = texto; }
    void definirJuros(double j) override { juros = j; }
    // Setting the discount value works out its percent from the sale, with 0 for a zero sale;
    // setting the percent does the reverse, rounded to cents, so valorAPagar sees the same
    // discount either way.
    void definirDescontoValor(double v) override
    {
        descontoValor = v;
        descontoPct = venda > 0 ? v / venda * 100 : 0;
    }
    void definirDescontoPercentual(double p) override
    {
        descontoPct = p;
        descontoValor = ui::Arredondar(venda * p / 100, 2);
    }
    // Records whether the window locked the percent discount; the discount test reads it after F5
    // and after Esc.
    void travarDescontoPercentual(bool t) override { travado = t; }
    // A surcharge value is ignored; only the percent is kept, and valorAPagar uses it.
    void definirAcrescimoValor(double) override {}
    void definirAcrescimoPercentual(double p) override { acrescimoPct = p; }
    // Keeps the fuel-station customer, the vehicle code, the second identification and the km that
    // the vehicle test checks.
    void definirClientePosto(qint64 cliente, qint64 v, const QString &id2, const QString &k) override
    {
        clientePosto = cliente;
        veiculo = v;
        identificacao2 = id2;
        km = k;
    }

    // A payment screen with a sale of 100 and no discount or surcharge; juros and the -1 codes
    // stay at -1 until the window sets them.
    bool pagamento = true;
    double venda = 100;
    double descontoPct = 0;
    double descontoValor = 0;
    double acrescimoPct = 0;
    double juros = -1;
    bool travado = false;
    qint64 clientePosto = -1;
    qint64 veiculo = -1;
    QString identificacao2, km;
    // Field texts keyed by the int value of each Campo.
    QHash<int, QString> campos;
};

class CrediarioTest : public pdv::test::PagamentoTest {
protected:
    // Returns early when the base fixture skipped or failed. Otherwise it adds customer 7, JOSE,
    // and a settings row with Bloquear_Dias_Atraso at 0, which the overdue tests raise to 10.
    void SetUp() override
    {
        PagamentoTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        cliente(7, QStringLiteral("JOSE"));
        run(QStringLiteral("INSERT INTO Configuracoes_Vevizeruda (Bloquear_Dias_Atraso) VALUES (0)"));
    }
    void TearDown() override
    {
        // The window is destroyed before the base fixture's own teardown.
        janela.reset();
        PagamentoTest::TearDown();
    }

    // Inserts the customer, then sets each extra column with its own UPDATE; the column name is
    // put into the SQL text and the value is bound.
    void cliente(qint64 codigo, const QString &nome, const QList<std::pair<QString, QVariant>> &colunas = {})
    {
        run(QStringLiteral("INSERT INTO Cliente (Codigo, Nome) VALUES (?, ?)"), {codigo, nome});
        for (const auto &[coluna, valor] : colunas)
            run(QStringLiteral("UPDATE Cliente SET %1 = ? WHERE Codigo = ?").arg(coluna), {valor, codigo});
    }
    void conta(qint64 codigo, qint64 cliente, const QDate &vencimento, double valor)
    {
        // An open receivable (Baixa 'N'), installment 1, issued one month before it falls due.
        run(QStringLiteral("INSERT INTO Contas_Receber (Codigo, Codigo_Cliente, Parcela, Data_Emissao, "
                           "Data_Vencimento, Valor, Baixa) VALUES (?, ?, 1, ?, ?, ?, 'N')"),
            {codigo, cliente, vencimento.addMonths(-1), vencimento, valor});
    }
    // Every call replaces the window with a new one over the fixture's context and host,
    // destroying the old one.
    CrediarioJanela &nova()
    {
        janela = std::make_unique<CrediarioJanela>(ctx, host);
        return *janela;
    }
    // Finds a child by object name, a QLineEdit unless told otherwise; a missing child fails the
    // test and returns null.
    template <typename T = QLineEdit> T *c(const char *nome)
    {
        T *w = janela->findChild<T *>(QString::fromLatin1(nome));
        EXPECT_NE(w, nullptr) << nome;
        return w;
    }
    // Shows the window as F11 does and acts inside it; true when finished.
    bool abrirE(std::function<void()> acao)
    {
        // The action is registered before mostrar because mostrar does not return until the window
        // closes, so it can only run from the modal hook. Esc makes mostrar return false, as the
        // F5 check test shows.
        pdv::test::quandoModal(QStringLiteral("Cliente"), [acao](QWidget *) { acao(); });
        return janela->mostrar();
    }
    // The window back in front once a window opened over it is gone.
    void emFrente()
    {
        if (QApplication::activeWindow() == janela.get())
            return;
        janela->activateWindow();
        // Activation can come late, so this waits one millisecond at a time, up to about 100
        // times.
        for (int i = 0; i < 100 && QApplication::activeWindow() != janela.get(); ++i)
            QTest::qWait(1);
    }
    // Types a customer code and leaves the field.
    void digitarCliente(const QString &codigo)
    {
        emFrente();
        pdv::test::digitarEm(janela.get(), "txtCliente", codigo);
        // Tab leaves the field, and in these tests that is what runs the customer's checks.
        QTest::keyClick(c("txtCliente"), Qt::Key_Tab);
    }
    void f5()
    {
        emFrente();
        // F5 goes to whatever widget has the focus, as a real key press would.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    }
    QStringList celulas(const char *grade, int coluna)
    {
        QStringList out;
        auto *g = c<QTableWidget>(grade);
        // A cell with no item reads as an empty string, so the list always has one entry per row.
        for (int r = 0; r < g->rowCount(); ++r)
            out << (g->item(r, coluna) ? g->item(r, coluna)->text() : QString());
        return out;
    }

    HostCrediario host;
    std::unique_ptr<CrediarioJanela> janela;
};

// The same day, month, year date helper as the rules test.
QDate d(int dia, int mes, int ano)
{
    return QDate(ano, mes, dia);
}

} // namespace

TEST_P(CrediarioTest, APlanFromTheLastDayOfJanuarySkipsNoMonthAndNeverRepeats)
{
    // On 31/01 with Mesmo_Dia on, the plan's 33.34, 33.33 and 33.33 percent of 300 give 100.02,
    // 99.99 and 99.99, which add to 300.00, dated on the 28th of three months in a row.
    clock.set(QDateTime(d(31, 1, 2025), QTime(9, 0)));
    configurar({{QStringLiteral("Mesmo_Dia"), QStringLiteral("S")}});
    plano(5, QStringLiteral("1 + 2"), 1, 0, 0, {{0, 33.34}, {30, 33.33}, {60, 33.33}});
    host.venda = 300;
    // Plan and customer are set before the window is shown, so the grid is already filled when the
    // modal action runs.
    nova().selecionarPlano(5);
    janela->definirCliente(7);
    const bool ok = abrirE([this] {
        EXPECT_EQ(c<QLabel>("lblCliente")->text(), QStringLiteral("JOSE"));
        EXPECT_EQ(celulas("Sp", 1), (QStringList{"28/01/2025", "28/02/2025", "28/03/2025", "Total"}));
        EXPECT_EQ(celulas("Sp", 2), (QStringList{"100,02", "99,99", "99,99", "300,00"}));
        f5();
    });
    ASSERT_TRUE(ok);
    const ResultadoCrediario r = janela->resultado();
    EXPECT_EQ(r.cliente, 7);
    EXPECT_EQ(r.nomeCliente, QStringLiteral("JOSE"));
    ASSERT_EQ(r.parcelas.size(), 3);
    EXPECT_EQ(r.parcelas[0].vencimento, d(28, 1, 2025));
    EXPECT_EQ(r.parcelas[1].vencimento, d(28, 2, 2025));
    EXPECT_EQ(r.parcelas[2].vencimento, d(28, 3, 2025));
    // F5 writes the installments' total into the host's credit field.
    EXPECT_EQ(host.campos.value(int(Campo::Crediario)), QStringLiteral("300,00"));
    EXPECT_EQ(janela->planoEscolhido(), 5);
    EXPECT_FALSE(r.usaCdc());
}

TEST_P(CrediarioTest, ACdcSaleGivesTheFinanceCompanysFigures)
{
    // With Usar_CDC on, a second tab lists finance companies. Company 1 has terms of 12 at factor
    // 0.1 and 6 at 0.18; a sale of 1000 on the 12 term gives 12 × 100 = 1200.
    configurar({{QStringLiteral("Usar_CDC"), QStringLiteral("S")}});
    run(QStringLiteral("INSERT INTO CDC (Codigo, Descricao) VALUES (1, 'FINANCEIRA')"));
    run(QStringLiteral("INSERT INTO CDC_Dia (CDC, Dias, Fator) VALUES (1, 12, 0.1), (1, 6, 0.18)"));
    host.venda = 1000;
    nova().definirCliente(7);
    const bool ok = abrirE([this] {
        EXPECT_EQ(c<QTabWidget>("SSTab1")->tabText(1), QStringLiteral("CDC"));
        c<QTabWidget>("SSTab1")->setCurrentIndex(1);
        auto *cdc = c<QComboBox>("cboCDC");
        cdc->setFocus();
        QTest::keyClick(cdc, Qt::Key_Down);
        EXPECT_EQ(cdc->currentText(), QStringLiteral("FINANCEIRA"));
        // Choosing a finance company leaves no plan chosen.
        EXPECT_EQ(c<QComboBox>("cboForma_Pagamento")->currentIndex(), -1);
        auto *dia = c<QComboBox>("cboDia");
        EXPECT_EQ(dia->count(), 2);
        dia->setFocus();
        QTest::keyClick(dia, Qt::Key_Down);
        QTest::keyClick(dia, Qt::Key_Down);
        EXPECT_EQ(dia->currentText(), QStringLiteral("12  -       0,10000"));
        const QStringList valores = celulas("Sp2", 2);
        // Twelve installment rows and a total row.
        ASSERT_EQ(valores.size(), 13);
        EXPECT_EQ(valores.first(), QStringLiteral("100,00"));
        EXPECT_EQ(valores.last(), QStringLiteral("1.200,00"));
        // The first installment falls on 01/04/2025 and the last on 01/03/2026, one due date a
        // month.
        EXPECT_EQ(celulas("Sp2", 1).first(), QStringLiteral("01/04/2025"));
        f5();
    });
    ASSERT_TRUE(ok);
    EXPECT_EQ(host.campos.value(int(Campo::Crediario)), QStringLiteral("1.200,00"));
    // The interest handed to the host is 1200 less the sale of 1000.
    EXPECT_DOUBLE_EQ(host.juros, 200);
    const ResultadoCrediario r = janela->resultado();
    EXPECT_EQ(r.cdc, 1);
    EXPECT_EQ(r.cdcDias, 12);
    ASSERT_EQ(r.parcelasCdc.size(), 12);
    EXPECT_DOUBLE_EQ(totalParcelas(r.parcelasCdc), 1200);
    EXPECT_EQ(r.parcelasCdc.last().vencimento, d(1, 3, 2026));
    EXPECT_EQ(janela->planoEscolhido(), 0);
}

TEST_P(CrediarioTest, OverTheLimitAPlainOperatorIsRefusedAndASupervisorWith503Accepted)
{
    restringir(503);
    autorizar(503, 1);
    // ANA has a limit of 100 and already owes 80, so a sale of 50 takes her to 130, over the
    // limit, and 503 is needed.
    cliente(8, QStringLiteral("ANA"), {{QStringLiteral("Limite_Credito"), 100.0}});
    conta(1, 8, d(10, 3, 2025), 80);
    host.venda = 50;
    nova();
    const bool ok = abrirE([this] {
        // With no supervisor answers queued the grant fails: the code is cleared, the limit
        // message and kSemAutorizacao are shown, and the focus stays on the code field.
        digitarCliente(QStringLiteral("8"));
        EXPECT_TRUE(c("txtCliente")->text().isEmpty());
        EXPECT_TRUE(mensagens().contains(CrediarioJanela::limiteUltrapassado(100)));
        EXPECT_EQ(prompter.lastText(), shell::Permissions::kSemAutorizacao);
        EXPECT_EQ(QApplication::focusWidget(), c("txtCliente"));

        // A supervisor answering "1" grants 503: the customer stays with her open balance, and
        // only the limit message is shown.
        supervisor.respostas = {QStringLiteral("1")};
        prompter.clear();
        digitarCliente(QStringLiteral("8"));
        EXPECT_EQ(c("txtCliente")->text(), QStringLiteral("8"));
        EXPECT_EQ(c<QLabel>("lblCliente")->text(), QStringLiteral("ANA"));
        EXPECT_EQ(c<QLabel>("lblSaldo_Devedor")->text(), QStringLiteral("80,00"));
        EXPECT_EQ(prompter.texts(), QStringList{CrediarioJanela::limiteUltrapassado(100)});
        f5();
    });
    EXPECT_TRUE(ok);
    // One supervisor prompt for each of the two tries.
    EXPECT_EQ(supervisor.legendas.size(), 2);
    EXPECT_EQ(janela->resultado().cliente, 8);
    // The limit is written with a thousands dot and a decimal comma after a CRLF.
    EXPECT_EQ(CrediarioJanela::limiteUltrapassado(1234.5),
              QStringLiteral("Cliente com Limite de Crédito ultrapassado. \r\nLimite Definido: R$ 1.234,50"));
}

TEST_P(CrediarioTest, ADismissedSupervisorCannotGrantTheLimit)
{
    restringir(503);
    // User 3 has a valid password and holds 503 but is marked Demitido, and the real supervisor
    // dialog must still refuse him.
    run(QStringLiteral("INSERT INTO Usuario (Codigo, Abreviacao, Senha, Nome, Demitido) VALUES (3, 'ANTIGO', ?, "
                       "'ANTIGO', 'S')"),
        {data::hashPassword(QStringLiteral("135791"))});
    autorizar(503, 3);
    cliente(8, QStringLiteral("ANA"), {{QStringLiteral("Limite_Credito"), 10.0}});
    shell::SupervisorDialog dialogo(ctx);
    // The real dialog replaces the fixture's fake for this test only; it is put back after the
    // window closes.
    ctx.supervisor = &dialogo;
    nova();
    abrirE([this] {
        recusarNoDialogoSupervisor(QStringLiteral("ANTIGO"), QStringLiteral("135791"));
        digitarCliente(QStringLiteral("8"));
        EXPECT_TRUE(c("txtCliente")->text().isEmpty());
        EXPECT_TRUE(c<QLabel>("lblCliente")->text().isEmpty());
        QTest::keyClick(c("txtCliente"), Qt::Key_Escape);
    });
    ctx.supervisor = &supervisor;
    EXPECT_EQ(prompter.lastText(), shell::Permissions::kSemAutorizacao);
    EXPECT_EQ(janela->resultado().cliente, 0);
}

TEST_P(CrediarioTest, OverdueAccountsAskFor504AndLongAbsenceFor600)
{
    restringir(504);
    restringir(600);
    autorizar(504, 1);
    // Accounts more than 10 days overdue need 504, and more than 30 days since the last purchase
    // needs 600; the customer last bought on 15/01.
    run(QStringLiteral("UPDATE Configuracoes_Vevizeruda SET Bloquear_Dias_Atraso = 10"));
    configurar({{QStringLiteral("Dias_Venda"), QStringLiteral("30")}});
    conta(1, 7, d(1, 2, 2025), 50); // 28 days overdue on 01/03
    run(QStringLiteral("INSERT INTO Venda (Codigo, Data, Cliente) VALUES (1001, ?, 7)"), {d(15, 1, 2025)});
    nova();
    abrirE([this] {
        // Nobody to grant 504: refused.
        digitarCliente(QStringLiteral("7"));
        EXPECT_TRUE(c("txtCliente")->text().isEmpty());
        EXPECT_TRUE(mensagens().contains(CrediarioJanela::contasVencidas(10)));
        EXPECT_EQ(prompter.lastText(), shell::Permissions::kSemAutorizacao);

        // A supervisor grants 504; nobody grants 600 (45 days without buying).
        prompter.clear();
        // Two answers are queued. The first grants 504; 600 is held by nobody, so after the
        // semCompras message the grant fails and the customer is dropped.
        supervisor.respostas = {QStringLiteral("1"), QStringLiteral("1")};
        digitarCliente(QStringLiteral("7"));
        EXPECT_EQ(prompter.texts(),
                  (QStringList{CrediarioJanela::contasVencidas(10), CrediarioJanela::semCompras(45),
                               shell::Permissions::kSemAutorizacao}));
        EXPECT_TRUE(c("txtCliente")->text().isEmpty());

        // With 600 granted too the customer stays.
        autorizar(600, 1);
        prompter.clear();
        supervisor.respostas = {QStringLiteral("1"), QStringLiteral("1")};
        digitarCliente(QStringLiteral("7"));
        EXPECT_EQ(c("txtCliente")->text(), QStringLiteral("7"));
        EXPECT_EQ(c<QLabel>("lblUltima_Compra")->text(), QStringLiteral("15/01/2025"));
        f5();
    });
    EXPECT_EQ(CrediarioJanela::contasVencidas(10),
              QStringLiteral("Cliente com contas vencidas há mais de 10 dias !!!"));
    EXPECT_EQ(CrediarioJanela::semCompras(45), QStringLiteral("Cliente não compra há 45 dias"));
    EXPECT_EQ(janela->resultado().cliente, 7);
}

TEST_P(CrediarioTest, RouterTerminalsCheckOnTheServerAndSayWhenItCannotBeReached)
{
    // With Roteador on, the overdue check is made on the server database given in ctx.servidor.
    configurar({{QStringLiteral("Roteador"), QStringLiteral("S")}});
    restringir(504);
    run(QStringLiteral("UPDATE Configuracoes_Vevizeruda SET Bloquear_Dias_Atraso = 10"));
    conta(1, 7, d(1, 2, 2025), 50);

    // The server is this test's database: the overdue account is found there.
    ctx.servidor = config();
    nova();
    abrirE([this] {
        digitarCliente(QStringLiteral("7"));
        EXPECT_TRUE(c("txtCliente")->text().isEmpty());
        EXPECT_TRUE(mensagens().contains(CrediarioJanela::contasVencidas(10)));
        QTest::keyClick(c("txtCliente"), Qt::Key_Escape);
    });

    // A server that cannot be opened: said, and the sale goes on.
    ctx.servidor = data::DbConfig::fromLocation(tempPath(QStringLiteral("nao-existe.db")));
    // Messages from the first window are cleared, so the first one left is the server warning.
    prompter.clear();
    nova();
    abrirE([this] {
        digitarCliente(QStringLiteral("7"));
        EXPECT_EQ(c("txtCliente")->text(), QStringLiteral("7"));
        f5();
    });
    // The first message is the unreachable-server warning, titled Aviso with a critical icon, and
    // the sale carries on.
    ASSERT_FALSE(prompter.shown.isEmpty());
    const Message &m = prompter.shown.first();
    EXPECT_TRUE(m.text.startsWith(QStringLiteral("Não é possível determinar se o cliente possui débitos pois\r\n"
                                                 "não foi possível conectar-se ao servidor. (")));
    EXPECT_EQ(m.title, QStringLiteral("Aviso"));
    EXPECT_EQ(m.icon, Icon::Critical);
}

TEST_P(CrediarioTest, UnknownInactiveAndBlockedCustomersAreRefused)
{
    cliente(20, QStringLiteral("INATIVO"), {{QStringLiteral("Inativo"), QStringLiteral("S")}});
    // A lowercase "s" in Bloquear_Crediario still blocks the customer.
    cliente(21, QStringLiteral("BLOQUEADO"), {{QStringLiteral("Bloquear_Crediario"), QStringLiteral("s")}});
    nova();
    abrirE([this] {
        const QList<std::pair<QString, QString>> casos = {{QStringLiteral("99"), CrediarioJanela::kNaoCadastrado},
                                                          {QStringLiteral("20"), CrediarioJanela::kInativo},
                                                          {QStringLiteral("21"), CrediarioJanela::kBloqueado}};
        // Each refusal shows exactly its own message and clears both the code and the name.
        for (const auto &[codigo, mensagem] : casos) {
            prompter.clear();
            digitarCliente(codigo);
            EXPECT_EQ(prompter.texts(), QStringList{mensagem}) << codigo.toStdString();
            EXPECT_TRUE(c("txtCliente")->text().isEmpty()) << codigo.toStdString();
            EXPECT_TRUE(c<QLabel>("lblCliente")->text().isEmpty()) << codigo.toStdString();
        }
        QTest::keyClick(c("txtCliente"), Qt::Key_Escape);
    });
}

TEST_P(CrediarioTest, TheCustomersPasswordWindowOnlyLetsTheRightPasswordThrough)
{
    // LUIZ has a stored password, so choosing him opens the SenhaCli window.
    cliente(9, QStringLiteral("LUIZ"), {{QStringLiteral("Senha"), data::hashPassword(QStringLiteral("123456"))}});
    nova();
    abrirE([this] {
        // Closed by its close box: as cancelled.
        pdv::test::quandoModal(QStringLiteral("SenhaCli"), [](QWidget *w) {
            EXPECT_EQ(w->windowTitle(), SenhaCliente::kTitulo);
            w->close();
        });
        digitarCliente(QStringLiteral("9"));
        EXPECT_TRUE(c("txtCliente")->text().isEmpty());
        EXPECT_TRUE(c<QLabel>("lblCliente")->text().isEmpty());

        // Too short, then wrong, then Escape.
        emFrente();
        pdv::test::quandoModal(QStringLiteral("SenhaCli"), [this](QWidget *w) {
            auto *senha = w->findChild<QLineEdit *>(QStringLiteral("txtSenha"));
            ASSERT_NE(senha, nullptr);
            // "12a3" is too short: leaving the field shows kSeisDigitos and keeps the focus there.
            // The wrong "654321" is refused as soon as its sixth digit is typed, with no Enter,
            // and the window stays open.
            QTest::keyClicks(senha, QStringLiteral("12a3"));
            QTest::keyClick(senha, Qt::Key_Tab);
            EXPECT_EQ(prompter.lastText(), SenhaCliente::kSeisDigitos);
            EXPECT_EQ(QApplication::focusWidget(), senha);
            senha->selectAll();
            QTest::keyClicks(senha, QStringLiteral("654321"));
            EXPECT_EQ(prompter.lastText(), SenhaCliente::kIncorreta);
            EXPECT_TRUE(w->isVisible());
            QTest::keyClick(senha, Qt::Key_Escape);
        });
        digitarCliente(QStringLiteral("9"));
        EXPECT_TRUE(c("txtCliente")->text().isEmpty());

        // The sixth right digit lets the sale go on.
        emFrente();
        // The right six digits alone close the window and keep the customer; no key is pressed
        // after them.
        pdv::test::quandoModal(QStringLiteral("SenhaCli"), [](QWidget *w) {
            QTest::keyClicks(w->findChild<QLineEdit *>(QStringLiteral("txtSenha")), QStringLiteral("123456"));
        });
        digitarCliente(QStringLiteral("9"));
        EXPECT_EQ(c("txtCliente")->text(), QStringLiteral("9"));
        EXPECT_EQ(c<QLabel>("lblCliente")->text(), QStringLiteral("LUIZ"));
        f5();
    });
    EXPECT_EQ(janela->resultado().cliente, 9);
}

// A customer whose password the back office stored in its own encoding
// buys on credit with it; a wrong one is refused, and the stored text stays
// as the back office wrote it.
TEST_P(CrediarioTest, APasswordTheBackOfficeEncodedLetsItsCustomerBuy)
{
    // The password is encoded with the back office's offsets and must come out as six characters.
    const QString codificada = data::Codificar_Senha(QStringLiteral("246810"), data::passwordOffsets());
    ASSERT_EQ(codificada.size(), 6);
    cliente(10, QStringLiteral("RITA"), {{QStringLiteral("Senha"), codificada}});
    nova();
    abrirE([this] {
        pdv::test::quandoModal(QStringLiteral("SenhaCli"), [this](QWidget *w) {
            auto *senha = w->findChild<QLineEdit *>(QStringLiteral("txtSenha"));
            ASSERT_NE(senha, nullptr);
            // The last digit is one off, and it is refused as soon as it is typed.
            QTest::keyClicks(senha, QStringLiteral("246811"));
            EXPECT_EQ(prompter.lastText(), SenhaCliente::kIncorreta);
            senha->selectAll();
            QTest::keyClicks(senha, QStringLiteral("246810"));
        });
        digitarCliente(QStringLiteral("10"));
        EXPECT_EQ(c("txtCliente")->text(), QStringLiteral("10"));
        f5();
    });
    EXPECT_EQ(janela->resultado().cliente, 10);
    // After the purchase, the stored password text is still the back office's encoding.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Senha FROM Cliente WHERE Codigo = 10")).valueOr({}).toString(),
              codificada);
}

TEST_P(CrediarioTest, InstallmentsTypedByHandMustBeAboveZero)
{
    host.venda = 120;
    nova();
    abrirE([this] {
        auto *parcela = c("txtParcela");
        auto *valor = c("txtValor");
        auto *vencimento = c<ui::TextoData>("txtVencimento");
        // Without a customer nothing is typed as a value.
        valor->setFocus();
        QTest::keyClicks(valor, QStringLiteral("50"));
        EXPECT_EQ(valor->text(), QStringLiteral("0,00"));
        // Leaving the value puts the focus back on the number.
        parcela->setFocus();
        EXPECT_EQ(QApplication::focusWidget(), parcela);

        digitarCliente(QStringLiteral("7"));
        // Types the number, Tab, sets the date, types the value and Tab again; leaving the value
        // is what takes the installment.
        auto parcelaDe = [&](const QString &n, const QDate &data, const QString &v) {
            pdv::test::digitarEm(janela.get(), "txtParcela", n);
            QTest::keyClick(parcela, Qt::Key_Tab);
            vencimento->setDate(data);
            pdv::test::digitarEm(janela.get(), "txtValor", v);
            QTest::keyClick(valor, Qt::Key_Tab);
        };
        // An installment of 0 is not taken.
        parcelaDe(QStringLiteral("1"), d(1, 4, 2025), QStringLiteral("0"));
        EXPECT_EQ(c<QTableWidget>("Sp")->rowCount(), 0);
        EXPECT_EQ(valor->text(), QStringLiteral("0,00"));

        parcelaDe(QStringLiteral("1"), d(1, 4, 2025), QStringLiteral("50"));
        // One installment row and a total row, both 50,00; the number moves on to 2 and the focus
        // goes back to it.
        EXPECT_EQ(celulas("Sp", 2), (QStringList{"50,00", "50,00"}));
        EXPECT_EQ(parcela->text(), QStringLiteral("2"));
        EXPECT_EQ(QApplication::focusWidget(), parcela);

        // "=" takes what is left: 120 less the 50 already in installment 1.
        pdv::test::digitarEm(janela.get(), "txtParcela", QStringLiteral("2"));
        QTest::keyClick(parcela, Qt::Key_Tab);
        vencimento->setDate(d(1, 5, 2025));
        pdv::test::digitarEm(janela.get(), "txtValor", QStringLiteral("="));
        // "=" fills in 120 less the 50 already taken, 70,00.
        EXPECT_EQ(valor->text(), QStringLiteral("70,00"));
        QTest::keyClick(valor, Qt::Key_Tab);
        EXPECT_EQ(celulas("Sp", 2), (QStringList{"50,00", "70,00", "120,00"}));

        // A number beyond the next one becomes the next one.
        pdv::test::digitarEm(janela.get(), "txtParcela", QStringLiteral("9"));
        QTest::keyClick(parcela, Qt::Key_Tab);
        EXPECT_EQ(parcela->text(), QStringLiteral("3"));

        // 0 as the value of installment 1 takes it away; the rest renumbers.
        parcelaDe(QStringLiteral("1"), d(1, 4, 2025), QStringLiteral("0"));
        // With installment 1 removed, the one left is numbered 1; the total row has no number.
        EXPECT_EQ(celulas("Sp", 0), (QStringList{"1", ""}));
        EXPECT_EQ(celulas("Sp", 1), (QStringList{"01/05/2025", "Total"}));
        f5();
    });
    // Installments typed by hand report kPlanoPersonalizar as the plan.
    EXPECT_EQ(janela->planoEscolhido(), kPlanoPersonalizar);
    EXPECT_EQ(janela->resultado().parcelas, (QList<ParcelaCrediario>{{1, d(1, 5, 2025), 70}}));
    EXPECT_EQ(host.campos.value(int(Campo::Crediario)), QStringLiteral("70,00"));
}

TEST_P(CrediarioTest, APendingEditIsConfirmedAtF5)
{
    nova();
    abrirE([this] {
        digitarCliente(QStringLiteral("7"));
        // The value 40 is typed but its field is not left before F5.
        pdv::test::digitarEm(janela.get(), "txtParcela", QStringLiteral("1"));
        QTest::keyClick(c("txtParcela"), Qt::Key_Tab);
        c<ui::TextoData>("txtVencimento")->setDate(d(2, 4, 2025));
        pdv::test::digitarEm(janela.get(), "txtValor", QStringLiteral("40"));
        // F5 asks kConfirmarAlteracao, where Esc would answer No; answering Yes keeps the
        // installment of 40.
        prompter.answers = {Answer::Yes};
        f5();
    });
    ASSERT_FALSE(prompter.shown.isEmpty());
    EXPECT_EQ(prompter.shown.last().text, CrediarioJanela::kConfirmarAlteracao);
    EXPECT_EQ(prompter.shown.last().escapeAnswer, Answer::No);
    EXPECT_EQ(janela->resultado().parcelas, (QList<ParcelaCrediario>{{1, d(2, 4, 2025), 40}}));
}

TEST_P(CrediarioTest, InterestOfThePlanGoesToTheCallerAtF5)
{
    // Plan 6 with rows at 0 and 30 days, 50% each: 50 and 51 on a sale of 100, so the interest
    // handed over is 1.
    plano(6, QStringLiteral("ENTRADA + 30 COM JUROS"), 1, 3, 2, {{0, 50}, {30, 50}});
    host.venda = 100;
    nova().selecionarPlano(6);
    janela->definirCliente(7);
    ASSERT_TRUE(abrirE([this] {
        EXPECT_EQ(celulas("Sp", 2), (QStringList{"50,00", "51,00", "101,00"}));
        f5();
    }));
    EXPECT_DOUBLE_EQ(host.juros, 1);
    EXPECT_EQ(host.campos.value(int(Campo::Crediario)), QStringLiteral("101,00"));
}

TEST_P(CrediarioTest, TheCustomersDiscountAndWhatEscUndoes)
{
    struct Caso {
        int regra;
        double esperado;
    };
    // The customer's discount is 5 and the caller's is 2%. Rule 3 ends at 7, the two added; rule 1
    // ends at the customer's 5 alone.
    for (const Caso &caso : {Caso{3, 7}, Caso{1, 5}}) {
        configurar({{QStringLiteral("Desconto_Cliente"), QString::number(caso.regra)}});
        // Plan tables are emptied each round because plano(5, …) inserts plan 5 again.
        run(QStringLiteral("DELETE FROM Forma_Pagamento"));
        run(QStringLiteral("DELETE FROM Forma_Pagamento_Dias"));
        plano(5, QStringLiteral("0 + 2"), 1, 0, 0, {{30, 50}, {60, 50}});
        run(QStringLiteral("UPDATE Cliente SET Desconto_Venda = 5, Condicao_Pagamento = 5 WHERE Codigo = 7"));
        // A fresh host each round, with its own 2% discount on a sale of 200.
        host = HostCrediario{};
        host.venda = 200;
        host.definirDescontoPercentual(2);
        nova();
        ASSERT_TRUE(abrirE([this] {
            digitarCliente(QStringLiteral("7"));
            f5();
        }));
        EXPECT_DOUBLE_EQ(host.descontoPct, caso.esperado) << caso.regra;
        EXPECT_TRUE(host.travado);
        // The installments add up to what is left to pay with that discount.
        EXPECT_DOUBLE_EQ(totalParcelas(janela->resultado().parcelas), host.valorAPagar()) << caso.regra;

        // Esc gives the caller its own discount back, unlocked.
        abrirE([this] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); });
        EXPECT_DOUBLE_EQ(host.descontoPct, 2);
        EXPECT_FALSE(host.travado);
        EXPECT_TRUE(host.campos.value(int(Campo::Crediario)).isEmpty());
        EXPECT_EQ(janela->resultado().cliente, 0);
        EXPECT_TRUE(janela->resultado().parcelas.isEmpty());
    }
}

TEST_P(CrediarioTest, StoredCreditAsDiscount)
{
    // CARLA has 30 in stored credit against a sale of 40, so the credit window offers 30,00 and
    // shows 10,00 left.
    cliente(30, QStringLiteral("CARLA"), {{QStringLiteral("Valor_Credito"), 30.0}});
    host.venda = 40;
    nova();
    ASSERT_TRUE(abrirE([this] {
        prompter.answers = {Answer::Yes};
        pdv::test::quandoModal(QStringLiteral("C_CreCli"), [this](QWidget *w) {
            auto *j = qobject_cast<CreditoCliente *>(w);
            ASSERT_NE(j, nullptr);
            auto *desconto = w->findChild<QLineEdit *>(QStringLiteral("txtDesconto"));
            EXPECT_EQ(desconto->text(), QStringLiteral("30,00"));
            EXPECT_EQ(w->findChild<QLabel *>(QStringLiteral("lblTotal"))->text(), QStringLiteral("10,00"));
            // 0 and 35 are both refused, the second because it is more than the 30 in credit; 25
            // is accepted and becomes the discount value.
            const QList<std::pair<QString, QString>> recusas = {{QStringLiteral("0"), CreditoCliente::kInformeDesconto},
                                                                {QStringLiteral("35"), CreditoCliente::kExcedeCredito}};
            for (const auto &[valor, mensagem] : recusas) {
                desconto->selectAll();
                QTest::keyClicks(desconto, valor);
                EXPECT_FALSE(j->confirmar());
                EXPECT_EQ(prompter.lastText(), mensagem);
            }
            desconto->selectAll();
            QTest::keyClicks(desconto, QStringLiteral("25"));
            EXPECT_TRUE(j->confirmar());
        });
        digitarCliente(QStringLiteral("30"));
        EXPECT_TRUE(mensagens().contains(CrediarioJanela::creditoComoDesconto(QStringLiteral("30,00"))));
        f5();
    }));
    EXPECT_DOUBLE_EQ(host.descontoValor, 25);
    EXPECT_DOUBLE_EQ(janela->resultado().creditoUsado, 25);

    // Esc takes the credit discount back.
    abrirE([this] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); });
    EXPECT_DOUBLE_EQ(host.descontoValor, 0);
    EXPECT_DOUBLE_EQ(janela->resultado().creditoUsado, 0);
}

TEST_P(CrediarioTest, HistoryAndRecordNeedACustomer)
{
    nova();
    abrirE([this] {
        // Without a customer the history button only shows kNenhumCliente.
        c<QPushButton>("cmdHistorico")->click();
        EXPECT_EQ(prompter.lastText(), CrediarioJanela::kNenhumCliente);
        digitarCliente(QStringLiteral("7"));
        QStringList abertas;
        // Each hook is registered just before its click, so each button is shown to open its own
        // window, in order.
        pdv::test::quandoModal(QStringLiteral("R_Hist_C"), [&abertas](QWidget *w) { abertas << w->objectName(); });
        c<QPushButton>("cmdHistorico")->click();
        pdv::test::quandoModal(QStringLiteral("R_C_Clie"), [&abertas](QWidget *w) { abertas << w->objectName(); });
        c<QPushButton>("cmdClienteCad")->click();
        EXPECT_EQ(abertas, (QStringList{"R_Hist_C", "R_C_Clie"}));
        QTest::keyClick(c("txtCliente"), Qt::Key_Escape);
    });
}

TEST_P(CrediarioTest, F5ChecksACustomerCodeStillBeingTyped)
{
    restringir(503);
    cliente(8, QStringLiteral("ANA"), {{QStringLiteral("Limite_Credito"), 10.0}});
    host.venda = 50;
    nova();
    const bool ok = abrirE([this] {
        // F5 straight after the code: its checks run before anything is written.
        pdv::test::digitarEm(janela.get(), "txtCliente", QStringLiteral("8"));
        f5();
        EXPECT_TRUE(janela->isVisible());
        EXPECT_TRUE(c("txtCliente")->text().isEmpty());
        EXPECT_EQ(prompter.lastText(), shell::Permissions::kSemAutorizacao);
        QTest::keyClick(c("txtCliente"), Qt::Key_Escape);
    });
    // Esc ends the window, so mostrar returns false and the credit field stays empty.
    EXPECT_FALSE(ok);
    EXPECT_TRUE(host.campos.value(int(Campo::Crediario)).isEmpty());
}

TEST_P(CrediarioTest, AQuotesInstallmentsComeAfterTheCustomersChecksAndABlockedListTakesTheDefaultPlan)
{
    // With the plan list locked and plan 5 as the default, hand entry is off and
    // "<<Personalizar>>" is not offered.
    configurar({{QStringLiteral("Bloquear_Forma_Pagamento"), QStringLiteral("S")},
                {QStringLiteral("Forma_Pgto_Padrao"), QStringLiteral("5")}});
    plano(5, QStringLiteral("0 + 2"), 1, 0, 0, {{30, 50}, {60, 50}});
    host.venda = 90;
    nova();
    // Nothing to type by hand, and no "<<Personalizar>>".
    EXPECT_FALSE(c("txtParcela")->isEnabled());
    EXPECT_FALSE(c<QComboBox>("cboForma_Pagamento")->isEnabled());
    EXPECT_EQ(c<QComboBox>("cboForma_Pagamento")->findData(kPlanoPersonalizar), -1);
    janela->definirCliente(7);
    // Installments brought in from a quote, 30 and 60, take the place of the default plan's, but
    // the plan stays 5.
    janela->importarParcelas({{1, d(5, 3, 2025), 30}, {2, d(5, 4, 2025), 60}});
    ASSERT_TRUE(abrirE([this] {
        // The default plan was chosen by the checks; the quote's came after.
        EXPECT_EQ(celulas("Sp", 2), (QStringList{"30,00", "60,00", "90,00"}));
        f5();
    }));
    EXPECT_EQ(janela->planoEscolhido(), 5);
    EXPECT_EQ(janela->resultado().parcelas.size(), 2);
    EXPECT_EQ(host.campos.value(int(Campo::Crediario)), QStringLiteral("90,00"));
}

TEST_P(CrediarioTest, TheFuelStationsVehicleGoesToThePaymentScreen)
{
    // In AUTO POSTO mode the vehicle combo is shown and filled with the customer's two vehicles.
    configurar({{QStringLiteral("Modo_Funcionamento"), QStringLiteral("AUTO POSTO")}});
    run(QStringLiteral("INSERT INTO Cliente_Veiculo (Cliente, Codigo, Identificacao1, Identificacao2) VALUES "
                       "(7, 1, 'ABC1234', 'GOL BRANCO'), (7, 2, 'XYZ9876', 'CAMINHAO')"));
    nova();
    ASSERT_TRUE(abrirE([this] {
        EXPECT_TRUE(c<QComboBox>("cboID1")->isVisible());
        digitarCliente(QStringLiteral("7"));
        auto *id1 = c<QComboBox>("cboID1");
        EXPECT_EQ(id1->count(), 2);
        id1->setFocus();
        // Two Downs land on the second vehicle, whose second identification fills txtID2.
        QTest::keyClick(id1, Qt::Key_Down);
        QTest::keyClick(id1, Qt::Key_Down);
        EXPECT_EQ(c("txtID2")->text(), QStringLiteral("CAMINHAO"));
        pdv::test::digitarEm(janela.get(), "txtKm", QStringLiteral("12345"));
        f5();
    }));
    EXPECT_EQ(host.clientePosto, 7);
    EXPECT_EQ(host.veiculo, 2);
    EXPECT_EQ(host.identificacao2, QStringLiteral("CAMINHAO"));
    EXPECT_EQ(host.km, QStringLiteral("12345"));
}

PDV_DB_TEST_SUITE(CrediarioTest);
