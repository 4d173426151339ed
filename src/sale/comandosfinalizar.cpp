// F5 (and the Alt+F quick payments): the payment screen, then the
// recording, the steps after it and the new sale. A paid sale whose
// recording failed stays on screen until F5 records it.

#include "card/cardservice.h"
#include "card/settleflows.h"
#include "contas/c_fideli.h"
#include "data/sessao.h"
#include "data/terminalsettings.h"
#include "fiscal/fiscalprinter.h"
#include "payment/crediariofabrica.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "sale/comandos.h"
#include "sale/comandosadaptadores.h"
#include "sale/comandostela.h"
#include "sale/numeroentrega.h"
#include "sale/vencli.h"
#include "sale/venda.h"
#include "shell/appcontext.h"
#include "ui/fields.h"

#include "sale/recuperacaovendapaga.h"
#include "sale/tabelavenda.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace pdv::sale {

namespace {

const QString kAviso = QStringLiteral("Aviso");
// This legend sits on the product label while a paid sale waits for F5. travarEntrada compares the
// label with it so that it clears only its own text.
const QString kVendaPagaLegenda = QStringLiteral("VENDA PAGA - PRESSIONE F5 PARA GRAVAR");
const QString kVendaPagaNaoGuardada = QStringLiteral("A venda paga não pôde ser guardada no disco deste terminal:\n");
const QString kCupomNaoFechado = QStringLiteral("\n\nO cupom não foi fechado.");

// Compares the trimmed, upper-cased setting with valor exactly. An empty setting therefore matches
// neither "S" nor "N".
bool flag(const data::Configuracao &config, const char *coluna, const char *valor)
{
    return config.valor(QLatin1String(coluna)).trimmed().toUpper() == QLatin1String(valor);
}

} // namespace

// Always returns true. m_finalizando blocks a second entry while the payment screen or a recording
// is running, and fimDoFinalizar clears it. A pending paid sale skips the payment screen and goes
// straight to recording.
bool ComandosTela::finalizar(Venda &v, std::optional<payment::Campo> rapida)
{
    if (m_finalizando)
        return true;
    if (m_pendente) {
        // Paid already: only the recording is left to do.
        m_finalizando = true;
        gravarPendente(v);
        fimDoFinalizar(v);
        return true;
    }
    // A zero or negative total opens no payment screen.
    if (v.totalVenda() <= 0)
        return true;

    data::Sessao &sessao = *m_ctx.sessao;
    const data::Configuracao &config = sessao.config;
    auto *txtVendedor = v.findChild<QLineEdit *>(QStringLiteral("txtVendedor"));
    const QString vendedorDigitado = txtVendedor ? txtVendedor->text().trimmed() : QString();
    // Here the seller is required only when Pedir_Vendedor is exactly "S". The focus rule in
    // focarVendedorOuProduto instead treats anything but "N" as asking.
    if (flag(config, "Pedir_Vendedor", "S") && vendedorDigitado.isEmpty()) {
        m_ctx.prompter->warn(kInformeVendedor, kAviso);
        if (txtVendedor)
            txtVendedor->setFocus();
        return true;
    }
    // Without a seller on the sale, the operator's number stands in as seller.
    const qint64 vendedor = v.vendedor() > 0 ? v.vendedor() : sessao.operadorNumero;
    // This is set only after the early returns, so a refused F5 never leaves the screen marked as
    // finishing.
    m_finalizando = true;

    // The same seller is used again when the paid sale is saved to disk before its coupon closes.
    m_vendedorPagando = vendedor;
    const payment::EntradaPagamento entrada = montarEntrada(v, vendedor);
    // The Alt+F quick payment key travels to the payment screen inside the shared payment state.
    m_estadoPagamento.teclaRapida = rapida;

    LadoVendaTela lado(v, *this);
    ClienteCupomTela clienteCupom(v, *this);
    TefDaVenda tef(m_ctx);
    payment::ServicosPagamento sp;
    sp.ctx = &m_ctx;
    sp.impressora = v.servicos().fiscal ? v.servicos().fiscal : m_ctx.fiscal;
    sp.venda = &lado;
    sp.clienteCupom = &clienteCupom;
    contas::C_Fideli fidelidade(m_ctx, &v);
    sp.fidelidade = &fidelidade;
    sp.crediario = m_servicos.crediario ? m_servicos.crediario : payment::fabricaCrediario(m_ctx);
    // Card payments are offered only when the context has a card service.
    sp.tef = m_ctx.cartoes ? &tef : nullptr;
    sp.trocas = m_servicos.trocas.get();

    // A payment function set in m_servicos replaces the real payment screen. An empty result means
    // no payment was made; the sale is left as it was and only fimDoFinalizar runs.
    std::optional<payment::Resultado_Pagamento> r = m_servicos.pagar
        ? m_servicos.pagar(sp, m_estadoPagamento, entrada, &v)
        : payment::PaymentScreen::run(sp, m_estadoPagamento, entrada, &v);
    if (r) {
        // A document type chosen on the payment screen replaces the sale's own.
        if (!r->tipoImpressao.isEmpty() && r->tipoImpressao != v.tipoDocumento())
            v.setTipoDocumento(r->tipoImpressao);
        // m_pendente holds the sale to record and the card transaction until Finalizar_Venda
        // succeeds. While it is set, every F5 only retries the recording.
        m_pendente = Pendente{montarGravacao(v, *r, vendedor), tef.transacao()};
        // Kept once more, now with the closed coupon's number.
        if (Status s = guardarVendaPaga(v, m_pendente->venda, true); !s)
            m_ctx.prompter->error(kVendaPagaNaoGuardada + s.message());
        gravarPendente(v);
    }
    fimDoFinalizar(v);
    return true;
}

// Builds the payment screen's input from the sale, the session text fields and the configuration.
// Discounts are filled in only from an imported file or a quote.
payment::EntradaPagamento ComandosTela::montarEntrada(Venda &v, qint64 vendedor) const
{
    const data::Sessao &sessao = *m_ctx.sessao;
    const data::Configuracao &config = sessao.config;
    payment::EntradaPagamento e;
    e.totalVenda = v.totalVenda();
    e.tabelaVenda = v.tabelaVenda();
    e.tipoImpressao = v.tipoDocumento();
    e.vendaRapida = config.sim(QStringLiteral("Venda_Rapida"));
    e.orcamento = sessao.orcamento.trimmed().toLongLong();
    e.ordemServico = sessao.ordemServico.trimmed().toLongLong();
    // The entry's service number wins when positive. Otherwise the session text is parsed, and
    // text that is not a number gives 0.
    e.atendimento = v.entrada().atendimento > 0 ? v.entrada().atendimento : sessao.atendimento.trimmed().toLongLong();
    e.clienteDiferenciado = m_clienteDiferenciado;
    e.clientePredefinido = sessao.clientePredefinido;
    e.vendedor = vendedor;
    const QString nome = v.entrada().campos().vendedorNome;
    e.nomeVendedor = nome.isEmpty() ? sessao.abreviacao : nome;
    e.comanda = !v.mesa().isEmpty();

    // The discount an imported sale file brought.
    if (m_descontoImportado > 0)
        e.descontoR = ui::Formatar_Numero(m_descontoImportado, 2);
    // The discount of an imported quote, where the operator could give it.
    if (e.orcamento > 0) {
        // The quote's discount may be shown unless Sempre_Mostrar_Desconto is exactly "N", or when
        // Senha_Desconto is on. A positive quote discount overrides an imported one. A failed
        // query or a missing quote keeps what was there.
        const bool pode = !flag(config, "Sempre_Mostrar_Desconto", "N") || config.sim(QStringLiteral("Senha_Desconto"));
        Result<data::Rows> q = m_ctx.db->select(
            QStringLiteral("SELECT Desconto, DescontoP FROM Orcamento WHERE Codigo = ?"), {e.orcamento});
        if (q && q->next() && pode) {
            if (const double d = q->number(0); d > 0)
                e.descontoR = ui::Formatar_Numero(d, 2);
            if (const double d = q->number(1); d > 0)
                e.descontoP = ui::Formatar_Numero(d, 2);
        }
    }
    return e;
}

// Collects what Finalizar_Venda needs. cupomFechado is true after the payment screen and false
// when the sale is saved to disk before its coupon closes.
VendaParaGravar ComandosTela::montarGravacao(Venda &v, const payment::Resultado_Pagamento &r, qint64 vendedor,
                                             bool cupomFechado) const
{
    const data::Sessao &sessao = *m_ctx.sessao;
    VendaParaGravar g;
    g.terminal = sessao.terminal;
    g.operador = sessao.operadorNumero;
    g.vendedor = vendedor;
    g.tabelaVenda = v.tabelaVenda();
    // The type chosen at payment wins; an empty one falls back to the sale's.
    g.tipoDocumento = r.tipoImpressao.isEmpty() ? v.tipoDocumento() : r.tipoImpressao;
    g.precoCusto = v.entrada().precoCusto;
    g.pagamento = r;
    g.orcamento = sessao.orcamento.trimmed().toLongLong();
    g.ordemServico = sessao.ordemServico.trimmed().toLongLong();
    // A preset customer that is not the differentiated sale's came with a
    // delivery or a table.
    if (sessao.clientePredefinido > 0 && sessao.clientePredefinido != m_clienteDiferenciado.codigo)
        g.clienteDelivery = sessao.clientePredefinido;
    // The fuellings brought in from the pumps' list, whatever it shows now.
    g.abastecimentos = v.entrada().abastecimentos;
    // A failed lookup leaves the delivery number at its default value.
    if (Result<qint64> entrega = numeroEntregaDaVenda(*m_ctx.db, v.tabelaVenda()))
        g.numeroEntrega = *entrega;
    // The coupon just closed: its number goes with the sale (Bematech models).
    fiscal::FiscalPrinter *fiscal = v.servicos().fiscal ? v.servicos().fiscal : m_ctx.fiscal;
    // The coupon number is asked for only when the coupon is closed, the document is "F" and a
    // printer exists. If the printer cannot answer, the number is left empty.
    if (cupomFechado && g.tipoDocumento == QLatin1String("F") && fiscal) {
        const fiscal::FiscalResult n = fiscal->numeroCupomVenda();
        if (n.ok())
            g.cupomFiscal = n.value;
    }
    return g;
}

// Paid: until it is recorded the sale lives on this terminal's disk too,
// so a crash or a power cut cannot lose it. Kept first just before its
// coupon closes, then again once the payment screen is done.
Status ComandosTela::guardarVendaPaga(Venda &v, const VendaParaGravar &venda, bool cupomFechado)
{
    // A terminal without settings keeps no disk copy and reports success.
    if (!m_ctx.settings)
        return {};
    VendaPaga paga;
    paga.venda = venda;
    paga.cupomFechado = cupomFechado;
    paga.pagaEm = m_ctx.clock->now();
    // This is the terminal's last sale before this one; it is 0 when the query fails.
    paga.ultimaVendaAntes = ultimaVendaDoTerminal(*m_ctx.db, venda.terminal).valueOr(0);
    // The items are read from the sale's table. If that read fails, nothing is written to disk.
    Result<QList<LinhaVenda>> itens = TabelaVenda(*m_ctx.db, v.tabelaVenda()).linhas();
    if (!itens)
        return itens.error();
    paga.itens = *itens;
    return arquivoVendaPaga(*m_ctx.settings, venda.terminal).guardar(paga);
}

// Saves the sale with its coupon still open. The error text also tells the operator that the
// coupon was not closed.
Status ComandosTela::guardarPaga(Venda &v, const payment::Resultado_Pagamento &r)
{
    const Status s = guardarVendaPaga(v, montarGravacao(v, r, m_vendedorPagando, false), false);
    return s ? s : Status(Error::of(kVendaPagaNaoGuardada + s.message() + kCupomNaoFechado));
}

void ComandosTela::descartarPaga()
{
    // A pending sale keeps its disk copy until gravarPendente records it.
    if (!m_pendente)
        apagarVendaPaga();
}

void ComandosTela::apagarVendaPaga()
{
    if (!m_ctx.settings)
        return;
    // Left behind, the next start sees the sale recorded and removes it.
    (void)arquivoVendaPaga(*m_ctx.settings, m_ctx.sessao->terminal).apagar();
}

// Retries the recording for as long as the operator answers Yes, which is the default. It returns
// false, with the entry locked and the sale still pending, once the operator gives up.
bool ComandosTela::gravarPendente(Venda &v)
{
    Prompter &p = *m_ctx.prompter;
    const data::Sessao &sessao = *m_ctx.sessao;
    const ConfigGravacao cfg = m_ctx.settings ? ConfigGravacao::from(sessao.config, *m_ctx.settings) : ConfigGravacao{};
    for (;;) {
        Result<VendaGravada> g = Finalizar_Venda(*m_ctx.db, m_pendente->venda, cfg, *m_ctx.clock);
        if (g) {
            // The pending sale is moved out before the reset. aposGravar's steps hold it by
            // reference, and it lives in this block until the new sale starts.
            Pendente feito = std::move(*m_pendente);
            m_pendente.reset();
            apagarVendaPaga();
            travarEntrada(v, false);
            aposGravar(v, feito, *g);
            regravarJournal(*g, cfg);
            novaVendaNaTela(v, feito.venda.pagamento.troco);
            return true;
        }
        // Nothing was written; the payment stays with the sale.
        // The database's own error number helps the technician on the phone.
        const QString numero = g.error().code != 0 ? QStringLiteral(" (erro %1)").arg(g.error().code) : QString();
        const QString texto = QStringLiteral("A venda não foi gravada:\n") + g.message() + numero
            + QStringLiteral("\n\n") + kTentarGravar;
        if (p.ask(Message{texto, kProductName, Icon::Critical, Buttons::YesNo, Answer::No, Answer::Yes})
            != Answer::Yes) {
            // The lock leaves F5 as the only way forward, and F5 goes back to gravarPendente
            // through m_pendente.
            travarEntrada(v, true);
            return false;
        }
    }
}

// Builds the steps in this order: TEF settlement (only with a card transaction and a card
// service), drawer (only when Gaveta is on), receipt and booklets. Every failure text
// Executar_Apos_Gravar returns is shown as an error.
void ComandosTela::aposGravar(Venda &v, Pendente &pendente, const VendaGravada &gravada)
{
    QList<EtapaAposGravar> etapas;
    if (pendente.cartao && m_ctx.cartoes) {
        card::CardService *cartoes = m_ctx.cartoes;
        // The transaction is copied into the step, so the step does not depend on the pending
        // sale.
        const card::CardTransaction t = *pendente.cartao;
        etapas << EtapaAposGravar{QStringLiteral("TEF"), [cartoes, t](const VendaGravada &) {
                                      return card::settleRecorded(cartoes->pending(), t);
                                  }};
    }
    if (m_ctx.sessao->config.sim(QStringLiteral("Gaveta")))
        etapas << EtapaAposGravar{QStringLiteral("Gaveta"), [this](const VendaGravada &) -> Status {
                                      const fiscal::FiscalResult r = gaveta();
                                      if (r.failed())
                                          return Error::of(r.text.isEmpty() ? QStringLiteral("A gaveta não abriu.")
                                                                            : r.text);
                                      return success();
                                  }};
    etapas << EtapaAposGravar{QStringLiteral("Recibo"), [this, &v, &pendente](const VendaGravada &g) -> Status {
                                  const QString erro = imprimirRecibo(v, pendente, g);
                                  if (!erro.isEmpty())
                                      return Error::of(erro);
                                  return success();
                              }};
    etapas << EtapaAposGravar{QStringLiteral("Carnê"), [this, &v, &pendente](const VendaGravada &g) -> Status {
                                  // The booklets say themselves what went wrong.
                                  payment::imprimirCarnesDaVenda(m_ctx, g.codigoTexto(), pendente.venda.pagamento, &v);
                                  return success();
                              }};
    const QStringList falhas = Executar_Apos_Gravar(gravada, etapas);
    for (const QString &f : falhas)
        m_ctx.prompter->error(f);
}

// The sale is recorded; only its file for the back office is missing (the
// sales folder of a router terminal unreachable). The journal stays kept in
// the database whatever the answer; trying again only sends it sooner, and
// what is left goes at the next start-up or closing.
void ComandosTela::regravarJournal(VendaGravada &gravada, const ConfigGravacao &cfg)
{
    // The loop ends only when the operator answers No or the warning comes back empty. The status
    // of gravarJournalPendente is ignored; the warning text alone decides.
    while (!gravada.avisoJournal.isEmpty()) {
        const QString texto = gravada.avisoJournal + QStringLiteral("\n\nTentar gravar o arquivo novamente?");
        if (m_ctx.prompter->ask(Message{texto, kAviso, Icon::Warning, Buttons::YesNo, Answer::No, Answer::Yes})
            != Answer::Yes)
            return;
        (void)gravarJournalPendente(*m_ctx.db, gravada, cfg);
    }
}

// A failure of Nova_Venda is reported, but the screen is still reset for the next sale.
void ComandosTela::novaVendaNaTela(Venda &v, double troco)
{
    data::Sessao &sessao = *m_ctx.sessao;
    const data::Configuracao &config = sessao.config;
    if (Status s = Nova_Venda(*m_ctx.db, sessao); !s)
        m_ctx.prompter->error(s.message());
    v.novaVenda();
    delete m_venCli.data();
    m_clienteDiferenciado = {};
    m_descontoImportado = 0;
    m_estadoPagamento.novaVenda(config);
    // With Voltar_Impressora_Padrao on, each new sale goes back to the default document type.
    if (config.sim(QStringLiteral("Voltar_Impressora_Padrao")))
        v.setTipoDocumento(config.Alterar_Padrao());
    // For example, a change of 3.5 puts "TROCO" in the total's caption with 3,50 (as formatted to
    // two places) below it. A change of 0 leaves the total as novaVenda set it.
    if (troco > 0) {
        // The change stays in sight while the next sale starts.
        CamposVenda &c = v.entrada().campos();
        c.legendaTotal = QStringLiteral("TROCO");
        c.total = ui::Formatar_Numero(troco, 2);
        c.trocoVisivel = true;
        v.mostrar();
    }
    atualizarUltimaVenda(v);
}

void ComandosTela::travarEntrada(Venda &v, bool travar)
{
    // Locking disables the product and seller fields and shows the paid-sale legend. Unlocking
    // enables the fields and removes the legend only if it is still there.
    for (const char *nome : {"txtProduto", "txtVendedor"})
        if (auto *campo = v.findChild<QLineEdit *>(QLatin1String(nome)))
            campo->setEnabled(!travar);
    if (auto *nome = v.findChild<QLabel *>(QStringLiteral("lblProduto"))) {
        if (travar)
            nome->setText(kVendaPagaLegenda);
        else if (nome->text() == kVendaPagaLegenda)
            nome->clear();
    }
    // F5 reaches the screen through a control of its own.
    if (travar)
        if (QPushButton *menu = v.cmdMenu())
            menu->setFocus();
}

void ComandosTela::atualizarUltimaVenda(Venda &v)
{
    const data::Sessao &sessao = *m_ctx.sessao;
    // The last sale is shown unless the setting is exactly "N". A missing label or a failed query
    // leaves the screen unchanged.
    if (flag(sessao.config, "Mostrar_Ultima_Venda", "N"))
        return;
    auto *rotulo = v.findChild<QLabel *>(QStringLiteral("lblUltima_Venda"));
    if (!rotulo)
        return;
    if (Result<QString> u = Ultima_Venda(*m_ctx.db, sessao.terminal))
        rotulo->setText(*u);
}

void ComandosTela::fimDoFinalizar(Venda &v)
{
    // Resets the payment plan and the finishing flag on every exit from finalizar.
    m_estadoPagamento.plano = 0;
    m_finalizando = false;
    atualizarUltimaVenda(v);
    // Focus is set through a 1 ms timer, so it happens after the current event has returned to the
    // event loop. A pending sale keeps focus on the menu button that travarEntrada chose.
    if (!m_pendente)
        QTimer::singleShot(1, &v, [&v]() { v.focarProduto(); });
}

} // namespace pdv::sale
