// Stand-ins for the battle script commands not built yet: each steps past
// its command and reads its operands, changes nothing and lets the next
// command run.
#include "f/battle_commands.h"
#include "f/battle_script.h"

namespace QZ_NS {

namespace {

u32 LeastOperands(BattleContext *ctx, u32 count) {
  BattleScript_Iter(ctx, 1);
  for (u32 i = 0; i < count; i++) BattleScript_Read(ctx);
  return 0;
}

}  // namespace

// Stands in for BtlCmd_YesNoMenu: menu kind.
u32 BtlCmd_YesNoMenu(BattleSystem *, BattleContext *ctx) { return LeastOperands(ctx, 1); }
// Stands in for BtlCmd_WaitYesNoResult: jump yes, jump no.
u32 BtlCmd_WaitYesNoResult(BattleSystem *, BattleContext *ctx) { return LeastOperands(ctx, 2); }
// Stands in for BtlCmd_ChooseVoskelMenu: no operands.
u32 BtlCmd_ChooseVoskelMenu(BattleSystem *, BattleContext *ctx) { return LeastOperands(ctx, 0); }
// Stands in for BtlCmd_WaitVoskelMenuResult: jump.
u32 BtlCmd_WaitVoskelMenuResult(BattleSystem *, BattleContext *ctx) { return LeastOperands(ctx, 1); }
// Stands in for BtlCmd_SetLinkBattleResult: no operands.
u32 BtlCmd_SetLinkBattleResult(BattleSystem *, BattleContext *ctx) { return LeastOperands(ctx, 0); }
// Stands in for BtlCmd_SetMosaic: battler, level, delay.
u32 BtlCmd_SetMosaic(BattleSystem *, BattleContext *ctx) { return LeastOperands(ctx, 3); }
// Stands in for BtlCmd_ChangeForm: battler.
u32 BtlCmd_ChangeForm(BattleSystem *, BattleContext *ctx) { return LeastOperands(ctx, 1); }
// Stands in for BtlCmd_SetBattleBackground: no operands.
u32 BtlCmd_SetBattleBackground(BattleSystem *, BattleContext *ctx) { return LeastOperands(ctx, 0); }
// Stands in for BtlCmd_ShowBattleStartPartyGauge: battler.
u32 BtlCmd_ShowBattleStartPartyGauge(BattleSystem *, BattleContext *ctx) { return LeastOperands(ctx, 1); }
// Stands in for BtlCmd_HideBattleStartPartyGauge: battler.
u32 BtlCmd_HideBattleStartPartyGauge(BattleSystem *, BattleContext *ctx) { return LeastOperands(ctx, 1); }
// Stands in for BtlCmd_ShowPartyGauge: battler.
u32 BtlCmd_ShowPartyGauge(BattleSystem *, BattleContext *ctx) { return LeastOperands(ctx, 1); }
// Stands in for BtlCmd_HidePartyGauge: battler.
u32 BtlCmd_HidePartyGauge(BattleSystem *, BattleContext *ctx) { return LeastOperands(ctx, 1); }
// Stands in for BtlCmd_LoadPartyGaugeGraphics: no operands.
u32 BtlCmd_LoadPartyGaugeGraphics(BattleSystem *, BattleContext *ctx) { return LeastOperands(ctx, 0); }
// Stands in for BtlCmd_FreePartyGaugeGraphics: no operands.
u32 BtlCmd_FreePartyGaugeGraphics(BattleSystem *, BattleContext *ctx) { return LeastOperands(ctx, 0); }
// Stands in for BtlCmd_RestoreSprite: battler.
u32 BtlCmd_RestoreSprite(BattleSystem *, BattleContext *ctx) { return LeastOperands(ctx, 1); }
// Stands in for BtlCmd_SpriteToOAM: battler.
u32 BtlCmd_SpriteToOAM(BattleSystem *, BattleContext *ctx) { return LeastOperands(ctx, 1); }
// Stands in for BtlCmd_OAMToSprite: battler.
u32 BtlCmd_OAMToSprite(BattleSystem *, BattleContext *ctx) { return LeastOperands(ctx, 1); }
// Stands in for BtlCmd_PrintBattleResultMessage: no operands.
u32 BtlCmd_PrintBattleResultMessage(BattleSystem *, BattleContext *ctx) { return LeastOperands(ctx, 0); }
// Stands in for BtlCmd_PrintEscapeMessage: no operands.
u32 BtlCmd_PrintEscapeMessage(BattleSystem *, BattleContext *ctx) { return LeastOperands(ctx, 0); }
// Stands in for BtlCmd_PrintForfeitMessage: no operands.
u32 BtlCmd_PrintForfeitMessage(BattleSystem *, BattleContext *ctx) { return LeastOperands(ctx, 0); }
// Stands in for BtlCmd_RefreshSprite: battler.
u32 BtlCmd_RefreshSprite(BattleSystem *, BattleContext *ctx) { return LeastOperands(ctx, 1); }
// Stands in for BtlCmd_PlayMoveHitSound: battler.
u32 BtlCmd_PlayMoveHitSound(BattleSystem *, BattleContext *ctx) { return LeastOperands(ctx, 1); }
// Stands in for BtlCmd_PlayBGM: battler, music.
u32 BtlCmd_PlayBGM(BattleSystem *, BattleContext *ctx) { return LeastOperands(ctx, 2); }

}  // namespace QZ_NS
