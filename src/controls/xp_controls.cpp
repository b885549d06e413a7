/*
 * Gives Qt widgets, and a button that is only a rectangle inside its owner, a flat look by
 * painting over or instead of the style. The combo box turns mouse, focus and timer events into
 * one of three states, stores it and leaves the drawing to paintEvent. The toolbar adopts its
 * buttons and separators as actions arrive, then paints them from an event filter. The glyph
 * button has no events of its own: its owner passes moves to TrackHover and a left press to Track,
 * and paints with Draw and DrawFlags. The status bar and the hover tracker stand apart from these.
 */
#include "controls/xp_controls.h"

#include "controls/draw_tools.h"
#include "platform/bars/looks.h"

#include <QActionEvent>
#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>

namespace lark {

// The major version must be exactly 5, so 5.1 and 5.2 give true while 5.0 and 6.0 give false.
bool SystemDrawsXPLook(int major, int minor) {
    return major == 5 && minor >= 1;
}

// ---- flat combo box
// -------------------------------------------------------------------------------

CFlatBoxXP::CFlatBoxXP(QWidget* parent) : QComboBox(parent) {
    // Fills the colours and the button width before the first paint can ask for them.
    ReadColors();
    m_hoverTimer.setInterval(10);
    connect(&m_hoverTimer, &QTimer::timeout, this, &CFlatBoxXP::TimerStep);
    // The modified flag is set by the user's own edits and cleared by setText, so text put in by
    // the program is not completed.
    connect(this, &QComboBox::editTextChanged, this, [this](const QString& text) {
        if (lineEdit() && lineEdit()->isModified())
            OnEditUpdate(text);
    });
    // Without tracking, moves arrive only while a button is held, and the hover timer is started
    // from a move.
    setMouseTracking(true);
}

// Caches the button width and the ten colours. DrawCombo picks colours by index, for example 7 for
// the hot border and 8 for the hot fill, so the order here must not change.
void CFlatBoxXP::ReadColors() {
    m_nButtonWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const QColor H = GetSysColor(COLOR_HIGHLIGHT);
    const QColor F = GetSysColor(COLOR_BTNFACE);
    m_colors = {GetSysColor(COLOR_3DHILIGHT),
                GetSysColor(COLOR_3DSHADOW),
                F,
                GetSysColor(COLOR_WINDOW),
                HLSTransform(GetSysColor(COLOR_WINDOW), 50, -50),
                F,
                H,
                HLSTransform(H, 50, -50),
                HLSTransform(H, 70, -57),
                HLSTransform(H, 50, -66)};
}

// The cached values follow the palette and the style; without this the box would go on painting in
// the old colours after a change.
void CFlatBoxXP::changeEvent(QEvent* event) {
    QComboBox::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        ReadColors();
}

bool CFlatBoxXP::event(QEvent* event) {
    // Alt with a letter never leaves the box for a menu's mnemonic.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // A key that yields no text, such as Alt with an arrow, still reaches QComboBox, which can
        // open its list with it.
        if ((key->modifiers() & Qt::AltModifier) && !key->text().isEmpty()) {
            event->accept();
            return true;
        }
    }
    return QComboBox::event(event);
}

// The timer is needed because the cursor can leave without another move arriving here. TimerStep
// is also called at once, so the box does not wait 10 ms to rise, and it stops the timer itself.
void CFlatBoxXP::mouseMoveEvent(QMouseEvent* event) {
    m_hoverTimer.start();
    TimerStep();
    QComboBox::mouseMoveEvent(event);
}

void CFlatBoxXP::mousePressEvent(QMouseEvent* event) {
    // A second button pressed while the left one is held must not clear the flag.
    m_bLBtnDown = event->button() == Qt::LeftButton || m_bLBtnDown;
    QComboBox::mousePressEvent(event);
}

void CFlatBoxXP::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_bLBtnDown = false;
    update();
    QComboBox::mouseReleaseEvent(event);
}

void CFlatBoxXP::focusInEvent(QFocusEvent* event) {
    // While this is set, TimerStep does not flatten the box when the cursor moves away.
    m_bHasFocus = true;
    DrawCombo(Raised);
    QComboBox::focusInEvent(event);
}

void CFlatBoxXP::focusOutEvent(QFocusEvent* event) {
    m_bHasFocus = false;
    DrawCombo(Flat);
    QComboBox::focusOutEvent(event);
}

// Chooses the state from the left button, the cursor and the focus. m_bRaised lets a state be
// requested once per change instead of every 10 ms. Hovering gives Raised and sets it; a press
// then gives Pressed, clears it and stops the timer; after the release, the next move starts the
// timer and raises the box again.
void CFlatBoxXP::TimerStep() {
    const bool inside = rect().contains(mapFromGlobal(QCursor::pos())) || underMouse();
    if (m_bLBtnDown) {
        m_hoverTimer.stop();
        if (m_bRaised) {
            DrawCombo(Pressed);
            m_bRaised = false;
        }
    } else if (!inside && !m_bHasFocus) {
        m_hoverTimer.stop();
        if (m_bRaised) {
            DrawCombo(Flat);
            m_bRaised = false;
        }
    } else if (!m_bRaised) {
        m_bRaised = true;
        DrawCombo(Raised);
    }
}

// Only records the state and asks for a repaint; the painter overload does the drawing when
// paintEvent runs.
void CFlatBoxXP::DrawCombo(int state) {
    m_nState = state;
    update();
}

void CFlatBoxXP::paintEvent(QPaintEvent* event) {
    // The base class paints first, because the frames and the button below are laid over its
    // result.
    QComboBox::paintEvent(event);
    if (m_bSystemDraws)
        return;
    QPainter painter(this);
    DrawCombo(painter, m_nState);
}

// Draws from the outside in: the plain frames first, then the border, fill and arrow that depend
// on the state. Later frames overwrite earlier ones, so the order of the calls decides the
// picture.
void CFlatBoxXP::DrawCombo(QPainter& painter, int state) const {
    const QColor outer = m_colors[5], face = m_colors[2];
    auto frame = [&painter](const QRect& r, const QColor& c) {
        CPenSelector pen(painter, c);
        CBrushSelector brush(painter, QColor());
        // An outline drawn with a one-pixel pen reaches one pixel past the rectangle's size, hence
        // the -1 on the right and bottom.
        painter.drawRect(r.adjusted(0, 0, -1, -1));
    };
    QRect r = rect();
    frame(r, outer);
    r.adjust(1, 1, -1, -1);
    frame(r, isEnabled() ? face : m_colors[0]);
    r.adjust(1, 1, -1, -1);
    QRect b = r;
    // right() is the last column inside the rectangle, hence the +1. In a box 100 wide r now spans
    // columns 2 to 97, and a button width of 16 puts b on 82 to 97.
    b.setLeft(r.right() + 1 - m_nButtonWidth);
    frame(b, face);
    b.adjust(1, 1, -1, -1);
    frame(b, face);
    // A disabled box keeps the plain frames and gets no state colours and no arrow from here.
    if (!isEnabled())
        return;
    const QColor border = state == Flat ? m_colors[4] : m_colors[7];
    const QColor fill = state == Flat ? face : state == Raised ? m_colors[8] : m_colors[9];
    QRect c = rect().adjusted(1, 1, -1, -1);
    frame(c, outer);
    frame(c.adjusted(1, 1, -1, -1), border);
    // The two steps together keep the right edge and move the left one out by two: columns 83 to
    // 96 become 81 to 96.
    b.translate(-1, 0);
    b.adjust(-1, 0, 1, 0);
    frame(b, Qt::black);
    // The inside of the black frame takes the fill; the arrow glyph is
    // drawn over it again by the style's arrow primitive.
    painter.fillRect(b.adjusted(1, 1, -1, -1), fill);
    QStyleOption arrow;
    arrow.initFrom(this);
    arrow.rect = b.adjusted(2, 2, -2, -2);
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &painter, this);
    frame(b, fill);
    frame(b.translated(-1, 0), fill);
    if (state == Raised) {
        const QRect grown = b.translated(-1, 0).adjusted(-2, -1, 2, 1);
        frame(grown, border);
        frame(grown.translated(1, 0), border);
    } else if (state == Pressed) {
        QRect line = b.translated(-1, 0);
        line.setRight(line.left());
        frame(line, fill);
        frame(rect().adjusted(2, 2, -2, -2).translated(1, 0), border);
    }
}

// The signals are connected once per line edit, marked by a property on the edit itself, so
// switching completion off and on does not connect them twice. On a box that is not editable only
// the flag is stored.
void CFlatBoxXP::SetAutoComplete(bool on) {
    m_bAutoComp = on;
    if (QLineEdit* edit = lineEdit(); edit && !edit->property("larkTracked").toBool()) {
        edit->setProperty("larkTracked", true);
        auto remember = [this, edit] {
            m_nLastLength = int(edit->text().size());
            m_nLastSelected = int(edit->selectedText().size());
        };
        connect(edit, &QLineEdit::selectionChanged, this, remember);
        connect(edit, &QLineEdit::cursorPositionChanged, this, remember);
        // Seeds the two lengths, so the first edit is compared with the text already there.
        remember();
    }
}

// Extends what was typed to the first list item that begins with it. With "Apple" in the list,
// typing "A" shows "Apple" with "pple" selected, and the lengths become 5 and 4. Typing "p" then
// gives 2 characters against 5 - 4 = 1, so it counts as added; deleting the selection gives 1
// against 1 and is left alone.
void CFlatBoxXP::OnEditUpdate(const QString& typed) {
    QLineEdit* edit = lineEdit();
    if (!m_bAutoComp || !edit)
        return;
    // Completing after a deletion would put back what the user just removed:
    // only an edit that added characters is completed.
    const bool added = typed.size() > m_nLastLength - m_nLastSelected;
    // Recorded before the early returns, so the next edit is measured against this text even when
    // nothing is completed.
    m_nLastLength = int(typed.size());
    m_nLastSelected = int(edit->selectedText().size());
    if (!added || typed.isEmpty())
        return;
    // Without the case-sensitive flag the search ignores case, so "ap" finds "Apple" and the text
    // takes on the item's spelling.
    const int found = findText(typed, Qt::MatchStartsWith);
    if (found < 0)
        return; // nothing begins with it: the text and the caret stay as typed
    const QString item = itemText(found);
    {
        // Blocks the combo box's own signals: setText would otherwise raise editTextChanged for
        // text the user did not type. The line edit's signals still run.
        const QSignalBlocker block(this);
        // Must come before setSelection, since setText drops the selection. The negative length
        // there selects backwards from the end, which leaves the caret just after the typed part.
        edit->setText(item);
        // The completed part is selected, so typing on replaces it.
        edit->setSelection(int(item.size()), int(typed.size()) - int(item.size()));
    }
    m_nLastLength = int(item.size());
    m_nLastSelected = int(item.size() - typed.size());
}

// ---- status bar ---------------------------------------------------------------------------------

CStatusBarXP::CStatusBarXP(QWidget* parent) : QStatusBar(parent) {
    // Removes the style's item borders, leaving the frames drawn in paintEvent as the only ones.
    setStyleSheet(QStringLiteral("QStatusBar::item { border: none; }"));
}

// Replaces the whole set of panes. The old labels are deleted, so pointers taken earlier from
// Panes() must not be kept across a call. An empty list leaves no panes but still sets the height.
bool CStatusBarXP::SetIndicators(const QStringList& indicators) {
    for (QLabel* pane : m_panes) {
        removeWidget(pane);
        delete pane;
    }
    m_panes.clear();
    for (const QString& text : indicators) {
        auto* pane = new QLabel(text, this);
        pane->setFrameShape(QFrame::NoFrame);
        pane->setAlignment(Qt::AlignCenter);
        // Leaves 10 pixels beyond the text's natural width, shared between the two sides by the
        // centring.
        pane->setMinimumWidth(pane->sizeHint().width() + 10);
        addPermanentWidget(pane);
        m_panes << pane;
    }
    setMinimumHeight(20);
    return true;
}

void CStatusBarXP::paintEvent(QPaintEvent* event) {
    QStatusBar::paintEvent(event);
    QPainter painter(this);
    CPenSelector pen(painter, GetSysColor(COLOR_3DSHADOW));
    CBrushSelector brush(painter, QColor());
    // A pane's geometry is already in the bar's coordinates, so it can be used as it is. A hidden
    // pane is skipped, or its empty frame would remain.
    for (QLabel* pane : m_panes)
        if (pane->isVisible())
            painter.drawRect(pane->geometry().translated(1, 0).adjusted(0, 0, -1, -1));
}

// ---- toolbar ------------------------------------------------------------------------------------

CToolBarXP::CToolBarXP(const QString& title, QWidget* parent) : QToolBar(title, parent) {
    // Keeps the hosted controls in step when the bar is docked on another side.
    connect(this, &QToolBar::orientationChanged, this,
            [this](Qt::Orientation o) { SetVerticalLayout(o == Qt::Vertical); });
}

void CToolBarXP::SetColors(const QColor& highlight, const QColor& face) {
    m_highlight = highlight;
    m_face = face;
    // The buttons store no colour and ask Highlight() each time they paint, so repainting them is
    // enough to apply the change.
    update();
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->update();
}

// Colours set on the bar first, then those of the main window's look, then
// the palette's.
QColor CToolBarXP::Highlight() const {
    if (m_highlight.isValid())
        return m_highlight;
    // Only a main window that is the bar's direct parent counts; with another parent the cast
    // yields null, and that is what gets passed.
    const QColor look = looks::LookHotColour(qobject_cast<const QMainWindow*>(parentWidget()));
    return look.isValid() ? look : palette().color(QPalette::Highlight);
}

QColor CToolBarXP::Face() const {
    if (m_face.isValid())
        return m_face;
    const QColor look = looks::LookFaceColour(qobject_cast<const QMainWindow*>(parentWidget()));
    return look.isValid() ? look : palette().color(QPalette::Button);
}

// The order of the tests matters: pressed wins, and a checked button under the mouse takes the
// same shade as a pressed one. A button that is neither hot, checked nor pressed gets an invalid
// colour.
QColor CToolBarXP::FillFor(bool hot, bool checked, bool pressed) const {
    const QColor h = Highlight();
    if (pressed || (hot && checked))
        return HLSTransform(h, 50, -50);
    if (hot)
        return HLSTransform(h, 70, -57);
    if (checked)
        return HLSTransform(h, 80, -66);
    return QColor();
}

// The action should already be on the bar, because the popup mode is set on the button found for
// it; otherwise just the menu is attached. The action does not take ownership of the menu.
void CToolBarXP::SetDropDown(QAction* action, QMenu* menu) {
    if (!action)
        return;
    action->setMenu(menu);
    if (auto* button = qobject_cast<QToolButton*>(widgetForAction(action))) {
        button->setPopupMode(QToolButton::MenuButtonPopup);
        Adopt(button);
    }
}

void CToolBarXP::actionEvent(QActionEvent* event) {
    // The base class has to run first, since it creates the widget that is adopted below.
    QToolBar::actionEvent(event);
    if (event->type() == QEvent::ActionAdded) {
        // The bar makes the action's button (or separator) now; each paints
        // through the bar.
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            Adopt(child);
    }
}

// Puts the bar's event filter on tool buttons and separators and leaves other hosted controls to
// paint themselves. Qt's separator class is private, so it can be recognised only by its class
// name. The property makes repeated calls harmless, which actionEvent relies on when it passes the
// children again for each added action.
void CToolBarXP::Adopt(QWidget* child) {
    const bool separator =
        QLatin1String(child->metaObject()->className()) == QLatin1String("QToolBarSeparator");
    if (!qobject_cast<QToolButton*>(child) && !separator)
        return;
    if (child->property("larkXPAdopted").toBool())
        return;
    child->setProperty("larkXPAdopted", true);
    // Makes Qt repaint the child when the mouse enters or leaves; PaintButton reads underMouse()
    // at that moment.
    child->setAttribute(Qt::WA_Hover);
    child->installEventFilter(this);
}

// Returning true for a paint event keeps the widget's own painting from running, so what is drawn
// here is all that shows.
bool CToolBarXP::eventFilter(QObject* watched, QEvent* event) {
    if (auto* button = qobject_cast<QToolButton*>(watched)) {
        switch (event->type()) {
        case QEvent::Paint:
            PaintButton(button);
            return true;
        case QEvent::MouseButtonPress: {
            // A drop-down button's arrow part opens its menu.
            auto* mouse = static_cast<QMouseEvent*>(event);
            QAction* action = button->defaultAction();
            // The arrow part is the last 13 columns: in a button 40 wide, x from 27 to 39. Taking
            // the press here keeps the button from going down, so the action is not triggered.
            if (mouse->button() == Qt::LeftButton && action && action->menu() &&
                button->isEnabled() && mouse->position().x() >= button->width() - 13) {
                // Comes before showMenu, which does not return until the menu closes; a receiver
                // can still fill the menu.
                emit dropDown(action);
                button->showMenu();
                return true;
            }
            break;
        }
        default:
            break;
        }
        return QToolBar::eventFilter(watched, event);
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && event->type() == QEvent::Paint && widget->property("larkXPAdopted").toBool()) {
        PaintSeparator(widget);
        return true;
    }
    return QToolBar::eventFilter(watched, event);
}

// Paints from the back forward: fill and border, divider and arrow, then the picture or text in
// what is left of item. A disabled button is never hot, though it still shows its fill when
// checked.
void CToolBarXP::PaintButton(QToolButton* button) {
    QPainter p(button);
    QRect item = button->rect();
    const bool enabled = button->isEnabled();
    const bool hot = enabled && button->underMouse();
    const bool checked = button->isChecked();
    const bool dropDown = button->defaultAction() && button->defaultAction()->menu();
    const QPoint cursor = button->mapFromGlobal(QCursor::pos());
    bool pressed = (hot || checked) && button->isDown();
    if (dropDown && pressed && cursor.x() >= item.right() - 13)
        pressed = false; // the arrow part is pressed, not the button
    const QColor h = Highlight();
    if (hot || checked) {
        const QColor fill = FillFor(hot, checked, pressed);
        p.setPen(h);
        p.setBrush(fill);
        p.drawRect(item.adjusted(0, 0, -1, -1));
        if (dropDown)
            p.drawLine(item.right() - 14, item.top(), item.right() - 14, item.bottom());
    }
    if (dropDown) {
        // The small arrow, then the picture keeps to the left of it.
        p.setPen(hot ? QColor(Qt::black)
                     : palette().color(enabled ? QPalette::Active : QPalette::Disabled,
                                       QPalette::ButtonText));
        // Three rows narrow downwards: with right() at 39 they cover columns 30 to 35, then 31 to
        // 34, then column 32 alone.
        const int middle = (item.top() + item.bottom()) / 2;
        p.drawLine(item.right() - 9, middle - 1, item.right() - 4, middle - 1);
        p.drawLine(item.right() - 8, middle, item.right() - 5, middle);
        p.drawPoint(item.right() - 7, middle + 1);
        // From here on item excludes the arrow part, so the icon or text is centred in the
        // remainder.
        item.setRight(item.right() - 14);
    }
    const QSize iconSize = button->iconSize();
    const QIcon icon = button->icon();
    if (icon.isNull()) {
        p.setPen(
            palette().color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        p.drawText(item, Qt::AlignCenter, button->text());
        return;
    }
    // A hot button's picture sits one pixel up and left of its resting place. With 24 pixels of
    // room and a 16-pixel icon the offset is 4 at rest and 3 when hot, and the shadow, drawn one
    // pixel further, lands on 4. A small button still keeps a margin of d.
    const int d = hot && !pressed ? 2 : 3;
    const QPoint at(item.left() + qMax(d, (item.width() - iconSize.width()) / 2 - (3 - d)),
                    item.top() + qMax(d, (item.height() - iconSize.height()) / 2 - (3 - d)));
    if (!enabled) {
        // Greyed as the icon draws itself disabled: a one-colour silhouette
        // of a picture on a solid tile would leave only a blot.
        p.drawPixmap(at, icon.pixmap(iconSize, button->devicePixelRatioF(), QIcon::Disabled));
        return;
    }
    const QPixmap picture = icon.pixmap(iconSize, button->devicePixelRatioF());
    if (hot && !pressed) {
        // Raised above its silhouette, one pixel below and right of it.
        QPixmap shadow(picture.size());
        // The pixmap's size is in device pixels. On a screen with ratio 2 a 16-pixel icon is 32
        // wide, and without the ratio its shadow would be drawn at twice the size.
        shadow.setDevicePixelRatio(picture.devicePixelRatio());
        shadow.fill(Qt::transparent);
        QPainter sp(&shadow);
        sp.drawPixmap(0, 0, picture);
        // SourceIn keeps the transparency already painted and replaces the colour, which turns the
        // picture into a silhouette.
        sp.setCompositionMode(QPainter::CompositionMode_SourceIn);
        sp.fillRect(shadow.rect(), HLSTransform(h, 50, -66));
        // Painting on the shadow has to end before it is used as a source for the button.
        sp.end();
        p.drawPixmap(at + QPoint(1, 1), shadow);
    }
    p.drawPixmap(at, picture);
}

// The line runs across the bar's direction, upright in a horizontal bar, and stops two pixels
// short of each end.
void CToolBarXP::PaintSeparator(QWidget* separator) {
    QPainter p(separator);
    p.setPen(HLSTransform(Face(), -15, 0));
    const QRect r = separator->rect();
    if (orientation() == Qt::Horizontal) {
        const int x = (r.left() + r.right()) / 2;
        p.drawLine(x, r.top() + 2, x, r.bottom() - 2);
    } else {
        const int y = (r.top() + r.bottom()) / 2;
        p.drawLine(r.left() + 2, y, r.right() - 2, y);
    }
}

bool CToolBarXP::LoadToolBar(const QList<QAction*>& actions) {
    if (actions.isEmpty())
        return false;
    // Adds to what the bar already holds. Each action passes through actionEvent, which adopts its
    // button.
    addActions(actions);
    setContentsMargins(1, 3, 6, 4);
    return true;
}

// The position counts the bar's actions, separators included. The child's present width is frozen,
// so it has to be sized before the call.
bool CToolBarXP::InsertControl(int position, QWidget* child) {
    if (!child)
        return false;
    const QList<QAction*> all = actions();
    QAction* before = position >= 0 && position < all.size() ? all.at(position) : nullptr;
    child->setFixedWidth(child->width());
    QAction* slot = insertWidget(before, child);
    m_slots << slot;
    // Run again for the new slot, which must start hidden when the bar is already vertical.
    SetVerticalLayout(orientation() == Qt::Vertical);
    return slot != nullptr;
}

QList<QAction*> CToolBarXP::ControlSlots() const {
    QList<QAction*> list;
    // The list holds guarded pointers: a slot whose action has been deleted reads as null and is
    // left out.
    for (const QPointer<QAction>& a : m_slots)
        if (a)
            list << a;
    return list;
}

void CToolBarXP::SetVerticalLayout(bool vertical) {
    for (QAction* slot : ControlSlots())
        slot->setVisible(!vertical);
}

bool CToolBarXP::EraseBackground(QPainter& painter) const {
    painter.fillRect(QRect(QPoint(0, 0), size()), HLSTransform(GetSysColor(COLOR_BTNFACE), 20, 0));
    return true;
}

// ---- glyph button -------------------------------------------------------------------------------

void CGlyphButtonXP::DrawArrow(QPainter& painter, int x, int y, int size, bool downward) {
    // The tip is at x, y and each further row is two pixels wider: size 3 gives rows of 1, 3 and
    // 5. A downward arrow is built upwards from its tip.
    for (int i = 0; i < size; ++i) {
        const int row = downward ? y - i : y + i;
        painter.drawLine(x - i, row, x + i, row);
    }
}

// Paints the face or the two half faces first, then the glyph over them. The kind sits in the low
// byte of the flags, and the bits above it choose look and state.
void CGlyphButtonXP::Draw(QPainter& painter, quint32 flags) const {
    if (flags == 0)
        flags = m_flags;
    const QColor H = GetSysColor(COLOR_HIGHLIGHT);
    const QColor F = GetSysColor(COLOR_BTNFACE);
    const bool xp = flags & XPLook;
    const bool disabled = flags & Disabled;
    const bool hot = (flags & Hot) && !disabled;
    const int kind = int(flags & KindMask);
    const bool upperPressed = flags & Pressed;
    const bool lowerPressed = flags & LowerPressed;
    const bool pressed = upperPressed || lowerPressed;
    QRect r = m_rect;
    CPenSelector pen(painter, F);
    CBrushSelector brush(painter, F);
    if ((flags & Framed) && !xp) {
        painter.drawLine(r.right() - 1, r.top(), r.left(), r.top());
        painter.drawLine(r.left(), r.top(), r.left(), r.bottom());
        pen.Color(GetSysColor(COLOR_3DDKSHADOW));
        painter.drawPoint(r.right() - 1, r.top());
        // The classic frame uses up the top row and left column, so the face and glyph are placed
        // in the rest.
        r.adjust(1, 1, 0, 0);
    }
    const QColor pressedFill = HLSTransform(H, 50, -50);
    const QColor hotFill = HLSTransform(H, 70, -57);
    // Draws one face, for the whole button or for half of a pair. In the XP look the pressed fill
    // appears only together with Hot.
    auto face = [&](const QRect& f, bool isPressed) {
        if (xp) {
            if (hot) {
                pen.Color(H);
                brush.Color(isPressed ? pressedFill : hotFill);
            } else if (flags & NoBorderUnlessHot) {
                // Nothing is painted behind the glyph, so the owner's background shows through.
                return;
            } else {
                pen.Color((flags & Framed) ? GetSysColor(COLOR_BTNSHADOW)
                                           : GetSysColor(COLOR_WINDOW));
                brush.Color(F);
            }
            painter.drawRect(f.adjusted(0, 0, -1, -1));
        } else {
            QStyleOptionButton option;
            option.rect = f;
            option.state =
                QStyle::State_Enabled | (isPressed ? QStyle::State_Sunken : QStyle::State_Raised);
            QApplication::style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter);
        }
    };
    const int middle = (r.top() + r.bottom()) / 2;
    if (kind == Pair) {
        // With rows 0 to 20 the middle is 10. The classic halves take 0 to 10 and 11 to 20; the XP
        // halves take 0 to 11 and 10 to 20, so their borders overlap.
        QRect upper(QPoint(r.left(), r.top()), QPoint(r.right(), middle + (xp ? 1 : 0)));
        QRect lower(QPoint(r.left(), middle + (!xp && (r.height() % 2) ? 1 : 0)), r.bottomRight());
        // While one half is pressed the other's face is not drawn, nor is its arrow further down;
        // what the owner painted there stays visible.
        if (!lowerPressed)
            face(upper, upperPressed);
        if (!upperPressed)
            face(lower, lowerPressed);
        if (!xp && !pressed) {
            pen.Color(F);
            painter.drawLine(r.left(), middle, r.right(), middle);
        }
    } else {
        face(r, pressed);
    }
    QColor glyph;
    if (xp)
        glyph = pressed    ? QColor(0xF0, 0xF0, 0xF0)
                : disabled ? GetSysColor(COLOR_GRAYTEXT)
                : hot      ? QColor(Qt::black)
                           : GetSysColor(COLOR_BTNTEXT);
    else
        glyph = disabled ? GetSysColor(COLOR_GRAYTEXT) : GetSysColor(COLOR_BTNTEXT);
    pen.Color(glyph);
    brush.Color(glyph);
    const int shift = (!xp && pressed) ? 1 : 0;
    const int cx = (r.left() + r.right()) / 2 + shift;
    switch (kind) {
    case Pair:
        // The arrows sit near the quarter points. With rows 0 to 20 the classic upper tip is on
        // row 3 when not pressed, and the lower tip on row 16.
        if (!lowerPressed)
            DrawArrow(painter, cx,
                      (3 * r.top() + r.bottom()) / 4 - 2 + ((upperPressed || xp) ? 1 : 0), 3,
                      false);
        if (!upperPressed)
            DrawArrow(painter, cx, (r.top() + 3 * r.bottom()) / 4 + 1, 3, true);
        break;
    case UpArrow:
    case DownArrow: {
        // Both directions cover the same four rows. With the middle at 10 and d at 1, the upward
        // tip is on row 8 and the downward tip on row 11, each spanning 8 to 11.
        const int d = (!xp && !pressed) ? 1 : 2;
        const int y = kind == UpArrow ? middle + d - 3 : middle + d;
        DrawArrow(painter, cx, y, 4, kind == DownArrow);
        break;
    }
    case Ellipsis: {
        QRect text = r.translated((!xp && !pressed) ? 1 : 2, 0);
        if (!xp && pressed)
            text.setBottom(text.bottom() + 1);
        painter.drawText(text, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine,
                         QStringLiteral("..."));
        break;
    }
    case Cross: {
        const int move = (xp || pressed) ? 1 : 0;
        // The ends lie near the one-third and two-thirds points. For a classic unpressed button
        // spanning 0 to 20 both ways, the strokes join 5,5 to 13,12 and 5,12 to 13,5.
        const int x1 = (r.right() + 2 * r.left()) / 3 - 1 + move;
        const int y1 = (r.bottom() + 2 * r.top()) / 3 - 1 + move;
        const int x2 = (r.left() + 2 * r.right()) / 3 + move;
        const int y2 = (r.top() + 2 * r.bottom()) / 3 - 1 + move;
        painter.setPen(QPen(glyph, 2));
        painter.drawLine(x1, y1, x2, y2);
        painter.drawLine(x1, y2, x2, y1);
        break;
    }
    default:
        break;
    }
}

namespace {
// Follows the mouse and keys while a glyph button is held down.
class TrackFilter : public QObject {
public:
    // Neither pointer is owned. moved must be assigned before the filter is installed, as it is
    // called without a test.
    TrackFilter(QWidget* owner, QEventLoop* loop) : m_owner(owner), m_loop(loop) {}
    // Told each new point in owner coordinates; keeps `inside` up to date.
    std::function<void(const QPoint&)> moved;
    bool inside = false;
    bool clicked = false;

protected:
    // Swallows the mouse and key events it handles, whichever object they are meant for. The rest
    // pass, so paints and timers keep working during the press.
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseMove:
            moved(m_owner->mapFromGlobal(
                static_cast<QMouseEvent*>(event)->globalPosition().toPoint()));
            return true;
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton)
                return true;
            // Brings inside up to date for the release point before clicked is taken from it.
            moved(m_owner->mapFromGlobal(mouse->globalPosition().toPoint()));
            clicked = inside;
            m_loop->quit();
            return true;
        }
        case QEvent::MouseButtonPress:
            // A right press or Escape ends the tracking with clicked still false, so Track returns
            // 0.
            if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
                m_loop->quit();
            return true;
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
                m_loop->quit();
            return true; // other keys are swallowed while the button is held
        default:
            return false;
        }
    }

private:
    QWidget* m_owner;
    QEventLoop* m_loop;
};
} // namespace

// Runs a nested event loop, so other code can run before it returns; the owner and this button
// must both outlive the call. The owner has to paint with DrawFlags() for the pressed look to
// show.
quint32 CGlyphButtonXP::Track(QWidget* owner, const QPoint& point, quint32 timerId,
                              const std::function<void(int)>& repeat) {
    if (!owner || QWidget::mouseGrabber() || (m_flags & Disabled))
        return 0;
    quint32 pressedBit = Pressed;
    QRect area = m_rect;
    const bool pair = (m_flags & KindMask) == Pair;
    if (pair) {
        // For rows 0 to 20 the middle is 10: a press at y 9 tracks rows 0 to 10, one at y 10
        // tracks rows 10 to 20. The half is fixed for the whole press.
        const int middle = (m_rect.top() + m_rect.bottom()) / 2;
        if (point.y() < middle) {
            area.setBottom(middle);
        } else {
            area.setTop(middle);
            pressedBit = LowerPressed;
        }
    }
    owner->grabMouse();
    QEventLoop loop;
    TrackFilter filter(owner, &loop);
    filter.moved = [&](const QPoint& p) {
        const bool inside = area.contains(p);
        // Repaints only when the cursor crosses the edge, not on each move.
        if (inside == filter.inside)
            return;
        filter.inside = inside;
        // Zero makes DrawFlags() fall back to the stored flags, which shows the button released
        // while the cursor is outside.
        m_drawFlags = inside ? (m_flags | pressedBit) : 0;
        owner->update(m_rect);
    };
    // Starts with the opposite value so that the call below sees a change and draws the pressed
    // state at once.
    filter.inside = !area.contains(point);
    filter.moved(point);
    QTimer repeatTimer;
    if (pair && timerId != 0 && repeat) {
        // A timerId of 0x00050003 sends 3 for the upper half and 5 for the lower.
        const int code = pressedBit == Pressed ? int(timerId & 0xFFFF) : int(timerId >> 16);
        QObject::connect(&repeatTimer, &QTimer::timeout, [&filter, &repeat, code] {
            if (filter.inside) // no repeat while the press is outside
                repeat(code);
        });
        // The first repeat comes after 100 ms, so a quick click causes none and is reported just
        // by the return value.
        repeatTimer.start(100);
    }
    qApp->installEventFilter(&filter);
    loop.exec();
    qApp->removeEventFilter(&filter);
    repeatTimer.stop();
    owner->releaseMouse();
    if (m_drawFlags) {
        m_drawFlags = 0;
        owner->update(m_rect);
    }
    // A click on the lower half of a pair gives 0x2005, on the upper half 0x1005.
    return filter.clicked ? ((m_flags & KindMask) | pressedBit) : 0;
}

// The button turns hot on the first move inside it. The timer serves the way out: every 300 ms it
// checks whether the cursor is still over the owner.
void CGlyphButtonXP::TrackHover(QWidget* owner, const QPoint& point) {
    if (!owner || !(m_flags & XPLook))
        return;
    const bool inside = m_rect.contains(point);
    if (!(m_flags & Hot) && inside) {
        if (!m_hoverTimer) {
            // The owner is the timer's parent and deletes it; the guarded pointer then reads null.
            m_hoverTimer = new QTimer(owner);
            m_hoverTimer->setObjectName(QString::number(kHoverTimerId));
            QPointer<QWidget> guard(owner);
            QObject::connect(m_hoverTimer, &QTimer::timeout, owner, [guard] {
                // The cursor went to another window without a move here:
                // the owner gets one, and its own handling cools the button.
                if (guard && QApplication::widgetAt(QCursor::pos()) != guard) {
                    QMouseEvent move(QEvent::MouseMove, guard->mapFromGlobal(QCursor::pos()),
                                     QCursor::pos(), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
                    // This works only if the owner's move handler calls TrackHover, which then
                    // finds the point outside, clears Hot and stops the timer.
                    QCoreApplication::sendEvent(guard, &move);
                }
            });
        }
        m_hoverTimer->start(300);
        m_flags |= Hot;
        owner->update(m_rect);
    } else if ((m_flags & Hot) && !inside) {
        if (m_hoverTimer)
            m_hoverTimer->stop();
        m_flags &= ~quint32(Hot);
        owner->update(m_rect);
    }
}

// ---- hover tracker ------------------------------------------------------------------------------

bool CHoverTracker::Enter(QWidget* window) {
    if (m_hovering)
        return false;
    m_entered = window ? window : m_window.data();
    m_hovering = true;
    Changed();
    return true;
}

bool CHoverTracker::Leave(QWidget* window) {
    QWidget* leaving = window ? window : m_window.data();
    // Only the window that was entered can end the hover, so a leave from another one changes
    // nothing.
    if (leaving != m_entered)
        return false;
    m_hovering = false;
    Changed();
    return true;
}

// The two flag bits are independent: 1 repaints, 2 makes the layout ask for the size again, and 3
// does both. Without a window the hover state still changes, but nothing is refreshed.
void CHoverTracker::Changed() {
    if (!m_window)
        return;
    if (m_flags & 1)
        m_window->update();
    if (m_flags & 2)
        m_window->updateGeometry();
}

} // namespace lark
