// What New and Open of the views ask of the frame, and the frame's answer to
// an edit inside a marked unknown word, in a frame with the program's panes.
#include "frame/main_frame.h"
#include "outside/relay32/relay32.h"
#include "panes/statistics/stat_dlg.h"
#include "platform/res_string.h"
#include "platform/textctl/text_control.h"

#include <QFile>
#include <QStatusBar>

#include "loop_fixture.h"

namespace lark {
namespace {

class FrameServices : public test_support::LoopFrame {};

TEST_F(FrameServices, OpeningATextResetsTheStatisticsAndKeepsTheDisplay) {
    auto* stats = dynamic_cast<StatDlg*>(frame->m_pStatDlg);
    ASSERT_NE(stats, nullptr);
    stats->SetTitle(QStringLiteral("/old/text.rtf"));
    stats->Counters().sentences = 7;
    TextControl* c = source->Control();
    frame->SetActiveView(source);
    const quint32 display = c->ViewOptions();

    const QString path = dir.filePath(QStringLiteral("new.txt"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Der Mann ist zu Hause.\n");
    }
    ASSERT_EQ(source->LoadFile(false, true, path), 1);
    EXPECT_EQ(stats->Title(), path);
    EXPECT_EQ(stats->Counters().sentences, 0);
    // The display was switched for the load and is back as it was.
    EXPECT_EQ(c->ViewOptions(), display);
    // The switch itself: the first call turns the display over, the second
    // gives back the whole word.
    frame->ToggleControlChars();
    EXPECT_NE(c->ViewOptions() & kViewShowControlChars, display & kViewShowControlChars);
    frame->ToggleControlChars();
    EXPECT_EQ(c->ViewOptions(), display);
}

TEST_F(FrameServices, NewStartsTheDispatchersDocumentContextAfresh) {
    ASSERT_TRUE(frame->HandleTransLoading());
    const int handle = int(g_hTranslator);
    // The line-break mode changed: the engine asks for a new context.
    ASSERT_EQ(relay32::RAPInitRequired(handle, 1, QString()), 1);
    source->OnFileNew();
    EXPECT_EQ(relay32::RAPInitRequired(handle, 1, QString()), 0);
}

TEST_F(FrameServices, TypingInAMarkedWordTakesTheMarkOffTheWholeWord) {
    TextControl* c = source->Control();
    SetText(source, QStringLiteral("Das Hause ist grn und alt."));
    {
        SystemModeGuard quiet(source);
        c->SetUnknownWordMark(4, 9, true);   // Hause
        c->SetUnknownWordMark(14, 17, true); // grn
    }
    frame->SetActiveView(source);
    auto marked = [c] {
        QList<int> m;
        for (int i = 0; i < c->TextLength(); ++i)
            if (c->HasUnknownWordAt(i))
                m << i;
        return m;
    };
    const QList<int> both = {4, 5, 6, 7, 8, 14, 15, 16};
    ASSERT_EQ(marked(), both);
    auto type = [c](int at, const QString& text) {
        c->SetSelection({at, at});
        c->ReplaceSelection(text);
    };
    // Elsewhere, or while the engine works: the marks stay.
    type(23, QStringLiteral("e"));
    EXPECT_EQ(marked(), both);
    frame->isbusy = 1;
    type(6, QStringLiteral("u")); // "Hauuse"; "grn" moves to 15
    frame->isbusy = 0;
    EXPECT_TRUE(c->HasUnknownWordAt(4) && c->HasUnknownWordAt(9));
    EXPECT_TRUE(c->HasUnknownWordAt(15) && c->HasUnknownWordAt(17));
    EXPECT_TRUE(frame->statusBar()->currentMessage().isEmpty());
    // In "grn": the whole word loses its mark, the other word keeps it.
    type(17, QStringLiteral("\u00fc"));
    EXPECT_EQ(c->PlainText().mid(15, 4), QStringLiteral("gr\u00fcn"));
    for (int i = 15; i <= 18; ++i)
        EXPECT_FALSE(c->HasUnknownWordAt(i)) << i;
    EXPECT_TRUE(c->HasUnknownWordAt(4) && c->HasUnknownWordAt(9));
    EXPECT_EQ(frame->statusBar()->currentMessage(), ResString(61385));
}

} // namespace
} // namespace lark
