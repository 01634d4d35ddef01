// The game side's command pool, tags, alarms, readers and the codec calls.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "pxi/pxi.h"
#include "hw/sim_pxi.h"
#include "hw/sim_pxi_testing.h"
#include "snd/snd.h"
#include "snd/sndex.h"

namespace {

// Drives the game side of the sound commands with the test itself playing the driver. Commands
// gather in a reserve, a flush sends them as one list, and the test takes the message and raises
// finishCommandTag to answer it. SetUp answers the list sent by initialisation, so cases start
// with no list outstanding, though its commands still wait to be received back. Other cases check
// argument packing, alarm ids and the readers of raw driver info, and the last one checks the
// codec calls' result codes.
class Snd : public ::testing::Test {
 protected:
  void SetUp() override {
    SIM_pxiInit();
    // Throws away messages left by an earlier case, so that Answer does not raise the tag for
    // them.
    SIM_PxiTakeSent();
    SND_CommandInit();
    SND_AlarmInit();
    Answer();  // the shared-work list
  }
  // The driver's answer to every list sent so far.
  static int Answer() {
    int lists = 0;
    // Taking the messages removes them, so a list is answered once. Messages with null data are
    // not lists and must not raise the tag.
    for (const SIM_PxiMessage &m : SIM_PxiTakeSent())
      if (m.tag == PXI_FIFO_TAG_SOUND && m.data) {
        SNDi_SharedWork->finishCommandTag++;
        lists++;
      }
    return lists;
  }
};

TEST_F(Snd, InitSendsTheSharedWorkAndTakesItsAnswerBack) {
  // Receiving the answered list puts its commands back in the pool, so this has to come before the
  // count of 256.
  EXPECT_EQ(SND_RecvCommandReply(SND_COMMAND_NOBLOCK) != nullptr, true);
  EXPECT_EQ(SND_CountFreeCommand(), 256);
  EXPECT_EQ(SNDi_SharedWork->player[3].localVariable[7], -1);
  EXPECT_EQ(SNDi_SharedWork->globalVariable[15], -1);
}

TEST_F(Snd, FlushesTagsAndTheEightListLimit) {
  // Receives the start-up list first; otherwise it would add to the waiting count below.
  while (SND_RecvCommandReply(SND_COMMAND_NOBLOCK)) {
  }
  EXPECT_TRUE(SND_FlushCommand(SND_COMMAND_NOBLOCK));  // empty reserve
  EXPECT_TRUE(SIM_PxiTakeSent().empty());
  EXPECT_TRUE(SND_IsFinishedCommandTag(SND_GetCurrentCommandTag()));
  // One command per flush makes eight separate lists, none of them answered yet.
  for (int i = 0; i < 8; i++) {
    SND_StopSeq(i);
    ASSERT_TRUE(SND_FlushCommand(SND_COMMAND_NOBLOCK));
  }
  EXPECT_EQ(SND_CountWaitingCommand(), 8);
  SND_StopSeq(9);
  // This is the tag of the list still in reserve. The refused flush leaves its command there, to
  // be sent once the eight are answered.
  const u32 tag = SND_GetCurrentCommandTag();
  EXPECT_FALSE(SND_IsFinishedCommandTag(tag));
  EXPECT_FALSE(SND_FlushCommand(SND_COMMAND_NOBLOCK));
  EXPECT_EQ(SND_CountReservedCommand(), 1);
  EXPECT_EQ(Answer(), 8);
  // tag - 1 belongs to the eighth list, already answered, so the wait can end.
  SND_WaitForCommandProc(tag - 1);
  EXPECT_TRUE(SND_FlushCommand(SND_COMMAND_NOBLOCK));
  EXPECT_EQ(SND_CountReservedCommand(), 0);
}

TEST_F(Snd, The257thCommandSendsTheReserveAndWaitsForItsAnswer) {
  while (SND_RecvCommandReply(SND_COMMAND_NOBLOCK)) {
  }
  // Uses up the whole pool without a flush, so the next command has no free entry to take.
  for (int i = 0; i < 256; i++) SND_StopSeq(0);
  ASSERT_EQ(SND_CountReservedCommand(), 256);
  std::atomic<bool> done{false};
  std::atomic<int> requests{0};
  // SND_StopSeq below blocks until a list is answered, so the answers have to come from a second
  // thread.
  std::thread driver([&] {
    while (!done) {
      for (const SIM_PxiMessage &m : SIM_PxiTakeSent()) {
        if (m.tag != PXI_FIFO_TAG_SOUND) continue;
        // A message with data is a list and gets an answer; one without is counted as a request
        // for processing.
        if (m.data)
          __atomic_fetch_add(&SNDi_SharedWork->finishCommandTag, 1u, __ATOMIC_RELEASE);
        else
          requests++;
      }
      std::this_thread::yield();
    }
  });
  SND_StopSeq(1);
  done = true;
  driver.join();
  // The request may have been sent after the answer the driver gave first.
  for (const SIM_PxiMessage &m : SIM_PxiTakeSent())
    if (m.tag == PXI_FIFO_TAG_SOUND && !m.data) requests++;
  // Just the 257th command is in reserve. The 256 before it came back, which leaves 255 free.
  EXPECT_EQ(SND_CountReservedCommand(), 1);
  EXPECT_GE(requests.load(), 1);
  EXPECT_EQ(SND_CountFreeCommand(), 255);
}

TEST_F(Snd, PackingOfTheArguments) {
  SND_SetPlayerLocalVariable(2, 3, -2);
  SND_SetupChannelPcm(5, 2, (void *)0x1000, 1, 0x1234, 0x55555, 100, 3, 0xABCD, 64);
  SNDi_SetTrackParam(4, 0x8001, 12, 77, 2);
  SND_StopTimer(1, 0, 1u << 2, 0);
  ASSERT_TRUE(SND_FlushCommand(SND_COMMAND_NOBLOCK));
  auto sent = SIM_PxiTakeSent();
  ASSERT_EQ(sent.size(), 1u);
  const SNDCommand *c = (const SNDCommand *)(uintptr_t)sent[0].data;
  EXPECT_EQ(c->id, SND_COMMAND_PLAYER_LOCAL_VAR);
  // The negative value must be sign-extended to all 64 bits.
  EXPECT_EQ(c->arg[2], (u64)-2);
  c = c->next;
  // Channel 5 sits in the low half and the timer 0xABCD above it.
  EXPECT_EQ(c->arg[0], 5u | 0xABCDu << 16);
  // The distinct values show up a swapped field: 100 from bit 24, 3 at bit 22 and 0x55555 at the
  // bottom.
  EXPECT_EQ(c->arg[2], 100ull << 24 | 3ull << 22 | 0x55555);
  EXPECT_EQ(c->arg[3], 1ull << 26 | 2ull << 24 | 64ull << 16 | 0x1234);
  c = c->next;
  // The player is in the low bits and the parameter's size, 2, starts at bit 24.
  EXPECT_EQ(c->arg[0], 4u | 2u << 24);
  EXPECT_EQ(c->arg[1], 0x8001u);
  c = c->next;
  EXPECT_EQ(c->id, SND_COMMAND_STOP_TIMER);
  EXPECT_EQ(c->next, nullptr);
  // Answers by hand, as the message was already taken and Answer would not find it.
  SNDi_SharedWork->finishCommandTag++;
}

int sFired;
void Count(void *arg) { sFired += *(int *)arg; }

TEST_F(Snd, AFiringArmedBeforeAStopCallsNothing) {
  int one = 1;
  sFired = 0;
  SND_SetupAlarm(2, 100, 0, Count, &one);
  const u8 id = 1;  // the first set-up's id
  // The argument packs the alarm number in the low byte and the set-up's id from bit 8, here 2 | 1
  // << 8 = 0x102.
  SNDi_CallAlarmHandler(2 | id << 8);
  EXPECT_EQ(sFired, 1);
  // The third argument is a mask of alarms, so this stops number 2. The same 0x102 must then call
  // nothing.
  SND_StopTimer(0, 0, 1u << 2, 0);
  SNDi_CallAlarmHandler(2 | id << 8);
  SNDi_CallAlarmHandler(9 | id << 8);  // no such entry
  EXPECT_EQ(sFired, 1);
  SND_FlushCommand(SND_COMMAND_NOBLOCK);
  Answer();
}

TEST_F(Snd, DriverInfoReaders) {
  static u8 info[SND_DRIVER_INFO_SIZE];
  std::memset(info, 0, sizeof info);
  u8 *player = info + SND_DRIVER_INFO_PLAYERS;
  // 255 marks an empty track slot, which is why reading slot 0 fails below.
  std::memset(player + 8, 255, 16);
  player[8 + 2] = 5;  // slot 2 holds track 5
  u64 work = 0x10000;
  std::memcpy(info + SND_DRIVER_INFO_WORK, &work, 8);
  SNDTrackInfo t;
  EXPECT_FALSE(SND_ReadTrackInfo(info, 0, 0, &t));
  EXPECT_FALSE(SND_ReadTrackInfo(info, 16, 2, &t));
  ASSERT_TRUE(SND_ReadTrackInfo(info, 0, 2, &t));
  EXPECT_EQ(t.chCount, 0);
  // Links are addresses based on the work value stored above: 0x10000 + 104 * 7 points to channel
  // record 7. It is written into track 5's record at byte 88.
  u64 link = work + 104 * 7;
  std::memcpy(info + SND_DRIVER_INFO_TRACKS + 96 * 5 + 88, &link, 8);
  info[104 * 7] = 7;
  ASSERT_TRUE(SND_ReadTrackInfo(info, 0, 2, &t));
  ASSERT_EQ(t.chCount, 1);
  EXPECT_EQ(t.channel[0], 7);
  SNDPlayerInfo p;
  ASSERT_TRUE(SND_ReadPlayerInfo(info, 0, &p));
  // The mask goes by slot, so it is bit 2 although the slot holds track 5.
  EXPECT_EQ(p.trackBitMask, 1u << 2);
  SNDChannelInfo c;
  EXPECT_FALSE(SND_ReadChannelInfo(info, 16, &c));
  // Channel 3 is locked and its control word, 4 bytes per channel, has the top bit set. The 10 in
  // the low bits with 2 at bit 8 must read as volume 40, and the 99 at bit 16 as the pan.
  u32 lock = 1u << 3, cnt = 1u << 31 | 2u << 8 | 10u | 99u << 16;
  std::memcpy(info + SND_DRIVER_INFO_LOCK, &lock, 4);
  std::memcpy(info + SND_DRIVER_INFO_CONTROL + 12, &cnt, 4);
  ASSERT_TRUE(SND_ReadChannelInfo(info, 3, &c));
  EXPECT_EQ(c.flags, 3);
  EXPECT_EQ(c.volume, 40);
  EXPECT_EQ(c.pan, 99);
}

TEST(SndEx, TheEarlierModelAnswersAtOnce) {
  u8 v;
  // The calls need a current thread; the test's main thread is none.
  EXPECT_EQ(SNDEXi_GetMuteAsync(&v, nullptr, nullptr), SNDEX_RESULT_BEFORE_INIT);
  EXPECT_EQ(SNDEXi_SetMuteAsync(2, nullptr, nullptr), SNDEX_RESULT_INVALID_PARAM);
  EXPECT_EQ(SNDEXi_SetMuteAsync(1, nullptr, nullptr), SNDEX_RESULT_BEFORE_INIT);
  EXPECT_EQ(SNDEXi_SetIirFilterAsync(0, nullptr, nullptr, nullptr), SNDEX_RESULT_ILLEGAL_STATE);
  // Repeated on purpose: had the first call left its flag set, this would be
  // SNDEX_RESULT_EXCLUSIVE.
  EXPECT_EQ(SNDEXi_SetIirFilterAsync(0, nullptr, nullptr, nullptr), SNDEX_RESULT_ILLEGAL_STATE);
  EXPECT_EQ(SNDEXi_GetVolumeEx(&v), SNDEX_RESULT_ILLEGAL_STATE);
  EXPECT_EQ(SNDEX_SetVolume(3), SNDEX_RESULT_ILLEGAL_STATE);
  // Fails while saving the old volume, before any attempt to set the new one.
  EXPECT_EQ(SNDEXi_SetIgnoreHWVolume(3, TRUE), SNDEX_RESULT_ILLEGAL_STATE);
  EXPECT_EQ(SNDEXi_ResetIgnoreHWVolume(), SNDEX_RESULT_ILLEGAL_STATE);
  // 8 is just past the eight-level scale, though valid on the other.
  EXPECT_EQ(SNDEXi_SetVolumeAsync(8, nullptr, nullptr, TRUE), SNDEX_RESULT_INVALID_PARAM);
  EXPECT_EQ(SNDEXi_SetDeviceAsync(4, nullptr, nullptr), SNDEX_RESULT_INVALID_PARAM);
  // 1 is in range, so the codec mode decides; 4 above was refused before that check.
  EXPECT_EQ(SNDEXi_SetDeviceAsync(1, nullptr, nullptr), SNDEX_RESULT_ILLEGAL_STATE);
}

}  // namespace
