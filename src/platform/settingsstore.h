#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

class QSettings;

namespace pdv {

// The terminal's machine-local settings: an INI file whose keys sit under one
// group, looked up without regard to case (the same key is spelt "Cod_PDV"
// in one place and "Cod_Pdv" in another). All values are text.
class SettingsStore {
public:
    static inline const QString kGroup = QStringLiteral("Iniciar PDV_Zelto");

    explicit SettingsStore(const QString &fileName);
    ~SettingsStore();
    SettingsStore(const SettingsStore &) = delete;
    SettingsStore &operator=(const SettingsStore &) = delete;

    QString fileName() const;

    // "" when the key is missing.
    QString value(const QString &key) const;
    bool contains(const QString &key) const;
    void setValue(const QString &key, const QString &value);
    void remove(const QString &key);
    QStringList keys() const;

    // Writes pending changes; false when the file cannot be written.
    bool sync();

private:
    QString spelling(const QString &key) const;
    QString rawValue(const QString &storedKey, const QString &fallback) const;

    std::unique_ptr<QSettings> m_settings;
    QHash<QString, QString> m_spellings; // lower-case key -> key as stored
};

} // namespace pdv
