// Fuzz entry of the union room's readers of other machines: the input's
// first byte gives the number of beacons (high nibble) and which records
// exist (bit 0 a colosseum, bit 1 a partner card buffer); then come the
// beacons, 100 bytes each with the sender's 6-byte address, stored in the
// table, put in the chat log and read member by member; the rest is a run of
// commands (command u16, sender, length u16, payload) delivered to the room's
// and the colosseum's rows as the layer does: a row with a buffer function
// gets its payload only in the buffer it gives. With a colosseum, the
// battle's player table is then built from the parties and positions that
// arrived. Bit 2 of the first byte adds a group entry menu (bit 3: a
// member's, else the leader's), which the colosseum's member row and the
// menu's own rows (base 0x27) feed.
#include <cstdint>
#include <cstring>

#include "m2_fuzz.h"
#include "m2/colosseum.h"
#include "m2/comm_entry_menu.h"
#include "m2/battle_proc.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/net_command.h"
#include "m2/union_main.h"
#include "m2/vsk.h"

namespace QZ_NS {
extern NetCommandRow sUnionCommandTable[UNION_COMMANDS];
extern NetCommandRow sColosseumCommandTable[COLOSSEUM_COMMANDS];
extern NetCommandRow sCommEntryNetCommands[COMM_ENTRY_COMMANDS];
}  // namespace QZ_NS

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  GameData *gd = m2fuzz::SharedSaveGameData();
  if (!gd) return 0;
  if (size == 0) return 0;
  static UnionBoot boot;
  static UnionWork w;
  static ColosseumWork colosseum;
  static VoskParty parties[COLOSSEUM_MACHINES];
  static u8 cards[COLOSSEUM_MACHINES][UNION_CARD_BUFFER_SIZE];
  static u8 partnerCard[UNION_CARD_BUFFER_SIZE];
  boot = UnionBoot{};
  boot.gameData = gd;
  boot.playerInfo = GetGameDataPlayerInfo(gd);
  std::memset(&w, 0, sizeof w);
  w.boot = &boot;
  UnionGroup_Init(&w, &w.situ.group);
  UnionComm_InitVisitors(&w.chat);
  if (data[0] & 1) {
    colosseum = ColosseumWork{};
    colosseum.players = (CommPlayer *)&colosseum;  // tested for presence only
    for (u32 i = 0; i < COLOSSEUM_MACHINES; i++) {
      parties[i] = VoskParty{};
      colosseum.parties[i] = &parties[i];
      colosseum.cards[i] = colosseum.cardsOpen[i] = cards[i];
    }
    w.colosseum = &colosseum;
  }
  if (data[0] & 2) w.partnerCard = partnerCard;
  static CommEntryMenu menu;
  CommEntryMenu *entry = nullptr;
  if (data[0] & 4) {
    std::memset((void *)&menu, 0, sizeof menu);
    menu.mode = (data[0] & 8) ? COMM_ENTRY_MODE_JOIN : COMM_ENTRY_MODE_LEADER;
    entry = &menu;
    if (w.colosseum) colosseum.entryMenu = entry;
  }
  const u32 beacons = data[0] >> 4;
  size_t at = 1;
  for (u32 i = 0; i < beacons && at + UNION_BEACON_SIZE + UNION_MAC_SIZE <= size; i++) {
    UnionBeacon b;
    std::memcpy(b.bytes, data + at, UNION_BEACON_SIZE);
    UnionComm_AddBeacon(&w, &b, data + at + UNION_BEACON_SIZE);
    at += UNION_BEACON_SIZE + UNION_MAC_SIZE;
  }
  for (UnionBeaconEntry &e : w.entries) {
    if (!(UnionBeacon_GetFlags(&e.beacon) & UNION_FLAG_VALID)) continue;
    UnionChat_AppendLine(&w, &e, nullptr, 0);
    UnionGroup_AddBeaconMember(&w.situ.group, &e);
    for (u32 m = 0; m < UNION_MEMBERS; m++) {
      UnionGroupMember member;
      UnionBeacon_GetMember(&e.beacon, m, &member);
    }
    if (e.life) e.life--;
  }
  m2fuzz::ForEachCommand(data, size, at, [&](u32 command, s32 sender, const u8 *payload, u32 length) {
    const u32 base = command >> 8, row = command & 0xFF;
    if (base == UNION_COMMAND_BASE && row < UNION_COMMANDS)
      m2fuzz::DeliverCommand(sUnionCommandTable[row], &w, sender, payload, length);
    if (base == COLOSSEUM_COMMAND_BASE && row < COLOSSEUM_COMMANDS)
      m2fuzz::DeliverCommand(sColosseumCommandTable[row], &w, sender, payload, length);
    if (entry && base == COMM_ENTRY_COMMAND_BASE >> 8 && row < COMM_ENTRY_COMMANDS)
      m2fuzz::DeliverCommand(sCommEntryNetCommands[row], entry, sender, payload, length);
  });
  for (s32 n = w.chat.newest; n >= 0 && n > w.chat.newest - 40; n--) UnionChat_GetLine(&w.chat, n);
  if (w.colosseum) {
    static GameSystem system;
    system = GameSystem{};
    system.gameData = gd;
    ColosseumBattlePlayers table;
    Colosseum_BuildBattlePlayers(&colosseum, &system, &table, UNION_HEAP);
  }
  return 0;
}
