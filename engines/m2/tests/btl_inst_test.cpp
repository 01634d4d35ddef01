// The battle facilities' trainers: teams built from a trainer's candidate
// list with their duplicate rules, creatures from their records, and the
// set-ups of the facility battles.
#include <cstring>
#include <set>

#include "m2_test.h"
#include "m2/btl_inst.h"
#include "m2/btl_setup.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/ovl.h"
#include "m2/random.h"
#include "m2/save_control.h"
#include "m2/strbuf.h"
#include "m2/trainer_data.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"

using namespace QZ_NS;
using m2test::M2Test;
using romfix::Bytes;

namespace {

// The parts of a candidate that the tests vary; Archives fills in the rest with fixed values.
struct Cand {
  u16 species;
  u16 item;
  // One bit for each stat that shares the 510 effort points: 0x07 gives three stats 170 each, 0x3F
  // gives six 85 each, and 0x01 gives one stat 510, capped at 255.
  u8 effortMask;
  u16 move0;
};

// Low byte first: 0x1234 is stored as 0x34, 0x12.
void Add16(Bytes &b, u32 v) {
  b.push_back((u8)v);
  b.push_back((u8)(v >> 8));
}

// The console's LZ format with literals only: what the decoder reads back.
Bytes Lz8(const Bytes &plain) {
  // The header is the type byte 0x10 and the plain size in 24 bits, low byte first.
  Bytes out = {0x10, (u8)plain.size(), (u8)(plain.size() >> 8), (u8)(plain.size() >> 16)};
  for (size_t i = 0; i < plain.size(); i += 8) {
    // A zero flag byte marks the next eight bytes as literals. A trainer with four candidates is
    // 12 bytes plain: 4 of header, 1 + 8, then 1 + 4 make 18, padded to 20.
    out.push_back(0);
    for (size_t j = i; j < i + 8 && j < plain.size(); j++) out.push_back(plain[j]);
  }
  while (out.size() % 4) out.push_back(0);
  return out;
}

class BtlInst : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    initTableArea(0);
    gd_ = StartGameData();
    QJL_HeapCreateChild(1, GAMESYS_EVENT_HEAP, GAMESYS_EVENT_HEAP_SIZE);
    std::memset(&sys_, 0, sizeof sys_);
    sys_.gameData = gd_;
    // The fixed seed makes the teams the same on each run, while later draws within a test still
    // differ from one another.
    MATH_InitRand32(&rng_, 12345);
  }
  void TearDown() override {
    GameData_Free(gd_);
    SaveControl_Free();
    M2Test::TearDown();
  }
  // Candidates 0.. of the creature archive, and trainers whose lists name
  // them: trainer t is member t + 1 of the trainer archive.
  static void Archives(const std::vector<Cand> &cands, const std::vector<std::vector<u16>> &lists, u16 cls = 7) {
    // Member 0 is a blank of four zero bytes, which is what shifts trainer t to member t + 1.
    std::vector<Bytes> creatures, trainers(1, Lz8(Bytes(4, 0)));
    for (const Cand &c : cands) {
      Bytes b;
      Add16(b, c.species);
      // Four moves: the candidate's own, then 33, then two empty places. With species, mask,
      // nature, item and the closing zero the record comes to 16 bytes.
      for (u32 m : {(u32)c.move0, 33u, 0u, 0u}) Add16(b, m);
      b.push_back(c.effortMask);
      b.push_back(5);  // nature
      Add16(b, c.item);
      Add16(b, 0);
      creatures.push_back(b);
    }
    for (const auto &l : lists) {
      Bytes t;
      // A trainer is its class, the number of candidates and then their indices, 16 bits each.
      Add16(t, cls);
      Add16(t, (u32)l.size());
      for (u16 n : l) Add16(t, n);
      trainers.push_back(Lz8(t));
    }
    std::filesystem::create_directories("a/2/1");
    ASSERT_TRUE(romfix::WriteFile("a/2/1/1", romfix::Varc(creatures)));
    ASSERT_TRUE(romfix::WriteFile("a/2/1/2", romfix::Varc(trainers)));
  }
  // Builds a team for trainer 0 with 12 as each individual value. The result is TRUE when the
  // distinct-item rule had to be given up. The loaded member is needed only during the call and is
  // freed here.
  BOOL Team(u32 count, BtlInstVoskel *out, const u16 *exSpecies = nullptr, const u16 *exItems = nullptr,
            BtlInstTeamInfo *info = nullptr) {
    void *member = BtlInst_LoadTrainerData(BTL_INST_ARC_TRAINERS, 0, 0);
    const BOOL dropped = BtlInst_MakeRomTeam(member, 0, out, count, BTL_INST_ARC_VOSKELS, exSpecies, exItems, info,
                                             &rng_, 12, 0);
    QJL_HeapFree(member);
    return dropped;
  }
  static u32 Get(PartyVsk *c, u32 p) { return VoskParty_GetParam(c, p, nullptr); }
  // The caller frees the party. The creatures are all species 1, so only their levels tell them
  // apart.
  VoskParty *PartyOfLevels(std::initializer_list<u32> levels) {
    VoskParty *p = VoskParty_Create(0);
    for (u32 l : levels) {
      PartyVsk *c = VoskParty_NewVsk(1, (u16)l, 1, 0, 0, 0);
      VoskParty_AddVsk(p, c);
      QJL_HeapFree(c);
    }
    return p;
  }
  GameData *gd_ = nullptr;
  GameSystem sys_;
  MATHRandContext32 rng_;
};

// Species 1 is listed twice and item 11 is held by two candidates, so a team of four has to steer
// clear of both kinds of clash. The generator moves on between rounds, which tries several draws.
TEST_F(BtlInst, ATeamHasDistinctSpeciesAndItemsWithTheirSets) {
  Archives({{1, 11, 0x07, 0}, {2, 12, 0x01, 218}, {3, 13, 0x3F, 0}, {29, 14, 0, 0}, {1, 15, 0, 0}, {32, 11, 0, 0}},
           {{0, 1, 2, 3, 4, 5}});
  for (int round = 0; round < 5; round++) {
    BtlInstVoskel team[4];
    BtlInstTeamInfo info;
    EXPECT_FALSE(Team(4, team, nullptr, nullptr, &info));
    std::set<u32> species, items;
    for (const BtlInstVoskel &v : team) {
      // The low 11 bits hold the species; the bits above them are masked off.
      species.insert(v.speciesForm & 0x7FF);
      items.insert(v.item);
      const u32 sp = v.speciesForm & 0x7FF;
      EXPECT_EQ(v.trainerId, info.trainerId);
      // The factor has a 1 at bits 0, 5, 10, 15, 20 and 25, so the product puts 12 into six
      // five-bit fields.
      EXPECT_EQ(v.ivs, 12u * 0x2108421u) << "every value 12";
      EXPECT_EQ(v.nature, 5);
      EXPECT_EQ(v.nickname[0], 'S');
      if (sp == 2) {
        EXPECT_EQ(v.friendship, 0) << "move 218";
        EXPECT_EQ(v.effort[0], 255) << "one stat: 510 capped";
        // The lowest bit of pid picks between the species' two abilities: odd gives 11, even 10.
        EXPECT_EQ(v.ability, (v.pid & 1) ? 11 : 10);
      } else {
        EXPECT_EQ(v.friendship, 255);
      }
      // Two candidates are species 1; the item tells which was drawn, and the one with item 11 has
      // mask 0x07.
      if (sp == 1 && v.item == 11) {
        for (u32 i = 0; i < 6; i++) EXPECT_EQ(v.effort[i], i < 3 ? 170 : 0) << i;
      }
      if (sp == 3) {
        for (u32 i = 0; i < 6; i++) EXPECT_EQ(v.effort[i], 85) << i;
      }
    }
    EXPECT_EQ(species.size(), 4u);
    EXPECT_EQ(items.size(), 4u);
    // The info keeps only the low 16 bits of each pid.
    EXPECT_EQ(info.pids[0], (u16)team[0].pid);
    EXPECT_EQ(info.natures[1], 5);
  }
}

TEST_F(BtlInst, ExcludedSpeciesAndItemsAreLeftOut) {
  Archives({{1, 11, 0, 0}, {2, 12, 0, 0}, {3, 13, 0, 0}, {29, 14, 0, 0}}, {{0, 1, 2, 3}});
  // No length is passed, so the 0 closes each list. Leaving out species 1 and item 13, which
  // species 3 holds, leaves exactly two candidates for two places.
  const u16 exSpecies[2] = {1, 0};
  const u16 exItems[2] = {13, 0};
  for (int round = 0; round < 5; round++) {
    BtlInstVoskel team[2];
    EXPECT_FALSE(Team(2, team, exSpecies, exItems));
    for (const BtlInstVoskel &v : team) {
      EXPECT_NE(v.speciesForm & 0x7FF, 1);
      EXPECT_NE(v.item, 13);
    }
  }
}

TEST_F(BtlInst, AfterFiftyItemClashesTheRentalItemsServe) {
  // The four candidates share item 9, so a second member can never satisfy the item rule. The
  // species rule still holds, and places 0 to 3 get items 41 to 44.
  Archives({{1, 9, 0, 0}, {2, 9, 0, 0}, {3, 9, 0, 0}, {29, 9, 0, 0}}, {{0, 1, 2, 3}});
  BtlInstVoskel team[4];
  EXPECT_TRUE(Team(4, team));
  std::set<u32> species;
  for (u32 i = 0; i < 4; i++) {
    species.insert(team[i].speciesForm & 0x7FF);
    EXPECT_EQ(team[i].item, 41 + i) << "the rental item of position " << i;
  }
  EXPECT_EQ(species.size(), 4u);
}

TEST_F(BtlInst, AListWithTooFewSpeciesStillEndsWithATeam) {
  // Three places and two species mean one must repeat; the search has to give way there instead of
  // running on. The shared item 0 does not count as a clash, as the FALSE result shows.
  Archives({{1, 0, 0, 0}, {2, 0, 0, 0}}, {{0, 1}});
  BtlInstVoskel team[3];
  EXPECT_FALSE(Team(3, team));
  std::set<u32> species;
  for (const BtlInstVoskel &v : team) species.insert(v.speciesForm & 0x7FF);
  EXPECT_EQ(species, (std::set<u32>{1, 2}));
}

TEST_F(BtlInst, ARomTrainerCarriesItsMarkerClassAndValues) {
  Archives({{1, 11, 0, 0}, {2, 12, 0, 0}, {3, 13, 0, 0}}, {{0}, {0, 1, 2}}, 21);
  BtlInstTrainer t;
  // Filling with 0xAA first means the zeros checked below must have been written by the call.
  std::memset(&t, 0xAA, sizeof t);
  EXPECT_FALSE(BtlInst_MakeRomTrainerAndTeam(&t, 1, 3, nullptr, nullptr, nullptr, 0));
  // Ids count from 1, so trainer index 1 carries id 2.
  EXPECT_EQ(t.id, 2u);
  EXPECT_EQ(t.trainerClass, 21);
  EXPECT_EQ(t.sentences[0][0], 0xFFFF);
  EXPECT_EQ(t.sentences[0][1], 3);
  EXPECT_EQ(t.members[0].ivs & 31, 3u);
  EXPECT_EQ(t.members[3].speciesForm, 0) << "the unused place is cleared";
  EXPECT_FALSE(BtlInst_TrainerHasWords(&t));
  EXPECT_EQ(BtlInst_GetRomTrainerObjCode(BTL_INST_ARC_TRAINERS, 1, 0), 121u);
  EXPECT_EQ(BtlInst_GetTrainerClassObjCode(99), 10u);
  const struct {
    u32 index, iv;
  } ivs[] = {{0, 3}, {49, 3}, {50, 6}, {109, 12}, {110, 15}, {199, 21}, {200, 31}, {1000, 31}};
  for (const auto &c : ivs) EXPECT_EQ(BtlInst_GetTrainerIV(c.index), c.iv) << c.index;
}

// A candidate member longer than its record gives the record and nothing
// more; a shorter one gives none.
TEST_F(BtlInst, ACandidateIsReadAsItsRecordOnly) {
  Archives({{5, 11, 0, 0}}, {{0}});
  Bytes b;
  Add16(b, 77);
  // The 16 extra bytes are 0x5A, unlike the 0xEE that fills the target, so a copy running past the
  // record would show in the second element.
  b.resize(sizeof(BtlInstCandidate) + 16, 0x5A);
  ASSERT_TRUE(romfix::WriteFile("a/2/1/1", romfix::Varc({b, Bytes(8, 1)})));
  BtlInstCandidate c[2];
  std::memset(c, 0xEE, sizeof c);
  BtlInst_ReadVoskelData(BTL_INST_ARC_VOSKELS, &c[0], 0);
  EXPECT_EQ(c[0].species, 77);
  const std::vector<u8> after((const u8 *)&c[1], (const u8 *)&c[1] + sizeof c[1]);
  EXPECT_EQ(after, std::vector<u8>(sizeof c[1], 0xEE)) << "past the record";
  // The element still holds 77 from the first read, so reading 0 proves that it was cleared.
  BtlInst_ReadVoskelData(BTL_INST_ARC_VOSKELS, &c[0], 1);
  EXPECT_EQ(c[0].species, 0) << "a short member reads as none";
}

TEST_F(BtlInst, ARecordBecomesTheSameCreature) {
  BtlInstVoskel r;
  std::memset(&r, 0, sizeof r);
  r.speciesForm = 2;
  r.item = 17;
  r.moves[0] = 33;
  r.moves[1] = 45;
  r.trainerId = 0x00010002;
  r.pid = 0x12345678;
  // Thirty set bits are six fields of 31, read back below as parameters 70 to 75.
  r.ivs = 0x3FFFFFFF;
  r.effort[0] = 252;
  r.effort[5] = 6;
  // Two bits for each move, lowest first: 0x0D is binary 1101, so 01 gives 1 and 11 gives 3.
  r.ppRaises = 0x0D;  // 1 on the first move, 3 on the second
  r.language = 3;
  r.ability = 11;
  r.friendship = 77;
  for (u16 &ch : r.nickname) ch = 'Z';  // no terminator: the last is forced
  r.nature = 9;
  PartyVsk c;
  genSubwayBtlInstituteVosk(&r, &c, 50);
  EXPECT_EQ(Get(&c, 5), 2u);
  EXPECT_EQ(Get(&c, 158), 50u);
  EXPECT_EQ(Get(&c, 6), 17u);
  EXPECT_EQ(Get(&c, 54), 33u);
  EXPECT_EQ(Get(&c, 55), 45u);
  EXPECT_EQ(Get(&c, 62), 1u);
  EXPECT_EQ(Get(&c, 63), 3u);
  EXPECT_EQ(Get(&c, 58), Get(&c, 66));
  EXPECT_EQ(Get(&c, 7), 0x00010002u);
  EXPECT_EQ(Get(&c, 0), 0x12345678u);
  EXPECT_EQ(Get(&c, 13), 252u);
  EXPECT_EQ(Get(&c, 18), 6u);
  EXPECT_EQ(Get(&c, 10), 11u);
  EXPECT_EQ(Get(&c, 9), 77u);
  EXPECT_EQ(Get(&c, 112), 9u);
  EXPECT_EQ(Get(&c, 12), 3u);
  for (u32 i = 70; i < 76; i++) EXPECT_EQ(Get(&c, i), 31u);
  u16 name[11];
  VoskParty_GetParam(&c, 116, name);
  // Ten characters survive and the terminator takes the eleventh place.
  EXPECT_EQ(name[9], 'Z');
  EXPECT_EQ(name[10], CHAR_EOM);
}

TEST_F(BtlInst, ThePlayersPartyIsCutAndLevelled) {
  VoskParty *own = PartyOfLevels({10, 50, 70, 20});
  VoskParty *out = VoskParty_Create(0);
  // A level of 0 keeps each creature's own level; the count of 3 drops the fourth.
  RestrictPlayerParty(own, out, 3, 0, 0);
  ASSERT_EQ(VoskParty_GetVskCount(out), 3u);
  for (u32 i = 0; i < 3; i++)
    EXPECT_EQ(VoskParty_GetLevel(VoskParty_GetVsk(out, i)), VoskParty_GetLevel(VoskParty_GetVsk(own, i)));
  // Level 50 raises the 10 and lowers the 70 alike. The output party is refilled, not added to: it
  // holds 4 afterwards, not 7.
  RestrictPlayerParty(own, out, 4, 50, 0);
  ASSERT_EQ(VoskParty_GetVskCount(out), 4u);
  for (u32 i = 0; i < 4; i++) EXPECT_EQ(VoskParty_GetLevel(VoskParty_GetVsk(out, i)), 50u) << i;
  EXPECT_EQ(VoskParty_GetLevel(VoskParty_GetVsk(own, 0)), 10u) << "the player's own stay";
  QJL_HeapFree(own);
  QJL_HeapFree(out);
}

TEST_F(BtlInst, FacilityBattlesGetTheirTrainersAndParties) {
  BtlInstTrainer records[3];
  std::memset(records, 0, sizeof records);
  for (u32 k = 0; k < 3; k++) {
    records[k].id = 10 + k;
    records[k].trainerClass = (u16)(3 + k);
    records[k].name[0] = (u16)('A' + k);
    records[k].name[1] = CHAR_EOM;
    for (u32 m = 0; m < 4; m++) {
      records[k].members[m].speciesForm = 1;
      // The pid marks the member's place, so 102 further down means that the third member kept its
      // position.
      records[k].members[m].pid = 100 + m;
    }
  }
  // The battle's first sentence is taken from the record's second one, which is why 7 is expected
  // at sentences[0][0] below.
  records[0].sentences[1][0] = 7;  // the first trainer has words
  VoskParty *own = PartyOfLevels({10, 90, 30, 40});
  struct Case {
    u32 mode;
    bool second, ally;
  } cases[] = {{0, false, false}, {1, false, false}, {2, true, true}, {3, true, false}};
  // Modes 0 and 1 have a single opponent, mode 2 adds a second opponent and an ally, and mode 3
  // only the second opponent. The ally record is passed each time, so the mode decides whether it
  // is placed.
  for (const Case &k : cases) {
    BtlSetup *s = SetupQuirrowBattle(&sys_, own, k.mode, records, &records[2], 3);
    EXPECT_EQ(s->battleType, 2u) << k.mode;
    EXPECT_NE(s->recBuffer, nullptr);
    ASSERT_EQ(VoskParty_GetVskCount(s->parties[0]), 3u);
    // This creature was level 90 in the player's party.
    EXPECT_EQ(VoskParty_GetLevel(VoskParty_GetVsk(s->parties[0], 1)), 50u);
    ASSERT_NE(s->trainers[1], nullptr);
    EXPECT_EQ(s->trainers[1]->trainerId, 10u);
    EXPECT_EQ(s->trainers[1]->trainerClass, 3u);
    EXPECT_EQ(s->trainers[1]->aiFlags, 135u);
    EXPECT_EQ(s->trainers[1]->sentences[0][0], 7);
    EXPECT_EQ(VoskParty_GetVskCount(s->parties[1]), 3u);
    EXPECT_EQ(Get(VoskParty_GetVsk(s->parties[1], 2), 0), 102u);
    EXPECT_EQ(s->trainers[3] && s->trainers[3]->trainerId == 11, k.second) << k.mode;
    EXPECT_EQ(s->trainers[2] && s->trainers[2]->trainerId == 12, k.ally) << k.mode;
    BtlSetup_Free(s);
  }
  // A dungeon trainer: id from the base, a level between the bounds.
  for (int round = 0; round < 4; round++) {
    BtlSetup *s = SetupInfinityDungeonBattle(&sys_, own, 2, 0, 1, &records[1], 500, 42, 40, 23, 6, nullptr, &rng_);
    // The record's id 11 counts from 1, so the base 500 gives 500 + 11 - 1 = 510.
    EXPECT_EQ(s->trainers[1]->trainerId, 510u);
    EXPECT_EQ(s->trainers[1]->sentences[0][0], 0);
    EXPECT_EQ(VoskParty_GetLevel(VoskParty_GetVsk(s->parties[0], 1)), 90u) << "own levels kept";
    // The bounds are passed upper first, 42 then 40, and both ends are allowed.
    const u32 level = VoskParty_GetLevel(VoskParty_GetVsk(s->parties[1], 0));
    EXPECT_GE(level, 40u);
    EXPECT_LE(level, 42u);
    EXPECT_EQ(s->fieldStatus.background, 6u);
    EXPECT_EQ(s->fieldStatus.ground, 0x12u);
    BtlSetup_Free(s);
  }
  BtlSetup *s = BtlSetup_SetTrainerRental(&sys_, own, 1);
  EXPECT_EQ(s->battleType, 2u);
  EXPECT_EQ(s->battleStyle, 1u);
  EXPECT_EQ(VoskParty_GetVskCount(s->parties[0]), 4u);
  BtlSetup_Free(s);
  // The set-ups were freed one by one, but they all read this party, so it goes last.
  QJL_HeapFree(own);
}

} // namespace
