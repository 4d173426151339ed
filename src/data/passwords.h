#pragma once

#include <QDate>
#include <QString>

#include <array>

namespace pdv::data {

// Operators' passwords are kept as salted slow hashes (argon2id through
// libsodium's crypto_pwhash_str, interactive limits); nothing ever compares
// or stores a password in clear.

// The hash text to store in Usuario.Senha; "" only when hashing failed
// (out of memory).
QString hashPassword(const QString &password);

// The back office writes `Usuario.Senha` and `Cliente.Senha` in its own
// encoding (Codificar_Senha): six digits, each stored as the character whose
// code is the digit plus its position's offset. The offsets are the shop's
// (setting "Deslocamentos_Senha", six numbers); these are the defaults.
using PasswordOffsets = std::array<int, 6>;
inline constexpr PasswordOffsets kDefaultPasswordOffsets{65, 71, 80, 66, 75, 90};

// Codificar_Senha: the encoded text of a password of six digits; "" for
// anything else (the back office's "a position without a digit counts as
// 0" would let "12345x" open an account whose password is "123450").
QString Codificar_Senha(const QString &password, const PasswordOffsets &offsets);

// The offsets this run checks encoded passwords with: set once at start-up
// from the terminal's settings.
void setPasswordOffsets(const PasswordOffsets &offsets);
PasswordOffsets passwordOffsets();

// Whether the typed password matches the stored one: a hash of ours, or a
// password in the back office's encoding (checked with the run's offsets and
// left as stored, since the back office still reads it). Anything else
// (empty, garbage) matches nothing.
bool verifyPassword(const QString &stored, const QString &typed);

// The maintenance login's code for a day: six digits derived from the date
// with the terminal's secret (HMAC-SHA256). No secret, no code: "".
QString maintenanceCode(const QString &secret, const QDate &day);

} // namespace pdv::data
