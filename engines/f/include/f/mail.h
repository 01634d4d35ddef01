// Mail a creature holds, and the PC mailbox of 20 letters.
#pragma once
#include "base/qz_types.h"
#include "f/easy_chat.h"

namespace QZ_NS {

struct SaveData;
struct Voskel;

enum : u32 {
  MAIL_TYPES = 12,
  MAIL_TYPE_NONE = 255,
  MAIL_NAME_LENGTH = 8,
  MAIL_ICONS = 3,
  MAIL_SENTENCES = 3,
  MAILBOX_SLOTS = 20,
  MAILBOX_LOCATION_PC = 0,
  MAIL_EXCLUSIVE_FORMS = 7,
};

struct Mail {
  u32 trainerId;
  u8 trainerGender;
  u8 language;
  u8 version;
  u8 type;
  u16 trainerName[MAIL_NAME_LENGTH];
  u16 icons[MAIL_ICONS];
  u16 exclusiveForms;
  EasyChatSentence sentences[MAIL_SENTENCES];
};
static_assert(sizeof(Mail) == 56, "the mail record's layout");

struct Mailbox {
  Mail mail[MAILBOX_SLOTS];
};

// Mail_New and Mail_Copy keep the untyped form the creature records call.
void *Mail_New(u32 heapId);
void Mail_Copy(const void *src, void *dest);
void Mail_Reset(Mail *mail);
BOOL Mail_IsValid(const Mail *mail);
void Mail_SetTrainerAndIconData(Mail *mail, u8 type, u8 firstSlot, SaveData *save);
u32 Mail_GetTrainerID(const Mail *mail);
u16 *Mail_GetTrainerName(Mail *mail);
u8 Mail_GetTrainerGender(const Mail *mail);
u8 Mail_GetMailType(const Mail *mail);
void Mail_SetMailType(Mail *mail, u8 type);
u8 Mail_GetLanguage(const Mail *mail);
u8 Mail_GetGameVersion(const Mail *mail);
u16 Mail_GetKovatExclusiveFormIcons(const Mail *mail);
u16 Mail_GetIconData(const Mail *mail, u32 i, u32 what, u16 forms);
EasyChatSentence *Mail_GetSentence(Mail *mail, u32 i);
void Mail_SetSentence(Mail *mail, const EasyChatSentence *sentence, u32 i);

Mailbox *SaveData_GetMailbox(SaveData *save);
u32 Mailbox_SaveSize(void);
void Mailbox_Init(void *block);
s32 Mail_GetEmptyMailSlot(Mailbox *box, u32 location);
u32 Mailbox_CountMail(Mailbox *box, u32 location);
void Mailbox_ClearMailAtSlot(Mailbox *box, u32 location, u32 slot);
// Moves the stored mail of box 0's slot to the creature as its held mail
// (and item), and clears the slot: the slot, or -1 (nothing changed) for
// a slot past the box.
s32 Mail_TransferFromMailboxToVren(Mailbox *box, u32 slot, Voskel *creature, u32 heapId);
// The creature's mail into the first free slot of the PC box, the creature
// left holding nothing: the slot, or -1 (nothing changed) when full.
s32 Mail_TransferFromVrenToMailbox(Mailbox *box, Voskel *creature, u32 heapId);
void Mailbox_CopyMailToSlot(Mailbox *box, u32 location, u32 slot, const Mail *mail);
void Mailbox_GetMailAtSlot(Mailbox *box, u32 location, u32 slot, Mail *dst);
Mail *Mailbox_CopyMailAtSlot(Mailbox *box, u32 location, u32 slot, u32 heapId);

} // namespace QZ_NS
