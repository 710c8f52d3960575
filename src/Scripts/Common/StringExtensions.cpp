/*
 * Searches, compares and cuts UTF-8 text by code points instead of bytes. Searches and comparisons
 * decode both texts through CodePoints, which also folds case if asked, and work on the results.
 * Substring stays on the bytes and has ByteOffset turn indices into offsets. Both decode with the
 * same ICU macro, so an index from Find cuts at the matching place in Substring.
 */
#include "Scripts/Common/StringExtensions.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>

namespace {

// For a value outside the enum, IndexOf returns -1, and Contains and Equals return false.
bool Defined(StringComparison comp) {
    return int(comp) >= int(StringComparison::CurrentCulture) &&
           int(comp) <= int(StringComparison::OrdinalIgnoreCase);
}

// Case is the only difference made between the kinds; culture, invariant and ordinal compare
// alike.
bool IgnoresCase(StringComparison comp) {
    return comp == StringComparison::CurrentCultureIgnoreCase ||
           comp == StringComparison::InvariantCultureIgnoreCase ||
           comp == StringComparison::OrdinalIgnoreCase;
}

// Byte offset of the code point with the given index (the end of the text when past it).
size_t ByteOffset(std::string_view str, int index) {
    const auto* s = reinterpret_cast<const uint8_t*>(str.data());
    const int32_t n = int32_t(str.size());
    int32_t i = 0;
    for (int k = 0; k < index && i < n; ++k) {
        UChar32 c;
        U8_NEXT(s, i, n, c);
        (void)c;
    }
    return size_t(i);
}

}  // namespace

std::u32string StringExtensions::CodePoints(std::string_view str, bool ignoreCase) {
    std::u32string out;
    out.reserve(str.size());
    const auto* s = reinterpret_cast<const uint8_t*>(str.data());
    const int32_t n = int32_t(str.size());
    for (int32_t i = 0; i < n;) {
        UChar32 c;
        U8_NEXT(s, i, n, c);
        // U8_NEXT yields a negative value for ill-formed bytes. They become the replacement
        // character instead of being dropped, so indices still agree with ByteOffset.
        if (c < 0)
            c = 0xFFFD;
        else if (ignoreCase)
            c = u_foldCase(c, U_FOLD_CASE_DEFAULT);
        out.push_back(char32_t(c));
    }
    return out;
}

// An empty needle is found at 0, so Contains is true for an empty substring but false for an
// absent one.
int StringExtensions::Find(std::u32string_view haystack, std::u32string_view needle) {
    const size_t at = haystack.find(needle);
    return at == std::u32string_view::npos ? -1 : int(at);
}

int StringExtensions::IndexOf(std::string_view str, std::string_view substring, StringComparison comp) {
    if (!Defined(comp)) return -1;
    const bool fold = IgnoresCase(comp);
    return Find(CodePoints(str, fold), CodePoints(substring, fold));
}

bool StringExtensions::Contains(std::string_view str, std::optional<std::string_view> substring,
                                StringComparison comp) {
    if (!substring || !Defined(comp)) return false;
    return IndexOf(str, *substring, comp) >= 0;
}

bool StringExtensions::Equals(std::string_view a, std::string_view b, StringComparison comp) {
    if (!Defined(comp)) return false;
    const bool fold = IgnoresCase(comp);
    return CodePoints(a, fold) == CodePoints(b, fold);
}

int StringExtensions::Length(std::string_view str) { return int(CodePoints(str, false).size()); }

std::string StringExtensions::Substring(std::string_view str, int start, int length) {
    start = std::max(start, 0);
    const size_t from = ByteOffset(str, start);
    if (length < 0) return std::string(str.substr(from));
    // The length is counted from the start point: for "第5关" with start 1 and length 1, from is 3,
    // as "第" takes three bytes, and to is 4, giving "5".
    const size_t to = from + ByteOffset(str.substr(from), length);
    return std::string(str.substr(from, to - from));
}
