// What the creature index's screens share: the species list of the list
// screen, the search criteria's defaults, the habitat area files read into
// the habitat screen's and the area list's records, and small presentation
// helpers. Area files and the regional order are ROM files: a file is read
// only up to its buffer, its record count is held to the records it holds,
// and a species outside the national range is never listed or looked up.
#include "m2/voskzuv_app.h"

#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/cl_act.h"
#include "m2/event_work.h"
#include "m2/game_data.h"
#include "m2/voskzuv.h"
#include "m2/voskzuv_habitat.h"
#include "m2/vsk_data.h"
#include "m2/wipe.h"

namespace QZ_NS {

// Byte offsets into an area file. The header holds three seasonal bytes at 0, three presence bytes
// at 3, a two-byte class at 6 and a two-byte record count at 8. Inside a record the species is at
// 0, twelve presence bytes start at 2 and twelve form bytes at 14. REGIONAL_NONE is not an offset:
// it is the number a species without a regional entry has in the personal table.
enum : u32 {
  REGIONAL_NONE = 999,
  AREA_SEASONAL = 0,
  AREA_PRESENT = 3,
  AREA_CLASS = 6,
  AREA_COUNT = 8,
  RECORD_PRESENT = 2,
  RECORD_FORM = 14,
};

// Row order matters: VoskzuvCommon_BuildHabitatSummary passes the row's position to the habitat
// save as a key, so moving a row would pair areas with another area's saved marks.
QZ_MACHDATA static VoskzuvHabitatRow sVoskzuvHabitats[VOSKZUV_HABITAT_ROWS];
QZ_ASSET(QZ_GAME_CODE, "voskzuv_common_sVoskzuvHabitats", sVoskzuvHabitats, "u16*2,u8*2")

// The save's mode field has room for 3, which no index shows: an imported
// save's 3 reads as the regional index.
static u32 IndexMode(VoskZuvSave *voskzuv) {
  const u32 mode = VoskZuv_GetMode(voskzuv);
  return mode > VOSKZUV_MODE_HABITAT ? VOSKZUV_MODE_REGIONAL : mode;
}

// Passes 1 to VOSKZUV_SPECIES_MAX. Callers test this before a species from a file is used as an
// index.
static bool BadSpecies(u32 species) { return species == 0 || species > VOSKZUV_SPECIES_MAX; }

// Reads low byte first, one byte at a time, so neither the alignment of the pointer nor the host's
// byte order matters: 0x34, 0x12 gives 0x1234.
static u32 ReadU16(const u8 *p) { return (u32)p[0] | (u32)p[1] << 8; }

// ---------------------------------------------------------------- species lists

u16 VoskzuvSearchEngine_LoadList(BOOL regional, HeapID heap, u16 **list) {
  // The caller owns the returned list in both branches and frees it. The national list is plain
  // counting, entry i holding species i + 1, so it needs no file.
  if (!regional) {
    u16 *all = (u16 *)QJL_HeapAlloc(heap, VOSKZUV_SPECIES_MAX * 2, FALSE);
    for (u32 i = 0; i < VOSKZUV_SPECIES_MAX; i++) all[i] = (u16)(i + 1);
    *list = all;
    return VOSKZUV_SPECIES_MAX;
  }
  u32 count = 0, length = 0;
  u16 *numbers = QVL_PersonalLoadDuzivuzeRudTable(heap, &count);
  u16 *order = (u16 *)QJL_ArcSysReadHeapNewLZGetLen(VOSKZUV_ARC_SEARCH, VOSKZUV_SEARCH_REGIONAL_ORDER, TRUE, heap,
                                                     &length);
  if (count > VOSKZUV_SPECIES_MAX) count = VOSKZUV_SPECIES_MAX;
  // Room for the table's count; an order naming more regional species
  // stops there, and what it names fewer of stays empty.
  u16 *out = (u16 *)QJL_HeapAlloc(heap, (count ? count : 1) * 2, TRUE);
  u32 n = 0;
  // The order file's length is in bytes, so half of it is the number of entries and an odd last
  // byte is ignored. A missing file leaves the list blank.
  for (u32 i = 0; order && i < length / 2 && n < count; i++) {
    const u32 species = order[i];
    // The range test has to come first because it guards the index into numbers.
    if (!BadSpecies(species) && numbers[species] != REGIONAL_NONE) out[n++] = (u16)species;
  }
  if (order) QJL_HeapFree(order);
  QJL_HeapFree(numbers);
  *list = out;
  // The table's count is returned, not n. If the count is 300 and the order yields 297 species,
  // the last three entries are 0 and callers still walk them.
  return (u16)count;
}

// Returns the length up to the last species seen or caught, so unknown species before it stay in
// as gaps. With known entries at indexes 1 and 3 of five, the result is 4. The buffer keeps its
// full size, and 0 means nothing is known yet. Habitat mode uses the regional list here.
u16 VoskzuvCommon_CreateList(VoskZuvSave *voskzuv, u16 **list, HeapID heap) {
  const u16 n = VoskzuvSearchEngine_LoadList(IndexMode(voskzuv) != VOSKZUV_MODE_NATIONAL, heap, list);
  u32 shown = 0;
  for (u32 i = 0; i < n; i++)
    if (VoskZuv_IsSeen(voskzuv, (*list)[i]) || VoskZuv_IsCaught(voskzuv, (*list)[i])) shown = i + 1;
  return (u16)shown;
}

static bool Known(VoskZuvSave *voskzuv, u32 species) {
  return VoskZuv_IsSeen(voskzuv, species) || VoskZuv_IsCaught(voskzuv, species);
}

// Makes sure the save's last species is one the list can put the cursor on. It is kept if it is in
// the list and known, otherwise the first known entry replaces it, and with no known entry the
// save is not touched.
void VoskzuvCommon_SelectSeen(VoskZuvSave *voskzuv, const u16 *list, u32 count) {
  const u32 last = VoskZuv_GetLastSpecies(voskzuv);
  s32 first = -1;
  for (u32 i = 0; i < count; i++) {
    // Skipping unknown entries before the comparison means a last species that is listed but not
    // known gets replaced as well.
    if (!Known(voskzuv, list[i])) continue;
    if (list[i] == last) return;
    if (first < 0) first = (s32)i;
  }
  if (first >= 0) VoskZuv_SetLastSpecies(voskzuv, list[first]);
}

// The national index answers yes unconditionally. The other modes do so only once this one species
// has been seen or caught.
BOOL VoskzuvCommon_IsFirstShown(VoskZuvSave *voskzuv) {
  return IndexMode(voskzuv) == VOSKZUV_MODE_NATIONAL ||
         VoskZuv_IsCaught(voskzuv, VOSKZUV_FIRST_HIDDEN_SPECIES) || VoskZuv_IsSeen(voskzuv, VOSKZUV_FIRST_HIDDEN_SPECIES);
}

void VoskzuvCommon_InitCriteria(VoskZuvSave *voskzuv, VoskzuvSearchCriteria *criteria) {
  // Habitat mode shares scope 1 with the regional index, as it does when the list is loaded.
  criteria->scope = IndexMode(voskzuv) == VOSKZUV_MODE_NATIONAL ? 0 : 1;
  criteria->order = 0;
  criteria->initial = criteria->type1 = criteria->type2 = criteria->colour = criteria->shape = 255;
}

// ---------------------------------------------------------------- presentation

void VoskzuvCommon_WipeIn(HeapID heap) { QJL_WipeSet(0, 1, 1, 0, 6, 1, heap); }
void VoskzuvCommon_WipeOut(HeapID heap) { QJL_WipeSet(0, 0, 0, 0, 6, 1, heap); }

// Moves both frames by one on each fourth call: a counter of 0, 1 or 2 only advances, and 3
// scrolls and restarts. The caller keeps the counter between calls and must start it at 3 or
// below, since the test is for equality.
void VoskzuvCommon_ScrollBGs(u32 frameA, u32 frameB, u32 *counter) {
  if ((*counter)++ != 3) return;
  QJL_BGSysMoveBGReq(frameA, 1, 1);
  QJL_BGSysMoveBGReq(frameB, 1, 1);
  *counter = 0;
}

// The template's resource ids are narrowed to 16 bits, so they must fit in that range.
ClActor *VoskzuvCommon_CreateActor(ClActUnit *unit, const VoskzuvActorTemplate *t, HeapID heap) {
  ClActorSetup setup{t->x, t->y, t->sequence, t->priority, t->bgPriority};
  return ClActor_Create(unit, (u16)t->chars, (u16)t->palette, (u16)t->cells, &setup, t->surface, heap);
}

// Half a turn is where the cosine is lowest, and VoskzuvCommon_StepGlow's formula gives 1 there,
// so the glow starts at its dimmest without a jump.
void VoskzuvCommon_StartGlow(u16 *angle, s32 *value) {
  *angle = 0x8000;
  *value = 1;
}

// A step of 0x400 completes the turn in 64 calls, and the 16-bit angle wraps by itself.
void VoskzuvCommon_StepGlow(u16 *angle, s32 *value) {
  *angle = (u16)(*angle + 0x400);
  // Shifts the cosine from -4096..4096 to 0..4096, which the next line scales to 1..15. At angle
  // 0xC000 the cosine is 0, v is 2048, and 2048 * 14 >> 12 is 7, giving 8.
  const s32 v = (FX_CosIdx(*angle) + 4096) / 2;
  *value = ((v * 14) >> 12) + 1;
}

// ---------------------------------------------------------------- area files

u32 VoskzuvCommon_GetAreaFile(u32 zone) {
  for (const VoskzuvHabitatRow &row : sVoskzuvHabitats)
    if (row.zone == zone) return row.member;
  return VOSKZUV_AREA_FILE_NONE;
}

// The smallest of three limits: the stored count, the records the buffer can hold and
// VOSKZUV_HABITAT_ENTRIES. Loops bounded by it keep Record inside the buffer, and FillArea uses
// the same index for its entries.
static u32 RecordCount(const VoskzuvAreaFile *file) {
  const u32 n = ReadU16(file->bytes + AREA_COUNT);
  const u32 held = (VOSKZUV_AREA_FILE_SIZE - VOSKZUV_AREA_FILE_HEAD) / VOSKZUV_AREA_RECORD_SIZE;
  return n < VOSKZUV_HABITAT_ENTRIES ? (n < held ? n : held) : VOSKZUV_HABITAT_ENTRIES;
}

static const u8 *Record(const VoskzuvAreaFile *file, u32 i) {
  return file->bytes + VOSKZUV_AREA_FILE_HEAD + i * VOSKZUV_AREA_RECORD_SIZE;
}

// Clears the buffer first, so with no archive or an empty member the file has no records and no
// type present, and VoskzuvCommon_IsAreaShown rejects it.
void VoskzuvCommon_ReadAreaFile(QJL_ArcTool *archive, u32 member, VoskzuvAreaFile *file) {
  std::memset(file, 0, sizeof *file);
  u32 length = archive ? QJL_ArcToolGetDataLength(archive, member) : 0;
  if (length > VOSKZUV_AREA_FILE_SIZE) length = VOSKZUV_AREA_FILE_SIZE;
  if (length) QJL_ArcToolReadRange(archive, member, 0, length, file->bytes);
  // Records the member does not hold in full are not counted.
  const u32 held = length > VOSKZUV_AREA_FILE_HEAD ? (length - VOSKZUV_AREA_FILE_HEAD) / VOSKZUV_AREA_RECORD_SIZE : 0;
  // Only the header's count and the buffer size are known to RecordCount, so the length actually
  // read has to be applied here. Otherwise the zeroed tail of a short member would count as
  // records.
  const u32 n = RecordCount(file);
  const u32 kept = n < held ? n : held;
  // The corrected count goes back into the header, where later RecordCount calls find it. Only the
  // low byte is stored, so the limits must keep it at 255 or less.
  file->bytes[AREA_COUNT] = (u8)kept;
  file->bytes[AREA_COUNT + 1] = 0;
}

// Tells whether a known species lives in one type of habitat. Presence bytes are grouped by
// season, so type 1 in season 2 is byte 2 + 2 * 3 + 1 = 9 of the record. An area not marked
// seasonal for the type uses season 0's bytes whatever the season, though an out-of-range season
// is still refused.
BOOL VoskzuvCommon_IsInHabitat(VoskZuvSave *voskzuv, const u8 *record, u32 type, u32 season, u32 seasonal) {
  const u32 species = ReadU16(record);
  if (BadSpecies(species) || type >= VOSKZUV_HABITAT_TYPES || season >= VOSKZUV_HABITAT_SEASONS) return FALSE;
  if (!Known(voskzuv, species)) return FALSE;
  const u32 s = seasonal == 1 ? season : 0;
  return record[RECORD_PRESENT + s * VOSKZUV_HABITAT_TYPES + type] == 1;
}

// Only counts the matches and allocates room for them; the list comes back blank. The caller fills
// it by running the same filter again and later frees it. With no match there is still a one-entry
// block.
u16 *VoskzuvCommon_CreateSpeciesList(const VoskzuvAreaFile *file, VoskZuvSave *voskzuv, u32 type, u32 season,
                                     u32 *count, HeapID heap) {
  // The type is checked before it indexes the header. A bad type then matches no record either, so
  // the count is 0.
  const u32 seasonal = type < VOSKZUV_HABITAT_TYPES ? file->bytes[AREA_SEASONAL + type] : 0;
  u32 n = 0;
  for (u32 i = 0; i < RecordCount(file); i++)
    if (VoskzuvCommon_IsInHabitat(voskzuv, Record(file, i), type, season, seasonal)) n++;
  *count = n;
  return (u16 *)QJL_HeapAlloc(heap, (n ? n : 1) * 2, TRUE);
}

// Builds the list for the zone, type and season held in the habitat save, in record order. The
// first pass sizes the list and the second fills it.
u16 VoskzuvCommon_LoadHabitatSpecies(VoskZuvSave *voskzuv, VoskzuvHabitatSave *habitatSave, u16 **list, HeapID heap) {
  const u32 type = VoskzuvHabitatSave_GetType(habitatSave), season = VoskzuvHabitatSave_GetSeason(habitatSave);
  QJL_ArcTool *archive = QJL_ArcSysCreateFileHandle(VOSKZUV_ARC_HABITAT, heap);
  VoskzuvAreaFile file;
  VoskzuvCommon_ReadAreaFile(archive, VoskzuvCommon_GetAreaFile(VoskzuvHabitatSave_GetZone(habitatSave)), &file);
  u32 count = 0;
  *list = VoskzuvCommon_CreateSpeciesList(&file, voskzuv, type, season, &count, heap);
  const u32 seasonal = type < VOSKZUV_HABITAT_TYPES ? file.bytes[AREA_SEASONAL + type] : 0;
  u32 n = 0;
  // Seasonal, type and season must equal those of the counting pass, or the list would be cut
  // short or end in blanks.
  for (u32 i = 0; i < RecordCount(&file) && n < count; i++)
    if (VoskzuvCommon_IsInHabitat(voskzuv, Record(&file, i), type, season, seasonal))
      (*list)[n++] = (u16)ReadU16(Record(&file, i));
  if (archive) QJL_ArcToolFree(archive);
  return (u16)count;
}

// Type 0 is open from the start, the other two by event flags. The values must be exactly 0 or 1,
// because they are compared with 1 and used as a bit mask in FillArea.
void VoskzuvCommon_GetConditions(u32 *availability, EventWork *eventWork) {
  availability[0] = 1;
  availability[1] = EventWork_FlagGet(eventWork, VOSKZUV_FLAG_HABITAT_TYPE1) ? 1 : 0;
  availability[2] = EventWork_FlagGet(eventWork, VOSKZUV_FLAG_HABITAT_TYPE2) ? 1 : 0;
}

// One type that is both present in the area and available is enough.
BOOL VoskzuvCommon_IsAreaShown(const VoskzuvAreaFile *file, const u32 *availability) {
  for (u32 t = 0; t < VOSKZUV_HABITAT_TYPES; t++)
    if (file->bytes[AREA_PRESENT + t] == 1 && availability[t] == 1) return TRUE;
  return FALSE;
}

// Applies the same flag and IsAreaShown tests as the two build functions, so its count matches the
// areas they fill when going through all rows. Changing one means changing the others.
u32 VoskzuvCommon_CountAreas(EventWork *eventWork, QJL_ArcTool *archive, const u32 *availability) {
  u32 n = 0;
  VoskzuvAreaFile file;
  for (const VoskzuvHabitatRow &row : sVoskzuvHabitats) {
    if (!EventWork_FlagGet(eventWork, row.flag)) continue;
    VoskzuvCommon_ReadAreaFile(archive, row.member, &file);
    if (VoskzuvCommon_IsAreaShown(&file, availability)) n++;
  }
  return n;
}

// Each type starts at 2 and can only fall: to 1 at the first uncaught species, then to 0 at an
// unseen one. Records that are caught, seen only and unseen take it through 2, 1 and 0. A type
// without records stays at 2, so callers also look at the presence bytes.
void VoskzuvCommon_GetHabitatStates(u32 *states, const VoskzuvAreaFile *file, VoskZuvSave *voskzuv) {
  for (u32 t = 0; t < VOSKZUV_HABITAT_TYPES; t++) states[t] = 2;
  for (u32 i = 0; i < RecordCount(file); i++) {
    const u8 *r = Record(file, i);
    const u32 species = ReadU16(r);
    for (u32 t = 0; t < VOSKZUV_HABITAT_TYPES; t++) {
      u32 any = 0;
      // All seasons are joined, so a species found in just one of them still counts for the type.
      for (u32 s = 0; s < VOSKZUV_HABITAT_SEASONS; s++) any |= r[RECORD_PRESENT + s * VOSKZUV_HABITAT_TYPES + t];
      if (!any) continue;
      if (states[t] == 2 && !VoskZuv_IsCaught(voskzuv, species)) states[t] = 1;
      if (states[t] == 1 && !VoskZuv_IsSeen(voskzuv, species)) states[t] = 0;
    }
  }
}

// Caught is tested first and outranks seen. Filled entries get 1 to 3, which leaves 0 to those
// VoskzuvCommon_BuildHabitatList cleared and FillArea did not reach.
static u8 EntryState(VoskZuvSave *voskzuv, u32 species) {
  if (VoskZuv_IsCaught(voskzuv, species)) return 3;
  return VoskZuv_IsSeen(voskzuv, species) ? 2 : 1;
}

static void FillArea(VoskzuvHabitatArea *area, const VoskzuvHabitatRow &row, const VoskzuvAreaFile *file,
                     VoskZuvSave *voskzuv, const u32 *availability) {
  area->zone = row.zone;
  area->complete = 1;
  area->habitatClass = ReadU16(file->bytes + AREA_CLASS);
  VoskzuvCommon_GetHabitatStates(area->typeState, file, voskzuv);
  for (u32 t = 0; t < VOSKZUV_HABITAT_TYPES; t++) area->seasonal[t] = file->bytes[AREA_SEASONAL + t];
  // A present type that is not yet available also keeps the area incomplete, even if all its
  // species are caught.
  for (u32 t = 0; t < VOSKZUV_HABITAT_TYPES; t++)
    if (file->bytes[AREA_PRESENT + t] == 1 && (area->typeState[t] != 2 || availability[t] != 1)) area->complete = 0;
  for (u32 i = 0; i < RecordCount(file); i++) {
    const u8 *r = Record(file, i);
    VoskzuvHabitatEntry &e = area->entries[i];
    e.species = (u16)ReadU16(r);
    for (u32 k = 0; k < 12; k++) {
      // The remainder recovers the type from the season-by-season layout: k = 7 is type 1 of
      // season 2. The mask clears types that are not available and keeps only the lowest bit of
      // the byte.
      e.present[k] = (u8)(r[RECORD_PRESENT + k] & availability[k % VOSKZUV_HABITAT_TYPES]);
      e.form[k] = r[RECORD_FORM + k];
    }
    e.state = EntryState(voskzuv, e.species);
  }
}

// Fills the habitat screen's record with all shown areas, or with just the saved zone's area. For
// one area the count is set to 1 without counting. A count of 0 leaves the areas array as it was.
void VoskzuvCommon_BuildHabitatList(VoskzuvHabitatSave *habitatSave, VoskzuvHabitatParam *record, BOOL oneArea) {
  EventWork *ev = GameData_GetEventWork(record->gameData);
  QJL_ArcTool *archive = QJL_ArcSysCreateFileHandle(VOSKZUV_ARC_HABITAT, VOSKZUV_HEAP);
  u32 availability[VOSKZUV_HABITAT_TYPES];
  VoskzuvCommon_GetConditions(availability, ev);
  VoskZuvSave *voskzuv = GameData_GetVoskzuv(record->gameData);
  record->areaCount = oneArea ? 1 : VoskzuvCommon_CountAreas(ev, archive, availability);
  if (record->areaCount) {
    std::memset(record->areas, 0, sizeof record->areas);
    const u32 zone = VoskzuvHabitatSave_GetZone(habitatSave);
    u32 next = 0;
    VoskzuvAreaFile file;
    for (const VoskzuvHabitatRow &row : sVoskzuvHabitats) {
      if (next >= VOSKZUV_HABITAT_ROWS) break;
      if (!EventWork_FlagGet(ev, row.flag) || (oneArea && row.zone != zone)) continue;
      VoskzuvCommon_ReadAreaFile(archive, row.member, &file);
      if (!VoskzuvCommon_IsAreaShown(&file, availability)) continue;
      FillArea(&record->areas[next++], row, &file, voskzuv, availability);
    }
  }
  if (archive) QJL_ArcToolFree(archive);
}

// Compares a type's state with the saved one. A state of 1 or 2 that differs from the save gives
// 1; an unchanged state gives 3 for state 1 and 2 for state 2. So state 2 over a saved 1 gives 1.
// An absent type or state 0 gives 4.
static u32 MarkKind(u32 present, u32 state, u32 saved) {
  if (present == 1 && state == 1) return saved == 1 ? 3 : 1;
  if (present == 1 && state == 2) return saved == 2 ? 2 : 1;
  return 4;
}

void VoskzuvCommon_BuildHabitatSummary(VoskzuvHabitatSave *habitatSave, VoskzuvAreaListParam *record) {
  EventWork *ev = GameData_GetEventWork(record->gameData);
  QJL_ArcTool *archive = QJL_ArcSysCreateFileHandle(VOSKZUV_ARC_HABITAT, VOSKZUV_HEAP);
  VoskZuvSave *voskzuv = GameData_GetVoskzuv(record->gameData);
  u32 availability[VOSKZUV_HABITAT_TYPES];
  VoskzuvCommon_GetConditions(availability, ev);
  record->areaCount = (u8)VoskzuvCommon_CountAreas(ev, archive, availability);
  std::memset(record->rows, 0, sizeof record->rows);
  u32 next = 0;
  VoskzuvAreaFile file;
  for (u32 r = 0; r < VOSKZUV_HABITAT_ROWS; r++) {
    const VoskzuvHabitatRow &row = sVoskzuvHabitats[r];
    if (!EventWork_FlagGet(ev, row.flag)) continue;
    VoskzuvCommon_ReadAreaFile(archive, row.member, &file);
    if (!VoskzuvCommon_IsAreaShown(&file, availability)) continue;
    // Shown areas are packed together with next, while the saved mark below is looked up by r, the
    // table position. The two part ways at the first hidden area.
    VoskzuvAreaSummary &s = record->rows[next++];
    s.zone = row.zone;
    for (u32 t = 0; t < VOSKZUV_HABITAT_TYPES; t++) {
      s.typePresent[t] = file.bytes[AREA_PRESENT + t];
      s.typeUnlocked[t] = availability[t];
    }
    VoskzuvCommon_GetHabitatStates(s.typeState, &file, voskzuv);
    for (u32 t = 0; t < VOSKZUV_HABITAT_TYPES; t++)
      s.markKind[t] = MarkKind(s.typePresent[t], s.typeState[t], VoskzuvHabitatSave_GetHabitatField(habitatSave, r, t));
  }
  if (archive) QJL_ArcToolFree(archive);
}

} // namespace QZ_NS
