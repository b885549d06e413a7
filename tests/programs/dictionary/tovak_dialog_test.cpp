// The dictionary program's window on the engine's test lexicon and a user
// dictionary of its own.
#include "outside/lexwright/tovak_request.h"
#include "outside/lexwright/user_entry_dialog.h"
#include "outside/relay32/relay32.h"
#include "programs/dictionary/tovak_dialog.h"
#include "support/dialog_hook.h"
#include "support/message_box_recorder.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtEndian>
#include <gtest/gtest.h>

using lexwright::TovakRequest;
using lexwright::UserEntry;
using lexwright::UserEntryDialog;
using tovak::TovakDialog;

namespace {

// Goes through the library's own encoder, so each result is a complete record with the layout the
// window expects. The malformed cases start from such a record and damage one thing in it.
QByteArray Record(int kind, int pair, const QString& word, const QString& sentence = {}) {
    TovakRequest r;
    r.kind = kind;
    r.languagePair = pair;
    r.word = word;
    r.sentence = sentence;
    return lexwright::EncodeTovakRequest(r);
}

// Walks the top-level items in display order, so the result also pins the order of the rows.
QStringList Column(QTreeWidget* tree, int column) {
    QStringList out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        out << tree->topLevelItem(i)->text(column);
    return out;
}

// Flattens the table to one string per row with the cells joined by bars. QTableWidget returns
// null for a cell without an item, and such a cell becomes an empty string so the number of bars
// stays the same, as in "Kunde|client||" with its four columns.
QStringList Rows(QTableWidget* table) {
    QStringList out;
    for (int r = 0; r < table->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < table->columnCount(); ++c)
            cells << (table->item(r, c) ? table->item(r, c)->text() : QString());
        out << cells.join(u'|');
    }
    return out;
}

class TovakWindow : public ::testing::Test {
protected:
    // The lexicon folder is set before the window is created, and the user dictionary lives in a
    // fresh temporary folder, so tests share no entries. A failed ASSERT here keeps the test body
    // from running.
    void SetUp() override {
        relay32::SetLexiconFolder(QStringLiteral(LARK_TEST_LEXICONS));
        ASSERT_TRUE(dir.isValid());
        window = std::make_unique<TovakDialog>(QStringLiteral("tLexStudio"));
        ASSERT_TRUE(window->OpenUserDictionary(dir.filePath("userdict.sqlite")))
            << window->LastMessage().toStdString();
    }
    // Clears the dialog answer first, because some tests install lambdas that refer to their own
    // local variables, which are gone by now. The window goes before the lexicon folder is reset.
    void TearDown() override {
        lark::test_support::AnswerDialogs<lexwright::UserEntryDialog>({});
        window.reset();
        relay32::SetLexiconFolder({});
    }
    QPushButton* Button(const char* name) {
        return window->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    // The entry dialog answers with these fields (and OK) when it opens.
    void AnswerEntry(const QString& word, const QString& reading, int pos = 0, int subject = 0,
                     QString* error = nullptr) {
        // Captures by value because the answer runs later, when a button opens the dialog and this
        // call has long returned. Where error is given, the string it points to must live until
        // then.
        lark::test_support::AnswerDialogs<lexwright::UserEntryDialog>([=](UserEntryDialog& d) {
            d.WordEdit()->setText(word);
            d.ReadingEdit()->setText(reading);
            d.PartOfSpeechBox()->setCurrentIndex(pos);
            d.SubjectAreaBox()->setCurrentIndex(subject);
            d.accept();
            if (error)
                *error = d.ErrorText();
            // Hands back what accept() led to instead of a fixed OK, so an entry the dialog
            // refused is not reported as accepted.
            return d.result();
        });
    }

    // Declared before the window and therefore destroyed after it, so the folder outlasts the
    // database file the window has open.
    QTemporaryDir dir;
    std::unique_ptr<TovakDialog> window;
};

} // namespace

TEST_F(TovakWindow, ARequestShowsTheWordItsSentenceAndTheLexiconsEntries) {
    // The call answers 1 for a record it took and 0 for one it refused. The number passed beside
    // the record counts too: 1036 is taken here, while a good record sent with 1035 is refused
    // below.
    ASSERT_EQ(window->OnCopyData(1036, Record(1039, 0, "Kunde", "Der Kunde zahlt <sofort>.")), 1);
    EXPECT_EQ(window->Word(), "Kunde");
    EXPECT_EQ(window->Sentence(), "Der Kunde zahlt <sofort>.");
    EXPECT_TRUE(window->windowTitle().startsWith("Kunde - tLexStudio"));
    // The word in bold, the rest of the sentence as text, not as markup.
    const QString shown = window->findChild<QLabel*>("sentence")->text();
    EXPECT_TRUE(shown.contains("<b>Kunde</b>")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("&lt;sofort&gt;")) << shown.toStdString();
    // German-English has its lexicon here; English-German has none.
    QTreeWidget* lexicon = window->LexiconList();
    EXPECT_EQ(Column(lexicon, 0), QStringList({"German - English", "English - German"}));
    EXPECT_EQ(lexicon->topLevelItem(0)->text(1), "Kunde");
    EXPECT_EQ(lexicon->topLevelItem(0)->text(2), "customer; client; patron");
    EXPECT_EQ(lexicon->topLevelItem(0)->text(3), "noun");
    EXPECT_EQ(lexicon->topLevelItem(1)->text(2), "(not installed)");

    // A form is found under its base form; subject areas are named.
    ASSERT_EQ(window->OnCopyData(1036, Record(1037, 0, "Rechnungen")), 1);
    EXPECT_TRUE(window->Sentence().isEmpty());
    EXPECT_EQ(lexicon->topLevelItem(0)->text(1), "Rechnung");
    EXPECT_EQ(lexicon->topLevelItem(0)->text(2), "invoice; bill; account (Economy)");
    // An unknown word is still a valid request: the answer is 1, and the translation column
    // carries the message in place of a result.
    ASSERT_EQ(window->OnCopyData(1036, Record(1037, 0, "Blumpf")), 1);
    EXPECT_TRUE(Column(lexicon, 2).contains("No entry for \"Blumpf\"."));
}

TEST_F(TovakWindow, MalformedRequestsAreRefusedAndChangeNothing) {
    // A good request first, so the window has a word that a refused request could wrongly replace.
    ASSERT_EQ(window->OnCopyData(1036, Record(1039, 0, "Kunde", "Der Kunde.")), 1);
    QByteArray badKind = Record(1037, 0, "Haus");
    // The kind is the first field of the record, a little-endian 32-bit number, so this spoils it
    // and leaves the rest as encoded.
    qToLittleEndian<qint32>(4711, badKind.data());
    QByteArray open = Record(1037, 0, "Haus");
    // Puts 100 letters over the 100 bytes from offset 8. The record keeps its length, so it can be
    // refused for its content alone.
    open.replace(8, 100, QByteArray(100, 'H'));
    // Each case spoils one thing: the number sent along, the length, the whole content, the kind,
    // the bytes from offset 8, and last a word that is nothing but blanks.
    const struct {
        int dwData;
        QByteArray data;
    } cases[] = {
        {1035, Record(1037, 0, "Haus")},
        {1036, Record(1037, 0, "Haus").left(600)},
        {1036, QByteArray(4096, 'x')},
        {1036, badKind},
        {1036, open},
        {1036, Record(1037, 0, "   ")},
    };
    // The cases run on the same window, so "Kunde" must survive all the refusals in a row.
    for (const auto& c : cases) {
        EXPECT_EQ(window->OnCopyData(c.dwData, c.data), 0);
        EXPECT_TRUE(window->LastMessage().startsWith("A request was refused"))
            << window->LastMessage().toStdString();
        EXPECT_EQ(window->Word(), "Kunde");
    }
    // An unknown pair shows the word in the pair shown so far, and says so.
    EXPECT_EQ(window->OnCopyData(1036, Record(1037, 77, "Haus")), 1);
    EXPECT_EQ(window->Word(), "Haus");
    EXPECT_TRUE(window->LastMessage().contains("77"));
}

TEST_F(TovakWindow, UserEntriesAreAddedChangedAndDeleted) {
    // Calls ShowRequest directly, with kind, pair, word and sentence in that order, and so skips
    // the encoding that OnCopyData needs.
    window->ShowRequest({1039, 0, "Kunde", "Der Kunde zahlt."});
    QTableWidget* user = window->UserList();
    EXPECT_EQ(user->rowCount(), 0);
    EXPECT_EQ(user->horizontalHeaderItem(0)->text(), "Word (German)");

    // The dialog opens at the word; a refused entry keeps it open with the reason.
    QString error;
    // These checks run inside the click on the add button below, while this function is still
    // active, so capturing by reference works.
    lark::test_support::AnswerDialogs<lexwright::UserEntryDialog>([&](UserEntryDialog& d) {
        EXPECT_EQ(d.WordEdit()->text(), "Kunde");
        d.accept(); // no translation yet
        error = d.ErrorText();
        EXPECT_NE(d.result(), int(QDialog::Accepted));
        return int(QDialog::Rejected);
    });
    Button("add")->click();
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(window->Dictionary().Count(0), 0);

    AnswerEntry("Kunde", "patron", 1, 1); // noun, first subject area
    Button("add")->click();
    EXPECT_EQ(Rows(user), QStringList({"Kunde|patron|Noun|Economy"}));
    // Asserts the size before front() is used below, since front() on an empty list is undefined.
    ASSERT_EQ(window->Dictionary().Lookup(0, "Kunde").size(), 1);
    EXPECT_EQ(window->Dictionary().Lookup(0, "Kunde").front().subjectArea, "econ");

    // The same word looked up from the English side finds the entry too.
    window->ShowRequest({1037, 0, "patron", {}});
    EXPECT_EQ(Rows(user), QStringList({"Kunde|patron|Noun|Economy"}));

    // Part of speech and subject fall back to index 0, which the table shows as two empty cells.
    // The change replaces the whole entry, not just the translation.
    AnswerEntry("Kunde", "client");
    Button("change")->click();
    // The changed entry stays in sight although "patron" no longer matches.
    EXPECT_EQ(Rows(user), QStringList({"Kunde|client||"}));
    EXPECT_EQ(window->LastMessage(), "The entry \"Kunde\" - \"client\" was changed.");
    // A fresh look-up by the German word shows that the change reached the dictionary and not just
    // the table.
    window->ShowRequest({1037, 0, "Kunde", {}});
    EXPECT_EQ(Rows(user), QStringList({"Kunde|client||"}));

    lark::MessageBoxRecorder boxes;
    // Answering No must leave the row in place; the same click answered with Yes then removes it
    // from both the table and the dictionary.
    boxes.Answer(lark::IDNO);
    Button("delete")->click();
    EXPECT_EQ(user->rowCount(), 1);
    boxes.Answer(lark::IDYES);
    Button("delete")->click();
    EXPECT_EQ(user->rowCount(), 0);
    EXPECT_EQ(window->Dictionary().Count(0), 0);
}

TEST_F(TovakWindow, AWordOnlyTheReverseLexiconKnowsGoesOnTheTranslationSide) {
    // French-German has a lexicon here, German-French none: a French word
    // is the pair's translation side.
    window->ShowRequest({1037, 4, "bureau", {}});
    ASSERT_EQ(Column(window->LexiconList(), 0),
              QStringList({"German - French", "French - German"}));
    EXPECT_EQ(window->LexiconList()->topLevelItem(1)->text(2), "Schreibtisch; B\u00fcro");
    QString word, reading;
    lark::test_support::AnswerDialogs<lexwright::UserEntryDialog>([&](UserEntryDialog& d) {
        word = d.WordEdit()->text();
        reading = d.ReadingEdit()->text();
        // Rejecting closes the dialog without an entry; the test is after the prefilled fields
        // alone.
        return int(QDialog::Rejected);
    });
    Button("add")->click();
    EXPECT_EQ(word, "");
    EXPECT_EQ(reading, "bureau");
}

TEST(TovakWindowFiles, ADamagedUserDictionaryIsReportedAndLeftAlone) {
    QTemporaryDir dir;
    const QString path = dir.filePath("userdict.sqlite");
    {
        // The inner block closes the file before the window opens the same path.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(3000, 'q'));
    }
    TovakDialog window(QStringLiteral("tLexStudio"));
    EXPECT_FALSE(window.OpenUserDictionary(path));
    EXPECT_TRUE(window.LastMessage().contains(path)) << window.LastMessage().toStdString();
    // With no dictionary open there is nowhere to add an entry, so the button is off, yet the
    // window still takes requests.
    EXPECT_FALSE(window.findChild<QPushButton*>("add")->isEnabled());
    window.ShowRequest({1037, 0, "Kunde", {}});
    EXPECT_EQ(window.Word(), "Kunde");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Compares the full content, so an attempt to repair or recreate the file would show up.
    EXPECT_EQ(f.readAll(), QByteArray(3000, 'q'));
}
