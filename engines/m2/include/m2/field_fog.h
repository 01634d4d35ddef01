// The overworld's fog: its settings written to the 3D hardware only when
// they change, stepped animations of its start and slope, and the zone's
// fog data loaded after a zone change.
#pragma once
#include "base/qz_types.h"
#include "m2/arc.h"
#include "m2/heap.h"

namespace QZ_NS {

// FOG_NONE does not fit FieldFogCtrl.member: cut to 16 bits it reads 0xFFFF, so it has to be
// compared while the value is still 32 bits wide.
enum : u32 { ARC_FOG = 80, FOG_TABLE_SIZE = 32, FOG_NONE = 0x0FFFFFFF };

// The goal is kept as a signed distance from the start, so offset and shift can fall as well as
// rise: going from offset 300 to 100 gives a delta of -200.
struct FieldFogAnimation {
  u16 counter;
  u16 frames;
  s32 startOffset;
  s32 offsetDelta;
  s32 startShift;
  s32 shiftDelta;
};
static_assert(sizeof(FieldFogAnimation) == 20, "the fog animation");

struct FieldFog {
  u8 enabled;
  u8 blendMode;
  u8 depthShift;
  u8 alpha;
  u32 offset;
  u16 color;
  u8 table[FOG_TABLE_SIZE];
  FieldFogAnimation anim;
  // Links the setters to FieldFog_Flush: a setting altered without marking it here gives the flush
  // no reason to write it.
  u32 changed;
};

// A zone's fog data as read: the fog offset and slope.
struct FieldFogData {
  u32 offset;
  u32 slope;
};

struct FieldFogCtrl {
  u8 loadRequested;
  s8 wait;
  u16 member;
  FieldFogData *data;
  // Kept in 32 bits, unlike member, because ZONE_NO_STATIC_LIGHT needs more than 16.
  u32 staticLight;
  QJL_ArcTool *arc;
};

FieldFog *FieldFog_Create(HeapID heap);
void FieldFog_Free(FieldFog *fog);
void FieldFog_SetEnabled(FieldFog *fog, BOOL enabled);
void FieldFog_SetAlphaMode(FieldFog *fog, u32 mode);
void FieldFog_SetDepthShift(FieldFog *fog, u32 shift);
void FieldFog_SetOffset(FieldFog *fog, u32 offset);
void FieldFog_SetColor(FieldFog *fog, u16 color);
void FieldFog_SetAlpha(FieldFog *fog, u32 alpha);
void FieldFog_SetTable(FieldFog *fog, const u8 *table);
void FieldFog_SetDefaultTable(FieldFog *fog);
BOOL FieldFog_IsEnabled(const FieldFog *fog);
u32 FieldFog_GetDepthShift(const FieldFog *fog);
// Takes targets only, so the blend has to begin at the fog's present offset and shift;
// FieldFog_AnimateEx names the start as well.
void FieldFog_Animate(FieldFog *fog, s32 targetOffset, s32 targetShift, u32 frames);
void FieldFog_AnimateEx(FieldFog *fog, s32 startOffset, s32 targetOffset, s32 startShift, s32 targetShift,
                        u32 frames);
BOOL FieldFog_IsAnimationRunning(const FieldFog *fog);
void FieldFog_Update(FieldFog *fog);
void FieldFog_Flush(FieldFog *fog);

FieldFogCtrl *FieldFogCtrl_Create(HeapID heap);
void FieldFogCtrl_Free(FieldFogCtrl *ctrl);
void FieldFogCtrl_Reset(FieldFogCtrl *ctrl);
// No heap is passed here, so the read is left to FieldFogCtrl_Update, which receives one; wait
// must fit a signed byte.
void FieldFogCtrl_RequestLoad(FieldFogCtrl *ctrl, u32 member, u32 staticLight, s32 wait);
void FieldFogCtrl_Update(FieldFogCtrl *ctrl, HeapID heap);
BOOL FieldFogCtrl_IsLoadRequest(const FieldFogCtrl *ctrl);
BOOL FieldFogCtrl_CheckArc(const FieldFogCtrl *ctrl);
BOOL FieldFogCtrl_IsStaticLightExists(const FieldFogCtrl *ctrl);
u32 FieldFogCtrl_GetFogParam0(const FieldFogCtrl *ctrl);
u32 FieldFogCtrl_GetFogParam1(const FieldFogCtrl *ctrl);
u32 FieldFogCtrl_GetStaticLightIndex(const FieldFogCtrl *ctrl);

} // namespace QZ_NS
