/*
 * Emulates a command-string fiscal printer on a pseudo-terminal. start creates the terminal and a
 * reader thread, so devicePath is empty until start succeeds. The thread runs run, which splits
 * the bytes it reads into frames ending in "}", and handle decodes each frame into a call on the
 * EcfEmulator. answer turns the emulator's reply into a reply frame, which is written back. One
 * mutex guards the mode, the pending refusal, the recorded commands and errors, and the emulator
 * itself, so tests read them through the locked accessors or withPrinter. stop joins the thread
 * before the terminal is released.
 */
#include "fiscal/swedasimulator.h"

#include "fiscal/formats.h"

#include <cctype>

namespace pdv::fiscal {

namespace {

constexpr char kEsc = 27;

// Codes other than the three listed are named from the code itself: "07" gives "Forma 07".
QString formName(const QByteArray &form)
{
    if (form == "01")
        return QStringLiteral("Dinheiro");
    if (form == "02")
        return QStringLiteral("Cheque");
    if (form == "03")
        return QStringLiteral("Cartao");
    return QStringLiteral("Forma ") + QString::fromLatin1(form);
}

QString taxOf(const QByteArray &field)
{
    const QString t = QString::fromLatin1(field).trimmed();
    return t; // "T01", "I", "F", "NN"... canonicalTax reads them all
}

} // namespace

SwedaSimulator::SwedaSimulator(EcfEmulator &ecf) : m_ecf(ecf)
{
}

SwedaSimulator::~SwedaSimulator()
{
    stop();
}

bool SwedaSimulator::start()
{
    m_pty = std::make_unique<::pdv::test::PseudoTerminal>();
    if (!m_pty->ok()) {
        m_pty.reset();
        return false;
    }
    m_running = true;
    m_thread = std::thread([this]() { run(); });
    return true;
}

void SwedaSimulator::stop()
{
    // exchange makes only the first stop join; the terminal is released after the thread has
    // finished using it.
    if (m_running.exchange(false) && m_thread.joinable())
        m_thread.join();
    m_pty.reset();
}

void SwedaSimulator::setMode(Mode mode)
{
    std::lock_guard lock(m_mutex);
    m_mode = mode;
}

void SwedaSimulator::refuseNext(int code)
{
    std::lock_guard lock(m_mutex);
    // One-shot: handle clears it after refusing a single well-formed command, and that command is
    // not carried out.
    m_refuse = code;
}

QList<QByteArray> SwedaSimulator::commands() const
{
    std::lock_guard lock(m_mutex);
    return m_commands;
}

QStringList SwedaSimulator::framingErrors() const
{
    std::lock_guard lock(m_mutex);
    return m_framingErrors;
}

void SwedaSimulator::clear()
{
    std::lock_guard lock(m_mutex);
    m_commands.clear();
    m_framingErrors.clear();
}

void SwedaSimulator::withPrinter(const std::function<void(EcfEmulator &)> &fn)
{
    std::lock_guard lock(m_mutex);
    fn(m_ecf);
}

void SwedaSimulator::run()
{
    QByteArray pending;
    while (m_running) {
        // A command is answered as soon as its bytes are there.
        const QByteArray got = m_pty->read(20, 0);
        if (got.isEmpty())
            continue;
        pending.append(got);
        for (;;) {
            // Several commands can arrive in one read, and one command can be split across reads.
            // Each "}" closes a frame; the bytes after it stay in pending.
            const qsizetype end = pending.indexOf('}');
            if (end < 0)
                break;
            QByteArray frame = pending.left(end + 1);
            pending.remove(0, end + 1);
            const qsizetype esc = frame.indexOf(kEsc);
            // Bytes before the ESC are logged as hex and dropped, and the frame is kept from the
            // ESC on. A frame with no ESC at all is logged whole and discarded.
            if (esc != 0) {
                std::lock_guard lock(m_mutex);
                m_framingErrors << QStringLiteral("bytes fora de um comando: ")
                        + QString::fromLatin1(esc < 0 ? frame : frame.left(esc).toHex());
                if (esc < 0)
                    continue;
                frame = frame.mid(esc);
            }
            QByteArray reply;
            {
                // The command is recorded and carried out under the lock. The reply is written
                // after the lock is released, so tests are not blocked on the terminal.
                std::lock_guard lock(m_mutex);
                m_commands << frame;
                reply = handle(frame);
            }
            if (!reply.isEmpty())
                m_pty->write(reply);
        }
    }
}

QByteArray SwedaSimulator::answer(const EcfReply &r, const QByteArray &data)
{
    // NoAnswer writes nothing, so the program sees a timeout. An error becomes ".-" plus the error
    // code in four digits plus "}".
    if (r.error == EcfError::NoAnswer)
        return QByteArray();
    if (!r.ok())
        return ".-" + fmt::zeros(int(r.error), 4).toLatin1() + "}";
    return ".+" + data + "}";
}

// Called with the lock held.
QByteArray SwedaSimulator::handle(const QByteArray &frame)
{
    // Silent mode still records the command (see run) but never answers.
    if (m_mode == Mode::Silent)
        return QByteArray();
    QByteArray reply;
    // Framing: ESC "." two digits ... "}".
    if (frame.size() < 5 || frame.at(1) != '.' || !std::isdigit(uchar(frame.at(2)))
        || !std::isdigit(uchar(frame.at(3)))) {
        m_framingErrors << QStringLiteral("comando mal formado: ") + QString::fromLatin1(frame.toHex());
        reply = ".-0001}";
    } else if (m_refuse > 0) {
        reply = ".-" + fmt::zeros(m_refuse, 4).toLatin1() + "}";
        m_refuse = 0;
    } else {
        const QByteArray code = frame.mid(2, 2);
        const QByteArray body = frame.mid(4, frame.size() - 5);
        EcfReply r;
        QByteArray data;
        bool known = true;
        if (code == "17") {
            r = m_ecf.openCoupon();
        } else if (code == "01") {
            // code13 qty7 "0" price8 "0" total11 desc24 tax
            if (body.size() < 13 + 7 + 1 + 8 + 1 + 11 + 24 + 1) {
                r.error = EcfError::InvalidParameter;
            } else {
                const QString description = QString::fromLatin1(body.mid(41, 24));
                const QString trimmed = description.trimmed();
                // The price's decimal count depends on the last character of the trimmed
                // description: a description ending in ">" reads the 8 price digits with 3
                // decimals, otherwise with 2.
                const bool thousandths = !trimmed.isEmpty() && QStringLiteral(">]|~").contains(trimmed.back());
                const auto qty = fmt::parseDigits(QString::fromLatin1(body.mid(13, 7)), 3);
                const auto price = fmt::parseDigits(QString::fromLatin1(body.mid(21, 8)), thousandths ? 3 : 2);
                if (!qty || !price || body.at(20) != '0' || body.at(29) != '0')
                    r.error = EcfError::InvalidParameter;
                else
                    r = m_ecf.sellItem(QString::fromLatin1(body.left(13)), trimmed, *qty, *price, taxOf(body.mid(65)),
                                       QString());
            }
        } else if (code == "04") {
            // An empty body cancels the last item; otherwise the body is the item number.
            r = body.isEmpty() ? m_ecf.cancelLastItem() : m_ecf.cancelItem(body.toInt());
        } else if (code == "05") {
            r = m_ecf.cancelCoupon();
        } else if (code == "03") {
            const auto v = fmt::parseDigits(QString::fromLatin1(body.mid(10, 12)), 2);
            // The body must be exactly 23 bytes: 12 value digits with 2 decimals at offset 10, and
            // "S" as the last byte.
            if (body.size() != 23 || !v || body.at(22) != 'S')
                r.error = EcfError::InvalidParameter;
            else
                r = m_ecf.totalise(QLatin1Char('D'), *v);
        } else if (code == "10") {
            // 14 bytes: a two-digit payment form, then 12 digits with 2 decimals.
            const auto v = fmt::parseDigits(QString::fromLatin1(body.mid(2)), 2);
            if (body.size() != 14 || !v)
                r.error = EcfError::InvalidParameter;
            else
                r = m_ecf.pay(formName(body.left(2)), *v);
        } else if (code == "12") {
            // An empty 12 while a voucher is open closes the voucher; anything else closes the
            // coupon.
            if (m_ecf.documentKind() == EcfEmulator::DocKind::Voucher && body.isEmpty()) {
                r = m_ecf.closeVoucher();
            } else {
                QByteArray lines = body.startsWith("NN") ? body.mid(2) : body;
                QStringList message;
                // Each message line is 41 bytes: one leading byte that is skipped, then 40
                // characters that are trimmed. A length that is not a multiple of 41 is refused.
                for (qsizetype i = 0; i < lines.size(); i += 41)
                    message << QString::fromLatin1(lines.mid(i + 1, 40)).trimmed();
                if (lines.size() % 41 != 0)
                    r.error = EcfError::InvalidParameter;
                else
                    r = m_ecf.closeCoupon(message.join(QLatin1Char('\n')));
            }
        } else if (code == "13") {
            r = body == "S" ? m_ecf.reportLine(QString()) : m_ecf.readingX();
        } else if (code == "14") {
            r = m_ecf.reductionZ();
        } else if (code == "21") {
            r = m_ecf.openDrawer();
        } else if (code == "27") {
            r = m_ecf.ping();
            // The reply data is "271", eight zeros and the COO modulo 10000 in four digits. After
            // ".+", the COO lands on characters 14 to 17: COO 12345 gives ".+27100000000" followed
            // by "2345}".
            data = "271" + QByteArray(8, '0') + fmt::zeros(m_ecf.coo() % 10000, 4).toLatin1();
        } else if (code == "19") {
            bool ok = false;
            const int coo = body.mid(2, 4).toInt(&ok);
            // The COO is at offsets 2 to 5 and the payment form at 6 to 7; a COO that is not a
            // number is refused.
            r = ok ? m_ecf.openVoucher(formName(body.mid(6, 2)), 0, coo) : EcfReply{EcfError::InvalidParameter};
        } else if (code == "08") {
            if (body.isEmpty())
                r = m_ecf.closeReport();
            else if (body == "95")
                r = m_ecf.ping();
            else
                r = m_ecf.printLine(QString::fromLatin1(body.mid(1)));
        } else {
            known = false;
        }
        // An unknown code is answered ".-0002}", without calling the emulator.
        reply = known ? answer(r, data) : QByteArray(".-0002}");
    }
    // Garbled mode replaces the leading "." with "?", so the reply still ends in "}" but does not
    // start like a reply.
    if (m_mode == Mode::Garbled && !reply.isEmpty())
        reply = "?" + reply.mid(1); // ended, but not in the reply form
    return reply;
}

} // namespace pdv::fiscal
