/*
 * Turns the raw strings of a SettingsStore, held by reference, into folders, numbers, ports,
 * device paths and database configurations, each with a fallback. Every accessor reads the store
 * again on each call; nothing is cached here. Paths below the installation go through under(),
 * which joins the cleaned base folder and a relative path. applyStartupDefaults() writes the store
 * and ends with sync(). It also derives the customer photo folder from the server database
 * location through photoFolderFor().
 */
#include "data/terminalsettings.h"

#include "data/passwords.h"

#include <QDir>

namespace pdv::data {

namespace {

// Empty stays empty, so an unset folder reads as "" rather than "/"; "C:\Loja\Banco" becomes
// "C:/Loja/Banco/".
QString withSlash(QString path)
{
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

} // namespace

// cleanPath drops a trailing slash ("/opt/pdv/" becomes "/opt/pdv"), so under() can add exactly
// one.
TerminalSettings::TerminalSettings(SettingsStore &store, QString baseDir)
    : m_store(store), m_baseDir(QDir::cleanPath(std::move(baseDir)))
{
}

QString TerminalSettings::value(const QString &key) const
{
    return m_store.value(key);
}

void TerminalSettings::setValue(const QString &key, const QString &value)
{
    m_store.setValue(key, value);
}

// All or nothing: the wrong count ("65,71,80") or any bad part returns the whole default array,
// discarding parts already copied into out.
std::array<int, 6> TerminalSettings::passwordOffsets() const
{
    const QStringList partes = value(QStringLiteral("Deslocamentos_Senha")).split(QLatin1Char(','));
    std::array<int, 6> out = kDefaultPasswordOffsets;
    if (partes.size() != 6)
        return out;
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        const int n = partes.at(i).trimmed().toInt(&ok);
        if (!ok || n < 32 || n > 1000)
            return kDefaultPasswordOffsets;
        out[size_t(i)] = n;
    }
    return out;
}

QString TerminalSettings::under(const QString &relative) const
{
    // "/opt/pdv" and "Banco/" give "/opt/pdv/Banco/".
    return m_baseDir + QLatin1Char('/') + relative;
}

QString TerminalSettings::folder(const QString &key) const
{
    return withSlash(value(key).trimmed());
}

// toInt takes a sign and the text is trimmed: " 7 " gives 7, "" and "abc" give the fallback.
int TerminalSettings::number(const QString &key, int fallback) const
{
    bool ok = false;
    const int n = value(key).trimmed().toInt(&ok);
    return ok ? n : fallback;
}

bool TerminalSettings::applyStartupDefaults()
{
    // A fallback of 0 makes missing, junk and an explicit 0 all count as unset.
    for (const char *key : {"Porta_Com", "Versao_Sweda"}) {
        if (number(QLatin1String(key), 0) == 0)
            setValue(QLatin1String(key), QStringLiteral("1"));
    }
    // First run is decided before anything is written. From here on each key is overwritten; only
    // the Porta_<tag> keys keep a value already present.
    const bool firstRun = value(QStringLiteral("PathBanco")).trimmed().isEmpty();
    if (firstRun) {
        setValue(QStringLiteral("Cod_PDV"), QStringLiteral("1"));
        setValue(QStringLiteral("PathBanco"), under(QStringLiteral("Banco/")));
        setValue(QStringLiteral("N_Banco"), under(QStringLiteral("Banco/Zelto.mdb")));
        setValue(QStringLiteral("N_Banco_Servidor"), under(QStringLiteral("Banco/Zelto.mdb")));
        setValue(QStringLiteral("PathFiscal"), under(QStringLiteral("Fiscal/")));
        setValue(QStringLiteral("PathVendas"), under(QStringLiteral("Banco/Vendas/")));
        setValue(QStringLiteral("PathRpt"), under(QStringLiteral("Rpt/")));
        setValue(QStringLiteral("PathHelp"), under(QStringLiteral("Help/")));
        setValue(QStringLiteral("PathPlugins"), under(QStringLiteral("Plugins/")));
        setValue(QStringLiteral("PCabecalho"), QStringLiteral("ZELTO PDV - AUTOMACAO COMERCIAL"));
        setValue(QStringLiteral("PRodape"), QStringLiteral("OBRIGADO PELA PREFERENCIA"));
        setValue(QStringLiteral("Colunas_Cupom"), QStringLiteral("42"));
        setValue(QStringLiteral("Condensado_Matricial"), QString(QChar(15)));
        setValue(QStringLiteral("Usar_TEF"), QStringLiteral("0"));
        setValue(QStringLiteral("Pasta_TEF"), under(QStringLiteral("tef_dial/")));
        setValue(QStringLiteral("Pasta_TEF_Disc"), under(QStringLiteral("Tef_disc/")));
        setValue(QStringLiteral("Pasta_TEF_Maxicred"), under(QStringLiteral("Fast_Tef/Maxicred/")));
        for (const QString &tag : documentTags())
            if (value(QStringLiteral("Porta_") + tag).isEmpty())
                setValue(QStringLiteral("Porta_") + tag, QStringLiteral("LPT1:"));
    }
    // Runs on every start, not only the first, so a file that has PathBanco but no server location
    // still gets one.
    if (value(QStringLiteral("N_Banco_Servidor")).trimmed().isEmpty())
        setValue(QStringLiteral("N_Banco_Servidor"), under(QStringLiteral("Banco/Zelto.mdb")));
    // Derived only after N_Banco_Servidor has been filled above. It is left unset when
    // photoFolderFor() finds no folder.
    if (value(QStringLiteral("PathFotoCliente")).trimmed().isEmpty()) {
        const QString photos = photoFolderFor(value(QStringLiteral("N_Banco_Servidor")));
        if (!photos.isEmpty())
            setValue(QStringLiteral("PathFotoCliente"), photos);
    }
    // The result of sync() is not returned; the caller learns only whether this was a first run.
    sync();
    return firstRun;
}

QString TerminalSettings::photoFolderFor(const QString &serverLocation)
{
    // ".../Banco/<file>" gives ".../Foto/Clientes/"; anything else (a
    // PostgreSQL server, an odd path) is left for the technician to set.
    if (DbConfig::isPostgresLocation(serverLocation))
        return {};
    QString path = serverLocation.trimmed();
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QStringList parts = path.split(QLatin1Char('/'));
    // "/opt/pdv/Banco/Zelto.mdb" splits into "", "opt", "pdv", "Banco", "Zelto.mdb". The part
    // before last is Banco, so the last two are dropped, giving "/opt/pdv/Foto/Clientes/".
    // "Banco/x.mdb" leaves nothing before Banco and gives "Foto/Clientes/".
    if (parts.size() < 2 || parts.at(parts.size() - 2).compare(QLatin1String("Banco"), Qt::CaseInsensitive) != 0)
        return {};
    parts.resize(parts.size() - 2);
    return withSlash(parts.join(QLatin1Char('/'))) + QStringLiteral("Foto/Clientes/");
}

int TerminalSettings::terminalNumber() const
{
    return number(QStringLiteral("Cod_PDV"), 1);
}

int TerminalSettings::couponColumns() const
{
    const int n = number(QStringLiteral("Colunas_Cupom"), 0);
    // Only 0 (and junk, through the fallback) is replaced; any other number, negatives included,
    // is returned as read.
    return n == 0 ? 42 : n;
}

QString TerminalSettings::condensedPrint() const
{
    // contains() separates unset from set-but-empty: an explicitly empty value stays empty instead
    // of taking the default.
    return m_store.contains(QStringLiteral("Condensado_Matricial")) ? value(QStringLiteral("Condensado_Matricial"))
                                                                    : QString(QChar(15));
}

bool TerminalSettings::usesCardClient() const
{
    return number(QStringLiteral("Usar_TEF"), 0) != 0;
}

int TerminalSettings::scannerPort() const
{
    const int n = number(QStringLiteral("Porta_Leitor"), 0);
    return n == 0 ? 1 : n;
}

int TerminalSettings::fiscalPort() const
{
    const int n = number(QStringLiteral("Porta_Com"), 0);
    return n == 0 ? 1 : n;
}

QStringList TerminalSettings::documentTags()
{
    // These seven include "autenticadora", which portKey() has no kind for.
    return {QStringLiteral("venda"),        QStringLiteral("reimpressao"), QStringLiteral("troca"),
            QStringLiteral("recebimento"),  QStringLiteral("caixa"),       QStringLiteral("carne"),
            QStringLiteral("autenticadora")};
}

QString TerminalSettings::portKey(int kind)
{
    // Indexed by DocumentKind, so the order must follow the enum: Sale=0 is "venda", CashReport=1
    // is "caixa", and so on.
    static const char *const tags[] = {"venda", "caixa", "recebimento", "troca", "reimpressao", "carne"};
    if (kind < 0 || kind > 5)
        return {};
    return QStringLiteral("Porta_") + QLatin1String(tags[kind]);
}

QString TerminalSettings::Porta_Impressao(int kind) const
{
    const QString key = portKey(kind);
    // A kind outside 0..5 gives an empty key and skips the lookup, falling to "LPT1:".
    const QString port = key.isEmpty() ? QString() : value(key).trimmed();
    return port.isEmpty() ? QStringLiteral("LPT1:") : port;
}

QString TerminalSettings::deviceForPort(const QString &port) const
{
    QString name = port.trimmed();
    while (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    // A shared printer "\\server\printer" becomes "server_printer".
    QString safe;
    // Each run of other characters becomes a single underscore, and leading ones are dropped:
    // "\\server\printer" gives "server_printer".
    for (QChar c : name) {
        if (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_'))
            safe += c;
        else if (!safe.isEmpty() && !safe.endsWith(QLatin1Char('_')))
            safe += QLatin1Char('_');
    }
    while (safe.endsWith(QLatin1Char('_')))
        safe.chop(1);
    // A port that is blank or all punctuation maps as LPT1.
    if (safe.isEmpty())
        safe = QStringLiteral("LPT1");
    const QString mapped = value(QStringLiteral("Dispositivo_") + safe).trimmed();
    if (!mapped.isEmpty())
        return mapped;
    // No mapping: for example "/opt/pdv/Impressoras/server_printer.txt".
    return under(QStringLiteral("Impressoras/") + safe + QStringLiteral(".txt"));
}

QString TerminalSettings::serialDevice(int portNumber) const
{
    const QString mapped = value(QStringLiteral("Dispositivo_COM") + QString::number(portNumber)).trimmed();
    if (!mapped.isEmpty())
        return mapped;
    // Port 2 gives /dev/ttyS1; 0 or a negative number gives /dev/ttyS0.
    return QStringLiteral("/dev/ttyS") + QString::number(qMax(0, portNumber - 1));
}

DbConfig TerminalSettings::localDatabase() const
{
    // The database password is a setting; its default is the one the shop's
    // databases were always created with.
    const QString password = m_store.contains(QStringLiteral("Senha_Banco")) ? value(QStringLiteral("Senha_Banco"))
                                                                             : QStringLiteral("kovaru");
    DbConfig c =
        DbConfig::fromLocation(value(QStringLiteral("N_Banco")), value(QStringLiteral("Usuario_Banco")), password);
    c.limits = databaseLimits();
    return c;
}

DbLimits TerminalSettings::databaseLimits() const
{
    const DbLimits defaults;
    const auto seconds = [this](const char *key, int fallbackMs) {
        const int s = number(QLatin1String(key), -1);
        // Missing or junk reads as -1 and takes the fallback, which is already in milliseconds; so
        // does anything over a day. "30" gives 30000, and 0 stays 0.
        return s < 0 || s > 24 * 3600 ? fallbackMs : s * 1000;
    };
    DbLimits l;
    // Seconds go through the millisecond lambda and back: "5" gives 5000, then 5.
    l.connectSeconds = seconds("Banco_Espera_Conexao", defaults.connectSeconds * 1000) / 1000;
    l.lockMs = seconds("Banco_Espera_Bloqueio", defaults.lockMs);
    l.statementMs = seconds("Banco_Espera_Comando", defaults.statementMs);
    l.idleTransactionMs = seconds("Banco_Espera_Transacao", defaults.idleTransactionMs);
    l.keepaliveSeconds = seconds("Banco_Keepalive", defaults.keepaliveSeconds * 1000) / 1000;
    return l;
}

DbConfig TerminalSettings::serverDatabase() const
{
    // As with the local password, a user set to an empty value stays empty, and only an absent key
    // takes the fixed default.
    const QString user = m_store.contains(QStringLiteral("Usuario_Banco_Servidor"))
        ? value(QStringLiteral("Usuario_Banco_Servidor"))
        : QStringLiteral("admin");
    const QString password = m_store.contains(QStringLiteral("Senha_Banco_Servidor"))
        ? value(QStringLiteral("Senha_Banco_Servidor"))
        : QStringLiteral("kovaru");
    DbConfig c = DbConfig::fromLocation(value(QStringLiteral("N_Banco_Servidor")), user, password);
    c.limits = databaseLimits();
    return c;
}

} // namespace pdv::data
