// The naming screen as a script's field task on map A: the field map
// stopped and started again around the screen (the name typed on it by
// the pen), then the name applied by kind
// unless it is a creature's current name or a group already known. The
// slot machines' settings shuffled by the record-mixed value, and a visit
// (the machine's play set here) writing its coins and best streak back.
#include "f/bag.h"
#include "f/field_app_tasks.h"

#include <cstring>
#include <vector>

#include "f/field_app_launchers.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/field_transition.h"
#include "f/game_records.h"
#include "f/intro.h"
#include "f/math_util.h"
#include "f/misc_save_block.h"
#include "f/party.h"
#include "f/player.h"
#include "f/save_data.h"
#include "f/small_save_blocks.h"
#include "f/string.h"
#include "f/system_flags.h"
#include "f/vars_flags.h"
#include "f/voskel.h"
#include "f/voskel_summary.h"
#include "f/application.h"
#include "f/heap.h"
#include "f/services.h"
#include "f/online_tower.h"
#include "f/tv_broadcast.h"

#include "f/voskel_create.h"
#include "field_fixture.h"
#include "naming_player.h"
#include "party_menu_fixture.h"

using namespace QZ_NS;

namespace f_field_app_tasks_test {
// What the slot machine's stand-in leaves: the visit's coins and streak.
bool gPlaySet = false;
u32 gPlayCoins = 0, gPlayStreak = 0, gPlaySetting = 0;
}  // namespace f_field_app_tasks_test

extern "C" void __real__ZN3kov28FieldSystem_StartSlotMachineEPNS_11FieldSystemEPNS_15SlotMachineArgsE(FieldSystem *,
                                                                                                   SlotMachineArgs *);
extern "C" void __wrap__ZN3kov28FieldSystem_StartSlotMachineEPNS_11FieldSystemEPNS_15SlotMachineArgsE(FieldSystem *fs,
                                                                                                   SlotMachineArgs *a) {
  using namespace f_field_app_tasks_test;
  __real__ZN3kov28FieldSystem_StartSlotMachineEPNS_11FieldSystemEPNS_15SlotMachineArgsE(fs, a);
  if (!gPlaySet) return;
  gPlaySetting = a->setting;
  *a->coins = gPlayCoins;
  a->bestStreak = gPlayStreak;
}

namespace f_field_app_tasks_test {
// The trade room's stand-in agrees the first `gTradesAgreed` trades, the
// lead sent away; each room's trade count as it ran.
u32 gTradesAgreed = 0;
std::vector<u32> gRoomCounts;
}  // namespace f_field_app_tasks_test

extern "C" int __real__ZN3kov14TradeRoom_ExitEPNS_18ApplicationManagerEPi(ApplicationManager *, int *);
extern "C" int __wrap__ZN3kov14TradeRoom_ExitEPNS_18ApplicationManagerEPi(ApplicationManager *manager, int *state) {
  using namespace f_field_app_tasks_test;
  auto *room = (TradeRoomArgs *)ApplicationManager_Args(manager);
  gRoomCounts.push_back(room->tradeCount);
  if (gTradesAgreed) {
    gTradesAgreed--;
    room->tradeAgreed = 1;
    room->tradedSlot = 0;
  }
  return __real__ZN3kov14TradeRoom_ExitEPNS_18ApplicationManagerEPi(manager, state);
}

namespace f_field_app_tasks_test {

constexpr u16 kEnd = 0xFFFF;

// The script's side: the naming task called, its result kept.
struct Caller {
  u32 kind, maxLength;
  const u16 *name;
  u16 result;
  bool called;
};

BOOL CallNaming(FieldTask *task) {
  Caller *c = (Caller *)FieldTask_GetEnv(task);
  if (c->called) return TRUE;
  c->called = true;
  FieldTask_StartNamingScreen(task, c->kind, 0, c->maxLength, 0, c->name, &c->result);
  return FALSE;
}

class NamingTaskTest : public ftest::FieldMapTest {
 protected:
  void SetUp() override {
    FieldMapTest::SetUp();
    Voskel *lead = Voskel_New(HEAP_FIELD);
    Make(lead, fkit::kSpeciesMixed, 10);
    Party_AddVoskel(SaveData_GetParty(save_), lead);
    Heap_Free(lead);
    ASSERT_NO_FATAL_FAILURE(LoadSaved({(s32)fkit::kMapA, -1, (s32)(fkit::kMapACellX * 32 + 9), (s32)(fkit::kMapACellZ * 32 + 10), 3}));
  }
  // Runs the task with `typed` (ended by kEnd) typed on the screen; the
  // result.
  u16 Name(u32 kind, const u16 *current, const std::vector<u16> &typed) {
    Caller c{kind, 10, current, 0xEEEE, false};
    EXPECT_NE(FieldSystem_CreateTask(fieldSystem_, CallNaming, &c), nullptr);
    Frame();
    EXPECT_EQ(fieldSystem_->task->func, FieldTask_NamingScreen);
    ftest::NamingPlayer player;
    player.text.assign(typed.begin(), typed.end() - 1);
    bool stopped = false;
    for (u32 f = 0; f < 600 && fieldSystem_->task; f++) {
      player.Frame();
      ReadKeypadAndTouchpad();
      Frame();
      stopped |= !fieldSystem_->runningFieldMap;
    }
    EXPECT_EQ(fieldSystem_->task, nullptr);
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(fieldSystem_->runningFieldMap);
    return c.result;
  }
  Voskel *Lead() { return Party_GetVoskelBySlotIndex(SaveData_GetParty(save_), 0); }
  std::vector<u16> Nickname() {
    u16 name[11] = {};
    Voskel_GetValue(Lead(), VOSKEL_VALUE_NICKNAME, name);
    return std::vector<u16>(name, name + 11);
  }
};

TEST_F(NamingTaskTest, ACreaturesOwnNameChangesNothingAndANewOneIsApplied) {
  const std::vector<u16> before = Nickname();
  std::vector<u16> current(before);
  current.resize(11, kEnd);
  size_t end = 0;
  while (end < current.size() && current[end] != kEnd) end++;
  current.resize(end + 1);
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  EXPECT_EQ(Name(NAMING_KIND_NICKNAME, current.data(), current), NAMING_RESULT_UNCHANGED);
  EXPECT_EQ(Nickname(), before);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), free);
  const std::vector<u16> fresh = {'B', 'C', kEnd};
  EXPECT_EQ(Name(NAMING_KIND_NICKNAME, current.data(), fresh), NAMING_RESULT_APPLIED);
  const std::vector<u16> after = Nickname();
  EXPECT_EQ(after[0], 'B');
  EXPECT_EQ(after[1], 'C');
  EXPECT_EQ(after[2], kEnd);
  EXPECT_EQ(Voskel_GetValue(Lead(), VOSKEL_VALUE_HAS_NICKNAME, nullptr), 1u);
}

// A group name one of the six record-mixed groups holds reports 2 and is
// kept out; another becomes group 0's.
TEST_F(NamingTaskTest, AKnownGroupNameIsRefusedAndANewOneNamesGroupZero) {
  RecordMixedRNG *groups = SaveData_GetRecordMixedRNG(save_);
  const u16 known[GROUP_NAME_LENGTH] = {'D', 'E', kEnd};
  std::memcpy(groups->entries[4].groupName, known, sizeof known);
  const u16 own[GROUP_NAME_LENGTH] = {'F', kEnd};
  std::memcpy(groups->entries[0].groupName, own, sizeof own);
  EXPECT_EQ(Name(NAMING_KIND_GROUP, own, {'D', 'E', kEnd}), NAMING_RESULT_GROUP_KNOWN);
  EXPECT_EQ(groups->entries[0].groupName[0], 'F');
  EXPECT_EQ(Name(NAMING_KIND_GROUP, own, {'G', 'H', kEnd}), NAMING_RESULT_APPLIED);
  EXPECT_EQ(groups->entries[0].groupName[0], 'G');
  EXPECT_EQ(groups->entries[0].groupName[1], 'H');
  EXPECT_EQ(groups->entries[0].groupName[2], kEnd);
}

// The player's name and the tablet's take the entry as it is.
TEST_F(NamingTaskTest, ThePlayersAndTheTabletsNamesAreApplied) {
  EXPECT_EQ(Name(NAMING_KIND_PLAYER, nullptr, {'I', 'J', kEnd}), NAMING_RESULT_APPLIED);
  const u16 *player = TrainerInfo_Name((const TrainerInfo *)SaveData_GetTrainerInfo(save_));
  EXPECT_EQ(player[0], 'I');
  EXPECT_EQ(player[2], kEnd);
  EXPECT_EQ(Name(NAMING_KIND_TABLET, nullptr, {'k', kEnd}), NAMING_RESULT_APPLIED);
  const u16 *tablet = MiscSaveBlock_TabletName((const MiscSaveBlock *)SaveData_MiscSaveBlock(save_));
  EXPECT_EQ(tablet[0], 'k');
  EXPECT_EQ(tablet[1], kEnd);
}

// The engine's shuffle worked here: from the record-mixed value, each
// entry i swapped 11 - i times with a draw mod 12.
std::vector<u32> Shuffled(u32 seed) {
  std::vector<u32> s;
  for (u32 i = 0; i < 12; i++) s.push_back(10 + i);
  for (u32 i = 0; i < 12; i++)
    for (u32 n = 0; n < 11 - i; n++) {
      seed = seed * 1103515245u + 24691u;
      std::swap(s[i], s[(seed >> 16) % 12]);
    }
  return s;
}

using SlotMachineTest = NamingTaskTest;

TEST_F(SlotMachineTest, SettingsAreTheTableShuffledByTheRecordMixedValue) {
  RecordMixedRNG *groups = SaveData_GetRecordMixedRNG(save_);
  for (u32 value : {0u, 1u, 0xDEADBEEFu}) {
    groups->entries[0].rand = value;
    const u32 mixed = RecordMixedRNG_GetRand(groups);
    const std::vector<u32> want = Shuffled(mixed);
    LCRNG_SetSeed(0x1234);
    for (u32 m = 0; m < 12; m++) EXPECT_EQ(SlotMachine_GetMachineSetting(save_, m), want[m]) << value << " " << m;
    EXPECT_EQ(LCRNG_GetSeed(), 0x1234u);  // the game's generator goes on as it was
  }
  const u32 before = ftest::gAsserts;
  EXPECT_EQ(SlotMachine_GetMachineSetting(save_, 12), SlotMachine_GetMachineSetting(save_, 0));
  EXPECT_EQ(ftest::gAsserts, before + 1);
}

// The save's coins become the visit's once the machine has ended; the
// best streak is kept only when the visit beat it; the visit counts a
// trainer score event.
TEST_F(SlotMachineTest, AVisitWritesItsCoinsAndOnlyABetterStreak) {
  struct Caller2 {
    u32 machine;
  };
  VarsFlags *vars = SaveData_GetVarsFlags(save_);
  SystemVars_SetConsecutiveBonusRoundWins(vars, 3);
  struct Case {
    u32 coins, streak;
    u16 best;
  };
  gPlaySet = true;
  for (const Case c : {Case{250, 2, 3}, Case{40, 5, 5}}) {
    Coins_SetValue(SaveData_GetCoins(save_), 100);
    gPlayCoins = c.coins, gPlayStreak = c.streak;
    const u32 score = GameRecords_GetTrainerScore(SaveData_GetGameRecords(save_));
    Caller2 caller{4};
    // The script stops the field map around the machine, as its
    // applications need.
    ASSERT_NE(FieldSystem_CreateTask(fieldSystem_, [](FieldTask *task) -> BOOL {
      Caller2 *k = (Caller2 *)FieldTask_GetEnv(task);
      u32 *state = FieldTask_GetState(task);
      switch ((*state)++) {
      case 0: FieldTransition_FinishMap(task); return FALSE;
      case 1: FieldTask_PlaySlotMachine(task, k->machine); return FALSE;
      case 2: FieldTransition_StartMap(task); return FALSE;
      default: return TRUE;
      }
    }, &caller), nullptr);
    ASSERT_GT(RunTasks(), 0u);
    EXPECT_TRUE(fieldSystem_->runningFieldMap);
    EXPECT_EQ(Coins_GetValue(SaveData_GetCoins(save_)), c.coins);
    EXPECT_EQ(SystemVars_GetConsecutiveBonusRoundWins(vars), c.best);
    EXPECT_EQ(gPlaySetting, SlotMachine_GetMachineSetting(save_, 4));
    EXPECT_GT(GameRecords_GetTrainerScore(SaveData_GetGameRecords(save_)), score);
  }
  gPlaySet = false;
}

}  // namespace f_field_app_tasks_test

namespace f_field_app_tasks_test {

// A script's side of a task: the field map stopped, the task called, the
// map started again.
struct Around {
  void (*call)(FieldTask *task, void *data);
  void *data;
};
BOOL CallAround(FieldTask *task) {
  Around *a = (Around *)FieldTask_GetEnv(task);
  u32 *state = FieldTask_GetState(task);
  switch ((*state)++) {
  case 0: FieldTransition_FinishMap(task); return FALSE;
  case 1: a->call(task, a->data); return FALSE;
  case 2: FieldTransition_StartMap(task); return FALSE;
  default: return TRUE;
  }
}

class FieldAppTasks : public NamingTaskTest {
 protected:
  // The field map started again after a screen that stopped it.
  void BackToTheField() {
    ASSERT_NE(FieldSystem_CreateTask(fieldSystem_, [](FieldTask *t) -> BOOL {
      u32 *state = FieldTask_GetState(t);
      if ((*state)++ == 0) FieldTransition_StartMap(t);
      return *state > 1;
    }, nullptr), nullptr);
    RunTasks();
  }
};

// The union room's party menu over the running field, after a plain one.
class UnionRoomPartyMenu : public ftest::PartyMenuFieldFixture {
 protected:
  static PartyMenuArgs *record, *plain;
  static u32 field;
  static bool ended;
  // Three of the kit's creatures, the plain menu around the stopped map,
  // its record freed, then the union room's.
  static BOOL Chain(FieldTask *task) {
    static Around idle{[](FieldTask *t, void *) {
                         plain = PartyMenu_New(HEAP_FIELD, FieldTask_GetFieldSystem(t), 0, 0);
                         FieldTask_RunApplication(t, &gVoskelPartyAppTemplate, plain);
                       },
                       nullptr};
    static Around a{[](FieldTask *t, void *) { record = FieldSystem_OpenPartyMenu_SelectForUnionRoomBattle(t, HEAP_FIELD); },
                    nullptr};
    FieldSystem *fs = FieldTask_GetFieldSystem(task);
    u32 *state = FieldTask_GetState(task);
    switch ((*state)++) {
    case 0:
      ftest::FillParty(SaveData_GetParty(fs->saveData), 3, 3, HEAP_FIELD);
      FieldTask_InitCall(task, CallAround, &idle);
      return FALSE;
    case 1:
      Heap_Free(plain);
      field = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
      FieldTask_InitCall(task, CallAround, &a);
      return FALSE;
    default: ended = true; return TRUE;
    }
  }
};
PartyMenuArgs *UnionRoomPartyMenu::record = nullptr;
PartyMenuArgs *UnionRoomPartyMenu::plain = nullptr;
u32 UnionRoomPartyMenu::field = 0;
bool UnionRoomPartyMenu::ended = false;

// The union room battle's party: the menu in mode 2 for two of level 30 or
// below; a creature viewed (its ball touched) opens its summary and the
// menu again; the confirmation of two entrants ends the task and leaves
// the record with the script. The plain menu before it: its record, taken
// from the front of heap 11 while the map is stopped and freed after the
// map is back above it, leaves the heap's free space in two blocks.
TEST_F(UnionRoomPartyMenu, ShowsSummariesUntilTheChoiceIsConfirmed) {
  record = plain = nullptr, ended = false;
  ftest::PartyMenuPlayer player;
  player.Back().Touch(2).Pick(0).Entry(PARTY_ACTION_ENTER).Pick(2).Entry(PARTY_ACTION_ENTER).Confirm();
  std::vector<char> seen;
  const ApplicationManager *last = nullptr;
  PlayMenus(player, Chain, nullptr, &ended, [&] {
    const ApplicationManager *child = sFieldSystem->processManager->child;
    if (child && child != last && record) {
      const bool summary = child->appTemplate.exit == gVoskelSummaryScreenApp.exit;
      seen.push_back(summary ? 's' : 'p');
      if (summary) {
        EXPECT_EQ(((const VoskelSummary *)child->args)->zuzIndex, 2);
      }
    }
    last = child;  // a new screen may take the freed one's place
  });
  ASSERT_TRUE(ended);
  EXPECT_EQ(seen, (std::vector<char>{'p', 's', 'p'}));
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->mode, 2);
  EXPECT_EQ(record->slot, 6);
  EXPECT_EQ(record->selectionCounts, 0x22);
  EXPECT_EQ(record->levelLimit, 30);
  EXPECT_EQ(record->regulation, nullptr);
  EXPECT_EQ(std::vector<u8>(record->selectionOrder, record->selectionOrder + 2), (std::vector<u8>{1, 3}));
  Heap_Free(record);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), field);
}

// Words left unchanged (the player leaves the editor: B, Up to yes, A)
// report 0 and keep the variables; the dress-up's result word not 1
// reports 0; the accessory shop ends when it says so. Each frees its
// records.
TEST_F(FieldAppTasks, TheWordsTheDressUpAndTheShopAnswerAndFreeTheirRecords) {
  static u16 result, words[2];
  const struct {
    const char *what;
    void (*call)(FieldTask *, void *);
    bool editor;
  } cases[] = {
      {"one word", [](FieldTask *t, void *) { FieldTask_ChooseSentenceWords(t, &result, &words[0], nullptr); }, true},
      {"two words", [](FieldTask *t, void *) { FieldTask_ChooseSentenceWords(t, &result, &words[0], &words[1]); },
       true},
      {"the dress-up", [](FieldTask *t, void *) { FieldTask_StartDressUp(t, &result, FieldTask_GetFieldSystem(t)->saveData, 0, 3); }, false},
      {"the shop", [](FieldTask *t, void *) { AccessoryShop_Init(t); result = 0; }, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    result = 0xEEEE, words[0] = 0x1234, words[1] = 0x5678;
    const u32 tasks = HeapExp_FndGetTotalFreeSize(HEAP_FIELD_TASKS), map = HeapExp_FndGetTotalFreeSize(4);
    Around a{c.call, nullptr};
    ASSERT_NE(FieldSystem_CreateTask(fieldSystem_, CallAround, &a), nullptr);
    const u32 leave[] = {PAD_BUTTON_B, PAD_KEY_UP, PAD_BUTTON_A};
    for (u32 f = 1; f <= 300 && fieldSystem_->task; f++) {
      gSystem.pressedKeys = c.editor && f % 30 == 0 && f / 30 <= 3 ? leave[f / 30 - 1] : 0;
      Frame();
    }
    gSystem.pressedKeys = 0;
    ASSERT_EQ(fieldSystem_->task, nullptr);
    EXPECT_TRUE(fieldSystem_->runningFieldMap);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(words[0], 0x1234);
    EXPECT_EQ(words[1], 0x5678);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD_TASKS), tasks);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(4), map);
  }
}

}  // namespace f_field_app_tasks_test

namespace f_field_app_tasks_test {

// The link trade: the field map stopped, the room run; each agreed trade
// plays the scene and counts, and the room runs again until none is
// agreed; the records are freed.
TEST_F(FieldAppTasks, TheLinkTradeRoomRunsAgainAfterEveryAgreedTrade) {
  for (const u32 agreed : {0u, 2u}) {
    SCOPED_TRACE(agreed);
    gTradesAgreed = agreed;
    gRoomCounts.clear();
    const u32 tasks = HeapExp_FndGetTotalFreeSize(HEAP_FIELD_TASKS);
    const u32 score = GameRecords_GetTrainerScore(SaveData_GetGameRecords(save_));
    bool stopped = false;
    Around a{[](FieldTask *t, void *) { FieldTask_StartLinkTrade(t); }, nullptr};
    ASSERT_NE(FieldSystem_CreateTask(fieldSystem_, CallAround, &a), nullptr);
    for (u32 f = 0; f < 300 && fieldSystem_->task; f++) {
      Frame();
      stopped = stopped || !fieldSystem_->runningFieldMap;
    }
    EXPECT_EQ(fieldSystem_->task, nullptr);
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(fieldSystem_->runningFieldMap);
    std::vector<u32> counts;
    for (u32 i = 0; i <= agreed; i++) counts.push_back(i);
    EXPECT_EQ(gRoomCounts, counts);
    EXPECT_EQ(GameRecords_GetTrainerScore(SaveData_GetGameRecords(save_)) > score, agreed > 0);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD_TASKS), tasks);
  }
}

}  // namespace f_field_app_tasks_test

namespace f_field_app_tasks_test {

// The teach-move summary shows the contest data only once the contest hall
// has been seen; the hall of fame on the computer opens nothing when
// neither saved copy can be read.
TEST_F(FieldAppTasks, TheTeachMoveSummaryAndTheComputersHallOfFame) {
  VarsFlags *vars = SaveData_GetVarsFlags(save_);
  for (const bool visited : {false, true}) {
    SCOPED_TRACE(visited);
    if (visited) VarsFlags_SetFlag(vars, 2424);  // the contest hall seen
    VoskelSummary *summary = FieldSystem_OpenSummaryScreenTeachMove(fieldSystem_, 0, 33);
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->showContest != 0, visited);
    EXPECT_EQ(summary->dataType, 0);
    EXPECT_EQ(summary->zuzData, Lead());
    EXPECT_EQ(summary->moveToLearn, 33);
    EXPECT_EQ(summary->mode, 2);
    EXPECT_EQ(summary->zuzMax, 1);
    for (u32 slot = 0; slot < 3; slot++) {
      const u16 move = (u16)(slot + 1);
      Voskel_SetValue(Lead(), VOSKEL_VALUE_MOVE1 + slot, &move);
    }
    ASSERT_GT(RunTasks(), 0u) << "no task, the frame runs the screen";
    // Once faded in: down twice and A picks slot 2; B picks none.
    const u32 pick[] = {PAD_KEY_DOWN, PAD_KEY_DOWN, PAD_BUTTON_A}, back[] = {PAD_BUTTON_B, 0, 0};
    for (u32 f = 1; f <= 200 && fieldSystem_->processManager->child; f++) {
      gSystem.pressedKeys = f % 40 == 0 && f / 40 <= 3 ? (visited ? back : pick)[f / 40 - 1] : 0;
      Frame();
    }
    gSystem.pressedKeys = 0;
    ASSERT_EQ(fieldSystem_->processManager->child, nullptr);
    EXPECT_EQ(summary->selectedMoveSlot, visited ? SUMMARY_NO_MOVE_SLOT : 2);
    EXPECT_EQ(summary->closedByExit, visited ? 1 : 0);
    Heap_Free(summary);
    ASSERT_NO_FATAL_FAILURE(BackToTheField());
  }
  const u32 field = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  EXPECT_EQ(FieldTask_OpenPCHallOfFameScreen(fieldSystem_), nullptr);
  EXPECT_EQ(fieldSystem_->processManager->child, nullptr);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), field);
}

}  // namespace f_field_app_tasks_test

namespace f_field_app_tasks_test {

// Each screen over the save data starts in the field's child slot with its
// record (or the save data itself) and runs to its end.
TEST_F(FieldAppTasks, TheScreensOverTheSaveDataStartWithTheirRecords) {
  const struct {
    const char *what;
    void *(*open)(FieldSystem *);
    bool ownRecord;
  } cases[] = {
      {"the national diploma", [](FieldSystem *fs) -> void * { return FieldSystem_ShowDiploma(fs, HEAP_FIELD, 1); }, true},
      {"the frontier records", [](FieldSystem *fs) -> void * { return FieldSystem_OpenBattleFrontierRecord(fs, 1, 2, 300, HEAP_FIELD); }, true},
      {"the scratch cards", [](FieldSystem *fs) -> void * { return FieldSystem_OpenScratchOffCardsApp(fs, HEAP_FIELD); }, true},
      {"the library's television", [](FieldSystem *fs) -> void * { FieldSystem_StartLibraryTV(fs); return nullptr; }, false},
      {"the special area's warp", [](FieldSystem *fs) -> void * { FieldSystem_StartDWWarp(fs); return nullptr; }, false},
      {"the globe", [](FieldSystem *fs) -> void * { FieldSystem_OpenGlobe(fs); return nullptr; }, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const u32 apps = gFieldLeastAppsRun;
    void *record = c.open(fieldSystem_);
    const ApplicationManager *child = fieldSystem_->processManager->child;
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->args, c.ownRecord ? record : (void *)save_);
    if (c.ownRecord) {
      EXPECT_EQ(*(SaveData **)record, save_);
    }
    for (u32 f = 0; f < 10 && fieldSystem_->processManager->child; f++) Frame();
    EXPECT_EQ(fieldSystem_->processManager->child, nullptr);
    EXPECT_EQ(gFieldLeastAppsRun, apps + 1);
    if (record) Heap_Free(record);
    ASSERT_NO_FATAL_FAILURE(BackToTheField());
  }
  const DiplomaArgs *d = FieldSystem_ShowDiploma(fieldSystem_, HEAP_FIELD, 0);
  EXPECT_EQ(d->kind, 0u);
  for (u32 f = 0; f < 10 && fieldSystem_->processManager->child; f++) Frame();
  Heap_Free((void *)d);
}

}  // namespace f_field_app_tasks_test

namespace f_field_app_tasks_test {

// The launchers over the union room, the online services and the records:
// each starts its application in the field's child slot with the record
// it built from the save and the field, and the screen runs to its end.
TEST_F(FieldAppTasks, TheOtherLaunchersStartTheirApplicationsWithTheirRecords) {
  static u32 script[4];
  const struct {
    const char *what;
    void *(*open)(FieldSystem *);
    void (*check)(FieldSystem *, void *);
    u32 heap;
  } cases[] = {
      {"the tower records", [](FieldSystem *fs) -> void * { FieldSystem_OpenBattleTowerRecordsApp(fs, script); return script; },
       nullptr, 0},
      {"the move reminder", [](FieldSystem *fs) -> void * { FieldSystem_OpenMoveReminderMenu(fs, script); return script; },
       nullptr, 0},
      {"the dress-up photo", [](FieldSystem *fs) -> void * { EXPECT_TRUE(FieldSystem_ShowDressUpPhoto(fs, script)); return script; },
       nullptr, 0},
      {"the drawing board", [](FieldSystem *fs) -> void * { return FieldSystem_OpenUnionRoomGroupApp(fs); },
       [](FieldSystem *fs, void *r) {
         auto *a = (UnionRoomGroupAppArgs *)r;
         EXPECT_EQ(a->unionRoomView, fs->unionRoomView);
         EXPECT_EQ(a->journalEntry, fs->journalEntry);
         EXPECT_EQ(a->options, SaveData_GetOptions(fs->saveData));
       }, HEAP_FIELD_TASKS},
      {"record mixing", [](FieldSystem *fs) -> void * { return FieldSystem_OpenRecordMixing(fs); },
       [](FieldSystem *fs, void *r) {
         auto *a = (RecordMixingArgs *)r;
         EXPECT_EQ(a->saveData, fs->saveData);
         EXPECT_EQ(a->records, SaveData_GetGameRecords(fs->saveData));
         EXPECT_EQ(a->journalEntry, fs->journalEntry);
       }, HEAP_FIELD},
      {"the trade station", [](FieldSystem *fs) -> void * { return FieldSystem_LaunchQXTApp(fs, 3); },
       [](FieldSystem *fs, void *r) {
         auto *a = (QXTAppArgs *)r;
         EXPECT_EQ(a->mode, 3u);
         EXPECT_EQ(a->saveData, fs->saveData);
         EXPECT_EQ(a->bag, SaveData_GetBag(fs->saveData));
         EXPECT_EQ(a->boxes, SaveData_GetPCBoxes(fs->saveData));
         EXPECT_EQ(a->saveTable2, SaveData_SaveTable(fs->saveData, 2));
         EXPECT_EQ(a->profileId, 0u) << "no online library, no profile";
       }, HEAP_FIELD},
      {"the online tower", [](FieldSystem *fs) -> void * { return FieldSystem_OpenOnlineBattleTower(fs, 7, 9); },
       [](FieldSystem *fs, void *r) {
         auto *a = (OnlineBattleTowerArgs *)r;
         EXPECT_EQ(a->valueA, 7);
         EXPECT_EQ(a->valueB, 9);
         EXPECT_EQ(a->one, 1u);
         EXPECT_EQ(a->result, 0);
         EXPECT_EQ(a->record, (void *)SaveData_GetWifiBattleTowerRecord(fs->saveData));
       }, HEAP_FIELD},
      {"the online data service", [](FieldSystem *fs) -> void * { return FieldSystem_StartOnlineDataService(fs, 5, 2); },
       [](FieldSystem *fs, void *r) {
         auto *a = (OnlineDataServiceArgs *)r;
         EXPECT_EQ(a->fieldSystem, fs);
         EXPECT_EQ(a->saveData, fs->saveData);
         EXPECT_EQ(a->value, 5u);
         EXPECT_EQ(a->selector, 2u);
       }, HEAP_FIELD},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const u32 apps = gFieldLeastAppsRun;
    const u32 before = c.heap ? HeapExp_FndGetTotalFreeSize(c.heap) : 0;
    void *record = c.open(fieldSystem_);
    const ApplicationManager *child = fieldSystem_->processManager->child;
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->args, record);
    if (c.check) c.check(fieldSystem_, record);
    for (u32 f = 0; f < 10 && fieldSystem_->processManager->child; f++) Frame();
    EXPECT_EQ(fieldSystem_->processManager->child, nullptr);
    EXPECT_EQ(gFieldLeastAppsRun, apps + 1);
    if (c.heap) Heap_Free(record);
    ASSERT_NO_FATAL_FAILURE(BackToTheField());
    if (c.heap) {
      EXPECT_EQ(HeapExp_FndGetTotalFreeSize(c.heap), before);
    }
  }
}

// Hatching takes the party's first egg: it records the egg club's segment
// and starts the scene on the running task; a party without an egg starts
// nothing and records nothing.
TEST_F(FieldAppTasks, HatchingTakesThePartysFirstEggOrStartsNothing) {
  auto *tv = (TVBroadcast *)SaveData_GetTVBroadcast(save_);
  static bool started;
  static TVBroadcast *sTv;
  sTv = tv;
  for (const bool egg : {false, true}) {
    SCOPED_TRACE(egg);
    u8 one = 1;
    if (egg) Voskel_SetValue(Lead(), VOSKEL_VALUE_IS_EGG, &one);
    started = !egg;
    Around a{[](FieldTask *t, void *) { started = FieldSystem_HatchEgg(FieldTask_GetFieldSystem(t)); }, nullptr};
    ASSERT_NE(FieldSystem_CreateTask(fieldSystem_, CallAround, &a), nullptr);
    RunTasks();
    EXPECT_EQ(started, egg);
    EXPECT_EQ(Voskel_GetValue(Lead(), VOSKEL_VALUE_IS_EGG, nullptr), 0u) << "hatched";
    u8 found[8];
    EXPECT_EQ(sub_0202E614(sTv, 2, 8, TRUE, FALSE, found), egg ? 1 : 0) << "the egg club's segment";
  }
}

}  // namespace f_field_app_tasks_test
