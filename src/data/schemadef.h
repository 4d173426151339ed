#pragma once

#include "data/dbconfig.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace pdv::data {

// The declared shape of the database, read from the schema text compiled
// into the program (schema/tables.txt). Names keep the spelling of their
// first declaration; they are compared without regard to case.
struct ColumnDef {
    QString name;
    QString type; // as declared: Text, Varchar, Char, Memo, Numeric, Double, Long, Integer,
                  // DateTime, Date, Counter, AutoIncrement
    int size = 0; // Text(n) and friends; 0 when none
    bool notNull = false;

    bool isCounter() const;
    bool isText() const; // Text/Varchar/Char/Memo
    bool isNumber() const; // Numeric/Double/Long/Integer/Counter
    bool isDate() const; // Date/DateTime
    // The column type for the engine. `adding` is true for ALTER TABLE ADD,
    // where SQLite cannot add a key column.
    QString sqlType(Engine engine, bool adding) const;
    // ALTER TABLE ... ADD COLUMN; NOT NULL is left out: the rows already
    // there have no value.
    QString addSql(Engine engine, const QString &table) const;
};

struct TableDef {
    QString name;
    QList<ColumnDef> columns;
    // Made only on a brand-new database (the migrations' tracking tables:
    // on an older database their absence is what starts the migrations).
    bool freshOnly = false;

    const ColumnDef *column(const QString &name) const;
    QString createSql(Engine engine) const;
};

struct IndexDef {
    QString name;
    QString table;
    QStringList columns;
    bool unique = false;
};

struct SchemaDef {
    QList<TableDef> tables;
    QList<IndexDef> indexes;
    QStringList errors; // lines of the text that could not be read

    const TableDef *table(const QString &name) const;

    // Reads the schema notation (see schema/tables.txt).
    static SchemaDef parse(const QString &text);
    // The schema compiled into the program, read once.
    static const SchemaDef &builtin();
};

} // namespace pdv::data
