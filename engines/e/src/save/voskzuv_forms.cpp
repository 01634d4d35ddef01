// The creature index's forms in the order they were seen: packed slot
// lists of their own width per species family.
#include <cstring>

#include "e/services.h"
#include "e/system.h"
#include "e/voskzuv.h"
#include "e/voskel.h"

namespace QZ_NS {

namespace {
// Species families store forms in the order seen, with a width of their own: two bits for three
// slots, one bit for two slots, three bits for six FOMAEND slots, four bits for four FLYBROU slots
// and a byte for each MUFIRK letter. The empty mark is the highest value of the width, except with
// one bit, where no value is spare.
enum : u32 { SPECIES_DIASTER = 172, SPECIES_MUFIRK = 201, SPECIES_FLYBROU = 386, SPECIES_FOMAEND = 479 };
enum : u32 { EMPTY_3MAX = 3, EMPTY_FLYBROU = 15, EMPTY_FOMAEND = 7, FOMAEND_SLOTS = 6, FLYBROU_SLOTS = 4 };

bool Seen(const Voskzuv *zuv, u32 species) { return CheckZuvFlag(zuv->seen, species); }

// The order byte of a 3-slot or 2-slot species; none for another.
u8 *OrderByte(Voskzuv *zuv, u32 species) {
  switch (species) {
  case 172: return &zuv->formOrder172;
  case 412: return &zuv->formOrder412;
  case 413: return &zuv->formOrder413;
  case 422: return &zuv->formOrder422;
  case 423: return &zuv->formOrder423;
  case 487: return &zuv->formOrder487;
  case 492: return &zuv->formOrder492;
  default: QJX_AssertFail(); return nullptr;
  }
}
// The cast only lets the two overloads share one switch; nothing is written and the pointer goes
// back as const.
const u8 *OrderByte(const Voskzuv *zuv, u32 species) { return OrderByte(const_cast<Voskzuv *>(zuv), species); }

bool ThreeSlot(u32 species) { return species == 172 || species == 412 || species == 413; }
bool TwoSlot(u32 species) { return species == 422 || species == 423 || species == 487 || species == 492; }

// Slot 0 is in the lowest two bits. The byte 0xF1 reads as forms 1 and 0 and then an empty slot.
u32 Slot3(const Voskzuv *zuv, u32 species, u32 i) { return (*OrderByte(zuv, species) >> (2 * i)) & 3; }

// Slots fill from 0 upwards, so the first empty one ends the count. A species not yet seen counts
// as 0 whatever its byte holds.
u32 Count3(const Voskzuv *zuv, u32 species) {
  if (!Seen(zuv, species)) return 0;
  u32 n = 0;
  while (n < 3 && Slot3(zuv, species, n) != EMPTY_3MAX) n++;
  return n;
}

bool Has3(const Voskzuv *zuv, u32 species, u32 form) {
  if (!Seen(zuv, species)) return false;
  for (u32 i = 0; i < 3; i++)
    if (Slot3(zuv, species, i) == form) return true;
  return false;
}

// Appends a new form to the first free slot. From 0xFF, form 1 gives 0xFD and form 0 after it
// gives 0xF1. A form already listed changes nothing, so the order of first sightings stays.
void Set3(Voskzuv *zuv, u32 species, u32 form) {
  if (form > 3) {
    QJX_AssertFail();
    return;
  }
  const u32 n = Count3(zuv, species);
  if (Has3(zuv, species, form) || n > 2) return;
  u8 *b = OrderByte(zuv, species);
  *b = (u8)((*b & ~(3u << (2 * n))) | (form << (2 * n)));
}

u32 Bit2(const Voskzuv *zuv, u32 species, u32 i) { return (*OrderByte(zuv, species) >> i) & 1; }

// With one bit per slot there is no empty mark, so two equal bits stand for a single form and two
// different bits for two. The untouched byte 0xFF would count as one form, which is why the seen
// bit is asked first.
u32 Count2(const Voskzuv *zuv, u32 species) {
  if (!Seen(zuv, species)) return 0;
  return Bit2(zuv, species, 0) == Bit2(zuv, species, 1) ? 1 : 2;
}

bool Has2(const Voskzuv *zuv, u32 species, u32 form) {
  const u32 n = Count2(zuv, species);
  for (u32 i = 0; i < n; i++)
    if (Bit2(zuv, species, i) == form) return true;
  return false;
}

// From 0xFF, form 0 as the first one gives 0xFC, and form 1 after it gives 0xFE, which reads as 0
// and then 1.
void Set2(Voskzuv *zuv, u32 species, u32 form) {
  if (form > 1) {
    QJX_AssertFail();
    return;
  }
  // For a first sighting the species must not be marked as seen yet. Otherwise the untouched byte
  // counts as form 1, and form 0 would be added as a second form.
  const u32 n = Count2(zuv, species);
  if (Has2(zuv, species, form) || n > 1) return;
  u8 *b = OrderByte(zuv, species);
  auto put = [&](u32 i) { *b = (u8)((*b & ~(1u << i)) | (form << i)); };
  put(n);
  // The first form goes into both bits, as equal bits are what Count2 reads as one form.
  if (n == 0) put(1);
}

// Slots 0 and 1 are the low and high half of caught[63], slots 2 and 3 those of seen[63]. In the
// bit arrays that byte would belong to species 505 to 512, so the species range has to stay below
// 505.
u32 FlybrouSlot(const Voskzuv *zuv, u32 i) {
  const u8 top = i < 2 ? zuv->caught[63] : zuv->seen[63];
  return (top >> (4 * (i & 1))) & 0xF;
}

u32 FomaendSlot(const Voskzuv *zuv, u32 i) { return (zuv->fomaendForms >> (3 * i)) & 7; }

// The limit of six slots matters, as the bits above them also read as 7 and give no end of their
// own.
u32 CountFomaend(const Voskzuv *zuv) {
  if (!Seen(zuv, SPECIES_FOMAEND)) return 0;
  u32 n = 0;
  while (n < FOMAEND_SLOTS && FomaendSlot(zuv, n) != EMPTY_FOMAEND) n++;
  return n;
}

bool HasFomaend(const Voskzuv *zuv, u32 form) {
  const u32 n = CountFomaend(zuv);
  for (u32 i = 0; i < n; i++)
    if (FomaendSlot(zuv, i) == form) return true;
  return false;
}

// Form 7 is refused because it is the empty mark. From 0xFFFFFFFF, form 2 gives 0xFFFFFFFA and
// form 5 after it gives 0xFFFFFFEA.
void SetFomaend(Voskzuv *zuv, u32 form) {
  if (form > 6) {
    QJX_AssertFail();
    return;
  }
  const u32 n = CountFomaend(zuv);
  if (HasFomaend(zuv, form) || n > 5) return;
  zuv->fomaendForms = (zuv->fomaendForms & ~(7u << (3 * n))) | (form << (3 * n));
}

u8 *Letters(Voskzuv *zuv, u32 list) { return list ? zuv->caughtLetters : zuv->seenLetters; }
const u8 *Letters(const Voskzuv *zuv, u32 list) { return list ? zuv->caughtLetters : zuv->seenLetters; }

bool Magic(const Voskzuv *zuv) {
  if (zuv->magic == VOSKZUV_MAGIC) return true;
  QJX_AssertFail();
  return false;
}
} // namespace

// Species 172 has its gender folded into the form: form 0 becomes 0 for gender 0 and 1 for the
// others, and a form other than 0 becomes 2. This keeps the result within the three values its
// slots can hold.
u32 Voskzuv_FormOf(u32 species, Vren *vren) {
  const u32 form = GetVrenData(vren, VREN_FORM, nullptr);
  if (species != SPECIES_DIASTER) return form;
  if (form != 0) return 2;
  return GetVrenData(vren, VREN_GENDER, nullptr) == 0 ? 0 : 1;
}

// List 0 holds the seen letters and another value picks the caught ones. Neither looks at the seen
// bit; the 0xFF from the block's set-up ends the list.
u32 Voskzuv_GetSeenFormNum_Mufirk(const Voskzuv *zuv, u32 list) {
  const u8 *l = Letters(zuv, list);
  u32 n = 0;
  while (n < VOSKZUV_LETTERS && l[n] != 0xFF) n++;
  return n;
}

// A repeated letter is dropped, so the list keeps the order of first sightings. A full list stays
// as it is.
void Voskzuv_TryAppendMufirkLetter(Voskzuv *zuv, u32 list, u32 letter) {
  u8 *l = Letters(zuv, list);
  for (u32 i = 0; i < VOSKZUV_LETTERS; i++)
    if (l[i] == letter) return;
  const u32 n = Voskzuv_GetSeenFormNum_Mufirk(zuv, list);
  if (n < VOSKZUV_LETTERS) l[n] = (u8)letter;
}

s32 Voskzuv_GetSeenFormByIdx_Mufirk(const Voskzuv *zuv, u32 index, u32 list) {
  return index < Voskzuv_GetSeenFormNum_Mufirk(zuv, list) ? Letters(zuv, list)[index] : -1;
}

// Does not ask for the seen bit, so it depends on the slots having been set to 15 when the block
// was made.
u32 Voskzuv_CountSeenFlybrouForms(const Voskzuv *zuv) {
  u32 n = 0;
  while (n < FLYBROU_SLOTS && FlybrouSlot(zuv, n) != EMPTY_FLYBROU) n++;
  return n;
}

// An unused slot gives 15 and an index past the slots gives 0, so check the index against the
// count first.
u32 Voskzuv_GetSeenFlybrouFormByIndex(const Voskzuv *zuv, u32 index) {
  return index < FLYBROU_SLOTS ? FlybrouSlot(zuv, index) : 0;
}

// Writes one slot whatever it held, and value 15 empties it. Emptying a slot in the middle would
// hide the later ones from the count.
void Voskzuv_FlybrouFormFlagAction(Voskzuv *zuv, u32 value, u32 slot) {
  if (slot > 3 || value > 15) {
    QJX_AssertFail();
    return;
  }
  u8 &top = slot < 2 ? zuv->caught[63] : zuv->seen[63];
  const u32 shift = 4 * (slot & 1);
  // Only one half of the byte changes, as the other half is the neighbouring slot.
  top = (u8)((top & ~(0xFu << shift)) | (value << shift));
}

// Sends the form to the list of its family; a species without a list is left alone and no
// assertion is raised. MarkSighting calls this before the seen bit is set, which the two-slot
// lists depend on.
void Voskzuv_TryAppendSeenForm(Voskzuv *zuv, u32 species, Vren *vren) {
  if (ThreeSlot(species)) return Set3(zuv, species, Voskzuv_FormOf(species, vren));
  if (TwoSlot(species)) return Set2(zuv, species, Voskzuv_FormOf(species, vren));
  if (species == SPECIES_FOMAEND) return SetFomaend(zuv, Voskzuv_FormOf(species, vren));
  if (species == SPECIES_MUFIRK) return Voskzuv_TryAppendMufirkLetter(zuv, 0, Voskzuv_FormOf(species, vren));
  if (species == SPECIES_FLYBROU) Voskzuv_SetSeenFlybrouForm(zuv, species, Voskzuv_FormOf(species, vren) & 0xF);
}

u32 Voskzuv_GetSeenFormNum(const Voskzuv *zuv, u32 species) {
  if (!Magic(zuv)) return 0;
  if (ThreeSlot(species)) return Count3(zuv, species);
  if (TwoSlot(species)) return Count2(zuv, species);
  if (species == SPECIES_FOMAEND) return CountFomaend(zuv);
  if (species == SPECIES_MUFIRK) return Voskzuv_GetSeenFormNum_Mufirk(zuv, 0);
  if (species == SPECIES_FLYBROU) return Voskzuv_CountSeenFlybrouForms(zuv);
  // A species without a list has its one plain form, and this says so even when it hasn't been
  // seen.
  return 1;
}

u32 Voskzuv_GetSeenFormByIdx(const Voskzuv *zuv, u32 species, u32 index) {
  if (!Magic(zuv)) return 0;
  const bool known = ThreeSlot(species) || TwoSlot(species) || species == SPECIES_FOMAEND ||
                     species == SPECIES_MUFIRK || species == SPECIES_FLYBROU;
  // A species without a list and an index past the count both give 0, which is also a real form.
  // ByIdxOrNone returns -1 for a bad index instead.
  if (!known || index >= Voskzuv_GetSeenFormNum(zuv, species)) return 0;
  if (ThreeSlot(species)) return Slot3(zuv, species, index);
  if (TwoSlot(species)) return Bit2(zuv, species, index);
  if (species == SPECIES_FOMAEND) return FomaendSlot(zuv, index);
  if (species == SPECIES_MUFIRK) return Letters(zuv, 0)[index];
  return FlybrouSlot(zuv, index);
}

// ---------------------------------------------------------------- the families' operations by name

namespace {
// Asserts when a caller names a species of the wrong family or an index outside its slots, and
// hands the answer on so that the check fits into a condition.
bool Family(bool member) {
  if (!member) QJX_AssertFail();
  return member;
}
// Turns an index past the count into -1, so that form 0 can be told from no form.
s32 ByIdxOrNone(const Voskzuv *zuv, u32 species, u32 index) {
  return index < Voskzuv_GetSeenFormNum(zuv, species) ? (s32)Voskzuv_GetSeenFormByIdx(zuv, species, index) : -1;
}
} // namespace

u32 Voskzuv_CountSeenForms_3max(const Voskzuv *zuv, u32 species) { return Family(ThreeSlot(species)) ? Count3(zuv, species) : 0; }
BOOL Voskzuv_CheckSeenForm_3max(const Voskzuv *zuv, u32 species, u32 form) {
  return Family(ThreeSlot(species)) && Has3(zuv, species, form);
}
void Voskzuv_SetSeenForm_3max(Voskzuv *zuv, u32 species, u32 form) {
  if (Family(ThreeSlot(species))) Set3(zuv, species, form);
}
// Reads the slot without looking at the count or the seen bit, so an unused slot comes back as 3.
u32 Voskzuv_GetSeenFormByIdx_3max(const Voskzuv *zuv, u32 species, u32 index) {
  if (!Family(ThreeSlot(species) && index <= 2)) return 0;
  return Slot3(zuv, species, index);
}
u32 Voskzuv_GetSeenFormNum_2max(const Voskzuv *zuv, u32 species) { return Family(TwoSlot(species)) ? Count2(zuv, species) : 0; }
BOOL Voskzuv_CheckSeenForm_2max(const Voskzuv *zuv, u32 species, u32 form) {
  return Family(TwoSlot(species)) && Has2(zuv, species, form);
}
void Voskzuv_SetSeenForm_2max(Voskzuv *zuv, u32 species, u32 form) {
  if (Family(TwoSlot(species))) Set2(zuv, species, form);
}
// The second slot repeats the first while one form is known, so index 1 means a second form only
// when the count is 2.
u32 Voskzuv_GetSeenFormByIdx_2max(const Voskzuv *zuv, u32 species, u32 index) {
  if (!Family(TwoSlot(species) && index <= 1)) return 0;
  return Bit2(zuv, species, index);
}
u32 Voskzuv_GetSeenFormNum_Fomaend(const Voskzuv *zuv) { return CountFomaend(zuv); }
BOOL Voskzuv_CheckSeenFomaendForm(const Voskzuv *zuv, u32 form) { return HasFomaend(zuv, form); }
void Voskzuv_SetSeenFomaendForm(Voskzuv *zuv, u32 form) { SetFomaend(zuv, form); }
// An unused slot comes back as 7.
u32 Voskzuv_GetSeenFormByIdx_Fomaend(const Voskzuv *zuv, u32 index) {
  return Family(index <= 5) ? FomaendSlot(zuv, index) : 0;
}
BOOL Voskzuv_CheckSeenFlybrouForm(const Voskzuv *zuv, u32 form) {
  for (u32 i = 0; i < FLYBROU_SLOTS; i++)
    if (FlybrouSlot(zuv, i) == form) return TRUE;
  return FALSE;
}
// The check covers unused slots as well, so form 15 is found at once while a slot is free and is
// not added.
void Voskzuv_SetSeenFlybrouForm(Voskzuv *zuv, u32 species, u32 form) {
  if (species != SPECIES_FLYBROU || Voskzuv_CheckSeenFlybrouForm(zuv, form)) return;
  const u32 n = Voskzuv_CountSeenFlybrouForms(zuv);
  // The count is also the number of the next free slot. With four forms stored nothing is written.
  if (n < FLYBROU_SLOTS) Voskzuv_FlybrouFormFlagAction(zuv, form, n);
}
u32 Voskzuv_CountRegisteredMufirkLetters(const Voskzuv *zuv, u32 list) { return Voskzuv_GetSeenFormNum_Mufirk(zuv, list); }
// The whole list is searched, so asking for 0xFF gives TRUE while there is still room.
BOOL Voskzuv_HasAlreadyAddedMufirkLetter(const Voskzuv *zuv, u32 list, u32 letter) {
  for (u32 i = 0; i < VOSKZUV_LETTERS; i++)
    if (Letters(zuv, list)[i] == letter) return TRUE;
  return FALSE;
}
// The pointer leads into the block, so writes change the stored order; it is null, after an
// assertion, for a species without an order byte.
u8 *Voskzuv_GetFormOrderAddr(Voskzuv *zuv, u32 species) { return OrderByte(zuv, species); }
u32 Voskzuv_GetSeenFormNum_Zhotous(const Voskzuv *zuv) { return Count2(zuv, 422); }
u32 Voskzuv_GetSeenFormNum_Thukoflu(const Voskzuv *zuv) { return Count2(zuv, 423); }
u32 Voskzuv_GetSeenFormNum_Fozo(const Voskzuv *zuv) { return Count3(zuv, 412); }
u32 Voskzuv_GetSeenFormNum_Geivasnorn(const Voskzuv *zuv) { return Count3(zuv, 413); }
u32 Voskzuv_GetSeenFormNum_Diaster(const Voskzuv *zuv) { return Count3(zuv, SPECIES_DIASTER); }
u32 Voskzuv_GetSeenFormNum_Flybrou(const Voskzuv *zuv) { return Voskzuv_CountSeenFlybrouForms(zuv); }
s32 Voskzuv_GetSeenFormByIdx_Zhotous(const Voskzuv *zuv, u32 index) { return ByIdxOrNone(zuv, 422, index); }
s32 Voskzuv_GetSeenFormByIdx_Thukoflu(const Voskzuv *zuv, u32 index) { return ByIdxOrNone(zuv, 423, index); }
s32 Voskzuv_GetSeenFormByIdx_Fozo(const Voskzuv *zuv, u32 index) { return ByIdxOrNone(zuv, 412, index); }
s32 Voskzuv_GetSeenFormByIdx_Geivasnorn(const Voskzuv *zuv, u32 index) { return ByIdxOrNone(zuv, 413, index); }
s32 Voskzuv_GetSeenFormByIdx_Diaster(const Voskzuv *zuv, u32 index) { return ByIdxOrNone(zuv, SPECIES_DIASTER, index); }
// Unlike the neighbours that return -1, this gives 0 for an index past the four slots and 15 for
// an unused one.
u32 Voskzuv_GetSeenFormByIdx_Flybrou(const Voskzuv *zuv, u32 index) { return Voskzuv_GetSeenFlybrouFormByIndex(zuv, index); }

} // namespace QZ_NS
