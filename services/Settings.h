// The settings of the program: the store, every key with its default, the editing options and the window
// placement.
#pragma once

#include "services/DesignerSetup.h"
#include "services/ProgramSetup.h"
#include "services/SettingsKeys.h"
#include "services/WindowPlacement.h"
