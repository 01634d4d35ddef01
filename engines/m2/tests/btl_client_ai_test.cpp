// A computer client's own decisions through its adapter: its trainer's
// items, switching out, the rotation and replacements, and the move that
// the trainer AI machine (or, without one, the first usable move) gives.
#include <algorithm>
#include <vector>

#include "btl_client_fixture.h"
#include "m2/btl_ability_absorb.h"
#include "m2/btl_action.h"
#include "m2/btl_calc.h"
#include "m2/btl_client_ai.h"
#include "m2/btl_condition.h"
#include "m2/btl_vren.h"
#include "m2/vsk.h"

namespace btl_client_ai_test {

using namespace QZ_NS;

// Asks a computer client for its decisions and compares the bytes of its reply with the action
// words expected. Each case adds creatures to the parties by hand, creates the client for side 1
// against side 0, sends a command and runs frames until a reply comes. The decisions are not
// carried out, so repeated questions meet the same line-up and only the client's own state moves
// on. Loops over cases drop the client and then clear the parties before the next round.
const m2test::KitStats kStats{40, 20, 20, 20, 20, 20};
enum : u16 { POTION = 621, CURE_POISON = 622, X_ATTACK = 623 };
enum : u16 { MOVE_FIGHTING = 280, MOVE_WATER = 281, MOVE_STATUS = 282, MOVE_GROUND = 287, MOVE_WEAK = 271 };
enum : u32 { TYPE_POISON = 3 };

// An action is one word: the kind in bits 0-3, the target from bit 4 and the move from bit 7. Move
// 280 at target 0 is the kind plus 280 x 128 = 35840.
u32 Fight(u16 move, u32 target) { return BTL_ACTION_FIGHT | target << 4 | (u32)move << 7; }
u32 Item(u16 item, u32 index) { return BTL_ACTION_ITEM | index << 4 | (u32)item << 7; }
// Here bit 4 starts the position that is left and bit 7 the party index that comes in, so
// Change(0, 3) is the kind plus 384.
u32 Change(u32 pos, u32 index) { return BTL_ACTION_SWITCH | pos << 4 | index << 7; }
// The reply is compared byte by byte, so each word is laid out with its lowest byte first.
std::vector<u8> Words(std::initializer_list<u32> words) {
  std::vector<u8> b;
  for (u32 w : words)
    for (int k = 0; k < 4; k++) b.push_back((u8)(w >> 8 * k));
  return b;
}

class AIClient : public m2test::BattleClientCase {
 protected:
  void SetUp() override {
    BattleClientCase::SetUp();
    // A trainer battle is the default here; in a wild one the perish song case expects no switch.
    setup_->battleType = BTL_KIND_TRAINER;
  }
  // Member n of a client's party with these moves and hp.
  BattleVren *Add(u32 client, u32 n, std::initializer_list<u16> moves, u32 hp = 40) {
    // The battle id is the client's first id plus the place in its party, so members have to be
    // added in order, starting from 0.
    const u8 id = (u8)(GetClientFirstVrenID(client) + n);
    PartyVsk *c = VoskParty_NewVsk(1, 20, 1, 0, 0, 0);
    sources_.push_back(c);
    const u32 stats[6] = {kStats.hp, kStats.attack, kStats.defense, kStats.speed, kStats.spAttack, kStats.spDefense};
    for (u32 i = 0; i < 6; i++) VoskParty_SetParam(c, P_STATS + i, &stats[i]);
    VoskParty_SetParam(c, P_HP, &hp);
    u32 slot = 0;
    for (u16 m : moves) VoskParty_SetMove(c, m, slot++);
    // The slots left over are set to no move, so the creature knows exactly the moves listed.
    for (; slot < 4; slot++) VoskParty_SetMove(c, 0, slot);
    // The battle creature is made from the party one, so stats, HP and moves are all set before
    // this.
    BattleVren *v = BattleVren_Create(c, id, 0);
    made_.push_back(v);
    // The creature is entered both by its id and in its client's party. Reset has to clear both
    // for the same reason.
    work_->clientCon.vrens[id] = v;
    AddBattleVrenToParty(&work_->clientCon.parties[client], v);
    return v;
  }
  // The foe is made a single type, so that one chart entry decides how well a move hits it. It
  // faces the client as member 0 of client 0.
  BattleVren *Foe(u32 type = TYPE_POISON) {
    BattleVren *foe = Add(0, 0, {MOVE_STATUS});
    ChangeVoskType(foe, VoskTypePair_MakeMonotype(type));
    return foe;
  }
  BattleClient *AI(const std::vector<u16> &items = {}, bool machine = true, MATHRandContext32 random = {7, 9, 11}) {
    u32 n = 0;
    // Every slot is emptied first, so that no item of an earlier case remains. The list fills the
    // slots in order, and a leading 0 pushes an item into a later slot.
    for (u16 &slot : work_->trainers[1].items) slot = 0;
    for (u16 item : items) work_->trainers[1].items[n++] = item;
    // The random context is handed over at creation, so clients given equal contexts can be
    // expected to draw alike. Asking for no machine sets the flag that follows the FALSE.
    BattleClient *c = BattleClient_Create(work_.get(), &work_->clientCon, 0, nullptr, 1, 1, CLIENT_KIND_AI, FALSE,
                                          machine ? FALSE : TRUE, &random, 0);
    clients_.push_back(c);
    return c;
  }
  static std::vector<u8> Ask(BattleClient *c, u32 command, const std::vector<u8> &data = {}) {
    Send(c, command, data);
    std::vector<u8> reply;
    // A decision may take several frames, so the client gets up to six. Without a reply the test
    // is marked as failed and goes on with empty bytes.
    for (int frame = 0; frame < 6; frame++) {
      BattleClient_Main(c);
      if (Replied(c, &reply)) return reply;
    }
    ADD_FAILURE() << "no reply";
    return reply;
  }
  BattleVren *Own(u32 n, std::initializer_list<u16> moves, u32 hp = 40) { return Add(1, n, moves, hp); }
  BattleVren *Member(u32 n) { return work_->clientCon.vrens[GetClientFirstVrenID(1) + n]; }
  // Only the parties and the id table are emptied; the creatures themselves stay listed in made_.
  void Reset() {
    for (BattleParty &p : work_->clientCon.parties) BattleParty_Clear(&p);
    for (BattleVren *&v : work_->clientCon.vrens) v = nullptr;
  }
  // The list loses its last entry whichever client is passed, so this must be the client created
  // last.
  void Drop(BattleClient *c) {
    BattleClient_Delete(c);
    clients_.pop_back();
  }
};

// HP is out of 40, so a quarter is 10: at 10 the potion is used and at 11 it is not. The slot rows
// differ only in slot and party size, and they show that a full slot alone is not enough.
TEST_F(AIClient, TheTrainersItemsAreUsedByTheirSlotsPartySizeAndTheCreaturesNeed) {
  struct Case {
    const char *what;
    std::vector<u16> items;
    u32 hp, members;
    u32 condition;  // given to the lead, 0 none
    u32 attackStage;
    bool used;
  } cases[] = {
      {"a potion at a quarter of hp", {POTION}, 10, 2, 0, 6, true},
      {"a potion above a quarter", {POTION}, 11, 2, 0, 6, false},
      {"a potion under embargo", {POTION}, 10, 2, COND_EMBARGO, 6, false},
      {"slot 1 with a party of 5", {0, POTION}, 10, 5, 0, 6, false},
      {"slot 1 with a party of 4", {0, POTION}, 10, 4, 0, 6, true},
      {"slot 2 with a party of 2", {0, 0, POTION}, 10, 2, 0, 6, true},
      {"slot 3 with a party of 2", {0, 0, 0, POTION}, 10, 2, 0, 6, false},
      {"an X item while attack can rise", {X_ATTACK}, 40, 2, 0, 11, true},
      {"an X item at the top stage", {X_ATTACK}, 40, 2, 0, 12, false},
      {"a cure for the lead's poison", {CURE_POISON}, 40, 2, COND_POISON, 6, true},
      {"a cure with nothing to cure", {CURE_POISON}, 40, 2, 0, 6, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Foe();
    BattleVren *lead = Own(0, {MOVE_FIGHTING}, c.hp);
    for (u32 i = 1; i < c.members; i++) Own(i, {MOVE_STATUS});
    if (c.condition) SetMoveCondition(lead, c.condition, MakeConditionPermanent());
    // Stage 6 is the neutral middle and 12 the top, so at 11 the X item still has one stage to
    // give.
    BattleVren_SetStatStage(lead, BVAL_ATTACK_STAGE, c.attackStage);
    BattleClient *client = AI(c.items);
    // The zeros before it only choose the slot, so the last entry is the item in question.
    const u16 item = c.items.back();
    const auto reply = Ask(client, ACMD_SELECT_ACTION);
    if (c.used) {
      EXPECT_EQ(reply, Words({Item(item, 0)}));
      for (u16 slot : client->aiItems) EXPECT_EQ(slot, 0) << "a used item leaves its slot";
    } else {
      // When no item is used the decision goes on to the moves, and the lead has only this one.
      EXPECT_EQ(reply, Words({Fight(MOVE_FIGHTING, 0)}));
    }
    Drop(client);
    Reset();
  }
}

TEST_F(AIClient, APerishSongAtItsLastTurnSwitchesToTheBenchMemberThatHitsTheFoeHardest) {
  // Each variant takes away one condition of the switch, and the first keeps them all.
  enum Variant { AS_IS, A_TURN_EARLIER, WILD, BENCH_FAINTED, NOBODY_FACING };
  struct Case {
    const char *what;
    Variant variant;
    std::vector<u8> reply;
  } cases[] = {
      {"the last turn: to the ground move's holder", AS_IS, Words({Change(0, 3)})},
      {"a turn earlier", A_TURN_EARLIER, Words({Fight(MOVE_FIGHTING, 0)})},
      {"in a wild battle", WILD, Words({Fight(MOVE_FIGHTING, 0)})},
      {"with nobody able on the bench", BENCH_FAINTED, Words({Fight(MOVE_FIGHTING, 0)})},
      {"with nobody facing it", NOBODY_FACING, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    setup_->battleType = c.variant == WILD ? BTL_KIND_WILD : BTL_KIND_TRAINER;
    if (c.variant != NOBODY_FACING) Foe();
    BattleVren *lead = Own(0, {MOVE_FIGHTING});
    Own(1, {MOVE_STATUS});
    Own(2, {MOVE_WATER});
    // The bench also holds a status move and a water move, so the answer 3 shows that the members
    // are compared and not taken in order.
    Own(3, {MOVE_GROUND});  // double on the poison foe
    SetMoveCondition(lead, COND_PERISH_SONG, SetConditionTurns(3));
    // The song runs three turns. A counter of 2 means this is the last, and with 1 there is still
    // a turn to spare.
    lead->conditionCounters[COND_PERISH_SONG] = c.variant == A_TURN_EARLIER ? 1 : 2;
    if (c.variant == BENCH_FAINTED)
      for (u32 n = 1; n <= 3; n++) HPZero(Member(n));
    BattleClient *client = AI();
    const auto reply = Ask(client, ACMD_SELECT_ACTION);
    // Without a foe the rest of the action word is left open, so only the kind in the low four
    // bits is compared.
    if (c.variant == NOBODY_FACING) {
      ASSERT_EQ(reply.size(), 4u);
      EXPECT_EQ(reply[0] & 0xF, BTL_ACTION_FIGHT) << "no foe to pick: no switch";
    } else {
      EXPECT_EQ(reply, c.reply);
    }
    // The value 255 stands for nobody reserved, so a decision against switching must leave it
    // there.
    EXPECT_EQ(client->aiReserved[0], c.variant == AS_IS ? 3 : 255) << "the target is reserved for position 0";
    Drop(client);
    Reset();
  }
}

// What hit the creature last turn, kept as the previous turn's damage record.
void HitLastTurn(BattleVren *v, u16 move, u8 type) {
  BattleVrenDamageRecord r;
  BattleVrenDamageRecord_Init(&r, move, 5, type, 0, 0);
  BattleVren_AddDamageRecord(v, &r);
  // The record is added to the current turn, and this step moves it to the previous one, where the
  // decision looks for it.
  BattleVren_AdvanceDamageRecordTurn(v);
}

TEST_F(AIClient, AnAsleepNaturalCureHolderSwitchesToTheFirstBenchMemberResistingWhatHitIt) {
  // A hitting type no ability absorbs, one creature type that takes it at
  // half or less and one that does not, from the kit's chart.
  u32 hit = 17, resists = 17, takes = 17;
  // Types run from 0 to 16, so 17 means not found yet. The search stops at the first attacking
  // type that has both a resisting and a non-resisting type.
  for (u32 t = 0; t < 17 && hit == 17; t++) {
    if (t >= 9 && t <= 12) continue;
    u32 r = 17, n = 17;
    for (u32 d = 0; d < 17; d++) {
      // Classes up to 2 are half, quarter or none, and from 3 on the hit lands at normal or more.
      const u32 e = BtlCalc_GetTypePairEffectiveness(t, VoskTypePair_MakeMonotype(d));
      if (e <= 2 && r == 17) r = d;
      if (e >= 3 && n == 17) n = d;
    }
    if (r != 17 && n != 17) hit = t, resists = r, takes = n;
  }
  // Stops here if the chart has no such type, since the cases would then be built from the
  // placeholder 17.
  ASSERT_NE(hit, 17u);
  struct Case {
    const char *what;
    u32 hp;
    bool asleep;
    std::vector<u8> reply;
  } cases[] = {
      {"asleep at full hp: to member 2", 40, true, Words({Change(0, 2)})},
      {"awake", 40, false, Words({Fight(MOVE_STATUS, 0)})},
      {"below half", 19, true, Words({Fight(MOVE_STATUS, 0)})},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Foe();
    BattleVren *lead = Own(0, {MOVE_STATUS}, c.hp);
    ChangeAbility(lead, 30);
    if (c.asleep) SetMoveCondition(lead, COND_SLEEP, SetConditionTurns(3));
    // The record carries the type found above, not the move's own type, and the bench is judged by
    // that.
    HitLastTurn(lead, MOVE_FIGHTING, (u8)hit);
    // Member 1 would win on its ground move, but it takes the hit at normal or more. The answer 2
    // shows that resisting counts first.
    ChangeVoskType(Own(1, {MOVE_GROUND}), VoskTypePair_MakeMonotype(takes));  // the better hitter
    ChangeVoskType(Own(2, {MOVE_STATUS}), VoskTypePair_MakeMonotype(resists));
    BattleClient *client = AI();
    EXPECT_EQ(Ask(client, ACMD_SELECT_ACTION), c.reply);
    Drop(client);
    Reset();
  }
}

TEST_F(AIClient, ABenchMemberAbsorbingWhatHitTheCreatureIsSwitchedInOnTheContextsCoin) {
  // The type and the ability both come from the same row of the absorbing table, so they are sure
  // to belong together.
  const TypeAbsorbingAbilities &row = GetTypeAbsorbingAbilities()[0];
  ASSERT_NE(row.abilities[0], 0);
  u32 switched = 0;
  for (u64 seed = 1; seed <= 12; seed++) {
    SCOPED_TRACE(seed);
    Foe();
    BattleVren *lead = Own(0, {MOVE_STATUS});
    HitLastTurn(lead, MOVE_WATER, (u8)row.type);
    // This member would win if the bench were ranked by its moves, so a switch to member 2 can
    // only come from the ability.
    Own(1, {MOVE_GROUND});  // the better hitter, without the ability
    ChangeAbility(Own(2, {MOVE_STATUS}), row.abilities[0]);
    const MATHRandContext32 context{seed, 0x5D588B656C078965ull, 0x269EC3ull};
    // The draws: the one foe, then the coin for the absorbing member.
    MATHRandContext32 twin = context;
    // Picking among one foe has just one outcome but still moves the generator on. Leaving this
    // out would read the coin from the wrong draw.
    MATH_Rand32(&twin, 1);
    // A draw of 0 out of 2 switches, and a draw of 1 stays with the move.
    const bool coin = MATH_Rand32(&twin, 2) == 0;
    BattleClient *client = AI({}, true, context);
    EXPECT_EQ(Ask(client, ACMD_SELECT_ACTION), coin ? Words({Change(0, 2)}) : Words({Fight(MOVE_STATUS, 0)}));
    switched += coin;
    Drop(client);
    Reset();
  }
  // Both outcomes have to turn up among the twelve seeds, or the comparison would have tested one
  // branch only.
  EXPECT_GT(switched, 0u);
  EXPECT_LT(switched, 12u);
}

TEST_F(AIClient, TheBestSwitchScoresPowerByEffectivenessAndCountsAWeakMoveAsSixty) {
  BattleVren *foe = Foe();
  Own(0, {MOVE_STATUS});
  Own(1, {MOVE_FIGHTING});
  Own(2, {MOVE_GROUND});
  Own(3, {MOVE_WEAK, MOVE_STATUS});
  // The class of a move against the foe, by the move's own type. The checks below hold the kit to
  // the numbers the order rests on: 4 is double and 3 is normal.
  auto effect = [&](u16 move) { return BtlCalc_GetTypePairEffectiveness(QVL_MoveGetType(move), GetVoskType(foe)); };
  ASSERT_EQ(effect(MOVE_GROUND), 4u);
  ASSERT_EQ(effect(MOVE_FIGHTING), 3u);
  ASSERT_EQ(effect(MOVE_WEAK), 3u);
  ASSERT_TRUE(QVL_MoveIsDamaging(MOVE_WEAK));
  // The move's real power would put it last. Only the count of 60 places it above the plain 40.
  ASSERT_LT(QVL_MoveGetBasePower(MOVE_WEAK), 10u);
  BattleClient *client = AI();
  u8 list[3] = {1, 2, 3};
  // The list is sorted in place, best first: 40 x 2 = 80 for member 2, 60 for member 3 and 40 for
  // member 1.
  PickBestVrenToSwitchInto(client, list, 3, foe);
  // 40 doubled; the weak move's power taken as 60; 40 as it is.
  EXPECT_EQ(std::vector<u8>(list, list + 3), (std::vector<u8>{2, 3, 1}));
  HPZero(Member(2));
  // A fresh list in the first order, so the result does not lean on the sorting before. Member 2
  // falls from 80 to 0 and goes to the end.
  u8 again[3] = {1, 2, 3};
  PickBestVrenToSwitchInto(client, again, 3, foe);
  EXPECT_EQ(std::vector<u8>(again, again + 3), (std::vector<u8>{3, 1, 2})) << "a fainted member scores 0";
}

TEST_F(AIClient, TwoClientsWithOneRandomContextSwitchAlike) {
  Foe();
  BattleVren *lead = Own(0, {MOVE_STATUS});
  Own(1, {MOVE_GROUND});
  // Held to a move that deals no damage: each decision is a coin from the context.
  SetMoveCondition(lead, COND_CHOICE_LOCK, MakeConditionParamPermanent(MOVE_STATUS));
  std::vector<bool> decisions[2];
  for (int twin = 0; twin < 2; twin++) {
    // Each round starts from the same context, while the battle is left as it was. The sixteen
    // questions then move the context along in the same way.
    BattleClient *client = AI({}, true, {0x1234, 0x5D588B656C078965ull, 0x269EC3ull});
    for (int turn = 0; turn < 16; turn++) {
      const auto reply = Ask(client, ACMD_SELECT_ACTION);
      ASSERT_EQ(reply.size(), 4u);
      decisions[twin].push_back((reply[0] & 0xF) == BTL_ACTION_SWITCH);
    }
    Drop(client);
  }
  EXPECT_EQ(decisions[0], decisions[1]);
  // Equal lists would prove little if every turn went the same way, so both decisions must occur.
  EXPECT_NE(std::count(decisions[0].begin(), decisions[0].end(), true), 0) << "some turns switch";
  EXPECT_NE(std::count(decisions[0].begin(), decisions[0].end(), false), 0) << "some do not";
}

TEST_F(AIClient, TheMoveIsTheMachinesOrTheLockedOneOrWithoutAMachineTheFirstUsable) {
  Foe();
  BattleVren *lead = Own(0, {MOVE_STATUS, MOVE_FIGHTING, MOVE_WATER});
  // Takes away the whole PP of the status move, which makes it unusable and leaves slots 1 and 2.
  Move_DecrementPP(lead, 0, 40);  // the first slot has no PP left
  BattleClient *withMachine = AI();
  // Without AI flags the machine draws among the usable moves alone.
  const auto chosen = Ask(withMachine, ACMD_SELECT_ACTION);
  // Either usable move is right, as the draw decides. The emptied first slot must not be chosen.
  EXPECT_TRUE(chosen == Words({Fight(MOVE_FIGHTING, 0)}) || chosen == Words({Fight(MOVE_WATER, 0)}));
  Drop(withMachine);
  BattleClient *without = AI({}, false);
  EXPECT_EQ(Ask(without, ACMD_SELECT_ACTION), Words({Fight(MOVE_FIGHTING, 0)})) << "chooses all the same";
  Drop(without);
  // Locked as the server locks a move: for some turns, at the last target.
  SetMoveCondition(lead, COND_MOVE_LOCK, AddTurnCondition(2, MOVE_WATER));
  BattleVren_SetPrevMove(lead, 0, 1, 0, MOVE_WATER, MOVE_WATER);
  BattleClient *locked = AI();
  EXPECT_EQ(Ask(locked, ACMD_SELECT_ACTION), Words({Fight(MOVE_WATER, 0)})) << "the machine is not asked";
}

TEST_F(AIClient, AFaintedCreatureIsReplacedByTheBestBenchMemberElseNothingIsSent) {
  Foe();
  Own(0, {MOVE_FIGHTING}, 0);
  Own(1, {MOVE_STATUS});
  Own(2, {MOVE_GROUND});
  BattleClient *client = AI();
  // The data lists the positions to fill, and position 1 is the client's own. Member 2 is chosen
  // for its ground move, which is double on the foe.
  EXPECT_EQ(Ask(client, ACMD_SELECT_CHANGE_FAINTED, {1}), Words({Change(0, 2)}));
  EXPECT_EQ(Ask(client, ACMD_SELECT_CHANGE_FAINTED, {0}), Words({0})) << "only the foe's position listed";
  HPZero(Member(1));
  HPZero(Member(2));
  // With the bench fainted too, the client still answers, with the action that says no creature is
  // left.
  EXPECT_EQ(Ask(client, ACMD_SELECT_CHANGE_FAINTED, {1}), Words({BTL_ACTION_CHANGE_DEPLETE}));
}

TEST_F(AIClient, ARandomPickOverAnEmptySetDrawsNothing) {
  Own(0, {MOVE_FIGHTING});
  BattleClient *client = AI();
  // A copy of the state from before, since an unchanged state is the only sign that nothing was
  // drawn.
  const MATHRandContext32 before = client->aiRandom;
  EXPECT_EQ(PickRandomOpponent(client, 1), nullptr) << "nobody faces position 1";
  setup_->battleStyle = BTL_STYLE_ROTATION;
  // The client has one creature, so neither rotation has anyone to bring in, and 1 stands for
  // staying.
  EXPECT_EQ(AIPickRotationPos(client), 1u) << "only keeping the front";
  EXPECT_EQ(client->aiRandom.x, before.x) << "nothing drawn";
}

TEST_F(AIClient, ARotationBattlesAIMayRotateFirstAndThenChoosesForTheIncomingCreature) {
  setup_->battleStyle = BTL_STYLE_ROTATION;
  Foe();
  Own(0, {MOVE_FIGHTING});
  Own(1, {MOVE_WATER});
  Own(2, {MOVE_GROUND});
  BattleClient *client = AI();
  bool rotated = false, kept = false;
  // Twelve turns give the draw room to show both outcomes. A reply of four bytes is a move alone,
  // and one of eight is a rotation followed by a move.
  for (int turn = 0; turn < 12; turn++) {
    const auto reply = Ask(client, ACMD_SELECT_ACTION);
    if (reply.size() == 4) {
      kept = true;
      EXPECT_EQ(reply, Words({Fight(MOVE_FIGHTING, 0)}));
      continue;
    }
    ASSERT_EQ(reply.size(), 8u) << "a rotation, then the move";
    rotated = true;
    // The direction is in bits 4-6 of the first word: 2 brings in member 1 with the water move,
    // and the other direction member 2 with the ground move.
    const u32 direction = reply[0] >> 4 & 7;
    EXPECT_EQ(reply[0] & 0xF, BTL_ACTION_ROTATION);
    const u16 incoming = direction == 2 ? MOVE_WATER : MOVE_GROUND;
    // The second word must name the incoming creature's move. The move of the one in front would
    // mean the choice was made before the rotation.
    EXPECT_EQ(std::vector<u8>(reply.begin() + 4, reply.end()), Words({Fight(incoming, 0)}));
  }
  EXPECT_TRUE(rotated && kept);
  const auto byte = Ask(client, ACMD_SELECT_ROTATION);
  // This command is answered by one bare byte and not by an action word: 1 to stay, or one of the
  // two directions.
  ASSERT_EQ(byte.size(), 1u);
  EXPECT_TRUE(byte[0] >= 1 && byte[0] <= 3);
}

} // namespace btl_client_ai_test
