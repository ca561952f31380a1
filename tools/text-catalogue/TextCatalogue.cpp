/*
 * Reads a tab-separated catalogue into entries, scans C++ sources for string literals passed to
 * listed calls, and compares the two. ReadCatalogue fills the TCatalogue that the other steps
 * take. FindSourceTexts passes each file to FindTexts, which pulls tokens from TSourceReader, and
 * MissingTexts reduces the result to texts that Add can append. MakeStringTableMap renders the
 * entries as a map, and UntranslatedEntries loads that map before a translation table to see what
 * the table leaves out.
 */
#include "tools/text-catalogue/TextCatalogue.h"

#include "foundation/CodePage.h"
#include "services/TranslationManager.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unordered_set>

namespace vt::catalogue {

namespace {

// A line of blanks gives an empty vector, so callers test for that before taking the first word.
std::vector<std::string> Words(std::string_view line)
{
  std::vector<std::string> words;
  std::istringstream in{std::string(line)};
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// Gives at most `count` fields; the last one keeps any further tabs. With a count of 3,
// "1<tab>sA<tab>x<tab>y" gives "1", "sA" and "x<tab>y". The views point into the caller's line and
// last no longer than it.
std::vector<std::string_view> SplitTabs(std::string_view line, size_t count)
{
  std::vector<std::string_view> fields;
  while (fields.size() + 1 < count) {
    const size_t tab = line.find('\t');
    if (tab == std::string_view::npos) break;
    fields.push_back(line.substr(0, tab));
    line.remove_prefix(tab + 1);
  }
  fields.push_back(line);
  return fields;
}

// A name for a text: "s" and its words with capitals, at most 40 letters and digits.
std::string NameFor(std::string_view text)
{
  std::string name = "s";
  bool wordStart = true;
  for (char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      // The bound of 41 is the leading "s" plus 40 characters; what follows is dropped.
      if (name.size() < 41) name += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
      wordStart = false;
    } else if (c != '&' && c != '\'') {
      wordStart = true;
    }
  }
  // A text without a letter or digit, such as "...", leaves just the "s" and gets the stock name.
  return name.size() > 1 ? name : "sText";
}


// A small reader of C++ source: skips comments, character literals and numbers, reads identifiers and
// string literals (with their prefixes, raw or not) and keeps the line number.
class TSourceReader {
public:
  // The reader keeps a view, so the source must outlive it.
  explicit TSourceReader(std::string_view source) : s_(source) {}

  // Moves past blanks and comments, so line_ may grow: afterwards Line() is the line of the next
  // token.
  bool AtEnd() { SkipSpace(); return i_ >= s_.size(); }
  int Line() const { return line_; }

  // The next token: an identifier, a string literal (decoded, `literal` set), or one other character.
  std::string Next(bool& literal)
  {
    // An empty literal and the end of the source both return an empty string; the flag tells them
    // apart.
    literal = false;
    SkipSpace();
    if (i_ >= s_.size()) return {};
    const char c = s_[i_];
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      const size_t start = i_;
      while (i_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[i_])) || s_[i_] == '_')) ++i_;
      const std::string_view word = s_.substr(start, i_ - start);
      // The prefix must touch the quote: L"x" is one literal, while L followed by a space is an
      // identifier.
      if (i_ < s_.size() && s_[i_] == '"' && IsStringPrefix(word)) {
        literal = true;
        // The raw prefixes all end in R, so the last letter picks the reader. Both readers expect
        // i_ on the opening quote.
        return word.back() == 'R' ? RawString() : String();
      }
      if (i_ < s_.size() && s_[i_] == '\'' && IsStringPrefix(word)) {
        CharLiteral();
        return "'";
      }
      return std::string(word);
    }
    // Separators must be consumed here: the apostrophe in 1'000 would otherwise start a character
    // literal and swallow the code after it. Looking back at s_[i_ - 1] is in range because the
    // first character is a digit and takes an earlier branch.
    if (std::isdigit(static_cast<unsigned char>(c))) {
      // A number, with digit separators and exponents.
      while (i_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[i_])) || s_[i_] == '.' || s_[i_] == '\'' ||
                                ((s_[i_] == '+' || s_[i_] == '-') && (s_[i_ - 1] == 'e' || s_[i_ - 1] == 'E' ||
                                                                      s_[i_ - 1] == 'p' || s_[i_ - 1] == 'P'))))
        ++i_;
      return "0";
    }
    if (c == '"') {
      literal = true;
      return String();
    }
    if (c == '\'') {
      CharLiteral();
      return "'";
    }
    ++i_;
    return std::string(1, c);
  }

private:
  static bool IsStringPrefix(std::string_view word)
  {
    return word == "u8" || word == "u" || word == "U" || word == "L" || word == "R" || word == "u8R" ||
           word == "uR" || word == "UR" || word == "LR";
  }

  void SkipSpace()
  {
    while (i_ < s_.size()) {
      if (s_[i_] == '\n') {
        ++line_;
        ++i_;
      } else if (std::isspace(static_cast<unsigned char>(s_[i_]))) {
        ++i_;
      } else if (s_.substr(i_, 2) == "//") {
        while (i_ < s_.size() && s_[i_] != '\n') ++i_;
      } else if (s_.substr(i_, 2) == "/*") {
        const size_t end = s_.find("*/", i_ + 2);
        const size_t stop = end == std::string_view::npos ? s_.size() : end + 2;
        // i_ jumps over the whole comment, so its line feeds are counted here.
        line_ += static_cast<int>(std::count(s_.begin() + i_, s_.begin() + stop, '\n'));
        i_ = stop;
      } else if (s_[i_] == '#' && AtLineStart()) {
        // Preprocessor lines hold include paths in quotes, not texts.
        while (i_ < s_.size() && s_[i_] != '\n') i_ += s_[i_] == '\\' && i_ + 1 < s_.size() ? 2 : 1;
      } else {
        return;
      }
    }
  }

  // Looks back from i_ over blanks, so an indented "#" still counts as a directive, while one
  // after other code on its line does not.
  bool AtLineStart() const
  {
    for (size_t j = i_; j-- > 0;) {
      if (s_[j] == '\n') return true;
      if (!std::isspace(static_cast<unsigned char>(s_[j]))) return false;
    }
    return true;
  }

  void CharLiteral()
  {
    ++i_;
    while (i_ < s_.size() && s_[i_] != '\'' && s_[i_] != '\n') i_ += s_[i_] == '\\' ? 2 : 1;
    // At the end of the source this can put i_ beyond the size, which is why the end tests use >=
    // and not ==.
    ++i_;
  }

  // Starts on the opening quote and returns the text with escapes decoded, so that it can be
  // compared with the decoded Text of the entries.
  std::string String()
  {
    std::string text;
    ++i_;
    while (i_ < s_.size() && s_[i_] != '"' && s_[i_] != '\n') {
      if (s_[i_] != '\\') {
        text += s_[i_++];
        continue;
      }
      ++i_;
      if (i_ >= s_.size()) break;
      const char e = s_[i_++];
      switch (e) {
      case 'n': text += '\n'; break;
      case 't': text += '\t'; break;
      case 'r': text += '\r'; break;
      case 'a': text += '\a'; break;
      case 'b': text += '\b'; break;
      case 'f': text += '\f'; break;
      case 'v': text += '\v'; break;
      case 'x': text += static_cast<char>(Number(16, 2)); break;
      case 'u': AppendUtf8(text, static_cast<char32_t>(Number(16, 4))); break;
      case 'U': AppendUtf8(text, static_cast<char32_t>(Number(16, 8))); break;
      default:
        if (e >= '0' && e <= '7') {
          // Steps back because the first octal digit is part of the number: "\101" is 1*64 + 0*8 +
          // 1 = 65, the letter A.
          --i_;
          text += static_cast<char>(Number(8, 3));
        } else {
          // Covers the quote, the apostrophe and the backslash, which stand for themselves.
          text += e;
        }
      }
    }
    ++i_;
    return text;
  }

  // Reads up to maxDigits digits and leaves i_ on the first character that is not one. With no
  // digit at all the value is 0.
  unsigned long Number(int base, int maxDigits)
  {
    unsigned long value = 0;
    for (int n = 0; n < maxDigits && i_ < s_.size(); ++n, ++i_) {
      const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(s_[i_])));
      // 99 marks a character that is no digit; it exceeds both bases in use, so the next test ends
      // the loop.
      const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : 99;
      if (digit >= base) break;
      value = value * base + digit;
    }
    return value;
  }

  // Escapes stay as written, as C++ has it for raw strings. i_ is on the opening quote: for
  // R"x(a)x" the text between quote and parenthesis is "x", so the closing mark searched for is
  // )x" and the result is "a".
  std::string RawString()
  {
    const size_t open = s_.find('(', i_);
    const std::string delimiter = ")" + std::string(s_.substr(i_ + 1, open - i_ - 1)) + "\"";
    const size_t close = s_.find(delimiter, open);
    // Without a closing mark the rest of the source becomes the text.
    const size_t stop = close == std::string_view::npos ? s_.size() : close;
    std::string text(s_.substr(open + 1, stop - open - 1));
    line_ += static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    i_ = close == std::string_view::npos ? s_.size() : close + delimiter.size();
    return text;
  }

  std::string_view s_;
  size_t i_ = 0;
  int line_ = 1;
};

bool IsSourceFile(const std::filesystem::path& path)
{
  // The comparison is case-sensitive, so "A.CPP" is passed over.
  const std::string extension = path.extension().string();
  return extension == ".cpp" || extension == ".h" || extension == ".hpp" || extension == ".cc";
}

} // namespace

// Compares decoded texts exactly, case and "&" included. The pointer leads into Entries and may
// dangle once an entry is added; nullptr means the text is absent.
const TEntry* TCatalogue::FindText(std::string_view text) const
{
  const auto found = std::find_if(Entries.begin(), Entries.end(), [&](const TEntry& e) { return e.Text == text; });
  return found == Entries.end() ? nullptr : &*found;
}

// Does not look for an existing equal text; callers pass what MissingTexts returned. The reference
// returned holds until the next Add, which may move the entries.
const TEntry& TCatalogue::Add(const std::string& text)
{
  TEntry entry;
  // The last entry has the highest identifier because Entries is in increasing order. Gaps are not
  // filled: after 1, 2 and 7 comes 8.
  entry.Id = Entries.empty() ? 1 : Entries.back().Id + 1;
  if (entry.Id > TTranslationManager::MaxIdentifier) throw std::runtime_error("the catalogue is full");
  const std::string base = NameFor(text);
  entry.Name = base;
  // Names become #define names in the map, so a clash gets a number: sOpen, then sOpen_2, then
  // sOpen_3. The suffix may take a name beyond the length limit of NameFor.
  for (int n = 2; std::any_of(Entries.begin(), Entries.end(), [&](const TEntry& e) { return e.Name == entry.Name; });
       ++n)
    entry.Name = base + "_" + std::to_string(n);
  entry.Text = text;
  Entries.push_back(std::move(entry));
  return Entries.back();
}

std::string ReadFile(const std::filesystem::path& file)
{
  // Binary mode keeps the bytes as they are, so ReadCatalogue has to strip carriage returns
  // itself.
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error(file.string() + ": cannot be read");
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

void WriteFile(const std::filesystem::path& file, std::string_view content)
{
  // The content goes to a neighbouring file first, so a failed write leaves the existing file as
  // it was. Being in the same folder lets the rename replace the target directly.
  const std::filesystem::path temporary = file.string() + ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    // Flushing brings buffered write errors to light before the rename. It also catches a file
    // that could not be opened, since the stream is then already in a failed state.
    if (!out.flush()) throw std::runtime_error(temporary.string() + ": cannot be written");
  }
  std::filesystem::rename(temporary, file);
}

TCatalogue ReadCatalogue(const std::filesystem::path& file)
{
  TCatalogue catalogue;
  std::istringstream in(ReadFile(file));
  int number = 0;
  // Throws on every call, so the code after a failed check can rely on the condition. It captures
  // `number` by reference and thus reports the current line.
  const auto fail = [&](const std::string& reason) {
    throw std::runtime_error(file.string() + ":" + std::to_string(number) + ": " + reason);
  };
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#' || line[0] == '%') {
      // WriteCatalogue puts the whole header before the entries, so a comment between entries
      // would lose its place.
      if (!catalogue.Entries.empty() && !line.empty()) fail("comments and directives belong before the entries");
      // Blank lines after the first entry are dropped; those before it are kept in the header.
      if (line.empty() && !catalogue.Entries.empty()) continue;
      catalogue.Header.push_back(line);
      std::vector<std::string> words = Words(line);
      if (words.empty() || line[0] != '%') continue;
      const std::string directive = words.front();
      words.erase(words.begin());
      if (directive == "%functions") {
        // A directive may be repeated; its words add to those already collected.
        catalogue.Functions.insert(words.begin(), words.end());
      } else if (directive == "%sources") {
        catalogue.Sources.insert(catalogue.Sources.end(), words.begin(), words.end());
      } else if (directive == "%exclude") {
        catalogue.Excluded.insert(catalogue.Excluded.end(), words.begin(), words.end());
      } else {
        fail("unknown directive " + directive);
      }
      continue;
    }
    const std::vector<std::string_view> fields = SplitTabs(line, 3);
    if (fields.size() != 3) fail("expected identifier, tab, name, tab, text");
    TEntry entry;
    try {
      entry.Id = std::stoi(std::string(fields[0]));
    } catch (const std::exception&) {
      fail("the identifier is not a number");
    }
    if (entry.Id < 1 || entry.Id > TTranslationManager::MaxIdentifier) fail("identifiers run from 1 to 65535");
    // Strict order rules out duplicate identifiers and lets Add derive the next one from the last
    // entry.
    if (!catalogue.Entries.empty() && entry.Id <= catalogue.Entries.back().Id) fail("identifiers must increase");
    entry.Name = fields[1];
    entry.Text = DecodeBackslashes(fields[2]);
    // The check runs on decoded text, because texts are looked up by content and a second entry
    // would never be found.
    if (catalogue.FindText(entry.Text)) fail("the text is listed twice");
    catalogue.Entries.push_back(std::move(entry));
  }
  return catalogue;
}

void WriteCatalogue(const TCatalogue& catalogue, const std::filesystem::path& file)
{
  std::string content;
  for (const std::string& line : catalogue.Header) content += line + "\n";
  for (const TEntry& entry : catalogue.Entries) {
    // Encoding keeps a text with line feeds on one line, which ReadCatalogue needs since it reads
    // line by line.
    content += std::to_string(entry.Id) + "\t" + entry.Name + "\t" + EncodeBackslashes(entry.Text) + "\n";
  }
  WriteFile(file, content);
}

// Each entry appears twice, first as a name and then as a text: entry 5 named sOpen gives "#define
// sOpen 5" and, after BEGIN, 5 with "Open".
std::string MakeStringTableMap(const TCatalogue& catalogue)
{
  std::string map = "// The texts of the program: made from languages/catalogue.txt when the program is built.\n";
  for (const TEntry& entry : catalogue.Entries) map += "#define " + entry.Name + " " + std::to_string(entry.Id) + "\n";
  map += "BEGIN\n";
  for (const TEntry& entry : catalogue.Entries) {
    map += std::to_string(entry.Id) + ",\t\"" + EncodeBackslashes(entry.Text) + "\"\n";
  }
  return map;
}

std::vector<TSourceText> FindTexts(std::string_view source, const std::string& fileName,
                                   const std::set<std::string, std::less<>>& functions)
{
  std::vector<TSourceText> texts;
  TSourceReader reader(source);
  bool literal = false;
  std::string previous;
  while (!reader.AtEnd()) {
    std::string token = reader.Next(literal);
    if (literal || !functions.contains(token) || previous == "::" || previous == ".") {
      // A literal is remembered as a quote mark, so that the text "." is not taken for the dot of
      // a member call.
      previous = literal ? "\"" : token;
      continue;
    }
    // Taken before the parenthesis is read, so the place reported is that of the function name
    // even when the argument stands lines below.
    const int line = reader.Line();
    previous = reader.Next(literal);
    if (literal || previous != "(") continue;
    // The first argument counts when it is one or more adjacent literals and nothing else.
    std::string text;
    bool any = false;
    // Adjacent literals join as in C++: "Open " "file" is the one text "Open file". The loop
    // leaves the first token that is no literal in `token`.
    for (token = reader.Next(literal); literal; token = reader.Next(literal)) {
      text += token;
      any = true;
    }
    // A "+" after the literal means a computed argument, which is passed over. `any` tells an
    // empty literal from an absent one.
    if (any && (token == ")" || token == ",")) texts.push_back({text, fileName + ":" + std::to_string(line)});
    previous = token;
  }
  return texts;
}

std::vector<TSourceText> FindSourceTexts(const TCatalogue& catalogue, const std::filesystem::path& root)
{
  std::vector<TSourceText> texts;
  const auto excluded = [&](const std::filesystem::path& relative) {
    const std::string path = relative.generic_string();
    // The added slash limits the match to whole folder names: excluding "src/test" leaves
    // "src/tests/A.cpp" in.
    return std::any_of(catalogue.Excluded.begin(), catalogue.Excluded.end(),
                       [&](const std::string& folder) { return path.starts_with(folder + "/"); });
  };
  for (const std::string& folder : catalogue.Sources) {
    if (!std::filesystem::is_directory(root / folder)) continue;
    std::vector<std::filesystem::path> files;
    for (const auto& item : std::filesystem::recursive_directory_iterator(root / folder)) {
      if (item.is_regular_file() && IsSourceFile(item.path())) files.push_back(item.path());
    }
    // Directory iteration has no fixed order; sorting makes the order of the texts, and so the
    // identifiers given to new ones, repeatable.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
      const std::filesystem::path relative = std::filesystem::relative(file, root);
      if (excluded(relative)) continue;
      std::vector<TSourceText> found = FindTexts(ReadFile(file), relative.generic_string(), catalogue.Functions);
      texts.insert(texts.end(), found.begin(), found.end());
    }
  }
  return texts;
}

std::vector<TSourceText> MissingTexts(const TCatalogue& catalogue, const std::vector<TSourceText>& found)
{
  std::unordered_set<std::string> known;
  for (const TEntry& entry : catalogue.Entries) known.insert(entry.Text);
  std::vector<TSourceText> missing;
  for (const TSourceText& text : found) {
    if (text.Text.empty() || known.contains(text.Text)) continue;
    // Marking the text as known drops later repeats, so the first place of use is the one
    // reported.
    known.insert(text.Text);
    missing.push_back(text);
  }
  return missing;
}

std::vector<std::string> UntranslatedEntries(const TCatalogue& catalogue, const std::filesystem::path& table)
{
  TTranslationManager translation;
  // The map must be loaded first, since the table's entries are resolved against it.
  translation.LoadMap(MakeStringTableMap(catalogue), "catalogue");
  try {
    translation.LoadTable(ReadFile(table), table.string());
  } catch (const std::exception& error) {
    // A table that fails to load yields its error as the sole message, rather than listing every
    // entry as untranslated.
    return {error.what()};
  }
  std::vector<std::string> untranslated;
  for (const std::string& rejected : translation.Rejected()) {
    untranslated.push_back(table.filename().string() + ": the placeholders differ from the English text's, " +
                           rejected);
  }
  for (const TEntry& entry : catalogue.Entries) {
    if (!entry.Text.empty() && !translation.FindTranslation(entry.Text)) {
      // The empty middle field is the place for the translation, so the line can be completed and
      // put into the table.
      untranslated.push_back(EncodeBackslashes(entry.Text) + "\t\t" + entry.Name);
    }
  }
  return untranslated;
}

} // namespace vt::catalogue
