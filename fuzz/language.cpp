// Language files come from outside the program: the string-table map and the translation table readers,
// and the language module's version stamp. The first byte chooses the reader; the rest is the file.
#include "foundation/Errors.h"
#include "services/LanguageModule.h"
#include "services/TranslationManager.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

constexpr char Map[] = "#define sSave 1\n#define sPage 3\nBEGIN\n1,\t\"Save\"\n3,\t\"Page %d of %s\"\n";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size == 0) return 0;
  const std::string_view content(reinterpret_cast<const char*>(data) + 1, size - 1);
  vt::TTranslationManager manager;
  try {
    switch (data[0] % 3) {
    case 0:
      manager.LoadMap(content, "Vantrel.drc");
      for (int id = manager.FirstId(); id < manager.FirstId() + 4; ++id) (void)manager.TextOf(id);
      break;
    case 1:
      manager.LoadMap(Map, "Vantrel.drc");
      manager.LoadTable(content, "0407_Deutsch.lrs.txt");
      (void)manager.FindTranslation("Page %d of %s");
      break;
    default: {
      const vt::TLanguageModule module = vt::ReadLanguageModule(content);
      manager.LoadMap(Map, "Vantrel.drc");
      manager.LoadTable(module.Table, "0407_Deutsch.lrs", vt::TLanguageModule::TableFirstLine);
    }
    }
  } catch (const vt::Exception&) {
  }
  return 0;
}
