// Least forms of the effect script commands whose parts are not built yet,
// one per command: each reads its operands, so the script stays in step,
// and does nothing else.

#include "m2/btlv_effvm.h"

namespace QZ_NS {

static u32 Skip(VM *vm, void *work, u32 operands) {
  for (u32 i = 0; i < operands; i++) VM_Read32(vm);
  return (u32)((BtlvEffvmWork *)work)->yield;
}

// Stand in for the background, palette, window or cell-actor command: its 1 operands read.
u32 BtlvEffvm_CmdLoadBg(VM *vm, void *work) { return Skip(vm, work, 1); }
// Stand in for the background, palette, window or cell-actor command: its 6 operands read.
u32 BtlvEffvm_CmdBgMove(VM *vm, void *work) { return Skip(vm, work, 6); }
// Stand in for the background, palette, window or cell-actor command: its 6 operands read.
u32 BtlvEffvm_CmdBgWave(VM *vm, void *work) { return Skip(vm, work, 6); }
// Stand in for the background, palette, window or cell-actor command: its 2 operands read.
u32 BtlvEffvm_CmdBgPalAnim(VM *vm, void *work) { return Skip(vm, work, 2); }
// Stand in for the background, palette, window or cell-actor command: its 1 operands read.
u32 BtlvEffvm_CmdBgSetPriority(VM *vm, void *work) { return Skip(vm, work, 1); }
// Stand in for the background, palette, window or cell-actor command: its 6 operands read.
u32 BtlvEffvm_CmdSetAlphaBlend(VM *vm, void *work) { return Skip(vm, work, 6); }
// Stand in for the background, palette, window or cell-actor command: its 5 operands read.
u32 BtlvEffvm_CmdPaletteFade(VM *vm, void *work) { return Skip(vm, work, 5); }
// Stand in for the background, palette, window or cell-actor command: its 2 operands read.
u32 BtlvEffvm_CmdSetVanish(VM *vm, void *work) { return Skip(vm, work, 2); }
// Stand in for the background, palette, window or cell-actor command: its 7 operands read.
u32 BtlvEffect_QueueCommands(VM *vm, void *work) { return Skip(vm, work, 7); }
// Stand in for the background, palette, window or cell-actor command: its 7 operands read.
u32 BtlvEffvm_CmdClactAdd(VM *vm, void *work) { return Skip(vm, work, 7); }
// Stand in for the background, palette, window or cell-actor command: its 7 operands read.
u32 BtlvEffvm_CmdClactMove(VM *vm, void *work) { return Skip(vm, work, 7); }
// Stand in for the background, palette, window or cell-actor command: its 7 operands read.
u32 BtlvEffvm_CmdClactScale(VM *vm, void *work) { return Skip(vm, work, 7); }
// Stand in for the background, palette, window or cell-actor command: its 2 operands read.
u32 BtlvEffvm_CmdClactSetAnim(VM *vm, void *work) { return Skip(vm, work, 2); }
// Stand in for the background, palette, window or cell-actor command: its 5 operands read.
u32 BtlvEffvm_CmdClactPalFade(VM *vm, void *work) { return Skip(vm, work, 5); }
// Stand in for the background, palette, window or cell-actor command: its 1 operands read.
u32 BtlvEffvm_CmdClactDelete(VM *vm, void *work) { return Skip(vm, work, 1); }
// Stand in for the background, palette, window or cell-actor command: its 2 operands read.
u32 BtlvEffvm_CmdGauge(VM *vm, void *work) { return Skip(vm, work, 2); }
// Stand in for the sound command: its 9 operands read.
u32 BtlvEffvm_CmdPlaySE(VM *vm, void *work) { return Skip(vm, work, 9); }
// Stand in for the sound command: its 1 operands read.
u32 BtlvEffvm_CmdStopSE(VM *vm, void *work) { return Skip(vm, work, 1); }
// Stand in for the sound command: its 8 operands read.
u32 BtlvEffvm_CmdPanSE(VM *vm, void *work) { return Skip(vm, work, 8); }
// Stand in for the sound command: its 9 operands read.
u32 BtlvEffvm_CmdMoveSE(VM *vm, void *work) { return Skip(vm, work, 9); }
// Stand in for the sound command: its 7 operands read.
u32 BtlvEffvm_CmdPlayCry(VM *vm, void *work) { return Skip(vm, work, 7); }
// Stand in for the background, palette, window or cell-actor command: its 6 operands read.
u32 BtlvEffvm_CmdBallAdd(VM *vm, void *work) { return Skip(vm, work, 6); }

} // namespace QZ_NS
