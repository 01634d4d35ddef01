// The link application's key flow run as the process: the game clear's key
// presentation (the unlock and the show variants, and what it marks), the
// key menu and settings reached from the start menu with the selection
// screens' lock icons, marker, refusals and saves, the city refused while
// the player stands in it, a save through the outside save and one whose
// write fails; and the per-key messages of the exchange.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include "game_system_fixture.h"
#include "hid_frames.h"
#include "m2/fade.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/key_data_save.h"
#include "m2/key_system.h"
#include "m2/proc.h"
#include "m2/save_control.h"
#include "m2/save_data.h"
#include "m2/save_outside.h"
#include "m2/services.h"
#include "m2/strbuf.h"
#include "m2/trainer_card.h"
#include "m2/wipe.h"
#include "m2/zone_data.h"
#include "m2_test.h"
#include "romfix/romfix.h"
#include "sound_system_fixture.h"

namespace key_system_flow_test {
namespace {

namespace qz = QZ_NS;

// These are the message numbers of the first item in each screen's list. AtList tells the screens
// apart by that number alone, so a reordered list needs a new value here. The city screen's
// number, 11, is written out in its own test.
enum : u32 { kLabelTop = 69, kLabelKeyMenu = 2, kLabelSettings = 5, kLabelDifficulty = 8, kLabelChamber = 100 };

// Runs the link application as a queued process, one Frame at a time, and reads its work area
// between frames. Tests steer it with keys and then look at the list, windows, actors, recorded
// sounds and save. Work(), Flow() and what they point to belong to the running process, so they
// must not be used after it ends; Visible and Pos dereference Work() without a check.
class KeyFlowApp : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    UseBagScreens();
    for (const char *a : {"a/2/7/7", "a/0/0/3", "a/1/9/5"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    m2test::StartSoundLibrary();
    // Returning here leaves sound_ false and the pointers null, which is what TearDown tests
    // before it releases anything.
    if (HasFatalFailure()) return;
    sound_ = true;
    hid_ = m2test::QuietInput();
    qz::GCTX_HIDSetUsingTouch(FALSE);
    procs_ = qz::QJL_ProcMgrCreate(qz::GAMESYS_HEAP);
    gd_ = qz::GSYS_GetGameData(&sys_);
    save_ = qz::GameData_GetSaveControl(gd_);
    keys_ = qz::getKeyInfoSaveBlk(save_);
    m2test::gResetFrom.clear();
    m2test::gSounds.clear();
  }
  // SetUp may have stopped early, so each release is guarded. The card result and the outside read
  // switch are globals that would otherwise carry over into the next test.
  void TearDown() override {
    if (procs_) qz::QJL_ProcMgrFree(procs_);
    if (sound_) m2test::EndSoundLibrary();
    if (save_) save_->dataPresent = 0;
    m2test::gCardResult = 0;
    m2test::gOutsideReads = false;
    CreatureGameSystemTest::TearDown();
  }
  // One call is one frame with a fresh press: the keys are set before the process update and
  // cleared after it, so nothing stays held into the next frame. It returns false on the frame in
  // which the process manager has nothing left to run.
  bool Frame(u32 keys = 0) {
    qz::QJL_HIDSetPressedKeys(hid_, keys, keys);
    qz::QJL_HIDSetTypedKeys(hid_, keys, keys);
    const bool running = qz::QJL_ProcMgrUpdate(procs_) != 0;
    qz::QJL_WipeMain();
    qz::QJL_VBlankUpdate();
    qz::QJL_HIDSetPressedKeys(hid_, 0, 0);
    qz::QJL_HIDSetTypedKeys(hid_, 0, 0);
    ended_ = !running;
    // ended_ is set just above because Work() depends on it. Sampling the message window on every
    // frame lets Showed find a message that has already closed by the time a test asks.
    if (qz::KeySystemWork *w = Work())
      if (w->msgWin) Note(Text(w->msgWin->text));
    return running;
  }
  qz::KeySystemWork *Work() {
    return !ended_ && procs_->current ? (qz::KeySystemWork *)procs_->current->work : nullptr;
  }
  qz::KeySystemFlowWork *Flow() { return Work() ? qz::KeySystemFlow_GetWork(Work()) : nullptr; }
  // The process receives the parameter's address, which is why callers pass the member param_ and
  // not a local. The frame run here lets the manager take the process up; otherwise a wait for
  // Work() to become null could succeed before the application had started.
  void Start(qz::KeySystemParam *p) {
    qz::QJL_ProcMgrQueueProc(procs_, -1, &qz::VELMORA_LINK_PROC_FUNCTIONS, p);
    ended_ = false;
    Frame();
  }
  void StartFromStartMenu() {
    param_ = {qz::KEYSYS_MODE_START_MENU, gd_, 0};
    Start(&param_);
  }
  // Frames without keys until a list whose first item is `label` waits for
  // the player: the sequence on top reads it (its state 1) two frames running.
  bool AtList(u32 label, int frames = 600) {
    int steady = 0;
    for (int n = 0; n < frames; n++) {
      // Fetched again on every turn, because the application can end or replace its list during
      // the Frame below.
      qz::KeySystemWork *w = Work();
      const bool ready = w && w->list && w->list->setup.items[0].msg == label &&
                         w->scene->state == qz::KEYSYS_SCENE_SHOWN && w->list->state == qz::KEYSYS_LIST_CHOOSING &&
                         !qz::QJL_FadeIsRunning() && !w->bg->fadeKind && w->seq->entries[w->seq->top].state == 1;
      // A single frame that is not ready starts the count again. A list that is ready at once
      // takes two checks with one Frame between them, so a limit of 3 is enough to confirm a
      // waiting list but not to wait for a slow one.
      steady = ready ? steady + 1 : 0;
      if (steady >= 2) return true;
      if (!Frame()) return false;
    }
    return false;
  }
  // The difficulty (0), city (1) or chamber (2) screen from the start menu.
  bool AtSelection(u32 which) {
    // Walks top menu, key menu, settings, then moves down `which` times. Each step waits for its
    // list first, since a key pressed during a fade or before the list reads input would be lost.
    StartFromStartMenu();
    if (!AtList(kLabelTop)) return false;
    Frame(qz::KEY_A);
    if (!AtList(kLabelKeyMenu)) return false;
    Frame(qz::KEY_DOWN);
    Frame(qz::KEY_A);
    if (!AtList(kLabelSettings)) return false;
    for (u32 i = 0; i < which; i++) Frame(qz::KEY_DOWN);
    Frame(qz::KEY_A);
    for (int n = 0; n < 600; n++) {
      qz::KeySystemWork *w = Work();
      // The settings list can still be up for some frames after A, so its label is excluded.
      // Whatever list follows is accepted by its own first item, and the caller checks which
      // screen it is.
      if (w && w->list && w->list->setup.items[0].msg != kLabelSettings && AtList(w->list->setup.items[0].msg, 3))
        return true;
      if (!Frame()) return false;
    }
    return false;
  }
  // Frames pressing A every fourth until `done` holds.
  template <class F> bool PressUntil(F done, int frames = 3000) {
    // A goes down on frames 3, 7, 11 and so on, leaving three idle frames between presses. `done`
    // is checked before each frame, so pressing stops as soon as it holds. A `done` that calls
    // AtList runs frames of its own beyond this count.
    for (int n = 0; n < frames; n++) {
      if (done()) return true;
      // When the process ends, `done` gets a last look, so a wait for Work() to be null succeeds
      // here instead of failing.
      if (!Frame(n % 4 == 3 ? (u32)qz::KEY_A : 0u)) return done();
    }
    return false;
  }
  void Note(const std::string &t) {
    // A message that stands for many frames is stored once, but one that returns after a different
    // message is stored again.
    if (shown_.empty() || shown_.back() != t) shown_.push_back(t);
  }
  bool Showed(const std::string &t) const {
    for (const std::string &s : shown_)
      if (s == t) return true;
    return false;
  }
  static std::string Text(qz::QJL_StrBuf *s) {
    std::string out;
    const u32 n = qz::QJL_StrBufGetCharCount(s);
    // Each character is narrowed to one byte, which is enough for the plain texts compared here,
    // such as L87 or Saved.
    for (u32 i = 0; i < n; i++) out.push_back((char)qz::QJL_StrBufGetStringPtr(s)[i]);
    return out;
  }
  bool Visible(u32 kind) {
    qz::ClActor *a = qz::KeySystemClAct_GetActor(Work()->clact, kind);
    return a && qz::ClActor_IsVisible(a);
  }
  std::pair<s16, s16> Pos(u32 kind) {
    // With no such actor the result stays (-1, -1), which matches none of the expected positions.
    s16 x = -1, y = -1;
    if (qz::ClActor *a = qz::KeySystemClAct_GetActor(Work()->clact, kind)) qz::ClActor_GetPos(a, &x, &y);
    return {x, y};
  }
  // A member, because the running process holds its address beyond the call that starts it.
  qz::KeySystemParam param_{};
  bool sound_ = false;
  qz::QJL_HID *hid_ = nullptr;
  qz::QJL_ProcMgr *procs_ = nullptr;
  qz::GameData *gd_ = nullptr;
  qz::SaveControl *save_ = nullptr;
  qz::KeyInfo *keys_ = nullptr;
  std::vector<std::string> shown_;
  bool ended_ = false;
};

// ---------------------------------------------------------------- the game clear

TEST_F(KeyFlowApp, TheGameClearPresentsItsKeyInTheRightVariantAndMarksIt) {
  // The expected texts are an L and the message number: a newly unlocked key gives 86 + key, so
  // key 1 shows L87 and key 2 shows L88, while the already enabled key 0 shows 91 + 0, L91. Key 2
  // is new as well, yet it gets the show variant and is not enabled.
  struct Case {
    const char *what;
    u32 key;
    bool enabledBefore;
    bool unlockVariant;  // the plate rises and the key turns
    const char *text;
    bool enabledAfter;
    u32 keyNotice;
  };
  // Morvane 2's row: unlocked texts 86-90, enabled texts 91-93, 103, 104.
  const Case cases[] = {
      {"a new key", 1, false, true, "L87", true, 1},
      {"the city key", 2, false, false, "L88", false, 0},
      {"a key received before", 0, true, false, "L91", true, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one save, so keys and notice are reset each time. Without that, the notice
    // of 1 left by the first case would fail the second, which expects 0.
    qz::KeyInfoSave_Init(keys_);
    save_->dataPresent = 1;
    if (c.enabledBefore) qz::KeyInfo_EnableKey(keys_, c.key);
    qz::TrainerGameInfo *info = qz::getTrainerGameInfoAddress(save_);
    qz::TrainerGameInfo_SetKeyNotice(info, 0);
    m2test::gSounds.clear();
    shown_.clear();
    param_ = {qz::KEYSYS_MODE_KEY_UNLOCK, gd_, (s32)c.key};
    Start(&param_);
    ASSERT_TRUE(PressUntil([&] { return Work() == nullptr; }));
    EXPECT_TRUE(Showed(c.text));
    // Sound 2212 is heard only in the unlock variant, so its presence tells the two presentations
    // apart.
    const bool turned = std::find(m2test::gSounds.begin(), m2test::gSounds.end(), 2212) != m2test::gSounds.end();
    EXPECT_EQ(turned, c.unlockVariant);
    EXPECT_EQ(std::count(m2test::gSounds.begin(), m2test::gSounds.end(), 2211), 1) << "the key flies in once";
    // Unlocked and enabled are separate states: all three cases end with the key unlocked, but the
    // city key stays disabled. keyEnabler on the next line serves as the query for the enabled
    // state.
    EXPECT_TRUE(qz::KeyInfo_IsKeyUnlocked(keys_, c.key));
    EXPECT_EQ(qz::keyEnabler(keys_, c.key) != FALSE, c.enabledAfter);
    EXPECT_EQ(qz::TrainerGameInfo_GetKeyNotice(info), c.keyNotice);
  }
}

// ---------------------------------------------------------------- the settings

TEST_F(KeyFlowApp, TheDifficultyScreenShowsLocksAndMarkerRefusesLockedAndCurrentAndSavesANewSetting) {
  save_->dataPresent = 1;
  qz::KeyInfoSave_Init(keys_);
  qz::KeyInfo_EnableKey(keys_, 1);  // challenge mode open, easy mode locked
  ASSERT_EQ(qz::GetGameDifficulty(keys_), 1u);
  ASSERT_TRUE(AtSelection(0));
  // This pointer is kept for the whole test, which is valid because the application keeps running
  // until TearDown. Its windows come and go, so they are read through it each time.
  qz::KeySystemWork *w = Work();
  ASSERT_EQ(w->list->setup.items[0].msg, (u32)kLabelDifficulty);
  EXPECT_EQ(w->list->setup.count, 4u);
  EXPECT_EQ(w->list->setup.items[3].x, 19) << "the back item sits 3 columns right";
  EXPECT_EQ(w->list->setup.items[3].width, 12);
  EXPECT_TRUE(Visible(4)) << "easy mode's lock";
  EXPECT_FALSE(Visible(6)) << "challenge mode is enabled";
  // Rows are 32 apart and start at y 32: item 0's lock is at 32, the marker on item 1 at 32 + 32 =
  // 64, and after the change to item 2 at 32 + 2 * 32 = 96.
  EXPECT_EQ(Pos(4), (std::pair<s16, s16>{240, 32}));
  EXPECT_TRUE(Visible(7));
  EXPECT_EQ(Pos(7), (std::pair<s16, s16>{112, 64})) << "the marker on normal, item 1";
  EXPECT_EQ(Text(w->infoWin->text), "L23");

  // The locked easy mode: its refusal, the setting kept.
  m2test::gSounds.clear();
  // The result and index are read straight after this one frame, before the refusal message is
  // closed, since closing it sets the result back to 0.
  Frame(qz::KEY_A);
  EXPECT_EQ(m2test::gSounds, (std::vector<u16>{1367}));
  EXPECT_EQ(qz::KeySystemKeySelect_GetResult(&Flow()->select), (u32)qz::KEYSYS_CHOICE_LOCKED);
  EXPECT_EQ(qz::KeySystemKeySelect_GetIndex(&Flow()->select), 0u);
  for (int n = 0; n < 10; n++) Frame();
  ASSERT_NE(w->msgWin, nullptr);
  EXPECT_EQ(Text(w->msgWin->text), "L61");
  Frame(qz::KEY_B);  // any key takes the refusal away
  ASSERT_TRUE(AtList(kLabelDifficulty));
  EXPECT_EQ(w->msgWin, nullptr);
  EXPECT_EQ(qz::KeySystemKeySelect_GetResult(&Flow()->select), 0u);
  EXPECT_EQ(qz::GetGameDifficulty(keys_), 1u);

  // The current one: the refusal sound alone, no message and no save.
  Frame(qz::KEY_DOWN);
  // Cleared after the cursor has moved, so that a sound from the move cannot enter the exact
  // comparison below.
  m2test::gSounds.clear();
  shown_.clear();
  Frame(qz::KEY_A);
  // Thirty frames without keys give a message time to appear, so its absence afterwards means
  // something.
  for (int n = 0; n < 30; n++) Frame();
  EXPECT_EQ(m2test::gSounds, (std::vector<u16>{1367}));
  EXPECT_EQ(w->msgWin, nullptr);
  EXPECT_TRUE(shown_.empty());

  // Challenge mode: written, saved, announced, the marker moved.
  Frame(qz::KEY_DOWN);
  // Capturing starts before the press because a failed key save is reported on stderr, and the
  // save runs in the frames that follow.
  testing::internal::CaptureStderr();
  Frame(qz::KEY_A);
  EXPECT_EQ(qz::GetGameDifficulty(keys_), 2u) << "the selection writes it";
  ASSERT_TRUE(PressUntil([&] { return AtList(kLabelDifficulty, 3); }));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.find("could not be saved"), std::string::npos) << err;
  EXPECT_TRUE(Showed("L29"));
  EXPECT_TRUE(Showed("Saved."));
  EXPECT_TRUE(Showed("L114")) << "112 + challenge mode";
  // The information line follows the setting as 22 + difficulty: L23 for normal, which is 1, and
  // L24 for challenge mode, which is 2.
  EXPECT_EQ(Text(w->infoWin->text), "L24");
  EXPECT_EQ(Pos(7), (std::pair<s16, s16>{112, 96}));
  // Sound 1368 goes with a successful save. The list was last cleared before the refused press on
  // the current setting, so this count also covers that press.
  EXPECT_EQ(std::count(m2test::gSounds.begin(), m2test::gSounds.end(), 1368), 1);

  // B leaves to the settings with the cursor kept on the difficulty.
  Frame(qz::KEY_B);
  ASSERT_TRUE(AtList(kLabelSettings));
  EXPECT_EQ(qz::KeySystemList_GetCursor(Work()->list), 0);
  EXPECT_EQ(Text(Work()->infoWin->text), "L24");
  Frame(qz::KEY_B);
  ASSERT_TRUE(AtList(kLabelKeyMenu));
  EXPECT_EQ(qz::KeySystemList_GetCursor(Work()->list), 1) << "the key menu reopens on the settings";
  Frame(qz::KEY_B);
  ASSERT_TRUE(AtList(kLabelTop));
}

// The second case fixes the order of the checks: in zone 479 without the key the answer is L68,
// the zone's refusal, and not L63, the missing key's. Only the case outside with the key changes
// the city from 0 to 1.
TEST_F(KeyFlowApp, TheCityCantChangeWhileThePlayerStandsInItWhateverTheKey) {
  struct Case {
    const char *what;
    u16 zone;
    bool cityKey;
    const char *message;
    u32 cityAfter;
  };
  const Case cases[] = {
      {"in zone 478 with the key", 478, true, "L68", 0},
      {"in zone 479 without it", 479, false, "L68", 0},
      {"outside without the key", 3, false, "L63", 0},
      {"outside with the key", 3, true, "L116", 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    save_->dataPresent = 1;
    qz::KeyInfoSave_Init(keys_);
    if (c.cityKey) qz::KeyInfo_EnableKey(keys_, 2);
    // The zone is set before the application starts, and KeyInfoSave_Init above puts the city back
    // to 0 for each case.
    qz::GetGameDataNowSpawnZone(gd_)->zone = c.zone;
    shown_.clear();
    ASSERT_TRUE(AtSelection(1));
    EXPECT_EQ(Work()->list->setup.count, 3u);
    EXPECT_EQ(Visible(5), !c.cityKey);
    Frame(qz::KEY_DOWN);
    Frame(qz::KEY_A);
    ASSERT_TRUE(PressUntil([&] { return Showed(c.message); }, 600));
    EXPECT_EQ(qz::KeyInfo_GetCityKey(keys_), c.cityAfter);
    // Out to the top menu and the application's end.
    ASSERT_TRUE(PressUntil([&] { return AtList(11, 3); }, 1200));
    // Each B goes back one screen, from the city list to the top menu, where the last one ends the
    // application. It has to end, because the next case queues it again.
    for (u32 label : {11u, (u32)kLabelSettings, (u32)kLabelKeyMenu, (u32)kLabelTop}) {
      ASSERT_TRUE(AtList(label)) << label;
      Frame(qz::KEY_B);
    }
    ASSERT_TRUE(PressUntil([&] { return Work() == nullptr; }, 600));
  }
}

// ---------------------------------------------------------------- the outside save

class KeyFlowOutside : public KeyFlowApp {
 protected:
  // The kit's card without a main save, its outside key data with key 4 enabled.
  void WriteCard() {
    // Changing the key block makes its stored checksum stale, so the order matters: copy the block
    // out, enable key 4, copy it back, compute the CRC over the changed bytes and store it at
    // offset 8 of the header in front of them.
    std::ifstream in(m2test::Kit("/KXCO-outside.bin"), std::ios::binary);
    romfix::Bytes card((std::istreambuf_iterator<char>(in)), {});
    ASSERT_EQ(card.size(), 0x80000u);
    qz::KeySystemData data{};
    u8 *at = card.data() + qz::SAVE_OUTSIDE_KEYS + qz::SAVE_OUTSIDE_HEADER;
    std::memcpy(&data, at, sizeof data);
    qz::KeyInfo_EnableKey(&data.keys, 4);
    std::memcpy(at, &data, sizeof data);
    const u16 crc = romfix::CrcCcitt(at, sizeof data);
    std::memcpy(card.data() + qz::SAVE_OUTSIDE_KEYS + 8, &crc, 2);
    ASSERT_TRUE(romfix::WriteFile("save.bin", card));
    m2test::gOutsideReads = true;
  }
  // The chamber setting the card's key area holds.
  u32 CardChamber() {
    // Loads the outside save afresh, so the value comes from the card and not from the
    // application's copy. The setting is read before the free because the key data is reached
    // through that object.
    qz::SaveOutside *o = qz::SaveOutside_Load((qz::HeapID)qz::GAMESYS_HEAP);
    const u32 c = qz::KeyInfo_GetChamberKey(qz::KeySystemData_GetKeyInfo((qz::KeySystemData *)qz::SaveOutside_GetKeyData(o)));
    qz::SaveOutside_Free(o);
    return c;
  }
};

TEST_F(KeyFlowOutside, WithoutAMainSaveASettingGoesToTheOutsideSaveAndAFailedWriteSaysSo) {
  struct Case {
    const char *what;
    u32 cardResult;
    const char *message;
    u32 cardChamber;
  };
  const Case cases[] = {{"written", 0, "Saved.", 2}, {"a failing card", 6, "The keys could not be saved.", 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Writing the card again puts the chamber back to 0. Without it the failing case would start
    // from the 2 that the first case saved, and an unchanged card could not be told from a written
    // one.
    WriteCard();
    ASSERT_EQ(CardChamber(), 0u);
    shown_.clear();
    ASSERT_TRUE(AtSelection(2));
    ASSERT_EQ(Work()->list->setup.items[0].msg, (u32)kLabelChamber);
    EXPECT_TRUE(Visible(5)) << "the first chamber's key is missing";
    // WriteCard enabled key 4, so this lock is hidden and item 2, two steps down, can be chosen.
    EXPECT_FALSE(Visible(6));
    Frame(qz::KEY_DOWN);
    Frame(qz::KEY_DOWN);
    // The card's error screen stays out of it: the write's failure comes back to the flow.
    const qz::SaveErrorCallback kept = qz::svsys->writeError;
    qz::svsys->writeError = [](int) {};
    // The failure is switched on only now, after the outside save has been loaded for the screen,
    // and switched off again before CardChamber reads the card.
    m2test::gCardResult = c.cardResult;
    testing::internal::CaptureStderr();
    Frame(qz::KEY_A);
    ASSERT_TRUE(PressUntil([&] { return Showed(c.message); }, 1200));
    ASSERT_TRUE(PressUntil([&] { return AtList(kLabelChamber, 3); }, 1200));
    const std::string err = testing::internal::GetCapturedStderr();
    m2test::gCardResult = 0;
    qz::svsys->writeError = kept;
    EXPECT_EQ(err.find("the keys could not be saved") != std::string::npos, c.cardResult != 0) << err;
    EXPECT_FALSE(Showed(c.cardResult ? "Saved." : "The keys could not be saved."));
    // The recorded sounds are cleared at the end of each case; otherwise the failing case would
    // still count the first case's 1368.
    EXPECT_EQ(std::count(m2test::gSounds.begin(), m2test::gSounds.end(), 1368), c.cardResult ? 0 : 1);
    for (u32 label : {(u32)kLabelChamber, (u32)kLabelSettings, (u32)kLabelKeyMenu, (u32)kLabelTop}) {
      ASSERT_TRUE(AtList(label)) << label;
      Frame(qz::KEY_B);
    }
    ASSERT_TRUE(PressUntil([&] { return Work() == nullptr; }, 600));
    // The card decides the outcome: 2 after the successful write, and still 0 after the failed one
    // although the player chose item 2.
    EXPECT_EQ(CardChamber(), c.cardChamber);
    m2test::gSounds.clear();
  }
}

// ---------------------------------------------------------------- the per-key messages

TEST_F(KeyFlowApp, EachKeysMessageTakesItsBaseByDirectionAndPartnerAndKeyTwoOnlyBetweenEditions) {
  // The application is started only to get its work areas. The cases then fill the exchange record
  // by hand and call the formatter directly, with no link involved.
  StartFromStartMenu();
  ASSERT_TRUE(AtList(kLabelTop));
  qz::KeySystemWork *w = Work();
  qz::KeySystemFlowWork *f = Flow();
  ASSERT_NE(f, nullptr);
  // The message number is a base plus the key's offset. Key 0 to a saved partner gives L31, so key
  // 2 at offset 3 gives 31 + 3, L34. Receiving key 2 from a new card gives 50 + 2, L52.
  struct Case {
    const char *what;
    u32 key;
    bool receiving, partnerSave, otherEdition;
    const char *text;  // empty: the key takes no part
  };
  // Morvane 2: key 2 is offset 3 sending and 2 receiving.
  const Case cases[] = {
      {"send key 0 to a saved partner", 0, false, true, true, "L31"},
      {"send key 4 to a new card", 4, false, false, true, "L42"},
      {"receive key 1 from a saved partner", 1, true, true, true, "L45"},
      {"receive key 3 from a new card", 3, true, false, true, "L54"},
      {"send key 2 to the other edition", 2, false, true, true, "L34"},
      {"receive key 2 from the other edition", 2, true, false, true, "L52"},
      {"key 2 within one edition", 2, true, true, false, ""},
      {"a key the partner already has", 1, false, true, true, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    qz::KeySystemKeyExchange &x = f->exchange;
    // The record belongs to the running flow and is reused, so it is cleared to keep one case's
    // flags out of the next.
    std::memset(&x, 0, sizeof x);
    x.own.edition = QZ_EDITION;
    x.partner.edition = c.otherEdition ? 22 : 23;
    // With every key unlocked on both sides, only the enabled flags and the editions can keep a
    // key out.
    for (u32 k = 0; k < qz::KEYSYS_KEYS; k++) {
      x.own.unlocked[k] = 1;  // this side can give everything
      x.partner.unlocked[k] = 1;
    }
    // Set in every case, but it matters only when key 1 is sent: the partner has it already, so
    // the last case is refused. Receiving key 1 still works because this side's own flag stays 0.
    x.partner.enabled[1] = 1;
    x.partnerInfo.hasSave = c.partnerSave ? 1 : 0;
    // Cleared so that a text left by the previous case cannot pass for this one's.
    qz::QJL_StrBufClear(f->keyText);
    const bool takes = qz::KeySystemFlow_FormatKeyMsg(w, c.key, c.receiving) != FALSE;
    EXPECT_EQ(takes, *c.text != 0);
    if (takes) {
      EXPECT_EQ(Text(f->keyText), c.text);
    }
  }
  Frame(qz::KEY_B);
  ASSERT_TRUE(PressUntil([&] { return Work() == nullptr; }, 600));
}

// ---------------------------------------------------------------- the exchange alone

TEST_F(KeyFlowApp, TheKeysHeldScreenListsTheUnlockedKeysAndNoLeavesTheExchangeUntried) {
  save_->dataPresent = 1;
  qz::KeyInfoSave_Init(keys_);
  // The keys are unlocked but not enabled, which is enough for the held keys screen to list them.
  for (u32 k : {0u, 3u}) qz::KeyInfo_UnlockKey(keys_, k);
  StartFromStartMenu();
  ASSERT_TRUE(AtList(kLabelTop));
  Frame(qz::KEY_A);
  ASSERT_TRUE(AtList(kLabelKeyMenu));
  Frame(qz::KEY_A);  // the exchange
  // Pressing stops once the menu exists, so the A that closes message 67 is not followed by one
  // that would answer yes.
  ASSERT_TRUE(PressUntil([&] { return Work()->menu != nullptr; }, 600)) << "message 67 leads to the question";
  EXPECT_TRUE(Showed("L67"));
  qz::KeySystemWork *w = Work();
  ASSERT_NE(w->group, nullptr);
  ASSERT_EQ(w->group->count, 3u) << "the header and keys 0 and 3";
  // Window 0 is the header and the key lines follow without gaps, each with text 135 + key: key 0
  // gives L135 and key 3 gives L138.
  EXPECT_EQ(Text(w->group->windows[1]->text), "L135");
  EXPECT_EQ(Text(w->group->windows[2]->text), "L138");
  // The question reads keys once the exchange's step updates it.
  for (int n = 0; n < 60 && w->seq->entries[w->seq->top].state != 4; n++) Frame();
  ASSERT_EQ(w->seq->entries[w->seq->top].state, 4u);
  for (int n = 0; n < 60 && w->menu; n++) Frame(n % 4 == 3 ? (u32)qz::KEY_B : 0u);  // no
  ASSERT_TRUE(AtList(kLabelKeyMenu)) << "back on the key menu";
  EXPECT_FALSE(Showed("L21")) << "no connection was tried";
  EXPECT_EQ(w->net->mode, (u32)qz::KEYSYS_NET_NONE);
  EXPECT_EQ(w->group, nullptr);
  EXPECT_EQ(w->msgWin, nullptr);
  EXPECT_EQ(w->menu, nullptr);
  EXPECT_FALSE(qz::keyEnabler(keys_, 1)) << "nothing received";
  Frame(qz::KEY_B);
  ASSERT_TRUE(AtList(kLabelTop));
}

TEST(KeySystemSaveInfoRead, APartnersSaveInformationIsTakenOnlyWholeWithAFlagOfZeroOrOne) {
  qz::KeySystemSaveInfo good{};
  good.hasSave = 1;
  // The end mark at index 5 makes the name ABCDE; the letters after it are filler.
  for (u32 i = 0; i < qz::PLAYER_NAME_CHARS; i++) good.player.name[i] = (u16)('A' + i);
  good.player.name[5] = qz::CHAR_EOM;
  std::vector<u8> bytes(sizeof good);
  std::memcpy(bytes.data(), &good, sizeof good);
  std::vector<u8> unnamed = bytes, badFlag = bytes, noSave = bytes;
  // The name starts at byte 4 with two bytes for each character, so index 5, the end mark, is
  // bytes 14 and 15. The loop overwrites it along with the rest, leaving no end mark in the field.
  for (u32 i = 0; i < qz::PLAYER_NAME_CHARS; i++) unnamed[4 + 2 * i] = unnamed[5 + 2 * i] = 'x';
  badFlag[0] = 2;
  noSave[0] = 0;  // its player bytes are dropped
  struct Case {
    const char *what;
    std::vector<u8> payload;
    bool taken;
  } cases[] = {{"whole", bytes, true},
               {"short", std::vector<u8>(bytes.begin(), bytes.end() - 1), false},
               {"a name without its end (ended where it is shown)", unnamed, true},
               {"a save flag of 2", badFlag, false},
               {"no save", noSave, true}};
  for (const Case &c : cases) {
    qz::KeySystemSaveInfo out{};
    // The 7 is a value that none of the payloads carries, so finding it afterwards shows that a
    // refused block wrote nothing there.
    out.hasSave = 7;
    EXPECT_EQ(qz::KeySystemSaveInfo_Read(&out, c.payload.data(), (u32)c.payload.size()) != FALSE, c.taken) << c.what;
    if (!c.taken) {
      EXPECT_EQ(out.hasSave, 7u) << c.what << ": a refused block leaves the record";
    }
  }
  qz::KeySystemSaveInfo out{};
  // The payload still carries the letters of the name, so a first character of 0 shows that they
  // were not taken over.
  ASSERT_TRUE(qz::KeySystemSaveInfo_Read(&out, noSave.data(), (u32)noSave.size()));
  EXPECT_EQ(out.player.name[0], 0) << "no name without a save";
}

} // namespace
} // namespace key_system_flow_test
