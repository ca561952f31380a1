/*
 * Turns the bytes of a file into a vector of words and such a vector back into a file. Reading
 * checks the size, loads the whole content and hands it to ParseWordList, which throws at the
 * first bad line, so the caller gets a complete list or none. Writing makes sure of the folder
 * first and then streams the words through SaveFileSafely.
 */
#include "spell/WordList.h"

#include "foundation/Errors.h"
#include "foundation/FileStream.h"
#include "foundation/TextFormat.h"
#include "foundation/SafeFileSave.h"

#include <filesystem>
#include <system_error>

namespace vt {

namespace {

// Bytes from 0x80 up pass, as they can be letters of the code page.
bool IsControl(unsigned char c) { return (c < 0x20 && c != '\t') || c == 0x7F; }

[[noreturn]] void RaiseFormat(std::string_view pattern, std::string_view fileName, size_t lineNumber)
{
  throw Exception(FormatText(LookupString(pattern), {fileName, std::to_string(lineNumber)}));
}

} // namespace

std::vector<std::string> ParseWordList(std::string_view content, std::string_view fileName)
{
  std::vector<std::string> words;
  size_t lineNumber = 0;
  size_t start = 0;
  while (start < content.size()) {
    ++lineNumber;
    size_t end = start;
    while (end < content.size() && content[end] != '\n' && content[end] != '\r') ++end;
    const std::string_view line = content.substr(start, end - start);
    // Measured before trimming, so blanks around a word count towards the limit.
    if (line.size() > MaxWordListLine) {
      RaiseFormat(Translatable("%s is not a word list: line %s is too long"), fileName, lineNumber);
    }
    for (const char c : line) {
      if (IsControl(static_cast<unsigned char>(c))) {
        RaiseFormat(Translatable("%s is not a word list: line %s holds a control character"), fileName,
                    lineNumber);
      }
    }
    if (const std::string_view word = TrimmedBlanks(line); !word.empty()) words.emplace_back(word);
    // CR LF is one line end.
    if (end + 1 < content.size() && content[end] == '\r' && content[end + 1] == '\n') ++end;
    // A last line without a line end leaves end at content.size(); start then lies beyond it and
    // the loop stops.
    start = end + 1;
  }
  return words;
}

std::vector<std::string> ReadWordListFile(const std::string& fileName)
{
  TFileStream file(fileName, fmRead | fmShareRead | fmShareWrite);
  const int64_t size = file.GetSize();
  // Checked before the allocation below, which takes the full size. The shift by 20 turns the
  // limit into the 64 of the message.
  if (size > MaxWordListBytes) {
    throw Exception(FormatText(LookupString("%s is too large for a word list (limit %s MB)"),
                               {fileName, std::to_string(MaxWordListBytes >> 20)}));
  }
  std::string content(static_cast<size_t>(size), '\0');
  file.Read(content.data(), size);
  return ParseWordList(content, fileName);
}

void WriteWordListFile(const std::string& fileName, const std::vector<std::string>& words)
{
  const std::filesystem::path folder = std::filesystem::path(fileName).parent_path();
  std::error_code error;
  // A bare file name has an empty parent path and needs no folder.
  if (!folder.empty() && !std::filesystem::is_directory(folder, error)) {
    std::filesystem::create_directories(folder, error);
    if (error) {
      throw EInOutError(FormatText(LookupString("Cannot create the folder %s - %s"),
                                   {folder.string(), error.message()}));
    }
  }
  SaveFileSafely(fileName, [&](TBaseStream& stream) {
    for (const std::string& word : words) {
      stream.Write(word.data(), static_cast<int64_t>(word.size()));
      stream.Write("\n", 1);
    }
  });
}

} // namespace vt
