// A pump controller's dBase file, whatever its bytes: never a crash nor a
// read outside the copy; a file read gives fuellings with a value, a valid
// time and no more records than its bytes hold, in order.
#include "posto/arquivobomba.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const pdv::Result<pdv::posto::LeituraBomba> r = pdv::posto::lerArquivoBomba(bytes);
    if (!r)
        return 0;
    if (r->registros.size() > r->lidos || qsizetype(r->lidos) > bytes.size())
        std::abort();
    for (qsizetype i = 0; i < r->registros.size(); ++i) {
        const pdv::posto::RegistroBomba &f = r->registros.at(i);
        if (!f.data.isValid() || !(f.valor > 0) || !std::isfinite(f.valor) || !std::isfinite(f.litros))
            std::abort();
        if (i > 0 && r->registros.at(i - 1).data > f.data)
            std::abort();
    }
    return 0;
}
