// Sale files left by another system for the sale screen to import: never a
// crash, and a file read gives only items with a positive code and
// quantity, plain non-negative prices and texts without control characters.
#include "sale/vendatexto.h"

#include <cmath>
#include <cstdlib>

namespace {

bool limpo(const QString &texto, qsizetype maximo)
{
    if (texto.size() > maximo)
        return false;
    for (QChar c : texto)
        if (c.unicode() < 32 || (c.unicode() >= 127 && c.unicode() <= 0x9F))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto venda =
        pdv::sale::lerVendaTexto(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!venda)
        return 0;
    if (venda->itens.isEmpty() || !std::isfinite(venda->desconto) || venda->desconto < 0)
        std::abort();
    for (const pdv::sale::ItemTexto &i : venda->itens) {
        if (i.produto <= 0 || i.registro < 2 || !std::isfinite(i.quantidade) || i.quantidade <= 0
            || !std::isfinite(i.unitario) || i.unitario < 0)
            std::abort();
        if (!limpo(i.nome, 30) || !limpo(i.unidade, 3) || !limpo(i.taxa, 6))
            std::abort();
    }
    return 0;
}
