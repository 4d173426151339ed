#pragma once

#include "platform/result.h"

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QStringList>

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
Result<CsvFile> readCsv(const QByteArray &bytes);

} // namespace pdv::admin
