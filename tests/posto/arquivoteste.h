#pragma once

// Writes pump controller files for the tests and the benchmark with the
// same library the program reads them with (shapelib).

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace pdv::test {

struct RegistroTeste {
    QDateTime data;
    double litros = 0;
    double valor = 0;
    bool apagado = false;
};

// A fuelling's time on a day of March.
inline QDateTime quando(int dia, int h, int m, int s, int ano = 2025)
{
    return QDateTime(QDate(ano, 3, dia), QTime(h, m, s));
}

// Fields Data (D 8), Hora (C 8), Litros (N 10.3), Valor (N 12.2), or the
// ones given as "Name:Type:width:decimals" (same order of values).
bool escreverArquivoBomba(const QString &caminho, const QList<RegistroTeste> &registros,
                          const QStringList &campos = {});

} // namespace pdv::test
