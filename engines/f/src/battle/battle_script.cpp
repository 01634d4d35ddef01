// The battle script machine: the scripts are archive members of 32-bit
// words read whole into the context; calls nest four deep.
#include "f/battle_script.h"

#include <cstdio>
#include <cstring>

#include "f/battle_commands.h"
#include "f/battle_context.h"
#include "f/battle_message.h"
#include "f/battle_system.h"
#include "f/services.h"
#include "f/varc.h"
#include "base/machine_mem.h"
#include "host/divzero.h"

namespace QZ_NS {

namespace {

// The load and call paths carry on after reporting here, so each caller leaves the context usable
// by itself: ReadMember writes a lone end command, BattleSystem_CallScript keeps the running
// script.
void Refuse(u32 archive, u32 member, const char *why) {
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": battle script archive %u, member %u: %s\n", archive, member, why);
  ErrorHandling_AssertFail();
}

// A member that does not fit (or is not there) loads as a lone end
// command, so the script ends at once and the battle goes on.
void ReadMember(BattleContext *ctx, u32 archive, u32 member) {
  // Archive, member and cursor are set before the size is checked, so a member that is refused
  // still starts at word 0 and is the one named in later messages.
  ctx->scriptArchive = archive;
  ctx->scriptId = member;
  ctx->scriptCursor = 0;
  const u32 size = VARC_GetMemberSizeByIndexPair(archive, member);
  // The size is in bytes and 0 stands for a missing member. The test is >=, so a member that would
  // fill the buffer exactly is refused too.
  if (size == 0 || size >= sizeof ctx->scriptBuffer) {
    Refuse(archive, member, size ? "is 1600 bytes or more; it ends at once" : "is missing; it ends at once");
    ctx->scriptBuffer[0] = (s32)BTLCMD_END;
    // The buffer may still hold words of the script before it. A length of 1 hides them: word 0 is
    // the end command and reads past it give the end command as well.
    ctx->scriptWords = 1;
    return;
  }
  VARC_ReadWholeMemberByIndexPair(ctx->scriptBuffer, archive, member);
  // The division drops a partial last word: a member of 10 bytes counts as 2 words.
  ctx->scriptWords = size / sizeof(s32);
}

}  // namespace

// Replaces the running script and leaves the call stack alone, so when the new script ends,
// control goes to whoever called the old one.
void BattleSystem_LoadScript(BattleContext *ctx, u32 archive, u32 member) { ReadMember(ctx, archive, member); }

// Runs a member as a subroutine: the caller's place goes on the stack, then the callee is read
// over it in the one shared buffer.
void BattleSystem_CallScript(BattleContext *ctx, u32 archive, u32 member) {
  // A call at the depth limit is dropped whole. Buffer, stack and cursor stay as they were, so the
  // caller's next command runs as if the call had returned.
  if (ctx->scriptDepth >= BATTLE_SCRIPT_MAX_DEPTH) {
    Refuse(archive, member, "is called at depth 4; the caller goes on");
    return;
  }
  // The slot is the depth before the increment: the first call saves into slot 0 and leaves the
  // depth at 1.
  const u32 d = ctx->scriptDepth++;
  // The place must be saved before ReadMember, which overwrites these three fields. The words
  // themselves are not saved, so a return has to read the caller's member again.
  ctx->scriptStackArchive[d] = ctx->scriptArchive;
  ctx->scriptStackId[d] = ctx->scriptId;
  ctx->scriptStackCursor[d] = ctx->scriptCursor;
  ReadMember(ctx, archive, member);
}

// Returns to the caller's script. TRUE means there was no caller and the outermost script is over,
// FALSE that another script is loaded and ready to go on.
BOOL BattleSystem_PopScript(BattleContext *ctx) {
  if (ctx->scriptDepth == 0) return TRUE;
  const u32 d = --ctx->scriptDepth;
  BattleSystem_LoadScript(ctx, ctx->scriptStackArchive[d], ctx->scriptStackId[d]);
  // Loading puts the cursor back to 0, so the saved place can be restored only after it. In the
  // other order the caller would start again from its first word.
  ctx->scriptCursor = ctx->scriptStackCursor[d];
  return FALSE;
}

void BattleScript_Jump(BattleContext *ctx, u32 archive, u32 member) { BattleSystem_LoadScript(ctx, archive, member); }
void BattleScript_Call(BattleContext *ctx, u32 archive, u32 member) { BattleSystem_CallScript(ctx, archive, member); }

// The step is relative and may be negative: the unsigned sum wraps, so cursor 5 with -3 gives 2. A
// step below word 0 wraps to a huge cursor, which BattleScript_Read and BattleScript_Exec take as
// past the end.
void BattleScript_Iter(BattleContext *ctx, s32 words) { ctx->scriptCursor += (u32)words; }

// A read off either end of the loaded words (a bad jump, a script that runs
// past its last word) reads the end command.
s32 BattleScript_Read(BattleContext *ctx) {
  // The cursor moves on even when the read falls outside the script, so a handler that reads a
  // fixed number of operands steps the same distance either way.
  const u32 at = ctx->scriptCursor++;
  // The first test keeps to the words really loaded, the second to a fixed limit that holds
  // whatever scriptWords says.
  if (at >= ctx->scriptWords || at >= BATTLE_SCRIPT_WORDS) return (s32)BTLCMD_END;
  return ctx->scriptBuffer[at];
}

namespace {

u32 Count(BattleSystem *sys) { return (u32)BattleSystem_GetMaxBattlers(sys); }

// Bit 0 of the battler type is the side. The lowest index on that side wins, and the battler count
// comes back when the side is empty, so the result has to be checked before it indexes anything.
u32 FirstOfSide(BattleSystem *sys, u32 side) {
  for (u32 b = 0; b < Count(sys); b++)
    if ((BattleSystem_GetBattlerType(sys, b) & 1) == side) return b;
  return Count(sys);
}

// Takes the lowest index whose type is either of the two. A caller after a single type passes it
// twice. No match gives the battler count.
u32 FirstOfTypes(BattleSystem *sys, u32 a, u32 b2) {
  for (u32 b = 0; b < Count(sys); b++) {
    const u32 t = BattleSystem_GetBattlerType(sys, b);
    if (t == a || t == b2) return b;
  }
  return Count(sys);
}

// The other battler on a side; 0 when it stands alone.
u32 PartnerOf(BattleSystem *sys, u32 battler) {
  // The battler itself has to be a valid index, since its side is looked up on each pass.
  // BattleScript_Battler checks that through Known before calling.
  for (u32 b = 0; b < Count(sys); b++)
    if (b != battler && BattleSystem_GetBattlerSide(sys, b) == BattleSystem_GetBattlerSide(sys, battler)) return b;
  return 0;
}

// Gives the lowest index on the other side, so against two foes it is the earlier one. No foe
// gives the battler count.
u32 FoeOf(BattleSystem *sys, u32 battler) {
  for (u32 b = 0; b < Count(sys); b++)
    if (BattleSystem_GetBattlerSide(sys, b) != BattleSystem_GetBattlerSide(sys, battler)) return b;
  return Count(sys);
}

// The side queries index the display records, so a field naming no battler
// is never looked up.
u32 Known(BattleSystem *sys, u32 battler) { return battler < Count(sys) ? battler : BATTLERS_MAX; }

}  // namespace

// Turns a script's selector into a battler index, from a context field or by a search over the
// battlers. The result is not sure to be a battler: a search without a match gives the battler
// count, and a field is passed on as it stands, so test it with BattleScript_IsBattler before
// indexing.
u32 BattleScript_Battler(BattleSystem *sys, BattleContext *ctx, u32 selector) {
  const bool doubles = BattleSystem_GetBattleType(sys) & BT_DOUBLE;
  u32 b;
  switch (selector) {
    case BTLSEL_DEFENDER: b = ctx->defender; break;
    case BTLSEL_PLAYER_SIDE: b = FirstOfSide(sys, 0); break;
    case BTLSEL_ENEMY_SIDE: b = FirstOfSide(sys, 1); break;
    case BTLSEL_FAINTED: b = ctx->faintedBattler; break;
    case BTLSEL_SWITCHING:
    case 22: b = ctx->switchingBattler; break;
    case BTLSEL_EFFECT_TARGET: b = ctx->effectTarget; break;
    case BTLSEL_ABILITY_BATTLER: b = ctx->abilityBattler; break;
    // Slot 1 also accepts the plain player type, so the same selector serves battles that use
    // either kind of type. The next case does the same for the enemy.
    case BTLSEL_PLAYER_SLOT_1: b = FirstOfTypes(sys, BTR_PLAYER_SLOT_1, BTR_PLAYER); break;
    case BTLSEL_ENEMY_SLOT_1: b = FirstOfTypes(sys, BTR_ENEMY_SLOT_1, BTR_ENEMY); break;
    case BTLSEL_PLAYER_SLOT_2:
      // Outside double battles there is no second slot, and the selector falls back to the battler
      // of the plain player type. In a single battle both slot selectors can therefore name the
      // same battler.
      b = doubles ? FirstOfTypes(sys, BTR_PLAYER_SLOT_2, BTR_PLAYER_SLOT_2) : FirstOfTypes(sys, BTR_PLAYER, BTR_PLAYER);
      break;
    case BTLSEL_ENEMY_SLOT_2:
      b = doubles ? FirstOfTypes(sys, BTR_ENEMY_SLOT_2, BTR_ENEMY_SLOT_2) : FirstOfTypes(sys, BTR_ENEMY, BTR_ENEMY);
      break;
    case BTLSEL_SCRIPT_BATTLER_2: b = ctx->scriptBattler2; break;
    case BTLSEL_SCRIPT_BATTLER_3: b = ctx->scriptBattler3; break;
    case BTLSEL_ATTACKER_PARTNER:
      // Known gives BATTLERS_MAX for an index out of range, so the partner search, with its side
      // look-ups, is skipped and the battler count stands for nobody. The three selectors after
      // this one follow the same pattern.
      b = Known(sys, ctx->attacker) < BATTLERS_MAX ? PartnerOf(sys, ctx->attacker) : Count(sys);
      break;
    case BTLSEL_DEFENDER_PARTNER:
      b = Known(sys, ctx->defender) < BATTLERS_MAX ? PartnerOf(sys, ctx->defender) : Count(sys);
      break;
    case BTLSEL_ATTACKER_FOE: b = Known(sys, ctx->attacker) < BATTLERS_MAX ? FoeOf(sys, ctx->attacker) : Count(sys); break;
    case BTLSEL_DEFENDER_FOE: b = Known(sys, ctx->defender) < BATTLERS_MAX ? FoeOf(sys, ctx->defender) : Count(sys); break;
    case BTLSEL_SCRIPT_BATTLER:
    case 255: b = ctx->scriptBattler; break;
    default: b = ctx->attacker; break;  // 0, 1, 13, 18 and the rest
  }
  // A field that names nobody is reported, yet the value is still returned unchanged, so the
  // caller must cope with it.
  if (b == BATTLE_NO_BATTLER) ErrorHandling_AssertFail();
  return b;
}

}  // namespace QZ_NS

namespace QZ_NS {

namespace {

// Ids past the table (and the battler count) name this word, set afresh
// on every look-up.
QZ_MACHBSS u32 sScratchVar;

// The index is the command number in the script words. Order is therefore part of the script
// format, and kOperandWords must keep the same order: an entry added or moved in one table needs
// the same change in the other. The end command is the last entry, number 222.
QZ_MACHDATA u32 (*sBattleCommands[BATTLE_COMMANDS])(BattleSystem *, BattleContext *) = {
    BtlCmd_PlayEncounterAnimation,
    BtlCmd_SetVoskelEncounter,
    BtlCmd_VoskelSlideIn,
    BtlCmd_VoskelSendOut,
    BtlCmd_RecallVoskel,
    BtlCmd_DeleteVoskel,
    BtlCmd_SetTrainerEncounter,
    BtlCmd_ThrowVoskball,
    BtlCmd_TrainerSlideOut,
    BtlCmd_TrainerSlideIn,
    BtlCmd_BackgroundSlideIn,
    BtlCmd_HealthBoxSlideIn,
    BtlCmd_HealthBoxSlideInDelay,
    BtlCmd_HealthBoxSlideOut,
    BtlCmd_Wait,
    BtlCmd_CalcDamage,
    BtlCmd_CalcMaxDamage,
    BtlCmd_PrintAttackMessage,
    BtlCmd_PrintMessage,
    BtlCmd_PrintGlobalMessage,
    BtlCmd_PrintBufferedMessage,
    BtlCmd_BufferMessage,
    BtlCmd_BufferLocalMessage,
    BtlCmd_PlayMoveAnimation,
    BtlCmd_PlayMoveAnimationOnVrens,
    BtlCmd_FlickerVren,
    BtlCmd_UpdateHealthBarValue,
    BtlCmd_UpdateHealthBar,
    BtlCmd_TryFaintVren,
    BtlCmd_PlayFaintAnimation,
    BtlCmd_WaitButtonABTime,
    BtlCmd_PlaySound,
    BtlCmd_CompareVarToValue,
    BtlCmd_CompareVrenDataToValue,
    BtlCmd_FadeOutBattle,
    BtlCmd_GoToSubscript,
    BtlCmd_GoToEffectScript,
    BtlCmd_GoToMoveScript,
    BtlCmd_CalcCrit,
    BtlCmd_CalcExpGain,
    BtlCmd_StartGetExpTask,
    BtlCmd_WaitGetExpTask,
    BtlCmd_Dummy2A,
    BtlCmd_ShowParty,
    BtlCmd_WaitVrenSelection,
    BtlCmd_SwitchAndUpdateVren,
    BtlCmd_GoToIfAnySwitches,
    BtlCmd_StartCatchVrenTask,
    BtlCmd_WaitCatchVrenTask,
    BtlCmd_SetMultiHit,
    BtlCmd_UpdateVar,
    BtlCmd_ChangeStatStage,
    BtlCmd_UpdateVrenData,
    BtlCmd_ClearVolatileStatus,
    BtlCmd_ToggleVanish,
    BtlCmd_CheckAbility,
    BtlCmd_Random,
    BtlCmd_UpdateVarFromVar,
    BtlCmd_UpdateVrenDataFromVar,
    BtlCmd_GoTo,
    BtlCmd_Call,
    BtlCmd_CallFromVar,
    BtlCmd_SetMirrorMove,
    BtlCmd_ResetAllStatChanges,
    BtlCmd_LockMoveChoice,
    BtlCmd_UnlockMoveChoice,
    BtlCmd_SetHealthBoxStatusIcon,
    BtlCmd_PrintTrainerMessage,
    BtlCmd_PayPrizeMoney,
    BtlCmd_PlayBattleAnimation,
    BtlCmd_PlayBattleAnimationOnVrens,
    BtlCmd_PlayBattleAnimationFromVar,
    BtlCmd_PrintRecallMessage,
    BtlCmd_PrintSendOutMessage,
    BtlCmd_PrintEncounterMessage,
    BtlCmd_PrintFirstSendOutMessage,
    BtlCmd_PrintBufferedTrainerMessage,
    BtlCmd_TryConversion,
    BtlCmd_CompareVarToVar,
    BtlCmd_CompareVrenDataToVar,
    BtlCmd_AddPayDayMoney,
    BtlCmd_TryLightScreen,
    BtlCmd_TryReflect,
    BtlCmd_TryMist,
    BtlCmd_TryOHKOMove,
    BtlCmd_DivideVarByValue,
    BtlCmd_DivideVarByVar,
    BtlCmd_TryMimic,
    BtlCmd_Metronome,
    BtlCmd_TryDisable,
    BtlCmd_Counter,
    BtlCmd_MirrorCoat,
    BtlCmd_TryEncore,
    BtlCmd_TryConversion2,
    BtlCmd_TrySketch,
    BtlCmd_TrySleepTalk,
    BtlCmd_CalcFlailPower,
    BtlCmd_TrySpite,
    BtlCmd_TryPartyStatusRefresh,
    BtlCmd_TryStealItem,
    BtlCmd_TryProtection,
    BtlCmd_TrySubstitute,
    BtlCmd_TryWhirlwind,
    BtlCmd_Transform,
    BtlCmd_TrySpikes,
    BtlCmd_CheckSpikes,
    BtlCmd_TryPerishSong,
    BtlCmd_GetVrenBySpeedOrder,
    BtlCmd_GoToIfValidVren,
    BtlCmd_EndOfTurnWeatherEffect,
    BtlCmd_CalcRolloutPower,
    BtlCmd_CalcFuryCutterPower,
    BtlCmd_TryAttract,
    BtlCmd_TrySafeguard,
    BtlCmd_Present,
    BtlCmd_CalcMagnitudePower,
    BtlCmd_TryReplaceFaintedVren,
    BtlCmd_RapidSpin,
    BtlCmd_WeatherHPRecovery,
    BtlCmd_CalcHiddenPowerParams,
    BtlCmd_CopyStatStages,
    BtlCmd_TryFutureSight,
    BtlCmd_CheckMoveHit,
    BtlCmd_TryTeleport,
    BtlCmd_BeatUp,
    BtlCmd_FollowMe,
    BtlCmd_TryHelpingHand,
    BtlCmd_TrySwapItems,
    BtlCmd_TryWish,
    BtlCmd_TryAssist,
    BtlCmd_TrySetMagicCoat,
    BtlCmd_MagicCoat,
    BtlCmd_CalcRevengePowerMul,
    BtlCmd_TryBreakScreens,
    BtlCmd_TryYawn,
    BtlCmd_TryKnockOff,
    BtlCmd_CalcHPFalloffPower,
    BtlCmd_TryImprison,
    BtlCmd_TryGrudge,
    BtlCmd_TrySnatch,
    BtlCmd_CalcWeightBasedPower,
    BtlCmd_CalcWeatherBallParams,
    BtlCmd_TryPursuit,
    BtlCmd_ApplyTypeEffectiveness,
    BtlCmd_IfTurnFlag,
    BtlCmd_SetTurnFlag,
    BtlCmd_CalcGyroBallPower,
    BtlCmd_TryMetalBurst,
    BtlCmd_CalcPaybackPower,
    BtlCmd_CalcTrumpCardPower,
    BtlCmd_CalcWringOutPower,
    BtlCmd_TryMeFirst,
    BtlCmd_TryCopycat,
    BtlCmd_CalcPunishmentPower,
    BtlCmd_TrySuckerPunch,
    BtlCmd_CheckSideCondition,
    BtlCmd_TryFeint,
    BtlCmd_CheckCanShareStatus,
    BtlCmd_TryLastResort,
    BtlCmd_TryToxicSpikes,
    BtlCmd_CheckToxicSpikes,
    BtlCmd_CheckIgnorableAbility,
    BtlCmd_IfSameSide,
    BtlCmd_GenerateEndOfBattleItem,
    BtlCmd_TrickRoom,
    BtlCmd_IfMovedThisTurn,
    BtlCmd_CheckItemHoldEffect,
    BtlCmd_GetItemHoldEffect,
    BtlCmd_GetItemEffectParam,
    BtlCmd_TryCamouflage,
    BtlCmd_GetTerrainMove,
    BtlCmd_GetTerrainSecondaryEffect,
    BtlCmd_CalcNaturalGiftParams,
    BtlCmd_TryPluck,
    BtlCmd_TryFling,
    BtlCmd_YesNoMenu,
    BtlCmd_WaitYesNoResult,
    BtlCmd_ChooseVoskelMenu,
    BtlCmd_WaitVoskelMenuResult,
    BtlCmd_SetLinkBattleResult,
    BtlCmd_CheckStealthRock,
    BtlCmd_CheckEffectActivation,
    BtlCmd_CheckChatterActivation,
    BtlCmd_GetCurrentMoveData,
    BtlCmd_SetMosaic,
    BtlCmd_ChangeForm,
    BtlCmd_SetBattleBackground,
    BtlCmd_UseBagItem,
    BtlCmd_TryEscape,
    BtlCmd_ShowBattleStartPartyGauge,
    BtlCmd_HideBattleStartPartyGauge,
    BtlCmd_ShowPartyGauge,
    BtlCmd_HidePartyGauge,
    BtlCmd_LoadPartyGaugeGraphics,
    BtlCmd_FreePartyGaugeGraphics,
    BtlCmd_IncrementGameRecord,
    BtlCmd_RestoreSprite,
    BtlCmd_TriggerAbilityOnHit,
    BtlCmd_SpriteToOAM,
    BtlCmd_OAMToSprite,
    BtlCmd_CheckBlackOut,
    BtlCmd_BoostRandomStatBy2,
    BtlCmd_RemoveItem,
    BtlCmd_TryRecycle,
    BtlCmd_TriggerHeldItemOnHit,
    BtlCmd_PrintBattleResultMessage,
    BtlCmd_PrintEscapeMessage,
    BtlCmd_PrintForfeitMessage,
    BtlCmd_CheckHoldOnWith1HP,
    BtlCmd_TryRestoreStatusOnSwitch,
    BtlCmd_CheckSubstitute,
    BtlCmd_CheckIgnoreWeather,
    BtlCmd_SetRandomTarget,
    BtlCmd_TriggerHeldItemOnPivotMove,
    BtlCmd_RefreshSprite,
    BtlCmd_PlayMoveHitSound,
    BtlCmd_PlayBGM,
    BtlCmd_CheckSafariGameDone,
    BtlCmd_WaitTime,
    BtlCmd_CheckCurMoveIsType,
    BtlCmd_LoadArchivedVrenData,
    BtlCmd_RefreshVrenData,
    BtlCmd_End,
};

// The words each command reads after its number; a message's kind adds
// its operands (commands 18, 19, 21 and 22).
constexpr u8 kOperandWords[BATTLE_COMMANDS] = {
    0, 1, 1, 1, 1, 1, 1, 2, 1, 2, 0, 1, 1, 1, 0, 0, 0, 0, 2, 2, 0, 2, 3, 1,
    3, 1, 1, 1, 1, 0, 1, 2, 4, 5, 0, 1, 0, 1, 0, 1, 0, 0, 1, 0, 0, 1, 1, 1,
    0, 2, 3, 3, 4, 2, 2, 4, 2, 3, 4, 1, 1, 1, 0, 0, 1, 1, 2, 2, 0, 2, 3, 2,
    1, 1, 1, 1, 1, 1, 4, 5, 0, 1, 1, 1, 0, 2, 2, 1, 0, 1, 0, 0, 1, 1, 1, 1,
    0, 1, 0, 2, 1, 1, 1, 0, 1, 2, 1, 1, 2, 1, 0, 0, 1, 1, 1, 0, 3, 0, 0, 0,
    0, 1, 4, 1, 0, 0, 1, 2, 1, 1, 1, 0, 0, 1, 1, 1, 0, 1, 1, 1, 0, 0, 1, 0,
    4, 3, 0, 1, 0, 0, 0, 1, 1, 0, 1, 4, 1, 1, 1, 1, 2, 4, 3, 0, 0, 2, 4, 2,
    2, 1, 0, 0, 1, 2, 1, 1, 2, 0, 1, 0, 2, 1, 1, 1, 3, 1, 0, 1, 2, 1, 1, 1,
    1, 0, 0, 3, 1, 1, 1, 1, 2, 1, 1, 1, 1, 0, 0, 0, 1, 2, 2, 1, 1, 1, 1, 1,
    2, 1, 1, 2, 3, 1, 0,
};

// Counts the words a command takes after its number, so BattleScript_Exec can check that they were
// loaded before the handler runs. The command must be below BATTLE_COMMANDS, as it indexes the
// table unchecked.
u32 OperandWords(BattleContext *ctx, u32 command, u32 at) {
  u32 n = kOperandWords[command];
  if (command == 18 || command == 19 || command == 21 || command == 22) {
    // The message kind is the last of the fixed operands. Command 18 at word 10 has two of them,
    // so its kind is word 12; a kind with two operands of its own makes the count 4, and the
    // command ends at word 14.
    const u32 kind = at + n;
    // When the kind itself lies past the end, the fixed count is returned. That already reaches
    // beyond scriptWords, so BattleScript_Exec refuses the command without the kind being read.
    if (kind < ctx->scriptWords) n += BattleMessage_OperandCount((u32)ctx->scriptBuffer[kind]);
  }
  return n;
}

// Gives a word that reads as 0 and whose writes are lost at the next look-up. It is one shared
// word: two pointers got from here are the same address, and the second call clears what was
// stored through the first.
u32 *Scratch() {
  sScratchVar = 0;
  return &sScratchVar;
}

// A word that hangs off the battler a context field names.
u32 *OfBattler(BattleSystem *sys, u32 battler, u32 *word) {
  // The address is worked out by the caller before this check runs, so the caller must keep its
  // own index inside the array.
  return BattleScript_IsBattler(sys, battler) ? word : Scratch();
}

// The battler is checked before its side is asked for, and the mask keeps the index to the two
// sides. Battlers of one side share the word, so a change made through one is seen through the
// other.
u32 *SideFlags(BattleSystem *sys, BattleContext *ctx, u32 battler) {
  if (!BattleScript_IsBattler(sys, battler)) return Scratch();
  return &ctx->sideFlags[BattleSystem_GetBattlerSide(sys, battler) & 1];
}

// Reports the place in the running script. BattleScript_Exec calls it before a handler has moved
// the cursor when it turns a command down, so the word printed is then the command's own.
void Refuse(BattleContext *ctx, const char *why) {
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": battle script archive %u, member %u, word %u: %s\n", ctx->scriptArchive,
               ctx->scriptId, ctx->scriptCursor, why);
  ErrorHandling_AssertFail();
}

}  // namespace

// The test is against the battlers in this battle, not the array size: with two battlers, 0 and 1
// pass while 2 and 3 do not.
BOOL BattleScript_IsBattler(BattleSystem *sys, u32 battler) { return battler < (u32)BattleSystem_GetMaxBattlers(sys); }

// Maps a script variable id to the live word behind it, in the context, the battle system or the
// scratch word. The result is never null, so commands can read and write without a test. Ids that
// hang off the attacker, defender or effect target are resolved now; changing those fields later
// does not move a pointer already handed out.
u32 *BattleScript_VarAddress(BattleSystem *sys, BattleContext *ctx, u32 id) {
  const u32 a = ctx->attacker, d = ctx->defender, t = ctx->effectTarget;
  // Lets signed fields pass through the one unsigned pointer type. The bits are untouched, so a
  // negative value reads as a large number unless it is compared as signed. A field used here has
  // to be 32 bits wide.
  auto word = [](auto &field) { return (u32 *)&field; };
  switch (id) {
    case 0: return &sys->battleType;
    case 1: return &ctx->critBoost;
    case 2: return &ctx->primaryEffect;
    case 3: return &ctx->secondaryEffect;
    case 4: return &ctx->abilityEffect;
    case 5: return &ctx->effectKind;
    case 6: return &ctx->controlFlags;
    case 7: return &ctx->fieldFlags;
    case 8: return &ctx->powerMultiplier;
    case 9: return &ctx->calcWork;
    case 10: return &ctx->moveStatus;
    // Ids 11 to 13 give the side flags of the attacker, the defender and the effect target. Two of
    // them are the same word when those battlers share a side.
    case 11: return SideFlags(sys, ctx, a);
    case 12: return SideFlags(sys, ctx, d);
    case 13: return SideFlags(sys, ctx, t);
    case 14: return word(ctx->damage);
    case 15: return &ctx->attacker;
    case 16: return &ctx->defender;
    case 17: return &ctx->effectTarget;
    case 18: return &ctx->faintedBattler;
    case 19: return &ctx->switchingBattler;
    case 20: return &ctx->scriptBattler;
    // The index is tested before the address is formed, as in the other per-battler cases, because
    // a context field may hold a value that names no battler.
    case 21: return BattleScript_IsBattler(sys, a) ? word(ctx->bideDamage[a]) : Scratch();
    case 22: return &ctx->scriptNumber;
    case 23: return &ctx->payDayMoney;
    case 24: return &ctx->moveCurrent;
    case 25: return &ctx->turnCount;
    case 26: return &ctx->scriptBattler2;
    case 27: return &ctx->scriptBattler3;
    case 28: return &ctx->moveChosen;
    case 29: return &ctx->scriptWork;
    case 30: return &ctx->movePower;
    case 31: return &ctx->afterMessageOrder;
    case 32: return word(ctx->hpChange);
    case 33: return &sys->resultMask;
    case 34: return &ctx->effectId;
    case 35: return &ctx->scriptMove;
    case 36: return &ctx->scriptItem;
    case 37: return &ctx->scriptAbility;
    case 38: return &ctx->weatherTurns;
    case 39: return &ctx->speedOrderIndex;
    case 40: return &ctx->loopHit;
    case 41: return BattleScript_IsBattler(sys, a) ? &ctx->turnInfo[a][6] : Scratch();
    case 42: return BattleScript_IsBattler(sys, a) ? &ctx->turnInfo[a][12] : Scratch();
    case 43: return &ctx->scriptParam;
    case 44: return &ctx->critMultiplier;
    case 45: return BattleScript_IsBattler(sys, a) ? &ctx->turnInfo[a][13] : Scratch();
    case 46: return BattleScript_IsBattler(sys, d) ? &ctx->turnInfo[d][13] : Scratch();
    case 47: return BattleScript_IsBattler(sys, a) ? &ctx->actionInfo[a][5] : Scratch();
    case 48: return BattleScript_IsBattler(sys, d) ? &ctx->actionInfo[d][5] : Scratch();
    case 49: return BattleScript_IsBattler(sys, t) ? &ctx->actionInfo[t][5] : Scratch();
    case 50: return &ctx->flingWork[0];
    case 51: return &ctx->flingWork[1];
    case 52: return &sys->battleStatusMask;
    case 53: return BattleScript_IsBattler(sys, a) ? &ctx->lockedMove[a] : Scratch();
    case 54: return word(ctx->hpChangeShown);
    case 55: return &sys->safariBalls;
    case 56: return &ctx->freeWord1;
    case 57: return &ctx->moveType;
    case 58: return &ctx->scriptWork2;
    case 59: return &sys->partyOrderFlag;
    case 60: return &ctx->controlFlags2;
    case 61: return &ctx->actionIndex;
    // The battler count bounds every walk over the battlers: a script reads
    // it, and what it writes is kept nowhere.
    case 62: return &(*Scratch() = (u32)sys->maxBattlers);
    case 63: return &ctx->freeWord2;
    case 64: return &ctx->freeWord3;
    case 65: return BattleScript_IsBattler(sys, d) ? &ctx->actionInfo[d][1] : Scratch();
    // The address is formed before OfBattler can check the battler, so the mask keeps the index
    // within four entries. The check uses the unmasked value: a field of 7 would point at entry 3,
    // but the scratch word is returned.
    case 66: return OfBattler(sys, ctx->scriptBattler, &ctx->turnInfo[ctx->scriptBattler & 3][15]);
    case 67: return BattleScript_IsBattler(sys, d) ? &ctx->turnInfo[d][15] : Scratch();
    case 68: return BattleScript_IsBattler(sys, a) ? &ctx->actionInfo[a][6] : Scratch();
    case 69: return &ctx->actingCount;
    // An unknown id reads as 0 and swallows writes, so the script goes on without touching battle
    // state.
    default: return Scratch();
  }
}

// Applies one operation to a variable in place. The operand comes by value, so it may have been
// read from the target itself. An unknown operation leaves the target alone and returns FALSE.
BOOL BattleScript_Update(u32 op, u32 *target, u32 operand) {
  const u32 v = *target;
  switch (op) {
    case BTLOP_SET: *target = operand; break;
    // Sums, differences and products are unsigned and wrap at 32 bits, which gives the right bit
    // pattern for signed values too: 3 plus 0xFFFFFFFF is 2, the same as 3 - 1.
    case BTLOP_ADD: *target = v + operand; break;
    case BTLOP_SUB: *target = v - operand; break;
    case BTLOP_SET_BITS: *target = v | operand; break;
    case BTLOP_CLEAR_BITS: *target = v & ~operand; break;
    case BTLOP_MUL: *target = v * operand; break;
    // A divisor of 0 gives the handheld's quotient: the dividend.
    case BTLOP_DIV: *target = (u32)_s32_div_f((s32)v, (s32)operand); break;
    // The count is cut to 0..31, since C++ leaves a shift of a 32-bit value by 32 or more
    // undefined. A count of 33 shifts by 1.
    case BTLOP_SHIFT_LEFT: *target = v << (operand & 31); break;
    case BTLOP_SHIFT_RIGHT: *target = v >> (operand & 31); break;
    // Replaces the target with a single bit and does not add to what was there: operand 5 gives
    // 32. An index of 32 or more gives 0.
    case BTLOP_SET_FLAG_INDEX: *target = operand < 32 ? 1u << operand : 0; break;
    // The difference is judged as signed: 5 - 8 goes below zero and stores 0, 8 - 5 stores 3. A
    // target already negative ends at 0 as well, as with -2 less 1.
    case BTLOP_SUB_TO_ZERO: *target = (s32)(v - operand) < 0 ? 0 : v - operand; break;
    case BTLOP_XOR: *target = v ^ operand; break;
    case BTLOP_AND: *target = v & operand; break;
    default: ErrorHandling_AssertFail(); return FALSE;
  }
  return TRUE;
}

// Tests two words for a script condition. Signedness matters just for the two ordering tests;
// equality and the bit tests look at the raw bits.
BOOL BattleScript_Compare(u32 cmp, u32 left, u32 right, BOOL asSigned) {
  switch (cmp) {
    case BTLCMP_EQUAL: return left == right;
    case BTLCMP_NOT_EQUAL: return left != right;
    // With 0xFFFFFFFF on the left and 1 on the right, the signed test reads -1 and says no, while
    // the unsigned one says yes.
    case BTLCMP_GREATER: return asSigned ? (s32)left > (s32)right : left > right;
    case BTLCMP_LESS_EQUAL: return asSigned ? (s32)left <= (s32)right : left <= right;
    case BTLCMP_ANY_BITS: return (left & right) != 0;
    case BTLCMP_NO_BITS: return (left & right) == 0;
    // Asks whether the bits of right are all present in left: 6 against 4 holds, 4 against 6 does
    // not. A right side of 0 is true here but false for BTLCMP_ANY_BITS.
    case BTLCMP_ALL_BITS: return (left & right) == right;
    // An unknown comparison counts as true, so a command that branches on the result takes its
    // true path.
    default: return TRUE;
  }
}

// Runs commands one after another until one asks to yield, and returns the last command's result.
// When that is the end command, the result is nonzero once no caller remains on the stack. In a
// link battle each call runs a single command.
u32 BattleScript_Exec(BattleSystem *sys, BattleContext *ctx) {
  u32 result = 0;
  for (u32 ran = 1;; ran++) {
    // The cursor is only looked at here, not advanced. Moving past the command word and its
    // operands is left to the handler; one that did neither would be run again on the next pass.
    const u32 at = ctx->scriptCursor;
    const bool inMember = at < ctx->scriptWords && at < BATTLE_SCRIPT_WORDS;
    // A cursor outside the member runs the end command without reading the buffer. A negative
    // script word turns into a huge number in the cast and is caught by the range test below.
    const u32 command = inMember ? (u32)ctx->scriptBuffer[at] : BTLCMD_END;
    if (command >= BATTLE_COMMANDS) {
      Refuse(ctx, "command above 222; the script ends");
      // Ending through BtlCmd_End pops the stack, so a bad command in a called script stops that
      // script while its caller goes on at the next run.
      result = BtlCmd_End(sys, ctx);
    } else if (inMember && at + 1 + OperandWords(ctx, command, at) > ctx->scriptWords) {
      // A command cut short by the member's end would act on words never written.
      Refuse(ctx, "operands past the member's end; the script ends");
      // The command word and its operands must fit in the member: one operand at word 9 needs 11
      // words, so a member of 10 refuses it. The check is skipped when the cursor is already
      // outside, where the end command needs no operands.
      result = BtlCmd_End(sys, ctx);
    } else {
      result = sBattleCommands[command](sys, ctx);
    }
    // Tested after the command has run, so the command that asks for the wait is complete and the
    // next run starts at the one after it.
    if (ctx->scriptWait & BATTLE_SCRIPT_YIELD) break;
    if (BattleSystem_GetBattleType(sys) & BT_LINK) break;
    if (ran >= BATTLE_SCRIPT_MAX_RUN) {
      // A script that never waits would hold the frame for ever.
      Refuse(ctx, "100000 commands without a wait; the script ends");
      // Unlike the refusals above, this drops the callers too: with the depth at 0 and a result of
      // 1, the whole chain counts as finished. Popping a single level could lead straight back
      // into the endless loop.
      ctx->scriptDepth = 0;
      result = 1;
      break;
    }
  }
  // Clears just the yield bit and keeps the rest of the word. Left set, it would stop the next run
  // after its first command.
  ctx->scriptWait &= ~BATTLE_SCRIPT_YIELD;
  return result;
}

// Ends the current script; the caller, if any, goes on in the next frame.
u32 BtlCmd_End(BattleSystem *, BattleContext *ctx) {
  // The yield makes BattleScript_Exec stop here even though the caller's script is already loaded.
  // Its result is that of the pop: TRUE when nothing was left to return to.
  ctx->scriptWait |= BATTLE_SCRIPT_YIELD;
  return BattleSystem_PopScript(ctx);
}

}  // namespace QZ_NS
