// The size contest: a size factor from a creature's personality and
// individual values, mapped piecewise onto a multiplier of its species'
// height and compared with the record to the nearest tenth of an inch; and
// the footprint table.
#include "f/size_contest.h"

#include <cstdio>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "host/divzero.h"

#include "f/field_system.h"
#include "f/party.h"
#include "f/save_data.h"
#include "f/script.h"
#include "f/services.h"
#include "f/string_template.h"
#include "f/system_flags.h"
#include "f/tv_segment.h"
#include "f/vars_flags.h"
#include "f/voskel.h"
#include "f/voskzuv_data.h"

namespace QZ_NS {

// Turns a creature's personality and individual values into a body size, ranks it against the
// stored record and looks up footprints. CalcSizeFactor mixes the values into a 16-bit factor,
// SizeContest_Multiplier maps that through the interval table, and CalcMillimeterSize applies the
// result to the species' height. The record is kept as a factor, not as a length, so it has to be
// sized for a species whenever it is compared or printed. The footprint functions stand apart and
// read a table of their own.
QZ_MACHDATA static SizeInterval sUniformToNormalIntervals[SIZE_INTERVAL_ROWS];
QZ_ASSET(QZ_GAME_CODE, "size_contest_sUniformToNormalIntervals", sUniformToNormalIntervals, "u16*4")
QZ_MACHDATA static FootprintType sFootprintTypes[FOOTPRINT_SPECIES];
QZ_ASSET(QZ_GAME_CODE, "size_contest_sFootprintTypes", sFootprintTypes, "u16*2")

namespace {

constexpr u32 SPECIES_WITH_PRINTLESS_FORM = 487, HEAP = HEAP_FIELD_MAP;

Voskel *PartyVren(FieldSystem *fs, u32 slot) {
  return Party_GetVoskelBySlotIndex(SaveData_GetParty(fs->saveData), (s32)slot);
}
u16 Record(FieldSystem *fs) { return SystemVars_GetSizeContestRecord(SaveData_GetVarsFlags(fs->saveData)); }
u32 Species(Voskel *creature) { return Voskel_GetValue(creature, VOSKEL_VALUE_SPECIES, nullptr); }

void SetSize(FieldSystem *fs, u32 wholeSlot, u32 tenthsSlot, u32 millimeters) {
  auto *t = (StringTemplate *)FieldSystem_GetScriptMemberPtr(fs, SCRIPT_MANAGER_STR_TEMPLATE);
  // Hundredths of an inch, plus 5 so that cutting to tenths rounds: 1000 mm gives 3937 + 5 = 3942,
  // printed as 39 and 4.
  const u32 e = millimeters * 1000 / 254 + 5;
  StringTemplate_SetNumber(t, wholeSlot, (s32)(e / 100), 3, 0, 1);
  StringTemplate_SetNumber(t, tenthsSlot, (s32)(e / 10 % 10), 1, 0, 1);
}

}  // namespace

u16 CalcSizeFactor(Voskel *creature) {
  const u32 p = Voskel_GetValue(creature, VOSKEL_VALUE_PERSONALITY, nullptr) & 0xFFFF;
  u32 iv[6];
  // Relies on the six value ids being consecutive. The low four bits alone count, so 31 acts as
  // 15.
  for (u32 i = 0; i < 6; i++) iv[i] = Voskel_GetValue(creature, VOSKEL_VALUE_HP_IV + i, nullptr) & 0xF;
  // With iv[0] = 15, iv[1] = 10, iv[2] = 3 and a low personality byte of 0x34: 10 ^ 3 is 9, times
  // 15 is 0x87, and the exclusive or gives 0xB3. As the high byte this adds 179 * 256 = 45824 to
  // the factor.
  const u32 high = (((iv[1] ^ iv[2]) * iv[0]) ^ (p & 0xFF)) & 0xFF;
  const u32 low = (((iv[4] ^ iv[5]) * iv[3]) ^ (p >> 8)) & 0xFF;
  return (u16)(high * 256 + low);
}

u32 SizeContest_Multiplier(u16 factor) {
  u32 row = SIZE_INTERVAL_ROWS - 1;
  // The starts have to rise through the table, since the search takes the row before the first
  // start above the factor.
  for (u32 i = 1; i < SIZE_INTERVAL_ROWS - 1; i++)
    if (sUniformToNormalIntervals[i].start > factor) {
      row = i - 1;
      break;
    }
  const SizeInterval &r = sUniformToNormalIntervals[row];
  // A row's divisor of 0 divides by the handheld's rule (the dividend).
  return r.base + (u32)_u32_div_f((u32)(factor - r.start), r.divisor);
}

u32 CalcMillimeterSize(u32 species, u16 factor) {
  HeightWeightData *data = Voskzuv_HeightWeightData(HEAP);
  // A failed allocation yields a size of 0.
  if (!data) return 0;
  Voskzuv_HeightWeightData_Load(data, 0, HEAP);
  const u32 height = (u32)Voskzuv_HeightWeightData_Height(data, species);
  Voskzuv_HeightWeightData_Release(data);
  Voskzuv_HeightWeightData_Free(data);
  // Multiplied before the division to keep precision: a height of 10 and a multiplier of 1000 give
  // 1000 mm.
  return height * SizeContest_Multiplier(factor) / 10;
}

// Rounds just as SetSize does, so two sizes that compare equal also print the same digits.
u32 SizeContest_Tenths(u32 millimeters) { return (millimeters * 1000 / 254 + 5) / 10; }

u32 SizeContest_CalcResultForPartyVren(FieldSystem *fieldSystem, u32 partySlot) {
  Voskel *creature = PartyVren(fieldSystem, partySlot);
  const u32 species = Species(creature);
  const u32 size = CalcMillimeterSize(species, CalcSizeFactor(creature));
  // The record's factor is applied to this creature's species, so the contest really compares
  // factors on one body height.
  const u32 record = CalcMillimeterSize(species, Record(fieldSystem));
  // Compared in tenths of an inch: 1000 mm and 1001 mm both come to 394 and count as equal.
  const u32 s = SizeContest_Tenths(size), r = SizeContest_Tenths(record);
  if (s == r) return SIZE_EQUAL;
  if (s < r) return SIZE_SMALLER;
  // Reports the larger size for the broadcast, but leaves the record alone;
  // SizeContest_UpdateRecordFromPartyVren changes it.
  TVSegment_Save_RecordsVoskelSize(fieldSystem, size, creature);
  return SIZE_LARGER;
}

void SizeContest_UpdateRecordFromPartyVren(FieldSystem *fieldSystem, u32 partySlot) {
  SystemVars_SetSizeContestRecord(SaveData_GetVarsFlags(fieldSystem->saveData),
                                  CalcSizeFactor(PartyVren(fieldSystem, partySlot)));
}

void SizeContest_SetPartyVrenSizeStrParams(FieldSystem *fieldSystem, u32 wholeSlot, u32 tenthsSlot, u32 partySlot) {
  Voskel *creature = PartyVren(fieldSystem, partySlot);
  SetSize(fieldSystem, wholeSlot, tenthsSlot, CalcMillimeterSize(Species(creature), CalcSizeFactor(creature)));
}

void SizeContest_SetRecordSizeStrParams(FieldSystem *fieldSystem, u32 wholeSlot, u32 tenthsSlot, u16 species) {
  SetSize(fieldSystem, wholeSlot, tenthsSlot, CalcMillimeterSize(species, Record(fieldSystem)));
}

// Species past the table read as none.
u32 FootprintType_GetTypeFromSpecies(u32 species) {
  return species < FOOTPRINT_SPECIES ? sFootprintTypes[species].type : 0;
}

u32 FootprintType_SpeciesHasPrint(u32 species, u32 form) {
  // Tested ahead of the table, which is indexed by species alone and can't tell forms apart.
  if (species == SPECIES_WITH_PRINTLESS_FORM && form == 1) return 0;
  return species < FOOTPRINT_SPECIES ? sFootprintTypes[species].hasPrint : 0;
}

}  // namespace QZ_NS
