#pragma once

// What the payment screen asks of the screens and windows around it. The
// sale screen and the folders built above this one (customer dialogs,
// loyalty, exchanges, the credit sale window, the card client) implement
// these; an interface left out (nullptr) makes its key do nothing, or, for
// the card client, refuses the payment it would take.

#include "payment/cartaolista.h"
#include "payment/chequelista.h"
#include "payment/resultado.h"
#include "platform/result.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace pdv::fiscal {
class FiscalPrinter;
}

namespace pdv::payment {

class PaymentHost;

// A work-table row priced again (the cash price of the cash-price mode).
// Keyed by the row's Item: two rows of one product keep their own totals.
struct PrecoItem {
    int item = 0;
    qint64 produto = 0;
    double quantidade = 0;
    double unitario = 0;
    double total = 0;
    bool operator==(const PrecoItem &) const = default;
};

// The operations of the sale screen the payment screen uses.
class LadoVenda {
public:
    virtual ~LadoVenda() = default;
    // Substituir_Preco_Cupom for one row: the row's line on the on-screen
    // coupon and its work-table row take the unit price and total, and the
    // sale total is computed again. A row that could not be written keeps
    // its old price, and the error says why.
    virtual Status Substituir_Preco_Cupom(const PrecoItem &linha) = 0;
    // Refazer_Titulo_Cupom: the coupon heading of the cash-price mode.
    virtual void Refazer_Titulo_Cupom() = 0;
    // The consumer header of the coupon preview rebuilt with this customer.
    virtual void refazerCabecalhoCliente(const ClienteCupom &cliente) = 0;
    // "TROCO" with the change in place of the total.
    virtual void mostrarTroco(double troco) = 0;
    // Alterar_Impressora (Shift+F6): the new document letter.
    virtual QString Alterar_Impressora() = 0;
    // The sale is paid as `pagamento` and its coupon is about to close (by
    // card: approved, not yet confirmed). The sale keeps itself where a
    // crash cannot lose it before anything is printed or confirmed; an error
    // stops the close, so nothing is charged that could not be kept.
    virtual Status guardarPaga(const Resultado_Pagamento &pagamento) = 0;
    // The coupon did not close, or the card was undone: the sale is not
    // paid after all, and what guardarPaga kept is dropped.
    virtual void descartarPaga() = 0;
};

// The window that names the customer for the coupon (VenCli, F4).
class JanelaClienteCupom {
public:
    virtual ~JanelaClienteCupom() = default;
    // Modal; `travado`: its fields locked (a credit customer is set). The
    // customer the window holds afterwards (empty when none).
    virtual ClienteCupom informar(const ClienteCupom &atual, bool travado, QWidget *parent) = 0;
};

// The loyalty points window (C_Fideli, F3). nullopt when cancelled.
class JanelaFidelidade {
public:
    virtual ~JanelaFidelidade() = default;
    virtual std::optional<Fidelidade> resgatar(const std::optional<Fidelidade> &atual, QWidget *parent) = 0;
};

// The search of unfinished exchanges (Ctrl+T, the "..." button). The code
// chosen, nullopt when none.
class BuscaTroca {
public:
    virtual ~BuscaTroca() = default;
    virtual std::optional<qint64> escolherTroca(QWidget *parent) = 0;
};

// The credit sale window (Cliente, F11). Made for one payment with its
// caller; it hides itself on F5 and Esc and keeps its lists until the
// recording reads them.
class JanelaCrediario {
public:
    virtual ~JanelaCrediario() = default;
    // The plan selected in its plan list (by code; none matching: none).
    virtual void selecionarPlano(qint64 plano) = 0;
    virtual void definirCliente(qint64 cliente) = 0;
    virtual bool temParcelas() const = 0;
    // The installments of an imported quote; the totals follow when there
    // is more than one.
    virtual void importarParcelas(const QList<ParcelaCrediario> &parcelas) = 0;
    // Modal. True: finished with F5 (the credit and interest are written in
    // the caller); false: cancelled.
    virtual bool mostrar() = 0;
    virtual ResultadoCrediario resultado() const = 0;
};
using FabricaCrediario = std::function<std::unique_ptr<JanelaCrediario>(PaymentHost &host)>;

// The cheque window (F7) as the payment screen uses it: it keeps its list
// while hidden; after mostrar() its tag holds the total ("" when cancelled).
class JanelaCheques {
public:
    virtual ~JanelaCheques() = default;
    virtual ChequeLista &lista() = 0;
    // The list changed from outside: the window shows it again.
    virtual void listaAlterada() = 0;
    virtual void mostrar() = 0;
    virtual QString tag() const = 0;
};

// The card window (F9): one line per card type; total() after mostrar().
class JanelaCartoes {
public:
    virtual ~JanelaCartoes() = default;
    virtual const CartaoLista &lista() const = 0;
    virtual double total() const = 0;
    virtual void mostrar() = 0;
};

// How a card charge through the card client ended.
struct FimTef {
    bool pago = false; // the receipt printed and the confirmation went to the client
    QString motivo; // why not, when not yet shown
    // The fiscal coupon `fecharCupom` closed, when the card was then undone.
    enum class Cupom {
        Nenhum, // none was closed (or it is no longer this sale's to cancel)
        Cancelado, // cancelled on the printer: paying again prints a new coupon
        Valido, // the printer did not cancel it: it must be, before the sale is paid
    } cupom = Cupom::Nenhum;
};

// The card payment client. `cobrar` charges the value; `fecharCupom` runs
// between the approval and the receipt (it closes the fiscal coupon; false
// undoes the card); `fim` tells once the flow ended whether the card was
// paid (receipt printed and confirmed) and, when not, why and what became
// of the coupon. `cancelarCupom` tries again to cancel a coupon left valid
// by an undone card (FimTef::Cupom::Valido); `fim` gets what became of it.
class PagamentoTef {
public:
    virtual ~PagamentoTef() = default;
    virtual void cobrar(double valor, std::function<bool()> fecharCupom, std::function<void(const FimTef &)> fim) = 0;
    virtual void cancelarCupom(std::function<void(FimTef::Cupom)> fim) = 0;
};

// The printer and the windows around the payment screen; see above for
// what a missing one means.
struct EntornoPagamento {
    fiscal::FiscalPrinter *impressora = nullptr;
    LadoVenda *venda = nullptr;
    JanelaClienteCupom *clienteCupom = nullptr;
    JanelaFidelidade *fidelidade = nullptr;
    BuscaTroca *trocas = nullptr;
    FabricaCrediario crediario;
    PagamentoTef *tef = nullptr;
};

} // namespace pdv::payment
