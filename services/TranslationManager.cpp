/*
 * Reads a string-table map and then a translation table into one list of texts, and answers
 * lookups by English text, by key and by identifier. LoadMap comes first: it fills the front of
 * the list, with one entry for each identifier from the first to the last, and builds the indexes
 * that lead there. LoadTable then cuts lines into fields and hands keys and translations to
 * ApplyTranslation, which replaces a map entry or appends a text behind the map. The lookups
 * return pointers and references into that same list, so these hold only until the next load.
 */
#include "services/TranslationManager.h"

#include "foundation/CodePage.h"
#include "foundation/Errors.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace vt {

namespace {

constexpr std::string_view DefineStart = "#define ";
constexpr std::string_view DefaultCharsetField = "DefaultCharset";

// Cuts content into lines at line feeds, without a carriage return before the feed.
class TLineReader {
public:
  // The count starts one below the first line because Next raises it before it returns, so
  // Number() names the line handed out last.
  TLineReader(std::string_view content, int firstLine) : content_(content), number_(firstLine - 1) {}

  bool Next(std::string_view& line)
  {
    // A line feed at the very end opens no further line: after "a" and a feed position_ is 2, the
    // size of the content, and reading stops.
    if (position_ >= content_.size()) return false;
    const size_t end = std::min(content_.find('\n', position_), content_.size());
    line = content_.substr(position_, end - position_);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    position_ = end + 1;
    ++number_;
    return true;
  }
  int Number() const { return number_; }

private:
  std::string_view content_;
  size_t position_ = 0;
  int number_;
};

[[noreturn]] void FailReading(const std::string& fileName, int line, std::string_view lineText,
                              const std::string& reason)
{
  throw Exception(FormatText(LookupString("Error reading \"%s\": %s"), {fileName, reason}) +
                  FormatText(LookupString(" (line %d)"), {std::to_string(line)}) + "\n" + std::string(lineText));
}

void CheckSize(std::string_view content, const std::string& fileName)
{
  if (content.size() > TTranslationManager::MaxFileSize) {
    FailReading(fileName, 1, {}, LookupString("The file is too large for a language file"));
  }
}

// A decimal number of at most `digits` digits, without sign or blanks; -1 when it is none.
int ParseNumber(std::string_view text, size_t digits)
{
  // The length limit also keeps the value inside an int: five digits reach 99999 at most.
  if (text.empty() || text.size() > digits) return -1;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that is no digit, so the end must have been reached;
  // it accepts a minus sign, which is refused here.
  if (error != std::errc() || end != text.data() + text.size() || text.front() == '-' || text.front() == '+') {
    return -1;
  }
  return value;
}

bool IsEntryName(std::string_view name)
{
  // The casts matter because bytes of UTF-8 text can be negative as char, which isalpha and
  // isalnum do not allow.
  if (name.empty() || !(std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_')) return false;
  return std::all_of(name.begin(), name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

std::vector<std::string_view> SplitFields(std::string_view line)
{
  std::vector<std::string_view> fields;
  size_t start = 0;
  while (true) {
    const size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}


} // namespace

std::string DecodeCharacterCodes(std::string_view text)
{
  std::string decoded(text);
  // Going backwards keeps a decoded "#" from being read again: "#035065" gives "#065" and stays
  // so, because the loop only moves left of it. A digit decoded further right can still complete
  // an earlier code: "#06#053" becomes "#065" and then "A".
  for (size_t i = decoded.size(); i-- > 0;) {
    if (decoded[i] != '#') continue;
    const std::string_view digits = std::string_view(decoded).substr(i + 1, 3);
    const bool threeDigits = digits.size() == 3 && std::all_of(digits.begin(), digits.end(), [](char c) {
                               return c >= '0' && c <= '9';
                             });
    if (!threeDigits) throw Exception(LookupString("\"#\" must be followed by a character code of three digits"));
    const int code = ParseNumber(digits, 3);
    if (code < 1 || code > 255) {
      throw Exception(FormatText(LookupString("#%s is not a character code from #001 to #255"), {digits}));
    }
    std::string character;
    // Codes from 128 up take two bytes in UTF-8, so the four characters of a code shrink to one or
    // two and the positions left of i stay valid.
    AppendUtf8(character, static_cast<char32_t>(code));
    decoded.replace(i, 4, character);
  }
  return decoded;
}

std::string DecodeBackslashes(std::string_view text)
{
  std::string decoded;
  decoded.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      decoded += text[i];
      continue;
    }
    // The character after a backslash is consumed with it, so two backslashes and an n give one
    // backslash and an n, not a line feed.
    const char next = text[++i];
    decoded += next == 'n' ? '\n' : next == 'r' ? '\r' : next == 't' ? '\t' : next;
  }
  return decoded;
}

std::string EncodeBackslashes(std::string_view text)
{
  std::string encoded;
  encoded.reserve(text.size());
  for (char c : text) {
    switch (c) {
    case '\\': encoded += "\\\\"; break;
    case '\n': encoded += "\\n"; break;
    case '\r': encoded += "\\r"; break;
    case '\t': encoded += "\\t"; break;
    default: encoded += c;
    }
  }
  return encoded;
}

// One reader serves two passes: the header collects the declared names and identifiers, then the
// lines after BEGIN must match them one for one. Lines after the last declared entry are not read.
void TTranslationManager::LoadMap(std::string_view content, const std::string& fileName)
{
  CheckSize(content, fileName);
  keys_.clear();
  texts_.clear();
  byEnglish_.clear();
  english_.clear();
  rejected_.clear();
  firstId_ = 0;
  defaultCharset_ = 0;

  struct TDeclared {
    std::string Name;
    int Id;
  };
  std::vector<TDeclared> declared;
  TLineReader reader(content, 1);
  std::string_view line;
  bool begun = false;
  while (!begun && reader.Next(line)) {
    if (line == "BEGIN") {
      begun = true;
    } else if (line.starts_with(DefineStart)) {
      const std::string_view rest = line.substr(DefineStart.size());
      const size_t blank = rest.find(' ');
      const std::string_view name = rest.substr(0, blank);
      const int id = blank == std::string_view::npos ? -1 : ParseNumber(rest.substr(blank + 1), 5);
      if (!IsEntryName(name) || id < 1 || id > MaxIdentifier) {
        FailReading(fileName, reader.Number(), line, LookupString("Expected a name and an identifier from 1 to 65535"));
      }
      // TextOf finds an entry by subtracting firstId_, which works only while identifiers strictly
      // increase.
      if (!declared.empty() && id <= declared.back().Id) {
        FailReading(fileName, reader.Number(), line, LookupString("The identifiers must increase"));
      }
      declared.push_back({std::string(name), id});
    }
  }
  if (!begun) FailReading(fileName, reader.Number(), {}, LookupString("BEGIN not found"));

  // Starting at the first identifier gives the first entry no gap before it. With identifiers 100
  // and 103, the loop below adds empty texts for 101 and 102, and 103 lands at index 3, which is
  // 103 - 100.
  int previousId = declared.empty() ? 0 : declared.front().Id;
  firstId_ = previousId;
  for (const TDeclared& entry : declared) {
    if (!reader.Next(line)) {
      FailReading(fileName, reader.Number(), {}, FormatText(LookupString("The text of %s is missing"), {entry.Name}));
    }
    const std::string prefix = std::to_string(entry.Id) + ",\t";
    // The minimum length makes sure that the opening and closing quotes are two characters; a
    // single quote would otherwise pass as both.
    if (!line.starts_with(prefix) || line.size() < prefix.size() + 2 || line[prefix.size()] != '"' ||
        line.back() != '"') {
      const std::string expected =
          LookupString("Expected the identifier %s, a comma, a tab and the text of %s in double quotes");
      FailReading(fileName, reader.Number(), line, FormatText(expected, {std::to_string(entry.Id), entry.Name}));
    }
    for (int gap = previousId + 1; gap < entry.Id; ++gap) {
      texts_.push_back({});
      english_.emplace_back();
    }
    previousId = entry.Id;
    std::string text = DecodeBackslashes(line.substr(prefix.size() + 1, line.size() - prefix.size() - 2));
    const size_t index = texts_.size();
    // emplace leaves an existing English text alone, so the first entry wins. Empty texts stay out
    // of this index.
    if (!text.empty()) byEnglish_.emplace(text, index);
    keys_.emplace(entry.Name, index);
    english_.push_back(text);
    texts_.push_back({std::move(text), Untouched});
  }
  // From here on the map's part of the list is fixed; LoadTable appends only behind it.
  mapCount_ = texts_.size();
}

void TTranslationManager::LoadTable(std::string_view content, const std::string& fileName, int firstLine)
{
  CheckSize(content, fileName);
  TLineReader reader(content, firstLine);
  std::string_view line;
  while (reader.Next(line)) {
    if (line.empty()) continue;
    const std::vector<std::string_view> fields = SplitFields(line);
    // The one short line allowed is the character set, with a number from 0 to 255; ParseNumber's
    // -1 falls under the same error.
    if (fields.size() < 3) {
      const int charset = fields.size() == 2 && fields[0] == DefaultCharsetField ? ParseNumber(fields[1], 3) : -1;
      if (charset < 0 || charset > 255) {
        FailReading(fileName, reader.Number(), line,
                    FormatText(LookupString("Missing string ID: %s"), {line}));
      }
      defaultCharset_ = charset;
      continue;
    }
    const std::string_view translation = fields[1];
    for (size_t k = 2; k < fields.size(); ++k) {
      const std::string_view key = fields[k];
      if (key.empty()) continue;
      const bool windowProperty = key.find(':') != std::string_view::npos;
      // Without a translation a map entry keeps the text it has, but a window property has no text
      // in the map, so it takes the English field.
      if (translation.empty() && !windowProperty) continue;
      ApplyTranslation(key, translation.empty() ? fields[0] : translation, reader.Number());
    }
  }
}

void TTranslationManager::ApplyTranslation(std::string_view key, std::string_view translation, int line)
{
  const auto found = keys_.find(key);
  const bool mapEntry = found != keys_.end() && found->second < mapCount_;
  std::string decoded;
  try {
    // Character codes come first, so a backslash written as "#092" takes part in the second step:
    // "#092n" ends as a line feed in a map entry, but as a backslash and an n in a window
    // property.
    decoded = DecodeCharacterCodes(translation);
    if (mapEntry) decoded = DecodeBackslashes(decoded);
  } catch (const Exception& error) {
    throw Exception(FormatText(LookupString("Error decoding \"%s\""), {translation}) + "\n" + error.Message() +
                    FormatText(LookupString(" (line %d)"), {std::to_string(line)}));
  }
  if (mapEntry) {
    const size_t index = found->second;
    // The check runs on the decoded text against the map's English, not against an earlier
    // translation. On a mismatch loading goes on and the entry keeps its present text.
    if (PlaceholderSignature(decoded) != PlaceholderSignature(english_[index])) {
      rejected_.push_back("line " + std::to_string(line) + ": " + std::string(key));
      return;
    }
    texts_[index] = {std::move(decoded), Replaced};
  } else if (found != keys_.end()) {
    texts_[found->second] = {std::move(decoded), Added};
  } else {
    // The index must be taken before push_back, while size() is still the position of the new
    // entry.
    keys_.emplace(std::string(key), texts_.size());
    texts_.push_back({std::move(decoded), Added});
  }
}

// Returns null for an entry that was not replaced, so the caller can tell a missing translation
// from a translated text.
const std::string* TTranslationManager::FindTranslation(std::string_view text) const
{
  const auto found = byEnglish_.find(std::string(text));
  if (found == byEnglish_.end() || texts_[found->second].Kind != Replaced) return nullptr;
  return &texts_[found->second].Text;
}

// Unlike FindTranslation, this also returns the English text of a map entry that has no
// translation.
const std::string* TTranslationManager::FindKey(std::string_view key) const
{
  const auto found = keys_.find(key);
  return found == keys_.end() ? nullptr : &texts_[found->second].Text;
}

const std::string& TTranslationManager::TextOf(int identifier) const
{
  // The wider type keeps the subtraction from overflowing for extreme identifiers. The bound is
  // mapCount_, not the list's size, so window-property texts cannot be reached by number.
  const long long index = static_cast<long long>(identifier) - firstId_;
  if (mapCount_ == 0 || index < 0 || index >= static_cast<long long>(mapCount_)) {
    throw Exception(FormatText(LookupString("List index out of bounds (%d)"), {std::to_string(identifier)}));
  }
  return texts_[static_cast<size_t>(index)].Text;
}

} // namespace vt
