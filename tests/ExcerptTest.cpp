// What a warning shows of a file's bytes: printable, escaped where it must be, and short.
#include <gtest/gtest.h>

#include <string>

#include "Excerpt.h"

// Each case pairs the input bytes and a limit with the exact text expected, and its name is
// printed beside any mismatch.
TEST(Excerpt, ShowsBytesAsShortPrintableText)
{
    const struct {
        const char* what;
        std::string bytes;
        std::size_t limit;
        std::string shown;
    } cases[] = {
        {"plain text", "no button called jump", 40, "no button called jump"},
        {"terminal controls", "\x1b[2J\a\r\n\t", 40, "\\x1b[2J\\x07\\x0d\\x0a\\x09"},
        {"a NUL and bytes above ASCII", std::string("a\0\xff\x80", 4), 40, "a\\x00\\xff\\x80"},
        {"a backslash, which could pass for an escape", "C:\\x41", 40, "C:\\\\x41"},
        {"cut at the limit", std::string(100, 'z'), 10, "zzzzzzzzzz..."},
        {"just the limit", std::string(10, 'z'), 10, "zzzzzzzzzz"},
        {"nothing", "", 40, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tovi::excerpt(c.bytes, c.limit), c.shown) << c.what;
}
