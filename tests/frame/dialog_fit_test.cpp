// The program's dialogs, opened in German, English and French: no title,
// label, button, tab or column header is cut off.
#include "app/about_dlg.h"
#include "controls/error_dialog.h"
#include "msglist/message_dialog.h"
#include "outside/acquirekit/candidates_dialog.h"
#include "outside/lexpanes32/dict_settings.h"
#include "outside/lexpanes32/options.h"
#include "outside/lexwright/dict_dialog.h"
#include "outside/lexwright/user_entry_dialog.h"
#include "outside/lksettings/lksettings.h"
#include "outside/recallpane/dialogs.h"
#include "outside/recallpane/recallpane.h"
#include "outside/sayingsbook/idiom_dialog.h"
#include "outside/voicekit/voicekit.h"
#include "panes/dialogs/format_tab_dlg.h"
#include "panes/long_text/fast_trans.h"
#include "panes/long_text/html_dlg.h"
#include "panes/scenarios/projekt_dlg.h"
#include "platform/help_viewer.h"
#include "platform/res_string.h"
#include "platform/textctl/paragraph_dialog.h"
#include "platform/work_progress.h"
#include "programs/dictionary/tovak_dialog.h"
#include "services/subject_areas/subject_areas.h"
#include "services/unknown_words/unknown_words_dialog.h"
#include "support/string_tables.h"
#include "views/document_files.h"
#include "views/find_replace.h"
#include "views/page_setup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace lark;

namespace {

// Gives a caption as it is drawn. Anything from a tab on is cut, a doubled "&" is parked as
// character 1 while single ones are removed, and then comes back as one "&". So "Save && &Close"
// followed by a tab and "Ctrl+S" becomes "Save & Close".
QString plain(QString text) {
    text = text.section('\t', 0, 0);
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove('&');
    text.replace(QChar(1), QChar('&'));
    return text;
}

// The texts of `dialog` that do not fit the room their control has.
QStringList cutTexts(QWidget* dialog) {
    // Gathers every misfit instead of stopping at the first, each with the pixels it needs and
    // has. Only visible controls are measured, so the pages of a tabbed dialog must be brought to
    // the front one by one by the caller.
    QStringList cut;
    const auto check = [&](const QString& what, const QString& text, int need, int room) {
        if (!text.isEmpty() && need > room)
            cut << QStringLiteral("%1 \"%2\" needs %3 px, has %4")
                       .arg(what, text)
                       .arg(need)
                       .arg(room);
    };
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        // A label that wraps, holds markup or has several lines may rightly be narrower than its
        // whole text in one line. Measuring it that way would report cuts that are not there, so
        // such labels are left out.
        if (!label->isVisible() || label->wordWrap() || label->textFormat() == Qt::RichText ||
            label->text().contains('<') || label->text().contains('\n'))
            continue;
        const QString text = plain(label->text());
        check(QStringLiteral("label"), text, label->fontMetrics().horizontalAdvance(text),
              label->contentsRect().width());
    }
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        // Buttons whose parent is a tab bar are its scroll arrows and the like, not captions of
        // the dialog. For ordinary buttons 8 pixels are added to the text width for the edge.
        if (!button->isVisible() || button->text().isEmpty() ||
            qobject_cast<QTabBar*>(button->parentWidget()))
            continue;
        // A check box or radio button needs room for its mark too: its size hint.
        check(QStringLiteral("button"), plain(button->text()),
              qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button)
                  ? button->sizeHint().width()
                  : button->fontMetrics().horizontalAdvance(plain(button->text())) + 8,
              button->width());
    }
    for (QTabBar* tabs : dialog->findChildren<QTabBar*>()) {
        // The bar's size hint is the width of all its tabs, and a misfit is reported under the
        // name of the last tab, the first to be pushed out. Without tabs that name is empty and
        // the check passes over it.
        if (!tabs->isVisible())
            continue;
        // All tabs side by side, none behind the scroll arrows.
        check(QStringLiteral("tab bar"), tabs->tabText(tabs->count() - 1), tabs->sizeHint().width(),
              tabs->width());
        for (int i = 0; i < tabs->count(); ++i) {
            const QString text = plain(tabs->tabText(i));
            check(QStringLiteral("tab"), text, tabs->fontMetrics().horizontalAdvance(text),
                  tabs->tabRect(i).width() - 8);
        }
    }
    for (QHeaderView* header : dialog->findChildren<QHeaderView*>()) {
        if (!header->isVisible() || header->orientation() != Qt::Horizontal || !header->model())
            continue;
        for (int i = 0; i < header->count(); ++i) {
            // A hidden column has the width 0 and would be reported as cut although nobody sees
            // it.
            if (header->isSectionHidden(i))
                continue;
            const QString text =
                header->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
            check(QStringLiteral("column"), text, header->fontMetrics().horizontalAdvance(text) + 8,
                  header->sectionSize(i));
        }
    }
    // The title bar holds the title, the window's icon and its buttons.
    const QString title = dialog->windowTitle();
    // A title of 200 pixels therefore asks for a dialog at least 310 wide. The window system draws
    // the title in its own font, so measuring it with the dialog's font is an approximation.
    check(QStringLiteral("title"), title, dialog->fontMetrics().horizontalAdvance(title) + 110,
          dialog->width());
    return cut;
}

// A named way to open one window. The caller puts the result into a unique_ptr and so owns it; the
// windows are made without a parent that could delete them too. The language numbers used here are
// 0 for German, 1 for English and 4 for French.
struct Opener {
    const char* name;
    std::function<QWidget*(int guiLang)> open;
};

// The Windows language id the speech library takes for an interface language.
int langIdOf(int guiLang) {
    // These are the Windows ids for German, French and English. Any number other than 0 and 4 ends
    // up with English.
    return guiLang == 0 ? 1031 : guiLang == 4 ? 1036 : 1033;
}

// The voice settings, the dictionary editor with its entry dialog, the
// paragraph dialog and the dictionary program's window.
QList<Opener> voiceDictionaryAndParagraphOpeners() {
    return {
        {"voice settings",
         [](int gui) -> QWidget* {
             // The library is given its language pair before the settings dialog is made.
             voicekit::voicekit_a_initlangdir(voicekit::kGerman, voicekit::kFrench);
             return voicekit::CreateSettingsDialog(langIdOf(gui), nullptr);
         }},
        {"dictionary editor",
         [](int) -> QWidget* {
             // The editor is not constructed here: the library opens its own window, which is then
             // fetched from it. The caller's unique_ptr destroys that window as well, so the next
             // call has to start with a new one.
             lexwright::StartDictDlg(0, 0, 1, nullptr, QStringLiteral("Haus"));
             return lexwright::DictDlgWindow();
         }},
        {"dictionary entry",
         [](int) -> QWidget* {
             lexwright::UserEntry entry;
             entry.languagePair = 0;
             entry.word = QStringLiteral("Haus");
             return new lexwright::UserEntryDialog(nullptr, entry, {});
         }},
        {"paragraph", [](int) -> QWidget* { return new ParagraphDialog(); }},
        {"dictionary program",
         [](int) -> QWidget* {
             auto* window = new tovak::TovakDialog(QStringLiteral("tLexStudio"));
             // The look-up comes before the window is handed over, so it is measured and read with
             // a word loaded.
             window->LookUp(0, QStringLiteral("Haus"));
             return window;
         }},
    };
}

// The texts a reader sees in a window: title, labels, buttons, group boxes
// and column headings, without access marks.
QStringList shownTexts(QWidget* window) {
    // Takes visible controls only, so of a tabbed window just the page in front. Labels with
    // markup are passed over because their source text is not what the reader sees.
    QStringList texts{window->windowTitle()};
    for (QLabel* label : window->findChildren<QLabel*>())
        if (label->isVisible() && !label->text().contains('<'))
            texts << plain(label->text());
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (button->isVisible())
            texts << plain(button->text());
    for (QGroupBox* box : window->findChildren<QGroupBox*>())
        if (box->isVisible())
            texts << plain(box->title());
    for (QHeaderView* header : window->findChildren<QHeaderView*>())
        if (header->isVisible() && header->orientation() == Qt::Horizontal && header->model())
            for (int i = 0; i < header->count(); ++i)
                texts << header->model()->headerData(i, Qt::Horizontal).toString();
    // Controls without a caption would otherwise count towards the least number of texts the tests
    // ask for, and would also appear as texts without a mark.
    texts.removeAll(QString());
    return texts;
}

// Gives each test its own settings directory, the libraries the dialogs draw on, the help key and
// a fixed font. No translation engine is loaded, so dialogs that take a translator get -1.
class DialogFit : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Both variables have to be set before the options are initialised, which look for their
        // directory there. Otherwise the tests would read and write the settings of the user
        // running them.
        qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
        qputenv("XDG_DATA_HOME", (dir.path() + "/data").toUtf8());
        // The options come first, as the libraries set up below rely on them. If they fail to
        // start, the assertion ends the set-up here.
        ASSERT_NE(lksettings::_InitOptionen(lksettings::QESstring("tlarkstudio"),
                                            lksettings::QESstring("release12"), {}, {}),
                  nullptr);
        lksettings::_InitUebersetzer({});
        lksettings::_InitLKGui({});
        lksettings::_InitSatzarchiveCLT({}); // the options' archive page too
        InstallDialogHelp();                 // as the program does at start-up
        // The font the program shows under X on this system, not the
        // smaller one of the offscreen platform.
        font = QApplication::font();
        // The measured widths depend on this font, so it is fixed before any dialog is made. It
        // holds for the whole application, which is why the former one is kept and put back in
        // TearDown.
        QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    }
    void TearDown() override {
        QApplication::setFont(font);
        // The language too is shared by the whole program. A test that ends in French would
        // otherwise leave the next one in French.
        SetResourceLanguage(ResLanguage::English);
        lksettings::_ExitOptionen();
    }
    QTemporaryDir dir;
    QFont font;
};

} // namespace

// Goes through every language, every dialog and every tab page. A misfit is recorded and the run
// goes on, so one run lists all texts that are too long.
TEST_F(DialogFit, NoTextIsCutInAnyLanguage) {
    // Static, so that the openers can use it without a capture and so that it outlives each dialog
    // that holds its address.
    static TabRecord tabs;
    QList<Opener> openers = {
        {"about", [](int) -> QDialog* { return new CAboutDlg(QStringLiteral("larkfull")); }},
        {"translation options",
         [](int gui) -> QDialog* {
             return new lexpanes32::COptionsDialog(-1, nullptr, relay32::OPTION{}, 0, gui);
         }},
        {"dictionary settings",
         [](int gui) -> QDialog* {
             return new lexpanes32::CDictSettingsDialog(0, gui, {}, nullptr);
         }},
        {"HTML file", [](int) -> QDialog* { return new CHtmlDlg(-1); }},
        {"performance translation", [](int) -> QDialog* { return new CFastTrans(-1); }},
        {"idioms",
         [](int gui) -> QDialog* { return new sayingsbook::CIdiomDialog(0, gui, nullptr); }},
        {"dictionary suggestions",
         [](int gui) -> QDialog* { return new acquirekit::CDictCandidatesDialog(gui, nullptr); }},
        {"archive look-up", [](int) -> QDialog* { return new recallpane::LookUpDialog(nullptr); }},
        {"archive settings",
         [](int) -> QDialog* { return new recallpane::OptionsDialog(nullptr); }},
        {"archive import",
         [](int) -> QDialog* { return new recallpane::TransferDialog(nullptr, true); }},
        {"archive merge", [](int) -> QDialog* { return new recallpane::MergeDialog(nullptr, 0); }},
        {"archive invert", [](int) -> QDialog* { return new recallpane::InvertDialog(nullptr); }},
        {"subject areas",
         [](int gui) -> QDialog* {
             auto* d = new CTechVocDlg(nullptr, gui);
             // The dialog is not started the modal way here, so its initialisation is called by
             // hand before it is shown. Without that its controls would not be set up when they
             // are measured.
             d->OnInitDialog();
             return d;
         }},
        {"scenario manager",
         [](int) -> QDialog* { return new ProjektDlg(nullptr, QStringLiteral("Brochure")); }},
        {"tabs", [](int) -> QDialog* { return new CFormatTabDlg(&tabs); }},
        {"messages", [](int) -> QDialog* { return new CMessageDialog(); }},
    };
    openers << voiceDictionaryAndParagraphOpeners();
    const std::pair<ResLanguage, int> languages[] = {
        {ResLanguage::German, 0}, {ResLanguage::English, 1}, {ResLanguage::French, 4}};
    for (const auto& [language, gui] : languages) {
        // The texts are chosen while a dialog is being built. The language must therefore be set
        // in all three places, string tables, options and archive library, before the first opener
        // runs.
        SetResourceLanguage(language);
        lksettings::GetPOptionen()->GuiLang(gui);
        recallpane::LKTMInit(nullptr, 0, gui, 0);
        for (const Opener& opener : openers) {
            // The dialog is destroyed at the end of each round, so that no two of them are open at
            // the same time.
            std::unique_ptr<QWidget> dialog(opener.open(gui));
            ASSERT_NE(dialog, nullptr) << opener.name;
            dialog->show();
            // Before a window is shown its controls have no final sizes, and the widths read from
            // them would mean nothing.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get())) << opener.name;
            // Every page of a tabbed dialog.
            QList<QTabWidget*> tabbed = dialog->findChildren<QTabWidget*>();
            // A dialog without tabs counts as a single page. Where there are several tab widgets,
            // only the first one found is stepped through.
            const int pages = tabbed.isEmpty() ? 1 : tabbed.first()->count();
            for (int page = 0; page < pages; ++page) {
                if (!tabbed.isEmpty())
                    tabbed.first()->setCurrentIndex(page);
                // The page just brought to the front is laid out by pending events. Measured
                // without them, its controls could still have their old widths.
                QCoreApplication::processEvents();
                const QStringList cut = cutTexts(dialog.get());
                EXPECT_TRUE(cut.isEmpty())
                    << opener.name << " (" << gui << "): " << cut.join("; ").toStdString();
            }
        }
        // The archive library is told its language when it starts, so it is ended and started
        // again for each one.
        recallpane::LKTMEnd();
    }
}

TEST_F(DialogFit, VoiceDictionaryAndParagraphWindowsSpeakTheInterfaceLanguage) {
    // Names and words that read the same in every language.
    const QStringList same = {"OK", "Standard", "Haus", "tLexStudio", "Larkspire"};
    // Each window is opened in English first as the yardstick. Its texts in German and in French
    // are then compared with that list, and a text found in both was not translated.
    for (const Opener& opener : voiceDictionaryAndParagraphOpeners()) {
        QStringList english;
        {
            SetResourceLanguage(ResLanguage::English);
            InstallQtTranslation(ResLanguage::English);
            std::unique_ptr<QWidget> window(opener.open(1));
            window->show();
            // The list lives outside this block, but the window is destroyed at its end. The
            // window in the next language is thus really a new one and not the English one still
            // open.
            english = shownTexts(window.get());
        }
        // A window that showed nothing would pass every comparison, so there must be at least
        // three texts to compare.
        ASSERT_GE(english.size(), 3) << opener.name;
        for (const auto& [language, gui] :
             {std::pair{ResLanguage::German, 0}, std::pair{ResLanguage::French, 4}}) {
            // As the program does at start-up: Qt's own buttons in the language too.
            SetResourceLanguage(language);
            // Qt's own captions, such as those of standard buttons, come from a translator that
            // has to be in place before the window is made.
            InstallQtTranslation(language);
            std::unique_ptr<QWidget> window(opener.open(gui));
            window->show();
            QStringList left;
            for (const QString& text : shownTexts(window.get())) {
                if (!english.contains(text))
                    continue;
                const QStringList words = text.split(
                    QRegularExpression(QStringLiteral("[^\\p{L}]+")), Qt::SkipEmptyParts);
                // An equal text counts only if it has a word of more than two letters that is not
                // on the list of shared words. "OK" is too short and "Haus 12" splits into just
                // "Haus", which is listed; "Speed:" leaves "Speed" and is reported.
                if (std::any_of(words.begin(), words.end(), [&](const QString& w) {
                        return w.size() > 2 && !same.contains(w);
                    }))
                    left << text;
            }
            EXPECT_TRUE(left.isEmpty()) << opener.name << " (" << gui << ") keeps English: \""
                                        << left.join("\", \"").toStdString() << '"';
        }
    }
}

TEST_F(DialogFit, F1InEveryDialogOpensItsOwnHelpPage) {
    static TabRecord tabs;
    QList<Opener> openers = {
        {"about", [](int) -> QDialog* { return new CAboutDlg(QStringLiteral("larkfull")); }},
        {"HTML file", [](int) -> QDialog* { return new CHtmlDlg(-1); }},
        {"performance translation", [](int) -> QDialog* { return new CFastTrans(-1); }},
        {"subject areas",
         [](int gui) -> QDialog* {
             auto* d = new CTechVocDlg(nullptr, gui);
             d->OnInitDialog();
             return d;
         }},
        {"scenario manager",
         [](int) -> QDialog* { return new ProjektDlg(nullptr, QStringLiteral("Brochure")); }},
        {"tabs", [](int) -> QDialog* { return new CFormatTabDlg(&tabs); }},
        {"messages", [](int) -> QDialog* { return new CMessageDialog(); }},
        {"translation options",
         [](int gui) -> QDialog* {
             return new lexpanes32::COptionsDialog(-1, nullptr, relay32::OPTION{}, 0, gui);
         }},
        {"dictionary settings",
         [](int gui) -> QDialog* {
             return new lexpanes32::CDictSettingsDialog(0, gui, {}, nullptr);
         }},
    };
    openers << voiceDictionaryAndParagraphOpeners();
    QStringList pages;
    for (const Opener& opener : openers) {
        std::unique_ptr<QWidget> dialog(opener.open(1));
        dialog->show();
        dialog->activateWindow();
        // The key press is meant for the active window, so it waits until the new dialog has
        // become that.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get())) << opener.name;
        // The viewer keeps its topic from the dialog before. Only a change from that value proves
        // that this key press opened something.
        const QUrl before = HelpViewer::Instance().CurrentTopic();
        QTest::keyClick(dialog.get(), Qt::Key_F1);
        const QUrl topic = HelpViewer::Instance().CurrentTopic();
        // The paragraph counts as part of the page: two dialogs may use the same file if each
        // opens at its own anchor, but not the same place in it.
        const QString page = topic.fileName() + u'#' + topic.fragment(); // a page or a paragraph
        EXPECT_NE(HelpViewer::Instance().CurrentTopic(), before)
            << opener.name << ": F1 did nothing";
        // The index is the general entry page, so landing there means that no page was assigned to
        // the dialog.
        EXPECT_FALSE(page.startsWith("index.html")) << opener.name;
        EXPECT_FALSE(pages.contains(page)) << opener.name << " shares " << page.toStdString();
        pages << page;
        // The viewer has come to the front. It is hidden so that the next dialog can become
        // active; the window itself is used again.
        if (QWidget* viewer = HelpViewer::Instance().Window())
            viewer->hide();
    }
}

namespace {

// The string tables of a language with each text marked by its id, so that
// a window shows which of its texts came from the tables.
QString markedTable(ResLanguage language) {
    // Anything but German and French takes the English table.
    const char* code = language == ResLanguage::German   ? "de"
                       : language == ResLanguage::French ? "fr"
                                                         : "en";
    QFile file(QStringLiteral(":/lark/strings/%1.tsv").arg(QLatin1String(code)));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QStringList lines;
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
        // Only the first tab separates id and text; later ones stay in the text. An entry with the
        // id 12 and the text "Open" becomes 12, tab, "[[12]]Open". Comment lines, lines without a
        // tab and lines with an empty id are kept as they are.
        const qsizetype tab = line.indexOf('\t');
        lines << (line.startsWith('#') || tab <= 0 ? line
                                                   : line.left(tab) + QStringLiteral("\t[[") +
                                                         line.left(tab) + "]]" + line.mid(tab + 1));
    }
    return lines.join('\n');
}

} // namespace

TEST_F(DialogFit, TheseDialogsTakeEveryTextFromTheStringTables) {
    // A text written into a dialog's code (a table of captions per language,
    // a choice by language) shows without a mark. Qt's standard buttons
    // take Qt's own translation and are left out.
    static TabRecord tabs;
    const QList<Opener> openers = {
        {"find",
         [](int) -> QWidget* {
             return new CFindReplaceDialog(true, FR_DOWN, QStringLiteral("a"), QString(), nullptr);
         }},
        {"replace",
         [](int) -> QWidget* {
             return new CFindReplaceDialog(false, 0u, QStringLiteral("a"), QStringLiteral("b"),
                                           nullptr);
         }},
        {"page setup",
         [](int) -> QWidget* {
             auto* d = new CPageSetupDlg();
             d->OnInitDialog();
             return d;
         }},
        {"unknown words pane",
         [](int) -> QWidget* {
             return new CUnknownWordsDialog(CUnknownWordsDialog::IDD_PLAIN, nullptr);
         }},
        {"unknown words window",
         [](int) -> QWidget* {
             return new CUnknownWordsDialog(CUnknownWordsDialog::IDD_CAPTION, nullptr);
         }},
        {"file format", [](int) -> QWidget* { return new CFileFormatDlg(2); }},
        {"tabs", [](int) -> QWidget* { return new CFormatTabDlg(&tabs); }},
        {"graphics library missing", [](int) -> QWidget* { return new CErrorDialog(154); }},
        {"RTF filter missing", [](int) -> QWidget* { return new CErrorDialog(155); }},
    };
    for (ResLanguage language : {ResLanguage::German, ResLanguage::English, ResLanguage::French}) {
        // All three tables are marked in every round, not just that of the language shown. A text
        // taken from another language's table thus still carries a mark and is not mistaken for
        // one written in the code.
        for (ResLanguage table : {ResLanguage::German, ResLanguage::English, ResLanguage::French})
            LoadStringTableForTest(table, markedTable(table));
        SetResourceLanguage(language);
        for (const Opener& opener : openers) {
            // The openers take the interface number and not the ResLanguage value, so it is
            // converted first.
            std::unique_ptr<QWidget> window(opener.open(GuiFromResLanguage(language)));
            window->show();
            QStringList texts = shownTexts(window.get());
            // removeOne() takes out one entry for each standard button, so a control of the
            // dialog's own with the same caption stays in the list. Buttons the dialog added with
            // a text of its own answer NoButton and are checked as well.
            for (QDialogButtonBox* box : window->findChildren<QDialogButtonBox*>())
                for (QAbstractButton* b : box->buttons())
                    if (box->standardButton(b) != QDialogButtonBox::NoButton)
                        texts.removeOne(plain(b->text()));
            // With nothing left to look at the test would pass without having checked anything.
            ASSERT_GE(texts.size(), 2) << opener.name;
            QStringList bare;
            for (const QString& text : texts)
                if (!text.contains(QStringLiteral("[[")))
                    bare << text;
            EXPECT_TRUE(bare.isEmpty())
                << opener.name << " (" << int(language) << ") shows texts of its own: \""
                << bare.join("\", \"").toStdString() << '"';
        }
        // This caption belongs to none of the windows opened above, so it is asked for directly,
        // once in each language.
        EXPECT_TRUE(WorkProgress::CancelText().contains(QStringLiteral("[[")));
    }
    // The marked tables replace the real ones for the whole program. Left in place, they would put
    // the marks into the dialogs of every later test.
    ResetStringTables();
}
