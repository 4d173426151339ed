/*
 * Splits the caller-id byte stream into lines and turns one line into the phone text to look up.
 * QuadroBina::receber keeps the partial line and a discard flag between calls, so a line split
 * across two reads comes out whole. Formatar_Bina keeps no state.
 */
#include "delivery/bina.h"

#include "platform/logging.h"

namespace pdv::delivery {

QList<QByteArray> QuadroBina::receber(const QByteArray &dados)
{
    QList<QByteArray> linhas;
    // CR and LF both end a line. With CRLF the LF finds an empty buffer and yields nothing, so
    // each line is returned once.
    for (const char c : dados) {
        if (c == '\r' || c == '\n') {
            if (!m_descartando && !m_linha.isEmpty())
                linhas << m_linha;
            m_linha.clear();
            m_descartando = false;
            continue;
        }
        if (m_descartando)
            continue;
        // The check runs before appending: a 64-byte line is kept, but a 65th byte drops it along
        // with every byte up to the next CR or LF.
        if (m_linha.size() >= kMaximoLinha) {
            qCWarning(lcDevice) << "caller id: a line longer than" << kMaximoLinha << "bytes was dropped";
            m_linha.clear();
            m_descartando = true;
            continue;
        }
        m_linha += c;
    }
    return linhas;
}

std::optional<QString> Formatar_Bina(const QByteArray &linha, int ddd)
{
    QString texto;
    for (const char c : linha) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u != 0x7f)
            texto += QChar::fromLatin1(c);
    }
    if (texto.trimmed().isEmpty() || texto.contains(QLatin1String("ring"), Qt::CaseInsensitive))
        return std::nullopt;
    const auto doisDigitos = [](qint64 n) { return QStringLiteral("%1").arg(n % 100, 2, 10, QLatin1Char('0')); };
    if (texto.size() == 9)
        return QStringLiteral("(") + doisDigitos(qMax(0, ddd)) + QStringLiteral(")") + texto.mid(1, 4)
            + QStringLiteral("-") + texto.right(4);
    if (texto.size() == 11) {
        // Val(): the leading digits of the two characters, 0 without any.
        QString area;
        for (const QChar c : texto.mid(1, 2)) {
            if (!c.isDigit())
                break;
            area += c;
        }
        return QStringLiteral("(") + doisDigitos(area.toLongLong()) + QStringLiteral(")") + texto.mid(3, 4)
            + QStringLiteral("-") + texto.right(4);
    }
    return texto;
}

} // namespace pdv::delivery
