// Video memory: the display set-up (banks, modes, engines on, which screen
// shows the main engine) and the VRAM manager that hands out a stretch of
// banks in fixed units.
#pragma once
#include "base/qz_types.h"
#include "m1/area_man.h"
#include "m1/main.h"

namespace QZ_NS {

// A bank set-up as the applications' ROM tables hold it (48 bytes).
struct QJL_BGSysVRAMBanks {
  u32 mainBG, mainBGExtPltt, subBG, subBGExtPltt;
  u32 mainOBJ, mainOBJExtPltt, subOBJ, subOBJExtPltt;
  u32 texture, texturePltt;
  u32 mainOBJMapping, subOBJMapping;  // display control bits under 0x00300010
};
static_assert(sizeof(QJL_BGSysVRAMBanks) == 48, "bank set-up");

// A display configuration (16 bytes).
struct QJL_BGSysLCDConfig {
  u32 dispMode, mainBGMode, subBGMode, bg0As3D;
};
static_assert(sizeof(QJL_BGSysLCDConfig) == 16, "display configuration");

void QJL_BGSysInitVRAM(u32 keptBanks);
void QJL_BGSysSetVRAMBanks(const QJL_BGSysVRAMBanks *banks);
void QJL_BGSysSetLCDConfig(const QJL_BGSysLCDConfig *config);
void QJL_BGSysSetLCDConfigForEngine(const QJL_BGSysLCDConfig *config, u32 engine);
void QJL_BGSysEnableEngines(void);
void QJL_BGSysSetDisplayLayout(u32 which);

enum : u32 { VRAMMAN_KIND_OBJ_CHAR = 1 };

struct QJL_VRAMManager {
  QJL_AreaMan *allocator;
  u16 unitSize;
  u16 baseOffset;
};

struct QJL_VRAMAllocation {
  s32 first;  // -1 with count -1: none
  s32 count;
};

// {bank bit, KB} per bank; {mapping value, unit bytes} per mapping mode.
extern u32 vram_man_sVRAMBankSizes[9][2];
extern u32 vram_man_sObjTileMappingBoundaries[5][2];
extern char vram_man_sFileName[32];

u32 QJL_VRAMManagerCalcBankSizeBytes(u32 banks);
u32 QJL_VRAMManagerGetObjTileMappingBoundary(u32 mapping);
QJL_VRAMManager *QJL_VRAMManagerCreate(HeapID heap, u32 kind, u32 banks, u32 reserved, u32 mapping);
void QJL_VRAMManagerFree(QJL_VRAMManager *manager);
void QJL_VRAMManagerAllocInit(QJL_VRAMAllocation *handle);
BOOL QJL_VRAMManagerAllocIsInvalid(const QJL_VRAMAllocation *handle);
BOOL QJL_VRAMManagerAlloc(QJL_VRAMManager *manager, u32 bytes, QJL_VRAMAllocation *handle);
void QJL_VRAMManagerDeAlloc(QJL_VRAMManager *manager, QJL_VRAMAllocation *handle);
u32 QJL_VRAMManagerGetAllocAddress(const QJL_VRAMManager *manager, const QJL_VRAMAllocation *handle);

} // namespace QZ_NS
