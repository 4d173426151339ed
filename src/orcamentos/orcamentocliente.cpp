/*
 * Supplies the data side of the customer-quote dialog. It reads payment plans and their day and
 * percentage rows, turns a plan into dated installments, looks up a customer and writes the quote.
 * Money is handled as integer cents through centavos, so that installment sums match the total
 * exactly. gravarOrcamento first reads the sale's items from the terminal, then writes the header,
 * items and installments inside one transaction on the target database.
 */
#include "orcamentos/orcamentocliente.h"

#include "data/codes.h"
#include "data/identifier.h"
#include "data/transaction.h"
#include "data/values.h"
#include "ui/fields.h"

#include <cmath>

namespace pdv::orcamentos {

namespace {

// Rounds to the nearest cent, with halves away from zero: 0.125 gives 13 and 19.999 gives 2000.
qint64 centavos(double valor)
{
    return std::llround(valor * 100);
}

// Codes of 0 or less become a null value, which the insert writes as NULL.
QVariant nuloSeZero(qint64 v)
{
    return v > 0 ? QVariant(v) : QVariant();
}

} // namespace

Result<QList<PlanoPagamento>> planosPagamento(const data::Database &db)
{
    Result<data::Rows> r =
        db.select(QStringLiteral("SELECT Codigo, Descricao FROM Forma_Pagamento ORDER BY Descricao"));
    if (!r)
        return r.error();
    QList<PlanoPagamento> planos;
    while (r->next())
        planos << PlanoPagamento{r->integer(0), r->text(1)};
    // The custom entry is appended after the database rows, so it is always last and present even
    // when the table is empty.
    planos << PlanoPagamento{kPlanoPersonalizado, kPersonalizar};
    return planos;
}

Result<QList<DiaPlano>> diasDoPlano(const data::Database &db, qint64 plano)
{
    Result<data::Rows> r = db.select(
        QStringLiteral("SELECT Dias, Porcentagem FROM Forma_Pagamento_Dias WHERE Codigo = ? ORDER BY Dias"), {plano});
    if (!r)
        return r.error();
    QList<DiaPlano> dias;
    while (r->next())
        dias << DiaPlano{int(r->integer(0)), r->number(1)};
    return dias;
}

QList<ParcelaOrcamento> parcelasDoPlano(double total, const QList<DiaPlano> &dias, const QDate &hoje, bool mesmoDia)
{
    QList<ParcelaOrcamento> parcelas;
    const qint64 totalCentavos = centavos(total);
    qint64 soma = 0;
    for (qsizetype i = 0; i < dias.size(); ++i) {
        const DiaPlano &d = dias[i];
        ParcelaOrcamento p;
        p.parcela = int(i + 1);
        // "30 days" on the same day means a month later, whatever the
        // month's length; a day the month lacks becomes its last.
        p.vencimento = mesmoDia && d.dias > 0 && d.dias % 30 == 0 ? hoje.addMonths(d.dias / 30) : hoje.addDays(d.dias);
        // Each installment is rounded on its own, so the sum of these roundings can drift from the
        // total.
        const qint64 c = centavos(total * d.porcentagem / 100);
        soma += c;
        p.valor = double(c) / 100;
        parcelas << p;
    }
    // Example: a total of 100.00 over three rows of 33.33% gives 3333 cents each, for a sum of
    // 9999, so the last becomes 3334 cents (33.34). Percentages that do not add up to 100 are also
    // absorbed by the last installment.
    if (!parcelas.isEmpty() && soma != totalCentavos)
        parcelas.last().valor = double(centavos(parcelas.last().valor) + totalCentavos - soma) / 100;
    return parcelas;
}

double somaParcelas(const QList<ParcelaOrcamento> &parcelas)
{
    qint64 soma = 0;
    for (const ParcelaOrcamento &p : parcelas)
        soma += centavos(p.valor);
    return double(soma) / 100;
}

Result<std::optional<ClienteOrcamento>> clienteOrcamento(const data::Database &db, qint64 codigo)
{
    // The customer's password is not read: nothing here needs it.
    Result<data::Rows> r = db.select(QStringLiteral("SELECT Codigo, Nome, Inativo, Informativo, Classe FROM Cliente"
                                                    " WHERE Codigo = ?"),
                                     {codigo});
    if (!r)
        return r.error();
    // An unknown code is a success with no value; only a query failure returns an error.
    if (!r->next())
        return std::optional<ClienteOrcamento>();
    ClienteOrcamento c;
    c.codigo = r->integer(0);
    c.nome = r->text(1);
    // Inativo counts as set for "S" in either case and with surrounding spaces, for example " s ";
    // anything else is active.
    c.inativo = r->text(2).trimmed().toUpper() == QLatin1String("S");
    c.informativo = r->text(3);
    c.classe = r->text(4);
    return std::optional<ClienteOrcamento>(c);
}

Result<qint64> gravarOrcamento(data::Database &escrita, const data::Database &terminal, const QString &tabelaVenda,
                               const OrcamentoNovo &o)
{
    // The work table's name is pasted into the SQL text, so it is checked before any query.
    if (!data::isSafeIdentifier(tabelaVenda))
        return Error::of(QStringLiteral("Tabela de venda inválida: %1").arg(tabelaVenda));
    struct Item {
        qint64 produto;
        double quantidade, unitario, total, fator;
    };
    // The items are read before the transaction: they may live on another
    // database than the quote.
    Result<data::Rows> r = terminal.select(QStringLiteral("SELECT Produto, Quantidade, Unitario, Total, Fator FROM %1"
                                                          " WHERE Cancelado = 'N' ORDER BY Item")
                                               .arg(tabelaVenda));
    if (!r)
        return r.error();
    QList<Item> itens;
    while (r->next())
        itens << Item{r->integer(0), r->number(1), r->number(2), r->number(3), r->number(4)};

    // Every early return below leaves without calling commit, so the quote is committed only when
    // all inserts succeed.
    data::Transaction t(escrita);
    if (!t.active())
        return t.beginStatus().error();
    const QString tabela = QStringLiteral("Orcamento");
    // Locking the table before the next code is read keeps two saves from taking the same code.
    if (Status s = t.lock(tabela); !s)
        return s.error();
    Result<QString> codigoTexto = data::Proximo_Codigo(escrita, QStringLiteral("Codigo"), tabela);
    if (!codigoTexto)
        return codigoTexto.error();
    // The code comes back as text and is converted; this number is also what the function returns.
    const qint64 codigo = codigoTexto->toLongLong();
    // The plan goes with the quote only when one was chosen and it made
    // installments; typed installments go without one.
    const QVariant plano =
        o.plano != kPlanoPersonalizado && o.plano > 0 && !o.parcelas.isEmpty() ? QVariant(o.plano) : QVariant();
    if (Status s = escrita.exec(
            QStringLiteral("INSERT INTO Orcamento (Codigo, Data, Codigo_Cliente, Nome_Cliente, Fone_Cliente,"
                           " Observacao, Vendedor, Valor_Total, Desconto, DescontoP, Total_Produtos,"
                           " Condicao_Pagamento, Situacao) VALUES (?, ?, ?, ?, '', ?, ?, ?, 0, 0, ?, ?, NULL)"),
            {codigo, QDateTime(o.hoje, QTime(0, 0)), nuloSeZero(o.cliente), ui::Trocar_Apostrofo(o.nome),
             ui::Trocar_Apostrofo(o.mensagem), o.vendedor, o.total, o.total, plano});
        !s)
        return s.error();
    for (const Item &i : itens) {
        if (Status s = escrita.exec(QStringLiteral("INSERT INTO Orcamento_Item (Orcamento, Produto, Quantidade,"
                                                   " Valor, Valor_Total, Fator) VALUES (?, ?, ?, ?, ?, ?)"),
                                    {codigo, i.produto, i.quantidade, i.unitario, i.total, i.fator});
            !s)
            return s.error();
    }
    for (const ParcelaOrcamento &p : o.parcelas) {
        if (Status s = escrita.exec(
                QStringLiteral("INSERT INTO Orcamento_Pagamento (Orcamento, Parcela, Vencimento,"
                               " Valor) VALUES (?, ?, ?, ?)"),
                {codigo, p.parcela,
                 p.vencimento.isValid() ? QVariant(QDateTime(p.vencimento, QTime(0, 0))) : QVariant(), p.valor});
            !s)
            return s.error();
    }
    if (Status s = t.commit(); !s)
        return s.error();
    return codigo;
}

} // namespace pdv::orcamentos
