// pdv: the checkout program.
//   pdv [--settings FILE] [--base DIR] [vb]
//   pdv --help | --version
#include "app/linhacomando.h"
#include "app/screens.h"
#include "shell/startupsequence.h"

#include <QApplication>
#include <QLocale>
#include <QTranslator>

#include <cstdio>

namespace {

void instalar(QCoreApplication &app, const std::unique_ptr<QTranslator> &traducao)
{
    if (traducao)
        app.installTranslator(traducao.get());
}

int responder(const pdv::app::LinhaPdv &linha)
{
    std::fputs(qUtf8Printable(linha.texto), linha.acao == pdv::app::LinhaPdv::Acao::Erro ? stderr : stdout);
    return linha.codigoSaida();
}

} // namespace

int main(int argc, char **argv)
{
    using pdv::app::LinhaPdv;
    QStringList argumentos;
    for (int i = 1; i < argc; ++i)
        argumentos << QString::fromLocal8Bit(argv[i]);
    // --help and --version need no display.
    if (const LinhaPdv antes = pdv::app::lerLinhaPdv(argumentos);
        antes.acao == LinhaPdv::Acao::Ajuda || antes.acao == LinhaPdv::Acao::Versao) {
        QCoreApplication app(argc, argv);
        const auto traducao = pdv::app::traducaoQt();
        instalar(app, traducao);
        return responder(pdv::app::lerLinhaPdv(argumentos));
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pdv"));
    QApplication::setOrganizationName(QStringLiteral("Zelto"));
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    const auto traducao = pdv::app::traducaoQt();
    instalar(app, traducao);
    // Read again once QApplication took Qt's own options (-platform, -style...)
    // off the line, so only what is left must be ours.
    const LinhaPdv linha = pdv::app::lerLinhaPdv(QApplication::arguments().mid(1));
    if (linha.acao != LinhaPdv::Acao::Executar)
        return responder(linha);
    return pdv::shell::executarPdv(linha.caminhos, pdv::app::montarPdv);
}
