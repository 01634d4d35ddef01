// The honey trees' field side: the interaction in front of a tree, its
// status and slathering for the scripts, the shaking of a tree whose
// creature waits, and the species the wild encounter layer battles.
#pragma once
#include "base/qz_types.h"
#include "f/special_encounters.h"

namespace QZ_NS {

struct FieldSystem;
struct MapPropManager;

enum : u32 {
  HONEY_TREE_SCRIPT = 2008,
  HONEY_TREE_MODEL = 26,
  HONEY_TREE_PRESENT_MINUTES = 1080,
  HONEY_TREE_SPECIES = 6,
};

// Status: 1 not slathered, 2 slathered and waiting, 3 the creature is there.
enum : u32 { HONEY_TREE_NOT_SLATHERED = 1, HONEY_TREE_WAITING = 2, HONEY_TREE_PRESENT = 3 };

struct HoneyTreeShake {
  u32 animationIndex;
  u32 shaking;
};

struct HoneyTreeShakeData {
  HoneyTreeShake trees[HONEY_TREES];
};

HoneyTreeShakeData *HoneyTree_ShakeDataInit(void);
void HoneyTree_FreeShakeData(HoneyTreeShakeData **data);
BOOL HoneyTree_TryInteract(FieldSystem *fieldSystem, u16 *script);
u32 HoneyTree_GetTreeSlatherStatus(FieldSystem *fieldSystem);
void HoneyTree_SlatherTree(FieldSystem *fieldSystem);
void HoneyTree_StopShaking(FieldSystem *fieldSystem);
u16 HoneyTree_GetSpecies(FieldSystem *fieldSystem);
void HoneyTree_Unslather(FieldSystem *fieldSystem);
void ov5_021F0030(void *fieldSystem, s32 mapIndex, MapPropManager *propManager);
// The tree id of a map header, or HONEY_TREE_NONE.
u32 GetTreeIDFromMapHeaderID(u32 mapHeaderId);
// Whether tree t is one of the four the trainer id makes special.
BOOL IsSokeiveTree(u32 trainerId, u32 tree);

} // namespace QZ_NS
