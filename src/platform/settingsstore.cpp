#include "platform/settingsstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QUrl>

namespace pdv {

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The file holds database passwords and the maintenance secret: only its
// owner may read it. Before the first change is written it is created empty
// that way (a save keeps the permissions of the file it replaces), and a
// wider file is narrowed. A file only read is never created.
void keepPrivate(const QString &fileName, bool create)
{
    QFile file(fileName);
    if (!file.exists()) {
        if (create && file.open(QIODevice::WriteOnly, kOwnerOnly))
            file.close();
        return;
    }
    if (file.permissions() != kOwnerOnly)
        file.setPermissions(kOwnerOnly);
}

} // namespace

SettingsStore::SettingsStore(const QString &fileName)
{
    QFileInfo info(fileName);
    QDir().mkpath(info.absolutePath());
    keepPrivate(fileName, false);
    m_settings = std::make_unique<QSettings>(fileName, QSettings::IniFormat);
    m_settings->beginGroup(kGroup);
    const QStringList stored = m_settings->childKeys();
    for (const QString &key : stored)
        m_spellings.insert(key.toLower(), key);
}

SettingsStore::~SettingsStore()
{
    m_settings->endGroup();
    m_settings->sync();
}

QString SettingsStore::fileName() const
{
    return m_settings->fileName();
}

QString SettingsStore::spelling(const QString &key) const
{
    return m_spellings.value(key.toLower(), key);
}

QString SettingsStore::value(const QString &key) const
{
    const auto it = m_spellings.constFind(key.toLower());
    if (it == m_spellings.constEnd())
        return {};
    const QVariant v = m_settings->value(*it);
    // A hand-edited value with an unquoted comma reads back as a list; the
    // line as written is what the technician meant.
    if (v.metaType().id() == QMetaType::QStringList)
        return rawValue(*it, v.toStringList().join(QLatin1Char(',')));
    return v.toString();
}

QString SettingsStore::rawValue(const QString &storedKey, const QString &fallback) const
{
    QFile file(m_settings->fileName());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return fallback;
    bool inGroup = false;
    const QString header = QStringLiteral("[") + QUrl::toPercentEncoding(kGroup, "_") + QStringLiteral("]");
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inGroup = line.compare(header, Qt::CaseInsensitive) == 0
                || line.compare(QStringLiteral("[") + kGroup + QStringLiteral("]"), Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (inGroup && eq > 0 && line.left(eq).trimmed() == storedKey)
            return line.mid(eq + 1).trimmed();
    }
    return fallback;
}

bool SettingsStore::contains(const QString &key) const
{
    return m_spellings.contains(key.toLower());
}

void SettingsStore::setValue(const QString &key, const QString &value)
{
    const QString stored = spelling(key);
    m_spellings.insert(key.toLower(), stored);
    keepPrivate(m_settings->fileName(), true);
    m_settings->setValue(stored, value);
}

void SettingsStore::remove(const QString &key)
{
    const QString stored = spelling(key);
    m_spellings.remove(key.toLower());
    m_settings->remove(stored);
}

QStringList SettingsStore::keys() const
{
    return m_spellings.values();
}

bool SettingsStore::sync()
{
    m_settings->sync();
    keepPrivate(m_settings->fileName(), false);
    return m_settings->status() == QSettings::NoError;
}

} // namespace pdv
