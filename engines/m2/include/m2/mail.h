// Mail: the 56-byte letter a creature carries, and the mail box block of
// twenty mails taken off creatures.
#pragma once
#include "base/qz_types.h"

#include "m2/heap.h"
#include "m2/vsk_util.h"

namespace QZ_NS {

struct GameData;
struct QMSData;

// Indexes start at zero, so a sentence is 0 to 2 and a mailbox slot 0 to 19; twenty letters of 56
// bytes take 1120 bytes.
enum : u32 {
  MAIL_DESIGNS = 12,
  MAIL_SENTENCES = 3,
  MAILBOX_MAILS = 20,
  SAVE_BLOCK_MAILBOX = 40,
};

MailData *CreateMailData(HeapID heap);
// The source comes first and the destination second, the reverse of memcpy.
void copyMailMsg(const MailData *source, MailData *destination);
BOOL MailData_IsValid(const MailData *mail);
void MailData_InitForPlayer(MailData *mail, u32 design, u32 ignored, GameData *gd);
u32 MailData_GetTrainerID(const MailData *mail);
u16 *MailData_GetTrainerName(MailData *mail);
u32 MailData_GetTrainerGender(const MailData *mail);
u32 MailData_GetRegion(const MailData *mail);
u32 MailData_GetGameVersion(const MailData *mail);
u32 MailData_GetDesign(const MailData *mail);
u16 MailData_GetStampWord(const MailData *mail);
void MailData_SetTrainerName(MailData *mail, const u16 *name);
void MailData_SetDesign(MailData *mail, u32 design);
void MailData_SetStampWord(MailData *mail, u16 word);
QMSData *MailData_GetMessage(MailData *mail, u32 n);
void MailData_SetMessage(MailData *mail, const QMSData *sentence, u32 n);

u32 MailBox_GetSize(void);
void MailBox_Clear(void *block);
MailData *MailBox_GetFromGameData(GameData *gd);
// The result is signed while the slot calls below take a u32: a negative result passed straight on
// would turn into a huge index, so test it first.
s32 MailBox_GetFreeSlot(MailData *box);
s32 MailBox_FindFree(MailData *box, u32 count);
MailData *MailBox_GetMail(MailData *box, u32 ignored, u32 n);
void MailBox_ResetMail(MailData *box, u32 ignored, u32 n);
// The slot is the third argument; ignored has the same type, so swapping the two still compiles.
void MailBox_SetMail(MailData *box, u32 ignored, u32 n, const MailData *mail);
MailData *MailBox_CopyMail(MailData *box, u32 ignored, u32 n, HeapID heap);

} // namespace QZ_NS
