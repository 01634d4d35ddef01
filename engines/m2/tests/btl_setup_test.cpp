// The battle set-up over the kit's trainers, with a party, boxes, rules and
// keys of the test's own in place of the game data's.
#include <cstring>

#include "m2_test.h"
#include "m2/btl_setup.h"
#include "m2/game_data.h"
#include "m2/save_control.h"
#include "m2/services.h"
#include "m2/strbuf.h"
#include "m2/trainer_data.h"
#include "m2/vsk.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

// Answers the wrapped functions below give while on is set. As a static it starts zeroed, so calls
// go to the real functions until a fixture turns it on.
struct Fakes {
  bool on;
  VoskParty *party;
  bool boxFree;
  u32 reg[32];
  u32 difficulty;
  s16 adjust;
} gB;

} // namespace

// Declares the real function behind a wrapper. With the linker's wrap option, calls to a name land
// in its __wrap_ twin and __real_ reaches the original. The mangled names encode the parameter
// types, so a changed parameter list needs a new name in both places.
#define REAL(ret, name, ...) extern "C" ret __real_##name(__VA_ARGS__)
REAL(VoskParty *, _ZN3kav17GameData_GetPartyEPNS_8GameDataE, GameData *);
REAL(BOOL, _ZN3kav34BoxSaveAccessor_GetNextFreeBoxSlotEPNS_15BoxSaveAccessorEPjS2_, BoxSaveAccessor *, u32 *, u32 *);
REAL(u32, _ZN3kav19Regulation_GetParamEPNS_10RegulationEj, Regulation *, u32);
REAL(u32, _ZN3kav17GetGameDifficultyEPNS_7KeyInfoE, KeyInfo *);
REAL(s16, _ZN3kav35GetZoneEasyChallengeModeLevelAdjustEj, u32);

extern "C" {
VoskParty *__wrap__ZN3kav17GameData_GetPartyEPNS_8GameDataE(GameData *d) {
  return gB.on ? gB.party : __real__ZN3kav17GameData_GetPartyEPNS_8GameDataE(d);
}
// The fake answers by its return value alone: the two output pointers stay unwritten while it is
// on.
BOOL __wrap__ZN3kav34BoxSaveAccessor_GetNextFreeBoxSlotEPNS_15BoxSaveAccessorEPjS2_(BoxSaveAccessor *a, u32 *b, u32 *s) {
  return gB.on ? gB.boxFree : __real__ZN3kav34BoxSaveAccessor_GetNextFreeBoxSlotEPNS_15BoxSaveAccessorEPjS2_(a, b, s);
}
u32 __wrap__ZN3kav19Regulation_GetParamEPNS_10RegulationEj(Regulation *r, u32 p) {
  // Parameters past the 32 faked ones read as 0, which keeps the index inside reg.
  return gB.on ? (p < 32 ? gB.reg[p] : 0) : __real__ZN3kav19Regulation_GetParamEPNS_10RegulationEj(r, p);
}
u32 __wrap__ZN3kav17GetGameDifficultyEPNS_7KeyInfoE(KeyInfo *k) {
  return gB.on ? gB.difficulty : __real__ZN3kav17GetGameDifficultyEPNS_7KeyInfoE(k);
}
s16 __wrap__ZN3kav35GetZoneEasyChallengeModeLevelAdjustEj(u32 zone) {
  return gB.on ? gB.adjust : __real__ZN3kav35GetZoneEasyChallengeModeLevelAdjustEj(zone);
}
}

namespace {

// Starts each test with an empty player party, a free box slot, difficulty 1 and a freshly created
// set-up. Tests then change gB or the party before the call that reads them.
class Battle : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    mainBackupSystemInit(0, nullptr, nullptr);
    SaveControl_Create(0);
    data_ = GameData_Create(0);
    std::memset(&gB, 0, sizeof gB);
    // Turned on only after the game data exists, so GameData_Create itself runs on the real
    // functions, and after the memset, so no answer is left from an earlier test.
    gB.on = true;
    gB.party = &party_;
    gB.boxFree = true;
    gB.difficulty = 1;
    VoskParty_Init(&party_);
    BtlFieldEnv_Init(&field_);
    field_.zone = 77;
    setup_ = BtlSetup_Create(0);
  }
  // Releases in the reverse order of SetUp. The fakes go off before the fixture is destroyed,
  // since gB.party points into it.
  void TearDown() override {
    BtlSetup_Free(setup_);
    GameData_Free(data_);
    SaveControl_Free();
    gB.on = false;
    M2Test::TearDown();
  }
  // Starts the party over, so it ends with exactly n members whatever it held before.
  void Members(u32 n) {
    VoskParty_Init(&party_);
    for (u32 i = 0; i < n; i++) {
      PartyVsk p;
      VoskParty_CreateVsk(&p, 1, 5, 1, 0, 0x100);
      VoskParty_AddVsk(&party_, &p);
    }
  }
  static u32 Level(VoskParty *party, u32 i) { return VoskParty_GetParam(VoskParty_GetVsk(party, i), 158, nullptr); }
  VoskParty party_;
  BtlFieldStatus field_;
  BtlSetup *setup_;
  GameData *data_;
};

// The no-room flag needs both conditions at once: six members and no free box slot. Six with a
// free slot, or five with full boxes, leave it clear.
TEST_F(Battle, WildBattlesAndTheFullBoxes) {
  struct Case {
    u32 members;
    bool boxFree;
    u32 flag;
  } cases[] = {{6, false, BTL_FLAG_NO_ROOM}, {6, true, 0}, {5, false, 0}};
  for (const Case &c : cases) {
    Members(c.members);
    gB.boxFree = c.boxFree;
    // The same set-up is filled once per case, so what the last pass allocated is given back
    // first.
    BtlSetup_FreeContents(setup_);
    BtlSetup_SetWildNormal(setup_, data_, nullptr, &field_, 0, 0);
    EXPECT_EQ(BtlSetup_CheckFlag(setup_, BTL_FLAG_NO_ROOM), c.flag) << c.members << " " << c.boxFree;
    EXPECT_EQ(VoskParty_GetVskCount(BtlSetup_GetParty(setup_, 0)), c.members);
  }
  // From here on the checks read the set-up the last case left, with five members.
  EXPECT_EQ(setup_->battleType, 0u);
  EXPECT_EQ(setup_->battleBgm, 1128u);
  EXPECT_EQ(setup_->winBgm, 1148u);
  EXPECT_EQ(setup_->result, 1);
  EXPECT_EQ(setup_->netMemberMask, 0xFFFFu);
  EXPECT_EQ(setup_->shooterEnabled, 1u);
  EXPECT_EQ(setup_->fieldStatus.zone, 77u);
  EXPECT_EQ(VoskParty_GetVskCount(BtlSetup_GetParty(setup_, 1)), 0u);
  BtlSetup_PostProcessQuirrow(setup_);  // not a trainer battle: unchanged
  EXPECT_EQ(setup_->battleType, 0u);
  EXPECT_EQ(setup_->battleBgm, 1128u);
}

TEST_F(Battle, TrainerBattlesAndTheFacilityConversion) {
  Members(2);
  // The first trainer number, 4, is the ally and lands in index 2; trainers 1 and 7 are the foes
  // in indices 1 and 3, with two and six creatures.
  BtlSetup_SetTrainer2v2(setup_, data_, &field_, 4, 1, 7, 0);
  EXPECT_EQ(setup_->battleType, 1u);
  EXPECT_EQ(setup_->battleStyle, 1u);
  EXPECT_EQ(setup_->multiMode, 3u);
  EXPECT_EQ(VoskParty_GetVskCount(setup_->parties[1]), 2u);
  EXPECT_EQ(VoskParty_GetVskCount(setup_->parties[2]), 1u);
  EXPECT_EQ(VoskParty_GetVskCount(setup_->parties[3]), 6u);
  EXPECT_EQ(setup_->trainers[2]->trainerId, 4u);
  EXPECT_EQ(setup_->winBgm, 1149u);
  // The conversion turns battle type 1 into 2 and picks another battle tune, but keeps the winning
  // tune.
  BtlSetup_PostProcessQuirrow(setup_);
  EXPECT_EQ(setup_->battleType, 2u);
  EXPECT_EQ(setup_->battleBgm, 1131u);
  EXPECT_EQ(setup_->winBgm, 1149u);
  BtlSetup_FreeContents(setup_);
  BtlSetup_SetTrainer1v1Single(setup_, data_, &field_, 9, 0);
  EXPECT_EQ(setup_->winBgm, 1152u);  // music group 14
  BtlSetup_PostProcessQuirrow(setup_);
  EXPECT_EQ(setup_->battleBgm, 1136u);
  EXPECT_EQ(setup_->winBgm, 1152u);
  BtlSetup_FreeContents(setup_);
  BtlSetup_SetTrainer3v3(setup_, data_, &field_, 0, 0);  // no trainer: empty records
  EXPECT_EQ(setup_->battleStyle, 2u);
  EXPECT_EQ(VoskParty_GetVskCount(setup_->parties[1]), 0u);
  EXPECT_EQ(setup_->trainers[1]->trainerId, 0u);
}

TEST_F(Battle, LinkedBattlesHaveEveryIndex) {
  BtlSetup_SetNetMultiVsNet(setup_, data_, (void *)&gB, 1, 2, 0);
  EXPECT_EQ(setup_->battleType, 3u);
  EXPECT_EQ(setup_->multiMode, 1u);
  EXPECT_EQ(setup_->netId, 2u);
  EXPECT_EQ(setup_->netMemberMask, 0x00FFu);
  EXPECT_EQ(setup_->winBgm, 1149u);
  EXPECT_EQ(setup_->fieldStatus.background, 9u);
  EXPECT_EQ(setup_->fieldStatus.ground, 1u);
  for (u32 i = 0; i < BTL_SETUP_INDICES; i++) EXPECT_NE(setup_->parties[i], nullptr) << i;
  for (u32 i = 1; i < BTL_SETUP_INDICES; i++) EXPECT_NE(setup_->playerInfos[i], nullptr) << i;
}

// Parameter 18 chooses the camera flags: 1 sets 0x800, 2 sets 0x400, 3 sets both, and 0 or 4
// neither. The mask check returns the bits themselves, so one call tells all these apart.
TEST_F(Battle, RegulationsSetLimitsAndTheCameraFlags) {
  struct Case {
    u32 camera, flags;
  } cases[] = {{1, 0x800}, {2, 0x400}, {3, 0xC00}, {4, 0}, {0, 0}};
  gB.reg[15] = 2;
  gB.reg[16] = 1;
  for (const Case &c : cases) {
    BtlSetup_FreeContents(setup_);
    // Filling the set-up anew each pass keeps one case's camera flags from being taken for the
    // next one's.
    BtlSetup_SetWildNormal(setup_, data_, nullptr, &field_, 0, 0);
    gB.reg[18] = c.camera;
    // A null regulation serves here because the faked parameter read ignores that argument.
    BtlSetup_ApplyRegulation(setup_, nullptr, 0);
    EXPECT_EQ(BtlSetup_CheckFlag(setup_, 0xC00), c.flags) << c.camera;
  }
  // The 2 and 1 stored as parameters 15 and 16 come out as 120 and 60, sixty for each unit.
  EXPECT_EQ(setup_->gameTimeLimit, 120u);
  EXPECT_EQ(setup_->commandTimeLimit, 60u);
}

// Difficulty 0 subtracts the zone's adjustment, 2 adds it and 1 ignores it. With 3, level 5
// becomes 2 or 8; level 3 becomes 6, or stops at 1 where the subtraction would give 0. A negative
// adjustment turns round: difficulty 0 with -2 raises 5 to 7.
TEST_F(Battle, DifficultyMovesTheOpponentsLevels) {
  struct Case {
    u32 difficulty;
    s16 adjust;
    s8 levelAdjust;
    u32 first, small;  // trainer 1's first creature (level 5), one of trainer 7's (level 3)
  } cases[] = {{1, 3, 0, 5, 3}, {0, 3, -3, 2, 1}, {2, 3, 3, 8, 6}, {0, -2, 2, 7, 5}};
  for (const Case &c : cases) {
    BtlSetup_FreeContents(setup_);
    // Rebuilds the trainers' parties at their own levels, as the adjustment below rewrites them in
    // place and would otherwise add up over the cases.
    BtlSetup_SetTrainer1v2(setup_, data_, &field_, 1, 7, 0);
    EXPECT_EQ(setup_->multiMode, 4u);
    gB.difficulty = c.difficulty;
    gB.adjust = c.adjust;
    adjustVskLvForChallengeKeys(setup_, data_, 77);
    EXPECT_EQ(setup_->levelAdjust, c.levelAdjust) << c.difficulty;
    EXPECT_EQ(Level(setup_->parties[1], 0), c.first) << c.difficulty;
    EXPECT_EQ(Level(setup_->parties[3], 5), c.small) << c.difficulty;
    EXPECT_EQ(Level(setup_->parties[0], 0), 0u);  // the player's empty party
  }
}

TEST_F(Battle, ReplaySetupsOwnEverythingAndGiveItBack) {
  // The fixture's set-up goes first, so the free size measured next counts no set-up at all.
  BtlSetup_Free(setup_);
  const u32 before = QJL_HeapGetFreeSize(0);
  setup_ = BtlSetup_Create(0);
  BtlSetup_InitForRecord(setup_, data_, 0);
  EXPECT_EQ(setup_->recPlay, 1u);
  for (u32 i = 0; i < BTL_SETUP_INDICES; i++) {
    EXPECT_NE(setup_->parties[i], nullptr);
    EXPECT_NE(setup_->playerInfos[i], nullptr);
    EXPECT_NE(setup_->trainers[i], nullptr);
  }
  u8 *buffer = setup_->recBuffer;
  ASSERT_NE(buffer, nullptr);
  // A second allocation must keep the buffer already there; a new one would lose the first and
  // spoil the heap comparison below.
  BtlSetup_AllocRecBuffer(setup_, 0);
  EXPECT_EQ(setup_->recBuffer, buffer);
  BtlSetup_FreeForRecord(setup_);
  // FreeForRecord gives back the contents but not the set-up itself, so both calls are needed to
  // reach the starting free size.
  QJL_HeapFree(setup_);
  EXPECT_EQ(QJL_HeapGetFreeSize(0), before);
  // TearDown frees setup_, so it needs a live one again.
  setup_ = BtlSetup_Create(0);
}

} // namespace
