/*
 * Pure functions with no state shared between calls: each takes values and settings and returns a
 * figure, a parsed label or code, or a yes/no. Money and quantities go through ui::Arredondar and
 * ui::Truncar at fixed decimal places, so binary noise from multiplying and dividing never reaches
 * a total. Text inputs are checked digit by digit before any number is read from them.
 */
#include "sale/itemregras.h"

#include "fiscal/capabilities.h"
#include "ui/fields.h"

#include <QStringList>

#include <cmath>

namespace pdv::sale {

namespace {

// True only for non-empty text made wholly of ASCII 0-9, so signs, spaces, decimal points and
// letters all fail.
bool soDigitos(const QString &s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

double totalItem(double quantidade, double unitario, bool truncar, int casasValor)
{
    // Rounding to five places first clears float noise, so a product such as 9.2599999 is not
    // truncated down a cent.
    const double cinco = ui::Arredondar(quantidade * unitario, 5);
    return truncar ? ui::Truncar(cinco, 2) : ui::Arredondar(cinco, casasValor);
}

double quantidadePorTotal(double total, double unitario, int casasQtde)
{
    if (total <= 0 || unitario <= 0)
        return 0;
    // Example: 10 / 3 rounds to 3.333; 3.333 x 3 = 9.999 is below 10, so one step gives 3.334.
    // Steps are always a thousandth, whatever casasQtde is.
    double q = ui::Arredondar(total / unitario, casasQtde);
    // Each step adds a thousandth, so the loop ends long before this bound;
    // the bound only keeps a wild input from spinning.
    for (int passos = 0; passos < 100000 && ui::Arredondar(q * unitario, 8) < total; ++passos)
        q = ui::Arredondar(q + 0.001, 3);
    return q;
}

double precoComDesconto(double unitario, double percentual, int casasValor)
{
    if (percentual == 0)
        return unitario;
    return ui::Arredondar(unitario - unitario * percentual / 100.0, casasValor);
}

double precoComFator(double unitario, double fator, int casasValor)
{
    return ui::Arredondar(fator * unitario, casasValor);
}

std::optional<EtiquetaBalanca> lerEtiqueta(const QString &codigo, int modeloEan13)
{
    if (codigo.size() != 13 || !soDigitos(codigo))
        return std::nullopt;
    const QChar primeiro = codigo.at(0);
    if (primeiro != QLatin1Char('2') && primeiro != QLatin1Char('0'))
        return std::nullopt;
    EtiquetaBalanca e;
    e.codigoBusca = primeiro == QLatin1Char('2') ? codigo.left(7) : codigo;
    // Any model other than 1 reads a price from the code.
    e.precoNoCodigo = modeloEan13 != 1;
    if (e.precoNoCodigo)
        e.valor = codigo.mid(7, 3).toInt() + codigo.mid(10, 2).toInt() / 100.0;
    else
        e.peso = codigo.mid(7, 2).toInt() + codigo.mid(9, 3).toInt() / 1000.0;
    // Both figures are rounded; the one the model does not read stays 0.
    e.valor = ui::Arredondar(e.valor, 2);
    e.peso = ui::Arredondar(e.peso, 3);
    return e;
}

std::optional<Asterisco> separarAsterisco(const QString &texto)
{
    const qsizetype pos = texto.indexOf(QLatin1Char('*'));
    if (pos < 0)
        return std::nullopt;
    Asterisco a;
    const QString antes = texto.left(pos).trimmed();
    // A non-numeric prefix, including an empty one, keeps the default of 1.
    if (ui::isNumeric(antes))
        a.quantidade = ui::Valor_Numerico(antes);
    if (a.quantidade > 10000)
        a.quantidade = 1;
    a.resto = texto.mid(pos + 1);
    return a;
}

std::optional<qint64> codigoEspecifico(const QString &texto, int tamanho, int inicio, int tamanhoCodigo)
{
    const QString t = texto.trimmed();
    if (tamanho <= 0 || t.size() != tamanho || tamanhoCodigo <= 0)
        return std::nullopt;
    // An inicio below 1 counts as 1. A slice that runs past the end comes back shorter and must
    // still be all digits.
    return codigoNumerico(t.mid(qMax(inicio, 1) - 1, tamanhoCodigo));
}

std::optional<qint64> codigoNumerico(const QString &texto)
{
    // Eighteen digits always fit in a qint64, so toLongLong cannot overflow here.
    if (!soDigitos(texto) || texto.size() > 18)
        return std::nullopt;
    return texto.toLongLong();
}

QString taxaParaModelo(const QString &modelo, const QString &taxa)
{
    return fiscal::taxCodeFor(fiscal::fiscalModelOf(modelo).model, taxa);
}

bool unidadeFracionaria(const QString &unidade, const QString &lista)
{
    const QString u = unidade.trimmed();
    if (u.isEmpty())
        return false;
    // Empty entries are dropped and each entry is trimmed, so "kg||lt " still matches "LT".
    const QStringList unidades = lista.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    for (const QString &x : unidades)
        if (x.trimmed().compare(u, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool temFracao(double quantidade)
{
    // Rounding to six places first keeps 2.9999999 from counting as a fraction.
    const double q = ui::Arredondar(quantidade, 6);
    return q != std::floor(q);
}

} // namespace pdv::sale
