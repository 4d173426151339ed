#pragma once

// What the receipt's closing block reads from the database: the coupon
// customer's record, the customer's debt in the back office, the CPF of
// the debt acknowledgement.

#include "data/database.h"
#include "data/dbconfig.h"
#include "documents/cupomtexto.h"

#include <QDate>

#include <optional>

namespace pdv::documents {

// The customer's record; nullopt when there is none with that code.
Result<std::optional<ClienteCupom>> lerClienteCupom(const data::Database &db, qint64 codigo);

// The customer's open receivables and their interest up to `hoje`: the
// daily rate is the back office's monthly Juros / 30 (0 when unreadable);
// every open installment past due adds rate x days / 100 x value.
Result<DebitoCliente> lerDebitoCliente(const data::Database &backOffice, qint64 codigo, const QDate &hoje);

// The same, through a connection of its own to the back-office database;
// an error when it cannot be opened (the receipt then goes without the
// debt lines).
Result<DebitoCliente> lerDebitoCliente(const data::DbConfig &backOffice, qint64 codigo, const QDate &hoje);

// The CPF of the customer; nullopt when there is no such customer.
Result<std::optional<QString>> lerCPFCliente(const data::Database &db, qint64 codigo);

} // namespace pdv::documents
