// The battle match screens' common kit: the graphics set of both screens,
// the shared resources with their pulsing colours, the bottom message box,
// the framed list menu, the task runner every match flow is written in, the
// connection icon, and the play records written after a match.
#pragma once
#include "base/qz_types.h"
#include "m2/bg_sys.h"
#include "m2/cl_act.h"
#include "m2/heap.h"

namespace QZ_NS {

struct GameData;
struct QJL_TCB;

// One layer of a screen set-up: frame, header, mode, initial visibility.
struct WifiBattleMatchBGSetup {
  u32 frame;
  QJL_BGSysHeader header;
  u32 mode;
  u32 shown;
};
static_assert(sizeof(WifiBattleMatchBGSetup) == 44, "a layer setup");
enum : u32 { WBM_BG_SETUPS = 8, WBM_UNIT_ACTORS = 128 };

// The tables a graphics set is built from; the match screens and the name
// entry each own theirs.
struct WifiBattleMatchScreenTables {
  const QJL_BGSysVRAMBanks *vram;
  const QJL_BGSysLCDConfig *lcd;
  const WifiBattleMatchBGSetup *bg;  // WBM_BG_SETUPS rows
  const ClActSysSetup *clact;
};

struct WifiBattleMatchGraphic {
  u32 bg;  // marks that the BG system exists
  ClActUnit *unit;
  QJL_TCB *vblank;
};

WifiBattleMatchGraphic *WifiBattleMatchGraphic_CreateFrom(const WifiBattleMatchScreenTables *tables, u32 displayLayout,
                                                          HeapID heap);
void WifiBattleMatchGraphic_FreeFrom(WifiBattleMatchGraphic *graphic, const WifiBattleMatchScreenTables *tables);

WifiBattleMatchGraphic *WifiBattleMatchGraphic_Create(u32 displayLayout, HeapID heap);
void WifiBattleMatchGraphic_Free(WifiBattleMatchGraphic *graphic);
void WifiBattleMatchGraphic_Update(WifiBattleMatchGraphic *graphic);
ClActUnit *WifiBattleMatchGraphic_GetClActUnit(WifiBattleMatchGraphic *graphic);

// ---- the shared resources

enum : u32 { WBM_RES_IDS = 6, WBM_PULSE_COLOURS = 16 };
struct WifiBattleMatchRes {
  u32 ids[WBM_RES_IDS];  // palette main, sub; characters main, sub; cells main, sub
  u16 blended[WBM_PULSE_COLOURS];
  u16 rowA[WBM_PULSE_COLOURS];
  u16 rowB[WBM_PULSE_COLOURS];
  u16 phase;
};
u32 WifiBattleMatchView_GetRes(const WifiBattleMatchRes *res, u32 index);
// Once a frame: the pulse between row B and row A of the match palette.
void WifiBattleMatchRes_Update(WifiBattleMatchRes *res);

// ---- the task runner

struct WifiBattleMatchTask;
typedef void (*WifiBattleMatchTaskFunc)(WifiBattleMatchTask *task, u32 *seq, void *work);
struct WifiBattleMatchTask {
  WifiBattleMatchTaskFunc function;
  u32 seq;
  void *work;
  u32 returnSeq;
};
WifiBattleMatchTask *WifiBattleMatchTask_Create(void *work, WifiBattleMatchTaskFunc function, HeapID heap);
void WifiBattleMatchTask_SetFunc(WifiBattleMatchTask *task, WifiBattleMatchTaskFunc function);
void WifiBattleMatchTask_Run(WifiBattleMatchTask *task);
BOOL WifiBattleMatchTask_IsEnded(const WifiBattleMatchTask *task);
void WifiBattleMatchTask_End(WifiBattleMatchTask *task);
void WifiBattleMatchTask_SetReturnSeq(WifiBattleMatchTask *task, u32 seq);
void WifiBattleMatchTask_ReturnToSeq(WifiBattleMatchTask *task);
void WifiBattleMatchTask_Free(WifiBattleMatchTask *task);

// ---- the play records

void WifiBattleMatch_RecordResult(GameData *gameData, u32 result);
void WifiBattleMatch_RecordBattleTime(GameData *gameData, u32 result);

} // namespace QZ_NS
