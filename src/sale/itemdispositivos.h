#pragma once
#include "data/clientecupom.h"

// What ringing up an item asks of the devices around it, each behind a
// small interface so the screen, the tests and the benchmark choose the
// real one or a stand-in: the checkout scale, and the text of the on-screen
// coupon lines (the same lines a text printer prints).

#include <QString>
#include <QStringList>

namespace pdv::sale {

// One reading of the checkout scale.
struct LeituraBalanca {
    bool ok = false;
    double quantidade = 0; // kg, when ok
    QString mensagem; // the message box text of a failed reading
    QString titulo; // its title ("" = the product name)
    QString nome; // what the product name line shows ("" = unchanged)
};

class Balanca {
public:
    virtual ~Balanca() = default;
    virtual LeituraBalanca ler() = 0;
};

// The coupon's text: the heading of a sale and the lines of one item.
class TextoCupom {
public:
    virtual ~TextoCupom() = default;
    virtual QStringList cabecalho(const data::ClienteCupom &cliente) = 0;
    virtual QStringList item(int item, qint64 codigo, const QString &descricao, double unitario, double quantidade,
                             const QString &observacao) = 0;
};

} // namespace pdv::sale
