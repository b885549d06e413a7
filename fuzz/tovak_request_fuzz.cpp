// libFuzzer target: what another process sends the dictionary program (the
// request record and the command line); a record read encodes to one that
// reads the same once written in the record's code page.
#include "outside/lexwright/tovak_request.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    lexwright::TovakRequest request;
    QString error;
    if (lexwright::DecodeTovakRequest(input, &request, &error)) {
        const QByteArray once = lexwright::EncodeTovakRequest(request);
        lexwright::TovakRequest again;
        if (!lexwright::DecodeTovakRequest(once, &again) ||
            lexwright::EncodeTovakRequest(again) != once)
            std::abort();
    } else if (error.isEmpty()) {
        std::abort();
    }
    lexwright::TovakRequest fromLine;
    lexwright::ParseTovakCommandLine(QString::fromUtf8(input), &fromLine);
    return 0;
}
