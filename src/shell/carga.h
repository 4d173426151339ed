#pragma once

#include "shell/appcontext.h"

#include <QString>
#include <QStringList>

namespace pdv::shell {

class MenuModel;
}
namespace pdv::data {
class Configuracao;
}
namespace pdv::shell {

// What the main window's load leaves for the window itself.
inline const QString kJournaisNaoEnviados =
    QStringLiteral("%1 arquivo(s) de vendas e caixa para a retaguarda ainda não puderam ser gravados:\n%2\n"
                   "Eles continuam guardados neste terminal e serão gravados depois.");

struct ResultadoCarga {
    bool continuar = true; // false: the program must end (card client not running)
    QString imagemFundo; // "mdi.jpg" of PathBanco when there is one
    QStringList passosIgnorados; // steps that failed and were passed over, for the log
};

// The main window's load, in its order: fiscal folder, coupon width, menu
// rights, schema upgrade, configuration into the session, the router
// journals still kept sent to the sales folder, menus by printer
// model and mode, card menus, fiscal printer and scanner, card client
// check, Somente_TEF, operator number, work tables, background picture,
// router check. Works on the session and the menu model only, so tests run
// it without a window.
ResultadoCarga carregarJanelaPrincipal(AppContext &ctx, MenuModel &menus);

// Puts a freshly loaded configuration into the session (terminal number,
// printer model, default document) and shows or hides the two menu entries
// it decides ("Monitor de Bombas", "Mapa de Mesas").
void aplicarConfiguracao(AppContext &ctx, MenuModel *menus, const data::Configuracao &c);

// A file under a folder, its path looked up without regard to case (the
// card client's files were written on Windows). "" when missing.
QString acharArquivo(const QString &pasta, const QString &relativo);

inline const QString kGerenciadorInativo = QStringLiteral("Gerenciador Padrão não está ativo, Favor Ativá-lo !!!");
inline const QString kRoteadorBancosIguais = QStringLiteral(
    "Atenção, com o Roteador habilitado o banco de dados local e o banco de dados do servidor não podem estar iguais. "
    "Corrija os caminhos na tela de Configurações do PDV");

} // namespace pdv::shell
