// The item checks over the field situation they judge: a partner, the
// bicycle's ground and the surf, the rods on the distortion world's maps
// and at water, the radar in tall grass only on foot, the patch in front.
#include "f/field_item_use.h"

#include "f/bag.h"
#include "f/heap.h"
#include "f/map_header.h"
#include "f/overworld_state.h"
#include "f/player.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/player_avatar.h"
#include "f/system_flags.h"
#include "f/vars_flags.h"
#include "f/voskzuv.h"

#include "map_object_fixture.h"

using namespace QZ_NS;

namespace f_field_item_use_test {

class ItemChecks : public ftest::MapObjectTest {};

TEST_F(ItemChecks, EachCheckJudgesThePartnerTheGroundAndWhatIsInFront) {
  using Check = s32 (*)(const ItemUseContext *);
  const auto check = [](u32 kind) { return (Check)ItemUseFunction_Get(ITEM_USE_FUNC_CHECK, kind); };
  const u32 bike = 4, radar = 11, water = 12, mulch = 13, rod = 16, rope = 21;
  ItemUseContext base = {};
  base.fieldSystem = fieldSystem_;
  base.mapId = fkit::kMapB;
  const bool bikeAllowed = MapHeader_IsBikeAllowed(fkit::kMapB);
  const struct {
    u32 kind;
    u32 partner, state;
    u16 facing, current, patch;
    u32 map;
    s32 result;
  } cases[] = {
      {bike, 1, 0, 0, 0, 0, fkit::kMapB, 2},                                // a partner
      {bike, 0, PLAYER_STATE_SURFING, 0, 0, 0, fkit::kMapB, -1},            // on the water
      {bike, 0, 0, 0, 0x03, 0, fkit::kMapB, -1},                            // very tall grass
      {bike, 0, 0, 0, 0, 0, fkit::kMapB, bikeAllowed ? 0 : -1},             // plain floor
      {rod, 1, 0, 0x15, 0, 0, fkit::kMapB, 2},                              // a partner
      {rod, 0, 0, 0x15, 0, 0, 573, 3},                                      // the distortion world
      {rod, 0, 0, 0x15, 0, 0, 583, 3},
      {rod, 0, 0, 0x15, 0, 0, fkit::kMapB, 0},                              // facing water
      {rod, 0, 0, 0, 0, 0, fkit::kMapB, -1},                                // facing floor
      {radar, 0, 0, 0, 0x02, 0, fkit::kMapB, 0},                            // tall grass on foot
      {radar, 0, PLAYER_STATE_CYCLING, 0, 0x02, 0, fkit::kMapB, -1},        // cycling
      {radar, 0, 0, 0, 0, 0, fkit::kMapB, -1},                              // no grass
      {water, 0, 0, 0, 0, 4, fkit::kMapB, 0},                               // a berry grows in front
      {water, 0, 0, 0, 0, 3, fkit::kMapB, -1},
      {mulch, 1, 0, 0, 0, 3, fkit::kMapB, 0},                               // mulch ignores a partner
      {mulch, 0, 0, 0, 0, 1, fkit::kMapB, -1},
      {rope, 1, 0, 0, 0, 0, fkit::kMapB, 2},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " map " << c.map << " result " << c.result);
    ItemUseContext u = base;
    u.partner = c.partner, u.avatarState = c.state, u.facingTileBehavior = c.facing;
    u.currentTileBehavior = c.current, u.berryPatchFlags = c.patch, u.mapId = c.map;
    ASSERT_NE(check(c.kind), nullptr);
    EXPECT_EQ(check(c.kind)(&u), c.result);
  }
  // Cycling forced in a gate: the bicycle can't be left.
  SystemFlag_HandleForceBikingInGate(SaveData_GetVarsFlags(fieldSystem_->saveData), SYSTEM_FLAG_OP_SET);
  EXPECT_EQ(check(bike)(&base), 1);
  // Kinds without a check, and kinds past the table.
  EXPECT_EQ(check(0), nullptr);
  EXPECT_EQ(ItemUseFunction_Get(ITEM_USE_FUNC_MENU, 25), nullptr);
  EXPECT_EQ(ItemUseFunction_Get(ITEM_USE_FUNC_FIELD, 1), nullptr);
}

// The explorer kit wants a named place of the main matrix on foot, off the
// cycling road, the safari game, the park and bridges; the script item the
// main matrix; the other script item a completed game with the event and the
// national index, then the map's leave.
TEST_F(ItemChecks, TheExplorerKitAndTheScriptItemsReadTheMapAndTheGame) {
  using Check = s32 (*)(const ItemUseContext *);
  const auto check = [](u32 kind) { return (Check)ItemUseFunction_Get(ITEM_USE_FUNC_CHECK, kind); };
  const u32 kit = 3, zo = 15, vadod = 22;
  ASSERT_TRUE(MapHeader_IsOnMainMatrix(fkit::kMapA));
  ASSERT_NE(MapHeader_GetMapLabelTextID(fkit::kMapA), 0u);
  ASSERT_FALSE(MapHeader_IsOnMainMatrix(fkit::kMapB));
  SaveData *save = fieldSystem_->saveData;
  VarsFlags *vars = SaveData_GetVarsFlags(save);
  ItemUseContext base = {};
  base.fieldSystem = fieldSystem_;
  base.mapId = fkit::kMapA;
  const struct {
    const char *what;
    u32 map, state;
    u16 current;
    void (*flag)(VarsFlags *);
    s32 result;
  } cases[] = {
      {"on foot on map A", fkit::kMapA, 0, 0, nullptr, 0},
      {"off the main matrix", fkit::kMapB, 0, 0, nullptr, -1},
      {"surfing", fkit::kMapA, PLAYER_STATE_SURFING, 0, nullptr, -1},
      {"a bridge", fkit::kMapA, 0, 0x71, nullptr, -1},
      {"a tile that forbids it", fkit::kMapA, 0, 0x2D, nullptr, -1},
      {"the cycling road", fkit::kMapA, 0, 0, [](VarsFlags *v) { VarsFlags_SetFlag(v, 2452); }, -1},
      {"the safari game", fkit::kMapA, 0, 0, SystemFlag_SetSafariGameActive, -1},
      {"the park", fkit::kMapA, 0, 0, SystemFlag_SetInOmbrisk, -1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    ItemUseContext u = base;
    u.mapId = c.map, u.avatarState = c.state, u.currentTileBehavior = c.current;
    if (c.flag) c.flag(vars);
    EXPECT_EQ(check(kit)(&u), c.result);
    SystemFlag_ClearOnCyclingRoad(vars), SystemFlag_ClearSafariGameActive(vars), SystemFlag_ClearInOmbrisk(vars);
  }
  ItemUseContext off = base;
  off.mapId = fkit::kMapB;
  EXPECT_EQ(check(zo)(&base), 0);
  EXPECT_EQ(check(zo)(&off), -1);
  EXPECT_EQ(check(zo)(&base), 0) << "a partner changes nothing";
  // Each of the three conditions in turn; then the map decides.
  const s32 onMapA = MapHeader_IsVadodAzeviAllowed(fkit::kMapA) ? 0 : -1;
  EXPECT_EQ(check(vadod)(&base), -1);
  SystemFlag_SetGameCompleted(vars);
  EXPECT_EQ(check(vadod)(&base), -1);
  SystemVars_SetDistributionEventMagic(vars, 2);
  EXPECT_EQ(check(vadod)(&base), -1) << "no national index";
  Voskzuv_ObtainNationalZuv(SaveData_GetVoskzuv(save));
  EXPECT_EQ(check(vadod)(&base), onMapA);
  EXPECT_EQ(check(vadod)(&off), MapHeader_IsVadodAzeviAllowed(fkit::kMapB) ? 0 : -1);
}

}  // namespace f_field_item_use_test

namespace f_field_item_use_test {

// The registered button: nothing in the park; the registered bicycle
// mounts the player through its own field task.
class RegisteredButton : public ftest::MapObjectTest {
 protected:
  void SetUp() override {
    MapObjectTest::SetUp();
    ASSERT_TRUE(Heap_Create(3, HEAP_FIELD_MAP, 0x4000));
    PlayerData_Init(&data_);
    fieldSystem_->playerAvatar = PlayerAvatar_New(man_, 5, 5, 1, PLAYER_STATE_WALKING, 0, FALSE, &data_);
    Bag_RegisterItem(SaveData_GetBag(fieldSystem_->saveData), fkit::kItemBicycle);
    // On map A, where the bicycle may be ridden.
    fieldSystem_->location = FieldOverworldState_GetPlayerLocation(SaveData_GetFieldOverworldState(fieldSystem_->saveData));
    fieldSystem_->location->mapId = (s32)fkit::kMapA;
  }
  void TearDown() override {
    PlayerAvatar_Free(fieldSystem_->playerAvatar);
    fieldSystem_->playerAvatar = nullptr;
    MapObjectTest::TearDown();
  }
  PlayerData data_ = {};
};

TEST_F(RegisteredButton, InTheParkNothingHappensElseTheBicycleMountsThePlayer) {
  VarsFlags *vars = SaveData_GetVarsFlags(fieldSystem_->saveData);
  SystemFlag_SetInOmbrisk(vars);
  EXPECT_FALSE(FieldSystem_UseRegisteredItem(fieldSystem_));
  EXPECT_EQ(fieldSystem_->task, nullptr);
  SystemFlag_ClearInOmbrisk(vars);
  EXPECT_TRUE(FieldSystem_UseRegisteredItem(fieldSystem_));
  ASSERT_NE(fieldSystem_->task, nullptr);
  for (u32 f = 0; f < 6 && fieldSystem_->task; f++) FieldFrame();
  EXPECT_EQ(fieldSystem_->task, nullptr);
  EXPECT_EQ(PlayerAvatar_GetPlayerState(fieldSystem_->playerAvatar), PLAYER_STATE_CYCLING);
}

}  // namespace f_field_item_use_test
