/*
 * Emulates a fiscal printer in software: it keeps the document counters (COO, CRZ, X), the
 * document in progress, the fiscal day's totals and a printed tape, and it saves all of them to a
 * JSON state file after each successful command. Most commands start with begin(), which applies
 * queued failures, power and paper. They then check the open document and the sale phase, change
 * the state, write tape lines and end with finish(), which saves. A sale runs openCoupon,
 * sellItem/cancelItem, totalise, pay and closeCoupon. closeCoupon adds the sale to the day totals,
 * which readingX prints and reductionZ prints and then clears. setPaper, setPowered and failNext
 * make the emulator fail when asked.
 */
#include "fiscal/ecfemulator.h"

#include "fiscal/formats.h"
#include "ui/fields.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace pdv::fiscal {

namespace {

// Tape width in characters: line() right-aligns amounts inside it, and separator rows are this
// many characters long.
constexpr int kWidth = 48;

// Every stored running total passes through this, so sums are kept at two decimals instead of
// carrying floating-point tails.
double money2(double v)
{
    return ui::Arredondar(v, 2);
}

// Gives the lowercase form of a payment name that closeCoupon compares with "dinheiro" to find
// cash payments when it takes the change out.
QString normalForm(const QString &form)
{
    return ui::Remover_Acentos(form.trimmed()).toLower();
}

} // namespace

// Turns an emulator error into the operator message; None gives an empty string, and the final
// return covers values outside the enum.
QString ecfErrorText(EcfError error)
{
    switch (error) {
    case EcfError::None:
        return QString();
    case EcfError::NoAnswer:
        return QStringLiteral("A impressora fiscal não responde.");
    case EcfError::Nak:
        return QStringLiteral("A impressora fiscal recebeu o comando com erro (NAK).");
    case EcfError::PaperOut:
        return QStringLiteral("Fim de papel na impressora fiscal.");
    case EcfError::InvalidParameter:
        return QStringLiteral("Parâmetro inválido no comando.");
    case EcfError::TaxNotProgrammed:
        return QStringLiteral("Alíquota não programada.");
    case EcfError::CouponOpen:
        return QStringLiteral("Cupom fiscal aberto.");
    case EcfError::DocumentOpen:
        return QStringLiteral("Há um documento aberto na impressora fiscal.");
    case EcfError::NoDocument:
        return QStringLiteral("Nenhum documento aberto.");
    case EcfError::WrongPhase:
        return QStringLiteral("Comando fora de sequência.");
    case EcfError::NotPaid:
        return QStringLiteral("Pagamento do cupom não concluído.");
    case EcfError::CancelNotAllowed:
        return QStringLiteral("Cancelamento não permitido.");
    case EcfError::VoucherRefused:
        return QStringLiteral("Forma de pagamento não usada no último cupom.");
    case EcfError::DayClosed:
        return QStringLiteral("Redução Z do dia já emitida.");
    case EcfError::ZPending:
        return QStringLiteral("Redução Z pendente.");
    }
    return QString();
}

// Reduces a tax code to one of I, F, N or T01..T16, and returns an empty string for anything else,
// which sellItem reports as TaxNotProgrammed. Examples: "ff" and "F1" give "F", "TB" gives "T02",
// "5" and "t05" give "T05", while "17", "T" and "0" give "".
QString canonicalTax(const QString &code)
{
    const QString c = code.trimmed().toUpper();
    if (c.isEmpty())
        return QString();
    if (c == QLatin1String("-3"))
        return QStringLiteral("I");
    if (c == QLatin1String("-2"))
        return QStringLiteral("F");
    const QChar first = c.at(0);
    const QString rest = c.mid(1);
    auto allDigits = [](const QString &s) {
        if (s.isEmpty())
            return false;
        for (QChar ch : s)
            if (!ch.isDigit())
                return false;
        return true;
    };
    // I, F and N are accepted alone, doubled ("NN") or followed by digits ("I1"), and all reduce
    // to the bare letter.
    if ((first == QLatin1Char('I') || first == QLatin1Char('F') || first == QLatin1Char('N'))
        && (rest.isEmpty() || rest == QString(first) || allDigits(rest)))
        return QString(first);
    // Only TA..TE take the letter form, which keeps the result at one digit: for "TC", 'C' - 'A' =
    // 2 and '1' + 2 = '3', giving "T03".
    if (c.size() == 2 && first == QLatin1Char('T') && c.at(1) >= QLatin1Char('A') && c.at(1) <= QLatin1Char('E'))
        return QStringLiteral("T0") + QChar(QLatin1Char('1').unicode() + (c.at(1).unicode() - 'A'));
    // The numeric form works with or without a leading T and allows one or two digits in the range
    // 1..16, so "T3" and "03" both give "T03" and "016" is refused.
    QString n = (first == QLatin1Char('T')) ? rest : c;
    if (allDigits(n) && n.size() <= 2) {
        const int v = n.toInt();
        if (v >= 1 && v <= 16)
            return QStringLiteral("T") + fmt::zeros(v, 2);
    }
    return QString();
}

// An empty state file path keeps the state in memory only, because load() and save() both return
// at once in that case.
EcfEmulator::EcfEmulator(const Clock &clock, QString stateFile, QString tapeFile)
    : m_clock(clock), m_stateFile(std::move(stateFile)), m_tapeFile(std::move(tapeFile))
{
    load();
}

// ---------------------------------------------------------------------------
// Plumbing

EcfReply EcfEmulator::refuse(EcfError e) const
{
    // The success reply is built here too (begin passes None), so ok() depends only on the error
    // field. No save happens here, so the state file does not record a refused command.
    EcfReply r;
    r.error = e;
    // The near-end sensor is also on when the paper has ended.
    r.paperLow = m_paper != Paper::Ok;
    return r;
}

// The checks run in a fixed order. A queued failure is used first, one per call, even while
// powered off. Power comes next, and paper only matters to commands that print. For example,
// failNext(Nak, 2) makes the next two commands answer Nak without touching any state.
EcfReply EcfEmulator::begin(bool prints)
{
    if (!m_injected.isEmpty())
        return refuse(m_injected.takeFirst());
    if (!m_powered)
        return refuse(EcfError::NoAnswer);
    if (prints && m_paper == Paper::Out)
        return refuse(EcfError::PaperOut);
    return refuse(EcfError::None);
}

// Runs only on success paths. It refreshes the paper flag and persists the whole state, so callers
// must finish every change before calling it.
EcfReply EcfEmulator::finish(EcfReply r)
{
    r.paperLow = m_paper != Paper::Ok;
    save();
    return r;
}

QString EcfEmulator::money(double v) const
{
    return fmt::grouped(v, 2);
}

// The left text is cut to room-1 characters so at least one space stays before the right text. For
// an 8-character amount, room is 40, the left part is cut to 39 characters and padded to 40, and
// the line comes to 48.
QString EcfEmulator::line(const QString &left, const QString &right) const
{
    const int room = kWidth - int(right.size());
    return left.left(std::max(0, room - 1)).leftJustified(room, QLatin1Char(' ')) + right;
}

// With no tape file, lines pile up in memory (and are not saved to the state file). Otherwise each
// line is appended to the file, creating its folder as needed. A file that fails to open drops the
// line without reporting it.
void EcfEmulator::tape(const QString &text)
{
    if (m_tapeFile.isEmpty()) {
        m_memoryTape += text + QLatin1Char('\n');
        return;
    }
    QDir().mkpath(QFileInfo(m_tapeFile).absolutePath());
    QFile f(m_tapeFile);
    if (f.open(QIODevice::Append | QIODevice::Text)) {
        f.write(text.toUtf8());
        f.write("\n");
    }
}

void EcfEmulator::tapeLines(const QStringList &lines)
{
    for (const QString &l : lines)
        tape(l);
}

// Returns the whole tape; an unreadable tape file gives an empty string.
QString EcfEmulator::tape() const
{
    if (m_tapeFile.isEmpty())
        return m_memoryTape;
    QFile f(m_tapeFile);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    return QString::fromUtf8(f.readAll());
}

// Every document, fiscal or not, moves COO up by one and marks the day as having movement, so even
// a Leitura X starts a movement day. The new COO is returned, and callers store it in m_docCoo
// themselves.
int EcfEmulator::newDocument(const QString &title)
{
    ++m_coo;
    noteMovement();
    const QDateTime now = m_clock.now();
    tape(QString(kWidth, QLatin1Char('=')));
    tape(line(QStringLiteral("COO: ") + fmt::zeros(m_coo, 6), now.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))));
    tape(title);
    return m_coo;
}

// The end marker prints m_docCoo, so callers must set it before this runs. m_last and
// m_lastWasCoupon are left alone; the callers that need them set them afterwards.
void EcfEmulator::endDocument()
{
    tape(QStringLiteral("FIM COO ") + fmt::zeros(m_docCoo, 6));
    m_doc = DocKind::None;
    m_docCoo = 0;
    m_items.clear();
    m_payments.clear();
    m_adjustment = 0;
    m_phase = Phase::Items;
    m_voucherForm.clear();
}

// The movement date is set once, by the first document of the fiscal day, and only reductionZ
// clears it again.
void EcfEmulator::noteMovement()
{
    if (!m_movementDate.isValid())
        m_movementDate = m_clock.today();
}

// The day is locked once a Z has been issued for a movement date of today or later. A Z issued on
// the 11th for pending movement of the 10th sets m_lastZMovement to the 10th, so sales on the 11th
// can continue.
bool EcfEmulator::dayLocked() const
{
    return m_lastZMovement.isValid() && m_lastZMovement >= m_clock.today();
}

// A movement date before today means yesterday's day was never reduced; openCoupon refuses to open
// a coupon until reductionZ runs.
bool EcfEmulator::zPending() const
{
    return m_movementDate.isValid() && m_movementDate < m_clock.today();
}

// Cancelled items stay in m_items with their numbers but are left out of the sale subtotal.
double EcfEmulator::subtotal() const
{
    double s = 0;
    for (const Item &i : m_items)
        if (!i.cancelled)
            s += i.total;
    return money2(s);
}

double EcfEmulator::paid() const
{
    double s = 0;
    for (const Payment &p : m_payments)
        s += p.value;
    return money2(s);
}

// Change is what was paid beyond couponTotal(), clamped at zero so an unfinished payment never
// shows negative change.
double EcfEmulator::change() const
{
    const double c = money2(paid() - couponTotal());
    return c > 0 ? c : 0;
}

// Reports 33 while a coupon is open, 8 when the day is locked, and 0 otherwise.
int EcfEmulator::fiscalFlags() const
{
    if (m_doc == DocKind::Coupon)
        return 33;
    return dayLocked() ? 8 : 0;
}

// ---------------------------------------------------------------------------
// Fiscal coupon

EcfReply EcfEmulator::openCoupon(const QString &customerDoc, const QString &customerName,
                                 const QString &customerAddress)
{
    // Checks run in this order: the begin() checks, an open coupon, any other open document, a
    // locked day, a pending Z. Clearing m_lastWasCoupon means a coupon closed earlier can no
    // longer be cancelled once a new one opens. The reply number is the new COO.
    EcfReply r = begin(true);
    if (!r.ok())
        return r;
    if (m_doc == DocKind::Coupon)
        return refuse(EcfError::CouponOpen);
    if (m_doc != DocKind::None)
        return refuse(EcfError::DocumentOpen);
    if (dayLocked())
        return refuse(EcfError::DayClosed);
    if (zPending())
        return refuse(EcfError::ZPending);
    m_doc = DocKind::Coupon;
    m_docCoo = newDocument(QStringLiteral("CUPOM FISCAL"));
    m_phase = Phase::Items;
    m_lastWasCoupon = false;
    if (!customerDoc.trimmed().isEmpty())
        tape(QStringLiteral("CPF/CNPJ consumidor: ") + customerDoc.trimmed());
    if (!customerName.trimmed().isEmpty())
        tape(QStringLiteral("Nome: ") + customerName.trimmed());
    if (!customerAddress.trimmed().isEmpty())
        tape(QStringLiteral("Endereço: ") + customerAddress.trimmed());
    tape(QStringLiteral("ITEM CODIGO DESCRICAO QTD x VL.UNIT ST VL.ITEM"));
    r.number = m_docCoo;
    return finish(r);
}

// Items can only be sold on an open coupon before totalisation. Quantity must be positive (written
// as !(q > 0), so NaN is refused too), the price must not be negative and the description must not
// be blank. The item number is its position plus one and is returned in the reply.
EcfReply EcfEmulator::sellItem(const QString &code, const QString &description, double quantity, double unitPrice,
                               const QString &tax, const QString &unit)
{
    EcfReply r = begin(true);
    if (!r.ok())
        return r;
    if (m_doc != DocKind::Coupon)
        return refuse(m_doc == DocKind::None ? EcfError::NoDocument : EcfError::DocumentOpen);
    if (m_phase != Phase::Items)
        return refuse(EcfError::WrongPhase);
    if (!(quantity > 0) || unitPrice < 0 || description.trimmed().isEmpty())
        return refuse(EcfError::InvalidParameter);
    const QString t = canonicalTax(tax);
    if (t.isEmpty())
        return refuse(EcfError::TaxNotProgrammed);
    Item item;
    item.number = int(m_items.size()) + 1;
    item.code = code.trimmed();
    item.description = description.trimmed();
    item.quantity = quantity;
    item.unitPrice = unitPrice;
    item.tax = t;
    item.unit = unit.trimmed();
    // Item totals are truncated at the cent, as the printers do by default.
    item.total = ui::Truncar(quantity * unitPrice, 2);
    // For 3 x 0.333 the item total is 0.99, not 1.00.
    m_items.append(item);
    tape(fmt::zeros(item.number, 3) + QLatin1Char(' ') + item.code + QLatin1Char(' ') + item.description);
    tape(line(QStringLiteral("    ") + fmt::plain(quantity, 3) + QLatin1Char(' ') + item.unit + QStringLiteral(" x ")
                  + fmt::plain(unitPrice, 3) + QLatin1Char(' ') + t,
              money(item.total)));
    r.number = item.number;
    return finish(r);
}

// Numbers are 1-based and match the ones sellItem returned. An item can be cancelled only once and
// only before totalisation. It stays in the list with its flag set, and closeCoupon then counts it
// in the day's gross and cancelled totals.
EcfReply EcfEmulator::cancelItem(int number)
{
    EcfReply r = begin(true);
    if (!r.ok())
        return r;
    if (m_doc != DocKind::Coupon)
        return refuse(EcfError::NoDocument);
    if (m_phase != Phase::Items)
        return refuse(EcfError::WrongPhase);
    if (number < 1 || number > m_items.size())
        return refuse(EcfError::InvalidParameter);
    Item &item = m_items[number - 1];
    if (item.cancelled)
        return refuse(EcfError::CancelNotAllowed);
    item.cancelled = true;
    tape(line(QStringLiteral("CANCELADO ITEM ") + fmt::zeros(number, 3), QStringLiteral("-") + money(item.total)));
    r.number = number;
    return finish(r);
}

// Delegates to the highest-numbered item not yet cancelled, so the checks run in cancelItem. When
// there is no such item, begin() still runs first, so a queued failure, power or paper outranks
// the refusal.
EcfReply EcfEmulator::cancelLastItem()
{
    for (qsizetype i = m_items.size() - 1; i >= 0; --i)
        if (!m_items.at(i).cancelled)
            return cancelItem(int(i) + 1);
    EcfReply r = begin(true);
    if (!r.ok())
        return r;
    return refuse(m_doc == DocKind::Coupon ? EcfError::CancelNotAllowed : EcfError::NoDocument);
}

// Handles two cases. An open coupon is dropped, and its subtotal goes into the day's gross and
// cancelled totals and into GT, with no tax or payment totals touched. A closed coupon can be
// cancelled only when it was the document just before, and this issues a separate cancellation
// document.
EcfReply EcfEmulator::cancelCoupon()
{
    EcfReply r = begin(true);
    if (!r.ok())
        return r;
    if (m_doc == DocKind::Coupon) {
        const double total = subtotal();
        m_dayCancelled = money2(m_dayCancelled + total);
        m_dayGross = money2(m_dayGross + total);
        m_gt = money2(m_gt + total);
        tape(line(QStringLiteral("CUPOM CANCELADO"), money(total)));
        m_last = LastCoupon{};
        m_last.coo = m_docCoo;
        m_last.cancelled = true;
        r.number = m_docCoo;
        endDocument();
        m_lastWasCoupon = false;
        return finish(r);
    }
    if (m_doc != DocKind::None)
        return refuse(EcfError::DocumentOpen);
    if (!m_lastWasCoupon || !m_last.closed || m_last.cancelled)
        return refuse(EcfError::CancelNotAllowed);
    // The last coupon: a cancellation document of its own reverses it.
    m_docCoo = newDocument(QStringLiteral("CANCELAMENTO DE CUPOM FISCAL"));
    tape(line(QStringLiteral("COO CANCELADO: ") + fmt::zeros(m_last.coo, 6), money(m_last.total)));
    // Takes back the tax split and the payments stored with the coupon; gross and GT are left as
    // they were.
    addToDay(m_last.byTax, m_last.payments, -1);
    m_dayCancelled = money2(m_dayCancelled + m_last.total);
    m_last.cancelled = true;
    r.number = m_docCoo;
    endDocument();
    m_lastWasCoupon = false;
    return finish(r);
}

// kind is 'A' (surcharge) or 'D' (discount) in either case. A percentage is truncated at the cent:
// 10% of 9.99 gives 0.99. A discount must stay below the subtotal. Zero is allowed, and pay()
// relies on that to totalise on its own. A subtotal of zero or less, for example after every item
// was cancelled, is refused.
EcfReply EcfEmulator::totalise(QChar kind, double amount, bool percent)
{
    EcfReply r = begin(true);
    if (!r.ok())
        return r;
    if (m_doc != DocKind::Coupon)
        return refuse(EcfError::NoDocument);
    if (m_phase != Phase::Items)
        return refuse(EcfError::WrongPhase);
    const QChar k = kind.toUpper();
    if ((k != QLatin1Char('A') && k != QLatin1Char('D')) || amount < 0)
        return refuse(EcfError::InvalidParameter);
    const double sub = subtotal();
    if (sub <= 0)
        return refuse(EcfError::WrongPhase); // nothing sold
    double value = percent ? ui::Truncar(sub * amount / 100.0, 2) : money2(amount);
    if (k == QLatin1Char('D') && value >= sub)
        return refuse(EcfError::InvalidParameter);
    m_adjustment = k == QLatin1Char('D') ? -value : value;
    m_phase = Phase::Totalised;
    tape(line(QStringLiteral("SUBTOTAL"), money(sub)));
    if (value > 0)
        tape(line(k == QLatin1Char('D') ? QStringLiteral("DESCONTO") : QStringLiteral("ACRESCIMO"),
                  (k == QLatin1Char('D') ? QStringLiteral("-") : QStringLiteral("+")) + money(value)));
    tape(line(QStringLiteral("TOTAL"), money(couponTotal())));
    return finish(r);
}

// The first payment totalises with a zero discount if the sale is still in the Items phase. A zero
// value records nothing but still works out the phase again. Example: on a total of 8.50, paying 5
// leaves the phase at Paying; a second 5 makes it Paid, with 1.50 change. Once Paid, any further
// positive payment is refused.
EcfReply EcfEmulator::pay(const QString &form, double value)
{
    EcfReply r = begin(true);
    if (!r.ok())
        return r;
    if (m_doc != DocKind::Coupon)
        return refuse(EcfError::NoDocument);
    if (form.trimmed().isEmpty() || value < 0)
        return refuse(EcfError::InvalidParameter);
    if (m_phase == Phase::Items) {
        EcfReply t = totalise(QLatin1Char('D'), 0);
        if (!t.ok())
            return t;
    }
    if (m_phase == Phase::Paid && value > 0)
        return refuse(EcfError::WrongPhase);
    if (value > 0) {
        m_payments.append(Payment{form.trimmed(), money2(value)});
        tape(line(form.trimmed(), money(value)));
    }
    m_phase = paid() + 0.001 >= couponTotal() ? Phase::Paid : Phase::Paying;
    return finish(r);
}

// Closing is allowed only in the Paid phase. It prints the change and the footer (CR and CRLF
// become LF), adds the sale to the day and GT, and keeps a snapshot in m_last for vouchers and for
// cancellation.
EcfReply EcfEmulator::closeCoupon(const QString &footer)
{
    EcfReply r = begin(true);
    if (!r.ok())
        return r;
    if (m_doc != DocKind::Coupon)
        return refuse(EcfError::NoDocument);
    if (m_phase != Phase::Paid)
        return refuse(EcfError::NotPaid);
    const double total = couponTotal();
    if (change() > 0)
        tape(line(QStringLiteral("TROCO"), money(change())));
    if (!footer.isEmpty()) {
        QString f = footer;
        f.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        f.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        tapeLines(f.split(QLatin1Char('\n')));
    }
    // The day and the grand total take the sale.
    QMap<QString, double> byTax;
    for (const Item &i : m_items)
        if (!i.cancelled)
            byTax[i.tax] = money2(byTax.value(i.tax) + i.total);
    // Cancelled items still count in the day's gross and cancelled totals below.
    double cancelledItems = 0;
    for (const Item &i : m_items)
        if (i.cancelled)
            cancelledItems += i.total;
    // The adjustment goes to the rates in proportion; the remainder stays on
    // the last code so the day adds up to the coupons.
    if (m_adjustment != 0 && !byTax.isEmpty()) {
        const double sub = subtotal();
        double spread = 0;
        const QStringList keys = byTax.keys();
        // QMap keys come sorted, so the remainder falls on the last code in alphabetical order.
        // With T01 6.00 and T02 4.00, an adjustment of -1.00 on a subtotal of 10.00 gives T01
        // -0.60 and T02 -1.00 - (-0.60) = -0.40.
        for (int k = 0; k < keys.size(); ++k) {
            double part =
                k + 1 < keys.size() ? money2(byTax[keys[k]] * m_adjustment / sub) : money2(m_adjustment - spread);
            spread += part;
            byTax[keys[k]] = money2(byTax[keys[k]] + part);
        }
    }
    QList<Payment> net = m_payments;
    // Change leaves in cash: what the day keeps per form is net of it
    // (taken from the cash payments first, then from the last ones).
    double ch = change();
    // Takes from one payment at most its own value, so no form goes below zero.
    auto takeFrom = [&](qsizetype i) {
        const double take = std::min(ch, net[i].value);
        net[i].value = money2(net[i].value - take);
        ch = money2(ch - take);
    };
    // Example: Cartão 5.00 and Dinheiro 10.00 on 8.50 leave 6.50 change, all taken from Dinheiro,
    // which keeps 3.50. When cash is not enough, the second loop takes the rest from the other
    // payments, last one first.
    for (qsizetype i = net.size() - 1; i >= 0 && ch > 0; --i)
        if (normalForm(net[i].form) == QLatin1String("dinheiro"))
            takeFrom(i);
    for (qsizetype i = net.size() - 1; i >= 0 && ch > 0; --i)
        takeFrom(i);
    addToDay(byTax, net, +1);
    // Gross is the sale before its adjustment plus the cancelled items.
    m_dayGross = money2(m_dayGross + subtotal() + cancelledItems);
    m_dayCancelled = money2(m_dayCancelled + cancelledItems);
    // A zero adjustment takes the surcharge branch and adds nothing.
    if (m_adjustment < 0)
        m_dayDiscounts = money2(m_dayDiscounts - m_adjustment);
    else
        m_daySurcharges = money2(m_daySurcharges + m_adjustment);
    // GT takes the gross plus any surcharge; a discount is not taken off it.
    m_gt = money2(m_gt + subtotal() + cancelledItems + std::max(0.0, m_adjustment));

    // m_last keeps the gross payments (before change) and the adjusted tax split. openVoucher and
    // cancelCoupon read it, and setting m_lastWasCoupon allows the cancellation until another
    // document is issued.
    m_last = LastCoupon{};
    m_last.coo = m_docCoo;
    m_last.closed = true;
    m_last.total = total;
    m_last.payments = m_payments;
    m_last.byTax = byTax;
    r.number = m_docCoo;
    endDocument();
    m_lastWasCoupon = true;
    return finish(r);
}

// sign is +1 to add a coupon and -1 to take one back; keys missing so far start from zero.
void EcfEmulator::addToDay(const QMap<QString, double> &byTax, const QList<Payment> &payments, double sign)
{
    for (auto it = byTax.cbegin(); it != byTax.cend(); ++it)
        m_dayByTax[it.key()] = money2(m_dayByTax.value(it.key()) + sign * it.value());
    for (const Payment &p : payments)
        m_dayByForm[p.form] = money2(m_dayByForm.value(p.form) + sign * p.value);
}

// ---------------------------------------------------------------------------
// Other documents

EcfReply EcfEmulator::openVoucher(const QString &form, double value, int coo)
{
    // A voucher can be tied only to the last closed, uncancelled coupon, and only before that
    // day's Z. coo 0 accepts whichever coupon that is. The value may not exceed the total paid
    // under that exact form name (before change), so Cartão 30 + Cartão 20 allow up to 50.
    // m_lastWasCoupon stays set, so the coupon can still be cancelled.
    EcfReply r = begin(true);
    if (!r.ok())
        return r;
    if (m_doc == DocKind::Coupon)
        return refuse(EcfError::CouponOpen);
    if (m_doc != DocKind::None)
        return refuse(EcfError::DocumentOpen);
    if (!m_last.closed || m_last.cancelled || (coo > 0 && coo != m_last.coo) || dayLocked())
        return refuse(EcfError::VoucherRefused);
    double usedInForm = 0;
    bool found = false;
    for (const Payment &p : m_last.payments)
        // By the exact name, as the printer programmed it: "Cartão" is not "Cartao".
        if (p.form == form.trimmed()) {
            found = true;
            usedInForm += p.value;
        }
    if (!found || value > usedInForm + 0.001)
        return refuse(EcfError::VoucherRefused);
    m_doc = DocKind::Voucher;
    m_voucherForm = form.trimmed();
    m_docCoo = newDocument(QStringLiteral("COMPROVANTE NAO FISCAL VINCULADO"));
    tape(line(QStringLiteral("COO VINCULADO: ") + fmt::zeros(m_last.coo, 6) + QLatin1Char(' ') + m_voucherForm,
              value > 0 ? money(value) : QString()));
    // The coupon's own vouchers do not stop its cancellation: cancelling it
    // reverses them with it.
    r.number = m_docCoo;
    return finish(r);
}

// Line breaks are normalised and one trailing newline is dropped, so "a\n" prints one line and an
// empty text prints one empty line.
EcfReply EcfEmulator::printLine(const QString &text)
{
    EcfReply r = begin(true);
    if (!r.ok())
        return r;
    // Free lines go on a voucher or report, and on a coupon once its
    // payments began (the message area before the footer).
    const bool couponMessage = m_doc == DocKind::Coupon && m_phase != Phase::Items;
    if (m_doc != DocKind::Voucher && m_doc != DocKind::Report && !couponMessage)
        return refuse(m_doc == DocKind::Coupon ? EcfError::WrongPhase : EcfError::NoDocument);
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (t.endsWith(QLatin1Char('\n')))
        t.chop(1);
    tapeLines(t.split(QLatin1Char('\n')));
    return finish(r);
}

// Only a voucher is closed here; reports use closeReport.
EcfReply EcfEmulator::closeVoucher()
{
    EcfReply r = begin(true);
    if (!r.ok())
        return r;
    if (m_doc != DocKind::Voucher)
        return refuse(EcfError::NoDocument);
    r.number = m_docCoo;
    endDocument();
    return finish(r);
}

// The first call opens a management report as a new document, and later calls only add lines. The
// report is saved as open right away, because printLine runs begin() again and can still refuse
// the line, which leaves the report open.
EcfReply EcfEmulator::reportLine(const QString &text)
{
    if (m_doc == DocKind::None) {
        EcfReply r = begin(true);
        if (!r.ok())
            return r;
        if (dayLocked())
            return refuse(EcfError::DayClosed);
        m_doc = DocKind::Report;
        m_docCoo = newDocument(QStringLiteral("RELATORIO GERENCIAL"));
        m_lastWasCoupon = false;
        save();
    } else if (m_doc != DocKind::Report) {
        EcfReply r = begin(true);
        if (!r.ok())
            return r;
        return refuse(m_doc == DocKind::Coupon ? EcfError::CouponOpen : EcfError::DocumentOpen);
    }
    return printLine(text);
}

// The reply carries the report's COO before endDocument clears it.
EcfReply EcfEmulator::closeReport()
{
    EcfReply r = begin(true);
    if (!r.ok())
        return r;
    if (m_doc != DocKind::Report)
        return refuse(EcfError::NoDocument);
    r.number = m_docCoo;
    endDocument();
    return finish(r);
}

// Opens and closes its own document in one call. The value must be positive, and the amount goes
// into the day's withdrawal total.
EcfReply EcfEmulator::withdrawal(double value)
{
    EcfReply r = begin(true);
    if (!r.ok())
        return r;
    if (m_doc != DocKind::None)
        return refuse(m_doc == DocKind::Coupon ? EcfError::CouponOpen : EcfError::DocumentOpen);
    if (!(value > 0))
        return refuse(EcfError::InvalidParameter);
    if (dayLocked())
        return refuse(EcfError::DayClosed);
    m_docCoo = newDocument(QStringLiteral("COMPROVANTE NAO FISCAL"));
    tape(line(QStringLiteral("SANGRIA"), money(value)));
    m_dayWithdrawals = money2(m_dayWithdrawals + value);
    m_lastWasCoupon = false;
    r.number = m_docCoo;
    endDocument();
    return finish(r);
}

// Same pattern as withdrawal. The form is only printed; the value goes into a single supply total
// with no split by form.
EcfReply EcfEmulator::supply(double value, const QString &form)
{
    EcfReply r = begin(true);
    if (!r.ok())
        return r;
    if (m_doc != DocKind::None)
        return refuse(m_doc == DocKind::Coupon ? EcfError::CouponOpen : EcfError::DocumentOpen);
    if (!(value > 0))
        return refuse(EcfError::InvalidParameter);
    if (dayLocked())
        return refuse(EcfError::DayClosed);
    m_docCoo = newDocument(QStringLiteral("COMPROVANTE NAO FISCAL"));
    tape(line(QStringLiteral("SUPRIMENTO ") + form.trimmed(), money(value)));
    m_daySupplies = money2(m_daySupplies + value);
    m_lastWasCoupon = false;
    r.number = m_docCoo;
    endDocument();
    return finish(r);
}

// Prints the day's totals without clearing them (taxes, then forms, each in key order) and counts
// one more X. It is not refused on a locked day.
EcfReply EcfEmulator::readingX()
{
    EcfReply r = begin(true);
    if (!r.ok())
        return r;
    if (m_doc != DocKind::None)
        return refuse(m_doc == DocKind::Coupon ? EcfError::CouponOpen : EcfError::DocumentOpen);
    m_docCoo = newDocument(QStringLiteral("LEITURA X"));
    for (auto it = m_dayByTax.cbegin(); it != m_dayByTax.cend(); ++it)
        tape(line(QStringLiteral("  ") + it.key(), money(it.value())));
    for (auto it = m_dayByForm.cbegin(); it != m_dayByForm.cend(); ++it)
        tape(line(QStringLiteral("  ") + it.key(), money(it.value())));
    tape(line(QStringLiteral("CANCELAMENTOS"), money(m_dayCancelled)));
    tape(line(QStringLiteral("DESCONTOS"), money(m_dayDiscounts)));
    tape(line(QStringLiteral("SANGRIA"), money(m_dayWithdrawals)));
    tape(line(QStringLiteral("SUPRIMENTO"), money(m_daySupplies)));
    tape(line(QStringLiteral("GT"), money(m_gt)));
    ++m_xCount;
    m_lastWasCoupon = false;
    r.number = m_docCoo;
    endDocument();
    return finish(r);
}

// At most once per locked day. It prints the per-tax totals, records a ZRecord whose net is the
// sum of those totals, and then clears the day. COO, CRZ, GT and the Z history are kept. m_last is
// reset, so earlier coupons can no longer be cancelled or get vouchers.
EcfReply EcfEmulator::reductionZ()
{
    EcfReply r = begin(true);
    if (!r.ok())
        return r;
    if (m_doc != DocKind::None)
        return refuse(m_doc == DocKind::Coupon ? EcfError::CouponOpen : EcfError::DocumentOpen);
    if (dayLocked())
        return refuse(EcfError::DayClosed);
    // Read before newDocument, which would otherwise set a movement date of today when the day had
    // none.
    const QDate movement = m_movementDate.isValid() ? m_movementDate : m_clock.today();
    m_docCoo = newDocument(QStringLiteral("REDUCAO Z"));
    ++m_crz;
    double net = 0;
    for (auto it = m_dayByTax.cbegin(); it != m_dayByTax.cend(); ++it) {
        tape(line(QStringLiteral("  ") + it.key(), money(it.value())));
        net += it.value();
    }
    tape(line(QStringLiteral("VENDA BRUTA"), money(m_dayGross)));
    tape(line(QStringLiteral("CANCELAMENTOS"), money(m_dayCancelled)));
    tape(line(QStringLiteral("DESCONTOS"), money(m_dayDiscounts)));
    tape(line(QStringLiteral("CRZ"), fmt::zeros(m_crz, 4)));
    tape(line(QStringLiteral("GT"), money(m_gt)));
    ZRecord z;
    z.crz = m_crz;
    z.coo = m_docCoo;
    z.movementDate = movement;
    z.issuedAt = m_clock.now();
    z.dayGross = m_dayGross;
    z.dayNet = money2(net);
    z.grandTotal = m_gt;
    m_zRecords.append(z);
    r.number = m_docCoo;
    endDocument();
    // A new fiscal day.
    m_lastZMovement = movement;
    m_movementDate = QDate();
    m_dayByTax.clear();
    m_dayByForm.clear();
    m_dayGross = m_dayCancelled = m_dayDiscounts = m_daySurcharges = m_dayWithdrawals = m_daySupplies = 0;
    m_lastWasCoupon = false;
    m_last = LastCoupon{};
    return finish(r);
}

// The dates are checked before the open document. The period includes both ends and is matched on
// the movement date. The reply number is the count of reductions listed, not the COO.
EcfReply EcfEmulator::fiscalMemoryReading(const QDate &from, const QDate &to)
{
    EcfReply r = begin(true);
    if (!r.ok())
        return r;
    if (!from.isValid() || !to.isValid() || from > to)
        return refuse(EcfError::InvalidParameter);
    if (m_doc != DocKind::None)
        return refuse(m_doc == DocKind::Coupon ? EcfError::CouponOpen : EcfError::DocumentOpen);
    m_docCoo = newDocument(QStringLiteral("LEITURA DA MEMORIA FISCAL"));
    tape(QStringLiteral("PERIODO: ") + from.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" A ")
         + to.toString(QStringLiteral("dd/MM/yyyy")));
    int count = 0;
    for (const ZRecord &z : m_zRecords)
        if (z.movementDate >= from && z.movementDate <= to) {
            tape(line(QStringLiteral("CRZ ") + fmt::zeros(z.crz, 4) + QLatin1Char(' ')
                          + z.movementDate.toString(QStringLiteral("dd/MM/yyyy")),
                      money(z.dayNet)));
            ++count;
        }
    tape(line(QStringLiteral("REDUCOES NO PERIODO"), QString::number(count)));
    m_lastWasCoupon = false;
    r.number = count;
    endDocument();
    return finish(r);
}

// Not a document: there is no COO and no open-document check, and only the value is validated.
EcfReply EcfEmulator::printCheque(const QString &bank, double value, const QString &payee, const QString &city,
                                  const QDate &date)
{
    EcfReply r = begin(true);
    if (!r.ok())
        return r;
    if (!(value > 0))
        return refuse(EcfError::InvalidParameter);
    tape(QString(kWidth, QLatin1Char('-')));
    tape(line(QStringLiteral("CHEQUE BANCO ") + bank, money(value)));
    if (!payee.isEmpty())
        tape(payee);
    tape(city + (city.isEmpty() ? QString() : QStringLiteral(", ")) + date.toString(QStringLiteral("dd/MM/yyyy")));
    tape(QString(kWidth, QLatin1Char('-')));
    return finish(r);
}

// Uses begin(false), so the drawer still opens with no paper.
EcfReply EcfEmulator::openDrawer()
{
    EcfReply r = begin(false);
    if (!r.ok())
        return r;
    ++m_drawerOpenings;
    return finish(r);
}

// Stores the flag only; nothing else in this code reads it.
EcfReply EcfEmulator::setTefMode(bool on)
{
    EcfReply r = begin(false);
    if (!r.ok())
        return r;
    m_tef = on;
    return finish(r);
}

// The check below allows the switch only between a Z and the next document of the new day.
EcfReply EcfEmulator::toggleDaylightSaving()
{
    EcfReply r = begin(false);
    if (!r.ok())
        return r;
    // Programmed only right after a Z reduction, with no movement since.
    if (m_doc != DocKind::None || m_movementDate.isValid() || !m_lastZMovement.isValid())
        return refuse(EcfError::WrongPhase);
    m_dst = !m_dst;
    return finish(r);
}

EcfReply EcfEmulator::setOneLineMode(bool on)
{
    EcfReply r = begin(false);
    if (!r.ok())
        return r;
    if (m_doc != DocKind::None)
        return refuse(EcfError::DocumentOpen);
    m_oneLine = on;
    return finish(r);
}

// Writes the whole tape at once through QSaveFile. Open and commit failures are both reported as
// InvalidParameter. The state is not saved because nothing changed.
EcfReply EcfEmulator::downloadTape(const QString &path)
{
    EcfReply r = begin(false);
    if (!r.ok())
        return r;
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return refuse(EcfError::InvalidParameter);
    f.write(tape().toUtf8());
    if (!f.commit())
        return refuse(EcfError::InvalidParameter);
    return r;
}

// Uses up a queued failure like any other command, so a ping can absorb an injection meant for a
// later call.
EcfReply EcfEmulator::ping()
{
    return begin(false);
}

// ---------------------------------------------------------------------------
// Failures on demand

void EcfEmulator::setPaper(Paper paper)
{
    // The paper state is saved to the state file; power (below) and queued failures are not.
    m_paper = paper;
    save();
}

void EcfEmulator::setPowered(bool on)
{
    m_powered = on;
}

// Queued errors answer the next commands in the order they were added; times of zero or less
// queues nothing.
void EcfEmulator::failNext(EcfError error, int times)
{
    for (int i = 0; i < times; ++i)
        m_injected.append(error);
}

// Puts everything back to factory state, deletes the tape file and writes the empty state. The
// file paths themselves are kept.
void EcfEmulator::reset()
{
    const QString state = m_stateFile, tapeFile = m_tapeFile;
    m_coo = m_crz = m_xCount = 0;
    m_gt = 0;
    m_movementDate = m_lastZMovement = QDate();
    m_dayByTax.clear();
    m_dayByForm.clear();
    m_dayGross = m_dayCancelled = m_dayDiscounts = m_daySurcharges = m_dayWithdrawals = m_daySupplies = 0;
    m_doc = DocKind::None;
    m_docCoo = 0;
    m_phase = Phase::Items;
    m_items.clear();
    m_adjustment = 0;
    m_payments.clear();
    m_voucherForm.clear();
    m_last = LastCoupon{};
    m_lastWasCoupon = false;
    m_zRecords.clear();
    m_drawerOpenings = 0;
    m_tef = m_dst = m_oneLine = false;
    m_paper = Paper::Ok;
    m_powered = true;
    m_injected.clear();
    m_memoryTape.clear();
    if (!tapeFile.isEmpty())
        QFile::remove(tapeFile);
    save();
}

// ---------------------------------------------------------------------------
// Persistence

namespace {

QJsonObject mapToJson(const QMap<QString, double> &m)
{
    QJsonObject o;
    for (auto it = m.cbegin(); it != m.cend(); ++it)
        o.insert(it.key(), it.value());
    return o;
}

// A value that is not an object gives an empty map, so a missing key loads as no totals.
QMap<QString, double> mapFromJson(const QJsonValue &v)
{
    QMap<QString, double> m;
    const QJsonObject o = v.toObject();
    for (auto it = o.begin(); it != o.end(); ++it)
        m.insert(it.key(), it.value().toDouble());
    return m;
}

QJsonArray paymentsToJson(const QList<EcfEmulator::Payment> &ps)
{
    QJsonArray a;
    for (const auto &p : ps)
        a.append(QJsonObject{{QStringLiteral("form"), p.form}, {QStringLiteral("value"), p.value}});
    return a;
}

QList<EcfEmulator::Payment> paymentsFromJson(const QJsonValue &v)
{
    QList<EcfEmulator::Payment> ps;
    for (const QJsonValue &e : v.toArray())
        ps.append({e[QStringLiteral("form")].toString(), e[QStringLiteral("value")].toDouble()});
    return ps;
}

// Invalid dates are stored as empty strings, and QDate::fromString on an empty string gives an
// invalid date again on load.
QString dateText(const QDate &d)
{
    return d.isValid() ? d.toString(Qt::ISODate) : QString();
}

} // namespace

// The whole state is written every time through QSaveFile, so the old file is replaced only when
// commit succeeds; a failed write is silent. The in-memory tape, queued failures and power are not
// written.
void EcfEmulator::save() const
{
    if (m_stateFile.isEmpty())
        return;
    QJsonObject o;
    o.insert(QStringLiteral("coo"), m_coo);
    o.insert(QStringLiteral("crz"), m_crz);
    o.insert(QStringLiteral("x"), m_xCount);
    o.insert(QStringLiteral("gt"), m_gt);
    o.insert(QStringLiteral("movementDate"), dateText(m_movementDate));
    o.insert(QStringLiteral("lastZMovement"), dateText(m_lastZMovement));
    o.insert(QStringLiteral("dayByTax"), mapToJson(m_dayByTax));
    o.insert(QStringLiteral("dayByForm"), mapToJson(m_dayByForm));
    o.insert(QStringLiteral("dayGross"), m_dayGross);
    o.insert(QStringLiteral("dayCancelled"), m_dayCancelled);
    o.insert(QStringLiteral("dayDiscounts"), m_dayDiscounts);
    o.insert(QStringLiteral("daySurcharges"), m_daySurcharges);
    o.insert(QStringLiteral("dayWithdrawals"), m_dayWithdrawals);
    o.insert(QStringLiteral("daySupplies"), m_daySupplies);
    o.insert(QStringLiteral("doc"), int(m_doc));
    o.insert(QStringLiteral("docCoo"), m_docCoo);
    o.insert(QStringLiteral("phase"), int(m_phase));
    QJsonArray items;
    for (const Item &i : m_items)
        items.append(QJsonObject{{QStringLiteral("n"), i.number},
                                 {QStringLiteral("code"), i.code},
                                 {QStringLiteral("desc"), i.description},
                                 {QStringLiteral("qty"), i.quantity},
                                 {QStringLiteral("price"), i.unitPrice},
                                 {QStringLiteral("tax"), i.tax},
                                 {QStringLiteral("unit"), i.unit},
                                 {QStringLiteral("total"), i.total},
                                 {QStringLiteral("cancelled"), i.cancelled}});
    o.insert(QStringLiteral("items"), items);
    o.insert(QStringLiteral("adjustment"), m_adjustment);
    o.insert(QStringLiteral("payments"), paymentsToJson(m_payments));
    o.insert(QStringLiteral("voucherForm"), m_voucherForm);
    o.insert(QStringLiteral("last"),
             QJsonObject{{QStringLiteral("coo"), m_last.coo},
                         {QStringLiteral("closed"), m_last.closed},
                         {QStringLiteral("cancelled"), m_last.cancelled},
                         {QStringLiteral("total"), m_last.total},
                         {QStringLiteral("payments"), paymentsToJson(m_last.payments)},
                         {QStringLiteral("byTax"), mapToJson(m_last.byTax)}});
    o.insert(QStringLiteral("lastWasCoupon"), m_lastWasCoupon);
    QJsonArray zs;
    for (const ZRecord &z : m_zRecords)
        zs.append(QJsonObject{{QStringLiteral("crz"), z.crz},
                              {QStringLiteral("coo"), z.coo},
                              {QStringLiteral("movement"), dateText(z.movementDate)},
                              {QStringLiteral("issued"), z.issuedAt.toString(Qt::ISODate)},
                              {QStringLiteral("gross"), z.dayGross},
                              {QStringLiteral("net"), z.dayNet},
                              {QStringLiteral("gt"), z.grandTotal}});
    o.insert(QStringLiteral("z"), zs);
    o.insert(QStringLiteral("drawer"), m_drawerOpenings);
    o.insert(QStringLiteral("tef"), m_tef);
    o.insert(QStringLiteral("dst"), m_dst);
    o.insert(QStringLiteral("oneLine"), m_oneLine);
    o.insert(QStringLiteral("paper"), int(m_paper));

    QDir().mkpath(QFileInfo(m_stateFile).absolutePath());
    QSaveFile f(m_stateFile);
    if (f.open(QIODevice::WriteOnly)) {
        f.write(QJsonDocument(o).toJson(QJsonDocument::Indented));
        f.commit();
    }
}

// A missing, unreadable or empty file keeps the defaults, and missing keys read as 0, false or
// empty. The open document, phase and items are restored too, so a sale in progress can continue
// after a restart.
void EcfEmulator::load()
{
    if (m_stateFile.isEmpty())
        return;
    QFile f(m_stateFile);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
    if (o.isEmpty())
        return;
    m_coo = o[QStringLiteral("coo")].toInt();
    m_crz = o[QStringLiteral("crz")].toInt();
    m_xCount = o[QStringLiteral("x")].toInt();
    m_gt = o[QStringLiteral("gt")].toDouble();
    m_movementDate = QDate::fromString(o[QStringLiteral("movementDate")].toString(), Qt::ISODate);
    m_lastZMovement = QDate::fromString(o[QStringLiteral("lastZMovement")].toString(), Qt::ISODate);
    m_dayByTax = mapFromJson(o[QStringLiteral("dayByTax")]);
    m_dayByForm = mapFromJson(o[QStringLiteral("dayByForm")]);
    m_dayGross = o[QStringLiteral("dayGross")].toDouble();
    m_dayCancelled = o[QStringLiteral("dayCancelled")].toDouble();
    m_dayDiscounts = o[QStringLiteral("dayDiscounts")].toDouble();
    m_daySurcharges = o[QStringLiteral("daySurcharges")].toDouble();
    m_dayWithdrawals = o[QStringLiteral("dayWithdrawals")].toDouble();
    m_daySupplies = o[QStringLiteral("daySupplies")].toDouble();
    m_doc = DocKind(o[QStringLiteral("doc")].toInt());
    m_docCoo = o[QStringLiteral("docCoo")].toInt();
    m_phase = Phase(o[QStringLiteral("phase")].toInt());
    m_items.clear();
    for (const QJsonValue &e : o[QStringLiteral("items")].toArray()) {
        Item i;
        i.number = e[QStringLiteral("n")].toInt();
        i.code = e[QStringLiteral("code")].toString();
        i.description = e[QStringLiteral("desc")].toString();
        i.quantity = e[QStringLiteral("qty")].toDouble();
        i.unitPrice = e[QStringLiteral("price")].toDouble();
        i.tax = e[QStringLiteral("tax")].toString();
        i.unit = e[QStringLiteral("unit")].toString();
        i.total = e[QStringLiteral("total")].toDouble();
        i.cancelled = e[QStringLiteral("cancelled")].toBool();
        m_items.append(i);
    }
    m_adjustment = o[QStringLiteral("adjustment")].toDouble();
    m_payments = paymentsFromJson(o[QStringLiteral("payments")]);
    m_voucherForm = o[QStringLiteral("voucherForm")].toString();
    const QJsonObject last = o[QStringLiteral("last")].toObject();
    m_last.coo = last[QStringLiteral("coo")].toInt();
    m_last.closed = last[QStringLiteral("closed")].toBool();
    m_last.cancelled = last[QStringLiteral("cancelled")].toBool();
    m_last.total = last[QStringLiteral("total")].toDouble();
    m_last.payments = paymentsFromJson(last[QStringLiteral("payments")]);
    m_last.byTax = mapFromJson(last[QStringLiteral("byTax")]);
    m_lastWasCoupon = o[QStringLiteral("lastWasCoupon")].toBool();
    m_zRecords.clear();
    for (const QJsonValue &e : o[QStringLiteral("z")].toArray()) {
        ZRecord z;
        z.crz = e[QStringLiteral("crz")].toInt();
        z.coo = e[QStringLiteral("coo")].toInt();
        z.movementDate = QDate::fromString(e[QStringLiteral("movement")].toString(), Qt::ISODate);
        z.issuedAt = QDateTime::fromString(e[QStringLiteral("issued")].toString(), Qt::ISODate);
        z.dayGross = e[QStringLiteral("gross")].toDouble();
        z.dayNet = e[QStringLiteral("net")].toDouble();
        z.grandTotal = e[QStringLiteral("gt")].toDouble();
        m_zRecords.append(z);
    }
    m_drawerOpenings = o[QStringLiteral("drawer")].toInt();
    m_tef = o[QStringLiteral("tef")].toBool();
    m_dst = o[QStringLiteral("dst")].toBool();
    m_oneLine = o[QStringLiteral("oneLine")].toBool();
    m_paper = Paper(o[QStringLiteral("paper")].toInt());
}

} // namespace pdv::fiscal
