// 3D resources, models, animations and actors. Files read from an archive
// are outside input: their header, block table, dictionaries and the
// records they point at are checked against the member before use, and a
// file that fails reads as no resource, with one line naming it.
#include "m2/g3d_object.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "fnd/fnd_expheap.h"
#include "fnd/fnd_reslen.h"
#include "g3d/g3d_draw.h"
#include "g3d/g3d_check.h"
#include "g3d/g3d_res.h"
#include "gfd/gfd_vram.h"
#include "os/os_init.h"

namespace QZ_NS {

// Wraps 3D files in checked resource records and builds models, animations and actors on top of
// them. A file read from an archive is verified against its heap block and then gets a record; a
// model takes a render object over one of the file's models, an animation is made for one such
// model, and an actor joins a model with a table of animations. Each layer keeps plain pointers to
// the one below and doesn't free it, so release goes from actor to animation and model and last to
// the resources. Texture uploads reserve video memory keys first and copy the data afterwards.
enum : u32 {
  FILE_SIZE_AT = 8,
  HEAP_BLOCK_HEADER = 32,
  FRAME_ONE = 4096,
};

// ---------------------------------------------------------------- checks

namespace {

// Copies the bytes, so the offset needn't be aligned.
u32 Rd32(const u8 *p, u64 at) {
  u32 v;
  std::memcpy(&v, p + at, 4);
  return v;
}

// Goes by the signature in the first four bytes. A model file counts as MDL_TEX only when a
// texture block is found in it, so the same signature can give two kinds.
u16 KindOf(void *fileData) {
  const G3dRes *r = (const G3dRes *)fileData;
  switch (Rd32((const u8 *)fileData, 0)) {
  case G3D_SIG_BMD0:
    return QVS_G3dGetTex(r) ? QJL_G3D_RES_KIND_MDL_TEX : QJL_G3D_RES_KIND_MDL;
  case G3D_SIG_BTX0:
    return QJL_G3D_RES_KIND_TEX;
  case G3D_SIG_BCA0:
  case G3D_SIG_BMA0:
  case G3D_SIG_BTA0:
  case G3D_SIG_BVA0:
  case G3D_SIG_BTP0:
    return QJL_G3D_RES_KIND_ANM;
  default:
    return QJL_G3D_RES_KIND_UNKNOWN;
  }
}

// The heap is asked about the address 32 bytes before the data, and the size it gives counts those
// bytes: 1056 gives 1024. A size that leaves no data gives 0.
u32 BlockBytes(const void *block) {
  const u32 raw = QVS_FndGetSizeForMBlockExpHeap((const u8 *)block - HEAP_BLOCK_HEADER);
  return raw > HEAP_BLOCK_HEADER ? raw - HEAP_BLOCK_HEADER : 0;
}

bool Valid(const QJL_G3DRes *res) { return res && res->check == QJL_G3D_RES_CHECK; }

// What the file itself says it is: a resource bound to a block under
// another kind was checked as what it says, not as what it is used as.
u16 FileKind(const QJL_G3DRes *res) { return KindOf(res->fileData); }

} // namespace

// A file that passes goes on record with its length, which the SDK's 3D
// readers bound every later read by.
const char *QJL_G3DResCheckFile(const void *fileData, u32 size) {
  const char *why = QVS_G3dCheckFile(fileData, size);
  if (!why) QVS_ResSetLength(fileData, size, nullptr);
  return why;
}

// Takes over the file's block: a refused file is freed here, and an accepted one is freed with its
// record by QJL_G3DResFree. The check runs before the record is allocated, so a refusal has only
// the file to release.
QJL_G3DRes *QJL_G3DResAdopt(void *file, HeapID heap, const char *where) {
  if (const char *why = QJL_G3DResCheckFile(file, BlockBytes(file))) {
    std::fprintf(stderr, "qzport: 3D file (%s): %s; not loaded\n", where, why);
    QJL_HeapFree(file);
    return nullptr;
  }
  QVS_ResSetLength(file, BlockBytes(file), where);  // the same length, and the name for log lines
  QJL_G3DRes *res = (QJL_G3DRes *)QJL_HeapAlloc(heap, sizeof(QJL_G3DRes), FALSE);
  QJL_G3DResSetup(res, file);
  return res;
}

// ---------------------------------------------------------------- resources

u32 QJL_G3DResGetAllocSize(void) { return sizeof(QJL_G3DRes); }

QJL_G3DRes *QJL_G3DSysReadArcSysResource(ARCID arcId, u32 dataId) {
  char where[48];
  std::snprintf(where, sizeof where, "archive %u, member %u", arcId, dataId);
  return QJL_G3DResAdopt(QJL_ArcSysReadHeapNew(arcId, dataId, QJL_G3DSysGetHeapID()), QJL_G3DSysGetHeapID(), where);
}

QJL_G3DRes *QJL_G3DSysReadArcToolResource(QJL_ArcTool *handle, u32 dataId) {
  char where[48];
  std::snprintf(where, sizeof where, "open archive, member %u", dataId);
  return QJL_G3DResAdopt(QJL_ArcToolReadHeapNew(handle, dataId, QJL_G3DSysGetHeapID()), QJL_G3DSysGetHeapID(), where);
}

QJL_G3DRes *QJL_G3DSysReadFSResource(const char *path, u32 dataId) {
  char where[128];
  std::snprintf(where, sizeof where, "archive %s, member %u", path ? path : "(none)", dataId);
  return QJL_G3DResAdopt(QJL_ArcSysReadHeapNewDirect(path, dataId, QJL_G3DSysGetHeapID()), QJL_G3DSysGetHeapID(), where);
}

// Reads the signature to find the kind, so fileData must already point at a file.
void QJL_G3DResSetup(QJL_G3DRes *res, void *fileData) {
  res->check = QJL_G3D_RES_CHECK;
  res->fileData = fileData;
  res->kind = KindOf(fileData);
}

// Takes the caller's word for the kind and doesn't look into the file. A model file that also
// holds textures is recorded as plain MDL here, so QJL_G3DResCheckType denies it textures while
// QJL_G3DResGetTexData, which goes by the file, can still find them.
void QJL_G3DResBindData(QJL_G3DRes *res, u32 kind, void *fileData) {
  res->check = QJL_G3D_RES_CHECK;
  res->fileData = fileData;
  res->kind = kind == QJL_G3D_RES_BIND_MDL   ? QJL_G3D_RES_KIND_MDL
              : kind == QJL_G3D_RES_BIND_TEX ? QJL_G3D_RES_KIND_TEX
              : kind == QJL_G3D_RES_BIND_ANM ? QJL_G3D_RES_KIND_ANM
                                             : QJL_G3D_RES_KIND_UNKNOWN;
}

// Frees the file and the record, so both must be heap blocks of their own. Models and animations
// made from the resource keep pointing into it and have to go first.
void QJL_G3DResFree(QJL_G3DRes *res) {
  if (!Valid(res)) return;
  // The mark is changed while the record is still ours to write, before the heap takes it back.
  res->check = QJL_G3D_RES_FREED;
  QJL_HeapFree(res->fileData);
  QJL_HeapFree(res);
}

// Tests the recorded kind, not the file's own. MDL_TEX answers yes to both the model and the
// texture test.
BOOL QJL_G3DResCheckType(const QJL_G3DRes *res, u32 test) {
  switch (test) {
  case QJL_G3D_RES_CHKTYPE_UKN:
    return res->kind == QJL_G3D_RES_KIND_UNKNOWN;
  case QJL_G3D_RES_CHKTYPE_MDL:
    return res->kind == QJL_G3D_RES_KIND_MDL_TEX || res->kind == QJL_G3D_RES_KIND_MDL;
  case QJL_G3D_RES_CHKTYPE_TEX:
    return res->kind == QJL_G3D_RES_KIND_MDL_TEX || res->kind == QJL_G3D_RES_KIND_TEX;
  case QJL_G3D_RES_CHKTYPE_ANM:
    return res->kind == QJL_G3D_RES_KIND_ANM;
  default:
    return FALSE;
  }
}

void *QJL_G3DResGetResData(const QJL_G3DRes *res) { return res->fileData; }

// Only a file that says it holds textures has a texture block: the check
// looked at no other kind's.
G3dTextureBlock *QJL_G3DResGetTexData(const QJL_G3DRes *res) {
  const u16 kind = FileKind(res);
  if (kind != QJL_G3D_RES_KIND_MDL_TEX && kind != QJL_G3D_RES_KIND_TEX) return nullptr;
  return QVS_G3dGetTex((const G3dRes *)res->fileData);
}

void *QJL_G3DResGetTexImageData(const QJL_G3DRes *res) {
  G3dTextureBlock *t = QJL_G3DResGetTexData(res);
  // The offset counts from the start of the texture block, not of the file.
  return t ? (u8 *)t + t->ofsTex : nullptr;
}

void *QJL_G3DResGetTexPaletteData(const QJL_G3DRes *res) {
  G3dTextureBlock *t = QJL_G3DResGetTexData(res);
  return t ? (u8 *)t + t->ofsPlttData : nullptr;
}

// Steps 2 to 5 of an upload; keys allocated before a failure stay.
static BOOL AllocKeys(G3dTextureBlock *t) {
  const u32 texSize = QVS_G3dTexGetRequiredSize(t), tex4Size = QVS_G3dTex4x4GetRequiredSize(t),
            plttSize = QVS_G3dPlttGetRequiredSize(t);
  // Key 0 has two meanings: a part of size 0 skips its allocation and keeps 0, while a 0 from the
  // allocator for a part that needs room is a failure.
  u32 texKey = 0, tex4Key = 0, plttKey = 0;
  if (texSize && !(texKey = QVS_GfdAllocTexVram(texSize, FALSE, 0))) return FALSE;
  if (tex4Size && !(tex4Key = QVS_GfdAllocTexVram(tex4Size, TRUE, 0))) return FALSE;
  if (plttSize && !(plttKey = QVS_GfdAllocPlttVram(plttSize, t->plttFlag & 1, 0))) return FALSE;
  // The block gets its keys only once all three allocations are through, so a failure leaves its
  // old keys in place.
  QVS_G3dTexSetTexKey(t, texKey, tex4Key);
  QVS_G3dPlttSetPlttKey(t, plttKey);
  return TRUE;
}

static void Load(QJL_G3DRes *res, G3dTextureBlock *t) {
  // Writes cached data back to main memory before the texture and palette copies are made from it.
  // The length is the file's own size word at byte 8, index 2 of the u32 array.
  DC_FlushRange(res->fileData, ((const u32 *)res->fileData)[FILE_SIZE_AT / 4]);
  QVS_G3dTexLoad(t, TRUE);
  QVS_G3dPlttLoad(t, TRUE);
}

// Reserves video memory and copies in one call. QJL_G3DResSetupTexData followed by
// QJL_G3DResUploadTexDataCore does the same in two steps.
BOOL QJL_G3DResUploadTexData(QJL_G3DRes *res) {
  G3dTextureBlock *t = QJL_G3DResGetTexData(res);
  if (!t || !AllocKeys(t)) return FALSE;
  Load(res, t);
  return TRUE;
}

// Reserves the keys without copying, and gives FALSE both for a missing texture block and for a
// failed allocation.
BOOL QJL_G3DResSetupTexData(QJL_G3DRes *res) {
  G3dTextureBlock *t = QJL_G3DResGetTexData(res);
  return t && AllocKeys(t);
}

// Copies to the keys already set in the block and reserves nothing, so QJL_G3DResSetupTexData must
// have succeeded before.
BOOL QJL_G3DResUploadTexDataCore(QJL_G3DRes *res) {
  G3dTextureBlock *t = QJL_G3DResGetTexData(res);
  if (!t) return FALSE;
  Load(res, t);
  return TRUE;
}

// Cuts the file's block off where the image data starts, once it has been uploaded. If the images
// begin 8192 bytes into the file, 8192 bytes remain. The headers and whatever else lies before
// that point stay usable, but the images can't be uploaded again from this resource.
BOOL QJL_G3DResUploadAndReleaseTexData(QJL_G3DRes *res) {
  if (!QJL_G3DResUploadTexData(res)) return FALSE;
  const u8 *images = (const u8 *)QJL_G3DResGetTexImageData(res);
  QJL_HeapResize(res->fileData, (u32)(images - (const u8 *)res->fileData));
  return TRUE;
}

// TRUE also when there is no texture block, since nothing is then left to free.
BOOL QJL_G3DResFreeTexData(QJL_G3DRes *res) {
  G3dTextureBlock *t = QJL_G3DResGetTexData(res);
  if (!t) return TRUE;
  // The flags are read before the release calls, which work on the same block. Below they decide
  // which of the returned keys go back to the video memory managers.
  const BOOL texLoaded = (t->texFlag & 1) != 0, tex4Loaded = (t->tex4x4Flag & 1) != 0;
  const BOOL plttLoaded = (t->plttFlag & 1) != 0 && t->plttSize != 0;
  u32 texKey = 0, tex4Key = 0;
  QVS_G3dTexReleaseTexKey(t, &texKey, &tex4Key);
  const u32 plttKey = QVS_G3dPlttReleasePlttKey(t);
  if (texLoaded) QVS_GfdFreeTexVram(texKey);
  if (tex4Loaded) QVS_GfdFreeTexVram(tex4Key);
  if (plttLoaded) QVS_GfdFreePlttVram(plttKey);
  return TRUE;
}

BOOL QJL_G3DResIsTexUploadDone(const QJL_G3DRes *res) {
  const G3dTextureBlock *t = QJL_G3DResGetTexData(res);
  // The flags are joined before the test, so one loaded part of the three is enough.
  return t && ((t->texFlag | t->tex4x4Flag | t->plttFlag) & 1) != 0;
}

// The ordinary texture key wins over the 4x4 one when both are loaded. 0 stands for no texture
// block as well as for nothing loaded.
u32 QJL_G3DResGetTexVRAMHandle(const QJL_G3DRes *res) {
  const G3dTextureBlock *t = QJL_G3DResGetTexData(res);
  if (!t) return 0;
  if (t->texFlag & 1) return t->texKey;
  if (t->tex4x4Flag & 1) return t->tex4x4Key;
  return 0;
}

u32 QJL_G3DResGetPltVRAMHandle(const QJL_G3DRes *res) {
  const G3dTextureBlock *t = QJL_G3DResGetTexData(res);
  return t && (t->plttFlag & 1) ? t->plttKey : 0;
}

// ---------------------------------------------------------------- models

QJL_G3DMdl *QJL_G3DMdlCreate(QJL_G3DRes *mdlRes, u32 modelIndex, QJL_G3DRes *texRes) {
  if (!Valid(mdlRes) || !QJL_G3DResCheckType(mdlRes, QJL_G3D_RES_CHKTYPE_MDL)) return nullptr;
  // QJL_G3DResBindData can label any file a model, so the file's own signature has to agree before
  // its model set is read.
  const u16 fileKind = FileKind(mdlRes);
  if (fileKind != QJL_G3D_RES_KIND_MDL && fileKind != QJL_G3D_RES_KIND_MDL_TEX) return nullptr;
  // The entry count is a single byte, reached through its offset in the set's dictionary. With 3
  // entries, indexes 0 to 2 are accepted.
  const G3dModelSet *set = QVS_G3dGetMdlSet((const G3dRes *)mdlRes->fileData);
  // No model block the file holds (a short or misplaced one): no model.
  if (!set || modelIndex >= ((const u8 *)set)[offsetof(G3dModelSet, dict) + offsetof(G3dNameDict, numEntry)])
    return nullptr;
  G3dModel *model = QVS_G3dGetMdlByIdx(set, modelIndex);
  // Textures are optional: a null or unusable texRes still gives a model, just without the two
  // bind calls below.
  G3dTextureBlock *tex = Valid(texRes) ? QJL_G3DResGetTexData(texRes) : nullptr;
  QJL_G3DMdl *mdl = (QJL_G3DMdl *)QJL_HeapAlloc(QJL_G3DSysGetHeapID(), sizeof(QJL_G3DMdl), FALSE);
  mdl->check = QJL_G3D_MDL_CHECK;
  mdl->mdlRes = mdlRes;
  mdl->texRes = texRes;
  mdl->renderObj = QVS_G3dAllocRenderObj(QJL_G3DSysGetAllocator());
  if (tex) {
    // The binding is made on the file's model, not on this render object.
    QVS_G3dBindMdlTex(model, tex);
    QVS_G3dBindMdlPltt(model, tex);
  }
  QVS_G3dRenderObjInit(mdl->renderObj, model);
  return mdl;
}

// Frees the render object and the record but neither resource, which stay the caller's. Null or a
// record without the live mark is ignored.
void QJL_G3DMdlFree(QJL_G3DMdl *mdl) {
  if (!mdl || mdl->check != QJL_G3D_MDL_CHECK) return;
  mdl->check = QJL_G3D_MDL_FREED;
  QVS_G3dFreeRenderObj(QJL_G3DSysGetAllocator(), mdl->renderObj);
  QJL_HeapFree(mdl);
}

QJL_G3DRes *QJL_G3DMdlGetMdlResource(const QJL_G3DMdl *mdl) { return mdl->mdlRes; }
QJL_G3DRes *QJL_G3DMdlGetTexResource(const QJL_G3DMdl *mdl) { return mdl->texRes; }
QVS_G3dRenderObj *QJL_G3DMdlGetEngineModel(const QJL_G3DMdl *mdl) { return mdl->renderObj; }

// ---------------------------------------------------------------- animations

QJL_G3DAnm *QJL_G3DAnmCreate(QJL_G3DMdl *mdl, QJL_G3DRes *anmRes, u32 anmIndex) {
  // Asks the file itself for its kind, so a record bound under the wrong label is turned away here
  // too.
  if (!mdl || !Valid(anmRes) || FileKind(anmRes) != QJL_G3D_RES_KIND_ANM) return nullptr;
  void *anim = QVS_G3dGetAnmByIdx((const G3dRes *)anmRes->fileData, anmIndex);
  if (!anim) return nullptr;
  const G3dModel *model = mdl->renderObj->resMdl;
  const G3dTextureBlock *tex = Valid(mdl->texRes) ? QJL_G3DResGetTexData(mdl->texRes) : nullptr;
  // The object is allocated for this pairing of animation and model, so it belongs with render
  // objects of the same model. It comes before the record so that a failure has nothing to undo.
  QVS_G3dAnmObj *obj = QVS_G3dAllocAnmObj(QJL_G3DSysGetAllocator(), anim, model);
  if (!obj) return nullptr;
  QVS_G3dAnmObjInit(obj, anim, model, tex);
  QJL_G3DAnm *anm = (QJL_G3DAnm *)QJL_HeapAlloc(QJL_G3DSysGetHeapID(), sizeof(QJL_G3DAnm), FALSE);
  anm->check = QJL_G3D_ANM_CHECK;
  anm->anmObj = obj;
  anm->anmRes = anmRes;
  return anm;
}

// Nothing here takes the animation off a render object. One that is bound has to go through
// QJL_G3DActorUnbindAnm first, or the render object would still refer to it.
void QJL_G3DAnmFree(QJL_G3DAnm *anm) {
  if (!anm || anm->check != QJL_G3D_ANM_CHECK) return;
  anm->check = QJL_G3D_ANM_FREED;
  QVS_G3dFreeAnmObj(QJL_G3DSysGetAllocator(), anm->anmObj);
  QJL_HeapFree(anm);
}

QVS_G3dAnmObj *QJL_G3DAnmGetRenderObj(const QJL_G3DAnm *anm) { return anm->anmObj; }

// ---------------------------------------------------------------- actors

QJL_G3DActor *QJL_G3DActorCreate(QJL_G3DMdl *mdl, QJL_G3DAnm *const *anmTable, u16 count) {
  const HeapID heap = QJL_G3DSysGetHeapID();
  QJL_G3DActor *a = (QJL_G3DActor *)QJL_HeapAlloc(heap, sizeof(QJL_G3DActor), FALSE);
  a->mdl = mdl;
  a->anmCount = count;
  a->anms = nullptr;
  if (count > 0) {
    // Without anmTable the slots stay as allocated, and the getters treat a null slot as empty.
    // With a count of 0 there is no table at all.
    a->anms = (QJL_G3DAnm **)QJL_HeapAlloc(heap, count * sizeof(QJL_G3DAnm *), TRUE);
    // Copies the pointers, not the animations: the caller's array may go away afterwards, the
    // animations may not.
    if (anmTable) std::memcpy(a->anms, anmTable, count * sizeof(QJL_G3DAnm *));
  }
  a->check = QJL_G3D_ACTOR_CHECK;
  return a;
}

// Releases the actor and its slot table; the model and the animations stay with the caller.
void QJL_G3DActorFree(QJL_G3DActor *actor) {
  if (!actor || actor->check != QJL_G3D_ACTOR_CHECK) return;
  actor->check = QJL_G3D_ACTOR_FREED;
  if (actor->anms) QJL_HeapFree(actor->anms);
  QJL_HeapFree(actor);
}

QJL_G3DMdl *QJL_G3DActorGetMdl(const QJL_G3DActor *actor) { return actor->mdl; }

QJL_G3DAnm *QJL_G3DActorGetAnm(const QJL_G3DActor *actor, u16 slot) {
  // The bound also covers an actor without a table, whose count is 0.
  return slot < actor->anmCount ? actor->anms[slot] : nullptr;
}

u16 QJL_G3DActorGetAnmCount(const QJL_G3DActor *actor) { return actor->anmCount; }

// The slot's animation object, or none for an empty slot or one past the
// table.
static QVS_G3dAnmObj *Slot(const QJL_G3DActor *actor, u16 slot) {
  const QJL_G3DAnm *anm = QJL_G3DActorGetAnm(actor, slot);
  return anm ? anm->anmObj : nullptr;
}

// Being in the table doesn't yet animate the model; this call adds the slot's animation to the
// render object.
BOOL QJL_G3DActorBindAnm(QJL_G3DActor *actor, u16 slot) {
  QVS_G3dAnmObj *o = Slot(actor, slot);
  if (!o) return FALSE;
  QVS_G3dRenderObjAddAnmObj(actor->mdl->renderObj, o);
  return TRUE;
}

BOOL QJL_G3DActorUnbindAnm(QJL_G3DActor *actor, u16 slot) {
  QVS_G3dAnmObj *o = Slot(actor, slot);
  if (!o) return FALSE;
  QVS_G3dRenderObjRemoveAnmObj(actor->mdl->renderObj, o);
  return TRUE;
}

BOOL QJL_G3DActorResetAnmFrame(QJL_G3DActor *actor, u16 slot) {
  QVS_G3dAnmObj *o = Slot(actor, slot);
  if (!o) return FALSE;
  o->frame = 0;
  return TRUE;
}

BOOL QJL_G3DActorGetAnmFrame(const QJL_G3DActor *actor, u16 slot, FX_fx32 *out) {
  const QVS_G3dAnmObj *o = Slot(actor, slot);
  if (!o) return FALSE;
  *out = o->frame;
  return TRUE;
}

// Writes the length in fx32, the unit of the frame position: 10 frames read as 40960.
BOOL QJL_G3DActorGetAnmFrameCount(const QJL_G3DActor *actor, u16 slot, FX_fx32 *out) {
  const QVS_G3dAnmObj *o = Slot(actor, slot);
  if (!o) return FALSE;
  *out = QVS_G3dAnmObjGetNumFrame(o);
  return TRUE;
}

BOOL QJL_G3DActorSetAnmFrame(QJL_G3DActor *actor, u16 slot, const FX_fx32 *frame) {
  QVS_G3dAnmObj *o = Slot(actor, slot);
  if (!o) return FALSE;
  const FX_fx32 count = QVS_G3dAnmObjGetNumFrame(o);
  // A frame past the end becomes the count itself, not the last frame: with a count of 40960, a
  // request for 50000 stores 40960. The clamped step stops one frame earlier.
  o->frame = *frame < count ? *frame : count;
  return TRUE;
}

// A step past either end: the clamped form stays on the first or last
// frame, the looped one goes to 0 past the end and to the count before 0.
static BOOL Step(QJL_G3DActor *actor, u16 slot, FX_fx32 step, bool loop) {
  QVS_G3dAnmObj *o = Slot(actor, slot);
  if (!o) return FALSE;
  // The sum is taken in 64 bits, so a large step can't overflow before it is compared with the
  // ends.
  const s64 count = QVS_G3dAnmObjGetNumFrame(o), next = (s64)o->frame + step;
  if (next >= 0 && next < count) {
    o->frame = (FX_fx32)next;
    return TRUE;
  }
  // Overshoot is dropped either way. With a count of 40960, frame 4096 and step -8192 give 40960
  // looped and 0 clamped; frame 36864 and step 8192 give 0 looped and 36864 clamped.
  if (next < 0) o->frame = loop ? (FX_fx32)count : 0;
  else o->frame = loop ? 0 : (FX_fx32)(count - FRAME_ONE);
  // FALSE means an end was passed, though the frame has been updated. An empty slot gives FALSE as
  // well, so a caller can't tell the two apart by the result.
  return FALSE;
}

BOOL QJL_G3DActorStepAnmFrame(QJL_G3DActor *actor, u16 slot, FX_fx32 step) { return Step(actor, slot, step, false); }

BOOL QJL_G3DActorStepAnmFrameLoop(QJL_G3DActor *actor, u16 slot, FX_fx32 step) {
  return Step(actor, slot, step, true);
}

} // namespace QZ_NS
