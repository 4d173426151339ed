#pragma once

#include <QString>

#include <memory>

class QLockFile;

namespace pdv::shell {

// One running copy of the program per computer and base folder: a lock file
// held for the life of the run. A lock left behind by a copy that crashed
// (its process is gone) is taken over; a live copy's lock never goes stale,
// however long it runs.
class SingleInstance {
public:
    explicit SingleInstance(QString lockFile);
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // False when another copy holds the lock (or the folder is unusable).
    bool acquire();
    bool held() const { return m_held; }
    QString fileName() const { return m_fileName; }

    // The lock file of this computer under a base folder.
    static QString lockFileFor(const QString &baseDir, const QString &host);

    static inline const QString kMessage = QStringLiteral("O Sistema já está sendo executado. Por Favor verifique !!!");

private:
    QString m_fileName;
    std::unique_ptr<QLockFile> m_lock;
    bool m_held = false;
};

} // namespace pdv::shell
