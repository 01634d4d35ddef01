// Fuzz entry of the effect script machine: the input is one effect script
// file, standing for every member of the move and effect archives (calls and
// changes load it again); the last byte picks the entry. It starts as
// effect 561 and as move 1 and runs for up to 64 frames each, without a
// battle view around it.
#include <cstdint>

#include "m2_fuzz.h"
#include "m2/btlv_effvm.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  m2fuzz::Heaps();
  m2fuzz::ScratchArchive();
  std::vector<romfix::Bytes> members(8, romfix::Bytes(data, data + size));
  if (!romfix::WriteFile("input.varc", romfix::Varc(members))) return 0;
  static const char *paths[BTLV_EFFVM_EFFECT_ARC + 1];
  for (const char *&p : paths) p = "input.varc";
  QJL_ArcSysInit(paths, BTLV_EFFVM_EFFECT_ARC + 1);
  m2fuzz::UntilStopped([&] {
    BtlvEffvm *vm = BtlvEffvm_Create(nullptr, 0);
    BtlvEffvmParam param;
    BtlvEffvmParam_Clear(&param);
    param.bytes[1] = size ? data[size - 1] : 0;
    for (u16 number : {561, 1}) {
      BtlvEffvm_Start(vm, 0, 1, number, &param);
      for (u32 frame = 0; frame < 64 && BtlvEffvm_Main(vm); frame++) BtlvEffvm_Resume(vm);
    }
    BtlvEffvm_Delete(vm);
  });
  return 0;
}
