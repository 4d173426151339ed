#pragma once

// The pump controller's file of one pump: a dBase table with the fields
// Data (a date field, or text), Hora (text "hh:mm:ss"), Litros and Valor
// (numbers). It is read through shapelib's DBF functions from a copy taken
// in one read, so a controller writing the file meanwhile can only make the
// copy end early: a record still being appended is left for the next pass.
//
// Everything in the file is outside input: the header is checked against
// the bytes really there before shapelib sees it, and a file that does not
// hold the four fields with their types is refused whole with the reason.

#include "platform/result.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>

namespace pdv::posto {

// One fuelling as the controller wrote it.
struct RegistroBomba {
    QDateTime data; // Data + Hora, to the second
    double litros = 0;
    double valor = 0;
};

struct LeituraBomba {
    QList<RegistroBomba> registros; // Valor > 0 and a valid date, by Data, Hora
    int lidos = 0; // records read (deleted and refused ones included)
    bool incompleto = false; // the last record was still being written
};

// A copy larger than this is not a pump's file.
inline constexpr qint64 kMaximoArquivoBomba = 64ll * 1024 * 1024;

// Reads a whole file's bytes. A refusal says what is wrong with the file.
Result<LeituraBomba> lerArquivoBomba(const QByteArray &conteudo);

} // namespace pdv::posto
