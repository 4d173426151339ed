#pragma once

#include "platform/result.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

namespace pdv {
class Clock;
}

namespace pdv::card {

// Statuses of a log line.
enum LogStatus { kLogUndone = 0, kLogApproved = 1, kLogRefused = 2 };

// The monthly card payment log: PathBanco + "LOG_TEF/" + "MMyyyy.log", one
// line per outcome: date;time;network;NSU;value;OPERATOR;status;message,
// ended by CR LF, in UTF-8. Several terminals may append to one file on a
// shared folder, so each append holds a lock file beside it.
class CardLog {
public:
    CardLog(QString pathBanco, const Clock &clock, QString operatorAbbreviation = {});

    void setOperator(const QString &abbreviation) { m_operator = abbreviation; }

    QString folder() const;
    QString fileFor(const QDate &month) const;

    // Gravar_Log_TEF. `valueCents` is the value in cents as text ("123456"
    // is logged 1.234,56; empty or not a number 0,00). A field can never
    // break the file's shape: control characters become spaces and ";"
    // becomes ",". A failure never stops a card payment: it is returned,
    // and reported through onFirstFailure once per run.
    Status Gravar_Log_TEF(const QString &network, const QString &nsu, const QString &valueCents, const QString &message,
                          int status);

    // The one line as written (without CR LF), for the given moment.
    QString lineFor(const QDateTime &at, const QString &network, const QString &nsu, const QString &valueCents,
                    const QString &message, int status) const;

    std::function<void(const QString &)> onFirstFailure;

private:
    QString m_pathBanco;
    const Clock &m_clock;
    QString m_operator;
    bool m_reported = false;
};

// Listing the log (the viewer R_LogTef).
struct LogFilter {
    QDate from;
    QDate to;
    int status = -1; // -1 every kind
    QString operatorAbbreviation; // "" every operator
    double value = 0; // 0 every value
    QString network; // "" every network
};

// The kinds of movement the viewer offers, in its order, and the status
// each selects (-1 all; the two administrative kinds select no line, since
// no line carries them).
QStringList logKinds();
int statusOfKind(int kindIndex);

// The viewer's checks of the period, with its messages; "" when the period
// is good. `which` tells the field to focus: 0 start, 1 end.
QString checkPeriod(const QDate &from, const QDate &to, int *which = nullptr);

// The lines of the months from `from` to `to` that pass the filter, each as
// its first eight fields (missing ones blank). A month without a file is
// skipped; a line whose first field is not a date is skipped.
QList<QStringList> listLog(const QString &logFolder, const LogFilter &filter);

} // namespace pdv::card
