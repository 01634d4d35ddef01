// Mails and the mailbox. A design of 12 or more marks a slot without mail.
#include "m1/mail_data.h"

#include <cstring>

#include "m1/game_data.h"
#include "m1/player_info.h"
#include "m1/save_control.h"

namespace QZ_NS {

// Fills, copies and looks up mails, both single ones on a heap and those in the mailbox's save
// block. ResetMailData defines the empty mail, and creating a mail, initialising the box and
// removing a mail all go through it. The design number doubles as the test for a free slot, so a
// mail stored without a real design is later treated as free.
enum : u32 { BLOCK_MAILBOX = 40 };

void ResetMailData(MailData *mail) {
  mail->trainerId = 0;
  mail->gender = 0;
  mail->region = 0;
  mail->version = 0;
  mail->design = MAIL_NO_DESIGN;
  for (u16 &c : mail->name) c = 0xFFFF;
  mail->stampWord = 0xFFFF;
  for (QMSData &m : mail->messages) QMSData_Clear(&m);
}

MailData *CreateMailData(HeapID heap) {
  auto *mail = (MailData *)QJL_HeapAllocate((HeapID)(heap | 0x8000), MAIL_RECORD_SIZE, FALSE, __FILE_NAME__, __LINE__);
  // Zeroes the record first, as ResetMailData sets named fields and would leave any padding as it
  // was.
  std::memset(mail, 0, sizeof *mail);
  ResetMailData(mail);
  return mail;
}

void copyMailMsg(const MailData *src, MailData *dst) { std::memcpy(dst, src, sizeof *dst); }
BOOL MailData_IsValid(const MailData *mail) { return mail->design < MAIL_DESIGNS ? TRUE : FALSE; }

// Resets before filling, so the messages, region, version and stamp word of an earlier mail don't
// remain.
void MailData_InitForPlayer(MailData *mail, u32 design, GameData *gd) {
  ResetMailData(mail);
  mail->design = (u8)design;
  const auto *info = (const PlayerInfo *)GetGameDataPlayerInfo(gd);
  std::memcpy(mail->name, info->name, sizeof mail->name);
  mail->gender = info->gender;
  mail->trainerId = info->id;
}

u32 MailData_GetTrainerID(const MailData *mail) { return mail->trainerId; }
u16 *MailData_GetTrainerName(MailData *mail) { return mail->name; }
void MailData_SetTrainerName(MailData *mail, const u16 *name) { std::memcpy(mail->name, name, sizeof mail->name); }
u32 MailData_GetTrainerGender(const MailData *mail) { return mail->gender; }
void MailData_SetTrainerGender(MailData *mail, u32 gender) { mail->gender = (u8)gender; }
u32 MailData_GetDesign(const MailData *mail) { return mail->design; }
// A number out of range is ignored, so a mail can't be emptied this way; MailBox_ResetMail does
// that.
void MailData_SetDesign(MailData *mail, u32 design) {
  if (design < MAIL_DESIGNS) mail->design = (u8)design;
}
u32 MailData_GetRegion(const MailData *mail) { return mail->region; }
void MailData_SetRegion(MailData *mail, u32 region) { mail->region = (u8)region; }
u32 MailData_GetGameVersion(const MailData *mail) { return mail->version; }
void MailData_SetGameVersion(MailData *mail, u32 version) { mail->version = (u8)version; }
u16 MailData_GetStampWord(const MailData *mail) { return mail->stampWord; }
void MailData_SetStampWord(MailData *mail, u16 word) { mail->stampWord = word; }
// An index past the end gives message 0 and not null, whereas MailData_SetMessage ignores such an
// index.
QMSData *MailData_GetMessage(MailData *mail, u32 i) { return &mail->messages[i < MAIL_SENTENCES ? i : 0]; }
void MailData_SetMessage(MailData *mail, const QMSData *sentence, u32 i) {
  if (i < MAIL_SENTENCES) QMSData_Copy(&mail->messages[i], sentence);
}

MailBox *MailBox_GetFromGameData(GameData *gd) {
  return (MailBox *)SaveControl_GetBlockPtr(GameData_GetSaveControl(gd), BLOCK_MAILBOX);
}
u32 MailBox_GetSize(void) { return MAILBOX_SIZE; }
void MailBox_Init(void *box) {
  for (MailData &m : ((MailBox *)box)->mails) ResetMailData(&m);
}
// Searches the first `count` slots, at most the whole box, and returns -1 when each holds a mail.
s32 MailBox_FindFree(const MailBox *box, u32 count) {
  for (u32 i = 0; i < count && i < MAILBOX_MAILS; i++)
    if (!MailData_IsValid(&box->mails[i])) return (s32)i;
  return -1;
}
s32 MailBox_GetFreeSlot(const MailBox *box) { return MailBox_FindFree(box, MAILBOX_MAILS); }
// Returns the mail inside the box, so changes reach the save block; the unnamed argument has no
// effect.
MailData *MailBox_GetMail(MailBox *box, u32, u32 i) { return i < MAILBOX_MAILS ? &box->mails[i] : nullptr; }
void MailBox_ResetMail(MailBox *box, u32, u32 i) {
  if (i < MAILBOX_MAILS) ResetMailData(&box->mails[i]);
}
void MailBox_SetMail(MailBox *box, u32, u32 i, const MailData *mail) {
  if (i < MAILBOX_MAILS) copyMailMsg(mail, &box->mails[i]);
}
// The copy belongs to the caller, who must free it. A bad index still returns a mail, but an empty
// one.
MailData *MailBox_CopyMail(MailBox *box, u32, u32 i, HeapID heap) {
  MailData *mail = CreateMailData(heap);
  if (i < MAILBOX_MAILS) copyMailMsg(&box->mails[i], mail);
  return mail;
}

}  // namespace QZ_NS
