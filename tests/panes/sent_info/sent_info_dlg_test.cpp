// The sentence-information pane on its own: how a record renders, what its
// links send to the owner, and that record text never becomes markup.
#include "panes/sent_info/sent_info_dlg.h"
#include "platform/res_string.h"
#include "support/shell_recorder.h"

#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFragment>
#include <gtest/gtest.h>

namespace lark {
namespace {

// The owner as the pane sees it: records are live by a list of pointers,
// and what the pane sends is written down.
struct FakeHost : ISentInfoHost {
    // The position in this list is the index that the pane passes on with an alternative.
    std::vector<const SentInfo*> records;
    std::vector<int> commands;
    std::vector<std::pair<int, int>> alternatives;
    QStringList words;
    void SendCommand(int id) override { commands.push_back(id); }
    // Compares addresses and never looks into the record, so the pane may ask about a record that
    // is already gone. The answer is then -1.
    int RecordIndex(const SentInfo* record) const override {
        for (size_t i = 0; i < records.size(); ++i)
            if (records[i] == record)
                return int(i);
        return -1;
    }
    void UseAlternative(int index, int alternative) override {
        alternatives.emplace_back(index, alternative);
    }
    void LookUpWord(const QString& word) override { words << word; }
};

// Every link target of the pane's document.
QStringList Links(const QTextBrowser* browser) {
    QStringList hrefs;
    for (QTextBlock b = browser->document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isAnchor())
                hrefs << it.fragment().charFormat().anchorHref();
    // One link can be split into several fragments with the same target. Each target is kept once,
    // in the order of its first appearance.
    hrefs.removeDuplicates();
    return hrefs;
}

class SentInfoPane : public ::testing::Test {
protected:
    void SetUp() override {
        SetResourceLanguage(ResLanguage::English);
        auto owned = std::make_unique<FakeHost>();
        // The pane takes over the host below. This plain pointer stays for the checks and is good
        // only as long as the pane lives.
        host = owned.get();
        pane = std::make_unique<CSentInfoDlg>(CSentInfoDlg::IDD, std::move(owned));
        // The pane draws its page where the user sees it.
        pane->show();
        record.source = QStringLiteral("Der Mann ist zu Hause.");
        record.translations = {QStringLiteral("The man is at home.")};
        // The record under test comes second, so its index is 1. An index of 0 sent by mistake
        // would be noticed.
        host->records = {&other, &record};
    }
    QString Shown() const { return pane->TextControl()->toPlainText(); }

    SentInfo record, other;
    FakeHost* host = nullptr;
    // Declared last and therefore destroyed first, while the records it may still point to exist.
    std::unique_ptr<CSentInfoDlg> pane;
};

// A hidden pane (behind another pane) lays out no page for the sentences
// of a run; shown, it has the last one, and the same page again is not
// laid out anew.
TEST_F(SentInfoPane, DrawsOnlyWhileShownAndOnlyWhatChanged) {
    int drawn = 0;
    // Each new page changes the text of the control, so this counts how often the pane draws.
    QObject::connect(pane->TextControl(), &QTextEdit::textChanged, [&drawn] { ++drawn; });
    pane->hide();
    pane->ShowSentence(&other, nullptr, nullptr);
    pane->ShowSentence(&record, nullptr, nullptr);
    // Two sentences came while the pane was hidden, and neither was drawn.
    EXPECT_EQ(drawn, 0);
    pane->show();
    // Showing the pane makes up for it with one page, not one for each sentence it missed.
    EXPECT_EQ(drawn, 1);
    EXPECT_TRUE(Shown().contains(record.source));
    pane->ShowSentence(&record, nullptr, nullptr);
    EXPECT_EQ(drawn, 1);
    other.source = QStringLiteral("Die Frau ist im Garten.");
    pane->ShowSentence(&other, nullptr, nullptr);
    EXPECT_EQ(drawn, 2);
    EXPECT_TRUE(Shown().contains(other.source));
}

TEST_F(SentInfoPane, ARecordShowsItsBlocksAndLinksOnlyWhenThereAreSeveralTranslations) {
    pane->ShowSentence(&record, nullptr, nullptr);
    EXPECT_TRUE(Shown().contains(QStringLiteral("Source sentence:")));
    EXPECT_TRUE(Shown().contains(record.source));
    EXPECT_TRUE(Shown().contains(QStringLiteral("The man is at home.")));
    // With a single translation there is nothing to choose, so it is plain text without a link.
    EXPECT_TRUE(Links(pane->TextControl()).isEmpty());

    // The same record is changed in place. The pane must compare the page and not just the
    // pointer, or it would keep the old one.
    record.translations << QStringLiteral("The husband is at home.") << QString()
                        << QStringLiteral("The man is home.");
    // The engine ends each word with the separator, the last one too.
    record.unknownWords =
        QStringLiteral("Gartenpumpe") + QChar(1) + QStringLiteral("Schlauch") + QChar(1);
    record.idioms = QStringLiteral("zu Hause - at home (90 %)");
    // Four entries with the third one empty: the links carry 0, 1 and 3, because the number is the
    // position in the record, not the count of lines shown.
    pane->ShowSentence(&record, nullptr, nullptr);
    // The empty translation is skipped but keeps its number.
    EXPECT_EQ(Links(pane->TextControl()), QStringList({"cmd:alternative?0", "cmd:alternative?1",
                                                       "cmd:alternative?3", "cmd:uwordsdlg"}));
    EXPECT_TRUE(Shown().contains(QStringLiteral("Gartenpumpe / Schlauch")));
    EXPECT_FALSE(Shown().contains(QStringLiteral("Schlauch /"))) << "no slash after the last word";
    EXPECT_TRUE(Shown().contains(QStringLiteral("Idioms:")));
    EXPECT_TRUE(Shown().contains(record.idioms));
    EXPECT_EQ(pane->LastRecord(), &record);
}

TEST_F(SentInfoPane, FlagsAndAnEditedTargetFillTheRedLineInOrder) {
    record.flags = kResultStopped | kResultFromArchive;
    pane->ShowSentence(&record, nullptr, nullptr);
    // The flags appear in a fixed order, the archive first. The page source is checked here
    // because plain text would not show the colour.
    EXPECT_TRUE(pane->PageSource().contains(
        QStringLiteral("<p style=\"color:#ff0000\">Taken from archive / Translation stopped</p>")));
    const QString sourceNow = record.source;
    const QString targetNow = QStringLiteral("  The man is at home.  ");
    // The second and third arguments are the texts as they now stand in the view; null means there
    // is nothing to compare. Blanks around the target do not count as an edit.
    pane->ShowSentence(&record, &sourceNow, &targetNow);
    EXPECT_FALSE(Shown().contains(QStringLiteral("was edited")));
    const QString edited = QStringLiteral("The man is not at home.");
    pane->ShowSentence(&record, &sourceNow, &edited);
    EXPECT_TRUE(Shown().contains(
        QStringLiteral("Taken from archive / Translation stopped / The translation was edited.")));
}

TEST_F(SentInfoPane, AnEditedSourceShowsThePostEditNoticeAndKeepsTheLastRecord) {
    // Gives the pane a last record, so that the end of the test can tell keeping it from having
    // none.
    pane->ShowSentence(&other, nullptr, nullptr);
    const QString changed = QStringLiteral("Der Mann ist nicht zu Hause.");
    pane->ShowSentence(&record, &changed, nullptr);
    EXPECT_TRUE(Shown().contains(QStringLiteral("post-edited sentence")));
    EXPECT_FALSE(Shown().contains(record.source));
    // The edited sentence no longer matches its record, so the record does not become the last
    // one, and alternative links cannot refer to it.
    EXPECT_EQ(pane->LastRecord(), &other);
}

// A sentence that ends its paragraph is recorded with the paragraph end; its
// field in the view holds the text alone. That is no edit.
TEST_F(SentInfoPane, TheParagraphEndARecordKeepsIsNoEdit) {
    // The record ends with a line break and the field does not. Compared as they are, the two
    // would differ and the pane would report an edit.
    record.source = QStringLiteral("Sehr geehrte Frau Dr. Weber,\n");
    const QString field = QStringLiteral("Sehr geehrte Frau Dr. Weber,");
    pane->ShowSentence(&record, &field, nullptr);
    EXPECT_FALSE(Shown().contains(QStringLiteral("post-edited sentence"))) << Shown().toStdString();
    EXPECT_TRUE(Shown().contains(QStringLiteral("The man is at home.")));
    EXPECT_EQ(pane->LastRecord(), &record);
}

TEST_F(SentInfoPane, RecordTextIsShownAsTextNeverAsMarkup) {
    // Each field of the record gets markup that would work if it were inserted unescaped, and the
    // source also has a lone & and <.
    record.source = QStringLiteral("Klick <a href=\"cmd:exec?/bin/sh\">hier</a> & if a<b then");
    record.translations = {QStringLiteral("<b>bold</b> <a href=\"cmd:exec?/bin/sh\">here</a>"),
                           QStringLiteral("<script>x</script>")};
    record.unknownWords = QStringLiteral("<i>w</i>");
    record.idioms = QStringLiteral("<a href=\"cmd:dicts\">x</a>");
    pane->ShowSentence(&record, nullptr, nullptr);
    // The plain text has to contain the tags letter by letter. Had they been read as markup, they
    // would be missing here.
    EXPECT_TRUE(Shown().contains(record.source));
    EXPECT_TRUE(Shown().contains(record.translations[0]));
    EXPECT_TRUE(Shown().contains(record.idioms));
    // The pane's own links are the only ones allowed. The cmd:dicts link from the idioms would be
    // a valid command, so it has to be caught by its target.
    for (const QString& href : Links(pane->TextControl()))
        EXPECT_TRUE(href == u"cmd:uwordsdlg" || href.startsWith(u"cmd:alternative?"))
            << href.toStdString();
}

TEST_F(SentInfoPane, TheMessageLineStaysForTheSameRecordAndGoesWithAnother) {
    pane->ShowSentence(&record, nullptr, nullptr);
    pane->addMessage(QStringLiteral("Alternative selected."));
    // The page is built again for the same record, and the message has to be part of it. It is
    // dropped only when the record changes.
    pane->ShowSentence(&record, nullptr, nullptr);
    EXPECT_TRUE(Shown().contains(QStringLiteral("Alternative selected.")));
    pane->ShowSentence(&other, nullptr, nullptr);
    EXPECT_FALSE(Shown().contains(QStringLiteral("Alternative selected.")));
    EXPECT_TRUE(pane->MessageText().isEmpty());
}

TEST_F(SentInfoPane, LinksReachTheOwnerOnlyWithWhatTheyMayCarry) {
    record.translations << QStringLiteral("The husband is at home.")
                        << QStringLiteral("The man is home.");
    pane->ShowSentence(&record, nullptr, nullptr);
    // The table's commands, matched by the start of the lower-case word.
    const std::pair<const char*, int> commands[] = {
        {"cmd:uwordsdlg", 32807}, {"cmd:ShowWBDial", 32799}, {"cmd:intellifeature", 32799},
        {"cmd:dicts", 32798},     {"cmd:tlangopts", 61431},  {"cmd:showtmdial", 32821},
        {"cmd:sync", 61444}};
    for (const auto& [link, id] : commands) {
        // Cleared for each link, so the comparison also fails when a link sends two commands.
        host->commands.clear();
        EXPECT_TRUE(pane->HandleLink(QString::fromLatin1(link)));
        EXPECT_EQ(host->commands, std::vector<int>{id}) << link;
    }
    // Blanks around the number are ignored. The next two links name 7 and -1, outside the three
    // translations; they count as handled but send nothing.
    EXPECT_TRUE(pane->HandleLink(QStringLiteral("cmd:alternative? 2 ")));
    EXPECT_TRUE(pane->HandleLink(QStringLiteral("cmd:alternative?7")));
    EXPECT_TRUE(pane->HandleLink(QStringLiteral("cmd:alternative?-1")));
    // Record 1 in the host's list, alternative 2. It is the only entry, so the two bad numbers
    // left no trace.
    EXPECT_EQ(host->alternatives, (std::vector<std::pair<int, int>>{{1, 2}}));
    // A record the owner no longer has is not read.
    host->records = {&other};
    EXPECT_TRUE(pane->HandleLink(QStringLiteral("cmd:alternative?1")));
    // Still the single entry from before: the pane asks the host for the index first and stops
    // when the record is not found.
    EXPECT_EQ(host->alternatives.size(), 1u);

    // Longer than the pane passes on: a word is cut to 99 characters. The next link shows that %25
    // is not decoded, and the one with blanks alone looks up nothing.
    const QString longWord(150, QLatin1Char('w'));
    pane->HandleLink(QStringLiteral("cmd:intelli?") + longWord);
    pane->HandleLink(QStringLiteral("cmd:intelli?50%25 off"));
    pane->HandleLink(QStringLiteral("cmd:intelli?   "));
    EXPECT_EQ(host->words, QStringList({longWord.left(99), QStringLiteral("50%25 off")}));

    host->commands.clear();
    // An unknown command is also reported as handled, but the owner hears nothing of it.
    EXPECT_TRUE(pane->HandleLink(QStringLiteral("cmd:nosuchword")));
    EXPECT_TRUE(host->commands.empty());
}

TEST_F(SentInfoPane, ExecOpensWebAndMailAddressesOnly) {
    // Takes the requests to open an address, so the test can count them without starting a
    // program.
    ShellRecorder shell;
    pane->HandleLink(QStringLiteral("cmd:exec?/bin/sh"));
    pane->HandleLink(QStringLiteral("cmd:exec?file:///home/user/run.sh"));
    // The address is a web address, but exec has to be written in lower case. The commands of the
    // table, such as ShowWBDial, accept capitals.
    pane->HandleLink(QStringLiteral("cmd:Exec?https://example.org"));
    EXPECT_TRUE(shell.Requests().empty());
    pane->HandleLink(QStringLiteral("cmd:exec?https://example.org/help"));
    ASSERT_EQ(shell.Requests().size(), 1u);
    EXPECT_EQ(shell.Requests()[0].url, QUrl(QStringLiteral("https://example.org/help")));
}

TEST_F(SentInfoPane, BraceGroupsBecomeEscapedLookUpLinks) {
    // Each word in the braces becomes a link of its own. The braces go, and the comma stays
    // outside the links.
    EXPECT_EQ(CSentInfoDlg::BraceGroupsToLinks(QStringLiteral("The {man, husband} is")),
              QStringLiteral("The <a href=\"intelli?man\">man</a>, "
                             "<a href=\"intelli?husband\">husband</a> is"));
    // The word goes into the link target and into the visible text, so it needs escaping in both
    // places. A raw quote would end the target early and let the rest through as markup.
    const QString evil = CSentInfoDlg::BraceGroupsToLinks(QStringLiteral("{a\"><b>x,c}"));
    EXPECT_FALSE(evil.contains(QStringLiteral("\"><b>")));
    EXPECT_TRUE(evil.contains(QStringLiteral("&quot;&gt;&lt;b&gt;x</a>")));
}

TEST_F(SentInfoPane, TextOfItsOwnAndForgettingTheLastRecord) {
    pane->ShowSentence(&record, nullptr, nullptr);
    pane->addMessage(QStringLiteral("note"));
    // Forgets the record and the message together, so the page shown next starts without either.
    pane->ClearLast();
    pane->ShowPage(ResString(61447));
    EXPECT_EQ(pane->LastRecord(), nullptr);
    EXPECT_TRUE(Shown().contains(QStringLiteral("Currently, no information is available.")));
    EXPECT_FALSE(Shown().contains(QStringLiteral("note")));
    // A click after the records went sends nothing.
    pane->HandleLink(QStringLiteral("cmd:alternative?0"));
    // The record is still in the host's list and has an alternative 0. Nothing is sent because the
    // pane no longer has a last record to apply it to.
    EXPECT_TRUE(host->alternatives.empty());
}

} // namespace
} // namespace lark
