// The battle stage: the two ground pieces the creatures stand on, their
// looping or triggered animations, hiding and the texture palette fade that
// the field shares.
#include "m2/btlv_stage.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx_vec.h"
#include "gfd/gfd_vram.h"
#include "gx/g3x.h"
#include "gx/gx_queue.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/g3d_object.h"
#include "m2/palette_fade.h"

namespace QZ_NS {

// The side 0 and side 1 ground pieces' translations.
QZ_MACHDATA static VEC_Vec GROUND_POSITIONS[2] = {};
QZ_ASSET(QZ_GAME_CODE, "btlv_stage_GROUND_POSITIONS", GROUND_POSITIONS, "s32")

namespace {

enum : u32 {
  ARC_BG_TABLE = 151,
  ARC_BATTLE_3D = 11,
  MEMBER_STAGES = 2,
  // Entry 0 is followed by groups of eight, two sides for each of four seasons. The first group
  // names the models, the later ones animations: 1 + 4 * 8 = 33.
  STAGE_ENTRIES = 33,
  STYLE_DOUBLE = 1,
  STYLE_TRIPLE = 2,
  STYLE_ROTATION = 3,
  ROTATION_MODEL = 353,
  ROTATION_ANIM = 354,
  STUDIO_STAGE = 27,
  SEASONS = 4,
};

constexpr FX_fx32 kOneFrame = 4096;
// In fixed point 4096 is 1.0, so doubles scale the ground by about 1.2 and triples by 1.5.
constexpr FX_fx32 kScaleDouble = 4915, kScaleTriple = 6144, kScaleSingle = 4096;
// 10.0 for side 0 and -15.0 for side 1, replacing the table's z in rotation battles.
constexpr FX_fx32 kRotationZ[2] = {40960, -61440};

// A missing row or an index past its end reads as an absent entry, so callers have one case to
// test.
u16 StageEntry(const u16 *row, u32 at) { return row && at < STAGE_ENTRIES ? row[at] : (u16)BTLV_NONE16; }

QJL_G3DRes *ReadModel(u32 member, HeapID heap) {
  return QJL_G3DResAdopt(QJL_ArcSysReadHeapNew(ARC_BATTLE_3D, member, heap), heap, "a battle scenery model");
}

// Looping animations advance one frame a call and ignore the other fields. Triggered ones run at
// their own speed while active.
void StepAnim(QJL_G3DActor *actor, u16 slot, BtlvStageAnim *a) {
  if (a->mode == BTLV_STAGE_ANIM_LOOP) {
    QJL_G3DActorStepAnmFrameLoop(actor, slot, kOneFrame);
    return;
  }
  if (!a->active) return;
  QJL_G3DActorStepAnmFrame(actor, slot, a->speed);
  // Counted after the step, so a start with 0 frames still moves once, the same as with 1.
  if (--a->framesLeft <= 0) a->active = 0;
}

} // namespace

// ---------------------------------------------------------------- shared

u16 *BtlvBgTable_ReadRow(u32 member, u32 row, u32 entries, HeapID heap, const char *what) {
  u32 length = 0;
  u8 *file = (u8 *)QJL_ArcSysReadHeapNewLZGetLen(ARC_BG_TABLE, member, FALSE, heap | HEAPID_TAIL, &length);
  const u32 rowBytes = entries * 2;
  // Division rounds down, so an incomplete row at the end does not count. A stage row takes 33 * 2
  // = 66 bytes.
  if (!file || row >= length / rowBytes) {
    // None was already reported by whoever read the background row.
    if (row != BTLV_NONE16)
      std::fprintf(stderr, "qzport: battle %s %u is past the table's %u rows; nothing is drawn\n", what, row,
                   file ? length / rowBytes : 0);
    if (file) QJL_HeapFree(file);
    return nullptr;
  }
  // The caller gets a copy of the single row and must free it; the whole file is released here.
  u16 *out = (u16 *)QJL_HeapAlloc(heap | HEAPID_TAIL, rowBytes, FALSE);
  std::memcpy(out, file + row * rowBytes, rowBytes);
  QJL_HeapFree(file);
  return out;
}

void BtlvTexPalFade_Init(BtlvTexPalFade *f, QJL_G3DRes *res, HeapID heap) {
  std::memset(f, 0, sizeof *f);
  f->count = 1;
  f->resource = res;
  // These point into the record itself, so it must not be copied or moved after this.
  f->resources = &f->resource;
  f->buffers = &f->buffer;
  const G3dTextureBlock *tex = res ? QJL_G3DResGetTexData(res) : nullptr;
  // The palette size counts units of 8 bytes, or four colours: 64 units are 512 bytes and 256
  // colours.
  if (tex && tex->plttSize) f->buffer = (u16 *)QJL_HeapAlloc(heap, (u32)tex->plttSize * 8, TRUE);
}

// Frees the blend buffer only. The resource belongs to whoever passed it in.
void BtlvTexPalFade_Free(BtlvTexPalFade *f) {
  if (f->buffer) QJL_HeapFree(f->buffer);
  f->buffer = nullptr;
  f->resource = nullptr;
  f->active = 0;
}

void BtlvTexPalFade_Start(BtlvTexPalFade *f, u8 start, u8 end, u8 wait, u16 colour) {
  f->level = start > BTLV_TEXPAL_FADE_TOP ? (u8)BTLV_TEXPAL_FADE_TOP : start;
  f->endLevel = end > BTLV_TEXPAL_FADE_TOP ? (u8)BTLV_TEXPAL_FADE_TOP : end;
  // With no initial wait, the next update already applies the start level.
  f->wait = 0;
  f->waitReload = wait;
  f->colour = colour;
  f->active = 1;
}

void BtlvEffect_UpdateTexPaletteFade(BtlvTexPalFade *f) {
  if (!f || !f->active) return;
  if (f->wait != 0) {
    f->wait--;
    return;
  }
  // A reload of 2 lets two calls pass between steps, so the level changes on every third call.
  f->wait = f->waitReload;
  for (u32 i = 0; i < f->count; i++) {
    QJL_G3DRes *res = f->resources[i];
    G3dTextureBlock *tex = res ? QJL_G3DResGetTexData(res) : nullptr;
    if (!tex || !f->buffers[i] || !tex->plttSize) continue;
    const u32 colours = (u32)tex->plttSize * 4;
    // Blends from the resource's own palette into the separate buffer, so successive levels do not
    // add up and level 0 can restore the original colours.
    BlendColors((const u16 *)QVS_G3dGetPlttData(tex), f->buffers[i], colours, f->level, f->colour);
    QVS_GfdRegisterNewVramTransferTask(QVS_GFD_DST_3D_TEX_PLTT, QVS_GfdGetPlttKeyAddr(tex->plttKey), f->buffers[i],
                                       colours * 2);
  }
  // Tested after the blend, so the end level is still applied: a fade from 4 to 6 blends at 4, 5
  // and 6.
  if (f->level == f->endLevel) f->active = 0;
  else if (f->level < f->endLevel) f->level++;
  else f->level--;
}

// ---------------------------------------------------------------- stage

BtlvStage *BtlvStage_Create(s32 style, u32 number, u32 season, HeapID heap, u32 studioMode) {
  BtlvStage *s = (BtlvStage *)QJL_HeapAlloc(heap, sizeof(BtlvStage), TRUE);
  s->heap = heap;
  s->animLists = 2;
  if (studioMode == 1 || studioMode == 2) number = STUDIO_STAGE;
  if (season >= SEASONS) season = 0;
  const FX_fx32 scale = style == STYLE_DOUBLE ? kScaleDouble : style == STYLE_TRIPLE ? kScaleTriple : kScaleSingle;
  for (u32 side = 0; side < BTLV_STAGE_SIDES; side++) {
    QJL_G3DObjStatus &p = s->place[side];
    p.trans = GROUND_POSITIONS[side];
    p.scale = {scale, scale, scale};
    MTX_Identity33(&p.rotate);
    if (style == STYLE_ROTATION) p.trans.z = kRotationZ[side];
  }
  const BOOL rotation = style == STYLE_ROTATION;
  u16 *row = rotation ? nullptr : BtlvBgTable_ReadRow(MEMBER_STAGES, number, STAGE_ENTRIES, heap, "stage");
  // Without a row the stage has no models or animations, but the record is still usable: the other
  // methods skip its null pointers.
  if (!rotation && !row) {
    BtlvTexPalFade_Init(&s->fade, nullptr, heap);
    return s;
  }
  u32 models[2] = {ROTATION_MODEL, ROTATION_MODEL};
  if (!rotation) {
    // If side 0 has no model for this season, both sides fall back to season 0, and so do the
    // animations below.
    if (StageEntry(row, 1 + 2 * season) == BTLV_NONE16) season = 0;
    models[0] = StageEntry(row, 1 + 2 * season);
    models[1] = StageEntry(row, 2 + 2 * season);
  }
  for (u32 side = 0; side < BTLV_STAGE_SIDES; side++)
    s->models[side] = models[side] == BTLV_NONE16 ? nullptr : ReadModel(models[side], heap);
  // Textures are uploaded from side 0's model alone, and both sides' models are created against
  // that resource.
  if (s->models[0]) QJL_G3DResUploadTexData(s->models[0]);
  for (u32 side = 0; side < BTLV_STAGE_SIDES; side++)
    if (s->models[side]) s->mdl[side] = QJL_G3DMdlCreate(s->models[side], 0, s->models[0]);

  if (rotation) {
    // One animation resource serves both sides in rotation battles. It stays idle until
    // BtlvStage_StartAnimation.
    s->animLists = 1;
    s->animRes[0][0] = ReadModel(ROTATION_ANIM, heap);
    if (s->animRes[0][0]) {
      s->animCount = 1;
      s->anims[0][0] = s->anims[1][0] = {BTLV_STAGE_ANIM_TRIGGERED, 0, 0, 0};
    }
  } else {
    for (u32 j = 1; j <= BTLV_STAGE_ANIMS; j++) {
      // Side 0 decides whether an animation exists. Absent ones take no slot, so the numbering has
      // no gaps. For season 2 and j = 1 the entries are 13 and 14.
      if (StageEntry(row, 1 + 8 * j + 2 * season) == BTLV_NONE16) continue;
      const u32 k = s->animCount++;
      for (u32 side = 0; side < BTLV_STAGE_SIDES; side++) {
        const u16 member = StageEntry(row, 1 + side + 8 * j + 2 * season);
        s->animRes[side][k] = member == BTLV_NONE16 ? nullptr : ReadModel(member, heap);
        s->anims[side][k] = {BTLV_STAGE_ANIM_LOOP, 0, 0, 0};
      }
    }
  }
  for (u32 side = 0; side < BTLV_STAGE_SIDES; side++) {
    if (!s->mdl[side]) continue;
    for (u32 k = 0; k < s->animCount; k++) {
      QJL_G3DRes *res = s->animRes[s->animLists == 1 ? 0 : side][k];
      s->animObjs[side][k] = res ? QJL_G3DAnmCreate(s->mdl[side], res, 0) : nullptr;
    }
    s->actors[side] = QJL_G3DActorCreate(s->mdl[side], s->animCount ? s->animObjs[side] : nullptr, s->animCount);
    for (u16 k = 0; k < s->animCount; k++)
      if (s->animObjs[side][k]) QJL_G3DActorBindAnm(s->actors[side], k);
  }
  BtlvTexPalFade_Init(&s->fade, s->models[0], heap);
  // The row's first eight entries double as the edge-marking colours.
  if (row) G3X_SetEdgeColorTable((const GXRgb *)row);
  if (row) QJL_HeapFree(row);
  return s;
}

// Users go before what they use: actors, then animations and models, then the resources. The
// resources have their own loop because side 1 may still refer to side 0's.
void BtlvStage_Delete(BtlvStage *s) {
  if (!s) return;
  for (u32 side = 0; side < BTLV_STAGE_SIDES; side++) {
    if (s->actors[side]) QJL_G3DActorFree(s->actors[side]);
    for (QJL_G3DAnm *a : s->animObjs[side])
      if (a) QJL_G3DAnmFree(a);
    if (s->mdl[side]) QJL_G3DMdlFree(s->mdl[side]);
  }
  for (u32 side = 0; side < BTLV_STAGE_SIDES; side++)
    for (QJL_G3DRes *r : s->animRes[side])
      if (r) QJL_G3DResFree(r);
  if (s->models[0]) QJL_G3DResFreeTexData(s->models[0]);
  for (QJL_G3DRes *r : s->models)
    if (r) QJL_G3DResFree(r);
  // Can follow the resources, since it clears the resource pointer without reading through it.
  BtlvTexPalFade_Free(&s->fade);
  QJL_HeapFree(s);
}

void BtlvStage_Main(BtlvStage *s) {
  if (!s) return;
  for (u32 side = 0; side < BTLV_STAGE_SIDES; side++)
    for (u16 k = 0; k < s->animCount; k++)
      if (s->actors[side] && s->animObjs[side][k]) StepAnim(s->actors[side], k, &s->anims[side][k]);
  BtlvEffect_UpdateTexPaletteFade(&s->fade);
}

void BtlvStage_Draw(BtlvStage *s) {
  if (!s) return;
  // Hiding affects drawing only; a hidden side's animations keep running in BtlvStage_Main.
  for (u32 side = 0; side < BTLV_STAGE_SIDES; side++)
    if (s->actors[side] && !(s->hidden & (1u << side))) QJL_G3DSysDrawObj(s->actors[side], &s->place[side]);
}

void BtlvStage_StartPaletteFade(BtlvStage *s, u8 start, u8 end, u8 wait, u16 colour) {
  if (s) BtlvTexPalFade_Start(&s->fade, start, end, wait, colour);
}

BOOL BtlvStage_IsPaletteFading(const BtlvStage *s) { return s && s->fade.active; }

void BtlvStage_SetVanish(BtlvStage *s, u32 which, BOOL flag) {
  if (!s) return;
  // BOTH gives the bits of both sides, 0 or 1 gives one bit, and another value changes nothing.
  const u32 bits = which == BTLV_STAGE_VANISH_BOTH ? 3u : which < 2 ? 1u << which : 0u;
  if (flag) s->hidden |= bits;
  else s->hidden &= ~bits;
}

// Affects triggered animations only, and starting one that is still running overwrites its speed
// and remaining frames.
void BtlvStage_StartAnimation(BtlvStage *s, u32 side, u32 animation, FX_fx32 speed, s32 frames) {
  if (!s || side >= BTLV_STAGE_SIDES || animation >= s->animCount) return;
  BtlvStageAnim &a = s->anims[side][animation];
  if (a.mode != BTLV_STAGE_ANIM_TRIGGERED) return;
  a.active = 1;
  a.speed = speed;
  a.framesLeft = frames;
}

// Looping animations are left out, as they never end and a wait on them would not either.
BOOL BtlvStage_IsAnimating(const BtlvStage *s) {
  if (!s) return FALSE;
  for (u32 side = 0; side < BTLV_STAGE_SIDES; side++)
    for (u32 k = 0; k < s->animCount; k++)
      if (s->anims[side][k].mode == BTLV_STAGE_ANIM_TRIGGERED && s->anims[side][k].active) return TRUE;
  return FALSE;
}

} // namespace QZ_NS
