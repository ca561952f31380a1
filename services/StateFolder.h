// The folder where the program keeps what it leaves behind between runs: the note of a crash and the
// recovery copies of unsaved documents.
#pragma once

#include <string>

namespace vt {

// "$XDG_STATE_HOME/Kelmaro/Vantrel"; the state home defaults to ~/.local/state, also when the variable
// holds a relative path (which the desktop's rules say to ignore). Read anew on every call.
std::string ProgramStateFolder();

} // namespace vt
