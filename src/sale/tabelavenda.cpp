/*
 * Wraps one per-sale work table behind SQL built from its name. Every call returns an error when
 * the name failed the identifier check made in the constructor. Rows are appended with the next
 * item number, removed or flagged as cancelled by item number, and read back in item order.
 * Totals, product checks and the fuel check count only rows whose Cancelado is 'N', while the
 * highest item number and the row count take every row. substituirPreco reads all rows through
 * linhas and rewrites each matching one with its own UPDATE.
 */
#include "sale/tabelavenda.h"

#include "data/identifier.h"
#include "sale/itemregras.h"

namespace pdv::sale {

TabelaVenda::TabelaVenda(data::Database &db, QString nome)
    : m_db(db), m_nome(std::move(nome)), m_valida(data::isSafeIdentifier(m_nome))
{
    // With an invalid name both SQL texts stay empty, and every method checks m_valida before
    // running any SQL.
    if (!m_valida)
        return;
    // Item is computed inside the INSERT. On an empty table COALESCE gives 0, so the first row is
    // 1; with items 1, 2 and 5 the next row is 6. Cancelado always starts as 'N'.
    m_sqlInserir =
        QStringLiteral("INSERT INTO %1 (Item, Produto, Nome, Quantidade, Unitario, Total, Cancelado, Preco_Custo,"
                       " Unidade, Taxa_Tributaria, Atendimento, Vendedor, Observacao, Cliente, Lista_Preco, Fator,"
                       " Preco_Desconto) VALUES ((SELECT COALESCE(MAX(Item), 0) + 1 FROM %1),"
                       " ?, ?, ?, ?, ?, 'N', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .arg(m_nome);
    // Prepared once with the table name. The CASE sums leave cancelled rows out of the total, the
    // quantity and the count, while MAX(Item) covers all rows.
    m_sqlTotais = QStringLiteral("SELECT SUM(CASE WHEN Cancelado = 'N' THEN Total ELSE 0 END),"
                                 " SUM(CASE WHEN Cancelado = 'N' THEN Quantidade ELSE 0 END),"
                                 " SUM(CASE WHEN Cancelado = 'N' THEN 1 ELSE 0 END), MAX(Item) FROM %1")
                      .arg(m_nome);
}

Status TabelaVenda::invalida() const
{
    return Error::of(QStringLiteral("Nome de tabela de trabalho inválido: %1").arg(m_nome));
}

Status TabelaVenda::limpar()
{
    if (!m_valida)
        return invalida();
    return m_db.exec(QStringLiteral("DELETE FROM %1").arg(m_nome));
}

Status TabelaVenda::inserir(const LinhaVenda &l)
{
    if (!m_valida)
        return invalida();
    // Parameters follow the column order of m_sqlInserir after Item. A row without a customer
    // binds a null QVariant, so its Cliente column is NULL.
    return m_db.exec(m_sqlInserir,
                     {l.produto, l.nome, l.quantidade, l.unitario, l.total, l.precoCusto, l.unidade, l.taxa,
                      l.atendimento, l.vendedor, l.observacao, l.cliente ? QVariant(*l.cliente) : QVariant(),
                      l.listaPreco, l.fator, l.precoDesconto});
}

Status TabelaVenda::apagarItem(int item)
{
    if (!m_valida)
        return invalida();
    // Removes the row outright. cancelarItem instead keeps the row with Cancelado = 'S', so it
    // still counts in MAX(Item) and in the row count.
    return m_db.exec(QStringLiteral("DELETE FROM %1 WHERE Item = ?").arg(m_nome), {item});
}

Status TabelaVenda::cancelarItem(int item)
{
    if (!m_valida)
        return invalida();
    return m_db.exec(QStringLiteral("UPDATE %1 SET Cancelado = 'S' WHERE Item = ?").arg(m_nome), {item});
}

Result<TotaisVenda> TabelaVenda::totais() const
{
    if (!m_valida)
        return invalida().error();
    Result<data::Rows> r = m_db.select(m_sqlTotais);
    if (!r)
        return r.error();
    TotaisVenda t;
    // When no row comes back, the zero values of TotaisVenda are returned.
    if (r->next()) {
        t.total = r->number(0);
        t.quantidade = r->number(1);
        t.itens = int(r->integer(2));
        t.maiorItem = int(r->integer(3));
    }
    return t;
}

Result<QList<LinhaVenda>> TabelaVenda::linhas() const
{
    if (!m_valida)
        return invalida().error();
    Result<data::Rows> r = m_db.select(
        QStringLiteral("SELECT Item, Produto, Nome, Quantidade, Unitario, Total, Cancelado, Preco_Custo, Unidade,"
                       " Taxa_Tributaria, Atendimento, Vendedor, Observacao, Cliente, Lista_Preco, Fator,"
                       " Preco_Desconto FROM %1 ORDER BY Item")
            .arg(m_nome));
    if (!r)
        return r.error();
    QList<LinhaVenda> out;
    while (r->next()) {
        LinhaVenda l;
        l.item = int(r->integer(0));
        l.produto = r->integer(1);
        l.nome = r->text(2);
        l.quantidade = r->number(3);
        l.unitario = r->number(4);
        l.total = r->number(5);
        // Blanks and case are ignored, so " s" counts as cancelled; any other value counts as
        // live.
        l.cancelado = r->text(6).trimmed().toUpper() == QLatin1String("S");
        l.precoCusto = r->number(7);
        l.unidade = r->text(8);
        l.taxa = r->text(9);
        l.atendimento = r->integer(10);
        l.vendedor = r->integer(11);
        l.observacao = r->text(12);
        // A NULL Cliente leaves the optional empty instead of reading it as 0.
        if (!r->value(13).isNull())
            l.cliente = r->integer(13);
        l.listaPreco = r->integer(14);
        l.fator = r->number(15);
        l.precoDesconto = r->number(16);
        out.append(l);
    }
    return out;
}

Result<int> TabelaVenda::quantidadeLinhas() const
{
    if (!m_valida)
        return invalida().error();
    // Counts every row, cancelled ones included.
    Result<QVariant> v = m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(m_nome));
    if (!v)
        return v.error();
    return int(data::integerOf(*v));
}

Result<int> TabelaVenda::linhasVivasDoProduto(qint64 produto) const
{
    if (!m_valida)
        return invalida().error();
    Result<QVariant> v = m_db.scalar(
        QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Produto = ? AND Cancelado = 'N'").arg(m_nome), {produto});
    if (!v)
        return v.error();
    return int(data::integerOf(*v));
}

Result<bool> TabelaVenda::temOutroProduto(qint64 produto) const
{
    if (!m_valida)
        return invalida().error();
    return m_db.exists(QStringLiteral("SELECT 1 FROM %1 WHERE Produto <> ? AND Cancelado = 'N'").arg(m_nome),
                       {produto});
}

Result<bool> TabelaVenda::temCombustivel() const
{
    if (!m_valida)
        return invalida().error();
    // Only a product whose Combustivel flag in Produto is 'S' counts. The inner join drops any row
    // whose product is missing from Produto.
    return m_db.exists(QStringLiteral("SELECT 1 FROM %1 T INNER JOIN Produto P ON P.Codigo = T.Produto"
                                      " WHERE T.Cancelado = 'N' AND P.Combustivel = ?")
                           .arg(m_nome),
                       {QStringLiteral("S")});
}

Status TabelaVenda::substituirPreco(qint64 produto, double unitario, bool truncar, int casasValor)
{
    if (!m_valida)
        return invalida();
    // All rows are read first and then updated one at a time by item number. Cancelled rows of the
    // product get the new price too.
    Result<QList<LinhaVenda>> todas = linhas();
    if (!todas)
        return todas.error();
    for (const LinhaVenda &l : *todas) {
        if (l.produto != produto)
            continue;
        // The new total comes from totalItem, using the row's own quantity, the new price and the
        // truncation and decimal-place settings passed in.
        const double total = totalItem(l.quantidade, unitario, truncar, casasValor);
        // The first failed update ends the loop and is returned; rows already rewritten keep the
        // new price.
        if (Status s = m_db.exec(QStringLiteral("UPDATE %1 SET Unitario = ?, Total = ? WHERE Item = ?").arg(m_nome),
                                 {unitario, total, l.item});
            !s)
            return s;
    }
    return {};
}

} // namespace pdv::sale
