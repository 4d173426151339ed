/*
 * Moves a sale's rows between the terminal's work table and Venda_Espera. guardarVenda reads the
 * live work-table rows into LinhaEspera records and inserts them under one comanda code, inside a
 * transaction on the destination. recuperarVenda claims a code's rows with reivindicar, which
 * reads and deletes them, and passes them to acrescentar, which numbers them after the work
 * table's items and inserts them there. Both directions select kColunasEspera, so lerLinha's
 * column positions hold for both tables.
 */
#include "sale/vendaespera.h"

#include "data/identifier.h"
#include "data/transaction.h"
#include "data/values.h"
#include "sale/itemregras.h"

#include <QHash>

#include <algorithm>

namespace pdv::sale {

namespace {

// The columns a held row carries, in the order both copies use.
const QString kColunasEspera = QStringLiteral(
    "Vendedor, Item, Produto, Quantidade, Unitario, Total, Cancelado, Preco_Custo, Unidade, Taxa_Tributaria,"
    " Comissao, Observacao, Cliente, Numero_Entrega");

// One held row as lerLinha reads it. Cancelado stays the text "S" or "N", and a NULL customer
// stays a null QVariant, so both can be bound back unchanged.
struct LinhaEspera {
    qint64 vendedor = 0;
    int item = 0;
    qint64 produto = 0;
    double quantidade = 0, unitario = 0, total = 0;
    QString cancelado;
    double precoCusto = 0;
    QString unidade, taxa;
    double comissao = 0;
    QString observacao;
    QVariant cliente;
    qint64 numeroEntrega = 0;
};

// Reads by position, so each index must match the column's place in kColunasEspera: 0 is Vendedor
// and 13 is Numero_Entrega. Cancelado is normalised: " s" gives "S", while "x" or an empty value
// gives "N".
LinhaEspera lerLinha(const data::Rows &r)
{
    LinhaEspera l;
    l.vendedor = r.integer(0);
    l.item = int(r.integer(1));
    l.produto = r.integer(2);
    l.quantidade = r.number(3);
    l.unitario = r.number(4);
    l.total = r.number(5);
    l.cancelado = r.text(6).trimmed().toUpper() == QLatin1String("S") ? QStringLiteral("S") : QStringLiteral("N");
    l.precoCusto = r.number(7);
    l.unidade = r.text(8);
    l.taxa = r.text(9);
    l.comissao = r.number(10);
    l.observacao = r.text(11);
    l.cliente = r.value(12).isNull() ? QVariant() : QVariant(r.integer(12));
    l.numeroEntrega = r.integer(13);
    return l;
}

// Drains the cursor into a list and adds no error of its own; the Result type only lets callers
// chain it with the query results.
Result<QList<LinhaEspera>> lerTodas(data::Rows rows)
{
    QList<LinhaEspera> out;
    while (rows.next())
        out << lerLinha(rows);
    return out;
}

// Callers answer this when isSafeIdentifier rejects the work table's name, because that name is
// spliced into the SQL text instead of being bound.
Error tabelaInvalida(const QString &tabela)
{
    return Error::of(QStringLiteral("Nome de tabela de trabalho inválido: %1").arg(tabela));
}

// The held rows of a comanda, taken away from Venda_Espera.
Result<QList<LinhaEspera>> reivindicar(data::Database &origem, const QString &codigo)
{
    // The parameter is compared with UPPER(Codigo), so callers pass the code already upper-cased.
    const QString onde = QStringLiteral(" FROM Venda_Espera WHERE UPPER(Codigo) = ?");
    if (origem.isPostgres()) {
        // One statement: a second terminal waiting on these rows finds
        // them gone when the first commits, and takes nothing.
        Result<data::Rows> r =
            origem.select(QStringLiteral("DELETE") + onde + QStringLiteral(" RETURNING ") + kColunasEspera, {codigo});
        if (!r)
            return r.error();
        return lerTodas(std::move(*r));
    }
    // SQLite: the transaction began IMMEDIATE, no other writer runs
    // between the read and the delete.
    Result<data::Rows> r = origem.select(QStringLiteral("SELECT ") + kColunasEspera + onde, {codigo});
    if (!r)
        return r.error();
    Result<QList<LinhaEspera>> linhas = lerTodas(std::move(*r));
    if (!linhas)
        return linhas;
    // Uses the same WHERE clause as the read, so inside the transaction it removes exactly the
    // rows just returned.
    if (Status s = origem.exec(QStringLiteral("DELETE") + onde, {codigo}); !s)
        return s.error();
    return linhas;
}

// Appends claimed rows to the work table after its highest item number.
Result<QList<LinhaVenda>> acrescentar(data::Database &terminal, const QString &tabela, QList<LinhaEspera> linhas,
                                      double descontoAVista, int casasValor)
{
    // Stored order: the item numbers, then the order of the holds.
    std::stable_sort(linhas.begin(), linhas.end(),
                     [](const LinhaEspera &a, const LinhaEspera &b) { return a.item < b.item; });
    // New rows are numbered above the current highest item, so no number is reused: with a highest
    // item of 7, three claimed rows become 8, 9 and 10.
    Result<QVariant> maior = terminal.scalar(QStringLiteral("SELECT MAX(Item) FROM %1").arg(tabela));
    if (!maior)
        return maior.error();
    int item = int(data::integerOf(*maior));

    QList<qint64> produtos;
    for (const LinhaEspera &l : linhas)
        if (!produtos.contains(l.produto))
            produtos << l.produto;
    QHash<qint64, QString> nomes;
    for (qint64 p : produtos) {
        Result<QVariant> nome = terminal.scalar(QStringLiteral("SELECT Nome FROM Produto WHERE Codigo = ?"), {p});
        if (!nome)
            return nome.error();
        // A product missing from Produto, or one with a NULL name, is written as DIVERSOS. Each
        // distinct product is looked up only once.
        nomes.insert(p, nome->isValid() && !nome->isNull() ? nome->toString() : QStringLiteral("DIVERSOS"));
    }

    // Lista_Preco and Fator are fixed in the statement for every appended row; the remaining
    // values are bound per row.
    const QString sql = QStringLiteral("INSERT INTO %1 (Item, Produto, Nome, Quantidade, Unitario, Total, Cancelado,"
                                       " Preco_Custo, Unidade, Taxa_Tributaria, Comissao, Vendedor, Observacao,"
                                       " Cliente, Numero_Entrega, Lista_Preco, Fator, Preco_Desconto)"
                                       " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 999999, 1, ?)")
                            .arg(tabela);
    QList<LinhaVenda> out;
    for (const LinhaEspera &l : linhas) {
        LinhaVenda v;
        v.item = ++item;
        v.produto = l.produto;
        v.nome = nomes.value(l.produto);
        v.quantidade = l.quantidade;
        v.unitario = l.unitario;
        v.total = l.total;
        v.cancelado = l.cancelado == QLatin1String("S");
        v.precoCusto = l.precoCusto;
        v.unidade = l.unidade;
        v.taxa = l.taxa;
        v.vendedor = l.vendedor;
        v.observacao = l.observacao;
        if (!l.cliente.isNull())
            v.cliente = l.cliente.toLongLong();
        // Held rows carry no cash price; the payment's cash price needs it.
        v.precoDesconto = precoComDesconto(l.unitario, descontoAVista, casasValor);
        if (Status s = terminal.exec(sql,
                                     {v.item, v.produto, v.nome, v.quantidade, v.unitario, v.total, l.cancelado,
                                      v.precoCusto, v.unidade, v.taxa, l.comissao, v.vendedor, v.observacao, l.cliente,
                                      l.numeroEntrega, v.precoDesconto});
            !s)
            return s.error();
        out << v;
    }
    return out;
}

} // namespace

// Accepts one to nine ASCII digits after trimming, with a value above 0. " 007 " gives 7, while
// "0", "12a", "-3" and a ten-digit code give nothing. Nine digits keep the value far inside
// qint64.
std::optional<qint64> numeroMesa(const QString &codigo)
{
    const QString t = codigo.trimmed();
    if (t.isEmpty() || t.size() > 9)
        return std::nullopt;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    const qint64 n = t.toLongLong();
    if (n <= 0)
        return std::nullopt;
    return n;
}

// Groups by the upper-cased code, so "a1" and "A1" are one comanda. MAX(Vendedor) picks a single
// seller when the holds differ.
Result<QList<ComandaAberta>> comandasAbertas(const data::Database &db)
{
    Result<data::Rows> r =
        db.select(QStringLiteral("SELECT UPPER(Codigo), MAX(Vendedor), COUNT(Produto), SUM(Total), MAX(Data)"
                                 " FROM Venda_Espera GROUP BY UPPER(Codigo) ORDER BY UPPER(Codigo)"));
    if (!r)
        return r.error();
    QList<ComandaAberta> out;
    while (r->next()) {
        ComandaAberta c;
        c.codigo = r->text(0);
        c.vendedor = r->integer(1);
        c.itens = int(r->integer(2));
        c.valor = r->number(3);
        c.data = data::dateTimeOf(r->value(4));
        out << c;
    }
    return out;
}

Result<bool> mesaCadastrada(const data::Database &db, qint64 codigo)
{
    return db.exists(QStringLiteral("SELECT 1 FROM Mesa WHERE Codigo = ?"), {codigo});
}

Result<int> guardarVenda(data::Database &terminal, const QString &tabelaVenda, data::Database &destino, const Guarda &g)
{
    if (!data::isSafeIdentifier(tabelaVenda))
        return tabelaInvalida(tabelaVenda);
    if (g.codigo.trimmed().isEmpty())
        return Error::of(QStringLiteral("Informe o número."), Error::Kind::Refused);
    // Cancelled lines are left out. The read runs before the destination's transaction begins.
    Result<data::Rows> r =
        terminal.select(QStringLiteral("SELECT ") + kColunasEspera
                        + QStringLiteral(" FROM %1 WHERE Cancelado = 'N' ORDER BY Item").arg(tabelaVenda));
    if (!r)
        return r.error();
    Result<QList<LinhaEspera>> linhas = lerTodas(std::move(*r));
    if (!linhas)
        return linhas.error();
    // An empty sale answers 0 without opening a transaction or touching the reservation.
    if (linhas->isEmpty())
        return 0;

    data::Transaction tx(destino);
    if (!tx.active())
        return tx.beginStatus().error();
    // Only a code that is a table number ends a reservation; a code such as "A12" deletes nothing
    // from Mesa_Reserva.
    if (const std::optional<qint64> mesa = numeroMesa(g.codigo))
        if (Status s = destino.exec(QStringLiteral("DELETE FROM Mesa_Reserva WHERE Mesa = ?"), {*mesa}); !s)
            return s.error();
    // Cancelado is the literal 'N' because only live rows were read. The sixteen placeholders take
    // the sixteen values bound below.
    const QString sql = QStringLiteral("INSERT INTO Venda_Espera (Codigo, ") + kColunasEspera
        + QStringLiteral(", Mesa, Data) VALUES (?, ?, ?, ?, ?, ?, ?, 'N', ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    int gravadas = 0;
    for (const LinhaEspera &l : *linhas) {
        // A Guarda value replaces every row's own value only when it is above 0. For example,
        // vendedor 4 puts 4 on all rows, while vendedor 0 keeps each row's seller.
        const QVariant cliente = g.cliente > 0 ? QVariant(g.cliente) : l.cliente;
        Result<int> n =
            destino.execCount(sql,
                              {g.codigo, g.vendedor > 0 ? g.vendedor : l.vendedor, l.item, l.produto, l.quantidade,
                               l.unitario, l.total, l.precoCusto, l.unidade, l.taxa, l.comissao, l.observacao, cliente,
                               g.numeroEntrega > 0 ? g.numeroEntrega : l.numeroEntrega,
                               g.mesa ? QVariant(*g.mesa) : QVariant(), data::isoDateTime(g.data)});
        if (!n)
            return n.error();
        gravadas += *n;
    }
    // Returning here leaves the transaction uncommitted, so no part of the comanda is kept.
    if (gravadas != linhas->size())
        return Error::of(
            QStringLiteral("A comanda não foi gravada inteira (%1 de %2 itens).").arg(gravadas).arg(linhas->size()));
    if (Status s = tx.commit(); !s)
        return s.error();
    return gravadas;
}

// Matches the code and the hold time exactly as guardarVenda wrote them, so the same Guarda must
// be passed. An earlier hold of the same comanda has another Data and is kept.
Status desfazerGuarda(data::Database &destino, const Guarda &g)
{
    return destino.exec(QStringLiteral("DELETE FROM Venda_Espera WHERE Codigo = ? AND Data = ?"),
                        {g.codigo, data::isoDateTime(g.data)});
}

Result<QList<LinhaVenda>> recuperarVenda(data::Database &origem, data::Database &terminal, const QString &tabelaVenda,
                                         const QString &codigo, double descontoAVista, int casasValor)
{
    if (!data::isSafeIdentifier(tabelaVenda))
        return tabelaInvalida(tabelaVenda);
    const QString numero = codigo.trimmed().toUpper();
    // The same Database object on both sides means one connection, so the claim and the append
    // share one transaction.
    if (&origem == &terminal) {
        data::Transaction tx(terminal);
        if (!tx.active())
            return tx.beginStatus().error();
        Result<QList<LinhaEspera>> linhas = reivindicar(terminal, numero);
        if (!linhas)
            return linhas.error();
        // When nothing is held, acrescentar inserts nothing, and the empty list is committed and
        // returned.
        Result<QList<LinhaVenda>> out = acrescentar(terminal, tabelaVenda, *linhas, descontoAVista, casasValor);
        if (!out)
            return out;
        if (Status s = tx.commit(); !s)
            return s.error();
        return out;
    }

    // Two databases: the claim stays open on the back office until the
    // work table holds the rows; if the claim then cannot be committed the
    // rows leave the work table again, so they are never in both places
    // for the operator to bill.
    data::Transaction claim(origem);
    if (!claim.active())
        return claim.beginStatus().error();
    Result<QList<LinhaEspera>> linhas = reivindicar(origem, numero);
    if (!linhas)
        return linhas.error();
    QList<LinhaVenda> out;
    {
        data::Transaction tx(terminal);
        if (!tx.active())
            return tx.beginStatus().error();
        Result<QList<LinhaVenda>> r = acrescentar(terminal, tabelaVenda, *linhas, descontoAVista, casasValor);
        if (!r)
            return r;
        if (Status s = tx.commit(); !s)
            return s.error();
        out = *r;
    }
    // If the back office cannot commit, its rows stay in Venda_Espera, so the appended items are
    // deleted by their new numbers. Errors from those deletes go unreported; the claim's error is
    // what is answered.
    if (Status s = claim.commit(); !s) {
        for (const LinhaVenda &l : out)
            (void)terminal.exec(QStringLiteral("DELETE FROM %1 WHERE Item = ?").arg(tabelaVenda), {l.item});
        return s.error();
    }
    return out;
}

} // namespace pdv::sale
