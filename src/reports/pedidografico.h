#pragma once

// The order form as a page report on the system printer (Impressora_Pedido
// 1): the shop's logo, name and heading lines (when the shop prints them),
// the sale and its customer, the items, the volumes, the seller, the total,
// the installments and the payments. Shown in a print preview; rendered to
// a PDF file where there is no screen.

#include "data/configuracao.h"
#include "data/database.h"
#include "data/terminalsettings.h"
#include "documents/pedidodados.h"

#include <QStringList>

class QWidget;

namespace pdv::reports {

struct PedidoGrafico {
    documents::PedidoVenda venda;
    double volumes = 0;
    bool mostrarCabecalho = false; // Imprimir_Cabecalho_Pedido
    QStringList cabecalho; // "Cabecalho_Pedido.cfg", first three lines
    QString fantasia; // Empresa.Fantasia
    QString logo; // the picture "1.*" of the database folder; "" when none
    int casasQtde = 0;
    int casasValor = 2;
};

// What the report shows, read for a sale (the sale itself already read).
Result<PedidoGrafico> lerPedidoGrafico(const data::Database &db, const data::Configuracao &config,
                                       const data::TerminalSettings &settings, const documents::PedidoVenda &venda);

// The report as HTML (the columns of the footer texts keep their places).
QString htmlPedidoGrafico(const PedidoGrafico &p);

Status gravarPedidoPdf(const PedidoGrafico &p, const QString &arquivo);

// The print preview, modal.
Status mostrarPedidoGrafico(const PedidoGrafico &p, QWidget *parent);

} // namespace pdv::reports
