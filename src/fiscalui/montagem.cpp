#include "fiscalui/montagem.h"

#include "data/sessao.h"
#include "data/terminalsettings.h"
#include "fiscal/bematechprinter.h"
#include "fiscal/fiscalsession.h"
#include "fiscalui/bemafi32tela.h"
#include "fiscalui/l_memfis.h"
#include "platform/hostinfo.h"
#include "platform/prompter.h"
#include "shell/appcontext.h"
#include "shell/mainwindow.h"
#include "shell/menumodel.h"
#include "shell/screenregistry.h"
#include "shell/shellhooks.h"
#include "shell/tabelastrabalho.h"

#include <QGuiApplication>

namespace pdv::fiscalui {

namespace {

using fiscal::FiscalResult;
using fiscal::FiscalSession;
using shell::AppContext;

// What the hooks and entries share for the run.
struct Estado {
    std::shared_ptr<FiscalSession> sessao;
    bool partidaFeita = false; // the start-up connection step has run
};

void ampulheta(bool ligada)
{
    if (ligada)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

QString tabelaVenda(const AppContext &ctx)
{
    if (!ctx.sessao->tabelaVenda.isEmpty())
        return ctx.sessao->tabelaVenda;
    // At start-up the configuration comes before the work tables; their
    // names are already fixed by the host and the operator.
    return ctx.host ? shell::nomesTabelasTrabalho(ctx.host->hostName(), ctx.sessao->operador).venda : QString();
}

// The connection set-up of the printer's model. A printer that does not
// answer is said at once rather than at the first sale.
Status abrirConexao(AppContext &ctx, FiscalSession &s)
{
    const FiscalResult r = s.abrirConexao();
    if (!r.failed())
        return {};
    const QString texto = QStringLiteral("Não foi possível abrir a impressora fiscal: ") + r.text.trimmed();
    ctx.prompter->warn(texto);
    return Error::of(texto, Error::Kind::Device, r.code);
}

// The printer follows the configuration just put into the session.
void seguirConfiguracao(AppContext &ctx, Estado &e)
{
    FiscalSession &s = *e.sessao;
    const data::Configuracao &c = ctx.sessao->config;
    const fiscal::FiscalPrinter *antes = s.impressora();
    fiscal::FiscalPrinter &p =
        s.configurar(c.Impressora_Fiscal(), s.configuracaoDe(c, ctx.sessao->abreviacao), tabelaVenda(ctx));
    ctx.fiscal = &p;
    // A model chosen on the configuration screen after start-up gets its
    // connection now, as it would at the next start.
    if (e.partidaFeita && antes != &p)
        (void)abrirConexao(ctx, s);
    if (ctx.janela) {
        shell::MenuModel &menus = ctx.janela->menus();
        menus.setVisivel(shell::menu::Bematech, s.comandos().painelBematechVisivel());
        menus.setLegenda(shell::menu::ReducaoZ, s.comandos().legendaReducaoZ());
    }
}

FiscalSession &garantida(AppContext &ctx, Estado &e)
{
    if (!e.sessao->impressora())
        seguirConfiguracao(ctx, e);
    return *e.sessao;
}

Status imprimirGerencial(AppContext &ctx, Estado &e, const QString &texto, bool tef)
{
    const FiscalResult r = garantida(ctx, e).impressora()->Imprimir_Gerencial(texto, tef);
    if (r.ok())
        return {};
    if (r.notAvailable())
        return Error::of(QStringLiteral("Impressora fiscal não disponível para o relatório gerencial."),
                         Error::Kind::Device);
    // The retry question the operator declined already said why.
    const QString porque = r.shown ? QString() : QStringLiteral(": ") + r.text.trimmed();
    return Error::of(QStringLiteral("O relatório gerencial não foi impresso") + porque, Error::Kind::Device, r.code);
}

void preencherHooks(shell::ShellHooks &hooks, const std::shared_ptr<Estado> &estado)
{
    hooks.configuracaoAplicada = [estado](AppContext &ctx) { seguirConfiguracao(ctx, *estado); };
    hooks.abrirImpressoraFiscal = [estado](AppContext &ctx) {
        FiscalSession &s = garantida(ctx, *estado);
        estado->partidaFeita = true;
        return abrirConexao(ctx, s);
    };
    hooks.legendaReducaoZ = [estado](AppContext &ctx) { return garantida(ctx, *estado).comandos().legendaReducaoZ(); };
    hooks.imprimirGerencial = [estado](AppContext &ctx, const QString &texto, bool tef) {
        return imprimirGerencial(ctx, *estado, texto, tef);
    };
    // The configuration screen's Bematech buttons talk to the Bematech
    // library whatever model is saved (the one chosen may not be yet).
    hooks.horarioVerao = [estado](AppContext &ctx) {
        FiscalSession &s = garantida(ctx, *estado);
        if (fiscal::BematechPrinter *b = s.bematech())
            s.comandos(*b).horarioVerao();
    };
    hooks.vendaUmaLinha = [estado](AppContext &ctx) {
        FiscalSession &s = garantida(ctx, *estado);
        if (fiscal::BematechPrinter *b = s.bematech())
            s.comandos(*b).vendaUmaLinha();
    };
}

// A maintenance command of the menu on the current printer.
shell::ScreenRegistry::Acao comando(const std::shared_ptr<Estado> &estado,
                                    FiscalResult (fiscal::FiscalMaintenance::*cmd)())
{
    return [estado, cmd](AppContext &ctx) {
        FiscalSession &s = garantida(ctx, *estado);
        if (!impressoraLivre(ctx))
            return;
        fiscal::FiscalMaintenance m = s.comandos();
        (void)(m.*cmd)();
    };
}

void registrarEntradas(shell::ScreenRegistry &telas, const std::shared_ptr<Estado> &estado)
{
    telas.registrarAcao(QStringLiteral("mnuLeituraX"), comando(estado, &fiscal::FiscalMaintenance::leituraX));
    telas.registrarAcao(QStringLiteral("mnuReduzao"), comando(estado, &fiscal::FiscalMaintenance::reducaoZ));
    telas.registrarAcao(QStringLiteral("mnuUltimo"), comando(estado, &fiscal::FiscalMaintenance::cancelarUltimoCupom));
    telas.registrarAcao(QStringLiteral("mnuImp_Che"), comando(estado, &fiscal::FiscalMaintenance::imprimirCheque));
    telas.registrarAcao(QStringLiteral("mnuL_MemFis"),
                        [estado](AppContext &ctx) { L_MemFis::abrirModal(ctx, garantida(ctx, *estado)); });
    telas.registrarTela(QStringLiteral("mnuBemafi32"),
                        [estado](AppContext &ctx) { return Bemafi32Tela::abrir(ctx, garantida(ctx, *estado)); });
}

} // namespace

bool impressoraLivre(AppContext &ctx)
{
    if (!ctx.sessao || !ctx.sessao->vendaEmAndamento)
        return true;
    ctx.prompter->warn(kVendaEmAndamento);
    return false;
}

std::shared_ptr<FiscalSession> registrar(AppContext &ctx, shell::ScreenRegistry &telas, shell::ShellHooks &hooks)
{
    FiscalSession::Environment env;
    env.db = ctx.db;
    env.prompter = ctx.prompter;
    env.waiter = ctx.waiter;
    env.clock = ctx.clock;
    env.busy = ampulheta;
    auto estado = std::make_shared<Estado>();
    estado->sessao = std::make_shared<FiscalSession>(*ctx.settings, std::move(env));
    preencherHooks(hooks, estado);
    registrarEntradas(telas, estado);
    return estado->sessao;
}

} // namespace pdv::fiscalui
