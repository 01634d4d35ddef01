// The battler message channel on one machine: where a frame is placed in
// its ring and when the writer goes back to 0; frames taken strictly in
// order, a busy target holding up its ring; command-done frames on the
// machine that runs the battle and elsewhere; the transports of a live link
// and of its playback; frames no battle sends, consumed with one line; a
// battler that never takes its commands stops the game.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "f/battle_context.h"
#include "f/battle_controller.h"
#include "f/battle_io.h"
#include "f/battle_system.h"
#include "f/battler_data.h"
#include "os/os_reset.h"
#include "testsupport/kit_tests.h"

#include "field_fixture.h"

using namespace QZ_NS;
using ftest::gAsserts;

namespace f_battler_channel_test {

class BattlerChannel : public ftest::FieldMapTest {
 protected:
  void SetUp() override {
    FieldMapTest::SetUp();
    sys_ = std::make_unique<BattleSystem>();
    ctx_ = std::make_unique<BattleContext>();
    sys_->battleCtx = ctx_.get();
    sys_->maxBattlers = 2;
    sys_->isServer = TRUE;
    for (u32 b = 0; b < 4; b++) sys_->battlers[b] = &records_[b], records_[b].battler = (u8)b;
    gAsserts = 0;
  }
  // A payload of `n` bytes: the command id, then its index bytes.
  static std::vector<u8> Payload(u8 command, u32 n) {
    std::vector<u8> p(n);
    for (u32 i = 0; i < n; i++) p[i] = (u8)(i ? i : command);
    return p;
  }
  void Send(u8 kind, u32 battler, const std::vector<u8> &p) {
    SendMessage(sys_.get(), kind, battler, p.data(), (u32)p.size());
  }
  std::unique_ptr<BattleSystem> sys_;
  std::unique_ptr<BattleContext> ctx_;
  BattlerData records_[4] = {};
};

TEST_F(BattlerChannel, AFrameGoesBackToZeroOnlyWhereItWouldReachTheLastByte) {
  struct Case {
    u16 read, write;
    u32 bytes;
    bool placed;
    u16 writeAfter, endAfter;
  } const cases[] = {
      {3976, 3976, 120, true, 0, 3976},  // 116 payload bytes at 3976
      {3975, 3975, 120, true, 3975, 0},  // ends one byte before the end
      {200, 4000, 120, true, 0, 4000},   // the reader is past 120
      {100, 4000, 120, false, 4000, 0},  // it would reach unread bytes
      {0, 4000, 120, false, 4000, 0},
      {300, 200, 99, true, 200, 0},      // the writer behind its reader
      {300, 200, 100, false, 200, 0},    // would meet the reader: refused
  };
  for (const Case &c : cases) {
    u16 write = c.write, end = 0;
    EXPECT_EQ(BattlerRing_Place(c.read, &write, &end, c.bytes), c.placed) << c.read << " " << c.write;
    EXPECT_EQ(write, c.writeAfter) << c.read << " " << c.write;
    EXPECT_EQ(end, c.endAfter) << c.read << " " << c.write;
  }
}

TEST_F(BattlerChannel, TheReaderGoesBackAtTheEndAndDeliversFromZeroAtOnce) {
  sys_->clientReadIndex = sys_->clientWriteIndex = 3976;
  const std::vector<u8> p = Payload(BTLIO_SHOW_ENCOUNTER, 116);
  Send(BTL_MSG_COMMAND, 1, p);
  EXPECT_EQ(sys_->clientEndIndex, 3976);
  EXPECT_EQ(sys_->clientWriteIndex, 120);
  EXPECT_EQ(sys_->clientMessages[0], BTL_MSG_COMMAND);
  EXPECT_EQ(sys_->clientMessages[2], 116);
  EXPECT_EQ(ctx_->ioQueue[0][1][0], BTLIO_SHOW_ENCOUNTER) << "outstanding for client 0";
  BattleController_TryRecvLocalMessage(sys_.get(), 1);
  EXPECT_EQ(std::vector<u8>(records_[1].commandBuffer, records_[1].commandBuffer + 116), p);
  EXPECT_EQ(sys_->clientReadIndex, 120);
  EXPECT_EQ(sys_->clientEndIndex, 0);
  // Empty: nothing changes.
  const u8 before = records_[1].commandBuffer[5];
  BattleController_TryRecvLocalMessage(sys_.get(), 1);
  EXPECT_EQ(sys_->clientReadIndex, 120);
  EXPECT_EQ(records_[1].commandBuffer[5], before);
}

TEST_F(BattlerChannel, ABusyTargetHoldsItsFrameAndEveryFrameBehindIt) {
  BattleController_EmitSelectedCommand(sys_.get(), 0, 1);
  BattleController_EmitSelectedMove(sys_.get(), 0, 0x0304);
  BattleController_EmitSelectedTarget(sys_.get(), 1, 2);
  for (int i = 0; i < 3; i++) BattleController_TryRecvLocalMessage(sys_.get(), 0);
  EXPECT_EQ(ctx_->ioBuffer[0][0], 1);
  EXPECT_EQ(ctx_->ioBuffer[1][0], 0) << "battler 1's reply waits behind battler 0's second";
  BattleIO_ClearBuffer(ctx_.get(), 0);
  BattleController_TryRecvLocalMessage(sys_.get(), 0);
  EXPECT_EQ(ctx_->ioBuffer[0][0], 4);
  EXPECT_EQ(ctx_->ioBuffer[0][1], 3);
  BattleController_TryRecvLocalMessage(sys_.get(), 0);
  EXPECT_EQ(ctx_->ioBuffer[1][0], 2);
  // A command waits while the battler's buffer holds the last one.
  records_[0].commandBuffer[0] = BTLIO_SETUP_UI;
  Send(BTL_MSG_COMMAND, 0, Payload(BTLIO_PLAY_SOUND, 4));
  BattleController_TryRecvLocalMessage(sys_.get(), 1);
  EXPECT_EQ(records_[0].commandBuffer[0], BTLIO_SETUP_UI);
  records_[0].commandBuffer[0] = 0;
  BattleController_TryRecvLocalMessage(sys_.get(), 1);
  EXPECT_EQ(records_[0].commandBuffer[0], BTLIO_PLAY_SOUND);
}

TEST_F(BattlerChannel, ACommandDoneFreesItsSlotOnlyWhereTheBattleRuns) {
  BattleIO_EnqueueVal(ctx_.get(), 0, 1, BTLIO_PLAY_SOUND);
  sys_->isServer = FALSE;
  BattleController_EmitClearCommand(sys_.get(), 1, BTLIO_PLAY_SOUND);
  BattleController_TryRecvLocalMessage(sys_.get(), 0);
  EXPECT_EQ(sys_->serverReadIndex, sys_->serverWriteIndex) << "consumed";
  EXPECT_FALSE(BattleIO_QueueIsEmpty(ctx_.get())) << "and ignored";
  sys_->isServer = TRUE;
  BattleController_EmitClearCommand(sys_.get(), 1, BTLIO_PLAY_SOUND);
  BattleController_TryRecvLocalMessage(sys_.get(), 0);
  EXPECT_TRUE(BattleIO_QueueIsEmpty(ctx_.get()));
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(BattlerChannel, APlaybackIsLocalAndOnlyClientZeroWaits) {
  sys_->battleType = BT_LINK;
  sys_->battleStatusMask = BST_PLAYBACK;
  Send(BTL_MSG_COMMAND, 1, Payload(BTLIO_FADE_OUT, 4));
  EXPECT_EQ(sys_->clientWriteIndex, 8);
  EXPECT_EQ(sys_->serverWriteIndex, 0);
  EXPECT_EQ(ctx_->ioQueue[0][1][0], BTLIO_FADE_OUT);
  for (u32 c = 1; c < BATTLE_IO_CLIENTS; c++) EXPECT_EQ(ctx_->ioQueue[c][1][0], 0) << c;
  // Live: staged in the server ring, frames of every kind.
  sys_->battleStatusMask = 0;
  Send(BTL_MSG_COMMAND, 1, Payload(BTLIO_FADE_OUT, 4));
  BattleController_EmitClearCommand(sys_.get(), 1, BTLIO_FADE_OUT);
  EXPECT_EQ(sys_->clientWriteIndex, 8);
  EXPECT_EQ(sys_->serverWriteIndex, 16);
  EXPECT_EQ(sys_->serverMessages[0], BTL_MSG_COMMAND);
  EXPECT_EQ(sys_->serverMessages[8], BTL_MSG_COMMAND_DONE);
}

TEST_F(BattlerChannel, FramesNoBattleSendsAreConsumedWithOneLine) {
  struct Case {
    std::vector<u8> frame;
    const char *line;
  } const cases[] = {
      {{3, 0, 4, 0, 1, 0, 0, 0}, "no such kind"},
      {{BTL_MSG_COMMAND, 2, 4, 0, BTLIO_FADE_OUT, 0, 0, 0}, "no such battler"},
      {{BTL_MSG_REPLY, 0, 4, 1, 1, 0, 0, 0}, "length out of bounds"},
      {{BTL_MSG_COMMAND, 0, 0, 0}, "length out of bounds"},
      {{BTL_MSG_COMMAND_DONE, 0, 4, 0, BTLIO_FADE_OUT, 4, 0, 0}, "no such client"},
      {{BTL_MSG_COMMAND_DONE, 0, 1, 0, BTLIO_FADE_OUT}, "no such client"},
  };
  BattleIO_EnqueueVal(ctx_.get(), 0, 0, BTLIO_FADE_OUT);
  for (const Case &c : cases) {
    testing::internal::CaptureStderr();
    EXPECT_TRUE(BattleController_RecvLocalMessage(sys_.get(), c.frame.data())) << c.line;
    EXPECT_TRUE(BattleController_RecvCommMessage(sys_.get(), (void *)c.frame.data())) << c.line;
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(qztest::CountOf(err, c.line), 2u) << err;
  }
  EXPECT_EQ(records_[0].commandBuffer[0], 0);
  EXPECT_EQ(ctx_->ioBuffer[0][0], 0);
  EXPECT_EQ(ctx_->ioQueue[0][0][0], BTLIO_FADE_OUT);
  EXPECT_EQ(gAsserts, 0u);
}

// Forty commands for a battler that never takes one: the ring would lap
// its reader, and the game stops naming the ring and the battler.
TEST_F(BattlerChannel, ABattlerThatNeverTakesItsCommandsStopsTheGame) {
  records_[1].commandBuffer[0] = BTLIO_SETUP_UI;
  const std::vector<u8> p = Payload(BTLIO_SHOW_VOSKEL, 116);
  testing::internal::CaptureStderr();
  EXPECT_STOPS(for (int i = 0; i < 40; i++) {
    Send(BTL_MSG_COMMAND, 1, p);
    BattleController_TryRecvLocalMessage(sys_.get(), 1);
  });
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("client message ring is full (battler 1, kind 1): the game stops"), std::string::npos) << err;
  EXPECT_EQ(sys_->clientReadIndex, 0) << "the first frame still waits, unharmed";
  EXPECT_EQ(sys_->clientMessages[4], BTLIO_SHOW_VOSKEL);
}

}  // namespace f_battler_channel_test
