#pragma once

#include <QString>

namespace pdv::data {

enum class Engine { SQLite, PostgreSQL };

// How long the program waits on the database before it gives up with an
// error the operator can retry. No wait is left open-ended: a lock held by
// another terminal, a statement that never ends, a transaction left idle and
// a server that vanished without closing the connection all end within
// these. Zero turns one limit off.
struct DbLimits {
    int connectSeconds = 10; // opening (and reopening) a connection
    int lockMs = 10000; // waiting for a lock another connection holds
    int statementMs = 120000; // one statement
    int idleTransactionMs = 300000; // a transaction left open with nothing running (PostgreSQL)
    int keepaliveSeconds = 30; // silence before the peer is probed; dead after a few more (PostgreSQL)
};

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
    DbLimits limits;

    static bool isPostgresLocation(const QString &location);
    // `user` and `password` apply when the location names no user.
    static DbConfig fromLocation(const QString &location, const QString &user = {}, const QString &password = {});
    // The location with nothing secret in it, for messages.
    QString describe() const;
};

} // namespace pdv::data
