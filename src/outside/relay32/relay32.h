#pragma once
// The dispatcher in front of the translation engine. Every call is made on
// the GUI thread except TranslateFile, which blocks in a worker thread.
// Sentence results and unknown-word searches run off the GUI thread and reach
// the window the caller named as queued calls on the GUI thread, never inside
// the call that started them.
#include "outside/basekit/word_alternatives.h"
#include "outside/relay32/records.h"

#include <QString>
#include <memory>

class QObject;

namespace relay32 {

// What a window the dispatcher answers to implements (next to being a QObject).
class IDispatcherWindow {
public:
    virtual ~IDispatcherWindow() = default;
    // dwData 3: a sentence result; dwData 58: an unknown-word search result.
    virtual void OnCopyData(int dwData, const SentenceRecord& record) {
        (void)dwData;
        (void)record;
    }
    virtual void OnCopyData(int dwData, const UnknownWordsRecord& record) {
        (void)dwData;
        (void)record;
    }
    // Progress of a file translation: bytes of the source processed.
    virtual void OnTranslateProgress(long bytesProcessed) { (void)bytesProcessed; }
};

// Results of the calls that return a code.
enum Result : int {
    Ok = 0,
    ErrBadHandle = 1,
    ErrBadDirection = 2,
    ErrNoLexicon = 3, // the direction's lexicon is missing or broken
    ErrBadArgument = 4,
    ErrNotFound = 5,
    ErrNoWorkspace = 12,
};

// Start-up and translator life ---------------------------------------------
void DispatcherInit();
// Folder the lexicons are read from; empty = the program's folder.
void SetLexiconFolder(const QString& folder);
QString LexiconFolder();
// The lexicon file of a direction in the lexicon folder.
QString LexiconPath(int direction);
int CreateTranslator(int direction, int guiLang, int a, int b, int c, const char* workspace,
                     const char* client, int* handle);
// Text of the last failure of CreateTranslator (which file, what is wrong).
QString LastErrorText();
int DeleteTranslator(int handle);
// window answers nothing; budgetMs is the time a sentence may take (0 = none).
int SetWatchWindow(int handle, QObject* window, int budgetMs);
// Shows or hides the engine's log through the host (nothing without one).
void MakeWindowsVisible();
void MakeWindowsInVisible();

// Options ------------------------------------------------------------------
int GetOptions(int handle, OPTION& options);
int SetOptions(int handle, const OPTION& options);

// Dictionaries -------------------------------------------------------------
int GetWhichDB(int which);
int DictLoadDBModule(int handle, int which);
// Opens an additional dictionary (a lexicon file) whose readings come first.
int DictOpenDBEx(int handle, const QString& path, int which, int* database);
int DictCloseDBEx(int handle, int database);
int DictReSetSGList(int handle);
int CloseAllDict(int handle);
// 0 when the base form of word was written to result.
int GetLemma(int handle, const QString& word, QString& result, int flags);
// The direction of a translator, -1 for a bad handle.
int GetTranslatorDirection(int handle);

// Segmentation -------------------------------------------------------------
// Bounds of the sentence around cursor in text: lb its first character, rb
// one past its end (trailing blanks belong to the sentence). eoleos: a line
// break ends a sentence. istarget: use the target language's rules.
int GetSegment(int handle, const QString& text, int cursor, int eoleos, int istarget, int* lb,
               int* rb);
// How many sentences with more than white space text holds, cut as
// GetSegment cuts them; -1 for a bad handle.
int CountSegments(int handle, const QString& text, int eoleos, int istarget);

// Sentence translation -----------------------------------------------------
// window receives progress of file translations; when it has a signal
// cancelRequested(), emitting it stops the translator's sentences as
// CancelTranslation does (answered with status 40). A later call replaces the
// window. code is kept, not used.
int SetAbortWindow32(int handle, QObject* window, int code);
// 0 = accepted; the answer is a dwData 3 record at window. records/count are
// the chosen readings; their translations follow one another in translations.
int StartTranslateSentenceIAW(int handle, QObject* window, int flags, const QString& text,
                              const basekit::IAW_SelectedWA_t* records, int count,
                              const basekit::IAW_Translation_t* translations = nullptr,
                              int translationCount = 0);
int RAPInitRequired(int handle, int optionValue, const QString& sentence);
int RAPInit(int handle);
// 0 and the n-th translation (n from 2) of the last sentence.
int GetLMTTranslations(int handle, int n, QString& buffer);
// Stops the sentences in flight (answered with status 40) and a running
// TranslateFile.
int CancelTranslation(int handle);

// Unknown words and subject areas ------------------------------------------
int StartFindUnknownWords(int handle, QObject* window, const QString& sentence);
int StartSACount(int handle, int on);
// The (at most 5) most frequent areas, most frequent first, then an empty key.
int GetFreqSA(int handle, std::vector<FreqSA>& table);
int ReloadGlobalSGList(int handle);
// The translator's list (null when none); it stays valid while the caller
// holds it, also after DeleteTranslator.
std::shared_ptr<SGList> GetGlobalSGList(int handle);
int SetGlobalSGList(int handle, const SGList* list);
std::unique_ptr<SGList> CreateSGList(int count);
std::unique_ptr<SGList> CreateSGList(const SGList& list);
// what: 1 keys and numbers, 4 names in guiLang, 8 selected flags.
int CopySGList(SGList* destination, const SGList* source, int what, int guiLang);
int FindInternSG(const SGList* list, const QString& key, int* index);
int TransferSelectionsSG(SGList* destination, const SGList* source, int guiLang);

// File translation ---------------------------------------------------------
// Translates a text, RTF or HTML file (by content) into target, written only
// when complete. Blocks; call from a worker thread. *result gets the status
// (0, 40 stopped, 42 unreadable/unwritable), *second the sentences done.
int TranslateFile(int handle, const QString& source, const QString& target, int utf8, int* result,
                  int* second);

// Maps a dispatcher status code onto the frame's status word: the new word,
// or previous when the code changes nothing.
int StatusWordFromCode(int code, int previous);

// What the program around the engine gives it. The engine has no windows
// of its own: its analysis log and its notices go to the host, which shows
// them. The program hands its host in at start-up (SetEngineHost); without
// one the log is dropped and notices go to the trace and the error output.
class IEngineHost {
public:
    virtual ~IEngineHost() = default;
    // MakeWindowsVisible (true) and MakeWindowsInVisible (false).
    virtual void ShowLog(bool visible) = 0;
    // One line of how a sentence was analysed; on the GUI thread.
    virtual void LogLine(const QString& line) = 0;
    // A notice for the user (given once per cause); on the GUI thread.
    virtual void Notice(const QString& text) = 0;
    // How long the engine waits before each word, in milliseconds (0: not
    // at all); asked on the translators' threads, so it must be cheap and
    // thread-safe. A host slows the engine down to make its work visible.
    virtual int WordPause() const { return 0; }
};
// The host stays in use until another (or null) is set; it must outlive
// every translator's work while set.
void SetEngineHost(IEngineHost* host);

} // namespace relay32
