/*
 * Validates and stores the six-digit passwords of users and customers, keeping only the hash that
 * data::hashPassword returns. addUser checks the code, abbreviation and name first. Then, in one
 * transaction, it locks Usuario, refuses a taken code or abbreviation and inserts the row.
 * changePassword and changeCustomerPassword describe their target row as a PasswordRow and hand it
 * to storePassword, which commits only when exactly one row was updated.
 */
#include "admin/users.h"

#include "data/passwords.h"
#include "data/transaction.h"
#include "ui/fields.h"

#include <QRegularExpression>

namespace pdv::admin {

namespace {

// Length limits that addUser checks, counted in QString units; the abbreviation is measured after
// trimming.
constexpr int kAbbreviationSize = 15;
constexpr int kNameSize = 50;

// The one row whose password changes.
struct PasswordRow {
    const char *table;
    // Spliced into the SQL text by arg, so it must be a fixed literal; only key is bound as a
    // parameter.
    const char *condition; // names the row with one bound value
    QVariant key;
    QString notFound;
    QString several;
};

// The hash goes to exactly one row: with none or several nothing is written.
Status storePassword(data::Database &db, const PasswordRow &row, const QString &password)
{
    // Validating and hashing before the transaction means a malformed password never opens one.
    Result<QString> hash = hashSixDigitPassword(password);
    if (!hash)
        return hash.error();
    data::Transaction tx(db);
    if (!tx.active())
        return tx.beginStatus();
    Result<int> changed = db.execCount(
        QStringLiteral("UPDATE %1 SET Senha = ? WHERE %2").arg(QLatin1String(row.table), QLatin1String(row.condition)),
        {*hash, row.key});
    if (!changed)
        return changed.error();
    // Each early return skips commit; e.g. two Usuario rows matching "ANA" give changed == 2 and a
    // Conflict error.
    if (*changed == 0)
        return Error::of(row.notFound, Error::Kind::NotFound);
    if (*changed > 1)
        return Error::of(row.several, Error::Kind::Conflict);
    return tx.commit();
}

} // namespace

bool isSixDigitPassword(const QString &password)
{
    // Anchored at both ends, so "12345", "1234567" and " 123456" all fail, and only ASCII digits
    // count; static, so it is compiled once.
    static const QRegularExpression six(QStringLiteral("^[0-9]{6}$"));
    return six.match(password).hasMatch();
}

Result<QString> hashSixDigitPassword(const QString &password)
{
    if (!isSixDigitPassword(password))
        return Error::of(QStringLiteral("A senha deve ter exatamente 6 dígitos numéricos"));
    const QString hash = data::hashPassword(password);
    // An empty hash from hashPassword is taken as its failure.
    if (hash.isEmpty())
        return Error::of(QStringLiteral("Não foi possível proteger a senha (memória insuficiente)"));
    return hash;
}

Status addUser(data::Database &db, const NewUser &user)
{
    // "  ana " becomes "ANA" (3 characters), and that normalised form is both checked and stored.
    const QString abbreviation = user.abbreviation.trimmed().toUpper();
    if (user.code <= 0)
        return Error::of(QStringLiteral("Informe o código do usuário: um número maior que zero"));
    if (abbreviation.isEmpty() || abbreviation.size() > kAbbreviationSize)
        return Error::of(QStringLiteral("A abreviação deve ter de 1 a %1 caracteres").arg(kAbbreviationSize));
    if (user.name.size() > kNameSize)
        return Error::of(QStringLiteral("O nome deve ter no máximo %1 caracteres").arg(kNameSize));
    Result<QString> hash = hashSixDigitPassword(user.password);
    if (!hash)
        return hash.error();

    data::Transaction tx(db);
    if (!tx.active())
        return tx.beginStatus();
    // The lock is taken before the two existence checks so that checking and inserting happen
    // under it in the same transaction.
    if (Status s = tx.lock(QStringLiteral("Usuario")); !s)
        return s;
    Result<bool> codeTaken = db.exists(QStringLiteral("SELECT 1 FROM Usuario WHERE Codigo = ?"), {user.code});
    if (!codeTaken)
        return codeTaken.error();
    if (*codeTaken)
        return Error::of(QStringLiteral("Já existe um usuário com o código %1").arg(user.code), Error::Kind::Conflict);
    // Comparing upper(Abreviacao) makes an existing lower-case "ana" collide with "ANA" too.
    Result<bool> nameTaken =
        db.exists(QStringLiteral("SELECT 1 FROM Usuario WHERE upper(Abreviacao) = ?"), {abbreviation});
    if (!nameTaken)
        return nameTaken.error();
    if (*nameTaken)
        return Error::of(QStringLiteral("Já existe um usuário com a abreviação %1").arg(abbreviation),
                         Error::Kind::Conflict);
    Status s = db.exec(
        QStringLiteral("INSERT INTO Usuario (Codigo, Abreviacao, Senha, Nome, Demitido) VALUES (?, ?, ?, ?, ?)"),
        {user.code, abbreviation, *hash, ui::Trocar_Apostrofo(user.name),
         user.dismissed ? QStringLiteral("S") : QStringLiteral("N")});
    if (!s)
        return s;
    return tx.commit();
}

Status changePassword(data::Database &db, const QString &abbreviation, const QString &password)
{
    // Same trimming and upper-casing as addUser, so the upper(Abreviacao) lookup finds the stored
    // row.
    const QString abbrev = abbreviation.trimmed().toUpper();
    if (abbrev.isEmpty())
        return Error::of(QStringLiteral("Informe a abreviação do usuário"));
    return storePassword(db,
                         {"Usuario", "upper(Abreviacao) = ?", abbrev,
                          QStringLiteral("Usuário %1 não cadastrado").arg(abbrev),
                          QStringLiteral("Há mais de um usuário com a abreviação %1; corrija o cadastro").arg(abbrev)},
                         password);
}

Status changeCustomerPassword(data::Database &db, qint64 code, const QString &password)
{
    // Zero or negative codes are refused before any database access.
    if (code <= 0)
        return Error::of(QStringLiteral("Informe o código do cliente: um número maior que zero"));
    return storePassword(db,
                         {"Cliente", "Codigo = ?", code, QStringLiteral("Cliente %1 não cadastrado").arg(code),
                          QStringLiteral("Há mais de um cliente com o código %1; corrija o cadastro").arg(code)},
                         password);
}

} // namespace pdv::admin
