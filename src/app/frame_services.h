#pragma once
// The panes and services the frame works with that other parts of the
// program provide. Each is a small interface; until a part installs its
// own, the frame holds a null implementation that does nothing, so that the
// frame compiles and runs on its own.
#include "app/frame_panes.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;

namespace lark {

struct SentInfo;

// What the assistant pane asks of its owner: the page of a state and the
// status lines are the frame's to compose, and a link's command or file is
// the frame's to run or open.
class IAssistantDriver {
public:
    virtual ~IAssistantDriver() = default;
    virtual int AssiCreatestate(int state, bool force, bool keepHistory) = 0;
    virtual int AssiSetStatus(const QString& text, bool addToHistory) = 0;
    // Runs a link's command; false when it is unknown or disabled.
    virtual bool AssiRunCommand(int id) = 0;
    // Opens the file of an "exec" link; false for a file the program did not
    // write itself (nothing is opened then).
    virtual bool AssiOpenFile(const QString& path) = 0;
};

class IAssistantPane : public IFramePane {
public:
    // Other parts ask for a state or add a status line; the pane hands both
    // to its driver, which composes the page.
    virtual void CreateState(int state, bool force, bool keepHistory) = 0;
    virtual void SetStatus(const QString& text, bool addToHistory) = 0;
    // The state the pane shows (7 running, 8 stopped, 9 finished, ...).
    virtual int State() const { return 0; }

    // The pane's own operations, which the driver composes pages with. The
    // defaults are those of a pane without its text control.
    virtual void SetDriver(std::unique_ptr<IAssistantDriver> driver) { (void)driver; }
    virtual void SetState(int state) { (void)state; }
    // Shows page (replace) or appends it; "" re-renders the page source.
    // 1 shown, 0 without a text control.
    virtual int Update(const QString& page, bool replace) {
        (void)page;
        (void)replace;
        return 0;
    }
    virtual int FillTag(const QString& tag, const QString& value) {
        (void)tag;
        (void)value;
        return -1;
    }
    virtual QString PageSource() const { return {}; }
    virtual void SetPageSource(const QString& source) { (void)source; }
    virtual int AddHistory(const QString& text) {
        (void)text;
        return 0;
    }
    virtual bool BuildHistory() { return false; }
    virtual int ClearHistory() { return 0; }
    virtual int SetBackgroundColors(const QColor& first, const QColor& second, bool useSecond) {
        (void)first;
        (void)second;
        (void)useSecond;
        return 0;
    }
    // Holds back repainting while a page is composed of several renders.
    virtual void LockUpdates(bool lock) { (void)lock; }
};

class ISentInfoPane : public IFramePane {
public:
    virtual int ShowSentence(const SentInfo* record, const QString* source,
                             const QString* target) = 0;
    // Forgets the sentence shown last and empties its message text.
    virtual void ClearLast() {}
    // Shows an HTML page of its own in place of a sentence.
    virtual void ShowPage(const QString& html) { (void)html; }
    // A line shown under the pages from the next one on.
    virtual int addMessage(const QString& text) {
        (void)text;
        return 0;
    }
    // The page's background: the second colour when useSecond is set.
    virtual int SetBackgroundColors(const QColor& first, const QColor& second, bool useSecond) {
        (void)first;
        (void)second;
        (void)useSecond;
        return 0;
    }
};

// Speech output: the languages of a direction.
class ISpeechService {
public:
    virtual ~ISpeechService() = default;
    // True only when a voice can really be heard: the frame claims no
    // reading (status texts, commands) while this is false.
    virtual bool CanSpeak() const { return false; }
    virtual void InitLanguages(int direction) = 0;
    // The speech language of a direction's source (side 1) or target (2).
    virtual int GetSpeechLangId(int direction, int side) {
        (void)direction;
        (void)side;
        return 0;
    }
    virtual void Speak(int languageId, const QString& text) {
        (void)languageId;
        (void)text;
    }
    // The reading commands: text to the loudspeaker without waiting for it;
    // a failure reaches the message sink.
    virtual void Read(int languageId, const QString& text) {
        (void)languageId;
        (void)text;
    }
    // Text spoken into a WAV file; false when the file was not written.
    virtual bool SpeakToFile(int languageId, const QString& path, const QString& text) {
        (void)languageId;
        (void)path;
        (void)text;
        return false;
    }
    // Ends all speech output at once.
    virtual void StopAll() {}
    // The speech library's settings dialog in a language (language id).
    virtual void SettingsDialog(int languageId) { (void)languageId; }
    // Opens a speech file this service wrote; false for any other path.
    virtual bool OpenSpeechFile(const QString& path) {
        (void)path;
        return false;
    }
    // Where the service's failure messages go (the frame's status).
    virtual void SetMessageSink(std::function<void(const QString&)> sink) { (void)sink; }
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

// The sentence archive's look-up of a whole sentence (full edition) or the
// phrase library's (middle and basic): true and the stored translation.
class ITranslationMemory {
public:
    virtual ~ITranslationMemory() = default;
    // The archive option "do not translate archived sentences".
    virtual bool DoNotTranslateArchived() { return false; }
    virtual bool Find(const QString& sentence, QString& translation) {
        (void)sentence;
        (void)translation;
        return false;
    }
};

// Requests of the sentence-information pane that the word-alternative part
// of the frame answers.
class IPaneRequests {
public:
    virtual ~IPaneRequests() = default;
    // The user picked alternative `alternative` of sentence record `record`.
    virtual void UseAlternative(int record, int alternative) {
        (void)record;
        (void)alternative;
    }
};

// The unknown-word search's answer (the dispatcher's word lists of a text
// are in the frame's two lists when it is called).
class IUnknownWordSearch {
public:
    virtual ~IUnknownWordSearch() = default;
    virtual void EndUWordSelection() {}
};

// The long-text dialog of the whole-text command's fast road: the answer of
// its modal run (accepted with the state, or finished by its worker).
class ILongTextTranslation {
public:
    virtual ~ILongTextTranslation() = default;
    enum Outcome { Declined, Cancelled, Finished };
    // Whether the road can be offered at all: without a dialog that can
    // translate a file, the command writes no file and asks nothing.
    virtual bool Offered() const { return false; }
    // Translates inPath into outPath (size bytes of text) under the dialog.
    virtual Outcome Run(const QString& inPath, const QString& outPath, qint64 size) {
        (void)inPath;
        (void)outPath;
        (void)size;
        return Declined;
    }
};

struct FrameServices {
    std::unique_ptr<ISpeechService> speech;
    std::unique_ptr<ILanguageIdentification> languageId;
    std::unique_ptr<ISentenceArchive> archive;
    std::unique_ptr<ITranslatorServices> translator;
    std::unique_ptr<IIdiomService> idioms;
    std::unique_ptr<ITranslationMemory> memory;
    std::unique_ptr<IPaneRequests> paneRequests;
    std::unique_ptr<ILongTextTranslation> longText;
    std::unique_ptr<IUnknownWordSearch> unknownSearch;

    // Every service present, the missing ones as null implementations.
    static FrameServices WithNullServices();
};

} // namespace lark
