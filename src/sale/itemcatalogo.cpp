/*
 * Looks up products, price lists, stock and sellers for the sale screen. Each product lookup
 * builds one to three SELECT branches with the same column list, each tagged with a constant
 * priority. Two or more branches are joined with UNION ALL, ordered by that priority, and cut to
 * one row, so the smallest number wins: the product code first, then the product's own bar code,
 * then an extra bar code from Produto_Barra. primeiro runs the query and turns the first row into
 * a Produto through lerProduto, or answers an empty optional. Database errors pass straight back
 * to the caller.
 */
#include "sale/itemcatalogo.h"

#include "data/identifier.h"
#include "sale/itemregras.h"

namespace pdv::sale {

namespace {

// The columns a lookup reads, each branch the same.
const QString kColunas = QStringLiteral(
    "P.Codigo, P.Nome, P.Unidade, P.Preco_Produto, P.Preco_Custo, P.Preco_Desconto, P.Preco_Porcentagem, "
    "P.Taxa_Tributaria, P.Codigo_Barra, P.Inativo, P.Balanca, P.Pesado_Caixa, P.Informar_Preco, "
    "P.Combustivel, P.Tamanho, P.Observacao, C.Nome AS Desc_Cor");
const QString kDeProduto = QStringLiteral(" FROM Produto P LEFT JOIN Cores C ON C.Codigo = P.Cor");
const QString kDeBarraExtra = QStringLiteral(" FROM Produto_Barra PB INNER JOIN Produto P ON P.Codigo = PB.Produto"
                                             " LEFT JOIN Cores C ON C.Codigo = P.Cor");

// The priority is a constant column so that union branches can be ordered. For example, ramo(2,
// kDeProduto, "P.Codigo_Barra = ?") gives "SELECT 2 AS Prioridade, <columns> FROM Produto P LEFT
// JOIN Cores ... WHERE P.Codigo_Barra = ?".
QString ramo(int prioridade, const QString &de, const QString &onde)
{
    return QStringLiteral("SELECT %1 AS Prioridade, ").arg(prioridade) + kColunas + de + QStringLiteral(" WHERE ")
        + onde;
}

// A flag is set for "S" in any case and with any padding, or for any text that parses as a nonzero
// number. So " s", "1" and "2.5" are set, while "N", "0" and text that does not parse are not.
bool marcado(const QString &v)
{
    const QString t = v.trimmed().toUpper();
    if (t == QLatin1String("S"))
        return true;
    bool ok = false;
    const double d = t.toDouble(&ok);
    return ok && d != 0;
}

Produto lerProduto(const data::Rows &r)
{
    Produto p;
    p.codigo = r.integer(QStringLiteral("Codigo"));
    p.nome = r.text(QStringLiteral("Nome"));
    p.unidade = r.text(QStringLiteral("Unidade"));
    p.precoProduto = r.number(QStringLiteral("Preco_Produto"));
    p.precoCusto = r.number(QStringLiteral("Preco_Custo"));
    // precoDescontoNulo keeps whether the column was null, apart from the numeric value read on
    // the next line.
    const QVariant desconto = r.value(QStringLiteral("Preco_Desconto"));
    p.precoDescontoNulo = desconto.isNull();
    p.precoDesconto = r.number(QStringLiteral("Preco_Desconto"));
    p.precoPorcentagem = r.number(QStringLiteral("Preco_Porcentagem"));
    p.taxa = r.text(QStringLiteral("Taxa_Tributaria"));
    p.codigoBarra = r.text(QStringLiteral("Codigo_Barra"));
    // Unlike Balanca, these flags accept only "S", not a number.
    p.inativo = r.text(QStringLiteral("Inativo")).trimmed().toUpper() == QLatin1String("S");
    p.balanca = marcado(r.text(QStringLiteral("Balanca")));
    p.pesadoCaixa = r.text(QStringLiteral("Pesado_Caixa")).trimmed().toUpper() == QLatin1String("S");
    p.informarPreco = r.text(QStringLiteral("Informar_Preco")).trimmed().toUpper() == QLatin1String("S");
    p.combustivel = r.text(QStringLiteral("Combustivel")).trimmed().toUpper() == QLatin1String("S");
    p.cor = r.text(QStringLiteral("Desc_Cor"));
    p.tamanho = r.text(QStringLiteral("Tamanho"));
    p.observacao = r.text(QStringLiteral("Observacao"));
    return p;
}

} // namespace

Result<std::optional<Produto>> ItemCatalogo::primeiro(const QString &sql, const QVariantList &valores) const
{
    Result<data::Rows> r = m_db.select(sql, valores);
    if (!r)
        return r.error();
    // When no row is found the result is an empty optional rather than an error, so callers can
    // tell "not found" from a failed query.
    if (!r->next())
        return std::optional<Produto>();
    return std::optional<Produto>(lerProduto(*r));
}

Result<std::optional<Produto>> ItemCatalogo::procurar(const QString &texto, bool somenteBarra) const
{
    QStringList ramos;
    QVariantList valores;
    if (!somenteBarra) {
        // A text that is not all digits has no product code: it can still
        // be a bar code below, compared as text.
        if (const std::optional<qint64> codigo = codigoNumerico(texto)) {
            ramos << ramo(1, kDeProduto, QStringLiteral("P.Codigo = ?"));
            valores << *codigo;
        }
    }
    // Texts longer than five characters are also tried as bar codes. "123" gives only the code
    // branch. "7891000", when codigoNumerico accepts it, gives all three branches, with values
    // code, text and text in branch order.
    const bool longo = texto.size() > 5;
    if (somenteBarra || longo) {
        ramos << ramo(2, kDeProduto, QStringLiteral("P.Codigo_Barra = ?"));
        valores << texto;
    }
    if (longo) {
        ramos << ramo(3, kDeBarraExtra, QStringLiteral("PB.Codigo_Barra = ?"));
        valores << texto;
    }
    // When no branch applies, for example a short text that codigoNumerico rejects with
    // somenteBarra off, the lookup reports not found without querying.
    if (ramos.isEmpty())
        return std::optional<Produto>();
    if (ramos.size() == 1)
        return primeiro(ramos.first(), valores);
    // Values were appended in branch order, so each placeholder in the joined query gets its own
    // value.
    return primeiro(QStringLiteral("SELECT * FROM (") + ramos.join(QStringLiteral(" UNION ALL "))
                        + QStringLiteral(") X ORDER BY Prioridade LIMIT 1"),
                    valores);
}

Result<std::optional<Produto>> ItemCatalogo::porBarra(const QString &codigo) const
{
    return primeiro(QStringLiteral("SELECT * FROM (") + ramo(2, kDeProduto, QStringLiteral("P.Codigo_Barra = ?"))
                        + QStringLiteral(" UNION ALL ") + ramo(3, kDeBarraExtra, QStringLiteral("PB.Codigo_Barra = ?"))
                        + QStringLiteral(") X ORDER BY Prioridade LIMIT 1"),
                    {codigo, codigo});
}

Result<std::optional<Produto>> ItemCatalogo::porCodigo(qint64 codigo) const
{
    return primeiro(ramo(1, kDeProduto, QStringLiteral("P.Codigo = ?")), {codigo});
}

Result<QList<LinhaPreco>> ItemCatalogo::listasPreco(qint64 produto) const
{
    Result<data::Rows> r =
        m_db.select(QStringLiteral("SELECT PP.Lista_Preco, LP.Descricao, PP.Valor FROM Produto_Preco PP"
                                   " INNER JOIN Lista_Preco LP ON LP.Codigo = PP.Lista_Preco WHERE PP.Produto = ?"
                                   " ORDER BY PP.Lista_Preco"),
                    {produto});
    if (!r)
        return r.error();
    QList<LinhaPreco> out;
    while (r->next())
        out.append(LinhaPreco{r->integer(0), r->text(1), r->number(2)});
    return out;
}

Result<std::optional<double>> ItemCatalogo::precoNaLista(qint64 produto, qint64 lista) const
{
    Result<QVariant> v = m_db.scalar(
        QStringLiteral("SELECT Valor FROM Produto_Preco WHERE Produto = ? AND Lista_Preco = ?"), {produto, lista});
    if (!v)
        return v.error();
    // An invalid value is read as the product having no price in that list.
    if (!v->isValid())
        return std::optional<double>();
    return std::optional<double>(data::numberOf(*v));
}

Result<std::optional<Estoque>> ItemCatalogo::estoque(qint64 produto, const QString &tabelaVenda) const
{
    // The table name is put into the SQL text rather than bound, so it is checked with
    // isSafeIdentifier before it is used.
    if (!data::isSafeIdentifier(tabelaVenda))
        return Error::of(QStringLiteral("Nome de tabela de trabalho inválido"));
    // The sale's live rows are summed apart from the stock row, so rows that
    // were all cancelled still leave the stock row to compare with.
    Result<data::Rows> r =
        m_db.select(QStringLiteral("SELECT E.Qtde, (SELECT SUM(V.Quantidade) FROM %1 V WHERE V.Produto = E.Produto"
                                   " AND (V.Cancelado = 'N' OR V.Cancelado IS NULL)) AS qVenda"
                                   " FROM Estoque E WHERE E.Produto = ? AND E.Deposito = 1")
                        .arg(tabelaVenda),
                    {produto});
    if (!r)
        return r.error();
    // A product with no stock row in deposit 1 gives an empty optional.
    if (!r->next())
        return std::optional<Estoque>();
    return std::optional<Estoque>(Estoque{r->number(0), r->number(1)});
}

Result<std::optional<Vendedor>> ItemCatalogo::vendedor(const QString &texto) const
{
    // Text that is not a number binds -1 in place of a code, leaving the bar code comparison to
    // find the user. If several rows match, ORDER BY Codigo makes the lowest code the one
    // returned.
    const std::optional<qint64> codigo = codigoNumerico(texto.trimmed());
    Result<data::Rows> r = m_db.select(
        QStringLiteral("SELECT Codigo, Abreviacao FROM Usuario WHERE Codigo = ? OR Codigo_Barra = ? ORDER BY Codigo"),
        {codigo ? QVariant(*codigo) : QVariant(qint64(-1)), texto.trimmed()});
    if (!r)
        return r.error();
    if (!r->next())
        return std::optional<Vendedor>();
    return std::optional<Vendedor>(Vendedor{r->integer(0), r->text(1)});
}

} // namespace pdv::sale
