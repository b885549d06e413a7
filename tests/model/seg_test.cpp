/*
 * Runs CSeg over a fake view that holds a plain string, with a host that answers its sentence
 * queries and owns the boundary cache. Text and selection are set before CSeg is constructed,
 * because the constructor already fills the cache and finds the bounds around the selection. First
 * then restarts at the beginning of the text, and Next moves on one sentence until it returns
 * false. Host and view are declared ahead of the CSeg that takes their addresses, so they outlive
 * it.
 */
#include "model/seg.h"

#include "fake_boundary_view.h"
#include "model/view_boundary_cache.h"
#include "outside/relay32/segmenter.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace lark {
namespace {

using test::FakeBoundaryView;

// The frame's part: German sentence bounds and a boundary cache.
class Segmenter : public ISegmenterHost {
public:
    std::unique_ptr<ViewBoundaryCache> cache = std::make_unique<ViewBoundaryCache>();
    // With false, HandleTransLoading reports failure and CSeg must not call MyGetSegment at all;
    // calls lets a test check that.
    bool translator = true;
    int lineBreakEnds = 1;
    int calls = 0;
    ViewBoundaryCache* BoundaryCache() override { return cache.get(); }
    bool HandleTransLoading() override { return translator; }
    int LineBreakEndsSentence() const override { return lineBreakEnds; }
    void MyGetSegment(const QString& text, int cursor, int eoleos, int* lb, int* rb) override {
        ++calls;
        relay32::SentenceAt(QStringLiteral("de"), text, cursor, eoleos != 0, lb, rb);
    }
};

// Returns an empty string if the sample cannot be opened; the walk's size assertion turns that
// into a failure.
QString SampleLetter() {
    QFile f(QStringLiteral(LARK_SAMPLES "/geschaeftsbrief-ansi.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // The sample has one byte per character, so umlauts come out right only with this code page.
    QStringDecoder decode("windows-1252");
    QString text = decode(f.readAll());
    // Makes each line break one character, as in the literal texts of the other tests.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

// The result is an index, not a length: "Hello." gives 5. Blank and empty texts give 0, the same
// as a text whose only visible character is its first.
TEST(CSeg, TextEndIsTheLastCharacterThatIsNotWhiteSpace) {
    struct Case {
        QString text;
        int end;
    } cases[] = {
        {QStringLiteral("Hello.  \n"), 5},
        {QStringLiteral("Hello."), 5},
        {QStringLiteral("A.\t\r\n\v "), 1},
        {QStringLiteral("   "), 0},
        {QString(), 0},
        // trailing blanks over more than one block of reading
        {QStringLiteral("abc") + QString(2100, QLatin1Char(' ')), 2},
        {QStringLiteral("x") + QString(5000, QLatin1Char('\n')), 0},
    };
    Segmenter host;
    for (const Case& c : cases) {
        FakeBoundaryView view;
        view.text = c.text;
        CSeg seg(&view, 0, &host);
        EXPECT_EQ(seg.TextEnd(), c.end) << c.text.size();
    }
}

TEST(CSeg, StartsAtTheSelectionAndLeavesTheControlAsItFoundIt) {
    FakeBoundaryView view;
    view.text = QStringLiteral("Erster Satz. Zweiter Satz hier. Dritter Satz.");
    // The selection runs backwards, from 20 to 14; the walk has to start at the smaller end.
    view.selStart = 20;
    view.selEnd = 14;
    Segmenter host;
    CSeg seg(&view, 0, &host);
    EXPECT_EQ(seg.NextStart(), 14);
    EXPECT_EQ(seg.SentenceStart(), 13);
    EXPECT_EQ(seg.SentenceEnd(), 32); // the sentence with its trailing blank
    EXPECT_TRUE(view.screenOn);
    EXPECT_GE(view.screenOff, 1);
    EXPECT_EQ(host.cache->Fills(), 1);
    // Mark comes before GetText, which drops the trailing blank: 13 to 32 spans 19 characters, the
    // text has 18.
    seg.Mark();
    EXPECT_EQ(seg.GetText(), QStringLiteral("Zweiter Satz hier."));
    seg.MoveCaretBehind();
    // The caret lands one position past SentenceEnd, 32 + 1, with nothing selected.
    EXPECT_EQ(view.selStart, 33);
    EXPECT_EQ(view.selEnd, 33);
}

TEST(CSeg, WalksTheSentencesOfTheSampleLetter) {
    FakeBoundaryView view;
    view.text = SampleLetter();
    ASSERT_GT(view.text.size(), 500);
    Segmenter host;
    CSeg seg(&view, 0, &host);
    seg.First();
    QStringList sentences;
    int previousEnd = -1;
    // First already stands on a sentence, so the body runs before Next. The limit of 200 ends a
    // walk whose Next never returns false.
    do {
        // Each end must lie beyond the one before, so a sentence delivered twice fails here; -1
        // admits even an end of 0.
        ASSERT_GT(seg.SentenceEnd(), previousEnd);
        previousEnd = seg.SentenceEnd();
        seg.Mark();
        sentences << seg.GetText();
    } while (seg.Next() && sentences.size() < 200);
    EXPECT_EQ(sentences.first(), QStringLiteral("Müller & Söhne GmbH"));
    EXPECT_EQ(sentences.last(), QStringLiteral("Vertrieb"));
    for (const char* expected :
         {"Sehr geehrte Frau Dr. Weber,", "vielen Dank für Ihre Anfrage vom 24. Februar.",
          "Gerne bieten wir Ihnen die folgenden Artikel an.",
          "Hinweis: Unsere Geschäftsräume sind vom 10. bis 14. März geschlossen.",
          "Sie erreichen mich unter der Telefonnummer 089 123456."})
        EXPECT_TRUE(sentences.contains(QString::fromUtf8(expected))) << expected;
    // One fill serves the whole letter: the walk refreshes, it does not rebuild.
    EXPECT_EQ(host.cache->Fills(), 2); // the constructor's and First's
}

TEST(CSeg, NextOnTheLastSentenceReturnsFalseAndKeepsTheBounds) {
    FakeBoundaryView view;
    view.text = QStringLiteral("Eins. Zwei.  \n");
    Segmenter host;
    CSeg seg(&view, 0, &host);
    seg.First();
    ASSERT_TRUE(seg.Next());
    const int start = seg.SentenceStart(), end = seg.SentenceEnd();
    // Trimmed because the bounds may take in the blanks and line break after "Zwei.", which must
    // not count as a further sentence.
    EXPECT_EQ(view.text.mid(start, end - start).trimmed(), QStringLiteral("Zwei."));
    EXPECT_FALSE(seg.Next());
    EXPECT_EQ(seg.SentenceStart(), start);
    EXPECT_EQ(seg.SentenceEnd(), end);
}

// A segmenter that finds no sentence (both bounds at the cursor, or before
// it) must not stop the walk from reaching the end of the text.
TEST(CSeg, AnEmptyAnswerOfTheSegmenterStillMovesTheWalkOn) {
    class Empty : public Segmenter {
        // Cursor 5 gives 4 for both bounds, cursor 0 gives 0, so progress has to come from CSeg
        // itself.
        void MyGetSegment(const QString&, int cursor, int, int* lb, int* rb) override {
            ++calls;
            *lb = *rb = std::max(0, cursor - 1);
        }
    } host;
    FakeBoundaryView view;
    view.text = QStringLiteral("abcdefghij");
    CSeg seg(&view, 0, &host);
    seg.First();
    int steps = 0;
    while (seg.Next() && steps < 100)
        ++steps;
    EXPECT_LT(steps, 100);
    // TextEnd is 9 for these ten letters, so the walk must have got to 8 at least.
    EXPECT_GE(seg.SentenceEnd() + 1, seg.TextEnd());
}

TEST(CSeg, WithoutATranslatorTheBoundsStayAtTheBase) {
    FakeBoundaryView view;
    view.text = QString(2000, QLatin1Char('a'));
    view.selStart = view.selEnd = 1500;
    Segmenter host;
    host.translator = false;
    CSeg seg(&view, 0, &host);
    EXPECT_EQ(host.calls, 0);
    // The base lies 512 characters before the selection, here at 988; equal bounds mean an empty
    // sentence.
    EXPECT_EQ(seg.SentenceStart(), 1500 - 512);
    EXPECT_EQ(seg.SentenceEnd(), 1500 - 512);
}

} // namespace
} // namespace lark
