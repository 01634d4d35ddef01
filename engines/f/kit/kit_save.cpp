// The save blocks' ROM tables: the system variables' markers, the villa
// visitor's tiers, the game records' high caps and score increments, the
// battle regulations, the journal's buildings and gyms, the rankings'
// statistics and categories.
#include <algorithm>
#include <iterator>

#include "fkit.h"
#include "romfix/esavefix.h"

namespace fkit {

namespace {

void PutCodes(Bytes &b, uint32_t at, const char *text, uint32_t units) {
  std::vector<uint16_t> c = romfix::FCodes(text);
  c.resize(units, 0xFFFF);
  for (uint32_t i = 0; i < units; i++) b[at + 2 * i] = (uint8_t)c[i], b[at + 2 * i + 1] = (uint8_t)(c[i] >> 8);
}

struct KitCreature {
  uint16_t species;
  uint8_t level;
  bool egg;
  uint32_t otId;
  const char *nickname, *otName;
  uint8_t originGame, genderBits, capsule;
  uint16_t hp;
  uint16_t item = 0;
  uint32_t status = 0;
};

// Blocks A-D in the clear: species and owner (A), the egg bit and
// gender (B), nickname and origin (C), owner name and met place (D).
Bytes CreatureRecord(const KitCreature &k, uint32_t personality) {
  Bytes blocks(128, 0);
  blocks[0] = (uint8_t)k.species, blocks[1] = (uint8_t)(k.species >> 8);
  for (uint32_t i = 0; i < 4; i++) blocks[4 + i] = (uint8_t)(k.otId >> (8 * i));
  blocks[2] = (uint8_t)k.item, blocks[3] = (uint8_t)(k.item >> 8);
  if (k.egg) blocks[32 + 19] = 0x40;
  blocks[32 + 24] = (uint8_t)(k.genderBits << 1);
  PutCodes(blocks, 64, k.nickname, 11);
  blocks[64 + 23] = k.originGame;
  PutCodes(blocks, 96, k.otName, 8);
  blocks[96 + 22] = 3;  // met place 3 (the old field; the new one stays 0)
  Bytes party(100, 0);
  for (uint32_t i = 0; i < 4; i++) party[i] = (uint8_t)(k.status >> (8 * i));
  party[4] = k.level;
  party[5] = k.capsule;
  party[6] = (uint8_t)k.hp, party[7] = (uint8_t)(k.hp >> 8), party[8] = party[6], party[9] = party[7];
  return romfix::FPartyVoskel(personality, 0, blocks, party);
}

// A stored creature: species, its held item and form, an egg or not.
Bytes BoxRecord(uint16_t species, uint16_t item, uint8_t form, bool egg, const char *nickname, uint32_t personality) {
  Bytes blocks(128, 0);
  blocks[0] = (uint8_t)species, blocks[1] = (uint8_t)(species >> 8);
  blocks[2] = (uint8_t)item, blocks[3] = (uint8_t)(item >> 8);
  for (uint32_t i = 0; i < 4; i++) blocks[4 + i] = (uint8_t)(kSavedGameId >> (8 * i));
  if (egg) blocks[32 + 19] = 0x40;
  blocks[32 + 24] = (uint8_t)(form << 3);
  PutCodes(blocks, 64, nickname, 11);
  blocks[64 + 23] = 12;
  PutCodes(blocks, 96, kSavedGamePlayer, 8);
  return romfix::FBoxVoskel(personality, 0, blocks);
}

// Block 37, the boxes: box 0 holds a mail holder, an egg and species 492
// in its second form; box 1 is full; box 2 is empty with an extra
// wallpaper; the three are named.
void PutBoxes(Bytes &image, uint32_t at) {
  const auto put = [&](uint32_t box, uint32_t slot, const Bytes &r) {
    std::copy(r.begin(), r.end(), image.begin() + at + 4 + 136 * (30 * box + slot));
  };
  // Every other slot holds the empty record (zero blocks, scrambled).
  const Bytes empty = romfix::FBoxVoskel(0, 0, Bytes(128, 0));
  for (uint32_t box = 0; box < 18; box++)
    for (uint32_t slot = 0; slot < 30; slot++) put(box, slot, empty);
  put(0, 0, BoxRecord((uint16_t)kSpeciesMale, kSavedGameBoxMail, 0, false, "LETTER", 0x00A00001u));
  put(0, 1, BoxRecord((uint16_t)kSpeciesMixed, 0, 0, true, "EGG", 0x00A00002u));
  put(0, 2, BoxRecord(492, 0, 1, false, "SKY", 0x00A00003u));
  for (uint32_t n = 0; n < 30; n++) put(1, n, BoxRecord((uint16_t)kSpeciesMixed, 0, 0, false, "FULL", 0x00B00000u + n));
  const uint32_t names = at + 4 + 136 * 30 * 18, wallpapers = names + 18 * 20 * 2;
  const char *named[] = {"ALPHA", "CROWD", "SPARE"};
  for (uint32_t box = 0; box < 3; box++) PutCodes(image, names + 40 * box, named[box], 20);
  image[wallpapers + 2] = 24;
  image[wallpapers + 18] = 0x01;  // the first extra wallpaper unlocked
}

void Put32(Bytes &b, uint32_t at, uint32_t v) {
  for (uint32_t i = 0; i < 4; i++) b[at + i] = (uint8_t)(v >> (8 * i));
}

// The journal's pages (112 bytes each): page 0 arrived on map A and got
// item 5, then an empty slot before a shopping one that never shows;
// caught the male species (variant 2, time 3); beat the plain trainer on
// map A; lost a multi battle with the two partners. Page 1 rested at home,
// defeated a creature (variant 0) and placed third in a contest; page 3
// left the research lab.
void PutJournal(Bytes &image, uint32_t at) {
  for (uint32_t p = 0; p < 4; p++) Put32(image, at + 112 * p, kKitJournalTitles[p]);
  const uint32_t locations[4] = {13 | kMapA << 16, 18 | 5u << 16, 0, 4};
  for (uint32_t i = 0; i < 4; i++) Put32(image, at + 4 + 4 * i, locations[i]);
  Put32(image, at + 20, 1 | 2u << 8 | 3u << 10 | 1u << 14 | kSpeciesMale << 16);
  Put32(image, at + 24, 1 | kKitPlainTrainer << 1 | kMapA << 16);
  const uint32_t online = at + 28;
  image[online] = 3, image[online + 1] = 1 << 2 | 1 << 1;
  PutCodes(image, online + 2, kKitJournalPartners[0], 8);
  PutCodes(image, online + 18, kKitJournalPartners[1], 8);
  Put32(image, at + 112 + 4, 1);
  Put32(image, at + 112 + 20, 2 | 2u << 16);
  image[at + 112 + 28] = 13, image[at + 112 + 29] = 3;
  Put32(image, at + 3 * 112 + 4, 2);
}

}  // namespace

Bytes KitSavedGame(uint16_t weather, bool watch, bool journal) {
  std::vector<uint32_t> sizes(std::begin(kSaveBlockBytes), std::end(kSaveBlockBytes));
  std::vector<int> regions(sizes.size(), 0);
  regions[kSaveBoxesBlock] = 1;
  const romfix::FSaveLayout layout = romfix::FSaveLayoutOf(sizes, regions);
  Bytes image(romfix::kFSaveImage, 0);
  // Block 1: the trainer (name, id, gender) and the play time.
  Bytes &b = image;
  const uint32_t player = layout.pageOffset[1];
  PutCodes(b, player + 4, kSavedGamePlayer, 8);
  for (uint32_t i = 0; i < 4; i++) b[player + 20 + i] = (uint8_t)(kSavedGameId >> (8 * i));
  b[player + 38] = (uint8_t)kSavedGameHours, b[player + 39] = 0, b[player + 40] = (uint8_t)kSavedGameMinutes;
  // Block 2: the party; the first is the only one able to battle (the
  // third has fainted).
  // The watch's game adds a poisoned creature with an item and one with mail.
  const KitCreature creatures[kKitWatchSavedParty] = {
      {(uint16_t)kSpeciesMixed, 10, false, kSavedGameId, "FIRST", kSavedGamePlayer, 12, 1, 1, 30},
      {(uint16_t)kSpeciesMixed, 1, true, kSavedGameId, "EGG", kSavedGamePlayer, 12, 0, 0, 0},
      {(uint16_t)kSpeciesMale, 20, false, kSavedGameId, "THIRD", "OTHER", 15, 0, 0, 0},
      {(uint16_t)kSpeciesMale, 12, false, kSavedGameId, "SICK", kSavedGamePlayer, 12, 0, 0, 25, kKitWatchPoisonedHeld,
       0x08},
      {(uint16_t)kSpeciesMixed, 14, false, kSavedGameId, "POST", kSavedGamePlayer, 12, 1, 0, 40, kSavedGameBoxMail},
  };
  const uint32_t party = layout.pageOffset[2], partyCount = watch ? kKitWatchSavedParty : kSavedGameParty;
  b[party] = 6, b[party + 4] = (uint8_t)partyCount;
  for (uint32_t i = 0; i < partyCount; i++) {
    const Bytes r = CreatureRecord(creatures[i], 0x00010000u * (i + 1) + 7 * i);
    std::copy(r.begin(), r.end(), image.begin() + party + 8 + 236 * i);
  }
  PutBoxes(image, layout.pageOffset[kSaveBoxesBlock]);
  const Bytes voskzuv = KitVoskzuvBlock();
  std::copy(voskzuv.begin(), voskzuv.end(), image.begin() + layout.pageOffset[7]);
  // Block 3: the bag's pockets; block 19: the trainer case's signature;
  // block 21: the seal case's two decorated capsules and its stock.
  const uint32_t bag = layout.pageOffset[3];
  for (uint32_t i = 0; i < 2; i++) {
    const KitBagItem &it = kSavedGameItems[i];
    image[bag + 4 * i] = (uint8_t)it.item, image[bag + 4 * i + 1] = (uint8_t)(it.item >> 8);
    image[bag + 4 * i + 2] = (uint8_t)it.quantity;
  }
  const KitBagItem &berry = kSavedGameItems[2];
  image[kSavedGameBerriesAt + bag] = (uint8_t)berry.item, image[kSavedGameBerriesAt + bag + 1] = (uint8_t)(berry.item >> 8);
  image[kSavedGameBerriesAt + bag + 2] = (uint8_t)berry.quantity;
  const uint32_t signature = layout.pageOffset[19] + 32;
  for (uint32_t i = 0; i < 1536; i++) image[signature + i] = KitSignatureByte(i);
  const uint32_t seals = layout.pageOffset[21];
  for (uint32_t c = 0; c < 2; c++)
    for (uint32_t k = 0; k < 3; k++)
      for (uint32_t f = 0; f < 3; f++) image[seals + 24 * c + 3 * k + f] = kSavedGameSeals[c][k][f];
  image[seals + 288] = 3, image[seals + 288 + 79] = 1;
  // Blocks 4, 6, 11: the events, the place on map A, no saved objects.
  romfix::FOverworldState state;
  state.player = {kSavedGameAt[0], kSavedGameAt[1], kSavedGameAt[2], kSavedGameAt[3], kSavedGameAt[4]};
  state.weather = weather;
  romfix::FVarsFlags varsFlags;
  if (journal) varsFlags.flags.push_back(kKitJournalFlag);
  const Bytes vars = romfix::FVarsFlagsBlock(varsFlags), place = romfix::FOverworldStateBlock(state),
              objects = romfix::FOverworldSaveBlock({});
  std::copy(vars.begin(), vars.end(), image.begin() + layout.pageOffset[4]);
  std::copy(place.begin(), place.end(), image.begin() + layout.pageOffset[6]);
  std::copy(objects.begin(), objects.end(), image.begin() + layout.pageOffset[11]);
  // Block 5: the watch, given and counting steps; block 8: its day care
  // keeps two creatures and an egg waits.
  if (watch) {
    const uint32_t care = layout.pageOffset[8];
    const Bytes kept[2] = {BoxRecord((uint16_t)kSpeciesMale, 0, 0, false, "KEPT", 0x00C00001u),
                           BoxRecord((uint16_t)kSpeciesMixed, 0, 0, false, "CARED", 0x00C00002u)};
    for (uint32_t slot = 0; slot < 2; slot++) std::copy(kept[slot].begin(), kept[slot].end(), image.begin() + care + 236 * slot);
    for (uint32_t i = 0; i < 4; i++) image[care + 472 + i] = (uint8_t)(kKitWatchDaycareEgg >> (8 * i));
    const uint32_t w = layout.pageOffset[5];
    image[w] = 3, image[w + 1] = (uint8_t)std::size(kKitWatchSavedApps), image[w + 2] = kKitWatchSavedApps[0];
    for (uint8_t id : kKitWatchSavedApps) image[w + 3 + id] = 1;
    for (uint32_t i = 0; i < 4; i++) image[w + 36 + i] = (uint8_t)(kKitWatchSavedSteps >> (8 * i));
  }
  if (journal) PutJournal(image, layout.pageOffset[18]);
  Bytes save = romfix::FSaveErased();
  for (uint32_t region : {0u, 1u}) romfix::FSavePutRegion(&save, layout, image, 0, region, 1, 1, true);
  return save;
}

Bytes KitHallOfFameBlock() {
  auto codes = [](const char *text) {
    std::vector<uint16_t> c = romfix::FCodes(text);
    if (!c.empty() && c.back() == 0xFFFF) c.pop_back();
    return c;
  };
  romfix::EHallOfFameEntry older, newer;
  older.party.push_back({kKitHallOfFamePastSpecies, 5, 0, 0x11u, kSavedGameId, codes("LOST"), codes(kSavedGamePlayer),
                         {33, 0, 0, 0}});
  newer.party.push_back({(uint16_t)kSpeciesMixed, 10, 0, 0x00010000u, kSavedGameId, codes("FIRST"),
                         codes(kSavedGamePlayer), {1, 2, 0, 0}});
  newer.party.push_back({(uint16_t)kSpeciesMale, 20, 0, 0x00020007u, kSavedGameId, codes("THIRD"), codes("OTHER"),
                         {1, 2, 3, 4}});
  std::vector<romfix::EHallOfFameEntry> ring = {older, newer};
  for (uint32_t w = 0; w < 2; w++) {
    const KitHallOfFameWin &d = kKitHallOfFameWins[w];
    ring[w].year = d.year, ring[w].month = d.month, ring[w].day = d.day;
  }
  return romfix::EHallOfFameRecord(ring, 2, 2);
}

Bytes KitHallOfFameSavedGame() {
  Bytes save = KitSavedGame();
  for (uint32_t copy : {0u, 1u}) romfix::FSavePutExtra(&save, kExtraFirstSector[0], copy, 0, KitHallOfFameBlock(), 1);
  return save;
}

void AddSaveTables(std::vector<Table> *t) {
  Bytes distribution, hidden, caps, increments;
  for (uint16_t m : kDistributionMarkers) Add16(distribution, m);
  for (uint16_t m : kHiddenLocationMarkers) Add16(hidden, m);
  for (uint32_t id = 0; id < 148; id++) caps.push_back(KitRecordHighCap(id) ? 1 : 0);
  for (uint32_t e = 0; e < 51; e++) Add16(increments, KitScoreIncrement(e));
  t->push_back({"system_flags_sDistributionEventMarkers", "u16", distribution});
  t->push_back({"system_flags_sHiddenLocationMarkers", "u16", hidden});
  t->push_back({"system_flags_sVillaVisitorChances", "u8", Bytes(std::begin(kVillaChances), std::end(kVillaChances))});
  t->push_back({"system_flags_sVillaVisitorCounts", "u8", Bytes(std::begin(kVillaVisitors), std::end(kVillaVisitors))});
  t->push_back({"game_records_sHighCapFlags", "u8", caps});
  t->push_back({"game_records_sScoreIncrements", "u16", increments});
  Bytes predefined;
  for (uint32_t i = 0; i < 5; i++) {
    const Bytes r = romfix::FRegulationRecord(KitRegulation(i));
    predefined.insert(predefined.end(), r.begin(), r.end());
  }
  t->push_back({"battle_regulation_BattleRegulation_PredefinedRules", "u16*12,u16,u8*6", predefined});
  t->push_back({"battle_regulation_BattleRegulation_DefaultRule", "u16*12,u16,u8*6",
                romfix::FRegulationRecord(KitRegulation(5))});
  Bytes order;
  for (const auto &row : kMultiPartnerOrder) order.insert(order.end(), std::begin(row), std::end(row));
  t->push_back({"battle_recording_sMultiPartnerOrder", "u8", order});
  Bytes buildings, gyms;
  for (uint32_t row = 0; row < kJournalBuildings; row++) {
    Add32(buildings, KitJournalBuildingLabel(row));
    Add32(buildings, KitJournalBuildingExited(row));
  }
  for (uint32_t gym = 0; gym < kJournalGyms; gym++) {
    Add32(gyms, KitJournalGymLeader(gym));
    Add16(gyms, KitJournalGymMap(gym));
    Add16(gyms, (uint16_t)gym);
  }
  t->push_back({"journal_sBuildings", "u32*2", buildings});
  t->push_back({"journal_sGyms", "u32,u16*2", gyms});
  Bytes statIds, categories;
  for (uint32_t id : kRankingStatIds) Add32(statIds, id);
  for (const auto &c : kRankingCategories) categories.insert(categories.end(), std::begin(c), std::end(c));
  t->push_back({"rankings_sStatIds", "u32", statIds});
  t->push_back({"rankings_sCategories", "u8*2", categories});
  Bytes miningItems;
  for (uint32_t i = 0; i < kMiningItems; i++) Add16(miningItems, KitMiningItem(11 + i));
  t->push_back({"underground_sMiningItems", "u16", miningItems});
  t->push_back({"underground_sSphereGrowthRange", "u8",
                Bytes(std::begin(kSphereGrowthRange), std::end(kSphereGrowthRange))});
  t->push_back({"underground_sSphereGrowthPerDay", "u8",
                Bytes(std::begin(kSphereGrowthPerDay), std::end(kSphereGrowthPerDay))});
  t->push_back({"wifi_club_sGroupRoomMaxMembers", "u8",
                Bytes(std::begin(kGroupRoomMaxMembers), std::end(kGroupRoomMaxMembers))});
  Bytes markers, spawns;
  for (const auto &m : kWatchMapMarkers) markers.insert(markers.end(), std::begin(m), std::end(m));
  t->push_back({"vosktch_save_sDefaultMapMarkers", "u8*2", markers});
  for (uint32_t n = 1; n <= 20; n++) {
    const KitSpawn s = KitSpawnLocation(n);
    for (uint16_t v : {s.blackOutMap, s.blackOutX, s.blackOutZ, s.flyMap, s.flyX, s.flyZ}) Add16(spawns, v);
    spawns.push_back(s.isWarpTarget);
    spawns.push_back(s.unlocks);
    Add16(spawns, s.flag);
  }
  t->push_back({"overworld_state_sSpawnLocations", "u16*6,u8*2,u16", spawns});
}

} // namespace fkit
