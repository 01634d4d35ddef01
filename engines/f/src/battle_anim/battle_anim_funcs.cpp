// The two tables of per-move animation routines, by the numbers the
// animation scripts pass.
#include "base/machine_mem.h"

#include "f/battle_anim_funcs.h"

namespace QZ_NS {

namespace {

QZ_MACHDATA BattleAnimScriptFunc sBattleAnimScriptFuncs[BATTLE_ANIM_SCRIPT_FUNCS] = {
#define SCRIPT_FUNC(name) BattleAnimScriptFunc_##name,
    BATTLE_ANIM_SCRIPT_FUNC_LIST(SCRIPT_FUNC)
#undef SCRIPT_FUNC
};

QZ_MACHDATA BattleAnimSpriteFunc sBattleAnimSpriteFuncs[BATTLE_ANIM_SPRITE_FUNCS] = {
#define SPRITE_FUNC(name) BattleAnimSpriteFunc_##name,
    BATTLE_ANIM_SPRITE_FUNC_LIST(SPRITE_FUNC)
#undef SPRITE_FUNC
};

}  // namespace

BattleAnimScriptFunc BattleAnimScript_GetFunc(u32 number) {
  return number < BATTLE_ANIM_SCRIPT_FUNCS ? sBattleAnimScriptFuncs[number] : nullptr;
}

BattleAnimSpriteFunc BattleAnimScript_GetSpriteFunc(u32 number) {
  return number < BATTLE_ANIM_SPRITE_FUNCS ? sBattleAnimSpriteFuncs[number] : nullptr;
}

}  // namespace QZ_NS
