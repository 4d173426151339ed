#pragma once

#include <QString>

namespace pdv::data {

enum class Engine { SQLite, PostgreSQL };

// Where a database lives. The terminal's settings give a location text:
// a SQLite file path, or "postgresql://[user@]host[:port]/dbname" for the
// shop's shared PostgreSQL server. Passwords are separate settings and never
// part of the location, of a message or of a log line.
struct DbConfig {
    Engine engine = Engine::SQLite;
    QString location; // as the settings hold it
    QString file; // SQLite
    QString host; // PostgreSQL
    int port = 5432;
    QString database;
    QString user;
    QString password;
    QString schema; // optional PostgreSQL schema put first on the search path

    static bool isPostgresLocation(const QString &location);
    // `user` and `password` apply when the location names no user.
    static DbConfig fromLocation(const QString &location, const QString &user = {}, const QString &password = {});
    // The location with nothing secret in it, for messages.
    QString describe() const;
};

} // namespace pdv::data
