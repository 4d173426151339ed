#pragma once

// Pieces of the coupon footers several models print.

#include "fiscal/fiscalinputs.h"
#include "fiscal/saledata.h"

#include <QString>

namespace pdv::fiscal::footer {

inline const QString kCrLf = QStringLiteral("\r\n");

// "Vendedor..: " + code + "-" + NAME
QString seller(const ClosingInput &in);
// "Endereco..: " + street + " " + district + "  " + city + "-" + state
QString address(const CustomerRecord &c);
// "CNPJ......: " (company) or "CPF.......: " + number
QString document(const CustomerRecord &c);
// The sale code as six digits.
QString saleCode6(const ClosingInput &in, int terminal);
// Lines each ended by CR LF, control characters off every line.
QString joinCrLf(const QStringList &lines);

} // namespace pdv::fiscal::footer
