// The film studio's battles: the rules file, scene finding, staging, the
// score and the audience. The rules file is outside input: values past its
// end read 0 (lines -1), a file shorter than its last scene record holds no
// scenes, and reaction rows, turn lines and grade groups past their tables
// read none. The audience's leaving draw takes no more members than are
// present, so it always ends.
#include "m2/btl_client_studio.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m2/btl_client.h"
#include "m2/btl_main.h"
#include "m2/btl_setup.h"
#include "m2/main.h"

namespace QZ_NS {

// {state, step toward 17, toward 0, toward 2/32/34, toward 16/18, toward 1/33}.
QZ_MACHDATA static u32 sStudioTransitions[STUDIO_TRANSITION_ROWS][6] = {};
QZ_ASSET(QZ_GAME_CODE, "btl_client_studio_sStudioTransitions", sStudioTransitions, "u32")
// {sound for an audience of at most 11, sound for a larger one}, by reaction.
QZ_MACHDATA static u32 sAudienceSE[STUDIO_AUDIENCE_SE_ROWS][2] = {};
QZ_ASSET(QZ_GAME_CODE, "btl_client_studio_sAudienceSE", sAudienceSE, "u32")
// {smallest size, largest size, base, random range} of the members that leave.
QZ_MACHDATA static u8 sAudienceLeave[STUDIO_AUDIENCE_LEAVE_ROWS][4] = {};
QZ_ASSET(QZ_GAME_CODE, "btl_client_studio_sAudienceLeave", sAudienceLeave, "u8")
// {reaction to positive, to negative, to zero choice points}, by scene row.
QZ_MACHDATA static u32 sReactions[STUDIO_REACTION_ROWS][3] = {};
QZ_ASSET(QZ_GAME_CODE, "btl_client_studio_sReactions", sReactions, "u32")

namespace {

constexpr s16 kFameBonus[STUDIO_FAME_LEVELS] = {0, 1, 5, 10, 15};
constexpr u8 kGradeMsgGroups[STUDIO_GRADE_GROUPS] = {0, 0, 0, 1, 2};

enum : u32 {
  MSG_PER_GROUP = 15,
  MSG_AFTER_CHOICE = 5,
  MSG_PAST_PLANNED = 9,
  MSG_RESULT_OK = 10,
  MSG_RESULT_BAD = 11,
  MSG_RESULT_GOOD = 12,
  MSG_FIRST_TURN = 13,
  AUDIENCE_IDLE_FRAMES = 300,
  AUDIENCE_REACT_FRAMES = 400,
  TOTAL_MAX = 9999,
};
constexpr s32 TOTAL_MIN = -9998;

// The engine's numbers; a range of 0 draws nothing.
u32 Random(u32 range) { return range ? QJL_RandomLC(range) : 0; }

s32 Read(const StudioRules *r, u32 at, s32 past) {
  if (!r || !r->data || at + 2 > r->size) return past;
  return (s16)(r->data[at] | r->data[at + 1] << 8);
}

u32 Present(u32 mask) { return (u32)__builtin_popcount(mask & ((1u << STUDIO_AUDIENCE_MEMBERS) - 1)); }

} // namespace

// ---------------------------------------------------------------- the rules file

s32 StudioRules_Get(const StudioRules *rules, u32 at) { return Read(rules, at, 0); }

u32 StudioRules_GetSceneCount(const StudioRules *rules) {
  return rules && rules->data && rules->size >= STUDIO_RULES_SIZE ? (u32)STUDIO_RULES_SCENES : 0u;
}

s32 StudioRules_GetSceneValue(const StudioRules *rules, u32 scene, u32 index) {
  if (scene >= StudioRules_GetSceneCount(rules) || index >= STUDIO_SCENE_VALUES) return -1;
  return Read(rules, STUDIO_RULES_SCENES_AT + scene * STUDIO_RULES_SCENE_SIZE + 2 * index, -1);
}

s32 StudioRules_GetChoiceValue(const StudioRules *rules, u32 scene, u32 choice, u32 field) {
  if (choice >= STUDIO_CHOICES || field >= STUDIO_CHOICE_VALUES) return -1;
  return StudioRules_GetSceneValue(rules, scene, STUDIO_SCENE_CHOICES + choice * STUDIO_CHOICE_VALUES + field);
}

s32 StudioRules_GetTurnLine(const StudioRules *rules, u32 turn, BOOL after) {
  if (turn >= STUDIO_RULES_TURN_LINES) return -1;
  return Read(rules, (after ? STUDIO_RULES_LINES_AFTER_AT : STUDIO_RULES_LINES_BEFORE_AT) + 2 * turn, -1);
}

s32 StudioRules_GetTurnEvent(const StudioRules *rules, u32 turn) {
  for (u32 i = 0; i < STUDIO_RULES_TURN_EVENTS; i++) {
    const u32 at = STUDIO_RULES_TURN_EVENTS_AT + 4 * i;
    if (Read(rules, at, -1) == (s32)turn) return Read(rules, at + 2, -1);
  }
  return -1;
}

// ---------------------------------------------------------------- scenes

s32 Studio_FindScene(const StudioRules *rules, const StudioRecord *record, u32 turn, s32 outcome) {
  const u32 count = StudioRules_GetSceneCount(rules);
  auto value = [rules](u32 s, u32 i) { return StudioRules_GetSceneValue(rules, s, i); };
  s32 found = -1;
  for (u32 s = 0; s < count; s++) {
    if (value(s, STUDIO_SCENE_TURN) != (s32)turn) continue;
    const s32 needs = value(s, STUDIO_SCENE_NEEDS_CHOICE), kind = value(s, STUDIO_SCENE_KIND);
    if ((needs == -1 && kind == -1) || needs == (s32)record->lastChoice) found = (s32)s;
  }
  if (turn == STUDIO_TURN_OTHER_END)
    for (u32 s = 0; s < count; s++)
      if (value(s, STUDIO_SCENE_TURN) == (s32)turn && value(s, STUDIO_SCENE_KIND) == outcome) found = (s32)s;
  // The triggers find each scene once.
  const struct {
    s32 kind;
    u16 value;
  } triggers[] = {{STUDIO_KIND_FAINTED, record->faintedSpecies}, {STUDIO_KIND_FIRST_MOVE, record->firstMove}};
  for (const auto &t : triggers) {
    if (found >= 0) break;
    for (u32 s = 0; s < count; s++)
      if (!(record->played & 1u << s) && value(s, STUDIO_SCENE_KIND) == t.kind &&
          value(s, STUDIO_SCENE_VALUE) == (s32)t.value)
        found = (s32)s;
  }
  return found;
}

u32 Studio_DecideEnding(const StudioRules *rules, u32 scene) {
  if ((s32)scene == StudioRules_Get(rules, STUDIO_RULES_GOOD_SCENE_AT)) return 1;
  return StudioRules_GetSceneValue(rules, scene, STUDIO_SCENE_POINTS) < (s32)STUDIO_GOOD_POINTS ? 0 : 2;
}

BOOL Studio_IsStateReached(const StudioRules *rules, const StudioRecord *record) {
  if (record->scene < 0 || record->lineIndex >= STUDIO_SCENE_LINES) return TRUE;
  const s32 target = StudioRules_GetSceneValue(rules, (u32)record->scene, STUDIO_SCENE_TARGETS + record->lineIndex);
  return target == -1 || target == (s32)record->staging;
}

void Studio_ClearSceneTriggers(StudioRecord *record) {
  record->firstMove = 0;
  record->faintedSpecies = 0;
}

u32 Studio_GetNextState(u32 state, s32 target) {
  u32 column;
  switch (target) {
    case 17: column = 1; break;
    case 0: column = 2; break;
    case 2: case 32: case 34: column = 3; break;
    case 16: case 18: column = 4; break;
    case 1: case 33: column = 5; break;
    default: return 0;
  }
  for (const auto &row : sStudioTransitions)
    if (row[0] == state) return row[column];
  return 0;
}

u32 Studio_ApplyStagingStep(u32 step, u32 state, u32 effects[2]) {
  const u32 low = state & 0x0F, high = state & 0xF0;
  effects[0] = effects[1] = 0;
  switch (step) {
    case 1: effects[0] = 664; return low | 16;
    case 2: effects[0] = 660; return high | 1;
    case 3: effects[0] = 665; return low;
    case 4: effects[0] = 661; return high;
    case 5: effects[0] = 666; return low | 32;
    case 6: effects[0] = 667; return high | 2;
    case 7: effects[0] = 664; effects[1] = 668; return low | 16;
    case 8: effects[0] = 669; return high | 1;
    default: return state;
  }
}

// ---------------------------------------------------------------- score

u32 Studio_GetFameBonus(u32 level) { return level < STUDIO_FAME_LEVELS ? (u32)kFameBonus[level] : 0; }

void StudioScore_AddFamePoints(StudioScore *score, u32 level) {
  score->famePoints = (s16)(score->famePoints + (s16)Studio_GetFameBonus(level));
  score->fameCount++;
}

u32 Studio_GetReaction(u32 row, u32 column) {
  return row < STUDIO_REACTION_ROWS && column < 3 ? sReactions[row][column] : STUDIO_REACTION_NONE;
}

u32 StudioScore_AddChoicePoints(StudioScore *score, const StudioRules *rules, u32 scene, u32 choice) {
  const s32 points = scene < StudioRules_GetSceneCount(rules)
                         ? StudioRules_GetChoiceValue(rules, scene, choice, STUDIO_CHOICE_POINTS)
                         : 0;
  score->choicePoints = (s16)(score->choicePoints + points);
  score->choiceCount++;
  const u32 column = points > 0 ? 0 : points < 0 ? 1 : 2;
  score->lastResult = points > 0 ? 1 : points < 0 ? 3 : 2;
  return Studio_GetReaction((u32)StudioRules_GetSceneValue(rules, scene, STUDIO_SCENE_REACTION_ROW), column);
}

void StudioScore_AddScenePoints(StudioScore *score, const StudioRules *rules, u32 scene) {
  score->lastScene = (u8)scene;
  if (scene < StudioRules_GetSceneCount(rules))
    score->scenePoints = (s16)(score->scenePoints + StudioRules_GetSceneValue(rules, scene, STUDIO_SCENE_POINTS));
}

void StudioScore_SetTurnPoints(StudioScore *score, const StudioRules *rules, u32 turnCounter) {
  s32 d = StudioRules_Get(rules, STUDIO_RULES_PLANNED_TURNS_AT) - (s32)turnCounter;
  if (d < 0) d = -d;
  score->turnPoints = (s16)(d < 5 ? 5 - d : 0);
  score->turnCount = (u8)turnCounter;
}

s32 StudioScore_CalcTotal(StudioScore *score, const StudioRules *rules, u32 grade) {
  s32 sum = score->turnPoints + score->famePoints + score->scenePoints + score->choicePoints;
  if (sum == 0) sum = 1;
  score->multiplier = (s16)StudioRules_Get(rules, STUDIO_RULES_MULTIPLIER_AT);
  score->grade = (s16)grade;
  s64 total = (s64)sum * score->multiplier * score->grade;
  if (total > TOTAL_MAX) total = TOTAL_MAX;
  if (total < TOTAL_MIN) total = TOTAL_MIN;
  score->total = (s32)total;
  return score->total;
}

u32 Studio_GetMsgBase(u32 group) { return group < STUDIO_GRADE_GROUPS ? kGradeMsgGroups[group] * MSG_PER_GROUP : 0; }

u32 Studio_GetTurnMsgId(StudioScore *score, const StudioRules *rules, u32 turnCounter, u32 group) {
  const u32 base = Studio_GetMsgBase(group);
  if (score->lastResult >= 1 && score->lastResult <= 3) {
    const u32 id = base + MSG_AFTER_CHOICE + score->lastResult;
    score->lastResult = 0;
    return id;
  }
  if (StudioRules_Get(rules, STUDIO_RULES_PLANNED_TURNS_AT) < (s32)turnCounter) return base + MSG_PAST_PLANNED;
  if (turnCounter == 0) return base + MSG_FIRST_TURN + Random(2);
  return base + Random(6);
}

u32 Studio_GetResultMsgId(const StudioRules *rules, u32 scene, u32 group) {
  const s32 points =
      scene < StudioRules_GetSceneCount(rules) ? StudioRules_GetSceneValue(rules, scene, STUDIO_SCENE_POINTS) : 0;
  const u32 base = Studio_GetMsgBase(group);
  if (points > (s32)STUDIO_GOOD_POINTS) return base + MSG_RESULT_GOOD;
  return base + (points >= 0 ? MSG_RESULT_OK : MSG_RESULT_BAD);
}

// ---------------------------------------------------------------- the audience

void Studio_InitAudience(StudioAudience *audience, u32 size, u32 mask) {
  *audience = {};
  audience->size = (u16)size;
  audience->mask = mask & ((1u << STUDIO_AUDIENCE_MEMBERS) - 1);
}

void Studio_InitAudienceTimers(StudioAudience *audience) {
  for (u32 i = 0; i < STUDIO_AUDIENCE_MEMBERS; i++)
    audience->timers[i] = (audience->mask & 1u << i) ? (u16)Random(AUDIENCE_IDLE_FRAMES) : 0;
}

u32 Studio_UpdateAudienceTimers(StudioAudience *audience) {
  u32 ranOut = 0;
  for (u32 i = 0; i < STUDIO_AUDIENCE_MEMBERS; i++)
    if (audience->timers[i] && --audience->timers[i] == 0) ranOut |= 1u << i;
  return ranOut;
}

u32 Studio_GetAudienceSE(const StudioAudience *audience, u32 reaction) {
  if (reaction >= STUDIO_AUDIENCE_SE_ROWS) return 0;
  return sAudienceSE[reaction][audience->size > STUDIO_AUDIENCE_LARGE ? 1 : 0];
}

u32 Studio_ReactAudience(StudioAudience *audience, u32 reaction) {
  for (u32 i = 0; i < STUDIO_AUDIENCE_MEMBERS; i++)
    if (audience->mask & 1u << i) audience->timers[i] = (u16)(AUDIENCE_REACT_FRAMES + Random(AUDIENCE_IDLE_FRAMES));
  return Present(audience->mask) ? Studio_GetAudienceSE(audience, reaction) : 0;
}

u32 Studio_AudienceLeave(StudioAudience *audience) {
  u32 row = 0;
  for (u32 r = 0; r < STUDIO_AUDIENCE_LEAVE_ROWS; r++)
    if (audience->size >= sAudienceLeave[r][0] && audience->size <= sAudienceLeave[r][1]) row = r;
  u32 n = sAudienceLeave[row][2] + Random(sAudienceLeave[row][3]);
  const u32 present = Present(audience->mask);
  if (n > present) n = present;
  for (u32 left = 0; left < n; left++) {
    // The k-th member still present leaves.
    u32 k = Random(present - left);
    for (u32 i = 0; i < STUDIO_AUDIENCE_MEMBERS; i++) {
      if (!(audience->mask & 1u << i)) continue;
      if (k-- == 0) {
        audience->mask &= ~(1u << i);
        audience->timers[i] = 0;
        break;
      }
    }
  }
  return n;
}

u32 Studio_ReactToScenePoints(StudioAudience *audience, s32 points) {
  if (points < 0) {
    Studio_AudienceLeave(audience);
    return Studio_ReactAudience(audience, STUDIO_REACTION_LOW_SCENE);
  }
  if (points > (s32)STUDIO_GOOD_POINTS) return Studio_ReactAudience(audience, STUDIO_REACTION_HIGH_SCENE);
  return 0;
}

// ---------------------------------------------------------------- the client's audience
// The members' icons are the view's; they animate at once.

enum : u32 { STUDIO_SCREENING = 2 };

static BOOL Screening(const BattleClient *client) {
  return client->clientId == 0 && GetStudioMode(client->mainModule) == STUDIO_SCREENING;
}

void Studio_InitClientAudience(BattleClient *client) {
  if (!Screening(client)) return;
  const BtlSetup *setup = client->mainModule->setup;
  Studio_InitAudience(&client->audience, setup->studioAudienceSize, setup->studioAudienceMask);
  Studio_InitAudienceTimers(&client->audience);
}

void Studio_UpdateAudience(BattleClient *client) {
  if (Screening(client)) Studio_UpdateAudienceTimers(&client->audience);
}

} // namespace QZ_NS
