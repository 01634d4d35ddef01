// The visitor town's layout: ten resident slots and the 8 x 8 grid of
// building blocks, filled from a layout pattern by a generator seeded from
// the town, so one town always stands the same way. The pattern is ROM
// input: a block kind past its tables, or an anchor offset that points
// outside the grid or not behind the cell, leaves the cell empty.
#include "m1/resort.h"

#include <cstring>

#include "m1/main.h"

namespace QZ_NS {

namespace {

u32 U16At(const u8 *p) { return (u32)p[0] | (u32)p[1] << 8; }
u32 U32At(const u8 *p) { return U16At(p) | U16At(p + 2) << 16; }

}  // namespace

// ---------------------------------------------------------------- resident slots

VisitorTownResidentSlot *VisitorTownResidents_FindSlotByID(VisitorTownResidentSlot *slots, u32 id) {
  if (!slots) return nullptr;
  for (u32 i = 0; i < CITY_RESIDENTS; i++)
    if (slots[i].used && CityResident_GetID(&slots[i].record) == id) return &slots[i];
  return nullptr;
}

void VisitorTownResidentSlot_Clear(VisitorTownResidentSlot *slot) { std::memset(slot, 0, sizeof *slot); }

void VisitorTownResidentSlot_Set(VisitorTownResidentSlot *slot, const CityResident *rec, const u8 *extra,
                                 const u8 *data) {
  (void)CityResident_IsValid(rec);
  slot->used = 1;
  slot->record = *rec;
  std::memcpy(slot->data, data, sizeof slot->data);
  slot->extra1 = extra[0];
  slot->extra2 = extra[1];
}

void VisitorTownResidentSlot_WriteRecord(VisitorTownResidentSlot *slot, const CityResident *rec) {
  if (slot->used) slot->record = *rec;
}

void VisitorTownResidentSlot_ReadRecord(const VisitorTownResidentSlot *slot, CityResident *out) {
  if (slot->used) *out = slot->record;
}

// ---------------------------------------------------------------- the grid

void VisitorTownGrid_Clear(VisitorTownGrid *grid) {
  for (auto &row : grid->cells)
    for (VisitorTownCell &c : row) c = {(u16)((c.code & 0xFF) | RESORT_KIND_EMPTY << 8), 0xFFFF};
}

void VisitorTownGrid_SetCell(VisitorTownGrid *grid, u32 column, u32 row, u16 code, u16 block) {
  if (column < RESORT_GRID_SIDE && row < RESORT_GRID_SIDE) grid->cells[row][column] = {code, block};
}

u32 VisitorTownGrid_GetCell(const VisitorTownGrid *grid, u32 column, u32 row) {
  if (column >= RESORT_GRID_SIDE || row >= RESORT_GRID_SIDE) return RESORT_CODE_EMPTY | 0xFFFFu << 16;
  const VisitorTownCell &c = grid->cells[row][column];
  return (u32)c.code | (u32)c.block << 16;
}

BOOL VisitorTownGrid_Contains(const VisitorTownGrid *grid, u32 kind, u32 block) {
  for (const auto &row : grid->cells)
    for (const VisitorTownCell &c : row)
      if ((u32)(c.code >> 8) == kind && c.block == block) return TRUE;
  return FALSE;
}

// ---------------------------------------------------------------- the generator

void VisitorTownLayoutGen_Clear(VisitorTownLayoutGen *gen) { std::memset(gen, 0, sizeof *gen); }

void VisitorTownLayoutGen_Setup(VisitorTownLayoutGen *gen, const CityState *city, CityResidentData *reader) {
  s32 total = 0;
  for (const CityResident &r : city->residents) {
    if (!CityResident_IsValid(&r)) continue;
    gen->idSum = (u16)(gen->idSum + r.id);
    CityResidentData_Load(reader, r.id);
    total += (s16)CityResidentData_Field16(CityResidentData_Get(reader), CITY_DATA_LAYOUT_VALUE_AT);
  }
  gen->count = (s32)CityState_CountResidents(city, CITY_LIST_RESIDENTS);
  gen->seed = city->owner;
  MATH_InitRand32(&gen->rand, gen->seed);
  gen->range = (u16)(gen->count ? total + 2 : 1);
}

u32 VisitorTownLayoutGen_GetParity(u32 sum, u32 column, u32 row) {
  return ((sum + column + row) % 256) / (column + row + 4) & 1;
}

void VisitorTownLayoutGen_FillGrid(VisitorTownLayoutGen *gen, const u8 *pattern, VisitorTownGrid *grid) {
  MATH_InitRand32(&gen->rand, gen->seed);
  for (u32 i = 0; i < RESORT_GRID_SIDE; i++)
    for (u32 j = 0; j < RESORT_GRID_SIDE; j++) {
      const u16 code = (u16)U16At(pattern + 2 * (i * RESORT_GRID_SIDE + j));
      if (code >= RESORT_CODE_EMPTY) continue;
      const u32 offset = code & 0xFF, kind = code >> 8;
      u16 block;
      if (offset != 0) {
        const u32 up = offset >> 4, left = offset & 15;
        // An anchor outside the grid, or not before this cell, is not a block.
        if (up > i || left > j) continue;
        block = grid->cells[i - up][j - left].block;
      } else {
        const u32 parity = VisitorTownLayoutGen_GetParity(gen->idSum, j, i);
        u32 level = (u32)gen->count * 8 / 10 + MATH_Rand32(&gen->rand, gen->range);
        if (level > RESORT_LEVEL_MAX) level = RESORT_LEVEL_MAX;
        if (kind >= RESORT_PATTERN_KINDS) continue;
        block = (u16)U32At(pattern + 2 * RESORT_PATTERN_CODES + 4 * (kind * RESORT_PATTERN_BLOCKS + parity * 8 + level));
      }
      VisitorTownGrid_SetCell(grid, j, i, code, block);
    }
}

}  // namespace QZ_NS
