// The film studio's battles: the rules file's bounds and the kit's film that
// serves its other readers, scene finding, staging, the score and ending, and
// the audience whose leaving draw never takes more than are present.
#include <cstring>
#include <vector>

#include "kit_studio_rules.h"
#include "m2_test.h"
#include "m2/arc.h"
#include "m2/btl_client.h"
#include "m2/btl_client_studio.h"
#include "m2/btl_main.h"
#include "m2/btl_setup.h"
#include "m2/btl_result.h"
#include "m2/btl_studio_cutin.h"
#include "m2/heap.h"
#include "m2/main.h"

using namespace QZ_NS;

namespace btlstudio {

using m2test::M2Test;
using m2kit::StudioRulesFile;
using m2kit::StudioRulesSpec;
using m2kit::StudioSceneSpec;

s32 Word(const std::vector<u8> &b, u32 at) { return (s16)(b[at] | b[at + 1] << 8); }

class StudioRig : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    SystemInit();
    QJLAppInit();
    PortGame_PinLC();
  }
  StudioRules Rules(const std::vector<u8> &file) { return {file.data(), (u32)file.size()}; }
};

TEST_F(StudioRig, TheKitFilmServesEveryReader) {
  UseKitArchive("a/2/6/9");
  const u32 size = QJL_ArcSysGetDataLength((ARCID)269, 1);
  ASSERT_GE(size, (u32)STUDIO_RULES_SIZE);
  u8 *data = (u8 *)QJL_ArcSysReadHeapNew((ARCID)269, 1, 0);
  ASSERT_NE(data, nullptr);
  const std::vector<u8> file(data, data + size);
  QJL_HeapFree(data);
  // The film data the studio's event reads: co-star class 30 + f, showing music 1300 + f.
  EXPECT_EQ(Word(file, 24), 31);
  EXPECT_EQ(Word(file, 38), 1301);
  EXPECT_EQ(Word(file, 44), 9);
  // The result unit's rule: the foes down within 30 turns.
  EXPECT_EQ(Word(file, STUDIO_RULE_KIND_AT), 1);
  EXPECT_EQ(Word(file, STUDIO_RULE_COUNT_AT), 30);
  const StudioRules r = Rules(file);
  EXPECT_EQ(StudioRules_GetSceneCount(&r), (u32)STUDIO_RULES_SCENES);
  EXPECT_EQ(StudioRules_Get(&r, STUDIO_RULES_MULTIPLIER_AT), 3);
  EXPECT_EQ(StudioRules_GetTurnEvent(&r, 2), 5);
  EXPECT_EQ(StudioRules_GetTurnEvent(&r, 3), -1);
  EXPECT_EQ(StudioRules_GetTurnLine(&r, 0, FALSE), 3);
  EXPECT_EQ(StudioRules_GetTurnLine(&r, 0, TRUE), 4);
  // Two scenes: the first at turn 1 with choices, the good ending with a cut-in.
  StudioRecord rec{};
  EXPECT_EQ(Studio_FindScene(&r, &rec, 1, 0), 0);
  EXPECT_EQ(Studio_FindScene(&r, &rec, 100, 0), 1);
  EXPECT_EQ(Studio_FindScene(&r, &rec, 2, 0), -1);
  EXPECT_EQ(StudioRules_GetChoiceValue(&r, 0, 1, STUDIO_CHOICE_FIELD), 6);
  EXPECT_EQ(StudioRules_GetChoiceValue(&r, 1, 0, STUDIO_CHOICE_LINE), -1);
  EXPECT_EQ(Studio_DecideEnding(&r, 1), 1u);
  EXPECT_TRUE(ZuridovuCutin_HasCutin(file.data(), 1, 0));
  EXPECT_FALSE(ZuridovuCutin_HasCutin(file.data(), 0, 0));
}

TEST_F(StudioRig, ShortFilesAndPastTheTablesReadNone) {
  StudioRulesSpec spec;
  spec.multiplier = 4;
  spec.before[19] = 77;
  StudioSceneSpec s;
  s.turn = 1;
  s.reactionRow = 7;
  s.choices[0] = {30, 31, -1, -1, 5, 0};
  spec.scenes = {s};
  std::vector<u8> file = StudioRulesFile(spec);
  const StudioRules whole = Rules(file);
  StudioRecord rec{};
  EXPECT_EQ(Studio_FindScene(&whole, &rec, 1, 0), 0);
  EXPECT_EQ(StudioRules_GetTurnLine(&whole, 19, FALSE), 77);
  EXPECT_EQ(StudioRules_GetTurnLine(&whole, 20, FALSE), -1);
  // A reaction row past the table gives none, though the points count.
  StudioScore score{};
  EXPECT_EQ(StudioScore_AddChoicePoints(&score, &whole, 0, 0), (u32)STUDIO_REACTION_NONE);
  EXPECT_EQ(score.choicePoints, 5);
  for (u32 column = 0; column < 3; column++) EXPECT_EQ(Studio_GetReaction(5, column), 0u);
  EXPECT_NE(Studio_GetReaction(4, 0), 0u);
  // Grade groups: 0, 0, 0, 1, 2 times 15; past 4 none.
  const u32 bases[] = {0, 0, 0, 15, 30, 0, 0};
  for (u32 g = 0; g < 7; g++) EXPECT_EQ(Studio_GetMsgBase(g), bases[g]) << g;

  // A byte short of the last scene record: the header reads, no scene does.
  file.pop_back();
  const StudioRules cut = Rules(file);
  EXPECT_EQ(StudioRules_GetSceneCount(&cut), 0u);
  EXPECT_EQ(Studio_FindScene(&cut, &rec, 1, 0), -1);
  EXPECT_EQ(StudioRules_GetSceneValue(&cut, 0, STUDIO_SCENE_TURN), -1);
  EXPECT_EQ(StudioRules_Get(&cut, STUDIO_RULES_MULTIPLIER_AT), 4);
  // Its scenes' points count nothing.
  StudioScore none0{};
  StudioScore_AddChoicePoints(&none0, &cut, 0, 0);
  StudioScore_AddScenePoints(&none0, &cut, 0);
  EXPECT_EQ(none0.choicePoints, 0);
  EXPECT_EQ(none0.scenePoints, 0);
  EXPECT_EQ(none0.lastResult, 2u);
  EXPECT_EQ(Studio_GetResultMsgId(&cut, 0, 0), 10u);
  // Shorter than the lines and events: none; nothing at all reads 0.
  const std::vector<u8> tinyFile(file.begin(), file.begin() + 50);  // the rules point into it
  const StudioRules tiny = Rules(tinyFile);
  EXPECT_EQ(StudioRules_GetTurnLine(&tiny, 0, FALSE), -1);
  EXPECT_EQ(StudioRules_GetTurnEvent(&tiny, 0), -1);
  const StudioRules none{nullptr, 0};
  EXPECT_EQ(StudioRules_Get(&none, STUDIO_RULES_MULTIPLIER_AT), 0);
  EXPECT_EQ(Studio_FindScene(&none, &rec, 1, 0), -1);
}

TEST_F(StudioRig, ScenesByTurnChoiceOutcomeAndTrigger) {
  auto scene = [](s16 turn, s16 needs, s16 kind, s16 value) {
    StudioSceneSpec s;
    s.turn = turn;
    s.needsChoice = needs;
    s.kind = kind;
    s.value = value;
    return s;
  };
  StudioRulesSpec spec;
  spec.scenes = {scene(3, -1, -1, -1),   // 0: turn 3
                 scene(3, 2, 0, -1),     // 1: turn 3 after the second choice
                 scene(-1, -1, 0, 25),   // 2: species 25 fainted
                 scene(-1, -1, 1, 33),   // 3: move 33 used first
                 scene(101, -1, 1, -1),  // 4: the other ending, outcome 1
                 scene(101, -1, -2, -1), // 5: the other ending, outcome -2
                 scene(100, -1, -1, -1)};
  const std::vector<u8> file = StudioRulesFile(spec);
  const StudioRules r = Rules(file);
  struct Case {
    u32 turn;
    s32 outcome;
    u8 lastChoice;
    u16 fainted, move;
    u32 played;
    s32 want;
  } cases[] = {
      {3, 0, 0, 0, 0, 0, 0},
      {3, 0, 2, 0, 0, 0, 1},         // the later match wins
      {3, 0, 0, 0, 0, 1u << 0, 0},   // played, still found by its turn
      {5, 0, 0, 25, 0, 0, 2},
      {5, 0, 0, 25, 0, 1u << 2, -1}, // a trigger finds a scene once
      {5, 0, 0, 0, 33, 0, 3},
      {5, 0, 0, 0, 33, 1u << 3, -1},
      {5, 0, 0, 25, 33, 0, 2},       // the species before the move
      {3, 0, 0, 25, 33, 0, 0},       // a turn's scene before either
      {101, 1, 0, 0, 0, 0, 4},
      {101, -2, 0, 0, 0, 0, 5},
      {101, 0, 0, 0, 0, 0, -1},
      {100, 0, 0, 0, 0, 0, 6},
      {4, 0, 0, 0, 0, 0, -1},
  };
  for (const Case &c : cases) {
    StudioRecord rec{};
    rec.lastChoice = c.lastChoice;
    rec.faintedSpecies = c.fainted;
    rec.firstMove = c.move;
    rec.played = c.played;
    EXPECT_EQ(Studio_FindScene(&r, &rec, c.turn, c.outcome), c.want)
        << "turn " << c.turn << " choice " << (u32)c.lastChoice << " played " << c.played;
  }
  StudioRecord rec{};
  rec.firstMove = 33;
  rec.faintedSpecies = 25;
  Studio_ClearSceneTriggers(&rec);
  EXPECT_EQ(Studio_FindScene(&r, &rec, 5, 0), -1);
}

TEST_F(StudioRig, EndingTotalTurnPointsAndMessages) {
  StudioRulesSpec spec;
  spec.goodScene = 2;
  spec.multiplier = 3;
  spec.plannedTurns = 8;
  for (s16 points : {59, 60, 10, 61, -1}) {
    StudioSceneSpec s;
    s.points = points;
    s.choices[0][4] = 5;
    s.choices[1][4] = 0;
    s.choices[2][4] = -2;
    spec.scenes.push_back(s);
  }
  const std::vector<u8> file = StudioRulesFile(spec);
  const StudioRules r = Rules(file);
  EXPECT_EQ(Studio_DecideEnding(&r, 0), 0u);  // 59
  EXPECT_EQ(Studio_DecideEnding(&r, 1), 2u);  // 60
  EXPECT_EQ(Studio_DecideEnding(&r, 2), 1u);  // the good ending, whatever its points
  EXPECT_EQ(Studio_DecideEnding(&r, 4), 0u);

  // Points 0 count as 1: 1 x 3 x 2.
  StudioScore score{};
  EXPECT_EQ(StudioScore_CalcTotal(&score, &r, 2), 6);
  EXPECT_EQ(score.multiplier, 3);
  EXPECT_EQ(score.grade, 2);
  score.scenePoints = 3000;
  EXPECT_EQ(StudioScore_CalcTotal(&score, &r, 2), 9999);
  score.scenePoints = -3000;
  EXPECT_EQ(StudioScore_CalcTotal(&score, &r, 2), -9998);

  const struct {
    u32 turns;
    s16 points;
  } turns[] = {{8, 5}, {11, 2}, {14, 0}, {5, 2}, {0, 0}};
  for (const auto &t : turns) {
    StudioScore_SetTurnPoints(&score, &r, t.turns);
    EXPECT_EQ(score.turnPoints, t.points) << t.turns;
    EXPECT_EQ(score.turnCount, t.turns);
  }

  // Choices by the sign of their points: the reaction's column, the result
  // and the next turn's message (base + 5 + result), then cleared.
  const struct {
    u32 choice, column, result;
  } choices[] = {{0, 0, 1}, {1, 2, 2}, {2, 1, 3}};
  for (const auto &c : choices) {
    StudioScore s{};
    EXPECT_EQ(StudioScore_AddChoicePoints(&s, &r, 0, c.choice), Studio_GetReaction(0, c.column)) << c.choice;
    EXPECT_EQ(s.lastResult, c.result);
    EXPECT_EQ(s.choiceCount, 1);
    EXPECT_EQ(Studio_GetTurnMsgId(&s, &r, 3, 4), 30 + 5 + c.result);
    EXPECT_EQ(s.lastResult, 0u);
    EXPECT_LT(Studio_GetTurnMsgId(&s, &r, 3, 4), 30u + 6);
  }
  StudioScore s{};
  EXPECT_EQ(Studio_GetTurnMsgId(&s, &r, 9, 3), 15u + 9);  // past the planned turns
  for (int i = 0; i < 8; i++) {
    const u32 first = Studio_GetTurnMsgId(&s, &r, 0, 3);
    EXPECT_TRUE(first == 15 + 13 || first == 15 + 14) << first;
  }
  // The result message by the ending scene's points.
  EXPECT_EQ(Studio_GetResultMsgId(&r, 3, 3), 15u + 12);  // 61
  EXPECT_EQ(Studio_GetResultMsgId(&r, 1, 3), 15u + 10);  // 60
  EXPECT_EQ(Studio_GetResultMsgId(&r, 4, 3), 15u + 11);  // -1
  StudioScore_AddScenePoints(&s, &r, 3);
  EXPECT_EQ(s.scenePoints, 61);
  EXPECT_EQ(s.lastScene, 3);
}

TEST_F(StudioRig, StagingWalksToItsTarget) {
  // Each step's effects and the nibble it sets, from state 0x21.
  const struct {
    u32 step, state, e0, e1;
  } steps[] = {{1, 0x11, 664, 0},   {2, 0x21, 660, 0}, {3, 0x01, 665, 0}, {4, 0x20, 661, 0},
               {5, 0x21, 666, 0},   {6, 0x22, 667, 0}, {7, 0x11, 664, 668}, {8, 0x21, 669, 0}};
  for (const auto &s : steps) {
    u32 effects[2];
    EXPECT_EQ(Studio_ApplyStagingStep(s.step, 0x21, effects), s.state) << s.step;
    EXPECT_EQ(effects[0], s.e0);
    EXPECT_EQ(effects[1], s.e1);
  }
  // From nothing to target 17 through the kit's transitions.
  StudioRulesSpec spec;
  StudioSceneSpec sc;
  sc.targets[0] = 17;
  spec.scenes = {sc};
  const std::vector<u8> file = StudioRulesFile(spec);
  const StudioRules r = Rules(file);
  StudioRecord rec{};
  rec.scene = 0;
  std::vector<u32> played;
  for (int i = 0; i < 8 && !Studio_IsStateReached(&r, &rec); i++) {
    const u32 step = Studio_GetNextState(rec.staging, 17);
    ASSERT_NE(step, 0u);
    u32 effects[2];
    rec.staging = Studio_ApplyStagingStep(step, rec.staging, effects);
    played.push_back(effects[0]);
  }
  EXPECT_EQ(rec.staging, 17u);
  EXPECT_EQ(played, (std::vector<u32>{664, 660}));
  EXPECT_EQ(Studio_GetNextState(0, 5), 0u);   // no such target
  EXPECT_EQ(Studio_GetNextState(99, 17), 0u); // no such row
  rec.lineIndex = 1;  // target -1
  rec.staging = 0;
  EXPECT_TRUE(Studio_IsStateReached(&r, &rec));
  rec.lineIndex = 10;  // past the lines: the choices' words are no target
  EXPECT_TRUE(Studio_IsStateReached(&r, &rec));
}

TEST_F(StudioRig, TheLeavingDrawTakesNoMoreThanArePresent) {
  // {size, present}: the kit's rows ask 5-7 of 20 and 30 of 23 or more.
  const struct {
    u32 size, mask, lo, hi;
  } cases[] = {
      {20, 0x000111, 3, 3},     // fewer present than the row asks
      {30, 0x3FFFFF, 22, 22},   // more than an audience holds
      {20, 0, 0, 0},            // nobody left to draw
      {8, 0x3FFFFF, 2, 3},
      {300, 0x3FFFFF, 1, 1},    // no row: row 0
  };
  for (const auto &c : cases) {
    StudioAudience a;
    Studio_InitAudience(&a, c.size, c.mask);
    Studio_ReactAudience(&a, 2);
    const u32 before = a.mask;
    const u32 n = Studio_AudienceLeave(&a);
    EXPECT_GE(n, c.lo) << c.size;
    EXPECT_LE(n, c.hi) << c.size;
    EXPECT_EQ((u32)__builtin_popcount(before & ~a.mask), n);
    EXPECT_EQ(a.mask & ~before, 0u);
    for (u32 i = 0; i < STUDIO_AUDIENCE_MEMBERS; i++)
      if (!(a.mask & 1u << i)) {
        EXPECT_EQ(a.timers[i], 0) << i;
      }
  }
}

TEST_F(StudioRig, TheAudienceReactsAndIdles) {
  StudioAudience a;
  Studio_InitAudience(&a, 11, 0x5);
  Studio_InitAudienceTimers(&a);
  for (u32 i = 0; i < STUDIO_AUDIENCE_MEMBERS; i++) {
    if (i == 0 || i == 2) {
      EXPECT_LT(a.timers[i], 300) << i;
    } else {
      EXPECT_EQ(a.timers[i], 0) << i;
    }
  }
  // Each timer runs out once, reported as its member's bit.
  a.timers[0] = 2;
  a.timers[2] = 1;
  EXPECT_EQ(Studio_UpdateAudienceTimers(&a), 0x4u);
  EXPECT_EQ(Studio_UpdateAudienceTimers(&a), 0x1u);
  EXPECT_EQ(Studio_UpdateAudienceTimers(&a), 0u);
  // Reactions: the small audience's sound up to 11, the large one's above;
  // the idle reaction is silent, and so is an empty hall.
  EXPECT_EQ(Studio_ReactAudience(&a, 3), 1603u);
  for (u32 i : {0u, 2u}) {
    EXPECT_GE(a.timers[i], 400);
    EXPECT_LT(a.timers[i], 700);
  }
  EXPECT_EQ(a.timers[1], 0);
  a.size = 12;
  EXPECT_EQ(Studio_ReactAudience(&a, 3), 1623u);
  EXPECT_EQ(Studio_ReactAudience(&a, 0), 0u);
  EXPECT_EQ(Studio_GetAudienceSE(&a, 9), 0u);
  // Scene points: below 0 sends members away, above 60 cheers, 60 is quiet.
  EXPECT_EQ(Studio_ReactToScenePoints(&a, 60), 0u);
  EXPECT_EQ(Studio_ReactToScenePoints(&a, 61), 1627u);
  Studio_InitAudience(&a, 3, 0x3);
  EXPECT_EQ(Studio_ReactToScenePoints(&a, -1), 1605u);
  EXPECT_EQ(__builtin_popcount(a.mask), 1);
  StudioAudience empty;
  Studio_InitAudience(&empty, 0, 0);
  EXPECT_EQ(Studio_ReactAudience(&empty, 3), 0u);
}

// Only a screening's client 0 has an audience: it comes from the setup at
// view setup and its idle timers run down frame by frame.
TEST_F(StudioRig, TheScreeningClientKeepsTheSetupsAudience) {
  enum : u32 { STUDIO_MODE_SHIFT = 3 };
  const struct {
    u32 mode, client;
    bool has;
  } cases[] = {{2, 0, true}, {2, 1, false}, {1, 0, false}, {0, 0, false}};
  for (const auto &c : cases) {
    BtlSetup setup{};
    setup.miscBits = (u16)(c.mode << STUDIO_MODE_SHIFT);
    setup.studioAudienceSize = 14;
    setup.studioAudienceMask = 0xE00003;  // two bits past the 22 members
    BtlMainWork work{};
    work.setup = &setup;
    BattleClient client{};
    client.mainModule = &work;
    client.clientId = (u8)c.client;
    Studio_InitClientAudience(&client);
    EXPECT_EQ(BattleClient_GetAudienceSize(&client), c.has ? 14u : 0u) << c.mode << "/" << c.client;
    EXPECT_EQ(BattleClient_GetAudienceMask(&client), c.has ? 0x200003u : 0u);
    if (!c.has) continue;
    client.audience.timers[0] = 2;
    client.audience.timers[1] = 0;
    Studio_UpdateAudience(&client);
    EXPECT_EQ(client.audience.timers[0], 1);
    EXPECT_EQ(client.audience.timers[1], 0);
  }
}

} // namespace btlstudio
