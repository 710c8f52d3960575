/*
 * Rewrites text so that control characters and bytes that are not valid UTF-8 come out as visible
 * escapes. One decoder decides at each position what may pass unchanged; the test and the rewrite
 * both rest on it, so they agree on which text needs changing. Text that needs none is copied
 * straight through.
 */
#include "Platform/Core/Printable.h"

#include <fmt/format.h>

namespace {

// The length of the well-formed UTF-8 sequence at text[i] that is not a control character, or 0.
size_t PrintableSequence(std::string_view text, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead >= 0x20 && lead < 0x7f) return 1;
    // 0xc0 and 0xc1 could only start overlong forms and 0xf5 upwards would pass U+10FFFF, so they
    // get 0, like a stray continuation byte.
    size_t length = lead >= 0xc2 && lead <= 0xdf   ? 2
                    : lead >= 0xe0 && lead <= 0xef ? 3
                    : lead >= 0xf0 && lead <= 0xf4 ? 4
                                                   : 0;
    if (length == 0 || i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k)
        if ((byte(i + k) & 0xc0) != 0x80) return 0;
    if (lead == 0xc2 && byte(i + 1) < 0xa0) return 0;   // C1 controls, U+0080 to U+009F
    if (lead == 0xe0 && byte(i + 1) < 0xa0) return 0;   // overlong
    if (lead == 0xed && byte(i + 1) >= 0xa0) return 0;  // surrogates
    if (lead == 0xf0 && byte(i + 1) < 0x90) return 0;   // overlong
    if (lead == 0xf4 && byte(i + 1) >= 0x90) return 0;  // beyond U+10FFFF
    return length;
}

}  // namespace

bool NeedsEscaping(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        size_t n = PrintableSequence(text, i);
        if (n == 0) return true;
        i += n;
    }
    return false;
}

std::string Printable(std::string_view text) {
    if (!NeedsEscaping(text)) return std::string(text);
    std::string out;
    out.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size();) {
        if (size_t n = PrintableSequence(text, i)) {
            out.append(text.substr(i, n));
            i += n;
            continue;
        }
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\r')
            out += "\\r";
        else if (c == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                 static_cast<unsigned char>(text[i + 1]) < 0xa0) {
            out += fmt::format("\\u{:04x}", static_cast<unsigned char>(text[i + 1]));
            i += 2;
            continue;
        } else
            out += fmt::format("\\x{:02x}", c);
        // Only one byte is skipped, so a valid character right after a bad byte still comes
        // through whole.
        ++i;
    }
    return out;
}
