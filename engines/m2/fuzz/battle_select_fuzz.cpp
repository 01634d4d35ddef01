// Fuzz entry of the team selection's one command: the input is a run of
// commands (command u16, sender taken modulo 8, length u16, payload), each
// handed to the selection's row as the network layer does; after each, the
// two machines' teams are read as the battle reads them.
#include <cstdint>
#include <cstring>

#include "m2_fuzz.h"
#include "m2/battle_select.h"
#include "m2/vsk.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  m2fuzz::Heaps();
  static BattleSelectWork w;
  static VoskParty landed[BATTLE_SELECT_MACHINES], scratch[BATTLE_SELECT_MACHINES];
  std::memset(&w, 0, sizeof w);
  for (u32 i = 0; i < BATTLE_SELECT_MACHINES; i++) {
    VoskParty_InitCore(&landed[i], PARTY_SLOTS);
    w.param.parties[i] = &landed[i];
    w.received[i] = &scratch[i];
  }
  m2fuzz::ForEachCommand(data, size, 0, [&](u32 command, s32 sender, const u8 *payload, u32 length) {
    if (command == BATTLE_SELECT_COMMAND)
      m2fuzz::DeliverCommand(sBattleSelectNetCommands[0], &w, sender, payload, length);
    for (VoskParty &p : landed) {
      const u32 count = VoskParty_GetVskCount(&p);
      if (count > PARTY_SLOTS) __builtin_trap();
      for (u32 i = 0; i < count; i++) (void)VoskParty_GetParam(VoskParty_GetVsk(&p, i), 5, nullptr);
    }
  });
  return 0;
}
