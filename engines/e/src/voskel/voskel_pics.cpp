// Creature pictures: six files a species in the plain archives, the form
// species' files in their own archives by the clamped form; the height
// byte of each picture; the per-species picture record; trainer pictures.
#include "e/voskel_pics.h"

#include <cstring>

#include "e/species_data.h"
#include "e/trainer_data.h"
#include "e/varc.h"
#include "e/voskel.h"
#include "e/voskel_create.h"
#include "e/voskpic.h"

namespace QZ_NS {

namespace {

// Works out which archive and members hold a creature's or trainer's picture and palette, and
// reads the height byte and the per-species record. Species, gender, form and the rest come from
// the caller or from FactsOf, which gathers them from a boxed creature. Fill and Height clamp the
// form, look the species up in a form table and otherwise use plain arithmetic on the species
// number. The tables and ClampVoskpicForm depend on each other, since the clamp's highest form
// keeps a computed member inside its species' own range.
enum : u32 { SPECIES_EGG = 494, SPECIES_MANAPHY_EGG = 495, SPECIES_SPOTS = 327, FEMALE = 1, SET_QK = 1 };

// One row per species with form files. The modes choose the formula in CharOf and PlttOf, where v
// is the view, f the clamped form and s 1 for shiny, else 0.
struct FormFiles {
  u16 species;
  s16 charBase;
  u8 charMode;  // 0: v/2 + base + 2f; 1: 2v + base + f; 2: v + base + f; 3: base + f; 4: base
  s16 plttBase;
  u8 plttMode;  // 0: s + base; 1: 4s + base + f; 2: s + base + 2f; 3: 2s + base + f; 4: base + f; 5: base
};

// The main set's form pictures (archive 114).
constexpr FormFiles kMain[] = {
    {201, 8, 0, 160, 0},   {351, 64, 1, 162, 1},  {386, 0, 0, 158, 0},   {412, 72, 0, 170, 2},
    {413, 78, 0, 176, 2},  {421, 92, 2, 190, 3},  {422, 84, 2, 182, 2},  {423, 88, 2, 186, 2},
    {493, 96, 0, 194, 2},  {494, 132, 3, 230, 4}, {495, 132, 4, 230, 5}, {492, 134, 0, 232, 2},
    {479, 138, 0, 236, 2}, {487, 150, 0, 248, 2}, {172, 154, 0, 252, 2},
};
// The earlier pair's (archive 195) palettes of its form species.
constexpr FormFiles kQk[] = {
    {201, 8, 0, 136, 0},   {351, 64, 1, 138, 1},  {386, 0, 0, 134, 0},   {412, 72, 0, 146, 2},
    {413, 78, 0, 152, 2},  {421, 92, 2, 166, 3},  {422, 84, 2, 158, 2},  {423, 88, 2, 162, 2},
    {493, 96, 0, 170, 2},  {494, 132, 3, 206, 4}, {495, 132, 4, 206, 5},
};
// The heights' form members (archive 117): as the main pictures' but for
// the last four species.
constexpr FormFiles kHeights[] = {
    {201, 8, 0, 0, 5},   {351, 64, 1, 0, 5},  {386, 0, 0, 0, 5},   {412, 72, 0, 0, 5},  {413, 78, 0, 0, 5},
    {421, 92, 2, 0, 5},  {422, 84, 2, 0, 5},  {423, 88, 2, 0, 5},  {493, 96, 0, 0, 5},  {494, 132, 3, 0, 5},
    {495, 132, 4, 0, 5}, {492, 136, 0, 0, 5}, {479, 140, 0, 0, 5}, {487, 152, 0, 0, 5}, {172, 156, 0, 0, 5},
};

template <size_t N> const FormFiles *Find(const FormFiles (&table)[N], u32 species) {
  for (const FormFiles &f : table)
    if (f.species == species) return &f;
  return nullptr;
}

// With views 0 and 2 the members of a species sit side by side. For 201 form 5, view 2 is 1 + 8 +
// 10 = 19; its 28 forms fill 8 to 63, and 351 starts at 64. Mode 4 ignores view and form.
u16 CharOf(const FormFiles &f, u32 view, u32 form) {
  switch (f.charMode) {
  case 0: return (u16)(view / 2 + f.charBase + 2 * form);
  case 1: return (u16)(2 * view + f.charBase + form);
  case 2: return (u16)(view + f.charBase + form);
  case 3: return (u16)(f.charBase + form);
  default: return (u16)f.charBase;
  }
}
// In mode 0 all forms share one pair: 201 uses 160, or 161 when shiny. Mode 1 puts four normal
// palettes before four shiny ones, so shiny 351 in form 2 is 4 + 162 + 2 = 168.
u16 PlttOf(const FormFiles &f, u32 shiny, u32 form) {
  switch (f.plttMode) {
  case 0: return (u16)(shiny + f.plttBase);
  case 1: return (u16)(4 * shiny + f.plttBase + form);
  case 2: return (u16)(shiny + f.plttBase + 2 * form);
  case 3: return (u16)(2 * shiny + f.plttBase + form);
  case 4: return (u16)(f.plttBase + form);
  default: return (u16)f.plttBase;
  }
}

// Each species has four pictures and then two palettes. Species 25 starts at 150: view 2 is 152
// for a female and 153 for any other gender, and the shiny palette is 155.
void Plain(VoskpicTemplate *out, u32 archive, u32 species, u32 gender, u32 view, u32 shiny) {
  out->archiveId = (u16)archive;
  out->charMember = (u16)(species * 6 + view + (gender == FEMALE ? 0 : 1));
  out->plttMember = (u16)(species * 6 + 4 + shiny);
}

void Fill(VoskpicTemplate *out, bool qk, u16 species, u8 gender, u8 view, u8 shiny, u8 form, u32 personality) {
  std::memset(out, 0, sizeof *out);
  // Shiny is cut to 0 or 1 because the palette formulas multiply and add it.
  const u32 f = ClampVoskpicForm(species, form), s = shiny ? 1 : 0;
  const FormFiles *main = Find(kMain, species);
  const FormFiles *qkForm = qk ? Find(kQk, species) : nullptr;
  // The second set has no form rows for 172, 479, 487 and 492. Their form 0 comes from that set's
  // plain archive and their other forms from the main form archive, so 479 form 2 is the same
  // picture in both sets.
  if (qk && qkForm) {
    out->archiveId = VOSKPIC_QK_FORMS_ARCHIVE;
    out->charMember = CharOf(*qkForm, view, f);
    out->plttMember = PlttOf(*qkForm, s, f);
  } else if (qk && main && f == 0) {
    Plain(out, VOSKPIC_QK_ARCHIVE, species, gender, view, s);
  } else if (main) {
    out->archiveId = VOSKPIC_FORMS_ARCHIVE;
    out->charMember = CharOf(*main, view, f);
    out->plttMember = PlttOf(*main, s, f);
  } else {
    Plain(out, qk ? VOSKPIC_QK_ARCHIVE : VOSKPIC_ARCHIVE, species, gender, view, s);
  }
  // Only the front of species 327 carries the personality; for the rest both fields stay 0 from
  // the memset.
  if (species == SPECIES_SPOTS && view == VOSKPIC_VIEW_FRONT) {
    out->spotMarker = SPECIES_SPOTS;
    out->personality = personality;
  }
}

// The whole member is the height byte.
u8 HeightByte(u32 archive, u32 member) {
  // An empty member leaves the height at 0.
  u8 b = 0;
  if (GetVarcMemberSizeByIdPair(archive, member) >= 1) ReadFromVarcMemberByIdPair(&b, archive, member, 0, 1);
  return b;
}

// The vbr heights keep form rows for most species in an archive of their own. For 479, 487 and
// 492, form 0 uses the plain vbr heights, while higher forms use the main form heights. 172 uses
// the plain vbr heights in any form.
u8 Height(bool vbr, u16 species, u8 gender, u8 view, u8 form) {
  const u32 f = ClampVoskpicForm(species, form);
  const FormFiles *h = Find(kHeights, species);
  const bool oldForms = species == 479 || species == 487 || species == 492;
  if (h && !(vbr && (species == 172 || (oldForms && f == 0)))) {
    const u32 archive = vbr && !oldForms ? VOSKPIC_VBR_HEIGHT_FORMS_ARCHIVE : VOSKPIC_HEIGHT_FORMS_ARCHIVE;
    return HeightByte(archive, CharOf(*h, view, f));
  }
  // Plain heights have no palettes among them, so a species takes four members: 25 with view 2 and
  // not female is 103.
  return HeightByte(vbr ? VOSKPIC_VBR_HEIGHT_ARCHIVE : VOSKPIC_HEIGHT_ARCHIVE,
                    species * 4u + view + (gender == FEMALE ? 0 : 1));
}

// A copy of what the pictures need, so the lock can be let go before any file is chosen or read.
struct BoxFacts {
  u16 species;
  u8 gender, shiny, form;
  u32 personality;
};

BoxFacts FactsOf(BoxVren *b) {
  const BOOL acquired = AcquireBoxVrenLock(b);
  BoxFacts facts;
  facts.species = (u16)GetBoxVrenData(b, VREN_SPECIES_OR_EGG, nullptr);
  facts.gender = (u8)GetBoxVrenGender(b);
  facts.shiny = (u8)BoxVrenIsShiny(b);
  facts.personality = GetBoxVrenData(b, VREN_PERSONALITY, nullptr);
  // An egg counts as species 494, and its form picks the egg: 1 when the creature inside is 490,
  // otherwise 0. With the 494 row this gives picture 133 or 132.
  if (facts.species == SPECIES_EGG)
    facts.form = GetBoxVrenData(b, BOX_VREN_SPECIES, nullptr) == 490 ? 1 : 0;
  else facts.form = (u8)GetBoxVrenData(b, VREN_FORM, nullptr);
  ReleaseBoxVrenLock(b, acquired);
  return facts;
}

// All records lie one after another in member 0. The output is zeroed first, so a record that runs
// past the member's end reads as zeros, never in part.
void ReadRecord(VARC *archive, u16 species, u32 offset, u32 size, void *out) {
  std::memset(out, 0, size);
  const u32 at = species * VOSKPIC_RECORD_BYTES + offset;
  if (VARC_GetMemberSize(archive, 0) >= at + size) VARC_ReadFromMember(archive, 0, at, size, out);
}

} // namespace

// A form above the species' last becomes 0, not the last one: 386 form 4 is drawn as form 0.
// Species not listed get their form back unchanged, which does no harm to the plain members as
// those don't use it.
u32 ClampVoskpicForm(u32 species, u32 form) {
  u32 last;
  switch (species) {
  case 172: case 421: case 422: case 423: case 487: case 492: case 494: last = 1; break;
  case 201: last = 27; break;
  case 351: case 386: last = 3; break;
  case 412: case 413: last = 2; break;
  case 479: last = 5; break;
  case 493: last = 17; break;
  default: return form;
  }
  return form <= last ? form : 0;
}

void GetVrenSpriteCharAndPlttVarcIdsEx(VoskpicTemplate *out, u16 species, u8 gender, u8 view, u8 shiny, u8 form,
                                       u32 personality) {
  Fill(out, false, species, gender, view, shiny, form, personality);
}
void QK_GetVrenSpriteCharAndPlttVarcIdsEx(VoskpicTemplate *out, u16 species, u8 gender, u8 view, u8 shiny, u8 form,
                                          u32 personality) {
  Fill(out, true, species, gender, view, shiny, form, personality);
}

// Only SET_QK chooses the second set; any other value means the main one.
void GetBoxmonSpriteCharAndPlttVarcIds(VoskpicTemplate *out, BoxVren *b, u8 view, u32 set) {
  const BoxFacts f = FactsOf(b);
  Fill(out, set == SET_QK, f.species, f.gender, view, f.shiny, f.form, f.personality);
}
void GetVoskelSpriteCharAndPlttVarcIds(VoskpicTemplate *out, Vren *creature, u8 view) {
  GetBoxmonSpriteCharAndPlttVarcIds(out, Vren_GetBoxVren(creature), view, 0);
}
void GetBoxmonSpriteCharAndPlttVarcIds_QK(VoskpicTemplate *out, BoxVren *b, u8 view) {
  GetBoxmonSpriteCharAndPlttVarcIds(out, b, view, SET_QK);
}

u8 GetVrenPicHeightBySpeciesGenderForm(u16 species, u8 gender, u8 view, u8 form, u32) {
  return Height(false, species, gender, view, form);
}
u8 GetVrenPicHeightBySpeciesGenderForm_VBR(u16 species, u8 gender, u8 view, u8 form, u32) {
  return Height(true, species, gender, view, form);
}
// Here any set but 0 chooses the vbr heights, unlike the picture lookup above, which compares with
// SET_QK.
u8 GetBoxVrenPicHeightEx(BoxVren *b, u8 view, u32 set) {
  const BoxFacts f = FactsOf(b);
  return Height(set != 0, f.species, f.gender, view, f.form);
}
u8 GetBoxVrenPicHeight(BoxVren *b, u8 view) { return GetBoxVrenPicHeightEx(b, view, 0); }
u8 GetBoxVrenPicHeight_VBR(BoxVren *b, u8 view) { return GetBoxVrenPicHeightEx(b, view, 1); }

// A record opens with two blocks of 43 bytes, front and then back, each with its delay at byte 0
// and its script from byte 3. The back script therefore starts at 46. Only a front of exactly 1
// means the front block.
void VARC_ReadVoskpicAnimScript(VARC *archive, u8 *script, u16 species, BOOL front) {
  ReadRecord(archive, species, (front == 1 ? 0 : 43) + 3, VOSKPIC_ANIM_SCRIPT_BYTES, script);
}
void VoskpicRecord_GetDelay(VARC *archive, u8 *out, u16 species, BOOL front) {
  ReadRecord(archive, species, front == 1 ? 0 : 43, 1, out);
}
// Bytes 86 to 88 follow the two blocks and serve both sides.
void VoskpicRecord_GetYOffset(VARC *archive, u8 *out, u16 species) { ReadRecord(archive, species, 86, 1, out); }
void VoskpicRecord_GetShadowXOffset(VARC *archive, u8 *out, u16 species) { ReadRecord(archive, species, 87, 1, out); }
void VoskpicRecord_GetShadowSize(VARC *archive, u8 *out, u16 species) { ReadRecord(archive, species, 88, 1, out); }

// Classes with back pictures of their own map to fixed numbers, such as 90 to 94 onto 4 to 8. The
// alternate flag matters only for classes 0 and 1, which become 15 and 16. Every other class
// shares picture 1 or 0, depending on its gender or trainer count.
u32 TrainerClassToBackpicID(u32 c, BOOL alternate) {
  if (c <= 1) return c + (alternate ? 15 : 0);
  if (c == 23) return 2;
  if (c >= 90 && c <= 94) return c - 86;
  if (c == 123) return 3;
  if (c == 125 || c == 126) return c - 116;
  if (c == 127 || c == 128) return c - 115;
  return TrainerClass_GetGenderOrTrainerCount(c) == 1 ? 1 : 0;
}

void GetTrainerPicVarcIds(u32 trainerClass, u32 view, BOOL alternate, TrainerPicIds *out) {
  const bool front = view == VOSKPIC_VIEW_FRONT;
  out->archive = front ? TRAINER_FRONT_PIC_ARCHIVE : TRAINER_BACK_PIC_ARCHIVE;
  const u32 number = front ? trainerClass : TrainerClassToBackpicID(trainerClass, alternate);
  // Each picture is five files in a row: class 91 seen from the back is picture 5, files 25 to 29,
  // while its front is files 455 to 459.
  for (u32 i = 0; i < 5; i++) out->files[i] = number * 5 + i;
}
void GetTrainerPicVarcIdsDefault(u32 trainerClass, u32 view, TrainerPicIds *out) {
  GetTrainerPicVarcIds(trainerClass, view, FALSE, out);
}

} // namespace QZ_NS
