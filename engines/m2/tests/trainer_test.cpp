// Trainers over the kit's trainer archives and texts: records with the
// facility mapping, parties built from their entries, lines, and the class
// tables.
#include <cstring>
#include <string>

#include "m2_test.h"
#include "m2/misc_save.h"
#include "m2/game_data.h"
#include "m2/msgdata.h"
#include "m2/save_control.h"
#include "m2/services.h"
#include "m2/strbuf.h"
#include "m2/trainer_data.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

class Trainers : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    // Only the shared party is initialised here; the tests then load one trainer after another
    // into it.
    VoskParty_Init(&party_);
  }
  static u32 GetP(PartyVsk *c, u32 p) { return VoskParty_GetParam(c, p, nullptr); }
  // Keeps the low byte of each 16-bit character up to the end mark, which is right only for plain
  // ASCII text such as the kit's.
  static std::string Ascii(QJL_StrBuf *s) {
    std::string out;
    for (const u16 *c = QJL_StrBufGetStringPtr(s); *c != CHAR_EOM; c++) out += (char)*c;
    return out;
  }
  VoskParty party_;
};

TEST_F(Trainers, RecordsAndTheFacilityMapping) {
  // The index is the parameter number. Parameter 1 is the class, 7 the last of four items (11) and
  // 8 the AI flags (7); the last two come back below in the loaded setup.
  const u32 want[13] = {0, 0, 0, 2, 2, 5, 8, 11, 7, 1, 8, 50, 0};
  for (u32 p = 0; p < 13; p++) EXPECT_EQ(TrainerData_GetParam(1, p), want[p]) << p;
  // Ids 1280 and 1279 stand on either side of the border: 1280 is the first one tested that
  // belongs to the facility, and 1279 doesn't and reads class 0. Ids 1900 and 1905 share class 9,
  // so several ids can map to one class.
  struct Case {
    u32 id, trainerClass;
    bool facility;
  } cases[] = {{1905, 9, true}, {1900, 9, true}, {1920, 7, true}, {1280, 7, true}, {1279, 0, false}, {2, 3, false}};
  for (const Case &c : cases) {
    EXPECT_EQ(TrainerData_GetParam(c.id, 1), c.trainerClass) << c.id;
    EXPECT_EQ(TrainerUtil_IsIDBattleInst(c.id), c.facility) << c.id;
  }
  TrainerBattleSetup *t = TrainerBattleSetup_Create(0);
  // Trainer 1 takes his name from the text archive, so no game data are needed. The rival below
  // does need them, for the name in the save.
  TrainerUtil_LoadTrainer(nullptr, 1, t, 0);
  EXPECT_EQ(t->trainerId, 1u);
  EXPECT_EQ(t->aiFlags, 7u);
  EXPECT_EQ(t->items[3], 11u);
  EXPECT_EQ(Ascii(t->name), "Name1");
  // The rival's class takes the name kept in the save.
  mainBackupSystemInit(0, nullptr, nullptr);
  SaveControl *save = SaveControl_Create(0);
  const u16 rival[] = {'R', 'i', 'v', CHAR_EOM};
  copyRivalNameIntoHollowBlock((MiscBlock *)SaveControl_GetBlockPtr(save, SAVE_BLOCK_MISC), rival);
  GameData *data = GameData_Create(0);
  TrainerUtil_LoadTrainer(data, 6, t, 0);
  // The checks that follow read only the setup, so the game data can go first.
  GameData_Free(data);
  EXPECT_EQ(t->trainerClass, (u32)TRAINER_CLASS_RIVAL);
  EXPECT_EQ(Ascii(t->name), "Riv");
  TrainerBattleSetup_Free(t);
}

TEST_F(Trainers, PartiesAreBuiltTheSameWayEveryTime) {
  TrainerUtil_LoadParty(1, &party_, 0);
  ASSERT_EQ(VoskParty_GetVskCount(&party_), 2u);
  PartyVsk *a = VoskParty_GetVsk(&party_, 0), *b = VoskParty_GetVsk(&party_, 1);
  // Class 0 draws nothing: the seed 0 + 5 + 1 + 1 itself, on the female
  // base of ratio 31 - 2; the second entry keeps that base.
  EXPECT_EQ(GetP(a, 0), (7u << 8) + 29);
  // The second entry's seed is 255 + 7 + 1 + 1 = 264, so the value is 264 * 256 + 29 = 67613. The
  // first entry's is 7 * 256 + 29 = 1821.
  EXPECT_EQ(GetP(b, 0), ((255u + 7 + 1 + 1) << 8) + 29);
  EXPECT_EQ(VoskParty_GetSex(a), 1u);
  // Shifting out the low byte leaves the seed: 1821 >> 8 = 7, and 7 % 25 = 7.
  EXPECT_EQ(GetP(a, 112), (((7u << 8) + 29) >> 8) % 25);
  EXPECT_FALSE(VoskParty_IsRare(a));
  // The results fit difficulty * 31 / 255 rounded down: 5 gives 0 and 255 gives 31. In the table
  // further down, 8 gives 248 / 255 = 0 and 9 gives 279 / 255 = 1.
  for (u32 s = 0; s < 6; s++) {
    EXPECT_EQ(GetP(a, 70 + s), 0u);
    EXPECT_EQ(GetP(b, 70 + s), 31u);
  }
  EXPECT_EQ(GetP(a, 9), 255u);
  EXPECT_EQ(GetP(a, 158), 5u);
  // Loaded without VoskParty_Init and then compared byte for byte, so the load must fill the whole
  // party itself and draw nothing from a changing random state.
  VoskParty again;
  TrainerUtil_LoadParty(1, &again, 0);
  EXPECT_EQ(std::memcmp(&again, &party_, sizeof again), 0);
  // Trainers 4 and 5 differ only by their ids.
  TrainerUtil_LoadParty(4, &party_, 0);
  TrainerUtil_LoadParty(5, &again, 0);
  // The trainer's id is part of the seed, so equal entries still give different creatures.
  EXPECT_NE(GetP(VoskParty_GetVsk(&party_, 0), 0), GetP(VoskParty_GetVsk(&again, 0), 0));
  // Difficulty 8 gives individual values of 0, 9 of 1.
  struct Case {
    // A 0 under moves means that the number of moves isn't checked. Trainer 8 has no entries, and
    // his party must come out empty.
    u32 trainer, iv, moves, friendship, item, ability, count;
  } cases[] = {{2, 0, 1, 255, 0, 65, 1}, {3, 1, 2, 0, 7, 65, 1}, {7, 0, 0, 255, 0, 10, 6}, {8, 0, 0, 0, 0, 0, 0}};
  for (const Case &c : cases) {
    TrainerUtil_LoadParty(c.trainer, &party_, 0);
    // An assert, because the reads below need a first creature to exist.
    ASSERT_EQ(VoskParty_GetVskCount(&party_), c.count) << c.trainer;
    if (!c.count) continue;
    PartyVsk *m = VoskParty_GetVsk(&party_, 0);
    EXPECT_EQ(GetP(m, 70), c.iv) << c.trainer;
    EXPECT_EQ(GetP(m, 9), c.friendship) << c.trainer;
    EXPECT_EQ(GetP(m, 6), c.item) << c.trainer;
    EXPECT_EQ(GetP(m, 10), c.ability) << c.trainer;
    if (c.moves) {
      u32 known = 0;
      // Counts the filled ones among the four move slots, parameters 54 to 57.
      for (u32 s = 0; s < 4; s++) known += GetP(m, 54 + s) != 0;
      EXPECT_EQ(known, c.moves) << c.trainer;
    }
  }
  TrainerUtil_LoadParty(2, &party_, 0);
  EXPECT_EQ(GetP(VoskParty_GetVsk(&party_, 0), 54), 33u);
  // The seed sits above bit 8, so the low byte shows the base alone: 121 is 120 with bit 0 set.
  EXPECT_EQ(GetP(VoskParty_GetVsk(&party_, 0), 0) & 0xFF, 121u);  // the female class's base, ability bit set
}

TEST_F(Trainers, Lines) {
  struct Case {
    u32 trainer, type;
    // Checked apart from the text because the two can differ: for trainer 1281, type 0 is reported
    // as missing but still loads a line, and type 8 is reported as present but loads nothing.
    bool exists;
    const char *text;  // nullptr: the buffer is left as it was
  } cases[] = {{1, 0, true, "T1 start"}, {1, 2, true, "T1 two"}, {1, 1, false, ""},      {2, 1, true, "T2 one"},
               {3, 0, false, ""},        {4, 0, true, "T4 zero"}, {0, 0, false, ""},      {9, 0, false, ""},
               {1281, 0, false, "Win1"}, {1281, 1, true, "Lose1"}, {1281, 8, true, nullptr}};
  QJL_StrBuf *s = QJL_StrBufCreate(32, 0);
  for (const Case &c : cases) {
    EXPECT_EQ(TrainerMsg_CheckExists(c.trainer, c.type, 0), c.exists) << c.trainer << "/" << c.type;
    // Refilled for each case, so a load that empties the buffer can be told from one that leaves
    // it alone.
    const u16 before[] = {'o', 'l', 'd', CHAR_EOM};
    QJL_StrBufLoadString(s, before);
    TrainerMsg_Load(c.trainer, c.type, s, 0);
    EXPECT_EQ(Ascii(s), c.text ? c.text : "old") << c.trainer << "/" << c.type;
  }
  QJL_StrBufFree(s);
}

TEST_F(Trainers, ClassTables) {
  EXPECT_EQ(GetTrSpriteBaseDatID(5, 0), 5u);
  EXPECT_EQ(GetTrSpriteBaseDatID(236, 0), 0u);
  EXPECT_EQ(GetTrSpriteBaseDatID(4, 1), 2u);
  EXPECT_EQ(GetTrSpriteBaseDatID(65, 1), 0u);   // female, no back sprite
  EXPECT_EQ(GetTrSpriteBaseDatID(100, 1), 1u);  // male, no back sprite
  EXPECT_EQ(GetTrainerClassSpecialId(10), 0u);
  EXPECT_EQ(GetTrainerClassSpecialId(38), 28u);
  EXPECT_EQ(GetTrainerClassSpecialId(5), 29u);
  EXPECT_EQ(GetTrainerClassBGMGroupId(12), 2u);
  EXPECT_EQ(GetTrainerClassBGMGroupId(5), 15u);
  EXPECT_EQ(GetTrainerClassBattlePedestal(12), 2u);
  EXPECT_EQ(GetTrainerClassBattlePedestal(5), 20u);
  // Class 145 replaces the background passed in; class 144 gets its own 3 back.
  EXPECT_EQ(CheckOverridenTrainerBattleBG(145, 3), 77u);
  EXPECT_EQ(CheckOverridenTrainerBattleBG(144, 3), 3u);
  EXPECT_EQ(GetTrainerClassEyeBGMID(7), 1007u);
  EXPECT_EQ(TrainerClass_GetSex(3), 1u);
  EXPECT_EQ(TrainerClass_GetSex(300), 0u);
}

} // namespace
