// Mail records and the mail box block.
#include "m2/mail.h"

#include <cstring>

#include "m2/game_data.h"
#include "m2/player_info.h"
#include "m2/qms_data.h"
#include "m2/save_blocks.h"
#include "m2/save_control.h"

namespace QZ_NS {

// The reserved bytes are cleared too, so records that copy a new mail are
// the same every time.
MailData *CreateMailData(HeapID heap) {
  // No pointer to the record is kept here, so freeing it is up to the caller.
  MailData *mail = (MailData *)QJL_HeapAlloc((HeapID)(heap | HEAPID_TAIL), sizeof(MailData), TRUE);
  ResetMailData(mail);
  return mail;
}

void copyMailMsg(const MailData *source, MailData *destination) { std::memcpy(destination, source, sizeof(MailData)); }
// This is also how the box tells a free slot from a used one: a design out of range means there is
// no mail.
BOOL MailData_IsValid(const MailData *mail) { return mail->design < MAIL_DESIGNS; }

void MailData_InitForPlayer(MailData *mail, u32 design, u32, GameData *gd) {
  // Comes first, as it would wipe the fields filled in below.
  ResetMailData(mail);
  mail->design = (u8)design;
  PlayerInfo *player = GetGameDataPlayerInfo(gd);
  std::memcpy(mail->name, GetPlayerName(player), sizeof mail->name);
  mail->gender = getTrainerGender(player);
  mail->trainerId = getIDAsUInt(player);
}

u32 MailData_GetTrainerID(const MailData *mail) { return mail->trainerId; }
u16 *MailData_GetTrainerName(MailData *mail) { return mail->name; }
u32 MailData_GetTrainerGender(const MailData *mail) { return mail->gender; }
u32 MailData_GetRegion(const MailData *mail) { return mail->region; }
u32 MailData_GetGameVersion(const MailData *mail) { return mail->version; }
u32 MailData_GetDesign(const MailData *mail) { return mail->design; }
u16 MailData_GetStampWord(const MailData *mail) { return mail->stampWord; }
// Copies the full width of the field and does not stop at a terminator, so name must point to at
// least that many bytes.
void MailData_SetTrainerName(MailData *mail, const u16 *name) { std::memcpy(mail->name, name, sizeof mail->name); }

// An unknown design is ignored, so this setter cannot turn a mail into a free slot.
void MailData_SetDesign(MailData *mail, u32 design) {
  if (design < MAIL_DESIGNS) mail->design = (u8)design;
}

void MailData_SetStampWord(MailData *mail, u16 word) { mail->stampWord = word; }

// A number out of range gives sentence 0 and not null, while MailData_SetMessage ignores such a
// number.
QMSData *MailData_GetMessage(MailData *mail, u32 n) {
  return (QMSData *)mail->sentences[n < MAIL_SENTENCES ? n : 0];
}

void MailData_SetMessage(MailData *mail, const QMSData *sentence, u32 n) {
  if (n < MAIL_SENTENCES) QMSData_Copy((QMSData *)mail->sentences[n], sentence);
}

// ---------------------------------------------------------------- mail box

u32 MailBox_GetSize(void) { return MAILBOX_MAILS * sizeof(MailData); }

void MailBox_Clear(void *block) {
  MailData *box = (MailData *)block;
  std::memset(box, 0, MAILBOX_MAILS * sizeof(MailData));
  // Zeroing alone is not enough: design 0 is a valid one, so each slot would look taken to
  // MailBox_FindFree.
  for (u32 n = 0; n < MAILBOX_MAILS; n++) ResetMailData(&box[n]);
}

MailData *MailBox_GetFromGameData(GameData *gd) {
  return (MailData *)SaveControl_GetBlockPtr(GameData_GetSaveControl(gd), SAVE_BLOCK_MAILBOX);
}

s32 MailBox_GetFreeSlot(MailData *box) { return MailBox_FindFree(box, MAILBOX_MAILS); }

// Searches the first count slots, at most the whole box, and gives -1 if all are taken.
s32 MailBox_FindFree(MailData *box, u32 count) {
  for (u32 n = 0; n < count && n < MAILBOX_MAILS; n++)
    if (!MailData_IsValid(&box[n])) return (s32)n;
  return -1;
}

// Points into the box itself, so changes through it reach the save block. MailBox_CopyMail gives a
// separate record instead.
MailData *MailBox_GetMail(MailData *box, u32, u32 n) { return n < MAILBOX_MAILS ? &box[n] : nullptr; }

void MailBox_ResetMail(MailData *box, u32, u32 n) {
  if (n < MAILBOX_MAILS) ResetMailData(&box[n]);
}

void MailBox_SetMail(MailData *box, u32, u32 n, const MailData *mail) {
  if (n < MAILBOX_MAILS) copyMailMsg(mail, &box[n]);
}

MailData *MailBox_CopyMail(MailData *box, u32, u32 n, HeapID heap) {
  MailData *mail = CreateMailData(heap);
  // With a slot out of range the caller still gets a mail, a blank one, and never null for that
  // reason.
  if (n < MAILBOX_MAILS) copyMailMsg(&box[n], mail);
  return mail;
}

} // namespace QZ_NS
