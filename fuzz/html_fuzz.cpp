// libFuzzer target: an HTML file as the text control opens it (the check
// of its kind, its encoding, the HTML reader), and our own HTML of what was
// read, read once more.
#include "platform/textctl/file_kinds.h"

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
    lark::LooksLikeWord(input);
    if (!lark::LooksLikeHtml(input))
        return 0;
    QTextDocument doc;
    doc.setHtml(lark::DecodeHtml(input));
    QTextDocument again;
    again.setHtml(doc.toHtml());
    return 0;
}
