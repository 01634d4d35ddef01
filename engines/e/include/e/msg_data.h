// Message banks: a member of numbered texts behind a masked entry table,
// opened whole in memory or read entry by entry from the open archive, and
// the walkers of the control sequences inside texts.
#pragma once
#include "base/qz_types.h"

#include "e/string_util.h"

namespace QZ_NS {

struct VARC;
struct MessageFormat;

enum : u32 {
  MSGDATA_LOAD_WHOLE = 0,
  MSGDATA_LOAD_LAZY = 1,
  MSG_ARCHIVE = 27,
  MSG_BANK_SPECIES_NAMES = 237,
  MSG_BANK_MOVE_NAMES = 750,
};

struct MsgData {
  u16 loadMode;
  u16 heapId;
  u16 archiveId;
  u16 memberId;
  void *data;      // the loaded member, or the open VARC
  u32 memberSize;  // what every entry is checked against
};

MsgData *NewMsgDataFromVarc(u32 loadMode, u32 archiveId, u32 memberId, u32 heapId);
void DestroyMsgData(MsgData *msgData);
void ReadMsgDataIntoString(MsgData *msgData, u32 index, String *dest);
String *NewString_ReadMsgData(MsgData *msgData, u32 index);
u16 MsgDataGetCount(MsgData *msgData);
// At most `destSize` codes, the last of them an end code.
void ReadMsgDataIntoU16Array(MsgData *msgData, u32 index, u16 *dest, u32 destSize);
void ReadMsgData_NewVarc_ExistingString(u32 archiveId, u32 memberId, u32 index, u32 heapId, String *dest);
String *ReadMsgData_NewVarc_NewString(u32 archiveId, u32 memberId, u32 index, u32 heapId);
String *GetSpeciesName(u32 species, u32 heapId);
void GetSpeciesNameIntoArray(u32 species, u32 heapId, u16 *dest, u32 destSize);
String *GetMoveName(u32 move, u32 heapId);

const u16 *MsgArray_SkipControlCode(const u16 *codes);
u16 MsgArray_GetControlCode(const u16 *codes);
BOOL MsgArray_ControlCodeIsStrVar(const u16 *codes);
u16 MsgArray_ControlCodeGetField(const u16 *codes, u32 argument);

} // namespace QZ_NS
