#include "outside/recallpane/exchange.h"

#include "platform/atomic_write.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace recallpane {

namespace {

struct Langs {
    const char* source;
    const char* target;
};
constexpr Langs kDirections[] = {{"de", "en"}, {"en", "de"}, {"en", "it"}, {"en", "es"},
                                 {"en", "fr"}, {"de", "fr"}, {"en", "nl"}, {"fr", "de"}};

QString BaseLang(const QString& lang) {
    return lang.section(u'-', 0, 0).section(u'_', 0, 0).toLower();
}

bool SameLang(const QString& a, const QString& b) {
    return !a.isEmpty() && BaseLang(a) == BaseLang(b);
}

// The text of a <seg>: character data, and the text of <hi> and <sub>;
// the native codes inside <bpt>, <ept>, <ph>, <it> and <ut> are dropped.
QString ReadSeg(QXmlStreamReader& xml) {
    QString text;
    int codeDepth = 0;
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            const auto name = xml.name();
            if (name == u"bpt" || name == u"ept" || name == u"ph" || name == u"it" || name == u"ut")
                ++codeDepth;
            else if (name == u"sub" && codeDepth > 0)
                --codeDepth; // a sub-flow inside a code is text again
        } else if (xml.isEndElement()) {
            --depth;
            const auto name = xml.name();
            if (name == u"bpt" || name == u"ept" || name == u"ph" || name == u"it" || name == u"ut")
                --codeDepth;
            else if (name == u"sub")
                ++codeDepth;
            if (codeDepth < 0)
                codeDepth = 0;
        } else if (xml.isCharacters() && codeDepth == 0) {
            text += xml.text();
        }
    }
    return text;
}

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

ExchangeFormat FormatOfPath(const QString& path) {
    return path.endsWith(QLatin1String(".tmx"), Qt::CaseInsensitive) ? ExchangeFormat::Tmx
                                                                     : ExchangeFormat::Tsv;
}

QString SourceLangOf(int direction) {
    return direction >= 0 && direction < 8 ? QString::fromLatin1(kDirections[direction].source)
                                           : QString();
}

QString TargetLangOf(int direction) {
    return direction >= 0 && direction < 8 ? QString::fromLatin1(kDirections[direction].target)
                                           : QString();
}

int DirectionOf(const QString& sourceLang, const QString& targetLang) {
    for (int d = 0; d < 8; ++d)
        if (SameLang(sourceLang, SourceLangOf(d)) && SameLang(targetLang, TargetLangOf(d)))
            return d;
    return -1;
}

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
    struct Variant {
        QString lang, text;
    };
    std::vector<std::vector<Variant>> units;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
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
            std::vector<Variant> variants;
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isEndElement() && xml.name() == u"tu")
                    break;
                if (xml.isStartElement() && xml.name() == u"tuv") {
                    Variant v;
                    const QXmlStreamAttributes attrs = xml.attributes();
                    v.lang = attrs
                                 .value(QLatin1String("http://www.w3.org/XML/1998/namespace"),
                                        QLatin1String("lang"))
                                 .toString();
                    if (v.lang.isEmpty())
                        v.lang = attrs.value(QLatin1String("xml:lang")).toString();
                    if (v.lang.isEmpty())
                        v.lang = attrs.value(QLatin1String("lang")).toString(); // TMX 1.1
                    while (!xml.atEnd()) {
                        xml.readNext();
                        if (xml.isEndElement() && xml.name() == u"tuv")
                            break;
                        if (xml.isStartElement() && xml.name() == u"seg")
                            v.text = ReadSeg(xml);
                    }
                    variants.push_back(v);
                }
            }
            units.push_back(std::move(variants));
        }
    }
    if (xml.hasError())
        return fail(QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString()));
    if (!sawRoot)
        return fail(QStringLiteral("no <tmx> element"));
    if (!sawBody)
        return fail(QStringLiteral("no <body> element"));

    result.sourceLang = !sourceLang.isEmpty() ? sourceLang : headerSource;
    result.targetLang = targetLang;
    if (result.targetLang.isEmpty()) {
        for (const auto& unit : units) {
            for (const Variant& v : unit)
                if (!SameLang(v.lang, result.sourceLang)) {
                    result.targetLang = BaseLang(v.lang);
                    break;
                }
            if (!result.targetLang.isEmpty())
                break;
        }
    }
    for (const auto& unit : units) {
        ExchangePair pair;
        for (const Variant& v : unit) {
            if (pair.source.isEmpty() && SameLang(v.lang, result.sourceLang))
                pair.source = v.text;
            else if (pair.target.isEmpty() && SameLang(v.lang, result.targetLang))
                pair.target = v.text;
        }
        if (!pair.source.isEmpty() && !pair.target.isEmpty())
            result.pairs.push_back(pair);
    }
    result.sourceLang = BaseLang(result.sourceLang);
    result.targetLang = BaseLang(result.targetLang);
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
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        const qsizetype tab = line.indexOf(u'\t');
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
    out->sourceLang = sourceLang;
    out->targetLang = targetLang;
    return true;
}

bool WriteTmx(const QString& path, const ExchangeFile& file, QString* error) {
    QByteArray data;
    QXmlStreamWriter xml(&data);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("tmx"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.4"));
    xml.writeEmptyElement(QStringLiteral("header"));
    xml.writeAttribute(QStringLiteral("creationtool"), QStringLiteral("Larkspire"));
    xml.writeAttribute(QStringLiteral("creationtoolversion"), QStringLiteral("12"));
    xml.writeAttribute(QStringLiteral("datatype"), QStringLiteral("plaintext"));
    xml.writeAttribute(QStringLiteral("segtype"), QStringLiteral("sentence"));
    xml.writeAttribute(QStringLiteral("adminlang"), QStringLiteral("en"));
    xml.writeAttribute(QStringLiteral("srclang"), file.sourceLang);
    xml.writeAttribute(QStringLiteral("o-tmf"), QStringLiteral("larkspire-archive"));
    xml.writeAttribute(QStringLiteral("creationdate"), QDateTime::currentDateTimeUtc().toString(
                                                           QStringLiteral("yyyyMMddThhmmssZ")));
    xml.writeStartElement(QStringLiteral("body"));
    for (const ExchangePair& p : file.pairs) {
        xml.writeStartElement(QStringLiteral("tu"));
        for (const auto& [lang, text] :
             {std::pair{file.sourceLang, p.source}, std::pair{file.targetLang, p.target}}) {
            xml.writeStartElement(QStringLiteral("tuv"));
            xml.writeAttribute(QStringLiteral("xml:lang"), lang);
            xml.writeTextElement(QStringLiteral("seg"), text);
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return Save(path, data, error);
}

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

ExchangeFile Inverted(const ExchangeFile& file) {
    ExchangeFile out;
    out.sourceLang = file.targetLang;
    out.targetLang = file.sourceLang;
    out.pairs.reserve(file.pairs.size());
    for (const ExchangePair& p : file.pairs)
        out.pairs.push_back({p.target, p.source});
    return out;
}

ExchangeFile Merged(const std::vector<ExchangeFile>& files) {
    ExchangeFile out;
    if (files.empty())
        return out;
    out.sourceLang = files.front().sourceLang;
    out.targetLang = files.front().targetLang;
    QHash<QString, qsizetype> at;
    for (const ExchangeFile& f : files)
        for (const ExchangePair& p : f.pairs) {
            const auto it = at.constFind(p.source);
            if (it != at.constEnd()) {
                out.pairs[size_t(*it)].target = p.target;
            } else {
                at.insert(p.source, qsizetype(out.pairs.size()));
                out.pairs.push_back(p);
            }
        }
    return out;
}

} // namespace recallpane
