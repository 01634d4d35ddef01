// The stage's lights, set, particle effects and props. Every system has a
// fixed number of slots: adding past them gives nothing, and the commands
// then act on nothing.
#include "m2/sta_act_stage.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/billboard_actor.h"
#include "m2/cl_act.h"
#include "m2/g3d_object.h"
#include "m2/g3d_sys.h"
#include "m2/main.h"
#include "m2/particle.h"
#include "m2/sta_act_item.h"
#include "m2/sta_act_vosk.h"
#include "m2/sta_acting.h"

namespace QZ_NS {

// Where the set's actor stands, and its scale.
QZ_MACHDATA static VEC_Vec sSetPlacement[2];
QZ_ASSET(QZ_GAME_CODE, "sta_act_stage_sSetPlacement", sSetPlacement, "s32")

namespace {

// The palette, character, cell, animation and set model entries are member numbers in the acting
// archive. The rest are counts and a distance in pixels.
enum : u32 {
  LIGHT_PALETTE = 4,
  LIGHT_CHARS = 10,
  LIGHT_CELLS = 20,
  LIGHT_ANIMS = 23,
  LIGHT_SPRITES = 5,
  SET_MODEL = 30,
  SET_ANIME_FILES = 3,
  FOLLOW_RAISE = 32,
};
// The program number is added to each base. Program 2 uses members 38, 48 and 43, with its model
// in member 32.
const u32 kSetAnimeBases[SET_ANIME_FILES] = {36, 46, 41};
// The value 1.0 in fixed point with 12 fraction bits, used to turn positions into whole pixels.
constexpr FX_fx32 kFx = 4096;

ClActor *NewLightSprite(StaActLightSys *sys) {
  // Without a unit or any one of the three graphics there is no sprite. Callers keep the null and
  // go on, so a light can exist without a picture.
  if (!sys->unit || sys->palette < 0 || sys->chars < 0 || sys->cells < 0) return nullptr;
  const ClActorSetup s = {128, 96, 0, 0, 2};
  ClActor *a = ClActor_Create(sys->unit, (u16)sys->chars, (u16)sys->palette, (u16)sys->cells, &s, CLACT_VRAM_MAIN,
                              sys->heapId);
  if (a) ClActor_SetVisible(a, TRUE);
  return a;
}

} // namespace

// ---------------------------------------------------------------- lights

StaActLightSys *StaActLight_InitSystem(HeapID heap, StaActingWork *acting) {
  StaActLightSys *sys = (StaActLightSys *)QJL_HeapAlloc(heap, sizeof(StaActLightSys), TRUE);
  sys->heapId = (u16)heap;
  sys->acting = acting;
  // Marks the graphics as not loaded. Zero counts as a real handle in the checks below, so a
  // cleared field would not do.
  sys->palette = sys->chars = sys->cells = -1;
  sys->unit = ClActUnit_Create(LIGHT_SPRITES, 0, heap);
  if (sys->unit) ClActUnit_UseSystemRenderer(sys->unit);
  QJL_ArcTool *arc = acting ? acting->arc : nullptr;
  // Opens the archive only when the acting work has no handle to lend. Only a handle opened here
  // is closed at the end.
  QJL_ArcTool *own = arc ? nullptr : QJL_ArcSysCreateFileHandle(STA_ACTING_ARC, heap);
  if (!arc) arc = own;
  const auto has = [arc](u32 m) { return m < QJL_ArcToolGetDataMax(arc) && QJL_ArcToolGetDataLength(arc, m) > 0; };
  // The graphics are loaded all together or not at all, as a sprite needs every one of them.
  if (arc && has(LIGHT_PALETTE) && has(LIGHT_CHARS) && has(LIGHT_CELLS) && has(LIGHT_ANIMS)) {
    sys->palette = ClActSys_LoadPltt(arc, LIGHT_PALETTE, CLACT_VRAM_MAIN, 0, heap);
    sys->chars = ClActSys_LoadChars(arc, LIGHT_CHARS, FALSE, CLACT_VRAM_MAIN, heap);
    sys->cells = ClActSys_LoadCellAnims(arc, LIGHT_CELLS, LIGHT_ANIMS, heap);
  }
  if (own) QJL_ArcToolFree(own);
  return sys;
}

void StaActLight_TermSystem(StaActLightSys *sys) {
  if (!sys) return;
  // Sprites are deleted before the graphics they show and the unit they belong to.
  for (StaActLightSlot &l : sys->lights)
    if (l.inUse) StaActLight_DelLight(sys, &l);
  if (sys->followSprite) ClActor_Delete(sys->followSprite);
  if (sys->palette >= 0) ClActSys_FreePltt((u32)sys->palette);
  if (sys->chars >= 0) ClActSys_FreeChars((u32)sys->chars);
  if (sys->cells >= 0) ClActSys_FreeCellAnims((u32)sys->cells);
  if (sys->unit) ClActUnit_Delete(sys->unit);
  QJL_HeapFree(sys);
}

// Takes the first free slot and returns null when all are taken. The slot is returned even if no
// sprite could be made, so its position and colour can still be set.
StaActLightSlot *StaActLight_AddLight(StaActLightSys *sys, u32 kind) {
  if (!sys) return nullptr;
  for (StaActLightSlot &l : sys->lights) {
    if (l.inUse) continue;
    std::memset(&l, 0, sizeof l);
    // The kind also serves as the in-use mark, so kind 0 is stored as 1 to keep the slot from
    // looking free.
    l.inUse = kind ? kind : 1;
    l.sprite = NewLightSprite(sys);
    return &l;
  }
  std::fprintf(stderr, "qzport: stage light refused: all %u lights are in use\n", (u32)STA_ACT_LIGHT_SLOTS);
  return nullptr;
}

// The other fields are left as they are, since adding a light clears the whole slot first.
void StaActLight_DelLight(StaActLightSys *, StaActLightSlot *light) {
  if (!light) return;
  if (light->sprite) ClActor_Delete(light->sprite);
  light->sprite = nullptr;
  light->inUse = 0;
}

void StaActLight_SetPosition(StaActLightSlot *light, const VEC_Vec *pos) { light->position = *pos; }
void StaActLight_GetPosition(const StaActLightSlot *light, VEC_Vec *out) { *out = light->position; }
void StaActLight_SetColor(StaActLightSlot *light, u16 colour, u16 value) {
  light->colour = colour;
  light->colourValue = value;
}
void StaActLight_SetElemB(StaActLightSlot *light, s32 a, s32 b) {
  light->elemB[0] = a;
  light->elemB[1] = b;
}

// Places the lights on screen and manages the follow light, which exists only while a performer is
// in the spotlight.
void StaActLight_UpdateSystem(StaActLightSys *sys) {
  StaActingWork *a = sys->acting;
  // Without an acting work the scroll is taken as 128 and nobody counts as lit.
  const s32 scroll = a ? StaActing_GetScrollOffset(a) : 128;
  const u8 lit = a ? StaActing_GetLightUpVosk(a) : (u8)STA_ACT_NONE;
  for (StaActLightSlot &l : sys->lights) {
    if (!l.inUse || !l.sprite) continue;
    // Drops the fraction and then the scroll: an x of 200 * 4096 with a scroll of 40 lands at
    // pixel 160.
    ClActor_SetSurfacePos(l.sprite, (s16)(l.position.x / kFx - scroll), (s16)(l.position.y / kFx), CLACT_VRAM_MAIN);
    // The ordinary lights are hidden while someone is in the spotlight and return when it ends.
    ClActor_SetVisible(l.sprite, !a || lit == STA_ACT_NONE);
  }
  if (!a) return;
  if (!sys->followActive && lit != STA_ACT_NONE) {
    sys->followSprite = NewLightSprite(sys);
    // Set even when no sprite could be made, so creation is tried once per spotlight and not on
    // every update.
    sys->followActive = 1;
  }
  if (!sys->followActive) return;
  // The spotlight has ended: the sprite is deleted and the flag cleared, ready for the next one.
  if (lit == STA_ACT_NONE) {
    if (sys->followSprite) ClActor_Delete(sys->followSprite);
    sys->followSprite = nullptr;
    sys->followActive = 0;
    return;
  }
  StaActVoskWork *v = StaActing_GetVosk(a, lit);
  if (v && sys->followSprite) {
    VEC_Vec p;
    StaActVosk_GetPosition(v, &p);
    // The light follows the performer 32 pixels lower in y: a performer at y 100 puts it at 68.
    ClActor_SetSurfacePos(sys->followSprite, (s16)(p.x / kFx - scroll), (s16)(p.y / kFx - FOLLOW_RAISE),
                          CLACT_VRAM_MAIN);
  }
}

void StaActLight_DrawSystem(StaActLightSys *) {}

// ---------------------------------------------------------------- stage set

namespace {

// Frees in reverse order of creation: the actor uses the model and animations, and those use the
// resources. Each pointer is cleared, so it also works on a half-loaded set and may be called
// again.
void UnloadSet(StaActBgSys *sys) {
  if (sys->actor) QJL_G3DActorFree(sys->actor), sys->actor = nullptr;
  for (QJL_G3DAnm *&a : sys->animes)
    if (a) QJL_G3DAnmFree(a), a = nullptr;
  if (sys->model) QJL_G3DMdlFree(sys->model), sys->model = nullptr;
  for (QJL_G3DRes *&r : sys->animeRes)
    if (r) QJL_G3DResFree(r), r = nullptr;
  if (sys->modelRes) QJL_G3DResFree(sys->modelRes), sys->modelRes = nullptr;
}

} // namespace

StaActBgSys *StaActBg_InitSystem(HeapID heap, StaActingWork *acting) {
  StaActBgSys *sys = (StaActBgSys *)QJL_HeapAlloc(heap, sizeof(StaActBgSys), TRUE);
  sys->heapId = (u16)heap;
  sys->acting = acting;
  return sys;
}

void StaActBg_TermSystem(StaActBgSys *sys) {
  if (!sys) return;
  UnloadSet(sys);
  QJL_HeapFree(sys);
}

// Replaces the set with the one for the given program. Returns 0 with nothing loaded when the
// model or its textures are missing or cannot be uploaded, and 1 otherwise.
u32 StaActBg_LoadBg(StaActBgSys *sys, u8 baseProgram) {
  // The old set goes first, so a failed load leaves no set at all instead of the previous one.
  UnloadSet(sys);
  QJL_ArcTool *arc = sys->acting ? sys->acting->arc : nullptr;
  QJL_ArcTool *own = arc ? nullptr : QJL_ArcSysCreateFileHandle(STA_ACTING_ARC, sys->heapId);
  if (!arc) arc = own;
  const u32 max = arc ? QJL_ArcToolGetDataMax(arc) : 0;
  const auto read = [&](u32 member) -> QJL_G3DRes * {
    // A member that is out of range or empty gives null. That is fatal only for the model; a
    // missing animation is left out.
    return member < max && QJL_ArcToolGetDataLength(arc, member) ? QJL_G3DSysReadArcToolResource(arc, member) : nullptr;
  };
  sys->modelRes = read(SET_MODEL + baseProgram);
  for (u32 i = 0; i < SET_ANIME_FILES; i++) sys->animeRes[i] = read(kSetAnimeBases[i] + baseProgram);
  if (own) QJL_ArcToolFree(own);
  if (!sys->modelRes || !QJL_G3DResGetTexData(sys->modelRes) || !QJL_G3DResUploadTexData(sys->modelRes)) {
    UnloadSet(sys);
    return 0;
  }
  sys->model = QJL_G3DMdlCreate(sys->modelRes, 0, sys->modelRes);
  // Animations are packed without gaps. If the second file is missing, the first and third take
  // indexes 0 and 1, and the same indexes are used for binding and for stepping.
  u16 count = 0;
  for (u32 i = 0; i < SET_ANIME_FILES; i++)
    if (sys->model && sys->animeRes[i]) sys->animes[count++] = QJL_G3DAnmCreate(sys->model, sys->animeRes[i], 0);
  sys->actor = sys->model ? QJL_G3DActorCreate(sys->model, sys->animes, count) : nullptr;
  for (u16 i = 0; sys->actor && i < count; i++) QJL_G3DActorBindAnm(sys->actor, i);
  return 1;
}

void StaActBg_UpdateSystem(StaActBgSys *sys) {
  if (!sys->actor) return;
  // Moves each loaded animation on by one whole frame per call and loops it at the end.
  for (u16 i = 0; i < SET_ANIME_FILES; i++)
    if (sys->animes[i]) QJL_G3DActorStepAnmFrameLoop(sys->actor, i, kFx);
}

void StaActBg_DrawSystem(StaActBgSys *sys) {
  if (!sys->actor) return;
  QJL_G3DObjStatus status{};
  status.trans = sSetPlacement[0];
  status.scale = sSetPlacement[1];
  // The set is drawn unrotated; only its place and scale come from the table.
  MTX_Identity33(&status.rotate);
  QJL_G3DSysDrawObj(sys->actor, &status);
}

void StaActBg_SetScrollOffset(StaActBgSys *sys, u16 offset) {
  if (sys) sys->scrollOffset = offset;
}

// ---------------------------------------------------------------- effects

StaActEffectSys *StaActEffect_InitSystem(HeapID heap) {
  // The particle library is started before any effect exists and is closed in
  // StaActEffect_TermSystem after the last one is deleted.
  Particle_Init(heap);
  StaActEffectSys *sys = (StaActEffectSys *)QJL_HeapAlloc(heap, sizeof(StaActEffectSys), TRUE);
  sys->heapId = (u16)heap;
  return sys;
}

void StaActEffect_TermSystem(StaActEffectSys *sys) {
  if (!sys) return;
  for (StaActEffectSlot &s : sys->slots)
    if (s.inUse) StaActEffect_DelEffect(sys, &s);
  QJL_HeapFree(sys);
  Particle_Free();
}

StaActEffectSlot *StaActEffect_AddEffect(StaActEffectSys *sys, u32 resource) {
  if (!sys) return nullptr;
  // Searches from the last slot down to 0. The test compares before it decrements, which lets an
  // unsigned index stop correctly after 0.
  for (u32 i = STA_ACT_EFFECT_SLOTS; i-- > 0;) {
    StaActEffectSlot &s = sys->slots[i];
    if (s.inUse) continue;
    // A resource the archive lacks gives no effect.
    if (resource >= QJL_ArcSysGetDataMax(STA_ACTING_ARC) || !QJL_ArcSysGetDataLength(STA_ACTING_ARC, resource))
      return nullptr;
    void *file = Particle_ReadResource(STA_ACTING_ARC, resource, sys->heapId);
    if (!file) return nullptr;
    s = {};
    // The particle system lives inside this block, so the slot keeps it until
    // StaActEffect_DelEffect has deleted the system.
    s.work = QJL_HeapAlloc(sys->heapId, STA_ACT_PARTICLE_WORK, TRUE);
    s.particle = Particle_CreateSystem(s.work, STA_ACT_PARTICLE_WORK, FALSE, sys->heapId);
    // The slot is not yet marked as used, so nothing else would release the file and the work
    // block; both are freed here.
    if (!s.particle) {
      QJL_HeapFree(file);
      QJL_HeapFree(s.work);
      s.work = nullptr;
      return nullptr;
    }
    Particle_SetResource(s.particle, file, 0, QJL_VBlankGetTCBMgr());
    // Set last, so update, draw and delete never meet a slot without a working particle system.
    s.inUse = 1;
    return &s;
  }
  std::fprintf(stderr, "qzport: stage effect refused: all %u effects are in use\n", (u32)STA_ACT_EFFECT_SLOTS);
  return nullptr;
}

void StaActEffect_DelEffect(StaActEffectSys *, StaActEffectSlot *slot) {
  if (!slot || !slot->inUse) return;
  slot->inUse = 0;
  // The emitters go before their system, and the system before the memory it was built in.
  Particle_DeleteAllEmitters(slot->particle);
  Particle_DeleteSystem(slot->particle);
  QJL_HeapFree(slot->work);
  *slot = {};
}

void StaActEffect_CreateEmitter(StaActEffectSlot *slot, u32 n, const VEC_Vec *pos) {
  if (!slot || !slot->inUse) return;
  SPLEmitter *e = Particle_CreateEmitter(slot->particle, n, pos);
  // An emitter is created for any n, but only those below STA_ACT_EMITTERS are remembered and can
  // be moved or deleted singly. The others last no longer than the effect itself.
  if (n < STA_ACT_EMITTERS) {
    slot->emitters[n].emitter = e;
    slot->emitters[n].position = *pos;
  }
}

void StaActEffect_DeleteEmitter(StaActEffectSlot *slot, u32 n) {
  if (!slot || !slot->inUse || n >= STA_ACT_EMITTERS || !slot->emitters[n].emitter) return;
  Particle_DeleteEmitter(slot->particle, slot->emitters[n].emitter);
  // Cleared so that a second delete, or a move after the delete, does nothing.
  slot->emitters[n].emitter = nullptr;
}

void StaActEffect_SetPosition(StaActEffectSlot *slot, u32 n, const VEC_Vec *pos) {
  if (!slot || !slot->inUse || n >= STA_ACT_EMITTERS || !slot->emitters[n].emitter) return;
  slot->emitters[n].position = *pos;
  ParticleEmitter_SetPosition(slot->emitters[n].emitter, pos);
}

void StaActEffect_UpdateSystem(StaActEffectSys *sys) {
  for (StaActEffectSlot &s : sys->slots)
    if (s.inUse) Particle_UpdateSystem(s.particle);
}

void StaActEffect_DrawSystem(StaActEffectSys *sys) {
  for (StaActEffectSlot &s : sys->slots)
    if (s.inUse) Particle_DrawSystem(s.particle);
}

// ---------------------------------------------------------------- props

StaActObjSys *StaActObj_InitSystem(HeapID heap, BillboardActorScene *scene) {
  StaActObjSys *sys = (StaActObjSys *)QJL_HeapAlloc(heap, sizeof(StaActObjSys), TRUE);
  sys->heapId = (u16)heap;
  // The scene is borrowed: StaActObj_TermSystem deletes the props but leaves the scene to its
  // owner.
  sys->scene = scene;
  return sys;
}

void StaActObj_TermSystem(StaActObjSys *sys) {
  if (!sys) return;
  for (StaActObjSlot &o : sys->objs)
    if (o.inUse) StaActObj_DelObj(sys, &o);
  QJL_HeapFree(sys);
}

// The add command's resource names no picture, so a prop holds no material
// and no actor of its own: it keeps its place and flag for the commands.
StaActObjSlot *StaActObj_AddObj(StaActObjSys *sys, u32) {
  if (!sys) return nullptr;
  for (StaActObjSlot &o : sys->objs) {
    if (o.inUse) continue;
    o = {};
    o.owner = sys;
    o.inUse = 1;
    // Starts as changed, so the first update handles the prop even if no position was set.
    o.changed = 1;
    o.material = BB_NONE;
    // Below zero means no actor. The functions that reach into the billboard scene check for this
    // first.
    o.actor = -1;
    return &o;
  }
  std::fprintf(stderr, "qzport: stage prop refused: all %u props are in use\n", (u32)STA_ACT_OBJ_SLOTS);
  return nullptr;
}

void StaActObj_DelObj(StaActObjSys *sys, StaActObjSlot *obj) {
  if (!obj || !obj->inUse) return;
  // The scene is touched only for a prop that has an actor; clearing the slot then makes it free
  // for reuse.
  if (obj->actor >= 0) BillboardActorScene_ClearActorMaterial(sys->scene, (u16)obj->actor);
  *obj = {};
}

void StaActObj_SetPosition(StaActObjSlot *obj, const VEC_Vec *pos) {
  obj->position = *pos;
  // Only marks the prop; the scene learns of the new place in the next StaActObj_UpdateSystem.
  obj->changed = 1;
}
void StaActObj_GetPosition(const StaActObjSlot *obj, VEC_Vec *out) { *out = obj->position; }

void StaActObj_SetShowFlg(StaActObjSlot *obj, u32 show) {
  if (obj->actor >= 0 && obj->owner) BillboardActorScene_SetActorHidden(obj->owner->scene, (u16)obj->actor, &show);
}

void StaActObj_SetScrollOffset(StaActObjSys *sys, u16 offset) {
  if (!sys) return;
  sys->scrollOffset = offset;
  // The scroll enters every prop's place on screen, so all props in use must be placed again even
  // though none has moved.
  for (StaActObjSlot &o : sys->objs)
    if (o.inUse) o.changed = 1;
}

void StaActObj_UpdateSystem(StaActObjSys *sys) {
  for (StaActObjSlot &o : sys->objs) {
    if (!o.inUse || !o.changed) continue;
    if (o.actor >= 0) {
      // Removes the scroll, turns y upside down from 192.0 and divides both by 16. At x 200 and y
      // 64 with a scroll of 40, the actor goes to x 10.0 and y 8.0. Depth passes through unscaled.
      const VEC_Vec at{(o.position.x - sys->scrollOffset * kFx) / 16, (0xc0000 - o.position.y) / 16, o.position.z};
      BillboardActorScene_SetActorPos(sys->scene, (u16)o.actor, &at);
    }
    // Cleared with or without an actor, so a prop is skipped until something changes it again.
    o.changed = 0;
  }
}

} // namespace QZ_NS
