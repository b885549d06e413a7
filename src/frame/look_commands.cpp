// The View menu's looks, toolbar sizes and interface languages.
#include "controls/draw_tools.h"
#include "frame/main_frame.h"
#include "outside/lexwright/filter.h"
#include "outside/lksettings/lksettings.h"
#include "platform/bars/command_bars.h"
#include "platform/bars/docking_pane_manager.h"
#include "platform/bars/looks.h"
#include "platform/command_registry.h"
#include "platform/res_string.h"
#include "platform/string_ids.h"
#include "platform/timers.h"

#include <QLayout>

namespace lark {

namespace {

struct LookCommand {
    int id;
    int designType; // the look number the command stores
    int paintTheme;
    int variant;
    bool checkable; // 34009 has no menu entry and no check mark
};

// The numbers are independent of each other: 34034 stores look 4 but paints with theme 5 and
// variant 4. Four rows share theme 5 and differ only in their variant.
constexpr LookCommand kLooks[] = {
    {33066, 2, 0, 0, true}, {33067, 1, 1, 0, true},  {33068, 0, 2, 0, true},
    {33073, 3, 3, 0, true}, {34009, 8, 4, 0, false}, {34032, 6, 5, 0, true},
    {34034, 4, 5, 4, true}, {34035, 5, 5, 5, true},  {34033, 7, 5, 7, true},
};

struct LanguageCommand {
    int id;
    int value;
    int captionId;
};

// The value is what gets stored as the interface language, not a row index: French is the third
// row but stores 4.
constexpr LanguageCommand kLanguages[] = {
    {CMainFrame::ID_GUILANG_GERMAN, 0, IDS_LANGUAGE_GERMAN},
    {CMainFrame::ID_GUILANG_ENGLISH, 1, IDS_LANGUAGE_ENGLISH},
    {CMainFrame::ID_GUILANG_FRENCH, 4, IDS_LANGUAGE_FRENCH},
};

// Themes 0 to 2 keep their number and 4 becomes 9. The rest, 3 and 5 among them, fall to docking
// theme 3.
int dockingThemeOf(int paintTheme) {
    switch (paintTheme) {
    case 0:
    case 1:
    case 2:
        return paintTheme;
    case 4:
        return 9;
    default:
        return 3;
    }
}

void hideDictionaryWindow() {
    try {
        lexwright::SetVisibleState(0);
    } catch (...) {
        // The look changes whatever the dictionary window does.
    }
}

} // namespace

// The handlers run long after these loops have ended, so they capture their table row or setting
// by value; a reference into the local sizes array would dangle.
int CMainFrame::RegisterLookCommands() {
    for (const LookCommand& look : kLooks) {
        OnCommand(look.id, [this, look] {
            // The Larkspire look stores its own number after the standard
            // look it builds on has stored 3.
            m_nDesignType = look.designType;
            // The look number must be stored before this call, because SetTheme ends by updating
            // the commands and the check marks compare against it.
            SetTheme(look.paintTheme, look.variant);
        });
        if (look.checkable)
            OnUpdateCommandUI(look.id, [this, look](CCmdUI& ui) {
                ui.Enable(true);
                ui.SetCheck(m_nDesignType == look.designType ? 1 : 0);
            });
    }
    const std::pair<int, int> sizes[] = {
        {ID_VIEW_TOOLBAR_SMALL, 0}, {ID_VIEW_TOOLBAR_NORMAL, 2}, {ID_VIEW_TOOLBAR_LARGE, 4}};
    for (const auto& [id, setting] : sizes) {
        OnCommand(id, [this, setting] { OnToolbarSize(setting); });
        OnUpdateCommandUI(id, [this, setting](CCmdUI& ui) {
            ui.Enable(true);
            ui.SetCheck(m_nToolbarSize == setting ? 1 : 0);
        });
    }
    for (const LanguageCommand& lang : kLanguages) {
        OnCommand(lang.id, [this, lang] { OnGuiLanguage(lang.value); });
        OnUpdateCommandUI(lang.id, [this, lang](CCmdUI& ui) {
            ui.Enable(true);
            const bool pending = m_nNextGuiLang != -1;
            // A language waiting for the restart takes the check mark from the running one; -1
            // means none is waiting. With German (0) running, choosing French stores 4, so French
            // is checked and its caption gets the restart note. Choosing German again stores 0,
            // which equals the running language, and the note goes.
            ui.SetCheck((pending ? m_nNextGuiLang : m_nGuiLang) == lang.value ? 1 : 0);
            QString caption = ResString(lang.captionId);
            if (m_nNextGuiLang == lang.value && m_nNextGuiLang != m_nGuiLang)
                caption += ResString(IDS_AFTER_RESTART);
            // The text is set only when it differs, so an update that changes nothing leaves the
            // entry alone.
            if (m_commands && m_commands->Action(lang.id)->text() != caption)
                ui.SetText(caption);
        });
    }
    return 1;
}

// Applies a look in a fixed order: docking panes, paint theme, skin by variant, colours, then the
// commands, views and assistant that draw with them. Variant 7 calls this method again for its
// base look, so each step here must bear running twice.
void CMainFrame::SetTheme(int paintTheme, int variant) {
    update();
    hideDictionaryWindow();
    // Remembers whether updates were already off. In the nested call of variant 7 they are, so
    // that call leaves them off and only the outer one turns them on again.
    const bool wasLocked = !updatesEnabled();
    setUpdatesEnabled(false);
    if (m_paneManager)
        m_paneManager->SetTheme(dockingThemeOf(paintTheme));
    looks::SetPaintTheme(this, paintTheme);
    auto redraw = [this] {
        if (m_commandBars)
            m_commandBars->RedrawCommandBars();
    };
    // Folder and file name are joined as they stand, so m_strDesignDir has to end with a
    // separator. The callers redraw the bars after the new skin is in.
    auto loadSkin = [&](const char* file) {
        looks::LoadSkin(this, QString());
        redraw();
        looks::LoadSkin(this, m_strDesignDir + QLatin1String(file));
    };
    switch (variant) {
    case 4:
    case 5:
        loadSkin(variant == 4 ? "WinXP.Luna.cjstyles" : "WinXP.Royale.cjstyles");
        // Set again after the skin has loaded, so variants 4 and 5 end on this paint theme
        // whatever the table passed.
        looks::SetPaintTheme(this, looks::kNativeWindows);
        update();
        redraw();
        break;
    case 7:
        // The standard look in full, then the fixed pane colours.
        m_nDesignType = 3;
        // The nested call runs with variant 0 and stores system colours, so the look number and
        // the fixed colours must be set after it or they would be overwritten.
        SetTheme(looks::kNativeWindows, 0);
        m_nDesignType = 7;
        m_crFace = ToQColor(0xF8F7F7);
        m_crLight = ToQColor(0xE7E7E7);
        m_bSystemColors = 0;
        GUISetHoppColor(m_crLight, m_crFace, 0);
        break;
    default:
        if (variant == 0 && paintTheme == looks::kOffice2007) {
            loadSkin("Office2007.cjstyles");
            update();
            redraw();
        } else {
            looks::LoadSkin(this, QString());
            redraw();
        }
        break;
    }
    // The Office 2000 and standard looks draw flat menus and bars.
    if (paintTheme == looks::kOffice2000 || paintTheme == looks::kNativeWindows) {
        m_lookSettings.flatMenus = 1;
        m_lookSettings.flatBars = 1;
        m_lookSettings.iconsFlag1 = false;
    }
    m_lookSettings.iconsFlag2 = true;
    if (layout())
        layout()->activate();
    // Variant 7 has its fixed colours by now; taking the system colours here would undo them.
    if (variant != 7) {
        const QColor face =
            GetSysColor(paintTheme == looks::kOffice2007 ? COLOR_BTNFACE : COLOR_WINDOW);
        m_crFace = HLSTransform(face, -1, 1);
        m_crLight = HLSTransform(GetSysColor(COLOR_3DLIGHT), -1, 1);
        m_bSystemColors = 1;
        GUISetHoppColor(m_crLight, m_crFace, 0);
    }
    if (m_commands)
        m_commands->UpdateAll();
    for (ILKTextView* view : {GetInputView(), GetOutputView()})
        if (view)
            if (QWidget* w = dynamic_cast<QWidget*>(view))
                w->update();
    // The assistant gets its own current state back, with force set because the state itself has
    // not changed; its history is not kept.
    if (m_pAssistant)
        m_pAssistant->CreateState(m_pAssistant->State(), true, false);
    if (!wasLocked)
        setUpdatesEnabled(true);
    update();
    // The dictionary window comes back once, after the last change.
    if (m_timers)
        m_timers->SetTimer(TimerId(kDictionaryShowTimer), 500);
}

// 0 means small and 4 large; 2 and other values count as normal. The setting is stored even
// without command bars, so the menu's check marks still follow it.
void CMainFrame::OnToolbarSize(int setting) {
    m_nToolbarSize = setting;
    if (m_commandBars) {
        switch (setting) {
        case 0:
            m_commandBars->SetIconSize(CommandBars::kSmallIcon);
            break;
        case 4:
            m_commandBars->SetLargeIcons(true);
            break;
        default:
            // Normal after small also takes the bars back to 16 pixels.
            m_commandBars->SetLargeIcons(false);
            break;
        }
    }
    update();
    if (m_commandBars)
        m_commandBars->RedrawCommandBars();
}

// Without the options library the choice is dropped, with no note and nothing pending. The note
// itself is optional: a missing text or assistant does not stop the choice from being stored.
void CMainFrame::OnGuiLanguage(int value) {
    if (!lksettings::GetPOptionen())
        return;
    const QString note = ResString(IDS_GUI_LANGUAGE_AFTER_RESTART);
    if (!note.isEmpty() && m_pAssistant)
        m_pAssistant->SetStatus(note, true);
    // The running language stays as it is. The frame's destructor hands this value to the options
    // and writes them out.
    m_nNextGuiLang = qint16(value);
}

} // namespace lark
