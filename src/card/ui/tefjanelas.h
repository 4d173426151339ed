#pragma once

// The card windows of the main menu "TEF": the administrative functions
// (TEF_Adm, Shift+F9) and the card payment of a receivable (Relat_G,
// "Relatório Gerencial", Shift+F8, also opened by the receivables payment
// screen with the card value). Both are refused while a sale is in progress.

#include "card/cardcontext.h"
#include "card/receipt.h"

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace pdv::card {
class CardService;
}
namespace pdv::shell {
struct AppContext;
}

namespace pdv::cardui {

class InputBlocker;

// The printer card receipts of `fluxo` go to: on a terminal with a fiscal
// printer, the receipt routine of its model (card::fiscalReceiptPrinterFor:
// null for a receivable paid by card on a model without one, and then the
// card is not taken); without one, the sale document's text printer.
std::unique_ptr<card::CardReceiptPrinter> impressoraDoTef(shell::AppContext &ctx, card::CardFlowKind fluxo);

// The window-side hooks of a card flow run from `janela`: its status line,
// the main window minimised while the client's screens are up, input
// blocked while the receipt prints, the busy pointer.
card::CardUiHooks ganchosDaJanela(shell::AppContext &ctx, QWidget *janela, QLabel *lblTEF, InputBlocker *bloqueio);

class TEF_Adm final : public QDialog {
    Q_OBJECT
public:
    TEF_Adm(shell::AppContext &ctx, card::CardService &cards, card::Installation instalacao, QWidget *parent = nullptr);
    ~TEF_Adm() override;

    QLabel *lblTEF() const { return m_status; }
    const card::CardOutcome &resultado() const { return m_resultado; }

    // Runs the administrative functions: the window shows while the client
    // works and closes at the end.
    static card::CardOutcome executar(shell::AppContext &ctx, card::CardService &cards, card::Installation instalacao);

    // The window stays until the client's work ends.
    void reject() override;

private:
    void iniciar();

    shell::AppContext &m_ctx;
    card::CardService &m_cards;
    card::Installation m_instalacao;
    QLabel *m_status = nullptr;
    std::unique_ptr<InputBlocker> m_bloqueio;
    std::unique_ptr<card::CardReceiptPrinter> m_impressora;
    card::CardContext m_contexto;
    card::CardOutcome m_resultado;
    bool m_terminou = false;
};

class Relat_G final : public QDialog {
    Q_OBJECT
public:
    // `doRecebimento`: opened by the receivables payment screen, which waits
    // for the result; the window then closes on a refusal as well.
    Relat_G(shell::AppContext &ctx, card::CardService &cards, double valor, bool doRecebimento,
            QWidget *parent = nullptr);
    ~Relat_G() override;

    QLineEdit *txtValor() const { return m_valor; }
    QPushButton *cmdOK() const { return m_ok; }
    QPushButton *cmdMenu() const { return m_menu; }
    QLabel *lblTEF() const { return m_status; }

    // The last card payment's outcome. Paid (paid()): record the collection,
    // then settleRecorded(cards.pending(), *resultado().transaction).
    const card::CardOutcome &resultado() const { return m_resultado; }
    bool emAndamento() const { return m_emAndamento; }

    // "&OK": the value through the card client.
    void OK();

    // Shows the window modally until it closes; its last outcome.
    static card::CardOutcome pagar(shell::AppContext &ctx, card::CardService &cards, double valor, bool doRecebimento);

    // Escape and the close box do nothing while the card is with the client.
    void reject() override;

private:
    void controlarObjetos(bool visiveis);
    void terminou(const card::CardOutcome &o);

    shell::AppContext &m_ctx;
    card::CardService &m_cards;
    bool m_doRecebimento;
    QLineEdit *m_valor = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_menu = nullptr;
    QLabel *m_status = nullptr;
    std::unique_ptr<InputBlocker> m_bloqueio;
    std::unique_ptr<card::CardReceiptPrinter> m_impressora;
    card::CardContext m_contexto;
    card::CardOutcome m_resultado;
    bool m_emAndamento = false;
};

} // namespace pdv::cardui
