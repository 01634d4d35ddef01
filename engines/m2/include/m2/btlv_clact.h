// The battle view's small 2D sprites: the effect actors that move
// animations add, move, scale and fade; the film studio's turn gauge and
// popup; the lower screen's pointing finger; the party-ball rows.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m2/btlv_efftool.h"
#include "m2/heap.h"

namespace QZ_NS {

struct ClActUnit;
struct ClActor;
struct QJL_TCB;
struct QJL_TCBMgr;
struct QJL_Font;
struct PaletteFade;
struct BtlvScuBallGauge;

enum : u32 {
  BTLV_CLACT_SLOTS = 3,
  BTLV_CLACT_ACTORS = 25,
  BTLV_CLACT_GAUGE_ACTORS = 22,
  BTLV_CLACT_POPUP_BIT = 1u << 31,
  BTLV_BGAUGE_RECORDS = 7,  // six balls and the bar
  BTLV_BGAUGE_BALLS = 6,
};

struct BtlvClactSlot {
  ClActor *actor;  // null: a free slot
  s32 chars, pltt, cells;
};

struct BtlvClact {
  QJL_TCBMgr *tasks;
  ClActUnit *unit;
  BtlvClactSlot slots[BTLV_CLACT_SLOTS];
  u32 moveBusy;  // bits 0-2 and the popup bit
  u32 scaleBusy;
  ClActor *gauge[BTLV_CLACT_GAUGE_ACTORS];
  s32 gaugeChars, gaugePltt, gaugeCells;
  ClActor *popup[2];
  QJL_TCB *popupTask;
  u32 studioMode;
  HeapID heap;
};

// One running move or scale of an effect actor.
struct BtlvClactMove {
  BtlvClact *clact;
  VEC_Vec value;
  u32 slot;
  BtlvEffToolMove move;
  u32 *busy;  // the mask whose bit the motion holds
};

BtlvClact *BtlvClact_Create(QJL_TCBMgr *tasks, HeapID heap, u32 studioMode);
void BtlvClact_Delete(BtlvClact *clact);
void BtlvClact_Draw(void);
s32 BtlvClact_AddActor(BtlvClact *clact, u32 archive, u32 first, s16 x, s16 y, FX_fx32 scaleX, FX_fx32 scaleY);
s32 BtlvClact_AddActorEx(BtlvClact *clact, u32 archive, u32 chars, u32 pltt, u32 cells, u32 anims, s16 x, s16 y,
                         FX_fx32 scaleX, FX_fx32 scaleY);
void BtlvClact_DeleteActor(BtlvClact *clact, s32 slot);
void BtlvClact_StartMove(BtlvClact *clact, s32 slot, s32 type, const VEC_Vec *offset, s32 ticks, s32 wait,
                         s32 repetitions);
void BtlvClact_StartScale(BtlvClact *clact, s32 slot, s32 type, const VEC_Vec *scale, s32 ticks, s32 wait,
                          s32 repetitions);
void BtlvClact_SetAnimSeq(BtlvClact *clact, s32 slot, u32 sequence);
void BtlvClact_StartPalFade(BtlvClact *clact, s32 slot, u8 start, u8 end, s8 wait, u16 colour);
BOOL BtlvClact_IsMoving(BtlvClact *clact);
// The film studio's turn gauge and popup (the view core holds the actors as
// the effect system's opaque handle).
void BtlvClact_SetGauge(void *clact, u32 count, u32 current);
void BtlvClact_ShowPopup(void *clact, u32 message, QJL_Font *font);
BOOL BtlvClact_IsPopupShowing(void *clact);
ClActor *BtlvClact_GetActor(BtlvClact *clact, s32 slot);

struct BtlvFingerCursor {
  ClActUnit *unit;
  ClActor *actor;
  QJL_TCB *task;
  s32 chars, pltt, cells;
  u32 loops;
  u32 tapFrame;
  u32 holdFrames;
  u32 touched;
  u32 step;
  HeapID heap;
};

BtlvFingerCursor *BtlvFingerCursor_Create(PaletteFade *fade, u32 palette, HeapID heap);
void BtlvFingerCursor_Delete(BtlvFingerCursor *cursor);
void BtlvFingerCursor_RemoveActor(BtlvFingerCursor *cursor);
BOOL BtlvFingerCursor_Start(BtlvFingerCursor *cursor, s32 x, s32 y, u32 loops, u32 tapFrame, u32 holdFrames);
u32 BtlvFingerCursor_IsTouched(BtlvFingerCursor *cursor);

struct BtlvBGaugeRecord {
  ClActor *actor;
  s16 targetX;
  s16 homeX;
  s16 step;
  u16 landedSeq;
  s16 delay;
  s16 x, y;
};

struct BtlvBGaugeParam {
  u32 side;
  u32 balls[BTLV_BGAUGE_BALLS];
  u32 studioMode;
};

struct BtlvBGauge {
  ClActUnit *unit;
  s32 chars, cells, pltt;
  BtlvBGaugeRecord records[BTLV_BGAUGE_RECORDS];
  u32 phase;  // 0 slide, 1 settle
  u32 busy;
  u32 loaded;
  u32 player;  // the sound player toggle
  BtlvBGaugeParam param;
  QJL_TCB *task;
  HeapID heap;
};

BtlvBGauge *BtlvBGauge_Create(const BtlvBGaugeParam *param, HeapID heap);
void BtlvBGauge_Delete(BtlvBGauge *gauge);
BOOL BtlvBGauge_IsBusy(BtlvBGauge *gauge);

} // namespace QZ_NS
