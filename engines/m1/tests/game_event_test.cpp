// The game event stack: unwinding in one frame, codes that run again now,
// the provider feed, reused and replaced events, and the process call.
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "host/frame_hooks.h"
#include "host/ovl.h"
#include "host/speed.h"
#include "m1_test.h"
#include "m1/game_system.h"
#include "m1/ovl.h"

using namespace QZ_NS;
using m1test::M1Test;

namespace m1_game_event_test {

// What the callbacks saw, as "<name>:<state>", and what each returns by call.
std::vector<std::string> gCalls;
// Events hold only a pointer to their script, so a script has to outlive the events made from it.
// The codes must not be empty, because the last one is looked up by size less one.
struct Script {
  const char *name;
  std::vector<int> codes;  // the last repeats
  GameEvent *(*onCall)(GameEvent *self, int call) = nullptr;
  int calls = 0;
};

// Logs the state before raising it, so an undisturbed event shows 0, 1, 2 in turn. With codes {0,
// 1} the calls return 0, 1, 1 and so on. A callback that offers no child chains null, which leaves
// the event current.
int Scripted(GameEvent *event, int *state, void *work) {
  Script *s = *(Script **)work;
  gCalls.push_back(std::string(s->name) + ":" + std::to_string(*state));
  const int call = s->calls++;
  if (s->onCall) GameEvent_ChainNext(event, s->onCall(event, call));
  ++*state;
  return s->codes[std::min<size_t>(call, s->codes.size() - 1)];
}

class GameEventTest : public M1Test {
 protected:
  void SetUp() override {
    M1Test::SetUp();
    Heaps();
    // A heap for events alone, so that its allocation count shows whether a test freed what it
    // made.
    ASSERT_TRUE(QJL_HeapCreateChild(1, GAMESYS_EVENT_HEAP, 0x4000));
    gCalls.clear();
  }
  // Makes two allocations, the event and its work. The new event does not run until it is set as
  // the current one or reached through the event above it.
  GameEvent *Make(Script *s, GameEvent *returnEvent = nullptr) {
    GameEvent *e = GameEvent_Create(&gsys_, returnEvent, Scripted, sizeof(Script *));
    *(Script **)GameEvent_GetData(e) = s;
    return e;
  }
  u16 Live() { return QJL_HeapGetAllocationCount(GAMESYS_EVENT_HEAP); }
  GSYS gsys_{};
};

TEST_F(GameEventTest, FinishedEventsUnwindInOneFrameAndRunAgainRunsNow) {
  // A parent whose child finishes at once resumes the same frame; a chain
  // that all finishes ends the stack and the runner says so.
  Script root{"root", {1}}, mid{"mid", {1}}, top{"top", {1}};
  // Built from the bottom up, since each event needs the one it returns to. Only the top is set as
  // current.
  GameEvent *r = Make(&root);
  GameEvent *m = Make(&mid, r);
  GSYS_SetNowEvent(&gsys_, Make(&top, m));
  // Three events with two allocations each.
  EXPECT_EQ(Live(), 6);
  EXPECT_TRUE(GSYS_UpdateEvents_game(&gsys_));
  EXPECT_EQ(gCalls, (std::vector<std::string>{"top:0", "mid:0", "root:0"}));
  EXPECT_EQ(GSYS_GetNowEvent(&gsys_), nullptr);
  EXPECT_EQ(Live(), 0);
  // True is returned only on the frame that empties the stack. A stack already empty gives false.
  EXPECT_FALSE(GSYS_UpdateEvents_game(&gsys_));

  // 33 (and any other code) after chaining a child runs the child now; the
  // child waits, so the frame ends; next frame it finishes and the parent
  // goes on with its state kept.
  gCalls.clear();
  // Static because onCall is a plain function pointer: its lambda cannot capture, and so can only
  // reach the child this way.
  static Script child{"child", {0, 1}};
  // In frame one, 33 hands over to the child, which waits on 0. In frame two the child finishes,
  // the parent resumes at state 1, runs again at once on 7 and then waits on 0, which leaves its
  // state at 3.
  Script parent{"parent", {33, 7, 0}};
  GSYS_SetNowEvent(&gsys_, Make(&parent));
  parent.onCall = [](GameEvent *self, int call) -> GameEvent * {
    if (call != 0) return nullptr;
    GameEvent *c = GameEvent_Create(self->gsys, nullptr, Scripted, sizeof(Script *));
    *(Script **)GameEvent_GetData(c) = &child;
    return c;
  };
  EXPECT_FALSE(GSYS_UpdateEvents_game(&gsys_));
  EXPECT_EQ(gCalls, (std::vector<std::string>{"parent:0", "child:0"}));
  EXPECT_FALSE(GSYS_UpdateEvents_game(&gsys_));
  EXPECT_EQ(gCalls, (std::vector<std::string>{"parent:0", "child:0", "child:1", "parent:1", "parent:2"}));
  EXPECT_EQ(GSYS_GetNowEvent(&gsys_)->state, 3);
  // The parent's last code repeats as a wait, so it would never finish by itself and is freed by
  // hand.
  GameEvent_Free(GSYS_GetNowEvent(&gsys_));
  EXPECT_EQ(Live(), 0);
}

TEST_F(GameEventTest, ProviderFeedsOnlyAnIdleSystem) {
  static int asked;
  static GameEvent *offer;
  // Statics keep their values between runs of the test in one process, so both are set again here.
  asked = 0;
  offer = nullptr;
  GameEventProvider provider = [](GSYS *, void *work) {
    asked++;
    EXPECT_EQ(work, (void *)&asked);
    return offer;
  };
  EXPECT_FALSE(GSYS_FeedEventsFromProvider(&gsys_, nullptr, nullptr));
  // The provider is asked but has nothing to offer, which counts as not fed.
  EXPECT_FALSE(GSYS_FeedEventsFromProvider(&gsys_, provider, &asked));
  EXPECT_EQ(asked, 1);
  Script s{"fed", {0}};
  offer = Make(&s);
  EXPECT_TRUE(GSYS_FeedEventsFromProvider(&gsys_, provider, &asked));
  EXPECT_EQ(GSYS_GetNowEvent(&gsys_), offer);
  GameEvent *running = offer;
  offer = Make(&s);
  EXPECT_FALSE(GSYS_FeedEventsFromProvider(&gsys_, provider, &asked));
  // Still 2: with an event running the provider is not even called, so the second offer stays with
  // the test, which frees it below.
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(GSYS_GetNowEvent(&gsys_), running);
  GameEvent_Free(offer);
  GameEvent_Free(running);
  EXPECT_EQ(Live(), 0);
}

TEST_F(GameEventTest, TransplantAndReplaceKeepTheStack) {
  Script a{"a", {0}}, b{"b", {1}};
  GameEvent *parent = Make(&a);
  GameEvent *e = Make(&a, parent);
  GSYS_SetNowEvent(&gsys_, e);
  EXPECT_FALSE(GSYS_UpdateEvents_game(&gsys_));
  EXPECT_EQ(e->state, 1);
  // The same event goes on with new work and its state back at 0. The new work is all zeros and
  // holds no script pointer, so this event must not be run again by Scripted.
  EXPECT_EQ(GameEvent_Transplant(e, Scripted, 64), e);
  EXPECT_EQ(e->state, 0);
  const u8 *w = (const u8 *)GameEvent_GetData(e);
  for (int i = 0; i < 64; i++) ASSERT_EQ(w[i], 0) << i;
  EXPECT_EQ(GameEvent_Transplant(e, Scripted, 0)->work, nullptr);
  // Two allocations for the parent and one for the event, whose work is gone.
  EXPECT_EQ(Live(), 3);

  GameEvent *next = Make(&b);
  // The new event takes over the place and the return event of the old one, which is freed: 3
  // allocations, plus 2 for the new event, less 1 for the old, gives 4.
  GameEvent_Replace(e, next);
  EXPECT_EQ(GSYS_GetNowEvent(&gsys_), next);
  EXPECT_EQ(GameEvent_GetReturnEvent(next), parent);
  EXPECT_EQ(Live(), 4);
  EXPECT_FALSE(GSYS_UpdateEvents_game(&gsys_));  // b finishes, a waits
  EXPECT_EQ(GSYS_GetNowEvent(&gsys_), parent);
  GameEvent_ChainNext(parent, nullptr);
  EXPECT_EQ(GSYS_GetNowEvent(&gsys_), parent);
  GameEvent_Free(parent);
  EXPECT_EQ(Live(), 0);
}

int gProcMainCalls;
int ProcStep(QJL_Proc *, int *, void *, void *) { return 1; }
// Gives 0, 0 and then 1, so the process runs for three frames before it ends.
int ProcMain(QJL_Proc *, int *, void *, void *) { return ++gProcMainCalls >= 3; }
const PROC_FUNCTIONS kProc = {ProcStep, ProcMain, ProcStep};

TEST_F(GameEventTest, ProcessCallResumesTheParentOnceNoProcessIsLeft) {
  // The manager lives in the event heap too, so it has to be freed before the final count can be
  // 0.
  gsys_.procMgr = CreateGameProcManager(GAMESYS_EVENT_HEAP);
  gProcMainCalls = 0;
  Script parent{"parent", {0, 1}};
  GameEvent *p = Make(&parent);
  GSYS_SetNowEvent(&gsys_, p);
  GSYS_QueueProcAsEvent(p, -1, &kProc, nullptr);
  int frames = 0;
  // Runs until the parent is called for the first time. The limit of 20 frames turns a process
  // that never ends into a failed check instead of a hang.
  while (gCalls.empty() && frames < 20) {
    EXPECT_FALSE(GSYS_UpdateEvents_game(&gsys_));
    // The bare game system has no main loop, so the test updates the manager and stores its state
    // itself. Events run first in each pass and so see the state left by the pass before.
    gsys_.procMgrState = (u32)QJL_ProcMgrUpdate(gsys_.procMgr);
    frames++;
  }
  EXPECT_EQ(gProcMainCalls, 3);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"parent:0"}));
  EXPECT_EQ(GSYS_GetNowEvent(&gsys_), p);
  EXPECT_TRUE(GSYS_UpdateEvents_game(&gsys_));
  FreeGameProcManager(gsys_.procMgr);
  EXPECT_EQ(Live(), 0);
}

}  // namespace m1_game_event_test

namespace m1_game_event_test {

// Lines the hooks printed, the V-blank counts blanked.
std::vector<std::string> HookLines(const std::string &err) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at < err.size()) {
    size_t end = err.find('\n', at);
    // The last line may lack a newline. It then runs to the end of the text, and the next position
    // lies past it and ends the loop.
    if (end == std::string::npos) end = err.size();
    std::string line = err.substr(at, end - at);
    at = end + 1;
    if (line.rfind("qzport: ", 0) != 0) continue;
    for (const char *mark : {"frame ", "V-blank "}) {
      size_t m = line.find(mark);
      if (m == std::string::npos) continue;
      m += std::strlen(mark);
      size_t n = m;
      while (n < line.size() && std::isdigit((unsigned char)line[n])) n++;
      line.replace(m, n - m, "N");
    }
    out.push_back(line);
  }
  return out;
}

TEST_F(GameEventTest, HooksPrintFieldUpOnceAndEachTransitionEdge) {
  // The setting outlives the test, so it is put back at the end.
  const int fadeWas = SIM_UISettingGet("fadespeed");
  // Waits for three frames and finishes in the fourth, which is why the line saying the field is
  // up comes in that frame and in no later one.
  Script wait{"wait", {0, 0, 0, 1}};
  GSYS_SetNowEvent(&gsys_, Make(&wait));
  struct Frame {
    u8 waterfall;
    int fade;
    std::vector<std::string> lines;
  } frames[] = {
      // No save event runs: the step moves once, from 0 to -1.
      {0, 0, {"qzport: save step 4294967295 (frame N)"}},
      {1, 1, {"qzport: transition start (frame N, speed 2)"}},
      {1, 3, {}},
      {0, 3, {"qzport: transition end (frame N, speed 1)", "qzport: field: up at V-blank N (no event running)"}},
      {1, 0, {"qzport: transition start (frame N, speed 1)"}},
      {0, 0, {"qzport: transition end (frame N, speed 1)"}},
  };
  // The host last heard that no save is possible (a field case may have
  // left it possible): the bare game system changes nothing.
  PortSaveFirst_Can(0);
  int n = 0;
  // The transition lines follow changes of the waterfall value, not the value itself. In the third
  // frame it stays 1 and only the fade speed changes, so nothing is printed.
  for (const Frame &f : frames) {
    SCOPED_TRACE(n++);
    PortTransition_waterfall = f.waterfall;
    SIM_UISettingSet("fadespeed", f.fade);
    // Captured anew for each frame, so a line printed a frame early or late fails at that frame.
    testing::internal::CaptureStderr();
    GSYS_UpdateEvents(&gsys_);
    EXPECT_EQ(HookLines(testing::internal::GetCapturedStderr()), f.lines);
  }
  EXPECT_EQ(GSYS_GetNowEvent(&gsys_), nullptr);
  SIM_UISettingSet("fadespeed", fadeWas);
}

}  // namespace m1_game_event_test

namespace m1_game_event_test {

TEST_F(GameEventTest, OverlayStaysLoadedWhileItsDelegateRuns) {
  PortOvl_Reset();
  QJL_OvlManagerInit(0, 16, 4, 4);
  static Script delegate{"delegate", {0, 1}};
  // The overlay is loaded on creation, before the wrapper is made current. The script travels as
  // the user pointer to the function that creates the delegate.
  GameEvent *wrapper = GameEvent_CreateOverlayDelegate(
      &gsys_, 13,
      [](GSYS *gsys, void *user) {
        GameEvent *e = GameEvent_Create(gsys, nullptr, Scripted, sizeof(Script *));
        *(Script **)GameEvent_GetData(e) = (Script *)user;
        return e;
      },
      &delegate);
  EXPECT_TRUE(PortOvl_IsLoaded(13));
  EXPECT_EQ(GSYS_GetNowEvent(&gsys_), nullptr);
  GSYS_SetNowEvent(&gsys_, wrapper);
  const bool ends[] = {false, false, true};
  // The overlay is gone in the same frame that empties the stack, and not before the delegate has
  // finished.
  const bool loaded[] = {true, true, false};
  for (int f = 0; f < 3; f++) {
    SCOPED_TRACE(f);
    EXPECT_EQ(GSYS_UpdateEvents_game(&gsys_), ends[f]);
    EXPECT_EQ(PortOvl_IsLoaded(13), loaded[f]);
  }
  EXPECT_EQ(gCalls, (std::vector<std::string>{"delegate:0", "delegate:1"}));
  EXPECT_EQ(Live(), 0);
}

}  // namespace m1_game_event_test

namespace m1_game_event_test {

TEST_F(GameEventTest, StartParametersAndTheEventRunningFlag) {
  const u8 location[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  // Filled with a pattern first, so that a byte the function fails to set shows up in the
  // comparison.
  std::memset(&g_GameSysProcData, 0xAA, sizeof g_GameSysProcData);
  GameSysProcData *d = GameSystem_CreateProcData(GAMESYS_ENTRY_CONTINUE, 0x1234, location, 0xBEEF);
  EXPECT_EQ(d, &g_GameSysProcData);
  // Four bytes of entry mode, the twelve location bytes, then the two 16-bit values with the low
  // byte first: 4 + 12 + 2 + 2 = 20.
  const u8 want[20] = {1, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0x34, 0x12, 0xEF, 0xBE};
  EXPECT_EQ(std::memcmp(d, want, sizeof want), 0);

  // The flag says whether an event ran at the start of the frame, or runs now.
  EXPECT_FALSE(GSYS_GetEventRunningFlag(&gsys_));
  Script s{"s", {1}};
  GSYS_SetNowEvent(&gsys_, Make(&s));
  EXPECT_TRUE(GSYS_GetEventRunningFlag(&gsys_));
  // Stores that an event is running before the update ends it. The flag thus stays true for the
  // rest of that frame and drops only when it is stored again with the stack empty.
  GSYS_UpdateEventRunningFlag(&gsys_);
  EXPECT_TRUE(GSYS_UpdateEvents_game(&gsys_));
  EXPECT_TRUE(GSYS_GetEventRunningFlag(&gsys_));
  GSYS_UpdateEventRunningFlag(&gsys_);
  EXPECT_FALSE(GSYS_GetEventRunningFlag(&gsys_));
}

}  // namespace m1_game_event_test
