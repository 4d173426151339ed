#pragma once

// The consignment printout on the sale's text printer (Impressao_Consignacao
// "M"; any value but "L" prints this way): heading, customer, one or two
// lines per item, totals, seller, the shop's text and the signature lines.

#include "platform/result.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace pdv {
class Waiter;
}
namespace pdv::data {
class TerminalSettings;
}

namespace pdv::trocas {

struct ItemImpresso {
    qint64 produto = 0;
    QString nome;
    QString referencia;
    double qtde = 0;
    double unitario = 0;
    QString marca, cor, tamanho; // mode of operation 1 (clothing)
};

struct DadosImpressaoConsignacao {
    qint64 numero = 0; // 0: none (printed blank)
    qint64 cliente = 0;
    QString nome;
    QString endereco;
    QString fone;
    QString vendedor; // "code - name"
    QString texto; // Texto_Consignacao
    QStringList cabecalho; // the heading file's fields
    QList<ItemImpresso> itens;
    bool modoRoupas = false; // Modo_Funcionamento 1: brand, colour and size line
    QDateTime agora;
};

QStringList textoConsignacao(const DadosImpressaoConsignacao &d);

// The consignment as a page report (Impressao_Consignacao "L"), landscape:
// the heading, a table of the items (code, name, reference, quantity, unit
// price, total) and the closing text with the signature lines.
QString htmlConsignacao(const DadosImpressaoConsignacao &d, int casasQtde, int casasValor);

// The fields of the shop's heading file, each on its own line.
QStringList cabecalhoConsignacao(const data::TerminalSettings &settings);

// The list of what is still out on consignment (the return screen's
// "&Imprimir Produtos Consignados") on the sale's text printer: the heading,
// 2 s for the printer, then the rest of the printout and `saltos` empty
// lines; one copy, no cut.
Status imprimirConsignados(const data::TerminalSettings &settings, Waiter &waiter, const DadosImpressaoConsignacao &d,
                           int saltos);

// `vias` copies, each followed by `saltos` empty lines and, with `corte`,
// the cut command.
Status imprimirConsignacao(const data::TerminalSettings &settings, const DadosImpressaoConsignacao &d, int vias,
                           int saltos, bool corte);

} // namespace pdv::trocas
