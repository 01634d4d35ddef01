// The battle's effect script machine: move animations and battle effects
// read from two script archives and run on the engine's script machine,
// its commands sharing one work record.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m2/btlv_effect_parts.h"
#include "m2/heap.h"
#include "m2/vm.h"

namespace QZ_NS {

struct QJL_TCBMgr;
struct Particle;

enum : u32 {
  BTLV_EFFVM_COMMANDS = 78,
  BTLV_EFFVM_PARTICLES = 16,
  BTLV_EFFVM_CLACTS = 4,
  BTLV_EFFVM_CALLS = 16,
  BTLV_EFFVM_WORKS = 16,
  BTLV_EFFVM_CRIES = 6,
  BTLV_EFFVM_GAUGE_KEPT = 11,
  BTLV_EFFVM_MAX_POSITIONS = 8,
  BTLV_EFFVM_MOVE_ARC = 65,
  BTLV_EFFVM_EFFECT_ARC = 66,
  BTLV_EFFVM_FIRST_EFFECT = 561,  // numbers below are moves
  BTLV_EFFVM_ENTRY_STRIDE = 56,
  BTLV_EFFVM_NO_POS = 255,
  // More script files than any effect loads in one frame: a script that
  // changes or calls scripts without yielding is stopped there, each load
  // being a file read.
  BTLV_EFFVM_FRAME_LOADS = 64,
};

// Flag bits of the work record.
enum : u32 {
  EFFVM_SIDE_VIEW = 1u << 1,
  EFFVM_SE_DELAYED = 1u << 2,
  EFFVM_SE_SLIDING = 1u << 3,
  EFFVM_BG3_CHANGED = 1u << 4,
  EFFVM_BLEND_CHANGED = 1u << 5,
  EFFVM_EFFECT_SCRIPT = 1u << 6,
  EFFVM_PAUSED = 1u << 7,
  EFFVM_WIPE = 1u << 8,
  EFFVM_BGM_LOWERED = 1u << 9,
  EFFVM_BGM_LOWERED_TWICE = 1u << 10,
  EFFVM_CRY_DELAYED = 1u << 11,
  EFFVM_SE_PLAYED = 1u << 12,
  EFFVM_WIDE_SCALE = 1u << 13,
  EFFVM_NO_PRESETS = 1u << 15,
  EFFVM_PARTICLE_UPLOAD = 1u << 16,
  EFFVM_SUBSTITUTE_638 = 1u << 17,
  EFFVM_KEEP_MIRROR = 1u << 18,
  EFFVM_PAL_ANIM = 1u << 19,
};

struct BtlvEffvmWork {
  u32 flags;
  s32 value;
  QJL_TCBMgr *tasks;
  Particle *particles[BTLV_EFFVM_PARTICLES];
  s32 particleNumbers[BTLV_EFFVM_PARTICLES];
  s32 emitterCounts[BTLV_EFFVM_PARTICLES];
  s32 clacts[BTLV_EFFVM_CLACTS];
  s32 attacker;
  s32 defender;
  s32 calledAttackers[BTLV_EFFVM_CALLS];
  s32 calledDefenders[BTLV_EFFVM_CALLS];
  u8 *calledScripts[BTLV_EFFVM_CALLS];
  s32 calledValues[BTLV_EFFVM_CALLS];
  s32 frameCounter;
  u8 *script;
  u8 *heldScript;
  u32 heldEntry;
  void *works[BTLV_EFFVM_WORKS];
  s32 workCount;
  u16 heap;
  s32 yield;
  s32 waitKind;
  s32 spriteMode;
  BtlvEffvmParam param;
  u16 effect;
  s32 ballSource;
  s32 callDepth;
  s32 savedBgX, savedBgY;
  s32 cries[BTLV_EFFVM_CRIES];
  s32 cameraSaved;
  VEC_Vec savedCameraPos;
  VEC_Vec savedCameraTarget;
  s32 userValue;
  s32 lastEffect;
  s32 lastAttacker;
  // The loaded file's length and, per open call, the calling file's: reads
  // and jumps stay inside the file that holds the position.
  u32 scriptSize;
  u32 heldSize;
  u32 calledSizes[BTLV_EFFVM_CALLS];
  VM *vm;
  // The script files loaded since the frame began.
  u32 frameLoads;
};

// A `BtlvEffvm *` is the engine's script machine under its own name; its
// environment is the work record.
inline VM *BtlvEffvm_VM(BtlvEffvm *vm) { return reinterpret_cast<VM *>(vm); }
inline BtlvEffvm *BtlvEffvm_Of(VM *vm) { return reinterpret_cast<BtlvEffvm *>(vm); }

extern VMWorkCmdFunc MOVE_SCRCMD[BTLV_EFFVM_COMMANDS];
// The emitters' targets of a move reaching every other creature.
extern s32 vm_targets_b[4][3];

s32 BtlvEffvm_GetScriptKind(BtlvEffvm *vm);
BtlvEffvmWork *BtlvEffvm_GetWork(BtlvEffvm *vm);
u32 BtlvEffvm_GetTargetPositions(BtlvEffvmWork *work, s32 code, u32 *out);
u32 BtlvEffvm_GetTargetPosition(VM *vm, s32 code);
s32 BtlvEffvm_GetVariable(BtlvEffvmWork *work, u32 variable);
void BtlvEffvm_StartBgmFade(BtlvEffvmWork *work, FX_fx32 from, FX_fx32 to, s32 frames);
BOOL BtlvEffvm_JumpIf(s32 a, s32 condition, s32 b);
// How the camera commands leave the sprites: mode 1 perspective, else flat.
void BtlvEffvm_ResetMcss(BtlvEffvmWork *work);
// Side scales for a wider or closer camera, every creature scaled to match.
void BtlvEffvm_ScaleAllMcss(FX_fx32 side0, FX_fx32 side1, s32 frames, s32 wait, s32 count);

// A palette animation of the effect background: rows of a palette file
// shown in turn on background palette 8, each step lasting its frames.
enum : u32 { BTLV_EFFVM_PAL_ANIM_STEPS = 128 };
struct BtlvEffvmPalAnim {
  BtlvEffvmWork *work;
  u8 rows[BTLV_EFFVM_PAL_ANIM_STEPS];
  u16 durations[BTLV_EFFVM_PAL_ANIM_STEPS];
  u8 rowCount;
  u8 paletteMember;
  u16 frame;  // wide enough for every duration, so no step runs forever
  u8 state;
  u8 step;
  u8 loops;
};
// Reads an animation file's rows and durations into `anim`, within the
// file and the lists' room; the row count.
u32 BtlvEffvm_ReadPalAnim(BtlvEffvmPalAnim *anim, const u8 *file, u32 size);
// The first colour a row shows from a palette of `colours` colours; -1 for
// a row below 8 or past the colours.
s32 BtlvEffvm_PalAnimColour(u32 row, u32 colours);

// Sound effects panned by a position code, now or after `delay` frames;
// slides of a sound player's pitch, volume or pan.
void BtlvEffvm_PlaySEAt(BtlvEffvm *vm, s32 sound, s32 player, s32 panCode, s32 pitch, s32 volume, s32 depth,
                        s32 speed, s32 delay);
void BtlvEffvm_SlideSE(BtlvEffvm *vm, s32 player, s32 kind, s32 parameter, s32 from, s32 to, s32 startWait,
                       s32 frames, s32 stepWait, s32 sweeps);

// The commands of the table, each (machine, work record) -> yield.
#define BTLV_EFFVM_COMMAND(name) u32 name(VM *vm, void *work);
#define BTLV_EFFVM_COMMAND_LIST(X)                                                                                  \
  X(BtlvEffvm_CmdCameraMovePreset) X(BtlvEffvm_CmdCameraMove) X(BtlvEffvm_CmdCameraRotate)                         \
  X(BtlvEffvm_CmdCameraShake) X(BtlvEffvm_CmdMcssCameraMode) X(BtlvEffvm_CmdCameraSave)                           \
  X(BtlvEffvm_CmdParticleLoad) X(BtlvEffvm_CmdEmitterAdd) X(BtlvEffvm_CmdEmitterAddAt)                             \
  X(BtlvEffvm_CmdEmitterAddOrtho) X(BtlvEffvm_CmdEmitterAddAll) X(BtlvEffvm_CmdParticleDelete)                     \
  X(BtlvEffvm_CmdEmitterMove) X(BtlvEffvm_CmdEmitterMoveFrom) X(BtlvEffvm_CmdEmitterMoveOrtho)                     \
  X(BtlvEffvm_CmdEmitterMoveFromOrtho) X(BtlvEffvm_CmdOrbitEmitters) X(BtlvEffvm_CmdOrbitEmittersAlt)              \
  X(BtlvEffvm_CmdMcssMoveXY) X(BtlvEffvm_CmdMcssCircle) X(BtlvEffvm_CmdMcssShake) X(BtlvEffvm_CmdMcssScale)        \
  X(BtlvEffvm_CmdMcssRotate) X(BtlvEffvm_CmdMcssAlpha) X(BtlvEffvm_CmdMcssMosaic) X(BtlvEffvm_CmdMcssBlink)        \
  X(BtlvEffvm_CmdMcssSetVanish) X(BtlvEffvm_CmdMcssPalFade) X(BtlvEffvm_CmdMcssSetMode)                            \
  X(BtlvEffvm_CmdMcssSetValue) X(BtlvEffvm_CmdMcssScaleTo) X(BtlvEffvm_CmdGaugeHide) X(BtlvEffvm_CmdSetTrainer)    \
  X(BtlvEffvm_CmdTrainerMove) X(BtlvEffvm_CmdMcssPlayAnim) X(BtlvEffvm_CmdDeleteMcss) X(BtlvEffvm_CmdLoadBg)        \
  X(BtlvEffvm_CmdBgMove) X(BtlvEffvm_CmdBgWave) X(BtlvEffvm_CmdBgPalAnim) X(BtlvEffvm_CmdBgSetPriority)             \
  X(BtlvEffvm_CmdSetAlphaBlend) X(BtlvEffvm_CmdPaletteFade) X(BtlvEffvm_CmdSetVanish)                              \
  X(BtlvEffect_QueueCommands) X(BtlvEffvm_CmdClactAdd) X(BtlvEffvm_CmdClactMove) X(BtlvEffvm_CmdClactScale)        \
  X(BtlvEffvm_CmdClactSetAnim) X(BtlvEffvm_CmdClactPalFade) X(BtlvEffvm_CmdClactDelete) X(BtlvEffvm_CmdGauge)      \
  X(BtlvEffvm_CmdPlaySE) X(BtlvEffvm_CmdStopSE) X(BtlvEffvm_CmdPanSE) X(BtlvEffvm_CmdMoveSE)                       \
  X(BtlvEffvm_CmdWait) X(BtlvEffvm_CmdWaitFrames) X(BtlvEffvm_CmdSetYield) X(BtlvEffvm_CmdIfVarConst)              \
  X(BtlvEffvm_CmdIfVarVar) X(BtlvEffvm_CmdIfVoskExists) X(BtlvEffvm_CmdSetValue) X(BtlvEffvm_CmdLoadVar)            \
  X(BtlvEffvm_CmdSetVar) X(BtlvEffvm_CmdMcssEffect) X(BtlvEffvm_CmdMcssSwap) X(BtlvEffvm_CmdPlayCry)               \
  X(BtlvEffvm_CmdSetBallSource) X(BtlvEffvm_CmdBallAdd) X(BtlvEffvm_CmdCall) X(BtlvEffvm_CmdReturn)                \
  X(BtlvEffvm_CmdJump) X(BtlvEffvm_CmdWaitExternal) X(BtlvEffvm_CmdChangeScript) X(BtlvEffvm_CmdWaitSide)          \
  X(BtlvEffvm_CmdMcssReset) X(BtlvEffvm_CmdEnd)
BTLV_EFFVM_COMMAND_LIST(BTLV_EFFVM_COMMAND)
#undef BTLV_EFFVM_COMMAND


} // namespace QZ_NS
