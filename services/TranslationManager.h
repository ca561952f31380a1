// TTranslationManager: the texts of one language, read from the program's string-table map and a
// translation table.
//
// The map (Vantrel.drc, made from the catalogue when the program is built) names every text of the
// program: a header of "#define Name Id" lines up to a line "BEGIN", then one line per entry, in the same
// order, of the identifier, ",", a tab and the English text in double quotes. Identifiers run from 1 to
// 65535 and strictly increase; gaps between them hold empty texts. Backslash escapes (\n, \r, \t, \\) in
// an English text stand for the characters the program writes.
//
// A translation table (hhhh_Name.lrs.txt) has one entry per line, fields separated by tabs: the English
// text, its translation, and the keys it applies to, each the name of a map entry or a window property
// ("TMainForm: SaveAction.Caption", ".Strings" appended for a list). A line "DefaultCharset<TAB>n" gives
// the character set of the windows' fonts. In translations "#" and three digits (001 to 255) stand for
// that character; in texts of map entries a backslash and n, r or t stand for a line feed, carriage
// return or tab, and a backslash before any other character is dropped.
//
// Both files come from outside the program: every line is checked as it is read, a broken line raises an
// error that names the file and the line, and nothing is sized from a number in the file beyond the
// 65535 identifiers. A translation whose placeholders (%s, %d) differ from those of the text it replaces
// would fill the wrong values in, so that entry keeps the English text and is listed in Rejected().
#pragma once

#include "foundation/TextFormat.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vt {

class TTranslationManager : public TTextTranslation {
public:
  // What a text is: the map's English text, a map entry's translation, or a window property's text.
  enum TTextKind : std::uint8_t { Untouched = 0, Replaced = 1, Added = 2 };

  // The largest identifier of a map entry, and the largest language file read.
  static constexpr int MaxIdentifier = 65535;
  static constexpr std::size_t MaxFileSize = 16 * 1024 * 1024;

  // Reads the map from `content`; `fileName` names it in errors. Replaces everything read before.
  void LoadMap(std::string_view content, const std::string& fileName);
  // Applies a translation table; `firstLine` is the number of the content's first line in its file.
  void LoadTable(std::string_view content, const std::string& fileName, int firstLine = 1);

  // TTextTranslation: the translation of an English text of the map, none when it has none.
  const std::string* FindTranslation(std::string_view text) const override;
  // The text of a key (a map entry's name or a window property), none for an unknown key.
  const std::string* FindKey(std::string_view key) const;
  // The text of a map identifier; raises for one outside the map, empty inside a gap.
  const std::string& TextOf(int identifier) const;

  int FirstId() const { return firstId_; }
  int DefaultCharset() const { return defaultCharset_; }
  std::size_t TextCount() const { return texts_.size(); }
  // The entries left in English, each as "line N: key".
  const std::vector<std::string>& Rejected() const { return rejected_; }

private:
  struct TEntry {
    std::string Text;
    TTextKind Kind = Untouched;
  };

  void ApplyTranslation(std::string_view key, std::string_view translation, int line);

  std::map<std::string, std::size_t, std::less<>> keys_;
  std::vector<TEntry> texts_;
  // English text to entry; the first entry of a text wins.
  std::unordered_map<std::string, std::size_t> byEnglish_;
  // The English text of each map entry, for the placeholder check.
  std::vector<std::string> english_;
  // Entries [0, mapCount_) are the map's; window-property texts follow.
  std::size_t mapCount_ = 0;
  int firstId_ = 0;
  int defaultCharset_ = 0;
  std::vector<std::string> rejected_;
};

// The decodings of translated texts; they raise a plain Exception with the reason.
// "#" and three digits 001..255 become that character (as UTF-8), from the end of the text to its start.
std::string DecodeCharacterCodes(std::string_view text);
// "\n", "\r", "\t" become line feed, carriage return, tab; a backslash before another character is
// dropped; a backslash at the very end stays.
std::string DecodeBackslashes(std::string_view text);
// The inverse of DecodeBackslashes for texts with line breaks, tabs and backslashes, as the catalogue
// and the map write them.
std::string EncodeBackslashes(std::string_view text);

} // namespace vt
