// Splitting and ASCII case folding of wide text (pure functions).
#pragma once

#include <string>
#include <vector>

// Splits `text` at each non-overlapping occurrence of `delimiter`, left to
// right. Empty pieces between delimiters are kept, an empty rest after the
// last delimiter is not; without any delimiter the result is the whole text
// as one piece (one empty piece for empty text). Nothing is trimmed.
// An empty delimiter is a caller's mistake and gives the whole text.
std::vector<std::wstring> SplitText(const std::wstring& text, const std::wstring& delimiter);

// Lower-cases A to Z in place; every other character, accented and
// full-width letters included, stays as it is.
void AsciiLower(std::wstring& text);
