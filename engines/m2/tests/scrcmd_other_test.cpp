// The save, network, encounter and other small commands, run as scripts
// from the kit's builder: the daily train's tables, the fishing
// challenge's draw, the trainer log's birthday entry, a command that costs
// a frame and one that waits for the save event.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "m2_test.h"
#include "hid_frames.h"
#include "script_builder.h"
#include "os/os_system.h"
#include "m2/ev_time.h"
#include "m2/event_work.h"
#include "m2/game_data.h"
#include "m2/misc_save.h"
#include "m2/ovl.h"
#include "m2/save_control.h"
#include "m2/scrcmd_other.h"
#include "m2/script_event.h"
#include "m2/script_vm.h"
#include "m2/script_work.h"
#include "m2/services.h"
#include "m2/trainer_log.h"
#include "m2/wordset.h"
#include "m2/zone_data.h"

using namespace QZ_NS;
using m2kit::Script;
using m2test::M2Test;

namespace {

class OtherCommands : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    for (const char *a : {"a/0/1/2", "a/1/2/7"}) UseKitArchive(a);
    gd_ = StartGameData();
    sys_.gameData = gd_;
    QJL_HeapCreateChild(1, SCRIPT_HEAP, 0x20000);
    QJL_HeapCreateChild(1, 21, 0x4000);
    InitZoneDataSystem(0);
    m2test::QuietInput();
  }
  void TearDown() override {
    FreeZoneDataSystem();
    GameData_Free(gd_);
    SaveControl_Free();
    M2Test::TearDown();
  }
  // The script as file 1234 of archive 56, script 2000.
  void Scripts(const Script &s) {
    std::vector<romfix::Bytes> members(1235);
    members[1234] = m2kit::ScriptFile({s});
    std::filesystem::create_directories("a/0/5");
    ASSERT_TRUE(romfix::WriteFile("a/0/5/6", romfix::Varc(members)));
  }
  void Start() {
    GameEvent *ev = EventScriptCall_Create(&sys_, 2000, nullptr);
    work_ = EventScriptCall_GetWork(ev);
    GSYS_SetNowEvent(&sys_, ev);
  }
  bool Frame() {
    GSYS_UpdateEvents_game(&sys_);
    return GSYS_GetNowEvent(&sys_) == nullptr;
  }
  int RunToEnd(int limit = 60) {
    for (int f = 1; f <= limit; f++)
      if (Frame()) return f;
    return -1;
  }
  // Runs the script to its end.
  void Run(const Script &s) {
    Scripts(s);
    Start();
    ASSERT_GT(RunToEnd(), 0);
  }
  u16 &Wk(u16 id) { return *EventWork_GetWkPtr(GameData_GetEventWork(gd_), id); }
  void SetDate(u32 month, u32 day) {
    AdventureTime *t = getSaveAdventureTimeBlock(GameData_GetSaveControl(gd_));
    t->startDate.month = month;
    t->startDate.day = day;
  }

  GameData *gd_ = nullptr;
  GameSystem sys_{};
  ScriptWork *work_ = nullptr;
};

TEST_F(OtherCommands, TheDailyTrainByIndexAndByDate) {
  // Model ids by index: past the table's eleven, the first.
  const struct {
    u16 index, want;
  } models[] = {{0, 700}, {10, 710}, {11, 700}, {0xFFF, 700}};
  Script s;
  for (u16 i = 0; i < std::size(models); i++) s.Cmd("BraropaTrainGetModelID", {models[i].index, 0x4001 + i});
  s.Cmd("VMHalt");
  Run(s);
  for (u16 i = 0; i < std::size(models); i++) EXPECT_EQ(Wk(0x4001 + i), models[i].want) << models[i].index;

  // Today's train: by the day's last digit, 10 on the special dates.
  const struct {
    u32 month, day;
    u16 want;
  } days[] = {{3, 17, 1}, {3, 30, 0}, {2, 14, 10}, {12, 24, 10}, {2, 24, 2}, {1, 1, 10}};
  Script d;
  d.Cmd("BraropaTrainGetDailyIndex", {0x4010}).Cmd("VMHalt");
  for (const auto &c : days) {
    SetDate(c.month, c.day);
    Wk(0x4010) = 0xEEEE;
    Run(d);
    EXPECT_EQ(Wk(0x4010), c.want) << c.month << "/" << c.day;
  }
}

TEST_F(OtherCommands, TheFishingChallengeDrawsEachSpeciesOnce) {
  u16 list[FISHING_LIST_SIZE] = {};
  u32 n = LoadEventEncountVoskelToBuffer(list, 0, 5);
  n = LoadEventEncountVoskelToBuffer(list, n, 6);
  EXPECT_EQ(LoadEventEncountVoskelToBuffer(list, n, 5), 2u) << "a species already listed";

  GameData_SetSeason(gd_, 2);
  Script s;
  s.Cmd("FishingChallengeGetRandomVsk", {0x4001}).Cmd("VMHalt");
  Scripts(s);
  std::map<u16, int> seen;
  const u16 blocks = QJL_HeapGetAllocationCount(21);
  const int draws = 400;
  for (int i = 0; i < draws; i++) {
    Start();
    ASSERT_GT(RunToEnd(), 0);
    seen[Wk(0x4001)]++;
  }
  EXPECT_EQ(QJL_HeapGetAllocationCount(21), blocks) << "list and archive freed";
  // 500's fishing, 501's spots, 502's 18 (its high bits dropped) and 503's
  // record of the season; no rate-0 slot, nothing from 504 and 505.
  std::vector<u16> species;
  for (auto &[k, v] : seen) species.push_back(k);
  EXPECT_EQ(species, (std::vector<u16>{10, 11, 12, 13, 14, 15, 16, 17, 18, 32}));
  // 10 is listed by three zones yet drawn like the rest (40 each expected;
  // kept three times it would come near 75).
  EXPECT_LT(seen[10], 60);
}

TEST_F(OtherCommands, TheBirthdayEntryNamesTheNearestLoggedTrainer) {
  TrainerLogSave *log = TrainerLogSave_Get(GameData_GetSaveControl(gd_));
  OS_OwnerInfo owner;
  OS_GetOwnerInfo(&owner);
  const u32 value = TrainerLog_GetBirthdayValue(owner.birthdayMonth, owner.birthdayDay, getAddressAdventureTimeBlk(gd_));
  // Names are whole buffers of eight, whatever their length.
  const u16 far[TRAINER_LOG_NAME_CHARS] = {'F', 'a', 'r', 0xFFFF},
            near[] = {'N', 'e', 'a', 'r', 'e', 's', 't', 'X', 'Y', 0xFFFF};
  TrainerLogSave_AddTrainer(log, far, value + 30, TRUE, 0, 0, 1, 1, 0, 0, FALSE);
  TrainerLogSave_AddTrainer(log, near, value + 1, FALSE, 0, 0, 2, 1, 0, 0, FALSE);
  Script s;
  s.Cmd("ElevatorGetMysteryEntryCount", {0x4001}).Cmd("ElevatorRegisterBirthdayEntry", {3}).Cmd("VMSleep", {4});
  s.Cmd("VMHalt");
  Scripts(s);
  Start();
  ASSERT_FALSE(Frame());
  EXPECT_EQ(Wk(0x4001), 2);
  const QJL_WordSetSlot &slot = ScriptWork_GetWordSet(work_)->slots[3];
  std::string name;
  for (u32 i = 0; i < slot.text->length; i++) name += (char)slot.text->chars[i];
  EXPECT_EQ(name, "Nearest") << "seven characters and the end of a buffer of eight";
  EXPECT_EQ(slot.attributes[3], 1) << "not male";
  EXPECT_GT(RunToEnd(), 0);
}

TEST_F(OtherCommands, TheCommunicationKindCostsAFrameAndTheSaveWaitsForItsEvent) {
  Script s;
  s.Cmd("GameCommGetStatus", {0x4001}).Cmd("WorkSetConst", {0x4002, 1});
  s.Cmd("SaveDataWrite", {0x4003}).Cmd("WorkSetConst", {0x4004, 1}).Cmd("VMHalt");
  Wk(0x4001) = 0xEEEE;
  Scripts(s);
  Start();
  ASSERT_FALSE(Frame());
  EXPECT_EQ(Wk(0x4001), 0) << "no communication running";
  EXPECT_EQ(Wk(0x4002), 0) << "the next command waits a frame";
  ASSERT_FALSE(Frame());
  EXPECT_EQ(Wk(0x4002), 1);
  EXPECT_NE(GSYS_GetNowEvent(&sys_), nullptr);
  EXPECT_EQ(Wk(0x4004), 0) << "the script waits for the save event";
  EXPECT_GT(RunToEnd(5000), 0) << "the save takes a step a frame";
  EXPECT_EQ(Wk(0x4003), 1) << "saved";
  EXPECT_EQ(Wk(0x4004), 1);
}

TEST_F(OtherCommands, TheOnlineEntriesStartTheirEventsInTheirOverlays) {
  const struct {
    const char *command;
    s32 overlay;
  } cases[] = {{"NetConnectWiFiClub", 8}, {"NetConnectQXT", 4}, {"NetConnectQXTNegotiation", 1}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.command);
    Script s;
    s.Cmd(c.command).Cmd("WorkSetConst", {0x4001, 1}).Cmd("VMHalt");
    Wk(0x4001) = 0;
    Scripts(s);
    Start();
    GameEvent *script = GSYS_GetNowEvent(&sys_);
    ASSERT_FALSE(Frame());
    EXPECT_TRUE(PortOvl_IsLoaded(c.overlay));
    EXPECT_NE(GSYS_GetNowEvent(&sys_), script) << "the online event runs first";
    EXPECT_EQ(Wk(0x4001), 0);
    GSYS_SetNowEvent(&sys_, nullptr);
  }
}

TEST_F(OtherCommands, TheFriendListRoamingAndCrowdCommandsReadTheirOperandsAndGoOn) {
  // No friend list and no profile in a new game; no field for the crowd.
  Wk(0x4001) = Wk(0x4002) = 0xEEEE;
  Script s;
  s.Cmd("WifiListHasValidProfile", {0x4001}).Cmd("WifiListCountFriends", {0x4002});
  s.Cmd("SpawnMoveVoskelIfInactive", {1}).Cmd("QuentaraRushInit").Cmd("WorkSetConst", {0x4003, 7}).Cmd("VMHalt");
  Scripts(s);
  Start();
  ASSERT_FALSE(Frame());
  EXPECT_EQ(Wk(0x4001), 0);
  EXPECT_EQ(Wk(0x4002), 0);
  EXPECT_EQ(Wk(0x4003), 7) << "all in one frame, each operand read";
  EXPECT_GT(RunToEnd(), 0);
}

} // namespace
