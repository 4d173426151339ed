/*
 * A dialog where the operator splits the amount of a collection among cash, cheque, card, ticket
 * and credit plan, with an optional discount, and sees the change. Every figure is recomputed from
 * the field texts through lido, rounded to the centavo; m_descontoValor is the only amount kept
 * apart, and debito is the value less it. Leaving a field (focus out, "=" or definirCampo)
 * reformats it and refreshes Troco, while the cheque and card windows fill their fields with their
 * totals. concluir checks the sum, the change and the plan's customer, charges a card by TEF when
 * needed and accepts; pagamento reads the result after mostrar returns true.
 */
#include "contas/pagamentorecebimento.h"

#include <algorithm>

#include "card/cardcontext.h"
#include "card/ui/tefjanelas.h"
#include "data/sessao.h"
#include "payment/campos.h"
#include "payment/cartaojanela.h"
#include "payment/chequejanela.h"
#include "payment/crediariojanela.h"
#include "payment/pagamentomodelo.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "shell/appcontext.h"
#include "shell/permissions.h"
#include "ui/keys.h"
#include "ui/widgetbuilders.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace pdv::contas {

using payment::Campo;
using payment::centavos;
using payment::dinheiro;
using payment::valorDe;

namespace {

// Field text as money rounded to the centavo and never negative; a null field, as campo gives for
// a Campo outside its switch, reads 0.
double lido(const QLineEdit *campo)
{
    return campo ? std::max(0.0, centavos(valorDe(campo->text()))) : 0.0;
}

} // namespace

PagamentoRecebimento::PagamentoRecebimento(shell::AppContext &ctx, double valor, payment::ClienteCupom cliente,
                                           QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_valor(centavos(valor)), m_cliente(std::move(cliente))
{
    setObjectName(QStringLiteral("Recebimento"));
    setWindowTitle(kTitulo);
    setModal(true);
    const data::Configuracao &config = m_ctx.sessao->config;
    m_controlarCheque = config.sim(QStringLiteral("Controlar_Cheque"));
    m_usarTef = config.Usar_TEF;
    // With TEF on and Cartao_TEF off, the card amount is typed in the field and charged at
    // concluir instead of through the card window.
    m_cartaoPelaJanela = !config.Usar_TEF || config.Cartao_TEF();

    auto *grade = new QGridLayout(this);
    auto novo = [this](const QString &nome) {
        QLineEdit *c = ui::campo(this, nome, 14);
        c->setAlignment(Qt::AlignRight);
        ui::Filtrar_Valor(c);
        return c;
    };
    txtDescontoR = novo(QStringLiteral("txtDescontoR"));
    txtDescontoP = novo(QStringLiteral("txtDescontoP"));
    txtDebito = novo(QStringLiteral("txtDebito"));
    txtTroco = novo(QStringLiteral("txtTroco"));
    txtDinheiro = novo(QStringLiteral("txtDinheiro"));
    txtCheque = novo(QStringLiteral("txtCheque"));
    txtCartao = novo(QStringLiteral("txtCartao"));
    txtTicket = novo(QStringLiteral("txtTicket"));
    txtCrediario = novo(QStringLiteral("txtCrediario"));
    // Debit, change and credit plan are only shown; without focus the tab order skips them.
    for (QLineEdit *c : {txtDebito, txtTroco, txtCrediario}) {
        c->setReadOnly(true);
        c->setFocusPolicy(Qt::NoFocus);
    }
    txtCrediario->setEnabled(false);
    // The cheque window and the card window give these their amounts.
    txtCheque->setReadOnly(m_controlarCheque);
    txtCartao->setReadOnly(m_cartaoPelaJanela);

    const QList<std::pair<QString, QLineEdit *>> linhas = {{QStringLiteral("Desconto (R$)"), txtDescontoR},
                                                           {QStringLiteral("Desconto (%)"), txtDescontoP},
                                                           {QStringLiteral("Débito"), txtDebito},
                                                           {QStringLiteral("Dinheiro (F6)"), txtDinheiro},
                                                           {QStringLiteral("Cheque(s) (F7)"), txtCheque},
                                                           {QStringLiteral("Cartão (F9)"), txtCartao},
                                                           {QStringLiteral("Ticket (F10)"), txtTicket},
                                                           {QStringLiteral("Crediário (F11)"), txtCrediario},
                                                           {QStringLiteral("Troco"), txtTroco}};
    int i = 0;
    for (const auto &[legenda, c] : linhas) {
        auto *rotulo = new QLabel(legenda, this);
        grade->addWidget(rotulo, i, 0);
        grade->addWidget(c, i, 1);
        // The discount rows show only with Desconto_Recebimento; the ticket row hides only when
        // Mostrar_Ticket is "N" in any case, so an unset value shows it.
        const bool visivel =
            (c != txtDescontoR && c != txtDescontoP) || config.sim(QStringLiteral("Desconto_Recebimento"));
        const bool ticket =
            c != txtTicket || config.valor(QStringLiteral("Mostrar_Ticket")).trimmed().toUpper() != QLatin1String("N");
        rotulo->setVisible(visivel && ticket);
        c->setVisible(visivel && ticket);
        ++i;
    }
    cmdConcluir = ui::botao(this, QStringLiteral("cmdConcluir"), QStringLiteral("C&oncluir (F5)"));
    cmdVoltar = ui::botao(this, QStringLiteral("cmdVoltar"), QStringLiteral("&Voltar"));
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(cmdConcluir);
    botoes->addWidget(cmdVoltar);
    grade->addLayout(botoes, i, 0, 1, 2);
    connect(cmdConcluir, &QPushButton::clicked, this, &PagamentoRecebimento::concluir);
    connect(cmdVoltar, &QPushButton::clicked, this, &QDialog::reject);

    // These fields get "=" and focus-out handling through eventFilter.
    for (QLineEdit *c : {txtDescontoR, txtDescontoP, txtDinheiro, txtCheque, txtCartao, txtTicket})
        c->installEventFilter(this);
    setTabOrder(txtDescontoR, txtDescontoP);
    setTabOrder(txtDescontoP, txtDinheiro);
    setTabOrder(txtDinheiro, txtCheque);
    setTabOrder(txtCheque, txtCartao);
    setTabOrder(txtCartao, txtTicket);
    setTabOrder(txtTicket, cmdConcluir);
    setTabOrder(cmdConcluir, cmdVoltar);

    // Discounts start at 0 and the debit at the full value; with every payment field empty the
    // change starts at minus the value.
    txtDescontoR->setText(dinheiro(0));
    txtDescontoP->setText(dinheiro(0));
    txtDebito->setText(dinheiro(m_valor));
    Verifica_Troco();
    ui::Preparar_Campos(this);
}

PagamentoRecebimento::~PagamentoRecebimento() = default;

bool PagamentoRecebimento::mostrar()
{
    txtDinheiro->setFocus();
    return exec() == QDialog::Accepted;
}

PagamentoCobranca PagamentoRecebimento::pagamento() const
{
    PagamentoCobranca p;
    p.dinheiro = lido(txtDinheiro);
    p.cheque = lido(txtCheque);
    p.cartao = lido(txtCartao);
    // Ticket counts when shown or when it holds text, so a hidden, blank ticket field gives 0.
    p.ticket = txtTicket->isVisible() || !txtTicket->text().isEmpty() ? lido(txtTicket) : 0;
    // A short payment gives a negative change, reported as 0.
    p.troco = std::max(0.0, troco());
    p.desconto = m_descontoValor;
    if (m_controlarCheque && m_cheques)
        p.cheques = m_cheques->lista().linhas();
    if (m_cartoes)
        p.cartoes = m_cartoes->lista().linhas();
    p.crediario = lido(txtCrediario);
    // Plan details are taken only when the credit field holds an amount and the plan window has
    // been opened.
    if (p.crediario > 0 && m_crediario) {
        const payment::ResultadoCrediario r = m_crediario->resultado();
        p.jurosCrediario = m_jurosCrediario;
        p.clienteCrediario = r.cliente;
        p.parcelas = r.parcelas;
    }
    return p;
}

QLineEdit *PagamentoRecebimento::campo(Campo c) const
{
    switch (c) {
    case Campo::Dinheiro:
        return txtDinheiro;
    case Campo::Cheque:
        return txtCheque;
    case Campo::Cartao:
        return txtCartao;
    case Campo::Ticket:
        return txtTicket;
    case Campo::Crediario:
        return txtCrediario;
    }
    // Reached only for a Campo outside the switch; callers check for null.
    return nullptr;
}

double PagamentoRecebimento::valorCampo(Campo c) const
{
    return lido(campo(c));
}

// Total_Venda uses it to bring into one field what the others leave: with a debit of 100 and 30 in
// cash, "=" in Cheque puts 70 there, and 0 once the others already cover the debit.
double PagamentoRecebimento::Valor_Pago(Campo exceto) const
{
    double soma = 0;
    for (Campo c : payment::kCampos) {
        if (c != exceto)
            soma += valorCampo(c);
    }
    return centavos(soma);
}

QString PagamentoRecebimento::Total_Venda(Campo c) const
{
    return dinheiro(std::max(0.0, centavos(debito() - Valor_Pago(c))));
}

double PagamentoRecebimento::debito() const
{
    return centavos(m_valor - m_descontoValor);
}

// The change is every field's sum less the plan's interest, when a plan amount exists, less the
// debit: debit 100, cash 50, plan 60 with interest 5 gives 110 − 5 − 100 = 5.
double PagamentoRecebimento::troco() const
{
    double soma = 0;
    for (Campo c : payment::kCampos)
        soma += valorCampo(c);
    // The plan's interest is owed on the installments, never handed back.
    const double juros = valorCampo(Campo::Crediario) > 0 ? m_jurosCrediario : 0;
    return centavos(soma - juros - debito());
}

void PagamentoRecebimento::definirJuros(double juros)
{
    // Negative interest is kept as 0, and the change is refreshed at once.
    m_jurosCrediario = centavos(std::max(0.0, juros));
    Verifica_Troco();
}

double PagamentoRecebimento::descontoPercentual() const
{
    return lido(txtDescontoP);
}

bool PagamentoRecebimento::descontoPercentualVisivel() const
{
    return txtDescontoP->isVisible();
}

// A value set from code goes through sairCampo, so it is formatted and the change updated as if
// typed.
void PagamentoRecebimento::definirCampo(Campo c, const QString &texto)
{
    if (QLineEdit *e = campo(c)) {
        e->setText(texto);
        sairCampo(c);
    }
}

void PagamentoRecebimento::definirDescontoValor(double valor)
{
    txtDescontoR->setText(dinheiro(valor));
    sairDescontoValor();
}

void PagamentoRecebimento::definirDescontoPercentual(double pct)
{
    txtDescontoP->setText(dinheiro(pct));
    sairDescontoPercentual();
}

void PagamentoRecebimento::travarDescontoPercentual(bool travado)
{
    txtDescontoR->setReadOnly(travado);
    txtDescontoP->setReadOnly(travado);
}

void PagamentoRecebimento::Verifica_Troco()
{
    txtTroco->setText(dinheiro(troco()));
}

void PagamentoRecebimento::Trazer_Total(Campo c)
{
    // Read-only fields (cheque and card fed by their windows, or all of them once a card is
    // charged) are left as they are.
    QLineEdit *e = campo(c);
    if (!e || e->isReadOnly())
        return;
    e->setText(Total_Venda(c));
    sairCampo(c);
}

void PagamentoRecebimento::sairCampo(Campo c)
{
    QLineEdit *e = campo(c);
    const double v = lido(e);
    // Zero shows as blank; when the field alone covers the debit exactly, focus jumps to Concluir,
    // but only if the field has focus, so definirCampo never moves it.
    e->setText(v == 0 ? QString() : dinheiro(v));
    Verifica_Troco();
    if (v != 0 && v == debito() && e->hasFocus())
        cmdConcluir->setFocus();
}

// Authorization is asked once; a grant lasts for the dialog, a refusal asks again on the next
// discount.
bool PagamentoRecebimento::podeDarDesconto()
{
    if (!m_descontoLiberado)
        m_descontoLiberado = m_ctx.Verificar_Autorizacao(shell::operacao::PermitirDesconto);
    return m_descontoLiberado;
}

void PagamentoRecebimento::sairDescontoPercentual()
{
    double pct = lido(txtDescontoP);
    if (pct > 0 && !podeDarDesconto())
        pct = 0;
    // 100 percent or more is refused with a warning and the discount returns to 0.
    if (pct >= 100) {
        m_ctx.prompter->warn(kDescontoMaior, QStringLiteral("Aviso"));
        pct = 0;
    }
    txtDescontoP->setText(dinheiro(pct));
    // Total_Final: the discount kept to the centavo in R$, the percent only shown.
    m_descontoValor = centavos(m_valor * pct / 100.0);
    txtDescontoR->setText(dinheiro(m_descontoValor));
    txtDebito->setText(dinheiro(debito()));
    Verifica_Troco();
}

void PagamentoRecebimento::sairDescontoValor()
{
    double valor = lido(txtDescontoR);
    if (valor > 0 && !podeDarDesconto())
        valor = 0;
    // A discount equal to or above the value is refused; otherwise the percent shown is derived
    // from it, so 10 off 80 shows 12.5.
    if (valor > 0 && valor >= m_valor) {
        m_ctx.prompter->warn(kDescontoMaior, QStringLiteral("Aviso"));
        valor = 0;
    }
    m_descontoValor = valor;
    txtDescontoR->setText(dinheiro(valor));
    txtDescontoP->setText(m_valor > 0 ? payment::percentual(valor * 100.0 / m_valor) : dinheiro(0));
    txtDebito->setText(dinheiro(debito()));
    Verifica_Troco();
}

bool PagamentoRecebimento::eventFilter(QObject *watched, QEvent *event)
{
    auto *e = qobject_cast<QLineEdit *>(watched);
    // "=" is consumed in every watched field so it is never typed; in the discount fields, which
    // campo does not map, it does nothing else.
    if (e && event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->text() == QStringLiteral("=")) {
        for (Campo c : payment::kCampos) {
            if (campo(c) == e)
                Trazer_Total(c);
        }
        return true;
    }
    if (e && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Losing focus to another window or a popup, such as a warning box, does not count as
        // leaving the field, so the checks do not run twice.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (e == txtDescontoR)
                sairDescontoValor();
            else if (e == txtDescontoP)
                sairDescontoPercentual();
            for (Campo c : payment::kCampos) {
                if (campo(c) == e)
                    sairCampo(c);
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void PagamentoRecebimento::keyPressEvent(QKeyEvent *event)
{
    // Once Concluir is disabled, the function keys get only the dialog's default handling.
    if (!cmdConcluir->isEnabled()) {
        QDialog::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_F5:
        concluir();
        return;
    case Qt::Key_F6:
        txtDinheiro->setFocus();
        return;
    case Qt::Key_F7:
        if (m_controlarCheque)
            abrirCheques();
        else
            txtCheque->setFocus();
        return;
    case Qt::Key_F9:
        if (m_cartaoPelaJanela)
            abrirCartoes();
        else
            txtCartao->setFocus();
        return;
    case Qt::Key_F10:
        ui::Dar_Foco(txtTicket);
        return;
    case Qt::Key_F11:
        // A debt is not paid by making another; an exchange's difference may be.
        if (m_crediarioPermitido)
            abrirCrediario();
        return;
    default:
        break;
    }
    QDialog::keyPressEvent(event);
}

// The window is made on first use and kept, so its cheques stay across openings; the field shows
// its total, blank for 0.
void PagamentoRecebimento::abrirCheques()
{
    if (!m_cheques)
        m_cheques = std::make_unique<payment::ChequeJanela>(m_ctx, *this, this);
    m_cheques->mostrar();
    const double total = centavos(m_cheques->total());
    txtCheque->setText(total == 0 ? QString() : dinheiro(total));
    Verifica_Troco();
}

void PagamentoRecebimento::abrirCartoes()
{
    if (!m_cartoes)
        m_cartoes = std::make_unique<payment::CartaoJanela>(m_ctx, *this, this);
    m_cartoes->mostrar();
    const double total = centavos(m_cartoes->total());
    txtCartao->setText(total == 0 ? QString() : dinheiro(total));
    Verifica_Troco();
}

void PagamentoRecebimento::permitirCrediario()
{
    m_crediarioPermitido = true;
    txtCrediario->setEnabled(true);
}

void PagamentoRecebimento::abrirCrediario()
{
    // The plan amount and its interest are cleared before the window opens, so a cancelled window
    // leaves no plan behind; Forma_Pgto_Padrao is the plan first selected.
    txtCrediario->clear();
    m_jurosCrediario = 0;
    Verifica_Troco();
    if (!m_crediario)
        m_crediario = std::make_unique<payment::CrediarioJanela>(m_ctx, *this, this);
    m_crediario->selecionarPlano(m_ctx.sessao->config.inteiro(QStringLiteral("Forma_Pgto_Padrao")));
    m_crediario->mostrar();
    Verifica_Troco();
}

void PagamentoRecebimento::concluir()
{
    // The field being left is read as the operator left it.
    if (auto *e = qobject_cast<QLineEdit *>(focusWidget())) {
        for (Campo c : payment::kCampos) {
            if (campo(c) == e)
                sairCampo(c);
        }
    }
    double soma = 0;
    for (Campo c : payment::kCampos)
        soma += valorCampo(c);
    // Nothing entered in any payment field.
    if (centavos(soma) == 0) {
        m_ctx.prompter->warn(kInformeTotal, QStringLiteral("Aviso"));
        txtDinheiro->setFocus();
        return;
    }
    // Change above 100 is refused rather than handed back.
    if (troco() > 100) {
        m_ctx.prompter->warn(kTrocoMaior, QStringLiteral("Aviso"));
        return;
    }
    // The payment must cover the debit.
    if (debito() > centavos(soma)) {
        m_ctx.prompter->warn(kInferior, QStringLiteral("Aviso"));
        return;
    }
    // A plan amount without a chosen customer reopens the plan window instead of accepting.
    if (valorCampo(Campo::Crediario) > 0 && (!m_crediario || m_crediario->resultado().cliente <= 0)) {
        m_ctx.prompter->warn(payment::PagamentoModelo::kClienteNaoInformado, QStringLiteral("Aviso"));
        abrirCrediario();
        return;
    }
    // The card is charged last, only once every other check has passed.
    if (!cobrarCartaoTef())
        return;
    accept();
}

bool PagamentoRecebimento::cobrarCartaoTef()
{
    const double cartao = valorCampo(Campo::Cartao);
    // No TEF, no card amount, or a transaction already held: nothing to charge, so a card is
    // charged at most once per dialog.
    if (!m_usarTef || cartao <= 0 || m_tef)
        return true;
    if (!m_ctx.cartoes) {
        m_ctx.prompter->warn(kSemTef, QStringLiteral("Aviso"));
        return false;
    }
    const card::CardOutcome o = cardui::Relat_G::pagar(m_ctx, *m_ctx.cartoes, cartao, true);
    // Anything but a paid result with a transaction keeps the dialog open with focus on the card
    // field.
    if (!o.paid() || !o.transaction) {
        ui::Dar_Foco(txtCartao);
        return false;
    }
    // Charged: the amounts can no longer change under it.
    m_tef = o.transaction;
    travarCampos();
    return true;
}

// A card charged before the dialog: its amount is shown read-only, F9 no longer opens the card
// window, and cobrarCartaoTef skips because m_tef is set.
void PagamentoRecebimento::cartaoJaCobrado(const card::CardTransaction &t, double valor)
{
    m_tef = t;
    txtCartao->setText(dinheiro(centavos(valor)));
    txtCartao->setReadOnly(true);
    m_cartaoPelaJanela = false;
    Verifica_Troco();
}

void PagamentoRecebimento::travarCampos()
{
    // Only the payment fields are locked; the discount fields are left as they are.
    for (Campo c : payment::kCampos) {
        if (QLineEdit *e = campo(c))
            e->setReadOnly(true);
    }
}

} // namespace pdv::contas
