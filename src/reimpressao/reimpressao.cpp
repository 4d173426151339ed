/*
 * Reads the terminal's sales of a day and reprints a sale without widgets: on the text printer as
 * the receipt or the order form, or as a fiscal coupon through sale::imprimirVendaFiscal. Reads go
 * to ServicosReimpressao::origem when it is set, otherwise to the terminal's db.
 */
#include "reimpressao/reimpressao.h"

#include "documents/cupomdados.h"
#include "documents/cupomimpressao.h"
#include "documents/pedidoimpressao.h"
#include "documents/reimpressao.h"

namespace pdv::reimpressao {

namespace {

const data::Database &origem(const ServicosReimpressao &s)
{
    return s.origem ? *s.origem : *s.db;
}

} // namespace

Result<QList<VendaDoDia>> vendasDoDia(const data::Database &db, int terminal, const QDate &dia)
{
    // The day is the half-open range from dia 00:00:00 up to, but not including, the next day's
    // 00:00:00, compared as ISO text. A sale at 23:59:59 is in, and one at the next midnight is
    // out. Cancelada Null or any value but 'S' counts as not cancelled.
    Result<data::Rows> rows =
        db.select(QStringLiteral("SELECT Codigo, Data, Valor_Final FROM Venda WHERE Data >= ? AND Data < ? AND PDV = ?"
                                 " AND (Cancelada IS NULL OR Cancelada <> 'S') ORDER BY Data DESC, Codigo DESC"),
                  {dia.toString(Qt::ISODate) + QStringLiteral(" 00:00:00"),
                   dia.addDays(1).toString(Qt::ISODate) + QStringLiteral(" 00:00:00"), terminal});
    if (!rows)
        return rows.error();
    QList<VendaDoDia> out;
    while (rows->next())
        out << VendaDoDia{rows->integer(0), rows->dateTime(QStringLiteral("Data")), rows->number(2)};
    return out;
}

Status Imprimir_Cupom_Matricial(const ServicosReimpressao &s, qint64 venda)
{
    Result<std::optional<documents::PedidoVenda>> lida = documents::lerPedidoVenda(origem(s), venda);
    if (!lida)
        return lida.error();
    // A sale that is not found prints nothing and returns success.
    if (!lida->has_value())
        return {};
    const documents::PedidoVenda &v = **lida;
    const documents::CupomConfig cfg = documents::CupomConfig::from(*s.config, *s.settings);
    documents::ExtrasReimpressao extras;
    extras.agora = s.agora;
    if (v.clienteCodigo > 0) {
        Result<std::optional<documents::ClienteCupom>> c = documents::lerClienteCupom(origem(s), v.clienteCodigo);
        if (!c)
            return c.error();
        extras.cliente = *c;
        // The customer's debt is added only when configured, and a failed debt read is skipped
        // rather than failing the reprint.
        if (cfg.saldoDevedor)
            if (Result<documents::DebitoCliente> d =
                    documents::lerDebitoCliente(origem(s), v.clienteCodigo, s.agora.date()))
                extras.debito = *d;
    }
    return documents::Imprimir_Produto_Matricial(*s.settings, documents::Reimprimir_Cupom_Texto(cfg, v, extras), 0,
                                                 data::TerminalSettings::Reprint);
}

Status imprimirNaMatricial(const ServicosReimpressao &s, qint64 venda, int vias)
{
    // Tipo_Impressao_Venda "C" prints the receipt once and ignores vias. Any other value prints
    // the order form vias times and stops at the first failure, so vias 0 prints nothing and
    // succeeds.
    if (s.config->Tipo_Impressao_Venda() == QLatin1String("C"))
        return Imprimir_Cupom_Matricial(s, venda);
    documents::ImpressaoPedido pedido;
    pedido.db = &origem(s);
    pedido.config = s.config;
    pedido.settings = s.settings;
    pedido.hoje = s.agora.date();
    pedido.operador = s.operador;
    pedido.grafico = s.grafico;
    for (int via = 0; via < vias; ++via)
        if (Status st = documents::Imprimir_Pedido(pedido, venda); !st)
            return st;
    return {};
}

sale::CupomUltimaVenda Imprimir_Cupom_Fiscal(const ServicosReimpressao &s, qint64 venda)
{
    sale::ServicosUltimaVenda f;
    f.db = s.db;
    f.origem = s.origem;
    f.impressora = s.impressora;
    f.config = s.config;
    f.waiter = s.waiter;
    f.terminal = s.terminal;
    // Without terminal settings the sales folder is passed empty.
    f.pastaVendas = s.settings ? s.settings->pathVendas() : QString();
    return sale::imprimirVendaFiscal(f, venda);
}

QString mensagemFiscal(const sale::CupomUltimaVenda &r)
{
    using E = sale::CupomUltimaVenda::Estado;
    switch (r.estado) {
    case E::SemVenda:
        return kFiscalSemVenda;
    case E::JaFiscal:
        return kFiscalJaImpressa;
    case E::Cancelada:
        return sale::kVendaCancelada;
    case E::SemSuporte:
        return kFiscalSemSuporte;
    // Failure and success both pass on the printer's own text. When that text is empty the screen
    // says nothing.
    case E::Falhou:
    case E::Impresso:
        return r.erro;
    }
    return {};
}

} // namespace pdv::reimpressao
