// The port's hooks in the event runner on the continued field: the host's
// save-first request carried out once the player stands still, the save and
// transition probes, the pilot's snapshot of party, clock and balls, and the
// environment's test battle on the 90th free frame.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "base/options.h"
#include "host/frame_hooks.h"
#include "host/pilot.h"
#include "m1_field_run.h"
#include "m1_saved_game.h"
#include "m1_sound_test.h"
#include "m1_test.h"
#include "m1/bag_save.h"
#include "m1/event_mapchange.h"
#include "m1/field_actor.h"
#include "m1/field_player.h"
#include "m1/fieldmap.h"
#include "m1/game_data.h"
#include "m1/game_services.h"
#include "m1/game_start.h"
#include "m1/game_system.h"
#include "m1/key.h"
#include "m1/play_time.h"
#include "m1/player_save.h"
#include "m1/record.h"
#include "m1/rtc_cache.h"
#include "m1/save_control.h"
#include "m1/vsk.h"
#include "m1/wipe.h"
#include "m1/voskcen_heal.h"

using namespace QZ_NS;

// The host's save-first requests as its user interface makes them, and the
// helpers a saved request starts.
extern "C" {
int qzport_save_first_possible(void);
int qzport_save_first(int thenGames);
int qzport_save_first_state(void);
void qzport_save_first_stop(void);
void qzport_press_stop(void);
}

// The pilot's frame record of the last event-runner frame, and how many
// frames it was handed (the game system's cases wrap it).
extern ZuraRizorStatus gPilot;
extern int gPilotFrames;

namespace m1_field_hooks_test {

romfix::Bytes Card() {
  std::ifstream in("save.bin", std::ios::binary);
  return romfix::Bytes(std::istreambuf_iterator<char>(in), {});
}

// An event that runs for two event frames.
int TwoFrames(GameEvent *, int *state, void *) { return (*state)++ ? GAME_EVENT_FINISHED : GAME_EVENT_CONTINUE; }
int Idle(GameEvent *, int *, void *) { return GAME_EVENT_CONTINUE; }

bool SweepRuns(GSYS *gsys) {
  for (GameEvent *e = GSYS_GetNowEvent(gsys); e; e = GameEvent_GetReturnEvent(e))
    if (e->callback == PortQzSweep_Event) return true;
  return false;
}

class FieldHooks : public m1test::FieldRunTest {
 protected:
  void TearDown() override {
    QzOptionSet("QZPORT_QZ_TESTBATTLE", nullptr);
    gZuraRizorCatch = 0;
    PortSaveFirst_Can(0);
    M1Test::TearDown();
  }
  // Continues `save` into its field. Each pass holds keys(n) for the n-th
  // pass since the field came up (-1 before), then see(n, gsys) runs after
  // it; ends when see says so or after `cap` passes. Whether see ended it.
  static bool Run(const std::vector<romfix::Bytes> &save, const std::function<u32(int)> &keys,
                  const std::function<bool(int, GSYS *)> &see, int cap = 1500) {
    m1test::ResetCaught reset;
    ContinueTheSave(save);
    int n = -1;
    // A save asked for runs on the card's thread, which a loaded machine can
    // hold up for any number of frames: past the cap the game runs on while
    // that save is under way (1 or 4), for a minute at most.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    for (int tick = 0;; tick++) {
      if (tick >= cap) {
        const int state = qzport_save_first_state();
        if ((state != 1 && state != 4) || std::chrono::steady_clock::now() > deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      GSYS *gsys = PortTest_EntryGameSystem;
      auto *field = gsys ? (Field *)GSYS_GetField(gsys) : nullptr;
      if (n < 0 && field && Field_CheckMapLoadFinished(field) && !GSYS_GetNowEvent(gsys)) n = 0;
      PressKeys(keys(n));
      try {
        QJLAppMainLoopPass();
      } catch (const m1test::Terminated &) {
        return false;
      }
      if (see(n, PortTest_EntryGameSystem)) return true;
      if (n >= 0) n++;
    }
    return false;
  }
  static u32 NoKeys(int) { return 0; }
};

// ---------------------------------------------------------------- save first

// Asked on the field's first frame while Right is held: the player walks
// and the request waits; once the key is let go and the step is over the
// save runs at once, no wipe, the save count one up and the card written.
TEST_F(FieldHooks, ASaveAskedWhileThePlayerWalksRunsOnTheFirstStillFrame) {
  struct EndHelpers {
    ~EndHelpers() {
      qzport_save_first_stop();
      qzport_press_stop();
    }
  } endHelpers;
  constexpr int kHeld = 30;
  const romfix::Bytes before = Card();
  int asked = -1, taken = -1;
  u32 takenObserve = 99, takenKeys = 99, savesBefore = 0, savesAfter = 0;
  s32 x0 = 0, xTaken = 0;
  bool wipeSeen = false;
  testing::internal::CaptureStderr();
  const bool saved = Run(
      m1test::SavedGame(), [](int n) { return n >= 0 && n < kHeld ? (u32)KEY_RIGHT : 0u; },
      [&](int n, GSYS *gsys) {
        if (n < 0) return false;
        GameData *gd = GSYS_GetGameData(gsys);
        FieldPlayer *player = Field_GetPlayer((Field *)GSYS_GetField(gsys));
        if (asked < 0 && qzport_save_first_possible()) {
          x0 = GetGPosX(FieldPlayer_GetActor(player));
          savesBefore = RecordGet(GameData_GetRecords(gd), 1);
          EXPECT_EQ(qzport_save_first(0), 1);
          asked = n;
        }
        wipeSeen |= !QJL_WipeIsFinished();
        GameEvent *now = GSYS_GetNowEvent(gsys);
        if (taken < 0 && now && now->callback == PortSaveFirst_Callback) {
          taken = n;
          takenObserve = FieldPlayer_GetMoveObserveStatus(player);
          takenKeys = GCTX_HIDGetHeldKeys();
          xTaken = GetGPosX(FieldPlayer_GetActor(player));
        }
        if (qzport_save_first_state() != 2) return false;
        savesAfter = RecordGet(GameData_GetRecords(gd), 1);
        return true;
      });
  const std::string err = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(saved) << err;
  ASSERT_GE(asked, 0);
  EXPECT_GE(taken, kHeld) << "not while Right is held";
  EXPECT_LT(taken, kHeld + 20) << "soon after the step ends";
  EXPECT_TRUE(takenObserve == 0 || takenObserve == 3) << takenObserve;
  EXPECT_EQ(takenKeys & 0xF0, 0u);
  EXPECT_GT(xTaken, x0) << "the player walked right meanwhile";
  EXPECT_FALSE(wipeSeen) << "saving first shows no wipe";
  EXPECT_EQ(savesAfter, savesBefore + 1);
  EXPECT_FALSE(Card() == before) << "the card written";
  const size_t saving = err.find("qzport: save first: saving"), done = err.find("qzport: save first: saved");
  EXPECT_NE(saving, std::string::npos) << err;
  EXPECT_NE(done, std::string::npos) << err;
  EXPECT_LT(saving, done) << err;
  EXPECT_NE(err.find("qzport: save start"), std::string::npos) << "the probe sees the save: " << err;
}

// The start menu's new game on a card that holds another game: the save
// first refuses at once and neither the card nor the records change.
int NewGameMenuMain(QJL_Proc *, int *, void *, void *) {
  GameStart_NewGame();
  return 1;
}
int NewGameMenuStep(QJL_Proc *, int *, void *, void *) { return 1; }
QZ_MACHDATA PROC_FUNCTIONS kNewGameMenu = {NewGameMenuStep, NewGameMenuMain, NewGameMenuStep};
u32 gRecordsBefore, gRecordsAfter;
int SaveFirstOnNewGame(GameEvent *event, int *state, void *) {
  GameData *gd = GSYS_GetGameData(event->gsys);
  if ((*state)++ == 0) {
    gRecordsBefore = RecordGet(GameData_GetRecords(gd), 1);
    GameEvent_ChainNext(event, GameEvent_Create(event->gsys, nullptr, PortSaveFirst_Callback, sizeof(s32)));
    return GAME_EVENT_CONTINUE;
  }
  gRecordsAfter = RecordGet(GameData_GetRecords(gd), 1);
  return GAME_EVENT_FINISHED;
}
GameEvent *MakeSaveFirstOnNewGame(GSYS *gsys, void *) { return GameEvent_Create(gsys, nullptr, SaveFirstOnNewGame, 0); }

class NewGameSaveFirst : public m1test::M1SoundTest {};

TEST_F(NewGameSaveFirst, ANewGameOverAnotherSaveIsRefusedAndTouchesNothing) {
  std::filesystem::copy(m1test::Kit("/game/KXAO"), ".",
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  m1test::WriteSavedGame(m1test::SavedGame());
  const romfix::Bytes before = Card();
  gRecordsBefore = 1234, gRecordsAfter = 5678;
  m1test::ResetCaught::Seen().clear();
  StartUp();
  PortTest_EntryEvent = MakeSaveFirstOnNewGame;
  GCTX_ProcMgrQueueProc(-1, &kNewGameMenu, nullptr);
  testing::internal::CaptureStderr();
  for (int pass = 0; pass < 3000; pass++) {
    try {
      QJLAppMainLoopPass();
    } catch (const m1test::Terminated &) {
      break;
    }
  }
  const std::string err = testing::internal::GetCapturedStderr();
  PortTest_EntryEvent = nullptr;
  EXPECT_EQ(m1test::ResetCaught::Seen(), "0 GameSystem_End");
  EXPECT_NE(err.find("qzport: save first: not saved: a new game would overwrite another game's save"),
            std::string::npos)
      << err;
  EXPECT_EQ(err.find("qzport: save start"), std::string::npos) << err;
  EXPECT_EQ(gRecordsAfter, gRecordsBefore);
  EXPECT_TRUE(Card() == before) << "the saved game is untouched";
}

// ---------------------------------------------------------------- probes

// The save event's step, found down the chain: writing from step 5 on,
// not in 17 and 18.
TEST_F(FieldHooks, TheSaveProbeCountsTheSaveEventsWritingStepsOnly) {
  ASSERT_TRUE(Run(m1test::SavedGame(), NoKeys, [](int n, GSYS *gsys) {
    if (n < 0) return false;
    const struct {
      s32 step;
      BOOL writing;
    } rows[] = {{0, FALSE}, {4, FALSE}, {5, TRUE}, {16, TRUE}, {17, FALSE}, {18, FALSE}, {19, TRUE}};
    for (const auto &r : rows) {
      SCOPED_TRACE(r.step);
      GameEvent *save = GameEvent_Create(gsys, nullptr, EventSave_Callback, sizeof(s32));
      *(s32 *)GameEvent_GetData(save) = r.step;
      GameEvent *top = GameEvent_Create(gsys, save, Idle, 0);
      GSYS_SetNowEvent(gsys, top);
      s32 step = 99;
      EXPECT_EQ(PortSave_InChain(gsys, &step), r.writing);
      EXPECT_EQ(step, r.step);
      GSYS_SetNowEvent(gsys, nullptr);
      GameEvent_Free(top);
      GameEvent_Free(save);
    }
    s32 step = 99;
    EXPECT_FALSE(PortSave_InChain(gsys, &step));
    EXPECT_EQ(step, -1) << "no save event";
    return true;
  }));
}

// A real map change on the field is a transition from its start to its
// end; a heal below an event of its own counts too, an idle event not.
TEST_F(FieldHooks, AMapChangeOnTheFieldIsATransitionUntilItEnds) {
  bool started = false, during = false, after = true;
  testing::internal::CaptureStderr();
  const bool ended = Run(m1test::SavedGame(), NoKeys, [&](int n, GSYS *gsys) {
    if (n < 0) return false;
    if (!started) {
      GameEvent *heal = GameEvent_Create(gsys, nullptr, EventVoskCenHeal_Callback, 0);
      GameEvent *top = GameEvent_Create(gsys, heal, Idle, 0);
      EXPECT_TRUE(PortTransition_InChain(top));
      EXPECT_FALSE(PortTransition_InChain(heal->returnEvent));
      GameEvent_Free(top);
      GameEvent_Free(heal);
      auto *field = (Field *)GSYS_GetField(gsys);
      const VEC_Vec pos = {(5 << 16) + 0x8000, 0, (5 << 16) + 0x8000};
      GSYS_SetNowEvent(gsys, EventMapChange_CreateGridDefault(gsys, field, 7, &pos, 1));
      started = true;
      return false;
    }
    if (GSYS_GetNowEvent(gsys)) {
      during |= PortTransition_InChain(GSYS_GetNowEvent(gsys)) != 0;
      return false;
    }
    after = PortTransition_InChain(GSYS_GetNowEvent(gsys)) != 0;
    return true;
  });
  const std::string err = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(ended) << err;
  EXPECT_TRUE(during);
  EXPECT_FALSE(after);
  const size_t start = err.rfind("qzport: transition start"), end = err.rfind("qzport: transition end");
  ASSERT_NE(start, std::string::npos) << err;
  EXPECT_GT(end, start) << err;
}

// ---------------------------------------------------------------- the pilot's snapshot

// A party of two whose second knows the flying move in its third slot; the
// balls of pocket 0 while the pilot asks for them, and a single 0 when the
// bag holds none.
TEST_F(FieldHooks, TheSnapshotShowsThePartyTheClockAndTheBalls) {
  for (const bool noBalls : {false, true}) {
    SCOPED_TRACE(noBalls ? "an empty bag" : "the kit's bag");
    RestoreMachine();
    std::vector<romfix::Bytes> save = m1test::SavedGame();
    if (noBalls) std::fill(save[25].begin(), save[25].end(), 0);
    for (ZuraRizorPartyEntry &e : gZuraRizorParty) e = {7, {7, 7, 7, 7}};
    for (s32 &b : gZuraRizorBalls) b = 99;
    gZuraRizorCatch = 1;
    gZuraRizorStoryFill = nullptr;
    ASSERT_TRUE(Run(save, NoKeys, [](int n, GSYS *gsys) {
      if (n < 0) return false;
      auto *party = (VoskParty *)GameData_GetParty(GSYS_GetGameData(gsys));
      if (n == 0) {
        EXPECT_EQ(gZuraRizorPartyCount, 0);
        EXPECT_EQ(gZuraRizorFlySlot, -1) << "no party";
        for (u32 species : {1u, 4u}) {
          PartyVsk r;
          VoskParty_CreateVsk(&r, species, 5, 0x00010002, 0, 0x2000);
          if (species == 4) VoskParty_SetMove(&r, 19, 2);
          VoskParty_AddVsk(party, &r);
        }
      }
      return n >= 4;
    }));
    EXPECT_EQ(gZuraRizorStoryFill, PortStory_Fill);
    ASSERT_EQ(gZuraRizorPartyCount, 2);
    EXPECT_EQ(gZuraRizorParty[0].species, 1);
    EXPECT_EQ(gZuraRizorParty[1].species, 4);
    EXPECT_EQ(gZuraRizorParty[1].moves[2], 19);
    for (int row = 2; row < 6; row++) {
      EXPECT_EQ(gZuraRizorParty[row].species, 0) << row;
      for (s32 m : gZuraRizorParty[row].moves) EXPECT_EQ(m, 0) << row;
    }
    EXPECT_EQ(gZuraRizorFlySlot, 1);
    EXPECT_EQ(gZuraRizorFlyMove, 2);
    RTC_Date date;
    RTC_Time time;
    RTC_GetCachedDateTime(&date, &time);
    EXPECT_EQ(gZuraRizorClock.month, (s32)date.month);
    EXPECT_EQ(gZuraRizorClock.day, (s32)date.day);
    EXPECT_EQ(gZuraRizorClock.hour, (s32)time.hour);
    EXPECT_EQ(gZuraRizorClock.season, (s32)(Season_GetRealTime() & 0xFF));
    if (noBalls) {
      EXPECT_EQ(gZuraRizorBalls[0], 0);
    } else {
      // Slots 0-2 hold items 3, 1 and 4 (the third saved as 1200, read 999).
      EXPECT_EQ(std::vector<s32>(gZuraRizorBalls, gZuraRizorBalls + 4), (std::vector<s32>{3, 1, 4, 0}));
    }
  }
}

// ---------------------------------------------------------------- the test battle

// The battle starts on the 90th event frame in a row without a running
// event; an event meanwhile starts the count again. Its event runs the
// battle and the field's way in, then the test says it is over, once.
TEST_F(FieldHooks, TheTestBattleStartsOnTheNinetiethFreeFrameAndEnds) {
  QzOptionSet("QZPORT_QZ_TESTBATTLE", "1:5");
  int free = 0, freeAtStart = -1, frames = gPilotFrames;
  bool interrupted = false, seenRunning = false, startedAfterInterruption = false;
  testing::internal::CaptureStderr();
  const bool over = Run(m1test::SavedGame(), NoKeys, [&](int, GSYS *gsys) {
    if (!gsys || gPilotFrames == frames) return false;
    frames = gPilotFrames;
    free = gPilot.event ? 0 : free + 1;
    if (freeAtStart < 0 && SweepRuns(gsys)) freeAtStart = free, startedAfterInterruption = interrupted;
    seenRunning |= SweepRuns(gsys);
    if (!interrupted && free == 50) {
      GSYS_SetNowEvent(gsys, GameEvent_Create(gsys, nullptr, TwoFrames, 0));
      interrupted = true;
    }
    return seenRunning && !GSYS_GetNowEvent(gsys) && free > 5;
  });
  const std::string err = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(over) << err;
  EXPECT_TRUE(startedAfterInterruption);
  EXPECT_EQ(freeAtStart, 90) << "90 free frames after the interruption";
  const size_t start = err.find("test: wild battle species 1 level 5 at V-blank ");
  const size_t end = err.find("test: battle over at V-blank ");
  ASSERT_NE(start, std::string::npos) << err;
  ASSERT_NE(end, std::string::npos) << err;
  EXPECT_LT(start, end);
  EXPECT_EQ(err.find("test: wild battle", start + 1), std::string::npos) << "once: " << err;
  EXPECT_EQ(err.find("test: battle over", end + 1), std::string::npos) << "once: " << err;
}

// With QZPORT_QZ_TESTEXIT the battle's end ends the program with status 0.
TEST_F(FieldHooks, TheTestBattlesEndExitsWithStatusZeroWhenAsked) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child ends with _Exit, which leaves its working folder behind: it
  // makes it inside one of ours, removed with ours.
  TempFolder childs("qzm1exit");
  const char *tmp = std::getenv("TMPDIR");
  const std::string kept = tmp ? tmp : "";
  setenv("TMPDIR", childs.path().c_str(), 1);
  EXPECT_EXIT(
      {
        QzOptionSet("QZPORT_QZ_TESTBATTLE", "1:5");
        QzOptionSet("QZPORT_QZ_TESTEXIT", "1");
        Run(m1test::SavedGame(), NoKeys, [](int, GSYS *) { return false; });
        std::fprintf(stderr, "the field ran on\n");
        std::exit(1);
      },
      testing::ExitedWithCode(0), "test: wild battle species 1 level 5 at V-blank [0-9]+\n(.*\n)*test: battle over at V-blank [0-9]+\n");
  if (tmp) setenv("TMPDIR", kept.c_str(), 1);
  else unsetenv("TMPDIR");
}

// A value that names no battle is said once, and no battle starts.
TEST_F(FieldHooks, AValueNamingNoBattleIsSaidOnceAndStartsNothing) {
  for (const char *value : {"x", "1-5", "0:5", "650:5", "1:0", "1:101"}) {
    SCOPED_TRACE(value);
    RestoreMachine();
    QzOptionSet("QZPORT_QZ_TESTBATTLE", value);
    int hookFrames = 0, frames = gPilotFrames;
    bool battle = false;
    testing::internal::CaptureStderr();
    Run(m1test::SavedGame(), NoKeys, [&](int, GSYS *gsys) {
      if (!gsys || gPilotFrames == frames) return false;
      frames = gPilotFrames;
      battle |= SweepRuns(gsys);
      return ++hookFrames >= 300;
    });
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(hookFrames, 300);
    EXPECT_FALSE(battle);
    const std::string line = std::string("test: QZPORT_QZ_TESTBATTLE \"") + value + "\" names no battle";
    const size_t at = err.find(line);
    EXPECT_NE(at, std::string::npos) << err;
    EXPECT_EQ(err.find("test: QZPORT_QZ_TESTBATTLE", at + 1), std::string::npos) << "once: " << err;
  }
}

}  // namespace m1_field_hooks_test
