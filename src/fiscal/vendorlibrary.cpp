/*
 * call() checks the queued injections before running a call's body, records the call while the log
 * is kept, and hands it to onCall. The list methods read only the recorded calls.
 */
#include "fiscal/vendorlibrary.h"

#include "fiscal/calllog.h"

namespace pdv::fiscal {

QStringList VendorLibrary::callTexts() const
{
    QStringList out;
    for (const VendorCall &c : m_calls)
        out << c.text();
    return out;
}

QStringList VendorLibrary::functionNames() const
{
    QStringList out;
    for (const VendorCall &c : m_calls)
        out << c.function;
    return out;
}

void VendorLibrary::injectResult(int code, int times, const QString &function)
{
    for (int i = 0; i < times; ++i)
        m_injections.append({code, function});
}

int VendorLibrary::call(const QString &function, const QStringList &args, const std::function<int()> &body)
{
    std::optional<int> injected;
    // Injections are taken in queue order: the first with no function name or a matching one is
    // consumed and stops the search.
    for (qsizetype i = 0; i < m_injections.size(); ++i) {
        if (m_injections.at(i).function.isEmpty() || m_injections.at(i).function == function) {
            injected = m_injections.takeAt(i).code;
            break;
        }
    }
    VendorCall c{function, args, 0};
    c.result = injected ? *injected : body();
    if (keepCallLog())
        m_calls.append(c);
    if (onCall)
        onCall(c);
    return c.result;
}

} // namespace pdv::fiscal
