// Engine M1's kit: the visitor town (archive 154 and its tables), the saved
// town the continue cases start from, the calendar (archive 97), the
// ambience sounds, the ruins' step scripts and the sound emitter's angles.
#include <cstring>

#include "m1kit.h"
#include "romfix/kitfix.h"

namespace m1kit {

namespace {

// Builds the town, calendar and sound data as little-endian bytes. TownTables appends to the
// caller's table list and TownFiles to its file list, while KitSavedTown returns one block of a
// saved game. The two lists must agree: the member numbers TownTables publishes are the slots
// TownFiles fills, and the block ids in the patterns come from the same formula as those in the
// people records. Nothing is kept between calls, so the results depend only on the arguments and
// the kit's constants.
void Put16(Bytes &b, size_t at, uint32_t v) { b[at] = uint8_t(v), b[at + 1] = uint8_t(v >> 8); }
void Put32(Bytes &b, size_t at, uint32_t v) { Put16(b, at, v), Put16(b, at + 2, v >> 16); }
void Push16(Bytes &b, uint32_t v) { b.push_back(uint8_t(v)), b.push_back(uint8_t(v >> 8)); }
void Push32(Bytes &b, uint32_t v) { Push16(b, v), Push16(b, v >> 16); }

// Zero-fills the name to a fixed 32 bytes. The file name must not be longer than that, as the copy
// takes its full length.
Bytes UnitName(const char *unit) {
  const std::string n = KitUnitFileName(unit);
  Bytes name(32, 0);
  std::memcpy(name.data(), n.data(), n.size());
  return name;
}

}  // namespace

Bytes KitTownResident(uint32_t id) {
  Bytes r(kTownRecordBytes, 0);
  Put16(r, 0, kTownObjCode);
  Put16(r, 4, kTownLevelKind1);
  Put16(r, 6, kTownLevelKind0Base + id);
  // Three consecutive numbers per resident, so ranges never overlap: id 2 takes base + 6 to base +
  // 8.
  for (uint32_t k = 0; k < 3; k++) Put16(r, 8 + 2 * k, kTownDailyBBase + 3 * id + k);
  Put32(r, 24, kTownAppearanceBase + id);
  // Four banks 100 apart, which keeps the numbers distinct while ids stay below 100: id 5 in bank
  // 2 gets base + 205.
  for (uint32_t k = 0; k < 4; k++) Put16(r, 28 + 2 * k, kTownScriptBase + 100 * k + id);
  Put16(r, 36, kTownVisitorValueBase + id);
  r[38] = kTownVisitorChance;
  Put16(r, 40, id), Put16(r, 42, 100 + id);
  Put16(r, 44, KitTownWeight(id));
  return r;
}

uint32_t KitTownWeight(uint32_t id) { return id < 12 ? 16 : 15; }

// Runs through 1 to 4 and is never zero: id 3 gives 4, 1, 2 across its three columns.
uint32_t KitTownForestWeight(uint32_t id, uint32_t column) { return 1 + (id + column) % 4; }

Bytes KitTownPattern(uint32_t kind) {
  Bytes p;
  for (uint32_t i = 0; i < 64; i++) {
    uint32_t code = 0xFF00;
    if (i == kTownAnchorCell) code = kind << 8;                   // a two-cell block's anchor
    if (i == kTownAnchorCell + 1) code = kind << 8 | 0x01;        // its second cell, east of it
    if (i == kTownSecondAnchorCell) code = (kind + 1) << 8;        // a one-cell block
    if (i == kTownBadKindCell) code = 0xF000;                      // a kind past the tables
    Push16(p, code);
  }
  // The 64 cells take 128 bytes; 22 kinds of sixteen 32-bit ids fill the rest of the 1536. Slots 0
  // to 7 are parity 0 and 8 to 15 parity 1, in level order.
  for (uint32_t k = 0; k < (1536 - 128) / 64; k++)
    for (uint32_t slot = 0; slot < 16; slot++) Push32(p, KitTownBlock(k, slot / 8, slot % 8));
  return p;
}

// Kind 1, parity 1, level 2 gives 200 + 8 + 2 = 210. Ids are unique while parity is below 2 and
// level below 8, and they must fit 16 bits because the people records store them that way.
uint32_t KitTownBlock(uint32_t kind, uint32_t parity, uint32_t level) { return 100 * (kind + 1) + 8 * parity + level; }

void TownTables(std::vector<Table> &t) {
  Bytes members, people;
  for (uint32_t kind = 0; kind < 2; kind++) Push16(members, kTownPatternMember + kind), Push16(people, kTownPeopleMember + kind);
  t.push_back({"resort_map_sPatternMembers", "u16", members});
  t.push_back({"resort_map_sPeopleMembers", "u16", people});
  Bytes forest;
  for (uint32_t id = 0; id < 30; id++) {
    for (uint32_t c = 0; c < 3; c++) Push16(forest, kTownForestSpecies + 10 * id + c);
    for (uint32_t c = 0; c < 3; c++) forest.push_back(uint8_t(kTownForestLevel + c));
    for (uint32_t c = 0; c < 3; c++) forest.push_back(uint8_t(KitTownForestWeight(id, c)));
  }
  t.push_back({"resort_encount_sBlocks", "u16*3,u8*6", forest});
  // The visitors: code kTownObjCode, facing down, walking its place.
  Bytes npc;
  for (uint32_t v : {0u, uint32_t(kTownObjCode), 3u, 0u, 0u, 0u, 1u, 0u, 0u, 0u, 0u, 0u}) Push16(npc, v);
  Push32(npc, 0), Push16(npc, 0), Push16(npc, 0), Push32(npc, 0);
  t.push_back({"resort_residents_sVisitorTemplate", "u16*12,u32,u16*2,fx32", npc});
  for (const char *unit : {"resort_residents", "resort_map", "calendar"})
    t.push_back({std::string(unit) + "_sFileName", "u8", UnitName(unit)});
  // Entry 0 is a filler, so that months 1 to 12 index the table directly.
  t.push_back({"calendar_sMonthDays", "u8", Bytes{0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}});
  // Ambience: kAmbienceFirst + i, looping on even i.
  Bytes ambience, steps;
  for (uint32_t i = 0; i < 21; i++) Push32(ambience, kAmbienceFirst + i), Push32(ambience, i % 2 ? 0 : 1);
  t.push_back({"field_ambience_sSounds", "u32*2", ambience});
  for (uint32_t i = 0; i < 5; i++) Push16(steps, kRuinsSteps[i]), Push16(steps, kRuinsStepScript + i);
  t.push_back({"field_ambience_sRuinsSteps", "u16*2", steps});
  // The sound emitter's rotation keys: 4096 a degree, 360 a turn of 65536.
  Bytes angles;
  for (float v : {4096.0f, 360.0f, 65536.0f}) {
    uint32_t w;
    // Copies the float's bit pattern, so 360 is stored as 0x43B40000; a cast would store the
    // integer 360.
    std::memcpy(&w, &v, 4);
    Push32(angles, w);
  }
  t.push_back({"field_sound_emitter_sAngles", "u32*3", angles});
  t.push_back({"field_sound_emitter_sFileName", "u8", UnitName("field_sound_emitter")});
}

// Gives 1 to 3 and never 0, which keeps these days distinct from the clear row's zeros.
uint32_t KitCalendarWeather(uint32_t dayOfYear) { return dayOfYear % 3 + 1; }

void TownFiles(std::vector<romfix::File> &f) {
  // Sized by the people members, so they must stay the highest-numbered ones. Slots that nothing
  // fills remain as empty members.
  std::vector<Bytes> m(kTownPeopleMember + 2);
  for (uint32_t id = 0; id < 30; id++) m[id] = KitTownResident(id);
  for (uint32_t kind = 0; kind < 2; kind++) {
    Bytes pos;
    for (uint32_t i = 0; i < 10; i++) pos.push_back(uint8_t(kTownResidentX + 2 * i)), pos.push_back(uint8_t(kTownResidentZ));
    for (uint32_t i = 0; i < 10; i++) pos.push_back(uint8_t(kTownResidentX + 2 * i)), pos.push_back(uint8_t(kTownVisitorZ));
    m[34 + kind] = pos;
    m[kTownPatternMember + kind] = KitTownPattern(kind);
    // People records {kind, block, entity}: person 0 stands by the anchor's
    // level-2 block, person 1 by either of two blocks.
    Bytes people;
    // Each person is listed for both parities; for kind 0 the blocks are 102 and 110, then 100 and
    // 108.
    for (auto [k, block, entity] : {std::array<uint32_t, 3>{kind, KitTownBlock(kind, 0, 2), 0},
                                    {kind, KitTownBlock(kind, 1, 2), 0},
                                    {kind, KitTownBlock(kind, 0, 0), 1},
                                    {kind, KitTownBlock(kind, 1, 0), 1}})
      Push16(people, k), Push16(people, block), Push32(people, entity);
    m[kTownPeopleMember + kind] = people;
  }
  Bytes camera;
  // One entry for each resident count from 0 to 10, both ends included.
  for (uint32_t n = 0; n <= 10; n++) Push16(camera, KitTownCamera(n));
  m[36] = romfix::LzLiterals(camera);
  f.push_back({romfix::ArchivePath(154), romfix::Varc(m)});
  // The calendar: zone kCalendarZone day by day, kCalendarTwiceZone listed
  // twice (the first row wins), kCalendarClearZone clear all year, the
  // other rows naming no zone.
  Bytes days, zones(2, 0);
  for (uint32_t d = 0; d < 366; d++) days.push_back(uint8_t(KitCalendarWeather(d)));
  days.insert(days.end(), 366, uint8_t(kCalendarTwiceWeather));
  days.insert(days.end(), 366, 0);
  for (uint32_t i = 0; i < 68; i++) {
    const uint32_t zone = i == 0 ? kCalendarZone : i < 3 ? kCalendarTwiceZone : i == 3 ? kCalendarClearZone : 1000 + i;
    // The second field is the row's first day in the run of days: 0, 366, 732, then 732 again. The
    // repeated zone's second row points at the clear year, so a reader that took it instead of the
    // first would get different weather.
    Push16(zones, zone), Push16(zones, i < 3 ? 366 * i : i == 3 ? 732 : 0);
  }
  f.push_back({romfix::ArchivePath(97), romfix::Varc({days, zones})});
}

uint32_t KitTownCamera(uint32_t residents) { return residents == 1 ? 1 : residents == 2 ? 2 : 0; }

Bytes KitSavedTown() {
  Bytes b(732, 0);
  Put16(b, 0, 1);  // set
  Put16(b, 2, 0);  // kind 0
  Put32(b, 4, kTownOwner);
  const auto resident = [&b](uint32_t list, uint32_t i, uint32_t id, uint32_t level) {
    // Two lists of ten 24-byte records start at byte 8, so list 1 begins at 248 and the 16-bit
    // entries follow at 488. An index of 10 or more would spill into what comes next.
    const size_t at = 8 + 240 * list + 24 * i;
    b[at] = 1, b[at + 1] = uint8_t(id), b[at + 2] = uint8_t(level), b[at + 3] = 7;
  };
  for (uint32_t i = 0; i < 3; i++) resident(0, i, kTownSavedResidents[i], kTownSavedLevels[i]);
  for (uint32_t i = 0; i < kTownSavedDeparted; i++) resident(1, i, 20 + i, 0);
  for (uint32_t i = 0; i < 10; i++) Put16(b, 488 + 2 * i, 0xFFFF);
  Put16(b, 508, 0), Put16(b, 510, 10);
  return b;
}

}  // namespace m1kit
