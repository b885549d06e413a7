#pragma once
// The panes and services of the frame that folders below it provide: the
// unknown-words list, the statistics and the idiom look-up implement these
// interfaces, and the frame (a higher layer) holds and calls them.
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace lark {

// A modeless pane the frame owns (assistant, unknown words, sentence
// information, statistics). Deleting it leaves its window to the frame.
class IFramePane {
public:
    virtual ~IFramePane() = default;
    virtual QWidget* Window() = 0;
};

// The unknown-words list (the dialog in its docking pane).
class IUnknownWordsPane : public IFramePane {
public:
    virtual void AddWord(const QString& word) = 0;
    // Takes the engine's two word lists (words separated by the byte 0x01,
    // "0" or empty = none); true when at least one word was taken.
    virtual bool AddUnknownWords(const QString& list1, const QString& list2) = 0;
    // Empties the list (the dialog's Delete All).
    virtual void DeleteAll() = 0;
    // Enables or disables the buttons that act on the text while a sentence
    // is with the engine.
    virtual void EnableButtons(bool enable) = 0;
    virtual QStringList Words() const = 0;
    // The list's background colour (the frame's colour distribution).
    virtual void SetBackgroundColor(const QColor& colour) { (void)colour; }
    // During an unknown-word search new words get spelling suggestions, in
    // the language of the current direction's source.
    virtual void SetSuggestSpelling(bool on) { (void)on; }
    virtual void UpdateLanguageCode() {}
    // The user word list file: 0, or the string id of the file error.
    virtual int SaveWordList(const QString& path) const {
        (void)path;
        return 0;
    }
    virtual int LoadWordList(const QString& path) {
        (void)path;
        return 0;
    }

    // The pieces of one engine list: a piece ends at the byte 0x01 or at the
    // end, and the separator is dropped. A run without separator is one
    // word however long it is: cutting it would drop characters or list
    // pieces that are no words. "0" and the empty list give none, and so do
    // empty pieces.
    static QStringList SplitEngineList(const QString& list) {
        QStringList pieces;
        if (list.isEmpty() || list == QLatin1String("0"))
            return pieces;
        QString piece;
        for (qsizetype i = 0; i < list.size(); ++i) {
            const QChar c = list.at(i);
            if (c == QChar(0x01)) {
                if (!piece.isEmpty())
                    pieces.append(piece);
                piece.clear();
                continue;
            }
            piece.append(c);
        }
        if (!piece.isEmpty())
            pieces.append(piece);
        return pieces;
    }
};

// The counters of the statistics pane, raised by the translation loop.
struct StatCounters {
    int sentences = 0;
    int sourceWords = 0;
    int sourceChars = 0;
    int targetWords = 0;
    int targetChars = 0;
    int messages = 0;
    int timeouts = 0;
    int fromArchive = 0;
    int cancelled = 0;
    int withUnknownWords = 0;
    int withUnknownCompounds = 0;
    int m_iMultiLangNoTrans = 0; // skipped because of their language
};

class IStatisticsPane : public IFramePane {
public:
    virtual void ShowStatistics() = 0;
    virtual StatCounters& Counters() = 0;
    virtual void ResetCounters() = 0;
    // The source document's path shown as the title (empty = untitled).
    virtual void SetTitle(const QString& path) = 0;
    virtual void StartTiming() = 0;
    // Timing was started at least once: there are statistics to show.
    virtual bool Used() const { return true; }
    virtual void StopTiming(int keepStopTime) = 0;
    virtual void UpdateElapsedTime() = 0;
    // The loop updates the statistics only while recording is on.
    virtual bool Recording() const = 0;
    virtual void SetRecording(bool on) = 0;
    // Timing is running (cleared when a dropped file starts a new text).
    virtual void SetRunning(bool running) = 0;
    // The text's background colour (the frame's colour distribution).
    virtual void SetBackgroundColor(const QColor& colour) { (void)colour; }
};

// One idiom found in a sentence.
struct IdiomHit {
    QString idiom;
    QString translation;
    int percentage = 0;
};

// The idiom look-up (full edition).
class IIdiomService {
public:
    virtual ~IIdiomService() = default;
    // The idioms of sentence, best first; empty when none (or no library).
    virtual QList<IdiomHit> LookUp(int direction, const QString& sentence, long translator) = 0;
    // Lowest match percentage (0 to 100) a hit needs.
    virtual void SetThreshold(int percent) = 0;
};

} // namespace lark
