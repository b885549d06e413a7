/*
 * Checks how a sentence's character formats survive translation. A formatted sentence is saved
 * from a text control, and ConvertText2LKML puts numbered hp tags around the stretches that differ
 * from its first character. The translated text comes back with those tags, and ConvertLKML2Text
 * gives each stretch the format of the source run with the same number, then hands the filled
 * control to a callback. LKMLToRuns gives the same result as a list of runs where it can, and
 * OutSentClearTags takes the tags out for plain text.
 */
#include "outside/lkmarkup/lkmarkup.h"
#include "outside/relay32/test_receiver.h"
#include "platform/textctl/rtf_reader.h"

#include <QFont>
#include <QTextCursor>
#include <QTextDocument>

using lark::TextControl;
using lark::TextTransfer;

namespace {

// Format of the character at pos.
QTextCharFormat FormatAt(QTextDocument* doc, int pos) {
    QTextCursor cur(doc);
    // A cursor reports the format of the character before it, so it has to stand one place behind
    // pos.
    cur.setPosition(pos + 1);
    return cur.charFormat();
}

QString FamilyOf(const QTextCharFormat& f) {
    // No family may be set at all; the name is then empty instead of a read past the end of an
    // empty list.
    const QStringList l = f.fontFamilies().toStringList();
    return l.isEmpty() ? QString() : l.first();
}

bool Bold(const QTextCharFormat& f) {
    return f.fontWeight() >= QFont::DemiBold;
}

// A sentence in the control, saved as the frame saves it: the selection,
// formatted, in memory.
TextTransfer SaveAll(TextControl& c) {
    // Selects the whole text, as only the selection is saved. The control's own selection is
    // changed by this, so a test that compares selections has to do so first.
    c.SetSelection({0, -1});
    TextTransfer t;
    t.kind = TextTransfer::Own;
    t.selectionOnly = true;
    // EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(c.Save(t)) << qPrintable(t.error);
    return t;
}

// The source sentence: set in a serif face at 14 points in blue, with
// the word at [from, to) changed by change.
TextTransfer SourceSentence(const QString& text, int from, int to,
                            const std::function<void(TextControl&)>& change) {
    // The base format goes over the whole text first and the change over its part afterwards; the
    // other way round the base would overwrite the change. Without a change function the sentence
    // stays uniform and from and to are not used.
    TextControl c;
    c.SetText(text);
    c.SetSelection({0, -1});
    c.SetFont(QStringLiteral("DejaVu Serif"), 14);
    c.SetTextColor(QColor(0, 0, 200));
    if (change) {
        c.SetSelection({from, to});
        change(c);
    }
    return SaveAll(c);
}

void MakeBold(TextControl& c) {
    c.ChangeCharAttributes(lark::kBoldOn);
}

// The caller's side of the rendering: saves the control's whole text as the
// frame does and reads it back into a document to look at.
struct Rendered {
    // Counts the calls, so a test can tell a rendering that failed early from one that reached the
    // callback. The tests pass this object by std::ref: it holds a QTextDocument, which cannot be
    // copied, and the results are read from it afterwards.
    int calls = 0;
    QString controlText;
    QTextDocument doc;
    // Answers 1 for success and 0 for failure, which the conversion passes on as its own result.
    int operator()(TextControl* c) {
        ++calls;
        controlText = c->PlainText();
        TextTransfer out;
        out.kind = TextTransfer::Own;
        out.selectionOnly = false;
        if (!c->Save(out))
            return 0;
        return lark::RtfReader::ReadDocument(out.data, &doc).ok ? 1 : 0;
    }
};

} // namespace

using LkmarkupRoundTrip = TestLexiconTranslator;

TEST_F(LkmarkupRoundTrip, BoldWordKeepsItsFormatThroughTheEngine) {
    setFlags(0); // no word alternatives in braces
    const QString sentence = QStringLiteral("Das Haus ist groß.");
    const TextTransfer saved = SourceSentence(sentence, 4, 8, MakeBold);

    QString text = sentence;
    // text is input and output: on a nonzero result it holds the tagged sentence.
    ASSERT_NE(lkmarkup::ConvertText2LKML(saved, text, 0), 0);
    EXPECT_EQ(text, QStringLiteral("Das <hp1>Haus</hp1> ist groß."));

    // Translated once without and once with tags. Clearing the tags from the second result must
    // give the first, so the tags have no influence on the wording.
    const relay32::SentenceRecord plain = translate(sentence);
    const relay32::SentenceRecord tagged = translate(text);
    EXPECT_EQ(tagged.status, relay32::StatusOk);
    EXPECT_EQ(tagged.unknownWords, QStringLiteral("0")); // the tag is no unknown word
    EXPECT_EQ(tagged.target, QStringLiteral("The <hp1>house</hp1> is big."));

    QString cleaned = tagged.target;
    lkmarkup::OutSentClearTags(cleaned);
    EXPECT_EQ(cleaned, plain.target);

    Rendered r;
    EXPECT_NE(lkmarkup::ConvertLKML2Text(saved, tagged.target, 0, std::ref(r)), 0);
    EXPECT_EQ(r.calls, 1);
    QTextDocument* t = &r.doc;
    EXPECT_EQ(r.controlText, t->toPlainText());
    EXPECT_EQ(t->toPlainText(), QStringLiteral("The house is big."));
    // "house" bold; the rest as the sentence's first character.
    for (int pos : {0, 3, 10, 16}) {
        const QTextCharFormat f = FormatAt(t, pos);
        EXPECT_FALSE(Bold(f)) << pos;
        EXPECT_EQ(FamilyOf(f), QStringLiteral("DejaVu Serif")) << pos;
        EXPECT_EQ(f.fontPointSize(), 14) << pos;
        EXPECT_EQ(f.foreground().color(), QColor(0, 0, 200)) << pos;
    }
    // \"The \" takes positions 0 to 3, so \"house\" covers 4 to 8. The source word covers 4 to 7:
    // the bold follows the tags, not the old positions.
    for (int pos = 4; pos < 9; ++pos) {
        const QTextCharFormat f = FormatAt(t, pos);
        EXPECT_TRUE(Bold(f)) << pos;
        EXPECT_EQ(FamilyOf(f), QStringLiteral("DejaVu Serif")) << pos;
    }
}

TEST(Lkmarkup, EachKindOfFormatChangeMakesARun) {
    // Each row changes one property of \"Kunde\", at [4, 9), and any one of these changes is
    // enough to make a run.
    struct Case {
        const char* what;
        std::function<void(TextControl&)> change;
    };
    const Case cases[] = {
        {"bold", MakeBold},
        {"italic", [](TextControl& c) { c.ChangeCharAttributes(lark::kItalicOn); }},
        {"underline", [](TextControl& c) { c.ChangeCharAttributes(lark::kUnderlineOn); }},
        {"colour", [](TextControl& c) { c.SetTextColor(Qt::red); }},
        {"face", [](TextControl& c) { c.SetFont(QStringLiteral("DejaVu Sans Mono"), 0); }},
        {"size", [](TextControl& c) { c.SetFont(QString(), 20); }},
    };
    for (const Case& k : cases) {
        const TextTransfer saved =
            SourceSentence(QStringLiteral("Der Kunde zahlt."), 4, 9, k.change);
        QString text = QStringLiteral("Der Kunde zahlt.");
        EXPECT_NE(lkmarkup::ConvertText2LKML(saved, text, 0), 0) << k.what;
        EXPECT_EQ(text, QStringLiteral("Der <hp1>Kunde</hp1> zahlt.")) << k.what;
    }
}

TEST(Lkmarkup, NothingToTagOrNothingToReadLeavesTheTextAlone) {
    const QString sentence = QStringLiteral("Das Haus ist groß.");
    // Two ways to have no source format: data that cannot be read, and a transfer with no data at
    // all. Both give 0, as do the sentences that have nothing to tag.
    TextTransfer broken;
    broken.data = "this is no formatted text";
    TextTransfer empty;
    struct Case {
        const char* what;
        TextTransfer saved;
        QString text;
    };
    const Case cases[] = {
        {"uniform", SourceSentence(sentence, 0, 0, nullptr), sentence},
        // All of it bold is as uniform as none of it.
        {"all bold", SourceSentence(sentence, 0, int(sentence.size()), MakeBold), sentence},
        // The view's unknown-word mark is no formatting of the text.
        {"unknown-word mark",
         SourceSentence(sentence, 4, 8,
                        [](TextControl& c) { c.ChangeCharAttributes(lark::kUnknownWordOn); }),
         sentence},
        {"unreadable", broken, sentence},
        {"nothing saved", empty, sentence},
        {"text not in the saved sentence", SourceSentence(sentence, 4, 8, MakeBold),
         QStringLiteral("Ein anderer Satz.")},
        {"text that reads as a tag",
         SourceSentence(QStringLiteral("Das <hp1> Haus"), 10, 14, MakeBold),
         QStringLiteral("Das <hp1> Haus")},
    };
    for (const Case& c : cases) {
        QString text = c.text;
        // 0 means that nothing was tagged, and the text must then be unchanged. The last row is
        // refused as a whole: its literal \"<hp1>\" could not be told from a real tag in the
        // translation.
        EXPECT_EQ(lkmarkup::ConvertText2LKML(c.saved, text, 0), 0) << c.what;
        EXPECT_EQ(text, c.text) << c.what;
    }
}

TEST(Lkmarkup, RunsAreNumberedInOrderAndTheLengthIsBounded) {
    // Every other word bold: n words give n / 2 runs.
    auto sentenceOf = [](int words) {
        TextControl c;
        QString text;
        for (int i = 0; i < words; ++i)
            text += QStringLiteral("wort ");
        // Takes off the last space, so n words make 5n - 1 characters.
        text.chop(1);
        c.SetText(text);
        for (int i = 1; i < words; i += 2) {
            // Each word and its space take 5 characters: word 1 is at [5, 9), word 3 at [15, 19).
            c.SetSelection({i * 5, i * 5 + 4});
            MakeBold(c);
        }
        return std::make_pair(SaveAll(c), text);
    };
    {
        auto [saved, text] = sentenceOf(6);
        ASSERT_NE(lkmarkup::ConvertText2LKML(saved, text, 0), 0);
        EXPECT_EQ(text, QStringLiteral("wort <hp1>wort</hp1> wort <hp2>wort</hp2> wort "
                                       "<hp3>wort</hp3>"));
    }
    {
        // 200 words of 1,000 characters and 100 runs: the tags would take it
        // past 2,047 characters.
        auto [saved, text] = sentenceOf(200);
        // The text has 200 * 5 - 1 = 999 characters. The tag pairs take 11 characters for runs 1
        // to 9, 13 for 10 to 99 and 15 for run 100: 99 + 1,170 + 15 = 1,284. Together that is
        // 2,283, over the limit, so no tag is set at all, not even the ones that would fit.
        const QString before = text;
        EXPECT_EQ(lkmarkup::ConvertText2LKML(saved, text, 0), 0);
        EXPECT_EQ(text, before);
    }
}

TEST(Lkmarkup, TheFirstCharacterSetsTheSentencesFormat) {
    // A bold first word makes the rest of the sentence the run.
    const TextTransfer saved = SourceSentence(QStringLiteral("Das Haus ist groß."), 0, 3, MakeBold);
    QString text = QStringLiteral("Das Haus ist groß.");
    ASSERT_NE(lkmarkup::ConvertText2LKML(saved, text, 0), 0);
    // The space after \"Das\" is not bold either, yet the tag opens behind it: white space at the
    // edge of a run stays outside.
    EXPECT_EQ(text, QStringLiteral("Das <hp1>Haus ist groß.</hp1>"));
}

TEST(Lkmarkup, SavedWhiteSpaceAroundTheSentenceIsSkipped) {
    // In the saved text \"Haus\" is at [6, 10), in the sentence at [4, 8). The two leading spaces
    // have to be taken off the positions, or the tag would land two characters too late.
    const TextTransfer saved =
        SourceSentence(QStringLiteral("  Das Haus ist groß. "), 6, 10, MakeBold);
    QString text = QStringLiteral("Das Haus ist groß.");
    ASSERT_NE(lkmarkup::ConvertText2LKML(saved, text, 0), 0);
    EXPECT_EQ(text, QStringLiteral("Das <hp1>Haus</hp1> ist groß."));
}

TEST(Lkmarkup, OutSentClearTagsRemovesOnlyItsOwnTags) {
    struct Case {
        const char* in;
        const char* out;
    };
    // A tag counts by its \"hp\" and its closing bracket, not by a valid number, so \"<hpx>\" goes
    // and \"<hr>\" stays. An opening without its bracket before the next tag is kept as text, and
    // the complete tags behind it are still removed.
    const Case cases[] = {
        {"The <hp1>house</hp1> is <hp2>big</hp2>.", "The house is big."},
        {"<hp12>a</hp12><hpx>b</hpx>", "ab"},
        {"a <b>bold</b> <hr> tag", "a <b>bold</b> <hr> tag"},
        {"open <hp1 and <hp2>x</hp2>", "open <hp1 and x"},
        {"unterminated <hp1", "unterminated <hp1"},
        {"", ""},
    };
    for (const Case& c : cases) {
        QString s = QString::fromUtf8(c.in);
        lkmarkup::OutSentClearTags(s);
        EXPECT_EQ(s, QString::fromUtf8(c.out)) << c.in;
    }
}

TEST(Lkmarkup, RenderingFollowsTheTagsAndSurvivesOddOnes) {
    // Source: "Der Kunde zahlt die Rechnung." with "Kunde" bold (run 1) and
    // "Rechnung" italic (run 2).
    TextControl src;
    src.SetText(QStringLiteral("Der Kunde zahlt die Rechnung."));
    src.SetSelection({4, 9});
    MakeBold(src);
    src.SetSelection({20, 28});
    src.ChangeCharAttributes(lark::kItalicOn);
    const TextTransfer saved = SaveAll(src);

    // Runs swapped by the translation, a number without a source run, a
    // stray closing tag.
    Rendered r;
    // The caller's object goes in by reference, so the document it fills can be examined below.
    ASSERT_NE(lkmarkup::ConvertLKML2Text(
                  saved, QStringLiteral("<hp2>Rechnung</hp2> <hp1>Kunde</hp1> <hp7>x</hp7></hp1>y"),
                  0, std::ref(r)),
              0);
    QTextDocument* t = &r.doc;
    EXPECT_EQ(r.controlText, t->toPlainText());
    EXPECT_EQ(t->toPlainText(), QStringLiteral("Rechnung Kunde xy"));
    // In \"Rechnung Kunde xy\" the first word starts at 0 and the second at 9. Each takes its
    // format by number, italic from run 2 and bold from run 1, although their order is reversed.
    EXPECT_TRUE(FormatAt(t, 0).fontItalic());
    EXPECT_FALSE(Bold(FormatAt(t, 0)));
    EXPECT_TRUE(Bold(FormatAt(t, 9)));
    EXPECT_FALSE(FormatAt(t, 9).fontItalic());
    // The x stood in run 7, which the source does not have, and the y behind a closing tag that
    // was not open. Both get the sentence's base format, and the tags leave no text behind.
    for (int pos : {15, 16}) {
        EXPECT_FALSE(Bold(FormatAt(t, pos))) << pos;
        EXPECT_FALSE(FormatAt(t, pos).fontItalic()) << pos;
    }
}

TEST(Lkmarkup, RenderingFailsCleanly) {
    const TextTransfer saved = SourceSentence(QStringLiteral("Das Haus."), 4, 8, MakeBold);
    TextTransfer broken;
    broken.data = "no formatted text";
    int calls = 0;
    // Would report success if it were called, so the zero results below come from the conversion
    // itself.
    auto counting = [&](TextControl*) {
        ++calls;
        return 1;
    };
    // Nothing to take the formats from: the caller inserts the plain text.
    EXPECT_EQ(lkmarkup::ConvertLKML2Text(broken, QStringLiteral("The house."), 0, counting), 0);
    EXPECT_EQ(lkmarkup::ConvertLKML2Text(TextTransfer{}, QStringLiteral("The house."), 0, counting),
              0);
    // Without readable source formats the callback must not be reached, or the caller would insert
    // a control with the wrong format.
    EXPECT_EQ(calls, 0);
    // The caller's save fails: so does the conversion.
    EXPECT_EQ(lkmarkup::ConvertLKML2Text(saved, QStringLiteral("The house."), 0,
                                         [](TextControl*) { return 0; }),
              0);
    EXPECT_EQ(lkmarkup::ConvertLKML2Text(saved, QStringLiteral("The house."), 0, nullptr), 0);
}

// The runs put straight into a target give the very text the rendering
// gives through its control and a formatted load, the loop's other road:
// same characters, same formats, same saved file, same caret.
TEST(Lkmarkup, RunsGiveWhatTheRenderingsTransferGives) {
    const auto sized = [](TextControl& c) {
        c.SetFont(QStringLiteral("DejaVu Sans"), 9);
        c.ChangeCharAttributes(lark::kUnderlineOn);
    };
    const auto marked = [](TextControl& c) { c.ChangeCharAttributes(lark::kUnknownWordOn); };
    const auto coloured = [](TextControl& c) {
        // The colours name their range themselves, while the italic below applies to the
        // selection; the case that uses this selects the same [4, 9).
        c.SetRangeColors(4, 9, QColor(10, 120, 30, 100), QColor(250, 250, 0));
        c.ChangeCharAttributes(lark::kItalicOn);
    };
    const auto foreign = [](TextControl& c) { c.SetFont(QStringLiteral("Sch\u00f6n"), 11); };
    // Like SourceSentence, but without setting face, size and colour, so that the saved sentence
    // carries the control's defaults.
    const auto plain = [](const QString& text, int from, int to,
                          const std::function<void(TextControl&)>& change) {
        TextControl c;
        c.SetText(text);
        if (change) {
            c.SetSelection({from, to});
            change(c);
        }
        return SaveAll(c);
    };
    const QString sentence = QStringLiteral("Der Kunde zahlt die Rechnung.");
    // direct tells whether LKMLToRuns can do the case. It declines a source with a paragraph end,
    // a translation with a control character and a face whose name does not come through a
    // transfer unchanged; the rendering is the way left for these.
    const struct {
        const char* name;
        TextTransfer saved;
        QString lkml;
        bool direct;
    } cases[] = {
        {"face, size, colour, bold", SourceSentence(sentence, 4, 9, MakeBold),
         QStringLiteral("The <hp1>customer</hp1> pays."), true},
        {"defaults, swapped runs", plain(sentence, 4, 9, MakeBold),
         QStringLiteral("<hp7>x</hp7> <hp1>Kunde</hp1> \u00a0tab\there \u2013 Gr\u00f6\u00dfe"), true},
        {"own size and underline", plain(sentence, 4, 9, sized),
         QStringLiteral("The <hp1>customer</hp1> pays."), true},
        {"unknown-word mark", plain(sentence, 4, 9, marked),
         QStringLiteral("The <hp1>Kunde</hp1> pays."), true},
        {"colours with alpha", plain(sentence, 4, 9, coloured),
         QStringLiteral("The <hp1>customer</hp1> pays."), true},
        {"line break", plain(QStringLiteral("Der Kunde\u2028zahlt."), 4, 9, MakeBold),
         QStringLiteral("The <hp1>customer</hp1>\npays."), true},
        {"paragraph end", plain(QStringLiteral("Der Kunde\nzahlt."), 4, 9, MakeBold),
         QStringLiteral("The <hp1>customer</hp1>\npays."), false},
        {"control character", plain(sentence, 4, 9, MakeBold),
         QStringLiteral("The \x01<hp1>customer</hp1>"), false},
        {"face a transfer changes", plain(sentence, 0, 29, foreign),
         QStringLiteral("The customer pays."), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<QString, QTextCharFormat>> runs;
        // Declining must leave the list empty, so a caller cannot insert half a sentence by
        // mistake.
        ASSERT_EQ(lkmarkup::LKMLToRuns(c.saved, c.lkml, 0, &runs), c.direct);
        if (!c.direct) {
            EXPECT_TRUE(runs.empty());
            continue;
        }
        // Two targets with text around the sentence's place, one per road.
        TextControl straight, loaded;
        // Both controls have \"XXX\" selected, at [8, 11), and each road replaces it. The text on
        // either side shows whether an insertion disturbs its surroundings.
        for (TextControl* t : {&straight, &loaded}) {
            t->SetText(QStringLiteral("Vorher. XXX Nachher."));
            t->SetSelection({8, 11});
        }
        ASSERT_TRUE(straight.InsertRuns(runs));
        TextTransfer converted;
        ASSERT_NE(lkmarkup::ConvertLKML2Text(c.saved, c.lkml, 0,
                                             [&converted](TextControl* control) {
                                                 // The whole control is selected and saved as a
                                                 // selection. converted is filled through the
                                                 // reference and outlives the callback, so it can be
                                                 // loaded afterwards.
                                                 control->SelectAll();
                                                 converted.kind = TextTransfer::Own;
                                                 converted.selectionOnly = true;
                                                 return control->Save(converted) ? 1 : 0;
                                             }),
                  0);
        ASSERT_TRUE(loaded.Load(converted));
        // Stops the case if the texts differ, because the loop below uses the same positions in
        // both documents.
        ASSERT_EQ(straight.PlainText(), loaded.PlainText());
        // Compared before SaveAll runs, which selects everything in both controls and would hide a
        // difference.
        EXPECT_EQ(straight.GetSelection(), loaded.GetSelection());
        for (int p = 0; p < loaded.TextLength(); ++p)
            EXPECT_EQ(FormatAt(straight.document(), p), FormatAt(loaded.document(), p))
                << "at " << p;
        // The saved bytes also show differences that the format of single characters does not.
        EXPECT_EQ(SaveAll(straight).data, SaveAll(loaded).data);
    }
}
