#pragma once

// What a concluded payment leaves for the recording of the sale: plain
// values, no widgets. Every figure is the one the recording writes (money
// rounded to the cent), so the sale row, its ledger rows, its cheques, card
// receipts and receivables are built from this alone.

#include "data/clientecupom.h"
#include "data/linhaspagamento.h"
#include "payment/campos.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace pdv::payment {

// One cheque of the cheque window's list (columns 0 to 11 of its grid).
struct ChequeLinha {
    int codigo = 0; // 1, 2, ... its place in the list
    QDate vencimento; // "Bom Para"
    double valor = 0;
    QString cpf; // as the masked field shows it ("123.456.789-09", "___.___.___-__")
    qint64 banco = 0; // whole numbers: "001" is 1, "12345-6" is 12345
    qint64 agencia = 0;
    qint64 conta = 0;
    qint64 cheque = 0;
    qint64 cliente = 0; // holder's customer code; 0 = none (written as Null)
    QString nome;
    QString fone;
    QString endereco;

    // 'F' when the CPF/CNPJ text is 14 characters long, else 'J'.
    QString pessoa() const;
    bool operator==(const ChequeLinha &) const = default;
};

// One line of the card window: a card type and the value charged on it.
using data::CartaoLinha;

// One installment of a credit sale (the credit window's grids).
struct ParcelaCrediario {
    int parcela = 0;
    QDate vencimento;
    double valor = 0;
    bool operator==(const ParcelaCrediario &) const = default;
};

// What the credit sale window leaves after F5.
struct ResultadoCrediario {
    qint64 cliente = 0; // txtCliente of the window
    QString nomeCliente; // lblCliente
    QList<ParcelaCrediario> parcelas; // Sp, store credit
    qint64 plano = 0; // cboForma_Pagamento: the plan chosen, 0 = none
    qint64 formaEntrada = 0; // cboEntrada: form of a down payment
    qint64 cdc = 0; // cboCDC: 0 = no CDC
    qint64 cdcDias = 0; // cboDia: the chosen term
    QList<ParcelaCrediario> parcelasCdc; // Sp2
    double creditoUsado = 0; // the customer's stored credit taken as discount

    bool usaCdc() const { return cdc > 0; }
};

// The customer named for the coupon.
using data::ClienteCupom;

// Loyalty points spent as discount (F3).
struct Fidelidade {
    qint64 cliente = 0;
    QString nome;
    double pontos = 0;
    double desconto = 0;
};

struct Resultado_Pagamento {
    double total = 0; // txtTotal: the sale total (the term price in the cash-price mode)
    double vista = 0; // txtVista: the cash price
    bool vistaAplicada = false; // txtVista's tag "S"
    double desconto = 0; // txtDescontoR (the cash discount when the cash price applies)
    double acrescimo = 0; // txtAcrescimoR, a credit sale's interest included
    double aPagar = 0; // txtTotal_Final
    double dinheiro = 0;
    double cheques = 0;
    double cartoes = 0;
    double tickets = 0;
    double crediario = 0;
    double troco = 0; // txtTroco
    int itens = 0;
    double volumes = 0;
    qint64 plano = 0; // Forma_Pagamento.Codigo of the chosen row, 0 = none
    qint64 troca = 0; // exchange imported as discount, 0 = none
    qint64 veiculo = 0; // Cliente_Veiculo.Codigo (fuel station), 0 = none
    double km = 0;
    QString tipoImpressao; // "F", "M", "X" after the changes made here
    bool cartaoPeloTef = false; // the cards were charged through the card client

    QList<ChequeLinha> listaCheques;
    QList<CartaoLinha> listaCartoes;
    std::optional<ResultadoCrediario> crediarioDetalhe;
    ClienteCupom clienteCupom;
    std::optional<Fidelidade> fidelidade;
    QString textoCrediarioVinculado;

    double valorCampo(Campo campo) const;

    // --- the figures of the sale row, as the recording writes them ---
    // Venda.Valor: the cash price when it applies, else the sale total.
    double valorVenda() const { return vistaAplicada ? vista : total; }
    // Venda.Vista_Prazo.
    QString vistaPrazo() const { return vistaAplicada ? QStringLiteral("V") : QStringLiteral("P"); }
    // Venda.Cliente: the credit sale's customer, else the coupon's, else 0.
    qint64 clienteVenda() const;
    // Venda.Cupom_Fiscal.
    QString cupomFiscal() const
    {
        return tipoImpressao == QLatin1String("F") ? QStringLiteral("S") : QStringLiteral("N");
    }
    // Valor_Cheque_Vista / Valor_Cheque_Prazo: with cheque control the cheques
    // due on `hoje` and the others; without it the whole amount counts as due today.
    double chequesAVista(const QDate &hoje, bool controlarCheque) const;
    double chequesAPrazo(const QDate &hoje, bool controlarCheque) const;
};

} // namespace pdv::payment
