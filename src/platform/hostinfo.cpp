/*
 * Returns the machine's host name exactly as Qt reports it.
 */
#include "platform/hostinfo.h"

#include <QSysInfo>

namespace pdv {

QString SystemHostInfo::hostName() const
{
    return QSysInfo::machineHostName();
}

} // namespace pdv
