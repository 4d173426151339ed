#include "app/screens.h"

#include "app/partida.h"
#include "card/ui/montagem.h"
#include "cashregister/caixashell.h"
#include "contas/registro.h"
#include "data/sessao.h"
#include "delivery/montagem.h"
#include "fiscal/drawer.h"
#include "fiscal/fiscalsession.h"
#include "fiscalui/montagem.h"
#include "orcamentos/comandosdocumentos.h"
#include "orcamentos/procurarvenda.h"
#include "posto/montagem.h"
#include "reimpressao/r_cupom.h"
#include "reports/pedidografico.h"
#include "sale/comandos.h"
#include "sale/leitorcodigo.h"
#include "sale/m_mesa.h"
#include "sale/recuperacaovendapaga.h"
#include "sale/v_precos.h"
#include "sale/venda.h"
#include "shell/appcontext.h"
#include "shell/mainwindow.h"
#include "shell/screenregistry.h"
#include "shell/shellhooks.h"
#include "trocas/montagem.h"

namespace pdv::app {

namespace {

// The order form's page report, in a print preview over the main window.
std::function<Status(const documents::PedidoVenda &)> pedidoGrafico(shell::AppContext &ctx)
{
    return [&ctx](const documents::PedidoVenda &venda) -> Status {
        Result<reports::PedidoGrafico> p = reports::lerPedidoGrafico(*ctx.db, ctx.sessao->config, *ctx.settings, venda);
        if (!p)
            return p.error();
        return reports::mostrarPedidoGrafico(*p, ctx.janela);
    };
}

// The sale screen (F3) with its command keys, and the price check
// (Ctrl+F7), whose F5 opens the sale with the product shown.
void registrarVenda(shell::AppContext &ctx, shell::ScreenRegistry &telas, shell::ShellHooks &hooks,
                    std::shared_ptr<fiscal::FiscalSession> sessaoFiscal)
{
    sale::ServicosComandos comandos;
    trocas::registrar(ctx, telas, comandos);
    // The drawer through the fiscal session's devices and port mappings.
    comandos.abrirGaveta = [&ctx, sessaoFiscal]() {
        if (!ctx.fiscal || !sessaoFiscal)
            return fiscal::FiscalResult::unavailable();
        return fiscal::Abrir_Gaveta_Caixa(*ctx.fiscal, sessaoFiscal->servicos());
    };
    comandos.pedidoGrafico = pedidoGrafico(ctx);
    // After the finishing keys, the documents brought into the sale.
    auto finalizar = sale::comandosVenda(ctx, comandos);
    auto leitor = sale::registrar(ctx, telas, hooks, [&ctx, finalizar](sale::ComandosVenda &c) {
        finalizar(c);
        orcamentos::registrarComandos(ctx, c);
    });
    sale::registrarRecuperacaoVendaPaga(hooks);
    sale::registrarMesas(telas);
    sale::registrarConsultaPrecos(
        telas,
        [](shell::AppContext &c, const QString &codigo) {
            if (!c.janela)
                return false;
            c.janela->executarMenu(QStringLiteral("mnuVenda"));
            // The open screen, not one still on its way out.
            auto *venda = qobject_cast<sale::Venda *>(c.janela->telaAberta(QStringLiteral("Venda")));
            if (!venda)
                return false;
            venda->usarProduto(codigo);
            return true;
        },
        leitor);
}

} // namespace

void montarPdv(shell::AppContext &ctx, shell::ScreenRegistry &telas, shell::ShellHooks &hooks)
{
    // The shell answers "Sair", "Configurações", "Litragem do dia" and
    // "Ajuda" itself. Each folder adds its entries and hooks below, e.g.
    //   sale::registrar(ctx, telas, hooks);
    // Entries with nothing registered stay in the menu, disabled.
    registrarPartida(hooks);
    auto sessaoFiscal = fiscalui::registrar(ctx, telas, hooks);
    cashregister::registrar(ctx, telas, hooks, {});
    registrarVenda(ctx, telas, hooks, sessaoFiscal);
    delivery::registrar(ctx, telas, hooks);
    posto::registrar(ctx, telas, hooks);
    contas::registrar(telas);
    reimpressao::registrar(telas,
                           {[](shell::AppContext &c, const data::Database &,
                               QWidget *janela) -> std::optional<reimpressao::VendaEscolhida> {
                                const std::optional<orcamentos::VendaProcurada> v =
                                    orcamentos::procurarVenda(c, janela);
                                if (!v)
                                    return std::nullopt;
                                return reimpressao::VendaEscolhida{v->codigo, v->valor,
                                                                   v->impressora == orcamentos::VendaProcurada::Fiscal};
                            },
                            pedidoGrafico(ctx)});
    // The hooks keep the card service alive for the whole run.
    ctx.cartoes = cardui::registrar(ctx, telas, hooks).get();
    (void)ctx;
    (void)telas;
    (void)hooks;
}

} // namespace pdv::app
