// The battle's messages as the battlers compose them, from frames the
// battle or another machine could send: the text chosen for the side, the
// battle and the value, what fills it, the result the escape and forfeit
// lines set; every command reported done once, an alert only once its
// hold is over, answered by whoever drives the battler.
#include <functional>
#include <string>
#include <vector>

#include "f/battle_controller.h"
#include "f/battle_io.h"
#include "f/battle_message.h"
#include "f/battler_data.h"
#include "f/heap.h"

#include "battle_fixture.h"

using namespace QZ_NS;

namespace f_wild_encounter_road_test {
extern std::function<void(const BattleMessage &)> gPrintWatch;
}  // namespace f_wild_encounter_road_test

namespace f_battle_display_message_test {

using f_wild_encounter_road_test::gPrintWatch;

struct Printed {
  u32 id, tag;
  std::vector<s32> args;
};

class BattleMessagePrinting : public ftest::BattleScriptTest {
 protected:
  void TearDown() override {
    gPrintWatch = nullptr;
    ftest::BattleScriptTest::TearDown();
  }
  static void SendFrame(BattleSystem *sys, u32 battler, const std::vector<u8> &payload) {
    BattleIO_EnqueueVal(sys->battleCtx, 0, battler, payload[0]);
    BattleController_SendLocalMessage(sys, BTL_MSG_COMMAND, battler, payload.data(), (u32)payload.size());
  }
  // The frames until nothing is outstanding: how many, at most `cap`.
  static u32 FramesUntilDone(BattleSystem *sys, u32 cap = 200) {
    for (u32 f = 1; f <= cap; f++) {
      Deliver(sys);
      if (BattleIO_QueueIsEmpty(sys->battleCtx)) return f;
    }
    return cap + 1;
  }
  // The messages the frame prints, with the frames it took to be done.
  static std::vector<Printed> Print(BattleSystem *sys, u32 battler, const std::vector<u8> &payload, u32 *frames) {
    std::vector<Printed> seen;
    gPrintWatch = [&](const BattleMessage &m) {
      seen.push_back({m.messageId, m.tagByte, std::vector<s32>(m.args, m.args + BMSG_ARGS)});
    };
    SendFrame(sys, battler, payload);
    *frames = FramesUntilDone(sys);
    gPrintWatch = nullptr;
    return seen;
  }
};

std::vector<s32> Args(std::initializer_list<s32> a) {
  std::vector<s32> v(a);
  v.resize(BMSG_ARGS);
  return v;
}
s32 Ref(u32 battler, u32 slot) { return (s32)(battler | slot << 8); }
// Command 21's frame: a message record of no placeholders.
std::vector<u8> WholeMessage(u32 id) {
  std::vector<u8> p(sizeof(BattleMessage), 0);
  p[0] = 21, p[2] = (u8)id, p[3] = (u8)(id >> 8);
  return p;
}

struct Case {
  const char *what;
  u32 battleType;  // 0 as the battle is
  u32 battler;
  std::vector<u8> payload;
  u32 id, tag;
  std::vector<s32> args;
  u32 resultMask;  // 0: not set by the message
};

void RunCases(BattleSystem *sys, const std::vector<Case> &cases,
              const std::function<std::vector<Printed>(u32, const std::vector<u8> &, u32 *)> &print) {
  const u32 type = sys->battleType;
  for (const Case &c : cases) {
    sys->battleType = c.battleType ? c.battleType : type;
    sys->resultMask = 0x55;
    u32 frames = 0;
    const std::vector<Printed> seen = print(c.battler, c.payload, &frames);
    sys->battleType = type;
    EXPECT_LE(frames, 3u) << c.what << ": done once its printer is over";
    ASSERT_EQ(seen.size(), 1u) << c.what;
    EXPECT_EQ(seen[0].id, c.id) << c.what;
    EXPECT_EQ(seen[0].tag, c.tag) << c.what;
    EXPECT_EQ(seen[0].args, c.args) << c.what;
    EXPECT_EQ(sys->resultMask, c.resultMask ? c.resultMask : 0x55u) << c.what;
  }
}

// A wild single battle: battler 0 is the player's, battler 1 the foe.
TEST_F(BattleMessagePrinting, AWildBattlesLinesFollowTheSideAndTheValue) {
  const std::vector<Case> cases = {
      {"attack of move 33", 0, 0, {20, 2, 33, 0}, 99, 2, Args({Ref(0, 2)}), 0},
      {"recall, nothing lost", 0, 0, {32, 1, 0, 0}, 984, 2, Args({Ref(0, 1)}), 0},
      {"recall, 24 lost", 0, 0, {32, 1, 24, 0}, 985, 2, Args({Ref(0, 1)}), 0},
      {"recall, 25 lost", 0, 0, {32, 1, 25, 0}, 988, 2, Args({Ref(0, 1)}), 0},
      {"recall, 74 lost", 0, 0, {32, 1, 74, 0}, 986, 2, Args({Ref(0, 1)}), 0},
      {"recall, 75 lost", 0, 0, {32, 1, 75, 0}, 987, 2, Args({Ref(0, 1)}), 0},
      {"recall of the foe", 0, 1, {32, 0, 10, 0}, 989, 50, Args({1, 1, Ref(1, 0)}), 0},
      {"send-out, 99 left", 0, 0, {33, 1, 99, 0}, 982, 2, Args({Ref(0, 1)}), 0},
      {"send-out, 100 left", 0, 0, {33, 1, 100, 0}, 983, 2, Args({Ref(0, 1)}), 0},
      {"send-out, 549 left", 0, 0, {33, 1, 0x25, 2}, 981, 2, Args({Ref(0, 1)}), 0},
      {"send-out, 1000 left", 0, 0, {33, 1, 0xE8, 3}, 979, 2, Args({Ref(0, 1)}), 0},
      {"send-out of the foe", 0, 1, {33, 2, 0, 0}, 972, 50, Args({1, 1, Ref(1, 2)}), 0},
      {"battle start", 0, 0, {34, 0, 0, 0}, 969, 30, Args({1, 1}), 0},
      {"the foe's lead", 0, 1, {35, 0, 0, 0, 0, 3, 0, 0}, 972, 50, Args({1, 1, Ref(1, 3)}), 0},
      {"the player's lead", 0, 0, {35, 0, 0, 0, 2, 0, 0, 0}, 979, 2, Args({Ref(0, 2)}), 0},
      {"escape of both sides", 0, 0, {60, 3, 0, 0}, 781, 0, Args({}), 0xC3},
      {"escape of the player", 0, 0, {60, 1, 0, 0}, 781, 0, Args({}), 0xC2},
      {"escape of the foe", 0, 1, {60, 2, 0, 0}, 791, 8, Args({1}), 0xC1},
      {"forfeit", 0, 0, {61, 0, 0, 0}, 956, 8, Args({0}), 0xC2},
      {"the link's wait", 0, 0, {55, 0, 0, 0}, 923, 0, Args({}), 0},
      {"a whole message", 0, 0, WholeMessage(300), 300, 0, Args({}), 0},
  };
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    RunCases(sys, cases, [&](u32 b, const std::vector<u8> &p, u32 *frames) { return Print(sys, b, p, frames); });
  });
}

// The result's line names the first opponent, and any other result leaves
// the message empty; the result is the battle's own.
TEST_F(BattleMessagePrinting, TheResultLineByTheResult) {
  struct R {
    u32 result, id, tag;
  } const cases[] = {{1, 785, 8}, {2, 787, 8}, {3, 789, 8}, {4, 0, 0}, {0, 0, 0}};
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    for (const R &c : cases) {
      BattleSystem_SetResultMask(sys, (u8)c.result);
      u32 frames = 0;
      const std::vector<Printed> seen = Print(sys, 0, {59, 0, 0, 0}, &frames);
      ASSERT_EQ(seen.size(), 1u) << c.result;
      EXPECT_EQ(seen[0].id, c.id) << c.result;
      EXPECT_EQ(seen[0].tag, c.tag) << c.result;
      EXPECT_EQ(BattleSystem_GetResultMask(sys), c.result) << "left as it was";
    }
  });
}

// The kit's trainer double battle: battlers 1 and 3 are the foes (types 3
// and 5 in its order), 0 and 2 the player's; against two trainers (0x10)
// the start names both foes twice each, their lead six times.
TEST_F(BattleMessagePrinting, ADoubleBattlesLinesNameBothCreaturesAndBothFoes) {
  InDoubleBattle([&](BattleSystem *sys, BattleContext *) {
    const s32 fo = (s32)BattleSystem_GetBattlerOfType(sys, 3), so = (s32)BattleSystem_GetBattlerOfType(sys, 5);
    const s32 p2 = (s32)BattleSystem_GetBattlerOfType(sys, 2), p4 = (s32)BattleSystem_GetBattlerOfType(sys, 4);
    const u32 foe = (u32)fo;
    const u32 partner = BattleSystem_GetPartner(sys, foe);
    std::vector<u8> lead = {35, 0, 0, 0, 1, 2, 3, 4};
    const u32 t = sys->battleType;
    const std::vector<Case> cases = {
        {"recall in a double", 0, (u32)p2, {32, 1, 0, 0}, 985, 2, Args({Ref((u32)p2, 1)}), 0},
        {"send-out in a double", 0, (u32)p2, {33, 1, 10, 0}, 979, 2, Args({Ref((u32)p2, 1)}), 0},
        {"start against one trainer", 0, 0, {34, 0, 0, 0}, 969, 30, Args({fo, fo}), 0},
        {"start against two", t | 0x10, 0, {34, 0, 0, 0}, 992, 59, Args({fo, fo, so, so}), 0},
        {"the foes' lead", 0, foe, lead, 973, 57, Args({fo, fo, Ref(foe, lead[4 + foe]), Ref(partner, lead[4 + partner])}), 0},
        {"the lead of two foes", t | 0x10, foe, lead, 991, 60,
         Args({fo, fo, Ref(foe, lead[4 + foe]), (s32)partner, (s32)partner, Ref(partner, lead[4 + partner])}), 0},
        {"the player's two", 0, (u32)p2, lead, 978, 9, Args({Ref((u32)p2, lead[4 + p2]), Ref((u32)p4, lead[4 + p4])}), 0},
        {"escape of the foes beside a partner", t | 0x08, foe, {60, (u8)(1u << foe), 0, 0}, 792, 26, Args({fo, so}), 0xC1},
    };
    RunCases(sys, cases, [&](u32 b, const std::vector<u8> &p, u32 *frames) { return Print(sys, b, p, frames); });
  });
}

// Played here, the alert waits for its printer and 40 frames more, then
// the battle is told it was read; the trainer AI and a link partner in a
// battle that is not linked read it at once.
TEST_F(BattleMessagePrinting, AnAlertIsReadByWhoeverDrivesTheBattler) {
  struct A {
    u8 bootState;
    u32 minFrames, maxFrames;
  } const cases[] = {{BOOT_PLAYER, 40, 44}, {BOOT_AI, 1, 2}, {BOOT_LINK, 1, 2}};
  InWildBattle([&](BattleSystem *sys, BattleContext *ctx) {
    for (const A &c : cases) {
      BattlerData *data = sys->battlers[0];
      const u8 kept = data->bootState;
      data->bootState = c.bootState;
      ctx->ioBuffer[0][0] = 0;
      std::vector<u8> payload(40, 0);
      payload[0] = 37;
      payload[6] = 12;  // message 12
      u32 frames = 0;
      std::vector<Printed> seen = Print(sys, 0, payload, &frames);
      data->bootState = kept;
      EXPECT_GE(frames, c.minFrames) << (int)c.bootState;
      EXPECT_LE(frames, c.maxFrames) << (int)c.bootState;
      EXPECT_EQ(ctx->ioBuffer[0][0], 1u) << (int)c.bootState << ": read";
      EXPECT_EQ(seen.size(), c.bootState == BOOT_PLAYER ? 1u : 0u) << (int)c.bootState;
      if (!seen.empty()) {
        EXPECT_EQ(seen[0].id, 12u);
      }
    }
  });
}


// With no room left in the battle heap for its wait, a message is done at
// once, with one line; the battle is not left waiting.
TEST_F(BattleMessagePrinting, AMessageWithNoRoomForItsWaitIsDoneAtOnce) {
  std::string err;
  u32 frames = 0;
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    std::vector<void *> taken;
    for (u32 size = 1u << 20; size >= 4; size /= 2)
      while (void *p = Heap_Alloc(HEAP_BATTLE, size)) taken.push_back(p);
    testing::internal::CaptureStderr();
    std::vector<Printed> seen = Print(sys, 0, {32, 0, 0, 0}, &frames);
    err = testing::internal::GetCapturedStderr();
    for (void *p : taken) Heap_Free(p);
  });
  EXPECT_LE(frames, 2u);
  const std::string line = "battler 0: command 32: no room for its display: done at once";
  const size_t at = err.find(line);
  EXPECT_NE(at, std::string::npos) << err;
  EXPECT_EQ(err.find(line, at + 1), std::string::npos) << "one line";
}

}  // namespace f_battle_display_message_test
