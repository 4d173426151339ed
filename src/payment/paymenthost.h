#pragma once

// The screen that opened an auxiliary payment window (cheques, cards, the
// credit sale): the payment screen of a sale (Pagto2) or the payment part
// of the receivables collection. The window is handed its caller when it
// is made (the old Chamou_Tela), reads and writes the caller's figures
// through this interface only, hides instead of closing, and keeps its list
// until the caller reads it at recording time.

#include "payment/campos.h"
#include "payment/resultado.h"

#include <QString>

class QWidget;

namespace pdv::payment {

class PaymentHost {
public:
    virtual ~PaymentHost() = default;

    // The window the auxiliary windows open over.
    virtual QWidget *janelaHost() = 0;
    // The payment screen of a sale (a few credit-window steps address only it).
    virtual bool telaDePagamento() const = 0;

    // --- figures read ---
    virtual double valorVenda() const = 0; // txtTotal
    virtual double valorAPagar() const = 0; // txtTotal_Final
    virtual double totalRecebido() const = 0; // txtTotal_Recebido
    virtual double valorCampo(Campo campo) const = 0;
    // Valor_Pago: the payment fields added up, except `exceto`.
    virtual double Valor_Pago(Campo exceto) const = 0;
    // Total_Venda: what is still to pay besides the other fields, "0,00"
    // when they already cover it (the "=" key of the windows).
    virtual QString Total_Venda(Campo campo) const = 0;
    // The selected payment plan, 0 when none.
    virtual qint64 planoSelecionado() const = 0;
    // The customer named for the coupon (0 / empty when none).
    virtual ClienteCupom clienteCupom() const = 0;
    virtual double descontoPercentual() const = 0; // txtDescontoP
    virtual bool descontoPercentualVisivel() const = 0;

    // --- figures written (each runs the field's leaving rule, as typing
    //     and leaving the field would) ---
    virtual void definirCampo(Campo campo, const QString &texto) = 0;
    virtual void definirJuros(double juros) = 0; // txtJuros
    virtual void definirDescontoValor(double valor) = 0; // txtDescontoR
    virtual void definirDescontoPercentual(double pct) = 0; // txtDescontoP
    virtual void travarDescontoPercentual(bool travado) = 0; // locks or unlocks both discount fields
    virtual void definirAcrescimoValor(double valor) = 0; // txtAcrescimoR
    virtual void definirAcrescimoPercentual(double pct) = 0; // txtAcrescimoP
    // The fuel-station customer and vehicle chosen in the credit window.
    virtual void definirClientePosto(qint64 cliente, qint64 veiculo, const QString &id2, const QString &km) = 0;
};

} // namespace pdv::payment
