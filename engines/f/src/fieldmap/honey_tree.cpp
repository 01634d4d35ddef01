// The honey trees: slathering draws once what will come, the creature
// waits from six hours after it for eighteen, the tree shakes while its map
// is loaded, and the battle takes the species of the tree's slot.
#include "f/honey_tree.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/field_system.h"
#include "f/heap.h"
#include "f/land_data_manager.h"
#include "f/map_matrix.h"
#include "f/map_prop.h"
#include "f/map_prop_animation.h"
#include "f/player.h"
#include "f/player_avatar.h"
#include "f/save_data.h"
#include "f/special_encounters.h"
#include "f/system.h"
#include "f/terrain_collision.h"
#include "f/varc.h"
#include "f/wild_encounters.h"

namespace QZ_NS {

// Decides what a slathered honey tree will bring and keeps its shaking in step with that.
// Slathering fills the tree's saved record with a countdown, group, table, slot and shake level;
// the status, shaking and species functions later read this record without drawing again. A
// separate block, held by the field system, remembers which animation each tree is playing. That
// block is zeroed when made, and the functions that shake, stop or unslather a tree pass over it
// when it is null.
QZ_MACHDATA static u32 sHoneyTreeMapHeaderIDs[HONEY_TREE_NONE];
QZ_ASSET(QZ_GAME_CODE, "honey_tree_sHoneyTreeMapHeaderIDs", sHoneyTreeMapHeaderIDs, "u32")
QZ_MACHDATA static u32 sEncounterTableIndexes_QKt[3];
QZ_ASSET(QZ_GAME_CODE, "honey_tree_sEncounterTableIndexes_QKt", sEncounterTableIndexes_QKt, "u32")

namespace {

enum : u32 {
  ENCOUNTER_ARCHIVE = 106,
  FACING_NORTH = 0,
  SHAKE_ANIMATIONS = 3,
  ENCOUNTER_TABLES = 3,
  ENCOUNTER_GROUPS = 4,
  ENCOUNTER_SLOTS = 6,
  KEEP_GROUP_ODDS = 90,
};

HoneyTreeData *Trees(FieldSystem *fs) {
  return SpecialEncounter_GetPlayerHoneyTreeStates(SaveData_GetSpecialEncounters(fs->saveData));
}

// The current map's tree; a map without one is a fault.
u32 CurrentTree(FieldSystem *fs) {
  const u32 tree = GetTreeIDFromMapHeaderID((u32)fs->location->mapId);
  // After the failed check HONEY_TREE_NONE is still returned, so callers that index by tree have
  // to test for it.
  if (tree == HONEY_TREE_NONE) ErrorHandling_AssertFail();
  return tree;
}

// A record the save gives with a table, group, slot or shake level past
// its range holds no creature.
bool RecordSound(const HoneyTree *t) {
  return t->encounterTable < ENCOUNTER_TABLES && t->encounterGroup < ENCOUNTER_GROUPS &&
         t->encounterSlot < ENCOUNTER_SLOTS && t->shakeCount <= SHAKE_ANIMATIONS;
}

// The countdown runs down to zero, so a count above HONEY_TREE_PRESENT_MINUTES means the creature
// hasn't come yet, and zero means it has gone or was never due.
bool Present(const HoneyTree *t) {
  return RecordSound(t) && t->minutesRemaining > 0 && t->minutesRemaining <= (s32)HONEY_TREE_PRESENT_MINUTES;
}

// Out of a hundred, slot 0 has 40 chances, slots 1 and 2 have 20 each, slot 3 has 10, and slots 4
// and 5 have 5 each. A draw of 37 passes the bounds 5, 10 and 20 and gives slot 2.
u8 GetTreeEncounterSlot() {
  const u16 r = LCRNG_RandMod(100);
  if (r < 5) return 5;
  if (r < 10) return 4;
  if (r < 20) return 3;
  if (r < 40) return 2;
  if (r < 60) return 1;
  return 0;
}

// Higher groups tend to shake harder. A draw of 50 gives level 0 for group 0, 1 for group 1, 2 for
// group 2 and 3 for group 3.
u8 GetShakesFromGroup(u8 group) {
  const u16 r = LCRNG_RandMod(100);
  // The first r past each level's bound, in the order levels 2, 1, 0, 3.
  static const u8 kBounds[ENCOUNTER_GROUPS][3] = {{1, 19, 99}, {19, 79, 99}, {75, 95, 96}, {5, 6, 7}};
  const u8 *b = kBounds[group < ENCOUNTER_GROUPS ? group : 0];
  if (r < b[0]) return 2;
  if (r < b[1]) return 1;
  if (r < b[2]) return 0;
  return 3;
}

// Group 0 brings no creature and has 10 chances in a hundred on an ordinary tree, 9 on a special
// one. Group 3 comes up on special trees alone, for a draw of 0.
u8 DrawGroup(bool special) {
  const u16 r = LCRNG_RandMod(100);
  if (special) {
    if (r < 1) return 3;
    if (r < 10) return 0;
    if (r < 30) return 1;
    return 2;
  }
  if (r < 10) return 0;
  if (r < 30) return 2;
  return 1;
}

QVS_G3dRenderObj *TreeRenderObj(MapPropManager *props) {
  MapProp *prop = props ? MapPropManager_FindLoadedPropByModelID(props, HONEY_TREE_MODEL) : nullptr;
  return prop ? MapProp_GetRenderObj(prop) : nullptr;
}

// The tree's shaking on a map just loaded.
void DoTreeShakingAnimation(FieldSystem *fs, MapPropManager *props, s32 matrixIndex) {
  HoneyTreeShakeData *data = (HoneyTreeShakeData *)fs->honeyTreeShakeData;
  if (!data || !fs->mapMatrix) return;
  const u32 tree = GetTreeIDFromMapHeaderID(MapMatrix_GetMapHeaderIDAtIndex(fs->mapMatrix, (u32)matrixIndex));
  if (tree == HONEY_TREE_NONE) return;
  const HoneyTree *t = SpecialEncounter_GetHoneyTree(tree, Trees(fs));
  if (!t || !Present(t) || t->shakeCount == 0) return;
  QVS_G3dRenderObj *renderObj = TreeRenderObj(props);
  if (!renderObj) return;
  auto *animations = (MapPropAnimationManager *)fs->mapPropAnimMan;
  HoneyTreeShake &shake = data->trees[tree];
  // The old animation is removed by its remembered index, so this must come before the index is
  // overwritten.
  MapPropAnimationManager_RemoveAnimationFromRenderObj(animations, renderObj, HONEY_TREE_MODEL, shake.animationIndex);
  // Shake levels 1 to 3 use animations 0 to 2; level 0 has already returned above.
  shake.animationIndex = (u32)t->shakeCount - 1;
  shake.shaking = TRUE;
  MapPropAnimationManager_AddAnimationToRenderObj(HONEY_TREE_MODEL, shake.animationIndex, 1, renderObj, animations);
}

} // namespace

u32 GetTreeIDFromMapHeaderID(u32 mapHeaderId) {
  for (u32 i = 0; i < HONEY_TREE_NONE; i++)
    if (sHoneyTreeMapHeaderIDs[i] == mapHeaderId) return i;
  return HONEY_TREE_NONE;
}

// Makes four tree numbers from the trainer ID's bytes, highest first, and tells whether the tree
// is among them, so a trainer's special trees stay the same.
BOOL IsSokeiveTree(u32 trainerId, u32 tree) {
  u8 b[4];
  for (u32 i = 0; i < 4; i++) b[i] = (u8)(((trainerId >> (24 - 8 * i)) & 0xFF) % HONEY_TREE_NONE);
  // A number equal to an earlier one moves up by one, wrapping to 0 at the end. With more than
  // four trees, the bytes 1, 1, 2, 3 become 1, 2, 3, 4.
  for (u32 i = 1; i < 4; i++)
    for (u32 j = 0; j < i; j++)
      if (b[j] == b[i]) {
        b[i]++;
        if (b[i] >= HONEY_TREE_NONE) b[i] = 0;
      }
  for (u8 v : b)
    if (v == tree) return TRUE;
  return FALSE;
}

HoneyTreeShakeData *HoneyTree_ShakeDataInit(void) {
  auto *data = (HoneyTreeShakeData *)Heap_Alloc(HEAP_FIELD_MAP, sizeof(HoneyTreeShakeData));
  if (data) std::memset(data, 0, sizeof *data);
  return data;
}

void HoneyTree_FreeShakeData(HoneyTreeShakeData **data) {
  if (!data || !*data) return;
  Heap_Free(*data);
  *data = nullptr;
}

BOOL HoneyTree_TryInteract(FieldSystem *fs, u16 *script) {
  *script = (u16)HONEY_TREE_SCRIPT;
  if (!fs->playerAvatar || PlayerAvatar_GetFacingDir(fs->playerAvatar) != FACING_NORTH) return FALSE;
  TerrainCollisionHitbox box;
  // The box is one tile, at an offset of -1 along Z: a player at 5, 10 tests tile 5, 9.
  TerrainCollisionHitbox_Init(PlayerAvatar_GetXPos(fs->playerAvatar), PlayerAvatar_GetZPos(fs->playerAvatar), 0, -1, 1,
                              1, &box);
  return FieldSystem_FindCollidingLoadedMapPropByModelID(fs, HONEY_TREE_MODEL, &box, nullptr);
}

u32 HoneyTree_GetTreeSlatherStatus(FieldSystem *fs) {
  const u32 tree = CurrentTree(fs);
  const HoneyTree *t = SpecialEncounter_GetHoneyTree(tree, Trees(fs));
  if (!t || !RecordSound(t)) return HONEY_TREE_NOT_SLATHERED;
  if (Present(t)) return HONEY_TREE_PRESENT;
  return t->minutesRemaining != 0 ? HONEY_TREE_WAITING : HONEY_TREE_NOT_SLATHERED;
}

void HoneyTree_SlatherTree(FieldSystem *fs) {
  const u32 tree = CurrentTree(fs);
  HoneyTreeData *trees = Trees(fs);
  HoneyTree *t = SpecialEncounter_GetHoneyTree(tree, trees);
  if (!t) return;
  t->minutesRemaining = (s32)HONEY_TREE_MINUTES;
  // The trainer's ID settles whether this tree draws from the special odds in DrawGroup.
  const BOOL special = IsSokeiveTree(TrainerInfo_ID((TrainerInfo *)SaveData_GetTrainerInfo(fs->saveData)), tree);
  // A group and table the save spoilt are drawn again rather than kept.
  if (SpecialEncounter_GetLastSlatheredTreeId(trees) == tree && t->encounterGroup < ENCOUNTER_GROUPS &&
      t->encounterTable < ENCOUNTER_TABLES && LCRNG_RandMod(100) < KEEP_GROUP_ODDS) {
    // Slathering the same tree again mostly keeps its group and table, and redraws just the slot
    // and the shake level.
    t->encounterSlot = GetTreeEncounterSlot();
    t->shakeCount = GetShakesFromGroup(t->encounterGroup);
    return;
  }
  t->encounterGroup = DrawGroup(special);
  // Group 0 clears the countdown set above, so the tree reads as not slathered. The other groups
  // use table group minus 1: group 3 reads table 2.
  if (t->encounterGroup == 0) {
    t->encounterSlot = 0;
    t->encounterTable = 0;
    t->minutesRemaining = 0;
  } else {
    t->encounterSlot = GetTreeEncounterSlot();
    t->encounterTable = (u8)(t->encounterGroup - 1);
  }
  t->shakeCount = GetShakesFromGroup(t->encounterGroup);
  SpecialEncounter_SetLastSlatheredTreeId(tree, trees);
}

void HoneyTree_StopShaking(FieldSystem *fs) {
  const u32 tree = CurrentTree(fs);
  HoneyTreeShakeData *data = (HoneyTreeShakeData *)fs->honeyTreeShakeData;
  if (!data || tree >= HONEY_TREE_NONE || !data->trees[tree].shaking) return;
  MapPropManager *props = nullptr;
  LandDataManager_GetLoadedMapPropManager(LandDataManager_GetTrackedTargetLoadedMapsQuadrant(fs->landDataMan),
                                          fs->landDataMan, &props);
  if (QVS_G3dRenderObj *renderObj = TreeRenderObj(props))
    MapPropAnimationManager_RemoveAnimationFromRenderObj((MapPropAnimationManager *)fs->mapPropAnimMan, renderObj,
                                                         HONEY_TREE_MODEL, data->trees[tree].animationIndex);
  // Cleared even when the prop was not found, so the tree no longer counts as shaking.
  data->trees[tree].shaking = FALSE;
}

u16 HoneyTree_GetSpecies(FieldSystem *fs) {
  const u32 tree = CurrentTree(fs);
  const HoneyTree *t = SpecialEncounter_GetHoneyTree(tree, Trees(fs));
  if (!t || !RecordSound(t)) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": honey tree %u: its saved record names no creature\n", tree);
    return 0;
  }
  const u32 member = sEncounterTableIndexes_QKt[t->encounterTable];
  // The slot was checked to be below six, and this size check makes the member hold six entries,
  // so the read below stays inside it.
  if (VARC_GetMemberSizeByIndexPair(ENCOUNTER_ARCHIVE, member) != HONEY_TREE_SPECIES * sizeof(u32)) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": archive %u member %u: not six species; the tree gives none\n",
                 (u32)ENCOUNTER_ARCHIVE, member);
    return 0;
  }
  auto *species = (u32 *)VARC_AllocAtEndAndReadWholeMemberByIndexPair(ENCOUNTER_ARCHIVE, member, HEAP_FIELD_MAP);
  if (!species) return 0;
  const u16 found = (u16)species[t->encounterSlot];
  Heap_Free(species);
  return found;
}

// Clears the shaking flag without removing the animation. HoneyTree_StopShaking returns early once
// that flag is clear, so a tree still shaking has to be stopped first.
void HoneyTree_Unslather(FieldSystem *fs) {
  const u32 tree = CurrentTree(fs);
  if (auto *data = (HoneyTreeShakeData *)fs->honeyTreeShakeData; data && tree < HONEY_TREE_NONE)
    data->trees[tree].shaking = FALSE;
  if (HoneyTree *t = SpecialEncounter_GetHoneyTree(tree, Trees(fs))) t->minutesRemaining = 0;
}

// Takes the same arguments as the mapLoaded call in the land data loader; a negative index stands
// for no map.
void ov5_021F0030(void *fieldSystem, s32 mapIndex, MapPropManager *propManager) {
  if (mapIndex >= 0) DoTreeShakingAnimation((FieldSystem *)fieldSystem, propManager, mapIndex);
}

} // namespace QZ_NS
