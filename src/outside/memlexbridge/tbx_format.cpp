/*
 * Converts word list entries to TBX and back, in memory. WriteTbx streams one concept entry per
 * word, with a language section for each side. ReadTbx walks the XML events once, collects the
 * sections and terms of the current concept entry, and turns them into word pairs when that entry
 * ends. Its state is the entry flag, the subject and two indexes for the open section and term,
 * and these must be reset together whenever an entry starts or ends.
 */
#include "outside/memlexbridge/tbx.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace memlexbridge {

namespace {

const QString kTbxNamespace = QStringLiteral("urn:iso:std:iso:30042:ed-2");

// "de-DE" and "DE" are German as "de" is.
bool SameLanguage(const QString& lang, const QString& wanted) {
    // Only lang is cut at the first '-' or '_', so "de-DE" becomes "de" and matches "DE". The
    // wanted code must come without a region: a wanted "de-DE" would match nothing.
    return lang.section(u'-', 0, 0).section(u'_', 0, 0).compare(wanted, Qt::CaseInsensitive) == 0;
}

struct Term {
    QString text;
    QString partOfSpeech;
};

struct LangSection {
    QString lang;
    QList<Term> terms;
};

} // namespace

QByteArray WriteTbx(const QList<lexwright::WordListEntry>& entries, const QString& sourceLang,
                    const QString& targetLang) {
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("tbx"));
    // Written right after the start tag, so the namespace applies to the tbx element itself. The
    // attributes have to follow before any child element or text, because the start tag is closed
    // then.
    w.writeDefaultNamespace(kTbxNamespace);
    w.writeAttribute(QStringLiteral("type"), QStringLiteral("TBX-Basic"));
    w.writeAttribute(QStringLiteral("style"), QStringLiteral("dca"));
    w.writeAttribute(QStringLiteral("xml:lang"), sourceLang);
    w.writeStartElement(QStringLiteral("tbxHeader"));
    w.writeStartElement(QStringLiteral("fileDesc"));
    w.writeStartElement(QStringLiteral("sourceDesc"));
    w.writeTextElement(QStringLiteral("p"), QStringLiteral("Larkspire user dictionary"));
    // The three ends close sourceDesc, fileDesc and tbxHeader; the p element was already closed by
    // writeTextElement.
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("text"));
    w.writeStartElement(QStringLiteral("body"));
    int id = 0;
    for (const lexwright::WordListEntry& e : entries) {
        w.writeStartElement(QStringLiteral("conceptEntry"));
        // The counter is raised before use, so the ids run c1, c2, c3 and are unique within the
        // document.
        w.writeAttribute(QStringLiteral("id"), QStringLiteral("c%1").arg(++id));
        if (!e.subjectArea.isEmpty()) {
            w.writeStartElement(QStringLiteral("descrip"));
            w.writeAttribute(QStringLiteral("type"), QStringLiteral("subjectField"));
            w.writeCharacters(e.subjectArea);
            w.writeEndElement();
        }
        const std::pair<QString, QString> sides[2] = {{sourceLang, e.word},
                                                      {targetLang, e.reading}};
        for (const auto& [lang, term] : sides) {
            w.writeStartElement(QStringLiteral("langSec"));
            w.writeAttribute(QStringLiteral("xml:lang"), lang);
            w.writeStartElement(QStringLiteral("termSec"));
            w.writeTextElement(QStringLiteral("term"), term);
            // The dictionary has one part of speech per entry, so the same note goes to both
            // sides. On reading, the source term's note wins and the target's is only a fallback.
            if (!e.partOfSpeech.isEmpty()) {
                w.writeStartElement(QStringLiteral("termNote"));
                w.writeAttribute(QStringLiteral("type"), QStringLiteral("partOfSpeech"));
                w.writeCharacters(e.partOfSpeech);
                w.writeEndElement();
            }
            w.writeEndElement();
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    // Also closes the elements still open here: body, text and tbx.
    w.writeEndDocument();
    return out;
}

bool ReadTbx(const QByteArray& data, const QString& sourceLang, const QString& targetLang,
             QList<lexwright::WordListEntry>* entries, QString* error) {
    if (data.trimmed().isEmpty()) {
        if (error)
            *error = QStringLiteral("the file is empty or no XML");
        return false;
    }
    QXmlStreamReader r(data);
    QList<lexwright::WordListEntry> out;
    bool rootSeen = false;
    // The concept entry being read.
    bool inEntry = false;
    QString subject;
    QList<LangSection> sections;
    // Places in `sections`, not pointers: a hostile file can nest elements
    // so that the lists grow or are cleared while a term is open.
    qsizetype section = -1;
    qsizetype term = -1;
    QString langOfDocument;
    // Returns the open term, or null when none is open. The pointer is good only until the lists
    // change, so it is fetched again at each use.
    auto openTerm = [&]() -> Term* {
        return section >= 0 && term >= 0 ? &sections[section].terms[term] : nullptr;
    };

    // Pairs the collected terms and resets the entry's state. Two source terms and three target
    // terms give six entries, all with the same subject, and a pair with a blank side is dropped.
    // Several sections of one language, such as "en-GB" and "en-US", are pooled.
    auto endEntry = [&] {
        QList<Term> sources, targets;
        for (const LangSection& s : sections) {
            if (SameLanguage(s.lang, sourceLang))
                sources += s.terms;
            else if (SameLanguage(s.lang, targetLang))
                targets += s.terms;
        }
        for (const Term& s : sources)
            for (const Term& t : targets)
                if (!s.text.trimmed().isEmpty() && !t.text.trimmed().isEmpty())
                    out.append({s.text.trimmed(), t.text.trimmed(),
                                s.partOfSpeech.isEmpty() ? t.partOfSpeech : s.partOfSpeech,
                                subject});
        sections.clear();
        section = -1;
        term = -1;
    };

    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            // The name is a view into the reader's own data, so it must be compared before
            // readElementText moves the reader on.
            const QStringView name = r.name();
            if (!rootSeen) {
                // The name carries no namespace prefix, so a prefixed root element is accepted as
                // well.
                if (name != u"tbx" && name != u"martif") {
                    if (error)
                        *error = QStringLiteral("the file is no TBX file (its root element is "
                                                "<%1>)")
                                     .arg(name.toString());
                    return false;
                }
                rootSeen = true;
                // Serves as the language of sections that state none themselves.
                langOfDocument = r.attributes().value(QStringLiteral("xml:lang")).toString();
                continue;
            }
            if (name == u"conceptEntry" || name == u"termEntry") {
                if (inEntry)
                    endEntry(); // a nested entry closes the one around it
                inEntry = true;
                subject.clear();
                sections.clear();
                section = -1;
                term = -1;
            } else if (inEntry && (name == u"langSec" || name == u"langSet")) {
                QString lang = r.attributes().value(QStringLiteral("xml:lang")).toString();
                sections.append({lang.isEmpty() ? langOfDocument : lang, {}});
                section = sections.size() - 1;
                term = -1;
            } else if (section >= 0 && (name == u"termSec" || name == u"tig" || name == u"ntig")) {
                // Elements between this one and the term, such as a grouping inside ntig, match no
                // branch and are simply passed over, so the term inside is still found.
                sections[section].terms.append(Term{});
                term = sections[section].terms.size() - 1;
            } else if (openTerm() && name == u"term") {
                // Includes the text of inline markup inside the term. The reader then stands on
                // the closing tag of the term, so the main loop never sees that end event.
                const QString text = r.readElementText(QXmlStreamReader::IncludeChildElements);
                if (Term* t = openTerm())
                    t->text = text;
            } else if (openTerm() && (name == u"termNote" || name == u"descrip") &&
                       r.attributes().value(QStringLiteral("type")) == u"partOfSpeech") {
                // Without IncludeChildElements a child element here raises a reader error, which
                // ends the loop and fails the whole document. The subject field below behaves the
                // same.
                const QString pos = r.readElementText().trimmed();
                if (Term* t = openTerm())
                    t->partOfSpeech = pos;
            } else if (inEntry && name == u"descrip" &&
                       r.attributes().value(QStringLiteral("type")) == u"subjectField") {
                // Accepted at any depth within the entry, and a later subject field replaces an
                // earlier one.
                subject = r.readElementText().trimmed();
            }
        } else if (r.isEndElement()) {
            const QStringView name = r.name();
            if (name == u"conceptEntry" || name == u"termEntry") {
                // After a nested entry has ended, inEntry is false, so the rest of the outer entry
                // is ignored and its own end tag adds nothing.
                if (inEntry)
                    endEntry();
                inEntry = false;
            } else if (name == u"langSec" || name == u"langSet") {
                section = -1;
                term = -1;
            } else if (name == u"termSec" || name == u"tig" || name == u"ntig") {
                term = -1;
            }
        }
    }
    // Pairs found before the error are discarded with the local list. The caller's list is
    // assigned only on success.
    if (r.hasError()) {
        if (error)
            *error = QStringLiteral("line %1: %2").arg(r.lineNumber()).arg(r.errorString());
        return false;
    }
    if (!rootSeen) {
        if (error)
            *error = QStringLiteral("the file is empty or no XML");
        return false;
    }
    *entries = out;
    return true;
}

} // namespace memlexbridge
