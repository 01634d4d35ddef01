// Engine M2's kit: what the battle return and the link battle's set-up read:
// the pickup and honey tables, the cloak kinds of two battle backgrounds
// (archive 151), the fixed name of hidden link partners and the box
// messages of a catch.
#include "m2_kit.h"

#include <cstring>
#include <string>

namespace m2kit {
namespace {

std::vector<uint16_t> Ascii(const char *text) { return std::vector<uint16_t>(text, text + std::strlen(text)); }

} // namespace

// Pickup thresholds rising to 98 percent, items 100-117 by band and rank,
// rare items 200-210; honey 5-50 percent by band.
std::vector<Table> BattleReturnTables() {
  Bytes items, rare;
  for (uint32_t i = 0; i < 18; i++) Add16(items, (uint16_t)(100 + i));
  for (uint32_t i = 0; i < 11; i++) Add16(rare, (uint16_t)(200 + i));
  return {{"event_battle_return_sPickupChances", "u8", Bytes{30, 40, 50, 60, 70, 80, 90, 94, 98}},
          {"event_battle_return_sPickupItems", "u16", items},
          {"event_battle_return_sPickupRareItems", "u16", rare},
          {"event_battle_return_sHoneyGatherChances", "u8", Bytes{5, 10, 15, 20, 25, 30, 35, 40, 45, 50}}};
}

// Two rows of 44 bytes: no field light, scenery by season, field 0 for every
// attribute; terrain t of background b is cloak kind 3 + b for t = 1, else
// 30 + b (bytes 22 on, read by the scenery as stage numbers).
Bytes CloakTable() {
  Bytes table;
  for (uint32_t b = 0; b < 2; b++) {
    table.push_back(0);
    table.push_back(1);
    table.insert(table.end(), 20, 0);
    for (uint32_t t = 0; t < 22; t++) table.push_back((uint8_t)(t == 1 ? 3 + b : 30 + b));
  }
  return table;
}

// File 101: the hidden partners' name, "Partner M" (string 25, the first
// edition's) and "Partner L" (24); file 441: the registration's questions
// (175, 176), the box messages "To box" (177) and "To box B" (178), and the
// creature index detail's page titles "Info", "Map", "Cry", "Form" and
// "Forms" (179-183), the map page's texts (kit_voskzuv_map.cpp) and the
// form page's labels (185-192).
void BattleLinkMessages(std::vector<romfix::Bytes> *members) {
  if (members->size() <= 441) members->resize(442);
  std::vector<std::vector<uint16_t>> names(29, Ascii("-")), box(184, Ascii("-"));
  // The name entry's prompts share the file: "Name <mode>" for modes 0-16,
  // its refusals 17-19 and 28, and the gender labels 26 and 27.
  for (uint32_t m = 0; m <= 16; m++) names[m] = Ascii(("Name " + std::to_string(m)).c_str());
  names[17] = Ascii("No name");
  names[18] = Ascii("Too many digits");
  names[19] = Ascii("Bad ID");
  names[26] = Ascii("M");
  names[27] = Ascii("F");
  names[28] = Ascii("No avenue name");
  names[24] = Ascii("Partner L");
  names[25] = Ascii("Partner M");
  // The registration's questions, the species' name in word 0.
  box[175] = Ascii("Name ");
  box[175].insert(box[175].end(), {0xF000, 0x0100, 1, 0, '?'});
  box[176] = Ascii("Known as ");
  box[176].insert(box[176].end(), {0xF000, 0x0100, 1, 0});
  box[177] = Ascii("To box");
  box[178] = Ascii("To box B");
  const char *titles[5] = {"Info", "Map", "Cry", "Form", "Forms"};
  for (uint32_t i = 0; i < 5; i++) box[179 + i] = Ascii(titles[i]);
  VoskzuvMapMessages(box);
  VoskzuvFormLabels(box);
  (*members)[101] = romfix::MessageFile({names});
  (*members)[441] = romfix::MessageFile({box});
}

} // namespace m2kit
