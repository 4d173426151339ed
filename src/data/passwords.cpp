/*
 * Hashes operators' passwords with libsodium's argon2id string format, checks a typed password
 * against either that format or the back office's six-digit encoding, and derives a daily
 * six-digit maintenance code with HMAC-SHA256. libsodium is initialised lazily by the first call
 * that needs it, and the offsets for the encoding live in a mutex-guarded global that
 * verifyPassword reads on each check. A failed initialisation makes hashing return "",
 * verification return false and the code return "".
 */
#include "data/passwords.h"

#include <QByteArray>

#include <mutex>

#include <sodium.h>

namespace pdv::data {

namespace {

bool sodiumReady()
{
    // A function-local static runs sodium_init once, even with concurrent first callers; it
    // returns 1 when already initialised, so >= 0 accepts both that and 0.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

} // namespace

QString hashPassword(const QString &password)
{
    if (!sodiumReady())
        return {};
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                              crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                              crypto_pwhash_ALG_ARGON2ID13)
        != 0)
        return {};
    // crypto_pwhash_str_alg writes a NUL-terminated ASCII string, which Latin-1 reads unchanged.
    return QString::fromLatin1(out);
}

QString Codificar_Senha(const QString &password, const PasswordOffsets &offsets)
{
    if (password.size() != 6)
        return {};
    QString out;
    for (int i = 0; i < 6; ++i) {
        const QChar c = password.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return {};
        // Each digit becomes the character whose code is its value plus its position's offset:
        // with an offset of 65, the digit 3 becomes code 68.
        out += QChar(char16_t(c.unicode() - u'0' + offsets[size_t(i)]));
    }
    return out;
}

namespace {

std::mutex g_offsetsLock;
PasswordOffsets g_offsets = kDefaultPasswordOffsets;

// The back office's text, compared in encoded form without an early exit.
bool encodedMatches(const QString &stored, const QString &typed)
{
    const QString expected = Codificar_Senha(typed, passwordOffsets());
    if (expected.isEmpty() || stored.size() != expected.size())
        return false;
    // Compares the UTF-16 units as bytes in time that does not depend on where they first differ.
    return sodium_memcmp(stored.constData(), expected.constData(), size_t(expected.size()) * sizeof(QChar)) == 0;
}

} // namespace

void setPasswordOffsets(const PasswordOffsets &offsets)
{
    const std::lock_guard lock(g_offsetsLock);
    g_offsets = offsets;
}

PasswordOffsets passwordOffsets()
{
    const std::lock_guard lock(g_offsetsLock);
    return g_offsets;
}

bool verifyPassword(const QString &stored, const QString &typed)
{
    if (!sodiumReady())
        return false;
    const QByteArray hash = stored.trimmed().toLatin1();
    if (!hash.startsWith("$argon2id$"))
        return encodedMatches(stored, typed);
    // A hash as long as libsodium's fixed string buffer or longer cannot be a string it produced,
    // so it is refused before verification.
    if (hash.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray utf8 = typed.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), utf8.constData(), static_cast<unsigned long long>(utf8.size()))
        == 0;
}

QString maintenanceCode(const QString &secret, const QDate &day)
{
    if (secret.isEmpty() || !day.isValid() || !sodiumReady())
        return {};
    const QByteArray key = secret.toUtf8();
    const QByteArray message = day.toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
    unsigned char mac[crypto_auth_hmacsha256_BYTES];
    crypto_auth_hmacsha256_state state;
    crypto_auth_hmacsha256_init(&state, reinterpret_cast<const unsigned char *>(key.constData()),
                                static_cast<size_t>(key.size()));
    crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char *>(message.constData()),
                                  static_cast<unsigned long long>(message.size()));
    crypto_auth_hmacsha256_final(&state, mac);
    // Dynamic truncation as one-time password schemes do it: four bytes
    // chosen by the last nibble, read as a 31-bit number.
    const int offset = mac[sizeof mac - 1] & 0x0f;
    const quint32 number = (quint32(mac[offset] & 0x7f) << 24) | (quint32(mac[offset + 1]) << 16)
        | (quint32(mac[offset + 2]) << 8) | quint32(mac[offset + 3]);
    sodium_memzero(mac, sizeof mac);
    // Keeps the last six decimal digits, left-padded with zeros: 42 becomes "000042".
    return QStringLiteral("%1").arg(number % 1000000u, 6, 10, QLatin1Char('0'));
}

} // namespace pdv::data
