// Message banks: members of the message archive, one bank each, whose entry
// table is masked and whose texts are scrambled; a read descrambles only
// the entry it returns. Every offset and length from a bank is checked
// against the member: a bad entry reads as the empty text with one line.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct String;
struct StringTemplate;
struct VARC;

enum : u32 {
  MESSAGE_LOADER_BANK_HANDLE = 0,  // the whole bank read at creation
  MESSAGE_LOADER_NARC_HANDLE = 1,  // the archive kept open, entries read on demand
};

// The bank file's head; the entry table follows it.
struct MessageBank {
  u16 count;
  u16 key;
};

struct MessageLoader {
  u16 type;
  u16 heapId;
  u16 archiveId;
  u16 bankId;
  union {
    MessageBank *bank;
    VARC *varc;
  };
};

MessageBank *MessageBank_Load(u32 archiveId, u32 bankId, u32 heapId);
void MessageBank_Free(MessageBank *bank);
u32 MessageBank_EntryCount(const MessageBank *bank);
u32 MessageBank_VARCEntryCount(u32 archiveId, u32 bankId);
// Raw codes into a buffer of `size` codes: at most that many, ended.
void MessageBank_Get(const MessageBank *bank, u32 entry, u16 *dest, u32 size);
void MessageBank_GetString(const MessageBank *bank, u32 entry, String *dest);
String *MessageBank_GetNewString(const MessageBank *bank, u32 entry, u32 heapId);
void MessageBank_GetFromVARC(u32 archiveId, u32 bankId, u32 entry, u32 heapId, u16 *dest, u32 size);
void MessageBank_GetStringFromVARC(u32 archiveId, u32 bankId, u32 entry, u32 heapId, String *dest);
void MessageBank_GetStringFromHandle(VARC *varc, u32 bankId, u32 entry, u32 heapId, String *dest);
String *MessageBank_GetNewStringFromVARC(u32 archiveId, u32 bankId, u32 entry, u32 heapId);
String *MessageBank_GetNewStringFromHandle(VARC *varc, u32 bankId, u32 entry, u32 heapId);

MessageLoader *MessageLoader_Init(u32 mode, u32 archiveId, u32 bankId, u32 heapId);
void MessageLoader_Free(MessageLoader *loader);
void MessageLoader_GetString(MessageLoader *loader, u32 entry, String *dest);
String *MessageLoader_GetNewString(MessageLoader *loader, u32 entry);
u32 MessageLoader_MessageCount(MessageLoader *loader);
void MessageLoader_Get(MessageLoader *loader, u32 entry, u16 *dest, u32 size);
void MessageLoader_GetSpeciesName(u32 species, u32 heapId, u16 *dest, u32 size);

String *MessageUtil_ExpandedString(StringTemplate *strTemplate, MessageLoader *loader, u32 entry, u32 heapId);
String *MessageUtil_MoveName(u32 move, u32 heapId);
String *MessageUtil_SpeciesName(u32 species, u32 heapId);

}  // namespace QZ_NS
