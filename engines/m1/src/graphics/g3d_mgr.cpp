// The 3D scene manager. A scene goes right after the scene in the slot
// before it; one that would not fit the tables, or would run into the
// stretch of a later scene, is refused rather than written over it.
#include "m1/g3d_mgr.h"

#include <cstdio>
#include <cstring>

namespace QZ_NS {

// Builds 3D scenes from tables of resource and actor rows, and tears them down again. Place finds
// a stretch in the two shared tables, reads the resources into it, then has BuildActor join model,
// textures and animations into actors by index. The scene's slot records where both stretches lie,
// which is what deletion and the getters work from. Resources normally belong to the scene;
// actorCopies remembers the ones an actor holds alone, so that deletion frees those too.
static void *Alloc(HeapID heap, u32 size, BOOL clear) {
  return QJL_HeapAllocate(heap, size, clear, __FILE_NAME__, __LINE__);
}


enum : u8 { COPY_MDL = 1, COPY_TEX = 2 };

// Only SHARE_OR_COPY makes private copies. The two fast variants act alike in Take: actors that
// name the same resource share it.
enum Variant { SHARE_OR_COPY, FAST, FAST_TOOL };

QJL_G3DMgr *QJL_G3DMgrCreate(u16 resourceSlots, u16 actorSlots, HeapID heapId) {
  QJL_G3DMgr *m = (QJL_G3DMgr *)Alloc(heapId, sizeof(QJL_G3DMgr), TRUE);
  m->heapId = heapId;
  m->resSlots = resourceSlots;
  m->actorSlots = actorSlots;
  m->res = (QJL_G3DRes **)Alloc(heapId, resourceSlots * sizeof(QJL_G3DRes *), TRUE);
  m->resUsed = (u8 *)Alloc(heapId, resourceSlots, TRUE);
  m->actors = (QJL_G3DActor **)Alloc(heapId, actorSlots * sizeof(QJL_G3DActor *), TRUE);
  m->actorCopies = (u8 *)Alloc(heapId, actorSlots, TRUE);
  // Bytes of 0xFF give firstRes the mark that Free tests for, so the slots start out free.
  std::memset(m->scenes, 0xFF, sizeof m->scenes);
  return m;
}

// Releases the tables alone. Scenes still placed have to be deleted first, or nothing points at
// their actors, resources and VRAM any more.
void QJL_G3DMgrFree(QJL_G3DMgr *mgr) {
  QJL_HeapFree(mgr->actorCopies);
  QJL_HeapFree(mgr->actors);
  QJL_HeapFree(mgr->resUsed);
  QJL_HeapFree(mgr->res);
  QJL_HeapFree(mgr);
}

static bool Free(const QJL_G3DSceneSlot &s) { return s.firstRes == QJL_G3D_SCENE_NONE; }

// Compares half-open ranges; an empty one meets nothing. A stretch of 3 from 5 ends at 8 and
// clears one that starts at 8, while a stretch of 4 gives 8 < 9 and overlaps it.
static bool Overlaps(u32 a, u32 n, u32 b, u32 m) { return n && m && a < b + m && b < a + n; }

// Reads row `row` by its kind (or from the open archive).
static QJL_G3DRes *Read(QJL_G3DMgr *mgr, const QJL_G3DSceneRes &row, QJL_ArcTool *tool) {
  // With an open archive the row's kind, archive and path are ignored and only its member number
  // counts.
  if (tool) return QJL_G3DSysReadArcToolResource(tool, row.dataId);
  char where[128];
  switch (row.kind) {
  case G3D_SCENE_RES_ARCSYS:
    return QJL_G3DSysReadArcSysResource(row.arcId, row.dataId);
  case G3D_SCENE_RES_FS:
    return QJL_G3DSysReadFSResource(row.path, row.dataId);
  // The two MGR kinds put file and record on the manager's heap, the two above on the 3D system's
  // heap.
  case G3D_SCENE_RES_ARCSYS_MGR:
    std::snprintf(where, sizeof where, "archive %u, member %u", row.arcId, row.dataId);
    return QJL_G3DResAdopt(QJL_ArcSysReadHeapNew(row.arcId, row.dataId, mgr->heapId), mgr->heapId, where);
  case G3D_SCENE_RES_FS_MGR:
    std::snprintf(where, sizeof where, "archive %s, member %u", row.path ? row.path : "(none)", row.dataId);
    return QJL_G3DResAdopt(QJL_ArcSysReadHeapNewDirect(row.path, row.dataId, mgr->heapId), mgr->heapId, where);
  default:
    return nullptr;
  }
}

static void FreeWithVram(QJL_G3DRes *res) {
  if (!res) return;
  // VRAM goes first: its keys are kept in the texture block, inside the file that QJL_G3DResFree
  // gives back.
  if (QJL_G3DResCheckType(res, QJL_G3D_RES_CHKTYPE_TEX)) QJL_G3DResFreeTexData(res);
  QJL_G3DResFree(res);
}

// The resource for an actor: the shared one, marked used, or in the first
// variant a private copy when it is in use already.
static QJL_G3DRes *Take(QJL_G3DMgr *mgr, const QJL_G3DScene *scene, u16 first, u16 r, Variant v, bool *copy) {
  *copy = false;
  if (v == SHARE_OR_COPY && mgr->resUsed[first + r] == 1) {
    *copy = true;
    // No open archive is needed here, since the one variant that copies is placed without one.
    return Read(mgr, scene->res[r], nullptr);
  }
  mgr->resUsed[first + r] = 1;
  return mgr->res[first + r];
}

static void UploadOnce(QJL_G3DRes *res) {
  if (res && !QJL_G3DResIsTexUploadDone(res)) QJL_G3DResUploadTexData(res);
}

static QJL_G3DActor *BuildActor(QJL_G3DMgr *mgr, const QJL_G3DScene *scene, const QJL_G3DSceneSlot &s,
                                const QJL_G3DSceneActor &row, Variant v, u8 *copies) {
  // A row that points past the scene's resources gives no actor, and its table entry stays null.
  if (row.mdlResIdx >= scene->resCount || row.texResIdx >= scene->resCount) return nullptr;
  bool copy;
  QJL_G3DRes *mdlRes = Take(mgr, scene, s.firstRes, row.mdlResIdx, v, &copy);
  if (copy) *copies |= COPY_MDL;
  QJL_G3DRes *texRes;
  if (row.texResIdx != row.mdlResIdx) {
    // Textures from a second resource: one that also holds a model goes through Take like the
    // model did, while a plain texture file is shared and uploaded by the first actor that needs
    // it.
    QJL_G3DRes *shared = mgr->res[s.firstRes + row.texResIdx];
    if (shared && QJL_G3DResCheckType(shared, QJL_G3D_RES_CHKTYPE_MDL)) {
      texRes = Take(mgr, scene, s.firstRes, row.texResIdx, v, &copy);
      if (copy) {
        *copies |= COPY_TEX;
        if (texRes) QJL_G3DResUploadTexData(texRes);
      }
    } else {
      texRes = shared;
      UploadOnce(texRes);
    }
  } else {
    texRes = mdlRes;
    UploadOnce(texRes);
  }
  QJL_G3DMdl *mdl = QJL_G3DMdlCreate(mdlRes, row.mdlIdx, texRes);
  if (!mdl) {
    // No model: the private copies would have no owner.
    if (*copies & COPY_MDL) FreeWithVram(mdlRes);
    if (*copies & COPY_TEX) FreeWithVram(texRes);
    *copies = 0;
    return nullptr;
  }
  QJL_G3DAnm **list = nullptr;
  if (row.anmCount) {
    // Scratch only: QJL_G3DActorCreate copies the pointers into a table of its own, so the list is
    // freed right after.
    list = (QJL_G3DAnm **)Alloc(mgr->heapId | HEAPID_TAIL, row.anmCount * sizeof(QJL_G3DAnm *), TRUE);
    for (u16 i = 0; i < row.anmCount; i++) {
      const QJL_G3DSceneAnm &a = row.anms[i];
      // A skipped row leaves its entry null, so animation slot i still matches row i.
      if (a.resIdx == QJL_G3D_SCENE_NO_ANM || a.resIdx >= scene->resCount) continue;
      list[i] = QJL_G3DAnmCreate(mdl, mgr->res[s.firstRes + a.resIdx], a.anmIdx);
    }
  }
  QJL_G3DActor *actor = QJL_G3DActorCreate(mdl, list, row.anmCount);
  if (list) QJL_HeapFree(list);
  return actor;
}

static u16 Place(QJL_G3DMgr *mgr, const QJL_G3DScene *scene, Variant v, QJL_ArcTool *tool) {
  u32 nextRes = 0, nextActor = 0;
  u16 slot = 0;
  // Stops at the first free slot, with both positions at the end of the scene before it. If slot 0
  // holds 5 resources and 2 actors from 0, the next scene starts at 5 and 2 in slot 1.
  for (; slot < QJL_G3D_SCENE_SLOTS; slot++) {
    const QJL_G3DSceneSlot &s = mgr->scenes[slot];
    if (Free(s)) break;
    nextRes = (u32)s.firstRes + s.resCount;
    nextActor = (u32)s.firstActor + s.actorCount;
  }
  if (slot == QJL_G3D_SCENE_SLOTS) return QJL_G3D_SCENE_NONE;
  bool fits = nextRes + scene->resCount <= mgr->resSlots && nextActor + scene->actorCount <= mgr->actorSlots;
  // The free slot may be a gap left by a deleted scene, so scenes in later slots can still lie
  // ahead.
  for (u16 later = slot + 1; fits && later < QJL_G3D_SCENE_SLOTS; later++) {
    const QJL_G3DSceneSlot &o = mgr->scenes[later];
    if (Free(o)) continue;
    if (Overlaps(nextRes, scene->resCount, o.firstRes, o.resCount) ||
        Overlaps(nextActor, scene->actorCount, o.firstActor, o.actorCount))
      fits = false;
  }
  if (!fits) {
    std::fprintf(stderr,
                 "qzport: 3D scene of %u resources and %u actors does not fit the scene manager's %u and %u "
                 "slots at %u and %u; not placed\n",
                 scene->resCount, scene->actorCount, mgr->resSlots, mgr->actorSlots, nextRes, nextActor);
    return QJL_G3D_SCENE_NONE;
  }
  QJL_G3DSceneSlot &s = mgr->scenes[slot];
  s = {(u16)nextRes, scene->resCount, (u16)nextActor, scene->actorCount};
  // The resources are all read before the first actor is built, because an actor may name any of
  // them. A failed read leaves a null entry and the scene is still placed.
  for (u16 i = 0; i < scene->resCount; i++) {
    mgr->res[s.firstRes + i] = Read(mgr, scene->res[i], tool);
    mgr->resUsed[s.firstRes + i] = 0;
  }
  for (u16 j = 0; j < scene->actorCount; j++) {
    u8 &copies = mgr->actorCopies[s.firstActor + j];
    copies = 0;
    mgr->actors[s.firstActor + j] = BuildActor(mgr, scene, s, scene->actors[j], v, &copies);
  }
  return slot;
}

u16 QJL_G3DMgrNewScene(QJL_G3DMgr *mgr, const QJL_G3DScene *scene) {
  return Place(mgr, scene, SHARE_OR_COPY, nullptr);
}

u16 QJL_G3DMgrNewSceneFast(QJL_G3DMgr *mgr, const QJL_G3DScene *scene) { return Place(mgr, scene, FAST, nullptr); }

u16 QJL_G3DMgrNewSceneFastEx(QJL_G3DMgr *mgr, const QJL_G3DScene *scene, QJL_ArcTool *archiveHandle) {
  return Place(mgr, scene, FAST_TOOL, archiveHandle);
}

void QJL_G3DMgrDeleteScene(QJL_G3DMgr *mgr, u16 slot) {
  if (slot >= QJL_G3D_SCENE_SLOTS || Free(mgr->scenes[slot])) return;
  QJL_G3DSceneSlot &s = mgr->scenes[slot];
  for (u16 j = 0; j < s.actorCount; j++) {
    QJL_G3DActor *a = mgr->actors[s.firstActor + j];
    u8 &copies = mgr->actorCopies[s.firstActor + j];
    if (a) {
      // Animations, private copies, model and actor go in that order: the resource pointers are
      // read out of the model before QJL_G3DMdlFree releases it. Shared resources wait for the
      // loop below, when no actor of the scene is left.
      for (u16 k = 0; k < a->anmCount; k++) QJL_G3DAnmFree(a->anms[k]);
      QJL_G3DMdl *mdl = a->mdl;
      if (copies & COPY_MDL) FreeWithVram(mdl->mdlRes);
      if (copies & COPY_TEX) FreeWithVram(mdl->texRes);
      QJL_G3DMdlFree(mdl);
      QJL_G3DActorFree(a);
    }
    mgr->actors[s.firstActor + j] = nullptr;
    copies = 0;
  }
  for (u16 i = 0; i < s.resCount; i++) {
    QJL_G3DRes *&r = mgr->res[s.firstRes + i];
    mgr->resUsed[s.firstRes + i] = 0;
    FreeWithVram(r);
    r = nullptr;
  }
  std::memset(&s, 0xFF, sizeof s);
}

// A slot past the 64 reads as a free one.
static QJL_G3DSceneSlot SceneAt(const QJL_G3DMgr *mgr, u16 slot) {
  if (slot < QJL_G3D_SCENE_SLOTS) return mgr->scenes[slot];
  return {QJL_G3D_SCENE_NONE, QJL_G3D_SCENE_NONE, QJL_G3D_SCENE_NONE, QJL_G3D_SCENE_NONE};
}

u16 QJL_G3DMgrGetSceneFirstActorIdx(const QJL_G3DMgr *mgr, u16 slot) { return SceneAt(mgr, slot).firstActor; }
// A free slot gives QJL_G3D_SCENE_NONE here too, not 0, so test for it before looping over the
// actors.
u16 QJL_G3DSceneGetNodeActorCount(const QJL_G3DMgr *mgr, u16 slot) { return SceneAt(mgr, slot).actorCount; }

// The index counts through the whole manager table, not from the scene's start. Null also stands
// for an entry whose read failed.
QJL_G3DRes *QJL_G3DMgrGetResource(const QJL_G3DMgr *mgr, u16 index) {
  return index < mgr->resSlots ? mgr->res[index] : nullptr;
}

QJL_G3DActor *QJL_G3DMgrGetActor(const QJL_G3DMgr *mgr, u16 index) {
  return index < mgr->actorSlots ? mgr->actors[index] : nullptr;
}

} // namespace QZ_NS
