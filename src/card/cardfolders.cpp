/*
 * Maps the three client installations to their recovery-file keys, their card network window
 * numbers and their configured folders, builds the folder set from the terminal's settings, and
 * finds paths without regard to case. findFile and resolvePath both walk a relative path one part
 * at a time through entryIgnoringCase. findFile gives up at the first missing part. resolvePath
 * keeps the given spelling of any missing part, so it can name a file that does not exist yet.
 * withSlash gives the default state folder its normalised separators and trailing slash.
 */
#include "card/cardfolders.h"

#include "data/terminalsettings.h"

#include <QDir>
#include <QFileInfo>

namespace pdv::card {

namespace {

QString withSlash(QString path)
{
    // Backslashes become "/" so a Windows-style setting joins correctly. An empty path stays empty
    // rather than becoming "/".
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

// The entry of `dir` whose name equals `name` ignoring case; "" when none.
QString entryIgnoringCase(const QDir &dir, const QString &name, QDir::Filters filters)
{
    // The exact spelling is tried first, which spares a directory listing in the usual case.
    // Otherwise Hidden and System entries are listed too, so that no entry is missed.
    if (QFileInfo::exists(dir.filePath(name)))
        return name;
    const QStringList names = dir.entryList(filters | QDir::Hidden | QDir::System);
    for (const QString &n : names)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return n;
    return {};
}

} // namespace

QString installationKey(Installation installation)
{
    switch (installation) {
    case Installation::Dial:
        return QStringLiteral("tef_dial");
    case Installation::Disc:
        return QStringLiteral("Tef_disc");
    case Installation::Maxicred:
        return QStringLiteral("Maxicred");
    }
    // An out-of-range enum value falls back to Dial's key, just as folder() falls back to the dial
    // folder.
    return QStringLiteral("tef_dial");
}

std::optional<Installation> installationFromKey(const QString &key)
{
    // The key is trimmed and compared ignoring case, so " TEF_DIAL " gives Dial and "tef_disc"
    // gives Disc.
    for (Installation i : {Installation::Dial, Installation::Disc, Installation::Maxicred})
        if (installationKey(i).compare(key.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    return std::nullopt;
}

std::optional<Installation> installationFromNumber(int number)
{
    // This relies on the enum values being exactly 1 to 3; 0 or 4 give nullopt.
    if (number >= 1 && number <= 3)
        return static_cast<Installation>(number);
    return std::nullopt;
}

QString CardFolders::folder(Installation installation) const
{
    switch (installation) {
    case Installation::Dial:
        return dial;
    case Installation::Disc:
        return disc;
    case Installation::Maxicred:
        return maxicred;
    }
    return dial;
}

CardFolders CardFolders::from(const data::TerminalSettings &settings)
{
    CardFolders f;
    f.dial = settings.cardClientFolder();
    f.disc = settings.cardClientDiscFolder();
    f.maxicred = settings.cardClientMaxicredFolder();
    f.database = settings.pathBanco();
    f.state = settings.folder(QStringLiteral("Pasta_TEF_Pendente"));
    // When Pasta_TEF_Pendente is unset, a base folder of "C:\pdv" gives "C:/pdv/TEF/".
    if (f.state.isEmpty())
        f.state = withSlash(settings.baseDir() + QStringLiteral("/TEF"));
    return f;
}

QString findFile(const QString &folder, const QString &relative)
{
    if (folder.trimmed().isEmpty())
        return {};
    QDir dir(folder);
    // With SkipEmptyParts, "resp//IntPos.Sts" and "/resp/IntPos.Sts" walk the same two parts as
    // "resp/IntPos.Sts".
    const QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (int i = 0; i < parts.size(); ++i) {
        if (!dir.exists())
            return {};
        const bool last = i == parts.size() - 1;
        // Only files match the last part and only directories match the parts before it, so a
        // folder named like the wanted file is never returned.
        const QString found =
            entryIgnoringCase(dir, parts.at(i), last ? QDir::Files : QDir::Dirs | QDir::NoDotAndDotDot);
        if (found.isEmpty())
            return {};
        if (last)
            return dir.filePath(found);
        dir.setPath(dir.filePath(found));
    }
    // Reached only when `relative` has no parts, so an empty relative path finds nothing.
    return {};
}

QString resolvePath(const QString &folder, const QString &relative)
{
    QDir dir(folder);
    const QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (int i = 0; i < parts.size(); ++i) {
        const bool last = i == parts.size() - 1;
        // Once a folder is missing, nothing more is listed and every remaining part keeps its
        // given spelling. For example, with "Resp" present, "resp/intpos.001" becomes
        // "<folder>/Resp/intpos.001".
        QString name = dir.exists()
            ? entryIgnoringCase(dir, parts.at(i), last ? QDir::Files : QDir::Dirs | QDir::NoDotAndDotDot)
            : QString();
        if (name.isEmpty())
            name = parts.at(i);
        if (last)
            return dir.filePath(name);
        dir.setPath(dir.filePath(name));
    }
    return dir.path();
}

} // namespace pdv::card
