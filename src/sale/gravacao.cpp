#include "sale/gravacao.h"

#include "data/identifier.h"
#include "data/journal.h"
#include "data/journaloutbox.h"
#include "data/transaction.h"
#include "platform/clock.h"
#include "sale/gravacaointerna.h"

namespace pdv::sale {

namespace {

// The tables whose codes a recording takes as Max + 1 (the cash book of a
// card or a finance company, a cheque's situation, receivables), locked
// only when this sale writes them and always in this order, so two
// recordings (or a recording and another writer) never wait on each other
// in a circle. The sale's own number is its terminal's, and its stock moves
// relatively: a cash sale locks no table, and terminals do not queue
// behind one another.
QStringList travasDaVenda(const payment::Resultado_Pagamento &p)
{
    const bool cdc = p.crediario > 0 && p.crediarioDetalhe && p.crediarioDetalhe->usaCdc();
    QStringList travas;
    if (!p.listaCartoes.isEmpty() || cdc)
        travas << QStringLiteral("Caixa_Movimentacao");
    if (p.cheques > 0)
        travas << QStringLiteral("Cheques");
    if (p.crediario > 0)
        travas << QStringLiteral("Contas_Receber");
    return travas;
}

// The database keeps whole seconds; the sale's time is compared later.
QDateTime semMilissegundos(const QDateTime &t)
{
    return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute(), t.time().second()));
}

Result<bool> vendaExiste(const data::Database &db, qint64 codigo, int terminal, const QDateTime &data)
{
    return db.exists(QStringLiteral("SELECT 1 FROM Venda WHERE Codigo = ? AND PDV = ? AND Data = ?"),
                     {codigo, terminal, data});
}

// After the commit: the journal kept with the sale goes to its file.
void escreverJournal(data::Database &db, VendaGravada &g, const ConfigGravacao &cfg)
{
    if (!cfg.roteador || g.journalPendente == 0)
        return;
    Result<QString> r = data::JournalOutbox(db, 0, cfg.pastaVendas).send(g.journalPendente);
    if (r) {
        g.arquivoJournal = *r;
        g.journalPendente = 0;
        g.avisoJournal.clear();
    } else {
        g.avisoJournal = QStringLiteral("A venda %1 foi gravada, mas o arquivo para o servidor não: %2")
                             .arg(g.codigo)
                             .arg(r.message());
    }
}

// Router mode: the journal is kept by the recording's own transaction, so
// a sale that commits always has its journal somewhere durable.
Status guardarJournal(data::Database &db, detail::Gravacao &g, const ConfigGravacao &cfg)
{
    if (!g.journal())
        return success();
    g.gravada().journal = g.journal()->text();
    auto id = data::JournalOutbox(db, g.venda().terminal, cfg.pastaVendas)
                  .keep(data::JournalName::sale(g.codigo()), g.gravada().journal);
    if (!id)
        return id.error();
    g.gravada().journalPendente = *id;
    return success();
}

Status gravarNaTransacao(detail::Gravacao &g)
{
    using Passo = Status (detail::Gravacao::*)();
    // The order of the recording; items and stock are left out in the
    // simple mode.
    const Passo passos[] = {
        &detail::Gravacao::numeroDaVenda,    &detail::Gravacao::caixaAberto,
        &detail::Gravacao::Finalizar_Troca,  &detail::Gravacao::pontosFidelidade,
        &detail::Gravacao::inserirVenda,     &detail::Gravacao::gravarFidelidade,
        &detail::Gravacao::gravarCrediario,  &detail::Gravacao::gravarAbastecimentos,
        &detail::Gravacao::gravarItens,      &detail::Gravacao::gravarProdutosAtendimento,
        &detail::Gravacao::gravarCheques,    &detail::Gravacao::gravarCartoes,
        &detail::Gravacao::gravarDinheiro,   &detail::Gravacao::gravarVinculos,
        &detail::Gravacao::gravarMovimentos, &detail::Gravacao::gravarCreditoCliente,
    };
    for (Passo p : passos) {
        if (g.cfg().modoSimples
            && (p == &detail::Gravacao::gravarItens || p == &detail::Gravacao::gravarProdutosAtendimento))
            continue;
        if (Status s = (g.*p)(); !s)
            return s;
    }
    return success();
}

} // namespace

ConfigGravacao ConfigGravacao::from(const data::Configuracao &config, const data::TerminalSettings &settings)
{
    ConfigGravacao c;
    const QString cheque = config.valor(QStringLiteral("Controlar_Cheque")).trimmed().toUpper();
    c.controlarCheque = cheque != QLatin1String("N");
    c.gravarCheques = cheque == QLatin1String("S");
    c.modoSimples = config.sim(QStringLiteral("Finalizar_Modo_Simples"));
    c.contraVale = config.sim(QStringLiteral("Contra_Vale"));
    c.contraTicket = config.sim(QStringLiteral("Contra_Ticket"));
    c.usarTef = config.Usar_TEF;
    c.cartaoTef = config.Cartao_TEF();
    c.lancamentoCartao = config.sim(QStringLiteral("Lancamento_Cartao"));
    c.roteador = config.Roteador();
    c.multiCaixa = config.Multi_Caixa();
    c.postoCombustivel = config.postoDeCombustivel();
    c.numeroCaixa = config.inteiro(QStringLiteral("Numero_Caixa"));
    c.pastaVendas = settings.pathVendas();
    return c;
}

Status Verificar_Parcelas(const payment::Resultado_Pagamento &pagamento)
{
    if (pagamento.crediario <= 0 || !pagamento.crediarioDetalhe || pagamento.crediarioDetalhe->usaCdc())
        return success();
    for (const payment::ParcelaCrediario &p : pagamento.crediarioDetalhe->parcelas) {
        if (p.valor <= 0)
            return Error::of(kParcelaZero.arg(p.parcela), Error::Kind::Refused);
    }
    return success();
}

Result<VendaGravada> Finalizar_Venda(data::Database &db, VendaParaGravar &venda, const ConfigGravacao &cfg,
                                     const Clock &clock)
{
    if (venda.gravada)
        return *venda.gravada;

    // The last attempt's commit answered with an error: it may still have
    // reached the database. Then the sale is recorded; a new number would
    // record it twice.
    if (venda.tentativaIncerta) {
        const VendaParaGravar::Tentativa t = *venda.tentativaIncerta;
        Result<bool> chegou = vendaExiste(db, t.codigo, venda.terminal, t.data);
        if (!chegou)
            return chegou.error();
        venda.tentativaIncerta.reset();
        if (*chegou) {
            venda.gravada = t.resultado;
            escreverJournal(db, *venda.gravada, cfg);
            return *venda.gravada;
        }
    }

    if (Status s = Verificar_Parcelas(venda.pagamento); !s)
        return s.error();
    if (venda.terminal < 1 || venda.terminal > 9)
        return Error::of(QStringLiteral("O número do PDV deve estar entre 1 e 9 (está %1).").arg(venda.terminal),
                         Error::Kind::Refused);
    if (!cfg.modoSimples && !data::isSafeIdentifier(venda.tabelaVenda))
        return Error::of(QStringLiteral("Nome de tabela de trabalho inválido: %1").arg(venda.tabelaVenda));

    detail::Gravacao g(db, venda, cfg, semMilissegundos(clock.now()));
    {
        data::Transaction t(db);
        if (!t.active())
            return t.beginStatus().error();
        for (const QString &tabela : travasDaVenda(venda.pagamento)) {
            if (Status s = t.lock(tabela); !s)
                return s.error();
        }
        if (Status s = gravarNaTransacao(g); !s)
            return s.error(); // the transaction rolls back on leaving
        if (Status s = guardarJournal(db, g, cfg); !s)
            return s.error();
        if (Status s = t.commit(); !s) {
            Result<bool> chegou = vendaExiste(db, g.codigo(), venda.terminal, g.agora());
            if (!chegou) {
                venda.tentativaIncerta = VendaParaGravar::Tentativa{g.codigo(), g.agora(), g.gravada()};
                return s.error();
            }
            if (!*chegou)
                return s.error();
        }
    }

    venda.gravada = g.gravada();
    escreverJournal(db, *venda.gravada, cfg);
    return *venda.gravada;
}

Status gravarJournalPendente(data::Database &db, VendaGravada &gravada, const ConfigGravacao &cfg)
{
    escreverJournal(db, gravada, cfg);
    if (!gravada.avisoJournal.isEmpty())
        return Error::of(gravada.avisoJournal, Error::Kind::Device);
    return success();
}

QStringList Executar_Apos_Gravar(const VendaGravada &gravada, const QList<EtapaAposGravar> &etapas)
{
    QStringList falhas;
    for (const EtapaAposGravar &e : etapas) {
        if (!e.executar)
            continue;
        if (Status s = e.executar(gravada); !s)
            falhas << (e.nome.isEmpty() ? s.message() : e.nome + QStringLiteral(": ") + s.message());
    }
    return falhas;
}

} // namespace pdv::sale
