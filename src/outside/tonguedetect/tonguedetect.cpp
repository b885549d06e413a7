#include "outside/tonguedetect/tonguedetect.h"

#include "outside/tonguekit/tonguekit.h"

#include <QRegularExpression>
#include <QStringList>

#include <fingerprint.h>
#include <textcat.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <iterator>

#include <mutex>

namespace tonguedetect {
namespace {

// The languages of the translation directions; no other fingerprint is
// loaded, so a text is always judged among these.
constexpr const char* kLanguages[] = {"de", "en", "fr", "it", "es", "nl"};
constexpr int kLanguageCount = int(std::size(kLanguages));

// Below this many bytes of letters a judgement is a guess.
constexpr int kMinimumBytes = 24;
// Enough text to judge; the classifier's time grows with the text.
constexpr int kSampleBytes = 4000;
// The n-grams of a fingerprint, as the data package's files hold them.
constexpr int kNgrams = 400;
// Scores closer to the best than this count as a tie: the text's language
// cannot be told.
constexpr double kTieRatio = 1.03;

// What one sentence needs before it may leave the user's direction: short
// headings, table cells, names and numbers score close together in every
// language and would go the wrong way on a guess. Its own words, enough
// letters, and a clear lead of the other language over the user's source
// language.
constexpr int kSwitchMinimumWords = 3;
constexpr int kSwitchMinimumLetters = 16;
constexpr double kSwitchMargin = 1.05;

// The text's letters, words apart by single blanks: digits, punctuation,
// symbols and control characters say nothing about the language.
QString LettersOnly(const QString& text, int* words, int* letters) {
    QString out;
    out.reserve(std::min<qsizetype>(text.size(), kSampleBytes));
    int w = 0, l = 0;
    bool inWord = false;
    for (const QChar c : text) {
        if (out.size() >= kSampleBytes)
            break;
        if (c.isLetter() || c.isMark()) {
            if (!inWord && !out.isEmpty())
                out += u' ';
            if (!inWord)
                ++w;
            inWord = true;
            out += c;
            ++l;
        } else {
            inWord = false;
        }
    }
    if (words)
        *words = w;
    if (letters)
        *letters = l;
    return out;
}

struct Scores {
    int order[kLanguageCount] = {}; // language indices, best first
    int score[kLanguageCount] = {}; // distance by language index, smaller is closer
    bool valid = false;

    int Best() const { return order[0]; }
    // True when no other language comes within the tie ratio of the best.
    bool Clear() const {
        return valid && double(score[order[1]]) >= double(score[order[0]]) * kTieRatio;
    }
};

int LanguageIndex(const char* code) {
    for (int i = 0; i < kLanguageCount; ++i)
        if (std::strcmp(kLanguages[i], code) == 0)
            return i;
    return -1;
}

// The fingerprints of our languages, read once. A text's fingerprint is
// compared with each of them; all distances are kept, so that a caller can
// ask how far ahead the best language is, not only which one it is.
struct Classifier {
    void* fingerprints[kLanguageCount] = {};
    bool loaded = false;
    std::mutex lock; // the fingerprints' reading is not shared across threads

    Classifier() {
        loaded = true;
        for (int i = 0; i < kLanguageCount; ++i) {
            void* fp = fp_Init(kLanguages[i]);
            if (!fp) {
                loaded = false;
                continue;
            }
            fp_SetProperty(fp, TCPROP_UTF8AWARE, TC_TRUE);
            const QByteArray path =
                QByteArray(TONGUEDETECT_FINGERPRINTS) + kLanguages[i] + QByteArrayLiteral(".lm");
            if (!fp_Read(fp, path.constData(), kNgrams))
                loaded = false;
            fingerprints[i] = fp;
        }
    }
    ~Classifier() {
        for (void* fp : fingerprints)
            if (fp)
                fp_Done(fp);
    }

    Scores Score(const QString& letters) {
        Scores s;
        if (!loaded)
            return s;
        const QByteArray utf8 = letters.toUtf8();
        if (utf8.isEmpty())
            return s;
        void* unknown = fp_Init("");
        if (!unknown)
            return s;
        fp_SetProperty(unknown, TCPROP_UTF8AWARE, TC_TRUE);
        fp_SetProperty(unknown, TCPROP_MINIMUM_DOCUMENT_SIZE, 1);
        if (fp_Create(unknown, utf8.constData(), uint4(utf8.size()), kNgrams)) {
            for (int i = 0; i < kLanguageCount; ++i) {
                s.score[i] = fp_Compare(fingerprints[i], unknown, INT_MAX);
                s.order[i] = i;
            }
            std::stable_sort(std::begin(s.order), std::end(s.order),
                             [&s](int a, int b) { return s.score[a] < s.score[b]; });
            s.valid = s.score[s.order[0]] > 0;
        }
        fp_Done(unknown);
        return s;
    }

    // The language of a text, empty when it is too short or the best
    // languages tie.
    QString Classify(const QString& text) {
        const QString letters = LettersOnly(text, nullptr, nullptr);
        if (letters.toUtf8().size() < kMinimumBytes)
            return {};
        const Scores s = Score(letters);
        return s.Clear() ? QString::fromLatin1(kLanguages[s.Best()]) : QString();
    }
};

Classifier& classifier() {
    static Classifier c;
    return c;
}

bool Installed(int mask, int direction) {
    return mask == -1 || (direction >= 0 && direction < 31 && (mask & (1 << direction)) != 0);
}

int ChooseDirection(const QString& lang, int current, int mask) {
    if (lang.isEmpty())
        return current;
    const tonguekit::Direction* cur = tonguekit::GetDirection(current);
    if (cur && lang == QLatin1String(cur->source))
        return current;
    int first = -1;
    for (int i = 0; i < tonguekit::kDirectionCount; ++i) {
        const tonguekit::Direction* d = tonguekit::GetDirection(i);
        if (!d || lang != QLatin1String(d->source) || !Installed(mask, i))
            continue;
        if (cur && QLatin1String(d->target) == QLatin1String(cur->source))
            return i; // back into the language the user worked from
        if (first < 0)
            first = i;
    }
    return first;
}

// One sentence of a text in a chosen direction: it keeps that direction
// unless it is in the direction's target language and the reverse direction
// is installed; a sentence in a language no installed direction starts from
// is not translated. A sentence in a third language stays in the user's
// direction, and so does any sentence without the evidence to leave it:
// the user's choice wins over a guess.
int SentenceDirection(const QString& text, int current, int mask) {
    const tonguekit::Direction* cur = tonguekit::GetDirection(current);
    if (!cur)
        return current;
    int words = 0, letters = 0;
    const QString sample = LettersOnly(text, &words, &letters);
    if (words < kSwitchMinimumWords || letters < kSwitchMinimumLetters)
        return current;
    const int source = LanguageIndex(cur->source);
    Scores s;
    {
        Classifier& c = classifier();
        std::lock_guard<std::mutex> guard(c.lock);
        s = c.Score(sample);
    }
    if (!s.valid || !s.Clear() || source < 0 || s.Best() == source)
        return current;
    if (double(s.score[source]) < double(s.score[s.Best()]) * kSwitchMargin)
        return current;
    const QLatin1String lang(kLanguages[s.Best()]);
    if (!Installed(mask, current))
        return ChooseDirection(QString(lang), current, mask);
    bool fromLanguage = false;
    for (int i = 0; i < tonguekit::kDirectionCount; ++i) {
        const tonguekit::Direction* d = tonguekit::GetDirection(i);
        if (!d || lang != QLatin1String(d->source) || !Installed(mask, i))
            continue;
        fromLanguage = true;
        if (lang == QLatin1String(cur->target) &&
            QLatin1String(d->target) == QLatin1String(cur->source))
            return i;
    }
    return fromLanguage ? current : -1;
}

bool EndsSentence(const QString& line) {
    static const QString marks = QStringLiteral(".!?:;\"')]\u00bb\u00ab\u2026\u201c\u201d");
    return !line.isEmpty() && marks.contains(line.back());
}

} // namespace

QString IdentifyLanguage(const QString& text) {
    Classifier& c = classifier();
    std::lock_guard<std::mutex> guard(c.lock);
    return c.Classify(text);
}

int LineBreakFinding(const QString& text) {
    QStringList lines;
    for (const QString& l : text.split(QRegularExpression(QStringLiteral("[\\r\\n\\x0B]"))))
        if (!l.trimmed().isEmpty())
            lines.append(l.trimmed());
    if (lines.size() < 4)
        return 0;
    int open = 0;        // lines without an end mark
    int continued = 0;   // ... whose next line goes on in small letters
    int sentenceish = 0; // ... of four words or more
    for (int i = 0; i < lines.size(); ++i) {
        if (EndsSentence(lines[i]))
            continue;
        ++open;
        if (i + 1 < lines.size() && lines[i + 1].front().isLower())
            ++continued;
        if (lines[i].split(QLatin1Char(' '), Qt::SkipEmptyParts).size() >= 4)
            ++sentenceish;
    }
    const int n = static_cast<int>(lines.size());
    if (continued * 2 >= n)
        return -1;
    if (open * 5 >= n * 4 && sentenceish * 2 >= n)
        return 1;
    return 0;
}

int LngIdentify(const QString& text, int currentDirection, int installedMask, int flags,
                int /*guiLang*/, QWidget* /*window*/, const QString& /*helpPath*/,
                int /*firstSentence*/) {
    if (!(flags & kWholeText))
        return SentenceDirection(text, currentDirection, installedMask);
    QString lang;
    {
        Classifier& c = classifier();
        std::lock_guard<std::mutex> guard(c.lock);
        lang = c.Classify(text);
    }
    const int direction = ChooseDirection(lang, currentDirection, installedMask);
    return direction + LineBreakFinding(text) * kFindingOffset;
}

// Nothing an earlier call learnt decides a later one: each sentence is
// judged on its own words (a text's language taken for its short sentences
// sent headings and table cells the wrong way).
void ResetLngIdentifyOptNoFile() {}

int FindingOf(int result) {
    if (result >= 5001)
        return 1;
    if (result < -5000)
        return -1;
    return 0;
}

int DirectionOf(int result) {
    return result - FindingOf(result) * kFindingOffset;
}

bool Available() {
    return classifier().loaded;
}

} // namespace tonguedetect
