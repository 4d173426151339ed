#pragma once

#include "data/dbconfig.h"
#include "platform/settingsstore.h"

#include <QString>

#include <array>

namespace pdv::data {

// The machine-local settings of this terminal (database locations, folders,
// printer ports per document, serial ports, coupon width, card client), over
// the INI settings store. Folder values end with "/" as the program joins
// file names straight onto them; backslashes read as "/".
class TerminalSettings {
public:
    // Document kinds of Porta_Impressao.
    enum DocumentKind { Sale = 0, CashReport = 1, Receivable = 2, Exchange = 3, Reprint = 4, Booklet = 5 };

    TerminalSettings(SettingsStore &store, QString baseDir);

    SettingsStore &store() { return m_store; }
    QString baseDir() const { return m_baseDir; }

    QString value(const QString &key) const;
    void setValue(const QString &key, const QString &value);
    bool sync() { return m_store.sync(); }

    // First start on this computer (PathBanco empty): writes every default
    // below the base folder; also "1" for Porta_Com and Versao_Sweda when
    // missing or 0. Returns true when the first-run defaults were written.
    bool applyStartupDefaults();

    QString pathBanco() const { return folder(QStringLiteral("PathBanco")); }
    QString pathFiscal() const { return folder(QStringLiteral("PathFiscal")); }
    QString pathVendas() const { return folder(QStringLiteral("PathVendas")); }
    QString pathHelp() const { return folder(QStringLiteral("PathHelp")); }
    QString folder(const QString &key) const;

    int terminalNumber() const; // Cod_PDV
    int couponColumns() const; // Colunas_Cupom: 0 or junk gives 42
    QString condensedPrint() const; // Condensado_Matricial, character 15 by default
    bool usesCardClient() const; // Usar_TEF as a number: non-zero
    int scannerPort() const; // Porta_Leitor: 0 gives 1
    int fiscalPort() const; // Porta_Com

    // The printer port of a document kind ("LPT1:" when empty).
    QString Porta_Impressao(int kind) const;
    static QString portKey(int kind);
    // The seven document tags whose ports are kept ("venda", "reimpressao", ...).
    static QStringList documentTags();

    // The device or file a port name ("LPT1:", "COM2:", "\\server\printer")
    // stands for: the mapping key Dispositivo_<name>, else a file of that
    // name in the base folder's printer folder.
    QString deviceForPort(const QString &port) const;
    // The serial device of a port number (Dispositivo_COM<n>, default /dev/ttyS<n-1>).
    QString serialDevice(int portNumber) const;

    DbConfig localDatabase() const;
    DbConfig serverDatabase() const;
    // The limits on database waits, in seconds: Banco_Espera_Conexao,
    // Banco_Espera_Bloqueio, Banco_Espera_Comando, Banco_Espera_Transacao,
    // Banco_Keepalive (0 turns one off; empty, junk or negative gives the
    // default).
    DbLimits databaseLimits() const;

    // The six offsets of the back office's password encoding
    // (Deslocamentos_Senha, "65,71,80,66,75,90"); anything but six numbers
    // from 32 to 1000 gives the defaults.
    std::array<int, 6> passwordOffsets() const;

    // The maintenance login's secret; empty means no maintenance login.
    QString maintenanceSecret() const { return value(QStringLiteral("Chave_Manutencao")); }

    // Card client folders (three installations).
    QString cardClientFolder() const { return folder(QStringLiteral("Pasta_TEF")); }
    QString cardClientDiscFolder() const { return folder(QStringLiteral("Pasta_TEF_Disc")); }
    QString cardClientMaxicredFolder() const { return folder(QStringLiteral("Pasta_TEF_Maxicred")); }

    // A whole number setting; junk or empty gives the fallback.
    int number(const QString &key, int fallback) const;

    // The customer photo folder derived from the server database location.
    static QString photoFolderFor(const QString &serverLocation);

private:
    QString under(const QString &relative) const;

    SettingsStore &m_store;
    QString m_baseDir;
};

} // namespace pdv::data
