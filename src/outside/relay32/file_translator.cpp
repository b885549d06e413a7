// Whole-file translation: plain text, HTML (the text between tags) and RTF
// (the text runs; control words and groups are kept as they stand).
#include "outside/relay32/apertium_road.h"
#include "outside/relay32/relay32.h"
#include "outside/relay32/segmenter.h"
#include "outside/relay32/translator.h"
#include "platform/atomic_write.h"
#include "platform/trace.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>

namespace relay32 {
namespace {

using detail::Translator;

// The generation a file translation runs under: the one SetAbortWindow32
// saw when it prepared this translation (taken once), else the current one.
int startGeneration(Translator& t) {
    // The exchange both reads the armed generation and resets it to -1, so the next file
    // translation cannot inherit it. If cancelGeneration has moved on since the armed value was
    // recorded, the job starts out cancelled, and an abort that came before the first sentence
    // still counts.
    const int armed = t.fileGeneration.exchange(-1);
    return armed >= 0 ? armed : t.cancelGeneration.load();
}

// The state of one file's translation, whatever its format. Settings and dictionaries are fetched
// once in the constructor, so every sentence of the file is translated under the same ones.
class FileJob {
public:
    // The initialisers read m_t and not t, which has been moved from by then. This relies on m_t
    // being the first member declared, since members are initialised in order of declaration.
    FileJob(std::shared_ptr<Translator> t, QPointer<QObject> window, qint64 totalBytes)
        : m_t(std::move(t)), m_window(std::move(window)), m_total(totalBytes),
          m_generation(startGeneration(*m_t)), m_settings(m_t->settings({})),
          m_extra(m_t->extraDictionaries()) {
        m_clock.start();
    }

    // Any difference from the starting generation counts as a cancel. m_stopped is never reset, so
    // a job that has stopped once stays stopped.
    bool cancelled() const { return m_stopped || m_t->cancelGeneration.load() != m_generation; }
    int sentences() const { return m_sentences; }

    // Reports bytes processed, at most once per percent.
    void progress(qint64 bytes) {
        // Integer division rounds down: 50 of 200 bytes gives 25. An empty file counts as 100 at
        // once, which also avoids dividing by zero.
        const int percent = m_total > 0 ? int(bytes * 100 / m_total) : 100;
        if (percent == m_lastPercent)
            return;
        m_lastPercent = percent;
        const long b = long(bytes);
        detail::deliver(m_window, [b](IDispatcherWindow& w) { w.OnTranslateProgress(b); });
    }

    // Translates a stretch of text sentence by sentence, keeping the blanks
    // around each sentence. onSentence(offset) reports how far it got.
    // continuing: text goes on a sentence begun before it (a run after inline
    // markup), so its first word is not a sentence start.
    QString translate(const QString& text, bool lineBreakEnds,
                      const std::function<void(int)>& onSentence, bool continuing = false) {
        // The sentences are analysed first and go to a rule-based pair (where
        // the direction has one) together, then each is written out.
        struct Piece {
            // A piece without letters keeps its whole text in before and leaves translated false,
            // so flush copies it unchanged in its place among the translated ones.
            QString before, after; // blanks around the sentence, or all of a piece without words
            int end = 0;
            bool translated = false;
            Analysis analysis;
        };
        std::vector<Piece> pieces;
        QString out;
        // Written out some sentences at a time, so that progress goes on.
        const auto flush = [&] {
            // The pointers refer to elements of pieces and stay valid only because the vector is
            // not touched until the clear at the end.
            std::vector<Analysis*> analyses;
            for (Piece& p : pieces)
                if (p.translated)
                    analyses.push_back(&p.analysis);
            // Must run before the rendering loop: the sentences were analysed with deferPair set,
            // so the pair has its turn here, on the analyses that render then reads.
            RetranslateManyThroughPair(m_t->source, m_t->target, m_settings, analyses);
            for (const Piece& p : pieces) {
                out += p.before;
                if (p.translated) {
                    // A groupPos of 0 asks for no word-alternative groups, so a file gets only the
                    // chosen readings.
                    out += m_t->engine->render(p.analysis, 0) + p.after;
                    ++m_sentences;
                }
                // Called for pieces without words too, so progress also moves through stretches of
                // numbers or blanks.
                if (onSentence)
                    onSentence(p.end);
            }
            pieces.clear();
        };
        // Pieces without words count towards the batch, but the size is tested only after a
        // translated piece has been added, so a batch can grow beyond 128.
        constexpr size_t kBatch = 128;
        // Stays true until a piece with letters has been analysed. A leading number or dash
        // therefore does not use up the continuing flag meant for the first real words.
        bool first = true;
        for (const auto& [s, e] : SplitSentences(m_t->source, text, lineBreakEnds)) {
            // After a cancel the pieces gathered so far are still flushed, so the returned text
            // can be incomplete. The caller has to ask cancelled() before using it.
            if (cancelled()) {
                m_stopped = true;
                break;
            }
            const QString piece = text.mid(s, e - s);
            int lead = 0, trail = int(piece.size());
            // For "  Hello. " lead becomes 2 and trail 8: the engine gets "Hello.", and the two
            // blanks before and the one after are put back by flush. In an all-blank piece lead
            // runs up to trail, the second loop does nothing and core is empty.
            while (lead < trail && piece.at(lead).isSpace())
                ++lead;
            while (trail > lead && piece.at(trail - 1).isSpace())
                --trail;
            const QString core = piece.mid(lead, trail - lead);
            bool letters = false;
            for (QChar c : core)
                letters = letters || c.isLetter();
            Piece p;
            p.end = e;
            if (!letters) {
                p.before = piece;
                pieces.push_back(std::move(p));
                continue;
            }
            // Generation and translator are copied into locals so that the stop check does not
            // capture this; its shared pointer keeps the translator alive by itself.
            const int generation = m_generation;
            auto t = m_t;
            const StopCheck stop = [t, generation]() {
                // The pause comes before the test, so a cancel that arrives during the sleep stops
                // the sentence at this word and not one word later.
                if (const int d = detail::wordDelay(); d > 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(d));
                return t->cancelGeneration.load() != generation ? int(StatusStopped) : 0;
            };
            // A copy for each sentence, because continuesSentence differs between them while
            // m_settings has to stay as it was fetched.
            EngineSettings settings = m_settings;
            settings.continuesSentence = first && continuing;
            settings.deferPair = true;
            p.analysis = m_t->engine->analyse(core, settings, m_extra, stop);
            // The half-analysed sentence is dropped and not counted. Only StatusStopped ends the
            // loop; a sentence with another status is queued and written like the rest.
            if (p.analysis.status == StatusStopped) {
                m_stopped = true;
                break;
            }
            p.before = piece.left(lead);
            p.after = piece.mid(trail);
            p.translated = true;
            pieces.push_back(std::move(p));
            first = false;
            if (pieces.size() >= kBatch)
                flush();
        }
        // Writes the last, partly filled batch; without it up to the whole text would be lost when
        // there are fewer pieces than kBatch.
        flush();
        return out;
    }

private:
    std::shared_ptr<Translator> m_t;
    QPointer<QObject> m_window;
    qint64 m_total;
    int m_generation;
    EngineSettings m_settings;
    std::vector<std::shared_ptr<const Lexicon>> m_extra;
    QElapsedTimer m_clock;
    // No percentage equals -1, so the first report gets through even when it is 0.
    int m_lastPercent = -1;
    int m_sentences = 0;
    bool m_stopped = false;
};

// Turns character references into the characters themselves, so that the engine sees whole words:
// a word with an umlaut written as a reference would otherwise be cut up at the ampersand and
// semicolon.
QString decodeEntities(const QString& s) {
    if (!s.contains(u'&'))
        return s;
    // The lookup is case-sensitive on purpose: auml and Auml are different letters.
    static const QHash<QString, QChar> named = {
        {QStringLiteral("amp"), u'&'},         {QStringLiteral("lt"), u'<'},
        {QStringLiteral("gt"), u'>'},          {QStringLiteral("quot"), u'"'},
        {QStringLiteral("apos"), u'\''},       {QStringLiteral("nbsp"), u'\u00a0'},
        {QStringLiteral("auml"), u'\u00e4'},   {QStringLiteral("ouml"), u'\u00f6'},
        {QStringLiteral("uuml"), u'\u00fc'},   {QStringLiteral("Auml"), u'\u00c4'},
        {QStringLiteral("Ouml"), u'\u00d6'},   {QStringLiteral("Uuml"), u'\u00dc'},
        {QStringLiteral("szlig"), u'\u00df'},  {QStringLiteral("euro"), u'\u20ac'},
        {QStringLiteral("eacute"), u'\u00e9'}, {QStringLiteral("egrave"), u'\u00e8'},
        {QStringLiteral("agrave"), u'\u00e0'}, {QStringLiteral("ccedil"), u'\u00e7'},
        {QStringLiteral("deg"), u'\u00b0'},    {QStringLiteral("copy"), u'\u00a9'}};
    QString out;
    for (int i = 0; i < s.size(); ++i) {
        if (s.at(i) == u'&') {
            const int semi = int(s.indexOf(u';', i));
            // At most nine characters may stand between ampersand and semicolon. This keeps a bare
            // ampersand in running text from pairing with a semicolon much further on; with no
            // semicolon at all semi is -1 and the test fails as well.
            if (semi > i && semi - i <= 10) {
                const QString name = s.mid(i + 1, semi - i - 1);
                bool ok = false;
                uint code = 0;
                if (name.startsWith(u"#x") || name.startsWith(u"#X"))
                    code = name.mid(2).toUInt(&ok, 16);
                else if (name.startsWith(u'#'))
                    code = name.mid(1).toUInt(&ok, 10);
                // ok is true only for a numeric reference that parsed, so "#x41" gives 65, the
                // letter A. Zero and values above the Unicode range are refused. Setting i to semi
                // makes the loop's own increment step past the semicolon.
                if (ok && code > 0 && code <= 0x10ffff) {
                    out += QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
                    i = semi;
                    continue;
                }
                if (named.contains(name)) {
                    out += named.value(name);
                    i = semi;
                    continue;
                }
            }
        }
        out += s.at(i);
    }
    return out;
}

// The counterpart of decodeEntities for text between tags. Double quotes are turned back because
// they need escaping only inside attribute values, which never pass through here. Umlauts and the
// like come out as plain characters, not as references.
QString escapeHtml(const QString& s) {
    QString out = s.toHtmlEscaped();
    out.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    return out;
}

// Tags that end the flow of a sentence.
bool isBlockTag(const QString& lowerTag) {
    static const QStringList blocks = {"p",     "div",  "br",   "li",   "ul", "ol", "h1", "h2",
                                       "h3",    "h4",   "h5",   "h6",   "td", "th", "tr", "table",
                                       "title", "body", "head", "html", "hr", "dt", "dd"};
    // Expects the complete tag in lower case, with its opening bracket. Dropping a slash as well
    // makes end tags count like start tags, so a sentence ends on either side of a paragraph.
    QString name = lowerTag.mid(1);
    if (name.startsWith(u'/'))
        name.remove(0, 1);
    // The name stops at the first character that is no letter or digit, which cuts off attributes
    // and the slash of a self-closing br. A comment yields an empty name and is no block tag.
    qsizetype e = 0;
    while (e < name.size() && name.at(e).isLetterOrNumber())
        ++e;
    return blocks.contains(name.left(e));
}

// Walks the page as an alternation of tags, copied as they are, and text runs, which are decoded,
// translated and escaped again. The continuing flag carries an open sentence across inline tags.
QString translateHtml(FileJob& job, const QString& html) {
    QString out;
    const int n = int(html.size());
    int i = 0;
    QString skipUntil;       // inside script or style
    bool continuing = false; // the last text run left its sentence open
    while (i < n && !job.cancelled()) {
        if (!skipUntil.isEmpty()) {
            // A script or style runs to its end tag as it stands: a "<" in
            // its code ("a < b") opens no tag.
            int close = int(html.indexOf(skipUntil, i, Qt::CaseInsensitive));
            if (close < 0)
                close = n;
            out += html.mid(i, close - i);
            i = close;
            // Cleared with i standing on the end tag, so the next pass copies that tag through the
            // ordinary tag branch.
            skipUntil.clear();
            continue;
        }
        if (html.at(i) == u'<') {
            int end;
            // Comments need their own search, since a closing bracket or a lone apostrophe inside
            // one would mislead the tag scan below. One that is never closed runs to the end of
            // the text.
            if (html.mid(i, 4) == u"<!--") {
                end = int(html.indexOf(QLatin1String("-->"), i));
                end = end < 0 ? n : end + 3;
            } else {
                end = i + 1;
                QChar quote;
                // A closing bracket inside a quoted attribute value does not end the tag. quote
                // remembers which mark opened the value, so an apostrophe within double quotes is
                // passed over.
                while (end < n && (html.at(end) != u'>' || !quote.isNull())) {
                    if (quote.isNull() && (html.at(end) == u'"' || html.at(end) == u'\''))
                        quote = html.at(end);
                    else if (html.at(end) == quote)
                        quote = QChar();
                    ++end;
                }
                end = std::min(n, end + 1);
            }
            const QString tag = html.mid(i, end - i);
            const QString lower = tag.toLower();
            if (isBlockTag(lower))
                continuing = false;
            // The end mark is kept without its closing bracket, so an end tag with blanks before
            // the bracket is found too.
            if (lower.startsWith(u"<script") || lower.startsWith(u"<style")) {
                skipUntil = lower.startsWith(u"<script") ? QStringLiteral("</script")
                                                         : QStringLiteral("</style");
            }
            out += tag;
            i = end;
            continue;
        }
        int next = int(html.indexOf(u'<', i));
        if (next < 0)
            next = n;
        const QString run = html.mid(i, next - i);
        {
            const int base = i;
            const QString text = decodeEntities(run);
            // Line breaks are passed as not ending a sentence, because in HTML they are mere
            // blanks.
            out += escapeHtml(job.translate(
                text, false, [&](int) {}, continuing));
            // With "Hello " before a bold "world", the first run has no closing mark, so "world"
            // is translated as mid-sentence. After "Done." the next run starts a new sentence. A
            // run of blanks alone leaves the flag as it was.
            if (const QString t = text.trimmed(); !t.isEmpty())
                continuing = !QStringLiteral(".!?:").contains(t.back());
            job.progress(qint64(base));
        }
        i = next;
    }
    return out;
}

// RTF: groups of these destinations hold no document text.
bool skippedDestination(const QString& word) {
    // Names are compared whole and without their backslash; case matters.
    static const QStringList words = {QStringLiteral("fonttbl"),
                                      QStringLiteral("colortbl"),
                                      QStringLiteral("stylesheet"),
                                      QStringLiteral("info"),
                                      QStringLiteral("pict"),
                                      QStringLiteral("listtable"),
                                      QStringLiteral("listoverridetable"),
                                      QStringLiteral("rsidtbl"),
                                      QStringLiteral("generator"),
                                      QStringLiteral("xmlnstbl"),
                                      QStringLiteral("themedata"),
                                      QStringLiteral("datastore"),
                                      QStringLiteral("latentstyles"),
                                      QStringLiteral("object")};
    return words.contains(word);
}

// The result is pure ASCII. Characters the code page knows become a two-digit hex escape, such as
// \'fc for u-umlaut.
QString escapeRtf(const QString& s) {
    QString out;
    QStringEncoder enc("windows-1252");
    for (QChar c : s) {
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += u'\\';
            out += c;
        } else if (c.unicode() < 0x80) {
            out += c;
        } else {
            const QByteArray b = enc.encode(QString(c));
            // A question mark from the encoder is taken as "not in this code page"; a real one is
            // ASCII and was handled above.
            if (b.size() == 1 && b.at(0) != '?')
                out += QStringLiteral("\\'%1").arg(uchar(b.at(0)), 2, 16, QLatin1Char('0'));
            else
                out += QStringLiteral("\\u%1?").arg(qint16(c.unicode()));
        }
    }
    return out;
}

// Gathers document text in run, with its escapes resolved, until a brace or a control word
// interrupts it. Everything else goes straight to out, so run has to be flushed first wherever the
// order matters.
QString translateRtf(FileJob& job, const QString& rtf) {
    QString out, run;
    QStringDecoder dec("windows-1252");
    const int n = int(rtf.size());
    int skipAfterUnicode = 0;
    auto flush = [&](int at) {
        if (run.isEmpty())
            return;
        bool letters = false;
        for (QChar c : run)
            letters = letters || c.isLetter();
        out += letters ? escapeRtf(job.translate(run, false, [](int) {})) : escapeRtf(run);
        run.clear();
        // The caller turned each byte into one character, so a position in rtf is also a byte
        // offset in the file.
        job.progress(at);
    };
    int i = 0;
    while (i < n && !job.cancelled()) {
        const QChar c = rtf.at(i);
        if (c == u'{') {
            flush(i);
            // A group to keep whole: "{\*..." or one of the text-less tables.
            int j = i + 1;
            QString word;
            if (j + 1 < n && rtf.at(j) == u'\\') {
                int k = j + 1;
                while (k < n && rtf.at(k).isLetter())
                    ++k;
                word = rtf.mid(j + 1, k - j - 1);
            }
            if ((j + 1 < n && rtf.at(j) == u'\\' && rtf.at(j + 1) == u'*') ||
                skippedDestination(word)) {
                // The scan starts on the opening brace, so depth is 1 after the first step and
                // returns to 0 at the matching close. Skipping the character after a backslash
                // keeps escaped braces out of the count. In an unclosed group k reaches n, and the
                // rest of the text is kept as it is.
                int depth = 0, k = i;
                for (; k < n; ++k) {
                    if (rtf.at(k) == u'\\') {
                        ++k;
                        continue;
                    }
                    if (rtf.at(k) == u'{')
                        ++depth;
                    else if (rtf.at(k) == u'}' && --depth == 0)
                        break;
                }
                out += rtf.mid(i, std::min(n, k + 1) - i);
                i = k + 1;
                continue;
            }
            // Other groups are not copied whole: only the brace is written, and their contents go
            // through the main loop.
            out += c;
            ++i;
        } else if (c == u'}') {
            flush(i);
            out += c;
            ++i;
        } else if (c == u'\\' && i + 1 < n) {
            const QChar d = rtf.at(i + 1);
            // Goes into run without its backslash, so the engine sees the plain character;
            // escapeRtf puts the backslash back.
            if (d == u'\\' || d == u'{' || d == u'}') {
                run += d;
                i += 2;
            } else if (d == u'\'' && i + 3 < n) {
                bool ok = false;
                const int code = rtf.mid(i + 2, 2).toInt(&ok, 16);
                if (skipAfterUnicode > 0)
                    --skipAfterUnicode;
                else if (ok)
                    run += dec.decode(QByteArray(1, char(code)));
                i += 4;
            } else if (d == u'~') {
                // Joins the run as a real no-break space, so it does not cut the sentence;
                // escapeRtf later writes it as a hex escape.
                run += u'\u00a0';
                i += 2;
            } else if (d.isLetter()) {
                // Reads a control word, its optional signed number and one blank. That blank is
                // the delimiter and no document text, so it stays with the word: "\b0 " is taken
                // as a single unit.
                int k = i + 1;
                while (k < n && rtf.at(k).isLetter())
                    ++k;
                const QString word = rtf.mid(i + 1, k - i - 1);
                int numStart = k;
                if (k < n && rtf.at(k) == u'-')
                    ++k;
                while (k < n && rtf.at(k).isDigit())
                    ++k;
                const QString number = rtf.mid(numStart, k - numStart);
                if (k < n && rtf.at(k) == u' ')
                    ++k;
                // Adds to run without flushing, so a word with such a letter in it reaches the
                // engine whole. The cast undoes the signed form: -255 becomes 65281 again.
                if (word == u"u" && !number.isEmpty()) {
                    run += QChar(char16_t(number.toInt()));
                    skipAfterUnicode = 1;
                } else {
                    // The text before the control word has to be written first, or a format change
                    // would take effect too early.
                    flush(i);
                    out += rtf.mid(i, k - i);
                }
                i = k;
            } else {
                flush(i);
                out += rtf.mid(i, 2);
                i += 2;
            }
        } else if (c == u'\r' || c == u'\n') {
            // Line breaks in RTF source are not document text. The run stays open, so a sentence
            // wrapped over several lines is translated as one; the break itself lands in out ahead
            // of it.
            out += c;
            ++i;
        } else {
            if (skipAfterUnicode > 0)
                --skipAfterUnicode;
            else
                run += c;
            ++i;
        }
    }
    // Writes text left over when the input ends without a closing brace.
    flush(n);
    return out;
}

} // namespace

// Returns the status and also stores it in result; second receives the number of sentences written
// out. Either pointer may be null. The format decides which encodings apply, and the target is
// written only after the whole text has been translated.
int TranslateFile(int handle, const QString& source, const QString& target, int utf8, int* result,
                  int* second) {
    auto finish = [&](int r, int sentences) {
        if (result)
            *result = r;
        if (second)
            *second = sentences;
        return r;
    };
    auto t = detail::find(handle);
    if (!t)
        return finish(StatusError, 0);
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        lark::Trace("relay32::TranslateFile: cannot read %s: %s", qPrintable(source),
                    qPrintable(in.errorString()));
        return finish(StatusError, 0);
    }
    const QByteArray bytes = in.readAll();
    in.close();
    QPointer<QObject> window;
    {
        // The lock covers only the copying of the window pointer and is released before the long
        // translation begins.
        std::lock_guard lock(t->mutex);
        window = t->abortWindow;
    }
    FileJob job(t, window, bytes.size());
    // For an empty file this already reports 100, and the closing report below is then suppressed
    // as a repeat.
    job.progress(0);

    const QString suffix = QFileInfo(source).suffix().toLower();
    // The RTF signature in the contents outweighs the file suffix. HTML is recognised by suffix or
    // by an html tag in the first 1024 bytes.
    const bool rtf = bytes.startsWith("{\\rtf");
    const bool html = !rtf && (suffix == u"htm" || suffix == u"html" ||
                               bytes.left(1024).toLower().contains("<html"));
    QByteArray output;
    if (rtf) {
        // Latin-1 maps each byte to one character and back, so control words and kept groups
        // return byte for byte. The utf8 flag plays no part for RTF.
        const QString text = QString::fromLatin1(bytes);
        output = translateRtf(job, text).toLatin1();
    } else {
        QString text =
            utf8 ? QString::fromUtf8(bytes) : QStringDecoder("windows-1252").decode(bytes);
        if (html) {
            const QString translated = translateHtml(job, text);
            output = utf8 ? translated.toUtf8() : QStringEncoder("windows-1252").encode(translated);
        } else {
            const qint64 total = bytes.size();
            const qint64 chars = std::max<qint64>(1, text.size());
            // The whole-text road marks its line ends with "<br>": the marks
            // stay as they are and the text between them is translated.
            QString translated;
            static const QRegularExpression br(QStringLiteral("<br>"),
                                               QRegularExpression::CaseInsensitiveOption);
            qsizetype from = 0;
            // The loop runs once more than there are marks, to take the text after the last one.
            // "Hallo<br>Welt" is translated as characters 0 to 5 and 9 to 13, with the mark copied
            // between them.
            for (auto it = br.globalMatch(text);;) {
                const bool more = it.hasNext();
                const QRegularExpressionMatch m = more ? it.next() : QRegularExpressionMatch();
                const qsizetype to = more ? m.capturedStart() : text.size();
                const qsizetype base = from;
                // Offsets count characters but progress counts bytes, so they are scaled:
                // character 100 of 200 in a 300-byte file is reported as byte 150. Here a line
                // break does end a sentence.
                translated += job.translate(text.mid(from, to - from), true, [&](int offset) {
                    job.progress(qint64(base + offset) * total / chars);
                });
                if (!more || job.cancelled())
                    break;
                translated += m.captured();
                from = m.capturedEnd();
            }
            // Plain text comes back in the OEM code page, which the whole-text
            // road converts back to ANSI; UTF-8 stays UTF-8.
            output = utf8 ? translated.toUtf8() : QStringEncoder("IBM850").encode(translated);
        }
    }
    // Tested before writing, so a stopped translation leaves the target file untouched although
    // part of the text is ready.
    if (job.cancelled())
        return finish(StatusStopped, job.sentences());
    QString why;
    if (!lark::WriteFileAtomically(target, output, &why)) {
        lark::Trace("relay32::TranslateFile: cannot write %s: %s", qPrintable(target),
                    qPrintable(why));
        return finish(StatusError, job.sentences());
    }
    job.progress(bytes.size());
    return finish(StatusOk, job.sentences());
}

} // namespace relay32
