// Fixed sentences with two blanks. The five banks' message files come from
// the game data; the blanks are a sentence's string placeholders, in order.
#include "e/mail_msg.h"

#include "base/machine_mem.h"

#include "e/easy_chat.h"
#include "e/message_format.h"
#include "e/msg_data.h"
#include "e/rom_table.h"
#include "e/system.h"

namespace QZ_NS {

namespace {
// Stores a message as a bank number, a sentence number and two word fields, and turns it into text
// on request. The init and set functions only fill in the numbers; the sentence is loaded from its
// bank each time text or a count of its blanks is needed. Bank and sentence numbers can be stored
// out of range, so the reading functions check them before indexing the bank table.
enum : u32 { HEAP_SYSTEM = 0, DEFAULT_BANK = 4, DEFAULT_MSG = 5 };

bool InBanks(u32 bank, u32 msgNo) { return bank < MAIL_MSG_BANKS && msgNo < MAIL_MSG_PER_BANK; }
} // namespace

// Maps a bank number, 0 to MAIL_MSG_BANKS - 1, to the number of its message file in MSG_ARCHIVE.
QZ_MACHDATA static u16 sMessageBanks[MAIL_MSG_BANKS];
VAZ_ROM_TABLE("mail_msg_sMessageBanks", sMessageBanks, "u16")

void MailMsg_Init(MailMsg *msg) {
  msg->msgBank = MAIL_MSG_NOT_SET;
  msg->fields[0] = msg->fields[1] = EC_WORD_NONE;
}

void MailMsg_Init_WithBank(MailMsg *msg, u32 bank) {
  msg->msgBank = (u16)bank;
  msg->msgNo = 0;
  msg->fields[0] = msg->fields[1] = EC_WORD_NONE;
}

void MailMsg_Init_Default(MailMsg *msg) {
  MailMsg_Init_WithBank(msg, DEFAULT_BANK);
  msg->msgNo = DEFAULT_MSG;
}

void MailMsg_Init_FromTemplate(MailMsg *msg, const MailMsgTemplate *tmpl) {
  MailMsg_Init_WithBank(msg, tmpl->bank);
  msg->msgNo = tmpl->msgNo;
  // A category of zero or less leaves the field at EC_WORD_NONE, as set by the init call above.
  for (u32 i = 0; i < MAIL_MSG_FIELDS; i++)
    if (tmpl->category[i] > 0)
      msg->fields[i] = GetECWordIndexByPair(EasyChat_GetMsgBankForGroup((u32)tmpl->category[i]), tmpl->entry[i]);
}

// The sentence as stored; an unset message or one outside the banks is the
// empty text.
static String *ReadSentence(const MailMsg *msg, MessageFormat *mf, u32 heapId) {
  if (!InBanks(msg->msgBank, msg->msgNo)) return String_New(1, heapId);
  // A bank that can't be loaded gives null, unlike a number out of range, which gives an empty
  // string.
  MsgData *bank = NewMsgDataFromVarc(MSGDATA_LOAD_LAZY, MSG_ARCHIVE, sMessageBanks[msg->msgBank], heapId);
  if (!bank) return nullptr;
  // Without a formatter the placeholders are left unexpanded; MailMsg_GetRawString relies on this.
  String *text = mf ? ReadMsgData_ExpandPlaceholders(mf, bank, msg->msgNo, heapId) : NewString_ReadMsgData(bank, msg->msgNo);
  DestroyMsgData(bank);
  return text;
}

String *MailMsg_GetExpandedString(const MailMsg *msg, u32 heapId) {
  MessageFormat *mf = MessageFormat_New(heapId);
  if (!mf) return nullptr;
  // Stops at the first unset field, so a word in field 1 is not used while field 0 is
  // EC_WORD_NONE.
  for (u32 i = 0; i < MAIL_MSG_FIELDS && msg->fields[i] != EC_WORD_NONE; i++) BufferECWord(mf, i, msg->fields[i]);
  String *text = ReadSentence(msg, mf, heapId);
  MessageFormat_Delete(mf);
  return text;
}

String *MailMsg_GetRawString(const MailMsg *msg, u32 heapId) { return ReadSentence(msg, nullptr, heapId); }

BOOL MailMsg_IsInit(const MailMsg *msg) { return msg->msgBank != MAIL_MSG_NOT_SET; }

// Counts the blanks by loading the sentence and walking its codes. The result isn't capped at
// MAIL_MSG_FIELDS, so callers bound their own loops. A failed load also counts as 0 blanks.
u32 MailMsg_NumFields(u32 bank, u32 msgNo) {
  if (!InBanks(bank, msgNo)) {
    QJX_AssertFail();
    return 0;
  }
  String *text = ReadMsgData_NewVarc_NewString(MSG_ARCHIVE, sMessageBanks[bank], msgNo, HEAP_SYSTEM);
  if (!text) return 0;
  u32 blanks = 0;
  // The bank reader ends every text and drops a control code cut off by
  // its end, so the walk stays inside the text.
  for (const u16 *c = String_cstr(text); *c != CHAR_END;) {
    if (*c != CHAR_CONTROL) {
      c++;
      continue;
    }
    // Tested before the skip, which passes over the whole control code so that its arguments
    // aren't read as characters.
    if (MsgArray_ControlCodeIsStrVar(c)) blanks++;
    c = MsgArray_SkipControlCode(c);
  }
  String_Delete(text);
  return blanks;
}

u32 MailMsg_NumMsgsInBank(u32 bank) { return bank < MAIL_MSG_BANKS ? (u32)MAIL_MSG_PER_BANK : 0u; }

// Looks only at the fields the sentence uses: with one blank, field 1 may stay unset.
BOOL MailMsg_AllFieldsAreInit(const MailMsg *msg) {
  const u32 blanks = MailMsg_NumFields(msg->msgBank, msg->msgNo);
  for (u32 i = 0; i < blanks && i < MAIL_MSG_FIELDS; i++)
    if (msg->fields[i] == EC_WORD_NONE) return FALSE;
  return TRUE;
}

// Starts at the first field the sentence doesn't use: one blank clears field 1, none clears both,
// and two or more clear nothing.
void MailMsg_SetTrailingFieldsEmpty(MailMsg *msg) {
  for (u32 i = MailMsg_NumFields(msg->msgBank, msg->msgNo); i < MAIL_MSG_FIELDS; i++) msg->fields[i] = EC_WORD_NONE;
}

// An index out of range reads as an unset word without an assert, whereas MailMsg_SetFieldI
// asserts.
u16 MailMsg_GetFieldI(const MailMsg *msg, u32 i) { return i < MAIL_MSG_FIELDS ? msg->fields[i] : (u16)EC_WORD_NONE; }
u16 MailMsg_GetMsgBank(const MailMsg *msg) { return msg->msgBank; }
u16 MailMsg_GetMsgNo(const MailMsg *msg) { return msg->msgNo; }

// Only the bank is checked here. The fields keep their words, so those left over from a longer
// sentence stay until MailMsg_SetTrailingFieldsEmpty is called.
void MailMsg_SetMsgBankAndNum(MailMsg *msg, u32 bank, u32 msgNo) {
  if (bank >= MAIL_MSG_BANKS) {
    QJX_AssertFail();
    return;
  }
  msg->msgBank = (u16)bank;
  msg->msgNo = (u16)msgNo;
}

void MailMsg_SetFieldI(MailMsg *msg, u32 i, u16 word) {
  if (i >= MAIL_MSG_FIELDS) {
    QJX_AssertFail();
    return;
  }
  msg->fields[i] = word;
}

BOOL MailMsg_Compare(const MailMsg *a, const MailMsg *b) {
  return a->msgBank == b->msgBank && a->msgNo == b->msgNo && a->fields[0] == b->fields[0] && a->fields[1] == b->fields[1];
}

void MailMsg_Copy(MailMsg *dst, const MailMsg *src) { *dst = *src; }

} // namespace QZ_NS
