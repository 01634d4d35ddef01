// The link application's widget kit and shell: the motion records, the
// colour blend, the tags, the sequence stack and the scene slot on their
// own; then the application run as a process: the top menu's cursor, its
// notes and the entry it comes back on, the leaving entry from the start
// menu ending in a reset, a broken main save showing only its message, a
// refused decision, the small menu's answers and the print modes; and the
// link networking's checks without a partner.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include "game_system_fixture.h"
#include "hid_frames.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/key_data_save.h"
#include "m2/key_system.h"
#include "m2/net_layer.h"
#include "m2/event_irc.h"
#include "m2/game_system.h"
#include "m2/proc.h"
#include "m2/save_control.h"
#include "m2/services.h"
#include "m2/strbuf.h"
#include "m2/wipe.h"
#include "m2_test.h"
#include "sound_system_fixture.h"

namespace key_system_test {
namespace {

namespace qz = QZ_NS;

// ---------------------------------------------------------------- motion and colour

TEST(KeySystemMotion, ATweenStepsByTruncatedFractionsAndLandsOnItsEndInItsLastUpdate) {
  qz::KeySystemTween t{};
  // Ten pixels over four updates would be 2.5, 5, 7.5 and 10; the fraction is cut off, so 2, 5, 7
  // and 10 are read back.
  qz::KeySystemTween_Init(&t, 0, 0, 10, 0, 4);
  std::vector<s16> xs;
  std::vector<bool> done;
  for (int i = 0; i < 4; i++) {
    // The position is read after the update, so the update that answers TRUE is also the one whose
    // position is the end point.
    done.push_back(qz::KeySystemTween_Update(&t) != FALSE);
    s16 x = 0, y = 0;
    qz::KeySystemTween_GetPos(&t, &x, &y);
    xs.push_back(x);
  }
  EXPECT_EQ(xs, (std::vector<s16>{2, 5, 7, 10}));
  EXPECT_EQ(done, (std::vector<bool>{false, false, false, true}));
  // Backwards and a single frame.
  qz::KeySystemTween_Init(&t, 10, 20, 0, 0, 1);
  EXPECT_TRUE(qz::KeySystemTween_Update(&t));
  s16 x = 0, y = 0;
  qz::KeySystemTween_GetPos(&t, &x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
}

// The steps an accelerated move takes along x, its last one landing on the end.
std::vector<int> KeySystemAccelSteps(FX_fx32 speed, int frames, s16 *lastX, s16 *lastY) {
  // The path is fixed: 100 pixels along x with y staying at 0. The caller varies the start speed
  // and the number of updates.
  qz::KeySystemAccelMove m{};
  qz::KeySystemAccelMove_Init(&m, 0, 0, 100, 0, speed, frames);
  std::vector<int> steps;
  s16 prev = 0;
  for (int i = 0; i < frames; i++) {
    const bool finished = qz::KeySystemAccelMove_Update(&m) != FALSE;
    EXPECT_EQ(finished, i == frames - 1) << "update " << i;
    s16 x = 0, y = 0;
    qz::KeySystemAccelMove_GetPos(&m, &x, &y);
    // GetPos gives absolute positions, so a step is the difference from the position before. The
    // steps add up to the whole distance once the last update has landed.
    steps.push_back(x - prev);
    prev = x;
    *lastX = x, *lastY = y;
  }
  return steps;
}

TEST(KeySystemMotion, AnAcceleratedMoveSpeedsUpFromRestOrSlowsToRestAndEndsOnItsPoint) {
  // The speed is fixed point with 12 fraction bits, so 20 * 4096 is 20 pixels a frame: twice the
  // distance, 2 * 100, over 10 frames.
  struct Case {
    FX_fx32 speed;
    bool speedsUp;
  };
  // Speed 0 starts at rest; 2d/n (20 pixels a frame over 10 frames) ends at rest.
  for (const Case &c : {Case{0, true}, Case{20 * 4096, false}}) {
    s16 x = 0, y = 0;
    // The first and the ninth step are compared below, because the tenth would also carry whatever
    // rounding left over.
    const std::vector<int> steps = KeySystemAccelSteps(c.speed, 10, &x, &y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 0);
    // The first nine steps are the motion; the tenth only snaps to the end.
    if (c.speedsUp)
      EXPECT_LT(steps[0], steps[8]) << "speed " << c.speed;
    else
      EXPECT_GT(steps[0], steps[8]) << "speed " << c.speed;
  }
}

// ---------------------------------------------------------------- tags, stack and scene slot

TEST(KeySystemTags, FiveEntriesTheFirstOfANameWinsAndAMissingNameReadsZero) {
  qz::KeySystemTags tags{};
  qz::KeySystemTags_Init(&tags, 0);
  qz::KeySystemTags_Set(&tags, "MAN", 2);
  qz::KeySystemTags_Set(&tags, "MAN", 3);  // a second entry, not a replacement
  EXPECT_EQ(qz::KeySystemTags_Get(&tags, "MAN"), 2);
  // Remove takes out one entry, the first with that name. The entry holding 3 had been hidden
  // behind it and is now the one found.
  qz::KeySystemTags_Remove(&tags, "MAN");
  EXPECT_EQ(qz::KeySystemTags_Get(&tags, "MAN"), 3);
  qz::KeySystemTags_Remove(&tags, "MAN");
  EXPECT_FALSE(qz::KeySystemTags_Has(&tags, "MAN"));
  // A missing name and a stored 0 give the same answer here; Has is what tells them apart.
  EXPECT_EQ(qz::KeySystemTags_Get(&tags, "MAN"), 0);
  // Both MAN entries are gone by now, so all five places are free: the names 0 to 4 take them with
  // the values 10 to 14, and the name 5 with 15 is dropped without an error.
  for (s32 i = 0; i < 6; i++) qz::KeySystemTags_Set(&tags, std::to_string(i).c_str(), i + 10);
  EXPECT_EQ(qz::KeySystemTags_Get(&tags, "4"), 14);
  EXPECT_FALSE(qz::KeySystemTags_Has(&tags, "5")) << "a sixth tag finds no room";
  qz::KeySystemTags_Clear(&tags);
  EXPECT_FALSE(qz::KeySystemTags_Has(&tags, "0"));
}

// Written by both sequence functions: the letter tells which one ran, the number the state it was
// run with.
std::vector<std::string> gKeySystemSeqLog;

// Logs the state before raising it, so the first run after a push writes A0 and a later one A1.
// The state belongs to the stack entry and is reached through the pointer.
void KeySystemSeqA(qz::KeySystemSeq *, u32 *state, qz::KeySystemWork *) {
  gKeySystemSeqLog.push_back("A" + std::to_string(*state));
  ++*state;
}
void KeySystemSeqB(qz::KeySystemSeq *, u32 *state, qz::KeySystemWork *) {
  gKeySystemSeqLog.push_back("B" + std::to_string(*state));
  ++*state;
}

// Lends the blend, stack and scene cases a game system with its heaps, and clears the sequence
// log, which as a global outlives a single case.
class KeySystemStack : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    gKeySystemSeqLog.clear();
  }
  static constexpr qz::HeapID kHeap = (qz::HeapID)qz::GAMESYS_HEAP;
};

TEST_F(KeySystemStack, TheBlendGivesTheSecondColourAtAngleZeroAndTheFirstAtTheHalfTurn) {
  const u16 a = 0x001F, b = 0x7C00;  // red, blue
  EXPECT_EQ(qz::KeySystem_BlendRGB(a, b, 0), b);
  EXPECT_EQ(qz::KeySystem_BlendRGB(a, b, 0x8000), a);
  // The quarter turn weighs both by half, the shift rounding down: 31 - 16, 0 + 15.
  const u16 mid = qz::KeySystem_BlendRGB(a, b, 0x4000);
  // Half of 31 is 15.5. Rounding the shift down makes red 31 - 16 = 15 and blue 0 + 15 = 15, so
  // neither channel reaches 16.
  EXPECT_EQ(mid & 0x1F, 15);
  EXPECT_EQ(mid >> 10 & 0x1F, 15);
  // The colours use 15 bits, five for each channel; the top bit has to stay clear in the result.
  EXPECT_EQ(mid & 0x8000, 0);
}

TEST_F(KeySystemStack, APushedSequenceRunsAndItsCallerResumesAtTheStateItLeft) {
  // Room for three entries, so the highest value top can reach is 2. The two test functions ignore
  // their work argument, which is why null will do for it.
  qz::KeySystemSeq *s = qz::KeySystemSeq_Create(3, nullptr, nullptr, kHeap);
  EXPECT_TRUE(qz::KeySystemSeq_IsEmpty(s));
  qz::KeySystemSeq_Push(s, KeySystemSeqA);  // an empty bottom is filled in place
  EXPECT_EQ(s->top, 0);
  qz::KeySystemSeq_Run(s);
  // The stack is no longer empty, so this goes above the first function, whose entry keeps the
  // state 1 its run left behind.
  qz::KeySystemSeq_Push(s, KeySystemSeqB);
  qz::KeySystemSeq_Run(s);
  // Added to the state of the running entry: B's first run left 1, and 1 + 5 gives the B6 in the
  // log.
  qz::KeySystemSeq_AddState(s, 5);
  qz::KeySystemSeq_Run(s);
  EXPECT_TRUE(qz::KeySystemSeq_IsCurrent(s, KeySystemSeqB));
  // Uncovers the first function again. Its next run logs A1 and not A0, which shows that the push
  // did not restart it.
  qz::KeySystemSeq_Pop(s);
  qz::KeySystemSeq_Run(s);
  EXPECT_EQ(gKeySystemSeqLog, (std::vector<std::string>{"A0", "B0", "B6", "A1"}));
  // Past its capacity a push is refused and the top stays.
  qz::KeySystemSeq_Push(s, KeySystemSeqB);
  // The pushes raise top from 0 to 1 and then 2. The third would need a fourth entry, so it is
  // refused and B stays current.
  qz::KeySystemSeq_Push(s, KeySystemSeqB);
  qz::KeySystemSeq_Push(s, KeySystemSeqA);
  EXPECT_EQ(s->top, 2);
  EXPECT_TRUE(qz::KeySystemSeq_IsCurrent(s, KeySystemSeqB));
  // Popping to a function stops on it, or at the bottom.
  qz::KeySystemSeq_PopTo(s, KeySystemSeqA);
  // Two entries were dropped on the way down: both copies of B above the first function.
  EXPECT_EQ(s->top, 0);
  qz::KeySystemSeq_Pop(s);  // the bottom empties but stays the top
  EXPECT_EQ(s->top, 0);
  EXPECT_TRUE(qz::KeySystemSeq_IsEmpty(s));
  qz::KeySystemSeq_Free(s);
}

// The order in which the slot calls its four routines; cleared by hand inside the case, not by the
// fixture.
std::vector<std::string> gKeySystemSceneLog;
// The answer of the main routine. While it is false the scene counts as still running; true lets
// the next update show it.
bool gKeySystemSceneReady = false;

void KeySystemTestSceneInit(qz::KeySystemWork *, qz::HeapID) { gKeySystemSceneLog.push_back("init"); }
BOOL KeySystemTestSceneMain(qz::KeySystemWork *) {
  gKeySystemSceneLog.push_back("main");
  return gKeySystemSceneReady;
}
void KeySystemTestSceneExit(qz::KeySystemWork *) { gKeySystemSceneLog.push_back("exit"); }
void KeySystemTestSceneAfter(qz::KeySystemWork *) { gKeySystemSceneLog.push_back("after"); }

TEST_F(KeySystemStack, TheSceneSlotStartsOnlyWhenIdleEndsOnRequestAndAbortsOnlyAShownScene) {
  gKeySystemSceneLog.clear();
  gKeySystemSceneReady = false;
  const qz::KeySystemSceneFuncs funcs = {KeySystemTestSceneInit, KeySystemTestSceneMain, KeySystemTestSceneExit,
                                         KeySystemTestSceneAfter};
  // Were the second start accepted, these null routines would take the place of the logging ones
  // and the log would come out short.
  const qz::KeySystemSceneFuncs other = {nullptr, nullptr, nullptr, nullptr};
  qz::KeySystemScene *s = qz::KeySystemScene_Create(nullptr, kHeap);
  qz::KeySystemScene_Start(s, &funcs, kHeap);
  qz::KeySystemScene_Start(s, &other, kHeap);  // ignored: not idle
  // The main routine answers FALSE here, so the slot stays busy after this update.
  qz::KeySystemScene_Update(s);
  EXPECT_FALSE(qz::KeySystemScene_IsIdle(s));
  // A request kept for later would end the scene as soon as it was ready; the SHOWN state below
  // shows that it was dropped.
  qz::KeySystemScene_RequestEnd(s);  // ignored while running
  gKeySystemSceneReady = true;
  qz::KeySystemScene_Update(s);
  EXPECT_EQ(s->state, (u32)qz::KEYSYS_SCENE_SHOWN);
  // IsIdle is also true for a scene that is shown, though its state is not IDLE. It says that
  // nothing is in progress, not that the slot is empty.
  EXPECT_TRUE(qz::KeySystemScene_IsIdle(s));
  qz::KeySystemScene_RequestEnd(s);
  // Brings the slot back to IDLE. By now the exit routine and after it the fourth one have been
  // called, once each.
  qz::KeySystemScene_Update(s);
  EXPECT_EQ(s->state, (u32)qz::KEYSYS_SCENE_IDLE);
  EXPECT_EQ(gKeySystemSceneLog, (std::vector<std::string>{"init", "main", "main", "exit", "after"}));
  // Abort: only a shown scene, and without its fourth routine.
  gKeySystemSceneLog.clear();
  // The slot is empty, so this adds nothing to the log, which would otherwise start with an exit.
  qz::KeySystemScene_Abort(s);
  qz::KeySystemScene_Start(s, &funcs, kHeap);
  // The ready flag is still true from the first half, so a single update is enough to show the
  // scene and make it one that can be aborted.
  qz::KeySystemScene_Update(s);
  qz::KeySystemScene_Abort(s);
  EXPECT_EQ(s->state, (u32)qz::KEYSYS_SCENE_IDLE);
  EXPECT_EQ(gKeySystemSceneLog, (std::vector<std::string>{"init", "main", "exit"}));
  qz::KeySystemScene_Free(s);
}

// ---------------------------------------------------------------- the application as a process

BOOL KeySystemRefuse(u32, void *) { return FALSE; }

// Runs the application through a process manager, one Frame for each game frame. A case calls
// Start, waits with AtTopMenu, presses keys through Frame, looks at the application's work through
// Work, and finishes with Ends.
class KeySystemApp : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    UseBagScreens();
    for (const char *a : {"a/2/7/7", "a/0/0/3", "a/1/9/5"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    m2test::StartSoundLibrary();  // the application's music
    // A fatal assertion inside a helper returns from that helper alone, so it is checked here.
    // Returning before sound_ is set keeps TearDown from ending a library that did not start.
    if (HasFatalFailure()) return;
    sound_ = true;
    hid_ = m2test::QuietInput();
    qz::GCTX_HIDSetUsingTouch(FALSE);
    procs_ = qz::QJL_ProcMgrCreate(qz::GAMESYS_HEAP);
    // Measured once the sound library and the process manager exist, so that what they hold does
    // not look like a leak of the application.
    free1_ = qz::QJL_HeapGetFreeSize(1);
    // Both logs are globals shared by the cases. What an earlier one left would spoil the checks
    // for no reset and for the exact sounds.
    m2test::gResetFrom.clear();
    m2test::gSounds.clear();
  }
  void TearDown() override {
    // The process manager goes first, while the sound library and the heaps of the base fixture
    // are still there.
    if (procs_) qz::QJL_ProcMgrFree(procs_);
    if (sound_) m2test::EndSoundLibrary();
    CreatureGameSystemTest::TearDown();
  }
  // The keys count as pressed and as typed for one update and are then cleared, so a later frame
  // without keys reads none. The result tells whether a process is still running.
  bool Frame(u32 keys = 0) {
    qz::QJL_HIDSetPressedKeys(hid_, keys, keys);
    qz::QJL_HIDSetTypedKeys(hid_, keys, keys);
    const bool running = qz::QJL_ProcMgrUpdate(procs_) != 0;
    // Fades advance here and not in the process, so an application that waits for one needs these
    // whole frames to get on.
    qz::QJL_WipeMain();
    qz::QJL_VBlankUpdate();
    qz::QJL_HIDSetPressedKeys(hid_, 0, 0);
    qz::QJL_HIDSetTypedKeys(hid_, 0, 0);
    return running;
  }
  // Null once no process is current. Ask again after a frame in which the application may have
  // ended, as its work goes with it.
  qz::KeySystemWork *Work() { return procs_->current ? (qz::KeySystemWork *)procs_->current->work : nullptr; }
  void Start(qz::KeySystemParam *p) {
    // The process is given the address of the parameter, so that has to outlive the run; this is
    // why param_ is a member of the fixture.
    qz::QJL_ProcMgrQueueProc(procs_, -1, &qz::VELMORA_LINK_PROC_FUNCTIONS, p);
    Frame();
  }
  // Frames without keys until the top menu waits for the player.
  bool AtTopMenu(int frames = 300) {
    for (int n = 0; n < frames; n++) {
      qz::KeySystemWork *w = Work();
      // The menu sequence above the top sequence (which pushed it in its
      // state 2), reading the list.
      if (w && w->list && w->scene->state == qz::KEYSYS_SCENE_SHOWN && !qz::QJL_FadeIsRunning() &&
          w->list->state == qz::KEYSYS_LIST_CHOOSING && !w->bg->fadeKind && w->seq->top == 1 &&
          w->seq->entries[0].state == 3 && w->seq->entries[1].state == 1)
        return true;
      // The application ended before its menu came up. Further frames could not bring it, so the
      // wait fails at once.
      if (!Frame()) return false;
    }
    return false;
  }
  // Runs to the end of the process; a reset counts as its end.
  bool Ends(int frames = 600) {
    try {
      // A reset leaves Frame as a Terminated exception instead of a result, which is why the loop
      // stands inside the try.
      for (int n = 0; n < frames; n++)
        if (!Frame()) return true;
    } catch (const m2test::Terminated &) {
      return true;
    }
    return false;
  }
  std::string Text(qz::QJL_StrBuf *s) {
    std::string out;
    const u32 n = qz::QJL_StrBufGetCharCount(s);
    // Cuts each character code down to a char. That is enough for the plain ASCII texts the cases
    // compare.
    for (u32 i = 0; i < n; i++) out.push_back((char)qz::QJL_StrBufGetStringPtr(s)[i]);
    return out;
  }
  qz::KeySystemParam param_{};
  bool sound_ = false;
  qz::QJL_HID *hid_ = nullptr;
  qz::QJL_ProcMgr *procs_ = nullptr;
  u32 free1_ = 0;
};

TEST_F(KeySystemApp, TheTopMenuWrapsItsCursorShowsEachEntrysNoteAndReopensOnTheEntryLeft) {
  param_ = {qz::KEYSYS_MODE_START_MENU, qz::GSYS_GetGameData(&sys_), 0};
  Start(&param_);
  ASSERT_TRUE(AtTopMenu());
  qz::KeySystemWork *w = Work();
  EXPECT_EQ(Text(w->titleWin->text), "Link");
  // The notes follow the entries in order: L72 belongs to entry 0, L74 to entry 2 and L75 to entry
  // 3.
  EXPECT_EQ(Text(w->infoWin->text), "L72");
  Frame(qz::KEY_UP);  // from the first entry to the last
  EXPECT_EQ(qz::KeySystemList_GetCursor(w->list), 3);
  EXPECT_EQ(Text(w->infoWin->text), "L75");
  Frame(qz::KEY_DOWN);
  // The first press wraps from 3 to 0 and this one goes on to 1.
  Frame(qz::KEY_DOWN);  // from the last back to the first, then on
  EXPECT_EQ(qz::KeySystemList_GetCursor(w->list), 1);
  Frame(qz::KEY_DOWN);
  EXPECT_EQ(Text(w->infoWin->text), "L74");
  Frame(qz::KEY_A);  // the radar transfer
  ASSERT_EQ(w->list->state, (u32)qz::KEYSYS_LIST_CONFIRMING);
  // 18 updates of blinking, then the entry is decided in the next.
  for (int n = 0; n < 18; n++) Frame();
  // The state changes one update before IsDecided answers TRUE, so a caller that tests the state
  // would act a frame too early.
  EXPECT_EQ(w->list->state, (u32)qz::KEYSYS_LIST_DECIDED);
  EXPECT_FALSE(qz::KeySystemList_IsDecided(w->list));
  Frame();
  // The flow may already have freed the list in the frame that decided it, so a null list counts
  // as decided too.
  ASSERT_TRUE(w->list == nullptr || qz::KeySystemList_IsDecided(w->list));
  // The radar transfer asks first; B answers no.
  for (int n = 0; n < 300 && !w->menu; n++) Frame();
  ASSERT_NE(w->menu, nullptr);
  // B goes down on the odd frames and is up on the even ones, so each press is a new one even if
  // the menu is not ready for the first. The loop stops as soon as the menu is gone.
  for (int n = 0; n < 30 && w->menu; n++) Frame(n % 2 ? qz::KEY_B : 0u);
  ASSERT_TRUE(AtTopMenu()) << "the flow comes back to the top menu";
  EXPECT_EQ(qz::KeySystemList_GetCursor(w->list), 2) << "on the entry it left";
  // The tag carried the entry to come back to. A tag left behind would win over a later one of the
  // same name, as the first entry found is the one read.
  EXPECT_FALSE(qz::KeySystemTags_Has(&w->tags, "MAN")) << "the tag is read once";
  // The radar transfer's fades ran through, back to the top menu's look.
  EXPECT_EQ(std::memcmp(w->bg->mainColours, w->bg->pal[0], sizeof(w->bg->mainColours)), 0);
  // B takes the leaving entry: the application ends without a reset.
  Frame(qz::KEY_B);
  // B alone moves the cursor from entry 2 to the last one, without passing the entry between by
  // keys.
  EXPECT_EQ(qz::KeySystemList_GetCursor(w->list), 3);
  ASSERT_TRUE(Ends());
  // This run was given a parameter. The case below starts without one, and there the same entry
  // ends in a reset.
  EXPECT_TRUE(m2test::gResetFrom.empty());
  EXPECT_EQ(qz::QJL_HeapGetFreeSize(1), free1_) << "the heap comes back whole";
}

TEST_F(KeySystemApp, FromTheStartMenuWithoutAParameterTheLeaveEntryEndsInAReset) {
  Start(nullptr);
  ASSERT_TRUE(AtTopMenu());
  // Nothing was passed in, so the application had to provide a parameter of its own; the field
  // named zero holds its mode.
  ASSERT_NE(Work()->param, nullptr);
  EXPECT_EQ(Work()->param->zero, (s32)qz::KEYSYS_MODE_START_MENU);
  Frame(qz::KEY_B);
  ASSERT_TRUE(Ends());
  EXPECT_EQ(m2test::gResetFrom, "KeySystem_ProcExit");
}

TEST_F(KeySystemApp, ABrokenMainSaveShowsOnlyItsMessageAndEnds) {
  qz::SaveControl *save = qz::GameData_GetSaveControl(qz::GSYS_GetGameData(&sys_));
  ASSERT_NE(save, nullptr);
  // The error is set straight in the save control, before the start, so that the application finds
  // it when it looks.
  save->errors |= qz::SAVE_ERROR_MAIN_BROKEN;
  param_ = {qz::KEYSYS_MODE_START_MENU, qz::GSYS_GetGameData(&sys_), 0};
  Start(&param_);
  bool shown = false, listed = false;
  for (int n = 0; n < 600 && Work(); n++) {
    qz::KeySystemWork *w = Work();
    // Remembered over all the frames: a list that came up for one frame and went again would still
    // fail the case.
    listed = listed || w->list;
    if (w->msgWin && Text(w->msgWin->text) == "The save is broken.") shown = true;
    // A goes down in frames 7, 15, 23 and so on, with seven frames without keys between, so that
    // it is a new press when the message waits for one.
    if (!Frame(n % 8 == 7 ? (u32)qz::KEY_A : 0u)) break;
  }
  // Taken back before the checks, so that the save is as it was whether they pass or not.
  save->errors &= ~(u32)qz::SAVE_ERROR_MAIN_BROKEN;
  EXPECT_TRUE(shown);
  EXPECT_FALSE(listed) << "no flow is offered";
  EXPECT_EQ(Work(), nullptr) << "the application ended";
}

TEST_F(KeySystemApp, ARefusedDecisionKeepsTheListChoosingAndBDecidesWithoutAsking) {
  param_ = {qz::KEYSYS_MODE_START_MENU, qz::GSYS_GetGameData(&sys_), 0};
  Start(&param_);
  ASSERT_TRUE(AtTopMenu());
  qz::KeySystemWork *w = Work();
  // The entry's own decision is replaced by one that answers FALSE, in the setup the list is
  // using.
  qz::KeySystemList_GetSetup(w->list)->decide = KeySystemRefuse;
  // Away from entry 0, so that a cursor put back to the start by the refusal would be noticed.
  Frame(qz::KEY_DOWN);
  m2test::gSounds.clear();
  Frame(qz::KEY_A);
  // The whole log is compared: the refusal makes one sound and no decision sound beside it.
  EXPECT_EQ(m2test::gSounds, (std::vector<u16>{1367}));
  EXPECT_EQ(w->list->state, (u32)qz::KEYSYS_LIST_CHOOSING);
  EXPECT_EQ(qz::KeySystemList_GetCursor(w->list), 1);
  m2test::gSounds.clear();
  Frame(qz::KEY_B);
  // Just the first sound is compared, since more may follow in the same frame.
  EXPECT_EQ(m2test::gSounds.front(), 1361);
  EXPECT_EQ(qz::KeySystemList_GetCursor(w->list), 3);
  // The refusing routine is still in place, yet the list goes on to confirm: leaving with B does
  // not ask it.
  EXPECT_EQ(w->list->state, (u32)qz::KEYSYS_LIST_CONFIRMING);
  ASSERT_TRUE(Ends());
}

TEST_F(KeySystemApp, TheYesNoMenuAnswersYesNoAndCancelAsNo) {
  param_ = {qz::KEYSYS_MODE_START_MENU, qz::GSYS_GetGameData(&sys_), 0};
  Start(&param_);
  ASSERT_TRUE(AtTopMenu());
  qz::KeySystemWork *w = Work();
  struct Case {
    std::vector<u32> keys;
    s32 answer;
  };
  // Yes is the first entry and answers 0, no is the second and answers 1. B gives 1 from the first
  // entry, without moving down to no.
  const Case cases[] = {{{qz::KEY_A}, 0}, {{qz::KEY_DOWN, qz::KEY_A}, 1}, {{qz::KEY_B}, 1}};
  for (const Case &c : cases) {
    // Made on the running application's work but updated by hand. No Frame is called in the loop,
    // so the application does not act on the same keys.
    qz::KeySystem_CreateYesNoMenu(w, (qz::HeapID)qz::KEYSYS_HEAP);
    // The entries are printed through the queue, so it is worked off until the menu reports its
    // text done, 30 rounds at most.
    for (int n = 0; n < 30 && !qz::KeySystemMenu_UpdatePrint(w->menu); n++) qz::PrintQueue_Main(w->queue);
    s32 answer = -1;
    for (int n = 0; n < 4; n++) EXPECT_EQ(qz::KeySystemMenu_Update(w->menu), -1) << "nothing chosen without a key";
    for (u32 k : c.keys) {
      qz::QJL_HIDSetPressedKeys(hid_, k, k);
      qz::QJL_HIDSetTypedKeys(hid_, k, k);
      answer = qz::KeySystemMenu_Update(w->menu);
      qz::QJL_HIDSetPressedKeys(hid_, 0, 0);
      qz::QJL_HIDSetTypedKeys(hid_, 0, 0);
      // After a key that is not the last, the menu gets up to eight updates to finish moving its
      // cursor. The last key is left out, as its answer has to come in the same update.
      for (int n = 0; n < 8 && answer == -1 && k != c.keys.back(); n++) answer = qz::KeySystemMenu_Update(w->menu);
    }
    EXPECT_EQ(answer, c.answer);
    qz::KeySystem_FreeMenu(w);
  }
  Frame(qz::KEY_B);
  ASSERT_TRUE(Ends());
  // The three menus made and freed by the case are covered too: the heap is back at its size
  // before the start.
  EXPECT_EQ(qz::QJL_HeapGetFreeSize(1), free1_);
}

TEST_F(KeySystemApp, AWindowStreamedWithoutACursorWaitsForItsOwnerAndAWaitIconGoesWithTheNextPrint) {
  param_ = {qz::KEYSYS_MODE_START_MENU, qz::GSYS_GetGameData(&sys_), 0};
  Start(&param_);
  ASSERT_TRUE(AtTopMenu());
  qz::KeySystemWork *w = Work();
  qz::KeySystem_CreateMsgWin(w, (qz::HeapID)qz::KEYSYS_HEAP);
  qz::KeySystemMsgWin_PrintMsg(w->msgWin, w->msg, 0, qz::KEYSYS_PRINT_STREAM_NO_CURSOR);
  // The list takes no key while the frames below press A, and then leaves.
  w->list->cursor = 3;
  // With the cursor on the last entry this is where B would have brought the list. Nothing
  // advances it until Ends runs frames, and then the application leaves without a key.
  w->list->state = qz::KEYSYS_LIST_CONFIRMING;
  w->list->blink = 0;
  for (int n = 0; n < 120; n++) {
    qz::KeySystemMsgWin_Update(w->msgWin);
    // Twenty of the 120 rounds get a further update with A held, plenty to bring the message to
    // its end and to confirm it if that were possible.
    if (n % 6 == 5) {
      qz::QJL_HIDSetPressedKeys(hid_, qz::KEY_A, qz::KEY_A);
      qz::KeySystemMsgWin_Update(w->msgWin);
      qz::QJL_HIDSetPressedKeys(hid_, 0, 0);
    }
  }
  EXPECT_FALSE(qz::KeySystemMsgWin_IsDone(w->msgWin)) << "no cursor yet: not done";
  // The caller chooses when the message can be confirmed. Until this call the window reports that
  // it is not done, however often A is pressed.
  qz::KeySystemMsgWin_CreateCursor(w->msgWin);
  bool done = false;
  for (int n = 0; n < 120 && !done; n++) {
    // A is down in every second round, so that it arrives as a new press and not as a key held on.
    qz::QJL_HIDSetPressedKeys(hid_, n % 2 ? qz::KEY_A : 0u, n % 2 ? qz::KEY_A : 0u);
    qz::KeySystemMsgWin_Update(w->msgWin);
    done = qz::KeySystemMsgWin_IsDone(w->msgWin) != FALSE;
  }
  qz::QJL_HIDSetPressedKeys(hid_, 0, 0);
  EXPECT_TRUE(done) << "confirmed once the cursor exists";
  // A wait icon stays until the next print.
  qz::KeySystemMsgWin_PrintMsg(w->msgWin, w->msg, 1, qz::KEYSYS_PRINT_NOW_WAIT_ICON);
  EXPECT_NE(w->msgWin->waitIcon, nullptr);
  qz::KeySystemMsgWin_PrintMsg(w->msgWin, w->msg, 2, qz::KEYSYS_PRINT_NOW);
  EXPECT_EQ(w->msgWin->waitIcon, nullptr);
  // The text needs some updates to reach the screen; ten are the limit, and the check below fails
  // if they were too few.
  for (int n = 0; n < 10 && !qz::KeySystemMsgWin_IsDone(w->msgWin); n++) qz::KeySystemMsgWin_Update(w->msgWin);
  EXPECT_TRUE(qz::KeySystemMsgWin_IsDone(w->msgWin)) << "mode 0 is done once its text is on screen";
  // The case made this window, so it frees it before the application closes down.
  qz::KeySystem_FreeMsgWin(w);
  ASSERT_TRUE(Ends());
}

} // namespace
} // namespace key_system_test

// ---------------------------------------------------------------- the link networking without a partner

namespace key_system_net_test {
namespace {

namespace qz = QZ_NS;

int gKeySystemNetErrors = 0;
// The counter comes in through the data pointer, so the count also shows that the pointer given
// with the callback is handed back.
void KeySystemNetCountError(void *data) { ++*(int *)data; }

// The networking object on its own, with no link started and no partner. The cases call its entry
// points directly and look at its fields.
class KeySystemNetAlone : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    m2test::QuietInput();
    // The error layer without its screen's buffers: the screen is not shown.
    net_ = qz::KeySystemNet_Create(qz::GSYS_GetGameData(&sys_), (qz::HeapID)qz::GAMESYS_HEAP);
    gKeySystemNetErrors = 0;
  }
  void TearDown() override {
    qz::KeySystemNet_Free(net_);
    // The error state lies outside the object and would otherwise be carried into the next case.
    qz::QJL_NetErrClear();
    CreatureGameSystemTest::TearDown();
  }
  qz::KeySystemNet *net_ = nullptr;
};

TEST_F(KeySystemNetAlone, NothingIsReceivedBeforeAPayloadAndAnOversizedOneIsDropped) {
  // Filled with known values, so that a copy would show: the payload below consists of 0xAB bytes.
  u8 out[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_FALSE(qz::KeySystemNet_GetReceived(net_, out, sizeof out));
  EXPECT_EQ(out[0], 1) << "nothing copied";
  const std::vector<u8> big(256, 0xAB);
  qz::KeySystemNet_Receive(1, 256, big.data(), net_, qz::NetHandle_GetOwn());
  // A negative length has to be refused by itself; turned into an unsigned size it would be huge.
  qz::KeySystemNet_Receive(1, -1, big.data(), net_, qz::NetHandle_GetOwn());
  // Without a link there is no own handle for a payload to arrive on.
  qz::KeySystemNet_Receive(1, 8, big.data(), net_, nullptr);
  EXPECT_FALSE(qz::KeySystemNet_GetReceived(net_, out, sizeof out));
  EXPECT_EQ(out[0], 1);
}

TEST_F(KeySystemNetAlone, ARecordedErrorIsReportedOnlyWithTheCheckOnAndOnlyInALinkMode) {
  // Written by hand in place of a failed post. The kind is what CheckError returns; the code goes
  // with it.
  net_->wifiErrorKind = 2;  // a time-out recorded by a post
  net_->wifiErrorCode = 13;
  EXPECT_EQ(qz::KeySystemNet_CheckError(net_), 0u) << "mode 0 reports nothing";
  qz::KeySystemNet_SetMode(net_, qz::KEYSYS_NET_WIRELESS);
  qz::KeySystemNet_SetErrorCallback(net_, KeySystemNetCountError, &gKeySystemNetErrors);
  // TRUE means no checking, so the recorded error is neither returned nor passed to the callback,
  // and it is still there when checking comes back.
  qz::KeySystemNet_SetNoErrorCheck(net_, TRUE);
  EXPECT_EQ(qz::KeySystemNet_CheckError(net_), 0u) << "the check is off";
  EXPECT_EQ(gKeySystemNetErrors, 0);
  qz::KeySystemNet_SetNoErrorCheck(net_, FALSE);
  EXPECT_EQ(qz::KeySystemNet_CheckError(net_), 2u);
  EXPECT_EQ(gKeySystemNetErrors, 1);
  // Clears the mode as well as the recorded error, and either one would be enough for the 0 of the
  // last check.
  qz::KeySystemNet_Reset(net_);
  EXPECT_EQ(net_->mode, (u32)qz::KEYSYS_NET_NONE);
  EXPECT_EQ(net_->wifiErrorKind, 0u);
  EXPECT_EQ(qz::KeySystemNet_CheckError(net_), 0u);
}

TEST_F(KeySystemNetAlone, ACancelOnlyRaisesItsFlagAndEachRequestStartsItsSequence) {
  EXPECT_EQ(qz::KeySystemNet_GetState(net_), (u32)qz::KEYSYS_NET_IDLE);
  qz::KeySystemNet_Request(net_, qz::KEYSYS_NET_REQ_CANCEL, nullptr);
  // The flag is for a running sequence to notice. With none running the state stays IDLE.
  EXPECT_EQ(net_->cancel, 1u);
  EXPECT_EQ(qz::KeySystemNet_GetState(net_), (u32)qz::KEYSYS_NET_IDLE);
  const qz::KeySystemNetSendParam send = {"key", 3};
  qz::KeySystemNet_Request(net_, qz::KEYSYS_NET_REQ_SEND, &send);
  EXPECT_EQ(qz::KeySystemNet_GetState(net_), (u32)qz::KEYSYS_NET_SENDING);
  // The parameters of the send are kept with the request, here the length 3 of the text key.
  EXPECT_EQ(qz::KeySystemNet_GetRequest(net_)->send.length, 3u);
  qz::KeySystemNet_Request(net_, 9, nullptr);  // no such request: nothing changes
  EXPECT_EQ(qz::KeySystemNet_GetState(net_), (u32)qz::KEYSYS_NET_SENDING);
}

} // namespace
} // namespace key_system_net_test

// ---------------------------------------------------------------- the key state

namespace key_system_key_test {
namespace {

namespace qz = QZ_NS;

// Both lists need KEYSYS_KEYS values, as the loop reads that many without looking at their size.
qz::KeySystemKeyState KeyStateOf(std::vector<u32> unlocked, std::vector<u32> enabled, u32 edition) {
  qz::KeySystemKeyState s{};
  for (u32 k = 0; k < qz::KEYSYS_KEYS; k++) s.unlocked[k] = unlocked[k], s.enabled[k] = enabled[k];
  s.edition = edition;
  return s;
}

TEST(KeySystemKeyState, KeysMoveToWhereTheyAreMissingAndKeyTwoOnlyBetweenEditions) {
  struct Case {
    const char *what;
    qz::KeySystemKeyState own, partner;
    bool sends, receives;
    std::vector<u32> enabledAfter;
  };
  // A key moves if its giver has it unlocked and the other side has it neither unlocked nor
  // enabled. In the second case key 0 goes out and key 1 comes in, and the own enabled marks
  // become 0, 1, 0, 0, 0: giving key 0 away does not enable it here.
  const Case cases[] = {
      {"nothing to move", KeyStateOf({1, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, 23), KeyStateOf({0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, 22),
       false, false, {1, 0, 0, 0, 0}},
      {"key 0 goes, key 1 comes", KeyStateOf({1, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 23),
       KeyStateOf({0, 1, 0, 0, 0}, {0, 0, 0, 0, 0}, 22), true, true, {0, 1, 0, 0, 0}},
      {"key 2 between editions", KeyStateOf({0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 23),
       KeyStateOf({0, 0, 1, 0, 0}, {0, 0, 0, 0, 0}, 22), false, true, {0, 0, 1, 0, 0}},
      {"key 2 within one edition", KeyStateOf({0, 0, 1, 0, 0}, {0, 0, 0, 0, 0}, 23),
       KeyStateOf({0, 0, 1, 0, 0}, {0, 0, 0, 0, 0}, 23), false, false, {0, 0, 0, 0, 0}},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(qz::KeySystemKeyState_CanExchange(&c.own, &c.partner, qz::KEYSYS_KEY_SENDING) != FALSE, c.sends) << c.what;
    EXPECT_EQ(qz::KeySystemKeyState_CanExchange(&c.own, &c.partner, qz::KEYSYS_KEY_RECEIVING) != FALSE, c.receives)
        << c.what;
    qz::KeySystemKeyState own = c.own;
    // Works on a copy, because receiving changes the own marks while the case table is constant.
    // The partner's state is just read.
    qz::KeySystemKeyState_Receive(&own, &c.partner);
    EXPECT_EQ(std::vector<u32>(own.enabled, own.enabled + qz::KEYSYS_KEYS), c.enabledAfter) << c.what;
  }
}

TEST(KeySystemKeyState, APartnersBlockIsTakenOnlyWhole) {
  const qz::KeySystemKeyState good = KeyStateOf({1, 0, 1, 0, 0}, {1, 1, 0, 0, 0}, 22);
  std::vector<u8> bytes(sizeof good);
  std::memcpy(bytes.data(), &good, sizeof good);
  struct Case {
    const char *what;
    std::vector<u8> payload;
    bool taken;
  };
  std::vector<u8> longer = bytes, badEdition = bytes, badMark = bytes;
  longer.push_back(0);
  // Five unlocked and five enabled marks of four bytes each come first, so the edition starts at
  // byte 40. The value 24 is neither of the editions 22 and 23 used here.
  badEdition[40] = 24;
  badMark[4] = 2;  // key 1's unlocked mark
  const Case cases[] = {{"whole", bytes, true},
                        {"short", std::vector<u8>(bytes.begin(), bytes.end() - 1), false},
                        {"long", longer, false},
                        {"an unknown edition", badEdition, false},
                        {"a mark of 2", badMark, false},
                        {"empty", {}, false}};
  for (const Case &c : cases) {
    // No payload carries the edition 99, so finding it afterwards shows that a refused block did
    // not write it.
    qz::KeySystemKeyState out = KeyStateOf({0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 99);
    EXPECT_EQ(qz::KeySystemKeyState_Read(&out, c.payload.data(), (u32)c.payload.size()) != FALSE, c.taken) << c.what;
    EXPECT_EQ(out.edition, c.taken ? 22u : 99u) << c.what << ": a refused block leaves the state";
  }
}

class KeySystemKeySave : public m2test::CreatureGameSystemTest {};

TEST_F(KeySystemKeySave, TheStateReadsTheKeyInformationAndSavingOnlyAddsMarks) {
  qz::KeyInfo info{};
  qz::KeyInfoSave_Init(&info);
  // Unlocking and enabling are separate marks: key 3 is unlocked but not enabled, key 0 enabled
  // but not unlocked, and the state has to show them apart.
  qz::KeyInfo_UnlockKey(&info, 3);
  qz::KeyInfo_EnableKey(&info, 0);
  qz::KeySystemKeyState s{};
  qz::KeySystemKeyState_Init(&s, &info);
  EXPECT_EQ(s.edition, (u32)QZ_EDITION);
  EXPECT_EQ(std::vector<u32>(s.unlocked, s.unlocked + 5), (std::vector<u32>{0, 0, 0, 1, 0}));
  EXPECT_EQ(std::vector<u32>(s.enabled, s.enabled + 5), (std::vector<u32>{1, 0, 0, 0, 0}));
  s.enabled[0] = 0;  // a mark cleared in the state is not cleared in the save
  s.enabled[4] = 1;
  // Saving merges. Key 0 stays enabled although the state has it at 0, key 4 is added, and the
  // unlocked mark of key 3 is untouched.
  qz::KeySystemKeyState_Save(&s, &info);
  EXPECT_TRUE(qz::keyEnabler(&info, 0));
  EXPECT_TRUE(qz::keyEnabler(&info, 4));
  EXPECT_TRUE(qz::KeyInfo_IsKeyUnlocked(&info, 3));
}

} // namespace
} // namespace key_system_key_test
