// Item data: records of archive 24 by numbered parameters, names and
// descriptions from message archive 2, icons of archive 25, and the ROM's
// item sets. Ids past the last item, and ids past the archive's members,
// read item 0's record.
#include "m1/qvl_item.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m1/arc.h"
#include "m1/msgdata.h"
#include "m1/personal.h"

namespace QZ_NS {

// Answers questions about an item id from archive records, ROM tables, message text and fixed id
// ranges. GetItemParam reads a record, decodes one value and frees it again. A caller that needs
// several values can keep a record from QVL_ItemReadDataFile or QVL_ItemArcHandleReadFile, pass it
// to QVL_ItemGetParam and free it afterwards. Record, text and icon lookups turn an id past the
// last item into 0, while the item set functions compare the id as given.
enum : u32 {
  MSG_ITEM_DESCRIPTIONS = 53,
  MSG_ITEM_NAMES = 54,
  BATTLE_PART_AT = 16,
  PART_ONE_BYTE = 0,
  PART_BATTLE = 1,
  MACHINE_FIRST = 328,
  MACHINE_LAST = 419,
  HIDDEN_FIRST = 420,
  HIDDEN_LAST = 425,
  LATE_FIRST = 618,
  LATE_LAST = 620,
  LATE_ROW_SHIFT = 520,     // rows 98-100 of the move list
  LATE_MACHINE_FIRST = 92,  // machine numbers 92-94
  // Machine numbers and move list rows differ in order. Item 420 has row 92 but number 95, and
  // item 618 has row 98 but number 92.
  HIDDEN_MACHINE_FIRST = 95,
  HIDDEN_ROW_FIRST = 92,
  HIDDEN_ROWS = 6,
  SPECIAL_BALL_FIRST = 492,
  SPECIAL_BALL_LAST = 500,
  ITEM_ZERO_ICON = 1001,
  ITEM_ZERO_PALETTE = 1002,
};

struct ItemPair {
  u16 first, second;
};

QZ_MACHDATA char qvl_item_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "qvl_item_sFileName", qvl_item_sFileName, "u8")
QZ_MACHDATA static u16 TM_MOVE_LIST[ITEM_TM_ROWS];
QZ_MACHDATA static u16 MAIL_ITEM_IDS[ITEM_MAIL_ROWS];
QZ_MACHDATA static u16 BERRY_ITEM_IDS[ITEM_BERRY_ROWS];
QZ_MACHDATA static ItemPair sBallItems[ITEM_BALL_ROWS];  // item id, ball id
// Indexed directly by item id, unlike the tables that are searched.
QZ_MACHDATA static ItemPair sItemIcons[ITEM_COUNT];      // icon file, palette file
QZ_MACHDATA static ItemPair sExtraIcons[ITEM_EXTRA_ICON_ROWS];
// Runs parallel to sExtraIcons: the row found here by item id is the row to read there.
QZ_MACHDATA static ItemPair sExtraIconItems[ITEM_EXTRA_ICON_ROWS];  // item id first
QZ_ASSET(QZ_GAME_CODE, "qvl_item_TM_MOVE_LIST", TM_MOVE_LIST, "u16")
QZ_ASSET(QZ_GAME_CODE, "qvl_item_MAIL_ITEM_IDS", MAIL_ITEM_IDS, "u16")
QZ_ASSET(QZ_GAME_CODE, "qvl_item_BERRY_ITEM_IDS", BERRY_ITEM_IDS, "u16")
QZ_ASSET(QZ_GAME_CODE, "qvl_item_sBallItems", sBallItems, "u16*2")
QZ_ASSET(QZ_GAME_CODE, "qvl_item_sItemIcons", sItemIcons, "u16*2")
QZ_ASSET(QZ_GAME_CODE, "qvl_item_sExtraIcons", sExtraIcons, "u16*2")
QZ_ASSET(QZ_GAME_CODE, "qvl_item_sExtraIconItems", sExtraIconItems, "u16*2")

static u32 ValidItem(u32 item) { return item > ITEM_LAST ? 0 : item; }

// The record's bytes into a cleared block: a member past the archive reads
// item 0's, a short one leaves the rest zero, a long one is cut.
static void ReadInto(QJL_ArcTool *tool, u32 item, void *block) {
  if (!QJL_ArcReadMemberHead(tool, ARC_ITEMS, ValidItem(item), block, ITEM_RECORD_SIZE))
    QJL_ArcReadMemberHead(tool, ARC_ITEMS, 0, block, ITEM_RECORD_SIZE);
}

static void *NewRecord(QJL_ArcTool *tool, u32 item, HeapID heap) {
  void *block = QJL_HeapAllocate(heap, ITEM_RECORD_SIZE, FALSE, qvl_item_sFileName, __LINE__);
  // When the allocation gives null, nothing is read and the caller gets null. Otherwise the caller
  // owns the block.
  if (block) ReadInto(tool, item, block);
  return block;
}

void *QVL_ItemArcHandleCreate(HeapID heap) { return QJL_ArcSysCreateFileHandle(ARC_ITEMS, heap); }

void *QVL_ItemArcHandleReadFile(void *handle, u32 item, HeapID heap) {
  return NewRecord((QJL_ArcTool *)handle, item, heap);
}

void *QVL_ItemReadDataFile(u32 item, u32 kind, HeapID heap) {
  if (kind == 0) return NewRecord(nullptr, item, heap);
  // For kinds 1 and 2 the result is an icon or palette file, not a record. Kinds 3 and 4 have file
  // numbers too, but this function returns null for them.
  if (kind == 1 || kind == 2) return QJL_ArcSysReadHeapNew(ARC_ITEM_ICONS, GetItemGraphicsDatID(item, kind), heap);
  return nullptr;
}

// ---------------------------------------------------------------- parameters

// Where a parameter lives: byte offset, width in bytes, first bit, bit count
// (0: the whole value), signed.
struct ParamField {
  // For example {8, 2, 7, 4, 0} takes the 16-bit value at byte 8 and keeps bits 7-10, so a stored
  // 0x0380 gives 7.
  u8 at, width, shift, bits, sign;
};

static u32 ReadField(const u8 *base, ParamField f) {
  u32 v = 0;
  // Built from single bytes, lowest first, so the field needs no alignment.
  for (u32 i = 0; i < f.width; i++) v |= (u32)base[f.at + i] << (8 * i);
  if (f.bits) v = (v >> f.shift) & ((1u << f.bits) - 1);
  // The result stays unsigned in type: a byte of 0xFB comes back as 0xFFFFFFFB, which the caller
  // must read as s32 to get -5.
  if (f.sign) v = (u32)(s32)(s8)v;
  return v;
}

// Parameters 0-17, from the record's head.
static ParamField HeadField(u32 p) {
  if (p >= 8 && p <= 11) return {(u8)(4 + p - 8), 1, 0, 0, 0};
  if (p >= 15 && p <= 17) return {(u8)(13 + p - 15), 1, 0, 0, 0};
  switch (p) {
  case 0: return {0, 2, 0, 0, 0};
  case 1: return {2, 1, 0, 0, 0};
  case 2: return {3, 1, 0, 0, 0};
  // Five parameters share the 16 bits at byte 8: 12 has bits 0-4, 3 has bit 5, 4 has bit 6, 5 has
  // bits 7-10 and 13 has bits 11-15.
  case 3: return {8, 2, 5, 1, 0};
  case 4: return {8, 2, 6, 1, 0};
  case 5: return {8, 2, 7, 4, 0};
  case 6: return {10, 1, 0, 0, 0};
  case 7: return {11, 1, 0, 0, 0};
  case 12: return {8, 2, 0, 5, 0};
  case 13: return {8, 2, 11, 5, 0};
  default: return {12, 1, 0, 0, 0};  // 14: the kind of the battle part
  }
}

// Parameters 18-62, from the battle part.
static ParamField BattleField(u32 p) {
  if (p <= 29) return {0, 4, (u8)(p - 18), 1, 0};
  // Five 4-bit values fill the word above the twelve flags. Parameter 33 gets shift 12 + 4 * 3 =
  // 24, so bits 24-27.
  if (p <= 34) return {0, 4, (u8)(12 + 4 * (p - 30)), 4, 0};
  if (p == 35) return {4, 2, 0, 4, 0};
  if (p == 36) return {4, 2, 4, 2, 0};
  // Ten flags from bit 6 up; parameter 46 is bit 15, the last of this 16-bit value.
  if (p <= 46) return {4, 2, (u8)(6 + p - 37), 1, 0};
  if (p <= 51) return {6, 1, (u8)(p - 47), 1, 0};
  if (p <= 57) return {(u8)(7 + p - 52), 1, 0, 0, 1};
  if (p <= 59) return {(u8)(13 + p - 58), 1, 0, 0, 0};
  // The highest parameter, 62, is byte 17, so the battle part must have at least 18 readable
  // bytes.
  return {(u8)(15 + p - 60), 1, 0, 0, 1};
}

u32 QVL_ItemGetBattleStat(const void *part, u32 parameter) {
  // Expects a pointer to the battle part, not to the start of the record. Head parameters 0-17
  // give 0 here.
  if (!part || parameter < 18 || parameter > 62) return 0;
  return ReadField((const u8 *)part, BattleField(parameter));
}

u32 QVL_ItemGetParam(const void *record, u32 parameter) {
  if (!record || parameter > 62) return 0;
  const u8 *r = (const u8 *)record;
  if (parameter < 18) {
    const u32 v = ReadField(r, HeadField(parameter));
    // The price is stored in tenths, so a stored 30 is returned as 300.
    return parameter == ITEM_PARAM_PRICE ? v * 10 : v;
  }
  // Byte 12 tells how the part is laid out. For this kind each parameter from 18 to 62 returns the
  // same single byte.
  if (r[12] == PART_ONE_BYTE) return r[BATTLE_PART_AT];
  if (r[12] != PART_BATTLE) return 0;
  return QVL_ItemGetBattleStat(r + BATTLE_PART_AT, parameter);
}

u32 GetItemParam(u32 item, u32 parameter, HeapID heap) {
  void *record = NewRecord(nullptr, item, (HeapID)(heap | HEAPID_TAIL));
  const u32 v = QVL_ItemGetParam(record, parameter);
  // A record that couldn't be allocated has already given 0 above, and there is nothing to free.
  if (record) QJL_HeapFree(record);
  return v;
}

static void LoadText(u32 file, QJL_StrBuf *buffer, u32 item, HeapID heap) {
  // If the archive has no such file the buffer keeps its old contents.
  if (file >= QJL_ArcSysGetDataMax(ARC_MESSAGES)) return;
  QJL_MsgData *m = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, ARC_MESSAGES, file, heap);
  QJL_MsgDataLoadStrbuf(m, ValidItem(item), buffer);
  QJL_MsgDataFree(m);
}

void setItemNameToStrbuf(QJL_StrBuf *buffer, u32 item, HeapID heap) { LoadText(MSG_ITEM_NAMES, buffer, item, heap); }
void setItemDescriptionTextToStrbuf(QJL_StrBuf *buffer, u32 item, HeapID heap) {
  LoadText(MSG_ITEM_DESCRIPTIONS, buffer, item, heap);
}

// ---------------------------------------------------------------- icons

// The row of the id in the extra icon list, or none (-1).
static s32 ExtraIconRow(u32 item) {
  for (u32 i = 0; i < ITEM_EXTRA_ICON_ROWS; i++)
    if (sExtraIconItems[i].first == item) return (s32)i;
  return -1;
}

u32 GetItemGraphicsDatID(u32 item, u32 kind) {
  item = ValidItem(item);
  switch (kind) {
  case 0: return item;
  // Item 0 has file numbers of its own and doesn't use row 0 of the table.
  case 1: return item == 0 ? (u32)ITEM_ZERO_ICON : sItemIcons[item].first;
  case 2: return item == 0 ? (u32)ITEM_ZERO_PALETTE : sItemIcons[item].second;
  case 3:
  case 4: {
    const s32 row = ExtraIconRow(item);
    // Most callers of kinds 3 and 4 must allow for 0, which is the answer for an item without an
    // extra icon.
    if (row < 0) return 0;
    return kind == 3 ? sExtraIcons[row].first : sExtraIcons[row].second;
  }
  default: return 0;
  }
}

u32 QVL_ItemGetIconsArcID(void) { return ARC_ITEM_ICONS; }
u32 QVL_ItemGetIconCellDatID(void) { return 1; }
u32 QVL_ItemGetIconAnimDatID(void) { return 0; }

// ---------------------------------------------------------------- item sets

// The item's row of the machine move list, or none (-1).
static s32 MachineRow(u32 item) {
  // Both ranges join without a gap: 328 is row 0, 419 is row 91, 420 is row 92 and 425 is row 97.
  if (item >= MACHINE_FIRST && item <= HIDDEN_LAST) return (s32)(item - MACHINE_FIRST);
  if (item >= LATE_FIRST && item <= LATE_LAST) return (s32)(item - LATE_ROW_SHIFT);
  return -1;
}

BOOL QVL_ItemIsTMHM(u32 item) { return MachineRow(item) >= 0; }

u32 QVL_ItemGetMaxStorageCount(u32 item) { return QVL_ItemIsTMHM(item) ? 1 : 999; }

u32 QVL_ItemGetTMWazaID(u32 item) {
  const s32 row = MachineRow(item);
  // An item that is no machine gives move 0.
  return row < 0 ? 0 : TM_MOVE_LIST[row];
}

BOOL QVL_MoveIsHM(u32 move) {
  // Only rows 92-97, those of items 420-425, are searched.
  for (u32 i = HIDDEN_ROW_FIRST; i < HIDDEN_ROW_FIRST + HIDDEN_ROWS; i++)
    if (TM_MOVE_LIST[i] == move) return TRUE;
  return FALSE;
}

u32 QVL_ItemGetTMBitMask(u32 item) {
  if (item >= MACHINE_FIRST && item <= MACHINE_LAST) return item - MACHINE_FIRST;
  // The late items follow straight after number 91: 618 gives 92 and 620 gives 94. These numbers
  // must not be used as rows of the move list.
  if (item >= LATE_FIRST && item <= LATE_LAST) return LATE_MACHINE_FIRST + item - LATE_FIRST;
  if (item >= HIDDEN_FIRST && item <= HIDDEN_LAST) return HIDDEN_MACHINE_FIRST + item - HIDDEN_FIRST;
  return ITEM_NO_MACHINE;
}

u32 QVL_ItemGetHMID(u32 item) {
  return item >= HIDDEN_FIRST && item <= HIDDEN_LAST ? item - HIDDEN_FIRST : (u32)ITEM_NO_MACHINE;
}

// The row holding the id in a list of u16 ids, or none (-1).
static s32 FindId(const u16 *ids, u32 rows, u32 item) {
  for (u32 i = 0; i < rows; i++)
    if (ids[i] == item) return (s32)i;
  return -1;
}

BOOL QVL_ItemIsMail(u32 item) { return FindId(MAIL_ITEM_IDS, ITEM_MAIL_ROWS, item) >= 0; }

u32 QVL_ItemGetMailID(u32 item) {
  const s32 row = FindId(MAIL_ITEM_IDS, ITEM_MAIL_ROWS, item);
  // Both the first mail item and an item that is no mail give 0; QVL_ItemIsMail tells them apart.
  return row < 0 ? 0 : (u32)row;
}

u32 QVL_ItemGetMailItemID(u32 design) { return design < ITEM_MAIL_ROWS ? MAIL_ITEM_IDS[design] : 0; }

BOOL QVL_ItemIsBerry(u32 item) { return FindId(BERRY_ITEM_IDS, ITEM_BERRY_ROWS, item) >= 0; }

u32 QVL_ItemVrensBallConvID(u32 value, u32 direction) {
  for (const ItemPair &row : sBallItems) {
    const u32 from = direction == 0 ? row.first : row.second;
    // Direction 0 goes from item to ball and 1 from ball to item; other directions match nothing
    // and give 0. If a value occurs twice, the first row wins.
    if (direction <= 1 && from == value) return direction == 0 ? row.second : row.first;
  }
  return 0;
}

u32 QVL_ItemGetVrensBallID(u32 item) { return QVL_ItemVrensBallConvID(item, 0); }

// Also TRUE for items that aren't balls at all, since only ids 492-500 are excluded.
BOOL QVL_ItemIsNotSpecialVrensball(u32 item) { return item < SPECIAL_BALL_FIRST || item > SPECIAL_BALL_LAST; }

} // namespace QZ_NS
