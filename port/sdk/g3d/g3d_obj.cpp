/*
 * Sets up render objects and animation objects and ties them together. An animation object is
 * sized from its letter and its model, then initialised through the slot whose letter and format
 * code match its header. Adding it to a render object marks the entries it has data for in the
 * hint bits and links it into the material, joint or visibility list. Allocation does not
 * initialise, so the init call must come before an object is added. Removal unlinks and marks the
 * hints obsolete, but frees nothing.
 */
#include "g3d/g3d_obj.h"

#include <cstring>

#include "base/machine_mem.h"

extern "C" {
// QVS_G3dRenderObjInit copies the three blend defaults, so changing one later affects only objects
// initialised after that.
QZ_MACHDATA QVS_G3dFuncBlendMat QVS_G3dFuncBlendMatDefault = QVSi_G3dAnmBlendMat;
QZ_MACHDATA QVS_G3dFuncBlendJnt QVS_G3dFuncBlendJntDefault = QVSi_G3dAnmBlendJnt;
QZ_MACHDATA QVS_G3dFuncBlendVis QVS_G3dFuncBlendVisDefault = QVSi_G3dAnmBlendVis;
QZ_MACHDATA QVS_G3dFuncAnmMat QVS_G3dFuncAnmMatVsBmaDefault = QVSi_G3dAnmCalcVsBma;
QZ_MACHDATA QVS_G3dFuncAnmMat QVS_G3dFuncAnmMatVsBtpDefault = QVSi_G3dAnmCalcVsBtp;
QZ_MACHDATA QVS_G3dFuncAnmMat QVS_G3dFuncAnmMatVsBtaDefault = QVSi_G3dAnmCalcVsBta;
QZ_MACHDATA QVS_G3dFuncAnmJnt QVS_G3dFuncAnmJntVsBcaDefault = QVSi_G3dAnmCalcVsBca;
QZ_MACHDATA QVS_G3dFuncAnmVis QVS_G3dFuncAnmVisVsBvaDefault = QVSi_G3dAnmCalcVsBva;
// Slots past the five listed have no initialiser, hence the null test in QVS_G3dAnmObjInit.
QZ_MACHDATA QVS_G3dAnmObjInitFunc QVS_G3dAnmObjInitFuncArray[QVS_G3DANMOBJ_FUNC_SLOTS] = {
    {0, 0, 0, QVSi_G3dAnmObjInitVsBma}, {0, 0, 0, QVSi_G3dAnmObjInitVsBtp}, {0, 0, 0, QVSi_G3dAnmObjInitVsBta},
    {0, 0, 0, QVSi_G3dAnmObjInitVsBva}, {0, 0, 0, QVSi_G3dAnmObjInitVsBca},
};
// While this is 0 no slot is searched, and QVS_G3dAnmObjInit leaves funcAnm null and the map
// empty.
QZ_MACHDATA u32 QVS_G3dAnmFmtNum = 0;
}

namespace {

inline u8 Letter(const void *resAnm) { return ((const G3dAnimHeader *)resAnm)->category0; }

// Hint bits cover indices 0-63; a higher index sets none.
inline void SetHint(u32 *hint, u32 i) {
  // Index 37 sets bit 5 of hint[1]: 37 >> 5 is 1 and 37 & 31 is 5.
  if (i < 64) hint[i >> 5] |= 1u << (i & 31);
}

// *list is written only for a known letter, so the caller must test the returned hints before
// using it.
u32 *HintsOf(QVS_G3dRenderObj *obj, u8 letter, QVS_G3dAnmObj ***list) {
  switch (letter) {
  case 'M': *list = &obj->anmMat; return obj->hintMatAnmExist;
  case 'J': *list = &obj->anmJnt; return obj->hintJntAnmExist;
  case 'V': *list = &obj->anmVis; return obj->hintVisAnmExist;
  default: return nullptr;
  }
}

QVS_G3dAnmObj *Last(QVS_G3dAnmObj *p) {
  while (p->next) p = p->next;
  return p;
}

// Links p and its chain by priority. The head of a list of two or more is
// never compared, so p never takes its place.
void Link(QVS_G3dAnmObj **head, QVS_G3dAnmObj *p) {
  // p must not be in the list already, or joining its tail back to the list would close a loop.
  QVS_G3dAnmObj *h = *head;
  if (!h) {
    *head = p;
    return;
  }
  if (!h->next) {
    // An equal priority goes after a lone head, but before the first equal entry in the longer
    // list below.
    if (p->priority >= h->priority) {
      h->next = p;
    } else {
      Last(p)->next = h;
      *head = p;
    }
    return;
  }
  QVS_G3dAnmObj *r = h;
  // With priorities 10, 20, 30, a new 20 goes in front of the old 20. Only p's own priority
  // counts; the rest of its chain follows it unsorted.
  for (QVS_G3dAnmObj *q = h->next; q; r = q, q = q->next) {
    if (q->priority >= p->priority) {
      r->next = p;
      Last(p)->next = q;
      return;
    }
  }
  r->next = p;
}

bool Unlink(QVS_G3dAnmObj **head, QVS_G3dAnmObj *p) {
  if (*head == p) {
    *head = p->next;
    p->next = nullptr;
    return true;
  }
  for (QVS_G3dAnmObj *r = *head; r; r = r->next) {
    if (r->next == p) {
      // Only p leaves: whatever followed it stays in the list.
      r->next = p->next;
      p->next = nullptr;
      return true;
    }
  }
  return false;
}

}  // namespace

extern "C" {

void QVS_G3dRenderObjInit(QVS_G3dRenderObj *obj, G3dModel *mdl) {
  // Lists the object already held are dropped, not freed.
  std::memset(obj, 0, sizeof *obj);
  obj->funcBlendMat = QVS_G3dFuncBlendMatDefault;
  obj->funcBlendJnt = QVS_G3dFuncBlendJntDefault;
  obj->funcBlendVis = QVS_G3dFuncBlendVisDefault;
  obj->resMdl = mdl;
}

void QVS_G3dAnmObjInit(QVS_G3dAnmObj *anm, void *resAnm, const G3dModel *mdl, const G3dTextureBlock *tex) {
  anm->frame = 0;
  // 4096 is 1.0 in fixed point with 12 fraction bits.
  anm->ratio = 4096;
  anm->resAnm = resAnm;
  anm->funcAnm = nullptr;
  anm->next = nullptr;
  anm->priority = 127;
  anm->resTex = tex;
  anm->numMapData = 0;
  const G3dAnimHeader *h = (const G3dAnimHeader *)resAnm;
  // The slot count comes from the ROM image: never past the slots there are.
  const u32 slots = QVS_G3dAnmFmtNum < (u32)QVS_G3DANMOBJ_FUNC_SLOTS ? QVS_G3dAnmFmtNum : (u32)QVS_G3DANMOBJ_FUNC_SLOTS;
  for (u32 i = 0; i < slots; i++) {
    const QVS_G3dAnmObjInitFunc &s = QVS_G3dAnmObjInitFuncArray[i];
    if (s.category0 == h->category0 && s.category1 == h->category1) {
      // Runs after the defaults above, so what the initialiser writes stays. The first matching
      // slot ends the search.
      if (s.func) s.func(anm, resAnm, mdl);
      return;
    }
  }
}

u32 QVS_G3dAnmObjCalcSizeRequired(const void *resAnm, const G3dModel *mdl) {
  if (!resAnm || !mdl) return 0;
  switch (Letter(resAnm)) {
  case 'J':
  // The map starts at byte 46 at the latest and takes 2 bytes a node: 5 nodes need 46 + 10 = 56,
  // and 48 + 4 * 2 is 56.
  case 'V': return 48 + 4 * (mdl->info.numNode / 2u);
  case 'M': return 48 + 4 * (mdl->info.numMat / 2u);
  default: return 0;
  }
}

void QVS_G3dRenderObjAddAnmObj(QVS_G3dRenderObj *obj, QVS_G3dAnmObj *anm) {
  if (!obj || !anm || !anm->resAnm) return;
  QVS_G3dAnmObj **list;
  u32 *hint = HintsOf(obj, Letter(anm->resAnm), &list);
  if (!hint) return;
  // Link joins the whole chain, so each object in it is marked, while the chain still ends at the
  // new objects.
  for (QVS_G3dAnmObj *p = anm; p; p = p->next)
    for (u32 i = 0; i < p->numMapData; i++)
      if (p->mapData[i] & QVS_G3DANMOBJ_MAPDATA_EXIST) SetHint(hint, i);
  Link(list, anm);
}

void QVS_G3dRenderObjRemoveAnmObj(QVS_G3dRenderObj *obj, QVS_G3dAnmObj *anm) {
  // The search stops at the first list that held anm. Hint bits stay set, as another object may
  // have data for the same entries.
  if (Unlink(&obj->anmMat, anm) || Unlink(&obj->anmJnt, anm) || Unlink(&obj->anmVis, anm))
    obj->flag |= QVS_G3DRENDEROBJ_FLAG_HINT_OBSOLETE;
}

QVS_G3dRenderObj *QVS_G3dAllocRenderObj(FndAllocator *allocator) {
  return (QVS_G3dRenderObj *)QVS_FndAllocFromAllocator(allocator, sizeof(QVS_G3dRenderObj));
}

void QVS_G3dFreeRenderObj(FndAllocator *allocator, QVS_G3dRenderObj *obj) { QVS_FndFreeToAllocator(allocator, obj); }

QVS_G3dAnmObj *QVS_G3dAllocAnmObj(FndAllocator *allocator, const void *resAnm, const G3dModel *mdl) {
  const u32 size = QVS_G3dAnmObjCalcSizeRequired(resAnm, mdl);
  if (!size) return nullptr;  // an object of no size cannot be initialised
  return (QVS_G3dAnmObj *)QVS_FndAllocFromAllocator(allocator, size);
}

void QVS_G3dFreeAnmObj(FndAllocator *allocator, QVS_G3dAnmObj *anm) { QVS_FndFreeToAllocator(allocator, anm); }

}  // extern "C"
