// libFuzzer target: the TBX reader on any bytes; what it reads, written
// again, reads back to the same entries.
#include "outside/memlexbridge/tbx.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString de = QStringLiteral("de"), en = QStringLiteral("en");
    QList<lexwright::WordListEntry> entries;
    QString error;
    if (!memlexbridge::ReadTbx(input, de, en, &entries, &error)) {
        if (error.isEmpty())
            std::abort(); // a refusal must say why
        return 0;
    }
    QList<lexwright::WordListEntry> again;
    if (!memlexbridge::ReadTbx(memlexbridge::WriteTbx(entries, de, en), de, en, &again, &error) ||
        again != entries)
        std::abort(); // our own file must read back whole
    return 0;
}
