// The battle script commands, by number: each steps past its command and
// operands (or stays on a wait) and returns 0, the end command 1 when the
// outermost script has ended.
#pragma once
#include "base/qz_types.h"
#include "f/char_transfer.h"

namespace QZ_NS {

// Declares the handlers that a battle script is run through, one per command number from 0 to 222,
// with the rule functions they call and the work record of two longer tasks. All the handlers
// share one signature, so a caller can pick one by number and pass it the battle and its context.
// Operands and results are not parameters or return values: a handler finds its operands in the
// script, and leaves its results in the shared state. Work that outlasts one call goes to a task,
// whose record the context points to until the task ends, while a wait command stays in place.
struct BattleContext;
struct BattleSystem;
// A forward declaration is enough for these three types because the header handles them only
// through pointers. `CharTransferAllocation` is different: the task record below holds one by
// value, so its full definition has to come from the include.
struct SysTask;

// This is a count and not the last number: valid commands run from 0 to 222, so a bounds test
// reads `number < BATTLE_COMMANDS`. Adding a command at the end means raising it by one; otherwise
// number 223 would still fail that test.
enum : u32 { BATTLE_COMMANDS = 223 };

// Rules of other battle units the commands call.
// The battle's quotient: toward zero, at least 1 in size for a nonzero dividend.
// The battler a move of the attacker's hits; 255 when there is none.
u32 BattleSystem_Defender(BattleSystem *sys, BattleContext *ctx, u32 attacker, u32 move, BOOL random, u32 inRange);
// Nothing is returned, so unlike `BattleSystem_Defender`, which hands back a battler, any change
// this makes has to be read from the battle or its context afterwards. A caller that keeps the
// target in a local variable must read it again after the call.
void BattleSystem_CheckRedirectionAbilities(BattleSystem *sys, BattleContext *ctx, u32 attacker, u32 move);
// Takes the context alone, while its neighbour `BattleSystem_FlagBattlerExpGain` also needs the
// battle. It can therefore be called where no `BattleSystem` is at hand.
void BattleSystem_ClearSideExpGain(BattleContext *ctx, u32 battler);
void BattleSystem_FlagBattlerExpGain(BattleSystem *sys, BattleContext *ctx, u32 battler);
void BattleSystem_UpdateAfterSwitch(BattleSystem *sys, BattleContext *ctx, u32 battler);
void BattleSystem_CleanupFaintedVren(BattleSystem *sys, BattleContext *ctx, u32 battler);
// `battler` and `partySlot` count different things but are both plain `u32`, so the compiler
// accepts them in the wrong order. The battler comes first, as in the other functions here that
// take one.
void BattleSystem_SwitchSlots(BattleSystem *sys, BattleContext *ctx, u32 battler, u32 partySlot);
// `battler` and `effect` are both `u32` too, and swapping them compiles without a warning. The
// answer comes back as a `BOOL`, so this rule can stand directly in a condition, which the script
// commands below cannot.
BOOL BattleSystem_ShouldShowStatusEffect(BattleContext *ctx, u32 battler, u32 effect);
// One input byte of the battler's recording.
void BattleSystem_Record(BattleSystem *sys, u32 battler, u32 value);
// The test harness's say in an HP change; unchanged in normal play.
s32 RodeReved4_CheatHpCalc(BattleSystem *sys, u32 battler, s32 hpChange);
// What the trainer AI has seen of a battler.
void BattleAI_SetAbility(BattleContext *ctx, u32 battler, u32 ability);
// Has the same shape as `BattleAI_SetAbility`: context, battler, then the value seen. Because an
// item and an ability are both `u32` here, calling the wrong one of the two still compiles.
void BattleAI_SetHeldItem(BattleContext *ctx, u32 battler, u32 item);

// The work of the experience and the catch task, on the battle heap; the
// task frees it and clears the context's pointer when it ends. The catch
// task reads `moveCursor` as its shake result, `gaugeStart` as the shakes
// still to show and `panelTextManager` as its screen.
enum : u32 { BATTLE_SCRIPT_TASK_BYTES = 120 };
// One layout serves two tasks, so some fields mean something else depending on which task owns the
// record. Before renaming, resizing or reusing a field, look at its use in both the experience and
// the catch task. Since the task frees the record itself, no pointer into it may be kept past the
// task's end.
struct BattleScriptTask {
  // A task function is given only its `SysTask` and an untyped work pointer. The battle and the
  // context are stored here so that the task can reach them on each later run, and both must be
  // filled in before its first run.
  BattleSystem *battleSys;
  BattleContext *battleCtx;
  // The display objects are kept as `void *`, so this header needs none of their types. The code
  // that uses one has to cast it back to the type it was stored as, and the compiler cannot check
  // that the two agree.
  void *ballThrow;
  void *panelStar;
  void *panelIcon;
  void *panelText;
  // Held by value, so its whole size counts toward the record's limit, and a larger
  // `CharTransferAllocation` can break the size check below without any edit to this file.
  CharTransferAllocation panelTextChars;
  u32 ballPrethrown;
  // The step the task has reached, kept here because a task function returns between runs and
  // loses its locals. For the catch task the value 13 has a name,
  // `BATTLE_CATCH_STATE_ENTRY_SHOWN`, in battle_catch.h. Inserting a step before it shifts the
  // numbering, so that constant has to move along with it.
  u32 state;
  u32 ballItem;
  u32 printerId;
  u32 delay;
  // In the catch task this holds the shake result, which `BattleScript_CalcCatchShakes` gives as 0
  // to 3 when the defender breaks out and 4 when it is caught. With 2, for example, the ball
  // shakes twice and then opens.
  u32 moveCursor;
  // As the catch task's count of shakes left it must be tested before it is lowered: the field is
  // unsigned, so taking 1 from 0 gives 4294967295 and not -1.
  u32 gaugeStart;
  u32 moveToLearn;
  u32 forgetSlot;
  u32 nextSlot;
  // Being untyped lets the same field hold a text manager for one task and the screen for the
  // other. A cast that is right in one task is wrong in the other.
  void *panelTextManager;
  void *catchScreenData;
};
// Stops the build when the record outgrows the fixed block size. With 8-byte pointers, the eight
// pointers take 64 bytes and the ten `u32` fields 40, which leaves 16 of the 120 for
// `panelTextChars` and any padding. With 4-byte pointers the same fields take 72 and leave 48. A
// new field may therefore fit on one platform and fail on another; raise the constant together
// with the record.
static_assert(sizeof(BattleScriptTask) <= BATTLE_SCRIPT_TASK_BYTES, "the task's record");
// `work` must point to a `BattleScriptTask`; the untyped parameter lets any pointer through. After
// the run in which the task ends, that block is freed, so code outside has to look at the
// context's pointer, which is cleared then, and not at a copy of its own.
void BattleScript_GetExpTask(SysTask *task, void *work);
void BattleScript_CatchVrenTask(SysTask *task, void *work);

// The number at the end of each line is the command's number in a script, in decimal. Putting a
// new command between two others would shift all the later numbers, and existing scripts would
// then run the wrong handlers.
u32 BtlCmd_PlayEncounterAnimation(BattleSystem *sys, BattleContext *ctx);       // 0
u32 BtlCmd_SetVoskelEncounter(BattleSystem *sys, BattleContext *ctx);           // 1
u32 BtlCmd_VoskelSlideIn(BattleSystem *sys, BattleContext *ctx);                // 2
u32 BtlCmd_VoskelSendOut(BattleSystem *sys, BattleContext *ctx);                // 3
u32 BtlCmd_RecallVoskel(BattleSystem *sys, BattleContext *ctx);                 // 4
u32 BtlCmd_DeleteVoskel(BattleSystem *sys, BattleContext *ctx);                 // 5
u32 BtlCmd_SetTrainerEncounter(BattleSystem *sys, BattleContext *ctx);          // 6
u32 BtlCmd_ThrowVoskball(BattleSystem *sys, BattleContext *ctx);                // 7
u32 BtlCmd_TrainerSlideOut(BattleSystem *sys, BattleContext *ctx);              // 8
u32 BtlCmd_TrainerSlideIn(BattleSystem *sys, BattleContext *ctx);               // 9
u32 BtlCmd_BackgroundSlideIn(BattleSystem *sys, BattleContext *ctx);            // 10
u32 BtlCmd_HealthBoxSlideIn(BattleSystem *sys, BattleContext *ctx);             // 11
u32 BtlCmd_HealthBoxSlideInDelay(BattleSystem *sys, BattleContext *ctx);        // 12
u32 BtlCmd_HealthBoxSlideOut(BattleSystem *sys, BattleContext *ctx);            // 13
// A waiting command leaves the script position where it is, so the same handler runs again on the
// next pass. Whatever it does before its condition is met is repeated each time, so effects meant
// to happen once belong in an earlier command. Its return value is 0 while waiting and also when
// done, so the caller cannot tell the two apart by that value.
u32 BtlCmd_Wait(BattleSystem *sys, BattleContext *ctx);                         // 14
u32 BtlCmd_CalcDamage(BattleSystem *sys, BattleContext *ctx);                   // 15
u32 BtlCmd_CalcMaxDamage(BattleSystem *sys, BattleContext *ctx);                // 16
u32 BtlCmd_PrintAttackMessage(BattleSystem *sys, BattleContext *ctx);           // 17
u32 BtlCmd_PrintMessage(BattleSystem *sys, BattleContext *ctx);                 // 18
u32 BtlCmd_PrintGlobalMessage(BattleSystem *sys, BattleContext *ctx);           // 19
u32 BtlCmd_PrintBufferedMessage(BattleSystem *sys, BattleContext *ctx);         // 20
u32 BtlCmd_BufferMessage(BattleSystem *sys, BattleContext *ctx);                // 21
u32 BtlCmd_BufferLocalMessage(BattleSystem *sys, BattleContext *ctx);           // 22
u32 BtlCmd_PlayMoveAnimation(BattleSystem *sys, BattleContext *ctx);            // 23
u32 BtlCmd_PlayMoveAnimationOnVrens(BattleSystem *sys, BattleContext *ctx);     // 24
u32 BtlCmd_FlickerVren(BattleSystem *sys, BattleContext *ctx);                  // 25
u32 BtlCmd_UpdateHealthBarValue(BattleSystem *sys, BattleContext *ctx);         // 26
u32 BtlCmd_UpdateHealthBar(BattleSystem *sys, BattleContext *ctx);              // 27
u32 BtlCmd_TryFaintVren(BattleSystem *sys, BattleContext *ctx);                 // 28
u32 BtlCmd_PlayFaintAnimation(BattleSystem *sys, BattleContext *ctx);           // 29
u32 BtlCmd_WaitButtonABTime(BattleSystem *sys, BattleContext *ctx);             // 30
u32 BtlCmd_PlaySound(BattleSystem *sys, BattleContext *ctx);                    // 31
// The outcome of a comparison is not the return value, which is 0 whether it holds or not. It
// shows in where the script goes on, so a caller must not treat the result as true or false.
u32 BtlCmd_CompareVarToValue(BattleSystem *sys, BattleContext *ctx);            // 32
u32 BtlCmd_CompareVrenDataToValue(BattleSystem *sys, BattleContext *ctx);       // 33
u32 BtlCmd_FadeOutBattle(BattleSystem *sys, BattleContext *ctx);                // 34
u32 BtlCmd_GoToSubscript(BattleSystem *sys, BattleContext *ctx);                // 35
u32 BtlCmd_GoToEffectScript(BattleSystem *sys, BattleContext *ctx);             // 36
u32 BtlCmd_GoToMoveScript(BattleSystem *sys, BattleContext *ctx);               // 37
u32 BtlCmd_CalcCrit(BattleSystem *sys, BattleContext *ctx);                     // 38
u32 BtlCmd_CalcExpGain(BattleSystem *sys, BattleContext *ctx);                  // 39
u32 BtlCmd_StartGetExpTask(BattleSystem *sys, BattleContext *ctx);              // 40
// The experience task clears the context's pointer when it ends, so a null pointer there tells
// that the work is over. The record itself must not be read to find that out, since it is freed at
// the same time.
u32 BtlCmd_WaitGetExpTask(BattleSystem *sys, BattleContext *ctx);               // 41
// The suffix is hexadecimal while the numbers at the line ends are decimal: 0x2A is 2 * 16 + 10 =
// 42. Keep this in mind when matching script bytes with this list, where 0x10 is command 16 and
// 0x16 is command 22.
u32 BtlCmd_Dummy2A(BattleSystem *sys, BattleContext *ctx);                      // 42
u32 BtlCmd_ShowParty(BattleSystem *sys, BattleContext *ctx);                    // 43
u32 BtlCmd_WaitVrenSelection(BattleSystem *sys, BattleContext *ctx);            // 44
u32 BtlCmd_SwitchAndUpdateVren(BattleSystem *sys, BattleContext *ctx);          // 45
u32 BtlCmd_GoToIfAnySwitches(BattleSystem *sys, BattleContext *ctx);            // 46
u32 BtlCmd_StartCatchVrenTask(BattleSystem *sys, BattleContext *ctx);           // 47
// The catch task ends in the same way as the experience task, by freeing its record and clearing
// the context's pointer. Both use the same record type, so a pointer to one does not by itself
// tell which task is running.
u32 BtlCmd_WaitCatchVrenTask(BattleSystem *sys, BattleContext *ctx);            // 48
u32 BtlCmd_SetMultiHit(BattleSystem *sys, BattleContext *ctx);                  // 49
u32 BtlCmd_UpdateVar(BattleSystem *sys, BattleContext *ctx);                    // 50
u32 BtlCmd_ChangeStatStage(BattleSystem *sys, BattleContext *ctx);              // 51
u32 BtlCmd_UpdateVrenData(BattleSystem *sys, BattleContext *ctx);               // 52
u32 BtlCmd_ClearVolatileStatus(BattleSystem *sys, BattleContext *ctx);          // 53
u32 BtlCmd_ToggleVanish(BattleSystem *sys, BattleContext *ctx);                 // 54
u32 BtlCmd_CheckAbility(BattleSystem *sys, BattleContext *ctx);                 // 55
u32 BtlCmd_Random(BattleSystem *sys, BattleContext *ctx);                       // 56
u32 BtlCmd_UpdateVarFromVar(BattleSystem *sys, BattleContext *ctx);             // 57
u32 BtlCmd_UpdateVrenDataFromVar(BattleSystem *sys, BattleContext *ctx);        // 58
u32 BtlCmd_GoTo(BattleSystem *sys, BattleContext *ctx);                         // 59
u32 BtlCmd_Call(BattleSystem *sys, BattleContext *ctx);                         // 60
// Has a number of its own beside `BtlCmd_Call`, so a script chooses between the two forms by
// command number and not by a flag among the operands.
u32 BtlCmd_CallFromVar(BattleSystem *sys, BattleContext *ctx);                  // 61
u32 BtlCmd_SetMirrorMove(BattleSystem *sys, BattleContext *ctx);                // 62
u32 BtlCmd_ResetAllStatChanges(BattleSystem *sys, BattleContext *ctx);          // 63
u32 BtlCmd_LockMoveChoice(BattleSystem *sys, BattleContext *ctx);               // 64
u32 BtlCmd_UnlockMoveChoice(BattleSystem *sys, BattleContext *ctx);             // 65
u32 BtlCmd_SetHealthBoxStatusIcon(BattleSystem *sys, BattleContext *ctx);       // 66
u32 BtlCmd_PrintTrainerMessage(BattleSystem *sys, BattleContext *ctx);          // 67
u32 BtlCmd_PayPrizeMoney(BattleSystem *sys, BattleContext *ctx);                // 68
u32 BtlCmd_PlayBattleAnimation(BattleSystem *sys, BattleContext *ctx);          // 69
u32 BtlCmd_PlayBattleAnimationOnVrens(BattleSystem *sys, BattleContext *ctx);   // 70
u32 BtlCmd_PlayBattleAnimationFromVar(BattleSystem *sys, BattleContext *ctx);   // 71
u32 BtlCmd_PrintRecallMessage(BattleSystem *sys, BattleContext *ctx);           // 72
u32 BtlCmd_PrintSendOutMessage(BattleSystem *sys, BattleContext *ctx);          // 73
u32 BtlCmd_PrintEncounterMessage(BattleSystem *sys, BattleContext *ctx);        // 74
u32 BtlCmd_PrintFirstSendOutMessage(BattleSystem *sys, BattleContext *ctx);     // 75
u32 BtlCmd_PrintBufferedTrainerMessage(BattleSystem *sys, BattleContext *ctx);  // 76
u32 BtlCmd_TryConversion(BattleSystem *sys, BattleContext *ctx);                // 77
u32 BtlCmd_CompareVarToVar(BattleSystem *sys, BattleContext *ctx);              // 78
u32 BtlCmd_CompareVrenDataToVar(BattleSystem *sys, BattleContext *ctx);         // 79
u32 BtlCmd_AddPayDayMoney(BattleSystem *sys, BattleContext *ctx);               // 80
// A command that can fail also returns 0 on failure. Returning 1 to report it would be taken as
// the end of the script.
u32 BtlCmd_TryLightScreen(BattleSystem *sys, BattleContext *ctx);               // 81
u32 BtlCmd_TryReflect(BattleSystem *sys, BattleContext *ctx);                   // 82
u32 BtlCmd_TryMist(BattleSystem *sys, BattleContext *ctx);                      // 83
u32 BtlCmd_TryOHKOMove(BattleSystem *sys, BattleContext *ctx);                  // 84
// The battle's quotient differs from plain C++ division only where that would give 0 for a nonzero
// dividend: 3 by 8 gives 1 and -3 by 8 gives -1, while 0 by 8 stays 0 and -20 by 8 is -2 either
// way. Replacing it with `/` would turn small amounts into nothing.
u32 BtlCmd_DivideVarByValue(BattleSystem *sys, BattleContext *ctx);             // 85
u32 BtlCmd_DivideVarByVar(BattleSystem *sys, BattleContext *ctx);               // 86
u32 BtlCmd_TryMimic(BattleSystem *sys, BattleContext *ctx);                     // 87
u32 BtlCmd_Metronome(BattleSystem *sys, BattleContext *ctx);                    // 88
u32 BtlCmd_TryDisable(BattleSystem *sys, BattleContext *ctx);                   // 89
u32 BtlCmd_Counter(BattleSystem *sys, BattleContext *ctx);                      // 90
u32 BtlCmd_MirrorCoat(BattleSystem *sys, BattleContext *ctx);                   // 91
u32 BtlCmd_TryEncore(BattleSystem *sys, BattleContext *ctx);                    // 92
u32 BtlCmd_TryConversion2(BattleSystem *sys, BattleContext *ctx);               // 93
u32 BtlCmd_TrySketch(BattleSystem *sys, BattleContext *ctx);                    // 94
u32 BtlCmd_TrySleepTalk(BattleSystem *sys, BattleContext *ctx);                 // 95
u32 BtlCmd_CalcFlailPower(BattleSystem *sys, BattleContext *ctx);               // 96
u32 BtlCmd_TrySpite(BattleSystem *sys, BattleContext *ctx);                     // 97
u32 BtlCmd_TryPartyStatusRefresh(BattleSystem *sys, BattleContext *ctx);        // 98
u32 BtlCmd_TryStealItem(BattleSystem *sys, BattleContext *ctx);                 // 99
u32 BtlCmd_TryProtection(BattleSystem *sys, BattleContext *ctx);                // 100
u32 BtlCmd_TrySubstitute(BattleSystem *sys, BattleContext *ctx);                // 101
u32 BtlCmd_TryWhirlwind(BattleSystem *sys, BattleContext *ctx);                 // 102
u32 BtlCmd_Transform(BattleSystem *sys, BattleContext *ctx);                    // 103
u32 BtlCmd_TrySpikes(BattleSystem *sys, BattleContext *ctx);                    // 104
u32 BtlCmd_CheckSpikes(BattleSystem *sys, BattleContext *ctx);                  // 105
u32 BtlCmd_TryPerishSong(BattleSystem *sys, BattleContext *ctx);                // 106
u32 BtlCmd_GetVrenBySpeedOrder(BattleSystem *sys, BattleContext *ctx);          // 107
u32 BtlCmd_GoToIfValidVren(BattleSystem *sys, BattleContext *ctx);              // 108
u32 BtlCmd_EndOfTurnWeatherEffect(BattleSystem *sys, BattleContext *ctx);       // 109
u32 BtlCmd_CalcRolloutPower(BattleSystem *sys, BattleContext *ctx);             // 110
u32 BtlCmd_CalcFuryCutterPower(BattleSystem *sys, BattleContext *ctx);          // 111
u32 BtlCmd_TryAttract(BattleSystem *sys, BattleContext *ctx);                   // 112
u32 BtlCmd_TrySafeguard(BattleSystem *sys, BattleContext *ctx);                 // 113
u32 BtlCmd_Present(BattleSystem *sys, BattleContext *ctx);                      // 114
u32 BtlCmd_CalcMagnitudePower(BattleSystem *sys, BattleContext *ctx);           // 115
u32 BtlCmd_TryReplaceFaintedVren(BattleSystem *sys, BattleContext *ctx);        // 116
u32 BtlCmd_RapidSpin(BattleSystem *sys, BattleContext *ctx);                    // 117
u32 BtlCmd_WeatherHPRecovery(BattleSystem *sys, BattleContext *ctx);            // 118
u32 BtlCmd_CalcHiddenPowerParams(BattleSystem *sys, BattleContext *ctx);        // 119
u32 BtlCmd_CopyStatStages(BattleSystem *sys, BattleContext *ctx);               // 120
u32 BtlCmd_TryFutureSight(BattleSystem *sys, BattleContext *ctx);               // 121
u32 BtlCmd_CheckMoveHit(BattleSystem *sys, BattleContext *ctx);                 // 122
u32 BtlCmd_TryTeleport(BattleSystem *sys, BattleContext *ctx);                  // 123
u32 BtlCmd_BeatUp(BattleSystem *sys, BattleContext *ctx);                       // 124
u32 BtlCmd_FollowMe(BattleSystem *sys, BattleContext *ctx);                     // 125
u32 BtlCmd_TryHelpingHand(BattleSystem *sys, BattleContext *ctx);               // 126
u32 BtlCmd_TrySwapItems(BattleSystem *sys, BattleContext *ctx);                 // 127
u32 BtlCmd_TryWish(BattleSystem *sys, BattleContext *ctx);                      // 128
u32 BtlCmd_TryAssist(BattleSystem *sys, BattleContext *ctx);                    // 129
u32 BtlCmd_TrySetMagicCoat(BattleSystem *sys, BattleContext *ctx);              // 130
u32 BtlCmd_MagicCoat(BattleSystem *sys, BattleContext *ctx);                    // 131
u32 BtlCmd_CalcRevengePowerMul(BattleSystem *sys, BattleContext *ctx);          // 132
u32 BtlCmd_TryBreakScreens(BattleSystem *sys, BattleContext *ctx);              // 133
u32 BtlCmd_TryYawn(BattleSystem *sys, BattleContext *ctx);                      // 134
u32 BtlCmd_TryKnockOff(BattleSystem *sys, BattleContext *ctx);                  // 135
u32 BtlCmd_CalcHPFalloffPower(BattleSystem *sys, BattleContext *ctx);           // 136
u32 BtlCmd_TryImprison(BattleSystem *sys, BattleContext *ctx);                  // 137
u32 BtlCmd_TryGrudge(BattleSystem *sys, BattleContext *ctx);                    // 138
u32 BtlCmd_TrySnatch(BattleSystem *sys, BattleContext *ctx);                    // 139
u32 BtlCmd_CalcWeightBasedPower(BattleSystem *sys, BattleContext *ctx);         // 140
u32 BtlCmd_CalcWeatherBallParams(BattleSystem *sys, BattleContext *ctx);        // 141
u32 BtlCmd_TryPursuit(BattleSystem *sys, BattleContext *ctx);                   // 142
u32 BtlCmd_ApplyTypeEffectiveness(BattleSystem *sys, BattleContext *ctx);       // 143
u32 BtlCmd_IfTurnFlag(BattleSystem *sys, BattleContext *ctx);                   // 144
u32 BtlCmd_SetTurnFlag(BattleSystem *sys, BattleContext *ctx);                  // 145
u32 BtlCmd_CalcGyroBallPower(BattleSystem *sys, BattleContext *ctx);            // 146
u32 BtlCmd_TryMetalBurst(BattleSystem *sys, BattleContext *ctx);                // 147
u32 BtlCmd_CalcPaybackPower(BattleSystem *sys, BattleContext *ctx);             // 148
u32 BtlCmd_CalcTrumpCardPower(BattleSystem *sys, BattleContext *ctx);           // 149
u32 BtlCmd_CalcWringOutPower(BattleSystem *sys, BattleContext *ctx);            // 150
u32 BtlCmd_TryMeFirst(BattleSystem *sys, BattleContext *ctx);                   // 151
u32 BtlCmd_TryCopycat(BattleSystem *sys, BattleContext *ctx);                   // 152
u32 BtlCmd_CalcPunishmentPower(BattleSystem *sys, BattleContext *ctx);          // 153
u32 BtlCmd_TrySuckerPunch(BattleSystem *sys, BattleContext *ctx);               // 154
u32 BtlCmd_CheckSideCondition(BattleSystem *sys, BattleContext *ctx);           // 155
u32 BtlCmd_TryFeint(BattleSystem *sys, BattleContext *ctx);                     // 156
u32 BtlCmd_CheckCanShareStatus(BattleSystem *sys, BattleContext *ctx);          // 157
u32 BtlCmd_TryLastResort(BattleSystem *sys, BattleContext *ctx);                // 158
u32 BtlCmd_TryToxicSpikes(BattleSystem *sys, BattleContext *ctx);               // 159
u32 BtlCmd_CheckToxicSpikes(BattleSystem *sys, BattleContext *ctx);             // 160
u32 BtlCmd_CheckIgnorableAbility(BattleSystem *sys, BattleContext *ctx);        // 161
u32 BtlCmd_IfSameSide(BattleSystem *sys, BattleContext *ctx);                   // 162
u32 BtlCmd_GenerateEndOfBattleItem(BattleSystem *sys, BattleContext *ctx);      // 163
u32 BtlCmd_TrickRoom(BattleSystem *sys, BattleContext *ctx);                    // 164
u32 BtlCmd_IfMovedThisTurn(BattleSystem *sys, BattleContext *ctx);              // 165
u32 BtlCmd_CheckItemHoldEffect(BattleSystem *sys, BattleContext *ctx);          // 166
// Despite its name and `u32` type, the returned number is the script status, 0, and not an item
// effect. What was looked up has to be fetched from the state the command leaves behind.
u32 BtlCmd_GetItemHoldEffect(BattleSystem *sys, BattleContext *ctx);            // 167
u32 BtlCmd_GetItemEffectParam(BattleSystem *sys, BattleContext *ctx);           // 168
u32 BtlCmd_TryCamouflage(BattleSystem *sys, BattleContext *ctx);                // 169
u32 BtlCmd_GetTerrainMove(BattleSystem *sys, BattleContext *ctx);               // 170
u32 BtlCmd_GetTerrainSecondaryEffect(BattleSystem *sys, BattleContext *ctx);    // 171
u32 BtlCmd_CalcNaturalGiftParams(BattleSystem *sys, BattleContext *ctx);        // 172
u32 BtlCmd_TryPluck(BattleSystem *sys, BattleContext *ctx);                     // 173
u32 BtlCmd_TryFling(BattleSystem *sys, BattleContext *ctx);                     // 174
u32 BtlCmd_YesNoMenu(BattleSystem *sys, BattleContext *ctx);                    // 175
u32 BtlCmd_WaitYesNoResult(BattleSystem *sys, BattleContext *ctx);              // 176
u32 BtlCmd_ChooseVoskelMenu(BattleSystem *sys, BattleContext *ctx);             // 177
u32 BtlCmd_WaitVoskelMenuResult(BattleSystem *sys, BattleContext *ctx);         // 178
u32 BtlCmd_SetLinkBattleResult(BattleSystem *sys, BattleContext *ctx);          // 179
u32 BtlCmd_CheckStealthRock(BattleSystem *sys, BattleContext *ctx);             // 180
u32 BtlCmd_CheckEffectActivation(BattleSystem *sys, BattleContext *ctx);        // 181
u32 BtlCmd_CheckChatterActivation(BattleSystem *sys, BattleContext *ctx);       // 182
u32 BtlCmd_GetCurrentMoveData(BattleSystem *sys, BattleContext *ctx);           // 183
u32 BtlCmd_SetMosaic(BattleSystem *sys, BattleContext *ctx);                    // 184
u32 BtlCmd_ChangeForm(BattleSystem *sys, BattleContext *ctx);                   // 185
u32 BtlCmd_SetBattleBackground(BattleSystem *sys, BattleContext *ctx);          // 186
u32 BtlCmd_UseBagItem(BattleSystem *sys, BattleContext *ctx);                   // 187
u32 BtlCmd_TryEscape(BattleSystem *sys, BattleContext *ctx);                    // 188
u32 BtlCmd_ShowBattleStartPartyGauge(BattleSystem *sys, BattleContext *ctx);    // 189
u32 BtlCmd_HideBattleStartPartyGauge(BattleSystem *sys, BattleContext *ctx);    // 190
u32 BtlCmd_ShowPartyGauge(BattleSystem *sys, BattleContext *ctx);               // 191
u32 BtlCmd_HidePartyGauge(BattleSystem *sys, BattleContext *ctx);               // 192
u32 BtlCmd_LoadPartyGaugeGraphics(BattleSystem *sys, BattleContext *ctx);       // 193
u32 BtlCmd_FreePartyGaugeGraphics(BattleSystem *sys, BattleContext *ctx);       // 194
u32 BtlCmd_IncrementGameRecord(BattleSystem *sys, BattleContext *ctx);          // 195
u32 BtlCmd_RestoreSprite(BattleSystem *sys, BattleContext *ctx);                // 196
u32 BtlCmd_TriggerAbilityOnHit(BattleSystem *sys, BattleContext *ctx);          // 197
u32 BtlCmd_SpriteToOAM(BattleSystem *sys, BattleContext *ctx);                  // 198
u32 BtlCmd_OAMToSprite(BattleSystem *sys, BattleContext *ctx);                  // 199
u32 BtlCmd_CheckBlackOut(BattleSystem *sys, BattleContext *ctx);                // 200
u32 BtlCmd_BoostRandomStatBy2(BattleSystem *sys, BattleContext *ctx);           // 201
u32 BtlCmd_RemoveItem(BattleSystem *sys, BattleContext *ctx);                   // 202
u32 BtlCmd_TryRecycle(BattleSystem *sys, BattleContext *ctx);                   // 203
u32 BtlCmd_TriggerHeldItemOnHit(BattleSystem *sys, BattleContext *ctx);         // 204
u32 BtlCmd_PrintBattleResultMessage(BattleSystem *sys, BattleContext *ctx);     // 205
u32 BtlCmd_PrintEscapeMessage(BattleSystem *sys, BattleContext *ctx);           // 206
u32 BtlCmd_PrintForfeitMessage(BattleSystem *sys, BattleContext *ctx);          // 207
u32 BtlCmd_CheckHoldOnWith1HP(BattleSystem *sys, BattleContext *ctx);           // 208
u32 BtlCmd_TryRestoreStatusOnSwitch(BattleSystem *sys, BattleContext *ctx);     // 209
u32 BtlCmd_CheckSubstitute(BattleSystem *sys, BattleContext *ctx);              // 210
u32 BtlCmd_CheckIgnoreWeather(BattleSystem *sys, BattleContext *ctx);           // 211
u32 BtlCmd_SetRandomTarget(BattleSystem *sys, BattleContext *ctx);              // 212
u32 BtlCmd_TriggerHeldItemOnPivotMove(BattleSystem *sys, BattleContext *ctx);   // 213
u32 BtlCmd_RefreshSprite(BattleSystem *sys, BattleContext *ctx);                // 214
u32 BtlCmd_PlayMoveHitSound(BattleSystem *sys, BattleContext *ctx);             // 215
u32 BtlCmd_PlayBGM(BattleSystem *sys, BattleContext *ctx);                      // 216
u32 BtlCmd_CheckSafariGameDone(BattleSystem *sys, BattleContext *ctx);          // 217
u32 BtlCmd_WaitTime(BattleSystem *sys, BattleContext *ctx);                     // 218
u32 BtlCmd_CheckCurMoveIsType(BattleSystem *sys, BattleContext *ctx);           // 219
u32 BtlCmd_LoadArchivedVrenData(BattleSystem *sys, BattleContext *ctx);         // 220
u32 BtlCmd_RefreshVrenData(BattleSystem *sys, BattleContext *ctx);              // 221
// Its number is `BATTLE_COMMANDS - 1`, so a command added after it changes that relation. A return
// of 1 is the sign to stop running the script, and it comes only at the outermost level: if script
// A runs script B, the end of B gives 0 and A goes on, and the end of A then gives 1.
u32 BtlCmd_End(BattleSystem *sys, BattleContext *ctx);                          // 222

}  // namespace QZ_NS
