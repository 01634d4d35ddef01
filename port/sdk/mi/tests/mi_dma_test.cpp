/*
 * Runs the DMA functions against simulated registers and checks both their effect on memory and
 * the register values they leave behind. Plain copies and fills are judged by the destination
 * buffer, H-blank transfers by the record kept for a channel, and programming-only forms by the
 * channel's register words. Command lists are caught by a link-time wrapper that stores them in a
 * shared vector. The register block, interrupt table and that vector are global, so the fixture
 * resets them before each test. Refused requests end the process and are therefore run as death
 * tests.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "mi/mi_dma.h"
#include "mi/mi_memory.h"
#include "os/os_irq.h"
#include "os/os_reset.h"
#include "hw/sim_hw.h"
#include "testsupport/capture.h"

// The test watches the 3D command messages on their way to the video core
// (linked with --wrap=SIM_HandleG3Command).
namespace {
// One intercepted message. The list is a copy, so it stays readable after the wrapper has freed
// the original.
struct SentMessage {
  u32 type;
  u32 length;
  std::vector<u8> list;
};
std::vector<SentMessage> gSent;
}  // namespace

struct draw_msg;
// With the linker's --wrap option, calls to SIM_HandleG3Command arrive here instead. The struct is
// only declared, so fields are copied out by byte offset: type at 0, list pointer at 8, length in
// bytes at 272. A change to the message layout must be repeated here.
extern "C" void __wrap_SIM_HandleG3Command(draw_msg *msg) {
  const u8 *m = (const u8 *)msg;
  SentMessage s;
  std::memcpy(&s.type, m, 4);
  std::memcpy(&s.length, m + 272, 4);
  u8 *list;
  std::memcpy(&list, m + 8, sizeof list);
  s.list.assign(list, list + s.length);
  std::free(list);  // the handler owns the list
  gSent.push_back(s);
}

namespace {

u32 Reg(u32 offset) { return SIM_Read<u32>(s_ioreg9, offset); }
// Each channel has three words, 12 bytes apart from the next channel: source, destination,
// control. Control is at +8, so channel 1's is at 0xC4.
u32 Ctrl(u32 ch) { return Reg(MI_DMA_REG_BASE + 12 * ch + 8); }

// Filled in by Callback. When check is set, dataThere records whether the copied byte had already
// arrived at the moment of the call.
struct Calls {
  int count = 0;
  bool dataThere = false;
  const u8 *check = nullptr;
};

void Callback(void *arg) {
  Calls *c = (Calls *)arg;
  c->count++;
  if (c->check) c->dataThere = c->check[0] == 0xAB;
}

// H-blank records are stopped one by one, since clearing the registers alone is not relied on to
// drop them.
class MiDma : public testing::Test {
 protected:
  void SetUp() override {
    std::memset(s_ioreg9, 0, SIM_IOREG9_SIZE);
    std::memset(OSi_IrqCallbackInfo, 0, sizeof OSi_IrqCallbackInfo);
    gSent.clear();
    for (u32 ch = 0; ch < 4; ch++) MIi_PortHDmaStop(ch);
  }
};

TEST_F(MiDma, Fill32StoresTheWholeValue) {
  std::vector<u32> buf(25, 0xEEEEEEEE);
  // 96 bytes are 24 words, so the 25th element is a guard that must keep its old value.
  MIi_DmaFill32(3, buf.data(), 0x44332211, 96);
  for (int i = 0; i < 24; i++) ASSERT_EQ(buf[i], 0x44332211u) << i;
  EXPECT_EQ(buf[24], 0xEEEEEEEEu);
  std::vector<u16> half(4, 0xEEEE);
  // Five bytes hold two whole halfwords; the odd byte is dropped and half[2] stays untouched.
  MIi_DmaFill16(1, half.data(), 0x7FFF, 5);
  EXPECT_EQ(half[1], 0x7FFF);
  EXPECT_EQ(half[2], 0xEEEE);
}

TEST_F(MiDma, AsyncCopyFinishesAndCallsBackBeforeReturning) {
  u8 src[8] = {0xAB, 1, 2, 3, 4, 5, 6, 7}, dst[8] = {};
  Calls calls;
  calls.check = dst;
  MIi_DmaCopy16Async(1, src, dst, 8, Callback, &calls);
  EXPECT_EQ(calls.count, 1);
  EXPECT_TRUE(calls.dataThere);
  EXPECT_EQ(0, std::memcmp(src, dst, 8));
  // Entered as channel 1's handler, with its interrupt bit.
  EXPECT_EQ(OSi_IrqCallbackInfo[OSi_IRQCALLBACK_NO_DMA0 + 1].func, &Callback);
  EXPECT_TRUE(Reg(OS_REG_IE) & (OS_IE_DMA0 << 1));
  EXPECT_FALSE(MI_IsDmaBusy(1));
}

// With size 0 the callback still runs, but no handler is entered and no interrupt bit is enabled.
TEST_F(MiDma, AsyncOfSizeZeroOnlyCallsBack) {
  Calls calls;
  u8 dst[4] = {};
  MIi_DmaCopy32Async(2, dst, dst, 0, Callback, &calls);
  MIi_DmaFill32Async(2, dst, 1, 0, Callback, &calls);
  EXPECT_EQ(calls.count, 2);
  EXPECT_EQ(OSi_IrqCallbackInfo[OSi_IRQCALLBACK_NO_DMA0 + 2].func, nullptr);
  EXPECT_EQ(Reg(OS_REG_IE), 0u);
}

TEST_F(MiDma, SendsCopyToConsecutiveAddresses) {
  const u32 src[3] = {1, 2, 3};
  u32 dst[3] = {};
  // Unlike MIi_CpuSend32, which leaves just the last word at one address, this advances the
  // destination.
  MIi_DmaSend32(3, src, dst, 12);
  EXPECT_EQ(0, std::memcmp(src, dst, 12));
}

TEST_F(MiDma, HBlankRecordsComeOnAndOff) {
  static u16 table[192 * 2], other[192 * 2], reg[2];
  const void *src;
  void *dest;
  u32 size;
  // A size of 0 leaves no record to find.
  MI_HBlankDmaCopy32(0, table, reg, 0);
  EXPECT_FALSE(MIi_PortHDmaGet(0, &src, &dest, &size));

  MI_HBlankDmaCopy16(2, table, reg, 4);
  // A second request on the same channel replaces the first: table and 4 give way to other and 2.
  MI_HBlankDmaCopy32If(2, other, reg, 2);
  ASSERT_TRUE(MIi_PortHDmaGet(2, &src, &dest, &size));
  EXPECT_EQ(src, other);
  EXPECT_EQ(dest, reg);
  EXPECT_EQ(size, 2u);

  MI_HBlankDmaCopy16If(1, table, reg, 4);
  ASSERT_TRUE(MIi_PortHDmaGet(1, &src, &dest, &size));
  MI_StopDma(1);
  EXPECT_FALSE(MIi_PortHDmaGet(1, &src, &dest, &size));
  EXPECT_TRUE(MIi_PortHDmaGet(2, &src, &dest, &size));

  MI_HBlankDmaCopy32(4, table, reg, 4);  // no such channel
  EXPECT_FALSE(MIi_PortHDmaGet(4, &src, &dest, &size));
  MI_StopAllDma();
  EXPECT_FALSE(MIi_PortHDmaGet(2, &src, &dest, &size));
}

TEST_F(MiDma, StopResetsChannelZero) {
  MIi_DmaSetParams(0, 0x1234, 0x5678, 0xB6000010);
  MIi_DmaSetParams(2, 0x1234, 0x5678, 0xB6000010);
  MI_StopDma(2);
  // 0xB6000010 loses the bits 0xBA000000, which leaves 0x04000010; the count of 0x10 survives.
  EXPECT_EQ(Ctrl(2), 0x04000010u);  // repeat, timing and enable gone
  MI_StopDma(0);
  EXPECT_EQ(Reg(MI_DMA_REG_BASE), 0u);
  EXPECT_EQ(Reg(MI_DMA_REG_BASE + 4), 0u);
  // Channel 0 goes further than the others: its addresses become 0 and its control word gets this
  // fixed value.
  EXPECT_EQ(Ctrl(0), 0x81400001u);
}

TEST_F(MiDma, RegisterProgrammingLandsAtTheChannelsOffsets) {
  MIi_DmaSetParams_noInt(1, 0xA, 0xB, 0xC);
  EXPECT_EQ(Reg(0xBC), 0xAu);
  EXPECT_EQ(Reg(0xC0), 0xBu);
  EXPECT_EQ(Reg(0xC4), 0xCu);
  // The size is given in bytes and stored in units: 400 is 100 words here and 200 halfwords below.
  // Restart then sets the top bit over that count, 200 being 0xC8.
  MIi_SetDmaSize32(1, 400);
  EXPECT_EQ(Ctrl(1), 100u);
  MIi_SetDmaSize16(1, 400);
  EXPECT_EQ(Ctrl(1), 200u);
  MI_DmaRestart(1);
  EXPECT_EQ(Ctrl(1), 0x800000C8u);

  // A 32-bit fill: the value goes to the fill register, whose address becomes
  // the source.
  MIi_DmaSetParameters(3, 0xCAFEBABE, 0x100, 0x85000004, MIi_DMA_FLAG_FILL32);
  // Fill registers are 4 bytes apart, so channel 3's is at +12, while its source register is at 3
  // * 12 = 36.
  EXPECT_EQ(Reg(MI_DMA_FILL_BASE + 12), 0xCAFEBABEu);
  EXPECT_EQ(Reg(MI_DMA_REG_BASE + 36), (u32)(uintptr_t)(s_ioreg9 + MI_DMA_FILL_BASE + 12));
  // Waiting on channel 0 resets it and gives its source register.
  EXPECT_EQ(MIi_DmaSetParams_wait_noInt(0, 7, 8, 9), 0u);
  EXPECT_EQ(Ctrl(0), 0x81400001u);
  // With NORESET the source just written stays in place, so 7 comes back instead of 0.
  EXPECT_EQ(MIi_DmaSetParameters(0, 7, 8, 9, MIi_DMA_FLAG_WAIT | MIi_DMA_FLAG_NORESET), 7u);

  u8 buf[4];
  MIi_DmaRecv16Async(2, buf, buf, 8, nullptr, nullptr, 1);
  // Eight bytes are 4 halfwords, the low digit of both control values. The top bit is set here,
  // where the last argument is 1, and clear below, where it is 0.
  EXPECT_EQ(Ctrl(2), 0x81000004u);
  MIi_DmaPipe16Async(2, buf, buf, 8, nullptr, nullptr, 0);
  EXPECT_EQ(Ctrl(2), 0x01400004u);
  MIi_CardDmaCopy32(2, buf, buf, 4);
  EXPECT_EQ(Ctrl(2), 0xAF000001u);
  MIi_CardDmaCopy32(2, buf, buf, 4);  // a second one does not wait for the first
}

TEST_F(MiDma, CommandListGoesAsOneMessage) {
  const u32 list[3] = {0x00000040, 0x00000001, 0x00000041};
  MI_SendGXCommand(3, list, 12);
  ASSERT_EQ(gSent.size(), 1u);
  EXPECT_EQ(gSent[0].type, 46u);
  EXPECT_EQ(gSent[0].length, 12u);
  EXPECT_EQ(0, std::memcmp(gSent[0].list.data(), list, 12));

  MI_SendGXCommand(3, list, 0);
  EXPECT_EQ(gSent.size(), 1u);

  Calls calls;
  MI_SendGXCommandAsync(3, list, 8, Callback, &calls);
  // An empty list sends nothing yet still calls back, hence two callbacks but only three messages
  // in the whole test.
  MI_SendGXCommandAsyncFast(3, list, 0, Callback, &calls);
  MI_SendGXCommandFast(3, list, 4);
  EXPECT_EQ(calls.count, 2);
  ASSERT_EQ(gSent.size(), 3u);
  EXPECT_EQ(gSent[1].length, 8u);
  EXPECT_EQ(gSent[2].length, 4u);
  EXPECT_EQ(OSi_IrqCallbackInfo[3].func, nullptr);  // never an interrupt entry
}

TEST_F(MiDma, OversizedTransfersAreReportedAndDone) {
  std::vector<u8> src(MI_CPU_SIZE_LIMIT, 0x5A), dst(MI_CPU_SIZE_LIMIT, 0);
  CaptureStdout();
  MIi_DmaCopy32(3, src.data(), dst.data(), MI_CPU_SIZE_LIMIT);
  std::string out = CapturedStdout();
  // rfind with position 0 tests that the output starts with this text.
  EXPECT_EQ(out.rfind("[SIM ASSERTION FAILED] mi_dma:", 0), 0u) << out;
  EXPECT_NE(out.find("Attempt to call MI_DmaCopy32 with a size of 8126464 bytes, which is larger than the VQH"),
            std::string::npos);
  EXPECT_EQ(dst, src);
  CaptureStdout();
  MIi_DmaFill16(3, dst.data(), 0, MI_CPU_SIZE_LIMIT);  // no guard
  EXPECT_EQ(CapturedStdout(), "");
  EXPECT_EQ(dst[MI_CPU_SIZE_LIMIT - 1], 0);
}

// Exit code 7 lets the death tests tell this path from a crash or a normal end. _Exit skips exit
// handlers and static destructors.
void ExitOnTerminate(void *) { std::_Exit(7); }

// Channel 0 refuses a source in the I/O registers, the one console region
// the host has; other host memory passes.
TEST_F(MiDma, ChannelZeroSourceCheck) {
  // The threadsafe style starts the test program anew for each death test. The terminate callback
  // is set inside the statement, so it takes effect in the child process alone.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  u8 src[16] = {1}, dst[16] = {};
  MIi_DmaCopy32(0, src, dst, 16);
  EXPECT_EQ(dst[0], 1);
  MIi_DmaCopy32(1, s_ioreg9, dst, 16);  // other channels are not checked
  EXPECT_EXIT(
      {
        OSi_SetTerminateCallback(ExitOnTerminate, nullptr);
        MIi_DmaCopy16(0, s_ioreg9 + 0x100, dst, 4);
      },
      testing::ExitedWithCode(7), "");
  // Calls the check directly with a descending source that starts 8 bytes into the registers.
  EXPECT_EXIT(
      {
        OSi_SetTerminateCallback(ExitOnTerminate, nullptr);
        MIi_CheckDma0SourceAddress(0, s_ioreg9 + 8, 16, MIi_DMA_SRC_DOWN);
      },
      testing::ExitedWithCode(7), "");
}

TEST_F(MiDma, AnotherAutomaticTimingEndsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Channel 1 is programmed with V-blank timing and enabled, so the checks for channel 2 find
  // another automatic transfer active.
  MIi_DmaSetParams(1, 0, 0, MI_DMA_ENABLE | MI_DMA_TIMING_VBLANK);
  MIi_CheckAnotherAutoDMA(2, MI_DMA_TIMING_HBLANK);  // V-blank with H-blank is allowed
  MIi_CheckAnotherAutoDMA(2, MI_DMA_TIMING_VBLANK);
  EXPECT_EXIT(
      {
        OSi_SetTerminateCallback(ExitOnTerminate, nullptr);
        MIi_CheckAnotherAutoDMA(2, 0x28000000);
      },
      testing::ExitedWithCode(7), "");
}

// Adds the NDMA registers to the reset. They are zeroed before MI_InitNDma, because the tests read
// the defaults it sets.
class MiNDma : public MiDma {
 protected:
  void SetUp() override {
    MiDma::SetUp();
    std::memset(MIi_PortNDmaRegs(), 0, 4 * (1 + 7 * MI_NDMA_NUM));
    MI_InitNDma();
  }
  // One shared word comes first, then seven per channel. The tests use index 2 for total words, 3
  // for words a block, 4 for the interval, 5 for the fill value and 6 for control.
  u32 *Ch(u32 n) { return MIi_PortNDmaRegs() + 1 + 7 * n; }
};

TEST_F(MiNDma, CopiesAndFillsHappenAtOnce) {
  EXPECT_EQ(MI_GetNDmaArbitramentMode(), 0x80000000u);
  EXPECT_EQ(MI_GetNDmaArbitramentRoundRobinCycle(), 0x50000u);
  MINDmaConfig c;
  MI_GetNDmaConfig(1, &c);
  EXPECT_EQ(c.intervalTimer, 1u);
  EXPECT_EQ(c.blockWord, 0x40000u);
  EXPECT_EQ(c.wordCount, 0xFFFFFFFFu);

  u32 src[4] = {1, 2, 3, 4}, dst[4] = {};
  MI_NDmaCopy(1, src, dst, 16);
  EXPECT_EQ(0, std::memcmp(src, dst, 16));
  EXPECT_FALSE(MI_IsNDmaBusy(1));
  // The default word count of 0xFFFFFFFF is no literal block size: 16 bytes give a block of 4
  // words.
  EXPECT_EQ(Ch(1)[3], 4u);  // words a block
  EXPECT_EQ(Ch(1)[6], 0x40000u | 0x10000000u);

  MI_NDmaFill(2, dst, 0x44332211, 12);
  EXPECT_EQ(dst[2], 0x44332211u);
  // Twelve bytes fill three words, so the fourth keeps the 4 from the copy above.
  EXPECT_EQ(dst[3], 4u);
  EXPECT_EQ(Ch(2)[5], 0x44332211u);
  EXPECT_EQ(Ch(2)[6], 0x40000u | 0x6000u | 0x10000000u);

  Calls calls;
  MI_NDmaCopyAsync(0, src, dst, 0, Callback, &calls);
  MI_NDmaFillAsync(0, dst, 0, 16, Callback, &calls);
  // The empty copy and the real fill each call back once.
  EXPECT_EQ(calls.count, 2);
  EXPECT_EQ(dst[0], 0u);
  EXPECT_EQ(OSi_IrqCallbackInfo[OSi_IRQCALLBACK_NO_NDMA0].func, &Callback);
  EXPECT_TRUE(Reg(OS_REG_IE) & OS_IE_NDMA0);
}

TEST_F(MiNDma, DeviceAndSetUpFormsOnlyProgram) {
  u32 src[4] = {1, 2, 3, 4}, dst[4] = {};
  // Setting up moves no data and leaves the channel idle; restarting marks it busy.
  MI_NDmaCopy_SetUp(3, src, dst, 16);
  EXPECT_EQ(dst[0], 0u);
  EXPECT_FALSE(MI_IsNDmaBusy(3));
  MI_NDmaRestart(3);
  EXPECT_TRUE(MI_IsNDmaBusy(3));
  MI_WaitNDma(3);  // returns although nothing will ever clear the bit
  MI_StopAllNDma();
  EXPECT_FALSE(MI_IsNDmaBusy(3));

  MI_VBlankNDmaCopy(2, src, dst, 16);
  EXPECT_EQ(dst[0], 0u);
  EXPECT_EQ(Ch(2)[2], 4u);  // total words
  EXPECT_EQ(Ch(2)[3], 4u);  // the whole transfer in one block
  EXPECT_EQ(Ch(2)[6], 0x80000000u | 0x40000u | 0x06000000u);

  // An explicit count of 2 is below the 4 words of the transfer, so it is used as the block size.
  // The timer and 0x10000 are combined in word 4, and 0x20000 goes into control.
  MINDmaConfig c = {5, 0x10000, 0x20000, 2};
  MI_NDmaSendExAsync_Dev(1, src, dst, 16, nullptr, nullptr, &c, 0x08000000);
  EXPECT_EQ(Ch(1)[3], 2u);
  EXPECT_EQ(Ch(1)[4], 5u | 0x10000u);
  EXPECT_EQ(Ch(1)[6], 0x80000000u | 0x20000u | 0x800u | 0x08000000u);

  MI_Card_NDmaCopy(0, src, dst);
  EXPECT_EQ(Ch(0)[6], 0x40000u | 0xA4004000u);
}

}  // namespace
