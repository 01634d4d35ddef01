// The day care on the kit's zone: two creatures left there gain a point of
// experience for each step the player walks through the field, the egg
// check finds an egg on a seventeenth step, the egg taken joins the party
// with the values the couple passes, and the saved game holds it all.
#include <cstring>
#include <vector>

#include "host/speed.h"
#include "kit_field_fixture.h"

#include "m2/bag_save.h"
#include "m2/daycare_save.h"
#include "m2/event_work.h"
#include "m2/field_daycare.h"
#include "m2/field_player.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/player_info.h"
#include "m2/save_control.h"
#include "m2/services.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"

namespace daycare_walk_test {

using namespace QZ_NS;

constexpr u32 kPlayer = 0x12345678, kFatherTrainer = 0x0BADF00D;
constexpr u64 kFemale = 0x00000010, kMale = 0x000000F0;
constexpr u32 kSaveDayCare = 50, kSaveParty = 26;

class DayCareWalk : public m2test::KitFieldTest {
 protected:
  void SetUp() override {
    KitFieldTest::SetUp();
    for (const char *a : {"a/0/1/6", "a/0/1/7", "a/0/1/8", "a/0/2/1", "a/0/2/4", "a/3/0/2", "a/0/2/0", "a/1/2/4"})
      UseKitArchive(a);
    QVL_PersonalInit(0);
    gd_ = GSYS_GetGameData(&sys_);
    setIDAsUInt(GetGameDataPlayerInfo(gd_), kPlayer);
    savedSpeed_ = SIM_UISettingGet("walkspeed");
    SIM_UISettingSet("walkspeed", 4);  // two-frame walks
    Open(0, 4, 4);
    actor_ = FieldPlayer_GetActor(Field_GetPlayer(field_));
  }
  void TearDown() override {
    SIM_UISettingSet("walkspeed", savedSpeed_);
    KitFieldTest::TearDown();
  }
  static u32 Get(PartyVsk *c, u32 p) { return VoskParty_GetParam(c, p, nullptr); }
  static void Set(PartyVsk *c, u32 p, u32 v) { VoskParty_SetParam(c, p, &v); }
  VoskParty *Party() { return GameData_GetParty(gd_); }
  DayCareSave *Block() { return getDaycareBlockAddress(GameData_GetSaveControl(gd_)); }
  PartyVsk *Give(u16 species, u64 pid, u32 trainer, u32 item, std::vector<u32> moves, u32 ivBase) {
    PartyVsk *c = VoskParty_NewVsk(species, 20, trainer, 0, pid, GAMESYS_HEAP);
    Set(c, 6, item);
    for (u32 s = 0; s < 4; s++) VoskParty_SetMove(c, s < moves.size() ? moves[s] : 0, s);
    for (u32 j = 0; j < 6; j++) Set(c, 70 + j, ivBase + j);
    VoskParty_AddVsk(Party(), c);
    QJL_HeapFree(c);
    return VoskParty_GetVsk(Party(), VoskParty_GetVskCount(Party()) - 1);
  }
  // A frame of the field and the game system's checks after it.
  void FrameWithChecks(u32 keys) {
    ASSERT_FALSE(Frame(keys));
    GSYS_FeedEventsFromProvider(&sys_, sys_.provider, sys_.providerWork);
    ASSERT_EQ(GSYS_GetNowEvent(&sys_), nullptr);
  }
  // One step right or back left between the start tile and the wall.
  void Step() {
    const s32 from = GetGPosX(actor_);
    const u32 key = from == 4 ? KEY_RIGHT : KEY_LEFT;
    for (u32 i = 0; i < 30 && GetGPosX(actor_) == from; i++) FrameWithChecks(key);
    ASSERT_NE(GetGPosX(actor_), from);
    for (u32 i = 0; i < 30 && !IsAllActorAcmdFinished(actor_); i++) FrameWithChecks(0);
  }
  GameData *gd_ = nullptr;
  FieldActor *actor_ = nullptr;
  int savedSpeed_ = 0;
};

TEST_F(DayCareWalk, StepsGrowTheCoupleFindAnEggAndTheSaveKeepsIt) {
  FieldDayCare *care = Field_GetDayCare(field_);
  ASSERT_NE(care, nullptr);
  Give(1, kMale, kPlayer, 0, {}, 5);  // the one who walks
  Give(29, kFemale, kPlayer, 0, {1, 2}, 21);
  Give(32, kMale, kFatherTrainer, 291, {20, 21, 100}, 11);
  const u32 motherXp = Get(VoskParty_GetVsk(Party(), 1), 8), fatherXp = Get(VoskParty_GetVsk(Party(), 2), 8);
  DayCare_AddVsk(care, Party(), 1);
  DayCare_AddVsk(care, Party(), 1);
  ASSERT_EQ(VoskParty_GetVskCount(Party()), 1u);
  // Different species of different trainers, with the lucky item: 80.
  BagSave_AddItem(GameData_GetBag(gd_), DAYCARE_LUCKY_ITEM, 1);
  ASSERT_EQ(DayCare_CalcEggSpawnChance(care), 80u);

  u32 steps = 0;
  while (!DayCare_CheckSpawnFlag(care) && steps < 17 * 120) {
    ASSERT_NO_FATAL_FAILURE(Step());
    steps++;
    ASSERT_EQ(DayCareSave_GetRuvStepCounter(Block(), 0), steps);
    ASSERT_EQ(DayCareSave_GetRuvStepCounter(Block(), 1), steps);
  }
  ASSERT_EQ(DayCare_CheckSpawnFlag(care), 1u);
  EXPECT_EQ(steps % 17, 0u) << "found on a check: " << steps;
  EXPECT_EQ(*EventWork_GetWkPtr(GameData_GetEventWork(gd_), DAYCARE_EGG_WORK), 1);
  EXPECT_EQ(DayCare_CalcLevelGain(care, 0), DayCare_CalcNewLevel(care, 0) - 20);

  // The egg from the seed whose draws the egg tests work out by hand:
  // species 29, nature 17, ability slot 0, values 21, 30, 13, 24, 28, 12
  // by parameters 70-75, the father's egg moves 20 and 21.
  Block()->seedHigh = 0x01234567;
  Block()->seedLow = 0x89ABCDEF;
  DayCare_Breed(care, Party());
  ASSERT_EQ(VoskParty_GetVskCount(Party()), 2u);
  PartyVsk *egg = VoskParty_GetVsk(Party(), 1);
  EXPECT_EQ(Get(egg, 76), 1u);
  EXPECT_EQ(Get(egg, 5), 29u);
  EXPECT_EQ(Get(egg, 112), 17u);
  EXPECT_EQ((Get(egg, 0) >> 16) & 1, 0u);
  EXPECT_EQ(Get(egg, 7), kPlayer);
  const u32 ivs[6] = {21, 30, 13, 24, 28, 12};
  for (u32 j = 0; j < 6; j++) EXPECT_EQ(Get(egg, 70 + j), ivs[j]) << 70 + j;
  for (u32 s = 0; s < 4; s++) EXPECT_EQ(Get(egg, 54 + s), (s == 0 ? 20u : s == 1 ? 21u : 0u)) << s;
  EXPECT_EQ(DayCare_CheckSpawnFlag(care), 0u);
  EXPECT_EQ(*EventWork_GetWkPtr(GameData_GetEventWork(gd_), DAYCARE_EGG_WORK), 0);
  EXPECT_NE(DayCareSave_GetSeed(Block()), 0x0123456789ABCDEFull) << "a new seed";

  // The father goes home with a point for each step; the mother stays.
  DayCare_RemoveVsk(care, 1, Party());
  ASSERT_EQ(VoskParty_GetVskCount(Party()), 3u);
  EXPECT_EQ(Get(VoskParty_GetVsk(Party(), 2), 8), fatherXp + steps);
  EXPECT_EQ(DayCare_GetVskCount(care), 1u);
  EXPECT_EQ(DayCare_CalcNewLevel(care, 0), CalcLevelByExp(29, 0, motherXp + steps));

  // Saved through the game data, then read back from the card: both
  // copies hold the party with the egg and the day care with the mother.
  GameData_StartSave(gd_);
  u32 r = 0;
  for (u32 n = 0; n < 10000 && (n == 0 || r == SAVE_STEP_CONTINUE || r == SAVE_STEP_HEAD_WRITTEN); n++) r = GameData_UpdateSave(gd_);
  ASSERT_EQ(r, (u32)SAVE_STEP_DONE);
  SaveControl *save = GameData_GetSaveControl(gd_);
  for (u32 copy = 0; copy < 2; copy++) {
    SCOPED_TRACE(copy);
    VoskParty party;
    ASSERT_TRUE(SaveControl_ReadBlockCopy(save, kSaveParty, copy, &party, sizeof party));
    ASSERT_EQ(VoskParty_GetVskCount(&party), 3u);
    PartyVsk *saved = VoskParty_GetVsk(&party, 1);
    EXPECT_EQ(Get(saved, 76), 1u);
    EXPECT_EQ(Get(saved, 0), Get(egg, 0));
    for (u32 j = 0; j < 6; j++) EXPECT_EQ(Get(saved, 70 + j), ivs[j]);
    DayCareSave block;
    ASSERT_TRUE(SaveControl_ReadBlockCopy(save, kSaveDayCare, copy, &block, sizeof block));
    EXPECT_EQ(DayCareSave_GetRuvCount(&block), 1u);
    EXPECT_EQ(DayCareSave_GetRuvStepCounter(&block, 0), steps);
    EXPECT_EQ(Get(DayCareSave_GetRuv(&block, 0), 5), 29u);
    EXPECT_EQ(DayCareSave_CheckSpawnFlag(&block), 0u);
    EXPECT_EQ(DayCareSave_GetSeed(&block), DayCareSave_GetSeed(Block()));
  }
}

} // namespace daycare_walk_test
