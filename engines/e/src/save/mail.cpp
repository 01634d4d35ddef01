// Letters and the mailbox.
#include "e/mail.h"

#include <cstring>

#include "base/machine_mem.h"

#include "e/heap.h"
#include "e/player_data.h"
#include "e/port.h"
#include "e/rom_table.h"
#include "e/save_blocks.h"
#include "e/save_data.h"
#include "e/string_util.h"
#include "e/voskel_icon.h"
#include "e/voskel.h"
#include "e/party.h"

namespace QZ_NS {

namespace {
enum : u32 { BLOCK_MAILBOX = 13, HEAP_TEMP = 3, NAME_UNITS = 8, ICON_MAX = 546, ICON_FALLBACK = 7 };

u16 IconWord(Vren *vren, u32 species, u32 form, u32 isEgg) {
  const u32 index = Voskel_GetIconVaix(vren) & 0xFFF;
  const u32 palette = GetVrenIconPaletteEx(species, form, isEgg) & 0xF;
  // The palette takes the top four bits and the icon index the low twelve: palette 2 with index
  // 100 gives 8292.
  return (u16)(palette * 4096 + index);
}

bool NamesEqual(const u16 *a, const u16 *b) {
  for (u32 i = 0; i < NAME_UNITS; i++) {
    if (a[i] != b[i]) return false;
    if (a[i] == CHAR_END) return true;
  }
  return true;
}
} // namespace

// Each row links a base icon and a form to that form's own icon. Mail_SetNewMessageDetails goes
// from form icon to base icon, and sub_0202B404 goes back.
QZ_MACHDATA FormOverride sFormOverrides[7];
VAZ_ROM_TABLE("mail_sFormOverrides", sFormOverrides, "u16*3,u8*2")

void Mail_Init(Mail *m) {
  m->authorId = 0;
  m->authorGender = 0;
  m->language = gGameLanguage;
  m->version = gGameVersion;
  // The mailbox takes a type of MAIL_TYPES or more as a free slot, so MAIL_EMPTY_TYPE must not
  // fall below that limit.
  m->type = MAIL_EMPTY_TYPE;
  for (u16 &c : m->authorName) c = CHAR_END;
  for (u16 &i : m->icons) i = MAIL_ICON_NONE;
  m->iconForms = 0;
  for (MailMsg &s : m->sentences) MailMsg_Init(&s);
}

// The caller owns the letter and frees it; null means that the heap had no room.
Mail *Mail_New(u32 heapId) {
  Mail *m = static_cast<Mail *>(Heap_AllocAtEnd(heapId, sizeof(Mail)));
  if (m) Mail_Init(m);
  return m;
}

void Mail_Copy(const Mail *source, Mail *dest) { std::memcpy(dest, source, sizeof *dest); }

// Fields are compared one by one, not as raw bytes, because author names may differ behind their
// terminators and still be equal.
BOOL Mail_Compare(const Mail *a, const Mail *b) {
  if (a->authorId != b->authorId || a->authorGender != b->authorGender || a->language != b->language ||
      a->version != b->version || a->type != b->type || a->iconForms != b->iconForms)
    return FALSE;
  // The names within their eight units, terminated or not.
  if (!NamesEqual(a->authorName, b->authorName)) return FALSE;
  for (u32 i = 0; i < 3; i++)
    if (a->icons[i] != b->icons[i] || !MailMsg_Compare(&a->sentences[i], &b->sentences[i])) return FALSE;
  return TRUE;
}

BOOL Mail_TypeIsValid(const Mail *m) { return m->type < MAIL_TYPES; }
u32 Mail_GetOTID(const Mail *m) { return m->authorId; }
u16 *Mail_GetAuthorNamePtr(Mail *m) { return m->authorName; }
u32 Mail_GetAuthorGender(const Mail *m) { return m->authorGender; }
u32 Mail_GetType(const Mail *m) { return m->type; }
void Mail_SetType(Mail *m, u32 type) {
  // An invalid type is ignored and the letter keeps the one it had, so this can't be used to empty
  // a slot.
  if (type < MAIL_TYPES) m->type = (u8)type;
}
u32 Mail_GetLanguage(const Mail *m) { return m->language; }
u32 Mail_GetVersion(const Mail *m) { return m->version; }
u16 sub_0202B4E4(const Mail *m) { return m->iconForms; }
// A k past the third sentence falls back to the first, whereas Mail_SetMessage ignores such a k.
MailMsg *Mail_GetUnk20Array(Mail *m, u32 k) { return &m->sentences[k < 3 ? k : 0]; }
void Mail_SetMessage(Mail *m, const MailMsg *sentence, u32 k) {
  if (k < 3) m->sentences[k] = *sentence;
}

u32 sub_0202B404(const Mail *m, u32 icon, u32 part, u16 iconForms) {
  if (icon > 2) return 0;
  u32 w = m->icons[icon];
  u32 index = w & 0xFFF, palette = w >> 12;
  // Each icon has five bits for its form. 0x0C41 holds form 1 for icon 0, form 2 for icon 1 and
  // form 3 for icon 2.
  const u32 form = (iconForms >> (5 * icon)) & 0x1F;
  for (const FormOverride &row : sFormOverrides)
    if (row.baseIcon == index && row.form == form) {
      index = row.formIcon;
      // The stored palette belongs to form 0, so the form's own palette has to be looked up along
      // with its icon.
      palette = GetVrenIconPaletteEx(row.species, row.form, 0) & 0xF;
      break;
    }
  w = (palette << 12) | (index & 0xFFF);
  // An index past the last icon becomes icon 7 with palette 0. The packed word was built just
  // before, so it has to be replaced too.
  if (index > ICON_MAX) w = ICON_FALLBACK, index = ICON_FALLBACK, palette = 0;
  // Part 0 gives the icon index, part 1 the palette and other parts the packed word.
  return part == 0 ? index : part == 1 ? palette : w;
}

// The sentences are left as Mail_Init sets them, for the caller to fill in. The type is stored
// unchecked, unlike in Mail_SetType.
void Mail_SetNewMessageDetails(Mail *m, u32 type, u32 firstSlot, SaveData *save) {
  Mail_Init(m);
  m->type = (u8)type;
  const PlayerProfile *profile = Save_PlayerData_GetProfile(save);
  // The whole name field is copied whatever the name's length, so the profile's field must be at
  // least as long as the letter's.
  std::memcpy(m->authorName, profile->name, sizeof m->authorName);
  m->authorGender = profile->gender;
  m->authorId = profile->id;
  m->iconForms = 0;
  Party *party = SaveArray_Party_Get(save);
  const u32 count = Party_GetCount(party);
  // slot walks the party from firstSlot while k numbers the letter's icons from 0. If fewer than
  // three members follow, the remaining icons stay at MAIL_ICON_NONE.
  for (u32 slot = firstSlot, k = 0; slot < count && k < 3; slot++, k++) {
    Vren *vren = Party_GetVrenByIndex(party, slot);
    const u32 species = GetVrenData(vren, BOX_VREN_SPECIES, nullptr);
    const u32 form = GetVrenData(vren, VREN_FORM, nullptr);
    const u32 isEgg = GetVrenData(vren, VREN_IS_EGG, nullptr);
    u16 w = IconWord(vren, species, form, isEgg);
    for (const FormOverride &row : sFormOverrides)
      if (row.formIcon == (w & 0xFFF) && row.form == form) {
        // A form with its own icon is stored as the base icon with the palette of form 0, and the
        // form itself goes into iconForms. sub_0202B404 needs both to restore the form's icon.
        w = (u16)(((GetVrenIconPaletteEx(species, 0, isEgg) & 0xF) << 12) | (row.baseIcon & 0xFFF));
        // Shifting by 5 * k matches the reader: form 3 of icon 1 adds 96.
        m->iconForms = (u16)(m->iconForms | ((row.form & 0x1F) << (5 * k)));
        break;
      }
    m->icons[k] = w;
  }
}

// The caller owns the letter, which comes from HEAP_TEMP, and must free it. Null means that it
// couldn't be allocated.
Mail *CreateLuloMail(Vren *vren, u32 type, u32 gender, const String *name, u32 id) {
  Mail *m = Mail_New(HEAP_TEMP);
  if (!m) return nullptr;
  m->type = (u8)type;
  const u16 *codes = String_cstr(name);
  const u32 n = String_GetLength(name);
  // A name of three units gets its terminator in the fourth, and the rest keep the terminators
  // from Mail_Init. A name of eight or more units is cut to eight and has no terminator.
  for (u32 i = 0; i < NAME_UNITS; i++) m->authorName[i] = i < n ? codes[i] : i == n ? (u16)CHAR_END : m->authorName[i];
  m->authorGender = (u8)gender;
  // Only the low byte of the id is kept: 300 becomes 44.
  m->authorId = id & 0xFF;
  static constexpr u16 kSentences[3][3] = {{1, 7, 1349}, {1, 15, 1371}, {2, 1, 41}};
  for (u32 i = 0; i < 3; i++) m->sentences[i] = {kSentences[i][0], kSentences[i][1], {kSentences[i][2], 0xFFFF}};
  m->iconForms = 0;
  const u32 species = GetVrenData(vren, BOX_VREN_SPECIES, nullptr);
  // Only the first icon is set; the other two stay at MAIL_ICON_NONE. The form table isn't
  // consulted, which fits iconForms being 0.
  m->icons[0] = IconWord(vren, species, GetVrenData(vren, VREN_FORM, nullptr), GetVrenData(vren, VREN_IS_EGG, nullptr));
  return m;
}

// ---------------------------------------------------------------- the mailbox

u32 Save_Mailbox_sizeof(void) { return MAILBOX_SLOTS * sizeof(Mail); }
void Save_Mailbox_Init(void *block) {
  Mail *mails = static_cast<Mail *>(block);
  // Clearing the block to zero wouldn't do, because type 0 counts as a valid letter and each slot
  // would look occupied.
  for (u32 i = 0; i < MAILBOX_SLOTS; i++) Mail_Init(&mails[i]);
}
Mail *Save_Mailbox_Get(SaveData *save) { return static_cast<Mail *>(SaveArray_Get(save, BLOCK_MAILBOX)); }

s32 MailArray_GetFirstEmptySlotIdx(const Mail *mails, u32 count) {
  for (u32 i = 0; i < count; i++)
    if (!Mail_TypeIsValid(&mails[i])) return (s32)i;
  // -1 means that all slots are taken, so callers must test for it before using the result as a
  // slot.
  return -1;
}
s32 Mailbox_GetFirstEmptySlotIdx(const Mail *mailbox) { return MailArray_GetFirstEmptySlotIdx(mailbox, MAILBOX_SLOTS); }

u32 MailArray_CountMessages(const Mail *mails, u32 count) {
  u32 n = 0;
  // The validity test is a comparison that yields 0 or 1, so adding it counts the letters.
  for (u32 i = 0; i < count; i++) n += Mail_TypeIsValid(&mails[i]);
  return n;
}
u32 Mailbox_CountMessages(const Mail *mailbox, u32) { return MailArray_CountMessages(mailbox, MAILBOX_SLOTS); }

// Points into the mailbox itself, so edits change the stored letter. A slot past the end gives
// null.
Mail *Mailbox_GetPtrToSlotI(Mail *mailbox, u32, u32 slot) { return slot < MAILBOX_SLOTS ? &mailbox[slot] : nullptr; }
void Mailbox_DeleteSlotI(Mail *mailbox, u32, u32 slot) {
  // Deleting resets the slot in place; the letters behind it don't move up, so slot numbers stay
  // valid.
  if (slot < MAILBOX_SLOTS) Mail_Init(&mailbox[slot]);
}
void Mailbox_CopyMailToSlotI(Mail *mailbox, u32, u32 slot, const Mail *mail) {
  if (slot < MAILBOX_SLOTS) Mail_Copy(mail, &mailbox[slot]);
}
// Hands out a separate copy that the caller must free, and the slot keeps its letter. A slot past
// the end gives a blank letter, not null, so null means a failed allocation.
Mail *Mailbox_AllocAndFetchMailI(Mail *mailbox, u32, u32 slot, u32 heapId) {
  Mail *m = Mail_New(heapId);
  if (m && slot < MAILBOX_SLOTS) Mail_Copy(&mailbox[slot], m);
  return m;
}
// For a slot past the end dest is reset, so it doesn't keep the letter it held before.
void Mailbox_FetchMailToBuffer(Mail *mailbox, u32, u32 slot, Mail *dest) {
  if (slot < MAILBOX_SLOTS) Mail_Copy(&mailbox[slot], dest);
  else Mail_Init(dest);
}

} // namespace QZ_NS
