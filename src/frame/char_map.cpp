// The character maps: buttons that insert accented letters and a few
// symbols at the caret of the active view, so that French and German
// characters can be typed on any keyboard. The command-bar map gives capitals
// with Shift; the classic map switches between button sets.
#include "frame/command_ids.h"
#include "frame/main_frame.h"
#include "frame/view_access.h"
#include "platform/bars/command_bars.h"
#include "platform/message_box.h"
#include "platform/res_string.h"

#include <QGuiApplication>
#include <QToolBar>
#include <cstdlib>

namespace lark {

using namespace cmd;

namespace {

constexpr int kStrReplaceQuestion = 61373;
constexpr int kStrCharMapCaption = 61374;
constexpr int kStrCharMapTitle = 61325;

// Command-bar map, in button order: the plain character and the one Shift
// gives.
constexpr char16_t kPlain[] = u"äëïöüàèùéâêîôûœçß€£¥¢™©®«»";
constexpr char16_t kShifted[] = u"ÄËÏÖÜÀÈÙÉÂÊÎÔÛŒÇß€£¥¢™©®«»";
static_assert(sizeof(kPlain) / sizeof(char16_t) - 1 == ID_CHARMAP_LAST - ID_CHARMAP_FIRST + 1);
static_assert(sizeof(kShifted) / sizeof(char16_t) - 1 == ID_CHARMAP_LAST - ID_CHARMAP_FIRST + 1);

// Classic map: small letters, capitals, symbols, in command order from 61332.
constexpr int kClassicCharFirst = 61332;
constexpr char16_t kClassicChars[] = u"äëïöüàèùéâêîôûœçßÄËÏÖÜÀÈÙÉÂÊÎÔÛŒÇ€£¥¢™©®";
static_assert(sizeof(kClassicChars) / sizeof(char16_t) - 1 ==
              ID_CLASSIC_CHARMAP_LAST - kClassicCharFirst + 1);

constexpr int ID_SHOW_SMALL = 61328;
constexpr int ID_SHOW_CAPITALS = 61329;
constexpr int ID_SHOW_SYMBOLS = 61330;
constexpr int ID_SHOW_LETTERS = 61331;
constexpr int kSmallFirst = 61332, kSmallLast = 61348;
constexpr int kCapitalFirst = 61349, kCapitalLast = 61364;
constexpr int kSymbolFirst = 61365, kSymbolLast = 61371;
constexpr int kGap = 0;

// The buttons of a set (kGap: a separator).
QList<int> ButtonsOfSet(int set) {
    QList<int> buttons;
    auto range = [&buttons](int first, int last) {
        for (int id = first; id <= last; ++id)
            buttons.append(id);
    };
    const bool capitals = set == 2 || set == 4;
    const bool symbols = set == 3 || set == 4;
    buttons << (capitals ? ID_SHOW_SMALL : ID_SHOW_CAPITALS) << kGap;
    if (capitals)
        range(kCapitalFirst, kCapitalLast);
    else
        range(kSmallFirst, kSmallLast);
    buttons << kGap;
    if (symbols) {
        range(kSymbolFirst, kSymbolLast);
        buttons << kGap << ID_SHOW_LETTERS;
    } else {
        buttons << ID_SHOW_SYMBOLS;
    }
    return buttons;
}

} // namespace

void CMainFrame::RegisterCharMapCommands() {
    OnCommandRange(ID_CHARMAP_FIRST, ID_CHARMAP_LAST, [this](CommandId id) { OnCharMapNew(id); });
    OnCommandRange(ID_CLASSIC_CHARMAP_FIRST, ID_CLASSIC_CHARMAP_LAST,
                   [this](CommandId id) { OnCharMap(id); });
}

void CMainFrame::OnCharMapNew(int id) {
    if (id < ID_CHARMAP_FIRST || id > ID_CHARMAP_LAST)
        return;
    const bool shift = QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
    const int index = id - ID_CHARMAP_FIRST;
    InsertCharMapChar(QChar(shift ? kShifted[index] : kPlain[index]));
}

void CMainFrame::OnCharMap(int id) {
    switch (id) {
    case ID_SHOW_SMALL:
        SetCharMapSet(3);
        return;
    case ID_SHOW_CAPITALS:
        SetCharMapSet(2);
        return;
    case ID_SHOW_SYMBOLS:
        SetCharMapSet(4);
        return;
    case ID_SHOW_LETTERS:
        SetCharMapSet(5);
        return;
    default:
        break;
    }
    if (id >= kClassicCharFirst && id <= ID_CLASSIC_CHARMAP_LAST)
        InsertCharMapChar(QChar(kClassicChars[id - kClassicCharFirst]));
}

void CMainFrame::InsertCharMapChar(const QString& text) {
    CLKView* view = ActiveLKView();
    TextControl* control = ControlOf(view);
    if (!control)
        return;
    int first = 0, second = 0;
    view->GetSelection(&first, &second);
    if (std::abs(second - first) > 1 &&
        MessageBox(ResString(kStrReplaceQuestion), ResString(kStrCharMapCaption), MB_YESNO,
                   nullptr) != IDYES)
        return;
    control->ReplaceSelection(text);
}

void CMainFrame::SetCharMapSet(int request) {
    // Rows: request 1 to 5; columns: the current set 1 to 4.
    static constexpr int kNext[5][4] = {
        {1, 1, 1, 1}, // small letters (initial)
        {2, 2, 4, 4}, // capitals
        {1, 1, 3, 3}, // small letters
        {3, 4, 3, 4}, // symbols
        {1, 2, 1, 2}, // letters only
    };
    int set = 1;
    if (request >= 1 && request <= 5 && m_nCharMapSet >= 1 && m_nCharMapSet <= 4)
        set = kNext[request - 1][m_nCharMapSet - 1];
    m_nCharMapSet = set;
    if (!m_wndCharMapBar)
        return;
    m_wndCharMapBar->clear();
    for (int id : ButtonsOfSet(set)) {
        if (id == kGap) {
            m_wndCharMapBar->addSeparator();
            continue;
        }
        if (!m_commands->IsDefined(id) && m_commandBars)
            m_commandBars->DefineCommand(id, QString());
        m_wndCharMapBar->addAction(m_commands->Action(id));
    }
    m_wndCharMapBar->setWindowTitle(ResString(kStrCharMapTitle));
    m_wndCharMapBar->update();
    m_commands->UpdateAll();
}

} // namespace lark
