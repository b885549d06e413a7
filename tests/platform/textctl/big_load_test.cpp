// Whole-document loads: read aside, moved into the control in one change,
// with progress that can cancel them.
#include "platform/textctl/rtf_reader.h"
#include "platform/textctl/rtf_writer.h"
#include "platform/textctl/text_control.h"

#include <QFile>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace lark;

namespace {

QByteArray Sample(const char* name) {
    QFile f(QStringLiteral(LARK_SAMPLES "/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool LoadRtf(TextControl& ctl, const QByteArray& data, ProgressFunction progress = {},
             TextTransfer* out = nullptr) {
    TextTransfer t;
    t.kind = TextTransfer::Rtf;
    t.selectionOnly = false;
    t.data = data;
    t.progress = std::move(progress);
    const bool ok = ctl.Load(t);
    if (out)
        *out = t;
    return ok;
}

} // namespace

// Read aside and moved in, a document is the one the reader builds in
// place: paragraph formats (the first one's too), lists, tables, pictures.
TEST(BigLoad, DocumentReadAsideEqualsTheOneReadInPlace) {
    for (const char* name : {"geschaeftsbrief.rtf", "manual-en.rtf", "long-de.rtf"}) {
        SCOPED_TRACE(name);
        const QByteArray data = Sample(name);
        ASSERT_FALSE(data.isEmpty());
        TextControl ctl;
        QTextDocument direct;
        direct.setDefaultFont(ctl.document()->defaultFont());
        ASSERT_TRUE(RtfReader::ReadDocument(data, &direct).ok);
        ASSERT_TRUE(LoadRtf(ctl, data));
        EXPECT_EQ(ctl.PlainText(), direct.toPlainText());
        EXPECT_EQ(QString::fromLatin1(RtfWriter::Write(ctl.document())).toStdString(),
                  QString::fromLatin1(RtfWriter::Write(&direct)).toStdString());
    }
}
