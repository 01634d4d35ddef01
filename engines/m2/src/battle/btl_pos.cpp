// The numbering of a battle: positions, clients, creature ids and view
// positions, the table of which client owns which position, and the ranges
// of positions a move or effect reaches.
#include "m2/btl_main.h"

#include "host/asset.h"
#include "base/machine_mem.h"
#include "m2/btl_services.h"
#include "m2/btl_setup.h"
#include "m2/vsk.h"

namespace QZ_NS {

// Turns battle numbers into one another by arithmetic on parity, small tables and scans. Even
// clients and positions belong to side 0 and odd ones to side 1, so pos / 2 is a slot within a
// side. The ownership lookups scan posClients, so BtlMain_SetPositions has to fill it first. A
// creature id leads to a client through the first-id table, to an index through the container,
// then to a position and a view position. ExpandPosFlags splits a word into position and kind and
// hands it to a routine for the battle style.
enum : u32 { ADJ_RECORD = 10, KIND_SINGLE = 0, KIND_DOUBLE = 1, KIND_TRIPLE = 2 };

QZ_MACHDATA static u8 sClientFirstZuzIds[BTL_CLIENTS];
QZ_ASSET(QZ_GAME_CODE, "btl_pos_sClientFirstZuzIds", sClientFirstZuzIds, "u8")
QZ_MACHDATA static u8 sDoubleViewPositions[2][3];
// Both view tables take the row from whether the position is on the player's side (1) or not (0),
// and the column from the slot.
QZ_ASSET(QZ_GAME_CODE, "btl_pos_sDoubleViewPositions", sDoubleViewPositions, "u8")
QZ_MACHDATA static u8 sTripleViewPositions[2][3];
QZ_ASSET(QZ_GAME_CODE, "btl_pos_sTripleViewPositions", sTripleViewPositions, "u8")
QZ_MACHDATA static u8 sAdjacentOpponentData[BTL_POSITIONS][ADJ_RECORD];
// Each record is two 16-bit counts followed by two lists of three position bytes, ten bytes in
// all, which ADJ_RECORD must match.
QZ_ASSET(QZ_GAME_CODE, "btl_pos_sAdjacentOpponentData", sAdjacentOpponentData, "u16*2,u8*6")

static u32 Style(const BtlMainWork *work) { return work->setup->battleStyle; }

// ---------------------------------------------------------------- clients and positions

void BtlMain_SetPositions(BtlMainWork *work, const u8 *clients, u32 clientCount) {
  // Copies the full table whatever clientCount says, so the caller must supply BTL_POSITIONS
  // entries.
  for (u32 p = 0; p < BTL_POSITIONS; p++) work->posClients[p] = clients[p];
  work->clientCount = (u8)clientCount;
}

// Finds the n-th position, counted from 0, that the client owns. With owners 0, 1, 0, 1 in the
// first four entries, client 0 and n = 1 gives position 2. An n beyond the owned positions gives
// BTL_POS_NONE.
u32 GetClientBattlePos(const BtlMainWork *work, u32 client, u32 n) {
  for (u32 p = 0; p < BTL_POSITIONS; p++) {
    if (work->posClients[p] != client) continue;
    if (n == 0) return p;
    n--;
  }
  return BTL_POS_NONE;
}

u32 GetClientPosCount(const BtlMainWork *work, u32 client) {
  u32 n = 0;
  for (u32 p = 0; p < BTL_POSITIONS; p++) n += work->posClients[p] == client;
  return n;
}

BOOL DoesClientExist(const BtlMainWork *work, u32 client) {
  return client < BTL_CLIENTS && GetClientPosCount(work, client) != 0;
}

u32 BattlePosToClientID(const BtlMainWork *work, u32 pos) {
  return pos < BTL_POSITIONS ? work->posClients[pos] : (u32)BTL_CLIENT_NONE;
}
u32 GetClientIDFromPos(const BtlMainWork *work, u32 pos) { return BattlePosToClientID(work, pos); }

// Inverse of GetClientBattlePos: counts the earlier positions with the same owner.
u32 GetPosIndexInClient(const BtlMainWork *work, u32 pos) {
  const u32 owner = BattlePosToClientID(work, pos);
  u32 n = 0;
  for (u32 p = 0; p < pos && p < BTL_POSITIONS; p++) n += work->posClients[p] == owner;
  return n;
}

void GetPosClientAndIndex(const BtlMainWork *work, u32 pos, u8 *client, u8 *index) {
  *client = (u8)BattlePosToClientID(work, pos);
  *index = (u8)GetPosIndexInClient(work, pos);
}

u32 GetPlayerClientID(const BtlMainWork *work) { return work->playerClientId; }

// Allies differ by 2 modulo 4, so 0 pairs with 2 and 1 with 3. A client owning no position does
// not exist and is reported as BTL_CLIENT_NONE.
u32 GetAllyClientID(const BtlMainWork *work, u32 client) {
  const u32 ally = (client + 2) & 3;
  return DoesClientExist(work, ally) ? ally : (u32)BTL_CLIENT_NONE;
}
u32 GetPlayerAllyClientID(const BtlMainWork *work) { return GetAllyClientID(work, work->playerClientId); }
// A client counts as its own ally here.
BOOL IsAllyClientID(u32 a, u32 b) { return a == b || a == ((b + 2) & 3); }

// For client 0 the first opponent is 1 and the second is 3. The first is returned without an
// existence check; a second that owns no position falls back to the first.
u32 GetOpponentClientID(const BtlMainWork *work, u32 client, u32 n) {
  const u32 first = 1 - (client & 1);
  if (n == 0) return first;
  const u32 c = first + 2 * (n & 1);
  return DoesClientExist(work, c) ? c : first;
}
u32 GetPlayerOpponentClientID(const BtlMainWork *work, u32 n) {
  return GetOpponentClientID(work, work->playerClientId, n);
}

u32 GetClientSide(const BtlMainWork *, u32 client) { return client & 1; }
BOOL IsPlayerSide(const BtlMainWork *work, u32 side) { return side == (work->playerClientId & 1u); }
BOOL AreClientsOnOppositeSides(const BtlMainWork *, u32 a, u32 b) { return (a & 1) != (b & 1); }
u32 GetPosSide(u32 pos) { return pos & 1; }
u32 GetOpposingSide(u32 side) { return side == 0 ? 1 : 0; }
// Ids 0 to 11 are side 0 and higher ones side 1, with no upper bound checked.
u32 GetSideFromVrenID(u32 id) { return id > 11 ? 1 : 0; }
u32 GetSideFromOpposingVrenID(u32 id) { return GetOpposingSide(GetSideFromVrenID(id)); }
BOOL IsAllyVrenID(u32 a, u32 b) { return GetSideFromVrenID(a) == GetSideFromVrenID(b); }

// A client past the table's ids (a first id above 18) owns no creature.
u32 GetClientFirstVrenID(u32 client) { return client < BTL_CLIENTS ? sClientFirstZuzIds[client] : (u32)BTL_VREN_NONE; }

// Each client covers six consecutive ids from its first id. An id in no range yields client 0, so
// the result alone cannot tell a miss from a real match.
u32 VrenIDToClientID(u32 id) {
  for (u32 c = 0; c < BTL_CLIENTS; c++) {
    const u32 first = sClientFirstZuzIds[c];
    // The first test skips table entries whose six ids would run past the last creature id.
    if (first <= BTL_VRENS - BTL_PARTY_MAX && first <= id && id <= first + 5) return c;
  }
  return 0;
}
u32 GetClientIDFromVrenID(u32 id) { return VrenIDToClientID(id); }

// The creature's index with its client serves as n for the ownership scan, so an index beyond the
// positions the client owns gives BTL_POS_NONE, as does a creature the container cannot find.
u32 VrenIDToBattlePos(const BtlMainWork *work, const VoskCon *container, u32 id) {
  const u32 client = VrenIDToClientID(id);
  const s32 index = VoskCon_FindClientVrenIndex(container, client, id);
  if (index < 0) return BTL_POS_NONE;
  return GetClientBattlePos(work, client, (u32)index);
}

u32 VrenIDToViewPos(const BtlMainWork *work, const VoskCon *container, u32 id) {
  const u32 pos = VrenIDToBattlePos(work, container, id);
  return pos == BTL_POS_NONE ? (u32)BTL_VIEW_NONE : BattlePosToViewPos(work, pos);
}

BOOL IsMultiMode(const BtlMainWork *work) { return work->setup->multiMode != 0; }
u32 GetMultiMode(const BtlMainWork *work) { return work->setup->multiMode; }
u32 GetMultiTrainerIndex(const BtlMainWork *work, u32 client) { return IsMultiMode(work) && (client & 2) ? 1 : 0; }
u32 GetPlayerMultiTrainerIndex(const BtlMainWork *work) { return GetMultiTrainerIndex(work, work->playerClientId); }
BOOL BtlMain_IsCommMulti(const BtlMainWork *work) {
  return IsMultiMode(work) && work->setup->battleType != BTL_KIND_WILD && work->setup->battleType != BTL_KIND_TRAINER;
}

// Says how many positions one client fills at once. In a double battle that is normally 2, but 1
// when a multi battle gives the other half to an ally.
u32 CalcClientBattlerCount(const BtlMainWork *work, u32 client) {
  switch (Style(work)) {
  case BTL_STYLE_TRIPLE: return 3;
  case BTL_STYLE_DOUBLE:
    if (IsMultiMode(work)) {
      if (work->setup->battleType == BTL_KIND_COMM) return 1;
      // Outside BTL_KIND_COMM the ally only counts if its party has members; otherwise this client
      // fills both positions.
      VoskParty *ally = work->setup->parties[(client + 2) & 3];
      if (ally && VoskParty_GetVskCount(ally)) return 1;
    }
    return 2;
  default: return 1;
  }
}
u32 GetClientBattlerCount(const BtlMainWork *work, u32 client) { return CalcClientBattlerCount(work, client); }
u32 GetClientBenchStart(const BtlMainWork *work, u32 client) {
  // Rotation has one active battler, but two more members stand ready, so the bench starts at
  // index 3.
  return CalcClientBattlerCount(work, client) + (Style(work) == BTL_STYLE_ROTATION ? 2 : 0);
}

// Makes the index relative to the player: 0 is the player, 2 the ally, 1 and 3 the opponents. For
// player 1, client 0 maps to 1 and client 2 to 3.
u32 ClientIDToSetupIndex(u32 player, u32 client) {
  if (player == client) return 0;
  if ((player & 1) == (client & 1)) return 2;
  return client > 1 ? 3 : 1;
}

// ---------------------------------------------------------------- position arithmetic

u32 GetOpposingPosForStyle(u32, u32 pos, u32 slot) { return pos & 1 ? slot * 2 : slot * 2 + 1; }
u32 GetOpposingPos(const BtlMainWork *work, u32 pos, u32 slot) { return GetOpposingPosForStyle(Style(work), pos, slot); }
u32 GetPosOnSameSide(u32 pos, u32 slot) { return slot * 2 + (pos & 1); }
// Swaps 0 with 2 and 1 with 3 in doubles; in other styles a position is its own partner.
u32 GetPartnerPos(const BtlMainWork *work, u32 pos) { return Style(work) == BTL_STYLE_DOUBLE ? (pos + 2) % 4 : pos; }
BOOL IsTripleCenterPos(u32 pos) { return pos == 2 || pos == 3; }

// Slots run in opposite directions on the two sides, so the facing slot is mirrored. In triples
// position 0 faces 5 and 2 faces 3; in doubles 0 faces 3.
u32 GetFacingPos(u32 style, u32 pos) {
  const u32 slot = pos / 2;
  u32 facing;
  if (style == BTL_STYLE_DOUBLE) facing = slot ^ 1;
  else if (style == BTL_STYLE_TRIPLE) facing = 2 - slot;
  else facing = 0;
  return GetOpposingPosForStyle(style, pos, facing);
}

// Because facing slots are mirrored, the same slot number is the far corner: position 0 cannot
// reach 1, nor 4 reach 5. The centre reaches everyone, so it returns FALSE and leaves out
// unwritten.
BOOL GetNonAdjacentOpponentPos(u32 pos, u8 *out) {
  if (IsTripleCenterPos(pos)) return FALSE;
  *out = (u8)GetOpposingPosForStyle(BTL_STYLE_TRIPLE, pos, pos / 2);
  return TRUE;
}

// An out-of-range position gets record 0, so callers that care must check the range first, as
// IsAdjacentOpponent does.
const u8 *GetAdjacentOpponentData(u32 pos) { return sAdjacentOpponentData[pos < BTL_POSITIONS ? pos : 0]; }

static u16 Read16(const u8 *p) { return (u16)(p[0] | p[1] << 8); }

// Searches both lists of the record, so a match in the second list also returns TRUE. Counts are
// capped at the three bytes each list holds.
BOOL IsAdjacentOpponent(u32 pos, u32 other) {
  if (pos >= BTL_POSITIONS) return FALSE;
  const u8 *r = GetAdjacentOpponentData(pos);
  const u32 opp = Read16(r), own = Read16(r + 2);
  for (u32 i = 0; i < opp && i < 3; i++)
    if (r[4 + i] == other) return TRUE;
  for (u32 i = 0; i < own && i < 3; i++)
    if (r[7 + i] == other) return TRUE;
  return FALSE;
}

// This is the highest position, inclusive. Rotation gives 5 here although GetActivePosCount counts
// just one active position per side.
u32 GetValidPosMax(const BtlMainWork *work) {
  return Style(work) == BTL_STYLE_SINGLE ? 1 : Style(work) == BTL_STYLE_DOUBLE ? 3 : 5;
}
u32 GetActivePosCount(const BtlMainWork *work) {
  return Style(work) == BTL_STYLE_DOUBLE ? 2 : Style(work) == BTL_STYLE_TRIPLE ? 3 : 1;
}
BOOL IsActivePos(const BtlMainWork *work, u32 pos) { return pos < 2 * GetActivePosCount(work); }
// Kinds 2 and 3 are mirror images: the slot coming in for one is the slot going out for the other.
u32 GetRotationInSlot(u32 kind) { return kind == 2 ? 1 : kind == 3 ? 2 : 0; }
u32 GetRotationOutSlot(u32 kind) { return kind == 2 ? 2 : kind == 3 ? 1 : 0; }

// ---------------------------------------------------------------- view positions

u32 BattlePosToViewPos(const BtlMainWork *work, u32 pos) {
  if (pos >= BTL_POSITIONS) return BTL_VIEW_NONE;
  const u32 own = (pos & 1) == (work->playerPos & 1u);
  const u32 slot = pos / 2;
  switch (Style(work)) {
  case BTL_STYLE_SINGLE: return own ? 0 : 1;
  case BTL_STYLE_DOUBLE: return slot < 3 ? sDoubleViewPositions[own][slot] : (u32)BTL_VIEW_NONE;
  default: return sTripleViewPositions[own][slot];
  }
}

// Even views are the player's side and odd ones the opposing side. Outside single battles views
// start at 2: with the player on position 0, view 4 is position 2 and view 5 is position 3. A
// smaller view would wrap around in the unsigned subtraction.
u32 ViewPosToBattlePos(const BtlMainWork *work, u32 view) {
  const u32 p = work->playerPos;
  if (Style(work) == BTL_STYLE_SINGLE) return view & 1 ? (p == 0 ? 1 : 0) : p;
  return view & 1 ? view - 3 + (1 - (p & 1)) : view - 2 + (p & 1);
}

// ---------------------------------------------------------------- position words

static u32 Put(u8 *out, u32 n, u32 pos) {
  out[n] = (u8)pos;
  return n + 1;
}

// Also serves rotation battles. Kinds 5 and 8 list positions 0 and 1 in that fixed order,
// whichever side p is on.
static u32 ExpandSingle(u32 kind, u32 p, u8 *out) {
  const u32 opp = GetOpposingPosForStyle(BTL_STYLE_SINGLE, p, 0);
  switch (kind) {
  case 1: case 2: case 6: return Put(out, 0, opp);
  case 3: return Put(out, 0, p);
  case 5: case 8: return Put(out, Put(out, 0, 0), 1);
  default: return 0;
  }
}

static u32 ExpandDouble(const BtlMainWork *work, u32 kind, u32 p, u8 *out) {
  const u32 o0 = GetOpposingPosForStyle(BTL_STYLE_DOUBLE, p, 0), o1 = GetOpposingPosForStyle(BTL_STYLE_DOUBLE, p, 1);
  const u32 partner = GetPartnerPos(work, p);
  u32 n = 0;
  switch (kind) {
  case 1: case 6: n = Put(out, n, o0); return Put(out, n, o1);
  case 2: n = Put(out, n, o0); n = Put(out, n, o1); return Put(out, n, partner);
  // Lists the lower position first, so both partners give the same order; kind 7 puts p first
  // instead.
  case 3: n = Put(out, n, p < partner ? p : partner); return Put(out, n, p < partner ? partner : p);
  case 4: case 9: return Put(out, n, partner);
  case 5: case 8:
    for (u32 i = 0; i < 4; i++) n = Put(out, n, i);
    return n;
  case 7: n = Put(out, n, p); return Put(out, n, partner);
  default: return 0;
  }
}

static u32 ExpandTriple(u32 kind, u32 p, u8 *out) {
  auto opp = [p](u32 s) { return GetOpposingPosForStyle(BTL_STYLE_TRIPLE, p, s); };
  auto own = [p](u32 s) { return GetPosOnSameSide(p, s); };
  const bool centre = IsTripleCenterPos(p);
  // The slot facing p. From position 0, m is 2, so a wing reaches opposing slots 1 and 2,
  // positions 3 and 5.
  const u32 m = 2 - p / 2;
  u32 n = 0;
  switch (kind) {
  case 2:
    if (centre) {
      for (u32 s = 0; s < 3; s++) n = Put(out, n, opp(s));
      n = Put(out, n, own(0));
      return Put(out, n, own(2));
    }
    n = Put(out, n, opp(1));
    n = Put(out, n, opp(m));
    return Put(out, n, own(1));
  // Unlike kind 3 in doubles, p comes first here, followed by its neighbours.
  case 3:
    n = Put(out, n, p);
    if (centre) return Put(out, Put(out, n, own(0)), own(2));
    return Put(out, n, own(1));
  case 4: case 9:
    if (centre) return Put(out, Put(out, n, own(0)), own(2));
    return Put(out, n, own(1));
  // Covers p and all it can reach, with p last: position 0 gives 3, 5, 2, 0. Kind 8 ignores
  // adjacency and lists all six.
  case 5:
    if (centre) {
      for (u32 s = 0; s < 3; s++) n = Put(out, n, opp(s));
      n = Put(out, n, own(0));
      n = Put(out, n, own(2));
      return Put(out, n, p);
    }
    n = Put(out, n, opp(1));
    n = Put(out, n, opp(m));
    n = Put(out, n, own(1));
    return Put(out, n, p);
  case 6:
    for (u32 s = 0; s < 3; s++) n = Put(out, n, opp(s));
    return n;
  case 7:
    for (u32 s = 0; s < 3; s++) n = Put(out, n, own(s));
    return n;
  case 8:
    for (u32 s = 0; s < 3; s++) n = Put(out, n, opp(s));
    for (u32 s = 0; s < 3; s++) n = Put(out, n, own(s));
    return n;
  // Unknown kinds still yield targets in triples, whereas the single and double routines return
  // none.
  default:  // kind 1 and every unknown kind
    if (centre) {
      for (u32 s = 0; s < 3; s++) n = Put(out, n, opp(s));
      return n;
    }
    return Put(out, Put(out, n, opp(1)), opp(m));
  }
}

// The low byte is the position and the high byte the kind. In doubles 0x0302 is kind 3 from
// position 2 and gives 0, 2. The return value is the number of entries written that count.
u32 ExpandPosFlags(const BtlMainWork *work, u16 word, u8 *out) {
  const u32 pos = word & 0xFF, kind = word >> 8;
  // Kind 0 names one position directly and passes it on without a range check.
  if (kind == 0) {
    out[0] = (u8)pos;
    return pos == BTL_POS_NONE ? 0 : 1;
  }
  if (pos >= BTL_POSITIONS) {
    out[0] = BTL_POS_NONE;
    return 0;
  }
  switch (Style(work)) {
  case BTL_STYLE_DOUBLE: return ExpandDouble(work, kind, pos, out);
  case BTL_STYLE_TRIPLE: return ExpandTriple(kind, pos, out);
  default: return ExpandSingle(kind, pos, out);
  }
}

u32 ExpandPosFlagsToVrenIDs(const BtlMainWork *work, const VoskCon *container, u16 word, u8 *out) {
  u8 positions[BTL_POSITIONS];
  const u32 count = ExpandPosFlags(work, word, positions);
  u32 n = 0;
  for (u32 i = 0; i < count; i++) {
    BattleVren *v = VoskCon_GetPosVren((VoskCon *)container, positions[i]);
    // Empty positions and fainted creatures are dropped while the order is kept, so the count may
    // be smaller than that of ExpandPosFlags, even 0.
    if (v && !IsFainted(v)) out[n++] = GetVrenID(v);
  }
  return n;
}

} // namespace QZ_NS
