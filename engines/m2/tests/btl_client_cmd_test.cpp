// The client's side of the server commands: a packet written by the server's
// own queue writer, replayed on the client's creatures; the bad packets it
// refuses or cuts short; the effort cap; the recall messages by the foe's
// hp lost; the move animation of move 174.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "testsupport/capture.h"
#include "btl_client_fixture.h"
#include "m2/btl_calc.h"
#include "m2/btl_field.h"
#include "m2/btl_vren.h"
#include "m2/vsk_data.h"

namespace btl_client_cmd_test {

using namespace QZ_NS;

const m2test::KitStats kStats{40, 20, 20, 20, 20, 20};
const std::vector<u8> kDummy{0, 0, 0, 0};

class ClientCmd : public m2test::BattleClientCase {
 protected:
  void SetUp() override {
    BattleClientCase::SetUp();
    own_ = AddOwn(0, 1, kStats, 40);
    foe_ = AddOwn(6, 1, kStats, 40);
    client_ = MakeClient(0, CLIENT_KIND_PLAYER);
    BtlServerCmdQueue_Init(&q_);
  }
  // The packet to the client as the server sends it; the reply of the one frame.
  std::vector<u8> Deliver(const u8 *data, u32 length) {
    BtlAdapter *a = BattleClient_GetAdapter(client_);
    BtlAdapter_SetIdle(a);
    BtlAdapter_SetCmd(a, ACMD_SERVER_CMD, data, length);
    EXPECT_FALSE(BattleClient_Main(client_));
    std::vector<u8> reply;
    EXPECT_TRUE(Replied(client_, &reply)) << "the whole packet in one frame";
    return reply;
  }
  std::vector<u8> Deliver() { return Deliver(q_.buffer, q_.length); }
  static u32 Ev(BattleVren *v, u32 stat) { return VoskParty_GetParam(GetSrcData(v), 13 + stat, nullptr); }

  BattleVren *own_ = nullptr, *foe_ = nullptr;
  BattleClient *client_ = nullptr;
  BtlServerCmdQueue q_{};
};

TEST_F(ClientCmd, AStatePacketIsAppliedWholeAndABadCommandIsDroppedWithOneLine) {
  const u32 pp = GetMovePP(own_, 0);
  ASSERT_GT(pp, 1u);
  ASSERT_TRUE(BtlServerCmdQueue_Put(&q_, 1, 6u, 15u));          // the foe loses 15
  ASSERT_TRUE(BtlServerCmdQueue_Put(&q_, 1, 30u, 9u));          // creature 30 names nobody
  ASSERT_TRUE(BtlServerCmdQueue_Put(&q_, 4, 0u, 0u, 1u));       // the lead's first move spends 1
  ASSERT_TRUE(BtlServerCmdQueue_Put(&q_, 9, 0u, 1u, 2u));       // attack two stages up
  ASSERT_TRUE(BtlServerCmdQueue_Put(&q_, 30, 6u, 17u));         // the foe holds item 17
  ASSERT_TRUE(BtlServerCmdQueue_Put(&q_, 37, 0u, 2u, 3u));      // counter 2 at 3
  ASSERT_TRUE(BtlServerCmdQueue_Put(&q_, 45, 6u, 0u, 0u, 1u, 280u, 15u));  // the foe's damage record
  ASSERT_TRUE(BtlServerCmdQueue_Put(&q_, 3, 0u));               // the lead at 0 hp
  CaptureStderr();
  EXPECT_EQ(Deliver(), kDummy);
  const std::string err = CapturedStderr();

  EXPECT_EQ(GetBattleVrenStat(foe_, BVS_HP), 25);
  EXPECT_EQ(GetMovePP(own_, 0), pp - 1);
  EXPECT_EQ(own_->statStages[0], 8);
  EXPECT_EQ(GetBattleVrenHeldItem(foe_), 17);
  EXPECT_EQ(own_->counters[2], 3);
  BattleVrenDamageRecord record{};
  ASSERT_TRUE(GetDamageReceived(foe_, 0, 0, &record));
  EXPECT_EQ(record.move, 280);
  EXPECT_EQ(record.damage, 15);
  EXPECT_EQ(record.attackerId, 0);
  EXPECT_EQ(GetBattleVrenStat(own_, BVS_HP), 0) << "the command after the dropped one is applied";
  EXPECT_NE(err.find("server command 1 dropped: creature 30 names nobody"), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

TEST_F(ClientCmd, BadPacketsAreRefusedOrReadNoFurtherThanTheirBytes) {
  // Longer than the queue: the adapter refuses it whole, so the client has
  // no packet to apply.
  std::vector<u8> big(3001, 0);
  BtlServerCmdQueue_Init(&q_);
  ASSERT_TRUE(BtlServerCmdQueue_Put(&q_, 1, 6u, 15u));
  std::memcpy(big.data(), q_.buffer, q_.length);
  BtlAdapter *a = BattleClient_GetAdapter(client_);
  BtlAdapter_SetIdle(a);
  CaptureStderr();
  BtlAdapter_SetCmd(a, ACMD_SERVER_CMD, big.data(), (u32)big.size());
  EXPECT_FALSE(BattleClient_Main(client_));
  EXPECT_NE(CapturedStderr().find("of 3001 bytes refused"), std::string::npos);
  EXPECT_EQ(a->state, BTL_ADAPTER_IDLE) << "nothing was set to send";
  EXPECT_EQ(GetBattleVrenStat(foe_, BVS_HP), 40);

  // The plural damage display names more ids than the packet holds: it
  // reads the one byte there and the loop ends with the packet.
  BtlServerCmdQueue_Init(&q_);
  ASSERT_TRUE(BtlServerCmdQueue_Put(&q_, 1, 6u, 5u));
  ASSERT_TRUE(BtlServerCmdQueue_Put(&q_, 51, 6u, 1u, 280u));
  ASSERT_TRUE(BtlServerCmdQueue_PutByte(&q_, 6));
  EXPECT_EQ(Deliver(), kDummy);
  EXPECT_EQ(GetBattleVrenStat(foe_, BVS_HP), 35);

  // Condition ticks past six creatures and the 35 conditions are cut there.
  BtlServerCmdQueue_Init(&q_);
  const u8 ids[6] = {0, 6, 31, 31, 31, 31};
  ASSERT_TRUE(BtlServerCmdQueue_Put(&q_, 21, 200u, 250u, BtlCalc_PackVrenIDs(ids)));
  ASSERT_TRUE(BtlServerCmdQueue_Put(&q_, 1, 6u, 5u));
  EXPECT_EQ(Deliver(), kDummy);
  EXPECT_EQ(GetBattleVrenStat(foe_, BVS_HP), 30) << "the packet goes on";

  // A rotation of a one-member party would bring an empty slot to the
  // front; it is dropped, and the send-in after it finds the lead.
  BtlServerCmdQueue_Init(&q_);
  ASSERT_TRUE(BtlServerCmdQueue_Put(&q_, 72, 0u, 2u));
  ASSERT_TRUE(BtlServerCmdQueue_Put(&q_, 18, 0u, 0u, 0u, 3u));
  CaptureStderr();
  EXPECT_EQ(Deliver(), kDummy);
  EXPECT_NE(CapturedStderr().find("server command 72 dropped: index 0 or 2 is past the party"), std::string::npos);
  EXPECT_EQ(BattleParty_GetVren(&work_->clientCon.parties[0], 0), own_);
  EXPECT_EQ(own_->appearTurn, 3);
}

TEST_F(ClientCmd, EffortGainsAreCappedAt255AndAZeroGainLeavesTheValue) {
  const u32 start[6] = {250, 100, 0, 7, 50, 3};  // 410 in all, under the party record's total cap
  for (u32 s = 0; s < 6; s++) VoskParty_SetParam(GetSrcData(own_), 13 + s, &start[s]);
  ASSERT_TRUE(BtlServerCmdQueue_Put(&q_, 62, 0u, 10u, 0u, 1u, 0u, 1u, 2u));
  EXPECT_EQ(Deliver(), kDummy);
  const u32 want[6] = {255, 100, 1, 7, 51, 5};
  for (u32 s = 0; s < 6; s++) EXPECT_EQ(Ev(own_, s), want[s]) << "stat " << s;
}

TEST_F(ClientCmd, WeatherAndFieldEffectsFollowTheirCommandsAndAnUnknownWeatherEndsNothing) {
  BtlField *field = BtlField_Create(0);
  client_->field = field;
  ASSERT_TRUE(BtlServerCmdQueue_Put(&q_, 63, 2u, 5u));    // rain for five turns
  ASSERT_TRUE(BtlServerCmdQueue_Put(&q_, 64, 0u));        // no weather: nothing ends
  ASSERT_TRUE(BtlServerCmdQueue_Put(&q_, 64, 5u));        // past the weathers: nothing ends
  ASSERT_TRUE(BtlServerCmdQueue_Put(&q_, 33, 1u, 31u));   // trick room, no creature's
  EXPECT_EQ(Deliver(), kDummy);
  EXPECT_EQ(BtlField_GetWeather(field), 2u);
  EXPECT_TRUE(CheckFieldEffect(field, 1));

  BtlServerCmdQueue_Init(&q_);
  ASSERT_TRUE(BtlServerCmdQueue_Put(&q_, 64, 2u));
  ASSERT_TRUE(BtlServerCmdQueue_Put(&q_, 36, 1u));
  EXPECT_EQ(Deliver(), kDummy);
  EXPECT_EQ(BtlField_GetWeather(field), 0u);
  EXPECT_FALSE(CheckFieldEffect(field, 1));
  client_->field = nullptr;
  BtlField_Delete(field);
}

TEST_F(ClientCmd, TheRecallMessageFollowsTheFoesHpLostSinceItCameOut) {
  struct Case {
    u32 now;
    u32 msg;
  } cases[] = {
      {40, 25},  // none lost
      {35, 26},  // 5 of 35 now: 14 %
      {30, 27},  // 33 %
      {25, 28},  // 60 %
      {20, 29},  // 100 %
      {0, 29},   // fainted and not yet replaced: the largest loss
  };
  BattleClient_SaveFrontVrenHp(client_);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.now);
    HPSub(foe_, (u32)GetBattleVrenStat(foe_, BVS_HP));
    HPAdd(foe_, c.now);
    BOOL withClient = TRUE;
    EXPECT_EQ(BattleClient_GetRecallMsg(client_, 0, &withClient), c.msg);
    EXPECT_FALSE(withClient);
  }
  BOOL withClient = FALSE;
  EXPECT_EQ(BattleClient_GetRecallMsg(client_, 1, &withClient), 30u) << "a computer trainer's client";
  EXPECT_TRUE(withClient);
  setup_->battleStyle = BTL_STYLE_DOUBLE;
  EXPECT_EQ(BattleClient_GetRecallMsg(client_, 0, &withClient), 26u) << "any style but single";
}

TEST_F(ClientCmd, Move174AnimatesByTheCurseTargetOfTheCreatureAtTheAttackerPosition) {
  BattleVren *ghost = AddOwn(12, 611, kStats, 40);  // client 2: no position in a single battle
  (void)ghost;
  const u32 atOwn = BtlCalc_GetCurseTarget(own_);
  EXPECT_EQ(BattleClient_GetMoveAnimType(client_, 174, 0), atOwn);
  EXPECT_EQ(BattleClient_GetMoveAnimType(client_, 174, 4), QVL_MoveGetParam(174, 27)) << "nobody at position 4";
  EXPECT_EQ(BattleClient_GetMoveAnimType(client_, 280, 0), QVL_MoveGetParam(280, 27));
  // A ghost at the attacker's position takes the other kind.
  work_->clientCon.parties[0].members[0] = ghost;
  EXPECT_NE(BattleClient_GetMoveAnimType(client_, 174, 0), atOwn);
  EXPECT_EQ(BattleClient_GetMoveAnimType(client_, 174, 0), BtlCalc_GetCurseTarget(ghost));
  work_->clientCon.parties[0].members[0] = own_;
}

TEST_F(ClientCmd, EveryServerCommandHasItsHandler) {
  std::vector<u32> missing;
  for (u32 c = 1; c <= 93; c++)
    if (!BattleClient_GetServerCmdHandler(c)) missing.push_back(c);
  EXPECT_TRUE(missing.empty());
  EXPECT_FALSE(BattleClient_GetServerCmdHandler(0));
  EXPECT_FALSE(BattleClient_GetServerCmdHandler(94));
}

} // namespace btl_client_cmd_test
