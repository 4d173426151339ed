// The key table of the sale screen and the small commands: the document
// switch, the drawer, the differentiated sale, leaving and scrolling.

#include "sale/comandos.h"

#include "data/sessao.h"
#include "fiscal/drawer.h"
#include "platform/prompter.h"
#include "platform/waiter.h"
#include "sale/comandosregras.h"
#include "sale/comandostela.h"
#include "sale/comandosultimavenda.h"
#include "sale/v_difere.h"
#include "sale/vencli.h"
#include "sale/venda.h"
#include "shell/appcontext.h"
#include "shell/permissions.h"

#include "data/terminalsettings.h"

#include <QLabel>
#include <QListWidget>
#include <QScrollBar>

namespace pdv::sale {

// Each call of the returned function builds a new ComandosTela for that key table. ctx is captured
// by reference, so the context must outlive every key table, while servicos is copied into the
// function and again into each screen.
std::function<void(ComandosVenda &)> comandosVenda(shell::AppContext &ctx, ServicosComandos servicos)
{
    return [&ctx, servicos](ComandosVenda &comandos) {
        ComandosTela::registrar(std::make_shared<ComandosTela>(ctx, servicos), comandos);
    };
}

ComandosTela::ComandosTela(shell::AppContext &ctx, ServicosComandos servicos)
    : m_ctx(ctx), m_servicos(std::move(servicos))
{
    // The payment state starts as a new sale with the session's configuration.
    m_estadoPagamento.novaVenda(ctx.sessao->config);
}

ComandosTela::~ComandosTela() = default;

void ComandosTela::registrar(const std::shared_ptr<ComandosTela> &tela, ComandosVenda &c)
{
    // Each command holds the screen's commands: they live as long as the
    // screen's key table.
    using Metodo = bool (ComandosTela::*)(Venda &);
    // Each key stores a copy of the shared pointer, so the screen object lives as long as any
    // command that calls it. The reservar flag defaults to true; only Esc passes false.
    auto por = [&c, &tela](int tecla, Qt::KeyboardModifiers mods, Metodo m, bool reservar = true) {
        c.adicionar(
            tecla, mods, [tela, m](Venda &v) { return ((*tela).*m)(v); }, reservar);
    };
    // Alt with F6, F7, F9, F10 or F11 finishes the sale straight into the payment field that
    // campoTeclaRapida picks for that key.
    for (int tecla : {Qt::Key_F6, Qt::Key_F7, Qt::Key_F9, Qt::Key_F10, Qt::Key_F11}) {
        c.adicionar(
            tecla, Qt::AltModifier,
            [tela, tecla](Venda &v) {
                // With nothing to pay the key does nothing at all.
                if (v.totalVenda() == 0 && !tela->pagamentoPendente())
                    return true;
                return tela->finalizar(v, campoTeclaRapida(tecla));
            },
            true);
    }
    c.adicionar(
        Qt::Key_F5, Qt::NoModifier, [tela](Venda &v) { return tela->finalizar(v); }, true);
    por(Qt::Key_F6, Qt::NoModifier, &ComandosTela::alternarDocumento);
    por(Qt::Key_F7, Qt::NoModifier, &ComandosTela::abrirGaveta);
    por(Qt::Key_F8, Qt::NoModifier, &ComandosTela::cancelarItem);
    por(Qt::Key_F11, Qt::NoModifier, &ComandosTela::cancelarVenda);
    por(Qt::Key_F3, Qt::NoModifier, &ComandosTela::guardarComanda);
    por(Qt::Key_F9, Qt::NoModifier, &ComandosTela::recuperarComanda);
    por(Qt::Key_F4, Qt::NoModifier, &ComandosTela::orcamento);
    por(Qt::Key_F5, Qt::ShiftModifier, &ComandosTela::vendaDiferenciada);
    por(Qt::Key_F12, Qt::NoModifier, &ComandosTela::cupomUltimaVenda);
    por(Qt::Key_F10, Qt::NoModifier, &ComandosTela::importarVendaTexto);
    por(Qt::Key_Escape, Qt::NoModifier, &ComandosTela::sair, false);
    // Page Up and Page Down leave reservar at adicionar's own default.
    c.adicionar(Qt::Key_PageUp, Qt::NoModifier, [tela](Venda &v) { return tela->rolarCupom(v, true); });
    c.recusarSePaga = [tela](Venda &) { return tela->recusarSePaga(); };
    // Used when a customer code is handed to the sale: the coupon window is created if needed and
    // filled with the code without being shown.
    c.clienteCupom = [tela](Venda &v, qint64 cliente) { tela->janelaClienteCupom(v).preencherCodigo(cliente); };
    c.adicionar(Qt::Key_PageDown, Qt::NoModifier, [tela](Venda &v) { return tela->rolarCupom(v, false); });
}

bool ComandosTela::recusarSePaga()
{
    // A true result means the command is consumed; callers return at once so a paid but unrecorded
    // sale stays unchanged.
    if (!m_pendente)
        return false;
    m_ctx.prompter->warn(kVendaPaga, QStringLiteral("Aviso"));
    return true;
}

// --- F6 -------------------------------------------------------------------

QString ComandosTela::Alterar_Impressora(Venda &v)
{
    // Returns the document in effect after the call, which is the current one whenever no switch
    // happens.
    const data::Configuracao &config = m_ctx.sessao->config;
    const QString atual = v.tipoDocumento();
    // Items already printed on the ticket keep their document.
    if (config.valor(QStringLiteral("Impressao_Ticket")).trimmed() == QLatin1String("1") && v.cupom().size() > 1)
        return atual;
    // The sale's document changes only when the next one differs.
    const QString proximo = proximoTipoImpressao(m_ctx, atual);
    if (proximo != atual)
        v.setTipoDocumento(proximo);
    return proximo;
}

QString proximoTipoImpressao(shell::AppContext &ctx, const QString &atual)
{
    data::Sessao &sessao = *ctx.sessao;
    // With Alterar_Impressora_Venda off, the document never changes.
    if (!sessao.config.sim(QStringLiteral("Alterar_Impressora_Venda")))
        return atual;
    // Operator number 0 named "0" gets the permission without being asked.
    if (sessao.operadorNumero == 0 && sessao.operador.trimmed() == QLatin1String("0"))
        sessao.podeAlterarImpressora = true;
    if (!sessao.podeAlterarImpressora) {
        // Granted now, used from the next key press on.
        if (ctx.Verificar_Autorizacao(shell::operacao::AlterarImpressora))
            sessao.podeAlterarImpressora = true;
        return atual;
    }
    // Which document follows comes from the switch rules read from the configuration.
    return proximoDocumento(atual, TrocasDocumento::from(sessao.config));
}

bool ComandosTela::alternarDocumento(Venda &v)
{
    if (recusarSePaga())
        return true;
    // The resulting document is not needed here; the sale screen already holds it.
    Alterar_Impressora(v);
    v.focarProduto();
    return true;
}

// --- F7 -------------------------------------------------------------------

fiscal::FiscalResult ComandosTela::gaveta()
{
    // An injected drawer service wins; otherwise the fiscal printer is used with services built
    // from the context, and the port lookup is set only when terminal settings exist.
    if (m_servicos.abrirGaveta)
        return m_servicos.abrirGaveta();
    if (m_ctx.fiscal) {
        fiscal::FiscalServices s;
        s.waiter = m_ctx.waiter;
        s.prompter = m_ctx.prompter;
        s.clock = m_ctx.clock;
        s.db = m_ctx.db;
        if (const data::TerminalSettings *settings = m_ctx.settings)
            s.portDevice = [settings](const QString &porta) { return settings->deviceForPort(porta); };
        return fiscal::Abrir_Gaveta_Caixa(*m_ctx.fiscal, s);
    }
    // Without a fiscal printer it waits one second, when a waiter exists, and then reports the
    // drawer as unavailable.
    if (m_ctx.waiter)
        m_ctx.waiter->waitMs(1000);
    return fiscal::FiscalResult::unavailable();
}

bool ComandosTela::abrirGaveta(Venda &v)
{
    // With the Gaveta option off, F7 only returns focus to the product field.
    if (m_ctx.sessao->config.sim(QStringLiteral("Gaveta"))) {
        const fiscal::FiscalResult r = gaveta();
        // A failure without its own text gets a fixed message.
        if (r.failed())
            m_ctx.prompter->error(r.text.isEmpty() ? QStringLiteral("A gaveta não abriu.") : r.text);
    }
    v.focarProduto();
    return true;
}

// --- Shift+F5 ---------------------------------------------------------------

bool ComandosTela::vendaDiferenciada(Venda &v)
{
    if (recusarSePaga())
        return true;
    // A sale that already has a total must be finished or cancelled before it can become a
    // differentiated sale.
    if (v.totalVenda() > 0) {
        m_ctx.prompter->error(kTermineOuCancele);
        v.focarProduto();
        return true;
    }
    data::Sessao &sessao = *m_ctx.sessao;
    const search::SearchEnvironment ambiente{m_ctx.db, &sessao.config, m_ctx.servidor, sessao.terminal};
    shell::AppContext &ctx = m_ctx;
    // The window asks the context for authorisations and is parented to the sale screen.
    V_Difere janela(
        ambiente, *ctx.prompter, [&ctx](int op) { return ctx.Verificar_Autorizacao(op); }, &v);
    // A customer marked for it sells at cost even if the window is then
    // cancelled (until the next new sale).
    QObject::connect(&janela, &V_Difere::precoCustoAlterado, &v,
                     [&v](bool precoCusto) { v.entrada().precoCusto = precoCusto; });
    // A delivery's customer comes in the field.
    janela.sugerirCliente(sessao.clientePredefinido);
    janela.exec();
    // Cancelling or leaving no customer code changes nothing else; only a cost-price flag already
    // sent by the window's signal remains.
    if (janela.cancelou() || janela.codigoCliente() <= 0) {
        v.focarProduto();
        return true;
    }
    // The customer is kept with an empty CPF for later use in the payment.
    m_clienteDiferenciado =
        payment::ClienteCupom{janela.codigoCliente(), janela.nomeCliente(), QString(), janela.endereco()};
    v.entrada().cliente = janela.codigoCliente();
    // From here on the sale's items need a typed price.
    v.entrada().exigirPrecoDigitado();
    // The code is remembered in the session, so the window suggests the same customer next time.
    sessao.clientePredefinido = janela.codigoCliente();
    v.focarProduto();
    return true;
}

// --- F12 ---------------------------------------------------------------------

bool ComandosTela::cupomUltimaVenda(Venda &v)
{
    auto *legenda = v.findChild<QLabel *>(QStringLiteral("lblAtalhoF12"));
    // F12 acts only while its caption is shown on the screen; otherwise the key is consumed and
    // nothing happens.
    if (!legenda || legenda->isHidden())
        return true;
    // The coupon of the sale in progress may be open on the printer: the
    // last sale's items must not go into it.
    if (m_pendente || v.vendaEmAndamento() || v.totalVenda() > 0) {
        m_ctx.prompter->error(kTermineOuCancele);
        v.focarProduto();
        return true;
    }
    const data::Sessao &sessao = *m_ctx.sessao;
    ServicosUltimaVenda s;
    s.db = m_ctx.db;
    // The sale's own fiscal printer is preferred over the context's.
    s.impressora = v.servicos().fiscal ? v.servicos().fiscal : m_ctx.fiscal;
    s.config = &sessao.config;
    s.waiter = m_ctx.waiter;
    s.terminal = sessao.terminal;
    s.pastaVendas = m_ctx.settings ? m_ctx.settings->pathVendas() : QString();
    const CupomUltimaVenda r = imprimirUltimaVenda(s);
    // Only the last item error is shown, in the product name label.
    if (!r.errosItens.isEmpty())
        if (auto *nome = v.findChild<QLabel *>(QStringLiteral("lblProduto")))
            nome->setText(r.errosItens.last());
    switch (r.estado) {
    case CupomUltimaVenda::Estado::JaFiscal:
        m_ctx.prompter->inform(kUltimaJaFiscal);
        break;
    case CupomUltimaVenda::Estado::Cancelada:
        m_ctx.prompter->warn(kVendaCancelada);
        break;
    case CupomUltimaVenda::Estado::Falhou:
        m_ctx.prompter->error(r.erro);
        break;
    case CupomUltimaVenda::Estado::Impresso:
        // Printed and marked; only the file for the back office waits.
        if (!r.erro.isEmpty())
            m_ctx.prompter->warn(r.erro);
        break;
    default:
        break;
    }
    v.focarProduto();
    return true;
}

// --- Esc, Page Up, Page Down -------------------------------------------------

bool ComandosTela::sair(Venda &v)
{
    // Leaving is refused while the sale has a total or a paid sale waits to be recorded.
    if (v.totalVenda() > 0 || m_pendente) {
        m_ctx.prompter->error(kTermineOuCancele);
        v.focarProduto();
        return true;
    }
    return false; // the screen's "&Menu" closes it
}

bool ComandosTela::rolarCupom(Venda &v, bool acima)
{
    // Scrolls by one page of the coupon list; if the list is missing, only the focus moves.
    if (auto *lista = v.findChild<QListWidget *>(QStringLiteral("lstCupom")))
        lista->verticalScrollBar()->triggerAction(acima ? QAbstractSlider::SliderPageStepSub
                                                        : QAbstractSlider::SliderPageStepAdd);
    v.focarProduto();
    return true;
}

// --- the coupon customer window ----------------------------------------------

VenCli &ComandosTela::janelaClienteCupom(Venda &v)
{
    // The window is created on first use and parented to the sale screen, so Qt deletes it with
    // the screen. Every later call returns the same window.
    if (!m_venCli) {
        data::Sessao &sessao = *m_ctx.sessao;
        const search::SearchEnvironment ambiente{m_ctx.db, &sessao.config, m_ctx.servidor, sessao.terminal};
        m_venCli = new VenCli(ambiente, *m_ctx.prompter, &v);
    }
    return *m_venCli;
}

} // namespace pdv::sale
