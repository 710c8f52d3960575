#pragma once
// Text from outside the game (command-line arguments, file names, script steps, settings) may hold
// control characters; echoed raw into a terminal they would move the cursor, recolour it or worse.
#include <string>
#include <string_view>

// The text with every control character (C0, DEL, C1) and every byte that is not UTF-8 written as
// an escape: \n, \t, \r, \\x1b, \u0085. Everything else, Chinese included, stays as it is.
std::string Printable(std::string_view text);
// Whether Printable would change the text.
bool NeedsEscaping(std::string_view text);
