/*
 * Turns tab-separated tables compiled into the program as Qt resources into menu rows, toolbar
 * entries, key sequences and icons. Each table passes through one cached reader, and the query
 * functions then pick rows by id and, except for icons, by edition. Menus and toolbars are first
 * checked against a replaceable presence function, so a front end can make them come back empty.
 * Icons come from the installed theme where the table names a picture it has, and otherwise from
 * an engine that draws a tile on demand.
 */
#include "platform/bars/bar_tables.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

#include <utility>

namespace lark::bars {

namespace {

// A local static is constructed on first use, so a caller that runs during static initialisation
// still finds a valid, empty function.
ResourcePresence& presence() {
    static ResourcePresence function;
    return function;
}

// Gives the file name part of the menu and key tables. English leaves the switch and shares the
// final return with any value outside the enum.
QString languageCode(ResLanguage language) {
    switch (language) {
    case ResLanguage::German:
        return QStringLiteral("de");
    case ResLanguage::French:
        return QStringLiteral("fr");
    case ResLanguage::English:
        break;
    }
    return QStringLiteral("en");
}

// The rows of a table without comments and blank lines, split at tabs.
const QList<QStringList>& tableRows(const QString& path) {
    // Kept for the life of the program, one entry per path. Callers get a reference into this
    // hash, and loading another table may move its entries, so finish walking one table before
    // asking for a new one.
    static QHash<QString, QList<QStringList>> cache;
    auto it = cache.find(path);
    if (it != cache.end())
        return *it;
    // A file that cannot be opened leaves this empty, and the empty list is cached too, so it is
    // not tried again.
    QList<QStringList> rows;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QString text = QString::fromUtf8(file.readAll());
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            QString l = line;
            if (l.endsWith(QLatin1Char('\r')))
                l.chop(1);
            if (l.isEmpty() || l.startsWith(QLatin1Char('#')))
                continue;
            rows.append(l.split(QLatin1Char('\t')));
        }
    }
    return *cache.insert(path, rows);
}

// The column lists edition digits: "02" admits editions 0 and 2 but not 1. An empty or absent
// column admits every edition. The test compares a single character, so editions must stay within
// 0 to 9.
bool inEdition(const QStringList& row, int column, int edition) {
    const QString editions = row.value(column).trimmed();
    return editions.isEmpty() || editions.contains(QChar(QLatin1Char('0' + edition)));
}

// The tables are split at real tabs and line ends, so a text that needs one spells it as a
// backslash and a letter; this runs after the split.
QString unescape(QString text) {
    text.replace(QLatin1String("\\t"), QLatin1String("\t"));
    text.replace(QLatin1String("\\n"), QLatin1String("\n"));
    return text;
}

} // namespace

// Affects later queries only: menus and bars already built from the tables stay as they are.
void SetResourcePresence(ResourcePresence function) {
    presence() = std::move(function);
}

bool AllResourcesPresent(const QString&) {
    return true;
}

// The test for an empty function comes first because calling an empty std::function throws.
bool IsResourceMissing(const QString& name) {
    const ResourcePresence& present = presence();
    return !(present ? present(name) : AllResourcesPresent(name));
}

// Columns are menu id, depth, kind or command id, text and editions. A row of 2, 1, popup, &File
// gives menu 2 a popup at depth 1; a number in the third column makes it a command with that id.
// The nesting stays flat here, and the caller rebuilds it from the depths.
QList<MenuRow> MenuRows(int menuId, ResLanguage language, int edition) {
    QList<MenuRow> out;
    if (IsResourceMissing(QStringLiteral("menu:%1").arg(menuId)))
        return out;
    const QString id = QString::number(menuId);
    for (const QStringList& row :
         tableRows(QStringLiteral(":/lark/menus/%1.tsv").arg(languageCode(language)))) {
        // The size test covers the direct accesses to columns 0 to 2; text and editions are read
        // with value(), which yields an empty string when the column is absent.
        if (row.size() < 3 || row[0] != id || !inEdition(row, 4, edition))
            continue;
        MenuRow m;
        m.depth = row[1].toInt();
        const QString kind = row[2];
        if (kind == QLatin1String("popup"))
            m.kind = MenuRow::Popup;
        else if (kind == QLatin1String("-"))
            m.kind = MenuRow::Separator;
        else
            m.id = kind.toInt();
        // A key written into a menu text is not shown: the key tables give them.
        m.text = unescape(row.value(3)).section(QLatin1Char('\t'), 0, 0);
        out.append(m);
    }
    return out;
}

// MenuRows filters by one edition, so a menu that exists in just one of them is found only by
// asking for all three.
bool HasMenu(int menuId, ResLanguage language) {
    return !MenuRows(menuId, language, 0).isEmpty() || !MenuRows(menuId, language, 1).isEmpty() ||
           !MenuRows(menuId, language, 2).isEmpty();
}

QList<ToolbarEntry> ToolbarList(const QString& listId, int edition) {
    QList<ToolbarEntry> out;
    if (IsResourceMissing(QStringLiteral("toolbar:") + listId))
        return out;
    for (const QStringList& row : tableRows(QStringLiteral(":/lark/toolbars/toolbars.tsv"))) {
        // Columns are list id, editions and items. The first row that fits both wins, because the
        // loop stops after it; a row for special editions must therefore stand before a general
        // one with the same id.
        if (row.size() < 3 || row[0] != listId || !inEdition(row, 1, edition))
            continue;
        // Items read id:kind:width, so "120:combo:80" is a combo box for command 120, 80 pixels
        // wide, and "-" is a group break. A bare "120" stays a button of width 0, as does an item
        // whose kind is not recognised.
        for (const QString& item : row[2].split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            ToolbarEntry e;
            const QStringList parts = item.trimmed().split(QLatin1Char(':'));
            if (parts[0] == QLatin1String("-")) {
                e.kind = ToolbarEntry::Separator;
            } else {
                e.id = parts[0].toInt();
                const QString kind = parts.value(1);
                if (kind == QLatin1String("combo"))
                    e.kind = ToolbarEntry::Combo;
                else if (kind == QLatin1String("edit"))
                    e.kind = ToolbarEntry::EditCombo;
                else if (kind == QLatin1String("color"))
                    e.kind = ToolbarEntry::ColorBox;
                e.width = parts.value(2).toInt();
            }
            out.append(e);
        }
        break;
    }
    return out;
}

// Keeps the order of the list, and an id that stands in it twice appears twice.
QList<int> ToolbarCommands(const QString& listId, int edition) {
    QList<int> ids;
    for (const ToolbarEntry& e : ToolbarList(listId, edition))
        if (e.kind != ToolbarEntry::Separator)
            ids.append(e.id);
    return ids;
}

namespace {

// A key row the text windows handle themselves ("control" in the fourth
// column): shown beside its menu entry, never bound to the command.
bool controlKey(const QStringList& row) {
    return row.value(3).trimmed() == QLatin1String("control");
}

const QList<QStringList>& keyRows(ResLanguage language) {
    return tableRows(QStringLiteral(":/lark/accelerators/%1.tsv").arg(languageCode(language)));
}

} // namespace

// One command may have several rows, and their order is kept. The keys are parsed as portable
// text, so a table entry such as Ctrl+O means the same under any interface translation.
QList<QKeySequence> Accelerators(int commandId, ResLanguage language, int edition) {
    QList<QKeySequence> keys;
    const QString id = QString::number(commandId);
    for (const QStringList& row : keyRows(language))
        if (row.size() >= 2 && row[0] == id && inEdition(row, 2, edition) && !controlKey(row))
            keys.append(QKeySequence(row[1], QKeySequence::PortableText));
    return keys;
}

// Unlike Accelerators, this does not skip control rows, so the key it returns may be missing from
// that list; DefineCommand in the command bars relies on this difference.
QKeySequence MenuKey(int commandId, ResLanguage language, int edition) {
    const QString id = QString::number(commandId);
    for (const QStringList& row : keyRows(language))
        if (row.size() >= 2 && row[0] == id && inEdition(row, 2, edition))
            return QKeySequence(row[1], QKeySequence::PortableText);
    return QKeySequence();
}

QString MenuKeyText(int commandId, ResLanguage language, int edition) {
    return MenuKey(commandId, language, edition).toString(QKeySequence::NativeText);
}

// Each id is listed once, at its first bound row. A first column that is not a positive number
// converts to 0 or less and is dropped.
QList<int> AcceleratorCommands(ResLanguage language, int edition) {
    QList<int> ids;
    for (const QStringList& row : keyRows(language)) {
        const int id = row.value(0).toInt();
        if (id > 0 && !ids.contains(id) && inEdition(row, 2, edition) && !controlKey(row))
            ids.append(id);
    }
    return ids;
}

namespace {

struct Glyph {
    QString text;
    QColor colour;
    QString themeName; // a standard icon name, or empty
};

// The free icon theme the commands take their pictures from, when it is
// installed; otherwise (and for commands it has no picture for) our glyphs.
const QString kIconTheme = QStringLiteral("Tango");

// The search runs once, on the first request for a themed icon, and the result holds until the
// program ends. Finding the theme also switches the icon theme of the whole application, not just
// of the command icons.
bool useIconTheme() {
    static const bool available = [] {
        for (const QString& dir : QIcon::themeSearchPaths())
            if (QFile::exists(dir + QLatin1Char('/') + kIconTheme +
                              QStringLiteral("/index.theme"))) {
                QIcon::setThemeName(kIconTheme);
                return true;
            }
        return false;
    }();
    return available;
}

// Columns are key, glyph text, colour and an optional theme name. When a key occurs twice, the
// later row replaces the earlier.
const QHash<QString, Glyph>& glyphs() {
    static const QHash<QString, Glyph> table = [] {
        QHash<QString, Glyph> t;
        for (const QStringList& row : tableRows(QStringLiteral(":/lark/icons/icons.tsv")))
            if (row.size() >= 3)
                t.insert(row[0], Glyph{row[1], QColor(row[2]), row.value(3).trimmed()});
        return t;
    }();
    return table;
}

QPixmap drawGlyph(const Glyph& glyph, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The half-pixel inset centres the one-pixel outline on whole pixels, which keeps the straight
    // edges sharp.
    const QRectF tile(0.5, 0.5, size - 1.0, size - 1.0);
    p.setPen(QPen(glyph.colour.lighter(160), 1));
    p.setBrush(QColor(250, 250, 246));
    p.drawRoundedRect(tile, size / 5.0, size / 5.0);
    QFont font = p.font();
    font.setBold(true);
    // A single character fills three quarters of the tile and longer text 9/20, so that two fit
    // side by side: at size 16 that is 12 or 7 pixels. At size 10 the longer text would come to 4
    // and is raised to the minimum of 6.
    font.setPixelSize(qMax(6, glyph.text.size() > 1 ? size * 9 / 20 : size * 3 / 4));
    p.setFont(font);
    p.setPen(glyph.colour);
    p.drawText(tile, Qt::AlignCenter, glyph.text);
    return pixmap;
}

} // namespace

bool HasOwnIcon(const QString& key) {
    return glyphs().contains(key);
}

namespace {

// The sizes an icon is drawn for: the bars' small, normal and large icons
// and the menus'.
constexpr int kIconSizes[] = {10, 16, 24, 32};

// Draws a command's tile when it is first shown, at the size shown: the
// program has some hundred commands, and most of their icons are never
// shown at most sizes, so drawing them all when the window is made only
// delays its first showing.
class GlyphIconEngine : public QIconEngine {
public:
    explicit GlyphIconEngine(Glyph glyph) : m_glyph(std::move(glyph)) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        // Tiles are square, so a request for 24 by 16 gives 16. At least 1 is needed, because a
        // pixmap of size 0 stays null and would be redrawn at each call.
        const int side = qMax(1, qMin(size.width(), size.height()));
        QPixmap& drawn = m_drawn[side];
        if (drawn.isNull())
            drawn = drawGlyph(m_glyph, side);
        // Only the normal form is cached; the other modes are derived from it on each call.
        if (mode == QIcon::Normal || mode == QIcon::Active)
            return drawn;
        // Disabled and selected forms come from the toolkit, as for any icon.
        QStyleOption option;
        if (QStyle* style = QApplication::style())
            return style->generatedIconPixmap(mode, drawn, &option);
        return drawn;
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = qMin(size.width(), size.height());
        return QSize(side, side);
    }
    // These are sizes offered to the toolkit, not a limit: pixmap() draws any other size as well.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (int side : kIconSizes)
            sizes << QSize(side, side);
        return sizes;
    }
    // QIcon needs this to detach a copy. The tiles drawn so far go along, and their pixel data is
    // shared.
    QIconEngine* clone() const override { return new GlyphIconEngine(*this); }
    QString key() const override { return QStringLiteral("GlyphIconEngine"); }

private:
    Glyph m_glyph;
    QHash<int, QPixmap> m_drawn;
};

} // namespace

QString IconThemeName(const QString& key) {
    return glyphs().value(key).themeName;
}

QIcon CommandIcon(const QString& key) {
    // Keeps the first choice between theme and glyph for each key, so a later change of theme does
    // not reach icons already handed out.
    static QHash<QString, QIcon> cache;
    auto it = cache.find(key);
    if (it != cache.end())
        return *it;
    Glyph glyph = glyphs().value(key);
    // True for an unknown key and for a row with an empty text alike. For key "57634" the tile
    // reads "34". A theme name in the row is kept and still takes precedence below.
    if (glyph.text.isEmpty()) {
        // A command without its own glyph still gets a distinct tile: the
        // last two digits of its id.
        glyph.text = key.right(2);
        glyph.colour = QColor(90, 90, 90);
    }
    if (!glyph.themeName.isEmpty() && useIconTheme()) {
        const QIcon themed = QIcon::fromTheme(glyph.themeName);
        if (!themed.isNull())
            return *cache.insert(key, themed);
    }
    // The QIcon takes ownership of the engine. Nothing is drawn yet.
    return *cache.insert(key, QIcon(new GlyphIconEngine(std::move(glyph))));
}

QIcon CommandIcon(int commandId) {
    return CommandIcon(QString::number(commandId));
}

} // namespace lark::bars
