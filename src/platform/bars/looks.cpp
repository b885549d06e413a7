#include "platform/bars/looks.h"

#include <QFileInfo>
#include <QMainWindow>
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
        return QStringLiteral("QMainWindow { background: #ece9d8; }\n"
                              "QMenuBar { background: #ece9d8; }\n"
                              "QStatusBar { background: #ece9d8; }\n"
                              "QDockWidget::title { background: #0a5fd8; color: white; }\n");
    if (skin == QLatin1String("WinXP.Royale.cjstyles"))
        return QStringLiteral("QMainWindow { background: #eceef2; }\n"
                              "QMenuBar { background: #eceef2; }\n"
                              "QStatusBar { background: #eceef2; }\n"
                              "QDockWidget::title { background: #335ea8; color: white; }\n");
    if (skin == QLatin1String("Office2007.cjstyles"))
        return QStringLiteral("QMainWindow { background: #bfdbff; }\n"
                              "QStatusBar { background: #c2d9f7; }\n"
                              "QDockWidget::title { background: #d7e6fa; color: #15428b; }\n");
    return QString();
}

// A new style sheet styles every widget of the window again: a look set
// twice in a row (as a theme's steps do) is not applied again.
void apply(QMainWindow* frame) {
    const QString sheet = LookStyleSheet(frame);
    if (frame->styleSheet() != sheet)
        frame->setStyleSheet(sheet);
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
