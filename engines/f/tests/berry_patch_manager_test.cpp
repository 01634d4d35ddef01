// The field's berry patches: the reads and flags of patch objects over
// sound and damaged records, planting and harvest through the bag, time
// with and without the field map, sight starting growth, and the watering
// walk along a row; the patch scripts' commands.
#include "f/berry_patch_manager.h"

#include <set>
#include <utility>

#include "f/berry_patch_effects.h"
#include "f/field_effect_manager.h"
#include "f/overworld_anim_manager.h"

#include "fx/fx_trig.h"
#include "g3d/g3d_glb.h"

#include "f/bag.h"
#include "f/field_task.h"
#include "f/map_object.h"
#include "f/misc_save_block.h"
#include "f/terrain_collision.h"
#include "f/game_records.h"
#include "f/script.h"
#include "f/vars_flags.h"
#include "field_fixture.h"
#include "script_fixture.h"

using namespace QZ_NS;

namespace f_berry_patch_manager_test {

constexpr s32 kX = 105, kZ = 106;  // the player on map A, facing up
constexpr FX_fx32 kOne = 4096;

class BerryPatchField : public ftest::FieldMapTest {
 protected:
  void SetUp() override {
    FieldMapTest::SetUp();
    LoadSaved({(s32)fkit::kMapA, -1, kX, kZ, 0});
    patches_ = (BerryPatch *)MiscSaveBlock_GetBerryPatches(save_);
  }
  MapObject *Patch(s32 x, s32 z, s32 index) {
    MapObject *o = MapObjectMan_AddMapObject(fieldSystem_->mapObjMan, x, z, 0, BERRY_PATCH_GRAPHICS_ID, 0,
                                             fkit::kMapA);
    MapObject_SetDataAt(o, index, 0);
    return o;
  }
  BerryPatch *patches_ = nullptr;
};

TEST(BerryPatchItems, BerriesAndMulchConvertWithNothingStayingNothing) {
  EXPECT_EQ(BerryPatches_BerryToItem(0), 0);
  EXPECT_EQ(BerryPatches_ItemToBerry(0), 0u);
  EXPECT_EQ(BerryPatches_MulchToItem(0), 0);
  EXPECT_EQ(BerryPatches_ItemToMulch(0), 0u);
  EXPECT_EQ(BerryPatches_BerryToItem(1), 149);
  EXPECT_EQ(BerryPatches_ItemToBerry(212), 64u);
  EXPECT_EQ(BerryPatches_MulchToItem(1), 95);
  EXPECT_EQ(BerryPatches_ItemToMulch(98), 4u);
}

// What the item-use check and the script reads see; a record no growth
// could have made, or an object whose data value is no patch index, reads
// as an empty patch.
TEST_F(BerryPatchField, FlagsAndReadsOfSoundAndDamagedPatches) {
  struct Case {
    const char *what;
    BerryPatch record;
    s32 index;
    u16 flags, item, mulchItem;
    u8 stage;
    u32 moisture;
  } cases[] = {
      {"empty", {}, 0, 3, 0, 0, 0, 0},
      {"empty, mulched", {0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0}, 1, 1, 0, 96, 0, 0},
      {"planted", {3, 2, 60, 0, 0, 0, 0, 51, 5, 1, 1}, 2, 4, 151, 95, 2, 2},
      {"half dry", {3, 2, 60, 0, 0, 0, 0, 50, 5, 0, 1}, 3, 4, 151, 0, 2, 1},
      {"berry 65", {65, 2, 60, 0, 0, 0, 0, 50, 5, 0, 1}, 4, 3, 0, 0, 0, 0},
      {"stage 6", {3, 6, 60, 0, 0, 0, 0, 50, 5, 0, 1}, 5, 3, 0, 0, 0, 0},
      {"mulch 5", {3, 2, 60, 0, 0, 0, 0, 50, 5, 5, 1}, 6, 3, 0, 0, 0, 0},
      {"stage without berry", {0, 3, 60, 0, 0, 0, 0, 50, 5, 0, 1}, 7, 3, 0, 0, 0, 0},
      {"index 128", {}, 128, 3, 0, 0, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    if (c.index < (s32)BERRY_PATCHES) patches_[c.index] = c.record;
    MapObject *o = Patch(kX + 3, kZ + 3, c.index);
    EXPECT_EQ(BerryPatches_GetPatchFlags(fieldSystem_, o), c.flags);
    EXPECT_EQ(BerryPatches_GetItemID(fieldSystem_, o), c.item);
    EXPECT_EQ(BerryPatches_GetMulchItemID(fieldSystem_, o), c.mulchItem);
    EXPECT_EQ(BerryPatches_GetGrowthStage(fieldSystem_, o), c.stage);
    EXPECT_EQ(BerryPatches_GetMoisture(fieldSystem_, o), c.moisture);
    MapObject_Delete(o);
  }
  EXPECT_EQ(BerryPatches_GetPatchFlags(fieldSystem_, nullptr), 0);
  MapObject *other = MapObjectMan_AddMapObject(fieldSystem_->mapObjMan, kX + 3, kZ + 3, 0, 1, 0, fkit::kMapA);
  EXPECT_EQ(BerryPatches_GetPatchFlags(fieldSystem_, other), 0);
  // Time leaves a damaged record as it is.
  const BerryPatch stage6 = patches_[5];
  BerryPatches_ElapseTime(fieldSystem_, 600);
  EXPECT_EQ(patches_[5].growthStage, stage6.growthStage);
  EXPECT_EQ(patches_[5].minutesRemaining, stage6.minutesRemaining);
}

TEST_F(BerryPatchField, PlantingKeepsTheMulchAndAHarvestClearsThePatchEvenWhenTheBagIsFull) {
  MapObject *a = Patch(kX + 3, kZ + 3, 10), *b = Patch(kX + 4, kZ + 3, 11);
  BerryPatches_SetMulchType(fieldSystem_, a, 96);
  BerryPatches_PlantBerry(fieldSystem_, a, 149);
  EXPECT_EQ(patches_[10].berryId, 1);
  EXPECT_EQ(patches_[10].growthStage, 1);
  EXPECT_EQ(patches_[10].mulch, 2);
  EXPECT_EQ(patches_[10].isGrowing, 1);
  EXPECT_EQ(patches_[10].moisture, 100);
  EXPECT_EQ(patches_[10].minutesRemaining, 3 * 90);  // berry 1: 3 hours a stage, slowed by mulch 2
  EXPECT_EQ(BerryPatches_GetPatchFlags(fieldSystem_, a), 4);

  Bag *bag = SaveData_GetBag(save_);
  for (BerryPatch *p : {&patches_[10], &patches_[11]}) *p = {1, 5, 100, 0, 0, 0, 7, 80, 3, 2, 1};
  EXPECT_TRUE(BerryPatches_HarvestBerry(fieldSystem_, a));
  EXPECT_EQ(Bag_GetItemQuantity(bag, 149, HEAP_FIELD), 7);
  const BerryPatch empty{};
  EXPECT_EQ(std::memcmp(&patches_[10], &empty, sizeof empty), 0);  // the mulch goes too

  ASSERT_TRUE(Bag_TryAddItem(bag, 149, 999 - 7, HEAP_FIELD));
  EXPECT_FALSE(BerryPatches_HarvestBerry(fieldSystem_, b));
  EXPECT_EQ(Bag_GetItemQuantity(bag, 149, HEAP_FIELD), 999);
  EXPECT_EQ(std::memcmp(&patches_[11], &empty, sizeof empty), 0);
}

// The field clock's hook grows the patches with the field map's table or,
// without the field map, one of its own that it gives back.
TEST_F(BerryPatchField, ElapsedTimeGrowsPatchesWithOrWithoutTheFieldMap) {
  MapObject *a = Patch(kX + 3, kZ + 3, 20);
  BerryPatches_PlantBerry(fieldSystem_, a, 149);
  BerryPatches_ElapseTime(fieldSystem_, 180);
  EXPECT_EQ(patches_[20].growthStage, 2);
  void *work = fieldSystem_->fieldMapWork;
  fieldSystem_->fieldMapWork = nullptr;
  const u32 before = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  BerryPatches_ElapseTime(fieldSystem_, 179);
  EXPECT_EQ(patches_[20].growthStage, 2);
  EXPECT_EQ(patches_[20].minutesRemaining, 1);
  BerryPatches_ElapseTime(fieldSystem_, 1);
  EXPECT_EQ(patches_[20].growthStage, 3);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), before);
  fieldSystem_->fieldMapWork = work;
  // A patch never seen stays as it is.
  patches_[21] = {1, 5, 100, 0, 0, 0, 7, 80, 3, 0, 0};
  BerryPatches_ElapseTime(fieldSystem_, 100);
  EXPECT_EQ(patches_[21].minutesRemaining, 100);
}

// Sight starts a patch's growth, and only an active object's; the camera
// looks north at the first patch from four tiles south.
TEST_F(BerryPatchField, APatchInViewStartsGrowingOnTheFieldMapsFrame) {
  for (u32 i = 30; i < 33; i++) patches_[i] = {1, 5, 100, 0, 0, 0, 7, 100, 3, 0, 0};
  MapObject *seen = Patch(kX, kZ - 2, 30);
  MapObject *inactive = Patch(kX, kZ - 2, 31);
  Patch(kX, kZ + 20, 32);  // behind the camera
  MapObject_SetStatusFlagOff(inactive, MAP_OBJ_STATUS_ACTIVE);
  const VEC_Vec at = *MapObject_GetPos(seen), up = {0, kOne, 0};
  const VEC_Vec cam = {at.x, at.y + 2 * 16 * kOne, at.z + 4 * 16 * kOne};
  QVS_G3dGlbPerspective(FX_SinIdx(0x2000), FX_CosIdx(0x2000), kOne * 4 / 3, kOne, kOne * 512);
  QVS_G3dGlbLookAt(&cam, &up, &at);
  Frame();
  EXPECT_EQ(patches_[30].isGrowing, 1);
  EXPECT_EQ(patches_[31].isGrowing, 0);
  EXPECT_EQ(patches_[32].isGrowing, 0);
  MapObject_SetStatusFlagOn(inactive, MAP_OBJ_STATUS_ACTIVE);
}

// The watering walk: a script's task starts it on top of itself and waits.
BOOL WateringScript(FieldTask *task) {
  int *state = (int *)FieldTask_GetEnv(task);
  if ((*state)++ == 0) {
    BerryPatches_StartWatering(FieldTask_GetFieldSystem(task));
    return FALSE;
  }
  return TRUE;
}

class BerryWatering : public BerryPatchField {
 protected:
  void Start() {
    FieldSystem_CreateTask(fieldSystem_, WateringScript, &script_);
    Frame();  // the script starts the walk
  }
  // Frames with `keys` held until the walk has ended (0: not in `limit`).
  u32 Hold(u32 keys, u32 limit) {
    for (u32 n = 1; n <= limit; n++) {
      gSystem.heldKeys = keys;
      Frame();
      if (script_ > 1) return n;
    }
    return 0;
  }
  int script_ = 0;
};

TEST_F(BerryWatering, NothingAheadWatersNothingAndIdleFramesEndTheWalk) {
  patches_[40] = {1, 2, 100, 0, 0, 0, 0, 10, 5, 0, 1};
  Patch(kX + 1, kZ + 1, 40);  // beside, not ahead
  const u32 tasks = HeapExp_FndGetTotalFreeSize(HEAP_FIELD_TASKS);
  Start();
  // The pose, then the watering with the first of 91 idle frames, then
  // the end with the script's return.
  EXPECT_EQ(Hold(0, 200), 1 + 91 + 1u);
  EXPECT_EQ(patches_[40].moisture, 10);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD_TASKS), tasks);
}

TEST_F(BerryWatering, ARowIsWateredStepByStep) {
  ASSERT_FALSE(TerrainCollisionManager_CheckCollision(fieldSystem_, kX - 1, kZ));
  for (s32 i = 0; i < 2; i++) {
    patches_[50 + i] = {1, 2, 100, 0, 0, 0, 0, 10, 5, 0, 1};
    Patch(kX - i, kZ - 1, 50 + i);
  }
  Start();
  EXPECT_EQ(Hold(0, 2), 0u);
  EXPECT_EQ(patches_[50].moisture, 100);
  EXPECT_EQ(patches_[51].moisture, 10);
  // One step left, the patch ahead watered; no patch further left ends the
  // walk.
  EXPECT_GT(Hold(PAD_KEY_LEFT, 40), 0u);
  EXPECT_EQ(PlayerAvatar_GetXPos(fieldSystem_->playerAvatar), kX - 1);
  EXPECT_EQ(patches_[51].moisture, 100);
}

TEST_F(BerryWatering, ABlockedSideStepIsAnIdleFrame) {
  patches_[60] = {1, 2, 100, 0, 0, 0, 0, 10, 5, 0, 1};
  patches_[61] = patches_[60];
  Patch(kX, kZ - 1, 60);
  Patch(kX - 1, kZ - 1, 61);
  MapObjectMan_AddMapObject(fieldSystem_->mapObjMan, kX - 1, kZ, 0, 1, 0, fkit::kMapA);  // in the way
  Start();
  EXPECT_EQ(Hold(PAD_KEY_LEFT, 200), 1 + 91 + 1u);
  EXPECT_EQ(PlayerAvatar_GetXPos(fieldSystem_->playerAvatar), kX);
  EXPECT_EQ(patches_[61].moisture, 10);
}

// A patch's script run as common script 2000 from the patch object, or
// from none.
class BerryPatchScripts : public BerryPatchField {
 protected:
  void SetUp() override {
    BerryPatchField::SetUp();
    for (const char *f : {"a/0/1/0", "a/0/2/6"}) UseKitFile(f);
  }
  void Run(const fkit::FieldScript &script, MapObject *patch) {
    ASSERT_TRUE(ftest::WriteCommonScripts({script}));
    ScriptManager_Set(fieldSystem_, 2000, patch);
    ASSERT_GT(RunTasks(), 0u);
  }
  u16 &Var(u16 id) { return *VarsFlags_GetVarAddress(Vars(), id); }
  GameRecords *Records() { return SaveData_GetGameRecords(save_); }
};

// Mulch, planting and the reads go to the talked-to patch; planting counts
// in the records; a harvest fills the bag and scores; watering walks and
// ends with the script.
TEST_F(BerryPatchScripts, ThePatchScriptPlantsReadsWatersAndHarvests) {
  MapObject *a = Patch(kX, kZ - 1, 12);
  const u32 planted = GameRecords_GetRecordValue(Records(), 4);
  Run(fkit::FieldScript()
          .Cmd("SetBerryMulch", {96})
          .Cmd("PlantBerry", {149})
          .Cmd("GetBerryGrowthStage", {0x4001})
          .Cmd("GetBerryItemID", {0x4002})
          .Cmd("GetBerryMulchType", {0x4003})
          .Cmd("GetBerryMoisture", {0x4004})
          .Cmd("GetBerryYield", {0x4005})
          .Cmd("End"),
      a);
  EXPECT_EQ(patches_[12].berryId, 1);
  EXPECT_EQ(patches_[12].mulch, 2);
  EXPECT_EQ(GameRecords_GetRecordValue(Records(), 4), planted + 1);
  const u16 reads[] = {1, 149, 96, 2, 0};  // moisture 100 reads as wet, 2
  for (u16 i = 0; i < 5; i++) EXPECT_EQ(Var((u16)(0x4001 + i)), reads[i]) << "variable " << 0x4001 + i;

  patches_[12].moisture = 10;
  Run(fkit::FieldScript().Cmd("SetBerryWateringState", {0}).Cmd("SetBerryWateringState", {1}).Cmd("End"), a);
  EXPECT_EQ(patches_[12].moisture, 100) << "the patch ahead is watered";

  patches_[12] = {1, 5, 100, 0, 0, 0, 7, 80, 3, 2, 1};
  const u32 score = GameRecords_GetTrainerScore(Records());
  Run(fkit::FieldScript().Cmd("HarvestBerry").Cmd("End"), a);
  EXPECT_EQ(Bag_GetItemQuantity(SaveData_GetBag(save_), 149, HEAP_FIELD), 7);
  EXPECT_EQ(patches_[12].berryId, 0);
  EXPECT_GT(GameRecords_GetTrainerScore(Records()), score);
}

// Started without an object the script has no patch: reads give 0, a
// planting changes and counts nothing, with a line.
TEST_F(BerryPatchScripts, AScriptWithoutAPatchObjectDoesNothing) {
  Patch(kX, kZ - 1, 0);
  const u32 planted = GameRecords_GetRecordValue(Records(), 4);
  Var(0x4001) = 9;
  testing::internal::CaptureStderr();
  Run(fkit::FieldScript().Cmd("PlantBerry", {149}).Cmd("GetBerryItemID", {0x4001}).Cmd("HarvestBerry").Cmd("End"),
      nullptr);
  const std::string lines = testing::internal::GetCapturedStderr();
  EXPECT_NE(lines.find("a berry command without a patch object; nothing done"), std::string::npos) << lines;
  EXPECT_EQ(Var(0x4001), 0);
  EXPECT_EQ(patches_[0].berryId, 0);
  EXPECT_EQ(GameRecords_GetRecordValue(Records(), 4), planted);
}

} // namespace f_berry_patch_manager_test

namespace f_berry_patch_graphics_test {

using f_berry_patch_manager_test::BerryPatchField;
using f_berry_patch_manager_test::kX;
using f_berry_patch_manager_test::kZ;
constexpr u32 kNone = 0xFFFF, kPatchMovement = 47;

// The ids come from the kit's graphics table.
class BerryPatchGraphicsIds : public ftest::FTest {};

TEST_F(BerryPatchGraphicsIds, StagesGiveNothingTheSproutOrTheBerrysModel) {
  ftest::gAsserts = 0;
  const struct {
    u32 berry, stage, want;
  } cases[] = {{1, 0, kNone}, {1, 1, kNone}, {1, 2, 4096}, {9, 2, 4096}, {2, 3, 5006}, {2, 4, 5007}, {64, 5, 5194}};
  for (const auto &c : cases)
    EXPECT_EQ(BerryPatchGraphics_GetGraphicsResourceID(c.berry, c.stage), c.want) << c.berry << " " << c.stage;
  EXPECT_EQ(ftest::gAsserts, 0u);
  EXPECT_EQ(BerryPatchGraphics_GetGraphicsResourceID(1, 6), kNone);
  EXPECT_EQ(ftest::gAsserts, 1u);
}

// The object follows its patch frame by frame; changes sparkle, except
// the first sight, planting and a harvest. The sparkles are the field
// effect manager's (kind 28's counter), as the field map makes it.
TEST_F(BerryPatchField, APatchObjectShowsItsStageAndSparklesOnChanges) {
  patches_[70] = {1, 4, 100, 0, 0, 0, 0, 100, 5, 0, 1};
  FieldEffectManager *effects = FieldEffectManager_New(fieldSystem_, FIELD_EFFECT_RENDERER_SLOTS, HEAP_FIELD);
  ASSERT_NE(effects, nullptr);
  fieldSystem_->fieldEffMan = effects;
  FieldEffectManager_InitAnimManagerList(effects, 16);
  ov5_021DF488(effects, HEAP_FIELD, 4, 4, 4, 4, 0x800, 0x800);
  FieldEffectManager_InitRenderer(effects, BERRY_SPARKLE_COUNTER_KIND);
  auto *counter = (BerrySparkleCounter *)FieldEffectManager_GetRendererContext(effects, BERRY_SPARKLE_COUNTER_KIND);
  ASSERT_NE(counter, nullptr);
  // The field map's drawing set up, as its own start will do.
  MapObjectMan_SetStatusFlagOn(fieldSystem_->mapObjMan, MAP_OBJ_MAN_STATUS_GRAPHICS_READY);
  MapObject *o = MapObjectMan_AddMapObject(fieldSystem_->mapObjMan, kX + 2, kZ - 2, 0, BERRY_PATCH_GRAPHICS_ID,
                                           kPatchMovement, fkit::kMapA);
  MapObject_SetDataAt(o, 70, 0);
  // Every sparkle outlives the two frames of a show: each started one is
  // seen running by its slot and generation.
  std::set<std::pair<const void *, u32>> sparkles;
  OverworldAnimFunc sparkleTick = nullptr;
  auto Show = [&](u8 stage) {
    patches_[70].growthStage = stage;
    Frame();
    Frame();
    OverworldAnimManagerList *list = effects->animManagers;
    for (s32 i = 0; i < list->capacity; i++) {
      OverworldAnimManager *a = &list->slots[i];
      if (!OverworldAnimManager_IsActive(a)) continue;
      if (!sparkleTick) sparkleTick = a->tick;
      if (a->tick == sparkleTick) sparkles.insert({a, a->generation});
    }
  };
  Show(4);
  ASSERT_TRUE(MapObject_CheckStatusFlag(o, MAP_OBJ_STATUS_GRAPHICS_READY));
  EXPECT_EQ(BerryPatchGraphics_GetCurrentGraphicsResourceID(o), 5004u);  // berry 1, stage 4
  EXPECT_EQ(sparkles.size(), 0u);
  Show(5);
  EXPECT_EQ(BerryPatchGraphics_GetCurrentGraphicsResourceID(o), 5005u);
  EXPECT_EQ(sparkles.size(), 1u);
  EXPECT_TRUE(counter->enabled) << "the shared sparkle loaded";
  Show(2);  // the berries fell and regrow
  EXPECT_EQ(BerryPatchGraphics_GetCurrentGraphicsResourceID(o), 4096u);
  EXPECT_EQ(sparkles.size(), 2u);
  Show(5);
  BerryPatches_HarvestBerry(fieldSystem_, o);
  Frame();
  Frame();
  EXPECT_EQ(BerryPatchGraphics_GetCurrentGraphicsResourceID(o), kNone);
  const size_t beforeHarvest = sparkles.size();
  EXPECT_EQ(beforeHarvest, 3u);
  Show(0);
  EXPECT_EQ(sparkles.size(), beforeHarvest) << "the harvest did not sparkle";
  BerryPatches_PlantBerry(fieldSystem_, o, 149);
  Frame();
  Frame();
  Show(1);
  EXPECT_EQ(sparkles.size(), beforeHarvest) << "nor planting after it";
  Show(2);
  EXPECT_EQ(sparkles.size(), beforeHarvest + 1);
  EXPECT_NE(BerryPatchGraphics_GetGraphicsObject(o), nullptr);  // the sprout's billboard
  EXPECT_EQ(counter->count, 4) << "all four still running";
  FieldEffectManager_Free(effects);
  fieldSystem_->fieldEffMan = nullptr;
}

} // namespace f_berry_patch_graphics_test
