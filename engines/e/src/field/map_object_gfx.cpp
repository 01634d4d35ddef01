// Resources are shared by id: a crowd showing one sprite costs one texture,
// one billboard model and one animation. Each list has a resident part
// (loaded at set-up, never freed) and a temporary part that the freeing
// operations empty of what no active object shows. The ROM's tables end
// at a mark, but every search stops at their registered rows too.
#include "e/map_object_gfx.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "e/field_map.h"
#include "e/heap.h"
#include "e/rom_table.h"
#include "e/system.h"
#include "e/varc.h"

namespace QZ_NS {

// Maps a sprite id to its graphics info. RowOf scans it row by row, so one row costs a search each
// time it is asked for.
QZ_MACHDATA ObjectGfxInfoRow ov01_022074A8[OBJECT_GFX_INFO_ROWS];
VAZ_ROM_TABLE("ov01_022074A8", ov01_022074A8, "u16*3")
QZ_MACHDATA u16 ov01_02206D00[OBJECT_GFX_ATTRIBUTE_CLASSES];
VAZ_ROM_TABLE("ov01_02206D00", ov01_02206D00, "u16")
QZ_MACHDATA u32 ov01_02207260[OBJECT_GFX_RESIDENT_MODELS];
VAZ_ROM_TABLE("ov01_02207260", ov01_02207260, "u32")
QZ_MACHDATA u32 ov01_02206CF0[OBJECT_GFX_RESIDENT_ANIMS];
VAZ_ROM_TABLE("ov01_02206CF0", ov01_02206CF0, "u32")

namespace {

// These pick a part of a list. PartOf compares with LIST_RESIDENT alone, so any other value
// selects the temporary part.
enum : u32 { LIST_RESIDENT = 0, LIST_TEMPORARY = 1 };
enum : u32 { STATE_RESIDENT = 0, STATE_TEMPORARY = 1, STATE_ABSENT = 2 };
// RequestTexture's answers. Only REQUEST_READY means a billboard can be made in the same call.
enum : u32 { REQUEST_READY = 0, REQUEST_QUEUED = 1, REQUEST_IMPOSSIBLE = 2 };

// A list part: `entries` from `first`, `count` long.
struct Part {
  s32 *entries;
  s32 count;
};
// The temporary part begins right behind the resident one in the same array. With resident 3 and
// temporary 5, the temporary part is entries 3 to 7.
Part PartOf(s32 *list, s32 resident, s32 temporary, u32 which) {
  return which == LIST_RESIDENT ? Part{list, resident} : Part{list + resident, temporary};
}
BOOL PartHas(Part p, s32 id) {
  for (s32 i = 0; i < p.count; i++)
    if (p.entries[i] == id) return TRUE;
  return FALSE;
}
// Takes the first free entry and doesn't look for the id first, so callers must know it isn't
// listed yet. A full part is left unchanged after the message and the assertion.
void PartAdd(Part p, s32 id, s32 freeMark) {
  for (s32 i = 0; i < p.count; i++) {
    if (p.entries[i] == freeMark) {
      p.entries[i] = id;
      return;
    }
  }
  std::fprintf(stderr, "qzport: vaz: the map objects' graphics list is full; id %d not entered\n", id);
  QJX_AssertFail();
}
// Marks the first match free without moving the entries behind it. ov01_021F9FB0 depends on that,
// because it frees entries while walking the same part by index. An id that isn't listed changes
// nothing.
void PartFree(Part p, s32 id, s32 freeMark) {
  for (s32 i = 0; i < p.count; i++) {
    if (p.entries[i] == id) {
      p.entries[i] = freeMark;
      return;
    }
  }
}
// The resident part is searched first, so an id found there is reported as resident and the
// freeing operations leave it alone.
u32 StateIn(s32 *list, s32 resident, s32 temporary, s32 id) {
  if (PartHas(PartOf(list, resident, temporary, LIST_RESIDENT), id)) return STATE_RESIDENT;
  if (PartHas(PartOf(list, resident, temporary, LIST_TEMPORARY), id)) return STATE_TEMPORARY;
  return STATE_ABSENT;
}

u32 ModelState(FldObjSys *s, s32 id) { return StateIn(s->models, s->modelResident, s->modelTemporary, id); }
u32 AnimState(FldObjSys *s, s32 id) { return StateIn(s->anims, s->animResident, s->animTemporary, id); }
u32 TextureState(FldObjSys *s, s32 id) {
  return StateIn(s->textures, s->textureResident, s->textureTemporary, id);
}

// Returns null for an unknown sprite without asserting; each caller decides how serious that is.
// The end mark is tested before the id, so asking for OBJECT_GFX_NO_SPRITE also gives null.
const ObjectGfxInfoRow *RowOf(u32 spriteId) {
  for (const ObjectGfxInfoRow &row : ov01_022074A8) {
    if (row.spriteId == OBJECT_GFX_NO_SPRITE) break;
    if (row.spriteId == spriteId) return &row;
  }
  return nullptr;
}

// Fetches the data only if the store lacks the id, then enters the id in the chosen part. An id
// without an archive member returns before PartAdd, so no list entry is made for it.
void LoadInto(FldObjSys *s, ResourceSlotStore *store, const ObjectGfxMember *members, u32 rows, s32 *list,
              s32 resident, s32 temporary, s32 id, u32 which) {
  if (!ov01_021FC5B8(store, id)) {
    const s32 member = ObjectGfx_MemberOf(members, rows, (u32)id);
    if (member < 0) return;
    ov01_021FC5CC(store, id, static_cast<VARC *>(s->manager->modelVarc), (u32)member, FALSE);
  }
  PartAdd(PartOf(list, resident, temporary, which), id, OBJECT_GFX_NO_ID);
}
void LoadModel(FldObjSys *s, s32 id, u32 which) {
  LoadInto(s, s->modelStore, ov01_02207294, OBJECT_GFX_MODEL_MEMBERS, s->models, s->modelResident,
           s->modelTemporary, id, which);
}
void LoadAnim(FldObjSys *s, s32 id, u32 which) {
  // Remembered before loading, because afterwards the store can't tell new data from old, and only
  // newly loaded data needs its frame count checked.
  const BOOL had = ov01_021FC5B8(s->animStore, id);
  LoadInto(s, s->animStore, ov01_022072CC, OBJECT_GFX_ANIM_MEMBERS, s->anims, s->animResident, s->animTemporary,
           id, which);
  if (had || !ov01_021FC5B8(s->animStore, id)) return;
  // The lookup can't fail here: the store gained this id during the call, which LoadInto does only
  // after finding its member.
  const s32 member = ObjectGfx_MemberOf(ov01_022072CC, OBJECT_GFX_ANIM_MEMBERS, (u32)id);
  // The check may zero the count inside the store's own data. It answers FALSE only when there
  // aren't even four bytes to hold a count, and that case is replaced below.
  if (ObjectGfx_CheckAnimation(ov01_021FC5A4(s->animStore, id),
                               VARC_GetMemberSize(static_cast<VARC *>(s->manager->modelVarc), (u32)member)))
    return;
  // Too short for its count: an empty animation in its place.
  ov01_021FC588(s->animStore, id);
  if (void *empty = ov01_021FC554(s->animStore, id, 4, FALSE)) std::memset(empty, 0, 4);
}

u32 RequestTexture(FldObjSys *s, u32 spriteId, u32 which) {
  // The cheap answers come first: a texture already held, then one already in the queue. Only
  // after both fail is a new load asked for, so a sprite isn't requested twice. `which` matters
  // for a new load alone; an existing texture keeps the part it is in.
  if (!QJX3dGfxRawResMan_DoesNotHaveObjWithId(s->textureManager, (s32)spriteId)) return REQUEST_READY;
  if (ov01_021FA524(s, spriteId)) return REQUEST_QUEUED;
  const s32 modelNo = GetMoveModelNoBySpriteId(spriteId);
  if (modelNo < 0) return REQUEST_IMPOSSIBLE;
  return ov01_021FA470(s, spriteId, modelNo, which) ? REQUEST_READY : REQUEST_QUEUED;
}

// Also finds a free slot when called with OBJECT_GFX_NO_SPRITE, since that is the id an unused
// slot carries.
FldObjSysRecordSlot *RecordOf(FldObjSys *s, u32 spriteId) {
  for (s32 i = 0; i < s->capacity; i++)
    if (s->records[i].spriteId == spriteId) return &s->records[i];
  return nullptr;
}

// Walks the active objects but `except`; `match` answers whether one uses
// what is asked.
template <typename Match>
static BOOL AnyObject(MapObjectManager *m, MapObject *except, Match match) {
  // `except` lets a caller ask what would still be in use without one object; null leaves nobody
  // out. Objects without a sprite are passed over, so `match` can look up sprite properties
  // freely.
  for (s32 i = 0; i < m->capacity; i++) {
    MapObject *o = &m->objects[i];
    if (o == except || !(o->flags & MAP_OBJ_ACTIVE)) continue;
    if (o->spriteId == OBJECT_GFX_NO_SPRITE) continue;
    if (match(o)) return TRUE;
  }
  return FALSE;
}
BOOL ShowsSprite(MapObjectManager *m, u32 spriteId, MapObject *except) {
  return AnyObject(m, except, [&](MapObject *o) { return o->spriteId == spriteId; });
}
// Tests the low four bits of the sprite's attribute word for 1. A sprite without an info row has
// no word and counts as not being a billboard.
BOOL IsBillboardClass(MapObject *o) {
  const u16 *word = ov01_021F9318(o);
  return word && (*word & 0xF) == 1;
}
// Compares model ids and not sprite ids, because different sprites may lead to the same model,
// which must stay loaded while one of them is shown.
BOOL UsesModel(MapObjectManager *m, s32 id, MapObject *except) {
  return AnyObject(m, except,
                   [&](MapObject *o) { return IsBillboardClass(o) && (s32)ov01_021FA28C(o->spriteId) == id; });
}
BOOL UsesAnim(MapObjectManager *m, s32 id, MapObject *except) {
  return AnyObject(m, except,
                   [&](MapObject *o) { return IsBillboardClass(o) && (s32)ov01_021FA2A0(o->spriteId) == id; });
}

// Clears the temporary part only, so it must not be called for a resident texture: its data would
// go while its list entry stayed. Both callers make sure of this.
void FreeTexture(FldObjSys *s, u32 spriteId) {
  QJX3dGfxRawResMan_FreeObjById(s->textureManager, (s32)spriteId);
  ov01_021FA4F0(s, spriteId);
  ov01_021FA6A4(s, spriteId);
  PartFree(PartOf(s->textures, s->textureResident, s->textureTemporary, LIST_TEMPORARY), (s32)spriteId,
           OBJECT_GFX_NO_SPRITE);
}
void FreeModel(FldObjSys *s, s32 id) {
  ov01_021FC588(s->modelStore, id);
  PartFree(PartOf(s->models, s->modelResident, s->modelTemporary, LIST_TEMPORARY), id, OBJECT_GFX_NO_ID);
}
void FreeAnim(FldObjSys *s, s32 id) {
  ov01_021FC588(s->animStore, id);
  PartFree(PartOf(s->anims, s->animResident, s->animTemporary, LIST_TEMPORARY), id, OBJECT_GFX_NO_ID);
}

FldObjSys *Build(MapObjectManager *m, s32 capacity, u32 textures, u32 resident, const u32 *preload,
                 u32 loadsPerFrame) {
  auto *s = static_cast<FldObjSys *>(Heap_Alloc(HEAP_FIELD_MAP, sizeof(FldObjSys)));
  if (!s) {
    QJX_AssertFail();
    return nullptr;
  }
  // Zeroing first leaves every part not yet made as null, which is what Ready and the tear-down
  // test for.
  std::memset(s, 0, sizeof(*s));
  // The second limit keeps the temporary count from going negative. Asking for 10 textures with 12
  // resident gives 10 resident and 0 temporary.
  if (textures > OBJECT_GFX_TEXTURE_SLOTS) textures = OBJECT_GFX_TEXTURE_SLOTS;
  if (resident > textures) resident = textures;
  s->manager = m;
  s->capacity = capacity;
  ov01_021FA2EC(s, capacity);
  s->queue = ov01_021FA854(s, (u32)capacity, loadsPerFrame);
  s->modelStore = ov01_021FC4C4(HEAP_FIELD_MAP, OBJECT_GFX_MODEL_HEAP, OBJECT_GFX_LIST_SLOTS * OBJECT_GFX_MODEL_SIZE,
                                OBJECT_GFX_LIST_SLOTS);
  for (s32 &id : s->models) id = OBJECT_GFX_NO_ID;
  s->modelResident = s->modelTemporary = OBJECT_GFX_LIST_RESIDENT;
  s->animStore = ov01_021FC4C4(HEAP_FIELD_MAP, OBJECT_GFX_ANIM_HEAP, OBJECT_GFX_LIST_SLOTS * OBJECT_GFX_ANIM_SIZE,
                               OBJECT_GFX_LIST_SLOTS);
  for (s32 &id : s->anims) id = OBJECT_GFX_NO_ID;
  s->animResident = s->animTemporary = OBJECT_GFX_LIST_RESIDENT;
  s->textureManager = QJX3dGfxRawResMan_Create((s32)textures, HEAP_FIELD_MAP);
  for (s32 &id : s->textures) id = OBJECT_GFX_NO_SPRITE;
  s->textureResident = (s32)resident;
  s->textureTemporary = (s32)(textures - resident);
  // With a capacity of 0 one slot is still allocated, so a null result can only mean failure. The
  // loops run to the capacity, so that slot isn't used.
  s->records = static_cast<FldObjSysRecordSlot *>(
      Heap_Alloc(HEAP_FIELD_MAP, (u32)(capacity > 0 ? capacity : 1) * (u32)sizeof(FldObjSysRecordSlot)));
  if (!s->records) {
    QJX_AssertFail();
    // A capacity of 0 makes RecordOf find nothing instead of reading through the null pointer.
    s->capacity = 0;
  }
  for (s32 i = 0; i < s->capacity; i++) s->records[i] = {OBJECT_GFX_NO_SPRITE, {}};
  // An incomplete system is still returned, not freed, so that the manager owns it and
  // ov01_021F9250 can release the parts that were made. Loading is skipped because it needs all of
  // them.
  if (!s->modelStore || !s->animStore || !s->textureManager || !s->queue) return s;
  // The list may be null and must end with OBJECT_GFX_NO_SPRITE. Requests may go to the queue,
  // which is why the queue is made earlier.
  for (const u32 *id = preload; id && *id != OBJECT_GFX_NO_SPRITE; id++) RequestTexture(s, *id, LIST_RESIDENT);
  for (u32 id : ov01_02207260) {
    if (id == OBJECT_GFX_NO_ID) break;
    LoadModel(s, (s32)id, LIST_RESIDENT);
  }
  for (u32 id : ov01_02206CF0) {
    if (id == OBJECT_GFX_NO_ID) break;
    LoadAnim(s, (s32)id, LIST_RESIDENT);
  }
  return s;
}

// Whether the system's parts are all there (a failed set-up leaves a
// system that makes no billboard).
BOOL Ready(const FldObjSys *s) { return s && s->modelStore && s->animStore && s->textureManager && s->queue; }

// The manager keeps the system's pointer in the bytes of renderManager. Returning a reference lets
// set-up and tear-down assign it; null means there is no system.
FldObjSys *&SystemSlot(MapObjectManager *m) {
  static_assert(sizeof(FldObjSys *) <= sizeof(m->renderManager));
  return *reinterpret_cast<FldObjSys **>(m->renderManager);
}

} // namespace

// An unknown id gives -1 after a message and an assertion, so callers must test the result before
// using it as a member number.
s32 ObjectGfx_MemberOf(const ObjectGfxMember *list, u32 rows, u32 id) {
  for (u32 i = 0; i < rows && list[i].id != OBJECT_GFX_NO_ID; i++)
    if (list[i].id == id) return list[i].member;
  std::fprintf(stderr, "qzport: vaz: billboard id %u has no archive member; not loaded\n", id);
  QJX_AssertFail();
  return -1;
}

BOOL ObjectGfx_CheckAnimation(void *data, u32 size) {
  if (!data) return FALSE;
  u8 *p = static_cast<u8 *>(data);
  // The data starts with a little-endian count, followed by four bytes for each frame. Three
  // frames need 4 + 12 = 16 bytes. The count is 64 bits wide because 0x40000000 frames would make
  // the 32-bit sum wrap to 4 and pass.
  const u64 count = size >= 4 ? (u64)(p[0] | p[1] << 8 | p[2] << 16 | (u32)p[3] << 24) : 0;
  if (size >= 4 && 4 + 4 * count <= size) return TRUE;
  std::fprintf(stderr, "qzport: vaz: a billboard animation's frames don't fit its %u bytes; it shows its first image\n",
               size);
  // Without room for a count there is nothing to mend, so the caller must replace the data.
  // Otherwise the count is set to 0 in place and the data is usable.
  if (size < 4) return FALSE;
  std::memset(p, 0, 4);
  return TRUE;
}

// ---------------------------------------------------------------- set-up and tear-down

void ov01_021F91F8(MapObjectManager *manager, u32 textures, u32 resident, const u32 *preload, u32 loadsPerFrame) {
  // A second set-up asserts and leaves the existing system as it is.
  if (SystemSlot(manager)) {
    QJX_AssertFail();
    return;
  }
  // The archive must be open before Build, which already loads the resident models and animations
  // from it.
  FldObjSys_OpenMModelVarc(manager);
  SystemSlot(manager) = Build(manager, manager->capacity, textures, resident, preload, loadsPerFrame);
  // Drawing is enabled for an incomplete system too; the Ready tests then stop billboards from
  // being made.
  if (SystemSlot(manager)) manager->flags |= MAP_OBJ_MGR_DRAW_ENABLED;
}

void ov01_021F9250(MapObjectManager *manager) {
  FldObjSys *s = SystemSlot(manager);
  if (!s) {
    QJX_AssertFail();
    return;
  }
  // The queue goes first because its release is handed the whole system, so the other parts should
  // still exist. Each part is tested since a failed set-up may have left it null. The archive,
  // opened before everything else, is closed last.
  if (s->queue) ov01_021FA8F8(s);
  if (s->records) Heap_Free(s->records);
  if (s->billboards) ov01_021FA314(s->billboards);
  if (s->modelStore) ov01_021FC520(s->modelStore);
  if (s->animStore) ov01_021FC520(s->animStore);
  if (s->textureManager) QJX3dGfxRawResMan_Destroy(s->textureManager);
  Heap_Free(s);
  SystemSlot(manager) = nullptr;
  manager->flags &= ~MAP_OBJ_MGR_DRAW_ENABLED;
  FldObjSys_CloseMModelVarc(manager);
}

FldObjSys *FldObjSys_Of(MapObjectManager *manager) { return manager ? SystemSlot(manager) : nullptr; }

void *ov01_021FA1D0(MapObjectManager *manager) {
  FldObjSys *s = FldObjSys_Of(manager);
  return s ? s->billboards : nullptr;
}

void FldObjSys_OpenMModelVarc(MapObjectManager *manager) {
  manager->modelVarc = VARC_New(OBJECT_GFX_MODEL_ARCHIVE, HEAP_FIELD_MAP);
}
// Clearing the pointer makes a second call harmless and lets the reading functions see that no
// archive is open.
void FldObjSys_CloseMModelVarc(MapObjectManager *manager) {
  if (manager->modelVarc) VARC_Delete(static_cast<VARC *>(manager->modelVarc));
  manager->modelVarc = nullptr;
}

// ---------------------------------------------------------------- archive reading

void *ReadMModelFromVarcInternal(MapObjectManager *manager, u32 member, BOOL fromStart) {
  // The block returned is newly allocated and belongs to the caller. Null comes back when the
  // archive is closed, when the member is empty and when memory runs out; only the last asserts.
  auto *varc = static_cast<VARC *>(manager->modelVarc);
  if (!varc) return nullptr;
  const u32 size = VARC_GetMemberSize(varc, member);
  if (!size) {
    std::fprintf(stderr, "qzport: vaz: archive 81, member %u: empty or missing; no sprite texture\n", member);
    return nullptr;
  }
  void *data = fromStart ? Heap_Alloc(HEAP_FIELD_MAP, size) : Heap_AllocAtEnd(HEAP_FIELD_MAP, size);
  if (!data) {
    QJX_AssertFail();
    return nullptr;
  }
  VARC_ReadWholeMember(varc, member, data);
  return data;
}

void *FldObjSys_ReadMModelFromVarc(FldObjSys *system, u32 member, BOOL fromStart) {
  return ReadMModelFromVarcInternal(system->manager, member, fromStart);
}

// ---------------------------------------------------------------- graphics info

const void *ObjectEvent_GetGraphicsInfo(u32 spriteId) {
  // Asserts on an unknown sprite, unlike GetMoveModelNoBySpriteId and ov01_021F9324, which report
  // it quietly through -1 and null.
  const ObjectGfxInfoRow *row = RowOf(spriteId);
  if (!row) {
    QJX_AssertFail();
    return nullptr;
  }
  return &row->info;
}

s32 GetMoveModelNoBySpriteId(u32 spriteId) {
  const ObjectGfxInfoRow *row = RowOf(spriteId);
  return row ? row->info.modelNo : -1;
}

const u16 *ov01_021F9324(u32 spriteId) {
  const ObjectGfxInfoRow *row = RowOf(spriteId);
  if (!row) return nullptr;
  // The low five bits of the flags are the attribute class; flags 0x23 select class 3. The
  // remainder keeps a value the table has no entry for within its bounds.
  return &ov01_02206D00[(row->info.flags & 0x1F) % OBJECT_GFX_ATTRIBUTE_CLASSES];
}
const u16 *ov01_021F9318(MapObject *object) { return ov01_021F9324(object->spriteId); }
const u16 *MapObject_GetSpriteEffectAttributes(MapObject *object) { return ov01_021F9318(object); }

void ov01_021F93AC(MapObject *object, VEC_Vec *out) {
  out->x = object->position.x + object->facingVec.x + object->spriteOffset.x + object->extraOffset.x;
  out->y = object->position.y + object->facingVec.y + object->spriteOffset.y + object->extraOffset.y;
  out->z = object->position.z + object->facingVec.z + object->spriteOffset.z + object->extraOffset.z;
}

// ---------------------------------------------------------------- billboards of map objects

u32 ov01_021F94C0(MapObject *object, Billboard **slot, u32 spriteId) {
  *slot = nullptr;
  // The answer is the texture's state as it was before this call. A result of OBJECT_GFX_UNKNOWN
  // may therefore come with a finished billboard, and callers should test the slot to learn
  // whether there is one.
  FldObjSys *s = ov01_021FA3DC(object);
  if (!Ready(s)) return OBJECT_GFX_UNKNOWN;
  const u32 state = ov01_021F9DA4(s, spriteId);
  switch (state) {
  case OBJECT_GFX_UNKNOWN:
    // A texture that is ready at once gives a billboard now. Otherwise the slot's address goes to
    // the queue together with the object, and the slot stays null for the time being.
    if (RequestTexture(s, spriteId, LIST_TEMPORARY) == REQUEST_READY) *slot = ov01_021F9528(object, spriteId);
    else ov01_021FA75C(s, object, slot, spriteId);
    break;
  case OBJECT_GFX_QUEUED_RESIDENT:
  case OBJECT_GFX_QUEUED_TEMPORARY: ov01_021FA75C(s, object, slot, spriteId); break;
  default: *slot = ov01_021F9528(object, spriteId); break;
  }
  return state;
}

u32 ov01_021F9510(MapObject *object, Billboard **slot) { return ov01_021F94C0(object, slot, object->spriteId); }

Billboard *ov01_021F9528(MapObject *object, u32 spriteId) {
  FldObjSys *s = ov01_021FA3DC(object);
  if (!Ready(s)) return nullptr;
  // Makes sure of model, animation and texture, then finds or fills the sprite's record and makes
  // a billboard from it at the object's drawn position. Anything missing is entered as temporary.
  const s32 modelId = (s32)ov01_021FA28C(spriteId), animId = (s32)ov01_021FA2A0(spriteId);
  if (ModelState(s, modelId) == STATE_ABSENT) LoadModel(s, modelId, LIST_TEMPORARY);
  if (AnimState(s, animId) == STATE_ABSENT) LoadAnim(s, animId, LIST_TEMPORARY);
  RequestTexture(s, spriteId, LIST_TEMPORARY);
  FldObjSysRecordSlot *slot = RecordOf(s, spriteId);
  if (!slot) {
    // No record for this sprite yet, so a free slot is claimed and filled once. Later objects with
    // the same sprite reuse it until ov01_021F95CC gives it back.
    slot = RecordOf(s, OBJECT_GFX_NO_SPRITE);
    if (!slot) {
      QJX_AssertFail();
      return nullptr;
    }
    slot->spriteId = spriteId;
    ov01_021FA370(s, spriteId, &slot->record);
  }
  VEC_Vec at;
  ov01_021F93AC(object, &at);
  Billboard *b = ov01_021FA31C(s->billboards, &slot->record, &at);
  if (!b) QJX_AssertFail();
  return b;
}

void ov01_021F95A8(MapObject *object, Billboard **slot) { ov01_021F95CC(object, slot, object->spriteId); }

void ov01_021F95CC(MapObject *object, Billboard **slot, u32 spriteId) {
  FldObjSys *s = ov01_021FA3DC(object);
  if (!s) return;
  // Done even when the slot is empty, because an object whose sprite is still queued has no
  // billboard yet.
  if (s->queue) ov01_021FA798(s, object);
  if (*slot) {
    sub_02023DA4(*slot);
    *slot = nullptr;
  }
  if (spriteId == OBJECT_GFX_NO_SPRITE) return;
  // The record is shared, so it stays while another active object shows the sprite. Texture, model
  // and animation aren't freed here; ov01_021F9FB0 and ov01_021FA108 do that.
  if (ShowsSprite(object->manager, spriteId, object)) return;
  if (FldObjSysRecordSlot *r = RecordOf(s, spriteId)) *r = {OBJECT_GFX_NO_SPRITE, {}};
}

void ov01_021F9610(Billboard *billboard, Sprite3DAnimState *out) {
  out->drawFlag = sub_02023EB8(billboard);
  out->sequence = sub_02023EF4(billboard);
  out->frame = sub_02023F30(billboard);
}
void ov01_021F9630(Billboard *billboard, const Sprite3DAnimState *state) {
  sub_02023EA4(billboard, (u8)state->drawFlag);
  // The sequence goes in before the frame, the same order the renderers use when they change
  // sequences.
  sub_02023EE0(billboard, state->sequence);
  sub_02023F1C(billboard, state->frame);
}

BOOL ov01_021F9744(MapObjectManager *manager, u32 spriteId, BillboardResource *dest) {
  FldObjSys *s = FldObjSys_Of(manager);
  FldObjSysRecordSlot *r = s ? RecordOf(s, spriteId) : nullptr;
  if (!r) return FALSE;
  *dest = r->record;
  return TRUE;
}

// The field map's names for the same operations.
void MapObject_CreateSprite(MapObject *object, Billboard **slot, u32 spriteId) {
  ov01_021F94C0(object, slot, spriteId);
}
void MapObject_DeleteSprite(MapObject *object, Billboard **slot, u32 spriteId) {
  ov01_021F95CC(object, slot, spriteId);
}
void Sprite3D_SaveAnimState(Billboard *sprite, Sprite3DAnimState *state) { ov01_021F9610(sprite, state); }
void Sprite3D_RestoreAnimState(Billboard *sprite, const Sprite3DAnimState *state) { ov01_021F9630(sprite, state); }
void MapObjectRender_ReleaseUnused(MapObjectManager *manager, void *) {
  if (FldObjSys *s = FldObjSys_Of(manager)) ov01_021F9FB0(manager, s);
}

// ---------------------------------------------------------------- load states and freeing

u32 ov01_021F9EC4(FldObjSys *system, u32 spriteId) { return TextureState(system, (s32)spriteId); }

u32 ov01_021F9DA4(FldObjSys *system, u32 spriteId) {
  // The lists are asked before the queue. A sprite in neither part gets the queue's answer, which
  // is how the queued states and OBJECT_GFX_UNKNOWN arise.
  switch (TextureState(system, (s32)spriteId)) {
  case STATE_RESIDENT: return OBJECT_GFX_RESIDENT;
  case STATE_TEMPORARY: return OBJECT_GFX_TEMPORARY;
  default: return ov01_021FA524(system, spriteId);
  }
}

void FldObjSys_AddTexture(FldObjSys *system, u32 spriteId, u32 listFlag) {
  // Free texture entries carry OBJECT_GFX_NO_SPRITE, while models and animations use
  // OBJECT_GFX_NO_ID. The mark passed must be the one its list was filled with, or no entry looks
  // free.
  PartAdd(PartOf(system->textures, system->textureResident, system->textureTemporary, listFlag), (s32)spriteId,
          OBJECT_GFX_NO_SPRITE);
}

void ov01_021F9FB0(MapObjectManager *manager, FldObjSys *system) {
  // Sweeps the temporary parts and frees what no active object needs. Need is judged from the
  // objects alone, so the three passes don't depend on one another.
  if (!Ready(system)) return;
  FldObjSys *s = system;
  s32 *models = s->models + s->modelResident;
  for (s32 i = 0; i < s->modelTemporary; i++)
    if (models[i] != (s32)OBJECT_GFX_NO_ID && !UsesModel(manager, models[i], nullptr)) FreeModel(s, models[i]);
  s32 *anims = s->anims + s->animResident;
  for (s32 i = 0; i < s->animTemporary; i++)
    if (anims[i] != (s32)OBJECT_GFX_NO_ID && !UsesAnim(manager, anims[i], nullptr)) FreeAnim(s, anims[i]);
  s32 *textures = s->textures + s->textureResident;
  for (s32 i = 0; i < s->textureTemporary; i++)
    if (textures[i] != (s32)OBJECT_GFX_NO_SPRITE && !ShowsSprite(manager, (u32)textures[i], nullptr))
      FreeTexture(s, (u32)textures[i]);
}

void ov01_021FA108(MapObjectManager *manager, u32 spriteId, MapObject *except) {
  FldObjSys *s = FldObjSys_Of(manager);
  if (!Ready(s) || !RowOf(spriteId)) return;
  // Frees what belongs to one sprite, each resource on its own merits. If two sprites share a
  // model and only one of them has left, its texture goes but the model stays. `except` is an
  // object to be treated as already gone.
  const s32 modelId = (s32)ov01_021FA28C(spriteId), animId = (s32)ov01_021FA2A0(spriteId);
  if (ModelState(s, modelId) == STATE_TEMPORARY && !UsesModel(manager, modelId, except)) FreeModel(s, modelId);
  if (AnimState(s, animId) == STATE_TEMPORARY && !UsesAnim(manager, animId, except)) FreeAnim(s, animId);
  if (TextureState(s, (s32)spriteId) == STATE_TEMPORARY && !ShowsSprite(manager, spriteId, except))
    FreeTexture(s, spriteId);
}

} // namespace QZ_NS
