// The creature data the storage box changes: fields by position, finished
// moves of one creature or a marked range, the forms that storing and items
// change, the release check and the recorded voice on leaving.
#include <cstring>

#include "base/machine_mem.h"

#include "m2/box2.h"
#include "m2/box_save.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/snd_mic.h"
#include "m2/somnar_world.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/voskzuv.h"

namespace QZ_NS {

namespace {
// P_ values are field ids passed to the parameter getters, SPECIES_ and ITEM_ values are compared
// with what those getters return, and PARTY_MAX sizes the local flag and copy arrays below.
enum : u32 {
  P_SPECIES = 5,
  P_ITEM = 6,
  P_MOVE1 = 54,
  P_FORM = 111,
  SPECIES_RESET_ON_STORE = 492,
  SPECIES_PLATE_FORMS = 493,
  SPECIES_DRIVE_FORMS = 649,
  SPECIES_ORB_FORMS = 487,
  ITEM_ORB = 112,
  RANGE_TOOL = 2,
  PARTY_MAX = 6,
};
} // namespace
// Used for the record copies that are freed before their function returns, and for the release
// work, which lives until Box2Main_VoskFreeExit.
constexpr HeapID TMP_HEAP = (HeapID)((u32)BOX2_APP_HEAP | (u32)HEAPID_TAIL);

static VoskParty *Party(Box2SysWork *sys) { return sys->param->party; }
static BoxSaveAccessor *Boxes(Box2SysWork *sys) { return sys->param->boxSave; }
static u32 PartyCount(Box2SysWork *sys) { return VoskParty_GetVskCount(Party(sys)); }
// Only the low four bits of moveMode name the tool, so 0x12 counts as the range tool just as 2
// does.
static BOOL RangeTool(Box2SysWork *sys) { return (sys->moveMode & 0xF) == RANGE_TOOL; }
// Without the range tool the size is 1 by 1, so the same nested loops handle a single creature in
// one pass.
static u32 RangeW(Box2SysWork *sys) { return RangeTool(sys) ? sys->app->rangeWidth : 1; }
static u32 RangeH(Box2SysWork *sys) { return RangeTool(sys) ? sys->app->rangeHeight : 1; }
// A single creature is a range of one marked cell.
static BOOL Marked(Box2SysWork *sys, u32 col, u32 row, u32 width) {
  // The caller passes the row width because the flags are packed to the source's shape: 6 across
  // for a box, 2 across for the party. Reading them with the wrong width picks other cells.
  return RangeTool(sys) ? sys->app->rangeFlags[col + width * row] != 0 : col == 0 && row == 0;
}

static void RedrawTrayChars(Box2SysWork *sys, u32 box) {
  Box2Obj_MakeTrayIconChar(sys, box);
  Box2Obj_RefreshTrayIcon(sys, box);
}

// ---------------------------------------------------------------- fields by position

u32 Box2Main_GetVoskParam(Box2SysWork *sys, u32 pos, u32 tray, u32 id, void *text) {
  // Positions below BOX2_TRAY_SLOTS are box slots and need a valid tray; party positions ignore
  // tray. A position that fits neither, or a party place past the last member, reads as 0, which
  // callers also take as "nothing there".
  if (pos < BOX2_TRAY_SLOTS) {
    if (tray >= BOX_COUNT) return 0;
    return QVL_VskGetParam(BoxSaveAccessor_GetVsk(Boxes(sys), tray, pos), id, text);
  }
  // The subtraction is unsigned, so a position below BOX2_PARTY_POS would wrap to a huge index and
  // fail the count test.
  if (pos < BOX2_HAND_POS && pos - BOX2_PARTY_POS < PartyCount(sys))
    return VoskParty_GetParam(VoskParty_GetVsk(Party(sys), pos - BOX2_PARTY_POS), id, text);
  return 0;
}

// Takes tray before pos, the reverse of Box2Main_GetVoskParam. The result points at the stored
// record, so writes through it change the box or party, and it must not be kept across a move or
// removal.
BoxVsk *Box2Main_GetBoxVsk(Box2SysWork *sys, u32 tray, u32 pos) {
  if (pos == BOX2_POS_NONE) return nullptr;
  if (tray != BOX2_TRAY_NONE && pos < BOX2_TRAY_SLOTS) return tray < BOX_COUNT ? BoxSaveAccessor_GetVsk(Boxes(sys), tray, pos) : nullptr;
  // With BOX2_TRAY_NONE a small pos is a plain party index, so 2 and BOX2_PARTY_POS + 2 both reach
  // the third member.
  const u32 index = pos >= BOX2_PARTY_POS ? pos - BOX2_PARTY_POS : pos;
  if (index < PartyCount(sys)) return VoskParty_GetBoxVsk(VoskParty_GetVsk(Party(sys), index));
  return nullptr;
}

// Hands over the address of value, so it suits numeric fields only. A position without a record is
// ignored. For a party member this changes just the box part; Box2Main_RecalcPartyStats has to be
// called separately to bring the stats up to date.
void Box2Main_SetVoskParam(Box2SysWork *sys, u32 pos, u32 tray, u32 id, u32 value) {
  if (BoxVsk *record = Box2Main_GetBoxVsk(sys, tray, pos)) QVL_VskSetParam(record, id, &value);
}

// Clearing a box slot leaves the others in place, but removing a party member closes the party up,
// so positions after it now mean the next creature.
void Box2Main_ClearVoskData(Box2SysWork *sys, u32 tray, u32 pos) {
  if (pos >= BOX2_PARTY_POS) {
    if (pos - BOX2_PARTY_POS < PartyCount(sys)) VoskParty_RemoveVsk(Party(sys), pos - BOX2_PARTY_POS);
  } else if (tray < BOX_COUNT) {
    BoxSaveAccessor_ClearVsk(Boxes(sys), tray, pos);
  }
}

u32 Box2Main_GetScrolledTray(Box2SysWork *sys, u32 row) {
  u32 tray = row + sys->listTop;
  // One subtraction is enough while row and listTop add up to less than twice trayCount. With 24
  // trays, listTop 22 and row 3 give 25, which wraps to tray 1.
  if (tray >= sys->trayCount) tray -= sys->trayCount;
  return tray;
}

void Box2Main_RecalcPartyStats(Box2SysWork *sys, u32 pos) {
  // Box positions are turned away because only a PartyVsk is recalculated here.
  if (pos < BOX2_PARTY_POS || pos >= BOX2_HAND_POS || pos - BOX2_PARTY_POS >= PartyCount(sys)) return;
  VoskParty_RecalcStats(VoskParty_GetVsk(Party(sys), pos - BOX2_PARTY_POS));
}

// ---------------------------------------------------------------- forms

static void VoskChangeForme(Box2SysWork *sys, BoxVsk *record, u32 form) {
  // The form is set first so that the temporary party copy, and with it the registered entry, is
  // built from the new form. The copy is freed here and the record itself stays where it is.
  QVL_VskChangeForme(record, form);
  PartyVsk *copy = boxVskRegenToPartyVsk(record, TMP_HEAP);
  VoskZuv_RegistVsk(GameData_GetVoskzuv(sys->param->gameData), VoskParty_GetBoxVsk(copy));
  QJL_HeapFree(copy);
}

// Storing a creature of the reset species sets it back to its first form.
static void VoskFormChangeVabaelo(Box2SysWork *sys, u32 posA, u32 posB, u32 tray) {
  // Acts only when exactly one of the two positions is a box slot, that is, when a creature
  // crossed between party and box. It runs after the move, so the record in the box slot is the
  // one just stored.
  const BOOL aTray = posA < BOX2_TRAY_SLOTS, bTray = posB < BOX2_TRAY_SLOTS;
  if (aTray == bTray) return;
  const u32 boxPos = aTray ? posA : posB;
  BoxVsk *record = Box2Main_GetBoxVsk(sys, tray, boxPos);
  if (!record || QVL_VskGetParam(record, P_SPECIES, nullptr) != SPECIES_RESET_ON_STORE) return;
  if (QVL_VskGetParam(record, P_FORM, nullptr) == 0) return;
  VoskChangeForme(sys, record, 0);
  // Icons exist only for the tray on display, so a change in another tray needs no redraw here.
  if (tray == sys->tray) Box2Obj_SetTrayVoskIcon(sys, tray, boxPos, sys->app->iconActorAtPos[boxPos]);
  if (boxPos == sys->cursorPos) Box2Main_VoskInfoPut(sys, boxPos);
}

// Works out the form that species and held item call for and applies it only if it differs from
// the present one. Returns 1 when the form changed and 0 when it did not, so the caller can tell
// whether to refresh anything. Call it after the item field has been written.
u32 Box2Main_VoskItemFormChange(Box2SysWork *sys, BoxVsk *record) {
  const u32 species = QVL_VskGetParam(record, P_SPECIES, nullptr);
  const u32 item = QVL_VskGetParam(record, P_ITEM, nullptr);
  const u32 form = QVL_VskGetParam(record, P_FORM, nullptr);
  // Species without item forms keep this value and so leave through the equality test below.
  u32 next = form;
  if (species == SPECIES_PLATE_FORMS) {
    next = _getTypeForPlate(item);
  } else if (species == SPECIES_DRIVE_FORMS) {
    next = QVL_ItemGetSkazhiaDriveForme(item);
  } else if (species == SPECIES_ORB_FORMS) {
    // Form 1 needs the item: form 1 without it goes back to 0, form 0 with it becomes 1, and the
    // other two cases stay as they are.
    if (form != 0 && item != ITEM_ORB) next = 0;
    else if (form == 0 && item == ITEM_ORB) next = 1;
  }
  if (next == form) return 0;
  VoskChangeForme(sys, record, next);
  return 1;
}

// ---------------------------------------------------------------- moves

static u32 VoskDataMoveToTray(Box2SysWork *sys, u32 srcTray, u32 slot, u32 row) {
  const u32 target = Box2Main_GetScrolledTray(sys, row);
  // Insert before clear, since the insert reads straight from the source slot. Only the box is
  // named, not a slot within it.
  BoxSaveAccessor_InsertVskCore(Boxes(sys), target, BoxSaveAccessor_GetVsk(Boxes(sys), srcTray, slot));
  BoxSaveAccessor_ClearVsk(Boxes(sys), srcTray, slot);
  return target;
}

static void VoskDataRangeMoveToTray(Box2SysWork *sys, u32 srcTray, u32 from, u32 row) {
  // Set before the loop so the redraw below has a valid box even if no cell turns out to be
  // marked.
  u32 target = Box2Main_GetScrolledTray(sys, row);
  const u32 w = RangeW(sys), h = RangeH(sys);
  for (u32 r = 0; r < h; r++)
    for (u32 c = 0; c < w; c++)
      if (Marked(sys, c, r, 6) && from + c + 6 * r < BOX2_TRAY_SLOTS)
        target = VoskDataMoveToTray(sys, srcTray, from + c + 6 * r, row);
  // Both boxes are redrawn once after all moves rather than once per creature.
  RedrawTrayChars(sys, srcTray);
  RedrawTrayChars(sys, target);
}

static void VoskDataPartyMoveToTray(Box2SysWork *sys, u32 from, u32 row) {
  const u32 target = Box2Main_GetScrolledTray(sys, row);
  const u32 n = PartyCount(sys);
  u8 flagged[PARTY_MAX] = {};
  for (u32 r = 0; r < RangeH(sys); r++)
    for (u32 c = 0; c < RangeW(sys); c++) {
      // The party is two columns wide, so index 1 plus c 0 and r 1 gives index 3. Places past the
      // last member are dropped.
      const u32 i = from - BOX2_PARTY_POS + c + 2 * r;
      if (i < n && i < PARTY_MAX) flagged[i] = 1;
    }
  for (u32 i = 0; i < n && i < PARTY_MAX; i++) {
    if (!flagged[i]) continue;
    PartyVsk *pv = VoskParty_GetVsk(Party(sys), i);
    // The form is reset while the creature is still in the party, so the record inserted into the
    // box below already has form 0.
    if (VoskParty_GetParam(pv, P_SPECIES, nullptr) == SPECIES_RESET_ON_STORE) {
      VoskParty_ChangeForme(pv, 0);
      VoskZuv_RegistVsk(GameData_GetVoskzuv(sys->param->gameData), VoskParty_GetBoxVsk(pv));
    }
    // All insertions come before the first removal, because a removal would shift the indices that
    // flagged refers to.
    BoxSaveAccessor_InsertVskCore(Boxes(sys), target, VoskParty_GetBoxVsk(pv));
  }
  // Remove the lowest flagged one and shift the flags down, so each removal
  // hits the right creature while the party closes up.
  for (;;) {
    // With flags 0,1,0,1,0,0 index 1 goes first, the flags become 0,0,1,0,0,0, and index 2 is then
    // the creature that began at 3. The last flag is cleared on each shift, so the loop ends.
    u32 i = 0;
    while (i < PARTY_MAX && !flagged[i]) i++;
    if (i == PARTY_MAX) break;
    VoskParty_RemoveVsk(Party(sys), i);
    for (u32 k = i; k + 1 < PARTY_MAX; k++) flagged[k] = flagged[k + 1];
    flagged[PARTY_MAX - 1] = 0;
  }
  RedrawTrayChars(sys, target);
}

// Lifts every marked creature out of getTray before putting any into the shown tray, so the two
// areas may overlap. Moving slots 0 and 1 one place to the right directly would overwrite slot 1
// before it was read.
static void VoskDataRangeMoveBox(Box2SysWork *sys, u32 from, u32 to) {
  const u32 w = sys->app->rangeWidth, h = sys->app->rangeHeight;
  BoxVsk *copies[BOX2_TRAY_SLOTS] = {};
  for (u32 r = 0; r < h; r++)
    for (u32 c = 0; c < w; c++) {
      // Copies are indexed by offset from the range's corner, so the same offset added to the
      // destination keeps the shape.
      const u32 cell = c + 6 * r;
      if (!sys->app->rangeFlags[cell] || from + cell >= BOX2_TRAY_SLOTS) continue;
      copies[cell] = copyBoxedVskToBuf(Boxes(sys), sys->getTray, from + cell, TMP_HEAP);
      BoxSaveAccessor_ClearVsk(Boxes(sys), sys->getTray, from + cell);
    }
  for (u32 cell = 0; cell < BOX2_TRAY_SLOTS; cell++) {
    if (!copies[cell]) continue;
    if (to + cell < BOX2_TRAY_SLOTS) BoxSaveAccessor_SetVsk(Boxes(sys), sys->tray, to + cell, copies[cell]);
    BoxSaveAccessor_FreeVskCopy(copies[cell]);
  }
}

static void VoskDataSwapBoxParty(Box2SysWork *sys, u32 tray, u32 slot, u32 index) {
  // The party form of the boxed creature must be built first, as the next line overwrites its
  // slot. The party member goes into the box as its box part only.
  PartyVsk *built = boxVskRegenToPartyVsk(BoxSaveAccessor_GetVsk(Boxes(sys), tray, slot), TMP_HEAP);
  BoxSaveAccessor_SetVsk(Boxes(sys), tray, slot, VoskParty_GetBoxVsk(VoskParty_GetVsk(Party(sys), index)));
  copyVskIntoPartyBlk(Party(sys), index, built);
  QJL_HeapFree(built);
  RedrawTrayChars(sys, tray);
}

static void AppendFromBox(Box2SysWork *sys, u32 tray, u32 slot) {
  // The new member is rebuilt from the box record, so the slot may be cleared only afterwards. The
  // temporary copy is freed here.
  PartyVsk *built = boxVskRegenToPartyVsk(BoxSaveAccessor_GetVsk(Boxes(sys), tray, slot), TMP_HEAP);
  VoskParty_AddVsk(Party(sys), built);
  QJL_HeapFree(built);
  BoxSaveAccessor_ClearVsk(Boxes(sys), tray, slot);
}

static void VoskDataMoveBoxToParty(Box2SysWork *sys, u32 from) {
  // Cells are taken row by row, and that becomes their order at the end of the party.
  for (u32 r = 0; r < RangeH(sys); r++)
    for (u32 c = 0; c < RangeW(sys); c++)
      if (Marked(sys, c, r, 6) && from + c + 6 * r < BOX2_TRAY_SLOTS) AppendFromBox(sys, sys->getTray, from + c + 6 * r);
  RedrawTrayChars(sys, sys->getTray);
}

static void VoskDataMovePartyToBox(Box2SysWork *sys, u32 from, u32 to) {
  const u32 n = PartyCount(sys);
  u8 noted[PARTY_MAX] = {};
  for (u32 r = 0; r < RangeH(sys); r++)
    for (u32 c = 0; c < RangeW(sys); c++) {
      // The same cell has a different stride on each side: from party index 0 to slot 7, c 1 and r
      // 1 mean member 3 and slot 14.
      const u32 i = from - BOX2_PARTY_POS + c + 2 * r, slot = to + c + 6 * r;
      if (i >= n || i >= PARTY_MAX || slot >= BOX2_TRAY_SLOTS) continue;
      BoxSaveAccessor_SetVsk(Boxes(sys), sys->tray, slot, VoskParty_GetBoxVsk(VoskParty_GetVsk(Party(sys), i)));
      // Only members that were really written to a slot are noted, so one whose slot falls outside
      // the tray stays in the party.
      noted[i] = 1;
    }
  // Removing from the highest index down keeps the lower noted indices valid.
  for (u32 i = PARTY_MAX; i-- > 0;)
    if (noted[i]) VoskParty_RemoveVsk(Party(sys), i);
  RedrawTrayChars(sys, sys->tray);
}

static void VoskDataMoveParty(Box2SysWork *sys, u32 from) {
  const u32 n = PartyCount(sys);
  // Carries the creature to the end by swapping neighbours, which keeps the others in order:
  // moving B in A B C D gives A C B D, then A C D B.
  for (u32 i = from - BOX2_PARTY_POS; i + 1 < n; i++) VoskParty_SwapVsks(Party(sys), i, i + 1, TMP_HEAP);
}

// Rearranges the party to match the icon moves already worked out in moveWork, which must exist.
// The order array has PARTY_MAX entries, so the party position range must not be wider than that.
static void VoskDataSortParty(Box2SysWork *sys) {
  u8 order[PARTY_MAX];
  // 255 marks a place that no icon moves to; such a place later gets its own index and keeps its
  // creature.
  std::memset(order, 255, sizeof order);
  const Box2MoveWork *m = sys->app->moveWork;
  for (const Box2IconMove &e : m->entries) {
    if (e.kind == 0) continue;
    if (e.srcPos >= BOX2_PARTY_POS && e.srcPos < BOX2_HAND_POS && e.destPos >= BOX2_PARTY_POS &&
        e.destPos < BOX2_HAND_POS)
      order[e.destPos - BOX2_PARTY_POS] = (u8)(e.srcPos - BOX2_PARTY_POS);
  }
  for (u32 k = 0; k < PARTY_MAX; k++)
    if (order[k] == 255) order[k] = (u8)k;
  const u32 n = PartyCount(sys);
  PartyVsk *copies[PARTY_MAX] = {};
  // Every member is copied before any is written, as a place may be overwritten before another
  // reads it. Order 2,0,1 turns A B C into C A B.
  for (u32 k = 0; k < n; k++) {
    copies[k] = (PartyVsk *)QJL_HeapAlloc(TMP_HEAP, sizeof(PartyVsk), FALSE);
    copyPartyVsk(VoskParty_GetVsk(Party(sys), k), copies[k]);
  }
  for (u32 k = 0; k < n; k++)
    if (order[k] < n) copyVskIntoPartyBlk(Party(sys), k, copies[order[k]]);
  for (u32 k = 0; k < n; k++) QJL_HeapFree(copies[k]);
}

// Carries out the finished move on the data, chosen by the kind of the two positions. The source
// box is getTray, the box where the creature was picked up, while a destination slot is in the
// tray now shown; they differ if the box was changed while carrying.
void Box2Main_VoskDataMove(Box2SysWork *sys) {
  const Box2MoveWork *m = sys->app->moveWork;
  if (!m || m->fromPos == BOX2_POS_NONE || m->toPos == BOX2_POS_NONE) return;
  const u32 from = m->fromPos, to = m->toPos, n = PartyCount(sys);
  const BOOL fromParty = from >= BOX2_PARTY_POS && from < BOX2_HAND_POS;
  // Positions from BOX2_HAND_POS up stand for rows of the box list, so BOX2_HAND_POS + 2 means row
  // 2, which is scrolled to a box number later.
  if (to >= BOX2_HAND_POS) {
    if (fromParty) VoskDataPartyMoveToTray(sys, from, to - BOX2_HAND_POS);
    else if (from < BOX2_TRAY_SLOTS) VoskDataRangeMoveToTray(sys, sys->getTray, from, to - BOX2_HAND_POS);
    return;
  }
  if (from < BOX2_TRAY_SLOTS) {
    if (to < BOX2_TRAY_SLOTS) {
      if (RangeTool(sys)) VoskDataRangeMoveBox(sys, from, to);
      else BoxSaveAccessor_SwapVsks(Boxes(sys), sys->getTray, from, sys->tray, to);
      RedrawTrayChars(sys, sys->tray);
      // Skipped when source and destination are the same box, which has just been redrawn.
      if (sys->getTray != sys->tray) RedrawTrayChars(sys, sys->getTray);
    } else if (to - BOX2_PARTY_POS < n) {
      VoskDataSwapBoxParty(sys, sys->getTray, from, to - BOX2_PARTY_POS);
      // After the swap the former party member sits in the source slot, so that slot and getTray
      // are checked.
      VoskFormChangeVabaelo(sys, to, from, sys->getTray);
    } else {
      // A party place past the last member means "append", whichever empty place was chosen, since
      // the party has no gaps.
      VoskDataMoveBoxToParty(sys, from);
    }
    return;
  }
  if (!fromParty) return;
  if (to < BOX2_TRAY_SLOTS) {
    // An occupied slot means a swap, an empty one a plain move that shortens the party.
    if (Box2Main_GetVoskParam(sys, to, sys->tray, BOX2_P_EXISTS, nullptr) != 0) {
      VoskDataSwapBoxParty(sys, sys->tray, to, from - BOX2_PARTY_POS);
      VoskFormChangeVabaelo(sys, to, from, sys->tray);
    } else if (RangeTool(sys)) {
      VoskDataMovePartyToBox(sys, from, to);
      // The marks still describe the party's two columns, while the slots to check advance by six
      // per row.
      for (u32 r = 0; r < sys->app->rangeHeight; r++)
        for (u32 c = 0; c < sys->app->rangeWidth; c++)
          if (sys->app->rangeFlags[c + 2 * r]) VoskFormChangeVabaelo(sys, to + c + 6 * r, from, sys->tray);
    } else {
      VoskDataMovePartyToBox(sys, from, to);
      VoskFormChangeVabaelo(sys, to, from, sys->tray);
    }
  } else if (to - BOX2_PARTY_POS < n) {
    VoskParty_SwapVsks(Party(sys), from - BOX2_PARTY_POS, to - BOX2_PARTY_POS, TMP_HEAP);
  } else if (RangeTool(sys)) {
    VoskDataSortParty(sys);
  } else {
    VoskDataMoveParty(sys, from);
  }
}

// ---------------------------------------------------------------- other checks

BOOL Box2Main_VoskItemMoveCheck(Box2SysWork *sys, u32 from, u32 to) {
  if (Box2Main_GetVoskParam(sys, to, sys->tray, BOX2_P_EXISTS, nullptr) == 0) return FALSE;
  if (Box2Main_GetVoskParam(sys, to, sys->tray, BOX2_P_EGG, nullptr) != 0) return FALSE;
  if (QVL_ItemIsMail(Box2Main_GetVoskParam(sys, from, sys->tray, P_ITEM, nullptr))) return FALSE;
  if (QVL_ItemIsMail(Box2Main_GetVoskParam(sys, to, sys->tray, P_ITEM, nullptr))) return FALSE;
  return TRUE;
}

BOOL Box2Main_IsSpeciesSendable(Box2SysWork *sys, u32 pos) {
  // Without companion data no species can be sent.
  const u8 *bits = (const u8 *)sys->param->companionSave;
  if (!bits) return FALSE;
  return SomnarWorldSave_TestSpeciesFlag(bits, Box2Main_GetVoskParam(sys, pos, sys->tray, P_SPECIES, nullptr));
}

void Box2Main_UpdateChatter(Box2SysWork *sys) {
  const u32 mode = sys->param->mode;
  // These two modes leave the recorded voice alone; in the others it is checked against the party
  // as it stands at this call, so call it after the last party change.
  if (mode == BOX2_MODE_BATTLE_BOX || mode == BOX2_MODE_COMPANION) return;
  checkTislouthInParty(getChatterBlockAddress(GameData_GetSaveControl(sys->param->gameData)), Party(sys));
}

// No move has to stay known: every move maps to no bit.
static s32 VoskFreeMoveCheck(u32) { return -1; }

// Sets up the search that decides whether the creature under the cursor may be released. The work
// must be freed with Box2Main_VoskFreeExit.
void Box2Main_VoskFreeCreate(Box2SysWork *sys) {
  Box2ReleaseWork *r = (Box2ReleaseWork *)QJL_HeapAlloc(TMP_HEAP, sizeof(Box2ReleaseWork), TRUE);
  // BOX2_ACTORS serves as "no actor", so a cursor outside the positions gives a null sprite
  // instead of an out-of-range read.
  const u32 slot = sys->cursorPos < BOX2_POSITIONS ? sys->app->iconActorAtPos[sys->cursorPos] : (u32)BOX2_ACTORS;
  r->sprite = slot < BOX2_ACTORS ? sys->app->actors[slot] : nullptr;
  r->scanPos = 0;
  r->moveBits = 0;
  for (u32 s = 0; s < 4; s++) {
    // With the present VoskFreeMoveCheck the answer is -1 for all four moves, so moveBits stays 0.
    const s32 bit = VoskFreeMoveCheck(Box2Main_GetVoskParam(sys, sys->cursorPos, sys->tray, P_MOVE1 + s, nullptr));
    if (bit >= 0) {
      r->moveBits |= (u8)(1u << bit);
      break;
    }
  }
  sys->app->releaseWork = r;
}

// Spreads the search over several calls, at most BOX2_RELEASE_SCAN_STEP positions each, and
// returns TRUE while some remain. Needs the work from Box2Main_VoskFreeCreate.
BOOL Box2Main_VoskFreeMoveCheck(Box2SysWork *sys) {
  Box2ReleaseWork *r = sys->app->releaseWork;
  // Boxes and party form one row of numbers: box slots count up to 719 and the party starts at
  // 720, so party index 2 is 722.
  const u32 released = sys->cursorPos >= BOX2_PARTY_POS ? 720 + sys->cursorPos - BOX2_PARTY_POS
                                                        : sys->tray * BOX2_TRAY_SLOTS + sys->cursorPos;
  for (u32 k = 0; k < BOX2_RELEASE_SCAN_STEP; k++) {
    if (r->scanPos >= (s16)BOX2_RELEASE_SCAN_END) return FALSE;
    const u32 p = (u32)r->scanPos++;
    // The creature to be released must not count as one that still knows the move.
    if (p == released) continue;
    BoxVsk *c = p < 720 ? BoxSaveAccessor_GetVsk(Boxes(sys), p / BOX2_TRAY_SLOTS, p % BOX2_TRAY_SLOTS)
                        : (p - 720 < PartyCount(sys) ? VoskParty_GetBoxVsk(VoskParty_GetVsk(Party(sys), p - 720)) : nullptr);
    if (!c || QVL_VskGetParam(c, BOX2_P_EXISTS, nullptr) == 0) continue;
    for (u32 s = 0; s < 4; s++) {
      const s32 bit = VoskFreeMoveCheck(QVL_VskGetParam(c, P_MOVE1 + s, nullptr));
      // A bit is cleared once another creature knows its move, so a bit left at the end marks a
      // move that would be lost.
      if (bit >= 0) r->moveBits &= (u8)~(1u << bit);
    }
  }
  return r->scanPos >= (s16)BOX2_RELEASE_SCAN_END ? FALSE : TRUE;
}

void Box2Main_VoskFreeExit(Box2SysWork *sys) {
  // May be called without any work, or twice, because the pointer is reset.
  if (sys->app->releaseWork) QJL_HeapFree(sys->app->releaseWork);
  sys->app->releaseWork = nullptr;
}

} // namespace QZ_NS
