// The field's copy of the 3D fog, written to the hardware only when it
// changed, with an offset and slope blend over frames; and the loader of
// the zone's fog record and static light index after a map change.
#pragma once
#include "base/qz_types.h"
#include "m1/arc.h"
#include "m1/heap.h"

namespace QZ_NS {

enum : u32 {
  FIELD_FOG_TABLE_SIZE = 32,
  FIELD_FOG_ARCHIVE = 81,
  FIELD_FOG_NONE = 0x0FFFFFFF,
};

struct FieldFogAnimation {
  u16 frame;
  u16 frameCount;
  s32 startOffset, offsetChange;
  s32 startShift, shiftChange;
};

struct FieldFog {
  u8 enabled;
  u8 alphaMode;
  u8 depthShift;
  u8 alpha;
  s32 offset;
  u16 color;
  u8 densityTable[FIELD_FOG_TABLE_SIZE];
  FieldFogAnimation animation;
  u32 dirty;
};

struct FieldFogCtrl {
  u8 pending;
  s8 countdown;
  u16 member;
  u32 *data;  // owned; none until loaded
  u32 staticLight;
  QJL_ArcTool *arc;
};

FieldFog *FieldFog_Create(HeapID heap);
void FieldFog_Free(FieldFog *fog);
// 4i + i / 8; the record isn't marked changed.
void FieldFog_SetDefaultTable(FieldFog *fog);
// Each setter marks the record to be written at the next flush.
void FieldFog_SetEnabled(FieldFog *fog, BOOL enabled);
void FieldFog_SetAlphaMode(FieldFog *fog, u32 mode);
void FieldFog_SetColor(FieldFog *fog, u16 color);
// 0-31.
void FieldFog_SetAlpha(FieldFog *fog, u32 alpha);
// Where the fog starts, 0-0x7FFF, and its slope (the low byte kept).
void FieldFog_SetOffset(FieldFog *fog, s32 offset);
void FieldFog_SetDepthShift(FieldFog *fog, u32 shift);
u8 FieldFog_GetDepthShift(const FieldFog *fog);
void FieldFog_Animate(FieldFog *fog, s32 endOffset, u32 endShift, u32 frames);
void FieldFog_AnimateEx(FieldFog *fog, s32 startOffset, s32 endOffset, u32 startShift, u32 endShift, u32 frames);
BOOL FieldFog_IsAnimationRunning(const FieldFog *fog);
// Per frame, and in the first render phase; both take none.
void FieldFog_Update(FieldFog *fog);
void FieldFog_Flush(FieldFog *fog);

// A blend over 0 frames doesn't run and changes nothing.
void FieldFogAnimation_Set(FieldFogAnimation *a, s32 startOffset, s32 endOffset, u32 startShift, u32 endShift,
                           u32 frames);
BOOL FieldFogAnimation_IsRunning(const FieldFogAnimation *a);
void FieldFogAnimation_Step(FieldFogAnimation *a);
s32 FieldFogAnimation_CalcFogOffset(const FieldFogAnimation *a);
u32 FieldFogAnimation_CalcFogDepthShift(const FieldFogAnimation *a);

// The loader: archive 81 open from creation to its free.
FieldFogCtrl *FieldFogCtrl_Create(HeapID heap);
void FieldFogCtrl_Free(FieldFogCtrl *ctrl);
void FieldFogCtrl_Reset(FieldFogCtrl *ctrl);
// Member 0x0FFFFFFF only sets the static light index; a delay of 1 loads
// on the next update.
void FieldFogCtrl_RequestLoad(FieldFogCtrl *ctrl, u32 member, u32 staticLight, u32 delay);
void FieldFogCtrl_Update(FieldFogCtrl *ctrl, HeapID heap);
BOOL FieldFogCtrl_IsLoadRequest(const FieldFogCtrl *ctrl);
// The zone's static light: 0x0FFFFFFF none.
u32 FieldFogCtrl_GetStaticLightIndex(const FieldFogCtrl *ctrl);
BOOL FieldFogCtrl_IsStaticLightExists(const FieldFogCtrl *ctrl);
// The record's two words, for the weather; 0x0FFFFFFF while no record (or
// too short a one) is loaded.
u32 FieldFogCtrl_GetFogParam0(const FieldFogCtrl *ctrl);
u32 FieldFogCtrl_GetFogParam1(const FieldFogCtrl *ctrl);

} // namespace QZ_NS
