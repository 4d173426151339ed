/*
 * Connects the exchange module to the running program. It adds two menu actions and one screen
 * factory, and it fills two of the sale screen's commands. The consignment command captures `ctx`
 * by reference, so the context must outlive the registered commands.
 */
#include "trocas/montagem.h"

#include "cashregister/caixashell.h"
#include "platform/prompter.h"
#include "sale/venda.h"
#include "shell/appcontext.h"
#include "shell/mainwindow.h"
#include "shell/screenregistry.h"
#include "trocas/buscatroca.h"
#include "trocas/c_devcon.h"
#include "trocas/c_troca.h"
#include "trocas/consignacaovenda.h"
#include "trocas/e_conval.h"

namespace pdv::trocas {

void registrar(shell::AppContext &ctx, shell::ScreenRegistry &telas, sale::ServicosComandos &comandos)
{
    telas.registrarAcao(QStringLiteral("mnuC_Troca"), [](shell::AppContext &c) {
        // The exchange screen refuses to open while no cash register is open.
        if (cashregister::Caixa_Aberto(c) == 0) {
            c.prompter->error(QStringLiteral("Abra o Caixa !!!"), QStringLiteral("Aviso"));
            return;
        }
        // Only one exchange screen at a time: if the main window already has one, the menu does
        // nothing. With no main window the screen opens on its own.
        if (c.janela && c.janela->Tela_Aberta(QStringLiteral("C_Troca")))
            return;
        auto *tela = new C_Troca(c);
        if (c.janela)
            c.janela->abrirTela(tela);
        else
            tela->show();
    });
    telas.registrarTela(QStringLiteral("mnuE_ConVal"), [](shell::AppContext &c) { return new E_ConVal(c); });
    telas.registrarAcao(QStringLiteral("mnuC_DevCon"), [](shell::AppContext &c) {
        // The consignment return runs modal, bound to the sale screen if one is open and to null
        // otherwise.
        auto *venda = c.janela ? qobject_cast<sale::Venda *>(c.janela->telaAberta(QStringLiteral("Venda"))) : nullptr;
        C_DevCon tela(c, venda, venda);
        tela.exec();
    });
    comandos.trocas = std::make_shared<BuscaTrocaPendente>(ctx);
    comandos.consignar = [&ctx](sale::Venda &v) { return consignarVenda(ctx, v); };
}

} // namespace pdv::trocas
