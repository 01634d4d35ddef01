// A player client's replacements, use-next and switch-offer questions and
// rotation choice, driven through its adapter as the server would, on a
// started view whose pages answer as a player would.
#include <cstring>
#include <vector>

#include "btl_client_fixture.h"
#include "btl_server_support.h"
#include "btlv_view_rig.h"
#include "hid_frames.h"
#include "m2/btl_action.h"
#include "m2/btl_client_replace.h"
#include "m2/btlv_core.h"
#include "m2/btlv_input.h"
#include "m2/btlv_scd.h"

namespace btl_client_replace_test {

using namespace QZ_NS;

const m2test::KitStats kStats{40, 20, 20, 20, 20, 20};

u32 Change(u32 pos, u32 index) { return BTL_ACTION_SWITCH | pos << 4 | index << 7; }
u32 Rotation(u32 direction) { return BTL_ACTION_ROTATION | direction << 4; }
std::vector<u8> Words(std::initializer_list<u32> words) {
  std::vector<u8> b;
  for (u32 w : words)
    for (int k = 0; k < 4; k++) b.push_back((u8)(w >> 8 * k));
  return b;
}
void Answer(BtlViewAnswers &a, std::initializer_list<u8> values) {
  a = {};
  for (u8 v : values) a.values[a.count++] = v;
}
void Answer(u32 page, std::initializer_list<s32> values) { m2test::QueuePage(page, values); }
using m2test::kPartyPage;
using m2test::kYesNoPage;

class Replace : public m2test::BattleClientCase {
 protected:
  void SetUp() override {
    BattleClientCase::SetUp();
    source_ = VoskParty_Create(0);
    scratch_ = VoskParty_Create(0);
    work_->clientCon.srcParties[0] = source_;
    work_->scratchParty = scratch_;
    gBtlRotationAnswers = {};
    m2test::QueuePage(kYesNoPage, {});
    m2test::QueuePage(kPartyPage, {});
    m2test::ViewRig::UseScreens();
    m2test::QuietInput();
  }
  void TearDown() override {
    view_.Drop();
    work_->clientCon.srcParties[0] = nullptr;
    BattleClientCase::TearDown();
    QJL_HeapFree(source_);
    QJL_HeapFree(scratch_);
  }
  // Client 0's party, one creature per hp given (0 a fainted one).
  void Party(std::initializer_list<u32> hp) {
    u8 id = 0;
    for (u32 h : hp) AddOwn(id++, 1, kStats, h);
    AddOwn(6, 1, kStats, 40);
  }
  BattleClient *Player(u32 positions = 1) {
    const MATHRandContext32 random{1, 2, 3};
    BattleClient *c = BattleClient_Create(work_.get(), &work_->clientCon, 0, nullptr, 0, positions,
                                          CLIENT_KIND_PLAYER, FALSE, TRUE, &random, 0);
    clients_.push_back(c);
    view_.Make(work_.get(), c);
    return c;
  }
  // A client made by Player() deleted with its view.
  void Delete(BattleClient *c) {
    view_.Drop();
    BattleClient_Delete(c);
    clients_.pop_back();
  }
  // The reply once the view has shown what it asks (within 2000 frames);
  // `between` runs after the first frame.
  template <class F = void (*)(BattleClient *)>
  std::vector<u8> Ask(BattleClient *c, u32 command, const std::vector<u8> &data, F between = [](BattleClient *) {}) {
    Send(c, command, data);
    std::vector<u8> reply;
    for (int frame = 0; frame < 2000; frame++) {
      BattleClient_Main(c);
      view_.Frame();
      if (frame == 0) between(c);
      if (Replied(c, &reply)) return reply;
    }
    ADD_FAILURE() << "no reply";
    return reply;
  }
  VoskParty *source_ = nullptr;
  VoskParty *scratch_ = nullptr;
  m2test::ViewRig view_;
};

TEST_F(Replace, AFaintedFrontIsReplacedByThePlayersChoiceElseTheFirstLivingBenchMember) {
  struct Case {
    const char *what;
    u32 style;
    std::vector<u32> hp;
    std::vector<u8> positions, choices;
    std::vector<u8> reply;
  } cases[] = {
      {"the player picks member 3", BTL_STYLE_SINGLE, {0, 30, 30, 30}, {0}, {3}, Words({Change(0, 3)})},
      {"no pick: the first living bench member", BTL_STYLE_SINGLE, {0, 0, 30}, {0}, {}, Words({Change(0, 2)})},
      {"only the foe's position listed: a null action", BTL_STYLE_SINGLE, {0, 30}, {1}, {}, Words({0})},
      {"nobody left: nothing to send", BTL_STYLE_SINGLE, {0, 0}, {0}, {}, Words({BTL_ACTION_CHANGE_DEPLETE})},
      {"rotation, nobody on the bench: rotate to slot 2", BTL_STYLE_ROTATION, {0, 30, 30}, {0}, {},
       Words({Rotation(2)})},
      {"rotation, slot 2 fainted too: rotate to slot 3", BTL_STYLE_ROTATION, {0, 0, 30}, {0}, {},
       Words({Rotation(3)})},
      {"rotation, all three fainted: nothing to send", BTL_STYLE_ROTATION, {0, 0, 0}, {0}, {},
       Words({BTL_ACTION_CHANGE_DEPLETE})},
      {"rotation, one ready bench member goes in without the list", BTL_STYLE_ROTATION, {0, 30, 30, 30}, {0}, {5},
       Words({Change(0, 3)})},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    setup_->battleStyle = (u8)c.style;
    u8 id = 0;
    for (u32 h : c.hp) AddOwn(id++, 1, kStats, h);
    AddOwn(6, 1, kStats, 40);
    m2test::QueuePage(kPartyPage, {});
    for (u8 v : c.choices) gBtlvPageAnswers[kPartyPage][gBtlvPageAnswerCount[kPartyPage]++] = v;
    BattleClient *client = Player();
    EXPECT_EQ(Ask(client, ACMD_SELECT_CHANGE_FAINTED, c.positions), c.reply);
    Delete(client);
    for (BattleParty &p : work_->clientCon.parties) BattleParty_Clear(&p);
    for (BattleVren *&v : work_->clientCon.vrens) v = nullptr;
  }
}

TEST_F(Replace, WhenTheCommandTimeRunsOutTheListClosesAndTheFirstLivingBenchMembersGoIn) {
  Party({0, 0, 30, 30});
  BattleClient *client = Player();
  client->commandTimeLimit = 10;
  Answer(kPartyPage, {3});  // what the player would have chosen
  const auto reply = Ask(client, ACMD_SELECT_CHANGE_MID_TURN, {0}, [](BattleClient *c) { c->commandTimeUp = 1; });
  EXPECT_EQ(reply, Words({Change(0, 2)}));
}

TEST_F(Replace, TwoPositionsToRefillWithOneReadyMemberAskForOneChoice) {
  const u8 clients[6] = {0, 1, 0, 1, 4, 4};
  BtlMain_SetPositions(work_.get(), clients, 2);
  setup_->battleStyle = BTL_STYLE_DOUBLE;
  Party({0, 0, 30});
  BattleClient *client = Player(2);
  Answer(kPartyPage, {2, 2});  // a list asking for two would take both
  EXPECT_EQ(Ask(client, ACMD_SELECT_CHANGE_FAINTED, {0, 2}), Words({Change(0, 2)}));
}

TEST_F(Replace, ALinkBattleShowsThatItWaitsForTheOtherSide) {
  setup_->commMode = 1;
  Party({0, 30});
  BattleClient *client = Player();
  EXPECT_EQ(Ask(client, ACMD_SELECT_CHANGE_FAINTED, {0}), Words({Change(0, 1)}));
  EXPECT_EQ(client->waitMsgShown, 1);
}

TEST_F(Replace, TheUseNextAnswerIsOneByteAndAnythingButTheFirstButtonRuns) {
  Party({0, 30});
  // The page has two buttons; B answers the second.
  for (u8 button : {0, 1}) {
    SCOPED_TRACE(button);
    Answer(kYesNoPage, {button});
    BattleClient *client = Player();
    EXPECT_EQ(Ask(client, ACMD_CONFIRM_USE_NEXT, {}), std::vector<u8>{(u8)(button == 0 ? 0 : 1)});
    Delete(client);
  }
}

TEST_F(Replace, TheSwitchOfferSwitchesOnlyWhenAcceptedAndAMemberIsChosen) {
  Party({30, 30, 30});
  struct Case {
    const char *what;
    u8 next;
    std::vector<u8> yesNo, choices;
    std::vector<u8> reply;
  } cases[] = {
      {"accepted, member 2 chosen", 12, {0}, {2}, Words({Change(0, 2)})},
      {"accepted, the list declined", 12, {0}, {255}, Words({0})},
      {"refused", 12, {1}, {2}, Words({0})},
      {"no next foe: no question", 31, {0}, {2}, Words({0})},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    m2test::QueuePage(kYesNoPage, {});
    m2test::QueuePage(kPartyPage, {});
    for (u8 v : c.yesNo) gBtlvPageAnswers[kYesNoPage][gBtlvPageAnswerCount[kYesNoPage]++] = v;
    for (u8 v : c.choices) gBtlvPageAnswers[kPartyPage][gBtlvPageAnswerCount[kPartyPage]++] = v;
    BattleClient *client = Player();
    EXPECT_EQ(Ask(client, ACMD_CONFIRM_SHIFT_SWITCH, {c.next}), c.reply);
    EXPECT_EQ(gBtlvPageAnswerRead[kYesNoPage], c.next == 31 ? 0 : 1) << "asked only with a next foe";
    Delete(client);
  }
}

TEST_F(Replace, TheRotationIsThePlayersPickOrADrawFromThePreviousOneWhenTimeRunsOut) {
  Party({30, 30, 30});
  setup_->battleStyle = BTL_STYLE_ROTATION;
  BattleClient *client = Player();
  Answer(gBtlRotationAnswers, {3});
  EXPECT_EQ(Ask(client, ACMD_SELECT_ROTATION, {}), std::vector<u8>{3});
  client->commandTimeLimit = 10;
  const auto drawn = Ask(client, ACMD_SELECT_ROTATION, {}, [](BattleClient *c) { c->commandTimeUp = 1; });
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_TRUE(drawn[0] == 1 || drawn[0] == 2) << "after a 3, only 2 or 1";
}

// The page shows the own party's three slots, not the view's work area: with
// the front fainted its moves take no touch, so the pick is made by turning
// the wheel to a standing creature and touching one of its moves.
TEST_F(Replace, TheRotationPageShowsTheOwnSlotsAndIsAnsweredByTouches) {
  Party({0, 30, 30});
  setup_->battleStyle = BTL_STYLE_ROTATION;
  BattleClient *client = Player();
  std::memset(client->viewCore->work, 0xA5, sizeof client->viewCore->work);  // stale bytes, no creatures
  for (u8 want : {2, 3}) {
    SCOPED_TRACE(want);
    Answer(gBtlRotationAnswers, {want});
    EXPECT_EQ(Ask(client, ACMD_SELECT_ROTATION, {}), std::vector<u8>{want});
    BtlvInput *in = client->viewCore->scd->input;
    ASSERT_NE(in, nullptr);
    for (u32 i = 0; i < 3; i++) EXPECT_EQ(in->rotationCreatures[i], BattleParty_GetVren(client->party, i)) << i;
  }
}

TEST_F(Replace, EachPreviousRotationDrawsItsShares) {
  struct Case {
    u32 previous;
    u32 percent[4];  // of directions 0-3
  } cases[] = {
      {0, {0, 40, 30, 30}}, {2, {0, 60, 0, 40}}, {3, {0, 60, 40, 0}}, {1, {0, 0, 50, 50}}, {7, {0, 0, 50, 50}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.previous);
    u32 counts[4] = {};
    const u32 draws = 4000;
    for (u32 i = 0; i < draws; i++) {
      const u8 d = BattleClient_PickRotation(c.previous);
      ASSERT_LT(d, 4);
      counts[d]++;
    }
    for (u32 d = 0; d < 4; d++) EXPECT_NEAR(counts[d] * 100.0 / draws, c.percent[d], 4.0) << "direction " << d;
  }
}

} // namespace btl_client_replace_test
