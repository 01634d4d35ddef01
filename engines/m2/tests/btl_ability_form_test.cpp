// Form change, copy and disguise abilities: Forecast and Flower Gift by the
// weather, Air Lock and losing the ability, Flower Gift's boosts, Zen Mode
// by HP, Trace copying or waiting, Imposter with and without a creature
// facing it, Illusion breaking on a hit, and Zen Mode at a real turn's end.
#include "ability_battle_rig.h"
#include "btl_effect_log.h"
#include "flow_rig.h"

#include "m2/btl_ability_event.h"
#include "m2/btl_event_id.h"
#include "m2/btl_field.h"
#include "m2/btl_svflow_services.h"

namespace btl_ability_form_test {

using namespace flowrig;
using effectlog::Of;
using effectlog::Popped;
using effectlog::Raise;

// The ROW_ values are ability table rows, turned into ability ids by RowAbility. FORECAST,
// FLOWER_GIFT and ZEN_MODE are written to a creature's species, while TRACE and MUMMY are ability
// ids passed straight to ChangeAbility.
enum : u32 {
  LEAD = 0,
  FOE = 12,
  SUN = 1, RAIN = 2, HAIL = 3, SAND = 4,
  ROW_TRACE = 64, ROW_FLOWER_GIFT = 87, ROW_FORECAST = 103, ROW_ILLUSION = 142, ROW_IMPOSTER = 143,
  ROW_ZEN_MODE = 154,
  FORECAST = 351, FLOWER_GIFT = 421, ZEN_MODE = 555,
  TRACE = 25, MUMMY = 152,
};

class FormAbilities : public FlowRig {
 protected:
  void SetUp() override {
    FlowRig::SetUp();
    Begin();
  }
  // Loops call this again so each case starts from a new battle. The clear comes after Start, so
  // the checks see only what the test's own events produce.
  void Begin() {
    Start({{1, 40}}, {{3, 40}});
    Popped().clear();
  }
  // The ability has to be in place before AbilityEvent_AddItem, because registration looks up the
  // ability the creature holds at that moment. A species of 0 leaves the one from Start.
  BattleEventItem *Give(u32 id, u32 row, u32 species = 0) {
    if (species) V(id)->species = (u16)species;
    ChangeAbility(V(id), abilityrig::RowAbility(row));
    return AbilityEvent_AddItem(V(id));
  }
  u32 Form(u32 id) { return (u32)GetBattleVrenStat(V(id), BVAL_FORM); }

 public:
  // The forms changed, in order, with their pop-up bit and message.
  struct FormChange {
    u32 form;
    bool popup;
    u32 message;
    bool operator==(const FormChange &) const = default;
  };
  // Reading also empties the whole log, commands of other types included, so a second call reports
  // only the form changes made since the first.
  static std::vector<FormChange> Forms() {
    std::vector<FormChange> out;
    for (const BtlEffChangeForm &f : Of<BtlEffChangeForm>(EFFCMD_CHANGE_FORM))
      out.push_back({f.form, (f.header.bits & EFFCMD_FLAG_POPUP) != 0, (u32)f.message.id});
    Popped().clear();
    return out;
  }

 protected:
  void Event(u32 event, std::initializer_list<std::pair<u32, s32>> values = {}) { Raise(F(), event, values, {}, {}); }
};

using FC = std::vector<FormAbilities::FormChange>;

TEST_F(FormAbilities, ForecastTakesTheFormOfTheWeatherOnEnteringAndEveryWeatherEvent) {
  struct Case {
    u32 weather, form;
  } cases[] = {{0, 0}, {SUN, 1}, {RAIN, 2}, {HAIL, 3}, {SAND, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.weather);
    Begin();
    FieldStatusSetWeather(c.weather, 255);
    BattleEventItem *item = Give(FOE, ROW_FORECAST, FORECAST);
    ASSERT_NE(item, nullptr);
    Event(EVENT_WEATHER_CHANGED);
    EXPECT_TRUE(Forms().empty()) << "before its entry it follows nothing";
    Event(EVENT_MEMBER_IN_COMPLETE);
    // A weather that maps to form 0 must give no command at all, not a change to form 0: under
    // SAND the list is empty and the form stays 0.
    const FC want = c.form ? FC{{c.form, true, 222}} : FC{};
    EXPECT_EQ(Forms(), want);
    EXPECT_EQ(Form(FOE), c.form);
    // The weather turns to sun: the weather handlers follow.
    FieldStatusSetWeather(SUN, 255);
    // The event names LEAD, so the holder follows the weather at another creature's action too.
    // Only the form is checked, because in the SUN case it is 1 already and no change is due.
    Event(EVENT_ACTION_END, {{VAR_VREN_ID, LEAD}});
    EXPECT_EQ(Form(FOE), 1u);
  }
  // Another species holds it: its entry marks the factor, nothing changes.
  Begin();
  FieldStatusSetWeather(RAIN, 255);
  // No species is passed, so FOE keeps the one Begin gave it and the handler's species condition
  // fails.
  BattleEventItem *item = Give(FOE, ROW_FORECAST);
  ASSERT_NE(item, nullptr);
  Event(EVENT_ROTATION_IN);
  EXPECT_TRUE(Forms().empty());
  // Work word 0 is the entry mark. It is set even though the form could not change.
  EXPECT_EQ(BattleEventItem_GetWorkValue(item, 0), 1);
}

TEST_F(FormAbilities, ForecastReturnsToItsFirstFormWithoutAPopUpUnderAirLockOrLosingTheAbility) {
  struct Case {
    const char *what;
    u32 event;
    s32 next;  // VAR_NEXT_ABILITY, -1: its own
    bool back;
  } cases[] = {
      {"Air Lock's notice", EVENT_NOTIFY_AIR_LOCK, 0, true},
      {"suppressed", EVENT_ABILITY_SUPPRESSED, 0, true},
      {"changing to another ability", EVENT_CHANGE_ABILITY_BEFORE, 400, true},
      {"changing to itself", EVENT_CHANGE_ABILITY_BEFORE, -1, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Begin();
    // Sun puts the holder in form 1 first, so that a return to form 0 can be seen.
    FieldStatusSetWeather(SUN, 255);
    ASSERT_NE(Give(FOE, ROW_FORECAST, FORECAST), nullptr);
    Event(EVENT_MEMBER_IN_COMPLETE);
    ASSERT_EQ(Form(FOE), 1u);
    // Drops the change made on entry, leaving only what the case's own event causes for Forms to
    // report.
    Popped().clear();
    // The marker -1 becomes the ability FOE already holds, so the handler is told of a change to
    // the same ability and must keep the form. Other values, such as 400, pass through unchanged.
    const s32 next = c.next < 0 ? (s32)abilityrig::RowAbility(ROW_FORECAST) : c.next;
    Event(c.event, {{VAR_VREN_ID, FOE}, {VAR_NEXT_ABILITY, next}});
    const FC want = c.back ? FC{{0, false, 222}} : FC{};
    EXPECT_EQ(Forms(), want);
    EXPECT_EQ(Form(FOE), c.back ? 0u : 1u);
  }
  // After Air Lock leaves, the next weather event brings the form back.
  Event(EVENT_NOTIFY_AIR_LOCK);
  // This goes on from the last row of the table, the one that keeps form 1 and the ability. A row
  // added after it would have to leave the same state.
  ASSERT_EQ(Form(FOE), 0u);
  Event(EVENT_TURN_CHECK_END, {{VAR_VREN_ID, 31}});
  EXPECT_EQ(Form(FOE), 1u);
}

TEST_F(FormAbilities, FlowerGiftBloomsInSunAndBoostsItsSideByTheSpeciesAndTheWeatherAlone) {
  FieldStatusSetWeather(SUN, 255);
  ASSERT_NE(Give(FOE, ROW_FLOWER_GIFT, FLOWER_GIFT), nullptr);
  Event(EVENT_MEMBER_IN_COMPLETE);
  EXPECT_EQ(Forms(), (FC{{1, true, 222}}));
  Event(EVENT_NOTIFY_AIR_LOCK);
  // The Air Lock notice puts the holder back in form 0 while sun stays set. The table below starts
  // from there, which shows that the boost does not depend on the bloomed form.
  EXPECT_EQ(Forms(), (FC{{0, false, 222}}));

  // A ratio of 4096 means unchanged and 6144 is one and a half times that. The field who names the
  // creature whose side of the hit is tested: the attacker for EVENT_ATTACKER_POWER, the defender
  // for EVENT_DEFENDER_GUARD.
  struct Case {
    const char *what;
    u32 weather, species, event, category, who;
    s32 ratio;
  } cases[] = {
      {"own physical move in sun, form 0", SUN, FLOWER_GIFT, EVENT_ATTACKER_POWER, 1, FOE, 6144},
      {"an opponent's physical move", SUN, FLOWER_GIFT, EVENT_ATTACKER_POWER, 1, LEAD, 4096},
      {"own special move", SUN, FLOWER_GIFT, EVENT_ATTACKER_POWER, 2, FOE, 4096},
      {"own physical move in rain", RAIN, FLOWER_GIFT, EVENT_ATTACKER_POWER, 1, FOE, 4096},
      {"another species", SUN, 3, EVENT_ATTACKER_POWER, 1, FOE, 4096},
      {"guarding a special move in sun", SUN, FLOWER_GIFT, EVENT_DEFENDER_GUARD, 2, FOE, 6144},
      {"guarding a physical move", SUN, FLOWER_GIFT, EVENT_DEFENDER_GUARD, 1, FOE, 4096},
      {"an opponent guarding", SUN, FLOWER_GIFT, EVENT_DEFENDER_GUARD, 2, LEAD, 4096},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    FieldStatusSetWeather(c.weather, 255);
    // The factor registered at the top serves all rows, so weather and species are written anew
    // each time and the row with another species does not affect those after it.
    V(FOE)->species = (u16)c.species;
    const bool attacking = c.event == EVENT_ATTACKER_POWER;
    // The other creature fills the opposite role. For a guard row with who set to FOE, LEAD
    // becomes the attacker and FOE the defender.
    const u32 other = c.who == FOE ? LEAD : FOE;
    const s32 ratio = Raise(F(), c.event,
                            {{VAR_ATTACKER_ID, (s32)(attacking ? c.who : other)},
                             {VAR_DEFENDER_ID, (s32)(attacking ? other : c.who)},
                             {VAR_MOVE_CATEGORY, (s32)c.category}},
                            {VAR_RATIO}, {VAR_RATIO})[0];
    EXPECT_EQ(ratio, c.ratio);
  }
}

TEST_F(FormAbilities, ZenModeChangesAtHalfHPAndBackWithItsMessages) {
  ASSERT_NE(Give(FOE, ROW_ZEN_MODE, ZEN_MODE), nullptr);
  const u32 max = (u32)GetBattleVrenStat(V(FOE), BVAL_MAX_HP);
  // Subtracting max - max / 2 leaves exactly max / 2, rounded down, for odd values too: from 101
  // it takes 51 and leaves 50.
  HPSub(V(FOE), max - max / 2);
  ASSERT_EQ((u32)GetBattleVrenStat(V(FOE), BVAL_HP), max / 2);
  Event(EVENT_TURN_CHECK_END, {{VAR_VREN_ID, 31}});
  EXPECT_EQ(Forms(), (FC{{1, true, 185}})) << "exactly half: form 1";
  Event(EVENT_TURN_CHECK_END, {{VAR_VREN_ID, FOE}});
  EXPECT_TRUE(Forms().empty()) << "already in it";
  // A single HP above the half is enough to bring form 0 back, so the threshold is tested from
  // both sides.
  HPAdd(V(FOE), 1);
  Event(EVENT_TURN_CHECK_END, {{VAR_VREN_ID, 31}});
  EXPECT_EQ(Forms(), (FC{{0, true, 186}}));
  // Back to half HP and form 1, so that the suppression below has a form to undo.
  HPSub(V(FOE), 1);
  Event(EVENT_TURN_CHECK_END, {{VAR_VREN_ID, 31}});
  ASSERT_EQ(Form(FOE), 1u);
  Popped().clear();
  Event(EVENT_ABILITY_SUPPRESSED, {{VAR_VREN_ID, FOE}});
  // Read through Of and not Forms, because the message arguments are needed as well.
  auto f = Of<BtlEffChangeForm>(EFFCMD_CHANGE_FORM);
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].form, 0);
  // Losing the ability sends the same message 186 as the recovery above, but without the pop-up.
  EXPECT_FALSE(f[0].header.bits & EFFCMD_FLAG_POPUP);
  EXPECT_EQ(f[0].message.id, 186);
  EXPECT_EQ(f[0].message.args[0], FOE) << "the owner named";
  EXPECT_EQ(Form(FOE), 0u);
}

TEST_F(FormAbilities, TraceCopiesAnOpponentsHeldAbilityOrWaitsForOneItMayCopy) {
  struct Case {
    const char *what;
    u32 foeAbility;
    bool copies;
  } cases[] = {
      {"a plain ability", 350, true},
      {"Trace itself, which other copies refuse", TRACE, true},
      {"an excluded ability", MUMMY, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Begin();
    // FOE is only made to hold the ability here and no factor is registered for it, so the copy
    // rests on the held ability alone.
    ChangeAbility(V(FOE), c.foeAbility);
    BattleEventItem *item = Give(LEAD, ROW_TRACE);
    ASSERT_NE(item, nullptr);
    Event(EVENT_MEMBER_IN, {{VAR_VREN_ID, LEAD}});
    auto ch = Of<BtlEffChangeAbility>(EFFCMD_CHANGE_ABILITY);
    if (!c.copies) {
      EXPECT_TRUE(ch.empty());
      // Finding nothing to copy leaves a 1 in work word 0, and that mark is what lets a later
      // opponent's entry finish the job.
      EXPECT_EQ(BattleEventItem_GetWorkValue(item, 0), 1) << "waiting";
      // A copyable opponent enters later.
      ChangeAbility(V(FOE), 351);
      Event(EVENT_MEMBER_IN, {{VAR_VREN_ID, FOE}});
      ch = Of<BtlEffChangeAbility>(EFFCMD_CHANGE_ABILITY);
      ASSERT_EQ(ch.size(), 1u);
      EXPECT_EQ(ch[0].ability, 351);
      continue;
    }
    ASSERT_EQ(ch.size(), 1u);
    EXPECT_EQ(ch[0].ability, c.foeAbility);
    EXPECT_EQ(ch[0].target, LEAD);
    EXPECT_TRUE(ch[0].header.bits & EFFCMD_FLAG_POPUP);
    EXPECT_EQ(ch[0].message.id, 381);
    EXPECT_EQ(ch[0].message.args[0], FOE);
    EXPECT_EQ(ch[0].message.args[1], c.foeAbility);
    // The command alone would not prove the copy, so the creature's own ability is read back too.
    EXPECT_EQ(GetBattleVrenStat(V(LEAD), BVAL_ABILITY_RAW), (s32)c.foeAbility);
  }
  // Not waiting: a later entry is ignored.
  Begin();
  ChangeAbility(V(FOE), 350);
  ASSERT_NE(Give(LEAD, ROW_TRACE), nullptr);
  Event(EVENT_MEMBER_IN, {{VAR_VREN_ID, FOE}});
  // LEAD never had an entry event of its own in this battle, so the waiting mark was not set and
  // FOE's copyable ability 350 is left alone.
  EXPECT_TRUE(Popped().empty());
}

TEST_F(FormAbilities, ImposterBecomesTheFacingCreatureAndDoesNothingWithNobodyThere) {
  ASSERT_NE(Give(FOE, ROW_IMPOSTER), nullptr);
  Event(EVENT_MEMBER_IN, {{VAR_VREN_ID, LEAD}});
  EXPECT_TRUE(Popped().empty()) << "another creature's entry";
  Event(EVENT_MEMBER_IN, {{VAR_VREN_ID, FOE}});
  auto t = Of<BtlEffTransform>(EFFCMD_TRANSFORM);
  ASSERT_EQ(t.size(), 1u);
  // The model is the creature being copied. The message names the owner first and the copied
  // creature second.
  EXPECT_EQ(t[0].model, LEAD);
  EXPECT_TRUE(t[0].header.bits & EFFCMD_FLAG_POPUP);
  EXPECT_EQ(t[0].message.id, 644);
  EXPECT_EQ(t[0].message.args[0], FOE);
  EXPECT_EQ(t[0].message.args[1], LEAD);

  for (const char *what : {"nobody facing", "the facing creature fainted"}) {
    SCOPED_TRACE(what);
    Begin();
    ASSERT_NE(Give(FOE, ROW_IMPOSTER), nullptr);
    // The first letter of the label picks the setup, so rewording the labels can change the test.
    // One case empties position 0; the other leaves LEAD in place with no HP.
    if (what[0] == 'n') BtlPosVosk_SetVren(&F()->posTable, 0, BTL_VREN_NONE, &con_);
    else HPZero(V(LEAD));
    Event(EVENT_MEMBER_IN, {{VAR_VREN_ID, FOE}});
    EXPECT_TRUE(Popped().empty());
  }
}

TEST_F(FormAbilities, IllusionBreaksOnAHitOrLosingTheAbilityButNotThroughASubstitute) {
  struct Case {
    const char *what;
    u32 event;
    // An initializer_list only points at its values. They live as long as the cases table they are
    // written in, so a Case must not be kept beyond it.
    std::initializer_list<std::pair<u32, s32>> values;
    bool breaks;
  } cases[] = {
      {"hit", EVENT_DAMAGE_REACTION_1, {{VAR_DEFENDER_ID, FOE}, {VAR_ATTACKER_ID, LEAD}}, true},
      {"hit through a substitute", EVENT_DAMAGE_REACTION_1,
       {{VAR_DEFENDER_ID, FOE}, {VAR_ATTACKER_ID, LEAD}, {VAR_SUBSTITUTE_HIT_FLAG, 1}}, false},
      {"another creature hit", EVENT_DAMAGE_REACTION_1, {{VAR_DEFENDER_ID, LEAD}, {VAR_ATTACKER_ID, FOE}}, false},
      {"suppressed", EVENT_ABILITY_SUPPRESSED, {{VAR_VREN_ID, FOE}}, true},
      {"changing to another ability", EVENT_CHANGE_ABILITY_BEFORE, {{VAR_VREN_ID, FOE}, {VAR_NEXT_ABILITY, 400}}, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Begin();
    ASSERT_NE(Give(FOE, ROW_ILLUSION), nullptr);
    // Registering the ability does not by itself put on a disguise here, so one is set from LEAD's
    // data. The last part of the test leaves this step out.
    SetIllusionDisguise(V(FOE), GetSrcData(V(LEAD)));
    ASSERT_TRUE(IsIllusionEnabled(V(FOE)));
    Raise(F(), c.event, c.values, {}, {});
    auto b = Of<BtlEffTargetMessage>(EFFCMD_ILLUSION_BREAK);
    ASSERT_EQ(b.size(), c.breaks ? 1u : 0u);
    EXPECT_EQ(IsIllusionEnabled(V(FOE)), !c.breaks);
    // The checks below read b[0], which exists only when the disguise broke.
    if (!c.breaks) continue;
    EXPECT_EQ(b[0].target, FOE);
    EXPECT_FALSE(b[0].header.bits & EFFCMD_FLAG_POPUP);
    EXPECT_EQ(b[0].message.id, 478);
  }
  // No disguise: nothing to break.
  Begin();
  ASSERT_NE(Give(FOE, ROW_ILLUSION), nullptr);
  Event(EVENT_DAMAGE_REACTION_1, {{VAR_DEFENDER_ID, FOE}, {VAR_ATTACKER_ID, LEAD}});
  EXPECT_TRUE(Popped().empty());
}

// Runs whole turns through the flow, where the tests above raise single events by hand.
class FormBattle : public abilityrig::AbilityBattle {};

TEST_F(FormBattle, ZenModeTakesItsFormAtTheEndOfATurnThatLeftItAtHalfHP) {
  Make(STATUS_MOVE, STATUS_MOVE);
  BattleVren *foe = V(FOE_ID);
  // Species and ability are set before the battle starts, and nothing here calls
  // AbilityEvent_AddItem: the flow has to register the factor itself.
  foe->species = ZEN_MODE;
  ChangeAbility(foe, Ability(ROW_ZEN_MODE));
  BtlServerFlow_StartBattle(flow_);
  const u32 max = (u32)GetBattleVrenStat(foe, BVAL_MAX_HP);
  HPSub(foe, max - max / 2);
  // Dropping to half HP changes nothing on its own; the form has to wait for the end of the turn.
  ASSERT_EQ(GetBattleVrenStat(foe, BVAL_FORM), 0);
  Turn(STATUS_MOVE, STATUS_MOVE);
  EXPECT_EQ(GetBattleVrenStat(foe, BVAL_FORM), 1);
}

} // namespace btl_ability_form_test
