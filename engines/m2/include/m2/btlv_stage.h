// The battle's scenery: the stage (one ground piece per side) and the field
// (the backdrop), chosen from the battle background tables, animated and
// faded towards a colour through their texture palettes.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "m2/btlv_effect_parts.h"
#include "m2/g3d_sys.h"
#include "m2/heap.h"

namespace QZ_NS {

struct QJL_G3DRes;
struct QJL_G3DMdl;
struct QJL_G3DAnm;
struct QJL_G3DActor;
struct QJL_TCB;

enum : u32 {
  BTLV_STAGE_ANIMS = 3,
  BTLV_STAGE_SIDES = 2,
  BTLV_STAGE_ANIM_LOOP = 0,
  BTLV_STAGE_ANIM_TRIGGERED = 1,
  BTLV_STAGE_VANISH_BOTH = 2,
  BTLV_TEXPAL_FADE_TOP = 16,
  BTLV_NONE16 = 0xFFFF,
};

struct BtlvStageAnim {
  s32 mode;
  s32 active;
  FX_fx32 speed;
  s32 framesLeft;
};

// One texture palette fade: levels 0 (as loaded) to 16 (the colour).
struct BtlvTexPalFade {
  u32 count;
  QJL_G3DRes **resources;
  u16 **buffers;
  u8 active;
  u8 level;
  u8 endLevel;
  u8 wait;
  u8 waitReload;
  u16 colour;
  // Storage behind the two pointers (one resource).
  QJL_G3DRes *resource;
  u16 *buffer;
};

struct BtlvStage {
  QJL_G3DRes *models[BTLV_STAGE_SIDES];
  u16 animCount;
  u16 animLists;  // 2, or 1 when both sides share (rotation)
  BtlvStageAnim anims[BTLV_STAGE_SIDES][BTLV_STAGE_ANIMS];
  QJL_G3DAnm *animObjs[BTLV_STAGE_SIDES][BTLV_STAGE_ANIMS];
  QJL_G3DRes *animRes[BTLV_STAGE_SIDES][BTLV_STAGE_ANIMS];
  QJL_G3DMdl *mdl[BTLV_STAGE_SIDES];
  QJL_G3DActor *actors[BTLV_STAGE_SIDES];
  QJL_G3DObjStatus place[BTLV_STAGE_SIDES];
  u32 hidden;  // bit 0 side 0, bit 1 side 1
  BtlvTexPalFade fade;
  HeapID heap;
};

struct BtlvField {
  QJL_G3DRes *model;
  u16 animCount;
  BtlvStageAnim anims[BTLV_STAGE_ANIMS];
  QJL_G3DAnm *animObjs[BTLV_STAGE_ANIMS];
  QJL_G3DRes *animRes[BTLV_STAGE_ANIMS];
  QJL_G3DMdl *mdl;
  QJL_G3DActor *actor;
  QJL_G3DObjStatus place;
  u32 hidden;
  BtlvTexPalFade fade;
  HeapID heap;
  u32 row;                  // the field number, kept for a reload
  QJL_TCB *uploadTask;      // textures still to upload at the V-blank
};

void BtlvStage_StartPaletteFade(BtlvStage *stage, u8 start, u8 end, u8 wait, u16 colour);
BOOL BtlvStage_IsPaletteFading(const BtlvStage *stage);
void BtlvStage_SetVanish(BtlvStage *stage, u32 which, BOOL flag);
void BtlvStage_StartAnimation(BtlvStage *stage, u32 side, u32 animation, FX_fx32 speed, s32 frames);
BOOL BtlvStage_IsAnimating(const BtlvStage *stage);

void BtlvField_Reload(BtlvField *field, u32 fieldCode);
void BtlvField_StartPaletteFade(BtlvField *field, u8 start, u8 end, u8 wait, u16 colour);
BOOL BtlvField_IsPaletteFading(const BtlvField *field);
void BtlvField_SetHidden(BtlvField *field, BOOL flag);

// One frame of a texture palette fade.
void BtlvEffect_UpdateTexPaletteFade(BtlvTexPalFade *fade);

// Shared by the stage and the field (btlv_stage.cpp): a fade record over
// one resource, its start, and the texture palette's size in bytes.
void BtlvTexPalFade_Init(BtlvTexPalFade *fade, QJL_G3DRes *res, HeapID heap);
void BtlvTexPalFade_Free(BtlvTexPalFade *fade);
void BtlvTexPalFade_Start(BtlvTexPalFade *fade, u8 start, u8 end, u8 wait, u16 colour);
// A row of 16-bit entries of a background table member (archive 151), or
// none (and one line naming the table) past the member's rows.
u16 *BtlvBgTable_ReadRow(u32 member, u32 row, u32 entries, HeapID heap, const char *what);

} // namespace QZ_NS
