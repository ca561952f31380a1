// The word-list files of the spell check: plain 8-bit text (Windows-1252), one word per line.
//
// Blanks (spaces and tabs) around a word are ignored and empty lines skipped; lines end with LF, CR LF or
// CR. The files come from outside the program, so the reader bounds what it accepts: a file larger than
// MaxWordListBytes, a line longer than MaxWordListLine bytes, and any control byte other than tab and the
// line ends are refused with a message that names the file (and the line), rather than read in part.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

inline constexpr int64_t MaxWordListBytes = int64_t(64) << 20;
inline constexpr size_t MaxWordListLine = 256;

// The words of a file's content, in file order. fileName is for the messages only.
std::vector<std::string> ParseWordList(std::string_view content, std::string_view fileName);

// Reads and parses a file; raises the file error when it cannot be read.
std::vector<std::string> ReadWordListFile(const std::string& fileName);

// Writes one word per line (LF) through the safe save, creating the file's folder first when needed. A
// failure raises, and the old file stays as it was.
void WriteWordListFile(const std::string& fileName, const std::vector<std::string>& words);

} // namespace vt
