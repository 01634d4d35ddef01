// Whether a move may be made: the party keeps a creature able to fight, mail
// stays with its holder, eggs stay out of the battle box's party, a locked
// battle box stays as it is, and a tray or range has room. Also the marked
// range's bookkeeping and the touch drop areas.
#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/box2.h"
#include "m2/box_save.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

// The party's drop rectangles beside the party frame at the left and at the
// right of the tray.
QZ_MACHDATA static Box2Rect sPartyPutAreaLeft[6] = {};
// The rectangles are not written out in the source: both tables begin as zeros and are bound to
// assets by name, so their entry count and element layout must match that data.
QZ_ASSET(QZ_GAME_CODE, "box2_move_sPartyPutAreaLeft", sPartyPutAreaLeft, "u8")
QZ_MACHDATA static Box2Rect sPartyPutAreaRight[6] = {};
QZ_ASSET(QZ_GAME_CODE, "box2_move_sPartyPutAreaRight", sPartyPutAreaRight, "u8")

namespace {
enum : u32 { RANGE_TOOL = 2, PARTY_MAX = 6, P_ITEM = 6, PARTY_LAYOUT_RIGHT = 2 };
} // namespace

static VoskParty *Party(Box2SysWork *sys) { return sys->param->party; }
static u32 PartyCount(Box2SysWork *sys) { return VoskParty_GetVskCount(Party(sys)); }
// Only the low four bits name the tool, so 0x12 counts as the range tool just as 0x02 does.
static BOOL RangeTool(Box2SysWork *sys) { return (sys->moveMode & 0xF) == RANGE_TOOL; }
// The upper bound matters because positions from BOX2_HAND_POS on stand for trays, not party
// members.
static BOOL IsParty(u32 pos) { return pos >= BOX2_PARTY_POS && pos < BOX2_HAND_POS; }

static BOOL CanFight(Box2SysWork *sys, u32 index) {
  PartyVsk *c = VoskParty_GetVsk(Party(sys), index);
  // Both conditions are needed: an egg never counts as a fighter, and neither does a creature with
  // no HP left.
  return VoskParty_GetParam(c, BOX2_P_EGG, nullptr) == 0 && VoskParty_GetParam(c, BOX2_P_HP, nullptr) != 0;
}

static BOOL Occupied(Box2SysWork *sys, u32 tray, u32 pos) {
  return Box2Main_GetVoskParam(sys, pos, tray, BOX2_P_EXISTS, nullptr) != 0;
}

static BOOL IsEgg(Box2SysWork *sys, u32 tray, u32 pos) {
  return Box2Main_GetVoskParam(sys, pos, tray, BOX2_P_EGG, nullptr) != 0;
}

// Tells whether somebody able to fight stays behind when the creature at index, or the whole
// marked range from there, leaves. An empty party gives FALSE.
BOOL Box2Main_BattleVoskCheck(Box2SysWork *sys, u32 index) {
  const u32 n = PartyCount(sys);
  const Box2AppWork *app = sys->app;
  for (u32 i = 0; i < n; i++) {
    BOOL counts;
    if (RangeTool(sys)) {
      const u32 c0 = index % 2, r0 = index / 2;
      // The party is a grid of two columns, and members outside the range count. For index 2 with
      // width 2 and height 1 the range covers 2 and 3, leaving 0, 1, 4 and 5 to be looked at.
      counts = i % 2 < c0 || i % 2 >= c0 + app->rangeWidth || i / 2 < r0 || i / 2 >= r0 + app->rangeHeight;
    } else {
      counts = i != index;
    }
    if (counts && CanFight(sys, i)) return TRUE;
  }
  return FALSE;
}

BOOL Box2Main_RangeMailCheck(Box2SysWork *sys, u32 index) {
  const u32 n = PartyCount(sys);
  // Without the range tool the range shrinks to one cell, so the same loop serves a single
  // creature.
  const u32 w = RangeTool(sys) ? sys->app->rangeWidth : 1, h = RangeTool(sys) ? sys->app->rangeHeight : 1;
  for (u32 r = 0; r < h; r++)
    for (u32 c = 0; c < w; c++) {
      // Walks the two-column grid: index 1 with width 1 and height 3 visits 1, 3 and 5. Cells at
      // or past the party count are skipped because no member stands there.
      const u32 i = index + c + 2 * r;
      if (i < n && QVL_ItemIsMail(VoskParty_GetParam(VoskParty_GetVsk(Party(sys), i), P_ITEM, nullptr))) return TRUE;
    }
  return FALSE;
}

// TRUE means that no egg was found. Marked flags, if there are any, decide which cells are looked
// at; otherwise the single position is tested.
BOOL Box2Main_IsEggFree(Box2SysWork *sys, u32 pos, u32 tray) {
  const Box2AppWork *app = sys->app;
  if (Box2Main_GetRangeCount(sys->app) != 0) {
    for (u32 r = 0; r < app->rangeHeight; r++)
      for (u32 c = 0; c < app->rangeWidth; c++) {
        const u32 cell = c + 6 * r;
        if (cell < BOX2_TRAY_SLOTS && app->rangeFlags[cell] && pos + cell < BOX2_TRAY_SLOTS && IsEgg(sys, tray, pos + cell))
          return FALSE;
      }
    return TRUE;
  }
  return IsEgg(sys, tray, pos) ? FALSE : TRUE;
}

// A creature may leave for the shown tray if that has a free slot, another fighter stays and no
// mail is held. The free slot is checked first, so a full tray ends the test at once.
BOOL Box2Main_PartyOutCheck(Box2SysWork *sys, u32 pos) {
  if (countEmptySlotsInBox(sys->param->boxSave, sys->tray) == 0) return FALSE;
  const u32 index = pos - BOX2_PARTY_POS;
  if (!Box2Main_BattleVoskCheck(sys, index)) return FALSE;
  return QVL_ItemIsMail(Box2Main_GetVoskParam(sys, pos, sys->tray, P_ITEM, nullptr)) ? FALSE : TRUE;
}

// Whether destination cell index `index` (in the range's own grid) lies in
// the rectangle the range was taken from.
static BOOL InOldRect(Box2SysWork *sys, u32 dest, u32 width) {
  const u32 origin = sys->cursorPos >= BOX2_PARTY_POS ? sys->cursorPos - BOX2_PARTY_POS : sys->cursorPos;
  const u32 d = dest;
  if (d < origin) return FALSE;
  // With origin 8, width 6 and a range of 2 by 2, the corner is column 2, row 1, and cells 8, 9,
  // 14 and 15 match. Cell 10 is in column 4 and does not.
  const u32 col = d % width, row = d / width, c0 = origin % width, r0 = origin / width;
  return col >= c0 && col < c0 + sys->app->rangeWidth && row >= r0 && row < r0 + sys->app->rangeHeight;
}

BOOL Box2Main_RangePutCheck(Box2SysWork *sys, u32 tray, u32 to) {
  const Box2AppWork *app = sys->app;
  const u32 w = Box2Main_GetRowWidth(sys, sys->cursorPos);
  // Putting the range back where it came from is allowed without looking at the cells, which may
  // still hold the creatures being moved.
  if (tray == sys->getTray && to == sys->cursorPos) return TRUE;
  const BOOL fromParty = sys->cursorPos >= BOX2_PARTY_POS;
  if (to >= BOX2_PARTY_POS) {
    const u32 n = PartyCount(sys);
    // Creatures from a tray add to the party: with 4 members, 6 - 4 leaves 2 places and a range of
    // 3 is refused. A range from within the party adds none.
    if (!fromParty && PARTY_MAX - n < Box2Main_GetRangeCount(sys->app)) return FALSE;
    const u32 base = to - BOX2_PARTY_POS;
    for (u32 i = 0; i < app->rangeHeight; i++)
      for (u32 j = 0; j < app->rangeWidth; j++) {
        // Flags are indexed by the row width of the side the range came from, while the target
        // cells below use the width of the side it goes to.
        if (!app->rangeFlags[j + w * i]) continue;
        // Row and column are bounded separately. From party place 5, which is row 2, column 1, a
        // second column would be column 2 and is refused.
        if (base / 2 + i >= 3 || base % 2 + j >= 2) return FALSE;
        const u32 dest = (base % 2 + j) + 2 * (base / 2 + i);
        // Members fill the party from the front, so a target below the count is taken, unless the
        // range itself is about to leave that cell.
        if (dest < n && !(fromParty && InOldRect(sys, dest, 2))) return FALSE;
      }
    return TRUE;
  }
  for (u32 i = 0; i < app->rangeHeight; i++)
    for (u32 j = 0; j < app->rangeWidth; j++) {
      if (!app->rangeFlags[j + w * i]) continue;
      // Without the column test a range would wrap: from slot 5, one cell to the right is number
      // 6, which is the start of the next row.
      if (to / 6 + i >= 5 || to % 6 + j >= 6) return FALSE;
      const u32 dest = to + j + 6 * i;
      // Taken cells are acceptable only inside the range's old rectangle, and that exists just in
      // the tray the range was taken from.
      if (Occupied(sys, tray, dest) && !(!fromParty && tray == sys->getTray && InOldRect(sys, dest, 6))) return FALSE;
    }
  return TRUE;
}

// Stores the reason and returns FALSE, so a check can refuse in a single return statement.
static BOOL Refuse(Box2SysWork *sys, u8 code) {
  sys->app->moveError = code;
  return FALSE;
}

BOOL Box2Main_VoskMoveCheck(Box2SysWork *sys, u32 from, u32 to) {
  Box2CallParam *p = sys->param;
  const BOOL battleBox = p->mode == BOX2_MODE_BATTLE_BOX;
  // Cleared first, so that a code from an earlier refusal is not read after a move that passes.
  sys->app->moveError = BOX2_MOVE_OK;
  if (to >= BOX2_HAND_POS) {
    // Positions from BOX2_HAND_POS on mean dropping onto a tray in the list, and the list's scroll
    // decides which tray that is. The shown tray itself is refused, as is one too full: two free
    // slots cannot take a range of three.
    const u32 target = Box2Main_GetScrolledTray(sys, to - BOX2_HAND_POS);
    const u32 count = howManyVosksInGeneralAreInBox(p->boxSave, target) +
                      (RangeTool(sys) ? Box2Main_GetRangeCount(sys->app) : 1);
    if (target == sys->tray || count > BOX2_TRAY_SLOTS) return Refuse(sys, BOX2_MOVE_TRAY);
    if (IsParty(from)) {
      if (!Box2Main_BattleVoskCheck(sys, from - BOX2_PARTY_POS)) return Refuse(sys, BOX2_MOVE_LAST_FIGHTER);
      if (Box2Main_RangeMailCheck(sys, from - BOX2_PARTY_POS)) return Refuse(sys, BOX2_MOVE_MAIL);
    }
    return TRUE;
  }
  const BOOL occupied = Occupied(sys, sys->tray, to);
  if (battleBox) {
    if (p->battleBoxLocked == 1) return Refuse(sys, BOX2_MOVE_LOCKED);
    // The battle box's party takes no eggs. This test covers an egg carried in from a tray, and
    // the next one an egg that would come back in exchange for a party member.
    if (from < BOX2_TRAY_SLOTS && IsParty(to) && !Box2Main_IsEggFree(sys, from, sys->getTray))
      return Refuse(sys, BOX2_MOVE_EGG);
    if (IsParty(from) && to < BOX2_TRAY_SLOTS && occupied && !Box2Main_IsEggFree(sys, to, sys->tray))
      return Refuse(sys, BOX2_MOVE_EGG);
  }
  if (from >= BOX2_PARTY_POS) {
    if (!battleBox && !Box2Main_BattleVoskCheck(sys, from - BOX2_PARTY_POS)) {
      // The last fighter may not go to an empty tray slot or be exchanged for an egg. Moving
      // within the party passes here, since nobody leaves it.
      if ((!occupied && !IsParty(to)) || (to < BOX2_TRAY_SLOTS && occupied && IsEgg(sys, sys->tray, to)))
        return Refuse(sys, BOX2_MOVE_LAST_FIGHTER);
    }
    if (to < BOX2_TRAY_SLOTS && Box2Main_RangeMailCheck(sys, from - BOX2_PARTY_POS)) return Refuse(sys, BOX2_MOVE_MAIL);
  }
  // Dropping onto an occupied party place is an exchange, so it is the party member there that
  // goes out and has to pass the mail and last-fighter checks. A range cannot be exchanged.
  if (from < BOX2_TRAY_SLOTS && to >= BOX2_PARTY_POS && occupied) {
    if (RangeTool(sys)) return Refuse(sys, BOX2_MOVE_RANGE);
    if (QVL_ItemIsMail(Box2Main_GetVoskParam(sys, to, sys->tray, P_ITEM, nullptr))) return Refuse(sys, BOX2_MOVE_MAIL);
    // The held creature is looked up in getTray, where it was picked up, because the shown tray
    // may be another one by now.
    if (IsEgg(sys, sys->getTray, from) && !Box2Main_BattleVoskCheck(sys, to - BOX2_PARTY_POS) && !battleBox)
      return Refuse(sys, BOX2_MOVE_LAST_FIGHTER);
  }
  if (RangeTool(sys)) {
    if (!Box2Main_RangePutCheck(sys, sys->tray, to) || (IsParty(to) && occupied)) return Refuse(sys, BOX2_MOVE_RANGE);
  }
  return TRUE;
}

// ---------------------------------------------------------------- ranges

void Box2Main_ClearRangeFlags(Box2AppWork *app) {
  for (u8 &f : app->rangeFlags) f = 0;
}

// Trays have rows of 6 and the party has rows of 2; the width is used to turn range cells into
// positions.
u32 Box2Main_GetRowWidth(Box2SysWork *, u32 pos) { return pos < BOX2_TRAY_SLOTS ? 6 : 2; }

void Box2Main_SetRangeFlags(Box2SysWork *sys) {
  Box2AppWork *app = sys->app;
  // Cells outside the new range are not visited below, so flags from an earlier, larger range
  // would remain without this.
  Box2Main_ClearRangeFlags(app);
  const u32 w = Box2Main_GetRowWidth(sys, sys->cursorPos);
  for (u32 r = 0; r < app->rangeHeight; r++)
    for (u32 c = 0; c < app->rangeWidth; c++) {
      // index counts from the range's corner and pos from the start of the side. With the cursor
      // on slot 8, column 1 and row 1 give index 7 and position 15.
      const u32 index = c + w * r, pos = sys->cursorPos + c + w * r;
      if (index >= BOX2_TRAY_SLOTS) continue;
      // The bound depends on the side, so a range reaching past the party's end cannot read a tray
      // position. Empty cells are marked 0 and do not count as part of the load.
      const BOOL held = sys->cursorPos >= BOX2_PARTY_POS ? pos < BOX2_HAND_POS && Occupied(sys, sys->getTray, pos)
                                                         : pos < BOX2_TRAY_SLOTS && Occupied(sys, sys->getTray, pos);
      app->rangeFlags[index] = held ? 1 : 0;
    }
}

u32 Box2Main_GetRangeCount(Box2AppWork *app) {
  u32 n = 0;
  for (u8 f : app->rangeFlags) n += f != 0;
  return n;
}

// ---------------------------------------------------------------- drop areas

BOOL Box2Main_AreaCheck(s32 x, s32 y, const Box2Rect *rect) {
  // Left, right and top edges belong to the area, but the bottom one does not, so areas stacked
  // vertically do not share a line.
  return rect->left <= x && x <= rect->right && rect->top <= y && y < rect->bottom;
}

u32 Box2Main_TrayVoskPutAreaCheck(s32 x, s32 y) {
  const Box2Rect tray = {8, 159, 40, 159};
  if (!Box2Main_AreaCheck(x, y, &tray)) return BOX2_POS_NONE;
  const u32 row = (u32)(y - 40) / 24;
  // Cells are 24 wide from x = 12, and the thin strips on both sides, 8 to 11 and 156 to 159, fall
  // to the first and last column. A touch at 100, 100 gives column 3, row 2 and slot 15.
  const u32 col = x <= 11 ? 0 : x < 156 ? (u32)(x - 12) / 24 : 5;
  return col + 6 * row;
}

u32 Box2Main_PartyVoskPutAreaCheck(s32 x, s32 y, const Box2Rect *table) {
  // The first match wins, so where two rectangles overlap the lower party place is chosen.
  for (u32 i = 0; i < PARTY_MAX; i++)
    if (Box2Main_AreaCheck(x, y, &table[i])) return BOX2_PARTY_POS + i;
  return BOX2_POS_NONE;
}

const Box2Rect *Box2Main_GetPartyPutArea(u32 layout) {
  // Any layout other than PARTY_LAYOUT_RIGHT uses the left table.
  return layout == PARTY_LAYOUT_RIGHT ? sPartyPutAreaRight : sPartyPutAreaLeft;
}

u32 Box2Main_BoxMovePutAreaCheck(Box2SysWork *sys) {
  const u32 pos = Box2Ui_GetBoxListPosAt(sys->app->touchX, sys->app->touchY);
  if (pos == BOX2_POS_NONE) return BOX2_POS_NONE;
  // The shown tray is reported as no target, so a drop on it is dismissed here, in line with the
  // refusal in Box2Main_VoskMoveCheck.
  return Box2Main_GetScrolledTray(sys, pos - BOX2_HAND_POS) == sys->tray ? (u32)BOX2_POS_NONE : pos;
}

} // namespace QZ_NS
