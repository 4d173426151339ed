/*
 * Reads a sale written as fixed-position text. The bytes are first decoded, then split into
 * records at line ends or commas. The first record that is reached gives the discount and every
 * later non-blank record becomes an item. The first bad record stops the reading and returns a
 * Refused error naming that record, so the caller gets either a VendaTexto with at least one item
 * or nothing at all. The small helpers only slice fields by 1-based positions, turn digit fields
 * into exact numbers and strip control characters from texts.
 */
#include "sale/vendatexto.h"

#include "ui/fields.h"

#include <QStringDecoder>

namespace pdv::sale {

namespace {

// The stateless decoder runs over the whole buffer at once, so any invalid UTF-8 sequence anywhere
// sends the whole file to Latin-1, which maps every byte to a character and cannot fail.
QString decodificar(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString texto = utf8(bytes);
    if (!utf8.hasError())
        return texto;
    return QString::fromLatin1(bytes);
}

// Positions `de`..`ate` (1-based, inclusive); what the record lacks is empty.
QString campo(const QString &registro, int de, int ate)
{
    // mid past the end gives an empty or shorter string, so a short record yields blank fields
    // rather than an error, e.g. campo("ABC", 2, 5) is "BC".
    return registro.mid(de - 1, ate - de + 1);
}

// Only digits (blanks around them allowed); nullopt otherwise. Empty: 0.
std::optional<qint64> digitos(const QString &texto)
{
    // Blanks inside the digits, a sign or a decimal point all fail; a blank field runs no loop and
    // gives 0, which callers check where 0 is not allowed.
    const QString t = texto.trimmed();
    qint64 valor = 0;
    for (QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        valor = valor * 10 + (c.unicode() - '0');
    }
    return valor;
}

// Control characters would reach the printer and the coupon: dropped.
QString texto(const QString &bruto)
{
    return ui::semControle(bruto).trimmed();
}

Error recusa(int registro, const QString &motivo)
{
    return Error::of(
        QStringLiteral("Arquivo de venda inválido, registro %1: %2. Nada foi importado.").arg(registro).arg(motivo),
        Error::Kind::Refused);
}

// A whole part of up to 7 digits and a fraction of exactly `casas` digits.
std::optional<double> numero(const QString &inteiro, const QString &fracao, int casas)
{
    const auto i = digitos(inteiro);
    const auto f = digitos(fracao);
    if (!i || !f || fracao.trimmed().size() > casas)
        return std::nullopt;
    // Worked: whole part "0000012", fraction "5  ", casas 3 gives escala 1000, fr 5 padded to 500,
    // (12000 + 500) / 1000 = 12.5; a blank fraction counts as 0.
    qint64 escala = 1;
    for (int k = 0; k < casas; ++k)
        escala *= 10;
    // Exact to the last decimal: the fraction's digits are padded on the right.
    qint64 fr = *f;
    for (qsizetype k = fracao.trimmed().size(); k < casas; ++k)
        fr *= 10;
    return double(*i * escala + fr) / double(escala);
}

Result<ItemTexto> item(const QString &r, int numeroRegistro)
{
    // 66 is the last position of the unit price; the tax code at 67-72 may be absent and then
    // comes out empty.
    if (r.size() < 66)
        return recusa(numeroRegistro, QStringLiteral("registro de item incompleto"));
    ItemTexto it;
    it.registro = numeroRegistro;
    const auto codigo = digitos(campo(r, 1, 13));
    // A blank code gives 0 here and is refused like any non-positive one.
    if (!codigo || *codigo <= 0)
        return recusa(numeroRegistro, QStringLiteral("código do produto inválido"));
    it.produto = *codigo;
    it.nome = texto(campo(r, 14, 43));
    it.unidade = texto(campo(r, 44, 46));
    const auto qtde = numero(campo(r, 47, 53), campo(r, 54, 56), 3);
    if (!qtde || *qtde <= 0)
        return recusa(numeroRegistro, QStringLiteral("quantidade inválida"));
    it.quantidade = *qtde;
    const auto preco = numero(campo(r, 57, 63), campo(r, 64, 66), 3);
    // The price may be zero; only a non-numeric one is refused.
    if (!preco)
        return recusa(numeroRegistro, QStringLiteral("preço unitário inválido"));
    it.unitario = *preco;
    it.taxa = texto(campo(r, 67, 72));
    return it;
}

} // namespace

Result<VendaTexto> lerVendaTexto(const QByteArray &conteudo)
{
    // Checked on the raw bytes, before any decoding work is done.
    if (conteudo.size() > kTamanhoMaximoVendaTexto)
        return Error::of(QStringLiteral("Arquivo de venda grande demais. Nada foi importado."), Error::Kind::Refused);
    const QString tudo = decodificar(conteudo);
    VendaTexto venda;
    int numeroRegistro = 0;
    qsizetype inicio = 0;
    // The loop runs once more at the very end, so a trailing separator yields one last empty
    // record that is skipped. Blank records still take a number, so the numbers in messages count
    // them too.
    while (inicio <= tudo.size()) {
        qsizetype fim = inicio;
        while (fim < tudo.size() && tudo.at(fim) != QLatin1Char('\n') && tudo.at(fim) != QLatin1Char('\r')
               && tudo.at(fim) != QLatin1Char(','))
            ++fim;
        const QString registro = tudo.mid(inicio, fim - inicio);
        // CR LF ends one record, not two.
        if (fim + 1 < tudo.size() && tudo.at(fim) == QLatin1Char('\r') && tudo.at(fim + 1) == QLatin1Char('\n'))
            ++fim;
        inicio = fim + 1;
        ++numeroRegistro;
        if (registro.trimmed().isEmpty())
            continue;
        // Worked: positions 11-18 "00000015" and 19-20 "50" give a discount of 15.5; a header
        // shorter than 11 characters gives 0.
        if (numeroRegistro == 1) {
            const auto desconto = numero(campo(registro, 11, 18), campo(registro, 19, 20), 2);
            if (!desconto)
                return recusa(1, QStringLiteral("desconto inválido"));
            venda.desconto = *desconto;
            continue;
        }
        Result<ItemTexto> it = item(registro, numeroRegistro);
        // Items read before the bad one are dropped with the local VendaTexto.
        if (!it)
            return it.error();
        venda.itens << *it;
    }
    // A header alone, or a file of blank records, is refused here.
    if (venda.itens.isEmpty())
        return Error::of(QStringLiteral("Arquivo de venda sem itens. Nada foi importado."), Error::Kind::Refused);
    return venda;
}

} // namespace pdv::sale
