// Fuzz entry of a gift card's creature: the input is the 204-byte card as
// it arrives (shorter inputs are padded with zeros). The kit's creature data
// lie in the folder; a creature that comes back must name a species of the
// card and be freed.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kit_folder.h"
#include "m1/game_data.h"
#include "m1/gift_save.h"
#include "m1/heap.h"
#include "m1/mystery_vsk.h"
#include "m1/player_info.h"
#include "m1/vsk.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  m1fuzz::KitCreatureStartUp();
  static bool filled = false;
  if (!filled) {
    // The creature tables (the ribbons among them) as the kit fills them.
    filled = true;
    std::vector<m1kit::Table> tables;
    m1kit::CreatureTables(m1kit::kEditions[0], tables);
    for (const m1kit::Table &t : tables) {
      u32 bytes = 0;
      void *table = PORT_AssetTestFind(QZ_GAME_CODE, t.name.c_str(), &bytes);
      if (table && bytes == t.bytes.size()) std::memcpy(table, t.bytes.data(), bytes);
    }
  }
  u8 card[MYSTERY_GIFT_CARD_SIZE] = {};
  if (size) std::memcpy(card, data, size < sizeof card ? size : sizeof card);
  // The player's record inside an otherwise empty game data.
  static GameData gd{};
  PlayerInfo_Init((PlayerInfo *)GetGameDataPlayerInfo(&gd));
  const u32 before = QJL_HeapGetAllocationCount(0);
  if (PartyVsk *v = GiftCard_CreateVoskel(card, 0, &gd)) {
    const u32 species = VoskParty_GetParam(v, 5, nullptr);
    if (species == 0 || species > GIFT_VSK_MAX_SPECIES) {
      std::fprintf(stderr, "gift_vsk_fuzz: a creature of species %u\n", species);
      std::abort();
    }
    QJL_HeapFree(v);
  }
  if (QJL_HeapGetAllocationCount(0) != before) {
    std::fprintf(stderr, "gift_vsk_fuzz: blocks left in heap 0\n");
    std::abort();
  }
  return 0;
}
