/*
 * Reads what the closing sequences need through bound-parameter queries: the sale's uncancelled
 * work-table rows joined to their product, one customer joined to its city, a card's day rules and
 * the back-office monthly interest. Each reader passes a query failure back as its error result.
 * Only the work table's name is spliced into SQL, and only after a name check.
 */
#include "fiscal/saledata.h"

#include "data/database.h"
#include "data/identifier.h"

namespace pdv::fiscal {

namespace {

// qint64 truncates the fraction toward zero, so a stored code of 789.9 gives "789".
QString codeText(double code)
{
    return QString::number(qint64(code));
}

} // namespace

Result<QList<WorkItem>> readWorkItems(data::Database &db, const QString &workTable)
{
    // A table name cannot be bound as a parameter, so a name that fails the identifier check is
    // refused before it reaches the SQL text.
    if (!data::isSafeIdentifier(workTable))
        return Error::of(QStringLiteral("Nome de tabela de trabalho inválido: ") + workTable, Error::Kind::Refused);
    // The Left Join keeps a row whose product no longer exists, with null product columns. Only
    // rows whose Cancelado is "N" are read, in Item order.
    const QString sql = QStringLiteral("Select T.Item, T.Produto, T.Nome, T.Quantidade, T.Unitario, T.Total, "
                                       "T.Unidade, T.Taxa_Tributaria, P.Nome As Nome_Produto, "
                                       "P.Unidade As Unidade_Produto From ")
        + workTable
        + QStringLiteral(" T Left Join Produto P On P.Codigo = T.Produto "
                         "Where T.Cancelado = ? Order By T.Item Asc");
    auto rows = db.select(sql, {QStringLiteral("N")});
    if (!rows)
        return rows.error();
    QList<WorkItem> out;
    while (rows->next()) {
        WorkItem w;
        w.item.item = int(rows->integer(QStringLiteral("Item")));
        w.item.code = codeText(rows->number(QStringLiteral("Produto")));
        w.item.description = rows->text(QStringLiteral("Nome"));
        w.item.quantity = rows->number(QStringLiteral("Quantidade"));
        w.item.unitPrice = rows->number(QStringLiteral("Unitario"));
        w.item.total = rows->number(QStringLiteral("Total"));
        w.item.unit = rows->text(QStringLiteral("Unidade"));
        w.item.tax = rows->text(QStringLiteral("Taxa_Tributaria"));
        w.productName = rows->text(QStringLiteral("Nome_Produto"));
        w.productUnit = rows->text(QStringLiteral("Unidade_Produto"));
        out.append(w);
    }
    return out;
}

Result<CustomerRecord> readCustomer(data::Database &db, qint64 code)
{
    auto rows = db.select(QStringLiteral("Select C.Codigo, C.Nome, C.CPF, C.Tipo, C.RG, C.Endereco, C.Bairro, "
                                         "C.Fone, CI.Cidade As Nome_Cidade, CI.Estado From Cliente C "
                                         "Left Join Cidade CI On C.Cidade = CI.Codigo Where C.Codigo = ?"),
                          {code});
    if (!rows)
        return rows.error();
    // An empty result means the code does not exist and gives NotFound, which is distinct from the
    // query error above.
    if (!rows->next())
        return Error::of(QStringLiteral("Cliente não encontrado: ") + QString::number(code), Error::Kind::NotFound);
    CustomerRecord c;
    c.code = rows->integer(QStringLiteral("Codigo"));
    c.name = rows->text(QStringLiteral("Nome"));
    // CPF and RG are trimmed of surrounding spaces; the other texts are kept exactly as read.
    c.cpf = rows->text(QStringLiteral("CPF")).trimmed();
    c.tipo = rows->text(QStringLiteral("Tipo"));
    c.rg = rows->text(QStringLiteral("RG")).trimmed();
    c.street = rows->text(QStringLiteral("Endereco"));
    c.district = rows->text(QStringLiteral("Bairro"));
    c.phone = rows->text(QStringLiteral("Fone"));
    c.city = rows->text(QStringLiteral("Nome_Cidade"));
    c.state = rows->text(QStringLiteral("Estado"));
    return c;
}

Result<QList<CardRule>> readCardRules(data::Database &db, qint64 card)
{
    // Rows are ordered by Dias, so the list follows the number of days. Each row contributes its
    // percent and interest.
    auto rows = db.select(QStringLiteral("Select Ci.Porcentagem, Ci.Juros, C.Descontado From Cartao_Dias Ci "
                                         "Inner Join Cartao C On Ci.Cartao = C.Codigo Where Ci.Cartao = ? "
                                         "Order By Ci.Dias"),
                          {card});
    if (!rows)
        return rows.error();
    QList<CardRule> out;
    while (rows->next())
        out.append({rows->number(QStringLiteral("Porcentagem")), rows->number(QStringLiteral("Juros"))});
    return out;
}

double readMonthlyInterest(data::Database &db)
{
    // A database without this table yields 0 rather than an error, and so does an empty scalar
    // result.
    if (!db.hasTable(QStringLiteral("Configuracoes_Vevizeruda")))
        return 0;
    auto v = db.scalar(QStringLiteral("Select Juros From Configuracoes_Vevizeruda"));
    return v ? data::numberOf(*v) : 0;
}

} // namespace pdv::fiscal
