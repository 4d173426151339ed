/*
 * Runs card work from two dialogs: the administrative functions and the card payment of a
 * receivable. Each dialog copies the service's CardContext and replaces its hooks with ones bound
 * to the dialog's status label and InputBlocker. It picks a receipt printer for its flow kind,
 * then starts a CardPaymentFlow owned by the dialog and waits for the flow's finished signal.
 * TEF_Adm starts the flow as soon as its event loop runs and closes itself when the flow finishes.
 * Relat_G waits for OK, hides its controls while the flow runs and shows them again afterwards.
 * The static executar and pagar show each dialog modally and return the outcome.
 */
#include "card/ui/tefjanelas.h"

#include "card/cardservice.h"
#include "card/paymentflow.h"
#include "card/print/fiscalreceiptprinter.h"
#include "card/print/receiptprinters.h"
#include "card/print/textreceiptprinter.h"
#include "card/requests.h"
#include "card/ui/bandeira.h"
#include "card/ui/inputblocker.h"
#include "data/sessao.h"
#include "data/terminalsettings.h"
#include "fiscal/fiscalprinter.h"
#include "platform/prompter.h"
#include "shell/appcontext.h"
#include "shell/mainwindow.h"
#include "ui/fields.h"
#include "ui/keys.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace pdv::cardui {

std::unique_ptr<card::CardReceiptPrinter> impressoraDoTef(shell::AppContext &ctx, card::CardFlowKind fluxo)
{
    // With a fiscal driver, the model's routine is used and may be null. Otherwise the text
    // printer needs ctx.settings and uses the port configured for sales.
    if (ctx.fiscal && ctx.fiscal->hasDriver())
        return card::fiscalReceiptPrinterFor(*ctx.fiscal, fluxo, card::ReceiptServices{ctx.waiter, ctx.prompter});
    return std::make_unique<card::TextCardReceiptPrinter>(*ctx.settings,
                                                          ctx.settings->Porta_Impressao(data::TerminalSettings::Sale));
}

card::CardUiHooks ganchosDaJanela(shell::AppContext &ctx, QWidget *janela, QLabel *lblTEF, InputBlocker *bloqueio)
{
    card::CardUiHooks h;
    // The hooks hold QPointers, so a call that comes after the dialog or the label is destroyed
    // does nothing instead of touching a deleted widget.
    QPointer<QWidget> propria(janela);
    QPointer<QLabel> status(lblTEF);
    // The hooks keep a raw pointer to the AppContext, which must outlive every copy of them.
    shell::AppContext *c = &ctx;
    h.status = [status](const QString &texto) {
        if (status)
            status->setText(texto);
    };
    h.minimizeWindows = [c, propria]() {
        if (c->janela)
            c->janela->showMinimized();
        if (propria)
            propria->showMinimized();
    };
    // Only minimised windows are restored. The main window comes back maximised and the dialog at
    // its normal size.
    h.restoreWindows = [c, propria]() {
        if (c->janela && c->janela->isMinimized())
            c->janela->showMaximized();
        if (propria && propria->isMinimized())
            propria->showNormal();
    };
    // Raises the dialog while it exists and falls back to the main window otherwise.
    h.bringToFront = [c, propria]() {
        QWidget *w = propria ? propria.data() : c->janela;
        if (w) {
            w->raise();
            w->activateWindow();
        }
    };
    h.blockInput = [bloqueio](bool on) {
        if (bloqueio)
            bloqueio->setBlocked(on);
    };
    // Restores only when an override cursor is set, so an extra busy(false) does no harm. Each
    // busy(true) pushes a cursor that needs one busy(false) to remove it.
    h.busy = [](bool on) {
        if (on)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else if (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    };
    // The fiscal printer is reset only when the capabilities of the session's printer model ask
    // for it; the result of the reset is ignored.
    h.afterUndo = [c]() {
        if (c->fiscal && c->sessao && fiscal::capabilitiesOf(c->sessao->impressoraFiscal).resetAfterCardUndone)
            (void)c->fiscal->Reseta_Impressora();
    };
    return h;
}

// --- administrative functions ---------------------------------------------

TEF_Adm::TEF_Adm(shell::AppContext &ctx, card::CardService &cards, card::Installation instalacao, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_cards(cards), m_instalacao(instalacao),
      m_bloqueio(std::make_unique<InputBlocker>())
{
    setObjectName(QStringLiteral("TEF_Adm"));
    setWindowTitle(QStringLiteral("Funções Administrativas"));
    auto *layout = new QVBoxLayout(this);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblTEF"));
    m_status->setMinimumWidth(360);
    layout->addWidget(m_status);
    // The hooks are replaced only in this dialog's copy of the context, so the service's own
    // context keeps its hooks.
    m_contexto = cards.context();
    m_contexto.hooks = ganchosDaJanela(ctx, this, m_status, m_bloqueio.get());
    m_impressora = impressoraDoTef(ctx, card::CardFlowKind::Admin);
}

TEF_Adm::~TEF_Adm() = default;

void TEF_Adm::iniciar()
{
    card::CardRequest pedido;
    pedido.kind = card::CardFlowKind::Admin;
    pedido.installation = m_instalacao;
    const QString modelo = m_ctx.sessao ? m_ctx.sessao->impressoraFiscal : QString();
    // Without a fiscal printer, the identification is built with a default CouponReader.
    pedido.identification =
        card::adminIdentification(card::couponIdentificationFor(modelo),
                                  m_ctx.fiscal ? card::couponReaderFor(*m_ctx.fiscal) : card::CouponReader());
    auto *fluxo = new card::CardPaymentFlow(m_contexto, pedido, m_impressora.get(), this);
    // The flow receives the sale state so that it can refuse while a sale is in progress.
    fluxo->setSaleInProgress(m_ctx.sessao && m_ctx.sessao->vendaEmAndamento);
    connect(fluxo, &card::CardFlow::finished, this, [this, fluxo](const card::CardOutcome &o) {
        m_resultado = o;
        // Set before accept, because reject ignores every close request until this flag is true.
        m_terminou = true;
        fluxo->deleteLater();
        accept();
    });
    fluxo->start();
}

void TEF_Adm::reject()
{
    // Escape and the close box are ignored while the administrative flow runs.
    if (!m_terminou)
        return;
    QDialog::reject();
}

card::CardOutcome TEF_Adm::executar(shell::AppContext &ctx, card::CardService &cards, card::Installation instalacao)
{
    TEF_Adm janela(ctx, cards, instalacao, ctx.janela);
    // Queued so that iniciar runs only after exec has shown the dialog and entered its event loop.
    QMetaObject::invokeMethod(
        &janela, [&janela]() { janela.iniciar(); }, Qt::QueuedConnection);
    janela.exec();
    return janela.resultado();
}

// --- receivable paid by card ----------------------------------------------

Relat_G::Relat_G(shell::AppContext &ctx, card::CardService &cards, double valor, bool doRecebimento, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_cards(cards), m_doRecebimento(doRecebimento),
      m_bloqueio(std::make_unique<InputBlocker>())
{
    setObjectName(QStringLiteral("Relat_G"));
    setWindowTitle(QStringLiteral("Relatório Gerencial"));
    auto *layout = new QVBoxLayout(this);
    auto *linha = new QHBoxLayout;
    auto *rotulo = new QLabel(QStringLiteral("Valor a ser pago com Cartão"), this);
    // Starts with the amount formatted to two decimals and selected, so typing replaces it.
    m_valor = new QLineEdit(ui::Formatar_Numero(valor, 2), this);
    m_valor->setObjectName(QStringLiteral("txtValor"));
    m_valor->setAlignment(Qt::AlignRight);
    rotulo->setBuddy(m_valor);
    ui::Filtrar_Valor(m_valor);
    ui::Selecionar_Texto(m_valor);
    linha->addWidget(rotulo);
    linha->addWidget(m_valor);
    layout->addLayout(linha);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblTEF"));
    // The status line stays hidden until a flow runs; controlarObjetos swaps it with the input
    // controls.
    m_status->hide();
    layout->addWidget(m_status);
    auto *botoes = new QHBoxLayout;
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_menu = new QPushButton(QStringLiteral("&Menu"), this);
    m_menu->setObjectName(QStringLiteral("cmdMenu"));
    botoes->addStretch(1);
    botoes->addWidget(m_ok);
    botoes->addWidget(m_menu);
    layout->addLayout(botoes);
    connect(m_ok, &QPushButton::clicked, this, [this]() { OK(); });
    // Menu goes through reject, so it is ignored while a payment is in progress.
    connect(m_menu, &QPushButton::clicked, this, [this]() { reject(); });
    m_contexto = cards.context();
    m_contexto.hooks = ganchosDaJanela(ctx, this, m_status, m_bloqueio.get());
    m_impressora = impressoraDoTef(ctx, card::CardFlowKind::Receivable);
}

Relat_G::~Relat_G() = default;

void Relat_G::reject()
{
    if (!m_emAndamento)
        QDialog::reject();
}

// The value field and both buttons are hidden and disabled together, so no key can reach them
// while the client holds the card. The status line shows in their place.
void Relat_G::controlarObjetos(bool visiveis)
{
    m_valor->setVisible(visiveis);
    m_ok->setVisible(visiveis);
    m_menu->setVisible(visiveis);
    m_valor->setEnabled(visiveis);
    m_ok->setEnabled(visiveis);
    m_menu->setEnabled(visiveis);
    m_status->setVisible(!visiveis);
}

void Relat_G::OK()
{
    // Stops a second OK, such as Enter pressed again, from starting another flow.
    if (m_emAndamento)
        return;
    const double valor = ui::Valor_Numerico(m_valor->text());
    // A zero or negative amount, such as "0,00", does nothing and shows no message.
    if (valor <= 0)
        return;
    // The result stays unchanged and the window stays open.
    if (m_ctx.sessao && m_ctx.sessao->vendaEmAndamento) {
        m_ctx.prompter->warn(card::CardPaymentFlow::kSaleInProgress, QStringLiteral("Aviso"));
        return;
    }
    if (!m_impressora) {
        // Nothing could print the receipt, so the card would have to be
        // undone after the client charged it: it is not taken at all.
        m_ctx.prompter->warn(card::kNoReceiptOnThisPrinter, QStringLiteral("Aviso"));
        // With doRecebimento the window closes, so the waiting receivables screen reads this
        // refusal. Otherwise the window stays open for the operator.
        m_resultado =
            card::CardOutcome{card::CardResult::NotAllowed, card::kNoReceiptOnThisPrinter, true, std::nullopt};
        if (m_doRecebimento)
            reject();
        return;
    }
    // If the operator cancels the network choice, the outcome is NotAllowed with an empty message.
    const auto instalacao = Bandeira::escolher(this);
    if (!instalacao) {
        m_resultado = card::CardOutcome{card::CardResult::NotAllowed, QString(), false, std::nullopt};
        if (m_doRecebimento)
            reject();
        return;
    }
    card::CardRequest pedido;
    pedido.kind = card::CardFlowKind::Receivable;
    pedido.installation = *instalacao;
    pedido.value = valor;
    // Set before the flow starts, so OK and reject are blocked for the whole run.
    m_emAndamento = true;
    controlarObjetos(false);
    auto *fluxo = new card::CardPaymentFlow(m_contexto, pedido, m_impressora.get(), this);
    connect(fluxo, &card::CardFlow::finished, this, [this, fluxo](const card::CardOutcome &o) {
        // Deleted later, because the signal is being emitted by the flow itself.
        fluxo->deleteLater();
        terminou(o);
    });
    fluxo->start();
}

void Relat_G::terminou(const card::CardOutcome &o)
{
    m_resultado = o;
    // Cleared before reject below; otherwise reject would ignore the request and the window would
    // stay open.
    m_emAndamento = false;
    controlarObjetos(true);
    if (o.paid()) {
        accept();
        return;
    }
    if (m_doRecebimento) {
        reject();
        return;
    }
    // A refusal outside the receivables screen leaves the window open with focus on OK, ready to
    // try again.
    ui::Dar_Foco(m_ok);
}

card::CardOutcome Relat_G::pagar(shell::AppContext &ctx, card::CardService &cards, double valor, bool doRecebimento)
{
    Relat_G janela(ctx, cards, valor, doRecebimento, ctx.janela);
    janela.exec();
    return janela.resultado();
}

} // namespace pdv::cardui
