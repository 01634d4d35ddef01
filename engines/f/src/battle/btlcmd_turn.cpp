// The script commands that branch on the turn and the parties: turn flags,
// sides, who moved, who can escape or be replaced, whether a side has
// blacked out, the timed wait, and the species data and party reload a
// script asks for.
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/battle_command_selection.h"
#include "f/battle_commands.h"
#include "f/battle_context.h"
#include "f/battle_controller.h"
#include "f/battle_escape.h"
#include "f/battle_move_checks.h"
#include "f/battle_script.h"
#include "f/battle_system.h"
#include "f/battler.h"
#include "f/btlcmd_moves.h"
#include "f/btlcmd_util.h"
#include "f/heap.h"
#include "f/party.h"
#include "f/species_data.h"
#include "f/trainer_data.h"
#include "f/voskel.h"

namespace QZ_NS {

// The prize multiplier of each trainer class.
constexpr u32 kPrizeClasses = 112;
// Indexed by trainer class. CalcPrizeMoney tests the class against kPrizeClasses before it reads
// an entry.
QZ_MACHDATA static u8 sTrainerClassPrizeMul[kPrizeClasses];
QZ_ASSET(QZ_GAME_CODE, "btlcmd_turn_sTrainerClassPrizeMul", sTrainerClassPrizeMul, "u8")

namespace {

using namespace btlcmd;

// Scripts can reach bits 0 to 6 of a battler's first turnInfo word; a higher flag number is
// ignored by both turn flag commands.
constexpr u32 kTurnFlags = 7;
// The same bit of replaceFlags that the party menu, the selection wait and the switch command
// test.
constexpr u32 kReplaceFainted = 0x1;
constexpr u32 kEggSpecies = 494;

// The mask keeps the index within 0 to 3, so callers here use it without a check. A selector that
// resolves to no battler isn't refused, as One does in btlcmd_present.cpp, but folded into that
// range.
u32 ReadBattler(BattleSystem *sys, BattleContext *ctx) {
  return BattleScript_Battler(sys, ctx, (u32)BattleScript_Read(ctx)) & 3;
}

u32 Side(BattleSystem *sys, u32 b) { return BattleSystem_GetBattlerSide(sys, b) & 1; }

constexpr u8 kReplyCancelled = 255;
constexpr u32 kNoPartnerSlot = 6;

// Battler 0's answer to a menu, once it came: 0 while none has.
u8 MenuReply(BattleContext *ctx) { return BattleContext_IOBufferVal(ctx, 0); }

// A request for the battler operand, or for the battle as a whole.
u32 AskFor(BattleSystem *sys, BattleContext *ctx, void (*emit)(BattleSystem *, u32)) {
  // The step past the command word comes first, because ReadBattler reads from the current script
  // position.
  BattleScript_Iter(ctx, 1);
  emit(sys, ReadBattler(sys, ctx));
  return 0;
}
u32 Ask(BattleSystem *sys, BattleContext *ctx, void (*emit)(BattleSystem *)) {
  BattleScript_Iter(ctx, 1);
  emit(sys);
  return 0;
}
// A picture request for the battler operand, carrying every battler's looks.
u32 AskWithLooks(BattleSystem *sys, BattleContext *ctx, void (*emit)(BattleSystem *, BattleContext *, u32)) {
  BattleScript_Iter(ctx, 1);
  emit(sys, ctx, ReadBattler(sys, ctx));
  return 0;
}

// A side operand asks for every battler of that side, by its display
// record's type; any other names one battler.
template <typename Emit>
void ForBattlers(BattleSystem *sys, BattleContext *ctx, Emit emit) {
  // The raw selector is kept, since once resolved to a battler it could no longer be told apart
  // from a request for a whole side.
  const u32 raw = (u32)BattleScript_Read(ctx);
  if (raw != BTLSEL_PLAYER_SIDE && raw != BTLSEL_ENEMY_SIDE) {
    emit(BattleScript_Battler(sys, ctx, raw) & 3);
    return;
  }
  // The low bit of a battler's type tells the sides apart: even for the player's, odd for the
  // enemy's.
  const u32 odd = raw == BTLSEL_ENEMY_SIDE;
  for (s32 b = 0; b < BattleSystem_GetMaxBattlers(sys) && b < (s32)BATTLERS_MAX; b++)
    if ((BattleSystem_GetBattlerType(sys, (u32)b) & 1) == odd) emit((u32)b);
}

// The HP left over a party's creatures that have a species.
u32 PartyHP(Party *party) {
  // A missing party adds up to 0, which CheckBlackOut treats as beaten.
  u32 hp = 0;
  if (!party) return 0;
  for (u32 i = 0; i < (u32)Party_GetCurrentCount(party); i++) {
    Voskel *z = Party_GetVoskelBySlotIndex(party, i);
    const u32 species = Voskel_GetValue(z, VOSKEL_VALUE_SPECIES_OR_EGG, nullptr);
    // Eggs carry HP but can't fight, so they are left out. A party of fainted creatures and an egg
    // with 18 HP still gives 0.
    if (species && species != kEggSpecies) hp += Voskel_GetValue(z, VOSKEL_VALUE_CURRENT_HP, nullptr);
  }
  return hp;
}

}  // namespace

u32 BtlCmd_IfTurnFlag(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 b = ReadBattler(sys, ctx);
  const u32 flag = (u32)BattleScript_Read(ctx), value = (u32)BattleScript_Read(ctx);
  const s32 jump = BattleScript_Read(ctx);
  // The bit is 0 or 1, so any other `value` never matches. With the word at 4, flag 2 and value 1
  // jump, while flag 1 and value 1 don't.
  if (flag < kTurnFlags && ((ctx->turnInfo[b][0] >> flag) & 1) == value) return Jumped(ctx, jump);
  return 0;
}

u32 BtlCmd_SetTurnFlag(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 b = ReadBattler(sys, ctx);
  const u32 flag = (u32)BattleScript_Read(ctx), value = (u32)BattleScript_Read(ctx);
  // The bit is cleared before the new one is put in, so the command can also turn a flag off. Only
  // the low bit of `value` counts: a word of 5 with flag 1 and value 1 becomes 7.
  if (flag < kTurnFlags) ctx->turnInfo[b][0] = (ctx->turnInfo[b][0] & ~(1u << flag)) | (value & 1) << flag;
  return 0;
}

u32 BtlCmd_IfSameSide(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 a = ReadBattler(sys, ctx), b = ReadBattler(sys, ctx);
  const s32 jump = BattleScript_Read(ctx);
  if (Side(sys, a) == Side(sys, b)) return Jumped(ctx, jump);
  return 0;
}

u32 BtlCmd_IfMovedThisTurn(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 b = ReadBattler(sys, ctx);
  const s32 jump = BattleScript_Read(ctx);
  if (Battler_MovedThisTurn(ctx, b) == 1) return Jumped(ctx, jump);
  return 0;
}

u32 BtlCmd_TryEscape(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 b = ReadBattler(sys, ctx);
  const s32 jump = BattleScript_Read(ctx);
  // The jump is taken when escape is possible; a battler that is held falls through to the next
  // command.
  if (Battler_CanEscape(sys, ctx, b)) return Jumped(ctx, jump);
  return 0;
}

u32 BtlCmd_TryReplaceFaintedVren(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 b = ReadBattler(sys, ctx);
  const u32 flag = (u32)BattleScript_Read(ctx);
  const s32 jump = BattleScript_Read(ctx);
  // The jump means that nobody is left to send in. Otherwise the script goes on, and only a flag
  // of 1 marks the battler for replacement; any other value just asks the question.
  if (!BattleSystem_AnyReplacementVrens(sys, ctx, b)) return Jumped(ctx, jump);
  if (flag == 1) ctx->replaceFlags[b] |= kReplaceFainted;
  return 0;
}

u32 BtlCmd_CheckBlackOut(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 b = ReadBattler(sys, ctx);
  const s32 jump = BattleScript_Read(ctx);
  const u32 type = BattleSystem_GetBattleType(sys);
  u32 hp = PartyHP(BattleSystem_GetParty(sys, b));
  // A partner's party counts where the side has two parties: both sides with four parties, but
  // just the enemy side with two foes.
  if ((type & BT_FOUR_PARTIES) || ((type & BT_TWO_FOES) && Side(sys, b))) {
    // For these two exact battle types the player's first slot stands alone. With 0 HP of its own
    // and 35 in the partner's party, the sum stays 0 and the jump is taken; elsewhere it would be
    // 35.
    const bool ownOnly = (type == 0x4B || type == 0x4A) && BattleSystem_GetBattlerType(sys, b) == BTR_PLAYER_SLOT_1;
    if (!ownOnly) hp += PartyHP(BattleSystem_GetParty(sys, BattleSystem_GetPartner(sys, b)));
  }
  if (!hp) return Jumped(ctx, jump);
  return 0;
}

u32 BtlCmd_WaitTime(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 frames = (u32)BattleScript_Read(ctx);
  // Works like BtlCmd_WaitButtonABTime without the early end by a key. A wait of 20 in a live link
  // battle takes ten counting passes, and the eleventh resets the timer and goes on.
  if (ctx->waitTimer < frames) {
    BattleScript_Iter(ctx, -2);
    const bool linked = (BattleSystem_GetBattleType(sys) & BT_LINK) &&
                        !(BattleSystem_GetBattleStatusMask(sys) & BST_PLAYBACK);
    ctx->waitTimer += linked ? 2 : 1;
  } else {
    ctx->waitTimer = 0;
  }
  ctx->scriptWait |= BATTLE_SCRIPT_YIELD;
  return 0;
}

u32 BtlCmd_LoadArchivedVrenData(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 species = (u32)BattleScript_Read(ctx);
  // The species is given directly, but the form operand names a variable that holds it. Without
  // such a variable, form 0 is used.
  const u32 *form = BattleScript_VarAddress(sys, ctx, (u32)BattleScript_Read(ctx));
  const u32 field = (u32)BattleScript_Read(ctx);
  // The result stays in calcWork for the script commands that follow.
  ctx->calcWork = SpeciesData_GetFormValue(species, form ? *form : 0, field);
  return 0;
}

u32 BtlCmd_RefreshVrenData(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 b = ReadBattler(sys, ctx);
  // Loads the creature in the battler's current party slot again, so a changed slot must be in
  // place before this runs.
  BattleSystem_ReloadVoskel(sys, ctx, b, ctx->partySlot[b]);
  return 0;
}

u32 BtlCmd_IncrementGameRecord(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 b = ReadBattler(sys, ctx);
  const u32 mode = (u32)BattleScript_Read(ctx), record = (u32)BattleScript_Read(ctx);
  BattleController_EmitIncrementRecord(sys, b, mode, record);
  return 0;
}

u32 BtlCmd_CheckSafariGameDone(BattleSystem *sys, BattleContext *ctx) {
  const s32 jump = FailJump(ctx);
  auto *boxes = (PCBoxes *)sys->pcBoxes;
  // There is room if the party isn't full or some box has space. With a full party, missing box
  // data counts as no room.
  const bool room =
      BattleSystem_GetPartyCount(sys, 0) < PARTY_SIZE_MAX || (boxes && PCBoxes_FirstEmptyBox(boxes) < MAX_PC_BOXES);
  // The jump is taken while the game can go on, with balls left and room for a catch; running out
  // of either falls through.
  if (BattleSystem_GetNumSafariBalls(sys) && room) return Jumped(ctx, jump);
  return 0;
}

u32 BtlCmd_YesNoMenu(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 kind = (u32)BattleScript_Read(ctx);
  BattleController_EmitShowYesNoMenu(sys, ctx, 0, 0, kind, 0, 0);
  return 0;
}

u32 BtlCmd_WaitYesNoResult(BattleSystem *sys, BattleContext *ctx) {
  // With no reply yet nothing is read and the position stays on this command, so the next pass
  // asks again.
  if (const u8 reply = MenuReply(ctx)) {
    BattleScript_Iter(ctx, 1);
    // Both offsets are read before either is used, so each counts from the word after the second.
    // Any reply other than the cancel value takes `yes`.
    const s32 yes = BattleScript_Read(ctx), no = BattleScript_Read(ctx);
    BattleScript_Iter(ctx, reply == kReplyCancelled ? no : yes);
    BattleSystem_Record(sys, 0, reply);
  }
  ctx->scriptWait |= BATTLE_SCRIPT_YIELD;
  return 0;
}

u32 BtlCmd_ChooseVoskelMenu(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  BattleController_EmitShowPartyMenu(sys, ctx, 0, 0, 0, kNoPartnerSlot);
  // The menu always belongs to battler 0, so it becomes the switching battler that
  // SwitchAndUpdateVren can use.
  ctx->switchingBattler = 0;
  return 0;
}

u32 BtlCmd_WaitVoskelMenuResult(BattleSystem *, BattleContext *ctx) {
  if (const u8 reply = MenuReply(ctx)) {
    BattleScript_Iter(ctx, 1);
    const s32 jump = BattleScript_Read(ctx);
    // A cancel jumps and leaves the switch slot as it was. Any other reply is the slot plus one,
    // so 1 chooses slot 0.
    if (reply == kReplyCancelled)
      BattleScript_Iter(ctx, jump);
    else
      ctx->switchSlot[0] = (u8)(reply - 1);
  }
  ctx->scriptWait |= BATTLE_SCRIPT_YIELD;
  return 0;
}

u32 BtlCmd_SetLinkBattleResult(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  // Outside link battles the command does nothing, so a script can use it without testing the
  // battle type.
  if (BattleSystem_GetBattleType(sys) & BT_LINK) BattleController_EmitSubmitResult(sys);
  return 0;
}

u32 BtlCmd_SetMosaic(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 b = ReadBattler(sys, ctx);
  const u32 level = (u32)BattleScript_Read(ctx), delay = (u32)BattleScript_Read(ctx);
  BattleController_EmitSetMosaic(sys, b, level, delay);
  return 0;
}

u32 BtlCmd_SetBattleBackground(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  BattleController_EmitUpdateBG(sys, 0);
  return 0;
}

u32 BtlCmd_ShowBattleStartPartyGauge(BattleSystem *sys, BattleContext *ctx) { return AskFor(sys, ctx, BattleController_EmitShowBattleStartPartyGauge); }

u32 BtlCmd_HideBattleStartPartyGauge(BattleSystem *sys, BattleContext *ctx) { return AskFor(sys, ctx, BattleController_EmitHideBattleStartPartyGauge); }

u32 BtlCmd_ShowPartyGauge(BattleSystem *sys, BattleContext *ctx) { return AskFor(sys, ctx, BattleController_EmitShowPartyGauge); }

u32 BtlCmd_HidePartyGauge(BattleSystem *sys, BattleContext *ctx) { return AskFor(sys, ctx, BattleController_EmitHidePartyGauge); }

u32 BtlCmd_LoadPartyGaugeGraphics(BattleSystem *sys, BattleContext *ctx) { return Ask(sys, ctx, BattleController_EmitLoadPartyGaugeGraphics); }

u32 BtlCmd_FreePartyGaugeGraphics(BattleSystem *sys, BattleContext *ctx) { return Ask(sys, ctx, BattleController_EmitFreePartyGaugeGraphics); }

u32 BtlCmd_SpriteToOAM(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  // The lambda runs once for a single battler or once for each battler of a side, as ForBattlers
  // decides.
  ForBattlers(sys, ctx, [sys](u32 b) { BattleController_EmitSpriteToOAM(sys, b); });
  return 0;
}

u32 BtlCmd_OAMToSprite(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  ForBattlers(sys, ctx, [sys](u32 b) { BattleController_EmitOAMToSprite(sys, b); });
  return 0;
}

u32 BtlCmd_PrintBattleResultMessage(BattleSystem *sys, BattleContext *ctx) { return Ask(sys, ctx, BattleController_EmitResultMessage); }

u32 BtlCmd_PrintEscapeMessage(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  BattleController_EmitEscapeMessage(sys, ctx);
  return 0;
}

u32 BtlCmd_PrintForfeitMessage(BattleSystem *sys, BattleContext *ctx) { return Ask(sys, ctx, BattleController_EmitForfeitMessage); }

u32 BtlCmd_ChangeForm(BattleSystem *sys, BattleContext *ctx) { return AskFor(sys, ctx, BattleController_EmitChangeWeatherForm); }

u32 BtlCmd_RestoreSprite(BattleSystem *sys, BattleContext *ctx) { return AskWithLooks(sys, ctx, BattleController_EmitRestoreSprite); }

u32 BtlCmd_RefreshSprite(BattleSystem *sys, BattleContext *ctx) { return AskWithLooks(sys, ctx, BattleController_EmitRefreshSprite); }

u32 BtlCmd_PlayMoveHitSound(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  BattleController_EmitPlayMoveHitSoundEffect(sys, ctx, ReadBattler(sys, ctx));
  return 0;
}

u32 BtlCmd_PlayBGM(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  // The battler has its own statement so that it is read before the music number, which follows it
  // in the script.
  const u32 b = ReadBattler(sys, ctx);
  BattleController_EmitPlayMusic(sys, b, (u32)BattleScript_Read(ctx));
  return 0;
}

// The prize for the trainer of a slot: its last creature's level, four
// times the multiplier, doubled in a double battle with a single trainer,
// times its class's multiplier.
u32 BattleScript_CalcPrizeMoney(BattleSystem *sys, BattleContext *ctx, u32 trainerSlot) {
  // Bytes in one party entry for each trainer type, used to find the last entry in the raw data.
  static constexpr u32 kEntryBytes[4] = {8, 16, 10, 18};
  u8 *party = (u8 *)Heap_Alloc(HEAP_BATTLE, TRAINER_PARTY_BUFFER);
  // Without the buffer the prize is 0 rather than a failure.
  if (!party) return 0;
  std::memset(party, 0, TRAINER_PARTY_BUFFER);
  TrainerData trainer;
  std::memset(&trainer, 0, sizeof trainer);
  const u32 id = sys->trainerIDs[trainerSlot & 3];
  Trainer_Load(id, &trainer);
  Trainer_LoadParty(id, party);
  // An unknown type is read as type 0. For type 2 and three creatures, the level is at byte (3 -
  // 1) * 10 + 2 = 22.
  const u32 entry = trainer.type < 4 ? kEntryBytes[trainer.type] : kEntryBytes[0];
  u32 level = 0;
  // An empty party, or one whose last entry lies past the buffer, has no level.
  if (trainer.partySize && (u32)trainer.partySize * entry <= TRAINER_PARTY_BUFFER)
    level = party[(trainer.partySize - 1u) * entry + 2];
  // The level has been copied out by now, and this is the single way out after the allocation
  // succeeds.
  Heap_Free(party);
  const u32 type = BattleSystem_GetBattleType(sys);
  u32 prize = level * 4 * ctx->prizeMultiplier;
  // Two opposing trainers, and one exact battle type, keep the plain amount. Level 20 with
  // multiplier 1 gives 80, doubled to 160 against a single trainer.
  if ((type & BT_DOUBLE) && !(type & BT_TWO_FOES) && type != 0x4B) prize *= 2;
  // A class outside the table pays nothing. With a class multiplier of 15, the 160 above becomes
  // 2400.
  return prize * (trainer.trainerClass < kPrizeClasses ? sTrainerClassPrizeMul[trainer.trainerClass] : 0);
}

}  // namespace QZ_NS
