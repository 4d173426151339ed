// The text-printer receipt of a recorded sale: the closing block with the
// sale number goes under the on-screen coupon and is printed (the whole
// receipt when nothing was printed during the sale); a store-credit sale
// gets its further copies.

#include "data/sessao.h"
#include "documents/cupomdados.h"
#include "documents/cupomimpressao.h"
#include "documents/cupomtexto.h"
#include "documents/pedidoimpressao.h"
#include "platform/clock.h"
#include "sale/comandostela.h"
#include "sale/venda.h"
#include "shell/appcontext.h"

namespace pdv::sale {

namespace {

// Fills the closing block from the payment result, the recorded sale and customer lookups.
// Customer data and debt are looked up only for a customer code above 0, and the debt only when
// the configuration asks for the balance; a lookup that yields nothing leaves its field at the
// default.
documents::FechamentoCupom fechamento(shell::AppContext &ctx, const documents::CupomConfig &cfg, Venda &v,
                                      const VendaParaGravar &venda, const VendaGravada &gravada)
{
    const payment::Resultado_Pagamento &r = venda.pagamento;
    documents::FechamentoCupom f;
    f.venda = gravada.codigoTexto();
    f.vendedorCodigo = QString::number(venda.vendedor);
    f.vendedorNome = v.entrada().campos().vendedorNome;
    f.telaVendedorCodigo = f.vendedorCodigo;
    f.telaVendedorAbreviacao = f.vendedorNome;
    f.total = r.total;
    f.totalFinal = r.aPagar;
    f.vista = r.vista;
    f.vistaEscolhida = r.vistaAplicada;
    f.desconto = r.desconto;
    f.acrescimo = r.acrescimo;
    f.dinheiro = r.dinheiro;
    f.cheque = r.cheques;
    f.cartao = r.cartoes;
    f.ticket = r.tickets;
    f.crediario = r.crediario;
    f.troco = r.troco;
    f.clienteCodigo = r.clienteVenda();
    if (f.clienteCodigo > 0) {
        if (auto c = documents::lerClienteCupom(*ctx.db, f.clienteCodigo); c && c->has_value())
            f.cliente = **c;
        if (cfg.saldoDevedor) {
            if (auto d = documents::lerDebitoCliente(ctx.servidor, f.clienteCodigo, gravada.data.date()))
                f.debito = *d;
            // Read after the recording: this sale's receivables are in it,
            // unless they went to the back office through the journal.
            f.somarCrediarioAoSaldo = ctx.sessao->config.Roteador();
        }
    }
    // Instalments and the CPF come from the store-credit detail, whose customer can differ from
    // f.clienteCodigo; the CPF lookup is skipped for a code of 0 or below.
    if (r.crediarioDetalhe) {
        const payment::ResultadoCrediario &c = *r.crediarioDetalhe;
        for (const payment::ParcelaCrediario &p : c.parcelas)
            f.parcelas << documents::ParcelaCupom{p.parcela, p.vencimento, p.valor};
        f.parcelasCliente = c.cliente;
        f.parcelasNome = c.nomeCliente;
        if (c.cliente > 0)
            if (auto cpf = documents::lerCPFCliente(*ctx.db, c.cliente); cpf && cpf->has_value())
                f.parcelasCPF = **cpf;
    }
    for (const payment::ChequeLinha &c : r.listaCheques)
        f.cheques << documents::ChequeCupom{QString::number(c.cheque), c.vencimento, c.valor};
    // An invalid recorded timestamp falls back to the clock, so the block always carries a date.
    f.quando = gravada.data.isValid() ? gravada.data : ctx.clock->now();
    return f;
}

} // namespace

// Prints the order form once per Vias_Cupom copy, stopping at the first failed copy and returning
// its message; empty means every copy printed, and a count of 0 or less prints nothing.
QString ComandosTela::imprimirPedido(const VendaGravada &gravada)
{
    const data::Sessao &sessao = *m_ctx.sessao;
    documents::ImpressaoPedido pedido;
    pedido.db = m_ctx.db;
    pedido.config = &sessao.config;
    pedido.settings = m_ctx.settings;
    pedido.hoje = m_ctx.clock->now().date();
    pedido.operador = sessao.abreviacao;
    pedido.grafico = m_servicos.pedidoGrafico;
    for (int via = 0; via < sessao.config.Vias_Cupom(); ++via)
        if (Status s = documents::Imprimir_Pedido(pedido, gravada.codigo); !s)
            return documents::mensagemErroImpressao(s);
    return {};
}

// Empty on success or when nothing is printed, otherwise the message of the first print failure;
// only document letter "M" with settings available reaches a printer.
QString ComandosTela::imprimirRecibo(Venda &v, const Pendente &p, const VendaGravada &gravada)
{
    const data::Configuracao &config = m_ctx.sessao->config;
    if (p.venda.tipoDocumento != QLatin1String("M") || !m_ctx.settings)
        return {};
    // Shops that sell on order forms print the form of the recorded sale.
    if (config.Tipo_Impressao_Venda() != QLatin1String("C"))
        return imprimirPedido(gravada);
    const bool durante = config.valor(QStringLiteral("Impressao_Ticket")).trimmed() == QLatin1String("1");
    const documents::CupomConfig cfg = documents::CupomConfig::from(config, *m_ctx.settings);
    const documents::Fechamento fim =
        documents::Finalizar_Impressao_Matricial(cfg, fechamento(m_ctx, cfg, v, p.venda, gravada));

    // The block is appended to the on-screen coupon before printing and `inicio` marks where it
    // starts: a 30-line coupon gets the block from index 30, and with printing during the sale
    // only index 30 on is sent.
    QStringList &cupom = v.entrada().campos().cupom;
    const int inicio = int(cupom.size());
    cupom << fim.linhas;
    v.mostrar();

    // Printed during the sale: the heading and the items are on paper already.
    if (Status s = documents::Imprimir_Produto_Matricial(*m_ctx.settings, cupom, durante ? inicio : 0); !s)
        return documents::mensagemErroImpressao(s);

    // Extra copies only for store-credit sales, numbered 2 through Vias_Cupom, so a setting of 1
    // prints none. A summarised copy is a date/time line, a label and the closing block; otherwise
    // the whole coupon with the block.
    if (p.venda.pagamento.crediario > 0) {
        const bool resumida = config.sim(QStringLiteral("Segunda_Via_Resumida_Venda"));
        const QDateTime quando = gravada.data.isValid() ? gravada.data : m_ctx.clock->now();
        for (int via = 2; via <= config.Vias_Cupom(); ++via) {
            QStringList linhas;
            if (resumida) {
                linhas << QStringLiteral(" DATA: ") + quando.toString(QStringLiteral("dd/MM/yyyy"))
                        + QStringLiteral("    HORA: ") + quando.toString(QStringLiteral("HH:mm:ss"))
                       << QStringLiteral("2ª VIA RESUMIDA") << fim.linhas;
            } else {
                linhas = cupom;
            }
            if (Status s = documents::Imprimir_Produto_Matricial(*m_ctx.settings, linhas, 0); !s)
                return documents::mensagemErroImpressao(s);
        }
    }
    return {};
}

} // namespace pdv::sale
