#pragma once

// A command-string printer on a pseudo-terminal, for tests: the
// program's serial port opens devicePath() as if a printer were there. A
// thread reads the master side, checks the framing of each command (ESC "."
// two digits ... "}", nothing before the ESC), carries it out on an
// emulated fiscal printer and answers in the project's reply form (see
// swecf.h). Faults on demand: no answer, a garbled answer, a refusal code.
//
// Commands understood: 01 sell, 03 subtotal discount, 04 cancel item,
// 05 cancel coupon, 08 voucher/report line ("080" + text), cut ("0895"),
// close report ("08"), 10 payment, 12 close coupon (with message lines) or
// linked voucher, 13 X reading ("13N") or managerial report ("13S"),
// 14 Z reduction, 17 open coupon, 19 open linked voucher ("1900" + COO +
// form), 21 drawer, 271 counters (COO at characters 14-17 of the reply).
// A unit price field has three decimals when the description ends with one
// of the units ">", "]", "|", "~".

#include "fiscal/ecfemulator.h"
#include "pty.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace pdv::fiscal {

class SwedaSimulator {
public:
    enum class Mode { Normal, Silent, Garbled };

    explicit SwedaSimulator(EcfEmulator &ecf);
    ~SwedaSimulator();
    SwedaSimulator(const SwedaSimulator &) = delete;
    SwedaSimulator &operator=(const SwedaSimulator &) = delete;

    bool start(); // false when no pseudo-terminal could be made
    void stop();
    QString devicePath() const { return m_pty ? m_pty->slavePath() : QString(); }

    void setMode(Mode mode);
    // The next command is refused with this four-digit code.
    void refuseNext(int code);

    // Every complete command received, as bytes (ESC included), and the
    // framing errors seen (bytes that were not part of a well-formed command).
    QList<QByteArray> commands() const;
    QStringList framingErrors() const;
    void clear();

    // The emulated printer, under the simulator's lock.
    void withPrinter(const std::function<void(EcfEmulator &)> &fn);

private:
    void run();
    QByteArray handle(const QByteArray &frame);
    QByteArray answer(const EcfReply &r, const QByteArray &data = QByteArray());

    EcfEmulator &m_ecf;
    std::unique_ptr<::pdv::test::PseudoTerminal> m_pty;
    std::thread m_thread;
    std::atomic<bool> m_running{false};
    mutable std::mutex m_mutex;
    Mode m_mode = Mode::Normal;
    int m_refuse = 0;
    QList<QByteArray> m_commands;
    QStringList m_framingErrors;
};

} // namespace pdv::fiscal
