// The records fuzz entry's seeds: Kiblet lists and received entries of
// trainers met in link play, rankings mixing records, a stored friend
// roster and received drink recipes.
#include <initializer_list>
#include <string>

#include "ekit.h"
#include "kit_area.h"
#include "kit_phone.h"
#include "encounter_table.h"
#include "script_ops.h"
#include "romfix/esavefix.h"
#include "romfix/ffieldfix.h"
#include "romfix/fsavefix.h"
#include "xnc/xnc_offline.h"

namespace ekit {
namespace {

using romfix::EKibletEntry;

// A trainer of edition 10, language 2, whose 16 contacts are numbered from
// 100 times its id, each contact's version, language and gender its index.
EKibletEntry Met(const std::string &name, uint32_t trainerId, uint8_t language = 2) {
  EKibletEntry e;
  for (char c : name) e.name.push_back((uint16_t)c);
  e.trainerId = trainerId, e.language = language, e.version = 10;
  for (uint32_t i = 0; i < romfix::kEKibletEntries; i++) {
    e.contactIds.push_back(trainerId * 100 + i);
    e.contactVersions.push_back((uint8_t)i);
    e.contactLanguages.push_back((uint8_t)i);
    e.contactGenders.push_back((uint8_t)i);
  }
  return e;
}

// Ten stored trainers S0-S9 (ids 50-59), the rest of the list free.
std::vector<EKibletEntry> TenStored() {
  std::vector<EKibletEntry> list;
  for (uint32_t i = 0; i < 10; i++) list.push_back(Met("S" + std::to_string(i), 50 + i));
  return list;
}

// A stored friend roster (2240 bytes: 64 of user data, 32 slots' 12 bytes
// of friend data, 32 friends of 56) with friends in slots 2, 5 and 9, near
// their counters' cap; its first two bytes name slot 9 merged into slot 2.
romfix::Bytes RosterWithGaps() {
  romfix::Bytes b(2240, 0);
  b[0] = 10, b[1] = 3;
  const uint32_t kFriendData = 64, kFriends = 64 + 32 * 12;
  for (uint32_t slot : {2u, 5u, 9u}) {
    XNC_CreateFriendKeyToken(&b[kFriendData + 12 * slot], StubXnc_MakeFriendKey((int)(100 + slot), 0x4546584B));
    uint8_t *f = &b[kFriends + 56 * slot];
    for (uint32_t at : {36u, 38u, 40u, 48u}) f[at] = 0x0F, f[at + 1] = 0x27;  // 9,999
  }
  return b;
}

} // namespace

std::vector<Seed> RecordsSeeds() {
  std::vector<Seed> seeds;
  std::vector<EKibletEntry> full;
  for (uint32_t i = 0; i < romfix::kEKibletEntries; i++) full.push_back(Met("F" + std::to_string(i), 200 + i));
  seeds.push_back({"full_list", romfix::EKibletMergeInput(full, 1, {Met("Z", 1)})});
  // S7 met again (now of language 5) and one new trainer.
  seeds.push_back({"met_again", romfix::EKibletMergeInput(TenStored(), 2, {Met("S7", 57, 5), Met("NEW", 99)})});
  seeds.push_back({"one_into_empty", romfix::EKibletMergeInput({}, 1, {Met("ANN", 1)})});
  // Seven received, more than a merge takes; the second one's name unended.
  std::vector<EKibletEntry> seven;
  for (uint32_t i = 0; i < 7; i++) seven.push_back(Met("P" + std::to_string(i), 10 + i));
  seven[1].ended = false;
  seeds.push_back({"seven_with_unended", romfix::EKibletMergeInput(TenStored(), 7, seven)});
  // Cut inside the first stored entry's name.
  romfix::Bytes cut = romfix::EKibletEntryBytes({});
  cut.resize(3);
  seeds.push_back({"short", cut});
  // Rankings mixing records: the player's own first (left out of the
  // merge), two others with values on every statistic, the second met
  // twice under a new value, and one whose name runs past its field.
  romfix::Bytes mixing;
  auto add = [&](const romfix::Bytes &r) { mixing.insert(mixing.end(), r.begin(), r.end()); };
  add(romfix::FRankingsRecord(0, {'O', 'W', 'N'}, std::vector<uint32_t>(13, 9999)));
  add(romfix::FRankingsRecord(0, {'A'}, {400, 300, 20, 1, 0, 7, 12000, 5, 5, 5, 5, 5, 5}));
  add(romfix::FRankingsRecord(3, {'B', 'O'}, {500, 100, 20, 2, 3, 7, 11, 6, 6, 6, 6, 6, 6}));
  add(romfix::FRankingsRecord(3, {'B', 'O'}, {50, 150, 25, 2, 3, 8, 12, 7, 7, 7, 7, 7, 7}));
  add(romfix::FRankingsRecord(0, {'L', 'O', 'N', 'G', 'N', 'A', 'M', 'E'}, std::vector<uint32_t>(13, 800)));
  seeds.push_back({"rankings_two_others_and_a_long_name", mixing});
  seeds.push_back({"roster_gaps_and_a_duplicate", RosterWithGaps()});
  // Five received drink recipes, owner n named by the letter n of the
  // alphabet, owner 1's twice: more than the three slots hold.
  romfix::Bytes recipes;
  const uint32_t owners[5] = {1, 2, 1, 3, 4};
  const uint8_t flavours[5] = {5, 6, 9, 1, 2};
  for (uint32_t i = 0; i < 5; i++) {
    romfix::ERecipe r{owners[i], 0, 0, 0, {(uint16_t)('A' + owners[i] - 1)}, {}};
    r.drink.flavours[0] = flavours[i];
    const romfix::Bytes b = romfix::ERecipeRecord(r);
    recipes.insert(recipes.end(), b.begin(), b.end());
  }
  seeds.push_back({"recipes_two_owners_and_a_fourth", recipes});
  return seeds;
}

Bytes MapAEventsMember() {
  romfix::FEvents events;
  events.bg = {{10, 1, 7, 8, 0, 4}, {11, 0, 8, 9, 0, 6}};
  romfix::FObjectEvent person;
  person.localId = kMapAPersonId, person.graphics = 3, person.x = kMapAPersonX, person.z = kMapAPersonZ;
  person.script = kMapAPersonScript;
  events.objects = {person};
  events.warps = {{kMapAWarpX, kMapAWarpZ, kMapAWarpMaps[0], 0},
                  {kMapAWarpX, kMapAWarpZ, kMapAWarpMaps[1], 1},
                  {1, 1, kMapAWarpMaps[2], 256}};
  events.coords = {{kMapACoordScript, 2, 3, 2, 1, 5, kMapACoordVar}};
  return romfix::FEventsMember(events);
}

Bytes MapBEventsMember() {
  romfix::FEvents events;
  romfix::FObjectEvent person;
  person.localId = kMapBPersonId, person.graphics = 4, person.x = kMapBPersonX, person.z = kMapBPersonZ, person.script = 5;
  events.objects = {person};
  events.warps = {{kMapBWarpX, kMapBWarpZ, kMapA, 0}, {kMapBWarpX, kMapBExitZ, kMapA, 0}};
  return romfix::FEventsMember(events);
}

std::vector<Seed> MapEventsSeeds() {
  std::vector<Seed> seeds;
  const Bytes kit = MapAEventsMember();
  seeds.push_back({"kit_events", romfix::Varc({kit})});
  // The background count claims three records, one is there; the file
  // ends after its background records; an object count past any file.
  Bytes short3 = kit, ends = kit, huge = kit;
  short3.resize(4 + 20), short3[0] = 3;
  ends.resize(4 + 2 * 20);
  for (int i = 0; i < 4; i++) huge[4 + 2 * 20 + i] = 0xFF;
  seeds.push_back({"counts_past_the_bytes", romfix::Varc({short3, ends, huge, Bytes(2, 1)})});
  // A file of 2,048 bytes, and one just below.
  Bytes big = kit, below = kit;
  big.resize(2048, 0), below.resize(2047, 0);
  seeds.push_back({"too_large", romfix::Varc({big, below})});
  return seeds;
}

Bytes LandDataArchive() {
  // Map A's first block carries one sound-plate record before its words.
  std::vector<Bytes> land(kBuildingModel + 1, ELandData({}, {}));
  land[kMainMatrixModels[0]] =
      ELandData(KitMapABlockAttributes(), Bytes(8, 0x5A), KitMapAProps(), KitBlockModel(kBlockColours[0], true),
                KitMapAHeights());
  for (uint32_t i = 1; i < 4; i++) land[kMainMatrixModels[i]] = ELandData({}, {}, {}, KitBlockModel(kBlockColours[i], false));
  land[kBuildingModel] = ELandData(KitMapBBlockAttributes(), {}, KitMapBProps());
  return romfix::Varc(land);
}

std::vector<Seed> ScriptSeeds() {
  std::vector<Seed> seeds;
  seeds.push_back({"kit_banks", romfix::Varc(FieldScriptMembers())});
  // Map A's bank: waits, calls, a standard script and a parallel one, the
  // data words and the flags; the standard bank releases its caller.
  std::vector<Script> map(4), standard(1);
  map[0].Cmd("SetVar", {0x4001, 2}).Cmd("Wait", {2, 0x4002}).Cmd("CallStd", {2000}).Cmd("RunScript", {2})
      .Cmd("CheckFlag", {5}).Cmd("GoToIf", {0, "skip"}).Cmd("SetFlag", {5}).Label("skip")
      .Cmd("Call", {"sub"}).Cmd("End").Label("sub").Cmd("AddVar", {0x4001, 0x4001}).Cmd("Return");
  map[1].Cmd("LoadWord", {0, 7}).Cmd("CompareLocalToValue", {0, 7}).Cmd("CallIf", {1, "deep"}).Cmd("End")
      .Label("deep").Cmd("Call", {"deep"});
  map[2].Cmd("SetOrCopyVar", {0x800C, 0x4001}).Cmd("CopyVar", {0x4003, 0x800C}).Cmd("Wait", {1, 0x8000}).Cmd("End");
  map[3].Cmd("RestartCurrentScript").Cmd("SetTrainerFlag", {4}).Cmd("CheckTrainerFlag", {4}).Cmd("End");
  standard[0].Cmd("SetVar", {0x4004, 1}).Cmd("RestartCurrentScript").Cmd("End");
  std::vector<Bytes> members(kHiddenItemScriptBank + 1);
  members[kMapAScriptBank] = romfix::ScriptFile(map);
  members[kStdScriptBank] = romfix::ScriptFile(standard);
  seeds.push_back({"core_commands", romfix::Varc(members)});
  // An entry past the bank, code cut inside an operand, a jump out of it
  // and an opcode past the table.
  members[kMapAScriptBank] = Bytes{12, 0, 0, 0, 4, 0, 0, 0, 9, 0, 0, 0, 41, 0, 1, 0x40};
  members[kStdScriptBank] = Bytes{4, 0, 0, 0, 0, 0, 0, 0, 22, 0, 0, 1, 0, 0, 0xFF, 0xFF};
  members[kTrainerScriptBank] = Bytes{0, 0, 0, 0, 0x55, 0x03};
  seeds.push_back({"past_the_member", romfix::Varc(members)});
  // The map's header: an unknown type, the entry script 1, a scene table
  // whose second row matches a new game's variables (script 3), and a
  // field-start entry whose scene offset would lie past the header.
  const Bytes header = {0x5A, 0, 0, 0, 0, 2, 1, 0, 0, 0, 1, 6, 0, 0, 0, 4, 3, 0, 0, 0, 0,
                        0x01, 0x40, 9, 0, 2, 0, 0x01, 0x40, 0, 0, 3, 0, 0, 0};
  members[0] = header;
  members[kMapAScriptBank] = romfix::ScriptFile(map);
  seeds.push_back({"map_scripts", romfix::Varc(members)});
  // The player's commands with operands past their ranges: a party slot,
  // a move slot and a contest value past theirs, reads with no record, a
  // second bag, the boxes' transfer, a range of 0 and money past the top.
  std::vector<Script> player(2);
  player[0].Cmd("VrenGetFriendship", {0x4001, 9}).Cmd("SetVrenMove", {0, 7, 1}).Cmd("VrenAddContestValue", {0, 9, 300})
      .Cmd("395", {0x4002}).Cmd("MoveRelearnerGetResult", {0x4002}).Cmd("334", {0x4002}).Cmd("Random", {0x4003, 0})
      .Cmd("AddMoney", {0xFFFFFFFF}).Cmd("SubMoneyVar", {0xFFFF}).Cmd("510").Cmd("GiveBadge", {40})
      .Cmd("GetQKKvPrizeItemIDAndCost", {400, 0x4004, 0x4005}).Raw(401, "u8", {9}).Cmd("End");
  player[1].Cmd("333", {0}).Cmd("333", {1}).Cmd("PartySelectUI").Cmd("GetPartySelection", {0x4001})
      .Cmd("GiveVren", {1, 5, 0, 0, 0, 0x4002}).Cmd("GiveEgg", {1, 0}).Cmd("RestoreOverworld").Cmd("End");
  members[0] = Bytes(12, kScriptHeaderByte);
  members[kMapAScriptBank] = romfix::ScriptFile(player);
  seeds.push_back({"player_commands", romfix::Varc(members)});
  // The text commands on a field with no layers, heap 4 or signs: the
  // message window, the yes/no prompt, menus past their 28 entries shown as
  // a column, a list and no columns, the sign's commands and tips, a camera
  // target, and a trainer walk and message with nobody engaged.
  std::vector<Script> text(1);
  text[0].Cmd("048", {0}).Cmd("OpenMsg").Cmd("OpenMsg").Cmd("YesNo", {0x4001}).Cmd("064", {30, 30, 40, 1, 0x4002});
  for (uint32_t i = 0; i < 30; i++) text[0].Cmd("066", {i, i});
  text[0].Cmd("067").Cmd("065", {0, 0, 0, 0, 0x9999}).Cmd("070", {1, 2, 250}).Cmd("071").Cmd("068", {1, 1, 0, 0, 0x4003})
      .Cmd("072", {0}).Cmd("DirectionSignpost", {5, 1, 9, 0}).Cmd("SetSignpostAction", {9}).Cmd("WaitSignpostAction")
      .Cmd("TrainerTips", {1, 0x4004}).Cmd("102", {0xFFFF, 0xFFFF}).Cmd("103").Cmd("107", {0xFFFF, 1, 2})
      .Cmd("GetTrainerPathToPlayer", {1}).Cmd("TrainerStepTowardsPlayer", {1, 0x4005}).Cmd("TrainerMessage", {9, 9})
      .Cmd("HoldMsg").Cmd("CloseMsg").Cmd("End");
  members[kMapAScriptBank] = romfix::ScriptFile(text);
  seeds.push_back({"text_commands", romfix::Varc(members)});
  // The field's save and the trainer house's battle from a script run
  // outside the field map: no objects, no player.
  std::vector<Script> save(1);
  save[0].Cmd("SaveGameNormal", {0x4001}).Cmd("808", {0x4001}).Cmd("808", {10}).Cmd("End");
  members[kMapAScriptBank] = romfix::ScriptFile(save);
  seeds.push_back({"field_save", romfix::Varc(members)});
  // The script's own messages with texts past their banks: a bank past the
  // archive, a sentence bank past the five, a frontier opponent with no
  // frontier, a banned-list base near the top and nobody talked to; the
  // money box opened twice, closed twice and refreshed with none.
  std::vector<Script> messages(1);
  messages[0].Cmd("NonNPCMsg", {200}).Cmd("NPCMsg", {1}).Cmd("NonNPCMsgVar", {0x4001}).Cmd("NPCMsgVar", {0x8000})
      .Cmd("GenderMsgBox", {9, 0}).Cmd("NonNPCMsgExtern", {0xFFFF, 3}).Cmd("MsgBoxExtern", {kMapAMsgBank, 0x4002})
      .Cmd("441", {7, 30, 0xFFFF, 0}).Cmd("442", {1, 2, 3, 0xFFFE}).Cmd("443", {255}).Cmd("444", {250, 0x4003, 9, 1})
      .Cmd("455").Cmd("527", {0xFFFF}).Cmd("592", {0x4004}).Cmd("CloseMsg").Cmd("ShowMoneyBox", {0x4005, 255})
      .Cmd("ShowMoneyBox", {1, 1}).Cmd("UpdateMoneyBox").Cmd("HideMoneyBox").Cmd("HideMoneyBox").Cmd("UpdateMoneyBox")
      .Cmd("End");
  members[kMapAScriptBank] = romfix::ScriptFile(messages);
  seeds.push_back({"message_commands", romfix::Varc(members)});
  // Ribbons past the table and on slots past the party, the day's
  // outbreak, and nicknames for a slot past the party and a contest catch
  // with no contest.
  std::vector<Script> ribbons(1);
  ribbons[0].Cmd("GiveRibbon", {0, 80}).Cmd("GiveRibbon", {9, 3}).Cmd("GiveRibbon", {0, 0xFFFF}).Cmd("VrenHasRibbon", {0x4001, 0, 256})
      .Cmd("VrenHasRibbon", {0x4002, 7, 1}).Cmd("VrenGetRibbonCount", {0x4003, 6}).Cmd("GetPartyRibbonCount", {0x4004})
      .Cmd("211", {0x4005, 0x4006}).Cmd("NicknameInput", {9, 0x4007}).Cmd("NicknameInput", {255, 0x4007}).Cmd("End");
  members[kMapAScriptBank] = romfix::ScriptFile(ribbons);
  seeds.push_back({"ribbon_commands", romfix::Varc(members)});
  // The field's work on trees and rocks with nobody talked to and no player,
  // from map A's script and the field moves' bank; the savings window
  // opened twice, redrawn and closed twice.
  std::vector<Script> work(1), moves(19);
  work[0].Cmd("AnimSkabrubelTree", {0x4001}).Cmd("RockSmashItemCheck", {0x4002, 0x4003, 0xFFFF})
      .Cmd("TryHeadbuttEncounter", {0x8004}).Cmd("795", {0x4004, 255}).Cmd("795", {1, 1}).Cmd("797").Cmd("796")
      .Cmd("796").Cmd("797").Cmd("End");
  moves[8].Cmd("RockSmashItemCheck", {1, 0x8004, 0x8005}).Cmd("End");
  moves[18].Cmd("TryHeadbuttEncounter", {0x4005}).Cmd("End");
  members.resize(kFieldMoveScriptBank + 1);
  members[kMapAScriptBank] = romfix::ScriptFile(work);
  members[kFieldMoveScriptBank] = romfix::ScriptFile(moves);
  seeds.push_back({"field_work", romfix::Varc(members)});
  return seeds;
}

std::vector<Seed> FieldCmdsSeeds() {
  struct Creature {
    uint16_t species;
    uint8_t form, egg;
    uint16_t moves[4];
    uint8_t iv;
    uint16_t item;
    uint8_t leaves, game;
    uint16_t marker;
  };
  auto seed = [](const Creature (&party)[2], std::initializer_list<uint8_t> pattern) {
    Bytes b;
    auto Add16 = [](Bytes &to, uint16_t v) { to.push_back((uint8_t)v), to.push_back((uint8_t)(v >> 8)); };
    for (const Creature &c : party) {
      Add16(b, c.species), b.push_back(c.form), b.push_back(c.egg);
      for (uint16_t m : c.moves) Add16(b, m);
      for (int s = 0; s < 6; s++) b.push_back((uint8_t)(c.iv + s));
      Add16(b, c.item), b.push_back(c.leaves), b.push_back(c.game), Add16(b, c.marker);
    }
    for (int i = 0; i < 96; i++) b.insert(b.end(), pattern);
    return b;
  };
  std::vector<Seed> seeds;
  // The kit's species with their moves, every operand the saved variable
  // 0x4000; a transformed creature holding the link item with five leaves.
  seeds.push_back({"saved_variable", seed({{kSpeciesA, 0, 0, {2, 3, 4, 5}, 10, 0, 0, 0, 0},
                                           {479, 3, 0, {1, 0, 0, 0}, 20, 112, 0x1F, 7, 0}},
                                          {0x00, 0x40})});
  // Small literals: slots 0 and 1, the first seal, tutor 1.
  seeds.push_back({"small_literals", seed({{kSpeciesB, 0, 1, {11, 0, 0, 0}, 31, 0, 0x3F, 8, 1},
                                           {383, 0, 0, {0, 0, 0, 0}, 0, 0, 0, 8, 0}},
                                          {0x01, 0x00})});
  // Everything at its top: species, forms and moves past their tables,
  // slots, indexes, kinds and variables past theirs.
  seeds.push_back({"past_ranges", seed({{0xFFFF, 0xFF, 1, {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, 31, 0xFFFF, 0xFF, 0xFF, 0xFFFF},
                                        {0, 0xFF, 0, {0, 0, 0, 0}, 0, 0, 0, 0, 0}},
                                       {0xFF, 0xFF})});
  return seeds;
}

std::vector<Seed> EncountersSeeds() {
  std::vector<Seed> seeds;
  auto with = [](Bytes table, std::initializer_list<uint8_t> control) {
    table.insert(table.end(), control);
    return table;
  };
  // The kit's maps' tables as they are: every byte the same.
  seeds.push_back({"kit_table", with(Bytes(196, kWildTableBytes[0]), {0, 0, 0, 0, 1, 0, 0, 0})});
  // A table of real slots: a lead whose ability picks the strongest slot
  // of a species and raises levels, the repel at 10, two puzzles solved
  // and the letter creature in the land slots.
  EncounterTable t;
  for (uint32_t i = 0; i < 12; i++) {
    for (auto &period : t.land) period[i] = (uint16_t)(i == 4 ? 201 : 1 + i % 3);
    t.landLevels[i] = (uint8_t)(5 + i);
  }
  for (auto *list : {t.surf, t.rock, t.rods[0], t.rods[1], t.rods[2]})
    for (uint32_t i = 0; i < 2; i++) list[i] = {(uint8_t)(8 + i), 40, (uint16_t)(2 + i)};
  t.nightFish = 3;
  seeds.push_back({"lead_rules", with(EncounterTableBytes(t), {72, 0, 10, 0x05, 9, 0, 0, 0})});
  // Slots naming no species, one past the last, levels 0 and 255.
  for (auto &period : t.land)
    for (uint32_t i = 0; i < 12; i++) period[i] = (uint16_t)(i % 2 ? 494 : 0);
  for (uint32_t i = 0; i < 12; i++) t.landLevels[i] = (uint8_t)(i % 3 ? 255 : 0);
  t.surf[0] = {0, 255, 1};
  seeds.push_back({"past_the_rules", with(EncounterTableBytes(t), {51, 1, 200, 0x30, 3, 0, 0, 0})});
  return seeds;
}

std::vector<Seed> TerrainSeeds() {
  std::vector<Seed> seeds;
  std::vector<Bytes> first(6, ELandData(KitMapABlockAttributes(), Bytes(8, 0x5A)));
  first[1] = ELandData(std::vector<uint16_t>(1024, 0xFFFF), {});
  seeds.push_back({"kit_land", romfix::Varc(first)});
  // Records longer than the member, words cut short, a member without its
  // sound-plate word, and an empty one.
  Bytes past = ELandData({}, {}), cut = ELandData(KitMapABlockAttributes(), {});
  past[18] = past[19] = 0xFF;
  cut.resize(20 + 700);
  seeds.push_back({"sound_plates_and_words_past_the_member", romfix::Varc({past, cut, Bytes(17, 1), {}, past, cut})});
  return seeds;
}

std::vector<Seed> LandDataSeeds() {
  std::vector<Seed> seeds;
  seeds.push_back({"kit_land", LandDataArchive()});
  // Sections past their areas and the member, a model that is two, and
  // height plates whose indices and arrays run past their counts.
  const Bytes model = KitBlockModel(kBlockColours[1], false);
  g3dfix::Model other("other", {"root"}, {g3dfix::Material("mat")}), second("second", {"root"}, {g3dfix::Material("mat")});
  romfix::FHeights wild;
  wild.points = {{0, 0}, {0x10000, 0x10000}};
  wild.normals = {{0, 0, 0}, {0, 0x1000, 0}};
  wild.constants = {0};
  wild.plates = {{0, 1, 0, 0}, {0, 9, 1, 0}};
  wild.strips = {{0, 3, 0}, {0x10000, 1, 1}};
  wild.access = {1, 0};
  Bytes heights = romfix::FHeightSection(wild), swollen = heights;
  swollen[4] = 0xFF, swollen[5] = 0x7F;
  Bytes past = ELandData({}, Bytes(16, 0x11), {}, model, heights);
  past[8] = 0xFF, past[9] = 0xFF;
  seeds.push_back({"sections_past_their_bounds",
                   romfix::Varc({ELandData({}, Bytes(8, 0x22), Bytes(50 * 48, 0x01), model, heights),
                                 ELandData({}, {}, {}, g3dfix::Bmd0({other, second}), swollen), past,
                                 ELandData({}, Bytes(520, 0)), Bytes(30, 0)})});
  return seeds;
}

std::vector<Seed> LightsSeeds() {
  std::vector<Seed> seeds;
  seeds.push_back({"kit_outdoors", KitLightFile(1)});
  // Colours and directions past their ranges, numbers past 32 bits, a line
  // far past 255 characters, line feeds alone and no "EOF" line.
  romfix::FLightTemplate t = KitLight(100, 0);
  t.lights[3] = {1, 1000, -7, 99, 70000, -70000, 1};
  Bytes wild = romfix::FLightText({t, KitLight(200, 1)}, false);
  const std::string tail = "99999999999999,-,\n,\n" + std::string(400, '7') + "\nEOF";
  wild.insert(wild.end(), tail.begin(), tail.end());
  seeds.push_back({"past_their_ranges", wild});
  return seeds;
}

std::vector<Seed> AreaSeeds() {
  // Record, prop list, draw table, preload list, a prop model, then the
  // attribute records of models 0-2.
  std::vector<Seed> seeds;
  Bytes preload;
  for (uint16_t id : kPreloadIds) Add16(preload, id);
  const Bytes model = KitPropModel("sign");
  seeds.push_back({"kit_area", romfix::Varc({EAreaRecord(0, 0, 0xFFFF, 1, 0), romfix::FPropModelList({kSignModel, kDoorModel}),
                                             romfix::FMaterialShapeTable({{0, 0}, {0, 0}, {2, 0}}, {{0, 0}, {0, 1}}),
                                             preload, model, EPropAttributes(), EPropAttributes(), EPropAttributes(true)})});
  // Ids repeated and past the models, a count past the member, draw-table
  // counts and runs past their file, a preload list without its end,
  // attribute records short and long.
  Bytes list = romfix::FPropModelList({2, 2, 600, 1, 549});
  list[0] = 200;
  Bytes table = romfix::FMaterialShapeTable({{3, 0}, {300, 1}, {2, 5}}, {{0, 0}});
  table[0] = 9;
  Bytes longRecord(64, 0xEE);
  seeds.push_back({"past_their_bounds",
                   romfix::Varc({EAreaRecord(0, 7, 3, 0, 2), list, table, Bytes(40, 0x11), model, Bytes(3, 1), longRecord,
                                 EPropAttributes()})});
  return seeds;
}

std::vector<Seed> MapObjectsSeeds() {
  romfix::ESavedMapObject person;
  person.id = kMapAPersonId, person.mapId = kMapA, person.spriteId = 3, person.script = kMapAPersonScript;
  person.x = person.initialX = kMapAPersonX, person.z = person.initialZ = kMapAPersonZ, person.facing = 2;
  person.behaviorData[0] = 7;
  std::vector<romfix::ESavedMapObject> odd(64, person);
  // Movements past the table and its empty entry, facings outside 0-3,
  // and every slot active, more than the tasks there is room for.
  const uint8_t movements[4] = {47, 57, 255, 56};
  const int8_t facings[4] = {4, -1, 127, 3};
  for (size_t i = 0; i < odd.size(); i++) {
    odd[i].id = (uint8_t)i;
    odd[i].movement = movements[i % 4];
    odd[i].facing = odd[i].nextFacing = odd[i].initialFacing = facings[(i / 4) % 4];
    odd[i].flags = 0xFFFFFFFFu;
  }
  return {{"kit_person", romfix::EMapObjectsBlock({person})}, {"values_past_their_ranges", romfix::EMapObjectsBlock(odd)}};
}

std::vector<Seed> VoskelSeeds() {
  std::vector<Seed> seeds;
  std::vector<Bytes> party;
  for (const KitCreatureSpec &c : KitParty()) party.push_back(KitPartyCreature(c));
  const Bytes block = romfix::EPartyBlock(6, party);
  const Bytes storage = romfix::EStorageBlock(kKitStoredBox, {{kKitStoredBox, 0, KitStoredCreature(KitStored())}});
  const size_t boxes = 4 * romfix::kESaveBoxSize;
  auto joined = [&](Bytes p, size_t storageBytes) {
    p.insert(p.end(), storage.begin(), storage.begin() + (long)storageBytes);
    return p;
  };
  seeds.push_back({"kit_party_and_boxes", joined(block, boxes)});
  // A capacity and a count past the six, a creature whose blocks fail
  // their sum; an active box past the 18 and unended box names.
  Bytes bad = block;
  bad[0] = 9, bad[4] = 12;
  bad[8 + 236 + 30] ^= 0x40;
  Bytes badStorage = joined(bad, boxes);
  badStorage.resize(romfix::kEPartyBlockSize + romfix::kEStorageBlockSize, 0);
  Bytes tail(storage.begin() + 73728, storage.end());
  tail[0] = 99;
  for (size_t i = 8; i < 8 + 40 * 18; i++) tail[i] = 0x41;
  std::copy(tail.begin(), tail.end(), badStorage.begin() + romfix::kEPartyBlockSize + 73728);
  seeds.push_back({"counts_boxes_and_names_past_their_bounds", badStorage});
  Bytes cut = block;
  cut.resize(300);
  seeds.push_back({"short", cut});
  return seeds;
}

std::vector<Seed> TrainerSeeds() {
  std::vector<Seed> seeds;
  const std::vector<Bytes> records = KitTrainerRecords();
  Bytes kit;
  for (uint32_t t = 1; t <= 4; t++) kit.insert(kit.end(), records[t].begin(), records[t].end());
  const Bytes parties = KitTrainerParties();
  Bytes all = kit;
  all.insert(all.end(), parties.begin(), parties.end());
  seeds.push_back({"kit_trainers", all});
  // Party sizes past six and past the members, formats past 3.
  Bytes big = all;
  for (uint32_t t = 0; t < 4; t++) big[20 * t + 3] = (uint8_t)(7 + t * 60), big[20 * t] = (uint8_t)(t == 3 ? 4 : t);
  seeds.push_back({"sizes_and_formats_past_their_bounds", big});
  return seeds;
}

std::vector<Seed> DaycareSeeds() {
  // Block 7 (two slots of a stored creature, its mail and steps; the egg
  // personality and cycle counter), then the egg-move member.
  const auto block = [](uint32_t steps, uint32_t egg, uint8_t cycles) {
    Bytes b(480, 0);
    const KitCreatureSpec parents[2] = {{kSpeciesA, 10, 0x1F, 0x000010F0, {4, 6, 1, 9}},
                                        {kSpeciesA, 10, 0x0A, 0x00001010, {1}}};
    for (uint32_t slot = 0; slot < 2; slot++) {
      const Bytes stored = KitStoredCreature(parents[slot]);
      std::copy(stored.begin(), stored.end(), b.begin() + 236 * slot);
      for (uint32_t i = 0; i < 4; i++) b[236 * slot + 232 + i] = (uint8_t)(steps >> 8 * i);
    }
    for (uint32_t i = 0; i < 4; i++) b[472 + i] = (uint8_t)(egg >> 8 * i);
    b[476] = cycles;
    return b;
  };
  Bytes list;
  for (uint16_t v : kEggMoveList) list.push_back((uint8_t)v), list.push_back((uint8_t)(v >> 8));
  std::vector<Seed> seeds;
  Bytes pair = block(250, 0, 250);
  pair.insert(pair.end(), list.begin(), list.end());
  seeds.push_back({"kit_pair_before_the_roll", pair});
  Bytes egg = block(3, 0x12345678, 0);
  egg.insert(egg.end(), list.begin(), list.end());
  seeds.push_back({"egg_waiting", egg});
  // An egg-move list opening every species without its end, and counts past their bytes.
  Bytes open = block(0xFFFFFFFF, 0x80000000, 255);
  for (uint16_t v = 20001; v < 20040; v++) open.push_back((uint8_t)v), open.push_back((uint8_t)(v >> 8));
  open.push_back(0x21);
  seeds.push_back({"lists_and_counts_past_their_ends", open});
  return seeds;
}

std::vector<Seed> BagSeeds() {
  // Block 3, the count of item records and the records, then operations
  // (kind, item, quantity, argument).
  const auto records = [](Bytes &b, uint32_t count) {
    Add16(b, (uint16_t)count);
    for (uint32_t item = 0; item < count; item++) {
      const Bytes m = KitItemRecord(item);
      b.insert(b.end(), m.begin(), m.end());
    }
  };
  const auto op = [](Bytes &b, uint8_t kind, uint16_t item, uint16_t quantity, uint8_t arg) {
    b.push_back(kind), Add16(b, item), Add16(b, quantity), b.push_back(arg);
  };
  std::vector<Seed> seeds;
  Bytes kit(1948, 0);
  kit[0] = 20, kit[2] = 5;          // 5 of item 20 in the item pocket
  kit[1472] = 150, kit[1474] = 1;   // a berry
  kit[1944] = (uint8_t)kBicycle, kit[1945] = kBicycle >> 8;
  records(kit, kItemIds);
  for (uint16_t berry : {160, 150, 155}) op(kit, 0, berry, 1, 0);
  op(kit, 0, 330, 99, 0), op(kit, 0, 330, 1, 0), op(kit, 1, 20, 5, 0), op(kit, 0, 20, 999, 0);
  op(kit, 2, 21, 1, 0), op(kit, 3, 0, 0, 4), op(kit, 5, 451, 0, 0), op(kit, 6, kBicycle, 0, 0);
  op(kit, 7, 0, 2, 4), op(kit, 8, 4, 255, 0), op(kit, 9, 7, 2, 3), op(kit, 10, 150, 1, 0), op(kit, 11, 17, 0, 54);
  seeds.push_back({"kit_bag", kit});
  // Slots past their maxima and ids past the table in the input; records
  // short of the table and a pocket past the eight; positions, pockets
  // and lists past their ends.
  Bytes past(1948, 0xFF);
  records(past, 100);
  past.resize(past.size() - 20);
  op(past, 0, 600, 1, 0), op(past, 0, 0, 1, 0), op(past, 0, 99, 60000, 0), op(past, 1, 0xFFFF, 1, 0);
  op(past, 4, 165, 9, 0), op(past, 4, 0, 1000, 8), op(past, 7, 200, 300, 3), op(past, 7, 0, 164, 8);
  op(past, 8, 0x909, 0x808, 9), op(past, 9, 1, 1, 200), op(past, 11, 700, 0, 200), op(past, 3, 0, 0, 8);
  seeds.push_back({"past_their_bounds", past});
  return seeds;
}

std::vector<Seed> TexAnimSeeds() {
  std::vector<Seed> seeds;
  const Bytes frames = KitTextureAnimationFrames();
  seeds.push_back({"kit_texanim", romfix::Varc({romfix::FTextureAnimationTable(KitTextureAnimations()), frames, frames})});
  // The entry takes member 1's textures as the map's set.
  seeds.push_back({"own_set", romfix::Varc({romfix::FTextureAnimationTable({{"frame1", {{2, 1}, {3, 0}}},
                                                                              {"frame0", {{1, 0}, {0, 2}}}}),
                                             frames, frames})});
  // A count past the member, a frame past the file's four, eighteen pairs
  // without an end, seventeen entries of one name, a frame file cut short.
  std::vector<std::array<uint8_t, 2>> full(18, {1, 0});
  std::vector<romfix::FTextureAnimation> list = {{"frame2", {{0, 1}, {9, 0}, {3, 2}}}, {"frame0", full}};
  list.resize(17, {"frame3", {{2, 0}, {3, 0}}});
  Bytes table = romfix::FTextureAnimationTable(list);
  table[0] = 60;
  Bytes cut(frames.begin(), frames.begin() + (long)frames.size() / 2);
  std::vector<Bytes> members = {table, frames, frames, cut};
  members.resize(18, frames);
  seeds.push_back({"past_their_bounds", romfix::Varc(members)});
  return seeds;
}

std::vector<Seed> PhotoSeeds() {
  // map 7, title 0x1FF, at (10, 11), byte 9 = 3, subject 44, models 300 and 301.
  const Bytes spot = {7, 0, 0xFF, 1, 10, 0, 11, 0, 0, 3, 44, 0, 0x2C, 1, 0x2D, 1};
  Bytes longer = spot;
  longer.resize(40, 0xEE);
  const Bytes shorter(spot.begin(), spot.begin() + 5);
  return {{"one_spot", romfix::Varc({spot})}, {"short_empty_and_long", romfix::Varc({shorter, {}, longer, spot})}};
}

std::vector<Seed> FieldLinkSeeds() {
  Bytes damaged = PartnerCard();
  damaged[33] ^= 1;
  const Bytes card = PartnerCard();
  return {{"partner_card", card},
          {"damaged_card", damaged},
          {"unended_name", PartnerCardNamed(std::vector<uint16_t>(kPartnerCardNameCodes, 0x121))},
          {"short_card", Bytes(card.begin(), card.begin() + 100)}};
}

// A safari area set as a partner sends it (selector 0, link id 1): two
// objects in area 2; the same with an area past 30 objects and an id past
// the kinds; a set cut short.
namespace {
Bytes KitSafariAreaSet() {
  Bytes set(744, 0);
  const uint32_t area = 2 * 122;
  set[area + 1] = 2;
  const uint8_t objects[2][4] = {{3, 10, 0, 12}, {23, 31, 0, 31}};
  for (uint32_t i = 0; i < 2; i++)
    for (uint32_t b = 0; b < 4; b++) set[area + 2 + 4 * i + b] = objects[i][b];
  return set;
}
} // namespace
std::vector<Seed> ScriptLinkSeeds() {
  const auto sent = [](const Bytes &record) {
    Bytes b = {0, 1};
    b.insert(b.end(), record.begin(), record.end());
    return b;
  };
  Bytes past = KitSafariAreaSet();
  past[5 * 122 + 1] = 31;
  past[2 * 122 + 2] = 24;
  const Bytes set = KitSafariAreaSet();
  return {{"area_set", sent(set)}, {"objects_past_a_layout", sent(past)},
          {"short_area_set", sent(Bytes(set.begin(), set.begin() + 300))}};
}

std::vector<Seed> PhoneBookSeeds() {
  // The kit's book; a count far past its entries with a torn last entry;
  // a count of 0xFFFFFFFF on an empty book; a file shorter than its count.
  Bytes past = KitPhoneBook();
  past[0] = 0xFF, past[1] = 0xFF;
  past.resize(past.size() - 9);
  return {{"kit_book", KitPhoneBook()}, {"count_past_the_entries", past},
          {"count_of_all_ones", {0xFF, 0xFF, 0xFF, 0xFF}}, {"shorter_than_a_count", {3, 0}}};
}

std::vector<Seed> CompanionRulesSeeds() {
  // The kit's map rule and reaction 1; the general member's twelve empty
  // slots and its rule with a reaction past the table; a member longer
  // than the map's 30 slots with a reaction of ten steps' worth of bytes
  // and no end; a torn rule.
  auto seed = [](const Bytes &rules, const Bytes &reaction) {
    Bytes b = {(uint8_t)rules.size(), (uint8_t)(rules.size() >> 8)};
    b.insert(b.end(), rules.begin(), rules.end());
    b.insert(b.end(), reaction.begin(), reaction.end());
    return b;
  };
  const std::vector<Bytes> rules = KitCompanionRules(), reactions = KitCompanionReactions();
  Bytes general = rules[0];
  general[general.size() - 20 + 11] = 0xFF;
  Bytes many;
  for (uint32_t i = 0; i < 40; i++) {
    CompanionRule r;
    r.word2 = CompanionReactionBits(i + 1), r.chance = (uint8_t)(i * 3);
    const Bytes one = CompanionRuleBytes(r);
    many.insert(many.end(), one.begin(), one.end());
  }
  CompanionReaction endless;
  for (CompanionStep &step : endless.steps) step.movement = 7;
  Bytes torn = rules[kMapASection + 1];
  torn.resize(13);
  return {{"kit_map_rule", seed(rules[kMapASection + 1], reactions[0])},
          {"general_past_the_table", seed(general, reactions[1])},
          {"more_than_the_region", seed(many, CompanionReactionBytes(endless))},
          {"torn_rule", seed(torn, Bytes(7, 0xFF))}};
}

} // namespace ekit
