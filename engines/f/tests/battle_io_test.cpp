// The battlers' pending presentation commands: a set per client and
// battler, each acknowledgement freeing one slot of its own battler; the
// wait's time-out past 1800 frames; what arrives from outside for a client
// or battler past the table, or for a command never sent, changes nothing.
#include "f/battle_io.h"

#include <cstring>
#include <vector>

#include "f/battle_context.h"
#include "f/services.h"

#include "field_fixture.h"
#include "link_fakes.h"

using namespace QZ_NS;
using ftest::gAsserts;

// Drives the command queue on a bare, zeroed battle context, with no battle running. A command is
// entered and acknowledged by client, battler and number, and the tests read the slots, the
// assertion count and the reported link errors to see the effect. Those errors land in this list
// through a linker wrapper around the error call, and the fixture empties it before each test.
std::vector<u32> ftest::gCommErrors;
namespace f_battle_io_test {
using ftest::gCommErrors;
}

extern "C" BOOL __real__ZN3kov24CommManager_SetCommErrorEj(u32);
// With the linker's --wrap option, calls to the function come here and the __real_ name reaches
// the original. The mangled name carries the namespace and parameter type, so a change to either
// must be made in both names.
extern "C" BOOL __wrap__ZN3kov24CommManager_SetCommErrorEj(u32 error) {
  ftest::gCommErrors.push_back(error);
  return __real__ZN3kov24CommManager_SetCommErrorEj(error);
}

namespace f_battle_io_test {

class BattleIOQueue : public ftest::FieldMapTest {
 protected:
  void SetUp() override {
    FieldMapTest::SetUp();
    // The context is static and shared by the tests, so commands left by one would still be
    // pending in the next. All zeroes is an empty queue.
    std::memset(&ctx_, 0, sizeof ctx_);
    gAsserts = 0;
    gCommErrors.clear();
  }
  static BattleContext ctx_;
};
BattleContext BattleIOQueue::ctx_;

TEST_F(BattleIOQueue, EachAcknowledgementFreesOneSlotOfItsBattler) {
  BattleIO_EnqueueVal(&ctx_, 0, 0, 21);
  BattleIO_EnqueueVal(&ctx_, 0, 0, 21);
  BattleIO_EnqueueVal(&ctx_, 0, 1, 21);
  BattleIO_DequeueVal(&ctx_, 0, 1, 21);
  BattleIO_DequeueVal(&ctx_, 0, 0, 21);
  EXPECT_FALSE(BattleIO_QueueIsEmpty(&ctx_)) << "one of the two for battler 0 is left";
  // The acknowledgement freed slot 0 and the remaining command stayed in slot 1; the set is not
  // moved up.
  EXPECT_EQ(ctx_.ioQueue[0][0][1], 21u);
  BattleIO_DequeueVal(&ctx_, 0, 0, 21);
  EXPECT_TRUE(BattleIO_QueueIsEmpty(&ctx_));
  EXPECT_EQ(gAsserts, 0u);
  // Another machine's copy waits on its own.
  BattleIO_EnqueueVal(&ctx_, 2, 3, 4);
  EXPECT_FALSE(BattleIO_QueueIsEmpty(&ctx_));
  BattleIO_DequeueVal(&ctx_, 0, 3, 4);
  EXPECT_EQ(gAsserts, 1u) << "client 0 had none";
  EXPECT_FALSE(BattleIO_QueueIsEmpty(&ctx_));
}

TEST_F(BattleIOQueue, TheWaitGivesUpTheLinkPast1800Frames) {
  BattleIO_EnqueueVal(&ctx_, 0, 0, 5);
  // The queue is asked before each count, as a waiting loop would do. The command stays pending,
  // so all 1800 steps add up without an error.
  for (u32 f = 0; f < 1800; f++)
    if (!BattleIO_QueueIsEmpty(&ctx_)) BattleIO_UpdateTimeout(&ctx_);
  EXPECT_TRUE(gCommErrors.empty());
  BattleIO_UpdateTimeout(&ctx_);
  BattleIO_UpdateTimeout(&ctx_);
  EXPECT_EQ(gCommErrors, (std::vector<u32>{1, 1})) << "the 1801st frame and each after it";
  BattleIO_DequeueVal(&ctx_, 0, 0, 5);
  EXPECT_TRUE(BattleIO_QueueIsEmpty(&ctx_));
  EXPECT_EQ(ctx_.ioTimeout, 0u) << "an empty queue starts the count again";
}

TEST_F(BattleIOQueue, WhatNamesNoSlotChangesNothing) {
  // A full copy of the context, so that a write to any field by the four calls below is noticed.
  const BattleContext before = ctx_;
  testing::internal::CaptureStderr();
  BattleIO_EnqueueVal(&ctx_, 4, 0, 1);
  BattleIO_EnqueueVal(&ctx_, 0, 4, 1);
  BattleIO_DequeueVal(&ctx_, 255, 0, 1);
  BattleIO_DequeueVal(&ctx_, 0, 200, 1);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::memcmp(&before, &ctx_, sizeof ctx_), 0);
  EXPECT_NE(err.find("battler command for client 255, battler 0: dropped"), std::string::npos) << err;
  // A different number in each slot shows afterwards that neither the refused command nor the
  // failed acknowledgements changed or moved one.
  for (u32 i = 0; i < BATTLE_IO_SLOTS; i++) BattleIO_EnqueueVal(&ctx_, 1, 2, 30 + i);
  EXPECT_EQ(gAsserts, 0u);
  BattleIO_EnqueueVal(&ctx_, 1, 2, 99);
  EXPECT_EQ(gAsserts, 1u) << "a full set";
  for (u32 i = 0; i < BATTLE_IO_SLOTS; i++) EXPECT_EQ(ctx_.ioQueue[1][2][i], 30 + i);
  BattleIO_DequeueVal(&ctx_, 1, 2, 99);
  BattleIO_DequeueVal(&ctx_, 1, 2, 0);
  EXPECT_EQ(gAsserts, 3u) << "a command never sent, and command 0";
  for (u32 i = 0; i < BATTLE_IO_SLOTS; i++) EXPECT_EQ(ctx_.ioQueue[1][2][i], 30 + i);
}

}  // namespace f_battle_io_test
