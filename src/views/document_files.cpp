#include "views/document_files.h"

#include "app/assistant_states.h"
#include "app/text_view_iface.h"
#include "controls/make_program_path.h"
#include "outside/lexstore/lexstore.h"
#include "outside/lksettings/lksettings.h"
#include "outside/tonguedetect/tonguedetect.h"
#include "platform/atomic_write.h"
#include "platform/codepage.h"
#include "platform/help_viewer.h"
#include "platform/message_box.h"
#include "platform/res_string.h"
#include "platform/textctl/converter_process.h"
#include "platform/textctl/text_control.h"
#include "platform/textctl/text_format.h"
#include "platform/work_progress.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QVBoxLayout>

#include <cerrno>
#include <cstring>
#include <new>
#include <optional>
#include <utility>

namespace lark {
namespace {

constexpr int kStrImportError = 61220;
constexpr int kStrAccessError = 61215;
constexpr int kStrRtfImport = 61221;
constexpr int kStrAsciiImport = 61222;
constexpr int kStrDocImport = 61321;
constexpr int kStrNoMemory = 61217;
constexpr int kStrRtfExport = 61216;
constexpr int kStrHtmlExport = 61304;
constexpr int kStrDocExport = 61322;
constexpr int kStrFreeMemory = 35;
constexpr int kStrCaption = 61227;
constexpr int kStrIdentical = 61248;
constexpr int kStrOpenFilter = 61393;
constexpr int kStrSaveFilter = 61208;
constexpr int kStrSourcePrefix = 61235;
constexpr int kStrTargetPrefix = 61236;
constexpr int kStrUntitled = 61228;
constexpr int kStrOpenSource = 61231;
constexpr int kStrOpenTarget = 61234;
constexpr int kStrSaveSourceAs = 61229;
constexpr int kStrSaveTargetAs = 61232;
constexpr int kStrAskSource = 61245;
constexpr int kStrAskTarget = 61247;
constexpr int kStrAskEnd = 61246;
constexpr int kStrHelpFile = 34001;
constexpr int kStrPdfNoText = 61531;
constexpr int kStrPdfNoReader = 61532;
constexpr int kStrTooLarge = 61561;
constexpr int kStrCannotHoldAnsi = 61740;
constexpr int kStrCannotHoldDos = 61741;
// A load the user cancelled: nothing to tell, nothing changed.
constexpr int kLoadCancelled = -2;
constexpr int kHelpFileFormat = 139;

constexpr QChar kMarker(31);
// The "DOS Text Files" entry of the open dialog's filter list (0-based).
constexpr int kOpenFilterDos = 3;
// The "Text Files" and "DOS Text Files" entries of the save dialog's list.
constexpr int kSaveFilterText = 1;
constexpr int kSaveFilterDos = 2;

int& currentFormat() {
    static int format = 1;
    return format;
}

FileDialogFunction& fileDialogHook() {
    static FileDialogFunction f;
    return f;
}

FileDialogAnswer RunFileDialog(QWidget* owner, const FileDialogRequest& r) {
    if (fileDialogHook())
        return fileDialogHook()(owner, r);
    return ShowFileDialog(owner, r);
}

} // namespace

FileDialogAnswer ShowFileDialog(QWidget* owner, const FileDialogRequest& r) {
    QFileDialog dialog(owner, r.title, r.initialPath);
    dialog.setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(r.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters(r.filters);
    if (r.filterIndex >= 0 && r.filterIndex < r.filters.size())
        dialog.selectNameFilter(r.filters[r.filterIndex]);
    dialog.setDefaultSuffix(r.defaultSuffix);
    // a name typed without an extension gets the chosen filter's
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& f) {
        static const QRegularExpression pattern(QStringLiteral("\\*\\.(\\w+)"));
        const QRegularExpressionMatch m = pattern.match(f);
        dialog.setDefaultSuffix(m.hasMatch() ? m.captured(1) : QString());
    });
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !r.save);
    FileDialogAnswer a;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return a;
    a.accepted = true;
    a.path = dialog.selectedFiles().first();
    a.filterIndex = static_cast<int>(r.filters.indexOf(dialog.selectedNameFilter()));
    return a;
}

namespace {

QString Caption() {
    const QString c = ResString(kStrCaption);
    return c.isEmpty() ? QStringLiteral("Larkspire") : c;
}

void ShowLoadError(QWidget* owner, int id, const QString& detail = QString()) {
    const QString message = id == kStrTooLarge
                                ? FormatPrintf(ResString(id), {int(kMaxLoadBytes / kBytesPerMB)})
                                : ResString(id);
    const QString text = detail.isEmpty() ? message : message + "\n\n" + detail;
    MessageBox(text, Caption(), MB_ICONEXCLAMATION | MB_TASKMODAL, owner);
}

// The format dialog's texts and the notices of loading and saving in the
// string tables.
constexpr int kStrFormatTitle = 64440;
constexpr int kStrFormatQuestion = 64441;
constexpr int kStrFormatRtf = 64442;
constexpr int kStrFormatText = 64443;
constexpr int kStrFormatDos = 64444;
constexpr int kStrFormatHelp = 64445;
constexpr int kStrFormatHtml = 64446;
constexpr int kStrFormatWord = 64447;
constexpr int kStrFormatPdf = 64448;
constexpr int kStrSaving = 64449;
constexpr int kStrOpening = 64450;
constexpr int kStrOpenCancelled = 64451;
constexpr int kStrLinesCut = 64452;

QString Truncated(const QString& text, int max) {
    return text.left(max);
}

// Plain text of a file: UTF-8 when the bytes are UTF-8 (with or without a
// byte-order mark; `format` becomes 7, so that the file is saved as it
// came), else the code page of `format`; text to be read as ANSI whose
// words read right only in code page 850 is DOS text (`format` becomes 3). Each NUL shows as
// character 2; line ends CR LF (or a lone CR) become paragraph ends.
QString PlainFileText(QByteArray bytes, int& format) {
    bytes.replace('\0', '\x02');
    QString text;
    if (IsUtf8Text(bytes)) {
        format = kFormatUnicodeText;
        text = QString::fromUtf8(bytes);
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
    } else {
        if (format == 2 && LooksLikeOem(bytes))
            format = 3;
        if (format == 3)
            lexstore::MyOemToChar(bytes);
        text = FromAnsi(bytes);
    }
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// What a file's first bytes say it is: 1 RTF, 4 HTML, 5 Word, 6 PDF, else 0.
int FormatFromContent(const QString& name) {
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray head = f.read(1024);
    const QByteArray lower = head.toLower();
    if (head.startsWith("{\\rtf"))
        return 1;
    if (head.startsWith("%PDF"))
        return 6;
    if (head.startsWith("\xD0\xCF\x11\xE0") || head.startsWith("PK\x03\x04"))
        return 5;
    if (lower.contains("<html") || lower.contains("<!doctype html"))
        return 4;
    return 0;
}

// A busy cursor and a status text while a file is read or written; the
// window is painted once so that both show before the work starts. Work
// that lasts gets a progress dialog with a Cancel button (Progress()).
class BusyNotice {
public:
    BusyNotice(QWidget* widget, const QString& name, bool saving)
        : m_progress(widget, StatusText(name, saving)) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QWidget* top = widget ? widget->window() : nullptr;
        m_bar = top ? top->findChild<QStatusBar*>() : nullptr;
        if (!m_bar)
            return;
        m_bar->showMessage(StatusText(name, saving));
        m_bar->repaint();
    }
    ~BusyNotice() {
        if (m_bar)
            m_bar->clearMessage();
        QApplication::restoreOverrideCursor();
    }
    BusyNotice(const BusyNotice&) = delete;
    BusyNotice& operator=(const BusyNotice&) = delete;
    ProgressFunction Progress() { return m_progress.Function(); }
    bool Step(qint64 done, qint64 total) { return m_progress.Step(done, total); }

private:
    static QString StatusText(const QString& name, bool saving) {
        const QString file = QFileInfo(name).fileName();
        return ResString(saving ? kStrSaving : kStrOpening).arg(file);
    }

    WorkProgress m_progress;
    QPointer<QStatusBar> m_bar;
};

// The text of a control as a text file shows it: each paragraph of a list
// begins with its number or bullet, as it is seen on the screen and printed.
QString PlainTextWithListLabels(const TextControl* control, int format) {
    QString text = control->PlainText();
    std::vector<std::pair<int, QString>> labels;
    for (QTextBlock b = control->document()->begin(); b.isValid(); b = b.next()) {
        QTextList* list = b.textList();
        if (!list)
            continue;
        const QTextListFormat lf = list->format();
        QString label;
        switch (lf.style()) {
        case QTextListFormat::ListDisc:
        case QTextListFormat::ListCircle:
        case QTextListFormat::ListSquare:
            // code page 850 has no bullet
            label = format == kFormatDosText ? QStringLiteral("-") : QString(QChar(0x2022));
            break;
        case QTextListFormat::ListDecimal:
            if (lf.hasProperty(kListStartProperty)) {
                label = lf.numberPrefix() +
                        QString::number(lf.intProperty(kListStartProperty) + list->itemNumber(b)) +
                        (lf.numberSuffix().isEmpty() ? QStringLiteral(".") : lf.numberSuffix());
                break;
            }
            [[fallthrough]];
        default:
            label = list->itemText(b);
            break;
        }
        if (!label.isEmpty())
            labels.emplace_back(b.position(), label + u' ');
    }
    for (auto it = labels.rbegin(); it != labels.rend(); ++it)
        text.insert(it->first, it->second);
    return text;
}

// The text as an 8-bit code page writes it, read back: what is lost shows.
QString ThroughCodePage(const QString& text, int format) {
    QByteArray bytes = ToAnsi(text);
    if (format == kFormatDosText) {
        lexstore::MyCharToOem(bytes);
        lexstore::MyOemToChar(bytes);
    }
    return FromAnsi(bytes);
}

// The text of a view as a plain-text file: UTF-8 for Unicode text, else ANSI
// (or OEM for DOS text), each line feed written as CR LF.
QByteArray PlainFileBytes(const QString& text, int format) {
    QByteArray bytes = format == kFormatUnicodeText ? text.toUtf8() : ToAnsi(text);
    if (format == kFormatDosText)
        lexstore::MyCharToOem(bytes);
    QByteArray out;
    out.reserve(bytes.size() + bytes.size() / 16);
    qsizetype start = 0;
    while (start <= bytes.size()) {
        const qsizetype lf = bytes.indexOf('\n', start);
        const qsizetype end = lf < 0 ? bytes.size() : lf;
        if (end > start)
            out.append(bytes.constData() + start, end - start);
        if (lf < 0)
            break;
        out.append("\r\n");
        start = lf + 1;
    }
    return out;
}

} // namespace

// ---------------------------------------------------------------------------
// formats

int SetCurrentFileFormat(int code) {
    if (code >= 0 && code <= 9)
        currentFormat() = code;
    return currentFormat();
}

int FileFormatFromExtension(const QString& extension) {
    const int known = KnownFileFormatFromExtension(extension);
    return known < 0 ? 2 : known;
}

int KnownFileFormatFromExtension(const QString& extension) {
    const QString e = extension.toLower();
    if (e == QLatin1String("txt") || e == QLatin1String("ans"))
        return 2;
    if (e == QLatin1String("rtf"))
        return 1;
    if (e == QLatin1String("doc") || e == QLatin1String("docx"))
        return 5;
    if (e == QLatin1String("htm") || e == QLatin1String("html"))
        return 4;
    if (e == QLatin1String("pdf"))
        return 6;
    return -1;
}

int FileFormatFromName(QWidget* owner, const QString& name, bool /*opening*/, int textDefault) {
    int format = -1;
    const QString extension = QFileInfo(name).suffix();
    if (name.size() > 4 && !QFileInfo(name).completeBaseName().isEmpty()) {
        if (extension.compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0)
            format = textDefault == 2 || textDefault == 3 ? textDefault : -1;
        else
            format = KnownFileFormatFromExtension(extension);
    }
    if (format > 0)
        return format;
    // Any other name asks; what the file's first bytes show is the preset.
    const int content = FormatFromContent(name);
    CFileFormatDlg dialog(content > 0 ? content : textDefault, owner, name);
    dialog.exec();
    return dialog.Answer();
}

// ---------------------------------------------------------------------------
// format dialog

CFileFormatDlg::CFileFormatDlg(int preset, QWidget* parent, const QString& fileName)
    : QDialog(parent) {
    setObjectName(QStringLiteral("139"));
    setWindowTitle(ResString(kStrFormatTitle));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(ResString(kStrFormatQuestion), this));
    if (!fileName.isEmpty()) {
        // the question is about this file: its name, with the folder below
        auto* name = new QLabel(
            QStringLiteral("<b>%1</b><br><small>%2</small>")
                .arg(QFileInfo(fileName).fileName().toHtmlEscaped(),
                     QDir::toNativeSeparators(QFileInfo(fileName).path()).toHtmlEscaped()),
            this);
        name->setObjectName(QStringLiteral("fileName"));
        name->setTextFormat(Qt::RichText);
        layout->addWidget(name);
    }
    m_rtf = new QRadioButton(ResString(kStrFormatRtf), this);
    m_rtf->setObjectName(QStringLiteral("142"));
    m_text = new QRadioButton(ResString(kStrFormatText), this);
    m_text->setObjectName(QStringLiteral("143"));
    m_dos = new QRadioButton(ResString(kStrFormatDos), this);
    m_dos->setObjectName(QStringLiteral("150"));
    m_html = new QRadioButton(ResString(kStrFormatHtml), this);
    m_html->setObjectName(QStringLiteral("151"));
    m_word = new QRadioButton(ResString(kStrFormatWord), this);
    m_word->setObjectName(QStringLiteral("152"));
    m_pdf = new QRadioButton(ResString(kStrFormatPdf), this);
    m_pdf->setObjectName(QStringLiteral("153"));
    for (QRadioButton* b : {m_rtf, m_text, m_dos, m_html, m_word, m_pdf})
        layout->addWidget(b);
    QRadioButton* checked = m_rtf;
    switch (preset) {
    case 2:
        checked = m_text;
        break;
    case 3:
        checked = m_dos;
        break;
    case 4:
        checked = m_html;
        break;
    case 5:
        checked = m_word;
        break;
    case 6:
        checked = m_pdf;
        break;
    default:
        break;
    }
    checked->setChecked(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    QPushButton* help = buttons->addButton(ResString(kStrFormatHelp), QDialogButtonBox::HelpRole);
    help->setObjectName(QStringLiteral("102"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CFileFormatDlg::OnOK);
    connect(buttons, &QDialogButtonBox::rejected, this, [this] {
        m_answer = -1;
        reject();
    });
    connect(help, &QPushButton::clicked, this, &CFileFormatDlg::OnHelp);
}

void CFileFormatDlg::OnOK() {
    // without a selected button the dialog stays open
    if (m_rtf->isChecked())
        m_answer = 1;
    else if (m_text->isChecked())
        m_answer = 2;
    else if (m_dos->isChecked())
        m_answer = 3;
    else if (m_html->isChecked())
        m_answer = 4;
    else if (m_word->isChecked())
        m_answer = 5;
    else if (m_pdf->isChecked())
        m_answer = 6;
    else
        return;
    accept();
}

void CFileFormatDlg::OnHelp() {
    ShowHelpContext(this, kHelpFileFormat);
}

bool CFileFormatDlg::event(QEvent* e) {
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F1) {
        OnHelp();
        return true;
    }
    return QDialog::event(e);
}

// ---------------------------------------------------------------------------
// helpers of the module

FileDialogFunction SetFileDialogFunction(FileDialogFunction function) {
    return std::exchange(fileDialogHook(), std::move(function));
}

QStringList LoadFilterString(int stringId) {
    const QString s = ResString(stringId);
    if (s.isEmpty())
        return {};
    QStringList parts = s.split(s.back());
    while (!parts.isEmpty() && parts.back().isEmpty())
        parts.removeLast();
    return parts;
}

QStringList FileDialogFilters(int stringId) {
    const QStringList parts = LoadFilterString(stringId);
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters.append(parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return filters;
}

bool FileExists(const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly);
}

int ShowMessageFromIds(QWidget* owner, unsigned flags, int textId, const QVariantList& arguments) {
    return MessageBox(FormatPrintf(ResString(textId), arguments), Caption(), flags, owner);
}

// ---------------------------------------------------------------------------
// loading and saving

namespace {

// The control's text as it stood before a load, put back when the load fails.
class TextSnapshot {
public:
    explicit TextSnapshot(TextControl* control)
        : m_control(control), m_cut(control->HasDisplayBreaks()) {
        m_text.selectionOnly = false;
        m_saved = control->HasText() && control->Save(m_text);
    }
    void Restore() {
        m_control->Empty();
        if (!m_saved)
            return;
        TextTransfer back;
        back.selectionOnly = false;
        back.data = m_text.data;
        // the copy holds the long lines whole; they are shown cut again
        if (m_control->Load(back) && m_cut)
            m_control->CutLongParagraphs(LongLineLimit());
    }

private:
    TextControl* m_control;
    TextTransfer m_text; // the control's own format, in memory
    bool m_cut = false;  // its long lines were shown cut
    bool m_saved = false;
};

// The text read is laid out under the same progress dialog (the page count
// in the status bar needs all of it): Cancel still works then, and the
// previous text comes back.
int LayOut(TextControl* control, BusyNotice& busy) {
    try {
        return control->LayOutText(busy.Progress()) ? 0 : kLoadCancelled;
    } catch (const std::bad_alloc&) {
        return kStrNoMemory;
    }
}

// Reads a file into the emptied control; 0, the message id, or
// kLoadCancelled. `format` becomes the one used (ANSI text found to be DOS
// text is read as such).
int ReadAfterEmptying(TextControl* control, const QString& name, int& format, QString* detail,
                      int* cuts) {
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        // the cause in words: not there, not allowed, a folder
        const QString cause = FileAccessCause(name, false);
        *detail = QFileInfo(name).fileName() + QStringLiteral(": ") +
                  (cause.isEmpty() ? file.errorString() : cause);
        return kStrAccessError;
    }
    const qint64 size = file.size();
    if (size < 0)
        return kStrAccessError;
    if (size > kMaxLoadBytes) {
        *detail = QStringLiteral("%1: %2 MB")
                      .arg(QFileInfo(name).fileName())
                      .arg((size + kBytesPerMB - 1) / kBytesPerMB);
        return kStrTooLarge;
    }
    // The status text and busy cursor for every load; the converters and
    // big files show progress and can be cancelled.
    BusyNotice busy(control, name, false);
    control->Empty();
    if (control->HasText())
        return kStrAsciiImport;
    if (format == 1 || format == 4 || format == 5 || format == 6) {
        if (format == 1 && size == 0)
            return 0; // an empty RTF file is an empty text
        file.close();
        if (format == 6 && !PdfText::Available())
            return kStrPdfNoReader;
        TextTransfer t;
        t.kind = format == 1   ? TextTransfer::Rtf
                 : format == 4 ? TextTransfer::Html
                 : format == 5 ? TextTransfer::Word
                               : TextTransfer::Pdf;
        t.selectionOnly = false;
        t.filePath = name;
        t.progress = busy.Progress();
        if (format == 4)
            t.cutLinesLongerThan = LongLineLimit();
        // A reader that stopped early (a cut-off file, nesting too deep)
        // fails the load too: part of a file shown as the whole could later
        // be saved over it.
        try {
            if (!control->Load(t) || !t.error.isEmpty()) {
                if (t.cancelled)
                    return kLoadCancelled;
                *detail = t.error;
                return format == 1 ? kStrRtfImport : format == 5 ? kStrDocImport : kStrImportError;
            }
        } catch (const std::bad_alloc&) {
            return kStrNoMemory;
        }
        if (format == 6 && control->PlainText().trimmed().isEmpty())
            return kStrPdfNoText; // pictures of pages only
        *cuts = t.cuts;
        return LayOut(control, busy);
    }
    QString text;
    try {
        // read in pieces: a slow disk shows progress and can be cancelled too
        QByteArray bytes;
        bytes.reserve(size);
        while (bytes.size() < size) {
            const QByteArray piece = file.read(std::min<qint64>(size - bytes.size(), kBytesPerMB));
            if (piece.isEmpty())
                return kStrAccessError;
            bytes += piece;
            if (!busy.Step(bytes.size(), size))
                return kLoadCancelled;
        }
        text = PlainFileText(bytes, format);
    } catch (const std::bad_alloc&) {
        return kStrNoMemory;
    }
    if (!busy.Step(size, size))
        return kLoadCancelled;
    // The whole text at once, the caret at its start: a caret left at the end
    // of a long paragraph would be measured there, which costs as much as
    // laying the paragraph out again.
    // Lines of more than a screenful of pages are shown cut into
    // paragraphs: laid out whole, they would hold the program for seconds
    // and take tens of bytes a character, and could not be cancelled.
    *cuts = control->SetTextCutForDisplay(std::move(text), LongLineLimit());
    return LayOut(control, busy);
}

// Reads the file into the control; a failed load leaves the previous text.
// `detail` receives the reader's own words on why it stopped.
int ReadIntoControl(TextControl* control, const QString& name, int& format, QString* detail,
                    int* cuts) {
    TextSnapshot before(control);
    *cuts = 0;
    const int error = ReadAfterEmptying(control, name, format, detail, cuts);
    if (error)
        before.Restore();
    return error;
}

// A cancelled load is no fault, so no message box; the status bar says
// that the text stayed as it was.
void TellLoadCancelled(QWidget* owner, TextControl* control) {
    QWidget* top = owner ? owner->window() : control->window();
    auto* bar = top ? top->findChild<QStatusBar*>() : nullptr;
    if (!bar)
        return;
    bar->showMessage(ResString(kStrOpenCancelled), 10000);
}

// Said once per load that cut lines: the user sees paragraph ends that the
// file does not have.
void TellLinesCut(QWidget* owner, TextControl* control, bool interactive) {
    const int limit = LongLineLimit();
    const QString text = ResString(kStrLinesCut).arg(limit);
    if (interactive) {
        MessageBox(text, Caption(), MB_ICONINFORMATION | MB_OK, owner);
        return;
    }
    QWidget* top = owner ? owner->window() : control->window();
    if (auto* bar = top ? top->findChild<QStatusBar*>() : nullptr)
        bar->showMessage(text, 10000);
}

} // namespace

int LongLineLimit() {
    int limit = kDefaultLongLineLimit;
    if (lksettings::COptionen* opt = lksettings::GetPOptionen()) {
        bool ok = false;
        const int value =
            opt->GetProjektValue(QStringLiteral("LongLineLimit"), kDefaultLongLineLimit).toInt(&ok);
        if (ok)
            limit = value;
    }
    // A limit too small to read would cut every line into shreds.
    return limit <= 0 ? 0 : std::max(limit, kMinLongLineLimit);
}

int LoadTextFile(QWidget* owner, TextControl* control, QString& name, int format, int titleId,
                 const QString& otherPath, bool interactive, bool* cancelled) {
    if (cancelled)
        *cancelled = false;
    if (!control)
        return -1;
    QString file = name;
    int error = 0;
    if (format < 0 || file.isEmpty()) {
        const QStringList filters = FileDialogFilters(kStrOpenFilter);
        if (filters.isEmpty()) {
            error = kStrImportError;
        } else {
            FileDialogRequest r;
            r.title = Truncated(ResString(titleId), 50);
            r.filters = filters;
            r.initialPath = file;
            r.defaultSuffix = QStringLiteral("RTF");
            const FileDialogAnswer a = RunFileDialog(owner, r);
            if (!a.accepted) {
                // nothing was opened: the text and its file stay
                if (cancelled)
                    *cancelled = true;
                return -1;
            }
            file = a.path;
            format = FileFormatFromExtension(QFileInfo(file).suffix());
            if (a.filterIndex == kOpenFilterDos && format == 2)
                format = 3;
            if (!otherPath.isEmpty() && otherPath == file)
                error = kStrIdentical;
        }
    }
    QString detail;
    int cuts = 0;
    if (!error)
        error = ReadIntoControl(control, file, format, &detail, &cuts);
    name = file;
    if (error == kLoadCancelled) {
        if (cancelled)
            *cancelled = true;
        TellLoadCancelled(owner, control);
        return -1;
    }
    if (error) {
        if (interactive)
            ShowLoadError(owner, error, detail);
        return -1;
    }
    control->SetSelection({0, 0});
    SetCurrentFileFormat(format);
    if (cuts > 0)
        TellLinesCut(owner, control, interactive);
    return format;
}

int LoadTextFileDirect(QWidget* owner, TextControl* control, const QString& name, int format) {
    if (!control)
        return -1;
    int used = format == 1 ? 1 : 2;
    QString detail;
    int cuts = 0;
    const int error = ReadIntoControl(control, name, used, &detail, &cuts);
    if (error) {
        if (error != kLoadCancelled)
            ShowLoadError(owner, error, detail);
        else
            TellLoadCancelled(owner, control);
        return -1;
    }
    control->SetSelection({0, 0});
    if (cuts > 0)
        TellLinesCut(owner, control, true);
    return format;
}

int SaveTextFile(TextControl* control, const QString& path, int format, QString* reason) {
    if (!control)
        return kStrAccessError;
    // A write-protected file stays protected: the new text would otherwise
    // replace it through the temporary file.
    const QFileInfo info(path);
    if (info.exists() && !info.isWritable()) {
        if (reason)
            *reason = QString::fromLocal8Bit(std::strerror(EACCES));
        return kStrAccessError;
    }
    if (format == 5 || format == 6) {
        // The Word and PDF filters write the file themselves, through a
        // file beside it that replaces it only when complete: the Word
        // filter picks .doc or .docx by the name.
        TextTransfer t;
        t.kind = format == 5 ? TextTransfer::Word : TextTransfer::Pdf;
        t.selectionOnly = false;
        t.filePath = path;
        try {
            BusyNotice busy(control, path, true);
            t.progress = busy.Progress();
            if (control->Save(t))
                return 0;
            if (t.cancelled)
                return kSaveCancelled;
            if (reason)
                *reason = t.error; // the converter's words: why it failed
            return kStrDocExport;
        } catch (const std::bad_alloc&) {
            return kStrFreeMemory;
        }
    }
    QByteArray data;
    if (format == 1 || format == 4) {
        TextTransfer t;
        t.kind = format == 1 ? TextTransfer::Rtf : TextTransfer::Html;
        t.selectionOnly = false; // to memory first: the file changes only when all is there
        try {
            if (!control->Save(t))
                return format == 1 ? kStrRtfExport : kStrHtmlExport;
        } catch (const std::bad_alloc&) {
            return kStrFreeMemory;
        }
        data = t.data;
    } else {
        try {
            data = PlainFileBytes(PlainTextWithListLabels(control, format), format);
        } catch (const std::bad_alloc&) {
            return kStrFreeMemory;
        }
    }
    // Checked to the disk and renamed over the old file only when whole.
    if (!WriteFileAtomically(path, data, reason))
        return kStrAccessError;
    return 0;
}

int RemoveMarkerChars(TextControl* control) {
    if (!control)
        return 0;
    const QString text = control->PlainText();
    int removed = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != kMarker)
            continue;
        const int at = static_cast<int>(i) - removed; // earlier ones are gone already
        control->SetSelection({at, at + 1});
        control->ReplaceSelection(QString());
        ++removed;
    }
    return removed;
}

// ---------------------------------------------------------------------------
// the views' commands

QString DocumentFiles::FileNameText() const {
    const QString prefix = ResString(m_view.IsSourceView() ? kStrSourcePrefix : kStrTargetPrefix);
    const QString path = m_view.Path();
    return prefix + (path.isEmpty() ? ResString(kStrUntitled) : path);
}

int DocumentFiles::SaveFilterIndex(int format) {
    // RTF, Text, DOS Text, Word (.doc), Word (.docx), HTML, PDF, All Files
    switch (format) {
    case 1:
        return 0;
    case 3:
        return 2;
    case 5:
        return 3;
    case 4:
        return 5;
    case 6:
        return 6;
    default:
        return 1;
    }
}

int DocumentFiles::PromptSaveChanges() {
    TextControl* c = m_view.Control();
    if (m_view.ChangeCounter() < 2 || !c || !c->HasText())
        return -1;
    // An untitled view is named as its file-name bar names it, so that the
    // question never reads "the target  text".
    const QString name = m_view.Path().isEmpty() ? ResString(kStrUntitled) : m_view.Path();
    const QString text = ResString(m_view.IsSourceView() ? kStrAskSource : kStrAskTarget) + name +
                         ResString(kStrAskEnd);
    return MessageBox(text, Caption(), MB_YESNOCANCEL | MB_ICONQUESTION, m_view.Owner());
}

void DocumentFiles::OnFileNew() {
    const int answer = PromptSaveChanges();
    if (answer == IDCANCEL)
        return;
    if (answer == IDYES) {
        OnFileSave();
        if (m_view.ChangeCounter() != 0)
            return;
    }
    if (!m_view.HasParentFrame())
        return;
    const bool source = m_view.IsSourceView();
    m_view.Frame().AssiCreatestate(kAssiAppStart, true, false);
    TextControl* c = m_view.Control();
    {
        FileSystemModeGuard mode(m_view);
        if (c)
            c->Empty();
        m_view.NoteNewText();
        m_view.SetPageExtent(true);
        m_view.SetPath(QString());
        m_view.SetFileNameText(FileNameText());
        m_view.SetChangeCounter(0);
        if (source)
            m_view.Frame().SetScenarioChanged(3, false);
        if (c) {
            c->ChangeCharAttributes(kAttributesReset);
            c->SetFont(QStringLiteral("Arial"), 10);
        }
    }
    if (source) {
        m_view.Frame().RAPInit();
        m_view.Frame().ClearUnknownWords();
    }
    m_view.Frame().ClearSentenceInfo();
    m_view.Frame().RemoveUnknownWordMarks();
    m_view.Frame().ClearWordAlternatives();
    m_view.Frame().RemoveAllTranslationUnits();
    if (source)
        tonguedetect::ResetLngIdentifyOptNoFile();
}

void DocumentFiles::OnFileOpen() {
    OpenFile(QString());
}

int DocumentFiles::OpenFile(const QString& name) {
    FileSystemModeGuard mode(m_view);
    const bool source = m_view.IsSourceView();
    if (source)
        m_view.Frame().RAPInit();
    const int loaded = LoadFile(name.isEmpty(), true, name);
    m_view.SetPageExtent(true);
    m_view.FocusControl();
    if (source && !m_loadCancelled)
        m_view.Frame().ClearUnknownWords();
    TextControl* c = m_view.Control();
    if (!loaded || !source || !c)
        return loaded;
    const int format = m_view.Format();
    if (format == 5 || format == 1)
        m_view.SetRemovedHyphens(RemoveMarkerChars(c));
    const QString text = c->PlainText();
    QString help = ResString(kStrHelpFile);
    MakeProgramPath(help);
    const int analysis = tonguedetect::LngIdentify(
        text, m_view.Frame().TransDir(), m_view.Frame().InstalledTransDirMask(),
        tonguedetect::kLoadedDocument, m_view.GuiLang(), m_view.Owner(), help);
    m_view.Frame().AssiSourceOpened();
    if (m_view.HasParentFrame()) {
        m_view.Frame().ApplyLoadAnalysis(analysis);
        m_view.Frame().AutoUnknownWordCheck();
        m_view.Frame().ClearSentenceInfo();
    }
    m_view.SetChangeCounter(0);
    return loaded;
}

void DocumentFiles::ResetAfterNoLoad() {
    m_view.SetPath(QString());
    m_view.SetFileNameText(FileNameText());
    if (m_view.IsSourceView())
        m_view.Frame().SetScenarioChanged(1, false);
}

int DocumentFiles::LoadFile(bool askFormat, bool interactive, const QString& name,
                            bool reportErrors) {
    m_loadCancelled = false;
    if (interactive) {
        const int answer = PromptSaveChanges();
        if (answer == IDCANCEL)
            return 0;
        if (answer == IDYES) {
            OnFileSave();
            if (m_view.ChangeCounter() != 0)
                return 0;
        }
    }
    QString path = m_view.Path();
    const int formatBefore = m_view.Format(); // of the text a failed load keeps
    if (!name.isEmpty()) {
        const int format = FileFormatFromName(m_view.Owner(), name, true, 2);
        // A cancelled question loads nothing and keeps the format the view
        // had, so that its text is not saved later in a format it never had.
        if (format < 0)
            return 0;
        m_view.SetFormat(format);
        path = name;
    }
    const QString other = m_view.OtherViewPath();
    const bool source = m_view.IsSourceView();
    FileSystemModeGuard mode(m_view);
    int busy = 0, busyChange = 0;
    m_view.Frame().GetBusyFlags(busy, busyChange);
    m_view.Frame().ToggleControlChars();
    m_view.Frame().SetBusyFlags(1, 1);
    bool cancelled = false;
    const int format = LoadTextFile(
        m_view.Owner(), m_view.Control(), path, askFormat ? -1 : m_view.Format(),
        source ? kStrOpenSource : kStrOpenTarget, other, interactive || reportErrors, &cancelled);
    // The pairing of the texts goes with a text that is replaced (or lost by
    // a failed read), never when the user cancels the choice or the read:
    // the text it pairs is still there. Nothing heard the load (the view is
    // in system mode), so the units can go after it.
    m_loadCancelled = cancelled;
    if (!cancelled) {
        m_view.Frame().ClearWordAlternatives();
        m_view.Frame().RemoveAllTranslationUnits();
        if (source)
            m_view.Frame().ClearSentenceInfo();
    }
    m_view.Frame().SetBusyFlags(busy, busyChange);
    m_view.Frame().ToggleControlChars();
    if (format >= 0 && interactive) {
        m_view.NoteNewText();
        m_view.SetFormat(format);
        m_view.SetPath(path);
        m_view.SetFileNameText(FileNameText());
        m_view.SetChangeCounter(0);
        if (source)
            m_view.Frame().SetScenarioChanged(3, true);
        m_view.Frame().PrepareStatistics();
        return 1;
    }
    if (format >= 0) {
        // loaded without questions (a view state restored): the view keeps it
        m_view.SetFormat(format);
        m_view.SetPath(path);
        m_view.SetFileNameText(FileNameText());
        m_view.SetChangeCounter(0);
        return 1;
    }
    m_view.SetFormat(formatBefore);
    // A cancelled load changed nothing: the text and its file stay.
    if (!cancelled)
        ResetAfterNoLoad();
    return 0;
}

void DocumentFiles::ShowSaveError(int id, const QString& reason) {
    // The system's reason (disk full, no permission, no such folder) with the
    // message, so that the user knows what to change.
    const QString text = reason.isEmpty() ? ResString(id) : ResString(id) + "\n\n" + reason;
    MessageBox(text, Caption(), MB_ICONEXCLAMATION, m_view.Owner());
}

void DocumentFiles::OnFileSave() {
    if (m_view.Path().isEmpty()) {
        OnFileSaveAs();
        return;
    }
    TextControl* c = m_view.Control();
    if (!c || !c->HasText())
        return;
    if (m_view.Format() == 6)
        m_view.SetPageExtent(false); // the page set-up's paper, as it is now
    int format = m_view.Format();
    if (!SettleTextEncoding(format))
        return;
    QString reason;
    const int error = SaveTextFile(c, m_view.Path(), format, &reason);
    if (error) {
        if (error != kSaveCancelled)
            ShowSaveError(error, reason);
        return;
    }
    m_view.SetFormat(format);
    m_view.SetPath(m_view.Path()); // the file now holds this text
    m_view.SetChangeCounter(0);
    if (m_view.IsSourceView())
        m_view.Frame().SetScenarioChanged(1, true);
}

void DocumentFiles::OnFileSaveAs() {
    TextControl* c = m_view.Control();
    if (!c || !c->HasText())
        return;
    const bool source = m_view.IsSourceView();
    FileDialogRequest r;
    r.save = true;
    r.title = Truncated(ResString(source ? kStrSaveSourceAs : kStrSaveTargetAs), 36);
    r.filters = FileDialogFilters(kStrSaveFilter);
    r.filterIndex = SaveFilterIndex(m_view.Format());
    r.initialPath = m_view.Path();
    r.defaultSuffix = QStringLiteral("RTF");
    const FileDialogAnswer a = RunFileDialog(m_view.Owner(), r);
    if (a.accepted) {
        int format = FileFormatFromExtension(QFileInfo(a.path).suffix());
        // a text name takes the code page of the text filter chosen, else
        // the one the view had; a text that was no ANSI text becomes
        // Unicode text, which holds every character
        if (format == kFormatAnsiText) {
            if (a.filterIndex == kSaveFilterDos ||
                (a.filterIndex != kSaveFilterText && m_view.Format() == kFormatDosText))
                format = kFormatDosText;
            else if (m_view.Format() != kFormatAnsiText)
                format = kFormatUnicodeText;
        }
        if (!SettleTextEncoding(format)) {
            m_view.FocusControl();
            return;
        }
        // PDF pages are laid out as in page view
        const bool switchView = format == 6 && m_view.NormalView();
        if (switchView)
            m_view.SetNormalView(false);
        else if (format == 6)
            m_view.SetPageExtent(false); // the page set-up's paper, as it is now
        QString reason;
        const int error = SaveTextFile(c, a.path, format, &reason);
        if (switchView)
            m_view.SetNormalView(true);
        if (error) {
            if (error != kSaveCancelled)
                ShowSaveError(error, reason);
        } else {
            m_view.SetFormat(format);
            m_view.SetPath(a.path);
            m_view.SetFileNameText(FileNameText());
            m_view.SetChangeCounter(0);
            if (source)
                m_view.Frame().SetScenarioChanged(3, true);
        }
    }
    m_view.FocusControl();
}

bool DocumentFiles::SettleTextEncoding(int& format) {
    if (format != kFormatAnsiText && format != kFormatDosText)
        return true;
    const QString text = PlainTextWithListLabels(m_view.Control(), format);
    const QString kept = ThroughCodePage(text, format);
    if (kept == text)
        return true;
    // the first few characters that would be lost, so that the user sees
    // what is meant
    QString lost;
    for (qsizetype i = 0; i < text.size() && lost.size() < 8; ++i) {
        if (text[i] == kept[i] || lost.contains(text[i]))
            continue;
        if (text[i].isHighSurrogate() && i + 1 < text.size()) {
            lost += text.mid(i, 2);
            ++i;
            continue;
        }
        lost += text[i];
    }
    const QString question =
        ResString(format == kFormatDosText ? kStrCannotHoldDos : kStrCannotHoldAnsi).arg(lost);
    if (MessageBox(question, Caption(), MB_OKCANCEL | MB_ICONEXCLAMATION, m_view.Owner()) != IDOK)
        return false;
    format = kFormatUnicodeText;
    return true;
}

int DocumentFiles::SaveToFile(const QString& path) {
    return SaveTextFile(m_view.Control(), path, m_view.Format());
}

} // namespace lark
