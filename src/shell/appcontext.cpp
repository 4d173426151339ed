/*
 * Builds the operator's Permissions on demand from the context's pointers. It also routes help and
 * file opening through the optional hooks, falling back to the help window and the desktop's file
 * association. Each Verificar_Autorizacao call makes a fresh Permissions.
 */
#include "shell/appcontext.h"

#include "help/helpwindow.h"
#include "shell/permissions.h"

#include <QDesktopServices>
#include <QUrl>

namespace pdv::shell {

namespace {

// Before the main window makes the supervisor dialog nobody can be asked:
// a restricted operation is then refused.
class SemSupervisor final : public SupervisorPrompt {
public:
    QString pedirSupervisor(const QString &) override { return {}; }
};

} // namespace

Permissions AppContext::permissoes() const
{
    // This is static so the supervisor passed by reference stays alive after permissoes returns.
    static SemSupervisor semSupervisor;
    return Permissions(*db, *sessao, *prompter, supervisor ? *supervisor : semSupervisor);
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
    // With no hook and no database or prompter, nothing opens.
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
