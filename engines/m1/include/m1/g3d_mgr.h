// The 3D scene manager: groups of actors built from constant scene tables
// into fixed resource and actor tables, and freed as a group.
#pragma once
#include "base/qz_types.h"
#include "m1/arc.h"
#include "m1/g3d_sys.h"
#include "m1/heap.h"

namespace QZ_NS {

enum : u32 {
  G3D_SCENE_RES_ARCSYS = 0,   // by archive number, on the 3D system's heap
  G3D_SCENE_RES_FS = 1,       // by the archive's ROM path, on the 3D system's heap
  G3D_SCENE_RES_ARCSYS_MGR = 2,  // by archive number, on the manager's heap
  G3D_SCENE_RES_FS_MGR = 3,      // by path, on the manager's heap
};

enum : u16 { QJL_G3D_SCENE_NONE = 0xFFFF, QJL_G3D_SCENE_NO_ANM = 0x00FF, QJL_G3D_SCENE_SLOTS = 64 };

// A resource row. The archive field holds the archive's number, or for the
// path kinds a reference to its ROM path.
struct QJL_G3DSceneRes {
  union {
    ARCID arcId;
    const char *path;
  };
  u16 dataId;
  u16 unused;
  u32 kind;
};

struct QJL_G3DSceneAnm {
  u16 resIdx;  // QJL_G3D_SCENE_NO_ANM: no animation in this slot
  u16 anmIdx;
};

struct QJL_G3DSceneActor {
  u16 mdlResIdx;
  u16 mdlIdx;
  u16 texResIdx;
  const QJL_G3DSceneAnm *anms;
  u16 anmCount;
};

struct QJL_G3DScene {
  const QJL_G3DSceneRes *res;
  u16 resCount;
  const QJL_G3DSceneActor *actors;
  u16 actorCount;
};

struct QJL_G3DSceneSlot {
  u16 firstRes;
  u16 resCount;
  u16 firstActor;
  u16 actorCount;
};

struct QJL_G3DMgr {
  QJL_G3DRes **res;
  u8 *resUsed;
  u16 resSlots;
  QJL_G3DActor **actors;
  u8 *actorCopies;  // bit 0: private model copy, bit 1: private texture copy
  u16 actorSlots;
  QJL_G3DSceneSlot scenes[QJL_G3D_SCENE_SLOTS];
  HeapID heapId;
};

QJL_G3DMgr *QJL_G3DMgrCreate(u16 resourceSlots, u16 actorSlots, HeapID heapId);
void QJL_G3DMgrFree(QJL_G3DMgr *mgr);
u16 QJL_G3DMgrNewScene(QJL_G3DMgr *mgr, const QJL_G3DScene *scene);
u16 QJL_G3DMgrNewSceneFast(QJL_G3DMgr *mgr, const QJL_G3DScene *scene);
u16 QJL_G3DMgrNewSceneFastEx(QJL_G3DMgr *mgr, const QJL_G3DScene *scene, QJL_ArcTool *archiveHandle);
void QJL_G3DMgrDeleteScene(QJL_G3DMgr *mgr, u16 slot);
u16 QJL_G3DMgrGetSceneFirstActorIdx(const QJL_G3DMgr *mgr, u16 slot);
u16 QJL_G3DSceneGetNodeActorCount(const QJL_G3DMgr *mgr, u16 slot);
QJL_G3DRes *QJL_G3DMgrGetResource(const QJL_G3DMgr *mgr, u16 index);
QJL_G3DActor *QJL_G3DMgrGetActor(const QJL_G3DMgr *mgr, u16 index);

} // namespace QZ_NS
