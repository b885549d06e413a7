/*
 * Fakes that let the file and search commands run without a real window: they log calls as text or
 * keep the passed values in public fields for a test to read. FakeView hands its control, owner
 * widget and frame to the command under test, and the test then compares the log and fields. The
 * order of calls matters only for what goes into the logs and lists, since the fields keep just
 * the last value. OnNextModal has to be armed before the command that opens a modal dialog,
 * because that command blocks until the dialog ends.
 */
#pragma once
// A stand-in for a text view and its frame, recording what the file and
// search commands ask of them.
#include "platform/textctl/text_control.h"
#include "views/document_files.h"

#include <QApplication>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace larktest {

struct FakeFrame : lark::ViewFrameServices {
    QStringList calls;
    int busy = 0, busyChange = 0;
    QList<std::pair<int, int>> busyHistory;
    int analysis = 0;

    void GetBusyFlags(int& b, int& c) const override {
        b = busy;
        c = busyChange;
    }
    void SetBusyFlags(int b, int c) override {
        busy = b;
        busyChange = c;
        // A run that sets {1, 1} and then {0, 0} leaves the fields as they began, so only this
        // list shows that it was ever busy.
        busyHistory.append({b, c});
    }
    void ToggleControlChars() override { calls << "ToggleControlChars"; }
    void ClearWordAlternatives() override { calls << "ClearWordAlternatives"; }
    void RemoveAllTranslationUnits() override { calls << "RemoveAllTranslationUnits"; }
    void ClearSentenceInfo() override { calls << "ClearSentenceInfo"; }
    void RemoveUnknownWordMarks() override { calls << "RemoveUnknownWordMarks"; }
    void ClearUnknownWords() override { calls << "ClearUnknownWords"; }
    void RAPInit() override { calls << "RAPInit"; }
    int AssiCreatestate(int state, bool force, bool keep) override {
        // The flags are logged as digits: state 2 with force true and keep false gives
        // "AssiCreatestate 2 1 0".
        calls << QStringLiteral("AssiCreatestate %1 %2 %3").arg(state).arg(force).arg(keep);
        return 1;
    }
    void AssiSourceOpened() override { calls << "AssiSourceOpened"; }
    void ApplyLoadAnalysis(int a) override {
        analysis = a;
        calls << "ApplyLoadAnalysis";
    }
    void AutoUnknownWordCheck() override { calls << "AutoUnknownWordCheck"; }
    void PrepareStatistics() override { calls << "PrepareStatistics"; }
    void SetScenarioChanged(int flags, bool on) override {
        calls << QStringLiteral("SetScenarioChanged %1 %2").arg(flags).arg(on);
    }
    int TransDir() const override { return 0; }
    // -1 has every bit set, so a test for any single bit succeeds.
    int InstalledTransDirMask() const override { return -1; }
};

struct FakeView : lark::FileViewContext {
    // Must stay declared before `control`, whose initializer uses it. The control is a child of
    // this widget and is deleted with it, so nothing here deletes the raw pointer.
    std::unique_ptr<QWidget> owner = std::make_unique<QWidget>();
    lark::TextControl* control = new lark::TextControl(owner.get());
    FakeFrame frame;
    bool source = true;
    bool hasFrame = true;
    QString path;
    int format = 1;
    int changes = 0;
    bool systemMode = false;
    QList<bool> systemModeSeen; // system mode at each change of the text
    QString fileNameText;
    QString otherPath;
    bool normalView = true;
    QList<bool> viewModes; // normal view set by the commands
    // -1 means that no count was reported, which differs from a reported 0.
    int removedHyphens = -1;

    FakeView() {
        QObject::connect(control, &lark::TextControl::textChanged, owner.get(),
                         [this] { systemModeSeen.append(systemMode); });
    }

    lark::TextControl* Control() override { return control; }
    QWidget* Owner() override { return owner.get(); }
    bool IsSourceView() const override { return source; }
    QString Path() const override { return path; }
    void SetPath(const QString& p) override { path = p; }
    int Format() const override { return format; }
    void SetFormat(int f) override { format = f; }
    int ChangeCounter() const override { return changes; }
    void SetChangeCounter(int c) override { changes = c; }
    bool SystemMode() const override { return systemMode; }
    void SetSystemMode(bool on) override { systemMode = on; }
    void SetFileNameText(const QString& t) override { fileNameText = t; }
    QString OtherViewPath() const override { return otherPath; }
    bool NormalView() const override { return normalView; }
    void SetNormalView(bool n) override {
        normalView = n;
        // Repeated calls with the same value are logged too.
        viewModes.append(n);
    }
    void SetRemovedHyphens(int n) override { removedHyphens = n; }
    bool HasParentFrame() const override { return hasFrame; }
    lark::ViewFrameServices& Frame() override { return frame; }
};

// Runs `act` on the next modal dialog as soon as it is shown.
inline void OnNextModal(std::function<void(QWidget*)> act) {
    // On the heap because the timer must outlive this function, which returns before the dialog
    // exists.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            // Stopped before `act` runs, since `act` may enter an event loop and another tick
            // would call it again. The timer is inside its own signal here, hence deleteLater.
            timer->stop();
            timer->deleteLater();
            act(w);
        }
    });
    timer->start();
}

} // namespace larktest
