// The film studio's battles: a film's rules file (archive 269, member = the
// film) gives scenes that play at given turns or triggers, lines said around
// turns, field changes and points; the client keeps a score, an ending and an
// audience that reacts and leaves.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct QJL_StrBuf;

// The rules file: signed 16-bit values, little-endian, at byte offsets.
enum : u32 {
  STUDIO_RULES_FILM_AT = 0,
  STUDIO_RULES_MULTIPLIER_AT = 4,
  STUDIO_RULES_GAUGE_MAX_AT = 10,
  STUDIO_RULES_PLANNED_TURNS_AT = 12,
  STUDIO_RULES_GOOD_SCENE_AT = 14,
  STUDIO_RULES_TURN_EVENTS_AT = 48,  // three {turn, field id}
  STUDIO_RULES_TURN_EVENTS = 3,
  STUDIO_RULES_LINES_BEFORE_AT = 166,
  STUDIO_RULES_LINES_AFTER_AT = 206,
  STUDIO_RULES_TURN_LINES = 20,
  STUDIO_RULES_SCENES_AT = 248,
  STUDIO_RULES_SCENE_SIZE = 120,
  STUDIO_RULES_SCENES = 12,
  STUDIO_RULES_SIZE = STUDIO_RULES_SCENES_AT + STUDIO_RULES_SCENES * STUDIO_RULES_SCENE_SIZE,

  // A scene record's values.
  STUDIO_SCENE_TURN = 0,
  STUDIO_SCENE_NEEDS_CHOICE = 1,
  STUDIO_SCENE_KIND = 2,
  STUDIO_SCENE_VALUE = 3,
  STUDIO_SCENE_REACTION_ROW = 4,
  STUDIO_SCENE_POINTS = 5,
  STUDIO_SCENE_LINES_BEFORE = 6,
  STUDIO_SCENE_LINES_AFTER = 16,
  STUDIO_SCENE_TARGETS = 26,
  STUDIO_SCENE_CHOICES = 36,
  STUDIO_SCENE_LINES = 10,
  STUDIO_SCENE_VALUES = 60,
  STUDIO_CHOICES = 4,
  STUDIO_CHOICE_VALUES = 6,
  STUDIO_CHOICE_LINE = 0,
  STUDIO_CHOICE_REPLY = 1,
  STUDIO_CHOICE_SLOT = 2,
  STUDIO_CHOICE_FIELD = 3,
  STUDIO_CHOICE_POINTS = 4,

  STUDIO_KIND_FAINTED = 0,
  STUDIO_KIND_FIRST_MOVE = 1,
  STUDIO_TURN_WIN_END = 100,
  STUDIO_TURN_OTHER_END = 101,

  STUDIO_REACTION_ROWS = 5,
  STUDIO_TRANSITION_ROWS = 7,
  STUDIO_AUDIENCE_SE_ROWS = 9,
  STUDIO_AUDIENCE_LEAVE_ROWS = 5,
  STUDIO_GRADE_GROUPS = 5,
  STUDIO_FAME_LEVELS = 5,
  STUDIO_AUDIENCE_MEMBERS = 22,
  STUDIO_AUDIENCE_LARGE = 11,  // above this many, the large audience's sound
  STUDIO_REACTION_NONE = 0,
  STUDIO_REACTION_FAME = 1,
  STUDIO_REACTION_LOW_SCENE = 5,
  STUDIO_REACTION_HIGH_SCENE = 7,
  STUDIO_REACTION_LEAVE = 9,
  STUDIO_GOOD_POINTS = 60,
};

// A loaded rules file. Values past its end read 0; a file shorter than its
// last scene record holds no scenes.
struct StudioRules {
  const u8 *data;
  u32 size;
};

s32 StudioRules_Get(const StudioRules *rules, u32 at);
u32 StudioRules_GetSceneCount(const StudioRules *rules);
// A scene's value; -1 for a scene the film does not have.
s32 StudioRules_GetSceneValue(const StudioRules *rules, u32 scene, u32 index);
s32 StudioRules_GetChoiceValue(const StudioRules *rules, u32 scene, u32 choice, u32 field);
// The line said before (or after) a turn; -1 past the 20 turns.
s32 StudioRules_GetTurnLine(const StudioRules *rules, u32 turn, BOOL after);
// The field id of the first turn event at the turn, else -1.
s32 StudioRules_GetTurnEvent(const StudioRules *rules, u32 turn);

// What the scenes have seen: the last choice, the triggers and the scenes played.
struct StudioRecord {
  u8 sceneStep;
  u8 sceneNext;
  u8 stagingStep;
  u8 stagingNext;
  u8 lineIndex;
  s8 scene;
  s32 choice;
  s32 pendingField;
  u8 lastChoice;  // the choice index + 1, 0 none
  u32 resultMsg;
  u16 firstMove;
  u16 faintedSpecies;
  u32 played;
  u32 staging;  // low nibble 0, 1 or 2; high nibble 0, 16 or 32
  QJL_StrBuf *choiceTexts[STUDIO_CHOICES];
};

struct StudioScore {
  s16 turnPoints;
  s16 famePoints;
  s16 scenePoints;
  s16 choicePoints;
  s16 multiplier;
  s16 grade;
  u8 turnCount;
  u8 fameCount;
  u8 lastScene;
  u8 choiceCount;
  u32 lastResult;  // 1 positive, 2 zero, 3 negative, 0 none
  s32 total;
};

struct StudioAudience {
  u16 size;
  u32 mask;  // one bit per member present
  u16 timers[STUDIO_AUDIENCE_MEMBERS];
};

// Scenes: the scene for the turn (the outcome matters at turn 101), or -1.
s32 Studio_FindScene(const StudioRules *rules, const StudioRecord *record, u32 turn, s32 outcome);
// 1 for the good-ending scene, else 0 under 60 points, else 2.
u32 Studio_DecideEnding(const StudioRules *rules, u32 scene);
BOOL Studio_IsStateReached(const StudioRules *rules, const StudioRecord *record);
void Studio_ClearSceneTriggers(StudioRecord *record);
// The staging step that brings the state toward the target, 0 none.
u32 Studio_GetNextState(u32 state, s32 target);
// The state after a staging step, and the effects it plays (up to two, 0 none).
u32 Studio_ApplyStagingStep(u32 step, u32 state, u32 effects[2]);

// Score.
u32 Studio_GetFameBonus(u32 level);
void StudioScore_AddFamePoints(StudioScore *score, u32 level);
// Adds the choice's points and gives the audience's reaction to them.
u32 StudioScore_AddChoicePoints(StudioScore *score, const StudioRules *rules, u32 scene, u32 choice);
void StudioScore_AddScenePoints(StudioScore *score, const StudioRules *rules, u32 scene);
void StudioScore_SetTurnPoints(StudioScore *score, const StudioRules *rules, u32 turnCounter);
s32 StudioScore_CalcTotal(StudioScore *score, const StudioRules *rules, u32 grade);
// The reaction of a row for positive (0), negative (1) or zero (2) points;
// none past the table.
u32 Studio_GetReaction(u32 row, u32 column);
// The base of the movie messages for the grade-message group byte.
u32 Studio_GetMsgBase(u32 group);
u32 Studio_GetTurnMsgId(StudioScore *score, const StudioRules *rules, u32 turnCounter, u32 group);
u32 Studio_GetResultMsgId(const StudioRules *rules, u32 scene, u32 group);

// The audience.
void Studio_InitAudience(StudioAudience *audience, u32 size, u32 mask);
void Studio_InitAudienceTimers(StudioAudience *audience);
// Counts the timers down; the members whose timer ran out, as a mask.
u32 Studio_UpdateAudienceTimers(StudioAudience *audience);
// The reaction's sound effect for the audience's size, 0 none.
u32 Studio_GetAudienceSE(const StudioAudience *audience, u32 reaction);
// Every member present reacts; the sound to play, 0 none.
u32 Studio_ReactAudience(StudioAudience *audience, u32 reaction);
// Members drawn at random leave, never more than are present; how many left.
u32 Studio_AudienceLeave(StudioAudience *audience);
// Scene points below 0 send members away (reaction 5), above 60 reaction 7.
u32 Studio_ReactToScenePoints(StudioAudience *audience, s32 points);

// The client's audience in a screening (client 0): taken from the setup with
// its idle timers at view setup, counted down every frame.
struct BattleClient;
struct BattleParty;
struct BtlvCore;
void Studio_InitClientAudience(BattleClient *client);
void Studio_UpdateAudience(BattleClient *client);

// ---- the client's film (client 0 plays the scenes)
enum : u8 {
  STUDIO_SEQ_WAIT_EFFECTS = 23,
  STUDIO_SEQ_WAIT_MSG = 24,
  STUDIO_STAGING_WAIT = 9,
};
void Studio_SetSeq(StudioRecord *record, u8 wait, u8 next);
void Studio_SetStagingWait(StudioRecord *record, u8 next);
void Studio_SaveChoice(BattleClient *client, u32 scene, u32 choice);
// The current scene's choice saved at shooting; one past the four reads 0.
u32 Studio_GetSavedChoice(BattleClient *client);
void Studio_FreeChoiceStrBufs(StudioRecord *record);
void Studio_SetLastChoiceResult(BattleClient *client, u32 result);
u32 Studio_GetEnding(BattleClient *client);
void Studio_SetEnding(BattleClient *client, u32 ending);
// The scene found for the turn counter has choices.
BOOL Studio_HasChoiceScene(BattleClient *client);
// A scene's steps, one call a frame; true when it has finished.
BOOL Studio_PlayScene(BattleClient *client);
// One staging step toward the line's target; true once it is reached.
BOOL Studio_UpdateStaging(BattleClient *client);
void Studio_ScoreEndScene(BattleClient *client, u32 scene);
void Studio_RecordChoice(BattleClient *client, u32 scene, u32 choice);
void Studio_SetChoiceField(BattleClient *client, u32 scene, u32 choice);
void Studio_StartChoiceSelect(BattleClient *client);
BOOL BattleClient_ActionSelectStudioChoice(BattleClient *client, u32 *step);
void Studio_AddFamePoints(BattleClient *client, StudioRecord *record, BattleParty *party);
void Studio_ReactToFame(BtlvCore *view, StudioRecord *record, u32 level);
// The client's audience reacts and its sound plays.
void Studio_ReactClientAudience(BattleClient *client, u32 reaction);
void Studio_PlayEndingBgm(BattleClient *client);
// The screening's turn: a pending field change (once per turn), the lines
// said around it; each true when done.
BOOL Studio_ChangeField(BattleClient *client);
BOOL Studio_PlayTurnMessages(BattleClient *client);
// The shooting's closing: the result message, the ending scene scored.
BOOL Studio_ShowResult(BattleClient *client);
// The total from the score, written into the setup.
s32 Studio_CalcClientTotal(BattleClient *client);
// The end of a film battle, as the trainer battle's exit command.
BOOL Studio_ExitBattle(BattleClient *client, u32 *step);

} // namespace QZ_NS
