/*
 * Reads the payment screen's figures from the database and writes one row. It covers the live rows
 * of the sale's work table and their cash-price copies, customers found directly or through the
 * quote, service order or attendance being sold, a service order's adjustments, a document's
 * payment condition and instalments, an exchange's leftover credit, the terminal's next sale
 * number, and a customer's vehicles. Each function runs its own query and returns either the value
 * or the database's error unchanged, keeping no state between calls. The work table's name is
 * checked as an identifier before it is formatted into SQL text, and the lookup values are bound.
 */
#include "payment/pagamentodados.h"

#include "data/codes.h"
#include "data/identifier.h"
#include "data/transaction.h"
#include "payment/campos.h"
#include "ui/fields.h"

#include <algorithm>

namespace pdv::payment {

namespace {

// Builds the error that both work-table readers return when the table name fails the identifier
// check; the name is appended so the message shows what was refused.
Error tabelaInvalida(const QString &nome)
{
    return Error::of(QStringLiteral("Tabela de trabalho inválida: ") + nome);
}

} // namespace

Result<ItensVolumes> Itens_Volumes(const data::Database &db, const QString &tabelaVenda)
{
    // The table name is put into the SQL with arg() and cannot be bound, so it is checked first; a
    // failing name returns an error without touching the database.
    if (!data::isSafeIdentifier(tabelaVenda))
        return tabelaInvalida(tabelaVenda);
    auto rows = db.select(QStringLiteral("SELECT SUM(Quantidade) AS Volume, COUNT(*) AS Item FROM %1 "
                                         "WHERE Cancelado = 'N'")
                              .arg(tabelaVenda));
    if (!rows)
        return rows.error();
    // An aggregate query without GROUP BY returns one row even over an empty table; when no row
    // comes back at all, the result keeps its zero defaults.
    ItensVolumes iv;
    if (rows->next()) {
        iv.volumes = rows->number(0);
        iv.itens = int(rows->integer(1));
    }
    return iv;
}

Result<PrecosVista> precosAVista(const data::Database &db, const QString &tabelaVenda, double descontoAVista,
                                 int casasValor)
{
    if (!data::isSafeIdentifier(tabelaVenda))
        return tabelaInvalida(tabelaVenda);
    // Ordering by Item keeps both lists in the sale's item order. Cancelled rows are left out, as
    // in Itens_Volumes.
    auto rows = db.select(QStringLiteral("SELECT Item, Produto, Quantidade, Unitario, Total, Preco_Desconto FROM %1 "
                                         "WHERE Cancelado = 'N' ORDER BY Item")
                              .arg(tabelaVenda));
    if (!rows)
        return rows.error();
    PrecosVista p;
    while (rows->next()) {
        PrecoItem original;
        original.item = int(rows->integer(0));
        original.produto = rows->integer(1);
        original.quantidade = rows->number(2);
        original.unitario = rows->number(3);
        original.total = rows->number(4);
        // Each row is stored unchanged in originais before any repricing, so the caller can
        // restore it. vista gets a copy that is then repriced, and both lists stay index-aligned.
        p.originais << original;

        PrecoItem vista = original;
        const QVariant precoDesconto = rows->value(5);
        // Fallback example: unitario 10.00 with descontoAVista 5 gives 10 − 0.50 = 9.50. A stored
        // price of zero or less is replaced only when the unit price is positive, so an item
        // priced at zero keeps zero.
        double preco = data::numberOf(precoDesconto);
        // A row that never got its cash price (recalled, imported) would
        // otherwise be sold for nothing.
        if (precoDesconto.isNull() || (preco <= 0 && original.unitario > 0))
            preco = original.unitario - original.unitario * descontoAVista / 100;
        vista.unitario = ui::Arredondar(preco, casasValor);
        // The total is built from the already rounded unit price rather than from preco, so it
        // matches the shown unit price times quantity before its own rounding.
        vista.total = ui::Arredondar(vista.unitario * vista.quantidade, casasValor);
        p.vista << vista;
    }
    return p;
}

Result<std::optional<ClienteLido>> lerCliente(const data::Database &db, qint64 codigo)
{
    // The LEFT JOIN keeps a customer whose city code has no Cidade row; cidade then comes from a
    // NULL column.
    auto rows =
        db.select(QStringLiteral("SELECT Cl.Codigo, Cl.Nome, Cl.CPF, Cl.Endereco, Cl.Bairro, Cd.Cidade, Cl.Fone, "
                                 "Cl.Contato_Cliente, Cl.Obs FROM Cliente Cl "
                                 "LEFT JOIN Cidade Cd ON Cd.Codigo = Cl.Cidade WHERE Cl.Codigo = ?"),
                  {codigo});
    if (!rows)
        return rows.error();
    // An unknown code is not an error: it yields an empty optional. Only a failed query returns an
    // error.
    if (!rows->next())
        return std::optional<ClienteLido>();
    ClienteLido c;
    c.codigo = rows->integer(0);
    c.nome = rows->text(1);
    c.cpf = rows->text(2);
    c.endereco = rows->text(3);
    c.bairro = rows->text(4);
    c.cidade = rows->text(5);
    c.fone = rows->text(6);
    c.contato = rows->text(7);
    c.obs = rows->text(8);
    return std::optional<ClienteLido>(c);
}

Result<ClienteCupom> clienteDoDocumento(const data::Database &db, qint64 orcamento, qint64 ordemServico,
                                        qint64 atendimento)
{
    // The quote and the service order store the customer in the same columns, so one lambda serves
    // both tables. A missing document yields an empty ClienteCupom rather than an error.
    auto doDocumento = [&db](const QString &tabela, qint64 codigo) -> Result<ClienteCupom> {
        auto rows = db.select(
            QStringLiteral("SELECT Codigo_Cliente, Nome_Cliente FROM %1 WHERE Codigo = ?").arg(tabela), {codigo});
        if (!rows)
            return rows.error();
        ClienteCupom c;
        if (rows->next()) {
            c.codigo = rows->integer(0);
            c.nome = rows->text(1);
        }
        return c;
    };
    // Documents are tried in a fixed order: quote, service order, attendance. A code of zero or
    // less skips its step. A query error stops the search at once, while a result for which
    // vazio() holds lets the next document be tried.
    if (orcamento > 0) {
        auto c = doDocumento(QStringLiteral("Orcamento"), orcamento);
        if (!c || !c->vazio())
            return c;
    }
    if (ordemServico > 0) {
        auto c = doDocumento(QStringLiteral("OS"), ordemServico);
        if (!c || !c->vazio())
            return c;
    }
    if (atendimento > 0) {
        // Filtering on A.Codigo in WHERE makes the LEFT JOIN act as an inner join: only the owner
        // of that attendance comes back.
        auto rows = db.select(QStringLiteral("SELECT C.Codigo, C.Nome FROM Cliente C "
                                             "LEFT JOIN Animais_Atendimento A ON A.Cod_Proprietario = C.Codigo "
                                             "WHERE A.Codigo = ?"),
                              {atendimento});
        if (!rows)
            return rows.error();
        if (rows->next())
            return ClienteCupom{rows->integer(0), rows->text(1), {}, {}};
    }
    // No document given, or none with a customer, ends in an empty customer rather than an error.
    return ClienteCupom{};
}

Result<AjusteOS> ajusteDaOS(const data::Database &db, qint64 ordemServico)
{
    auto rows =
        db.select(QStringLiteral("SELECT Desconto, DescontoP, Acrescimo FROM OS WHERE Codigo = ?"), {ordemServico});
    if (!rows)
        return rows.error();
    // A missing order leaves all three values at zero, which reads the same as an order without
    // adjustments.
    AjusteOS a;
    if (rows->next()) {
        a.desconto = rows->number(0);
        a.descontoP = rows->number(1);
        a.acrescimo = rows->number(2);
    }
    return a;
}

Result<CondicaoDocumento> condicaoOrcamento(const data::Database &db, qint64 orcamento)
{
    auto rows = db.select(QStringLiteral("SELECT Condicao_Pagamento, Codigo_Cliente FROM Orcamento WHERE Codigo = ?"),
                          {orcamento});
    if (!rows)
        return rows.error();
    // encontrado is set only when the row exists, telling a missing quote apart from one whose
    // condition and customer are zero.
    CondicaoDocumento c;
    if (rows->next()) {
        c.encontrado = true;
        c.condicao = rows->integer(0);
        c.cliente = rows->integer(1);
    }
    return c;
}

Result<CondicaoDocumento> condicaoOS(const data::Database &db, qint64 ordemServico)
{
    // Unlike condicaoOrcamento, this also yields the surcharge. Columns are read by position, so
    // the SELECT order must match the reads below.
    auto rows =
        db.select(QStringLiteral("SELECT Acrescimo, Condicao_Pagamento, Codigo_Cliente FROM OS WHERE Codigo = ?"),
                  {ordemServico});
    if (!rows)
        return rows.error();
    CondicaoDocumento c;
    if (rows->next()) {
        c.encontrado = true;
        c.acrescimo = rows->number(0);
        c.condicao = rows->integer(1);
        c.cliente = rows->integer(2);
    }
    return c;
}

Result<QList<ParcelaCrediario>> parcelasOrcamento(const data::Database &db, qint64 orcamento)
{
    auto rows = db.select(QStringLiteral("SELECT Parcela, Vencimento, Valor FROM Orcamento_Pagamento "
                                         "WHERE Orcamento = ? ORDER BY Parcela"),
                          {orcamento});
    if (!rows)
        return rows.error();
    QList<ParcelaCrediario> out;
    // Vencimento is read by column name while Parcela and Valor are read by position; Valor passes
    // through Arredondar with 2 places.
    while (rows->next())
        out << ParcelaCrediario{int(rows->integer(0)), rows->date(QStringLiteral("Vencimento")),
                                ui::Arredondar(rows->number(2), 2)};
    return out;
}

Result<qint64> donoDoAtendimento(const data::Database &db, qint64 atendimento)
{
    // Unlike the select-based readers, a missing attendance is not reported separately; the result
    // is whatever integerOf makes of the scalar's value.
    auto v =
        db.scalar(QStringLiteral("SELECT Cod_Proprietario FROM Animais_Atendimento WHERE Codigo = ?"), {atendimento});
    if (!v)
        return v.error();
    return data::integerOf(*v);
}

Result<std::optional<double>> devolvidoNaTroca(const data::Database &db, qint64 troca)
{
    auto rows = db.select(
        QStringLiteral("SELECT Total_Devolvido, Total_Levado, Finalizada FROM Troca WHERE Codigo = ?"), {troca});
    if (!rows)
        return rows.error();
    if (!rows->next())
        return std::optional<double>();
    // Finalizada is trimmed and upper-cased before the comparison, so " s " counts as used. A used
    // exchange is refused with a Conflict error naming its code.
    if (rows->text(2).trimmed().toUpper() == QLatin1String("S"))
        return Error::of(kTrocaJaUsada.arg(troca), Error::Kind::Conflict);
    // Worked numbers: 150.00 returned and 120.00 taken give 30.00 of credit. 150.00 returned and
    // 200.00 taken give −50.00, which max clamps to 0.
    return std::optional<double>(std::max(0.0, centavos(rows->number(0) - rows->number(1))));
}

Result<qint64> proximaSequenciaVenda(const data::Database &db, int terminal)
{
    auto v = db.scalar(QStringLiteral("SELECT Ultima_Venda FROM Configuracoes_PDV WHERE Numero_PDV = ?"), {terminal});
    if (!v)
        return v.error();
    // Example: a stored Ultima_Venda of 41 gives 42.
    return data::integerOf(*v) + 1;
}

Result<QList<Veiculo>> veiculosDoCliente(const data::Database &db, qint64 cliente)
{
    auto rows = db.select(QStringLiteral("SELECT Codigo, Identificacao1, Identificacao2 FROM Cliente_Veiculo "
                                         "WHERE Cliente = ? ORDER BY Codigo"),
                          {cliente});
    if (!rows)
        return rows.error();
    QList<Veiculo> out;
    while (rows->next())
        out << Veiculo{rows->integer(0), rows->text(1), rows->text(2)};
    return out;
}

Result<qint64> gravarVeiculo(data::Database &db, qint64 cliente, const QString &id1, const QString &id2)
{
    // Every error return below leaves before commit(), so only a complete insert is committed.
    data::Transaction t(db);
    if (!t.active())
        return t.beginStatus().error();
    // Cliente_Veiculo is locked before the next code is computed, so the read of that code and the
    // insert that uses it run under the same lock.
    if (Status s = t.lock(QStringLiteral("Cliente_Veiculo")); !s)
        return s.error();
    auto codigo = data::Proximo_Sequencial(db, QStringLiteral("Codigo"), QStringLiteral("Cliente_Veiculo"),
                                           QStringLiteral("Cliente"), cliente);
    if (!codigo)
        return codigo.error();
    if (Status s =
            db.exec(QStringLiteral("INSERT INTO Cliente_Veiculo (Cliente, Codigo, Identificacao1, Identificacao2) "
                                   "VALUES (?, ?, ?, ?)"),
                    {cliente, *codigo, ui::Trocar_Apostrofo(id1), ui::Trocar_Apostrofo(id2)});
        !s)
        return s.error();
    if (Status s = t.commit(); !s)
        return s.error();
    // The new code is returned only after the commit succeeds.
    return *codigo;
}

} // namespace pdv::payment
