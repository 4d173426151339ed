#pragma once

// Due dates of the installments of a payment plan (cheques prepared by F7,
// and the credit sale window's plans), including the "same day of the
// month" rule (Mesmo_Dia).

#include <QDate>
#include <QList>

namespace pdv::payment {

// The date on day `dia` (1 to 28, so every month has it) nearest to
// `alvo`: in its own month, the one before or the one after. Equally near:
// the later one, so a due date never comes earlier than the plan's term
// when it does not have to.
QDate diaMaisProximo(const QDate &alvo, int dia);

// The day every due date keeps under Mesmo_Dia: the day of `inicio`, or the
// 28th when `inicio` is after the 28th (a day every month has).
int diaAncora(const QDate &inicio);

// One due date per row of the plan (`dias` after `hoje`, in the plan's
// order). With `mesmoDia` each date is the one on the anchor day (today's
// day, or the 28th) nearest to today + Dias, so 0/30/60 days from 01/03
// fall on 01/03, 01/04, 01/05 and 30/60/90 days from 30/01 on 28/02, 28/03,
// 28/04. A date that would repeat or come before the row above moves to the
// anchor day of the month after it: two installments never share a date.
QList<QDate> vencimentosPlano(const QDate &hoje, const QList<int> &dias, bool mesmoDia);

} // namespace pdv::payment
