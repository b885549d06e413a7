// libFuzzer target: the message list's file reader on any bytes.
#include "msglist/message_file.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    std::vector<lark::MessageFileLine> lines;
    if (lark::ParseMessageFile(input, &lines)) {
        for (const lark::MessageFileLine& l : lines)
            if (l.sentence.contains(u'\n') || (!l.hasTranslation && !l.translation.isEmpty()))
                std::abort();
    } else if (!lines.empty()) {
        std::abort(); // a refused file gives no line
    }
    return 0;
}
