// The catalogue of the program's user-visible texts, and the search for them in the sources.
//
// The catalogue (languages/catalogue.txt) gives every text a stable identifier and a name; the build
// turns it into the string-table map Vantrel.drc that language files are read against, and a language
// file translates entries by name. Lines starting with "#" are comments; "%functions" lists the calls
// whose first argument, when it is a string literal, is a text of the catalogue; "%sources" the folders
// searched; "%exclude" folders left out. Every other line is an entry: identifier, tab, name, tab, and
// the English text with "\n", "\r", "\t" and "\\" for line feed, carriage return, tab and backslash.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vt::catalogue {

struct TEntry {
  int Id = 0;
  std::string Name;
  std::string Text;  // decoded
};

struct TCatalogue {
  std::vector<std::string> Header;  // the comment and directive lines, kept when the file is rewritten
  std::set<std::string, std::less<>> Functions;
  std::vector<std::string> Sources;
  std::vector<std::string> Excluded;
  std::vector<TEntry> Entries;      // in increasing identifier order

  const TEntry* FindText(std::string_view text) const;
  // Appends a text under a fresh identifier and a name made from its words.
  const TEntry& Add(const std::string& text);
};

// Raises std::runtime_error with the file and line for a broken catalogue.
TCatalogue ReadCatalogue(const std::filesystem::path& file);
void WriteCatalogue(const TCatalogue& catalogue, const std::filesystem::path& file);

// The string-table map of the catalogue.
std::string MakeStringTableMap(const TCatalogue& catalogue);

struct TSourceText {
  std::string Text;
  std::string Where;  // "folder/File.cpp:12"
};
// The texts of one source file's text function calls, in the order they stand.
std::vector<TSourceText> FindTexts(std::string_view source, const std::string& fileName,
                                   const std::set<std::string, std::less<>>& functions);
// The texts of every C++ source under the catalogue's source folders below `root`.
std::vector<TSourceText> FindSourceTexts(const TCatalogue& catalogue, const std::filesystem::path& root);

// The source texts that the catalogue lacks, each once, with the first place it is used.
std::vector<TSourceText> MissingTexts(const TCatalogue& catalogue, const std::vector<TSourceText>& found);

// What a language's translation table lacks for the catalogue: entries without a translation (or with
// one the reader refuses), and reading errors, one message each.
std::vector<std::string> UntranslatedEntries(const TCatalogue& catalogue, const std::filesystem::path& table);

std::string ReadFile(const std::filesystem::path& file);
void WriteFile(const std::filesystem::path& file, std::string_view content);

} // namespace vt::catalogue
