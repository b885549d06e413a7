#include "views/document_files.h"

#include "controls/make_program_path.h"
#include "outside/lexstore/lexstore.h"
#include "outside/tonguedetect/tonguedetect.h"
#include "platform/codepage.h"
#include "platform/help_viewer.h"
#include "platform/message_box.h"
#include "platform/res_string.h"
#include "platform/textctl/text_control.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QStringDecoder>
#include <QVBoxLayout>

#include <cerrno>
#include <cstring>
#include <new>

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
constexpr int kHelpFileFormat = 139;

constexpr int kAssiAppStart = 1;
constexpr QChar kMarker(31);
// The "DOS Text Files" entry of the open dialog's filter list (0-based).
constexpr int kOpenFilterDos = 3;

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
    QFileDialog dialog(owner, r.title, r.initialPath);
    dialog.setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(r.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters(r.filters);
    if (r.filterIndex >= 0 && r.filterIndex < r.filters.size())
        dialog.selectNameFilter(r.filters[r.filterIndex]);
    dialog.setDefaultSuffix(r.defaultSuffix);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !r.save);
    FileDialogAnswer a;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return a;
    a.accepted = true;
    a.path = dialog.selectedFiles().first();
    a.filterIndex = static_cast<int>(r.filters.indexOf(dialog.selectedNameFilter()));
    return a;
}

QString Caption() {
    const QString c = ResString(kStrCaption);
    return c.isEmpty() ? QStringLiteral("Larkspire") : c;
}

void ShowLoadError(QWidget* owner, int id, const QString& detail = QString()) {
    const QString text = detail.isEmpty() ? ResString(id) : ResString(id) + "\n\n" + detail;
    MessageBox(text, Caption(), MB_ICONEXCLAMATION | MB_TASKMODAL, owner);
}

// The dialog's texts in the three interface languages.
struct FormatDlgTexts {
    const char* title;
    const char* question;
    const char* rtf;
    const char* text;
    const char* dos;
    const char* help;
};

FormatDlgTexts FormatTexts() {
    switch (ResourceLanguage()) {
    case ResLanguage::German:
        return {"Dateiformat best\u00e4tigen",
                "Welches Format hat die Datei, die Sie \u00f6ffnen m\u00f6chten?",
                "RTF-Datei",
                "Textdatei",
                "DOS-Textdatei",
                "&Hilfe"};
    case ResLanguage::French:
        return {"Confirmer le format de fichier",
                "Quel est le format du fichier que vous souhaitez ouvrir\u00a0?",
                "Fichier RTF",
                "Fichier texte",
                "Fichier texte DOS",
                "&Aide"};
    default:
        return {"Confirm File Format",
                "What is the format of the file you wish to open?",
                "RTF File",
                "Text File",
                "DOS Text File",
                "&Help"};
    }
}

QString Truncated(const QString& text, int max) {
    return text.left(max);
}

// Plain text of a file: each NUL shown as character 2, DOS text taken from
// the OEM code page, line ends CR LF (or a lone CR) made paragraph ends.
QString PlainFileText(QByteArray bytes, int format) {
    bytes.replace('\0', '\x02');
    if (format == 3)
        lexstore::MyOemToChar(bytes);
    QString text;
    if (format == 4) {
        // HTML files (ours among them) are mostly UTF-8: shown as such when
        // they decode cleanly, else as ANSI like any other text
        QStringDecoder utf8(QStringDecoder::Utf8);
        text = utf8.decode(bytes);
        if (utf8.hasError())
            text = FromAnsi(bytes);
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
    } else {
        text = FromAnsi(bytes);
    }
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// The text of a view as a plain-text file: ANSI (or OEM for DOS text), each
// line feed written as CR LF.
QByteArray PlainFileBytes(const QString& text, int format) {
    QByteArray bytes = ToAnsi(text);
    if (format == 3)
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
    if (e == QLatin1String("doc"))
        return 5;
    if (e == QLatin1String("htm") || e == QLatin1String("html"))
        return 4;
    if (e == QLatin1String("pdf"))
        return 6;
    return -1;
}

int FileFormatFromName(QWidget* owner, const QString& name, bool /*opening*/, int textDefault) {
    int format = -1;
    if (name.size() > 4) {
        const QString end = name.right(4).toUpper();
        if (end == QLatin1String(".RTF"))
            format = 1;
        else if (end == QLatin1String(".DOC"))
            format = 5;
        else if (end == QLatin1String(".TXT") && (textDefault == 2 || textDefault == 3))
            format = textDefault;
    }
    if (format > 0)
        return format;
    CFileFormatDlg dialog(textDefault, owner);
    dialog.exec();
    return dialog.Answer();
}

// ---------------------------------------------------------------------------
// format dialog

CFileFormatDlg::CFileFormatDlg(int preset, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("139"));
    const FormatDlgTexts t = FormatTexts();
    setWindowTitle(QString::fromUtf8(t.title));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QString::fromUtf8(t.question), this));
    m_rtf = new QRadioButton(QString::fromUtf8(t.rtf), this);
    m_rtf->setObjectName(QStringLiteral("142"));
    m_text = new QRadioButton(QString::fromUtf8(t.text), this);
    m_text->setObjectName(QStringLiteral("143"));
    m_dos = new QRadioButton(QString::fromUtf8(t.dos), this);
    m_dos->setObjectName(QStringLiteral("150"));
    for (QRadioButton* b : {m_rtf, m_text, m_dos})
        layout->addWidget(b);
    (preset == 2 ? m_text : preset == 3 ? m_dos : m_rtf)->setChecked(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    QPushButton* help = buttons->addButton(QString::fromUtf8(t.help), QDialogButtonBox::HelpRole);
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

void SetFileDialogForTest(FileDialogFunction function) {
    fileDialogHook() = std::move(function);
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

// Reads a file into the emptied control; 0 or the message id.
// The control's text as it stood before a load, put back when the load fails.
class TextSnapshot {
public:
    explicit TextSnapshot(TextControl* control) : m_control(control) {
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
        m_control->Load(back);
    }

private:
    TextControl* m_control;
    TextTransfer m_text; // the control's own format, in memory
    bool m_saved = false;
};

int ReadAfterEmptying(TextControl* control, const QString& name, int format, QString* detail) {
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return kStrAccessError;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct CursorBack {
        ~CursorBack() { QApplication::restoreOverrideCursor(); }
    } cursorBack;
    control->Empty();
    if (control->HasText())
        return kStrAsciiImport;
    if (format == 1 || format == 5) {
        if (format == 1 && file.size() == 0)
            return 0; // an empty RTF file is an empty text
        file.close();
        TextTransfer t;
        t.kind = format == 1 ? TextTransfer::Rtf : TextTransfer::Word;
        t.selectionOnly = false;
        t.filePath = name;
        // A reader that stopped early (a cut-off file, nesting too deep)
        // fails the load too: part of a file shown as the whole could later
        // be saved over it.
        if (!control->Load(t) || !t.error.isEmpty()) {
            *detail = t.error;
            return format == 1 ? kStrRtfImport : kStrDocImport;
        }
        return 0;
    }
    const qint64 size = file.size();
    if (size < 0)
        return kStrAccessError;
    QString text;
    try {
        const QByteArray bytes = file.readAll();
        if (bytes.size() != size)
            return kStrAccessError;
        text = PlainFileText(bytes, format);
    } catch (const std::bad_alloc&) {
        return kStrNoMemory;
    }
    if (!control->ReplaceSelection(text))
        return kStrAsciiImport;
    return 0;
}

// Reads the file into the control; a failed load leaves the previous text.
// `detail` receives the reader's own words on why it stopped.
int ReadIntoControl(TextControl* control, const QString& name, int format, QString* detail) {
    TextSnapshot before(control);
    const int error = ReadAfterEmptying(control, name, format, detail);
    if (error)
        before.Restore();
    return error;
}

} // namespace

int LoadTextFile(QWidget* owner, TextControl* control, QString& name, int format, int titleId,
                 const QString& otherPath, bool interactive) {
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
            if (!a.accepted)
                return -1;
            file = a.path;
            format = FileFormatFromExtension(QFileInfo(file).suffix());
            if (a.filterIndex == kOpenFilterDos && format == 2)
                format = 3;
            if (!otherPath.isEmpty() && otherPath == file)
                error = kStrIdentical;
        }
    }
    QString detail;
    if (!error)
        error = ReadIntoControl(control, file, format, &detail);
    name = file;
    if (error) {
        if (interactive)
            ShowLoadError(owner, error, detail);
        return -1;
    }
    control->SetSelection({0, 0});
    SetCurrentFileFormat(format);
    return format;
}

int LoadTextFileDirect(QWidget* owner, TextControl* control, const QString& name, int format) {
    if (!control)
        return -1;
    QString detail;
    const int error = ReadIntoControl(control, name, format == 1 ? 1 : 2, &detail);
    if (error) {
        ShowLoadError(owner, error, detail);
        return -1;
    }
    control->SetSelection({0, 0});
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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (reason)
            *reason = file.errorString();
        return kStrAccessError;
    }
    QByteArray data;
    if (format == 1 || format == 4 || format == 5 || format == 6) {
        TextTransfer t;
        t.kind = format == 1   ? TextTransfer::Rtf
                 : format == 4 ? TextTransfer::Html
                 : format == 5 ? TextTransfer::Word
                               : TextTransfer::Pdf;
        t.selectionOnly = false; // to memory first: the file changes only when all is there
        try {
            if (!control->Save(t)) {
                file.cancelWriting();
                return format == 1 ? kStrRtfExport : format == 4 ? kStrHtmlExport : kStrDocExport;
            }
        } catch (const std::bad_alloc&) {
            file.cancelWriting();
            return kStrFreeMemory;
        }
        data = t.data;
    } else {
        try {
            data = PlainFileBytes(control->PlainText(), format);
        } catch (const std::bad_alloc&) {
            file.cancelWriting();
            return kStrFreeMemory;
        }
    }
    // A write cut short (a file-size limit, a full disk) can pass the write
    // and the flush unnoticed: the file's size on disk is the proof.
    errno = 0;
    const bool written = file.write(data) == data.size() && file.flush();
    const int writeErrno = errno;
    if (!written || file.size() != data.size()) {
        if (reason)
            *reason = writeErrno != 0 ? QString::fromLocal8Bit(std::strerror(writeErrno))
                                      : file.errorString();
        file.cancelWriting();
        return kStrAccessError; // QSaveFile drops its temporary file
    }
    if (!file.commit()) {
        if (reason)
            *reason = file.errorString();
        return kStrAccessError;
    }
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
    // RTF, Text, DOS Text, Word, PDF, All Files
    switch (format) {
    case 1:
        return 0;
    case 3:
        return 2;
    case 5:
        return 3;
    case 6:
        return 4;
    case 4:
        return 5;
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
    FileSystemModeGuard mode(m_view);
    const bool source = m_view.IsSourceView();
    if (source)
        m_view.Frame().RAPInit();
    const int loaded = LoadFile(true, true, QString());
    m_view.SetPageExtent(true);
    m_view.FocusControl();
    if (source)
        m_view.Frame().ClearUnknownWords();
    TextControl* c = m_view.Control();
    if (!loaded || !source || !c)
        return;
    const int format = m_view.Format();
    if (format == 5 || format == 1)
        m_view.SetRemovedHyphens(RemoveMarkerChars(c));
    const QString text = c->PlainText();
    QString help = ResString(kStrHelpFile);
    MakeProgramPath(help);
    const int analysis = tonguedetect::LngIdentify(text, m_view.Frame().TransDir(),
                                                   m_view.Frame().InstalledTransDirMask(), 0x1001,
                                                   m_view.GuiLang(), m_view.Owner(), help);
    m_view.Frame().AssiSourceOpened();
    if (m_view.HasParentFrame()) {
        m_view.Frame().ApplyLoadAnalysis(analysis);
        m_view.Frame().AutoUnknownWordCheck();
        m_view.Frame().ClearSentenceInfo();
    }
    m_view.SetChangeCounter(0);
}

void DocumentFiles::ResetAfterNoLoad() {
    m_view.SetPath(QString());
    m_view.SetFileNameText(FileNameText());
    if (m_view.IsSourceView())
        m_view.Frame().SetScenarioChanged(1, false);
}

int DocumentFiles::LoadFile(bool askFormat, bool interactive, const QString& name,
                            bool reportErrors) {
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
    m_view.Frame().ClearWordAlternatives();
    m_view.Frame().RemoveAllTranslationUnits();
    const int format =
        LoadTextFile(m_view.Owner(), m_view.Control(), path, askFormat ? -1 : m_view.Format(),
                     source ? kStrOpenSource : kStrOpenTarget, other, interactive || reportErrors);
    if (source)
        m_view.Frame().ClearSentenceInfo();
    m_view.Frame().SetBusyFlags(busy, busyChange);
    m_view.Frame().ToggleControlChars();
    if (format >= 0 && interactive) {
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
    QString reason;
    const int error = SaveTextFile(c, m_view.Path(), m_view.Format(), &reason);
    if (error) {
        ShowSaveError(error, reason);
        return;
    }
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
        if (format == 2 && m_view.Format() == 3)
            format = 3;
        // PDF pages are laid out as in page view
        const bool switchView = format == 6 && m_view.NormalView();
        if (switchView)
            m_view.SetNormalView(false);
        QString reason;
        const int error = SaveTextFile(c, a.path, format, &reason);
        if (switchView)
            m_view.SetNormalView(true);
        if (error) {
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

int DocumentFiles::SaveToFile(const QString& path) {
    return SaveTextFile(m_view.Control(), path, m_view.Format());
}

} // namespace lark
