#pragma once
// The panes and services the frame works with that other parts of the
// program provide. Each is a small interface; until a part installs its
// own, the frame holds a null implementation that does nothing, so that the
// frame compiles and runs on its own.
#include <QString>
#include <memory>

class QWidget;

namespace lark {

struct SentInfo;

// A modeless pane the frame owns (assistant, unknown words, sentence
// information, statistics). Deleting it leaves its window to the frame.
class IFramePane {
public:
    virtual ~IFramePane() = default;
    virtual QWidget* Window() = 0;
};

class IAssistantPane : public IFramePane {
public:
    virtual void CreateState(int state, bool force, bool keepHistory) = 0;
    virtual void SetStatus(const QString& text, bool addToHistory) = 0;
};

class IUnknownWordsPane : public IFramePane {
public:
    virtual void AddWord(const QString& word) = 0;
};

class ISentInfoPane : public IFramePane {
public:
    virtual int ShowSentence(const SentInfo* record, const QString* source,
                             const QString* target) = 0;
};

class IStatisticsPane : public IFramePane {
public:
    virtual void ShowStatistics() = 0;
};

// Speech output: the languages of a direction.
class ISpeechService {
public:
    virtual ~ISpeechService() = default;
    virtual void InitLanguages(int direction) = 0;
};

// Language identification: its options back to their defaults.
class ILanguageIdentification {
public:
    virtual ~ILanguageIdentification() = default;
    virtual void ResetOptions() = 0;
};

// The sentence archive's window library (full edition).
class ISentenceArchive {
public:
    virtual ~ISentenceArchive() = default;
    virtual void End() = 0;
};

// The translator and its dictionary, and the dialogs that use them.
class ITranslatorServices {
public:
    virtual ~ITranslatorServices() = default;
    virtual void StopDictionaryDialog(long translator) = 0;
    virtual void CloseDictionary(long translator, long dictionary) = 0;
    virtual void StopExportDialog(long translator) = 0;
    virtual void DeleteTranslator(long translator) = 0;
    // Tells the options dialogs which translator exists (-1: none).
    virtual void RegisterTranslator(long translator) = 0;
};

// The idiom look-up (full edition).
class IIdiomService {
public:
    virtual ~IIdiomService() = default;
    virtual QString LookUp(int direction, const QString& sentence, long translator) = 0;
};

struct FrameServices {
    std::unique_ptr<ISpeechService> speech;
    std::unique_ptr<ILanguageIdentification> languageId;
    std::unique_ptr<ISentenceArchive> archive;
    std::unique_ptr<ITranslatorServices> translator;
    std::unique_ptr<IIdiomService> idioms;

    // Every service present, the missing ones as null implementations.
    static FrameServices WithNullServices();
};

} // namespace lark
