// The video-call device's pieces over the kit: the sequencer and palette
// pulse, the key-touch arbiter and topic menu, the call data and secret
// caller against the kit's call table, the faces' streaming into the two
// picture buffers, and a scripted call played through to its hang-up.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "m2_test.h"
#include "../kit/m2_kit.h"

#include "gx/gx_hw.h"
#include "gx/gx_queue.h"

#include "m2/bg_sys.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/hollow_rival.h"
#include "m2/key.h"
#include "m2/local_vrd_parts.h"
#include "m2/main.h"
#include "m2/print_queue.h"
#include "m2/rtc_cache.h"
#include "m2/season.h"
#include "m2/bmpwin.h"
#include "m2/save_control.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"
#include "m2/wipe.h"

namespace local_vrd_parts_test {

using namespace QZ_NS;

// Shared base of the tests below. It brings up the kit's data, a game and its save, and registers
// the V-blank tasks on a frame work owned by the fixture. The derived fixtures build on this in
// their own SetUp and release their pieces before calling this TearDown.
class LocalVrdParts : public m2test::M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    // Only archives that aren't already in place come from the kit, so an existing one is left as
    // it is. This has to precede StartGameData and the device's pieces.
    for (const char *a : {"a/1/3/2", "a/1/7/0", "a/2/3/4", "a/2/4/0", "a/0/2/3", "a/0/0/5", "a/0/8/2"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    QJL_TextRndInit(0);
    gd_ = StartGameData();
    // The global points into the fixture, so TearDown must clear it before frame_ goes away with
    // the test.
    sWork = &frame_;
    VBlankTasks(&frame_);
    hid_ = GCTX_HIDGetInstance();
    // Borrowed from the save control and gone once TearDown frees that. Tests write counts and
    // flags through it, and the call data reads them back.
    save_ = getHollow_RivalBlk(GameData_GetSaveControl(gd_));
  }
  void TearDown() override {
    SaveControl_Free();
    sWork = nullptr;
    M2Test::TearDown();
  }
  // Pressed and typed keys are set apart because the code under test reads them apart: some tests
  // give A as pressed with no typed keys. Tests clear both with Keys(0, 0) so that one press
  // doesn't reach later frames.
  void Keys(u32 pressed, u32 typed) {
    QJL_HIDSetPressedKeys(hid_, pressed, pressed);
    QJL_HIDSetTypedKeys(hid_, typed, typed);
  }
  // Touch(false) also puts the position back to 0, 0, so no coordinate is left over for the next
  // touch.
  void Touch(bool on, u16 x = 0, u16 y = 0) {
    QJL_HIDSetTouchPos(hid_, x, y, x, y);
    QJL_HIDSetTouchPressed(hid_, on, on);
  }
  GameData *gd_ = nullptr;
  QJL_FrameWork frame_{};
  QJL_HID *hid_ = nullptr;
  HollowRivalState *save_ = nullptr;
};

// ---------------------------------------------------------------- sequencer and pulse

struct SeqLog {
  // The counter's value on entry to each run of the step, in order.
  std::vector<u32> counters;
};
// Logs the counter before raising it, then hands over to itself once it reaches 3. Five runs log
// 0, 1, 2, then 0, 1. As the next step is the same function, the restart must come from the
// handing over and not from a change of step.
static u32 CountingStep(LocalVrdSeq *seq, u32 *counter, void *user) {
  ((SeqLog *)user)->counters.push_back((*counter)++);
  if (*counter == 3) LocalVrdSeq_SetNext(seq, CountingStep);
  return 0;
}

TEST_F(LocalVrdParts, ASequencerRunsItsStepWithAFreshCounterAndAnEmptyOneIsEnded) {
  SeqLog log;
  LocalVrdSeq *empty = LocalVrdSeq_Create(&log, nullptr, 0);
  EXPECT_TRUE(LocalVrdSeq_IsEnd(empty));
  // Without a step, running the sequencer must do nothing; the log staying empty shows it.
  LocalVrdSeq_Main(empty);
  EXPECT_TRUE(log.counters.empty());
  LocalVrdSeq_Free(empty);
  LocalVrdSeq *seq = LocalVrdSeq_Create(&log, CountingStep, 0);
  for (int i = 0; i < 5; i++) LocalVrdSeq_Main(seq);
  EXPECT_EQ(log.counters, (std::vector<u32>{0, 1, 2, 0, 1})) << "handing over restarts the counter";
  LocalVrdSeq_End(seq);
  EXPECT_TRUE(LocalVrdSeq_IsEnd(seq));
  // An ended sequencer may still be run, but its step no longer is: the log stays at five entries.
  LocalVrdSeq_Main(seq);
  EXPECT_EQ(log.counters.size(), 5u);
  LocalVrdSeq_Free(seq);
}

TEST_F(LocalVrdParts, ThePulseGivesPaletteBAtPhaseZeroAndAHalfATurnLater) {
  // The two palettes run in opposite directions in the lowest two channels and differ in the third
  // (3 against 28), so a mixed-up palette or channel shows in the comparison. Bit 15 is clear in
  // both.
  u16 a[16], b[16], out[16];
  for (u16 i = 0; i < 16; i++) {
    a[i] = (u16)(i | (31 - i) << 5 | 3 << 10);
    b[i] = (u16)((31 - i) | i << 5 | 28 << 10);
  }
  struct Case {
    u16 phase;
    const u16 *want;
  };
  // The phase is 16 bits wide, so 32768 is half a turn. At the two extremes the result must equal
  // one palette bit for bit, with no rounding left over.
  for (const Case &c : {Case{0, b}, Case{32768, a}}) {
    LocalVrdUtil_BlendPalette(QVS_GFD_DST_2D_BG_PLTT_SUB, out, c.phase, 13, a, b);
    EXPECT_EQ(std::memcmp(out, c.want, sizeof out), 0) << c.phase;
  }
  LocalVrdUtil_BlendPalette(QVS_GFD_DST_2D_BG_PLTT_SUB, out, 16384, 13, a, b);
  // Colour 0 has 0 in palette a's lowest channel and 31 in b's. Half way is a weight of 2048 out
  // of 4096: 31 * 2048 = 63488, shifted right by 12 gives 15, so the fraction is cut off and not
  // rounded.
  EXPECT_EQ(out[0] & 0x1F, (0 + ((31 - 0) * 2048 >> 12)) & 0x1F) << "a quarter turn is half way";
  EXPECT_EQ(out[0] & 0x8000, 0);
}

// ---------------------------------------------------------------- the arbiter and the menu

struct Widget {
  // The answers the callbacks are to give: 0 for nothing, 1 for an action that doesn't decide, 2
  // for a decision. The counts tell which callback the arbiter asked at all.
  u32 touch = 0, key = 0;
  int touches = 0, keys = 0;
  std::vector<s32> draws;
};
static u32 WTouch(void *o) { return ((Widget *)o)->touches++, ((Widget *)o)->touch; }
static u32 WKey(void *o) { return ((Widget *)o)->keys++, ((Widget *)o)->key; }
static void WDraw(void *o, s32 mode) { ((Widget *)o)->draws.push_back(mode); }

TEST_F(LocalVrdParts, TheArbiterSwitchesModesAndTakesATouchBeforeTheKeys) {
  Widget w;
  const LocalVrdKeyTouchCallbacks cb = {&w, WTouch, WKey, WDraw};
  GCTX_HIDSetUsingTouch(TRUE);
  LocalVrdKeyTouch *k = LocalVrdKeyTouch_Create(&cb, 0);
  EXPECT_EQ(w.draws, (std::vector<s32>{LOCAL_VRD_INPUT_TOUCH}));
  // In touch mode a key only switches back to the keys.
  w.key = 2;
  // These keys stay down through the next steps, so the later touch has to win against a key that
  // would decide as well.
  Keys(KEY_A, KEY_A);
  LocalVrdKeyTouch_Main(k);
  EXPECT_EQ(k->mode, LOCAL_VRD_INPUT_KEYS);
  EXPECT_FALSE(LocalVrdKeyTouch_IsDecided(k));
  // The frame that switches modes asks neither callback, so the key that woke the key mode can't
  // also choose something.
  EXPECT_EQ(w.touches + w.keys, 0);
  // In key mode the touch is asked first and a deciding touch wins.
  w.touch = 2;
  // w.key is still 2 here. Had the keys been asked too, w.keys would no longer be 0.
  LocalVrdKeyTouch_Main(k);
  EXPECT_TRUE(LocalVrdKeyTouch_IsDecided(k));
  EXPECT_EQ(w.keys, 0);
  EXPECT_TRUE(GCTX_HIDIsUsingTouch());
  // A touch that doesn't decide moves to touch mode.
  LocalVrdKeyTouch_Reset(k);
  // The deciding touch left the shared flag on touch. It goes back to keys before the second
  // reset, so that the mode checked below comes from the new touch.
  GCTX_HIDSetUsingTouch(FALSE);
  LocalVrdKeyTouch_Reset(k);
  w.touch = 1;
  LocalVrdKeyTouch_Main(k);
  EXPECT_EQ(k->mode, LOCAL_VRD_INPUT_TOUCH);
  EXPECT_FALSE(LocalVrdKeyTouch_IsDecided(k));
  Keys(0, 0);
  LocalVrdKeyTouch_Free(k);
  // Absent callbacks count as nothing.
  const LocalVrdKeyTouchCallbacks none = {nullptr, nullptr, nullptr, nullptr};
  k = LocalVrdKeyTouch_Create(&none, 0);
  LocalVrdKeyTouch_Main(k);
  EXPECT_FALSE(LocalVrdKeyTouch_IsDecided(k));
  LocalVrdKeyTouch_Free(k);
}

// Adds the graphics and the message system, which the menu, the return bar and the faces are built
// on. Both outlive whatever a test creates from them, so a test frees its menu or bar before it
// ends.
class LocalVrdScreens : public LocalVrdParts {
 protected:
  void SetUp() override {
    LocalVrdParts::SetUp();
    graphic_ = LocalVrdGraphic_Create(1, 0);
    message_ = LocalVrdMessage_Create(0);
  }
  void TearDown() override {
    LocalVrdMessage_Free(message_);
    LocalVrdGraphic_Free(graphic_);
    LocalVrdParts::TearDown();
  }
  // Builds a menu the caller must free. All four labels are filled in whatever the count is, so
  // items past the count have valid messages and only the count keeps them from being chosen.
  LocalVrdMenu *Menu(u32 count, s32 cursor) {
    LocalVrdMenuSetup s{};
    s.message = message_;
    s.actorUnit = LocalVrdGraphic_GetClActUnit(graphic_);
    s.msgData = LocalVrdMessage_GetTalkMsgData(message_);
    for (u32 i = 0; i < 4; i++) s.items[i] = 10 + i;
    s.count = count;
    s.cursor = cursor;
    return LocalVrdMenu_Create(&s, 0);
  }
  // Frames of the menu until it ends; the number of frames it took.
  int RunMenu(LocalVrdMenu *m, int most = 60) {
    int n = 0;
    // The cap turns a menu that never ends into a failed count instead of a hang.
    while (!LocalVrdMenu_IsEnd(m) && n < most) {
      LocalVrdMenu_Main(m);
      LocalVrdMessage_Update(message_);
      // Input set before the call reaches the first frame only; the rest of the run is without
      // keys or touch.
      Keys(0, 0);
      Touch(false);
      n++;
    }
    return n;
  }
  LocalVrdGraphic *graphic_ = nullptr;
  LocalVrdMessage *message_ = nullptr;
};

TEST_F(LocalVrdScreens, TheMenuWrapsBChoosesTheLastItemAndTheChoiceBlinks18Frames) {
  GCTX_HIDSetUsingTouch(FALSE);
  struct Case {
    s32 cursor;
    u32 keys;
    s32 chosen;
  };
  // With three items, up from 0 wraps to 2 and down from 2 wraps to 0. B picks index 2 wherever
  // the cursor is, and A takes the item under it.
  for (const Case &c : {Case{0, KEY_UP, 2}, Case{2, KEY_DOWN, 0}, Case{1, KEY_B, 2}, Case{0, KEY_A, 0}}) {
    SCOPED_TRACE(c.keys);
    LocalVrdMenu *m = Menu(3, c.cursor);
    Keys(c.keys, c.keys);
    LocalVrdMenu_Main(m);
    Keys(0, 0);
    // A cursor key only moves, so the menu is still open in state 0 and needs a separate A. A and
    // B choose in the frame they are pressed.
    if (!(c.keys & (KEY_A | KEY_B))) {
      EXPECT_EQ(m->state, 0);
      Keys(KEY_A, 0);
      LocalVrdMenu_Main(m);
      Keys(0, 0);
    }
    EXPECT_EQ(m->state, 1);
    EXPECT_EQ(RunMenu(m), 19) << "18 blinking frames, then the end one frame later";
    EXPECT_EQ(LocalVrdMenu_GetSelected(m), c.chosen);
    LocalVrdMenu_Free(m);
  }
}

TEST_F(LocalVrdScreens, AMenuTouchOutsideItsItemsDoesNothing) {
  GCTX_HIDSetUsingTouch(TRUE);
  // The items lie five tile rows apart. With a count of two, the touch at y = 8 * 18 = 144 hits
  // the place of item 3, which this menu lacks, while y = 8 * 8 = 64 hits item 1.
  LocalVrdMenu *m = Menu(2, 0);
  Touch(true, 100, 8 * (5 * 3 + 3));  // the fourth rectangle, past the count
  LocalVrdMenu_Main(m);
  Touch(false);
  EXPECT_EQ(m->state, 0);
  EXPECT_EQ(m->keyTouch->mode, LOCAL_VRD_INPUT_TOUCH);
  Touch(true, 100, 8 * (5 * 1 + 3));  // the second item
  LocalVrdMenu_Main(m);
  Touch(false);
  EXPECT_EQ(m->state, 1);
  EXPECT_EQ(LocalVrdMenu_GetSelected(m), 1);
  LocalVrdMenu_Free(m);
}

TEST_F(LocalVrdScreens, APrintsColourAndPlaceLastOnePrintAndA33rdPendingPrintIsDropped) {
  BmpWin *w = BmpWin_CreateDynamic(4, 1, 1, 10, 2, 12, 0);
  ASSERT_TRUE(w);
  // Colour and position are set for the next print only. The checks after it expect the defaults
  // back, so a caller has to set them again before each print that needs them.
  LocalVrdMessage_SetColor(message_, 0x3DC3);
  LocalVrdMessage_SetPosition(message_, 4, 2, 1);
  LocalVrdMessage_PrintMsg(message_, w, LocalVrdMessage_GetTalkMsgData(message_), 1);
  EXPECT_EQ(message_->colour, LOCAL_VRD_COLOUR_DEFAULT);
  EXPECT_EQ(message_->positionMode, 0u);
  EXPECT_EQ(message_->x, 0);
  int pending = 0;
  // With the print above, 41 are asked for, and no update runs between them to release a slot. 32
  // are kept and the other nine are lost without an error.
  for (int i = 0; i < 40; i++) LocalVrdMessage_PrintMsg(message_, w, LocalVrdMessage_GetTalkMsgData(message_), 2);
  for (const LocalVrdPrintSlot &s : message_->slots) pending += s.pending;
  EXPECT_EQ(pending, 32) << "the prints past the slots are dropped, none overwritten";
  // Updates run until no slot is pending, because the window may be freed only after the last slot
  // that refers to it has been flushed.
  for (int f = 0; f < 200 && pending; f++) {
    LocalVrdMessage_Update(message_);
    pending = 0;
    for (const LocalVrdPrintSlot &s : message_->slots) pending += s.pending;
  }
  EXPECT_EQ(pending, 0) << "each slot flushes once the queue is done with its window";
  BmpWin_Free(w);
}

// ---------------------------------------------------------------- the call data and the secret caller

TEST_F(LocalVrdParts, CallDataFollowsTheCountAndAPersonWithoutARowCannotBeCalled) {
  LocalVrdCallData *d = LocalVrdCallData_Create(nullptr, gd_, 0);
  // Five plain callers with four counts each make 20 rows, and the secret caller's 51 make 71.
  ASSERT_EQ(d->rows, 5u * 4u + 51u) << "the kit: four counts of each plain caller, the secret one's but one";
  save_->flags[2] = 1;
  EXPECT_TRUE(LocalVrdCallData_CanCall(d, 2));
  EXPECT_FALSE(LocalVrdCallData_CanCall(d, 3)) << "not known";
  // The plain callers' rows cover counts 0 to 3, so 4 is the first without one. Each query has to
  // cope with the missing row: no entry, not callable, not listed, and message 0 for the greeting.
  save_->values[2] = 4;  // past the kit's rows for the person
  EXPECT_EQ(LocalVrdCallData_GetEntry(d, 2), nullptr);
  EXPECT_FALSE(LocalVrdCallData_CanCall(d, 2));
  EXPECT_FALSE(LocalVrdCallData_IsListed(d, 2));
  EXPECT_EQ(LocalVrdCallData_GetGreetingMsg(d, 2), 0);
  // The secret caller's row moves with its count.
  save_->values[5] = 2;
  EXPECT_EQ(LocalVrdCallData_GetChatMsg(d, 5), 22);
  LocalVrdCallData_AddCall(d, 5, 51);
  EXPECT_EQ(LocalVrdCallData_GetChatMsg(d, 5), 23);
  // The last argument of AddCall is the ceiling. A count already at 51 stays there instead of
  // stepping past the table.
  save_->values[5] = 51;
  LocalVrdCallData_AddCall(d, 5, 51);
  EXPECT_EQ(save_->values[5], 51);
  // The stage is also defined for counts outside the table: anything past the end stays in the
  // last stage, 9, and the count without a row still has one.
  EXPECT_EQ(LocalVrdSecret_GetStage(51), 9u);
  EXPECT_EQ(LocalVrdSecret_GetStage(200), 9u);
  EXPECT_EQ(LocalVrdSecret_GetStage(m2kit::kLocalVrdSecretNoRow), 3u);
  LocalVrdCallData_Free(d);
}

TEST_F(LocalVrdParts, TheSecretCallerIsReachedFromItsZonesAndNotWhileAMeetingIsPending) {
  LocalVrdCallData *d = LocalVrdCallData_Create(nullptr, gd_, 0);
  save_->flags[5] = 1;
  struct Case {
    u8 count;
    u16 zone;
    u8 meeting;
    bool drawn;
    bool callable;
  };
  const Case cases[] = {
      {10, 305, 0, false, true},   // count 10: any of the fifteen zones
      {11, 305, 0, false, false},  // other counts: only the three drawn ones
      {11, 0, 0, true, true},
      {11, 0, 1, true, false},  // a pending meeting
      {45, 0, 0, true, false},  // a stage that can't be called
      {m2kit::kLocalVrdSecretNoRow, 0, 0, true, false},  // a count without a row
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.count);
    save_->values[5] = c.count;
    save_->meeting = c.meeting;
    gd_->nowLocation->zone = c.zone;
    // No case uses zone 999, so a zone drawn when the game was started can't match by chance. A
    // drawn case then puts its zone in the middle slot, which shows that the search goes beyond
    // the first.
    for (u32 &z : gd_->secretCallZones) z = 999;
    if (c.drawn) gd_->secretCallZones[1] = c.zone;
    EXPECT_EQ(LocalVrdCallData_CanCall(d, 5), c.callable);
  }
  LocalVrdCallData_Free(d);
}

TEST_F(LocalVrdParts, TheSecretCallersFaceNameAndPromptFollowThePlayersGender) {
  LocalVrdCallData *d = LocalVrdCallData_Create(nullptr, gd_, 0);
  PlayerInfo *info = GetGameDataPlayerInfo(gd_);
  save_->values[5] = 3;  // stage 2: a menu call, face kind 2
  for (u8 sex : {0, 1}) {
    SCOPED_TRACE(sex);
    info->sex = sex;
    save_->flags[5] = 0;
    // Until the caller is known, the name is message 8 for either player.
    EXPECT_EQ(LocalVrdSecret_GetNameMsg(d), 8u);
    save_->flags[5] = 1;
    EXPECT_EQ(LocalVrdSecret_GetNameMsg(d), sex ? 9u : 10u);
    EXPECT_EQ(LocalVrdSecret_GetFacePerson(d), sex ? 6u : 7u);
    // Left uninitialised on purpose of the check: the counts, prompt and topics compared below
    // have to be written by the setup itself.
    LocalVrdPersonSetup s;
    LocalVrdSecret_Setup(&s, nullptr, gd_, d, 0);
    EXPECT_EQ(s.topicCount, 2u);
    // The messages for a male player (sex 0) lie 78 further on, so prompt 16 becomes 94.
    EXPECT_EQ(s.prompt, sex ? 16u : 16u + 78u);
    // The setup comes with work of its own. No person is created from it here, so the test has to
    // release it through the setup's callback.
    s.free(nullptr, nullptr, s.work);
  }
  save_->values[5] = 0;  // stage 0: a short call, no menu
  LocalVrdPersonSetup s;
  LocalVrdSecret_Setup(&s, nullptr, gd_, d, 0);
  EXPECT_EQ(s.topicCount, 0u);
  EXPECT_EQ(s.topics[0], nullptr);
  s.free(nullptr, nullptr, s.work);
  LocalVrdCallData_Free(d);
}

// ---------------------------------------------------------------- faces and the scripted call

class LocalVrdDevice : public LocalVrdScreens {
 protected:
  void SetUp() override {
    LocalVrdScreens::SetUp();
    const LocalVrdCharaSetup setup{LocalVrdGraphic_GetClActUnit(graphic_), GetGameDataPlayerInfo(gd_),
                                   getHollow_RivalData(GameData_GetSaveControl(gd_)), message_, 0};
    chara_ = LocalVrdChara_Create(&setup, 0);
  }
  void TearDown() override {
    // The faces draw through the graphics' actor unit and hold the message system, so they go
    // before either.
    LocalVrdChara_Free(chara_);
    LocalVrdScreens::TearDown();
  }
  // One frame in the process's order: the mode, then the shared pieces.
  u32 Frame(LocalVrdScriptMode *s) {
    // Without a mode only the shared pieces run. The mode's result is kept until the end, so the
    // frame in which it finishes is still carried through to its V-blank.
    const u32 done = s ? LocalVrdScriptMode_Main(s) : 0;
    LocalVrdMessage_Update(message_);
    LocalVrdChara_Update(chara_);
    LocalVrdGraphic_Update(graphic_);
    QJL_WipeMain();
    QJL_VBlankUpdate();
    return done;
  }
  LocalVrdChara *chara_ = nullptr;
};

TEST_F(LocalVrdDevice, TwoFacesStreamIntoTheHiddenBufferAndFourWalkEverySlot) {
  struct Case {
    u32 count;
    std::vector<u32> steps;
  };
  // Both layouts go through states 2 to 6 and return to 6 by way of 9. Only four faces pass
  // through 7 and 8 in between.
  for (const Case &c : {Case{2, {2, 3, 4, 5, 6, 9, 6}}, Case{4, {2, 3, 4, 5, 6, 7, 8, 9, 6}}}) {
    SCOPED_TRACE(c.count);
    // The last slot has no person. The walk must pass over it without a face there, also when the
    // count is four.
    const LocalVrdFaceSlot slots[4] = {{1, 0, 3, 255}, {0, 1, 3, 255}, {2, 2, 3, 255}, {0xFF, 0, 3, 255}};
    LocalVrdChara_Start(chara_, slots, c.count);
    std::vector<u32> steps;
    for (int f = 0; f < 200 && steps.size() < c.steps.size(); f++) {
      // The state is compared across whole frames, so the list holds the state each frame ended in
      // and leaves out frames that changed nothing.
      const u32 before = (u32)chara_->state[1];
      Frame(nullptr);
      if ((u32)chara_->state[1] != before) steps.push_back((u32)chara_->state[1]);
    }
    EXPECT_EQ(steps, c.steps);
    EXPECT_TRUE(LocalVrdChara_IsReady(chara_));
    EXPECT_EQ(chara_->faces[3], nullptr) << "person 0xFF gets no face";
    // The first pass wrote buffer 1; the player (male) is person 0.
    const m2kit::Bytes probe = {s_HW_BG_VRAM[0x10000 + 0xC000], s_HW_BG_VRAM[0x28000 + 0xC000]};
    EXPECT_EQ(probe[0], m2kit::kLocalVrdPersonPixel(1, chara_->faces[0]->pictureFlag) & 0xFF);
  }
}

TEST_F(LocalVrdDevice, AScriptedCallTalksPlaysItsSoundAndHangsUp31FramesAfterItsLastCommand) {
  LocalVrdScriptMode *s = LocalVrdScriptMode_Create(0, nullptr, gd_, 1, chara_);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->faceCount, 2u);
  EXPECT_EQ(s->commandCount, 4u);
  std::string talk;
  int frames = 0, inState3 = 0;
  bool hungUp = false;
  while (frames < 2000) {
    // Taken before the frame, so that a change made by the frame can be told from the state it
    // began in.
    const u32 state = s->state;
    if (Frame(s)) break;
    // Only the first talk is copied, in the first frame its stream exists; the text buffer may
    // hold something else later.
    if (message_->stream && talk.empty())
      for (u32 i = 0; i < QJL_StrBufGetCharCount(message_->text); i++)
        talk.push_back((char)QJL_StrBufGetStringPtr(message_->text)[i]);
    // The talk prints and pauses for its key.
    if (message_->stream) Keys(KEY_A, KEY_A);
    else Keys(0, 0);
    // Counts the frames that began in state 3. The one that moves on to state 4 is among them,
    // which makes 31 + 1 = 32.
    if (state == 3) inState3++;
    if (state == 3 && s->state == 4) hungUp = true;
    frames++;
  }
  EXPECT_LT(frames, 2000);
  EXPECT_EQ(talk, "S1-1") << "message 1 of the script's own file, the parameter taken modulo 256";
  EXPECT_TRUE(hungUp);
  EXPECT_EQ(inState3, 32) << "31 frames of waiting, the hang-up in the 32nd";
  EXPECT_TRUE(LocalVrdChara_IsReady(chara_));
  LocalVrdScriptMode_Free(s);
}

TEST_F(LocalVrdDevice, AScriptWhoseFirstCommandEndsStillWipesAndHangsUp) {
  LocalVrdScriptMode *s = LocalVrdScriptMode_Create(0, nullptr, gd_, 2, chara_);
  int frames = 0;
  while (frames < 500 && !Frame(s)) frames++;
  EXPECT_LT(frames, 500);
  LocalVrdScriptMode_Free(s);
  // A script past the archive has no faces and ends without hanging.
  s = LocalVrdScriptMode_Create(0, nullptr, gd_, 40, chara_);
  frames = 0;
  while (frames < 500 && !Frame(s)) frames++;
  EXPECT_LT(frames, 500);
  LocalVrdScriptMode_Free(s);
}

} // namespace local_vrd_parts_test

namespace local_vrd_parts_test {

// ---------------------------------------------------------------- calls with a person

struct Caller {
  // Handed to the callbacks as their work pointer; it has to outlive the person created with it.
  int greetings = 0, chats = 0;
  bool endInGreeting = false;
};
// Returning 1 finishes the step, so one call makes one greeting. When asked to, it ends the whole
// call from here, before any prompt or menu.
static u32 CallerGreet(LocalVrdPerson *p, LocalVrdCallObjects *, void *work) {
  auto *c = (Caller *)work;
  c->greetings++;
  if (c->endInGreeting) LocalVrdPerson_End(p);
  return 1;
}
static u32 CallerChat(LocalVrdPerson *, LocalVrdCallObjects *, void *work) {
  ((Caller *)work)->chats++;
  return 1;
}
// Leaves the call through LocalVrdPerson_End. Without a topic that does this, the call would go
// back to its prompt after every choice.
static u32 CallerBye(LocalVrdPerson *p, LocalVrdCallObjects *, void *) {
  LocalVrdPerson_End(p);
  return 1;
}

class LocalVrdCall : public LocalVrdDevice {
 protected:
  void SetUp() override {
    LocalVrdDevice::SetUp();
    data_ = LocalVrdCallData_Create(nullptr, gd_, 0);
    const LocalVrdFaceSlot slots[4] = {{1, 0, 3, 255}, {0, 0, 3, 255}, {0xFF, 0, 3, 255}, {0xFF, 0, 3, 255}};
    LocalVrdChara_Start(chara_, slots, 2);
    // The faces stream in over several frames, so the tests start only once they are ready. The
    // cap keeps a stuck load from hanging the setup.
    for (int f = 0; f < 100 && !LocalVrdChara_IsReady(chara_); f++) Frame(nullptr);
    // Filled in last, since it gathers pointers the fixtures own. A person uses them for as long
    // as it lives.
    objects_ = {message_, chara_, LocalVrdGraphic_GetClActUnit(graphic_), data_};
  }
  void TearDown() override {
    LocalVrdCallData_Free(data_);
    LocalVrdDevice::TearDown();
  }
  // Runs the call; `menu` answers each menu as it opens with the keys to
  // press. The talks started, in order.
  std::vector<std::string> Run(LocalVrdPerson *p, const std::vector<u32> &menus) {
    std::vector<std::string> talks;
    size_t menu = 0;
    bool talking = false;
    for (int f = 0; f < 3000 && !LocalVrdPerson_IsEnd(p); f++) {
      u32 keys = 0;
      // Each frame with an open menu uses up one answer, so an answer must choose by itself:
      // KEY_DOWN | KEY_A moves and chooses in one frame, while KEY_DOWN alone would leave the A
      // for the next entry.
      if (p->menu && p->menu->state == 0 && menu < menus.size()) keys = menus[menu++];
      Keys(keys, keys);
      LocalVrdPerson_Main(p);
      // Released before Frame updates the messages, so a key meant for the menu never reaches a
      // talk.
      Keys(0, 0);
      // A talk is recorded when a stream appears after a frame without one. Later frames of the
      // same talk add nothing.
      if (message_->stream && !talking) {
        std::string t;
        for (u32 i = 0; i < QJL_StrBufGetCharCount(message_->text); i++)
          t.push_back((char)QJL_StrBufGetStringPtr(message_->text)[i]);
        talks.push_back(t);
      }
      talking = message_->stream != nullptr;
      Frame(nullptr);
    }
    return talks;
  }
  LocalVrdCallData *data_ = nullptr;
  LocalVrdCallObjects objects_{};
};

TEST_F(LocalVrdCall, ThePromptComesBackAfterEachTopicAndTheMenuKeepsTheLastChoice) {
  GCTX_HIDSetUsingTouch(FALSE);
  Caller c;
  LocalVrdPersonSetup s{};
  s.work = &c;
  s.greeting = CallerGreet;
  s.topics[0] = CallerChat;
  s.topics[1] = CallerBye;
  s.labels[0] = 56;
  s.labels[1] = 57;
  s.topicCount = 2;
  s.prompt = 5;
  s.msgData = LocalVrdMessage_GetTalkMsgData(message_);
  LocalVrdPerson *p = LocalVrdPerson_Create(&s, &objects_, 0);
  // The first menu chooses the chat; the second opens on it and goes down to goodbye.
  const std::vector<std::string> talks = Run(p, {KEY_A, KEY_DOWN | KEY_A});
  EXPECT_TRUE(LocalVrdPerson_IsEnd(p));
  EXPECT_EQ(c.greetings, 1);
  EXPECT_EQ(c.chats, 1);
  EXPECT_EQ(talks, (std::vector<std::string>{"T5", "T5"})) << "the prompt before each menu";
  EXPECT_EQ(p->selected, 1u);
  LocalVrdPerson_Free(p);
  // A greeting that ends the call skips the prompt and the menu.
  Caller whole;
  whole.endInGreeting = true;
  s.work = &whole;
  p = LocalVrdPerson_Create(&s, &objects_, 0);
  EXPECT_TRUE(Run(p, {}).empty());
  EXPECT_TRUE(LocalVrdPerson_IsEnd(p));
  EXPECT_EQ(whole.greetings, 1);
  LocalVrdPerson_Free(p);
}

TEST_F(LocalVrdCall, TheSecretCallersCallsCountTheirChatsAndRedrawTheZones) {
  GCTX_HIDSetUsingTouch(FALSE);
  // Hence the numbers below: greeting 10 + 78 = 88, prompt 16 + 78 = 94, goodbye 14 + 78 = 92, and
  // the chat at count 3 is 20 + 3 + 78 = 101.
  GetGameDataPlayerInfo(gd_)->sex = 0;  // a male player hears m + 78
  save_->flags[5] = 1;
  struct Case {
    u8 count;
    std::vector<u32> menus;
    u8 countAfter;
    bool redrawn;
    std::vector<std::string> talks;
  };
  const Case cases[] = {
      // Stage 0, a short call: its chat (20 + 0), the count up, the zones kept.
      {0, {}, 1, false, {"T98"}},
      // Stage 2 by the menu: goodbye (B) without a chat, then the chat.
      {3, {KEY_B}, 3, true, {"T88", "T94", "T92"}},
      {3, {KEY_A}, 4, true, {"T88", "T94", "T101", "T92"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.count);
    // The count must be in place before the setup, which picks the stage, and with it the kind of
    // call, from it.
    save_->values[5] = c.count;
    // Recognisable values: if the first zone is no longer 900 after the call, the zones were drawn
    // again.
    for (u32 i = 0; i < 3; i++) gd_->secretCallZones[i] = 900 + i;
    LocalVrdPersonSetup s;
    LocalVrdSecret_Setup(&s, LocalVrdMessage_GetTalkMsgData(message_), gd_, data_, 0);
    LocalVrdPerson *p = LocalVrdPerson_Create(&s, &objects_, 0);
    EXPECT_EQ(Run(p, c.menus), c.talks);
    EXPECT_TRUE(LocalVrdPerson_IsEnd(p));
    EXPECT_EQ(save_->values[5], c.countAfter);
    EXPECT_EQ(gd_->secretCallZones[0] != 900, c.redrawn);
    LocalVrdPerson_Free(p);
  }
}

} // namespace local_vrd_parts_test

namespace local_vrd_parts_test {

TEST_F(LocalVrdParts, TheTimeOfDayTurnsAtTheSeasonsLightHours) {
  const u32 season = GameData_GetSeason(gd_);
  const u32 h0 = GetLightChangeHoursForSeasons(season, 0), h2 = GetLightChangeHoursForSeasons(season, 2),
            h3 = GetLightChangeHoursForSeasons(season, 3);
  // The cases rely on this order: h2 - 1 has to fall in the first span and h3 - 1 in the second.
  ASSERT_LT(h0, h2);
  ASSERT_LT(h2, h3);
  struct Case {
    u32 hour, time;
  };
  for (const Case &c : {Case{h0, 0}, Case{h2 - 1, 0}, Case{h2, 1}, Case{h3 - 1, 1}, Case{h3, 2}, Case{23, 2}}) {
    // Plays a finished clock read: the new date and time are put where a pending read leaves them,
    // and ReadDone makes them current. Setting the hour alone would bypass the cache's own path.
    sRTCCache.reading = 1;
    sRTCCache.readDate = {26, 5, 5, 0};
    sRTCCache.readTime = {c.hour, 0, 0};
    RTCCache_ReadDone(0, &sRTCCache);
    EXPECT_EQ(LocalVrdUtil_GetTime(gd_), c.time) << c.hour;
  }
}

TEST_F(LocalVrdScreens, TheReturnBarTakesBOrItsFirstRectangleOnlyWhileActive) {
  LocalVrdReturnBar *bar = LocalVrdReturnBar_Create(LocalVrdGraphic_GetClActUnit(graphic_), 0);
  struct Case {
    bool active;
    bool touch;
    u16 x, y;
    u32 keys;
    bool pressed;
  };
  const Case cases[] = {
      {true, true, 240, 180, 0, true},      // the bar's own rectangle
      {true, true, 5, 5, 0, false},         // the table's second rectangle
      {true, true, 5, 5, KEY_B, true},      // ... with B in the same frame
      {true, false, 0, 0, KEY_A, false},
      {false, true, 240, 180, KEY_B, false},  // inactive
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.x + c.keys);
    // One bar serves all the cases, so the last case's press is cleared by hand.
    bar->pressed = 0;
    LocalVrdReturnBar_SetActive(bar, c.active);
    Touch(c.touch, c.x, c.y);
    Keys(c.keys, c.keys);
    LocalVrdReturnBar_Main(bar);
    Touch(false);
    Keys(0, 0);
    EXPECT_EQ(LocalVrdReturnBar_IsPressed(bar) != 0, c.pressed);
  }
  LocalVrdReturnBar_Free(bar);
}

TEST_F(LocalVrdScreens, AKeyWaitTalkClosesOnlyOnceItsEndIsAllowed) {
  LocalVrdMessage_OpenTalkWindow(message_, 0);
  ASSERT_TRUE(message_->talkWindow);
  EXPECT_EQ(BmpWin_GetPosY(message_->talkWindow), 1) << "the first talk put it at the top";
  // The second talk asks for the other place, but an open window isn't moved.
  LocalVrdMessage_OpenTalkWindow(message_, 1);
  EXPECT_EQ(BmpWin_GetPosY(message_->talkWindow), 1) << "and there it stays";
  LocalVrdMessage_StartTalk(message_, LocalVrdMessage_GetTalkMsgData(message_), 3, 1);
  for (int f = 0; f < 200 && !LocalVrdMessage_IsTalkDone(message_); f++) LocalVrdMessage_Update(message_);
  ASSERT_TRUE(LocalVrdMessage_IsTalkDone(message_));
  for (int f = 0; f < 20; f++) {
    // A and B alternate as fresh presses for 20 frames, so the talk is held back by the missing
    // permission and not by a missing key.
    Keys(f % 2 ? KEY_A : KEY_B, 0);
    LocalVrdMessage_Update(message_);
  }
  EXPECT_FALSE(LocalVrdMessage_IsTalkFinished(message_)) << "held until allowed";
  LocalVrdMessage_AllowTalkEnd(message_);
  // The loop ended with A pressed. It is released first, so that the permission alone is seen not
  // to close the talk.
  Keys(0, 0);
  LocalVrdMessage_Update(message_);
  EXPECT_FALSE(LocalVrdMessage_IsTalkFinished(message_)) << "and then until a key";
  Keys(KEY_A, 0);
  LocalVrdMessage_Update(message_);
  Keys(0, 0);
  EXPECT_TRUE(LocalVrdMessage_IsTalkFinished(message_));
}

} // namespace local_vrd_parts_test
