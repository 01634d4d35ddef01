// Fuzz entry of the egg: after a 32-byte head (the generator's seed, then
// for each parent its species, held item, personality value and two moves,
// then the length of the first-stage member) the input is the first-stage
// member of archive 20 and then the egg-move member of archive 123, each
// standing for every species. The kit's creature data lie in the folder;
// the egg's tables are the kit's; the egg must be one and name a species.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kit_folder.h"
#include "m1kit.h"
#include "m1/daycare_egg.h"
#include "m1/player_info.h"
#include "m1/vsk.h"

using namespace QZ_NS;

namespace {

constexpr size_t kHead = 32, kMostMember = 0x400;

u32 Le(const uint8_t *p, u32 n) {
  u32 v = 0;
  for (u32 i = 0; i < n; i++) v |= (u32)p[i] << (8 * i);
  return v;
}

// The kit's archives with the two members put in for every species.
void WriteMembers(const romfix::Bytes &first, const romfix::Bytes &moves) {
  static std::vector<std::string> names;
  static std::vector<const char *> paths;
  if (names.empty()) {
    for (u32 n = 0; n <= EGG_ARC_MOVES; n++) names.push_back(romfix::ArchivePath(n));
    for (const std::string &n : names) paths.push_back(n.c_str());
  }
  romfix::WriteFile(names[EGG_ARC_FIRST_STAGE], romfix::Varc(std::vector<romfix::Bytes>(m1kit::kEggMembers, first)));
  romfix::WriteFile(names[EGG_ARC_MOVES], romfix::Varc(std::vector<romfix::Bytes>(m1kit::kEggMembers, moves)));
  QJL_ArcSysInit(paths.data(), (u32)paths.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < kHead) return 0;
  m1fuzz::KitCreatureStartUp();
  static bool filled = false;
  if (!filled) {
    filled = true;
    std::vector<m1kit::Table> tables;
    m1kit::DayCareTables(tables);
    for (const m1kit::Table &t : tables) {
      u32 bytes = 0;
      void *table = PORT_AssetTestFind(QZ_GAME_CODE, t.name.c_str(), &bytes);
      if (table && bytes == t.bytes.size()) std::memcpy(table, t.bytes.data(), bytes);
    }
  }
  const uint8_t *head = data;
  data += kHead, size -= kHead;
  const size_t firstLength = Le(head + 28, 2) < size ? Le(head + 28, 2) : size;
  const romfix::Bytes first(data, data + (firstLength < kMostMember ? firstLength : kMostMember));
  const size_t rest = size - firstLength;
  const romfix::Bytes moves(data + firstLength, data + firstLength + (rest < kMostMember ? rest : kMostMember));
  WriteMembers(first, moves);
  sWork->lc.x = Le(head, 4);
  PartyVsk parents[2];
  u32 species[2];
  for (u32 p = 0; p < 2; p++) {
    const uint8_t *f = head + 4 + 12 * p;
    species[p] = Le(f, 2) % 700;
    VoskParty_CreateVsk(&parents[p], species[p], 5, 0x12345678 + p, 0, Le(f + 4, 4));
    VoskParty_SetParam(&parents[p], 6, Le(f + 2, 2));
    VoskParty_SetMove(&parents[p], Le(f + 8, 2) % 600, 0);
    VoskParty_SetMove(&parents[p], Le(f + 10, 2) % 600, 1);
    VoskParty_SetParam(&parents[p], 12, p);
  }
  PlayerInfo player{};
  player.id = 0x00010002;
  PartyVsk egg;
  breeding(0, &player, 60002, &parents[0], &parents[1], &egg);
  const u32 child = VoskParty_GetParam(&egg, 5, nullptr);
  if (VoskParty_GetParam(&egg, 76, nullptr) != 1 ||
      !((child >= 1 && child <= 649) || child == species[0] || child == species[1])) {
    std::fprintf(stderr, "egg_fuzz: the egg is species %u (parents %u and %u)\n", child, species[0], species[1]);
    std::abort();
  }
  return 0;
}
