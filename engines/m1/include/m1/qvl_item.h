// Item data: the records of item archive 24 by numbered parameters, names
// and descriptions, icons, and the ROM's item sets (machines, mail, berries,
// catching balls). Ids past the last item count as item 0.
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"

namespace QZ_NS {

struct QJL_ArcTool;
struct QJL_StrBuf;

enum : u32 {
  ARC_ITEMS = 24,
  ARC_ITEM_ICONS = 25,
  ITEM_LAST = 626,
  ITEM_COUNT = 627,
  ITEM_RECORD_SIZE = 34,
  ITEM_PARAM_PRICE = 0,
  ITEM_PARAM_HOLD_EFFECT = 1,
  ITEM_PARAM_POCKET = 5,
  ITEM_TM_ROWS = 101,
  ITEM_MAIL_ROWS = 12,
  ITEM_BERRY_ROWS = 64,
  ITEM_BALL_ROWS = 25,
  ITEM_EXTRA_ICON_ROWS = 46,
  ITEM_NO_MACHINE = 255,
};

void *QVL_ItemArcHandleCreate(HeapID heap);
void *QVL_ItemArcHandleReadFile(void *handle, u32 item, HeapID heap);
void *QVL_ItemReadDataFile(u32 item, u32 kind, HeapID heap);
u32 QVL_ItemGetParam(const void *record, u32 parameter);
u32 QVL_ItemGetBattleStat(const void *part, u32 parameter);
u32 GetItemParam(u32 item, u32 parameter, HeapID heap);
void setItemNameToStrbuf(QJL_StrBuf *buffer, u32 item, HeapID heap);
void setItemDescriptionTextToStrbuf(QJL_StrBuf *buffer, u32 item, HeapID heap);
u32 GetItemGraphicsDatID(u32 item, u32 kind);
u32 QVL_ItemGetIconsArcID(void);
u32 QVL_ItemGetIconCellDatID(void);
u32 QVL_ItemGetIconAnimDatID(void);
u32 QVL_ItemGetMaxStorageCount(u32 item);

BOOL QVL_ItemIsTMHM(u32 item);
u32 QVL_ItemGetTMWazaID(u32 item);
BOOL QVL_MoveIsHM(u32 move);
u32 QVL_ItemGetTMBitMask(u32 item);
u32 QVL_ItemGetHMID(u32 item);
BOOL QVL_ItemIsMail(u32 item);
u32 QVL_ItemGetMailID(u32 item);
u32 QVL_ItemGetMailItemID(u32 design);
BOOL QVL_ItemIsBerry(u32 item);
u32 QVL_ItemVrensBallConvID(u32 value, u32 direction);
u32 QVL_ItemGetVrensBallID(u32 item);
BOOL QVL_ItemIsNotSpecialVrensball(u32 item);

} // namespace QZ_NS
