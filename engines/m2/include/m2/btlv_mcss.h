// The battle's creature and trainer sprites: one multi-cell sprite per view
// position, placed and scaled by battle style, with shadows, hiding,
// mirroring, flat drawing, cries, the substitute image, transformation,
// swaps, and the motions move animations run on them.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m2/heap.h"
#include "m2/mcss.h"

namespace QZ_NS {

struct PartyVsk;
struct QJL_TCB;
struct QJL_TCBMgr;

enum : u32 {
  BTLV_MCSS_SLOTS = 14,
  BTLV_MCSS_POS_MAX = 13,  // trainers stand at 8-13
  BTLV_MCSS_CREATURES = 8,
  BTLV_MCSS_NO_POS = 255,
  BTLV_MCSS_KINDS = 8,
};

// Style flags.
enum : u8 {
  BTLV_MCSS_STYLE_TRIPLE = 1 << 0,
  BTLV_MCSS_STYLE_ROTATION = 1 << 1,
  BTLV_MCSS_STYLE_SIDE_TURNING = 1 << 2,
  BTLV_MCSS_STYLE_SHADOWS = 1 << 3,
};

// The busy masks, in the record's order.
enum BtlvMcssBusy : u32 {
  BTLV_MCSS_BUSY_POSITION,
  BTLV_MCSS_BUSY_SCALE_OFFSET,
  BTLV_MCSS_BUSY_ROTATION,
  BTLV_MCSS_BUSY_SCALE,
  BTLV_MCSS_BUSY_SHADOW_SCALE_OFFSET,
  BTLV_MCSS_BUSY_BLINK,
  BTLV_MCSS_BUSY_ALPHA,
  BTLV_MCSS_BUSY_LEVEL,
};

// The generation counters, in the record's order (not the masks').
enum BtlvMcssGeneration : u32 {
  BTLV_MCSS_GEN_POSITION,
  BTLV_MCSS_GEN_SCALE_OFFSET,
  BTLV_MCSS_GEN_SCALE,
  BTLV_MCSS_GEN_SHADOW_SCALE_OFFSET,
  BTLV_MCSS_GEN_ROTATION,
  BTLV_MCSS_GEN_BLINK,
  BTLV_MCSS_GEN_ALPHA,
  BTLV_MCSS_GEN_LEVEL,
};

// Slot flags.
enum : u32 {
  BTLV_MCSS_FLAG_SUBSTITUTE = 1 << 0,
  BTLV_MCSS_FLAG_RARE = 1 << 1,
  BTLV_MCSS_FLAG_SUBSTITUTE_IMAGE = 1 << 2,
  BTLV_MCSS_FLAG_RECORD_178 = 1 << 3,
  BTLV_MCSS_FLAG_FAMOUS = 1 << 4,
};

// Slot state bits.
enum : u16 {
  BTLV_MCSS_STATE_BLINK_LOCK = 1 << 0,
  BTLV_MCSS_STATE_STATUS_LOOK = 1 << 1,
  BTLV_MCSS_STATE_FLAT = 1 << 2,
  BTLV_MCSS_STATE_IDLE_SHIFT = 3,
  BTLV_MCSS_STATE_IDLE_MASK = 3 << 3,
  BTLV_MCSS_STATE_WAS_HIDDEN = 1 << 5,
  BTLV_MCSS_STATE_RESET_HIDDEN = 1 << 6,
  BTLV_MCSS_STATE_FADE_OWNED = 1 << 7,
  BTLV_MCSS_STATE_FADE_STARTED = 1 << 8,
  BTLV_MCSS_STATE_CHANGED = 1 << 9,
  BTLV_MCSS_STATE_SAVED_HIDDEN = 1 << 10,
  BTLV_MCSS_STATE_RESTART = 1 << 11,
  BTLV_MCSS_STATE_SHADOWS = 1 << 12,
};

// Hide modes.
enum : u32 {
  BTLV_MCSS_SHOW,
  BTLV_MCSS_HIDE,
  BTLV_MCSS_TOGGLE,
  BTLV_MCSS_HIDE_REMEMBER,
  BTLV_MCSS_SHOW_REMEMBERED,
};

struct BtlvMcssSlot {
  MCSS *sprite;  // null: a free slot
  MCSSLoadInfo loadInfo;
  QJL_TCB *task;  // the idle animation
  u32 species;
  u32 form;
  u32 personality;
  u16 weight;
  u16 hpColour;
  u32 ball;
  u32 flags;
  u32 animationWatched;
  u32 viewPos;
  u16 state;
  s32 statusLevel;
  s32 statusStep;
  s32 statusCounter;
};

struct BtlvMcss {
  QJL_TCBMgr *tasks;
  MCSSSys *sys;
  BtlvMcssSlot slots[BTLV_MCSS_SLOTS];
  u8 styleFlags;
  u32 busy[BTLV_MCSS_KINDS];
  s32 flatAll;
  FX_fx32 sideScale[2];
  HeapID heap;
  u8 generation[BTLV_MCSS_KINDS][BTLV_MCSS_SLOTS];
};

// One entry of the species' shadow table.
struct BtlvMcssShadow {
  u16 key;  // bits 0-13 species, bit 14 side, bit 15 shown
  s16 x;
  s16 z;
  s16 rotation;
};

enum : u16 {
  BTLV_MCSS_SHADOW_SPECIES = 0x3FFF,
  BTLV_MCSS_SHADOW_SIDE = 1 << 14,
  BTLV_MCSS_SHADOW_SHOWN = 1 << 15,
};

BtlvMcss *BtlvMcss_Create(s32 style, QJL_TCBMgr *tasks, HeapID heap);
void BtlvMcss_Delete(BtlvMcss *mcss);
BOOL BtlvMcss_Exists(BtlvMcss *mcss, u32 pos);
void BtlvMcss_AddVoskel(BtlvMcss *mcss, PartyVsk *data, u32 pos);
void BtlvMcss_AddTrainer(BtlvMcss *mcss, u32 trainerType, u32 pos);
void BtlvMcss_Remove(BtlvMcss *mcss, u32 pos);
void BtlvMcss_Main(BtlvMcss *mcss);
void BtlvMcss_Draw(BtlvMcss *mcss);
void BtlvMcss_SetShadows(BtlvMcss *mcss, BOOL flag);
void BtlvMcss_SetShadowVanish(BtlvMcss *mcss, u32 pos, BOOL noShadow);
void BtlvMcss_SetSideScale(BtlvMcss *mcss, FX_fx32 side0, FX_fx32 side1);
void BtlvMcss_SetPosition(BtlvMcss *mcss, u32 pos, FX_fx32 x, FX_fx32 y, FX_fx32 z);
void BtlvMcss_GetDefaultPos(BtlvMcss *mcss, VEC_Vec *out, u32 pos);
void BtlvMcss_GetDefaultPosForStyle(VEC_Vec *out, u32 pos, s32 style);
FX_fx32 BtlvMcss_GetDefaultScale(BtlvMcss *mcss, u32 pos, BOOL flat);
void BtlvMcss_SetFlat(BtlvMcss *mcss, u32 pos);
void BtlvMcss_ClearFlat(BtlvMcss *mcss, u32 pos);
void BtlvMcss_SetFlatAll(BtlvMcss *mcss);
void BtlvMcss_ClearFlatAll(BtlvMcss *mcss);
void BtlvMcss_SetReverse(BtlvMcss *mcss, u32 pos, BOOL flag);
u32 BtlvMcss_GetVanish(BtlvMcss *mcss, u32 pos);
void BtlvMcss_SetVanish(BtlvMcss *mcss, u32 pos, u32 mode);
void BtlvMcss_SaveVanish(BtlvMcss *mcss);
void BtlvMcss_RestoreVanish(BtlvMcss *mcss);
void BtlvMcss_SetAnimPause(BtlvMcss *mcss, u32 pos, u32 mode);
void BtlvMcss_SetAnimSpeed(BtlvMcss *mcss, u32 pos, FX_fx32 speed);
BOOL BtlvMcss_SetAnimation(BtlvMcss *mcss, u32 pos, u32 animation);
void BtlvMcss_WatchAnimationEnd(BtlvMcss *mcss, u32 pos);
u32 BtlvMcss_IsAnimationSet(BtlvMcss *mcss, u32 pos);
void BtlvMcss_StartPaletteFade(BtlvMcss *mcss, u32 pos, u8 start, u8 end, s8 wait, u16 colour);
u32 BtlvMcss_PlayCry(BtlvMcss *mcss, u32 pos, s32 pitch, s32 volume, s32 option1, s32 option2, s32 option3);
void BtlvMcss_SetSubstitute(BtlvMcss *mcss, u32 pos, BOOL on, BOOL mark);
void BtlvMcss_Transform(BtlvMcss *mcss, u32 source, u32 target);
void BtlvMcss_ReloadSprite(BtlvMcss *mcss, u32 pos, const MCSSLoadInfo *info);
void BtlvMcss_ChangeVoskel(BtlvMcss *mcss, u32 pos, PartyVsk *data);
BOOL BtlvMcss_CheckChanged(BtlvMcss *mcss, u32 pos);
void BtlvMcss_SwapPositions(BtlvMcss *mcss, u32 a, u32 b);
void BtlvMcss_ResetPosition(BtlvMcss *mcss, u32 pos);
u32 BtlvMcss_GetFlags(BtlvMcss *mcss, u32 pos);
u32 BtlvMcss_GetBall(BtlvMcss *mcss, u32 pos);
u32 BtlvMcss_GetWeight(BtlvMcss *mcss, u32 pos);
BOOL BtlvMcss_IsNoBounce(BtlvMcss *mcss, u32 pos);
u8 BtlvMcss_GetStopCellFlags(BtlvMcss *mcss, u32 pos);
BOOL BtlvMcss_IsBusy(BtlvMcss *mcss, u32 pos);
BOOL BtlvMcss_IsAnyBusy(BtlvMcss *mcss);
// Fills the load info of the creature for the position's side and hands the
// sprite system its personality for the spotted pattern.
void BtlvMcss_SetupVoskelLoadInfo(BtlvMcss *mcss, MCSSLoadInfo *info, u32 pos, PartyVsk *data);
// The animation-end callback every creature sprite gets (the living look).
void BtlvMcss_OnAnimationEnd(uintptr_t slotIndex, u32 frame);

} // namespace QZ_NS
