/*
 * Turns the pdv command line into a LinhaPdv: it parses the options with QCommandLineParser and
 * settles, in this order, on an error, help, version or run. For a run, it resolves the settings
 * file and base folder against the working directory, or uses the defaults. It also looks up Qt's
 * Brazilian Portuguese catalogue, which main installs before it reads the line again, so Qt's
 * phrases in the help come translated.
 */
#include "app/linhacomando.h"

#include "platform/version.h"

#include <QCommandLineParser>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace pdv::app {

namespace {

// Relative paths are taken from the current working directory and normalised, e.g.
// "../dados/pdv.ini" run from /opt/pdv/bin gives /opt/pdv/dados/pdv.ini.
QString absoluto(const QString &caminho)
{
    return QDir::cleanPath(QDir::current().absoluteFilePath(caminho));
}

} // namespace

LinhaPdv lerLinhaPdv(const QStringList &argumentos)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Zelto PDV: o programa de caixa do terminal."));
    const QCommandLineOption ajuda = p.addHelpOption();
    const QCommandLineOption versao = p.addVersionOption();
    const QCommandLineOption settings(
        QStringLiteral("settings"),
        QStringLiteral("O arquivo de configuração do terminal (INI; padrão %1).").arg(AppPaths::defaultSettingsFile()),
        QStringLiteral("ARQUIVO"));
    const QCommandLineOption base(
        QStringLiteral("base"),
        QStringLiteral("A pasta dos arquivos do terminal: banco, arquivos fiscais, impressões, TEF (padrão %1).")
            .arg(AppPaths::defaultBaseDir()),
        QStringLiteral("PASTA"));
    p.addOption(settings);
    p.addOption(base);
    p.addPositionalArgument(QStringLiteral("vb"),
                            QStringLiteral("Preenche o usuário de manutenção no login (o código ainda é digitado)."),
                            QStringLiteral("[vb]"));

    LinhaPdv linha;
    // parse treats the first entry as the program's name, so one is put back in front. An unknown
    // option, or one missing its value, makes parse fail.
    if (!p.parse(QStringList{QStringLiteral("pdv")} + argumentos)) {
        linha.acao = LinhaPdv::Acao::Erro;
        linha.texto = p.errorText() + QLatin1Char('\n')
            + QStringLiteral("Uso: pdv [--settings ARQUIVO] [--base PASTA] [vb]; pdv --help explica as opções.\n");
        return linha;
    }
    // The help also lists --help-all: it gets the same help, never a run.
    if (p.isSet(ajuda) || p.isSet(QStringLiteral("help-all"))) {
        linha.acao = LinhaPdv::Acao::Ajuda;
        linha.texto = p.helpText();
        return linha;
    }
    if (p.isSet(versao)) {
        linha.acao = LinhaPdv::Acao::Versao;
        linha.texto = QStringLiteral("pdv %1\n").arg(programVersion());
        return linha;
    }
    // A given value is stored already absolute, so a later change of working directory does not
    // move it.
    linha.caminhos.settingsFile = p.isSet(settings) ? absoluto(p.value(settings)) : AppPaths::defaultSettingsFile();
    linha.caminhos.baseDir = p.isSet(base) ? absoluto(p.value(base)) : AppPaths::defaultBaseDir();
    linha.caminhos.rest = p.positionalArguments();
    return linha;
}

std::unique_ptr<QTranslator> traducaoQt()
{
    const QString pasta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    const QLocale ptBR(QLocale::Portuguese, QLocale::Brazil);
    // qtbase holds the widgets' and the command line's texts; qt_ is the
    // older catalogue that loads it, shipped by some distributions instead.
    for (const QString &catalogo : {QStringLiteral("qtbase"), QStringLiteral("qt")}) {
        // load builds the file name from the locale, e.g. qtbase_pt_BR.qm, and falls back to less
        // specific names such as qtbase_pt.
        auto t = std::make_unique<QTranslator>();
        if (t->load(ptBR, catalogo, QStringLiteral("_"), pasta))
            return t;
    }
    // Neither catalogue loaded; the caller installs nothing.
    return nullptr;
}

} // namespace pdv::app
