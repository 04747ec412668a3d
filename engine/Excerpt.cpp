/*
 * Shows at most limit bytes of text as printable ASCII, escaping other bytes as \xNN and appending
 * "..." when the text was cut.
 */
#include "Excerpt.h"

#include <cstdio>

namespace tovi {

std::string excerpt(const std::string& text, std::size_t limit)
{
    std::string shown;
    const std::size_t end = text.size() < limit ? text.size() : limit;
    for (std::size_t i = 0; i < end; ++i) {
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        if (byte == '\\') {
            // Doubled, so a literal backslash cannot pass for the start of an escape.
            shown += "\\\\";
        } else if (byte >= 0x20 && byte < 0x7F) {
            shown += static_cast<char>(byte);
        } else {
            char escaped[5];
            // Byte 0x0a gives \x0a, four characters plus the terminator.
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            shown += escaped;
        }
    }
    if (end < text.size())
        shown += "...";
    return shown;
}

}  // namespace tovi
