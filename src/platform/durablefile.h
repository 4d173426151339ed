#pragma once

#include "platform/result.h"

#include <QByteArray>
#include <QString>

namespace pdv {

// Files another program takes from a folder (a card client, the back
// office): written whole under a temporary name and moved into place, so the
// reader never sees half a file, and synced (the file and its folder) before
// they count as written, so a crash cannot leave a name without its content.
// A link is never followed: the temporary file is created exclusively with
// O_NOFOLLOW, so a name planted beforehand makes the write fail instead of
// writing through it.

// Creates `path` exclusively (never replacing or following anything),
// writes `bytes`, applies `mode` and syncs the file to disk.
Status createSyncedFile(const QString &path, const QByteArray &bytes, int mode = 0644);

// Syncs a folder, so the names moved into it survive a crash.
Status syncFolder(const QString &folder);

// A name for a temporary file beside `target`, unique to this process and
// call, and never ending in the target's own extension.
QString temporaryNameFor(const QString &target);

// Writes `bytes` to a new temporary file beside `target`, then moves it over
// `target` (replacing it; a link at `target` is refused) and syncs the folder.
Status replaceFileDurably(const QString &target, const QByteArray &bytes, int mode = 0644);

// Same, but fails with Kind::Conflict when `target` exists: nothing is ever
// overwritten.
Status createFileDurably(const QString &target, const QByteArray &bytes, int mode = 0644);

} // namespace pdv
