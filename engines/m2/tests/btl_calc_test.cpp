// The battle calculator: rounding and the base formula with its wrapping
// products, the draws against a twin generator, stage ratios through the
// handheld's division, effectiveness by chart and quarters, max-HP
// division and weather damage, money, styles and classes, packed ids and
// the automatic target.
#include "btl_move_fixture.h"
#include "m2/btl_calc.h"
#include "m2/heap.h"
#include "m2/trainer_data.h"

namespace btl_calc_test {

using namespace m2move;

// Checks the battle calculator's functions against results worked out by hand. Functions that draw
// are checked against a twin generator, which starts from the same state and has to make the same
// draws in the same order. Several cases write into the tables and records that the calculator
// reads, so a line's result can depend on the writes above it. Cases that need creatures start a
// battle through the fixture, while the prize money case fills in a setup of its own.
enum : u32 { P_LEVEL = 158 };
// Kit species by their types: 1 fighting, 2 flying, 29 electric and poison,
// species 3's form 2 ground and electric.
enum : u16 { SP_FIGHTING = 1, SP_FLYING = 2, SP_ELECTRIC_POISON = 29, SP_FORMS = 3 };
// The type numbers serve both as rows and as columns of the type chart.
enum : u32 {
  P_FORM = 111,
  T_FIGHTING = 1, T_FLYING = 2, T_POISON = 3, T_GROUND = 4, T_GHOST = 7, T_FIRE = 9, T_WATER = 10, T_ELECTRIC = 12,
};

class BattleCalc : public MoveFlow {
 protected:
  // The pointer leads to the bytes the calculator itself reads, so a write through it changes the
  // next result. The size check does not stop the test: a wrong size is recorded and the pointer
  // is returned all the same.
  static u8 *Table(const char *name, u32 want) {
    u32 size = 0;
    u8 *t = (u8 *)PORT_AssetTestFind("KXCO", name, &size);
    EXPECT_EQ(size, want) << name;
    return t;
  }
  // The chart is 17 x 17 = 289 bytes with one row per attacking type: ground on flying is at 4 x
  // 17 + 2 = 70. The reference lets a case rewrite an entry in place.
  static u8 &Chart(u32 attacking, u32 defending) { return Table("TYPE_CHART", 289)[attacking * 17 + defending]; }
  // A single battle of one creature of the species on each side.
  BattleVren *Alone(u16 species, u32 form = 0) {
    // The battle before is dropped first, so one test can call this many times, as the weather
    // rows do.
    Drop();
    Start(BTL_KIND_WILD, BTL_STYLE_SINGLE, {{species, 20, 40, {1}}}, {{SP_FIGHTING, 20, 40, {1}}});
    // The form is written once the battle stands. The sandstorm rows rely on it: form 2 gives
    // species 3 its ground type.
    SetParam(0, P_FORM, form);
    return Vren(0);
  }
};

// The ratios of fixed_round count 4096 as 1.0, so 7 x 2867 / 4096 = 4.9 gives 5. It takes an exact
// half down, while MultiplyValueByRatio, which works in hundredths, takes it up: 1.5 becomes 1 in
// the one and 2 in the other.
TEST_F(BattleCalc, RoundingAndTheBaseFormula) {
  struct Row {
    u32 got, want;
    const char *what;
  } rows[] = {
      {fixed_round(100, 6144), 150, "1.5 of 100"},
      {fixed_round(3, 2048), 1, "an exact half rounds down"},
      {fixed_round(5, 2048), 2, "2.5 rounds down"},
      {fixed_round(7, 2867), 5, "4.9 rounds up"},
      {fixed_round(1, 1024), 0, "a quarter of 1"},
      {GetRatioOverZero(1, 1024), 1, "never 0"},
      {MultiplyValueByRatio(3, 50), 2, "a percentage's exact half rounds up"},
      {MultiplyValueByRatio(149, 1), 1, "1.49 rounds down"},
      {CalcBaseDamage(40, 24, 20, 17), 13, "40 x 24 x 10 / 17 / 50 + 2"},
      {CalcBaseDamage(40, 24, 20, 0), 194, "defense 0 divides as the handheld does: 9600 / 50 + 2"},
      {CalcBaseDamage(65535, 65535, 100, 1), 85789248, "the products wrap in 32 bits, as recordings replay them"},
      {BtlCalc_AtLeast(3, 9), 9, "the larger"},
  };
  // The wrapping row, traced: 65535 x 65535 x 42 leaves 4289462314 in 32 bits, and dividing by 1
  // and by 50 and adding 2 gives 85789248. Wider arithmetic would give another number.
  for (const Row &r : rows) EXPECT_EQ(r.got, r.want) << r.what;
  EXPECT_EQ(TypeEffectivenessPowerMod(40, BTL_TYPEEFF_NONE), 0u);
  EXPECT_EQ(TypeEffectivenessPowerMod(40, BTL_TYPEEFF_QUARTER), 10u);
  EXPECT_EQ(TypeEffectivenessPowerMod(40, BTL_TYPEEFF_HALF), 20u);
  EXPECT_EQ(TypeEffectivenessPowerMod(40, BTL_TYPEEFF_NORMAL), 40u);
  EXPECT_EQ(TypeEffectivenessPowerMod(40, BTL_TYPEEFF_DOUBLE), 80u);
  EXPECT_EQ(TypeEffectivenessPowerMod(40, BTL_TYPEEFF_QUADRUPLE), 160u);
  // The six classes run from none to quadruple. Quarter and half share category 3, normal is 1,
  // and double and quadruple share 2, so the categories do not rise with the classes.
  const u32 categories[6] = {0, 3, 3, 1, 2, 2};
  for (u32 c = 0; c < 6; c++) EXPECT_EQ(BtlCalc_GetEffectivenessCategory(c), categories[c]) << c;
  // Again 4096 is 1.0: 6144 raises the power by half, 2048 halves it, and 4096 leaves it as it is
  // for hail and for a type the sun does not touch.
  EXPECT_EQ(WeatherPowerMod(BTL_WEATHER_SUN, T_FIRE), 6144u);
  EXPECT_EQ(WeatherPowerMod(BTL_WEATHER_SUN, T_WATER), 2048u);
  EXPECT_EQ(WeatherPowerMod(BTL_WEATHER_RAIN, T_FIRE), 2048u);
  EXPECT_EQ(WeatherPowerMod(BTL_WEATHER_RAIN, T_WATER), 6144u);
  EXPECT_EQ(WeatherPowerMod(BTL_WEATHER_HAIL, T_FIRE), 4096u);
  EXPECT_EQ(WeatherPowerMod(BTL_WEATHER_SUN, T_GROUND), 4096u);
}

// Every roll is one step of the generator, the same as its twin's.
TEST_F(BattleCalc, DrawsFollowTheSeededGenerator) {
  for (u64 seed : {1ull, 77ull, 4242ull}) {
    SCOPED_TRACE(seed);
    Seed(seed);
    // The copy is taken right after seeding, before anything is drawn. From here each draw by the
    // calculator needs one by the twin, or the comparisons below fall out of step.
    MATHRandContext32 twin = rng_;
    auto draw = [&](u32 n) { return MATH_Rand32(&twin, n); };
    MATHRandContext32 step = rng_;
    // One step worked by hand on a second copy: multiply, add, and let the 64 bits wrap. The
    // result is the upper 32 bits of the new state.
    step.x = step.mul * step.x + step.add;
    EXPECT_EQ(BattleRandom(0), (u32)(step.x >> 32)) << "0 gives the whole upper word";
    // The line above moved the battle's generator but not the twin, so the twin makes its draw
    // here and the value is dropped.
    draw(0);
    // Both bounds are included: 4 to 9 are six values, hence a draw below 6 added to the lower
    // bound.
    EXPECT_EQ(BtlCalc_RandomRange(9, 4), 4 + draw(6)) << "the bounds in either order";
    EXPECT_EQ(RollEffectChance(30), draw(100) < 30);
    // A stage is critical when a draw below its number gives 0, so stage 0 is one in 16, and
    // stages 4 and 5 are both one in 2.
    const u8 chances[] = {16, 8, 4, 3, 2, 2};
    for (u32 stage = 0; stage < 6; stage++) EXPECT_EQ(BtlCalc_RollCritical(stage), draw(chances[stage]) == 0) << stage;
    EXPECT_EQ(BtlCalc_RollHitCount(3), 3u) << "no draw for a fixed count";
    for (int i = 0; i < 8; i++) {
      // One draw out of 100 decides: 0-34 gives two hits, 35-69 three, 70-84 four and 85-99 five,
      // which is 35, 35, 15 and 15 percent.
      const u32 r = draw(100), want = r < 35 ? 2 : r < 70 ? 3 : r < 85 ? 4 : 5;
      EXPECT_EQ(BtlCalc_RollHitCount(5), want);
    }
    const u16 excluded[] = {1, 2, 3, 4, 5};
    // Five of the 559 moves are excluded, which leaves 554. The draw counts through the moves that
    // remain, so 0 is move 6 and 553 is move 559.
    EXPECT_EQ(BtlCalc_PickRandomMove(excluded, 5), 6 + draw(554)) << "one of moves 6-559";
    // The range is this wide so that a missing or extra draw above would hardly ever give equal
    // numbers by chance.
    EXPECT_EQ(BattleRandom(1u << 31), draw(1u << 31)) << "no other draw";
  }
  EXPECT_TRUE(BtlCalc_IsMoveInList((const u16[]){7, 9}, 2, 9));
  EXPECT_FALSE(BtlCalc_IsMoveInList((const u16[]){7, 9}, 1, 9)) << "only the first count entries";
}

// The work block is made once per start and freed once.
TEST_F(BattleCalc, TheWorkBlockIsHeldOnceAndFreedOnce) {
  // The block from the fixture's start is given back first, so that the free size read next is the
  // heap without it.
  BtlCalc_Exit();
  const u32 free = QJL_HeapGetFreeSize(0);
  BtlCalc_Init(&rng_, 0);
  const u32 held = QJL_HeapGetFreeSize(0);
  EXPECT_LT(held, free);
  BtlCalc_Init(&rng_, 0);
  EXPECT_EQ(QJL_HeapGetFreeSize(0), held) << "a second start keeps the block it holds";
  // An empty exclusion list may be null. The pick also shows whether there is a work block: a move
  // number with one, 0 without.
  EXPECT_NE(BtlCalc_PickRandomMove(nullptr, 0), 0);
  BtlCalc_Exit();
  // The second call finds no block and must leave the heap alone; the free size below has to match
  // the first reading exactly.
  BtlCalc_Exit();
  EXPECT_EQ(QJL_HeapGetFreeSize(0), free);
  EXPECT_EQ(BtlCalc_PickRandomMove(nullptr, 0), 0) << "no work block after the end";
}

TEST_F(BattleCalc, StageRatiosKeepSixteenBitsAndDivideByTheHandheldRule) {
  // Each table holds 13 stages of two bytes, numerator then denominator. Stage 12 is at bytes 24
  // and 25, and stage 6 at 12 and 13.
  u8 *stat = Table("STAT_STAGE_RATIOS", 26), *accuracy = Table("ACCURACY_STAGE_RATIOS", 26);
  // The ratio becomes 8 / 2, so 100 at stage 12 gives 400. The product is cut to 16 bits before
  // the division: 0x2000 x 8 is 0x10000, which leaves 0.
  stat[24] = 8, stat[25] = 2;
  EXPECT_EQ(GetBoostFromStatStage(100, 12), 400u);
  EXPECT_EQ(GetBoostFromStatStage(0x2000, 12), 0u) << "0x10000 kept to 16 bits";
  EXPECT_EQ(GetBoostFromStatStage(100, 40), 400u) << "a stage past 12 reads 12";
  stat[25] = 0;
  EXPECT_EQ(GetBoostFromStatStage(100, 12), 800u) << "a zero denominator gives the dividend";
  accuracy[12] = 3, accuracy[13] = 3;
  // The ratio 9 / 3 would take 70 to 210, so the limit of 100 shows.
  accuracy[24] = 9, accuracy[25] = 3;
  EXPECT_EQ(BtlCalc_ApplyAccuracyStage(70, 6), 70u);
  EXPECT_EQ(BtlCalc_ApplyAccuracyStage(70, 12), 100u) << "at most 100";
  // With the denominator gone, 30 x 3 stays 90. The value is chosen to stay under 100, where the
  // limit would hide the result.
  accuracy[13] = 0;
  EXPECT_EQ(BtlCalc_ApplyAccuracyStage(30, 6), 90u) << "a zero denominator gives the dividend";
}

// The kit's chart: ground on electric and electric on flying double,
// fighting on flying halves, ground on flying has no effect.
TEST_F(BattleCalc, EffectivenessByTheChartAndItsQuarters) {
  EXPECT_EQ(GetTypeEffectiveness(T_GROUND, T_ELECTRIC), (u32)BTL_TYPEEFF_DOUBLE);
  EXPECT_EQ(GetTypeEffectiveness(T_FIGHTING, T_FLYING), (u32)BTL_TYPEEFF_HALF);
  EXPECT_EQ(GetTypeEffectiveness(T_GROUND, T_FLYING), (u32)BTL_TYPEEFF_NONE);
  EXPECT_EQ(GetTypeEffectiveness(T_FIRE, T_WATER), (u32)BTL_TYPEEFF_NORMAL);
  EXPECT_EQ(GetTypeEffectiveness(17, T_FLYING), (u32)BTL_TYPEEFF_NORMAL) << "no type is neutral";
  EXPECT_EQ(GetTypeEffectiveness(T_GROUND, 200), (u32)BTL_TYPEEFF_NORMAL) << "a type above 17 reads 17";
  // The chart's codes are 0, 2, 4 and 8 for none, half, normal and double. With 5 the entry
  // matches none of them and reads as no effect.
  Chart(T_FIRE, T_WATER) = 5;
  EXPECT_EQ(GetTypeEffectiveness(T_FIRE, T_WATER), (u32)BTL_TYPEEFF_NONE) << "a value not in the chart's code";
  // The entry goes back to normal, so the cases below do not meet the odd code.
  Chart(T_FIRE, T_WATER) = 4;

  // The type pairs are plain numbers read out at once, since the second Alone drops the battle
  // that the first creature belongs to.
  const u16 mono = GetVoskType(Alone(SP_FLYING)), dual = GetVoskType(Alone(SP_ELECTRIC_POISON));
  struct Row {
    u16 pair;
    u32 type, want;
    const char *what;
  } rows[] = {
      {mono, T_FIGHTING, BTL_TYPEEFF_HALF, "one type: its class as it is"},
      {mono, T_GROUND, BTL_TYPEEFF_NONE, "one type: none"},
      {dual, T_GROUND, BTL_TYPEEFF_QUADRUPLE, "double and double"},
      {dual, T_ELECTRIC, BTL_TYPEEFF_NORMAL, "normal and normal"},
      {dual, T_POISON, BTL_TYPEEFF_HALF, "normal and half"},
  };
  // A creature of one type is counted once: fighting on flying stays half and does not become a
  // quarter. Two types combine, so double and double give quadruple.
  for (const Row &r : rows) EXPECT_EQ(BtlCalc_GetTypePairEffectiveness(r.type, r.pair), r.want) << r.what;
  Chart(T_FIGHTING, T_ELECTRIC) = 2, Chart(T_FIGHTING, T_POISON) = 2;
  EXPECT_EQ(BtlCalc_GetTypePairEffectiveness(T_FIGHTING, dual), (u32)BTL_TYPEEFF_QUARTER);
  // No effect on one type wins over double on the other. Changing only that entry to 8 then gives
  // quadruple, which shows the 0 alone was the cause.
  Chart(T_GHOST, T_ELECTRIC) = 0, Chart(T_GHOST, T_POISON) = 8;
  EXPECT_EQ(BtlCalc_GetTypePairEffectiveness(T_GHOST, dual), (u32)BTL_TYPEEFF_NONE) << "none and double";
  Chart(T_GHOST, T_ELECTRIC) = 8;
  EXPECT_EQ(BtlCalc_GetTypePairEffectiveness(T_GHOST, dual), (u32)BTL_TYPEEFF_QUADRUPLE);

  // The table gives each class its worth in quarters. Two classes combine as their product shifted
  // right by 2: half and double are 2 x 8 >> 2 = 4, which is normal.
  u8 *quarters = Table("TYPE_EFFECTIVENESS_QUARTERS", 6);
  EXPECT_EQ(GetTypeEffectivenessMultiplier(BTL_TYPEEFF_HALF, BTL_TYPEEFF_DOUBLE), (u32)BTL_TYPEEFF_NORMAL);
  EXPECT_EQ(GetTypeEffectivenessMultiplier(BTL_TYPEEFF_NORMAL, 9), (u32)BTL_TYPEEFF_NONE) << "a class past the quarters";
  quarters[BTL_TYPEEFF_DOUBLE] = 9;
  EXPECT_EQ(GetTypeEffectivenessMultiplier(BTL_TYPEEFF_DOUBLE, BTL_TYPEEFF_DOUBLE), (u32)BTL_TYPEEFF_NONE) << "81 >> 2 is above 16";

  // With this entry halved, two types take less than normal from ground. The argument is the
  // attacking type, and the defending types are listed in rising order.
  Chart(T_GROUND, T_GROUND) = 2;
  u8 weak[17];
  ASSERT_EQ(GetTypeWeaknesses(T_GROUND, weak), 2u) << "none on flying, half on ground";
  EXPECT_EQ(weak[0], T_FLYING);
  EXPECT_EQ(weak[1], T_GROUND);
}

TEST_F(BattleCalc, MaxHpDivisionAndWeatherDamage) {
  BattleVren *v = Alone(SP_FIGHTING);
  // Max HP is 40, so a third is 13 and the rest is dropped. A 64th comes to 0 here, and only the
  // zero-checking variant lifts it to 1.
  EXPECT_EQ(DivideMaxHp(v, 3), 13u);
  EXPECT_EQ(DivideMaxHp(v, 0), 40u) << "n = 0 divides as the handheld does";
  EXPECT_EQ(DivideMaxHPZeroCheck(v, 0), 40u);
  EXPECT_EQ(DivideMaxHPZeroCheck(v, 64), 1u) << "at least 1";
  EXPECT_EQ(DivideMaxHp(v, 64), 0u);

  struct Row {
    u32 form, weather;
    s32 want;
  } rows[] = {
      {0, BTL_WEATHER_HAIL, 2},      {2, BTL_WEATHER_HAIL, 2}, {0, BTL_WEATHER_SANDSTORM, 2},
      {2, BTL_WEATHER_SANDSTORM, 0},  // a ground type
      {0, BTL_WEATHER_SUN, 0},       {0, BTL_WEATHER_RAIN, 0}, {0, 0, 0},
  };
  // A sixteenth of 40 is 2. Form 2 is spared by the sandstorm through its ground type but not by
  // hail, and sun, rain and clear weather do no damage.
  for (const Row &r : rows)
    EXPECT_EQ(BtlCalc_GetWeatherDamage(Alone(SP_FORMS, r.form), r.weather), r.want) << "form " << r.form << " in weather " << r.weather;
  u32 small = 5;
  SetParam(0, P_MAX_HP, small);
  EXPECT_EQ(BtlCalc_GetWeatherDamage(Vren(0), BTL_WEATHER_HAIL), 1) << "a sixteenth of 5, at least 1";
  // Base experience 64 at level 20; a negative bonus is added back.
  EXPECT_EQ(CalcBaseExpGain(Vren(0), 0), 256u);
  // A positive bonus changes nothing here, so only the negative one below moves the result.
  EXPECT_EQ(CalcBaseExpGain(Vren(0), 7), 256u);
  EXPECT_EQ(CalcBaseExpGain(Vren(0), -7), 263u);
}

// Every kit trainer's prize base is 8.
TEST_F(BattleCalc, MoneyByTrainersPartiesAndProgress) {
  BtlSetup setup{};
  VoskParty *parties[4] = {};
  for (u32 i = 0; i < 4; i++) parties[i] = VoskParty_Create(0);
  // The prize is base x level of the last creature x 4, so this party counts with level 12 and not
  // 30: 8 x 12 x 4 = 384. Slot 3 adds 8 x 5 x 4 = 160.
  Fill(parties[1], {{SP_FIGHTING, 30, 40, {1}}, {SP_FIGHTING, 12, 40, {1}}});
  Fill(parties[3], {{SP_FIGHTING, 5, 40, {1}}});
  // Slot 2 is on the player's side. Its high level would stand out in the sum if it were counted.
  Fill(parties[2], {{SP_FIGHTING, 50, 40, {1}}});
  TrainerBattleSetup trainer{};
  trainer.trainerId = 10;
  setup.battleType = BTL_KIND_TRAINER;
  for (u32 i = 0; i < 4; i++) setup.trainers[i] = &trainer, setup.parties[i] = parties[i];
  EXPECT_EQ(BtlCalc_GetPrizeMoney(&setup), 8 * 12 * 4 + 8 * 5 * 4) << "the opposing slots, each by its last creature";
  setup.parties[3] = nullptr;
  EXPECT_EQ(BtlCalc_GetPrizeMoney(&setup), 8 * 12 * 4) << "a slot without a party gives nothing";
  // Party 0 was created but never filled, so it serves as the empty one.
  setup.parties[3] = parties[0];
  EXPECT_EQ(BtlCalc_GetPrizeMoney(&setup), 8 * 12 * 4) << "an empty party gives nothing";
  setup.battleType = BTL_KIND_WILD;
  EXPECT_EQ(BtlCalc_GetPrizeMoney(&setup), 0);
  // Freed through the local array, which still holds each party once. The setup's slots name party
  // 0 twice by now and no longer name party 3.
  for (VoskParty *p : parties) QJL_HeapFree(p);

  Start(BTL_KIND_WILD, BTL_STYLE_SINGLE, {{SP_FIGHTING, 20, 40, {1}}, {SP_FIGHTING, 33, 0, {1}}, {SP_FIGHTING, 9, 40, {1}}},
        {{SP_FIGHTING, 20, 40, {1}}});
  const BattleParty *own = GetPartyData(&w_.serverCon, 0);
  // The multiplier by progress. The loss is highest level x 4 x multiplier: the fainted level 33
  // gives 33 x 4 x 2 = 264 at progress 0 and 3960 at progress 8.
  const u8 rows[9] = {2, 4, 6, 9, 12, 16, 20, 25, 30};
  for (u32 progress = 0; progress < 9; progress++)
    EXPECT_EQ(BtlCalc_GetLostMoney(progress, own), (s32)(33 * 4 * rows[progress])) << "the highest level, fainted or not";
  EXPECT_EQ(BtlCalc_GetLostMoney(200, own), 33 * 4 * 30) << "progress past the table reads its last row";
  EXPECT_EQ(BtlCalc_GetLostMoney(0, nullptr), 1 * 4 * 2) << "no party counts as level 1";
}

TEST_F(BattleCalc, StylesAndTrainerClasses) {
  // Indexed by style. With a party of five, style 3 has three creatures on the field but only one
  // in front; the other styles count all five.
  const u32 front[4] = {1, 2, 3, 1}, onField[4] = {5, 5, 5, 3};
  for (u32 style = 0; style < 4; style++) {
    EXPECT_EQ(BtlCalc_IsDoubleOrTripleStyle(style), style == 1 || style == 2) << style;
    EXPECT_EQ(BtlCalc_GetFrontPosCount(style), front[style]) << style;
    EXPECT_EQ(GetNumVrensOnField(style, 5), onField[style]) << style;
  }
  // Kit classes 10-38 are special, of music group (class - 10) % 16.
  struct Row {
    u32 trainerClass;
    bool gym, elite, boss;
  } rows[] = {{10, true, false, true}, {26, true, false, true}, {11, false, true, true},
              {12, false, false, false}, {89, false, false, true}, {0, false, false, false}};
  // The double negation makes any nonzero answer count as true. Classes 10 and 26 are both group 0
  // and so gym leaders, 11 is group 1, and 89 is a boss although it lies outside 10-38.
  for (const Row &r : rows) {
    EXPECT_EQ(!!BtlCalc_IsGymLeaderClass(r.trainerClass), r.gym) << r.trainerClass;
    EXPECT_EQ(!!BtlCalc_IsEliteFourClass(r.trainerClass), r.elite) << r.trainerClass;
    EXPECT_EQ(!!BtlCalc_IsBossTrainerClass(r.trainerClass), r.boss) << r.trainerClass;
  }
}

TEST_F(BattleCalc, SixIdsPackFiveBitsEach) {
  const u8 ids[6] = {1, 2, 3, 31, 23, 0};
  const u32 packed = BtlCalc_PackVrenIDs(ids);
  // Id n starts at bit 5 x n, and the last id, 0, adds nothing to the word.
  EXPECT_EQ(packed, 1u | 2u << 5 | 3u << 10 | 31u << 15 | 23u << 20);
  u8 back[6];
  BtlCalc_UnpackVrenIDs(packed, back);
  EXPECT_EQ(std::vector<u8>(back, back + 6), std::vector<u8>(ids, ids + 6));
  // 0x3F has six bits. Without the mask the sixth would fall into the second id and turn its 0
  // into 1.
  const u8 wide[6] = {0x3F, 0, 0, 0, 0, 0};
  EXPECT_EQ(BtlCalc_PackVrenIDs(wide), 31u) << "an id keeps its 5 bits";
}

// Move 1's target kind is set by each row (byte 20 of its record).
TEST_F(BattleCalc, TheAutomaticTargetByKindAndStyle) {
  enum : u16 { MOVE = 1, CURSE = 174 };
  Start(BTL_KIND_WILD, BTL_STYLE_SINGLE, {{SP_FIGHTING, 20, 40, {MOVE}}}, {{SP_FIGHTING, 20, 40, {MOVE}}});
  // The position expected for each target kind: 0 is the user, 1 the foe, and 6 is neither of
  // them.
  const u8 single[10] = {1, 0, 6, 1, 1, 1, 6, 0, 6, 1};
  for (u8 kind = 0; kind < 10; kind++) {
    MoveData(MOVE)[20] = kind;
    EXPECT_EQ(DecideMoveTargetAuto(&w_, &w_.serverCon, Vren(0), MOVE), single[kind]) << "kind " << (u32)kind;
  }
  // Kind 0 would aim at the foe, as the first entry above shows, so the answer 0 comes from the
  // move itself.
  MoveData(CURSE)[20] = 0;
  EXPECT_EQ(DecideMoveTargetAuto(&w_, &w_.serverCon, Vren(0), CURSE), 0) << "curse aims at its user unless a ghost uses it";
  EXPECT_EQ(BattleRandom(1u << 31), Draw(1u << 31)) << "a single battle draws nothing";

  // Doubles: a foe at random among the living ones, else a position.
  for (u64 seed = 1; seed <= 12; seed++) {
    SCOPED_TRACE(seed);
    Drop();
    Start(BTL_KIND_WILD, BTL_STYLE_DOUBLE, {{SP_FIGHTING, 20, 40, {MOVE}}, {SP_FIGHTING, 20, 40, {MOVE}}},
          {{SP_FIGHTING, 20, 40, {MOVE}}, {SP_FIGHTING, 20, 40, {MOVE}}}, seed);
    BattleVren *user = GetClientVrenData(&w_.serverCon, 0, 0);
    const u32 own = VrenIDToBattlePos(&w_, &w_.serverCon, GetVrenID(user));
    u8 foes[6];
    ASSERT_EQ(ExpandPosFlags(&w_, (u16)(0x100 + own), foes), 2u);
    MoveData(MOVE)[20] = 0;
    EXPECT_EQ(DecideMoveTargetAuto(&w_, &w_.serverCon, user, MOVE), foes[Draw(2)]);
    // The client's pick is checked against a copy of the generator, so the twin behind Draw stays
    // where it is. The saved state is the room the call needs to put the server's generator back.
    MATHRandContext32 saved, peek = rng_;
    const u8 pick = DecideMoveTargetAutoForClient(&w_, &w_.serverCon, user, MOVE, &saved);
    EXPECT_EQ(pick, foes[MATH_Rand32(&peek, 2)]);
    EXPECT_EQ(BattleRandom(1000), Draw(1000)) << "the client's decision leaves the server's sequence alone";
    SetParam(GetVrenID(VoskCon_GetPosVren(&w_.serverCon, foes[0])), P_HP, 0);
    EXPECT_EQ(DecideMoveTargetAuto(&w_, &w_.serverCon, user, MOVE), foes[1]) << "the one living foe";
    // A single candidate still costs a draw, so the twin makes one too. Without it the next
    // comparison would be a draw behind.
    Draw(1);
    SetParam(GetVrenID(VoskCon_GetPosVren(&w_.serverCon, foes[1])), P_HP, 0);
    EXPECT_EQ(DecideMoveTargetAuto(&w_, &w_.serverCon, user, MOVE), foes[Draw(2)]) << "no foe standing: a position";
    MoveData(MOVE)[20] = 7;
    EXPECT_EQ(DecideMoveTargetAuto(&w_, &w_.serverCon, user, MOVE), own);
    MoveData(MOVE)[20] = 5;
    EXPECT_EQ(DecideMoveTargetAuto(&w_, &w_.serverCon, user, MOVE), BTL_POS_NONE);
    // Kinds 7 and 5 were settled without a draw, so both generators still agree.
    EXPECT_EQ(BattleRandom(1000), Draw(1000));
  }
}

} // namespace btl_calc_test
