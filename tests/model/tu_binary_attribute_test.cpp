// The raw-bytes unit attribute and the address it carries for the word
// alternatives.
#include "model/tu_binary_attribute.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

using lark::CTUBinaryAttribute;

// A buffer of 3 for 4 bytes receives nothing rather than a part, yet the call still returns 4, so
// a caller can ask for the size first and then allocate.
TEST(BinaryAttribute, GetValueCopiesAllOrNothingAndAlwaysTellsTheSize) {
    const unsigned char bytes[4] = {1, 2, 3, 4};
    CTUBinaryAttribute attr("blob", 4, bytes);
    struct Case {
        bool withBuffer;
        std::uint32_t size;
        bool copied;
    };
    for (auto c :
         {Case{true, 3, false}, Case{false, 4, false}, Case{true, 4, true}, Case{true, 8, true}}) {
        // Zeroed for each case, so a refused copy cannot match the bytes 1 to 4.
        unsigned char buffer[8] = {};
        EXPECT_EQ(attr.getValue(c.withBuffer ? buffer : nullptr, c.size), 4u);
        EXPECT_EQ(std::memcmp(buffer, bytes, 4) == 0, c.copied) << c.size;
    }
    // Setting replaces the whole value: the size drops from 4 to 2.
    EXPECT_EQ(attr.setValue("xy", 2), 0);
    EXPECT_EQ(attr.getValue(nullptr, 0), 2u);
}

TEST(BinaryAttribute, CloneAndAssignmentCopyNameAndBytes) {
    CTUBinaryAttribute empty("nothing");
    // The caller owns what clone returns. An attribute without a value must clone too, with size
    // 0.
    std::unique_ptr<CTUBinaryAttribute> copy(empty.clone());
    EXPECT_STREQ(copy->getName(), "nothing");
    EXPECT_EQ(copy->getValue(nullptr, 0), 0u);

    CTUBinaryAttribute full("full", 3, "abc");
    std::unique_ptr<CTUBinaryAttribute> twin(full.clone());
    full.setValue("zz", 2); // the clone keeps its own copy
    char buffer[3] = {};
    EXPECT_EQ(twin->getValue(buffer, 3), 3u);
    EXPECT_EQ(std::memcmp(buffer, "abc", 3), 0);

    CTUBinaryAttribute target;
    target = *twin;
    EXPECT_STREQ(target.getName(), "full");
    EXPECT_EQ(target.getValue(buffer, 3), 3u);
}

TEST(BinaryAttribute, WordAlternativesAddressIsPointerSized) {
    std::vector<int> alternatives{1, 2, 3};
    CTUBinaryAttribute attr(lark::kWordAlternativesAttr);
    // Only the address is stored, not the vector's contents, so the vector has to live as long as
    // the address is read.
    attr.setPointerValue(&alternatives);
    EXPECT_EQ(attr.getValue(nullptr, 0), sizeof(void*));
    EXPECT_EQ(attr.getPointerValue(), &alternatives);

    // A value of any other size is no address: the reader gets none.
    const std::uint32_t fourBytes = 0x1234;
    attr.setValue(&fourBytes, 4);
    EXPECT_EQ(attr.getPointerValue(), nullptr);
    // An emptied value has size 0, which again is not pointer size, so the reader gets null.
    attr.setValue(nullptr, 0);
    EXPECT_EQ(attr.getPointerValue(), nullptr);
}
