#pragma once

#include <QString>

#include <utility>

namespace pdv::fiscal {

struct FiscalResult;
namespace detail {
// Every failure leaves a diagnostic line (fiscal/logging.h).
void logFailure(const FiscalResult &result);
} // namespace detail

// What one fiscal printer operation did. Every operation of every model
// answers with one of these, so a refused or unanswered command can never be
// taken for a printed one:
//   Done         - the printer accepted the command;
//   Failed       - the printer (or its library) refused it or did not answer;
//                  `text` says why in the operator's words, `code` holds the
//                  driver's own number when there is one;
//   NotAvailable - the configured model has no such operation (or no model
//                  is configured): nothing was sent and nothing failed.
// `value` carries what a reading returns (coupon number, fiscal flags).
// `deviceTrouble` marks a failure that trying again may cure (no answer,
// end of paper, a garbled line) as opposed to a refusal of the command;
// `shown` tells that a sequence already put the reason on screen.
struct FiscalResult {
    enum class Outcome { Done, Failed, NotAvailable };

    Outcome outcome = Outcome::Done;
    int code = 0;
    QString text;
    qint64 value = 0;
    bool deviceTrouble = false;
    bool shown = false;
    QString title; // the message box title the text goes with ("" = product name)

    bool ok() const { return outcome == Outcome::Done; }
    bool failed() const { return outcome == Outcome::Failed; }
    bool notAvailable() const { return outcome == Outcome::NotAvailable; }
    explicit operator bool() const { return ok(); }

    static FiscalResult done(qint64 value = 0, int code = 0)
    {
        FiscalResult r;
        r.value = value;
        r.code = code;
        return r;
    }
    static FiscalResult failure(QString text, int code = 0)
    {
        FiscalResult r;
        r.outcome = Outcome::Failed;
        r.text = std::move(text);
        r.code = code;
        detail::logFailure(r);
        return r;
    }
    static FiscalResult trouble(QString text, int code = 0)
    {
        FiscalResult r = failure(std::move(text), code);
        r.deviceTrouble = true;
        return r;
    }
    static FiscalResult unavailable(QString why = QString())
    {
        FiscalResult r;
        r.outcome = Outcome::NotAvailable;
        r.text = std::move(why);
        return r;
    }
};

} // namespace pdv::fiscal
