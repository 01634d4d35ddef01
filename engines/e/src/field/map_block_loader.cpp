// Loading a block's land data into its record: the tile attributes, the
// sound plates, the props, the model and the height plates, in the
// three load modes. The member comes from the game's files, so its header
// is checked before anything is read: the attributes exactly 2,048 bytes,
// the sound plates whole records within their 516, the model and heights
// within their buffers, and every section inside the member. A block that
// fails stays empty. The model is read from where its section starts,
// whatever the props before it held.
#include "e/map_load.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "e/area_data.h"
#include "e/field_3d_render_obj.h"
#include "e/field_map.h"
#include "e/heap.h"
#include "e/map_matrix.h"
#include "e/map_prop.h"
#include "e/player_data.h"
#include "e/safari_zone.h"
#include "e/system.h"
#include "e/terrain_collision.h"
#include "e/varc.h"

namespace QZ_NS {

namespace {

// The safari areas fill columns 1 to 3 and rows 1 to 2 of the matrix, six blocks numbered row by
// row. The sound word is the 4 bytes behind the land header, and the plates come in records of 8
// bytes.
enum : u32 {
  SOUND_WORD = 4,
  RECORD_SIZE = 8,
  SAFARI_FIRST_COLUMN = 1,
  SAFARI_LAST_COLUMN = 3,
  SAFARI_FIRST_ROW = 1,
  SAFARI_LAST_ROW = 2,
  SAFARI_COLUMNS = 3,
};

// The values double as indexes into sLoaders, so the pairs there must stay in this order.
enum : u32 { MODE_FULL = 0, MODE_NO_HEIGHTS = 1, MODE_SAFARI = 2 };

// MODE_NO_HEIGHTS drops the tile attributes as well as the heights, so this one test also decides
// about height plates, height buffers and map texture animation.
bool KeepsAttributes(u32 mode) { return mode != MODE_NO_HEIGHTS; }

// The plates' byte length sits in the upper half of the word: 0x00100000 gives 16 bytes, which is
// two records.
u32 SoundLength(u32 word) { return word >> 16; }

void FillAttributes(LoadedMap *map) {
  for (u16 &a : map->attributes) a = 0xFFFF;
}

// The block's member, or none (-1) when the block is outside the matrix
// or has no model; the header read and checked.
s32 BlockMember(MapLoadManager *m, LoadedMap *map, s32 block, u32 mode, MapLandHeader *header) {
  if (KeepsAttributes(mode)) {
    // The record is reused from block to block, so no animation may still hang on its render
    // object. The pointers are cleared ahead of the block tests, so a block that turns out to have
    // no model loses them too.
    if (map->renderObj.anmMat || map->renderObj.anmJnt || map->renderObj.anmVis) QJX_AssertFail();
    map->renderObj.anmMat = map->renderObj.anmJnt = map->renderObj.anmVis = nullptr;
  }
  // This must come before the lookup, which takes the block as unsigned. In a matrix of 30 by 20
  // blocks, 0 to 599 pass and -1 or 600 give no member.
  if (block < 0 || block >= (s32)(m->matrixWidth * m->matrixHeight)) return -1;
  const u16 member = GetMapModelNo((u32)block, m->mapMatrix);
  if (member == MATRIX_NO_MODEL) return -1;
  if (!MapLandHeader_Read(m->archive, member, header)) return -1;
  return member;
}

G3dTextureBlock *MapTexture(MapLoadManager *m) {
  return m->areaDataManager ? AreaDataManager_GetMapTexture(m->areaDataManager) : nullptr;
}

// The block must not be negative, which BlockMember has already ruled out. In a matrix 5 blocks
// wide, block 8 is column 3, row 1 and counts as an area; block 9 is column 4 and does not.
bool IsSafariAreaBlock(const MapLoadManager *m, s32 block) {
  const u32 column = (u32)block % m->matrixWidth, row = (u32)block / m->matrixWidth;
  return column >= SAFARI_FIRST_COLUMN && column <= SAFARI_LAST_COLUMN && row >= SAFARI_FIRST_ROW &&
         row <= SAFARI_LAST_ROW;
}

void LoadSafariProps(MapLoadManager *m, LoadedMap *map, s32 block) {
  SafariZone *zone = Save_SafariZone_Get(m->saveData);
  const u32 set = sub_0202F620(zone);
  const u32 column = (u32)block % m->matrixWidth, row = (u32)block / m->matrixWidth;
  // Column 3, row 2 gives (3 - 1) + 3 * (2 - 1) = 5, the last of the six areas. Outside the tested
  // range the unsigned subtraction would wrap, so call this after IsSafariAreaBlock has said yes.
  const SafariArea *area =
      &SafariZone_GetAreaSet(zone, set)->areas[(column - SAFARI_FIRST_COLUMN) + SAFARI_COLUMNS * (row - SAFARI_FIRST_ROW)];
  // Set 0 takes the gender from the player's own profile, another set from the link leader stored
  // in the safari zone.
  const u32 gender = set != 0 ? SafariZone_GetLinkLeaderGender(zone)
                              : PlayerProfile_GetTrainerGender(Save_PlayerData_GetProfile(m->saveData));
  // The attributes go along with the area, so they must have been read from the archive by now.
  MapPropManager_LoadFromSafariZone(map->propManager, area, map->attributes, gender);
}

// The sound plates, attributes and props; leaves the archive at the
// model section's start.
void LoadSmallSections(MapLoadManager *m, LoadedMap *map, s32 block, u32 member, u32 mode, const MapLandHeader &h) {
  map->soundPlateWord = h.soundWord;
  const u32 plates = SoundLength(h.soundWord);
  // These reads carry on from the archive's current position, which the header read left just
  // behind the sound word. They therefore have to follow the member's order: plates, attributes,
  // props.
  if (plates) VARC_ReadFile(m->archive, plates, map->soundPlates);
  if (KeepsAttributes(mode)) {
    VARC_ReadFile(m->archive, h.attributeSize, map->attributes);
    // The copy keeps the low byte of each attribute, so 0x8012 becomes 0x12. It is taken before
    // LoadSafariProps is handed the attributes.
    if (mode == MODE_SAFARI)
      for (u32 i = 0; i < MAP_BLOCK_ATTRIBUTES; i++) map->attributeCopy[i] = (u8)map->attributes[i];
  } else {
    // This mode has no use for the attributes, but they must still be read to bring the archive to
    // the props behind them.
    void *scratch = Heap_AllocAtEnd(HEAP_FIELD_MAP, MAP_ATTRIBUTE_BYTES);
    VARC_ReadFile(m->archive, MAP_ATTRIBUTE_BYTES, scratch);
    Heap_Free(scratch);
  }
  // A safari area's props come from the save, so the member's own prop section stays unread and
  // the archive stands short of the model.
  if (mode == MODE_SAFARI && IsSafariAreaBlock(m, block)) LoadSafariProps(m, map, block);
  else MapPropManager_LoadFromVARC(m->archive, h.propSize, map->propManager);
  // The model's start is worked out from the header's sizes instead of from what was read. With 16
  // bytes of plates, 2,048 of attributes and 96 of props it lies 2,160 bytes behind the sound
  // word. The sum can't wrap, as the header check has placed the sections inside the member.
  const u32 modelAt = (u32)MAP_HEADER_BYTES + (u32)SOUND_WORD + plates + h.attributeSize + h.propSize;
  u8 none = 0;
  // A read of no bytes moves the archive to the model; the next plain read then begins there.
  VARC_ReadFromMember(m->archive, member, modelAt, 0, &none);
}

void AllocRecords(MapLoadManager *m, u32 mode) {
  for (u32 slot = 0; slot < MAP_BLOCKS_RESIDENT; slot++) {
    auto *map = static_cast<LoadedMap *>(Heap_Alloc(HEAP_FIELD_MAP, sizeof(LoadedMap)));
    // Later steps rely on the zeros: the animation pointers must be null for BlockMember's check,
    // and what a mode doesn't allocate stays null.
    std::memset(map, 0, sizeof *map);
    m->loadedMaps[slot] = map;
    // The model buffer, and below it the height buffer, come out of the manager's shared buffers
    // by slot; the record only points at them.
    ov01_021FACE4(slot, m->loadedMapBuffers, &map->modelFile);
    if (KeepsAttributes(mode)) ov01_021FACEC(slot, m->loadedMapBuffers, &map->heightBuffer);
    map->propManager = MapPropManager_New(HEAP_FIELD_MAP, m->renderObjManager);
    // Zero is a real block number, so an empty record is marked with -1.
    map->blockIndex = -1;
    if (KeepsAttributes(mode)) FillAttributes(map);
    if (mode == MODE_SAFARI) {
      map->attributeCopy = static_cast<u8 *>(Heap_Alloc(HEAP_FIELD_MAP, MAP_BLOCK_ATTRIBUTES));
      std::memset(map->attributeCopy, 0xFF, MAP_BLOCK_ATTRIBUTES);
    }
    if (KeepsAttributes(mode)) map->heightPlates = ov01_021FB2F4(ov01_021FB254());
  }
}

// The animation is attached if the area has one, ov01_02204698 accepts it and the member is not on
// the exception list.
void AttachMapTexAnimation(MapLoadManager *m, LoadedMap *map, u32 member) {
  if (m->mapTexAnimation && ov01_02204698(m->mapTexAnimation) && !MapModel_IsAnimationException(member))
    ov01_02204678(m->mapTexAnimation, &map->renderObj);
}

// Reads the blocks around the tile at once, without tasks. A slot whose block has no member or a
// bad header is skipped and keeps what AllocRecords gave it, including block number -1.
void InitialLoad(MapLoadManager *m, s32 x, s32 z, u32 mode) {
  AllocRecords(m, mode);
  for (u32 slot = 0; slot < MAP_BLOCKS_RESIDENT; slot++) {
    LoadedMap *map = m->loadedMaps[slot];
    const s32 block = MapLoadManager_WindowBlock(m, x, z, slot);
    MapLandHeader h;
    const s32 member = BlockMember(m, map, block, mode, &h);
    if (member < 0) continue;
    LoadSmallSections(m, map, block, (u32)member, mode, h);
    G3dModel *model = h.modelSize ? ov01_021F67B4(m->archive, h.modelSize, &map->renderObj, &map->modelFile,
                                                  MapTexture(m))
                                  : nullptr;
    if (model && m->areaDataManager && ov01_021FBA00(m->areaDataManager)) ov01_021EA3B0(model);
    map->modelReady = model != nullptr;
    // A block whose model was empty or refused still counts as resident, since its attributes and
    // props are there; modelReady tells the two apart.
    map->blockIndex = block;
    if (!KeepsAttributes(mode)) continue;
    // The heights follow the model directly. The archive is in the right place even for a refused
    // model, because its bytes were read before it was judged.
    ov01_021FB270(m->archive, h.heightSize, map->heightPlates, map->heightBuffer);
    if (model) AttachMapTexAnimation(m, map, (u32)member);
  }
}

// Reads the small sections at once and leaves the model and heights to tasks. When the block has
// no member neither task is started and the running flags are not touched.
void BlockLoad(u32 step, MapLoadManager *m, MapLoadTask *task, u32 mode) {
  LoadedMap *map = task->maps[step];
  const s32 block = task->blockIndex[step];
  MapLandHeader h;
  const s32 member = BlockMember(m, map, block, mode, &h);
  if (member < 0) return;
  LoadSmallSections(m, map, block, (u32)member, mode, h);
  // The flag is raised before the task exists, since the task is given its address to report back
  // through.
  task->modelRunning = 1;
  task->modelTask = ov01_021F676C(m->archive, (u32)member, h.modelSize, &map->renderObj, &map->modelFile,
                                  MapTexture(m), m->mapTexAnimation,
                                  &map->modelReady, &task->modelRunning);
  if (!KeepsAttributes(mode)) return;
  task->heightRunning = 1;
  // The heights lie behind the model in the same archive, so this task is also given the model's
  // running flag.
  task->heightTask = ov01_021FB308(m->archive, h.heightSize, map->heightPlates, &task->heightRunning,
                                   &map->heightBuffer, &task->modelRunning);
}

} // namespace

BOOL MapLandHeader_Read(VARC *archive, u32 member, MapLandHeader *header) {
  std::memset(header, 0, sizeof *header);
  // A member number past the archive's end counts as length 0, which fails the checks below like a
  // member that is too short.
  const u32 length = member < VARC_GetFileCount(archive) ? VARC_GetMemberSize(archive, member) : 0;
  u8 raw[(u32)MAP_HEADER_BYTES + (u32)SOUND_WORD] = {};
  if (length >= sizeof raw) VARC_ReadFromMember(archive, member, 0, sizeof raw, raw);
  u32 words[5];
  std::memcpy(words, raw, sizeof words);
  header->attributeSize = words[0], header->propSize = words[1], header->modelSize = words[2];
  header->heightSize = words[3], header->soundWord = words[4];
  const u32 plates = SoundLength(header->soundWord);
  // The sum is made in 64 bits because the sizes come straight from the file: in 32 bits,
  // 0xFFFFFFF0 + 0x20 would wrap to 0x10 and pass as a short member.
  const u64 end = (u64)sizeof raw + plates + header->attributeSize + header->propSize + header->modelSize +
                  header->heightSize;
  // The heights are the last section, so they start at the end less their own size. The value
  // means something only when TRUE is returned.
  header->heightsAt = (u32)(end - header->heightSize);
  // The prop size has no limit of its own here; it is held in by the test that the sections end
  // within the member.
  if (length >= sizeof raw && header->attributeSize == MAP_ATTRIBUTE_BYTES && plates <= MAP_SOUND_PLATE_BYTES &&
      plates % RECORD_SIZE == 0 && header->modelSize <= MAP_BLOCK_BUFFER_SIZE &&
      header->heightSize <= MAP_HEIGHT_BUFFER_SIZE && end <= length)
    return TRUE;
  std::fprintf(stderr,
               "qzport: vaz: land data %u: its sections (attributes %u, sound plates %u, props %u, model %u, "
               "heights %u) don't fit their areas or the member's %u bytes; the block stays empty\n",
               member, header->attributeSize, plates, header->propSize, header->modelSize, header->heightSize, length);
  return FALSE;
}

// The three starters and the three block loaders below differ only in the mode they pass on; their
// unnamed parameters are there to fit the signatures that sLoaders holds.
void ov01_021F5D8C(MapLoadManager *m, s32 x, s32 z, u32) { InitialLoad(m, x, z, MODE_FULL); }
void ov01_021F5E20(MapLoadManager *m, s32 x, s32 z, u32) { InitialLoad(m, x, z, MODE_NO_HEIGHTS); }
void ov01_021F5EA0(MapLoadManager *m, s32 x, s32 z, u32) { InitialLoad(m, x, z, MODE_SAFARI); }

void ov01_021F4D10(u32 step, AreaDataManager *, MapMatrix *, u32, u32, MapLoadManager *m, MapLoadTask *task) {
  BlockLoad(step, m, task, MODE_FULL);
}
void ov01_021F4D88(u32 step, AreaDataManager *, MapMatrix *, u32, u32, MapLoadManager *m, MapLoadTask *task) {
  BlockLoad(step, m, task, MODE_NO_HEIGHTS);
}
void ov01_021F4E1C(u32 step, AreaDataManager *, MapMatrix *, u32, u32, MapLoadManager *m, MapLoadTask *task) {
  BlockLoad(step, m, task, MODE_SAFARI);
}

// The load modes' routine pairs, by mode.
QZ_MACHDATA static constinit MapLoaders sLoaders[3] = {
    {ov01_021F5D8C, ov01_021F4D10}, {ov01_021F5E20, ov01_021F4D88}, {ov01_021F5EA0, ov01_021F4E1C}};

// Callers must be ready for null, the answer to a mode of 3 or more.
const MapLoaders *MapLoadManager_LoadersOf(u32 loadMode) { return loadMode < 3 ? &sLoaders[loadMode] : nullptr; }

} // namespace QZ_NS
