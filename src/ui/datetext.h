#pragma once

// Dates as the operator types and sees them: "dd/mm/yyyy" in a
// "__/__/____" field. No widgets here.

#include <QDate>
#include <QString>

#include <optional>

namespace pdv::ui {

// The first and last dates the date box accepts. Older dates cannot be
// stored by the back-office; the upper one keeps the year at four digits.
inline const QDate kPrimeiraData{1753, 1, 1};
inline const QDate kUltimaData{9999, 12, 31};

// "05/03/2007"
QString textoData(const QDate &date);

// The date a complete "dd/mm/yyyy" text holds; an invalid QDate otherwise
// ("31/02/2007", "05/03/07__", "").
QDate lerData(const QString &text);

// A one- or two-digit year of the date box: 00-29 are 2000-2029, 30-99 are
// 1930-1999 (cheque due dates use Completar_Ano's own 20/21 turn instead).
int seculoDoisDigitos(int year);

// What leaving the date box makes of its text: nullopt when no digit was
// typed (nothing to do); an invalid date when the text is wrong ("Data
// Incorreta"); otherwise the date to write back. The year box holds up to
// four digits: four are kept, three lose the first, one or two take their
// century by seculoDoisDigitos. Dates before kPrimeiraData are wrong.
std::optional<QDate> dataAoSair(const QString &text);

// The arrow and page keys of the date box: one day or one month forward or
// back from the text's date (today when the text is not a date). nullopt
// when the step would leave kPrimeiraData..kUltimaData, and the text stays.
enum class PassoData { DiaSeguinte, DiaAnterior, MesSeguinte, MesAnterior };
std::optional<QDate> passoData(const QString &text, PassoData step, const QDate &today);

} // namespace pdv::ui
