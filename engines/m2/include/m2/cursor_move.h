// A selection cursor over a table of screen positions with four links and a
// touch rectangle each: keys, touches, disabled positions and return links.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

enum : u32 { CURSOR_MOVE_MAX = 64 };
// A link byte packs a position in its low seven bits and the return mark in the top one: 0x85 is a
// return link to position 5. 255 can't be a position, as those end at 63.
enum : u8 { CURSOR_LINK_RETURN = 0x80, CURSOR_LINK_INDEX = 0x7F, CURSOR_POS_NONE = 255 };
// All codes are negative, so none can be mistaken for a position index.
enum : s32 {
  CURSOR_MOVE_NONE = -1,
  CURSOR_MOVE_CANCEL = -2,
  CURSOR_MOVE_MOVED = -3,
  CURSOR_MOVE_SHOWN = -4,
  CURSOR_MOVE_RIGHT_REFUSED = -5,
  CURSOR_MOVE_LEFT_REFUSED = -6,
  CURSOR_MOVE_DOWN_REFUSED = -7,
  CURSOR_MOVE_UP_REFUSED = -8,
};

struct CursorMoveData {
  u8 user[4];
  u8 up, down, left, right;
  u8 rect[4];
};
static_assert(sizeof(CursorMoveData) == 12, "a cursor position");

typedef void (*CursorMoveFunc)(void *work, u32 pos, u32 previous);

struct CursorMoveCallbacks {
  CursorMoveFunc onShow;
  CursorMoveFunc onHide;
  CursorMoveFunc onMove;
  CursorMoveFunc onTouch;
};

struct CursorMove {
  // The table is referred to by pointer, so it must outlive the mover.
  const CursorMoveData *data;
  s32 cursorVisible;
  s32 bOnlyShowsCursor;
  u8 hideOnTouch;
  u8 pos;
  u8 prevPos;
  u8 returnPos;
  u8 count;
  // Two 32-bit words give one bit to each of the 64 possible positions; raising CURSOR_MOVE_MAX
  // means enlarging this array.
  u32 enabled[2];
  const CursorMoveCallbacks *callbacks;
  void *work;
};

// No length is passed, so the number of positions has to be found from the table itself.
CursorMove *CursorMove_Create(const CursorMoveData *data, const CursorMoveCallbacks *callbacks, void *work,
                              BOOL cursorVisible, u8 pos, HeapID heap);
void CursorMove_Delete(CursorMove *mover);
void CursorMove_SetHideOnTouch(CursorMove *mover);
void CursorMove_SetBOnlyShowsCursor(CursorMove *mover);
// The signed result leaves room for the negative CURSOR_MOVE codes, so keep it in an s32 and not
// in a u8 like the position.
s32 CursorMove_Update(CursorMove *mover);
s32 CursorMove_UpdatePressed(CursorMove *mover);
u8 CursorMove_GetPos(const CursorMove *mover);
void CursorMove_SetPos(CursorMove *mover, u8 pos);
BOOL CursorMove_IsCursorVisible(const CursorMove *mover);
void CursorMove_SetCursorVisible(CursorMove *mover, BOOL visible);
void CursorMove_DisablePos(CursorMove *mover, u8 pos);
void CursorMove_EnablePos(CursorMove *mover, u8 pos);
const CursorMoveData *CursorMove_GetData(const CursorMove *mover, u32 index);

} // namespace QZ_NS
