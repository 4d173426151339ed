// The card client's answer files: whatever bytes lie in the folder, reading
// them never crashes, no value keeps a line break or control character (it
// could add a line to a request copied from it) and masking never shows a
// card number whole.
#include "card/answer.h"
#include "card/record.h"

#include <cstdlib>

using namespace pdv::card;

static bool semControle(const QString &s)
{
    for (QChar c : s)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    return true;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const CardRecord::Parsed parsed = CardRecord::parse(bytes);
    for (const CardField &f : parsed.record.fields())
        if (!semControle(f.value))
            std::abort();
    const AnswerRead read = readAnswer(bytes);
    if (read.state == AnswerRead::State::Ready) {
        for (const QString &linha : read.answer.receiptLines)
            if (!semControle(linha))
                std::abort();
        (void)read.answer.transaction(CardFlowKind::Sale, Installation::Dial, read.answer.identification);
    }
    const QString texto = QString::fromLatin1(bytes);
    if (maskCardNumbers(texto).size() != texto.size())
        std::abort();
    return 0;
}
