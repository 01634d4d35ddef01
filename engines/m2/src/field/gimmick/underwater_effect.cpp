// The undersea ruins' overlay: three models and four animations from the
// ruins' archive, stepped in a loop and drawn over the map each frame.
#include <cstdio>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/arc.h"
#include "m2/field_async_proc.h"
#include "m2/fieldmap.h"
#include "m2/g3d_object.h"
#include "m2/g3d_sys.h"
#include "m2/scrcmd_plugin_places.h"
#include "m2/underwater_effect.h"

namespace QZ_NS {

// The priority and work size come with the ROM; the routines are the
// program's.
QZ_MACHDATA FieldAsyncProcDesc UNDERWATER_EFFECT_PROC = {
    0, 0, UnderwaterEffect_Init, UnderwaterEffect_Free, UnderwaterEffect_Update, UnderwaterEffect_Draw};
// UNDERWATER_EFFECT_PROC holds the four callbacks, and its workSize field is what the work checks
// below read through proc->desc.
QZ_ASSET(QZ_GAME_CODE, "underwater_effect_UNDERWATER_EFFECT_PROC", UNDERWATER_EFFECT_PROC, "u32,u16*2,ptr*4")
QZ_MACHDATA static u32 sArchiveFileIds[UNDERWATER_RESOURCES];
// Entry i is the archive member loaded into resources[i]. The resource id tables below hold
// indices into that array, not archive members.
QZ_ASSET(QZ_GAME_CODE, "underwater_effect_sArchiveFileIds", sArchiveFileIds, "u32")
QZ_MACHDATA static u32 sModelResourceIds[UNDERWATER_MODELS];
// Entry i picks the loaded resource that model i is built from. An index outside the resources
// leaves that model null.
QZ_ASSET(QZ_GAME_CODE, "underwater_effect_sModelResourceIds", sModelResourceIds, "u32")
QZ_MACHDATA static u32 sAnimationModelIds[UNDERWATER_ANIMATIONS];
// Read in step with sAnimationResourceIds: entry i of this table picks the model and entry i of
// the other picks the resource for animation i.
QZ_ASSET(QZ_GAME_CODE, "underwater_effect_sAnimationModelIds", sAnimationModelIds, "u32")
QZ_MACHDATA static u32 sAnimationResourceIds[UNDERWATER_ANIMATIONS];
QZ_ASSET(QZ_GAME_CODE, "underwater_effect_sAnimationResourceIds", sAnimationResourceIds, "u32")
QZ_MACHDATA static QJL_G3DObjStatus sUnderwaterMatrix;
// One transform shared by all the actors, so changing it moves the whole overlay.
QZ_ASSET(QZ_GAME_CODE, "underwater_effect_sUnderwaterMatrix", sUnderwaterMatrix, "fx32*15")

namespace {

enum : u32 { RES_TEXTURES = 2 };
// An fx32 has 12 fraction bits, so 0x1000 is 1.0, one animation frame per update.
constexpr FX_fx32 kOneFrame = 0x1000;
// Actor, animation: 0 and 3 go with actor 0, 1 with actor 1, 2 with actor 2.
constexpr u16 kBindings[UNDERWATER_ANIMATIONS][2] = {{0, 0}, {0, 3}, {1, 1}, {2, 2}};

// The work, or none when the process was given less than it needs (a
// ROM's work size too small).
UnderwaterEffectWork *WorkOf(FieldAsyncProc *proc, void *work) {
  // With no process or no descriptor there is no size to compare, and the work is handed back as
  // given.
  if (proc && proc->desc && proc->desc->workSize < sizeof(UnderwaterEffectWork)) return nullptr;
  return (UnderwaterEffectWork *)work;
}

// The ids come from ROM tables, so one out of range gives null, which callers treat like a
// resource that failed to load.
QJL_G3DRes *Resource(UnderwaterEffectWork *w, u32 id) { return id < UNDERWATER_RESOURCES ? w->resources[id] : nullptr; }
QJL_G3DMdl *Model(UnderwaterEffectWork *w, u32 id) { return id < UNDERWATER_MODELS ? w->models[id] : nullptr; }
// Init uploads textures and Free releases them on this same test, which keeps the two in step.
bool Textured(QJL_G3DRes *r) { return r && QJL_G3DResCheckType(r, RES_TEXTURES); }

}  // namespace

// Builds in dependency order: resources, then models, then animations, then actors. A piece that
// can't be made is stored as null and whatever needs it is skipped, so a partial load still shows
// the rest.
void UnderwaterEffect_Init(FieldAsyncProc *proc, Field *field, void *work) {
  if (proc && proc->desc && proc->desc->workSize < sizeof(UnderwaterEffectWork)) {
    // Only Init reports a short work size; the other callbacks return silently, so the message
    // doesn't repeat every frame.
    std::fprintf(stderr, "qzport: the underwater effect's work is %u bytes, not %zu: no effect\n",
                 (unsigned)proc->desc->workSize, sizeof(UnderwaterEffectWork));
    return;
  }
  auto *w = WorkOf(proc, work);
  if (!w || !field) return;
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(UNDERWATER_ARCHIVE, Field_GetHeapID(field));
  if (!arc) return;
  for (u32 i = 0; i < UNDERWATER_RESOURCES; i++) {
    w->resources[i] = QJL_G3DSysReadArcToolResource(arc, sArchiveFileIds[i]);
    if (Textured(w->resources[i])) QJL_G3DResUploadTexData(w->resources[i]);
  }
  for (u32 i = 0; i < UNDERWATER_MODELS; i++) {
    QJL_G3DRes *r = Resource(w, sModelResourceIds[i]);
    // A model takes textures from its own resource, and gets none when that resource carries none.
    w->models[i] = r ? QJL_G3DMdlCreate(r, 0, Textured(r) ? r : nullptr) : nullptr;
  }
  for (u32 i = 0; i < UNDERWATER_ANIMATIONS; i++) {
    QJL_G3DMdl *m = Model(w, sAnimationModelIds[i]);
    QJL_G3DRes *r = Resource(w, sAnimationResourceIds[i]);
    w->animations[i] = m && r ? QJL_G3DAnmCreate(m, r, 0) : nullptr;
  }
  // Actor i wraps model i and receives the whole animation array, so an animation has the same
  // index in the work and in the actor. kBindings relies on this.
  for (u32 i = 0; i < UNDERWATER_ACTORS; i++)
    w->actors[i] = w->models[i] ? QJL_G3DActorCreate(w->models[i], w->animations, UNDERWATER_ANIMATIONS) : nullptr;
  for (const auto &b : kBindings)
    if (w->actors[b[0]] && w->animations[b[1]]) QJL_G3DActorBindAnm(w->actors[b[0]], b[1]);
  QJL_G3DSysSetSwapBufferParams(1, 1);
  // The handle is needed only while the resources are read; nothing after Init uses it.
  QJL_ArcToolFree(arc);
}

// Walks the table Init bound from, with the same null checks, so only bound animations are
// stepped.
void UnderwaterEffect_Update(FieldAsyncProc *proc, Field *, void *work) {
  UnderwaterEffectWork *w = WorkOf(proc, work);
  if (!w) return;
  for (const auto &b : kBindings)
    if (w->actors[b[0]] && w->animations[b[1]]) QJL_G3DActorStepAnmFrameLoop(w->actors[b[0]], b[1], kOneFrame);
  // Renewed every frame, so it holds while the effect runs.
  QJL_G3DSysSetSwapBufferParams(1, 1);
}

void UnderwaterEffect_Draw(FieldAsyncProc *proc, Field *, void *work) {
  UnderwaterEffectWork *w = WorkOf(proc, work);
  if (!w) return;
  for (QJL_G3DActor *a : w->actors)
    if (a) QJL_G3DSysDrawObj(a, &sUnderwaterMatrix);
}

// Releases in the reverse of Init's order, because actors are built on models and animations, and
// those on resources. Each pointer is cleared, so a second call finds nothing to free.
void UnderwaterEffect_Free(FieldAsyncProc *proc, Field *, void *work) {
  UnderwaterEffectWork *w = WorkOf(proc, work);
  if (!w) return;
  for (QJL_G3DActor *&a : w->actors) {
    if (a) QJL_G3DActorFree(a);
    a = nullptr;
  }
  for (QJL_G3DAnm *&a : w->animations) {
    if (a) QJL_G3DAnmFree(a);
    a = nullptr;
  }
  for (QJL_G3DMdl *&m : w->models) {
    if (m) QJL_G3DMdlFree(m);
    m = nullptr;
  }
  for (QJL_G3DRes *&r : w->resources) {
    if (!r) continue;
    // The texture data goes first, since both the test and the release still need the resource
    // itself.
    if (Textured(r)) QJL_G3DResFreeTexData(r);
    QJL_G3DResFree(r);
    r = nullptr;
  }
}

}  // namespace QZ_NS
