// Word alternatives in the real frame with its text views and the engine:
// marking a reading by clicking, the context menus of both views, choosing a
// reading for one place or always, the commands' states, the status text of
// the level, erasing the groups of the sample letter, and a translation taken
// from the sentence pane.
#include "frame/command_ids.h"
#include "loop_fixture.h"
#include "model/internal_translation_unit.h"
#include "model/tu_binary_attribute.h"
#include "outside/basekit/alternatives.h"
#include "outside/lksettings/lksettings.h"
#include "outside/relay32/relay32.h"
#include "platform/bars/command_bars.h"
#include "platform/popup_menu.h"
#include "platform/res_string.h"
#include "speech_switch.h"
#include "support/message_box_recorder.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QMenu>
#include <QMimeData>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <gtest/gtest.h>

#include <algorithm>

namespace lark {
namespace {

using AlternativesList = std::vector<basekit::CAlternatives>;

// A viewport point over the middle of the character at `pos`.
QPoint PointOf(TextControl* control, int pos) {
    // The loop leaves item null when nothing in the scene is a text item, because each failed cast
    // assigns null again. The caller then gets a null QPoint.
    QGraphicsTextItem* item = nullptr;
    for (QGraphicsItem* i : control->scene()->items())
        if ((item = dynamic_cast<QGraphicsTextItem*>(i)))
            break;
    if (!item)
        return {};
    QTextDocument* doc = control->document();
    // pos counts from the start of the document, while a QTextLayout counts from the start of its
    // own block, so the block's position has to come off before the line is looked up.
    const QTextBlock block = doc->findBlock(pos);
    QTextLayout* layout = block.layout();
    const int inBlock = pos - block.position();
    const QTextLine line = layout->lineForTextPosition(inBlock);
    // The left and right edges of the character. Aiming halfway between them keeps the click
    // inside the character instead of on the border to its neighbour.
    const qreal x0 = line.cursorToX(inBlock), x1 = line.cursorToX(inBlock + 1);
    // The block's corner is in document coordinates and the line's y is relative to the block, so
    // their sum is a point in the text item. It then goes through the scene to the viewport, which
    // takes scrolling into account.
    const QPointF inItem = doc->documentLayout()->blockBoundingRect(block).topLeft() +
                           QPointF((x0 + x1) / 2, line.y() + line.height() / 2);
    return control->mapFromScene(item->mapToScene(inItem));
}

// Fixture for tests that work through the visible frame: translate a text, click or right-click a
// character by its index in the plain text, then look at the units, the marks and the captured
// menu.
class WordAlternatives : public test_support::LoopFrame {
protected:
    void SetUp() override {
        LoopFrame::SetUp();
        // A failed ASSERT in the base set-up only returns from that function, so without this
        // check the lines below would go on with a frame that may not be complete.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(frame->HandleTransLoading());
        frame->show();
        // The tests click at viewport points computed from the text layout, so the window has to
        // be on the screen before the first click.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    }
    // The function installed by CaptureMenus holds this fixture's address. It is replaced by an
    // empty one before the frame is taken down, so no later menu can call into a fixture that is
    // gone.
    void TearDown() override {
        SetPopupMenuFunction({});
        LoopFrame::TearDown();
    }
    QString Text(CLKView* view) { return view->Control()->PlainText(); }
    // Equal start and end place the caret without selecting anything. The guard lasts just for
    // this one call.
    void Select(CLKView* view, int start, int end) {
        SystemModeGuard guard(view);
        view->SetSelection(start, end);
    }
    // Translates the source text whole and waits for the run.
    void TranslateAll(const QString& text) {
        // The run has to be waited for here, because the tests read the target text and the units
        // right after this returns.
        SetText(source, text);
        frame->OnTransAll();
        WaitForRun();
    }
    // Gives null when the unit is missing, when it has no such attribute or when the attribute is
    // of another class. The last cast is unchecked and relies on the attribute's pointer being a
    // list of this type. The caller borrows the list and must not delete it.
    AlternativesList* ListOfUnit(int index) {
        CInternalTranslationUnit* unit = frame->m_internalTM.getTranslationUnitAt(index);
        auto* attr =
            unit ? dynamic_cast<CTUBinaryAttribute*>(unit->getUserAttr(kWordAlternativesAttr))
                 : nullptr;
        return attr ? static_cast<AlternativesList*>(attr->getPointerValue()) : nullptr;
    }
    // The mark shown over the character at pos.
    QColor BackgroundAt(int pos) { return target->Control()->ShownMarkAt(pos); }
    // The whole target as the RTF filter saves it.
    QByteArray Rtf() {
        // Saves independently of the selection, so the bytes taken before and after a click can be
        // compared directly.
        TextTransfer all;
        all.kind = TextTransfer::Rtf;
        all.selectionOnly = false;
        // EXPECT rather than ASSERT, since a fatal assertion can only return from a function
        // without a result.
        EXPECT_TRUE(target->Control()->Save(all));
        return all.data;
    }
    void Click(int pos) {
        QTest::mouseClick(target->Control()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          PointOf(target->Control(), pos));
    }
    bool Enabled(int id) { return frame->Commands()->QueryState(id).IsEnabled(); }
    // Every unit's target text stands where its span says (the characters
    // the unit marks as edited, '*' and '+', stand for any).
    void ExpectPairsConsistent() {
        const QString tgt = Text(target);
        // findLastTranslationUnit gives an index, not a count, hence the <=. Indexes without a
        // unit are passed over.
        for (int i = 0; i <= frame->m_internalTM.findLastTranslationUnit(); ++i) {
            CInternalTranslationUnit* unit = frame->m_internalTM.getTranslationUnitAt(i);
            if (!unit)
                continue;
            const QString t = QString::fromUtf8(unit->getTarget() ? unit->getTarget() : "");
            // The span begins at the left boundary, but the unit's own text only after the
            // padding. With a boundary of 20 and a padding of 1, the comparison starts at
            // character 21.
            const QString there =
                tgt.mid(unit->getTargetLBoundary() + unit->getTargetPaddingBefore(), t.size());
            // mid() cuts off at the end of the text, so a shorter piece means that the span runs
            // past the end. Stopping here also keeps the loop below from reading beyond that
            // piece.
            ASSERT_EQ(there.size(), t.size()) << "unit " << i;
            for (qsizetype k = 0; k < t.size(); ++k) {
                if (t.at(k) != u'*' && t.at(k) != u'+') {
                    EXPECT_EQ(there.at(k), t.at(k)) << "unit " << i << " at " << k;
                }
            }
        }
    }

    // The entries of the next context menu: text (without '&' and key),
    // enabled flag, and the sub-menu titles; the action with `trigger` runs.
    struct Entry {
        QString text;
        bool enabled = false;
        bool separator = false;
        bool popup = false;
    };
    std::vector<Entry> entries;
    QString menuName;
    // Replaces the display of context menus by a recorder. Each menu overwrites what the previous
    // one left, so the entries must be checked before the next right click. With trigger 0 nothing
    // is run.
    void CaptureMenus(int trigger = 0) {
        SetPopupMenuFunction([this, trigger](QMenu* menu, const QPoint&) {
            entries.clear();
            subEntries.clear();
            menuName = menu->objectName();
            QAction* run = nullptr;
            for (QAction* a : menu->actions()) {
                Entry e;
                // The text of an entry may carry its key after a tab, as in "&Copy", tab,
                // "Ctrl+C". Only "Copy" is kept, so the tests can compare plain words.
                e.text = a->text().section(u'\t', 0, 0).remove(u'&');
                e.enabled = a->isEnabled();
                e.separator = a->isSeparator();
                e.popup = a->menu() != nullptr;
                entries.push_back(e);
                // An action without the property yields 0, the same as "no trigger". The first
                // test keeps such entries from being picked when the menu is only to be recorded.
                if (trigger && a->property("larkCommandId").toInt() == trigger)
                    run = a;
                // Only one level of sub-menus is read, and the entries of all of them go into a
                // single list without their titles.
                if (QMenu* sub = a->menu())
                    for (QAction* inner : sub->actions())
                        subEntries.push_back(inner->text().section(u'\t', 0, 0).remove(u'&'));
            }
            // Run after the loop, so the whole menu is recorded before the command changes
            // anything. Qt ignores the trigger of a disabled action, so a test that sees the
            // effect also knows that the entry was enabled.
            if (run)
                run->trigger();
        });
    }
    // The tests read the entries as soon as this returns, so they rely on the menu being requested
    // while the click is handled.
    void RightClick(CLKView* view, int pos) {
        QTest::mouseClick(view->Control()->viewport(), Qt::RightButton, Qt::NoModifier,
                          PointOf(view->Control(), pos));
    }
    // The text must match exactly, without '&' and key. The result points into entries and is
    // invalid once the next menu is recorded; it is null when there is no such entry.
    const Entry* Find(const QString& text) const {
        for (const Entry& e : entries)
            if (e.text == text)
                return &e;
        return nullptr;
    }
    // The entries of the pop-ups (Format, speech) of the last menu.
    std::vector<QString> subEntries;
};

// Follows one group through two double clicks, one outside the group and one with the option off,
// comparing the reading stored in the unit with the mark on the screen each time.
TEST_F(WordAlternatives, ADoubleClickMarksTheReadingAndUnmarksThePreviousOne) {
    TranslateAll(QStringLiteral("Der Kunde hat bezahlt. Der Mann ist zu Hause."));
    const QString text = Text(target);
    ASSERT_TRUE(text.startsWith(QStringLiteral("The customer {customer|client|patron} has paid.")))
        << text.toStdString();
    frame->SetActiveView(target);
    AlternativesList* list = ListOfUnit(0);
    ASSERT_TRUE(list && !list->empty());
    const int client = int(text.indexOf(QStringLiteral("client")));
    const int patron = int(text.indexOf(QStringLiteral("patron")));
    QWidget* port = target->Control()->viewport();

    QTest::mouseDClick(port, Qt::LeftButton, Qt::NoModifier,
                       PointOf(target->Control(), client + 2));
    // Readings count from 1 in the order of the group: in {customer|client|patron}, customer is 1,
    // client 2 and patron 3.
    EXPECT_EQ((*list)[0].getSelectedAlternative(), 2);
    EXPECT_EQ(BackgroundAt(client), COutputView::MarkedBackground());
    // "client" has six letters, at offsets 0 to 5, so this is its last one and offset 6 is the bar
    // behind it.
    EXPECT_EQ(BackgroundAt(client + 5), COutputView::MarkedBackground());
    EXPECT_FALSE(BackgroundAt(client + 6).isValid()) << "the '|' stays unmarked";

    QTest::mouseDClick(port, Qt::LeftButton, Qt::NoModifier,
                       PointOf(target->Control(), patron + 1));
    EXPECT_EQ((*list)[0].getSelectedAlternative(), 3);
    EXPECT_EQ(BackgroundAt(patron), COutputView::MarkedBackground());
    EXPECT_FALSE(BackgroundAt(client).isValid()) << "the previous reading lost its mark";
    // Marking changes no text and no unit.
    EXPECT_EQ(Text(target), text);
    ExpectPairsConsistent();

    // A word outside every group: nothing changes, the selection stays.
    const int paid = int(text.indexOf(QStringLiteral("paid")));
    QTest::mouseDClick(port, Qt::LeftButton, Qt::NoModifier, PointOf(target->Control(), paid + 1));
    EXPECT_EQ((*list)[0].getSelectedAlternative(), 3);
    EXPECT_EQ(BackgroundAt(patron), COutputView::MarkedBackground());
    const Selection sel = Sel(target);
    // Anchor and caret can come in either order, so the smaller and the larger end are compared.
    // "paid" covers four characters, without the full stop.
    EXPECT_EQ(std::min(sel.first, sel.second), paid);
    EXPECT_EQ(std::max(sel.first, sel.second), paid + 4);

    // With the alternatives switched off in the options nothing is marked.
    lksettings::GetPUebersetzer()->SetUseSentenceAlternativesInTranslation(false);
    QTest::mouseDClick(port, Qt::LeftButton, Qt::NoModifier,
                       PointOf(target->Control(), client + 2));
    // The click was on client, which would have set 2. The 3 from the click on patron stays.
    EXPECT_EQ((*list)[0].getSelectedAlternative(), 3);
    // The options object is reached through a global accessor and not owned by the test, so the
    // changed setting is put back.
    lksettings::GetPUebersetzer()->SetUseSentenceAlternativesInTranslation(true);
}

// Only the presence of the listed entries is checked, not their order or whether there are others;
// the place of the speech pop-up at the end is checked separately.
TEST_F(WordAlternatives, TheContextMenusOfBothViewsAndTheSpeechPopup) {
    TranslateAll(QStringLiteral("Der Kunde hat bezahlt."));
    CaptureMenus();
    test_support::SetSpeechSwitch(*frame, CMainFrame::ID_SPEECH_STOP, &SpeechReading::SpeechOut,
                                  false);
    source->SetSpeechOut(0);
    target->SetSpeechOut(0);
    // Character 5 is the 'u' of "Kunde", so the source menu is requested on a word in the middle
    // of the sentence.
    RightClick(source, 5);
    EXPECT_EQ(menuName, QStringLiteral("menu127"));
    for (const char* text :
         {"Select Sentence", "Extend Selection", "Translate Sentence", "Look Up Sentence...",
          "Add Sentence To Archive", "Dictionary...", "Idioms...", "Search Archive...",
          "wwwLarkspire...", "Cut", "Copy", "Paste", "Format"})
        EXPECT_TRUE(Find(QString::fromUtf8(text))) << text;
    EXPECT_FALSE(Find(QStringLiteral("Text-to-Speech")));

    RightClick(target, 1);
    EXPECT_EQ(menuName, QStringLiteral("menu128"));
    for (const char* text :
         {"Select Sentence", "Extend Selection", "wwwLarkspire...", "Look Up Translation...",
          "Add Sentence To Archive", "Cut", "Copy", "Paste", "Use this translation",
          "Always use this translation", "Erase Word Alternatives", "Format"})
        EXPECT_TRUE(Find(QString::fromUtf8(text))) << text;
    // The text colour is chosen from the Format pop-up.
    EXPECT_NE(std::find(subEntries.begin(), subEntries.end(), QStringLiteral("Font Color...")),
              subEntries.end());
    // On a plain word there is nothing to choose.
    ASSERT_TRUE(Find(QStringLiteral("Use this translation")));
    EXPECT_FALSE(Find(QStringLiteral("Use this translation"))->enabled);

    // Speech output on: a separator and the speech pop-up close the menu.
    for (CLKView* view : {source, target}) {
        view->SetSpeechOut(1);
        RightClick(view, 1);
        // size() is unsigned, so with fewer than two entries the index size() - 2 would wrap
        // around to a huge number.
        ASSERT_GE(entries.size(), 2u);
        EXPECT_TRUE(entries[entries.size() - 2].separator);
        EXPECT_TRUE(entries.back().popup);
        EXPECT_EQ(entries.back().text, QStringLiteral("Text-to-Speech"));
    }
}

// A right click moves the caret to find out what lies under it. These steps tell apart the case
// where the old selection must return from the one where the caret must stay.
TEST_F(WordAlternatives, ARightClickOnAReadingKeepsTheCaretThereElseTheSelectionComesBack) {
    TranslateAll(QStringLiteral("Der Kunde hat bezahlt."));
    const QString text = Text(target);
    const int client = int(text.indexOf(QStringLiteral("client")));
    // indexOf gives -1 when the engine offered no such reading, and every position used below
    // would then be wrong.
    ASSERT_GT(client, 0) << text.toStdString();
    frame->SetActiveView(target);
    CaptureMenus();
    // A selection elsewhere; a right click on a word outside the groups
    // gives it back.
    Select(target, 0, 3);
    const int paid = int(text.indexOf(QStringLiteral("paid")));
    RightClick(target, paid + 1);
    EXPECT_EQ(Sel(target), (Selection{0, 3}));
    // On a reading the caret stays on it and the menu offers it.
    RightClick(target, client + 2);
    const Selection sel = Sel(target);
    // Equal ends mean a bare caret. It may stand on either side of the clicked letter, so any
    // place from the front of "client" to just behind its sixth letter is accepted.
    EXPECT_EQ(sel.first, sel.second);
    EXPECT_GE(sel.first, client);
    EXPECT_LE(sel.first, client + 6);
    ASSERT_TRUE(Find(QStringLiteral("Use this translation")));
    EXPECT_TRUE(Find(QStringLiteral("Use this translation"))->enabled);
}

TEST_F(WordAlternatives, UseAndAlwaysUseFromTheTargetMenu) {
    // The same noun stands in both sentences, so the test can tell a choice for one place from a
    // choice that also holds for later translations.
    TranslateAll(QStringLiteral("Der Kunde hat bezahlt. Der Kunde ist zu Hause."));
    QString text = Text(target);
    frame->SetActiveView(target);
    const int client = int(text.indexOf(QStringLiteral("client")));
    ASSERT_GT(client, 0) << text.toStdString();

    CaptureMenus(CMainFrame::ID_WA_USE_TRANSLATION);
    RightClick(target, client + 2);
    // Positions found earlier no longer hold: "customer" has eight letters and "client" six, so
    // everything behind the replaced word has moved two to the left.
    text = Text(target);
    EXPECT_TRUE(text.startsWith(QStringLiteral("The client {customer|client|patron} has paid.")))
        << text.toStdString();
    // The choice for one place leaves no preset behind; only the global command further down adds
    // one.
    EXPECT_TRUE(frame->m_presetAlternatives.empty());
    // The word now also stands in the running text in front of the group. Searching with both bars
    // finds the reading inside the group, and + 1 steps over the first bar.
    EXPECT_EQ(BackgroundAt(int(text.indexOf(QStringLiteral("|client|")) + 1)),
              COutputView::MarkedBackground());

    const int patron = int(text.indexOf(QStringLiteral("patron")));
    CaptureMenus(CMainFrame::ID_WA_USE_TRANSLATION_GLOBALLY);
    RightClick(target, patron + 2);
    text = Text(target);
    EXPECT_TRUE(text.startsWith(QStringLiteral("The patron {"))) << text.toStdString();
    ASSERT_EQ(frame->m_presetAlternatives.size(), 1u);
    EXPECT_EQ(frame->m_presetAlternatives[0]->getSelectedAlternative(), 3);
    // The closing brace makes the search find the reading in the group, not the same word in front
    // of it. A reading chosen globally is expected to show the highlight colour instead of the
    // marked one.
    EXPECT_EQ(BackgroundAt(int(text.indexOf(QStringLiteral("patron}")))),
              COutputView::HighlightBackground());
    ExpectPairsConsistent();

    // The second sentence, translated again, takes the preset.
    Select(source, int(Text(source).lastIndexOf(QStringLiteral("Kunde"))),
           int(Text(source).lastIndexOf(QStringLiteral("Kunde"))));
    frame->OnTransSentenceCmd();
    WaitForRun();
    // In a new translation the preset reading moves to the front of its group, giving patron,
    // customer, client. The leading ". " rules out a match in the first sentence, which starts the
    // text.
    EXPECT_TRUE(Text(target).contains(QStringLiteral(". The patron {patron|customer|client}")))
        << Text(target).toStdString();
}

// The mark of a clicked reading only shows the choice: the text's formats,
// the undo steps, the saved file and a copy of the text stay as they were.
// "Use this translation" after such a click takes the reading all the same.
TEST_F(WordAlternatives, AClickedReadingIsMarkedOnlyOnTheScreenAndCanBeUsed) {
    TranslateAll(QStringLiteral("Der Kunde hat bezahlt."));
    const QString text = Text(target);
    const int client = int(text.indexOf(QStringLiteral("client")));
    ASSERT_GT(client, 0) << text.toStdString();
    frame->SetActiveView(target);
    // Both baselines, the saved bytes and the number of undo steps, are taken after the
    // translation and before the click, so any difference later comes from the click.
    const QByteArray saved = Rtf();
    QTextDocument* document = target->Control()->document();
    const int undoSteps = document->availableUndoSteps();

    Click(client + 2);
    ASSERT_EQ((*ListOfUnit(0))[0].getSelectedAlternative(), 2);
    EXPECT_EQ(BackgroundAt(client), COutputView::MarkedBackground());
    EXPECT_EQ(Rtf(), saved);
    EXPECT_EQ(document->availableUndoSteps(), undoSteps);
    int shaded = 0;
    for (int pos = 0; pos < int(text.size()); ++pos) {
        QTextCursor c(document);
        // A cursor's charFormat describes the character in front of it, so position pos + 1 reads
        // the format of the character at pos.
        c.setPosition(pos + 1);
        shaded += c.charFormat().background().style() != Qt::NoBrush ? 1 : 0;
    }
    EXPECT_EQ(shaded, 0);
    Select(target, 0, int(text.size()));
    target->Control()->Copy();
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    // \chcbpat is the RTF control word for a character background. The HTML form is checked too,
    // because a program that pastes may take either one.
    EXPECT_FALSE(copied->data(QStringLiteral("text/rtf")).contains("\\chcbpat"));
    EXPECT_FALSE(copied->html().contains(QStringLiteral("background")));

    CaptureMenus(CMainFrame::ID_WA_USE_TRANSLATION);
    // The click before has already selected reading 2. The command must still put it into the
    // sentence and not treat the choice as made.
    RightClick(target, client + 2);
    EXPECT_TRUE(Text(target).startsWith(QStringLiteral("The client {customer|client|patron}")))
        << Text(target).toStdString();
    ExpectPairsConsistent();
}

TEST_F(WordAlternatives, TheStatesOfUseAndAlwaysUse) {
    TranslateAll(QStringLiteral("Der Kunde hat bezahlt."));
    const QString text = Text(target);
    const int client = int(text.indexOf(QStringLiteral("client")));
    ASSERT_GT(client, 0) << text.toStdString();
    struct Case {
        const char* what;
        bool sentenceOption, globalOption, busy, targetActive, onReading;
        bool use, always;
    };
    // Each row after the first changes a single condition of "all given", except the last, which
    // switches both options off. The two options act separately: without the sentence option only
    // "always" is left, without the global one only "use".
    const Case cases[] = {
        {"all given", true, true, false, true, true, true, true},
        {"plain word", true, true, false, true, false, false, false},
        {"source view active", true, true, false, false, true, false, false},
        {"engine busy", true, true, true, true, true, false, false},
        {"sentence alternatives off", false, true, false, true, true, false, true},
        {"global alternatives off", true, false, false, true, true, true, false},
        {"both off", false, false, false, true, true, false, false},
    };
    lksettings::CUebersetzer* options = lksettings::GetPUebersetzer();
    ASSERT_NE(options, nullptr);
    for (const Case& c : cases) {
        options->SetUseSentenceAlternativesInTranslation(c.sentenceOption);
        options->SetUseGlobalAlternativesInTranslation(c.globalOption);
        frame->isbusy = c.busy ? 1 : 0;
        frame->SetActiveView(c.targetActive ? target : source);
        // One character into "client" for a reading, or character 1, inside the first word of the
        // sentence, for a plain word.
        const int at = c.onReading ? client + 1 : 1;
        Select(target, at, at);
        EXPECT_EQ(Enabled(CMainFrame::ID_WA_USE_TRANSLATION), c.use) << c.what;
        EXPECT_EQ(Enabled(CMainFrame::ID_WA_USE_TRANSLATION_GLOBALLY), c.always) << c.what;
    }
    frame->isbusy = 0;
    // The last row leaves both options off, so they are switched on again for whatever uses the
    // shared options next.
    options->SetUseSentenceAlternativesInTranslation(true);
    options->SetUseGlobalAlternativesInTranslation(true);
}

TEST_F(WordAlternatives, TheStatusTextOfTheLevel) {
    struct Case {
        int level;
        int gui;
        const char* text;
    };
    // The rows sit on both sides of each limit: 10 and 11, 20 and 21, 40 and 41, 94 and 95. Only
    // exactly 0 means off; a negative level such as -5 reads like the lowest one. A gui value of 1
    // gives the English text, 0 the German.
    const Case cases[] = {
        {0, 1, "Word Alternatives (Off)"},
        {0, 0, "Wortalternativen: aus"},
        {-5, 1, "Word Alternatives: nouns"},
        {1, 1, "Word Alternatives: nouns"},
        {10, 0, "Wortalternativen: Substantive"},
        {11, 1, "Word Alternatives: nouns and verbs"},
        {20, 0, "Wortalternativen: Substantive und Verben"},
        {21, 1, "Word Alternatives: nouns, verbs and adjectives"},
        {30, 1, "Word Alternatives: nouns, verbs and adjectives"},
        {40, 0, "Wortalternativen: Substantive, Verben und Adjektive"},
        {41, 1, "Word Alternatives: nouns, verbs, adjectives and adverbs"},
        {94, 0, "Wortalternativen: Substantive, Verben, Adjektive und Adverbien"},
        {95, 1, "Word Alternatives: all parts of speech"},
        {100000, 0, "Wortalternativen: alle Wortarten"},
    };
    lksettings::CUebersetzer* options = lksettings::GetPUebersetzer();
    ASSERT_NE(options, nullptr);
    const int saved = frame->m_nGuiLang;
    for (const Case& c : cases) {
        options->SetOpt(lksettings::CUebersetzer::kOptWordAlternativesLevel, c.level);
        frame->m_nGuiLang = c.gui;
        EXPECT_EQ(frame->GetWordAlternativesStatus(), QString::fromUtf8(c.text)) << c.level;
    }
    frame->m_nGuiLang = saved;
    // 10 is the level the library starts with, as the settings test checks.
    options->SetOpt(lksettings::CUebersetzer::kOptWordAlternativesLevel, 10);
}

TEST_F(WordAlternatives, TheSettingsAreStoredAndReachTheEngine) {
    lksettings::CUebersetzer* options = lksettings::GetPUebersetzer();
    ASSERT_NE(options, nullptr);
    // Starts at a value that is not expected, so a GetOpt that reports success without writing the
    // level is noticed.
    int level = -1;
    ASSERT_TRUE(options->GetOpt(lksettings::CUebersetzer::kOptWordAlternativesLevel, level));
    EXPECT_EQ(level, 10) << "nouns by default";
    EXPECT_FALSE(options->GetOpt(0x42, level)) << "an option the library does not keep";
    options->SetOpt(lksettings::CUebersetzer::kOptWordAlternativesLevel, 30);
    options->SetUseSentenceAlternativesInTranslation(false);
    ASSERT_TRUE(options->WriteReg());
    // Read back from the file.
    options->SetOpt(lksettings::CUebersetzer::kOptWordAlternativesLevel, 10);
    options->SetUseSentenceAlternativesInTranslation(true);
    // Memory holds 10 and true at this point, so the 30 and the false checked below can only come
    // from what WriteReg stored.
    options->ReadWordAlternativeSettings();
    ASSERT_TRUE(options->GetOpt(lksettings::CUebersetzer::kOptWordAlternativesLevel, level));
    EXPECT_EQ(level, 30);
    EXPECT_FALSE(options->GetUseSentenceAlternativesInTranslation());
    EXPECT_TRUE(options->GetUseGlobalAlternativesInTranslation());

    frame->ApplyTransDirOptions(true);
    relay32::OPTION engine;
    // Asks the engine itself through its handle, which shows that the options were passed on and
    // not merely stored.
    ASSERT_EQ(relay32::GetOptions(int(g_hTranslator), engine), relay32::Ok);
    EXPECT_EQ(engine.alternativesLevel, 30);
    // Only the sentence option was switched off, while the global one is still on. The engine's
    // flag is expected to be clear all the same.
    EXPECT_FALSE(engine.flags & relay32::OptWordAlternatives);
    // Switched off, a translation carries no groups.
    TranslateAll(QStringLiteral("Der Kunde hat bezahlt."));
    EXPECT_FALSE(Text(target).contains(u'{')) << Text(target).toStdString();
}

TEST_F(WordAlternatives, TheSentencePaneChoiceReplacesOnlyInItsOwnSentence) {
    // Two sentences with the same translation; the second one's record is
    // chosen from.
    TranslateAll(QStringLiteral("Der Mann ist zu Hause. Der Mann ist zu Hause."));
    ASSERT_EQ(frame->m_nSentInfo, 2);
    {
        // The recorder answers the question with Yes. With the groups gone, both sentences have
        // the same plain wording, so a search by text alone would hit the first one.
        MessageBoxRecorder boxes({IDYES});
        frame->OnEditRemoveAlternatives();
    }
    const QString before = Text(target);
    ASSERT_EQ(before.count(QStringLiteral("The man is at home.")), 2) << before.toStdString();
    SentInfo* second = frame->m_ppSentInfo[1];
    // The record is overwritten by hand: entry 0 is what the target reads now, entry 1 what is to
    // replace it. The call below names the record first and the translation second, both counted
    // from 0.
    second->translations = QStringList{QStringLiteral("The man is at home."),
                                       QStringLiteral("The husband is at home.")};
    frame->OnUseAlternative(1, 1);
    const QString after = Text(target);
    // The first 'T' of the text begins the first sentence, so this shows that the sentence neither
    // changed nor moved.
    EXPECT_EQ(after.indexOf(QStringLiteral("The man is at home.")), before.indexOf(u'T'))
        << after.toStdString();
    EXPECT_EQ(after.count(QStringLiteral("The husband is at home.")), 1) << after.toStdString();
    EXPECT_TRUE(after.trimmed().endsWith(QStringLiteral("The husband is at home.")));
    EXPECT_EQ(frame->m_wndStatusBar->currentMessage(), QStringLiteral("Alternative selected."));
    // The second unit still starts at its sentence and ends behind it.
    CInternalTranslationUnit* unit = frame->m_internalTM.getTranslationUnitAt(1);
    ASSERT_NE(unit, nullptr);
    const int husband = int(after.indexOf(QStringLiteral("The husband")));
    EXPECT_LE(unit->getTargetLBoundary(), husband);
    // "The husband is at home." has 23 characters, so + 22 is its full stop. The longer wording
    // must have widened the unit, and the full stop must still be found as part of unit 1.
    EXPECT_GE(unit->getTargetRBoundary(), husband + 22);
    EXPECT_EQ(frame->m_internalTM.findTranslationUnitAtTargetPosition(husband + 22), 1);

    // The same choice again: the sentence already reads so.
    frame->OnUseAlternative(1, 1);
    EXPECT_EQ(Text(target), after);
    EXPECT_EQ(frame->m_wndStatusBar->currentMessage(), QStringLiteral("Original selected."));

    // An index the record does not have.
    frame->OnUseAlternative(1, 7);
    EXPECT_EQ(Text(target), after);
    EXPECT_EQ(frame->m_wndStatusBar->currentMessage(), ResString(61444));

    // Edited so that no translation of the record is found: the choice goes
    // to the clipboard and nothing is replaced.
    second->translations =
        QStringList{QStringLiteral("A cat sleeps."), QStringLiteral("A dog sleeps.")};
    frame->OnUseAlternative(1, 1);
    EXPECT_EQ(Text(target), after);
    EXPECT_EQ(frame->m_wndStatusBar->currentMessage(), ResString(61442));
    EXPECT_EQ(QApplication::clipboard()->text().trimmed(), QStringLiteral("A dog sleeps."));
}

// A translation taken from the sentence pane is one step of undo: after a
// click into the target, Ctrl+Z gives the text back exactly as it stood
// before the choice, and Redo the choice.
TEST_F(WordAlternatives, UndoAfterAChoiceFromTheSentencePaneGivesBackTheTextBeforeIt) {
    // The engine keeps its further translations of each sentence.
    lksettings::GetPUebersetzer()->SetOpt(lksettings::GetPUebersetzer()->GetOpt() | 4);
    TranslateAll(QString::fromUtf8("Das Haus ist gro\u00df. Der Kunde hat bezahlt."));
    ASSERT_EQ(frame->m_nSentInfo, 2);
    // The record is read again after the choice, so this pointer relies on OnUseAlternative
    // keeping the record where it is.
    const SentInfo* first = frame->m_ppSentInfo[0];
    ASSERT_GE(first->translations.size(), 2) << "no further translation of the sentence";
    // The last one differs from the first in more than one character.
    const int other = int(first->translations.size()) - 1;
    const QString before = Text(target);
    // The groups are left in on purpose: undo has to bring back the braces and their readings
    // along with the words.
    ASSERT_TRUE(before.contains(u'{')) << before.toStdString();
    frame->SetActiveView(target);
    Click(4);
    frame->OnUseAlternative(0, other);
    const QString chosen = Text(target);
    ASSERT_TRUE(chosen.startsWith(first->translations.at(other).trimmed())) << chosen.toStdString();

    // A click into the target, then Ctrl+Z once.
    Click(4);
    frame->SetActiveView(target);
    // A single undo has to be enough, although the choice replaces a whole sentence. If it were
    // recorded as several steps, the text would come back only in part.
    ASSERT_TRUE(frame->Commands()->Execute(cmd::ID_EDIT_UNDO));
    EXPECT_EQ(Text(target).toStdString(), before.toStdString());
    ASSERT_TRUE(target->Control()->Redo());
    EXPECT_EQ(Text(target).toStdString(), chosen.toStdString());
}

// The sample letter, translated whole with the default options on a lexicon
// of its words, has few groups, none on articles or prepositions, and is
// clean after erasing them.
class LetterAlternatives : public WordAlternatives {
protected:
    // Puts the letter's lexicon into a folder of its own and points the engine at it before the
    // frame exists. The base version runs first, so the folder set here is the one that remains.
    void BeforeFrame() override {
        WordAlternatives::BeforeFrame();
        ASSERT_TRUE(QFile::copy(QStringLiteral(LARK_TEST_LEXICONS "/letter-de-en.lex"),
                                lexicons.filePath(QStringLiteral("lark-deu-eng.lex"))));
        relay32::SetLexiconFolder(lexicons.path());
    }
    // Deleted together with the fixture object, which happens after TearDown, so the lexicon file
    // is there for the whole test.
    QTemporaryDir lexicons;
};

TEST_F(LetterAlternatives, TheSampleLetterHasFewGroupsAndIsCleanAfterErasing) {
    ASSERT_TRUE(source->LoadFile(QStringLiteral(LARK_SAMPLES "/geschaeftsbrief.rtf"), kFormatRtf));
    frame->m_nOptionValue = 1; // the letter's lines end its sentences
    frame->OnTransAll();
    WaitForRun();
    const QString translated = Text(target);
    // Each group opens with one brace, so counting '{' counts the groups.
    const int groups = int(translated.count(u'{'));
    ASSERT_GT(groups, 0) << translated.toStdString();

    // Bases of the letter's articles and prepositions.
    QSet<QString> closed;
    QFile tsv(QStringLiteral(LARK_TEST_DATA "/lexicon/letter-de-en.tsv"));
    ASSERT_TRUE(tsv.open(QIODevice::ReadOnly));
    for (const QString& line : QString::fromUtf8(tsv.readAll()).split(u'\n')) {
        const QStringList cells = line.split(u'\t');
        // The first column is the base form and the second the word class. Lines with fewer than
        // two columns, such as the empty one after the last line break, are skipped before the
        // second is read.
        if (cells.size() >= 2 &&
            (cells[1] == QLatin1String("art") || cells[1] == QLatin1String("prep")))
            closed.insert(cells[0].toLower());
    }
    // With an empty or misread word list the check on the groups below would pass without testing
    // anything, so one known article and one known preposition must be in it.
    ASSERT_TRUE(closed.contains(QStringLiteral("der")) && closed.contains(QStringLiteral("bis")));
    int blocks = 0;
    for (int i = 0; i <= frame->m_internalTM.findLastTranslationUnit(); ++i)
        if (AlternativesList* list = ListOfUnit(i))
            for (const basekit::CAlternatives& block : *list) {
                ++blocks;
                // Both sides are in lower case, so a base written with a capital is still
                // recognised.
                EXPECT_FALSE(closed.contains(block.getBase().toLower()))
                    << block.getBase().toStdString();
            }
    // The lists of the units and the braces in the text have to agree, so no group exists in only
    // one of the two.
    EXPECT_EQ(blocks, groups);

    {
        MessageBoxRecorder boxes({IDYES});
        frame->Commands()->Execute(CMainFrame::ID_EDIT_REMOVE_ALTERNATIVES);
        EXPECT_EQ(boxes.Boxes().size(), 1u);
    }
    const QString clean = Text(target);
    EXPECT_FALSE(clean.contains(u'{'));
    EXPECT_FALSE(clean.contains(u'}'));
    // A group has a space on both sides. If erasing took only the braces and what is between them,
    // two spaces would be left in a row.
    EXPECT_FALSE(clean.contains(QStringLiteral("  "))) << clean.toStdString();
    const int words = int(clean.count(QRegularExpression(QStringLiteral("\\w+"))));
    // At most one group for every four words of the remaining text: 10 groups need at least 40
    // words.
    EXPECT_LE(groups * 4, words) << groups << " groups on " << words << " words";
    ExpectPairsConsistent();
}

} // namespace
} // namespace lark

namespace lark {
namespace {

// The statistics count the translation as it reads: the groups of word
// alternatives are no words of it.
TEST_F(WordAlternatives, StatisticsCountTheTargetWithoutTheGroups) {
    ASSERT_NE(frame->m_pStatDlg, nullptr);
    // Counting starts from zero and is switched on before the translation, so the counters hold
    // this one run only.
    frame->m_pStatDlg->ResetCounters();
    frame->m_pStatDlg->SetRecording(true);
    TranslateAll(QStringLiteral("Der Kunde hat bezahlt."));
    const QString text = Text(target);
    ASSERT_TRUE(text.contains(u'{')) << text.toStdString();
    QString read = text;
    // The white space before the group goes with it: "The customer {customer|client|patron} has
    // paid." becomes "The customer has paid.", which is 4 words and 22 characters.
    read.remove(QRegularExpression(QStringLiteral("\\s*\\{[^}]*\\}")));
    read = read.trimmed();
    const StatCounters& counted = frame->m_pStatDlg->Counters();
    // Words are the pieces between spaces, so "paid." with its full stop counts as one. The
    // character count below includes spaces and punctuation.
    EXPECT_EQ(counted.targetWords, int(read.split(u' ', Qt::SkipEmptyParts).size()))
        << read.toStdString();
    EXPECT_EQ(counted.targetChars, int(read.size())) << read.toStdString();
}

} // namespace
} // namespace lark
