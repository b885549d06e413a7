// The boxes of the formatting toolbar (font name, font size, text colour,
// zoom), the direction box of the main toolbar, and the hidden classic boxes
// kept in step with them: how they are made, filled and what choosing in
// them does.
#include "app/lk_doc.h"
#include "controls/color_box.h"
#include "frame/command_ids.h"
#include "frame/main_frame.h"
#include "frame/view_access.h"
#include "outside/tonguekit/tonguekit.h"
#include "platform/bars/command_bars.h"
#include "platform/res_string.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

namespace lark {

using namespace cmd;

namespace {

constexpr int kLargeToolbar = 4;
constexpr int kStrTextColor = 33052;
constexpr int kStrPage = 110;
// Directions 0 to 10 are tried when the direction box is filled; one with a higher number would
// not be listed.
constexpr int kDirectionSlots = 11;

// Stands in when a font reports no sizes or no font name is given, so the size box is not left
// without rows. The list is built once and shared.
const QStringList& BuiltInSizes() {
    static const QStringList sizes = {
        QStringLiteral("8"),  QStringLiteral("9"),  QStringLiteral("10"), QStringLiteral("11"),
        QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("16"), QStringLiteral("18"),
        QStringLiteral("20"), QStringLiteral("24"), QStringLiteral("26"), QStringLiteral("28"),
        QStringLiteral("36"), QStringLiteral("48"), QStringLiteral("72")};
    return sizes;
}

// The row is the value that ApplyZoomItem stores: rows 0 to 7 are zoom steps, with 100% at row 3,
// and row 8 is the page view. A change in the order here must be followed there and in
// OnCreateControl.
QStringList ZoomItems() {
    return {QStringLiteral(" 25%"), QStringLiteral(" 50%"), QStringLiteral(" 75%"),
            QStringLiteral("100%"), QStringLiteral("125%"), QStringLiteral("150%"),
            QStringLiteral("200%"), QStringLiteral("300%"), ResString(kStrPage)};
}

// The leading decimal number of a text, 0 when it starts with none (as the
// C library reads it).
int LeadingNumber(const QString& text) {
    // "12pt" gives 12, "10.5" gives 10, "-5" gives -5, and "abc" or an empty text gives 0.
    const QString t = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        negative = t[i++] == QLatin1Char('-');
    qint64 value = 0;
    // Reading stops once the value has reached a million. The largest result is 9999999, from
    // 999999 and one more digit, so the final cast to int cannot overflow.
    for (; i < t.size() && t[i].isDigit() && value < 1000000; ++i)
        value = value * 10 + t[i].digitValue();
    return int(negative ? -value : value);
}

QIcon ColorIcon(const QColor& colour, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    // The colour bar is a quarter of the height and leaves the bottom row free: for size 16 it
    // starts at row 11 and is 4 high. The letter is drawn afterwards, so it lies over the bar
    // where the two meet.
    painter.drawRect(QRect(1, size - size / 4 - 1, size - 2, size / 4));
    painter.setPen(QApplication::palette().color(QPalette::ButtonText));
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(size * 2 / 3);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, size, size - size / 4), Qt::AlignCenter, QStringLiteral("A"));
    return QIcon(pixmap);
}

} // namespace

// Ties a combo box to a command: the action decides whether the box is enabled, and a choice in
// the box executes the command. The id as object name lets the widget be found again by number.
QComboBox* CMainFrame::MakeBarBox(int id, bool editable, int width, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::number(id));
    box->setEditable(editable);
    box->setFixedWidth(width);
    box->view()->setMinimumWidth(width);
    // The command has to exist before its action is asked for on the next line, so an unknown id
    // is defined here with an empty text.
    if (!m_commands->IsDefined(id))
        m_commandBars->DefineCommand(id, QString());
    QAction* action = m_commands->Action(id);
    box->setToolTip(action->toolTip());
    box->setEnabled(action->isEnabled());
    // With the box as context object the connection ends when the box is destroyed, so the lambda
    // does not reach a deleted box when the action changes later.
    connect(action, &QAction::changed, box,
            [box, action] { box->setEnabled(action->isEnabled()); });
    // Qt emits activated for a choice by the user and not for setCurrentIndex, so filling or
    // selecting from code does not run the command. The row is ignored here; the command's handler
    // reads it from the box.
    connect(box, &QComboBox::activated, this, [this, id](int) { m_commands->Execute(id); });
    return box;
}

// Makes widgets for four ids of the format bar and returns null for anything else. It needs the
// command bars, because the helpers define missing commands through them.
QWidget* CMainFrame::OnCreateControl(int barId, int id, QToolBar* bar) {
    if (barId != kFormatBarId || !m_commandBars)
        return nullptr;
    const bool large = m_nToolbarSize == kLargeToolbar;
    switch (id) {
    case ID_FONTNAME_BOX:
        return MakeBarBox(id, false, large ? 170 : 150, bar);
    case ID_ZOOM_BOX: {
        QComboBox* box = MakeBarBox(id, false, large ? 70 : 50, bar);
        box->addItems(ZoomItems());
        // Row 3 is 100%. This sets what is shown and applies no zoom to a view.
        box->setCurrentIndex(3);
        return box;
    }
    case ID_FONTSIZE_BOX:
        // Sizes the font lacks can be typed.
        return MakeBarBox(id, true, 60, bar);
    case ID_COLOR_POPUP:
        return MakeColorPopup(bar);
    default:
        return nullptr;
    }
}

// Builds the colour button with its menu: a grid of swatches and the entry for more colours. The
// button is parent of the menu and the menu of the swatches, so they go together when the bar
// deletes the button.
QWidget* CMainFrame::MakeColorPopup(QToolBar* bar) {
    QString caption = ResString(kStrTextColor);
    if (caption.isEmpty())
        caption = QStringLiteral("Color");
    if (!m_commands->IsDefined(ID_COLOR_POPUP))
        m_commandBars->DefineCommand(ID_COLOR_POPUP, QString());
    if (!m_commands->IsDefined(ID_MORE_COLORS))
        m_commandBars->DefineCommand(ID_MORE_COLORS, QString());
    auto* button = new QToolButton(bar);
    button->setObjectName(QString::number(ID_COLOR_POPUP));
    button->setToolTip(caption);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setAutoRaise(true);
    auto* popup = new QMenu(caption, button);
    popup->setObjectName(QStringLiteral("colorPopup"));
    popup->setTearOffEnabled(true);
    // The colour selector: the colour box's colours and the two extras of the
    // custom colour table.
    auto* selector = new QWidget(popup);
    selector->setObjectName(QString::number(ID_COLOR_POPUP) + QStringLiteral("-selector"));
    auto* grid = new QGridLayout(selector);
    grid->setSpacing(2);
    grid->setContentsMargins(4, 4, 4, 4);
    QList<QColor> colours(CColorBox::ColorTable().begin(), CColorBox::ColorTable().end());
    colours << QColor(0x80, 0xFF, 0x80) << QColor(0xFF, 0x80, 0xFF);
    for (int i = 0; i < colours.size(); ++i) {
        // Each swatch's lambda captures this copy by value, since the list is gone by the time
        // somebody clicks.
        const QColor colour = colours[i];
        auto* swatch = new QToolButton(selector);
        // The colour's name without its number sign makes the object name, for example
        // "color-80ff80" for the light green.
        swatch->setObjectName(QStringLiteral("color-") + colour.name().mid(1));
        swatch->setToolTip(colour.name());
        swatch->setAutoRaise(true);
        swatch->setFixedSize(18, 18);
        swatch->setStyleSheet(
            QStringLiteral("QToolButton { background: %1; border: 1px solid gray; }")
                .arg(colour.name()));
        // A click on a button inside a widget action does not close the menu, so it is hidden by
        // hand before the colour is applied.
        connect(swatch, &QToolButton::clicked, this, [this, popup, colour] {
            popup->hide();
            OnApplyMoreColors(colour);
        });
        // Eight swatches to a row: number 10 lands in row 1, column 2.
        grid->addWidget(swatch, i / 8, i % 8);
    }
    auto* selectorAction = new QWidgetAction(popup);
    // The widget action takes over ownership of the selector.
    selectorAction->setDefaultWidget(selector);
    popup->addAction(selectorAction);
    QAction* more = m_commands->Action(ID_MORE_COLORS);
    // A text already set on the action is kept. Otherwise the part of the resource text before the
    // first line break is used.
    if (more->text().isEmpty()) {
        const QString text = ResString(ID_MORE_COLORS);
        more->setText(text.section(QLatin1Char('\n'), 0, 0));
    }
    popup->addAction(more);
    button->setMenu(popup);
    QAction* action = m_commands->Action(ID_COLOR_POPUP);
    // Brings the button in step with its action and draws the face in the current text colour. It
    // runs once below for the first look and then whenever the action changes.
    auto refresh = [this, button, action] {
        button->setEnabled(action->isEnabled());
        button->setIcon(ColorIcon(m_crTextColor, m_commandBars->IconSize()));
    };
    connect(action, &QAction::changed, button, refresh);
    refresh();
    return button;
}

// The toolbar boxes reach their handlers through command ids, while the classic boxes are
// connected straight to theirs. The classic boxes must therefore exist before this runs.
void CMainFrame::RegisterFormatBar() {
    OnCommand(ID_FONTNAME_BOX, [this] { OnFontNameChanged(); });
    OnCommand(ID_FONTSIZE_BOX, [this] { OnFontSizeChanged(); });
    OnCommand(ID_ZOOM_BOX, [this] { OnZoomChanged(); });
    OnCommand(ID_MORE_COLORS, [this] { OnMoreColors(); });
    // Run by its id, the command opens the button's menu. If the bars, the control or the button
    // is absent, nothing happens.
    OnCommand(ID_COLOR_POPUP, [this] {
        if (m_commandBars)
            if (QAction* control = m_commandBars->FindControl(ID_COLOR_POPUP))
                if (auto* widgetAction = qobject_cast<QWidgetAction*>(control))
                    if (auto* button = qobject_cast<QToolButton*>(widgetAction->defaultWidget()))
                        button->showMenu();
    });
    OnUpdateCommandUI(ID_COLOR_POPUP, [this](CCmdUI& ui) {
        ui.Enable(true);
        // The button face shows the colour at the caret.
        if (m_commandBars)
            if (auto* button = findChild<QToolButton*>(QString::number(ID_COLOR_POPUP)))
                if (button->property("shownColor").value<QColor>() != m_crTextColor) {
                    // The property remembers the colour last drawn here, so frequent state updates
                    // do not paint a new icon each time. On the first update it is unset and
                    // differs from any valid colour.
                    button->setProperty("shownColor", m_crTextColor);
                    button->setIcon(ColorIcon(m_crTextColor, m_commandBars->IconSize()));
                }
    });

    // The classic boxes.
    connect(m_wndFontNameBox, &QComboBox::activated, this, [this](int) {
        OnFontNameSelChanged();
        FocusActiveView();
    });
    connect(m_wndFontSizeBox, &QComboBox::activated, this, [this](int) {
        OnFontSizeSelChanged();
        FocusActiveView();
    });
    // A box that is not editable has no line edit. textEdited comes from the user's typing and not
    // from setEditText, so sizes written by OnFontNameSelChanged do not come back as edits. The
    // focus stays in the box, as the user may still be typing.
    if (QLineEdit* edit = m_wndFontSizeBox->lineEdit())
        connect(edit, &QLineEdit::textEdited, this,
                [this](const QString&) { OnFontSizeEditChanged(); });
    connect(m_wndColorBox, &QComboBox::activated, this, [this](int) {
        OnColorSelChanged();
        FocusActiveView();
    });
    connect(m_wndZoomBox, &QComboBox::activated, this, [this](int) {
        OnZoomSelChanged();
        FocusActiveView();
    });
}

void CMainFrame::FocusActiveView() {
    if (TextControl* control = ActiveControl())
        control->setFocus(Qt::OtherFocusReason);
}

void CMainFrame::FillFontNameCombo() {
    QComboBox* box = m_commandBars ? m_commandBars->FindComboBox(ID_FONTNAME_BOX) : nullptr;
    if (!box)
        return;
    // Signals are blocked until the function returns, so clearing and refilling reach no listener
    // of the box.
    const QSignalBlocker quiet(box);
    // Without a source view, or when no fonts are reported, the rows already in the box stay.
    if (GetInputView()) {
        const QStringList names = TextControl::FontList();
        if (!names.isEmpty()) {
            box->clear();
            box->addItems(names);
        }
    }
    // This match ignores case. Arial is preferred, then Times New Roman, then the first row; an
    // empty box ends with -1, no selection.
    int row = box->findText(QStringLiteral("Arial"), Qt::MatchFixedString);
    if (row < 0)
        row = box->findText(QStringLiteral("Times New Roman"), Qt::MatchFixedString);
    if (row < 0 && box->count() > 0)
        row = 0;
    box->setCurrentIndex(row);
}

void CMainFrame::FillFontSizeCombo(const QString& fontName) {
    QComboBox* box = m_commandBars ? m_commandBars->FindComboBox(ID_FONTSIZE_BOX) : nullptr;
    if (!box || !GetActiveView())
        return;
    const QSignalBlocker quiet(box);
    // Clearing also drops the size on show, and Qt selects the first row when items enter an empty
    // box. The size in the text therefore has to be selected again after a fill.
    box->clear();
    QStringList sizes;
    if (!fontName.isEmpty())
        for (int points : TextControl::SizeList(fontName))
            sizes.append(QString::number(points));
    box->addItems(sizes.isEmpty() ? BuiltInSizes() : sizes);
}

void CMainFrame::SelectFontNameInCombo(const QString& name) {
    if (QComboBox* box = m_commandBars ? m_commandBars->FindComboBox(ID_FONTNAME_BOX) : nullptr) {
        const QSignalBlocker quiet(box);
        // A name that is not listed gives -1, which leaves the box without a selection instead of
        // showing a wrong font.
        box->setCurrentIndex(box->findText(name, Qt::MatchExactly));
    }
}

void CMainFrame::SelectFontSizeInCombo(const QString& size) {
    if (QComboBox* box = m_commandBars ? m_commandBars->FindComboBox(ID_FONTSIZE_BOX) : nullptr) {
        const QSignalBlocker quiet(box);
        const int row = box->findText(size, Qt::MatchExactly);
        box->setCurrentIndex(row);
        // An editable box has a text apart from its rows. It is emptied too, so that the former
        // size does not stay on show when the new one has no row.
        if (row < 0 && box->isEditable())
            box->setEditText(QString());
    }
}

void CMainFrame::SetZoomComboSel(int item) {
    QComboBox* box = m_commandBars ? m_commandBars->FindComboBox(ID_ZOOM_BOX) : nullptr;
    // Rows outside the list are ignored and the current selection stays.
    if (!box || item < 0 || item >= box->count())
        return;
    const QSignalBlocker quiet(box);
    box->setCurrentIndex(item);
}

void CMainFrame::OnFontNameChanged() {
    QComboBox* box = m_commandBars ? m_commandBars->FindComboBox(ID_FONTNAME_BOX) : nullptr;
    TextControl* control = ActiveControl();
    if (!box || !control)
        return;
    const QString name = box->currentText();
    // Size 0 leaves the size of the text alone. The name was read before this and is used again
    // below, since the sizes depend on it and the box has to show it again.
    control->SetFont(name, 0);
    FillFontSizeCombo(name);
    SelectFontNameInCombo(name);
    OnTNPosChanged();
}

void CMainFrame::OnFontSizeChanged() {
    QComboBox* box = m_commandBars ? m_commandBars->FindComboBox(ID_FONTSIZE_BOX) : nullptr;
    TextControl* control = ActiveControl();
    if (!box || !control)
        return;
    // Nothing that is not a size reaches the text (0 leaves the size).
    const int points = LeadingNumber(box->currentText());
    // A negative number is raised to 0: "-5" is read as -5 and passed on as 0.
    control->SetFont(QString(), qMax(0, points));
    OnTNPosChanged();
}

// Common end of both zoom boxes. It writes the choice into the active view's settings and then
// lets the view apply it. An item of -1, from a box without a selection, changes nothing.
void CMainFrame::ApplyZoomItem(int item) {
    CLKView* view = ActiveLKView();
    ViewSettingsRecord* record = ActiveViewSettings();
    if (!view || !record || item < 0)
        return;
    // Row 8 switches to the page view and leaves the stored zoom step as it was. Rows 0 to 7
    // switch the page view off and become the step, so row 3 stores 3, which is 100%.
    if (item == 8) {
        record->isPageView = 1;
    } else {
        record->isPageView = 0;
        record->zoom = qBound(0, item, 7);
    }
    // Both boxes show the view's zoom.
    m_wndZoomBox->setCurrentIndex(item);
    // Neither box emits activated for a change from code, so bringing them in step does not lead
    // back into this function.
    SetZoomComboSel(item);
    // No zoom step is passed here, so the settings must have been written before this call.
    view->SetTXZoom(true);
}

void CMainFrame::OnZoomChanged() {
    if (QComboBox* box = m_commandBars ? m_commandBars->FindComboBox(ID_ZOOM_BOX) : nullptr)
        ApplyZoomItem(box->currentIndex());
}

void CMainFrame::OnZoomSelChanged() {
    ApplyZoomItem(m_wndZoomBox->currentIndex());
}

// Shared by the swatches and the colour dialog. Storing the colour as well lets the button face
// follow at its next refresh, without waiting for the caret to move.
void CMainFrame::OnApplyMoreColors(const QColor& colour) {
    TextControl* control = ActiveControl();
    if (!control || !colour.isValid())
        return;
    control->SetTextColor(colour);
    m_crTextColor = colour;
}

void CMainFrame::OnMoreColors() {
    QColor colour;
    // ChooseColor returns false when the dialog is cancelled, and then both the text and the
    // button face stay as they are.
    if (ChooseColor(QColor(Qt::black), &colour, nullptr))
        OnApplyMoreColors(colour);
}

void CMainFrame::OnColorSelChanged() {
    TextControl* control = ActiveControl();
    if (!control)
        return;
    const int item = m_wndColorBox->currentIndex();
    // The custom row opens the dialog on the last custom colour. A new choice is kept in the box
    // as the next starting point; cancelling leaves the text's colour alone.
    if (item == CColorBox::kCustomIndex) {
        QColor colour;
        if (!ChooseColor(m_wndColorBox->CustomColor(), &colour, this))
            return;
        m_wndColorBox->SetCustomColor(colour);
        control->SetTextColor(colour);
        return;
    }
    // Fixed rows index the colour table directly. Any other row, also -1 for no selection, gives
    // black.
    if (item >= 0 && item < CColorBox::kFixedColors)
        control->SetTextColor(CColorBox::ColorTable()[size_t(item)]);
    else
        control->SetTextColor(QColor(Qt::black));
}

// Lists the installed directions under their names in the interface language and makes the box
// wide enough for the longest. The box is not cleared first.
void CMainFrame::FillDirectionCombo() {
    QComboBox* box = m_commandBars ? m_commandBars->FindComboBox(ID_TRANSDIR_BOX) : nullptr;
    if (!box)
        return;
    const QSignalBlocker quiet(box);
    const QFontMetrics metrics = box->fontMetrics();
    int textWidth = 0;
    for (int i = 0; i < kDirectionSlots; ++i) {
        if (!IsTransDirInstalled(i))
            continue;
        const QString name = tonguekit::GetMenuTxt(i, m_nGuiLang);
        // A name already listed is not added again, so a second fill with the same names adds no
        // rows. The slot number goes along as the row's data.
        if (box->findText(name, Qt::MatchExactly) < 0)
            box->addItem(name, i);
        // Measured for names already in the box too, so a repeated fill arrives at the same text
        // width.
        textWidth = qMax(textWidth, metrics.horizontalAdvance(name));
    }
    // The longest name and the box's own frame and arrow: the names of every
    // interface language show whole.
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    int width = box->style()
                    ->sizeFromContents(QStyle::CT_ComboBox, &option,
                                       QSize(textWidth + 4, metrics.height()), box)
                    .width();
    // The minimum is applied before the addition for large toolbars, so the box is at least 130
    // wide, or 166 with the large ones.
    width = qMax(width, 130);
    if (m_nToolbarSize == kLargeToolbar)
        width += 36;
    box->setFixedWidth(width);
    box->view()->setMinimumWidth(width);
    // Goes back to the first row whatever was selected before; SelectCurrentDirection has to run
    // afterwards to show the direction in use.
    box->setCurrentIndex(box->count() > 0 ? 0 : -1);
}

void CMainFrame::SelectCurrentDirection() {
    QComboBox* box = m_commandBars ? m_commandBars->FindComboBox(ID_TRANSDIR_BOX) : nullptr;
    if (!box)
        return;
    // The row is found by its text, so the box must have been filled in the same interface
    // language. Without a match the selection stays.
    const int row = box->findText(tonguekit::GetMenuTxt(g_nTransDir, m_nGuiLang), Qt::MatchExactly);
    if (row >= 0) {
        const QSignalBlocker quiet(box);
        box->setCurrentIndex(row);
    }
}

void CMainFrame::OnFontNameSelChanged() {
    TextControl* control = ActiveControl();
    if (!control)
        return;
    const QString name = m_wndFontNameBox->currentText();
    if (name.isEmpty())
        return;
    // The font is set first with size 0, which keeps the size, and the size is then read back from
    // the control to be compared with the box.
    control->SetFont(name, 0);
    FillFontSizes(name);
    const int points = control->Font().points;
    const QString size = QString::number(points);
    QString shown = m_wndFontSizeBox->currentText().left(15);
    // An empty field counts as "0", so that it matches a control that reports size 0 and nothing
    // is rewritten.
    if (shown.isEmpty())
        shown = QStringLiteral("0");
    if (shown == size)
        return;
    // With 12 in the text and "10" on show, both size boxes are set to 12. With 0 in the text and
    // "12" on show, both are emptied.
    if (points != 0) {
        m_wndFontSizeBox->setEditText(size);
        SelectFontSizeInCombo(size);
    } else {
        m_wndFontSizeBox->setEditText(QString());
        SelectFontSizeInCombo(QString());
    }
}

void CMainFrame::OnFontSizeSelChanged() {
    // Text that is not a size becomes 0, as in the toolbar box, and leaves the size alone.
    if (TextControl* control = ActiveControl())
        control->SetFont(QString(), qMax(0, LeadingNumber(m_wndFontSizeBox->currentText())));
}

void CMainFrame::OnFontSizeEditChanged() {
    // Runs at each keystroke: typing "12" sets size 1 and then 12. An emptied field gives 0 and
    // keeps the last size, and no more than 15 characters are read.
    if (TextControl* control = ActiveControl())
        control->SetFont(QString(),
                         qMax(0, LeadingNumber(m_wndFontSizeBox->currentText().left(15))));
}

} // namespace lark
