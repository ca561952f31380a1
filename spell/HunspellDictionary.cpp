/*
 * Checks and suggests words through libhunspell for callers that hold Windows-1252 text. The
 * constructor tests both files, then builds TImpl, which opens the dictionary and, unless that is
 * in UTF-8, sets up one iconv converter for each direction. Words travel from Windows-1252 to
 * UTF-8 to the dictionary's character set, and suggestions travel the same way back. A conversion
 * that fails yields an empty optional, which the public methods treat as an unknown word or a
 * suggestion to drop, not as an error.
 */
#include "spell/HunspellDictionary.h"

#include "foundation/CodePage.h"
#include "foundation/Errors.h"
#include "foundation/TextFormat.h"

#include <hunspell.hxx>
#include <iconv.h>

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <system_error>

namespace vt {

namespace {

void CheckFile(const std::string& fileName)
{
  std::error_code error;
  // status() follows symbolic links, so a link to a regular file passes. A directory sets no error
  // code, which is why the message below has a text of its own for that case.
  const auto status = std::filesystem::status(fileName, error);
  if (error || !std::filesystem::is_regular_file(status)) {
    throw EInOutError(FormatText(LookupString("Error opening \"%s\" - %s"),
                                 {fileName, error ? error.message() : LookupString("Not a regular file")}));
  }
  // The limit is 64 << 20 = 67108864 bytes, and a file of exactly that size still passes. The
  // shift back by 20 gives the 64 shown in the message.
  if (std::filesystem::file_size(fileName, error) > static_cast<uintmax_t>(MaxHunspellFileBytes) || error) {
    throw Exception(FormatText(LookupString("%s is too large for a dictionary (limit %s MB)"),
                               {fileName, std::to_string(MaxHunspellFileBytes >> 20)}));
  }
}

// The names affix files give their character set, as iconv knows them.
std::string IconvName(std::string name)
{
  // toupper is undefined for negative values, hence the cast to unsigned char. Upper case has to
  // come before the prefix test: "microsoft-cp1251" becomes "MICROSOFT-CP1251" and then "CP1251".
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (name.starts_with("MICROSOFT-")) name.erase(0, 10);
  return name;
}

bool IsUtf8(const std::string& name) { return name == "UTF-8" || name == "UTF8"; }

// One direction of conversion; nothing when text cannot be converted whole.
class TConverter {
public:
  // iconv_open takes the target character set first and the source second.
  TConverter(const std::string& to, const std::string& from) : handle_(iconv_open(to.c_str(), from.c_str())) {}
  ~TConverter()
  {
    if (Valid()) iconv_close(handle_);
  }
  TConverter(const TConverter&) = delete;
  TConverter& operator=(const TConverter&) = delete;

  // iconv_open reports failure with the value -1 and not with null; such a handle must not be
  // passed to iconv or iconv_close.
  bool Valid() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

  std::optional<std::string> Convert(std::string_view text) const
  {
    // Puts the descriptor back in its initial state, since an earlier conversion may have stopped
    // halfway. The descriptor changes although the method is const, so one converter must not be
    // used by two threads at once.
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    // A first guess with room to spare: 3 bytes of input get 3 * 4 + 8 = 20 bytes of output. The
    // loop below doubles it when that is not enough.
    std::string out(text.size() * 4 + 8, '\0');
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char* to = out.data();
    size_t outLeft = out.size();
    while (inLeft > 0) {
      if (iconv(handle_, &in, &inLeft, &to, &outLeft) == static_cast<size_t>(-1)) {
        // E2BIG means that the output is full, and iconv has already moved in and inLeft past what
        // it converted, so the loop can go on from there. Other errors mean input that is invalid,
        // cut short or without a counterpart in the target set.
        if (errno != E2BIG) return std::nullopt;
        const size_t used = out.size() - outLeft;
        out.resize(out.size() * 2);
        // resize may move the buffer, so the write position is worked out again from the bytes
        // used.
        to = out.data() + used;
        outLeft = out.size() - used;
      }
    }
    out.resize(out.size() - outLeft);
    return out;
  }

private:
  iconv_t handle_;
};

} // namespace

// Owns the library's object and the converters that go with it. The converters exist only when
// Utf8 is false, so that flag has to be tested before either pointer is used.
struct THunspellDictionary::TImpl {
  TImpl(const std::string& affixFile, const std::string& wordFile) : Speller(affixFile.c_str(), wordFile.c_str())
  {
    const std::string charset = IconvName(Speller.get_dict_encoding());
    Utf8 = IsUtf8(charset);
    if (!Utf8) {
      ToDictionary = std::make_unique<TConverter>(charset, "UTF-8");
      FromDictionary = std::make_unique<TConverter>("UTF-8", charset);
      if (!ToDictionary->Valid() || !FromDictionary->Valid()) {
        throw Exception(FormatText(LookupString("%s: the character set %s is not supported"),
                                   {affixFile, Speller.get_dict_encoding()}));
      }
    }
  }

  std::optional<std::string> ToDictionaryText(std::string_view word) const
  {
    const std::string utf8 = Cp1252ToUtf8(word);
    if (Utf8) return utf8;
    return ToDictionary->Convert(utf8);
  }

  std::optional<std::string> FromDictionaryText(const std::string& word) const
  {
    const std::optional<std::string> utf8 = Utf8 ? std::optional<std::string>(word) : FromDictionary->Convert(word);
    if (!utf8) return std::nullopt;
    const std::string bytes = Utf8ToCp1252(*utf8);
    // A character of the suggestion that the code page lacks came back as '?'.
    if (Cp1252ToUtf8(bytes) != *utf8) return std::nullopt;
    return bytes;
  }

  // Mutable because the library's spell and suggest are not const, while Contains and Suggestions
  // are.
  mutable Hunspell Speller;
  bool Utf8 = true;
  std::unique_ptr<TConverter> ToDictionary;
  std::unique_ptr<TConverter> FromDictionary;
};

THunspellDictionary::THunspellDictionary(const std::string& affixFile, const std::string& wordFile)
{
  CheckFile(affixFile);
  CheckFile(wordFile);
  impl_ = std::make_unique<TImpl>(affixFile, wordFile);
}

// Defined here, where TImpl is complete, because unique_ptr needs the full type to delete it.
THunspellDictionary::~THunspellDictionary() = default;

bool THunspellDictionary::Contains(std::string_view word) const
{
  const std::optional<std::string> converted = impl_->ToDictionaryText(word);
  return converted && impl_->Speller.spell(*converted);
}

std::vector<std::string> THunspellDictionary::Suggestions(std::string_view word) const
{
  std::vector<std::string> found;
  const std::optional<std::string> converted = impl_->ToDictionaryText(word);
  if (!converted) return found;
  // A word the dictionary knows is listed itself, as the word lists list it among its sound-alikes.
  if (impl_->Speller.spell(*converted)) found.emplace_back(word);
  // The word itself is left out of the library's suggestions, so it cannot appear a second time
  // after being listed above.
  for (const std::string& suggestion : impl_->Speller.suggest(*converted)) {
    if (std::optional<std::string> bytes = impl_->FromDictionaryText(suggestion); bytes && *bytes != word) {
      found.push_back(std::move(*bytes));
    }
  }
  return found;
}

void THunspellDictionary::Add(std::string_view word)
{
  // A word that the dictionary's character set cannot hold is not added; TSynSpellCheck still
  // finds it in its own set of user words.
  if (const std::optional<std::string> converted = impl_->ToDictionaryText(word)) impl_->Speller.add(*converted);
}

} // namespace vt
