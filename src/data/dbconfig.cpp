#include "data/dbconfig.h"

#include <QUrl>
#include <QUrlQuery>

namespace pdv::data {

bool DbConfig::isPostgresLocation(const QString &location)
{
    const QString l = location.trimmed().toLower();
    return l.startsWith(QLatin1String("postgresql://")) || l.startsWith(QLatin1String("postgres://"));
}

DbConfig DbConfig::fromLocation(const QString &location, const QString &user, const QString &password)
{
    DbConfig c;
    c.location = location.trimmed();
    c.user = user;
    c.password = password;
    if (!isPostgresLocation(c.location)) {
        c.engine = Engine::SQLite;
        c.file = c.location;
        return c;
    }
    c.engine = Engine::PostgreSQL;
    const QUrl url(c.location);
    c.host = url.host().isEmpty() ? QStringLiteral("localhost") : url.host();
    c.port = url.port(5432);
    // The URL path keeps its leading slash, so "/loja" becomes the database name "loja".
    c.database = url.path().mid(1);
    if (!url.userName().isEmpty())
        c.user = url.userName();
    const QUrlQuery q(url);
    if (q.hasQueryItem(QStringLiteral("schema")))
        c.schema = q.queryItemValue(QStringLiteral("schema"));
    return c;
}

QString DbConfig::describe() const
{
    if (engine == Engine::SQLite)
        return file;
    // The user name stays out: it is a credential and this text is shown.
    QString s = QStringLiteral("postgresql://");
    s += host + QLatin1Char(':') + QString::number(port) + QLatin1Char('/') + database;
    return s;
}

} // namespace pdv::data
