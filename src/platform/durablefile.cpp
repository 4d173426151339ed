/*
 * Writes files so that a reader never sees them half done. createSyncedFile writes and fsyncs a
 * new file under a temporary name from temporaryNameFor. moveDurably then renames it into place,
 * either replacing the target or refusing to, and finally syncs the folder. replaceFileDurably and
 * createFileDurably are thin entry points that only choose between replacing and not replacing.
 */
#include "platform/durablefile.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pdv {

namespace {

// EEXIST becomes Kind::Conflict, so the retry loop and callers of createFileDurably can tell a
// name clash apart from a device failure. Every other errno is Kind::Device.
Error fileError(const QString &what, const QString &path, int err)
{
    return Error::of(QStringLiteral("%1 %2: %3")
                         .arg(what, QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(err))),
                     err == EEXIST ? Error::Kind::Conflict : Error::Kind::Device, err);
}

// lstat does not follow the link, so this is true only when the name itself is a link. A missing
// name gives false.
bool isLink(const QByteArray &path)
{
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Moves `from` to `to` only when `to` does not exist, in one step: a file
// that appeared meanwhile is never replaced. Where the file system cannot
// rename that way, a hard link does the same.
int moveWithoutReplacing(const QByteArray &from, const QByteArray &to)
{
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    // These errors mean the kernel or file system cannot rename without replacing, so the hard
    // link takes over. Any other error, such as EEXIST, is returned unchanged.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return errno;
#endif
    // link fails with EEXIST when `to` exists. On success the temporary name is dropped, and the
    // content remains only under `to`.
    if (::link(from.constData(), to.constData()) != 0)
        return errno;
    ::unlink(from.constData());
    return 0;
}

Status moveDurably(const QString &target, const QByteArray &bytes, int mode, bool replace)
{
    const QByteArray to = QFile::encodeName(target);
    if (isLink(to))
        return Error::of(
            QStringLiteral("O arquivo %1 é um atalho e não será escrito.").arg(QDir::toNativeSeparators(target)),
            Error::Kind::Refused);
    QString temp;
    Status created;
    // A clash with another writer's temporary name only means drawing again.
    for (int attempt = 0; attempt < 8; ++attempt) {
        temp = temporaryNameFor(target);
        created = createSyncedFile(temp, bytes, mode);
        // The loop stops on success or on any error that is not a name clash. After eight clashes,
        // the last Conflict is returned.
        if (created || created.error().kind != Error::Kind::Conflict)
            break;
    }
    if (!created)
        return created;
    const QByteArray from = QFile::encodeName(temp);
    // std::rename replaces the target in one step, while the other path never overwrites it.
    const int err =
        replace ? (std::rename(from.constData(), to.constData()) == 0 ? 0 : errno) : moveWithoutReplacing(from, to);
    // The temporary file is removed, so a failed move leaves no stray file beside the target.
    if (err != 0) {
        ::unlink(from.constData());
        return fileError(QStringLiteral("Erro ao mover"), target, err);
    }
    return syncFolder(QFileInfo(target).absolutePath());
}

} // namespace

Status createSyncedFile(const QString &path, const QByteArray &bytes, int mode)
{
    const QByteArray name = QFile::encodeName(path);
    // O_EXCL makes an existing name, a link included, fail with EEXIST instead of being opened.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0)
        return fileError(QStringLiteral("Erro ao criar"), path, errno);
    qsizetype written = 0;
    while (written < bytes.size()) {
        // write may take fewer bytes than asked, so the loop continues from `written`. An
        // interrupted call (EINTR) is simply retried.
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int err = errno;
            ::close(fd);
            ::unlink(name.constData());
            return fileError(QStringLiteral("Erro ao gravar"), path, err);
        }
        written += n;
    }
    ::fchmod(fd, mode_t(mode));
    if (::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        ::unlink(name.constData());
        return fileError(QStringLiteral("Erro ao gravar"), path, err);
    }
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(name.constData());
        return fileError(QStringLiteral("Erro ao gravar"), path, err);
    }
    return success();
}

Status syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return fileError(QStringLiteral("Erro ao abrir a pasta"), folder, errno);
    // Some file systems cannot sync a folder (EINVAL): their renames are
    // as durable as they get.
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    // errno is saved before close, which may change it.
    const int err = errno;
    ::close(fd);
    if (!synced)
        return fileError(QStringLiteral("Erro ao gravar a pasta"), folder, err);
    return success();
}

QString temporaryNameFor(const QString &target)
{
    static QAtomicInteger<quint32> counter;
    // The result is the target plus ".pid-count-random.tmp", with the random part as eight hex
    // digits. The process id separates programs and the counter separates calls within this one.
    return target
        + QStringLiteral(".%1-%2-%3.tmp")
              .arg(QCoreApplication::applicationPid())
              .arg(counter.fetchAndAddRelaxed(1))
              .arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
}

Status replaceFileDurably(const QString &target, const QByteArray &bytes, int mode)
{
    return moveDurably(target, bytes, mode, true);
}

Status createFileDurably(const QString &target, const QByteArray &bytes, int mode)
{
    return moveDurably(target, bytes, mode, false);
}

} // namespace pdv
