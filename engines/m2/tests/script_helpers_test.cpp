// The move reminder's list over the kit's level-up lists, the pass power
// unlock test, and the rival's and the town gimmick's commands on a
// machine of their own.
#include <vector>

#include "m2_test.h"
#include "scrcmd_fix.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/gimmick_state.h"
#include "m2/field_trade.h"
#include "m2/hollow_rival.h"
#include "m2/player_info.h"
#include "m2/pass_power.h"
#include "m2/save_control.h"
#include "m2/scrcmd.h"
#include "m2/scrcmd_state.h"
#include "m2/script_env.h"
#include "m2/script_helpers.h"
#include "m2/script_work.h"
#include "m2/services.h"
#include "m2/strbuf.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"

// Its names clash with other units of its batch.
namespace script_helpers_test {

using namespace QZ_NS;
using m2test::M2Test;

namespace {

constexpr u16 kVar = 0x8000;

// Runs script commands directly on a machine and a script work. SetUp builds the run itself on top
// of M2Test: first the creature data, then the event heap, then the run. TearDown ends the run
// before the base tears down.
class ScriptHelpers : public m2test::ScriptCommandTest {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    QJL_HeapCreateChild(1, GAMESYS_EVENT_HEAP, GAMESYS_EVENT_HEAP_SIZE);
    StartScriptRun();
  }
  void TearDown() override {
    EndScriptRun();
    M2Test::TearDown();
  }
  // A reference into the script's local work, so a case can preset the variable and then read what
  // a command wrote when kVar was its operand.
  u16 &Var() { return *ScriptWork_GetLocalWork(work_, kVar); }
  // The creature's remembered moves up to the end marker.
  std::vector<u16> Remember(u16 species, u16 level, std::initializer_list<u16> known) {
    PartyVsk c{};
    VoskParty_CreateVsk(&c, species, level, 0xBEEF, 0, 0x12345678);
    u32 slot = 0;
    for (u16 m : known) VoskParty_SetMove(&c, m, slot++);
    // Slots past the known moves are set to 0, so moves the creation may have filled in cannot
    // count as known. For known {1, 3}, slots 2 and 3 are cleared.
    for (; slot < 4; slot++) VoskParty_SetMove(&c, 0, slot);
    // The list is a heap block that the caller owns; its entries are copied out and it is freed
    // before returning.
    u16 *list = VoskParty_GetRememberableMoves(&c, 0);
    std::vector<u16> out;
    // Stops at the end marker 0xFFFF, or after 26 entries, so a list without its marker cannot
    // make the loop run on.
    for (u32 i = 0; i < 26 && list[i] != 0xFFFF; i++) out.push_back(list[i]);
    // The yes/no test must agree with the list itself: true exactly when an entry stands before
    // the marker.
    EXPECT_EQ(doesVskHaveLevelMoveToLearn(list), !out.empty());
    QJL_HeapFree(list);
    return out;
  }

};

TEST_F(ScriptHelpers, TheRemindersListSkipsKnownRepeatedAndHigherMoves) {
  using V = std::vector<u16>;
  // Species 1: moves 1-5 at level 1, 6 at 5, 7 at 10; species 3: move 2 at 1 and 7.
  EXPECT_EQ(Remember(1, 7, {1, 3}), (V{2, 4, 5, 6}));
  // Level 10 is the very level at which move 7 is learnt, so the limit is inclusive.
  EXPECT_EQ(Remember(1, 10, {}), (V{1, 2, 3, 4, 5, 6, 7}));
  // Move 6 is learnable at level 5 but already known, so 4 and 5 remain.
  EXPECT_EQ(Remember(1, 5, {1, 2, 3, 6}), (V{4, 5}));
  // Both entries of move 2 lie within level 9, yet it is listed once.
  EXPECT_EQ(Remember(3, 9, {}), (V{2}));
  // Knows every learnable move up to its level: the list starts with the end.
  EXPECT_EQ(Remember(2, 6, {10}), V{});
}

TEST_F(ScriptHelpers, PassPowerUnlocksByBothCountersAndSpecialFlags) {
  // 64 rows of 12 bytes, of which the cases set the first two. A row left at 255 asks for more
  // than the counters hold and reads as unavailable, as index 6 shows.
  std::vector<u8> rows(64 * 12, 255);
  auto row = [&](u32 i, u8 a, u8 b) { rows[i * 12] = a, rows[i * 12 + 1] = b; };
  row(0, 5, 5);
  row(1, 5, 8);   // second missed by 3
  row(2, 5, 9);   // second missed by 4
  row(3, 8, 5);   // first missed by 3
  row(4, 9, 5);   // first missed by 4
  row(5, 8, 8);   // both missed
  row(33, 254, 0);  // special power 0
  row(34, 254, 0);  // special power 1
  row(40, 254, 0);  // special, but no special base id
  PassPowerData table{rows.data(), (u32)rows.size()};
  // Both counters stand at 5, so a row's 8 misses by 3 and its 9 by 4. The answers are 0 for
  // unlocked, 1 for a single counter missed by 3, and 2 for unavailable.
  u8 levels[16] = {};
  levels[12] = 5, levels[14] = 5;
  struct Case {
    u32 index;
    u32 expect;
  } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 1}, {4, 2}, {5, 2}, {6, 2}, {33, 0}, {34, 2}, {40, 2}, {64, 2}, {500, 2}};
  // Flag word 0x0001 holds bit 0, special power 0, so row 33 unlocks and row 34 does not. Indexes
  // 64 and 500 lie past the 64 rows and read as unavailable.
  for (const Case &c : cases) EXPECT_EQ(CheckPassPowerUnlocked(&table, c.index, levels, 0x0001), c.expect) << c.index;
  // Rows 0 and 33 count, the near misses in rows 1 and 3 do not. Setting bit 1 as well adds row
  // 34.
  EXPECT_EQ(GetUnlockedPassPowerCount(&table, levels, 0x0001), 2u);
  EXPECT_EQ(GetUnlockedPassPowerCount(&table, levels, 0x0003), 3u);
  // A table shorter than its rows reads the missing ones as unavailable.
  PassPowerData shortTable{rows.data(), 12};
  // Twelve bytes hold just row 0, so even a full flag word cannot bring in the special rows.
  EXPECT_EQ(GetUnlockedPassPowerCount(&shortTable, levels, 0xFFFF), 1u);
}

TEST_F(ScriptHelpers, RivalCommandsWriteAndReadTheSaveBlock) {
  HollowRivalState *rival = getHollow_RivalBlk(GameData_GetSaveControl(gd_));
  EXPECT_EQ(Run(Scrcmd_HollowRival_HollowRivalSetValue, {2, 7}), 0u);
  EXPECT_EQ(HollowRivalSave_GetValue(rival, 2), 7u);
  // Cleared first, so the 7 read below can only come from the command.
  Var() = 0;
  EXPECT_EQ(Run(Scrcmd_HollowRival_HollowRivalGetValue, {2, kVar}), 0u);
  EXPECT_EQ(Var(), 7);
  EXPECT_EQ(Run(Scrcmd_HollowRival_HollowRivalSetFlag, {3}), 0u);
  EXPECT_EQ(HollowRivalSave_GetFlag(rival, 3), 1u);
}

TEST_F(ScriptHelpers, TheGimmickCommandsMarkVisibleAndWaitForTheModel) {
  // The visible command writes the first word of this user data, so the case holds the same
  // pointer and clears that word first. The wait command answers 1, which gives up the frame.
  u32 *work = (u32 *)GimmickState_GetUserData(GameData_GetGimmickState(gd_), 32);
  work[0] = 0;
  EXPECT_EQ(Run(Scrcmd_SpVosk_StezhoGimmickSetVisible, {}), 0u);
  EXPECT_EQ(work[0], 1u);
  EXPECT_EQ(Run(Scrcmd_SpVosk_StezhoGimmickWaitAnim, {}), 1u);
}

TEST_F(ScriptHelpers, TheNameEntryParameterAnswersItsNameAndIsFreedWithIt) {
  auto *p = (NameEntryParam *)QJL_HeapAlloc(0, sizeof(NameEntryParam), TRUE);
  p->name = QJL_StrBufCreate(11, 0);
  const u16 abc[] = {'A', 'B', 'C', 0xFFFF};
  // The count of 4 takes in the end marker after the three letters.
  QJL_StrBufCopyString(p->name, abc, 4);
  QJL_StrBuf *other = QJL_StrBufCreate(11, 0);
  NameEntryParam_GetName(p, other);
  EXPECT_TRUE(NameEntryParam_CompareName(p, other));
  EXPECT_FALSE(NameEntryParam_IsCanceled(p));
  p->cancelled = 1;
  EXPECT_TRUE(NameEntryParam_IsCanceled(p));
  // This buffer belongs to the case; the name buffer is left to the parameter's own free.
  QJL_StrBufFree(other);
  NameEntryParam_Free(p);
}

} // namespace

namespace {

// Ids passed to VoskParty_GetParam. P_IV and P_COOL each begin a run: the cases read 70 to 75 and
// 19 to 23 by adding an index.
enum : u32 {
  P_PID = 0, P_SPECIES = 5, P_ITEM = 6, P_FRIENDSHIP = 9, P_ABILITY = 10, P_LANGUAGE = 12, P_COOL = 19, P_IV = 70,
  P_FORM = 111, P_NATURE = 112, P_HIDDEN = 113, P_LEVEL = 158, P_MET_PLACE = 150, P_OWNER_SEX = 154,
};

// Adds the archive that the trades are read from; the cases then ask for a trade by its number.
class FieldTrade : public ScriptHelpers {
 protected:
  void SetUp() override {
    ScriptHelpers::SetUp();
    UseKitArchive("a/1/6/3");
  }
  static u32 P(PartyVsk *c, u32 p) { return VoskParty_GetParam(c, p, nullptr); }
};

TEST_F(FieldTrade, TheRecordNamesWhatIsOfferedAndWanted) {
  FieldTradeInput *t = FieldTradeInput_Create(0, 0);
  EXPECT_EQ(FieldTradeInput_GetSpecies(t), 1u);
  EXPECT_EQ(FieldTradeInput_GetWantedSpecies(t), 2u);
  EXPECT_EQ(FieldTradeInput_GetWantedSex(t), 2u);
  QJL_StrBuf *olga = QJL_StrBufCreate(16, 0);
  const u16 name[] = {'O', 'l', 'g', 'a', 0xFFFF};
  QJL_StrBufCopyString(olga, name, 5);
  // The partner's name comes back in a new buffer, so it has to be freed here, like the one it is
  // compared with.
  QJL_StrBuf *partner = copyTrainerNameToNewStrbuf(FieldTradeInput_GetPartner(t), 0);
  EXPECT_TRUE(QJL_StrBufCmp(partner, olga));
  EXPECT_EQ(getTrainerGender(FieldTradeInput_GetPartner(t)), 1u);
  QJL_StrBufFree(partner);
  QJL_StrBufFree(olga);
  FieldTradeInput_Free(t);
  // A trade the archive doesn't hold reads as an empty record.
  t = FieldTradeInput_Create(0, 40);
  EXPECT_EQ(FieldTradeInput_GetSpecies(t), 0u);
  FieldTradeInput_Free(t);
}

TEST_F(FieldTrade, TheOfferedCreatureTakesTheRecordsValues) {
  FieldTradeInput *t = FieldTradeInput_Create(0, 0);
  PartyVsk *c = FieldTradeInput_GetVsk(t);
  EventFieldTrade_CreateVsk(gd_, 0, c, FieldTradeInput_GetRecord(t));
  EXPECT_EQ(P(c, P_SPECIES), 1u);
  EXPECT_EQ(P(c, P_LEVEL), 20u);
  // With 31 and 0 alternating, a value that lands in its neighbour's place shows up.
  const u32 ivs[] = {31, 0, 31, 0, 31, 0};
  for (u32 i = 0; i < 6; i++) EXPECT_EQ(P(c, P_IV + i), ivs[i]) << i;
  EXPECT_EQ(P(c, P_NATURE), 7u);
  for (u32 i = 0; i < 5; i++) EXPECT_EQ(P(c, P_COOL + i), i + 1);
  EXPECT_EQ(P(c, P_ITEM), 1u);
  EXPECT_EQ(P(c, P_OWNER_SEX), 1u);
  EXPECT_EQ(P(c, P_LANGUAGE), 2u);
  EXPECT_EQ(P(c, P_FRIENDSHIP), 70u);
  EXPECT_EQ(P(c, P_MET_PLACE), 30002u);
  // The ability is checked only if species 1 has a hidden one in the personal data.
  const u32 hidden = QVL_PersonalGetParamSingle(1, 0, PERSONAL_ABILITY_HIDDEN);
  if (hidden) {
    EXPECT_EQ(P(c, P_ABILITY), hidden);
    EXPECT_EQ(P(c, P_HIDDEN), 1u);
  }
  FieldTradeInput_Free(t);
}

TEST_F(FieldTrade, UnsetValuesStayAsThePersonalityValueGivesThem) {
  FieldTradeInput *t = FieldTradeInput_Create(0, 1);
  PartyVsk *c = FieldTradeInput_GetVsk(t);
  EventFieldTrade_CreateVsk(gd_, 0, c, FieldTradeInput_GetRecord(t));
  // A creature made from the same personality value is the yardstick: where the record leaves the
  // nature unset, both must come out with the same one.
  PartyVsk plain{};
  VoskParty_CreateVsk(&plain, 2, 9, 99, 0xFFFFFFFFu, P(c, P_PID));
  EXPECT_EQ(P(c, P_NATURE), P(&plain, P_NATURE));
  EXPECT_EQ(P(c, P_HIDDEN), 0u);
  EXPECT_EQ(P(c, P_FRIENDSHIP), 70u);
  FieldTradeInput_Free(t);
}

TEST_F(FieldTrade, TheEventPutsTheReceivedCreatureIntoTheSlot) {
  VoskParty *party = GameData_GetParty(gd_);
  PartyVsk mine{};
  // The party's one creature is species 2, so finding species 1 in slot 0 afterwards proves the
  // exchange.
  VoskParty_CreateVsk(&mine, 2, 5, 1, 0, 1);
  VoskParty_AddVsk(party, &mine);
  GameEvent *event = EventFieldTrade_Create(&sys_, 0, 0);
  void *work = GameEvent_GetData(event);
  int state = 0;
  // The callback is driven by hand until it reports its end. Ten frames bound the loop, and state
  // must then stand at the last step, 4.
  for (int frame = 0; frame < 10 && !EventFieldTrade_Callback(event, &state, work); frame++) {}
  EXPECT_EQ(state, 4);
  EXPECT_EQ(P(VoskParty_GetVsk(party, 0), P_SPECIES), 1u);
  EXPECT_EQ(P(VoskParty_GetVsk(party, 0), P_MET_PLACE), 30002u);
  GameEvent_Free(event);
}

} // namespace

} // namespace script_helpers_test
