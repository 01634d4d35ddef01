/*
 * Checks the work-RAM functions with the test itself standing in for the second processor.
 * Requests land on a list that Sent empties; Answer takes one from it on a helper thread and calls
 * MIi_CallbackForPxi with the reply while the test thread waits inside the request. Other tests
 * set register bytes or map settings and read them back through the getters. The manager starts
 * once for the suite, and SetUp clears the registers and the list before each test.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "mi/mi_wram.h"
#include "pxi/pxi.h"
#include "pxi/pxi_wait.h"
#include "scfg/scfg.h"
#include "hw/sim_hw.h"
#include "hw/sim_pxi_testing.h"
#include "testsupport/capture.h"
#include "testsupport/wait.h"

namespace {

std::vector<SIM_PxiMessage> Sent() { return SIM_PxiTakeSent(); }

// Plays the second processor for one request: checks the word, replies.
std::thread Answer(u32 expected, u32 reply) {
  return std::thread([=] {
    std::vector<SIM_PxiMessage> got;
    // Sent takes messages off the list, so the predicate has to keep what it took: a second call
    // after the wait would find nothing.
    if (!WaitUntil([&] { return !(got = Sent()).empty(); })) {
      ADD_FAILURE() << "no request came";
      return;
    }
    // A failed check does not end the thread, so the reply still goes out and the waiting request
    // does not also run into its time limit.
    EXPECT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].tag, PXI_FIFO_TAG_MI);
    EXPECT_EQ(got[0].err, 0u);
    EXPECT_EQ(got[0].data, expected);
    MIi_CallbackForPxi(PXI_FIFO_TAG_MI, reply, 1);
  });
}

class Wram : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    SIM_pxiInit();  // no threads: the test plays the second processor
    // Set before the manager starts, so that its wait ends after 50 ms; the capture also has to
    // begin first to hold the message.
    PXIi_PortSetWaitForTest(kWaitMs);
    CaptureStderr();
    u64 start = SDL_GetTicks64();
    MIi_InitWramManager();  // nobody on the second side: it gives up
    u64 took = SDL_GetTicks64() - start;
    EXPECT_EQ(CapturedStderr(), "mi: the second processor has no work-RAM manager\n");
    EXPECT_GE(took, kWaitMs);
  }
  static void TearDownTestSuite() { PXIi_PortSetWaitForTest(0); }
  // The second side's limit, shortened from a second.
  static constexpr u32 kWaitMs = 50;
  void SetUp() override {
    // The register bytes outlive a test: LocalSlotLocks, for one, leaves 0x80 in bank B's lock
    // byte.
    std::memset(SCFGi_PortRegs, 0, SCFG_PORT_REG_SIZE);
    Sent();
  }
};

TEST_F(Wram, SlotRegisterReads) {
  // A slot byte holds the enable flag in bit 7, the offset from bit 2 and the master in the low
  // two bits. Bank A's offset reads back doubled, 2 as 4, while B's 5 stays 5.
  SCFGi_PortRegs[MI_REG_WRAM_A + 1] = 0x80 | (2 << 2) | 1;
  SCFGi_PortRegs[MI_REG_WRAM_B + 7] = 0x80 | (5 << 2) | 2;
  SCFGi_PortRegs[MI_REG_WRAM_C + 0] = 0x0F;
  struct Case {
    MIWramPos bank;
    MIWramSlot slot;
    s32 master, offset, enable;
  } cases[] = {
      {MI_WRAM_A, 1, 1, 4, 1},   {MI_WRAM_B, 7, 2, 5, 1},   {MI_WRAM_C, 0, 3, 3, 0},
      {MI_WRAM_A, 0, 0, 0, 0},   {MI_WRAM_A, 4, -1, -1, -1},  // A has four slots
      {MI_WRAM_B, 8, -1, -1, -1}, {3, 0, -1, -1, -1},           // no bank 3
  };
  for (const Case &k : cases) {
    EXPECT_EQ(MI_GetWramBankMaster(k.bank, k.slot), k.master) << k.bank << "/" << k.slot;
    EXPECT_EQ(MI_GetWramBankOffset(k.bank, k.slot), k.offset) << k.bank << "/" << k.slot;
    EXPECT_EQ(MI_GetWramBankEnable(k.bank, k.slot), k.enable) << k.bank << "/" << k.slot;
  }
}

TEST_F(Wram, LocalSlotLocks) {
  EXPECT_EQ(MI_LockWramSlots(MI_WRAM_B, 0x81), 0);
  EXPECT_EQ(MI_IsWramSlotLocked(MI_WRAM_B, 0), 1);
  EXPECT_EQ(MI_IsWramSlotLocked(MI_WRAM_B, 7), 1);
  EXPECT_EQ(MI_IsWramSlotLocked(MI_WRAM_B, 1), 0);
  EXPECT_EQ(MI_IsWramSlotLocked(MI_WRAM_A, 0), 0);
  EXPECT_EQ(MI_UnlockWramSlots(MI_WRAM_B, 0x01), 0);
  EXPECT_EQ(MI_IsWramSlotLocked(MI_WRAM_B, 0), 0);
  EXPECT_EQ(SCFGi_PortRegs[MI_REG_WRAM_LOCK_B], 0x80);
  EXPECT_EQ(MI_LockWramSlots(3, 1), -1);
  EXPECT_EQ(MI_IsWramSlotLocked(3, 0), -1);
}

TEST_F(Wram, MapSettingsDecode) {
  // Start and end count blocks from 0x03000000, of 0x10000 bytes in A and 0x8000 in B and C. The
  // end is exclusive in the word but inclusive when read: for B, 8 gives 0x03040000 - 1 =
  // 0x0303FFFF.
  struct Case {
    MIWramPos bank;
    u32 word, start, end, image;
  } cases[] = {
      {MI_WRAM_A, (4u << 20) | (2u << 4), 0x03020000, 0x0303FFFF, 1},  // image 0 reads as 1
      {MI_WRAM_A, (3u << 12) | (0xFFu << 4) | (0x1FFu << 20), 0x03FF0000, 0x04FEFFFF, 3},
      {MI_WRAM_B, (8u << 19) | (2u << 12) | (3u << 3), 0x03018000, 0x0303FFFF, 2},
      {MI_WRAM_C, (0x3FFu << 19) | (0x1FFu << 3), 0x03FF8000, 0x04FF7FFF, 0},
  };
  for (const Case &k : cases) {
    std::memset(MIi_PortWramMapSettings, 0, sizeof MIi_PortWramMapSettings);
    MIi_PortWramMapSettings[k.bank] = k.word;
    EXPECT_EQ(MI_GetWramMapStart(k.bank), k.start) << std::hex << k.word;
    EXPECT_EQ(MI_GetWramMapEnd(k.bank), k.end) << std::hex << k.word;
    EXPECT_EQ(MI_GetWramMapImage(k.bank), k.image) << std::hex << k.word;
  }
  EXPECT_EQ(MI_GetWramMapStart(3), 0xFFFFFFFFu);
  EXPECT_EQ(MI_GetWramMapImage(5), 0xFFFFFFFFu);
}

TEST_F(Wram, MapWritesEncodeWhatTheReadsDecode) {
  MIi_SetWramMap_A(0x03020000, 0x0303FFFF, 2);
  MIi_SetWramMap_B(0x03018000, 0x0305FFFF, 1);
  MIi_SetWramMap_C(0x03008000, 0x03077FFF, 3);
  // The setters write the registers but the getters read this array, so the words are carried over
  // by hand.
  for (u32 bank = 0; bank < MI_WRAM_BANK_COUNT; bank++)
    MIi_PortWramMapSettings[bank] = SIM_Read<u32>(SCFGi_PortRegs, MI_REG_WRAM_MAP_A + 4 * bank);
  EXPECT_EQ(MI_GetWramMapStart(MI_WRAM_A), 0x03020000u);
  EXPECT_EQ(MI_GetWramMapEnd(MI_WRAM_A), 0x0303FFFFu);
  EXPECT_EQ(MI_GetWramMapImage(MI_WRAM_A), 2u);
  EXPECT_EQ(MI_GetWramMapStart(MI_WRAM_B), 0x03018000u);
  EXPECT_EQ(MI_GetWramMapEnd(MI_WRAM_B), 0x0305FFFFu);
  EXPECT_EQ(MI_GetWramMapImage(MI_WRAM_B), 1u);
  EXPECT_EQ(MI_GetWramMapStart(MI_WRAM_C), 0x03008000u);
  EXPECT_EQ(MI_GetWramMapEnd(MI_WRAM_C), 0x03077FFFu);
  EXPECT_EQ(MI_GetWramMapImage(MI_WRAM_C), 3u);
}

TEST_F(Wram, RequestWords) {
  // Command from bit 20, bank from bit 18, processor from bit 16, data below: 6, 2, 2 and 0x2305
  // make 0x6A2305. The next case shows data cut to 16 bits.
  EXPECT_EQ(MIi_MakeData(6, MI_WRAM_C, MI_WRAM_DSP, 0x2305), 0x6A2305u);
  EXPECT_EQ(MIi_MakeData(14, MI_WRAM_B, MI_WRAM_ARM7, 0x1FFFF), 0xE5FFFFu);
  u32 command, data;
  MIWramPos bank;
  MIWramProc proc;
  MIi_TakeApartData(0x6A2305, &command, &bank, &proc, &data);
  EXPECT_EQ(command, 6u);
  EXPECT_EQ(bank, MI_WRAM_C);
  EXPECT_EQ(proc, MI_WRAM_DSP);
  EXPECT_EQ(data, 0x2305u);
}

TEST_F(Wram, ARequestReturnsTheReplysData) {
  std::thread t = Answer(MIi_MakeData(MI_WRAM_COMMAND_ALLOC_SLOT, MI_WRAM_B, MI_WRAM_ARM9, 0x0302), 0x03010000);
  EXPECT_EQ(MI_AllocWramSlot(MI_WRAM_B, 3, 2, MI_WRAM_ARM9), 0x03010000u);
  t.join();
  // The join above has to come first, since assigning over a joinable std::thread terminates the
  // program. The data 0x2104 packs the last argument (2), the slot (1) and the 4.
  t = Answer(MIi_MakeData(MI_WRAM_COMMAND_SWITCH_SLOT, MI_WRAM_C, MI_WRAM_ARM7, 0x2104), 2);
  EXPECT_EQ(MI_SwitchWramSlot(MI_WRAM_C, 1, 4, MI_WRAM_ARM7, MI_WRAM_DSP), 2);
  t.join();
  t = Answer(MIi_MakeData(MI_WRAM_COMMAND_GET_RESERVATION, MI_WRAM_A, 0, 5), 1);
  EXPECT_EQ(MI_GetWramReservation(MI_WRAM_A, 5), 1u);
  t.join();
}

TEST_F(Wram, WithoutAReplyRequestsGiveTheirBusyResults) {
  CaptureStderr();
  u64 start = SDL_GetTicks64();
  // Each call waits out its own 50 ms, hence at least 100 ms for both.
  EXPECT_EQ(MI_FreeWram(MI_WRAM_A, MI_WRAM_ARM7), -1);
  EXPECT_EQ(MI_AllocWram(MI_WRAM_B, 2, MI_WRAM_ARM9), 0u);
  u64 took = SDL_GetTicks64() - start;
  EXPECT_EQ(CapturedStderr(),
            "mi: no answer from the second processor to work-RAM request 3\n"
            "mi: no answer from the second processor to work-RAM request 1\n");
  EXPECT_GE(took, 2 * kWaitMs);
  EXPECT_EQ(Sent().size(), 2u);
  // A late reply finds nobody; bank 3 is refused at once without a request.
  MIi_CallbackForPxi(PXI_FIFO_TAG_MI, 0x1234, 1);
  EXPECT_EQ(MI_CancelWram(3, MI_WRAM_ARM9), -1);
  EXPECT_EQ(MI_ReserveWram(4, 1, MI_WRAM_ARM9), 0u);
  EXPECT_TRUE(Sent().empty());
  // Getting 6 here, not 0x1234, shows that the late reply was not kept for the next request.
  std::thread t = Answer(MIi_MakeData(MI_WRAM_COMMAND_GET_ALLOCATABLE_SLOT, MI_WRAM_C, MI_WRAM_ARM9, 0), 6);
  EXPECT_EQ(MI_GetAllocatableWramSlot(MI_WRAM_C, MI_WRAM_ARM9), 6);
  t.join();
}

TEST_F(Wram, TheSecondProcessorLocksSlots) {
  EXPECT_EQ(PXI_WIN_GetCallback(PXI_FIFO_TAG_MI), MIi_CallbackForPxi);
  // A last argument of 0 marks a request, 1 a reply. Mask 0x0C locks slots 2 and 3, and unlocking
  // 0x04 leaves 0x08.
  MIi_CallbackForPxi(PXI_FIFO_TAG_MI, MIi_MakeData(MI_WRAM_COMMAND_LOCK_SLOTS, MI_WRAM_C, MI_WRAM_ARM7, 0x0C), 0);
  EXPECT_EQ(SCFGi_PortRegs[MI_REG_WRAM_LOCK_C], 0x0C);
  MIi_CallbackForPxi(PXI_FIFO_TAG_MI, MIi_MakeData(MI_WRAM_COMMAND_UNLOCK_SLOTS, MI_WRAM_C, MI_WRAM_ARM7, 0x04), 0);
  EXPECT_EQ(SCFGi_PortRegs[MI_REG_WRAM_LOCK_C], 0x08);
  std::vector<SIM_PxiMessage> replies = Sent();
  ASSERT_EQ(replies.size(), 2u);
  for (const SIM_PxiMessage &m : replies) EXPECT_EQ(m.err, 1u);
  EXPECT_EQ(replies[0].data, MIi_MakeData(MI_WRAM_COMMAND_LOCK_SLOTS, MI_WRAM_C, MI_WRAM_ARM7, 0));
}

}  // namespace
