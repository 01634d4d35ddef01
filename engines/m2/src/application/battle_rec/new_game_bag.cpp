// What the first field event of a new game seeds: the two starting items in
// the bag and the companion radar's values.
#include "m2/game_start.h"

#include "m2/bag_save.h"
#include "m2/game_data.h"
#include "m2/main.h"
#include "m2/player_info.h"
#include "m2/somnar_world.h"

namespace QZ_NS {

namespace {

enum : u16 {
  ITEM_START_SEX_0 = 621,
  ITEM_START_SEX_1 = 626,
  ITEM_START_BOTH = 437,
};

void InitSomnarRadarFlagSave_(GameData *gd) {
  SomnarRadarSave *block = GetSomnarRadarSaveBlock(GameData_GetSaveControl(gd));
  const u32 drawn = QJL_RandomLC(0);
  SetSomnarRadarFlag(block, 1, drawn);
  SetSomnarRadarFlag(block, 0, 0);
  SetSomnarRadarFlag(block, 2, 0);
}

void InitItemBag_(GameData *gd, HeapID) {
  BagSaveData *bag = GameData_GetBag(gd);
  BagSave_Init(bag);
  const PlayerInfo *player = GetGameDataPlayerInfo(gd);
  BagSave_AddItem(bag, player->sex == 0 ? ITEM_START_SEX_0 : ITEM_START_SEX_1, 1);
  BagSave_AddItem(bag, ITEM_START_BOTH, 1);
}

} // namespace

void InitSomnarRadarFlagSave(GameData *gd) { InitSomnarRadarFlagSave_(gd); }
void InitItemBag(GameData *gd, u32 heap) { InitItemBag_(gd, (HeapID)heap); }

} // namespace QZ_NS
