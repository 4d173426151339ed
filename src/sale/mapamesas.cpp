/*
 * Reads and writes the table map's rows through the data layer. The table list comes from one
 * database; occupancy, reservations and consumption come from the held-sales one, and lerMapaMesas
 * combines them with one query each. Reservations are checked and written inside a locked
 * transaction, while cancelling relies on the affected row count. The FechamentoMesa figures build
 * on one another, each rounded to two places.
 */
#include "sale/mapamesas.h"

#include "data/transaction.h"
#include "data/values.h"
#include "ui/fields.h"

namespace pdv::sale {

namespace {

// Live held items whose product is not priced as a percentage, by table.
const QString kConsumo =
    QStringLiteral("SELECT E.Mesa, SUM(E.Total) FROM Venda_Espera E LEFT JOIN Produto P ON P.Codigo = E.Produto"
                   " WHERE E.Cancelado = 'N' AND E.Mesa IS NOT NULL AND COALESCE(P.Preco_Porcentagem, 0) = 0"
                   " GROUP BY E.Mesa");

// Collects the first column of any query into a set, so duplicate table numbers collapse to one.
Result<QSet<qint64>> mesasCom(const data::Database &db, const QString &sql)
{
    Result<data::Rows> r = db.select(sql);
    if (!r)
        return r.error();
    QSet<qint64> out;
    while (r->next())
        out.insert(r->integer(0));
    return out;
}

} // namespace

Result<QHash<qint64, double>> consumoMesas(const data::Database &espera)
{
    Result<data::Rows> r = espera.select(kConsumo);
    if (!r)
        return r.error();
    QHash<qint64, double> out;
    while (r->next())
        out.insert(r->integer(0), ui::Arredondar(r->number(1), 2));
    return out;
}

Result<QList<MesaMapa>> lerMapaMesas(const data::Database &mesas, const data::Database &espera)
{
    Result<data::Rows> r = mesas.select(QStringLiteral("SELECT Codigo, Descricao FROM Mesa ORDER BY Codigo"));
    if (!r)
        return r.error();
    QList<MesaMapa> out;
    while (r->next()) {
        MesaMapa m;
        m.codigo = r->integer(0);
        m.descricao = r->text(1);
        out << m;
    }
    // With no registered tables, the held-sales database is not queried at all.
    if (out.isEmpty())
        return out;
    Result<QSet<qint64>> ocupadas =
        mesasCom(espera, QStringLiteral("SELECT DISTINCT Mesa FROM Venda_Espera WHERE Mesa IS NOT NULL"));
    if (!ocupadas)
        return ocupadas.error();
    Result<QSet<qint64>> reservadas = mesasCom(espera, QStringLiteral("SELECT DISTINCT Mesa FROM Mesa_Reserva"));
    if (!reservadas)
        return reservadas.error();
    Result<QHash<qint64, double>> consumo = consumoMesas(espera);
    if (!consumo)
        return consumo.error();
    for (MesaMapa &m : out) {
        // The reservation is tested first, so a table that is both held and reserved shows as
        // reserved; tables with neither keep the default Livre.
        if (reservadas->contains(m.codigo))
            m.estado = EstadoMesa::Reservada;
        else if (ocupadas->contains(m.codigo))
            m.estado = EstadoMesa::Ocupada;
        // Tables without live items get 0.
        m.consumido = consumo->value(m.codigo, 0);
    }
    return out;
}

Status reservarMesa(data::Database &espera, const Reserva &r)
{
    data::Transaction tx(espera);
    if (!tx.active())
        return tx.beginStatus();
    // Two terminals reserving one table: the second waits here and then
    // sees the first one's reservation.
    if (Status s = tx.lock(QStringLiteral("Mesa_Reserva")); !s)
        return s;
    // Both checks run after the lock, inside the same transaction as the insert.
    Result<bool> reservada = espera.exists(QStringLiteral("SELECT 1 FROM Mesa_Reserva WHERE Mesa = ?"), {r.mesa});
    if (!reservada)
        return reservada.error();
    if (*reservada)
        return Error::of(kMesaJaReservada, Error::Kind::Refused);
    // Any held row counts here, cancelled or not, just as it does for the map's occupied state.
    Result<bool> ocupada = espera.exists(QStringLiteral("SELECT 1 FROM Venda_Espera WHERE Mesa = ?"), {r.mesa});
    if (!ocupada)
        return ocupada.error();
    if (*ocupada)
        return Error::of(kMesaOcupada, Error::Kind::Refused);
    // Texts are trimmed and cut to the column sizes before apostrophes are replaced, and the
    // client name is upper-cased.
    if (Status s = espera.exec(QStringLiteral("INSERT INTO Mesa_Reserva (Mesa, Cliente, Fone, Observacao, Operador)"
                                              " VALUES (?, ?, ?, ?, ?)"),
                               {r.mesa, ui::Trocar_Apostrofo(r.cliente.trimmed().toUpper().left(100)),
                                ui::Trocar_Apostrofo(r.fone.trimmed().left(20)),
                                ui::Trocar_Apostrofo(r.observacao.trimmed().left(50)), r.operador});
        !s)
        return s;
    // Nothing is written unless this commit runs.
    return tx.commit();
}

Status cancelarReserva(data::Database &espera, qint64 mesa)
{
    // One DELETE does the whole job: the affected count tells whether a reservation still existed,
    // with no separate read.
    Result<int> n = espera.execCount(QStringLiteral("DELETE FROM Mesa_Reserva WHERE Mesa = ?"), {mesa});
    if (!n)
        return n.error();
    if (*n == 0)
        return Error::of(kReservaJaCancelada, Error::Kind::Refused);
    return success();
}

Result<QList<qint64>> produtosServico(const data::Database &db)
{
    Result<data::Rows> r =
        db.select(QStringLiteral("SELECT Codigo FROM Produto WHERE Preco_Porcentagem > 0 ORDER BY Codigo"));
    if (!r)
        return r.error();
    QList<qint64> out;
    while (r->next())
        out << r->integer(0);
    return out;
}

Status apagarServicoCover(data::Database &espera, qint64 mesa, qint64 servico, qint64 cover)
{
    // Both products go through one loop, and the first failing delete returns its status at once.
    for (qint64 produto : {servico, cover}) {
        if (produto <= 0)
            continue;
        if (Status s =
                espera.exec(QStringLiteral("DELETE FROM Venda_Espera WHERE Mesa = ? AND Produto = ?"), {mesa, produto});
            !s)
            return s;
    }
    return success();
}

double FechamentoMesa::valorServico() const
{
    // Example: 100.00 consumed at 10% gives a service of 10.00.
    return ui::Arredondar(consumido * percentualServico / 100.0, 2);
}

double FechamentoMesa::total() const
{
    // With that service and a cover of 5.00, the total is 115.00.
    return ui::Arredondar(consumido + valorServico() + cover, 2);
}

double FechamentoMesa::porPessoa() const
{
    // Shared by 3 people, that is 38.33 each. With 0 or fewer people it gives 0 instead of
    // dividing.
    return pessoas > 0 ? ui::Arredondar(total() / pessoas, 2) : 0;
}

} // namespace pdv::sale
