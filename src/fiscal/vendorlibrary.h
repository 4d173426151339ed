#pragma once

// What every stand-in of a printer maker's library shares: it records each
// call as the program made it (function name and argument texts) with the
// code it answered, and a test can make the next calls answer a code of its
// own choosing without reaching the printer.

#include "fiscal/ecfemulator.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace pdv::fiscal {

struct VendorCall {
    QString function;
    QStringList args;
    int result = 0;
    // "Bematech_FI_VendeItemDepartamento(10,ARROZ,I1,...)"
    QString text() const { return function + QLatin1Char('(') + args.join(QLatin1Char(',')) + QLatin1Char(')'); }
};

class VendorLibrary {
public:
    explicit VendorLibrary(EcfEmulator &ecf) : m_ecf(ecf) {}
    virtual ~VendorLibrary() = default;

    EcfEmulator &printer() { return m_ecf; }

    const QList<VendorCall> &calls() const { return m_calls; }
    QStringList callTexts() const;
    QStringList functionNames() const;
    void clearCalls() { m_calls.clear(); }

    // The next `times` calls (of any function, or of the one named) answer
    // `code` and do nothing.
    void injectResult(int code, int times = 1, const QString &function = QString());

    // Every call passes here before it is recorded, so a test can watch the
    // order of calls and waits together.
    std::function<void(const VendorCall &)> onCall;

protected:
    // Runs `body` unless an injected code answers first; records the call.
    int call(const QString &function, const QStringList &args, const std::function<int()> &body);

    EcfEmulator &m_ecf;

private:
    struct Injection {
        int code;
        QString function;
    };
    QList<Injection> m_injections;
    QList<VendorCall> m_calls;
};

} // namespace pdv::fiscal
