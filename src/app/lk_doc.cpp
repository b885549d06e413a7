/*
 * Holds the page settings of the source and target views while the program runs, decides on
 * closing and mails the target text. The constructor fills both records from the options library
 * and the destructor hands them back, so they are kept only if that library still runs when the
 * document goes. The views are looked up in the view list at each call, and a missing one comes
 * back as null. Mailing runs from OnFileSendMail through OnSaveDocument, where the target view
 * writes the file, to an address opened by the shell. CChoiceDlg works without the document.
 */
#include "app/lk_doc.h"

#include "app/frame_iface.h"
#include "app/lk_app.h"
#include "app/text_view_iface.h"
#include "controls/error_dialog.h"
#include "outside/lksettings/lksettings.h"
#include "platform/message_box.h"
#include "platform/res_string.h"
#include "platform/shell.h"
#include "platform/string_ids.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace lark {

// A step outside 0..7, which stored settings could hold, gives 100, the same as the preset step 3;
// step 5 gives 150.
int ViewSettingsRecord::ZoomPercent(int step) {
    static const int percent[8] = {25, 50, 75, 100, 125, 150, 200, 300};
    return step >= 0 && step < 8 ? percent[step] : 100;
}

// Without a default printer the result keeps valid == false and callers must not use its other
// fields. The orientation is set to portrait whatever the printer's own set-up says, and copies
// stays 1.
PrinterDefaults CLKDoc::GetPrinterDeviceDefaults() {
    PrinterDefaults d;
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return d;
    d.valid = true;
    d.printerName = info.printerName();
    d.pageSize = info.defaultPageSize();
    d.orientation = QPageLayout::Portrait;
    return d;
}

CLKDoc::CLKDoc(QObject* parent) : CDocument(parent) {
    m_inputSettings.pageType = 0;
    ReadViewSettings(m_inputSettings, QStringLiteral("InputSettings"));
    const PrinterDefaults printer = GetPrinterDeviceDefaults();
    if (printer.valid)
        m_inputSettings.printer = printer;
    // The target record starts as a copy of the source record, so it gets the printer too and
    // keeps the source's values when the options library can't be reached. The copy must come
    // before the read below, which would otherwise be overwritten.
    m_outputSettings = m_inputSettings;
    ReadViewSettings(m_outputSettings, QStringLiteral("OutputSettings"));
    OnCommand(ID_FILE_SEND_MAIL, [this] { OnFileSendMail(); });
    OnUpdateCommandUI(ID_FILE_SEND_MAIL,
                      [this](CCmdUI& ui) { ui.Enable(GetOutputView() != nullptr); });
}

// The records go into the options library's settings objects first and WriteReg is called last, so
// that it finds the new values. Without the library both steps do nothing.
CLKDoc::~CLKDoc() {
    WriteViewSettings(m_inputSettings, QStringLiteral("InputSettings"));
    WriteViewSettings(m_outputSettings, QStringLiteral("OutputSettings"));
    if (lksettings::CLKGui* gui = lksettings::GetPLKGui())
        gui->WriteReg();
}

namespace {
// Every name other than "InputSettings" leads to the target view's settings, so a misspelt name
// reads or overwrites those.
lksettings::CViewSettings* settingsObject(const QString& name) {
    lksettings::CLKGui* gui = lksettings::GetPLKGui();
    if (!gui)
        return nullptr;
    return name == QLatin1String("InputSettings") ? gui->GetInputSettings()
                                                  : gui->GetOutputSettings();
}
} // namespace

// Leaves the record as it was when there is no settings object, so callers must fill in their
// presets beforehand. The printer is not part of what is read.
void CLKDoc::ReadViewSettings(ViewSettingsRecord& record, const QString& name) {
    lksettings::CViewSettings* s = settingsObject(name);
    if (!s)
        return;
    record.leftBorder = s->LeftBorder();
    record.rightBorder = s->RightBorder();
    record.topBorder = s->TopBorder();
    record.bottomBorder = s->BottomBorder();
    record.isPageView = s->IsPageView();
    record.zoom = s->Zoom();
    record.portrait = s->Portrait();
    record.pageType = s->PageType();
}

void CLKDoc::WriteViewSettings(const ViewSettingsRecord& record, const QString& name) {
    lksettings::CViewSettings* s = settingsObject(name);
    if (!s)
        return;
    s->SetLeftBorder(record.leftBorder);
    s->SetRightBorder(record.rightBorder);
    s->SetTopBorder(record.topBorder);
    s->SetBottomBorder(record.bottomBorder);
    s->SetIsPageView(record.isPageView);
    s->SetZoom(record.zoom);
    s->SetPortrait(record.portrait);
    s->SetPageType(record.pageType);
}

// The view list may hold views that are no text views, hence the cast; the first one of the source
// kind wins.
ILKTextView* CLKDoc::GetInputView() const {
    for (CView* v : Views())
        if (auto* t = dynamic_cast<ILKTextView*>(v); t && t->Kind() == ViewKind::Source)
            return t;
    return nullptr;
}

ILKTextView* CLKDoc::GetOutputView() const {
    for (CView* v : Views())
        if (auto* t = dynamic_cast<ILKTextView*>(v); t && t->Kind() == ViewKind::Target)
            return t;
    return nullptr;
}

// Null when the active view is neither the source nor the target. The comparison goes through
// AsView, because the active view is known only as a CView.
ILKTextView* CLKDoc::GetActiveTextView() const {
    CLKApp* app = CLKApp::Instance();
    ILKFrame* frame = app ? app->MainFrame() : nullptr;
    if (!frame)
        return nullptr;
    CView* active = frame->FrameWindow()->GetActiveView();
    if (!active)
        return nullptr;
    for (ILKTextView* t : {GetInputView(), GetOutputView()})
        if (t && t->AsView() == active)
            return t;
    return nullptr;
}

// Closing takes one of two ways. With an assistant pane the first attempt shows its page and sets
// close mode 1, and the frame closes only if both change counters are 0; an attempt made in mode
// 1, or without the pane, asks about each view in turn. A null frame takes the first way without
// any assistant.
bool CLKDoc::CanCloseFrame(ILKFrame* frame) {
    ILKTextView* source = GetInputView();
    ILKTextView* target = GetOutputView();
    bool stopped = false;
    if (frame) {
        frame->ClearCollectStatistics();
        if (frame->IsTranslationRunning()) {
            // The run is ended before the change counters are looked at, so that they are not
            // judged while a translation is still going on.
            frame->FinishTranslation(source);
            stopped = true;
        }
    }
    // A run stopped for closing does not go on when the window stays open:
    // the user is told so rather than left with half a translation.
    const auto staysOpen = [&] {
        if (stopped) {
            CLKApp* app = CLKApp::Instance();
            MessageBox(ResString(IDS_TRANSLATION_STOPPED_RESTART), ResString(IDS_CAPTION),
                       MB_ICONINFORMATION, app ? app->MainWindow() : nullptr);
        }
        return false;
    };
    if (!frame || (frame->HasAssistantPane() && frame->CloseMode() != 1)) {
        // First attempt: the assistant's closing page offers saving; the
        // frame closes now only when nothing is changed.
        if (frame) {
            // a page in a hidden pane would leave the user waiting for
            // something to happen
            if (!frame->AssistantPageVisible())
                frame->ShowAssistantForClosing();
            frame->SetCloseMode(1);
        }
        if ((source && source->ChangeCounter() != 0) || (target && target->ChangeCounter() != 0))
            return staysOpen();
        return true;
    }
    // The source is asked about first, so a cancel at the target leaves the source already saved.
    // An answer other than cancel or yes goes on without saving.
    for (ILKTextView* view : {source, target}) {
        if (!view)
            continue;
        const int answer = view->PromptSaveChanges();
        if (answer == IDCANCEL)
            return staysOpen();
        if (answer == IDYES) {
            view->OnFileSave();
            // A counter that is still not 0 after saving means the text was not written, so
            // closing stops here rather than lose it.
            if (view->ChangeCounter() != 0)
                return staysOpen();
        }
        view->SaveViewState(0);
    }
    return true;
}

bool CLKDoc::OnSaveDocument(const QString& path) {
    ILKTextView* target = GetOutputView();
    if (!target)
        return false;
    CLKApp* app = CLKApp::Instance();
    QWidget* main = app ? app->MainWindow() : nullptr;
    const QString caption = main ? main->windowTitle() : QString();
    const int error = target->SaveToFile(path);
    const QString own = target->FilePath();
    if (!own.isEmpty())
        SetPathName(own);
    else
        SetPathName(target->FileFormat() == kFormatRtf ? QStringLiteral("Mail.RTF")
                                                       : QStringLiteral("Mail.TXT"));
    // Puts back the caption read before the save, so that setting the path name leaves no trace in
    // the window title.
    if (main)
        main->setWindowTitle(caption);
    if (error != 0) {
        // The save failed: say so instead of reporting a written file (a
        // negative value is a save the user cancelled: it needs no word).
        if (error > 0)
            ShowErrorBox(main, error);
        return false;
    }
    return true;
}

bool CLKDoc::OnFileSendMail() {
    ILKTextView* target = GetOutputView();
    if (!target)
        return false;
    // A folder of our own (mode 0700, fresh name): a shared fixed folder could
    // belong to someone else and hold links that lead the save elsewhere.
    if (!m_mailFolder || !m_mailFolder->isValid())
        m_mailFolder = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/larkspire-mail-XXXXXX");
    // A valid folder is kept for later mails; this fails only when a new one could not be created.
    if (!m_mailFolder->isValid())
        return false;
    const QString folder = m_mailFolder->path();
    const QString own = target->FilePath();
    // A target stored as "texts/letter.rtf" is attached as "letter.rtf"; an unnamed one gets its
    // name from the format.
    const QString name = !own.isEmpty()                       ? QFileInfo(own).fileName()
                         : target->FileFormat() == kFormatRtf ? QStringLiteral("Mail.RTF")
                                                              : QStringLiteral("Mail.TXT");
    const QString path = folder + "/" + name;
    // Never write through a link, even one of our own making.
    if (QFileInfo(path).isSymLink() && !QFile::remove(path))
        return false;
    if (!OnSaveDocument(path))
        return false;
    // The written file must outlast this call, since the address carries only its path; it stays
    // until the folder goes.
    QUrl url(QStringLiteral("mailto:"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), name);
    query.addQueryItem(QStringLiteral("attach"), path);
    url.setQuery(query);
    return ShellOpenUrl(url);
}

// The radio buttons carry their ids as object names, and OnOK finds them by these, so the two id
// lists must agree.
CChoiceDlg::CChoiceDlg(QWidget* parent) : QDialog(parent) {
    auto* layout = new QVBoxLayout(this);
    for (int id : {141, 142, 143}) {
        auto* r = new QRadioButton(QString::number(id), this);
        r->setObjectName(QString::number(id));
        r->setAutoExclusive(true);
        layout->addWidget(r);
    }
    findChild<QRadioButton*>(QStringLiteral("141"))->setChecked(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CChoiceDlg::OnOK);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// With 143 chosen the dialog ends with 1. Choosing 142 ends it with 0, the code QDialog also uses
// for a cancel, so callers tell the two apart by Result(), which stays -1 until a choice has been
// accepted.
void CChoiceDlg::OnOK() {
    static const std::pair<int, int> results[] = {{141, 3}, {142, 0}, {143, 1}};
    for (auto [id, result] : results)
        if (findChild<QRadioButton*>(QString::number(id))->isChecked()) {
            m_result = result;
            done(result);
            return;
        }
}

bool CChoiceDlg::event(QEvent* e) {
    // The help request is answered and nothing else happens.
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F1)
        return true;
    return QDialog::event(e);
}

} // namespace lark
