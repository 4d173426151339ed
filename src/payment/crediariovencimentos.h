#pragma once

// Due dates of a credit sale's payment plan (the credit window's plan list).
// Two kinds of plan: a day plan, whose rows are days after today, and a
// month plan, whose n-th row falls n months after today on the day of the
// month its row names.

#include <QDate>
#include <QList>

namespace pdv::payment {

// One due date per plan row, in the plan's order.
//
// Day plan (`planoMensal` false): today + Dias. With `mesmoDia` the dates
// keep one day of the month, the anchor: the first row's date, or the 28th
// when that falls after the 28th (a day every month has). A row whose Dias
// is a multiple of 30 (0 included) takes the date on the anchor day nearest
// to today + Dias, so no month is skipped and none repeats: 0/30/60 days
// from 31/01 fall on 28/01, 28/02 and 28/03; from 01/03 on 01/03, 01/04 and
// 01/05; 30/60/90 from 15/01 on 14/02, 14/03 and 14/04. Other rows keep
// their date, moved back to the 28th when after it.
//
// Month plan: the row's Dias is the day, kept inside the month (a day 0
// becomes the 1st, 31 in April the 30th), and at most the 28th with
// `mesmoDia`.
//
// Whatever the rows, a date never repeats or comes before the row above
// it: such a date moves to the anchor day of the next month (day plans) or
// to the day after the row above.
QList<QDate> vencimentosCrediario(const QDate &hoje, const QList<int> &dias, bool planoMensal, bool mesmoDia);

// The day `dia` of the month of `mes`, kept between 1 and the month's last day.
QDate diaNoMes(const QDate &mes, int dia);

} // namespace pdv::payment
