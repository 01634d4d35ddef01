// The stage's performers: each participant's creature drawing with its
// props and shadow, placed from stage coordinates every frame.
#include "m2/sta_act_vosk.h"

#include <cstdio>

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "host/asset.h"

#include "m2/billboard_actor.h"
#include "m2/main.h"
#include "m2/musical_draw.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/sta_act_item.h"
#include "m2/sta_act_stage.h"
#include "m2/sta_acting.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

// The sound of each item effect kind.
QZ_MACHDATA static u32 STA_ACT_VOSK_ITEM_SE[STA_ACT_ITEM_EFFECT_KINDS];
QZ_ASSET(QZ_GAME_CODE, "sta_act_vosk_STA_ACT_VOSK_ITEM_SE", STA_ACT_VOSK_ITEM_SE, "u32")

namespace {

constexpr FX_fx32 kFx = 4096;
constexpr FX_fx32 kStageTop = 192 * kFx;

enum : u32 {
  PARAM_FIXED = 16,
  PARAM_NEVER_MIRRORED = 34,
  ITEM_PARTICLE = 53,
  EFFECT_STEPS = 180,
  SPIN_STEPS = 192,
  GLANCE_START = 150,
  GLANCE_MIRROR = 120,
  GLANCE_RESTART = 125,
  SHADOW_ALPHA = 30,
};

// The product is taken in 64 bits because two fx32 values can overflow 32 before the shift drops
// the extra 12 fraction bits: 8192 (2.0) times 2048 (0.5) gives 4096 (1.0).
FX_fx32 Mul(FX_fx32 a, FX_fx32 b) { return (FX_fx32)(((s64)a * b) >> 12); }

// The width and height scale of the species that differ from 1.0.
void SpeciesScale(u16 species, VEC_Vec *scale) {
  struct Rule {
    u16 species, x, y;
  };
  static const Rule kRules[] = {
      {232, 4019, 4096}, {388, 4032, 4096}, {508, 4032, 4096}, {75, 4044, 4096}, {205, 4044, 4096},
      {245, 4044, 4096}, {45, 4160, 4096}, {322, 4160, 4096}, {449, 4160, 4044}, {622, 4032, 4044}, {9, 4096, 4044},
      {33, 4096, 4044}, {61, 4096, 4044}, {65, 4096, 4044}, {76, 4096, 4044}, {122, 4096, 4044}, {123, 4096, 4044},
      {141, 4096, 4044}, {214, 4096, 4044}, {235, 4096, 4044}, {253, 4096, 4044}, {256, 4096, 4044},
      {264, 4096, 4044}, {277, 4096, 4044}, {286, 4096, 4044}, {315, 4096, 4044}, {347, 4096, 4044},
      {434, 4096, 4044}, {444, 4096, 4044}, {630, 4096, 4044}, {37, 4096, 4057}, {215, 4096, 4057},
      {219, 4096, 4057}, {362, 4096, 4057}, {592, 4096, 4057}, {612, 4096, 4057}, {18, 4096, 4070}, {53, 4096, 4070},
      {126, 4096, 4070}, {128, 4096, 4070}, {156, 4096, 4070}, {157, 4096, 4070}, {181, 4096, 4070},
      {208, 4096, 4070}, {246, 4096, 4070}, {248, 4096, 4070}, {308, 4096, 4070}, {354, 4096, 4070},
      {378, 4096, 4070}, {393, 4096, 4070}, {398, 4096, 4070}, {419, 4096, 4070}, {460, 4096, 4070},
      {546, 4096, 4070}, {561, 4096, 4070}, {623, 4096, 4070}, {643, 4096, 4070}, {38, 4096, 4083},
      {288, 4096, 4083},
  };
  *scale = {kFx, kFx, kFx};
  // A species missing from the table keeps 1.0 on every axis, and z stays 1.0 for the listed ones
  // too. Species 232 gets a width of 4019 / 4096, about 0.98.
  for (const Rule &r : kRules)
    if (r.species == species) {
      scale->x = r.x;
      scale->y = r.y;
      return;
    }
}

u32 Rand(u32 n) { return QJL_RandomLCAlt(n); }

const MusItemEntry *Entry(StaActVoskSys *sys, const StaActVoskWork *v, u32 pos) {
  return MusItemData_GetItem(MusItemDraw_GetItemData(sys->itemDraw), v->equips[pos]->prop);
}

// The creature's stage position + mark point 5 (its turning centre).
VEC_Vec CentreOf(StaActVoskWork *v, FX_fx32 dz) {
  const VEC_Vec *m5 = MusVoskDraw_GetMarkPos5(v->drawing);
  return {v->position.x + m5->x, v->position.y + m5->y, v->position.z + dz};
}

// Turns a stage point into 3D units: 16 stage units make one 3D unit and y is flipped, while z
// passes through unscaled. Stage y 0 becomes 12.0 and stage y 192 becomes 0.
VEC_Vec To3D(const VEC_Vec &p) { return {p.x / 16, (kStageTop - p.y) / 16, p.z}; }

// Clearing effectStep is what lets StaActVosk_StartItemEffect accept this performer again. The
// sound player is shared by the whole system, so it stops with the last running effect, not the
// first.
void EndEffect(StaActVoskSys *sys, StaActVoskWork *v) {
  v->effectStep = nullptr;
  if (sys->runningEffects && --sys->runningEffects == 0) QJL_SndPlayerStop(STA_ACT_ITEM_SE_PLAYER);
}

// Turns the prop by 4096 of 65536 angle units a step. The 192 steps make exactly 12 turns, so the
// angle, which lives in the participant's own equip data, comes back to where it began.
BOOL SpinStep(StaActVoskSys *, StaActVoskWork *v) {
  v->equips[v->effectPos]->angle = (s16)(v->equips[v->effectPos]->angle + 4096);
  return v->effectCount >= SPIN_STEPS;
}

// The emitter follows the prop, one unit higher in z, while the prop is attached and may be shown.
// Otherwise it falls back to the creature's centre with z lowered by 28.
VEC_Vec ParticlePoint(StaActVoskWork *v) {
  MusItemDrawWork *item = v->items[v->effectPos];
  if (item && v->itemAttached[v->effectPos] && v->showItems && v->front) {
    VEC_Vec p;
    MusItemDraw_GetPosition(item, &p);
    p.z += kFx;
    return To3D(p);
  }
  return To3D(CentreOf(v, -28 * kFx));
}

BOOL ParticleStep(StaActVoskSys *sys, StaActVoskWork *v) {
  const VEC_Vec at = ParticlePoint(v);
  StaActEffect_SetPosition(v->effectSlot, 0, &at);
  if (v->effectCount < EFFECT_STEPS) return FALSE;
  if (v->effectSlot && sys->acting) {
    StaActEffect_DeleteEmitter(v->effectSlot, 0);
    StaActEffect_DelEffect(StaActing_GetEffectSys(sys->acting), v->effectSlot);
  }
  v->effectSlot = nullptr;
  return TRUE;
}

// Sways the detached item while its stage y shrinks by 0.75 a step, 135 units over 180 steps. The
// sine angle advances 512 a step, so one swing takes 128 steps, and the tilt reaches 2048 angle
// units, about 11 degrees, to either side.
BOOL FallStep(StaActVoskSys *sys, StaActVoskWork *v) {
  MusItemDrawWork *item = v->items[v->effectPos];
  const s32 s = FX_SinIdx((s32)(v->effectCount * 512));
  VEC_Vec p;
  MusItemDraw_GetPosition(item, &p);
  // The sideways move widens with time: at step 32 the sine is 1.0 and the item moves 10 * 205 =
  // 2050, about half a unit.
  p.x += Mul((v->effectCount / 3) * 205, s);
  p.y -= 3072;
  MusItemDraw_SetPosition(sys->itemDraw, item, &p);
  MusItemDraw_SetRotation(sys->itemDraw, item, (u16)(s / 2));
  if (v->effectCount < EFFECT_STEPS) return FALSE;
  MusItemDraw_SetVisible(sys->itemDraw, item, 0);
  return TRUE;
}

// Moves the item on a curve. effectSpeed starts at -0x3000 and gains 164 a step, so y shrinks for
// 74 steps and grows from step 75 on. The size gains 12 a step, from 1024 to 3184 at step 180.
BOOL ThrowStep(StaActVoskSys *sys, StaActVoskWork *v) {
  MusItemDrawWork *item = v->items[v->effectPos];
  v->effectSpeed += 164;
  VEC_Vec p;
  MusItemDraw_GetPosition(item, &p);
  p.x -= 2867;
  p.y += v->effectSpeed;
  p.z = 200 * kFx;
  MusItemDraw_SetPosition(sys->itemDraw, item, &p);
  s16 w = 0, h = 0;
  MusItemDraw_GetSize(item, &w, &h);
  MusItemDraw_SetSize(sys->itemDraw, item, (s16)(w + 12), (s16)(h + 12));
  if (v->effectCount < EFFECT_STEPS) return FALSE;
  MusItemDraw_SetVisible(sys->itemDraw, item, 0);
  return TRUE;
}

// Width follows the sine and height the cosine, so they swing a quarter cycle apart between 512
// and 1536; a cycle is 32 steps. The end needs no reset, because UpdateItems writes the size of an
// attached, visible item again on the next frame.
BOOL PulseStep(StaActVoskSys *sys, StaActVoskWork *v) {
  const u16 a = (u16)(v->effectCount * 2048);
  MusItemDraw_SetSize(sys->itemDraw, v->items[v->effectPos], (s16)(FX_SinIdx(a) / 8 + 1024),
                      (s16)(FX_CosIdx(a) / 8 + 1024));
  return v->effectCount >= EFFECT_STEPS;
}

// A fallen or thrown item leaves the creature, where it was drawn or at
// its centre.
void Detach(StaActVoskSys *sys, StaActVoskWork *v, u32 pos, BOOL atCentreDepth) {
  MusItemDrawWork *item = v->items[pos];
  // A prop that may be shown stays where UpdateItems last put it. Another one may hold an outdated
  // position, so it is moved to the creature's centre first.
  if (!(v->itemAttached[pos] && v->showItems && v->front)) {
    const VEC_Vec c = CentreOf(v, atCentreDepth ? -28 * kFx : 0);
    MusItemDraw_SetPosition(sys->itemDraw, item, &c);
  }
  // From here on UpdateItems skips the item, which leaves its position, rotation and size to
  // FallStep or ThrowStep.
  v->itemAttached[pos] = 0;
  MusItemDraw_SetVisible(sys->itemDraw, item, 1);
  MusItemDraw_SetRotation(sys->itemDraw, item, 0);
  MusItemDraw_SetSize(sys->itemDraw, item, 1024, 1024);
}

void UpdateVosk(StaActVoskSys *sys, StaActVoskWork *v) {
  const VEC_Vec p{v->position.x + v->offset.x, v->position.y + v->offset.y, v->position.z + v->offset.z};
  const FX_fx32 m5y = MusVoskDraw_GetMarkPos5(v->drawing)->y;
  const s32 s = FX_SinIdx(v->rotation), c = FX_CosIdx(v->rotation);
  // Shifts the drawing so that it turns about mark point 5. With m5y at 10 and a quarter turn
  // (sine 1, cosine 0) the correction is -10 in x and 10 in y; without rotation both are 0.
  v->pivotCorrection = {-Mul(m5y, s), m5y - Mul(m5y, c), 0};
  const VEC_Vec *m4 = MusVoskDraw_GetMarkPos4(v->drawing);
  const VEC_Vec draw{(p.x - m4->x - v->pivotCorrection.x) / 16,
                     (kStageTop - (p.y - m4->y + v->pivotCorrection.y)) / 16, p.z};
  MusVoskDraw_SetPosition(v->drawing, &draw);
  MusVoskDraw_SetRotation(v->drawing, v->rotation);
  VEC_Vec scale{v->scale.x * 16, v->scale.y * 16, v->scale.z * 16};
  if (v->mirrored) scale.x = -scale.x;
  MusVoskDraw_SetScale(v->drawing, &scale);
  v->changed = 0;
  if (!v->idleAnime) return;
  v->glanceCounter = (u16)(v->glanceCounter + Rand(2));
  // The drawing is flipped while the counter is above 120. Once past 125 the counter restarts at a
  // random lower value, so the glances come at uneven intervals.
  MusVoskDraw_SetFlip(v->drawing, v->glanceCounter > GLANCE_MIRROR);
  if (v->glanceCounter > GLANCE_RESTART) v->glanceCounter = (u16)(Rand(GLANCE_MIRROR) / 3);
}

void UpdateItems(StaActVoskSys *sys, StaActVoskWork *v) {
  const FX_fx32 scroll = (FX_fx32)sys->scrollOffset * kFx;
  for (u32 i = 0; i < MUSICAL_EQUIPS; i++) {
    MusItemDrawWork *item = v->items[i];
    if (!item || !v->itemAttached[i]) continue;
    u32 at = i;
    // On a mirrored creature the equip points 0 and 1, and 7 and 8, trade places. `at` picks the
    // point on the drawing, while the item, its angle and its order still come from slot i.
    if (v->mirrored) at = i == 7 ? 8 : i == 8 ? 7 : i == 0 ? 1 : i == 1 ? 0 : i;
    MusVoskEquipPos *ep = v->showItems && v->front ? MusVoskDraw_GetEquipPos(v->drawing, at) : nullptr;
    if (!ep || !ep->valid) {
      MusItemDraw_SetVisible(sys->itemDraw, item, 0);
      continue;
    }
    const BOOL flipped = ep->scale.x < 0;
    const s32 s = FX_SinIdx(ep->rotation), c = FX_CosIdx(ep->rotation);
    // The offset is given in the equip point's own axes, so it is rotated by the point's angle
    // before it is added: with a quarter turn (4, 0) becomes (0, 4).
    const FX_fx32 ox = Mul(ep->offsetX, c) - Mul(ep->offsetY, s), oy = Mul(ep->offsetX, s) + Mul(ep->offsetY, c);
    const MusItemEntry *e = Entry(sys, v, i);
    FX_fx32 z;
    // Flag 7 puts a prop 20 below the creature's z; the others go 5 above it, or 10 in slots 7 and
    // 8. `order` then takes off half a unit apiece, so slot 7 with order 2 ends at +9.
    if (MusItemData_GetFlag7(e)) z = v->position.z - 20 * kFx;
    else z = v->position.z + (i == 7 || i == 8 ? 10 * kFx : 5 * kFx);
    z -= v->equips[i]->order * (kFx / 2);
    // 128 and 96 are half of the 256 by 192 screen; together with the scroll they move the point
    // into stage coordinates.
    const VEC_Vec pos{ep->pos.x + ox + 128 * kFx + scroll, ep->pos.y + oy + 96 * kFx, z};
    MusItemDraw_SetPosition(sys->itemDraw, item, &pos);
    u16 rot = (u16)(ep->angle + v->equips[i]->angle);
    if (flipped) rot = (u16)-rot;
    MusItemDraw_SetRotation(sys->itemDraw, item, (u16)(rot + v->rotation));
    s16 sx = (s16)(ep->scale.x / 64), sy = (s16)(ep->scale.y / 64);
    // Without flag 9 an item on a flipped point gets a positive width, so its picture is not
    // mirrored; with flag 9 the negative width stays.
    if (flipped && !MusItemData_GetFlag9(e) && sx < 0) sx = (s16)-sx;
    MusItemDraw_SetSize(sys->itemDraw, item, sx, sy);
    MusItemDraw_SetVisible(sys->itemDraw, item, 1);
  }
  // The shadow is placed from position without offset, so it keeps its spot when
  // StaActVosk_SetPositionOffset shifts the creature.
  if (v->shadow >= 0) {
    const VEC_Vec at{v->position.x / 16, (kStageTop - v->position.y) / 16, 50 * kFx};
    BillboardActorScene_SetActorPos(sys->scene, (u16)v->shadow, &at);
  }
}

} // namespace

StaActVoskSys *StaActVosk_InitSystem(HeapID heap, StaActingWork *acting, MusVoskDrawSys *voskDraw,
                                     MusItemDrawSys *itemDraw, BillboardActorScene *scene) {
  StaActVoskSys *sys = (StaActVoskSys *)QJL_HeapAlloc(heap, sizeof(StaActVoskSys), TRUE);
  sys->heapId = (u16)heap;
  sys->acting = acting;
  sys->scene = scene;
  sys->voskDraw = voskDraw;
  sys->itemDraw = itemDraw;
  sys->shadowMaterial = BillboardActorScene_AddMaterialArcTex(scene, STA_ACTING_ARC, STA_ACT_SHADOW_FILE, 3, 51, 64, 64);
  return sys;
}

void StaActVosk_TermSystem(StaActVoskSys *sys) {
  if (!sys) return;
  for (StaActVoskWork &v : sys->vosks)
    if (v.inUse) StaActVosk_DeleteVosk(sys, &v);
  BillboardActorScene_FreeMaterial(sys->scene, (u16)sys->shadowMaterial);
  QJL_HeapFree(sys);
}

// Takes the first free slot of a fixed pool and returns null when the pool is full or the drawing
// cannot be made. The performer keeps pointers into participant->equips, so the participant has to
// outlive it.
StaActVoskWork *StaActVosk_CreateVosk(StaActVoskSys *sys, MusicalVoskParam *participant) {
  StaActVoskWork *v = nullptr;
  for (StaActVoskWork &e : sys->vosks)
    if (!e.inUse) {
      v = &e;
      break;
    }
  if (!v) {
    std::fprintf(stderr, "qzport: stage performer refused: all %u performers are on stage\n", (u32)STA_ACT_VOSKS);
    return nullptr;
  }
  *v = {};
  v->owner = sys;
  v->inUse = v->changed = v->front = 1;
  if (PersonalData *pd = QVL_PersonalLoad(participant->species, participant->form, sys->heapId)) {
    v->fixed = QVL_PersonalGetParam(pd, PARAM_FIXED) == 1;
    v->neverMirrored = QVL_PersonalGetParam(pd, PARAM_NEVER_MIRRORED) == 1;
    QVL_PersonalFree(pd);
  }
  v->drawing = MusVoskDraw_AddVosk(sys->voskDraw, participant, 1);
  if (!v->drawing) {
    v->inUse = 0;
    return nullptr;
  }
  SpeciesScale(participant->species, &v->scale);
  for (u32 i = 0; i < MUSICAL_EQUIPS; i++) {
    v->equips[i] = &participant->equips[i];
    // A slot without a prop, texture or item is skipped and its item pointer stays null, which the
    // other methods test for. If just the item fails, the recorded texture is still freed by
    // StaActVosk_DeleteVosk.
    if (participant->equips[i].prop == MUSICAL_NO_PROP) continue;
    v->itemTextures[i] = MusItemDraw_LoadTexResource(participant->equips[i].prop);
    if (!v->itemTextures[i]) continue;
    v->items[i] = MusItemDraw_AddItem(sys->itemDraw, participant->equips[i].prop, v->itemTextures[i], &v->position);
    if (!v->items[i]) continue;
    MusItemDraw_SetSize(sys->itemDraw, v->items[i], 1024, 1024);
    MusItemDraw_SetVisible(sys->itemDraw, v->items[i], 0);
    v->itemAttached[i] = 1;
  }
  v->shadow = (s32)BillboardActorScene_AddNewActor(sys->scene, (u16)sys->shadowMaterial, 1024, 768, &v->position,
                                                   SHADOW_ALPHA, 0, 0);
  v->glanceCounter = (u16)(Rand(GLANCE_START) / 2);
  v->idleAnime = 1;
  return v;
}

// Null and an already deleted performer are ignored. Items go before the textures they were
// created from.
void StaActVosk_DeleteVosk(StaActVoskSys *sys, StaActVoskWork *v) {
  if (!v || !v->inUse) return;
  if (v->shadow >= 0) BillboardActorScene_ClearActorMaterial(sys->scene, (u16)v->shadow);
  for (u32 i = 0; i < MUSICAL_EQUIPS; i++) {
    if (v->items[i]) MusItemDraw_DelItem(sys->itemDraw, v->items[i]);
    if (v->itemTextures[i]) MusItemDraw_FreeTexResource(v->itemTextures[i]);
    v->items[i] = nullptr;
    v->itemTextures[i] = nullptr;
  }
  MusVoskDraw_DelVosk(sys->voskDraw, v->drawing);
  v->inUse = 0;
}

void StaActVosk_UpdateSystem(StaActVoskSys *sys) {
  for (StaActVoskWork &v : sys->vosks)
    if (v.inUse) UpdateVosk(sys, &v);
}

// Attached items are placed first, so that an effect step can override the position or size
// written in the same frame. The item drawing system is updated last and sees the final values.
void StaActVosk_UpdateSystem_Item(StaActVoskSys *sys) {
  for (StaActVoskWork &v : sys->vosks)
    if (v.inUse) UpdateItems(sys, &v);
  if (sys->acting) {
    // Effects advance by elapsed vertical blanks, not by calls: after a frame of two blanks the
    // step function runs twice. The loop ends early once EndEffect clears effectStep.
    const u32 steps = StaActing_GetUpdateCount(sys->acting);
    for (StaActVoskWork &v : sys->vosks)
      for (u32 n = 0; n < steps && v.inUse && v.effectStep; n++) {
        v.effectCount++;
        if (v.effectStep(sys, &v)) EndEffect(sys, &v);
      }
  }
  MusItemDraw_UpdateSystem(sys->itemDraw);
}

void StaActVosk_DrawSystem(StaActVoskSys *) {}

void StaActVosk_GetPosition(const StaActVoskWork *v, VEC_Vec *out) { *out = v->position; }
void StaActVosk_SetPosition(StaActVoskWork *v, const VEC_Vec *pos) {
  v->position = *pos;
  v->changed = 1;
}
void StaActVosk_SetPositionOffset(StaActVoskWork *v, const VEC_Vec *offset) {
  v->offset = *offset;
  if (v->fixed) v->offset.y = 0;
  v->changed = 1;
}
void StaActVosk_SetRotate(StaActVoskWork *v, u16 angle) {
  v->rotation = v->fixed ? 0 : angle;
  v->changed = 1;
}
void StaActVosk_SetFlip(StaActVoskWork *v, u32 flip) {
  v->mirrored = v->neverMirrored ? 0 : flip;
  v->changed = 1;
}
void StaActVosk_SetFront(StaActVoskWork *v, u32 front) {
  v->front = front;
  MusVoskDraw_SetFront(v->drawing, front);
  v->changed = 1;
}
void StaActVosk_SetShowItem(StaActVoskWork *v, u32 show) {
  v->showItems = show;
  v->changed = 1;
}

void StaActVosk_SetShowFlg(StaActVoskWork *v, u32 visible) {
  MusVoskDraw_SetVisible(v->drawing, visible);
  StaActVoskSys *sys = v->owner;
  for (u32 i = 0; i < MUSICAL_EQUIPS; i++)
    if (v->items[i] && v->itemAttached[i]) MusItemDraw_SetVisible(sys->itemDraw, v->items[i], visible);
  if (v->shadow >= 0) BillboardActorScene_SetActorHidden(sys->scene, (u16)v->shadow, &visible);
  v->changed = 1;
}

u32 StaActVosk_GetShowFlg(const StaActVoskWork *v) { return MusVoskDraw_IsVisible(v->drawing) ? 1 : 0; }

void StaActVosk_StartAnime(StaActVoskWork *v) {
  MusVoskDraw_StartAnime(v->drawing);
  v->idleAnime = 1;
}
void StaActVosk_StopAnime(StaActVoskWork *v) {
  MusVoskDraw_StopAnime(v->drawing);
  v->idleAnime = 0;
  // With idleAnime clear, UpdateVosk no longer sets the flip, so a creature stopped in mid-glance
  // would stay turned without this.
  MusVoskDraw_SetFlip(v->drawing, 0);
}
void StaActVosk_ChangeAnime(StaActVoskWork *v, u8 animation) { MusVoskDraw_ChangeAnime(v->drawing, animation); }

void StaActVosk_SetScrollOffset(StaActVoskSys *sys, u16 offset) {
  if (!sys) return;
  sys->scrollOffset = offset;
  for (StaActVoskWork &v : sys->vosks)
    if (v.inUse) v.changed = 1;
}

// Starts the effect of the prop in this slot; its first step runs in the next
// StaActVosk_UpdateSystem_Item. A performer has one set of effect fields, so a request is ignored
// while an effect runs, as it is for an empty slot.
void StaActVosk_StartItemEffect(StaActVoskSys *sys, StaActVoskWork *v, u8 slot) {
  if (!v || slot >= MUSICAL_EQUIPS || !v->items[slot] || v->effectStep) return;
  const u8 kind = MusItemData_GetEffect(MusItemDraw_GetItemData(sys->itemDraw), v->equips[slot]->prop);
  if (kind >= STA_ACT_ITEM_EFFECT_KINDS) return;
  v->effectCount = 0;
  v->effectPos = slot;
  QJL_SEPlayKeepVol((u16)STA_ACT_VOSK_ITEM_SE[kind], STA_ACT_ITEM_SE_PLAYER);
  sys->runningEffects++;
  switch (kind) {
  case 0: v->effectStep = SpinStep; break;
  case 1: {
    v->effectSlot = sys->acting ? StaActEffect_AddEffect(StaActing_GetEffectSys(sys->acting), ITEM_PARTICLE) : nullptr;
    const VEC_Vec at = ParticlePoint(v);
    StaActEffect_CreateEmitter(v->effectSlot, 0, &at);
    v->effectStep = ParticleStep;
    break;
  }
  case 2:
    Detach(sys, v, slot, TRUE);
    v->effectStep = FallStep;
    break;
  case 3:
    Detach(sys, v, slot, FALSE);
    v->effectSpeed = -0x3000;
    v->effectStep = ThrowStep;
    break;
  default: v->effectStep = PulseStep; break;
  }
}

u32 StaActVosk_IsItemEffect(const StaActVoskWork *v) { return v && v->effectStep ? 1 : 0; }

} // namespace QZ_NS
