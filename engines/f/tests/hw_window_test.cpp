// Hardware windows: the register setters, requests that land after the
// vertical blank with the later values, the H-blank slots and the span
// tables read at the next line.
#include <cstring>

#include "testsupport/capture.h"

#include "f/heap.h"
#include "f/hw_window.h"
#include "screen_fixture.h"

using namespace QZ_NS;
using ftest::Rect;
using ftest::ScreenTest;

namespace f_hw_window_test {

using HwWindow = ScreenTest;

// The edge values are chosen to show truncation and independence: a right edge past 255 keeps its
// low 8 bits, and setting window 1 of screen 1 leaves window 0 of screen 0 as it was.
TEST_F(HwWindow, SettersWriteTheRegistersAndKeepTheBitsTheyDontOwn) {
  // Each register packs its first edge in the high byte and its second in the low byte. 300 is
  // 0x12C, so only 0x2C is kept and the right edge reads back as 44.
  SetHardwareWindowDimensions(10, 20, 300, 40, 0, 0);
  EXPECT_EQ(GXi_Reg16(GX_REG_WIN0H), 0x0A2C);
  EXPECT_EQ(GXi_Reg16(GX_REG_WIN0V), 0x1428);
  SetHardwareWindowDimensions(1, 2, 3, 4, 1, 1);
  EXPECT_EQ(WindowRect(1, 1), (Rect{1, 2, 3, 4}));
  EXPECT_EQ(WindowRect(0, 0), (Rect{10, 20, 44, 40}));

  // The top two bits of both bytes are set beforehand to show they survive. Window 1 uses the high
  // byte: planes 5 plus the effect bit 32 give 0x25, and with 0xC0 kept that is 0xE5. The low byte
  // stays 0xC0 until window 0 is written.
  GXi_Reg16(GX_REG_WININ) = 0xC0C0;
  SetHardwareWindowMaskInsidePlane(5, TRUE, 1, 0);
  EXPECT_EQ(GXi_Reg16(GX_REG_WININ), 0xE5C0);
  SetHardwareWindowMaskInsidePlane(63, FALSE, 0, 0);
  EXPECT_EQ(GXi_Reg16(GX_REG_WININ), 0xE5FF);
  SetHardwareWindowMaskOutsidePlane(1, FALSE, 1);
  EXPECT_EQ(OutsideMask(1), 1u);
  SetVisibleHardwareWindows(3, 1);
  EXPECT_EQ(VisibleWindows(1), 3u);
  EXPECT_EQ(VisibleWindows(0), 0u);
  ResetVisibleHardwareWindows(1);
  EXPECT_EQ(VisibleWindows(1), 0u);
}

TEST_F(HwWindow, RequestsApplyAfterTheBlankWithTheLaterValues) {
  WindowRequestBlock block{};
  SetHardwareWindowDimensions(0, 0, 0, 0, 1, 0);
  // Two requests for the same window before one blank: the second, 5 to 8, must win, and the
  // checks before the blank show that no register has moved yet.
  RequestHardwareWindowDimensions(&block, 1, 1, 2, 2, 1, 0);
  RequestHardwareWindowDimensions(&block, 5, 6, 7, 8, 1, 0);
  RequestVisibleHardwareWindows(&block, 2, 0);
  RequestHardwareWindowMaskInsidePlane(&block, 63, FALSE, 1, 0);
  RequestHardwareWindowMaskOutsidePlane(&block, 32, FALSE, 0);
  EXPECT_EQ(WindowRect(1, 0), (Rect{0, 0, 0, 0}));
  EXPECT_EQ(VisibleWindows(0), 0u);
  AfterVBlank();
  EXPECT_EQ(WindowRect(1, 0), (Rect{5, 6, 7, 8}));
  EXPECT_EQ(VisibleWindows(0), 2u);
  EXPECT_EQ(InsideMask(1, 0), 63u);
  EXPECT_EQ(OutsideMask(0), 32u);
  // The tasks ended themselves.
  SetHardwareWindowDimensions(0, 0, 0, 0, 1, 0);
  // A request task still queued would write 5, 6, 7, 8 over the zeros at this second blank.
  AfterVBlank();
  EXPECT_EQ(WindowRect(1, 0), (Rect{0, 0, 0, 0}));
}

// Count adds 1 and Other adds 100, so a slot's total tells which callbacks ran: 101 is one call of
// each.
int gCalls[2];
void *gData[2];
void Count(void *data, u32 slot) {
  gCalls[slot]++;
  gData[slot] = data;
}
void Other(void *, u32 slot) { gCalls[slot] += 100; }

TEST_F(HwWindow, HBlankSlotsShareOneInterruptHandler) {
  ScreenHBlankSlots slots;
  ClearHBlanks(&slots);
  gCalls[0] = gCalls[1] = 0;
  int a = 0, b = 0;
  EnableScreenHBlank(&slots, &a, Count, 0);
  // The slots are the data of the single system callback, which passes each slot's own data on.
  // Calling that callback by hand plays one H-blank.
  EXPECT_EQ(gSystem.hBlankCallbackData, &slots);
  EnableScreenHBlank(&slots, &b, Count, 1);
  gSystem.hBlankCallback(gSystem.hBlankCallbackData);
  EXPECT_EQ(gCalls[0], 1);
  EXPECT_EQ(gCalls[1], 1);
  EXPECT_EQ(gData[0], &a);
  EXPECT_EQ(gData[1], &b);
  // Enabled again: the new callback replaces the old one.
  EnableScreenHBlank(&slots, &b, Other, 1);
  // Slot 1 is still in use, so the system callback has to stay; it goes only when the last slot is
  // disabled.
  DisableScreenHBlank(&slots, 0);
  ASSERT_NE(gSystem.hBlankCallback, nullptr);
  gSystem.hBlankCallback(gSystem.hBlankCallbackData);
  EXPECT_EQ(gCalls[0], 1);
  EXPECT_EQ(gCalls[1], 101);
  DisableScreenHBlank(&slots, 1);
  EXPECT_EQ(gSystem.hBlankCallback, nullptr);

  // By request, after the blank, the request's block given back.
  const u32 before = HeapExp_FndGetTotalFreeSize(kHeap);
  RequestEnableScreenHBlank(&slots, &a, Count, 0, kHeap);
  EXPECT_EQ(gSystem.hBlankCallback, nullptr);
  AfterVBlank();
  EXPECT_NE(gSystem.hBlankCallback, nullptr);
  RequestDisableScreenHBlank(&slots, 0, kHeap);
  AfterVBlank();
  EXPECT_EQ(gSystem.hBlankCallback, nullptr);
  // Both requests took their block from this heap, so equal free space shows that enabling and
  // disabling each returned theirs.
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kHeap), before);
}

TEST_F(HwWindow, SpanTablesAreReadAtTheNextLineOnlyInTheHBlank) {
  WindowSpanUser user;
  WindowSpanTable_Alloc(&user, 2, 0, kHeap);
  ASSERT_EQ(user.count, 2u);
  // The edges are made from the line number, so a window's rectangle tells which table entry was
  // read.
  for (int line = 0; line < 192; line++) {
    user.tables[0].backX1[line] = (s16)line;
    user.tables[0].backX2[line] = (s16)(line + 10);
    user.tables[1].backX1[line] = 200;
    user.tables[1].backX2[line] = (s16)(line + 1);
  }
  SysTask_ExecuteAfterVBlank(WindowSpanTable_Swap, &user, HW_WINDOW_SWAP_PRIORITY);
  AfterVBlank();
  // After line 191 comes line 0.
  SIM_VCountPin(191);
  // Bit 1 of DISPSTAT is the H-blank flag, which the handler looks at before it writes.
  GXi_Reg16(GX_REG_DISPSTAT) |= 2;
  WindowSpanHBlank(&user, 0);
  EXPECT_EQ(WindowRect(0, 0), (Rect{0, 0, 10, 192}));
  EXPECT_EQ(WindowRect(1, 0), (Rect{200, 0, 1, 192}));
  SIM_VCountPin(99);
  WindowSpanHBlank(&user, 0);
  EXPECT_EQ(WindowRect(0, 0), (Rect{100, 0, 110, 192}));
  // In the vertical blank, or outside the H-blank, nothing is written.
  for (int v : {192, 200}) {
    SIM_VCountPin(v);
    WindowSpanHBlank(&user, 0);
    EXPECT_EQ(WindowRect(0, 0), (Rect{100, 0, 110, 192})) << v;
  }
  SIM_VCountPin(5);
  GXi_Reg16(GX_REG_DISPSTAT) &= (u16)~2u;
  WindowSpanHBlank(&user, 0);
  EXPECT_EQ(WindowRect(0, 0), (Rect{100, 0, 110, 192}));
  WindowSpanTable_Free(&user);
}

TEST_F(HwWindow, SpanTablesPastTheirCountAreNone) {
  WindowSpanUser user;
  WindowSpanTable_Alloc(&user, 1, 1, kHeap);
  ASSERT_EQ(user.count, 1u);
  EXPECT_EQ(WindowSpanTable_Get(&user, 0)->window, 1u);
  CaptureStderr();
  // Index 1 equals the count, so it is the first one out of range: the result is null and the
  // message names the index.
  EXPECT_EQ(WindowSpanTable_Get(&user, 1), nullptr);
  EXPECT_NE(CapturedStderr().find("span table 1"), std::string::npos);
  WindowSpanTable_Free(&user);
  // Three tables are more than the two windows of a screen; the user is left with a count of 0 and
  // null tables, and the test has nothing to free.
  WindowSpanTable_Alloc(&user, 3, 0, kHeap);
  EXPECT_EQ(user.count, 0u);
  EXPECT_EQ(user.tables, nullptr);
}

TEST_F(HwWindow, LineMasksShowTheBackdropOnTheirLines) {
  LineMaskTable table{};
  table.count = 1;
  table.screen = 1;
  table.block[0].window = 1;
  table.block[0].back[50] = 1;
  SysTask_ExecuteAfterVBlank(LineMaskTable_Swap, &table, HW_WINDOW_SWAP_PRIORITY);
  AfterVBlank();
  GXi_Reg16(GX_REG_DISPSTAT) |= 2;
  SIM_VCountPin(49);
  LineMaskHBlank(&table, 1);
  EXPECT_EQ(OutsideMask(1), 32u);
  EXPECT_EQ(InsideMask(1, 1), 63u);
  SIM_VCountPin(50);
  LineMaskHBlank(&table, 1);
  EXPECT_EQ(OutsideMask(1), 63u);
  EXPECT_EQ(InsideMask(1, 1), 32u);
}

} // namespace f_hw_window_test
