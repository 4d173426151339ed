#include "data/values.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace pdv::data {

namespace {

// "inf", "nan" and what overflows a double are junk, read as 0 like any
// other text that is not a number: they would otherwise poison every sum.
double finiteOr0(double d)
{
    return std::isfinite(d) ? d : 0.0;
}

double parsedNumber(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::Bool:
        return v.toDouble();
    default:
        break;
    }
    QString s = v.toString().trimmed();
    if (s.isEmpty())
        return 0.0;
    bool ok = false;
    double d = QLocale::c().toDouble(s, &ok);
    if (ok)
        return d;
    // Text columns sometimes hold numbers typed the Brazilian way.
    d = QLocale::c().toDouble(s.replace(QLatin1Char(','), QLatin1Char('.')), &ok);
    return ok ? d : 0.0;
}

} // namespace

double numberOf(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return 0.0;
    return finiteOr0(parsedNumber(v));
}

qint64 integerOf(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return 0;
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        return v.toLongLong();
    case QMetaType::UInt:
    case QMetaType::ULongLong: {
        const qulonglong u = v.toULongLong();
        return u > qulonglong(std::numeric_limits<qint64>::max()) ? 0 : qint64(u);
    }
    default:
        break;
    }
    // Whole numbers beyond 2^53 are not held exactly by a double; a value
    // past that is refused rather than turned into another number.
    constexpr double kExact = 9007199254740992.0;
    const double d = numberOf(v);
    if (d >= kExact || d <= -kExact)
        return 0;
    return static_cast<qint64>(d < 0 ? d - 0.5 : d + 0.5);
}

QString textOf(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return {};
    if (v.metaType().id() == QMetaType::Double) {
        // Whole numbers held in doubles read back without ".0".
        return QString::number(v.toDouble(), 'g', 15);
    }
    return v.toString();
}

QDate dateOf(const QVariant &v)
{
    return dateTimeOf(v).date();
}

QDateTime dateTimeOf(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return {};
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.metaType().id() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    const QString s = v.toString().trimmed();
    if (s.isEmpty())
        return {};
    for (const char *fmt : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz",
                            "yyyy-MM-ddTHH:mm:ss.zzz", "yyyy-MM-dd", "dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy"}) {
        const QDateTime dt = QDateTime::fromString(s, QLatin1String(fmt));
        if (dt.isValid())
            return dt;
        const QDate d = QDate::fromString(s, QLatin1String(fmt));
        if (d.isValid())
            return QDateTime(d, QTime(0, 0));
    }
    return {};
}

QString isoDate(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

QString isoDateTime(const QDateTime &dt)
{
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QVariant bindable(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return v;
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return isoDate(v.toDate());
    case QMetaType::QDateTime:
        return isoDateTime(v.toDateTime());
    default:
        return v;
    }
}

} // namespace pdv::data
