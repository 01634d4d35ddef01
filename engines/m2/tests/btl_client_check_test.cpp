// The client's selection checks on its own copy: which moves are refused and
// with which message, the forced actions, what traps a creature or frees it,
// the escape and the greyed balls.
#include <functional>
#include <vector>

#include "btl_client_fixture.h"
#include "m2/btl_action.h"
#include "m2/btl_client_check.h"
#include "m2/btl_condition.h"
#include "m2/btl_field.h"
#include "m2/btlv_core.h"

namespace btl_client_check_test {

using namespace QZ_NS;

// Each test builds the same small battle, changes one thing in it and asks a selection check for
// its verdict. Except for the struggle test, the tests walk a table: Pair rebuilds the scene, the
// row's set-up changes the lead, the foe or the field, and the check's answer and out-parameters
// are compared with the row. The fixture owns one battle field for the whole test, and the client
// is reused between rows, so Pair has to clear whatever the previous row left. Out-parameters
// start with marker values such as 0xEEEE, which shows whether a check wrote to them at all.
const m2test::KitStats kStats{40, 20, 20, 20, 20, 20};
// Kit moves: move m carries flag bit m % 32 and power 5m % 150, so 30 deals
// no damage, 12 is a healing move and 9 one that gravity bars.
enum : u16 { DAMAGING = 2, OTHER = 3, STATUS_MOVE = 30, HEALING = 12, AIRBORNE = 9, STRUGGLE = 165 };

// The rows' set-ups are plain functions that take a Checks pointer, so the creatures and the field
// are public here. own_ and foe_ are replaced by every Pair call; a pointer kept from an earlier
// row must not be used.
class Checks : public m2test::BattleClientCase {
 public:  // the cases' set-ups reach in
  void SetUp() override {
    BattleClientCase::SetUp();
    // The field is hooked into work_ after the base set-up, so that the checks and the Field
    // helper work on the same object.
    field_ = BtlField_Create(0);
    work_->battleField = field_;
  }
  void TearDown() override {
    // The link is cut before the field is deleted, so the base tear-down doesn't find a pointer to
    // a deleted field.
    work_->battleField = nullptr;
    BtlField_Delete(field_);
    BattleClientCase::TearDown();
  }
  // Gives the creature exactly these moves: the slots after the list are overwritten with move 0,
  // so nothing of a longer earlier set stays behind. The list may hold at most BTL_MOVE_SLOTS
  // moves, because the first loop runs by the list's length alone.
  static void SetMoves(BattleVren *v, std::initializer_list<u16> moves) {
    u32 slot = 0;
    for (u16 m : moves) Move_UpdateID(v, slot++, m, 0, FALSE);
    for (; slot < BTL_MOVE_SLOTS; slot++) Move_UpdateID(v, slot, 0, 0, FALSE);
    v->moveCount = (u8)moves.size();
  }
  // Puts up a field effect with no turn limit. It stays on field_ until the next Pair removes it.
  void Field(u32 effect) { FieldStatusaddEffectCore(field_, effect, MakeConditionPermanent(), FALSE); }
  // The player's lead (id 0) facing the foe's (id 12), in a fresh single battle.
  void Pair() {
    Fresh();
    // The creature table and the parties both point at the creatures of the previous row, so both
    // are emptied before new ones are added.
    for (BattleVren *&v : work_->clientCon.vrens) v = nullptr;
    for (BattleParty &p : work_->clientCon.parties) BattleParty_Clear(&p);
    // field_ outlives the rows, so an effect such as gravity would otherwise carry over into the
    // next one. The loop starts at effect 1.
    for (u32 e = 1; e < BTL_FIELD_EFFECTS; e++) BtlField_RemoveEffect(field_, e);
    own_ = AddOwn(0, 1, kStats, 40);
    // The foe's own id (12, client 1's first), in client 1's party.
    foe_ = AddOwn(12, 1, kStats, 40);
    // After AddOwn the foe is taken out of party 2 and entered in party 1, so it stands only with
    // client 1, the opponent in a single battle.
    BattleParty_Clear(&work_->clientCon.parties[2]);
    AddBattleVrenToParty(&work_->clientCon.parties[1], foe_);
    SetMoves(own_, {DAMAGING, OTHER, STATUS_MOVE, HEALING});
    // Pair runs once per table row, but the client is made only on the first call and then serves
    // the whole test.
    if (clients_.empty()) MakeClient(0, CLIENT_KIND_PLAYER);
  }
  // Valid only after the first Pair, which makes the client.
  BattleClient *client() { return clients_[0]; }
  BtlField *field_ = nullptr;
  BattleVren *own_ = nullptr, *foe_ = nullptr;
};

// Turn count for conditions whose length doesn't matter here. AddTurnCondition packs it together
// with a move, and it is that move the lock, encore and disable rows are about.
const u32 kTurns = 3;

// Each row names a move to ask about, whether it is refused, and the kind, id and arguments of the
// message. Rows that aren't refused expect the message record to stay as it was.
TEST_F(Checks, EachRestrictionRefusesItsMovesWithItsOwnMessageAndTheFirstRuleDecides) {
  struct Case {
    const char *what;
    std::function<void(Checks *)> set;
    u16 move;
    bool refused;
    u8 kind;
    u16 message;
    std::vector<s32> args;
  } cases[] = {
      {"nothing holds it", [](Checks *) {}, OTHER, false, 0, 0, {}},
      {"the choice lock bars other moves",
       [](Checks *t) {
         // The held item is the first argument of message 99, ahead of the locked move, so the row
         // needs an item to expect {401, DAMAGING}.
         SetItem(t->own_, 401);
         SetMoveCondition(t->own_, COND_CHOICE_LOCK, AddTurnCondition(kTurns, DAMAGING));
       },
       OTHER, true, BTLV_STR_STD, 99, {401, DAMAGING}},
      {"the choice lock keeps its own move", [](Checks *t) {
         SetMoveCondition(t->own_, COND_CHOICE_LOCK, AddTurnCondition(kTurns, DAMAGING));
       }, DAMAGING, false, 0, 0, {}},
      {"the choice lock over encore gives the lock's message",
       [](Checks *t) {
         SetItem(t->own_, 401);
         SetMoveCondition(t->own_, COND_CHOICE_LOCK, AddTurnCondition(kTurns, DAMAGING));
         // STATUS_MOVE is neither the locked move nor the encored one, so both rules would refuse
         // it. Getting message 99 and not 100 shows that the lock is looked at before encore.
         SetMoveCondition(t->own_, COND_ENCORE, AddTurnCondition(kTurns, OTHER));
       },
       STATUS_MOVE, true, BTLV_STR_STD, 99, {401, DAMAGING}},
      {"an unusable item holds no lock (magic room), encore is free", [](Checks *t) {
         t->Field(FIELD_MAGIC_ROOM);
         SetMoveCondition(t->own_, COND_CHOICE_LOCK, AddTurnCondition(kTurns, DAMAGING));
       }, OTHER, false, 0, 0, {}},
      {"a lock on a move no longer known holds nothing", [](Checks *t) {
         // Pair teaches moves 2, 3, 30 and 12. Move 9 is not among them, so the lock names a move
         // the lead can't pick, and holding to it would leave no move at all.
         SetMoveCondition(t->own_, COND_CHOICE_LOCK, AddTurnCondition(kTurns, AIRBORNE));
       }, OTHER, false, 0, 0, {}},
      {"encore bars other moves",
       [](Checks *t) { SetMoveCondition(t->own_, COND_ENCORE, AddTurnCondition(kTurns, OTHER)); }, DAMAGING, true,
       BTLV_STR_STD, 100, {0, OTHER}},
      {"taunt bars a move without damage",
       [](Checks *t) { SetMoveCondition(t->own_, COND_TAUNT, MakeConditionPermanent()); }, STATUS_MOVE, true,
       BTLV_STR_SET, 571, {0, STATUS_MOVE}},
      {"taunt never bars a damaging move",
       [](Checks *t) { SetMoveCondition(t->own_, COND_TAUNT, MakeConditionPermanent()); }, DAMAGING, false, 0, 0, {}},
      {"torment bars the move used last",
       [](Checks *t) {
         SetMoveCondition(t->own_, COND_TORMENT, MakeConditionPermanent());
         // Torment compares with the previous move, so the row has to record OTHER as used before
         // asking for it again.
         BattleVren_SetPrevMove(t->own_, 1, 1, 0, OTHER, OTHER);
       },
       OTHER, true, BTLV_STR_SET, 580, {0, OTHER}},
      {"disable bars the disabled move",
       [](Checks *t) { SetMoveCondition(t->own_, COND_DISABLE, AddTurnCondition(kTurns, OTHER)); }, OTHER, true,
       BTLV_STR_SET, 595, {0, OTHER}},
      {"heal block bars a healing move",
       [](Checks *t) { SetMoveCondition(t->own_, COND_HEAL_BLOCK, MakeConditionPermanent()); }, HEALING, true,
       BTLV_STR_SET, 890, {0, HEALING}},
      {"imprison bars a move the foe that imprisoned knows",
       [](Checks *t) {
         SetMoves(t->foe_, {OTHER});
         t->Field(FIELD_IMPRISON);
         // The effect alone doesn't say who imprisoned; creature 12 is attached to it, and its one
         // move, OTHER, is what the lead is then barred from.
         BtlField_AddDependVosk(t->field_, FIELD_IMPRISON, 12);
       },
       OTHER, true, BTLV_STR_SET, 589, {0, OTHER}},
      {"gravity bars a move of its flag", [](Checks *t) { t->Field(FIELD_GRAVITY); }, AIRBORNE, true, BTLV_STR_SET,
       1086, {0, AIRBORNE}},
      {"struggle under every restriction",
       [](Checks *t) {
         SetMoveCondition(t->own_, COND_CHOICE_LOCK, AddTurnCondition(kTurns, DAMAGING));
         SetMoveCondition(t->own_, COND_ENCORE, AddTurnCondition(kTurns, DAMAGING));
         SetMoveCondition(t->own_, COND_TAUNT, MakeConditionPermanent());
         // Disable names STRUGGLE itself, and the lock and encore both name another move, so the
         // row passes only if struggle is let through ahead of these rules.
         SetMoveCondition(t->own_, COND_DISABLE, AddTurnCondition(kTurns, STRUGGLE));
         t->Field(FIELD_GRAVITY);
       },
       STRUGGLE, false, 0, 0, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Pair();
    c.set(this);
    Btlv_StringParam msg{};
    msg.id = 0xEEEE;
    EXPECT_EQ(IsUnselectableMove(client(), own_, c.move, &msg) != 0, c.refused);
    // Callers may ask without a message record, and the verdict must not depend on it.
    EXPECT_EQ(IsUnselectableMove(client(), own_, c.move, nullptr) != 0, c.refused) << "no record asked for";
    if (!c.refused) {
      EXPECT_EQ(msg.id, 0xEEEE) << "no message for a free move";
      continue;
    }
    EXPECT_EQ(msg.id, c.message);
    EXPECT_EQ(msg.kindAndCount & 0xF, c.kind);
    // kindAndCount holds the kind in its low four bits and the number of arguments above them: two
    // arguments give 0x20 plus the kind. Only that many entries of args are compared.
    EXPECT_EQ(std::vector<s32>(msg.args, msg.args + (msg.kindAndCount >> 4)), c.args);
  }
}

// A flag of 1 marks a slot that can be chosen. The return values match the first such slot, with 4
// when there is none: 0 for a free creature, 1 once slot 0 is out, 4 when nothing is left.
TEST_F(Checks, ACreatureWithNothingToChooseStrugglesAtAnAutomaticTarget) {
  Pair();
  u8 flags[4];
  EXPECT_EQ(StoreSelectableMoveFlag(client(), own_, flags), 0u);
  SetMoveCondition(own_, COND_TAUNT, MakeConditionPermanent());
  // Slot 0 is drained of its PP, while taunt takes slot 2, whose move 30 has power 150 % 150 = 0.
  // Move 12 in slot 3 has power 60, so taunt leaves it alone even though it heals.
  Move_DecrementPP(own_, 0, 99);
  EXPECT_EQ(StoreSelectableMoveFlag(client(), own_, flags), 1u) << "slot 0 has no PP, slot 2 no damage";
  EXPECT_EQ(std::vector<u8>(flags, flags + 4), (std::vector<u8>{0, 1, 0, 1}));
  u32 action = 0xABCD;
  EXPECT_FALSE(CheckForSelectableMove(client(), own_, &action));
  EXPECT_EQ(action, 0xABCDu) << "untouched while a move is left";

  // Taunt is still on from above, so STATUS_MOVE is barred at once. DAMAGING is placed anew and
  // must have its PP spent again before nothing is left.
  SetMoves(own_, {DAMAGING, STATUS_MOVE});
  Move_DecrementPP(own_, 0, 99);
  EXPECT_EQ(StoreSelectableMoveFlag(client(), own_, flags), 4u);
  EXPECT_EQ(std::vector<u8>(flags, flags + 4), (std::vector<u8>{0, 0, 0, 0})) << "slots past the moves are 0";
  EXPECT_TRUE(CheckForSelectableMove(client(), own_, &action));
  EXPECT_EQ(BattleAction_GetAction(action), (u32)BTL_ACTION_FIGHT);
  EXPECT_EQ(BattleAction_GetFightMove(action), STRUGGLE);
  // Bits 4 to 6 of a fight action hold the target position; the shift binds before the mask.
  EXPECT_EQ(action >> 4 & 7, 1u) << "the single foe's position";
}

// Checks the cases where the player isn't asked. For a fixed fight action both the move and the
// target are compared; for the other kinds, only the kind.
TEST_F(Checks, FaintedRechargingLockedAndChargingCreaturesHaveTheirActionFixed) {
  struct Case {
    const char *what;
    std::function<void(BattleVren *)> set;
    bool fixed;
    u32 kind;
    u16 move;
    u32 target;
  } cases[] = {
      {"free", [](BattleVren *) {}, false, 0, 0, 0},
      {"fainted", [](BattleVren *v) { HPZero(v); }, true, BTL_ACTION_NONE, 0, 0},
      {"recharging", [](BattleVren *v) { BattleVren_SetConditionFlag(v, CONDFLAG_MUST_RECHARGE); }, true,
       BTL_ACTION_SKIP, 0, 0},
      {"locked into a move",
       [](BattleVren *v) {
         SetMoveCondition(v, COND_MOVE_LOCK, AddTurnCondition(kTurns, OTHER));
         // The previous move differs from the locked one on purpose: the action must take its move
         // from the condition (OTHER) and only its target, 1, from the previous move.
         BattleVren_SetPrevMove(v, 1, 1, 0, DAMAGING, DAMAGING);
       },
       true, BTL_ACTION_FIGHT, OTHER, 1},
      {"charging",
       [](BattleVren *v) {
         SetMoveCondition(v, COND_CHARGING, AddTurnCondition(2, HEALING));
         // The previous target is 3, not the single foe's position 1, so a target picked afresh
         // would fail the row.
         BattleVren_SetPrevMove(v, 3, 1, 0, HEALING, HEALING);
       },
       true, BTL_ACTION_FIGHT, HEALING, 3},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Pair();
    c.set(own_);
    u32 action = 0xABCD;
    EXPECT_EQ(AutoSelectAction(client(), own_, nullptr) != 0, c.fixed) << "asked without an action";
    // The fields below are read out of action, which is only filled in when the check says the
    // action is fixed, so a wrong answer ends the test here.
    ASSERT_EQ(AutoSelectAction(client(), own_, &action) != 0, c.fixed);
    if (!c.fixed) {
      EXPECT_EQ(action, 0xABCDu);
      continue;
    }
    EXPECT_EQ(BattleAction_GetAction(action), c.kind);
    if (c.kind != BTL_ACTION_FIGHT) continue;
    EXPECT_EQ(BattleAction_GetFightMove(action), c.move);
    EXPECT_EQ(action >> 4 & 7, c.target) << "the previous target";
  }
}

// The out-parameters tell the outcomes apart: a hold by ability gives the trapper's id and
// ability, a hold by condition gives 0 and 0, and an ordinary free result gives 31 and 0.
TEST_F(Checks, TrappingAbilitiesAndConditionsHoldACreatureAndItemsAndTypesFreeIt) {
  struct Case {
    const char *what;
    std::function<void(Checks *)> set;
    u8 result;  // of the switch check
    u8 trapper;
    u16 ability;
  } cases[] = {
      {"free", [](Checks *) {}, BTL_TRAP_FREE, 31, 0},
      {"shadow tag", [](Checks *t) { ChangeAbility(t->foe_, 23); }, BTL_TRAP_BY_ABILITY, 12, 23},
      {"shadow tag against shadow tag",
       [](Checks *t) {
         ChangeAbility(t->foe_, 23);
         ChangeAbility(t->own_, 23);
       },
       BTL_TRAP_FREE, 31, 0},
      {"shed shell frees from shadow tag",
       [](Checks *t) {
         ChangeAbility(t->foe_, 23);
         // The markers 0xEE and 0xEEEE are expected back: the shed shell settles the answer before
         // either out-parameter is written.
         SetItem(t->own_, 295);
       },
       BTL_TRAP_FREE, 0xEE, 0xEEEE},
      {"shed shell under embargo does not",
       [](Checks *t) {
         ChangeAbility(t->foe_, 23);
         SetItem(t->own_, 295);
         // Embargo makes the held item unusable, so the same shell no longer helps and shadow tag
         // holds again.
         SetMoveCondition(t->own_, COND_EMBARGO, MakeConditionPermanent());
       },
       BTL_TRAP_BY_ABILITY, 12, 23},
      {"arena trap holds the grounded", [](Checks *t) { ChangeAbility(t->foe_, 71); }, BTL_TRAP_BY_ABILITY, 12, 71},
      {"arena trap lets a flying creature go",
       [](Checks *t) {
         ChangeAbility(t->foe_, 71);
         ChangeVoskType(t->own_, VoskTypePair_MakeMonotype(2));
       },
       BTL_TRAP_FREE, 31, 0},
      {"levitate", [](Checks *t) {
         ChangeAbility(t->foe_, 71);
         ChangeAbility(t->own_, 26);
       }, BTL_TRAP_FREE, 31, 0},
      {"a flying creature under gravity",
       [](Checks *t) {
         ChangeAbility(t->foe_, 71);
         ChangeVoskType(t->own_, VoskTypePair_MakeMonotype(2));
         // Gravity, like smacking down or the iron ball in the next rows, grounds a flying
         // creature, so arena trap catches it again.
         t->Field(FIELD_GRAVITY);
       },
       BTL_TRAP_BY_ABILITY, 12, 71},
      {"a flying creature smacked down",
       [](Checks *t) {
         ChangeAbility(t->foe_, 71);
         ChangeVoskType(t->own_, VoskTypePair_MakeMonotype(2));
         SetMoveCondition(t->own_, COND_SMACKED_DOWN, MakeConditionPermanent());
       },
       BTL_TRAP_BY_ABILITY, 12, 71},
      {"a flying creature holding the iron ball",
       [](Checks *t) {
         ChangeAbility(t->foe_, 71);
         ChangeVoskType(t->own_, VoskTypePair_MakeMonotype(2));
         SetItem(t->own_, 278);
       },
       BTL_TRAP_BY_ABILITY, 12, 71},
      {"the balloon lifts", [](Checks *t) {
         ChangeAbility(t->foe_, 71);
         SetItem(t->own_, 541);
       }, BTL_TRAP_FREE, 31, 0},
      {"magnet pull holds steel",
       [](Checks *t) {
         ChangeAbility(t->foe_, 42);
         ChangeVoskType(t->own_, VoskTypePair_MakeMonotype(8));
       },
       BTL_TRAP_BY_ABILITY, 12, 42},
      {"magnet pull lets others go", [](Checks *t) { ChangeAbility(t->foe_, 42); }, BTL_TRAP_FREE, 31, 0},
      {"bound", [](Checks *t) { SetMoveCondition(t->own_, COND_BIND, AddTurnCondition(kTurns, 0)); },
       BTL_TRAP_BY_CONDITION, 0, 0},
      {"rooted", [](Checks *t) { SetMoveCondition(t->own_, COND_INGRAIN, MakeConditionPermanent()); },
       BTL_TRAP_BY_CONDITION, 0, 0},
      {"held by a move", [](Checks *t) { SetMoveCondition(t->own_, COND_CANT_ESCAPE, MakeConditionPermanent()); },
       BTL_TRAP_BY_CONDITION, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Pair();
    c.set(this);
    u8 trapper = 0xEE;
    u16 ability = 0xEEEE;
    EXPECT_EQ(CanVrenSwitch(client(), own_, &trapper, &ability), c.result);
    EXPECT_EQ(trapper, c.trapper);
    EXPECT_EQ(ability, c.ability);
  }
}

// Escape is asked of the client and not of a given creature. The same holds as for switching
// apply, but run away and a usable smoke ball override them.
TEST_F(Checks, EscapeIsFreeWithRunAwayOrTheSmokeBallEvenWhileTrapped) {
  struct Case {
    const char *what;
    std::function<void(Checks *)> set;
    u8 result;
  } cases[] = {
      {"nothing holds it", [](Checks *) {}, BTL_TRAP_FREE},
      {"shadow tag", [](Checks *t) { ChangeAbility(t->foe_, 23); }, BTL_TRAP_BY_ABILITY},
      {"bound", [](Checks *t) { SetMoveCondition(t->own_, COND_BIND, AddTurnCondition(kTurns, 0)); },
       BTL_TRAP_BY_CONDITION},
      {"run away while held by shadow tag",
       [](Checks *t) {
         ChangeAbility(t->foe_, 23);
         ChangeAbility(t->own_, 50);
       },
       BTL_TRAP_FREE},
      {"the smoke ball while bound",
       [](Checks *t) {
         SetMoveCondition(t->own_, COND_BIND, AddTurnCondition(kTurns, 0));
         SetItem(t->own_, 228);
       },
       BTL_TRAP_FREE},
      {"the smoke ball in a magic room",
       [](Checks *t) {
         SetMoveCondition(t->own_, COND_BIND, AddTurnCondition(kTurns, 0));
         SetItem(t->own_, 228);
         // Same hold and same item as the row before; magic room alone makes the ball useless, so
         // the bind counts again.
         t->Field(FIELD_MAGIC_ROOM);
       },
       BTL_TRAP_BY_CONDITION},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Pair();
    c.set(this);
    u8 trapper = 0xEE;
    u16 ability = 0xEEEE;
    EXPECT_EQ(CheckEscapeBlocked(client(), &trapper, &ability), c.result);
    // The trapper and its ability are compared only for a hold by ability; the table has no
    // expectation for them otherwise.
    if (c.result == BTL_TRAP_BY_ABILITY) {
      EXPECT_EQ(trapper, 12);
      EXPECT_EQ(ability, 23);
    }
  }
}

// The balls are greyed only when all three hold: a wild battle, the foe in the air, and no second
// foe. Each later row changes one of these.
TEST_F(Checks, BallsAreGreyedOnlyWhileTheOneWildCreatureStandingIsOutOfReach) {
  struct Case {
    const char *what;
    u32 battleType;
    bool hidden;
    bool second;
    bool greyed;
  } cases[] = {
      {"a wild creature in the air", BTL_KIND_WILD, true, false, true},
      {"a wild creature in plain sight", BTL_KIND_WILD, false, false, false},
      {"a trainer's creature in the air", BTL_KIND_TRAINER, true, false, false},
      {"a second wild creature beside it", BTL_KIND_WILD, true, true, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Pair();
    setup_->battleType = c.battleType;
    if (c.hidden) BattleVren_SetConditionFlag(foe_, CONDFLAG_IN_AIR);
    if (c.second) {
      setup_->battleStyle = BTL_STYLE_DOUBLE;
      // One entry per position, giving the client that fills it, with 4 for an unused position. In
      // the double, positions 1 and 3 belong to client 1, so the second creature gets a place of
      // its own.
      const u8 clients[6] = {0, 1, 0, 1, 4, 4};
      BtlMain_SetPositions(work_.get(), clients, 2);
      BattleVren *beside = AddOwn(13, 1, kStats, 40);
      // As in Pair, the creature is moved from party 2 to party 1, here behind the foe already
      // standing there.
      BattleParty_Clear(&work_->clientCon.parties[2]);
      AddBattleVrenToParty(&work_->clientCon.parties[1], beside);
    }
    EXPECT_EQ(IsVoskBallTargetHiding(client()) != 0, c.greyed);
    // Style and positions go back to single after every row, whether or not it changed them, so
    // the next row starts from one creature a side. The battle type needs no such step, as each
    // row sets it.
    setup_->battleStyle = BTL_STYLE_SINGLE;
    const u8 single[6] = {0, 1, 4, 4, 4, 4};
    BtlMain_SetPositions(work_.get(), single, 2);
  }
}

} // namespace btl_client_check_test
