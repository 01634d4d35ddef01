// The script commands that branch on the turn and the parties: turn flags,
// sides, who moved, who can escape or be replaced, whether a side has
// blacked out, the timed wait, and the species data and party reload a
// script asks for.
#include "f/battle_commands.h"
#include "f/battle_context.h"
#include "f/battle_controller.h"
#include "f/battle_escape.h"
#include "f/battle_move_checks.h"
#include "f/battle_script.h"
#include "f/battle_system.h"
#include "f/battler.h"
#include "f/btlcmd_util.h"
#include "f/party.h"
#include "f/species_data.h"
#include "f/voskel.h"

namespace QZ_NS {

namespace {

using namespace btlcmd;

constexpr u32 kTurnFlags = 7;
constexpr u32 kReplaceFainted = 0x1;
constexpr u32 kEggSpecies = 494;

u32 ReadBattler(BattleSystem *sys, BattleContext *ctx) {
  return BattleScript_Battler(sys, ctx, (u32)BattleScript_Read(ctx)) & 3;
}

u32 Side(BattleSystem *sys, u32 b) { return BattleSystem_GetBattlerSide(sys, b) & 1; }

// The HP left over a party's creatures that have a species.
u32 PartyHP(Party *party) {
  u32 hp = 0;
  if (!party) return 0;
  for (u32 i = 0; i < (u32)Party_GetCurrentCount(party); i++) {
    Voskel *z = Party_GetVoskelBySlotIndex(party, i);
    const u32 species = Voskel_GetValue(z, VOSKEL_VALUE_SPECIES_OR_EGG, nullptr);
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
  if (flag < kTurnFlags && ((ctx->turnInfo[b][0] >> flag) & 1) == value) return Jumped(ctx, jump);
  return 0;
}

u32 BtlCmd_SetTurnFlag(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 b = ReadBattler(sys, ctx);
  const u32 flag = (u32)BattleScript_Read(ctx), value = (u32)BattleScript_Read(ctx);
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
  if (Battler_CanEscape(sys, ctx, b)) return Jumped(ctx, jump);
  return 0;
}

u32 BtlCmd_TryReplaceFaintedVren(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 b = ReadBattler(sys, ctx);
  const u32 flag = (u32)BattleScript_Read(ctx);
  const s32 jump = BattleScript_Read(ctx);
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
  if ((type & BT_FOUR_PARTIES) || ((type & BT_TWO_FOES) && Side(sys, b))) {
    const bool ownOnly = (type == 0x4B || type == 0x4A) && BattleSystem_GetBattlerType(sys, b) == BTR_PLAYER_SLOT_1;
    if (!ownOnly) hp += PartyHP(BattleSystem_GetParty(sys, BattleSystem_GetPartner(sys, b)));
  }
  if (!hp) return Jumped(ctx, jump);
  return 0;
}

u32 BtlCmd_WaitTime(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 frames = (u32)BattleScript_Read(ctx);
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
  const u32 *form = BattleScript_VarAddress(sys, ctx, (u32)BattleScript_Read(ctx));
  const u32 field = (u32)BattleScript_Read(ctx);
  ctx->calcWork = SpeciesData_GetFormValue(species, form ? *form : 0, field);
  return 0;
}

u32 BtlCmd_RefreshVrenData(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 b = ReadBattler(sys, ctx);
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
  const bool room =
      BattleSystem_GetPartyCount(sys, 0) < PARTY_SIZE_MAX || (boxes && PCBoxes_FirstEmptyBox(boxes) < MAX_PC_BOXES);
  if (BattleSystem_GetNumSafariBalls(sys) && room) return Jumped(ctx, jump);
  return 0;
}

}  // namespace QZ_NS
