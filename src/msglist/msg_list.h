#pragma once
// The owner-drawn list of translation messages: one line per sentence, with
// a state picture for each kind of message the line carries. A line's text
// is the sentence, eight TABs and the translation; its data word holds the
// message flags of the sentence's result.
#include <QFont>
#include <QListWidget>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <array>

namespace lark {

// Message flags of a line (the bits of a sentence's result flags).
namespace msgflag {
inline constexpr qint32 kError = 0x1;
inline constexpr qint32 kSeriousError = 0x2;
inline constexpr qint32 kVerySeriousError = 0x4;
inline constexpr qint32 kAnyError = kError | kSeriousError | kVerySeriousError;
inline constexpr qint32 kTimeout = 0x8;
inline constexpr qint32 kUnknownWords = 0x20;
inline constexpr qint32 kFromArchive = 0x40;
inline constexpr qint32 kStopped = 0x80;
inline constexpr qint32 kTooLong = 0x100;
inline constexpr qint32 kNotForDirection = 0x200;
inline constexpr qint32 kCompounds = 0x400;
} // namespace msgflag

// The run of eight TABs between a line's sentence and its translation.
QString MessageSeparator();

class CMsgList : public QListWidget {
    Q_OBJECT
public:
    // The state pictures, in the order they are loaded.
    enum Picture { Error, UnknownWord, Timeout, Archive, Empty, Cancel, TooLong, PictureCount };
    static const char* PictureName(int picture);

    explicit CMsgList(QWidget* parent = nullptr);
    ~CMsgList() override;

    // The list box operations the dialog works with (-1 where the list box
    // answers LB_ERR).
    int AddString(const QString& text);
    int GetCount() const { return count(); }
    QString GetText(int index) const;
    qint32 GetItemData(int index) const;
    bool SetItemData(int index, qint32 flags);
    int GetCurSel() const;
    void SetCurSel(int index);
    bool DeleteString(int index);
    void ResetContent();
    // Selects the first line after `start` (wrapping round to the lines up
    // to `start`) whose text begins with `prefix`, case ignored; its index,
    // or -1 when none does.
    int SelectString(int start, const QString& prefix);

    // Drawing.
    int ItemHeight() const { return m_nItemHeight; }
    QSize PictureSize() const { return {m_nBmpWidth, m_nBmpHeight}; }
    bool Failed() const { return m_bFailed != 0; }
    const QFont& ListFont() const { return m_font; }
    // The pictures a line of these flags shows, left to right.
    static QList<int> PicturesFor(qint32 flags);
    // The text a line of these flags shows: a restart notice for the
    // serious errors, else the sentence without its translation.
    static QString DisplayText(const QString& itemText, qint32 flags);
    // The line's tab stop, in pixels.
    int TabStopPixels() const { return m_tabStop; }
    void SetTabStopDialogUnits(int units);

    void DrawItem(QPainter* painter, const QStyleOptionViewItem& option, int index) const;
    QSize MeasureItem(int index) const;
    // Deleting a line frees nothing of its own.
    void DeleteItem(int) {}

private:
    class Delegate;

    int m_nItemHeight = 18;
    int m_nBmpWidth = 0;
    int m_nBmpHeight = 0;
    int m_bFailed = 0;
    QFont m_font;
    std::array<QPixmap, PictureCount> m_pictures;
    int m_tabStop = 0;
};

} // namespace lark
