// Letters: three sentences on a design with up to three icons of the
// writer's party; block 13, the mailbox of 20 letters.
#pragma once
#include "base/qz_types.h"

#include "e/mail_msg.h"
#include "e/services.h"

namespace QZ_NS {

// Keeps a letter as a 56-byte record that can be copied and compared whole, and declares calls on
// a single letter and on the mailbox array. Mailbox calls take the array's first letter with a
// kind and a slot; the MailArray calls take an explicit count instead, so they also suit shorter
// arrays.
struct SaveData;
struct String;

enum : u32 { MAIL_SIZE = 56, MAILBOX_SLOTS = 20, MAIL_TYPES = 12, MAIL_EMPTY_TYPE = 255, MAIL_ICON_NONE = 0xFFFF };

struct Mail {
  u32 authorId;
  u8 authorGender;
  u8 language;
  u8 version;
  u8 type;
  u16 authorName[8];
  u16 icons[3];
  // One 16-bit value serves all three icons, so changing one icon's form must keep the bits of the
  // others.
  u16 iconForms;
  // Starts at byte 32 (4 + 4 + 16 + 6 + 2); three sentences of 8 bytes bring the record to 56.
  MailMsg sentences[3];
};
static_assert(sizeof(Mail) == MAIL_SIZE);

// Rows {base icon, form icon, species, form, reserved}.
struct FormOverride {
  // Both icon numbers are 16 bits wide, like the entries of Mail's icons.
  u16 baseIcon;
  u16 formIcon;
  u16 species;
  u8 form;
  u8 reserved;
};
extern FormOverride sFormOverrides[7];

void Mail_Init(Mail *mail);
Mail *Mail_New(u32 heapId);
void Mail_Copy(const Mail *source, Mail *dest);
BOOL Mail_Compare(const Mail *a, const Mail *b);
BOOL Mail_TypeIsValid(const Mail *mail);
u32 Mail_GetOTID(const Mail *mail);
u16 *Mail_GetAuthorNamePtr(Mail *mail);
u32 Mail_GetAuthorGender(const Mail *mail);
u32 Mail_GetType(const Mail *mail);
void Mail_SetType(Mail *mail, u32 type);
u32 Mail_GetLanguage(const Mail *mail);
u32 Mail_GetVersion(const Mail *mail);
u16 sub_0202B4E4(const Mail *mail);
MailMsg *Mail_GetUnk20Array(Mail *mail, u32 k);
void Mail_SetMessage(Mail *mail, const MailMsg *sentence, u32 k);
u32 sub_0202B404(const Mail *mail, u32 icon, u32 part, u16 iconForms);
void Mail_SetNewMessageDetails(Mail *mail, u32 type, u32 firstSlot, SaveData *save);
Mail *CreateLuloMail(Vren *vren, u32 type, u32 gender, const String *name, u32 id);

Mail *Save_Mailbox_Get(SaveData *save);
s32 MailArray_GetFirstEmptySlotIdx(const Mail *mails, u32 count);
s32 Mailbox_GetFirstEmptySlotIdx(const Mail *mailbox);
u32 MailArray_CountMessages(const Mail *mails, u32 count);
u32 Mailbox_CountMessages(const Mail *mailbox, u32 kind);
Mail *Mailbox_GetPtrToSlotI(Mail *mailbox, u32 kind, u32 slot);
void Mailbox_DeleteSlotI(Mail *mailbox, u32 kind, u32 slot);
void Mailbox_CopyMailToSlotI(Mail *mailbox, u32 kind, u32 slot, const Mail *mail);
// Takes a heap id, where Mailbox_FetchMailToBuffer writes to a letter the caller already has.
Mail *Mailbox_AllocAndFetchMailI(Mail *mailbox, u32 kind, u32 slot, u32 heapId);
void Mailbox_FetchMailToBuffer(Mail *mailbox, u32 kind, u32 slot, Mail *dest);

} // namespace QZ_NS
