#pragma once
// The looks of the main window: paint themes of the command bars and panes
// and the skins laid over them, as palettes and style sheets under their
// names. A look is applied to one main window and the bars in it.
#include <QColor>
#include <QString>
#include <QStringList>

class QMainWindow;

namespace lark::looks {

// Paint themes by number.
enum PaintTheme : int {
    kOffice2000 = 0,
    kOfficeXP = 1,
    kOffice2003 = 2,
    kNativeWindows = 3,
    kWhidbey = 4,
    kOffice2007 = 5,
};

QString PaintThemeName(int theme); // "Office 2000", ...; empty for an unknown number
void SetPaintTheme(QMainWindow* frame, int theme);
int CurrentPaintTheme(const QMainWindow* frame); // -1 before the first

// Skins by their file names ("WinXP.Luna.cjstyles", "WinXP.Royale.cjstyles",
// "Office2007.cjstyles"); a path is reduced to its file name. An empty name
// unloads the skin. False (and no skin) for a name that is not one of ours.
bool LoadSkin(QMainWindow* frame, const QString& skin);
QString CurrentSkin(const QMainWindow* frame); // file name, empty when none
QStringList KnownSkins();

// The style sheet the window's menu bar, toolbars and status bars (also
// those inside its views and panes) have from its look, theme and skin
// together; the skin's colour of the window's own background is painted
// behind them. Bars made later take it when they are first polished.
QString LookStyleSheet(const QMainWindow* frame);
// The colours a look gives the toolbars' own painting: the colour of a
// control under the mouse and the bars' face. Invalid for the platform's
// own look (the palette's colours then).
QColor LookHotColour(const QMainWindow* frame);
QColor LookFaceColour(const QMainWindow* frame);

} // namespace lark::looks
