/*
 * Helpers the screens apply to typed text. Brazilian numbers are read, formatted, rounded and
 * written for SQL through the Decimal digit form. Other helpers check and mask CPF/CNPJ, complete
 * two-digit years, and prepare text for printing and for LIKE searches. Rounding first cuts a
 * double to 15 significant digits, so binary noise never decides a half case.
 */
#include "ui/fields.h"

#include "data/textfold.h"
#include "platform/prompter.h"
#include "ui/decimaltext.h"

#include <QMetaType>

namespace pdv::ui {

using detail::Decimal;
using detail::Rounding;

namespace {

bool isNumberType(const QVariant &value)
{
    // Bool counts as a number, so true formats as 1.
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// The old plain-number reading: blanks are skipped, "." is the only decimal
// point and reading stops at the first other character ("2,5" -> 2).
Decimal plainNumberPrefix(const QString &text)
{
    QString compact;
    for (QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            compact += c;
    qsizetype i = 0;
    Decimal d;
    if (i < compact.size() && (compact.at(i) == QLatin1Char('-') || compact.at(i) == QLatin1Char('+'))) {
        d.negative = compact.at(i) == QLatin1Char('-');
        ++i;
    }
    QString whole, fraction;
    bool point = false;
    for (; i < compact.size(); ++i) {
        const QChar c = compact.at(i);
        // Worked: "2,5" stops at the comma and gives 2, and "-3.7x" gives -3,7.
        if (c.unicode() >= '0' && c.unicode() <= '9')
            (point ? fraction : whole) += c;
        else if (c == QLatin1Char('.') && !point)
            point = true;
        else
            break;
    }
    d.digits = (whole.isEmpty() ? QStringLiteral("0") : whole) + fraction;
    d.scale = int(fraction.size());
    return detail::normalized(d);
}

int leadingNumber(const QString &text)
{
    int n = 0;
    for (QChar c : text) {
        if (c.unicode() < '0' || c.unicode() > '9')
            break;
        n = n * 10 + (c.unicode() - '0');
    }
    return n;
}

// Check digit of the CPF/CNPJ rule: 0 when the remainder is below 2.
int checkDigit(const QString &digits, const QList<int> &weights)
{
    int sum = 0;
    // digits must hold at least as many characters as there are weights; checkDigitsMatch calls
    // this only with 11 or 14 digits.
    for (qsizetype i = 0; i < weights.size(); ++i)
        sum += (digits.at(i).unicode() - '0') * weights.at(i);
    const int r = sum % 11;
    // Worked: a remainder of 1 gives check digit 0, and a remainder of 5 gives 6.
    return r < 2 ? 0 : 11 - r;
}

bool checkDigitsMatch(const QString &digits)
{
    QList<int> first, second;
    if (digits.size() == 11) {
        first = {10, 9, 8, 7, 6, 5, 4, 3, 2};
        second = {11, 10, 9, 8, 7, 6, 5, 4, 3, 2};
    } else if (digits.size() == 14) {
        first = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
        second = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    } else {
        return false;
    }
    const qsizetype n = first.size();
    const int d1 = checkDigit(digits, first);
    const int d2 = checkDigit(digits, second); // the last weight falls on D1 itself
    // n is 9 for a CPF and 12 for a CNPJ, so the two check digits are the last two positions.
    return digits.at(n).unicode() - '0' == d1 && digits.at(n + 1).unicode() - '0' == d2;
}

const QString kCpfMask = QStringLiteral("___.___.___-__");
const QString kCnpjMask = QStringLiteral("__.___.___/____-__");

} // namespace

bool isNumeric(const QString &text)
{
    return detail::parseBrazilian(text, nullptr);
}

// Any text that is not a Brazilian number, including empty text, gives 0.
double Valor_Numerico(const QString &text)
{
    Decimal d;
    if (!detail::parseBrazilian(text, &d))
        return 0.0;
    return detail::toDouble(d);
}

double Valor_Numerico(QString *text)
{
    if (!text)
        return 0.0;
    // Invalid text is also replaced by "0", so the caller's field shows the value that was used.
    if (!isNumeric(*text)) {
        *text = QStringLiteral("0");
        return 0.0;
    }
    return Valor_Numerico(*text);
}

QString Formatar_Numero(const QVariant &value, int decimals)
{
    const bool number = isNumberType(value);
    Decimal d;
    bool numericText = false;
    // A numeric QVariant goes through its double, and anything else is read as Brazilian text.
    // Unreadable text leaves the default Decimal, zero.
    if (number)
        d = detail::fromDouble(value.toDouble());
    else
        numericText = detail::parseBrazilian(value.toString(), &d);

    // Worked: 1234.5 with 2 decimals gives "1.234,50", and 2.675 gives "2,68" because the digits
    // are rounded, not the double.
    if (decimals > 0)
        return detail::brazilianText(detail::toScale(d, decimals, Rounding::HalfAwayFromZero), true);

    // No decimals: the whole part of the value as the old plain-number
    // reading sees its text, so a fraction is dropped, never rounded up.
    if (number)
        return detail::brazilianText(detail::toScale(d, 0, Rounding::Truncate), false);
    if (!numericText)
        return QStringLiteral("0");
    // The text must be a Brazilian number, but its printed value comes from the plain-number
    // reading, so "2,5" gives "2".
    return detail::brazilianText(plainNumberPrefix(value.toString()), false);
}

QString Valor_SQL(const QString &text)
{
    Decimal d;
    // Anything that is not a number becomes 0: the text must never reach SQL.
    if (!detail::parseBrazilian(text, &d))
        return QStringLiteral("0");
    // Worked: "1.234,56789" rounds to 4 decimals and prints "1234.5679", while "2,50" prints "2.5"
    // after normalization.
    return detail::plainText(detail::normalized(detail::toScale(d, 4, Rounding::HalfAwayFromZero)));
}

QString Trocar_Apostrofo(const QString &text)
{
    QString out = text;
    // Each ASCII apostrophe becomes U+2018, so the returned text holds no ASCII apostrophe.
    out.replace(QLatin1Char('\''), QChar(0x2018));
    return out;
}

QString Somente_Digitos(const QString &text)
{
    QString out;
    for (QChar c : text)
        if (c.unicode() >= '0' && c.unicode() <= '9')
            out += c;
    return out;
}

namespace {
Decimal exactAtTen(double value)
{
    // 15 significant digits first: beyond them a double holds only binary
    // noise, which must not decide a rounding.
    return detail::toScale(detail::fromDouble(value), 10, Rounding::HalfAwayFromZero);
}
} // namespace

double Arredondar(double value, int decimals)
{
    // Worked: Arredondar(2.675, 2) gives 2.68, Arredondar(-2.5, 0) gives -3, and Truncar(2.679, 2)
    // gives 2.67. The result is a double again, so it holds the nearest binary value.
    return detail::toDouble(detail::toScale(exactAtTen(value), decimals, Rounding::HalfAwayFromZero));
}

double Truncar(double value, int decimals)
{
    return detail::toDouble(detail::toScale(exactAtTen(value), decimals, Rounding::Truncate));
}

bool cpfCnpjValido(const QString &text)
{
    return checkDigitsMatch(Somente_Digitos(text));
}

bool Validar_CPF_CNPJ(QString &text, Prompter *prompter)
{
    const QString digits = Somente_Digitos(text);
    // Only 11 digits (CPF) or 14 (CNPJ) are checked; any other length returns false without a
    // message.
    if (digits.size() != 11 && digits.size() != 14)
        return false;
    const bool cpf = digits.size() == 11;
    if (!checkDigitsMatch(digits)) {
        if (prompter)
            prompter->ask(
                Message{cpf ? QStringLiteral("CPF Digitado Errado!") : QStringLiteral("CNPJ Digitado Errado!"),
                        QStringLiteral("Atenção"), Icon::Critical, Buttons::Ok, Answer::Ok});
        return false;
    }
    // On success, the caller's text is rewritten as the mask filled with the digits alone.
    text = Mascara_CPF_CNPJ(digits, cpf);
    return true;
}

QString Mascara_CPF_CNPJ(const QString &raw, bool cpf)
{
    QString out = cpf ? kCpfMask : kCnpjMask;
    if (raw.trimmed().isEmpty())
        return out;
    qsizetype next = 0;
    for (QChar &c : out) {
        // Underscores are filled left to right: with fewer characters than slots the rest stay
        // "_", and extra characters are ignored.
        if (c == QLatin1Char('_') && next < raw.size())
            c = raw.at(next++);
    }
    return out;
}

QString Completar_Ano(const QString &text)
{
    // Only text whose year ends in "__" but is not all blanks is completed. Worked: "05/03/07__"
    // gives "05/03/2007", and "05/03/85__" gives "05/03/1985", since years above 20 take "19".
    if (!text.endsWith(QLatin1String("__")) || text.endsWith(QLatin1String("____")) || text.size() < 8)
        return text;
    const QString typed = text.mid(6, 2);
    const QString century = leadingNumber(typed) > 20 ? QStringLiteral("19") : QStringLiteral("20");
    return text.left(6) + century + typed;
}

QString Remover_Acentos(const QString &text)
{
    return data::semAcentos(text, data::UsoAcentos::Impressao);
}

QString semControle(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        // C1 controls (0x80-0x9F) too: a printer taking 8-bit bytes reads
        // them as commands (0x9B is CSI).
        const char16_t u = c.unicode();
        // Keeps characters from space upward except DEL and the C1 range, so tab, newline and
        // carriage return are removed too.
        if (u >= 32 && !(u >= 127 && u <= 0x9F))
            out += c;
    }
    return out;
}

QString Padrao_Pesquisa(QString &text)
{
    // The caller's text is uppercased in place as well as used for the pattern.
    text = text.toUpper();
    QString pattern = data::foldForSearch(text);
    // A backslash escapes the next character in PostgreSQL's LIKE but not in
    // SQLite's; as a one-character wildcard it matches itself on both.
    pattern.replace(QLatin1Char('\\'), QLatin1Char('_'));
    // A typed "*" becomes the "%" wildcard, and the pattern is wrapped in "%" so it matches
    // anywhere in the column.
    pattern.replace(QLatin1Char('*'), QLatin1Char('%'));
    return QLatin1Char('%') + pattern + QLatin1Char('%');
}

} // namespace pdv::ui
