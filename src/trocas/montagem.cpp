#include "trocas/montagem.h"

#include "cashregister/caixashell.h"
#include "platform/prompter.h"
#include "shell/appcontext.h"
#include "shell/mainwindow.h"
#include "shell/screenregistry.h"
#include "trocas/buscatroca.h"
#include "trocas/c_troca.h"
#include "trocas/e_conval.h"

namespace pdv::trocas {

std::shared_ptr<payment::BuscaTroca> registrar(shell::AppContext &ctx, shell::ScreenRegistry &telas)
{
    telas.registrarAcao(QStringLiteral("mnuC_Troca"), [](shell::AppContext &c) {
        if (cashregister::Caixa_Aberto(c) == 0) {
            c.prompter->error(QStringLiteral("Abra o Caixa !!!"), QStringLiteral("Aviso"));
            return;
        }
        if (c.janela && c.janela->Tela_Aberta(QStringLiteral("C_Troca")))
            return;
        auto *tela = new C_Troca(c);
        if (c.janela)
            c.janela->abrirTela(tela);
        else
            tela->show();
    });
    telas.registrarTela(QStringLiteral("mnuE_ConVal"), [](shell::AppContext &c) { return new E_ConVal(c); });
    return std::make_shared<BuscaTrocaPendente>(ctx);
}

} // namespace pdv::trocas
