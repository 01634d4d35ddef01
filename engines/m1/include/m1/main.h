// The engine's entry, its start-up, the main loop and the application
// frame's small services.
#pragma once
#include "base/qz_types.h"

struct FS_File;

namespace QZ_NS {

typedef u16 HeapID;
struct QJL_TCB;
struct QJL_TCBMgr;
typedef void (*QJL_TCBFunc)(QJL_TCB *task, void *work);

enum : u32 {
  ARC_COUNT = 235,
  ARC_PATH_SLOT = 8,
  ROOT_HEAPS = 2,
  HEAP_ID_COUNT = 173,
  HBLANK_TASKS = 4,
  VBLANK_TASKS = 16,
  VRAM_TRANSFER_TASKS = 48,
  EXTRA_HEAP_BYTES = 0x7E00,
};

// The three words of a linear congruential generator.
struct MATHRandContext32 {
  u64 x;
  u64 mul;
  u64 add;
};

// The application record (heap 0).
struct QJL_FrameWork {
  MATHRandContext32 lc;
  QJL_TCBMgr *hblank;
  void *hblankMem;
  QJL_TCBMgr *vblank;
  void *vblankMem;
};

// A root heap's row of the ROM's heap tables.
struct HEAP_SETUP {
  u32 size;
  u32 unused;
};

typedef void (*QJL_VBlankCallback)(void *work);

extern QJL_FrameWork *sWork;
extern u32 sVBlankCount;
extern HEAP_SETUP main_HEAP_SETUP_QVT[ROOT_HEAPS];
extern HEAP_SETUP main_HEAP_SETUP_QVW[ROOT_HEAPS];
// The 235 path slots as the ROM gives them, and the table over them.
extern char main_VARC_PATH_LIST[ARC_COUNT][ARC_PATH_SLOT];
extern const char *sVarcPaths[ARC_COUNT];
// This unit's source name, from the ROM.
extern char main_sFileName[32];

void VantorMain(void);
void VantorStartUp(void);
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
u32 MATH_Rand32(MATHRandContext32 *context, u32 limit);
void QJL_RandomInitLC(MATHRandContext32 *context);
void QJL_RandomInit(void);
u32 QJL_RandomLC(u32 limit);
u32 QJL_RandomLCAlt(u32 limit);
void PortGame_PinLC(void);
void QJL_SndSetVolumeControlCallbacks(void);
void QJL_SndMute(void *arg);
void QJL_SndSetMaxVol(void *arg);
BOOL QJL_SndIsVolumeControlCallbackSet(void);
const char *QJL_ArcSysGetResourcePath(u32 arc);
BOOL QJL_ArcSysInitRawHandle(FS_File *file, u32 arc);
void *QJL_ArcSysReadRawResource(u32 arc, HeapID heap, u32 offset, u32 size);
BOOL IsMainMemoryPriorityFree(void);
void Machine_ProcessExitRequest(void);
void OnExitRequest(void *arg);
void QjlUse_NoOpFrameHook(void);
void setMonoSnd(const void *trainerData);
void BuildVarcPathTable(void);

} // namespace QZ_NS
