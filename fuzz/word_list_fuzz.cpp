// libFuzzer target: the word-list reader on any bytes; what it reads,
// written again, reads back to the same entries.
#include "outside/lexwright/word_list.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    QList<lexwright::WordListEntry> entries;
    QString error;
    if (!lexwright::ReadWordList(input, &entries, &error)) {
        if (error.isEmpty())
            std::abort();
        return 0;
    }
    QList<lexwright::WordListEntry> again;
    if (!lexwright::ReadWordList(lexwright::WriteWordList(entries), &again, &error) ||
        again != entries)
        std::abort();
    return 0;
}
