// The marsh lookout's creature sprite: built, shown by a task of its own,
// stopped and freed again for every view of the binoculars.
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "f/character_sprite.h"
#include "f/heap.h"
#include "f/math_util.h"
#include "f/services.h"
#include "f/species_data.h"
#include "f/sprite.h"
#include "f/sprite_resource.h"
#include "f/sprite_transfer.h"
#include "f/sys_task.h"
#include "f/varc.h"
#include "f/voskel_sprite.h"
#include "f/voskel_sprite_data.h"

namespace QZ_NS {

// Sprites of each resource kind the four collections hold.
QZ_MACHDATA static u8 sCapacities[4];
// The index is the resource type: 0 tiles, 1 palette, 2 cells, 3 animations, the same order as the
// manager's collections and resources.
QZ_ASSET(QZ_GAME_CODE, "vothmire_lookout_sprites_sCapacities", sCapacities, "u8*4")

namespace {
// Fixed point with 12 fraction bits, so 4096 stands for 1.0.
constexpr FX_fx32 FX32_ONE = 4096;
enum : u32 {
  LOOKOUT_SPRITE_ARCHIVE = 97,
  TILES_MEMBER = 5,
  PALETTE_MEMBER = 3,
  CELL_MEMBER = 6,
  ANIM_MEMBER = 12,
  SPRITE_HEAP = 4,
  TILE_BYTES = 3200,
  GENDER_ALWAYS_MALE = 0,
  GENDER_ALWAYS_FEMALE = 254,
  GENDER_NONE = 255,
};
}  // namespace

// The manager outlives the single views: create, show, stop, wait for the task and free the
// resources, then create again for the next creature.
struct VothmireLookoutSprites {
  SpriteResourceCollection *collections[4];
  SpriteResource *resources[4];
  VoskelSpriteTemplate vrenTemplate;
  SpriteList *spriteList;
  SpriteRenderer renderer;
  u8 *tiles;
  u16 *palette;
  // Belongs to spriteList and goes with it; it is never deleted by itself.
  Sprite *sprite;
  BOOL shown;
  // Set by the task when it ends, or at once when it could not be started.
  BOOL taskFinished;
};

VothmireLookoutSprites *VothmireLookout_AllocSpriteManager(u32 heapId) {
  auto *m = (VothmireLookoutSprites *)Heap_AllocAtEnd(heapId, sizeof(VothmireLookoutSprites));
  // The zeroed pointers let VothmireLookout_FreeSpriteResources run even when no sprite was ever
  // created.
  if (m) std::memset(m, 0, sizeof *m);
  return m;
}

// Frees the manager alone, so the sprite resources must have been freed before.
void VothmireLookout_FreeSpriteManager(VothmireLookoutSprites *manager) { Heap_Free(manager); }

static u8 VrenSpriteGender(u16 species) {
  switch (SpeciesData_GetSpeciesValue(species, SPECIES_DATA_GENDER_RATIO)) {
    case GENDER_ALWAYS_MALE: return 0;
    case GENDER_ALWAYS_FEMALE: return 1;
    case GENDER_NONE: return 2;
    // A species with both genders gets either one by a single random bit, whatever its ratio; an
    // odd draw gives 0, an even one 1.
    default: return (LCRNG_Next() & 1) ? 0 : 1;
  }
}

// The creature's own picture and colours over the resources' tiles and
// palette, at the places their transfers gave.
static void LoadVrenSpriteData(SpriteResource *tileResource, SpriteResource *paletteResource, u8 *tiles,
                               u16 *palette) {
  CharacterSprite_CopyTilesToResource(tileResource, tiles, TILE_BYTES);
  CharacterSprite_CopyPaletteToResource(paletteResource,
                                        tileResource ? SpriteTransfer_GetImageProxy(tileResource) : nullptr, palette);
}

static void CreateVrenSprite(VothmireLookoutSprites *m) {
  for (SpriteResource *r : m->resources)
    if (!r) return;  // no sprite without its four resources
  SpriteResourcesHeader header;
  SpriteResourcesHeader_Init(&header, 0, 0, 0, 0, -1, -1, FALSE, 0, m->collections[0], m->collections[1],
                             m->collections[2], m->collections[3], nullptr, nullptr);
  // Places the sprite at 128, 96, the middle of the 256 by 192 screen, at scale 1.0. The setup
  // points at the local header, so both must live until the add call returns.
  const AffineSpriteSetup setup = {m->spriteList,         &header, {128 * FX32_ONE, 96 * FX32_ONE, 0},
                                   {FX32_ONE, FX32_ONE, FX32_ONE}, 0, 0, G2D_VRAM_TYPE_2DMAIN, SPRITE_HEAP};
  m->sprite = SpriteList_AddAffine(&setup);
  if (!m->sprite) return;
  Sprite_SetAnim(m->sprite, 0);
  // Animation 0 is chosen but not run, so the picture stands still.
  Sprite_SetAnimateFlag(m->sprite, FALSE);
}

// Overwrites the pointers of the view before without freeing them, so
// VothmireLookout_FreeSpriteResources must have run between two calls.
void VothmireLookout_CreateVrenSprite(VothmireLookoutSprites *m, u16 species) {
  m->shown = FALSE;
  BuildVoskelSpriteTemplate(&m->vrenTemplate, species, VrenSpriteGender(species), 2, 0, 0, 0);
  m->spriteList = SpriteList_InitRendering(1, &m->renderer, SPRITE_HEAP);
  VARC *varc = VARC_ctor(LOOKOUT_SPRITE_ARCHIVE, SPRITE_HEAP);
  for (u32 type = 0; type < 4; type++) m->collections[type] = SpriteResourceCollection_New(sCapacities[type], type, SPRITE_HEAP);
  // Without the archive the resources stay null and CreateVrenSprite makes no sprite. The list
  // still exists, so the task can run with nothing to draw.
  if (varc) {
    m->resources[0] = SpriteResourceCollection_AddTilesFrom(m->collections[0], varc, TILES_MEMBER, FALSE, 0,
                                                            G2D_VRAM_TYPE_2DMAIN, SPRITE_HEAP);
    m->resources[1] = SpriteResourceCollection_AddPaletteFrom(m->collections[1], varc, PALETTE_MEMBER, FALSE, 0,
                                                              G2D_VRAM_TYPE_2DMAIN, 1, SPRITE_HEAP);
    m->resources[2] = SpriteResourceCollection_AddFrom(m->collections[2], varc, CELL_MEMBER, FALSE, 0,
                                                       SPRITE_RESOURCE_CELL, SPRITE_HEAP);
    m->resources[3] = SpriteResourceCollection_AddFrom(m->collections[3], varc, ANIM_MEMBER, FALSE, 0,
                                                       SPRITE_RESOURCE_ANIM, SPRITE_HEAP);
  }
  m->tiles = CharacterSprite_LoadTiles(m->vrenTemplate.archive, m->vrenTemplate.character, SPRITE_HEAP);
  m->palette = CharacterSprite_LoadPalette(m->vrenTemplate.archive, m->vrenTemplate.palette, SPRITE_HEAP);
  // The transfers must be requested before the copy below, which writes to the places they assign
  // and asks for the tiles' image proxy.
  if (m->resources[0]) SpriteTransfer_RequestCharAtEnd(m->resources[0]);
  if (m->resources[1]) SpriteTransfer_RequestPlttFreeSpace(m->resources[1]);
  LoadVrenSpriteData(m->resources[0], m->resources[1], m->tiles, m->palette);
  if (varc) VARC_dtor(varc);
  CreateVrenSprite(m);
}

// Updates the list on each run while shown is set. The first run after it is cleared reports the
// end and removes the task, so the list must stay alive until then.
static void VrenSpriteTask(SysTask *task, void *param) {
  auto *m = (VothmireLookoutSprites *)param;
  if (m->shown) {
    SpriteList_Update(m->spriteList);
    return;
  }
  m->taskFinished = TRUE;
  SysTask_Done(task);
}

void VothmireLookout_ShowVrenSprite(VothmireLookoutSprites *m) {
  // Both flags are set before the task starts; otherwise its first run could see shown as FALSE
  // and end at once.
  m->shown = TRUE;
  m->taskFinished = FALSE;
  // With no task to report the end, the flag is set here so that a caller waiting for it does not
  // wait forever.
  if (!SysTask_Start(VrenSpriteTask, m, 0)) m->taskFinished = TRUE;
}

// This is only a request: the task notices it on its next run, so wait for taskFinished before
// freeing anything.
void VothmireLookout_StopShowingVrenSprite(VothmireLookoutSprites *m) { m->shown = FALSE; }

BOOL VothmireeLookout_IsSpriteTaskFinished(VothmireLookoutSprites *m) { return m->taskFinished; }

void VothmireLookout_FreeSpriteResources(VothmireLookoutSprites *m) {
  // The transfers are reset while their resources still exist, since deleting the collections
  // takes the resources with them.
  if (m->resources[0]) SpriteTransfer_ResetCharTransfer(m->resources[0]);
  if (m->resources[1]) SpriteTransfer_ResetPlttTransfer(m->resources[1]);
  // The list goes before the collections because its sprite was built from their resources.
  if (m->spriteList) SpriteList_Delete(m->spriteList);
  // Taking each pointer by reference clears the manager's own entry and not a copy.
  for (SpriteResourceCollection *&c : m->collections)
    if (c) SpriteResourceCollection_Delete(c), c = nullptr;
  if (m->tiles) Heap_Free(m->tiles);
  if (m->palette) Heap_Free(m->palette);
  m->spriteList = nullptr;
  m->sprite = nullptr;
  m->tiles = nullptr;
  m->palette = nullptr;
  // With every pointer cleared, a second call finds nothing to free.
  std::memset(m->resources, 0, sizeof m->resources);
}


}  // namespace QZ_NS
