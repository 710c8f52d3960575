#pragma once
// Text search as the localization table needs it: UTF-8 in, indices and lengths in code points, and
// case-insensitive comparison for every cased letter (Unicode simple case folding), not only ASCII.
#include <optional>
#include <string>
#include <string_view>

// The comparison kinds a caller may ask for. Culture rules beyond letter case are not applied: the
// culture kinds compare code points like the ordinal ones.
enum class StringComparison {
    CurrentCulture = 0,
    CurrentCultureIgnoreCase = 1,
    InvariantCulture = 2,
    InvariantCultureIgnoreCase = 3,
    Ordinal = 4,
    OrdinalIgnoreCase = 5,
};

class StringExtensions {
public:
    // False when substring is none or comp is not a defined kind; an empty substring is found.
    static bool Contains(std::string_view str, std::optional<std::string_view> substring,
                         StringComparison comp);
    // Code-point index of the first occurrence, or -1 (also for an undefined comp).
    static int IndexOf(std::string_view str, std::string_view substring, StringComparison comp);
    static bool Equals(std::string_view a, std::string_view b, StringComparison comp);

    // Code points; an ill-formed byte sequence counts as one.
    static int Length(std::string_view str);
    // The code points [start, start + length) (length < 0: to the end), clamped to the text.
    static std::string Substring(std::string_view str, int start, int length = -1);

    // The code points of str, case-folded when ignoreCase; the basis of every comparison above.
    static std::u32string CodePoints(std::string_view str, bool ignoreCase);
    static int Find(std::u32string_view haystack, std::u32string_view needle);
};
