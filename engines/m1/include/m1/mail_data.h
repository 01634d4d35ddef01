// Mail records a creature holds or the mailbox keeps (save block 40): the
// writer, the stationery and three sentences.
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"
#include "m1/qms_data.h"

namespace QZ_NS {

// Lays out a 56-byte mail record and a box of 20 of them end to end, with the functions that
// reset, fill, copy and find mails. The box functions pick a record by its index, and the MailData
// functions work on that one record. Both structs are save layout, so sizes and field order must
// not change.
struct GameData;

enum : u32 {
  MAIL_DESIGNS = 12,
  // The top value of the one-byte design field, well above the count of 12 designs.
  MAIL_NO_DESIGN = 255,
  MAIL_NAME_CHARS = 8,
  MAIL_SENTENCES = 3,
  MAILBOX_MAILS = 20,
  MAIL_RECORD_SIZE = 56,
  MAILBOX_SIZE = MAILBOX_MAILS * MAIL_RECORD_SIZE,
};

struct MailData {
  u32 trainerId;
  u8 gender;
  u8 region;
  u8 version;
  u8 design;
  u16 name[MAIL_NAME_CHARS];
  // Keeps stampWord at offset 30 and messages at 32, from where three 8-byte sentences end the
  // record at 56.
  u8 untouched[6];
  u16 stampWord;
  QMSData messages[MAIL_SENTENCES];
};
static_assert(sizeof(MailData) == MAIL_RECORD_SIZE, "a mail");

struct MailBox {
  MailData mails[MAILBOX_MAILS];
};
static_assert(sizeof(MailBox) == MAILBOX_SIZE, "the mailbox");

void ResetMailData(MailData *mail);
MailData *CreateMailData(HeapID heap);
// Source first, destination second, unlike the setters, which take their target first.
void copyMailMsg(const MailData *src, MailData *dst);
BOOL MailData_IsValid(const MailData *mail);
void MailData_InitForPlayer(MailData *mail, u32 design, GameData *gd);
u32 MailData_GetTrainerID(const MailData *mail);
u16 *MailData_GetTrainerName(MailData *mail);
void MailData_SetTrainerName(MailData *mail, const u16 *name);
u32 MailData_GetTrainerGender(const MailData *mail);
void MailData_SetTrainerGender(MailData *mail, u32 gender);
u32 MailData_GetDesign(const MailData *mail);
void MailData_SetDesign(MailData *mail, u32 design);
u32 MailData_GetRegion(const MailData *mail);
void MailData_SetRegion(MailData *mail, u32 region);
u32 MailData_GetGameVersion(const MailData *mail);
void MailData_SetGameVersion(MailData *mail, u32 version);
u16 MailData_GetStampWord(const MailData *mail);
void MailData_SetStampWord(MailData *mail, u16 word);
QMSData *MailData_GetMessage(MailData *mail, u32 i);
void MailData_SetMessage(MailData *mail, const QMSData *sentence, u32 i);

MailBox *MailBox_GetFromGameData(GameData *gd);
u32 MailBox_GetSize(void);
void MailBox_Init(void *box);
s32 MailBox_FindFree(const MailBox *box, u32 count);
s32 MailBox_GetFreeSlot(const MailBox *box);
// The slot is the third argument, not the second: i = 19 is the last mail, at byte 1064.
MailData *MailBox_GetMail(MailBox *box, u32 unused, u32 i);
void MailBox_ResetMail(MailBox *box, u32 unused, u32 i);
void MailBox_SetMail(MailBox *box, u32 unused, u32 i, const MailData *mail);
MailData *MailBox_CopyMail(MailBox *box, u32 unused, u32 i, HeapID heap);

}  // namespace QZ_NS
