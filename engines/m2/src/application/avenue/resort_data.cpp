// The avenue's system object, the typed views over its 40 person-like save
// records and the slot grids that say who stands where. The save block is
// outside input, so a view without a record reads as empty and a slot or
// kind past its grid is left out.
#include "m2/resort_sys.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/dide_dovuvi.h"
#include "m2/fieldmap.h"
#include "m2/heap.h"
#include "m2/resort.h"
#include "m2/strbuf.h"

namespace QZ_NS {

namespace {

// Each MEMBER number is handed to ResortBinary_Load together with the COLUMNS number of the same
// name, so the two change as a pair. The PARAM numbers are asked of a view whatever record type
// lies behind it, so slot, row and seed must keep the same numbers in the person, entry and record
// getters.
enum : u32 {
  MEMBER_POS_OFFSETS = 3,
  MEMBER_PERSON_TYPES = 4,
  MEMBER_SHOP_OPENINGS = 5,
  MEMBER_RANKS = 7,
  MEMBER_RAFFLES = 8,
  MEMBER_TEXTS = 9,
  COLUMNS_POS_OFFSETS = 4,
  COLUMNS_PERSON_TYPES = 42,
  COLUMNS_SHOP_OPENINGS = 11,
  COLUMNS_RANKS = 13,
  COLUMNS_RAFFLES = 22,
  COLUMNS_TEXTS = 23,
  PARAM_SLOT = 0,
  PARAM_ROW = 1,
  PARAM_SEED = 7,
  SCRIPT_GROUP_LISTS = 2,
  KIND_LIST = 2,
  KIND_LIST2 = 3,
  GIMMICK_STREET = 1,
  GIMMICK_INNER = 0,
};

// The half-open span of one kind's views in the shared array: first is included, end is not. A
// view's index within its kind is its array position minus first.
struct KindRange {
  u16 first;
  u16 end;
  u32 unused;
};

// The record kinds' operations behind one signature each.
void *PersonCreate(HeapID heap) { return DideDovuviPerson_Create(heap); }
void PersonFree(void *r) { DideDovuviPerson_Free((DideDovuviPerson *)r); }
void PersonClear(void *r) { DideDovuviPerson_Clear((DideDovuviPerson *)r); }
BOOL PersonIsEmpty(const void *r) { return DideDovuviPerson_IsEmpty((const DideDovuviPerson *)r); }
// Reads go through joinAveTextHandler, while the entry and record getters below call their own
// GetParam.
uintptr_t PersonGet(void *r, u32 param, QJL_StrBuf *buffer) {
  return joinAveTextHandler((DideDovuviPerson *)r, param, buffer);
}
void PersonSet(void *r, u32 param, uintptr_t value) { DideDovuviPerson_SetParam((DideDovuviPerson *)r, param, value); }
u32 PersonRandom(const void *r, u32 steps, u32 range) {
  return DideDovuviPerson_Random((const DideDovuviPerson *)r, steps, range);
}

void *EntryCreate(HeapID heap) { return DideDovuviEntry_Create(heap); }
void EntryFree(void *r) { DideDovuviEntry_Free((DideDovuviEntry *)r); }
void EntryClear(void *r) { DideDovuviEntry_Clear((DideDovuviEntry *)r); }
BOOL EntryIsEmpty(const void *r) { return DideDovuviEntry_IsEmpty((const DideDovuviEntry *)r); }
uintptr_t EntryGet(void *r, u32 param, QJL_StrBuf *buffer) {
  return DideDovuviEntry_GetParam((DideDovuviEntry *)r, param, buffer);
}
void EntrySet(void *r, u32 param, uintptr_t value) { DideDovuviEntry_SetParam((DideDovuviEntry *)r, param, value); }
u32 EntryRandom(const void *r, u32 steps, u32 range) {
  return DideDovuviEntry_Random((const DideDovuviEntry *)r, steps, range);
}

void *RecordCreate(HeapID heap) { return DideDovuviRecord_Create(heap); }
void RecordFree(void *r) { DideDovuviRecord_Free((DideDovuviRecord *)r); }
void RecordClear(void *r) { DideDovuviRecord_Clear((DideDovuviRecord *)r); }
BOOL RecordIsEmpty(const void *r) { return DideDovuviRecord_IsEmpty((const DideDovuviRecord *)r); }
uintptr_t RecordGet(void *r, u32 param, QJL_StrBuf *buffer) {
  return DideDovuviRecord_GetParam((DideDovuviRecord *)r, param, buffer);
}
// The value is cut to 32 bits here; the person and entry setters pass the full uintptr_t on.
void RecordSet(void *r, u32 param, uintptr_t value) { DideDovuviRecord_SetParam((DideDovuviRecord *)r, param, (u32)value); }
u32 RecordRandom(const void *r, u32 steps, u32 range) {
  return DideDovuviRecord_Random((const DideDovuviRecord *)r, steps, range);
}

}  // namespace

// Indexed by a view's type, with the members in the order ResortDataFuncs declares them. Types 0
// and 2 share the person functions, so they differ in their type number and not in how a record is
// read. The seventh member is null in all four rows, so a caller has to test it before use.
QZ_MACHDATA static ResortDataFuncs sFuncs[RESORT_TYPES] = {
    {PersonCreate, PersonFree, PersonClear, PersonIsEmpty, PersonGet, PersonSet, nullptr, PersonRandom},
    {EntryCreate, EntryFree, EntryClear, EntryIsEmpty, EntryGet, EntrySet, nullptr, EntryRandom},
    {PersonCreate, PersonFree, PersonClear, PersonIsEmpty, PersonGet, PersonSet, nullptr, PersonRandom},
    {RecordCreate, RecordFree, RecordClear, RecordIsEmpty, RecordGet, RecordSet, nullptr, RecordRandom},
};

// Maps a kind to its type, which in turn picks the row of sFuncs.
QZ_MACHDATA static u32 sTypes[8];
QZ_ASSET(QZ_GAME_CODE, "resort_data_sTypes", sTypes, "u32")
QZ_MACHDATA static KindRange sRanges[RESORT_KIND_RANGES];
QZ_ASSET(QZ_GAME_CODE, "resort_data_sRanges", sRanges, "u16*2,u32")
QZ_MACHDATA static u32 sKinds[8];
// The order in which ResortSlots_Fill walks the kinds. It matters when two records claim the same
// slot, because the later one overwrites the earlier.
QZ_ASSET(QZ_GAME_CODE, "resort_data_sKinds", sKinds, "u32")
QZ_MACHDATA static u32 sKindsOfScript[4];
QZ_ASSET(QZ_GAME_CODE, "resort_data_sKindsOfScript", sKindsOfScript, "u32")
QZ_MACHDATA static u32 sMakeKindOfType[4];
QZ_ASSET(QZ_GAME_CODE, "resort_data_sMakeKindOfType", sMakeKindOfType, "u32")

// The kind's views in the array, clipped to it: a table row past the 40
// views gives none.
static void KindBounds(u32 kind, u32 *first, u32 *end) {
  *first = *end = 0;
  // An unknown kind keeps the empty span 0 to 0, so loops over it do nothing. With 40 views, a
  // table row of 38 to 45 is clipped to 38 to 40, and one of 50 to 60 becomes 40 to 40, which is
  // empty too.
  if (kind >= RESORT_KIND_RANGES) return;
  *first = sRanges[kind].first < RESORT_VIEWS ? sRanges[kind].first : (u32)RESORT_VIEWS;
  *end = sRanges[kind].end < RESORT_VIEWS ? sRanges[kind].end : (u32)RESORT_VIEWS;
}

// ---------------------------------------------------------------- system

ResortSys *ResortSys_Create(const ResortSysSetup *setup, ResortWork *work, HeapID heap) {
  auto *sys = (ResortSys *)QJL_HeapAlloc(heap, sizeof(ResortSys), TRUE);
  // The struct is copied, so the caller's setup may go away afterwards, but the lists it points to
  // are shared and have to outlive the system.
  sys->setup = *setup;
  sys->shopData = ResortShopData_Load(heap);
  sys->personTypes = ResortBinary_Load(MEMBER_PERSON_TYPES, COLUMNS_PERSON_TYPES, heap);
  sys->ranks = ResortBinary_Load(MEMBER_RANKS, COLUMNS_RANKS, heap);
  sys->posOffsets = ResortBinary_Load(MEMBER_POS_OFFSETS, COLUMNS_POS_OFFSETS, heap);
  sys->raffles = ResortBinary_Load(MEMBER_RAFFLES, COLUMNS_RAFFLES, heap);
  sys->texts = ResortBinary_Load(MEMBER_TEXTS, COLUMNS_TEXTS, heap);
  sys->shopOpenings = ResortBinary_Load(MEMBER_SHOP_OPENINGS, COLUMNS_SHOP_OPENINGS, heap);
  // The views come before the slots, because creating the slots at once reads row and slot numbers
  // through the views.
  sys->datas = ResortDatas_Create(&sys->setup, heap);
  sys->slots = ResortSlots_Create(sys->datas, heap);
  sys->work = work;
  return sys;
}

// Takes things down in the reverse order of creation. The lists in setup and the work pointer were
// passed in by the caller and are not freed here.
void ResortSys_Free(ResortSys *sys) {
  if (!sys) return;
  ResortSlots_Free(sys->slots);
  ResortDatas_Free(sys->datas);
  ResortBinary_Free(sys->shopOpenings);
  ResortBinary_Free(sys->texts);
  ResortBinary_Free(sys->raffles);
  ResortBinary_Free(sys->posOffsets);
  ResortBinary_Free(sys->ranks);
  ResortBinary_Free(sys->personTypes);
  ResortShopData_Free(sys->shopData);
  QJL_HeapFree(sys);
}

DideDovuviOccupants *ResortSys_GetOccupants(ResortSys *sys) { return sys->setup.occupants; }
DideDovuviPersonList *ResortSys_GetList(ResortSys *sys) { return sys->setup.list; }
DideDovuviPersonList *ResortSys_GetList2(ResortSys *sys) { return sys->setup.list2; }
DideDovuviEntryList *ResortSys_GetEntries(ResortSys *sys) { return sys->setup.entries; }
DideDovuviInfo *ResortSys_GetInfo(ResortSys *sys) { return sys->setup.info; }
ResortShopData *ResortSys_GetShopData(ResortSys *sys) { return sys->shopData; }
ResortBinary *ResortSys_GetPersonTypes(ResortSys *sys) { return sys->personTypes; }
ResortBinary *ResortSys_GetRanks(ResortSys *sys) { return sys->ranks; }
ResortBinary *ResortSys_GetPosOffsets(ResortSys *sys) { return sys->posOffsets; }
ResortBinary *ResortSys_GetRaffles(ResortSys *sys) { return sys->raffles; }
ResortBinary *ResortSys_GetTexts(ResortSys *sys) { return sys->texts; }
ResortBinary *ResortSys_GetShopOpenings(ResortSys *sys) { return sys->shopOpenings; }
ResortDatas *ResortSys_GetDatas(ResortSys *sys) { return sys->datas; }
ResortSlots *ResortSys_GetSlots(ResortSys *sys) { return sys->slots; }
ResortWork *ResortSys_GetWork(ResortSys *sys) { return sys->work; }

// The system hangs on one of two field works. The street password picks the first, and a field
// that fails that check is read through ResortField0_GetSys.
ResortSys *ResortSys_Get(Field *field) {
  if (!field) return nullptr;
  return Field_CheckGimmickWorkPassword(field, GIMMICK_STREET) ? ResortField_GetSys(field) : ResortField0_GetSys(field);
}

// ---------------------------------------------------------------- views

static void ResortData_Init(ResortData *data, void *record, u32 kind, u32 index) {
  data->kind = kind;
  data->index = (u16)index;
  data->type = (u16)ResortData_GetTypeOfKind(kind);
  // A kind without a known type leaves funcs null. Bound then fails, and the view reads as empty
  // instead of indexing past sFuncs.
  data->funcs = data->type < RESORT_TYPES ? &sFuncs[data->type] : nullptr;
  if (record) data->record = record;
}

ResortData *ResortData_Create(HeapID heap, void *record, u32 kind, u32 index) {
  auto *data = (ResortData *)QJL_HeapAlloc(heap, sizeof(ResortData), TRUE);
  ResortData_Init(data, record, kind, index);
  return data;
}

// Frees the view alone; the record belongs to the list it was taken from.
void ResortData_Free(ResortData *data) {
  if (data) QJL_HeapFree(data);
}

// The gate in front of the calls through funcs: a null view, a missing record or an unknown type
// makes the wrappers below fall back to a neutral answer.
static bool Bound(const ResortData *data) { return data && data->record && data->funcs; }

BOOL ResortData_IsEmpty(ResortData *data) { return Bound(data) ? data->funcs->isEmpty(data->record) : TRUE; }

void ResortData_Clear(ResortData *data) {
  if (Bound(data)) data->funcs->clear(data->record);
}

u32 ResortData_GetParam(ResortData *data, u32 param, QJL_StrBuf *buffer) {
  return Bound(data) ? (u32)data->funcs->getParam(data->record, param, buffer) : 0;
}

void ResortData_SetParam(ResortData *data, u32 param, uintptr_t value) {
  if (Bound(data)) data->funcs->setParam(data->record, param, value);
}

// An unbound view still gives a number within the same scheme, rolled from seed 0.
u32 ResortData_Roll(ResortData *data, u32 steps, u32 range) {
  return Bound(data) ? data->funcs->random(data->record, steps, range) : DideDovuvi_RandomFromSeed(0, steps, range);
}

// The two seeds are added, so swapping the views gives the same result: seeds 100 and 23 roll from
// 123 either way. An unbound view adds 0.
u32 ResortData_RollPair(ResortData *data, ResortData *other, u32 steps, u32 range) {
  return DideDovuvi_RandomFromSeed(ResortData_GetParam(data, PARAM_SEED) + ResortData_GetParam(other, PARAM_SEED), steps,
                                   range);
}

// The cast does not look at the type, so the result is a person only for views whose type uses the
// person functions.
DideDovuviPerson *ResortData_GetPerson(ResortData *data) { return data ? (DideDovuviPerson *)data->record : nullptr; }
// This getter and the next two read the view directly and need a non-null one, unlike the wrappers
// above.
u32 ResortData_GetType(ResortData *data) { return data->type; }
u32 ResortData_GetKind(ResortData *data) { return data->kind; }
u32 ResortData_GetIndex(ResortData *data) { return data->index; }
// RESORT_TYPES is one past the last valid type and serves as the answer for no type;
// ResortData_Init tests for it.
u32 ResortData_GetTypeOfKind(u32 kind) { return kind < 8 ? sTypes[kind] : RESORT_TYPES; }
u32 ResortData_GetMakeKind(u32 type) { return type < 4 ? sMakeKindOfType[type] : RESORT_KIND_NONE; }

// ---------------------------------------------------------------- the views' array

static void *RecordOf(const ResortSysSetup *setup, u32 kind, u32 i) {
  // Kinds 0 and 1 both come out of the occupants, as persons and as records. A list absent from
  // the setup, or a kind from 5 up, gives null and so no view.
  switch (kind) {
    case 0: return setup->occupants ? DideDovuviOccupants_GetPerson(setup->occupants, i) : nullptr;
    case 1: return setup->occupants ? DideDovuviOccupants_GetRecord(setup->occupants, i) : nullptr;
    case 2: return setup->list ? DideDovuviPersonList_Get(setup->list, i) : nullptr;
    case 3: return setup->list2 ? DideDovuviPersonList_Get(setup->list2, i) : nullptr;
    case 4: return setup->entries ? DideDovuviEntryList_Get(setup->entries, i) : nullptr;
    default: return nullptr;
  }
}

ResortDatas *ResortDatas_Create(const ResortSysSetup *setup, HeapID heap) {
  // Positions without a record are never written, and the readers test them for null, so the array
  // has to start out zeroed.
  auto *datas = (ResortDatas *)QJL_HeapAlloc(heap, sizeof(ResortDatas), TRUE);
  for (u32 kind = 0; kind < RESORT_KINDS; kind++) {
    if (kind == KIND_LIST2 && !setup->list2) continue;
    u32 first, end;
    KindBounds(kind, &first, &end);
    for (u32 p = first; p < end; p++) {
      // p is the place in the shared array, p - first the place in the kind's own list. For a span
      // of 10 to 18, p = 12 asks for record 2 and stores its view at 12.
      void *record = RecordOf(setup, kind, p - first);
      if (record) datas->views[p] = ResortData_Create(heap, record, kind, p - first);
    }
  }
  return datas;
}

void ResortDatas_Free(ResortDatas *datas) {
  if (!datas) return;
  for (ResortData *view : datas->views)
    if (view) ResortData_Free(view);
  QJL_HeapFree(datas);
}

// The index counts from the kind's first view. The result can be null inside the array as well,
// where no record was found at creation.
ResortData *ResortDatas_Get(ResortDatas *datas, u32 kind, u32 index) {
  u32 first, end;
  KindBounds(kind, &first, &end);
  return first + index < RESORT_VIEWS ? datas->views[first + index] : nullptr;
}

ResortData *ResortDatas_GetByScript(ResortDatas *datas, u32 group, u32 index) {
  // Group 2 joins the two person lists into one run of indexes: DIDE_PERSONS + 3 means entry 3 of
  // the second list. Its place in sKindsOfScript is therefore not read here.
  if (group == SCRIPT_GROUP_LISTS) {
    if (index < DIDE_PERSONS) return ResortDatas_Get(datas, KIND_LIST, index);
    if (index < 2 * DIDE_PERSONS) return ResortDatas_Get(datas, KIND_LIST2, index - DIDE_PERSONS);
    return nullptr;
  }
  return group < 4 ? ResortDatas_Get(datas, sKindsOfScript[group], index) : nullptr;
}

// Compares addresses, not contents, so it finds a view only for the very record it was built on.
ResortData *ResortDatas_FindByPerson(ResortDatas *datas, const void *record) {
  for (ResortData *view : datas->views)
    if (view && view->record == record) return view;
  return nullptr;
}

// Gives the first view in the kind's span whose record is empty, ready to be filled. Positions
// without a view are passed over, and a full kind gives null.
ResortData *ResortDatas_FindEmpty(ResortDatas *datas, u32 kind) {
  u32 first, end;
  KindBounds(kind, &first, &end);
  for (u32 p = first; p < end; p++)
    if (datas->views[p] && ResortData_IsEmpty(datas->views[p])) return datas->views[p];
  return nullptr;
}

// The iterator holds just a place in the kinds list and a place in the array, so the same kinds
// and count must be passed to each ResortDatas_NextIter call. With a count of 0 the first step
// returns null.
ResortDataIter ResortDatas_StartIter(ResortDatas *, const u32 *kinds, u32 count) {
  u32 first = 0, end;
  if (count) KindBounds(kinds[0], &first, &end);
  return {0, (u16)first};
}

ResortData *ResortDatas_NextIter(ResortDatas *datas, ResortDataIter *iter, const u32 *kinds, u32 count) {
  if (iter->pos >= count) return nullptr;
  u32 first, end;
  KindBounds(kinds[iter->pos], &first, &end);
  // The current kind is used up, so the walk moves on by one kind. Spans of 0 to 2 and 5 to 7 give
  // positions 0, 1, 5, 6 and then null.
  if (iter->next < first || iter->next >= end) {
    iter->pos++;
    if (iter->pos >= count) return nullptr;
    KindBounds(kinds[iter->pos], &first, &end);
    iter->next = (u16)first;
    // A kind with no views in the array ends the walk, as a null view does.
    if (first >= end) return nullptr;
  }
  // By now next lies inside a clipped span, so the read stays within the array. A position without
  // a view returns null, which a caller looping until null takes as the end, even if views follow.
  return datas->views[iter->next++];
}

// ---------------------------------------------------------------- slot grids

ResortSlots *ResortSlots_Create(ResortDatas *datas, HeapID heap) {
  auto *slots = (ResortSlots *)QJL_HeapAlloc(heap, sizeof(ResortSlots), TRUE);
  slots->datas = datas;
  ResortSlots_Fill(slots);
  return slots;
}

// The views are only borrowed from datas and stay alive.
void ResortSlots_Free(ResortSlots *slots) {
  if (slots) QJL_HeapFree(slots);
}

void ResortSlots_Fill(ResortSlots *slots) {
  for (ResortSlotRow &row : slots->rows) {
    // Zero cannot mark a free place, since kind 0 with index 0 names a real view. memset writes
    // single bytes, so both markers have to fit in one.
    std::memset(row.index, RESORT_SLOT_EMPTY, sizeof row.index);
    std::memset(row.kind, RESORT_KIND_NONE, sizeof row.kind);
  }
  ResortDataIter it = ResortDatas_StartIter(slots->datas, sKinds, RESORT_KINDS);
  while (ResortData *view = ResortDatas_NextIter(slots->datas, &it, sKinds, RESORT_KINDS)) {
    if (ResortData_IsEmpty(view)) continue;
    const u32 slot = ResortData_GetParam(view, PARAM_SLOT);
    // A record with row 2 and slot 5 lands in rows[2] at place 5. Row 0 is never filled here and
    // stays empty.
    const u32 row = ResortData_GetParam(view, PARAM_ROW);
    // The slot index has eight bits but the grid 64 places: one past it has none.
    if ((row != 1 && row != 2) || slot >= RESORT_SLOTS) continue;
    // The grid keeps kind and index rather than a pointer, and ResortSlots_GetData looks the view
    // up again from them. It is a copy: a record that later changes its row or slot does not move
    // until the grid is written again.
    slots->rows[row].kind[slot] = (u8)view->kind;
    slots->rows[row].index[slot] = (u8)view->index;
  }
}

// A place outside the grid counts as empty, so TRUE alone does not prove that the place exists.
BOOL ResortSlots_IsEmpty(ResortSlots *slots, u32 row, u32 slot) {
  if (row >= RESORT_SLOT_ROWS || slot >= RESORT_SLOTS) return TRUE;
  return slots->rows[row].index[slot] == RESORT_SLOT_EMPTY && slots->rows[row].kind[slot] == RESORT_KIND_NONE;
}

ResortData *ResortSlots_GetData(ResortSlots *slots, u32 row, u32 slot) {
  if (row >= RESORT_SLOT_ROWS || slot >= RESORT_SLOTS) return nullptr;
  const u32 kind = slots->rows[row].kind[slot], index = slots->rows[row].index[slot];
  if (kind == RESORT_KIND_NONE || index == RESORT_SLOT_EMPTY) return nullptr;
  return ResortDatas_Get(slots->datas, kind, index);
}

// Gives the lowest free slot of the row. The row test in the loop is needed because
// ResortSlots_IsEmpty answers TRUE for a bad row, which would otherwise come back as slot 0
// instead of RESORT_NO_SLOT.
u32 ResortSlots_FindEmpty(ResortSlots *slots, u32 row) {
  for (u32 s = 0; row < RESORT_SLOT_ROWS && s < RESORT_SLOTS; s++)
    if (ResortSlots_IsEmpty(slots, row, s)) return s;
  return RESORT_NO_SLOT;
}

}  // namespace QZ_NS
