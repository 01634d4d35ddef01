// The engine's main function and its loop: start-up, then one pass per two
// vertical blanks; the first application chosen from the last reset; the
// lid, the soft reset and the link errors.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct OverlayManager;
struct OverlayManagerTemplate;
struct SaveData;

// What every main application receives.
struct MainArgs {
  s32 first;
  s32 resetKind;  // 0 cold start, 1 after a soft reset
  SaveData *saveData;
};

struct MainLoop {
  s32 loadedOverlay;
  OverlayManager *manager;
  s32 pendingOverlay;
  const OverlayManagerTemplate *pendingTemplate;
  MainArgs args;
};

extern MainLoop gMainLoop;

void VantorMain(void);
// Start-up, as the main function runs it before its loop.
void VantorStartUp(void);
// One pass of the loop.
void MainLoopPass(void);

void InitSystemForTheGame(void);
void Sys_InitHeaps(void);
void InitGraphicMemory(void);
void Main_ResetOverlayManager(void);
// Queues the next main application (a second one before a pass replaces
// the first).
void RegisterMainOverlay(s32 overlayId, const OverlayManagerTemplate *tmpl);
void Main_RunOverlayManager(void);
void InitializeMainRNG(void);
void HandleVQHLidAction(void);
[[noreturn]] void DoSoftReset(s32 resetKind);
void Sys_SetSleepDisableFlag(u8 bits);
void Sys_ClearSleepDisableFlag(u8 bits);
void sub_0201A728(u8 bits);
void sub_0201A738(u8 bits);
void sub_0201A4B0(u8 kind);
// The file read whole into a block of the heap; null when it can't be.
void *Sys_AllocAndReadFile(u32 heapId, const char *path);
// The file read whole into the caller's buffer of `size` bytes, when it fits.
BOOL sub_0201A3F8(const char *path, void **bufferSlot, u32 size);
void sub_0201A430(void);
// The per-frame callback run after the frame's last wait; null disables it.
void Main_SetVBlankIntrCB(void (*callback)(void *), void *arg);
// Installs a horizontal-blank callback (FALSE when one is installed
// already); null removes it.
BOOL Main_SetHBlankIntrCB(void (*callback)(void *), void *arg);
void HBlankInterruptDisable(void);
// The save-error screen's vertical-blank function: the check flag and the
// DMA wait only.
void sub_0201A0E0(void);
// The marker of a save being written, on the heap's end.
void sub_0201A748(u32 heapId);
void sub_0201A774(void);
BOOL sub_0201A79C(void);
void Init_Timer3(void);
u64 Timer3_GetTicks(void);
u64 sub_020254FC(void);
u64 sub_02025504(u64 ticks);

} // namespace QZ_NS
