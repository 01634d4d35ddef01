// Least forms of the effect script commands whose parts are not built yet,
// one per command: each reads its operands, so the script stays in step,
// and does nothing else.

#include "m2/btlv_effvm.h"

namespace QZ_NS {

static u32 Skip(VM *vm, void *work, u32 operands) {
  for (u32 i = 0; i < operands; i++) VM_Read32(vm);
  return (u32)((BtlvEffvmWork *)work)->yield;
}

// Stand in for the effect camera command: its 5 operands read.
u32 BtlvEffvm_CmdCameraMovePreset(VM *vm, void *work) { return Skip(vm, work, 5); }
// Stand in for the effect camera command: its 10 operands read.
u32 BtlvEffvm_CmdCameraMove(VM *vm, void *work) { return Skip(vm, work, 10); }
// Stand in for the effect camera command: its 6 operands read.
u32 BtlvEffvm_CmdCameraRotate(VM *vm, void *work) { return Skip(vm, work, 6); }
// Stand in for the effect camera command: its 6 operands read.
u32 BtlvEffvm_CmdCameraShake(VM *vm, void *work) { return Skip(vm, work, 6); }
// Stand in for the effect camera command: its 2 operands read.
u32 BtlvEffvm_CmdMcssCameraMode(VM *vm, void *work) { return Skip(vm, work, 2); }
// Stand in for the effect camera command: its 0 operands read.
u32 BtlvEffvm_CmdCameraSave(VM *vm, void *work) { return Skip(vm, work, 0); }
// Stand in for the particle command: its 1 operands read.
u32 BtlvEffvm_CmdParticleLoad(VM *vm, void *work) { return Skip(vm, work, 1); }
// Stand in for the particle command: its 11 operands read.
u32 BtlvEffvm_CmdEmitterAdd(VM *vm, void *work) { return Skip(vm, work, 11); }
// Stand in for the particle command: its 15 operands read.
u32 BtlvEffvm_CmdEmitterAddAt(VM *vm, void *work) { return Skip(vm, work, 15); }
// Stand in for the particle command: its 11 operands read.
u32 BtlvEffvm_CmdEmitterAddOrtho(VM *vm, void *work) { return Skip(vm, work, 11); }
// Stand in for the particle command: its 10 operands read.
u32 BtlvEffvm_CmdEmitterAddAll(VM *vm, void *work) { return Skip(vm, work, 10); }
// Stand in for the particle command: its 1 operands read.
u32 BtlvEffvm_CmdParticleDelete(VM *vm, void *work) { return Skip(vm, work, 1); }
// Stand in for the particle command: its 11 operands read.
u32 BtlvEffvm_CmdEmitterMove(VM *vm, void *work) { return Skip(vm, work, 11); }
// Stand in for the particle command: its 13 operands read.
u32 BtlvEffvm_CmdEmitterMoveFrom(VM *vm, void *work) { return Skip(vm, work, 13); }
// Stand in for the particle command: its 11 operands read.
u32 BtlvEffvm_CmdEmitterMoveOrtho(VM *vm, void *work) { return Skip(vm, work, 11); }
// Stand in for the particle command: its 13 operands read.
u32 BtlvEffvm_CmdEmitterMoveFromOrtho(VM *vm, void *work) { return Skip(vm, work, 13); }
// Stand in for the particle command: its 10 operands read.
u32 BtlvEffvm_CmdOrbitEmitters(VM *vm, void *work) { return Skip(vm, work, 10); }
// Stand in for the particle command: its 10 operands read.
u32 BtlvEffvm_CmdOrbitEmittersAlt(VM *vm, void *work) { return Skip(vm, work, 10); }
// Stand in for the sprite command: its 7 operands read.
u32 BtlvEffvm_CmdMcssMoveXY(VM *vm, void *work) { return Skip(vm, work, 7); }
// Stand in for the sprite command: its 9 operands read.
u32 BtlvEffvm_CmdMcssCircle(VM *vm, void *work) { return Skip(vm, work, 9); }
// Stand in for the sprite command: its 6 operands read.
u32 BtlvEffvm_CmdMcssShake(VM *vm, void *work) { return Skip(vm, work, 6); }
// Stand in for the sprite command: its 7 operands read.
u32 BtlvEffvm_CmdMcssScale(VM *vm, void *work) { return Skip(vm, work, 7); }
// Stand in for the sprite command: its 6 operands read.
u32 BtlvEffvm_CmdMcssRotate(VM *vm, void *work) { return Skip(vm, work, 6); }
// Stand in for the sprite command: its 6 operands read.
u32 BtlvEffvm_CmdMcssAlpha(VM *vm, void *work) { return Skip(vm, work, 6); }
// Stand in for the sprite command: its 6 operands read.
u32 BtlvEffvm_CmdMcssMosaic(VM *vm, void *work) { return Skip(vm, work, 6); }
// Stand in for the sprite command: its 4 operands read.
u32 BtlvEffvm_CmdMcssBlink(VM *vm, void *work) { return Skip(vm, work, 4); }
// Stand in for the sprite command: its 2 operands read.
u32 BtlvEffvm_CmdMcssSetVanish(VM *vm, void *work) { return Skip(vm, work, 2); }
// Stand in for the sprite command: its 5 operands read.
u32 BtlvEffvm_CmdMcssPalFade(VM *vm, void *work) { return Skip(vm, work, 5); }
// Stand in for the sprite command: its 2 operands read.
u32 BtlvEffvm_CmdMcssSetMode(VM *vm, void *work) { return Skip(vm, work, 2); }
// Stand in for the sprite command: its 2 operands read.
u32 BtlvEffvm_CmdMcssSetValue(VM *vm, void *work) { return Skip(vm, work, 2); }
// Stand in for the sprite command: its 7 operands read.
u32 BtlvEffvm_CmdMcssScaleTo(VM *vm, void *work) { return Skip(vm, work, 7); }
// Stand in for the sprite command: its 1 operands read.
u32 BtlvEffvm_CmdGaugeHide(VM *vm, void *work) { return Skip(vm, work, 1); }
// Stand in for the sprite command: its 5 operands read.
u32 BtlvEffvm_CmdSetTrainer(VM *vm, void *work) { return Skip(vm, work, 5); }
// Stand in for the sprite command: its 8 operands read.
u32 BtlvEffvm_CmdTrainerMove(VM *vm, void *work) { return Skip(vm, work, 8); }
// Stand in for the sprite command: its 2 operands read.
u32 BtlvEffvm_CmdMcssPlayAnim(VM *vm, void *work) { return Skip(vm, work, 2); }
// Stand in for the sprite command: its 1 operands read.
u32 BtlvEffvm_CmdDeleteMcss(VM *vm, void *work) { return Skip(vm, work, 1); }
// Stand in for the sprite command: its 3 operands read.
u32 BtlvEffvm_CmdMcssEffect(VM *vm, void *work) { return Skip(vm, work, 3); }
// Stand in for the sprite command: its 0 operands read.
u32 BtlvEffvm_CmdMcssSwap(VM *vm, void *work) { return Skip(vm, work, 0); }
// Stand in for the particle command: its 1 operands read.
u32 BtlvEffvm_CmdSetBallSource(VM *vm, void *work) { return Skip(vm, work, 1); }
// Stand in for the sprite command: its 1 operands read.
u32 BtlvEffvm_CmdWaitSide(VM *vm, void *work) { return Skip(vm, work, 1); }
// Stand in for the sprite command: its 1 operands read.
u32 BtlvEffvm_CmdMcssReset(VM *vm, void *work) { return Skip(vm, work, 1); }

} // namespace QZ_NS
