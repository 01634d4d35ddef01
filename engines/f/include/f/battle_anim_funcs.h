// The per-move animation routines a battle animation script starts by
// number: script functions (a background, screen, battler or creature-copy
// effect) and sprite functions (an effect sprite the script has just made).
// Each starts the task that runs its effect and returns it.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BattleAnimSystem;
struct BgConfig;
struct ManagedSprite;
struct PaletteData;
struct SpriteManager;
struct SpriteSystem;
struct SysTask;

enum : u32 { BATTLE_ANIM_SCRIPT_FUNCS = 84, BATTLE_ANIM_SPRITE_FUNCS = 33, BATTLE_ANIM_SCRIPT_VARS = 10 };

typedef SysTask *(*BattleAnimScriptFunc)(BattleAnimSystem *system);
typedef SysTask *(*BattleAnimSpriteFunc)(BattleAnimSystem *system, SpriteSystem *spriteSystem,
                                         SpriteManager *spriteManager, ManagedSprite *sprite);

// What most routines' work records start with.
struct BattleAnimCommonData {
  u8 state;
  u8 counter1;
  u8 counter2;
  u8 counter3;
  BattleAnimSystem *system;
  SpriteSystem *spriteSystem;
  SpriteManager *copySpriteManager;
  SpriteManager *effectSpriteManager;
  BgConfig *bgConfig;
  PaletteData *paletteData;
};

// The battler selection flags of the routines' script variables.
enum : u32 {
  BATTLER_FLAG_ATTACKER = 2,
  BATTLER_FLAG_ATTACKER_ALLY = 4,
  BATTLER_FLAG_DEFENDER = 8,
  BATTLER_FLAG_DEFENDER_ALLY = 16,
  BATTLER_FLAG_ALL_BUT_ATTACKER = 32,
  BATTLER_FLAG_ALL = 64,
  BATTLER_FLAG_BATTLER_SPRITES = 0x100,
  BATTLER_FLAG_COPIES = 0x200,
  BATTLER_FLAG_BG3 = 0x400,
  BATTLER_FLAG_BY_TYPE = 0x800,
};

struct VoskelSprite;

// 2, 4, 8 and 16 as the attacker, its ally, the defender and its ally;
// anything else reports and gives battler 0.
u32 GetBattlerFromBattlerFlags(BattleAnimSystem *system, u32 flag);
// Scale attributes back to 100 %.
void ResetVrenScale(VoskelSprite *voskelSprite);

// What the routines share: a counted task started (its block given back
// when there is none) and ended with its block; a role written with 0x100
// (0x102 ... 0x110), false for an ally in a single battle and, after a
// report, for any other value; a battler by type flag (0x802 ... 0x810),
// battler 0 when none has the type.
SysTask *BattleAnimFuncs_StartTask(BattleAnimSystem *system, void (*func)(SysTask *, void *), void *data);
void BattleAnimFuncs_EndTask(BattleAnimSystem *system, SysTask *task, void *data);
bool BattleAnimFuncs_RoleBattler(BattleAnimSystem *system, u32 role, u32 *battler);
u32 BattleAnimFuncs_BattlerOfTypeFlag(BattleAnimSystem *system, u32 flag);

// The routine of a number, none past its table.
BattleAnimScriptFunc BattleAnimScript_GetFunc(u32 number);
BattleAnimSpriteFunc BattleAnimScript_GetSpriteFunc(u32 number);

// The script functions and the sprite functions, each list in its
// table's order, by the name after the prefix.
#define BATTLE_ANIM_SCRIPT_FUNC_LIST(X) \
  X(Nop) X(AnimExample) X(SoundExample) X(GenericExample) X(RotateVren) X(Strength) X(BulkUp) X(DoubleTeam) \
  X(QuickAttack) X(DrillPeck) X(Submission) X(Confusion) X(AcidArmor) X(Growth) X(Meditate) X(Teleport) X(Flash) \
  X(NightShadeAttacker) X(NightShadeDefender) X(Splash) X(Spite) X(Harden) X(Minimize) X(FaintAttack) \
  X(Earthquake) X(PlayfulHops) X(Nightmare) X(Flail) X(Magnitude) X(Return) X(VitalThrow) X(Swagger) X(Memento) \
  X(FadeBg) X(FadeBattlerSprite) X(ScaleVoskelSprite) X(Shake) X(Extrasensory) X(AlphaFadeVoskelSprite) \
  X(OdorSleuth) X(HideBattler) X(FakeOutCurtain) X(ScaleBattlerSprite) X(FakeOut) X(ScrollCustomBg) \
  X(MuddyWater) X(Teidygou) X(TeidygouAttacker) X(TeidygouDefender) X(Surf) X(BlinkAttacker) X(MoveBattlerX) \
  X(MoveBattlerX2) X(ShakeAndScaleAttacker) X(ShakeAndScaleAttacker2) X(Camouflage) X(Superpower) X(MoveBattler) \
  X(Mimic) X(ShadowPunch) X(RevolveBattler) X(MoveBattlerOffScreen) X(MoveBattlerToDefaultPos) \
  X(FadeVoskelSprite) X(BattlerPartialDrawTest) X(MoveEmitterA2BLinear) X(MoveEmitterA2BParabolic) \
  X(BattlerPartialDraw) X(ShakeBg) X(PixelateVoskelSprite) X(RolePlay) X(Snatch) X(RevolveEmitter) \
  X(MoveEmitterViewportTop) X(SetBgGrayscale) X(SetVoskelSpritePriority) X(ScrollSwitchedBg) \
  X(MoveBattlerOnOrOffScreen) X(RenderVoskelSprites) X(Sketch) X(StatChangeUp) X(StatChangeDown) \
  X(StatChangeHeal) X(StatChangeMetal)
#define BATTLE_ANIM_SPRITE_FUNC_LIST(X) \
  X(SpriteExample) X(StringShot) X(Kinesis) X(Trick) X(Metronome) X(Constrict) X(Zaskaneinym) X(ScaryFace) \
  X(Foresight) X(LockOn) X(Swagger) X(MeanLook) X(Torment) X(BatonPass) X(AfterimagePulse) X(Grudge) \
  X(GrassWhistle) X(IcicleSpear) X(FakeOut) X(Taunt) X(HelpingHand) X(Assist) X(MetalClaw) X(Ingrain) \
  X(FrenzyPlant) X(OffsetAndAnimate) X(FollowMe) X(Fissure) X(EscapeItem) X(Sleep) X(Burn) X(Freeze) \
  X(ConfusionStatus)

#define BATTLE_ANIM_DECLARE_SCRIPT_FUNC(name) SysTask *BattleAnimScriptFunc_##name(BattleAnimSystem *system);
#define BATTLE_ANIM_DECLARE_SPRITE_FUNC(name)                                                  \
  SysTask *BattleAnimSpriteFunc_##name(BattleAnimSystem *system, SpriteSystem *spriteSystem, \
                                       SpriteManager *spriteManager, ManagedSprite *sprite);
BATTLE_ANIM_SCRIPT_FUNC_LIST(BATTLE_ANIM_DECLARE_SCRIPT_FUNC)
BATTLE_ANIM_SPRITE_FUNC_LIST(BATTLE_ANIM_DECLARE_SPRITE_FUNC)
#undef BATTLE_ANIM_DECLARE_SCRIPT_FUNC
#undef BATTLE_ANIM_DECLARE_SPRITE_FUNC

}  // namespace QZ_NS
