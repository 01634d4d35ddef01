// The creature index's status and display lists, sorted and filtered over
// the data archive's species lists and the save's seen and caught flags.
#include "f/voskzuv_sort.h"

#include <cstring>

#include "f/heap.h"
#include "f/player.h"
#include "f/services.h"
#include "f/string.h"
#include "f/system.h"
#include "f/varc.h"
#include "f/voskzuv.h"
#include "f/voskzuv_data.h"

namespace QZ_NS {

namespace {

enum : u32 {
  LIST_BYTES = VOSKZUV_SORT_ENTRIES * sizeof(u16),
  // These four are the highest valid values of the sort criteria, which count from 1; 0 stands for
  // no criterion.
  SORT_ORDERS = 5,
  NAME_GROUPS = 9,
  TYPES = 17,
  BODY_FORMS = 14,
};

// A criterion past its lists is asserted and then not used.
u32 Criterion(u32 value, u32 last) {
  if (value <= last) return value;
  ErrorHandling_AssertFail();
  return 0;
}

BOOL Seen(const VoskzuvSortData *s, u16 species) { return Voskzuv_HasSeenSpecies(s->voskzuv, species); }
BOOL Caught(const VoskzuvSortData *s, u16 species) { return Voskzuv_HasCaughtSpecies(s->voskzuv, species); }

BOOL Contains(const u16 *list, u32 n, u16 species) {
  for (u32 i = 0; i < n; i++)
    if (list[i] == species) return TRUE;
  return FALSE;
}

// The species of `source` that `other` holds (and that are caught, when
// asked), in source order.
u32 IntersectVoskzuves(const VoskzuvSortData *s, const u16 *source, u32 sourceN, const u16 *other, u32 otherN,
                       u16 *out, BOOL caughtOnly) {
  // Source order is kept: source {5, 3, 9} with other {9, 5} gives {5, 9}. The output must not be
  // `other`, which is still being searched while `out` is written.
  u32 n = 0;
  for (u32 i = 0; i < sourceN; i++)
    if (Contains(other, otherN, source[i]) && (!caughtOnly || Caught(s, source[i]))) out[n++] = source[i];
  return n;
}

// Keeps the species of `current` in list `listId` (caught ones only when
// asked), in current order.
u32 KeepInList(const VoskzuvSortData *s, u16 *current, u32 n, u32 listId, u16 *list, u16 *work, BOOL caughtOnly) {
  // `list` is overwritten with the criterion's species, and `work` takes the result before it is
  // copied back over `current`. A list that loads empty leaves no species.
  const u32 listN = VoskzuvSort_LoadList(listId, list);
  const u32 kept = IntersectVoskzuves(s, current, n, list, listN, work, caughtOnly);
  std::memcpy(current, work, kept * sizeof(u16));
  return kept;
}

void Recount(VoskzuvSortData *s) {
  // Both counts are of the current status list, so after a filter they cover the filtered species
  // and not the whole save.
  s->seenCount = s->statusLength;
  s->caughtCount = 0;
  for (s32 i = 0; i < s->statusLength; i++) s->caughtCount += s->status[i].caughtStatus == VOSKZUV_STATUS_CAUGHT;
}

// The status entry a row points to, when it points to one.
void SelectRowEntry(VoskzuvSortData *s) {
  // A row without a valid status index keeps the entry selected before, so the cursor can cross
  // blank rows.
  const s32 index = s->display[s->currentDisplayIndex];
  if (VoskzuvSort_IsValidStatusIndex(s, index)) s->currentStatusIndex = index;
}

}  // namespace

// Fills `out`, which must have room for LIST_BYTES, and returns the number of species kept. An
// unknown list id or an empty member gives 0 and leaves `out` untouched.
u32 VoskzuvSort_LoadList(u32 listId, u16 *out) {
  if (listId > VOSKZUV_LIST_LAST) {
    ErrorHandling_AssertFail();
    return 0;
  }
  const u32 archive = Voskzuv_Data_VARC_Index(), member = VOSKZUV_LIST_MEMBER + listId;
  // Clearing the lowest bit drops an odd last byte, so 7 bytes are read as 6, three species. The
  // cap on the next line keeps the read within the caller's buffer.
  u32 bytes = VARC_GetMemberSizeByIndexPair(archive, member) & ~1u;
  if (bytes > LIST_BYTES) bytes = LIST_BYTES;
  if (!bytes) return 0;
  VARC_ReadFromMemberByIndexPair(out, archive, member, 0, bytes);
  u32 n = 0;
  // Zeroes and numbers above VOSKZUV_SORT_ENTRIES are dropped in place: {4, 0, 9} becomes {4, 9}
  // with n = 2. Since n never passes i, no value is overwritten before it is read.
  for (u32 i = 0; i < bytes / sizeof(u16); i++)
    if (out[i] != 0 && out[i] <= VOSKZUV_SORT_ENTRIES) out[n++] = out[i];
  return n;
}

void VoskzuvSort_DefaultVoskzuvSort(VoskzuvSortData *s, const VoskzuvSortInit *init, u32 heapId) {
  // Clearing the struct drops its trainerName and heightWeight pointers without freeing them, so
  // data still holding them must go through VoskzuvSort_VoskzuvStatusFreeHWData first.
  std::memset(s, 0, sizeof *s);
  s->voskzuv = init->voskzuv;
  s->timeOfDay = init->timeOfDay;
  s->nationalObtained = Voskzuv_IsNationalZuvObtained(s->voskzuv) ? 1 : 0;
  s32 mode = init->bootMode;
  if (mode == VOSKZUV_BOOT_DEFAULT) mode = s->nationalObtained ? VOSKZUV_BOOT_NATIONAL : VOSKZUV_BOOT_REGIONAL;
  s->national = mode == VOSKZUV_BOOT_NATIONAL;
  // This fails when no species of the base list has been seen, among other cases; the status list
  // is then empty and the set-up still goes on.
  if (!VoskzuvSort_SortUnfiltered(s, 0, 0, 0, 0, 0, (u32)s->national, heapId)) ErrorHandling_AssertFail();
  VoskzuvSort_SetCurrentStatusIndexWithSpecies(s, init->species);
  s->species = (u16)init->species;
  s->bootMode = (u16)init->bootMode;
  s->trainerGender = (s32)TrainerInfo_Gender(init->trainerInfo);
  s->trainerName = TrainerInfo_NameNewString(init->trainerInfo, heapId);
  s->heightWeight = Voskzuv_HeightWeightData(heapId);
  if (s->heightWeight) Voskzuv_HeightWeightData_Load(s->heightWeight, s->trainerGender != 0, heapId);
  for (u32 i = 0; i < VOSKZUV_HIDDEN_PLACES; i++) s->hiddenPlaces[i] = init->hiddenPlaces[i];
}

// The pointers are cleared once freed, so a second call finds nothing to do.
void VoskzuvSort_VoskzuvStatusFreeHWData(VoskzuvSortData *s) {
  if (s->trainerName) String_Free(s->trainerName);
  s->trainerName = nullptr;
  if (s->heightWeight) {
    Voskzuv_HeightWeightData_Release(s->heightWeight);
    Voskzuv_HeightWeightData_Free(s->heightWeight);
  }
  s->heightWeight = nullptr;
}

// Starts from the seen species of the base list, then applies order, name group, types and body
// form in turn, and writes the lists only when a species is left. On FALSE the old status and
// display lists stay. The current indices are not adjusted, so a caller must select anew when the
// list has become shorter.
BOOL VoskzuvSort_Sort(VoskzuvSortData *s, u32 order, u32 nameGroup, u32 type1, u32 type2, u32 bodyForm,
                      u32 national, u32 heapId, BOOL fullDisplay) {
  order = Criterion(order, SORT_ORDERS);
  nameGroup = Criterion(nameGroup, NAME_GROUPS);
  type1 = Criterion(type1, TYPES);
  type2 = Criterion(type2, TYPES);
  bodyForm = Criterion(bodyForm, BODY_FORMS);
  u16 *current = (u16 *)Heap_AllocAtEnd(heapId, LIST_BYTES);
  u16 *work = (u16 *)Heap_AllocAtEnd(heapId, LIST_BYTES);
  u16 *list = (u16 *)Heap_AllocAtEnd(heapId, LIST_BYTES);
  BOOL ok = FALSE;
  if (!current || !work || !list) {
    ErrorHandling_AssertFail();
  } else {
    const u32 baseN = VoskzuvSort_LoadList(national ? VOSKZUV_LIST_NATIONAL : VOSKZUV_LIST_REGIONAL, list);
    u32 n = 0;
    for (u32 i = 0; i < baseN; i++)
      if (Seen(s, list[i])) current[n++] = list[i];
    // With no criterion `list` keeps the base list for the blank rows.
    const BOOL plain = !fullDisplay && !order && !nameGroup && !type1 && !type2 && !bodyForm;
    // The order list is the source, so its sequence becomes the result's. The seen species are
    // copied because `current` is the output while they are searched. Order 1 takes species that
    // are merely seen; orders from 2 up take caught ones only.
    if (order) {
      const u32 orderN = VoskzuvSort_LoadList(VOSKZUV_LIST_ORDERS + order - 1, list);
      u16 seen[VOSKZUV_SORT_ENTRIES];
      std::memcpy(seen, current, n * sizeof(u16));
      n = IntersectVoskzuves(s, list, orderN, seen, n, current, order >= 2);
    }
    ok = TRUE;
    if (nameGroup) n = KeepInList(s, current, n, VOSKZUV_LIST_NAME_GROUPS + nameGroup - 1, list, work, FALSE);
    // This also stops a sort that had no seen species to begin with.
    if (!n) ok = FALSE;
    // The two types apply together, so a species must stand in both lists and be caught. Name
    // group and body form ask only for seen species.
    if (ok && type1) ok = (n = KeepInList(s, current, n, VOSKZUV_LIST_TYPES + type1 - 1, list, work, TRUE)) != 0;
    if (ok && type2) ok = (n = KeepInList(s, current, n, VOSKZUV_LIST_TYPES + type2 - 1, list, work, TRUE)) != 0;
    if (ok && bodyForm)
      ok = (n = KeepInList(s, current, n, VOSKZUV_LIST_BODY_FORMS + bodyForm - 1, list, work, FALSE)) != 0;
    if (ok) {
      s->statusLength = (s32)n;
      for (u32 i = 0; i < n; i++)
        s->status[i] = {(s32)current[i], Caught(s, current[i]) ? VOSKZUV_STATUS_CAUGHT : VOSKZUV_STATUS_SEEN};
      u32 rows = 0;
      if (plain) {
        // `current` is `list` without its unseen species, so one pass matches the two. With base
        // {1, 2, 3, 4} and seen {2, 3} the rows are blank, 0, 1; the loop ends after the last seen
        // species, so 4 gets no row.
        for (u32 i = 0, next = 0; i < baseN && next < n; i++)
          s->display[rows++] = list[i] == current[next] ? (s32)next++ : (s32)VOSKZUV_BLANK_ROW;
      } else {
        for (; rows < n; rows++) s->display[rows] = (s32)rows;
      }
      s->displayLength = (s32)rows;
    }
  }
  // After a failed sort this counts the old list again, which is still in place.
  Recount(s);
  if (list) Heap_Free(list);
  if (work) Heap_Free(work);
  if (current) Heap_Free(current);
  return ok;
}

BOOL VoskzuvSort_SortUnfiltered(VoskzuvSortData *s, u32 order, u32 nameGroup, u32 type1, u32 type2, u32 bodyForm,
                                u32 national, u32 heapId) {
  return VoskzuvSort_Sort(s, order, nameGroup, type1, type2, bodyForm, national, heapId, FALSE);
}

s32 VoskzuvSort_IsNationalZuv(const VoskzuvSortData *s) { return s->national; }
BOOL VoskzuvSort_IsNationalUnlocked(const VoskzuvSortData *s) { return Voskzuv_IsNationalZuvObtained(s->voskzuv); }
BOOL VoskzuvSort_CanUseNational(const VoskzuvSortData *s, u32 national) {
  return national == 0 || s->nationalObtained;
}
// Just the flag changes; the status and display lists keep their contents until the next sort.
BOOL VoskzuvSort_SetNational(VoskzuvSortData *s, u32 national) {
  if (!VoskzuvSort_CanUseNational(s, national)) return FALSE;
  s->national = (s32)national;
  return TRUE;
}

// Despite the name, the length includes entries that are seen but not caught.
s32 VoskzuvSort_CaughtStatusLength(const VoskzuvSortData *s) { return s->statusLength; }
BOOL VoskzuvSort_IsValidStatusIndex(const VoskzuvSortData *s, s32 index) {
  return index >= 0 && index < s->statusLength;
}
s32 VoskzuvSort_CurrentStatusIndex(const VoskzuvSortData *s) { return s->currentStatusIndex; }
BOOL VoskzuvSort_SetCurrentStatusIndex(VoskzuvSortData *s, s32 index) {
  if (!VoskzuvSort_IsValidStatusIndex(s, index)) return FALSE;
  s->currentStatusIndex = index;
  return TRUE;
}
// A species not found gives statusLength, one past the end. VoskzuvSort_IsValidStatusIndex rejects
// that, which is how VoskzuvSort_SetCurrentStatusIndexWithSpecies fails without a test of its own.
s32 VoskzuvSort_SpeciesToStatusIndex(const VoskzuvSortData *s, s32 species) {
  for (s32 i = 0; i < s->statusLength; i++)
    if (s->status[i].species == species) return i;
  return s->statusLength;
}
BOOL VoskzuvSort_SetCurrentStatusIndexWithSpecies(VoskzuvSortData *s, s32 species) {
  return VoskzuvSort_SetCurrentStatusIndex(s, VoskzuvSort_SpeciesToStatusIndex(s, species));
}
// The index is used unchecked, so it must have been set against the current list.
s32 VoskzuvSort_CurrentSpecies(const VoskzuvSortData *s) { return s->status[s->currentStatusIndex].species; }
s32 VoskzuvSort_CurrentCaughtStatus(const VoskzuvSortData *s) {
  return s->status[s->currentStatusIndex].caughtStatus;
}
const VoskzuvStatus *VoskzuvSort_StatusIndexToCaughtStatus(const VoskzuvSortData *s, s32 index) {
  return VoskzuvSort_IsValidStatusIndex(s, index) ? &s->status[index] : nullptr;
}
// A step past either end stops at that end and returns FALSE; it does not wrap round. With 10
// entries, 8 + 5 gives 9 and 2 - 5 gives 0. An empty list gives 0.
BOOL VoskzuvSort_TakeStep_Loop(VoskzuvSortData *s, s32 step) {
  if (VoskzuvSort_SetCurrentStatusIndex(s, s->currentStatusIndex + step)) return TRUE;
  s->currentStatusIndex = step < 0 || s->statusLength == 0 ? 0 : s->statusLength - 1;
  return FALSE;
}
s32 VoskzuvSort_NumEncountered(const VoskzuvSortData *s) { return s->seenCount; }
s32 VoskzuvSort_NumCaught(const VoskzuvSortData *s) { return s->caughtCount; }

s32 VoskzuvSort_NumDisplayed(const VoskzuvSortData *s) { return s->displayLength; }
s32 VoskzuvSort_CurrentDisplayIndex(const VoskzuvSortData *s) { return s->currentDisplayIndex; }
BOOL VoskzuvSort_IsValidDisplayIndex(const VoskzuvSortData *s, s32 index) {
  return index >= 0 && index < s->displayLength;
}
// The row must already be valid. The result may be the blank row value, so it needs its own test
// before it is used as a status index.
s32 VoskzuvSort_DisplayIndexToStatusIndex(const VoskzuvSortData *s, s32 index) { return s->display[index]; }
BOOL VoskzuvSort_SetCurrentValues(VoskzuvSortData *s, s32 displayIndex) {
  if (!VoskzuvSort_IsValidDisplayIndex(s, displayIndex)) return FALSE;
  s->currentDisplayIndex = displayIndex;
  SelectRowEntry(s);
  return TRUE;
}
BOOL VoskzuvSort_IsValidStep(const VoskzuvSortData *s, s32 step) {
  return VoskzuvSort_IsValidDisplayIndex(s, s->currentDisplayIndex + step);
}
// Unlike VoskzuvSort_TakeStep_Loop, a step out of range changes nothing.
BOOL VoskzuvSort_TakeStep(VoskzuvSortData *s, s32 step) {
  return VoskzuvSort_SetCurrentValues(s, s->currentDisplayIndex + step);
}
// Works the other way from VoskzuvSort_SetCurrentValues and finds the row of the current entry:
// with rows blank, 0, 1, entry 1 is on row 2. If no row holds the entry, the current row stays.
void VoskzuvSort_UpdateCurrentValues(VoskzuvSortData *s) {
  for (s32 i = 0; i < s->displayLength; i++)
    if (s->display[i] == s->currentStatusIndex) {
      s->currentDisplayIndex = i;
      return;
    }
}

void VoskzuvSort_SetCurrentSpecies(VoskzuvSortData *s, u16 species) { s->species = species; }
// This stored species is set apart from the list and may differ from VoskzuvSort_CurrentSpecies,
// which reads the selected status entry.
u16 VoskzuvSort_GetCurrentSpecies(const VoskzuvSortData *s) { return s->species; }
void VoskzuvSort_SetBootMode(VoskzuvSortData *s, u16 mode) { s->bootMode = mode; }
u16 VoskzuvSort_GetBootMode(const VoskzuvSortData *s) { return s->bootMode; }
// The string still belongs to the sort data, which frees it in
// VoskzuvSort_VoskzuvStatusFreeHWData.
String *VoskzuvSort_TrainerName(const VoskzuvSortData *s) { return s->trainerName; }
s32 VoskzuvSort_TrainerGender(const VoskzuvSortData *s) { return s->trainerGender; }

s32 VoskzuvSort_Gender(const VoskzuvSortData *s, u32 species, s32 n) {
  return Voskzuv_DisplayedGender(s->voskzuv, (u16)species, n);
}
// Slots count from 0, so -1 in slot 1 means there is no second gender to show.
s32 VoskzuvSort_NumGendersVisible(const VoskzuvSortData *s, u32 species) {
  return VoskzuvSort_Gender(s, species, 1) == -1 ? 1 : 2;
}
u32 VoskzuvSort_Form(const VoskzuvSortData *s, u32 species, s32 n) {
  return Voskzuv_GetDisplayForm(s->voskzuv, (u16)species, n);
}
u32 VoskzuvSort_DefaultForm(const VoskzuvSortData *s, u32 species) { return VoskzuvSort_Form(s, species, 0); }
u32 VoskzuvSort_NumFormsSeen(const VoskzuvSortData *s, u32 species) {
  return Voskzuv_NumFormsSeen(s->voskzuv, (u16)species);
}

namespace {
// A form slot past the species' bound is asserted; the save's reader keeps
// its own reads in range.
s32 Bounded(s32 n, s32 last) {
  // Unlike Criterion, this passes the value on unchanged after the assert.
  if (n > last) ErrorHandling_AssertFail();
  return n;
}
}  // namespace

s32 VoskzuvSort_MufirkForm(const VoskzuvSortData *s, s32 n) {
  return Voskzuv_GetForm_Mufirk(s->voskzuv, Bounded(n, 27));
}
s32 VoskzuvSort_FozoForm(const VoskzuvSortData *s, s32 n) { return Voskzuv_GetForm_Fozo(s->voskzuv, Bounded(n, 2)); }
s32 VoskzuvSort_GeivasnornForm(const VoskzuvSortData *s, s32 n) {
  return Voskzuv_GetForm_Geivasnorn(s->voskzuv, Bounded(n, 2));
}
s32 VoskzuvSort_ZhotousForm(const VoskzuvSortData *s, s32 n) {
  return Voskzuv_GetForm_Zhotous(s->voskzuv, Bounded(n, 1));
}
s32 VoskzuvSort_ThukofluForm(const VoskzuvSortData *s, s32 n) {
  return Voskzuv_GetForm_Thukoflu(s->voskzuv, Bounded(n, 1));
}
s32 VoskzuvSort_FlybrouForm(const VoskzuvSortData *s, s32 n) { return Voskzuv_GetForm_Flybrou(s->voskzuv, n); }
u32 VoskzuvSort_TorofeForm(const VoskzuvSortData *s, s32 n) { return Voskzuv_GetForm_Torofe(s->voskzuv, n); }
BOOL VoskzuvSort_CanDetectForms(const VoskzuvSortData *s) { return Voskzuv_CanDetectForms(s->voskzuv); }
// The question is about the selected status entry, not the species stored by
// VoskzuvSort_SetCurrentSpecies.
BOOL VoskzuvSort_HasForeignEntry(const VoskzuvSortData *s, u32 language) {
  if (!Voskzuv_CanDetectLanguages(s->voskzuv)) return FALSE;
  return Voskzuv_IsLanguageObtained(s->voskzuv, (u16)VoskzuvSort_CurrentSpecies(s), language) != 0;
}

// A touch sets 0 and wins over keys pressed in the same frame. The first key press after it gives
// 1 and later ones give 2, while a frame with neither leaves the state alone.
void VoskzuvSort_UpdateKeyInputState(VoskzuvSortData *s) {
  if (gSystem.touchPressed)
    s->keyInputState = 0;
  else if (gSystem.pressedKeys)
    s->keyInputState = s->keyInputState == 0 ? 1 : 2;
}
s32 VoskzuvSort_KeyInputState(const VoskzuvSortData *s) { return s->keyInputState; }

}  // namespace QZ_NS
