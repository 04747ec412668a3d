// What a message may show of a file's bytes: a short excerpt with every byte that is not printable ASCII escaped.
#pragma once

#include <cstddef>
#include <string>

namespace tovi {

// Bytes a warning quotes from a file, at most: enough to find the place, too
// few to flood a terminal.
constexpr std::size_t ExcerptBytes = 40;
// A file's path is shown whole (as long as a system lets a path be), escaped
// the same way.
constexpr std::size_t PathExcerptBytes = 4096;

// The first limit bytes of text as printable ASCII: a byte outside 0x20 to
// 0x7E is written as \xNN and a backslash as \\, so a junk file can neither
// move the terminal's cursor nor pass for other words; "..." marks a cut.
std::string excerpt(const std::string& text, std::size_t limit = ExcerptBytes);

}  // namespace tovi
