#pragma once

// Stand-in of SWECF (the serial-port library of the command-string printers),
// with its four calls, over a real serial port (QSerialPort on a device path,
// which may be a pseudo-terminal).
//
// Wire details of this project (the maker's library is not available, so
// these are ours and the printer simulator speaks the same):
//   - line: 9600 baud by default (a setting), 8 data bits, no parity, one
//     stop bit, no flow control;
//   - a command is sent as its bytes in Latin-1: ESC "." + two-digit code +
//     fixed-width fields + "}"; no checksum or length prefix is added;
//   - the reply is text ending with "}": ".+" + data + "}" when the command
//     was done, ".-" + four-digit error + "}" when it was refused;
//   - ECFRead waits for the "}" at most the read time-out (a setting, 5 s by
//     default) and gives the reply space-padded to the buffer size; nothing
//     received leaves the buffer all spaces.
// The arguments 60, 1, 1 of ECFOpen are passed through and not used.

#include "fiscal/fiscalprinter.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QSerialPort;

namespace pdv::fiscal {

class Swecf {
public:
    using DeviceResolver = std::function<QString(int port)>;

    Swecf(DeviceResolver resolver, SerialLine line);
    ~Swecf();
    Swecf(const Swecf &) = delete;
    Swecf &operator=(const Swecf &) = delete;

    // 0 when the port opened; -1 otherwise.
    int ECFOpen(int port, int a, int b, int c);
    // Bytes written, or -1.
    int ECFWrite(const QString &command);
    // Characters received (the buffer is space-padded to `size`).
    int ECFRead(QString &buffer, int size);
    int ECFClose();

    // What went over the line (tests, diagnostics).
    QList<QByteArray> written() const { return m_written; }
    QStringList calls() const { return m_calls; }

private:
    void record(const QString &call);

    DeviceResolver m_resolver;
    SerialLine m_line;
    std::unique_ptr<QSerialPort> m_port;
    QList<QByteArray> m_written;
    QStringList m_calls;
};

} // namespace pdv::fiscal
