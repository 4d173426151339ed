// The readers behind every typed, stored and imported number, date and
// document: whatever the text, no crash, and a number read is finite (a
// total never becomes "inf" or "nan").
#include "data/values.h"
#include "ui/fields.h"

#include <cmath>
#include <cstdlib>

using namespace pdv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString texto = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    QString copia = texto;
    const double numeros[] = {ui::Valor_Numerico(texto), ui::Valor_Numerico(&copia), data::numberOf(QVariant(texto))};
    for (double n : numeros)
        if (!std::isfinite(n))
            std::abort();
    (void)data::integerOf(QVariant(texto));
    (void)data::dateOf(QVariant(texto));
    (void)data::dateTimeOf(QVariant(texto));
    (void)ui::Completar_Ano(texto);
    (void)ui::cpfCnpjValido(texto);
    (void)ui::Mascara_CPF_CNPJ(ui::Somente_Digitos(texto), size % 2 == 0);
    (void)ui::Formatar_Numero(QVariant(texto), int(size % 5));
    QString pesquisa = texto;
    (void)ui::Padrao_Pesquisa(pesquisa);
    return 0;
}
