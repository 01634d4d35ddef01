// The fatal save-error screen that a card failure ends in.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

enum : u32 { SAVE_ERROR_MSG_READ = 0, SAVE_ERROR_MSG_NO_RESPONSE = 1, SAVE_ERROR_MSG_WRITE = 2 };

// The screen alone: dark, the window and the message drawn, then lit.
void displaySavegameError(u32 message);
[[noreturn]] void playSavegameError(u32 message);

} // namespace QZ_NS
