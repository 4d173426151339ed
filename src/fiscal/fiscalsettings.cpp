/*
 * Turns terminal settings keys into the emulator's file paths, the serial line parameters and the
 * maintenance file locations, using a default wherever a key is empty.
 */
#include "fiscal/fiscalsettings.h"

#include "data/terminalsettings.h"

#include <QDir>

namespace pdv::fiscal {

namespace {

QString orDefault(const data::TerminalSettings &s, const QString &key, const QString &relative)
{
    const QString v = s.value(key).trimmed();
    // A value made only of spaces counts as empty, so the default relative path is joined onto the
    // base folder.
    return v.isEmpty() ? QDir(s.baseDir()).filePath(relative) : v;
}

} // namespace

EcfFiles ecfFilesFrom(const data::TerminalSettings &s)
{
    return {orDefault(s, QStringLiteral("ECF_Estado"), QStringLiteral("fiscal/ecf-estado.json")),
            orDefault(s, QStringLiteral("ECF_Fita"), QStringLiteral("fiscal/fita-ecf.txt"))};
}

SerialLine serialLineFrom(const data::TerminalSettings &s)
{
    SerialLine line;
    line.baud = s.number(QStringLiteral("Velocidade_ECF"), 9600);
    line.readTimeoutMs = s.number(QStringLiteral("Tempo_Resposta_ECF"), 5000);
    // A zero or negative time-out becomes 5000 ms; the baud rate is taken as given.
    if (line.readTimeoutMs <= 0)
        line.readTimeoutMs = 5000;
    return line;
}

MaintenanceSettings maintenanceSettingsFrom(const data::TerminalSettings &s)
{
    MaintenanceSettings m;
    // The file name is appended directly to PathBanco, with no separator added.
    m.xReadingLog = s.pathBanco() + QStringLiteral("LeituraX.Zlt");
    const QString list = orDefault(s, QStringLiteral("Bemafi32_INI"), QStringLiteral("fiscal/bemafi32.ini"));
    // Empty pieces are dropped and each kept piece is trimmed: "a.ini; ;b.ini" gives "a.ini" and
    // "b.ini".
    for (const QString &p : list.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        m.bemafiIniCandidates << p.trimmed();
    return m;
}

} // namespace pdv::fiscal
