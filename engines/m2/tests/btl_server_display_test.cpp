// The server's display producers and small event services: the messages'
// argument counts, the display commands with their changes, the type check's
// ignore and neutral flags, floating under gravity and the handlers' say,
// and each small event's variables and answer.
#include <vector>

#include "btl_turn_fixture.h"
#include "m2/btl_calc.h"
#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"
#include "m2/btl_handler_state.h"
#include "m2/btl_server_display.h"
#include "m2/btl_vren.h"

namespace btl_server_display_test {

using namespace turnfix;

class ServerDisplay : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    Make(BTL_KIND_TRAINER, BTL_STYLE_SINGLE, {{{}}, {{}}});
    mine_ = Vren(0, 0);
    foe_ = Vren(1, 0);
    queue_.length = 0;
  }
  // Fake handlers: on the event, each variable written by the list, and
  // what the handlers saw of the ones asked for.
  void Answer(u32 event, std::vector<std::pair<u32, s32>> writes, std::vector<u32> watch = {}) {
    Handlers() = [=, this](BtlServerFlow *flow, u32 raised) {
      events_.push_back(raised);
      if (raised != event) return;
      for (u32 id : watch) seen_.push_back(BattleEventVar_GetValue(id));
      for (auto [id, v] : writes) BattleEventVar_RewriteValue(id, v);
    };
  }
  BattleVren *mine_ = nullptr, *foe_ = nullptr;
  std::vector<u32> events_;
  std::vector<s32> seen_;
};

// One to four arguments go with the message; none or five send it bare.
TEST_F(ServerDisplay, MessagesCarryOneToFourArguments) {
  const u32 args[5] = {11, 12, 13, 14, 15};
  for (u32 argc = 0; argc <= 5; argc++) {
    queue_.length = 0;
    ServerDisplay_SetMessage(flow_.get(), 300, argc, args);
    ServerDisplay_SetMessageEx(flow_.get(), 301, 77, argc, args);
    ServerDisplay_StandardMessageEx(flow_.get(), 302, 78, argc, args);
    const std::vector<u32> sent(args, args + (argc <= 4 ? argc : 0));
    std::vector<u32> plain{300}, set{301, 77}, std{302, 78};
    plain.insert(plain.end(), sent.begin(), sent.end());
    set.insert(set.end(), sent.begin(), sent.end());
    set.push_back(BTL_MSG_END);  // 93's sound goes as an argument: the decoder keeps its end
    std.insert(std.end(), sent.begin(), sent.end());
    EXPECT_EQ(Cmds(), (std::vector<Cmd>{{91, plain}, {93, set}, {92, std}})) << argc << " arguments";
  }
}

// Each producer's command; the confusion hit takes its HP, the PP gain
// goes to the original move or the current one.
TEST_F(ServerDisplay, DisplayCommandsCarryTheirCreatureAndChanges) {
  const u8 me = GetVrenID(mine_);
  const u32 hp = GetBattleVrenStat(mine_, BVAL_HP);
  ServerDisplay_ConfusionDamage(flow_.get(), mine_, 7);
  EXPECT_EQ((u32)GetBattleVrenStat(mine_, BVAL_HP), hp - 7);
  const std::vector<Cmd> hit = Cmds();
  ASSERT_EQ(hit.size(), 3u);
  EXPECT_EQ(hit[0], (Cmd{54, {me}}));
  EXPECT_EQ(hit[2], (Cmd{90, {80, me}}));

  queue_.length = 0;
  ServerDisplay_AbilityPopupAdd(flow_.get(), mine_);
  ServerDisplay_AbilityPopupRemove(flow_.get(), mine_);
  ServerDisplay_UseHeldItem(flow_.get(), mine_);
  ServerDisplay_DoesntAffect(flow_.get(), foe_);
  EXPECT_EQ(Cmds(), (std::vector<Cmd>{{87, {me}}, {88, {me}}, {66, {me}}, {91, {210, GetVrenID(foe_)}}}));

  queue_.length = 0;
  Move_DecrementPP(mine_, 0, 3);
  const u32 pp = GetMovePP(mine_, 0);
  ServerDisplay_RecoverPP(flow_.get(), mine_, 0, 2, FALSE);
  EXPECT_EQ(GetMovePP(mine_, 0), pp + 2);
  ServerDisplay_RecoverPP(flow_.get(), mine_, 0, 1, TRUE);
  EXPECT_EQ(Cmds(), (std::vector<Cmd>{{7, {me, 0, 2}}, {8, {me, 0, 1}}}));
}

// The ignore flag turns an immunity into neutral and nothing else; the
// neutral flag wins over the chart.
TEST_F(ServerDisplay, TheTypeCheckTakesTheHandlersFlags) {
  u32 immune[2] = {18, 18}, strong[2] = {18, 18};
  for (u32 a = 0; a < 17; a++)
    for (u32 d = 0; d < 17; d++) {
      const u32 e = GetTypeEffectiveness(a, d);
      if (e == 0 && immune[0] == 18) immune[0] = a, immune[1] = d;
      if (e > 3 && strong[0] == 18) strong[0] = a, strong[1] = d;
    }
  ASSERT_NE(immune[0], 18u) << "the kit's chart has an immunity";
  ASSERT_NE(strong[0], 18u);
  const u32 strongValue = GetTypeEffectiveness(strong[0], strong[1]);
  struct Case {
    const char *what;
    const u32 *types;
    u32 flag;
    u32 want;
  } cases[] = {
      {"an immunity", immune, 0, 0},
      {"an ignored immunity", immune, VAR_IGNORE_FLAG, 3},
      {"ignoring leaves a strong hit", strong, VAR_IGNORE_FLAG, strongValue},
      {"forced neutral", strong, VAR_FORCE_NEUTRAL, 3},
  };
  for (const Case &c : cases) {
    seen_.clear();
    if (c.flag) Answer(EVENT_CHECK_TYPE_EFFECTIVENESS, {{c.flag, 1}}, {VAR_ATTACKER_ID, VAR_DEFENDER_TYPE, VAR_MOVE_TYPE});
    else Answer(EVENT_CHECK_TYPE_EFFECTIVENESS, {}, {VAR_ATTACKER_ID, VAR_DEFENDER_TYPE, VAR_MOVE_TYPE});
    EXPECT_EQ(ServerEvent_CheckTypeEffectiveness(flow_.get(), mine_, foe_, c.types[0], c.types[1]), c.want) << c.what;
    EXPECT_EQ(seen_, (std::vector<s32>{GetVrenID(mine_), (s32)c.types[1], (s32)c.types[0]})) << c.what;
  }
}

// A flying type floats when it counts, a handler can ground or lift it,
// and under gravity nothing floats, the event unasked.
TEST_F(ServerDisplay, FloatingFollowsTheTypeTheHandlersAndGravity) {
  mine_->type1 = 2;
  Answer(EVENT_CHECK_FLOATING, {});
  EXPECT_TRUE(ServerControl_CheckFloating(flow_.get(), mine_, TRUE));
  EXPECT_FALSE(ServerControl_CheckFloating(flow_.get(), mine_, FALSE));
  Answer(EVENT_CHECK_FLOATING, {{VAR_FAIL_FLAG, 1}});
  EXPECT_FALSE(ServerControl_CheckFloating(flow_.get(), mine_, TRUE)) << "grounded";
  Answer(EVENT_CHECK_FLOATING, {{VAR_GENERAL_FLAG, 1}});
  EXPECT_TRUE(ServerControl_CheckFloating(flow_.get(), foe_, FALSE)) << "lifted";
  ASSERT_TRUE(FieldStatusAddEffect(2, 0));
  events_.clear();
  EXPECT_FALSE(ServerControl_CheckFloating(flow_.get(), mine_, TRUE));
  EXPECT_TRUE(events_.empty());
}

// The immunity's message, unless a handler's command succeeded.
TEST_F(ServerDisplay, AFloatingImmunityShowsItsMessageUnlessAHandlerDid) {
  Answer(EVENT_FLOATING_IMMUNE, {});
  ServerControl_FloatingImmune(flow_.get(), foe_);
  EXPECT_EQ(Cmds(), (std::vector<Cmd>{{91, {210, GetVrenID(foe_)}}}));
  queue_.length = 0;
  // A handler whose command ran and succeeded.
  Handlers() = [](BtlServerFlow *flow, u32) { SetResult(&flow->handlerState, TRUE); };
  const u32 before = flow_->handlerState.word;
  ServerControl_FloatingImmune(flow_.get(), foe_);
  EXPECT_TRUE(Cmds().empty());
  EXPECT_EQ(flow_->handlerState.word, before) << "the scope is closed again";
}

// Each small event with its variables, and what its handlers answer.
TEST_F(ServerDisplay, SmallEventsRaiseTheirVariablesAndAnswer) {
  const s32 me = GetVrenID(mine_);
  Answer(EVENT_DECREMENT_PP, {{VAR_GENERAL_FLAG, 1}}, {VAR_VREN_ID, VAR_MOVE_SLOT});
  EXPECT_TRUE(ServerEvent_DecrementPP(flow_.get(), mine_, 2));
  Answer(EVENT_CHECK_ITEM_SET, {{VAR_FAIL_FLAG, 1}}, {VAR_VREN_ID, VAR_ITEM_ID});
  EXPECT_TRUE(ServerEvent_CheckItemSet(flow_.get(), mine_, 44));
  Answer(EVENT_CHECK_SIDE_EFFECT_PARAM, {{VAR_CONDITION_VALUE, 0x55}}, {VAR_VREN_ID, VAR_SIDE, VAR_SIDE_EFFECT, VAR_CONDITION_VALUE});
  u32 condition = 0x22;
  ServerEvent_CheckSideEffectParam(flow_.get(), 13, 5, 1, &condition);
  EXPECT_EQ(condition, 0x55u) << "the rewritten value comes back";
  EXPECT_EQ(seen_, (std::vector<s32>{me, 2, me, 44, 13, 1, 5, 0x22}));

  Answer(0, {});
  EXPECT_FALSE(ServerEvent_DecrementPP(flow_.get(), mine_, 0));
  EXPECT_FALSE(ServerEvent_CheckItemSet(flow_.get(), mine_, 44));
  ServerEvent_ItemSetFailed(flow_.get(), mine_);
  ServerEvent_NotifyAirLock(flow_.get());
  ServerEvent_FloatingImmune(flow_.get(), mine_);
  EXPECT_EQ(events_, (std::vector<u32>{EVENT_DECREMENT_PP, EVENT_CHECK_ITEM_SET, EVENT_CHECK_SIDE_EFFECT_PARAM,
                                       EVENT_DECREMENT_PP, EVENT_CHECK_ITEM_SET, EVENT_ITEM_SET_FAILED,
                                       EVENT_NOTIFY_AIR_LOCK, EVENT_FLOATING_IMMUNE}));
}

} // namespace btl_server_display_test
