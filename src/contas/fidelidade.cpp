/*
 * Reads a customer's loyalty point balance and turns points into money with the first row of
 * Configuracao_Ponto. Both functions return 0 for customer code 0 without touching the database,
 * and pass any query error back.
 */
#include "contas/fidelidade.h"

#include "payment/campos.h"

namespace pdv::contas {

Result<double> Saldo_Pontos(const data::Database &db, qint64 cliente)
{
    if (cliente == 0)
        return 0.0;
    Result<QVariant> saldo =
        db.scalar(QStringLiteral("SELECT SUM(Pontos_Fidelidade) FROM Cliente WHERE Codigo = ?"), {cliente});
    if (!saldo)
        return saldo.error();
    return data::numberOf(*saldo);
}

Result<double> Calcular_Desconto_Pontos(const data::Database &db, qint64 cliente, double pontos)
{
    if (cliente == 0)
        return 0.0;
    Result<data::Rows> cfg = db.select(QStringLiteral("SELECT Tipo_Ponto, Valor_Real_Ponto FROM Configuracao_Ponto"));
    if (!cfg)
        return cfg.error();
    // No configuration row: the points are worth nothing.
    if (!cfg->next())
        return 0.0;
    const double valorPonto =
        cfg->text(0).trimmed().compare(QLatin1String("V"), Qt::CaseInsensitive) == 0 ? cfg->number(1) : 0.0;
    // Zero points asks for the whole balance, read through Saldo_Pontos.
    if (pontos == 0) {
        Result<double> saldo = Saldo_Pontos(db, cliente);
        if (!saldo)
            return saldo.error();
        pontos = *saldo;
    }
    // 150 points at 0.10 each give 15.00.
    return payment::centavos(pontos * valorPonto);
}

} // namespace pdv::contas
