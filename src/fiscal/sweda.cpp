/*
 * Builds the command strings of an ESC-prefixed printer protocol and exchanges each one over
 * Swecf. exchange() opens the port, writes, reads into a 512-character buffer and closes, then
 * judges the reply and shows any refusal through the optional prompter. The commands pack their
 * values into fixed-width digit fields, and a value too large for its field is refused before
 * anything is sent. The last command, the reply and each library return are kept in members.
 */
#include "fiscal/sweda.h"

#include "fiscal/formats.h"
#include "platform/prompter.h"
#include "platform/waiter.h"
#include "ui/fields.h"

namespace pdv::fiscal {

namespace {

const QChar kEsc(27);

// A value written with a fixed pattern and reduced to its digits.
QString number(double value, int intDigits, int decimals)
{
    return Sweda::Tirar_Virgula(fmt::digits(value, intDigits, decimals));
}

// Returns true when the value is non-negative and, rounded to three decimals, stays below
// 10^intDigits. With 4 digits, 9999.9994 fits but 9999.9996 rounds to 10000 and does not.
bool fits(double value, int intDigits)
{
    double limit = 1;
    for (int i = 0; i < intDigits; ++i)
        limit *= 10;
    return value >= 0 && ui::Arredondar(value, 3) < limit;
}

} // namespace

Sweda::Sweda(Swecf &lib, Waiter *waiter, Prompter *prompter) : m_lib(lib), m_waiter(waiter), m_prompter(prompter)
{
}

// Both comma and dot are removed, so "1.234,56" gives "123456".
QString Sweda::Tirar_Virgula(const QString &text)
{
    QString t = text;
    t.remove(QLatin1Char(','));
    t.remove(QLatin1Char('.'));
    return t;
}

// Keeps at most two characters after the first comma, cutting rather than rounding: "12,34567"
// gives "12,34". Text without a comma is returned unchanged.
QString Sweda::Truncar(const QString &text)
{
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (comma < 0)
        return text;
    return text.left(comma + 3);
}

QString Sweda::fTaxa_Tributaria(const QString &code)
{
    const QString c = code.trimmed().toUpper();
    if (c == QLatin1String("TA"))
        return QStringLiteral("T01");
    if (c == QLatin1String("TB"))
        return QStringLiteral("T02");
    if (c == QLatin1String("TC"))
        return QStringLiteral("T03");
    if (c == QLatin1String("TD"))
        return QStringLiteral("T04");
    if (c == QLatin1String("TE"))
        return QStringLiteral("T05");
    if (c == QLatin1String("I"))
        return QStringLiteral("I  ");
    if (c == QLatin1String("F"))
        return QStringLiteral("F  ");
    return textField(code);
}

// Control characters, DEL and '}' become spaces, so no field can end a command early.
QString Sweda::textField(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        if (c.unicode() < 32 || c.unicode() == 127 || c == QLatin1Char('}'))
            c = QLatin1Char(' ');
    return out;
}

void Sweda::Tempo(int seconds)
{
    if (m_waiter && seconds > 0)
        m_waiter->waitSeconds(seconds);
}

FiscalResult Sweda::refuse(const QString &message, Show show)
{
    // With no prompter nothing is shown and the result is not marked as shown.
    if (m_prompter) {
        if (show == Show::Error)
            m_prompter->error(message);
        else
            m_prompter->ask(Message{message, kProductName, Icon::None, Buttons::Ok, Answer::Ok});
    }
    FiscalResult r = FiscalResult::failure(message);
    r.shown = m_prompter != nullptr;
    return r;
}

FiscalResult Sweda::exchange(int port, const QString &command, int waitSeconds, const QString &message,
                             bool appendReply, Show show)
{
    m_lastCommand = kEsc + command;
    // The buffer is refilled with spaces each time, so a silent printer leaves a reply that trims
    // to empty.
    m_reply = QString(512, QLatin1Char(' '));
    Tempo(waitSeconds);
    m_openResult = m_lib.ECFOpen(port, 60, 1, 1);
    if (m_openResult != 0) {
        // Nothing can be sent on a port that did not open.
        FiscalResult r = refuse(message, show);
        r.deviceTrouble = true;
        r.text = message + QStringLiteral(" (porta de comunicação não abriu)");
        return r;
    }
    m_writeResult = m_lib.ECFWrite(m_lastCommand);
    m_readResult = m_lib.ECFRead(m_reply, 512);
    m_closeResult = m_lib.ECFClose();

    const QString reply = m_reply.trimmed();
    // Success needs a reply that starts with ".+" and ends with '}'. Otherwise an empty reply
    // means no answer, and a '-' in second place is a refusal whose next four digits become the
    // code. For example, ".-0012}" gives 12. Anything else is an invalid reply.
    if (reply.startsWith(QLatin1String(".+")) && reply.endsWith(QLatin1Char('}')))
        return FiscalResult::done();
    FiscalResult r = refuse(appendReply ? message + reply : message, show);
    if (reply.isEmpty()) {
        r.deviceTrouble = true;
        r.text = message + QStringLiteral(" (a impressora não respondeu)");
    } else if (reply.size() >= 2 && reply.at(1) == QLatin1Char('-')) {
        r.text = message + reply;
        r.code = reply.mid(2, 4).toInt();
    } else {
        r.deviceTrouble = true;
        r.text = message + QStringLiteral(" (resposta inválida: ") + reply + QLatin1Char(')');
    }
    return r;
}

FiscalResult Sweda::comando(int port, const QString &text, const QString &message, int waitSeconds)
{
    return exchange(port, text, waitSeconds, message, false);
}

FiscalResult Sweda::Abertura_Cupom(int port, int)
{
    return exchange(port, QStringLiteral(".17}"), 1, QStringLiteral("Erro na Abertura do Cupom Fiscal: "), true);
}

FiscalResult Sweda::Venda(int port, qint64 code, double quantity, double unitPrice, const QString &name,
                          const QString &tax, const QString &unit)
{
    const QString message = QStringLiteral("Erro na Venda: ");
    const QString u = textField(unit).trimmed();
    // These four unit marks switch the price to three decimals in five integer digits instead of
    // two decimals in six.
    const bool thousandths =
        u == QLatin1String(">") || u == QLatin1String("]") || u == QLatin1String("|") || u == QLatin1String("~");
    // The item total: quantity x price at five decimals, cut (not rounded)
    // to two.
    const QString fiveDecimals = fmt::plain(quantity * unitPrice, 5);
    const double total = ui::Valor_Numerico(Truncar(fiveDecimals));
    // The quantity must be below 10^4, the price below 10^5 or 10^6, the total below 10^9, and the
    // code at most 13 digits. Otherwise an error box is shown and nothing is sent.
    if (!fits(quantity, 4) || !fits(unitPrice, thousandths ? 5 : 6) || !fits(total, 9) || code < 0
        || code > 9999999999999LL)
        return refuse(message + QStringLiteral("valor acima do que o comando aceita"), Show::Error);

    // The name is cut and padded to 24 characters, and a unit mark overwrites its end. For
    // example, unit "KG" leaves 22 name characters followed by "KG".
    QString description = textField(name).left(24).trimmed().leftJustified(24, QLatin1Char(' '));
    if (!u.isEmpty())
        description = description.left(24 - int(u.size())) + u;
    const QString price = thousandths ? number(unitPrice, 5, 3) : number(unitPrice, 6, 2);
    const QString command = QStringLiteral(".01") + fmt::zeros(code, 13) + number(quantity, 4, 3) + QLatin1Char('0')
        + price + QLatin1Char('0') + number(total, 9, 2) + description + fTaxa_Tributaria(tax) + QLatin1Char('}');
    return exchange(port, command, 1, message, true, Show::Error);
}

FiscalResult Sweda::Cancela_Item(int port, int version, int item)
{
    // Above version 3 the item number is sent as three digits; earlier versions send only ".04}".
    const QString command =
        version > 3 ? QStringLiteral(".04") + fmt::zeros(item, 3) + QLatin1Char('}') : QStringLiteral(".04}");
    return exchange(port, command, 0, QStringLiteral("Erro no Cancelamento do Item: "), true);
}

FiscalResult Sweda::Cancela_Cupom(int port)
{
    return exchange(port, QStringLiteral(".05}"), 0, QStringLiteral("Erro no Cancelamento do Cupom: "), true);
}

FiscalResult Sweda::Fecha_Cupom(double discount)
{
    if (discount <= 0)
        return FiscalResult::done();
    const QString message = QStringLiteral("Erro na Totalizacao do Cupom");
    if (!fits(discount, 10))
        return refuse(message, Show::Plain);
    // The discount goes in cents as 12 zero-padded digits after 10 spaces, so 5.5 is sent as
    // "000000000550", followed by "S".
    const QString cents = Tirar_Virgula(fmt::plain(discount, 2)).rightJustified(12, QLatin1Char('0'));
    return exchange(m_port, QStringLiteral(".03") + QString(10, QLatin1Char(' ')) + cents + QStringLiteral("S}"), 1,
                    message, false);
}

FiscalResult Sweda::Efetua_Pagamento(const QString &form, double value)
{
    const QString message = QStringLiteral("Erro na Totalização do Cupom");
    bool ok = false;
    const int f = form.trimmed().toInt(&ok);
    // The form must be a whole number from 0 to 99, and it is sent as two digits.
    if (!ok || f < 0 || f > 99 || !fits(value, 10))
        return refuse(message, Show::Plain);
    return exchange(m_port, QStringLiteral(".10") + fmt::zeros(f, 2) + number(value, 10, 2) + QLatin1Char('}'), 1,
                    message, false);
}

FiscalResult Sweda::Finaliza_Cupom(int port, int, double, qint64 saleNumber, const QStringList &dueDates,
                                   const QStringList &values, const QString &customer)
{
    const QString who = textField(customer).left(34);
    QString lines;
    // Without a customer name only the thanks line is sent. Otherwise the command carries the
    // name, the document number, one line per valid due date and a signature line, each line
    // starting with '0'.
    if (who.trimmed().isEmpty()) {
        lines = QStringLiteral("0       OBRIGADO PELA PREFERENCIA !!     ");
    } else {
        lines += QStringLiteral("0Nome: ") + ui::Remover_Acentos(who).leftJustified(34, QLatin1Char(' '));
        lines += QStringLiteral("0Doc.: ") + fmt::zeros(saleNumber, 6).leftJustified(34, QLatin1Char(' '));
        int n = 0;
        for (int i = 0; i < dueDates.size(); ++i) {
            const QString due = textField(dueDates.at(i)).trimmed();
            // An invalid dd/MM/yyyy date is skipped without advancing the numbering. Values still
            // pair with dates by position.
            if (!QDate::fromString(due, QStringLiteral("dd/MM/yyyy")).isValid())
                continue;
            ++n;
            const QString value = i < values.size() ? textField(values.at(i)).trimmed() : QString();
            lines += QLatin1Char('0') + fmt::zeros(n, 2) + QStringLiteral("  ") + due + QStringLiteral("  ")
                + fmt::padLeft(value, 10) + QString(14, QLatin1Char(' '));
        }
        lines += QStringLiteral("0Ass.: ") + QString(34, QLatin1Char(' '));
    }
    return exchange(port, QStringLiteral(".12NN") + lines + QLatin1Char('}'), 1,
                    QStringLiteral("Erro no FechamentoCupomComMensagem"), false);
}

FiscalResult Sweda::LeituraX(int port)
{
    return exchange(port, QStringLiteral(".13N}"), 1, QStringLiteral("Erro na LeituraX"), false);
}

FiscalResult Sweda::ReducaoZ(int port, const QDate &)
{
    return exchange(port, QStringLiteral(".14N}"), 0, QStringLiteral("Erro na ReducaoZ"), false);
}

FiscalResult Sweda::Abrir_Gaveta()
{
    // The reply is not checked: a drawer that did not open is seen at once.
    m_lastCommand = kEsc + QStringLiteral(".21}");
    m_reply = QString(512, QLatin1Char(' '));
    Tempo(1);
    m_openResult = m_lib.ECFOpen(m_port, 60, 1, 1);
    // Only a port that fails to open is reported, as trouble and without using the prompter.
    if (m_openResult != 0)
        return FiscalResult::trouble(QStringLiteral("A porta da impressora fiscal não abriu."));
    m_writeResult = m_lib.ECFWrite(m_lastCommand);
    m_readResult = m_lib.ECFRead(m_reply, 512);
    m_closeResult = m_lib.ECFClose();
    return FiscalResult::done();
}

} // namespace pdv::fiscal
