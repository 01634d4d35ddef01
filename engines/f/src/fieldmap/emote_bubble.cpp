// Emote bubbles: a billboard of the field effect store over a map object.
#include "f/emote_bubble.h"

#include <cstring>

#include "base/machine_mem.h"
#include "g3d/g3d_mdl.h"
#include "host/asset.h"

#include "f/billboard.h"
#include "f/field_effect_manager.h"
#include "f/field_system.h"
#include "f/map_object.h"
#include "f/map_object_draw.h"
#include "f/overworld_anim_manager.h"
#include "f/services.h"
#include "f/sound_effects.h"

namespace QZ_NS {

QZ_MACHDATA static BillboardAnimRange sEmoteAnimations[2];
QZ_ASSET(QZ_GAME_CODE, "emote_bubble_sEmoteAnimations", sEmoteAnimations, "u32*3")
QZ_MACHDATA static u32 sEmoteSetIDs[EMOTE_KINDS];
QZ_ASSET(QZ_GAME_CODE, "emote_bubble_sEmoteSetIDs", sEmoteSetIDs, "u32")

namespace {

// Each kind's store ids and archive members.
struct EmoteGraphics {
  // The store ids name the loaded resources within the manager, the members say what to load, and
  // `set` ties the three together for making billboards.
  u32 model, modelMember, animation, animationMember, texture, textureMember, set;
};
// Both kinds load animation member 170 but under separate ids, 1 and 10, so releasing one kind
// leaves the other's resources in place.
constexpr EmoteGraphics kGraphics[EMOTE_KINDS] = {{1, 85, 1, 170, 1, 4, 1}, {10, 108, 10, 170, 11, 13, 12}};

// The pair must bring the bubble back to exactly 0, since Bob tests for equality. Twice the speed
// divided by the slowdown has to be whole: 12 / 2 = 6, so it lands on the seventh call.
constexpr FX_fx32 kStartSpeed = 6 * 4096, kSlowDown = 2 * 4096;
constexpr VEC_Vec kAboveHead = {0, 32 * 4096, 4096};

bool KindOk(s32 kind) { return kind >= 0 && kind < (s32)EMOTE_KINDS; }

// Graphics are shared by all bubbles of a kind, and only the first one loads them. The set is
// registered last, as it refers to the model, animation and texture ids loaded before it.
void Load(EmoteRendererContext *c, s32 kind) {
  if (c->count[kind] != 0 || c->loaded[kind]) return;
  const EmoteGraphics &g = kGraphics[kind];
  c->loaded[kind] = 1;
  ov5_021DF9E0(c->manager, g.model, g.modelMember);
  ov5_021DFA14(c->manager, g.animation, g.animationMember);
  ov5_021DFA3C(c->manager, g.texture, g.textureMember, 1);
  ov5_021DF864(c->manager, g.set, g.model, g.animation, g.texture, 0, sEmoteAnimations);
}

void Release(EmoteRendererContext *c, s32 kind) {
  if (!c->loaded[kind]) return;
  const EmoteGraphics &g = kGraphics[kind];
  c->loaded[kind] = 0;
  ov5_021DFA08(c->manager, g.model);
  ov5_021DFA30(c->manager, g.animation);
  ov5_021DFA7C(c->manager, g.texture);
  ov5_021DF9D4(c->manager, g.set);
}

void MakeBillboard(EmoteBubble *b, const VEC_Vec *at) {
  b->billboard = ov5_021DF84C(b->manager, sEmoteSetIDs[b->kind], at);
  // Fog is looked at only when the billboard is made, so a later change of the setting leaves
  // existing bubbles as they are.
  if (b->billboard && b->context->fogOff)
    if (G3dModel *model = Billboard_GetModel(b->billboard)) QVS_G3dMdlSetMdlFogEnableFlagAll(model, FALSE);
}

// Copies what it needs out of the arguments, which live on the stack of ov5_021F5D8C. The offset,
// state, hold counter and billboard are not set here, so the work area must arrive zeroed. A
// refused start returns before the count is raised.
BOOL Begin(OverworldAnimManager *anim, EmoteBubble *b) {
  const auto *args = (const EmoteArgs *)OverworldAnimManager_GetUserData(anim);
  if (!args || !args->context || !KindOk(args->kind)) return FALSE;
  b->kind = args->kind;
  b->manager = args->manager;
  b->context = args->context;
  b->mapObject = args->mapObject;
  b->localID = MapObject_GetLocalID(b->mapObject);
  b->mapHeaderID = MapObject_GetMapHeaderID(b->mapObject);
  b->speed = kStartSpeed;
  Load(b->context, b->kind);
  // Raised after Load, which does nothing once the count is above 0.
  b->context->count[b->kind]++;
  return TRUE;
}

// The object must still be the one followed; the bubble sits above its head.
void Follow(OverworldAnimManager *anim, EmoteBubble *b) {
  // A mismatch is reported, yet the bubble still takes the object's position.
  if (MapObject_GetLocalID(b->mapObject) != b->localID || MapObject_GetMapHeaderID(b->mapObject) != b->mapHeaderID)
    ErrorHandling_AssertFail();
  VEC_Vec at;
  ov5_021ECDA0(b->mapObject, &at);
  VEC_Add(&at, &kAboveHead, &at);
  OverworldAnimManager_SetPosition(anim, &at);
}

// Up by the speed, slowing by 2.0 a frame, until back at 0; true then.
bool Bob(EmoteBubble *b) {
  // In whole units the height runs 6, 10, 12, 12, 10, 6, 0 over seven calls, the last of which
  // returns true.
  b->offset.y += b->speed;
  if (b->offset.y != 0) {
    b->speed -= kSlowDown;
    return false;
  }
  b->speed = 0;
  return true;
}

bool Hold(EmoteBubble *b) {
  if (++b->holdCounter < EMOTE_HOLD_FRAMES) return false;
  b->holdCounter = 0;
  // This flag is what ov5_021F5C4C reports; it goes up in the call that completes
  // EMOTE_HOLD_FRAMES.
  b->done = 1;
  return true;
}

BOOL NormalInit(OverworldAnimManager *anim, void *work) {
  auto *b = (EmoteBubble *)work;
  if (!Begin(anim, b)) return FALSE;
  VEC_Vec at;
  OverworldAnimManager_GetPosition(anim, &at);
  MakeBillboard(b, &at);
  if (OverworldAnimManager_GetUserInt(anim) == 1) Sound_PlayEffect(EMOTE_SOUND);
  return TRUE;
}

BOOL DelayedInit(OverworldAnimManager *anim, void *work) {
  auto *b = (EmoteBubble *)work;
  if (!Begin(anim, b)) return FALSE;
  // No billboard exists yet; DelayedTick makes it later, and until then Render has nothing to
  // place.
  b->hidden = 1;
  return TRUE;
}

void Exit(OverworldAnimManager *, void *work) {
  auto *b = (EmoteBubble *)work;
  // The billboard goes before the graphics it was made from, which are released with the last
  // bubble of the kind.
  if (b->billboard) Billboard_Delete(b->billboard);
  b->billboard = nullptr;
  EmoteRendererContext *c = b->context;
  if (c->count[b->kind] <= 0) {
    ErrorHandling_AssertFail();
    return;
  }
  if (--c->count[b->kind] == 0) Release(c, b->kind);
}

void NormalTick(OverworldAnimManager *anim, void *work) {
  auto *b = (EmoteBubble *)work;
  Follow(anim, b);
  // With the else, the hold starts counting one tick after the bob has ended. State 2 does nothing
  // more.
  if (b->state == 0 && Bob(b)) b->state = 1;
  else if (b->state == 1 && Hold(b)) b->state = 2;
}

// The first two ticks only count, the third makes the billboard undrawn, and the fourth shows it,
// plays the sound and begins the bob.
void DelayedTick(OverworldAnimManager *anim, void *work) {
  auto *b = (EmoteBubble *)work;
  Follow(anim, b);
  switch (b->state) {
  case 0:
  case 1: b->state++; break;
  case 2: {
    VEC_Vec at;
    OverworldAnimManager_GetPosition(anim, &at);
    MakeBillboard(b, &at);
    if (b->billboard) Billboard_SetDrawFlag(b->billboard, FALSE);
    b->state = 3;
    break;
  }
  case 3:
    if (b->billboard) Billboard_SetDrawFlag(b->billboard, TRUE);
    b->hidden = 0;
    if (OverworldAnimManager_GetUserInt(anim) == 1) Sound_PlayEffect(EMOTE_SOUND);
    // Set before falling through, so the sound plays once and later ticks go straight to the bob.
    b->state = 4;
    [[fallthrough]];
  case 4:
    if (Bob(b)) b->state = 5;
    break;
  case 5:
    if (Hold(b)) b->state = 6;
    break;
  case 6: b->state = 7; break;
  default: break;
  }
}

void Render(OverworldAnimManager *anim, void *work) {
  auto *b = (EmoteBubble *)work;
  if (b->hidden || !b->billboard) return;
  VEC_Vec at;
  OverworldAnimManager_GetPosition(anim, &at);
  // The bob is added only for drawing: Follow rewrites the manager's position every tick and would
  // otherwise wipe it out.
  VEC_Add(&at, &b->offset, &at);
  Billboard_SetPos(b->billboard, &at);
}

} // namespace

QZ_MACHDATA static OverworldAnimManagerFuncs sEmoteFuncs = {(s32)sizeof(EmoteBubble), NormalInit, Exit, NormalTick,
                                                            Render};
QZ_MACHDATA static OverworldAnimManagerFuncs sDelayedEmoteFuncs = {(s32)sizeof(EmoteBubble), DelayedInit, Exit,
                                                                   DelayedTick, Render};

void *ov5_021F5A10(FieldEffectManager *manager) {
  auto *c = (EmoteRendererContext *)FieldEffectManager_HeapAllocInit(manager, sizeof(EmoteRendererContext), FALSE, 0);
  if (c) c->manager = manager;
  return c;
}

void ov5_021F5A24(void *context) {
  auto *c = (EmoteRendererContext *)context;
  if (!c) return;
  Release(c, 0);
  FieldEffectManager_HeapFree(c);
}

void ov5_021F5AA4(FieldSystem *fieldSystem, u32 fogOff) {
  auto *c = (EmoteRendererContext *)FieldEffectManager_GetRendererContext((FieldEffectManager *)fieldSystem->fieldEffMan,
                                                                          EMOTE_RENDERER_KIND);
  // Affects bubbles whose billboard is made afterwards.
  if (c) c->fogOff = (u8)fogOff;
}

OverworldAnimManager *ov5_021F5D8C(MapObject *object, u32 kind, u32 withSound, u32 delayed) {
  FieldEffectManager *manager = MapObject_GetFieldEffectManager(object);
  // A kind too large for s32 turns negative in the cast and is refused as well.
  if (!manager || !KindOk((s32)kind)) return nullptr;
  auto *c = (EmoteRendererContext *)FieldEffectManager_GetRendererContext(manager, EMOTE_RENDERER_KIND);
  if (!c) return nullptr;
  EmoteArgs args = {(s32)kind, manager, c, object};
  VEC_Vec at;
  MapObject_GetPosPtr(object, &at);
  // One above the map objects' base priority, so the bubble's task does not share theirs.
  const u32 priority = MapObjectMan_GetTaskBasePriority(MapObject_MapObjectManager(object)) + 1;
  return FieldEffectManager_InitAnimManager(manager, delayed == 1 ? &sDelayedEmoteFuncs : &sEmoteFuncs, &at,
                                            (s32)withSound, &args, priority);
}

// Neither tick function removes a finished bubble, so whoever started it polls this and then ends
// it.
u32 ov5_021F5C4C(OverworldAnimManager *bubble) {
  return ((EmoteBubble *)OverworldAnimManager_GetFuncsContext(bubble))->done;
}

void ov5_021F5C58(OverworldAnimManager *bubble) {
  auto *b = (EmoteBubble *)OverworldAnimManager_GetFuncsContext(bubble);
  // Both are needed: the flag stops Render from moving the billboard, and the draw flag stops it
  // from being shown.
  b->hidden = 1;
  if (b->billboard) Billboard_SetDrawFlag(b->billboard, FALSE);
}

} // namespace QZ_NS
