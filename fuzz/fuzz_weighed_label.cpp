// Weighed-goods labels as scanned or typed, in both label models: never a
// crash; a label read gives a lookup code taken from the label and a price
// or weight that is a plain, non-negative number.
#include "sale/itemregras.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const int modelo = data[0] % 3 - 1; // -1 (unknown), 0 (price) or 1 (weight)
    const QString codigo = QString::fromLatin1(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const auto e = pdv::sale::lerEtiqueta(codigo, modelo);
    if (!e)
        return 0;
    if (!codigo.startsWith(e->codigoBusca))
        std::abort();
    if (!std::isfinite(e->valor) || !std::isfinite(e->peso) || e->valor < 0 || e->peso < 0)
        std::abort();
    return 0;
}
