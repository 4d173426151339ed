/*
 * Computes the due dates of plan rows. A day plan takes today plus the row's days; a month plan
 * takes a day of the k-th next month. With mesmoDia the days are held at most at the 28th, or at
 * an anchor day. diaNoMes keeps a day inside its month.
 */
#include "payment/crediariovencimentos.h"

#include "payment/vencimentos.h"

#include <algorithm>

namespace pdv::payment {

namespace {

constexpr int kUltimoDiaComum = 28;

QDate ate28(const QDate &d)
{
    return d.day() > kUltimoDiaComum ? QDate(d.year(), d.month(), kUltimoDiaComum) : d;
}

} // namespace

QDate diaNoMes(const QDate &mes, int dia)
{
    const QDate primeiro(mes.year(), mes.month(), 1);
    // The day is clamped, so 31 in April gives the 30th and 0 gives the 1st.
    return QDate(mes.year(), mes.month(), std::clamp(dia, 1, primeiro.daysInMonth()));
}

QList<QDate> vencimentosCrediario(const QDate &hoje, const QList<int> &dias, bool planoMensal, bool mesmoDia)
{
    QList<QDate> datas;
    int ancora = 0;
    for (int k = 0; k < dias.size(); ++k) {
        const int d = dias[k];
        QDate data;
        bool noDiaAncora = false;
        if (planoMensal) {
            data = diaNoMes(hoje.addMonths(k + 1), d);
            if (mesmoDia)
                data = ate28(data);
        } else {
            data = hoje.addDays(d);
            if (mesmoDia) {
                if (k == 0)
                    ancora = ate28(data).day();
                // 0 is a multiple of 30 too, so a down payment row of 0 days lands on the anchor.
                noDiaAncora = d % 30 == 0;
                data = noDiaAncora ? diaMaisProximo(data, ancora) : ate28(data);
            }
        }
        // A date on or before the row above moves forward, so the dates always increase.
        if (!datas.isEmpty() && data <= datas.last()) {
            const QDate &anterior = datas.last();
            data = noDiaAncora ? QDate(anterior.year(), anterior.month(), ancora).addMonths(1) : anterior.addDays(1);
        }
        datas << data;
    }
    return datas;
}

} // namespace pdv::payment
