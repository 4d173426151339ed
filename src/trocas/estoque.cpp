/*
 * Reads and moves product stock. Two queries return deposit 1's quantity and the sum over all
 * deposits. moverEstoque reads deposit 1 first, applies the signed change and records a Kardex row
 * with the quantity it read before the change. With a journal, the statements that change stock
 * are also queued for the back office.
 */
#include "trocas/estoque.h"

namespace pdv::trocas {

namespace {

// The back office fills in the previous quantity when it replays a Kardex row.
constexpr QChar kBuracoAnterior = QChar(4);
// Index of Anterior in the Kardex values list built in moverEstoque; it must follow that list's
// order.
constexpr int kPosicaoAnterior = 1; // in the Kardex row's values

} // namespace

Result<double> estoqueDeposito1(const data::Database &db, qint64 produto)
{
    Result<QVariant> v =
        db.scalar(QStringLiteral("SELECT Qtde FROM Estoque WHERE Deposito = 1 AND Produto = ?"), {produto});
    if (!v)
        return v.error();
    return data::numberOf(*v);
}

Result<double> estoqueTotal(const data::Database &db, qint64 produto)
{
    Result<QVariant> v = db.scalar(QStringLiteral("SELECT SUM(Qtde) FROM Estoque WHERE Produto = ?"), {produto});
    if (!v)
        return v.error();
    return data::numberOf(*v);
}

Status moverEstoque(data::Database &db, data::Journal *journal, const MovimentoEstoque &m)
{
    // Read before the update, so Kardex.Anterior holds the quantity as it was before this move.
    Result<double> anterior = estoqueDeposito1(db, m.produto);
    if (!anterior)
        return anterior.error();
    // For example, an exit (entrada false) of 3 gives a delta of −3.
    const double delta = m.entrada ? m.qtde : -m.qtde;
    const QString update = QStringLiteral("UPDATE Estoque SET Qtde = Qtde + ? WHERE Deposito = 1 AND Produto = ?");
    Result<int> mudou = db.execCount(update, {delta, m.produto});
    if (!mudou)
        return mudou.error();
    // No updated row means deposit 1 has no row for the product yet. It is inserted with the delta
    // as its quantity, so an exit of 3 starts the row at −3.
    if (*mudou == 0) {
        const QString insert = QStringLiteral("INSERT INTO Estoque (Deposito, Produto, Qtde) VALUES (1, ?, ?)");
        if (Status s = db.exec(insert, {m.produto, delta}); !s)
            return s;
        // The journal receives whichever statement actually ran, so the replay takes the same
        // path.
        if (journal)
            journal->add(insert, {m.produto, delta});
    } else if (journal) {
        journal->add(update, {delta, m.produto});
    }
    const QString kardex = QStringLiteral("INSERT INTO Kardex (Produto, Deposito, Anterior, Qtde, Tipo, Data, Origem,"
                                          " Tela) VALUES (?, 1, ?, ?, ?, ?, ?, ?)");
    const QVariantList valores{m.produto, *anterior, m.qtde, m.entrada ? QStringLiteral("E") : QStringLiteral("S"),
                               m.agora,   m.origem,  m.tela};
    if (journal) {
        // In journal mode the Kardex row is not written locally. Its Anterior value is marked with
        // kBuracoAnterior for the back office to fill in, and the function returns without
        // touching the Kardex table.
        journal->add(kardex, valores, {{kPosicaoAnterior, kBuracoAnterior}});
        return success();
    }
    return db.exec(kardex, valores);
}

} // namespace pdv::trocas
