#pragma once

#include <QString>

namespace pdv::admin {

// An EAN-13 bar code from its first twelve digits (the check digit appended).
QString ean13(const QString &twelveDigits);

// A valid CPF from nine digits and a valid CNPJ from twelve, with the
// punctuation of the screens' masks ("000.000.000-00", "00.000.000/0000-00").
QString cpfFrom(const QString &nineDigits);
QString cnpjFrom(const QString &twelveDigits);

} // namespace pdv::admin
