#pragma once

#include "card/cardflow.h"
#include "platform/result.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QWidget;

namespace pdv::card {
class CardService;
class CardReceiptPrinter;
} // namespace pdv::card
namespace pdv::shell {
struct AppContext;
}

namespace pdv::cardui {

class InputBlocker;

// A sale's card value through the card client, as the payment screen runs
// it at "Concluir":
//
//   cobranca.cobrar(valorCartao,
//                   [&] { return fecharCupomFiscal(); },      // between approval and receipt
//                   [&](bool pago, const QString &motivo, card::CouponFate cupom) { ... });
//   ... the sale recorded ...
//   cobranca.vendaGravada();
//
// cobrar: the card network window (nothing chosen: not paid, no reason);
// the identification from the fiscal printer's coupon number (on the models
// that identify by coupon; one more when the coupon prints at the end) or a random
// one; then the whole card flow (CardPaymentFlow) with the payment screen's
// status line and the terminal's receipt printer (impressoraDoTef). `fim`
// gets pago = true only when the receipt printed and the confirmation went
// to the client; `motivo` is a reason not yet shown ("" when the flow showed
// it already or when nothing went wrong); `cupom` what became of the coupon
// `fecharCupom` closed when the card was then undone (cancelled on the
// printer, or left valid when the printer refused).
//
// cancelarCupom: the coupon an undone card left valid (kept in the recovery
// file) is cancelled again; `fim` gets its fate (None: nothing to cancel).
class CobrancaTef final : public QObject {
    Q_OBJECT
public:
    CobrancaTef(shell::AppContext &ctx, card::CardService &cards, QWidget *janela, QLabel *lblTEF,
                QObject *parent = nullptr);
    ~CobrancaTef() override;

    using Fim = std::function<void(bool pago, const QString &motivo, card::CouponFate cupom)>;
    void cobrar(double valor, std::function<bool()> fecharCupom, Fim fim);
    void cancelarCupom(std::function<void(card::CouponFate)> fim);
    bool emAndamento() const { return m_fluxo != nullptr; }

    // The confirmed card of the last cobrar, once the sale is recorded: the
    // recovery file is done with it.
    Status vendaGravada();
    std::optional<card::CardTransaction> transacao() const { return m_transacao; }

private:
    shell::AppContext &m_ctx;
    card::CardService &m_cards;
    QPointer<QWidget> m_janela;
    std::unique_ptr<InputBlocker> m_bloqueio;
    std::unique_ptr<card::CardReceiptPrinter> m_impressora;
    card::CardContext m_contexto;
    QPointer<card::CardFlow> m_fluxo;
    std::optional<card::CardTransaction> m_transacao;
};

} // namespace pdv::cardui
