/*
 * Builds the text of the day's fuel litres from the open register's sales and prints it through
 * the shell hooks. It does this only on fiscal printers that offer managerial reports, and only
 * when a register is open.
 */
#include "shell/litragem.h"

#include "data/sessao.h"
#include "fiscal/capabilities.h"
#include "shell/appcontext.h"
#include "shell/shellhooks.h"

namespace pdv::shell {

Result<QString> textoLitragem(const data::Database &db, int terminal, qint64 caixa)
{
    // Only products marked Combustivel = 'S' are counted. Rows are grouped per product and ordered
    // by product code, so two fuels with the same name stay on separate lines.
    Result<data::Rows> rows =
        db.select(QStringLiteral("SELECT P.Nome, SUM(VI.Quantidade) AS QTotal "
                                 "FROM (Venda V LEFT JOIN Venda_Item VI ON VI.Venda = V.Codigo) "
                                 "LEFT JOIN Produto P ON P.Codigo = VI.Produto "
                                 "WHERE V.PDV = ? AND V.Caixa = ? AND P.Combustivel = 'S' "
                                 "AND COALESCE(VI.Cancelado, 'N') <> 'S' AND COALESCE(V.Cancelada, 'N') <> 'S' "
                                 "GROUP BY P.Nome, P.Codigo ORDER BY P.Codigo ASC"),
                  {terminal, caixa});
    if (!rows)
        return rows.error();
    // The report uses CRLF line ends. The 28-dash rule matches the width of a line: 20 for the
    // name plus the quantity.
    const QString crlf = QStringLiteral("\r\n");
    QString texto = QStringLiteral("Relatório de Vendas") + crlf + crlf + QStringLiteral("Produto             Qtde    ")
        + crlf + QString(28, QLatin1Char('-'));
    while (rows->next()) {
        // Names are cut or padded to exactly 20 characters so the quantities line up under "Qtde".
        const QString nome = rows->text(0).left(20).leftJustified(20, QLatin1Char(' '));
        // Three decimals with a comma separator: 152.5 litres becomes "152,500", and the line ends
        // "152,500 L.".
        const QString qtde = QString::number(rows->number(1), 'f', 3).replace(QLatin1Char('.'), QLatin1Char(','));
        texto += crlf + nome + qtde + QStringLiteral(" L.");
    }
    return texto;
}

Status Litragem_do_Dia(AppContext &ctx)
{
    // On printers without managerial reports this returns success, so the menu action shows no
    // error.
    if (!fiscal::capabilitiesOf(ctx.sessao->impressoraFiscal).managerialReports)
        return {};
    // Without hooks or without an open register, caixa is 0 and the function returns success with
    // nothing printed.
    const qint64 caixa = ctx.hooks && ctx.hooks->caixaAberto ? ctx.hooks->caixaAberto(ctx) : 0;
    if (caixa == 0)
        return {}; // no open register: nothing was sold on it
    Result<QString> texto = textoLitragem(*ctx.db, ctx.sessao->terminal, caixa);
    if (!texto)
        return texto.error();
    // The text is built before the hook is checked, so a database error is reported ahead of a
    // missing printer.
    if (!ctx.hooks || !ctx.hooks->imprimirGerencial)
        return Error::of(QStringLiteral("Impressora fiscal não disponível para o relatório gerencial."),
                         Error::Kind::Device);
    return ctx.hooks->imprimirGerencial(ctx, *texto, true);
}

} // namespace pdv::shell
