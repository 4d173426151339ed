#pragma once

// How the sale screen takes a payment:
//
//     payment::ServicosPagamento servicos;          // context, fiscal printer, windows around
//     servicos.ctx = &ctx; servicos.impressora = printer; servicos.venda = this; ...
//     payment::EntradaPagamento entrada;            // what the sale screen shows now
//     entrada.totalVenda = total; entrada.tabelaVenda = sessao.tabelaVenda; entrada.tipoImpressao = "F";
//     estadoPagamento.teclaRapida = Campo::Dinheiro; // Alt+F6 (none for F5)
//     if (auto r = payment::PaymentScreen::run(servicos, estadoPagamento, entrada, this)) {
//         record the sale from *r (within one transaction, Gravar_Cartao_Recebido inside it);
//     } else {
//         the payment was cancelled: the sale stays open;
//     }
//
// `estadoPagamento` lives as long as the sale (EstadoVendaPagamento::novaVenda
// when a new sale starts). A concluded payment already closed the fiscal
// coupon (fiscal documents) or the card; the result must then be recorded.

#include "payment/ladovenda.h"
#include "payment/resultado.h"

#include <QString>

#include <optional>

class QWidget;

namespace pdv::data {
class Configuracao;
}
namespace pdv::shell {
struct AppContext;
}

namespace pdv::payment {

// Kept for the whole sale; the sale screen resets it when a new sale starts.
struct EstadoVendaPagamento {
    qint64 plano = 0; // the payment plan chosen (Forma_Pagamento.Codigo)
    double descontoLembrado = 0; // the discount value before the credit window
    bool senhaDescontoPendente = false; // a discount still needs 505 in this sale
    QString textoCrediarioVinculado;
    std::optional<Campo> teclaRapida; // the pending quick-payment key (Alt+F6...)
    // The sale's fiscal coupon after a card that closed it was undone:
    // still valid (to be cancelled before the sale is paid again) or
    // cancelled (paying again prints a new one).
    FimTef::Cupom cupomTef = FimTef::Cupom::Nenhum;

    // A new sale: the discount password is pending when discounts need it.
    void novaVenda(const data::Configuracao &config);
};

// What the sale screen hands over when it opens the payment.
struct EntradaPagamento {
    double totalVenda = 0; // the sale total shown
    QString tabelaVenda; // the sale's work table
    QString tipoImpressao = QStringLiteral("X"); // "F", "M", "MF" or "X"
    bool vendaRapida = false; // the quick-payment hint is shown on the sale screen
    QString descontoR; // a discount brought from a quote (value)
    QString descontoP; // ... (percentage)
    qint64 orcamento = 0; // the quote, service order and pet-care attendance being sold
    qint64 ordemServico = 0;
    qint64 atendimento = 0;
    ClienteCupom clienteDiferenciado; // chosen in the differentiated-sale window
    qint64 clientePredefinido = 0; // preset by the sale (credit window)
    qint64 vendedor = 0; // seller on the sale screen (else the operator)
    QString nomeVendedor;
    bool comanda = false; // a restaurant order is being closed
};

// The services and the windows around the payment screen. Only `ctx` is
// required; see ladovenda.h for what a missing one means.
struct ServicosPagamento : EntornoPagamento {
    shell::AppContext *ctx = nullptr;
};

class PaymentScreen {
public:
    // Opens the payment screen modally over `parent`; the payment result
    // when it was concluded, nullopt when it was cancelled.
    static std::optional<Resultado_Pagamento> run(const ServicosPagamento &servicos, EstadoVendaPagamento &estado,
                                                  const EntradaPagamento &entrada, QWidget *parent = nullptr);
};

} // namespace pdv::payment
