/*
 * Builds a dBase file with shapelib: it creates the file, adds each field from a
 * "Name:Type:width:decimals" spec, writes each record's four values by the field's native type,
 * then marks deleted records. It returns false when the file or a field cannot be created.
 */
#include "arquivoteste.h"

#include <QStringList>

#include <shapefil.h>

namespace pdv::test {

bool escreverArquivoBomba(const QString &caminho, const QList<RegistroTeste> &registros, const QStringList &campos)
{
    // A given spec needs four colon-separated parts, or p.at() goes out of range.
    const QStringList definicao = campos.isEmpty()
        ? QStringList{QStringLiteral("Data:D:8:0"), QStringLiteral("Hora:C:8:0"), QStringLiteral("Litros:N:10:3"),
                      QStringLiteral("Valor:N:12:2")}
        : campos;
    DBFHandle h = DBFCreate(caminho.toLocal8Bit().constData());
    if (!h)
        return false;
    for (const QString &c : definicao) {
        const QStringList p = c.split(QLatin1Char(':'));
        // A negative return means the field was refused; the handle is closed before giving up.
        if (DBFAddNativeFieldType(h, p.at(0).toLatin1().constData(), p.at(1).at(0).toLatin1(), p.at(2).toInt(),
                                  p.at(3).toInt())
            < 0) {
            DBFClose(h);
            return false;
        }
    }
    for (int i = 0; i < registros.size(); ++i) {
        const RegistroTeste &r = registros.at(i);
        // Values always go in the order date, time, litres, value, and field f takes value f. An
        // invalid QDateTime gives an empty date, which is written as null.
        const QList<QByteArray> valores{r.data.date().toString(QStringLiteral("yyyyMMdd")).toLatin1(),
                                        r.data.time().toString(QStringLiteral("HH:mm:ss")).toLatin1(),
                                        QByteArray::number(r.litros, 'f', 3), QByteArray::number(r.valor, 'f', 2)};
        for (int f = 0; f < definicao.size() && f < valores.size(); ++f) {
            const char tipo = DBFGetNativeFieldType(h, f);
            // shapelib writes a date field as the number yyyymmdd.
            if (tipo == 'D' && valores.at(f).isEmpty())
                DBFWriteNULLAttribute(h, i, f);
            else if (tipo == 'D')
                DBFWriteIntegerAttribute(h, i, f, valores.at(f).toInt());
            else if (tipo == 'N' || tipo == 'F')
                DBFWriteDoubleAttribute(h, i, f, valores.at(f).toDouble());
            else
                DBFWriteStringAttribute(h, i, f, valores.at(f).constData());
        }
        // The deletion mark is set after the values, so a deleted record still carries its data.
        if (r.apagado)
            DBFMarkRecordDeleted(h, i, 1);
    }
    DBFClose(h);
    return true;
}

} // namespace pdv::test
