#pragma once

// Reading, showing and checking what the operator types: Brazilian numbers
// (decimal comma, dot for thousands) whatever the machine's locale, exact
// money rounding, CPF/CNPJ, two-digit years, accents off printed text and the
// accent-blind search pattern. No widgets here: plain text in, text out.

#include <QString>
#include <QVariant>

namespace pdv {
class Prompter;
}

namespace pdv::ui {

// True when the text reads as a number by the Brazilian rules ("1.234,56",
// "-3,5", "12"); "." groups thousands, so "12.5" reads as 125.
bool isNumeric(const QString &text);

// The number a text holds by the Brazilian rules; anything not numeric
// (empty included) is 0. When `text` is given by pointer and is not numeric,
// it is set to "0".
double Valor_Numerico(const QString &text);
double Valor_Numerico(QString *text);
inline double Valor_Numerico(double value)
{
    return value;
}

// The value shown with n decimals, "." grouping thousands and "," before the
// decimals; the last decimal rounded, halves away from zero. n = 0 keeps the
// whole part only (2,5 gives "2").
QString Formatar_Numero(const QVariant &value, int decimals);

// A typed number as SQL number text ("1.234,5" -> "1234.5"); blank -> "0".
// Kept for the places that read typed numbers as plain text.
QString Valor_SQL(const QString &text);

// Apostrophes of stored free text become U+2018 (the character 145 of the
// old code page), because stored data shows them that way.
QString Trocar_Apostrofo(const QString &text);

// Digits only, in order.
QString Somente_Digitos(const QString &text);

// Money and quantities, exact at the decimal places the rules name: the
// value is first taken to 10 decimals (so 7,50 x 1,234 = 9,255 rounds to
// 9,26 and not to 9,25 through binary error), within the 15 significant
// digits a double holds, then rounded halves away from zero, or truncated.
double Arredondar(double value, int decimals);
double Truncar(double value, int decimals);

// CPF (11 digits) and CNPJ (14 digits). Valid check digits: true, and `text`
// is rewritten punctuated ("123.456.789-09", "12.345.678/0001-95"). Wrong
// check digits: "CPF Digitado Errado!" / "CNPJ Digitado Errado!" (title
// "Atenção", error icon) through the prompter (when given) and false. Any
// other count of digits: false without a message.
bool Validar_CPF_CNPJ(QString &text, Prompter *prompter);
// The check alone, without rewriting or messages.
bool cpfCnpjValido(const QString &text);

// Raw digits into the CPF ("___.___.___-__") or CNPJ ("__.___.___/____-__")
// mask; missing digits leave "_".
QString Mascara_CPF_CNPJ(const QString &raw, bool cpf);

// "05/03/07__" -> "05/03/2007", "05/03/98__" -> "05/03/1998"; a text with the
// whole year or with none is returned unchanged.
QString Completar_Ano(const QString &text);

// The accented letters, ç, º and ª of Portuguese off a text sent to printers.
QString Remover_Acentos(const QString &text);

// Control characters (below 32, 127 and the C1 range 128-159) removed: data fields sent to a
// printer can never carry a printer command.
QString semControle(const QString &text);

// The search text upper-cased in place; returns the LIKE pattern to compare
// with pdv_fold(column): accents and case do not matter, S and Z match each
// other, "*" is a wildcard; the pattern is wrapped in "%...%".
QString Padrao_Pesquisa(QString &text);

} // namespace pdv::ui
