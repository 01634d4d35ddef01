// One side of a pair whose machines both run the union room's communication
// over the host's wireless manager and link: each advertises its union
// beacon and finds the other's in its table within a beacon's life, then
// ends the communication in order. Run by tests/pair/run_pair.sh (case
// "union"), each side with its role in NET_PAIR_ROLE.
#include <SDL.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sim7/wmsp.h"
#include "beacon_search_rig.h"
#include "game_system_fixture.h"
#include "net_pair_side.h"
#include "real_radio.h"
#include "m2/game_comm_sys.h"
#include "m2/game_data.h"
#include "m2/net_layer.h"
#include "m2/player_info.h"
#include "m2/qjl_net.h"
#include "m2/services.h"
#include "m2/strbuf.h"
#include "m2/union_main.h"
#include "m2/app_task_menu.h"
#include "m2/arc.h"
#include "m2/drawing.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/print_stream.h"
#include "m2/text_rnd.h"
#include "m2/wipe.h"
#include "hid_frames.h"
#include <filesystem>
#include "m2/net_command.h"
#include "m2/union_app.h"

namespace net_pair_union_test {

using namespace QZ_NS;
using namespace m2pair;

constexpr u32 kTrainerId[2] = {0x00055555, 0x00066666};
// Frames a side stays on air once it has found the other, so that the other
// finds it too.
constexpr u32 kHoldFrames = 450;
constexpr int kWaitMs = 20000;
// The link waits on the other process, which a loaded machine may hold back
// for seconds while this side's frames run on: the time bound is what counts.
constexpr u32 kLinkFrames = 6000;

class NetPairUnion : public m2test::GameSystemTest {
 protected:
  void SetUp() override {
    GameSystemTest::SetUp();
    if (!*Role()) GTEST_SKIP() << "one side of a pair: run by the pair's script";
    PlayerInfo *player = GetGameDataPlayerInfo(GSYS_GetGameData(&sys_));
    const u16 name[] = {0x131, (u16)(IsParent() ? 0x132 : 0x133), QJL_StrBufGetTerminator()};
    copyTrainerName(player, name);
    setIDAsUInt(player, kTrainerId[IsParent() ? 0 : 1]);
    m2test::StartBeaconSearchServices(&sys_);
    MATH_InitRand32(&frame_.lc, IsParent() ? 1 : 2);
    m2test::gRealRadio = true;
    BringUpLink();
    AwaitOtherSide(kWaitMs);
    comm = GSYS_GetGameCommSystem(&sys_);
  }
  void Frame() {
    NetDefine_Update();
    SIM_WmStep();
    QJL_NetErrUpdate();
    GameCommSys_Main(comm);
    FrameWait();
  }
  template <class F> u32 Until(const char *what, F done, u32 frames = ~0u) {
    return FramesUntil(what, [this] { Frame(); }, done, frames, kWaitMs);
  }
  UnionWork *Work() { return (UnionWork *)GameCommSys_GetWork(comm); }
  // The other side's entry; a stranger in the table fails the side.
  const UnionBeaconEntry *Other() {
    const UnionBeaconEntry *found = nullptr;
    for (const UnionBeaconEntry &e : Work()->entries) {
      if (!(UnionBeacon_GetFlags(&e.beacon) & UNION_FLAG_VALID)) continue;
      if (UnionBeacon_GetTrainerId(&e.beacon) != kTrainerId[IsParent() ? 1 : 0] || found)
        Fail("the table holds trainer " + std::to_string(UnionBeacon_GetTrainerId(&e.beacon)));
      found = &e;
    }
    return found;
  }
  void Side();
  GameCommSys *comm = nullptr;
};

void NetPairUnion::Side() {
  UnionMain_Boot(&sys_);
  Until("union room", [&] { return comm->step == GAMECOMM_STEP_MAIN && !comm->stepChanged; }, 600);
  if (Work()->netState != UNION_NET_RUNNING) Fail("the room's layer does not run");
  Say("runs the union room");
  const u32 found = Until("other side's union beacon", [&] { return Other() != nullptr; }, UNION_BEACON_LIFE);
  const UnionBeaconEntry *e = Other();
  if (e->beacon.bytes[UNION_BEACON_NAME + 2] != (IsParent() ? 0x33 : 0x32)) Fail("the other side's name differs");
  Say("found the other side within " + std::to_string(UNION_BEACON_LIFE) + " frames");
  for (u32 i = 0; i < kHoldFrames; i++) {
    Frame();
    Other();
  }
  Say("found the other side after " + std::to_string(found) + " frames");
  GameCommSys_ExitReq(comm);
  Until("end of the union room", [&] { return GameCommSys_BootCheck(comm) == 0; }, 600);
  if (!QJL_NetIsEnded()) Fail("the room left its layer running");
  Say("ended the union room in order");
  Done();
}

TEST_F(NetPairUnion, DISABLED_Parent) { Side(); }
TEST_F(NetPairUnion, DISABLED_Child) { Side(); }

// The two link as the ask and the asked do: the child connects to the
// parent, sends its address and gets connect answer 1; then it sends a
// command of 4,000 bytes, more than the parent's buffer for it holds, and
// an activity; the parent drops the one and takes the other, and both
// dissolve the group by the group-done handshake and leave the link.
class NetPairUnionLink : public NetPairUnion {
 protected:
  void Link();
  void LinkUp();
  void Dissolve();
  static bool Negotiated() { return QJL_NetGetNegotiatedCount() >= 2; }
  template <class F> void Send(const char *what, F send) { Until(what, [&] { return send() != 0; }, 600); }
};

// Both in the room, linked as the ask and the asked: the child connects to
// the parent, sends its address and gets connect answer 1.
void NetPairUnionLink::LinkUp() {
  UnionMain_Boot(&sys_);
  Until("union room", [&] { return comm->step == GAMECOMM_STEP_MAIN && !comm->stepChanged; }, 600);
  Until("other side's union beacon", [&] { return Other() != nullptr; }, UNION_BEACON_LIFE);
  u8 otherMac[6];
  std::memcpy(otherMac, Other()->mac, 6);
  UnionWork *w = Work();
  UnionGroup &g = w->situ.group;
  if (IsParent()) {
    // The ask: the beacon shows step 5 and the layer waits as parent.
    w->situ.step = 5;
    QJL_NetSetChangeoverMode(1, 1, nullptr);
    Until("child", Negotiated, kLinkFrames);
    QJL_NetSetDisconnectError(1);
    Until("child's address", [&] { return g.partnerMac.valid == 1; }, 600);
    if (std::memcmp(g.partnerMac.mac, otherMac, 6) != 0) Fail("the child's address differs from its beacon's");
    Send("connect answer", [] { return UnionMain_SendConnectReply(1); });
    Say("linked");
  } else {
    // Asked once the parent's beacon shows its ask.
    Until("parent's ask", [&] { return Other() && Other()->beacon.bytes[UNION_BEACON_STEP] == 5; }, kLinkFrames);
    QJL_NetSetChangeoverMode(2, 1, otherMac);
    Until("parent", Negotiated, kLinkFrames);
    QJL_NetSetDisconnectError(1);
    Send("address", [] { return UnionMain_SendMac(); });
    Until("connect answer", [&] { return (g.flags & UNION_GROUP_CONNECT_MASK) >> UNION_GROUP_CONNECT_SHIFT == 1; },
          600);
    Say("linked");
  }
}

// Both dissolve the group by the group-done handshake, leave the link and end the room.
void NetPairUnionLink::Dissolve() {
  UnionWork *w = Work();
  UnionGroup &g = w->situ.group;
  UnionComm_ActivateGroup(w);
  Until("group dissolved", [&] {
    return (g.dissolve & UNION_DISSOLVE_STEP) >= 3 && w->linkStep == 0 && w->netState == UNION_NET_ENDED;
  }, 1200);
  if ((g.doneMask & 3) != 3) Fail("the group-done mask is " + std::to_string(g.doneMask));
  if (QJL_NetErrCheck()) Fail("the group ended with an error");
  Say("dissolved the group, its own group done counted");
  GameCommSys_ExitReq(comm);
  Until("end of the union room", [&] { return GameCommSys_BootCheck(comm) == 0; }, 600);
  Say("ended the union room in order");
  Done();
}

// Then the child sends a command of 4,000 bytes, more than the parent's
// buffer for it holds, and an activity; the parent drops the one and takes
// the other.
void NetPairUnionLink::Link() {
  LinkUp();
  UnionGroup &g = Work()->situ.group;
  if (IsParent()) {
    Until("child's activity", [&] { return g.activity == 24; }, 600);
    if (g.cardReceived) Fail("the oversized command landed");
    Say("dropped the 4000 bytes and took the activity after them");
  } else {
    static u8 big[4000];
    for (u32 i = 0; i < sizeof big; i++) big[i] = (u8)i;
    Send("4000 bytes", [] { return QJL_NetSendCommand(NetHandle_GetOwn(), UNION_COMMAND_BASE * 256 + 6, sizeof big, big); });
    Send("activity", [] { return UnionMain_SendActivity(24); });
    Say("sent 4000 bytes and an activity");
  }
  Dissolve();
}

TEST_F(NetPairUnionLink, DISABLED_Parent) { Link(); }
TEST_F(NetPairUnionLink, DISABLED_Child) { Link(); }

} // namespace net_pair_union_test

namespace net_pair_union_test {

// Linked, the two draw on one board: the child's stroke comes back from the
// parent into both windows; then the parent makes two requests in one frame
// (the newcomer and its own end), sends its picture to the newcomer chunk by
// chunk, each after its echo, and both end the board at one timing pair.
class NetPairDrawing : public NetPairUnionLink {
 protected:
  void Board();
  void DrawFrame();
  u8 Pixel(u32 x, u32 y) const {
    const u8 v = pixels[((y / 8) * 30 + x / 8) * 32 + (y % 8) * 4 + (x % 8) / 2];
    return x & 1 ? v >> 4 : v & 0xF;
  }
  std::unique_ptr<DrawingWork> d;
  std::vector<u8> pixels = std::vector<u8>(DRAWING_PICTURE_SIZE, 0);
  QJL_Bitmap canvas{};
  DrawingParam param{};
  u32 frame = 0;
};

// A frame of the board as its main sequence runs it: the own pen into the
// queue, the touches sent, the strokes that came back drawn, the requests sent.
void NetPairDrawing::DrawFrame() {
  Frame();
  UnionApp_Update(d->param->app, Work());
  // The child's pen goes from (60, 50) to (120, 50), two pixels a frame.
  u16 samples[4] = {(u16)(58 + 2 * frame), 50, (u16)(60 + 2 * frame), 50};
  DrawingTouch own;
  Drawing_MakeTouchInfo(&own, samples, !IsParent() && frame < 30 ? 2 : 0, 4, 1);
  frame++;
  Drawing_QueuePush(&own, &d->queue, 0);
  if (IsParent()) Drawing_QueueAdvanceParent(&d->queue);
  else Drawing_QueueAdvanceChild(&d->queue);
  if (!IsParent() || Drawing_CountMembers(d.get()) > 1) Drawing_SendTouch(d.get());
  Drawing_DrawTouches(d.get(), TRUE);
  Drawing_SendRequest(d.get());
}

void NetPairDrawing::Board() {
  LinkUp();
  UnionWork *w = Work();
  w->app = UnionApp_Create(w, UNION_HEAP, UNION_MEMBERS, GetGameDataPlayerInfo(GSYS_GetGameData(&sys_)));
  d = std::make_unique<DrawingWork>();
  std::memset(d.get(), 0, sizeof(DrawingWork));
  canvas = {pixels.data(), DRAWING_WINDOW_WIDTH, DRAWING_WINDOW_HEIGHT, 32, BITMAP_BORROWED};
  param.app = w->app;
  d->param = &param;
  d->canvas = &canvas;
  d->state = 1;
  d->entryState = DRAWING_ENTRY_OPEN;
  d->recordedCount = 2;
  DrawingComm_AddCommands(d.get());
  // (90, 50) on screen is (81, 33) in the window.
  Until("child's stroke in the window", [&] { DrawFrame(); return Pixel(81, 33) == 5; }, 600);
  Say("drew the child's stroke in its window");
  // Marks in the picture's first, middle and last chunks.
  const u32 marks[3] = {0, 7000, DRAWING_PICTURE_SIZE - 32};
  if (IsParent()) {
    for (u32 at : marks) std::memset(pixels.data() + at, 0x77, 32);
    Drawing_RequestSend(d.get(), DRAWING_CMD_NEWCOMER, 1);
    Drawing_RequestSend(d.get(), DRAWING_CMD_PARENT_END, 0);
    Until("picture end", [&] {
      DrawFrame();
      return d->nextSequence == 3 && d->parentEnded && d->requestCount == 0;
    }, 1200);
    if (d->pictureCounter != DRAWING_LAST_CHUNK) Fail("the picture ended at chunk " + std::to_string(d->pictureCounter));
    Say("made two requests in one frame, and sent the picture as 15 chunks, each after its echo");
  } else {
    Until("picture and the parent's end", [&] {
      DrawFrame();
      return d->nextSequence == 3 && d->parentEnded;
    }, 1200);
    if (d->newcomer != 1) Fail("the newcomer is machine " + std::to_string(d->newcomer));
    for (u32 at : marks)
      for (u32 i = 0; i < 32; i++)
        if (pixels[at + i] != 0x77) Fail("picture byte " + std::to_string(at + i) + " did not arrive");
    Say("got both requests, and the picture's 15 chunks in its window");
  }
  void *own = NetHandle_GetOwn();
  NetHandle_SendTimingPairToMachines(own, 200, DRAWING_COMMAND_BASE, 0x03);
  Until("the board's end", [&] { DrawFrame(); return NetHandle_IsTimingPairRecv(own, 200, DRAWING_COMMAND_BASE) != 0; },
        600);
  DrawingComm_RemoveCommands();
  Say("ended the board together");
  // Each leaves the link now: the other's leaving is no error.
  QJL_NetSetDisconnectError(0);
  UnionApp_RequestStart(w->app);
  Until("the application's link left", [&] {
    Frame();
    UnionApp_Update(w->app, w);
    return UnionApp_IsStarted(w->app) != 0;
  }, 1200);
  UnionApp_Free(w->app);
  w->app = nullptr;
  GameCommSys_ExitReq(comm);
  Until("end of the union room", [&] { return GameCommSys_BootCheck(comm) == 0; }, 600);
  Say("ended the union room in order");
  Done();
}

TEST_F(NetPairDrawing, DISABLED_Parent) { Board(); }
TEST_F(NetPairDrawing, DISABLED_Child) { Board(); }

} // namespace net_pair_union_test

namespace net_pair_union_test {

// The board's own screen on both: the child picks colour 4 and draws with
// its pen; the parent sees the stroke in its window and ends the drawing
// through its end button, two questions and the menu; the child hears the
// end, and both leave the board at the timing pair and leave the link.
class NetPairDrawingBoard : public NetPairUnionLink {
 protected:
  void Board();
  void BoardFrame() {
    Frame();
    UnionApp_Update(Work()->app, Work());
    GCTX_HIDUpdate();
    if (!done) done = QJL_ProcUpdate(proc);
    QJL_WipeMain();
    QJL_VBlankUpdate();
  }
  template <class F> void Board(const char *what, F ok, u32 frames) {
    FramesUntil(what, [this] { BoardFrame(); }, ok, frames, kWaitMs);
  }
  DrawingWork *W() { return done ? nullptr : (DrawingWork *)proc->work; }
  u8 Pixel(u32 x, u32 y) {
    if (!W() || !W()->canvas) return 0;
    const u8 v = W()->canvas->pixels[((y / 8) * 30 + x / 8) * 32 + (y % 8) * 4 + (x % 8) / 2];
    return x & 1 ? v >> 4 : v & 0xF;
  }
  void Tap(int x, int y) {
    m2test::TouchAt(x, y);
    BoardFrame();
    m2test::TouchAt(-1, 0);
    BoardFrame();
  }
  // A until a waiting message goes on; the end menu's first item when it
  // is open.
  void Answer() {
    DrawingWork *w = W();
    m2test::HoldKeys(w && w->stream && PrintStream_GetState(w->stream) == STREAM_WAITING ? (u32)KEY_A : 0u);
    if (w && w->menu && w->menu->touchTable) {
      const u8 *r = w->menu->touchTable;
      Tap((r[2] + r[3]) / 2, (r[0] + r[1]) / 2);
    }
  }
  QJL_Proc *proc = nullptr;
  BOOL done = FALSE;
  DrawingParam param{};
};

void NetPairDrawingBoard::Board() {
  BuildVarcPathTable();
  QJL_ArcSysInit(sVarcPaths, ARC_COUNT);
  for (const char *a : {"a/0/0/2", "a/0/2/3", "a/0/0/5", "a/0/1/6", "a/0/1/7", "a/0/1/8"})
    if (!std::filesystem::exists(a)) UseKitArchive(a);
  QJL_TextRndInit(0);
  m2test::HoldKeys(0);
  m2test::TouchAt(-1, 0);
  LinkUp();
  UnionWork *w = Work();
  w->app = UnionApp_Create(w, UNION_HEAP, UNION_MEMBERS, GetGameDataPlayerInfo(GSYS_GetGameData(&sys_)));
  // As the application command starts the board: a leaving member is no error.
  QJL_NetSetDisconnectError(FALSE);
  param.app = w->app;
  param.gameData = GSYS_GetGameData(&sys_);
  proc = QJL_ProcCreate(0, &DRAWING_PROC_FUNCTIONS, &param, GAMESYS_HEAP);
  Board("the board", [&] { return W() && W()->state == 1 && W()->sequence == 4; }, 600);
  // (90, 50) on screen is (81, 33) in the window; colour 4 paints 5.
  if (!IsParent()) {
    Tap(16 + 24 * 4 + 8, 150);
    for (u32 f = 0; f < 30; f++) {
      m2test::TouchAt((int)(60 + 2 * f), 50);
      BoardFrame();
    }
    m2test::TouchAt(-1, 0);
  }
  Board("the child's stroke in the window", [&] { return Pixel(81, 33) == 5; }, 1200);
  Say("drew the child's stroke in its window");
  if (IsParent()) {
    for (int i = 0; i < 30; i++) BoardFrame();  // the child's last strokes come back
    Tap(220, 180);
    if (W()->sequence != 5 && W()->nextSequence != 5) Fail("the end button did not ask");
  }
  u32 seen = 0;
  Board("the board's end", [&] {
    if (W()) seen |= 1u << W()->sequence;
    Answer();
    return done != 0;
  }, 2400);
  // The parent asked twice and ended for both; the child heard the end.
  const u32 path = IsParent() ? (1u << 5 | 1u << 6 | 1u << 15 | 1u << 16 | 1u << 17 | 1u << 18 | 1u << 19 | 1u << 20)
                              : (1u << 18 | 1u << 19 | 1u << 20);
  if ((seen & path) != path) Fail("the end went through sequences " + std::to_string(seen));
  m2test::HoldKeys(0);
  QJL_ProcFree(proc);
  proc = nullptr;
  Say("ended the board together");
  UnionApp_Free(w->app);
  w->app = nullptr;
  GameCommSys_ExitReq(comm);
  Until("end of the union room", [&] { return GameCommSys_BootCheck(comm) == 0; }, 600);
  Say("ended the union room in order");
  Done();
}

TEST_F(NetPairDrawingBoard, DISABLED_Parent) { Board(); }
TEST_F(NetPairDrawingBoard, DISABLED_Child) { Board(); }

}  // namespace net_pair_union_test
