// What a Toledo scale (or anything else on its port) answers: never a crash,
// and a weight read is a plain number of kilograms the scale can show.
#include "sale/balancatoledo.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<double> peso = pdv::sale::lerRespostaToledo(bytes);
    if (peso && (!std::isfinite(*peso) || *peso < 0 || *peso >= 100))
        std::abort();
    return 0;
}
