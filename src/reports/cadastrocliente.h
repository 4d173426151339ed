#pragma once

// The registration record of a customer (what R_C_Clie shows): the
// customer's data, the city, the agreement and the photo, read-only.

#include "data/database.h"
#include "platform/result.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace pdv::reports {

// The record's data labels (the window's label names) and what each shows.
// Every label of kRotulosCadastro has an entry; Null shows "".
struct CadastroCliente {
    qint64 codigo = 0;
    QHash<QString, QString> rotulos;
};

// The data labels in the window's order.
QStringList rotulosCadastro();

// nullopt when the customer does not exist.
Result<std::optional<CadastroCliente>> lerCadastroCliente(const data::Database &db, qint64 cliente);

// The customer's photo in the folder: the first file, by name, whose name
// is the code followed by any extension ("12.bmp" before "12.jpg"); "" when
// there is none.
QString fotoCliente(const QString &pasta, qint64 cliente);

} // namespace pdv::reports
