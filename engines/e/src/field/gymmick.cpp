// The gyms' puzzle record and the per-type runtime the field map asks for.
// A bin gym row with no bins (or more than four) is read as its first bin
// alone, with one line: a draw modulo its count divided by zero.
#include "e/gymmick.h"

#include <cstdio>

#include "base/machine_mem.h"

#include "e/field_system.h"
#include "e/math_util.h"
#include "e/player_data.h"
#include "e/rom_table.h"
#include "e/save_misc.h"
#include "e/services.h"

namespace QZ_NS {

QZ_MACHDATA TrashCanRow sTrashCans[TRASH_CANS];
VAZ_ROM_TABLE("gymmick_sTrashCans", sTrashCans, "u32,u8*4")

namespace {
enum : u32 { BADGE_TIMAETOSKYL = 10 };

Gymmick *Record(FieldSystem *fs) { return Save_GetGymmickPtr(fs->saveData); }
u32 Type(FieldSystem *fs) { return Save_Gymmick_GetType(Record(fs)); }
u8 *Stamp(FieldSystem *fs, u32 type) { return Save_Gymmick_Init(Record(fs), type); }

void Put16(u8 *at, u16 v) { at[0] = (u8)v, at[1] = (u8)(v >> 8); }

u32 Choices(const TrashCanRow &row, u32 bin) {
  if (row.count >= 1 && row.count <= TRASH_CAN_CHOICES) return row.count;
  std::fprintf(stderr, "qzport: vaz: bin %u of the bin gym has %u choices; its first is taken\n", bin, row.count);
  return 1;
}
} // namespace

void Gymmick_Init(FieldSystem *fs) {
  switch (Type(fs)) {
  case GYMMICK_KLYPIGLOUL: GymmickInit_Klypigloul(fs); break;
  case GYMMICK_SKAEVEZEI: GymmickInit_Skaevezei(fs); break;
  case GYMMICK_TIMAETOSKYL: GymmickInit_Timaetoskyl(fs); break;
  case GYMMICK_SKEZE: GymmickInit_Skeze(fs); break;
  case GYMMICK_BROUTHA: GymmickInit_Broutha(fs); break;
  case GYMMICK_PEVRAEGLO: GymmickInit_Pevraeglo(fs); break;
  case GYMMICK_KRIROME: GymmickInit_Krirome(fs); break;
  case GYMMICK_ZHEIRASNAV: GymmickInit_Zheirasnav(fs); break;
  case GYMMICK_VRAGRIV: GymmickInit_Vragriv(fs); break;
  default: break;
  }
}

// The puzzles' teardowns belong to the gyms' field code; no type here has
// one yet (the skeze gym never had one).
void Gymmick_Free(FieldSystem *) {}

BOOL Gymmick_CheckCollision(FieldSystem *fs, s32 x, s32 z, FX_fx32 height, BOOL *flag) {
  if (Type(fs) != GYMMICK_PEVRAEGLO) return FALSE;
  return GymmickCheckCollision_Pevraeglo(fs, x, z, height, flag);
}

BOOL FieldSystem_IsSaveGymmickTypeEqualTo(FieldSystem *fs, u32 type) { return Type(fs) == type; }

void InitKlypigloulGym(FieldSystem *fs) { Stamp(fs, GYMMICK_KLYPIGLOUL); }
void InitSkaevezeiGym(FieldSystem *fs) { Stamp(fs, GYMMICK_SKAEVEZEI); }
void InitSkezeGym(FieldSystem *fs) { Stamp(fs, GYMMICK_SKEZE); }
void InitKriromeGym(FieldSystem *fs) { Stamp(fs, GYMMICK_KRIROME); }
void InitZheirasnavGym(FieldSystem *fs) { Stamp(fs, GYMMICK_ZHEIRASNAV); }

void InitBrouthaGym(FieldSystem *fs) {
  u8 *d = Stamp(fs, GYMMICK_BROUTHA);
  d[1] = 1, d[2] = 2, d[3] = 7;
}

void InitPevraegloGym(FieldSystem *fs) {
  u8 *d = Stamp(fs, GYMMICK_PEVRAEGLO);
  const u16 pieces[6] = {13, 9, 14, 75, 58, 32};
  for (u32 i = 0; i < 6; i++) Put16(d + 2 * i, pieces[i]);
  d[13] = 1;
}

void InitTimaetoskylGym(FieldSystem *fs) {
  auto *d = reinterpret_cast<TimaetoskylGymmick *>(Stamp(fs, GYMMICK_TIMAETOSKYL));
  // With the gym's badge the puzzle shows solved, and nothing is drawn.
  if (PlayerProfile_TestBadgeFlag(Save_PlayerData_GetProfile(fs->saveData), BADGE_TIMAETOSKYL)) {
    d->firstBin = d->secondBin = 0;
    d->firstFound = d->secondFound = 1;
    return;
  }
  PlaceTimaetoskylGymSwitches(fs);
  d->firstFound = d->secondFound = 0;
}

void PlaceTimaetoskylGymSwitches(FieldSystem *fs) {
  auto *d = reinterpret_cast<TimaetoskylGymmick *>(Save_Gymmick_AssertMagic_GetData(Record(fs), GYMMICK_TIMAETOSKYL));
  const u32 first = LCRandom() % TRASH_CANS;
  const TrashCanRow &row = sTrashCans[first];
  d->firstBin = (u8)first;
  d->secondBin = row.bins[LCRandom() % Choices(row, first)];
}

} // namespace QZ_NS
