// The Dictionary menu's commands other than the dictionary program: the
// dictionary settings, the idiom look-up and the dictionary of idioms, the
// word-list and XML dictionary tools of the full edition, and the two
// commands that hand a web address to the browser (the online dictionary at
// the word of the caret and the update page).
#include "app/lk_app.h"
#include "controls/error_dialog.h"
#include "frame/main_frame.h"
#include "frame/view_access.h"
#include "outside/lexpanes32/dict_settings.h"
#include "outside/lexwright/word_list.h"
#include "outside/lksettings/lksettings.h"
#include "outside/sayingsbook/idiom_dialog.h"
#include "outside/tonguekit/tonguekit.h"
#include "platform/codepage.h"
#include "platform/message_box.h"
#include "platform/profile.h"
#include "platform/res_string.h"
#include "platform/shell.h"
#include "platform/string_ids.h"
#include "views/lk_view.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QUrl>
#include <QUrlQuery>

namespace lark {

namespace {

constexpr int kWordChars = 98;
const QString kSentenceDelimiters = QStringLiteral(",;.:!?");

// Addresses the program opens itself: an https default for the online
// dictionary, so that the access token does not travel in clear, and one
// update page for the German interface and one for the others.
const QString kDefaultOnlineDictUrl = QStringLiteral("https://dict.larkspire.net/query");
const QString kUpdatePageGerman = QStringLiteral("https://www.larkspire.net/de/update");
const QString kUpdatePageOther = QStringLiteral("https://www.larkspire.net/en/update");

// Trims white space and then the characters '"', '!', ';', ':' and '.' at
// both ends, as the idiom dialog wants its text.
QString TrimIdiomText(const QString& text) {
    static const QString kTrim = QStringLiteral("\"!;:.");
    QString t = text.trimmed();
    qsizetype b = 0, e = t.size();
    while (b < e && kTrim.contains(t[b]))
        ++b;
    while (e > b && kTrim.contains(t[e - 1]))
        --e;
    return t.mid(b, e - b);
}

// The word at the caret of a view becomes its selection when nothing is
// selected: from the caret to the nearest word delimiters on both sides.
void SelectWordAtCaret(CLKView* view) {
    int a = 0, b = 0;
    view->GetSelection(&a, &b);
    if (a != b)
        return;
    const int off = view->CopyTextFromPosToBuf(TextBuffer1, a);
    const int base = a - off;
    int s = off, e = off;
    while (s > 0 && !CMainFrame::IsWordDelimiter(TextBuffer1[s - 1].unicode()))
        --s;
    while (e < TextBuffer1.size() && !CMainFrame::IsWordDelimiter(TextBuffer1[e].unicode()))
        ++e;
    SystemModeGuard quiet(view);
    view->SetSelection(base + s, base + e);
}

// The selected text as the look-ups take it: at most 98 characters, up to
// its first line feed, without one trailing sentence delimiter.
QString SelectedWord(CLKView* view) {
    QString word = view->SelectedText(kWordChars);
    const qsizetype lf = word.indexOf(u'\n');
    if (lf >= 0)
        word.truncate(lf);
    if (!word.isEmpty() && kSentenceDelimiters.contains(word.back()))
        word.chop(1);
    return word;
}

// A value of the installation's machine-wide key. The installation writes
// it into "Larkspire/machine.ini" of a system configuration folder, in the
// group named after the key ('\' as '/'); the user's own folder is not
// asked, as the user cannot change the machine's settings.
QString MachineValue(const QString& key, const QString& name) {
    QString group = key;
    group.replace(u'\\', u'/');
    const QStringList folders =
        QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    const QString own = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    for (const QString& folder : folders) {
        if (QDir(folder) == QDir(own))
            continue;
        const QString path = folder + QStringLiteral("/Larkspire/machine.ini");
        if (!QFileInfo::exists(path))
            continue;
        QSettings ini(path, QSettings::IniFormat);
        const QString value = ini.value(group + u'/' + name).toString();
        if (!value.isEmpty())
            return value;
    }
    return {};
}

// Only web addresses are handed to the browser: anything else (a program,
// a local file) could be started by the desktop's handler.
bool IsWebAddress(const QUrl& url) {
    return url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https") &&
           !url.host().isEmpty();
}

} // namespace

// ---- online dictionary and update page -----------------------------------

QChar CMainFrame::HexDigit(int value) {
    value &= 0xF;
    return QChar(value < 10 ? '0' + value : 'A' + value - 10);
}

QString CMainFrame::URLEncode(const QString& text) {
    // The query carries the text in the ANSI code page, byte by byte.
    const QByteArray bytes = ToAnsi(text);
    QString out;
    out.reserve(bytes.size() * 3);
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            out += QChar(c);
        else if (c == ' ' || (c >= 9 && c <= 13))
            out += u'+';
        else
            out += u'%' + QString(HexDigit(c >> 4)) + HexDigit(c);
    }
    return out;
}

QUrl CMainFrame::OnlineDictionaryQuery(const QString& word, int sourceSide) const {
    lksettings::COptionen* options = lksettings::GetPOptionen();
    const int direction = options ? options->GetTransDir() : 0;
    QString key = options ? options->GetInstallation()->GetKey() : QString();
    if (key.isEmpty())
        key = QStringLiteral("Software\\kestrane\\tlarkstudio\\release12");
    QString address = MachineValue(key, QStringLiteral("OnlineDictURL")).left(2047);
    const QString token = MachineValue(key, QStringLiteral("OnlineDictToken")).left(511);
    if (address.isEmpty())
        address = kDefaultOnlineDictUrl;

    QString query = address.contains(u'?') ? QStringLiteral("&") : QStringLiteral("?");
    query += QStringLiteral("lang=");
    switch (m_nGuiLang) {
    case 0:
        query += QStringLiteral("de");
        break;
    case 2:
        query += QStringLiteral("es");
        break;
    case 4:
        query += QStringLiteral("fr");
        break;
    default:
        query += QStringLiteral("en");
        break;
    }
    const QString w = URLEncode(word);
    // The German word goes in "dt", the other language's in "en".
    const bool germanSource = direction == 0 || direction == 5;
    const char* dir = nullptr;
    switch (direction) {
    case 0:
        dir = "GE";
        break;
    case 1:
        dir = "EG";
        break;
    case 5:
        dir = "GF";
        break;
    case 7:
        dir = "FG";
        break;
    default:
        break;
    }
    if (dir) {
        const bool german = (sourceSide != 0) == germanSource;
        query += german ? QStringLiteral("&dt=") + w + QStringLiteral("&en=")
                        : QStringLiteral("&dt=&en=") + w;
        query += QStringLiteral("&dir=") + QLatin1String(dir);
    }
    // The token is encoded like the word: a '&' or '#' in it must not end
    // the query.
    if (!token.isEmpty())
        query += QStringLiteral("&t=") + URLEncode(token);
    return QUrl(address + query, QUrl::StrictMode);
}

bool CMainFrame::CallWebLarkspire(const QString& word, int sourceSide) {
    return OpenWebAddress(OnlineDictionaryQuery(word, sourceSide));
}

bool CMainFrame::OpenWebAddress(const QUrl& url) {
    if (!IsWebAddress(url)) {
        MessageBox(ResString(IDS_NOT_A_WEB_ADDRESS).arg(url.toDisplayString()),
                   ResString(IDS_CAPTION), MB_OK | MB_ICONEXCLAMATION, this);
        return false;
    }
    if (!ShellOpenUrl(url)) {
        // The access token is the installation's secret: it is not shown.
        QUrl shown = url;
        QUrlQuery query(url);
        if (query.hasQueryItem(QStringLiteral("t"))) {
            query.removeAllQueryItems(QStringLiteral("t"));
            shown.setQuery(query);
        }
        MessageBox(ResString(IDS_NO_WEB_BROWSER).arg(shown.toDisplayString()),
                   ResString(IDS_CAPTION), MB_OK | MB_ICONEXCLAMATION, this);
        return false;
    }
    return true;
}

void CMainFrame::OnWebLookUp() {
    CLKView* view = ActiveLKView();
    if (!view)
        return;
    const int sourceSide = view == LKView(GetInputView()) ? 1 : 0;
    SelectWordAtCaret(view);
    QString word = SelectedWord(view);
    if (word.isEmpty())
        word = QStringLiteral(" ");
    CallWebLarkspire(word, sourceSide);
}

void CMainFrame::OnGotoWebsite() {
    const QString site = GetProfileString(QStringLiteral("Update"), QStringLiteral("Site"),
                                          m_nGuiLang == 0 ? kUpdatePageGerman : kUpdatePageOther);
    if (site.trimmed().isEmpty())
        return;
    OpenWebAddress(QUrl(site.trimmed(), QUrl::StrictMode));
}

// ---- dictionary settings ------------------------------------------------

void CMainFrame::OnDictionarySettings() {
    if (!tonguekit::SupportsUserDict(g_nTransDir)) {
        MessageBox(ResString(IDS_NO_USER_DICTIONARIES), QStringLiteral("Larkspire"),
                   MB_OK | MB_ICONEXCLAMATION, this);
        return;
    }
    if (!HandleTransLoading())
        return;
    int changed = 0;
    if (lexpanes32::DictSettingsDialog(int(g_hTranslator), m_nGuiLang, g_nTransDir, this,
                                       &changed) == 0)
        return;
    if (tonguekit::GetDictSect(g_nTransDir))
        lexpanes32::SaveDictOptionsToEXT(int(g_hTranslator));
    AssiInstantiateTemplate(QStringLiteral("_T_DICT_"), GetDictsHumanText());
}

// ---- idioms -------------------------------------------------------------

void CMainFrame::OnIdioms() {
    CLKView* source = LKView(GetInputView());
    if (!source)
        return;
    SetActiveView(source);
    int a = 0, b = 0;
    source->GetSelection(&a, &b);
    if (a == b)
        MarkSentence(source);
    InSentence = source->SelectedText(5119);
    ShowIdioms(TrimIdiomText(InSentence));
}

void CMainFrame::ShowIdioms(const QString& text) {
    m_strIdioms.clear();
    QList<IdiomHit> hits;
    if (m_services.idioms) {
        m_services.idioms->SetThreshold(45);
        if (HandleTransLoading())
            hits = m_services.idioms->LookUp(g_nTransDir, text, g_hTranslator);
    }
    if (!hits.isEmpty()) {
        // Only the percentage is formatted: an idiom may hold a '%'.
        m_strIdioms = ResString(IDS_IDIOM_PREFIX) + QStringLiteral("\t\t") + hits.first().idiom +
                      QStringLiteral(" - ") + hits.first().translation +
                      QStringLiteral(" (%1 %)").arg(hits.first().percentage);
        if (m_wndStatusBar)
            m_wndStatusBar->showMessage(m_strIdioms);
    } else if (m_wndStatusBar) {
        m_wndStatusBar->showMessage(ResString(IDS_NO_IDIOMS_FOUND));
    }
    if (m_services.idioms) {
        m_services.idioms->SetThreshold(0);
        relay32::OPTION options;
        if (g_hTranslator != -1 && relay32::GetOptions(int(g_hTranslator), options) == 0 &&
            options.idiomThreshold >= 0 && options.idiomThreshold <= 100)
            m_services.idioms->SetThreshold(options.idiomThreshold);
    }
    const QString shown = TrimIdiomText(hits.isEmpty() ? text : hits.first().idiom);
    lksettings::COptionen* options = lksettings::GetPOptionen();
    m_nGuiLang = options ? options->GuiLang() : 0;
    sayingsbook::SYBKShowDlg(g_nTransDir, m_nGuiLang, this, shown, 0);
}

void CMainFrame::ShowIdiomsForWord() {
    CLKView* source = LKView(GetInputView());
    if (!source)
        return;
    m_szResult = QString(5119, u' ');
    SelectWordAtCaret(source);
    InSentence = source->SelectedText(5119);
    const qsizetype lf = InSentence.indexOf(u'\n');
    if (lf >= 0)
        InSentence.truncate(lf);
    if (sayingsbook::SYBKShowDlg(g_nTransDir, m_nGuiLang, this, TrimIdiomText(InSentence), 0))
        ShowFrameErrorBox(IDS_IDIOMS_NOT_OPENED);
}

// ---- word lists and XML dictionaries (full edition) -------------------------

void CMainFrame::OnImportWordList() {
    if (HandleTransLoading())
        lexwright::StartImportDlg(int(g_hTranslator), int(g_hDictionary), this, g_nTransDir,
                                  m_nGuiLang);
}

void CMainFrame::OnExportWordList() {
    if (HandleTransLoading())
        lexwright::StartExportDlg(int(g_hTranslator), this, g_nTransDir, m_nGuiLang);
}

void CMainFrame::OnMergeDictionaries() {
    if (HandleTransLoading())
        lexwright::StartMergeDlg(int(g_hTranslator), this, g_nTransDir, m_nGuiLang);
}

void CMainFrame::OnExportXmlDictionary() {
    CLKApp* app = CLKApp::Instance();
    if (!app || !app->MemLexBridge().StartTmExportDlg || !HandleTransLoading())
        return;
    app->MemLexBridge().StartTmExportDlg(g_hTranslator, g_hDictionary, g_nTransDir, m_nGuiLang,
                                         this);
}

void CMainFrame::OnImportXmlDictionary() {
    CLKApp* app = CLKApp::Instance();
    if (!app || !app->MemLexBridge().StartTmImportDlg || !HandleTransLoading())
        return;
    app->MemLexBridge().StartTmImportDlg(g_hTranslator, g_hDictionary, g_nTransDir, m_nGuiLang,
                                         this);
}

int CMainFrame::RegisterDictCommands() {
    OnCommand(ID_DICT_SETTINGS_CMD, [this] { OnDictionarySettings(); });
    OnCommand(ID_WEB_LOOKUP, [this] { OnWebLookUp(); });
    OnCommand(ID_GOTO_WEBSITE, [this] { OnGotoWebsite(); });
    if (m_nEdition == kEditionFull) {
        OnCommand(ID_IDIOMS_CMD, [this] { OnIdioms(); });
        OnCommand(ID_IDIOMS_FOR_SOURCE, [] {});
        OnCommand(ID_IMPORT_WORD_LIST, [this] { OnImportWordList(); });
        OnCommand(ID_EXPORT_WORD_LIST, [this] { OnExportWordList(); });
        OnCommand(ID_MERGE_DICTIONARIES, [this] { OnMergeDictionaries(); });
        OnCommand(ID_EXPORT_XML_DICTIONARY, [this] { OnExportXmlDictionary(); });
        OnCommand(ID_IMPORT_XML_DICTIONARY, [this] { OnImportXmlDictionary(); });
    }
    return 1;
}

} // namespace lark
