/*
 * Checks how CAlternatives turns a group such as "{house|home}" into a block and keeps it in step
 * with the text around it. Parsing fills a list of blocks with absolute target positions; edit and
 * move notifications then shift a block or invalidate it. A selectable record, checked against a
 * pool of translations, must be attached before a choice can be read back as a selected record.
 * Alternatives are numbered from 1 and position ranges include both ends, while the pool and
 * output arrays count from 0.
 */
#include "outside/basekit/alternatives.h"

#include <gtest/gtest.h>

using basekit::CAlternatives;

namespace {

// "The {house|home} is big" placed at target position 100:
// "{" 104, house 105-109, "|" 110, home 111-114, "}" 115.
CAlternatives houseBlock() {
    std::vector<CAlternatives> list;
    const QString text = QStringLiteral("The {house|home} is big");
    EXPECT_EQ(CAlternatives::parseAlternatives(list, text, 100, long(text.size())), 1);
    return list.front();
}

// The leading "x" belongs to no alternative of the block. A lookup that ignored the record's first
// index would therefore return "house" for alternative 2 instead of "home".
std::vector<basekit::IAW_Translation_t> translations() {
    return {{QStringLiteral("x"), 0, 'n'},
            {QStringLiteral("house"), 0, 'y'},
            {QStringLiteral("home"), 0, 'u'}};
}

} // namespace

TEST(BasekitParse, GroupsPositionsAndStrayBraces) {
    struct Case {
        const char* text;
        // A negative value stands for the whole text. The 5 ends right behind the first "}" of
        // "{a|b} {c|d}", so the second group is not seen.
        long length;
        int blocks;
    };
    const Case cases[] = {
        {"abc", -1, 0},
        {"a {b", -1, 0}, // never closed
        {"{x|y} and {z}", -1, 2},
        {"a } {b|c}", -1, 1},  // a stray "}" before the group
        {"{a {b|c}", -1, 1},   // the later "{" starts the group
        {"{a|b} {c|d}", 5, 1}, // only the given length is read
        {"{}", -1, 1},
    };
    for (const Case& c : cases) {
        std::vector<CAlternatives> list;
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(CAlternatives::parseAlternatives(list, text, 0,
                                                   c.length < 0 ? long(text.size()) : c.length),
                  c.blocks)
            << c.text;
        EXPECT_EQ(int(list.size()), c.blocks) << c.text;
    }

    const CAlternatives b = houseBlock();
    EXPECT_TRUE(b.IsValid());
    EXPECT_EQ(b.getAlternativeCount(), 2);
    EXPECT_EQ(b.getAlternativeText(2), QStringLiteral("home"));
    long s = 0, e = 0;
    ASSERT_TRUE(b.getBoundaries(2, s, e));
    EXPECT_EQ(s, 111);
    EXPECT_EQ(e, 114);
    // A failed lookup overwrites both outputs with -1, so the 111 and 114 of the previous call do
    // not survive it.
    EXPECT_FALSE(b.getBoundaries(3, s, e));
    EXPECT_EQ(s, -1);
    EXPECT_EQ(e, -1);
    ASSERT_TRUE(b.getBlockBoundaries(s, e));
    EXPECT_EQ(s, 104);
    EXPECT_EQ(e, 115);
    EXPECT_EQ(b.findAlternative(105, 105), 1);
    EXPECT_EQ(b.findAlternative(114, 111), 2); // either order
    EXPECT_EQ(b.findAlternative(110, 110), 0); // the separator
    EXPECT_EQ(b.findAlternative(108, 112), 0); // spans two wordings
    EXPECT_EQ(b.findAlternative(99, 99), 0);
}

TEST(BasekitListener, EditsMoveOrInvalidateTheBlock) {
    struct Case {
        const char* what;
        // The dirty range is inclusive, so a pure insertion has an end one below its start: 50,
        // 49, 3 puts three characters at 50 and moves "{" from 104 to 107. Deleting 98 to 99
        // removes two and moves it to 102.
        long dirtyStart, dirtyEnd, inserted;
        bool valid;
        long newStart; // of "{", when still valid
    };
    const Case cases[] = {
        {"insert 3 before", 50, 49, 3, true, 107},
        {"insert at the brace", 104, 103, 2, true, 106},
        {"insert inside", 108, 107, 1, false, 0},
        {"insert at the closing brace", 115, 114, 1, false, 0},
        {"insert right after", 116, 115, 4, true, 104},
        {"delete 2 before", 98, 99, 0, true, 102},
        {"delete up to the brace", 100, 104, 0, false, 0},
        {"delete inside", 106, 107, 0, false, 0},
        {"delete after", 116, 120, 0, true, 104},
        {"nothing deleted", 100, 99, 0, true, 104},
    };
    for (const Case& c : cases) {
        // Each case needs its own block, because the expected positions count from "{" at 104.
        CAlternatives b = houseBlock();
        b.TargetModified(c.dirtyStart, c.dirtyEnd, c.inserted);
        EXPECT_EQ(b.IsValid(), c.valid) << c.what;
        long s = 0, e = 0;
        if (c.valid) {
            ASSERT_TRUE(b.getBlockBoundaries(s, e)) << c.what;
            EXPECT_EQ(s, c.newStart) << c.what;
            // A shift must move both ends alike: 115 - 104 = 11.
            EXPECT_EQ(e - s, 11) << c.what;
        } else {
            EXPECT_EQ(b.findAlternative(c.newStart + 1, c.newStart + 1), 0) << c.what;
            EXPECT_FALSE(b.getBoundaries(1, s, e)) << c.what;
        }
    }

    CAlternatives moved = houseBlock();
    moved.SourceModified(0, 500, 3); // the source side is not its business
    moved.SourceMoved(0, 40);
    // Moving from 90 to 80 shifts the block by -10, so "house" now covers 95 to 99. Had a source
    // call shifted it too, 95 would miss the word.
    moved.TargetMoved(90, 80);
    EXPECT_EQ(moved.findAlternative(95, 95), 1);
    moved.Deleting();
    EXPECT_FALSE(moved.IsValid());
    EXPECT_EQ(moved.findAlternative(95, 95), 0);
}

TEST(BasekitRecords, EngineRecordChoiceAndCopies) {
    CAlternatives b = houseBlock();
    const auto pool = translations();
    basekit::IAW_SelectableWA_t wa;
    wa.base = QStringLiteral("haus");
    wa.count = 2;
    wa.first = -1; // not pointed into the array
    EXPECT_FALSE(b.setSelectableWA(wa, pool));
    // Entries 2 and 3 would be needed, but the pool ends at index 2.
    wa.first = 2; // runs past the end
    EXPECT_FALSE(b.setSelectableWA(wa, pool));
    basekit::IAW_Translation_t t;
    // Zero means success here, unlike the bool calls; the two refused records left nothing to
    // read.
    EXPECT_NE(b.getSelectableWATranslation(1, t), 0);
    EXPECT_FALSE(b.isWAUsable(1));
    wa.first = 1;
    ASSERT_TRUE(b.setSelectableWA(wa, pool));
    // Alternative 2 is pool entry first + 2 - 1 = 2, "home".
    ASSERT_EQ(b.getSelectableWATranslation(2, t), 0);
    EXPECT_EQ(t.text, QStringLiteral("home"));
    EXPECT_TRUE(b.isWAUsable(1));
    EXPECT_TRUE(b.isWAUsable(2));
    EXPECT_FALSE(b.isWAUsable(3));

    basekit::IAW_SelectedWA_t rec;
    basekit::IAW_Translation_t out[4];
    EXPECT_EQ(b.getSelectedWA(rec, out, 4), -1); // nothing chosen yet
    EXPECT_FALSE(b.isSelectedWAKnown());
    EXPECT_FALSE(b.selectAlternative(3));
    ASSERT_TRUE(b.selectAlternative(2));
    // The third argument is the room in the array. Both translations must fit, not just the chosen
    // one, and the return value is their number.
    EXPECT_EQ(b.getSelectedWA(rec, out, 1), -1); // no room
    ASSERT_EQ(b.getSelectedWA(rec, out, 4), 2);
    EXPECT_EQ(rec.base, QStringLiteral("haus"));
    EXPECT_EQ(rec.selected, 2);
    EXPECT_EQ(rec.count, 2);
    EXPECT_EQ(out[1].text, QStringLiteral("home"));

    // A copy keeps the block and its choice and stands on its own.
    CAlternatives copy = b;
    b.Deleting();
    EXPECT_TRUE(copy.isSelectedWAKnown());
    EXPECT_EQ(copy.getSelectedAlternative(), 2);
    // The base still compares equal after b was invalidated, so this comparison does not depend on
    // validity.
    EXPECT_TRUE(copy.equalBase(b));
    EXPECT_EQ(b.getSelectedWA(rec, out, 4), -1); // invalid blocks send nothing
    CAlternatives other = houseBlock();
    EXPECT_FALSE(copy.equalBase(other)); // no record, no base
}
