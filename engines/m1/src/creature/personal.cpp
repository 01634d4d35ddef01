// Species data: personal records through the kept archive handle and a
// one-record cache, growth tables, learnsets, the regional order table and
// the resident species names.
#include "m1/personal.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m1/arc.h"
#include "m1/msgdata.h"
#include "m1/vsk.h"

namespace QZ_NS {

// Loads species data from archives and unpacks it. QVL_PersonalGetDatID turns a species and form
// into a member number, which both the personal records and the learnsets use. A personal record
// then goes to the caller's buffer, a new allocation or the shared cache, and QVL_PersonalGetParam
// picks fields out of it. Reads use the kept handle once QVL_PersonalArcInit has made it and go by
// archive number before that. The cached record and growth table are shared buffers that later
// calls overwrite.
enum : u32 { REGIONAL_NONE = 999, LEARNSET_FILE_ENTRIES = LEARNSET_ENTRIES };

QZ_MACHDATA char personal_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "personal_sFileName", personal_sFileName, "u8")
// The species counted as legendary in the national index.
QZ_MACHDATA static u16 sLegendSpecies[LEGEND_SPECIES];
QZ_ASSET(QZ_GAME_CODE, "personal_sLegendSpecies", sLegendSpecies, "u16")

struct PersonalCacheKey {
  u32 species, form;
};

QZ_MACHBSS static QJL_ArcTool *g_QVLPersonalArcQZ2;
QZ_MACHBSS static QVL_Personal g_PersonalDataCache;
// Starts on a value meaning nothing is loaded; a zero key would match species 0, form 0 and hand
// out a buffer never read.
QZ_MACHDATA static PersonalCacheKey g_QVLPersonalNowLoadForme = {PERSONAL_NOTHING_CACHED, 0};
QZ_MACHBSS static u32 g_QVLGrowTblCache[GROWTH_ENTRIES];
QZ_MACHBSS QJL_MsgData *g_QVLSpeciesNamesResident;

// Builds values from single bytes, low byte first, so any offset works: 0x34, 0x12 gives 0x1234.
static u16 U16At(const u8 *b, u32 at) { return (u16)(b[at] | b[at + 1] << 8); }
static u32 U32At(const u8 *b, u32 at) { return U16At(b, at) | (u32)U16At(b, at + 2) << 16; }

// A record of `size` bytes into a cleared buffer; a member that is missing
// or shorter is named and reads as a cleared record.
static void ReadSized(QJL_ArcTool *tool, ARCID arc, u32 member, void *buffer, u32 size) {
  // Done before the checks, so the early return leaves zeros instead of old contents.
  std::memset(buffer, 0, size);
  u32 n = 0;
  if (tool) {
    if (member < QJL_ArcToolGetDataMax(tool)) n = QJL_ArcToolGetDataLength(tool, member);
  } else if (member < QJL_ArcSysGetDataMax(arc)) {
    n = QJL_ArcSysGetDataLength(arc, member);
  }
  // A short member is not read in part: callers get a whole record or a cleared one.
  if (n < size) {
    std::fprintf(stderr, "qzport: archive %u record %u holds %u of its %u bytes; it reads as cleared\n", arc, member,
                 n, size);
    return;
  }
  if (tool) QJL_ArcToolReadRange(tool, member, 0, size, buffer);
  else QJL_ArcSysReadRange(buffer, arc, member, 0, size);
}

void VskData_ReadMember(ARCID arc, u32 member, void *buffer, u32 size) { ReadSized(nullptr, arc, member, buffer, size); }

void QVL_PersonalArcInit(HeapID heap) {
  if (!g_QVLPersonalArcQZ2) g_QVLPersonalArcQZ2 = QJL_ArcSysCreateFileHandle(ARC_PERSONAL, heap);
}

void QVL_PersonalInit(HeapID heap) {
  QVL_PersonalArcInit(heap);
  // Forgets the cached record, so the next load reads the archive again.
  g_QVLPersonalNowLoadForme = {PERSONAL_NOTHING_CACHED, 0};
}

static void ReadPersonal(u32 member, QVL_Personal *dest) {
  ReadSized(g_QVLPersonalArcQZ2, ARC_PERSONAL, member, dest, PERSONAL_SIZE);
}

u32 QVL_PersonalGetDatID(u32 species, u32 form) {
  // Eggs and bad names use member 0 whatever their form.
  if (species == SPECIES_EGG || species == SPECIES_BAD_NAME) return 0;
  QVL_Personal p;
  ReadPersonal(species, &p);
  const u32 first = QVL_PersonalGetParam(&p, PERSONAL_FORM_RECORD);
  // Form 0 is the species' own record and counts towards the form count. If the forms start at
  // member 700 and the count is 4, forms 1 to 3 give 700 to 702, while form 4 falls back to the
  // species.
  if (first != 0 && form > 0 && form < QVL_PersonalGetParam(&p, PERSONAL_FORM_COUNT)) return first + form - 1;
  return species;
}

void QVL_PersonalFetchQZ2(u32 species, u32 form, QVL_Personal *dest) {
  ReadPersonal(QVL_PersonalGetDatID(species, form), dest);
}

// The pointer is to the single shared record, so loading another species or form changes what
// earlier callers hold. Use QVL_PersonalLoad or QVL_PersonalFetchQZ2 for a lasting copy.
QVL_Personal *QVL_PersonalLoadQZ2(u32 species, u32 form) {
  PersonalCacheKey &k = g_QVLPersonalNowLoadForme;
  if (k.species != species || k.form != form) {
    QVL_PersonalFetchQZ2(species, form, &g_PersonalDataCache);
    k = {species, form};
  }
  return &g_PersonalDataCache;
}

// The caller owns the result and gives it back through QVL_PersonalFree.
QVL_Personal *QVL_PersonalLoad(u32 species, u32 form, HeapID heap) {
  auto *p = (QVL_Personal *)QJL_HeapAllocate(heap, PERSONAL_SIZE, FALSE, personal_sFileName, __LINE__);
  QVL_PersonalFetchQZ2(species, form, p);
  return p;
}

void QVL_PersonalFree(QVL_Personal *record) { QJL_HeapFree(record); }

// Ids are property numbers, not offsets: id 9 lies at byte 34, while byte 9 is id 36. Unknown ids
// give 0.
u32 QVL_PersonalGetParam(const QVL_Personal *record, u32 id) {
  const u8 *b = record->bytes;
  if (id <= 8) return b[id];
  // Six two-bit fields share the word at byte 10, lowest first: id 12 is shifted by 4, so 0x0030
  // gives 3. Id 16 is bit 12 of the same word.
  if (id >= 10 && id <= 15) return (U16At(b, 10) >> (2 * (id - 10))) & 3;
  if (id >= 17 && id <= 19) return U16At(b, 12 + 2 * (id - 17));
  if (id >= 20 && id <= 29) return b[id - 2];
  if (id >= 39 && id <= 42) return U32At(b, 40 + 4 * (id - 39));
  switch (id) {
  case 9: return U16At(b, 34);
  case 16: return (U16At(b, 10) >> 12) & 1;
  case 30: return U16At(b, 28);
  case 31: return U16At(b, 30);
  case 32: return b[32];
  // Byte 33 holds three fields: 0xC5 gives 5 here, then 1 for id 34 and 1 for id 35.
  case 33: return b[33] & 0x3F;
  case 34: return (b[33] >> 6) & 1;
  case 35: return b[33] >> 7;
  case 36: return b[9];
  case 37: return U16At(b, 36);
  case 38: return U16At(b, 38);
  case 43: return U32At(b, 56);
  default: return 0;
  }
}

u32 QVL_PersonalGetParamSingle(u32 species, u32 form, u32 id) {
  return QVL_PersonalGetParam(QVL_PersonalLoadQZ2(species, form), id);
}

// Looks at the second ability alone, so the result is never 0.
u32 GetPersonalAbilCount(const QVL_Personal *record) {
  return QVL_PersonalGetParam(record, PERSONAL_ABILITY_2) != 0 ? 2 : 1;
}

BOOL isGenderlessOrSetGender(u32 ratio) { return ratio == 0 || ratio == 254 || ratio == 255; }

u16 *QVL_PersonalLoadRegionalZuvTable(HeapID heap, u32 *count, u32 *entries) {
  u32 length = 0;
  auto *t = g_QVLPersonalArcQZ2
                ? (u16 *)QJL_ArcToolReadHeapNewLZGetLen(g_QVLPersonalArcQZ2, PERSONAL_REGIONAL_MEMBER, FALSE, heap, &length)
                : (u16 *)QJL_ArcSysReadHeapNewLZGetLen(ARC_PERSONAL, PERSONAL_REGIONAL_MEMBER, FALSE, heap, &length);
  if (entries) *entries = t ? length / 2 : 0;
  if (count) {
    *count = 0;
    // Entries of 999 hold no species and are left out of the count: 1, 999, 2 gives 3 entries and
    // a count of 2. A table that failed to load gives 0 for both.
    for (u32 i = 0; t && i < length / 2; i++)
      if (t[i] != REGIONAL_NONE) ++*count;
  }
  return t;
}

// The destination must have room for GROWTH_ENTRIES values of 4 bytes.
void QVL_GrowTblRead(u32 group, u32 *dest) {
  VskData_ReadMember(ARC_GROWTH, group, dest, GROWTH_ENTRIES * 4);
}

u32 QVL_GrowTblGetLvExp(u32 group, u32 level) {
  // The table is read again on each call; to look up many levels, read it once with
  // QVL_GrowTblRead.
  QVL_GrowTblRead(group, g_QVLGrowTblCache);
  return level < GROWTH_ENTRIES ? g_QVLGrowTblCache[level] : 0;
}

// A learnset is read into the callers' 104-byte buffers: a longer member,
// or one without its end within them, ends at the buffer's last entry.
void QVL_LearnsetLvUpLoad(u32 species, u32 form, u32 *dest) {
  const u32 member = QVL_PersonalGetDatID(species, form);
  // Filling with end marks first makes a missing member read as an empty learnset and closes a
  // short one.
  for (u32 i = 0; i < LEARNSET_FILE_ENTRIES; i++) dest[i] = LEARNSET_END;
  u32 n = member < QJL_ArcSysGetDataMax(ARC_LEARNSET) ? QJL_ArcSysGetDataLength(ARC_LEARNSET, member) : 0;
  if (n > LEARNSET_BYTES) {
    std::fprintf(stderr, "qzport: archive %u learnset %u holds %u bytes, over %u; read as %u entries\n",
                 (u32)ARC_LEARNSET, member, n, (u32)LEARNSET_BYTES, (u32)LEARNSET_FILE_ENTRIES);
    n = LEARNSET_BYTES;
  }
  // Drops a trailing partial entry: 10 bytes are read as 8.
  n &= ~3u;
  if (n) QJL_ArcSysReadRange(dest, ARC_LEARNSET, member, 0, n);
  // Overwrites the last entry even if the member filled it, so a walk to the end mark always stops
  // inside the buffer.
  dest[LEARNSET_FILE_ENTRIES - 1] = LEARNSET_END;
}

BOOL LearnsetEntry_IsEnd(u32 entry) { return entry == LEARNSET_END; }
// The level is the upper half and the move the lower: 0x0007000A is move 10 at level 7. Test for
// the end mark first, as it is not a real pair.
u32 LearnsetEntry_GetLevel(u32 entry) { return entry >> 16; }
u32 LearnsetEntry_GetMove(u32 entry) { return entry & 0xFFFF; }

void QVL_SpeciesNamesResidentInit(HeapID heap) {
  // Without the file the names read empty (and the archive's assertion is
  // not reached).
  if (MSG_SPECIES_NAMES < QJL_ArcSysGetDataMax(ARC_MESSAGES))
    g_QVLSpeciesNamesResident = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, ARC_MESSAGES, MSG_SPECIES_NAMES, heap);
}

void VskData_SpeciesName(u32 species, u16 *out) {
  // Every cell starts as the text end 0xFFFF, so the name reads empty when the names were not
  // loaded. The buffer must hold VSK_NAME_CHARS cells.
  for (u32 i = 0; i < VSK_NAME_CHARS; i++) out[i] = 0xFFFF;
  // The reader ends the text one cell past what it copies.
  if (g_QVLSpeciesNamesResident) QJL_MsgDataLoadRawStr(g_QVLSpeciesNamesResident, species, out, VSK_NAME_CHARS - 1);
}

BOOL QVL_VskIsLegendNational(u32 species) {
  for (u16 s : sLegendSpecies)
    if (s == species) return TRUE;
  return FALSE;
}

// Accepts 1 up to just below SPECIES_EGG as real species; 0, the egg number and everything above
// count as bad.
BOOL QVL_VskIsBadVrensNo(u32 species) { return species == 0 || species >= SPECIES_EGG; }

} // namespace QZ_NS
