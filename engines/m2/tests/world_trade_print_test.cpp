// The trade station's print slots: prints beyond the slots between two
// flushes are dropped, and flushed slots are given again.
#include <gtest/gtest.h>

#include "m2_test.h"
#include "m2_text.h"
#include "m2/bmpwin.h"
#include "m2/bg_sys.h"
#include "m2/heap.h"
#include "m2/strbuf.h"
#include "m2/world_trade.h"

using namespace QZ_NS;

namespace world_trade_print_test {
namespace {

// Fills the print work's 24 slots through WorldTrade_Print, then empties them by
// WorldTrade_PrintMain and by WorldTrade_PrintClear. The fixture supplies one window and a
// one-character string, which every print shares.
class WorldTradePrint : public m2test::M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    m2test::KitTextRenderer();
    QJL_HeapCreateChild(1, WORLDTRADE_HEAP, WORLDTRADE_HEAP_SIZE);
    m2test::TextLayerZero();
    win_ = BmpWin_CreateDynamic(0, 1, 1, 12, 10, 0, 0);
    WorldTrade_PrintInit(&print_, nullptr);
    text_ = QJL_StrBufCreate(4, 0);
    QJL_StrBufAppend(text_, 0x48);
  }
  void TearDown() override {
    QJL_StrBufFree(text_);
    WorldTrade_PrintExit(&print_);
    BmpWin_Free(win_);
    BmpWin_FreeAllocator();
    QJL_BGSysFree();
    QJL_HeapDelete(WORLDTRADE_HEAP);
    M2Test::TearDown();
  }
  WorldTradePrintWork print_{};
  BmpWin *win_ = nullptr;
  QJL_StrBuf *text_ = nullptr;
};

TEST_F(WorldTradePrint, TheTwentyFifthTextBetweenFlushesIsDroppedAndFlushedSlotsReturn) {
  // The return value is the slot taken: i = 0 gets 23 and i = 23 gets 0, which leaves none free.
  for (s32 i = 0; i < 24; i++) EXPECT_EQ(WorldTrade_Print(win_, 0, text_, 0, 0, &print_), 23 - i) << "highest free first";
  // Capturing starts only here, so the message found must come from the 25th print.
  testing::internal::CaptureStderr();
  EXPECT_EQ(WorldTrade_Print(win_, 0, text_, 0, 0, &print_), -1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("print is dropped"), std::string::npos);
  // Eight passes must be enough to release all 24 slots.
  for (int f = 0; f < 8; f++) WorldTrade_PrintMain(&print_);
  for (const WorldTradePrintSlot &s : print_.slots) EXPECT_EQ(s.in_use, 0);
  EXPECT_EQ(WorldTrade_Print(win_, 0, text_, 0, 0, &print_), 23);
  // No PrintMain runs after the last print, so the clear itself must release slot 23.
  WorldTrade_PrintClear(&print_);
  EXPECT_EQ(print_.slots[23].in_use, 0);
}

}  // namespace
}  // namespace world_trade_print_test
