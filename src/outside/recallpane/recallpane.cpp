/*
 * Holds one translation memory session for the whole program behind free functions that share a
 * single Library object. Look-ups go through Archives(), which loads the archive set on first
 * need, so they also work before LKTMInit. FindMatches merges the hits of the open archives, and
 * LKTMFind applies the score thresholds to the best of them; new pairs go to the main archive
 * alone. LKTMEnd closes the archives, and the next query loads them again.
 */
#include "outside/recallpane/recallpane.h"

#include "outside/recallpane/archive_set.h"
#include "outside/recallpane/dialogs.h"
#include "outside/recallpane/exchange.h"
#include "outside/recallpane/filter.h"
#include "platform/modal_dialog.h"

#include <QFont>
#include <QPointer>

namespace recallpane {

namespace {

// Below this a pair is no match at all.
constexpr int kLowestMatch = 70;

// The widgets are held by QPointer, which turns null when they are destroyed, so closing the
// look-up dialog leaves no dangling pointer behind.
struct Library {
    QPointer<QWidget> frame;
    int direction = 0;
    int guiLang = 1;
    bool started = false;
    ArchiveSet archives;
    InsertHandler insert;
    QPointer<LookUpDialog> lookUp;
};

Library& lib() {
    static Library l;
    return l;
}

// The archives, loaded on first need.
ArchiveSet& Archives() {
    Library& l = lib();
    if (!l.started) {
        // Stays set even if an archive fails to open, so queries do not retry the load each time;
        // LKTMInit and ReloadArchives load regardless of it.
        l.started = true;
        l.archives.Load();
    }
    return l.archives;
}

// Runs a modal dialog through the program's runner.
int RunModal(QDialog* dialog) {
    return lark::RunDialog(dialog);
}

} // namespace

int LKTMInit(QWidget* frame, int direction, int guiLang, int) {
    Library& l = lib();
    l.frame = frame;
    l.direction = direction;
    l.guiLang = guiLang;
    l.started = true;
    l.archives.Load();
    return l.archives.Main() ? 1 : 0;
}

int LKTMReInit(QWidget* frame, int direction, int guiLang, int flags) {
    return LKTMInit(frame, direction, guiLang, flags);
}

bool LKTMIsStarted() {
    return lib().started;
}

void LKTMEnd() {
    Library& l = lib();
    // The dialog goes before the archives close. Frame, direction, language and insert handler are
    // kept for a later load.
    if (l.lookUp) {
        UnregisterWindow(l.lookUp);
        delete l.lookUp;
    }
    l.archives.Close();
    l.started = false;
}

std::vector<Match> FindMatches(const QString& text, int minScore, int limit) {
    std::vector<Match> all;
    for (const auto& [name, db] : Archives().Open()) {
        // Each archive is asked for the full limit, as the best pairs may all sit in one. With
        // limit 2, scores 90 and 70 from the main archive and 90 and 80 from another leave the two
        // 90s, the main one first.
        for (Match m : db->FindMatches(lib().direction, text, minScore, limit)) {
            m.archive = name;
            all.push_back(m);
        }
    }
    // Best first; on equal scores the main archive, which comes first, wins.
    std::stable_sort(all.begin(), all.end(),
                     [](const Match& a, const Match& b) { return a.score > b.score; });
    if (all.size() > size_t(limit))
        all.resize(size_t(limit));
    return all;
}

int LKTMFind(QString* result, const QString& sentence, int mode, int minScore, int capacity) {
    // At least 1, so a returned 0 can only mean that nothing was found.
    int floor = std::max(minScore, 1);
    if (mode == 3)
        floor = std::max(floor, Archives().Settings().takeOverScore);
    // Look-ups of a check also report near misses below their threshold,
    // down to the lowest score a translator would still call a match.
    const int searchFloor = mode == 1 ? std::min(floor, kLowestMatch) : floor;
    // In mode 1 a minScore of 85 searches from 70, so a pair of 74 comes back with its score for
    // the caller to judge. In mode 3 a minScore of 60 with a take-over score of 100 searches from
    // 100.
    const std::vector<Match> best = FindMatches(sentence, searchFloor, 1);
    if (best.empty() || best.front().score < (mode == 1 ? searchFloor : floor))
        return 0;
    if (result)
        *result = TargetAsText(best.front().pair.target, best.front().pair.details)
                      .left(std::max(0, capacity - 1));
    return best.front().score;
}

int LKTMTakeOverScore(int fallback) {
    const ArchiveSettings& s = Archives().Settings();
    return s.takeOverScoreSet ? std::clamp(s.takeOverScore, 1, 100) : fallback;
}

bool LKTMIsActiveOpen(int) {
    return Archives().Main() != nullptr;
}

int LKTMNameOfActive(QString* name, int size) {
    // The length returned is that of the cut name: "Standard" with size 5 gives "Stan" and 4.
    const QString active = Archives().MainName().left(std::max(0, size - 1));
    if (name)
        *name = active;
    return int(active.size());
}

int LKTMArchivieren(int direction, const QString& source, const QString& target) {
    if (source.isEmpty() || target.isEmpty())
        return 2;
    ArchiveDb* db = Archives().Main();
    if (!db || db->ReadOnly())
        return 0;
    switch (db->Store(direction, source, target)) {
    case StoreResult::Added:
        return 1;
    case StoreResult::Replaced:
        return 3;
    case StoreResult::Exists:
        return 4;
    case StoreResult::Refused:
        return 0;
    case StoreResult::Failed:
        break;
    }
    return -1;
}

void LKTMSucheDlg(const QString& text, int side, const QString& face, int pointSize) {
    Library& l = lib();
    if (!l.lookUp) {
        l.lookUp = new LookUpDialog(l.frame);
        l.lookUp->setAttribute(Qt::WA_DeleteOnClose);
        RegisterWindow(l.lookUp);
    }
    // Starts from the dialog's present font, so an empty face or a size of 0 leaves that property
    // as it is.
    QFont font = l.lookUp->font();
    if (!face.isEmpty())
        font.setFamily(face);
    if (pointSize > 0)
        font.setPointSize(pointSize);
    l.lookUp->SetQuery(text, side, font);
    l.lookUp->show();
    l.lookUp->raise();
}

void LKTMSatzarchivOptionen() {
    OptionsDialog dialog(lib().frame);
    RunModal(&dialog);
}

void LKTMSatzpaareImportieren() {
    TransferDialog dialog(lib().frame, true);
    RunModal(&dialog);
}

void LKTMSatzpaareExportieren() {
    TransferDialog dialog(lib().frame, false);
    RunModal(&dialog);
}

void LKTMSatzarchiveZusammenfuehren(int direction) {
    MergeDialog dialog(lib().frame, direction);
    RunModal(&dialog);
}

void LKTMShowInvertDlg() {
    InvertDialog dialog(lib().frame);
    RunModal(&dialog);
}

void LKTMOptGetArchivesHumanRead(QString* main, QString* further) {
    const ArchiveSet& set = Archives();
    if (main)
        *main = set.Main() ? set.MainName() : QStringLiteral(";");
    if (further) {
        // Without a main archive Main() is null and every open archive is listed here.
        QStringList names;
        for (const auto& [name, db] : set.Open())
            if (db != set.Main())
                names.append(name);
        *further = names.join(u';');
    }
}

void SetInsertHandler(InsertHandler handler) {
    lib().insert = std::move(handler);
}

QString LastError() {
    return Archives().Error();
}

int CurrentDirection() {
    return lib().direction;
}

void SetDirection(int direction) {
    lib().direction = direction;
}

QDialog* ActiveLookUpDialog() {
    return lib().lookUp;
}

// What the dialogs need of the library.
namespace detail {
ArchiveSet& ArchivesOfLibrary() {
    return Archives();
}
void ReloadArchives() {
    lib().archives.Load();
}
void Insert(int side, const QString& text) {
    if (lib().insert)
        lib().insert(side, text);
}
int GuiLang() {
    return lib().guiLang;
}
} // namespace detail

} // namespace recallpane
