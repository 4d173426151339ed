#pragma once

// A sale prepared by another system and left as a text file (".zlt") for the
// sale screen to ring up (F10 on a terminal without consignment).
//
// Records end at a line end or at a comma, so no field holds a comma; the
// first record is the header, the others are items, each field at fixed
// 1-based character positions:
//
//   header  11-18 discount, whole reais      19-20 discount, centavos
//   item     1-13 product code               14-43 name (30)
//           44-46 unit                       47-53 quantity, whole part
//           54-56 quantity, 3 decimals       57-63 unit price, whole part
//           64-66 unit price, 3 decimals     67-72 tax code
//
// The file comes from outside, so it is read strictly: a code that is not a
// positive whole number, a quantity or price that is not digits, a record
// too short for its numbers, or a file too big is refused whole, with the
// record's number, and nothing of it goes into the sale.

#include "platform/result.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace pdv::sale {

struct ItemTexto {
    int registro = 0; // the record's number in the file (the header is 1)
    qint64 produto = 0;
    QString nome;
    QString unidade;
    double quantidade = 0; // three decimals, as read
    double unitario = 0; // three decimals, as read
    QString taxa;
};

struct VendaTexto {
    double desconto = 0; // reais and centavos, as read
    QList<ItemTexto> itens;
};

// Reads the file's bytes (UTF-8 when they are valid UTF-8, otherwise
// Latin-1, as older systems write).
Result<VendaTexto> lerVendaTexto(const QByteArray &conteudo);

// Larger files are refused unread: a sale at a till is a few hundred lines.
inline constexpr qsizetype kTamanhoMaximoVendaTexto = 1024 * 1024;

} // namespace pdv::sale
