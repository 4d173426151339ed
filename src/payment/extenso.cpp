/*
 * Writes a money amount in Portuguese words. Its cents are split into six groups, trillions down
 * to centavos, and each nonzero group is named from the word tables and followed by its scale
 * word. Groups are joined with commas, and the centavos with "e".
 */
#include "payment/extenso.h"

#include "ui/fields.h"

#include <cmath>

namespace pdv::payment {

namespace {

const char *const kUnidades[] = {"",         "Um",     "Dois",      "Três",      "Quatro",  "Cinco",   "Seis",
                                 "Sete",     "Oito",   "Nove",      "Dez",       "Onze",    "Doze",    "Treze",
                                 "Quatorze", "Quinze", "Dezesseis", "Dezessete", "Dezoito", "Dezenove"};
const char *const kDezenas[] = {"",          "",         "Vinte",   "Trinta",  "Quarenta",
                                "Cinquenta", "Sessenta", "Setenta", "Oitenta", "Noventa"};
const char *const kCentenas[] = {"",           "Cento",      "Duzentos",   "Trezentos",  "Quatrocentos",
                                 "Quinhentos", "Seiscentos", "Setecentos", "Oitocentos", "Novecentos"};

struct NomeGrupo {
    const char *singular;
    const char *plural;
};
const NomeGrupo kNomes[] = {{" Trilhão", " Trilhões"}, {" Bilhão", " Bilhões"}, {" Milhão", " Milhões"},
                            {" Mil", " Mil"},          {" Real", " Reais"},     {" Centavo", " Centavos"}};

QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

QString Valor_Por_Extenso(double valor)
{
    const double arredondado = ui::Arredondar(valor, 2);
    if (arredondado <= 0 || arredondado >= 1e15)
        return {};
    // llround takes the nearest whole cent rather than truncating. For example, 1234,56 becomes
    // 123456 and the groups 0, 0, 0, 1, 234, 56.
    const qint64 emCentavos = qint64(std::llround(arredondado * 100));
    qint64 inteiro = emCentavos / 100;
    int grupos[6];
    grupos[5] = int(emCentavos % 100);
    for (int g = 4; g >= 0; --g) {
        grupos[g] = int(inteiro % 1000);
        inteiro /= 1000;
    }

    QString texto;
    bool escreveuMaior = false;
    for (int g = 0; g < 6; ++g) {
        const int v = grupos[g];
        const bool centavos = g == 5;
        if (v == 0) {
            // A zero reais group after a larger one still needs "Reais": 1.000,00 gives "Um Mil
            // Reais". Below one real nothing is written, so 0,50 gives "Cinquenta Centavos".
            if (g == 4 && escreveuMaior)
                texto += u8(kNomes[4].plural);
            continue;
        }
        if (!texto.isEmpty())
            texto += centavos ? QStringLiteral(" e ") : QStringLiteral(", ");
        bool comCentena = false;
        // Exactly 100 is "Cem"; 101 to 199 use "Cento", as 150 gives "Cento e Cinquenta".
        if (v == 100) {
            texto += QStringLiteral(" Cem ");
        } else {
            int n = v;
            if (v > 100) {
                texto += u8(kCentenas[v / 100]);
                n = v % 100;
                comCentena = true;
            }
            if (n != 0) {
                if (comCentena)
                    texto += QStringLiteral(" e ");
                if (n < 20) {
                    texto += u8(kUnidades[n]);
                } else {
                    texto += u8(kDezenas[n / 10]);
                    if (n % 10 != 0)
                        texto += QStringLiteral(" e ") + u8(kUnidades[n % 10]);
                }
            }
        }
        // The singular is used only for a group of exactly one, as in "Um Real" or "Um Centavo".
        const bool singular = v == 1 && !comCentena;
        texto += u8(singular ? kNomes[g].singular : kNomes[g].plural);
        if (!centavos)
            escreveuMaior = true;
    }
    return texto;
}

} // namespace pdv::payment
