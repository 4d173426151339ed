#pragma once
#include "data/clientecupom.h"
#include "data/linhaspagamento.h"

// Plain inputs of the fiscal printer operations: what the configuration,
// the sale screen and the payment screen hand over. No widgets, no globals:
// the screens fill these and call the printer (see fiscalprinter.h).

#include <QDate>
#include <QList>
#include <QString>

namespace pdv::data {
class Configuracao;
}

namespace pdv::fiscal {

// When a coupon operation runs: while the sale is rung up item by item, or
// inside the closing sequence (several models format differently then).
enum class Phase { DuringSale, AtClosing };

// Which coupon a cancellation means: the one open during the sale (the
// operator cancels the sale), or the last coupon (the maintenance menu).
enum class CancelScope { DuringSale, LastCoupon };

// The payment fields of the payment screen; each model has its own
// identifier for them (FiscalPrinter::paymentForm).
enum class PaymentKind { Dinheiro, Cheque, Cartao, Cliente, Ticket };

// One item as the sale screen shows it (or as the work table holds it).
struct FiscalItem {
    QString code; // product code as shown
    QString description; // product name
    double quantity = 0;
    double unitPrice = 0;
    QString tax; // Taxa_Tributaria of the work table
    QString unit; // the product's Unidade
    double total = 0; // item total (Corisco cancels by product and total)
    int item = 0; // the work table's Item
};

// The configuration the operations use: Configuracoes_PDV columns, the
// terminal's settings and the session. Flags hold "S" as true.
struct FiscalConfig {
    QString impressaoTicket = QStringLiteral("1"); // "1" print during the sale, "0" at the end
    bool gaveta = false; // Gaveta
    QString modeloGaveta; // "Serial", "LPT1", "ECF"
    QString rodapeFiscal; // Rodape_Fiscal
    bool imprimirCodigoVenda = false;
    bool imprimirVendedorNF = false;
    bool imprimirNomeCupom = false;
    bool imprimirCPFCupom = false;
    bool imprimirEnderecoCupom = false;
    bool imprimirTelefoneCupom = false;
    bool discriminarPagamentos = false;
    bool crediarioVinculado = false;
    bool contraVale = false;
    bool termoCompromisso = false;
    double jurosMensal = 0; // Configuracoes_Vevizeruda.Juros (monthly %)
    int portaCom = 1; // Porta_Com (0 reads as 1)
    int versaoImpressora = 0; // Versao_Impressora (Sweda command set)
    int terminal = 1; // Numero_PDV
    QString operatorName; // logged-in operator's name (Schalter)
    int viasTef = 2; // Vias_TEF (0 or empty gives 2)

    bool printsDuringSale() const { return impressaoTicket.trimmed() == QLatin1String("1"); }

    // The configuration row's values; the caller adds Porta_Com from the
    // terminal settings, the operator's name and Configuracoes_Vevizeruda.Juros.
    static FiscalConfig from(const data::Configuracao &config);
};

struct InstallmentRow {
    int number = 0;
    QString dueText; // "dd/mm/yyyy" as the credit-sale screen shows it
    double value = 0;
};

// The fuel-station customer and vehicle of the payment screen (ECF32M footer).
struct FuelCustomer {
    qint64 code = 0;
    QString name;
    QString document;
    QString label1, value1;
    QString label2, value2;
    QString km;
};

// Everything the fiscal closing sequence needs from the payment screen, the
// credit-sale, cheque and card windows, the customer identification and
// the sale. Values are the screen's (money rounded to the cent).
struct ClosingInput {
    double total = 0; // txtTotal: sale value
    double vista = 0; // txtVista: cash price
    bool vistaApplies = false; // txtVista's Tag is not "N"
    double totalFinal = 0; // txtTotal_Final: value to pay
    double descontoR = 0; // txtDescontoR
    double acrescimoR = 0; // txtAcrescimoR
    double dinheiro = 0; // txtDinheiro
    double cheque = 0; // txtCheque
    double cartao = 0; // txtCartao
    double cliente = 0; // txtCliente (store credit)
    double ticket = 0; // txtTicket
    double totalRecebido = 0; // txtTotal_Recebido
    double troco = 0; // txtTroco

    QList<data::ChequeCupom> cheques;
    QList<data::CartaoLinha> cards;
    QList<InstallmentRow> installments;

    // A registered customer (credit-sale window or customer identification):
    // code above zero; the rest of the record is read from Cliente.
    qint64 customerCode = 0;
    QString customerName;
    // Typed on the customer identification screen without a record.
    QString typedName;
    QString typedCpf;
    QString typedAddress;

    qint64 sellerCode = 0; // the sale screen's seller, else the operator
    QString sellerName;

    qint64 saleSequence = 0; // Ultima_Venda + 1
    bool comanda = false; // a restaurant order is being closed
    bool tefInUse = false; // the card client is in use on this terminal

    FuelCustomer fuel;

    // The name of the card payment (Bematech, Daruma): "Cartão", or, for a
    // card charged through the card client, the name its receipt is linked
    // to (data::kFormaCartaoTef).
    QString cardForm() const { return tefInUse ? data::kFormaCartaoTef : QStringLiteral("Cartão"); }

    // The sale code the recording will give the sale: the terminal digit
    // followed by the sequence ("1" and 245 give 1245).
    QString saleCode(int terminal) const { return QString::number(terminal) + QString::number(saleSequence); }
};

} // namespace pdv::fiscal
