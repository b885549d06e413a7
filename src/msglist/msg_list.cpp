/*
 * A list widget whose items carry a text and a word of flags, and which paints its own lines. The
 * constructor loads the pictures and settles the font, the line height and the tab stop; the
 * painting code only reads them. Qt asks the delegate to measure or paint a row, and the delegate
 * passes this on to the list. There the row's flags decide which pictures are drawn and whether
 * the sentence or a restart notice stands beside them.
 */
#include "msglist/msg_list.h"

#include "outside/lksettings/lksettings.h"
#include "platform/bars/bar_tables.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QTextOption>
#include <algorithm>

namespace lark {

namespace {

constexpr int kDataRole = Qt::UserRole + 1;
constexpr int kPictureSide = 16;
constexpr int kListWidth = 200;

const char* const kPictureNames[CMsgList::PictureCount] = {
    "MSG_ERRO",  "MSG_UWORD",  "MSG_TIMEOUT",    "MSG_ARCHIVE",
    "MSG_EMPTY", "MSG_CANCEL", "MSG_SENTTOOLONG"};

// A state picture by its name; null when the program has none of that name.
QPixmap LoadPicture(const QString& name) {
    if (bars::IsResourceMissing(QStringLiteral("bitmap:") + name) || !bars::HasOwnIcon(name))
        return {};
    return bars::CommandIcon(name).pixmap(kPictureSide, kPictureSide);
}

} // namespace

QString MessageSeparator() {
    return QString(8, u'\t');
}

// Holds no drawing state: pictures, font and height belong to the list, and only the row number is
// passed on. The list is also the delegate's parent, so the back pointer stays valid as long as
// the delegate lives.
class CMsgList::Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(CMsgList* list) : QStyledItemDelegate(list), m_list(list) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        m_list->DrawItem(painter, option, index.row());
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        return m_list->MeasureItem(index.row());
    }

private:
    CMsgList* m_list;
};

const char* CMsgList::PictureName(int picture) {
    return picture >= 0 && picture < PictureCount ? kPictureNames[picture] : "";
}

CMsgList::CMsgList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Holds because MeasureItem ignores the row; a height that differs between rows would have to
    // drop this setting.
    setUniformItemSizes(true);
    setItemDelegate(new Delegate(this));
    lksettings::CLKGui* gui = lksettings::GetPLKGui();
    if (gui && gui->ShowBitmaps()) {
        m_nItemHeight = 18;
        for (int i = 0; i < PictureCount; ++i) {
            m_pictures[i] = LoadPicture(QString::fromLatin1(kPictureNames[i]));
            // Loading ends at the first picture that is missing. The later entries stay null,
            // which DrawItem copes with by skipping them.
            if (m_pictures[i].isNull()) {
                m_bFailed = 1;
                break;
            }
        }
        m_font = QFont(QStringLiteral("Arial"));
        m_font.setPixelSize(16);
        // The Empty picture sets the size for all pictures and the line height. When it was not
        // loaded, the height stays 18.
        const QPixmap& empty = m_pictures[Empty];
        if (!empty.isNull()) {
            m_nBmpWidth = empty.width();
            m_nBmpHeight = empty.height();
            m_nItemHeight = m_nBmpHeight;
        }
    } else {
        m_bFailed = 1;
    }
    // Must come after the font is chosen, since the tab stop is measured with m_font.
    SetTabStopDialogUnits(128);
}

CMsgList::~CMsgList() = default;

// Multiplies before dividing, so that the integer division loses as little as possible: 128 units
// at an average width of 8 pixels give 128 * 8 / 4 = 256 pixels.
void CMsgList::SetTabStopDialogUnits(int units) {
    // A horizontal dialog unit is a quarter of the average character width.
    m_tabStop = units * QFontMetrics(m_font).averageCharWidth() / 4;
}

// The flags start at 0, so the line shows the Empty picture until SetItemData is called.
int CMsgList::AddString(const QString& text) {
    auto* item = new QListWidgetItem(text);
    item->setData(kDataRole, 0);
    addItem(item);
    return count() - 1;
}

QString CMsgList::GetText(int index) const {
    const QListWidgetItem* it = item(index);
    return it ? it->text() : QString();
}

// The -1 for a row that does not exist equals a word with all bits set, so check the index before
// testing single flags.
qint32 CMsgList::GetItemData(int index) const {
    const QListWidgetItem* it = item(index);
    return it ? qint32(it->data(kDataRole).toInt()) : -1;
}

bool CMsgList::SetItemData(int index, qint32 flags) {
    QListWidgetItem* it = item(index);
    if (!it)
        return false;
    it->setData(kDataRole, flags);
    return true;
}

// Qt keeps the current item and the selection apart; a line counts here only when it is both
// current and selected.
int CMsgList::GetCurSel() const {
    const QListWidgetItem* it = currentItem();
    return it && it->isSelected() ? row(it) : -1;
}

void CMsgList::SetCurSel(int index) {
    if (index >= 0 && index < count())
        setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    else
        setCurrentRow(-1);
}

bool CMsgList::DeleteString(int index) {
    // takeItem removes the row and hands the item over to the caller, hence the delete below; for
    // an index out of range it gives null.
    QListWidgetItem* it = takeItem(index);
    if (!it)
        return false;
    DeleteItem(index);
    delete it;
    return true;
}

void CMsgList::ResetContent() {
    clear();
}

int CMsgList::SelectString(int start, const QString& prefix) {
    const int n = count();
    if (n == 0)
        return -1;
    const int first = start < 0 || start >= n ? 0 : start + 1;
    for (int k = 0; k < n; ++k) {
        const int i = (first + k) % n;
        if (GetText(i).startsWith(prefix, Qt::CaseInsensitive)) {
            SetCurSel(i);
            return i;
        }
    }
    return -1;
}

// The order of the tests is the drawing order. Flags 0x28 (0x8 and 0x20) give Timeout, then
// UnknownWord; the three error bits share one Error picture. Bits without a picture, such as 0x400
// alone, lead to Empty, so the result always has at least one entry.
QList<int> CMsgList::PicturesFor(qint32 flags) {
    QList<int> pictures;
    if (flags & msgflag::kAnyError)
        pictures << Error;
    if (flags & msgflag::kTimeout)
        pictures << Timeout;
    if (flags & msgflag::kFromArchive)
        pictures << Archive;
    if (flags & msgflag::kStopped)
        pictures << Cancel;
    if (flags & msgflag::kTooLong)
        pictures << TooLong;
    if (flags & msgflag::kUnknownWords)
        pictures << UnknownWord;
    if (pictures.isEmpty())
        pictures << Empty;
    return pictures;
}

// The stored text is not changed, so the sentence can still be read with GetText while a notice is
// shown. With both serious bits set (0x6), the first notice wins.
QString CMsgList::DisplayText(const QString& itemText, qint32 flags) {
    QString text;
    if (flags & msgflag::kSeriousError)
        text = QStringLiteral("Interner Fehler! Neustart der \u00dcbersetzungsmaschine");
    else if (flags & msgflag::kVerySeriousError)
        text = QStringLiteral("Ausnahmebedingung! Neustart der \u00dcbersetzungsmaschine");
    else
        text = itemText;
    const qsizetype cut = text.indexOf(MessageSeparator());
    if (cut >= 0)
        text.truncate(cut);
    return text;
}

QSize CMsgList::MeasureItem(int) const {
    return {kListWidth, m_nItemHeight};
}

void CMsgList::DrawItem(QPainter* painter, const QStyleOptionViewItem& option, int index) const {
    if (index < 0 || index >= count())
        return;
    const QRect r = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    if (selected) {
        painter->fillRect(r, palette().color(QPalette::Active, QPalette::Highlight));
        painter->setPen(Qt::white);
    } else {
        painter->fillRect(r, Qt::white);
        painter->setPen(Qt::black);
        if (option.state & QStyle::State_HasFocus) {
            // The inner save keeps the dotted pen away from the text, which is drawn later with
            // the black pen.
            painter->save();
            painter->setPen(QPen(Qt::black, 1, Qt::DotLine));
            painter->drawRect(r.adjusted(0, 0, -1, -1));
            painter->restore();
        }
    }
    painter->setFont(m_font);
    const qint32 flags = GetItemData(index);
    // x moves right by one picture width for each picture drawn. With left edge 0 and 16 pixel
    // pictures, two pictures end at 34 and the text starts at 38.
    int x = r.left() + 2;
    for (int picture : PicturesFor(flags)) {
        const QPixmap& pixmap = m_pictures[picture];
        // A picture that was not loaded is skipped.
        if (pixmap.isNull())
            continue;
        painter->drawPixmap(QRect(x, r.top(), m_nBmpWidth, m_nBmpHeight), pixmap);
        x += m_nBmpWidth;
    }
    QTextOption textOption(Qt::AlignLeft | Qt::AlignTop);
    textOption.setWrapMode(QTextOption::NoWrap);
    if (m_tabStop > 0)
        textOption.setTabStopDistance(m_tabStop);
    // A line narrower than its pictures would give a negative width, so it is held at 0.
    const QRect textRect(x + 4, r.top(), std::max(0, r.right() - x - 4), r.height());
    painter->drawText(textRect, DisplayText(GetText(index), flags), textOption);
    painter->restore();
}

} // namespace lark
