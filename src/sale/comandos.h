#pragma once

// The sale screen's command keys: finishing the sale (F5 and the Alt+F
// quick payments), cancelling an item (F8) or the sale (F11), the printed
// document (F6), the cash drawer (F7), the fiscal coupon of the last sale
// (F12), the differentiated sale (Shift+F5), leaving (Esc) and scrolling
// the on-screen coupon (Page Up, Page Down).
//
// In the running program (src/app/screens.cpp):
//
//   sale::ServicosComandos servicos;                 // all optional
//   servicos.abrirGaveta = ...;                      // the drawer of the fiscal session
//   sale::registrar(ctx, telas, hooks, sale::comandosVenda(ctx, servicos));
//
// F5 takes the payment on the payment screen (with the credit sale window,
// the coupon customer window and, with the card client in use, the card
// charge), then records the sale. A paid sale whose recording fails stays
// on screen with its payment: the operator is told, and F5 (or Enter on
// the empty product field) records it again without charging or printing
// anything a second time; meanwhile nothing else changes the sale.

#include "documents/pedidodados.h"
#include "fiscal/fiscalresult.h"
#include "payment/paymentscreen.h"
#include "sale/comandosvenda.h"

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace pdv::shell {
struct AppContext;
}

namespace pdv::sale {

class Venda;

struct ServicosComandos {
    // The cash drawer (F7, and after a sale is recorded). Empty: the
    // fiscal printer's drawer with the program's own waits.
    std::function<fiscal::FiscalResult()> abrirGaveta;

    // The payment screen. Empty: payment::PaymentScreen::run. Tests may
    // put a scripted payment here.
    std::function<std::optional<payment::Resultado_Pagamento>(const payment::ServicosPagamento &,
                                                              payment::EstadoVendaPagamento &,
                                                              const payment::EntradaPagamento &, QWidget *parent)>
        pagar;

    // The credit sale window. Empty: payment::fabricaCrediario(ctx).
    payment::FabricaCrediario crediario;

    // The order form's page report on the system printer (Impressora_Pedido
    // 1). Empty: such a form cannot be printed and the operator is told.
    std::function<Status(const documents::PedidoVenda &)> pedidoGrafico;

    // The search of exchanges to spend as a discount (Ctrl+T on the payment
    // screen). Empty: the key does nothing.
    std::shared_ptr<payment::BuscaTroca> trocas;

    // F10 with consignment in use: hands the sale's live items over on
    // consignment; true when they were (the sale is then emptied). Empty:
    // the key does nothing.
    std::function<bool(Venda &venda)> consignar;
};

// What the program hands each new sale screen: the command keys above,
// with one permission to switch documents for the whole run.
std::function<void(ComandosVenda &)> comandosVenda(shell::AppContext &ctx, ServicosComandos servicos = {});

// Message texts of the commands.
inline const QString kTermineOuCancele = QStringLiteral("Termine ou Cancele esta venda !!!");
inline const QString kSemPermissaoItem = QStringLiteral("Sem permissão para Cancelar o Item !!!");
inline const QString kSemPermissaoVenda = QStringLiteral("Sem permissão para Cancelar a Venda !!!");
inline const QString kInformeItem = QStringLiteral("Informe o ITEM que será cancelado:");
inline const QString kItemNaoEncontrado = QStringLiteral("Erro: ITEM NÃO ENCONTRADO !!!");
inline const QString kItemJaCancelado = QStringLiteral("Erro: ITEM JÁ CANCELADO !!!");
inline const QString kInformeVendedor = QStringLiteral("Informe o Vendedor !!!");
inline const QString kDesejaCancelar = QStringLiteral("Deseja mesmo cancelar esta venda?");
// A paid sale that is not recorded yet.
inline const QString kVendaPaga =
    QStringLiteral("Esta venda já foi paga e ainda não foi gravada. Pressione F5 para gravá-la.");
inline const QString kTentarGravar = QStringLiteral("Tentar gravar a venda novamente?");
inline const QString kErroOrcamento = QStringLiteral("Erro ao imprimir orçamento: ");
inline const QString kUltimaJaFiscal = QStringLiteral("A última venda já foi impressa no ECF !!!");

} // namespace pdv::sale
