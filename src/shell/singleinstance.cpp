#include "shell/singleinstance.h"

#include "shell/tabelastrabalho.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

namespace pdv::shell {

SingleInstance::SingleInstance(QString lockFile) : m_fileName(std::move(lockFile))
{
}

SingleInstance::~SingleInstance()
{
    if (m_lock && m_held)
        m_lock->unlock();
}

bool SingleInstance::acquire()
{
    if (m_held)
        return true;
    QDir().mkpath(QFileInfo(m_fileName).absolutePath());
    m_lock = std::make_unique<QLockFile>(m_fileName);
    // Only a dead owner makes the lock stale: the default 30 seconds would
    // let a second copy in while the first one is still selling.
    m_lock->setStaleLockTime(0);
    m_held = m_lock->tryLock(0);
    return m_held;
}

QString SingleInstance::lockFileFor(const QString &baseDir, const QString &host)
{
    // The base folder may sit on a shared drive: one lock per computer.
    return QDir(baseDir).filePath(QStringLiteral("pdv-%1.lock").arg(hostParaTabela(host)));
}

} // namespace pdv::shell
