#pragma once

// The caller-identification device ("Bina") on a serial port: plain text
// lines carrying the calling number, with "RING" lines between them.
//
// QuadroBina puts what arrives together into lines (ended by CR or LF); a
// line that outgrows any phone number without ending (a device stuck
// sending, the wrong device on the port) is thrown away up to its end.
// Formatar_Bina turns one line into the phone text the delivery screen
// shows and looks up. BinaSerial (binaserial.h) reads the port.

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace pdv::delivery {

class QuadroBina {
public:
    // Longer than any number a caller-id device sends, with room to spare.
    static constexpr qsizetype kMaximoLinha = 64;

    // The complete lines among what arrived (without CR/LF, never empty).
    QList<QByteArray> receber(const QByteArray &dados);

private:
    QByteArray m_linha;
    bool m_descartando = false;
};

// One line as the phone to look up: nothing for a "ring" line (any case)
// or a line without a visible character; 9 characters XNNNNMMMM give
// "(DD)NNNN-MMMM" with `ddd` (DDD_Bina) as two digits; 11 characters
// 0AANNNNMMMM give "(AA)NNNN-MMMM"; any other length is kept as it came,
// without control characters.
std::optional<QString> Formatar_Bina(const QByteArray &linha, int ddd);

} // namespace pdv::delivery
