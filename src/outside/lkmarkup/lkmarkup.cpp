#include "outside/lkmarkup/lkmarkup.h"

#include "platform/textctl/rtf_reader.h"
#include "platform/textctl/text_format.h"

#include <QFont>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <vector>

namespace lkmarkup {
namespace {

// What makes two characters look different in the sentence: weight, slant,
// lines, colour, font face and size.
struct FormatKey {
    bool bold = false, italic = false, underline = false, strike = false;
    bool hasColor = false;
    QRgb color = 0;
    QString family;
    double points = 0;
    bool operator==(const FormatKey&) const = default;
};

FormatKey KeyOf(const QTextCharFormat& f) {
    FormatKey k;
    k.bold = f.fontWeight() >= QFont::DemiBold;
    k.italic = f.fontItalic();
    k.underline = f.fontUnderline();
    k.strike = f.fontStrikeOut();
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush) {
        k.hasColor = true;
        k.color = f.foreground().color().rgba();
    }
    const QStringList families = f.fontFamilies().toStringList();
    if (!families.isEmpty())
        k.family = families.first();
    if (f.hasProperty(QTextFormat::FontPointSize))
        k.points = f.fontPointSize();
    return k;
}

// A format as the rendering takes it over: marks and fields of the source
// control do not travel.
QTextCharFormat Portable(QTextCharFormat f) {
    f.clearProperty(lark::kFieldIdProperty);
    f.clearProperty(lark::kUnknownWordProperty);
    f.clearProperty(lark::kSavedUnderlineProperty);
    f.clearProperty(QTextFormat::AnchorHref);
    f.setAnchor(false);
    return f;
}

struct Run {
    int first = 0; // positions in Source::chars, inclusive
    int last = 0;
    QTextCharFormat format;
};

// The saved sentence, character by character, with its runs.
struct Source {
    bool ok = false;
    QString chars; // paragraph ends and line breaks as '\n', as in the view's plain text
    bool lineBreaksOnly = false; // the sentence's '\n' are all line breaks in a paragraph
    std::vector<QTextCharFormat> formats;
    int first = -1; // first and last character that is not white space
    int last = -1;
    QTextCharFormat base;
    std::vector<Run> runs; // run N of the tagged form is runs[N - 1]
};

Source ReadSource(const lark::TextTransfer& saved) {
    Source s;
    if ((saved.kind != lark::TextTransfer::Own && saved.kind != lark::TextTransfer::Rtf) ||
        !saved.filePath.isEmpty() || saved.data.trimmed().isEmpty())
        return s;
    QTextDocument doc;
    if (!lark::RtfReader::ReadDocument(saved.data, &doc).ok)
        return s;
    std::vector<int> paragraphEnds;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (b != doc.begin()) {
            paragraphEnds.push_back(int(s.chars.size()));
            s.chars += u'\n';
            s.formats.push_back(s.formats.empty() ? b.charFormat() : s.formats.back());
        }
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            const QString t = fr.text();
            const QTextCharFormat f = fr.charFormat();
            for (QChar c : t) {
                if (c == QChar::ObjectReplacementCharacter)
                    continue; // images do not reach the engine's text
                if (c == QChar::LineSeparator)
                    c = u'\n';
                else if (c == QChar::Nbsp)
                    c = u' ';
                s.chars += c;
                s.formats.push_back(f);
            }
        }
    }
    for (int i = 0; i < int(s.chars.size()); ++i)
        if (!s.chars.at(i).isSpace()) {
            if (s.first < 0)
                s.first = i;
            s.last = i;
        }
    if (s.first < 0)
        return s; // no text: no format to take from it
    // Inside the sentence (white space around it aside) only line breaks:
    // a line break of the translation is one too, not a new paragraph.
    s.lineBreaksOnly = std::none_of(paragraphEnds.begin(), paragraphEnds.end(),
                                    [&s](int p) { return p > s.first && p < s.last; });
    s.base = Portable(s.formats[size_t(s.first)]);
    const FormatKey baseKey = KeyOf(s.base);

    // Characters of one look form a group; white space never splits a group
    // (it joins the group on both its sides) and never begins or ends one.
    int groupFirst = s.first, groupLast = s.first;
    FormatKey groupKey = baseKey;
    auto close = [&] {
        if (!(groupKey == baseKey))
            s.runs.push_back({groupFirst, groupLast, Portable(s.formats[size_t(groupFirst)])});
    };
    for (int i = s.first; i <= s.last; ++i) {
        if (s.chars.at(i).isSpace())
            continue;
        const FormatKey k = KeyOf(s.formats[size_t(i)]);
        if (k == groupKey) {
            groupLast = i;
            continue;
        }
        close();
        groupFirst = groupLast = i;
        groupKey = k;
    }
    close();
    s.ok = true;
    return s;
}

const QRegularExpression& TagPattern() {
    static const QRegularExpression re(QStringLiteral("<(/?)hp([^<>]*)>"));
    return re;
}

} // namespace

int ConvertText2LKML(const lark::TextTransfer& saved, QString& text, int sentTab) {
    (void)sentTab; // a cell's sentence has the same character formats
    if (text.isEmpty() || text.contains(QLatin1String("<hp")) ||
        text.contains(QLatin1String("</hp")))
        return 0; // the writer's own "<hp" would be taken for a tag
    const Source s = ReadSource(saved);
    if (!s.ok || s.runs.empty())
        return 0;
    // Where the plain text stands in the saved sentence (the saved one may
    // carry white space around it).
    qsizetype offset = -1;
    if (QStringView(s.chars).mid(s.first).startsWith(text))
        offset = s.first;
    else
        offset = s.chars.indexOf(text);
    if (offset < 0)
        return 0;
    const int end = int(offset + text.size()); // one past
    std::vector<QString> before(size_t(text.size()) + 1), after(size_t(text.size()) + 1);
    bool tagged = false;
    for (size_t n = 0; n < s.runs.size(); ++n) {
        int a = std::max(s.runs[n].first, int(offset));
        int z = std::min(s.runs[n].last, end - 1);
        while (a <= z && s.chars.at(a).isSpace())
            ++a;
        while (z >= a && s.chars.at(z).isSpace())
            --z;
        if (a > z)
            continue; // outside the text: its number stays unused
        const QString number = QString::number(n + 1);
        before[size_t(a - offset)] += QStringLiteral("<hp") + number + u'>';
        after[size_t(z - offset + 1)].prepend(QStringLiteral("</hp") + number + u'>');
        tagged = true;
    }
    if (!tagged)
        return 0;
    QString out;
    out.reserve(text.size() + 16);
    for (int i = 0; i <= int(text.size()); ++i) {
        out += after[size_t(i)];
        out += before[size_t(i)];
        if (i < int(text.size()))
            out += text.at(i);
    }
    if (out.size() > kMaxLKMLLength)
        return 0;
    text = out;
    return 1;
}

void OutSentClearTags(QString& result) {
    result.remove(TagPattern());
}

namespace {

using Pieces = std::vector<std::pair<QString, QTextCharFormat>>;

// The translation in pieces of one format each: tags select the format of
// the source run of their number.
Pieces PiecesOf(const Source& s, const QString& lkml) {
    Pieces pieces;
    std::vector<int> open; // numbers of the open tags, innermost last
    auto current = [&]() -> QTextCharFormat {
        if (open.empty())
            return s.base;
        const int n = open.back();
        return n >= 1 && n <= int(s.runs.size()) ? s.runs[size_t(n - 1)].format : s.base;
    };
    QString piece;
    auto flush = [&] {
        if (!piece.isEmpty())
            pieces.emplace_back(piece, current());
        piece.clear();
    };
    for (int i = 0; i < int(lkml.size());) {
        if (lkml.at(i) == u'\n' && s.lineBreaksOnly) {
            piece += QChar::LineSeparator;
            ++i;
            continue;
        }
        if (lkml.at(i) == u'<') {
            const QRegularExpressionMatch m =
                TagPattern().match(lkml, i, QRegularExpression::NormalMatch,
                                   QRegularExpression::AnchorAtOffsetMatchOption);
            if (m.hasMatch()) {
                flush();
                bool isNumber = false;
                const int n = m.captured(2).toInt(&isNumber);
                if (isNumber && m.captured(1).isEmpty()) {
                    open.push_back(n);
                } else if (isNumber) {
                    for (auto it = open.rbegin(); it != open.rend(); ++it)
                        if (*it == n) {
                            open.erase(std::next(it).base());
                            break;
                        }
                }
                i = int(m.capturedEnd());
                continue;
            }
        }
        piece += lkml.at(i);
        ++i;
    }
    flush();
    return pieces;
}

// A font name a formatted transfer carries as it is.
bool PlainFontName(const QString& name) {
    return name == name.trimmed() && std::all_of(name.begin(), name.end(), [](QChar c) {
               return c.unicode() >= 0x20 && c.unicode() < 0x7F && c != u';' && c != u'{' &&
                      c != u'}' && c != u'\\';
           });
}

// The format a character comes back with from a formatted transfer (saved
// to memory and loaded again): face, size, weight, slant, lines, colours
// and raised or lowered text, the face and size of the transfer's defaults
// where the format has none.
bool CarriedFormat(const QTextCharFormat& f, const QString& defaultFamily, QTextCharFormat* out) {
    QTextCharFormat c;
    const QStringList families = f.fontFamilies().toStringList();
    const QString family = families.isEmpty() ? defaultFamily : families.first();
    if (!PlainFontName(family))
        return false;
    if (!family.isEmpty())
        c.setFontFamilies(QStringList{family});
    const int halfPoints =
        f.hasProperty(QTextFormat::FontPointSize) ? qRound(f.fontPointSize() * 2) : 24;
    c.setFontPointSize(std::clamp(halfPoints, 2, 3276) / 2.0);
    if (f.fontWeight() >= QFont::DemiBold)
        c.setFontWeight(QFont::Bold);
    if (f.fontItalic())
        c.setFontItalic(true);
    if (f.fontUnderline())
        c.setFontUnderline(true);
    if (f.fontStrikeOut())
        c.setFontStrikeOut(true);
    const auto opaque = [](const QColor& color) {
        return QColor(color.red(), color.green(), color.blue());
    };
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
        c.setForeground(opaque(f.foreground().color()));
    if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
        c.setBackground(opaque(f.background().color()));
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        c.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
        c.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    *out = c;
    return true;
}

} // namespace

bool LKMLToRuns(const lark::TextTransfer& saved, const QString& lkml, int sentTab,
                std::vector<std::pair<QString, QTextCharFormat>>* runs) {
    (void)sentTab;
    if (!runs)
        return false;
    runs->clear();
    const Source s = ReadSource(saved);
    if (!s.ok)
        return false;
    const QString defaultFamily = lark::TextControl::DefaultFont().family();
    for (const auto& [text, format] : PiecesOf(s, lkml)) {
        // Paragraph ends, control characters and halves of pairs take the
        // transfer's longer road.
        for (QChar ch : text)
            if ((ch.unicode() < 0x20 && ch != u'\t') || ch.isSurrogate() ||
                ch == QChar::ParagraphSeparator || ch == QChar::ObjectReplacementCharacter ||
                ch.unicode() == 0xFDD0 || ch.unicode() == 0xFDD1) {
                runs->clear();
                return false;
            }
        QTextCharFormat carried;
        if (!CarriedFormat(format, defaultFamily, &carried)) {
            runs->clear();
            return false;
        }
        runs->emplace_back(text, carried);
    }
    return !runs->empty();
}

int ConvertLKML2Text(const lark::TextTransfer& saved, const QString& lkml, int sentTab,
                     std::function<int(lark::TextControl*)> transfer) {
    (void)sentTab;
    if (!transfer)
        return 0;
    const Source s = ReadSource(saved);
    if (!s.ok)
        return 0;
    const Pieces pieces = PiecesOf(s, lkml);

    lark::TextControl control;
    control.document()->setUndoRedoEnabled(false);
    {
        QTextCursor c(control.document());
        c.beginEditBlock();
        c.setCharFormat(s.base);
        for (const auto& [text, format] : pieces)
            c.insertText(text, format);
        c.endEditBlock();
    }
    control.SetSelection({0, -1});
    return transfer(&control) != 0 ? 1 : 0;
}

} // namespace lkmarkup
