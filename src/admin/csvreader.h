#pragma once

#include "platform/result.h"

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QStringList>

#include <optional>

class QIODevice;

namespace pdv::admin {

// One record of a CSV file and the line of the file it starts on.
struct CsvRecord {
    int line = 0;
    QStringList fields;
};

struct CsvFile {
    QChar separator;
    QList<CsvRecord> records; // the header first; blank lines are left out
};

// Reads CSV text in UTF-8 (a byte order mark is skipped): fields separated by
// ";" or "," (whichever the header line uses more), fields in double quotes
// may hold separators, line breaks and doubled quotes. Errors name the line.
//
// Record by record from a device, holding no more than the record being
// read, so a file of any size is read in the same memory.
class CsvReader {
public:
    explicit CsvReader(QIODevice &device) : m_device(device) {}

    // The next record (the header first; blank lines are left out), or
    // nullopt at the end of the file.
    Result<std::optional<CsvRecord>> next();
    // Known once the first record was read.
    QChar separator() const { return m_separator; }

private:
    // Appends the next line of the file to m_text; false at the end.
    Result<bool> readLine();
    Status parse();

    QIODevice &m_device;
    QChar m_separator;
    QString m_text; // read, not yet parsed
    int m_fileLine = 0; // lines read so far
    int m_line = 1; // the line the parser is on
    bool m_started = false;
    bool m_ended = false;
    CsvRecord m_record{1, {}};
    QString m_field;
    bool m_quoted = false; // inside a quoted field
    bool m_afterQuote = false; // the quoted field has ended; only a separator or a line end may follow
    QList<CsvRecord> m_ready;
};

// The whole text at once (small files and tests).
Result<CsvFile> readCsv(const QByteArray &bytes);

} // namespace pdv::admin
