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
#include "m2/btl_client_exit.h"
#include "m2/btl_client_select.h"
#include "m2/btl_main.h"
#include "m2/btl_result.h"
#include "m2/btl_setup.h"
#include "m2/btl_string.h"
#include "m2/btl_studio_cutin.h"
#include "m2/btl_vren.h"
#include "m2/btlv_core.h"
#include "m2/btlv_core_ops.h"
#include "m2/btlv_effect.h"
#include "m2/main.h"
#include "m2/player_info.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"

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

// Indexed by fame level: level 3 earns 10 points, and Studio_GetFameBonus gives 0 for a level past
// the table.
constexpr s16 kFameBonus[STUDIO_FAME_LEVELS] = {0, 1, 5, 10, 15};
// The first three grade groups share message block 0. Group 3 starts at id 15 and group 4 at id
// 30, once multiplied by MSG_PER_GROUP.
constexpr u8 kGradeMsgGroups[STUDIO_GRADE_GROUPS] = {0, 0, 0, 1, 2};

// The MSG values are offsets inside a block of 15: 0 to 5 are ordinary turn lines, 6 to 8 follow a
// choice (5 plus a result of 1 to 3), 9 is for a film running long, 10 to 12 are results, and 13
// and 14 open the film.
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
// Kept out of the u32 enum above, which cannot hold a negative value.
constexpr s32 TOTAL_MIN = -9998;

// The engine's numbers; a range of 0 draws nothing.
u32 Random(u32 range) { return range ? QJL_RandomLC(range) : 0; }

// Values are signed 16-bit, low byte first: bytes 2C 01 read as 300 and FF FF as -1. Both bytes
// must lie inside the file, otherwise the caller's own value for a missing entry comes back.
s32 Read(const StudioRules *r, u32 at, s32 past) {
  if (!r || !r->data || at + 2 > r->size) return past;
  return (s16)(r->data[at] | r->data[at + 1] << 8);
}

// The mask is cut to the member bits first, so a stray high bit cannot raise the count.
u32 Present(u32 mask) { return (u32)__builtin_popcount(mask & ((1u << STUDIO_AUDIENCE_MEMBERS) - 1)); }

} // namespace

// ---------------------------------------------------------------- the rules file

s32 StudioRules_Get(const StudioRules *rules, u32 at) { return Read(rules, at, 0); }

// The count is all or nothing, so scene loops run zero times on a short file and scene getters
// give -1 without checking each record.
u32 StudioRules_GetSceneCount(const StudioRules *rules) {
  return rules && rules->data && rules->size >= STUDIO_RULES_SIZE ? (u32)STUDIO_RULES_SCENES : 0u;
}

// Both indexes are checked before the offset is built, so an index past its table gives -1 and
// does not land in a neighbouring record.
s32 StudioRules_GetSceneValue(const StudioRules *rules, u32 scene, u32 index) {
  if (scene >= StudioRules_GetSceneCount(rules) || index >= STUDIO_SCENE_VALUES) return -1;
  return Read(rules, STUDIO_RULES_SCENES_AT + scene * STUDIO_RULES_SCENE_SIZE + 2 * index, -1);
}

// A scene's choices lie one after another, each STUDIO_CHOICE_VALUES long. The field is checked
// here because one too large would read the next choice's values and still pass the scene's own
// range check.
s32 StudioRules_GetChoiceValue(const StudioRules *rules, u32 scene, u32 choice, u32 field) {
  if (choice >= STUDIO_CHOICES || field >= STUDIO_CHOICE_VALUES) return -1;
  return StudioRules_GetSceneValue(rules, scene, STUDIO_SCENE_CHOICES + choice * STUDIO_CHOICE_VALUES + field);
}

// The lines before and after a turn are two parallel tables of 16-bit ids, both indexed by turn.
s32 StudioRules_GetTurnLine(const StudioRules *rules, u32 turn, BOOL after) {
  if (turn >= STUDIO_RULES_TURN_LINES) return -1;
  return Read(rules, (after ? STUDIO_RULES_LINES_AFTER_AT : STUDIO_RULES_LINES_BEFORE_AT) + 2 * turn, -1);
}

// Each entry is four bytes, a turn and then its event. The first entry for the turn wins, and -1
// means the turn has none.
s32 StudioRules_GetTurnEvent(const StudioRules *rules, u32 turn) {
  for (u32 i = 0; i < STUDIO_RULES_TURN_EVENTS; i++) {
    const u32 at = STUDIO_RULES_TURN_EVENTS_AT + 4 * i;
    if (Read(rules, at, -1) == (s32)turn) return Read(rules, at + 2, -1);
  }
  return -1;
}

// ---------------------------------------------------------------- scenes

s32 Studio_FindScene(const StudioRules *rules, const StudioRecord *record, u32 turn, s32 outcome) {
  // Scenes are searched in three ways: by turn, then by outcome at the other-end turn, then by
  // trigger if nothing has been found. The loops do not stop at a match, so the last matching
  // scene of a pass wins.
  const u32 count = StudioRules_GetSceneCount(rules);
  auto value = [rules](u32 s, u32 i) { return StudioRules_GetSceneValue(rules, s, i); };
  s32 found = -1;
  for (u32 s = 0; s < count; s++) {
    if (value(s, STUDIO_SCENE_TURN) != (s32)turn) continue;
    const s32 needs = value(s, STUDIO_SCENE_NEEDS_CHOICE), kind = value(s, STUDIO_SCENE_KIND);
    // A scene with neither a needed choice nor a kind plays whenever its turn comes. Otherwise its
    // need must equal lastChoice, which holds the choice plus 1: a need of 2 asks for choice 1. A
    // scene with a kind but no need cannot match here, since lastChoice is not negative.
    if ((needs == -1 && kind == -1) || needs == (s32)record->lastChoice) found = (s32)s;
  }
  // At this turn a scene whose kind equals the outcome replaces the one found by turn alone, so
  // the specific ending beats the general one.
  if (turn == STUDIO_TURN_OTHER_END)
    for (u32 s = 0; s < count; s++)
      if (value(s, STUDIO_SCENE_TURN) == (s32)turn && value(s, STUDIO_SCENE_KIND) == outcome) found = (s32)s;
  // The triggers find each scene once.
  const struct {
    s32 kind;
    u16 value;
  } triggers[] = {{STUDIO_KIND_FAINTED, record->faintedSpecies}, {STUDIO_KIND_FIRST_MOVE, record->firstMove}};
  // Array order is priority: the fainted species is tried first, and the first move only when that
  // gave no scene.
  for (const auto &t : triggers) {
    if (found >= 0) break;
    for (u32 s = 0; s < count; s++)
      if (!(record->played & 1u << s) && value(s, STUDIO_SCENE_KIND) == t.kind &&
          value(s, STUDIO_SCENE_VALUE) == (s32)t.value)
        found = (s32)s;
  }
  return found;
}

// Returns 1 for the one scene the rules name as good, whatever its points, else 0 or 2 by points.
// Studio_PlayEndingBgm picks its music by these numbers. The cast keeps the comparison signed, so
// negative points count as low.
u32 Studio_DecideEnding(const StudioRules *rules, u32 scene) {
  if ((s32)scene == StudioRules_Get(rules, STUDIO_RULES_GOOD_SCENE_AT)) return 1;
  return StudioRules_GetSceneValue(rules, scene, STUDIO_SCENE_POINTS) < (s32)STUDIO_GOOD_POINTS ? 0 : 2;
}

// No scene, a line index past the table and a target of -1 all count as reached, so the scene goes
// on without staging effects.
BOOL Studio_IsStateReached(const StudioRules *rules, const StudioRecord *record) {
  if (record->scene < 0 || record->lineIndex >= STUDIO_SCENE_LINES) return TRUE;
  const s32 target = StudioRules_GetSceneValue(rules, (u32)record->scene, STUDIO_SCENE_TARGETS + record->lineIndex);
  return target == -1 || target == (s32)record->staging;
}

// Both triggers must go once a turn's scene search is over, or a later turn could start a scene
// from an old move or faint.
void Studio_ClearSceneTriggers(StudioRecord *record) {
  record->firstMove = 0;
  record->faintedSpecies = 0;
}

// Gives one step on the way, not the whole way: Studio_UpdateStaging asks again after each step
// until the target is met. The result is 0 for a target outside the cases or a state without a
// row.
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

// The state is two independent halves, the low and the high four bits, and each step replaces one
// half and keeps the other. From 0, step 1 gives 16 and step 2 then gives 17; step 3 takes 17 back
// to 1 and step 4 takes that to 0.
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
    // The one step with two effects. Studio_UpdateStaging tests the second only for being nonzero
    // and starts EFFECT_STAGING_SECOND itself, so the two numbers must stay equal.
    case 7: effects[0] = 664; effects[1] = 668; return low | 16;
    case 8: effects[0] = 669; return high | 1;
    default: return state;
  }
}

// ---------------------------------------------------------------- score

u32 Studio_GetFameBonus(u32 level) { return level < STUDIO_FAME_LEVELS ? (u32)kFameBonus[level] : 0; }

// The count rises even when the level earns 0 points.
void StudioScore_AddFamePoints(StudioScore *score, u32 level) {
  score->famePoints = (s16)(score->famePoints + (s16)Studio_GetFameBonus(level));
  score->fameCount++;
}

// Callers cast the row from a signed rule value, so a missing row of -1 becomes a huge number and
// fails the range check.
u32 Studio_GetReaction(u32 row, u32 column) {
  return row < STUDIO_REACTION_ROWS && column < 3 ? sReactions[row][column] : STUDIO_REACTION_NONE;
}

// Adds the choice's points, leaves the result for the next Studio_GetTurnMsgId, and returns the
// reaction for the caller to show. Each call scores again, so it must run once per choice.
u32 StudioScore_AddChoicePoints(StudioScore *score, const StudioRules *rules, u32 scene, u32 choice) {
  // Without the scene check, the getter's -1 for a missing scene would cost a point; here it
  // counts as 0.
  const s32 points = scene < StudioRules_GetSceneCount(rules)
                         ? StudioRules_GetChoiceValue(rules, scene, choice, STUDIO_CHOICE_POINTS)
                         : 0;
  score->choicePoints = (s16)(score->choicePoints + points);
  score->choiceCount++;
  // The two codes are ordered differently: the column runs positive, negative, zero, while
  // lastResult runs positive, zero, negative. So 3 points give column 0 and result 1, -2 points
  // give column 1 and result 3, and 0 points give column 2 and result 2.
  const u32 column = points > 0 ? 0 : points < 0 ? 1 : 2;
  score->lastResult = points > 0 ? 1 : points < 0 ? 3 : 2;
  return Studio_GetReaction((u32)StudioRules_GetSceneValue(rules, scene, STUDIO_SCENE_REACTION_ROW), column);
}

// The scene number is kept even when the rules hold no such scene, but points are added only for a
// real one, since the getter's -1 would otherwise be summed.
void StudioScore_AddScenePoints(StudioScore *score, const StudioRules *rules, u32 scene) {
  score->lastScene = (u8)scene;
  if (scene < StudioRules_GetSceneCount(rules))
    score->scenePoints = (s16)(score->scenePoints + StudioRules_GetSceneValue(rules, scene, STUDIO_SCENE_POINTS));
}

// Points fall by one for each turn away from the plan, in either direction: with 8 planned, 6
// turns give 5 - 2 = 3 points, and 13 turns or more give none.
void StudioScore_SetTurnPoints(StudioScore *score, const StudioRules *rules, u32 turnCounter) {
  s32 d = StudioRules_Get(rules, STUDIO_RULES_PLANNED_TURNS_AT) - (s32)turnCounter;
  if (d < 0) d = -d;
  score->turnPoints = (s16)(d < 5 ? 5 - d : 0);
  score->turnCount = (u8)turnCounter;
}

// The four part scores must be complete before this runs. It rebuilds the total from them, so a
// second call does not add up. Points of 5 + 10 + 3 - 2 = 16 with multiplier 2 and grade 3 give
// 96.
s32 StudioScore_CalcTotal(StudioScore *score, const StudioRules *rules, u32 grade) {
  s32 sum = score->turnPoints + score->famePoints + score->scenePoints + score->choicePoints;
  // A sum of 0 becomes 1, so the multiplier and grade still show in the total.
  if (sum == 0) sum = 1;
  score->multiplier = (s16)StudioRules_Get(rules, STUDIO_RULES_MULTIPLIER_AT);
  score->grade = (s16)grade;
  // Three 16-bit factors can pass the 32-bit range, so the product is formed in 64 bits and
  // clamped before it is narrowed.
  s64 total = (s64)sum * score->multiplier * score->grade;
  if (total > TOTAL_MAX) total = TOTAL_MAX;
  if (total < TOTAL_MIN) total = TOTAL_MIN;
  score->total = (s32)total;
  return score->total;
}

u32 Studio_GetMsgBase(u32 group) { return group < STUDIO_GRADE_GROUPS ? kGradeMsgGroups[group] * MSG_PER_GROUP : 0; }

// The first case that fits wins: the last choice's result, a film past its plan, the opening turn,
// then an ordinary line. It is not a plain getter, as it uses up lastResult; call it once per
// turn.
u32 Studio_GetTurnMsgId(StudioScore *score, const StudioRules *rules, u32 turnCounter, u32 group) {
  const u32 base = Studio_GetMsgBase(group);
  if (score->lastResult >= 1 && score->lastResult <= 3) {
    // Results 1 to 3 give offsets 6 to 8: group 3 with result 2 is 15 + 5 + 2 = 22.
    const u32 id = base + MSG_AFTER_CHOICE + score->lastResult;
    // Cleared so that a choice is remarked on in one turn and not in the following ones.
    score->lastResult = 0;
    return id;
  }
  // The planned number itself is still in time; the line starts one turn later.
  if (StudioRules_Get(rules, STUDIO_RULES_PLANNED_TURNS_AT) < (s32)turnCounter) return base + MSG_PAST_PLANNED;
  if (turnCounter == 0) return base + MSG_FIRST_TURN + Random(2);
  return base + Random(6);
}

// A missing scene counts as 0 points and gets the middle message, where the getter's -1 would have
// picked the bad one. Points equal to STUDIO_GOOD_POINTS also stay in the middle here, though
// Studio_DecideEnding already gives them ending 2.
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
  // Size and mask are separate: the size picks the sound and the leaving row, while the mask tells
  // which members are present. Studio_AudienceLeave changes the mask and not the size.
  audience->size = (u16)size;
  audience->mask = mask & ((1u << STUDIO_AUDIENCE_MEMBERS) - 1);
}

// Random starting times keep the members from moving in step. A draw of 0 leaves that member's
// timer stopped until the next reaction.
void Studio_InitAudienceTimers(StudioAudience *audience) {
  for (u32 i = 0; i < STUDIO_AUDIENCE_MEMBERS; i++)
    audience->timers[i] = (audience->mask & 1u << i) ? (u16)Random(AUDIENCE_IDLE_FRAMES) : 0;
}

// One call is one tick. The result has a bit for each timer that went from 1 to 0 in this call. A
// timer at 0 is stopped, and testing it before the decrement keeps it from wrapping to 65535.
u32 Studio_UpdateAudienceTimers(StudioAudience *audience) {
  u32 ranOut = 0;
  for (u32 i = 0; i < STUDIO_AUDIENCE_MEMBERS; i++)
    if (audience->timers[i] && --audience->timers[i] == 0) ranOut |= 1u << i;
  return ranOut;
}

// The sound follows the audience's starting size, not the number still present.
u32 Studio_GetAudienceSE(const StudioAudience *audience, u32 reaction) {
  if (reaction >= STUDIO_AUDIENCE_SE_ROWS) return 0;
  return sAudienceSE[reaction][audience->size > STUDIO_AUDIENCE_LARGE ? 1 : 0];
}

// Restarts the timer of each member present, at 400 plus a draw over a range of 300, so the
// reactions end at different times. With nobody present the sound is 0, which callers take as
// silence.
u32 Studio_ReactAudience(StudioAudience *audience, u32 reaction) {
  for (u32 i = 0; i < STUDIO_AUDIENCE_MEMBERS; i++)
    if (audience->mask & 1u << i) audience->timers[i] = (u16)(AUDIENCE_REACT_FRAMES + Random(AUDIENCE_IDLE_FRAMES));
  return Present(audience->mask) ? Studio_GetAudienceSE(audience, reaction) : 0;
}

u32 Studio_AudienceLeave(StudioAudience *audience) {
  // Row 0 serves when no row covers the size; where rows overlap, the last one wins.
  u32 row = 0;
  for (u32 r = 0; r < STUDIO_AUDIENCE_LEAVE_ROWS; r++)
    if (audience->size >= sAudienceLeave[r][0] && audience->size <= sAudienceLeave[r][1]) row = r;
  u32 n = sAudienceLeave[row][2] + Random(sAudienceLeave[row][3]);
  const u32 present = Present(audience->mask);
  // Keeps present - left at 1 or more in the loop below, so each draw has someone to pick.
  if (n > present) n = present;
  for (u32 left = 0; left < n; left++) {
    // The k-th member still present leaves.
    u32 k = Random(present - left);
    // Counts down k over the set bits only. With mask 1011 in binary and k = 2, bits 0 and 1 use
    // up the count, bit 2 is skipped as absent, and bit 3 leaves, giving 0011.
    for (u32 i = 0; i < STUDIO_AUDIENCE_MEMBERS; i++) {
      if (!(audience->mask & 1u << i)) continue;
      if (k-- == 0) {
        audience->mask &= ~(1u << i);
        // A timer left running would run out later and make Studio_UpdateAudience show the icon of
        // a member who has gone.
        audience->timers[i] = 0;
        break;
      }
    }
  }
  return n;
}

// Members leave before the rest react, so those gone get no new timer and a hall emptied by the
// scene is silent. Points from 0 up to STUDIO_GOOD_POINTS change nothing.
u32 Studio_ReactToScenePoints(StudioAudience *audience, s32 points) {
  if (points < 0) {
    Studio_AudienceLeave(audience);
    return Studio_ReactAudience(audience, STUDIO_REACTION_LOW_SCENE);
  }
  if (points > (s32)STUDIO_GOOD_POINTS) return Studio_ReactAudience(audience, STUDIO_REACTION_HIGH_SCENE);
  return 0;
}

// ---------------------------------------------------------------- the client's audience
// The members' icons are the lower screen's (the view shows them while a
// film is screened): a reaction is the sequence an icon plays.

enum : u32 { STUDIO_SCREENING = 2 };

static BOOL Screening(const BattleClient *client) {
  return client->clientId == 0 && GetStudioMode(client->mainModule) == STUDIO_SCREENING;
}

// Every member present shows the reaction; those of `left` go.
static void ShowAudience(BattleClient *client, u32 reaction, u32 left) {
  // The leaving members are tested first; they are already out of the audience's mask, so the
  // caller has to pass them in separately.
  for (u32 i = 0; i < STUDIO_AUDIENCE_MEMBERS; i++) {
    if (left & 1u << i) BtlvCore_SetTypeIconVisible(client->viewCore, FALSE, i, STUDIO_REACTION_LEAVE);
    else if (client->audience.mask & 1u << i) BtlvCore_SetTypeIconVisible(client->viewCore, TRUE, i, reaction);
  }
}

// The starting audience comes from the battle setup, where Studio_ScoreEndScene later writes back
// the mask of those who stayed.
void Studio_InitClientAudience(BattleClient *client) {
  if (!Screening(client)) return;
  const BtlSetup *setup = client->mainModule->setup;
  Studio_InitAudience(&client->audience, setup->studioAudienceSize, setup->studioAudienceMask);
  Studio_InitAudienceTimers(&client->audience);
}

// Must run once per frame, as each call is one tick. A member whose timer runs out goes back to
// the icon without a reaction and stays so until the next one.
void Studio_UpdateAudience(BattleClient *client) {
  if (!Screening(client)) return;
  const u32 ranOut = Studio_UpdateAudienceTimers(&client->audience);
  for (u32 i = 0; i < STUDIO_AUDIENCE_MEMBERS; i++)
    if (ranOut & 1u << i) {
      BtlvCore_StartTypeIconAnim(client->viewCore, i);
      BtlvCore_SetTypeIconVisible(client->viewCore, TRUE, i, STUDIO_REACTION_NONE);
    }
}

// ---------------------------------------------------------------- the client's film

namespace {

enum : u32 {
  STUDIO_SHOOTING = 1,
  STUDIO_WORK_FORCED_SLOT = 8,
  FORCED_SLOT_NONE = 255,
  TURN_INTRO_FRAMES = 30,
  CHOICE_TEXT_CHARS = 40,
  PARAM_FAME = 179,
  TRAINER_SLOT = 9,
  TRAINER_ANIM = 9,
  FIELD_FADE_FIELD = 1,
  FIELD_FADE_FRAMES = 0,
  FIELD_FADE_DARK = 16,
  // These four carry the same numbers as steps 1 to 4 of Studio_ApplyStagingStep, so a change to
  // one place must be made in both.
  EFFECT_TRAINER_IN = 664,
  EFFECT_TRAINER_FRONT = 660,
  EFFECT_TRAINER_BACK = 665,
  EFFECT_TRAINER_OUT = 661,
  EFFECT_STAGING_SECOND = 668,
  EFFECT_CUTIN_OPEN_1 = 670,
  EFFECT_CUTIN_OPEN_2 = 671,
  EFFECT_CUTIN_CLOSE_1 = 672,
  EFFECT_CUTIN_CLOSE_2 = 673,
  EFFECT_RESULT = 674,
};

// The scene steps.
enum : u8 {
  // Must stay 0: Studio_ExitBattle clears sceneStep to 0 to start either Studio_PlayScene or
  // Studio_ShowResult, which number their steps separately in the same field.
  SCENE_FIND = 0,
  SCENE_LINE = 1,
  SCENE_STAGING = 2,
  SCENE_BEFORE = 6,
  SCENE_AFTER = 8,
  SCENE_CLOSE_OUT = 10,
  SCENE_CLOSE_DONE = 12,
  SCENE_CHOICES = 14,
  SCENE_CHOICE_WAIT = 15,
  SCENE_CHOICE_TAKEN = 16,
  SCENE_CHOICE_LINE = 17,
  SCENE_REPLY_LINE = 19,
  SCENE_CLOSE = 21,
  SCENE_DONE = 22,
  SCENE_CUTIN = 25,
  SCENE_CUTIN_OPEN = 26,
  SCENE_CUTIN_START = 27,
  SCENE_CUTIN_RUN = 28,
  SCENE_CUTIN_CLOSE = 29,
};

// The staging steps past the transitions' own.
enum : u8 { STAGING_DECIDE = 0, STAGING_SECOND_EFFECT = 10 };

// A view of the main module's rules, returned by value; the bytes are not copied or owned. If
// there is no file, the getters give their values for missing entries.
StudioRules ClientRules(const BattleClient *client) {
  const BtlMainWork *w = client->mainModule;
  return {(const u8 *)GetStudioRules(w), w->studioRulesSize};
}
u32 Mode(const BattleClient *client) { return GetStudioMode(client->mainModule); }
BtlSetup *Setup(BattleClient *client) { return GetBattleSetup(client->mainModule); }
s32 SceneValue(BattleClient *client, u32 scene, u32 index) {
  const StudioRules r = ClientRules(client);
  return StudioRules_GetSceneValue(&r, scene, index);
}
s32 ChoiceValue(BattleClient *client, u32 scene, u32 choice, u32 field) {
  const StudioRules r = ClientRules(client);
  return StudioRules_GetChoiceValue(&r, scene, choice, field);
}
// Choice 0 decides for the whole scene: without a line there, later choices are not offered.
BOOL HasChoices(BattleClient *client, s32 scene) {
  return scene >= 0 && ChoiceValue(client, (u32)scene, 0, STUDIO_CHOICE_LINE) != -1;
}

// The id is cut to 16 bits, so callers must sort out the missing line of -1 before they get here.
void StartLine(BattleClient *client, u8 kind, s32 id) {
  Btlv_StringParam p;
  Btlv_StringParam_Setup(&p, kind, (u16)id);
  Btlv_StringParam_SetWait(&p, BTLV_STR_WAIT_DEFAULT);
  BtlvCore_StartMsg(client->viewCore, &p);
}

// The line when there is one, then its wait; else straight to the next step.
void LineThen(BattleClient *client, s32 id, u8 next) {
  // A missing line costs no frame, as the step changes at once and the caller's loop goes on.
  if (id == -1) {
    client->studio.sceneStep = next;
    return;
  }
  StartLine(client, BTLV_STR_MOVIE_SCRIPT, id);
  Studio_SetSeq(&client->studio, STUDIO_SEQ_WAIT_MSG, next);
}

// The wait ends when no effect is busy. Both step machines that use this, Studio_PlayScene and
// Studio_ShowResult, handle the wait step themselves.
void EffectThen(BattleClient *client, u32 effect, u8 next) {
  BtlvEffect_Start(effect);
  Studio_SetSeq(&client->studio, STUDIO_SEQ_WAIT_EFFECTS, next);
}

// The opponent's trainer steps in to speak.
void PrepareTrainer(BattleClient *client) {
  // Each caller runs this just before effect 664, so the opponent's trainer is loaded in the slot
  // and posed when that effect starts.
  const u32 foe = GetOpponentClientID(client->mainModule, client->clientId, 0);
  BtlvEffect_SetTrainer(GetClientTrainerClass(client->mainModule, foe), TRAINER_SLOT, 0, 0, 0);
  BtlvMcss_SetAnimation(BtlvEffect_GetMcss(), TRAINER_SLOT, TRAINER_ANIM);
}

// The end of the film gets a turn number of its own: 100 when the battle result is 1, else 101.
// Callers store it in studioTurn, so Studio_FindScene finds ending scenes the same way as a turn's
// scene.
u32 TurnOutcome(BattleClient *client) { return GetBattleResultForClient(client) == 1 ? 100u : 101u; }

u32 Gender(BattleClient *client) {
  const PlayerInfo *me = GetPlayerInfo(client->mainModule);
  return me && getTrainerGender(me) ? 1u : 0u;
}

} // namespace

// The wait takes the place of the current step, and sceneNext tells where to go after it. There is
// room for one pending wait, so a step should start one line or effect and then leave.
void Studio_SetSeq(StudioRecord *record, u8 wait, u8 next) {
  record->sceneStep = wait;
  record->sceneNext = next;
}

// Staging keeps its own pair of fields, so it can wait while sceneStep stays on SCENE_STAGING.
void Studio_SetStagingWait(StudioRecord *record, u8 next) {
  record->stagingStep = STUDIO_STAGING_WAIT;
  record->stagingNext = next;
}

// Choices made while shooting are kept in the setup by scene number; a scene past the table is not
// saved.
void Studio_SaveChoice(BattleClient *client, u32 scene, u32 choice) {
  if (scene < BTL_STUDIO_SCENES) Setup(client)->studioChoices[scene] = (u8)choice;
}

// The counterpart of Studio_SaveChoice for replaying a film. A missing scene or a stored number
// past the choices reads as choice 0, so callers can index with the result.
u32 Studio_GetSavedChoice(BattleClient *client) {
  const s32 scene = client->studio.scene;
  if (scene < 0 || scene >= (s32)BTL_STUDIO_SCENES) return 0;
  const u32 choice = Setup(client)->studioChoices[scene];
  return choice < STUDIO_CHOICES ? choice : 0;
}

// The record owns these texts. Each pointer is cleared after freeing, so a second call does
// nothing.
void Studio_FreeChoiceStrBufs(StudioRecord *record) {
  for (QJL_StrBuf *&text : record->choiceTexts) {
    if (text) QJL_StrBufFree(text);
    text = nullptr;
  }
}

void Studio_SetLastChoiceResult(BattleClient *client, u32 result) { client->score.lastResult = result; }
u32 Studio_GetEnding(BattleClient *client) { return Setup(client)->studioResult; }
void Studio_SetEnding(BattleClient *client, u32 ending) { Setup(client)->studioResult = ending; }

// Looks ahead for the current turn with outcome 0 and starts nothing. At the turn start a scene
// without choices counts as none, and Studio_PlayScene is then not called.
BOOL Studio_HasChoiceScene(BattleClient *client) {
  const StudioRules r = ClientRules(client);
  return HasChoices(client, Studio_FindScene(&r, &client->studio, client->studioTurn, 0));
}

// Sets timers, icons and sound together. ShowAudience gets 0 for the leaving members because
// nobody goes in a plain reaction.
void Studio_ReactClientAudience(BattleClient *client, u32 reaction) {
  if (client->clientId != 0) return;
  const u32 se = Studio_ReactAudience(&client->audience, reaction);
  ShowAudience(client, reaction, 0);
  if (se) QJL_SndSEPlay((u16)se);
}

// Only scenes of the two ending turns score here; for others the call does nothing. Points are
// added in each mode, while the audience reacts in the screening on client 0.
void Studio_ScoreEndScene(BattleClient *client, u32 scene) {
  const s32 turn = SceneValue(client, scene, STUDIO_SCENE_TURN);
  if (turn != (s32)STUDIO_TURN_WIN_END && turn != (s32)STUDIO_TURN_OTHER_END) return;
  const StudioRules r = ClientRules(client);
  StudioScore_AddScenePoints(&client->score, &r, scene);
  if (Mode(client) != STUDIO_SCREENING || client->clientId != 0) return;
  // Taken before the reaction so that those who left can be worked out: 1111 before and 1010
  // after, in binary, give 0101 as leaving.
  const u32 before = client->audience.mask;
  const s32 points = SceneValue(client, scene, STUDIO_SCENE_POINTS);
  const u32 se = Studio_ReactToScenePoints(&client->audience, points);
  // The same limits as in Studio_ReactToScenePoints; the two must agree, or icons and timers would
  // tell different stories.
  if (points < 0 || points > (s32)STUDIO_GOOD_POINTS)
    ShowAudience(client, points < 0 ? STUDIO_REACTION_LOW_SCENE : STUDIO_REACTION_HIGH_SCENE,
                 before & ~client->audience.mask);
  if (se) QJL_SndSEPlay((u16)se);
  Setup(client)->studioAudienceMask = client->audience.mask;
}

// Scenes a trigger plays keep no last choice: a turn's scene asks for it.
void Studio_RecordChoice(BattleClient *client, u32 scene, u32 choice) {
  const s32 kind = SceneValue(client, scene, STUDIO_SCENE_KIND);
  if (SceneValue(client, scene, STUDIO_SCENE_TURN) == -1 && SceneValue(client, scene, STUDIO_SCENE_NEEDS_CHOICE) == -1 &&
      (kind == (s32)STUDIO_KIND_FAINTED || kind == (s32)STUDIO_KIND_FIRST_MOVE))
    return;
  // Stored one higher than the index, to match the needed choice in a scene record: the first
  // choice is 1.
  client->studio.lastChoice = (u8)(choice + 1);
}

// A choice without a field leaves pendingField as it was. Studio_ChangeField carries the change
// out later.
void Studio_SetChoiceField(BattleClient *client, u32 scene, u32 choice) {
  const s32 field = ChoiceValue(client, scene, choice, STUDIO_CHOICE_FIELD);
  if (field != -1) client->studio.pendingField = field;
}

static void TakeChoice(BattleClient *client, u32 scene, u32 choice) {
  Studio_RecordChoice(client, scene, choice);
  // Slots 0 to 3 are passed on as forced; other values, -1 included, write 255 so that an earlier
  // choice's slot does not stay in force.
  const s32 slot = ChoiceValue(client, scene, choice, STUDIO_CHOICE_SLOT);
  if (u8 *work = GetStudioWork(client->mainModule))
    work[STUDIO_WORK_FORCED_SLOT] = slot >= 0 && slot < 4 ? (u8)slot : (u8)FORCED_SLOT_NONE;
  const StudioRules r = ClientRules(client);
  Studio_ReactClientAudience(client, StudioScore_AddChoicePoints(&client->score, &r, scene, choice));
  Studio_SetChoiceField(client, scene, choice);
}

// Fills the view with the choices that have a line, numbering them without gaps through count,
// then starts the selection. Old texts are freed first, since their pointers are about to be
// overwritten.
void Studio_StartChoiceSelect(BattleClient *client) {
  StudioRecord *r = &client->studio;
  Studio_FreeChoiceStrBufs(r);
  u32 count = 0;
  for (u32 i = 0; i < STUDIO_CHOICES; i++) {
    const s32 line = ChoiceValue(client, (u32)r->scene, i, STUDIO_CHOICE_LINE);
    if (line == -1) continue;
    r->choiceTexts[i] = QJL_StrBufCreate(CHOICE_TEXT_CHARS, (HeapID)client->heapId);
    BtlString_FormatMovieScriptMsg(r->choiceTexts[i], (u32)line);
    BtlvCore_SetChoiceStr(client->viewCore, count++, r->choiceTexts[i]);
  }
  r->choice = 0;
  // The view is given the address of r->choice, so the record must stay in place until the
  // selection ends. Studio_PlayScene reads the number there afterwards.
  BtlvCore_SetupChoice(client->viewCore, count, &r->choice);
  BtlvCore_StartChoice(client->viewCore);
}

// The first call starts the selection, and later calls poll the view until it reports the end.
BOOL BattleClient_ActionSelectStudioChoice(BattleClient *client, u32 *step) {
  if (*step == 0) {
    Studio_StartChoiceSelect(client);
    *step = 1;
    return FALSE;
  }
  return BtlvCore_WaitChoice(client->viewCore);
}

// Moves the staging toward the current line's target one effect at a time. FALSE means call again
// next frame, and TRUE means the target is met or cannot be reached. The loop lets a finished wait
// and the next decision happen in the same call.
BOOL Studio_UpdateStaging(BattleClient *client) {
  StudioRecord *r = &client->studio;
  const StudioRules rules = ClientRules(client);
  for (u32 guard = 0; guard < 4; guard++) {
    switch (r->stagingStep) {
    case STAGING_DECIDE: {
      if (Studio_IsStateReached(&rules, r)) return TRUE;
      const s32 target = SceneValue(client, (u32)r->scene, STUDIO_SCENE_TARGETS + r->lineIndex);
      const u32 step = Studio_GetNextState(r->staging, target);
      // A target no transition leads to is taken as reached: the scene goes on.
      if (step == 0) return TRUE;
      u32 effects[2];
      // The new state is stored before its effect has played; the wait that follows keeps the next
      // decision from coming too early.
      r->staging = Studio_ApplyStagingStep(step, r->staging, effects);
      if (step == 1 || step == 7) PrepareTrainer(client);
      BtlvEffect_Start(effects[0]);
      Studio_SetStagingWait(r, effects[1] ? STAGING_SECOND_EFFECT : STAGING_DECIDE);
      return FALSE;
    }
    case STAGING_SECOND_EFFECT:
      BtlvEffect_Start(EFFECT_STAGING_SECOND);
      Studio_SetStagingWait(r, STAGING_DECIDE);
      return FALSE;
    case STUDIO_STAGING_WAIT:
      if (BtlvEffect_IsBusy()) return FALSE;
      r->stagingStep = r->stagingNext;
      break;
    default: r->stagingStep = STAGING_DECIDE; break;
    }
  }
  return FALSE;
}

// Call each frame until TRUE, with sceneStep at SCENE_FIND before the first call. A normal scene
// goes through staging and lines, then choices, reply and close; a cut-in replaces all of that.
// The loop runs steps that need no waiting in one call, and when its limit is hit the next call
// resumes from the record.
BOOL Studio_PlayScene(BattleClient *client) {
  StudioRecord *r = &client->studio;
  BtlvCore *core = client->viewCore;
  const StudioRules rules = ClientRules(client);
  for (u32 guard = 0; guard < 16; guard++) {
    // Read anew on each pass because SCENE_FIND changes r->scene. The 0 for a missing scene is not
    // used, as the search then goes straight to SCENE_DONE.
    const u32 scene = r->scene >= 0 ? (u32)r->scene : 0u;
    switch (r->sceneStep) {
    case SCENE_FIND: {
      const s32 found = Studio_FindScene(&rules, r, client->studioTurn,
                                         CheckScriptedBattleRules(client->mainModule, client->container));
      r->scene = (s8)found;
      if (found >= 0) {
        Studio_ScoreEndScene(client, (u32)found);
        // Must come before the cut-in check below, which reads the ending back from the setup.
        Studio_SetEnding(client, Studio_DecideEnding(&rules, (u32)found));
      }
      BtlString_SetStudioWords();
      if (found < 0) {
        r->sceneStep = SCENE_DONE;
      } else if (Mode(client) == STUDIO_SCREENING &&
                 ZuridovuCutin_HasCutin(rules.data, (u32)found, Studio_GetEnding(client))) {
        r->sceneStep = SCENE_CUTIN;
      } else {
        r->lineIndex = 0;
        // Drops a field change left by an earlier scene; this scene's choice may set a new one.
        r->pendingField = -1;
        r->stagingStep = STAGING_DECIDE;
        r->sceneStep = SCENE_LINE;
      }
      break;
    }
    case SCENE_LINE:
      if (!Studio_IsStateReached(&rules, r)) {
        r->stagingStep = STAGING_DECIDE;
        r->sceneStep = SCENE_STAGING;
        break;
      }
      // The first index with neither a line before nor a line after ends the talking. One of the
      // two is enough to go on, as LineThen skips the other.
      if (r->lineIndex >= STUDIO_SCENE_LINES ||
          (SceneValue(client, scene, STUDIO_SCENE_LINES_BEFORE + r->lineIndex) == -1 &&
           SceneValue(client, scene, STUDIO_SCENE_LINES_AFTER + r->lineIndex) == -1))
        r->sceneStep = SCENE_CHOICES;
      else
        r->sceneStep = SCENE_BEFORE;
      break;
    case SCENE_STAGING:
      if (!Studio_UpdateStaging(client)) return FALSE;
      // The line goes on though a target was out of reach.
      r->sceneStep = Studio_IsStateReached(&rules, r) ? SCENE_LINE : SCENE_BEFORE;
      break;
    case SCENE_BEFORE:
      LineThen(client, SceneValue(client, scene, STUDIO_SCENE_LINES_BEFORE + r->lineIndex), SCENE_AFTER);
      break;
    case SCENE_AFTER: {
      const s32 line = SceneValue(client, scene, STUDIO_SCENE_LINES_AFTER + r->lineIndex);
      // Raised after this index's line has been read and before SCENE_LINE looks at the next one.
      r->lineIndex++;
      LineThen(client, line, SCENE_LINE);
      break;
    }
    case SCENE_CHOICES:
      if (!HasChoices(client, r->scene)) {
        r->sceneStep = SCENE_CLOSE;
      } else if (Mode(client) == STUDIO_SHOOTING) {
        // While shooting, the player is asked; in other modes the choice saved in the setup is
        // replayed. Both ways meet at SCENE_CHOICE_TAKEN.
        BattleClient_SetSelActProc(client, BattleClient_ActionSelectStudioChoice);
        r->sceneStep = SCENE_CHOICE_WAIT;
      } else {
        r->choice = (s32)Studio_GetSavedChoice(client);
        r->sceneStep = SCENE_CHOICE_TAKEN;
      }
      break;
    case SCENE_CHOICE_WAIT:
      if (!BattleClient_RunSelActProc(client)) return FALSE;
      Studio_FreeChoiceStrBufs(r);
      // Brought into range before it is saved and used as an index into the scene record.
      if (r->choice < 0 || r->choice >= (s32)STUDIO_CHOICES) r->choice = 0;
      Studio_SaveChoice(client, scene, (u32)r->choice);
      r->sceneStep = SCENE_CHOICE_TAKEN;
      break;
    case SCENE_CHOICE_TAKEN:
      TakeChoice(client, scene, (u32)r->choice);
      r->sceneStep = SCENE_CHOICE_LINE;
      break;
    case SCENE_CHOICE_LINE:
      LineThen(client, ChoiceValue(client, scene, (u32)r->choice, STUDIO_CHOICE_LINE), SCENE_REPLY_LINE);
      break;
    case SCENE_REPLY_LINE:
      LineThen(client, ChoiceValue(client, scene, (u32)r->choice, STUDIO_CHOICE_REPLY), SCENE_CLOSE);
      break;
    case SCENE_CLOSE:
      // During the film the trainer steps back and out before staging returns to 0. In an ending
      // scene those effects are left out and only the state is reset.
      if (client->studioTurn < STUDIO_TURN_WIN_END) {
        EffectThen(client, EFFECT_TRAINER_BACK, SCENE_CLOSE_OUT);
      } else {
        r->staging = 0;
        r->sceneStep = SCENE_DONE;
      }
      break;
    case SCENE_CLOSE_OUT: EffectThen(client, EFFECT_TRAINER_OUT, SCENE_CLOSE_DONE); break;
    case SCENE_CLOSE_DONE:
      r->staging = 0;
      r->sceneStep = SCENE_DONE;
      break;
    case SCENE_DONE:
      // The played bit keeps a trigger from finding this scene again. Scenes found by turn do not
      // look at it.
      if (r->scene >= 0) r->played |= 1u << r->scene;
      // The step stays at SCENE_DONE, so another call returns TRUE again and replays nothing until
      // the caller resets it.
      Studio_ClearSceneTriggers(r);
      return TRUE;
    case STUDIO_SEQ_WAIT_EFFECTS:
      if (BtlvEffect_IsBusy()) return FALSE;
      r->sceneStep = r->sceneNext;
      break;
    case STUDIO_SEQ_WAIT_MSG:
      if (!BtlvCore_WaitMsg(core)) return FALSE;
      r->sceneStep = r->sceneNext;
      break;
    case SCENE_CUTIN: EffectThen(client, EFFECT_CUTIN_OPEN_1, SCENE_CUTIN_OPEN); break;
    case SCENE_CUTIN_OPEN: EffectThen(client, EFFECT_CUTIN_OPEN_2, SCENE_CUTIN_START); break;
    case SCENE_CUTIN_START: {
      ZuridovuCutin *cutin = GetZuridovuCutin(client->mainModule);
      r->choice = (s32)Studio_GetSavedChoice(client);
      // Without a cut-in object the scene ends here, and no choice is recorded or scored.
      if (!cutin) {
        r->sceneStep = SCENE_DONE;
        break;
      }
      ZuridovuCutin_SetViewCore(cutin, core);
      ZuridovuCutin_Start(cutin, rules.data, scene, (u32)r->choice, Gender(client));
      // Choice and field are recorded as the cut-in starts; the points and the audience's reaction
      // wait until it is over.
      Studio_RecordChoice(client, scene, (u32)r->choice);
      Studio_SetChoiceField(client, scene, (u32)r->choice);
      r->sceneStep = SCENE_CUTIN_RUN;
      [[fallthrough]];
    }
    case SCENE_CUTIN_RUN: {
      ZuridovuCutin *cutin = GetZuridovuCutin(client->mainModule);
      ZuridovuCutin_Main(cutin);
      if (!ZuridovuCutin_IsDone(cutin)) return FALSE;
      // Runs once, because EffectThen moves the step on in the same pass.
      Studio_ReactClientAudience(client, StudioScore_AddChoicePoints(&client->score, &rules, scene, (u32)r->choice));
      EffectThen(client, EFFECT_CUTIN_CLOSE_1, SCENE_CUTIN_CLOSE);
      break;
    }
    case SCENE_CUTIN_CLOSE: EffectThen(client, EFFECT_CUTIN_CLOSE_2, SCENE_DONE); break;
    default: r->sceneStep = SCENE_DONE; break;
    }
  }
  return FALSE;
}

// ---------------------------------------------------------------- fame

void Studio_ReactToFame(BtlvCore *, StudioRecord *, u32 level) {
  (void)level;  // the members' icons are the view's
}

// Judges the first member of the party, on client 0 and in a studio battle. Level 0 is still
// counted by the score but gets no reaction.
void Studio_AddFamePoints(BattleClient *client, StudioRecord *record, BattleParty *party) {
  if (!Mode(client) || client->clientId != 0 || !party) return;
  BattleVren *first = BattleParty_GetVren(party, 0);
  PartyVsk *source = first ? GetSrcData(first) : nullptr;
  if (!source) return;
  const u32 level = QVL_GetVoskstarFameLevel(VoskParty_GetParam(source, PARAM_FAME, nullptr));
  StudioScore_AddFamePoints(&client->score, level);
  if (level == 0) return;
  Studio_ReactToFame(client->viewCore, record, level);
  Studio_ReactClientAudience(client, STUDIO_REACTION_FAME);
}

// ---------------------------------------------------------------- the turn start

BOOL BattleClient_PlayerSelectActionStudio(BattleClient *client, u32 *step) {
  StudioRecord *r = &client->studio;
  BtlvCore *core = client->viewCore;
  const StudioRules rules = ClientRules(client);
  for (u32 guard = 0; guard < 8; guard++) {
    switch (*step) {
    case 0:
      // Readies Studio_PlayScene for this turn, as the last scene left the step at SCENE_DONE.
      r->sceneStep = SCENE_FIND;
      // Other clients skip the scene, the turn display and the trainer's line, and go straight to
      // choosing an action.
      if (client->clientId != 0) {
        *step = 8;
      } else if (Studio_HasChoiceScene(client)) {
        *step = 1;
      } else {
        // Studio_PlayScene normally clears the triggers at its end; as it is skipped here, this
        // has to do it.
        Studio_ClearSceneTriggers(r);
        *step = 3;
      }
      break;
    case 1:
      if (!Studio_PlayScene(client)) return FALSE;
      *step = 3;
      break;
    case 3:
      BtlvCore_ShowClactPopup(core, client->studioTurn);
      *step = 4;
      return FALSE;
    case 4:
      if (BtlvCore_IsClactPopupShowing(core)) return FALSE;
      *step = 5;
      break;
    case 5:
      // Picking the line uses up the last choice's result, so it is done in a step that runs once
      // per turn.
      StartLine(client, BTLV_STR_MOVIE,
                (s32)Studio_GetTurnMsgId(&client->score, &rules, client->studioTurn, Setup(client)->studioLevel));
      *step = 6;
      return FALSE;
    case 6:
      if (!BtlvCore_WaitMsg(core)) return FALSE;
      client->studioCountdown = TURN_INTRO_FRAMES;
      *step = 7;
      return FALSE;
    case 7:
      // Testing for 0 first keeps the counter from wrapping. Starting at 30, 29 calls return FALSE
      // and the 30th goes on.
      if (client->studioCountdown && --client->studioCountdown) return FALSE;
      *step = 8;
      break;
    case 8:
      BtlvCore_SetClactGauge(core, (u32)StudioRules_Get(&rules, STUDIO_RULES_GAUGE_MAX_AT), client->studioTurn);
      // Raised after the scene, the turn line and the gauge have used the old number. The count
      // therefore starts at 0, which Studio_GetTurnMsgId takes as the opening turn.
      client->studioTurn++;
      BattleClient_SetSelActProc(client, BattleClient_ActionSelectInit);
      BattleClient_StartCmdLimitTimer(client);
      *step = 9;
      break;
    case 9:
      CheckIfOverCmdLimit(client);
      if (!BattleClient_RunSelActProc(client)) return FALSE;
      // Kept as the trigger for the next scene search.
      r->firstMove = BattleClient_GetFirstActionMove(client);
      return TRUE;
    default: return TRUE;
    }
  }
  return FALSE;
}

// ---------------------------------------------------------------- the screening's turn

BOOL Studio_ChangeField(BattleClient *client) {
  // Fades the field to dark, reloads it unseen and fades back, over several calls. TRUE means the
  // change is done or none was needed.
  StudioRecord *r = &client->studio;
  if (Mode(client) != STUDIO_SCREENING) return TRUE;
  switch (client->fieldStep) {
  case 0: {
    // A field set by a scene's choice comes before the rules' event for the turn, which is looked
    // up only when none is pending.
    if (r->pendingField == -1) {
      const StudioRules rules = ClientRules(client);
      r->pendingField = StudioRules_GetTurnEvent(&rules, client->studioTurn);
    }
    // Both 0 and -1 mean no change. A pending 0 thus also sets aside this turn's event from the
    // rules.
    if (r->pendingField <= 0) {
      r->pendingField = -1;
      return TRUE;
    }
    BtlvEffect_StartPaletteFade(FIELD_FADE_FIELD, 0, FIELD_FADE_DARK, FIELD_FADE_FRAMES, 0);
    client->fieldStep = 1;
    return FALSE;
  }
  case 1:
    if (BtlvEffect_IsPaletteFading(FIELD_FADE_FIELD)) return FALSE;
    // The field is hidden while it is reloaded and shown again once the fade back has been
    // started.
    BtlvEffect_SetVanish(FIELD_FADE_FIELD, TRUE);
    BtlvEffect_ReloadField((u32)r->pendingField);
    BtlvEffect_StartPaletteFade(FIELD_FADE_FIELD, FIELD_FADE_DARK, 0, FIELD_FADE_FRAMES, 0);
    BtlvEffect_SetVanish(FIELD_FADE_FIELD, FALSE);
    client->fieldStep = 2;
    return FALSE;
  default:
    if (BtlvEffect_IsPaletteFading(FIELD_FADE_FIELD)) return FALSE;
    // Both fields go back to their starting values, or the next turn would load this field again.
    r->pendingField = -1;
    client->fieldStep = 0;
    return TRUE;
  }
}

BOOL Studio_PlayTurnMessages(BattleClient *client) {
  const StudioRules rules = ClientRules(client);
  // Both ids are read again on each call, so studioTurn must not change until this returns TRUE.
  const s32 before = StudioRules_GetTurnLine(&rules, client->studioTurn, FALSE);
  const s32 after = StudioRules_GetTurnLine(&rules, client->studioTurn, TRUE);
  // With both lines the steps run 0, 1, 2, 3, 4, 10, 5, 11, 7, 8, 9, 12. The trainer comes in with
  // two effects, speaks, and goes out with two.
  for (u32 guard = 0; guard < 8; guard++) {
    switch (client->turnMsgStep) {
    case 0:
      if (before == -1 && after == -1) return TRUE;
      PrepareTrainer(client);
      BtlvEffect_Start(EFFECT_TRAINER_IN);
      client->turnMsgStep = 1;
      return FALSE;
    // These three waits share one body because each goes on to the step numbered one higher.
    case 1:
    case 3:
    case 8:
      if (BtlvEffect_IsBusy()) return FALSE;
      client->turnMsgStep++;
      break;
    case 2:
      BtlvEffect_Start(EFFECT_TRAINER_FRONT);
      client->turnMsgStep = 3;
      return FALSE;
    case 4:
    case 5: {
      const BOOL first = client->turnMsgStep == 4;
      const s32 line = first ? before : after;
      // A missing first line goes on to the second, and a missing second line to the trainer's way
      // out.
      if (line == -1) {
        client->turnMsgStep = (u8)(first ? 5 : 7);
        break;
      }
      StartLine(client, BTLV_STR_MOVIE_SCRIPT, line);
      client->turnMsgStep = (u8)(first ? 10 : 11);
      return FALSE;
    }
    case 10:
    case 11:
      if (!BtlvCore_WaitMsg(client->viewCore)) return FALSE;
      client->turnMsgStep = (u8)(client->turnMsgStep == 10 ? 5 : 7);
      break;
    case 7:
      BtlvEffect_Start(EFFECT_TRAINER_BACK);
      client->turnMsgStep = 8;
      return FALSE;
    case 9:
      BtlvEffect_Start(EFFECT_TRAINER_OUT);
      client->turnMsgStep = 12;
      return FALSE;
    // Reached as step 12 after the last effect. Returning to 0 makes the function ready for the
    // next turn.
    default:
      if (BtlvEffect_IsBusy()) return FALSE;
      client->turnMsgStep = 0;
      return TRUE;
    }
  }
  return FALSE;
}

// ---------------------------------------------------------------- the end of the film

void Studio_PlayEndingBgm(BattleClient *client) {
  // The ending is read from the setup, so Studio_SetEnding must have stored it before this call.
  switch (Studio_GetEnding(client)) {
  case 0: QJL_SndBGMPlay(GetStudioEndingBGM0(client->mainModule), 0xFFFF); break;
  case 1: QJL_SndBGMPlay(GetWinBGM(client->mainModule), 0xFFFF); break;
  default: QJL_SndBGMPlay(GetStudioEndingBGM2(client->mainModule), 0xFFFF); break;
  }
}

// Uses the setup's rating as the grade, not the studioLevel that picks message groups, and leaves
// the total in the setup.
s32 Studio_CalcClientTotal(BattleClient *client) {
  const StudioRules rules = ClientRules(client);
  const s32 total = StudioScore_CalcTotal(&client->score, &rules, Setup(client)->studioRating);
  Setup(client)->studioScore = total;
  return total;
}

// The shooting's ending: an effect, the trainer's entry, the result message, then the score. It
// has its own step numbers in sceneStep, which must be 0 before the first call.
BOOL Studio_ShowResult(BattleClient *client) {
  StudioRecord *r = &client->studio;
  const StudioRules rules = ClientRules(client);
  for (u32 guard = 0; guard < 8; guard++) {
    switch (r->sceneStep) {
    case 0: {
      client->studioTurn = (u8)TurnOutcome(client);
      const s32 outcome = CheckScriptedBattleRules(client->mainModule, client->container);
      r->scene = (s8)Studio_FindScene(&rules, r, client->studioTurn, outcome);
      // A missing scene is passed as the largest number, which fails the scene check and gives the
      // middle message.
      r->resultMsg = Studio_GetResultMsgId(&rules, r->scene >= 0 ? (u32)r->scene : ~0u, Setup(client)->studioLevel);
      EffectThen(client, EFFECT_RESULT, 1);
      break;
    }
    case 1:
      PrepareTrainer(client);
      EffectThen(client, EFFECT_TRAINER_IN, 2);
      break;
    case 2: EffectThen(client, EFFECT_TRAINER_FRONT, 3); break;
    case 3:
      StartLine(client, BTLV_STR_MOVIE, (s32)r->resultMsg);
      Studio_SetSeq(r, STUDIO_SEQ_WAIT_MSG, 4);
      break;
    case 4:
      if (r->scene >= 0) {
        Studio_ScoreEndScene(client, (u32)r->scene);
        Studio_SetEnding(client, Studio_DecideEnding(&rules, (u32)r->scene));
      }
      Studio_CalcClientTotal(client);
      // Step 5 only returns TRUE, so calling again after the end does not add the scene's points
      // twice.
      r->sceneStep = 5;
      return TRUE;
    case 5: return TRUE;
    case STUDIO_SEQ_WAIT_EFFECTS:
      if (BtlvEffect_IsBusy()) return FALSE;
      r->sceneStep = r->sceneNext;
      break;
    case STUDIO_SEQ_WAIT_MSG:
      if (!BtlvCore_WaitMsg(client->viewCore)) return FALSE;
      r->sceneStep = r->sceneNext;
      break;
    default: r->sceneStep = 4; break;
    }
  }
  return FALSE;
}

BOOL Studio_ExitBattle(BattleClient *client, u32 *step) {
  const StudioRules rules = ClientRules(client);
  switch (*step) {
  case 0:
    // Must come before studioTurn is replaced by the ending's 100 or 101, or the distance from the
    // plan would be measured from that number.
    StudioScore_SetTurnPoints(&client->score, &rules, client->studioTurn);
    client->studio.sceneStep = 0;
    if (Mode(client) == STUDIO_SHOOTING) {
      *step = 2;
    } else {
      client->studioTurn = (u8)TurnOutcome(client);
      // Plays by the ending the setup holds at this moment; the ending scene decides it again only
      // once Studio_PlayScene runs in the next step.
      Studio_PlayEndingBgm(client);
      *step = 1;
    }
    return FALSE;
  case 1:
    if (!Studio_PlayScene(client)) return FALSE;
    // The ending scene adds its points while it plays, so the total is formed after it. Step 3
    // then keeps later calls from doing this again.
    Studio_CalcClientTotal(client);
    *step = 3;
    return TRUE;
  case 2:
    if (!Studio_ShowResult(client)) return FALSE;
    *step = 3;
    return TRUE;
  default: return TRUE;
  }
}

} // namespace QZ_NS
