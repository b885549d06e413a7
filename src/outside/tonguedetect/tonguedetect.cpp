#include "outside/tonguedetect/tonguedetect.h"

#include "outside/tonguekit/tonguekit.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryFile>

#include <textcat.h>

#include <atomic>
#include <mutex>

namespace tonguedetect {
namespace {

// The languages of the translation directions; no other fingerprint is
// loaded, so a text is always judged among these.
constexpr const char* kLanguages[] = {"de", "en", "fr", "it", "es", "nl"};

// Below this many bytes of letters a judgement is a guess.
constexpr int kMinimumBytes = 24;
// Enough text to judge; the classifier's time grows with the text.
constexpr int kSampleBytes = 4000;

struct Classifier {
    void* handle = nullptr;
    QString documentLanguage; // of the last whole text; decides short sentences
    std::mutex lock;

    Classifier() {
        // The configuration lists our languages by the data package's file names.
        QTemporaryFile conf;
        if (!conf.open())
            return;
        for (const char* lang : kLanguages)
            conf.write(QByteArray(lang) + ".lm " + lang + "\n");
        conf.flush();
        handle = special_textcat_Init(conf.fileName().toLocal8Bit().constData(),
                                      TONGUEDETECT_FINGERPRINTS);
        if (handle) {
            textcat_SetProperty(handle, TCPROP_UTF8AWARE, TC_TRUE);
            textcat_SetProperty(handle, TCPROP_MINIMUM_DOCUMENT_SIZE, kMinimumBytes);
        }
    }
    ~Classifier() {
        if (handle)
            textcat_Done(handle);
    }

    QString Classify(const QString& text) {
        if (!handle)
            return {};
        QString sample = text.left(kSampleBytes);
        // digits and punctuation say nothing about the language
        sample.replace(QRegularExpression(QStringLiteral("[\\d\\p{P}\\p{S}\\x00-\\x1F]+")),
                       QStringLiteral(" "));
        const QByteArray utf8 = sample.simplified().toUtf8();
        if (utf8.size() < kMinimumBytes)
            return {};
        candidate_t* candidates = textcat_GetClassifyFullOutput(handle);
        if (!candidates)
            return {};
        const int n = textcat_ClassifyFull(handle, utf8.constData(), utf8.size(), candidates);
        QString lang;
        // More than one candidate means the scores lie too close to tell.
        if (n == 1 && candidates[0].name)
            lang = QString::fromLatin1(candidates[0].name);
        textcat_ReleaseClassifyFullOutput(handle, candidates);
        return lang;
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
// direction: short sentences are easily taken for another language, and the
// user's choice wins over a guess.
int SentenceDirection(const QString& lang, int current, int mask) {
    const tonguekit::Direction* cur = tonguekit::GetDirection(current);
    if (lang.isEmpty() || !cur || lang == QLatin1String(cur->source))
        return current;
    if (!Installed(mask, current))
        return ChooseDirection(lang, current, mask);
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

namespace {
std::atomic<int>& optionPair() {
    static std::atomic<int> pair{0};
    return pair;
}
} // namespace

void SetLngIdentifyOptLangPair(int direction) {
    if (tonguekit::IsValidDirection(direction))
        optionPair() = direction;
}

int LngIdentifyOptLangPair() {
    return optionPair();
}

int LngIdentify(const QString& text, int currentDirection, int installedMask, int flags,
                int /*guiLang*/, QWidget* /*window*/, const QString& /*helpPath*/,
                int /*firstSentence*/) {
    if (!tonguekit::IsValidDirection(currentDirection))
        currentDirection = optionPair();
    Classifier& c = classifier();
    QString lang;
    {
        std::lock_guard<std::mutex> guard(c.lock);
        lang = c.Classify(text);
        if (flags & kWholeText)
            c.documentLanguage = lang;
        else if (lang.isEmpty())
            lang = c.documentLanguage;
    }
    if (!(flags & kWholeText))
        return SentenceDirection(lang, currentDirection, installedMask);
    const int direction = ChooseDirection(lang, currentDirection, installedMask);
    return direction + LineBreakFinding(text) * kFindingOffset;
}

void ResetLngIdentifyOptNoFile() {
    Classifier& c = classifier();
    std::lock_guard<std::mutex> guard(c.lock);
    c.documentLanguage.clear();
}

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
    return classifier().handle != nullptr;
}

} // namespace tonguedetect
