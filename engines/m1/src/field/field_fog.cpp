// The field fog and its zone loader. The fog record is ROM input: one
// shorter than its two words reads as none.
#include "m1/field_fog.h"

#include <cstring>

#include "base/machine_mem.h"
#include "gx/g3x.h"
#include "host/asset.h"

namespace QZ_NS {

// Keeps the fog settings in memory and sends them to the 3D engine only when something has
// changed. Setters and a running animation mark the FieldFog dirty, and FieldFog_Flush writes the
// whole set and clears the mark, so it belongs after the frame's FieldFog_Update. The animation
// blends offset and depth shift in a straight line over a number of frames. FieldFogCtrl works
// apart from this: it counts down a requested load, reads one archive member and offers its first
// two words, or FIELD_FOG_NONE when it holds no data.
QZ_MACHDATA char field_fog_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "field_fog_sFileName", field_fog_sFileName, "u8")

FieldFog *FieldFog_Create(HeapID heap) {
  auto *f = (FieldFog *)QJL_HeapAllocate(heap, sizeof(FieldFog), TRUE, field_fog_sFileName, __LINE__);
  f->alpha = 31;
  f->offset = 0x7FFF;
  FieldFog_SetDefaultTable(f);
  return f;
}

void FieldFog_Free(FieldFog *fog) { QJL_HeapFree(fog); }

// Does not mark the fog dirty, so a table set here goes out with the next change that does.
void FieldFog_SetDefaultTable(FieldFog *fog) {
  // Rises by 4 an entry plus 1 more every eighth: entry 8 is 32 + 1 = 33, entry 31 is 124 + 3 =
  // 127.
  for (u32 i = 0; i < FIELD_FOG_TABLE_SIZE; i++) fog->densityTable[i] = (u8)(4 * i + i / 8);
}

void FieldFog_SetEnabled(FieldFog *fog, BOOL enabled) { fog->enabled = (u8)enabled, fog->dirty = 1; }
void FieldFog_SetAlphaMode(FieldFog *fog, u32 mode) { fog->alphaMode = (u8)mode, fog->dirty = 1; }
void FieldFog_SetDepthShift(FieldFog *fog, u32 shift) { fog->depthShift = (u8)shift, fog->dirty = 1; }
void FieldFog_SetOffset(FieldFog *fog, s32 offset) { fog->offset = offset, fog->dirty = 1; }
void FieldFog_SetColor(FieldFog *fog, u16 color) { fog->color = color, fog->dirty = 1; }
void FieldFog_SetAlpha(FieldFog *fog, u32 alpha) { fog->alpha = (u8)alpha, fog->dirty = 1; }
u8 FieldFog_GetDepthShift(const FieldFog *fog) { return fog->depthShift; }

// Starts from the current offset and shift, so a call during a running animation carries on from
// where it stands. With frames 0 nothing runs and both stay as they are.
void FieldFog_Animate(FieldFog *fog, s32 endOffset, u32 endShift, u32 frames) {
  FieldFogAnimation_Set(&fog->animation, fog->offset, endOffset, fog->depthShift, endShift, frames);
}

// The start values themselves are not applied, as FieldFog_Update steps before it reads. From 0 to
// 100 over 4 frames the offsets are 25, 50, 75 and 100.
void FieldFog_AnimateEx(FieldFog *fog, s32 startOffset, s32 endOffset, u32 startShift, u32 endShift, u32 frames) {
  FieldFogAnimation_Set(&fog->animation, startOffset, endOffset, (u16)startShift, endShift, frames);
}

BOOL FieldFog_IsAnimationRunning(const FieldFog *fog) { return FieldFogAnimation_IsRunning(&fog->animation); }

void FieldFog_Update(FieldFog *fog) {
  if (!fog || !FieldFogAnimation_IsRunning(&fog->animation)) return;
  FieldFogAnimation_Step(&fog->animation);
  fog->offset = FieldFogAnimation_CalcFogOffset(&fog->animation);
  fog->depthShift = (u8)FieldFogAnimation_CalcFogDepthShift(&fog->animation);
  fog->dirty = 1;
}

void FieldFog_Flush(FieldFog *fog) {
  if (!fog || !fog->dirty) return;
  G3X_SetFog(fog->enabled, fog->alphaMode, fog->depthShift, fog->offset);
  G3X_SetFogColor(fog->color, fog->alpha);
  u32 table[FIELD_FOG_TABLE_SIZE / 4];
  // The byte table is copied into words because G3X_SetFogTable takes a u32 array.
  std::memcpy(table, fog->densityTable, sizeof table);
  G3X_SetFogTable(table);
  fog->dirty = 0;
}

// ---------------------------------------------------------------- the blend

void FieldFogAnimation_Set(FieldFogAnimation *a, s32 startOffset, s32 endOffset, u32 startShift, u32 endShift,
                           u32 frames) {
  a->frame = 0;
  a->frameCount = (u16)frames;
  a->startOffset = startOffset;
  a->offsetChange = endOffset - startOffset;
  a->startShift = (s32)startShift;
  // The difference is signed so the shift can also fall: from 5 to 2 gives -3.
  a->shiftChange = (s32)(u16)endShift - (s32)startShift;
}

BOOL FieldFogAnimation_IsRunning(const FieldFogAnimation *a) { return a->frame < a->frameCount; }

void FieldFogAnimation_Step(FieldFogAnimation *a) {
  if (a->frame < a->frameCount) a->frame++;
}

// A count of 0 gives the end value.
static s32 Blend(s32 start, s32 change, u32 frame, u32 count) {
  // Widened to 64 bits so the product cannot overflow before the divide, which cuts toward zero:
  // start 100, change -30, frame 1 of 4 gives 100 - 7 = 93. At the last frame the result is
  // exactly the end value.
  return count ? (s32)((s64)change * frame / (s64)count) + start : start + change;
}

s32 FieldFogAnimation_CalcFogOffset(const FieldFogAnimation *a) {
  return Blend(a->startOffset, a->offsetChange, a->frame, a->frameCount);
}

u32 FieldFogAnimation_CalcFogDepthShift(const FieldFogAnimation *a) {
  return (u32)Blend(a->startShift, a->shiftChange, a->frame, a->frameCount) & 0xFFFF;
}

// --------------------------------------------------------------- the loader

FieldFogCtrl *FieldFogCtrl_Create(HeapID heap) {
  auto *c = (FieldFogCtrl *)QJL_HeapAllocate(heap, sizeof(FieldFogCtrl), TRUE, field_fog_sFileName, __LINE__);
  c->staticLight = FIELD_FOG_NONE;
  // The handle stays open for the life of the control and serves each load; FieldFogCtrl_Reset
  // leaves it alone.
  c->arc = QJL_ArcSysCreateFileHandle(FIELD_FOG_ARCHIVE, heap);
  return c;
}

void FieldFogCtrl_Free(FieldFogCtrl *ctrl) {
  if (ctrl->arc) QJL_ArcToolFree(ctrl->arc);
  // Frees the loaded record, so it must run before the control itself is freed.
  FieldFogCtrl_Reset(ctrl);
  QJL_HeapFree(ctrl);
}

void FieldFogCtrl_Reset(FieldFogCtrl *ctrl) {
  if (!ctrl) return;
  if (ctrl->data) QJL_HeapFree(ctrl->data);
  ctrl->data = nullptr;
  ctrl->staticLight = FIELD_FOG_NONE;
  // Drops a load still counting down, so it cannot bring data back after the reset.
  ctrl->pending = 0;
}

void FieldFogCtrl_RequestLoad(FieldFogCtrl *ctrl, u32 member, u32 staticLight, u32 delay) {
  if (!ctrl) return;
  // FIELD_FOG_NONE leaves the loaded data and any waiting load as they are; only the static light
  // below changes. Another member replaces a waiting one and restarts its countdown.
  if (member != FIELD_FOG_NONE) {
    ctrl->pending = 1;
    ctrl->member = (u16)member;
    ctrl->countdown = (s8)delay;
  }
  ctrl->staticLight = staticLight;
}

void FieldFogCtrl_Update(FieldFogCtrl *ctrl, HeapID heap) {
  if (!ctrl || !ctrl->pending) return;
  // Counts down before testing, so delays 0 and 1 both load on the next update and 3 loads on the
  // third. The count is an s8, so the longest delay is 127.
  if (--ctrl->countdown > 0) return;
  // Cleared before the checks, so a load that fails is not tried again. The old record is freed
  // first too, and after a failure both parameters read FIELD_FOG_NONE.
  ctrl->pending = 0;
  if (ctrl->data) QJL_HeapFree(ctrl->data);
  ctrl->data = nullptr;
  if (!ctrl->arc || ctrl->member >= QJL_ArcToolGetDataMax(ctrl->arc)) return;
  u32 length = 0;
  void *data = QJL_ArcToolReadHeapNewLZGetLen(ctrl->arc, ctrl->member, TRUE, heap, &length);
  // Eight bytes cover the two words read by the parameter getters, so data that is not null can be
  // indexed at 0 and 1.
  if (data && length < 8) {
    QJL_HeapFree(data);
    data = nullptr;
  }
  ctrl->data = (u32 *)data;
}

// Turns false once the countdown ends, whether or not the load gave any data.
BOOL FieldFogCtrl_IsLoadRequest(const FieldFogCtrl *ctrl) { return ctrl->pending != 0; }
BOOL FieldFogCtrl_IsStaticLightExists(const FieldFogCtrl *ctrl) { return ctrl->staticLight != FIELD_FOG_NONE; }
u32 FieldFogCtrl_GetStaticLightIndex(const FieldFogCtrl *ctrl) { return ctrl->staticLight; }
u32 FieldFogCtrl_GetFogParam0(const FieldFogCtrl *ctrl) { return ctrl->data ? ctrl->data[0] : FIELD_FOG_NONE; }
u32 FieldFogCtrl_GetFogParam1(const FieldFogCtrl *ctrl) { return ctrl->data ? ctrl->data[1] : FIELD_FOG_NONE; }

} // namespace QZ_NS
