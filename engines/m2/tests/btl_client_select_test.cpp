// The player's action selection through a real player client and its view:
// the lower screen's pages, the bag and the party list answer as queued, and
// a case reads the reply, the messages shown and which pages opened.
#include <cstdlib>
#include <functional>
#include <vector>

#include "battle_game_fixture.h"
#include "btl_client_fixture.h"
#include "btl_server_support.h"
#include "btl_view_log.h"
#include "btlv_view_rig.h"
#include "hid_frames.h"
#include "m2/bag_save.h"
#include "m2/btl_action.h"
#include "m2/btl_client_select.h"
#include "m2/btl_condition.h"
#include "m2/btl_setup.h"
#include "m2/btl_svflow.h"
#include "m2/btlv_core.h"
#include "m2/btlv_effect.h"
#include "m2/btlv_timer.h"
#include "m2/cl_act.h"
#include "m2/game_data.h"
#include "m2/player_info.h"
#include "m2/proc.h"
#include "m2/vsk.h"
#include "m2/vsk_met.h"

namespace QZ_NS {
// The stand-in pages' answers and what they saw.
extern s32 gBtlvPageAnswers[6][64];
// Number of answers queued for a page, which is also the slot the next Answer call writes to.
extern u8 gBtlvPageAnswerCount[6];
extern u8 gBtlvPageAnswerRead[6];
// Nothing in this file sets these counts back, so the table-driven cases note the value before
// Choose and compare the difference.
extern u32 gBtlvPageOpened[6];
} // namespace QZ_NS

// The messages the client prints go into the log of those it starts
// (btl_view_wraps_test.cpp).
extern "C" {
// The names follow the linker's --wrap convention: calls to the mangled function arrive at the
// __wrap_ version, and the __real_ name reaches the function itself. With C linkage the compiler
// can't check the mangled part, so both signatures have to be kept in step with it by hand.
void __real__ZN3kav17BtlvCore_PrintMsgEPNS_8BtlvCoreEPKNS_16Btlv_StringParamE(kav::BtlvCore *,
                                                                              const kav::Btlv_StringParam *);
void __wrap__ZN3kav17BtlvCore_PrintMsgEPNS_8BtlvCoreEPKNS_16Btlv_StringParamE(kav::BtlvCore *core,
                                                                              const kav::Btlv_StringParam *p) {
  // Logged first and then passed on unchanged, so the view still prints the message.
  m2test::LogViewMsg(p);
  __real__ZN3kav17BtlvCore_PrintMsgEPNS_8BtlvCoreEPKNS_16Btlv_StringParamE(core, p);
}
}

namespace btl_client_select_test {

using namespace QZ_NS;

const m2test::KitStats kStats{40, 20, 20, 20, 20, 20};
// Page numbers, used as the first index of the gBtlvPage arrays, which have room for six.
enum : u32 { COMMAND, MOVE, TARGET, YESNO, BAG, PARTY };
// Answers with a special meaning: BACK leaves the page, and HOLD is queued where a case needs the
// page to stay open until the time runs out.
enum : s32 { BACK = -1, HOLD = -2 };
// Answers for the command page count from 1, while the move page's are slots counted from 0.
enum : u32 { FIGHT = 1, ITEMS = 2, SWITCH = 3, RUN = 4 };
// M0 to M2 must stay consecutive, because Battle fills move slot s with M0 + s.
enum : u16 { M0 = 2, M1 = 3, M2 = 4, POTION = 17 };

// A single battle's move page leaves the target to the server.
constexpr u32 NO_TARGET = 6;
// Builds the reply word a fight should give: the action in the low four bits, the target in bits 4
// to 6, the move from bit 7 up. Fight(M1, 3) is BTL_ACTION_FIGHT | 0x30 | 0x180. A target has to
// fit three bits, which NO_TARGET (6) does.
u32 Fight(u16 move, u32 target) { return BTL_ACTION_FIGHT | target << 4 | (u32)move << 7; }
// Packs kind and id the way the log's first word holds them, so a logged entry can be compared
// directly.
u32 Msg(u32 kind, u32 id) { return kind << 16 | id; }

// Fixture for the selection cases. A case calls Battle, queues page answers with Answer, then
// calls Choose, which runs client and view frame by frame until the reply is there. Messages and
// Shown read what was printed since the log's count was last set to 0.
class Select : public m2test::BattleClientCase {
 public:  // the cases' set-ups reach in
  void SetUp() override {
    BattleClientCase::SetUp();
    m2test::ViewRig::UseScreens();
    m2test::QuietInput();
    // Drops what was logged before the case starts, so that msgs[0] is the case's own first
    // message.
    m2test::Msgs().count = 0;
  }
  void TearDown() override {
    // The view draws a client that belongs to the base fixture, so it has to go before the base
    // tears down.
    view_.Drop();
    BattleClientCase::TearDown();
  }
  // The player's creatures (ids 0 and 1, moves M0-M2) and the foe's (12, 13),
  // in a single or double battle, and a player client over them.
  BattleClient *Battle(u32 style, u32 type = BTL_KIND_WILD) {
    setup_->battleStyle = style;
    setup_->battleType = type;
    // The client at each position, with 4 where nobody stands. The player is client 0 and the foe
    // client 1, so the foe's positions are 1 in a single battle and 1 and 3 in a double one. These
    // are the target numbers the cases expect.
    const u8 single[6] = {0, 1, 4, 4, 4, 4}, dbl[6] = {0, 1, 0, 1, 4, 4};
    BtlMain_SetPositions(work_.get(), style == BTL_STYLE_DOUBLE ? dbl : single, 2);
    // Three creatures are added for the player, ids 0 to 2, so even a double battle leaves one
    // that is not in front.
    for (u8 id : {0, 1, 2}) {
      own_.push_back(AddOwn(id, 1, kStats, 40));
      // Slot s gets move M0 + s, so answering the move page with 1 chooses M1 and with 2 chooses
      // M2.
      for (u32 s = 0; s < 3; s++) Move_UpdateID(own_.back(), s, (u16)(M0 + s), 0, FALSE);
      own_.back()->moveCount = 3;
    }
    for (u8 id : {12, 13}) {
      foes_.push_back(AddOwn(id, 1, kStats, 40));
      AddBattleVrenToParty(&work_->clientCon.parties[1], foes_.back());
    }
    BattleParty_Clear(&work_->clientCon.parties[2]);
    view_.Drop();  // it draws the earlier client
    // The earlier client 0 goes before its replacement is created over the positions and parties
    // set above.
    DropClient(0);
    // Fixed values, so each new client starts from the same random state and its automatic choices
    // can be repeated.
    const MATHRandContext32 random{1, 2, 3};
    BattleClient *c = BattleClient_Create(work_.get(), &work_->clientCon, 0, nullptr, 0,
                                          style == BTL_STYLE_DOUBLE ? 2 : 1, CLIENT_KIND_PLAYER, FALSE, TRUE, &random, 0);
    clients_.push_back(c);
    view_.Make(work_.get(), c);
    return c;
  }
  // The time limits as the battle gives them, taken up by the client's own
  // set-up, which starts the view's clocks.
  void Limits(BattleClient *c, u16 command, u16 game = 0) {
    work_->commandTimeLimit = command;
    work_->gameTimeLimit = game;
    u32 step = 1;
    // A failing ASSERT returns from this helper only; the calling case goes on, and its later
    // checks fail in turn.
    ASSERT_TRUE(BattleClient_SetupView(c, &step));
  }
  static void NoAnswers() {
    // Both indices go back to 0 together, so the next Answer writes from the first slot again.
    // Cases that loop over a table need this between rows, since a row may leave queued answers
    // unused.
    for (u32 p = 0; p < 6; p++) gBtlvPageAnswerCount[p] = gBtlvPageAnswerRead[p] = 0;
  }
  static void Answer(u32 page, std::initializer_list<s32> answers) {
    // Answers are appended, so several calls for one page build one sequence. There is room for 64
    // a page between two NoAnswers calls.
    for (s32 a : answers) gBtlvPageAnswers[page][gBtlvPageAnswerCount[page]++] = a;
  }
  // The reply's action words once the client has answered (within 2000 frames).
  std::vector<u32> Choose(BattleClient *c, const std::function<void(int)> &each = nullptr) {
    Send(c, ACMD_SELECT_ACTION);
    std::vector<u8> reply;
    // Without a reply in 2000 frames the loop ends with the buffer empty, so the word list is
    // empty too and the caller's comparison fails instead of hanging.
    for (int frame = 0; frame < 2000 && !Replied(c, &reply); frame++) {
      BattleClient_Main(c);
      view_.Frame();
      // The callback runs after client and view have finished the frame: it sees that frame's
      // state, and input it sets is first seen in the next one.
      if (each) each(frame);
    }
    std::vector<u32> words;
    // The reply is a row of four-byte little-endian words, one for each creature that acts. Bytes
    // that don't fill a word are left out.
    for (size_t i = 0; i + 4 <= reply.size(); i += 4) words.push_back(m2test::ReadLE(reply.data() + i, 4));
    return words;
  }
  static std::vector<std::vector<u32>> Messages() {
    std::vector<std::vector<u32>> out;
    const m2test::MsgLog &log = m2test::Msgs();
    // An entry is the packed kind and id followed by two arguments; an argument the message
    // doesn't use is expected as 0.
    for (u32 i = 0; i < log.count; i++) out.push_back({log.entries[i][0], log.entries[i][1], log.entries[i][2]});
    return out;
  }
  static bool Shown(u32 kindAndId) {
    // Looks through the whole log and ignores the arguments, so it tells that a message appeared
    // but not when or about whom.
    for (const auto &m : Messages())
      if (m[0] == kindAndId) return true;
    return false;
  }
  // Battle appends to these lists. A case that calls it again must clear them first, or own_[0]
  // and foes_[0] would still be the previous row's creatures.
  std::vector<BattleVren *> own_, foes_;
  m2test::ViewRig view_;
};

// The move page is answered with slot 1 (M1), which the lock on M0 refuses, then with slot 0 (M0),
// which passes. The refusal stays on the move page, so the command page has opened just once.
TEST_F(Select, ALockedMoveIsRefusedWithItsMessageAndTheMovePageAsksAgain) {
  BattleClient *c = Battle(BTL_STYLE_SINGLE);
  SetItem(own_[0], 401);
  // The condition carries the move it is bound to, M0, which comes back as the second argument of
  // the refusal message.
  SetMoveCondition(own_[0], COND_CHOICE_LOCK, AddTurnCondition(3, M0));
  Answer(COMMAND, {FIGHT});
  Answer(MOVE, {1, 0});
  EXPECT_EQ(Choose(c), (std::vector<u32>{Fight(M0, NO_TARGET)})) << "the locked move, at the single foe";
  const auto msgs = Messages();
  ASSERT_GE(msgs.size(), 2u);
  EXPECT_EQ(msgs[0], (std::vector<u32>{Msg(BTLV_STR_STD, 69), 0, 0})) << "the prompt names the creature";
  EXPECT_EQ(msgs[1], (std::vector<u32>{Msg(BTLV_STR_STD, 99), 401, M0})) << "the lock's refusal";
  EXPECT_EQ(gBtlvPageOpened[MOVE], 2u) << "opened, then taken up again";
  EXPECT_EQ(gBtlvPageOpened[COMMAND], 1u);
}

// Each row names the commands the player tries in turn. With {RUN, FIGHT} the escape is refused,
// the command page opens again, and FIGHT with move slot 0 gives Fight(M0, NO_TARGET); two
// commands therefore mean two openings. A row with a single command is one that goes through at
// once.
TEST_F(Select, EscapeAndSwitchAnswerToTrappingAbilitiesAndTheItemsThatFree) {
  struct Case {
    const char *what;
    u32 type;
    std::function<void(Select *)> set;
    std::vector<s32> commands;
    u32 word;  // the reply
    u32 shown;  // a message shown on the way, 0 none
    // Left empty, the message's arguments are not compared.
    std::vector<u32> shownArgs;
  } cases[] = {
      {"shadow tag holds an escape", BTL_KIND_WILD, [](Select *t) { ChangeAbility(t->foes_[0], 23); }, {RUN, FIGHT},
       Fight(M0, NO_TARGET), Msg(BTLV_STR_SET, 869), {12, 23}},
      {"arena trap lets a flyer run", BTL_KIND_WILD,
       [](Select *t) {
         ChangeAbility(t->foes_[0], 71);
         // Type 2 makes the player's creature the flyer. Apart from this line the set-up is the
         // same as in the next row, where the ability does hold it.
         ChangeVoskType(t->own_[0], VoskTypePair_MakeMonotype(2));
       },
       {RUN}, BTL_ACTION_ESCAPE, 0, {}},
      {"arena trap holds the grounded", BTL_KIND_WILD, [](Select *t) { ChangeAbility(t->foes_[0], 71); }, {RUN, FIGHT},
       Fight(M0, NO_TARGET), Msg(BTLV_STR_SET, 869), {12, 71}},
      {"bound, the escape is refused", BTL_KIND_WILD,
       [](Select *t) { SetMoveCondition(t->own_[0], COND_BIND, AddTurnCondition(3, 0)); }, {RUN, FIGHT},
       Fight(M0, NO_TARGET), Msg(BTLV_STR_STD, 74), {}},
      {"no escape from a trainer", BTL_KIND_TRAINER, [](Select *) {}, {RUN, FIGHT}, Fight(M0, NO_TARGET),
       Msg(BTLV_STR_STD, 76), {}},
      {"shadow tag bars the switch", BTL_KIND_WILD, [](Select *t) { ChangeAbility(t->foes_[0], 23); },
       {SWITCH, FIGHT}, Fight(M0, NO_TARGET), 0, {}},
      {"shed shell frees the switch", BTL_KIND_WILD,
       [](Select *t) {
         ChangeAbility(t->foes_[0], 23);
         // The ability is the one that bars the switch in the row before; the held item is the
         // only difference, so the changed result comes from it.
         SetItem(t->own_[0], 295);
       },
       {SWITCH}, BTL_ACTION_SWITCH | 1u << 7, 0, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    // Parties and the creature table are emptied by hand because Battle adds the same ids again
    // for every row.
    for (BattleParty &p : work_->clientCon.parties) BattleParty_Clear(&p);
    for (BattleVren *&v : work_->clientCon.vrens) v = nullptr;
    own_.clear();
    foes_.clear();
    // The log must hold this row's messages alone, since the checks below search all of it and
    // look at its last entry.
    m2test::Msgs().count = 0;
    BattleClient *client = Battle(BTL_STYLE_SINGLE, c.type);
    // Runs after Battle, because the set-ups reach into own_[0] and foes_[0], which Battle fills.
    c.set(this);
    NoAnswers();
    for (s32 cmd : c.commands) Answer(COMMAND, {cmd});
    // Move and party answers are queued for every row, whether it gets to those pages or not;
    // NoAnswers clears the leftovers in the next one.
    Answer(MOVE, {0});
    Answer(PARTY, {1});
    const u32 opened = gBtlvPageOpened[COMMAND];
    EXPECT_EQ(Choose(client), (std::vector<u32>{c.word}));
    EXPECT_EQ(gBtlvPageOpened[COMMAND] - opened, c.commands.size()) << "asked again after a refusal";
    if (c.shown) {
      bool found = false;
      for (const auto &m : Messages())
        if (m[0] == c.shown) {
          found = true;
          if (!c.shownArgs.empty()) {
            // The two words after the id: for {12, 23}, the foe's creature id and its ability.
            EXPECT_EQ(std::vector<u32>(m.begin() + 1, m.end()), c.shownArgs);
          }
        }
      EXPECT_TRUE(found);
      EXPECT_EQ(Messages().back()[0], Msg(BTLV_STR_STD, 69)) << "the prompt again";
    }
  }
}

// A creature held by COND_SKY_DROP gets message 197 for bag, party and running alike, and the
// command page asks again. In a facility battle RUN brings up the yes/no question even then, and
// yes gives the escape.
TEST_F(Select, ACarriedCreatureIsAskedAgainAndAFacilityAsksBeforeRunning) {
  struct Case {
    const char *what;
    u32 type;
    bool carried;
    // The second list answers the yes/no page: 0 is yes, 1 is no.
    std::vector<s32> commands, answers;
    u32 word;
    u32 shown;
  } cases[] = {
      {"carried off, the bag", BTL_KIND_WILD, true, {ITEMS, FIGHT}, {}, Fight(M0, NO_TARGET), Msg(BTLV_STR_STD, 197)},
      {"carried off, the party", BTL_KIND_WILD, true, {SWITCH, FIGHT}, {}, Fight(M0, NO_TARGET), Msg(BTLV_STR_STD, 197)},
      {"carried off, running", BTL_KIND_WILD, true, {RUN, FIGHT}, {}, Fight(M0, NO_TARGET), Msg(BTLV_STR_STD, 197)},
      {"carried off, a facility still asks", BTL_KIND_FACILITY, true, {RUN}, {0}, BTL_ACTION_ESCAPE,
       Msg(BTLV_STR_STD, 77)},
      {"a facility: yes runs", BTL_KIND_FACILITY, false, {RUN}, {0}, BTL_ACTION_ESCAPE, Msg(BTLV_STR_STD, 77)},
      {"a facility: no asks again", BTL_KIND_FACILITY, false, {RUN, FIGHT}, {1}, Fight(M0, NO_TARGET), Msg(BTLV_STR_STD, 77)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    for (BattleParty &p : work_->clientCon.parties) BattleParty_Clear(&p);
    for (BattleVren *&v : work_->clientCon.vrens) v = nullptr;
    own_.clear();
    foes_.clear();
    m2test::Msgs().count = 0;
    BattleClient *client = Battle(BTL_STYLE_SINGLE, c.type);
    // The condition depends on creature 12, the foe's first, as the one doing the carrying.
    if (c.carried) SetMoveCondition(own_[0], COND_SKY_DROP, MakeConditionDependVosk(12));
    NoAnswers();
    for (s32 cmd : c.commands) Answer(COMMAND, {cmd});
    for (s32 a : c.answers) Answer(YESNO, {a});
    Answer(MOVE, {0});
    Answer(PARTY, {1});
    // Noted before Choose, so the checks can show that the refusal came before either page was
    // opened.
    const u32 bags = gBtlvPageOpened[BAG], lists = gBtlvPageOpened[PARTY];
    EXPECT_EQ(Choose(client), (std::vector<u32>{c.word}));
    EXPECT_TRUE(Shown(c.shown));
    if (c.carried) {
      EXPECT_EQ(gBtlvPageOpened[BAG], bags) << "neither the bag";
      EXPECT_EQ(gBtlvPageOpened[PARTY], lists) << "nor the party list opens";
    }
  }
}

// The first creature takes move 0 at target 3. The second picks move 1, goes back from the target
// page, picks move 2 and then target 1, so the reply holds M2 and no trace of M1. That makes three
// move pages and three target pages.
TEST_F(Select, AFightInADoubleBattleTakesItsTargetAndBackOnTheTargetPageReopensTheMoves) {
  BattleClient *c = Battle(BTL_STYLE_DOUBLE);
  Answer(COMMAND, {FIGHT, FIGHT});
  Answer(MOVE, {0, 1, 2});
  Answer(TARGET, {3, BACK, 1});
  EXPECT_EQ(Choose(c), (std::vector<u32>{Fight(M0, 3), Fight(M2, 1)}));
  EXPECT_EQ(gBtlvPageOpened[TARGET], 3u);
  EXPECT_EQ(gBtlvPageOpened[COMMAND], 2u) << "one command page per creature";
}

// A creature whose action is forced gets its word without a page: recharging gives SKIP, fainted
// gives NONE. RUN means an escape for the second creature here because the first was never asked,
// so there is no choice to go back to. In the last row the first creature escapes and the second
// still gets its locked M1, with one command page in all.
TEST_F(Select, ForcedActionsAreFilledInAndAnEscapeEndsTheChoosing) {
  struct Case {
    const char *what;
    std::function<void(Select *)> set;
    std::vector<s32> commands;
    std::vector<u32> reply;
    u32 commandPages;
  } cases[] = {
      {"both forced: recharging and fainted, no page",
       [](Select *t) {
         BattleVren_SetConditionFlag(t->own_[0], CONDFLAG_MUST_RECHARGE);
         HPZero(t->own_[1]);
       },
       {}, {BTL_ACTION_SKIP, BTL_ACTION_NONE}, 0},
      {"the first recharging, the second chooses",
       [](Select *t) { BattleVren_SetConditionFlag(t->own_[0], CONDFLAG_MUST_RECHARGE); }, {FIGHT},
       {BTL_ACTION_SKIP, Fight(M0, 1)}, 1},
      {"back on the first to choose runs instead",
       [](Select *t) { BattleVren_SetConditionFlag(t->own_[0], CONDFLAG_MUST_RECHARGE); }, {RUN},
       {BTL_ACTION_SKIP, BTL_ACTION_ESCAPE}, 1},
      {"an escape by the first leaves the second its forced action",
       [](Select *t) {
         // The lock names M1 and the next line records M1 as the move last used; the expected word
         // repeats that move at target 3.
         SetMoveCondition(t->own_[1], COND_MOVE_LOCK, AddTurnCondition(3, M1));
         BattleVren_SetPrevMove(t->own_[1], 3, 1, 0, M1, M1);
       },
       {RUN}, {BTL_ACTION_ESCAPE, Fight(M1, 3)}, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    for (BattleParty &p : work_->clientCon.parties) BattleParty_Clear(&p);
    for (BattleVren *&v : work_->clientCon.vrens) v = nullptr;
    own_.clear();
    foes_.clear();
    BattleClient *client = Battle(BTL_STYLE_DOUBLE);
    c.set(this);
    NoAnswers();
    for (s32 cmd : c.commands) Answer(COMMAND, {cmd});
    Answer(MOVE, {0});
    Answer(TARGET, {1, 1});
    const u32 opened = gBtlvPageOpened[COMMAND];
    EXPECT_EQ(Choose(client), c.reply);
    EXPECT_EQ(gBtlvPageOpened[COMMAND] - opened, c.commandPages);
  }
}

// The first creature finishes with M1 at target 3. The second gets as far as the target page,
// where HOLD leaves it until the limit passes. The reply must still hold two words, the first of
// them unchanged.
TEST_F(Select, WhenTheCommandTimeRunsOutInTheTargetPageTheRestIsChosenForThePlayer) {
  BattleClient *c = Battle(BTL_STYLE_DOUBLE);
  // The limit has to pass within Choose's 2000 frames, or the reply would come back empty.
  Limits(c, 30);
  Move_DecrementPP(own_[1], 0, 99);  // the second's first usable move is M1
  Answer(COMMAND, {FIGHT, FIGHT});
  Answer(MOVE, {1, 1});
  Answer(TARGET, {3, HOLD});
  const auto reply = Choose(c);
  ASSERT_EQ(reply.size(), 2u);
  EXPECT_EQ(reply[0], Fight(M1, 3)) << "the first creature's choice stands";
  EXPECT_EQ(BattleAction_GetAction(reply[1]), (u32)BTL_ACTION_FIGHT);
  EXPECT_EQ(BattleAction_GetFightMove(reply[1]), M1) << "the first move with PP";
  // The three target bits of the word, the same place Fight puts them.
  const u32 target = reply[1] >> 4 & 7;
  EXPECT_TRUE(target == 1 || target == 3) << "at a foe, chosen automatically: " << target;
  EXPECT_EQ(gBtlvPageOpened[TARGET], 2u);
}

// The client's set-up starts both clocks from the battle's limits and shows
// the game's; the command clock shows for the selection, and with nothing
// pressed its running out chooses for the player; the game's clock running
// out is the game's time up.
TEST_F(Select, TheClocksStartAtSetUpAndTheCommandClockRunningOutChoosesForThePlayer) {
  // The clock's ticks for whole seconds (33514000 / 64 a second).
  auto ticks = [](u64 seconds) { return (seconds * 33514000 + 63) / 64; };
  BattleClient *c = Battle(BTL_STYLE_SINGLE);
  Limits(c, 30, 6000);
  // Taken after Limits, since that call sets up the view and starts its clocks.
  BtlvTimer *t = BtlvEffect_GetInstance()->timer;
  ASSERT_NE(t, nullptr);
  // A game limit of 6000 is held as 5999, while the command limit of 30 is held as given. The end
  // of the case therefore moves the game clock by 5999 seconds.
  EXPECT_EQ(t->limits[0], 5999);
  EXPECT_EQ(t->limits[1], 30);
  EXPECT_TRUE(ClActUnit_IsActive(t->units[0])) << "the game clock shows";
  EXPECT_FALSE(ClActUnit_IsActive(t->units[1]));
  NoAnswers();
  u32 shownFrames = 0;
  const auto reply = Choose(c, [&](int) {
    // Frames before the command clock shows don't count. Over the first nine that do, time must
    // not be up. On the tenth the start is moved back by ticks(30), which is 15709688: 30 seconds
    // rounded up, so the clock can't fall short of its limit by a fraction. Testing for exactly 10
    // makes this happen once.
    if (!ClActUnit_IsActive(t->units[1])) return;
    // Ten frames into the selection the clock is at its limit.
    if (++shownFrames < 10) EXPECT_FALSE(BtlvTimer_IsTimeUp(t, 1)) << "not before the limit";
    else if (shownFrames == 10) t->startTicks[1] -= ticks(30);
  });
  // Makes sure the reply didn't come before the tenth frame, when the clock had not yet been moved
  // to its limit.
  EXPECT_GE(shownFrames, 10u);
  // An automatic choice names position 1 as its target, unlike a choice the player makes in a
  // single battle, which carries NO_TARGET.
  EXPECT_EQ(reply, (std::vector<u32>{Fight(M0, 1)})) << "the first move at the automatic target";
  EXPECT_FALSE(ClActUnit_IsActive(t->units[1])) << "hidden once chosen";
  EXPECT_FALSE(BattleClient_IsGameTimeUp(c));
  // 5999 seconds come to 3141413844 ticks after rounding up. Moving the start back by that much
  // reaches the limit without running the frames.
  t->startTicks[0] -= ticks(5999);
  EXPECT_TRUE(BattleClient_IsGameTimeUp(c));
}

// Each row leads to one page and holds it open until the command limit passes. Whatever was half
// chosen is dropped: even with the bag or the party list open, the reply is a fight with the first
// move.
TEST_F(Select, WhicheverScreenIsOpenWhenTheTimeRunsOutTheReplyIsWhole) {
  struct Case {
    const char *what;
    u32 type;
    std::vector<s32> commands;
    u32 page;  // the one held open
  } cases[] = {
      {"the command page", BTL_KIND_WILD, {HOLD}, COMMAND},
      {"the move page", BTL_KIND_WILD, {FIGHT}, MOVE},
      {"the bag", BTL_KIND_WILD, {ITEMS}, BAG},
      {"the party list", BTL_KIND_WILD, {SWITCH}, PARTY},
      {"the run question", BTL_KIND_FACILITY, {RUN}, YESNO},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    for (BattleParty &p : work_->clientCon.parties) BattleParty_Clear(&p);
    for (BattleVren *&v : work_->clientCon.vrens) v = nullptr;
    own_.clear();
    foes_.clear();
    BattleClient *client = Battle(BTL_STYLE_SINGLE, c.type);
    Limits(client, 30);
    NoAnswers();
    for (s32 cmd : c.commands) Answer(COMMAND, {cmd});
    // The command page's row already has HOLD among its commands, so it isn't queued a second
    // time.
    if (c.page != COMMAND) Answer(c.page, {HOLD});
    EXPECT_EQ(Choose(client), (std::vector<u32>{Fight(M0, 1)})) << "the first move at the automatic target";
  }
}

// The first creature uses an item, then the second answers RUN, which here returns to the first
// because that one did choose. Both then fight. Count and energy go from 3 and 10 to 2 and 6 while
// the item is pending, and back to 3 and 10 once the choice is undone.
TEST_F(Select, BackToThePreviousCreatureReturnsItsItemAndCostAndAsksItAgain) {
  BattleClient *c = Battle(BTL_STYLE_DOUBLE);
  std::vector<u8> block(BagSave_GetBlockSize());
  BagSave_Init(block.data());
  // The bag lives inside block, so block has to last as long as the setup points to it.
  BagSaveData *bag = (BagSaveData *)block.data();
  ASSERT_TRUE(BagSave_AddItem(bag, POTION, 3));
  setup_->bag = bag;
  c->shooterEnergy = 10;
  Answer(COMMAND, {ITEMS, RUN, FIGHT, FIGHT});
  Answer(MOVE, {0, 0});
  // The item id is in the low half, 1 from bit 16 up, and the cost of 4 from bit 24 up, which is
  // what takes the energy from 10 to 6.
  Answer(BAG, {POTION | 1 << 16 | 4 << 24});
  Answer(TARGET, {1, 3});
  u32 heldBack = 99, energy = 99;
  const auto reply = Choose(c, [&](int) {
    // The second opening of the command page is the second creature's turn to choose. The value 99
    // marks a sample not yet taken, so just the first frame in that state is recorded.
    if (gBtlvPageOpened[COMMAND] == 2 && heldBack == 99) {
      heldBack = BagSave_GetItemCountByID(bag, POTION);
      energy = c->shooterEnergy;
    }
  });
  EXPECT_EQ(heldBack, 2u) << "held back while the second creature chooses";
  EXPECT_EQ(energy, 6u);
  EXPECT_EQ(reply, (std::vector<u32>{Fight(M0, 1), Fight(M0, 3)})) << "the first chose again";
  EXPECT_EQ(BagSave_GetItemCountByID(bag, POTION), 3u) << "back in the bag";
  EXPECT_EQ(c->shooterEnergy, 10) << "its cost given back";
  setup_->bag = nullptr;

  // An item kept to the end is back in the bag too: the server takes it.
  Answer(COMMAND, {ITEMS, FIGHT});
  // These answers go in behind the earlier ones without a NoAnswers call, because the first Choose
  // used up its four commands, two moves, one bag answer and two targets.
  Answer(MOVE, {0});
  Answer(TARGET, {1});
  Answer(BAG, {POTION | 1 << 16});
  setup_->bag = bag;
  const auto kept = Choose(c);
  ASSERT_EQ(kept.size(), 2u);
  // The bag answer's 1 moves to bit 4 and the item id to bit 7: 17 << 7 is 0x880.
  EXPECT_EQ(kept[0], BTL_ACTION_ITEM | 1u << 4 | (u32)POTION << 7);
  EXPECT_EQ(BagSave_GetItemCountByID(bag, POTION), 3u);
  // block ends with this case while the setup belongs to the fixture, so the pointer is taken out
  // first.
  setup_->bag = nullptr;
}

// The trainer's hint lines: each kind once a battle, the last that applies
// in the table's order, looked at on the foe's front creature.
TEST_F(Select, TrainerHintsComeOnceEachAsTheFoesCreaturesWeaken) {
  // Steps of one case run in order on the same client, so a hint shown in one step stays shown for
  // those after it. A new case starts with a new client.
  struct Step {
    const char *what;
    u32 hp;         // of the foe's front creature (40 at full)
    bool benchDown;  // the foe's second creature has fainted
    u16 hint;       // 0 none
  };
  struct Case {
    const char *what;
    u32 type;
    u16 trainer;
    std::vector<Step> steps;
  } cases[] = {
      {"a trainer with the lines", BTL_KIND_TRAINER, 5,
       {{"at full", 40, false, 0},
        {"hurt", 30, false, 17},
        {"still hurt: shown already", 25, false, 0},
        {"at half", 20, false, 18},
        {"the last one able, at half", 20, true, 20},
        {"all shown", 5, true, 0}}},
      {"the last one able before half", BTL_KIND_TRAINER, 5, {{"hurt and alone", 30, true, 19}}},
      {"a trainer without them", BTL_KIND_TRAINER, 1, {{"hurt", 10, true, 0}}},
      {"a wild battle", BTL_KIND_WILD, 5, {{"hurt", 10, true, 0}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    for (BattleParty &p : work_->clientCon.parties) BattleParty_Clear(&p);
    for (BattleVren *&v : work_->clientCon.vrens) v = nullptr;
    own_.clear();
    foes_.clear();
    BattleClient *client = Battle(BTL_STYLE_SINGLE, c.type);
    // Entry 1 is the foe's side, the trainer whose lines are looked up.
    work_->trainers[1].trainerId = c.trainer;
    for (const Step &s : c.steps) {
      SCOPED_TRACE(s.what);
      // Emptying the hp first and then adding makes the value exact, whatever the step before
      // left.
      HPZero(foes_[0]);
      HPAdd(foes_[0], s.hp);
      // Nothing revives the second creature within a case, so steps with benchDown set have to
      // come after those without it.
      if (s.benchDown) HPZero(foes_[1]);
      u16 kind = 0;
      EXPECT_EQ(CheckTrainerHintMsg(client, &kind) != 0, s.hint != 0);
      if (s.hint) {
        // The kind is compared only where a hint is expected.
        EXPECT_EQ(kind, s.hint);
      }
    }
  }
  work_->trainers[1].trainerId = 0;
}

// With no answer queued, the lower screen's own pages decide, by keys and
// touch. Each phase starts when its page has opened so often, presses its
// first input every other frame for 40 frames (the page's raise is over by
// then), then its second.
TEST_F(Select, WithNoAnswerQueuedThePagesDecideByKeysAndTouch) {
  struct Input {
    u32 keys;
    // A negative x means the screen isn't touched.
    int x = -1, y = 0;
  };
  struct Phase {
    // The opening count is relative to the start of the row, so {COMMAND, 2, ...} waits for the
    // page to come up a second time.
    u32 page, opened;
    Input first, then;
  };
  const Input A{KEY_A}, B{KEY_B}, RIGHT{KEY_RIGHT}, UP{KEY_UP}, NONE{0};
  auto Touch = [](int x, int y) { return Input{0, x, y}; };
  struct Case {
    const char *what;
    u32 style;
    std::function<void(Select *)> set;
    std::vector<Phase> phases;
    std::vector<u32> reply;
    u32 commandPages;
  } cases[] = {
      {"keys: fight, then right to the second move", BTL_STYLE_SINGLE, nullptr,
       {{COMMAND, 1, A, A}, {MOVE, 1, RIGHT, A}}, {Fight(M1, NO_TARGET)}, 1},
      {"touch: fight, then the third tile", BTL_STYLE_SINGLE, nullptr,
       {{COMMAND, 1, NONE, Touch(128, 64)}, {MOVE, 1, NONE, Touch(64, 90)}}, {Fight(M2, NO_TARGET)}, 1},
      {"a tile without PP refuses the touch", BTL_STYLE_SINGLE,
       [](Select *t) { Move_DecrementPP(t->own_[0], 0, 99); },
       {{COMMAND, 1, A, A}, {MOVE, 1, Touch(64, 32), Touch(192, 32)}}, {Fight(M1, NO_TARGET)}, 1},
      // The cursor comes back on cancel, where B left it: up leaves it for
      // the tiles (held, up to the first).
      {"B on the moves goes back to the commands", BTL_STYLE_SINGLE, nullptr,
       {{COMMAND, 1, A, A}, {MOVE, 1, NONE, B}, {COMMAND, 2, NONE, A}, {MOVE, 2, UP, A}}, {Fight(M0, NO_TARGET)}, 2},
      {"a double battle's targets by touch: the far foe, then the near one", BTL_STYLE_DOUBLE, nullptr,
       {{COMMAND, 1, A, A},
        {MOVE, 1, NONE, A},
        {TARGET, 1, NONE, Touch(192, 40)},
        {COMMAND, 2, NONE, A},
        {MOVE, 2, NONE, A},
        {TARGET, 2, NONE, Touch(64, 40)}},
       {Fight(M0, 3), Fight(M0, 1)}, 2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    for (BattleParty &p : work_->clientCon.parties) BattleParty_Clear(&p);
    for (BattleVren *&v : work_->clientCon.vrens) v = nullptr;
    own_.clear();
    foes_.clear();
    BattleClient *client = Battle(c.style);
    if (c.set) c.set(this);
    NoAnswers();
    const u32 opened = gBtlvPageOpened[COMMAND];
    u32 base[6];
    // One starting count for every page, as a phase may wait on any of them.
    for (u32 p = 0; p < 6; p++) base[p] = gBtlvPageOpened[p];
    size_t phase = 0;
    int since = -1;
    const auto reply = Choose(client, [&](int frame) {
      // phase is the number of phases already begun, so the one in force is phase - 1, and before
      // the first there is no input. The loop lets several begin in one frame; the last of them
      // then counts.
      while (phase < c.phases.size() &&
             gBtlvPageOpened[c.phases[phase].page] - base[c.phases[phase].page] >= c.phases[phase].opened) {
        phase++;
        since = frame;
      }
      Input in = NONE;
      if (phase > 0) in = frame - since < 40 ? c.phases[phase - 1].first : c.phases[phase - 1].then;
      // Input is given on odd frames and let go on even ones, so each press is a new one and not a
      // key held down.
      const bool beat = frame % 2 != 0;
      m2test::HoldKeys(beat ? in.keys : 0u);
      m2test::TouchAt(beat ? in.x : -1, in.y);
      // Has to come after the keys and touch are set, as it takes them up for the client's next
      // frame.
      GCTX_HIDUpdate();
    });
    // Lets go of everything, so a press from the last frame doesn't reach the next row.
    m2test::HoldKeys(0);
    m2test::TouchAt(-1, 0);
    GCTX_HIDUpdate();
    EXPECT_EQ(reply, c.reply);
    EXPECT_EQ(gBtlvPageOpened[COMMAND] - opened, c.commandPages);
  }
}

// ---------------------------------------------------------------- a whole battle

// A wild battle of the kit's creatures through the battle process: the
// player's lead knows M0 and M1 and outpaces the foe, which has 1 hp.
class WholeBattle : public m2test::BattleGameTest {
 protected:
  // Numbers for VoskParty_SetParam. Move and PP have one number per slot, so P_MOVE + 1 and P_PP +
  // 1 are the second move's.
  enum : u32 { SPECIES = 3, P_MOVE = 54, P_PP = 58, P_HP = 160, P_MAX_HP = 161, P_SPEED = 164 };
  void TearDown() override {
    // The setup is kept after Run so the case can read its result, and is released here. It is
    // still null if Run was never reached.
    if (setup_) BtlSetup_Free(setup_);
    BattleGameTest::TearDown();
  }
  static void Fill(VoskParty *party, u32 hp, u32 speed) {
    VoskParty_InitCore(party, 6);
    PartyVsk *c = VoskParty_NewVsk(SPECIES, 20, 1, 0, 0, 0);
    VoskParty_AddVsk(party, c);
    QJL_HeapFree(c);
    // The creature made above is already freed, so the values below are set on the party's own
    // entry.
    PartyVsk *in = VoskParty_GetVsk(party, 0);
    const u32 values[][2] = {{P_MOVE, M0}, {P_MOVE + 1, M1}, {P_PP, 10}, {P_PP + 1, 10},
                             {P_MAX_HP, hp}, {P_HP, hp}, {P_SPEED, speed}};
    for (const auto &v : values) VoskParty_SetParam(in, v[0], &v[1]);
  }
  void Run() {
    setup_ = BtlSetup_Create(0);
    BtlFieldStatus status{};
    BtlSetup_LoadGameData(setup_, gd_, &status);
    setup_->battleType = BTL_KIND_WILD;
    setup_->battleStyle = BTL_STYLE_SINGLE;
    for (u32 i = 0; i < 2; i++) setup_->parties[i] = VoskParty_Create(0);
    Fill(setup_->parties[0], 99, 200);
    Fill(setup_->parties[1], 1, 10);
    const u16 name[] = {0x101, 0x102, 0xFFFF};
    // The name goes in before the met data is made, because that call is given the same player
    // info.
    copyTrainerName(GetGameDataPlayerInfo(gd_), name);
    VoskParty_SetupMetData(VoskParty_GetVsk(setup_->parties[0], 0), 0, GetGameDataPlayerInfo(gd_), 0, 0);
    // Static, so the table stays valid for as long as the process manager refers to it.
    static PROC_FUNCTIONS procs = {BtlMain_ProcInit, BtlMain_ProcMain, BtlMain_ProcExit};
    QJL_ProcMgr *mgr = QJL_ProcMgrCreate(0);
    QJL_ProcMgrQueueProc(mgr, -1, &procs, setup_);
    int frames = 0;
    do {
      // A is pressed on odd frames. It moves the messages along and picks on pages with no answer
      // queued, such as the command page in the case below.
      m2test::HoldKeys(frames % 2 ? (u32)KEY_A : 0u);
      GCTX_HIDUpdate();
    } while (m2test::ProcessFrame(mgr) != 0 && ++frames < 2000);
    // Freed before the check on the frame count, so a battle that runs too long still gives the
    // manager back.
    QJL_ProcMgrFree(mgr);
    ASSERT_LT(frames, 2000);
  }
  BtlSetup *setup_ = nullptr;
};

TEST_F(WholeBattle, TheMoveChosenOnTheMovePageIsTheOneTheServerRuns) {
  // Back from the move page once, then the second move.
  gBtlvPageAnswers[MOVE][0] = BACK;
  gBtlvPageAnswers[MOVE][1] = 1;
  // The answers are written to the array directly here, since Answer belongs to the other fixture;
  // the count has to match the two entries.
  gBtlvPageAnswerCount[MOVE] = 2;
  Run();
  const auto used = m2test::QueuedCmds(89);
  ASSERT_FALSE(used.empty());
  // In the arguments of command 89 the move stands at index 1. M1 there shows that the slot
  // answered on the page came through the client's reply to the server.
  EXPECT_EQ(used[0].args.at(1), M1) << "the player's lead used its second move";
  EXPECT_EQ(gBtlvPageOpened[COMMAND], 2u) << "back from the move page reopens the commands";
  EXPECT_EQ(setup_->result, BTL_RES_WIN);
}

} // namespace btl_client_select_test
