/*
 * Reads a customer's name and all of the customer's receivables, and classifies each receivable
 * for the history window's colours.
 */
#include "reports/historicocliente.h"

namespace pdv::reports {

SituacaoConta ContaHistorico::situacao(const QDate &hoje) const
{
    // Unpayable wins over any dates. A paid receivable, by flag or by payment date, is late only
    // when paid after a valid due date. An open one is late once its valid due date is before
    // today, e.g. due on the 10th with today the 11th.
    if (impagavel)
        return SituacaoConta::Impagavel;
    if (baixada || baixa.isValid())
        return pagaComAtraso() ? SituacaoConta::Atrasada : SituacaoConta::PagaEmDia;
    return vencimento.isValid() && vencimento < hoje ? SituacaoConta::Atrasada : SituacaoConta::Aberta;
}

Result<HistoricoCliente> lerHistoricoCliente(const data::Database &db, qint64 cliente)
{
    HistoricoCliente h;
    auto nome = db.scalar(QStringLiteral("SELECT Nome FROM Cliente WHERE Codigo = ?"), {cliente});
    if (!nome)
        return nome.error();
    h.nome = data::textOf(*nome);

    auto r = db.select(QStringLiteral("SELECT Codigo, Parcela, Data_Emissao, Data_Vencimento, Data_Baixa, Valor, "
                                      "Baixa, Impagavel FROM Contas_Receber WHERE Codigo_Cliente = ? "
                                      "ORDER BY Codigo, Parcela"),
                       {cliente});
    if (!r)
        return r.error();
    while (r->next()) {
        ContaHistorico c;
        c.codigo = r->integer(0);
        // Null installment and value stay unset rather than becoming 0.
        if (!r->value(1).isNull())
            c.parcela = r->integer(1);
        c.emissao = data::dateOf(r->value(2));
        c.vencimento = data::dateOf(r->value(3));
        c.baixa = data::dateOf(r->value(4));
        if (!r->value(5).isNull())
            c.valor = r->number(5);
        c.baixada = r->text(6).trimmed().toUpper() == QLatin1String("S");
        c.impagavel = r->text(7).trimmed().toUpper() == QLatin1String("S");
        h.contas << c;
    }
    return h;
}

} // namespace pdv::reports
