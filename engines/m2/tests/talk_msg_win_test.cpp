// The balloons on the kit's zone: placement kept on screen, the opening
// growth, the tail's side chosen by where the speaker stands and kept while
// it moves, the tail-less free-standing window, the immediate plain
// window, a reprint, and the closing frames before a balloon is freed.
#include <vector>

#include "kit_field_fixture.h"

#include "m2/bg_sys.h"
#include "m2/bmpwin.h"
#include "m2/field_g3d.h"
#include "m2/field_msgbg.h"
#include "m2/fieldmap.h"
#include "m2/heap.h"
#include "m2/print_stream.h"
#include "m2/strbuf.h"
#include "m2/talk_msg_win.h"
#include "m2/text_rnd.h"

namespace talk_msg_win_test {

using namespace QZ_NS;

constexpr u16 kFlipV = 0x800;

u16 Entry(u32 x, u32 y) { return QJL_BGSysIsScrHeapExists(MSGBG_TALK_LAYER)[y * 32 + x]; }
u16 Notch(u16 flip) { return (u16)((MSGBG_CHAR_BALLOON + 2) | flip | MSGBG_PAL_BALLOON << 12); }

class Balloons : public m2test::KitFieldTest {
 protected:
  void SetUp() override {
    KitFieldTest::SetUp();
    UseKitArchive("a/0/2/3");
    UseKitArchive("a/0/0/5");
    Open(0, 4, 4);
    printer_ = Field_GetMsgBGSys(field_);
    ASSERT_NE(printer_, nullptr);
    FieldG2D_Prepare3DSurface(field_);
    QJL_TextRndInitColorIndexLUT();
    QJL_TextRndInit(0);
    sys_ = printer_->balloons;
    ASSERT_NE(sys_, nullptr);
    text_ = QJL_StrBufCreate(8, kFieldHeap);
    QJL_StrBufAppend(text_, 'H');
    Tick();  // the camera of a running field
  }
  void TearDown() override {
    QJL_StrBufFree(text_);
    KitFieldTest::TearDown();
  }
  // One field frame: the printer updates its balloons.
  void Tick() { ASSERT_FALSE(Frame(0)); }
  // The speaker's place: tiles to the side of or above the player. The
  // kit's camera looks across the map: the player stands at (128, 128) on
  // screen, a tile to the side 66 pixels off, a tile up on the upper half.
  VEC_Vec Beside(s32 tiles) {
    VEC_Vec v = field_->playerPos;
    v.x += tiles * kTile;
    return v;
  }
  VEC_Vec Above(s32 tiles) {
    VEC_Vec v = field_->playerPos;
    v.y += tiles * kTile;
    return v;
  }
  const TalkMsgWin &W(u32 i) const { return sys_->windows[i]; }
  MsgBGPrinter *printer_ = nullptr;
  TalkMsgWinSys *sys_ = nullptr;
  QJL_StrBuf *text_ = nullptr;
};

TEST_F(Balloons, AWindowIsPulledBackOntoTheScreen) {
  struct Case {
    u8 x, y, w, h, placedX, placedY;
  } cases[] = {{10, 1, 30, 4, 2, 1}, {1, 22, 30, 4, 1, 20}, {2, 20, 30, 4, 2, 20}, {31, 23, 1, 1, 31, 23}};
  for (const Case &c : cases) {
    TalkMsgWin_SetupPlainWindow(sys_, 3, text_, c.x, c.y, c.w, c.h, 0, TALKMSG_FRAME_NORMAL, 1, 2, 0);
    BmpWin *b = TalkMsgWin_GetBmpWin(sys_, 3);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(BmpWin_GetPosX(b), c.placedX) << int(c.x);
    EXPECT_EQ(BmpWin_GetPosY(b), c.placedY) << int(c.y);
    TalkMsgWin_Release(sys_, 3);
    EXPECT_TRUE(TalkMsgWin_IsWindowFree(sys_, 3));
  }
}

TEST_F(Balloons, ATopBalloonGrowsForEightFramesThenPrintsWithItsTailTowardTheSpeaker) {
  const u16 before = QJL_HeapGetAllocationCount(kFieldHeap);
  const VEC_Vec left = Beside(-1);
  ActorMsgWin_CreateAtTop(sys_, 0, &left, text_, 0, TALKMSG_FRAME_NORMAL, 0, 1);
  EXPECT_EQ(W(0).state, TALKMSG_CREATED);
  Tick();
  EXPECT_EQ(W(0).state, TALKMSG_CREATED);  // nothing until asked to open
  TalkMsgWin_Open(sys_, 0);
  Tick();
  EXPECT_EQ(W(0).state, TALKMSG_OPENING);
  for (u16 n = 1; n < TALKMSG_OPEN_FRAMES; n++) {
    Tick();
    EXPECT_EQ(W(0).counter, n);
    EXPECT_FALSE(TalkMsgWin_IsWindowShown(sys_, 0));
    EXPECT_EQ(TalkMsgWin_GetPrintStream(sys_, 0), nullptr);
  }
  Tick();
  EXPECT_TRUE(TalkMsgWin_IsWindowShown(sys_, 0));
  ASSERT_NE(TalkMsgWin_GetPrintStream(sys_, 0), nullptr);
  EXPECT_GT(W(0).scale, 0);
  // The speaker on the left: the notch under the window's left part.
  EXPECT_EQ(W(0).tail, 7u);
  EXPECT_EQ(Entry(8, 5), Notch(kFlipV));
  EXPECT_NE(Entry(22, 5), Notch(kFlipV));

  // It keeps its side while the speaker crosses over.
  const VEC_Vec right = Beside(1);
  sys_->windows[0].target = &right;
  for (int i = 0; i < 3; i++) Tick();
  EXPECT_EQ(W(0).tail, 7u);

  // Closing: the frame stays for five frames, then all is given back.
  TalkMsgWin_Close(sys_, 0);
  for (int i = 0; i < 4; i++) {
    Tick();
    EXPECT_FALSE(TalkMsgWin_IsWindowFree(sys_, 0)) << i;
    EXPECT_EQ(Entry(8, 5), Notch(kFlipV));
  }
  Tick();
  EXPECT_TRUE(TalkMsgWin_IsWindowFree(sys_, 0));
  EXPECT_EQ(Entry(8, 5) & 0x3FF, 0);
  EXPECT_EQ(QJL_HeapGetAllocationCount(kFieldHeap), before);

  // A new balloon for a speaker on the right takes the right side.
  ActorMsgWin_CreateAtTop(sys_, 0, &right, text_, 0, TALKMSG_FRAME_NORMAL, 0, 1);
  TalkMsgWin_Open(sys_, 0);
  for (int i = 0; i < 12; i++) Tick();
  EXPECT_EQ(W(0).tail, 8u);
  EXPECT_EQ(Entry(22, 5), Notch(kFlipV));
  TalkMsgWin_Release(sys_, 0);
}

TEST_F(Balloons, TheBarChosenAutomaticallyAndTheBottomBarsTail) {
  const VEC_Vec here = field_->playerPos;
  // A speaker on the lower half gets the top bar, one on the upper half the
  // bottom bar.
  const VEC_Vec up = Above(1);
  struct Case {
    const VEC_Vec *at;
    u32 kind;
    u8 row;
  } cases[] = {{&here, TALKMSG_KIND_TOP, 1}, {&up, TALKMSG_KIND_BOTTOM, 19}};
  for (const Case &c : cases) {
    ActorMsgWin_CreateAtAutoPos(sys_, 2, c.at, text_, 0, TALKMSG_FRAME_NORMAL, 1);
    EXPECT_EQ(W(2).kind, c.kind);
    EXPECT_EQ(BmpWin_GetPosY(TalkMsgWin_GetBmpWin(sys_, 2)), c.row);
    EXPECT_EQ(W(2).tail, 0u);
    TalkMsgWin_Release(sys_, 2);
  }

  const VEC_Vec left = Beside(-1);
  ActorMsgWin_CreateAtBottom(sys_, 1, &left, text_, 0, TALKMSG_FRAME_NORMAL, 0, 1);
  TalkMsgWin_Open(sys_, 1);
  for (int i = 0; i < 12; i++) Tick();
  EXPECT_EQ(W(1).tail, 5u);
  TalkMsgWin_Release(sys_, 1);
}

TEST_F(Balloons, AFreeStandingBalloonAroundItsSpeakerHasNoTail) {
  // A window over the middle of the screen holds the player's screen point.
  TalkMsgWinSetup setup{TALKMSG_KIND_FREE, 0, 10, 12, 12, 6, TALKMSG_WHITE, TALKMSG_FRAME_NORMAL, 1};
  const VEC_Vec here = field_->playerPos;
  ActorMsgWin_CreateCore(sys_, &sys_->windows[4], &here, text_, &setup);
  TalkMsgWin_Open(sys_, 4);
  for (int i = 0; i < 12; i++) Tick();
  EXPECT_TRUE(TalkMsgWin_IsWindowShown(sys_, 4));
  EXPECT_EQ(W(4).tail, 0u);
  // Moved to a window above the speaker, the tail points down.
  TalkMsgWinSetup above{TALKMSG_KIND_FREE, 0, 2, 1, 28, 2, TALKMSG_WHITE, TALKMSG_FRAME_NORMAL, 1};
  ActorMsgWin_CreateCore(sys_, &sys_->windows[4], &here, text_, &above);
  TalkMsgWin_Open(sys_, 4);
  for (int i = 0; i < 12; i++) Tick();
  EXPECT_EQ(W(4).tail, 2u);
  TalkMsgWin_Release(sys_, 4);
}

TEST_F(Balloons, APlainWindowOpensInOneFrameAndAReprintPrintsAtOnce) {
  TalkMsgWin_SetupPlainWindow(sys_, 5, text_, 4, 4, 10, 2, 0, TALKMSG_FRAME_NORMAL, 1, 2, 0);
  EXPECT_EQ(W(5).textX, 2);
  TalkMsgWin_Open(sys_, 5);
  Tick();
  EXPECT_TRUE(TalkMsgWin_IsWindowShown(sys_, 5));
  EXPECT_EQ(W(5).tail, 0u);
  PrintStream *first = TalkMsgWin_GetPrintStream(sys_, 5);
  ASSERT_NE(first, nullptr);
  for (int i = 0; i < 10 && PrintStream_GetState(first) != STREAM_DONE; i++) Tick();
  EXPECT_EQ(PrintStream_GetState(first), STREAM_DONE);
  const u16 blocks = QJL_HeapGetAllocationCount(kFieldHeap);
  TalkMsgWin_Reprint(sys_, 5, text_, 1);
  EXPECT_EQ(QJL_HeapGetAllocationCount(kFieldHeap), blocks);  // the old stream is gone
  EXPECT_NE(PrintStream_GetState(TalkMsgWin_GetPrintStream(sys_, 5)), STREAM_DONE);
  // Closed, an immediate window is freed two frames on.
  TalkMsgWin_Close(sys_, 5);
  Tick();
  EXPECT_FALSE(TalkMsgWin_IsWindowFree(sys_, 5));
  Tick();
  EXPECT_TRUE(TalkMsgWin_IsWindowFree(sys_, 5));
}

TEST_F(Balloons, TheSystemGivesBackAllItTookWithWindowsOpen) {
  const u16 before = QJL_HeapGetAllocationCount(kFieldHeap);
  TalkMsgWinSysSetup setup = sys_->setup;
  TalkMsgWinSys *other = TalkMsgWinSys_Create(&setup);
  ASSERT_NE(other, nullptr);
  const VEC_Vec here = field_->playerPos;
  ActorMsgWin_CreateAtTop(other, 0, &here, text_, 0, TALKMSG_FRAME_SPIKY, 0, 1);
  TalkMsgWin_SetupPlainWindow(other, 31, text_, 1, 10, 8, 2, 0, TALKMSG_FRAME_BUMPY, 1, 2, 0);
  TalkMsgWin_Open(other, 0);
  TalkMsgWin_Open(other, 31);
  for (int i = 0; i < 12; i++) TalkMsgWinSys_Update(other);
  EXPECT_TRUE(TalkMsgWin_IsWindowShown(other, 0));
  TalkMsgWinSys_Free(other);
  EXPECT_EQ(QJL_HeapGetAllocationCount(kFieldHeap), before);
}

TEST(BalloonsNone, IndexesPastTheThirtyTwoAndNoSystemChangeNothing) {
  TalkMsgWinSys_Update(nullptr);
  TalkMsgWinSys_Draw(nullptr);
  TalkMsgWinSys_Free(nullptr);
  loadTexture_wrapper(nullptr);
  EXPECT_EQ(TalkMsgWinSys_Create(nullptr), nullptr);
  TalkMsgWin_Open(nullptr, 0);
  TalkMsgWin_Close(nullptr, 40);
  TalkMsgWin_Release(nullptr, 0);
  EXPECT_TRUE(TalkMsgWin_IsWindowFree(nullptr, 0));
  EXPECT_FALSE(TalkMsgWin_IsWindowShown(nullptr, 0));
  TalkMsgWinSys sys{};
  TalkMsgWin_Open(&sys, 32);
  EXPECT_EQ(TalkMsgWin_GetBmpWin(&sys, 32), nullptr);
  ActorMsgWin_CreateAtTop(&sys, 32, nullptr, nullptr, 0, 0, 0, 1);
}

} // namespace talk_msg_win_test
