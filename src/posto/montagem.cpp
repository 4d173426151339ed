/*
 * Registers the pump monitor screen and the hook that starts the controller import. Choosing a
 * pump in the monitor opens the fueling list for that pump, or reuses an open one, and that list
 * can open the sale screen. The hook's lambda shares ownership of the import.
 */
#include "posto/montagem.h"

#include "posto/automacaobomba.h"
#include "posto/c_abastec.h"
#include "posto/c_monbom.h"
#include "sale/venda.h"
#include "shell/appcontext.h"
#include "shell/mainwindow.h"
#include "shell/screenregistry.h"
#include "shell/shellhooks.h"

namespace pdv::posto {

namespace {

sale::Venda *abrirVenda(shell::AppContext &ctx)
{
    if (!ctx.janela)
        return nullptr;
    // Opens the sale screen through its menu, then looks it up by name; nullptr when it is not
    // there.
    ctx.janela->executarMenu(QStringLiteral("mnuVenda"));
    return qobject_cast<sale::Venda *>(ctx.janela->telaAberta(QStringLiteral("Venda")));
}

void abrirLista(shell::AppContext &ctx, qint64 bomba)
{
    if (!ctx.janela)
        return;
    // An open list is pointed at the new pump and raised instead of opening a second one.
    if (auto *aberta = qobject_cast<C_Abastec *>(ctx.janela->telaAberta(QStringLiteral("C_Abastec")))) {
        aberta->setBomba(bomba);
        aberta->activateWindow();
        return;
    }
    ctx.janela->abrirTela(new C_Abastec(ctx, bomba, [&ctx] { return abrirVenda(ctx); }));
}

} // namespace

std::shared_ptr<AutomacaoBomba> registrar(shell::AppContext &ctx, shell::ScreenRegistry &telas,
                                          shell::ShellHooks &hooks)
{
    auto automacao = std::make_shared<AutomacaoBomba>();
    telas.registrarTela(QStringLiteral("mnuC_MonBom"), [](shell::AppContext &c) {
        return new C_MonBom(c, [&c](qint64 bomba) { abrirLista(c, bomba); });
    });
    hooks.iniciarAutomacaoBomba = [automacao](shell::AppContext &c) { automacao->iniciar(c); };
    (void)ctx;
    return automacao;
}

} // namespace pdv::posto
