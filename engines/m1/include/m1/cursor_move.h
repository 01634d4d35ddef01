// A selection cursor over positions the owner lays out in a table: each
// names its neighbour in the four directions and a touch rectangle. Keys
// and touch move it, disabled positions are skipped, and a return link
// leads back to where the cursor came from.
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"

namespace QZ_NS {

// 12 bytes a position; a rectangle whose top is 255 ends the table.
struct CursorMoveData {
  u8 data[4];
  u8 links[4];  // up, down, left, right: index bits 0-6, bit 7 a return link
  u8 rect[4];   // top, bottom, left, right in pixels
};
static_assert(sizeof(CursorMoveData) == 12, "the owner's table");

enum : u8 { CURSORMOVE_UP = 0, CURSORMOVE_DOWN = 1, CURSORMOVE_LEFT = 2, CURSORMOVE_RIGHT = 3, CURSORMOVE_NONE = 255 };
enum : u8 { CURSORMOVE_RETURN_LINK = 0x80, CURSORMOVE_TABLE_END = 255, CURSORMOVE_MAX_POSITIONS = 64 };

// Update answers below 0; 0 and up is the position decided.
enum : s32 {
  CURSORMOVE_NOTHING = -1,
  CURSORMOVE_CANCEL = -2,
  CURSORMOVE_MOVED = -3,
  CURSORMOVE_SHOWN = -4,
  CURSORMOVE_BLOCKED_RIGHT = -5,
  CURSORMOVE_BLOCKED_LEFT = -6,
  CURSORMOVE_BLOCKED_DOWN = -7,
  CURSORMOVE_BLOCKED_UP = -8,
};

typedef void (*CursorMoveFunc)(void *work, u8 position, u8 previous);
// Show, hide, moved, touched.
struct CursorMoveCallbacks {
  CursorMoveFunc show, hide, moved, touched;
};

struct CursorMove {
  const CursorMoveData *table;
  const CursorMoveCallbacks *callbacks;
  void *work;
  u32 visible;
  u32 hideOnTouch;
  u32 bOnlyShows;
  u8 position;
  u8 previous;
  u8 remembered;
  u64 enabled;
  u8 count;  // positions before the table's end
};

extern char cursor_move_sFileName[32];

CursorMove *CursorMove_Create(const CursorMoveData *table, const CursorMoveCallbacks *callbacks, void *work,
                              u32 visible, u8 position, HeapID heap);
void CursorMove_Delete(CursorMove *mover);
void CursorMove_SetHideOnTouch(CursorMove *mover);
void CursorMove_SetBOnlyShowsCursor(CursorMove *mover);
s32 CursorMove_Update(CursorMove *mover);
s32 CursorMove_UpdatePressed(CursorMove *mover);
u8 CursorMove_GetPos(const CursorMove *mover);
void CursorMove_SetPos(CursorMove *mover, u8 position);
u32 CursorMove_IsCursorVisible(const CursorMove *mover);
void CursorMove_SetCursorVisible(CursorMove *mover, u32 visible);
BOOL CursorMove_DisablePos(CursorMove *mover, u8 position);
BOOL CursorMove_EnablePos(CursorMove *mover, u8 position);
BOOL CursorMove_IsPosEnabled(u64 mask, u8 position);
const CursorMoveData *CursorMove_GetData(const CursorMove *mover, u8 position);
s32 CursorMove_Move(CursorMove *mover, u8 direction, u8 target);
s32 CursorMove_ShowCursor(CursorMove *mover);
u8 CursorMoveData_GetLink(const CursorMoveData *entry, u8 direction);
BOOL CursorMoveData_IsReturnLink(const CursorMoveData *entry, u8 direction);

} // namespace QZ_NS
