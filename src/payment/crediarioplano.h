#pragma once

// The installments of a credit sale: from a payment plan (Forma_Pagamento
// with its Forma_Pagamento_Dias rows), from a consumer-finance term (CDC,
// CDC_Dia), and the totals of the installment grids. No widgets.

#include "data/database.h"
#include "payment/planos.h"
#include "payment/resultado.h"
#include "platform/result.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace pdv::payment {

// The plan list's own entry for installments typed by hand.
inline constexpr qint64 kPlanoPersonalizar = 1000;
inline const QString kTextoPersonalizar = QStringLiteral("<<Personalizar>>");

// A plan as the credit window uses it.
struct PlanoCrediario {
    qint64 codigo = 0;
    int tipo = 0; // 1 surcharge on the sale, 3 interest per installment after the first
    double valor = 0; // the percentage of that adjustment
    int tipoDia = 0; // 0: Dias are days after today; other: month plan, Dias is the day
    QList<DiaPlano> dias; // in ascending Dias

    bool mensal() const { return tipoDia != 0; }
    // The interest rate of every installment after a down payment (Tipo 3).
    double juros() const { return tipo == 3 ? valor : 0; }
};

// The plan and its rows; nullopt when the code names no plan (as with
// "<<Personalizar>>").
Result<std::optional<PlanoCrediario>> lerPlanoCrediario(const data::Database &db, qint64 codigo);

// The installments of a plan on the financed value. Each row's value is
// its share of the financed value, rounded to the cent; with interest, a
// row after the down payment is that value plus the interest, to the cent.
// Without interest the last installment takes the rounding left by the
// others, so the installments add up to the financed value (3 x 33,33 % of
// 100,00 give 33,33, 33,33 and 33,34). A plan without rows gives none.
QList<ParcelaCrediario> parcelasDoPlano(const PlanoCrediario &plano, double financiado, const QDate &hoje,
                                        bool mesmoDia);

// One term of a finance company (a CDC_Dia row): the number of monthly
// installments and the factor each one is of the financed value.
struct PrazoCdc {
    int parcelas = 0; // Dias
    double fator = 0;

    // How cboDia shows it: the count padded to 4, "-", 4 spaces and the
    // factor with five decimals right-aligned in 10 ("12  -        0,10000").
    QString texto() const;
};

// The terms of a CDC, fewest installments first.
Result<QList<PrazoCdc>> lerPrazosCdc(const data::Database &db, qint64 cdc);

// n monthly installments of financed x factor, due 1 to n months after today.
QList<ParcelaCrediario> parcelasCdc(const PrazoCdc &prazo, double financiado, const QDate &hoje);

// The sum of the installments, to the cent.
double totalParcelas(const QList<ParcelaCrediario> &parcelas);

// Installments numbered 1, 2, ... in their order.
void renumerar(QList<ParcelaCrediario> &parcelas);

} // namespace pdv::payment
