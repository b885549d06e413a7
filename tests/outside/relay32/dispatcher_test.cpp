/*
 * Drives the translator interface as a client window would: a call with a handle returns a code at
 * once, and the answer reaches the receiver later as a record, when the GUI thread pumps events.
 * For that reason the tests start work, wait with WaitFor and only then look at what the receiver
 * collected. The fixture supplies the handle and the receiver, and the tests without it create
 * translators themselves. The word delay and the lexicon folder are shared by the whole process,
 * so they have to be put back. Timing tests stretch the work with the word delay so that a cancel,
 * a deletion or a time budget falls into the middle of it.
 */
#include "outside/engine_window/engine_window.h"
#include "support/engine_host.h"
#include "test_receiver.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QPlainTextEdit>
#include <QTemporaryDir>

using namespace relay32;

// StatusWordFromCode turns the status of one answer into a status word, given the word that stood
// before.
TEST(Relay32Status, CodesMapOntoTheStatusWord) {
    struct Case {
        int code, previous, expected;
    };
    // Code 0 clears whatever stood before (99 becomes 0), and a mapped code replaces it. The codes
    // 1, 4, 39, 43 and -1 have no word of their own and keep the previous one; 39 and 43 lie right
    // beside mapped codes, so a range check in place of single codes would show here.
    const Case cases[] = {
        {0, 99, 0},  {2, 0, 4}, {3, 0, 2}, {40, 0, 128},   {41, 0, 8},   {42, 0, 1},
        {44, 0, 16}, {1, 8, 8}, {4, 2, 2}, {39, 128, 128}, {43, 64, 64}, {-1, 1, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StatusWordFromCode(c.code, c.previous), c.expected) << "code " << c.code;
}

using Relay32Dispatcher = TestLexiconTranslator;

// Two sentences are started before any event is pumped. The answers must then come in the order of
// the calls, one for each.
TEST_F(Relay32Dispatcher, AnswerArrivesOnceQueuedAfterTheCallAndNothingIsLost) {
    EXPECT_EQ(StartTranslateSentenceIAW(handle, &receiver, 0,
                                        QStringLiteral("Der Kunde hat bezahlt."), nullptr, 0),
              Ok);
    // A second sentence before the first answer.
    EXPECT_EQ(StartTranslateSentenceIAW(handle, &receiver, 0, QStringLiteral("Das Haus ist groß."),
                                        nullptr, 0),
              Ok);
    // The worker is done long before this, but nothing may arrive while the
    // GUI thread does not pump events.
    QThread::msleep(100);
    // The sleep blocks the event loop, so an answer found here would have been delivered straight
    // from the worker's thread.
    EXPECT_TRUE(receiver.sentences.empty());
    ASSERT_TRUE(WaitFor([&] { return receiver.sentences.size() == 2; }));
    // Pump a little longer: no third, duplicate answer.
    WaitFor([] { return false; }, 100);
    // Checked again after the extra pumping, and as an assertion, because the lines below index
    // the first two records.
    ASSERT_EQ(receiver.sentences.size(), 2u);
    EXPECT_EQ(receiver.sentences[0].status, StatusOk);
    EXPECT_TRUE(receiver.sentences[0].target.contains(QStringLiteral("paid")));
    EXPECT_TRUE(receiver.sentences[1].target.contains(QStringLiteral("house")));
}

// A refused call has to say so in its return code alone. An answer on top of it would reach a
// client that is not waiting for one.
TEST_F(Relay32Dispatcher, BadCallsAreRefusedWithoutAnAnswer) {
    QObject plain; // not a dispatcher window
    EXPECT_EQ(StartTranslateSentenceIAW(handle, &plain, 0, QStringLiteral("Haus"), nullptr, 0),
              ErrBadArgument);
    // A number far from the only handle this test has in use, so no translator stands behind it.
    EXPECT_EQ(
        StartTranslateSentenceIAW(handle + 1000, &receiver, 0, QStringLiteral("Haus"), nullptr, 0),
        ErrBadHandle);
    // Handle, receiver and text are good here, so the refusal comes from the 65 passed along with
    // a null pointer.
    EXPECT_EQ(StartTranslateSentenceIAW(handle, &receiver, 0, QStringLiteral("Haus"), nullptr, 65),
              ErrBadArgument);
    // The predicate is never true, so this simply pumps events for 100 ms. Without it a wrongly
    // queued answer would go unnoticed.
    WaitFor([] { return false; }, 100);
    EXPECT_TRUE(receiver.sentences.empty());
}

// Length is treated unlike a bad argument: a sentence of 600 letters still gets its record, with
// an error status, so a client waiting for an answer is not left hanging.
TEST_F(Relay32Dispatcher, TooLongSentenceIsAnsweredWithAnError) {
    const SentenceRecord r = translate(QString(600, u'a'));
    EXPECT_EQ(r.status, StatusError);
}

TEST_F(Relay32Dispatcher, CancelStopsTheSentenceInFlight) {
    // Six words at 100 ms each keep the sentence busy for about 600 ms, so the cancel on the next
    // lines arrives while it is running. Without the delay the worker could finish first.
    lark::test_support::SetWordDelay(100);
    ASSERT_EQ(StartTranslateSentenceIAW(handle, &receiver, 0,
                                        QStringLiteral("Der Kunde hat die Rechnung bezahlt."),
                                        nullptr, 0),
              Ok);
    // The cancel itself returns at once. The cancelled sentence still gets its one answer, with
    // the stopped status.
    EXPECT_EQ(CancelTranslation(handle), Ok);
    ASSERT_TRUE(WaitFor([&] { return !receiver.sentences.empty(); }));
    EXPECT_EQ(receiver.sentences[0].status, StatusStopped);
    EXPECT_EQ(StatusWordFromCode(receiver.sentences[0].status, 0), 128);
    // The next sentence is translated again.
    lark::test_support::SetWordDelay(0);
    // The cancel applies to the sentence in flight and may not stick to the translator.
    EXPECT_EQ(translate(QStringLiteral("Das Haus.")).status, StatusOk);
}

TEST_F(Relay32Dispatcher, BudgetOfTheWatchWindowGivesTimeout) {
    // Eight words at 40 ms need about 320 ms, far more than the 60 ms budget set next, so time
    // runs out after the first few words.
    lark::test_support::SetWordDelay(40);
    ASSERT_EQ(SetWatchWindow(handle, &receiver, 60), Ok);
    const SentenceRecord r =
        translate(QStringLiteral("Der Kunde hat die Rechnung noch nicht bezahlt."));
    // StatusTimeout means the words themselves were not finished. The test after this one has the
    // milder case, where only the alternatives are missing.
    EXPECT_EQ(r.status, StatusTimeout);
    // The words not reached stand untranslated, none is called unknown.
    EXPECT_TRUE(r.target.contains(QStringLiteral("bezahlt")));
    EXPECT_EQ(r.unknownWords, QStringLiteral("0"));
    lark::test_support::SetWordDelay(0);
    // A budget of 0 lifts the limit. The setting belongs to the translator and lasts beyond one
    // sentence, so it has to be taken back before the next one.
    ASSERT_EQ(SetWatchWindow(handle, &receiver, 0), Ok);
    EXPECT_EQ(translate(QStringLiteral("Der Kunde.")).status, StatusOk);
}

TEST_F(Relay32Dispatcher, BudgetSpentAfterTheWordsDropsOnlyTheAlternatives) {
    // Two words at 200 ms each are done at about 400 ms; the check after
    // them, at about 600 ms, finds the 500 ms budget spent. A first sentence
    // without a budget reads the engine's tables, whose first reading (slow
    // under a sanitizer) would otherwise eat the budget before any word.
    ASSERT_EQ(translate(QStringLiteral("Der Kunde.")).status, StatusOk);
    lark::test_support::SetWordDelay(200);
    ASSERT_EQ(SetWatchWindow(handle, &receiver, 500), Ok);
    const SentenceRecord r = translate(QStringLiteral("Der Kunde."));
    // The text is complete, hence a status of its own, apart from StatusTimeout. It maps to 16 in
    // the status word, where a stopped sentence gives 128.
    EXPECT_EQ(r.status, StatusReducedTimeout);
    EXPECT_EQ(StatusWordFromCode(r.status, 0), 16);
    EXPECT_EQ(r.target, QStringLiteral("The customer."));
    // No alternatives were collected, so there is nothing in the sentence for the user to select.
    EXPECT_EQ(r.selectableCount, 0);
}

TEST_F(Relay32Dispatcher, DeletedTranslatorStillAnswersEverySentence) {
    // Four words at 50 ms make about 200 ms a sentence, so the three cannot all be done when the
    // translator is deleted.
    lark::test_support::SetWordDelay(50);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(StartTranslateSentenceIAW(handle, &receiver, 0,
                                            QStringLiteral("Der Kunde hat bezahlt."), nullptr, 0),
                  Ok);
    // Deleting succeeds although work is waiting. The answers are collected afterwards, which
    // shows that they do not need the translator to be alive.
    EXPECT_EQ(DeleteTranslator(handle), Ok);
    ASSERT_TRUE(WaitFor([&] { return receiver.sentences.size() == 3; }));
    // The one in flight (if it had begun) stops, those still waiting are
    // answered as failed; none is lost.
    for (const SentenceRecord& r : receiver.sentences)
        EXPECT_TRUE(r.status == StatusStopped || r.status == StatusVerySerious) << r.status;
    // The first sentence may or may not have begun, so either status is right for it. The third
    // cannot have begun behind two others, so its status is certain.
    EXPECT_EQ(receiver.sentences[2].status, StatusVerySerious);
    OPTION o;
    EXPECT_EQ(GetOptions(handle, o), ErrBadHandle);
    // The handle is dead from here on; -1 is also what a handle variable holds when no translator
    // was created.
    handle = -1;
}

// The list is shared: the translator holds it and so does whoever asked for it. Deleting the
// translator gives up only its own share.
TEST_F(Relay32Dispatcher, GlobalSubjectListHeldOutlivesItsTranslator) {
    std::shared_ptr<SGList> global = GetGlobalSGList(handle);
    ASSERT_NE(global, nullptr);
    ASSERT_EQ(DeleteTranslator(handle), Ok);
    // A dead handle yields a null list, so callers have to check the pointer.
    EXPECT_EQ(GetGlobalSGList(handle), nullptr);
    // The list handed out before stays whole (no read of freed memory).
    ASSERT_EQ(global->count(), kSubjectAreaCount);
    // The first and the last entry are read, so that damage at either end of the list would show.
    EXPECT_EQ(global->entries[0].key, QStringLiteral("econ"));
    EXPECT_EQ(global->entries[size_t(kSubjectAreaCount - 1)].key, QStringLiteral("cooking"));
    handle = -1;
}

TEST_F(Relay32Dispatcher, OptionsRoundTripAndBreadthLimitsAlternatives) {
    OPTION o;
    // SetOptions takes the whole record. Reading it first keeps the fields that are not meant to
    // change.
    ASSERT_EQ(GetOptions(handle, o), Ok);
    EXPECT_EQ(o.flags & (OptWordAlternatives | OptSentenceAlternatives),
              OptWordAlternatives | OptSentenceAlternatives);
    o.searchBreadth = 2;
    o.idiomThreshold = 55;
    ASSERT_EQ(SetOptions(handle, o), Ok);
    OPTION back;
    ASSERT_EQ(GetOptions(handle, back), Ok);
    EXPECT_EQ(back.idiomThreshold, 55);
    EXPECT_EQ(back.searchBreadth, 2);
    // The chosen reading stands in the text and the braces after it repeat it together with the
    // others. A breadth of 2 leaves two readings in the braces, "customer" and "client".
    EXPECT_EQ(translate(QStringLiteral("Der Kunde.")).target,
              QStringLiteral("The customer {customer|client}."));
    o.searchBreadth = 0; // at least one reading is always kept
    ASSERT_EQ(SetOptions(handle, o), Ok);
    // With a single reading there is nothing to choose from, so the braces disappear too.
    EXPECT_EQ(translate(QStringLiteral("Der Kunde.")).target, QStringLiteral("The customer."));
}

TEST_F(Relay32Dispatcher, NextBestTranslationsOfTheLastSentence) {
    // Word alternatives are off, so the expected texts carry no braces. The sentence alternatives
    // are what GetLMTTranslations reads later.
    setFlags(OptSentenceAlternatives);
    ASSERT_EQ(translate(QStringLiteral("Der Kunde hat bezahlt.")).target,
              QStringLiteral("The customer has paid."));
    QString text;
    // Numbers count from the best translation, which is 1 and is the target itself, so the next
    // best starts at 2. Compared with "The customer has paid." the three differ in one word each:
    // "That", "client", "have".
    ASSERT_EQ(GetLMTTranslations(handle, 2, text), Ok);
    EXPECT_EQ(text, QStringLiteral("That customer has paid."));
    ASSERT_EQ(GetLMTTranslations(handle, 3, text), Ok);
    EXPECT_EQ(text, QStringLiteral("The client has paid."));
    ASSERT_EQ(GetLMTTranslations(handle, 4, text), Ok);
    EXPECT_EQ(text, QStringLiteral("The customer have paid."));
    EXPECT_NE(GetLMTTranslations(handle, 5, text), Ok);
    // A number past the end fails and also empties the text, so the sentence fetched before cannot
    // be taken for this one.
    EXPECT_TRUE(text.isEmpty());
    EXPECT_NE(GetLMTTranslations(handle, 1, text), Ok);
    // Without the option nothing is kept.
    setFlags(0);
    // This translation runs with the option off. It must also replace what the earlier sentence
    // had left behind, or number 2 would still be answered.
    translate(QStringLiteral("Der Kunde."));
    EXPECT_NE(GetLMTTranslations(handle, 2, text), Ok);
}

TEST_F(Relay32Dispatcher, SubjectAreasAreCountedAndSelectedAreasChooseTheReading) {
    setFlags(0);
    // 1 switches counting on and 0 switches it off. The words are counted while the text is
    // searched for unknown words; no translation is needed.
    ASSERT_EQ(StartSACount(handle, 1), Ok);
    ASSERT_EQ(StartFindUnknownWords(handle, &receiver,
                                    QStringLiteral("Die Bank zahlt Zinsen auf die Rechnung.")),
              Ok);
    ASSERT_TRUE(WaitFor([&] { return receiver.searches.size() == 1; }));
    std::vector<FreqSA> table;
    // The table is fetched while counting is still on, and only after the search has answered,
    // since the count is complete only then.
    ASSERT_EQ(GetFreqSA(handle, table), Ok);
    ASSERT_EQ(StartSACount(handle, 0), Ok);
    // Bank and Zinsen speak for banking; Rechnung alone is no evidence. The
    // count is the evidence in hundredths: all of Zins (its one reading is
    // banking) and a third of Bank (banking is the second of two readings).
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0].key, QStringLiteral("banking"));
    // 100 for Zins and 33 for Bank make 133, with the fraction dropped.
    EXPECT_EQ(table[0].count, 133);
    // The last row has an empty key and marks the end, which is why a single area gives a table of
    // two rows.
    EXPECT_TRUE(table.back().key.isEmpty());

    // The reading without any selected area, to compare with the ones below.
    EXPECT_EQ(translate(QStringLiteral("Die Bank.")).target, QStringLiteral("The bench."));
    ASSERT_EQ(ReloadGlobalSGList(handle), Ok);
    std::shared_ptr<SGList> global = GetGlobalSGList(handle);
    ASSERT_NE(global, nullptr);
    ASSERT_EQ(global->count(), kSubjectAreaCount);
    // The copy is created with the size of the source, so that an entry has the same index in both
    // lists.
    std::unique_ptr<SGList> copy = CreateSGList(global->count());
    ASSERT_EQ(CopySGList(copy.get(), global.get(), 13, tonguekit::kGuiGerman), Ok);
    int index = -1;
    ASSERT_TRUE(FindInternSG(copy.get(), QStringLiteral("banking"), &index));
    // Copying with the German interface language fills in German names. The key stays "banking",
    // so code should look areas up by key and not by name.
    EXPECT_EQ(copy->entries[size_t(index)].name, QStringLiteral("Banken"));
    EXPECT_FALSE(
        FindInternSG(copy.get(), QStringLiteral("Banking"), &index)); // keys are case-sensitive
    // Subject numbers start at 1 and entries at 0, hence the subtraction.
    copy->entries[size_t(SubjectNumber(QStringLiteral("banking")) - 1)].selected = 1;
    ASSERT_EQ(TransferSelectionsSG(global.get(), copy.get(), 1), Ok);
    const QString interest = QStringLiteral("Die Bank zahlt Zinsen.");
    // The selection is in the list object by now, but the translator does not go by it until
    // SetGlobalSGList hands the list over. The same sentence is translated before and after to
    // show that step.
    EXPECT_TRUE(translate(interest).target.contains(QStringLiteral("bench")));
    ASSERT_EQ(SetGlobalSGList(handle, global.get()), Ok);
    // A selected area takes the reading of its label where another word of
    // the sentence is of the area; a word alone is no evidence.
    EXPECT_TRUE(translate(interest).target.contains(QStringLiteral("bank")))
        << qPrintable(translate(interest).target);
    EXPECT_EQ(translate(QStringLiteral("Die Bank.")).target, QStringLiteral("The bench."));
    // Resetting the list takes the selection back, and the sentence reads as it did at the start.
    ASSERT_EQ(DictReSetSGList(handle), Ok);
    EXPECT_TRUE(translate(interest).target.contains(QStringLiteral("bench")));
}

// An area is reported only when the text carries it: two different words
// of it (a repeated one counts once) and a share of the text's words;
// articles and prepositions do not count.
TEST_F(Relay32Dispatcher, SubjectAreasAreReportedOnlyWhenTheTextCarriesThem) {
    setFlags(0);
    // The second row repeats one word three times and still has only one piece of evidence. In the
    // last row "Bank" and "Zins" are two of four words that count, beside "zahlt" and "Rechnung",
    // and that share is enough.
    const struct {
        QString text;
        QStringList keys;
    } cases[] = {
        {QStringLiteral("Der Mann sitzt auf der Bank."), {}}, // one word is no evidence
        {QStringLiteral("Der Zins steigt. Der Zins sinkt. Der Zins."), {}},
        {QStringLiteral("Die Bank zahlt Zins."), {"banking"}},
        {QStringLiteral("Die Bank zahlt Zins. Die Rechnung."), {"banking"}},
    };
    for (const auto& c : cases) {
        // Switching the count on has to begin a fresh one. If "Bank" from the first row were still
        // counted, "Zins" in the second would complete the pair and report banking.
        ASSERT_EQ(StartSACount(handle, 1), Ok);
        // The receiver collects answers over the whole loop, so the wait is for one more than
        // there were before.
        const size_t before = receiver.searches.size();
        ASSERT_EQ(StartFindUnknownWords(handle, &receiver, c.text), Ok);
        ASSERT_TRUE(WaitFor([&] { return receiver.searches.size() == before + 1; }));
        std::vector<FreqSA> table;
        ASSERT_EQ(GetFreqSA(handle, table), Ok);
        ASSERT_EQ(StartSACount(handle, 0), Ok);
        QStringList keys;
        // The closing row has an empty key and is no area, so it is left out of the comparison.
        for (const FreqSA& row : table)
            if (!row.key.isEmpty())
                keys << row.key;
        EXPECT_EQ(keys, c.keys) << c.text.toStdString();
    }
}

TEST_F(Relay32Dispatcher, LemmaGivesTheBaseFormAsTheLexiconWritesIt) {
    QString lemma;
    EXPECT_EQ(GetLemma(handle, QStringLiteral("Kunden"), lemma, 0), Ok);
    EXPECT_EQ(lemma, QStringLiteral("Kunde"));
    EXPECT_EQ(GetLemma(handle, QStringLiteral("hat"), lemma, 0), Ok);
    EXPECT_EQ(lemma, QStringLiteral("haben"));
    // A word without an entry fails and leaves the caller's string alone. This differs from
    // GetLMTTranslations, which empties its text on failure.
    lemma = QStringLiteral("kept");
    EXPECT_NE(GetLemma(handle, QStringLiteral("Blorfitz"), lemma, 0), Ok);
    EXPECT_EQ(lemma, QStringLiteral("kept"));
}

TEST_F(Relay32Dispatcher, AdditionalDictionaryComesFirstAndBadOnesAreRefused) {
    QTemporaryDir dir;
    int db = -1;
    EXPECT_EQ(DictOpenDBEx(handle, dir.filePath(QStringLiteral("none.dct")), GetWhichDB(1), &db),
              ErrNotFound);
    // The failed open writes 0 over the -1 from above, so 0 stands for no dictionary and an opened
    // one has a positive number.
    EXPECT_EQ(db, 0);
    QFile broken(dir.filePath(QStringLiteral("broken.dct")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write(QByteArray(200, 'x'));
    broken.close();
    // A damaged file returns the same code as one that is not there. Only the error text tells the
    // two apart.
    EXPECT_EQ(DictOpenDBEx(handle, broken.fileName(), 1, &db), ErrNotFound);
    EXPECT_TRUE(LastErrorText().contains(QStringLiteral("not a lexicon")));
    // The test lexicon itself as an extra dictionary: opens and closes.
    ASSERT_EQ(DictOpenDBEx(handle, LexiconPath(0), 1, &db), Ok);
    EXPECT_GT(db, 0);
    EXPECT_EQ(DictLoadDBModule(handle, GetWhichDB(0)), Ok);
    EXPECT_EQ(DictCloseDBEx(handle, db), Ok);
    // The number is given up by the first close, so a second one is refused instead of closing
    // something else.
    EXPECT_EQ(DictCloseDBEx(handle, db), ErrNotFound);
}

TEST(Relay32Translator, MissingOrBrokenLexiconIsTheFailedTranslatorError) {
    QTemporaryDir dir;
    // The folder exists but is empty, which gives the "not found" case first. The same folder then
    // receives a damaged file.
    SetLexiconFolder(dir.path());
    int handle = -1;
    EXPECT_EQ(CreateTranslator(1, 1, 4, 0, 0, tonguekit::GetWorkspace(1), "LKMorvane", &handle),
              ErrNoLexicon);
    // A failed creation leaves the handle untouched, so -1 set beforehand shows that there is no
    // translator.
    EXPECT_EQ(handle, -1);
    EXPECT_TRUE(LastErrorText().contains(QStringLiteral("lark-eng-deu.lex")));
    EXPECT_TRUE(LastErrorText().contains(QStringLiteral("not found")));

    // LexiconPath follows the folder set above, so the damaged file lands in the temporary
    // directory under the name the translator will ask for.
    QFile truncated(LexiconPath(1));
    ASSERT_TRUE(truncated.open(QIODevice::WriteOnly));
    QFile good(QStringLiteral(LARK_TEST_LEXICONS "/lark-deu-eng.lex"));
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    // The bytes come from a real lexicon, so the start of the file is recognised and the check of
    // its length is what fails. Made-up bytes would stop earlier, as not being a lexicon.
    truncated.write(good.read(100)); // a header whose tables run past the end
    truncated.close();
    EXPECT_EQ(CreateTranslator(1, 1, 4, 0, 0, tonguekit::GetWorkspace(1), "LKMorvane", &handle),
              ErrNoLexicon);
    EXPECT_TRUE(LastErrorText().contains(QStringLiteral("truncated")));
    EXPECT_EQ(handle, -1);

    // Directions count from 0, so with eight of them 8 is the first number out of range. This and
    // the missing workspace have codes of their own, apart from that of a missing lexicon.
    EXPECT_EQ(CreateTranslator(8, 1, 4, 0, 0, "x", "LKMorvane", &handle), ErrBadDirection);
    EXPECT_EQ(CreateTranslator(0, 1, 4, 0, 0, nullptr, "LKMorvane", &handle), ErrNoWorkspace);
    SetLexiconFolder({});
}

// The real lexicons beside the program, when the dictionaries are installed.
TEST(Relay32Installed, AllEightDirectionsLoadAndTranslate) {
    // Clears any folder set by another test, so the paths lead to the installed dictionaries.
    SetLexiconFolder({});
    const QHash<QString, QString> sample = {
        {QStringLiteral("de"), QStringLiteral("Das Haus ist sehr alt.")},
        {QStringLiteral("en"), QStringLiteral("The house is very old.")},
        {QStringLiteral("fr"), QStringLiteral("La maison est très vieille.")}};
    int loaded = 0;
    for (int d = 0; d < tonguekit::kDirectionCount; ++d) {
        // An absent dictionary is reported and passed over; it is no failure, since an
        // installation may have only some of them.
        if (!QFile::exists(LexiconPath(d))) {
            std::cout << "[ info ] direction " << d << ": dictionary not installed\n";
            continue;
        }
        int handle = -1;
        ASSERT_EQ(CreateTranslator(d, 1, 4, 0, 0, tonguekit::GetWorkspace(d), "LKMorvane", &handle),
                  Ok)
            << qPrintable(LastErrorText());
        OPTION o;
        GetOptions(handle, o);
        // Without the alternatives the target is plain text, free of braces with other readings.
        o.flags = 0;
        SetOptions(handle, o);
        TestReceiver receiver;
        const QString source =
            sample.value(QString::fromLatin1(tonguekit::GetDirection(d)->source));
        ASSERT_EQ(StartTranslateSentenceIAW(handle, &receiver, 0, source, nullptr, 0), Ok);
        ASSERT_TRUE(WaitFor([&] { return !receiver.sentences.empty(); }));
        const SentenceRecord& r = receiver.sentences[0];
        std::cout << "[ info ] " << d << ": " << qPrintable(r.target) << "\n";
        EXPECT_EQ(r.status, StatusOk);
        // "house" is in every one of the dictionaries.
        EXPECT_FALSE(r.target.contains(source.section(u' ', 1, 1))) << d;
        EXPECT_EQ(DeleteTranslator(handle), Ok);
        ++loaded;
    }
    // The test counts as skipped only when no direction could be tried, so that a run without
    // dictionaries does not look like a pass.
    if (loaded == 0)
        GTEST_SKIP() << "no dictd dictionaries installed";
}

TEST(Relay32Installed, GermanSentenceIsTranslatedWordForWord) {
    SetLexiconFolder({});
    if (!QFile::exists(LexiconPath(0)))
        GTEST_SKIP() << "German-English dictionary not installed";
    int handle = -1;
    ASSERT_EQ(CreateTranslator(0, 1, 4, 0, 0, tonguekit::GetWorkspace(0), "LKMorvane", &handle),
              Ok);
    OPTION o;
    GetOptions(handle, o);
    o.flags = 0;
    SetOptions(handle, o);
    TestReceiver receiver;
    const QString sentence = QStringLiteral("Der Kunde hat die Rechnung noch nicht bezahlt.");
    ASSERT_EQ(StartTranslateSentenceIAW(handle, &receiver, 0, sentence, nullptr, 0), Ok);
    ASSERT_TRUE(WaitFor([&] { return !receiver.sentences.empty(); }));
    const SentenceRecord& r = receiver.sentences[0];
    std::cout << "[ info ] " << qPrintable(r.target) << "\n";
    EXPECT_EQ(r.status, StatusOk);
    // The counts arrive as text, hence the comparison with a string.
    EXPECT_EQ(r.unknownWords, QStringLiteral("0"));
    EXPECT_EQ(r.compounds, QStringLiteral("0"));
    // No German word survives, and the sentence keeps its full stop.
    for (const QString& w :
         QStringList{"Der", "Kunde", "hat", "die", "Rechnung", "noch", "nicht", "bezahlt"})
        EXPECT_FALSE(r.target.split(QLatin1Char(' ')).contains(w)) << qPrintable(w);
    EXPECT_TRUE(r.target.endsWith(u'.'));
    // The capital at the start of the sentence has to be there whichever reading the dictionary
    // gives for "Der".
    EXPECT_TRUE(r.target.at(0).isUpper());
    DeleteTranslator(handle);
}

TEST_F(Relay32Dispatcher, EngineWindowShowsEachSentenceWhileVisible) {
    engine_window::EngineWindow window;
    // Makes the window the engine's host for as long as this object lives. Being declared after
    // the window, it is destroyed first, so the host does not point to a window that is gone.
    lark::test_support::EngineHostScope host(&window);
    // The log is found by its object name among the top-level widgets, as the test has no other
    // way to it. The result is null when it does not exist or is no text field.
    auto logWindow = []() -> QPlainTextEdit* {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("relay32EngineLog"))
                return qobject_cast<QPlainTextEdit*>(w);
        return nullptr;
    };
    MakeWindowsVisible();
    // Looked up only after the windows have been made visible, and checked for null before its
    // first use.
    QPlainTextEdit* log = logWindow();
    ASSERT_NE(log, nullptr);
    EXPECT_TRUE(log->isVisible());
    log->clear();
    translate(QStringLiteral("Der Blorfitz."));
    ASSERT_TRUE(WaitFor([&] { return !log->toPlainText().isEmpty(); }));
    // A word the lexicon does not know is shown with a question mark after it.
    EXPECT_TRUE(log->toPlainText().contains(QStringLiteral("Blorfitz ?")));
    MakeWindowsInVisible();
    EXPECT_FALSE(log->isVisible());
    // Emptied once more, so that any text found at the end can only come from the sentence
    // translated while the window was hidden.
    log->clear();
    translate(QStringLiteral("Das Haus."));
    WaitFor([] { return false; }, 100);
    EXPECT_TRUE(log->toPlainText().isEmpty()); // silent while hidden
}
