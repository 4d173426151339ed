#pragma once

// The wide documents of a text printer, 120 columns: the order form of a
// recorded sale in its two models and the quote of the sale in progress;
// and the quote of the sale in progress on the receipt printer. Plain
// functions of their inputs: pages of lines back.
//
// A line may hold the printer's emphasis controls (ESC "G" on, ESC "H"
// off) and the wide-print ones (SO, SI); nothing else of the data can
// reach the printer as a control, since every text taken from the records
// is stripped of control characters and accents. A line is never wider
// than the page: a long name gives way to the values of its row, and a
// text too long for one line goes on the next.

#include "data/configuracao.h"
#include "data/terminalsettings.h"
#include "documents/cupomtexto.h"
#include "documents/pedidodados.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace pdv::documents {

inline constexpr int kLarguraPedido = 120;
inline const QString kArquivoCabecalhoPedido = QStringLiteral("Cabecalho_Pedido.cfg");
inline const QString kNegritoLiga = QStringLiteral("\x1bG");
inline const QString kNegritoDesliga = QStringLiteral("\x1bH");
inline const QString kExpandidoLiga = QString(QChar(14));
inline const QString kExpandidoDesliga = QString(QChar(15));

// One page of a wide document: its lines, printed as one job.
using PaginaTexto = QStringList;

struct PedidoConfig {
    QChar caracterLinha = QLatin1Char('_'); // Caracter_Impressao_Linha
    bool imprimirReferencia = false;
    bool folhaInteira = false;
    bool chequeImprimirCupom = false;
    bool observacaoCliente = false;
    int saltos = 0;
    int larguraCupom = 42; // Colunas_Cupom
    QString condensado; // Condensado_Matricial, before each heading line
    // The first three lines of "Cabecalho_Pedido.cfg"; nullopt when the
    // file is not there.
    std::optional<QStringList> cabecalho;

    static PedidoConfig from(const data::Configuracao &config, const data::TerminalSettings &settings);
};

// Imprimir_Pedido_Modelo1 and Imprimir_Pedido_Modelo2: the pages of the
// order form. `hoje` is the date printed on the form.
QList<PaginaTexto> Imprimir_Pedido_Modelo1(const PedidoConfig &cfg, const PedidoVenda &venda, const QDate &hoje);
// `operador`: the abbreviation of the operator logged in.
QList<PaginaTexto> Imprimir_Pedido_Modelo2(const PedidoConfig &cfg, const PedidoVenda &venda, const QDate &hoje,
                                           const QString &operador);

// The quote of the sale in progress on the 120-column printer.
struct OrcamentoLargo {
    std::optional<ClientePedido> cliente; // the registered customer chosen
    QString nomeDigitado; // else the name typed
    QString vendedor; // the seller's label
    QList<ItemPedido> itens;
    QList<ParcelaPedido> parcelas; // the plan's installments
    QString mensagem;
};
QList<PaginaTexto> orcamentoLargo(const PedidoConfig &cfg, const OrcamentoLargo &o, const QDate &hoje);

// Imprimir_Orcamento_Cupom: the quote of the sale in progress, from the
// on-screen coupon, on the receipt printer (the footer and the paper feed
// are printed after these lines).
struct OrcamentoCupom {
    QStringList cupom; // the on-screen coupon
    double total = 0;
    QString comanda; // "" when none
    bool imprimirComanda = false; // Imprimir_N_Comanda
    QString textoEspera; // Texto_Venda_Espera
    QString mensagem; // Mensagem_Orcamento
    std::optional<int> pessoas; // the table closing's people...
    double valorPorPessoa = 0; // ...and value per person
    qint64 entrega = 0; // the delivery number, 0 when none
    QString vendedorCodigo;
    QString vendedorAbreviacao;
    QString proprietario; // the pet owner of an attendance
    std::optional<ClienteCupom> cliente; // the differentiated sale's customer
    qint64 clienteCodigo = 0;
    std::optional<QString> formasPagamento; // with Imprimir_Formas_Orcamento
};
QStringList Imprimir_Orcamento_Cupom(const CupomConfig &cfg, const OrcamentoCupom &o);

// The visible width of a line (controls take no room).
int larguraVisivel(const QString &linha);

} // namespace pdv::documents
