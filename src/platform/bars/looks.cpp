#include "platform/bars/looks.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QStatusBar>
#include <QToolBar>
#include <QVariant>

namespace lark::looks {

namespace {
const char* const kThemeProperty = "larkPaintTheme";
const char* const kSkinProperty = "larkSkin";

struct Colours {
    const char* bar;    // menu bar and toolbar background
    const char* border; // toolbar and pane borders
    const char* hover;  // a control under the mouse
    const char* pane;   // pane title bars
};

Colours themeColours(int theme) {
    switch (theme) {
    case kOffice2000:
        return {"#d4d0c8", "#808080", "#b6bdd2", "#d4d0c8"};
    case kOfficeXP:
        return {"#efeeec", "#a0a0a0", "#c1d2ee", "#dbd8d1"};
    case kOffice2003:
        return {"qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #e3effe, stop:1 #9ebfe9)",
                "#6f9ddc", "#ffe7a2", "#c4dafa"};
    case kWhidbey:
        return {"qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fbfaf8, stop:1 #e5e2d8)",
                "#b8b3a6", "#c1d2ee", "#eeebe4"};
    case kOffice2007:
        return {"qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #e4efff, stop:1 #c3daf9)",
                "#8db2e3", "#ffdb75", "#d7e6fa"};
    default:
        return {"", "", "", ""};
    }
}

QString themeSheet(int theme) {
    const Colours c = themeColours(theme);
    if (!*c.bar)
        return QString(); // the platform's own look
    return QStringLiteral("QMenuBar, QToolBar { background: %1; border: 1px solid %2; }\n"
                          "QToolBar QToolButton:hover, QMenuBar::item:selected "
                          "{ background: %3; }\n"
                          "QDockWidget::title { background: %4; padding: 2px; }\n")
        .arg(QLatin1String(c.bar), QLatin1String(c.border), QLatin1String(c.hover),
             QLatin1String(c.pane));
}

QString skinSheet(const QString& skin) {
    if (skin == QLatin1String("WinXP.Luna.cjstyles"))
        return QStringLiteral("QMenuBar { background: #ece9d8; }\n"
                              "QStatusBar { background: #ece9d8; }\n"
                              "QDockWidget::title { background: #0a5fd8; color: white; }\n");
    if (skin == QLatin1String("WinXP.Royale.cjstyles"))
        return QStringLiteral("QMenuBar { background: #eceef2; }\n"
                              "QStatusBar { background: #eceef2; }\n"
                              "QDockWidget::title { background: #335ea8; color: white; }\n");
    if (skin == QLatin1String("Office2007.cjstyles"))
        return QStringLiteral("QStatusBar { background: #c2d9f7; }\n"
                              "QDockWidget::title { background: #d7e6fa; color: #15428b; }\n");
    return QString();
}

// The skins' colour of the main window's own background (what shows
// between its bars, panes and views); invalid where the skin has none.
QColor skinFrameColour(const QString& skin) {
    if (skin == QLatin1String("WinXP.Luna.cjstyles"))
        return QColor(0xec, 0xe9, 0xd8);
    if (skin == QLatin1String("WinXP.Royale.cjstyles"))
        return QColor(0xec, 0xee, 0xf2);
    if (skin == QLatin1String("Office2007.cjstyles"))
        return QColor(0xbf, 0xdb, 0xff);
    return QColor();
}

// The sheet a bar was given from the look (its own sheet with the look's
// before it), and the bar's own sheet without the look.
const char* const kBarSheetProperty = "larkLookSheet";
const char* const kOwnSheetProperty = "larkOwnSheet";

// Only the window's bars carry the look's rules. A sheet set on the main
// window would make every widget in it (views, panes, boxes) a style-sheet
// widget, polished again at every look change and drawn more slowly ever
// after, for rules that match none of them.
bool takesLook(const QObject* o) {
    return qobject_cast<const QMenuBar*>(o) || qobject_cast<const QToolBar*>(o) ||
           qobject_cast<const QStatusBar*>(o);
}

bool hasLook(const QMainWindow* frame) {
    return frame->property(kThemeProperty).isValid() || frame->property(kSkinProperty).isValid();
}

// The nearest main window holding the bar, when it has a look.
QMainWindow* lookedFrame(const QWidget* bar) {
    for (QWidget* p = bar->parentWidget(); p; p = p->parentWidget())
        if (auto* frame = qobject_cast<QMainWindow*>(p))
            return hasLook(frame) ? frame : nullptr;
    return nullptr;
}

void applyToBar(QWidget* bar, const QString& look) {
    const QString current = bar->styleSheet();
    const QVariant given = bar->property(kBarSheetProperty);
    // A sheet the bar set itself since the look was applied is its own now.
    const QString own = given.isValid() && given.toString() == current
                            ? bar->property(kOwnSheetProperty).toString()
                            : current;
    const QString wanted = look.isEmpty() || own.isEmpty() ? look + own : look + u'\n' + own;
    // A sheet set again styles the bar and its buttons again: only a change
    // is applied.
    if (current != wanted)
        bar->setStyleSheet(wanted);
    if (given.toString() != wanted || !given.isValid()) {
        bar->setProperty(kBarSheetProperty, wanted);
        bar->setProperty(kOwnSheetProperty, own);
    }
}

// Paints the skin's colour behind the main window's children.
const char* const kBackgroundName = "larkLookBackground";
class FrameBackground : public QObject {
public:
    explicit FrameBackground(QMainWindow* frame) : QObject(frame), m_frame(frame) {
        setObjectName(QLatin1String(kBackgroundName));
        frame->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_frame && event->type() == QEvent::Paint) {
            const QColor colour = skinFrameColour(CurrentSkin(m_frame));
            if (colour.isValid()) {
                QPainter painter(m_frame);
                painter.fillRect(static_cast<QPaintEvent*>(event)->rect(), colour);
            }
        }
        return false;
    }

private:
    QMainWindow* m_frame;
};

// A bar takes the look when it is about to be seen: just before its first
// polish when it will show with its window (so that it is styled once), or
// when it shows later. Bars kept hidden (the classic bars, the bars of a
// closed pane) are not styled for nothing.
class BarPolisher : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if ((type == QEvent::Polish || type == QEvent::Show) && watched->isWidgetType() &&
            takesLook(watched)) {
            auto* bar = static_cast<QWidget*>(watched);
            if (type == QEvent::Show || bar->isVisibleTo(bar->window()))
                if (const QMainWindow* frame = lookedFrame(bar))
                    applyToBar(bar, LookStyleSheet(frame));
        }
        return false;
    }
};

void apply(QMainWindow* frame) {
    if (!frame->findChild<QObject*>(QLatin1String(kBackgroundName), Qt::FindDirectChildrenOnly))
        new FrameBackground(frame);
    // One for the application, made with the first look.
    static QPointer<BarPolisher> polisher;
    if (!polisher && QCoreApplication::instance()) {
        polisher = new BarPolisher;
        polisher->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(polisher);
    }
    const QString look = LookStyleSheet(frame);
    const QList<QWidget*> widgets = frame->findChildren<QWidget*>();
    for (QWidget* w : widgets)
        if (takesLook(w) && w->isVisible() && lookedFrame(w) == frame)
            applyToBar(w, look);
    frame->update();
}
} // namespace

QString PaintThemeName(int theme) {
    switch (theme) {
    case kOffice2000:
        return QStringLiteral("Office 2000");
    case kOfficeXP:
        return QStringLiteral("Office XP");
    case kOffice2003:
        return QStringLiteral("Office 2003");
    case kNativeWindows:
        return QStringLiteral("Standard");
    case kWhidbey:
        return QStringLiteral("Whidbey");
    case kOffice2007:
        return QStringLiteral("Office 2007");
    default:
        return QString();
    }
}

void SetPaintTheme(QMainWindow* frame, int theme) {
    if (!frame)
        return;
    frame->setProperty(kThemeProperty, theme);
    apply(frame);
}

namespace {
// A solid colour for a sheet's colour or gradient (its last stop).
QColor solid(const char* sheetColour) {
    const QString text = QLatin1String(sheetColour);
    const qsizetype hash = text.lastIndexOf(QLatin1Char('#'));
    return hash < 0 ? QColor() : QColor(text.mid(hash, 7));
}
} // namespace

QColor LookHotColour(const QMainWindow* frame) {
    return solid(themeColours(CurrentPaintTheme(frame)).hover);
}

QColor LookFaceColour(const QMainWindow* frame) {
    return solid(themeColours(CurrentPaintTheme(frame)).bar);
}

int CurrentPaintTheme(const QMainWindow* frame) {
    const QVariant v = frame ? frame->property(kThemeProperty) : QVariant();
    return v.isValid() ? v.toInt() : -1;
}

QStringList KnownSkins() {
    return {QStringLiteral("WinXP.Luna.cjstyles"), QStringLiteral("WinXP.Royale.cjstyles"),
            QStringLiteral("Office2007.cjstyles")};
}

bool LoadSkin(QMainWindow* frame, const QString& skin) {
    if (!frame)
        return false;
    const QString name = QFileInfo(skin).fileName();
    const bool known = KnownSkins().contains(name);
    frame->setProperty(kSkinProperty, known ? name : QString());
    apply(frame);
    return known || name.isEmpty();
}

QString CurrentSkin(const QMainWindow* frame) {
    return frame ? frame->property(kSkinProperty).toString() : QString();
}

QString LookStyleSheet(const QMainWindow* frame) {
    if (!frame)
        return QString();
    return themeSheet(CurrentPaintTheme(frame)) + skinSheet(CurrentSkin(frame));
}

} // namespace lark::looks
