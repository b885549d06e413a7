/*
 * Checks language identification and the choice of a translation direction that rests on it.
 * LngIdentify gets a text, the current direction, a mask of the installed directions and flags. A
 * whole text may move to any installed direction that suits its language, while a single sentence
 * moves only to the reverse of the current one. The answer for a whole text can also carry a
 * finding about its line breaks, which DirectionOf and FindingOf take apart again.
 */
#include "outside/tonguedetect/tonguedetect.h"

#include <gtest/gtest.h>

namespace {

using tonguedetect::kFindingOffset;
using tonguedetect::kWholeText;

// The samples run to several sentences because the identifier needs enough text: a lone "Hallo"
// gets no answer below.
const QString kGerman = QStringLiteral(
    "Sehr geehrte Damen und Herren, wir bedanken uns f\u00fcr Ihre Anfrage und senden Ihnen "
    "gerne unser Angebot. Die Lieferung erfolgt innerhalb von zwei Wochen nach Eingang der "
    "Bestellung. Mit freundlichen Gr\u00fc\u00dfen");
const QString kEnglish = QStringLiteral(
    "Thank you for your letter of last week. We are pleased to send you our offer, and the "
    "goods will be delivered within two weeks after we have received your order. Kind regards");
const QString kFrench = QStringLiteral(
    "Nous vous remercions de votre lettre de la semaine derni\u00e8re. Nous avons le plaisir "
    "de vous envoyer notre offre et la marchandise sera livr\u00e9e dans les deux semaines.");

TEST(Tonguedetect, FingerprintsLoad) {
    ASSERT_TRUE(tonguedetect::Available());
}

TEST(Tonguedetect, IdentifiesTheLanguagesOfTheDirections) {
    EXPECT_EQ(tonguedetect::IdentifyLanguage(kGerman), QStringLiteral("de"));
    EXPECT_EQ(tonguedetect::IdentifyLanguage(kEnglish), QStringLiteral("en"));
    EXPECT_EQ(tonguedetect::IdentifyLanguage(kFrench), QStringLiteral("fr"));
    // Too little text, or text without letters, gives an empty string and not a guess.
    EXPECT_TRUE(tonguedetect::IdentifyLanguage(QStringLiteral("Hallo")).isEmpty());
    EXPECT_TRUE(
        tonguedetect::IdentifyLanguage(QStringLiteral("12345 678 90 ... !!! ???")).isEmpty());
}

// Directions: 0 de-en, 1 en-de, 2 en-it, 3 en-es, 4 en-fr, 5 de-fr, 6 en-nl, 7 fr-de.
TEST(Tonguedetect, ChoosesAnInstalledDirectionFromTheTextsLanguage) {
    // Judgements can leave something behind for later calls, so the table starts from a clean
    // state and the test clears it again at its end.
    tonguedetect::ResetLngIdentifyOptNoFile();
    struct Case {
        const QString* text;
        int current, mask, expected;
        const char* what;
    };
    // Bit n of the mask stands for direction n, and -1 sets them all. 0x10 is bit 4 alone, 0x7F is
    // bits 0 to 6 and leaves out fr-de, and 0x22 is bits 1 and 5. In the last row German cannot
    // take de-en because bit 0 is clear, so de-fr is chosen. When no installed direction starts
    // from the text's language, the answer is -1.
    const Case cases[] = {
        {&kGerman, 5, -1, 5, "German text keeps a German direction"},
        {&kEnglish, 0, -1, 1, "English text from de-en goes back to en-de"},
        {&kEnglish, 5, -1, 1, "English text from de-fr prefers en-de"},
        {&kEnglish, 0, 0x10, 4, "only en-fr installed"},
        {&kFrench, 0, -1, 7, "French text"},
        {&kFrench, 0, 0x7F, -1, "fr-de not installed"},
        {&kGerman, 1, 0x22, 5, "de-en not installed, de-fr is"},
    };
    // DirectionOf is needed here because an answer for a whole text may have a line-break finding
    // folded in.
    for (const Case& c : cases)
        EXPECT_EQ(tonguedetect::DirectionOf(tonguedetect::LngIdentify(
                      *c.text, c.current, c.mask, kWholeText, 1, nullptr, QString(), 1)),
                  c.expected)
            << c.what;
    tonguedetect::ResetLngIdentifyOptNoFile();
}

// One sentence keeps the user's direction; only a sentence in the target
// language goes back the other way, and only where that way is installed.
TEST(Tonguedetect, ASentenceKeepsTheUsersDirectionButForItsReverse) {
    tonguedetect::ResetLngIdentifyOptNoFile();
    struct Case {
        const QString* text;
        int current, mask, expected;
        const char* what;
    };
    // 0xFE clears only bit 0 of the eight, so German in en-de finds no way back and stays at 1.
    // The last row differs from the others that stay: with bit 7 clear no direction from French is
    // left, and even a single sentence then gets -1 instead of the current direction.
    const Case cases[] = {
        {&kEnglish, 1, -1, 1, "English in en-de"},
        {&kGerman, 1, -1, 0, "German in en-de goes back de-en"},
        {&kGerman, 1, 0xFE, 1, "de-en not installed: en-de stays"},
        {&kEnglish, 5, -1, 5, "English in de-fr stays de-fr"},
        {&kGerman, 4, -1, 4, "German in en-fr stays en-fr"},
        {&kFrench, 1, -1, 1, "French in en-de stays en-de"},
        {&kFrench, 5, -1, 7, "French in de-fr goes back fr-de"},
        {&kEnglish, 7, -1, 7, "English in fr-de stays fr-de"},
        {&kFrench, 0, 0x7F, -1, "no direction from French installed"},
    };
    // Flags 0 mark a single sentence. Its answer is compared as it stands, without DirectionOf.
    for (const Case& c : cases)
        EXPECT_EQ(
            tonguedetect::LngIdentify(*c.text, c.current, c.mask, 0, 1, nullptr, QString(), 1),
            c.expected)
            << c.what;
}

// A sentence goes the other way only on evidence of its own. Headings,
// table cells and numbers of an English manual stay English-German, also
// after a German text was judged; real sentences of the other language
// switch however short the text around them.
TEST(Tonguedetect, ASentenceSwitchesOnlyOnEvidenceOfItsOwn) {
    // The answer is not used; the call is made for what it leaves behind. There is no reset after
    // it, since the English segments below must stay at 1 even with a German text just judged.
    tonguedetect::LngIdentify(kGerman, 1, -1, kWholeText, 1, nullptr, QString());
    struct Case {
        const char* sentence;
        int current, expected;
    };
    // Being in the other language is not enough to switch: "Das ist gut." and "Hallo Welt" stay in
    // en-de, while the five words of "Vielen Dank für Ihre Hilfe." go back to de-en.
    const Case cases[] = {
        // en-de: what an English manual's short segments are
        {"2. Connecting the hose", 1, 1},
        {"Flow rate", 1, 1},
        {"3000 l/h", 1, 1},
        {"1. Safety", 1, 1},
        {"Model", 1, 1},
        {"Weight", 1, 1},
        {"GP 3000", 1, 1},
        {"6.5 kg", 1, 1},
        {"Das ist gut.", 1, 1},
        {"Hallo Welt", 1, 1},
        {"\u2022 Tighten the clamp by hand.", 1, 1},
        // de-en: German headings and cells
        {"Artikel", 0, 0},
        {"Preis", 0, 0},
        {"450,00 \u20ac", 0, 0},
        {"Hans M\u00fcller", 0, 0},
        {"Hello world", 0, 0},
        // real sentences of the target language go back
        {"Die Maschine muss t\u00e4glich gereinigt werden.", 1, 0},
        {"Vielen Dank f\u00fcr Ihre Hilfe.", 1, 0},
        {"Wir liefern die Ware in zwei Wochen.", 1, 0},
        {"The machine must be cleaned every day.", 0, 1},
        {"Please send us the invoice by Friday.", 0, 1},
        {"Thank you for your help.", 0, 1},
    };
    // Each row has all directions installed, so an answer that stays cannot be due to a missing
    // reverse.
    for (const Case& c : cases)
        EXPECT_EQ(tonguedetect::LngIdentify(QString::fromUtf8(c.sentence), c.current, -1, 0, 1,
                                            nullptr, QString(), 1),
                  c.expected)
            << c.sentence;
}

TEST(Tonguedetect, LineBreakFindings) {
    // Each line is a full sentence without a full stop, so the line break is what ends it: finding
    // 1.
    const QString listOfSentences = QStringLiteral("The machine starts when the switch is pressed\n"
                                                   "The display then shows the current speed\n"
                                                   "Each button on the panel has a light\n"
                                                   "The light goes out after ten seconds\n");
    // Here the breaks fall inside sentences and full stops end them: finding -1.
    const QString wrapped = QStringLiteral("The machine starts when the\n"
                                           "switch is pressed. The display then shows\n"
                                           "the current speed and each button on\n"
                                           "the panel has a light of its own.\n");
    // Lines that end with their own full stops give no finding either way.
    const QString normal = QStringLiteral("One.\nTwo words.\nThree more words.\nFour.\n");
    EXPECT_EQ(tonguedetect::LineBreakFinding(listOfSentences), 1);
    EXPECT_EQ(tonguedetect::LineBreakFinding(wrapped), -1);
    EXPECT_EQ(tonguedetect::LineBreakFinding(normal), 0);
    // No full stops here either, but two lines of single letters are too little to call a list.
    EXPECT_EQ(tonguedetect::LineBreakFinding(QStringLiteral("a b c d\ne f g h\n")), 0);

    // Folded into a whole text's answer, and unfolded by the caller's rule.
    const int r = tonguedetect::LngIdentify(listOfSentences, 0, -1, 0x1001, 1, nullptr, QString());
    // The English text moves direction 0 to 1, and the finding 1 adds the offset once. Unfolding
    // must give back both parts.
    EXPECT_EQ(r, 1 + kFindingOffset);
    EXPECT_EQ(tonguedetect::FindingOf(r), 1);
    EXPECT_EQ(tonguedetect::DirectionOf(r), 1);
    const int w = tonguedetect::LngIdentify(wrapped, 1, -1, kWholeText, 1, nullptr, QString());
    // A negative finding has to survive the folding too, without disturbing the direction.
    EXPECT_EQ(tonguedetect::FindingOf(w), -1);
    EXPECT_EQ(tonguedetect::DirectionOf(w), 1);
    // A number that is no folded answer has finding 0 and comes back unchanged, so a caller can
    // unfold any result without checking it first.
    EXPECT_EQ(tonguedetect::FindingOf(5000), 0);
    EXPECT_EQ(tonguedetect::DirectionOf(5000), 5000);
}

} // namespace
