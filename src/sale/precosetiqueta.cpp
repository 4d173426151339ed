/*
 * Draws a shelf-label preview with Code 39 bars painted as rectangles, so no bar-code font is
 * needed. textoEtiqueta chooses the text to encode and wraps it in asterisks. code39 maps one
 * character to its nine narrow or wide elements from the table. desenharEtiqueta walks the
 * characters, filling the even-numbered elements as bars and leaving the odd ones as spaces.
 */
#include "sale/precosetiqueta.h"

#include <QFont>
#include <QPainter>

namespace pdv::sale {

namespace {

// 1 = wide, 0 = narrow; bar, space, bar, ... (nine elements, three wide).
struct Code39Char {
    // The character encoded, as found after upper-casing.
    char c;
    // A nine-character string of '1' and '0'.
    const char *bits;
};
const Code39Char kCode39[] = {
    {'0', "000110100"}, {'1', "100100001"}, {'2', "001100001"}, {'3', "101100000"}, {'4', "000110001"},
    {'5', "100110000"}, {'6', "001110000"}, {'7', "000100101"}, {'8', "100100100"}, {'9', "001100100"},
    {'A', "100001001"}, {'B', "001001001"}, {'C', "101001000"}, {'D', "000011001"}, {'E', "100011000"},
    {'F', "001011000"}, {'G', "000001101"}, {'H', "100001100"}, {'I', "001001100"}, {'J', "000011100"},
    {'K', "100000011"}, {'L', "001000011"}, {'M', "101000010"}, {'N', "000010011"}, {'O', "100010010"},
    {'P', "001010010"}, {'Q', "000000111"}, {'R', "100000110"}, {'S', "001000110"}, {'T', "000010110"},
    {'U', "110000001"}, {'V', "011000001"}, {'W', "111000000"}, {'X', "010010001"}, {'Y', "110010000"},
    {'Z', "011010000"}, {'-', "010000101"}, {'.', "110000100"}, {' ', "011000100"}, {'*', "010010100"},
    {'$', "010101000"}, {'/', "010100010"}, {'+', "010001010"}, {'%', "000101010"},
};

// Integer division makes the left margin 18 pixels.
constexpr int kLeft = 280 / 15; // 280 twips

} // namespace

QString code39(QChar c)
{
    // Lower-case input is accepted, so 'a' matches the 'A' entry.
    const QChar up = c.toUpper();
    for (const Code39Char &e : kCode39) {
        if (QLatin1Char(e.c) == up) {
            QString out;
            for (const char *b = e.bits; *b; ++b)
                out += *b == '1' ? QLatin1Char('w') : QLatin1Char('n');
            return out;
        }
    }
    // A character that is not in the table yields no elements. The drawing still adds the gap
    // between characters for it.
    return {};
}

QString textoEtiqueta(const QString &codigoBarra, qint64 codigo)
{
    QString texto = codigoBarra.trimmed();
    // With no bar code, the product's code is encoded; code 42 becomes "42".
    if (texto.isEmpty())
        texto = QString::number(codigo);
    // Only short texts starting with a digit are padded, so "42" becomes "000042" and "*000042*".
    // "AB" stays "*AB*".
    if (texto.size() < 6 && !texto.isEmpty() && texto.at(0).isDigit())
        texto = texto.rightJustified(6, QLatin1Char('0'));
    return QLatin1Char('*') + texto + QLatin1Char('*');
}

QImage desenharEtiqueta(const QString &nome, const QString &barras, const QString &preco, int largura, int altura)
{
    QImage img(largura, altura, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    QFont f(QStringLiteral("Courier New"), 10);
    f.setBold(true);
    f.setStyleHint(QFont::Monospace);
    p.setFont(f);
    p.setPen(Qt::black);
    const int line = p.fontMetrics().height();
    p.drawText(kLeft, line, nome);

    int x = kLeft;
    const int top = line + 6;
    // The bars leave room for the name line above and the price line below. With a 150-pixel label
    // and a 16-pixel line, they are 150 - 32 - 16 = 102 pixels tall.
    const int height = altura - 2 * line - 16;
    const int narrow = 1;
    const int wide = 3;
    for (QChar c : barras) {
        const QString elements = code39(c);
        for (int i = 0; i < elements.size(); ++i) {
            const int w = elements.at(i) == QLatin1Char('w') ? wide : narrow;
            // Even positions are bars. Odd positions are spaces, which only advance x.
            if (i % 2 == 0)
                p.fillRect(x, top, w, height, Qt::black);
            x += w;
        }
        x += narrow; // the gap between characters
    }
    // The price sits on a baseline 6 pixels above the bottom edge.
    p.drawText(kLeft, altura - 6, QStringLiteral("R$ ") + preco);
    return img;
}

} // namespace pdv::sale
