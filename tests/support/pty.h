#pragma once

// A pseudo-terminal pair for testing serial devices: the program under test
// opens slavePath() as its serial port; the test plays the device on the
// master side (what it writes arrives at the port, what the port sends is
// read here). The slave side is kept open in raw mode, so nothing echoes
// and the line never hangs up between the program's opens and closes.

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>
#include <thread>

namespace pdv::test {

class PseudoTerminal {
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;

    bool ok() const { return m_master >= 0; }
    QString slavePath() const { return m_slavePath; }

    // Device side: sends bytes to the port.
    bool write(const QByteArray &bytes);
    // Device side: what the port sent, waiting up to `timeoutMs` for the
    // first byte and then taking what follows until `quietMs` pass without
    // more.
    QByteArray read(int timeoutMs, int quietMs = 20);

    // Answers on a thread of its own: every time the port has sent
    // something, `answer` gets it (accumulated until it returns a non-empty
    // reply, which is then written). Stops with the object or stopAnswering().
    void answer(std::function<QByteArray(const QByteArray &received)> answer);
    void stopAnswering();

    // The device pulled out: both sides closed, the slave path gone; what
    // has the port open gets a hang-up. Writes fail from then on.
    void unplug();

private:
    int m_master = -1;
    int m_slaveKeep = -1;
    QString m_slavePath;
    std::thread m_thread;
    std::atomic<bool> m_answering{false};
};

} // namespace pdv::test
