/*
 * Runs a sale's card payment. cobrar asks for the installation, builds the identification and
 * starts a CardPaymentFlow, whose finished signal reports to the caller's callback. cancelarCupom
 * runs a CardCouponCancel for a pending transaction whose coupon was closed. vendaGravada settles
 * the paid transaction once the sale is recorded. m_fluxo holds the running flow, so one flow runs
 * at a time. m_transacao carries the paid card from cobrar to vendaGravada.
 */
#include "card/ui/cobrancatef.h"

#include "card/cardservice.h"
#include "card/couponcancel.h"
#include "card/paymentflow.h"
#include "card/print/fiscalreceiptprinter.h"
#include "card/requests.h"
#include "card/settleflows.h"
#include "card/ui/bandeira.h"
#include "card/ui/inputblocker.h"
#include "card/ui/tefjanelas.h"
#include "data/sessao.h"
#include "shell/appcontext.h"

#include <QRandomGenerator>

namespace pdv::cardui {

CobrancaTef::CobrancaTef(shell::AppContext &ctx, card::CardService &cards, QWidget *janela, QLabel *lblTEF,
                         QObject *parent)
    : QObject(parent), m_ctx(ctx), m_cards(cards), m_janela(janela), m_bloqueio(std::make_unique<InputBlocker>())
{
    m_contexto = cards.context();
    // The service's context is copied and given this window's hooks (its status label and the
    // input blocker), so these flows report to the payment screen.
    m_contexto.hooks = ganchosDaJanela(ctx, janela, lblTEF, m_bloqueio.get());
}

CobrancaTef::~CobrancaTef() = default;

void CobrancaTef::cobrar(double valor, std::function<bool()> fecharCupom, Fim fim)
{
    // A call made while a flow runs returns without ever calling fim.
    if (m_fluxo)
        return;
    // Cleared first, so a refused or cancelled charge leaves no earlier card for vendaGravada to
    // settle.
    m_transacao.reset();
    const auto instalacao = Bandeira::escolher(m_janela);
    if (!instalacao) {
        fim(false, QString(), card::CouponFate::None);
        return;
    }
    const QString modelo = m_ctx.sessao ? m_ctx.sessao->impressoraFiscal : QString();
    const bool cupomNoFim =
        m_ctx.sessao && m_ctx.sessao->config.valor(QStringLiteral("Impressao_Ticket")).trimmed() == QLatin1String("0");
    // Uses the context's generator when one is set, otherwise Qt's global one.
    QRandomGenerator &rng = m_cards.context().rng ? *m_cards.context().rng : *QRandomGenerator::global();
    const Result<QString> id = card::saleIdentification(
        card::couponIdentificationFor(modelo),
        m_ctx.fiscal ? card::couponReaderFor(*m_ctx.fiscal) : card::CouponReader(), cupomNoFim, rng);
    if (!id) {
        fim(false, id.message(), card::CouponFate::None);
        return;
    }
    // The printer is chosen now: the configuration may have changed it.
    m_impressora = impressoraDoTef(m_ctx, card::CardFlowKind::Sale);
    card::CardRequest pedido;
    pedido.kind = card::CardFlowKind::Sale;
    pedido.installation = *instalacao;
    pedido.value = valor;
    pedido.identification = *id;
    auto *fluxo = new card::CardPaymentFlow(m_contexto, pedido, m_impressora.get(), this);
    // With no fecharCupom the receipt goes ahead; otherwise its result decides.
    fluxo->setBeforeReceipt([fecharCupom](const card::CardTransaction &) { return !fecharCupom || fecharCupom(); });
    m_fluxo = fluxo;
    connect(fluxo, &card::CardFlow::finished, this, [this, fluxo, fim](const card::CardOutcome &o) {
        // deleteLater is used because the flow is still emitting. m_fluxo is cleared before fim,
        // so fim can start another charge.
        fluxo->deleteLater();
        m_fluxo = nullptr;
        if (o.paid())
            m_transacao = o.transaction;
        // A message the flow already showed reaches fim as an empty string.
        fim(o.paid(), o.shown ? QString() : o.message, o.coupon);
    });
    fluxo->start();
}

void CobrancaTef::cancelarCupom(std::function<void(card::CouponFate)> fim)
{
    if (m_fluxo) {
        // While another flow runs, the coupon cannot be cancelled, so it is reported as still
        // valid.
        fim(card::CouponFate::StillValid);
        return;
    }
    const auto pendente = m_cards.pending().load();
    // Only a loaded pending transaction that is present and whose coupon was closed is cancelled;
    // every other case reports None.
    if (!pendente || !pendente->has_value() || !(*pendente)->couponClosed) {
        fim(card::CouponFate::None);
        return;
    }
    auto *fluxo = new card::CardCouponCancel(m_contexto, **pendente, false, this);
    m_fluxo = fluxo;
    connect(fluxo, &card::CardFlow::finished, this, [this, fluxo, fim](const card::CardOutcome &o) {
        fluxo->deleteLater();
        m_fluxo = nullptr;
        fim(o.coupon);
    });
    fluxo->start();
}

Status CobrancaTef::vendaGravada()
{
    if (!m_transacao)
        return success();
    const Status s = card::settleRecorded(m_cards.pending(), *m_transacao);
    // Reset whatever settleRecorded returned, so a second call just succeeds.
    m_transacao.reset();
    return s;
}

} // namespace pdv::cardui
