// Fuzz entry of the trainer AI's script reader and machine: the input is the
// AI script archive (archive 169; it stands for every archive, so moves and
// items read from it too), its first byte's low bits the battle style and
// the next its AI flags; one decision runs for two creatures on each side
// until it is made or 4096 calls have passed.
#include <cstdint>

#include "m2_fuzz.h"
#include "m2/btl_field.h"
#include "m2/btl_main.h"
#include "m2/btl_services.h"
#include "m2/btl_setup.h"
#include "m2/tr_ai.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"

using namespace QZ_NS;

namespace {

struct Battle {
  BtlSetup setup;
  BtlMainWork work;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (!m2fuzz::InputAsEveryArchive(data, size, TRAI_SCRIPT_ARC + 1)) return 0;
  m2fuzz::GameFrame();
  const u32 style = size > 0 ? data[size - 1] & 3 : 0;
  const u32 flags = size > 1 ? data[size - 2] & 7 : 1;
  static Battle battle;
  battle = Battle{};
  BtlMainWork *work = &battle.work;
  work->setup = &battle.setup;
  battle.setup.battleType = BTL_KIND_TRAINER;
  battle.setup.battleStyle = style;
  const u8 clients[BTL_POSITIONS] = {0, 1, 0, 1, 4, 4};
  BtlMain_SetPositions(work, clients, 2);
  VoskCon_Init(&work->clientCon, work, 0);
  PartyVsk *sources[4] = {};
  m2fuzz::UntilStopped([&] {
    for (u32 i = 0; i < 4; i++) {
      sources[i] = VoskParty_NewVsk(1, 20, 1, 0, 0, 0);
      const u8 id = (u8)((i & 1) * 6 + i / 2);
      BattleVren *v = BattleVren_Create(sources[i], id, 0);
      work->clientCon.vrens[id] = v;
      AddBattleVrenToParty(&work->clientCon.parties[i & 1], v);
    }
  });
  m2fuzz::UntilStopped([&] {
    VM *vm = TrAI_CreateVM(work, nullptr, &work->clientCon, flags, 0);
    const u8 selectable[4] = {1, 1, 1, 1};
    TrAI_Setup(vm, selectable, 1);
    for (u32 call = 0; call < 4096 && TrAI_Think(vm); call++) {
    }
    TrAI_DeleteVM(vm);
  });
  return 0;
}
