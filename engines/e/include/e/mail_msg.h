// A fixed sentence of five banks of 20, with up to two blanks filled by
// sentence words: stored in 8 bytes by mail, greetings and records, made
// into text on demand.
#pragma once
#include "base/qz_types.h"

#include "e/string_util.h"

namespace QZ_NS {

enum : u32 { MAIL_MSG_BANKS = 5, MAIL_MSG_PER_BANK = 20, MAIL_MSG_FIELDS = 2 };
enum : u16 { MAIL_MSG_NOT_SET = 0xFFFF };

// Bank (0xFFFF: not set), number, two word indices (0xFFFF empty).
struct MailMsg {
  u16 msgBank;
  u16 msgNo;
  u16 fields[MAIL_MSG_FIELDS];
};

// In its users' ROM data: bank, number, two words as (category, entry); a
// category of 0 or less is no word.
struct MailMsgTemplate {
  u8 bank;
  u8 msgNo;
  s8 category[2];
  u16 entry[2];
};

void MailMsg_Init(MailMsg *msg);
void MailMsg_Init_WithBank(MailMsg *msg, u32 bank);
void MailMsg_Init_Default(MailMsg *msg);
void MailMsg_Init_FromTemplate(MailMsg *msg, const MailMsgTemplate *tmpl);
String *MailMsg_GetExpandedString(const MailMsg *msg, u32 heapId);
String *MailMsg_GetRawString(const MailMsg *msg, u32 heapId);
BOOL MailMsg_IsInit(const MailMsg *msg);
// 0 for a bank or number outside the banks.
u32 MailMsg_NumFields(u32 bank, u32 msgNo);
u32 MailMsg_NumMsgsInBank(u32 bank);
BOOL MailMsg_AllFieldsAreInit(const MailMsg *msg);
void MailMsg_SetTrailingFieldsEmpty(MailMsg *msg);
u16 MailMsg_GetFieldI(const MailMsg *msg, u32 i);
u16 MailMsg_GetMsgBank(const MailMsg *msg);
u16 MailMsg_GetMsgNo(const MailMsg *msg);
// A bank above 4, or a field above 1, changes nothing.
void MailMsg_SetMsgBankAndNum(MailMsg *msg, u32 bank, u32 msgNo);
void MailMsg_SetFieldI(MailMsg *msg, u32 i, u16 word);
BOOL MailMsg_Compare(const MailMsg *a, const MailMsg *b);
void MailMsg_Copy(MailMsg *dst, const MailMsg *src);

} // namespace QZ_NS
