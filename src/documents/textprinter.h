#pragma once

#include "data/terminalsettings.h"
#include "platform/result.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace pdv::documents {

// A text printer reached by its port name ("LPT1:", "COM2:", a shared
// printer): the settings map the name to a device or file; unmapped, the
// lines go to a file of that name in the base folder's printer folder, so a
// demo shows what was printed. Lines end in CR LF; accents are removed and
// control characters dropped from each line, so data can never carry a
// printer command. Printer commands (condensed print, paper cut) go through
// writeControl().
//
// A device (anything but a regular file: a printer port, a pipe) is opened
// without waiting and every write waits at most the time limit (setting
// "Tempo_Limite_Impressora", milliseconds; 10 s by default), so a printer
// that is off, jammed or never reads makes the print fail with
// Error::Kind::Timeout instead of freezing the till.
class TextPrinter {
public:
    static constexpr int kTempoLimitePadrao = 10000;

    static Result<std::unique_ptr<TextPrinter>> open(const data::TerminalSettings &settings, const QString &port);
    // Opens a device or file path directly (tests, mapped devices).
    static Result<std::unique_ptr<TextPrinter>> openPath(const QString &path, int tempoLimiteMs = kTempoLimitePadrao);
    ~TextPrinter();
    TextPrinter(const TextPrinter &) = delete;
    TextPrinter &operator=(const TextPrinter &) = delete;

    Status line(const QString &text);
    // Text without a line end (the rest of the line follows).
    Status text(const QString &text);
    Status lines(const QStringList &texts);
    Status blankLines(int count);
    Status writeControl(const QByteArray &bytes);
    Status close();

    QString path() const { return m_path; }

    // What a line becomes on the wire (without CR LF).
    static QByteArray encode(const QString &text);

private:
    TextPrinter(QString path, int fd, bool device, int tempoLimiteMs)
        : m_path(std::move(path)), m_fd(fd), m_device(device), m_tempoLimiteMs(tempoLimiteMs)
    {
    }
    Status write(const QByteArray &bytes);

    QString m_path;
    int m_fd = -1;
    bool m_device = false;
    int m_tempoLimiteMs = kTempoLimitePadrao;
};

} // namespace pdv::documents
