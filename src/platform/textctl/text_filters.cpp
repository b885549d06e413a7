// The control's file filters: own format and RTF, HTML, PDF, Word through
// the converter, ANSI and DOS text.
#include "platform/codepage.h"
#include "platform/textctl/rtf_reader.h"
#include "platform/textctl/rtf_writer.h"
#include "platform/textctl/text_control.h"
#include "platform/textctl/text_format.h"
#include "platform/textctl/word_converter.h"

#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <filesystem>
#include <memory>

namespace lark {
namespace {

constexpr double kBorderTwips = 1417; // 2.5 cm

// Error texts of the views' file commands, by the kind that failed.
QString ImportError(TextTransfer::Kind kind) {
    switch (kind) {
    case TextTransfer::Word:
        return QStringLiteral("DOC Import Error");
    case TextTransfer::Ansi:
    case TextTransfer::Dos:
    case TextTransfer::Pdf:
        return QStringLiteral("ASCII import error.");
    default:
        return QStringLiteral("RTF import error.");
    }
}

QString ExportError(TextTransfer::Kind kind) {
    switch (kind) {
    case TextTransfer::Html:
        return QStringLiteral("HTML Export Filter Error");
    case TextTransfer::Word:
    case TextTransfer::Pdf:
        return QStringLiteral("DOC Export Filter Error");
    default:
        return QStringLiteral("RTF export filter error.");
    }
}

bool WriteAll(const QString& path, const QByteArray& data, QString* error) {
    QSaveFile file(path); // a failed save keeps the previous file
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

QByteArray ToEightBit(const QString& text, CodePage cp) {
    QString t = text;
    t.replace(QChar::LineSeparator, QLatin1Char('\n'));
    t.replace(QChar(0xFFFC), QString());
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return ToCodePage(t, cp);
}

QString FromEightBit(QByteArray bytes, CodePage cp) {
    bytes.replace('\0', '\x02');
    QString t = FromCodePage(bytes, cp);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

// The PDF's pages hold the control's page extent inside borders of 2.5 cm.
QByteArray WritePdf(const QTextDocument* doc, const QString& path, QSizeF extentTwips,
                    QString* error) {
    std::unique_ptr<QTemporaryDir> tmp;
    QString target = path;
    if (target.isEmpty()) {
        tmp = std::make_unique<QTemporaryDir>();
        target = tmp->filePath(QStringLiteral("out.pdf"));
    }
    {
        QPdfWriter writer(target);
        writer.setCreator(QStringLiteral("Larkspire"));
        const double mm = 25.4 / 1440.0;
        const QSizeF paper((extentTwips.width() + 2 * kBorderTwips) * mm,
                           (extentTwips.height() + 2 * kBorderTwips) * mm);
        const double b = kBorderTwips * mm;
        writer.setPageLayout(QPageLayout(QPageSize(paper, QPageSize::Millimeter),
                                         QPageLayout::Portrait, QMarginsF(b, b, b, b),
                                         QPageLayout::Millimeter));
        std::unique_ptr<QTextDocument> copy(doc->clone());
        copy->print(&writer);
    }
    QFile f(target);
    if (!f.open(QIODevice::ReadOnly) || f.size() == 0) {
        *error = QStringLiteral("The PDF file could not be written.");
        return {};
    }
    return f.readAll();
}

} // namespace

bool TextControl::Save(TextTransfer& t) const {
    t.error.clear();
    const QTextCursor sel = Cursor();
    const bool part = t.selectionOnly && sel.hasSelection();
    const int from = part ? sel.selectionStart() : 0;
    const int to = part ? sel.selectionEnd() : -1;
    QByteArray data;
    QString detail;
    switch (t.kind) {
    case TextTransfer::Own:
    case TextTransfer::Rtf:
        data = RtfWriter::Write(doc_, from, to, part);
        break;
    case TextTransfer::Html:
        data = (part ? sel.selection().toHtml() : doc_->toHtml()).toUtf8();
        break;
    case TextTransfer::Ansi:
    case TextTransfer::Dos: {
        const QString text = part ? PlainText().mid(from, to - from) : PlainText();
        data = ToEightBit(text,
                          t.kind == TextTransfer::Dos ? CodePage::Ibm850 : CodePage::Windows1252);
        break;
    }
    case TextTransfer::Pdf: {
        std::unique_ptr<QTextDocument> copy;
        const QTextDocument* src = doc_;
        if (part) {
            copy = std::make_unique<QTextDocument>();
            QTextCursor(copy.get()).insertFragment(sel.selection());
            src = copy.get();
        }
        // normal view has no page height: an A4 page's then
        const QSizeF extent(pageWidthTwips_,
                            pageHeightTwips_ > 0 ? pageHeightTwips_ : 16838 - 2 * kBorderTwips);
        if (!t.filePath.isEmpty()) {
            const QString part = QFileInfo(t.filePath).absoluteFilePath() + QStringLiteral(".part");
            if (WritePdf(src, part, extent, &detail).isEmpty()) {
                QFile::remove(part);
                t.error = ExportError(t.kind) + QStringLiteral(": ") + detail;
                return false;
            }
            // replaced in one step: a failed save keeps the previous file
            std::error_code ec;
            std::filesystem::rename(part.toStdString(), t.filePath.toStdString(), ec);
            if (ec) {
                QFile::remove(part);
                t.error = ExportError(t.kind) + QStringLiteral(": ") +
                          QString::fromStdString(ec.message());
                return false;
            }
            return true;
        }
        data = WritePdf(src, QString(), extent, &detail);
        if (data.isEmpty()) {
            t.error = ExportError(t.kind) + QStringLiteral(": ") + detail;
            return false;
        }
        break;
    }
    case TextTransfer::Word: {
        QTemporaryDir dir;
        const QString rtf = dir.filePath(QStringLiteral("text.rtf"));
        QString out;
        if (!dir.isValid() || !WriteAll(rtf, RtfWriter::Write(doc_, from, to), &detail) ||
            !WordConverter::Convert(rtf, QStringLiteral("doc"), dir.path(), &out, &detail)) {
            t.error = ExportError(t.kind) + QStringLiteral(": ") + detail;
            return false;
        }
        QFile f(out);
        if (!f.open(QIODevice::ReadOnly)) {
            t.error = ExportError(t.kind);
            return false;
        }
        data = f.readAll();
        break;
    }
    }
    if (t.filePath.isEmpty()) {
        t.data = data;
        return true;
    }
    if (!WriteAll(t.filePath, data, &detail)) {
        t.error = ExportError(t.kind) + QStringLiteral(": ") + detail;
        return false;
    }
    return true;
}

// A load that fails leaves the text as it was.
bool TextControl::Load(TextTransfer& t) {
    t.error.clear();
    QByteArray data = t.data;
    if (!t.filePath.isEmpty()) {
        QFile f(t.filePath);
        if (!f.open(QIODevice::ReadOnly)) {
            t.error = ImportError(t.kind) + QStringLiteral(": ") + f.errorString();
            return false;
        }
        data = f.readAll();
    }
    TextTransfer::Kind kind = t.kind;
    if (kind == TextTransfer::Word) {
        QTemporaryDir dir;
        QString suffix = QFileInfo(t.filePath).suffix().toLower();
        if (suffix != QLatin1String("docx"))
            suffix = data.startsWith("PK") ? QStringLiteral("docx") : QStringLiteral("doc");
        const QString in = dir.filePath(QStringLiteral("text.") + suffix);
        QString out, detail;
        if (!dir.isValid() || !WriteAll(in, data, &detail) ||
            !WordConverter::Convert(in, QStringLiteral("rtf"), dir.path() + QStringLiteral("/out"),
                                    &out, &detail)) {
            t.error = ImportError(kind) + QStringLiteral(": ") + detail;
            return false;
        }
        QFile f(out);
        if (!f.open(QIODevice::ReadOnly)) {
            t.error = ImportError(kind);
            return false;
        }
        data = f.readAll();
        kind = TextTransfer::Rtf;
    }
    const bool insert = t.selectionOnly;
    bool ok = true;
    {
        ++internalDepth_;
        QTextCursor c = Cursor();
        switch (kind) {
        case TextTransfer::Own:
        case TextTransfer::Rtf:
        case TextTransfer::Word: {
            if (data.trimmed().isEmpty() && !insert) {
                doc_->clear(); // an empty RTF file is an empty text
                break;
            }
            const RtfReadResult r =
                insert ? RtfReader::Insert(data, c) : RtfReader::ReadDocument(data, doc_);
            ok = r.ok;
            if (!r.ok || !r.complete)
                t.error = ImportError(t.kind) + QStringLiteral(": ") + r.error;
            break;
        }
        case TextTransfer::Html: {
            const QString html = QString::fromUtf8(data);
            if (insert)
                c.insertFragment(QTextDocumentFragment::fromHtml(html));
            else
                doc_->setHtml(html);
            break;
        }
        case TextTransfer::Ansi:
        case TextTransfer::Dos:
        case TextTransfer::Pdf: {
            const QString text = FromEightBit(
                data, kind == TextTransfer::Dos ? CodePage::Ibm850 : CodePage::Windows1252);
            if (insert)
                c.insertText(text);
            else
                doc_->setPlainText(text);
            break;
        }
        }
        if (ok && !insert) {
            fieldNumbers_.clear();
            currentField_ = 0;
            SetItemCursor(QTextCursor(doc_));
        } else if (ok) {
            SetItemCursor(c);
        }
        --internalDepth_;
    }
    Flush();
    return ok;
}

} // namespace lark
