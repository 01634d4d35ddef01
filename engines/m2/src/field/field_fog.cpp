// The field's fog and the controller that loads a zone's fog data.
#include "m2/field_fog.h"

#include <cstdio>
#include <cstring>

#include "gx/g3x.h"

namespace QZ_NS {

// Keeps the fog settings of the field in memory and sends them to the 3D hardware in one go, and
// loads a zone's fog data from an archive. Setters and the offset and shift animation change
// FieldFog and mark it as changed; FieldFog_Flush writes the registers when that mark is set and
// then clears it. FieldFogCtrl works apart from this: a request is noted first, a later
// FieldFogCtrl_Update reads the data, and the getters hand out its values, so a caller has to
// carry them over to FieldFog.
FieldFog *FieldFog_Create(HeapID heap) {
  FieldFog *f = (FieldFog *)QJL_HeapAlloc(heap, sizeof(FieldFog), TRUE);
  f->alpha = 31;
  f->offset = 0x7FFF;
  FieldFog_SetDefaultTable(f);
  return f;
}

void FieldFog_Free(FieldFog *f) { QJL_HeapFree(f); }

void FieldFog_SetEnabled(FieldFog *f, BOOL enabled) {
  f->enabled = (u8)enabled;
  f->changed = 1;
}
void FieldFog_SetAlphaMode(FieldFog *f, u32 mode) {
  f->blendMode = (u8)mode;
  f->changed = 1;
}
void FieldFog_SetDepthShift(FieldFog *f, u32 shift) {
  f->depthShift = (u8)shift;
  f->changed = 1;
}
void FieldFog_SetOffset(FieldFog *f, u32 offset) {
  f->offset = offset;
  f->changed = 1;
}
void FieldFog_SetColor(FieldFog *f, u16 color) {
  f->color = color;
  f->changed = 1;
}
void FieldFog_SetAlpha(FieldFog *f, u32 alpha) {
  f->alpha = (u8)alpha;
  f->changed = 1;
}
void FieldFog_SetTable(FieldFog *f, const u8 *table) {
  std::memcpy(f->table, table, FOG_TABLE_SIZE);
  f->changed = 1;
}
void FieldFog_SetDefaultTable(FieldFog *f) {
  // The second term stretches the ramp to the full 7 bits: entry 8 is 32 + 1 = 33 and entry 31 is
  // 124 + 3 = 127. The changed mark isn't touched, so the table waits for another change to be
  // flushed.
  for (u32 i = 0; i < FOG_TABLE_SIZE; i++) f->table[i] = (u8)(4 * i + 4 * i / 32);
}
BOOL FieldFog_IsEnabled(const FieldFog *f) { return f->enabled; }
u32 FieldFog_GetDepthShift(const FieldFog *f) { return f->depthShift; }

// Replaces an animation still running. Nothing moves until FieldFog_Update, and with 0 frames no
// step is taken, so the targets are not applied.
void FieldFog_AnimateEx(FieldFog *f, s32 startOffset, s32 targetOffset, s32 startShift, s32 targetShift,
                        u32 frames) {
  f->anim.counter = 0;
  f->anim.frames = (u16)frames;
  f->anim.startOffset = startOffset;
  f->anim.offsetDelta = targetOffset - startOffset;
  f->anim.startShift = startShift;
  f->anim.shiftDelta = targetShift - startShift;
}

void FieldFog_Animate(FieldFog *f, s32 targetOffset, s32 targetShift, u32 frames) {
  // Starting from the present values lets a new animation take over from an unfinished one without
  // a jump.
  FieldFog_AnimateEx(f, (s32)f->offset, targetOffset, f->depthShift, targetShift, frames);
}

BOOL FieldFog_IsAnimationRunning(const FieldFog *f) { return f->anim.counter < f->anim.frames; }

void FieldFog_Update(FieldFog *f) {
  FieldFogAnimation &a = f->anim;
  if (a.counter >= a.frames) return;
  a.counter++;
  // Worked out from the start each time, so rounding doesn't add up: from 400 to 1000 in 30
  // frames, step 15 gives 600 * 15 / 30 + 400 = 700, and step 30 is exactly the target.
  f->offset = (u32)(a.offsetDelta * a.counter / a.frames + a.startOffset);
  f->depthShift = (u8)(a.shiftDelta * a.counter / a.frames + a.startShift);
  f->changed = 1;
}

void FieldFog_Flush(FieldFog *f) {
  if (!f->changed) return;
  G3X_SetFog(f->enabled, f->blendMode, f->depthShift, (int)f->offset);
  G3X_SetFogColor(f->color, f->alpha);
  // G3X_SetFogTable takes words, so the bytes are copied into an aligned array instead of casting
  // the pointer.
  u32 table[FOG_TABLE_SIZE / 4];
  std::memcpy(table, f->table, sizeof table);
  G3X_SetFogTable(table);
  f->changed = 0;
}

// ---------------------------------------------------------------- the zone's fog data

FieldFogCtrl *FieldFogCtrl_Create(HeapID heap) {
  FieldFogCtrl *c = (FieldFogCtrl *)QJL_HeapAlloc(heap, sizeof(FieldFogCtrl), TRUE);
  c->staticLight = FOG_NONE;
  c->arc = QJL_ArcSysCreateFileHandle(ARC_FOG, heap);
  return c;
}

void FieldFogCtrl_Free(FieldFogCtrl *c) {
  QJL_ArcToolFree(c->arc);
  FieldFogCtrl_Reset(c);
  QJL_HeapFree(c);
}

void FieldFogCtrl_Reset(FieldFogCtrl *c) {
  if (c->data) QJL_HeapFree(c->data);
  c->data = nullptr;
  c->staticLight = FOG_NONE;
  c->loadRequested = 0;
}

void FieldFogCtrl_RequestLoad(FieldFogCtrl *c, u32 member, u32 staticLight, s32 wait) {
  // FOG_NONE or the member requested last starts no load, but the static light below is replaced
  // either way.
  if (member != FOG_NONE && member != c->member) {
    c->loadRequested = 1;
    c->member = (u16)member;
    c->wait = (s8)wait;
  }
  c->staticLight = staticLight;
}

void FieldFogCtrl_Update(FieldFogCtrl *c, HeapID heap) {
  if (!c->loadRequested) return;
  // A wait of 3 loads at the third update, and a wait of 0 or 1 at the next one.
  if (--c->wait > 0) return;
  u32 length = 0;
  void *data = QJL_ArcToolReadHeapNewLZGetLen(c->arc, c->member, TRUE, heap, &length);
  // Cleared whether or not the read worked, so a failed load isn't tried again and the block from
  // before stays in use.
  c->loadRequested = 0;
  if (data && length < sizeof(FieldFogData)) {
    std::fprintf(stderr, "qzport: fog data %u is %u bytes, shorter than its 8: no zone fog\n", (unsigned)c->member,
                 (unsigned)length);
    QJL_HeapFree(data);
    data = nullptr;
  }
  if (!data) return;
  // A second request without a reset would lose the block it replaces.
  if (c->data) QJL_HeapFree(c->data);
  // The controller now owns the block; FieldFogCtrl_Reset or the next successful load frees it.
  c->data = (FieldFogData *)data;
}

BOOL FieldFogCtrl_IsLoadRequest(const FieldFogCtrl *c) { return c->loadRequested; }
BOOL FieldFogCtrl_CheckArc(const FieldFogCtrl *c) { return c->data != nullptr; }
BOOL FieldFogCtrl_IsStaticLightExists(const FieldFogCtrl *c) { return c->staticLight != FOG_NONE; }
// FOG_NONE stands for no data, so callers should test for it before using the value as an offset.
u32 FieldFogCtrl_GetFogParam0(const FieldFogCtrl *c) { return c->data ? c->data->offset : FOG_NONE; }
u32 FieldFogCtrl_GetFogParam1(const FieldFogCtrl *c) { return c->data ? c->data->slope : FOG_NONE; }
u32 FieldFogCtrl_GetStaticLightIndex(const FieldFogCtrl *c) { return c->staticLight; }

} // namespace QZ_NS
