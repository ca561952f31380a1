// Where the spell check finds its dictionaries on this system.
//
// The dictionary folder option names the folder of the word lists. Its default, the program's folder,
// stands for the installation's data folder (share/vantrel/dictionaries beside the program's bin folder),
// which holds the word list shipped with the program. The user's data folder
// ($XDG_DATA_HOME/Kelmaro/Vantrel/dictionaries) is searched as well and receives the user dictionaries.
// The desktop's own dictionaries are the hunspell folders of the data folders ($XDG_DATA_HOME/hunspell,
// then /usr/local/share/hunspell, /usr/share/hunspell, as far as they exist).
#pragma once

#include "spell/DictionaryList.h"

#include <string>

namespace vt {

TDictionaryFolders SpellCheckFolders(const std::string& dictionaryPath);

} // namespace vt
