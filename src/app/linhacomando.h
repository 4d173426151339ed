#pragma once

// The pdv command line:
//   pdv [--settings ARQUIVO] [--base PASTA] [vb]
//   pdv --help | --version
// An option the program does not know, or one without its value, is refused
// (exit code 2) instead of being ignored.

#include "platform/apppaths.h"

#include <QString>
#include <QStringList>

#include <memory>

class QTranslator;

namespace pdv::app {

struct LinhaPdv {
    enum class Acao { Executar, Ajuda, Versao, Erro };
    Acao acao = Acao::Executar;
    // Executar: the settings file and the base folder (given, else the
    // defaults), and the positional arguments ("vb") in `rest`.
    AppPaths caminhos;
    // Ajuda: the help; Versao: "pdv 0.1.0"; Erro: the problem and how to ask
    // for help. Qt's own phrases come in the language of the installed
    // translator.
    QString texto;

    // What main returns for a line that does not run the program.
    int codigoSaida() const { return acao == Acao::Erro ? 2 : 0; }
};

// `argumentos`: the command line without the program's name.
LinhaPdv lerLinhaPdv(const QStringList &argumentos);

// Qt's own texts in Brazilian Portuguese (standard buttons, the context
// menus of text fields, the command line's help), from the translations
// installed with Qt. Null when they are not installed; the program then
// runs with Qt's English texts.
std::unique_ptr<QTranslator> traducaoQt();

} // namespace pdv::app
