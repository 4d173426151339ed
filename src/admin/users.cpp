#include "admin/users.h"

#include "data/passwords.h"
#include "data/transaction.h"
#include "ui/fields.h"

#include <QRegularExpression>

namespace pdv::admin {

namespace {

constexpr int kAbbreviationSize = 15;
constexpr int kNameSize = 50;

Status checkPassword(const QString &password)
{
    if (!isSixDigitPassword(password))
        return Error::of(QStringLiteral("A senha deve ter exatamente 6 dígitos numéricos"));
    return {};
}

Result<QString> hashed(const QString &password)
{
    const QString hash = data::hashPassword(password);
    if (hash.isEmpty())
        return Error::of(QStringLiteral("Não foi possível proteger a senha (memória insuficiente)"));
    return hash;
}

} // namespace

bool isSixDigitPassword(const QString &password)
{
    static const QRegularExpression six(QStringLiteral("^[0-9]{6}$"));
    return six.match(password).hasMatch();
}

Status addUser(data::Database &db, const NewUser &user)
{
    const QString abbreviation = user.abbreviation.trimmed().toUpper();
    if (user.code <= 0)
        return Error::of(QStringLiteral("Informe o código do usuário: um número maior que zero"));
    if (abbreviation.isEmpty() || abbreviation.size() > kAbbreviationSize)
        return Error::of(QStringLiteral("A abreviação deve ter de 1 a %1 caracteres").arg(kAbbreviationSize));
    if (user.name.size() > kNameSize)
        return Error::of(QStringLiteral("O nome deve ter no máximo %1 caracteres").arg(kNameSize));
    if (Status s = checkPassword(user.password); !s)
        return s;
    Result<QString> hash = hashed(user.password);
    if (!hash)
        return hash.error();

    data::Transaction tx(db);
    if (!tx.active())
        return tx.beginStatus();
    if (Status s = tx.lock(QStringLiteral("Usuario")); !s)
        return s;
    Result<bool> codeTaken = db.exists(QStringLiteral("SELECT 1 FROM Usuario WHERE Codigo = ?"), {user.code});
    if (!codeTaken)
        return codeTaken.error();
    if (*codeTaken)
        return Error::of(QStringLiteral("Já existe um usuário com o código %1").arg(user.code), Error::Kind::Conflict);
    Result<bool> nameTaken = db.exists(QStringLiteral("SELECT 1 FROM Usuario WHERE upper(Abreviacao) = ?"), {abbreviation});
    if (!nameTaken)
        return nameTaken.error();
    if (*nameTaken)
        return Error::of(QStringLiteral("Já existe um usuário com a abreviação %1").arg(abbreviation), Error::Kind::Conflict);
    Status s = db.exec(QStringLiteral("INSERT INTO Usuario (Codigo, Abreviacao, Senha, Nome, Demitido) VALUES (?, ?, ?, ?, ?)"),
                       {user.code, abbreviation, *hash, ui::Trocar_Apostrofo(user.name),
                        user.dismissed ? QStringLiteral("S") : QStringLiteral("N")});
    if (!s)
        return s;
    return tx.commit();
}

Status changePassword(data::Database &db, const QString &abbreviation, const QString &password)
{
    const QString abbrev = abbreviation.trimmed().toUpper();
    if (abbrev.isEmpty())
        return Error::of(QStringLiteral("Informe a abreviação do usuário"));
    if (Status s = checkPassword(password); !s)
        return s;
    Result<QString> hash = hashed(password);
    if (!hash)
        return hash.error();
    data::Transaction tx(db);
    if (!tx.active())
        return tx.beginStatus();
    Result<int> changed = db.execCount(QStringLiteral("UPDATE Usuario SET Senha = ? WHERE upper(Abreviacao) = ?"), {*hash, abbrev});
    if (!changed)
        return changed.error();
    if (*changed == 0)
        return Error::of(QStringLiteral("Usuário %1 não cadastrado").arg(abbrev), Error::Kind::NotFound);
    if (*changed > 1)
        return Error::of(QStringLiteral("Há mais de um usuário com a abreviação %1; corrija o cadastro").arg(abbrev),
                         Error::Kind::Conflict);
    return tx.commit();
}

} // namespace pdv::admin
