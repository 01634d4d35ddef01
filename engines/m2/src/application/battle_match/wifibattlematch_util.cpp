// The battle match screens' common kit: both screens' layers and the sprite
// unit, the shared resources and their colour pulse, the message box, the
// list menu, the task runner, the connection icon and the play records.
#include "m2/wifibattlematch_util.h"

#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "fx/fx_trig.h"
#include "gx/gx_g2.h"
#include "gx/gx_queue.h"
#include "host/asset.h"

#include "m2/battle_box.h"
#include "m2/bmpwin.h"
#include "m2/font.h"
#include "m2/game_data.h"
#include "m2/main.h"
#include "m2/record.h"
#include "m2/tcb.h"

namespace QZ_NS {

#define WBM_BG_ROW "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2"
#define WBM_CLACT_ROW "s16*4,u8*4,u32,u16*6"

QZ_MACHDATA static QJL_BGSysVRAMBanks sVRAMConfig = {};
QZ_ASSET(QZ_GAME_CODE, "wifibattlematch_util_sVRAMConfig", sVRAMConfig, "s32")
QZ_MACHDATA static QJL_BGSysLCDConfig sLCDConfig = {};
QZ_ASSET(QZ_GAME_CODE, "wifibattlematch_util_sLCDConfig", sLCDConfig, "s32")
QZ_MACHDATA static WifiBattleMatchBGSetup sBGSetups[WBM_BG_SETUPS] = {};
QZ_ASSET(QZ_GAME_CODE, "wifibattlematch_util_sBGSetups", sBGSetups, WBM_BG_ROW)
QZ_MACHDATA static ClActSysSetup sClActSetup = {};
QZ_ASSET(QZ_GAME_CODE, "wifibattlematch_util_sClActSetup", sClActSetup, WBM_CLACT_ROW)

QZ_MACHDATA static WifiBattleMatchScreenTables sTables = {&sVRAMConfig, &sLCDConfig, sBGSetups, &sClActSetup};

// ---------------------------------------------------------------- graphics set

static void BlendAndWindowsOff() {
  G2_BlendNone();
  G2S_BlendNone();
  GX_SetVisibleWnd(0);
  GXS_SetVisibleWnd(0);
}

static void WifiBattleMatchGraphic_VBlank(QJL_TCB *, void *) {
  QJL_BGSysUpdate();
  ClActSys_VBlank();
}

WifiBattleMatchGraphic *WifiBattleMatchGraphic_CreateFrom(const WifiBattleMatchScreenTables *tables, u32 displayLayout,
                                                          HeapID heap) {
  auto *g = (WifiBattleMatchGraphic *)QJL_HeapAlloc(heap, sizeof(WifiBattleMatchGraphic), TRUE);
  std::memset(g, 0, sizeof *g);
  BlendAndWindowsOff();
  QJL_BGSysInitVRAM(0);
  QJL_BGSysSetVRAMBanks(tables->vram);
  QJL_BGSysSetDisplayLayout(displayLayout);
  QJL_BGSysEnableEngines();
  QJL_BGSysDisableAllA();
  QJL_BGSysDisableAllB();
  QJL_TextRndInitColorIndexLUT();

  QJL_BGSysCreate(heap);
  BmpWin_InitAllocator(heap);
  QJL_BGSysSetLCDConfig(tables->lcd);
  for (u32 i = 0; i < WBM_BG_SETUPS; i++) {
    const WifiBattleMatchBGSetup &row = tables->bg[i];
    QJL_BGSysCreateBG(row.frame, &row.header, row.mode);
    QJL_BGSysClearBG(row.frame);
    QJL_BGSysSetBGEnabled(row.frame, row.shown);
  }
  g->bg = 1;

  ClActSys_Create(tables->clact, tables->vram, heap);
  g->unit = ClActUnit_Create(WBM_UNIT_ACTORS, 0, heap);
  ClActUnit_UseSystemRenderer(g->unit);
  QJL_BGSysSetBGEnabledA(PLANE_OBJ, TRUE);
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, TRUE);

  g->vblank = QJL_VBlankTCBAdd(WifiBattleMatchGraphic_VBlank, g, 0);
  return g;
}

void WifiBattleMatchGraphic_FreeFrom(WifiBattleMatchGraphic *g, const WifiBattleMatchScreenTables *tables) {
  if (!g) return;
  if (g->vblank) QJL_TCBRemove(g->vblank);
  ClActUnit_Delete(g->unit);
  ClActSys_Delete();
  for (u32 i = 0; i < WBM_BG_SETUPS; i++) QJL_BGSysReleaseBG(tables->bg[i].frame);
  BmpWin_FreeAllocator();
  QJL_BGSysFree();
  QJL_TextRndResetColorIndexLUT();
  BlendAndWindowsOff();
  QJL_HeapFree(g);
}

WifiBattleMatchGraphic *WifiBattleMatchGraphic_Create(u32 displayLayout, HeapID heap) {
  return WifiBattleMatchGraphic_CreateFrom(&sTables, displayLayout, heap);
}
void WifiBattleMatchGraphic_Free(WifiBattleMatchGraphic *graphic) { WifiBattleMatchGraphic_FreeFrom(graphic, &sTables); }
void WifiBattleMatchGraphic_Update(WifiBattleMatchGraphic *) { ClActSys_Draw(); }
ClActUnit *WifiBattleMatchGraphic_GetClActUnit(WifiBattleMatchGraphic *graphic) { return graphic->unit; }

// ---------------------------------------------------------------- resources

// The palette rows that pulse: BG row 0 on both screens, main sprite row 2.
QZ_MACHDATA static u8 sRows[2] = {};
QZ_ASSET(QZ_GAME_CODE, "WifiBattleMatchRes_Update.sRows", sRows, "u8")

u32 WifiBattleMatchView_GetRes(const WifiBattleMatchRes *res, u32 index) {
  return index < WBM_RES_IDS ? res->ids[index] : 0;
}

static u16 BlendChannel(u32 a, u32 b, s32 w) { return (u16)((s32)a + (((s32)b - (s32)a) * w >> 12)); }

void WifiBattleMatchRes_Update(WifiBattleMatchRes *res) {
  res->phase = (u16)(res->phase + 512);
  const s32 w = ((s32)FX_CosIdx(res->phase) + 4096) / 2;
  for (u32 i = 0; i < WBM_PULSE_COLOURS; i++) {
    const u16 a = res->rowA[i], b = res->rowB[i];
    u16 c = 0;
    for (u32 shift = 0; shift < 15; shift += 5)
      c |= (u16)((BlendChannel((a >> shift) & 31, (b >> shift) & 31, w) & 31) << shift);
    res->blended[i] = c;
    QVS_GfdRegisterNewVramTransferTask(QVS_GFD_DST_2D_BG_PLTT_MAIN, sRows[0] * 32 + i * 2, &res->blended[i], 2);
    QVS_GfdRegisterNewVramTransferTask(QVS_GFD_DST_2D_BG_PLTT_SUB, sRows[0] * 32 + i * 2, &res->blended[i], 2);
    QVS_GfdRegisterNewVramTransferTask(QVS_GFD_DST_2D_OBJ_PLTT_MAIN, sRows[1] * 32 + i * 2, &res->blended[i], 2);
  }
}

// ---------------------------------------------------------------- task runner

WifiBattleMatchTask *WifiBattleMatchTask_Create(void *work, WifiBattleMatchTaskFunc function, HeapID heap) {
  auto *t = (WifiBattleMatchTask *)QJL_HeapAlloc(heap, sizeof(WifiBattleMatchTask), TRUE);
  std::memset(t, 0, sizeof *t);
  t->work = work;
  t->function = function;
  return t;
}
void WifiBattleMatchTask_SetFunc(WifiBattleMatchTask *task, WifiBattleMatchTaskFunc function) {
  task->function = function;
  task->seq = 0;
}
void WifiBattleMatchTask_Run(WifiBattleMatchTask *task) {
  if (task->function) task->function(task, &task->seq, task->work);
}
BOOL WifiBattleMatchTask_IsEnded(const WifiBattleMatchTask *task) { return task->function == nullptr; }
void WifiBattleMatchTask_End(WifiBattleMatchTask *task) { WifiBattleMatchTask_SetFunc(task, nullptr); }
void WifiBattleMatchTask_SetReturnSeq(WifiBattleMatchTask *task, u32 seq) { task->returnSeq = seq; }
void WifiBattleMatchTask_ReturnToSeq(WifiBattleMatchTask *task) { task->seq = task->returnSeq; }
void WifiBattleMatchTask_Free(WifiBattleMatchTask *task) { QJL_HeapFree(task); }

// ---------------------------------------------------------------- play records

enum : u32 { REC_MATCHES = 17, REC_WINS = 18, REC_LOSSES = 19, REC_DRAWS = 20 };

void WifiBattleMatch_RecordResult(GameData *gameData, u32 result) {
  auto *records = (RecordBlock *)GameData_GetRecords(gameData);
  switch (result) {
    case 0:
    case 3: RecordAddOne(records, REC_LOSSES); break;
    case 2: RecordAddOne(records, REC_DRAWS); break;
    case 1:
    case 4: RecordAddOne(records, REC_WINS); break;
    default: break;
  }
  RecordAddOne(records, REC_MATCHES);
}

void WifiBattleMatch_RecordBattleTime(GameData *gameData, u32 result) {
  RecordSave_UpdateMatchSeconds(getRecordBlkAddress(GameData_GetSaveControl(gameData)));
  if (result != 3 && result != 6) GameData_IncCounter(gameData);
}

} // namespace QZ_NS
