/*
 * Keeps the program's settings in one INI file per product and serves them through objects that
 * share a single Store. _InitOptionen must run first: it ends any earlier session, checks the
 * file, opens the Store and makes COptionen and CKeys; without a Store the other init functions
 * return null. Values are loaded into members and changed there, and WriteReg puts them back and
 * flushes. Scenario values live under "Scenario/", followed by the current key, so SetProjekt
 * redirects later reads and writes without moving any value. ReadRegProjekt then loads the new
 * scenario, while WriteReg would store the values in memory under the new key.
 */
#include "outside/lksettings/lksettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>
#include <QStringDecoder>
#include <algorithm>
#include <limits>

namespace lksettings {

// One INI file per product; every object reads and writes its own group.
class Store {
public:
    explicit Store(const QString& path) : settings(path, QSettings::IniFormat) {
        // The file is replaced whole on each write, never half written.
        settings.setAtomicSyncRequired(true);
    }
    QVariant get(const QString& key, const QVariant& def) const { return settings.value(key, def); }
    // Scenario values may come from an older run or a hand: a missing value
    // is its default, an unreadable one too, and its name goes to problems.
    int checkedInt(const QString& key, int def, int lo, int hi) {
        // The default is returned without a range check, so a caller may pass one outside lo..hi
        // to mark "nothing stored". ReadRegProjekt does so with -1 for the range 0 to 7.
        if (!settings.contains(key))
            return def;
        bool ok = false;
        const int v = settings.value(key).toInt(&ok);
        // With the range 0 to 100, "100" is accepted, while "101" and "abc" both give the default
        // and are reported. Values are not clamped here.
        if (ok && v >= lo && v <= hi)
            return v;
        problem(key);
        return def;
    }
    // Text read back from an INI file arrives as a string, so the two words and the two digits are
    // compared by hand. QVariant's own conversion would take any other non-empty text, such as
    // "maybe", for true instead of reporting it.
    bool checkedBool(const QString& key, bool def) {
        if (!settings.contains(key))
            return def;
        const QVariant v = settings.value(key);
        // A value set earlier in this session can still be a real bool in memory.
        if (v.typeId() == QMetaType::Bool)
            return v.toBool();
        const QString text = v.toString().trimmed().toLower();
        if (text == QLatin1String("true") || text == QLatin1String("1"))
            return true;
        if (text == QLatin1String("false") || text == QLatin1String("0"))
            return false;
        problem(key);
        return def;
    }
    // Records the key without its scenario prefix, once only. With the scenario VCurrent,
    // "Scenario/VCurrent/Uebersetzer/Opt" is listed as "Uebersetzer/Opt".
    void problem(const QString& key) {
        const QString prefix = "Scenario/" + projekt + "/";
        const QString name = key.startsWith(prefix) ? key.mid(prefix.size()) : key;
        if (!problems.contains(name))
            problems << name;
    }
    void set(const QString& key, const QVariant& value) { settings.setValue(key, value); }
    // sync() writes what is pending and reads in changes made by others. QSettings keeps the first
    // error it met, so after one failure this goes on returning false until a new Store is made.
    bool flush() {
        settings.sync();
        return settings.status() == QSettings::NoError;
    }
    // Evaluated at each call, so the result follows projekt. It ends in a slash for appending a
    // value name; callers that need the bare group for beginGroup() or remove() chop that last
    // character.
    QString scenarioGroup(const QString& object) const {
        return "Scenario/" + projekt + "/" + object + "/";
    }
    QSettings settings;
    // The key that stands for the working settings, used until SetProjekt chooses another one.
    QString projekt = QStringLiteral("VCurrent");
    // Grows with each checked read and is emptied only by ReadRegProjekt.
    QStringList problems;
};

namespace {

// The objects hold plain pointers to the Store. It is declared first and therefore destroyed last
// when the program ends, so none of them outlives it.
struct Library {
    std::unique_ptr<Store> store;
    std::unique_ptr<COptionen> options;
    std::unique_ptr<CKeys> keys;
    std::unique_ptr<CLKGui> gui;
    std::unique_ptr<CUebersetzer> translator;
    std::unique_ptr<CWoerterbuecher> dictionaries;
    std::unique_ptr<CSAOptionen> archive;
    std::unique_ptr<CLKSpeech> speech;
    QString path;
    // Where an unusable settings file was moved during the current start; empty when none was.
    QString setAside;
};

Library& lib() {
    static Library l;
    return l;
}

// The code becomes a folder name in the settings path, so only these exact spellings pass.
bool knownProduct(const QString& code) {
    return code == "tlarkstudio" || code == "tlarkadvance" || code == "tlarklite";
}

// Used where no language is stored. The numbers are the ones GuiLang accepts: 0, 1 and 4.
int defaultGuiLang() {
    switch (QLocale::system().language()) {
    case QLocale::German:
        return 0;
    case QLocale::French:
        return 4;
    default:
        return 1;
    }
}

} // namespace

// ---- CViewSettings -------------------------------------------------------

CViewSettings::CViewSettings(Store* store, const QString& name) : m_store(store), m_name(name) {}

// A value out of range is replaced and not clamped: 8 gives 3, not 7. Read passes the stored
// number through here as well.
void CViewSettings::SetZoom(int v) {
    m_zoom = (v >= 0 && v <= 7) ? v : 3;
}
void CViewSettings::SetPageType(int v) {
    m_pageType = (v >= 0 && v <= 3) ? v : 0;
}

// Each current member serves as the default, so a missing key leaves it unchanged. These keys lie
// outside the scenario group and stay the same when the scenario changes.
void CViewSettings::Read() {
    const QString g = "LKGui/" + m_name + "/";
    m_left = m_store->get(g + "LeftBorder", m_left).toInt();
    m_right = m_store->get(g + "RightBorder", m_right).toInt();
    m_top = m_store->get(g + "TopBorder", m_top).toInt();
    m_bottom = m_store->get(g + "BottomBorder", m_bottom).toInt();
    m_pageView = m_store->get(g + "IsPageView", m_pageView).toInt();
    SetZoom(m_store->get(g + "Zoom", m_zoom).toInt());
    m_portrait = m_store->get(g + "Portrait", m_portrait).toInt();
    SetPageType(m_store->get(g + "PageType", m_pageType).toInt());
}

void CViewSettings::Write() const {
    const QString g = "LKGui/" + m_name + "/";
    m_store->set(g + "LeftBorder", m_left);
    m_store->set(g + "RightBorder", m_right);
    m_store->set(g + "TopBorder", m_top);
    m_store->set(g + "BottomBorder", m_bottom);
    m_store->set(g + "IsPageView", m_pageView);
    m_store->set(g + "Zoom", m_zoom);
    m_store->set(g + "Portrait", m_portrait);
    m_store->set(g + "PageType", m_pageType);
}

// ---- CTextView -----------------------------------------------------------

CTextView::CTextView(Store* store, const QString& name) : m_store(store), m_name(name) {}

void CTextView::Read() {
    const QString g = m_store->scenarioGroup("LKGui/" + m_name);
    // An older run kept the views' states outside the scenarios.
    const QString old = "LKGui/" + m_name + "/";
    // A value in the scenario group wins and is checked with a report to problems. Only when that
    // key is missing is the older place tried, and a bad value there becomes the default silently.
    // Example: no scenario value and an old FileType of 12 give 1, because 12 is above 9.
    const auto number = [&](const char* name, int def, int lo, int hi) {
        const QString key = g + QLatin1String(name);
        if (m_store->settings.contains(key))
            return m_store->checkedInt(key, def, lo, hi);
        bool ok = false;
        const int v = m_store->get(old + QLatin1String(name), def).toInt(&ok);
        return ok && v >= lo && v <= hi ? v : def;
    };
    constexpr int kMax = std::numeric_limits<int>::max();
    m_ruler = number("RulerVisible", 1, 0, 1);
    m_normal = number("AnsichtNormal", 1, 0, 1);
    m_fileName = number("FileNameVisible", 1, 0, 1);
    // The lower bound lets -1 through for both ends of the selection, next to real positions from
    // 0 up.
    m_selStart = number("SelStart", 0, -1, kMax);
    m_selEnd = number("SelEnd", 0, -1, kMax);
    m_fileType = number("FileType", 1, 0, 9);
    // The presence of the key decides, not its content: an empty file name stored in the scenario
    // is kept and does not fall back to the older place.
    m_file = m_store->settings.contains(g + "File")
                 ? m_store->get(g + "File", QString()).toString()
                 : m_store->get(old + "File", QString()).toString();
}

// Writes to the scenario group only; from then on Read finds these keys and no longer looks at the
// older place.
void CTextView::Write() const {
    const QString g = m_store->scenarioGroup("LKGui/" + m_name);
    m_store->set(g + "RulerVisible", m_ruler);
    m_store->set(g + "AnsichtNormal", m_normal);
    m_store->set(g + "FileNameVisible", m_fileName);
    m_store->set(g + "SelStart", m_selStart);
    m_store->set(g + "SelEnd", m_selEnd);
    m_store->set(g + "FileType", m_fileType);
    m_store->set(g + "File", m_file);
}

// ---- CLKGui --------------------------------------------------------------

CLKGui::CLKGui(Store* store)
    : m_store(store), m_input(store, "Input"), m_output(store, "Output"),
      m_inputSettings(store, "InputSettings"), m_outputSettings(store, "OutputSettings") {
    ReadReg();
}

// The part of the window state that belongs to a scenario. ReadRegProjekt calls this alone, so
// switching scenarios leaves borders, toolbars and window placement as they are.
void CLKGui::ReadViewStates() {
    m_input.Read();
    m_output.Read();
}

void CLKGui::ReadReg() {
    ReadViewStates();
    m_inputSettings.Read();
    m_outputSettings.Read();
    const QString g = "LKGui/";
    m_fileType = m_store->get(g + "FileType", m_fileType).toInt();
    m_splitHorizontal = m_store->get(g + "SplitHorizontal", m_splitHorizontal).toInt();
    m_showBitmaps = m_store->get(g + "ShowBitmaps", m_showBitmaps).toInt();
    m_autoRestart = m_store->get(g + "AutoRestart", m_autoRestart).toInt();
    m_x1 = m_store->get(g + "InX1", m_x1).toInt();
    m_x2 = m_store->get(g + "InX2", m_x2).toInt();
    m_y1 = m_store->get(g + "InY1", m_y1).toInt();
    m_y2 = m_store->get(g + "InY2", m_y2).toInt();
    m_toolbar = m_store->get(g + "Toolbar", m_toolbar).toInt();
    m_txToolbar = m_store->get(g + "TXToolbar", m_txToolbar).toInt();
    m_charMapbar = m_store->get(g + "CharMapbar", m_charMapbar).toInt();
    // The marker tells a stored placement from none at all. Without it the single fields are not
    // read, and GetSettings reports false.
    m_hasPlacement = m_store->get(g + "Placement/Stored", false).toBool();
    if (m_hasPlacement) {
        m_placement.flags = m_store->get(g + "Placement/Flags", 0).toInt();
        m_placement.showCmd = m_store->get(g + "Placement/ShowCmd", 1).toInt();
        m_placement.minPosition = m_store->get(g + "Placement/Min", QPoint(-1, -1)).toPoint();
        m_placement.maxPosition = m_store->get(g + "Placement/Max", QPoint(-1, -1)).toPoint();
        m_placement.normalPosition = m_store->get(g + "Placement/Normal", QRect()).toRect();
    }
}

// On false, out is left untouched, so the caller can prepare its own placement beforehand.
bool CLKGui::GetSettings(WindowPlacement& out) const {
    if (!m_hasPlacement)
        return false;
    out = m_placement;
    return true;
}

// Changes memory only; the placement reaches the file with the next WriteReg.
void CLKGui::SetSettings(const WindowPlacement& placement) {
    m_placement = placement;
    m_hasPlacement = true;
}

// All values go into the shared Store first and are flushed once at the end, so the file is
// replaced with the whole state and the result covers all of it.
bool CLKGui::WriteReg() {
    m_input.Write();
    m_output.Write();
    m_inputSettings.Write();
    m_outputSettings.Write();
    const QString g = "LKGui/";
    m_store->set(g + "FileType", m_fileType);
    m_store->set(g + "SplitHorizontal", m_splitHorizontal);
    m_store->set(g + "ShowBitmaps", m_showBitmaps);
    m_store->set(g + "AutoRestart", m_autoRestart);
    m_store->set(g + "InX1", m_x1);
    m_store->set(g + "InX2", m_x2);
    m_store->set(g + "InY1", m_y1);
    m_store->set(g + "InY2", m_y2);
    m_store->set(g + "Toolbar", m_toolbar);
    m_store->set(g + "TXToolbar", m_txToolbar);
    m_store->set(g + "CharMapbar", m_charMapbar);
    // Without a placement nothing is written for it, not even the marker, so the next start finds
    // none.
    if (m_hasPlacement) {
        m_store->set(g + "Placement/Stored", true);
        m_store->set(g + "Placement/Flags", m_placement.flags);
        m_store->set(g + "Placement/ShowCmd", m_placement.showCmd);
        m_store->set(g + "Placement/Min", m_placement.minPosition);
        m_store->set(g + "Placement/Max", m_placement.maxPosition);
        m_store->set(g + "Placement/Normal", m_placement.normalPosition);
    }
    return m_store->flush();
}

// ---- CLKInstallation -----------------------------------------------------

CLKInstallation::CLKInstallation(Store* store, const QString& product, const QString& release) {
    // Bit n stands for translation direction n. Without an entry all eight bits are set, so
    // FindTransDir accepts every index from 0 to 7.
    m_mask = store->get("Installation/TransDirs", 0xFF).toInt();
    m_key = store->get("Installation/Key", QString()).toString();
    // An empty stored key counts as missing. The fallback is fixed and does not depend on product
    // or release.
    if (m_key.isEmpty())
        m_key = "Software\\kestrane\\" + QStringLiteral("tlarkstudio\\") + "release12";
    Q_UNUSED(product);
    Q_UNUSED(release);
}

// The range is tested before the shift, since shifting by a negative count is undefined. With the
// mask 0x05, indices 0 and 2 are found, and 1 is not.
bool CLKInstallation::FindTransDir(int index) const {
    return index >= 0 && index <= 7 && (m_mask & (1 << index)) != 0;
}

QString CLKInstallation::GetKey() const {
    return m_key;
}

// ---- COptionen -----------------------------------------------------------

COptionen::COptionen(Store* store, const QString& product, const QString& release)
    : m_store(store), m_installation(store, product, release) {
    // The system language decides only while nothing is stored; a stored number outside 0, 1 and 4
    // becomes 1.
    m_guiLang = store->get("Optionen/GuiLang", defaultGuiLang()).toInt();
    if (m_guiLang != 0 && m_guiLang != 1 && m_guiLang != 4)
        m_guiLang = 1; // English for a language we do not have
    m_transDir = store->get("Optionen/TransDir", 0).toInt();
    if (m_transDir < 0 || m_transDir > 7)
        m_transDir = 0;
    m_version = store->get("Optionen/Version", 1).toInt();
    m_programDir = store->get("Optionen/ProgramDir", QString()).toString();
    m_tempDir = store->get("Optionen/TempDir", QString()).toString();
}

COptionen::~COptionen() = default;

// An unknown language is ignored and the current one stays, unlike on loading, where it is
// replaced by 1.
void COptionen::GuiLang(int lang) {
    if (lang == 0 || lang == 1 || lang == 4)
        m_guiLang = lang;
}

// An index outside 0 to 7 is ignored. Only memory changes: WriteReg stores the value for the
// product, SaveProjekt2File for the scenario.
void COptionen::SetTransDir(int index) {
    if (index >= 0 && index <= 7)
        m_transDir = index;
}

// A directory known at run time takes precedence; the stored one is used only while that is empty.
// TempDir follows the same rule.
QString COptionen::ProgramDir() const {
    return m_runTime.ProgramDir().isEmpty() ? m_programDir : m_runTime.ProgramDir();
}

void COptionen::BuildPathAllUsers(QESstring& path) const {
    path = QESstring(AllUsersDataPath());
}

void COptionen::BuildPathCurrentUser(QESstring& path) const {
    path = QESstring(CurrentUserDataPath());
}

// Takes the first standard data location that is not the user's own writable one, and falls back
// to a fixed path when there is no other. Nothing is created, and the folder need not exist.
QString AllUsersDataPath() {
    const QStringList dirs = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    const QString own = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    for (const QString& dir : dirs)
        if (dir != own)
            return dir + QStringLiteral("/Larkspire");
    return QStringLiteral("/usr/share/Larkspire");
}

QString CurrentUserDataPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Larkspire");
}

QString COptionen::TempDir() const {
    return m_runTime.TempDir().isEmpty() ? m_tempDir : m_runTime.TempDir();
}

// Empty parts and parts that are not numbers are skipped: "0,,x, 4" gives 0 and 4. The order of
// the entry is kept, and out is emptied first.
void COptionen::GetInstalledGuiLangs(CIntVektor& out) const {
    out.RemoveAll();
    const QString langs = m_store->get("Installation/GuiLangs", "0,1,4").toString();
    for (const QString& part : langs.split(',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int v = part.trimmed().toInt(&ok);
        if (ok)
            out.Add(v);
    }
}

// Stores only these two values; the version and the directories read by the constructor are not
// written back.
bool COptionen::WriteReg() {
    m_store->set("Optionen/GuiLang", m_guiLang);
    m_store->set("Optionen/TransDir", m_transDir);
    return m_store->flush();
}

// Unlike the overload with a parameter, this one appends the product's folder and creates it. The
// product name is the one _InitOptionen stored. An empty string means there is no data location or
// the folder could not be made.
QString COptionen::BuildPathCurrentUser() const {
    const QString root = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (root.isEmpty())
        return QString();
    const QString product = m_store->get("Installation/Product", QString()).toString();
    const QString folder = root + "/Larkspire/" + product;
    return QDir().mkpath(folder) ? folder : QString();
}

// A key is V or P followed by at least one character; the extra 1 in the length limit makes room
// for that letter. Because the key becomes part of setting names and of a folder path, slashes,
// dots and spaces are refused: "VBrief-1" passes, while "V", "XBrief" and "V../a" do not.
bool COptionen::IsValidProjektKey(const QString& key) {
    if (key.size() < 2 || key.size() > kMaxProjektName + 1)
        return false;
    if (key.at(0) != u'V' && key.at(0) != u'P')
        return false;
    for (qsizetype i = 1; i < key.size(); ++i) {
        const char16_t c = key.at(i).unicode();
        // The three hexadecimal codes are the small umlauts ä, ö and ü.
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                        (c >= '0' && c <= '9') || c == 0xE4 || c == 0xF6 || c == 0xFC || c == '-' ||
                        c == '_';
        if (!ok)
            return false;
    }
    return true;
}

// An empty key selects VCurrent. On false both the old key and the Store's group stay. Nothing is
// loaded here: call ReadRegProjekt afterwards to bring the objects in line with the new scenario.
bool COptionen::SetProjekt(const QESstring& key) {
    const QString k = key.str().isEmpty() ? QStringLiteral("VCurrent") : key.str();
    // The key becomes part of the settings' names: nothing else may pass.
    if (!IsValidProjektKey(k))
        return false;
    // Keeps the key as passed, so an empty one stays empty here, while the Store needs the real
    // group name.
    m_projekt = key;
    m_store->projekt = k;
    return true;
}

// The list is emptied first, so that afterwards ProjektProblems names only values of this
// scenario. Objects not made yet are skipped; they read the current scenario when they are
// constructed.
void COptionen::ReadRegProjekt() {
    m_store->problems.clear();
    if (auto* t = GetPUebersetzer())
        t->ReadReg();
    if (auto* a = GetPSatzarchiveCLT())
        a->ReadReg();
    if (auto* gui = GetPLKGui())
        gui->ReadViewStates();
    // -1 means that the scenario has no usable direction. It is kept apart from m_transDir, which
    // is not changed here.
    m_projektTransDir =
        m_store->checkedInt(m_store->scenarioGroup("Optionen") + "TransDir", -1, 0, 7);
}

QStringList COptionen::ProjektProblems() const {
    return m_store->problems;
}

// The working settings are not remembered as a scenario. Otherwise the first letter picks the
// entry: a key starting with P goes to MRU/Projekt, one starting with V to MRU/Vorlage.
void COptionen::WriteRegMRU() {
    const QString key = m_store->projekt;
    if (key.compare(QLatin1String("VCurrent"), Qt::CaseInsensitive) == 0)
        return;
    m_store->set(
        key.startsWith(u'P') ? QStringLiteral("MRU/Projekt") : QStringLiteral("MRU/Vorlage"), key);
    m_store->flush();
}

// The scenario folders lie beside the settings file, under "Scenarios", one for each key.
QESstring COptionen::GetProjektPath() const {
    return QESstring(QFileInfo(m_store->settings.fileName()).absolutePath() + "/Scenarios/" +
                     m_store->projekt);
}

// Adds the direction to the scenario group and creates the scenario's folder. The translator,
// views and archive store their own values through their WriteReg.
bool COptionen::SaveProjekt2File() {
    m_store->set(m_store->scenarioGroup("Optionen") + "TransDir", m_transDir);
    QDir().mkpath(GetProjektPath());
    return m_store->flush();
}

// Looks a key up without regard to case and returns it in its stored spelling, or empty when it is
// invalid or not stored. With "VBrief" in the file, "vbrief" is refused for its first letter,
// while "VBRIEF" finds "VBrief".
QESstring COptionen::FindProjekt(const QESstring& key) const {
    if (!IsValidProjektKey(key.str()))
        return {};
    auto& s = m_store->settings;
    s.beginGroup(QStringLiteral("Scenario"));
    const QStringList keys = s.childGroups();
    // The group must be closed before any other access, since an open group is put in front of
    // every key used on the shared settings.
    s.endGroup();
    for (const QString& k : keys)
        if (k.compare(key.str(), Qt::CaseInsensitive) == 0)
            return QESstring(k);
    return {};
}

bool COptionen::ProjektExists(const QESstring& key) const {
    return !FindProjekt(key).IsEmpty();
}

// Returns 0 when deleted, 1 for a key that is invalid or may not be deleted, 2 when no such
// scenario is stored and 3 when the change could not be written.
int COptionen::DeleteProjekt(const QESstring& key) {
    const QString k = key.str();
    if (!IsValidProjektKey(k) || k.compare(QLatin1String("VCurrent"), Qt::CaseInsensitive) == 0)
        return 1;
    for (const char* builtIn : {"VBusiness_letter", "VPrivate_Letter", "VManual", "VDocumentation"})
        if (k.compare(QLatin1String(builtIn), Qt::CaseInsensitive) == 0)
            return 1;
    // The stored spelling is needed from here on, since group and folder names can be
    // case-sensitive.
    const QString stored = FindProjekt(key).str();
    if (stored.isEmpty())
        return 2;
    m_store->settings.remove("Scenario/" + stored);
    // The folder is removed only after the settings were written, so a failed write leaves it in
    // place. The stored key differs from a valid one at most in case and thus holds no slash or
    // dot, so the path names a folder directly under "Scenarios".
    if (!m_store->flush())
        return 3;
    // The folder holds only what the scenario kept there (its word list).
    QDir(QFileInfo(m_store->settings.fileName()).absolutePath() + "/Scenarios/" + stored)
        .removeRecursively();
    // A deleted scenario should not be offered as the last one used; without the entry,
    // GetMRUprojekt or GetMRUvorlage returns an empty string.
    for (const char* mru : {"MRU/Projekt", "MRU/Vorlage"})
        if (m_store->get(QLatin1String(mru), QString()).toString() == stored)
            m_store->settings.remove(QLatin1String(mru));
    m_store->flush();
    return 0;
}

QVariant COptionen::GetProjektValue(const QString& name, const QVariant& def) const {
    return m_store->get(m_store->scenarioGroup("Frame") + name, def);
}

// Does not flush, so that several values can be set in a row. Any later flush writes them, since
// all objects share the Store.
void COptionen::SetProjektValue(const QString& name, const QVariant& value) {
    m_store->set(m_store->scenarioGroup("Frame") + name, value);
}

QESstring COptionen::GetLKUwl() const {
    return QESstring(
        m_store->get(m_store->scenarioGroup("Optionen") + "LKUwl", QString()).toString());
}

// Written at once, in contrast to SetProjektValue.
void COptionen::SetLKUwl(const QESstring& path) {
    m_store->set(m_store->scenarioGroup("Optionen") + "LKUwl", QString(path));
    m_store->flush();
}

QESstring COptionen::GetMRUprojekt() const {
    return QESstring(m_store->get("MRU/Projekt", QString()).toString());
}

QESstring COptionen::GetMRUvorlage() const {
    return QESstring(m_store->get("MRU/Vorlage", QString()).toString());
}

void COptionen::SetMRUprojekt(const QESstring& key) {
    m_store->set("MRU/Projekt", key.str());
    m_store->flush();
}

void COptionen::SetMRUvorlage(const QESstring& key) {
    m_store->set("MRU/Vorlage", key.str());
    m_store->flush();
}

// Merges the scenarios in the file with the built-in ones, so those appear even before anything is
// stored for them. The comparison ignores case, so a stored built-in is not listed twice.
void COptionen::GetProjektList(CStringVektor& out) const {
    out.RemoveAll();
    auto& s = m_store->settings;
    s.beginGroup("Scenario");
    QStringList keys = s.childGroups();
    s.endGroup();
    for (const char* builtIn : {"VBusiness_letter", "VPrivate_Letter", "VManual", "VDocumentation"})
        if (!keys.contains(QLatin1String(builtIn), Qt::CaseInsensitive))
            keys.prepend(QLatin1String(builtIn));
    keys.sort(Qt::CaseInsensitive);
    // The working settings have no name to show; a key a hand wrote that
    // is no scenario key is not offered.
    for (const QString& k : keys)
        if (IsValidProjektKey(k) && k.compare(QLatin1String("VCurrent"), Qt::CaseInsensitive) != 0)
            out.Add(QESstring(k));
}

// ---- per-scenario objects --------------------------------------------------

CUebersetzer::CUebersetzer(Store* store) : m_store(store) {
    ReadReg();
}

// Replaces everything in memory with the current scenario's values; unsaved changes are lost.
void CUebersetzer::ReadReg() {
    const QString g = m_store->scenarioGroup("Uebersetzer");
    m_autoSubj = m_store->checkedBool(g + "AutoSetSubjAreas", true);
    // Emptied first, or options of the previous scenario would survive in the new one.
    m_sections.clear();
    auto& settings = m_store->settings;
    // Inside the group allKeys() gives relative names such as "section/name", the form in which
    // GetSectionOption looks them up.
    settings.beginGroup(m_store->scenarioGroup("Options").chopped(1));
    for (const QString& key : settings.allKeys())
        m_sections.insert(key, settings.value(key));
    settings.endGroup();
    // The range is that of int itself, so only text that is no number counts as a problem.
    m_opt = m_store->checkedInt(g + "Opt", 4, std::numeric_limits<int>::min(),
                                std::numeric_limits<int>::max());
    ReadWordAlternativeSettings();
}

void CUebersetzer::ReadWordAlternativeSettings() {
    const QString g = m_store->scenarioGroup("Uebersetzer");
    m_alternativesLevel = m_store->checkedInt(g + "WordAlternativesLevel", 10, 0, 100);
    m_useSentenceAlternatives = m_store->checkedBool(g + "UseSentenceAlternatives", true);
    m_useGlobalAlternatives = m_store->checkedBool(g + "UseGlobalAlternatives", true);
}

// Handles a single option; for any other number it returns false and leaves value untouched.
bool CUebersetzer::GetOpt(int option, int& value) const {
    if (option != kOptWordAlternativesLevel)
        return false;
    value = m_alternativesLevel;
    return true;
}

// Changes memory only, until WriteReg; SetSectionOption, by contrast, writes at once.
bool CUebersetzer::SetOpt(int option, int value) {
    if (option != kOptWordAlternativesLevel)
        return false;
    m_alternativesLevel = value;
    return true;
}

QVariant CUebersetzer::GetSectionOption(const QString& section, const QString& name,
                                        const QVariant& def) const {
    return m_sections.value(section + "/" + name, def);
}

// Updates the map and the file together. On false the write failed, but the map already holds the
// new value.
bool CUebersetzer::SetSectionOption(const QString& section, const QString& name,
                                    const QVariant& value) {
    m_sections.insert(section + "/" + name, value);
    m_store->set(m_store->scenarioGroup("Options") + section + "/" + name, value);
    return m_store->flush();
}

bool CUebersetzer::WriteReg() {
    const QString options = m_store->scenarioGroup("Options");
    // The whole group is cleared before the map is written, so the scenario ends up with exactly
    // the options in memory. This matters when values are stored over an existing scenario that
    // has names the map lacks.
    m_store->settings.remove(options.chopped(1));
    for (auto it = m_sections.cbegin(); it != m_sections.cend(); ++it)
        m_store->set(options + it.key(), it.value());
    const QString g = m_store->scenarioGroup("Uebersetzer");
    m_store->set(g + "AutoSetSubjAreas", m_autoSubj);
    m_store->set(g + "Opt", m_opt);
    m_store->set(g + "WordAlternativesLevel", m_alternativesLevel);
    m_store->set(g + "UseSentenceAlternatives", m_useSentenceAlternatives);
    m_store->set(g + "UseGlobalAlternatives", m_useGlobalAlternatives);
    return m_store->flush();
}

// Usable at any time: without a Store or with an empty section it gives def, and before the
// translator exists it reads the scenario group directly.
QVariant GetSectionOption(const QString& section, const QString& name, const QVariant& def) {
    Store* store = lib().store.get();
    if (!store || section.isEmpty())
        return def;
    if (const CUebersetzer* t = lib().translator.get())
        return t->GetSectionOption(section, name, def);
    return store->get(store->scenarioGroup("Options") + section + "/" + name, def);
}

bool SetSectionOption(const QString& section, const QString& name, const QVariant& value) {
    Store* store = lib().store.get();
    if (!store || section.isEmpty())
        return false;
    // The settings now differ from the scenario they were loaded from.
    if (COptionen* opt = lib().options.get())
        opt->ProjektChanged(true);
    // The translator must be told when it exists: its WriteReg clears the group and rewrites it
    // from its own map, so a value put only into the Store would be lost then.
    if (CUebersetzer* t = lib().translator.get())
        return t->SetSectionOption(section, name, value);
    store->set(store->scenarioGroup("Options") + section + "/" + name, value);
    return store->flush();
}

CWoerterbuecher::CWoerterbuecher(Store* store) : m_store(store) {}

// Leaves only a marker in the scenario group; no other value is stored here.
bool CWoerterbuecher::WriteReg() {
    m_store->set(m_store->scenarioGroup("Woerterbuecher") + "Stored", true);
    return m_store->flush();
}

CSAOptionen::CSAOptionen(Store* store) : m_store(store) {
    ReadReg();
}

void CSAOptionen::ReadReg() {
    const QString g = m_store->scenarioGroup("SAOptionen");
    m_doNotTranslate = m_store->checkedBool(g + "DoNotTranslate", false);
    m_proceed = m_store->checkedBool(g + "ProceedWithNextSentence", false);
    m_active = m_store->get(g + "ActiveArchive", QString()).toString().trimmed();
    // Emptied before the stored list is read, so no archive of the previous scenario stays. Names
    // are trimmed and blank ones dropped.
    m_further.clear();
    for (const QString& name : m_store->get(g + "FurtherArchives", QStringList()).toStringList())
        if (!name.trimmed().isEmpty())
            m_further << name.trimmed();
}

// Changes memory only. The list matters to WriteReg only if active is not blank.
void CSAOptionen::SetArchives(const QString& active, const QStringList& further) {
    m_active = active.trimmed();
    m_further = further;
}

bool CSAOptionen::WriteReg() {
    const QString g = m_store->scenarioGroup("SAOptionen");
    m_store->set(g + "DoNotTranslate", m_doNotTranslate);
    m_store->set(g + "ProceedWithNextSentence", m_proceed);
    // Without an active archive neither key is touched, and what the scenario has stored stays as
    // it is.
    if (!m_active.isEmpty()) {
        m_store->set(g + "ActiveArchive", m_active);
        m_store->set(g + "FurtherArchives", m_further);
    }
    return m_store->flush();
}

// ---- CLKSpeech -------------------------------------------------------------

CLKSpeech::CLKSpeech(Store* store) : m_store(store) {
    // Speech settings belong to the product and not to a scenario. Each direction has three
    // switches and a set of voices keyed by direction and language number, read once here.
    for (int d = 0; d < kDirections; ++d) {
        const QString g = QStringLiteral("Speech/Dir%1/").arg(d);
        Switches& s = m_switches[d];
        s.out = store->get(g + "SpeechOut", s.out).toBool();
        s.source = store->get(g + "Source", s.source).toBool();
        s.target = store->get(g + "Target", s.target).toBool();
        auto& settings = store->settings;
        settings.beginGroup(g + "Voices");
        // The group names under Voices are the language numbers; a name that is not a number is
        // passed over below.
        const QStringList languages = settings.childGroups();
        settings.endGroup();
        for (const QString& language : languages) {
            bool ok = false;
            const int id = language.toInt(&ok);
            if (!ok)
                continue;
            const QString v = g + "Voices/" + language + "/";
            VoiceSettings voice;
            voice.voice = store->get(v + "Voice", voice.voice).toString();
            // Clamped, not replaced by the default: 500 becomes 450. Text that is no number reads
            // as 0 and so becomes 80.
            voice.rate = std::clamp(store->get(v + "Rate", voice.rate).toInt(), 80, 450);
            voice.pitch = std::clamp(store->get(v + "Pitch", voice.pitch).toInt(), 0, 99);
            voice.volume = std::clamp(store->get(v + "Volume", voice.volume).toInt(), 0, 200);
            m_voices.insert({d, id}, voice);
        }
    }
}

// Maps a direction out of range to 0, so that the array index is valid in each accessor that uses
// it.
int CLKSpeech::Slot(int direction) {
    return direction >= 0 && direction < kDirections ? direction : 0;
}

bool CLKSpeech::GetSpeechOut(int direction) const {
    return m_switches[Slot(direction)].out;
}
bool CLKSpeech::GetSource(int direction) const {
    return m_switches[Slot(direction)].source;
}
bool CLKSpeech::GetTarget(int direction) const {
    return m_switches[Slot(direction)].target;
}
void CLKSpeech::SetSpeechOut(int direction, bool on) {
    m_switches[Slot(direction)].out = on;
}
void CLKSpeech::SetSource(int direction, bool on) {
    m_switches[Slot(direction)].source = on;
}
void CLKSpeech::SetTarget(int direction, bool on) {
    m_switches[Slot(direction)].target = on;
}

// A pair without an entry gives default voice settings; no entry is created for it.
VoiceSettings CLKSpeech::GetVoice(int direction, int languageId) const {
    return m_voices.value({Slot(direction), languageId}, VoiceSettings());
}

// Uses the same limits as loading, so a saved voice comes back unchanged.
void CLKSpeech::SetVoice(int direction, int languageId, const VoiceSettings& settings) {
    VoiceSettings v = settings;
    v.rate = std::clamp(v.rate, 80, 450);
    v.pitch = std::clamp(v.pitch, 0, 99);
    v.volume = std::clamp(v.volume, 0, 200);
    m_voices.insert({Slot(direction), languageId}, v);
}

bool CLKSpeech::WriteReg() {
    for (int d = 0; d < kDirections; ++d) {
        const QString g = QStringLiteral("Speech/Dir%1/").arg(d);
        m_store->set(g + "SpeechOut", m_switches[d].out);
        m_store->set(g + "Source", m_switches[d].source);
        m_store->set(g + "Target", m_switches[d].target);
    }
    // Writes under the names the constructor reads: direction 1 and language 7 go to
    // "Speech/Dir1/Voices/7/".
    for (auto it = m_voices.cbegin(); it != m_voices.cend(); ++it) {
        const QString v =
            QStringLiteral("Speech/Dir%1/Voices/%2/").arg(it.key().first).arg(it.key().second);
        m_store->set(v + "Voice", it.value().voice);
        m_store->set(v + "Rate", it.value().rate);
        m_store->set(v + "Pitch", it.value().pitch);
        m_store->set(v + "Volume", it.value().volume);
    }
    return m_store->flush();
}

// ---- start functions -------------------------------------------------------

void _ExitOptionen() {
    // The Store goes last among the objects, because the others point to it. Pointers handed out
    // earlier are invalid afterwards. No WriteReg is called here, so changes to be kept must be
    // written before. Calling this with nothing set up does no harm.
    Library& l = lib();
    l.speech.reset();
    l.archive.reset();
    l.dictionaries.reset();
    l.translator.reset();
    l.gui.reset();
    l.keys.reset();
    l.options.reset();
    l.store.reset();
    l.path.clear();
    l.setAside.clear();
}

namespace {

// Whether a file can be our settings: UTF-8 text without control characters
// whose every line is blank, a comment, a [section] or a key=value pair, as
// QSettings reads them.
bool LooksLikeSettings(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = f.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The error state is known only after decoding, so the test has to follow this line.
    const QString text = utf8.decode(data);
    if (utf8.hasError())
        return false;
    for (const QChar c : text)
        if (c.unicode() < 0x20 && c != u'\t' && c != u'\r' && c != u'\n')
            return false;
    // Trimming also removes the carriage return of files with CRLF line ends. An empty file
    // passes, since every line in it is blank; a line such as "hello" fails, while "a=b" passes.
    for (const QByteArray& raw : data.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#') ||
            (line.startsWith('[') && line.endsWith(']')) || line.contains('='))
            continue;
        return false;
    }
    return true;
}

} // namespace

// Begins a session and returns its options, or null for an unknown product, an empty release or a
// settings file that cannot be set up. The previous session ends even when this one fails, so
// pointers from it must not be used again.
COptionen* _InitOptionen(const QESstring& product, const QESstring& release,
                         const QESstring& productWord, const QESstring& extra) {
    Q_UNUSED(productWord);
    Q_UNUSED(extra);
    _ExitOptionen();
    if (!knownProduct(product.str()) || release.IsEmpty())
        return nullptr;
    const QString root = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (root.isEmpty())
        return nullptr;
    const QString folder = root + "/Larkspire/" + product.str();
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isWritable())
        return nullptr;
    Library& l = lib();
    l.path = folder + "/options.ini";
    // A file that cannot be read (garbage, no permission, a folder) is not
    // overwritten: it is kept aside under a new name, and the start goes on
    // with the defaults in a fresh file.
    auto setAside = [&l]() -> bool {
        // The Store is closed before its file is moved, and a new one is opened only once the old
        // path is free.
        l.store.reset();
        QString aside = l.path + ".bad";
        // Finds the first free name: options.ini.bad, then options.ini.bad2, options.ini.bad3 and
        // so on. exists() follows links and is false for a link without a target, hence the second
        // test.
        for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
            aside = l.path + ".bad" + QString::number(n);
        if (!QDir().rename(l.path, aside))
            return false;
        l.setAside = aside;
        l.store = std::make_unique<Store>(l.path);
        return true;
    };
    // Checked before QSettings sees it: QSettings may report a format error
    // only when it writes, and by then it has written its reading of the
    // garbage over the file.
    const QFileInfo file(l.path);
    // A missing file is not broken: it is the normal first start. The content is read only if the
    // path is a readable plain file.
    const bool broken =
        file.exists() && (!file.isFile() || !file.isReadable() || !LooksLikeSettings(l.path));
    l.store = std::make_unique<Store>(l.path);
    // setAside() runs only when there is a reason for it. If the file cannot be moved the start
    // fails, so the old content is not overwritten.
    if ((broken || l.store->settings.status() != QSettings::NoError) && !setAside()) {
        _ExitOptionen();
        return nullptr;
    }
    // Must come before the objects are used: BuildPathCurrentUser reads the product name from
    // here. The flush also shows at once whether the file can be written, before any object is
    // handed out.
    l.store->set("Installation/Product", product.str());
    l.store->set("Installation/Release", release.str());
    if (!l.store->flush()) {
        _ExitOptionen();
        return nullptr;
    }
    l.options = std::make_unique<COptionen>(l.store.get(), product.str(), release.str());
    l.keys = std::make_unique<CKeys>(product.str(), release.str());
    return l.options.get();
}

COptionen* _GetPOptionen() {
    return lib().options.get();
}
COptionen* GetPOptionen() {
    return lib().options.get();
}

// Needs a successful _InitOptionen. Each call builds a new object from the file and destroys the
// former one, along with its unsaved changes and the validity of earlier pointers.
CLKGui* _InitLKGui(const QESstring&) {
    Library& l = lib();
    if (!l.store)
        return nullptr;
    l.gui = std::make_unique<CLKGui>(l.store.get());
    return l.gui.get();
}

// Replaces an existing translator, which then reads the scenario chosen at this moment.
CUebersetzer* _InitUebersetzer(const QESstring&) {
    Library& l = lib();
    if (!l.store)
        return nullptr;
    l.translator = std::make_unique<CUebersetzer>(l.store.get());
    return l.translator.get();
}

CWoerterbuecher* _InitWoerterbuecher(const QESstring&) {
    Library& l = lib();
    if (!l.store)
        return nullptr;
    l.dictionaries = std::make_unique<CWoerterbuecher>(l.store.get());
    return l.dictionaries.get();
}

// Like the translator, a new object starts from the current scenario, and the former one is
// destroyed.
CSAOptionen* _InitSatzarchiveCLT(const QESstring&) {
    Library& l = lib();
    if (!l.store)
        return nullptr;
    l.archive = std::make_unique<CSAOptionen>(l.store.get());
    return l.archive.get();
}

// Null until _InitLKGui and again after _ExitOptionen. The getters below work alike, and
// ReadRegProjekt relies on this to skip objects that do not exist.
CLKGui* GetPLKGui() {
    return lib().gui.get();
}
CUebersetzer* GetPUebersetzer() {
    return lib().translator.get();
}
CWoerterbuecher* GetPWoerterbuecher() {
    return lib().dictionaries.get();
}
CSAOptionen* GetPSatzarchiveCLT() {
    return lib().archive.get();
}
CKeys* GetPKeys() {
    return lib().keys.get();
}

CLKSpeech* InitSpeech(const QESstring&) {
    Library& l = lib();
    if (!l.store)
        return nullptr;
    // Once made, the object stays: its unsaved changes are not read over.
    if (!l.speech)
        l.speech = std::make_unique<CLKSpeech>(l.store.get());
    return l.speech.get();
}

CLKSpeech* GetPSpeech() {
    return lib().speech.get();
}

// Reads the language without starting a session: no folder or file is created, and the shared
// Store is not used. The file passes the same content test as in _InitOptionen, and one that fails
// it gives the system's language.
int StoredGuiLang(const QString& product) {
    if (!knownProduct(product))
        return defaultGuiLang();
    const QString root = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString path = root + "/Larkspire/" + product + "/options.ini";
    if (root.isEmpty() || !QFileInfo(path).isFile() || !LooksLikeSettings(path))
        return defaultGuiLang();
    const QSettings settings(path, QSettings::IniFormat);
    // Needed because a missing value would read as 0, which is itself a valid language.
    if (!settings.contains("Optionen/GuiLang"))
        return defaultGuiLang();
    const int lang = settings.value("Optionen/GuiLang").toInt();
    return lang == 0 || lang == 4 ? lang : 1; // English for a language we do not have
}

// Empty before a session starts and after it ends.
QString SettingsFilePath() {
    return lib().path;
}

// Not empty only if this session's start moved an unusable file away, so the caller can tell the
// user where it is.
QString SetAsideSettingsFile() {
    return lib().setAside;
}

} // namespace lksettings
