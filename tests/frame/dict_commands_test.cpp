// The Dictionary menu in a real frame with the text views on the engine's
// test lexicon: the online dictionary's query and the update page (only web
// addresses are opened, a missing browser is told), the dictionary
// settings, the idiom look-up with the dictionary of idioms, the word-list
// tools, and the dictionary candidates fed unit by unit.
#include "app/lk_app.h"
#include "loop_fixture.h"
#include "model/internal_translation_unit.h"
#include "outside/acquirekit/acquirekit.h"
#include "outside/acquirekit/candidates_dialog.h"
#include "outside/lexpanes32/dict_settings.h"
#include "outside/lexwright/word_list.h"
#include "outside/sayingsbook/idiom_dialog.h"
#include "outside/tonguekit/tonguekit.h"
#include "platform/profile.h"
#include "platform/res_string.h"
#include "support/dialog_hook.h"
#include "support/message_box_recorder.h"
#include "support/shell_recorder.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSettings>
#include <QStatusBar>
#include <QTableWidget>
#include <QUrlQuery>

namespace lark {
namespace {

// Drives the Dictionary commands through a live frame while recorders stand in for the browser and
// the message boxes, so a test reads back which address was requested and what the user was told.
// The fixture points the configuration and data directories into the test's own directory and
// plants a fake idiom service before the frame is built; TearDown takes these hooks away again.
// Tests put text into the source or target view, place the caret, run a handler, then check
// recorders, dialogs and stored data. DictCandidates adds a finished translation run, since
// candidates are collected from translation units.
class DictCommands : public test_support::LoopFrame {
protected:
    // The environment and the services hook have to be in place before the frame is created,
    // because the hook runs while the frame collects its services.
    void BeforeFrame() override {
        LoopFrame::BeforeFrame();
        qputenv("XDG_CONFIG_DIRS", dir.filePath("etc").toUtf8());
        qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
        CMainFrame::SetServicesSetup([this](FrameServices& services) {
            auto idioms = std::make_unique<FakeIdioms>();
            // The raw pointer is taken before the move. The frame's services own the fake from
            // then on, so fakeIdioms may be used only while the frame lives.
            fakeIdioms = idioms.get();
            services.idioms = std::move(idioms);
        });
    }
    void TearDown() override {
        // The tests install callbacks that capture their own local variables by reference. Those
        // locals are gone by now, so the callbacks are replaced with empty ones before anything
        // else can call them.
        lexwright::SetFileChooser({});
        lark::test_support::AnswerDialogs<lexpanes32::CDictSettingsDialog>({});
        // The idiom and candidates windows are reached through free functions, not through the
        // frame, and can still be open when a test ends. Deleting them here keeps them from
        // showing up in the next test, which may expect no window at all.
        if (QDialog* d = sayingsbook::IdiomDialogWindow())
            delete d;
        if (QDialog* d = acquirekit::DictCandidatesDialog())
            delete d;
        LoopFrame::TearDown();
        // The setup callback captures this fixture. Left installed, it would write fakeIdioms into
        // a destroyed object when the next frame is built.
        CMainFrame::SetServicesSetup({});
        qunsetenv("XDG_CONFIG_DIRS");
    }
    // What the installation wrote for the machine (the online dictionary).
    void SetMachineValues(const QString& url, const QString& token) {
        QDir().mkpath(dir.filePath("etc/Larkspire"));
        QSettings ini(dir.filePath("etc/Larkspire/machine.ini"), QSettings::IniFormat);
        const QString group = QStringLiteral("Software/kestrane/tlarkstudio/release12/");
        ini.setValue(group + "OnlineDictURL", url);
        ini.setValue(group + "OnlineDictToken", token);
    }
    // The guard covers just the selection change and ends with the helper, so the command under
    // test runs outside system mode.
    void Caret(CLKView* view, int at) {
        SystemModeGuard guard(view);
        view->SetSelection(at, at);
    }
    // The end is exclusive: 29 to 37 selects the eight characters 29 to 36.
    void Select(CLKView* view, int from, int to) {
        SystemModeGuard guard(view);
        view->SetSelection(from, to);
    }

    // Answers a look-up with whatever the test put into hits, ignoring direction and limit, and
    // keeps the sentence and the thresholds it was given in call order.
    struct FakeIdioms : IIdiomService {
        QList<IdiomHit> hits;
        QList<int> thresholds;
        QString asked;
        QList<IdiomHit> LookUp(int, const QString& sentence, long) override {
            asked = sentence;
            return hits;
        }
        void SetThreshold(int percent) override { thresholds << percent; }
    };
    FakeIdioms* fakeIdioms = nullptr;
};

// The dt field takes the German word and en the word of the other language, so the field follows
// from direction and side together. Direction 0 with the source side fills dt, the target side
// fills en; direction 1 turns this round, and its source word "it's" lands in en. Characters are
// encoded as single Latin-1 bytes, so "ß" becomes %DF and not the two bytes of UTF-8. Direction 3
// has no dictionary: the word is dropped and just the language remains.
TEST_F(DictCommands, QueryCarriesLanguageWordAndDirectionEncoded) {
    lksettings::COptionen* options = lksettings::GetPOptionen();
    const struct {
        int guiLang, direction, sourceSide;
        QString word;
        const char* query;
    } cases[] = {
        {0, 0, 1, QStringLiteral("Straße"), "?lang=de&dt=Stra%DFe&en=&dir=GE"},
        {0, 0, 0, QStringLiteral("main road"), "?lang=de&dt=&en=main+road&dir=GE"},
        {1, 1, 1, QStringLiteral("it's"), "?lang=en&dt=&en=it%27s&dir=EG"},
        {4, 5, 1, QStringLiteral("Bär"), "?lang=fr&dt=B%E4r&en=&dir=GF"},
        {4, 5, 0, QStringLiteral("ours"), "?lang=fr&dt=&en=ours&dir=GF"},
        {3, 7, 1, QStringLiteral("été"), "?lang=en&dt=&en=%E9t%E9&dir=FG"},
        {2, 3, 1, QStringLiteral("casa"), "?lang=es"},
    };
    for (const auto& c : cases) {
        // Interface language and direction are set separately, since the language decides lang
        // alone: 0 gives de, 1 and 3 give en, 2 gives es and 4 gives fr.
        frame->m_nGuiLang = c.guiLang;
        options->SetTransDir(c.direction);
        const QUrl url = frame->OnlineDictionaryQuery(c.word, c.sourceSide);
        EXPECT_EQ(url.scheme(), QStringLiteral("https"));
        // Compares from the first question mark on, so the table does not depend on the built-in
        // address. The fully encoded form is needed because a decoded one would hide how the word
        // was escaped.
        EXPECT_EQ(url.toString(QUrl::FullyEncoded).section(u'?', 1).prepend(u'?'),
                  QLatin1String(c.query))
            << c.word.toStdString();
    }
    // The stored address keeps its own query; the token is encoded so that
    // none of its characters ends the query.
    SetMachineValues(QStringLiteral("https://dict.example.org/q?src=lark"),
                     QStringLiteral("a&b#c d"));
    frame->m_nGuiLang = 1;
    options->SetTransDir(0);
    const QUrl url = frame->OnlineDictionaryQuery(QStringLiteral("Haus"), 1);
    // As the stored address already has a query, the parameters are joined with "&" instead of a
    // second "?". The token comes last, with "&" as %26, "#" as %23 and the blank as "+".
    EXPECT_EQ(url.toString(QUrl::FullyEncoded),
              QStringLiteral(
                  "https://dict.example.org/q?src=lark&lang=en&dt=Haus&en=&dir=GE&t=a%26b%23c+d"));
}

// Covers three ways to the word: a caret inside it, a selection that includes punctuation, and a
// caret in the target view. The active view decides the side, which is why the last look-up
// arrives in the en field.
TEST_F(DictCommands, WebLookUpTakesTheWordAtTheCaretWithoutItsPunctuation) {
    SetText(source, QStringLiteral("Der Kunde, der zahlt. Er hat bezahlt! Gut."));
    frame->SetActiveView(source);
    frame->m_nGuiLang = 1;
    ShellRecorder shell;
    Caret(source, 6); // in "Kunde", a comma follows
    ASSERT_TRUE(frame->Commands()->Execute(CMainFrame::ID_WEB_LOOKUP));
    Select(source, 29, 37); // "bezahlt!"
    frame->OnWebLookUp();
    frame->SetActiveView(target);
    SetText(target, QStringLiteral("The customer."));
    Caret(target, 6);
    frame->OnWebLookUp();
    // An assertion and not an expectation, because the checks below index into the requests and
    // would read past the end if one were absent.
    ASSERT_EQ(shell.Requests().size(), 3u);
    const auto dt = [&](size_t i) {
        return QUrlQuery(shell.Requests()[i].url).queryItemValue(QStringLiteral("dt"));
    };
    EXPECT_EQ(dt(0), QStringLiteral("Kunde"));
    EXPECT_EQ(dt(1), QStringLiteral("bezahlt"));
    EXPECT_EQ(QUrlQuery(shell.Requests()[2].url).queryItemValue(QStringLiteral("en")),
              QStringLiteral("customer"));
}

// Each block has its own recorders, so the counts start from zero and the boxes of the first case
// do not mix with those of the second.
TEST_F(DictCommands, OnlyWebAddressesAreOpenedAndAMissingBrowserIsTold) {
    SetText(source, QStringLiteral("Haus"));
    frame->SetActiveView(source);
    {
        // An address the installation key holds that is no web address.
        SetMachineValues(QStringLiteral("file:///usr/bin/xterm"), QString());
        ShellRecorder shell;
        MessageBoxRecorder boxes;
        frame->OnWebLookUp();
        EXPECT_TRUE(shell.Requests().empty());
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        // The message carries a placeholder that is filled in before it is shown, so just the part
        // of the resource text before the first "%" can be compared.
        EXPECT_TRUE(boxes.Boxes()[0].text.startsWith(ResString(61600).section(u'%', 0, 0)));
    }
    {
        // With an empty stored address the built-in one is used, while the token still comes from
        // the machine's values.
        SetMachineValues(QString(), QStringLiteral("secret42"));
        ShellRecorder shell(false); // nothing could open it
        MessageBoxRecorder boxes;
        EXPECT_FALSE(frame->CallWebLarkspire(QStringLiteral("Haus"), 1));
        ASSERT_EQ(shell.Requests().size(), 1u);
        EXPECT_TRUE(shell.Requests()[0].url.toString().contains(QStringLiteral("t=secret42")));
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_TRUE(boxes.Boxes()[0].text.contains(QStringLiteral("No web browser")));
        // The address is shown for the user to open it, without the token.
        EXPECT_TRUE(boxes.Boxes()[0].text.contains(QStringLiteral("dt=Haus")));
        EXPECT_FALSE(boxes.Boxes()[0].text.contains(QStringLiteral("secret42")));
    }
}

// Without an entry of the user's own the page is built in and differs by interface language, here
// 0 against 4. Once Update/Site is written, that entry is used instead.
TEST_F(DictCommands, UpdatePageDependsOnTheLanguageAndMustBeAWebAddress) {
    ShellRecorder shell;
    MessageBoxRecorder boxes;
    frame->m_nGuiLang = 0;
    frame->OnGotoWebsite();
    frame->m_nGuiLang = 4;
    frame->OnGotoWebsite();
    ASSERT_EQ(shell.Requests().size(), 2u);
    EXPECT_EQ(shell.Requests()[0].url.scheme(), QStringLiteral("https"));
    EXPECT_NE(shell.Requests()[0].url, shell.Requests()[1].url);
    // The user's own entry: a program path is refused, an empty entry does
    // nothing, a web address is opened.
    WriteProfileString(QStringLiteral("Update"), QStringLiteral("Site"),
                       QStringLiteral("/usr/bin/xterm"));
    frame->OnGotoWebsite();
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    // A single blank counts as empty: it adds neither a box nor a request, as the totals of three
    // requests and one box at the end confirm.
    WriteProfileString(QStringLiteral("Update"), QStringLiteral("Site"), QStringLiteral(" "));
    frame->OnGotoWebsite();
    // Plain http is accepted as well as https.
    WriteProfileString(QStringLiteral("Update"), QStringLiteral("Site"),
                       QStringLiteral("http://intranet.example/larkspire"));
    frame->OnGotoWebsite();
    ASSERT_EQ(shell.Requests().size(), 3u);
    EXPECT_EQ(shell.Requests()[2].url.host(), QStringLiteral("intranet.example"));
    EXPECT_EQ(boxes.Boxes().size(), 1u);
}

TEST_F(DictCommands, DictionarySettingsOpenAdditionalDictionariesForTheTranslator) {
    // A lexicon the engine can read as an additional dictionary, and a file
    // it cannot.
    const QString extra = dir.filePath("extra.lex");
    ASSERT_TRUE(QFile::copy(relay32::LexiconPath(0), extra));
    const QString junk = dir.filePath("junk.lex");
    {
        // The inner block closes the file, so its content is on disk before the dialog tries to
        // read it.
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a lexicon");
    }
    MessageBoxRecorder boxes;
    // Starts at -1 so that a dialog that never opened is told apart from one that opened with an
    // empty list, which gives 0.
    int offered = -1;
    // The callback acts on the dialog in place of the user; returning true accepts it and false
    // cancels it. The additions are therefore stored only because this one returns true.
    lark::test_support::AnswerDialogs<lexpanes32::CDictSettingsDialog>(
        [&](lexpanes32::CDictSettingsDialog& dialog) {
            offered = dialog.List()->count();
            EXPECT_FALSE(dialog.AddDictionary(junk));
            EXPECT_TRUE(dialog.AddDictionary(extra));
            EXPECT_FALSE(dialog.AddDictionary(extra)) << "listed already";
            return true;
        });
    frame->OnDictionarySettings();
    EXPECT_EQ(offered, 0);
    // Three additions were tried and two were refused, yet there is one box: the unreadable file
    // is reported, while the duplicate is turned down silently.
    ASSERT_EQ(boxes.Boxes().size(), 1u) << "the file that is no dictionary is told";
    const auto stored = lexpanes32::AdditionalDictionaries();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].path, QFileInfo(extra).absoluteFilePath());
    EXPECT_TRUE(stored[0].active);
    EXPECT_TRUE(frame->GetDictsHumanText().contains(QStringLiteral("extra")));
    // Cancel keeps what was stored.
    lark::test_support::AnswerDialogs<lexpanes32::CDictSettingsDialog>(
        [](lexpanes32::CDictSettingsDialog& dialog) {
            // Emptying the list changes the dialog's own copy; the stored dictionary must survive
            // because the dialog is then cancelled.
            dialog.List()->clear();
            return false;
        });
    frame->OnDictionarySettings();
    EXPECT_EQ(lexpanes32::AdditionalDictionaries().size(), 1);
    // A direction without user dictionaries says so and opens nothing.
    boxes.Clear();
    bool opened = false;
    lark::test_support::AnswerDialogs<lexpanes32::CDictSettingsDialog>(
        [&](lexpanes32::CDictSettingsDialog&) {
            opened = true;
            return false;
        });
    g_nTransDir = 9;
    frame->OnDictionarySettings();
    // The direction is global, so it is put back before the assertions: a failed ASSERT leaves the
    // test at once and would otherwise hand direction 9 to the tests that follow.
    g_nTransDir = 0;
    EXPECT_FALSE(opened);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, ResString(61297));
}

TEST_F(DictCommands, IdiomLookUpFillsTheStatusAndOpensTheIdiomDictionary) {
    ASSERT_NE(fakeIdioms, nullptr);
    SetText(source, QStringLiteral("Das ist gut. Er hat wohl Tomaten auf den Augen! Ja."));
    frame->SetActiveView(source);
    // A hit is the idiom, its translation and the match in percent, which the status text below
    // joins as "idiom - translation (87 %)".
    fakeIdioms->hits = {{QStringLiteral("Tomaten auf den Augen haben"),
                         QStringLiteral("to be blind to what is in front of one"), 87}};
    // Position 25 is the "T" of "Tomaten" in the second sentence, which starts at 13. The look-up
    // has to widen the caret to that whole sentence.
    Caret(source, 25);
    frame->OnIdioms();
    // The marked sentence, without its outer punctuation, was looked up.
    EXPECT_EQ(fakeIdioms->asked, QStringLiteral("Er hat wohl Tomaten auf den Augen"));
    // value() returns 0 for a missing entry, so a threshold that was never set shows as a failed
    // comparison with 45 and not as a crash.
    EXPECT_EQ(fakeIdioms->thresholds.value(0), 45);
    EXPECT_EQ(fakeIdioms->thresholds.value(1), 0);
    EXPECT_EQ(frame->m_strIdioms,
              QStringLiteral("Idiom \t\tTomaten auf den Augen haben - to be blind to what is in "
                             "front of one (87 %)"));
    EXPECT_EQ(frame->m_wndStatusBar->currentMessage(), frame->m_strIdioms);
    auto* dialog = qobject_cast<sayingsbook::CIdiomDialog*>(sayingsbook::IdiomDialogWindow());
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    // The dialog searches for the idiom that was found, not for the sentence it was found in.
    EXPECT_EQ(dialog->SearchField()->text(), QStringLiteral("Tomaten auf den Augen haben"));
    // The item in the first row is dereferenced next, and an empty table would return null for it.
    ASSERT_GE(dialog->List()->rowCount(), 1);
    EXPECT_EQ(dialog->List()->item(0, 0)->text(), QStringLiteral("Tomaten auf den Augen haben"));

    // Nothing found: the status says so, the dialog opens at the sentence;
    // an idiom with a '%' is no format.
    fakeIdioms->hits.clear();
    Caret(source, 3);
    frame->OnIdioms();
    EXPECT_EQ(frame->m_wndStatusBar->currentMessage(), ResString(61403));
    EXPECT_TRUE(frame->m_strIdioms.isEmpty());
    // Read through the pointer taken after the first look-up, so the second one has to reuse the
    // open window instead of making a new one.
    EXPECT_EQ(dialog->SearchField()->text(), QStringLiteral("Das ist gut"));
    // In a printf-style format the "% s" in "100 % sicher" would be taken for a conversion and
    // spoil what follows; the ending "dead sure (50 %)" shows that the text went in as plain data.
    fakeIdioms->hits = {{QStringLiteral("100 % sicher"), QStringLiteral("dead sure"), 50}};
    frame->ShowIdioms(QStringLiteral("100 % sicher"));
    EXPECT_TRUE(frame->m_strIdioms.endsWith(QStringLiteral("dead sure (50 %)")));
}

// Direction 7 gets a message and no window. The final null check relies on TearDown having deleted
// any idiom window of an earlier test.
TEST_F(DictCommands, IdiomDictionaryOfADirectionWithoutIdiomsIsTold) {
    SetText(source, QStringLiteral("Bonjour"));
    g_nTransDir = 7;
    MessageBoxRecorder boxes;
    frame->ShowIdiomsForWord();
    g_nTransDir = 0;
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, ResString(61314));
    EXPECT_EQ(sayingsbook::IdiomDialogWindow(), nullptr);
}

TEST_F(DictCommands, WordListImportTellsWhatWasDoneOrWhyNothingWas) {
    const QString good = dir.filePath("good.tsv");
    const QString bad = dir.filePath("bad.tsv");
    for (const auto& [path, data] :
         {std::pair{good, QByteArray("Blumenkohlfeld\tcauliflower field\tnoun\n")},
          std::pair{bad, QByteArray("Haus\thouse\nTür\n")}}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    QString chosen = bad;
    // The chooser reads the variable at the time of the call, so assigning to chosen picks the
    // answer for the next command. It ignores whether a file is to be opened or saved, and an
    // empty string stands for cancel.
    lexwright::SetFileChooser([&](QWidget*, bool, const QString&) { return chosen; });
    MessageBoxRecorder boxes;
    frame->OnImportWordList();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_TRUE(boxes.Boxes()[0].text.contains(QStringLiteral("unchanged")));
    EXPECT_TRUE(boxes.Boxes()[0].text.contains(QStringLiteral("line 2")));
    // A second view of the same dictionary file the frame writes to. It stays open across both
    // imports and must show the new entry without being reopened.
    lexwright::UserDictionary store;
    ASSERT_TRUE(store.Open(lexwright::UserDictionary::DefaultPath()));
    // Entries are filed under the reverse language pair of direction 0, so looking under the
    // direction itself would not check what the import wrote.
    const int pair = tonguekit::GetReverseLanguagePair(0);
    EXPECT_TRUE(store.Entries(pair).isEmpty());
    chosen = good;
    frame->OnImportWordList();
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_TRUE(boxes.Boxes()[1].text.startsWith(QStringLiteral("1 entries imported")));
    ASSERT_EQ(store.Entries(pair).size(), 1);
    // Export writes them back out; a cancelled chooser does nothing.
    chosen = dir.filePath("out.tsv");
    frame->OnExportWordList();
    QFile out(chosen);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    // Export writes four columns. The imported line had three, so the fourth is empty and the line
    // ends with a tab before the line break.
    EXPECT_TRUE(out.readAll().contains("Blumenkohlfeld\tcauliflower field\tnoun\t\n"));
    chosen.clear();
    frame->OnMergeDictionaries();
    // Two boxes come from the imports and one from the export; the cancelled merge adds none.
    EXPECT_EQ(boxes.Boxes().size(), 3u);
}

// Units over the sentences of a text as a run leaves them.
class DictCandidates : public DictCommands {
protected:
    // The run goes on after OnTransAll returns, so the units may be examined only after waiting
    // for it.
    void TranslateAll() {
        frame->OnTransAll();
        WaitForRun();
    }
    acquirekit::CDictCandidatesDialog* Dialog() { return acquirekit::DictCandidatesDialog(); }
    // Keeps the dialog's order; a negative kind returns the candidates of all kinds.
    QStringList CandidateSources(int kind) {
        QStringList out;
        for (const acquirekit::Candidate& c : Dialog()->Candidates().Items())
            if (kind < 0 || c.kind == kind)
                out << c.source;
        return out;
    }
};

// Compares two independent results of one run: the words listed as unknown after translating, and
// the unknown candidates proposed for the whole text. The lower bounds on words and units keep the
// comparison from passing on an empty list.
TEST_F(DictCandidates, CandidatesOfTheSampleLetterIncludeItsUnknownWords) {
    ASSERT_TRUE(source->LoadFile(QStringLiteral(LARK_SAMPLES "/geschaeftsbrief.rtf"), 1));
    TranslateAll();
    const QStringList unknown = frame->m_pUnknownWordsDlg->Words();
    ASSERT_GE(unknown.size(), 5);
    ASSERT_GT(frame->m_internalTM.numTranslationUnits(), 10);
    Caret(source, 0);
    frame->SetActiveView(source);
    ASSERT_TRUE(frame->Commands()->Execute(CMainFrame::ID_DICTCANDS_WHOLETEXT));
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_TRUE(Dialog()->isVisible());
    const QStringList proposed = CandidateSources(acquirekit::Candidate::Unknown);
    // Absent words are gathered first, so that a failure names them all at once. Case is ignored
    // in the comparison.
    QStringList missing;
    // The list shows each word as "word -> [...]".
    for (const QString& entry : unknown)
        if (const QString word = entry.section(QStringLiteral(" -> "), 0, 0);
            !proposed.contains(word, Qt::CaseInsensitive))
            missing << word;
    EXPECT_TRUE(missing.isEmpty()) << missing.join(u',').toStdString();
    // Unknown words stand first, each with the target words in its place.
    const acquirekit::Candidate& top = Dialog()->Candidates().Items().first();
    EXPECT_EQ(top.kind, acquirekit::Candidate::Unknown);
    EXPECT_FALSE(top.target.isEmpty());
    EXPECT_FALSE(acquirekit::AQ_HasSecondaryTranslator()) << "the run ended its translator";
}

TEST_F(DictCandidates, RunsFollowTheCaretAndTheUnitsPaddingsStayOut) {
    SetText(source, QStringLiteral("Der Mann ist da. Der Kunde zahlt. Die Bank zahlt. Das Haus "
                                   "ist groß. Ich esse."));
    TranslateAll();
    ASSERT_EQ(frame->m_internalTM.numTranslationUnits(), 5);
    frame->SetActiveView(source);
    // The caret in the third sentence: three sentences from there, numbered
    // 1 to 3; the run ends on the last unit.
    Caret(source, 36);
    frame->OnGetDictCands(CMainFrame::ID_DICTCANDS_FROMCARET);
    EXPECT_EQ(Dialog()->Progress()->text(), QStringLiteral("Sentence 3 of 3"));
    EXPECT_EQ(frame->m_internalTM.getCurrentTranslationUnitIndex(),
              frame->m_internalTM.findLastTranslationUnit());
    // The caret in the last unit: "from the caret" has nothing left to do.
    EXPECT_FALSE(frame->Commands()->QueryState(CMainFrame::ID_DICTCANDS_FROMCARET).IsEnabled());
    EXPECT_TRUE(frame->Commands()->QueryState(CMainFrame::ID_DICTCANDS_SENTENCE).IsEnabled());
    // Behind the end of the text: the last unit.
    frame->m_internalTM.setCurrentTranslationUnit(0);
    Caret(source, source->GetTextLength());
    frame->OnGetDictCands(CMainFrame::ID_DICTCANDS_SENTENCE);
    EXPECT_EQ(frame->m_internalTM.getCurrentTranslationUnitIndex(),
              frame->m_internalTM.findLastTranslationUnit());
    EXPECT_EQ(Dialog()->Progress()->text(), QStringLiteral("Sentence 1 of 1"));
    // A unit's text goes over without the blanks of its paddings.
    frame->RemoveAllTranslationUnits();
    SetText(source, QStringLiteral(" Der Kunde zahlt. "));
    SetText(target, QStringLiteral(" The customer pays. "));
    // Boundaries name the last character inclusively: the source has 18 characters, so it runs
    // from 0 to 17, and the target's 20 run from 0 to 19. With one blank of padding at either end,
    // the sentence proper is characters 1 to 16.
    CInternalTranslationUnit* unit = AddUnit(0, 17);
    unit->setTargetBoundaries(0, 19);
    unit->setSourcePadding(1, 1);
    unit->setTargetPadding(1, 1);
    frame->m_internalTM.setCurrentTranslationUnit(0);
    // GetDictCands is called directly here, without the command that would set up the secondary
    // translator, so the test creates it first and destroys it afterwards. A result of 0 means it
    // was created.
    ASSERT_EQ(acquirekit::AQ_CreateSecondaryTranslator(1, 0), 0); // as a run does
    EXPECT_EQ(frame->GetDictCands(), 1);
    acquirekit::AQ_DestroySecondaryTranslator();
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(Dialog()->Sentence(), QStringLiteral("Der Kunde zahlt."));
    // An id the handler does not know goes on to the next handler.
    EXPECT_EQ(frame->OnGetDictCands(CMainFrame::ID_WEB_LOOKUP), 0);
}

} // namespace
} // namespace lark
