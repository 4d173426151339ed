// The quote of the sale in progress on the receipt printer
// (Imprimir_Orcamento_Cupom): F4, and a sale held under a number when the
// shop prints its order. The delivery number is taken here when the sale is
// a delivery and has none yet.

#include "data/sessao.h"
#include "documents/cupomdados.h"
#include "documents/cupomimpressao.h"
#include "documents/pedidotexto.h"
#include "documents/textprinter.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "sale/comandos.h"
#include "sale/comandostela.h"
#include "sale/gravacao.h"
#include "sale/numeroentrega.h"
#include "sale/venda.h"
#include "shell/appcontext.h"

namespace pdv::sale {

Result<qint64> ComandosTela::numeroEntrega(Venda &v)
{
    shell::AppContext &ctx = m_ctx;
    Result<qint64> atual = numeroEntregaDaVenda(*ctx.db, v.tabelaVenda());
    if (!atual || *atual > 0 || !v.deliveryAtivo())
        return atual;
    Result<qint64> novo = proximoNumeroEntrega(*ctx.db, ctx.clock->now().date());
    if (!novo)
        return novo;
    if (Status s = marcarNumeroEntrega(*ctx.db, v.tabelaVenda(), *novo); !s)
        return s.error();
    return novo;
}

namespace {

// The feed after the footer, as a job of its own.
Status avancarPapel(const data::TerminalSettings &settings, int linhas)
{
    Result<std::unique_ptr<documents::TextPrinter>> p =
        documents::TextPrinter::open(settings, settings.Porta_Impressao(data::TerminalSettings::Sale));
    if (!p)
        return p.error();
    if (Status s = (*p)->blankLines(linhas); !s)
        return s;
    return (*p)->close();
}

} // namespace

Status ComandosTela::imprimirOrcamentoCupom(Venda &v, const QString &numero)
{
    const data::Sessao &sessao = *m_ctx.sessao;
    const data::Configuracao &config = sessao.config;
    if (!m_ctx.settings)
        return {};
    const documents::CupomConfig cfg = documents::CupomConfig::from(config, *m_ctx.settings);

    documents::OrcamentoCupom o;
    o.cupom = v.cupom();
    o.total = v.totalVenda();
    o.comanda = numero.isEmpty() ? v.mesa() : numero;
    o.imprimirComanda = config.sim(QStringLiteral("Imprimir_N_Comanda"));
    o.textoEspera = config.valor(QStringLiteral("Texto_Venda_Espera"));
    o.mensagem = config.valor(QStringLiteral("Mensagem_Orcamento"));
    if (sessao.mesaPessoas > 0) {
        o.pessoas = sessao.mesaPessoas;
        o.valorPorPessoa = sessao.mesaPorPessoa;
    }
    Result<qint64> entrega = numeroEntrega(v);
    if (!entrega)
        return entrega.error();
    o.entrega = *entrega;
    o.vendedorCodigo = v.entrada().campos().vendedor;
    o.vendedorAbreviacao = v.entrada().campos().vendedorNome;
    if (m_clienteDiferenciado.codigo > 0) {
        Result<std::optional<documents::ClienteCupom>> c =
            documents::lerClienteCupom(*m_ctx.db, m_clienteDiferenciado.codigo);
        if (!c)
            return c.error();
        o.cliente = *c;
        o.clienteCodigo = m_clienteDiferenciado.codigo;
    }
    if (config.sim(QStringLiteral("Imprimir_Formas_Orcamento"))) {
        Result<QString> formas = String_Pagamentos(*m_ctx.db, o.total, cfg.descontoAVista);
        if (!formas)
            return formas.error();
        o.formasPagamento = QString(*formas).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    }

    if (Status s =
            documents::Imprimir_Produto_Matricial(*m_ctx.settings, documents::Imprimir_Orcamento_Cupom(cfg, o), 0);
        !s)
        return s;
    // A shop without a footer file has nothing to print there.
    if (cfg.rodape)
        if (Status s = documents::Imprimir_Rodape(*m_ctx.settings, data::TerminalSettings::Sale); !s)
            return s;
    return avancarPapel(*m_ctx.settings, cfg.saltos);
}

bool ComandosTela::orcamento(Venda &v)
{
    // Order-form shops print the wide quote from the quote dialog: the
    // key goes on to that command.
    if (m_ctx.sessao->config.Tipo_Impressao_Venda() == QLatin1String("P"))
        return false;
    if (recusarSePaga())
        return true;
    if (Status s = imprimirOrcamentoCupom(v, {}); !s)
        m_ctx.prompter->error(kErroOrcamento + s.message());
    v.focarProduto();
    return true;
}

} // namespace pdv::sale
