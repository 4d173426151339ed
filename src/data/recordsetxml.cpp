/*
 * Turns a saved XML record set into a list of field maps. The text reader walks the stream once,
 * keeps each "row" found while inside a "data" element, and discards everything collected if the
 * XML turns out malformed or has no "data" at all. The file reader only opens the file and
 * prefixes parse errors with its path.
 */
#include "data/recordsetxml.h"

#include <QFile>
#include <QXmlStreamReader>

namespace pdv::data {

Result<QList<RegistroXml>> lerRecordsetXmlDeTexto(const QByteArray &xml)
{
    QXmlStreamReader reader(xml);
    QList<RegistroXml> out;
    bool sawData = false;
    // Counts open "data" elements, so rows in the schema part or after "data" closes are not read.
    int dataDepth = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            const QStringView name = reader.name();
            if (name == QLatin1String("data")) {
                sawData = true;
                ++dataDepth;
            } else if (dataDepth > 0 && name == QLatin1String("row")) {
                RegistroXml row;
                for (const QXmlStreamAttribute &a : reader.attributes())
                    row.insert(a.name().toString(), a.value().toString());
                out << row;
            }
        } else if (reader.isEndElement() && reader.name() == QLatin1String("data")) {
            --dataDepth;
        }
    }
    // Rows already gathered are dropped when the parse failed anywhere, so a truncated file yields
    // an error, not a partial list.
    if (reader.hasError())
        return Error::of(
            QStringLiteral("XML inválido na linha %1: %2").arg(reader.lineNumber()).arg(reader.errorString()));
    if (!sawData)
        return Error::of(QStringLiteral("o arquivo não tem registros (elemento data)"));
    return out;
}

Result<QList<RegistroXml>> lerRecordsetXml(const QString &path)
{
    QFile file(path);
    // An unopenable file is reported as NotFound; a parse failure keeps only its message, prefixed
    // with the path.
    if (!file.open(QIODevice::ReadOnly))
        return Error::of(QStringLiteral("não foi possível abrir %1 (%2)").arg(path, file.errorString()),
                         Error::Kind::NotFound);
    Result<QList<RegistroXml>> rows = lerRecordsetXmlDeTexto(file.readAll());
    if (!rows)
        return Error::of(path + QStringLiteral(": ") + rows.message());
    return rows;
}

} // namespace pdv::data
