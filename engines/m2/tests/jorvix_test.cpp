// Game sync on the offline library: the download wrapper's reports and
// watchdog, the gauge and fades, the id text, the process's local roads
// (nothing to send, sending without a server, the date rule, waking) run by
// the process manager with the kit's texts, failed saves, and the menu.
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game_system_fixture.h"
#include "hid_frames.h"
#include "gx/gx_hw.h"
#include "m2/box_save.h"
#include "m2/cl_act.h"
#include "m2/event_wifi.h"
#include "m2/field_events.h"
#include "m2/snd.h"
#include "qvssnd/qvssnd_testing.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/jorvix.h"
#include "m2/jorvix_menu.h"
#include "m2/bg_sys.h"
#include "m2/key.h"
#include "m2/musical_save.h"
#include "m2/proc.h"
#include "m2/random.h"
#include "m2/rtc_cache.h"
#include "m2/save_control.h"
#include "m2/save_data.h"
#include "m2/services.h"
#include "m2/somnar_world.h"
#include "m2/vsk.h"
#include "m2/wipe.h"
#include "xnc/xnc_offline.h"

void PORT_GameLock(void);
void PORT_GameUnlock(void);

namespace jorvix_test {

using namespace QZ_NS;

int gCardFaults = 0;

// ---------------------------------------------------------------- download

class JorvixDownloadTest : public m2test::GameSystemTest {
 protected:
  void TearDown() override {
    if (_pDLWork) JorvixDownload_Free(_pDLWork);
    GameSystemTest::TearDown();
  }
};

TEST_F(JorvixDownloadTest, TheOfflineLibraryRefusesTheStartAndNoHookIsLeft) {
  JorvixDownload *d = JorvixDownload_Create(GAMESYS_HEAP, 100);
  EXPECT_EQ(_pDLWork, d);
  EXPECT_EQ(d->capacity, 100u);
  EXPECT_FALSE(JorvixDownload_Init(d));
  EXPECT_FALSE(JorvixDownload_GetFileList(d));
  // Nothing was accepted: the frame's pump is not run (it is a trap here).
  for (int i = 0; i < 10; i++) JorvixDownload_Main(d);
  JorvixDownload_Free(d);
  EXPECT_EQ(_pDLWork, nullptr);
}

TEST_F(JorvixDownloadTest, ACallThatNeverReportsFailsOnItsLastWatchedFrameWhenTheCancelCannotStart) {
  JorvixDownload *d = JorvixDownload_Create(GAMESYS_HEAP, 16);
  JorvixDownload_GetFileList(d);  // starts the watchdog even when refused
  u32 frames = 0;
  while (!JorvixDownload_UpdateTimer(d) && frames < 5000) frames++;
  EXPECT_EQ(frames, JORVIX_DL_WATCHDOG - 1) << "reported on the 3600th frame";
  EXPECT_TRUE(d->timedOut);
  EXPECT_TRUE(JorvixDownload_IsFailed(d)) << "the offline cancel cannot start";
  EXPECT_FALSE(JorvixDownload_IsSucceeded(d));
  JorvixDownload_ResetTimer(d);
  EXPECT_FALSE(JorvixDownload_UpdateTimer(d)) << "a stopped watchdog watches nothing";
}

TEST_F(JorvixDownloadTest, ReportsDecideSuccessAndFailureAndTheHookAbsorbsErrorsOnlyWhileOneIsDue) {
  struct Case {
    s32 error;
    bool succeeded, failed, cancelled;
  } cases[] = {{0, true, false, false}, {6, false, true, true}, {8, false, true, false}, {3, false, true, false}};
  for (const Case &c : cases) {
    JorvixDownload *d = JorvixDownload_Create(GAMESYS_HEAP, 16);
    EXPECT_TRUE(JorvixDownload_OnXncEvent(d, 0, 0, 0)) << "no report yet: the error is the call's";
    JorvixDownload_OnNdEvent(0, c.error, 0);
    EXPECT_EQ(JorvixDownload_IsSucceeded(d), c.succeeded) << c.error;
    EXPECT_EQ(JorvixDownload_IsFailed(d), c.failed) << c.error;
    EXPECT_EQ(d->cancelled != 0, c.cancelled) << c.error;
    EXPECT_FALSE(JorvixDownload_OnXncEvent(d, 0, 0, 0)) << "after the report errors take their course";
    JorvixDownload_Free(d);
  }
  JorvixDownload_OnNdEvent(0, 0, 0);  // with no work: ignored
  EXPECT_EQ(_pDLWork, nullptr);
}

TEST_F(JorvixDownloadTest, AHookStartedCleanupIsNotStartedTwiceAndTheListedSizeIsReadAsItCame) {
  JorvixDownload *d = JorvixDownload_Create(GAMESYS_HEAP, 16);
  d->cleanupStarted = 1;  // as the hook leaves it when the library accepts
  EXPECT_TRUE(JorvixDownload_Cleanup(d));
  EXPECT_TRUE(JorvixDownload_Cleanup(d));
  EXPECT_EQ(JorvixDownload_GetFileSize(d), 0u) << "an empty list entry reads 0";
  const u32 size = 0x0102A0B0;
  std::memcpy(d->fileInfo + JORVIX_FILE_SIZE_AT, &size, 4);
  EXPECT_EQ(JorvixDownload_GetFileSize(d), size);
}

TEST(JorvixDownloadFormat, TheNumberGoesIntoTheFirstPlainConversionOnly) {
  struct Case {
    const char *format, *out;
  } cases[] = {{"%d", "42"}, {"n=%u!", "n=42!"}, {"%s%d", "%s42"}, {"%d%d", "42%d"}, {"%x", "%x"},
               {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrs"}};
  for (const Case &c : cases) {
    char out[20];
    JorvixDownload_FormatNumber(out, sizeof out, c.format, (u32)std::strlen(c.format) + 1, 42);
    EXPECT_STREQ(out, c.out) << c.format;
  }
}

// ---------------------------------------------------------------- pure rules

TEST(JorvixRules, ErrorCodesGiveTheirMessages) {
  struct Case {
    s32 code;
    u32 message;
  } cases[] = {{0xFFF0, 39}, {0xFFF1, 40}, {0xFFF2, 41}, {0xFFF3, 38}, {1, 30}, {5, 34},
               {9, 38},      {10, 38},     {11, 38},     {0, 38},      {-1, 38}, {0xFFF4, 38}};
  for (const Case &c : cases) EXPECT_EQ(Jorvix_ErrorMessage(c.code), c.message) << c.code;
}

TEST(JorvixRules, HttpStatusesFromFourHundredAreErrors) {
  struct Case {
    s32 status, code;
  } cases[] = {{200, 0}, {399, 0}, {400, 0xFFF3}, {501, 0xFFF3}, {502, 0xFFF2}, {503, 0xFFF1}, {504, 0xFFF3}};
  for (const Case &c : cases) {
    Jorvix w{};
    EXPECT_EQ(Jorvix_CheckHttpStatus(&w, c.status), c.code) << c.status;
    EXPECT_EQ(w.state == Jorvix_StateError, c.code != 0) << c.status;
    EXPECT_EQ(w.errorCode, c.code) << c.status;
  }
}

TEST(JorvixRules, LevelGainsStopAtOneHundred) {
  struct Case {
    u32 level, gain, shown;
  } cases[] = {{98, 5, 2}, {100, 3, 0}, {50, 10, 10}, {99, 1, 1}};
  for (const Case &c : cases) EXPECT_EQ(Jorvix_ClampLevelGain(c.level, c.gain), c.shown) << c.level;
}

TEST(JorvixRules, RepeatedNonZeroAccountItemsAreRefused) {
  JorvixAccount a{};
  EXPECT_TRUE(Jorvix_AreAccountItemsUnique(&a)) << "empty slots repeat freely";
  a.items[3] = 17;
  a.items[9] = 18;
  EXPECT_TRUE(Jorvix_AreAccountItemsUnique(&a));
  a.items[19] = 17;
  EXPECT_FALSE(Jorvix_AreAccountItemsUnique(&a));
}

// The checksum reads the tables the system's start makes.
class JorvixId : public m2test::GameSystemTest {};

TEST_F(JorvixId, TheIdCarriesTheCrcAboveTheSignWidenedProfileId) {
  const u8 zero[4] = {};
  const u64 crc = getCRC16(zero, 4);
  // Profile id 0: the first six characters are entry 0, 7 to 10 the CRC.
  const u64 v0 = JorvixMessage_IdValue(0);
  EXPECT_EQ(v0, crc << 32);
  for (u32 i = 0; i < 6; i++) EXPECT_EQ((v0 >> (5 * i)) & 31, 0u) << i;
  EXPECT_NE(v0 >> 30, 0u);
  // A profile id with its top bit set widens as a negative number.
  const u8 top[4] = {0, 0, 0, 0x80};
  EXPECT_EQ(JorvixMessage_IdValue(0x80000000u), ((u64)getCRC16(top, 4) << 32) + 0xFFFFFFFF80000000ull);
}

// ---------------------------------------------------------------- the process

class JorvixProcessTest : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    UseBagScreens();
    // The waiting icon's frames.
    UseKitArchive("a/1/9/5");
    hid_ = m2test::QuietInput();
    PORT_GameLock();
    QJL_NetErrInit(GAMESYS_HEAP);
    gd_ = GSYS_GetGameData(&sys_);
    PlayerInfo_InitProfileId(GetGameDataPlayerInfo(gd_), 0x1234);
    mgr_ = QJL_ProcMgrCreate(GAMESYS_HEAP);
    event_ = {};
    event_.system = &sys_;
    event_.gameData = gd_;
    event_.save = GameData_GetSaveControl(gd_);
    SetToday(5, 20);
    // A refused write is counted, not shown on the save error screen.
    gCardFaults = 0;
    svsys->readError = svsys->writeError = [](int) { gCardFaults++; };
  }
  void TearDown() override {
    m2test::gCardResult = 0;
    QJL_ProcMgrFree(mgr_);
    PORT_GameUnlock();
    CreatureGameSystemTest::TearDown();
  }
  static void SetToday(u32 month, u32 day, u32 year = 26) {
    sRTCCache.date = {year, month, day, 1};
    sRTCCache.valid = 1;
  }
  SomnarWorldSave *Block() { return getSomnarWorldStuffAddress(GameData_GetSaveControl(gd_)); }
  BoxSaveAccessor *Boxes() { return GameData_GetBoxSaveAccessor(gd_); }
  u32 BoxSpecies(u32 box, u32 slot) { return BoxSaveAccessor_GetVskParam(Boxes(), box, slot, 5, nullptr); }
  void PutInBox(u32 box, u32 slot, u16 species, u16 level = 10) {
    PartyVsk *p = VoskParty_NewVsk(species, level, 1, 0, 0x1111, GAMESYS_HEAP);
    BoxSaveAccessor_SetVsk(Boxes(), box, slot, VoskParty_GetBoxVsk(p));
    QJL_HeapFree(p);
  }
  Jorvix *Sync() { return mgr_->current ? (Jorvix *)mgr_->current->work : nullptr; }
  bool Frame(u32 keys = 0) {
    QJL_HIDSetPressedKeys(hid_, keys, keys);
    const bool running = QJL_ProcMgrUpdate(mgr_) != 0;
    QJL_WipeMain();
    QJL_HIDSetPressedKeys(hid_, 0, 0);
    return running;
  }
  // Runs the process from `mode`, pressing A every `every` frames; the
  // frames taken (the limit when it did not end) and the messages it showed.
  u32 Run(u32 mode, u32 limit = 3000, u32 every = 30) {
    event_.mode = mode;
    QJL_ProcMgrQueueProc(mgr_, -1, &JORVIX_PROC_FUNCTIONS, &event_);
    shown_.clear();
    info_.clear();
    u32 f = 0;
    for (; f < limit; f++) {
      if (Jorvix *w = Sync()) {
        if (w->msg && w->msg->shown >= 0 && (shown_.empty() || shown_.back() != w->msg->shown))
          shown_.push_back(w->msg->shown);
        if (w->msg && w->msg->info >= 0 && (info_.empty() || info_.back() != w->msg->info))
          info_.push_back(w->msg->info);
        if (onFrame_) onFrame_(w, f);
      }
      if (!Frame(f % every == every - 1 ? (u32)KEY_A : 0u)) break;
    }
    return f;
  }
  static bool Has(const std::vector<s32> &v, s32 n) { return std::find(v.begin(), v.end(), n) != v.end(); }

  QJL_HID *hid_ = nullptr;
  GameData *gd_ = nullptr;
  QJL_ProcMgr *mgr_ = nullptr;
  GameSyncEventWork event_{};
  std::vector<s32> shown_, info_;
  std::function<void(Jorvix *, u32)> onFrame_;
};

TEST_F(JorvixProcessTest, NothingToSendShowsItsMessageAndReturnsToTheMenu) {
  const u32 free = QJL_HeapGetFreeSize(1);
  const u32 frames = Run(4);
  EXPECT_LT(frames, 200u);
  EXPECT_EQ(event_.mode, (u32)JORVIX_RESULT_MENU);
  EXPECT_TRUE(Has(shown_, 19));
  EXPECT_EQ(QJL_HeapGetFreeSize(1), free) << "heap 98 was deleted";
}

TEST_F(JorvixProcessTest, ModeTwoSendsWithoutAServerIntoTheCompanionWorldAndSaves) {
  PutInBox(0, 3, 1);
  event_.tray = 0;
  event_.slot = 3;
  const u32 before = SaveControl_GetBytesWritten(SaveControlWork);
  const u32 frames = Run(2);
  EXPECT_LT(frames, 1500u);
  EXPECT_EQ(event_.mode, (u32)JORVIX_RESULT_DONE);
  EXPECT_EQ(BoxSpecies(0, 3), 0u) << "the creature left the box";
  EXPECT_TRUE(SomnarWorldSave_IsVoskelAsleep(Block()));
  EXPECT_EQ(VoskParty_GetParam(SomnarWorldSave_GetRuv(Block()), 5, nullptr), 1u);
  EXPECT_EQ(SomnarWorldSave_GetSyncDate(Block()), (26u << 24) | (5u << 16) | (20u << 8) | 1u);
  EXPECT_GT(SaveControl_GetBytesWritten(SaveControlWork), before);
  EXPECT_TRUE(Has(shown_, 8));
  EXPECT_TRUE(Has(shown_, 14));
}

// What mode 2's screens draw from the kit's pictures: the background
// colours on both screens, each layer's screen from its file, and the
// scene's actors on their resources.
TEST_F(JorvixProcessTest, TheScreensDrawTheirPicturesFromTheGraphicsArchive) {
  UseKitArchive("a/1/4/3");
  PutInBox(0, 3, 1);
  event_.tray = 0;
  event_.slot = 3;
  bool checked = false;
  u32 actors = 0;
  onFrame_ = [&](Jorvix *w, u32) {
    JorvixDisp *d = w->disp;
    if (!d) return;
    u32 shown = 0;
    for (u32 i = 0; i < JORVIX_SCENE_ACTORS; i++) shown += d->actors[i] && ClActor_IsVisible(d->actors[i]);
    actors = std::max(actors, shown);
    if (checked) return;
    checked = true;
    u16 main[16], sub[16];
    std::memcpy(main, s_HW_BG_PLTT, 32);
    std::memcpy(sub, s_HW_DB_BG_PLTT, 32);
    for (u32 i = 0; i < 16; i++) {
      EXPECT_EQ(main[i], 0x400 + i * 3) << i;
      EXPECT_EQ(sub[i], 0x400 + i * 3) << i;
    }
    // screen files 21 to 24 hold tiles 1 to 4
    const struct {
      u32 layer, tile;
    } screens[] = {{4, 1}, {7, 4}, {0, 3}, {1, 4}};
    for (const auto &c : screens) {
      const u16 *scr = QJL_BGSysIsScrHeapExists(c.layer);
      ASSERT_NE(scr, nullptr) << c.layer;
      EXPECT_EQ(scr[0] & 0x3FF, c.tile) << c.layer;
      EXPECT_EQ(scr[32 * 24 - 1] & 0x3FF, c.tile) << c.layer;
    }
    for (s32 r : {d->sceneChars, d->scenePltt, d->sceneCells, d->subChars2, d->subPltt, d->subCells, d->iconCells})
      EXPECT_NE(r, -1);
  };
  EXPECT_LT(Run(2), 1500u);
  onFrame_ = nullptr;
  EXPECT_TRUE(checked);
  EXPECT_GT(actors, 0u) << "the scene shows its actors";
  EXPECT_EQ(event_.mode, (u32)JORVIX_RESULT_DONE);
}

// The display's two animated sprites through the process's own roads.
// Sending: the creature icon comes up on the lower screen still, and ten
// frames later it and the sub actor animate together. Waking: the icon
// comes back on the upper screen in sequence 1 and goes to sequence 2 when
// the scene's actor 0 has played its sequence out.
TEST_F(JorvixProcessTest, TheSubActorAndTheCreatureIconAnimateOnBothRoads) {
  UseKitArchive("a/1/4/3");
  UseKitArchive("a/0/0/7");
  PutInBox(0, 3, 1);
  event_.tray = 0;
  event_.slot = 3;
  s32 still = -1, started = -1;
  FX_fx32 iconTime = -1, subTime = -1;
  bool iconRan = false, subRan = false;
  onFrame_ = [&](Jorvix *w, u32 f) {
    JorvixDisp *d = w->disp;
    ClActor *icon = d ? d->actors[JORVIX_ACTOR_ICON] : nullptr, *sub = d ? d->actors[JORVIX_ACTOR_SUB] : nullptr;
    if (!icon) return;
    if (still < 0) {
      still = (s32)f;
      for (u32 a : {JORVIX_ACTOR_FLOAT_VOSK, JORVIX_ACTOR_FLOAT_ITEM}) {
        ASSERT_NE(d->actors[a], nullptr) << "the floating actors wait, hidden and still";
        EXPECT_FALSE(ClActor_IsVisible(d->actors[a]));
        EXPECT_FALSE(ClActor_IsAutoAnim(d->actors[a]));
      }
      EXPECT_FALSE(ClActor_IsAutoAnim(icon)) << "the icon stands still at first";
      EXPECT_EQ(sub, nullptr) << "no sub actor before the icon starts";
      EXPECT_EQ(ClActor_GetSurfacePosAxis(icon, 1, CLACT_VRAM_SUB), 100) << "the sending place";
    }
    if (started < 0 && ClActor_IsAutoAnim(icon)) {
      started = (s32)f;
      ASSERT_NE(sub, nullptr) << "the sub actor starts with the icon";
      EXPECT_TRUE(ClActor_IsVisible(sub));
      EXPECT_TRUE(ClActor_IsAutoAnim(sub));
      s16 x, y;
      ClActor_GetSurfacePos(sub, &x, &y, CLACT_VRAM_SUB);
      EXPECT_EQ(x, 133);
      EXPECT_EQ(y, 128);
    }
    if (started >= 0 && sub) {
      iconRan = iconRan || (iconTime >= 0 && ClActor_GetAnimTime(icon) != iconTime);
      subRan = subRan || (subTime >= 0 && ClActor_GetAnimTime(sub) != subTime);
      iconTime = ClActor_GetAnimTime(icon);
      subTime = ClActor_GetAnimTime(sub);
    }
  };
  ASSERT_LT(Run(2), 1500u);
  EXPECT_GE(still, 0) << "the icon was made";
  EXPECT_EQ(started - still, 10) << "the icon's countdown";
  EXPECT_TRUE(iconRan) << "the icon's frames ran";
  EXPECT_TRUE(subRan) << "the sub actor's frames ran";

  // Waking brings the same creature back.
  std::vector<u16> sequences;
  onFrame_ = [&](Jorvix *w, u32) {
    if (w->state != Jorvix_StateWaitReceived || !w->disp) return;
    ClActor *icon = w->disp->actors[JORVIX_ACTOR_ICON];
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(ClActor_IsVisible(icon));
    EXPECT_EQ(ClActor_GetSurfacePosAxis(icon, 1, CLACT_VRAM_MAIN), 120) << "the returning place";
    const u16 seq = ClActor_GetSequence(icon);
    if (sequences.empty() || sequences.back() != seq) sequences.push_back(seq);
  };
  Run(0, 3000, 20);
  EXPECT_EQ(sequences, (std::vector<u16>{1, 2}));
  EXPECT_EQ(event_.mode, (u32)JORVIX_RESULT_DONE);
}

// A failed save ends each road on its error road: the send save and the
// receiving save as a network error (result 7, nothing left half done),
// the menu back at its buttons.
TEST_F(JorvixProcessTest, AFailedSendSaveEndsAsANetworkErrorWithTheCreatureKeptInTheCompanionWorld) {
  PutInBox(0, 0, 1);
  onFrame_ = [](Jorvix *w, u32) { m2test::gCardResult = w->state == Jorvix_StateWaitSendSave ? 1 : 0; };
  const u32 frames = Run(2);
  EXPECT_LT(frames, 1500u);
  EXPECT_EQ(event_.mode, (u32)JORVIX_RESULT_NET_ERROR);
  EXPECT_FALSE(Has(shown_, 14)) << "never shown as sent";
  EXPECT_TRUE(SomnarWorldSave_IsVoskelAsleep(Block())) << "the committed send keeps it there in memory";
  EXPECT_GT(gCardFaults, 0);
}

TEST_F(JorvixProcessTest, TheDateRuleComparesTheDayOfTheYearOnly) {
  struct Case {
    const char *name;
    u32 stored;  // 0: the fresh block's
    u32 month, day, year;
    s32 result;
  } cases[] = {
      {"fresh block on January 1", 0, 1, 1, 26, JORVIX_RESULT_DONE},
      {"fresh block on January 2", 0, 1, 2, 26, JORVIX_RESULT_PICK},
      {"same day another year", (25u << 24) | (5u << 16) | (20u << 8), 5, 20, 26, JORVIX_RESULT_DONE},
      {"the same day number after a leap day", (24u << 24) | (3u << 16) | (1u << 8), 3, 2, 26, JORVIX_RESULT_DONE},
      {"the day before", (26u << 24) | (5u << 16) | (19u << 8), 5, 20, 26, JORVIX_RESULT_PICK},
  };
  for (const Case &c : cases) {
    if (c.stored) SomnarWorldSave_SetSyncDate(Block(), c.stored);
    else EXPECT_EQ(SomnarWorldSave_GetSyncDate(Block()), 0xDA010100u) << c.name;
    SomnarWorldSave_SetIDShown(Block(), 1);
    SetToday(c.month, c.day, c.year);
    Run(3);
    EXPECT_EQ((s32)event_.mode, c.result) << c.name;
    EXPECT_EQ(Has(shown_, 16), c.result == JORVIX_RESULT_DONE) << c.name;
  }
}

TEST_F(JorvixProcessTest, WakingOfflineBringsTheCreatureBackCommitsTheSaveAndEnds) {
  PartyVsk *p = VoskParty_NewVsk(1, 98, 1, 0, 0x2222, GAMESYS_HEAP);
  SomnarWorldSave_SetRuv(Block(), p);
  SomnarWorldSave_SetVoskelAsleep(Block(), 1);
  QJL_HeapFree(p);
  const u32 before = SaveControl_GetBytesWritten(SaveControlWork);
  const u32 frames = Run(0, 3000, 20);
  EXPECT_LT(frames, 1500u) << "the receipt's wait does not hold an offline save";
  EXPECT_EQ(event_.mode, (u32)JORVIX_RESULT_DONE);
  EXPECT_FALSE(SomnarWorldSave_IsVoskelAsleep(Block()));
  EXPECT_EQ(BoxSpecies(0, 0), 1u) << "back in the first free slot";
  EXPECT_GT(SaveControl_GetBytesWritten(SaveControlWork), before);
  EXPECT_TRUE(Has(shown_, 10)) << "the question without items";
  EXPECT_TRUE(Has(info_, 45));
}

TEST_F(JorvixProcessTest, ANewAccountWaitsItsThreeHintsAndRepeatedItemsEndInErrorNine) {
  PartyVsk *p = VoskParty_NewVsk(1, 10, 1, 0, 0x3333, GAMESYS_HEAP);
  SomnarWorldSave_SetRuv(Block(), p);
  SomnarWorldSave_SetVoskelAsleep(Block(), 1);
  QJL_HeapFree(p);
  // The account answer the caller holds: kind 0 with one item twice.
  JorvixAccount a{};
  a.kind = 0;
  a.items[0] = a.items[1] = 5;
  a.counts[0] = a.counts[1] = 1;
  std::memcpy(event_.menuScratch, &a, sizeof a);
  event_.menuValue = 1;
  u32 waited = 0;
  onFrame_ = [&](Jorvix *w, u32) { waited += w->state == Jorvix_StateWaitResult; };
  Run(0, 4000, 20);
  EXPECT_EQ(waited, 1080u);
  EXPECT_TRUE(Has(info_, 42));
  EXPECT_TRUE(Has(info_, 43));
  EXPECT_TRUE(Has(info_, 44));
  EXPECT_TRUE(Has(info_, 38)) << "error 9's message";
  EXPECT_EQ(event_.mode, (u32)JORVIX_RESULT_DONE);
  EXPECT_TRUE(SomnarWorldSave_IsVoskelAsleep(Block())) << "nothing was received";
}

TEST_F(JorvixProcessTest, AFailedReceivingSaveIsANetworkErrorAndTheStoredGameKeepsItsState) {
  PartyVsk *p = VoskParty_NewVsk(1, 10, 1, 0, 0x4444, GAMESYS_HEAP);
  SomnarWorldSave_SetRuv(Block(), p);
  SomnarWorldSave_SetVoskelAsleep(Block(), 1);
  QJL_HeapFree(p);
  onFrame_ = [](Jorvix *w, u32) { m2test::gCardResult = w->state == Jorvix_StateWaitReceiveSaveStart ? 1 : 0; };
  const u32 frames = Run(0, 3000, 20);
  EXPECT_LT(frames, 1500u);
  EXPECT_EQ(event_.mode, (u32)JORVIX_RESULT_NET_ERROR);
  EXPECT_FALSE(Has(info_, 45)) << "no return shown";
}

TEST_F(JorvixProcessTest, AnErrorWhileReceivingEndsAfterAMinuteWithoutANetworkError) {
  onFrame_ = [](Jorvix *w, u32) {
    if (w->state == Jorvix_StateWaitAccount) {
      w->receiving = 1;
      Jorvix_Error(w, JORVIX_ERR_HTTP);
    }
  };
  const u32 frames = Run(0, 5000, 7);
  EXPECT_LT(frames, 3800u);
  EXPECT_GE(frames, 3600u) << "keys are not taken";
  EXPECT_EQ(event_.mode, (u32)JORVIX_RESULT_NET_ERROR);
}

TEST_F(JorvixProcessTest, ACleanupThatReportsAnErrorStillEndsTheProcess) {
  onFrame_ = [](Jorvix *w, u32) {
    if (w->state == Jorvix_StateWaitAccount && !w->download) {
      w->download = JorvixDownload_Create((HeapID)w->heap, 16);
      w->download->cleanupStarted = 1;  // the hook got the clean-up going
      Jorvix_Error(w, JORVIX_ERR_LOCAL);
    }
    if (w->state == Jorvix_StateWaitCleanup && w->download && !w->download->done) JorvixDownload_OnNdEvent(0, 3, 0);
  };
  const u32 frames = Run(0, 3000, 20);
  EXPECT_LT(frames, 600u);
  EXPECT_EQ(event_.mode, (u32)JORVIX_RESULT_DONE);
  EXPECT_TRUE(Has(info_, 39));
  EXPECT_EQ(_pDLWork, nullptr);
}

// ---------------------------------------------------------------- receiving pieces

TEST_F(JorvixProcessTest, AResultNotTakenDownloadsNothingAndShowsNoGain) {
  struct Case {
    const char *name;
    u8 notTaken;
    u32 id, lastId;
    bool taken;
  } cases[] = {{"new id", 0, 7, 3, true}, {"refused", 1, 7, 3, false}, {"id already kept", 0, 7, 7, false}};
  for (const Case &c : cases) {
    Jorvix w{};
    w.disp = (JorvixDisp *)QJL_HeapAlloc(GAMESYS_HEAP, sizeof(JorvixDisp), TRUE);
    w.disp->heap = GAMESYS_HEAP;
    std::vector<u8> r(JORVIX_RESULT_SIZE);
    std::memcpy(r.data(), &c.id, 4);
    r[84] = 5;
    r[87] = 2;
    r[88] = 1;
    r[91] = c.notTaken;
    r[92] = 0x7F;  // item 639
    r[93] = 0x02;
    r[132] = 1;
    r[94] = 9;  // item 9
    r[133] = 2;
    SomnarWorldSave_SetLastResultID(Block(), c.lastId);
    Jorvix_ReadResult(&w, Block(), r.data(), 0);
    EXPECT_EQ(w.state, Jorvix_StateNextDownload) << c.name;
    EXPECT_EQ(w.levelGain, c.taken ? 5u : 0u) << c.name;
    EXPECT_EQ(w.pending[JORVIX_PENDING_HALOX], c.taken ? 1 : 0) << c.name;
    EXPECT_EQ(w.received, c.taken ? 3 : 0) << c.name;
    EXPECT_EQ(w.disp->floats[0].number, 0) << "item 639 is no item";
    EXPECT_EQ(w.disp->floats[1].number, c.taken ? 9 : 0) << c.name;
    QJL_HeapFree(w.disp);
  }
  Jorvix w{};
  Jorvix_ReadResult(&w, Block(), std::vector<u8>(JORVIX_RESULT_SIZE).data(), 12);
  EXPECT_EQ(w.state, Jorvix_StateError);
  EXPECT_EQ(w.errorCode, 12);
}

TEST_F(JorvixProcessTest, MusicalFilesAreBoundedAndChecked) {
  struct Case {
    u32 size;
    bool crcOk, accepted;
  } cases[] = {{97266, true, true}, {97267, true, false}, {2000, false, false}, {1, true, false}, {0, true, false}};
  QJL_HeapCreateChild(1, JORVIX_HEAP, JORVIX_HEAP_SIZE);
  for (const Case &c : cases) {
    Jorvix w{};
    w.heap = JORVIX_HEAP;
    w.gameData = gd_;
    w.save = GameData_GetSaveControl(gd_);
    w.download = JorvixDownload_Create(JORVIX_HEAP, JORVIX_MUSICAL_BUFFER);
    std::memcpy(w.download->fileInfo + JORVIX_FILE_SIZE_AT, &c.size, 4);
    u8 *b = w.download->buffer;
    const u32 len = c.size >= 2 ? c.size - 2 : 0;
    for (u32 i = 0; i < len && i < JORVIX_MUSICAL_BUFFER; i++) b[i] = (u8)(i * 7);
    if (len <= JORVIX_MUSICAL_MAX) {
      const u16 crc = (u16)(getCRC16(b, len) ^ (c.crcOk ? 0 : 1));
      std::memcpy(b + 2 * (len / 2), &crc, 2);
    }
    w.pending[JORVIX_PENDING_MUSICAL] = 4;
    Jorvix_MusicalDownloaded(&w);
    EXPECT_EQ(w.state == Jorvix_StateWaitMusicalImport, c.accepted) << c.size;
    EXPECT_EQ(w.errorCode, c.accepted ? 0 : (s32)JORVIX_ERR_LOCAL) << c.size;
    EXPECT_EQ(w.pending[JORVIX_PENDING_MUSICAL], 0) << "cleared either way";
    if (w.musicalJob) MusicalDist_Free((MusicalDistWork *)w.musicalJob);
    JorvixDownload_Free(w.download);
  }
  QJL_HeapDelete(JORVIX_HEAP);
}

TEST_F(JorvixProcessTest, EqualResultEntriesLeaveTheResultIndex) {
  Jorvix w{};
  std::vector<u8> entries(JORVIX_ENTRIES * JORVIX_ENTRY_SIZE);
  for (u32 i = 0; i < JORVIX_ENTRIES; i++)
    std::memcpy(entries.data() + i * JORVIX_ENTRY_SIZE, SomnarWorldSave_GetResult(Block(), i), JORVIX_ENTRY_SIZE);
  SomnarWorldSave_SetResultIndex(Block(), 3);
  Jorvix_SetEntries(&w, Block(), entries.data());
  EXPECT_EQ(SomnarWorldSave_GetResultIndex(Block()), 3u);
  entries[JORVIX_ENTRY_SIZE * 4 + 1] ^= 0x5A;
  Jorvix_SetEntries(&w, Block(), entries.data());
  EXPECT_EQ(SomnarWorldSave_GetResultIndex(Block()), JORVIX_NO_RESULT_INDEX);
  EXPECT_EQ(std::memcmp(SomnarWorldSave_GetResult(Block(), 4), entries.data() + JORVIX_ENTRY_SIZE * 4,
                        JORVIX_ENTRY_SIZE),
            0);
}

// ---------------------------------------------------------------- display

TEST_F(JorvixProcessTest, TheGaugeOnlyRisesAndTheFadesStopWhereTheyShould) {
  QJL_HeapCreateChild(1, JORVIX_HEAP, JORVIX_HEAP_SIZE);
  JorvixDisp *d = JorvixDisp_Create(JORVIX_HEAP);
  EXPECT_EQ(d->gaugeTop, (s32)JORVIX_GAUGE_START);
  EXPECT_EQ(JorvixDisp_GaugeColour(d, 100), jorvix_disp_sGaugeColors[0]) << "the top at 192 or more shows nothing";
  JorvixDisp_SetProgress(d, 50);
  const s32 half = d->gaugeTop;
  EXPECT_LT(half, (s32)JORVIX_GAUGE_START);
  EXPECT_EQ(JorvixDisp_GaugeColour(d, half + 3), jorvix_disp_sGaugeColors[3]);
  EXPECT_EQ(JorvixDisp_GaugeColour(d, half + 40), jorvix_disp_sGaugeColors[9]);
  EXPECT_EQ(JorvixDisp_GaugeColour(d, half - 1), jorvix_disp_sGaugeColors[0]);
  EXPECT_EQ(JorvixDisp_GaugeColour(d, 201), jorvix_disp_sGaugeColors[0]);
  JorvixDisp_SetProgress(d, 20);
  EXPECT_EQ(d->gaugeTop, half) << "never moves down";
  JorvixDisp_SetProgress(d, 101);
  EXPECT_EQ(d->gaugeTop, 0);
  EXPECT_EQ(JorvixDisp_GaugeColour(d, 150), jorvix_disp_sGaugeColors[9]);

  struct Case {
    BOOL in;
    u32 frames;
  } cases[] = {{TRUE, 44}, {FALSE, 65}};
  for (const Case &c : cases) {
    JorvixDisp_StartFade(d, c.in);
    u32 n = 0;
    while (d->fadeDir && n < 200) {
      JorvixDisp_UpdateFade(d);
      n++;
    }
    EXPECT_EQ(n, c.frames) << c.in;
  }
  EXPECT_FALSE(QJL_BGSysGetEnabledBGsA() & PLANE_BG3) << "the falling fade hides the wave";

  for (u32 species : {0u, 650u, 1000u}) {
    JorvixDisp_SetFloatVoskel(d, 25, species, 0, 0);
    EXPECT_EQ(d->floats[25].number, 0) << species;
  }
  JorvixDisp_CreateSubActor(d);
  ClActor *sub = d->actors[JORVIX_ACTOR_SUB];
  JorvixDisp_CreateSubActor(d);
  EXPECT_EQ(d->actors[JORVIX_ACTOR_SUB], sub) << "made once";
  JorvixDisp_Free(d);
  QJL_HeapDelete(JORVIX_HEAP);
}

// ---------------------------------------------------------------- the menu

class JorvixMenuTest : public JorvixProcessTest {
 protected:
  // One frame with the finger at (x, y), or lifted.
  bool MenuFrame(int x = -1, int y = 0) {
    m2test::TouchAt(x, y);
    QJL_HIDUpdate(GCTX_HIDGetInstance());
    const bool running = QJL_ProcMgrUpdate(mgr_) != 0;
    QJL_WipeMain();
    QJL_VBlankUpdate();
    return running;
  }
  bool Touch(int x, int y) { return MenuFrame(x, y) && MenuFrame(); }
  JorvixMenu *Menu() { return mgr_->current ? (JorvixMenu *)mgr_->current->work : nullptr; }
  // Runs the menu; `step` touches what the state on screen asks for.
  u32 RunMenu(const std::vector<std::pair<JorvixMenuState, std::pair<int, int>>> &script, u32 limit = 3000) {
    event_.mode = 99;
    QJL_ProcMgrQueueProc(mgr_, -1, &JORVIX_MENU_PROC_FUNCTIONS, &event_);
    size_t next = 0;
    u32 f = 0;
    for (; f < limit; f++) {
      JorvixMenu *m = Menu();
      if (m && next < script.size() && m->state == script[next].first && QJL_WipeIsFinished() && f % 4 == 3) {
        const auto at = script[next++].second;
        if (!Touch(at.first, at.second)) break;
        continue;
      }
      if (m && onMenu_) onMenu_(m);
      if (!MenuFrame()) break;
    }
    return f;
  }
  std::function<void(JorvixMenu *)> onMenu_;
  static constexpr std::pair<int, int> kSync{100, 90}, kSettings{60, 160}, kBack{220, 170}, kYes{200, 72},
      kNo{200, 96};
};

TEST_F(JorvixMenuTest, BackLeavesWithZeroAndNoSaveIsMade) {
  const u32 before = SaveControl_GetBytesWritten(SaveControlWork);
  const u32 frames = RunMenu({{JorvixMenu_StateSelect, kBack}});
  EXPECT_LT(frames, 300u);
  EXPECT_EQ(event_.mode, (u32)JORVIX_MENU_BACK);
  EXPECT_EQ(SaveControl_GetBytesWritten(SaveControlWork), before);
}

TEST_F(JorvixMenuTest, GameSyncAsksToSaveAndNoReturnsToTheButtons) {
  const u32 frames = RunMenu({{JorvixMenu_StateSelect, kSync},
                              {JorvixMenu_StateSaveAnswer, kNo},
                              {JorvixMenu_StateSelect, kBack}});
  EXPECT_LT(frames, 600u);
  EXPECT_EQ(event_.mode, (u32)JORVIX_MENU_BACK);
}

TEST_F(JorvixMenuTest, GameSyncSavesBeforeLeavingAndAFailedSaveReturnsToTheButtons) {
  struct Case {
    u32 card;
    s32 result;
  } cases[] = {{0, JORVIX_MENU_SYNC}, {1, JORVIX_MENU_BACK}};
  for (const Case &c : cases) {
    const u32 before = SaveControl_GetBytesWritten(SaveControlWork);
    bool saving = false, failed = false;
    onMenu_ = [&](JorvixMenu *m) {
      if (m->state == JorvixMenu_StateStartSave || m->state == JorvixMenu_StateWaitSave) saving = true;
      else if (saving) failed = true;
      m2test::gCardResult = c.card && saving && !failed ? 1 : 0;
    };
    std::vector<std::pair<JorvixMenuState, std::pair<int, int>>> script = {{JorvixMenu_StateSelect, kSync},
                                                                           {JorvixMenu_StateSaveAnswer, kYes}};
    if (c.card) script.push_back({JorvixMenu_StateSelect, kBack});
    const u32 frames = RunMenu(script, 20000);
    m2test::gCardResult = 0;
    EXPECT_LT(frames, 20000u) << c.card;
    EXPECT_EQ((s32)event_.mode, c.result) << c.card;
    if (!c.card) {
      EXPECT_GT(SaveControl_GetBytesWritten(SaveControlWork), before);
    } else {
      EXPECT_TRUE(failed);
      EXPECT_GT(gCardFaults, 0);
    }
    onMenu_ = nullptr;
  }
}

TEST_F(JorvixMenuTest, TheWifiSettingsAskFirstAndThenSaveBeforeLeavingWithThree) {
  struct Case {
    bool yes;
    s32 result;
  } cases[] = {{true, JORVIX_MENU_SETTINGS}, {false, JORVIX_MENU_BACK}};
  for (const Case &c : cases) {
    std::vector<std::pair<JorvixMenuState, std::pair<int, int>>> script = {
        {JorvixMenu_StateSelect, kSettings}, {JorvixMenu_StateWifiSettingsAnswer, c.yes ? kYes : kNo}};
    if (c.yes) script.push_back({JorvixMenu_StateSaveAnswer, kYes});
    else script.push_back({JorvixMenu_StateSelect, kBack});
    const u32 frames = RunMenu(script, 5000);
    EXPECT_LT(frames, 5000u) << c.yes;
    EXPECT_EQ((s32)event_.mode, c.result) << c.yes;
  }
}

TEST(JorvixMenuSignal, TheStatusBitsPickTheSyncButtonsSequence) {
  struct Case {
    u32 status, seq;
  } cases[] = {{0, 14}, {0x40 | 0x80, 24}, {0x80 | 0x100, 22}, {0x100, 21}, {0x200, 21}, {0x400, 14}};
  for (const Case &c : cases) EXPECT_EQ(JorvixMenu_SignalSequence(c.status), c.seq) << c.status;
}

// From the field's game sync event: the menu asks to save and saves, the
// process finds nothing to send and hands back to the menu, and back leaves
// for the field, which runs on.
class JorvixFromTheField : public JorvixMenuTest {
 protected:
  void SetUp() override {
    JorvixMenuTest::SetUp();
    ASSERT_TRUE(qvssndtest::UseRunner());
    UseKitArchive("snd/sound.bin");
    QJL_SndInit();
    LoadFieldGlueOverlay();
  }
  void TearDown() override {
    StopLoadThread();
    qvssndtest::UseDriver();
    JorvixMenuTest::TearDown();
  }
  // One game frame with the finger at (x, y) (or lifted) and `keys` held.
  void GameFrame(int x = -1, int y = 0, u32 keys = 0) {
    m2test::TouchAt(x, y);
    m2test::HoldKeys(keys);
    QJL_HIDUpdate(GCTX_HIDGetInstance());
    GSYS_Update(&sys_);
    QJL_WipeMain();
    QJL_VBlankUpdate();
  }
};

TEST_F(JorvixFromTheField, NothingToSendGoesBackToTheMenuAndBackLeavesForTheField) {
  GameEvent *event = EventGameSync_Create(&sys_);
  GSYS_SetNowEvent(&sys_, event);
  const u32 before = SaveControl_GetBytesWritten(SaveControlWork);
  std::vector<std::string> seen;
  u32 f = 0, menus = 0;
  bool leaving = false;
  for (; f < 6000 && GSYS_GetNowEvent(&sys_); f++) {
    QJL_Proc *p = sys_.procMgr ? sys_.procMgr->current : nullptr;
    const bool ready = QJL_WipeIsFinished() && f % 6 == 5;
    if (p && p->funcs.init == JorvixMenu_ProcInit && p->work) {
      JorvixMenu *m = (JorvixMenu *)p->work;
      if (seen.empty() || seen.back() != "menu") {
        seen.push_back("menu");
        menus++;
      }
      if (ready && m->state == JorvixMenu_StateSelect) {
        leaving = menus > 1;
        GameFrame(leaving ? kBack.first : kSync.first, leaving ? kBack.second : kSync.second);
        continue;
      }
      if (ready && m->state == JorvixMenu_StateSaveAnswer) {
        GameFrame(kYes.first, kYes.second);
        continue;
      }
    } else if (p && p->funcs.init == Jorvix_ProcInit) {
      if (seen.empty() || seen.back() != "sync") seen.push_back("sync");
      GameFrame(-1, 0, f % 8 == 7 ? (u32)KEY_A : 0u);
      continue;
    }
    GameFrame();
  }
  EXPECT_EQ(GSYS_GetNowEvent(&sys_), nullptr) << "the event ended";
  EXPECT_LT(f, 6000u);
  EXPECT_EQ(seen, (std::vector<std::string>{"menu", "sync", "menu"}));
  EXPECT_TRUE(leaving);
  EXPECT_GT(SaveControl_GetBytesWritten(SaveControlWork), before) << "saved before the sync";
  for (int i = 0; i < 10; i++) GameFrame();  // the field's frames go on
}

} // namespace jorvix_test
