/*
 * Keeps one secondary translation engine and one candidates dialog for the whole program, and
 * feeds the dialog sentence by sentence. A run needs both: the engine made for a direction, and
 * the dialog created before it is started, counted up or filled. Calls that find no dialog do
 * nothing or return -1. Stopping the dialog leaves the engine in place; that has its own destroy
 * call.
 */
#include "outside/acquirekit/acquirekit.h"

#include "outside/acquirekit/candidates_dialog.h"
#include "outside/relay32/translator.h"
#include "outside/tonguekit/tonguekit.h"

#include <QPointer>

namespace acquirekit {

namespace {

struct Secondary {
    int direction = -1;
    std::unique_ptr<relay32::Engine> engine;
};

Secondary& secondary() {
    static Secondary s;
    return s;
}

// The QPointer turns null when the dialog is deleted elsewhere, for instance along with its owner,
// so the next create call builds a new one.
QPointer<CDictCandidatesDialog>& dialog() {
    static QPointer<CDictCandidatesDialog> d;
    return d;
}

} // namespace

int AQ_CreateSecondaryTranslator(int, int direction) {
    Secondary& s = secondary();
    // The old engine goes first, so a failure below leaves no engine and direction -1 rather than
    // one for the previous direction.
    s.engine.reset();
    s.direction = -1;
    const tonguekit::Direction* d = tonguekit::GetDirection(direction);
    if (!d)
        return -1;
    auto lexicon = relay32::Lexicon::open(relay32::LexiconPath(direction), nullptr);
    if (!lexicon)
        return -1;
    s.engine = std::make_unique<relay32::Engine>(lexicon, QString::fromLatin1(d->source),
                                                 QString::fromLatin1(d->target));
    s.direction = direction;
    return 0;
}

void AQ_DestroySecondaryTranslator() {
    secondary().engine.reset();
    secondary().direction = -1;
}

bool AQ_HasSecondaryTranslator() {
    return secondary().engine != nullptr;
}

// An existing dialog is used again; `owner` and `guiLang` then have no effect.
CDictCandidatesDialog* AQW_CreateDictCandidatesDialog(QWidget* owner, int guiLang, bool) {
    QPointer<CDictCandidatesDialog>& d = dialog();
    if (!d) {
        d = new CDictCandidatesDialog(guiLang, owner);
        d->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    // A new run starts a new list.
    d->Reset();
    d->ClearClosed();
    return d;
}

void AQW_StartDictCandidatesDialog(QWidget*, int) {
    if (CDictCandidatesDialog* d = dialog()) {
        if (!d->isVisible() && !d->Closed())
            d->show();
        d->raise();
    }
}

void AQW_DictCandsDlgSetTotalSentenceCount(long count) {
    if (CDictCandidatesDialog* d = dialog())
        d->SetTotal(count);
}

void AQW_DictCandsDlgSetLastSentenceIndex(long number) {
    if (CDictCandidatesDialog* d = dialog())
        d->SetLast(number);
}

int AQW_ExtractAndShowDictCandidates(const QString& source, const QString& target, long translator,
                                     long, int direction, int, long) {
    CDictCandidatesDialog* d = dialog();
    Secondary& s = secondary();
    if (!d || d->Closed())
        return -1;
    d->SetSentence(source);
    // An engine made for another direction is treated like none: the dialog shows the sentence
    // with the no-dictionary state, and the caller gets -2.
    if (!s.engine || s.direction != direction) {
        d->ShowNoDictionary();
        return -2;
    }
    // The translator's additional dictionaries count as known words.
    std::vector<std::shared_ptr<const relay32::Lexicon>> extra;
    if (auto t = relay32::detail::find(int(translator)))
        extra = t->extraDictionaries();
    d->SetDirection(direction);
    return d->AddCandidates(ExtractCandidates(*s.engine, source, target, extra));
}

// The dialog is deleted at once, so pointers handed out earlier become invalid; the QPointer
// clears itself, and a second stop does nothing.
void AQW_StopDictCandidatesDialog() {
    QPointer<CDictCandidatesDialog>& d = dialog();
    if (!d)
        return;
    d->hide();
    delete d;
}

CDictCandidatesDialog* DictCandidatesDialog() {
    return dialog();
}

} // namespace acquirekit
