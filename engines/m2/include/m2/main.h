// The engine's entry, its start-up, the main loop and the application
// frame's small services.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/random.h"
#include "m2/tcb.h"

namespace QZ_NS {

// Declares the application's start, its main loop and the small per-frame services that work over
// one shared block, sWork. That block holds a random number context and two task managers, one for
// each blanking interrupt; the two TCBAdd functions take a task function, its work pointer and a
// priority. A single callback with its own work pointer can be set, run and reset apart from those
// tasks.
enum : u32 {
  ARC_COUNT = 308,
  ARC_PATH_SLOT = 8,
  HEAP_ID_COUNT = 193,
  HBLANK_TASKS = 4,
  VBLANK_TASKS = 16,
  VRAM_TRANSFER_TASKS = 48,
  EXTRA_HEAP_BYTES = 0x7E00,
};

// The frame's work block (heap 0).
struct QJL_FrameWork {
  MATHRandContext32 lc;
  QJL_TCBMgr *hblank;
  void *hblankMem;
  QJL_TCBMgr *vblank;
  void *vblankMem;
};

// The work pointer is untyped, so the function must cast it to the type that was registered with
// it.
typedef void (*QJL_VBlankCallback)(void *work);

extern QJL_FrameWork *sWork;
extern u32 sVBlankCount;
extern HEAP_SETUP HEAP_SETUP_QVT[2];
extern HEAP_SETUP HEAP_SETUP_QVW[2];
// The 308 path slots as the ROM gives them, and the table over them.
extern char VARC_PATH_LIST[ARC_COUNT][ARC_PATH_SLOT];
// A slot in the list is 8 bytes, so a path has at most 7 characters before its terminator; 308
// slots take 2464 bytes.
extern const char *sVarcPaths[ARC_COUNT];

void VantorMain(void);
void SystemInit(void);
void QJLAppInit(void);
void QJLAppInstallIrqs(void);
void QJLAppUpdate(void);
void QJLAppMainLoopPass(void);
void GameInit(void);
void GameUpdate(void);
void GameUpdateVBlank(void);
void SystemUpdateVBlank(void);
void QJLAppIRQHBlank(void);
void QJLAppIRQVBlank(void);
u32 QJL_VBlankUpdate(void);
QJL_TCB *QJL_VBlankTCBAdd(QJL_TCBFunc fn, void *work, u32 priority);
QJL_TCB *QJL_HBlankTCBAdd(QJL_TCBFunc fn, void *work, u32 priority);
QJL_TCBMgr *QJL_VBlankGetTCBMgr(void);
void QJL_HBlankTCBUpdate(void);
BOOL QJL_VBlankSetCallback(QJL_VBlankCallback fn, void *work);
void QJL_VBlankResetCallback(void);
void QJL_VBlankExecCallback(void);
void QJL_RandomInit(void);
u32 QJL_RandomLC(u32 limit);
u32 QJL_RandomLCAlt(u32 limit);
void PortGame_PinLC(void);
void QJL_SndSetVolumeControlCallbacks(void);
void QJL_SndMute(void *arg);
void QJL_SndSetMaxVol(void *arg);
BOOL QJL_SndIsVolumeControlCallbackSet(void);
const char *QJL_ArcSysGetResourcePath(u32 arc);
void SetMainMemoryPriorityBlocked(s32 flag);
BOOL IsMainMemoryPriorityFree(void);
void Machine_ProcessExitRequest(void);
void OnExitRequest(void *arg);
void QjlUse_NoOpFrameHook(void);
void setMonoSnd(void *trainerData);
void BuildVarcPathTable(void);

} // namespace QZ_NS
