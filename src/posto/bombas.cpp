/*
 * Reads the pump monitor's figures and a pump's open fuellings from the database; each function
 * runs its own queries and returns any query error unchanged.
 */
#include "posto/bombas.h"

namespace pdv::posto {

Result<QList<Bomba>> bombasDoMonitor(const data::Database &db)
{
    auto r = db.select(QStringLiteral("SELECT B.Codigo, B.Descricao, P.Nome FROM (Posto_Bomba B INNER JOIN"
                                      " Posto_Tanque T ON T.Codigo = B.Tanque) INNER JOIN Produto P"
                                      " ON P.Codigo = T.Combustivel ORDER BY B.Codigo ASC"));
    if (!r)
        return r.error();
    QList<Bomba> bombas;
    // The loop stops after kPaineis rows, so pumps past the sixteenth by code never reach the
    // monitor.
    while (r->next() && bombas.size() < kPaineis)
        bombas << Bomba{r->integer(0), r->text(1) + QStringLiteral(" - ") + r->text(2)};
    return bombas;
}

Result<ResumoBomba> resumoBomba(const data::Database &db, qint64 bomba)
{
    ResumoBomba resumo;
    auto soma = db.select(QStringLiteral("SELECT SUM(Valor), COUNT(*) FROM Posto_Bomba_Abastecimento"
                                         " WHERE Bomba = ? AND Venda = 'N'"),
                          {bomba});
    if (!soma)
        return soma.error();
    // With no row, acumulado and abastecimentos stay at zero.
    if (soma->next()) {
        resumo.acumulado = soma->number(0);
        resumo.abastecimentos = soma->integer(1);
    }
    // All open rows come back newest first; only the first row is read, so its Valor is the latest
    // fuelling's.
    auto ultimo = db.select(QStringLiteral("SELECT Valor FROM Posto_Bomba_Abastecimento"
                                           " WHERE Bomba = ? AND Venda = 'N' ORDER BY Data DESC"),
                            {bomba});
    if (!ultimo)
        return ultimo.error();
    // Without any open fuelling no row is read and ultimo stays empty.
    if (ultimo->next())
        resumo.ultimo = ultimo->number(0);
    return resumo;
}

Result<QList<Abastecimento>> abastecimentosAbertos(const data::Database &db, qint64 bomba)
{
    auto r = db.select(QStringLiteral("SELECT A.Data, A.Litros, A.Valor, T.Combustivel FROM"
                                      " (Posto_Bomba_Abastecimento A INNER JOIN Posto_Bomba B ON B.Codigo = A.Bomba)"
                                      " INNER JOIN Posto_Tanque T ON T.Codigo = B.Tanque"
                                      " WHERE A.Bomba = ? AND A.Venda = 'N' ORDER BY A.Data"),
                       {bomba});
    if (!r)
        return r.error();
    QList<Abastecimento> lista;
    // Data is read by column name and the other fields by position: 1 Litros, 2 Valor, 3 the
    // tank's Combustivel.
    while (r->next())
        lista << Abastecimento{bomba, r->dateTime(QStringLiteral("Data")), r->number(1), r->number(2), r->integer(3)};
    return lista;
}

} // namespace pdv::posto
