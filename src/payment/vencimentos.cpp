/*
 * Due dates for a plan's installments, each a fixed number of days after today, with an optional
 * pull onto one anchor day of the month. diaAncora picks that day, and diaMaisProximo moves each
 * date onto it.
 */
#include "payment/vencimentos.h"

#include <cstdlib>

namespace pdv::payment {

// Compares the anchor day in alvo's own month with the same day a month before and a month after.
// Example: alvo 16/02/2023 and dia 2 gives 02/02 at 14 days and 02/03 at 14 days, and the tie goes
// to the later date, 02/03.
QDate diaMaisProximo(const QDate &alvo, int dia)
{
    const QDate mesmo(alvo.year(), alvo.month(), dia);
    QDate melhor = mesmo;
    qint64 distancia = std::llabs(alvo.daysTo(mesmo));
    for (int passo : {-1, 1}) {
        const QDate outro = mesmo.addMonths(passo);
        const qint64 d = std::llabs(alvo.daysTo(outro));
        if (d < distancia || (d == distancia && outro > melhor)) {
            melhor = outro;
            distancia = d;
        }
    }
    return melhor;
}

int diaAncora(const QDate &inicio)
{
    // For example, a start on the 31st anchors on the 28th.
    return inicio.day() > 28 ? 28 : inicio.day();
}

QList<QDate> vencimentosPlano(const QDate &hoje, const QList<int> &dias, bool mesmoDia)
{
    QList<QDate> datas;
    const int ancora = diaAncora(hoje);
    for (int d : dias) {
        QDate data = hoje.addDays(d);
        if (mesmoDia) {
            data = diaMaisProximo(data, ancora);
            // For example, rows 0 and 10 days from 01/03 both land on 01/03, so the second moves
            // to 01/04.
            if (!datas.isEmpty() && data <= datas.last())
                data = QDate(datas.last().year(), datas.last().month(), ancora).addMonths(1);
        }
        datas << data;
    }
    return datas;
}

} // namespace pdv::payment
