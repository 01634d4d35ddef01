// The game system in the running game: the process on the game's manager
// continues the card's save into the game data, the entry event saves it
// again a step a frame, the system ends with a reset, and a restored
// machine continues the new save; a new game loads nothing; the frame's
// order with 30-frames mode, the low-battery hub switch, the pilot's frame
// record, and the player state's directions.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/pilot.h"
#include "m1_saved_game.h"
#include "m1_test.h"
#include "m1/event_work.h"
#include "m1/save_data.h"
#include "m1/actor_save.h"
#include "m1/game_data.h"
#include "m1/game_services.h"
#include "m1/game_system.h"
#include "m1/player_save.h"
#include "m1/save_control.h"
#include "m1/ui.h"
#include "m1kit.h"
#include "romfix/romfix.h"

using namespace QZ_NS;
using m1test::M1Test;
using qztest::Terminated;

// Holds a copy of the latest frame record, made by value, so a case can still read it after the
// call that passed it has returned.
ZuraRizorStatus gPilot;
int gPilotFrames;
// The linker's wrap option sends calls of ZuraRizor_Frame here. The name carries the C++ mangled
// symbol behind the __wrap_ prefix, so it has to change along with the function's signature.
extern "C" void __wrap__Z15ZuraRizor_FramePK15ZuraRizorStatus(const ZuraRizorStatus *s) {
  gPilot = *s;
  gPilotFrames++;
}

namespace m1_game_system_test {

// Block sizes in block order. The romfix helpers work out where a block lies in a copy from them,
// so an index such as 28 or 41 into SaveOffsets(kSizes) is a block number.
const std::vector<u32> kSizes = m1kit::GameSaveBlockSizes();
// Event flag 100 is already set in the prepared save and 101 is set by Entry, so the two tell an
// old save from a new one. 128 is the byte offset of the zone inside block 28.
constexpr u32 kFlagSaved = 100, kFlagNew = 101, kPlayerMirror = 128;

using m1test::SavedGame;
using m1test::WriteCard;

// Cuts one copy of the save out of save.bin as it now stands on disk, so a check on the result
// sees what was written and not what the machine still has in memory.
romfix::Bytes CopyAt(u32 at) {
  std::ifstream in("save.bin", std::ios::binary);
  romfix::Bytes f(std::istreambuf_iterator<char>(in), {});
  return romfix::Bytes(f.begin() + at, f.begin() + at + romfix::SaveUsed(kSizes));
}

// What the entry event saw and did, outside the machine memory.
struct EntryRun {
  bool save = false;  // move the player, set flag 101 and save
  int stop = 0;       // 1: the machine stops once the head is written, 2: once the first copy is
  int calls = 0;
  // The starting values differ from what the cases expect: zone 0xFFFF, and 9 for a direction that
  // runs from 0 to 3. An event that did not run therefore fails the comparisons.
  u16 zone = 0xFFFF, objCode = 0, info0 = 0;
  s32 x = 0, z = 0;
  u32 direction = 9, season = 9, hours = 0;
  // The two flags that start true are ANDed on each saving frame, so one bad frame turns them
  // false for good. They also stay true when no step ran, which is why the case first asserts that
  // steps is not empty.
  bool flagSaved = false, flagNew = false, resetBlockedWhileSaving = true, runningByte = true;
  FX_fx32 actorX = 0, actorZ = 0;
  u32 actorStatus = 0;
  std::vector<u32> steps;
  bool resetFreeAfter = false;
};
// RestoreMachine leaves this alone, so a case that runs the game twice assigns a fresh EntryRun
// before the second run.
EntryRun gRun;

// Works in two phases. State 0 records what the loaded game data holds and finishes there unless a
// save is wanted; otherwise it changes the zone and a flag, starts the save and moves to state 1,
// where each call does one save step.
int Entry(GameEvent *event, int *state, void *) {
  GSYS *gsys = GameEvent_GetGameSystem(event);
  GameData *gd = GSYS_GetGameData(gsys);
  gRun.calls++;
  if (*state == 0) {
    PlayerState *p = GameData_GetPlayerState(gd);
    gRun.zone = PlayerState_GetZoneID(p);
    gRun.x = PlayerState_GetWPos(p)->x;
    gRun.z = PlayerState_GetWPos(p)->z;
    gRun.direction = PlayerState_CalcDirection(p);
    gRun.objCode = FieldPlayerState_GetObjCode(p);
    // Takes just the first two bytes of the player info, which the continue case expects to be
    // 0x41.
    std::memcpy(&gRun.info0, GetGameDataPlayerInfo(gd), 2);
    gRun.season = GameData_GetSeason(gd);
    gRun.hours = PlayTime_GetHours(GameData_GetPlayTime(gd));
    gRun.flagSaved = EventWork_FlagGet(GameData_GetEventWork(gd), kFlagSaved);
    gRun.flagNew = EventWork_FlagGet(GameData_GetEventWork(gd), kFlagNew);
    FldActor *a = &((FldActSys *)GameData_GetFldActSys(gd))->actors[0];
    gRun.actorX = a->wpos.x;
    gRun.actorZ = a->wpos.z;
    gRun.actorStatus = a->status;
    if (!gRun.save) return GAME_EVENT_FINISHED;
    PlayerState_SetZoneID(p, 9);
    EventWork_FlagSet(GameData_GetEventWork(gd), kFlagNew);
    // The zone and the flag are changed before the save starts, so that the data being written
    // already has them.
    GameData_StartSave(gd);
    *state = 1;
    // No step is done in the call that starts the save; the first UpdateSave comes with the next
    // call of the event.
    return GAME_EVENT_CONTINUE;
  }
  // Both blocks are looked at before the step, because the step that ends the save also releases
  // them.
  gRun.resetBlockedWhileSaving &= GCTX_HIDIsSoftResetBlocked(SOFT_RESET_BLOCK_SAVE) != 0;
  gRun.runningByte &= GameData_CheckEventsPaused(gd) == 1;
  gRun.steps.push_back(GameData_UpdateSave(gd));
  // Throwing from inside the event leaves the main loop as a power cut would. RunGame catches it
  // like a reset, but ResetCaught::Seen() stays empty, and so the case can tell the two apart.
  if (gRun.stop == 1 && gRun.steps.back() == SAVE_STEP_HEAD_WRITTEN) throw Terminated{};
  if (gRun.stop == 2 && GameData_GetSaveControl(gd)->main->pass == 1) throw Terminated{};
  // Results below SAVE_STEP_DONE mean that work remains. Any result from there up ends the event,
  // so the case also checks that the last one is SAVE_STEP_DONE itself.
  if (gRun.steps.back() < SAVE_STEP_DONE) return GAME_EVENT_CONTINUE;
  gRun.resetFreeAfter = !GCTX_HIDIsSoftResetBlocked(SOFT_RESET_BLOCK_SAVE) && !GameData_CheckEventsPaused(gd);
  return GAME_EVENT_FINISHED;
}
GameEvent *MakeEntry(GSYS *gsys, void *) { return GameEvent_Create(gsys, nullptr, Entry, 0); }

class GameSystemRun : public M1Test {
 protected:
  void SetUp() override {
    M1Test::SetUp();
    std::filesystem::copy(m1test::Kit("/game/KXAO/a"), "a", std::filesystem::copy_options::recursive);
    gRun = EntryRun{};
  }
  // The game-system process started as the start menu starts it, with the
  // test's entry event; the frames it ran until its reset.
  int RunGame(u32 kind, bool withEntry, int maxFrames = 300) {
    // Text left by an earlier run would otherwise pass for this run's reset.
    m1test::ResetCaught::Seen().clear();
    StartUp();
    PortTest_EntryEvent = withEntry ? MakeEntry : nullptr;
    static const u8 location[12] = {};
    GCTX_ProcMgrQueueProc(-1, &GAMESYSTEM_PROC_FUNCTIONS, GameSystem_CreateProcData(kind, 0, location, 0));
    for (int frame = 1; frame <= maxFrames; frame++) {
      try {
        QJLAppMainLoopPass();
      } catch (const Terminated &) {
        // Frames count from 1, so a positive result means the run ended, by a reset or by the
        // event's own stop, and -1 means it was still going after maxFrames.
        return frame;
      }
    }
    return -1;
  }
  m1test::ResetCaught reset_;
};

TEST_F(GameSystemRun, ContinuesTheSaveSavesItAgainAndARestoredMachineContinuesTheNewOne) {
  WriteCard(romfix::SaveCopy(kSizes, SavedGame(), m1kit::kGameSaveMagic, 4),
            romfix::SaveCopy(kSizes, SavedGame(), m1kit::kGameSaveMagic, 3));
  gRun.save = true;
  testing::internal::CaptureStderr();
  const int frames = RunGame(GAMESYS_ENTRY_CONTINUE, true);
  // Capturing ends here, before the first ASSERT, so a failed run does not leave stderr redirected
  // for the cases after it.
  const std::string err = testing::internal::GetCapturedStderr();
  ASSERT_GT(frames, 0);
  EXPECT_EQ(m1test::ResetCaught::Seen(), "0 GameSystem_End");
  // The host hears of the save once as it starts and once as it ends.
  for (const char *line : {"qzport: save start (frame ", "qzport: save end (frame "}) {
    size_t n = 0;
    for (size_t at = err.find(line); at != std::string::npos; at = err.find(line, at + 1)) n++;
    EXPECT_EQ(n, 1u) << line << "\n" << err;
  }
  // The game data mirrored the save.
  EXPECT_EQ(gRun.zone, 7);
  // A tile is 0x10000 units wide, so this is the middle of tile 8: 0x80000 + 0x8000 = 0x88000.
  EXPECT_EQ(gRun.x, (8 << 16) + 0x8000);
  EXPECT_EQ(gRun.z, (8 << 16) + 0x8000);
  EXPECT_EQ(gRun.direction, 2u);
  EXPECT_EQ(gRun.objCode, 0xFFFF);
  EXPECT_EQ(gRun.info0, 0x41);
  EXPECT_EQ(gRun.season, 2u);
  EXPECT_EQ(gRun.hours, 12u);
  EXPECT_TRUE(gRun.flagSaved);
  EXPECT_EQ(gRun.actorX, 0x38000);
  EXPECT_EQ(gRun.actorZ, 0x58000);
  EXPECT_EQ(gRun.actorStatus & ACTOR_STATUS_IN_USE, ACTOR_STATUS_IN_USE);
  // One step a frame until written, with soft reset blocked meanwhile.
  ASSERT_FALSE(gRun.steps.empty());
  EXPECT_EQ(gRun.steps.back(), SAVE_STEP_DONE);
  // More than two steps shows that the writing was spread over frames and not done in one call.
  EXPECT_GT(gRun.steps.size(), 2u);
  EXPECT_TRUE(gRun.resetBlockedWhileSaving);
  EXPECT_TRUE(gRun.runningByte);
  EXPECT_TRUE(gRun.resetFreeAfter);
  const romfix::Bytes a = CopyAt(m1kit::kGameSaveCopy1), b = CopyAt(m1kit::kGameSaveCopy2);
  EXPECT_EQ(romfix::CheckSaveCopy(a, kSizes, m1kit::kGameSaveMagic), "");
  EXPECT_EQ(romfix::CheckSaveCopy(b, kSizes, m1kit::kGameSaveMagic), "");
  // The zone is looked up by its place in the file: the start of block 28 plus 128. Zone 9 fits in
  // one byte, so a single byte is compared.
  const u32 zoneAt = romfix::SaveOffsets(kSizes)[28] + kPlayerMirror;
  EXPECT_TRUE(a[zoneAt] == 9 || b[zoneAt] == 9);
  const u32 actorAt = romfix::SaveOffsets(kSizes)[41];
  for (const romfix::Bytes *copy : {&a, &b}) EXPECT_EQ((*copy)[actorAt] & 1, 1) << "the actor stays saved";

  // Memory goes back to its starting state but save.bin stays, so the second run can learn of zone
  // 9 and flag 101 only from the card. The fresh gRun has save off, so that run just reads.
  RestoreMachine();
  gRun = EntryRun{};
  ASSERT_GT(RunGame(GAMESYS_ENTRY_CONTINUE, true), 0);
  EXPECT_EQ(gRun.zone, 9);
  EXPECT_TRUE(gRun.flagSaved);
  EXPECT_TRUE(gRun.flagNew);
  // The event changed the zone but not the position, so the old x has to come back unchanged.
  EXPECT_EQ(gRun.x, (8 << 16) + 0x8000);
}

TEST_F(GameSystemRun, AMachineStoppedBeforeTheCommitByteLoadsTheOldSaveAfterItTheNew) {
  struct Case {
    const char *name;
    int stop;
    u16 zone;
  } cases[] = {{"head written, commit byte not", 1, 7}, {"first copy committed", 2, 9}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    RestoreMachine();
    // The card is written anew for each case, since the case before has already changed save.bin.
    WriteCard(romfix::SaveCopy(kSizes, SavedGame(), m1kit::kGameSaveMagic, 4),
              romfix::SaveCopy(kSizes, SavedGame(), m1kit::kGameSaveMagic, 3));
    gRun = EntryRun{};
    gRun.save = true;
    gRun.stop = c.stop;
    ASSERT_GT(RunGame(GAMESYS_ENTRY_CONTINUE, true), 0);
    EXPECT_EQ(m1test::ResetCaught::Seen(), "") << "stopped by the case, not by the game";
    RestoreMachine();
    // This also clears stop, without which the second run could be cut short like the first.
    gRun = EntryRun{};
    ASSERT_GT(RunGame(GAMESYS_ENTRY_CONTINUE, true), 0);
    EXPECT_EQ(gRun.zone, c.zone);
    // Zone and flag have to come from the same save: 9 with the flag set or 7 with it clear, not a
    // mixture of both.
    EXPECT_EQ(gRun.flagNew, c.zone == 9);
  }
}

TEST_F(GameSystemRun, AnEntryThatQueuesNothingEndsAtOnceAndANoSaveGameLoadsNothing) {
  // No entry event at all: the first main-loop frame ends the system.
  std::filesystem::remove("save.bin");
  // This frame count is the yardstick for the second half, where an event that finishes in its
  // first call must end the system on the same frame.
  const int none = RunGame(GAMESYS_ENTRY_NEW_GAME, false);
  ASSERT_GT(none, 0);
  EXPECT_EQ(m1test::ResetCaught::Seen(), "0 GameSystem_End");

  // A save made in the introduction counts as none: the event sees the
  // new game's defaults, and finishing in its first call ends the system
  // on the same frame as no event at all.
  RestoreMachine();
  WriteCard(romfix::SaveCopy(kSizes, SavedGame(true), m1kit::kGameSaveMagic, 2),
            romfix::SaveCopy(kSizes, SavedGame(true), m1kit::kGameSaveMagic, 1));
  EXPECT_EQ(RunGame(GAMESYS_ENTRY_NEW_GAME, true), none);
  EXPECT_EQ(gRun.calls, 1);
  EXPECT_EQ(gRun.zone, 0);
  EXPECT_EQ(gRun.x, 0);
  EXPECT_EQ(gRun.hours, 0u);
  EXPECT_FALSE(gRun.flagSaved);
  EXPECT_EQ(gRun.actorStatus, 0u);
}

// ---------------------------------------------------------------- the game system's frame

int gEventCalls, gProcCalls;
bool gProcEnd;
int Counting(GameEvent *, int *, void *) {
  gEventCalls++;
  return GAME_EVENT_CONTINUE;
}
// Serves as all three functions of the process. Returning 0 keeps it in its current phase, so it
// stays in the first one until gProcEnd is set and then passes through the rest.
int ProcStep(QJL_Proc *, int *, void *, void *) {
  gProcCalls++;
  return gProcEnd ? 1 : 0;
}
PROC_FUNCTIONS gCountingProc = {ProcStep, ProcStep, ProcStep};

// Builds the game system directly, without its process or the main loop, so a case decides itself
// when a frame's update runs.
class GameSys : public M1Test {
 protected:
  void SetUp() override {
    M1Test::SetUp();
    std::filesystem::copy(m1test::Kit("/game/KXAO/a"), "a", std::filesystem::copy_options::recursive);
    StartUp();
    // Both heaps have to exist before the system is created, which is given GAMESYS_HEAP to work
    // with.
    ASSERT_TRUE(QJL_HeapCreateChild(1, GAMESYS_HEAP, 40960));
    ASSERT_TRUE(QJL_HeapCreateChild(1, GAMESYS_EVENT_HEAP, 65536));
    static const u8 location[12] = {};
    GSYS_Create(&gsys_, GAMESYS_HEAP, GameSystem_CreateProcData(GAMESYS_ENTRY_CONTINUE, 0, location, 0));
    gd_ = GSYS_GetGameData(&gsys_);
    gEventCalls = gProcCalls = 0;
    gProcEnd = false;
  }
  void TearDown() override {
    // The event is freed before the system it belongs to. A case that frees the event itself must
    // set the current event to null, or it would be freed twice here.
    if (GSYS_GetNowEvent(&gsys_)) GameEvent_Free(GSYS_GetNowEvent(&gsys_));
    GSYS_Terminate(&gsys_);
    M1Test::TearDown();
  }
  GSYS gsys_{};
  GameData *gd_ = nullptr;
  m1test::ResetCaught reset_;
};

TEST_F(GameSys, ThirtyFramesModeSkipsTheEventStepButNotTheProcesses) {
  GSYS_SetNowEvent(&gsys_, GameEvent_Create(&gsys_, nullptr, Counting, 0));
  GSYS_QueueProc(&gsys_, -1, &gCountingProc, nullptr);
  GameData_Set30FPSMode(gd_, 1);
  for (int i = 0; i < 4; i++) EXPECT_FALSE(GSYS_Update(&gsys_));
  EXPECT_EQ(gEventCalls, 1);  // skip counter 0, then 1, 2, 3
  EXPECT_EQ(gProcCalls, 4);
  EXPECT_EQ(GCTX_HIDGetUpdateRate(), 60u);
  // With the counter back at 0 the next update runs the event again, giving 2 calls. With the mode
  // off the three updates after that all run it, giving 5.
  GameData_ResetSkipFrame(gd_);
  GSYS_Update(&gsys_);
  EXPECT_EQ(gEventCalls, 2);
  GameData_Set30FPSMode(gd_, 0);
  for (int i = 0; i < 3; i++) GSYS_Update(&gsys_);
  EXPECT_EQ(gEventCalls, 5);
  // With the process gone and the event freed, the system has finished.
  gProcEnd = true;
  while (GSYS_GetProcMgrState(&gsys_) != 0 || gProcCalls < 10) GSYS_Update(&gsys_);
  // GSYS_Update returns true once neither a process nor an event is left. The pointer is cleared
  // as well, because freeing the event does not make the system forget it here.
  GameEvent_Free(GSYS_GetNowEvent(&gsys_));
  GSYS_SetNowEvent(&gsys_, nullptr);
  EXPECT_TRUE(GSYS_Update(&gsys_));
}

TEST_F(GameSys, TheLowBatteryCallbackSwitchesTheHubOffAndSaysWhy) {
  GSYS_UICallback(&gsys_);  // the hub is off: nothing to do
  EXPECT_FALSE(GSYS_IsLowBatteryHaloxOff(&gsys_));
  GSYS_SetHaloxOn(&gsys_, TRUE);
  EXPECT_TRUE(GSYS_IsHaloxOn(&gsys_));
  // Switching the hub on also sets bit 10 of the config word in the save.
  EXPECT_EQ(*TrainerDataSave_GetConfigWord(GameData_GetSaveControl(gd_)) & (1u << 10), 1u << 10);
  GSYS_UICallback(&gsys_);
  EXPECT_FALSE(GSYS_IsHaloxOn(&gsys_));
  EXPECT_TRUE(GSYS_IsLowBatteryHaloxOff(&gsys_));
  // Clearing takes away the reason alone; the hub stays off until it is switched on again.
  GSYS_ClearLowBatteryHaloxOff(&gsys_);
  EXPECT_FALSE(GSYS_IsLowBatteryHaloxOff(&gsys_));
  EXPECT_FALSE(GSYS_IsHaloxOn(&gsys_));
}

TEST_F(GameSys, ThePilotSeesTheTileTheUnitsAndTheSaveStepEachFrame) {
  // Tiles round towards zero and the finer units round down. For x = -0x18000, -1.5 tiles gives
  // -1, and dividing by 4096 gives -24. For z = -1 the tile is 0 but the unit is -1.
  struct Case {
    FX_fx32 x, z;
    s32 tileX, tileZ, unitX, unitZ;
  } cases[] = {{(8 << 16) + 0x8000, 3 << 16, 8, 3, 136, 48}, {-0x18000, -1, -1, 0, -24, -1}};
  PlayerState *p = GameData_GetPlayerState(gd_);
  PlayerState_SetZoneID(p, 77);
  for (const Case &c : cases) {
    VEC_Vec pos{c.x, 0, c.z};
    PlayerState_SetWPos(p, &pos);
    // The fill makes a missing record show: if the update reported nothing, the fields would still
    // hold 0xEE bytes and not match.
    std::memset(&gPilot, 0xEE, sizeof gPilot);
    GSYS_UpdateEvents(&gsys_);
    EXPECT_STREQ(gPilot.game, "KMV");
    EXPECT_EQ(gPilot.zone, 77u);
    EXPECT_EQ(gPilot.x, c.tileX);
    EXPECT_EQ(gPilot.z, c.tileZ);
    EXPECT_EQ(gPilot.fx, c.unitX);
    EXPECT_EQ(gPilot.fz, c.unitZ);
    EXPECT_EQ(gPilot.event, 0);
    EXPECT_EQ(gPilot.save, -1);  // no save event
    EXPECT_EQ(gPilot.text, -1);
    EXPECT_EQ(gPilot.holdKeys, 0u);
    EXPECT_EQ(gPilot.reserved, 0);
  }
  EXPECT_EQ(ZuraRizorMap_Adapter(), &kZuraRizorGen5);
  EXPECT_EQ(sPortMapGsys, &gsys_);
}

TEST_F(GameSys, PlayerDirectionsSkipFramesAndTheSharedSpawnRecord) {
  PlayerState *p = GameData_GetPlayerState(gd_);
  // The values sit on the borders between directions, a full turn being 0x10000. 0 covers 0xE000
  // through zero to 0x2000, 2 covers 0x2001 to 0x5FFF, 1 covers 0x6000 to 0xA000, and 3 covers
  // 0xA001 to 0xDFFF. So the exact diagonals belong to 0 and 1.
  const std::pair<u16, u32> rotations[] = {{0x2000, 0}, {0x2001, 2}, {0x6000, 1}, {0xA000, 1},
                                           {0xA001, 3}, {0xE000, 0}, {0xDFFF, 3}, {0x5FFF, 2}};
  for (auto [r, dir] : rotations) {
    PlayerState_SetRotation(p, r);
    EXPECT_EQ(PlayerState_CalcDirection(p), dir) << std::hex << r;
  }
  for (u32 dir = 0; dir < 4; dir++) {
    PlayerState_SetRotationByDir(p, dir);
    EXPECT_EQ(PlayerState_GetRotation(p), m1kit::kDirectionAngles[dir]);
    EXPECT_EQ(PlayerState_CalcDirection(p), dir);
  }

  // With the mode off the answer stays 0 however often it is asked.
  EXPECT_EQ(GameData_Is30FPSSkipFrame(gd_), 0);
  EXPECT_EQ(GameData_Is30FPSSkipFrame(gd_), 0);
  GameData_Set30FPSMode(gd_, 1);
  // With the mode on, asking is what moves the counter: each call returns the count and then
  // raises it. A second call within one frame would therefore upset the skipping.
  for (u8 want : {0, 1, 2}) EXPECT_EQ(GameData_Is30FPSSkipFrame(gd_), want);
  GameData_ResetSkipFrame(gd_);
  EXPECT_EQ(GameData_Is30FPSSkipFrame(gd_), 0);

  u8 location[GAMEDATA_LOCATION_SIZE];
  // Each byte gets a different nonzero value, so a shifted or partial copy fails the comparison.
  for (u32 i = 0; i < sizeof location; i++) location[i] = u8(i + 1);
  SetGameDataNowSpawnZone(gd_, location);
  EXPECT_EQ(std::memcmp(GetOutboundWarpRememberSpawnInfo(gd_), location, sizeof location), 0);
  EXPECT_EQ(std::memcmp(SaveControl_GetPlayerSave(GameData_GetSaveControl(gd_)), location, sizeof location), 0);
  // The next zone lies 56 bytes into the player save, and the first byte of the location is 1.
  GameData_SetNextZone(gd_, location);
  EXPECT_EQ(SaveControl_GetPlayerSave(GameData_GetSaveControl(gd_))[56], 1);
}

} // namespace m1_game_system_test

namespace m1_game_system_test {

TEST_F(GameSys, AnExtraBlockSavesWithSleepBlockedAndACancelReleasesEverything) {
  SaveControl *sc = GameData_GetSaveControl(gd_);
  // The card has no save here, so opening gives SAVE_LOAD_NONE, but the block's memory is there to
  // be filled. The block has to be open before its address is asked for.
  ASSERT_EQ(SaveControl_OpenExtraBlock(sc, 5, 1), (u32)SAVE_LOAD_NONE);
  std::memset(getAddressOfExtraSaveBlk(sc, 5, 0), 0x3C, m1kit::kExtraSaveSizes[5]);
  GameData_StartSaveBlock(gd_, 5);
  u32 r = 0;
  bool blocked = true;
  for (int n = 0; n < 400 && r < SAVE_STEP_DONE; n++) {
    // Checked before each step, since the last step lets go of both blocks. The limit of 400 steps
    // keeps a save that does not finish from hanging the test.
    blocked &= GCTX_HIDIsSleepBlocked(SLEEP_BLOCK_EXTRA_SAVE) && GCTX_HIDIsSoftResetBlocked(SOFT_RESET_BLOCK_SAVE);
    r = GameData_UpdateSaveBlock(gd_, 5);
  }
  EXPECT_EQ(r, (u32)SAVE_STEP_DONE);
  EXPECT_TRUE(blocked);
  EXPECT_FALSE(GCTX_HIDIsSleepBlocked(SLEEP_BLOCK_EXTRA_SAVE));
  EXPECT_FALSE(GCTX_HIDIsSoftResetBlocked(SOFT_RESET_BLOCK_SAVE));
  EXPECT_TRUE(TrainerDataSave_IsMarkerSet(sc, 5));
  // The buffer is given up first, so the block opened next has to get its 0x3C bytes from the
  // card.
  freeIntermediateSaveExtraBlksAfterLoad(sc, 5);
  // Written with the main save's counter for it: it opens loaded.
  EXPECT_EQ(SaveControl_OpenExtraBlock(sc, 5, 1), (u32)SAVE_LOAD_OK);
  EXPECT_EQ(((const u8 *)getAddressOfExtraSaveBlk(sc, 5, 0))[0], 0x3C);
  freeIntermediateSaveExtraBlksAfterLoad(sc, 5);

  // A cancelled save lets go of soft reset and the paused events; a second
  // cancel finds nothing to do.
  GameData_StartSave(gd_);
  GameData_UpdateSave(gd_);
  EXPECT_EQ(GameData_CheckEventsPaused(gd_), 1);
  GameData_CancelSave(gd_);
  EXPECT_EQ(GameData_CheckEventsPaused(gd_), 0);
  EXPECT_FALSE(GCTX_HIDIsSoftResetBlocked(SOFT_RESET_BLOCK_SAVE));
  // Soft reset is blocked by hand with no save running. A cancel that released the block
  // regardless would take it away from whoever set it, so it must still be there afterwards.
  GCTX_HIDBlockSoftReset(SOFT_RESET_BLOCK_SAVE);
  GameData_CancelSave(gd_);
  EXPECT_TRUE(GCTX_HIDIsSoftResetBlocked(SOFT_RESET_BLOCK_SAVE));
  GCTX_HIDUnblockSoftReset(SOFT_RESET_BLOCK_SAVE);
}

} // namespace m1_game_system_test

namespace m1_game_system_test {

// These getters return addresses inside the save control's blocks, so a write through one changes
// the data to be saved directly, with no copying back first.
TEST_F(GameSys, TheBlocksWithoutALiveCopyAreTheSaveControlsOwn) {
  SaveControl *sc = GameData_GetSaveControl(gd_);
  // Gives the address of byte `at` within a block. Block 43, for example, holds one city at 488
  // and the other at 508.
  auto blk = [&](u32 block, u32 at = 0) { return (u8 *)SaveControl_GetBlockPtr(sc, block) + at; };
  const std::pair<void *, void *> getters[] = {
      {GameData_GetBag(gd_), blk(25)},           {GameData_GetParty(gd_), blk(26)},
      {GameData_GetSomnarWorldSave(gd_), blk(35)}, {getChatterDataAddress(gd_), blk(36)},
      {GameData_GetRecords(gd_), blk(38)},       {getMusicalInfoBlkAddress(gd_), blk(42)},
      {GameData_GetMyCity(gd_), blk(43, 488)},   {GameData_GetOtherCity(gd_), blk(43, 508)},
      {GameData_GetEventWork(gd_), blk(45)},     {getConstDataBlock(sc), blk(45)},
      {getTrainerCardDataBlkAddress(gd_), blk(52)}, {GameData_GetBSubwayScoreData(gd_), blk(58)},
      {GameData_GetBSubwayWifiData(gd_), blk(59)}, {GameData_GetHallOfFameTeam(gd_), blk(66)},
      {GetTradedVoskelBlock(gd_), blk(67)},      {GameData_GetNextZone(gd_), blk(28, 56)},
      {GameData_GetEscapeRopeZone(gd_), blk(28, 84)},
  };
  int n = 0;
  for (auto [got, want] : getters) EXPECT_EQ(got, want) << "row " << n++;
  // The value is read back through the getter and also straight from byte 112 of block 28, which
  // pins down its place in the save.
  SetCurrentTeleportOrDeathZone(gd_, 0x1234);
  EXPECT_EQ(GetReturnLocationIdx(gd_), 0x1234);
  EXPECT_EQ(*(u16 *)blk(28, 112), 0x1234);
}

} // namespace m1_game_system_test
