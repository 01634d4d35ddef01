// The application and field-process commands on a running game system: the
// application queued and awaited, its answer read back into work values,
// and every record it owned freed again.
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "script_builder.h"

#include "game_system_fixture.h"
#include "hid_frames.h"
#include "name_entry_driver.h"
#include "scrcmd_fix.h"
#include "m2/fade.h"
#include "m2/wipe.h"
#include "m2/app_params.h"
#include "m2/event_wifi.h"
#include "m2/field_proc_link.h"
#include "m2/field_script.h"
#include "m2/field_waterfall.h"
#include "m2/bag_save.h"
#include "m2/box_save.h"
#include "m2/battle_box.h"
#include "m2/hall_of_fame_pc.h"
#include "m2/halox_save.h"
#include "m2/qms_data.h"
#include "m2/qms_iparam.h"
#include "m2/save_control.h"
#include "m2/pass_power.h"
#include "m2/player_info.h"
#include "m2/scrcmd_fldeff.h"
#include "m2/game_data.h"
#include "m2/gimmick_state.h"
#include "m2/key.h"
#include "m2/play_time.h"
#include "m2/scrcmd.h"
#include "m2/scrcmd_gym.h"
#include "m2/scrcmd_proc.h"
#include "m2/script_env.h"
#include "m2/script_event.h"
#include "m2/script_vm.h"
#include "m2/script_work.h"
#include "m2/services.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"
#include "m2/town_map.h"
#include "m2/vm.h"
#include "m2/vsk.h"

using namespace QZ_NS;

namespace {
std::vector<u32> gEffects;  // the field effects asked for, in order
std::vector<std::pair<u32, u32>> gCarried;  // the freight's and the lift's (a, b)
}

// Recorded while the mode cases run (no event then); the real one otherwise.
static bool gWatchCarried;
extern "C" GameEvent *__real__ZN3kav32FlapegliskGym_CreateFreightEventEPNS_10GameSystemEjj(GameSystem *, u32, u32);
extern "C" GameEvent *__real__ZN3kav30FlapegliskLift_CreateMoveEventEPNS_10GameSystemEjj(GameSystem *, u32, u32);
extern "C" GameEvent *__wrap__ZN3kav32FlapegliskGym_CreateFreightEventEPNS_10GameSystemEjj(GameSystem *gs, u32 a, u32 b) {
  if (!gWatchCarried) return __real__ZN3kav32FlapegliskGym_CreateFreightEventEPNS_10GameSystemEjj(gs, a, b);
  gCarried.push_back({a, b});
  return nullptr;
}
extern "C" GameEvent *__wrap__ZN3kav30FlapegliskLift_CreateMoveEventEPNS_10GameSystemEjj(GameSystem *gs, u32 a, u32 b) {
  if (!gWatchCarried) return __real__ZN3kav30FlapegliskLift_CreateMoveEventEPNS_10GameSystemEjj(gs, a, b);
  gCarried.push_back({a, b});
  return nullptr;
}

static bool gWatchEffects;  // while these cases run; the real effect otherwise
extern "C" GameEvent *__real__ZN3kav23EventFieldEffect_CreateEPNS_10GameSystemEPNS_7Fld3DCiEh(GameSystem *, Fld3DCi *,
                                                                                               u8);
extern "C" GameEvent *__wrap__ZN3kav23EventFieldEffect_CreateEPNS_10GameSystemEPNS_7Fld3DCiEh(GameSystem *gs,
                                                                                               Fld3DCi *cutIn,
                                                                                               u8 effect) {
  if (!gWatchEffects) return __real__ZN3kav23EventFieldEffect_CreateEPNS_10GameSystemEPNS_7Fld3DCiEh(gs, cutIn, effect);
  gEffects.push_back(effect);
  return nullptr;
}

namespace {

constexpr u16 kVar = 0x8000;
constexpr u16 kVar2 = 0x8001;

// What the standing-in applications answer, written into their parameters
// when they start.
u8 gBagEnd;
u16 gBagItem;
u32 gBagModeSeen;
u32 gMailboxAnswer;
int AnswerBag(QJL_Proc *, int *, void *param, void *) {
  BagParam *b = (BagParam *)param;
  gBagModeSeen = b->mode;
  b->result = gBagEnd;
  b->item = gBagItem;
  return 1;
}
int AnswerMailbox(QJL_Proc *, int *, void *param, void *) {
  ((MailboxParam *)param)->result = gMailboxAnswer;
  return 1;
}
struct Phrase {
  u8 canceled;
  u16 words[2];
  u16 sentence[4];
} gPhrase;
int AnswerPhrase(QJL_Proc *, int *, void *param, void *) {
  QMSIParam *q = (QMSIParam *)param;
  q->canceled = gPhrase.canceled;
  q->words[0] = gPhrase.words[0];
  q->words[1] = gPhrase.words[1];
  std::memcpy(q->sentence, gPhrase.sentence, 8);
  return 1;
}
// The storage box as the player leaves it, and the party it was given.
s16 gBoxResult;
VoskParty *gBoxParty;
int AnswerBox(QJL_Proc *, int *, void *param, void *) {
  BoxParam *b = (BoxParam *)param;
  gBoxParty = b->party;
  b->result = gBoxResult;
  return 1;
}
// The town map as the player leaves it: its result, and the zone chosen.
u32 gMapResult;
u16 gMapZone;
u32 gMapModeSeen;
int AnswerMap(QJL_Proc *, int *, void *param, void *) {
  TownMapParam *t = (TownMapParam *)param;
  gMapModeSeen = t->mode;
  t->result = gMapResult;
  if (gMapResult == TOWN_MAP_RESULT_CHOSEN) t->zone = gMapZone;
  return 1;
}
int Ends(QJL_Proc *, int *, void *, void *) { return 1; }
// The hall-of-fame viewer as the player leaves it, and the source it saw.
u16 gRecordsAnswer;
u16 gRecordsSource;
int AnswerRecords(QJL_Proc *, int *, void *param, void *) {
  HallOfFamePCParam *p = (HallOfFamePCParam *)param;
  gRecordsSource = p->source;
  p->result = gRecordsAnswer;
  return 1;
}
// The script run's event: held until the run ends, so that the game system
// never runs out of events between commands.
bool gRelease;
BOOL HolderEnds(GameEvent *, int *, void *) { return gRelease; }

class ProcCommands : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    // The name entry commands' screen prints, and types from its keyboards.
    QJL_TextRndInit(0);
    UseKitArchive("a/1/2/0");
    gWatchEffects = true;
    gd_ = GSYS_GetGameData(&sys_);
    savedBag_ = BAG_PROC_FUNCTIONS;
    savedMailbox_ = MAILBOX_PROC_FUNCTIONS;
    savedPhrase_ = QMS_INPUT_PROC_FUNCTIONS;
    savedBox_ = BOX2_PROC_FUNCTIONS;
    savedMap_ = TOWNMAP_PROC_FUNCTIONS;
    TOWNMAP_PROC_FUNCTIONS = {AnswerMap, Ends, Ends};
    gMapResult = 0;
    BAG_PROC_FUNCTIONS = {AnswerBag, Ends, Ends};
    MAILBOX_PROC_FUNCTIONS = {AnswerMailbox, Ends, Ends};
    QMS_INPUT_PROC_FUNCTIONS = {AnswerPhrase, Ends, Ends};
    BOX2_PROC_FUNCTIONS = {AnswerBox, Ends, Ends};
    savedRecords_ = HALL_OF_FAME_PC_PROC_FUNCTIONS;
    HALL_OF_FAME_PC_PROC_FUNCTIONS = {AnswerRecords, Ends, Ends};
    gRecordsAnswer = 0;
    // The starter selection waits for its choice; its own cases make it.
    savedStarter_ = VselProcFunctions;
    VselProcFunctions = {Ends, Ends, Ends};
    // The boards and diplomas wait to be read; their own cases read them.
    savedSubwayMap_ = SUBWAY_MAP_PROC_FUNCTIONS;
    savedTunnel_ = OSZWICK_BOARD_PROC_FUNCTIONS;
    savedRegional_ = REGIONAL_VOSKZUV_AWARD_PROC_FUNCTIONS;
    savedNational_ = NATIONAL_VOSKZUV_AWARD_PROC_FUNCTIONS;
    SUBWAY_MAP_PROC_FUNCTIONS = OSZWICK_BOARD_PROC_FUNCTIONS = {Ends, Ends, Ends};
    REGIONAL_VOSKZUV_AWARD_PROC_FUNCTIONS = NATIONAL_VOSKZUV_AWARD_PROC_FUNCTIONS = {Ends, Ends, Ends};
    NewRun();
  }
  void TearDown() override {
    EndRun();
    BAG_PROC_FUNCTIONS = savedBag_;
    MAILBOX_PROC_FUNCTIONS = savedMailbox_;
    QMS_INPUT_PROC_FUNCTIONS = savedPhrase_;
    BOX2_PROC_FUNCTIONS = savedBox_;
    HALL_OF_FAME_PC_PROC_FUNCTIONS = savedRecords_;
    TOWNMAP_PROC_FUNCTIONS = savedMap_;
    VselProcFunctions = savedStarter_;
    SUBWAY_MAP_PROC_FUNCTIONS = savedSubwayMap_;
    OSZWICK_BOARD_PROC_FUNCTIONS = savedTunnel_;
    REGIONAL_VOSKZUV_AWARD_PROC_FUNCTIONS = savedRegional_;
    NATIONAL_VOSKZUV_AWARD_PROC_FUNCTIONS = savedNational_;
    gWatchEffects = false;
    CreatureGameSystemTest::TearDown();
  }
  // A script run whose event holds the events the commands start.
  void NewRun() {
    // Its work reads as a script event's with no supervisor.
    parent_ = GameEvent_Create(&sys_, nullptr, HolderEnds, sizeof(EventScriptCallWork));
    std::memset(GameEvent_GetData(parent_), 0, sizeof(EventScriptCallWork));
    GSYS_SetNowEvent(&sys_, parent_);
    work_ = ScriptWork_Create(GAMESYS_EVENT_HEAP, &sys_, parent_, 5, 0);
    FieldScriptEnvInit init{1, 5, 0, 0, work_};
    env_ = CreateFieldScriptEnv(&init, GAMESYS_EVENT_HEAP);
    VMInitParam vp{64, 8, nullptr, 0, nullptr, 0, 1000};
    vm_ = VM_Create(GAMESYS_EVENT_HEAP, &vp);
  }
  void EndRun() {
    VM_Free(vm_);
    FreeFieldScriptEnv(env_);
    ScriptWork_Free(work_);
    gRelease = true;
    for (int n = 0; n < 600 && GSYS_CheckNowEvent(&sys_); n++) GSYS_Update(&sys_);
    gRelease = false;
  }
  u32 Run(VMCmdFunc cmd, std::initializer_list<u16> operands) {
    return m2test::RunCommand(vm_, env_, code_, cmd, operands);
  }
  // Frames until the native wait is over; false when it never was.
  // With `tapB` the player taps B every other frame, for an application
  // that waits to be left.
  bool AwaitNative(int frames = 60, bool tapB = false) {
    for (int n = 0; n < frames; n++) {
      if (tapB) {
        m2test::HoldKeys(n % 2 ? 0u : (u32)KEY_B);
        GCTX_HIDUpdate();
      }
      GSYS_Update(&sys_);
      QJL_WipeMain();  // as the game's frame runs it: the applications' wipes
      if (vm_->nativeCallback(vm_, env_)) {
        if (tapB) m2test::HoldKeys(0);
        return true;
      }
    }
    if (tapB) m2test::HoldKeys(0);
    return false;
  }
  // A frame of the events; with `input` the keys are read first.
  void EventFrame(bool input = false, u32 keys = 0) {
    if (input) {
      m2test::HoldKeys(keys);
      GCTX_HIDUpdate();
    }
    GSYS_Update(&sys_);
    QJL_WipeMain();  // the transitions' fades and wipes run on
    QJL_FadeUpdate();
    QJL_VBlankUpdate();  // and the cut-in's capture and restore tasks
    if (input) m2test::HoldKeys(0);
  }
  // Frames until every event the commands started has ended; a name entry
  // on the way is confirmed as the player would.
  // With tapB, B is tapped every other frame (an application that waits
  // for the player to leave it).
  bool AwaitEvents(int frames = 300, bool tapB = false) {
    m2test::NameEntryDriver entry{[this](u32 keys) { EventFrame(true, keys); },
                                  [this] { return m2test::NameEntryUnder(sys_.procMgr); }};
    for (int n = 0; n < frames; n++) {
      if (GSYS_GetNowEvent(&sys_) == parent_) return true;
      if (entry.find() && !entry.Finish()) return false;
      EventFrame(tapB, n % 2 ? 0u : (u32)KEY_B);
    }
    return false;
  }
  u16 &Var(u16 id = kVar) { return *ScriptWork_GetLocalWork(work_, id); }

  GameData *gd_ = nullptr;
  GameEvent *parent_ = nullptr;
  ScriptWork *work_ = nullptr;
  FieldScriptEnv *env_ = nullptr;
  VM *vm_ = nullptr;
  std::vector<u8> code_;
  PROC_FUNCTIONS savedBag_{}, savedMailbox_{}, savedPhrase_{}, savedBox_{}, savedMap_{}, savedRecords_{};
  PROC_FUNCTIONS savedStarter_{};
  PROC_FUNCTIONS savedSubwayMap_{}, savedTunnel_{}, savedRegional_{}, savedNational_{};
};

TEST_F(ProcCommands, TheBagOpensInItsModeAndItsAnswerIsReadBackWithTheWaitRecordFreed) {
  struct Case {
    u16 mode;
    u8 end;
    u16 item;
    u32 bagMode;
    u16 chosen;
  } cases[] = {
      {0, 1, 17, 4, 1},
      {1, 3, 300, 5, 1},
      {2, 1, 17, 0, 1},  // any other mode opens the bag in mode 0
      {0, 0, 0, 4, 0},   // closed without a choice
  };
  // The first application leaves the process manager's own records behind.
  Run(Scrcmd_Proc_CallBag, {0, kVar, kVar2});
  ASSERT_TRUE(AwaitNative());
  for (const Case &c : cases) {
    gBagEnd = c.end;
    gBagItem = c.item;
    Var() = Var(kVar2) = 99;
    const u32 blocks = QJL_HeapGetAllocationCount(GAMESYS_EVENT_HEAP);
    ASSERT_EQ(Run(Scrcmd_Proc_CallBag, {c.mode, kVar, kVar2}), SCRCMD_WAIT);
    EXPECT_NE(ScriptWork_GetUserHeap(work_), nullptr);
    ASSERT_TRUE(AwaitNative()) << c.mode;
    EXPECT_EQ(gBagModeSeen, c.bagMode) << c.mode;
    EXPECT_EQ(Var(), c.chosen) << c.mode;
    EXPECT_EQ(Var(kVar2), c.item) << c.mode;
    EXPECT_EQ(ScriptWork_GetUserHeap(work_), nullptr);
    EXPECT_EQ(QJL_HeapGetAllocationCount(GAMESYS_EVENT_HEAP), blocks) << c.mode;
  }
}

// The real bag, opened by the command to pick: the pick is stored as chosen
// and its item as the item; B leaves no item, and X closes with neither.
TEST_F(ProcCommands, TheRealBagsPickIsStoredAsChosenWithItsItem) {
  BAG_PROC_FUNCTIONS = savedBag_;
  UseBagScreens();
  QJL_HID *hid = m2test::QuietInput();
  BagSaveData *bag = GameData_GetBag(gd_);
  ASSERT_TRUE(BagSave_AddItem(bag, 50, 2));
  ASSERT_TRUE(BagSave_AddItem(bag, 51, 7));
  BagCursor_SetPocket(GameData_GetBagCursor(gd_), 0);
  struct Case {
    u32 key;  // pressed every frame: the first press picks the row
    bool down;
    u16 chosen, item;
  } cases[] = {{KEY_A, true, 1, 51}, {KEY_B, false, 1, 0}, {KEY_X, false, 0, 0}};
  for (const Case &c : cases) {
    Var() = Var(kVar2) = 99;
    BagCursor_SetPocketPosition(GameData_GetBagCursor(gd_), 0, c.down ? 1 : 0, 0);
    ASSERT_EQ(Run(Scrcmd_Proc_CallBag, {1, kVar, kVar2}), SCRCMD_WAIT);
    bool done = false;
    for (int n = 0; n < 200 && !done; n++) {
      const u32 keys = n > 20 ? c.key : 0;  // once the bag has faded in
      QJL_HIDSetPressedKeys(hid, keys, keys);
      GSYS_Update(&sys_);
      QJL_WipeMain();
      QJL_HIDSetPressedKeys(hid, 0, 0);
      done = vm_->nativeCallback(vm_, env_);
    }
    ASSERT_TRUE(done) << c.key;
    EXPECT_EQ(Var(), c.chosen) << c.key;
    EXPECT_EQ(Var(kVar2), c.item) << c.key;
  }
}

TEST_F(ProcCommands, TheAwardsAndMapsWaitNativelyAndOtherKindsOnlyCostAFrame) {
  Run(Scrcmd_Proc_CallBag, {0, kVar, kVar2});
  ASSERT_TRUE(AwaitNative());
  for (u16 kind : {0, 1, 2, 3}) {
    const u32 blocks = QJL_HeapGetAllocationCount(GAMESYS_EVENT_HEAP);
    ASSERT_EQ(Run(Scrcmd_Proc_CallVoskzuvDiploma, {kind, 7}), SCRCMD_WAIT);
    ASSERT_NE(vm_->nativeCallback, nullptr) << kind;
    ASSERT_TRUE(AwaitNative()) << kind;
    EXPECT_EQ(ScriptWork_GetUserHeap(work_), nullptr);
    EXPECT_EQ(QJL_HeapGetAllocationCount(GAMESYS_EVENT_HEAP), blocks) << kind;
  }
  EXPECT_EQ(Run(Scrcmd_Proc_CallVoskzuvDiploma, {4, 7}), SCRCMD_WAIT);
  EXPECT_EQ(vm_->nativeCallback, nullptr);
  EXPECT_EQ(ScriptWork_GetUserHeap(work_), nullptr);
}

TEST_F(ProcCommands, TheMailBoxAnswersOneOnlyForAResultOfExactlyOne) {
  for (u32 answer : {1u, 2u, 0u}) {
    gMailboxAnswer = answer;
    Var() = 99;
    ASSERT_EQ(Run(Scrcmd_Proc_CallMailbox, {kVar}), SCRCMD_WAIT);
    ASSERT_TRUE(AwaitEvents()) << answer;
    EXPECT_EQ(Var(), answer == 1 ? 1 : 0) << answer;
    EndRun();
    NewRun();
  }
}

TEST_F(ProcCommands, TheMoveTutorOnAnEmptySlotStartsNothingAndAnswersCancelled) {
  Var() = 99;
  const u32 blocks = QJL_HeapGetAllocationCount(GAMESYS_EVENT_HEAP);
  EXPECT_EQ(Run(Scrcmd_Proc_MoveReminderCallMoveSelect, {kVar, 5}), SCRCMD_WAIT);
  EXPECT_EQ(Var(), 1);
  EXPECT_EQ(GSYS_GetNowEvent(&sys_), parent_);
  EXPECT_EQ(QJL_HeapGetAllocationCount(GAMESYS_EVENT_HEAP), blocks);
}

TEST_F(ProcCommands, ThePlaceSelectionKeepsTheZoneWhenCancelled) {
  Var() = 99;
  Var(kVar2) = 42;
  ASSERT_EQ(Run(Scrcmd_ProcFld_CallPlaceSelect, {kVar, kVar2}), SCRCMD_WAIT);
  ASSERT_TRUE(AwaitEvents());
  EXPECT_EQ(Var(), 0);
  EXPECT_EQ(Var(kVar2), 42);
}

TEST_F(ProcCommands, ThePlaceSelectionOpensTheMapToChooseAndGivesTheChosenZone) {
  gMapResult = TOWN_MAP_RESULT_CHOSEN;
  gMapZone = 326;
  gMapModeSeen = 9;
  Var() = 99;
  Var(kVar2) = 42;
  ASSERT_EQ(Run(Scrcmd_ProcFld_CallPlaceSelect, {kVar, kVar2}), SCRCMD_WAIT);
  ASSERT_TRUE(AwaitEvents());
  EXPECT_EQ(gMapModeSeen, (u32)TOWN_MAP_MODE_CHOOSE);
  EXPECT_EQ(Var(), 1);
  EXPECT_EQ(Var(kVar2), 326);
}

TEST_F(ProcCommands, TheRecordSystemShowsTheSavedRecordsAndWritesTheViewersAnswer) {
  struct Case {
    u16 mode, answer, var;
  } cases[] = {{0, 0, 0}, {1, 1, 1}, {7, 0, 0}, {1, 2, 99}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " answer " << c.answer);
    gRecordsAnswer = c.answer;
    gRecordsSource = 99;
    Var() = 99;
    ASSERT_EQ(Run(Scrcmd_ProcFld_CallRecordSystem, {c.mode, kVar}), SCRCMD_WAIT);
    ASSERT_TRUE(AwaitEvents());
    EXPECT_EQ(gRecordsSource, 1) << "the command always asks for the saved records";
    EXPECT_EQ(Var(), c.var) << "answers past 1 leave the variable alone";
    EndRun();
    NewRun();
  }
}

TEST_F(ProcCommands, TheGameClearHaltsTheScript) {
  vm_->state = VM_STATE_RUNNING;
  EXPECT_EQ(Run(Scrcmd_ProcFld_CallGameClear, {1}), SCRCMD_WAIT);
  EXPECT_EQ(vm_->state, VM_STATE_STOPPED);
}

TEST_F(ProcCommands, TheGymProgressWaitsOnlyForProgressOneToThree) {
  struct Case {
    u16 progress;
    u32 answer;
  } cases[] = {{0, SCRCMD_CONTINUE}, {2, SCRCMD_WAIT}, {4, SCRCMD_CONTINUE}, {0x102, SCRCMD_WAIT}};
  void *state = GameData_GetGimmickState(GSYS_GetGameData(&sys_));
  auto *word = (u16 *)GimmickState_GetUserData(state, 2);
  // Another gimmick's record is left alone and no event comes.
  GimmickState_SetID(state, 5);
  *word = 0x7777;
  EXPECT_EQ(Run(Scrcmd_Gym_GymElecSetProgress, {2}), SCRCMD_CONTINUE);
  EXPECT_EQ(*word, 0x7777);
  EndRun();
  NewRun();
  GimmickState_SetID(state, 2);
  for (const Case &c : cases) {
    EXPECT_EQ(Run(Scrcmd_Gym_GymElecSetProgress, {c.progress}), c.answer) << c.progress;
    EXPECT_EQ(*word, c.progress & 0xFF) << "the low byte is stored";
    EXPECT_EQ(GSYS_GetNowEvent(&sys_) != parent_, c.answer == SCRCMD_WAIT) << c.progress;
    ASSERT_TRUE(AwaitEvents());
    EndRun();
    NewRun();
  }
  // A gimmick that gives no event still costs the frame.
  EXPECT_EQ(Run(Scrcmd_Gym_RollerCoasterCallSwitch, {4}), SCRCMD_WAIT);
  EXPECT_EQ(GSYS_GetNowEvent(&sys_), parent_);
}

TEST_F(ProcCommands, TheFreightAndTheLiftTakeTheirFlagsFromTheMode) {
  using Pair = std::pair<u32, u32>;
  struct Case {
    VMCmdFunc cmd;
    u16 mode;
    Pair carried;
  } cases[] = {
      {Scrcmd_Gym_FlapegliskGymCallFreight, 1, {1, 0}}, {Scrcmd_Gym_FlapegliskGymCallFreight, 2, {1, 1}},
      {Scrcmd_Gym_FlapegliskGymCallFreight, 0, {0, 0}}, {Scrcmd_Gym_FlapegliskGymCallFreight, 3, {0, 0}},
      {Scrcmd_Gym_FlapegliskLiftCallMove, 0, {0, 0}},   {Scrcmd_Gym_FlapegliskLiftCallMove, 1, {1, 0}},
      {Scrcmd_Gym_FlapegliskLiftCallMove, 2, {0, 1}},   {Scrcmd_Gym_FlapegliskLiftCallMove, 5, {1, 0}},
  };
  gWatchCarried = true;
  for (const Case &c : cases) {
    gCarried.clear();
    EXPECT_EQ(Run(c.cmd, {c.mode}), SCRCMD_WAIT) << "a refused event still costs the frame";
    EXPECT_EQ(gCarried, std::vector<Pair>{c.carried}) << c.mode;
  }
  gWatchCarried = false;
}

// ---- the records other units build through these

TEST_F(ProcCommands, TheNameEntryFlagsModeTwelveAndCopiesOnlyAGivenName) {
  QJL_StrBuf *initial = QJL_StrBufCreate(11, GAMESYS_EVENT_HEAP);
  const u16 chars[] = {0x41, 0x42, 0xFFFF};
  QJL_StrBufLoadString(initial, chars);
  struct Case {
    u32 mode;
    bool named;
    u32 flags;
  } cases[] = {{12, false, 3}, {0, true, 0}, {11, false, 0}};
  for (const Case &c : cases) {
    NameEntryParam *p = setupNameEntry(GAMESYS_EVENT_HEAP, c.mode, 25, 0x0102, 10, c.named ? initial : nullptr, nullptr);
    EXPECT_EQ(p->flags, c.flags) << c.mode;
    EXPECT_EQ(p->number, 25);
    EXPECT_EQ(p->formAndGender, 0x0102);
    EXPECT_EQ(QJL_StrBufGetCharCount(p->name), c.named ? 2u : 0u) << c.mode;
    NameEntryParam_Free(p);
  }
  QJL_StrBufFree(initial);
}

TEST_F(ProcCommands, TheCreatureNameEntryCarriesSpeciesFormAndGender) {
  PartyVsk *c = VoskParty_NewVsk(4, 10, 1, 0, 0, 0);
  u32 form = 1;
  VoskParty_SetParam(c, 111, &form);
  NameEntryParam *p = setupVoskelNameEntry(GAMESYS_EVENT_HEAP, c, 10, nullptr, nullptr);
  EXPECT_EQ(p->mode, 1u);
  EXPECT_EQ(p->number, 4);
  EXPECT_EQ(p->formAndGender & 0xFF, 1);
  EXPECT_EQ(p->formAndGender >> 8, VoskParty_GetParam(c, 110, nullptr));
  EXPECT_EQ(p->creature, c);
  NameEntryParam_Free(p);
  QJL_HeapFree(c);
}

TEST_F(ProcCommands, TheEvolutionDemoParameterIsSkippedWithoutAllocatingAndTakesItsStageFromTheList) {
  FieldProcLinkParam request{};
  request.system = &sys_;
  FieldProcLinkWork link{};
  link.request = &request;
  const u32 blocks = QJL_HeapGetAllocationCount(GAMESYS_EVENT_HEAP);
  EXPECT_EQ(script_evo(&link, 0, 1, nullptr), nullptr);
  EXPECT_EQ(QJL_HeapGetAllocationCount(GAMESYS_EVENT_HEAP), blocks);

  PartyVsk *c = VoskParty_NewVsk(4, 10, 1, 0, 0, 0);
  VoskParty_AddVsk(GameData_GetParty(gd_), c);
  QJL_HeapFree(c);
  VoskListParam *list = VoskListParam_Create(gd_, 0, GameData_GetParty(gd_), GAMESYS_EVENT_HEAP);
  for (u32 returnMode : {8u, 9u}) {
    list->result = returnMode;
    list->position = 0;
    EvolutionDemoParam *p = (EvolutionDemoParam *)script_evo(&link, 0, 0, list);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(link.chainMode, returnMode == 8 ? 3 : 4);
    EXPECT_EQ(p->gameData, gd_);
    EXPECT_EQ(p->slot, 0);
    EXPECT_EQ(p->first, 1u);
    EXPECT_EQ(p->second, 1u);
    QJL_HeapFree(p);
  }
  QJL_HeapFree(list);
}

// ---- the terminal and the waterfall flag

TEST_F(ProcCommands, TheQuietLogOffEndsOnItsThirdStepWithoutWaiting) {
  GameEvent *event = FieldDoorAnime_StartClose(nullptr, &sys_, nullptr, 1);
  int seq = 0;
  void *work = GameEvent_GetData(event);
  EXPECT_FALSE(pcLogOffSound(event, &seq, work));
  EXPECT_FALSE(pcLogOffSound(event, &seq, work));
  EXPECT_TRUE(pcLogOffSound(event, &seq, work));
  GameEvent_Free(event);
}

TEST_F(ProcCommands, TheWaterfallFlagIsClearedWhenTheRideEnds) {
  PortTransition_waterfall = 1;
  FieldScriptEnv_SetPlayerGridEventTCB(env_, nullptr);
  EXPECT_EQ(ScriptNative_WaterfallTCBWait(vm_, env_), 1);
  EXPECT_EQ(PortTransition_waterfall, 0u);
}

// ---- field effects and their data-only neighbours

TEST_F(ProcCommands, TheFieldEffectTableIsSearchedFromItsFirstRowAndAMissStartsNothing) {
  struct Case {
    u16 value;
    std::vector<u32> effects;
  } cases[] = {{100, {3}}, {101, {5}}, {102, {}}};
  for (const Case &c : cases) {
    gEffects.clear();
    EXPECT_EQ(Run(Scrcmd_FldWipe3dobj_FieldEffect, {c.value}), SCRCMD_WAIT) << c.value;
    EXPECT_EQ(gEffects, c.effects) << c.value;
  }
  gEffects.clear();
  EXPECT_EQ(Run(Scrcmd_FldWipe3dobj_PlayFieldEffect, {0x107}), SCRCMD_WAIT);
  EXPECT_EQ(gEffects, std::vector<u32>{7});
  EXPECT_EQ(GSYS_GetNowEvent(&sys_), parent_) << "an effect that was not made starts no event";
}

TEST_F(ProcCommands, NoUsedUpPassPowerWritesNoneAndNoMore) {
  Var() = Var(kVar2) = 99;
  EXPECT_EQ(Run(Scrcmd_FldeffCut_PassPowerPopDepletedID, {kVar, kVar2}), SCRCMD_CONTINUE);
  EXPECT_EQ(Var(), PASSPOWER_NONE);
  EXPECT_EQ(Var(kVar2), 0);
}

class CountTrainers : public ProcCommands {
 protected:
  static constexpr u32 kPlayer = 7777;
  void SetUp() override {
    ProcCommands::SetUp();
    setIDAsUInt(GetGameDataPlayerInfo(gd_), kPlayer);
  }
  void ToParty(u32 id, bool egg = false) {
    PartyVsk *c = VoskParty_NewVsk(4, 10, id, 0, 0, GAMESYS_EVENT_HEAP);
    if (egg) {
      u32 one = 1;
      VoskParty_SetParam(c, 76, &one);
    }
    VoskParty_AddVsk(GameData_GetParty(gd_), c);
    QJL_HeapFree(c);
  }
  void ToBox(u32 box, u32 slot, u32 id) {
    BoxVsk c{};
    QVL_CreateVsk(&c, 4, 10, id, 0, 0);
    BoxSaveAccessor_SetVsk(GameData_GetBoxSaveAccessor(gd_), box, slot, &c);
  }
  // The count and the frames the event took.
  std::pair<u16, int> Count() {
    Var() = 999;
    EXPECT_EQ(Run(Scrcmd_Enceff_StartCountOtherOtIdsTask, {kVar}), SCRCMD_WAIT);
    int frames = 0;
    while (GSYS_GetNowEvent(&sys_) != parent_ && frames < 100) {
      GSYS_Update(&sys_);
      frames++;
    }
    return {Var(), frames};
  }
};

TEST_F(CountTrainers, DistinctOtherIdsAreCountedAcrossPartyBoxesAndBattleBoxSkippingEggs) {
  ToParty(kPlayer);
  ToParty(100);
  ToParty(100);
  ToParty(300, true);
  ToBox(3, 5, 200);
  ToBox(23, 29, 100);
  const auto [count, frames] = Count();
  EXPECT_EQ(count, 2);
  EXPECT_GE(frames, 14) << "a frame for the party, twelve for the boxes, one for the battle box";
  EXPECT_LE(frames, 15);
}

// The battle box's eggs count, as the boxes' do not.
TEST_F(CountTrainers, AnEggInTheBattleBoxCountsItsTrainer) {
  BoxVsk egg{};
  QVL_CreateVsk(&egg, 4, 10, 400, 0, 0);
  const u32 one = 1;
  QVL_VskSetParam(&egg, 76, &one);
  BoxSaveAccessor_SetVsk(GameData_GetBoxSaveAccessor(gd_), 2, 0, &egg);
  std::memcpy(getBoxSlotAddress(getBattleBox(GameData_GetSaveControl(gd_)), 0, 0), &egg, sizeof egg);
  EXPECT_EQ(Count().first, 1) << "the battle box's egg, not the box's";
}

TEST_F(CountTrainers, TheFiftiethIdEndsTheCountAfterItsStep) {
  for (u32 i = 0; i < 60; i++) ToBox(i / 30, i % 30, 1000 + i);
  ToBox(5, 0, 5000);  // in a later step: never reached
  const auto [count, frames] = Count();
  EXPECT_EQ(count, 50);
  EXPECT_LE(frames, 3);
}

TEST_F(ProcCommands, ThePhraseSelectionWritesTheWordsByModeAndNothingWhenCancelledOrUnknown) {
  constexpr u16 kVar3 = 0x8002, kVar4 = 0x8003;
  struct Case {
    u16 mode;
    u8 canceled;
    u16 first, second, done;
  } cases[] = {
      {5, 0, 11, 22, 1},  // a pair of words
      {4, 0, 11, 0, 1},   // one word
      {1, 0, 33, 44, 1},  // a greeting sentence: its two words
      {5, 1, 99, 99, 0},  // cancelled
      {7, 0, 99, 99, 0},  // no such mode
  };
  for (const Case &c : cases) {
    gPhrase = {c.canceled, {11, 22}, {1, 2, 33, 44}};
    Var(kVar2) = Var(kVar3) = Var(kVar4) = 99;
    ASSERT_EQ(Run(Scrcmd_PhraseSelect_CallPhraseSelect, {c.mode, kVar2, kVar3, kVar4}), SCRCMD_WAIT);
    EXPECT_EQ(Var(kVar4), 0) << "done is cleared at once";
    ASSERT_TRUE(AwaitEvents()) << c.mode;
    EXPECT_EQ(Var(kVar2), c.first) << c.mode;
    EXPECT_EQ(Var(kVar3), c.second) << c.mode;
    EXPECT_EQ(Var(kVar4), c.done) << c.mode;
  }
  QMSData stored{};
  HaloxPhrases_Get(HaloxPhrases_GetBlock(GameData_GetSaveControl(gd_)), 2, &stored);
  EXPECT_EQ(stored.words[0], 33) << "the greeting is kept in slot mode + 1";
  EXPECT_EQ(stored.words[1], 44);
}

TEST_F(ProcCommands, TheStorageBoxGetsTheRealPartyOutsideModeFourAndTheBattleBoxsCopyInIt) {
  struct Case {
    u16 mode;
    s16 result;
    u16 answer;
    bool realParty;
  } cases[] = {{0, 1, 1, true}, {1, 2, 0, true}, {4, 1, 1, false}};
  for (const Case &c : cases) {
    gBoxResult = c.result;
    gBoxParty = nullptr;
    Var() = 99;
    const u32 blocks = QJL_HeapGetAllocationCount(GAMESYS_EVENT_HEAP);
    ASSERT_EQ(Run(Scrcmd_ProcFld_CallPC, {kVar, c.mode}), SCRCMD_WAIT);
    ASSERT_TRUE(AwaitEvents()) << c.mode;
    EXPECT_EQ(Var(), c.answer) << c.mode;
    EXPECT_EQ(gBoxParty == GameData_GetParty(gd_), c.realParty) << c.mode;
    EXPECT_NE(gBoxParty, nullptr);
    EXPECT_EQ(QJL_HeapGetAllocationCount(GAMESYS_EVENT_HEAP), blocks) << c.mode;
  }
}

TEST_F(ProcCommands, AScriptedShakeStartsAtOnceAndEndsWithoutAField) {
  FieldCameraShakeParam p{};
  p.amplitudeX = 3;
  p.delay = 9;
  p.mode = 2;
  p.cycleFrames = 4;
  GameEvent *event = EventEvCameraShake_Create(&sys_, &p);
  EXPECT_EQ(p.delay, 0) << "the caller's record is changed too";
  EXPECT_EQ(p.mode, 0);
  CameraShakeEventWork *w = (CameraShakeEventWork *)GameEvent_GetData(event);
  EXPECT_EQ(w->param.amplitudeX, 3);
  EXPECT_EQ(w->param.cycleFrames, 4u);
  EXPECT_EQ(w->param.delay, 0);
  GSYS_SetField(&sys_, nullptr);
  int seq = 0;
  EXPECT_TRUE(EventEvCameraShake_Callback(event, &seq, w));
  GameEvent_Free(event);
}

// ---- operands

// Every command of these families reads exactly the operands the builder
// writes for it, with no field objects to act on, and frees what it made.
// (Closing the field, the 3D demo and the hub's power-on hand the frames
// to other units' events and are left out; so are the healing machine,
// whose jingle waits for a sound driver these cases don't run, and the leaf
// pile, whose hop waits for a player actor: both have their own cases.)
TEST_F(ProcCommands, EveryCommandReadsItsOperandsAndCleansUpAfterItself) {
  const std::set<std::string> names = {
      "RTFreeUserHeap", "CallBag", "CallMailbox", "CallVoskzuvDiploma", "callVosk3Select", "Nop", "CallMonolith", "GimmickSetFerrowickFlags", "MoveReminderCallMoveSelect", "CallPhraseSelect",
      "GimmickSetFerrowickGym", "GimmickResetKeslaeka", "CallRecordSystem", "CallPC", "CallNythiav", "CallVoCarind",
      "CallGameClear", "CallGreetingPhraseInput", "CallThanksPhraseInput", "CallGameManual",
      "CallVoCarindSecret", "CallPlaceSelect", "CallWordSetVoskNameInput", "CallRivalNameInput",
      "CallHappyPhraseInput", "CallSurf", "BMHndAnmPlay", "BMPlayHOFMachineSeq", "BMChangeMdlID",
      "BMCreateHandleByGPos", "BMReleaseHandle", "BMHndAudioVisualAnmPlay", "BMHndAnmWait", "BMAnmPlayInv",
      "BMHndAnmPause", "BMSetVisible", "BMAnmPlayLoop", "VoskcenPCOpen",
      "VoskcenPCIdle", "VoskcenPCClose", "CallPlaceNameDisp", "RollerCoasterCallSwitch",
      "RollerCoasterSetCarIntroSeen", "RollerCoasterAmbienceStart", "FlapegliskGymPrepareFreight",
      "FlapegliskLiftPlaceAtBottom", "FlapegliskGymCallElevator", "FlapegliskGymCallFreight", "FlapegliskLiftCallMove",
      "VeiskaGymCallSwitchAnim", "VeiskaGymCallFlipSwitch", "VeiskaGymToggleMovementAtPlace",
      "GymElecReapplyProgress", "GymElecSetFollower", "GymElecSetProgress", "GymElecSetStage", "GymInsectPlayObject",
      "GymInsectShowEffect", "DruzhuthouGymFireCannon", "GafabrouvGymStopModelAnimations", "GafabrouvGymSetActorFlag",
      "NaskiarGymPlayLeaderSplash", "NaskiarGymPlayLeaderWaves", "KeslaekaGymCallMove", "KeslaekaGymRefreshVars",
      "KeslaekaGymCallButton", "KeslaekaGymFreeHeap", "KeslaekaGymCreateHeap", "Gym0601FanAmbienceStart",
      "PlayFieldEffect", "PlayHMCutInEffect", "PlayVaetheFlyEffect", "FieldEffect", "CallLeagueLiftWarp",
      "BroadcastGameBeacon", "PassPowerPopDepletedID", "CallPassPowerFlash", "StartCountOtherOtIdsTask"};
  // The applications awaited without closing the field first: once an event
  // has opened the field again its process runs, and they queue behind it.
  const std::set<std::string> native = {"CallBag", "CallVoskzuvDiploma", "callVosk3Select", "CallMonolith",
                                        "CallPhraseSelect"};
  std::vector<const m2kit::ScriptOp *> order;
  for (const m2kit::ScriptOp &op : m2kit::kBaseScriptOps)
    if (native.count(op.name)) order.push_back(&op);
  for (const m2kit::ScriptOp &op : m2kit::kBaseScriptOps)
    if (names.count(op.name) && !native.count(op.name)) order.push_back(&op);
  u32 seen = 0;
  for (const m2kit::ScriptOp *o : order) {
    const m2kit::ScriptOp &op = *o;
    seen++;
    u32 size = 0;
    std::string kinds = op.operands;
    for (size_t at = 0; at < kinds.size();) {
      const size_t end = kinds.find(' ', at);
      const std::string k = kinds.substr(at, end == std::string::npos ? std::string::npos : end - at);
      size += k == "u8" ? 1 : k == "u32" || k == "rel" ? 4 : 2;
      at = end == std::string::npos ? kinds.size() : end + 1;
    }
    if (std::string(op.name) == "CallGameManual")  // its data, pictures and the touch bar's icons
      for (const char *a : {"a/2/1/8", "a/2/2/7", "a/0/8/2"})
        if (!std::filesystem::exists(a)) UseKitArchive(a);
    const u32 heapBlocks = QJL_HeapGetAllocationCount(GAMESYS_EVENT_HEAP);
    vm_->state = VM_STATE_RUNNING;
    Run(EVCMD_TABLE[op.number], {0, 0, 0, 0, 0, 0});
    if (vm_->state != VM_STATE_STOPPED) {
      EXPECT_EQ((u32)(vm_->pc - code_.data()), size) << op.name;
    }
    if (vm_->nativeCallback) {
      // The monolith waits on its top menu until B leaves it.
      EXPECT_TRUE(AwaitNative(120, std::string(op.name) == "CallMonolith")) << op.name;
    }
    EXPECT_EQ(ScriptWork_GetUserHeap(work_), nullptr) << op.name;
    // The manual stays on its top screen until B (its exit icon) leaves it.
    EXPECT_TRUE(AwaitEvents(600, std::string(op.name) == "CallGameManual")) << op.name;
    if (std::string(op.name) != "CallGameClear") {  // its event waits for a supervisor that never comes
      EXPECT_EQ(QJL_HeapGetAllocationCount(GAMESYS_EVENT_HEAP), heapBlocks) << op.name;
    }
  }
  EXPECT_EQ(seen, names.size());
}

}  // namespace
