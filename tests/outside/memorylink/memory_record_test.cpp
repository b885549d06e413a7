// The memory library's record classes: named attributes, the non-owning
// record table and the owning record.
#include "outside/memorylink/attribute.h"
#include "outside/memorylink/basic_tu.h"
#include "outside/memorylink/tu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using memorylink::attribute;
using memorylink::basic_tu;
using memorylink::tu;

namespace {

// Counts its destructions so that ownership can be checked.
struct CountedAttribute : attribute {
    // The counter is borrowed, not owned: it has to outlive the attribute, because the destructor
    // still writes through the pointer.
    CountedAttribute(const char* name, int* deaths) : attribute(name), m_deaths(deaths) {}
    ~CountedAttribute() override { ++*m_deaths; }
    int* m_deaths;
};

} // namespace

TEST(MemoryAttribute, NameValueCloneAndAssignment) {
    attribute a("Colour");
    a.setValue("blue");
    std::unique_ptr<attribute> copy(a.clone());
    EXPECT_STREQ(copy->getName(), "Colour");
    EXPECT_STREQ(copy->getValue(), "blue");

    // Assignment has to carry the name over as well as the value, since b starts without a name.
    attribute b;
    EXPECT_STREQ(b.getName(), "");
    b = a;
    EXPECT_STREQ(b.getName(), "Colour");
    EXPECT_STREQ(b.getValue(), "blue");

    // Case does not count but length does: a name that is only the start of the other is no match,
    // and neither is null.
    EXPECT_TRUE(memorylink::sameAttributeName("_Trans_WORD", "_trans_word"));
    EXPECT_FALSE(memorylink::sameAttributeName("abc", "abcd"));
    EXPECT_FALSE(memorylink::sameAttributeName(nullptr, "abc"));
}

TEST(MemoryRecord, TextsAndAttributeTable) {
    basic_tu rec;
    rec.setSource("Guten Tag");
    rec.setTarget("Good day");
    rec.setAuthor("team");
    rec.setDate(1234);
    EXPECT_STREQ(rec.getSource(), "Guten Tag");
    EXPECT_STREQ(rec.getTarget(), "Good day");
    EXPECT_STREQ(rec.getAuthor(), "team");
    EXPECT_EQ(rec.getDate(), 1234);

    // These live on the stack, so the table may only keep their addresses and must never delete
    // them.
    attribute first("Kind"), second("Note"), replacement("KIND");
    rec.setUserAttr(&first);
    rec.setUserAttr(&second);
    rec.setUserAttr(&replacement); // same name without regard to case: replaces
    EXPECT_EQ(rec.getUserAttrCount(), 2);
    EXPECT_EQ(rec.getUserAttr("kind"), &replacement);
    EXPECT_EQ(rec.getUserAttr("missing"), nullptr);
    EXPECT_EQ(rec.getUserAttr(nullptr), nullptr);

    std::vector<attribute*> walked;
    // The position of the walk is kept in the record, so it is reset before the first step; null
    // ends it. The replacement stands in the slot of the first attribute, ahead of the second.
    rec.startUserAttrWalk();
    while (attribute* a = rec.getAllUserAttrNext())
        walked.push_back(a);
    EXPECT_EQ(walked, (std::vector<attribute*>{&replacement, &second}));
}

TEST(MemoryRecord, TableHoldsAtMost256) {
    basic_tu rec;
    std::vector<std::unique_ptr<attribute>> attrs;
    // The names run from a0 to a256. The first 256 fill the table, so a256 is dropped without
    // displacing a255.
    for (int i = 0; i < 257; ++i) {
        attrs.push_back(std::make_unique<attribute>(("a" + std::to_string(i)).c_str()));
        rec.setUserAttr(attrs.back().get());
    }
    EXPECT_EQ(rec.getUserAttrCount(), 256);
    EXPECT_EQ(rec.getUserAttr("a256"), nullptr);
    EXPECT_EQ(rec.getUserAttr("a255"), attrs[255].get());
}

TEST(MemoryRecord, OwningRecordFreesReplacedDeletedAndRemainingAttributes) {
    int deaths = 0;
    {
        // The inner block ends the record before the last count: one death by replacement, one by
        // deletion, then the two attributes still held, which makes four.
        tu rec;
        rec.setUserAttr(new CountedAttribute("x", &deaths));
        rec.setUserAttr(new CountedAttribute("X", &deaths)); // replaces: the old one goes
        EXPECT_EQ(deaths, 1);
        rec.setUserAttr(new CountedAttribute("y", &deaths));
        rec.deleteUserAttr("Y");
        EXPECT_EQ(deaths, 2);
        EXPECT_EQ(rec.getUserAttrCount(), 1);
        rec.setUserAttr(new CountedAttribute("z", &deaths));
    }
    EXPECT_EQ(deaths, 4);
}
