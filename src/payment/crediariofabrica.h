#pragma once

// How the screens get the credit sale window and print a credit sale's
// booklets.
//
// The payment screen (and the receivables payment) takes the window's
// factory with its services:
//
//     payment::ServicosPagamento servicos;
//     servicos.crediario = payment::fabricaCrediario(ctx);
//
// F11 then makes one window per payment with the screen as its host
// (Chamou_Tela); the concluded payment carries the window's result in
// Resultado_Pagamento::crediarioDetalhe (customer, installments, down
// payment form, CDC and its installments, stored credit used).
//
// After the recording committed, the sale's booklets:
//
//     payment::imprimirCarnesDaVenda(ctx, codigoVenda, resultado, this);

#include "payment/ladovenda.h"
#include "payment/resultado.h"

#include <QString>

class QWidget;

namespace pdv::shell {
struct AppContext;
}

namespace pdv::payment {

FabricaCrediario fabricaCrediario(shell::AppContext &ctx);

// The booklets of a recorded credit sale: with Imprimir_Carne "S" and a
// customer, "Clique Ok para Imprimir os carnês !!!" (OK/Cancel, "Aviso")
// and one page per installment on the "carne" port; then the fiscal
// printer's linked voucher when it is still to print (carne.h). A printer
// failure is shown (the sale stays recorded). False when something failed.
bool imprimirCarnesDaVenda(shell::AppContext &ctx, const QString &codigoVenda, const Resultado_Pagamento &pagamento,
                           QWidget *parent = nullptr);

} // namespace pdv::payment
