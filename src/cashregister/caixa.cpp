/*
 * Names the payment forms and formats money. It also reads the newest register of a terminal, or
 * of a user with Multi_Caixa, to tell whether that register is open and when it was last opened.
 * Caixa_Aberto and ultimaAbertura both use the single query in newest.
 */
#include "cashregister/caixa.h"

#include "ui/fields.h"

namespace pdv::cashregister {

QString rotuloForma(int forma)
{
    switch (forma) {
    case forma::Dinheiro:
        return QStringLiteral("Dinheiro");
    case forma::ChequeVista:
        return QStringLiteral("Cheque à Vista");
    case forma::Cartao:
        return QStringLiteral("Cartão");
    case forma::APrazo:
        return QStringLiteral("À Prazo");
    case forma::Ticket:
        return QStringLiteral("Ticket");
    case forma::ChequePrazo:
        return QStringLiteral("Cheque à Prazo");
    // Codes 9 and 10, and any unknown code, give an empty name.
    default:
        return QString();
    }
}

namespace {

// The newest register of the terminal (and user), with its dates.
Result<std::optional<std::pair<qint64, bool>>> newest(const data::Database &db, const AlvoCaixa &alvo,
                                                      QDateTime *abertura)
{
    QString sql = QStringLiteral("SELECT Caixa, Data_Fechamento, Data_Abertura FROM Caixa_PDV WHERE PDV = ?");
    QVariantList values{alvo.terminal};
    // With Multi_Caixa, only the active user's registers on the terminal count.
    if (alvo.multiCaixa) {
        sql += QStringLiteral(" AND Usuario = ?");
        values << alvo.usuario;
    }
    // Only the highest register number is read, so an older row that is still open is never
    // reported.
    sql += QStringLiteral(" ORDER BY Caixa DESC LIMIT 1");
    auto rows = db.select(sql, values);
    if (!rows)
        return rows.error();
    if (!rows->next())
        return std::optional<std::pair<qint64, bool>>();
    // A closing date that is null or blank counts as open.
    const bool fechado = !rows->value(1).isNull() && !rows->text(1).trimmed().isEmpty();
    // The caller passes null when it needs only the number and the state.
    if (abertura)
        *abertura = rows->dateTime(QStringLiteral("Data_Abertura"));
    return std::optional<std::pair<qint64, bool>>(std::make_pair(rows->integer(0), fechado));
}

} // namespace

Result<qint64> Caixa_Aberto(const data::Database &db, const AlvoCaixa &alvo)
{
    auto found = newest(db, alvo, nullptr);
    if (!found)
        return found.error();
    // Returns 0 both when there is no register and when the newest one is closed.
    if (!found->has_value() || (*found)->second)
        return qint64(0);
    return (*found)->first;
}

Result<std::optional<QDateTime>> ultimaAbertura(const data::Database &db, const AlvoCaixa &alvo)
{
    QDateTime abertura;
    auto found = newest(db, alvo, &abertura);
    if (!found)
        return found.error();
    if (!found->has_value())
        return std::optional<QDateTime>();
    // Returns the opening time whether the newest register is open or closed.
    return std::optional<QDateTime>(abertura);
}

QString dinheiro(double valor)
{
    return ui::Formatar_Numero(valor, 2);
}

} // namespace pdv::cashregister
