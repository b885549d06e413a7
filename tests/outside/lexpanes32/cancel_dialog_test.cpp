#include "outside/lexpanes32/cancel_dialog.h"
#include "outside/lexpanes32/lexpanes32.h"
#include "outside/lexpanes32/options.h"
#include "outside/relay32/test_receiver.h"
#include "support/engine_host.h"

#include <QElapsedTimer>
#include <QExposeEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

using lexpanes32::CancelDialog;

namespace {

// Lets the dialogs that were destroyed go.
void DeleteLater() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool ShowsText(QWidget* dlg, const QString& text) {
    for (QLabel* l : dlg->findChildren<QLabel*>())
        if (l->text() == text)
            return true;
    return false;
}

} // namespace

TEST(CancelDialog, CallsOnNullOrOnAnotherWidgetAreHarmless) {
    lexpanes32::SetSentNo(nullptr, 3);
    lexpanes32::SetSentence(nullptr, QStringLiteral("Satz"));
    lexpanes32::DestroyCancelDlg(nullptr);
    lexpanes32::CancelRunningTranslation(); // no dialog exists
    // A widget that is no cancel dialog is left alone.
    auto* other = new QWidget;
    other->setWindowTitle(QStringLiteral("other"));
    QPointer<QWidget> alive(other);
    lexpanes32::SetSentNo(other, 3);
    lexpanes32::SetSentence(other, QStringLiteral("Satz"));
    lexpanes32::DestroyCancelDlg(other);
    DeleteLater();
    ASSERT_FALSE(alive.isNull());
    EXPECT_EQ(other->windowTitle(), QStringLiteral("other"));
    delete other;
}

TEST(CancelDialog, ShowsNumberAndSentenceInTheInterfaceLanguage) {
    struct Case {
        int guiLang;
        const char* title;
        const char* number;
        const char* button;
    };
    const Case cases[] = {
        {0, "Übersetzung abbrechen", "Übersetze Satz 7", "Abbrechen"},
        {1, "Cancel translation", "Translating sentence 7", "Cancel"},
        {4, "Annuler la traduction", "Traduction de la phrase 7", "Annuler"},
        {3, "Cancel translation", "Translating sentence 7", "Cancel"},
    };
    QWidget frame;
    for (const Case& c : cases) {
        QWidget* w = lexpanes32::CreateCancelDlg(c.guiLang, 0, &frame, 5);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        EXPECT_FALSE(w->isModal());
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.title));
        lexpanes32::SetSentNo(w, 7);
        lexpanes32::SetSentence(w, QStringLiteral("Das <b>Haus</b> ist groß."));
        EXPECT_TRUE(ShowsText(w, QString::fromUtf8(c.number))) << c.guiLang;
        auto* d = qobject_cast<CancelDialog*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->Sentence(), QStringLiteral("Das <b>Haus</b> ist groß."));
        EXPECT_EQ(d->CancelButton()->text(), QString::fromUtf8(c.button));
        EXPECT_EQ(d->Translator(), 5);
        QPointer<QWidget> gone(w);
        lexpanes32::DestroyCancelDlg(w);
        DeleteLater();
        EXPECT_TRUE(gone.isNull());
    }
}

TEST(CancelDialog, ButtonEscapeAndExport25AllRequestTheCancel) {
    QWidget* w = lexpanes32::CreateCancelDlg(1, 0, nullptr, -1);
    auto* d = qobject_cast<CancelDialog*>(w);
    ASSERT_NE(d, nullptr);
    QSignalSpy spy(d, &CancelDialog::cancelRequested);
    QTest::mouseClick(d->CancelButton(), Qt::LeftButton);
    EXPECT_EQ(spy.count(), 1);
    QTest::keyClick(d, Qt::Key_Escape);
    EXPECT_EQ(spy.count(), 2);
    EXPECT_TRUE(d->isVisible()); // the run, not the key, ends the dialog
    lexpanes32::CancelRunningTranslation();
    EXPECT_EQ(spy.count(), 3);
    // Once destroyed, export 25 reaches it no more.
    lexpanes32::DestroyCancelDlg(w);
    lexpanes32::CancelRunningTranslation();
    EXPECT_EQ(spy.count(), 3);
    DeleteLater();
}

using CancelDialogRun = TestLexiconTranslator;

TEST_F(CancelDialogRun, CancelStopsTheSlowSentenceWithStatus40) {
    QWidget frame;
    QWidget* w = lexpanes32::CreateCancelDlg(1, 0, &frame, handle);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(relay32::SetAbortWindow32(handle, w, 23), relay32::Ok);
    lark::test_support::SetWordDelay(300);
    const QString sentence = QStringLiteral("Der Kunde hat die Rechnung noch nicht bezahlt.");
    ASSERT_EQ(relay32::StartTranslateSentenceIAW(handle, &receiver, 0, sentence, nullptr, 0),
              relay32::Ok);
    lexpanes32::SetSentence(w, sentence);
    QTest::mouseClick(qobject_cast<CancelDialog*>(w)->CancelButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return !receiver.sentences.empty(); }));
    EXPECT_EQ(receiver.sentences[0].status, relay32::StatusStopped);

    // After the run the next one translates; export 25 stops it as well.
    lark::test_support::SetWordDelay(0);
    EXPECT_EQ(translate(QStringLiteral("Das Haus.")).status, relay32::StatusOk);
    lark::test_support::SetWordDelay(300);
    ASSERT_EQ(relay32::StartTranslateSentenceIAW(handle, &receiver, 0, sentence, nullptr, 0),
              relay32::Ok);
    lexpanes32::CancelRunningTranslation();
    ASSERT_TRUE(WaitFor([&] { return receiver.sentences.size() == 3; }));
    EXPECT_EQ(receiver.sentences[2].status, relay32::StatusStopped);
    lexpanes32::DestroyCancelDlg(w);
    DeleteLater();
}

// The user cancels while no sentence is with the engine (between two steps
// of a run): the next sentence is the one that stops, and only that one.
TEST_F(CancelDialogRun, ACancelBetweenSentencesStopsTheNextOne) {
    QWidget frame;
    QWidget* w = lexpanes32::CreateCancelDlg(1, 0, &frame, handle);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(relay32::SetAbortWindow32(handle, w, 23), relay32::Ok);
    EXPECT_EQ(translate(QStringLiteral("Das Haus.")).status, relay32::StatusOk);
    lexpanes32::CancelRunningTranslation();
    EXPECT_EQ(translate(QStringLiteral("Das Haus.")).status, relay32::StatusStopped);
    EXPECT_EQ(translate(QStringLiteral("Das Haus.")).status, relay32::StatusOk);
    // A new run's window starts without a pending stop.
    lexpanes32::CancelRunningTranslation();
    ASSERT_EQ(relay32::SetAbortWindow32(handle, w, 23), relay32::Ok);
    EXPECT_EQ(translate(QStringLiteral("Das Haus.")).status, relay32::StatusOk);
    lexpanes32::DestroyCancelDlg(w);
    DeleteLater();
}

TEST(CancelDialog, ALongRunShowsItsTotalAndAProgressBar) {
    QWidget frame;
    struct Case {
        int guiLang;
        const char* number;
    };
    const Case cases[] = {
        {0, "\u00dcbersetze Satz 913 von 3002"},
        {1, "Translating sentence 913 of 3002"},
        {4, "Traduction de la phrase 913 sur 3002"},
    };
    for (const Case& c : cases) {
        QWidget* w = lexpanes32::CreateCancelDlg(c.guiLang, 0, &frame, 5);
        auto* d = qobject_cast<CancelDialog*>(w);
        ASSERT_NE(d, nullptr);
        // No total known: the number alone and no bar.
        lexpanes32::SetSentNo(w, 913);
        EXPECT_FALSE(d->ProgressBar()->isVisible());
        lexpanes32::SetSentTotal(w, 3002);
        EXPECT_TRUE(ShowsText(w, QString::fromUtf8(c.number))) << c.guiLang;
        EXPECT_TRUE(d->ProgressBar()->isVisible());
        EXPECT_EQ(d->ProgressBar()->maximum(), 3002);
        EXPECT_EQ(d->ProgressBar()->value(), 912);
        lexpanes32::SetSentNo(w, 3002);
        EXPECT_EQ(d->ProgressBar()->value(), 3001);
        // More sentences than counted: the total follows.
        lexpanes32::SetSentNo(w, 3005);
        EXPECT_EQ(d->SentTotal(), 3005);
        EXPECT_EQ(d->ProgressBar()->maximum(), 3005);
        lexpanes32::DestroyCancelDlg(w);
        DeleteLater();
    }
    lexpanes32::SetSentTotal(nullptr, 3); // harmless
}

namespace {

// Counts the paint events of one widget.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace

// A fast run changes the dialog many times between two drawings: the texts
// are right at once, the dialog is drawn a few times a second, and the last
// state is drawn even when no change follows it.
TEST(CancelDialog, AFastRunIsDrawnAFewTimesASecondAndEndsDrawn) {
    QWidget frame;
    QWidget* w = lexpanes32::CreateCancelDlg(1, 0, &frame, 5);
    auto* d = qobject_cast<CancelDialog*>(w);
    ASSERT_NE(d, nullptr);
    lexpanes32::SetSentTotal(w, 400);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QTest::qWait(150);
    QLabel* number = nullptr;
    for (QLabel* l : w->findChildren<QLabel*>())
        if (l->text().startsWith(QStringLiteral("Translating sentence")))
            number = l;
    ASSERT_NE(number, nullptr);
    PaintCounter counter;
    number->installEventFilter(&counter);

    QElapsedTimer clock;
    clock.start();
    for (int n = 1; n <= 400; ++n) {
        lexpanes32::SetSentNo(w, n);
        lexpanes32::SetSentence(w, QStringLiteral("Satz %1.").arg(n));
        EXPECT_EQ(d->NumberText(), QStringLiteral("Translating sentence %1 of 400").arg(n));
        EXPECT_EQ(d->Sentence(), QStringLiteral("Satz %1.").arg(n));
        QCoreApplication::processEvents();
    }
    const qint64 elapsed = clock.elapsed();
    // One drawing per interval begun, and one for the last state.
    EXPECT_LE(counter.paints, int(elapsed / 100) + 2) << elapsed << " ms";

    const int before = counter.paints;
    QTest::qWait(250);
    EXPECT_GT(counter.paints, before); // the last number is on the screen
    EXPECT_TRUE(ShowsText(w, QStringLiteral("Translating sentence 400 of 400")));
    EXPECT_TRUE(ShowsText(w, QStringLiteral("Satz 400.")));
    EXPECT_FALSE(d->DrawingHeld());
    lexpanes32::DestroyCancelDlg(w);
    DeleteLater();
}

// The subject-area names the detection message shows: the translator's list
// names a key in the interface language; a key it does not know stays as it is.
using SubjectAreaNames = TestLexiconTranslator;

TEST_F(SubjectAreaNames, KnownKeysByTheirNameOthersAsTheyAre) {
    QString name;
    EXPECT_EQ(lexpanes32::SAInternToExtern(0, handle, QStringLiteral("tech"), name), 1);
    EXPECT_EQ(name, QStringLiteral("Technik"));
    EXPECT_EQ(lexpanes32::SAInternToExtern(1, handle, QStringLiteral("sport"), name), 1);
    EXPECT_EQ(name, QStringLiteral("Sports"));
    EXPECT_EQ(lexpanes32::SAInternToExtern(1, handle, QStringLiteral("astro"), name), 0);
    EXPECT_EQ(name, QStringLiteral("astro"));
    EXPECT_EQ(lexpanes32::SAInternToExtern(1, -7, QStringLiteral("tech"), name), 0);
    EXPECT_EQ(name, QStringLiteral("tech"));
}

// While the drawing of changes waits, a drawing for any other reason (the
// window uncovered) draws the whole dialog: the number, the sentence and the
// bar, never a blank panel. A sentence of two lines shows whole; a very long
// one is cut at a word with an ellipsis, inside the label.
TEST(CancelDialog, EveryDrawingShowsItAllAndLongSentencesFit) {
    QWidget frame;
    QWidget* w = lexpanes32::CreateCancelDlg(1, 0, &frame, 5);
    auto* d = qobject_cast<CancelDialog*>(w);
    ASSERT_NE(d, nullptr);
    lexpanes32::SetSentTotal(w, 40);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QTest::qWait(150);
    QLabel* number = nullptr;
    QLabel* sentence = nullptr;
    for (QLabel* l : w->findChildren<QLabel*>())
        (l->text().startsWith(QStringLiteral("Translating")) ? number : sentence) = l;
    ASSERT_TRUE(number && sentence);
    PaintCounter numberPaints, barPaints;
    number->installEventFilter(&numberPaints);
    d->ProgressBar()->installEventFilter(&barPaints);

    lexpanes32::SetSentNo(w, 2);
    lexpanes32::SetSentNo(w, 3); // within the interval: its drawing waits
    ASSERT_TRUE(d->DrawingHeld());
    const int numberBefore = numberPaints.paints, barBefore = barPaints.paints;
    QExposeEvent uncovered{QRegion(w->rect())}; // the window uncovered on the screen
    QCoreApplication::sendEvent(w->windowHandle(), &uncovered);
    EXPECT_GT(numberPaints.paints, numberBefore) << "the number is drawn";
    EXPECT_GT(barPaints.paints, barBefore) << "the bar is drawn";

    const QString two = QStringLiteral(
        "Die Maschine muss vor der ersten Inbetriebnahme gründlich gereinigt und danach an "
        "einem trockenen Ort gelagert werden.");
    const QString huge = (two + u' ').repeated(6).trimmed();
    for (const QString& text : {two, huge}) {
        lexpanes32::SetSentence(w, text);
        QTest::qWait(150);
        ASSERT_FALSE(d->DrawingHeld());
        EXPECT_EQ(d->Sentence(), text);
        EXPECT_GE(sentence->height(), sentence->heightForWidth(sentence->width()))
            << "all lines of the label fit: " << sentence->text().toStdString();
        if (text == two) {
            EXPECT_EQ(sentence->text(), two);
        } else {
            EXPECT_TRUE(sentence->text().endsWith(QChar(0x2026)));
        }
    }
    lexpanes32::DestroyCancelDlg(w);
    DeleteLater();
}
