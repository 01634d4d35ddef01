// The cursor mover. A link or a touch that names a position past the
// table's end counts as a disabled position, so nothing reads beyond it.
#include "m1/cursor_move.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m1/key.h"
#include "m1/touch.h"
#include "m1/ui.h"

namespace QZ_NS {

// Moves a cursor over a table of rectangles joined by four directional links, and reports each
// update as a position number or a CURSORMOVE_ code. A new touch comes first, then waking a cursor
// hidden by touch, then the direction keys, then A and B. Changes of place or visibility reach the
// owner through optional callbacks. The mover keeps the table and callback pointers it is given,
// so both must outlive it.
QZ_MACHDATA char cursor_move_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "cursor_move_sFileName", cursor_move_sFileName, "u8")

namespace {

enum : u32 { KEY_A = 0x1, KEY_B = 0x2, KEY_RIGHT = 0x10, KEY_LEFT = 0x20, KEY_UP = 0x40, KEY_DOWN = 0x80 };
// Cuts a link down to its low seven bits, the position number: 0x85 gives 5.
enum : u8 { LINK_INDEX = 0x7F };

// The index here is the direction number used for links and blocked codes. Opposites sit side by
// side (up 0, down 1, left 2, right 3), which lets CursorMove_Move reverse a direction with ^ 1.
constexpr u32 kDirectionKeys[] = {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT};

void Call(const CursorMove *m, CursorMoveFunc f, u8 position, u8 previous) {
  if (f) f(m->work, position, previous);
}
const CursorMoveCallbacks &Callbacks(const CursorMove *m) {
  static const CursorMoveCallbacks kNone{};
  return m->callbacks ? *m->callbacks : kNone;
}
// The count test comes first and keeps later table reads inside the table.
bool Usable(const CursorMove *m, u8 position) {
  return position < m->count && CursorMove_IsPosEnabled(m->enabled, position);
}

// The first enabled position whose rectangle holds a new touch.
s32 TouchedPosition(const CursorMove *m) {
  for (u8 i = 0; i < m->count; i++) {
    // The hit test takes a list closed by TOUCH_HIT_END, so a list of one rectangle can hit at
    // index 0. A touched but disabled position does not end the search.
    const u8 one[5] = {m->table[i].rect[0], m->table[i].rect[1], m->table[i].rect[2], m->table[i].rect[3],
                       TOUCH_HIT_END};
    if (QJL_HIDGetTouchPressedRect(one) == 0 && Usable(m, i)) return i;
  }
  return -1;
}

// Handles keys while the cursor is hidden. A or a direction just brings it back without choosing
// or moving; B also cancels, unless bOnlyShows makes it a plain wake-up key too.
s32 ShowCursorByKey(CursorMove *m, u32 directionKeys) {
  const u32 pressed = GCTX_HIDGetPressedKeys();
  if (m->bOnlyShows) return (pressed & (KEY_A | KEY_B)) || directionKeys ? CursorMove_ShowCursor(m) : CURSORMOVE_NOTHING;
  if ((pressed & KEY_A) || directionKeys) return CursorMove_ShowCursor(m);
  if (pressed & KEY_B) {
    CursorMove_ShowCursor(m);
    return CURSORMOVE_CANCEL;
  }
  return CURSORMOVE_NOTHING;
}

s32 Update(CursorMove *m, u32 directionKeys) {
  const s32 touched = TouchedPosition(m);
  if (touched >= 0) {
    m->previous = m->position;
    m->position = (u8)touched;
    if (m->visible && m->hideOnTouch) {
      m->visible = 0;
      Call(m, Callbacks(m).hide, m->position, m->previous);
    }
    Call(m, Callbacks(m).touched, m->position, m->previous);
    // previous was needed for the callbacks alone. Clearing remembered means a later return link
    // uses its own index, not a place from before the touch.
    m->previous = m->remembered = CURSORMOVE_NONE;
    GCTX_HIDSetUsingTouch(TRUE);
    return touched;
  }
  if (!m->visible && m->hideOnTouch) return ShowCursorByKey(m, directionKeys);
  // The first match wins: with up and left together, up is followed. A direction also beats A or B
  // in the same call.
  for (u8 d = 0; d < 4; d++)
    if (directionKeys & kDirectionKeys[d])
      return CursorMove_Move(m, d, CursorMoveData_GetLink(&m->table[m->position], d));
  const u32 pressed = GCTX_HIDGetPressedKeys();
  if (pressed & KEY_A) {
    GCTX_HIDSetUsingTouch(FALSE);
    return m->position;
  }
  if (pressed & KEY_B) {
    GCTX_HIDSetUsingTouch(FALSE);
    return CURSORMOVE_CANCEL;
  }
  return CURSORMOVE_NOTHING;
}

} // namespace

// The allocation must arrive zeroed, because count, hideOnTouch and bOnlyShows are not set here.
// Counting stops at the end marker or at CURSORMOVE_MAX_POSITIONS; a null table leaves no
// positions. No callback runs, so the owner draws the first cursor itself.
CursorMove *CursorMove_Create(const CursorMoveData *table, const CursorMoveCallbacks *callbacks, void *work,
                              u32 visible, u8 position, HeapID heap) {
  auto *m = (CursorMove *)QJL_HeapAllocate(heap, sizeof(CursorMove), TRUE, cursor_move_sFileName, __LINE__);
  if (!m) return nullptr;
  m->table = table;
  m->callbacks = callbacks;
  m->work = work;
  m->visible = visible;
  m->position = position;
  m->previous = m->remembered = CURSORMOVE_NONE;
  m->enabled = ~(u64)0;
  while (table && m->count < CURSORMOVE_MAX_POSITIONS && table[m->count].rect[0] != CURSORMOVE_TABLE_END) m->count++;
  return m;
}

void CursorMove_Delete(CursorMove *mover) {
  if (mover) QJL_HeapFree(mover);
}

void CursorMove_SetHideOnTouch(CursorMove *mover) { mover->hideOnTouch = 1; }
void CursorMove_SetBOnlyShowsCursor(CursorMove *mover) { mover->bOnlyShows = 1; }

// 0xF0 keeps the four direction keys. The two update calls differ just in where directions come
// from; A and B are read as newly pressed in both.
s32 CursorMove_Update(CursorMove *mover) { return Update(mover, GCTX_HIDGetTypedKeys() & 0xF0); }
s32 CursorMove_UpdatePressed(CursorMove *mover) { return Update(mover, GCTX_HIDGetPressedKeys() & 0xF0); }

u8 CursorMove_GetPos(const CursorMove *mover) { return mover->position; }
// Places the cursor without a callback or a range check, and forgets the way back.
void CursorMove_SetPos(CursorMove *mover, u8 position) {
  mover->position = position;
  mover->previous = mover->remembered = CURSORMOVE_NONE;
}

u32 CursorMove_IsCursorVisible(const CursorMove *mover) { return mover->visible; }
void CursorMove_SetCursorVisible(CursorMove *mover, u32 visible) {
  mover->visible = visible;
  if (visible == 1) {
    mover->previous = mover->remembered = CURSORMOVE_NONE;
    Call(mover, Callbacks(mover).show, mover->position, CURSORMOVE_NONE);
  } else {
    Call(mover, Callbacks(mover).hide, mover->position, CURSORMOVE_NONE);
  }
}

// The range test must come before the shift, since shifting a 64-bit value by 64 or more is
// undefined.
BOOL CursorMove_IsPosEnabled(u64 mask, u8 position) {
  return position < CURSORMOVE_MAX_POSITIONS && (mask >> position & 1) ? TRUE : FALSE;
}
BOOL CursorMove_DisablePos(CursorMove *mover, u8 position) {
  if (!CursorMove_IsPosEnabled(mover->enabled, position)) return FALSE;
  mover->enabled &= ~((u64)1 << position);
  return TRUE;
}
// Returns the state before the call, as CursorMove_DisablePos does, so here FALSE means the
// position has just been enabled. A number out of range gives TRUE and changes nothing.
BOOL CursorMove_EnablePos(CursorMove *mover, u8 position) {
  if (position >= CURSORMOVE_MAX_POSITIONS || CursorMove_IsPosEnabled(mover->enabled, position)) return TRUE;
  mover->enabled |= (u64)1 << position;
  return FALSE;
}
const CursorMoveData *CursorMove_GetData(const CursorMove *mover, u8 position) {
  return position < mover->count ? &mover->table[position] : nullptr;
}

// Returns the raw link, return bit included; CursorMove_Move strips it.
u8 CursorMoveData_GetLink(const CursorMoveData *entry, u8 direction) { return entry->links[direction & 3]; }
BOOL CursorMoveData_IsReturnLink(const CursorMoveData *entry, u8 direction) {
  return (entry->links[direction & 3] & CURSORMOVE_RETURN_LINK) ? TRUE : FALSE;
}

s32 CursorMove_ShowCursor(CursorMove *mover) {
  GCTX_HIDSetUsingTouch(FALSE);
  mover->visible = 1;
  mover->previous = mover->remembered = CURSORMOVE_NONE;
  Call(mover, Callbacks(mover).show, mover->position, CURSORMOVE_NONE);
  return CURSORMOVE_SHOWN;
}

// Follows a link, stepping past disabled positions in the same direction. If a move right goes
// from 2 to 5 and the left link of 5 is a return link, 2 is remembered, and a move left then goes
// back to 2 whatever index that link holds.
s32 CursorMove_Move(CursorMove *mover, u8 direction, u8 target) {
  GCTX_HIDSetUsingTouch(FALSE);
  const u8 current = mover->position;
  if (target & CURSORMOVE_RETURN_LINK)
    target = mover->remembered != CURSORMOVE_NONE ? mover->remembered : (u8)(target & LINK_INDEX);
  bool skipped = false;
  // A chain of disabled positions longer than the table loops: it ends
  // where the cursor is.
  for (u32 hops = 0; target != current && !Usable(mover, target); hops++) {
    skipped = true;
    // A target beyond the table has no links to follow, so it stands as its own next and ends the
    // search below.
    const u8 next = target < mover->count ? (u8)(CursorMoveData_GetLink(&mover->table[target], direction) & LINK_INDEX)
                                          : target;
    // A self link or too many hops resets the target to the current position, which ends the loop
    // and reports a blocked move.
    target = next == target || hops >= mover->count ? current : next;
  }
  // Relies on the four blocked codes being consecutive in direction order: left, 2, gives
  // CURSORMOVE_BLOCKED_UP + 2. Position and remembered stay as they were.
  if (target == current) return CURSORMOVE_BLOCKED_UP + direction;
  const bool backLink = CursorMoveData_IsReturnLink(&mover->table[target], (u8)(direction ^ 1));
  // A move that skipped over positions is not remembered, even if the target has a return link.
  mover->remembered = !skipped && backLink ? current : (u8)CURSORMOVE_NONE;
  mover->previous = current;
  mover->position = target;
  Call(mover, Callbacks(mover).moved, target, current);
  return CURSORMOVE_MOVED;
}

} // namespace QZ_NS
