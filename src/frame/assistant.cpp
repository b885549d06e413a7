// The assistant driver: which page the assistant pane shows for a state of
// the work, composed of the assistant header, the state's template and the
// settings block, with the template's blocks filled from the current settings
// and cut by edition and translation direction.
#include "app/assistant_states.h"
#include "frame/command_ids.h"
#include "frame/main_frame.h"
#include "frame/view_access.h"
#include "outside/lexpanes32/options.h"
#include "outside/lksettings/lksettings.h"
#include "outside/recallpane/recallpane.h"
#include "outside/relay32/relay32.h"
#include "outside/tonguekit/tonguekit.h"
#include "platform/command_registry.h"
#include "platform/res_string.h"
#include "platform/string_ids.h"
#include "platform/trace.h"
#include "services/subject_areas/subject_areas.h"
#include "views/lk_view.h"

#include <QFile>

namespace lark {

namespace {

// Builds the assistant pane's page for a state of the work and keeps its texts in step with the
// settings. AssiCreatestate is the centre: it picks a template by state, shows it with its header
// and the settings block, and then has AssiAdjustVersion cut blocks and AssiAdjustTemplate fill
// the others from the text providers further down. Cutting and filling work on the page the pane
// already holds, so they must come after showing. The flags toviNeeded, toviOnTop and
// m_bSettingsActive decide which parts appear and in which order.
const char* templateOf(int state) {
    switch (state) {
    case 1:
        return "APPSTART";
    case 2:
        return "DIRECTTRANS";
    case 4:
        return "SOURCEOPENED";
    case 5:
        return "PROJECTOPENED";
    case 6:
        return "WORDSELECTED";
    case 7:
        return "TRANSRUNNING";
    case 8:
        return "TRANSCANCEL";
    case 9:
        return "TRANSDONE";
    case 10:
        return "POSTEDIT";
    case 11:
        return "APPENDING";
    // With an empty name AssiRetrieveHTML returns nothing, and AssiCreatestate then shows the
    // loading text.
    default:
        return "";
    }
}

// Both headers carry this placeholder; it is swapped for the text that offers to move the block
// above or below.
const QString kPosMark = QStringLiteral("<poscmd></poscmd>");
const QString kBreak = QStringLiteral("<br>");

// A library's ";"-separated text as markup: each entry escaped, the entries
// joined by line breaks.
QString escapedLines(const QString& text) {
    // Empty entries are kept, so "a;;b" gives three lines with a blank one in the middle.
    QStringList lines = text.split(u';');
    for (QString& line : lines)
        line = line.toHtmlEscaped();
    return lines.join(kBreak);
}

QString trimmed(QString text, QChar c) {
    // Strips c from both ends only: ";;a;b;" becomes "a;b" for a semicolon.
    while (text.startsWith(c))
        text.remove(0, 1);
    while (text.endsWith(c))
        text.chop(1);
    return text;
}

// Passes the calls of the driver interface on to the frame. It holds no state of its own besides
// the frame pointer.
class FrameAssistantDriver : public IAssistantDriver {
public:
    explicit FrameAssistantDriver(CMainFrame* frame) : m_frame(frame) {}
    int AssiCreatestate(int state, bool force, bool keepHistory) override {
        return m_frame->AssiCreatestate(state, force, keepHistory);
    }
    int AssiSetStatus(const QString& text, bool addToHistory) override {
        return m_frame->AssiSetStatus(text, addToHistory);
    }
    bool AssiRunCommand(int id) override {
        // Without a command registry the result is false and nothing is run.
        return m_frame->Commands() && m_frame->Commands()->Execute(id);
    }
    bool AssiOpenFile(const QString& path) override {
        // The prefix turns the bare path into the link form that is handed to OpenSpeechFileLink.
        return m_frame->OpenSpeechFileLink(QStringLiteral("exec?") + path);
    }

private:
    // Not owned; the frame must outlive the driver.
    CMainFrame* m_frame;
};

} // namespace

std::unique_ptr<IAssistantDriver> CMainFrame::MakeAssistantDriver() {
    return std::make_unique<FrameAssistantDriver>(this);
}

// Gives -1 when there is no pane, which is none of the states templateOf knows.
int CMainFrame::AssiGetState() const {
    return m_pAssistant ? m_pAssistant->State() : -1;
}

int CMainFrame::AssiSetState(int state) {
    if (!m_pAssistant)
        return 0;
    m_pAssistant->SetState(state);
    return 1;
}

int CMainFrame::AssiShowPage(const QString& html, bool replace) {
    return m_pAssistant ? m_pAssistant->Update(html, replace) : 0;
}

QString CMainFrame::AssiRetrieveHTML(const QString& name) {
    if (name.isEmpty())
        return {};
    // The pages of the interface language.
    const ResLanguage gui = ResourceLanguage();
    const QString language = gui == ResLanguage::German   ? QStringLiteral("de")
                             : gui == ResLanguage::French ? QStringLiteral("fr")
                                                          : QStringLiteral("en");
    // The file is looked up by language and template name; a page that cannot be opened gives an
    // empty string, not an error.
    QFile file(QStringLiteral(":/assistant/%1/%2.html").arg(language, name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Rebuilds the whole page for state. Without force a state that is already set returns 1 at once,
// so callers that changed only a setting or a display flag must pass force. The result is 0 when
// there is no pane or the page came out empty.
int CMainFrame::AssiCreatestate(int state, bool force, bool keepHistory) {
    if (!force && AssiGetState() == state)
        return 1;
    if (!m_pAssistant)
        return 0;
    // Updates stay locked over all the partial steps below. A return added before the unlocking
    // call would leave the pane locked.
    m_pAssistant->LockUpdates(true);
    if (!keepHistory)
        m_pAssistant->ClearHistory();
    const QString name = QString::fromLatin1(templateOf(state));
    // This state forces its page to be visible and on top. Only the current flags change here, not
    // the Next copies that the display toggles also set.
    if (state == 11) {
        toviNeeded = 1;
        toviOnTop = 1;
    }
    QString header = ResString(toviNeeded ? IDS_ASSI_HEADER_HIDE : IDS_ASSI_HEADER_SHOW);
    // The header names the opposite of the present place: with the page on top it offers "below".
    // The settings header does the reverse.
    header.replace(kPosMark, ResString(toviOnTop ? IDS_ASSI_SHOW_BELOW : IDS_ASSI_SHOW_ABOVE));
    QString page = AssiRetrieveHTML(name);
    if (page.isEmpty())
        page = ResString(IDS_ASSI_LOADING);
    // When the page is folded away only its header remains, so that the user can unfold it again.
    const QString full = toviNeeded ? header + page : header;
    // Shows the settings part, or a single blank in its place for state 11. The replace flag says
    // whether it starts the page or is added to it.
    const auto settings = [&](bool replace) {
        if (state != 11) {
            AssiCreateSettings(m_nEdition, replace);
            GUISetHoppColor(m_crLight, m_crFace, 1);
            m_bCloseDirect = 0;
        } else {
            AssiShowPage(QStringLiteral(" "), replace);
            GUISetHoppColor(m_crLight, m_crFace, 0);
        }
    };
    // Whichever part belongs on top is shown first and replaces the old page; the other is then
    // appended. With toviOnTop 0 the settings go first with true and the page follows with false.
    if (!toviOnTop)
        settings(true);
    AssiShowPage(full, toviOnTop != 0);
    const int result = full.isEmpty() ? 0 : 1;
    if (toviOnTop)
        settings(false);
    if (keepHistory)
        m_pAssistant->BuildHistory();
    // Runs over the complete page, so blocks in the template are cut as well as those in the
    // settings. The filling comes after it.
    AssiAdjustVersion(m_nEdition);
    AssiAdjustTemplate(name);
    // The state is stored last, so AssiGetState still gives the former state while the page is
    // being built.
    AssiSetState(state);
    m_pAssistant->LockUpdates(false);
    return result;
}

int CMainFrame::AssiCreateSettings(int edition, bool replace) {
    QString header = ResString(m_bSettingsActive ? IDS_ASSI_SETTINGS_HIDE : IDS_ASSI_SETTINGS_SHOW);
    header.replace(kPosMark, ResString(toviOnTop ? IDS_ASSI_SHOW_ABOVE : IDS_ASSI_SHOW_BELOW));
    if (m_bSettingsActive)
        header += AssiRetrieveHTML(QStringLiteral("ASSI_SETTINGS_GLOBAL"));
    const int result = AssiShowPage(header, replace);
    // The blocks are cut only when the settings are unfolded, as the bare header is all there is
    // otherwise.
    if (m_bSettingsActive)
        AssiAdjustVersion(edition);
    return result;
}

int CMainFrame::AssiInstantiateTemplate(const QString& tag, const QString& value) {
    // An empty value is refused and leaves the block as it is. Callers that want a block blanked
    // pass a space, and several providers give "-" for nothing. The value goes in as markup, so
    // library text must be escaped beforehand.
    if (tag.isEmpty() || value.isEmpty() || !m_pAssistant)
        return 0;
    m_pAssistant->FillTag(tag, value);
    AssiShowPage(QString(), true);
    return 1;
}

// Takes each block between the opening and closing tag out of the page source, content included.
// Callers that cut several blocks pass rerender as false and show the page once at the end.
int CMainFrame::AssiHideTemplate(const QString& tag, bool rerender) {
    if (!m_pAssistant || tag.isEmpty())
        return 0;
    QString page = m_pAssistant->PageSource();
    if (page.isEmpty())
        return 0;
    const QString open = u'<' + tag + u'>';
    const QString close = QStringLiteral("</") + tag + u'>';
    qsizetype p = page.indexOf(open);
    // A block without its closing tag leaves p where it is; the limit of 100 rounds is what ends
    // the loop then.
    for (int round = 0; round < 100 && p >= 0; ++round) {
        const qsizetype q = page.indexOf(close, p);
        if (q >= 0) {
            // The length runs from the opening tag through the closing one: p 10, q 25 and a
            // closing tag of 4 characters give 19. Removal goes by text, so identical copies of
            // the block further on disappear in the same round.
            page.remove(page.mid(p, q + close.size() - p));
            p = page.indexOf(open, p);
        }
    }
    m_pAssistant->SetPageSource(page);
    if (rerender)
        AssiShowPage(QString(), false);
    return 1;
}

int CMainFrame::AssiAdjustVersion(int edition) {
    // Edition 0 keeps both blocks, edition 1 loses the first, and every other value loses both.
    if (edition != 0)
        AssiHideTemplate(QStringLiteral("_T_VER_STU"), false);
    if (edition != 0 && edition != 1)
        AssiHideTemplate(QStringLiteral("_T_VER_ADV"), false);
    // The German-spelling line stays with the side that is German.
    const int direction = g_nTransDir;
    // Directions 0 and 5 have German as the source, 1 and 7 as the target. For any other direction
    // both lines are cut.
    const bool germanSource = direction == 0 || direction == 5;
    const bool germanTarget = direction == 1 || direction == 7;
    if (!germanTarget)
        AssiHideTemplate(QStringLiteral("_T_GERMAN_IS_TARGET"), false);
    if (!germanSource)
        AssiHideTemplate(QStringLiteral("_T_GERMAN_IS_SOURCE"), false);
    if (m_pAssistant)
        AssiShowPage(QString(), false);
    return 1;
}

int CMainFrame::AssiAdjustTemplate(const QString& name) {
    (void)name;
    // A pane that shows nothing has no blocks to fill.
    if (!m_pAssistant || m_pAssistant->PageSource().isEmpty())
        return 1;
    QString source, target, spelling;
    // Without an option record the three blocks keep the template's own text.
    if (GetTransOptionsHumanText(source, target, spelling)) {
        AssiInstantiateTemplate(QStringLiteral("_T_SOPT_"), source);
        AssiInstantiateTemplate(QStringLiteral("_T_TOPT_"), target);
        AssiInstantiateTemplate(QStringLiteral("_T_SPELL_"), spelling);
    }
    QString subjects;
    // The return value is not needed here: where the engine is still awaited the text is empty,
    // and the block stays unfilled.
    GetSubjHumanText(subjects);
    AssiInstantiateTemplate(QStringLiteral("_T_SUBJ_"), subjects);
    AssiInstantiateTemplate(QStringLiteral("_T_SRCL_"), GetSourceLangText());
    AssiInstantiateTemplate(QStringLiteral("_T_TGTL_"), GetTargetLangText());
    AssiInstantiateTemplate(QStringLiteral("_T_PROJ_"), AssiGetScenarioName());
    const auto mru = [this](const QString& name, const char* has, const char* tag,
                            const char* link) {
        // No recent entry removes the whole surrounding block, wording included; otherwise only
        // the inner tag is filled with a link. The name is escaped here because its providers
        // return it plain.
        if (name.isEmpty() || name == QLatin1String("-"))
            AssiHideTemplate(QString::fromLatin1(has), true);
        else
            AssiInstantiateTemplate(QString::fromLatin1(tag),
                                    QStringLiteral("<a href=\"cmd:%1\">").arg(QLatin1String(link)) +
                                        name.toHtmlEscaped() + QStringLiteral("</a>"));
    };
    mru(AssiGetMruProjectName(), "_T_HAS_MRUP_", "_T_MRUPROJ_", "mruproj");
    mru(AssiGetMruTemplateName(), "_T_HAS_MRUV_", "_T_MRUTMPL_", "mrutmpl");
    // Dictionaries are listed in all editions but 2, archives only in edition 0.
    if (m_nEdition != 2)
        AssiInstantiateTemplate(QStringLiteral("_T_DICT_"), GetDictsHumanText());
    if (m_nEdition == 0)
        AssiInstantiateTemplate(QStringLiteral("_T_SARC_"), GetArchivesHumanText());
    return 1;
}

int CMainFrame::AssiSetStatus(const QString& text, bool addToHistory) {
    // The text is used as markup, so the caller must escape it. An empty text leaves the status
    // block unchanged.
    AssiInstantiateTemplate(QStringLiteral("_T_STAT_CURR"), text);
    if (m_pAssistant) {
        m_pAssistant->BuildHistory();
        if (addToHistory) {
            m_pAssistant->AddHistory(text + kBreak);
            AssiShowPage(QString(), true);
        }
    }
    return 1;
}

void CMainFrame::AssiSourceOpened() {
    // Forced, because a second source can be opened while this state is already set. It also
    // clears the history, so the hyphen message has to follow it.
    AssiCreatestate(kAssiSourceOpened, true, false);
    CLKView* source = LKView(GetInputView());
    const int replaced = source ? source->RemovedHyphens() : 0;
    if (replaced > 0) {
        // One hyphen takes the singular text, two or more the plural with the number filled in.
        const QString message =
            ResFormatNumbered(replaced < 2 ? IDS_ASSI_HYPHEN_REPLACED : IDS_ASSI_HYPHENS_REPLACED,
                              {QString::number(replaced)});
        if (!message.isEmpty())
            AssiSetStatus(message, true);
    }
}

void CMainFrame::ShowAssistantPage() {
    OnShowPane(cmd::ID_PANE_ASSISTANT);
}

// ---- text providers ----------------------------------------------------------------------

bool CMainFrame::GetTransOptionsHumanText(QString& source, QString& target, QString& spelling) {
    const QString on = ResString(IDS_ASSI_ON);
    const QString off = ResString(IDS_ASSI_OFF);
    lksettings::COptionen* opt = lksettings::GetPOptionen();
    QString s, t, sp;
    if (opt)
        lexpanes32::OptGetTransHumanRead(m_nGuiLang, opt->GetTransDir(), &s, &t, &sp);
    // Outer semicolons go first, as they would turn into blank lines. An entry with "#1" ends up
    // with the table's text for on, one with "#0" with that for off.
    const auto options = [&](QString text) {
        text = trimmed(text.trimmed(), u';');
        // The markers become the string table's texts after escaping, so
        // that they stay plain text.
        text = escapedLines(text);
        text.replace(QStringLiteral("#0"), off.toHtmlEscaped());
        text.replace(QStringLiteral("#1"), on.toHtmlEscaped());
        return text;
    };
    source = s.isEmpty() ? QStringLiteral("-") : options(s);
    // The word alternatives status is put in front only when the library gave target options;
    // otherwise the dash stands alone.
    target = t.isEmpty() ? QStringLiteral("-") : options(GetWordAlternativesStatus() + t);
    spelling = sp.isEmpty() ? QStringLiteral("-") : escapedLines(trimmed(sp.trimmed(), u';'));
    return opt != nullptr;
}

bool CMainFrame::GetSubjHumanText(QString& text) {
    text.clear();
    if (m_bEngineAfterFirstPaint && g_hTranslator == -1) {
        // The page keeps its template's text until the engine is there,
        // right after the first paint.
        return false;
    }
    // The dash tells the page that no subject area can be named, while false tells callers that
    // check it not to use the text.
    if (!lksettings::GetPOptionen() || !HandleTransLoading()) {
        text = QStringLiteral("-");
        return false;
    }
    int number = 0;
    QString names;
    lexpanes32::OptGetSubjHumanRead(m_nGuiLang, int(g_hTranslator), &names, &number);
    // A number from 1 to kSubjectAreaCount takes the name from the program's own table instead of
    // the library's text.
    if (number >= 1 && number <= kSubjectAreaCount)
        names = SubjectAreaName(number, m_nGuiLang);
    // Reading the text also updates the frame's subject area. 0 is accepted here though it has no
    // table name; numbers outside the range leave the member alone.
    if (number >= 0 && number <= kSubjectAreaCount)
        m_nSubjectArea = number;
    if (names.isEmpty())
        return true;
    // Empty parts are dropped, so "a;;b" gives two names and no doubled separator.
    QStringList parts = names.split(u';', Qt::SkipEmptyParts);
    for (QString& part : parts)
        part = part.toHtmlEscaped();
    text = parts.join(ResString(IDS_ASSI_LIST_SEPARATOR).toHtmlEscaped());
    while (text.endsWith(u',') || text.endsWith(u' '))
        text.chop(1);
    return true;
}

QString CMainFrame::GetSourceLangText() const {
    lksettings::COptionen* opt = lksettings::GetPOptionen();
    if (!opt)
        return QStringLiteral("-");
    // The direction's menu text holds both languages around a dash: "German - English" is cut at
    // 7, and dropping the trailing blank leaves "German". Without a dash the whole text counts as
    // the source.
    const QString menu = tonguekit::GetMenuTxt(opt->GetTransDir(), m_nGuiLang);
    const qsizetype dash = menu.indexOf(u'-');
    QString source = dash < 0 ? menu : menu.left(dash);
    while (source.endsWith(u' '))
        source.chop(1);
    return source.toHtmlEscaped();
}

QString CMainFrame::GetTargetLangText() const {
    lksettings::COptionen* opt = lksettings::GetPOptionen();
    if (!opt)
        return QStringLiteral("-");
    const QString menu = tonguekit::GetMenuTxt(opt->GetTransDir(), m_nGuiLang);
    const qsizetype dash = menu.indexOf(u'-');
    // Starts at the dash itself, so "- English" loses the dash and the blank in the loop. Without
    // a dash the result is empty and the block is not filled.
    QString target = dash < 0 ? QString() : menu.mid(dash);
    while (target.startsWith(u' ') || target.startsWith(u'-'))
        target.remove(0, 1);
    return target.toHtmlEscaped();
}

namespace {
// A scenario key's display name, as the scenario manager lists it: the name
// without its letter, marked as a template ("V") or project ("P").
QString scenarioDisplayName(const QString& key, int guiLang) {
    // A key needs its letter and at least one character of name.
    if (key.size() < 2)
        return {};
    // The key "VSales_Letter" becomes "Sales Letter" followed by the template suffix. The result
    // is for display only and cannot be used as a key.
    QString name = key.mid(1);
    name.replace(u'_', u' ');
    const ResLanguage language = ResLanguageFromGui(guiLang);
    if (key.startsWith(u'V'))
        return name + u' ' + ResString(IDS_TEMPLATE_SUFFIX, language);
    if (key.startsWith(u'P'))
        return name + u' ' + ResString(IDS_PROJECT_SUFFIX, language);
    return name;
}
} // namespace

QString CMainFrame::AssiGetScenarioName() const {
    const QString name = scenarioDisplayName(m_strScenario, m_nGuiLang);
    return name.isEmpty() ? QStringLiteral("-") : name.toHtmlEscaped();
}

QString CMainFrame::AssiGetMruProjectName() const {
    lksettings::COptionen* opt = lksettings::GetPOptionen();
    if (!opt)
        return QStringLiteral("-");
    // Returned unescaped, unlike AssiGetScenarioName; AssiAdjustTemplate escapes it when it makes
    // the link.
    return scenarioDisplayName(opt->GetMRUprojekt().str(), m_nGuiLang);
}

QString CMainFrame::AssiGetMruTemplateName() const {
    lksettings::COptionen* opt = lksettings::GetPOptionen();
    if (!opt)
        return QStringLiteral("-");
    return scenarioDisplayName(opt->GetMRUvorlage().str(), m_nGuiLang);
}

QString CMainFrame::GetDictsHumanText() const {
    QString main, further;
    lexpanes32::OptGetDictsHumanRead(false, &main, &further);
    // The first character of main is a flag, "1" for active. It must be read before the next step
    // cuts off the first two characters.
    const QString label =
        ResString(main.startsWith(u'1') ? IDS_ASSI_DICTS_ACTIVE : IDS_ASSI_DICTS_INACTIVE);
    main = main.mid(2);
    further = trimmed(further, u';');
    if (main.isEmpty() && further.isEmpty())
        return QStringLiteral("-");
    QString text;
    if (!main.isEmpty())
        text = main.toHtmlEscaped() + label.toHtmlEscaped();
    if (!further.isEmpty())
        text += kBreak + escapedLines(further);
    return text.isEmpty() ? QStringLiteral("-") : text;
}

QString CMainFrame::GetArchivesHumanText() const {
    if (!HasArchive())
        return QStringLiteral("-");
    QString main, further;
    recallpane::LKTMOptGetArchivesHumanRead(&main, &further);
    main = main.trimmed();
    further = further.trimmed();
    // A single character in main with nothing further names no archive.
    if (further.isEmpty() && main.size() == 1)
        return QStringLiteral("-");
    // A leading semicolon means that the main place is empty and the entries are additional ones.
    // The test must come before the semicolons are trimmed.
    const QString label =
        ResString(main.startsWith(u';') ? IDS_ASSI_ARCHIVE_ADDITIONAL : IDS_ASSI_ARCHIVE_ACTIVE);
    main = trimmed(main, u';');
    QString text;
    if (!main.isEmpty())
        text = escapedLines(main) + label.toHtmlEscaped();
    if (!further.isEmpty())
        text += kBreak + escapedLines(trimmed(further, u';'));
    // If further held only semicolons, just the line break was added, and it is taken off again.
    if (text.endsWith(kBreak))
        text.chop(kBreak.size());
    return text.isEmpty() ? QStringLiteral("-") : text;
}

} // namespace lark
