// Stand-ins for the per-move animation routines not built yet, one per
// routine of the two tables: each starts no task, so the script goes on at
// once and a wait finds nothing running; a sprite function still deletes
// the effect sprite it was given, which is its own.
#include "f/battle_anim_funcs.h"
#include "f/battle_anim_system.h"
#include "f/sprite_system.h"

namespace QZ_NS {

namespace {

SysTask *LeastSprite(ManagedSprite *sprite) {
  if (sprite) Sprite_DeleteAndFreeResources(sprite);
  return nullptr;
}

}  // namespace


SysTask *BattleAnimSpriteFunc_Kinesis(BattleAnimSystem *, SpriteSystem *, SpriteManager *, ManagedSprite *sprite) { return LeastSprite(sprite); }
SysTask *BattleAnimSpriteFunc_Constrict(BattleAnimSystem *, SpriteSystem *, SpriteManager *, ManagedSprite *sprite) { return LeastSprite(sprite); }
SysTask *BattleAnimSpriteFunc_Torment(BattleAnimSystem *, SpriteSystem *, SpriteManager *, ManagedSprite *sprite) { return LeastSprite(sprite); }
SysTask *BattleAnimSpriteFunc_AfterimagePulse(BattleAnimSystem *, SpriteSystem *, SpriteManager *, ManagedSprite *sprite) { return LeastSprite(sprite); }
SysTask *BattleAnimSpriteFunc_Grudge(BattleAnimSystem *, SpriteSystem *, SpriteManager *, ManagedSprite *sprite) { return LeastSprite(sprite); }
SysTask *BattleAnimSpriteFunc_GrassWhistle(BattleAnimSystem *, SpriteSystem *, SpriteManager *, ManagedSprite *sprite) { return LeastSprite(sprite); }

// Stand-ins for the battler slide commands: each moves past its argument,
// so a script that names them goes on.
namespace {

void LeastCommand(BattleAnimSystem *system, u32 args) {
  if (BattleAnimScript_Has(system, 1 + args)) BattleAnimScript_Skip(system, args);
}

}  // namespace

void BattleAnimScriptCmd_StartBattlerSlideIn(BattleAnimSystem *system) { LeastCommand(system, 1); }
void BattleAnimScriptCmd_StartBattlerSlideOut(BattleAnimSystem *system) { LeastCommand(system, 1); }


}  // namespace QZ_NS
