// The pdv command line read in-process: the options it always had, help and
// version, and the lines it now refuses instead of ignoring.

#include "app/linhacomando.h"
#include "platform/version.h"

#include <QDir>
#include <QTranslator>

#include <gtest/gtest.h>

using namespace pdv;
using pdv::app::LinhaPdv;

namespace {

// Turns a relative path into an absolute, cleaned one against the working directory, which is the
// form the parser must return. For example, demo/../x.ini becomes the working directory plus
// /x.ini.
QString aqui(const QString &relativo)
{
    return QDir::cleanPath(QDir::current().absoluteFilePath(relativo));
}

} // namespace

TEST(LinhaPdvTest, TheOptionsItAlwaysHad)
{
    // Each case holds the arguments, the expected settings file and base folder, and the
    // positional words left over.
    const struct {
        QStringList linha;
        QString settings, base;
        QStringList rest;
    } casos[] = {
        {{}, AppPaths::defaultSettingsFile(), AppPaths::defaultBaseDir(), {}},
        {{"--settings", "demo/pdv.ini", "--base", "demo"}, aqui("demo/pdv.ini"), aqui("demo"), {}},
        {{"--settings=demo/../x.ini"}, aqui("x.ini"), AppPaths::defaultBaseDir(), {}},
        {{"--base=/tmp/loja/", "vb"}, AppPaths::defaultSettingsFile(), QStringLiteral("/tmp/loja"), {"vb"}},
        {{"VB", "--settings", "/etc/pdv.ini"}, QStringLiteral("/etc/pdv.ini"), AppPaths::defaultBaseDir(), {"VB"}},
        // After "--" everything is positional, even what looks like an option.
        {{"--", "--base"}, AppPaths::defaultSettingsFile(), AppPaths::defaultBaseDir(), {"--base"}},
    };
    // A line that is not Executar fails its case at once and prints the parser's message.
    for (const auto &c : casos) {
        // The trace names the line under test in every failure below.
        SCOPED_TRACE(c.linha.join(QLatin1Char(' ')).toStdString());
        const LinhaPdv l = app::lerLinhaPdv(c.linha);
        ASSERT_EQ(l.acao, LinhaPdv::Acao::Executar) << l.texto.toStdString();
        EXPECT_EQ(l.caminhos.settingsFile, c.settings);
        EXPECT_EQ(l.caminhos.baseDir, c.base);
        EXPECT_EQ(l.caminhos.rest, c.rest);
    }
}

TEST(LinhaPdvTest, HelpAndVersionRunNothing)
{
    // Help wins even when valid options follow it. Its text must name every option and the vb
    // word.
    for (const char *pedido : {"--help", "-h", "--help-all"}) {
        const LinhaPdv l =
            app::lerLinhaPdv({QString::fromLatin1(pedido), QStringLiteral("--settings"), QStringLiteral("x")});
        EXPECT_EQ(l.acao, LinhaPdv::Acao::Ajuda) << pedido;
        EXPECT_EQ(l.codigoSaida(), 0);
        for (const char *parte : {"--settings", "--base", "--version", "vb"})
            EXPECT_TRUE(l.texto.contains(QLatin1String(parte))) << parte << '\n' << l.texto.toStdString();
    }
    // The version text is exactly "pdv ", the version and a newline.
    for (const char *pedido : {"--version", "-v"}) {
        const LinhaPdv l = app::lerLinhaPdv({QString::fromLatin1(pedido)});
        EXPECT_EQ(l.acao, LinhaPdv::Acao::Versao) << pedido;
        EXPECT_EQ(l.texto, QStringLiteral("pdv %1\n").arg(programVersion()));
        EXPECT_EQ(l.codigoSaida(), 0);
    }
    // Keeps the comparison above from passing with an empty version.
    EXPECT_FALSE(programVersion().isEmpty());
}

TEST(LinhaPdvTest, AnUnknownOptionOrAMissingValueIsRefused)
{
    const struct {
        QStringList linha;
        const char *cita; // what the message names
    } casos[] = {
        {{"--setings", "pdv.ini"}, "setings"}, {{"-x"}, "x"},        {{"vb", "--depurar"}, "depurar"},
        {{"--settings"}, "settings"},          {{"--base"}, "base"},
    };
    // Every refused line exits with code 2. Its message names the bad option, or the one missing
    // its value, and points to pdv --help.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.linha.join(QLatin1Char(' ')).toStdString());
        const LinhaPdv l = app::lerLinhaPdv(c.linha);
        EXPECT_EQ(l.acao, LinhaPdv::Acao::Erro);
        EXPECT_EQ(l.codigoSaida(), 2);
        EXPECT_TRUE(l.texto.contains(QLatin1String(c.cita))) << l.texto.toStdString();
        EXPECT_TRUE(l.texto.contains(QStringLiteral("pdv --help"))) << l.texto.toStdString();
    }
}

// Needs Qt's translations (qt6-translations-l10n, installed by scripts/deps.sh).
TEST(LinhaPdvTest, QtsOwnTextsInPortuguese)
{
    // Null means no translation was loaded. The two known Qt texts check that the Portuguese one
    // was loaded.
    const std::unique_ptr<QTranslator> t = app::traducaoQt();
    ASSERT_NE(t, nullptr) << "Qt's pt_BR translations are not installed";
    EXPECT_EQ(t->translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
    EXPECT_EQ(t->translate("QWidgetTextControl", "&Copy"), QStringLiteral("&Copiar"));
}
