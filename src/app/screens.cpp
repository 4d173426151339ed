#include "app/screens.h"

#include "app/partida.h"
#include "fiscalui/montagem.h"
#include "shell/appcontext.h"
#include "shell/hooks.h"
#include "shell/screenregistry.h"

namespace pdv::app {

void montarPdv(shell::AppContext &ctx, shell::ScreenRegistry &telas, shell::ShellHooks &hooks)
{
    // The shell answers "Sair", "Configurações", "Litragem do dia" and
    // "Ajuda" itself. Each folder adds its entries and hooks below, e.g.
    //   sale::registrar(ctx, telas, hooks);
    // Entries with nothing registered stay in the menu, disabled.
    registrarPartida(hooks);
    fiscalui::registrar(ctx, telas, hooks);
    (void)ctx;
    (void)telas;
    (void)hooks;
}

} // namespace pdv::app
