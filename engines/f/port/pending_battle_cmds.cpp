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

// Stands in for BtlCmd_ChangeForm: battler.
u32 BtlCmd_ChangeForm(BattleSystem *, BattleContext *ctx) { return LeastOperands(ctx, 1); }
// Stands in for BtlCmd_RestoreSprite: battler.
u32 BtlCmd_RestoreSprite(BattleSystem *, BattleContext *ctx) { return LeastOperands(ctx, 1); }
// Stands in for BtlCmd_RefreshSprite: battler.
u32 BtlCmd_RefreshSprite(BattleSystem *, BattleContext *ctx) { return LeastOperands(ctx, 1); }

}  // namespace QZ_NS
