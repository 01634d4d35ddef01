// The index search engine: a search opens the index's search data, loads
// the chosen order and the tables, tests a few order entries a frame and
// collects the hits in the order's order. The tables are ROM files read
// with their lengths: an entry past a table's end is no hit, and an order
// entry naming no species is never tested.
#include "m2/voskzuv_search.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/voskzuv.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

QZ_MACHDATA static u32 sVoskzuvSearchOrderFiles[VOSKZUV_SEARCH_ORDERS] = {};
QZ_ASSET(QZ_GAME_CODE, "voskzuv_search_engine_sVoskzuvSearchOrderFiles", sVoskzuvSearchOrderFiles, "u32")

namespace {

enum : u32 {
  REGIONAL_NONE = 999,
  REGIONAL_ENTRIES = 650,
  SPECIES_MASK = 0x3FF,
  FORM_SHIFT = 10,
  PERSONAL_COLOUR = 33,
};

// One reserved value means the player left a criterion open, so each test on an optional criterion
// asks this first.
bool Set(u8 v) { return v != VOSKZUV_SEARCH_NOT_SET; }

// A member with its length in entries of `unit` bytes; a count past 16 bits
// keeps the first 65,535.
void *ReadMember(QJL_ArcTool *archive, u32 member, u32 unit, HeapID heap, u16 *count) {
  u32 length = 0;
  void *data = QJL_ArcToolReadHeapNewLZGetLen(archive, member, TRUE, heap, &length);
  // A failed read counts as zero entries, and the division drops a trailing part entry: 5 bytes at
  // a unit of 2 give 2 entries.
  const u32 n = data ? length / unit : 0;
  *count = (u16)(n > 0xFFFF ? 0xFFFF : n);
  return data;
}

void FreeIf(void *p) {
  if (p) QJL_HeapFree(p);
}

// The entry of `species`' form `form` in the shape table, or -1 when the
// chain or the table ends before it.
s32 ShapeEntry(u16 shapeCount, const u16 *formChain, u16 formChainCount, u32 species, u32 form) {
  u32 entry = species;
  // Each step follows one link, so form 2 of species 10 reads formChain[10] and then the chain at
  // the entry found there. Form 0 takes no step and stays at the species' own entry.
  for (u32 i = 0; i < form; i++) {
    if (entry >= formChainCount) return -1;
    entry = formChain[entry];
    if (entry == 0) break;
  }
  return entry < shapeCount ? (s32)entry : -1;
}

// A single chosen type may sit in either slot. Two chosen types must fill both slots in either
// order: 3 and 7 accept (3, 7) and (7, 3), but not (3, 3).
bool TypesMatch(const VoskzuvSearchCriteria *c, u32 a, u32 b) {
  const bool one = Set(c->type1), two = Set(c->type2);
  if (!one && !two) return true;
  if (one && two) return (a == c->type1 && b == c->type2) || (a == c->type2 && b == c->type1);
  const u32 t = one ? c->type1 : c->type2;
  return a == t || b == t;
}

// The tests on save data and loaded tables come first, so the personal data is loaded only for
// entries that pass them all.
bool IsHit(VoskzuvSearchEngine *e, u32 entry, HeapID heap) {
  const VoskzuvSearchCriteria *c = e->criteria;
  // An entry packs the species in its low 10 bits and the form above them: 0x0419 is species 25,
  // form 1.
  const u32 species = entry & SPECIES_MASK;
  if (species == 0 || species > VOSKZUV_SPECIES_MAX) return false;
  if (!VoskZuv_IsSeen(e->voskzuv, species)) return false;
  u32 sex = 0, rare = 0, shown = 0;
  VoskZuv_GetShownSexRareForm(e->voskzuv, species, &sex, &rare, &shown, heap);
  // An order with exactly VOSKZUV_SPECIES_MAX entries is read as having no forms, so each species
  // stands for the form it is shown in. In an order of another length, an entry counts only if its
  // own form is the shown one.
  const u32 form = e->orderCount == VOSKZUV_SPECIES_MAX ? shown : entry >> FORM_SHIFT;
  if (form != shown) return false;
  // Orders 2 to 5 and a chosen type ask for a caught species; for the other searches having seen
  // it is enough.
  if ((c->order >= 2 && c->order <= 5) || Set(c->type1) || Set(c->type2))
    if (!VoskZuv_IsCaught(e->voskzuv, species)) return false;
  // The bound is tested before the table is indexed. A species marked REGIONAL_NONE fails only
  // when the scope is 1.
  if (c->scope == 1 && (species >= e->regionalCount || e->regionalNumbers[species] == REGIONAL_NONE)) return false;
  if (Set(c->initial) && (species >= e->initialCount || e->initials[species] != c->initial)) return false;
  // The engine holds one personal block at a time: the last one goes before the next is loaded,
  // and Collect frees the final one.
  if (e->personal) QVL_PersonalFree(e->personal);
  e->personal = QVL_PersonalLoad(species, form, heap);
  if (!TypesMatch(c, QVL_PersonalGetParam(e->personal, PERSONAL_TYPE_1),
                  QVL_PersonalGetParam(e->personal, PERSONAL_TYPE_2)))
    return false;
  if (Set(c->colour) && QVL_PersonalGetParam(e->personal, PERSONAL_COLOUR) != c->colour) return false;
  if (Set(c->shape)) {
    const s32 at = ShapeEntry(e->shapeCount, e->formChain, e->formChainCount, species, form);
    if (at < 0 || e->shapes[at] != c->shape) return false;
  }
  return true;
}

void Collect(VoskzuvSearchEngine *e, HeapID heap) {
  if (e->personal) QVL_PersonalFree(e->personal);
  e->personal = nullptr;
  u32 hits = 0;
  // The hits are counted first so the list can be allocated at its exact size, then a second pass
  // fills it in the same order.
  for (u32 i = 0; i < e->orderCount; i++) hits += e->excluded[i] ? 0 : 1;
  e->resultCount = (u16)hits;
  e->result = nullptr;
  // Without hits the list stays null and the count 0, so a caller must look at the count before
  // reading.
  if (hits) {
    e->result = (u16 *)QJL_HeapAlloc(heap, hits * 2, FALSE);
    u32 n = 0;
    for (u32 i = 0; i < e->orderCount; i++)
      if (!e->excluded[i]) e->result[n++] = (u16)(e->order[i] & SPECIES_MASK);
  }
  FreeIf(e->order);
  FreeIf(e->excluded);
  FreeIf(e->regionalNumbers);
  FreeIf(e->initials);
  FreeIf(e->shapes);
  FreeIf(e->formChain);
  // The result list is the one buffer kept, because Step still has to hand it out.
  e->order = nullptr, e->excluded = nullptr, e->regionalNumbers = nullptr;
  e->initials = nullptr, e->shapes = nullptr, e->formChain = nullptr;
  if (e->archive) QJL_ArcToolFree(e->archive);
  e->archive = nullptr;
}

}  // namespace

// The criteria are kept by pointer and read again in each step, so they must outlive the search
// and stay unchanged while it runs.
VoskzuvSearchEngine *VoskzuvSearchEngine_Create(VoskZuvSave *voskzuv, const VoskzuvSearchCriteria *criteria,
                                                HeapID heap) {
  auto *e = (VoskzuvSearchEngine *)QJL_HeapAlloc(heap, sizeof(VoskzuvSearchEngine), TRUE);
  std::memset(e, 0, sizeof *e);
  e->voskzuv = voskzuv;
  e->criteria = criteria;
  e->state = VOSKZUV_SEARCH_ENGINE_OPEN;
  return e;
}

// This frees the engine block alone. The tables, the archive and the personal data are released by
// Collect, so step the search to its end first.
void VoskzuvSearchEngine_Free(VoskzuvSearchEngine *engine) { QJL_HeapFree(engine); }

u16 VoskzuvSearchEngine_LoadOrder(QJL_ArcTool *archive, u32 scope, u32 order, HeapID heap, u16 **list) {
  if (scope == 0 && order == 0) {
    u16 *all = (u16 *)QJL_HeapAlloc(heap, VOSKZUV_SPECIES_MAX * 2, FALSE);
    // The full list needs no file: the species run from 1 to VOSKZUV_SPECIES_MAX with form bits of
    // 0. Its length is what makes IsHit use the shown forms.
    for (u32 i = 0; i < VOSKZUV_SPECIES_MAX; i++) all[i] = (u16)(i + 1);
    *list = all;
    return VOSKZUV_SPECIES_MAX;
  }
  // An order past the table reads as the first.
  const u32 member = sVoskzuvSearchOrderFiles[order < VOSKZUV_SEARCH_ORDERS ? order : 0];
  u16 count = 0;
  *list = (u16 *)ReadMember(archive, member, 2, heap, &count);
  return count;
}

// The archive must be open already. The buffers loaded here belong to the engine until Collect
// frees them.
void VoskzuvSearchEngine_LoadTables(VoskzuvSearchEngine *engine, HeapID heap) {
  u32 numbers = 0;
  engine->regionalNumbers = QVL_PersonalLoadDuzivuzeRudTable(heap, &numbers);
  engine->regionalCount = REGIONAL_ENTRIES;
  engine->initials = (u8 *)ReadMember(engine->archive, VOSKZUV_SEARCH_INITIALS, 1, heap, &engine->initialCount);
  engine->shapes = (u8 *)ReadMember(engine->archive, VOSKZUV_SEARCH_SHAPES, 1, heap, &engine->shapeCount);
  engine->formChain =
      (u16 *)ReadMember(engine->archive, VOSKZUV_SEARCH_FORM_CHAIN, 2, heap, &engine->formChainCount);
}

u8 VoskzuvSearchEngine_GetShape(const u8 *shapes, u16 shapeCount, const u16 *formChain, u16 formChainCount,
                                u32 species, u32 form) {
  // Shape 0 is the answer when the lookup finds no entry.
  const s32 at = ShapeEntry(shapeCount, formChain, formChainCount, species, form);
  return at < 0 ? 0 : shapes[at];
}

// Each call does one state's work. Count and list are written only by a call that returns TRUE, so
// an empty order takes five FALSE calls and reports on the sixth.
BOOL VoskzuvSearchEngine_Step(VoskzuvSearchEngine *e, HeapID heap, u16 *count, u16 **list) {
  switch (e->state) {
  case VOSKZUV_SEARCH_ENGINE_OPEN:
    e->archive = QJL_ArcSysCreateFileHandle(VOSKZUV_ARC_SEARCH, heap);
    e->state = VOSKZUV_SEARCH_ENGINE_ORDER;
    break;
  case VOSKZUV_SEARCH_ENGINE_ORDER:
    e->orderCount = VoskzuvSearchEngine_LoadOrder(e->archive, e->criteria->scope, e->criteria->order, heap, &e->order);
    // An empty order still gets one byte, so the heap is never asked for a size of 0.
    e->excluded = (u8 *)QJL_HeapAlloc(heap, e->orderCount ? e->orderCount : 1, TRUE);
    std::memset(e->excluded, 0, e->orderCount ? e->orderCount : 1);
    e->state = VOSKZUV_SEARCH_ENGINE_TABLES;
    break;
  case VOSKZUV_SEARCH_ENGINE_TABLES:
    VoskzuvSearchEngine_LoadTables(e, heap);
    e->state = VOSKZUV_SEARCH_ENGINE_TEST;
    break;
  case VOSKZUV_SEARCH_ENGINE_TEST: {
    // The end is noticed in a call of its own, after the batch that tested the last entry.
    if (e->next >= e->orderCount) {
      e->state = VOSKZUV_SEARCH_ENGINE_COLLECT;
      break;
    }
    const u32 end = e->next + VOSKZUV_SEARCH_PER_STEP < e->orderCount ? e->next + VOSKZUV_SEARCH_PER_STEP
                                                                        : e->orderCount;
    // The flag is the reverse of the test: 0 keeps the entry and 1 drops it.
    for (u32 i = e->next; i < end; i++) e->excluded[i] = IsHit(e, e->order[i], heap) ? 0 : 1;
    e->next = (u16)end;
    break;
  }
  case VOSKZUV_SEARCH_ENGINE_COLLECT:
    Collect(e, heap);
    e->state = VOSKZUV_SEARCH_ENGINE_DONE;
    break;
  default:
    *count = e->resultCount;
    *list = e->result;
    return TRUE;
  }
  return FALSE;
}

}  // namespace QZ_NS
