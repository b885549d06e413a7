/*
 * Exercises searching and replacing at two levels: first the functions that work on a control with
 * a FindReplaceRecord, then the dialog that drives them. The dialog tests reach widgets by numeric
 * id through Item, type and click as a user would, and check the control's text and selection, the
 * frame's busy flags and the recorded message boxes. An open dialog and its search options live in
 * the state behind TheFindReplaceState, shared by all tests, so tests that go through OpenDialog
 * declare a DialogCleanup first.
 */
#include "fake_file_view.h"

#include "platform/res_string.h"
#include "support/message_box_recorder.h"
#include "views/find_replace.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace lark;
using larktest::FakeFrame;

namespace {

struct FakeFindView : FindReplaceView {
    std::unique_ptr<QWidget> owner = std::make_unique<QWidget>();
    TextControl* control = new TextControl(owner.get());
    FakeFrame frame;
    QWidget* dialog = nullptr;

    explicit FakeFindView(const QString& text = QString()) { control->SetText(text); }
    // The control dies with its owner widget, so null is returned once a test has reset `owner`;
    // otherwise callers would get a dangling pointer.
    TextControl* Control() override { return owner ? control : nullptr; }
    QWidget* Owner() override { return owner.get(); }
    QWidget* FindDialog() const override { return dialog; }
    void SetFindDialog(QWidget* d) override { dialog = d; }
    ViewFrameServices& Frame() override { return frame; }
};

// Closes whatever dialog a test left open.
struct DialogCleanup {
    // Declared ahead of the view in the tests, so this runs after the view is gone. A dialog still
    // registered is deleted before the reset, which would lose the pointer. The reset also drops
    // direction and match case, which would otherwise carry over into the next test.
    ~DialogCleanup() {
        if (CFindReplaceDialog* d = TheFindReplaceState().dialog)
            delete d;
        TheFindReplaceState() = FindReplaceState{};
    }
};

TEST(FindReplace, WordCharacters) {
    for (QChar c : QStringLiteral("aZ09\u00e4\u00df\u00c4\u00e9\u00db\u00f4"))
        EXPECT_TRUE(IsWordCharacter(c)) << int(c.unicode());
    // The n with tilde, c with cedilla and i with diaeresis are letters, yet they must not count
    // as word characters. A general letter test such as QChar::isLetter would therefore break
    // whole word search as expected here.
    for (QChar c : QStringLiteral(" .-_'\u00f1\u00e7\u00ef\u0002"))
        EXPECT_FALSE(IsWordCharacter(c)) << int(c.unicode());
    EXPECT_FALSE(IsWordCharacter(QChar(0)));
}

TEST(FindReplace, SearchRules) {
    struct Case {
        const char* text;
        Selection from;
        const char* find;
        quint32 flags;
        Selection expected; // {-1, -1}: not found (selection stays)
        const char* what;
    };
    const Selection none{-1, -1};
    // Offsets count characters after decoding, not UTF-8 bytes. A backward search begins one
    // position below the smaller end of the selection: from {5, 3} it examines 2, 1 and 0, so the
    // "ab" at 3 is passed over and {0, 2} is hit.
    const Case cases[] = {
        {"Die \u00c4pfel",
         {0, 0},
         "\u00e4pfel",
         FR_DOWN,
         {4, 9},
         "capital umlaut without match case"},
        {"Die \u00c4pfel", {0, 0}, "\u00e4pfel", FR_DOWN | FR_MATCHCASE, none, "match case"},
        {"Hausboot", {0, 0}, "Haus", FR_DOWN | FR_WHOLEWORD, none, "inside a longer word"},
        {"Haus\u00e9 Haus.",
         {0, 0},
         "Haus",
         FR_DOWN | FR_WHOLEWORD,
         {6, 10},
         "listed accent follows; before a full stop"},
        {"Haus\u00f1", {0, 0}, "Haus", FR_DOWN | FR_WHOLEWORD, {0, 4}, "unlisted letter follows"},
        {"Haus am See", {3, 3}, "haus", FR_DOWN, none, "from the caret on"},
        {"ab ab", {1, 1}, "ab", 0, {0, 2}, "backward from 1 examines 0"},
        {"ab ab ab", {8, 8}, "ab", 0, {6, 8}, "backward from the end"},
        {"ab ab ab", {5, 3}, "ab", FR_DOWN, {6, 8}, "forward from the larger end"},
        {"ab ab ab", {5, 3}, "ab", 0, {0, 2}, "backward from the smaller end"},
        {"abc", {0, 0}, "abcd", FR_DOWN, none, "longer than the text"},
        {"x\nHaus", {0, 0}, "haus", FR_DOWN | FR_WHOLEWORD, {2, 6}, "after a paragraph end"},
    };
    for (const Case& c : cases) {
        FakeFindView v(QString::fromUtf8(c.text));
        v.control->SetSelection(c.from);
        const FindReplaceRecord r{c.flags, QString::fromUtf8(c.find), QString()};
        const bool found =
            c.flags & FR_DOWN ? FindNextInText(v.control, r) : FindPrevInText(v.control, r);
        EXPECT_EQ(found, !(c.expected == none)) << c.what;
        // A miss must leave the selection exactly as it was set, so the starting value is expected
        // again.
        EXPECT_EQ(v.control->GetSelection(), found ? c.expected : c.from) << c.what;
    }
}

TEST(FindReplace, ReplaceOneHitAtATime) {
    FakeFindView v(QStringLiteral("eins zwei eins drei eins"));
    const FindReplaceRecord r{FR_DOWN, QStringLiteral("eins"), QStringLiteral("1")};
    // a selection that is not a hit only selects the next hit
    v.control->SetSelection({5, 9});
    // The selection covers "zwei", which is no hit, so the text stays and the search goes on from
    // 9 to the "eins" at 10. True means that a hit is now selected.
    EXPECT_TRUE(ReplaceInText(v.control, r));
    EXPECT_EQ(v.control->GetSelection(), (Selection{10, 14}));
    EXPECT_EQ(v.control->PlainText(), QStringLiteral("eins zwei eins drei eins"));
    // the hit is replaced and the next one selected
    EXPECT_TRUE(ReplaceInText(v.control, r));
    EXPECT_EQ(v.control->PlainText(), QStringLiteral("eins zwei 1 drei eins"));
    // The third "eins" stood at 20 to 24; replacing four characters by one moved it to 17.
    EXPECT_EQ(v.control->GetSelection(), (Selection{17, 21}));
    // the last one: replaced, nothing more found
    EXPECT_FALSE(ReplaceInText(v.control, r));
    // False reports that no further hit follows, although this call did replace one. The "eins" at
    // 0 stays because the search does not wrap round to the start.
    EXPECT_EQ(v.control->PlainText(), QStringLiteral("eins zwei 1 drei 1"));
    // nothing found: the former selection comes back
    v.control->SetSelection({12, 5});
    const FindReplaceRecord missing{FR_DOWN, QStringLiteral("vier"), QStringLiteral("4")};
    EXPECT_FALSE(ReplaceInText(v.control, missing));
    // The same range comes back, but with its ends in ascending order: {12, 5} became {5, 12}.
    EXPECT_EQ(v.control->GetSelection(), (Selection{5, 12}));
}

TEST(FindReplace, ReplaceAllDoesNotLoopOnItsOwnReplacement) {
    FakeFindView v(QStringLiteral("a b a\na"));
    v.control->SetModeWord(0x4001);
    QList<quint32> modes;
    QObject::connect(v.control, &TextControl::textChanged, v.owner.get(),
                     [&] { modes.append(v.control->ModeWord()); });
    const FindReplaceRecord r{FR_DOWN, QStringLiteral("a"), QStringLiteral("aa")};
    // Three places are replaced and the result is still 1, so it tells whether anything was
    // replaced, not how often. The replacement contains the search text, so each search must go on
    // behind the inserted "aa", or the run would never end.
    EXPECT_EQ(ReplaceAllInText(v.control, r), 1);
    EXPECT_EQ(v.control->PlainText(), QStringLiteral("aa b aa\naa"));
    // The mode word is restored after the run except for its lowest bit: 0x4001 comes back as
    // 0x4000.
    EXPECT_EQ(v.control->ModeWord(), 0x4000u);
    // Without a recorded change the next check would compare 0 with 0 and pass. Each change of the
    // text has to happen while the mode word is 2.
    ASSERT_FALSE(modes.isEmpty());
    EXPECT_EQ(modes.count(2u), modes.size());
    const FindReplaceRecord none{FR_DOWN, QStringLiteral("z"), QStringLiteral("y")};
    EXPECT_EQ(ReplaceAllInText(v.control, none), 0);
}

TEST(FindReplace, SelectedTextAndLineBreaks) {
    FakeFindView v(QStringLiteral("erste Zeile\nzweite"));
    QString buffer;
    EXPECT_FALSE(GetSelectedText(v.control, buffer, 100, true)); // no selection
    // The larger end comes first on purpose. Characters 6 to 14 are "Zeile", the line feed and
    // "zw"; passing true as the last argument cuts the result at the line feed.
    v.control->SetSelection({14, 6});
    EXPECT_TRUE(GetSelectedText(v.control, buffer, 100, true));
    EXPECT_EQ(buffer, QStringLiteral("Zeile"));
    EXPECT_TRUE(GetSelectedText(v.control, buffer, 100, false));
    EXPECT_EQ(buffer, QStringLiteral("Zeile\nzw"));
    // The size includes one place that is not filled with text, so 4 yields three characters. A
    // size of 0 has no room at all and fails.
    EXPECT_TRUE(GetSelectedText(v.control, buffer, 4, false));
    EXPECT_EQ(buffer, QStringLiteral("Zei"));
    EXPECT_FALSE(GetSelectedText(v.control, buffer, 0, false));

    struct Case {
        const char* in;
        const char* out;
        // Index of the first line break that is not at position 0, or the length if there is none.
        // "\nab\ncd" gives 3 because the leading break is skipped, and "\nab" gives 3 because that
        // is its length. CR and LF each become one blank, so the length never changes.
        int first;
    };
    const Case cases[] = {{"ab\r\ncd", "ab  cd", 2},
                          {"\nab\ncd", " ab cd", 3},
                          {"\nab", " ab", 3},
                          {"abc", "abc", 3},
                          {"", "", 0}};
    for (const Case& c : cases) {
        QString t = QString::fromLatin1(c.in);
        EXPECT_EQ(ReplaceLineBreaksWithBlanks(t), c.first) << c.in;
        EXPECT_EQ(t, QString::fromLatin1(c.out));
    }
}

// ---------------------------------------------------------------------------
// the dialog

CFindReplaceDialog* OpenDialog(FakeFindView& v, bool findOnly) {
    ShowFindReplace(v, findOnly);
    // Reading the pointer here works because ShowFindReplace returns while the dialog is still
    // open.
    return TheFindReplaceState().dialog;
}

void Type(CFindReplaceDialog* d, int id, const QString& text) {
    // The cast is unchecked and Item gives null for an id the dialog lacks, such as 1153 in a
    // find-only dialog, so pass only ids of line edits that exist.
    static_cast<QLineEdit*>(d->Item(id))->setText(text);
}

void Click(CFindReplaceDialog* d, int id) {
    // click() does nothing on a disabled button, so the search text has to be typed before the
    // find button is clicked.
    static_cast<QPushButton*>(d->Item(id))->click();
}

TEST(FindReplaceDialog, OpensWithTheSelectionAndFindsDownAndUp) {
    DialogCleanup cleanup;
    FakeFindView v(QStringLiteral("Wort eins\nWort zwei, wort drei"));
    v.control->SetSelection({0, 12}); // cut at the line feed
    CFindReplaceDialog* d = OpenDialog(v, true);
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(v.dialog, d);
    EXPECT_EQ(static_cast<QLineEdit*>(d->Item(1152))->text(), QStringLiteral("Wort eins"));
    EXPECT_TRUE(static_cast<QRadioButton*>(d->Item(1057))->isChecked());
    EXPECT_EQ(d->Item(1153), nullptr);

    MessageBoxRecorder boxes;
    Type(d, 1152, QStringLiteral("wort"));
    // The selection ends at the line feed, so the first search starts at 9 and hits "Wort" at 10.
    // The next finds "wort" at 21, as match case is off, and the third finds nothing and brings up
    // the message.
    v.control->SetSelection({0, 9});
    Click(d, 1);
    EXPECT_EQ(v.control->GetSelection(), (Selection{10, 14}));
    Click(d, 1);
    EXPECT_EQ(v.control->GetSelection(), (Selection{21, 25}));
    Click(d, 1);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, QStringLiteral("Can't find string"));
    // Masked so that only the icon is compared and other style bits may vary.
    EXPECT_EQ(boxes.Boxes()[0].style & MB_ICONMASK, MB_ICONINFORMATION);
    // up, with match case
    static_cast<QRadioButton*>(d->Item(1056))->setChecked(true);
    static_cast<QCheckBox*>(d->Item(1041))->setChecked(true);
    Type(d, 1152, QStringLiteral("Wort"));
    Click(d, 1);
    EXPECT_EQ(v.control->GetSelection(), (Selection{10, 14}));
    // The options are in the shared state as soon as a search has run, before the dialog closes.
    EXPECT_EQ(TheFindReplaceState().searchDown, 0);
    EXPECT_EQ(TheFindReplaceState().matchCase, 1);

    // direction and match case survive into the next dialog; texts do not
    d->close();
    EXPECT_FALSE(TheFindReplaceState().dialog);
    EXPECT_EQ(v.dialog, nullptr);
    v.control->SetSelection({0, 0});
    CFindReplaceDialog* again = OpenDialog(v, true);
    ASSERT_TRUE(again);
    EXPECT_NE(again, d);
    EXPECT_TRUE(static_cast<QRadioButton*>(again->Item(1056))->isChecked());
    EXPECT_TRUE(static_cast<QCheckBox*>(again->Item(1041))->isChecked());
    EXPECT_TRUE(static_cast<QLineEdit*>(again->Item(1152))->text().isEmpty());
    // An empty selection offers no text to preset, so the find field is empty and its button stays
    // disabled.
    EXPECT_FALSE(again->Item(1)->isEnabled()); // nothing to find yet
}

TEST(FindReplaceDialog, OneDialogAtATime) {
    DialogCleanup cleanup;
    FakeFindView v(QStringLiteral("text"));
    CFindReplaceDialog* find = OpenDialog(v, true);
    // Asking again for the same kind gives back the open dialog; only the other kind replaces it.
    EXPECT_EQ(OpenDialog(v, true), find);
    // A QPointer, because the old dialog may be deleted at once or only hidden until later, and
    // the check below accepts both.
    QPointer<CFindReplaceDialog> old(find);
    CFindReplaceDialog* replace = OpenDialog(v, false);
    ASSERT_TRUE(replace);
    EXPECT_NE(replace, find);
    EXPECT_FALSE(replace->IsFindOnly());
    EXPECT_TRUE(old.isNull() || !old->isVisible());
    EXPECT_EQ(v.dialog, replace);
}

TEST(FindReplaceDialog, ReplaceAndReplaceAllThroughTheDialog) {
    DialogCleanup cleanup;
    FakeFindView v(QStringLiteral("rot und rot und rot"));
    CFindReplaceDialog* d = OpenDialog(v, false);
    ASSERT_TRUE(d);
    Type(d, 1152, QStringLiteral("rot"));
    Type(d, 1153, QStringLiteral("blau"));
    MessageBoxRecorder boxes;
    Click(d, 1024); // selects the first hit
    EXPECT_EQ(v.control->GetSelection(), (Selection{0, 3}));
    Click(d, 1024); // replaces it, selects the next
    EXPECT_EQ(v.control->PlainText(), QStringLiteral("blau und rot und rot"));

    // Records at each text change whether the owner takes input, since it is enabled again by the
    // time the click returns.
    QList<bool> ownerEnabled;
    QObject::connect(v.control, &TextControl::textChanged, v.owner.get(),
                     [&] { ownerEnabled.append(v.owner->isEnabled()); });
    // Drops what earlier clicks may have logged, so that the list holds only the flags set by the
    // Replace All run.
    v.frame.busyHistory.clear();
    Click(d, 1025);
    EXPECT_EQ(v.control->PlainText(), QStringLiteral("blau und blau und blau"));
    EXPECT_TRUE(boxes.Boxes().empty());
    // the frame's commands were blocked for the run and freed after it
    EXPECT_EQ(v.frame.busyHistory, (QList<std::pair<int, int>>{{1, 1}, {0, 0}}));
    // An empty list would also pass the next check, so at least one recorded change is required
    // first.
    ASSERT_FALSE(ownerEnabled.isEmpty());
    EXPECT_FALSE(ownerEnabled.contains(true));
    EXPECT_TRUE(v.owner->isEnabled());
    for (int id : {1, 1152, 1153, 1041, 1024, 1025})
        EXPECT_TRUE(d->Item(id)->isEnabled()) << id;
    // No "rot" is left, so this run ends with the message, whereas the run before, which had hits,
    // stayed silent.
    Click(d, 1025);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, QStringLiteral("Can't find string"));
}

TEST(FindReplaceDialog, ClosingTheDialogStopsReplaceAll) {
    DialogCleanup cleanup;
    FakeFindView v(QStringLiteral("x x x x x"));
    CFindReplaceDialog* d = OpenDialog(v, false);
    Type(d, 1152, QStringLiteral("x"));
    Type(d, 1153, QStringLiteral("y"));
    // Nothing runs events before the click, so the close arrives in the middle of the run. That
    // works only because Replace All lets events through between replacements.
    QTimer::singleShot(0, d, [d] { d->close(); });
    MessageBoxRecorder boxes;
    Click(d, 1025);
    // One hit was replaced before the close was handled, and the other four stay. A stopped run
    // shows no message and must still release both busy flags.
    EXPECT_EQ(v.control->PlainText(), QStringLiteral("y x x x x"));
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(v.frame.busy, 0);
    EXPECT_EQ(v.frame.busyChange, 0);
}

TEST(FindReplaceDialog, ViewGoneDuringReplaceAllEndsTheRun) {
    DialogCleanup cleanup;
    FakeFindView v(QStringLiteral("x x x x x"));
    CFindReplaceDialog* d = OpenDialog(v, false);
    QPointer<CFindReplaceDialog> alive(d);
    Type(d, 1152, QStringLiteral("x"));
    Type(d, 1153, QStringLiteral("y"));
    // No context object is given, since the call destroys the owner, and the control and dialog
    // with it. The view itself stays alive on the stack, so the captured reference remains valid.
    QTimer::singleShot(0, [&v] { v.owner.reset(); });
    MessageBoxRecorder boxes;
    Click(d, 1025); // must return without touching what is gone
    EXPECT_FALSE(v.owner);
    EXPECT_TRUE(alive.isNull());
    EXPECT_TRUE(boxes.Boxes().empty());
    // The frame is a member of the view and not a child of the owner, so the run can still clear
    // the flag after the widgets are gone.
    EXPECT_EQ(v.frame.busy, 0); // the frame is free again
}

TEST(FindReplaceDialog, TextsInTheThreeLanguages) {
    struct Case {
        ResLanguage lang;
        const char* findTitle;
        const char* replaceTitle;
        const char* replaceAll;
    };
    const Case cases[] = {
        {ResLanguage::English, "Find", "Replace", "Replace &All"},
        {ResLanguage::German, "Suchen", "Ersetzen", "&Alle ersetzen"},
        {ResLanguage::French, "Rechercher", "Remplacer", "Remplacer &tout"},
    };
    for (const Case& c : cases) {
        // Set before the dialogs are built, so that their texts are created in this language.
        SetResourceLanguage(c.lang);
        CFindReplaceDialog find(true, FR_DOWN, QString(), QString(), nullptr);
        CFindReplaceDialog replace(false, FR_DOWN, QString(), QString(), nullptr);
        EXPECT_EQ(find.windowTitle(), QLatin1String(c.findTitle));
        EXPECT_EQ(replace.windowTitle(), QLatin1String(c.replaceTitle));
        // The ampersand marks the shortcut letter and is part of the text, so it has to be in the
        // expected string.
        EXPECT_EQ(static_cast<QPushButton*>(replace.Item(1025))->text(),
                  QLatin1String(c.replaceAll));
    }
    // The language is global, and other tests compare with English messages. Failed EXPECT checks
    // do not leave the loop, so this line is reached even then.
    SetResourceLanguage(ResLanguage::English);
}

TEST(FindReplaceDialog, OwnDialogPresetsTheReplaceTextAndHidesWholeWord) {
    QWidget owner;
    // Declared after `owner`, so the dialog is deleted first and leaves its parent's child list;
    // in the reverse order it would be deleted twice.
    std::unique_ptr<CFindReplaceDialog> d(
        ShowFindReplaceDialog(&owner, false, QString(150, QLatin1Char('f')), QString()));
    // The 150 letters passed in are cut to 99, and the replace field is preset with the same 99.
    EXPECT_EQ(static_cast<QLineEdit*>(d->Item(1152))->text().size(), 99);
    EXPECT_EQ(static_cast<QLineEdit*>(d->Item(1153))->text(), QString(99, QLatin1Char('f')));
    EXPECT_FALSE(d->Item(1040)->isVisible());
    EXPECT_TRUE(static_cast<QCheckBox*>(d->Item(1041))->isChecked());
}

} // namespace
