/*
 * Reads payment plans and CDC terms from the database and turns them into installment lists,
 * rounding every value to the cent through cent. A plan from lerPlanoCrediario goes with today's
 * date into parcelasDoPlano, which takes its due dates from vencimentosCrediario. A term from
 * lerPrazosCdc goes into parcelasCdc. renumerar and totalParcelas serve the grids once the
 * operator edits them.
 */
#include "payment/crediarioplano.h"

#include "payment/crediariovencimentos.h"
#include "ui/fields.h"

namespace pdv::payment {

namespace {

double cent(double v)
{
    return ui::Arredondar(v, 2);
}

} // namespace

Result<std::optional<PlanoCrediario>> lerPlanoCrediario(const data::Database &db, qint64 codigo)
{
    auto linha =
        db.select(QStringLiteral("SELECT Tipo, Valor, Tipo_Dia FROM Forma_Pagamento WHERE Codigo = ?"), {codigo});
    if (!linha)
        return linha.error();
    // No plan row is a result without error. The day rows are read only once the plan is found,
    // and their error fails the whole read.
    if (!linha->next())
        return std::optional<PlanoCrediario>();
    PlanoCrediario p;
    p.codigo = codigo;
    p.tipo = int(linha->integer(0));
    p.valor = linha->number(1);
    p.tipoDia = int(linha->integer(2));
    auto dias = lerDiasPlano(db, codigo);
    if (!dias)
        return dias.error();
    p.dias = *dias;
    return std::optional<PlanoCrediario>(p);
}

QList<ParcelaCrediario> parcelasDoPlano(const PlanoCrediario &plano, double financiado, const QDate &hoje,
                                        bool mesmoDia)
{
    QList<int> dias;
    for (const DiaPlano &d : plano.dias)
        dias << d.dias;
    const QList<QDate> datas = vencimentosCrediario(hoje, dias, plano.mensal(), mesmoDia);
    const double juros = plano.juros();

    QList<ParcelaCrediario> parcelas;
    double soma = 0;
    for (int k = 0; k < plano.dias.size(); ++k) {
        const DiaPlano &d = plano.dias[k];
        // Each row takes its share to the cent: 25 % of 200,00 is 50,00, and with juros 2 and Dias
        // above 0 it becomes 51,00. A row of 0 days takes no interest.
        double valor = cent(d.porcentagem * financiado / 100);
        if (juros > 0 && d.dias > 0)
            valor = cent(valor * (1 + juros / 100));
        // The running sum is rounded at each step, so it can be compared in whole cents.
        soma = cent(soma + valor);
        parcelas << ParcelaCrediario{k + 1, datas[k], valor};
    }
    // With interest the sum exceeds the financed value on purpose, so only interest-free plans get
    // the correction.
    if (!parcelas.isEmpty() && juros <= 0 && soma != cent(financiado))
        parcelas.last().valor = cent(parcelas.last().valor + cent(financiado) - soma);
    return parcelas;
}

QString PrazoCdc::texto() const
{
    return QString::number(parcelas).leftJustified(4) + QStringLiteral("-    ")
        + ui::Formatar_Numero(fator, 5).rightJustified(10);
}

Result<QList<PrazoCdc>> lerPrazosCdc(const data::Database &db, qint64 cdc)
{
    auto linhas = db.select(QStringLiteral("SELECT Dias, Fator FROM CDC_Dia WHERE CDC = ? ORDER BY Dias"), {cdc});
    if (!linhas)
        return linhas.error();
    QList<PrazoCdc> prazos;
    while (linhas->next())
        prazos << PrazoCdc{int(linhas->integer(0)), linhas->number(1)};
    return prazos;
}

QList<ParcelaCrediario> parcelasCdc(const PrazoCdc &prazo, double financiado, const QDate &hoje)
{
    QList<ParcelaCrediario> parcelas;
    // Every installment has the same value, for example 1000,00 x 0,10000 = 100,00. Nothing makes
    // them add up to the financed value.
    const double valor = cent(financiado * prazo.fator);
    for (int k = 1; k <= prazo.parcelas; ++k)
        parcelas << ParcelaCrediario{k, hoje.addMonths(k), valor};
    return parcelas;
}

double totalParcelas(const QList<ParcelaCrediario> &parcelas)
{
    double soma = 0;
    for (const ParcelaCrediario &p : parcelas)
        soma = cent(soma + p.valor);
    return soma;
}

void renumerar(QList<ParcelaCrediario> &parcelas)
{
    for (int k = 0; k < parcelas.size(); ++k)
        parcelas[k].parcela = k + 1;
}

} // namespace pdv::payment
