#pragma once

#include "platform/result.h"

#include <QList>
#include <QMap>
#include <QString>

namespace pdv::data {

// One record of a saved record set: field name to value, as written.
using RegistroXml = QMap<QString, QString>;

// Reads a record set saved as XML (the back office ships the fiscal code
// tables this way): every element named "row" (any namespace prefix, as in
// "z:row") inside the "data" element is one record, its attributes the
// fields; a field the record leaves out is absent from its map. The schema
// part of the file is not needed and is skipped. A file that is not
// well-formed XML, or holds no "data" element, is refused with the line
// where it went wrong: nothing is read from a file that may be cut short.
Result<QList<RegistroXml>> lerRecordsetXml(const QString &path);
Result<QList<RegistroXml>> lerRecordsetXmlDeTexto(const QByteArray &xml);

} // namespace pdv::data
