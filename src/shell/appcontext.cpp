#include "shell/appcontext.h"

#include "help/helpwindow.h"
#include "shell/permissions.h"

#include <QDesktopServices>
#include <QUrl>

namespace pdv::shell {

Permissions AppContext::permissoes() const
{
    return Permissions(*db, *sessao, *prompter, *supervisor);
}

bool AppContext::Verificar_Autorizacao(int codigo) const
{
    return permissoes().Verificar_Autorizacao(codigo);
}

void AppContext::ajuda(QWidget *parent, const QString &legenda, const QString &nome, bool editar) const
{
    if (abrirAjuda) {
        abrirAjuda(parent, legenda, nome, editar);
        return;
    }
    if (db && prompter)
        help::HelpWindow::abrir(*db, *prompter, legenda, nome, editar, parent);
}

void AppContext::abrirArquivoExterno(const QString &arquivo) const
{
    if (abrirArquivo) {
        abrirArquivo(arquivo);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(arquivo));
}

} // namespace pdv::shell
