// The game clear's scenes through the game-clear event on a game system with
// the kit: the hall of fame presents the party's two creatures once each and
// leaves the egg out, the parade ends on A, and the save that follows keeps
// the first clear, the clear count and the team.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include "game_system_fixture.h"
#include "hid_frames.h"
#include "m2_text.h"
#include "sound_system_fixture.h"
#include "m2/event_game_clear.h"
#include "m2/fade.h"
#include "m2/game_clear_save.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/hall_of_fame.h"
#include "m2/hall_of_fame_demo.h"
#include "m2/key.h"
#include "m2/key_data_save.h"
#include "m2/misc_save.h"
#include "m2/play_time.h"
#include "m2/proc.h"
#include "m2/record.h"
#include "m2/save_control.h"
#include "m2/edition.h"
#include "m2/tcb.h"
#include "m2/trainer_card.h"
#include "m2/text_rnd.h"
#include "m2/vsk.h"
#include "m2/wipe.h"

using namespace QZ_NS;

namespace game_clear_scenes_test {

// Each presentation of the first part, and the demo's work it ran on.
std::vector<u16> gPresented;
HallOfFameDemoWork *gDemo;

}  // namespace game_clear_scenes_test

extern "C" void __real__ZN3kav25HallOfFameDemoObj_AddVoskEPNS_18HallOfFameDemoWorkE(HallOfFameDemoWork *);
extern "C" void __wrap__ZN3kav25HallOfFameDemoObj_AddVoskEPNS_18HallOfFameDemoWorkE(HallOfFameDemoWork *w) {
  game_clear_scenes_test::gPresented.push_back(w->species);
  game_clear_scenes_test::gDemo = w;
  __real__ZN3kav25HallOfFameDemoObj_AddVoskEPNS_18HallOfFameDemoWorkE(w);
}

namespace game_clear_scenes_test {

using m2test::HoldKeys;

class GameClear : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    m2test::StartSoundLibrary();  // the demo's music and the creatures' cries
    if (HasFatalFailure()) return;
    QJL_TextRndInit(0);
    for (const char *a : {"a/0/2/3", "a/2/1/3", "a/0/0/5", "a/0/0/7", "a/1/1/7", "a/0/0/4"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    ASSERT_TRUE(m2test::WriteWaitIconArchive());  // the save's waiting icon
    m2test::QuietInput();
    gPresented.clear();
    gDemo = nullptr;
    gd_ = GSYS_GetGameData(&sys_);
    // A party of two and an egg between them.
    VoskParty *party = GameData_GetParty(gd_);
    for (u16 species : {(u16)2, (u16)3, (u16)4}) {
      PartyVsk *c = VoskParty_NewVsk(species, 10, 1, 0, 0x200 + species, 0);
      const u32 egg = 1;
      if (species == 3) VoskParty_SetParam(c, 76, &egg);
      VoskParty_AddVsk(party, c);
      QJL_HeapFree(c);
    }
  }
  void TearDown() override {
    m2test::EndSoundLibrary();
    CreatureGameSystemTest::TearDown();
  }
  void Frame(u32 keys) {
    HoldKeys(keys);
    GCTX_HIDUpdate();
    GSYS_Update(&sys_);
    QJL_WipeMain();
    QJL_FadeUpdate();
    QJL_SndUpdate();
    QJL_VBlankUpdate();
    HoldKeys(0);
  }
  // The demo's work, while it lives: the event waits on the demo in steps 5
  // and 6, and the process manager runs it. The frame the demo ends frees
  // its heap and stops the manager, a frame before the event moves on.
  HallOfFameDemoWork *Demo(const GameClearWork *w) {
    return w->step <= 6 && GSYS_GetProcMgrState(&sys_) == 1 ? gDemo : nullptr;
  }
  // Runs a game-clear event of this kind up to the field's reopening. In
  // the parade, A is pressed every other frame once `laps` appearances have
  // passed; each appearance's wait in frames and member go to the lists.
  void RunClear(s32 kind, u32 laps = 0) {
    gPresented.clear();
    gDemo = nullptr;
    waits_.clear();
    paraded_.clear();
    GameEvent *e = EventGameClear_Create(&sys_, kind);
    GameClearWork *w = (GameClearWork *)GameEvent_GetData(e);
    GSYS_SetNowEvent(&sys_, e);
    u32 waiting = 0;
    for (int f = 0; f < 20000 && GSYS_CheckNowEvent(&sys_) && w->step != 19; f++) {
      u32 keys = 0;
      HallOfFameDemoWork *demo = Demo(w);
      if (demo && demo->part == 2 && demo->state == HOF_SEQ_MAIN_2ND) {
        if (demo->step == 8) {
          waiting++;
        } else if (waiting) {
          waits_.push_back(waiting);
          paraded_.push_back(demo->member);
          waiting = 0;
        }
        if (waits_.size() >= laps && f % 2 == 0) keys = KEY_A;
      }
      Frame(keys);
    }
    EXPECT_EQ(w->step, 19) << "stopped on step " << w->step;
    GSYS_SetNowEvent(&sys_, nullptr);
    GameEvent_Free(e);
  }
  GameData *gd_ = nullptr;
  std::vector<u32> waits_;
  std::vector<u8> paraded_;
};

TEST_F(GameClear, TheHallOfFameShowsTheTwoMembersOnceAndEndsOnAAfterStep8ThenTheSaveKeepsTheClear) {
  RecordBlock *records = (RecordBlock *)GameData_GetRecords(gd_);
  GameEvent *e = EventGameClear_Create(&sys_, 0);
  GameClearWork *w = (GameClearWork *)GameEvent_GetData(e);
  GSYS_SetNowEvent(&sys_, e);
  u32 pressesBefore8 = 0, lastStep = 0;
  bool left = false, released = false, handedOver = false, saveRan = false;
  for (int f = 0; f < 20000 && GSYS_CheckNowEvent(&sys_) && w->step != 19; f++) {
    u32 keys = 0;
    HallOfFameDemoWork *demo = Demo(w);
    if (demo && demo->part == 2 && f % 2 == 0) {
      // A is pressed every other frame of the second part: before step 8 it does nothing.
      keys = KEY_A;
      if (demo->step <= 7 && demo->state == HOF_SEQ_MAIN_2ND) {
        pressesBefore8++;
        EXPECT_FALSE(demo->leaving) << "left on step " << demo->step;
      }
      lastStep = demo->step;
    }
    if (demo && demo->leaving) left = true;
    if (demo && left && demo->state == HOF_SEQ_RELEASE) released = true;
    if (left && w->step > 6) handedOver = true;
    if (w->step == 12) saveRan = true;
    Frame(keys);
  }
  EXPECT_EQ(gPresented, (std::vector<u16>{2, 4}));
  EXPECT_GT(pressesBefore8, 0u);
  EXPECT_GE(lastStep, 8u);
  EXPECT_TRUE(left);
  EXPECT_TRUE(released) << "the second part was torn down once the music and the screen had faded";
  EXPECT_TRUE(handedOver);
  EXPECT_TRUE(saveRan);
  ASSERT_EQ(w->step, 19) << "stopped on step " << w->step;
  // The save: one clear, its play time, the first clear's time and the team.
  EXPECT_EQ(RecordGet(records, RECORD_CLEARS), 1u);
  const void *t = GameData_GetPlayTime(gd_);
  EXPECT_EQ(RecordGet(records, RECORD_CLEAR_PLAY_TIME),
            PlayTime_GetHours(t) * 10000 + PlayTime_GetMinutes(t) * 100 + PlayTime_GetSeconds(t));
  const s64 firstClear = getSaveAdventureTimeBlock(GameData_GetSaveControl(gd_))->startSeconds;  // a packed field
  EXPECT_NE(firstClear, 0);
  SaveControl *save = GameData_GetSaveControl(gd_);
  SaveControl_OpenExtraBlock(save, 8, GAMESYS_HEAP);
  const HallOfFameSave *hof = (const HallOfFameSave *)getAddressOfExtraSaveBlk(save, 8, 0);
  ASSERT_NE(hof, nullptr);
  EXPECT_EQ(HallOfFameSave_GetVoskelCount(hof, 0), 2u);
  freeIntermediateSaveExtraBlksAfterLoad(save, 8);
  GSYS_SetNowEvent(&sys_, nullptr);
  GameEvent_Free(e);
}

// A party of eggs alone has no one to present: the demo ends without a
// presentation and the clear goes on to the save.
TEST_F(GameClear, AHallOfFameOfEggsOnlyEndsAndHandsOver) {
  VoskParty *party = GameData_GetParty(gd_);
  const u32 egg = 1;
  for (u32 i = 0; i < VoskParty_GetVskCount(party); i++) VoskParty_SetParam(VoskParty_GetVsk(party, i), 76, &egg);
  GameEvent *e = EventGameClear_Create(&sys_, 1);
  GameClearWork *w = (GameClearWork *)GameEvent_GetData(e);
  GSYS_SetNowEvent(&sys_, e);
  int f = 0;
  for (; f < 2000 && GSYS_CheckNowEvent(&sys_) && w->step <= 6; f++) Frame(0);
  EXPECT_GT(w->step, 6) << "the demo did not end";
  EXPECT_LT(f, 100);
  EXPECT_TRUE(gPresented.empty());
  for (; f < 20000 && GSYS_CheckNowEvent(&sys_) && w->step != 19; f++) Frame(0);
  ASSERT_EQ(w->step, 19);
  // A second clear counts and keeps the team but leaves the clear play time.
  RecordBlock *records = (RecordBlock *)GameData_GetRecords(gd_);
  EXPECT_EQ(RecordGet(records, RECORD_CLEARS), 1u);
  EXPECT_EQ(RecordGet(records, RECORD_CLEAR_PLAY_TIME), 0u);
  GSYS_SetNowEvent(&sys_, nullptr);
  GameEvent_Free(e);
}

// Later clears count and record the team each time; the first clear's time
// stays as the first clear stored it, and only a clear of kind 0 takes the
// play time again.
TEST_F(GameClear, EveryClearCountsAndRecordsTheTeamButTheFirstClearTimeStays) {
  RecordBlock *records = (RecordBlock *)GameData_GetRecords(gd_);
  SaveControl *save = GameData_GetSaveControl(gd_);
  RunClear(0);
  ASSERT_EQ(RecordGet(records, RECORD_CLEARS), 1u);
  struct Case {
    s32 kind;
    bool playTimeKept;
  } cases[] = {{1, true}, {0, false}};
  u32 clears = 1;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.kind);
    getSaveAdventureTimeBlock(save)->startSeconds = 777;  // as the first clear left it
    RecordSet(records, RECORD_CLEAR_PLAY_TIME, 4242);
    RunClear(c.kind);
    clears++;
    EXPECT_EQ(RecordGet(records, RECORD_CLEARS), clears);
    const s64 firstClear = getSaveAdventureTimeBlock(save)->startSeconds;
    EXPECT_EQ(firstClear, 777);
    const void *t = GameData_GetPlayTime(gd_);
    EXPECT_EQ(RecordGet(records, RECORD_CLEAR_PLAY_TIME),
              c.playTimeKept ? 4242u
                             : PlayTime_GetHours(t) * 10000 + PlayTime_GetMinutes(t) * 100 + PlayTime_GetSeconds(t));
    SaveControl_OpenExtraBlock(save, 8, GAMESYS_HEAP);
    const HallOfFameSave *hof = (const HallOfFameSave *)getAddressOfExtraSaveBlk(save, 8, 0);
    ASSERT_NE(hof, nullptr);
    EXPECT_EQ(HallOfFameSave_GetTeamCount(hof), clears);
    EXPECT_EQ(HallOfFameSave_GetEntryNumber(hof, 0), clears) << "the newest team first";
    EXPECT_EQ(HallOfFameSave_GetVoskelCount(hof, 0), 2u) << "the egg left out";
    freeIntermediateSaveExtraBlksAfterLoad(save, 8);
  }
}

// One creature beside the eggs: it is presented once, then parades again
// and again, after 256 frames the first time and 128 each time after.
TEST_F(GameClear, OneMembersParadeShowsItAgainAndAgain) {
  const u32 egg = 1;
  VoskParty_SetParam(VoskParty_GetVsk(GameData_GetParty(gd_), 2), 76, &egg);
  RunClear(1, 3);
  EXPECT_EQ(gPresented, (std::vector<u16>{2}));
  ASSERT_GE(waits_.size(), 3u);
  EXPECT_EQ(waits_[0], 256u);
  EXPECT_EQ(waits_[1], 128u);
  EXPECT_EQ(waits_[2], 128u);
  for (u8 m : paraded_) EXPECT_EQ(m, 0);
}

// On a card with its main save the clear opens the link application on the
// edition's key: the key is presented (A leads through its messages), it is
// unlocked and enabled, the key notice is set, and the save after keeps both.
TEST_F(GameClear, TheClearPresentsTheEditionsKeyThroughTheLinkApplicationAndTheSaveKeepsIt) {
  for (const char *a : {"a/2/7/7", "a/1/9/5"})
    if (!std::filesystem::exists(a)) UseKitArchive(a);
  SaveControl *save = GameData_GetSaveControl(gd_);
  save->dataPresent = 1;
  KeyInfo *keys = getKeyInfoSaveBlk(save);
  const u32 key = kIsMorvane2 ? 1 : 0;
  ASSERT_FALSE(KeyInfo_IsKeyUnlocked(keys, key));
  GameEvent *e = EventGameClear_Create(&sys_, 0);
  GameClearWork *w = (GameClearWork *)GameEvent_GetData(e);
  GSYS_SetNowEvent(&sys_, e);
  m2test::gSounds.clear();
  bool savedAfter = false;
  int f = 0;
  for (; f < 30000 && GSYS_CheckNowEvent(&sys_) && w->step != 19; f++) {
    HallOfFameDemoWork *demo = Demo(w);
    const bool press = (demo && demo->part == 2) || w->step == 11;
    if (w->step == 12) savedAfter = KeyInfo_IsKeyUnlocked(keys, key) != FALSE;
    Frame(press && f % 4 == 0 ? (u32)KEY_A : 0u);
  }
  save->dataPresent = 0;
  ASSERT_EQ(w->step, 19) << "stopped on step " << w->step << " after " << f << " frames";
  EXPECT_NE(std::find(m2test::gSounds.begin(), m2test::gSounds.end(), 2211), m2test::gSounds.end())
      << "the key flew in";
  EXPECT_TRUE(savedAfter) << "the clear's save came after the key";
  EXPECT_TRUE(KeyInfo_IsKeyUnlocked(keys, key));
  EXPECT_TRUE(keyEnabler(keys, key));
  EXPECT_EQ(TrainerGameInfo_GetKeyNotice(getTrainerGameInfoAddress(save)), 1u);
  GSYS_SetNowEvent(&sys_, nullptr);
  GameEvent_Free(e);
}

}  // namespace game_clear_scenes_test
