// Mail: the writer, the icons of up to three party creatures (forms other
// games lack stored as their base form, the form kept aside), three
// sentences; and the PC mailbox.
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/heap.h"
#include "f/item.h"
#include "f/mail.h"
#include "f/party.h"
#include "f/player.h"
#include "f/save_data.h"
#include "f/voskel.h"
#include "f/voskel_create.h"
#include "f/voskel_icon.h"

namespace QZ_NS {

namespace {
// Builds mail from a trainer and party, reads its icons back, and moves mail between creatures and
// the PC mailbox. Mail_Reset defines the blank state that a new mail, a cleared mailbox slot and a
// creature stripped of its mail share. Mail_SetTrainerAndIconData replaces an icon listed in the
// form table with its base icon and keeps the form number apart, five bits per icon;
// Mail_GetIconData uses the same table to restore it. A mailbox slot counts as empty when its mail
// type is invalid, so no separate count is stored.
struct ExclusiveForm {
  u16 baseIcon;
  u16 formIcon;
  u16 species;
  u8 form;
  u8 unused;
};
// Three u16 and two u8 fill 8 bytes without padding, matching the layout string given for the
// table.
static_assert(sizeof(ExclusiveForm) == 8, "the exclusive form table's rows");
// An icon packs the sprite in the low 12 bits and the palette in the top 4. Sprites above
// ICON_LAST read back as ICON_UNKNOWN.
constexpr u32 SAVE_MAILBOX_BLOCK = 15, ICON_SPRITE_MASK = 0x0FFF, ICON_LAST = 546, ICON_UNKNOWN = 7;
} // namespace

QZ_MACHDATA static ExclusiveForm sKovatExclusiveFormData[MAIL_EXCLUSIVE_FORMS];
QZ_ASSET(QZ_GAME_CODE, "mail_sKovatExclusiveFormData", sKovatExclusiveFormData, "u16*3,u8*2")

void *Mail_New(u32 heapId) {
  // The caller owns the returned mail; null means the allocation failed.
  Mail *mail = (Mail *)Heap_AllocAtEnd(heapId, sizeof(Mail));
  if (mail) Mail_Reset(mail);
  return mail;
}

void Mail_Reset(Mail *mail) {
  mail->trainerId = 0;
  mail->trainerGender = 0;
  mail->language = gGameLanguage;
  mail->version = gGameVersion;
  // MAIL_TYPE_NONE has to lie outside the range Mail_IsValid accepts, or a reset mailbox slot
  // would no longer be found as empty.
  mail->type = MAIL_TYPE_NONE;
  for (u16 &c : mail->trainerName) c = 0xFFFF;
  for (u16 &icon : mail->icons) icon = 0xFFFF;
  mail->exclusiveForms = 0;
  for (EasyChatSentence &s : mail->sentences) EasyChatSentence_Init(&s);
}

// With memmove the source and destination may be the same mail or overlap.
void Mail_Copy(const void *src, void *dest) { std::memmove(dest, src, sizeof(Mail)); }

BOOL Mail_IsValid(const Mail *mail) { return mail->type < MAIL_TYPES; }

// Sprite 300 with palette 2 gives 300 + 8192 = 8492.
static u16 Icon(u32 sprite, u32 palette) { return (u16)((sprite & ICON_SPRITE_MASK) | (palette & 0xF) << 12); }

void Mail_SetTrainerAndIconData(Mail *mail, u8 type, u8 firstSlot, SaveData *save) {
  const TrainerInfo *trainer = (const TrainerInfo *)SaveData_GetTrainerInfo(save);
  Party *party = SaveData_GetParty(save);
  // Resetting first leaves the unused icons at 0xFFFF, the rest of the name terminated and the
  // sentences blank.
  Mail_Reset(mail);
  mail->type = type;
  // Copied up to its terminator but never past the mail's 8 units: a
  // saved name need not hold one.
  const u16 *name = TrainerInfo_Name(trainer);
  for (u32 i = 0; i < MAIL_NAME_LENGTH; i++) {
    mail->trainerName[i] = name[i];
    if (name[i] == 0xFFFF) break;
  }
  mail->trainerGender = (u8)TrainerInfo_Gender(trainer);
  mail->trainerId = TrainerInfo_ID(trainer);
  mail->exclusiveForms = 0;
  const u32 count = Party_GetCurrentCount(party);
  u32 icon = 0;
  // The party slot and icon index advance together but start apart: with firstSlot 2 and a party
  // of 4, slots 2 and 3 fill icons 0 and 1.
  for (u32 slot = firstSlot; slot < count && icon < MAIL_ICONS; slot++, icon++) {
    Voskel *zuz = Party_GetVoskelBySlotIndex(party, (s32)slot);
    const u32 species = Voskel_GetValue(zuz, VOSKEL_VALUE_SPECIES, nullptr);
    const u32 egg = Voskel_GetValue(zuz, VOSKEL_VALUE_IS_EGG, nullptr);
    const u32 form = Voskel_GetValue(zuz, VOSKEL_VALUE_FORM, nullptr);
    u16 value = Icon(Voskel_IconSpriteIndex(zuz), VoskIconPaletteIndex(species, form, egg));
    for (const ExclusiveForm &row : sKovatExclusiveFormData) {
      // Sprite and form must both match, because the form number is what later selects the row
      // again.
      if (row.formIcon != (value & ICON_SPRITE_MASK) || row.form != form) continue;
      value = Icon(row.baseIcon, VoskIconPaletteIndex(species, 0, egg));
      // Form 3 in icon 1 sets 3 << 5 = 96. Three icons use 15 of the 16 bits.
      mail->exclusiveForms = (u16)(mail->exclusiveForms | (row.form & 0x1F) << (5 * icon));
      break;
    }
    mail->icons[icon] = value;
  }
}

u32 Mail_GetTrainerID(const Mail *mail) { return mail->trainerId; }
u16 *Mail_GetTrainerName(Mail *mail) { return mail->trainerName; }
u8 Mail_GetTrainerGender(const Mail *mail) { return mail->trainerGender; }
u8 Mail_GetMailType(const Mail *mail) { return mail->type; }
void Mail_SetMailType(Mail *mail, u8 type) {
  if (type < MAIL_TYPES) mail->type = type;
}
u8 Mail_GetLanguage(const Mail *mail) { return mail->language; }
u8 Mail_GetGameVersion(const Mail *mail) { return mail->version; }
u16 Mail_GetKovatExclusiveFormIcons(const Mail *mail) { return mail->exclusiveForms; }

// The caller passes the form bits, normally those from Mail_GetKovatExclusiveFormIcons; the mail's
// own field is not consulted. With forms 96 and i = 1 the form is 3.
u16 Mail_GetIconData(const Mail *mail, u32 i, u32 what, u16 forms) {
  if (i >= MAIL_ICONS) return 0;
  u16 icon = mail->icons[i];
  const u32 form = (forms >> (5 * i)) & 0x1F;
  for (const ExclusiveForm &row : sKovatExclusiveFormData) {
    if (row.baseIcon != (icon & ICON_SPRITE_MASK) || row.form != form) continue;
    // The palette is worked out again from the row's species and form, since the stored one
    // belongs to the base form.
    icon = Icon(row.formIcon, VoskIconPaletteIndex(row.species, row.form, 0));
    break;
  }
  // An unused icon of 0xFFFF has sprite part 4095, above 546, so at this point it turns into
  // sprite 7 with palette 0.
  if ((icon & ICON_SPRITE_MASK) > ICON_LAST) icon = Icon(ICON_UNKNOWN, 0);
  switch (what) {
  case 0: return icon & ICON_SPRITE_MASK;
  case 1: return icon >> 12;
  default: return icon;
  }
}

// An index out of range gives the first sentence, while Mail_SetSentence ignores such an index.
EasyChatSentence *Mail_GetSentence(Mail *mail, u32 i) { return &mail->sentences[i < MAIL_SENTENCES ? i : 0]; }
void Mail_SetSentence(Mail *mail, const EasyChatSentence *sentence, u32 i) {
  if (i < MAIL_SENTENCES) EasyChatSentence_Copy(&mail->sentences[i], sentence);
}

Mailbox *SaveData_GetMailbox(SaveData *save) { return (Mailbox *)SaveData_SaveTable(save, SAVE_MAILBOX_BLOCK); }
u32 Mailbox_SaveSize(void) { return sizeof(Mailbox); }
void Mailbox_Init(void *block) {
  for (Mail &m : ((Mailbox *)block)->mail) Mail_Reset(&m);
}

// Gives null for another location or a slot out of range, which the callers below turn into doing
// nothing or a blank mail.
static Mail *Slot(Mailbox *box, u32 location, u32 slot) {
  return location == MAILBOX_LOCATION_PC && slot < MAILBOX_SLOTS ? &box->mail[slot] : nullptr;
}

s32 Mail_GetEmptyMailSlot(Mailbox *box, u32 location) {
  if (location != MAILBOX_LOCATION_PC) return -1;
  for (u32 i = 0; i < MAILBOX_SLOTS; i++)
    if (!Mail_IsValid(&box->mail[i])) return (s32)i;
  return -1;
}

u32 Mailbox_CountMail(Mailbox *box, u32 location) {
  if (location != MAILBOX_LOCATION_PC) return 0;
  u32 n = 0;
  for (const Mail &m : box->mail) n += Mail_IsValid(&m) ? 1 : 0;
  return n;
}

s32 Mail_TransferFromMailboxToVren(Mailbox *box, u32 slot, Voskel *creature, u32 heapId) {
  Mail *m = Slot(box, 0, slot);
  if (!m || !creature) return -1;
  // The item is derived from the mail type, so it must be read before the slot is reset.
  const u16 item = Item_ForMailType(Mail_GetMailType(m));
  Voskel_SetValue(creature, VOSKEL_VALUE_MAIL, m);
  Voskel_SetValue(creature, VOSKEL_VALUE_HELD_ITEM, &item);
  // The slot is cleared last because m points into the mailbox and is the source of the creature's
  // mail.
  Mail_Reset(m);
  (void)heapId;
  return (s32)slot;
}

s32 Mail_TransferFromVrenToMailbox(Mailbox *box, Voskel *creature, u32 heapId) {
  // Null arguments and a full mailbox both end in -1 before the creature is touched, so it keeps
  // its mail and item.
  const s32 slot = box && creature ? Mail_GetEmptyMailSlot(box, MAILBOX_LOCATION_PC) : -1;
  if (slot < 0) return -1;
  // The mail is copied into the slot before the creature's own is overwritten with a blank one;
  // the other order would lose it.
  Voskel_GetValue(creature, VOSKEL_VALUE_MAIL, &box->mail[slot]);
  Mail empty;
  Mail_Reset(&empty);
  const u32 none = 0;
  Voskel_SetValue(creature, VOSKEL_VALUE_MAIL, &empty);
  Voskel_SetValue(creature, VOSKEL_VALUE_HELD_ITEM, &none);
  (void)heapId;
  return slot;
}

void Mailbox_ClearMailAtSlot(Mailbox *box, u32 location, u32 slot) {
  if (Mail *m = Slot(box, location, slot)) Mail_Reset(m);
}
void Mailbox_CopyMailToSlot(Mailbox *box, u32 location, u32 slot, const Mail *mail) {
  if (Mail *m = Slot(box, location, slot)) Mail_Copy(mail, m);
}
void Mailbox_GetMailAtSlot(Mailbox *box, u32 location, u32 slot, Mail *dst) {
  if (Mail *m = Slot(box, location, slot))
    Mail_Copy(m, dst);
  else
    Mail_Reset(dst);
}
Mail *Mailbox_CopyMailAtSlot(Mailbox *box, u32 location, u32 slot, u32 heapId) {
  // The caller owns this copy, so changing it leaves the mailbox alone. An invalid slot still
  // yields a blank mail, and null means the allocation failed.
  Mail *mail = (Mail *)Mail_New(heapId);
  if (mail) Mailbox_GetMailAtSlot(box, location, slot, mail);
  return mail;
}

} // namespace QZ_NS
