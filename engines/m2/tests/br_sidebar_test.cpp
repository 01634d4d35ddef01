// The recorder's side bars (slide in, sway, slide out, every second frame)
// and its online requests offline: a request ends at the client's failure,
// the service results map to their messages, a lost upload fails the mode.
#include <gtest/gtest.h>

#include <cstdlib>

#include "host/host_services.h"
#include "xnc/xnc_offline.h"

#include "m2_test.h"
#include "m2/br_sidebar.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/net_layer.h"
#include "m2/qdz_rap.h"
#include "m2/save_control.h"
#include "m2/vosk_net.h"
#include "m2/wifibattlematch_util.h"

namespace br_sidebar_test {

using m2test::M2Test;
using namespace QZ_NS;

// Steps the side bars and the online requests by hand, one main call at a time, and reads their
// state straight from the structures. The bars' tests count in pairs, Frames(2 * n) for n steps,
// and start a move before they run it. The requests' tests either poll a started request to its
// end or write a service result into the work themselves, then ask for its message. Both fixtures
// free in TearDown what SetUp made, and the requests' one also checks that heap 0 is back at its
// earlier size.
class BrSidebarBars : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    SystemInit();
    QJLAppInit();
    UseKitArchive("a/0/2/3");
    UseKitArchive("a/0/0/2");
    graphic_ = WifiBattleMatchGraphic_Create(1, 0);  // the cell system the resources load into
    res_ = BrRes_Init(0, 1, 0);
    bar_ = BrSidebar_Init(nullptr, nullptr, res_, 0);
  }
  void TearDown() override {
    BrSidebar_Exit(bar_, res_);
    BrRes_Exit(res_);
    WifiBattleMatchGraphic_Free(graphic_);
    M2Test::TearDown();
  }
  void Frames(u32 n) {
    for (u32 i = 0; i < n; i++) BrSidebar_Main(bar_);
  }
  WifiBattleMatchGraphic *graphic_ = nullptr;
  BrRes *res_ = nullptr;
  BrSidebar *bar_ = nullptr;
};

TEST_F(BrSidebarBars, OpeningWaitsSwaysSlidesToItsPlaceThenSways) {
  const BrSidebarBar &b = bar_->bar[0];
  // Places and scales have 12 fraction bits: -32 << 12 is -32, and a scale of 4096 is 1.
  EXPECT_EQ(b.x, -32 << 12);
  EXPECT_EQ(b.scale, 4096);
  BrSidebar_StartOpen(bar_);
  Frames(2 * 5);  // show, then four waiting steps
  EXPECT_EQ(b.state, 2u);
  EXPECT_EQ(b.x, -32 << 12);
  Frames(2 * 4);  // the sway: four steps of 32 degrees from the row's angle
  EXPECT_EQ(b.state, 3u);
  EXPECT_EQ(b.angle, 4 * 32);
  EXPECT_NE(b.x, -32 << 12);
  Frames(2 * 6);  // the increment, four steps and the exact place
  EXPECT_EQ(b.x, 8 << 12);
  // 4096 - 6 * 410 = 1636: the six steps of the slide each take 410 off.
  EXPECT_EQ(b.scale, 4096 - 6 * 410) << "the scale drops while sliding";
  Frames(2);
  EXPECT_EQ(b.move, (u32)BR_SIDEBAR_MOVE_BOUND);
  Frames(2 * 20);
  EXPECT_GT(b.scale, 0) << "and holds above 410 while swaying";
  EXPECT_LE(b.scale, (s32)BR_SIDEBAR_END_SCALE);
  // One frame of two does nothing.
  const s32 x = b.x;
  const u32 state = b.state;
  // 72 frames have run so far, an even count, so after two more pairs the single frame is the
  // first of its pair and does the work.
  Frames(2 * 2);
  Frames(1);
  const s32 angle = b.angle;
  Frames(1);
  EXPECT_EQ(b.angle, angle) << "the second frame of a pair";
  EXPECT_TRUE(b.x != x || b.state != state);
}

TEST_F(BrSidebarBars, OpeningWhileSwayingGoesOnFromTheCurrentAngleAndClosingReturnsHome) {
  BrSidebarBar &b = bar_->bar[3];
  BrSidebar_StartBound(bar_);
  Frames(2 * 3);
  EXPECT_EQ(b.angle, (30 + 2 * 30) % 360);
  BrSidebar_StartOpen(bar_);
  Frames(2 * 5);
  EXPECT_EQ(b.angle, 90) << "the open move keeps the angle";
  Frames(2);
  // 90 + 32: the first sway step of the opening counts on from the angle that the bound move left.
  EXPECT_EQ(b.angle, 122);
  BrSidebar_StartClose(bar_);
  Frames(2 * 7);
  EXPECT_EQ(b.x, -32 << 12);
  EXPECT_EQ(b.scale, 4096);
  EXPECT_EQ(b.state, 2u);
  // No frame runs after this call, so it has to set the place and the scale by itself.
  BrSidebar_SetEndPos(bar_);
  EXPECT_EQ(b.x, 8 << 12);
  EXPECT_EQ(b.scale, (s32)BR_SIDEBAR_END_SCALE);
}

// The client's memory comes from the host's heap, so it does not show in the free size of heap 0
// that TearDown compares.
void *BrNetTestAlloc(s32, u32 size, s32) { return std::malloc(size); }
void BrNetTestFree(s32, void *block, u32) { std::free(block); }

class BrNetOffline : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    SystemInit();
    QJLAppInit();
    gd_ = StartGameData();
    XNC_InitForProduction(nullptr, 0, BrNetTestAlloc, BrNetTestFree);
    // Taken before BrNet_Init, so that the comparison in TearDown also covers what the requests'
    // work takes from the heap.
    free_ = QJL_HeapGetFreeSize(0);
    net_ = BrNet_Init(gd_, 0, 0);
  }
  void TearDown() override {
    BrNet_Exit(net_);
    EXPECT_FALSE(VOSK_NET_IsThreadRunning());
    EXPECT_EQ(QJL_HeapGetFreeSize(0), free_);
    M2Test::TearDown();
  }
  // Frames until the request ends; a loaded machine may hold the client's
  // thread back, so only the bound's end fails.
  u32 RunToEnd() {
    // The result is 30000 when the request never ended, which is why callers test for less than
    // that.
    u32 n = 0;
    for (; n < 30000 && !BrNet_IsRequestEnd(net_); n++) {
      BrNet_Main(net_);
      PORT_Sleep(1);
    }
    return n;
  }
  GameData *gd_ = nullptr;
  BrNet *net_ = nullptr;
  u32 free_ = 0;
};

TEST_F(BrNetOffline, ARequestEndsAtTheNoConnectionMessageAndAnUnknownKindStartsNothing) {
  EXPECT_TRUE(BrNet_IsRequestEnd(net_));
  BrNet_StartRequest(net_, 9, nullptr);
  EXPECT_TRUE(BrNet_IsRequestEnd(net_)) << "kind 9 starts nothing";
  const u64 number[2] = {1234, 0};
  BrNet_StartRequest(net_, BR_NET_VIDEO_DOWNLOAD, number);
  EXPECT_FALSE(BrNet_IsRequestEnd(net_));
  EXPECT_LT(RunToEnd(), 30000u);
  u32 msg = 0;
  EXPECT_EQ(BrNet_GetResultMsg(net_, &msg), 1u);
  EXPECT_EQ(msg, 283u + VOSK_NET_ERR_TOKEN);
  EXPECT_EQ(BrNet_GetResultMsg(net_, &msg), 0u) << "the result is cleared";
  void *rec = nullptr;
  u64 result = 0;
  EXPECT_FALSE(BrNet_GetDownloadVideo(net_, &rec, &result)) << "nothing arrived";
  EXPECT_FALSE(BrNet_IsFailed(net_));
}

TEST_F(BrNetOffline, ServiceResultsMapToTheirMessagesAndALostUploadFailsTheMode) {
  struct Case {
    u32 kind, code, detail, answer;
    s32 msg;  // -1: none written
  };
  // Kind 0 with detail 4 gives 283 + 4 = 287, while detail 0 is answered with 1 and writes no
  // message.
  const Case cases[] = {
      {0, 0, 4, 1, 287},      {0, 0, 0, 1, -1},         {1, 0, 7, 1, 305},      {1, 0, 3, 1, -1},
      {2, 21000, 2, 2, 232},  {2, 21001, 1, 2, 238},    {2, 22000, 5, 2, 266},  {2, 22001, 3, 2, 272},
      {2, 22002, 2, 1, 276},  {2, 22003, 9, 0, -1},     {2, 22001, 0, 1, -1},   {2, 23000, 4, 1, -1},
      {7, 0, 1, 1, -1},
  };
  for (const Case &c : cases) {
    net_->rap.result = {1, c.kind, c.code, c.detail};
    u32 msg = 0xFFFF;
    EXPECT_EQ(BrNet_GetResultMsg(net_, &msg), c.answer) << c.kind << " " << c.code << " " << c.detail;
    EXPECT_EQ(msg, c.msg < 0 ? 0xFFFFu : (u32)c.msg) << c.kind << " " << c.code << " " << c.detail;
    EXPECT_FALSE(BrNet_IsFailed(net_));
  }
  // The same code with detail 5 was just a message above; 151 ends the mode. It comes after the
  // loop because each row there expects a mode that has not failed.
  net_->rap.result = {1, 2, 22000, 151};
  EXPECT_EQ(BrNet_GetResultMsg(net_, nullptr), 3u);
  EXPECT_TRUE(BrNet_IsFailed(net_));
}

TEST_F(BrNetOffline, AnEmptyVideoListIsNoList) {
  net_->videoList = 1;
  u8 room[QDZRAP_VIDEO_COPY * 2];
  // Not zero, so the 0 expected below must have been written by the call.
  u32 count = 9;
  EXPECT_FALSE(BrNet_GetDownloadVideoListA(net_, room, 2, &count));
  EXPECT_EQ(count, 0u);
  net_->videoList = 0;
  EXPECT_FALSE(BrNet_GetDownloadVideoListC(net_, room, 2, &count));
}

}  // namespace br_sidebar_test
