#pragma once

#include <QDate>
#include <QString>

namespace pdv::data {

// Operators' passwords are kept as salted slow hashes (argon2id through
// libsodium's crypto_pwhash_str, interactive limits); nothing ever compares
// or stores a password in clear.

// The hash text to store in Usuario.Senha; "" only when hashing failed
// (out of memory).
QString hashPassword(const QString &password);

// Whether the typed password matches the stored hash. Anything that is not
// a hash of ours (empty, an old encoded password) matches nothing.
bool verifyPassword(const QString &stored, const QString &typed);

// The maintenance login's code for a day: six digits derived from the date
// with the terminal's secret (HMAC-SHA256). No secret, no code: "".
QString maintenanceCode(const QString &secret, const QDate &day);

} // namespace pdv::data
