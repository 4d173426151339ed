/*
 * Tests how the terminal's INI settings are stored and read: SettingsStore keeps the file and its
 * permissions, and TerminalSettings lays defaults, fallbacks and derived paths over it. Each test
 * gives the store a file in its own temporary folder and TerminalSettings a base folder, so every
 * value read back comes from what the test wrote. applyStartupDefaults returns whether it wrote
 * anything, which tells a first run from a later one.
 */
#include "data/passwords.h"
#include "data/terminalsettings.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pdv;
using namespace pdv::data;

namespace {
// Writes raw bytes so a test can hand the store a file as another program left it, with the
// section name's space escaped as %20.
QString writeIni(const QTemporaryDir &dir, const QByteArray &body)
{
    const QString path = dir.filePath(QStringLiteral("pdv.ini"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(body);
    return path;
}
} // namespace

TEST(TerminalSettingsTest, FirstRunWritesDefaultsUnderTheBaseFolder)
{
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(QStringLiteral("pdv.ini")));
    TerminalSettings s(store, dir.filePath(QStringLiteral("base")));
    // On a missing file the defaults are written and the call returns true; the folders are built
    // from the base folder given to the constructor, each ending in a slash.
    EXPECT_TRUE(s.applyStartupDefaults());
    const QString base = dir.filePath(QStringLiteral("base"));
    EXPECT_EQ(s.value(QStringLiteral("PathBanco")), base + QStringLiteral("/Banco/"));
    EXPECT_EQ(s.value(QStringLiteral("N_Banco")), base + QStringLiteral("/Banco/Zelto.mdb"));
    EXPECT_EQ(s.value(QStringLiteral("PathVendas")), base + QStringLiteral("/Banco/Vendas/"));
    EXPECT_EQ(s.value(QStringLiteral("PathFotoCliente")), base + QStringLiteral("/Foto/Clientes/"));
    EXPECT_EQ(s.value(QStringLiteral("Cod_Pdv")), QStringLiteral("1")); // keys ignore case
    EXPECT_EQ(s.value(QStringLiteral("Porta_Com")), QStringLiteral("1"));
    // The condensed-print default is the single character with code 15, checked again after a
    // reload below.
    EXPECT_EQ(s.condensedPrint(), QString(QChar(15)));
    EXPECT_EQ(s.couponColumns(), 42);
    EXPECT_FALSE(s.applyStartupDefaults()); // second start: nothing rewritten

    // What was written survives a reload, control character included.
    SettingsStore again(store.fileName());
    // The key is asked for in lower case here, so case does not matter after a reload either.
    EXPECT_EQ(again.value(QStringLiteral("condensado_matricial")), QString(QChar(15)));
}

// The file holds database passwords and the maintenance secret: created
// for its owner alone, and a file others could read is narrowed.
TEST(TerminalSettingsTest, SettingsFileIsReadableByItsOwnerOnly)
{
    // A file counts as private when owner read and write are both set and every group and other
    // bit is clear.
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    const auto privado = [&](const QString &file) {
        const QFileDevice::Permissions p = QFile::permissions(file);
        return (p & ownerOnly) == ownerOnly && (p & others) == 0;
    };
    QTemporaryDir dir;
    const QString novo = dir.filePath(QStringLiteral("novo.ini"));
    {
        SettingsStore store(novo);
        EXPECT_FALSE(QFile::exists(novo)); // reading alone creates nothing
        store.setValue(QStringLiteral("Senha_Banco"), QStringLiteral("segredo"));
        // sync writes the file; the permissions are checked only after the store is gone.
        EXPECT_TRUE(store.sync());
    }
    EXPECT_TRUE(privado(novo));

    const QString aberto = writeIni(dir, "[Iniciar%20PDV_Zelto]\nSenha_Banco=x\n");
    // Group and others get read access, so the store has to narrow the file when it writes.
    QFile::setPermissions(aberto, ownerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    ASSERT_FALSE(privado(aberto));
    {
        SettingsStore store(aberto);
        EXPECT_EQ(store.value(QStringLiteral("senha_banco")), QStringLiteral("x"));
        store.setValue(QStringLiteral("Chave_Manutencao"), QStringLiteral("k"));
        EXPECT_TRUE(store.sync());
    }
    EXPECT_TRUE(privado(aberto));
}

TEST(TerminalSettingsTest, JunkValuesFallBackToTheirRules)
{
    QTemporaryDir dir;
    // Each entry breaks its own rule: a Windows path with INI-escaped backslashes, non-numbers, a
    // zero port, an empty terminal number, a yes/no that is neither, and a header with commas.
    const QString ini = writeIni(dir,
                                 "[Iniciar%20PDV_Zelto]\n"
                                 "PathBanco=C:\\\\Zelto\\\\Banco\n"
                                 "Colunas_Cupom=abc\n"
                                 "Porta_Leitor=0\n"
                                 "Porta_Com=xyz\n"
                                 "Cod_PDV=\n"
                                 "Usar_TEF=talvez\n"
                                 "PCabecalho=LOJA A, B e C\n");
    SettingsStore store(ini);
    TerminalSettings s(store, dir.path());
    // The file already exists, so no defaults are written and the call returns false.
    EXPECT_FALSE(s.applyStartupDefaults());
    // The backslashes come back as forward slashes and a trailing slash is added.
    EXPECT_EQ(s.pathBanco(), QStringLiteral("C:/Zelto/Banco/"));
    EXPECT_EQ(s.couponColumns(), 42);
    // Port 0 is rejected and falls back to 1, as do the non-numeric serial port and the empty
    // terminal number.
    EXPECT_EQ(s.scannerPort(), 1);
    EXPECT_EQ(s.value(QStringLiteral("Porta_Com")), QStringLiteral("1"));
    EXPECT_EQ(s.terminalNumber(), 1);
    EXPECT_FALSE(s.usesCardClient());
    // Commas in a value come back as one text, not split into a list.
    EXPECT_EQ(s.value(QStringLiteral("PCabecalho")), QStringLiteral("LOJA A, B e C"));

    // The password encoding's offsets: six numbers, or the defaults.
    EXPECT_EQ(s.passwordOffsets(), kDefaultPasswordOffsets);
    // Spaces after the commas are accepted; six numbers replace the defaults.
    s.setValue(QStringLiteral("Deslocamentos_Senha"), QStringLiteral("40, 50,60,70,80,90"));
    EXPECT_EQ(s.passwordOffsets(), (PasswordOffsets{40, 50, 60, 70, 80, 90}));
    // Too few or too many numbers, a non-number, or a zero offset each throw out the whole setting
    // for the defaults.
    for (const char *junk : {"40,50,60", "40,50,60,70,80,x", "0,50,60,70,80,90", "40,50,60,70,80,90,100"}) {
        s.setValue(QStringLiteral("Deslocamentos_Senha"), QLatin1String(junk));
        EXPECT_EQ(s.passwordOffsets(), kDefaultPasswordOffsets) << junk;
    }
}

TEST(TerminalSettingsTest, PrinterPortsAndDevices)
{
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(QStringLiteral("pdv.ini")));
    TerminalSettings s(store, dir.path());
    // With nothing set, the receivable printer port defaults to LPT1:, and an unknown printer kind
    // gets the same.
    EXPECT_EQ(s.Porta_Impressao(TerminalSettings::Receivable), QStringLiteral("LPT1:"));
    s.setValue(QStringLiteral("Porta_caixa"), QStringLiteral("COM2:"));
    EXPECT_EQ(s.Porta_Impressao(TerminalSettings::CashReport), QStringLiteral("COM2:"));
    EXPECT_EQ(s.Porta_Impressao(9), QStringLiteral("LPT1:"));
    // A port with no device configured maps to a text file under Impressoras in the base folder,
    // named from the port without its colon.
    EXPECT_EQ(s.deviceForPort(QStringLiteral("LPT1:")), dir.path() + QStringLiteral("/Impressoras/LPT1.txt"));
    // Backslashes and dot segments are reduced so the file stays inside Impressoras: a network
    // share gives caixa_epson.txt and a path climbing upward gives etc_passwd.txt.
    EXPECT_EQ(s.deviceForPort(QStringLiteral("\\\\caixa\\epson")),
              dir.path() + QStringLiteral("/Impressoras/caixa_epson.txt"));
    EXPECT_EQ(s.deviceForPort(QStringLiteral("../../etc/passwd")),
              dir.path() + QStringLiteral("/Impressoras/etc_passwd.txt"));
    // A Dispositivo_ entry named after the port replaces that file.
    s.setValue(QStringLiteral("Dispositivo_LPT1"), QStringLiteral("/dev/usb/lp0"));
    EXPECT_EQ(s.deviceForPort(QStringLiteral("LPT1:")), QStringLiteral("/dev/usb/lp0"));
    // Serial ports count from 1 while the device names count from 0, so port 2 is ttyS1.
    EXPECT_EQ(s.serialDevice(2), QStringLiteral("/dev/ttyS1"));
}

TEST(TerminalSettingsTest, DatabaseLocationsAndPhotoFolder)
{
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(QStringLiteral("pdv.ini")));
    TerminalSettings s(store, dir.path());
    s.setValue(QStringLiteral("N_Banco"), QStringLiteral("postgresql://caixa@srv/loja"));
    s.setValue(QStringLiteral("Senha_Banco"), QStringLiteral("s3nha"));
    EXPECT_EQ(s.localDatabase().engine, Engine::PostgreSQL);
    EXPECT_EQ(s.localDatabase().password, QStringLiteral("s3nha"));
    // The server database does not take the local password; it keeps its own default.
    EXPECT_EQ(s.serverDatabase().password, QStringLiteral("kovaru"));
    // A URL or a bare file name has no folder to derive from and gives an empty string; a Windows
    // path has its Banco folder replaced by Foto/Clientes beside it, with forward slashes.
    EXPECT_EQ(TerminalSettings::photoFolderFor(QStringLiteral("postgresql://srv/loja")), QString());
    EXPECT_EQ(TerminalSettings::photoFolderFor(QStringLiteral("Z.mdb")), QString());
    EXPECT_EQ(TerminalSettings::photoFolderFor(QStringLiteral("D:\\Zelto_\\Vevizeruda\\Banco\\Zelto.mdb")),
              QStringLiteral("D:/Zelto_/Vevizeruda/Foto/Clientes/"));
}
