// Opponent trainers from the kit's records: parties built the same way each
// time, class tables, battle messages, and records whose counts, formats or
// classes lie outside their files and tables.
#include <string>

#include "testsupport/capture.h"
#include "creature_test.h"
#include "m1/std.h"
#include "m1/strbuf.h"
#include "m1/trainer_battle_setup.h"
#include "m1/trainer_data.h"

using namespace QZ_NS;

namespace m1_trainer_data_test {

class Trainers : public m1test::CreatureTest {
 protected:
  // The generator's last of `draws` draws from `seed`, or the seed.
  static u32 Draw(u32 seed, u32 draws) {
    MATHRandContext32 c;
    MATH_InitRand32(&c, seed);
    u32 r = seed;
    for (u32 i = 0; i < draws; i++) r = MATH_Rand32(&c, 0x10000);
    return r;
  }
  static std::u16string Text(QJL_StrBuf *b) {
    const u16 *c = QJL_StrBufGetStringPtr(b);
    return std::u16string(c, c + QJL_StrBufGetCharCount(b));
  }
};

TEST_F(Trainers, APartyIsTheSameEveryTime) {
  VoskParty *party = VoskParty_Create(0);
  TrainerUtil_LoadParty(1, party, 0);
  ASSERT_EQ(VoskParty_GetVskCount(party), 2);
  // Base 120 for class 5's sex; the first entry asks for a male of ratio 31
  // with the first ability: 31 + 2, bit 0 cleared; the second keeps it.
  struct Case {
    u32 seed, species, level, iv;
  } cases[] = {{255 + 10 + 1 + 1, 1, 10, 31}, {100 + 12 + 2 + 1, 2, 12, 12}};
  for (s32 i = 0; i < 2; i++) {
    PartyVsk *r = VoskParty_GetVsk(party, i);
    const u32 pid = (Draw(cases[i].seed, 5) << 8) + 32;
    EXPECT_EQ(Get(r, 0), pid) << i;
    EXPECT_EQ(Get(r, 5), cases[i].species);
    EXPECT_EQ(Get(r, 158), cases[i].level);
    EXPECT_EQ(Get(r, 70), cases[i].iv);
    EXPECT_EQ(Get(r, 75), cases[i].iv);
    EXPECT_EQ(Get(r, 112), (pid >> 8) % 25);
    EXPECT_EQ(Get(r, 9), 255u);
    EXPECT_FALSE(VoskParty_IsRare(r));
  }
  VoskParty *again = VoskParty_Create(0);
  TrainerUtil_LoadParty(1, again, 0);
  EXPECT_EQ(Get(VoskParty_GetVsk(again, 1), 0), Get(VoskParty_GetVsk(party, 1), 0));
  // Class 0 draws nothing; format 3 brings an item and moves; move 218
  // leaves no friendship; the hidden ability of form 1.
  TrainerUtil_LoadParty(2, party, 0);
  PartyVsk *r = VoskParty_GetVsk(party, 0);
  EXPECT_EQ(Get(r, 0), (25u << 8) + 136);
  EXPECT_EQ(Get(r, 6), 50u);
  EXPECT_EQ(Get(r, 54), 218u);
  EXPECT_EQ(Get(r, 55), 5u);
  EXPECT_EQ(Get(r, 9), 0u);
  EXPECT_EQ(Get(r, 111), 1u);
  EXPECT_EQ(Get(r, 10), 23u);
  EXPECT_EQ(Get(r, 70), 0u);
  QJL_HeapFree(again);
  QJL_HeapFree(party);
}

TEST_F(Trainers, RecordsOutsideTheirFilesAndTables) {
  VoskParty *party = VoskParty_Create(0);
  CaptureStderr();
  TrainerUtil_LoadParty(3, party, 0);
  const std::string err = CapturedStderr();
  EXPECT_EQ(VoskParty_GetVskCount(party), 2);
  EXPECT_EQ(Get(VoskParty_GetVsk(party, 1), 5), 2u);
  EXPECT_NE(err.find("qzport: trainer 3: party format 9 is none of 0-3; read as 0"), std::string::npos) << err;
  EXPECT_NE(err.find("qzport: trainer 3: a party of 8 in a file of 20 bytes; 2 of them are read"), std::string::npos);
  TrainerUtil_LoadParty(4, party, 0);  // a class past the sex table: base 136
  EXPECT_EQ(Get(VoskParty_GetVsk(party, 0), 0) & 0xFF, 136u);
  EXPECT_EQ(TrainerClass_GetSex(200), 0u);
  TrainerUtil_LoadParty(0, party, 0);
  EXPECT_EQ(VoskParty_GetVskCount(party), 0);
  QJL_HeapFree(party);
  EXPECT_EQ(TrainerData_GetParam(1, 1), 5u);
  EXPECT_EQ(TrainerData_GetParam(1, 4), 17u);
  EXPECT_EQ(TrainerData_GetParam(1, 8), 7u);
  EXPECT_EQ(TrainerData_GetParam(1, 12), 0u);
  struct Case {
    u32 cls, special, bgm, pedestal;
  } classes[] = {{5, 0, 3, 9}, {6, 28, 12, 17}, {0, 28, 12, 17}};
  for (const Case &c : classes) {
    EXPECT_EQ(GetTrainerClassSpecialId(c.cls), c.special) << c.cls;
    EXPECT_EQ(GetTrainerClassBGMGroupId(c.cls), c.bgm);
    EXPECT_EQ(GetTrainerClassBattlePedestal(c.cls), c.pedestal);
  }
}

TEST_F(Trainers, MessagesByTrainerAndKind) {
  EXPECT_TRUE(TrainerMsg_CheckExists(1, 2, 0));
  EXPECT_TRUE(TrainerMsg_CheckExists(2, 1, 0));
  EXPECT_FALSE(TrainerMsg_CheckExists(1, 5, 0));  // past another trainer's entry
  EXPECT_FALSE(TrainerMsg_CheckExists(3, 0, 0));  // an offset past the list
  QJL_StrBuf *b = QJL_StrBufCreate(32, 0);
  TrainerMsg_Load(1, 5, b, 0);
  EXPECT_EQ(Text(b), u"T1 K5");
  TrainerMsg_Load(1, 2, b, 0);
  EXPECT_EQ(Text(b), u"T1 K2");
  TrainerMsg_Load(0, 0, b, 0);
  EXPECT_EQ(Text(b), u"");
  QJL_StrBufFree(b);
}

// A trainer side takes the record's class, AI flags and items and the name
// file's string; a trainer past the name file has an empty name, and the
// side's sentences start cleared.
TEST_F(Trainers, ATrainerSideFromItsRecordAndName) {
  const u16 before = QJL_HeapGetAllocationCount(0);
  struct Case {
    u32 trainer, trainerClass;
    std::u16string name;
  } cases[] = {{1, 5, u"ALDA"}, {4, 200, u"DUNE"}, {9, 0, u""}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.trainer);
    TrainerBattleSetup *s = TrainerBattleSetup_Create(0);
    s->sentences[1].type = 3;
    TrainerUtil_LoadTrainer(c.trainer, s, 0);
    EXPECT_EQ(s->trainerId, c.trainer);
    EXPECT_EQ(s->trainerClass, c.trainerClass);
    EXPECT_EQ(s->aiFlags, c.trainer < 5 ? 7u : 0u);
    EXPECT_EQ(s->items[0], c.trainer < 5 ? 17 : 0);
    EXPECT_EQ(s->items[1], 0);
    EXPECT_EQ(Text(s->name), c.name);
    for (const QMSData &q : s->sentences) EXPECT_EQ(q.type, QMS_NONE);
    TrainerBattleSetup_Free(s);
  }
  EXPECT_EQ(QJL_HeapGetAllocationCount(0), before);
}

} // namespace m1_trainer_data_test
