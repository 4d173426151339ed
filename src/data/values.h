#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace pdv::data {

// Reading what the database holds: Null reads as 0 or "", any other value
// keeps its sign and value. Dates come back as text from SQLite and as
// date/time values from PostgreSQL; these accept both. "inf", "nan" and
// numbers out of range (a whole number beyond 2^53 read as a double, beyond
// 64 bits as an integer) read as 0, like any junk text.
double numberOf(const QVariant &v);
qint64 integerOf(const QVariant &v);
QString textOf(const QVariant &v);
QDate dateOf(const QVariant &v);
QDateTime dateTimeOf(const QVariant &v);

// What a value looks like when it is bound: dates and times become the
// stored text form ("yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss") on both engines.
QVariant bindable(const QVariant &v);

QString isoDate(const QDate &d);
QString isoDateTime(const QDateTime &dt);

} // namespace pdv::data
