// The field's script support on the kit's continued map A: the facilities'
// party choice through the party menu and the summary, the partner record
// of the facilities' exchange, and the partner's trainer card shown from a
// script through the union room's exchange.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "e/field_app_launchers.h"
#include "e/field_fade.h"
#include "e/field_system.h"
#include "e/field_task.h"
#include "e/frontier_save.h"
#include "e/heap.h"
#include "e/string_util.h"
#include "e/overlay_manager.h"
#include "e/player_data.h"
#include "e/port.h"
#include "e/script_support.h"
#include "e/services.h"
#include "e/wifi_history.h"
#include "script_commands.h"

using namespace QZ_NS;

namespace e_start_menu_test {
// Defined in another test source. A test puts its own function here to act as the player: it gets
// the open menu's record and writes the result into it.
extern std::function<void(PartyMenuArgs *)> sPartyFrame;
}

namespace e_script_support_test {
// The summary's slot when opened, and the creature it shows last (none:
// the one it was opened on).
std::vector<std::pair<u8, u8>> sSummaries;
// An int, because slot 0 is a real choice and -1 has to mean none.
int sSummaryLastShown = -1;
// The partner's card buffer the union room answers (none: no room), the
// exchanges ended, and the cards the trainer card screen was opened on.
TrainerCardRecord *sPartnerBuffer = nullptr;
u32 sExchangesEnded = 0;
// Copies, so a card can still be compared after its screen has closed.
std::vector<TrainerCardRecord> sCardsShown;
} // namespace e_script_support_test

namespace st = e_script_support_test;

extern "C" {
// These pairs follow the linker's --wrap option: calls to the named function arrive at __wrap_,
// and __real_ reaches the function itself. The names contain the mangled C++ signature, so a
// changed namespace, name or parameter list must be changed here too; extern "C" keeps them from
// being mangled again.
void __real__ZN3vaz35VoskelSummary_LearnForget_LaunchAppEPNS_11FieldSystemEPNS_17VoskelSummaryArgsE(FieldSystem *fs,
                                                                                                      VoskelSummaryArgs *a);
void __wrap__ZN3vaz35VoskelSummary_LearnForget_LaunchAppEPNS_11FieldSystemEPNS_17VoskelSummaryArgsE(FieldSystem *fs,
                                                                                                      VoskelSummaryArgs *a) {
  // Recorded before the slot is overwritten, so the list holds the slot the caller asked for.
  st::sSummaries.push_back({a->slot, a->mode});
  // Stands in for the player paging to another creature: the caller later reads this slot back
  // from the same record.
  if (st::sSummaryLastShown >= 0) a->slot = (u8)st::sSummaryLastShown;
  __real__ZN3vaz35VoskelSummary_LearnForget_LaunchAppEPNS_11FieldSystemEPNS_17VoskelSummaryArgsE(fs, a);
}
void *__real__ZN3vaz21UnionRoom_CreateCardsEPv(void *record);
void *__wrap__ZN3vaz21UnionRoom_CreateCardsEPv(void *record) {
  // With a test buffer set, the real function is not called and the buffer remains the test's own.
  // The test can fill it later, as if the card had just arrived.
  return st::sPartnerBuffer ? st::sPartnerBuffer : __real__ZN3vaz21UnionRoom_CreateCardsEPv(record);
}
void __real__ZN3vaz19UnionRoom_FreeCardsEPv(void *record);
void __wrap__ZN3vaz19UnionRoom_FreeCardsEPv(void *record) {
  // Counts, then still does the real work, so the exchange is closed down as usual.
  st::sExchangesEnded++;
  __real__ZN3vaz19UnionRoom_FreeCardsEPv(record);
}
void __real__ZN3vaz21TrainerCard_LaunchAppEPNS_11FieldSystemEPv(FieldSystem *fs, void *card);
void __wrap__ZN3vaz21TrainerCard_LaunchAppEPNS_11FieldSystemEPv(FieldSystem *fs, void *card) {
  // Taken before the screen starts, so it shows exactly what the launcher was handed.
  st::sCardsShown.push_back(*static_cast<TrainerCardRecord *>(card));
  __real__ZN3vaz21TrainerCard_LaunchAppEPNS_11FieldSystemEPv(fs, card);
}
}

namespace {

class ScriptSupportTasks : public etest::ScriptCommands {
 protected:
  void SetUp() override {
    ScriptCommands::SetUp();
    // These are globals and outlive a test; without the reset one test would see the summaries and
    // cards of another.
    st::sSummaries.clear(), st::sSummaryLastShown = -1;
    st::sPartnerBuffer = nullptr, st::sExchangesEnded = 0, st::sCardsShown.clear();
  }
  void TearDown() override {
    // The function captures locals of the test body by reference, and the buffer may be a local
    // too. Both are dropped before the base class tears down, so nothing can reach them after
    // their test.
    e_start_menu_test::sPartyFrame = nullptr;
    st::sPartnerBuffer = nullptr;
    ScriptCommands::TearDown();
  }
};

// ---------------------------------------------------------------- the party choice

// A facility's selection as its script command would run it: the choice,
// then back to the overworld; the party menu's record stays in `args`.
struct ChoiceCaller {
  // The next step to run; it must start at 0.
  u32 step;
  // Filled in by the choice with the menu's record. Whoever reads it must free it with Heap_Free.
  void *args;
};
// The task keeps a pointer to this for as long as it runs, over many frames, so it has to outlive
// the call that creates the task.
ChoiceCaller sCaller;
constexpr u8 kPartyMode = 2, kSummaryMode = 3, kLimit1 = 3, kLimit2 = 1, kRule = 9, kCursor = 1;

BOOL Task_FacilityCaller(TaskManager *task) {
  auto *caller = static_cast<ChoiceCaller *>(TaskManager_GetEnvironment(task));
  // The step moves on before the called task starts, so this task resumes at the next case when
  // that one has ended. FALSE keeps it alive; TRUE in the default case ends it.
  switch (caller->step++) {
  case 0:
    // Gets the address of the pointer, not its value, so that the record can be handed back.
    CallTask_ChooseFacilityParty(task, &caller->args, kPartyMode, kSummaryMode, kLimit1, kLimit2, kRule, kCursor);
    return FALSE;
  case 1: CallTask_RestoreOverworld(task); return FALSE;
  default: return TRUE;
  }
}

using FacilityPartyChoice = ScriptSupportTasks;

TEST_F(FacilityPartyChoice, ASummaryReturnsToTheMenuOnTheCreatureShownLastAndTheChoiceStaysWithTheCaller) {
  std::vector<PartyMenuArgs> opened;
  e_start_menu_test::sPartyFrame = [&](PartyMenuArgs *menu) {
    // Copied before the answer is written, so it shows the state in which the menu opened.
    opened.push_back(*menu);
    // The first opening answers with a slot number, which asks for that creature's summary; the
    // second answers 6, which confirms. Each adds one member, so the final record must hold both.
    if (opened.size() == 1) {
      menu->result = 2;  // the summary of slot 2, one member chosen so far
      menu->chosenSlots[0] = 3;
    } else {
      menu->result = 6;
      menu->chosenSlots[1] = 1;
    }
  };
  st::sSummaryLastShown = 4;
  sCaller = {};
  ASSERT_NE(FieldSystem_CreateTask(fs_, Task_FacilityCaller, &sCaller), nullptr);
  ASSERT_TRUE(UntilIdle(400)) << "the choice never ended";
  // Stops the test if the menu did not open exactly twice, as both entries are indexed below.
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0].context, kPartyMode);
  // Both limits share a byte, the first in the low four bits: 3 | 1 << 4 is 19.
  EXPECT_EQ(opened[0].limits, kLimit1 | kLimit2 << 4);
  EXPECT_EQ(opened[0].rule, kRule);
  EXPECT_EQ(opened[0].slot, kCursor);
  // Slot 2 is the one the menu named; the change to 4 came after this was recorded.
  ASSERT_EQ(st::sSummaries, (std::vector<std::pair<u8, u8>>{{2, kSummaryMode}}));
  EXPECT_EQ(opened[1].slot, 4) << "the menu comes back on the creature the summary showed last";
  EXPECT_EQ(opened[1].chosenSlots[0], 3) << "the members chosen before the summary are kept";
  ASSERT_NE(sCaller.args, nullptr) << "the confirmed menu's record stays with the caller";
  const auto *menu = static_cast<const PartyMenuArgs *>(sCaller.args);
  EXPECT_EQ(menu->result, 6);
  EXPECT_EQ(menu->chosenSlots[0], 3);
  EXPECT_EQ(menu->chosenSlots[1], 1);
  // The choice left the record to its caller, which here is the test.
  Heap_Free(sCaller.args);
  EXPECT_TRUE(FieldSystem_IsFieldMapRunning(fs_));
}

TEST_F(FacilityPartyChoice, AMenuEndedWithoutAChoiceNeverOpensTheSummary) {
  // 7 is the menu's cancel; past it no slot is named either.
  for (int result : {7, 9}) {
    // Captures the loop's variable by reference; that holds because the function is replaced in
    // each round and cleared in TearDown.
    e_start_menu_test::sPartyFrame = [&](PartyMenuArgs *menu) { menu->result = (u8)result; };
    sCaller = {};
    ASSERT_NE(FieldSystem_CreateTask(fs_, Task_FacilityCaller, &sCaller), nullptr);
    ASSERT_TRUE(UntilIdle(400)) << (int)result;
    EXPECT_TRUE(st::sSummaries.empty()) << (int)result;
    ASSERT_NE(sCaller.args, nullptr) << (int)result;
    EXPECT_EQ(static_cast<PartyMenuArgs *>(sCaller.args)->result, result);
    // Each round gets its own record, freed before sCaller is reset.
    Heap_Free(sCaller.args);
  }
}

// ---------------------------------------------------------------- the facilities' prints

using FacilityPrints = ScriptSupportTasks;

// Commands 414 (award) and 415 (state) from a script, on a best streak and
// the marks set before; each award marks at most one tier.
TEST_F(FacilityPrints, EachTierIsAwardedOnceFromItsStreakAndTheStateOnlyTells) {
  constexpr u16 kAward = 0x4080, kState = 0x4081, kStateAfter = 0x4082;
  // The tiers begin at streaks of 20, 50 and 100. Marks 13, 0 and 1 say that tier 1, 2 or 3 was
  // awarded; marks 14, 2 and 3 raise its state from 1-3 to 4-6 while the award stays 1-3. So 50
  // with marks 13 and 2 gives state 5 and award 2. A streak of 100 without marks gets only tier 1
  // first, and the state then tells of tier 2.
  const struct {
    u16 best;
    std::vector<u32> marks;
    u16 state, award, stateAfter;
  } cases[] = {
      {19, {}, 0, 0, 0},
      {20, {}, 1, 1, 0},
      {49, {13}, 0, 0, 0},
      {20, {14}, 4, 1, 0},
      {50, {13}, 2, 2, 0},
      {50, {13, 2}, 5, 2, 0},
      {99, {13, 0}, 0, 0, 0},
      {100, {13, 0}, 3, 3, 0},
      {100, {13, 0, 3}, 6, 3, 0},
      {100, {}, 1, 1, 2},
      {9999, {13, 0, 1}, 0, 0, 0},
  };
  FrontierSave *frontier = Save_Frontier_GetStatic(fs_->saveData);
  FrontierData *data = Save_FrontierData_Get(fs_->saveData);
  for (const auto &c : cases) {
    const std::string what = std::to_string(c.best) + " with " + std::to_string(c.marks.size()) + " marks";
    sub_02031108(frontier, 0, FRONTIER_NO_FRIEND, c.best);
    // Value 2 clears a mark and 1 sets it. All six are cleared first, because the award of the
    // case before has left its own mark.
    for (u32 bit : {0, 1, 2, 3, 13, 14}) sub_0202D5DC(data, bit, 2);
    for (u32 bit : c.marks) sub_0202D5DC(data, bit, 1);
    // The state is asked on both sides of the award, so the first answer also shows that asking
    // uses up nothing. A fatal failure inside a helper only leaves the helper; the macro passes it
    // on and ends the test.
    ASSERT_NO_FATAL_FAILURE(
        Run(ekit::Script().Cmd("415", {kState}).Cmd("414", {kAward}).Cmd("415", {kStateAfter}).Cmd("End")))
        << what;
    EXPECT_EQ(Var(kState), c.state) << what;
    EXPECT_EQ(Var(kAward), c.award) << what;
    EXPECT_EQ(Var(kStateAfter), c.stateAfter) << what;
  }
}

// ---------------------------------------------------------------- the facilities' seeds

using FacilitySeeds = ScriptSupportTasks;

// The next seed steps the kept state by the one rule and the seed by the
// other; a carried streak steps 24 more times a set the challenge's mode
// counts (mode 5 counts none).
TEST_F(FacilitySeeds, TheNextSeedMovesTheStateAndAStreakStepsPerSet) {
  SaveData *save = fs_->saveData;
  FrontierData *data = Save_FrontierData_Get(save);
  FrontierTowerChallenge *challenge = sub_0202D908(save);
  // The seed's rule, in 32-bit arithmetic that wraps by itself, applied `times` times.
  auto step = [](u32 x, u32 times) {
    for (u32 i = 0; i < times; i++) x = x * 48828125u + 1u;
    return x;
  };
  sub_0202D638(data, 0x12345678);
  // The state's own rule uses another multiplier, so the test would notice if the two were
  // swapped.
  const u32 state = 0x12345678u * 1566083941u + 1u;
  const u32 next = FacilityRandom_NextSeed(save);
  EXPECT_EQ(sub_0202D63C(data), state);
  EXPECT_EQ(next, step(state, 1));
  // The seed is also kept in the challenge's field 10, where it must equal the returned one.
  EXPECT_EQ(sub_0202D284(challenge, 10, nullptr), next);
  // One step is always taken, plus 24 for each set: 2 sets give 1 + 2 * 24 = 49. Mode 5 stays at
  // one step in spite of its 7 sets.
  const struct {
    u8 mode;
    u16 sets;
    u32 steps;
  } cases[] = {{1, 0, 1}, {1, 2, 49}, {5, 7, 1}};
  for (const auto &c : cases) {
    // Field 0 is the challenge's mode. It must be written before the seed is asked for, because it
    // selects whose count is used.
    sub_0202D308(challenge, 0, &c.mode);
    sub_0202D5C4(data, c.mode, c.sets);
    const u32 seed = FacilityRandom_SeedForStreak(save);
    EXPECT_EQ(seed, step(state, c.steps)) << (int)c.mode << " " << c.sets;
    EXPECT_EQ(sub_0202D284(challenge, 10, nullptr), seed) << (int)c.mode << " " << c.sets;
    EXPECT_EQ(sub_0202D63C(data), state) << "the state itself stays";
  }
}

// ---------------------------------------------------------------- landmark names

using LandmarkNames = ScriptSupportTasks;

// Without the message archive the name is not read and the text stays
// (the archive's own line says why).
TEST_F(LandmarkNames, AMissingBankLeavesTheText) {
  String *name = String_New(32, HEAP_FIELD);
  // One code and the end mark. Both are compared afterwards, so an emptied text would be noticed
  // as well as a replaced one.
  const std::vector<u16> kept = {0x12B, 0xFFFF};
  CopyU16ArrayToString(name, kept.data());
  MapID_GetLandmarkName(ekit::kMapA, HEAP_FIELD, name);
  EXPECT_EQ(std::vector<u16>(String_cstr(name), String_cstr(name) + 2), kept);
  String_Delete(name);
}

// ---------------------------------------------------------------- the facilities' partner record

using FacilityPartnerRecords = ScriptSupportTasks;

TEST_F(FacilityPartnerRecords, ThePlayerAndTheMessagesAlwaysThePartyOnlyWhenShared) {
  SaveData *save = fs_->saveData;
  PlayerProfile *profile = Save_PlayerData_GetProfile(save);
  PlayerProfile_SetTrainerGender(profile, 1);
  WiFiHistory_SetPlayerGlobeInfo(Save_WiFiHistory_Get(save), 12, 3);
  FrontierData *data = Save_FrontierData_Get(save);
  u8 team[FRONTIER_TEAM_SIZE];
  // Every byte differs from its neighbours, so a party copied from the wrong offset would not
  // match.
  for (u32 i = 0; i < sizeof(team); i++) team[i] = (u8)(i + 1);
  sub_0202D4B8(data, 0, team);
  sub_0202D5C4(data, 2, 17);
  // Sentence k gets number 100 + k, which tells the sentences apart: the first three go to the
  // record's messages and number 3, with 103, to its last message.
  for (u32 k = 0; k < FRONTIER_TOWER_SENTENCES; k++) sub_0202D660(save, k)->msgNo = (u16)(100 + k);
  // For mode 0 the shared mark decides: without it the value is 0 and the party all zeros, with it
  // 1 and the real party. Mode 2 gives its own count, 17, and the party without the mark.
  const struct {
    const char *what;
    u32 mode;
    bool shared;
    u16 value;
    bool party;
  } cases[] = {
      {"mode 0, not shared", 0, false, 0, false},
      {"mode 0, shared", 0, true, 1, true},
      {"mode 2: its count", 2, false, 17, true},
  };
  for (const auto &c : cases) {
    // Mark 7 is the shared one: 1 sets it, 2 clears it. It is written in each case, so no case
    // inherits it.
    sub_0202D5DC(data, 7, c.shared ? 1 : 2);
    FacilityPartnerRecord record;
    // Filled with a value that is not zero, so a field the builder leaves out shows up, including
    // the reserved bytes and an unshared party, which must be written as zeros.
    std::memset(&record, 0xA5, sizeof(record));
    BuildFacilityPartnerRecord(save, c.mode, &record);
    EXPECT_EQ(std::memcmp(record.name, PlayerProfile_GetNamePtr(profile), sizeof(record.name)), 0) << c.what;
    EXPECT_EQ(record.edition, gGameVersion) << c.what;
    EXPECT_EQ(record.two, 2) << c.what;
    EXPECT_EQ(record.country, 12) << c.what;
    EXPECT_EQ(record.region, 3) << c.what;
    EXPECT_EQ(record.trainerId, PlayerProfile_GetTrainerID(profile)) << c.what;
    EXPECT_EQ(record.flags, PARTNER_FLAG_FEMALE) << c.what;
    EXPECT_EQ(record.lastMessage.msgNo, 103) << c.what;
    for (u32 k = 0; k < 3; k++) EXPECT_EQ(record.messages[k].msgNo, 100 + k) << c.what;
    EXPECT_EQ(record.value, c.value) << c.what;
    // The OR of two bytes is 0 only when both are.
    EXPECT_EQ(record.reserved184[0] | record.reserved184[3], 0) << c.what;
    u8 none[FRONTIER_TEAM_SIZE] = {};
    EXPECT_EQ(std::memcmp(record.party, c.party ? team : none, sizeof(team)), 0) << c.what;
  }
}

// ---------------------------------------------------------------- the partner's card

// A partner's card as it arrives from the other machine (the kit's).
TrainerCardRecord PartnerCard() {
  TrainerCardRecord card;
  const romfix::Bytes bytes = ekit::PartnerCard();
  // EXPECT and not ASSERT, since ASSERT can only be used in a function that returns nothing.
  EXPECT_EQ(bytes.size(), sizeof(card));
  std::memcpy(&card, bytes.data(), sizeof(card));
  return card;
}

using PartnerCards = ScriptSupportTasks;

TEST_F(PartnerCards, OnlyACardThatChecksAndEndsItsNameIsKeptWithoutTheSendersReference) {
  const TrainerCardRecord good = PartnerCard();
  // The card must arrive with this flag, or its removal below would prove nothing.
  ASSERT_NE(good.flags & CARD_FLAG_PLAY_TIME, 0);
  TrainerCardRecord card = good;
  // Accepting changes the card in place: the play time reference is zeroed and its flag taken
  // away, while the money stays. That is why each further try starts again from `good`.
  ASSERT_TRUE(TrainerCard_AcceptPartnerCard(&card));
  const u8 zero[8] = {};
  EXPECT_EQ(std::memcmp(card.playTimeRef, zero, sizeof(zero)), 0);
  EXPECT_EQ(card.flags, good.flags & ~CARD_FLAG_PLAY_TIME);
  EXPECT_EQ(card.money, good.money);
  card = good;
  // The check value is left as it was and no longer fits the money.
  card.money ^= 1;
  EXPECT_FALSE(TrainerCard_AcceptPartnerCard(&card)) << "a changed byte";
  card = good;
  for (u16 &code : card.name) code = 0x21;
  // Worked out again for the changed name, so that only the missing end mark can be the reason for
  // the refusal.
  card.check = TrainerCard_CheckValue(&card);
  EXPECT_FALSE(TrainerCard_AcceptPartnerCard(&card)) << "a name that runs past its eight codes";
}

TEST_F(PartnerCards, CommandOneSixtyShowsTheArrivedCardAndEveryOtherEndComesBack) {
  const TrainerCardRecord good = PartnerCard();
  TrainerCardRecord damaged = good;
  // One bit changed without a new check value, as if damaged on the way.
  damaged.badges ^= 1;
  const struct {
    const char *what;
    bool room;
    const TrainerCardRecord *card;
    bool shown;
  } cases[] = {
      {"a good card", true, &good, true},
      {"a damaged card", true, &damaged, false},
      {"no union room", false, nullptr, false},
  };
  for (const auto &c : cases) {
    // All zeros means that no card has arrived yet.
    TrainerCardRecord buffer = {};
    // Points to a local of this round; the next round or TearDown replaces it.
    st::sPartnerBuffer = c.room ? &buffer : nullptr;
    st::sExchangesEnded = 0, st::sCardsShown.clear();
    testing::internal::CaptureStderr();
    ASSERT_NO_FATAL_FAILURE(Start(
        ekit::Script().Cmd("LockAll").Cmd("160").Cmd("RestoreOverworld").Cmd("ReleaseAll").Cmd("End")))
        << c.what;
    if (c.card) {
      // Until the partner's card arrives the exchange waits.
      for (u32 i = 0; i < 10; i++) MainLoopPass();
      // No card in the buffer, so no screen, and the map keeps running while the script waits.
      EXPECT_TRUE(st::sCardsShown.empty()) << c.what;
      EXPECT_TRUE(FieldSystem_IsFieldMapRunning(fs_)) << c.what;
      // The partner's card arrives, whole, between two passes.
      buffer = *c.card;
    }
    // Kept in a variable so the capture of stderr is ended before the ASSERT below can leave the
    // test.
    const bool idle = UntilIdle(400);
    const auto lines = etest::CheckLines(testing::internal::GetCapturedStderr());
    ASSERT_TRUE(idle) << c.what;
    // Only the damaged card may write a line; a missing room is passed over in silence.
    EXPECT_EQ(lines, c.card && !c.shown ? std::vector<std::string>{"qzport: vaz: a partner's trainer card was damaged; dropped"}
                                        : std::vector<std::string>{})
        << c.what;
    // Must hold before the first card is read below.
    ASSERT_EQ(st::sCardsShown.size(), c.shown ? 1u : 0u) << c.what;
    if (c.shown) {
      EXPECT_EQ(std::memcmp(st::sCardsShown[0].name, good.name, sizeof(good.name)), 0) << c.what;
      EXPECT_EQ(st::sCardsShown[0].flags & CARD_FLAG_PLAY_TIME, 0) << c.what;
    }
    // An opened exchange is ended exactly once, whether its card was shown or dropped; without a
    // room there is nothing to end.
    EXPECT_EQ(st::sExchangesEnded, c.room ? 1u : 0u) << c.what;
    // Whatever the outcome, the player is back on the map where the script began.
    EXPECT_TRUE(FieldSystem_IsFieldMapRunning(fs_)) << c.what;
    EXPECT_EQ(fs_->location->mapId, ekit::kMapA) << c.what;
  }
}

} // namespace
