// Item data: records of archive 24 by numbered parameters, names and
// descriptions, icons, and the ROM's item sets (machines, mail, berries,
// catching balls, unholdable and dummy items). Item numbers past the last
// item read as item 0.
#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/friendship.h"
#include "m2/heap.h"
#include "m2/msgdata.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

// The machine numbers form two runs: 328 to 425 holds 92 TMs followed by 6 HMs, and 618 to 620
// holds three later TMs. HM_MOVES_AT is the row where the HMs start, 420 - 328 = 92.
enum : u32 {
  ARC_ITEM_ICONS = 25,
  MSG_ARCHIVE_TEXT = 2,
  MSG_ITEM_NAMES = 64,
  MSG_ITEM_DESCRIPTIONS = 63,
  ITEM_BERRIES = 64,
  ITEM_BIT_WORDS = 20,
  ITEM_BALLS = 25,
  TM_FIRST = 328,
  TM_LAST = 419,
  HM_FIRST = 420,
  HM_LAST = 425,
  TM_LATE_FIRST = 618,
  TM_LATE_LAST = 620,
  HM_MOVES_AT = 92,
  HM_COUNT = 6,
};

struct BallItem {
  u16 item, ball;
};

// Rows follow the item numbers: 0 to 91 for the first TMs, 92 to 97 for the HMs, 98 to 100 for the
// late TMs.
QZ_MACHDATA static u16 TM_MOVE_LIST[ITEM_TM_COUNT];
QZ_MACHDATA static u16 MAIL_ITEM_IDS[ITEM_MAIL_COUNT];
QZ_MACHDATA static u16 BERRY_ITEM_IDS[ITEM_BERRIES];
// One bit per item, 20 words of 32 bits, enough for item numbers up to 639.
QZ_MACHDATA static u32 UNHOLDABLE_ITEMS[ITEM_BIT_WORDS];
QZ_MACHDATA static u32 DUMMY_ITEMS[ITEM_BIT_WORDS];
QZ_MACHDATA static BallItem VRENS_BALL_ITEMS[ITEM_BALLS];
QZ_ASSET(QZ_GAME_CODE, "qvl_item_TM_MOVE_LIST", TM_MOVE_LIST, "u16")
QZ_ASSET(QZ_GAME_CODE, "qvl_item_MAIL_ITEM_IDS", MAIL_ITEM_IDS, "u16")
QZ_ASSET(QZ_GAME_CODE, "qvl_item_BERRY_ITEM_IDS", BERRY_ITEM_IDS, "u16")
QZ_ASSET(QZ_GAME_CODE, "qvl_item_UNHOLDABLE_ITEMS", UNHOLDABLE_ITEMS, "u32")
QZ_ASSET(QZ_GAME_CODE, "qvl_item_DUMMY_ITEMS", DUMMY_ITEMS, "u32")
QZ_ASSET(QZ_GAME_CODE, "qvl_item_VRENS_BALL_ITEMS", VRENS_BALL_ITEMS, "u16*2")

static u32 Item(u32 item) { return item > ITEM_LAST ? 0 : item; }

// A record padded with zeros to the full record size, so a short member
// never lets a parameter read past its block.
static void *ReadRecord(u32 item, HeapID heap) {
  void *block = QJL_HeapAlloc(heap, ITEM_RECORD_SIZE, TRUE);
  VskData_ReadMember(ARC_ITEMS, Item(item), block, ITEM_RECORD_SIZE);
  // The caller owns the block and must free it.
  return block;
}

void *QVL_ItemArcHandleCreate(HeapID heap) { return QJL_ArcSysCreateFileHandle(ARC_ITEMS, heap); }

// Gives the same padded record as ReadRecord, but through an archive that is already open, which
// suits reading many items in a row. The caller frees the block.
void *QVL_ItemArcHandleReadFile(void *handle, u32 item, HeapID heap) {
  QJL_ArcTool *tool = (QJL_ArcTool *)handle;
  void *block = QJL_HeapAlloc(heap, ITEM_RECORD_SIZE, TRUE);
  const u32 member = Item(item);
  // A member past the end of the archive counts as empty and leaves the block all zeros.
  u32 n = member < QJL_ArcToolGetDataMax(tool) ? QJL_ArcToolGetDataLength(tool, member) : 0;
  if (n > ITEM_RECORD_SIZE) n = ITEM_RECORD_SIZE;
  if (n) QJL_ArcToolReadRange(tool, member, 0, n, block);
  return block;
}

// Selector 0 gives the record, 1 and 2 give icon graphics files, and anything else null. The
// caller frees what it gets.
void *QVL_ItemReadDataFile(u32 item, u32 what, HeapID heap) {
  switch (what) {
  case 0: return ReadRecord(item, heap);
  case 1: case 2: return QJL_ArcSysReadHeapNew(ARC_ITEM_ICONS, GetItemGraphicsDatID((u16)Item(item), what), heap);
  default: return nullptr;
  }
}

// The message file is opened and closed again for each string, so nothing stays loaded between
// calls.
static void TextOf(u32 file, QJL_StrBuf *buffer, u32 item, HeapID heap) {
  QJL_MsgData *m = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE_TEXT, file, heap);
  QJL_MsgDataLoadStrbuf(m, Item(item), buffer);
  QJL_MsgDataFree(m);
}

void setItemNameToStrbuf(QJL_StrBuf *buffer, u32 item, HeapID heap) { TextOf(MSG_ITEM_NAMES, buffer, item, heap); }
void setItemDescriptionTextToStrbuf(QJL_StrBuf *buffer, u32 item, HeapID heap) {
  TextOf(MSG_ITEM_DESCRIPTIONS, buffer, item, heap);
}

// Takes width bits starting at bit at: Bits(0xE5, 5, 3) is 7. The width must stay below 32 for the
// shift to be valid.
static u32 Bits(u32 word, u32 at, u32 width) { return (word >> at) & ((1u << width) - 1); }

// Parameters 0 to 17 read the same way for any record; 18 to 62 depend on byte 12. A null record
// or an unknown number gives 0.
u32 QVL_ItemGetParam(const void *record, u32 p) {
  if (!record) return 0;
  const u8 *r = (const u8 *)record;
  const u32 w8 = (u32)(r[8] | r[9] << 8);
  if (p >= 8 && p <= 11) return r[4 + (p - 8)];
  switch (p) {
  // Stored divided by ten: a raw 20 reads as 200.
  case 0: return (u32)(r[0] | r[1] << 8) * 10;
  case 1: case 2: return r[p + 1];
  // Five fields share this 16-bit word, in the order 12, 3, 4, 5, 13 from the low bit up. For
  // 0x0885, parameter 12 is 5, parameter 5 is 1 and parameter 13 is 1.
  case 12: return Bits(w8, 0, 5);
  case 3: return Bits(w8, 5, 1);
  case 4: return Bits(w8, 6, 1);
  case 5: return Bits(w8, 7, 4);
  case 13: return Bits(w8, 11, 5);
  case 6: case 7: return r[10 + (p - 6)];
  case 14: return r[12];
  case 15: case 16: case 17: return r[13 + (p - 15)];
  default: break;
  }
  if (p < 18 || p > 62) return 0;
  // With byte 12 at 0, every number from 18 to 62 gives the same byte 16; only a value of 1
  // unpacks the fields below.
  if (r[12] == 0) return r[16];
  if (r[12] != 1) return 0;
  // Built byte by byte, so the record needs no alignment and the order is little-endian.
  const u32 flags = r[16] | r[17] << 8 | r[18] << 16 | (u32)r[19] << 24;
  const u32 w20 = (u32)(r[20] | r[21] << 8);
  if (p <= 29) return Bits(flags, p - 18, 1);
  // Five 4-bit fields above the twelve single flags: 30 starts at bit 12, 34 at bit 28.
  if (p <= 34) return Bits(flags, 12 + 4 * (p - 30), 4);
  if (p == 35) return Bits(w20, 0, 4);
  if (p == 36) return Bits(w20, 4, 2);
  if (p <= 46) return Bits(w20, 6 + (p - 37), 1);
  if (p <= 51) return Bits(r[22], p - 47, 1);
  // Sign-extended before the return as u32: byte 0xF6 comes back as 0xFFFFFFF6, so the caller must
  // cast to s32 to see -10.
  if (p <= 57) return (u32)(s32)(s8)r[23 + (p - 52)];
  if (p <= 59) return r[29 + (p - 58)];
  return (u32)(s32)(s8)r[31 + (p - 60)];
}

// Reads and frees a whole record per call. For several parameters of one item, keep a record and
// call QVL_ItemGetParam on it.
u32 GetItemParam(u16 item, u32 p, HeapID heap) {
  void *record = ReadRecord(item, (HeapID)(heap | HEAPID_TAIL));
  const u32 v = QVL_ItemGetParam(record, p);
  QJL_HeapFree(record);
  return v;
}

// ---------------------------------------------------------------- item sets

BOOL QVL_ItemIsTM(u32 item) { return (item >= TM_FIRST && item <= TM_LAST) || (item >= TM_LATE_FIRST && item <= TM_LATE_LAST); }
BOOL QVL_ItemIsTMHM(u32 item) { return QVL_ItemIsTM(item) || (item >= HM_FIRST && item <= HM_LAST); }

// The machine's row of the move list, or none.
static s32 TMRow(u32 item) {
  // One range covers TMs and HMs because 420 follows directly on 419.
  if (item >= TM_FIRST && item <= HM_LAST) return (s32)(item - TM_FIRST);
  // The late TMs sit after the 92 TMs and 6 HMs, so 618 is row 98.
  if (item >= TM_LATE_FIRST && item <= TM_LATE_LAST) return (s32)(item - TM_LATE_FIRST + 98);
  return -1;
}

u32 QVL_ItemGetTMMoveID(u32 item) {
  const s32 row = TMRow(item);
  return row < 0 ? 0 : TM_MOVE_LIST[row];
}

// This order differs from the move list: late TMs take bits 92 to 94 and HMs 95 to 100. Item 420
// is row 92 but bit 95, so the two numbers must not be mixed. 0xFF means not a machine.
u32 QVL_ItemGetTMBitMask(u32 item) {
  if (item >= TM_FIRST && item <= TM_LAST) return item - TM_FIRST;
  if (item >= TM_LATE_FIRST && item <= TM_LATE_LAST) return item - TM_LATE_FIRST + 92;
  if (item >= HM_FIRST && item <= HM_LAST) return item - HM_FIRST + 95;
  return 0xFF;
}

u32 QVL_ItemGetHMID(u32 item) { return item >= HM_FIRST && item <= HM_LAST ? item - HM_FIRST : 0xFF; }

BOOL QVL_MoveIsHM(u32 move) {
  for (u32 i = 0; i < HM_COUNT; i++)
    if (TM_MOVE_LIST[HM_MOVES_AT + i] == move) return TRUE;
  return FALSE;
}

BOOL QVL_ItemIsMail(u32 item) {
  for (u16 m : MAIL_ITEM_IDS)
    if (m == item) return TRUE;
  return FALSE;
}

// 0 is both the first mail and the answer for no mail, so check QVL_ItemIsMail first.
u32 QVL_ItemGetMailID(u32 item) {
  for (u32 i = 0; i < ITEM_MAIL_COUNT; i++)
    if (MAIL_ITEM_IDS[i] == item) return i;
  return 0;
}

u32 QVL_ItemGetMailItemID(u32 mail) { return mail < ITEM_MAIL_COUNT ? MAIL_ITEM_IDS[mail] : 0; }

BOOL QVL_ItemIsBerry(u32 item) {
  for (u16 b : BERRY_ITEM_IDS)
    if (b == item) return TRUE;
  return FALSE;
}

BOOL QVL_ItemIsNotSpecialVrensball(u32 item) { return item < 492 || item > 500; }

// Direction 0 turns an item into a ball and 1 a ball into an item. The first match in the table
// wins; no match, or another direction, gives 0.
u32 QVL_ItemVrensBallConvID(u32 value, u32 direction) {
  for (const BallItem &b : VRENS_BALL_ITEMS) {
    if (direction == 0 && b.item == value) return b.ball;
    if (direction == 1 && b.ball == value) return b.item;
  }
  return 0;
}

u32 QVL_ItemGetVrensBallID(u32 item) { return QVL_ItemVrensBallConvID(item, 0); }

// Item 70 is bit 6 of word 2. There is no range check here, so callers must first rule out numbers
// past ITEM_LAST.
static BOOL InSet(const u32 *set, u32 item) { return (set[item / 32] >> (item % 32)) & 1; }

BOOL QVL_ItemIsUnholdable(u32 item) { return item <= ITEM_LAST && InSet(UNHOLDABLE_ITEMS, item); }
// Numbers past the last item count as dummies, whereas QVL_ItemIsUnholdable answers FALSE for
// them.
BOOL QVL_ItemIsDummy(u32 item) { return item > ITEM_LAST || InSet(DUMMY_ITEMS, item); }
BOOL QVL_ItemIsKAVKXVOnly(u32 item) { return item > 626; }

u32 QVL_ItemGetIconArcID(void) { return ARC_ITEM_ICONS; }
u32 QVL_ItemGetIconCellDatID(void) { return 1; }
u32 QVL_ItemGetIconAnimDatID(void) { return 0; }

} // namespace QZ_NS
