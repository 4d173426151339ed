/*
 * Moves request, status and answer files between the terminal and one card client folder on disk.
 * writeAtomically stages bytes in a temporary file, renames it into place and syncs the folder,
 * and putRequest sends every request through it. The other calls find files with findFile, read
 * them up to a size cap and delete them with unlink. Nothing is cached beyond the folder path, so
 * every call looks at the disk afresh.
 */
#include "card/clientchannel.h"

#include "card/cardfolders.h"
#include "platform/durablefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pdv::card {

namespace {

Error fileError(const QString &what, const QString &path, int err)
{
    return Error::of(QStringLiteral("%1 %2: %3")
                         .arg(what, QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(err))),
                     Error::Kind::Device, err);
}

// lstat does not follow the link, so a symbolic link at the path is seen as itself.
bool isLink(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool removeFile(const QString &path)
{
    // An empty path, as findFile gives for a missing file, counts as a failed removal without
    // calling unlink.
    return !path.isEmpty() && ::unlink(QFile::encodeName(path).constData()) == 0;
}

} // namespace

Status writeAtomically(const QString &path, const QString &tmpPath, const QByteArray &bytes, int mode)
{
    if (isLink(path))
        return Error::of(
            QStringLiteral("O arquivo %1 é um atalho e não será escrito.").arg(QDir::toNativeSeparators(path)),
            Error::Kind::Refused);
    const QByteArray tmp = QFile::encodeName(tmpPath);
    ::unlink(tmp.constData()); // a leftover (or a planted link) goes first
    if (Status s = createSyncedFile(tmpPath, bytes, mode); !s)
        return s;
    // On failure the temporary file is removed, so no stray temporary file waits for the next
    // write.
    if (std::rename(tmp.constData(), QFile::encodeName(path).constData()) != 0) {
        const int err = errno;
        ::unlink(tmp.constData());
        return fileError(QStringLiteral("Erro ao mover"), path, err);
    }
    return syncFolder(QFileInfo(path).absolutePath());
}

ClientChannel::ClientChannel(QString folder) : m_folder(std::move(folder))
{
}

bool ClientChannel::isRunning() const
{
    return !findFile(m_folder, kActive).isEmpty();
}

Status ClientChannel::putRequest(const CardRecord &request)
{
    const QString reqDir = resolvePath(m_folder, QStringLiteral("Req"));
    if (!QFileInfo(reqDir).isDir())
        return Error::of(
            QStringLiteral("Pasta de requisições do TEF não encontrada: %1").arg(QDir::toNativeSeparators(reqDir)),
            Error::Kind::NotFound);
    // An older spelling of the request ("intpos.001") would stand beside ours.
    const QString old = findFile(m_folder, kRequest);
    // The request is always written under this exact name; an older copy found under another
    // spelling is deleted first, so only one request stands.
    const QString target = QDir(reqDir).filePath(QStringLiteral("IntPos.001"));
    if (!old.isEmpty() && old != target)
        removeFile(old);
    return writeAtomically(target, QDir(reqDir).filePath(QStringLiteral("IntPos.tmp")), request.toBytes());
}

bool ClientChannel::requestInPlace() const
{
    return !findFile(m_folder, kRequest).isEmpty();
}

QByteArray ClientChannel::requestBytes() const
{
    const QString path = findFile(m_folder, kRequest);
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly))
        return {};
    // Reads at most 64 KiB; an empty array means there is no request or it could not be opened.
    return f.read(1 << 16);
}

ClientChannel::Withdraw ClientChannel::withdrawRequest()
{
    const QString path = findFile(m_folder, kRequest);
    if (path.isEmpty())
        return Withdraw::AlreadyTaken;
    // When unlink fails, its errno decides the result: ENOENT means the client removed the file
    // between the lookup and the delete.
    if (removeFile(path))
        return Withdraw::Removed;
    // Only a request that is gone was taken; one that could not be deleted
    // is still there for the client to find.
    return errno == ENOENT ? Withdraw::AlreadyTaken : Withdraw::Stuck;
}

bool ClientChannel::statusPresent() const
{
    return !findFile(m_folder, kStatus).isEmpty();
}

bool ClientChannel::temporaryStatusPresent() const
{
    return !findFile(m_folder, kStatusTmp).isEmpty();
}

bool ClientChannel::adoptTemporaryStatus()
{
    const QString tmp = findFile(m_folder, kStatusTmp);
    if (tmp.isEmpty())
        return false;
    const QString target = resolvePath(m_folder, kStatus);
    // True only if the rename succeeds; false also when there is no temporary status at all.
    return std::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(target).constData()) == 0;
}

void ClientChannel::removeStatus()
{
    removeFile(findFile(m_folder, kStatus));
}

std::optional<QByteArray> ClientChannel::answerBytes() const
{
    const QString path = findFile(m_folder, kAnswer);
    if (path.isEmpty())
        return std::nullopt;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // An answer is a few kilobytes; anything far larger is not one.
    return f.read(1 << 20);
}

void ClientChannel::removeAnswer()
{
    removeFile(findFile(m_folder, kAnswer));
}

bool ClientChannel::answerFolderWorldWritable() const
{
    const QString resp = findFile(m_folder, QStringLiteral("resp/ativo.001"));
    // When ativo.001 is found, its real folder, whatever its case, is checked; otherwise the
    // resolved resp path is used.
    const QString dir = resp.isEmpty() ? resolvePath(m_folder, QStringLiteral("resp")) : QFileInfo(resp).path();
    struct stat st {};
    // A folder that cannot be stat-ed counts as not world-writable.
    if (::stat(QFile::encodeName(dir).constData(), &st) != 0)
        return false;
    return (st.st_mode & S_IWOTH) != 0;
}

} // namespace pdv::card
