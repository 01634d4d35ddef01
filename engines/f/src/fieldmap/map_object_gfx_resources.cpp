// The map objects' billboard pool. The ROM's tables end at a 0xFFFF row,
// but every search stops at their registered rows too.
#include "f/map_object_gfx_resources.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/area_light.h"
#include "f/billboard.h"
#include "f/field_system.h"
#include "f/heap.h"
#include "f/map_object.h"
#include "f/map_object_draw.h"
#include "f/map_object_gfx_loader.h"
#include "f/resource_collection.h"
#include "f/resource_heap.h"
#include "f/services.h"
#include "f/table_runs.h"
#include "f/varc.h"
#include "fnd/fnd_reslen.h"
#include "g3d/g3d_mdl.h"

namespace QZ_NS {

// Keeps the pool of models, frame sequences and textures that map object billboards share, and
// makes and removes the billboards that use them. Fixed slot arrays, split into a reserved and a
// dynamic part, record what is loaded, while an index ties each graphics id in use to one built
// resource set. A request goes through ov5_021ECEB4, which either builds the billboard at once or
// hands the object to the loader to wait for its texture. Removing a billboard can free its index
// entry, but dynamic models and textures stay until ov5_021EDBC4 or ov5_021EDA38 finds that no
// active object needs them. The pool must be set up by ov5_021ECE40 first and is torn down by
// ov5_021ECE94.
QZ_MACHDATA ObjectEventGfxMember gObjectEventGfxTexturesTable[MAP_OBJ_GFX_TEXTURE_ROWS];
QZ_ASSET(QZ_GAME_CODE, "map_object_gfx_resources_gObjectEventGfxTexturesTable", gObjectEventGfxTexturesTable, "u32*2")
QZ_MACHDATA ObjectEventGfxMember gObjectEventGfxModelsTable[MAP_OBJ_GFX_MODEL_ROWS];
QZ_ASSET(QZ_GAME_CODE, "map_object_gfx_resources_gObjectEventGfxModelsTable", gObjectEventGfxModelsTable, "u32*2")
QZ_MACHDATA ObjectEventGfxMember gObjectEventGfxFrameSeqsTable[MAP_OBJ_GFX_FRAME_SEQ_ROWS];
QZ_ASSET(QZ_GAME_CODE, "map_object_gfx_resources_gObjectEventGfxFrameSeqsTable", gObjectEventGfxFrameSeqsTable,
         "u32*2")
QZ_MACHDATA u32 gPreloadedBillboardModels[MAP_OBJ_GFX_PRELOADED];
// Models that ov5_021ECE40 loads into the reserved slots. The list ends at the first
// MAP_OBJ_GFX_EMPTY or at its full length, whichever comes first.
QZ_ASSET(QZ_GAME_CODE, "map_object_gfx_resources_gPreloadedBillboardModels", gPreloadedBillboardModels, "u32")
QZ_MACHDATA u32 gPreloadedBillboardFrameSeqs[MAP_OBJ_GFX_PRELOADED];
QZ_ASSET(QZ_GAME_CODE, "map_object_gfx_resources_gPreloadedBillboardFrameSeqs", gPreloadedBillboardFrameSeqs, "u32")
QZ_MACHDATA u32 gFogIgnoredModels[MAP_OBJ_GFX_FOG_IGNORED];
// Model ids, not graphics ids: MapObjectGfx_ApplyFog compares them with a row's modelID.
QZ_ASSET(QZ_GAME_CODE, "map_object_gfx_resources_gFogIgnoredModels", gFogIgnoredModels, "u32")
// The scale every map object billboard is made with.
QZ_MACHDATA static VEC_Vec sMapObjectBillboardScale;
QZ_ASSET(QZ_GAME_CODE, "map_object_gfx_resources_sBillboardScale", sMapObjectBillboardScale, "s32*3")

#define QZ_ANIM_SET(name)                                        \
  QZ_MACHDATA static BillboardAnimRange name[MAP_OBJ_GFX_ANIMS]; \
  QZ_ASSET(QZ_GAME_CODE, "map_object_gfx_resources_" #name, name, "u32*3")
QZ_ANIM_SET(sBerryTreeBillboardAnims)
QZ_ANIM_SET(sWalkBillboardAnims)
QZ_ANIM_SET(sWalkRunBillboardAnims)
QZ_ANIM_SET(sLakeGuardiansBillboardAnims)
QZ_ANIM_SET(sVosktchBillboardAnims)
QZ_ANIM_SET(sSaveBillboardAnims)
QZ_ANIM_SET(sSlowAlternatingBillboardAnims)
QZ_ANIM_SET(sHoldingVoskballBillboardAnims)
QZ_ANIM_SET(sSurfBillboardAnims)
QZ_ANIM_SET(sPlayerBikeBillboardAnims)
QZ_ANIM_SET(sRurivreTruzeBillboardAnims)
QZ_ANIM_SET(sSprayDuckBillboardAnims)
QZ_ANIM_SET(sFishingBillboardAnims)
QZ_ANIM_SET(sVoskcenterHealBillboardAnims)
QZ_ANIM_SET(sRivalBellBillboardAnims)
QZ_ANIM_SET(sVoskcenterNurseBillboardAnims)
QZ_ANIM_SET(sMaetoxBillboardAnims)
QZ_ANIM_SET(sKlogrukuBillboardAnims)
QZ_ANIM_SET(sRikrukouthOriginBillboardAnims)
#undef QZ_ANIM_SET
// The set column is the program's, laid out by set in the order of the
// sets' row counts; the ROM gives each row's ids, the fill leaves the set.
#define QZ_ANIM_ROW(r) {0, 0, 0, r}
QZ_MACHDATA ObjectEventGfxModelAnim gObjectEventGfxModelAnimsTable[MAP_OBJ_GFX_MODEL_ANIM_ROWS] = {
    QZ_RUN_128(QZ_ANIM_ROW, sBerryTreeBillboardAnims), QZ_RUN_64(QZ_ANIM_ROW, sBerryTreeBillboardAnims),
    QZ_RUN_1(QZ_ANIM_ROW, sBerryTreeBillboardAnims),
    QZ_RUN_128(QZ_ANIM_ROW, sWalkBillboardAnims), QZ_RUN_32(QZ_ANIM_ROW, sWalkBillboardAnims),
    QZ_RUN_16(QZ_ANIM_ROW, sWalkBillboardAnims),
    QZ_RUN_8(QZ_ANIM_ROW, sWalkBillboardAnims), QZ_RUN_2(QZ_ANIM_ROW, sWalkBillboardAnims),
    QZ_RUN_1(QZ_ANIM_ROW, sWalkBillboardAnims),
    QZ_RUN_8(QZ_ANIM_ROW, sWalkRunBillboardAnims), QZ_RUN_4(QZ_ANIM_ROW, sWalkRunBillboardAnims),
    QZ_RUN_4(QZ_ANIM_ROW, sLakeGuardiansBillboardAnims), QZ_RUN_2(QZ_ANIM_ROW, sLakeGuardiansBillboardAnims),
    QZ_RUN_1(QZ_ANIM_ROW, sLakeGuardiansBillboardAnims),
    QZ_RUN_4(QZ_ANIM_ROW, sVosktchBillboardAnims), QZ_RUN_2(QZ_ANIM_ROW, sVosktchBillboardAnims),
    QZ_RUN_4(QZ_ANIM_ROW, sSaveBillboardAnims), QZ_RUN_2(QZ_ANIM_ROW, sSaveBillboardAnims),
    QZ_RUN_4(QZ_ANIM_ROW, sSlowAlternatingBillboardAnims), QZ_RUN_1(QZ_ANIM_ROW, sSlowAlternatingBillboardAnims),
    QZ_RUN_4(QZ_ANIM_ROW, sHoldingVoskballBillboardAnims), QZ_RUN_4(QZ_ANIM_ROW, sSurfBillboardAnims),
    QZ_RUN_2(QZ_ANIM_ROW, sPlayerBikeBillboardAnims), QZ_RUN_2(QZ_ANIM_ROW, sRurivreTruzeBillboardAnims),
    QZ_RUN_2(QZ_ANIM_ROW, sSprayDuckBillboardAnims),
    QZ_RUN_2(QZ_ANIM_ROW, sFishingBillboardAnims), QZ_RUN_2(QZ_ANIM_ROW, sVoskcenterHealBillboardAnims),
    QZ_RUN_2(QZ_ANIM_ROW, sRivalBellBillboardAnims),
    QZ_RUN_1(QZ_ANIM_ROW, sVoskcenterNurseBillboardAnims), QZ_RUN_1(QZ_ANIM_ROW, sMaetoxBillboardAnims),
    QZ_RUN_1(QZ_ANIM_ROW, sKlogrukuBillboardAnims),
    QZ_RUN_1(QZ_ANIM_ROW, sRikrukouthOriginBillboardAnims),
    {MAP_OBJ_GFX_EMPTY, 0, 0, nullptr},
};
#undef QZ_ANIM_ROW
// The three words and the pointer follow the row initialisers above: three zeros to be filled,
// then the animation set.
QZ_ASSET(QZ_GAME_CODE, "map_object_gfx_resources_gObjectEventGfxModelAnimsTable", gObjectEventGfxModelAnimsTable,
         "u32*3,ptr")

BillboardAnimRange *MapObjectGfx_AnimSet(u32 set) {
  // The numbers follow the order in which the sets appear in gObjectEventGfxModelAnimsTable, so a
  // set added or moved there has to keep its place here too. Set 1, for example, is the walk set,
  // the second one laid out in the table.
  switch (set) {
  case 0: return sBerryTreeBillboardAnims;
  case 1: return sWalkBillboardAnims;
  case 2: return sWalkRunBillboardAnims;
  case 3: return sLakeGuardiansBillboardAnims;
  case 4: return sVosktchBillboardAnims;
  case 5: return sSaveBillboardAnims;
  case 6: return sSlowAlternatingBillboardAnims;
  case 7: return sHoldingVoskballBillboardAnims;
  case 8: return sSurfBillboardAnims;
  case 9: return sPlayerBikeBillboardAnims;
  case 10: return sRurivreTruzeBillboardAnims;
  case 11: return sSprayDuckBillboardAnims;
  case 12: return sFishingBillboardAnims;
  case 13: return sVoskcenterHealBillboardAnims;
  case 14: return sRivalBellBillboardAnims;
  case 15: return sVoskcenterNurseBillboardAnims;
  case 16: return sMaetoxBillboardAnims;
  case 17: return sKlogrukuBillboardAnims;
  case 18: return sRikrukouthOriginBillboardAnims;
  // Numbers past 18 have no set, so a caller has to be ready for null.
  default: return nullptr;
  }
}

namespace {

// The pool is reached through the object's manager, so objects under one manager share its slots,
// loader and index.
MapObjectRenderResources *Resources(MapObject *object) {
  return MapObjectMan_GetRenderResources(MapObject_MapObjectManager(object));
}

// The graphics id an object shows: a berry patch's is its stage's.
// A berry patch shows its stage's resource; one whose billboard is still
// drawn keeps that billboard's, so its resources are not given back under it.
u32 ShownID(const MapObject *object) {
  const u32 id = MapObject_GetGraphicsID(object);
  if (!BerryPatchGraphics_IsBerryPatch(id)) return id;
  const u32 shown = BerryPatchGraphics_GetCurrentGraphicsResourceID(object);
  return shown != MAP_OBJ_GFX_EMPTY ? shown : BerryPatchGraphics_GetDrawnGraphicsResourceID(object);
}

// Searches from up to but not including to. Asking for MAP_OBJ_GFX_EMPTY finds a free slot, which
// is how Put uses it; ids are compared as signed words because the slots are stored that way.
s32 *FindSlot(s32 *slots, u32 from, u32 to, s32 id) {
  for (u32 i = from; i < to; i++)
    if (slots[i] == id) return &slots[i];
  return nullptr;
}

// The first empty slot of one part; none is a failed check.
BOOL Put(s32 *slots, u32 from, u32 to, s32 id) {
  if (s32 *slot = FindSlot(slots, from, to, (s32)MAP_OBJ_GFX_EMPTY)) {
    *slot = id;
    return TRUE;
  }
  ErrorHandling_AssertFail();
  return FALSE;
}

void *ReadMember(MapObjectManager *manager, u32 member, BOOL atStart) { return ov5_021ECD68(manager, member, atStart); }

// Turns an id into an archive member through the given table, then loads that member into the heap
// under the id, not the member number. Later lookups and frees therefore use the same id that the
// slot arrays hold.
BOOL LoadItem(MapObjectManager *manager, ResourceHeap *heap, u32 id, const ObjectEventGfxMember *table, u32 rows) {
  const u32 member = MapObjectGfx_FindMember(table, rows, id);
  if (member == MAP_OBJ_GFX_EMPTY) {
    ErrorHandling_AssertFail();
    return FALSE;
  }
  void *data =
      ResourceHeap_LoadMemberFromVARC(heap, (s32)id, (VARC *)MapObjectMan_GetVARC(manager), member, FALSE);
  if (!data) return FALSE;
  // Records the size the heap holds for the item in the resource itself, once the load has
  // succeeded.
  QVS_ResSetLength(data, ResourceHeap_GetItemSize(heap, (s32)id), nullptr);
  return TRUE;
}

// Whether a map object in use other than ignore needs the model (or frame
// sequence) of its row.
BOOL IsModelUsed(MapObjectManager *manager, u32 id, MapObject *ignore, BOOL frameSeq) {
  // The object pointer and the index are the cursor of the walk: both start cleared and are passed
  // back in on each step.
  MapObject *object = nullptr;
  s32 index = 0;
  while (MapObjectMan_FindObjectWithStatus(manager, &object, &index, MAP_OBJ_STATUS_ACTIVE)) {
    if (object == ignore) continue;
    const u32 shown = ShownID(object);
    // A berry patch with neither a current nor a drawn resource shows nothing, so it holds no
    // model.
    if (shown == MAP_OBJ_GFX_EMPTY) continue;
    // A berry patch's billboard holds its stage's model whatever its own
    // row's kind: giving that model back would leave it drawing freed data.
    const BOOL berry = BerryPatchGraphics_IsBerryPatch(MapObject_GetGraphicsID(object));
    const ObjectEventGfxRenderDetails *details = berry ? nullptr : ov5_021ECD04(object);
    // Outside berry patches, only objects whose low four bits of details equal 1 count as users of
    // a model. A value of 0x21 gives 1 and counts; 0x12 gives 2 and is passed over.
    if (!berry && (!details || (details->details & 15) != 1)) continue;
    const ObjectEventGfxModelAnim *row = MapObjectGfx_FindModelAnim(shown);
    // The match is on the model or sequence id, not the graphics id, because several graphics ids
    // may name the same model. One remaining user under another graphics id is enough to keep it.
    if (row && (frameSeq ? row->frameSeqID : row->modelID) == id) return TRUE;
  }
  return FALSE;
}

// Compares the shown graphics id alone, without the kind test of IsModelUsed, since a texture is
// stored under its graphics id. The ignored object is usually the one letting go, which would
// otherwise count as its own user.
BOOL IsTextureUsed(MapObjectManager *manager, u32 graphicsID, MapObject *ignore) {
  MapObject *object = nullptr;
  s32 index = 0;
  while (MapObjectMan_FindObjectWithStatus(manager, &object, &index, MAP_OBJ_STATUS_ACTIVE))
    if (object != ignore && ShownID(object) == graphicsID) return TRUE;
  return FALSE;
}

void FreeModelSlot(MapObjectRenderResources *r, s32 *slot, BOOL frameSeq) {
  // The slot still supplies the id here, so the heap item has to be freed before the slot is
  // emptied.
  ResourceHeap_FreeItem(frameSeq ? r->frameSeqs : r->models, *slot);
  *slot = (s32)MAP_OBJ_GFX_EMPTY;
}

void FreeTextureSlot(MapObjectRenderResources *r, s32 *slot) {
  // Both calls read the id from the slot, so it is emptied last. The loader is told as well, so
  // that it drops what it holds for this id.
  TextureResourceManager_RemoveTextureWithID(r->textures, *slot);
  MapObjectGraphicsLoader_Drop(r->loader, (u32)*slot);
  *slot = (s32)MAP_OBJ_GFX_EMPTY;
}

// Asking for MAP_OBJ_GFX_EMPTY returns a free entry, which BuildSet relies on. Callers looking for
// a real id must rule that value out first, or they would get an unused entry.
MapObjectGfxIndexEntry *FindEntry(MapObjectRenderResources *r, u32 graphicsID) {
  for (s32 i = 0; i < r->setCount; i++)
    if (r->index[i].graphicsID == graphicsID) return &r->index[i];
  return nullptr;
}

void EnsureModel(MapObjectRenderResources *r, u32 id, BOOL frameSeq) {
  s32 *slots = frameSeq ? r->frameSeqSlots : r->modelSlots;
  // The whole array is searched, reserved part included, so a preloaded model is reused and not
  // loaded a second time.
  if (FindSlot(slots, 0, MAP_OBJ_GFX_MODEL_SLOTS, (s32)id)) return;
  ResourceHeap *heap = frameSeq ? r->frameSeqs : r->models;
  const BOOL loaded = LoadItem(r->manager, heap, id, frameSeq ? gObjectEventGfxFrameSeqsTable : gObjectEventGfxModelsTable,
                               frameSeq ? MAP_OBJ_GFX_FRAME_SEQ_ROWS : MAP_OBJ_GFX_MODEL_ROWS);
  const u32 reserved = frameSeq ? r->reservedFrameSeqs : r->reservedModels;
  // New items go only after the reserved slots. If no slot is free the item is given back at once,
  // because the release passes work from the slots and would never find it.
  if (loaded && !Put(slots, reserved, MAP_OBJ_GFX_MODEL_SLOTS, (s32)id)) ResourceHeap_FreeItem(heap, (s32)id);
}

// The set of a graphics id; the first free entry takes it.
BillboardResources *BuildSet(MapObjectRenderResources *r, u32 graphicsID, const ObjectEventGfxModelAnim *row) {
  // Objects with the same graphics id share one set, and an existing one is returned without
  // looking at its resources again. An entry must therefore be emptied before its model, sequence
  // or texture is freed.
  if (MapObjectGfxIndexEntry *entry = FindEntry(r, graphicsID)) return entry->set;
  MapObjectGfxIndexEntry *entry = FindEntry(r, MAP_OBJ_GFX_EMPTY);
  TextureResource *texture = TextureResourceManager_FindTextureResource(r->textures, (s32)graphicsID);
  void *model = ResourceHeap_GetItemData(r->models, (s32)row->modelID);
  const void *seqData = ResourceHeap_GetItemData(r->frameSeqs, (s32)row->frameSeqID);
  // Everything is checked before the entry is claimed, so a failure leaves the index as it was and
  // the free entry stays free.
  if (!entry || !texture || !model || !seqData) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  BillboardGfxSequence sequence = {};
  BillboardGfxSequence_SetDataWithSize(seqData, ResourceHeap_GetItemSize(r->frameSeqs, (s32)row->frameSeqID),
                                       &sequence);
  entry->graphicsID = graphicsID;
  // A set's storage is reused by different graphics ids over time, so what the last one left is
  // wiped before filling.
  std::memset(entry->set, 0, sizeof *entry->set);
  BillboardResources_Set(entry->set, model, TextureResource_GetUnderlyingResource(texture), row->anims, &sequence,
                         TextureResource_GetTexKey(texture), TextureResource_GetTex4x4Key(texture),
                         TextureResource_GetPaletteKey(texture));
  return entry->set;
}

}  // namespace

// Returns the member of the first row with the id, or MAP_OBJ_GFX_EMPTY when there is none. The
// row count is tested before the row is read, so a table with no end row is still not overrun.
u32 MapObjectGfx_FindMember(const ObjectEventGfxMember *table, u32 rows, u32 id) {
  for (u32 i = 0; i < rows && table[i].id != MAP_OBJ_GFX_EMPTY; i++)
    if (table[i].id == id) return table[i].member;
  return MAP_OBJ_GFX_EMPTY;
}

const ObjectEventGfxModelAnim *MapObjectGfx_FindModelAnim(u32 graphicsID) {
  for (u32 i = 0; i < MAP_OBJ_GFX_MODEL_ANIM_ROWS && gObjectEventGfxModelAnimsTable[i].graphicsID != MAP_OBJ_GFX_EMPTY;
       i++) {
    const ObjectEventGfxModelAnim *row = &gObjectEventGfxModelAnimsTable[i];
    // The first row with the id decides. A row without an animation set counts as missing, so
    // callers can use row->anims without a null test.
    if (row->graphicsID == graphicsID) return row->anims ? row : nullptr;
  }
  return nullptr;
}

// Looks through reserved and dynamic slots alike. MAP_OBJ_GFX_EMPTY would match any free slot, so
// the answer means something only for a real id.
BOOL MapObjectGfx_HasTexture(const MapObjectRenderResources *resources, u32 graphicsID) {
  for (u32 i = 0; i < MAP_OBJ_GFX_TEXTURE_SLOTS; i++)
    if (resources->textureSlots[i] == (s32)graphicsID) return TRUE;
  return FALSE;
}

void MapObjectGfx_PutTexture(MapObjectRenderResources *r, u32 graphicsID, BOOL dynamic) {
  // Reserved textures fill the slots from 0 and dynamic ones follow them. With 8 reserved and 12
  // dynamic, for example, reserved ids go in slots 0 to 7 and dynamic ids in 8 to 19, since end is
  // 20.
  const u32 end = r->reservedTextures + r->dynamicTextures;
  Put(r->textureSlots, dynamic ? r->reservedTextures : 0, dynamic ? end : r->reservedTextures, (s32)graphicsID);
}

BOOL MapObjectGfx_AddTexture(MapObjectRenderResources *r, void *file, u32 graphicsID, BOOL dynamic) {
  // A file that could not be read is a quiet failure, unlike a failed texture add, which trips the
  // check below.
  if (!file) return FALSE;
  if (!TextureResourceManager_AddTextureAndAllocVRam(r->textures, file, (s32)graphicsID, TRUE, HEAP_FIELD_MAP)) {
    ErrorHandling_AssertFail();
    return FALSE;
  }
  // The upload, the slot and the load count follow only after the texture manager has accepted the
  // texture, so a failed add leaves no trace in the loader or the slots.
  MapObjectGraphicsLoader_AppendUpload(r->loader, graphicsID);
  MapObjectGfx_PutTexture(r, graphicsID, dynamic);
  MapObjectGraphicsLoader_CountLoad(r->loader);
  return TRUE;
}

// Returns 0 when the texture is already held or its load was tried right away, 1 when it waits in
// the loader's queue, and 2 when the table has no member for the id.
s32 MapObjectGfx_RequestTexture(MapObjectRenderResources *r, u32 graphicsID, BOOL dynamic) {
  if (TextureResourceManager_FindTextureResource(r->textures, (s32)graphicsID)) return 0;
  // Asking again for a waiting texture leaves the queue alone, so one id is not queued twice from
  // here.
  if (MapObjectGraphicsLoader_IsQueued(r->loader, graphicsID)) return 1;
  const u32 member = MapObjectGfx_FindMember(gObjectEventGfxTexturesTable, MAP_OBJ_GFX_TEXTURE_ROWS, graphicsID);
  if (member == MAP_OBJ_GFX_EMPTY) return 2;
  // Loading on the spot needs both the loader's consent and a billboard list that is not being
  // redrawn; otherwise the request is queued with its member and its dynamic flag.
  if (MapObjectGraphicsLoader_CanLoadNow(r->loader) && !BillboardList_IsRedrawing(r->billboards)) {
    MapObjectGfx_AddTexture(r, ReadMember(r->manager, member, FALSE), graphicsID, dynamic);
    return 0;
  }
  MapObjectGraphicsLoader_Queue(r->loader, member, graphicsID, dynamic);
  return 1;
}

void MapObjectGfx_ApplyFog(Billboard *billboard, u32 modelID) {
  G3dModel *model = Billboard_GetModel(billboard);
  if (!model) return;
  BOOL fog = TRUE;
  for (u32 i = 0; i < MAP_OBJ_GFX_FOG_IGNORED && gFogIgnoredModels[i] != MAP_OBJ_GFX_EMPTY; i++)
    if (gFogIgnoredModels[i] == modelID) fog = FALSE;
  // The flag is written in both cases, on for ordinary models and off for the listed ones. The
  // model data is shared by the billboards that use it, so the result depends on the model id
  // alone.
  QVS_G3dMdlSetMdlFogEnableFlagAll(model, fog);
  AreaLight_UseGlobalModelAttributes(model);
}

void ov5_021ECE40(MapObjectRenderResources *r, MapObjectManager *manager, s32 setCount, u32, u32 textureCapacity,
                  u32 reservedTextures, const u32 *reservedIDs, u32 loadBudget) {
  // Clearing everything first leaves each pointer null and each count zero until its step below
  // has run.
  std::memset(r, 0, sizeof *r);
  r->manager = manager;
  if (setCount < 0) setCount = 0;
  // The capacity is clamped before the reserved count, because the second clamp uses the first
  // one's result. Asking for 12 reserved out of a capacity of 10 gives 10 reserved and leaves 0
  // dynamic slots.
  if (textureCapacity > MAP_OBJ_GFX_TEXTURE_SLOTS) textureCapacity = MAP_OBJ_GFX_TEXTURE_SLOTS;
  if (reservedTextures > textureCapacity) reservedTextures = textureCapacity;
  const BillboardListSetup setup = {setCount, HEAP_FIELD_MAP};
  r->billboards = BillboardList_New(&setup);
  r->setCount = setCount;
  r->loader = MapObjectGraphicsLoader_New(r, setCount, loadBudget, MapObjectMan_GetTaskBasePriority(manager));
  r->models = ResourceHeap_New(HEAP_FIELD_MAP, MAP_OBJ_GFX_MODEL_HEAP, MAP_OBJ_GFX_MODEL_SLOTS * MAP_OBJ_GFX_MODEL_DATA,
                               MAP_OBJ_GFX_MODEL_SLOTS);
  r->frameSeqs = ResourceHeap_New(HEAP_FIELD_MAP, MAP_OBJ_GFX_FRAME_SEQ_HEAP,
                                  MAP_OBJ_GFX_FRAME_SEQ_SLOTS * MAP_OBJ_GFX_FRAME_SEQ_DATA, MAP_OBJ_GFX_FRAME_SEQ_SLOTS);
  // After the clearing above each slot would read as id 0, so the slots are marked empty before
  // anything searches them.
  for (s32 &slot : r->modelSlots) slot = (s32)MAP_OBJ_GFX_EMPTY;
  for (s32 &slot : r->frameSeqSlots) slot = (s32)MAP_OBJ_GFX_EMPTY;
  for (s32 &slot : r->textureSlots) slot = (s32)MAP_OBJ_GFX_EMPTY;
  r->reservedModels = r->dynamicModels = MAP_OBJ_GFX_RESERVED_MODELS;
  r->reservedFrameSeqs = r->dynamicFrameSeqs = MAP_OBJ_GFX_RESERVED_FRAME_SEQS;
  r->textures = TextureResourceManager_New((s32)textureCapacity, HEAP_FIELD_MAP);
  r->reservedTextures = reservedTextures;
  r->dynamicTextures = textureCapacity - reservedTextures;
  // A pool of zero sets still allocates room for one, so the heap is never asked for zero bytes.
  const u32 count = setCount ? (u32)setCount : 1;
  r->sets = (BillboardResources *)Heap_Alloc(HEAP_FIELD_MAP, (u32)sizeof(BillboardResources) * count);
  r->index = (MapObjectGfxIndexEntry *)Heap_Alloc(HEAP_FIELD_MAP, (u32)sizeof(MapObjectGfxIndexEntry) * count);
  if (!r->sets || !r->index) {
    ErrorHandling_AssertFail();
    // With the count at zero, loops over the index do nothing, so the missing arrays are not read.
    r->setCount = 0;
  }
  // Each entry is tied to its own set for the life of the pool. Later code changes only the
  // graphics id, and entry->set stays as given here.
  for (s32 i = 0; i < r->setCount; i++) r->index[i] = {MAP_OBJ_GFX_EMPTY, &r->sets[i]};
  // Requests use the loader, the texture manager, the billboard list and the slots, so they come
  // after all of those are ready. The list may be null, and ends at an empty id or at the reserved
  // count.
  for (u32 i = 0; reservedIDs && i < reservedTextures && reservedIDs[i] != MAP_OBJ_GFX_EMPTY; i++)
    MapObjectGfx_RequestTexture(r, reservedIDs[i], FALSE);
  // Pass 0 loads the models and pass 1 the frame sequences, with the same steps on different
  // tables, slots and heaps.
  for (u32 pass = 0; pass < 2; pass++) {
    const BOOL frameSeq = pass == 1;
    const u32 *list = frameSeq ? gPreloadedBillboardFrameSeqs : gPreloadedBillboardModels;
    s32 *slots = frameSeq ? r->frameSeqSlots : r->modelSlots;
    ResourceHeap *heap = frameSeq ? r->frameSeqs : r->models;
    for (u32 i = 0; i < MAP_OBJ_GFX_PRELOADED && list[i] != MAP_OBJ_GFX_EMPTY; i++) {
      // An id listed twice is loaded once.
      if (FindSlot(slots, 0, MAP_OBJ_GFX_MODEL_SLOTS, (s32)list[i])) continue;
      if (!LoadItem(manager, heap, list[i], frameSeq ? gObjectEventGfxFrameSeqsTable : gObjectEventGfxModelsTable,
                    frameSeq ? MAP_OBJ_GFX_FRAME_SEQ_ROWS : MAP_OBJ_GFX_MODEL_ROWS))
        continue;
      // Preloaded items go in the reserved slots, which the release passes skip, so they stay
      // loaded until the pool is torn down.
      if (!Put(slots, 0, MAP_OBJ_GFX_RESERVED_MODELS, (s32)list[i])) ResourceHeap_FreeItem(heap, (s32)list[i]);
    }
  }
}

void ov5_021ECE94(MapObjectRenderResources *r) {
  // The loader goes first, while the textures, the billboard list and the object slots it works
  // with still exist.
  MapObjectGraphicsLoader_Free(r->loader);
  r->loader = nullptr;
  for (s32 i = 0; r->index && i < r->setCount; i++) r->index[i].graphicsID = MAP_OBJ_GFX_EMPTY;
  if (r->sets) Heap_Free(r->sets);
  if (r->index) Heap_Free(r->index);
  r->sets = nullptr, r->index = nullptr;
  // The billboard list is deleted before the models, frame sequences and textures that its
  // billboards draw from.
  if (r->billboards) BillboardList_Delete(r->billboards);
  r->billboards = nullptr;
  ResourceHeap_Free(r->models);
  ResourceHeap_Free(r->frameSeqs);
  r->models = r->frameSeqs = nullptr;
  if (r->textures) TextureResourceManager_Delete(r->textures);
  // The pointers are nulled but the structure itself is not freed here; that stays with its owner.
  r->textures = nullptr;
}

s32 ov5_021ECF04(MapObject *object, Billboard **slot) {
  // Uses the object's own graphics id, not the stage resource that ShownID gives for a berry
  // patch. Such a caller passes the resource id to ov5_021ECEB4 itself.
  return ov5_021ECEB4(object, slot, MapObject_GetGraphicsID(object));
}

s32 ov5_021ECEB4(MapObject *object, Billboard **slot, u32 graphicsID) {
  MapObjectRenderResources *r = Resources(object);
  *slot = nullptr;
  // The state is worked out before anything is loaded, and that is what is returned. A result of
  // not loaded may therefore come with a finished billboard in the slot, when the load could be
  // done at once.
  s32 state = MAP_OBJ_TEXTURE_NOT_LOADED;
  const u32 end = r->reservedTextures + r->dynamicTextures;
  if (FindSlot(r->textureSlots, 0, r->reservedTextures, (s32)graphicsID))
    state = MAP_OBJ_TEXTURE_RESERVED;
  else if (FindSlot(r->textureSlots, r->reservedTextures, end, (s32)graphicsID))
    state = MAP_OBJ_TEXTURE_DYNAMIC;
  else if (const s32 queued = MapObjectGraphicsLoader_QueuedAs(r->loader, graphicsID))
    state = queued == 2 ? MAP_OBJ_TEXTURE_QUEUED_DYNAMIC : MAP_OBJ_TEXTURE_QUEUED_RESERVED;
  // A held texture allows the billboard to be built now. A queued one hands the object and the
  // slot's address to the loader, so the slot has to stay where it is until the wait ends or is
  // cancelled.
  switch (state) {
  case MAP_OBJ_TEXTURE_NOT_LOADED: ov5_021ED060(object, slot, graphicsID); break;
  case MAP_OBJ_TEXTURE_RESERVED:
  case MAP_OBJ_TEXTURE_DYNAMIC: *slot = ov5_021ECF1C(object, graphicsID); break;
  default: MapObjectGraphicsLoader_Defer(r->loader, object, slot, graphicsID); break;
  }
  return state;
}

void ov5_021ED060(MapObject *object, Billboard **slot, u32 graphicsID) {
  MapObjectRenderResources *r = Resources(object);
  // Textures asked for on an object's behalf are always dynamic, so they can be given back when
  // nobody shows them.
  if (MapObjectGfx_RequestTexture(r, graphicsID, TRUE) == 0)
    *slot = ov5_021ECF1C(object, graphicsID);
  else
    MapObjectGraphicsLoader_Defer(r->loader, object, slot, graphicsID);
}

Billboard *ov5_021ECF1C(MapObject *object, u32 graphicsID) {
  MapObjectRenderResources *r = Resources(object);
  const ObjectEventGfxModelAnim *row = MapObjectGfx_FindModelAnim(graphicsID);
  if (!row) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  // The model, frame sequence and texture are brought in before BuildSet, which only looks them up
  // and fails if one is absent.
  EnsureModel(r, row->modelID, FALSE);
  EnsureModel(r, row->frameSeqID, TRUE);
  if (!MapObjectGfx_HasTexture(r, graphicsID)) MapObjectGfx_RequestTexture(r, graphicsID, TRUE);
  BillboardResources *set = BuildSet(r, graphicsID, row);
  if (!set) return nullptr;
  BillboardSetup setup = {r->billboards, set, {0, 0, 0}, sMapObjectBillboardScale};
  ov5_021ECDA0(object, &setup.position);
  Billboard *billboard = r->billboards ? BillboardList_Append(&setup) : nullptr;
  if (!billboard) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  // The billboard starts hidden, on animation 0 and frame 0, so it is not drawn until a caller
  // turns it on, or ov5_021ED03C restores a saved state.
  Billboard_SetDrawFlag(billboard, FALSE);
  Billboard_SetAnimNum(billboard, 0);
  Billboard_SetAnimFrameNum(billboard, 0);
  MapObjectGfx_ApplyFog(billboard, row->modelID);
  return billboard;
}

void ov5_021ECFA4(MapObject *object, Billboard **slot) {
  // Takes the id from ShownID, so a berry patch releases the resource of its stage and not its own
  // graphics id.
  ov5_021ECFD8(object, slot, ShownID(object));
}

void ov5_021ECFD8(MapObject *object, Billboard **slot, u32 graphicsID) {
  // The wait is cancelled even when there is no billboard yet; otherwise the loader could still
  // act for an object that has given up its graphics.
  MapObjectGraphicsLoader_Cancel(Resources(object)->loader, object);
  if (*slot) ov5_021ECF70(object, slot, graphicsID);
}

void ov5_021ECF70(MapObject *object, Billboard **slot, u32 graphicsID) {
  MapObjectRenderResources *r = Resources(object);
  if (*slot) Billboard_Delete(*slot);
  *slot = nullptr;
  // Without this return, FindEntry would be asked for the empty id and match an unused entry.
  if (graphicsID == MAP_OBJ_GFX_EMPTY) return;
  // The object is still active while it lets go, so it is left out of the search. If two objects
  // show the id, the first release keeps the entry and the second one empties it; the model and
  // texture stay loaded in both cases.
  if (IsTextureUsed(MapObject_MapObjectManager(object), graphicsID, object)) return;
  if (MapObjectGfxIndexEntry *entry = FindEntry(r, graphicsID)) entry->graphicsID = MAP_OBJ_GFX_EMPTY;
}

// Saves what ov5_021ED03C needs to carry on with another billboard: visibility, animation and
// frame, the first two narrowed to 16 bits.
void ov5_021ED01C(Billboard *billboard, MapObjectBillboardState *state) {
  state->drawFlag = (s16)Billboard_GetDrawFlag(billboard);
  state->animNum = (s16)Billboard_GetAnimNum(billboard);
  state->frame = (s32)Billboard_GetFrameNum(billboard);
}

void ov5_021ED03C(Billboard *billboard, const MapObjectBillboardState *state) {
  Billboard_SetDrawFlag(billboard, (u8)state->drawFlag);
  // The unsigned cast folds both range tests into one. A saved -1 becomes 65535 and is passed
  // over, leaving the animation as it is.
  if ((u16)state->animNum < MAP_OBJ_GFX_ANIMS) Billboard_SetAnimNum(billboard, (u16)state->animNum);
  Billboard_SetFrameNum(billboard, (u32)state->frame);
}

BOOL ov5_021ED150(MapObjectManager *manager, u32 graphicsID, BillboardResources *dest) {
  MapObjectRenderResources *r = MapObjectMan_GetRenderResources(manager);
  // The empty id is ruled out first because FindEntry would take it as a request for a free entry.
  MapObjectGfxIndexEntry *entry = graphicsID == MAP_OBJ_GFX_EMPTY ? nullptr : FindEntry(r, graphicsID);
  // Only an id with a built set can be copied; on FALSE dest is left untouched. The copy holds the
  // same resource pointers as the pool's set, so it is good only while the pool keeps those
  // resources.
  if (!entry) return FALSE;
  *dest = *entry->set;
  return TRUE;
}

void ov5_021EDD78(MapObject *object, BOOL on) {
  // Only the value 1 sets the flag; any other value, 2 included, clears it.
  if (on == 1)
    MapObject_SetStatusFlagOn(object, MAP_OBJ_STATUS_GRAPHICS_LOADING);
  else
    MapObject_SetStatusFlagOff(object, MAP_OBJ_STATUS_GRAPHICS_LOADING);
}

BOOL ov5_021EDD94(MapObject *object) { return MapObject_CheckStatusFlag(object, MAP_OBJ_STATUS_GRAPHICS_LOADING); }

// Gives back the dynamic model, frame sequence and texture of one graphics id where no active
// object but ignore needs them. It does not touch the index, so the entry has to be emptied first,
// as ov5_021ECF70 does, or BuildSet would hand out a set whose model is gone.
void ov5_021EDBC4(MapObjectManager *manager, u32 graphicsID, MapObject *ignore) {
  MapObjectRenderResources *r = MapObjectMan_GetRenderResources(manager);
  if (const ObjectEventGfxModelAnim *row = MapObjectGfx_FindModelAnim(graphicsID)) {
    for (u32 pass = 0; pass < 2; pass++) {
      const BOOL frameSeq = pass == 1;
      const u32 id = frameSeq ? row->frameSeqID : row->modelID;
      s32 *slots = frameSeq ? r->frameSeqSlots : r->modelSlots;
      // The search starts after the reserved slots, so a preloaded model is not found and stays
      // loaded.
      s32 *slot = FindSlot(slots, MAP_OBJ_GFX_RESERVED_MODELS, MAP_OBJ_GFX_MODEL_SLOTS, (s32)id);
      // Model and sequence are judged separately: one may be freed while another graphics id keeps
      // the other.
      if (slot && !IsModelUsed(manager, id, ignore, frameSeq)) FreeModelSlot(r, slot, frameSeq);
    }
  }
  s32 *slot = FindSlot(r->textureSlots, r->reservedTextures, r->reservedTextures + r->dynamicTextures, (s32)graphicsID);
  if (IsTextureUsed(manager, graphicsID, ignore)) return;
  if (slot)
    FreeTextureSlot(r, slot);
  else if (MapObjectGraphicsLoader_QueuedAs(r->loader, graphicsID) == 2)  // never loaded for nobody
    MapObjectGraphicsLoader_Drop(r->loader, graphicsID);
}

// Sweeps the dynamic slots and frees what no active object needs, with no object left out of the
// count. It works from the slots, so requests still waiting in the loader's queue are not
// affected.
void ov5_021EDA38(MapObjectManager *manager, MapObjectRenderResources *r) {
  for (u32 pass = 0; pass < 2; pass++) {
    const BOOL frameSeq = pass == 1;
    s32 *slots = frameSeq ? r->frameSeqSlots : r->modelSlots;
    for (u32 i = MAP_OBJ_GFX_RESERVED_MODELS; i < MAP_OBJ_GFX_MODEL_SLOTS; i++)
      if (slots[i] != (s32)MAP_OBJ_GFX_EMPTY && !IsModelUsed(manager, (u32)slots[i], nullptr, frameSeq))
        FreeModelSlot(r, &slots[i], frameSeq);
  }
  for (u32 i = r->reservedTextures; i < r->reservedTextures + r->dynamicTextures; i++)
    if (r->textureSlots[i] != (s32)MAP_OBJ_GFX_EMPTY && !IsTextureUsed(manager, (u32)r->textureSlots[i], nullptr))
      FreeTextureSlot(r, &r->textureSlots[i]);
}

TextureResourceManager *ov5_021EDCB0(MapObjectRenderResources *resources) { return resources->textures; }
BillboardList *ov5_021EDC8C(MapObjectRenderResources *resources) { return resources->billboards; }
// Replaces the pointer only. The old list is not deleted, so the caller has to keep hold of it or
// have deleted it already.
void ov5_021EDC84(MapObjectRenderResources *resources, BillboardList *list) { resources->billboards = list; }
void ov5_021EDCA8(MapObjectRenderResources *resources, TextureResourceManager *textures) {
  resources->textures = textures;
}
// The count bounds the loops over the index, but the arrays are not resized, so it must not exceed
// the number they were allocated for.
void ov5_021EDC94(MapObjectRenderResources *resources, s32 setCount) { resources->setCount = setCount; }

}  // namespace QZ_NS
