// Files dropped on the frame's text controls.
#include "field_fixture.h"
#include "model/internal_translation_unit.h"
#include "platform/res_string.h"
#include "support/message_box_recorder.h"

#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>

namespace lark {
namespace {

using test_support::FieldFrame;

// Records what a new text does to the statistics.
class FakeStatistics : public IStatisticsPane {
public:
    // The widget is a member, so it lives exactly as long as this object and must not be deleted
    // separately.
    QWidget* Window() override { return &window; }
    void ShowStatistics() override {}
    StatCounters& Counters() override { return counters; }
    // Calls are counted and the counters stay as they are, so a test can demand exactly one reset
    // per new text.
    void ResetCounters() override { ++resets; }
    void SetTitle(const QString& path) override { title = path; }
    // StartTiming and SetRunning write the same flag, while StopTiming leaves it alone. After a
    // StartTiming, only SetRunning(false) brings it back to false.
    void StartTiming() override { running = true; }
    void StopTiming(int) override {}
    void UpdateElapsedTime() override {}
    bool Recording() const override { return false; }
    void SetRecording(bool) override {}
    void SetRunning(bool on) override { running = on; }
    QWidget window;
    StatCounters counters;
    int resets = 0;
    QString title;
    bool running = false;
};

// Fixture that shows the frame at a fixed size, because OnDropFiles picks the view from a point in
// frame coordinates and the tests compute that point from the controls' real geometry.
class DropFiles : public FieldFrame {
protected:
    void SetUp() override {
        FieldFrame::SetUp();
        // A fatal assertion in the base SetUp only leaves that function. Without this check the
        // lines below would go on with a frame that may not exist.
        if (HasFatalFailure())
            return;
        frame->resize(900, 600);
        frame->show();
        // Lets the pending show and layout events run, so that On() measures controls that already
        // have their final place.
        QApplication::processEvents();
    }
    // The middle of a view's control, in frame coordinates.
    QPoint On(CLKView* view) {
        TextControl* control = view->Control();
        return control->mapTo(frame.get(), control->rect().center());
    }
    // Returns the full path of a new file in the test's own directory. The QFile closes when the
    // function returns, so the bytes are on disk before a drop reads them.
    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = files.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // A source text with unsaved changes.
    void ChangedSource(const QString& text, int changes) {
        SetText(source, text);
        QApplication::processEvents();
        // The counter is set last, after the events of the new text have run, so that whatever
        // they did to it is replaced by the number the test wants.
        source->SetChangeCounter(changes);
    }

    // Each test has its own directory, so names like new.txt can be used again without meeting an
    // earlier file.
    QTemporaryDir files;
};

TEST_F(DropFiles, UnknownExtensionsAreRefusedWithTheirMessage) {
    ChangedSource(QStringLiteral("mein Text"), 0);
    // Both files exist and can be read, so the refusal can only come from the name: one extension
    // is unknown, the other name has none.
    for (const QString& name :
         {Write(QStringLiteral("data.xyz"), "x"), Write(QStringLiteral("noextension"), "x")}) {
        SCOPED_TRACE(name.toStdString());
        MessageBoxRecorder boxes;
        frame->OnDropFiles({name}, On(source));
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, ResString(61193));
        EXPECT_EQ(source->Control()->PlainText(), QStringLiteral("mein Text"));
    }
}

TEST_F(DropFiles, ADropBesideTheControlsOnlyBeeps) {
    const QString name = Write(QStringLiteral("a.txt"), "neu");
    ChangedSource(QStringLiteral("alt"), 0);
    MessageBoxRecorder boxes;
    // The point lies above and to the left of the frame's origin, so neither control can contain
    // it.
    frame->OnDropFiles({name}, QPoint(-5, -5));
    frame->OnDropFiles({}, On(source)); // nothing dropped
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(source->Control()->PlainText(), QStringLiteral("alt"));
    EXPECT_TRUE(source->FilePath().isEmpty());
}

TEST_F(DropFiles, TheOtherViewsFileIsRefusedAndTheViewBecomesUntitled) {
    const QString name = Write(QStringLiteral("both.txt"), "Zieltext");
    // The target already holds the path that is about to be dropped on the source; this is what
    // makes the drop a refused one.
    target->SetFilePath(name);
    source->SetFilePath(files.filePath(QStringLiteral("before.txt")));
    ChangedSource(QStringLiteral("Quelltext"), 5);
    // No is the answer to the save question, which comes before the refusal. The second box has no
    // scripted answer.
    MessageBoxRecorder boxes({IDNO});
    frame->OnDropFiles({name}, On(source));
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].text,
              ResString(61245) + files.filePath(QStringLiteral("before.txt")) + ResString(61246));
    EXPECT_EQ(boxes.Boxes()[0].style & MB_TYPEMASK, MB_YESNOCANCEL);
    EXPECT_EQ(boxes.Boxes()[1].text, ResString(61248));
    EXPECT_EQ(source->Control()->PlainText(), QStringLiteral("Quelltext"));
    // The path is cleared although nothing was loaded: the old text stays, but before.txt is no
    // longer its file.
    EXPECT_TRUE(source->FilePath().isEmpty());
    EXPECT_TRUE(source->FileNameText().startsWith(ResString(61235) + ResString(61228)));
    // Still unsaved: the next file command asks again.
    EXPECT_EQ(source->RawChangeCounter(), 5);
    EXPECT_NE(source->ChangeCounter(), 0);
}

TEST_F(DropFiles, CancellingTheSaveQuestionLeavesEverything) {
    const QString name = Write(QStringLiteral("new.txt"), "neu");
    target->SetFilePath(files.filePath(QStringLiteral("old.txt")));
    SetText(target, QStringLiteral("ungesichert"));
    target->SetChangeCounter(4);
    // Unlike No, Cancel ends the drop before anything is touched: text, path and the count of 4
    // must all come through unchanged.
    MessageBoxRecorder boxes({IDCANCEL});
    frame->OnDropFiles({name}, On(target));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    // The target's question starts with string 61247, the source's with 61245. Both then have the
    // file's name and end with string 61246.
    EXPECT_EQ(boxes.Boxes()[0].text,
              ResString(61247) + files.filePath(QStringLiteral("old.txt")) + ResString(61246));
    EXPECT_EQ(target->Control()->PlainText(), QStringLiteral("ungesichert"));
    EXPECT_EQ(target->FilePath(), files.filePath(QStringLiteral("old.txt")));
    EXPECT_EQ(target->RawChangeCounter(), 4);
}

TEST_F(DropFiles, TheSaveQuestionNamesAnUntitledView) {
    const QString name = Write(QStringLiteral("new.txt"), "neu");
    SetText(target, QStringLiteral("ungesichert"));
    target->SetChangeCounter(4);
    MessageBoxRecorder boxes({IDCANCEL});
    frame->OnDropFiles({name}, On(target));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    // With no path set, string 61228 stands where the path would be, the same string an untitled
    // view shows in its file name line.
    EXPECT_EQ(boxes.Boxes()[0].text, ResString(61247) + ResString(61228) + ResString(61246));
    EXPECT_FALSE(boxes.Boxes()[0].text.contains(QStringLiteral("  ")));
}

TEST_F(DropFiles, AFailedLoadKeepsTheTextAndItsChangeState) {
    struct Case {
        const char* what;
        QString name;
    };
    // Two ways to fail: a file that cannot be opened, and one that opens but does not hold the
    // format its extension promises.
    const Case cases[] = {
        {"missing file", files.filePath(QStringLiteral("missing.rtf"))},
        {"broken RTF", Write(QStringLiteral("broken.rtf"), "plain words, no formatted text")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChangedSource(QStringLiteral("ungesicherte Arbeit"), 3);
        // Set again in each round, because the failed load of the round before has cleared the
        // path.
        source->SetFilePath(files.filePath(QStringLiteral("work.txt")));
        MessageBoxRecorder boxes({IDNO});
        frame->OnDropFiles({c.name}, On(source));
        QApplication::processEvents();
        ASSERT_GE(boxes.Boxes().size(), 1u);
        EXPECT_EQ(source->Control()->PlainText(), QStringLiteral("ungesicherte Arbeit"));
        EXPECT_TRUE(source->FilePath().isEmpty());
        EXPECT_NE(source->ChangeCounter(), 0);
    }
}

TEST_F(DropFiles, ASourceFileReplacesTheTextAndEveryTranslation) {
    SetText(source, QStringLiteral("S1. S2."));
    SetText(target, QStringLiteral("T1. T2."));
    // In "S1. S2." the first sentence covers 0 to 3 and the second 4 to 7, after the blank at 3.
    // The target text has the same offsets, so each pair of ranges matches.
    AddRecord(0, 3, 0, 3);
    AddRecord(4, 7, 4, 7);
    frame->InsertTargetFields();
    AddUnit(0, 3);
    const QString name = QStringLiteral(LARK_SAMPLES "/geschaeftsbrief-ansi.txt");
    QApplication::processEvents();
    source->SetChangeCounter(0); // saved: no question

    auto* statistics = new FakeStatistics; // the frame owns its panes
    // Put in place only after the texts above were set, so the single reset expected below can
    // come from the drop alone.
    frame->m_pStatDlg = statistics;
    MessageBoxRecorder boxes;
    frame->OnDropFiles({name}, On(source));
    EXPECT_EQ(statistics->resets, 1);
    EXPECT_EQ(statistics->title, name);
    EXPECT_FALSE(statistics->running);
    EXPECT_TRUE(source->Control()->PlainText().contains(QStringLiteral("Gerne")));
    EXPECT_EQ(source->FilePath(), name);
    EXPECT_TRUE(source->FileNameText().startsWith(ResString(61235) + name));
    EXPECT_EQ(source->FileFormat(), 2);
    EXPECT_EQ(source->RawChangeCounter(), 0);
    EXPECT_EQ(frame->m_nSentInfo, 0);
    EXPECT_TRUE(Fields(source).empty());
    // The target loses its fields too, since they pointed to sentences of the replaced source,
    // even though its text stays.
    EXPECT_TRUE(Fields(target).empty());
    EXPECT_EQ(frame->m_internalTM.numTranslationUnits(), 0);
    // The target keeps its text.
    EXPECT_EQ(target->Control()->PlainText(), QStringLiteral("T1. T2."));
}

TEST_F(DropFiles, TheWindowTakesFileDropsFromTheDesktop) {
    const QString name = Write(QStringLiteral("drop.txt"), "Ein neuer Text.");
    // The drop event keeps only a pointer to this data, so it must be declared before the event
    // and outlive it.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(name)});
    QDropEvent drop(QPointF(On(target)), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::processEvents();
    // With a count of zero the drop replaces the text without a save question, which the recorder
    // has no answer for.
    target->SetChangeCounter(0);
    MessageBoxRecorder boxes;
    // Straight to the window's handler: without a drag under way the
    // application does not pass a drop on.
    static_cast<QObject*>(frame.get())->event(&drop);
    EXPECT_TRUE(frame->acceptDrops());
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(target->Control()->PlainText(), QStringLiteral("Ein neuer Text."));
    EXPECT_EQ(target->FilePath(), name);
}

} // namespace
} // namespace lark
