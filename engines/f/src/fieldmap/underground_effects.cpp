// The underground's effects keep to fixed heights or their map object's
// position, never the map's tile heights.
#include "f/underground_effects.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "mi/mi_memory.h"

#include "f/field_effect_manager.h"
#include "f/field_effect_objects.h"
#include "f/field_system.h"
#include "f/map_object.h"
#include "f/overworld_anim_manager.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "fx/fx_mtx.h"
#include "fx/fx_trig.h"
#include "g3d/g3d_glb.h"

namespace QZ_NS {

// The floor textures' scale at 1.0 and their growth a tick; the scales of
// the three emotes and the puff.
QZ_MACHDATA static VEC_Vec sFloorTextureScale;
QZ_ASSET(QZ_GAME_CODE, "underground_effects_sFloorTextureScale", sFloorTextureScale, "s32*3")
QZ_MACHDATA static double sFloorTextureGrowth;
QZ_ASSET(QZ_GAME_CODE, "underground_effects_sFloorTextureGrowth", sFloorTextureGrowth, "u32*2")
QZ_MACHDATA static VEC_Vec sCameraFacingScales[4];
QZ_ASSET(QZ_GAME_CODE, "underground_effects_sCameraFacingScales", sCameraFacingScales, "s32*3")

namespace {

constexpr FX_fx32 kTile = 0x10000;
// These offsets are added at draw time to a copy of the position, so the stored position stays
// free of them.
constexpr VEC_Vec kFloorDraw = {-0x800, -0x1000, 0x5000}, kEmoteDraw = {0, 0x19000, -0x5000};
constexpr FX_fx32 kEmoteLead = 0xA000, kPuffHeight = 0xA000;
constexpr u16 SE_LINK_PUFF = 1545;

// Tile 2 gives x = 0x20000 + 0x9000 = 0x29000; the draw offset then takes off 0x800, leaving
// 0x28800, slightly right of the tile's middle at 0x28000.
VEC_Vec FloorAt(s32 tileX, s32 tileZ) { return {tileX * kTile + 0x9000, 0, tileZ * kTile}; }

// Sets the tile and position only. The texture index and both scales are filled in by Floor once
// the animation exists.
BOOL FloorInit(OverworldAnimManager *anim, void *work) {
  auto *f = (FloorTexture *)work;
  f->args = *(const FloorTextureArgs *)OverworldAnimManager_GetUserData(anim);
  const VEC_Vec at = FloorAt(f->args.tileX, f->args.tileZ);
  OverworldAnimManager_SetPosition(anim, &at);
  return TRUE;
}

void FloorTick(OverworldAnimManager *, void *work) {
  auto *f = (FloorTexture *)work;
  // Growth stops at the first value that reaches or passes targetScale, so the final scale can lie
  // up to one step above it. A floor whose scale starts at its target does not grow.
  if (f->scale < f->targetScale) f->scale = (float)((double)f->scale + sFloorTextureGrowth);
}

void FloorRender(OverworldAnimManager *anim, void *work) {
  auto *f = (FloorTexture *)work;
  // The fixed-point base goes through float and is truncated back: a base of 4096 at scale 0.5
  // gives 2048.
  const VEC_Vec scale = {(FX_fx32)((float)sFloorTextureScale.x * f->scale), (FX_fx32)((float)sFloorTextureScale.y * f->scale),
                         (FX_fx32)((float)sFloorTextureScale.z * f->scale)};
  MTX_Mtx33 identity;
  MTX_Identity33(&identity);
  VEC_Vec at;
  OverworldAnimManager_GetPosition(anim, &at);
  VEC_Add(&at, &kFloorDraw, &at);
  // The cast turns a negative index into a large one, so both ends of the range fall back to
  // texture 0.
  const u32 index = (u32)f->textureIndex < FLOOR_TEXTURES ? (u32)f->textureIndex : 0;
  Simple3D_DrawRenderObj(&f->args.context->renderObjs[index], &at, &scale, &identity);
}

// Fills the exit slot for floors and emotes, whose works load no model themselves; they draw with
// the render objects of a shared context.
void Nothing(OverworldAnimManager *, void *) {}

// R = RotX(90°) x the camera's inverse turn: the model faces the camera.
void CameraFacing(MTX_Mtx33 *rotation) {
  MTX_Mtx33 view, turn;
  // 36 bytes are the nine 32-bit entries of a 3x3 matrix. The copy keeps the library's own matrix
  // out of the multiplication.
  MI_Copy36B(QVS_G3dGlbGetInvV(), &view);
  // Angles run to 0x10000 for a full turn, so 0x4000 is the quarter turn.
  MTX_RotX33_(&turn, FX_SinIdx(0x4000), FX_CosIdx(0x4000));
  MTX_Concat33(&turn, &view, rotation);
}

// The lead taken off z here adds to the one in kEmoteDraw: 0xA000 + 0x5000 puts the drawn emote
// 0xF000 nearer the low-z side than its object.
void EmoteFollow(OverworldAnimManager *anim, const UndergroundEmote *e) {
  VEC_Vec at;
  MapObject_GetPosPtr(e->args.object, &at);
  at.z -= kEmoteLead;
  OverworldAnimManager_SetPosition(anim, &at);
}

BOOL EmoteInit(OverworldAnimManager *anim, void *work) {
  auto *e = (UndergroundEmote *)work;
  e->args = *(const UndergroundEmoteArgs *)OverworldAnimManager_GetUserData(anim);
  // The two ids record which object this was, so that EmoteTick can tell when the pointer no
  // longer stands for the same one.
  e->localID = (s32)MapObject_GetLocalID(e->args.object);
  e->mapID = (s32)FieldEffectObject_OwnerMapID(e->args.object);
  VEC_Vec at;
  MapObject_GetPosPtr(e->args.object, &at);
  OverworldAnimManager_SetPosition(anim, &at);
  // Set for the three emote kinds alike, though only OkEmoteTick counts it down.
  e->countdown = OK_EMOTE_TICKS;
  return TRUE;
}

// The owner ends these emotes before it deletes their object; one whose
// object went is a failed check and stays where it was.
void EmoteTick(OverworldAnimManager *anim, void *work) {
  auto *e = (UndergroundEmote *)work;
  // The identity test must come before EmoteFollow, which reads the object's position through the
  // stored pointer.
  if (!MapObject_IsLocalIDInMap(e->args.object, (u32)e->localID, (u32)e->mapID)) {
    ErrorHandling_AssertFail();
    return;
  }
  EmoteFollow(anim, e);
}

// Ends the emote by itself, unlike EmoteTick. The zero test precedes the decrement, so a countdown
// of 2 follows the object for two ticks and finishes on the third.
void OkEmoteTick(OverworldAnimManager *anim, void *work) {
  auto *e = (UndergroundEmote *)work;
  if (e->countdown == 0) {
    FieldEffectManager_FinishAnimManager(anim);
    // Nothing may touch the animation or its work after it has been finished, hence the return
    // before the countdown and the move.
    return;
  }
  e->countdown--;
  EmoteFollow(anim, e);
}

void DrawFacing(OverworldAnimManager *anim, QVS_G3dRenderObj *obj, const VEC_Vec *lift, u32 scaleRow) {
  MTX_Mtx33 rotation;
  CameraFacing(&rotation);
  VEC_Vec at;
  OverworldAnimManager_GetPosition(anim, &at);
  // The lift changes the local copy alone, so it does not build up from frame to frame.
  if (lift) VEC_Add(&at, lift, &at);
  Simple3D_DrawRenderObjSimple(obj, &at, &sCameraFacingScales[scaleRow], &rotation);
}

void EmoteRender(OverworldAnimManager *anim, void *work) {
  auto *e = (UndergroundEmote *)work;
  auto *context = (FieldEffectModelContext *)e->args.context;
  // NewEmote stored the kind's distance from FLAG_EMOTE_RENDERER_KIND as the user integer. Rows 0
  // to 2 are the emotes' scales and row 3 is the puff's, so any other value uses row 0.
  const u32 row = (u32)OverworldAnimManager_GetUserInt(anim);
  DrawFacing(anim, &context->renderObj, &kEmoteDraw, row < 3 ? row : 0);
}

void PuffRender(OverworldAnimManager *anim, void *work) {
  auto *p = (FieldEffectOneShot *)work;
  MTX_Mtx33 rotation;
  CameraFacing(&rotation);
  VEC_Vec at;
  OverworldAnimManager_GetPosition(anim, &at);
  // Draws the render object held in the puff's own work, not one shared through the context as the
  // emotes do.
  Simple3D_DrawRenderObj(&p->renderObj, &at, &sCameraFacingScales[3], &rotation);
}

} // namespace

// Work sizes from the ROM; the operations are the program's. The sparkle
// and the drill are the one-shot animated model's.
QZ_MACHDATA static OverworldAnimManagerFuncs Unk_ov5_02200A0C = {(s32)sizeof(FloorTexture), FloorInit, Nothing,
                                                                 FloorTick, FloorRender};
QZ_ASSET(QZ_GAME_CODE, "underground_effects_Unk_ov5_02200A0C", Unk_ov5_02200A0C, "s32,ptr*4")
QZ_MACHDATA static OverworldAnimManagerFuncs Unk_ov5_02200A50 = {(s32)sizeof(UndergroundEmote), EmoteInit, Nothing, EmoteTick,
                                                                 EmoteRender};
QZ_ASSET(QZ_GAME_CODE, "underground_effects_Unk_ov5_02200A50", Unk_ov5_02200A50, "s32,ptr*4")
QZ_MACHDATA static OverworldAnimManagerFuncs Unk_ov5_02200A94 = {(s32)sizeof(UndergroundEmote), EmoteInit, Nothing, EmoteTick,
                                                                 EmoteRender};
QZ_ASSET(QZ_GAME_CODE, "underground_effects_Unk_ov5_02200A94", Unk_ov5_02200A94, "s32,ptr*4")
QZ_MACHDATA static OverworldAnimManagerFuncs Unk_ov5_02200AD8 = {(s32)sizeof(UndergroundEmote), EmoteInit, Nothing,
                                                                 OkEmoteTick, EmoteRender};
QZ_ASSET(QZ_GAME_CODE, "underground_effects_Unk_ov5_02200AD8", Unk_ov5_02200AD8, "s32,ptr*4")
QZ_MACHDATA static OverworldAnimManagerFuncs Unk_ov5_02200B1C = {
    (s32)sizeof(FieldEffectOneShot), FieldEffectOneShot_Init, FieldEffectOneShot_Exit, FieldEffectOneShot_Tick,
    PuffRender};
QZ_ASSET(QZ_GAME_CODE, "underground_effects_Unk_ov5_02200B1C", Unk_ov5_02200B1C, "s32,ptr*4")

namespace {

FieldEffectManager *Manager(FieldSystem *fs) { return (FieldEffectManager *)fs->fieldEffMan; }

// Starts a floor texture at its full scale. It returns null, with nothing started, when the field
// has no effect manager or the renderer kind has no context.
OverworldAnimManager *Floor(FieldSystem *fs, s32 tileX, s32 tileZ, s32 scale, s32 texture) {
  FieldEffectManager *m = Manager(fs);
  auto *c = m ? (FloorTextureContext *)FieldEffectManager_GetRendererContext(m, FLOOR_TEXTURE_RENDERER_KIND) : nullptr;
  if (!c) return nullptr;
  FloorTextureArgs args = {tileX, tileZ, fs, m, c};
  const VEC_Vec at = FloorAt(tileX, tileZ);
  OverworldAnimManager *anim = FieldEffectManager_InitAnimManager(m, &Unk_ov5_02200A0C, &at, 0, &args, 255);
  if (!anim) return nullptr;
  // The argument record does not carry texture and scale, so they are written into the new work
  // after FloorInit has had its turn.
  auto *f = (FloorTexture *)OverworldAnimManager_GetFuncsContext(anim);
  f->textureIndex = texture;
  f->scale = f->targetScale = (float)scale;
  return anim;
}

// The kind must already be registered with the object's manager; otherwise no emote is made and
// the caller gets null. The kind also picks the scale row, so the renderer kinds have to stay in
// the order flag, exclamation, OK.
OverworldAnimManager *NewEmote(MapObject *object, u32 kind, const OverworldAnimManagerFuncs *funcs) {
  FieldEffectManager *m = MapObject_GetFieldEffectManager(object);
  if (!m || !FieldEffectManager_HasRenderer(m, kind)) return nullptr;
  UndergroundEmoteArgs args = {m, FieldEffectManager_GetRendererContext(m, kind), object};
  VEC_Vec at;
  MapObject_GetPosPtr(object, &at);
  return FieldEffectManager_InitAnimManager(m, funcs, &at, (s32)(kind - FLAG_EMOTE_RENDERER_KIND), &args, 255);
}

// The work type behind funcs has to be FieldEffectOneShot, since the arguments built here are that
// type's.
OverworldAnimManager *OneShot(FieldEffectManager *m, u32 kind, const OverworldAnimManagerFuncs *funcs,
                              const VEC_Vec &at, u32 priority) {
  if (!m || !FieldEffectManager_HasRenderer(m, kind)) return nullptr;
  FieldEffectOneShotArgs args = {m, (FieldEffectModelAnimContext *)FieldEffectManager_GetRendererContext(m, kind)};
  return FieldEffectManager_InitAnimManager(m, funcs, &at, 0, &args, priority);
}

} // namespace

// Builds the shared context that Floor later fetches from the manager: one model and one render
// object for each texture.
void *ov5_021F4E08(FieldEffectManager *manager) {
  auto *c = (FloorTextureContext *)FieldEffectManager_HeapAllocInit(manager, sizeof(FloorTextureContext), FALSE, 0);
  if (!c) return nullptr;
  c->manager = manager;
  for (u32 i = 0; i < FLOOR_TEXTURES; i++) {
    // Textures 0 to 31 load members 26 to 57 in order, and an index from 32 up loads member 25.
    // The model comes first because the render object is made from it.
    FieldEffectManager_LoadModel(manager, &c->models[i], 0, i < 32 ? 26 + i : 25, FALSE);
    Simple3D_CreateRenderObject(&c->renderObjs[i], &c->models[i]);
  }
  return c;
}

void ov5_021F4E28(void *context) {
  auto *c = (FloorTextureContext *)context;
  if (!c) return;
  // The models live inside the context block, so they are released before the block itself.
  for (Simple3DModel &m : c->models) Simple3D_FreeModel(&m);
  FieldEffectManager_HeapFree(c);
}

OverworldAnimManager *ov5_DrawFloorTexture(FieldSystem *fieldSystem, s32 tileX, s32 tileZ, s32 scale, s32 texture) {
  return Floor(fieldSystem, tileX, tileZ, scale, texture);
}

OverworldAnimManager *ov5_DrawGrowingFloorTexture(FieldSystem *fieldSystem, s32 tileX, s32 tileZ, s32 scale,
                                                  s32 texture) {
  OverworldAnimManager *anim = Floor(fieldSystem, tileX, tileZ, scale, texture);
  // Only the current scale drops to zero. targetScale keeps the value Floor stored, and FloorTick
  // grows towards it.
  if (anim) ((FloorTexture *)OverworldAnimManager_GetFuncsContext(anim))->scale = 0.0f;
  return anim;
}

OverworldAnimManager *ov5_021F511C(MapObject *object) {
  return NewEmote(object, FLAG_EMOTE_RENDERER_KIND, &Unk_ov5_02200A50);
}
OverworldAnimManager *ov5_021F52E4(MapObject *object) {
  return NewEmote(object, EXCLAMATION_EMOTE_RENDERER_KIND, &Unk_ov5_02200A94);
}
// The caller need not end this emote, as its tick function does so when the countdown runs out;
// the other two last until their owner finishes them.
OverworldAnimManager *ov5_021F5488(MapObject *object) {
  return NewEmote(object, OK_EMOTE_RENDERER_KIND, &Unk_ov5_02200AD8);
}

void ov5_021F5634(FieldSystem *fieldSystem, s32 tileX, s32, s32 tileZ) {
  // Tile 1 gives x = 0x18000, the middle of the tile, while z stays on the tile's edge.
  const VEC_Vec at = {tileX * kTile + 0x8000, kPuffHeight, tileZ * kTile};
  OneShot(Manager(fieldSystem), PUFF_RENDERER_KIND, &Unk_ov5_02200B1C, at, 255);
  // The result of the start is not consulted, so the sound plays even when no puff was made.
  Sound_PlayEffect(SE_LINK_PUFF);
}

OverworldAnimManager *ov5_DisplayBuriedSphereSparkle(FieldSystem *fieldSystem, s32 tileX, s32 tileZ) {
  const VEC_Vec at = {tileX * kTile + 0x8000, 0, tileZ * kTile + 0x8000};
  return OneShot(Manager(fieldSystem), SPHERE_SPARKLE_RENDERER_KIND, &sFieldEffectOneShotFuncs, at, 255);
}

// Puts the drill one tile ahead of the object: facing 0 lowers z, 1 raises it, 2 lowers x and 3
// raises it. Another value leaves it on the object's own tile. The priority is worked out from the
// object, where the other effects here use a fixed 255.
OverworldAnimManager *ov5_021F58FC(MapObject *object, u32, u32, u32) {
  VEC_Vec at;
  MapObject_GetPosPtr(object, &at);
  switch (MapObject_GetFacingDir(object)) {
  case 0: at.z -= kTile; break;
  case 1: at.z += kTile; break;
  case 2: at.x -= kTile; break;
  case 3: at.x += kTile; break;
  default: break;
  }
  return OneShot(MapObject_GetFieldEffectManager(object), DRILL_RENDERER_KIND, &sFieldEffectOneShotFuncs, at,
                 MapObject_CalculateTaskPriority(object, 2));
}

} // namespace QZ_NS
