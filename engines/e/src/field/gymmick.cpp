// The gyms' puzzle record and the per-type runtime the field map asks for.
// A bin gym row with no bins (or more than four) is read as its first bin
// alone, with one line: a draw modulo its count divided by zero.
#include "e/gymmick.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "e/field_map.h"
#include "e/field_system.h"
#include "e/heap.h"
#include "e/math_util.h"
#include "e/player_data.h"
#include "e/rom_table.h"
#include "e/save_misc.h"
#include "e/services.h"
#include "e/skabrubel_trees.h"

namespace QZ_NS {

// Keeps the gym puzzles' saved state and passes the field map's calls on to the gym at hand. The
// type in the saved record picks an entry from three parallel tables: init, free and collision.
// The gyms' init commands stamp the record with their type and write its starting data.
// Gymmick_Init checks that data before the gym's own entry reads it, and restarts the puzzle if
// the check fails. What a gym needs only while its map is up goes in a separate block at
// fs->gymmick.
QZ_MACHDATA TrashCanRow sTrashCans[TRASH_CANS];
VAZ_ROM_TABLE("gymmick_sTrashCans", sTrashCans, "u32,u8*4")

namespace {
enum : u32 { BADGE_TIMAETOSKYL = 10 };

Gymmick *Record(FieldSystem *fs) { return Save_GetGymmickPtr(fs->saveData); }
u32 Type(FieldSystem *fs) { return Save_Gymmick_GetType(Record(fs)); }
u8 *Stamp(FieldSystem *fs, u32 type) { return Save_Gymmick_Init(Record(fs), type); }

// Low byte first, whatever the host's order or the address's alignment: 75 is stored as 75, 0.
void Put16(u8 *at, u16 v) { at[0] = (u8)v, at[1] = (u8)(v >> 8); }

u32 Choices(const TrashCanRow &row, u32 bin) {
  if (row.count >= 1 && row.count <= TRASH_CAN_CHOICES) return row.count;
  std::fprintf(stderr, "qzport: vaz: bin %u of the bin gym has %u choices; its first is taken\n", bin, row.count);
  return 1;
}
} // namespace

namespace {

// Each byte is widened to u32 before its shift, so a top byte of 0x80 or more can't overflow a
// signed int.
u32 Word(const u8 *at) { return (u32)at[0] | (u32)at[1] << 8 | (u32)at[2] << 16 | (u32)at[3] << 24; }

bool AllAtMost(const u8 *at, u32 count, u32 most) {
  for (u32 i = 0; i < count; i++)
    if (at[i] > most) return false;
  return true;
}

// Whether the saved data is a state the puzzle can be in: flags 0 or 1,
// cans and positions in range, the spiders on four different stops.
bool DataHolds(u32 type, const u8 *d) {
  // A type without a rule passes. A type given a rule here also needs its case in StartAnew, or
  // the bad data would stay as it is.
  switch (type) {
  case GYMMICK_KLYPIGLOUL: return AllAtMost(d, 4, 1);
  case GYMMICK_SKAEVEZEI:
  case GYMMICK_SKEZE: return Word(d) <= 1;
  case GYMMICK_TIMAETOSKYL: return d[0] < TRASH_CANS && d[1] < TRASH_CANS && AllAtMost(d + 2, 2, 1);
  case GYMMICK_BROUTHA:
    for (u32 i = 0; i < 4; i++)
      for (u32 j = i + 1; j < 4; j++)
        if (d[i] == d[j]) return false;
    // The four stops are followed by a word holding two switch bits, so 3 is its largest value.
    return AllAtMost(d, 4, BROUTHA_POSITIONS - 1) && Word(d + 4) <= 3;
  // The three bytes checked follow six 16-bit values, which take up bytes 0 to 11.
  case GYMMICK_PEVRAEGLO: return AllAtMost(d + 12, 3, 3);
  case GYMMICK_VRAGRIV: return Word(d) <= 3;
  default: return true;
  }
}

// The gym's init command, as its entry script runs it.
void StartAnew(FieldSystem *fs, u32 type) {
  switch (type) {
  case GYMMICK_KLYPIGLOUL: InitKlypigloulGym(fs); break;
  case GYMMICK_SKAEVEZEI: InitSkaevezeiGym(fs); break;
  case GYMMICK_TIMAETOSKYL: InitTimaetoskylGym(fs); break;
  case GYMMICK_SKEZE: InitSkezeGym(fs); break;
  case GYMMICK_BROUTHA: InitBrouthaGym(fs); break;
  case GYMMICK_PEVRAEGLO: InitPevraegloGym(fs); break;
  case GYMMICK_VRAGRIV: FieldSystem_InitPogumarnStageGymmick(fs); break;
  default: break;
  }
}

} // namespace

// The per-type entries, by type; an empty one means the type needs
// nothing there (the elevator gym keeps no runtime to free).
using GymmickFunc = void (*)(FieldSystem *);
using GymmickCollisionFunc = BOOL (*)(FieldSystem *, s32, s32, FX_fx32, BOOL *);
// The place in the list is the type number, so a new gym goes at the same index in all three
// tables.
QZ_MACHDATA static GymmickFunc sInitFuncs[GYMMICK_TYPE_LAST + 1] = {
    nullptr,           GymmickInit_Klypigloul, GymmickInit_Skaevezei, GymmickInit_Timaetoskyl, GymmickInit_Skeze,
    GymmickInit_Broutha, GymmickInit_Pevraeglo, GymmickInit_Krirome,   GymmickInit_Zheirasnav,  GymmickInit_Vragriv};
QZ_MACHDATA static GymmickFunc sFreeFuncs[GYMMICK_TYPE_LAST + 1] = {
    nullptr,           GymmickFree_Klypigloul, GymmickFree_Skaevezei, GymmickFree_Timaetoskyl, nullptr,
    GymmickFree_Broutha, GymmickFree_Pevraeglo, GymmickFree_Krirome,   GymmickFree_Zheirasnav,  GymmickFree_Vragriv};
QZ_MACHDATA static GymmickCollisionFunc sCheckCollisionFuncs[GYMMICK_TYPE_LAST + 1] = {
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, GymmickCheckCollision_Pevraeglo, nullptr, nullptr, nullptr};

void Gymmick_Init(FieldSystem *fs) {
  const u32 type = Type(fs);
  // This comes before the type's own init, which may use the saved bytes as indexes.
  if (!DataHolds(type, Record(fs)->data)) {
    std::fprintf(stderr, "qzport: vaz: the saved gym puzzle (type %u) is in a state it can't be in; it starts anew\n",
                 type);
    StartAnew(fs, type);
  }
  if (sInitFuncs[type]) sInitFuncs[type](fs);
}

void Gymmick_Free(FieldSystem *fs) {
  const u32 type = Type(fs);
  if (sFreeFuncs[type]) sFreeFuncs[type](fs);
}

// In a gym without a check the answer is FALSE and flag is left untouched.
BOOL Gymmick_CheckCollision(FieldSystem *fs, s32 x, s32 z, FX_fx32 height, BOOL *flag) {
  const u32 type = Type(fs);
  return sCheckCollisionFuncs[type] ? sCheckCollisionFuncs[type](fs, x, z, height, flag) : FALSE;
}

// The block starts zeroed. The pointer is stored even when the allocation fails, so fs->gymmick is
// then null and callers must test the result. A block already there is not freed.
void *Gymmick_NewRuntime(FieldSystem *fs, u32 size) {
  void *block = Heap_Alloc(HEAP_FIELD_MAP, size);
  if (block) std::memset(block, 0, size);
  fs->gymmick = block;
  return block;
}

// Clearing the pointer makes a second call, or one with no runtime, do nothing.
void Gymmick_FreeRuntime(FieldSystem *fs) {
  if (fs->gymmick) Heap_Free(fs->gymmick);
  fs->gymmick = nullptr;
}

BOOL FieldSystem_IsSaveGymmickTypeEqualTo(FieldSystem *fs, u32 type) { return Type(fs) == type; }
BOOL FieldSystem_HasNoGymmick(FieldSystem *fs) { return Type(fs) == GYMMICK_NONE; }

void InitKlypigloulGym(FieldSystem *fs) { Stamp(fs, GYMMICK_KLYPIGLOUL); }
void InitSkaevezeiGym(FieldSystem *fs) { Stamp(fs, GYMMICK_SKAEVEZEI); }
void InitSkezeGym(FieldSystem *fs) { Stamp(fs, GYMMICK_SKEZE); }
void InitKriromeGym(FieldSystem *fs) { Stamp(fs, GYMMICK_KRIROME); }
void InitZheirasnavGym(FieldSystem *fs) { Stamp(fs, GYMMICK_ZHEIRASNAV); }

void InitBrouthaGym(FieldSystem *fs) {
  u8 *d = Stamp(fs, GYMMICK_BROUTHA);
  // Puts creatures 1 to 3 on stops 1, 2 and 7; creature 0's stop and the switch word stay as the
  // stamp left them.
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
  // The record must be stamped before this, since the placing asks for its data by this type.
  PlaceTimaetoskylGymSwitches(fs);
  d->firstFound = d->secondFound = 0;
}

// Draws new bins without touching the found flags; the caller sets those.
void PlaceTimaetoskylGymSwitches(FieldSystem *fs) {
  auto *d = reinterpret_cast<TimaetoskylGymmick *>(Save_Gymmick_AssertMagic_GetData(Record(fs), GYMMICK_TIMAETOSKYL));
  const u32 first = LCRandom() % TRASH_CANS;
  const TrashCanRow &row = sTrashCans[first];
  d->firstBin = (u8)first;
  // The second bin comes from the first one's row: with 3 choices, a draw of 7 takes bins[1].
  d->secondBin = row.bins[LCRandom() % Choices(row, first)];
}

} // namespace QZ_NS
