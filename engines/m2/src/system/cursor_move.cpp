// The cursor over a position table. Disabled positions are skipped along
// their own links; a return link takes the cursor back where it came from.
#include "m2/cursor_move.h"

#include "m2/key.h"

namespace QZ_NS {

// Moves a cursor over a table of touch rectangles whose entries link to neighbours in four
// directions. CursorMove_Create measures the table, and the caller then runs CursorMove_Update or
// CursorMove_UpdatePressed regularly. Both lead to Update, which looks at touch first, then at the
// keys that bring back a hidden cursor, then at directions, A and B. The result is a position for
// a touch or A, and a CURSOR_MOVE code otherwise. Changes are also reported through optional
// callbacks that receive the caller's work pointer.
enum Dir : u32 { DIR_UP, DIR_DOWN, DIR_LEFT, DIR_RIGHT, DIR_COUNT };
enum : u8 { TABLE_END = 255 };

static const u32 kDirKeys[DIR_COUNT] = {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT};
static const Dir kOpposite[DIR_COUNT] = {DIR_DOWN, DIR_UP, DIR_RIGHT, DIR_LEFT};
static const s32 kRefused[DIR_COUNT] = {CURSOR_MOVE_UP_REFUSED, CURSOR_MOVE_DOWN_REFUSED, CURSOR_MOVE_LEFT_REFUSED,
                                        CURSOR_MOVE_RIGHT_REFUSED};

// Both the callback table and a single slot in it may be null.
static void Call(const CursorMove *m, CursorMoveFunc CursorMoveCallbacks::*slot, u32 pos, u32 previous) {
  if (m->callbacks && m->callbacks->*slot) (m->callbacks->*slot)(m->work, pos, previous);
}

static u8 Link(const CursorMoveData *d, Dir dir) {
  // The order here has to match Dir.
  const u8 links[DIR_COUNT] = {d->up, d->down, d->left, d->right};
  return links[dir];
}

// Positions from count on are disabled whatever their bit says. Position 37 is bit 5 of word 1.
static BOOL Enabled(const CursorMove *m, u32 pos) { return pos < m->count && (m->enabled[pos / 32] >> (pos % 32)) & 1; }

CursorMove *CursorMove_Create(const CursorMoveData *data, const CursorMoveCallbacks *callbacks, void *work,
                              BOOL cursorVisible, u8 pos, HeapID heap) {
  CursorMove *m = (CursorMove *)QJL_HeapAlloc(heap, sizeof(CursorMove), TRUE);
  u32 n = 0;
  while (n < CURSOR_MOVE_MAX && data[n].rect[0] != TABLE_END) n++;
  // The table is kept by pointer, so it must outlive the cursor.
  m->data = data;
  m->count = (u8)n;
  m->callbacks = callbacks;
  m->work = work;
  m->cursorVisible = cursorVisible;
  m->pos = pos;
  m->prevPos = m->returnPos = CURSOR_POS_NONE;
  // The bits past count are set as well; Enabled rules those positions out by the count.
  m->enabled[0] = m->enabled[1] = 0xFFFFFFFFu;
  return m;
}

void CursorMove_Delete(CursorMove *m) { QJL_HeapFree(m); }
void CursorMove_SetHideOnTouch(CursorMove *m) { m->hideOnTouch = 1; }
void CursorMove_SetBOnlyShowsCursor(CursorMove *m) { m->bOnlyShowsCursor = 1; }
u8 CursorMove_GetPos(const CursorMove *m) { return m->pos; }

void CursorMove_SetPos(CursorMove *m, u8 pos) {
  m->pos = pos;
  // A jump made by code drops the way back, and no callback is run.
  m->prevPos = m->returnPos = CURSOR_POS_NONE;
}

BOOL CursorMove_IsCursorVisible(const CursorMove *m) { return m->cursorVisible; }

void CursorMove_SetCursorVisible(CursorMove *m, BOOL visible) {
  m->cursorVisible = visible;
  if (visible == 1) {
    m->prevPos = m->returnPos = CURSOR_POS_NONE;
    Call(m, &CursorMoveCallbacks::onShow, m->pos, CURSOR_POS_NONE);
  } else {
    Call(m, &CursorMoveCallbacks::onHide, m->pos, CURSOR_POS_NONE);
  }
}

void CursorMove_DisablePos(CursorMove *m, u8 pos) {
  if (pos < CURSOR_MOVE_MAX) m->enabled[pos / 32] &= ~(1u << (pos % 32));
}

void CursorMove_EnablePos(CursorMove *m, u8 pos) {
  if (pos < CURSOR_MOVE_MAX) m->enabled[pos / 32] |= 1u << (pos % 32);
}

const CursorMoveData *CursorMove_GetData(const CursorMove *m, u32 index) { return &m->data[index]; }

// The enabled position a new touch landed on, -1 when none; *touched
// tells whether any rectangle was hit.
static int Touched(const CursorMove *m, BOOL *touched) {
  *touched = FALSE;
  u32 x, y;
  if (!QJL_HIDGetTouchPressedPoint(&x, &y)) return -1;
  for (u32 i = 0; i < m->count; i++) {
    const u8 *r = m->data[i].rect;
    // The hit test takes a list closed by TABLE_END, so the rectangle is wrapped as a list of one
    // and a hit is index 0.
    const u8 one[5] = {r[0], r[1], r[2], r[3], TABLE_END};
    if (QJL_HIDGetTouchRectAt(one, x, y) != 0) continue;
    *touched = TRUE;
    // After a disabled hit the search goes on, so an enabled rectangle that overlaps it can still
    // win.
    if (Enabled(m, i)) return (int)i;
  }
  return -1;
}

static void ShowByKey(CursorMove *m) {
  GCTX_HIDSetUsingTouch(FALSE);
  m->cursorVisible = 1;
  m->prevPos = m->returnPos = CURSOR_POS_NONE;
  Call(m, &CursorMoveCallbacks::onShow, m->pos, CURSOR_POS_NONE);
}

static s32 Move(CursorMove *m, Dir dir, u8 link) {
  GCTX_HIDSetUsingTouch(FALSE);
  u32 target = link & CURSOR_LINK_INDEX;
  if ((link & CURSOR_LINK_RETURN) && m->returnPos != CURSOR_POS_NONE) target = m->returnPos;
  BOOL skipped = FALSE;
  // A link past the table, or a walk that never finds an enabled position,
  // ends on the current one.
  for (u32 steps = 0; target < m->count && !Enabled(m, target) && target != m->pos; steps++) {
    const u32 next = Link(&m->data[target], dir) & CURSOR_LINK_INDEX;
    skipped = TRUE;
    target = next == target || steps >= CURSOR_MOVE_MAX ? m->pos : next;
  }
  if (target >= m->count) target = m->pos;
  if (target == m->pos) return kRefused[dir];
  const u8 back = Link(&m->data[target], kOpposite[dir]);
  // The way back is remembered when the target's opposite link asks for it and nothing was
  // skipped. The opposite key then returns to the exact position left, even where several
  // positions lead to the same target.
  m->returnPos = (back & CURSOR_LINK_RETURN) && !skipped ? m->pos : (u8)CURSOR_POS_NONE;
  m->prevPos = m->pos;
  m->pos = (u8)target;
  Call(m, &CursorMoveCallbacks::onMove, m->pos, m->prevPos);
  return CURSOR_MOVE_MOVED;
}

static s32 Update(CursorMove *m, u32 dirKeys) {
  BOOL touched;
  const int hit = Touched(m, &touched);
  if (hit >= 0) {
    m->prevPos = m->pos;
    m->pos = (u8)hit;
    if (m->cursorVisible && m->hideOnTouch) {
      m->cursorVisible = 0;
      Call(m, &CursorMoveCallbacks::onHide, m->pos, m->prevPos);
    }
    Call(m, &CursorMoveCallbacks::onTouch, m->pos, m->prevPos);
    // A touch breaks the chain of key moves, so a later return link falls back on its own index.
    m->prevPos = m->returnPos = CURSOR_POS_NONE;
    GCTX_HIDSetUsingTouch(TRUE);
    return hit;
  }
  // A touch on a disabled position uses up this update, and the keys are not read.
  if (touched) return CURSOR_MOVE_NONE;
  const u32 pressed = GCTX_HIDGetPressedKeys();
  const BOOL anyDir = (dirKeys & (KEY_UP | KEY_DOWN | KEY_LEFT | KEY_RIGHT)) != 0;
  if (!m->cursorVisible && m->hideOnTouch) {
    // While hidden the keys only bring the cursor back.
    if (anyDir || (pressed & KEY_A) || (m->bOnlyShowsCursor && (pressed & KEY_B))) {
      ShowByKey(m);
      return CURSOR_MOVE_SHOWN;
    }
    // Without bOnlyShowsCursor, B both shows the cursor and reports a cancel.
    if (pressed & KEY_B) {
      ShowByKey(m);
      return CURSOR_MOVE_CANCEL;
    }
    return CURSOR_MOVE_NONE;
  }
  // The first held direction decides. If its position has no link that way, A and B are still
  // looked at.
  for (u32 d = 0; d < DIR_COUNT; d++) {
    if (!(dirKeys & kDirKeys[d])) continue;
    const u8 link = m->pos < m->count ? Link(&m->data[m->pos], (Dir)d) : (u8)CURSOR_POS_NONE;
    if (link != CURSOR_POS_NONE) return Move(m, (Dir)d, link);
    break;
  }
  if (pressed & KEY_A) {
    GCTX_HIDSetUsingTouch(FALSE);
    return m->pos;
  }
  if (pressed & KEY_B) {
    GCTX_HIDSetUsingTouch(FALSE);
    return CURSOR_MOVE_CANCEL;
  }
  return CURSOR_MOVE_NONE;
}

// The two variants differ in the source of the direction keys; A and B come from the pressed keys
// in both.
s32 CursorMove_Update(CursorMove *m) { return Update(m, GCTX_HIDGetTypedKeys()); }
s32 CursorMove_UpdatePressed(CursorMove *m) { return Update(m, GCTX_HIDGetPressedKeys()); }

} // namespace QZ_NS
