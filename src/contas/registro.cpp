/*
 * Registers the accounts screens: the menu entry "mnuC_Recebi" gets a factory that builds C_Recebi
 * on demand.
 */
#include "contas/registro.h"

#include "contas/c_recebi.h"
#include "shell/screenregistry.h"

namespace pdv::contas {

void registrar(shell::ScreenRegistry &telas)
{
    telas.registrarTela(QStringLiteral("mnuC_Recebi"), [](shell::AppContext &c) { return new C_Recebi(c); });
}

} // namespace pdv::contas
