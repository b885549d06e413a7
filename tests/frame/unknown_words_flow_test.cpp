// The unknown words from the user's side, in a real frame on the engine and
// hunspell: opening a text checks it (unless the preferences switch that
// off), the list's buttons act on the found words, suggestions wait from the
// 25th word on, the user word list file goes with the project, and the
// dictionaries' subject tags decide the subject area of a text.
#include "app/projekt.h"
#include "field_fixture.h"
#include "frame/unknown_words_pane.h"
#include "outside/lexwright/dict_dialog.h"
#include "platform/res_string.h"
#include "platform/textctl/text_format.h"
#include "support/message_box_recorder.h"
#include "views/document_files.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QStringDecoder>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace lark {
namespace {

class UnknownWordsFlow : public test_support::FieldFrame {
protected:
    void BeforeFrame() override {
        CMainFrame::PaneFactories panes;
        // The layout with the Replace button; the others are driven directly.
        panes.unknownWords = [](CMainFrame* f, int) {
            return CreateUnknownWordsPane(f, CUnknownWordsDialog::IDD_PLAIN);
        };
        CMainFrame::SetPaneFactories(panes);
    }
    void SetUp() override {
        FieldFrame::SetUp();
        if (HasFatalFailure())
            return;
        frame->ClearBusyFlags();
        // Preferences of this test only: nothing switched off.
        frame->m_strDesignDir = files.path() + u'/';
        dialog = dynamic_cast<CUnknownWordsDialog*>(frame->m_pUnknownWordsDlg);
        ASSERT_NE(dialog, nullptr);
    }
    void TearDown() override {
        lexwright::StopDictDlg(0);
        SetFileDialogFunction({});
        CurrentProjekt() = CProjekt();
        FieldFrame::TearDown();
        CMainFrame::SetPaneFactories({});
    }
    void WaitForEnd(int timeoutMs = 30000) {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !frame->SpellSearchRunning(); }, timeoutMs));
    }
    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = files.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // File Open in the source view, the file chosen in the dialog.
    void Open(const QString& path) {
        SetFileDialogFunction([path](QWidget*, const FileDialogRequest&) {
            return FileDialogAnswer{true, path, 0};
        });
        source->OnFileOpen();
        SetFileDialogFunction({});
    }
    bool Marked(const QString& text, const QString& word, int from = 0) const {
        const int at = int(text.indexOf(word, from));
        if (at < 0)
            return false;
        for (int i = at; i < at + word.size(); ++i)
            if (!source->Control()->HasUnknownWordAt(i))
                return false;
        return true;
    }
    int Row(const QString& entry) const {
        const auto items = dialog->List()->findItems(entry, Qt::MatchExactly);
        return items.isEmpty() ? -1 : dialog->List()->row(items.first());
    }
    void Select(const QString& entry) {
        const int row = Row(entry);
        ASSERT_GE(row, 0) << entry.toStdString() << " in " << Entries().toStdString();
        dialog->List()->setCurrentRow(row);
    }
    QString Entries() const { return dialog->Words().join(u'|'); }
    void Prefs(const QByteArray& helpers) {
        Write(QStringLiteral("UsrPrefs.cfg"), "[Helpers]\r\n" + helpers + "\r\n");
    }

    QTemporaryDir files;
    CUnknownWordsDialog* dialog = nullptr;
    MessageBoxRecorder boxes;
};

// Two typos (one of them twice) and a word the dictionary spells otherwise.
const QByteArray kLetter = "Der Kunde hat die Rechnng nicht bezahlt. Das Haus ist gross. "
                           "Die Rechnng kommt morgen.";

TEST_F(UnknownWordsFlow, OpeningATextChecksItUnlessThePreferencesSayNo) {
    const QString path = Write(QStringLiteral("brief.txt"), kLetter);
    Open(path);
    // The check runs after the load, through the event loop.
    EXPECT_TRUE(frame->SpellSearchRunning());
    WaitForEnd();
    const QString text = source->Control()->PlainText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Der Kunde")));
    EXPECT_TRUE(dialog->Words().contains(QStringLiteral("Rechnng => Rechnung")))
        << Entries().toStdString();
    EXPECT_TRUE(dialog->Words().contains(QStringLiteral("gross => groß")))
        << Entries().toStdString();
    EXPECT_TRUE(Marked(text, QStringLiteral("Rechnng")));
    EXPECT_TRUE(Marked(text, QStringLiteral("Rechnng"), int(text.lastIndexOf(u'.', -2))));
    EXPECT_TRUE(Marked(text, QStringLiteral("gross")));
    EXPECT_FALSE(source->Control()->HasUnknownWordAt(int(text.indexOf(QStringLiteral("Kunde")))));
    EXPECT_EQ(frame->isbusy, 0);

    // NoCheck=1: the next open empties the list and starts no search.
    Prefs("NoCheck=1");
    Open(path);
    EXPECT_FALSE(frame->SpellSearchRunning());
    QTest::qWait(100);
    EXPECT_TRUE(dialog->Words().isEmpty()) << Entries().toStdString();
    EXPECT_FALSE(source->Control()->HasUnknownWordAt(int(text.indexOf(QStringLiteral("Rechnng")))));
}

// The marks of the automatic check are no change of the text: after opening
// the letter the source has nothing to undo, after translating it nothing to
// save, and the underlined heading is underlined in the target as in the
// source, not with the marks' wave.
TEST_F(UnknownWordsFlow, TheChecksMarksChangeNeitherTheSourceNorTheTarget) {
    QFile letter(QStringLiteral(LARK_SAMPLES "/geschaeftsbrief.rtf"));
    ASSERT_TRUE(letter.open(QIODevice::ReadOnly));
    const QByteArray original = letter.readAll();
    const QString path = Write(QStringLiteral("brief.rtf"), original);
    Open(path);
    WaitForEnd();
    ASSERT_FALSE(dialog->Words().isEmpty());
    const QString text = source->Control()->PlainText();
    bool marked = false;
    for (int i = 0; i < text.size() && !marked; ++i)
        marked = source->Control()->HasUnknownWordAt(i);
    ASSERT_TRUE(marked);
    EXPECT_EQ(source->ChangeCounter(), 0);
    EXPECT_EQ(source->Control()->GetUndoKind(), UndoKind::None);
    EXPECT_FALSE(source->Control()->document()->isUndoAvailable());

    frame->OnTransAll();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return frame->isbusy == 0 && frame->TransLoop == 0; }, 60000));
    EXPECT_EQ(source->ChangeCounter(), 0);
    QTextDocument* translated = target->Control()->document();
    const QTextBlock heading = translated->find(QStringLiteral("2025-017")).block();
    ASSERT_TRUE(heading.isValid()) << translated->toPlainText().left(300).toStdString();
    for (auto it = heading.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat f = it.fragment().charFormat();
        if (it.fragment().text().trimmed().isEmpty())
            continue;
        EXPECT_EQ(f.underlineStyle(), QTextCharFormat::SingleUnderline)
            << it.fragment().text().toStdString();
        EXPECT_FALSE(f.hasProperty(kUnknownWordProperty));
    }
    QFile again(path);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), original);
}

TEST_F(UnknownWordsFlow, ShowReplaceDeleteAndDeleteAllWorkOnTheFoundWords) {
    Open(Write(QStringLiteral("brief.txt"), kLetter));
    WaitForEnd();
    const QString before = source->Control()->PlainText();
    const int first = int(before.indexOf(QStringLiteral("Rechnng")));
    const int second = int(before.lastIndexOf(QStringLiteral("Rechnng")));

    // Show walks the marked occurrences and wraps.
    Select(QStringLiteral("Rechnng => Rechnung"));
    dialog->OnShowWord();
    EXPECT_EQ(dialog->LastShownPos(), first);
    dialog->OnShowWord();
    EXPECT_EQ(dialog->LastShownPos(), second);
    dialog->OnShowWord();
    EXPECT_EQ(dialog->LastShownPos(), first);
    EXPECT_TRUE(boxes.Boxes().empty());

    // Replace puts the suggestion in place of the occurrence from the caret
    // on; the entry goes, its word stays known.
    {
        SystemModeGuard guard(source);
        source->Control()->SetSelection({first + 3, first + 3});
    }
    dialog->OnReplaceWord();
    QString text = source->Control()->PlainText();
    EXPECT_EQ(text.count(QStringLiteral("Rechnng")), 1);
    EXPECT_TRUE(text.contains(QStringLiteral("Die Rechnung kommt")));
    EXPECT_EQ(Row(QStringLiteral("Rechnng => Rechnung")), -1);
    EXPECT_TRUE(dialog->KnownWords().Contains(QStringLiteral("Rechnng")));

    // Delete unmarks the word in the whole text.
    Select(QStringLiteral("gross => groß"));
    dialog->OnDeleteWord();
    EXPECT_EQ(Row(QStringLiteral("gross => groß")), -1);
    EXPECT_FALSE(source->Control()->HasUnknownWordAt(int(text.indexOf(QStringLiteral("gross")))));
    EXPECT_TRUE(source->Control()->HasUnknownWordAt(int(text.indexOf(QStringLiteral("Rechnng")))));

    // Delete All empties the list and takes every mark off.
    dialog->AddWord(QStringLiteral("Vorher"), 0);
    dialog->OnDeleteAll();
    EXPECT_EQ(dialog->List()->count(), 0);
    EXPECT_EQ(dialog->KnownWords().Count(), 0);
    for (int i = 0; i < source->Control()->TextLength(); ++i)
        ASSERT_FALSE(source->Control()->HasUnknownWordAt(i)) << i;
    // The typo the engine reports again is listed again.
    frame->OnSpellCheckText();
    WaitForEnd();
    EXPECT_TRUE(Entries().contains(QStringLiteral("Rechnng"))) << Entries().toStdString();
}

TEST_F(UnknownWordsFlow, FromTheTwentyFifthWordSuggestionsWaitUntilTheEntryIsChosen) {
    // Thirty words the lexicon does not know, one sentence each, all of them
    // typos of German words hunspell knows.
    const QStringList typos = {"Tischh",   "Stuhll",    "Fensterr", "Garrten", "Tellerr",
                               "Strasse",  "Bluhme",    "Wasserr",  "Himmell", "Somer",
                               "Winnter",  "Fruehling", "Kirrche",  "Schuhle", "Lehrerr",
                               "Buchh",    "Zeitunng",  "Brieff",   "Freundd", "Famillie",
                               "Kindd",    "Mutterr",   "Vaterr",   "Bruderr", "Schwesterr",
                               "Nachbarr", "Dorff",     "Stadtt",   "Landd",   "Strandd"};
    ASSERT_EQ(typos.size(), 30);
    QString text;
    for (const QString& typo : typos)
        text += QStringLiteral("Der Kunde hat ") + typo + QStringLiteral(". ");
    SetText(source, text);
    frame->OnSpellCheckText();
    WaitForEnd(60000);
    const QStringList entries = dialog->Words();
    ASSERT_EQ(entries.size(), 30) << Entries().toStdString();
    int suggested = 0;
    for (int i = 0; i < 30; ++i) {
        const QString& entry = entries[i];
        EXPECT_TRUE(entry.startsWith(typos[i])) << entry.toStdString();
        if (i < 24) {
            EXPECT_FALSE(entry.endsWith(CUnknownWordsDialog::kDeferredMarker))
                << entry.toStdString();
            suggested += entry.contains(QStringLiteral(" => "));
        } else {
            EXPECT_EQ(entry, typos[i] + CUnknownWordsDialog::kDeferredMarker);
        }
    }
    EXPECT_GT(suggested, 12) << Entries().toStdString(); // hunspell knows most of them
    // Choosing a waiting entry asks hunspell now.
    Select(QStringLiteral("Schwesterr -> [...]"));
    EXPECT_EQ(dialog->Words().at(24), QStringLiteral("Schwesterr => Schwester"));
    EXPECT_TRUE(dialog->Words().at(25).endsWith(CUnknownWordsDialog::kDeferredMarker));
}

TEST_F(UnknownWordsFlow, TheProjectsWordListSavesLoadsAndSavesAgainByteForByte) {
    SetText(source, QString::fromLatin1(kLetter));
    frame->OnSpellCheckText();
    WaitForEnd();
    dialog->AddWord(QStringLiteral("Zusammenbaugruppe (Compound)"), 0);
    Select(QStringLiteral("gross => groß"));
    dialog->OnDictionary(); // processed
    const QStringList listed = dialog->Words();
    ASSERT_GE(listed.size(), 3);

    // Without a project and without UWLImmer the list is kept nowhere.
    const QString beside =
        QCoreApplication::applicationDirPath() + QStringLiteral("/Larkspire_.uwl");
    QFile::remove(beside);
    frame->SaveUserSettings();
    EXPECT_FALSE(QFileInfo::exists(beside));

    // A project keeps it in its folder.
    QTemporaryDir project, again;
    CurrentProjekt().m_strChosenKey = QStringLiteral("PBriefe");
    CurrentProjekt().m_strFolder = project.path();
    frame->SaveUserSettings();
    QFile saved(project.filePath(QStringLiteral("Larkspire_.uwl")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    EXPECT_TRUE(bytes.contains("gross => gro\xdf\t \t1\r\n")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("Zusammenbaugruppe (Compound)\t \t0\r\n")) << bytes.toStdString();

    // Loading it into an empty list gives the same entries and flags back.
    // The project's texts would come back into the views: unsaved work is
    // asked about first, and Cancel keeps it.
    dialog->DeleteAll();
    source->SetChangeCounter(5);
    boxes.Answer(IDCANCEL);
    frame->LoadUserWordList();
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(source->Control()->PlainText(), QString::fromLatin1(kLetter));
    EXPECT_EQ(dialog->Words(), listed);
    EXPECT_EQ(dialog->ItemValue(Row(QStringLiteral("gross => groß"))), 1u);
    // A word the engine reports again is not listed twice.
    frame->AddUnknownWords(QStringLiteral("gross"), QString());
    EXPECT_EQ(dialog->Words(), listed);

    CurrentProjekt().m_strFolder = again.path();
    frame->SaveUserSettings();
    QFile resaved(again.filePath(QStringLiteral("Larkspire_.uwl")));
    ASSERT_TRUE(resaved.open(QIODevice::ReadOnly));
    EXPECT_EQ(resaved.readAll(), bytes);

    // UWLImmer=1 without a project keeps it beside the program.
    CurrentProjekt() = CProjekt();
    Prefs("UWLImmer=1");
    frame->SaveUserSettings();
    QFile besideFile(beside);
    ASSERT_TRUE(besideFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(besideFile.readAll(), bytes);
    besideFile.close();
    QFile::remove(beside);
}

TEST_F(UnknownWordsFlow, DictionaryOpensTheEditorAtTheBaseFormAndMarksTheEntryProcessed) {
    dialog->AddWord(QStringLiteral("Rechnungen"), 0);
    dialog->AddWord(QStringLiteral("Blumpf"), 0);
    Select(QStringLiteral("Rechnungen"));
    EXPECT_EQ(dialog->StatusText(), ResString(61279).left(37));
    // The default button and the double click lead there too.
    auto* button = dialog->findChild<QPushButton*>(QStringLiteral("133"));
    ASSERT_NE(button, nullptr);
    button->click();
    ASSERT_NE(lexwright::DictDlgWindow(), nullptr);
    EXPECT_TRUE(lexwright::DictDlgWindow()->isVisible());
    EXPECT_EQ(lexwright::DictDlgWord(), QStringLiteral("Rechnung"));
    EXPECT_EQ(dialog->ItemValue(Row(QStringLiteral("Rechnungen"))), 1u);
    EXPECT_EQ(dialog->ItemValue(Row(QStringLiteral("Blumpf"))), 0u);
    EXPECT_EQ(dialog->StatusText(), ResString(61278).left(37));
    // A word without a base form goes as it is; closing the frame closes
    // the editor.
    Select(QStringLiteral("Blumpf"));
    emit dialog->List()->itemDoubleClicked(dialog->List()->currentItem());
    EXPECT_EQ(lexwright::DictDlgWord(), QStringLiteral("Blumpf"));
    frame->Services().translator->StopDictionaryDialog(g_hTranslator);
    EXPECT_TRUE(QTest::qWaitFor([] { return lexwright::DictDlgWindow() == nullptr; }, 2000));
}

// The dictionaries' domain tags decide the subject area: the full German
// lexicon marks machine and electrical words [techn.], [mach.], [electr.]
// and match, goal and team words [sport].
class RealLexiconAreas : public UnknownWordsFlow {
protected:
    void SetUp() override {
        UnknownWordsFlow::SetUp();
        if (HasFatalFailure())
            return;
        if (!QFileInfo::exists(QStringLiteral(LARK_REAL_LEXICONS "/lark-deu-eng.lex")))
            GTEST_SKIP()
                << "the German-English dictionary (dict-freedict-deu-eng) is not installed";
        relay32::SetLexiconFolder(QStringLiteral(LARK_REAL_LEXICONS));
        ASSERT_TRUE(frame->HandleTransLoading());
        frame->m_bAutoSubjectAreas = 1;
    }
    int Detect(const QString& text) {
        SetText(source, text);
        frame->AutoCheckUnknownWords(-1, -1);
        EXPECT_TRUE(QTest::qWaitFor([this] { return !frame->SpellSearchRunning(); }, 60000));
        return frame->m_nBestSubjectArea;
    }
};

TEST_F(RealLexiconAreas, ATechnicalTextAndASportsReport) {
    EXPECT_EQ(Detect(QStringLiteral(
                  "Die Welle der Maschine wird vom Elektromotor angetrieben. Das Getriebe "
                  "überträgt das Drehmoment auf die Spindel. Die Schraube und die Mutter "
                  "halten das Gehäuse. Der Schaltkreis regelt die Spannung.")),
              4);
    EXPECT_EQ(frame->m_nSubjectArea, 4);
    EXPECT_EQ(Detect(QStringLiteral(
                  "Die Mannschaft gewann das Spiel mit zwei Toren. Der Stürmer schoss in der "
                  "Verlängerung das Siegtor, und der Torwart hielt einen Elfmeter. Der Trainer "
                  "lobte die Abwehr nach dem Abpfiff.")),
              10);
    EXPECT_EQ(frame->m_nSubjectArea, 10);
}

// A garden-pump manual is about technology and nothing else; a business
// letter names no technical area. Areas a few everyday words carry by
// chance (a sports reading of one noun) are not detected.
TEST_F(RealLexiconAreas, OnlyTheAreasTheTextCarries) {
    QFile pump(QStringLiteral(LARK_TEST_DATA "/frame/garden-pump-manual-de.txt"));
    ASSERT_TRUE(pump.open(QIODevice::ReadOnly));
    EXPECT_EQ(Detect(QString::fromUtf8(pump.readAll())), 4);
    EXPECT_TRUE(frame->m_pSubjectAreaList != nullptr);
    QStringList found;
    for (const relay32::SGEntry& e : frame->m_pSubjectAreaList->entries)
        if (e.selected)
            found << e.key;
    EXPECT_EQ(found, QStringList{QStringLiteral("tech")});

    QFile letter(QStringLiteral(LARK_TEST_DATA "/frame/order-letter-de.txt"));
    ASSERT_TRUE(letter.open(QIODevice::ReadOnly));
    Detect(QString::fromUtf8(letter.readAll()));
    QStringList inLetter;
    for (const relay32::SGEntry& e : frame->m_pSubjectAreaList->entries)
        if (e.selected)
            inLetter << e.key;
    EXPECT_FALSE(inLetter.contains(QStringLiteral("tech"))) << inLetter.join(u' ').toStdString();

    // The sample letter (an office-furniture offer): payment terms and a
    // discount make no banking text, an "Eingang" of an order no technology.
    QFile sample(QStringLiteral(LARK_SAMPLES "/geschaeftsbrief-ansi.txt"));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    QStringDecoder decode("windows-1252");
    Detect(decode(sample.readAll()));
    QStringList inSample;
    for (const relay32::SGEntry& e : frame->m_pSubjectAreaList->entries)
        if (e.selected)
            inSample << e.key;
    for (const char* key : {"banking", "tech", "computer", "scie"})
        EXPECT_FALSE(inSample.contains(QLatin1String(key))) << inSample.join(u' ').toStdString();
}

} // namespace
} // namespace lark
