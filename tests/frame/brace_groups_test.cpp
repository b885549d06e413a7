#include "frame/main_frame.h"

#include <gtest/gtest.h>

TEST(RemoveBraceGroups, KeepsTheTextAroundTheGroups) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        // No group: unchanged, blanks included.
        {"", ""},
        {"abc", "abc"},
        {"abc  ", "abc  "},
        // A lone brace of either kind is no group.
        {"a {b", "a {b"},
        {"a b} c", "a b} c"},
        // One group goes with the blanks before it.
        {"The {house|home} is big", "The is big"},
        {"The   {house|home} is big", "The is big"},
        {"{house|home} is big", " is big"},
        {"It is {big|large}", "It is"},
        {"It is {big|large}  ", "It is"},
        {"a {} b", "a b"},
        {"{}", ""},
        // Several groups.
        {"A {red|crimson} {car|auto} drove {by|past}.", "A drove."},
        {"{a|b}{c|d}", ""},
        // Nested groups leave nothing of the outer one behind.
        {"x {a|{b|c}} y", "x y"},
        // A "}" before the first group is text.
        {"a } b {c|d} e", "a } b e"},
        // A "{" that never closes keeps everything behind it; groups after
        // it are still removed.
        {"a {b|c} d {e", "a d {e"},
        {"a {b {c|d} e", "a {b e"},
        {"x {a {b|c} y", "x {a y"},
        // Tabs are blanks; line ends are not.
        {"a\t{b|c} d", "a d"},
        {"line\n{b|c} d", "line\n d"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lark::CMainFrame::RemoveBraceGroups(QString::fromUtf8(c.in)).toStdString(),
                  std::string(c.out))
            << "input: \"" << c.in << "\"";
    EXPECT_EQ(lark::CMainFrame::RemoveBraceGroups(QString()), QString());
}
