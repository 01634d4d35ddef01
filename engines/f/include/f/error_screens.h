// The plain text screens outside the game's flow: the save-erase screen
// and the save-status notice after the title, the fatal backup and cartridge screens, and the screen
// that ends a link and resets after a failure during it.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct ApplicationManager;
struct ApplicationManagerTemplate;

// The load check's bits: main data, extra block 1 and the recordings, each
// damaged in one copy (low bit) or in both (high bit).
enum : u32 {
  SAVE_STATUS_MAIN_ONE = 1u << 0,
  SAVE_STATUS_MAIN_BOTH = 1u << 1,
  SAVE_STATUS_EXTRA_ONE = 1u << 2,
  SAVE_STATUS_EXTRA_BOTH = 1u << 3,
  SAVE_STATUS_RECORDINGS_ONE = 1u << 4,
  SAVE_STATUS_RECORDINGS_BOTH = 1u << 5,
  SAVE_STATUS_NO_MESSAGE = 0xFFFFFFFFu,
};

// The notice's next message of its bank for the bits left, clearing the
// bits it covers; SAVE_STATUS_NO_MESSAGE when none is left.
u32 SaveStatusNotice_NextMessage(u32 *bits);

int SaveStatusNoticeApp_Init(ApplicationManager *manager, int *state);
int SaveStatusNoticeApp_Main(ApplicationManager *manager, int *state);
int SaveStatusNoticeApp_Exit(ApplicationManager *manager, int *state);

// Asks twice before erasing the save; always ends in a reset.
int EraseSaveDataApp_Init(ApplicationManager *manager, int *state);
int EraseSaveDataApp_Main(ApplicationManager *manager, int *state);
[[noreturn]] int EraseSaveDataApp_Exit(ApplicationManager *manager, int *state);

// Fatal screens: one message, then frames forever.
[[noreturn]] void sub_0209A74C(u32 heapId);
[[noreturn]] void ErrorScreen_CartridgeRemoved(u32 heapId);
[[noreturn]] void ErrorScreen_BackupWriteFailed(u32 heapId, u32 code);
// Ends the link, waits for A and resets; a nested call returns at once.
void ErrorMessageReset_PrintErrorAndReset(void);

} // namespace QZ_NS
