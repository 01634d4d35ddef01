// The rules move handlers share: the event's targets, acting last, the
// wild opponent, form-bound items, a power doubled, the reflection of a
// move at its two checks and its message, and the sure escape.
#include <vector>

#include "btl_turn_fixture.h"
#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"
#include "m2/btl_move_common.h"

namespace btl_move_common_test {

using namespace QZ_NS;
using turnfix::Member;

// The shared handlers are called directly here instead of through a raised event. A test pushes a
// frame of event variables, calls the handler with the id of the creature that owns it, and reads
// the result from the variables, the flow's reflection list or the logged commands before it pops
// the frame. Much rests on variables that accept a single rewrite: a handler that comes second
// can't change the value, and has to leave its other effects out too. Make builds a new battle and
// resets the event state, and a test calls it again when it needs another kind of battle.
enum : u32 {
  MOVE_SIDE_REFLECTABLE = 296,
  MOVE_REFLECTABLE = 297,
  MOVE_PLAIN = 1,
};

class MoveCommon : public turnfix::FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    Make(BTL_KIND_TRAINER, BTL_STYLE_DOUBLE, {{Member{}, Member{}}, {Member{}, Member{}}});
  }
  // The base call comes first because it builds the flow that the later lines set up. The
  // reflection list starts empty, so a test that calls Make again has no entries left from the
  // battle before.
  void Make(u32 type, u32 style, std::vector<std::vector<Member>> parties) {
    FlowTest::Make(type, style, parties);
    BattleEvent_Init();
    BtlServerFlow_SetFrame(flow_.get(), 0, TRUE);
    BtlFlowReactionList_Init(flow_->reflectList);
  }
  // A failed ASSERT leaves a test before its pop. Resetting the variables here keeps such a frame
  // from reaching the next test.
  void TearDown() override {
    BattleEventVar_Init();
    FlowTest::TearDown();
  }
  BattleVren *V(u32 id) { return GetVoskParam(&w_.serverCon, id); }
  void Give(u32 id, u16 species, u16 item) {
    V(id)->species = species;
    SetItem(V(id), item);
  }
  // A frame as a raiser leaves it: each pair a variable and its value,
  // creature ids constant, the rest rewritable once.
  void Frame(std::initializer_list<std::pair<u32, s32>> values) {
    BattleEventVar_Push();
    for (const auto &[id, value] : values) {
      // Wider than its name: the target count, the move and the reflected flag are held constant
      // as well. What remains, such as the fail cause, the power or the general flag, is what a
      // handler may answer with.
      const bool creature = id == VAR_VREN_ID || id == VAR_ATTACKER_ID || id == VAR_DEFENDER_ID ||
                            id == VAR_TARGET_COUNT || (id >= VAR_TARGET_ID_1 && id <= VAR_TARGET_ID_6) ||
                            id == VAR_MOVE_ID || id == VAR_REFLECTED_FLAG;
      if (creature) BattleEventVar_SetConstValue(id, value);
      else BattleEventVar_SetRewriteOnceValue(id, value);
    }
  }
  struct Reflection {
    u32 reflector, pos, user;
    bool operator==(const Reflection &) const = default;
  };
  // Joins the list's three parallel arrays into one entry per index and stops at `count`, so stale
  // slots behind it are not compared.
  std::vector<Reflection> Reflections() {
    std::vector<Reflection> out;
    const BtlFlowReactionList *l = flow_->reflectList;
    for (u32 i = 0; i < l->count; i++) out.push_back({l->reflectorIds[i], l->targetPos[i], l->userIds[i]});
    return out;
  }
};

TEST_F(MoveCommon, TheEventsTargetsAreTheFirstCountedOnes) {
  struct Case {
    s32 count;
    u32 id;
    bool target;
  };
  // Ids 12, 13, 14, 15, 16 and 3 in the six target variables.
  const Case cases[] = {{0, 12, false}, {0, 31, false}, {2, 13, true}, {2, 12, true}, {2, 14, false},
                        {6, 3, true},   {1, 13, false}};
  // All six variables are filled in each time and only the count changes. With a count of 2, ids
  // 12 and 13 are targets, while 14 is not, although it stands in the third variable.
  for (const Case &c : cases) {
    Frame({{VAR_TARGET_COUNT, c.count}, {VAR_TARGET_ID_1, 12}, {VAR_TARGET_ID_2, 13}, {VAR_TARGET_ID_3, 14},
           {VAR_TARGET_ID_4, 15}, {VAR_TARGET_ID_5, 16}, {VAR_TARGET_ID_6, 3}});
    EXPECT_EQ(IsEventTargetVren((u8)c.id), c.target) << c.count << " " << c.id;
    BattleEventVar_Pop();
  }
}

TEST_F(MoveCommon, LastToActAndTheWildOpponent) {
  flow_->actionCount = 1;
  flow_->actionOrder[0] = {V(0), turnfix::Fight(1, 1), 0, 0, 0, 0};
  EXPECT_TRUE(IsVrenLastInTurnOrder(flow_.get(), 0)) << "alone in the order";
  flow_->actionCount = 2;
  flow_->actionOrder[1] = {V(12), turnfix::Fight(1, 0), 0, 1, 0, 0};
  EXPECT_FALSE(IsVrenLastInTurnOrder(flow_.get(), 0));
  // The order itself stays the same. Creature 0 becomes the last to act because the one entry
  // behind it is now done.
  flow_->actionOrder[1].done = 1;
  EXPECT_TRUE(IsVrenLastInTurnOrder(flow_.get(), 0));

  // In a trainer battle not even ids 12 to 17 are wild. In the wild battle below exactly those six
  // are, whether or not a creature is on the field.
  for (u32 id = 0; id < BTL_VRENS; id++) EXPECT_FALSE(IsWildOpponent(flow_.get(), (u8)id)) << id;
  Make(BTL_KIND_WILD, BTL_STYLE_SINGLE, {{Member{}}, {Member{}}});
  for (u32 id = 0; id < BTL_VRENS; id++) EXPECT_EQ(IsWildOpponent(flow_.get(), (u8)id), id >= 12 && id < 18) << id;
}

TEST_F(MoveCommon, FormBoundItemsStayWithTheirSpecies) {
  struct Case {
    u16 species, item;
    bool bound;
  };
  // 487 with item 112; 493 with a plate (298-313); 649 with a drive (116-119).
  const Case cases[] = {{487, 112, true},  {487, 113, false}, {3, 112, false},   {493, 298, true}, {493, 313, true},
                        {493, 314, false}, {493, 112, false}, {649, 116, true},  {649, 119, true}, {649, 120, false},
                        {649, 298, false}, {3, 298, false}};
  // Species and item must match as a pair, and the ranges include both ends: 298 and 313 are bound
  // to 493, 314 is not. A drive's species with a plate (649 and 298) is not bound either.
  for (const Case &c : cases)
    EXPECT_EQ(RikrukouthVraediaSkazhiaItemCheck(c.species, c.item), c.bound) << c.species << " " << c.item;

  Give(0, 487, 112);  // holds its own orb
  Give(12, 3, 112);   // holds another's orb
  Give(13, 3, 50);
  EXPECT_TRUE(IsItemUnremovable(flow_.get(), 0));
  EXPECT_FALSE(IsItemUnremovable(flow_.get(), 12));
  // The second argument is the creature that would take the item and the third is its holder. Here
  // 13 wants the orb of 0, which is bound to its holder.
  EXPECT_TRUE(IsItemSwapBlocked(flow_.get(), 13, 0)) << "an unremovable item";
  EXPECT_TRUE(IsItemSwapBlocked(flow_.get(), 0, 12)) << "the orb's own species can't take it";
  EXPECT_FALSE(IsItemSwapBlocked(flow_.get(), 13, 12)) << "any other species can";
  EXPECT_FALSE(IsItemSwapBlocked(flow_.get(), 12, 13));

  Make(BTL_KIND_WILD, BTL_STYLE_SINGLE, {{Member{}}, {Member{}}});
  EXPECT_TRUE(IsItemSwapBlocked(flow_.get(), 12, 0)) << "the wild opponent takes nothing";
  // The block works one way only: the wild creature may not take, but it can be taken from.
  EXPECT_FALSE(IsItemSwapBlocked(flow_.get(), 0, 12));
}

TEST_F(MoveCommon, ASideMoveFromTheOtherSideFailsAndGoesBack) {
  struct Case {
    const char *what;
    u32 user, move;
    bool taken;  // an earlier handler rewrote the fail cause
    bool reflected;
  };
  const Case cases[] = {
      {"a foe's reflectable side move", 12, MOVE_SIDE_REFLECTABLE, false, true},
      {"the partner's", 1, MOVE_SIDE_REFLECTABLE, false, false},
      {"one aimed at a creature", 12, MOVE_REFLECTABLE, false, false},
      {"one not reflectable", 12, MOVE_PLAIN, false, false},
      {"a fail cause already rewritten", 12, MOVE_SIDE_REFLECTABLE, true, false},
  };
  for (const Case &c : cases) {
    // The first case leaves an entry in the list, and the cases after it expect none.
    BtlFlowReactionList_Init(flow_->reflectList);
    Frame({{VAR_VREN_ID, (s32)c.user}, {VAR_MOVE_ID, (s32)c.move}, {VAR_FAIL_CAUSE, 0}});
    // Uses up the one rewrite of the fail cause. The handler's 25 is then refused, the 3 stays,
    // and no reflection may be queued.
    if (c.taken) BattleEventVar_RewriteValue(VAR_FAIL_CAUSE, 3);
    CommonMagicCoatCheckMoveEffect(nullptr, flow_.get(), 0);
    EXPECT_EQ(BattleEventVar_GetValue(VAR_FAIL_CAUSE), c.reflected ? 25 : c.taken ? 3 : 0) << c.what;
    // The entry reads: reflector 0, sent back to position 1, where the user 12 stands.
    const std::vector<Reflection> expected = c.reflected ? std::vector<Reflection>{{0, 1, 12}} : std::vector<Reflection>{};
    EXPECT_EQ(Reflections(), expected) << c.what;
    BattleEventVar_Pop();
  }
}

TEST_F(MoveCommon, AMoveAtTheReflectorHasNoEffectOnItAndGoesBack) {
  struct Case {
    const char *what;
    u32 defender, move;
    s32 reflectedFlag;
    bool hidden;  // the reflector is inside a semi-invulnerable move
    bool reflected;
  };
  const Case cases[] = {
      {"a reflectable move at the reflector", 0, MOVE_REFLECTABLE, 0, false, true},
      {"at its partner", 1, MOVE_REFLECTABLE, 0, false, false},
      {"one already reflected", 0, MOVE_REFLECTABLE, 1, false, false},
      {"the reflector out of reach", 0, MOVE_REFLECTABLE, 0, true, false},
      {"one not reflectable", 0, MOVE_PLAIN, 0, false, false},
  };
  for (const Case &c : cases) {
    // A new battle for each case, since the in-air flag would otherwise stay on the reflector and
    // hide it in the next case as well. It empties the reflection list too.
    Make(BTL_KIND_TRAINER, BTL_STYLE_DOUBLE, {{Member{}, Member{}}, {Member{}, Member{}}});
    if (c.hidden) BattleVren_SetConditionFlag(V(0), CONDFLAG_IN_AIR);
    Frame({{VAR_ATTACKER_ID, 13}, {VAR_DEFENDER_ID, (s32)c.defender}, {VAR_MOVE_ID, (s32)c.move},
           {VAR_REFLECTED_FLAG, c.reflectedFlag}, {VAR_NO_EFFECT_FLAG, 0}, {VAR_GENERAL_FLAG, 0}});
    CommonMagicCoatWait(nullptr, flow_.get(), 0);
    EXPECT_EQ(BattleEventVar_GetValue(VAR_NO_EFFECT_FLAG), c.reflected ? 1 : 0) << c.what;
    // The general flag goes up together with the no-effect flag, and only when this handler was
    // the one to set the latter.
    EXPECT_EQ(BattleEventVar_GetValue(VAR_GENERAL_FLAG), c.reflected ? 1 : 0) << c.what;
    // Attacker 13 is the second creature of the other side and stands at position 3, so the move
    // goes back there.
    const std::vector<Reflection> expected = c.reflected ? std::vector<Reflection>{{0, 3, 13}} : std::vector<Reflection>{};
    EXPECT_EQ(Reflections(), expected) << c.what;
    BattleEventVar_Pop();
  }
  // Another handler's no-effect first: no reflection, no general flag.
  Make(BTL_KIND_TRAINER, BTL_STYLE_DOUBLE, {{Member{}, Member{}}, {Member{}, Member{}}});
  Frame({{VAR_ATTACKER_ID, 13}, {VAR_DEFENDER_ID, 0}, {VAR_MOVE_ID, (s32)MOVE_REFLECTABLE}, {VAR_REFLECTED_FLAG, 0},
         {VAR_NO_EFFECT_FLAG, 0}, {VAR_GENERAL_FLAG, 0}});
  BattleEventVar_RewriteValue(VAR_NO_EFFECT_FLAG, 1);
  CommonMagicCoatWait(nullptr, flow_.get(), 0);
  EXPECT_EQ(BattleEventVar_GetValue(VAR_GENERAL_FLAG), 0);
  EXPECT_TRUE(Reflections().empty());
  BattleEventVar_Pop();
}

TEST_F(MoveCommon, TheReflectionMessageNamesTheReflectorAndTheMove) {
  Frame({{VAR_VREN_ID, 0}, {VAR_ATTACKER_ID, 13}, {VAR_MOVE_ID, (s32)MOVE_REFLECTABLE}});
  // The frame names creature 0, so the handler owned by 1 must stay silent. The same call with 0
  // speaks further down.
  CommonMoveProtectedMessage(nullptr, flow_.get(), 1);  // not its owner's event
  EXPECT_TRUE(Cmds().empty());
  BattleVren_SetConditionFlag(V(0), CONDFLAG_UNDERGROUND);
  CommonMoveProtectedMessage(nullptr, flow_.get(), 0);
  EXPECT_TRUE(Cmds().empty()) << "out of reach, it shows nothing";
  BattleVren_ClearConditionFlag(V(0), CONDFLAG_UNDERGROUND);
  CommonMoveProtectedMessage(nullptr, flow_.get(), 0);
  ASSERT_EQ(Cmds().size(), 1u);
  // Message 764 takes the reflector and the move; attacker 13 is in the frame but is not passed
  // on.
  EXPECT_EQ(Cmds()[0].args, (std::vector<u32>{764, 0, MOVE_REFLECTABLE}));
  BattleEventVar_Pop();
}

TEST_F(MoveCommon, PowerDoublesOnceAndTheSureEscapeServesItsSide) {
  Frame({{VAR_MOVE_POWER, 60}});
  MultiplyBasePower(2);
  EXPECT_EQ(BattleEventVar_GetValue(VAR_MOVE_POWER), 120);
  // A second doubling would give 240, but the power variable has had its one rewrite with the 120.
  MultiplyBasePower(2);
  EXPECT_EQ(BattleEventVar_GetValue(VAR_MOVE_POWER), 120) << "a second doubling loses to the first";
  BattleEventVar_Pop();

  // The handler belongs to creature 0. Ids 1 and 0 are on its side and get away, while 12 is an
  // opponent and gets no help.
  for (u32 escaping : {1u, 0u, 12u}) {
    Frame({{VAR_VREN_ID, (s32)escaping}, {VAR_GENERAL_FLAG, 0}});
    CommonRunCalcSkip(nullptr, 0);
    EXPECT_EQ(BattleEventVar_GetValue(VAR_GENERAL_FLAG), escaping < 12 ? 1 : 0) << escaping;
    BattleEventVar_Pop();
    // A new frame is needed: the first call has used up the general flag's rewrite, and the
    // message check answers true only if it can set that flag itself.
    Frame({{VAR_VREN_ID, (s32)escaping}, {VAR_GENERAL_FLAG, 0}});
    EXPECT_EQ(CommonCheckRunMessage(nullptr, flow_.get(), 0), escaping < 12) << escaping;
    EXPECT_FALSE(CommonCheckRunMessage(nullptr, flow_.get(), 1)) << "the flag is taken";
    BattleEventVar_Pop();
  }
}

} // namespace btl_move_common_test
