#pragma once

// Recording a paid sale (Finalizar_Venda), cancelling the sale in progress
// (Cancelar_Venda), the data side of a new sale (Nova_Venda), the last-sale
// label (Ultima_Venda) and the payment-plan summary (String_Pagamentos).
//
// How the finish command uses it, after the payment screen concluded:
//
//     sale::VendaParaGravar venda;                      // kept until recorded
//     venda.terminal = sessao.terminal; venda.operador = sessao.operadorNumero;
//     venda.vendedor = ...; venda.tabelaVenda = sessao.tabelaVenda;
//     venda.tipoDocumento = resultado.tipoImpressao; venda.pagamento = resultado;
//     venda.cupomFiscal = ...;                          // Bematech: numeroCupomVenda()
//     venda.orcamento = ...; venda.ordemServico = ...; venda.abastecimentos = ...;
//     const auto cfg = sale::ConfigGravacao::from(sessao.config, *ctx.settings);
//
//     for (;;) {
//         Result<sale::VendaGravada> g = sale::Finalizar_Venda(db, venda, cfg, clock);
//         if (g) break;
//         // Nothing was written: the work table, the payment result and
//         // `venda` are untouched. Show g.message(); ask to try again; on No
//         // leave the sale on screen (no Nova_Venda) - F5 later retries.
//     }
//     // After the commit, never able to undo it: card settlement, drawer,
//     // receipt with the sale number, booklets (each failure only shown).
//     QStringList avisos = sale::Executar_Apos_Gravar(*venda.gravada, {
//         {"TEF",   [&](const sale::VendaGravada &) { return cobranca.vendaGravada(); }},
//         {"Gaveta", ...}, {"Recibo", ...}, {"Carnê", ...}});
//     sale::Nova_Venda(db, sessao);  venda = {};   // then Venda::novaVenda()
//
// Calling Finalizar_Venda again with a `venda` already recorded returns
// the same VendaGravada and writes nothing, so a double F5 or a retry after
// an unclear commit never records a sale twice.

#include "data/configuracao.h"
#include "data/database.h"
#include "data/sessao.h"
#include "data/terminalsettings.h"
#include "payment/resultado.h"
#include "platform/result.h"
#include "sale/abastecimentovendido.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace pdv {
class Clock;
class Waiter;
} // namespace pdv
namespace pdv::fiscal {
class FiscalPrinter;
}

namespace pdv::sale {

// A recorded sale: what the screens show and print afterwards.
struct VendaGravada {
    qint64 codigo = 0; // Venda.Codigo: terminal digit + sequence (3 and 100 -> 3100)
    qint64 sequencia = 0; // stored in Configuracoes_PDV.Ultima_Venda
    qint64 caixa = 0; // the open register it was booked on (0: none was open)
    QDateTime data; // Venda.Data
    double pontos = 0; // loyalty points earned (Qtde_Ponto)
    double valorPontos = 0; // Valor_Ponto
    double valorContraVale = 0; // the credit voucher printed for this sale
    // Router mode: the journal text and the file it went to. The journal is
    // kept in the database with the sale (row `journalPendente` of
    // Journal_Pendente) and its file written after the commit; when that
    // failed the sale is still recorded, `avisoJournal` says why and the
    // kept row is written by gravarJournalPendente or the next send of
    // what is left (start-up, closing).
    QString journal;
    qint64 journalPendente = 0;
    QString arquivoJournal;
    QString avisoJournal;

    QString codigoTexto() const { return QString::number(codigo); }
};

// Everything the recording reads, gathered by the finish command.
struct VendaParaGravar {
    int terminal = 1; // Numero_PDV, 1 to 9
    qint64 operador = 0; // Venda.Operador
    qint64 vendedor = 0; // the sale's seller (the operator when none typed)
    QString tabelaVenda; // the sale's work table
    QString tipoDocumento = QStringLiteral("X"); // "F", "M" or "X"
    std::optional<qint64> cupomFiscal; // Codigo_Cupom_Fiscal (Bematech models), else Null
    bool precoCusto = false; // the sale was priced at cost (Venda_Preco_Custo)
    payment::Resultado_Pagamento pagamento; // totals, forms, cheques, cards, credit, customer, loyalty, exchange

    // Documents and customers the sale settles.
    qint64 orcamento = 0; // imported quote
    qint64 ordemServico = 0; // imported service order
    qint64 clienteDelivery = 0; // delivery or table customer (also the coupon customer)
    qint64 numeroEntrega = 0; // the delivery number (Numero_Entrega)
    QList<AbastecimentoVendido> abastecimentos;
    // Pet-care attendances come from the work table's Atendimento column.

    // Set by Finalizar_Venda once the sale is committed.
    std::optional<VendaGravada> gravada;

    // Internal: the code and time of an attempt whose commit reported an
    // error; the next call first looks whether that sale did reach the
    // database before taking a new number.
    struct Tentativa {
        qint64 codigo = 0;
        QDateTime data;
        VendaGravada resultado;
    };
    std::optional<Tentativa> tentativaIncerta;
};

// The settings the recording follows, from the terminal's configuration row
// and settings file.
struct ConfigGravacao {
    bool controlarCheque = false; // Controlar_Cheque not "N": cheques split by due date
    bool gravarCheques = false; // Controlar_Cheque "S": one Cheques row per cheque
    bool modoSimples = false; // Finalizar_Modo_Simples "S": no items, no stock
    bool contraVale = false; // Contra_Vale "S"
    bool contraTicket = false; // Contra_Ticket "S"
    bool usarTef = false; // the card client is in use (settings Usar_TEF)
    bool cartaoTef = false; // Cartao_TEF "S"
    bool lancamentoCartao = false; // Lancamento_Cartao "S"
    bool roteador = false; // Roteador "S": the journal is written
    bool multiCaixa = false; // Multi_Caixa "S"
    bool postoCombustivel = false; // Modo_Funcionamento 4
    qint64 numeroCaixa = 0; // Numero_Caixa (Venda.Caixa_Interno)
    QString pastaVendas; // PathVendas: where the journal goes

    static ConfigGravacao from(const data::Configuracao &config, const data::TerminalSettings &settings);
};

inline const QString kParcelaZero =
    QStringLiteral("Atenção, a parcela %1 do cliente está com o valor menor ou igual a zero!");

// The check made before anything is written: a store-credit sale without
// CDC needs every installment above 0. Refused (kind Refused) with
// kParcelaZero for the first bad one; the caller reopens the credit window.
Status Verificar_Parcelas(const payment::Resultado_Pagamento &pagamento);

// Finalizar_Venda: records the sale in one transaction - its number from
// this terminal's Configuracoes_PDV row, the exchange it used, Venda,
// loyalty, receivables and installments, pump fuellings, Venda_Item with
// Kardex and Estoque (formula components in place of the product),
// attendance products, cheques, card receipts, the register's movements,
// the quote and service order links, the customer credit used. In router
// mode the statements are journaled and the journal file is written after
// the commit. On failure nothing is written, the number is not consumed,
// `venda` is unchanged and the call may simply be made again.
Result<VendaGravada> Finalizar_Venda(data::Database &db, VendaParaGravar &venda, const ConfigGravacao &cfg,
                                     const Clock &clock);

// Writes the journal of a recorded sale whose file could not be written
// after the commit; clears `avisoJournal` when it worked.
Status gravarJournalPendente(data::Database &db, VendaGravada &gravada, const ConfigGravacao &cfg);

// --- after the commit -------------------------------------------------------

// One step run after the sale is recorded (card settlement, drawer,
// receipt, booklet, order form). Its failure is reported; it can never
// undo the sale.
struct EtapaAposGravar {
    QString nome;
    std::function<Status(const VendaGravada &)> executar;
};

// Runs every step in order, whatever the others did; returns the failures
// as "<nome>: <message>" for the screen to show.
QStringList Executar_Apos_Gravar(const VendaGravada &gravada, const QList<EtapaAposGravar> &etapas);

// --- cancelling ---------------------------------------------------------------

struct CancelamentoVenda {
    int terminal = 1;
    qint64 operador = 0;
    bool multiCaixa = false;
    double total = 0; // the sale total shown
    QString tipoDocumento = QStringLiteral("X");
    bool impressaoTicket = false; // Impressao_Ticket "1": printed as the sale went on
    bool temMesa = false; // a held table or order was recalled (no coupon was opened)
    QString modeloFiscal; // Impressora_Fiscal, lower-cased
    QByteArray condensado; // Condensado_Matricial
    int saltos = 0; // Saltos
};

struct ServicosCancelamento {
    fiscal::FiscalPrinter *fiscal = nullptr; // may be null (no fiscal document)
    const data::TerminalSettings *settings = nullptr; // the sale's text printer port
    Waiter *waiter = nullptr;
    const Clock *clock = nullptr;
};

inline const QString kCupomCancelado = QStringLiteral("***  CUPOM ACIMA CANCELADO ***");

// Cancelar_Venda, the devices and the data: the open fiscal coupon is
// cancelled (a refusal stops here: the sale stays as it is and the error
// comes back), the text printer gets the cancellation line, the
// cancellation is booked in Caixa_Movimentacao_PDV_Cancelamentos and the
// work table is emptied with the session's sale state (Nova_Venda). A text
// printer failure after the fiscal part is returned in `aviso` only.
struct VendaCancelada {
    QString aviso;
};
Result<VendaCancelada> Cancelar_Venda(data::Database &db, data::Sessao &sessao, const CancelamentoVenda &c,
                                      const ServicosCancelamento &s);

// Nova_Venda, the data side: the work table (and its print table when
// there is one) emptied; no table or order, no imported quote, service
// order or attendance, no preset customer; the sale no longer in progress.
// The screen clears its fields with Venda::novaVenda().
Status Nova_Venda(data::Database &db, data::Sessao &sessao);

// Ultima_Venda: the last-sale label, the terminal digit followed by this
// terminal's Ultima_Venda ("3" and 100 -> "3100").
Result<QString> Ultima_Venda(const data::Database &db, int terminal);

// String_Pagamentos: one line per payment plan, "description (25)   R$ value
// per installment", lines joined by CR LF.
Result<QString> String_Pagamentos(const data::Database &db, double valor, double descontoAVista);

} // namespace pdv::sale
