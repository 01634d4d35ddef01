// The battle script machine: the scripts are archive members of 32-bit
// words read whole into the context; calls nest four deep.
#include "f/battle_script.h"

#include <cstdio>
#include <cstring>

#include "f/battle_context.h"
#include "f/battle_system.h"
#include "f/services.h"
#include "f/varc.h"

namespace QZ_NS {

namespace {

void Refuse(u32 archive, u32 member, const char *why) {
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": battle script archive %u, member %u: %s\n", archive, member, why);
  ErrorHandling_AssertFail();
}

// A member that does not fit (or is not there) loads as a lone end
// command, so the script ends at once and the battle goes on.
void ReadMember(BattleContext *ctx, u32 archive, u32 member) {
  ctx->scriptArchive = archive;
  ctx->scriptId = member;
  ctx->scriptCursor = 0;
  const u32 size = VARC_GetMemberSizeByIndexPair(archive, member);
  if (size == 0 || size >= sizeof ctx->scriptBuffer) {
    Refuse(archive, member, size ? "is 1600 bytes or more; it ends at once" : "is missing; it ends at once");
    ctx->scriptBuffer[0] = (s32)BTLCMD_END;
    ctx->scriptWords = 1;
    return;
  }
  VARC_ReadWholeMemberByIndexPair(ctx->scriptBuffer, archive, member);
  ctx->scriptWords = size / sizeof(s32);
}

}  // namespace

void BattleSystem_LoadScript(BattleContext *ctx, u32 archive, u32 member) { ReadMember(ctx, archive, member); }

void BattleSystem_CallScript(BattleContext *ctx, u32 archive, u32 member) {
  if (ctx->scriptDepth >= BATTLE_SCRIPT_MAX_DEPTH) {
    Refuse(archive, member, "is called at depth 4; the caller goes on");
    return;
  }
  const u32 d = ctx->scriptDepth++;
  ctx->scriptStackArchive[d] = ctx->scriptArchive;
  ctx->scriptStackId[d] = ctx->scriptId;
  ctx->scriptStackCursor[d] = ctx->scriptCursor;
  ReadMember(ctx, archive, member);
}

BOOL BattleSystem_PopScript(BattleContext *ctx) {
  if (ctx->scriptDepth == 0) return TRUE;
  const u32 d = --ctx->scriptDepth;
  BattleSystem_LoadScript(ctx, ctx->scriptStackArchive[d], ctx->scriptStackId[d]);
  ctx->scriptCursor = ctx->scriptStackCursor[d];
  return FALSE;
}

void BattleScript_Jump(BattleContext *ctx, u32 archive, u32 member) { BattleSystem_LoadScript(ctx, archive, member); }
void BattleScript_Call(BattleContext *ctx, u32 archive, u32 member) { BattleSystem_CallScript(ctx, archive, member); }

void BattleScript_Iter(BattleContext *ctx, s32 words) { ctx->scriptCursor += (u32)words; }

// A read off either end of the loaded words (a bad jump, a script that runs
// past its last word) reads the end command.
s32 BattleScript_Read(BattleContext *ctx) {
  const u32 at = ctx->scriptCursor++;
  if (at >= ctx->scriptWords || at >= BATTLE_SCRIPT_WORDS) return (s32)BTLCMD_END;
  return ctx->scriptBuffer[at];
}

namespace {

u32 Count(BattleSystem *sys) { return (u32)BattleSystem_GetMaxBattlers(sys); }

u32 FirstOfSide(BattleSystem *sys, u32 side) {
  for (u32 b = 0; b < Count(sys); b++)
    if ((BattleSystem_GetBattlerType(sys, b) & 1) == side) return b;
  return Count(sys);
}

u32 FirstOfTypes(BattleSystem *sys, u32 a, u32 b2) {
  for (u32 b = 0; b < Count(sys); b++) {
    const u32 t = BattleSystem_GetBattlerType(sys, b);
    if (t == a || t == b2) return b;
  }
  return Count(sys);
}

// The other battler on a side; 0 when it stands alone.
u32 PartnerOf(BattleSystem *sys, u32 battler) {
  for (u32 b = 0; b < Count(sys); b++)
    if (b != battler && BattleSystem_GetBattlerSide(sys, b) == BattleSystem_GetBattlerSide(sys, battler)) return b;
  return 0;
}

u32 FoeOf(BattleSystem *sys, u32 battler) {
  for (u32 b = 0; b < Count(sys); b++)
    if (BattleSystem_GetBattlerSide(sys, b) != BattleSystem_GetBattlerSide(sys, battler)) return b;
  return Count(sys);
}

// The side queries index the display records, so a field naming no battler
// is never looked up.
u32 Known(BattleSystem *sys, u32 battler) { return battler < Count(sys) ? battler : BATTLERS_MAX; }

}  // namespace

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
    case BTLSEL_PLAYER_SLOT_1: b = FirstOfTypes(sys, BTR_PLAYER_SLOT_1, BTR_PLAYER); break;
    case BTLSEL_ENEMY_SLOT_1: b = FirstOfTypes(sys, BTR_ENEMY_SLOT_1, BTR_ENEMY); break;
    case BTLSEL_PLAYER_SLOT_2:
      b = doubles ? FirstOfTypes(sys, BTR_PLAYER_SLOT_2, BTR_PLAYER_SLOT_2) : FirstOfTypes(sys, BTR_PLAYER, BTR_PLAYER);
      break;
    case BTLSEL_ENEMY_SLOT_2:
      b = doubles ? FirstOfTypes(sys, BTR_ENEMY_SLOT_2, BTR_ENEMY_SLOT_2) : FirstOfTypes(sys, BTR_ENEMY, BTR_ENEMY);
      break;
    case BTLSEL_SCRIPT_BATTLER_2: b = ctx->scriptBattler2; break;
    case BTLSEL_SCRIPT_BATTLER_3: b = ctx->scriptBattler3; break;
    case BTLSEL_ATTACKER_PARTNER:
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
  if (b == BATTLE_NO_BATTLER) ErrorHandling_AssertFail();
  return b;
}

}  // namespace QZ_NS
