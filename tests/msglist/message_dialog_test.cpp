// The message list of the middle edition: its lines and details, deleting,
// the message file, and finding a line's sentence and translation in the
// views of a real frame after a translation run.
#include "../frame/loop_fixture.h"
#include "msglist/message_dialog.h"
#include "platform/bars/bar_tables.h"
#include "platform/res_string.h"
#include "support/message_box_recorder.h"
#include "support/missing_resources.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace lark;

namespace {

// Drives the message dialog directly, mostly without a frame: lines go in through AddLine, and the
// tests then compare the list's text, selection and flags with the message and translation texts
// the dialog derives from the selected line. Each list entry is one string, the sentence and its
// translation joined by eight tabs, with the flags kept as item data. Files are written from these
// entries and read into fresh dialogs, so a round trip compares whole entries. The last test takes
// its lines from a translation run and compares the selections in both views with the run's
// records.
const QString kTabs = QString(8, u'\t');

// Gives an empty array when the file can't be opened, the same as for an empty file, so a
// comparison of two reads means something only if one of them is known to hold data.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The assertion needs a void function and leaves only this helper: after a failed open the calling
// test goes on. The data is flushed and the file closed when f goes out of scope, before the
// caller reads the path.
void WriteAll(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// Each test gets its own two folders, one for the options and one for message files. Both outlive
// TearDown, because members are destroyed after it, so the options folder still exists while the
// settings shut down.
class MessageList : public ::testing::Test {
protected:
    void SetUp() override { test_support::StartTestOptions(options); }
    void TearDown() override { lksettings::_ExitOptionen(); }
    QTemporaryDir options;
    QTemporaryDir dir;
};

TEST_F(MessageList, LinesShowPicturesAndMessagesOfTheirFlags) {
    CMessageDialog dlg;
    struct Case {
        // Flags combine as bits: 0x20 | 0x8 gives two pictures and two messages, in the order
        // listed. The Empty picture does not mean there is no message: 0x400 | 0x200 shows it with
        // two messages, 0 with none.
        qint32 flags;
        QList<int> pictures;
        std::vector<int> messages;
        bool restartText;
    } const cases[] = {
        {0x41, {CMsgList::Error, CMsgList::Archive}, {61262, 61264}, false},
        {2, {CMsgList::Error}, {61262, 61280}, true},
        {4, {CMsgList::Error}, {61262, 61281}, true},
        {0x20 | 0x8, {CMsgList::Timeout, CMsgList::UnknownWord}, {61263, 61277}, false},
        {0x400 | 0x200, {CMsgList::Empty}, {61298, 61387}, false},
        {0x80 | 0x100, {CMsgList::Cancel, CMsgList::TooLong}, {61265, 61266}, false},
        {0, {CMsgList::Empty}, {}, false},
    };
    const QString translation = QStringLiteral("The man is at home.");
    for (const Case& c : cases) {
        // Only the first line of the sentence is kept, without its outer blanks: "Rest" after the
        // line break must not turn up in the list.
        const int index = dlg.AddLine(c.flags, QStringLiteral("  Der Mann ist zu Hause.\r\nRest  "),
                                      &translation);
        ASSERT_GE(index, 0);
        EXPECT_EQ(dlg.List().GetCurSel(), index);
        EXPECT_EQ(dlg.List().GetText(index),
                  QStringLiteral("Der Mann ist zu Hause.") + kTabs + translation);
        EXPECT_EQ(CMsgList::PicturesFor(c.flags), c.pictures) << c.flags;
        QStringList expected;
        for (int id : c.messages)
            expected << ResString(id);
        // The message text belongs to the selected line, so this comparison relies on AddLine
        // having selected the line it just added.
        EXPECT_EQ(dlg.MessageText(), expected.join(QStringLiteral(" / "))) << c.flags;
        EXPECT_EQ(dlg.TranslationText(), translation);
        // The display text drops the tabs and the translation. Flags 2 and 4 also put a restart
        // remark into it, so the stored text and the drawn text differ there.
        const QString shown = CMsgList::DisplayText(dlg.List().GetText(index), c.flags);
        if (c.restartText)
            EXPECT_TRUE(shown.contains(QStringLiteral("Neustart"))) << c.flags;
        else
            EXPECT_EQ(shown, QStringLiteral("Der Mann ist zu Hause."));
    }
    // A line without a translation is not selected; the translation's line
    // ends become blanks.
    const int before = dlg.List().GetCurSel();
    dlg.AddLine(0, QStringLiteral("Ohne."), nullptr);
    EXPECT_EQ(dlg.List().GetCurSel(), before);
    const QString multi = QStringLiteral("\n one\r\ntwo  ");
    const int last = dlg.AddLine(0, QStringLiteral("Zwei."), &multi);
    // CR and LF each become one blank, hence two blanks between "one" and "two"; the blanks from
    // the leading line break and the trailing ones are trimmed.
    EXPECT_EQ(dlg.List().GetText(last), QStringLiteral("Zwei.") + kTabs + "one  two");
    // Without a translation the eight tabs are still stored, so every entry added here has the
    // same two-part form.
    EXPECT_EQ(dlg.List().GetText(last - 1), QStringLiteral("Ohne.") + kTabs);
}

TEST_F(MessageList, PicturesAreLoadedOrTheListDrawsWithout) {
    {
        CMsgList list;
        EXPECT_FALSE(list.Failed());
        EXPECT_EQ(list.ItemHeight(), list.PictureSize().height());
        EXPECT_GT(list.PictureSize().width(), 0);
        EXPECT_EQ(list.ListFont().family(), QStringLiteral("Arial"));
        // A line draws whatever its flags.
        list.AddString(QStringLiteral("Satz.") + kTabs + "Sentence.");
        list.SetItemData(0, 0x1ff);
        list.resize(300, 100);
        // Grabbing renders the widget into a pixmap, which runs the drawing code without showing a
        // window.
        EXPECT_FALSE(list.grab().isNull());
    }
    {
        bars::SetMissingResourcesForTest({QStringLiteral("bitmap:MSG_TIMEOUT")});
        CMsgList list;
        // The simulated gap is needed only while the constructor loads the pictures. It is lifted
        // at once so that the lists built later are not affected.
        bars::SetMissingResourcesForTest({});
        EXPECT_TRUE(list.Failed());
    }
    lksettings::GetPLKGui()->ShowBitmaps(0);
    CMsgList list;
    EXPECT_TRUE(list.Failed());
    // This text has no tabs at all, so drawing must cope with a missing translation part as well
    // as with missing pictures.
    list.AddString(QStringLiteral("Satz."));
    list.SetItemData(0, 0x41);
    list.resize(300, 100);
    EXPECT_FALSE(list.grab().isNull());
}

TEST_F(MessageList, DeletingSelectsTheNextThePreviousOrNothing) {
    CMessageDialog dlg;
    const QString t = QStringLiteral("T");
    for (const char* s : {"A.", "B.", "C."})
        dlg.AddLine(1, QString::fromLatin1(s), &t);
    dlg.List().SetCurSel(1);
    dlg.OnDelete();
    EXPECT_EQ(dlg.List().GetCount(), 2);
    // The index stays at 1 while the line under it changes: after B is removed, C has moved up
    // from 2 to 1.
    EXPECT_EQ(dlg.List().GetCurSel(), 1);
    EXPECT_TRUE(dlg.List().GetText(1).startsWith(QStringLiteral("C.")));
    EXPECT_EQ(dlg.DefaultButton(), CMessageDialog::IDC_DELETE);
    dlg.OnDelete(); // the last line: the one before takes its place
    EXPECT_EQ(dlg.List().GetCurSel(), 0);
    EXPECT_TRUE(dlg.List().GetText(0).startsWith(QStringLiteral("A.")));
    dlg.OnDelete(); // the only line
    EXPECT_EQ(dlg.List().GetCount(), 0);
    EXPECT_EQ(dlg.MessageText(), QString());
    EXPECT_EQ(dlg.TranslationText(), QString());
    EXPECT_EQ(dlg.DefaultButton(), CMessageDialog::IDC_CLOSE);
    dlg.AddLine(1, QStringLiteral("D."), &t);
    dlg.AddLine(1, QStringLiteral("E."), &t);
    dlg.Button(CMessageDialog::IDC_DELETE_ALL)->click();
    EXPECT_EQ(dlg.List().GetCount(), 0);
    EXPECT_EQ(dlg.MessageText(), QString());
}

// Matching is by the start of the line. With nothing selected, "APFEL" is tried at index 2, then
// 3, and finds "apfelsaft."; a search from the top would have stopped at index 0. "Apfelb" passes
// over "Apfel." and matches index 1.
TEST_F(MessageList, SelectingByTextStartsAfterTheSecondLineAndWraps) {
    CMessageDialog dlg;
    for (const char* s : {"Apfel.", "Apfelbaum.", "Birne.", "apfelsaft."})
        dlg.AddLine(0, QString::fromLatin1(s), nullptr);
    EXPECT_TRUE(dlg.SelectLine(QStringLiteral("APFEL")));
    EXPECT_EQ(dlg.List().GetCurSel(), 3); // from the third line on, case ignored
    EXPECT_TRUE(dlg.SelectLine(QStringLiteral("Apfelb")));
    EXPECT_EQ(dlg.List().GetCurSel(), 1); // wrapped round
    EXPECT_FALSE(dlg.SelectLine(QStringLiteral("Kirsche")));
}

TEST_F(MessageList, TheFileHoldsTheLinesAndReadsBackTheSame) {
    CMessageDialog dlg;
    const QString t1 = QStringLiteral("The customer has not paid the invoice.");
    const QString t2 = QStringLiteral("Tab\t \tinside");
    dlg.AddLine(0x21, QStringLiteral("Der Kunde hat die Rechnung nicht bezahlt."), &t1);
    // Both the sentence and t2 contain the tab, blank, tab that also stands before the flags in
    // the file. The round trip below thus checks that such text is not mistaken for the flags'
    // separator. The negative value checks that the sign survives.
    dlg.AddLine(-5, QStringLiteral("Gr\u00fc\u00dfe \t \t mit Trenner."), &t2);
    dlg.AddLine(0, QStringLiteral("Nur ein Satz."), nullptr);
    const QString path = dir.filePath(QStringLiteral("messages.txt"));
    ASSERT_EQ(dlg.WriteMessageFile(path), 0);
    const QByteArray data = ReadAll(path);
    const QList<QByteArray> lines = data.split('\n');
    ASSERT_EQ(lines.size(), 4); // three CR LF terminated lines
    // Flags are written in decimal, so 0x21 appears as 33. Splitting at LF leaves the CR at the
    // end of each part.
    EXPECT_EQ(lines[0],
              ("Der Kunde hat die Rechnung nicht bezahlt." + kTabs + t1).toUtf8() + "\t \t33\r");
    EXPECT_TRUE(lines[1].endsWith("\t \t-5\r"));
    EXPECT_TRUE(lines[3].isEmpty());

    // Read into a fresh list: the same texts and flags, and saved again the
    // same file (no line grows).
    CMessageDialog back;
    ASSERT_EQ(back.ReadMessageFile(path), 0);
    ASSERT_EQ(back.List().GetCount(), 3);
    for (int i = 0; i < 3; ++i) {
        // The third line ends in bare tabs. If reading added the separator again, this entry would
        // differ and the file would grow with each save.
        EXPECT_EQ(back.List().GetText(i), dlg.List().GetText(i)) << i;
        EXPECT_EQ(back.List().GetItemData(i), dlg.List().GetItemData(i)) << i;
    }
    const QString again = dir.filePath(QStringLiteral("again.txt"));
    ASSERT_EQ(back.WriteMessageFile(again), 0);
    EXPECT_EQ(ReadAll(again), data);

    // A long line stays one line.
    const QString longText = QString(3000, u'x');
    CMessageDialog big;
    big.AddLine(8, QStringLiteral("Lang."), &longText);
    // The same path is used again, so the single line read back also shows that saving replaces
    // the earlier three lines instead of appending.
    ASSERT_EQ(big.WriteMessageFile(path), 0);
    CMessageDialog bigBack;
    ASSERT_EQ(bigBack.ReadMessageFile(path), 0);
    ASSERT_EQ(bigBack.List().GetCount(), 1);
    EXPECT_EQ(bigBack.List().GetText(0), big.List().GetText(0));
    EXPECT_EQ(bigBack.List().GetItemData(0), 8);
}

TEST_F(MessageList, LinesWithoutSeparatorOrNumberHaveNoFlags) {
    const QString path = dir.filePath(QStringLiteral("plain.txt"));
    // Three shapes with mixed line ends: no separator, a separator with nothing behind it, and a
    // number followed by letters. The first two give flags 0; of "12abc" the leading digits count,
    // giving 12.
    WriteAll(path, "Ein Satz.\nZwei.\t \t\r\nDrei.\t \t12abc\n");
    CMessageDialog dlg;
    ASSERT_EQ(dlg.ReadMessageFile(path), 0);
    ASSERT_EQ(dlg.List().GetCount(), 3);
    EXPECT_EQ(dlg.List().GetText(0), QStringLiteral("Ein Satz.") + kTabs);
    EXPECT_EQ(dlg.List().GetItemData(0), 0);
    EXPECT_EQ(dlg.List().GetItemData(1), 0);
    EXPECT_EQ(dlg.List().GetItemData(2), 12);
}

TEST_F(MessageList, BrokenOrMissingFilesChangeNothing) {
    CMessageDialog dlg;
    const QString t = QStringLiteral("kept");
    dlg.AddLine(1, QStringLiteral("Bleibt."), &t);
    const QString binary = dir.filePath(QStringLiteral("binary.txt"));
    // The length is given because the data contains a NUL, at which a plain C string would end.
    // The first line is well formed, yet nothing of it may reach the list: a file is taken whole
    // or not at all.
    WriteAll(binary, QByteArray("Satz.\t \t1\r\n\0\x01\x02", 14));
    const QString latin1 = dir.filePath(QStringLiteral("latin1.txt"));
    // The bytes fc and df are not valid UTF-8 here. The literal is split because the "e" would
    // otherwise be read as another hex digit of the escape before it.
    WriteAll(latin1, "Gr\xfc\xdf"
                     "e.\t \t1\r\n");
    for (const QString& path :
         {binary, latin1, dir.filePath(QStringLiteral("missing.txt")), dir.path()}) {
        EXPECT_EQ(dlg.ReadMessageFile(path), CMessageDialog::kFileError) << path.toStdString();
        ASSERT_EQ(dlg.List().GetCount(), 1);
        EXPECT_EQ(dlg.List().GetText(0), QStringLiteral("Bleibt.") + kTabs + t);
    }
    // The error code doubles as the id of the text that describes it.
    EXPECT_TRUE(
        ResString(CMessageDialog::kFileError).startsWith(QStringLiteral("Error accessing")));

    // A save that cannot be written leaves the previous file whole.
    const QString path = dir.filePath(QStringLiteral("messages.txt"));
    ASSERT_EQ(dlg.WriteMessageFile(path), 0);
    const QByteArray before = ReadAll(path);
    // Only the folder loses its write permission; the file itself stays writable. The save is
    // expected to fail all the same, so it must depend on creating something in the folder and not
    // on overwriting the old file in place.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    dlg.AddLine(2, QStringLiteral("Neu."), &t);
    const int result = dlg.WriteMessageFile(path);
    // Permissions come back before the checks, so the later save and the removal of the temporary
    // folder are not hindered.
    QFile::setPermissions(dir.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (::geteuid() != 0) { // root writes anyway
        EXPECT_EQ(result, CMessageDialog::kFileError);
        EXPECT_EQ(ReadAll(path), before);
    }
    EXPECT_EQ(dlg.WriteMessageFile(dir.path()), CMessageDialog::kFileError);
}

TEST_F(MessageList, TheDialogIsModelessAndHides) {
    CMessageDialog dlg;
    EXPECT_FALSE(dlg.isModal());
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Messages"));
    dlg.show();
    const QSize initial = dlg.size();
    dlg.resize(initial + QSize(200, 100));
    // The list grows with the dialog; the buttons move with its right edge.
    EXPECT_GT(dlg.List().width(), 440 + 150);
    EXPECT_GT(dlg.Button(CMessageDialog::IDC_CLOSE)->x(), 460 + 150);
    dlg.Button(CMessageDialog::IDC_CLOSE)->click();
    EXPECT_FALSE(dlg.isVisible());
    // Closing only hides the dialog: the same object can be shown again.
    dlg.show();
    dlg.OnHide();
    EXPECT_FALSE(dlg.isVisible());
}

// A real middle-edition frame after Ctrl+T: each sentence's line finds the
// sentence in the source view and its translation in the target view.
class MessageListInFrame : public test_support::LoopFrame {};

TEST_F(MessageListInFrame, ShowFindsTheSentenceAndItsTranslation) {
    SetResourceLanguage(ResLanguage::English);
    SetText(source, QStringLiteral("Der Kunde hat die Rechnung nicht bezahlt. Der Mann ist zu "
                                   "Hause.\nIch zahle die Zinsen der Bank.\n"));
    frame->Commands()->Execute(32848);
    // The run goes on after the command returns; the sentence records may be read only once it has
    // finished.
    WaitForRun();
    ASSERT_EQ(frame->m_nSentInfo, 3);
    CMessageDialog dlg(CMessageDialog::IDD, frame.get());
    for (int i = 0; i < frame->m_nSentInfo; ++i) {
        const SentInfo* record = frame->m_ppSentInfo[size_t(i)];
        // The dialog gets a pointer to this local copy. A record without translations yields an
        // empty string here, not a null pointer, so the line is still selected.
        const QString translation = record->translations.value(0);
        ASSERT_GE(dlg.AddLine(qint32(record->flags), record->source, &translation), 0);
    }
    MessageBoxRecorder boxes;
    // From the last line up, so each search starts below its sentence.
    for (int i = dlg.List().GetCount() - 1; i >= 0; --i) {
        dlg.List().SetCurSel(i);
        frame->SetActiveView(source);
        dlg.Button(CMessageDialog::IDC_SHOW)->click();
        // Lines were added in record order, so the list index is also the record index.
        const SentInfo* record = frame->m_ppSentInfo[size_t(i)];
        // One click must set both selections. Each is a pair of start and end offsets, hence the
        // subtraction to get a length.
        const Selection s = Sel(source), t = Sel(target);
        EXPECT_EQ(source->Control()->TextRange(s.first, s.second - s.first),
                  record->source.trimmed())
            << i;
        EXPECT_EQ(target->Control()->TextRange(t.first, t.second - t.first),
                  record->translations.value(0).trimmed())
            << i;
    }
    EXPECT_TRUE(boxes.Boxes().empty());
    // A sentence that is not in the text is reported.
    const QString none = QStringLiteral("Nothing.");
    dlg.AddLine(0, QStringLiteral("Gibt es nicht."), &none);
    // AddLine has just selected the new line, so this call searches for it. With true a failed
    // search is reported in a box; with false, as at the end of this test, it stays silent.
    dlg.ShowSentence(true);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, ResString(61243));
    // Without a frame the box comes too.
    CMessageDialog alone;
    alone.AddLine(0, QStringLiteral("Satz."), &none);
    alone.ShowSentence(true);
    EXPECT_EQ(boxes.Boxes().size(), 2u);
    alone.ShowSentence(false);
    EXPECT_EQ(boxes.Boxes().size(), 2u);
}

} // namespace
