// The acting competition's work area and the records that travel as its
// link payloads (wire formats).
#pragma once
#include "base/qz_types.h"

#include "f/contest_link_messages.h"
#include "f/contest_stage.h"

namespace QZ_NS {

// Ties together a contest of four contestants before three judges, played over a link with one
// side as leader. The leader applies the scoring rules to an ActingResult, which travels inside an
// ActingPerformance, while an ActingProgress carries the standing between turns. Commands start
// display tasks on the stage, and a task answers its request when it is done, so the exchange
// advances on those answers. ActingCompetition holds both records, the link, the shared graphics
// and the upper stage by value, and the lower screen through a pointer. The lower screen reads the
// progress through a const pointer, so that record has to outlive it.
struct Contest;
struct G3DPipelineBuffers;
struct SysTask;
struct ActingCompetition;
struct Voskel;

// The three sizes are checked against the structs by the static_asserts below. The command count
// has to equal the number of ACTING_CMD_ entries, which run from 0 to 21.
enum : u32 {
  ACTING_RESULT_SIZE = 200,
  ACTING_PROGRESS_SIZE = 248,
  ACTING_PERFORMANCE_SIZE = 244,
  ACTING_COMMAND_COUNT = 22,
};

// Bits of ActingContestantResult.flags. The claim's kind takes bits 4-5 and its rank starts at bit
// 6; the stored copy of both is the same byte half moved up to bits 8-11. Kind 2 with rank 3 is
// 0x20 | 0xC0 = 0xE0, and its stored copy is 0xE00.
enum : u16 {
  ACTING_FLAG_NO_VOLTAGE_RISE = 1 << 1,
  ACTING_FLAG_NO_VOLTAGE_FALL = 1 << 2,
  ACTING_FLAG_LOWERED_VOLTAGE = 1 << 3,
  ACTING_CLAIM_KIND_SHIFT = 4,
  ACTING_CLAIM_RANK_SHIFT = 6,
  ACTING_CLAIM_STORED_SHIFT = 4,  // the kind and rank as the performance began, 4 bits above
};

// These four values just fill the two bits between the kind shift and the rank shift. A fifth kind
// would be 4 << 4 = 0x40, which is already the lowest bit of the rank.
enum : u8 { ACTING_CLAIM_NONE, ACTING_CLAIM_FIRST, ACTING_CLAIM_LAST, ACTING_CLAIM_RANDOM };

// What a message needs to fill in its text. It is embedded in the wire records, so its layout is
// part of theirs; the u16 falls on offset 2 and no padding arises.
struct ActingSummary {
  u8 subject;
  u8 other;
  u16 move;
  u8 value;
  u8 judge;
};
static_assert(sizeof(ActingSummary) == 6, "a summary");

// One contestant's part of the turn's result. The number in a reserved field's name is its byte
// offset, which gives a quick check after an edit: reserved21 follows applied at offset 20, and
// reserved34 follows secondBonus at 32-33. The reserved bytes also keep the later fields in place,
// so they can't be dropped.
struct ActingContestantResult {
  u16 move;
  u8 effect;
  u8 judge;
  u8 baseAppeal;
  u8 reserved5[3];
  s8 voltageBonus;
  u8 sameJudgeCount;
  u8 reserved10[2];
  // Filled together with shownEffect and variant as the display part of the entry;
  // ActingResult_SetDisplay can change some of these fields and keep others.
  ActingSummary summary;
  u8 shownEffect;
  u8 variant;
  u8 applied;
  u8 reserved21[3];
  s16 points;
  // Kept beside points so that a step's own change can be told from the running sum: 30 at the
  // start and 50 now means the step gave 20.
  s16 stepStartPoints;
  s16 savedPoints;
  s16 bonus;
  s16 secondBonus;
  u8 reserved34[4];
  u16 flags;
  u8 carryEffect;
  u8 reserved41[3];
};
// 24 bytes up to points, 14 for the five s16 values and reserved34, then 2 of flags, 1 of
// carryEffect and 3 reserved: 44. The multiple of 4 lets four entries be followed by the u32 carry
// array without a gap.
static_assert(sizeof(ActingContestantResult) == 44, "a contestant's result");

struct ActingResult {
  ActingContestantResult contestants[4];
  // For example, move 33 with effect 5 is 0x00050021: the low 16 bits give 33, and shifting right
  // by 16 and keeping 8 bits gives 5. Writing one half has to preserve the other.
  u32 carry[4];  // bits 0-15 a move that may be chosen again, 16-23 an effect for the next step 3
  // Indexed by judge, as is voltage. The pair shows what a step did to a judge: 3 before and 2
  // after is a drop of one.
  s8 stepStartVoltage[3];
  s8 voltage[3];
  u8 reserved198[2];
};
// Four entries of 44 are 176, the carry words 16, the two voltage arrays 6 and the tail 2, which
// makes 200. Growing this struct also grows the progress and performance records, since both embed
// it.
static_assert(sizeof(ActingResult) == ACTING_RESULT_SIZE, "the turn's result");

// The standing between turns, sent as a whole. Arrays of four go by contestant or place and
// voltage by judge, so a value used as an index has to stay below 4 or 3.
struct ActingProgress {
  u8 turn;
  u8 order[4];
  u8 position;
  u16 moves[4];
  u8 judges[4];
  s16 totals[4];
  s16 lastTurnPoints[4];
  s8 voltage[3];
  u8 reserved37;
  u16 lastTurnMoves[4];
  u8 reserved46[2];
  // The whole previous result is kept because its carry words reach into the next turn: a move
  // that may be chosen again and an effect still to come.
  ActingResult lastResult;
};
// The fields before lastResult take 48 bytes, a multiple of 4 as its u32 words require, and 48 +
// 200 = 248.
static_assert(sizeof(ActingProgress) == ACTING_PROGRESS_SIZE, "the progress record");

// One appeal as the leader sends it: who performs and for whom, the scored result, and the
// messages and reactions to show. The display tasks work from their own copy of it.
struct ActingPerformance {
  u8 actor;
  u8 position;
  u8 judge;
  u8 sameJudge;
  u8 reserved4[12];
  ActingResult result;
  ActingSummary summaryA;
  ActingSummary summaryB;
  u8 messageRow;
  u8 secondMessageRow;
  u8 holdFrames;
  u8 holdFlag;
  u8 reactionJudge;
  u8 reactionContestants[4];
  u8 reserved237[7];
};
// 16 bytes of head, 200 of result, 12 of summaries, 9 of message and reaction fields and 7
// reserved make 244.
static_assert(sizeof(ActingPerformance) == ACTING_PERFORMANCE_SIZE, "the performance record");

enum : u32 {
  ACTING_HEAP = 21,
  ACTING_HEAP_SIZE = 0x70000,
  ACTING_MOVE_LIMIT = 467,
  ACTING_MESSAGE_ROWS = 47,
};

// The values are implicit and serve as command numbers on the link, so an entry put in the middle
// renumbers those after it, and both ends must agree on the order. New ones belong at the end,
// together with a higher ACTING_COMMAND_COUNT.
enum : u32 {
  ACTING_CMD_SYNC,
  ACTING_CMD_FINISH,
  ACTING_CMD_CHEER,
  ACTING_CMD_ANNOUNCE,
  ACTING_CMD_ENTER,
  ACTING_CMD_LEAVE,
  ACTING_CMD_APPEAL_JUDGE,
  ACTING_CMD_PERFORM,
  ACTING_CMD_CHOOSE,
  ACTING_CMD_NOP,
  ACTING_CMD_ADD_HEARTS,
  ACTING_CMD_EFFECT_RESULT,
  ACTING_CMD_CARRY_RESULT,
  ACTING_CMD_JUDGE_VOLTAGE,
  ACTING_CMD_TURN_EFFECT,
  ACTING_CMD_TURN_EFFECT_2,
  ACTING_CMD_JUDGE_GROUP,
  ACTING_CMD_TURN_MESSAGES,
  ACTING_CMD_SCORE_COMMENT,
  ACTING_CMD_PROGRESS,
  ACTING_CMD_MESSAGE,
  ACTING_CMD_HEARTS_TO_PLATES,
};

struct ActingStep {
  u16 subStep;
  s16 jumpTarget;
  s32 counter;
};

// The lower screen: the player's move and judge, by touch or by the keys
// and a cursor.
struct BgConfig;
struct PaletteData;
struct SpriteSystem;
struct SpriteManager;
struct ContestCursor;
// The page numbers count up from 0 and are what ActingSubScreen_SetPage takes. ACTING_JUDGE_BACK
// is one past the judges 0-2, so the back button shares their number range without meeting a
// judge. The 15 windows are four move names, two effect lines for each of four moves and three
// judge names: 4 + 8 + 3.
enum : u32 {
  ACTING_SUB_PAGE_TITLE,
  ACTING_SUB_PAGE_BLANK,
  ACTING_SUB_PAGE_MOVES,
  ACTING_SUB_PAGE_JUDGES,
  ACTING_SUB_TILE_MAPS = 5,
  ACTING_SUB_TILE_MAP_SIZE = 2048,
  ACTING_SUB_PALETTE_SIZE = 512,
  ACTING_JUDGE_BACK = 3,
  ACTING_SUB_LABELS = 12,
  ACTING_SUB_WINDOWS = 15,
  ACTING_SUB_HEARTS = 6,
};
// The application's graphics the lower screen works on.
struct MessageLoader;
// Only pointers, gathered so that the lower screen can work without knowing the ActingCompetition
// that contains them.
struct ActingGraphics {
  BgConfig *bgConfig;
  PaletteData *palettes;
  SpriteSystem *spriteSystem;
  SpriteManager *spriteManager;
  MessageLoader *rows;          // bank 204
  MessageLoader *descriptions;  // bank 210
};
// State of a pressed button's animation. It is stepped by a task over several frames, so what is
// needed to redraw the button is kept here and not in the caller.
struct ActingButtonAnim {
  SysTask *task;
  u8 frame;
  u8 screen;
  s8 label;   // the pressed button's label slot, -1 none
  u8 isMove;  // a move button carries its icons
  u8 marker;  // the head judge's marker goes with the label
  u16 tiles[3];
  u32 rect[4];  // top, bottom, left, right in tiles
};
struct ActingColourFlash {
  SysTask *task;
  s16 strength;
  s16 speed;
  u8 step;
  u8 row;
};
// The lower screen's whole state. It keeps the contest, graphics and progress pointers it was
// given, so those objects must stay in place until ActingSubScreen_Free.
struct ActingSubScreen {
  Contest *contest;
  ActingGraphics *graphics;
  const ActingProgress *progress;
  ActingButtonAnim button;
  ActingColourFlash flash;
  u16 *tileMaps[ACTING_SUB_TILE_MAPS];
  u16 *pagePalettes[2];
  u8 effects[4];
  u8 categories[4];
  void *pendingChars;
  SysTask *pageTask;
  s8 page;
  s8 disabledSlot;
  // The cursor's place is remembered separately for moves and judges, so going back from one page
  // to the other can restore it.
  u8 savedMove[2];   // row, column
  u8 savedJudge[2];  // row, column
  ContestCursor *cursor;
  FontOAMManager *textManager;
  ContestText labels[ACTING_SUB_LABELS];
  Window *windows;  // printed in advance: move names, the effects' two lines, judge names
  s32 widths[ACTING_SUB_WINDOWS];
  ManagedSprite *icons[4];
  ManagedSprite *marker;
  ManagedSprite *hearts[4][ACTING_SUB_HEARTS];
  u8 keyMode;
  u8 cursorRow;
  u8 cursorColumn;
  u8 lastByKey;
};
void ActingSubScreen_InitBgLayers(BgConfig *bgConfig);
void ActingSubScreen_FreeBgLayers(BgConfig *bgConfig);
// The background layers have a separate pair of calls, ActingSubScreen_InitBgLayers and
// ActingSubScreen_FreeBgLayers, which take only the BgConfig; this call does not receive or return
// anything for them.
ActingSubScreen *ActingSubScreen_New(Contest *contest, ActingGraphics *graphics, const ActingProgress *progress);
void ActingSubScreen_SetMoves(ActingSubScreen *screen, const u16 moves[4]);
void ActingSubScreen_SetPage(ActingSubScreen *screen, u32 page, BOOL force, s32 value);
s32 ActingSubScreen_ReadInput(ActingSubScreen *screen);
BOOL ActingSubScreen_IsIdle(const ActingSubScreen *screen);
void ActingSubScreen_Free(ActingSubScreen *screen);
// The stage's messages.
void ActingStage_PrintMessage(ActingCompetition *app, u32 row, const ActingSummary *summary, const u8 *extra);
void ActingStage_PrintEffectMessage(ActingCompetition *app, u32 effect, u32 variant, const ActingSummary *summary);
BOOL ActingStage_IsMessagePrinting(ActingCompetition *app);
void ActingStage_ClearMessageWindow(ActingCompetition *app);
// Gives two results: the message row as the return value and, through out, the summary that goes
// with it. Both can be passed on to ActingStage_PrintMessage.
u32 ActingStage_GetScoreCommentRow(u32 contestant, s32 points, ActingSummary *out);

// The upper screen's elements: judges, hearts, voltage, order icons, name
// plates and their small animations.
struct Window;
struct MessageLoader;
struct StringTemplate;
struct String;
struct FontOAMManager;
struct ManagedSprite;
enum : u8 { ACTING_LAYER_PANEL_BACK = 1, ACTING_LAYER_PLATES = 2, ACTING_LAYER_STAGE = 3 };
// ACTING_NO_PRINTER is the largest u8, so it fits printerId and stands apart from a running text
// printer's number.
enum : u32 {
  ACTING_LOADERS = 4,  // banks 204, 205, 210, 211
  ACTING_HEART_SLOTS = 6,
  ACTING_VOLTAGE_POINTS = 5,
  ACTING_NO_PRINTER = 255,
};
// Made by ActingStage_NewPlateFlash, then started, polled with ActingStage_IsPlateFlashing and
// freed in separate calls. The holder has to keep the pointer for all of that time; a display task
// does so in its flashes array.
struct ActingPlateFlash {
  SysTask *task;
  ActingCompetition *app;
  s16 level;
  u8 contestant;
  u8 active;
};
struct VoskelSprite;
struct VoskelSpriteManager;
struct BattleAnimSystem;
struct VoskelSpriteData;
// How a performed move is animated.
struct ActingMoveAnimOptions {
  u32 condition;
  u16 move;  // whose animation is played
  u8 extraPlays;
  u8 scriptValue1;
  u8 scriptValue2;
};
// Everything shown on the upper screen. Sprite arrays go by contestant (4) or judge (3) first and
// by heart or voltage point second.
struct ActingStage {
  VoskelSpriteManager *creatureSprites;
  VoskelSprite *creatures[4];
  VoskelSpriteData *graphics;  // five: the fifth for a move's second creature
  BattleAnimSystem *anim;
  Window *window;
  MessageLoader *loaders[ACTING_LOADERS];
  StringTemplate *strTemplate;
  String *string;
  FontOAMManager *textManager;
  ManagedSprite *judges[3];
  ManagedSprite *stands[3];
  ManagedSprite *headJudge;
  ManagedSprite *reactionIcon;
  ManagedSprite *hearts[4][ACTING_HEART_SLOTS];
  ManagedSprite *voltage[3][ACTING_VOLTAGE_POINTS];
  // Drawing a voltage point and counting it as arrived are separate, because the point flies to
  // its place over several frames. ActingStage_IsVoltageSettled lets a caller wait for that.
  u8 voltageShown[3][ACTING_VOLTAGE_POINTS];  // 1 once the point's flight has landed
  ManagedSprite *orderIcons[4];
  ContestText names[4][2];  // trainer name, nickname
  u8 printerId;
  u8 rebuild[4];
  u8 cheerMember;  // the stage map last loaded into layer 3
};

// The application's work area. Scoring, link commands and drawing all receive this one object, so
// progress and performance are shared state: what one step writes is what the next one reads.
struct ActingCompetition {
  Contest *contest;
  SysTask *drawTask;
  G3DPipelineBuffers *pipeline3d;
  ActingProgress progress;
  ActingPerformance performance;
  u16 state;
  u8 drawEnabled;
  ContestLink link;
  ActingStep step;
  u8 endFlag;
  ActingGraphics graphics;
  ActingSubScreen *subScreen;
  ActingStage stage;
};

void ActingStage_LoadOrderIconResources(ActingCompetition *app);
void ActingStage_UnloadOrderIconResources(ActingCompetition *app);
void ActingStage_CreateNameTexts(ActingCompetition *app);
void ActingStage_FreeNameTexts(ActingCompetition *app);
void ActingStage_CreateJudges(ActingCompetition *app);
void ActingStage_FreeJudges(ActingCompetition *app);
void ActingStage_CreateHeadJudgeMarker(ActingCompetition *app, u32 seat);
void ActingStage_FreeHeadJudgeMarker(ActingCompetition *app);
void ActingStage_LoadReactionIconResources(ActingCompetition *app);
void ActingStage_UnloadReactionIconResources(ActingCompetition *app);
void ActingStage_CreateReactionIcon(ActingCompetition *app);
void ActingStage_FreeReactionIcon(ActingCompetition *app);
void ActingStage_LoadHeartResources(ActingCompetition *app);
void ActingStage_UnloadHeartResources(ActingCompetition *app);
void ActingStage_LoadVoltageResources(ActingCompetition *app);
void ActingStage_UnloadVoltageResources(ActingCompetition *app);
void ActingStage_ColorNamePlates(ActingCompetition *app);
u32 ActingStage_PlatePaletteRow(u32 contestant);
void ActingStage_ShowHearts(ActingCompetition *app, u32 contestant, u32 position, s32 points);
void ActingStage_ClearAllHearts(ActingCompetition *app);
void ActingStage_ShowVoltage(ActingCompetition *app, u32 judge, s32 voltage);
BOOL ActingStage_IsVoltageSettled(ActingCompetition *app, u32 judge);
void ActingStage_ClearAllVoltage(ActingCompetition *app);
void ActingStage_ShowReactionIcon(ActingCompetition *app, u32 judge, u32 kind);
void ActingStage_HideReactionIcon(ActingCompetition *app);
void ActingStage_StartJudgeMotion(ActingCompetition *app, u32 judge, u32 kind, u8 *done);
void ActingStage_ShowOrderIcon(ActingCompetition *app, u32 row, u32 rank);
void ActingStage_ClearOrderIcons(ActingCompetition *app);
// The cheer runs on after this returns and reports through done, so the byte must still exist
// then. The display tasks use a field of their record, never a local variable.
void ActingStage_StartCheer(ActingCompetition *app, s32 level, s32 delay, s32 volume, BOOL flash, u8 *done);
s32 ActingStage_GetCheerVolume(s32 total);
// Returns the task itself, which is the only handle for ending the twinkle: it has to be kept and
// given to ActingStage_StopVoltageTwinkle.
SysTask *ActingStage_StartVoltageTwinkle(ActingCompetition *app, u32 judge);
void ActingStage_StopVoltageTwinkle(SysTask *twinkle);
void ActingStage_StartVoltageToPlate(ActingCompetition *app, u32 actor, u32 position, u32 judge, u8 *pending);
ActingPlateFlash *ActingStage_NewPlateFlash(ActingCompetition *app, u32 contestant);
void ActingStage_StartPlateFlash(ActingPlateFlash *flash);
BOOL ActingStage_IsPlateFlashing(const ActingPlateFlash *flash);
void ActingStage_FreePlateFlash(ActingPlateFlash *flash);
// Reports through pending like the voltage flight above, and works with a plate flash that the
// caller has made beforehand and still owns.
void ActingStage_StartHeartsToPlate(ActingCompetition *app, u32 contestant, u32 row, u8 *pending,
                                    ActingPlateFlash *flash);
void ActingStage_PlaceNameTexts(ActingCompetition *app);
// The lower screen's head-judge marker and appeal hearts.
struct VARC;
// The ActingTouch calls take the sprite system and manager directly and not the competition, since
// the lower screen holds only an ActingGraphics.
void ActingTouch_LoadHeadJudgeResources(SpriteSystem *system, SpriteManager *manager, VARC *archive);
void ActingTouch_UnloadHeadJudgeResources(SpriteManager *manager);
ManagedSprite *ActingTouch_NewHeadJudgeMarker(SpriteSystem *system, SpriteManager *manager, u32 seat);
void ActingTouch_LoadAppealHeartResources(SpriteSystem *system, SpriteManager *manager, VARC *archive);
void ActingTouch_UnloadAppealHeartResources(SpriteManager *manager);
ManagedSprite *ActingTouch_NewAppealHeart(SpriteSystem *system, SpriteManager *manager, s32 x, s32 y, s32 appeal);
void ActingTouch_FreeSprite(ManagedSprite *sprite);
// The creature on stage.
void ActingStage_CreateCreatureSprites(ActingCompetition *app);
void ActingStage_FreeCreatureSprites(ActingCompetition *app);
void ActingStage_ReloadCreatureSprite(ActingCompetition *app, u32 contestant);
// Fills out with the move whose animation is played, which may differ from the one performed,
// along with its repeats and script values. All four creatures are passed because the choice isn't
// limited to the actor.
void ActingStage_GetMoveAnimationOptions(Voskel *const creatures[4], u32 actor, u32 move, ActingMoveAnimOptions *out);
void ActingStage_StartStageFade(ActingCompetition *app, u32 direction, u8 *done);
void ActingStage_SetPanelSpritesMode(ActingCompetition *app, u32 mode, BOOL show);

// A display task's record: the stage, the request it answers and the
// payload it was started with.
struct ActingTaskRecord {
  ActingCompetition *app;
  // A copy of the request's header, kept because the answer is sent frames after the handler that
  // received it has returned.
  ContestLinkHeader request;
  ActingPerformance performance;
  u8 step;  // the task's own progress
  u8 once;
  s16 move;
  s16 judge;
  u8 counter;  // frames of a pause
  u8 done;     // set by the element effect waited on
  u8 cheered;  // the cheer's done flag
  u8 index;    // a list's entry, a voltage drop's step
  s16 hearts;
  s16 voltage;
  u8 pending[4];
  ActingPlateFlash *flashes[4];
  SysTask *twinkle;
  // Whole pixels are the value divided by 256: 128 pixels are 32768, and a step of 128 moves the
  // creature half a pixel per frame.
  s32 x, y;  // a moving creature, in 1/256 pixel
  ActingMoveAnimOptions options;
};

// The stage's link commands and their handlers.
void ActingStage_InitCommands(ActingCompetition *app);
// The three senders share one signature so that they can stand in a command table; work and
// argument arrive untyped, and the command number decides what argument has to point to.
void ActingCommand_SendPlain(ContestLink *link, void *work, u32 command, void *argument);
void ActingCommand_SendPerformance(ContestLink *link, void *work, u32 command, void *argument);
void ActingCommand_SendProgress(ContestLink *link, void *work, u32 command, void *argument);
// The receiving side's signature: one payload pointer per contestant, with sender telling whose
// message it is.
void ActingCommand_StoreChoice(ContestLink *link, void *work, const ContestLinkHeader *header,
                               const void *const *payloads, u32 sender);
void ActingCommand_ReceiveProgress(ActingCompetition *app, const ContestLinkHeader *header, const void *payload);
void ActingStage_FillSummary(ActingCompetition *app, ActingSummary *out, u32 contestant);
// Whether a leader's payload holds only values the stage can show.
BOOL ActingPerformance_IsSound(const ActingPerformance *performance);
// Progress values are used as indices into arrays of three and four and as move numbers, so a
// received record has to pass this before it replaces the one in use.
BOOL ActingProgress_IsSound(const ActingProgress *progress);
// The display tasks the commands start; each answers its request when done.
void ActingTask_Respond(SysTask *task, ActingTaskRecord *record, const void *payload, u32 length);
// These share the SysTask callback signature, and param is the ActingTaskRecord. There are 17 for
// the 22 commands: SYNC, FINISH, NOP, PROGRESS and TURN_EFFECT_2 have no task named after them.
void ActingTask_Cheer(SysTask *task, void *param);
void ActingTask_Announce(SysTask *task, void *param);
void ActingTask_Enter(SysTask *task, void *param);
void ActingTask_Leave(SysTask *task, void *param);
void ActingTask_AppealJudge(SysTask *task, void *param);
void ActingTask_Perform(SysTask *task, void *param);
void ActingTask_Choose(SysTask *task, void *param);
void ActingTask_AddHearts(SysTask *task, void *param);
void ActingTask_EffectResult(SysTask *task, void *param);
void ActingTask_CarryResult(SysTask *task, void *param);
void ActingTask_JudgeVoltage(SysTask *task, void *param);
void ActingTask_TurnEffect(SysTask *task, void *param);
void ActingTask_JudgeGroup(SysTask *task, void *param);
void ActingTask_TurnMessages(SysTask *task, void *param);
void ActingTask_ScoreComment(SysTask *task, void *param);
void ActingTask_Message(SysTask *task, void *param);
void ActingTask_HeartsToPlates(SysTask *task, void *param);

// The application.
struct ApplicationManager;
// Init, Main and Exit get their progress through state, which lives outside the call, so each can
// spread its work over several frames.
int ActingCompetition_Init(ApplicationManager *manager, int *state);
int ActingCompetition_Main(ApplicationManager *manager, int *state);
int ActingCompetition_Exit(ApplicationManager *manager, int *state);
void ActingCompetition_SetUpOrder(ActingCompetition *app);
void ActingCompetition_SetUpBgLayers(BgConfig *bgConfig);
void ActingCompetition_SetStageBackdrop(ActingCompetition *app, BOOL clear, BOOL show);
void ActingCompetition_DrawTask(SysTask *task, void *param);
void ActingCompetition_VBlank(void *param);

// The scoring rules, on the leader; a display field given 30000 is left as
// it is.
enum : s32 { ACTING_KEEP = 30000 };
typedef void (*ActingEffectHandler)(ActingCompetition *work, ActingResult *result, u32 owner, u32 position);
void ActingCompetition_PrepareTurn(ActingCompetition *work);
void ActingCompetition_MoveCarryToNextTurn(ActingResult *result);
// The count is the input of ActingCompetition_GetJudgeShareBonus, which turns it into points
// without looking at the contest.
u32 ActingProgress_CountSameJudge(const ActingProgress *progress, u32 contestant);
u32 ActingCompetition_GetJudgeShareBonus(u32 count);
s32 ActingCompetition_GetJudgeReaction(u32 category, u32 move, u32 judge, u32 headJudge);
void ActingResult_ResetStep(ActingResult *result, u32 contestant);
void ActingResult_SetDisplay(ActingContestantResult *entry, u32 effect, u32 variant, s32 subject, s32 other, s32 move,
                             s32 value);
void ActingCompetition_PreparePerform(ActingCompetition *work, ActingResult *result, u32 actor);
void ActingCompetition_BeginAppeal(ActingCompetition *work, ActingResult *result);
void ActingCompetition_StepBaseAppeal(ActingCompetition *work, ActingResult *result, u32 actor);
void ActingCompetition_StepEffects(ActingCompetition *work, ActingResult *result, u32 actor, u32 position);
void ActingCompetition_StepCarry(ActingCompetition *work, ActingResult *result, u32 actor);
void ActingCompetition_StepVoltage(ActingCompetition *work, ActingResult *result, u32 actor);
void ActingCompetition_EndAppeal(ActingCompetition *work, ActingResult *result);
// The number is the timing that ActingEffect_GetTiming gives for an effect, so an effect moved to
// another timing also needs its handling in the matching one of these three calls.
BOOL ActingCompetition_ApplyTiming4Effect(ActingCompetition *work, ActingResult *result, u32 actor, u32 position);
BOOL ActingCompetition_ApplyTiming5Effect(ActingCompetition *work, ActingResult *result, u32 actor, u32 position);
BOOL ActingCompetition_ApplyTiming6Effect(ActingCompetition *work, ActingResult *result, u32 actor, u32 position);
void ActingCompetition_AddJudgeShareBonus(ActingCompetition *work, ActingResult *result, u32 contestant);
void ActingCompetition_SaveTurnPoints(ActingResult *result);
void ActingCompetition_AddTurnPoints(ActingCompetition *work, ActingResult *result);
void ActingProgress_ComputeNextOrder(ActingProgress *progress);
// The effect's timing (2-6 apply) and whether its message is left out of
// the performance's preview.
u32 ActingEffect_GetTiming(u32 effect);
BOOL ActingEffect_HasNoPreview(u32 effect);

// The computer contestants' choices (on the leader).
struct ActingCpuCandidate {
  u16 move;  // 0: an empty slot or a move that may not be chosen
  s16 total;
  s16 judgeScores[3];
  u8 effect;
  u8 category;
};
struct ActingCpuCandidates {
  ActingCpuCandidate entries[4];
  u8 level;
};
// Has the same shape as moves and judges in ActingProgress, with one entry per contestant.
struct ActingCpuChoices {
  u16 moves[4];
  u8 judges[4];
};
void ActingCpu_ChooseAll(ActingCompetition *work, ActingCpuChoices *out);
void ActingCpu_ListMoves(ActingCompetition *work, ActingCpuCandidates *list, u32 contestant);
void ActingCpu_Choose(ActingCompetition *work, ActingCpuCandidates *list, u32 contestant, u16 *move, u8 *judge);

// The message rows by contest or move category, and whether a contestant
// may choose a move this turn.
u32 Contest_GetActingCompetitionMessageIntroAnnouncement(u32 category);
u32 Contest_GetActingCompetitionMessageGoodMoveType(u32 category);
u32 Contest_GetActingCompetitionMessageBadMoveType(u32 category);
// Needs only the progress record, which already holds last turn's moves and, in lastResult.carry,
// a move that may be chosen again. Both the lower screen and the leader have that record at hand,
// so they can apply the same rule.
BOOL ActingCompetition_IsMoveSelectable(const ActingProgress *progress, u32 contestant, u32 move);

}  // namespace QZ_NS
