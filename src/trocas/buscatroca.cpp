/*
 * Builds the search over exchanges that still leave a credit and turns the user's pick into an
 * exchange code. pesquisaTrocasPendentes describes the columns, the join with the seller and the
 * filter; escolherTroca hands that request to search::procurar with the context's search
 * environment and prompter. It then parses the returned code, yielding nothing when the search
 * gives no positive number.
 */
#include "trocas/buscatroca.h"

#include "search/p_procur.h"
#include "shell/appcontext.h"

namespace pdv::trocas {

search::SearchRequest pesquisaTrocasPendentes()
{
    search::SearchRequest r;
    r.columns = {{QStringLiteral("Código"), 700},
                 {QStringLiteral("Vendedor"), 3000},
                 {QStringLiteral("Nome do Cliente"), 3000},
                 {QStringLiteral("Diferença"), 1200, search::SearchFormat::Money}};
    // ABS keeps the difference column non-negative whatever sign Total_Diferenca is stored with.
    r.select = QStringLiteral("T.Codigo, U.Abreviacao, T.Nome_Cliente, ABS(T.Total_Diferenca)");
    r.from = QStringLiteral("Troca T INNER JOIN Usuario U ON U.Codigo = T.Vendedor");
    r.fields = {QStringLiteral("U.Abreviacao")};
    // Not spent, and a credit left: an exchange whose customer still owes
    // the difference is no discount.
    r.condition = QStringLiteral("(T.Finalizada IS NULL OR T.Finalizada <> 'S')"
                                 " AND T.Total_Devolvido > COALESCE(T.Total_Levado, 0)");
    r.orderBy = QStringLiteral("U.Abreviacao ASC");
    return r;
}

std::optional<qint64> BuscaTrocaPendente::escolherTroca(QWidget *parent)
{
    const QString codigo = search::procurar(search::ambientePesquisa(m_ctx), *m_ctx.prompter, pesquisaTrocasPendentes(),
                                            QStringLiteral("***"), true, parent);
    // An empty or non-numeric return parses to 0 and so yields no exchange.
    const qint64 n = codigo.trimmed().toLongLong();
    if (n <= 0)
        return std::nullopt;
    return n;
}

} // namespace pdv::trocas
