// A drop turned into icon moves: which sprite glides where in eight frames,
// the ninth call that places them exactly, and the permutation of the fixed
// sprite pool afterwards, so that the sprite standing at a place belongs to
// it. The carried item icon glides the same way in 24.8 fixed point.
#include <cstdlib>

#include "m2/box2.h"
#include "m2/vsk.h"

namespace QZ_NS {

// Box2ItemMove is laid over the app->moveWork block by the cast in ItemWork, and that block is
// sized for Box2MoveWork, so an item move must not grow past it. Since both kinds of move share
// the one block, starting one overwrites the other.
static_assert(sizeof(Box2ItemMove) <= sizeof(Box2MoveWork), "an item move fits the move work");

namespace {
enum : u32 {
  // This is also the divisor of the steps in VoskIconMoveVector, which makes step times frame 8
  // the whole distance. ItemMoveTowards divides by its own literal 8, so a change here has to be
  // made there too.
  MOVE_FRAMES = 8,
  RANGE_TOOL = 2,
  PARTY_MAX = 6,
  PARTY_LAYOUT_RIGHT = 2,
  BELOW = 192,        // the party frame out of sight under the screen
  PARTY_OUT_LIFT = 144,
  // Zero, so an entry cleared by ClearEntries counts as unused until Entry gives it a kind.
  KIND_NONE = 0,
  KIND_MOVE = 1,
  KIND_ARROW = 2,
  ENTRIES = 12,
};
} // namespace

static Box2MoveWork *Work(Box2SysWork *sys) { return sys->app->moveWork; }
// Gives 0 without a party and at most six, so the count can bound the loops over PartyFill::taken
// and the entry list.
static u32 PartyCount(Box2SysWork *sys) {
  const u32 n = sys->param->party ? VoskParty_GetVskCount(sys->param->party) : 0;
  return n < PARTY_MAX ? n : (u32)PARTY_MAX;
}
// Only the low four bits of moveMode name the tool; the bits above them are flags and must be
// masked off before comparing.
static BOOL RangeTool(Box2SysWork *sys) { return (sys->moveMode & 0xF) == RANGE_TOOL; }
static BOOL IsParty(u32 pos) { return pos >= BOX2_PARTY_POS && pos < BOX2_HAND_POS; }
// A width or height of 0 counts as 1, so the block loops below run exactly once for a single icon.
static u32 Width(Box2AppWork *app) { return app->rangeWidth ? app->rangeWidth : 1u; }
static u32 Height(Box2AppWork *app) { return app->rangeHeight ? app->rangeHeight : 1u; }

// iconActorAtPos maps a position to the sprite that stands there. A position outside the map gives
// BOX2_ACTORS, which is no sprite number; VoskIconBufPosChange tests for it before it stores a
// noted sprite.
static u32 SpriteAt(Box2AppWork *app, u32 pos) {
  return pos < BOX2_POSITIONS ? app->iconActorAtPos[pos] : (u32)BOX2_ACTORS;
}
static void PosOf(Box2AppWork *app, u32 pos, s16 *x, s16 *y) { Box2Obj_GetPos(app, SpriteAt(app, pos), x, y, 0); }
static void PutAt(Box2AppWork *app, u32 pos, s16 x, s16 y) { Box2Obj_SetPos(app, SpriteAt(app, pos), x, y, 0); }
static BOOL Occupied(Box2SysWork *sys, u32 pos) {
  return Box2Main_GetVoskParam(sys, pos, sys->tray, BOX2_P_EXISTS, nullptr) != 0;
}

// ---------------------------------------------------------------- vectors

void VoskIconMoveVector(Box2IconMove *move, s16 tx, s16 ty) {
  move->signX = tx < move->startX ? -1 : 1;
  move->signY = ty < move->startY ? -1 : 1;
  // Steps are unsigned 16.16 pixels per frame, with the direction kept apart in the signs. A 20
  // pixel way gives 20 * 65536 / 8 = 163840, or 2.5 pixels: frame 1 shows 2, frame 2 shows 5 and
  // frame 8 exactly 20. The division by 8 leaves no remainder after the shift, so no error builds
  // up.
  move->stepX = ((u32)std::abs(tx - move->startX) << 16) / MOVE_FRAMES;
  move->stepY = ((u32)std::abs(ty - move->startY) << 16) / MOVE_FRAMES;
}

static void ArrowPos(Box2SysWork *sys, s16 *x, s16 *y) {
  // A source tray numbered at or above the shown one is taken to lie to the right, so equal
  // numbers also choose the right arrow.
  Box2Obj_GetPos(sys->app, sys->getTray >= sys->tray ? BOX2_OBJ_ARROW_RIGHT : BOX2_OBJ_ARROW_LEFT, x, y, 0);
}

void VoskIconMoveParamMake(Box2SysWork *sys, Box2IconMove *move) {
  Box2AppWork *app = sys->app;
  PosOf(app, move->shownPos, &move->startX, &move->startY);
  s16 x, y;
  // The arrow test must come first: an arrow entry carries an ordinary position in destPos, which
  // would otherwise send the sprite to that position's resting place. Destinations from
  // BOX2_HAND_POS up mean trays of the list, counted from there.
  if (move->kind == KIND_ARROW) ArrowPos(sys, &x, &y);
  else if (move->destPos >= BOX2_HAND_POS) Box2Obj_GetTrayIconPos(app, move->destPos - BOX2_HAND_POS, &x, &y);
  else Box2Obj_GetIconPos(move->destPos, &x, &y, sys->partyLayout);
  VoskIconMoveVector(move, x, y);
}

void VoskIconMoveSubParamMake(Box2SysWork *sys, Box2IconMove *move) {
  PosOf(sys->app, move->shownPos, &move->startX, &move->startY);
  s16 x, y;
  Box2Obj_GetIconPos(move->destPos, &x, &y, sys->partyLayout);
  // The target lies 192 pixels lower because these entries belong to a party frame that is out of
  // sight; PlaceAtEnd adds the same amount in that state, so glide and final place agree.
  VoskIconMoveVector(move, x, (s16)(y + BELOW));
}

void VoskIconChgParamMake(Box2SysWork *sys, Box2IconMove *move) {
  PosOf(sys->app, move->shownPos, &move->startX, &move->startY);
  s16 x, y;
  // The target is read from the sprite now standing at destPos and not from the layout, so the
  // glide also fits when the icons there are away from their resting places.
  PosOf(sys->app, move->destPos, &x, &y);
  VoskIconMoveVector(move, x, y);
}

// ---------------------------------------------------------------- move lists

typedef void (*Box2VectorFn)(Box2SysWork *sys, Box2IconMove *move);

// Clears the entries and entryList only. The frame counter stays, and the play functions glide
// only while it is below 8, so it has to be 0 when a new list starts to play. fromPos and toPos
// stay too, which lets callers set them before VoskIconChgDataMake clears again.
static void ClearEntries(Box2MoveWork *m) {
  for (Box2IconMove &e : m->entries) e = Box2IconMove{};
  m->entryList = 0;
}

// In an entry, shownPos is the sprite that glides, destPos where it ends, and srcPos the position
// whose sprite VoskIconBufPosChange files under destPos afterwards. Indexes past the list are
// dropped.
static void Entry(Box2SysWork *sys, u32 i, u32 shown, u32 dest, u32 src, s16 kind, Box2VectorFn vec) {
  if (i >= ENTRIES) return;
  Box2IconMove &e = Work(sys)->entries[i];
  e.shownPos = (u16)shown;
  e.destPos = (u16)dest;
  e.srcPos = (u16)src;
  e.kind = kind;
  // The vector function reads kind, shownPos and destPos from the entry, so it runs after they are
  // stored. Without one the start point and steps stay zero.
  if (vec) vec(sys, &e);
}

// Exchanges the places a and b: the sprite in the hand, taken from a, glides to b while the sprite
// at b glides to a. With a = 3 and b = 7 the later permutation puts the sprite of 3 at 7 and the
// sprite of 7 at 3.
void VoskIconChgDataMake(Box2SysWork *sys, u32 a, u32 b) {
  ClearEntries(Work(sys));
  Entry(sys, 0, BOX2_HAND_POS, b, a, KIND_MOVE, VoskIconMoveParamMake);
  Entry(sys, 1, b, a, b, KIND_MOVE, VoskIconMoveParamMake);
}

void VoskIconFreeDataMake(Box2SysWork *sys, u32 pos) {
  ClearEntries(Work(sys));
  if (!IsParty(pos)) return;
  for (u32 i = 0; i < PARTY_MAX; i++)
    Entry(sys, i, BOX2_PARTY_POS + i, BOX2_PARTY_POS + i, BOX2_PARTY_POS + i, KIND_NONE, VoskIconMoveParamMake);
  // Party creatures after pos each move up one place, and the emptied sprite goes to the end. The
  // literals 29 and 35 fit only a party that starts at position 30: for pos 32, j runs from 3 and
  // gives 33 to 32, 34 to 33 and 35 to 34, and the entry below sends 32 to 35.
  for (u32 j = pos - 29; j < PARTY_MAX; j++)
    Entry(sys, j, BOX2_PARTY_POS + j, 29 + j, BOX2_PARTY_POS + j, KIND_MOVE, VoskIconMoveParamMake);
  Entry(sys, pos - BOX2_PARTY_POS, pos, 35, pos, KIND_MOVE, VoskIconMoveParamMake);
}

// Builds the list for a party creature put into the shown tray, or for its return when the move is
// not allowed. A refused move leaves BOX2_POS_NONE in both fromPos and toPos.
void VoskIconPartyOutDataMake(Box2SysWork *sys, u32 pos, u32 to) {
  Box2MoveWork *m = Work(sys);
  ClearEntries(m);
  if (to != BOX2_POS_NONE && IsParty(pos) && Box2Main_PartyOutCheck(sys, pos)) {
    if (to < BOX2_TRAY_SLOTS && Occupied(sys, to)) {
      // The first free slot of the tray; the check above found one.
      u32 s = 0;
      while (s < BOX2_TRAY_SLOTS && Occupied(sys, s)) s++;
      to = s;
    }
    m->fromPos = pos;
    m->toPos = to;
    // No tray slot is involved here, so the list stays empty although fromPos and toPos are set.
    if (to >= BOX2_TRAY_SLOTS) return;
    // Party index p goes to the slot, later creatures close up, and the slot's empty sprite fills
    // the last party place, so no sprite is lost. With n = 4, pos = 31 and to = 5: 32 goes to 31,
    // 33 to 32, the hand to 5 and the sprite of 5 to 33.
    const u32 n = PartyCount(sys), p = pos - BOX2_PARTY_POS;
    for (u32 i = p + 1; i < n; i++)
      Entry(sys, i, BOX2_PARTY_POS + i, 29 + i, BOX2_PARTY_POS + i, KIND_MOVE, VoskIconChgParamMake);
    Entry(sys, p, BOX2_HAND_POS, to, pos, KIND_MOVE, VoskIconChgParamMake);
    Entry(sys, n, to, 29 + n, to, KIND_MOVE, VoskIconChgParamMake);
    return;
  }
  m->fromPos = m->toPos = BOX2_POS_NONE;
  Entry(sys, 0, BOX2_HAND_POS, pos, pos, KIND_MOVE, VoskIconMoveParamMake);
  Entry(sys, 1, pos, pos, pos, KIND_MOVE, nullptr);
}

void VoskIconPartyInDataMake(Box2SysWork *sys, u32 from, u32 to) {
  Box2MoveWork *m = Work(sys);
  ClearEntries(m);
  const u32 n = PartyCount(sys);
  if (to == BOX2_POS_NONE || n >= PARTY_MAX) {
    m->fromPos = m->toPos = BOX2_POS_NONE;
    Entry(sys, 0, BOX2_HAND_POS, from, from, KIND_MOVE, VoskIconMoveParamMake);
    Entry(sys, 1, from, from, from, KIND_MOVE, nullptr);
    return;
  }
  m->fromPos = from;
  // toPos keeps a requested place beyond the last creature, but the icon glides to the first free
  // place in any case. With three in the party and to = 34, toPos is 34 while the sprite goes to
  // 33; for to = 31 both are 33.
  m->toPos = to > 29 + n ? to : BOX2_PARTY_POS + n;
  VoskIconChgDataMake(sys, from, BOX2_PARTY_POS + n);
}

namespace {
// The party's slots while a party range moves: which indexes stay taken.
struct PartyFill {
  bool taken[PARTY_MAX];
  // Marks and returns the lowest free index under the bound; when there is none it returns the
  // bound itself and marks nothing.
  u32 take(u32 below) {
    for (u32 j = 0; j < below && j < PARTY_MAX; j++)
      if (!taken[j]) {
        taken[j] = true;
        return j;
      }
    return below;
  }
};
} // namespace

static BOOL InPartyRect(Box2AppWork *app, u32 p, u32 index) {
  // Party indexes run in two columns, so index 3 is column 1, row 1. A range at p = 1, one wide
  // and two high, covers indexes 1 and 3; columns past the second match nothing.
  const u32 c = index % 2, r = index / 2, c0 = p % 2, r0 = p / 2;
  return c >= c0 && c < c0 + Width(app) && r >= r0 && r < r0 + Height(app);
}

static PartyFill PartyLeft(Box2SysWork *sys, u32 p) {
  PartyFill f{};
  const u32 n = PartyCount(sys);
  for (u32 i = 0; i < PARTY_MAX; i++) f.taken[i] = i < n && !InPartyRect(sys->app, p, i);
  return f;
}

// The party creatures after p outside the range move up, each to the lowest
// free index below its own.
static u32 ClosePartyUp(Box2SysWork *sys, u32 p, PartyFill &f, u32 k, Box2VectorFn vec) {
  const u32 n = PartyCount(sys);
  // Place p lies in the range and so starts free, and each creature that moves leaves its own
  // place free, so there is a hole below every later one. With five creatures and the range on
  // indexes 0 and 2, creature 1 goes to 0, 3 to 1 and 4 to 2.
  for (u32 u = p + 1; u < n; u++) {
    if (InPartyRect(sys->app, p, u)) continue;
    f.taken[u] = false;
    const u32 j = f.take(u);
    Entry(sys, k++, BOX2_PARTY_POS + u, BOX2_PARTY_POS + j, BOX2_PARTY_POS + u, KIND_MOVE, vec);
  }
  return k;
}

static void CloseUpSingle(Box2SysWork *sys, u32 p, Box2VectorFn vec) {
  const u32 n = PartyCount(sys);
  // The entry index equals the party index and starts after p, which leaves entry p and those
  // below it for the caller's hand sprite.
  for (u32 i = p + 1; i < n; i++) Entry(sys, i, BOX2_PARTY_POS + i, 29 + i, BOX2_PARTY_POS + i, KIND_MOVE, vec);
}

// Tells whether the drop counts as a move. Dropping on the same position number is none, unless a
// tray slot is meant and another tray is now shown: then the same number is a different slot.
static BOOL Made(Box2SysWork *sys, u32 from, u32 to) {
  if (to == BOX2_POS_NONE) return FALSE;
  if (to == from && !(from < BOX2_TRAY_SLOTS && sys->tray != sys->getTray)) return FALSE;
  return Box2Main_VoskMoveCheck(sys, from, to);
}

// Builds the glide list for a drop and returns TRUE when the creature really moves, FALSE when it
// only glides back. The cases are told apart in a fixed order: refused, from a tray, from the
// party to the tray list, onto an occupied place, behind the party's last creature, and into an
// empty tray slot.
BOOL VoskIconMoveDataMake(Box2SysWork *sys, u32 from, u32 to) {
  Box2AppWork *app = sys->app;
  Box2MoveWork *m = Work(sys);
  ClearEntries(m);
  m->reqPos = to;
  // v is the last filled party position, 33 for four creatures, and the place that falls empty
  // once one leaves and the others close up.
  const u32 n = PartyCount(sys), w = Width(app), h = Height(app), v = 29 + n;
  const BOOL range = RangeTool(sys), fromParty = IsParty(from);
  const u32 p = fromParty ? from - BOX2_PARTY_POS : 0;

  if (!Made(sys, from, to)) {
    m->fromPos = m->toPos = BOX2_POS_NONE;
    if (range && fromParty) {
      // Each icon of a party range gets its own entry, with a vector to its own party place,
      // instead of being moved as one block on the 24 pixel grid.
      m->entryList = 1;
      for (u32 r = 0; r < h; r++)
        for (u32 c = 0; c < w; c++) {
          const u32 home = from + c + 2 * r;
          Entry(sys, c + w * r, BOX2_HAND_POS + c + w * r, home, home, KIND_MOVE, VoskIconMoveParamMake);
        }
      return FALSE;
    }
    Entry(sys, 0, BOX2_HAND_POS, from, from, KIND_MOVE, VoskIconMoveParamMake);
    if (to != BOX2_POS_NONE || sys->tray == sys->getTray) Entry(sys, 1, from, from, from, KIND_MOVE, nullptr);
    return FALSE;
  }

  m->fromPos = from;
  m->toPos = to;
  const BOOL toList = to >= BOX2_HAND_POS, toParty = IsParty(to);
  const BOOL afterLast = toParty && to >= BOX2_PARTY_POS + n;

  if (!fromParty) {
    if (toList) {
      Entry(sys, 0, BOX2_HAND_POS, to, BOX2_HAND_POS, KIND_MOVE, VoskIconMoveParamMake);
    } else if (sys->tray != sys->getTray) {
      // The creature at the target flies to the arrow of its source tray.
      const u32 t = toParty && to > BOX2_PARTY_POS + n ? BOX2_PARTY_POS + n : to;
      Entry(sys, 0, BOX2_HAND_POS, t, from, KIND_MOVE, VoskIconMoveParamMake);
      Entry(sys, 1, t, t, t, KIND_ARROW, VoskIconMoveParamMake);
    } else if (!afterLast) {
      VoskIconChgDataMake(sys, from, to);
    } else if (!range) {
      VoskIconChgDataMake(sys, from, BOX2_PARTY_POS + n);
    } else {
      m->entryList = 1;
      u32 k = 0;
      for (u32 r = 0; r < h; r++)
        for (u32 c = 0; c < w; c++) {
          // Only flagged cells hold a creature, and k counts just those, so they land in the party
          // without gaps. For a 2 by 2 range with cells 0, 1 and 7 flagged and two in the party,
          // hand sprites 0, 1 and 3 go to 32, 33 and 34.
          if (c + 6 * r >= BOX2_TRAY_SLOTS || !app->rangeFlags[c + 6 * r]) continue;
          Entry(sys, k, BOX2_HAND_POS + c + w * r, BOX2_PARTY_POS + n + k, from + c + 6 * r, KIND_MOVE,
                VoskIconMoveParamMake);
          k++;
        }
    }
    return TRUE;
  }

  if (toList) {
    if (!range) {
      Entry(sys, 0, BOX2_HAND_POS, to, BOX2_HAND_POS, KIND_MOVE, VoskIconMoveParamMake);
      // The party frame is out of sight here, so the creatures that close up use the vector that
      // ends 192 pixels lower.
      CloseUpSingle(sys, p, VoskIconMoveSubParamMake);
      Entry(sys, n, from, v, from, KIND_MOVE, VoskIconMoveSubParamMake);
      return TRUE;
    }
    m->entryList = 1;
    u32 k = 0;
    for (u32 r = 0; r < h; r++)
      for (u32 c = 0; c < w; c++)
        if (p + c + 2 * r < n)
          Entry(sys, k++, BOX2_HAND_POS + c + w * r, to, from + c + 2 * r, KIND_MOVE, VoskIconMoveParamMake);
    PartyFill f = PartyLeft(sys, p);
    ClosePartyUp(sys, p, f, k, VoskIconMoveSubParamMake);
    return TRUE;
  }

  if ((toParty && !afterLast) || (to < BOX2_TRAY_SLOTS && Occupied(sys, to))) {
    VoskIconChgDataMake(sys, from, to);
    return TRUE;
  }

  if (afterLast) {
    if (!range) {
      CloseUpSingle(sys, p, VoskIconMoveParamMake);
      Entry(sys, p, BOX2_HAND_POS, v, from, KIND_MOVE, VoskIconMoveParamMake);
      return TRUE;
    }
    m->entryList = 1;
    PartyFill f = PartyLeft(sys, p);
    // The others must close up before the range takes what is left. With five creatures and the
    // range on indexes 0 and 2, the others fill 0 to 2 and the range gets 3 and 4. The entry order
    // counts as well: VoskIconBufPosChangeRange swaps in that order, and a place must be vacated
    // before a hand sprite is swapped into it.
    u32 k = ClosePartyUp(sys, p, f, 0, VoskIconMoveParamMake);
    for (u32 r = 0; r < h; r++)
      for (u32 c = 0; c < w; c++) {
        if (p + c + 2 * r >= n) continue;
        const u32 j = f.take(PARTY_MAX);
        Entry(sys, k++, BOX2_HAND_POS + c + w * r, BOX2_PARTY_POS + j, from + c + 2 * r, KIND_MOVE,
              VoskIconMoveParamMake);
      }
    return TRUE;
  }

  // An empty tray slot.
  if (!range) {
    CloseUpSingle(sys, p, VoskIconMoveParamMake);
    Entry(sys, p, BOX2_HAND_POS, to, from, KIND_MOVE, VoskIconMoveParamMake);
    Entry(sys, n, to, v, to, KIND_MOVE, VoskIconMoveParamMake);
    return TRUE;
  }
  m->entryList = 1;
  u32 k = 0;
  for (u32 r = 0; r < h; r++)
    for (u32 c = 0; c < w; c++)
      if (p + c + 2 * r < n)
        Entry(sys, k++, BOX2_HAND_POS + c + w * r, to + c + 6 * r, from + c + 2 * r, KIND_MOVE, VoskIconMoveParamMake);
  PartyFill f = PartyLeft(sys, p);
  ClosePartyUp(sys, p, f, k, VoskIconMoveParamMake);
  return TRUE;
}

// ---------------------------------------------------------------- playing

void VoskIconRangeMove(Box2SysWork *sys, const Box2IconMove *move, u32 frame, u32 column, u32 row, u32 width) {
  Box2AppWork *app = sys->app;
  // The shift is done before the sign is applied, so fractions are cut toward the start point in
  // both directions and a way left looks like the same way right.
  const s32 dx = (s32)((u32)(frame * move->stepX) >> 16) * move->signX;
  const s32 dy = (s32)((u32)(frame * move->stepY) >> 16) * move->signY;
  const s16 x = (s16)(24 * (s32)column + move->startX + dx);
  const s16 y = (s16)(24 * (s32)row + move->startY + dy);
  // Sprites of a block lie in rows of the block's own width from shownPos on, not in rows of the
  // tray. The count sign follows only the first hand sprite.
  const u32 pos = move->shownPos + column + width * row;
  PutAt(app, pos, x, y);
  Box2Obj_SetIconPriority(app, pos, FALSE);
  if (pos == BOX2_HAND_POS) Box2Obj_PutRangeCount(app, x, (s16)(y + 8));
}

static void FollowOutline(Box2SysWork *sys) {
  Box2Obj_UpdateOutlinePriority(sys, sys->cursorPos);
  Box2Obj_MoveOutlineToIcon(sys->app, BOX2_HAND_POS);
}

// The exact place of a sprite at the end of a move.
static void PlaceAtEnd(Box2SysWork *sys, u32 shown, u32 dest, s16 kind) {
  Box2AppWork *app = sys->app;
  Box2Obj_SetIconPriorityAt(app, shown, dest, TRUE);
  s16 x, y;
  if (kind == KIND_ARROW) {
    Box2Obj_SetVisible(app, SpriteAt(app, shown), FALSE);
  } else if (dest >= BOX2_HAND_POS) {
    // The tray sprite is set back on its own slot before it is hidden, so it stands in place when
    // it is next shown.
    if (shown < BOX2_TRAY_SLOTS) {
      Box2Obj_GetIconPos(shown, &x, &y, sys->partyLayout);
      PutAt(app, shown, x, y);
    }
    Box2Obj_SetVisible(app, SpriteAt(app, shown), FALSE);
  } else {
    Box2Obj_GetIconPos(dest, &x, &y, sys->partyLayout);
    if (IsParty(dest) && sys->partyLayout == PARTY_LAYOUT_RIGHT && !Box2Frame_IsPartyUp(app->frames)) y += BELOW;
    PutAt(app, shown, x, y);
  }
}

// Advances the move by one call and returns TRUE while it has to be called again. The counter is
// raised first, so calls 1 to 8 draw frames 1 to 8 and the ninth places the sprites. entryList
// tells whether each entry moves alone or entry 0 moves the whole block.
BOOL Box2Main_VFuncRangeVoskMove(Box2SysWork *sys) {
  Box2AppWork *app = sys->app;
  Box2MoveWork *m = Work(sys);
  if (!m) return FALSE;
  const u32 w = Width(app), h = Height(app);
  if (m->frame < MOVE_FRAMES) {
    m->frame++;
    if (m->entryList) {
      for (const Box2IconMove &e : m->entries)
        if (e.kind != KIND_NONE) VoskIconRangeMove(sys, &e, m->frame, 0, 0, 1);
    } else if (m->entries[0].kind != KIND_NONE) {
      for (u32 r = 0; r < h; r++)
        for (u32 c = 0; c < w; c++) VoskIconRangeMove(sys, &m->entries[0], m->frame, c, r, w);
    }
    FollowOutline(sys);
    return TRUE;
  }
  if (m->entryList) {
    for (const Box2IconMove &e : m->entries)
      if (e.kind != KIND_NONE) PlaceAtEnd(sys, e.shownPos, e.destPos, e.kind);
  } else if (m->entries[0].kind != KIND_NONE) {
    const Box2IconMove &e = m->entries[0];
    const u32 wd = e.destPos < BOX2_TRAY_SLOTS ? 6 : 2;
    for (u32 r = 0; r < h; r++)
      for (u32 c = 0; c < w; c++) {
        // Icons put into the tray list share one destination; elsewhere they spread over rows of
        // six in a tray or two in the party.
        const u32 dest = e.destPos >= BOX2_HAND_POS ? e.destPos : e.destPos + c + wd * r;
        PlaceAtEnd(sys, e.shownPos + c + w * r, dest, e.kind);
      }
  }
  FollowOutline(sys);
  Box2Obj_ShowRangeCount(app, FALSE);
  return FALSE;
}

BOOL Box2Main_VFuncGetVoskMove(Box2SysWork *sys) {
  if (RangeTool(sys)) return Box2Main_VFuncRangeVoskMove(sys);
  Box2AppWork *app = sys->app;
  Box2MoveWork *m = Work(sys);
  if (!m) return FALSE;
  const u32 w = Width(app), h = Height(app);
  if (m->frame < MOVE_FRAMES) {
    m->frame++;
    for (const Box2IconMove &e : m->entries) {
      if (e.kind == KIND_NONE) continue;
      for (u32 r = 0; r < h; r++)
        for (u32 c = 0; c < w; c++) VoskIconRangeMove(sys, &e, m->frame, c, r, w);
    }
    FollowOutline(sys);
    return TRUE;
  }
  for (const Box2IconMove &e : m->entries)
    if (e.kind != KIND_NONE) PlaceAtEnd(sys, e.shownPos, e.destPos, e.kind);
  FollowOutline(sys);
  return FALSE;
}

BOOL Box2Main_VFuncVoskMoveParty(Box2SysWork *sys) {
  Box2AppWork *app = sys->app;
  Box2MoveWork *m = Work(sys);
  if (!m) return FALSE;
  if (m->frame < MOVE_FRAMES) {
    m->frame++;
    // Only frames 1 to 7 are drawn, and only for the first used entry; the other sprites stay
    // until the ninth call places them all. Both party list makers put the hand's sprite in the
    // lowest used entry, so that is the one seen gliding.
    if (m->frame < MOVE_FRAMES)
      for (const Box2IconMove &e : m->entries)
        if (e.kind != KIND_NONE) {
          VoskIconRangeMove(sys, &e, m->frame, 0, 0, 1);
          break;
        }
    Box2Obj_MoveOutlineToIcon(app, BOX2_HAND_POS);
    return TRUE;
  }
  for (const Box2IconMove &e : m->entries) {
    if (e.kind == KIND_NONE) continue;
    s16 x, y;
    Box2Obj_GetIconPos(e.destPos, &x, &y, sys->partyLayout);
    if (IsParty(e.destPos)) y += PARTY_OUT_LIFT;
    PutAt(app, e.shownPos, x, y);
  }
  Box2Obj_MoveOutlineToIcon(app, BOX2_HAND_POS);
  return FALSE;
}

// ---------------------------------------------------------------- re-assigning the sprites

static void RestingPriorities(Box2AppWork *app) {
  for (u32 pos = 0; pos < BOX2_HAND_POS; pos++) Box2Obj_SetIconPriority(app, pos, TRUE);
}

static void Swap(Box2AppWork *app, u32 a, u32 b) {
  if (a >= BOX2_POSITIONS || b >= BOX2_POSITIONS) return;
  const u8 t = app->iconActorAtPos[a];
  app->iconActorAtPos[a] = app->iconActorAtPos[b];
  app->iconActorAtPos[b] = t;
}

void VoskIconBufPosChange(Box2SysWork *sys, Box2MoveWork *m) {
  Box2AppWork *app = sys->app;
  u8 noted[ENTRIES] = {};
  // All sprites are noted before any is filed, because the entries form a permutation: writing in
  // a single pass would overwrite a place that a later entry still has to read.
  for (u32 i = 0; i < ENTRIES; i++)
    if (m->entries[i].kind != KIND_NONE) noted[i] = (u8)SpriteAt(app, m->entries[i].srcPos);
  u32 handDest = BOX2_POS_NONE;
  for (u32 i = 0; i < ENTRIES; i++) {
    const Box2IconMove &e = m->entries[i];
    if (e.kind == KIND_NONE) continue;
    // Destinations above BOX2_HAND_POS are trays of the list and have no sprite of their own, so
    // the sprite is filed under the hand.
    const u32 at = e.destPos > BOX2_HAND_POS ? (u32)BOX2_HAND_POS : e.destPos;
    if (at < BOX2_POSITIONS && noted[i] < BOX2_ACTORS) app->iconActorAtPos[at] = noted[i];
    if (e.shownPos == BOX2_HAND_POS) handDest = e.destPos;
  }
  if (handDest != BOX2_POS_NONE) Box2Obj_PutDownRangeIcons(app, handDest, app->rangeWidth, app->rangeHeight);
  RestingPriorities(app);
}

void VoskIconBufPosChangeRange(Box2SysWork *sys, Box2MoveWork *m) {
  Box2AppWork *app = sys->app;
  if (m->entryList) {
    // Swaps run in list order, so every sprite stays in the pool and the displaced one ends where
    // the moved one was. Entries that end in the hand or the tray list change nothing.
    for (const Box2IconMove &e : m->entries)
      if (e.kind != KIND_NONE && e.destPos < BOX2_HAND_POS) Swap(app, e.destPos, e.shownPos);
  } else if (m->entries[0].destPos < BOX2_HAND_POS) {
    const Box2IconMove &e = m->entries[0];
    const u32 w = Width(app), wd = e.destPos < BOX2_TRAY_SLOTS ? 6 : 2;
    for (u32 r = 0; r < Height(app); r++)
      for (u32 c = 0; c < w; c++)
        if (c + 6 * r < BOX2_TRAY_SLOTS && app->rangeFlags[c + 6 * r])
          Swap(app, e.shownPos + c + w * r, e.destPos + c + wd * r);
  }
  RestingPriorities(app);
}

// Chooses by the same tool test as Box2Main_VFuncGetVoskMove, so the permutation fits the list
// that was played.
void VoskIconBufPosChangeAll(Box2SysWork *sys, Box2MoveWork *m) {
  if (!m) return;
  if (RangeTool(sys)) VoskIconBufPosChangeRange(sys, m);
  else VoskIconBufPosChange(sys, m);
}

u32 Box2Main_GetVoskMoveDest(Box2SysWork *sys, u32 shown) {
  if (const Box2MoveWork *m = Work(sys))
    for (const Box2IconMove &e : m->entries)
      if (e.kind != KIND_NONE && e.shownPos == shown) return e.destPos;
  return sys->cursorPos;
}

// ---------------------------------------------------------------- touch following

void VoskIconRangeTouchMove(Box2SysWork *sys, s32 x, s32 y) {
  Box2AppWork *app = sys->app;
  const u32 w = Width(app);
  for (u32 r = 0; r < Height(app); r++)
    for (u32 c = 0; c < w; c++)
      PutAt(app, BOX2_HAND_POS + c + w * r, (s16)(x + 24 * (s32)c), (s16)(y + 24 * (s32)r - 8));
  Box2Obj_PutRangeCount(app, (s16)x, (s16)y);
  Box2Obj_MoveOutlineToIcon(app, BOX2_HAND_POS);
  app->touchX = x;
  app->touchY = y;
}

// ---------------------------------------------------------------- the item icon

static Box2ItemMove *ItemWork(Box2SysWork *sys) { return (Box2ItemMove *)(void *)sys->app->moveWork; }

static void ItemMoveTowards(Box2SysWork *sys, u32 src, u32 dest, u32 layout, s16 tx, s16 ty) {
  Box2ItemMove *m = ItemWork(sys);
  if (!m) return;
  s16 sx, sy;
  Box2Obj_GetPos(sys->app, BOX2_OBJ_ITEM, &sx, &sy, 0);
  m->destPos = (u16)dest;
  m->srcPos = (u16)src;
  m->layout = layout;
  // Bits 0 and 1 hold the directions left and up, and the bits above them count the frames played.
  // This assignment therefore also restarts the count.
  m->flags = (tx < sx ? 1u : 0u) | (ty < sy ? 2u : 0u);
  // A way of 20 pixels gives 640, or 2.5 pixels in 24.8; eight steps add up to exactly 5120, so
  // nothing is lost to rounding.
  m->stepX = std::abs(tx - sx) * 256 / 8;
  m->stepY = std::abs(ty - sy) * 256 / 8;
  m->curX = sx * 256;
  m->curY = sy * 256;
}

static void ItemIconMoveMakeCore(Box2SysWork *sys, u32 src, u32 dest, u32 layout, BOOL hand) {
  s16 x, y;
  Box2Obj_GetIconPos(dest, &x, &y, layout);
  if (hand) ItemMoveTowards(sys, src, dest, layout, (s16)(x + 8), (s16)(y + 8));
  else ItemMoveTowards(sys, src, dest, layout, x, (s16)(y + 4));
}

void Box2Main_ItemIconMoveMakeHand(Box2SysWork *sys, u32 src, u32 dest, u32 layout) {
  ItemIconMoveMakeCore(sys, src, dest, layout, TRUE);
}

void Box2Main_ItemIconMoveMake(Box2SysWork *sys, u32 dest, u32 layout) {
  // The source is dropPos, the place where the item was let go, and not its owner. The steps after
  // the flight compare srcPos with the owner to tell a refused drop from one on the owner itself.
  ItemIconMoveMakeCore(sys, sys->app->dropPos, dest, layout, FALSE);
}

void Box2Main_ItemIconMoveMakeScroll(Box2SysWork *sys, u32 layout) {
  s16 x, y;
  ArrowPos(sys, &x, &y);
  // With no destination position, the final call leaves the sprite at the arrow instead of setting
  // it on an icon.
  ItemMoveTowards(sys, BOX2_POS_NONE, BOX2_POS_NONE, layout, x, y);
}

static BOOL ItemIconMoveMain(Box2SysWork *sys, BOOL hand) {
  Box2AppWork *app = sys->app;
  Box2ItemMove *m = ItemWork(sys);
  if (!m) return FALSE;
  if ((m->flags >> 2) < MOVE_FRAMES) {
    m->curX += (m->flags & 1) ? -m->stepX : m->stepX;
    m->curY += (m->flags & 2) ? -m->stepY : m->stepY;
    Box2Obj_SetItemIconPos(app, (s16)(m->curX >> 8), (s16)(m->curY >> 8));
    Box2Obj_MoveItemOutline(app);
    // Adding 4 counts one frame without touching the two direction bits. After eight the count
    // ends the glide and the next call sets the exact place.
    m->flags += 4;
    return TRUE;
  }
  if (m->destPos != BOX2_POS_NONE) {
    if (hand) Box2Obj_PutItemIconAtIcon(app, m->destPos, m->layout);
    else Box2Obj_PutItemIconAtCursor(app, m->destPos, m->layout);
  }
  Box2Obj_MoveItemOutline(app);
  return FALSE;
}

BOOL Box2Main_VFuncItemIconMoveHand(Box2SysWork *sys) { return ItemIconMoveMain(sys, TRUE); }
BOOL Box2Main_VFuncItemIconMove(Box2SysWork *sys) { return ItemIconMoveMain(sys, FALSE); }

void Box2Main_ItemIconTouchMove(Box2AppWork *app, s32 x, s32 y) {
  Box2Obj_SetItemIconPos(app, (s16)x, (s16)y);
  Box2Obj_MoveItemOutline(app);
  app->touchX = x;
  app->touchY = y;
}

} // namespace QZ_NS
