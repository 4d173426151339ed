#pragma once

#include <QString>

namespace pdv::data {

// Table and column names reach SQL text only from the program's own
// constants; this is the check that they hold nothing else.
inline bool isSafeIdentifier(const QString &name)
{
    if (name.isEmpty() || name.size() > 63)
        return false;
    for (QChar c : name) {
        const char16_t u = c.unicode();
        const bool ok = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_';
        if (!ok)
            return false;
    }
    return true;
}

} // namespace pdv::data
