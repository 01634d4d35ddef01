// What the battle engine sends the presentation side of a battler: each
// emit queues one battler I/O command (its number first) for the battler
// and notes it as pending until the battler's side answers.
#pragma once
#include "base/qz_types.h"
#include "f/battler_channel.h"

namespace QZ_NS {

// Joins the turn controller, a state machine whose memory is the BattleContext, to the display of
// the battlers. Each controller step runs one state; the state applies its rules, queues display
// commands through the emit functions and leaves the next state in the context. State functions
// and emits return nothing, so progress is read from the context: its control state, its step
// counters and its queue of unacknowledged commands. Text and effects that take many frames are
// therefore waited for over later steps, never inside a call. A state that starts a subscript runs
// again afterwards, so it must be written to be entered more than once.
struct BattleContext;
struct BattleMessage;
struct BattleSystem;
struct MoveAnimation;

// The list is not in numeric order: 54 follows 64, and 38, 45, 56, 60 and 62 stand at the end.
// Some numbers, such as 14 to 17, have no name here. Search the whole list before adding a
// command, because C++ accepts two enumerators with the same value and a clash would compile. The
// sending and the receiving side must agree on each number.
enum : u32 {
  // Numbering starts at 1, so a zeroed command buffer does not read as this or any other command
  // in the list.
  BTLIO_SETUP_UI = 1,
  BTLIO_SET_ENCOUNTER = 2,
  BTLIO_SHOW_ENCOUNTER = 3,
  BTLIO_SHOW_VOSKEL = 4,
  BTLIO_RETURN_VOSKEL = 5,
  BTLIO_OPEN_CAPTURE_BALL = 6,
  BTLIO_DELETE_VOSKEL = 7,
  BTLIO_SET_TRAINER_ENCOUNTER = 8,
  BTLIO_THROW_TRAINER_BALL = 9,
  BTLIO_SLIDE_TRAINER_OUT = 10,
  BTLIO_SLIDE_TRAINER_IN = 11,
  BTLIO_SLIDE_HEALTHBOX_IN = 12,
  BTLIO_SLIDE_HEALTHBOX_OUT = 13,
  // The explicit value matters: without it this entry would become 14, one more than the entry
  // before, and the next entries keep their own numbers only because they state them too.
  BTLIO_SHOW_PARTY_MENU = 18,
  BTLIO_PRINT_ATTACK_MESSAGE = 20,
  BTLIO_PRINT_MESSAGE = 21,
  BTLIO_MOVE_ANIMATION = 22,
  BTLIO_FLICKER = 23,
  BTLIO_UPDATE_HP_GAUGE = 24,
  BTLIO_UPDATE_EXP_GAUGE = 25,
  BTLIO_FAINTING = 26,
  BTLIO_PLAY_SOUND = 27,
  BTLIO_FADE_OUT = 28,
  BTLIO_TOGGLE_VANISH = 29,
  BTLIO_STATUS_ICON = 30,
  BTLIO_TRAINER_MESSAGE = 31,
  BTLIO_RECALL_MESSAGE = 32,
  BTLIO_SEND_OUT_MESSAGE = 33,
  BTLIO_BATTLE_START_MESSAGE = 34,
  BTLIO_LEAD_VREN_MESSAGE = 35,
  BTLIO_LEVEL_UP_ANIMATION = 36,
  BTLIO_UPDATE_PARTY_VREN = 39,
  BTLIO_SLIDE_IN_PANEL = 40,
  BTLIO_FORGET_MOVE = 43,
  BTLIO_SET_MOSAIC = 44,
  BTLIO_UPDATE_BG = 46,
  BTLIO_LOAD_PARTY_GAUGE_GRAPHICS = 52,
  BTLIO_FREE_PARTY_GAUGE_GRAPHICS = 53,
  BTLIO_SPRITE_TO_OAM = 57,
  BTLIO_OAM_TO_SPRITE = 58,
  BTLIO_RESULT_MESSAGE = 59,
  BTLIO_PLAY_MOVE_HIT_SOUND = 63,
  BTLIO_PLAY_MUSIC = 64,
  // This entry steps back from 64 to 54. An entry put right after it without a value would get 55,
  // which is already BTLIO_LINK_WAIT_MESSAGE.
  BTLIO_INCREMENT_RECORD = 54,
  BTLIO_SHOW_BATTLE_START_PARTY_GAUGE = 48,
  BTLIO_HIDE_BATTLE_START_PARTY_GAUGE = 49,
  BTLIO_SHOW_PARTY_GAUGE = 50,
  BTLIO_HIDE_PARTY_GAUGE = 51,
  BTLIO_LINK_WAIT_MESSAGE = 55,
  BTLIO_FORFEIT_MESSAGE = 61,
  BTLIO_SUBMIT_RESULT = 65,
  BTLIO_CLEAR_MESSAGE_BOX = 66,
  BTLIO_REFRESH_HP_GAUGE = 38,
  BTLIO_CHANGE_WEATHER_FORM = 45,
  BTLIO_RESTORE_SPRITE = 56,
  BTLIO_ESCAPE_MESSAGE = 60,
  // A name appended here without a value would take 63, already used by BTLIO_PLAY_MOVE_HIT_SOUND.
  // The highest number in use is 66, so 67 is the first one past them all.
  BTLIO_REFRESH_SPRITE = 62,
};


// A battler number indexes per-battler arrays of BATTLERS_MAX entries in the context, such as
// ioBuffer and ioQueue. BATTLE_NO_BATTLER (255) lies outside them, so a caller holding a battler
// that may be absent has to test for it before emitting.
void BattleController_EmitSetupBattleUI(BattleSystem *sys, u32 battler);
void BattleController_EmitSetEncounter(BattleSystem *sys, u32 battler);
void BattleController_EmitShowEncounter(BattleSystem *sys, u32 battler);
void BattleController_EmitShowVoskel(BattleSystem *sys, u32 battler, u32 ball, u32 mode);
void BattleController_EmitReturnVoskel(BattleSystem *sys, BattleContext *ctx, u32 battler);
void BattleController_EmitOpenCaptureBall(BattleSystem *sys, u32 battler, u32 ball);
void BattleController_EmitDeleteVoskel(BattleSystem *sys, u32 battler);
void BattleController_EmitSetTrainerEncounter(BattleSystem *sys, u32 battler);
void BattleController_EmitThrowTrainerBall(BattleSystem *sys, u32 battler, u32 kind);
void BattleController_EmitSlideTrainerOut(BattleSystem *sys, u32 battler);
void BattleController_EmitSlideTrainerIn(BattleSystem *sys, u32 battler, u32 position);
void BattleController_EmitSlideHealthBoxIn(BattleSystem *sys, BattleContext *ctx, u32 battler, u32 delay);
void BattleController_EmitSlideHealthBoxOut(BattleSystem *sys, u32 battler);
// The last three arguments are all plain u32, so a swapped pair compiles without a warning. Party
// slots run from 0 to 5, matching the six entries of a partyOrder row; BATTLE_NO_SLOT (6) is one
// past the end and must not be used as an index.
void BattleController_EmitShowPartyMenu(BattleSystem *sys, BattleContext *ctx, u32 battler, u32 listMode, u32 trapped,
                                        u32 partnerSlot);
// No battler or move is passed, so both have to come from the battle's own state. The context's
// operands of the running action, attacker and moveCurrent among them, must be set before this is
// called.
void BattleController_EmitPrintAttackMessage(BattleSystem *sys, BattleContext *ctx);
// The message is passed by pointer and need not be the context's own. The context also holds one
// in its message field, for the case where one script command builds the text and a later one
// sends it.
void BattleController_EmitPrintMessage(BattleSystem *sys, BattleContext *ctx, BattleMessage *message);
// Only the move is given, so the battlers involved are those of the running action. Use the A2D
// form when the animation must run between two other battlers.
void BattleController_EmitPlayMoveAnimation(BattleSystem *sys, BattleContext *ctx, u32 move);
void BattleController_EmitPlayMoveAnimationA2D(BattleSystem *sys, BattleContext *ctx, u32 move, u32 from, u32 to);
void BattleController_EmitPlayStatusEffect(BattleSystem *sys, BattleContext *ctx, u32 battler, u32 animation);
// Here the target comes before the animation, while the single-battler form has the animation
// right after its battler. Both are u32, so changing from one call to the other needs the
// arguments checked by hand.
void BattleController_EmitPlayStatusEffectAToD(BattleSystem *sys, BattleContext *ctx, u32 from, u32 to,
                                               u32 animation);
void BattleController_EmitFlickerBattlerSprite(BattleSystem *sys, u32 battler, u32 moveStatus);
// Fills an animation request (88 bytes) without sending it; with no
// context only the move, the battlers, the effect and the terrain.
void BattleController_SetMoveAnimation(BattleSystem *sys, BattleContext *ctx, MoveAnimation *out, u32 isEffect,
                                       u32 effect, u32 attacker, u32 defender, u32 move);
// The battler's looks again, after an animation changed them.
void BattleController_EmitRestoreSprite(BattleSystem *sys, BattleContext *ctx, u32 battler);
void BattleController_EmitRefreshSprite(BattleSystem *sys, BattleContext *ctx, u32 battler);
void BattleController_EmitChangeWeatherForm(BattleSystem *sys, u32 battler);
// The run's line, to battler 0, with the inputs a recorded link took.
void BattleController_EmitEscapeMessage(BattleSystem *sys, BattleContext *ctx);
void BattleController_EmitUpdateHPGauge(BattleSystem *sys, BattleContext *ctx, u32 battler);
void BattleController_EmitPlayFaintingSequence(BattleSystem *sys, BattleContext *ctx, u32 battler);
// The sound comes before the battler here, while BattleController_EmitPlayMusic takes the battler
// first. Since both are u32, the compiler cannot catch the wrong order.
void BattleController_EmitPlaySound(BattleSystem *sys, BattleContext *ctx, u32 sound, u32 battler);
void BattleController_EmitFadeOut(BattleSystem *sys, BattleContext *ctx);
// The wanted state is passed in `hidden`; the caller must know it and cannot count on the call to
// flip the present one.
void BattleController_EmitToggleVanish(BattleSystem *sys, u32 battler, u32 hidden);
void BattleController_EmitSetStatusIcon(BattleSystem *sys, u32 battler, u32 status);
void BattleController_EmitTrainerMessage(BattleSystem *sys, u32 battler, u32 kind);
void BattleController_EmitRecallMessage(BattleSystem *sys, BattleContext *ctx, u32 battler, u32 partySlot);
void BattleController_EmitSendOutMessage(BattleSystem *sys, BattleContext *ctx, u32 battler, u32 partySlot);
void BattleController_EmitBattleStartMessage(BattleSystem *sys, BattleContext *ctx, u32 battler);
void BattleController_EmitLeadVrenMessage(BattleSystem *sys, BattleContext *ctx, u32 battler);
void BattleController_EmitSlideInPanel(BattleSystem *sys, u32 battler);
void BattleController_EmitPrintLinkWaitMessage(BattleSystem *sys, u32 battler);
void BattleController_EmitIncrementRecord(BattleSystem *sys, u32 battler, u32 mode, u32 record);
void BattleController_EmitSetMosaic(BattleSystem *sys, u32 battler, u32 level, u32 wait);
void BattleController_EmitUpdateBG(BattleSystem *sys, u32 battler);
// Loading and freeing the gauge's graphics are commands of their own, 52 and 53, apart from the
// show and hide commands 48 to 51. The caller has to pair them and keep the gauge's use between
// the two. Neither takes a battler, so the receiver is chosen inside.
void BattleController_EmitLoadPartyGaugeGraphics(BattleSystem *sys);
void BattleController_EmitFreePartyGaugeGraphics(BattleSystem *sys);
void BattleController_EmitSpriteToOAM(BattleSystem *sys, u32 battler);
void BattleController_EmitOAMToSprite(BattleSystem *sys, u32 battler);
void BattleController_EmitResultMessage(BattleSystem *sys);
void BattleController_EmitPlayMoveHitSoundEffect(BattleSystem *sys, BattleContext *ctx, u32 battler);
void BattleController_EmitPlayMusic(BattleSystem *sys, u32 battler, u32 music);
void BattleController_EmitForfeitMessage(BattleSystem *sys);
void BattleController_EmitSubmitResult(BattleSystem *sys);
void BattleController_EmitShowBattleStartPartyGauge(BattleSystem *sys, u32 battler);
void BattleController_EmitHideBattleStartPartyGauge(BattleSystem *sys, u32 battler);
void BattleController_EmitShowPartyGauge(BattleSystem *sys, u32 battler);
void BattleController_EmitHidePartyGauge(BattleSystem *sys, u32 battler);
struct Party;
struct PartyGaugeData;
// The party gauge's balls for the battler's side.
void PartyGaugeData_New(BattleSystem *sys, BattleContext *ctx, PartyGaugeData *out, u32 commandId, u32 battler);
// Works on a single party and takes the entry to start from, so a gauge can be put together from
// more than one party by calls with different starting entries.
void PartyGaugeData_Fill(BattleContext *ctx, PartyGaugeData *out, Party *party, u32 partyOwner, u32 firstEntry);
// The command menu's payload for the battler, in its wire layout.
enum : u32 { COMMAND_SELECTION_DATA_BYTES = 44 };
// `out` is raw bytes with no size passed along, so the caller must provide at least
// COMMAND_SELECTION_DATA_BYTES (44). That fits well inside one battler's 256-byte I/O buffer.
void CommandSelectionData_New(BattleSystem *sys, BattleContext *ctx, u8 *out, u32 battler, u32 partySlot);

// The turn controller's states; BattleContext_Main runs one per call.
enum : u32 {
  // Being 0, this is the state that a zero-filled controlState names.
  BCS_INIT_BATTLE_VRENS = 0,
  BCS_START_ENCOUNTER = 1,
  BCS_TRAINER_MESSAGE = 2,
  BCS_SHOW_BATTLE_VREN = 3,
  BCS_INIT_COMMAND_SELECTION = 4,
  BCS_COMMAND_SELECTION_INPUT = 5,
  BCS_CALC_TURN_ORDER = 6,
  BCS_CHECK_PRE_MOVE_ACTIONS = 7,
  BCS_BRANCH_ACTIONS = 8,
  BCS_CHECK_FIELD_CONDITIONS = 9,
  BCS_CHECK_VREN_CONDITIONS = 10,
  BCS_CHECK_SIDE_CONDITIONS = 11,
  BCS_TURN_END = 12,
  BCS_FIGHT_COMMAND = 13,
  BCS_ITEM_COMMAND = 14,
  BCS_SWITCH_COMMAND = 15,
  BCS_FLEE_COMMAND = 16,
  BCS_SAFARI_BALL_COMMAND = 17,
  BCS_SAFARI_BAIT_COMMAND = 18,
  BCS_SAFARI_ROCK_COMMAND = 19,
  BCS_SAFARI_FLEE_COMMAND = 20,
  // Scripts borrow the controller through this state. If BattleControllerPlayer_AnyFainted is
  // given returnState 33 and mode 1 and finds a battler waiting, subscript 6 runs here first and
  // state 33 follows; with nobody waiting, the controller goes to stateIfNone instead.
  BCS_EXEC_SCRIPT = 21,
  BCS_BEFORE_MOVE = 22,
  BCS_TRY_MOVE = 23,
  BCS_PRIMARY_EFFECT = 24,
  BCS_CHECK_MOVE_FAILURE = 25,
  BCS_USE_MOVE = 26,
  BCS_UPDATE_HP = 27,
  BCS_AFTER_MOVE_MESSAGE = 28,
  BCS_LEFTOVER_29 = 29,
  BCS_AFTER_MOVE_EFFECTS = 30,
  BCS_LOOP_MULTI_HIT = 31,
  BCS_LEFTOVER_32 = 32,
  BCS_LOOP_WHILE_FAINTED = 33,
  BCS_LOOP_SPREAD_MOVES = 34,
  BCS_FAINT_AFTER_SELFDESTRUCT = 35,
  BCS_TRIGGER_AFTER_HIT_EFFECTS = 36,
  BCS_LEFTOVER_37 = 37,
  BCS_UPDATE_MOVE_BUFFERS = 38,
  BCS_MOVE_END = 39,
  BCS_CHECK_ANY_FAINTED = 40,
  BCS_HANDLE_RESULT = 41,
  // A stopped recording sends the controller straight here, so this state can be reached without
  // BCS_HANDLE_RESULT having run.
  BCS_SCREEN_WIPE = 42,
  BCS_END_FIGHT = 43,
  BCS_END_WAIT = 44,
  // One past the last state, and written out by hand: a state added as 45 needs this raised to 46,
  // or anything sized or checked by it will leave the new state out.
  BCS_COUNT = 45,
};

// Loads the subscript and runs it in the script state; the current state
// runs again when it ends.
void PrepareSubroutineSequence(BattleContext *ctx, u32 subscript);

// The states built by the turn loop itself.
void BattleControllerPlayer_InitBattleVrens(BattleSystem *sys, BattleContext *ctx);
// State functions share this one signature and get nothing but the battle and the context.
// Whatever must last until the next step has to be stored there, since locals are gone when the
// function returns.
void BattleControllerPlayer_StartEncounter(BattleSystem *sys, BattleContext *ctx);
void BattleControllerPlayer_TrainerMessage(BattleSystem *sys, BattleContext *ctx);
void BattleControllerPlayer_ShowBattleVren(BattleSystem *sys, BattleContext *ctx);
void BattleControllerPlayer_BranchActions(BattleSystem *sys, BattleContext *ctx);
void BattleControllerPlayer_TurnEnd(BattleSystem *sys, BattleContext *ctx);
void BattleControllerPlayer_ItemCommand(BattleSystem *sys, BattleContext *ctx);
void BattleControllerPlayer_SwitchCommand(BattleSystem *sys, BattleContext *ctx);
void BattleControllerPlayer_FleeCommand(BattleSystem *sys, BattleContext *ctx);
void BattleControllerPlayer_SafariBallCommand(BattleSystem *sys, BattleContext *ctx);
void BattleControllerPlayer_SafariBaitCommand(BattleSystem *sys, BattleContext *ctx);
void BattleControllerPlayer_SafariRockCommand(BattleSystem *sys, BattleContext *ctx);
void BattleControllerPlayer_SafariFleeCommand(BattleSystem *sys, BattleContext *ctx);
// The running script's place is kept in the context as archive, id and cursor. Outer scripts are
// saved in stacks of four entries, so calls can nest four deep and a fifth has no room.
void BattleControllerPlayer_ExecScript(BattleSystem *sys, BattleContext *ctx);
void BattleControllerPlayer_MoveEnd(BattleSystem *sys, BattleContext *ctx);
void BattleControllerPlayer_EndWait(BattleSystem *sys, BattleContext *ctx);

// The states of command selection, move execution, the end-of-turn checks,
// fainting and the battle's end.
void BattleControllerPlayer_InitCommandSelection(BattleSystem *sys, BattleContext *ctx);
void BattleControllerPlayer_CommandSelectionInput(BattleSystem *sys, BattleContext *ctx);
void BattleControllerPlayer_CalcTurnOrder(BattleSystem *sys, BattleContext *ctx);
// The context keeps a step and an index for this state, and separate pairs for the field, battler
// and side checks. They let a check that started a subscript go on with the next item when it is
// entered again; without them it would repeat the same one.
void BattleControllerPlayer_CheckPreMoveActions(BattleSystem *sys, BattleContext *ctx);
void BattleControllerPlayer_CheckFieldConditions(BattleSystem *sys, BattleContext *ctx);
void BattleControllerPlayer_CheckVrenConditions(BattleSystem *sys, BattleContext *ctx);
void BattleControllerPlayer_CheckSideConditions(BattleSystem *sys, BattleContext *ctx);
void BattleControllerPlayer_FightCommand(BattleSystem *sys, BattleContext *ctx);
void BattleControllerPlayer_BeforeMove(BattleSystem *sys, BattleContext *ctx);
void BattleControllerPlayer_TryMove(BattleSystem *sys, BattleContext *ctx);
void BattleControllerPlayer_PrimaryEffect(BattleSystem *sys, BattleContext *ctx);
void BattleControllerPlayer_CheckMoveFailure(BattleSystem *sys, BattleContext *ctx);
void BattleControllerPlayer_UseMove(BattleSystem *sys, BattleContext *ctx);
void BattleControllerPlayer_UpdateHP(BattleSystem *sys, BattleContext *ctx);
void BattleControllerPlayer_AfterMoveMessage(BattleSystem *sys, BattleContext *ctx);
void BattleControllerPlayer_AfterMoveEffects(BattleSystem *sys, BattleContext *ctx);
// The hits are spread over many controller steps, with the count held in the context's hitsLeft
// and hitCount. Code that runs between two hits must leave these alone.
void BattleControllerPlayer_LoopMultiHit(BattleSystem *sys, BattleContext *ctx);
void BattleControllerPlayer_LoopWhileFainted(BattleSystem *sys, BattleContext *ctx);
void BattleControllerPlayer_LoopSpreadMoves(BattleSystem *sys, BattleContext *ctx);
void BattleControllerPlayer_FaintAfterSelfdestruct(BattleSystem *sys, BattleContext *ctx);
void BattleControllerPlayer_TriggerAfterHitEffects(BattleSystem *sys, BattleContext *ctx);
void BattleControllerPlayer_UpdateMoveBuffers(BattleSystem *sys, BattleContext *ctx);
void BattleControllerPlayer_CheckAnyFainted(BattleSystem *sys, BattleContext *ctx);
// The controller's step also turns to the result's handling when a script has set a final result,
// whatever state is named at that moment. It therefore cannot rely on the interrupted state having
// finished its work.
void BattleControllerPlayer_HandleResult(BattleSystem *sys, BattleContext *ctx);
void BattleControllerPlayer_ScreenWipe(BattleSystem *sys, BattleContext *ctx);
void BattleControllerPlayer_EndFight(BattleSystem *sys, BattleContext *ctx);

// What the turn loop asks of the rest of the battle.
// Starts the faint script of the fastest battler waiting for one (subscript
// 6 in mode 1, 83 in mode 0), else goes to `stateIfNone`.
BOOL BattleControllerPlayer_AnyFainted(BattleContext *ctx, u32 returnState, u32 stateIfNone, u32 mode);
// Takes the same two states as BattleControllerPlayer_AnyFainted but no mode. returnState is for
// after a payout, stateIfNone for when there is none.
BOOL BattleControllerPlayer_AnyExpPayout(BattleContext *ctx, u32 returnState, u32 stateIfNone);
BOOL BattleControllerPlayer_CheckBattleOver(BattleSystem *sys, BattleContext *ctx);
BOOL BattleControllerPlayer_ReplaceFainted(BattleSystem *sys, BattleContext *ctx);
BOOL BattleControllerPlayer_ToggleSemiInvulnVrens(BattleSystem *sys, BattleContext *ctx);
void BattleControllerPlayer_ClearFlags(BattleSystem *sys, BattleContext *ctx);
BOOL BattleSystem_CheckTrainerMessage(BattleSystem *sys, BattleContext *ctx);
// A subscript of an entry effect due now, or 0.
u32 BattleSystem_TriggerEffectOnSwitch(BattleSystem *sys, BattleContext *ctx);
void BattleSystem_ShowStopPlaybackButton(BattleSystem *sys);
// True once a played-back battle's recording was stopped (the controller
// then goes to the screen wipe).
BOOL BattleSystem_IsRecordingStopped(BattleSystem *sys, BattleContext *ctx);
BOOL BattleSystem_RecoverStatusByAbility(BattleSystem *sys, BattleContext *ctx, u32 battler, BOOL noScript);
void BattleSystem_SetupNextTurn(BattleSystem *sys, BattleContext *ctx);
// Nothing is returned, so the order is read from the battle's state afterwards. The context keeps
// actionOrder apart from speedOrder; the two need not agree.
void BattleSystem_SortVrenActionOrder(BattleSystem *sys, BattleContext *ctx);
BOOL Battler_CanEscape(BattleSystem *sys, BattleContext *ctx, u32 battler);
// Distinct from BattleController_EmitUpdateHPGauge despite the same arguments: the refresh has its
// own command, 38, and the update has 24.
void BattleController_EmitRefreshHPGauge(BattleSystem *sys, BattleContext *ctx, u32 battler);
// The experience gauge from the experience inside the level before a gain.
void BattleController_EmitUpdateExpGauge(BattleSystem *sys, BattleContext *ctx, u32 battler, u32 gaugeStart);
void BattleController_EmitPlayLevelUpAnimation(BattleSystem *sys, u32 battler);
// The forget-a-move screen: its answer is the slot counted from 1, or 255.
void BattleController_EmitForgetMove(BattleSystem *sys, u32 battler, u32 move, u32 partySlot);

}  // namespace QZ_NS
