#pragma once

#include "data/terminalsettings.h"
#include "platform/result.h"

#include <QByteArray>
#include <QFile>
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
class TextPrinter {
public:
    static Result<std::unique_ptr<TextPrinter>> open(const data::TerminalSettings &settings, const QString &port);
    // Opens a device or file path directly (tests, mapped devices).
    static Result<std::unique_ptr<TextPrinter>> openPath(const QString &path);
    ~TextPrinter();

    Status line(const QString &text);
    Status lines(const QStringList &texts);
    Status blankLines(int count);
    Status writeControl(const QByteArray &bytes);
    Status close();

    QString path() const { return m_file.fileName(); }

    // What a line becomes on the wire (without CR LF).
    static QByteArray encode(const QString &text);

private:
    explicit TextPrinter(const QString &path) : m_file(path) {}
    Status write(const QByteArray &bytes);

    QFile m_file;
};

} // namespace pdv::documents
