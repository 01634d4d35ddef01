// The field's free-standing 3D objects. An object placed while its group's
// textures still wait for the V-blank waits with them and becomes a model
// instance at the V-blank's set-up. Group and object indexes past the
// system's tables name nothing.
#include "m1/field_g3d_obj.h"

#include <cstring>

#include "fx/fx_mtx.h"
#include "hw/g3sim.h"
#include "m1/palette_fade.h"

namespace QZ_NS {

namespace {

// Keeps two fixed tables, resource groups and the objects that point at them by index, and turns
// them into actors that can be animated and drawn. A request gathers archive members; adding a
// group loads them and uploads the textures at once or leaves them pending. Adding an object
// builds its actor directly, or parks the object while the textures are pending. The V-blank
// set-up uploads pending textures first and builds parked objects second. The active flag holds
// that set-up off while an object or the whole system is being freed.
constexpr FX_fx32 kUnit = 4096;

u32 StateOf(const FieldG3DObj &o) { return o.flags & G3D_OBJ_STATE; }

// The state shares one word with the hidden, manual, redraw and cull bits. Only the state bits are
// replaced, so an object hidden while it waits is still hidden once it goes live.
void PutState(FieldG3DObj &o, u32 state) { o.flags = (o.flags & ~(u32)G3D_OBJ_STATE) | state; }

void PutBit(FieldG3DObj &o, u32 bit, BOOL on) {
  if (on) o.flags |= bit;
  else o.flags &= ~bit;
}

// With an objCount of 4, indexes 0 to 3 answer a slot and 4 answers null. The slot may be in any
// state, even free; callers that need a built object go through LiveAt.
FieldG3DObj *ObjectAt(FieldG3DObjSystem *s, u16 index) {
  if (s == nullptr || index >= s->objCount) return nullptr;
  return s->objects + index;
}

// Live does not promise an actor: set-up marks an object live even when no model instance could be
// made, so callers test the actor as well.
FieldG3DObj *LiveAt(FieldG3DObjSystem *s, u16 index) {
  FieldG3DObj *o = ObjectAt(s, index);
  return o && StateOf(*o) == G3D_OBJ_LIVE ? o : nullptr;
}

// The resource whose textures are uploaded: the texture file, else the model.
QJL_G3DRes *TextureBearer(const FieldG3DObjResGroup &g) { return g.texture != nullptr ? g.texture : g.model; }

// Scale 1.0 (4096 in fixed point) and no rotation. The translation is left alone because the
// callers set it separately.
void UnitTransform(FieldG3DObj &o) {
  o.flags |= G3D_OBJ_BOX_CULL;
  o.status.scale.x = o.status.scale.y = o.status.scale.z = kUnit;
  MTX_Identity33(&o.status.rotate);
}

// Every palette colour through the luminance table: four a size unit.
void FilterPalettes(QJL_G3DRes *res, const u8 *table) {
  const G3dTextureBlock *tex = QJL_G3DResGetTexData(res);
  if (tex == nullptr) return;
  auto *colours = (u16 *)QJL_G3DResGetTexPaletteData(res);
  // A plttSize of 8 covers 32 colours. They are rewritten in place in the loaded resource, so this
  // has to run before the upload that sends them out.
  if (colours != nullptr) ColorFilter_ApplyLUT(colours, (u32)tex->plttSize * 4, table);
}

void DrawOne(FieldG3DObjSystem *s, FieldG3DObj &o) {
  // The tag pairs the group's id with the object's, so each draw can be told apart by what it
  // shows and by which object shows it.
  if (SIM_G3TagOn) SIM_G3Tag(G3D_OBJ_TAG_GROUP | SIM_G3TagId(&s->groups[o.group]), SIM_G3TagId(&o), 0);
  if (o.flags & G3D_OBJ_BOX_CULL) QJL_G3DSysDrawObjBBoxCull(o.actor, &o.status);
  else QJL_G3DSysDrawObj(o.actor, &o.status);
}

void EndTaggedRun() {
  if (SIM_G3TagOn) SIM_G3Tag(0, 0, 0);
}

// Steps each of the group's animations; true while one still runs.
BOOL StepAll(FieldG3DObjSystem *s, u16 index, FX_fx32 speed, BOOL loop) {
  FieldG3DObj *o = ObjectAt(s, index);
  if (o == nullptr) return FALSE;
  switch (StateOf(*o)) {
    // Nothing has played yet, so a caller polling for the end must not take a waiting object for a
    // finished one.
    case G3D_OBJ_WAITING: return TRUE;
    case G3D_OBJ_LIVE: break;
    default: return FALSE;
  }
  if (o->actor == nullptr) return FALSE;
  BOOL running = FALSE;
  // The loop does not stop at the first running animation: the others must advance in the same
  // frame. With one finished and one still running the answer is TRUE.
  for (u16 k = 0; k < s->groups[o->group].anmCount; k++) {
    const BOOL on = loop ? QJL_G3DActorStepAnmFrameLoop(o->actor, k, speed) : QJL_G3DActorStepAnmFrame(o->actor, k, speed);
    if (on) running = TRUE;
  }
  return running;
}

}  // namespace

// ---------------------------------------------------------------- the system

FieldG3DObjSystem *FieldG3DObjSystem_Create(HeapID heap, u32 groupCount, u32 objectCount) {
  auto *s = (FieldG3DObjSystem *)QJL_HeapAllocate(heap, sizeof(FieldG3DObjSystem), TRUE, __FILE_NAME__, __LINE__);
  s->heap = (u16)heap;
  s->groupCount = (u16)groupCount;
  s->objCount = (u16)objectCount;
  // A count of 0 still allocates one entry, so the table pointer is a real block, while the stored
  // count of 0 makes the bounds checks refuse every index.
  const u32 groupBytes = sizeof(FieldG3DObjResGroup) * (groupCount ? groupCount : 1);
  const u32 objectBytes = sizeof(FieldG3DObj) * (objectCount ? objectCount : 1);
  s->groups = (FieldG3DObjResGroup *)QJL_HeapAllocate(heap, groupBytes, TRUE, __FILE_NAME__, __LINE__);
  s->objects = (FieldG3DObj *)QJL_HeapAllocate(heap, objectBytes, TRUE, __FILE_NAME__, __LINE__);
  // Set last, since the V-blank set-up walks both tables as soon as this is 1.
  s->active = 1;
  return s;
}

void FieldG3DObjSystem_Free(FieldG3DObjSystem *s) {
  if (s == nullptr) return;
  s->active = 0;
  // Objects go before groups: freeing an object reads its group's animation count, which freeing
  // the group zeroes. Waiting objects are passed over, as they have no actor or animations yet.
  for (u16 i = 0; i < s->objCount; i++) {
    FieldG3DObj &o = s->objects[i];
    if (StateOf(o) == G3D_OBJ_LIVE && o.actor != nullptr) FieldG3DObj_Free(&o, &s->groups[o.group]);
  }
  QJL_HeapFree(s->objects);
  for (u16 i = 0; i < s->groupCount; i++) FieldG3DObjResGroup_Free(&s->groups[i]);
  QJL_HeapFree(s->groups);
  QJL_HeapFree(s);
}

void FieldG3DObjSystem_SetColorPostFX(FieldG3DObjSystem *s, const u8 *luminanceTable) {
  // Only the pointer is kept, so the table must outlive the group loads that use it. It affects
  // groups added from now on; null turns the filter off, and groups already loaded keep their
  // colours.
  if (s != nullptr) s->luminance = luminanceTable;
}

// ---------------------------------------------------------------- requests

void FieldG3DObjResRequest_Clear(FieldG3DObjResRequest *request) { std::memset(request, 0, sizeof *request); }

void FieldG3DObjResRequest_SetModel(FieldG3DObjResRequest *request, QJL_ArcTool *archive, u32 member) {
  request->model = (u16)member;
  request->modelArc = archive;
}

void FieldG3DObjResRequest_SetAnmArc(FieldG3DObjResRequest *request, QJL_ArcTool *archive) {
  // Without this archive a group loads no animations, even if members were added to the request.
  request->anmArc = archive;
}

// The caller keeps to eight; a ninth is not taken.
void FieldG3DObjResRequest_AddAnm(FieldG3DObjResRequest *request, u32 member) {
  if (request->anmCount >= G3D_OBJ_ANM_SLOTS) return;
  request->anms[request->anmCount] = (u16)member;
  request->anmCount++;
}

// ---------------------------------------------------------------- groups

void FieldG3DObjResGroup_SetupTextures(FieldG3DObjResGroup *g) {
  g->texState = G3D_TEX_UPLOADING;
  if (QJL_G3DRes *res = TextureBearer(*g)) QJL_G3DResUploadTexData(res);
  // Reached even when there is no resource to upload, so a group never stays in the uploading
  // state.
  g->texState = G3D_TEX_USABLE;
}

void FieldG3DObjResGroup_LoadResources(FieldG3DObjResGroup *g, HeapID, const FieldG3DObjResRequest *request,
                                       BOOL uploadNow, const u8 *luminanceTable) {
  // A missing archive skips its load and leaves the pointer as it was, which is null in a group
  // that has been freed.
  if (request->modelArc != nullptr) g->model = QJL_G3DSysReadArcToolResource(request->modelArc, request->model);
  if (request->textureArc != nullptr) g->texture = QJL_G3DSysReadArcToolResource(request->textureArc, request->texture);
  QJL_G3DRes *bearer = TextureBearer(*g);
  if (bearer != nullptr) {
    // The filter comes before the upload and before the pending mark, so both paths send filtered
    // palettes.
    if (luminanceTable != nullptr) FilterPalettes(bearer, luminanceTable);
    // Only the value 1 uploads now. Otherwise the group is marked pending, which makes AddObj park
    // its objects until SetupResources has run.
    if (uploadNow == 1) FieldG3DObjResGroup_SetupTextures(g);
    else g->texState = G3D_TEX_PENDING;
  }
  g->anmCount = 0;
  if (request->anmArc == nullptr) return;
  const u32 wanted = request->anmCount < G3D_OBJ_ANM_SLOTS ? (u32)request->anmCount : (u32)G3D_OBJ_ANM_SLOTS;
  // The count rises only after its slot is filled, so it doubles as the index of the next slot and
  // never covers an unread one.
  while (g->anmCount < wanted) {
    g->anms[g->anmCount] = QJL_G3DSysReadArcToolResource(request->anmArc, request->anms[g->anmCount]);
    g->anmCount++;
  }
}

// Frees what the group holds; a group left this way counts as usable.
void FieldG3DObjResGroup_Free(FieldG3DObjResGroup *g) {
  QJL_G3DRes *bearer = TextureBearer(*g);
  // A pending group has no uploaded texture data to release. This must come before the resources
  // are freed below, because the bearer is one of them.
  if (bearer != nullptr && g->texState == G3D_TEX_USABLE) QJL_G3DResFreeTexData(bearer);
  for (u32 k = 0; k < g->anmCount && k < G3D_OBJ_ANM_SLOTS; k++)
    if (g->anms[k] != nullptr) QJL_G3DResFree(g->anms[k]);
  if (g->texture != nullptr) QJL_G3DResFree(g->texture);
  if (g->model != nullptr) QJL_G3DResFree(g->model);
  // Zeroing clears the model pointer, which is the mark AddResGroup looks for when it wants a free
  // group.
  std::memset(g, 0, sizeof *g);
  g->texState = G3D_TEX_USABLE;
}

// A full table answers G3D_OBJ_NO_GROUP, never 0, which names the first group.
u16 FieldG3DObjSystem_AddResGroup(FieldG3DObjSystem *s, const FieldG3DObjResRequest *request, BOOL uploadNow) {
  if (s == nullptr) return G3D_OBJ_NO_GROUP;
  for (u16 i = 0; i < s->groupCount; i++) {
    FieldG3DObjResGroup &g = s->groups[i];
    // A group counts as taken by its model alone.
    if (g.model != nullptr) continue;
    FieldG3DObjResGroup_LoadResources(&g, (HeapID)s->heap, request, uploadNow, s->luminance);
    return i;
  }
  return G3D_OBJ_NO_GROUP;
}

void FieldG3DObjSystem_FreeResGroup(FieldG3DObjSystem *s, u16 group) {
  if (s != nullptr && group < s->groupCount) FieldG3DObjResGroup_Free(&s->groups[group]);
}

// ---------------------------------------------------------------- objects

void FieldG3DObj_Setup(FieldG3DObj *o, FieldG3DObjResGroup *g, u16 groupIndex, u16 model, HeapID,
                       const VEC_Vec *position, BOOL withTransform) {
  o->group = groupIndex;
  o->model = model;
  // Textures are handed over only once uploaded; otherwise the instance is created without them.
  QJL_G3DRes *textures = g->texState == G3D_TEX_USABLE ? TextureBearer(*g) : nullptr;
  QJL_G3DMdl *instance = g->model != nullptr ? QJL_G3DMdlCreate(g->model, model, textures) : nullptr;
  if (instance != nullptr) {
    const u16 count = g->anmCount < G3D_OBJ_ANM_SLOTS ? g->anmCount : (u16)G3D_OBJ_ANM_SLOTS;
    // The instance comes first because animations are created against it. A missing animation file
    // leaves a null at its own index, so index k means the same animation in the group, the object
    // and the actor.
    for (u16 k = 0; k < count; k++) o->anms[k] = g->anms[k] ? QJL_G3DAnmCreate(instance, g->anms[k], 0) : nullptr;
    o->actor = QJL_G3DActorCreate(instance, o->anms, count);
    for (u16 k = 0; o->actor != nullptr && k < count; k++) QJL_G3DActorBindAnm(o->actor, k);
  }
  // The V-blank set-up passes null here and FALSE for the transform, so a parked object keeps the
  // position and scale it was given, or has been moved to, while waiting.
  if (position != nullptr) o->status.trans = *position;
  if (withTransform) UnitTransform(*o);
  PutState(*o, G3D_OBJ_LIVE);
}

void FieldG3DObj_Free(FieldG3DObj *o, FieldG3DObjResGroup *g) {
  // The number of animations is read from the group, so the group must still be loaded when its
  // objects are freed.
  for (u32 k = 0; k < g->anmCount && k < G3D_OBJ_ANM_SLOTS; k++)
    if (o->anms[k] != nullptr) QJL_G3DAnmFree(o->anms[k]);
  if (o->actor != nullptr) {
    // The object keeps no pointer to its model instance. It has to be fetched from the actor
    // before the actor is freed, or it could not be released.
    QJL_G3DMdl *instance = QJL_G3DActorGetMdl(o->actor);
    QJL_G3DActorFree(o->actor);
    if (instance != nullptr) QJL_G3DMdlFree(instance);
  }
  std::memset(o, 0, sizeof *o);
}

u16 FieldG3DObjSystem_AddObj(FieldG3DObjSystem *s, u16 group, u16 model, const VEC_Vec *position) {
  if (s == nullptr || group >= s->groupCount) return 0;
  FieldG3DObjResGroup &g = s->groups[group];
  for (u16 i = 0; i < s->objCount; i++) {
    FieldG3DObj &o = s->objects[i];
    if (StateOf(o) != G3D_OBJ_FREE || o.actor != nullptr) continue;
    // Only a pending group parks its objects. In any other texture state the object is built here
    // and is live on return.
    if (g.texState != G3D_TEX_PENDING) {
      FieldG3DObj_Setup(&o, &g, group, model, (HeapID)s->heap, position, TRUE);
    } else {
      o.group = group;
      o.model = model;
      PutState(o, G3D_OBJ_WAITING);
      // The transform is filled in now, so a waiting object can already be read and moved through
      // the transform and position calls.
      UnitTransform(o);
      if (position != nullptr) o.status.trans = *position;
    }
    // A slot used again is a new object to the frames between frames.
    SIM_G3TagDrop(&o);
    return i;
  }
  return 0;
}

// A waiting object is left as it is.
void FieldG3DObjSystem_FreeObj(FieldG3DObjSystem *s, u16 index) {
  FieldG3DObj *o = LiveAt(s, index);
  if (o == nullptr) return;
  // With the flag down SetupResources returns at once, so it cannot walk the tables while this
  // slot is half freed.
  s->active = 0;
  FieldG3DObj_Free(o, &s->groups[o->group]);
  s->active = 1;
}

QJL_G3DObjStatus *FieldG3DObjSystem_GetObjTransform(FieldG3DObjSystem *s, u16 index) {
  FieldG3DObj *o = ObjectAt(s, index);
  // This points into the object table, so writes through it move the object directly. Freeing the
  // object zeroes the same memory, and a later object may take it over.
  return o != nullptr ? &o->status : nullptr;
}

void FieldG3DObjSystem_SetObjPosition(FieldG3DObjSystem *s, u16 index, const VEC_Vec *position) {
  if (FieldG3DObj *o = ObjectAt(s, index); o != nullptr && position != nullptr) o->status.trans = *position;
}

void FieldG3DObjSystem_SetObjectHidden(FieldG3DObjSystem *s, u16 index, BOOL on) {
  // Hidden stops both the general draw and DrawObj, while manual stops only the general one.
  if (FieldG3DObj *o = ObjectAt(s, index)) PutBit(*o, G3D_OBJ_HIDDEN, on);
}

void FieldG3DObjSystem_SetObjectManualDraw(FieldG3DObjSystem *s, u16 index, BOOL on) {
  if (FieldG3DObj *o = ObjectAt(s, index)) PutBit(*o, G3D_OBJ_MANUAL, on);
}

void FieldG3DObjSystem_SetObjectRedrawFlag(FieldG3DObjSystem *s, u16 index, BOOL on) {
  // The flag lasts until the next general draw, which clears it on live objects whether or not
  // they were drawn.
  if (FieldG3DObj *o = ObjectAt(s, index)) PutBit(*o, G3D_OBJ_REDRAW, on);
}

BOOL FieldG3DObjSystem_GetObjectRedrawFlag(FieldG3DObjSystem *s, u16 index) {
  const FieldG3DObj *o = ObjectAt(s, index);
  return o != nullptr && (o->flags & G3D_OBJ_REDRAW) ? TRUE : FALSE;
}

// ---------------------------------------------------------------- animations

BOOL FieldG3DObjSystem_StepObjAnm(FieldG3DObjSystem *s, u16 index, FX_fx32 speed) {
  return StepAll(s, index, speed, FALSE);
}

BOOL FieldG3DObjSystem_StepObjAnmLoop(FieldG3DObjSystem *s, u16 index, FX_fx32 speed) {
  return StepAll(s, index, speed, TRUE);
}

// Animation G3D_OBJ_ANM_ALL sets every one; one past the group's count none.
void FieldG3DObjSystem_SetAnmFrame(FieldG3DObjSystem *s, u16 index, u32 animation, FX_fx32 frame) {
  FieldG3DObj *o = LiveAt(s, index);
  if (o == nullptr || o->actor == nullptr) return;
  const u32 count = s->groups[o->group].anmCount;
  if (animation == G3D_OBJ_ANM_ALL) {
    for (u16 k = 0; k < count; k++) QJL_G3DActorSetAnmFrame(o->actor, k, &frame);
  } else if (animation < count) {
    QJL_G3DActorSetAnmFrame(o->actor, (u16)animation, &frame);
  }
}

FX_fx32 FieldG3DObjSystem_GetAnmFrame(FieldG3DObjSystem *s, u16 index, u32 animation) {
  FieldG3DObj *o = LiveAt(s, index);
  FX_fx32 frame = 0;
  // A missing object, a missing actor and an animation past the group's count answer 0, the same
  // as an animation standing at frame 0.
  if (o == nullptr || o->actor == nullptr || animation >= s->groups[o->group].anmCount) return 0;
  return QJL_G3DActorGetAnmFrame(o->actor, (u16)animation, &frame) ? frame : 0;
}

// ---------------------------------------------------------------- the V-blank and drawing

void FieldG3DObjSystem_SetupResources(FieldG3DObjSystem *s) {
  if (s == nullptr || s->active != 1) return;
  // Textures go before objects, so an object set up in the second loop finds its group usable and
  // gets its textures in the same V-blank.
  for (u16 i = 0; i < s->groupCount; i++)
    if (s->groups[i].texState == G3D_TEX_PENDING) FieldG3DObjResGroup_SetupTextures(&s->groups[i]);
  for (u16 i = 0; i < s->objCount; i++) {
    FieldG3DObj &o = s->objects[i];
    if (StateOf(o) == G3D_OBJ_WAITING && o.group < s->groupCount)
      FieldG3DObj_Setup(&o, &s->groups[o.group], o.group, o.model, (HeapID)s->heap, nullptr, FALSE);
  }
}

void FieldG3DObjSystem_Draw(FieldG3DObjSystem *s) {
  if (s == nullptr) return;
  for (u16 i = 0; i < s->objCount; i++) {
    FieldG3DObj &o = s->objects[i];
    if (StateOf(o) != G3D_OBJ_LIVE) continue;
    const BOOL skipped = (o.flags & (G3D_OBJ_HIDDEN | G3D_OBJ_MANUAL)) != 0 || o.actor == nullptr;
    if (!skipped) DrawOne(s, o);
    o.flags &= ~(u32)G3D_OBJ_REDRAW;
  }
  // The tag is reset once after the loop, since each tagged draw replaces the one before it.
  EndTaggedRun();
}

void FieldG3DObjSystem_DrawObj(FieldG3DObjSystem *s, u16 index) {
  FieldG3DObj *o = LiveAt(s, index);
  // Being hidden wins over a request to draw by hand. The manual bit is not tested, so an object
  // without it can be drawn here as well.
  if (o == nullptr || (o->flags & G3D_OBJ_HIDDEN) || o->actor == nullptr) return;
  DrawOne(s, *o);
  EndTaggedRun();
}

}  // namespace QZ_NS
