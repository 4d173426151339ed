/*
 * Loads the main window's state into the session and the menu model in a fixed order. A failed
 * step is logged in passosIgnorados and passed over. Only a card client that is not running stops
 * the load, with continuar false. A null ShellHooks member skips its step. The configuration must
 * come first, since it sets the terminal and printer model that the journals, the printer menus
 * and the card check read.
 */
#include "shell/carga.h"

#include "data/configuracao.h"
#include "data/database.h"
#include "data/journaloutbox.h"
#include "data/sessao.h"
#include "data/terminalsettings.h"
#include "fiscal/capabilities.h"
#include "platform/hostinfo.h"
#include "platform/prompter.h"
#include "shell/menumodel.h"
#include "shell/permissions.h"
#include "shell/shellhooks.h"
#include "shell/tabelastrabalho.h"

#include <QDir>
#include <QFileInfo>

namespace pdv::shell {

namespace {

// Used when the context has no supervisor dialog: its empty answer identifies nobody.
class SemSupervisor final : public SupervisorPrompt {
public:
    QString pedirSupervisor(const QString &) override { return {}; }
};

void liberarMenus(AppContext &ctx, MenuModel &menus, ResultadoCarga &r)
{
    // Only entries whose names start with "mnu", in any case, are asked about. Each one's
    // SemPermissao block is set to the opposite of its grant.
    QList<EntradaMenu> entradas;
    for (const QString &nome : menus.nomes())
        if (nome.startsWith(QLatin1String("mnu"), Qt::CaseInsensitive))
            entradas << EntradaMenu{nome, menus.legenda(nome)};
    SemSupervisor semSupervisor;
    Permissions p(*ctx.db, *ctx.sessao, *ctx.prompter, ctx.supervisor ? *ctx.supervisor : semSupervisor);
    const QHash<QString, bool> liberadas = p.Liberar_Menus(entradas, Permissions::kSistemaPdv);
    for (auto it = liberadas.constBegin(); it != liberadas.constEnd(); ++it)
        menus.setBloqueio(it.key(), Bloqueio::SemPermissao, !it.value());
    r.passosIgnorados << p.errosUltimaLiberacao();
}

void carregarConfiguracao(AppContext &ctx, MenuModel &menus, ResultadoCarga &r)
{
    Result<data::Configuracao> c = data::Carregar_Configuracao(*ctx.db, *ctx.settings);
    if (c) {
        aplicarConfiguracao(ctx, &menus, *c);
        return;
    }
    // The session keeps the defaults; the screens read them as empty settings.
    r.passosIgnorados << QStringLiteral("configuração: ") + c.message();
    // The fallback still takes the terminal number, condensed print, card client use, help path
    // and scanner port from the settings file.
    data::Configuracao vazia;
    vazia.setTerminal(ctx.settings->terminalNumber());
    vazia.Condensado_Matricial = ctx.settings->condensedPrint();
    vazia.Usar_TEF = ctx.settings->usesCardClient();
    vazia.PathHelp = ctx.settings->pathHelp();
    vazia.Porta_Leitor = ctx.settings->scannerPort();
    aplicarConfiguracao(ctx, &menus, vazia);
}

void menusDaImpressora(AppContext &ctx, MenuModel &menus)
{
    // The panel's menu entry shows only for printer models with a control panel. The Redução Z
    // caption is replaced only when the hook returns text.
    const bool painel = fiscal::capabilitiesOf(ctx.sessao->impressoraFiscal).controlPanel;
    menus.setVisivel(menu::Bematech, painel);
    if (painel && ctx.hooks && ctx.hooks->legendaReducaoZ) {
        const QString legenda = ctx.hooks->legendaReducaoZ(ctx);
        if (!legenda.isEmpty())
            menus.setLegenda(menu::ReducaoZ, legenda);
    }
}

// The card client must be running when the terminal uses it; a pending
// transaction is recovered by the card work.
bool verificarTef(AppContext &ctx)
{
    if (!ctx.sessao->config.Usar_TEF)
        return true;
    // The file resp/ativo.001 under the card client folder, matched in any case, marks the client
    // as running. Without it the operator is warned and the load ends.
    if (acharArquivo(ctx.settings->cardClientFolder(), QStringLiteral("resp/ativo.001")).isEmpty()) {
        ctx.prompter->warn(kGerenciadorInativo, QStringLiteral("Aviso"));
        return false;
    }
    if (ctx.hooks && ctx.hooks->recuperarTef)
        ctx.hooks->recuperarTef(ctx);
    // Without the card work's hook no pending transaction is recovered.
    return true;
}

// Router journals that a crash, a folder out of reach or a refused retry
// left kept in the database go to the sales folder now.
void enviarJournaisPendentes(AppContext &ctx, ResultadoCarga &r)
{
    data::JournalOutbox outbox(*ctx.db, ctx.sessao->terminal, ctx.settings->pathVendas());
    Result<data::JournalOutbox::Sent> enviados = outbox.sendAll();
    // The error comes either from a failed call or from a Sent result that kept files. The
    // warning's count is 0 when the call itself failed.
    QString erro = enviados ? enviados->error : enviados.message();
    if (erro.isEmpty())
        return;
    r.passosIgnorados << QStringLiteral("arquivos para a retaguarda: ") + erro;
    ctx.prompter->warn(kJournaisNaoEnviados.arg(enviados ? enviados->left : 0).arg(erro), QStringLiteral("Aviso"));
}

} // namespace

void aplicarConfiguracao(AppContext &ctx, MenuModel *menus, const data::Configuracao &c)
{
    data::Sessao &s = *ctx.sessao;
    s.config = c;
    s.terminal = c.Numero_PDV();
    s.impressoraFiscal = c.modeloFiscal();
    s.tipoDocumento = c.Alterar_Padrao();
    if (menus) {
        menus->setVisivel(menu::MonitorBombas, c.mostrarMonitorBombas());
        menus->setVisivel(menu::MapaMesas, c.mostrarMapaMesas());
    }
    if (ctx.hooks && ctx.hooks->configuracaoAplicada)
        ctx.hooks->configuracaoAplicada(ctx);
}

QString acharArquivo(const QString &pasta, const QString &relativo)
{
    if (pasta.trimmed().isEmpty())
        return {};
    QDir dir(pasta);
    // Walks the path part by part, taking the first entry that matches in any case: directories
    // for inner parts, files for the last. "resp/ativo.001" under a folder holding RESP/Ativo.001
    // returns that real path. A blank folder, an empty relative path or any missing part gives "".
    const QStringList partes = relativo.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (int i = 0; i < partes.size(); ++i) {
        if (!dir.exists())
            return {};
        const bool ultimo = i == partes.size() - 1;
        const QStringList nomes = dir.entryList(ultimo ? QDir::Files : QDir::Dirs | QDir::NoDotAndDotDot);
        QString achado;
        for (const QString &n : nomes)
            if (n.compare(partes.at(i), Qt::CaseInsensitive) == 0) {
                achado = n;
                break;
            }
        if (achado.isEmpty())
            return {};
        if (ultimo)
            return dir.filePath(achado);
        dir.cd(achado);
    }
    return {};
}

ResultadoCarga carregarJanelaPrincipal(AppContext &ctx, MenuModel &menus)
{
    ResultadoCarga r;
    data::Sessao &s = *ctx.sessao;
    data::TerminalSettings &settings = *ctx.settings;

    if (const QString fiscal = settings.pathFiscal(); !fiscal.isEmpty() && !QDir(fiscal).exists())
        QDir().mkpath(fiscal);
    s.colunasCupom = settings.couponColumns();

    liberarMenus(ctx, menus, r);

    if (ctx.hooks && ctx.hooks->migrarBanco) {
        if (Status m = ctx.hooks->migrarBanco(ctx); !m) {
            ctx.prompter->error(m.message());
            r.passosIgnorados << QStringLiteral("migrações: ") + m.message();
        }
    }
    // Without the migrations' hook the schema step of pdv-admin is the only upgrade.

    carregarConfiguracao(ctx, menus, r);
    // This runs after the configuration so the outbox gets the terminal number that
    // aplicarConfiguracao put into the session.
    enviarJournaisPendentes(ctx, r);
    menusDaImpressora(ctx, menus);
    menus.setVisivel(menu::MapaMesas, s.config.mostrarMapaMesas());
    if (s.config.postoDeCombustivel()) {
        menus.setVisivel(menu::Litragem, true);
        // Pump automation starts only at a fuel station whose Automacao_Bomba, trimmed and
        // upper-cased, equals the value tested, and only when the hook is set.
        if (s.config.valor(QStringLiteral("Automacao_Bomba")).trimmed().toUpper() == QLatin1String("IONICS")
            && ctx.hooks && ctx.hooks->iniciarAutomacaoBomba)
            ctx.hooks->iniciarAutomacaoBomba(ctx);
    }
    if (!s.config.Usar_TEF) {
        menus.setVisivel(menu::TEF, false);
        menus.setVisivel(menu::SeparadorTEF, false);
    }

    if (ctx.hooks && ctx.hooks->abrirImpressoraFiscal) {
        if (Status f = ctx.hooks->abrirImpressoraFiscal(ctx); !f)
            r.passosIgnorados << QStringLiteral("impressora fiscal: ") + f.message();
    }
    // Without the fiscal work's hook no printer connection is opened here.

    if (s.config.Conexao_Leitor() != QLatin1String("T") && ctx.hooks && ctx.hooks->abrirLeitor) {
        // The scanner is opened unless Conexao_Leitor is "T".
        if (Status l = ctx.hooks->abrirLeitor(ctx, settings.scannerPort()); !l)
            r.passosIgnorados << QStringLiteral("leitor: ") + l.message();
    }

    // A false result returns at once, leaving the later steps undone.
    if (!verificarTef(ctx)) {
        r.continuar = false;
        return r;
    }

    if (s.config.sim(QStringLiteral("Somente_TEF"))) {
        for (const QString &n : {menu::Recebimento, menu::Caixa, menu::ReimprimirCupom, menu::ConsultaPrecos})
            menus.bloquear(n, Bloqueio::SomenteTef);
    }

    // The leading 0 makes a blank operator parse: "12" gives "012", so 12, and "" gives "0", so 0.
    // Text that is not a number also gives 0.
    s.operadorNumero = (QStringLiteral("0") + s.operador.trimmed()).toLongLong();

    const TabelasTrabalho tabelas = nomesTabelasTrabalho(ctx.host->hostName(), s.operador);
    s.tabelaVenda = tabelas.venda;
    s.tabelaImpressao = tabelas.impressao;
    // The paid sale is recovered only when the work tables, named from the computer and the
    // operator, were recreated.
    if (Status t = recriarTabelasTrabalho(*ctx.db, tabelas); !t)
        r.passosIgnorados << QStringLiteral("tabelas de trabalho: ") + t.message();
    else if (ctx.hooks && ctx.hooks->recuperarVendaPaga)
        ctx.hooks->recuperarVendaPaga(ctx);

    if (const QString fundo = acharArquivo(settings.pathBanco(), QStringLiteral("mdi.jpg")); !fundo.isEmpty())
        r.imagemFundo = fundo;

    // Compares the two database names from the settings file as trimmed text. A match only informs
    // the operator; the load goes on.
    if (s.config.Roteador()
        && settings.value(QStringLiteral("N_Banco_Servidor")).trimmed()
            == settings.value(QStringLiteral("N_Banco")).trimmed())
        ctx.prompter->inform(kRoteadorBancosIguais);
    return r;
}

} // namespace pdv::shell
