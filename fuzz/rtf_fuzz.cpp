// libFuzzer target: the RTF reader on any bytes, then the writer and the
// reader again on what it read.
#include "platform/textctl/rtf_reader.h"
#include "platform/textctl/rtf_writer.h"

#include <QGuiApplication>
#include <QTextDocument>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    QTextDocument doc;
    const lark::RtfReadResult r = lark::RtfReader::ReadDocument(input, &doc);
    if (!r.ok) {
        if (r.error.isEmpty())
            std::abort(); // a refusal must say why
        return 0;
    }
    const QByteArray again = lark::RtfWriter::Write(&doc);
    QTextDocument second;
    const lark::RtfReadResult r2 = lark::RtfReader::ReadDocument(again, &second);
    if (!r2.ok || !r2.complete)
        std::abort(); // our own output must read back whole
    // a partial write of the middle must read too
    const int n = doc.characterCount();
    QTextCursor c(&second);
    lark::RtfReader::Insert(lark::RtfWriter::Write(&doc, n / 3, 2 * n / 3), c);
    return 0;
}
