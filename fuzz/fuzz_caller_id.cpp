// What a caller-id device (or anything else on its port) sends: never a
// crash, no line longer than the frame allows, and the phone it gives is
// printable text of bounded length, a "ring" never looked up.
#include "delivery/bina.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    pdv::delivery::QuadroBina quadro;
    // Split in two, as the port may hand it over.
    const qsizetype meio = size > 0 ? qsizetype(data[0]) % (bytes.size() + 1) : 0;
    QList<QByteArray> linhas = quadro.receber(bytes.left(meio));
    linhas += quadro.receber(bytes.mid(meio));
    for (const QByteArray &linha : linhas) {
        if (linha.isEmpty() || linha.size() > pdv::delivery::QuadroBina::kMaximoLinha || linha.contains('\r')
            || linha.contains('\n'))
            std::abort();
        const std::optional<QString> fone = pdv::delivery::Formatar_Bina(linha, int(size % 120));
        if (!fone)
            continue;
        if (fone->size() > linha.size() + 4 || fone->contains(QLatin1String("ring"), Qt::CaseInsensitive))
            std::abort();
        for (const QChar c : *fone)
            if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                std::abort();
    }
    return 0;
}
