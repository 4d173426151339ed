#pragma once

// Printing the order form of a recorded sale (Imprimir_Pedido) and the
// wide pages of a quote on the text printer: each page one print job
// (the port opened, the lines, the port closed), the emphasis and
// wide-print controls of a line sent as controls.

#include "data/configuracao.h"
#include "data/database.h"
#include "data/terminalsettings.h"
#include "documents/pedidotexto.h"
#include "documents/textprinter.h"

#include <QDate>

#include <functional>

namespace pdv::documents {

// A line of a wide page on the printer.
Status imprimirLinhaPedido(TextPrinter &impressora, const QString &linha);

// The pages, each as one job on the port of the document kind.
Status imprimirPaginas(const data::TerminalSettings &settings, const QList<PaginaTexto> &paginas,
                       int tipo = data::TerminalSettings::Sale);

// Which form Imprimir_Pedido prints: Impressora_Pedido 1 the page report,
// else by Modelo_Pedido.
enum class FormaPedido { Modelo1, Modelo2, Grafico };
FormaPedido formaPedido(const data::Configuracao &config);

struct ImpressaoPedido {
    const data::Database *db = nullptr;
    const data::Configuracao *config = nullptr;
    const data::TerminalSettings *settings = nullptr;
    QDate hoje;
    QString operador; // the abbreviation of the operator logged in
    // The page report on the system printer; empty: it cannot be printed
    // here.
    std::function<Status(const PedidoVenda &)> grafico;
};

inline const QString kErroCabecalhoPedido = QStringLiteral("Arquivo Cabecalho_Pedido.cfg não encontrado");

// Imprimir_Pedido: code 0 and a sale that is not there print nothing.
Status Imprimir_Pedido(const ImpressaoPedido &impressao, qint64 codigo);

} // namespace pdv::documents
