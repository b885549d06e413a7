/*
 * Moves sentence pairs between memory and TMX or tab-separated files, choosing the format by file
 * name. Both readers fill a local ExchangeFile and assign it to the output as their last step;
 * both writers build the whole content in memory before Save touches the disk. For TMX, ReadSeg
 * turns inline codes into numbered format tags plus a list of their elements as XML, and WriteSeg
 * puts those elements back. PairDetails and TakePairDetails carry everything but the two texts
 * through one JSON string, which TargetAsText also reads to learn which tags to strip.
 */
#include "outside/recallpane/exchange.h"

#include "platform/atomic_write.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>

namespace recallpane {

namespace {

struct Langs {
    const char* source;
    const char* target;
};
// The index of an entry is the direction number that SourceLangOf, TargetLangOf and DirectionOf
// use, so reordering entries changes what a number means. The bound 8 in those functions is the
// length of this table and has to change with it.
constexpr Langs kDirections[] = {{"de", "en"}, {"en", "de"}, {"en", "it"}, {"en", "es"},
                                 {"en", "fr"}, {"de", "fr"}, {"en", "nl"}, {"fr", "de"}};

// Cuts at the first hyphen, then at the first underscore, and lowers the case: "en-GB" and "EN_us"
// both give "en".
QString BaseLang(const QString& lang) {
    return lang.section(u'-', 0, 0).section(u'_', 0, 0).toLower();
}

// An empty first language matches nothing, so a variant without a language is not taken for one
// whose language is also unknown.
bool SameLang(const QString& a, const QString& b) {
    return !a.isEmpty() && BaseLang(a) == BaseLang(b);
}

bool IsCode(QStringView name) {
    return name == u"bpt" || name == u"ept" || name == u"ph" || name == u"it" || name == u"ut";
}

// The element the reader stands on (a start element), with everything in
// it, as XML; the reader ends on its end element.
QString ElementXml(QXmlStreamReader& xml) {
    QString out;
    QXmlStreamWriter w(&out);
    int depth = 0;
    for (;;) {
        if (xml.isStartElement())
            ++depth;
        else if (xml.isEndElement())
            --depth;
        // The current token is written before the reader moves on, because the caller has already
        // read the start tag.
        w.writeCurrentToken(xml);
        if (depth <= 0 || xml.atEnd())
            break;
        xml.readNext();
    }
    return out;
}

// Writes XML that ElementXml made into the writer, token by token.
void ReplayXml(QXmlStreamWriter& w, const QString& element) {
    QXmlStreamReader r(element);
    while (!r.atEnd()) {
        r.readNext();
        // The fragment is parsed as a document of its own, so the reader reports document tokens
        // around it. Copying those would put a second document start or end into the middle of the
        // output.
        if (r.isStartDocument() || r.isEndDocument() || r.hasError())
            continue;
        w.writeCurrentToken(r);
    }
}

// The text of a <seg>: character data, the text of <hi> and <sub>, and a
// format tag for each inline code (the codes keep their elements).
QString ReadSeg(QXmlStreamReader& xml, Attributes* codes) {
    QString text;
    QHash<QString, int> open; // a paired code's i -> its tag number
    int number = 0;
    // The seg itself is the first level. Inline codes don't count, since ElementXml consumes their
    // end tags.
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QString name = xml.name().toString();
            if (!IsCode(name)) {
                ++depth; // <hi>, <sub>: their text is text
                continue;
            }
            // The i attribute has to be read now, because ElementXml below moves the reader past
            // this element.
            const QString i = xml.attributes().value(QLatin1String("i")).toString();
            QString tag;
            // take() also forgets the pairing, so the i value can be used again by a later pair.
            // An ept without an open partner gets a number of its own and is treated like a single
            // code.
            if (name == u"ept" && open.contains(i)) {
                tag = QStringLiteral("{/%1}").arg(open.take(i));
            } else {
                tag = QStringLiteral("{%1}").arg(++number);
                if (name == u"bpt" && !i.isEmpty())
                    open.insert(i, number);
            }
            // Text inside a code stays in the stored element and does not reach the segment text.
            codes->append({tag, ElementXml(xml)});
            text += tag;
        } else if (xml.isEndElement()) {
            --depth;
        } else if (xml.isCharacters()) {
            text += xml.text();
        }
    }
    return text;
}

// A <seg> of text with format tags: the tags the codes name become their
// elements again, the rest is text.
void WriteSeg(QXmlStreamWriter& w, const QString& text, const Attributes& codes) {
    w.writeStartElement(QStringLiteral("seg"));
    // Line breaks or indentation would change the segment's text.
    const bool formatting = w.autoFormatting();
    // Switched off only after the start tag is written, so the seg still gets its own indented
    // line while its content and end tag stay unbroken. The old setting is restored at the end for
    // the elements that follow.
    w.setAutoFormatting(false);
    QHash<QString, QString> byTag;
    for (const auto& [tag, element] : codes)
        byTag.insert(tag, element);
    static const QRegularExpression tagPattern(QStringLiteral("\\{/?\\d+\\}"));
    qsizetype at = 0;
    for (auto it = tagPattern.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const auto element = byTag.constFind(m.captured());
        // The position in at stays where it was, so an unknown tag goes out with the next piece of
        // plain text.
        if (element == byTag.constEnd())
            continue;
        if (m.capturedStart() > at)
            w.writeCharacters(text.mid(at, m.capturedStart() - at));
        ReplayXml(w, *element);
        at = m.capturedEnd();
    }
    if (at < text.size())
        w.writeCharacters(text.mid(at));
    w.writeEndElement();
    w.setAutoFormatting(formatting);
}

// Keeps the attributes in file order. With skipLang the language is dropped, because WriteTmx
// writes xml:lang itself and a repeated attribute would make the XML malformed.
Attributes AttributesOf(const QXmlStreamAttributes& attrs, bool skipLang) {
    Attributes out;
    for (const QXmlStreamAttribute& a : attrs) {
        if (skipLang && (a.qualifiedName() == u"xml:lang" || a.qualifiedName() == u"lang"))
            continue;
        out.append({a.qualifiedName().toString(), a.value().toString()});
    }
    return out;
}

// Each entry becomes a two-element array rather than an object member, which keeps the order of
// the list and repeated keys.
QJsonArray ToJson(const Attributes& list) {
    QJsonArray out;
    for (const auto& [key, value] : list)
        out.append(QJsonArray{key, value});
    return out;
}

// A missing key or a value that isn't an array gives an empty list, and entries that don't have
// exactly two elements are skipped.
Attributes AttributesFromJson(const QJsonValue& value) {
    Attributes out;
    for (const QJsonValue& item : value.toArray()) {
        const QJsonArray pair = item.toArray();
        if (pair.size() == 2)
            out.append({pair[0].toString(), pair[1].toString()});
    }
    return out;
}

QStringList ListFromJson(const QJsonValue& value) {
    QStringList out;
    for (const QJsonValue& item : value.toArray())
        out.append(item.toString());
    return out;
}

// The backslash is escaped too; otherwise a text holding a backslash followed by the letter t
// could not be told from an escaped tab when read back.
QString Escape(const QString& s) {
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out;
}

// Works from left to right and consumes two characters per escape, so an escaped backslash
// followed by t gives a backslash and a t, not a tab. An unknown escape gives its second
// character, and a single backslash at the end stays.
QString Unescape(const QString& s) {
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u'\\' && i + 1 < s.size()) {
            const QChar n = s[++i];
            out += n == u't'   ? QChar(u'\t')
                   : n == u'n' ? QChar(u'\n')
                   : n == u'r' ? QChar(u'\r')
                               : n;
        } else {
            out += s[i];
        }
    }
    return out;
}

// The message names the file without its folder and adds the reason from the atomic write. The
// error pointer may be null.
bool Save(const QString& path, const QByteArray& data, QString* error) {
    QString reason;
    if (!lark::WriteFileAtomically(path, data, &reason)) {
        if (error)
            *error = QStringLiteral("The file %1 could not be written: %2")
                         .arg(QFileInfo(path).fileName(), reason);
        return false;
    }
    return true;
}

} // namespace

// Only fields with content are stored, and a pair with none gives an empty string rather than
// "{}". The keys are the stored form: TakePairDetails looks them up by the same spelling, so
// renaming one loses that field in details saved earlier.
QString PairDetails(const ExchangePair& p) {
    QJsonObject o;
    const auto put = [&o](const char* key, const QJsonValue& value, bool empty) {
        if (!empty)
            o.insert(QLatin1String(key), value);
    };
    put("sourceLang", p.sourceLang, p.sourceLang.isEmpty());
    put("targetLang", p.targetLang, p.targetLang.isEmpty());
    put("attributes", ToJson(p.attributes), p.attributes.isEmpty());
    put("sourceAttributes", ToJson(p.sourceAttributes), p.sourceAttributes.isEmpty());
    put("targetAttributes", ToJson(p.targetAttributes), p.targetAttributes.isEmpty());
    put("extras", QJsonArray::fromStringList(p.extras), p.extras.isEmpty());
    put("sourceExtras", QJsonArray::fromStringList(p.sourceExtras), p.sourceExtras.isEmpty());
    put("targetExtras", QJsonArray::fromStringList(p.targetExtras), p.targetExtras.isEmpty());
    put("sourceCodes", ToJson(p.sourceCodes), p.sourceCodes.isEmpty());
    put("targetCodes", ToJson(p.targetCodes), p.targetCodes.isEmpty());
    return o.isEmpty() ? QString()
                       : QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// Empty details leave the pair as it is. Otherwise all ten fields are overwritten, so a key that
// is absent, or text that isn't valid JSON, clears them; source and target are not touched.
void TakePairDetails(const QString& details, ExchangePair* p) {
    if (details.isEmpty() || !p)
        return;
    const QJsonObject o = QJsonDocument::fromJson(details.toUtf8()).object();
    p->sourceLang = o.value(QLatin1String("sourceLang")).toString();
    p->targetLang = o.value(QLatin1String("targetLang")).toString();
    p->attributes = AttributesFromJson(o.value(QLatin1String("attributes")));
    p->sourceAttributes = AttributesFromJson(o.value(QLatin1String("sourceAttributes")));
    p->targetAttributes = AttributesFromJson(o.value(QLatin1String("targetAttributes")));
    p->extras = ListFromJson(o.value(QLatin1String("extras")));
    p->sourceExtras = ListFromJson(o.value(QLatin1String("sourceExtras")));
    p->targetExtras = ListFromJson(o.value(QLatin1String("targetExtras")));
    p->sourceCodes = AttributesFromJson(o.value(QLatin1String("sourceCodes")));
    p->targetCodes = AttributesFromJson(o.value(QLatin1String("targetCodes")));
}

// If the details name {1} and {/1}, the target "{1}Save{/1} {2}" becomes "Save {2}".
QString TargetAsText(const QString& target, const QString& details) {
    // Without details or an opening brace there is nothing to strip, which spares most plain
    // targets the JSON parsing.
    if (details.isEmpty() || !target.contains(u'{'))
        return target;
    ExchangePair pair;
    TakePairDetails(details, &pair);
    if (pair.targetCodes.isEmpty())
        return target;
    QSet<QString> tags;
    for (const auto& code : pair.targetCodes)
        tags.insert(code.first);
    static const QRegularExpression tagPattern(QStringLiteral("\\{/?\\d+\\}"));
    QString out;
    out.reserve(target.size());
    qsizetype at = 0;
    for (auto it = tagPattern.globalMatch(target); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Skipping without moving at keeps this tag in the next copied stretch.
        if (!tags.contains(m.captured()))
            continue;
        out += QStringView(target).mid(at, m.capturedStart() - at);
        at = m.capturedEnd();
    }
    out += QStringView(target).mid(at);
    return out;
}

// Goes by the file name alone; the content is not examined.
ExchangeFormat FormatOfPath(const QString& path) {
    return path.endsWith(QLatin1String(".tmx"), Qt::CaseInsensitive) ? ExchangeFormat::Tmx
                                                                     : ExchangeFormat::Tsv;
}

// A number outside the table gives an empty string, which SameLang does not match as a first
// argument.
QString SourceLangOf(int direction) {
    return direction >= 0 && direction < 8 ? QString::fromLatin1(kDirections[direction].source)
                                           : QString();
}

QString TargetLangOf(int direction) {
    return direction >= 0 && direction < 8 ? QString::fromLatin1(kDirections[direction].target)
                                           : QString();
}

// The first matching entry wins: "de-AT" with "en-US" gives 0, while "it" with "en" gives -1
// because the table has no such direction.
int DirectionOf(const QString& sourceLang, const QString& targetLang) {
    for (int d = 0; d < 8; ++d)
        if (SameLang(sourceLang, SourceLangOf(d)) && SameLang(targetLang, TargetLangOf(d)))
            return d;
    return -1;
}

// Works in two passes: first all units are collected with every variant, then the languages are
// settled and the pairs picked. On failure the output is left unchanged.
bool ReadTmx(const QString& path, const QString& sourceLang, const QString& targetLang,
             ExchangeFile* out, QString* error) {
    auto fail = [&](const QString& why) {
        if (error)
            *error = QStringLiteral("%1 is not a valid TMX file: %2")
                         .arg(QFileInfo(path).fileName(), why);
        return false;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    QXmlStreamReader xml(&file);
    ExchangeFile result;
    QString headerSource;
    bool sawRoot = false, sawBody = false;
    // One tuv element. Its language is held apart from the other attributes, and codes belongs to
    // the tags in text.
    struct Variant {
        QString lang, text;
        Attributes attributes, codes;
        QStringList extras;
    };
    // One tu element with its variants in file order, which decides who becomes source when two
    // variants share a base language.
    struct Unit {
        Attributes attributes;
        QStringList extras;
        std::vector<Variant> variants;
    };
    std::vector<Unit> units;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        // Refers to the reader's current token, so it is compared before anything below reads on.
        const auto name = xml.name();
        if (!sawRoot) {
            if (name != u"tmx")
                return fail(QStringLiteral("the root element is not <tmx>"));
            sawRoot = true;
        } else if (name == u"header") {
            headerSource = xml.attributes().value(QLatin1String("srclang")).toString();
        } else if (name == u"body") {
            sawBody = true;
        } else if (name == u"tu") {
            Unit unit;
            unit.attributes = AttributesOf(xml.attributes(), false);
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isEndElement() && xml.name() == u"tu")
                    break;
                if (!xml.isStartElement())
                    continue;
                if (xml.name() == u"prop" || xml.name() == u"note") {
                    // ElementXml leaves the reader on the end tag of this element, so the
                    // surrounding loop goes on with its next sibling.
                    unit.extras.append(ElementXml(xml));
                } else if (xml.name() == u"tuv") {
                    Variant v;
                    const QXmlStreamAttributes attrs = xml.attributes();
                    // The lookup by namespace comes first; the two plain names are tried only
                    // while the language is still empty.
                    v.lang = attrs
                                 .value(QLatin1String("http://www.w3.org/XML/1998/namespace"),
                                        QLatin1String("lang"))
                                 .toString();
                    if (v.lang.isEmpty())
                        v.lang = attrs.value(QLatin1String("xml:lang")).toString();
                    if (v.lang.isEmpty())
                        v.lang = attrs.value(QLatin1String("lang")).toString(); // TMX 1.1
                    v.attributes = AttributesOf(attrs, true);
                    while (!xml.atEnd()) {
                        xml.readNext();
                        if (xml.isEndElement() && xml.name() == u"tuv")
                            break;
                        if (!xml.isStartElement())
                            continue;
                        if (xml.name() == u"seg")
                            v.text = ReadSeg(xml, &v.codes);
                        else if (xml.name() == u"prop" || xml.name() == u"note")
                            v.extras.append(ElementXml(xml));
                    }
                    unit.variants.push_back(v);
                }
            }
            units.push_back(std::move(unit));
        }
    }
    // The loops above also end when the parser hits an error, so this check has to come before the
    // collected units are used.
    if (xml.hasError())
        return fail(QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString()));
    if (!sawRoot)
        return fail(QStringLiteral("no <tmx> element"));
    if (!sawBody)
        return fail(QStringLiteral("no <body> element"));

    // A language given by the caller takes precedence over the one in the header.
    result.sourceLang = !sourceLang.isEmpty() ? sourceLang : headerSource;
    result.targetLang = targetLang;
    // One target language is chosen for the whole file. With source "en" and a first unit holding
    // "en-US" and "de-DE", it becomes "de-DE", and "de-AT" variants in later units match it too.
    if (result.targetLang.isEmpty()) {
        for (const Unit& unit : units) {
            for (const Variant& v : unit.variants)
                if (!SameLang(v.lang, result.sourceLang)) {
                    result.targetLang = v.lang;
                    break;
                }
            if (!result.targetLang.isEmpty())
                break;
        }
    }
    for (const Unit& unit : units) {
        ExchangePair pair;
        const Variant* source = nullptr;
        const Variant* target = nullptr;
        // The first match wins for each side, and a variant taken as source is not considered as
        // target. So with "en-US" as source and "en-GB" as target, the first English variant
        // becomes the source and the second the target. Variants in further languages are dropped.
        for (const Variant& v : unit.variants) {
            if (!source && SameLang(v.lang, result.sourceLang))
                source = &v;
            else if (!target && SameLang(v.lang, result.targetLang))
                target = &v;
        }
        // A unit lacking either side, or with an empty text, is passed over without an error.
        if (!source || !target || source->text.isEmpty() || target->text.isEmpty())
            continue;
        pair.source = source->text;
        pair.target = target->text;
        pair.sourceLang = source->lang;
        pair.targetLang = target->lang;
        pair.attributes = unit.attributes;
        pair.extras = unit.extras;
        pair.sourceAttributes = source->attributes;
        pair.targetAttributes = target->attributes;
        pair.sourceExtras = source->extras;
        pair.targetExtras = target->extras;
        pair.sourceCodes = source->codes;
        pair.targetCodes = target->codes;
        result.pairs.push_back(std::move(pair));
    }
    *out = std::move(result);
    return true;
}

bool ReadTsv(const QString& path, ExchangeFile* out, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1 could not be read: %2")
                         .arg(QFileInfo(path).fileName(), file.errorString());
        return false;
    }
    ExchangeFile result;
    const QString text = QString::fromUtf8(file.readAll());
    // Splitting comes before unescaping, so escaped line breaks inside a text don't end its line.
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        // Accepts files with Windows line endings. An escaped carriage return is still two
        // ordinary characters here and is not cut.
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        const qsizetype tab = line.indexOf(u'\t');
        // Refuses a line with no tab (-1), an empty source (0), a second tab or an empty target.
        // "Hund", tab, "dog" has its tab at 4 in a line of 8 and passes; "Hund" and a tab has it
        // at 4 in a line of 5 and fails.
        if (tab <= 0 || line.indexOf(u'\t', tab + 1) >= 0 || tab == line.size() - 1) {
            if (error)
                *error = QStringLiteral("%1, line %2: a pair is a source, one tab and a target.")
                             .arg(QFileInfo(path).fileName())
                             .arg(i + 1);
            return false;
        }
        result.pairs.push_back({Unescape(line.left(tab)), Unescape(line.mid(tab + 1))});
    }
    *out = std::move(result);
    return true;
}

bool ReadExchange(const QString& path, const QString& sourceLang, const QString& targetLang,
                  ExchangeFile* out, QString* error) {
    if (FormatOfPath(path) == ExchangeFormat::Tmx)
        return ReadTmx(path, sourceLang, targetLang, out, error);
    if (!ReadTsv(path, out, error))
        return false;
    // Tab-separated files carry no languages, so the caller's are used. They are set after
    // ReadTsv, which replaces the whole output.
    out->sourceLang = sourceLang;
    out->targetLang = targetLang;
    return true;
}

bool WriteTmx(const QString& path, const ExchangeFile& file, QString* error) {
    // The header names the source language the units have, in full, when
    // they agree on one.
    QString sourceLang = file.sourceLang;
    if (!file.pairs.empty() && !file.pairs.front().sourceLang.isEmpty()) {
        const QString first = file.pairs.front().sourceLang;
        // The comparison is exact: if all pairs say "en-GB" and the file says "en", the header
        // gets "en-GB"; a single "en-US" or empty language among them keeps "en".
        if (std::all_of(file.pairs.begin(), file.pairs.end(),
                        [&first](const ExchangePair& p) { return p.sourceLang == first; }))
            sourceLang = first;
    }
    QByteArray data;
    QXmlStreamWriter xml(&data);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("tmx"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.4"));
    // The attributes that follow still belong to this empty element, until the next element is
    // started.
    xml.writeEmptyElement(QStringLiteral("header"));
    xml.writeAttribute(QStringLiteral("creationtool"), QStringLiteral("Larkspire"));
    xml.writeAttribute(QStringLiteral("creationtoolversion"), QStringLiteral("12"));
    xml.writeAttribute(QStringLiteral("datatype"), QStringLiteral("plaintext"));
    xml.writeAttribute(QStringLiteral("segtype"), QStringLiteral("sentence"));
    xml.writeAttribute(QStringLiteral("adminlang"), QStringLiteral("en"));
    xml.writeAttribute(QStringLiteral("srclang"), sourceLang);
    xml.writeAttribute(QStringLiteral("o-tmf"), QStringLiteral("larkspire-archive"));
    // The Z in the pattern marks the time as UTC, so the clock read here has to be UTC as well.
    xml.writeAttribute(QStringLiteral("creationdate"), QDateTime::currentDateTimeUtc().toString(
                                                           QStringLiteral("yyyyMMddThhmmssZ")));
    xml.writeStartElement(QStringLiteral("body"));
    for (const ExchangePair& p : file.pairs) {
        xml.writeStartElement(QStringLiteral("tu"));
        // Attributes can only be written before the first child. The props and notes come next
        // because TMX wants them ahead of the variants.
        for (const auto& [name, value] : p.attributes)
            xml.writeAttribute(name, value);
        for (const QString& extra : p.extras)
            ReplayXml(xml, extra);
        // Source comes before target, and ReadTmx relies on that order when both sides share a
        // base language. A pair without its own language takes the file's.
        const struct {
            QString lang;
            const QString& text;
            const Attributes& attributes;
            const QStringList& extras;
            const Attributes& codes;
        } sides[] = {
            {p.sourceLang.isEmpty() ? file.sourceLang : p.sourceLang, p.source, p.sourceAttributes,
             p.sourceExtras, p.sourceCodes},
            {p.targetLang.isEmpty() ? file.targetLang : p.targetLang, p.target, p.targetAttributes,
             p.targetExtras, p.targetCodes},
        };
        for (const auto& side : sides) {
            xml.writeStartElement(QStringLiteral("tuv"));
            xml.writeAttribute(QStringLiteral("xml:lang"), side.lang);
            // These must not contain xml:lang, which has just been written; ReadTmx leaves it out
            // of the lists it fills.
            for (const auto& [name, value] : side.attributes)
                xml.writeAttribute(name, value);
            for (const QString& extra : side.extras)
                ReplayXml(xml, extra);
            WriteSeg(xml, side.text, side.codes);
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return Save(path, data, error);
}

// Languages and details are not written, and format tags stay in the texts as plain characters.
// Both texts need content, since ReadTsv refuses a line with an empty side.
bool WriteTsv(const QString& path, const ExchangeFile& file, QString* error) {
    QString text;
    for (const ExchangePair& p : file.pairs)
        text += Escape(p.source) + u'\t' + Escape(p.target) + u'\n';
    return Save(path, text.toUtf8(), error);
}

bool WriteExchange(const QString& path, const ExchangeFile& file, QString* error) {
    return FormatOfPath(path) == ExchangeFormat::Tmx ? WriteTmx(path, file, error)
                                                     : WriteTsv(path, file, error);
}

// Attributes and extras of the unit belong to neither side and stay in place. A field added to
// ExchangePair for each side needs its own swap here, or it would end up with the wrong text.
ExchangeFile Inverted(const ExchangeFile& file) {
    ExchangeFile out;
    out.sourceLang = file.targetLang;
    out.targetLang = file.sourceLang;
    out.pairs.reserve(file.pairs.size());
    for (const ExchangePair& p : file.pairs) {
        ExchangePair q = p;
        std::swap(q.source, q.target);
        std::swap(q.sourceLang, q.targetLang);
        std::swap(q.sourceAttributes, q.targetAttributes);
        std::swap(q.sourceExtras, q.targetExtras);
        std::swap(q.sourceCodes, q.targetCodes);
        out.pairs.push_back(std::move(q));
    }
    return out;
}

// Sources are compared exactly, including case, and duplicates within one file are merged as well.
// The languages of later files are not looked at, so the files should run in the same direction.
ExchangeFile Merged(const std::vector<ExchangeFile>& files) {
    ExchangeFile out;
    if (files.empty())
        return out;
    out.sourceLang = files.front().sourceLang;
    out.targetLang = files.front().targetLang;
    // Maps a source to its index in out.pairs. An index stays valid when the vector grows, which a
    // pointer would not.
    QHash<QString, qsizetype> at;
    for (const ExchangeFile& f : files)
        for (const ExchangePair& p : f.pairs) {
            const auto it = at.constFind(p.source);
            if (it != at.constEnd()) {
                // The later pair takes the place of the earlier one: a=1, b=2 followed by a=3
                // gives a=3, b=2.
                out.pairs[size_t(*it)] = p;
            } else {
                at.insert(p.source, qsizetype(out.pairs.size()));
                out.pairs.push_back(p);
            }
        }
    return out;
}

} // namespace recallpane
