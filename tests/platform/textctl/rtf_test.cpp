#include "platform/textctl/rtf_reader.h"
#include "platform/textctl/rtf_writer.h"

#include <QFile>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace lark;

TEST(Scratch, Dump) {
    QFile f(LARK_SAMPLES "/geschaeftsbrief.rtf");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QTextDocument doc;
    auto r = RtfReader::ReadDocument(f.readAll(), &doc);
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    printf("%s\n----\n%s\n", doc.toPlainText().toUtf8().constData(), doc.toHtml().toUtf8().constData());
    printf("%s\n", RtfWriter::Write(&doc).constData());
}
