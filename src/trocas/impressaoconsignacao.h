#pragma once

// The consignment printout on the sale's text printer (Impressao_Consignacao
// "M"; any value but "L" prints this way): heading, customer, one or two
// lines per item, totals, seller, the shop's text and the signature lines.

#include "platform/result.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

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
    qint64 numero = 0;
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

// `vias` copies, each followed by `saltos` empty lines and, with `corte`,
// the cut command.
Status imprimirConsignacao(const data::TerminalSettings &settings, const DadosImpressaoConsignacao &d, int vias,
                           int saltos, bool corte);

} // namespace pdv::trocas
