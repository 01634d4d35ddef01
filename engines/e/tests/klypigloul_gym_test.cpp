// The candle gym on the kit's continued field: the candles of the saved
// record stand at their trainers, fogged dark around them; talking to a
// trainer whose script puts out his candle shrinks it away over four
// frames, changes his sprite and saves it out.
#include "e/fog.h"
#include "e/gymmick.h"
#include "e/map_prop.h"
#include "e/system.h"
#include "kit_gyms.h"
#include "saved_gym.h"
#include "script_commands.h"

using namespace QZ_NS;
using ekit::Script;

namespace e_klypigloul_gym_test {

class CandleGym : public etest::ScriptCommands {
 protected:
  // Left empty on purpose: the candle record must be in the save before the game continues, so
  // each test calls Enter with its bytes first. Until then fs_ is not set.
  void SetUp() override {}
  // Trainer 2 stands where map A's person does (with its script), the
  // player below him facing up; 3 to 5 further along the row.
  void Enter(const std::vector<u8> &out) {
    ContinuedField::SetUp();
    etest::CopyKitArchives({ekit::kMessageArchive});
    const Location at = {ekit::kMapA, -1, ekit::kMapAPersonX, ekit::kMapAPersonZ + 1, DIR_NORTH};
    std::vector<romfix::ESavedMapObject> objects = {SavedPlayer(at)};
    for (u16 id = 2; id <= 5; id++) {
      romfix::ESavedMapObject t;
      t.flags = MAP_OBJ_ACTIVE;
      t.id = id, t.mapId = ekit::kMapA, t.spriteId = 3;
      t.script = id == 2 ? ekit::kMapAPersonScript : 0;
      t.facing = t.nextFacing = DIR_SOUTH;
      // Trainers 2 to 5 stand two tiles apart, at offsets 0, 2, 4 and 6 from the person's column.
      // Only trainer 2 has a script to talk to.
      t.x = t.initialX = (int16_t)(ekit::kMapAPersonX + 2 * (id - 2)), t.z = t.initialZ = ekit::kMapAPersonZ;
      objects.push_back(t);
    }
    ASSERT_NO_FATAL_FAILURE(ContinueAt(at, objects, [&](romfix::ESaveGame &g) {
      etest::PutGymRecord(g, GYMMICK_KLYPIGLOUL, out);
    }));
    fs_ = sFieldSysPtr;
  }
  MapProp *Candle(u32 i) {
    for (u8 slot = 0, n = 0; slot < 32; slot++) {
      // Counts only active props with the candle's model, since n++ runs last in the condition;
      // other props in between do not shift the index. Culled candles still count, and null means
      // there are fewer than i + 1.
      MapProp *p = MapPropManager_GetMapPropByIndex(fs_->mapProps, slot);
      if (p->active && p->modelId == ekit::kCandleModel && n++ == i) return p;
    }
    return nullptr;
  }
  MapObject *Trainer(u32 id) { return MapObjectManager_GetFirstActiveObjectByID(fs_->mapObjectManager, id); }
};

TEST_F(CandleGym, TheSavedCandlesStandAtTheirTrainersInTheFog) {
  ASSERT_NO_FATAL_FAILURE(Enter({1, 0, 1, 0}));
  for (u32 i = 0; i < 4; i++) {
    ASSERT_NE(Candle(i), nullptr) << i;
    // A record byte of 1 means the candle is out: it keeps its prop but is culled. The bytes 1, 0,
    // 1, 0 therefore hide indices 0 and 2.
    EXPECT_EQ(Candle(i)->culled, i % 2 == 0 ? 1u : 0u) << "candles 1 and 3 only";
    // Candle i belongs to the trainer with id 2 + i; the height is not compared.
    const VEC_Vec *at = MapObject_GetPositionVector(Trainer(2 + i));
    EXPECT_EQ(Candle(i)->translation.x, at->x) << i;
    EXPECT_EQ(Candle(i)->translation.z, at->z) << i;
  }
  EXPECT_TRUE(Fog_CheckActive(fs_->fog));
  EXPECT_EQ(Fog_GetSlope(fs_->fog), 10);
  EXPECT_EQ(Fog_GetColorRGB(fs_->fog), 0);
  EXPECT_EQ(fs_->effectDepthBias, 256);
}

TEST_F(CandleGym, ATrainersScriptPutsOutHisCandleOverFourFramesAndItIsSaved) {
  ASSERT_NO_FATAL_FAILURE(Enter({0, 0, 0, 0}));
  // The bank vector reaches up to the hidden item bank, and only member 0 and map A's bank are
  // filled. The archive has to be written before A is pressed, as the talk starts the script from
  // it.
  std::vector<romfix::Bytes> members(ekit::kHiddenItemScriptBank + 1);
  members[0] = romfix::Bytes(12, ekit::kScriptHeaderByte);
  const Script trainer = Script().Cmd("LockAll").Cmd("ExtinguishKlypigloulGymCandle", {1}).Cmd("ReleaseAll").Cmd("End");
  members[ekit::kMapAScriptBank] = romfix::ScriptFile(std::vector<Script>{Script().Cmd("End"), trainer});
  ASSERT_TRUE(romfix::WriteFile(ekit::ArchivePath(ekit::kFieldScriptArchive), romfix::Varc(members)));
  e_field_system_test::sSoundsHeard.clear();
  etest::Press(0);
  // A pass without keys first, so that A counts as newly pressed on the next one.
  MainLoopPass();
  etest::Press(PAD_BUTTON_A);
  MainLoopPass();
  etest::Press(0);
  ASSERT_NE(fs_->task, nullptr) << "A at the trainer started nothing";
  std::vector<FX_fx32> scales;
  for (u32 i = 0; i < 200 && !(FieldSystem_IsFieldMapRunning(fs_) && !fs_->task); i++) {
    MainLoopPass();
    const FX_fx32 s = MapProp_GetScale(Candle(0))->x;
    // Only changes are kept, so a scale that lasts several passes appears once.
    if (scales.empty() || scales.back() != s) scales.push_back(s);
  }
  ASSERT_TRUE(FieldSystem_IsFieldMapRunning(fs_) && !fs_->task);
  // Scales are fixed point with 4096 as 1: 4096 / 2 = 2048, 4096 / 3 = 1365 rounded down, 4096 / 4
  // = 1024. The last step culls the candle and leaves its scale at 1024.
  EXPECT_EQ(scales, (std::vector<FX_fx32>{4096, 2048, 1365, 1024})) << "a half, a third, a quarter, gone";
  EXPECT_EQ(Candle(0)->culled, 1u);
  EXPECT_EQ(Candle(1)->culled, 0u);
  // The same byte Enter fills, so a game continued from this save would find the candle out.
  EXPECT_EQ(Save_GetGymmickPtr(fs_->saveData)->data[0], 1);
  EXPECT_EQ(MapObject_GetSpriteID(Trainer(2)), 250u);
  EXPECT_EQ(e_field_system_test::sSoundsHeard, std::vector<u16>{2308});
}

TEST_F(CandleGym, NoSpottingTrainerPutsOutNoCandle) {
  ASSERT_NO_FATAL_FAILURE(Enter({0, 0, 0, 0}));
  // The command reports the missing trainer on stderr, so the capture must begin before the script
  // runs.
  testing::internal::CaptureStderr();
  Run(Script().Cmd("BindKlypigloulGymCandleToTrainerSprite").Cmd("ExtinguishKlypigloulGymCandle", {0}).Cmd("End"));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("the candle gym's trainer (attribute 30) has no candle"), std::string::npos) << err;
  EXPECT_EQ((std::vector<u8>(Save_GetGymmickPtr(fs_->saveData)->data, Save_GetGymmickPtr(fs_->saveData)->data + 4)),
            (std::vector<u8>{0, 0, 0, 0}));
  // Neither the saved bytes nor the props may change when the lookup fails.
  for (u32 i = 0; i < 4; i++) EXPECT_EQ(Candle(i)->culled, 0u);
}

} // namespace e_klypigloul_gym_test
