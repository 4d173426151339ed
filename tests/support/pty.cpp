/*
 * Plays a serial device for tests. The constructor opens a pseudo-terminal pair and keeps the
 * slave end open in raw mode. write and read work on the master end, and answer runs a thread that
 * reads requests and writes back the replies a callback builds. unplug joins that thread before
 * closing both descriptors, and the destructor calls it.
 */
#include "pty.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace pdv::test {

PseudoTerminal::PseudoTerminal()
{
    // O_NOCTTY keeps the pair from becoming the test process's controlling terminal.
    m_master = posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0)
        return;
    char name[128] = {};
    // The slave cannot be opened until grantpt and unlockpt succeed; on any failure the master is
    // closed and ok() reports false.
    if (grantpt(m_master) != 0 || unlockpt(m_master) != 0 || ptsname_r(m_master, name, sizeof name) != 0) {
        ::close(m_master);
        m_master = -1;
        return;
    }
    m_slavePath = QString::fromLocal8Bit(name);
    m_slaveKeep = ::open(name, O_RDWR | O_NOCTTY);
    if (m_slaveKeep >= 0) {
        termios t{};
        if (tcgetattr(m_slaveKeep, &t) == 0) {
            cfmakeraw(&t);
            tcsetattr(m_slaveKeep, TCSANOW, &t);
        }
    }
}

PseudoTerminal::~PseudoTerminal()
{
    unplug();
}

void PseudoTerminal::unplug()
{
    stopAnswering();
    if (m_slaveKeep >= 0)
        ::close(m_slaveKeep);
    if (m_master >= 0)
        ::close(m_master);
    m_slaveKeep = -1;
    m_master = -1;
}

bool PseudoTerminal::write(const QByteArray &bytes)
{
    if (m_master < 0)
        return false;
    qsizetype done = 0;
    while (done < bytes.size()) {
        // A write may take fewer bytes than asked, so the loop resumes from done.
        const ssize_t n = ::write(m_master, bytes.constData() + done, size_t(bytes.size() - done));
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

QByteArray PseudoTerminal::read(int timeoutMs, int quietMs)
{
    QByteArray out;
    pollfd p{m_master, POLLIN, 0};
    int espera = timeoutMs;
    while (::poll(&p, 1, espera) > 0 && (p.revents & POLLIN)) {
        char buf[256];
        const ssize_t n = ::read(m_master, buf, sizeof buf);
        if (n <= 0)
            break;
        out.append(buf, n);
        espera = quietMs; // the rest of what is being sent
    }
    return out;
}

void PseudoTerminal::answer(std::function<QByteArray(const QByteArray &)> answer)
{
    // A second call first joins the earlier thread, since assigning to a joinable std::thread
    // would terminate the program.
    stopAnswering();
    m_answering = true;
    m_thread = std::thread([this, answer]() {
        QByteArray received;
        while (m_answering) {
            const QByteArray got = read(20);
            if (got.isEmpty())
                continue;
            received += got;
            const QByteArray reply = answer(received);
            if (!reply.isEmpty()) {
                write(reply);
                received.clear();
            }
        }
    });
}

void PseudoTerminal::stopAnswering()
{
    if (m_answering.exchange(false) && m_thread.joinable())
        m_thread.join();
}

} // namespace pdv::test
