#pragma once

// Where the fiscal pieces keep their files and line settings, read from the
// terminal's settings (keys in brackets; defaults under the base folder):
//   [ECF_Estado]  the emulated printer's state     <base>/fiscal/ecf-estado.json
//   [ECF_Fita]    its printed tape                 <base>/fiscal/fita-ecf.txt
//   [Bemafi32_INI] the Bematech driver's configuration files, ";"-separated,
//                 in search order                  <base>/fiscal/bemafi32.ini
//   [Velocidade_ECF] baud of the command-string printer      9600
//   [Tempo_Resposta_ECF] its reply time-out in milliseconds  5000
// The X reading log is "LeituraX.Zlt" in PathBanco.

#include "fiscal/fiscalprinter.h"
#include "fiscal/maintenance.h"

namespace pdv::data {
class TerminalSettings;
}

namespace pdv::fiscal {

struct EcfFiles {
    QString state;
    QString tape;
};

EcfFiles ecfFilesFrom(const data::TerminalSettings &settings);
SerialLine serialLineFrom(const data::TerminalSettings &settings);
MaintenanceSettings maintenanceSettingsFrom(const data::TerminalSettings &settings);

} // namespace pdv::fiscal
