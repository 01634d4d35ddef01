// The town map's data: the block file's records, the fly destinations and
// how the cursor's block finds one, the place names of blocks the main
// matrix leaves at 0, and the markers of the last blocks visited.
#include "f/town_map.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "fs/fs_file.h"

#include "f/heap.h"
#include "f/sprite_system.h"

#include "host/asset.h"

namespace QZ_NS {

// Filled from the ROM: the fly destinations, the blocks named apart from
// the main matrix, the icons' and the markers' sprite templates, and the
// facing of a history entry as a direction value.
QZ_MACHDATA FlyLocationTemplate sFlyLocations[TOWN_MAP_FLY_LOCATIONS];
QZ_ASSET(QZ_GAME_CODE, "town_map_places_sFlyLocations", sFlyLocations, "s32,u32,u8*2,u16,s32*2")
QZ_MACHDATA static TownMapNamedBlock notOnMainMatrix[TOWN_MAP_NOT_ON_MAIN_MATRIX];
QZ_ASSET(QZ_GAME_CODE, "town_map_places_sNotOnMainMatrix", notOnMainMatrix, "u16*2,u32")
QZ_MACHDATA static SpriteTemplate sFlyIconTemplate;
QZ_ASSET(QZ_GAME_CODE, "town_map_places_sFlyIconTemplate", sFlyIconTemplate, "s16*3,u16,s32*11")
QZ_MACHDATA static SpriteTemplate sHistoryMarkerTemplate;
QZ_ASSET(QZ_GAME_CODE, "town_map_places_sHistoryMarkerTemplate", sHistoryMarkerTemplate, "s16*3,u16,s32*11")
QZ_MACHDATA static s16 directionMapping[4];
QZ_ASSET(QZ_GAME_CODE, "town_map_places_sDirectionMapping", directionMapping, "s16")

namespace {

// The block file starts with a four-byte record count; the records follow it directly.
constexpr u32 kBlockHeader = 4;

void NoRecords(const char *path, const char *why) {
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": town map: %s %s; the map has no places\n", path, why);
}

}  // namespace

// ---------------------------------------------------------------- the block file

ManagedSprite *TownMap_NewSprite(SpriteSystem *system, SpriteManager *manager, const SpriteTemplate *tmpl) {
  // A null manager yields a null sprite, so the map's data can be built without any drawing.
  if (!manager) return nullptr;
  ManagedSprite *ms = SpriteSystem_NewSprite(system, manager, tmpl);
  // A managed sprite without its inner sprite is released here, so callers need to test only the
  // returned pointer.
  if (ms && !ms->sprite) {
    Sprite_DeleteAndFreeResources(ms);
    return nullptr;
  }
  return ms;
}

// Returns a list even when reading fails: count is then 0 and blocks is null, which the lookups
// treat as a map with no places. The caller releases it with TownMap_FreeBlocks.
TownMapBlockList *TownMap_ReadBlocks(const char *path, u32 heapId) {
  TownMapBlockList *list = (TownMapBlockList *)Heap_Alloc(heapId, sizeof(TownMapBlockList));
  list->count = 0;
  list->blocks = nullptr;
  FS_File file;
  FS_InitFile(&file);
  if (!FS_OpenFile(&file, path)) {
    NoRecords(path, "can't be opened");
    return list;
  }
  const u32 length = FS_GetLength(&file);
  u8 header[kBlockHeader];
  // The length test comes first because the subtraction of the header size below is unsigned and
  // would wrap for a shorter file.
  if (length < kBlockHeader || FS_ReadFile(&file, header, kBlockHeader) != (s32)kBlockHeader) {
    NoRecords(path, "has no record count");
    FS_CloseFile(&file);
    return list;
  }
  // The count sizes the array: it is held to the records the file holds and
  // to the record's check bytes.
  const u32 stated = (u32)header[0] | (u32)header[1] << 8 | (u32)header[2] << 16 | (u32)header[3] << 24;
  // The count is stored low byte first: bytes 2C 01 00 00 give 300.
  u32 count = stated;
  // The division rounds down, so an incomplete record at the end is ignored. A file stating 12
  // records but holding ten and a half gives 10.
  if (count > (length - kBlockHeader) / sizeof(TownMapBlock)) count = (length - kBlockHeader) / sizeof(TownMapBlock);
  if (count > TOWN_MAP_MAX_BLOCKS) count = TOWN_MAP_MAX_BLOCKS;
  if (count != stated)
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": town map: %s states %u records; %u read\n", path, stated, count);
  if (count) {
    list->blocks = (TownMapBlock *)Heap_Alloc(heapId, count * sizeof(TownMapBlock));
    // A short read discards all the records, and count drops to 0 with the array so that the two
    // stay in step.
    if (FS_ReadFile(&file, list->blocks, (s32)(count * sizeof(TownMapBlock))) != (s32)(count * sizeof(TownMapBlock))) {
      NoRecords(path, "can't be read");
      Heap_Free(list->blocks);
      list->blocks = nullptr;
      count = 0;
    }
  }
  // The index is the record's position in the file, whatever the file itself held there.
  // TownMap_DescriptionCheck uses it to find the block's check byte.
  for (u32 i = 0; i < count; i++) list->blocks[i].index = (u16)i;
  list->count = (s32)count;
  FS_CloseFile(&file);
  return list;
}

void TownMap_FreeBlocks(TownMapBlockList *list) {
  if (!list) return;
  if (list->blocks) Heap_Free(list->blocks);
  Heap_Free(list);
}

// The first record at the position decides. If its requirement isn't met the answer is null, even
// when a later record has the same position. A requirement of 0 is always met; otherwise one
// shared bit is enough: 0x6 is met by 0x2 but not by 0x1.
const TownMapBlock *TownMap_GetMapBlockAtPosition(const TownMapBlockList *list, s32 x, s32 z, u16 hiddenLocations) {
  if (!list) return nullptr;
  for (s32 i = 0; i < list->count; i++) {
    const TownMapBlock *b = &list->blocks[i];
    if (b->blockX != x || b->blockZ != z) continue;
    if (b->requiredHiddenLocations == 0 || (b->requiredHiddenLocations & hiddenLocations)) return b;
    return nullptr;
  }
  return nullptr;
}

// A missing block or an index outside the checks gives 0, which both tests below read as "show the
// text".
u8 TownMap_DescriptionCheck(const TownMapContext *context, const TownMapBlock *block) {
  if (!block || block->index >= context->descriptionCheckCount || block->index >= TOWN_MAP_MAX_BLOCKS) return 0;
  return context->descriptionChecks[block->index];
}

// Bits 0 and 1 hold the text back and bits 2 and 3 release it again: 0x00 shows, 0x01 hides, 0x05
// shows.
BOOL TownMap_ShowsLandmarkText(u8 check) { return (check & 0x3) == 0 || (check & 0xC) != 0; }
// The same rule one nibble higher: 0x10 hides and 0x50 shows.
BOOL TownMap_ShowsInfoText(u8 check) { return (check & 0x30) == 0 || (check & 0xC0) != 0; }

// ---------------------------------------------------------------- fly destinations

namespace {

void SetPalette(FlyLocation *location, u32 palette) {
  if (location->sprite) ManagedSprite_SetExplicitPalette(location->sprite, palette);
}

// The resting palette depends on the unlocked value: with a base of 0, unlocked 0 gives 5 and
// unlocked 1 gives 6.
void RestorePalette(FlyLocation *location) {
  SetPalette(location, (u32)(location->paletteBase + 5 + location->unlocked));
}

// Kind 0 matches on any block, while kinds 1 to 3 match on a single block each, which lets rows
// with the same map header be told apart. Any other kind never matches.
BOOL KindAccepts(u16 kind, s32 x, s32 z) {
  switch (kind) {
    case 0:
      return TRUE;
    case 1:
      return x == 9 && z == 28;
    case 2:
      return x == 26 && z == 18;
    case 3:
      return x == 26 && z == 17;
    default:
      return FALSE;
  }
}

}  // namespace

// unlockedBytes runs parallel to sFlyLocations and must hold a byte for each row read, that is,
// for count after the clamp.
FlyLocationList *TownMap_LoadFlyLocations(SpriteSystem *spriteSystem, SpriteManager *spriteManager,
                                          const u8 *unlockedBytes, u32 count, u32 heapId) {
  if (count > TOWN_MAP_FLY_LOCATIONS) count = TOWN_MAP_FLY_LOCATIONS;
  FlyLocationList *list = (FlyLocationList *)Heap_Alloc(heapId, sizeof(FlyLocationList));
  std::memset(list, 0, sizeof *list);
  list->count = (u16)count;
  // A count of 0 still allocates one entry, so TownMap_FreeFlyLocations can free the array without
  // a test.
  list->locations = (FlyLocation *)Heap_Alloc(heapId, (count ? count : 1) * sizeof(FlyLocation));
  std::memset(list->locations, 0, (count ? count : 1) * sizeof(FlyLocation));
  for (u32 i = 0; i < count; i++) {
    const FlyLocationTemplate &row = sFlyLocations[i];
    FlyLocation *l = &list->locations[i];
    l->mapHeaderId = row.mapHeaderId;
    l->frame = row.frame;
    l->paletteBase = row.paletteBase;
    l->kind = row.kind;
    l->x = row.x;
    l->y = row.y;
    l->unlocked = unlockedBytes[i];
    l->sprite = TownMap_NewSprite(spriteSystem, spriteManager, &sFlyIconTemplate);
    // A destination without a sprite stays in the list and can still be found and hovered.
    if (!l->sprite) continue;
    ManagedSprite_SetDrawFlag(l->sprite, TRUE);
    // Locked destinations keep the template's palette, and those of kind 1 or 2 aren't drawn at
    // all.
    if (l->unlocked) RestorePalette(l);
    else if (l->kind == 1 || l->kind == 2) ManagedSprite_SetDrawFlag(l->sprite, FALSE);
    // The frame number becomes fixed point, where 4096 is one frame: frame 3 advances by 12288.
    ManagedSprite_TickNFrames(l->sprite, (FX_fx32)l->frame * 4096);
    ManagedSprite_SetPositionXY(l->sprite, (s16)(l->x + 25), (s16)(l->y - 34));
  }
  return list;
}

void TownMap_FreeFlyLocations(FlyLocationList *list) {
  if (!list) return;
  for (u32 i = 0; i < list->count; i++) {
    ManagedSprite *s = list->locations[i].sprite;
    if (!s) continue;
    Sprite_SetAffineZRotation(s->sprite, 0);
    Sprite_DeleteAndFreeResources(s);
  }
  Heap_Free(list->locations);
  Heap_Free(list);
}

// The first match in table order wins. Locked destinations are returned too, so the caller has to
// check unlocked.
FlyLocation *TownMap_GetFlyLocationAtPos(FlyLocationList *list, s32 mapHeaderId, s32 x, s32 z) {
  if (!list) return nullptr;
  for (u32 i = 0; i < list->count; i++) {
    FlyLocation *l = &list->locations[i];
    if (l->mapHeaderId == mapHeaderId && KindAccepts(l->kind, x, z)) return l;
  }
  return nullptr;
}

BOOL TownMap_UpdateHoveredFlyLocation(FlyLocationList *list, s32 mapHeaderId, s32 x, s32 z) {
  if (!list) return FALSE;
  FlyLocation *found = TownMap_GetFlyLocationAtPos(list, mapHeaderId, x, z);
  if (!found || !found->unlocked) {
    if (list->hovered) RestorePalette(list->hovered);
    list->hovered = nullptr;
    return FALSE;
  }
  // The blink restarts only when nothing was hovered before, so repeated calls on the same
  // destination don't disturb its rhythm.
  if (!list->hovered) list->blinkFrames = 0, list->blinkPhase = 0;
  else if (found->kind == 2 || found->kind == 3) RestorePalette(list->hovered);
  list->hovered = found;
  return TRUE;
}

// Phase 0 shows the highlight palette and phase 1 the resting one. The phase flips every 16 calls,
// so a full blink takes 32.
void TownMap_BlinkHoveredFlyLocation(FlyLocationList *list, u8 mode) {
  if (!list || mode != TOWN_MAP_MODE_FLY || !list->hovered) return;
  if (list->blinkPhase == 0) SetPalette(list->hovered, list->hovered->paletteBase + 8u);
  else RestorePalette(list->hovered);
  if (++list->blinkFrames >= 16) {
    list->blinkFrames = 0;
    list->blinkPhase ^= 1;
  }
}

u32 TownMap_NamedMapHeader(u32 mapHeaderId, s32 x, s32 z) {
  if (mapHeaderId != 0) return mapHeaderId;
  for (const TownMapNamedBlock &b : notOnMainMatrix)
    if (b.blockX == x && b.blockZ == z) return b.mapHeaderId;
  return 0;
}

// ---------------------------------------------------------------- history markers

void TownMap_BuildLocationHistory(LocationHistory *history, const TownMapContext *context, s32 playerBlockX,
                                  s32 playerBlockZ, SpriteSystem *spriteSystem, SpriteManager *spriteManager) {
  // This clears sprite pointers without deleting the sprites, so a history already in use must
  // first go through TownMap_DeleteLocationHistory.
  std::memset(history, 0, sizeof *history);
  for (u32 i = 0; i < TOWN_MAP_HISTORY; i++) {
    const TownMapHistoryEntry &h = context->history[i];
    // The first invalid entry ends the history; entries after it aren't looked at.
    if (h.valid == 0) break;
    if (h.blockX == playerBlockX && h.blockZ == playerBlockZ) continue;
    LocationHistoryEntry *marker = nullptr;
    // A block visited more than once gets one marker, and the later entry overwrites its direction
    // and order. Visits to A, B, A give two markers, with A holding order 2.
    for (s32 m = 0; m < history->count; m++)
      if (history->entries[m].blockX == h.blockX && history->entries[m].blockZ == h.blockZ) {
        marker = &history->entries[m];
        break;
      }
    if (!marker) marker = &history->entries[history->count++];
    marker->blockX = h.blockX;
    marker->blockZ = h.blockZ;
    marker->direction = h.facing < 4 ? directionMapping[h.facing] : 0;
    marker->order = (u8)i;
    marker->valid = 1;
    // A merged entry keeps the sprite it already has; creating another would lose the first.
    if (!spriteManager || marker->sprite) continue;
    marker->sprite = TownMap_NewSprite(spriteSystem, spriteManager, &sHistoryMarkerTemplate);
    if (!marker->sprite) continue;
    // Blocks are 7 pixels apart: block (10, 20) lands at (95, 106).
    ManagedSprite_SetPositionXY(marker->sprite, (s16)(7 * h.blockX + 25), (s16)(7 * h.blockZ - 34));
    ManagedSprite_SetExplicitPriority(marker->sprite, 2);
    // Markers start hidden; TownMap_StepLocationHistory turns them on one at a time.
    ManagedSprite_SetDrawFlag(marker->sprite, FALSE);
  }
  if (history->count > 0) history->shownIndex = (u8)(history->count - 1);
}

void TownMap_DeleteLocationHistory(LocationHistory *history) {
  for (s32 i = 0; i < history->count; i++)
    if (history->entries[i].sprite) Sprite_DeleteAndFreeResources(history->entries[i].sprite);
  history->count = 0;
}

void Task_UpdateShownLocationHistoryIdx(SysTask *, void *history) {
  TownMap_StepLocationHistory((LocationHistory *)history);
}

void TownMap_StepLocationHistory(LocationHistory *history) {
  const u16 n = history->blinkFrames++;
  if (history->count > 0 && n % 26 == 0) {
    ManagedSprite *previous = history->entries[history->previousIndex].sprite;
    ManagedSprite *shown = history->entries[history->shownIndex].sprite;
    // Hiding comes before showing because with a single marker both are the same sprite, which
    // must end up visible.
    if (previous) ManagedSprite_SetDrawFlag(previous, FALSE);
    if (shown) ManagedSprite_SetDrawFlag(shown, TRUE);
    history->previousIndex = history->shownIndex;
    // Steps backwards through the markers. Adding count before the modulo keeps the value from
    // going negative: with 3 markers the order is 2, 1, 0, 2.
    history->shownIndex = (u8)((history->shownIndex + history->count - 1) % history->count);
  }
  // Call 260 has just stepped like call 0, so counting resumes at 1 and the next step still comes
  // 26 calls later.
  if (history->blinkFrames > 260) history->blinkFrames = 1;
}

}  // namespace QZ_NS
