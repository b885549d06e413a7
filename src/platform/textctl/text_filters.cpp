// The control's file filters: own format and RTF, HTML, PDF, Word through
// the converter, ANSI and DOS text.
#include "platform/atomic_write.h"
#include "platform/codepage.h"
#include "platform/textctl/converter_process.h"
#include "platform/textctl/file_kinds.h"
#include "platform/textctl/rtf_reader.h"
#include "platform/textctl/rtf_writer.h"
#include "platform/textctl/text_control.h"
#include "platform/textctl/text_format.h"
#include "platform/textctl/word_converter.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <algorithm>
#include <memory>

namespace lark {
namespace {

// A title and the reason after it: "RTF import error: ..." (the title's own
// full stop goes where a reason follows).
QString WithReason(QString title, const QString& reason) {
    if (reason.isEmpty())
        return title;
    if (title.endsWith(u'.'))
        title.chop(1);
    return title + QStringLiteral(": ") + reason;
}

// Error texts of the views' file commands, by the kind that failed.
QString ImportError(TextTransfer::Kind kind, const QString& reason = QString()) {
    switch (kind) {
    case TextTransfer::Word:
        return WithReason(QStringLiteral("DOC Import Error"), reason);
    case TextTransfer::Pdf:
        return WithReason(QStringLiteral("PDF import error."), reason);
    case TextTransfer::Html:
        return WithReason(QStringLiteral("HTML import error."), reason);
    case TextTransfer::Ansi:
    case TextTransfer::Dos:
        return WithReason(QStringLiteral("ASCII import error."), reason);
    default:
        return WithReason(QStringLiteral("RTF import error."), reason);
    }
}

QString ExportError(TextTransfer::Kind kind, const QString& reason = QString()) {
    switch (kind) {
    case TextTransfer::Html:
        return WithReason(QStringLiteral("HTML Export Filter Error"), reason);
    case TextTransfer::Word:
    case TextTransfer::Pdf:
        return WithReason(QStringLiteral("DOC Export Filter Error"), reason);
    default:
        return WithReason(QStringLiteral("RTF export filter error."), reason);
    }
}

bool WriteAll(const QString& path, const QByteArray& data, QString* error) {
    return WriteFileAtomically(path, data, error); // a failed save keeps the previous file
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

// A PDF of the text on the page set-up's paper: laid out inside the margins
// and cut into pages as printing does, so that a saved PDF and a printed
// page look alike whatever the view shows.
bool WritePdf(const QTextDocument* doc, QIODevice* out, QSizeF paperTwips, QRectF textTwips,
              QString* error) {
    if (paperTwips.width() <= 0 || paperTwips.height() <= 0 || textTwips.width() <= 0 ||
        textTwips.height() <= 0) {
        *error = QStringLiteral("The page has no room for text.");
        return false;
    }
    QPdfWriter writer(out);
    writer.setCreator(QStringLiteral("Larkspire"));
    const bool landscape = paperTwips.width() > paperTwips.height();
    const QSizeF portrait = landscape ? paperTwips.transposed() : paperTwips;
    writer.setPageLayout(QPageLayout(QPageSize(portrait / 20.0, QPageSize::Point),
                                     landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0)));
    std::unique_ptr<QTextDocument> copy(doc->clone());
    copy->setDocumentMargin(0);
    const QSizeF area(TwipsToUnits(textTwips.width()), TwipsToUnits(textTwips.height()));
    copy->setPageSize(area);
    const int pages = std::max(1, copy->pageCount());
    QPainter painter;
    if (!painter.begin(&writer)) {
        *error = QStringLiteral("The PDF file could not be written.");
        return false;
    }
    const qreal scale = writer.logicalDpiX() / 96.0;
    for (int page = 0; page < pages; ++page) {
        if (page > 0 && !writer.newPage())
            break;
        painter.save();
        painter.scale(scale, scale);
        painter.translate(TwipsToUnits(textTwips.left()), TwipsToUnits(textTwips.top()));
        painter.setClipRect(QRectF(QPointF(0, 0), area));
        painter.translate(0, -page * area.height());
        QAbstractTextDocumentLayout::PaintContext ctx;
        ctx.clip = QRectF(0, page * area.height(), area.width(), area.height());
        ctx.palette.setColor(QPalette::Text, Qt::black);
        copy->documentLayout()->draw(&painter, ctx);
        painter.restore();
    }
    if (!painter.end()) {
        *error = QStringLiteral("The PDF file could not be written.");
        return false;
    }
    return true;
}

// The declarations of one CSS block with the paragraph indents (margins and
// first-line indent) in absolute units written in pixels at 96 dpi, the
// document's unit: the HTML reader takes only pixels and em for them, so
// "margin-left: 2cm" would otherwise be lost. Other properties (font sizes
// in points) stay as they are.
QString IndentsInPixels(const QString& declarations) {
    static const QRegularExpression length(
        QStringLiteral("(-?(?:\\d+\\.?\\d*|\\.\\d+))\\s*(cm|mm|in|pt|pc)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList parts = declarations.split(u';');
    for (QString& part : parts) {
        const qsizetype colon = part.indexOf(u':');
        if (colon < 0)
            continue;
        const QString property = part.left(colon).trimmed().toLower();
        if (!property.startsWith(QLatin1String("margin")) && property != u"text-indent")
            continue;
        QString value = part.mid(colon + 1);
        QString converted;
        qsizetype at = 0;
        for (auto it = length.globalMatch(value); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const double number = m.captured(1).toDouble();
            const QString unit = m.captured(2).toLower();
            const double perUnit = unit == u"cm"   ? 96.0 / 2.54
                                   : unit == u"mm" ? 96.0 / 25.4
                                   : unit == u"in" ? 96.0
                                   : unit == u"pt" ? 96.0 / 72.0
                                                   : 16.0; // pc
            converted += value.mid(at, m.capturedStart() - at) +
                         QString::number(number * perUnit, 'f', 2) + QStringLiteral("px");
            at = m.capturedEnd();
        }
        if (at == 0)
            continue;
        part = part.left(colon + 1) + converted + value.mid(at);
    }
    return parts.join(u';');
}

// The page with the indents of its style attributes and style elements in
// pixels; the text itself is not touched.
QString HtmlWithPixelIndents(const QString& html) {
    static const QRegularExpression styleAttribute(
        QStringLiteral("(\\sstyle\\s*=\\s*)(\"[^\"]*\"|'[^']*')"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression styleElement(
        QStringLiteral("(<style\\b[^>]*>)(.*?)(</style\\s*>)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression block(QStringLiteral("\\{([^{}]*)\\}"));
    // Style elements first, then attributes; each match is rewritten in place.
    const auto rewrite = [](const QString& text, const QRegularExpression& pattern, auto change) {
        QString result;
        qsizetype from = 0;
        for (auto it = pattern.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            result += text.mid(from, m.capturedStart() - from) + change(m);
            from = m.capturedEnd();
        }
        return result + text.mid(from);
    };
    const QString out = rewrite(html, styleElement, [&](const QRegularExpressionMatch& m) {
        const QString css = rewrite(m.captured(2), block, [](const QRegularExpressionMatch& b) {
            return u'{' + IndentsInPixels(b.captured(1)) + u'}';
        });
        return m.captured(1) + css + m.captured(3);
    });
    return rewrite(out, styleAttribute, [](const QRegularExpressionMatch& m) {
        const QString quoted = m.captured(2);
        return m.captured(1) + quoted.front() + IndentsInPixels(quoted.mid(1, quoted.size() - 2)) +
               quoted.back();
    });
}

} // namespace

std::unique_ptr<QTextDocument> TextControl::NewStaging() const {
    auto staged = std::make_unique<QTextDocument>();
    staged->setUndoRedoEnabled(false);
    staged->setDefaultFont(doc_->defaultFont());
    staged->setIndentWidth(doc_->indentWidth());
    staged->setDefaultTextOption(doc_->defaultTextOption());
    staged->setDocumentMargin(doc_->documentMargin());
    // no page: nothing lays it out while it is filled
    staged->setPageSize(QSizeF(0, 0));
    return staged;
}

// The read document becomes the control's own: no copy of a long text, and
// until this point the previous text was never touched.
void TextControl::AdoptContent(std::unique_ptr<QTextDocument> staged) {
    // Long paragraphs keep their glyphs (see SetText).
    for (QTextBlock b = staged->begin(); b.isValid(); b = b.next())
        if (b.length() > kLongParagraph)
            b.layout()->setCacheEnabled(true);
    const bool undo = doc_->isUndoRedoEnabled();
    const QSizeF page = doc_->pageSize();
    QTextDocument* old = doc_;
    old->disconnect(this);
    old->documentLayout()->disconnect(this);
    staged->setParent(this);
    doc_ = staged.release();
    ConnectDocument();
    undoKinds_.clear();
    undoKindOpen_ = false;
    insertions_.clear();
    SetItemCursor(QTextCursor(doc_));
    doc_->setPageSize(page);        // laid out from here on, in steps (see SetText)
    doc_->setUndoRedoEnabled(undo); // a loaded text is nothing to undo
    delete old;
    keptFields_.clear(); // the fields of the old text go with it
    shownMarks_.clear();
    unknownMarks_.clear();
    displayBreaks_ = 0;
    textPending_ = true;
    NoteCaret(true);
}

bool TextControl::Save(TextTransfer& t) const {
    t.error.clear();
    t.cancelled = false;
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
        data = (part                 ? sel.selection().toHtml()
                : displayBreaks_ > 0 ? JoinedCopy()->toHtml()
                                     : doc_->toHtml())
                   .toUtf8();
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
        // made in memory, then written as every file is: a full disk is
        // noticed and the previous file kept
        QBuffer pdf(&data);
        if (!pdf.open(QIODevice::WriteOnly) ||
            !WritePdf(src, &pdf, printPaperTwips_, printTextTwips_, &detail)) {
            t.error = ExportError(t.kind, detail);
            return false;
        }
        if (data.isEmpty()) {
            t.error = ExportError(t.kind);
            return false;
        }
        break;
    }
    case TextTransfer::Word: {
        QTemporaryDir dir;
        const QString rtf = dir.filePath(QStringLiteral("text.rtf"));
        // a file named .docx gets the newer Word format, any other the .doc one
        const QString type =
            QFileInfo(t.filePath).suffix().compare(QLatin1String("docx"), Qt::CaseInsensitive) == 0
                ? QStringLiteral("docx")
                : QStringLiteral("doc");
        QString out;
        bool cancelled = false;
        if (!dir.isValid() || !WriteAll(rtf, RtfWriter::Write(doc_, from, to), &detail) ||
            !WordConverter::Convert(rtf, type, dir.path(), &out, &detail, 90000, t.progress,
                                    &cancelled)) {
            t.cancelled = cancelled;
            if (!cancelled)
                t.error = ExportError(t.kind, detail);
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
        t.error = ExportError(t.kind, detail);
        return false;
    }
    return true;
}

// A load that fails leaves the text as it was.
bool TextControl::Load(TextTransfer& t) {
    t.error.clear();
    t.cancelled = false;
    t.cuts = 0;
    QByteArray data = t.data;
    if (!t.filePath.isEmpty()) {
        QFile f(t.filePath);
        if (!f.open(QIODevice::ReadOnly)) {
            t.error = ImportError(t.kind, f.errorString());
            return false;
        }
        data = f.readAll();
    }
    TextTransfer::Kind kind = t.kind;
    const bool looksRight = kind == TextTransfer::Html   ? LooksLikeHtml(data)
                            : kind == TextTransfer::Word ? LooksLikeWord(data)
                                                         : true;
    if (!t.filePath.isEmpty() && !looksRight) {
        t.error = ImportError(kind, kind == TextTransfer::Html
                                        ? QStringLiteral("the file does not look like HTML")
                                        : QStringLiteral("the file does not look like a Word "
                                                         "document"));
        return false;
    }
    if (kind == TextTransfer::Word) {
        QTemporaryDir dir;
        // the converter goes by the name: the content decides it
        const QString suffix = data.startsWith(kZipFileMagic) ? QStringLiteral("docx")
                               : data.startsWith(kOleFileMagic)
                                   ? QStringLiteral("doc")
                                   : QFileInfo(t.filePath).suffix().toLower();
        const QString in = dir.filePath(QStringLiteral("text.") + suffix);
        QString out, detail;
        bool cancelled = false;
        if (!dir.isValid() || !WriteAll(in, data, &detail) ||
            !WordConverter::Convert(in, QStringLiteral("rtf"), dir.path() + QStringLiteral("/out"),
                                    &out, &detail, 90000, t.progress, &cancelled)) {
            t.cancelled = cancelled;
            if (!cancelled)
                t.error = ImportError(kind, detail);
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
    QString pdfText;
    if (kind == TextTransfer::Pdf) {
        QTemporaryDir dir;
        QString in = t.filePath, detail;
        if (in.isEmpty()) {
            in = dir.filePath(QStringLiteral("in.pdf"));
            if (!dir.isValid() || !WriteAll(in, data, &detail)) {
                t.error = ImportError(kind, detail);
                return false;
            }
        }
        bool cancelled = false;
        if (!PdfText::Read(in, &pdfText, &detail, 60000, t.progress, &cancelled)) {
            t.cancelled = cancelled;
            if (!cancelled)
                t.error = ImportError(kind, detail);
            return false;
        }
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
            RtfReadResult r;
            if (insert) {
                r = RtfReader::Insert(data, c, t.progress);
            } else {
                // Read aside, where nothing lays the text out or paints it
                // while progress lets events through; moved in when complete.
                auto staged = NewStaging();
                r = RtfReader::ReadDocument(data, staged.get(), t.progress);
                if (r.ok)
                    AdoptContent(std::move(staged));
            }
            ok = r.ok;
            t.cancelled = r.cancelled;
            if (r.cancelled)
                break; // the caller puts back what it had; nothing to tell
            if (!r.ok || !r.complete)
                t.error = ImportError(t.kind, r.error);
            break;
        }
        case TextTransfer::Html: {
            const QString html = HtmlWithPixelIndents(DecodeHtml(data));
            if (insert) {
                c.insertFragment(QTextDocumentFragment::fromHtml(html));
            } else {
                auto staged = NewStaging();
                staged->setHtml(html);
                // A long paragraph laid out whole costs seconds and tens of
                // bytes a character: shown cut, as a text file's lines are.
                const int cuts = t.cutLinesLongerThan > 0
                                     ? CutParagraphsOf(staged.get(), t.cutLinesLongerThan)
                                     : 0;
                AdoptContent(std::move(staged));
                displayBreaks_ = cuts;
                t.cuts = cuts;
            }
            break;
        }
        case TextTransfer::Pdf:
            if (insert)
                c.insertText(pdfText);
            else
                SetText(pdfText);
            break;
        case TextTransfer::Ansi:
        case TextTransfer::Dos: {
            const QString text = FromEightBit(
                data, kind == TextTransfer::Dos ? CodePage::Ibm850 : CodePage::Windows1252);
            if (insert)
                c.insertText(text);
            else
                SetText(text);
            break;
        }
        }
        if (ok && !insert) {
            fieldNumbers_.clear();
            keptFields_.clear();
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

namespace lark {

void TextControl::SetPrintPaper(const QSizeF& paperTwips, const QRectF& textRectTwips) {
    printPaperTwips_ = paperTwips;
    printTextTwips_ = textRectTwips;
}

} // namespace lark
