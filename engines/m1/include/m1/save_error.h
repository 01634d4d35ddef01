// The save error screen: when the backup memory can't be read or written
// the save control is dropped, one message shows on a window of the main
// screen, and the game waits for the system's reset. Its window and
// message are the online notice's too.
#pragma once
#include "base/qz_types.h"
#include "m1/arc.h"
#include "m1/heap.h"
#include "m1/strbuf.h"

namespace QZ_NS {

// The message entries: a read failed; a write found the card not
// responding; another write failure.
enum : u32 { SAVE_ERROR_READ = 0, SAVE_ERROR_NO_RESPONSE = 1, SAVE_ERROR_WRITE = 2 };

void showSavegameMainError(int);
void showSavegameAltError(int timeout);
[[noreturn]] void playSavegameError(u32 kind);
void displaySavegameError(u32 kind);
void displayLightBlueErrorWindow(void);
void loadDisplayPositionFont(u32 kind);

// The main screen for the error window: background 1 alone on bank C, no
// windows, no mosaic, no blending.
void ErrorWindow_SetUp(void);
// The window's characters, screen and palette, read on `heap`.
void ErrorWindow_Load(HeapID heap);
// Entry `entry` of message file `file` over rows 4-19, columns 1-30.
void ErrorWindow_Print(u32 file, u32 entry, HeapID heap);
// The same window from other files; `compressed` for packed ones.
void ErrorWindow_LoadFiles(ARCID arc, u32 charFile, u32 screenFile, u32 paletteFile, BOOL compressed, HeapID heap);
// `text` (none: only the window) over the same rows and columns.
void ErrorWindow_Draw(const QJL_StrBuf *text, HeapID heap);

} // namespace QZ_NS
