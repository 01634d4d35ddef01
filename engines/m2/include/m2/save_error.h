// The fatal save-error screen that a card failure ends in.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

enum : u32 { SAVE_ERROR_MSG_READ = 0, SAVE_ERROR_MSG_NO_RESPONSE = 1, SAVE_ERROR_MSG_WRITE = 2 };

// The window of archive 22 on the main screen's background 1, and one
// message of a message file of archive 2 drawn on its cells (rows 4-19,
// columns 1-30, from character 32); the full-screen notices share them.
void SaveError_SetUpBackground(void);  // bank C, mode 1, background 1 alone
void SaveError_LoadWindow(void);
void SaveError_DrawMessage(u32 file, u32 message);

// The screen alone: dark, the window and the message drawn, then lit.
void displaySavegameError(u32 message);
[[noreturn]] void playSavegameError(u32 message);

} // namespace QZ_NS
