// The field's free-standing 3D objects. A group whose textures wait for the
// V-blank step keeps its new objects waiting too: they become real actors
// once the textures are in VRAM. Indexes past the system's records name
// nothing.
#include "m2/field_g3d_obj.h"

#include <cstring>

#include "fx/fx_mtx.h"
#include "m2/field_light.h"
#include "m2/g3d_object.h"
#include "hw/g3sim.h"

namespace QZ_NS {

namespace {

// Keeps a table of resource groups (model, optional texture file, animations) and a table of
// objects built from them, both addressed by index. A caller fills a request, adds a group from
// it, then adds objects that name the group. FieldG3DObjSystem_SetupResources uploads pending
// textures and turns waiting objects into ready ones; stepping, drawing and freeing act on ready
// ones. The state bits inside an object's flags tie these paths together, and the system's ready
// field makes the setup step stand aside while objects are being released.
constexpr FX_fx32 kOne = 4096;

FieldG3DObjResGroup *Group(FieldG3DObjSystem *s, u32 i) { return s && i < s->groupCount ? &s->groups[i] : nullptr; }
FieldG3DObj *Obj(FieldG3DObjSystem *s, u32 i) { return s && i < s->objCount ? &s->objects[i] : nullptr; }
// The state shares one byte with the cull, hidden, manual-draw and redraw bits, so it has to be
// masked out before comparing. SetState replaces just the masked part for the same reason.
u8 State(const FieldG3DObj *o) { return o->flags & G3D_OBJ_STATE_MASK; }
void SetState(FieldG3DObj *o, u8 state) { o->flags = (u8)((o->flags & ~G3D_OBJ_STATE_MASK) | state); }

void SetFlag(FieldG3DObj *o, u8 bit, BOOL on) { o->flags = on ? (u8)(o->flags | bit) : (u8)(o->flags & ~bit); }

// Leaves the translation alone, which is why callers may write the position before or after this
// call. The scale is 1.0 on all three axes, since 4096 is 1.0 in fx32.
void InitTransform(FieldG3DObj *o) {
  o->flags |= G3D_OBJ_BBOX_CULL;
  o->transform.scale = {kOne, kOne, kOne};
  MTX_Identity33(&o->transform.rotate);
}

// Expects a ready object with an actor; both callers test that first. With tagging on, the tag set
// here stays in force after the draw, so the callers reset it to zeros when they are done.
void Draw(FieldG3DObjSystem *s, u16 i) {
  FieldG3DObj *o = &s->objects[i];
  if (SIM_G3TagOn) SIM_G3Tag(G3D_OBJ_TAG_KIND | SIM_G3TagId(&s->groups[o->group]), SIM_G3TagId(o), 0);
  if (o->flags & G3D_OBJ_BBOX_CULL) QJL_G3DSysDrawObjBBoxCull(o->actor, &o->transform);
  else QJL_G3DSysDrawObj(o->actor, &o->transform);
}

// Steps each animation the group holds and returns TRUE while at least one step still reports
// running. A free or out-of-range object gives FALSE.
BOOL StepAnms(FieldG3DObjSystem *s, u16 i, FX_fx32 step, BOOL loop) {
  FieldG3DObj *o = Obj(s, i);
  if (!o || State(o) == G3D_OBJ_FREE) return FALSE;
  // A waiting object has no actor to step yet. Answering TRUE keeps a caller that polls for the
  // end from taking it as finished before it has begun.
  if (State(o) == G3D_OBJ_WAITING) return TRUE;
  BOOL running = FALSE;
  // The group index was range-checked when the object was added, so it is used directly here.
  const u8 count = s->groups[o->group].anmCount;
  for (u16 k = 0; k < count && o->actor; k++)
    running |= loop ? QJL_G3DActorStepAnmFrameLoop(o->actor, k, step) : QJL_G3DActorStepAnmFrame(o->actor, k, step);
  return running;
}

void FreeObjParts(FieldG3DObj *o) {
  // The record holds no model pointer of its own; the actor is the way to it. It must be fetched
  // before the actor is freed, or the model could no longer be reached.
  QJL_G3DMdl *mdl = o->actor ? QJL_G3DActorGetMdl(o->actor) : nullptr;
  for (QJL_G3DAnm *&a : o->anms) {
    if (a) QJL_G3DAnmFree(a);
    a = nullptr;
  }
  QJL_G3DActorFree(o->actor);
  QJL_G3DMdlFree(mdl);
  *o = {};
}

} // namespace

FieldG3DObjSystem *FieldG3DObjSystem_Create(HeapID heap, u32 groups, u32 objects) {
  auto *s = (FieldG3DObjSystem *)QJL_HeapAlloc(heap, sizeof(FieldG3DObjSystem), TRUE);
  s->heap = heap;
  s->ready = 1;
  s->groupCount = (u16)groups;
  s->objCount = (u16)objects;
  // A count of zero still allocates one record, so the pointer comes from a real allocation. The
  // count stays 0, and lookups therefore reject index 0.
  s->groups = (FieldG3DObjResGroup *)QJL_HeapAlloc(heap, sizeof(FieldG3DObjResGroup) * (groups ? groups : 1), TRUE);
  s->objects = (FieldG3DObj *)QJL_HeapAlloc(heap, sizeof(FieldG3DObj) * (objects ? objects : 1), TRUE);
  return s;
}

void FieldG3DObjSystem_Free(FieldG3DObjSystem *s) {
  if (!s) return;
  // Cleared first so that FieldG3DObjSystem_SetupResources returns at once if it is called during
  // the teardown. Objects go before groups because their models and animations were created from
  // the groups' resources.
  s->ready = 0;
  for (u32 i = 0; i < s->objCount; i++)
    if (State(&s->objects[i]) == G3D_OBJ_READY && s->objects[i].actor) FreeObjParts(&s->objects[i]);
  QJL_HeapFree(s->objects);
  for (u32 i = 0; i < s->groupCount; i++) FieldG3DObjResGroup_Free(&s->groups[i]);
  QJL_HeapFree(s->groups);
  QJL_HeapFree(s);
}

void FieldG3DObjSystem_SetColorPostFX(FieldG3DObjSystem *s, FieldColorPostFX *postFX) {
  if (s) s->postFX = postFX;
}

// ---------------------------------------------------------------- requests

void FieldG3DObjResRequest_Clear(FieldG3DObjResRequest *r) { std::memset(r, 0, sizeof *r); }

void FieldG3DObjResRequest_SetModel(FieldG3DObjResRequest *r, QJL_ArcTool *arc, u32 member) {
  r->modelArc = arc;
  r->model = (u16)member;
}

void FieldG3DObjResRequest_SetAnmArc(FieldG3DObjResRequest *r, QJL_ArcTool *arc) { r->anmArc = arc; }

void FieldG3DObjResRequest_AddAnm(FieldG3DObjResRequest *r, u32 member) {
  // Requests beyond G3D_OBJ_ANMS are dropped without notice, which keeps the write inside the
  // array.
  if (r->anmCount < G3D_OBJ_ANMS) r->anms[r->anmCount++] = (u16)member;
}

// ---------------------------------------------------------------- groups

void FieldG3DObjResGroup_SetupTextures(FieldG3DObjResGroup *g) {
  // A separate texture file takes precedence over textures held in the model file. The same choice
  // is made when building a model and when freeing the upload, so the three must stay in step.
  if (QJL_G3DRes *res = g->texture ? g->texture : g->model) QJL_G3DResUploadTexData(res);
  g->texState = G3D_TEX_UPLOADED;
}

void FieldG3DObjResGroup_LoadResources(FieldG3DObjResGroup *g, const FieldG3DObjResRequest *r, u32 upload,
                                       FieldColorPostFX *postFX) {
  if (r->modelArc) g->model = QJL_G3DSysReadArcToolResource(r->modelArc, r->model);
  if (r->textureArc) g->texture = QJL_G3DSysReadArcToolResource(r->textureArc, r->texture);
  QJL_G3DRes *coloured = g->texture ? g->texture : g->model;
  // The colour effect goes to the resource that will be uploaded, and it runs before the upload so
  // that VRAM receives the changed colours.
  if (postFX && coloured) FieldColorPostFX_Apply(postFX, coloured);
  if (g->model || g->texture) {
    // Only the value 1 uploads here. Any other value leaves the group pending for
    // FieldG3DObjSystem_SetupResources.
    if (upload == 1) FieldG3DObjResGroup_SetupTextures(g);
    else g->texState = G3D_TEX_PENDING;
  }
  g->anmCount = 0;
  // The request's count is clamped again because its fields can be written without
  // FieldG3DObjResRequest_AddAnm. Without an animation archive the loop does not run and the
  // group's count stays 0.
  const u8 count = r->anmCount < G3D_OBJ_ANMS ? r->anmCount : (u8)G3D_OBJ_ANMS;
  for (u8 k = 0; k < count && r->anmArc; k++) g->anms[g->anmCount++] = QJL_G3DSysReadArcToolResource(r->anmArc, r->anms[k]);
}

u16 FieldG3DObjSystem_AddResGroupCore(FieldG3DObjSystem *s, const FieldG3DObjResRequest *r, u32 upload,
                                      FieldColorPostFX *postFX) {
  for (u16 i = 0; s && i < s->groupCount; i++) {
    // A slot counts as taken through its model pointer alone. The first slot without one is
    // filled; 0 is also the answer when no slot is free.
    if (s->groups[i].model) continue;
    FieldG3DObjResGroup_LoadResources(&s->groups[i], r, upload, postFX);
    return i;
  }
  return 0;
}

u16 FieldG3DObjSystem_AddResGroup(FieldG3DObjSystem *s, const FieldG3DObjResRequest *r, u32 upload) {
  return FieldG3DObjSystem_AddResGroupCore(s, r, upload, s ? s->postFX : nullptr);
}

void FieldG3DObjResGroup_Free(FieldG3DObjResGroup *g) {
  for (u8 k = 0; k < g->anmCount && k < G3D_OBJ_ANMS; k++) QJL_G3DResFree(g->anms[k]);
  // The upload went from the texture file, else from the model file.
  QJL_G3DRes *uploaded = g->texture ? g->texture : g->model;
  // The texture data is released only if it was uploaded, and before the resource files, because
  // the call needs the file that describes it.
  if (uploaded && g->texState == G3D_TEX_UPLOADED) QJL_G3DResFreeTexData(uploaded);
  QJL_G3DResFree(g->texture);
  QJL_G3DResFree(g->model);
  *g = {};
}

void FieldG3DObjSystem_FreeResGroup(FieldG3DObjSystem *s, u16 group) {
  if (FieldG3DObjResGroup *g = Group(s, group)) FieldG3DObjResGroup_Free(g);
}

// ---------------------------------------------------------------- objects

void FieldG3DObj_Setup(FieldG3DObj *o, FieldG3DObjResGroup *g, u16 groupIndex, u16 modelIndex, HeapID,
                       const VEC_Vec *position, BOOL initTransform) {
  o->group = groupIndex;
  o->modelIndex = modelIndex;
  // No texture source is passed until the upload has happened. Reaching this point with a pending
  // group would build a model without its textures, hence the waiting state in
  // FieldG3DObjSystem_AddObj_game.
  QJL_G3DRes *tex = g->texState == G3D_TEX_UPLOADED ? (g->texture ? g->texture : g->model) : nullptr;
  QJL_G3DMdl *mdl = g->model ? QJL_G3DMdlCreate(g->model, modelIndex, tex) : nullptr;
  const u8 count = mdl ? g->anmCount : 0;
  for (u8 k = 0; k < count; k++) o->anms[k] = g->anms[k] ? QJL_G3DAnmCreate(mdl, g->anms[k], 0) : nullptr;
  if (mdl) {
    o->actor = QJL_G3DActorCreate(mdl, o->anms, count);
    for (u16 k = 0; k < count; k++) QJL_G3DActorBindAnm(o->actor, k);
  }
  // FieldG3DObjSystem_SetupResources passes a null position and FALSE, so a transform changed
  // while the object waited survives the build.
  if (position) o->transform.trans = *position;
  if (initTransform) InitTransform(o);
  // The object becomes ready even if the group has no model. Its actor is then null, so code
  // working on ready objects tests the actor separately.
  SetState(o, G3D_OBJ_READY);
}

u16 FieldG3DObjSystem_AddObj_game(FieldG3DObjSystem *s, u16 group, u16 modelIndex, const VEC_Vec *position) {
  FieldG3DObjResGroup *g = Group(s, group);
  if (!g) return 0;
  for (u16 i = 0; i < s->objCount; i++) {
    FieldG3DObj *o = &s->objects[i];
    if (State(o) != G3D_OBJ_FREE || o->actor) continue;
    // Only the indexes and the transform are stored now. The caller gets a usable index at once
    // and can already move or hide the object.
    if (g->texState == G3D_TEX_PENDING) {
      o->group = group;
      o->modelIndex = modelIndex;
      SetState(o, G3D_OBJ_WAITING);
      InitTransform(o);
      if (position) o->transform.trans = *position;
    } else {
      FieldG3DObj_Setup(o, g, group, modelIndex, (HeapID)s->heap, position, TRUE);
    }
    return i;
  }
  return 0;
}

u16 FieldG3DObjSystem_AddObj(FieldG3DObjSystem *s, u16 group, u16 modelIndex, const VEC_Vec *position) {
  // An added object may get index 0, but a failed add returns 0 too. Comparing record 0 before and
  // after tells them apart: with a full table it was not free before, so its tag is kept.
  const BOOL zeroWasFree = s && s->objCount && State(&s->objects[0]) == G3D_OBJ_FREE && !s->objects[0].actor;
  const u16 i = FieldG3DObjSystem_AddObj_game(s, group, modelIndex, position);
  // A reused record starts a new identity for the in-between-frame pairing.
  if (s && s->objCount && (i > 0 || (zeroWasFree && State(&s->objects[0]) != G3D_OBJ_FREE))) SIM_G3TagDrop(&s->objects[i]);
  return i;
}

void FieldG3DObjSystem_FreeObj(FieldG3DObjSystem *s, u16 i) {
  FieldG3DObj *o = Obj(s, i);
  if (!o || State(o) != G3D_OBJ_READY) return;
  // Lowered while the parts are released, so the setup step does not run over a half-freed record,
  // then raised again. Waiting objects are not released here.
  s->ready = 0;
  FreeObjParts(o);
  s->ready = 1;
}

QJL_G3DObjStatus *FieldG3DObjSystem_GetObjTransform(FieldG3DObjSystem *s, u16 i) {
  FieldG3DObj *o = Obj(s, i);
  return o ? &o->transform : nullptr;
}

void FieldG3DObjSystem_SetObjPosition(FieldG3DObjSystem *s, u16 i, const VEC_Vec *position) {
  // The position must not be null; only the object index is checked.
  if (FieldG3DObj *o = Obj(s, i)) o->transform.trans = *position;
}

void FieldG3DObjSystem_SetObjectHidden(FieldG3DObjSystem *s, u16 i, BOOL on) {
  if (FieldG3DObj *o = Obj(s, i)) SetFlag(o, G3D_OBJ_HIDDEN, on);
}

void FieldG3DObjSystem_SetObjectManualDraw(FieldG3DObjSystem *s, u16 i, BOOL on) {
  if (FieldG3DObj *o = Obj(s, i)) SetFlag(o, G3D_OBJ_MANUAL_DRAW, on);
}

void FieldG3DObjSystem_SetObjectRedrawFlag(FieldG3DObjSystem *s, u16 i, BOOL on) {
  if (FieldG3DObj *o = Obj(s, i)) SetFlag(o, G3D_OBJ_REDRAW, on);
}

BOOL FieldG3DObjSystem_GetObjectRedrawFlag(FieldG3DObjSystem *s, u16 i) {
  const FieldG3DObj *o = Obj(s, i);
  return o && (o->flags & G3D_OBJ_REDRAW) != 0;
}

// ---------------------------------------------------------------- animations

BOOL FieldG3DObjSystem_StepObjAnm(FieldG3DObjSystem *s, u16 i, FX_fx32 step) { return StepAnms(s, i, step, FALSE); }
BOOL FieldG3DObjSystem_StepObjAnmLoop(FieldG3DObjSystem *s, u16 i, FX_fx32 step) { return StepAnms(s, i, step, TRUE); }

void FieldG3DObjSystem_SetAnmFrame(FieldG3DObjSystem *s, u16 i, u32 anm, FX_fx32 frame) {
  FieldG3DObj *o = Obj(s, i);
  if (!o || State(o) != G3D_OBJ_READY || !o->actor) return;
  const u8 count = s->groups[o->group].anmCount;
  // G3D_OBJ_ANM_ALL sets the same frame on the whole list; an index past the group's count matches
  // nothing.
  for (u16 k = 0; k < count; k++)
    if (anm == G3D_OBJ_ANM_ALL || anm == k) QJL_G3DActorSetAnmFrame(o->actor, k, &frame);
}

FX_fx32 FieldG3DObjSystem_GetAnmFrame(FieldG3DObjSystem *s, u16 i, u32 anm) {
  FieldG3DObj *o = Obj(s, i);
  FX_fx32 frame = 0;
  if (o && State(o) == G3D_OBJ_READY && o->actor && anm < s->groups[o->group].anmCount)
    QJL_G3DActorGetAnmFrame(o->actor, (u16)anm, &frame);
  return frame;
}

// ---------------------------------------------------------------- V-blank and drawing

void FieldG3DObjSystem_SetupResources(FieldG3DObjSystem *s) {
  if (!s || !s->ready) return;
  // Textures come first: the object loop builds models that take their texture source only from
  // groups marked uploaded.
  for (u32 i = 0; i < s->groupCount; i++)
    if (s->groups[i].texState == G3D_TEX_PENDING) FieldG3DObjResGroup_SetupTextures(&s->groups[i]);
  for (u16 i = 0; i < s->objCount; i++) {
    FieldG3DObj *o = &s->objects[i];
    if (State(o) != G3D_OBJ_WAITING) continue;
    FieldG3DObj_Setup(o, &s->groups[o->group], o->group, o->modelIndex, (HeapID)s->heap, nullptr, FALSE);
  }
}

void FieldG3DObjSystem_Draw(FieldG3DObjSystem *s) {
  if (!s) return;
  for (u16 i = 0; i < s->objCount; i++) {
    FieldG3DObj *o = &s->objects[i];
    if (State(o) != G3D_OBJ_READY) continue;
    if (!(o->flags & (G3D_OBJ_MANUAL_DRAW | G3D_OBJ_HIDDEN)) && o->actor) Draw(s, i);
    // Cleared for ready objects even when they were skipped as hidden or manually drawn, so a
    // redraw request lasts until the next pass at most.
    o->flags &= (u8)~G3D_OBJ_REDRAW;
  }
  if (SIM_G3TagOn) SIM_G3Tag(0, 0, 0);
}

void FieldG3DObjSystem_DrawObj(FieldG3DObjSystem *s, u16 i) {
  FieldG3DObj *o = Obj(s, i);
  // Unlike the full pass, this ignores the manual-draw bit, since it is the way such objects get
  // drawn. Hidden still wins.
  if (!o || State(o) != G3D_OBJ_READY || (o->flags & G3D_OBJ_HIDDEN) || !o->actor) return;
  Draw(s, i);
  o->flags &= (u8)~G3D_OBJ_REDRAW;
  if (SIM_G3TagOn) SIM_G3Tag(0, 0, 0);
}

} // namespace QZ_NS
