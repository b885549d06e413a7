#pragma once
// The options library: every persistent setting of the workbench lives in
// one of its objects, and each object stores itself with its own WriteReg.
// Storage is one INI file per product under the user's config folder
// (<config>/Larkspire/<product code>/options.ini), written through at once.
#include "outside/qeskit/qes_string.h"

#include <QMap>
#include <QPair>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class QSettings;

namespace lksettings {

using qeskit::CIntVektor;
using qeskit::CStringVektor;
using qeskit::QESstring;

class Store;

// Page settings of one view ("InputSettings" / "OutputSettings").
class CViewSettings {
public:
    CViewSettings(Store* store, const QString& name);
    int LeftBorder() const { return m_left; }
    int RightBorder() const { return m_right; }
    int TopBorder() const { return m_top; }
    int BottomBorder() const { return m_bottom; }
    int IsPageView() const { return m_pageView; }
    int Zoom() const { return m_zoom; }
    int Portrait() const { return m_portrait; }
    int PageType() const { return m_pageType; }
    void SetLeftBorder(int v) { m_left = v; }
    void SetRightBorder(int v) { m_right = v; }
    void SetTopBorder(int v) { m_top = v; }
    void SetBottomBorder(int v) { m_bottom = v; }
    void SetIsPageView(int v) { m_pageView = v; }
    void SetZoom(int v);
    void SetPortrait(int v) { m_portrait = v; }
    void SetPageType(int v);
    const QString& Name() const { return m_name; }
    void Read();
    void Write() const;

private:
    Store* m_store;
    QString m_name;
    // 1440 twips to the inch: one-inch side borders, 0.8 inch top and bottom.
    int m_left = 1440, m_right = 1440, m_top = 1152, m_bottom = 1152;
    int m_pageView = 0, m_zoom = 3, m_portrait = 1, m_pageType = 0;
};

// What a text view remembers of itself between runs.
class CTextView {
public:
    CTextView(Store* store, const QString& name);
    int RulerVisible() const { return m_ruler; }
    void RulerVisible(int v) { m_ruler = v; }
    int AnsichtNormal() const { return m_normal; }
    void AnsichtNormal(int v) { m_normal = v; }
    int FileNameVisible() const { return m_fileName; }
    void FileNameVisible(int v) { m_fileName = v; }
    // The stored selection as (start, end).
    QPair<int, int> Selection() const { return {m_selStart, m_selEnd}; }
    void Selection(int start, int end) {
        m_selStart = start;
        m_selEnd = end;
    }
    int GetFileType() const { return m_fileType; }
    void SetFileType(int v) { m_fileType = v; }
    QString File() const { return m_file; }
    void File(const QString& path) { m_file = path; }
    // The state belongs to the current scenario; a scenario an older run
    // wrote without one takes the state stored outside the scenarios.
    void Read();
    void Write() const;

private:
    Store* m_store;
    QString m_name;
    int m_ruler = 1, m_normal = 1, m_fileName = 1, m_selStart = 0, m_selEnd = 0, m_fileType = 1;
    QString m_file;
};

// A saved window placement: flags, show state and the three positions.
struct WindowPlacement {
    int flags = 0;
    int showCmd = 1;
    QPoint minPosition{-1, -1};
    QPoint maxPosition{-1, -1};
    QRect normalPosition;
};

// The GUI options.
class CLKGui {
public:
    explicit CLKGui(Store* store);
    CTextView* GetInput() { return &m_input; }
    CTextView* GetOutput() { return &m_output; }
    CViewSettings* GetInputSettings() { return &m_inputSettings; }
    CViewSettings* GetOutputSettings() { return &m_outputSettings; }
    int FileType() const { return m_fileType; }
    void FileType(int v) { m_fileType = v; }
    int SplitHorizontal() const { return m_splitHorizontal; }
    void SplitHorizontal(int v) { m_splitHorizontal = v; }
    int ShowBitmaps() const { return m_showBitmaps; }
    void ShowBitmaps(int v) { m_showBitmaps = v; }
    int AutoRestart() const { return m_autoRestart; }
    void AutoRestart(int v) { m_autoRestart = v; }
    int InX1() const { return m_x1; }
    void InX1(int v) { m_x1 = v; }
    int InX2() const { return m_x2; }
    void InX2(int v) { m_x2 = v; }
    int InY1() const { return m_y1; }
    void InY1(int v) { m_y1 = v; }
    int InY2() const { return m_y2; }
    void InY2(int v) { m_y2 = v; }
    int Toolbar() const { return m_toolbar; }
    void Toolbar(int v) { m_toolbar = v; }
    int TXToolbar() const { return m_txToolbar; }
    void TXToolbar(int v) { m_txToolbar = v; }
    int CharMapbar() const { return m_charMapbar; }
    void CharMapbar(int v) { m_charMapbar = v; }
    bool GetSettings(WindowPlacement& out) const;
    void SetSettings(const WindowPlacement& placement);
    bool WriteReg();
    void ReadReg();
    // Re-reads the two views' states of the current scenario.
    void ReadViewStates();

private:
    Store* m_store;
    CTextView m_input, m_output;
    CViewSettings m_inputSettings, m_outputSettings;
    int m_fileType = 1, m_splitHorizontal = 0, m_showBitmaps = 1, m_autoRestart = 0;
    int m_x1 = 0, m_x2 = 0, m_y1 = 0, m_y2 = 0;
    int m_toolbar = 1, m_txToolbar = 1, m_charMapbar = 0;
    bool m_hasPlacement = false;
    WindowPlacement m_placement;
};

// The texts from which the application builds its profile root.
class CKeys {
public:
    CKeys(const QString& product, const QString& release)
        : m_product(product), m_release(release) {}
    QString RTInstallation() const { return "/" + m_product; }
    QString RTKomponente() const { return "/" + m_release; }
    QString RTTransDir() const { return QStringLiteral("/Workbench"); }
    QString RTProjekt() const { return QString(); }

private:
    QString m_product, m_release;
};

// Values that hold for this run only (not stored).
class CRunTime {
public:
    void ProgramDir(const QString& folder) { m_programDir = folder; }
    QString ProgramDir() const { return m_programDir; }
    void TempDir(const QString& folder) { m_tempDir = folder; }
    QString TempDir() const { return m_tempDir; }

private:
    QString m_programDir, m_tempDir;
};

// What is installed: translation directions 0 to 7.
class CLKInstallation {
public:
    explicit CLKInstallation(Store* store, const QString& product, const QString& release);
    bool FindTransDir(int index) const;
    QString GetKey() const;

private:
    int m_mask = 0xFF;
    QString m_key;
};

class COptionen {
public:
    COptionen(Store* store, const QString& product, const QString& release);
    ~COptionen();
    int GuiLang() const { return m_guiLang; }
    void GuiLang(int lang);
    int GetGuiLang() const { return m_guiLang; }
    int GetTransDir() const { return m_transDir; }
    void SetTransDir(int index);
    QString ProgramDir() const;
    QString TempDir() const;
    CRunTime* GetRunTime() { return &m_runTime; }
    CLKInstallation* GetInstallation() { return &m_installation; }
    void GetInstalledGuiLangs(CIntVektor& out) const;
    int GetVersion() const { return m_version; }
    bool WriteReg();
    // The current user's data folder of the product (made when missing);
    // empty when it cannot be made.
    QString BuildPathCurrentUser() const;
    // The application-data folders of all users and of the current user
    // (the sentence archive's TMSERVER.INI lies there); no trailing '/'.
    void BuildPathAllUsers(QESstring& path) const;
    void BuildPathCurrentUser(QESstring& path) const;

    // Scenarios: the key the library reads and writes under. A key is 'V'
    // (template) or 'P' (project) and a name of at most kMaxProjektName
    // characters from A-Z a-z 0-9 \u00e4 \u00f6 \u00fc - _; SetProjekt refuses
    // any other key (false, the current key stays).
    static constexpr int kMaxProjektName = 30;
    static bool IsValidProjektKey(const QString& key);
    bool SetProjekt(const QESstring& key);
    QESstring GetProjekt() const { return m_projekt; }
    // Reads every object's settings of the current key. Values that are
    // missing take their defaults; values that cannot be read take them too
    // and are named by ProjektProblems until the next read.
    void ReadRegProjekt();
    QStringList ProjektProblems() const;
    // The direction the current scenario was saved in; -1 when it names
    // none.
    int GetProjektTransDir() const { return m_projektTransDir; }
    void ProjektChanged(bool changed) { m_projektChanged = changed; }
    bool ProjektChanged() const { return m_projektChanged; }
    // Makes the current key the last opened project or template.
    void WriteRegMRU();
    // The scenario's own folder (made by SaveProjekt2File).
    QESstring GetProjektPath() const;
    // Completes the current key's record (its direction and its folder) and
    // writes the settings file at once; false when it could not be written.
    bool SaveProjekt2File();
    // Whether a scenario of that key is stored (letter case aside), and the
    // key as it is stored; empty when none.
    bool ProjektExists(const QESstring& key) const;
    QESstring FindProjekt(const QESstring& key) const;
    // Removes a stored scenario and its folder: 0 done, 1 a key that may not
    // be deleted (the working settings, a built-in template, an invalid
    // key), 2 no such scenario, 3 the file could not be written.
    int DeleteProjekt(const QESstring& key);
    // Values the frame keeps per scenario (its look, its bars).
    QVariant GetProjektValue(const QString& name, const QVariant& def) const;
    void SetProjektValue(const QString& name, const QVariant& value);
    // The user word list file the current scenario names; empty when it
    // names none (the scenario's folder holds the list then).
    QESstring GetLKUwl() const;
    void SetLKUwl(const QESstring& path);
    void GetProjektList(CStringVektor& out) const;
    // The scenario keys opened last: a project ("P...") and a template
    // ("V..."); empty when none was opened.
    QESstring GetMRUprojekt() const;
    QESstring GetMRUvorlage() const;
    void SetMRUprojekt(const QESstring& key);
    void SetMRUvorlage(const QESstring& key);

private:
    Store* m_store;
    int m_guiLang = 0;
    int m_transDir = 0;
    int m_version = 1;
    QString m_programDir, m_tempDir;
    CRunTime m_runTime;
    CLKInstallation m_installation;
    QESstring m_projekt{"VCurrent"};
    bool m_projektChanged = false;
    int m_projektTransDir = -1;
};

// Translator options of the current scenario.
class CUebersetzer {
public:
    explicit CUebersetzer(Store* store);
    bool GetAutoSetSubjAreas() const { return m_autoSubj; }
    void SetAutoSetSubjAreas(bool on) { m_autoSubj = on; }
    // The translator's option word; bit value 4 keeps the further
    // translations of each sentence in its record.
    int GetOpt() const { return m_opt; }
    void SetOpt(int opt) { m_opt = opt; }
    // A single translator option by its number; false for a number the
    // library does not keep. kOptWordAlternativesLevel: which parts of
    // speech get word alternatives (0 off, up to 10 nouns, 20 + verbs,
    // 40 + adjectives, 94 + adverbs, above: all).
    static constexpr int kOptWordAlternativesLevel = 0x1000000;
    bool GetOpt(int option, int& value) const;
    bool SetOpt(int option, int value);
    // Word alternatives in translations: the groups and choosing a reading
    // for one place; taking a reading for all later translations.
    bool GetUseSentenceAlternativesInTranslation() const { return m_useSentenceAlternatives; }
    void SetUseSentenceAlternativesInTranslation(bool on) { m_useSentenceAlternatives = on; }
    bool GetUseGlobalAlternativesInTranslation() const { return m_useGlobalAlternatives; }
    void SetUseGlobalAlternativesInTranslation(bool on) { m_useGlobalAlternatives = on; }
    // Reads the three word-alternative settings of the current scenario.
    void ReadWordAlternativeSettings();
    // The engine options of the direction sections (see GetSectionOption):
    // part of the translator options, so a scenario saved under another key
    // takes them along.
    QVariant GetSectionOption(const QString& section, const QString& name,
                              const QVariant& def) const;
    bool SetSectionOption(const QString& section, const QString& name, const QVariant& value);
    bool WriteReg();
    // Re-reads the values of the current scenario.
    void ReadReg();

private:
    Store* m_store;
    QMap<QString, QVariant> m_sections; // "<section>/<name>" -> value
    bool m_autoSubj = true;
    int m_opt = 4;
    // Nouns only: a business letter stays readable with groups on them.
    int m_alternativesLevel = 10;
    bool m_useSentenceAlternatives = true;
    bool m_useGlobalAlternatives = true;
};

// The engine options of one option section (each direction has one) in the
// current scenario: a value by name, its default until one is stored.
QVariant GetSectionOption(const QString& section, const QString& name, const QVariant& def);
// Stores the value at once; false without a started library or when the
// file cannot be written.
bool SetSectionOption(const QString& section, const QString& name, const QVariant& value);

// Dictionary options of the current scenario.
class CWoerterbuecher {
public:
    explicit CWoerterbuecher(Store* store);
    bool WriteReg();

private:
    Store* m_store;
};

// Sentence-archive client options (full edition).
class CSAOptionen {
public:
    explicit CSAOptionen(Store* store);
    bool GetDoNotTranslate() const { return m_doNotTranslate; }
    void SetDoNotTranslate(bool on) { m_doNotTranslate = on; }
    bool GetProceedWithNextSentence() const { return m_proceed; }
    void SetProceedWithNextSentence(bool on) { m_proceed = on; }
    // The archives the scenario works with: the main one and the further
    // ones searched; an empty main archive means the scenario names none.
    QString GetActiveArchive() const { return m_active; }
    QStringList GetFurtherArchives() const { return m_further; }
    void SetArchives(const QString& active, const QStringList& further);
    bool WriteReg();
    // Re-reads the values of the current scenario.
    void ReadReg();

private:
    Store* m_store;
    bool m_doNotTranslate = false, m_proceed = false;
    QString m_active;
    QStringList m_further;
};

// The voice a language speaks with: the voice's name, the rate in words per
// minute (80 to 450), the pitch (0 to 99) and the volume (0 to 200).
struct VoiceSettings {
    QString voice;
    int rate = 175;
    int pitch = 50;
    int volume = 100;
    bool operator==(const VoiceSettings&) const = default;
};

// Speech options per translation direction: speech output, reading the
// source and the target after translation, and the voice of each language.
class CLKSpeech {
public:
    explicit CLKSpeech(Store* store);
    bool GetSpeechOut(int direction) const;
    bool GetSource(int direction) const;
    bool GetTarget(int direction) const;
    void SetSpeechOut(int direction, bool on);
    void SetSource(int direction, bool on);
    void SetTarget(int direction, bool on);
    // The voice of a language id in a direction (the defaults until set).
    VoiceSettings GetVoice(int direction, int languageId) const;
    void SetVoice(int direction, int languageId, const VoiceSettings& settings);
    bool WriteReg();

    // Directions 0 to 10 have their own options; others share slot 0.
    static constexpr int kDirections = 11;

private:
    static int Slot(int direction);
    struct Switches {
        bool out = true, source = false, target = false;
    };
    Store* m_store;
    Switches m_switches[kDirections];
    QMap<QPair<int, int>, VoiceSettings> m_voices; // (slot, language) -> voice
};

// Start functions. _InitOptionen fails (null) for an unknown product code,
// an empty release word or a settings folder that cannot be written; calling
// it again starts the library afresh. An unreadable settings file is renamed
// (see SetAsideSettingsFile) and the start goes on with the defaults.
COptionen* _InitOptionen(const QESstring& product, const QESstring& release,
                         const QESstring& productWord, const QESstring& extra);
COptionen* _GetPOptionen();
COptionen* GetPOptionen();
CLKGui* _InitLKGui(const QESstring& extra);
CUebersetzer* _InitUebersetzer(const QESstring& extra);
CWoerterbuecher* _InitWoerterbuecher(const QESstring& extra);
CSAOptionen* _InitSatzarchiveCLT(const QESstring& extra);
CLKGui* GetPLKGui();
CUebersetzer* GetPUebersetzer();
CWoerterbuecher* GetPWoerterbuecher();
CSAOptionen* GetPSatzarchiveCLT();
CKeys* GetPKeys();
// The speech options: made by the first InitSpeech; null without a started
// library.
CLKSpeech* InitSpeech(const QESstring& extra);
CLKSpeech* GetPSpeech();

// The two application-data folders on their own, also before the library
// starts: the first system data folder and the user's data folder, each
// with "Larkspire" appended.
QString AllUsersDataPath();
QString CurrentUserDataPath();

// Ends the library: every object goes, every accessor answers null.
void _ExitOptionen();

// The interface language stored for a product (0 German, 1 English, 4
// French), read without starting the library or writing anything: for the
// programs that come with the workbench. The system's language decides when
// nothing usable is stored.
int StoredGuiLang(const QString& product);

// The INI file the library writes (empty before a successful start).
QString SettingsFilePath();
// Where the last start put an unreadable settings file aside (it started
// with the defaults then); empty when the file was read.
QString SetAsideSettingsFile();

} // namespace lksettings
