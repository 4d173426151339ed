/*
 * Hands out a delivery number per day and keeps it on the sale's work table. proximoNumeroEntrega
 * locks Venda_Entrega inside a transaction, reads the day's highest code, inserts the next one and
 * commits, so a number is already recorded when it is returned. numeroEntregaDaVenda reads the
 * number back from the work table, and marcarNumeroEntrega writes it there. Before either of those
 * two puts the table name into the SQL text, the name is checked as an identifier.
 */
#include "sale/numeroentrega.h"

#include "data/identifier.h"
#include "data/transaction.h"

namespace pdv::sale {

Result<qint64> proximoNumeroEntrega(data::Database &db, const QDate &dia)
{
    data::Transaction tx(db);
    if (!tx.beginStatus())
        return tx.beginStatus().error();
    // The lock is taken before MAX is read. A second caller then waits until this insert commits,
    // instead of reading the same highest code.
    if (Status s = tx.lock(QStringLiteral("Venda_Entrega")); !s)
        return s.error();
    // The day is the half-open range from its midnight up to, but not including, the next day's
    // midnight.
    const QString inicio = dia.toString(Qt::ISODate) + QStringLiteral(" 00:00:00");
    const QString fim = dia.addDays(1).toString(Qt::ISODate) + QStringLiteral(" 00:00:00");
    Result<QVariant> maior =
        db.scalar(QStringLiteral("SELECT MAX(Codigo) FROM Venda_Entrega WHERE Data >= ? AND Data < ?"), {inicio, fim});
    if (!maior)
        return maior.error();
    // If the day's highest code is 7, this call records and returns 8.
    const qint64 numero = data::integerOf(*maior) + 1;
    // The row is stamped with the day's midnight, not the current time, so it falls inside the
    // range the next call reads.
    if (Status s = db.exec(QStringLiteral("INSERT INTO Venda_Entrega (Codigo, Data) VALUES (?, ?)"), {numero, inicio});
        !s)
        return s.error();
    if (Status s = tx.commit(); !s)
        return s.error();
    return numero;
}

Result<qint64> numeroEntregaDaVenda(const data::Database &db, const QString &tabelaVenda)
{
    if (!data::isSafeIdentifier(tabelaVenda))
        return Error::of(QStringLiteral("Tabela inválida: %1").arg(tabelaVenda));
    // Every row carries the same number, so MAX over the whole table reads it.
    Result<QVariant> n = db.scalar(QStringLiteral("SELECT MAX(Numero_Entrega) FROM %1").arg(tabelaVenda));
    if (!n)
        return n.error();
    return data::integerOf(*n);
}

Status marcarNumeroEntrega(data::Database &db, const QString &tabelaVenda, qint64 numero)
{
    if (!data::isSafeIdentifier(tabelaVenda))
        return Error::of(QStringLiteral("Tabela inválida: %1").arg(tabelaVenda));
    // There is no WHERE, so every row of the work table gets the number.
    return db.exec(QStringLiteral("UPDATE %1 SET Numero_Entrega = ?").arg(tabelaVenda), {numero});
}

} // namespace pdv::sale
