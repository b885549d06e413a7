// The unknown-words list on its own: taking the engine's lists, known words,
// suggestions and their deferred marker, the buttons, deleting entries.
#include "outside/orthocheck/orthocheck.h"
#include "outside/tonguekit/tonguekit.h"
#include "platform/res_string.h"
#include "services/unknown_words/unknown_words_dialog.h"
#include "services/unknown_words/word_marks.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace lark {
namespace {

// Records what the dialog asks of its frame.
struct RecordingHost : IUnknownWordsHost {
    // The dialog gets no text view in these tests and has to manage without one.
    ILKTextView* SearchView() override { return nullptr; }
    void ActivateMainWindow() override {}
    void ShowPane() override {}
    void UnmarkWord(const QString& word) override { unmarked->append(word); }
    void UnmarkAll() override { ++*unmarkAll; }
    bool EditInDictionary(const QString& word, QWidget*) override {
        edited->append(word);
        // The answer tells the dialog whether a translator took the word, and so decides whether
        // the entry is marked as processed.
        return *translator;
    }
    // Pointers into the fixture, not owned. The dialog takes over the host, so whatever the host
    // kept in itself would be hard for a test to reach.
    QStringList* unmarked;
    int* unmarkAll;
    QStringList* edited;
    bool* translator;
};

class UnknownWords : public ::testing::Test {
protected:
    // The language is set before the dialog is made, because the tests compare English texts such
    // as "(Compound)" and the status lines.
    void SetUp() override {
        SetResourceLanguage(ResLanguage::English);
        Make(CUnknownWordsDialog::IDD_PLAIN);
    }
    // The suggester is static and would carry over into the next test. With an empty one the
    // dialog uses the real spelling library, which the hunspell test relies on.
    void TearDown() override { CUnknownWordsDialog::SetSpellingSuggester({}); }
    // Replaces the dialog with a new one that has no entries and knows no words. What the fixture
    // has recorded so far is kept, since the new host writes to the same variables.
    void Make(int templateId) {
        auto host = std::make_unique<RecordingHost>();
        host->unmarked = &unmarked;
        host->unmarkAll = &unmarkAll;
        host->edited = &edited;
        host->translator = &translator;
        dialog = std::make_unique<CUnknownWordsDialog>(templateId, std::move(host));
    }
    // Control ids serve as object names. The result is null for a button the layout does not have,
    // such as 136 in the caption layout.
    QPushButton* Button(int id) const {
        return dialog->findChild<QPushButton*>(QString::number(id));
    }
    // A suggester that proposes the word in capitals with a given score.
    static void SuggestCapitals(int score) {
        // The score is captured by value because the suggester is kept and called long after this
        // function has returned.
        CUnknownWordsDialog::SetSpellingSuggester(
            [score](const QString& word, const QString&, QString* suggestion, int* s) {
                *suggestion = word.toUpper();
                *s = score;
                return true;
            });
    }

    // Declared before the dialog so that they are destroyed after it; the host inside the dialog
    // points at them.
    QStringList unmarked;
    int unmarkAll = 0;
    QStringList edited;
    bool translator = true;
    std::unique_ptr<CUnknownWordsDialog> dialog;
};

TEST_F(UnknownWords, EngineListsGiveOneEntryPerPiece) {
    // The character that separates the words in the engine's lists.
    const QChar sep(0x01);
    const QString run250 = QString(250, u'a');
    // The field taken is the expected result of AddUnknownWords: false when neither list yields a
    // word, which holds for empty lists, for "0" and for separators alone.
    struct Case {
        const char* name;
        QString list1, list2;
        bool taken;
        QStringList entries;
    } cases[] = {
        {"both empty", QString(), QString(), false, {}},
        {"both none", QStringLiteral("0"), QStringLiteral("0"), false, {}},
        {"two words, each followed by the separator",
         QStringLiteral("Haus") + sep + QStringLiteral("Baum") + sep,
         QStringLiteral("0"),
         true,
         {QStringLiteral("Haus"), QStringLiteral("Baum")}},
        {"compounds get their suffix",
         QString(),
         QStringLiteral("Hausbaum"),
         true,
         {QStringLiteral("Hausbaum (Compound)")}},
        {"both lists",
         QStringLiteral("Xyl"),
         QStringLiteral("Abc") + sep + QStringLiteral("Def"),
         true,
         {QStringLiteral("Xyl"), QStringLiteral("Abc (Compound)"),
          QStringLiteral("Def (Compound)")}},
        {"empty pieces give nothing", QString(sep) + sep, QString(), false, {}},
        {"a long run without separator is one word, no character lost",
         run250 + sep + QStringLiteral("b"),
         QString(),
         true,
         {run250, QStringLiteral("b")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the list so that Words() holds the entries of this case alone.
        dialog->DeleteAll();
        EXPECT_EQ(dialog->AddUnknownWords(c.list1, c.list2), c.taken);
        EXPECT_EQ(dialog->Words(), c.entries);
    }
    // The splitter is also checked by itself, with runs of 250 and 100 characters, to show that a
    // long word is neither cut nor shortened.
    EXPECT_EQ(IUnknownWordsPane::SplitEngineList(run250), QStringList{run250});
    EXPECT_EQ(IUnknownWordsPane::SplitEngineList(QString(100, u'b') + sep + QStringLiteral("c")),
              (QStringList{QString(100, u'b'), QStringLiteral("c")}));
}

TEST_F(UnknownWords, AWordIsListedOnceUntilTheNextClear) {
    // The word is cut at the line break and then trimmed, so "  Gurke \r\nrest" becomes "Gurke".
    EXPECT_GT(dialog->AddWord(QStringLiteral("  Gurke \r\nrest"), 0), -1);
    EXPECT_EQ(dialog->Words(), QStringList{QStringLiteral("Gurke")});
    // Known words give 0 and no entry, also after their entry was deleted.
    EXPECT_EQ(dialog->AddWord(QStringLiteral("Gurke"), 0), 0);
    // Tomate lands in row 1, and the 1 passed with it is kept as the value of that row.
    EXPECT_EQ(dialog->AddWord(QStringLiteral("Tomate"), 1), 1);
    EXPECT_EQ(dialog->ItemValue(1), 1u);
    dialog->List()->setCurrentRow(0);
    dialog->OnDeleteWord();
    EXPECT_EQ(dialog->Words(), QStringList{QStringLiteral("Tomate")});
    // Returns true although nothing is added: the result says that the lists held words, not that
    // any of them was new.
    EXPECT_TRUE(dialog->AddUnknownWords(QStringLiteral("Gurke"), QString()));
    EXPECT_EQ(dialog->Words(), QStringList{QStringLiteral("Tomate")});
    // An empty word gives no entry.
    EXPECT_EQ(dialog->AddWord(QStringLiteral(" \r\n"), 0), 0);
    EXPECT_EQ(dialog->List()->count(), 1);
    // Delete All forgets them: listed again.
    dialog->OnDeleteAll();
    EXPECT_TRUE(dialog->Words().isEmpty());
    // The known words are kept apart from the visible list, so both have to be empty before Gurke
    // can be listed again.
    EXPECT_EQ(dialog->KnownWords().Count(), 0);
    dialog->AddUnknownWords(QStringLiteral("Gurke"), QString());
    EXPECT_EQ(dialog->Words(), QStringList{QStringLiteral("Gurke")});
}

TEST_F(UnknownWords, DeleteAskesTheFrameToUnmarkAndMovesTheSelection) {
    for (const char* w : {"Apfel", "Birne (Compound)", "Kirsche => KIRSCHE"})
        dialog->AddWord(QString::fromUtf8(w), 0);
    // The last entry: the new last one is selected, Delete stays default.
    dialog->List()->setCurrentRow(2);
    dialog->OnDeleteWord();
    EXPECT_EQ(dialog->List()->currentRow(), 1);
    EXPECT_TRUE(Button(134)->isDefault());
    // Deleting the first entry keeps row 0 selected, which now holds the entry that moved up.
    dialog->List()->setCurrentRow(0);
    dialog->OnDeleteWord();
    EXPECT_EQ(dialog->List()->currentRow(), 0);
    EXPECT_EQ(dialog->Words(), QStringList{QStringLiteral("Birne (Compound)")});
    // With the last entry gone there is nothing left to delete, so the default moves from button
    // 134 to 137.
    dialog->OnDeleteWord();
    EXPECT_EQ(dialog->List()->count(), 0);
    EXPECT_TRUE(Button(137)->isDefault());
    // The frame heard the bare words.
    EXPECT_EQ(unmarked, (QStringList{QStringLiteral("Kirsche"), QStringLiteral("Apfel"),
                                     QStringLiteral("Birne")}));
    // No selection: nothing happens.
    dialog->OnDeleteWord();
    EXPECT_EQ(unmarked.size(), 3);
    EXPECT_EQ(unmarkAll, 0);
    // Sends one request to unmark everything, even though the list is already empty.
    dialog->OnDeleteAll();
    EXPECT_EQ(unmarkAll, 1);
}

TEST_F(UnknownWords, EnableButtonsSwitchesDictionaryShowAndReplaceTogether) {
    for (int layout : {CUnknownWordsDialog::IDD_PLAIN, CUnknownWordsDialog::IDD_CAPTION}) {
        SCOPED_TRACE(layout);
        Make(layout);
        const bool plain = layout == CUnknownWordsDialog::IDD_PLAIN;
        // The plain layout has Replace, the caption layout does not. The loops below therefore
        // skip an id that finds no button.
        EXPECT_EQ(Button(136) != nullptr, plain);
        dialog->EnableButtons(true);
        for (int id : {133, 132, 136})
            if (QPushButton* b = Button(id)) {
                EXPECT_TRUE(b->isEnabled()) << id;
            }
        dialog->EnableButtons(false);
        for (int id : {133, 132, 136})
            if (QPushButton* b = Button(id)) {
                EXPECT_FALSE(b->isEnabled()) << id;
            }
        // The others are not touched.
        EXPECT_TRUE(Button(126)->isEnabled());
        // Asks for visibility relative to the dialog, because the dialog is not shown here and
        // isVisible() would be false for all its children.
        EXPECT_EQ(Button(126)->isVisibleTo(dialog.get()), !plain);
    }
}

TEST_F(UnknownWords, SelectionStateDrivesButtonsAndStatus) {
    // Two entries that differ in both respects: value 0 reads as not processed and 1 as processed,
    // while Replace depends on the suggestion after the arrow.
    dialog->AddWord(QStringLiteral("Apfel"), 0);
    dialog->AddWord(QStringLiteral("Birne => BIRNE"), 1);
    dialog->List()->setCurrentRow(0);
    EXPECT_TRUE(Button(132)->isEnabled());
    EXPECT_TRUE(Button(133)->isEnabled());
    EXPECT_FALSE(Button(136)->isEnabled());
    EXPECT_EQ(dialog->StatusText(), QStringLiteral(" Word has not been processed yet"));
    dialog->List()->setCurrentRow(1);
    EXPECT_TRUE(Button(136)->isEnabled());
    EXPECT_EQ(dialog->StatusText(), QStringLiteral(" Word has already been processed"));
    // Row -1 takes the selection away, which must switch off all three buttons and clear the
    // status left by the row before.
    dialog->List()->setCurrentRow(-1);
    EXPECT_FALSE(Button(132)->isEnabled());
    EXPECT_FALSE(Button(133)->isEnabled());
    EXPECT_FALSE(Button(136)->isEnabled());
    EXPECT_TRUE(dialog->StatusText().isEmpty());
}

TEST_F(UnknownWords, DictionaryTakesTheBareWordAndMarksOnlyWithATranslator) {
    dialog->AddWord(QStringLiteral("Apfel => APFEL"), 0);
    dialog->AddWord(QStringLiteral("Birnbaum (Compound)"), 0);
    dialog->AddWord(QStringLiteral("Kirsche"), 0);
    translator = false;
    dialog->List()->setCurrentRow(2);
    dialog->OnDictionary();
    // No translator: nothing processed, but the status says processed.
    EXPECT_EQ(dialog->ItemValue(2), 0u);
    EXPECT_EQ(dialog->StatusText(), QStringLiteral(" Word has already been processed"));
    translator = true;
    // Goes through the button this time, so its connection to the dictionary call is covered as
    // well.
    for (int row : {0, 1}) {
        dialog->List()->setCurrentRow(row);
        Button(133)->click();
        EXPECT_EQ(dialog->ItemValue(row), 1u);
    }
    // Kirsche comes first because the host was asked even when it had no translator. The
    // suggestion and the compound suffix were removed before the words were handed over.
    EXPECT_EQ(edited, (QStringList{"Kirsche", "Apfel", "Birnbaum"}));
    EXPECT_EQ(dialog->ItemValue(2), 0u);
    // Without a selection nothing is asked.
    dialog->List()->setCurrentRow(-1);
    dialog->OnDictionary();
    EXPECT_EQ(edited.size(), 3);
}

TEST_F(UnknownWords, SuggestionCandidates) {
    // The length must be from 4 to 63 characters. Web and file addresses are left out, and so are
    // entries that already carry a suggestion or the compound suffix.
    struct Case {
        QString word;
        bool candidate;
    } cases[] = {
        {QStringLiteral("abc"), false},
        {QStringLiteral("abcd"), true},
        {QString(63, u'x'), true},
        {QString(64, u'x'), false},
        {QStringLiteral("see www.example"), false},
        {QStringLiteral("http://x.de"), false},
        {QStringLiteral("https:abc"), false},
        {QStringLiteral("ftp.host"), false},
        {QStringLiteral("Wort => WORT"), false},
        {QStringLiteral("Hausbaum (Compound)"), false},
        {QStringLiteral("HTTP:abc"), true}, // the tests are case-sensitive
    };
    for (const Case& c : cases)
        EXPECT_EQ(dialog->IsSuggestionCandidate(c.word), c.candidate) << c.word.toStdString();
}

TEST_F(UnknownWords, FirstWordsGetSuggestionsLaterOnesWaitForSelection) {
    SuggestCapitals(5);
    dialog->SetSuggestSpelling(true);
    dialog->AddWord(QStringLiteral("wort"), 0);
    // Gets no suggestion, being an address, but still counts as the second known word.
    dialog->AddWord(QStringLiteral("www.x"), 0);
    EXPECT_EQ(dialog->Words().first(), QStringLiteral("wort => WORT"));
    EXPECT_EQ(dialog->Words().at(1), QStringLiteral("www.x"));
    // Starts at 3 because two words are known already, so word24 is the 24th and stands at index
    // 23.
    for (int i = 3; i <= 24; ++i)
        dialog->AddWord(QStringLiteral("word%1").arg(i), 0);
    EXPECT_EQ(dialog->Words().at(23), QStringLiteral("word24 => WORD24"));
    // From the 25th known word on the suggestion waits.
    dialog->AddWord(QStringLiteral("later"), 0);
    dialog->AddWord(QStringLiteral("abc"), 0);
    dialog->AddWord(QStringLiteral("Haus (Compound)"), 0);
    EXPECT_EQ(dialog->Words().at(24), QStringLiteral("later -> [...]"));
    // The marker goes only to words that could get a suggestion: "abc" is too short and the next
    // entry is a compound.
    EXPECT_EQ(dialog->Words().at(25), QStringLiteral("abc"));
    EXPECT_EQ(dialog->Words().at(26), QStringLiteral("Haus (Compound)"));
    // Selecting the entry is what triggers the deferred suggestion; the text in the list is
    // replaced and Replace becomes available.
    dialog->List()->setCurrentRow(24);
    EXPECT_EQ(dialog->Words().at(24), QStringLiteral("later => LATER"));
    EXPECT_TRUE(Button(136)->isEnabled());
    // A score above 10 gives no suggestion: the marker just goes.
    SuggestCapitals(11);
    // Three words followed the first 24, so this one stands at index 27. The suggester reports
    // success, but a score of 11 is over the limit.
    dialog->AddWord(QStringLiteral("poorly"), 0);
    dialog->List()->setCurrentRow(27);
    EXPECT_EQ(dialog->Words().at(27), QStringLiteral("poorly"));
    EXPECT_FALSE(Button(136)->isEnabled());
}

TEST_F(UnknownWords, WithoutSpellingNewWordsStayPlainAndMarkersGoOnSelection) {
    // The translation loop adds words outside a search: no suggestion.
    SuggestCapitals(1);
    // Spelling has not been switched on, so the first 24 words stay plain. The 25th gets the
    // marker all the same, because deferring does not depend on that setting.
    for (int i = 1; i <= 25; ++i)
        dialog->AddWord(QStringLiteral("word%1").arg(i), 0);
    EXPECT_EQ(dialog->Words().first(), QStringLiteral("word1"));
    EXPECT_EQ(dialog->Words().last(), QStringLiteral("word25 -> [...]"));
    // A spelling library without an answer: selecting removes the marker only.
    CUnknownWordsDialog::SetSpellingSuggester(
        [](const QString&, const QString&, QString*, int*) { return false; });
    dialog->List()->setCurrentRow(24);
    EXPECT_EQ(dialog->Words().last(), QStringLiteral("word25"));
}

TEST_F(UnknownWords, WordOfAnEntry) {
    EXPECT_EQ(dialog->WordOfEntry(QStringLiteral("Haus => HAUS")), QStringLiteral("Haus"));
    EXPECT_EQ(dialog->WordOfEntry(QStringLiteral("Hausbaum (Compound)")),
              QStringLiteral("Hausbaum"));
    // There is no word before the arrow, so the whole entry is taken and trimmed instead of giving
    // an empty word.
    EXPECT_EQ(dialog->WordOfEntry(QStringLiteral(" => x")), QStringLiteral("=> x"));
}

TEST_F(UnknownWords, LayoutFollowsTheSizeAboveItsMinimum) {
    dialog->show();
    const QSize minimum = dialog->minimumSize();
    // Grows the dialog by 200 by 100 pixels over its minimum, so controls that failed to follow
    // the size would be in the wrong place.
    dialog->resize(minimum.width() + 200, minimum.height() + 100);
    QListWidget* list = dialog->List();
    EXPECT_EQ(list->geometry(), QRect(0, 0, dialog->width(), dialog->height() - 100));
    // Show sits 8 pixels in from the bottom right corner, Dictionary at the left.
    const QRect show = Button(132)->geometry();
    // QRect::right() is the last pixel inside the rectangle, hence the 1 added to get the outer
    // edge; the same goes for bottom().
    EXPECT_EQ(show.right() + 1, dialog->width() - 8);
    EXPECT_EQ(show.bottom() + 1, dialog->height() - 8);
    EXPECT_EQ(Button(133)->geometry().left(), 4);
    EXPECT_LT(Button(136)->geometry().right(), show.left());
    // A size below the minimum is raised to it, so the controls keep their room.
    dialog->resize(20, 20);
    EXPECT_EQ(dialog->size(), minimum);
}

TEST_F(UnknownWords, LanguageCodeIsTheDirectionsFirst) {
    // Needed beside the next check, because value(0) on an empty list gives an empty string and
    // two empty strings would compare equal.
    EXPECT_FALSE(dialog->LanguageCode().isEmpty());
    EXPECT_EQ(dialog->LanguageCode(), tonguekit::GetLanguageCodes(0).value(0));
}

// The spelling library proper: hunspell with the dictionary of the
// direction's source language.
TEST_F(UnknownWords, HunspellSuggestsForTyposAndAMissingDictionaryGivesNone) {
    // The words below are German typos, so the rest means nothing unless the direction starts from
    // German. No suggester is set, which leaves the work to hunspell.
    ASSERT_EQ(dialog->LanguageCode(), QStringLiteral("de_DE"));
    dialog->SetSuggestSpelling(true);
    dialog->AddWord(QStringLiteral("Wörtebuch"), 0);
    dialog->AddWord(QStringLiteral("Xqzvbnm"), 0); // nothing close enough
    EXPECT_EQ(dialog->Words(),
              (QStringList{QStringLiteral("Wörtebuch => Wörterbuch"), QStringLiteral("Xqzvbnm")}));

    // Kept so that the real dictionaries can be put back further down.
    const QString installed = orthocheck::DictionaryFolder();
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    orthocheck::SetDictionaryFolder(empty.path());
    dialog->AddWord(QStringLiteral("Schreibtich"), 0);
    // Three words are known so far, and these 21 bring the count to 24, so that "Fenstr" is the
    // 25th and gets the marker.
    for (int i = 4; i <= 24; ++i)
        dialog->AddWord(QStringLiteral("Wort%1").arg(i), 0);
    dialog->AddWord(QStringLiteral("Fenstr"), 0);
    EXPECT_EQ(dialog->Words().at(2), QStringLiteral("Schreibtich"));
    EXPECT_EQ(dialog->Words().at(24), QStringLiteral("Fenstr -> [...]"));
    dialog->List()->setCurrentRow(24);
    // The marker goes although no dictionary could be asked, so the entry does not wait for a
    // second try.
    EXPECT_EQ(dialog->Words().at(24), QStringLiteral("Fenstr"));
    // With the dictionaries back the deferred suggestion is computed.
    orthocheck::SetDictionaryFolder(installed);
    dialog->AddWord(QStringLiteral("Hauss"), 0);
    EXPECT_EQ(dialog->Words().at(25), QStringLiteral("Hauss -> [...]"));
    dialog->List()->setCurrentRow(25);
    EXPECT_EQ(dialog->Words().at(25), QStringLiteral("Hauss => Haus"));
}

TEST_F(UnknownWords, WordListSavesLoadsAndSavesAgainByteForByte) {
    SuggestCapitals(2);
    dialog->SetSuggestSpelling(true);
    const QChar sep(0x01);
    QString list1;
    // Makes 29 words. With the compound and "Straße" added below that gives 31 entries, of which
    // the first 24 have suggestions and the later ones markers.
    for (int i = 1; i <= 29; ++i)
        list1 += QStringLiteral("Wort%1").arg(i) + sep;
    dialog->AddUnknownWords(list1, QStringLiteral("Hausbaum"));
    dialog->AddWord(QStringLiteral("Straße\r\nzweite Zeile"), 7);
    ASSERT_EQ(dialog->Words().size(), 31);
    EXPECT_EQ(dialog->Words().at(0), QStringLiteral("Wort1 => WORT1"));
    EXPECT_EQ(dialog->Words().at(24), QStringLiteral("Wort25 -> [...]"));
    EXPECT_EQ(dialog->Words().at(29), QStringLiteral("Hausbaum (Compound)"));

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(CUnknownWordsDialog::kWordListFile);
    ASSERT_EQ(dialog->SaveWordList(path), 0);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    file.close();
    // A line holds the entry as displayed, then tab, space and tab, then the value, and ends with
    // CR and LF. Suggestions and markers are saved as part of the text.
    EXPECT_TRUE(saved.startsWith("Wort1 => WORT1\t \t0\r\nWort2 => WORT2\t \t0\r\n"));
    EXPECT_TRUE(saved.contains("\r\nWort25 -> [...]\t \t0\r\n"));
    // The file uses one byte per character, with \xdf for the sharp s. The literal is split after
    // it because the following "e" is a hex digit and would be read as part of the escape.
    EXPECT_TRUE(saved.endsWith("\r\nStra\xdf"
                               "e -> [...]\t \t7\r\n"));

    // A new dialog knows no words, so everything checked from here on comes from the file.
    Make(CUnknownWordsDialog::IDD_PLAIN);
    ASSERT_EQ(dialog->LoadWordList(path), 0);
    ASSERT_EQ(dialog->Words().size(), 31);
    EXPECT_EQ(dialog->Words().at(0), QStringLiteral("Wort1 => WORT1"));
    EXPECT_EQ(dialog->Words().at(24), QStringLiteral("Wort25 -> [...]"));
    // "Straße" is the last of the 31 entries and must bring back the 7 it was saved with.
    EXPECT_EQ(dialog->ItemValue(30), 7u);
    const QString again = folder.filePath(QStringLiteral("again.uwl"));
    ASSERT_EQ(dialog->SaveWordList(again), 0);
    QFile second(again);
    ASSERT_TRUE(second.open(QIODevice::ReadOnly));
    EXPECT_EQ(second.readAll(), saved);

    // The loaded entries stand for their bare words: reported again by the
    // engine, they are not listed a second time.
    EXPECT_FALSE(dialog->AddWord(QStringLiteral("Wort1"), 0) > 0);
    EXPECT_FALSE(dialog->AddWord(QStringLiteral("Wort25"), 0) > 0);
    dialog->AddUnknownWords(QString(), QStringLiteral("Hausbaum"));
    EXPECT_EQ(dialog->Words().size(), 31);
    // Loading the same file once more adds nothing.
    ASSERT_EQ(dialog->LoadWordList(path), 0);
    EXPECT_EQ(dialog->Words().size(), 31);
}

TEST_F(UnknownWords, WordListFileErrorsAndOddLines) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The folder does not exist, so the path can be neither written nor read. Both calls return
    // the same error, and the entry in the list stays.
    const QString missing = folder.filePath(QStringLiteral("no/such/folder/x.uwl"));
    dialog->AddWord(QStringLiteral("Haus"), 1);
    EXPECT_EQ(dialog->SaveWordList(missing), CUnknownWordsDialog::kFileAccessError);
    EXPECT_EQ(dialog->LoadWordList(missing), CUnknownWordsDialog::kFileAccessError);
    EXPECT_EQ(dialog->Words(), QStringList{QStringLiteral("Haus")});

    // A failed save leaves the previous file as it was.
    const QString path = folder.filePath(CUnknownWordsDialog::kWordListFile);
    ASSERT_EQ(dialog->SaveWordList(path), 0);
    // A folder with the name of the target file makes the save fail however the access rights are
    // set.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("blocked.uwl")));
    EXPECT_EQ(dialog->SaveWordList(folder.filePath(QStringLiteral("blocked.uwl"))),
              CUnknownWordsDialog::kFileAccessError);
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The file saved earlier still holds its one line, with the value 1 given to "Haus".
    EXPECT_EQ(kept.readAll(), QByteArray("Haus\t \t1\r\n"));
    kept.close();

    // A line without the separator is a whole entry with value 0; a line
    // longer than 511 characters is read as two; empty lines add nothing.
    QFile odd(folder.filePath(QStringLiteral("odd.uwl")));
    ASSERT_TRUE(odd.open(QIODevice::WriteOnly));
    // Mixes both kinds of line end. The 520 letters split into 511 and 9, and the value 3 goes to
    // the second part because the separator follows there. The last line has a separator but no
    // value.
    odd.write("Baum ohne Wert\n\r\n" + QByteArray(520, 'a') + "\t \t3\r\nBaum\t \t\r\n");
    odd.close();
    // Starts without "Haus", so the count of four covers the loaded lines alone.
    Make(CUnknownWordsDialog::IDD_PLAIN);
    ASSERT_EQ(dialog->LoadWordList(odd.fileName()), 0);
    ASSERT_EQ(dialog->Words().size(), 4);
    EXPECT_EQ(dialog->Words().at(0), QStringLiteral("Baum ohne Wert"));
    EXPECT_EQ(dialog->ItemValue(0), 0u);
    // The first part of the long line fills the limit exactly and contains no separator.
    EXPECT_EQ(dialog->Words().at(1).size(), 511);
    EXPECT_EQ(dialog->Words().at(2), QString(9, u'a'));
    EXPECT_EQ(dialog->ItemValue(2), 3u);
    EXPECT_EQ(dialog->Words().at(3), QStringLiteral("Baum"));
}

TEST(WordLetters, TheAnsiLetterSet) {
    // Accented letters count, and U+0160 and U+0178 do as well although they lie above U+00FF.
    for (char16_t c : {u'a', u'Z', u'\u00C0', u'\u00DF', u'\u00FF', u'\u0160', u'\u0178', u'\u00E4',
                       u'\u00F6', u'\u00FC'})
        EXPECT_TRUE(IsWordLetter(QChar(c))) << int(c);
    // Besides digits, blanks and signs, a few real letters such as U+00D0, U+00D8 and U+00FE are
    // not in the set. A plain range test from U+00C0 to U+00FF would therefore accept too much.
    for (char16_t c : {u'0', u'-', u' ', u'\u00D0', u'\u00D7', u'\u00D8', u'\u00DE', u'\u00F0',
                       u'\u00F7', u'\u00F8', u'\u00FE', u'\u00BF', u'\u0100'})
        EXPECT_FALSE(IsWordLetter(QChar(c))) << int(c);
}

} // namespace
} // namespace lark
