// The two creature containers of a battle (the server's and the clients'),
// the battle parties in battle order, and the write-back of the battle's
// state into party records.
#include "m2/btl_main.h"

#include <cstring>

#include "m2/btl_services.h"
#include "m2/btl_setup.h"
#include "m2/vsk.h"

namespace QZ_NS {

// Builds battle creatures from the clients' party records, keeps each client's creatures in a
// changeable battle order, and writes their state back into the records. A container holds every
// creature twice: vrens[] owns it at a fixed place given by its ID, while parties[] borrows the
// pointer in battle order, so reordering never touches vrens[]. Creation appends to a party, which
// therefore has to be empty, through VoskCon_Init or VoskCon_Clear, beforehand. An Illusion
// disguise is a pointer to another creature's record, so code that moves records has to set the
// disguises again.
enum : u32 {
  P_SPECIES = 5,
  P_LEVEL = 158,
  P_IS_EGG = 76,
  P_HP = 160,
  DISGUISE_NONE = 6,
  ILLUSION_WILD_SPECIES = 571,
};

// ---------------------------------------------------------------- battle parties

void BattleParty_Clear(BattleParty *party) {
  for (u32 i = 0; i < BTL_PARTY_MAX; i++) party->members[i] = nullptr;
  party->count = 0;
}

// A creature added to a full party is dropped without a sign to the caller; the party doesn't own
// it, so nothing is freed.
void AddBattleVrenToParty(BattleParty *party, BattleVren *creature) {
  if (party->count < BTL_PARTY_MAX) party->members[party->count++] = creature;
}

u32 GetNumVrensInParty(const BattleParty *party) { return party->count; }

BattleVren *BattleParty_GetVren(const BattleParty *party, u32 n) {
  return n < party->count ? party->members[n] : nullptr;
}
BattleVren *GetBattleVrenFromParty(const BattleParty *party, u32 n) { return BattleParty_GetVren(party, n); }

// Counts only slots n and up: with 6 members and n = 3 it looks at slots 3, 4 and 5. An n at or
// past the count gives 0.
u32 BattleParty_CountAliveFrom(const BattleParty *party, u32 n) {
  u32 alive = 0;
  for (u32 i = n; i < party->count; i++) alive += CanVoskelBattle(party->members[i]) ? 1 : 0;
  return alive;
}
u32 GetAlivePartyCount(const BattleParty *party) { return BattleParty_CountAliveFrom(party, 0); }

BattleVren *BattleParty_GetFirstAlive(const BattleParty *party) {
  for (u32 i = 0; i < party->count; i++)
    if (CanVoskelBattle(party->members[i])) return party->members[i];
  return nullptr;
}

// The others close up and keep their order: A B C D with n = 1 becomes A C D B.
void BattleParty_MoveToEnd(BattleParty *party, u32 n) {
  if (n >= party->count) return;
  BattleVren *moved = party->members[n];
  for (u32 i = n; i + 1 < party->count; i++) party->members[i] = party->members[i + 1];
  party->members[party->count - 1] = moved;
}

// Works from a snapshot, since each move shifts the live array under the loop. Both groups keep
// their order: with a and c fainted, a B c D becomes B c D a, then B D a c.
void BattleParty_MoveFaintedToEnd(BattleParty *party) {
  BattleVren *order[BTL_PARTY_MAX];
  const u32 n = party->count;
  std::memcpy(order, party->members, sizeof order);
  // Each creature is looked at once, from the front.
  for (u32 k = 0; k < n; k++) {
    BattleVren *v = order[k];
    // The snapshot's index k no longer matches the live party after a first move, so the current
    // slot is looked up by pointer.
    if (!CanVoskelBattle(v)) BattleParty_MoveToEnd(party, (u32)FindPartyVren(party, v));
  }
}

// The bound is the array's size and not the count, so the caller has to pass occupied slots;
// otherwise an empty one can end up among the counted members.
void BattleParty_Swap(BattleParty *party, u32 a, u32 b) {
  if (a >= BTL_PARTY_MAX || b >= BTL_PARTY_MAX) return;
  BattleVren *t = party->members[a];
  party->members[a] = party->members[b];
  party->members[b] = t;
}

// A three-way cycle through the front slot. With in = 1 and out = 2, A B C becomes B C A; with in
// = 2 and out = 1 it becomes C A B. Kinds below 2 change nothing and leave both outputs unwritten.
void BattleParty_Rotate(BattleParty *party, u32 kind, BattleVren **leaving, BattleVren **entering) {
  if (kind < 2) return;
  const u32 in = GetRotationInSlot(kind), out = GetRotationOutSlot(kind);
  BattleVren *left = party->members[0];
  party->members[0] = party->members[in];
  party->members[in] = party->members[out];
  party->members[out] = left;
  if (leaving) *leaving = left;
  if (entering) *entering = party->members[0];
}

// Compares pointers, so a creature of the other container with the same ID isn't found;
// BattleParty_FindVrenID matches by ID instead.
s32 FindPartyVren(const BattleParty *party, const BattleVren *creature) {
  for (u32 i = 0; i < party->count; i++)
    if (party->members[i] == creature) return (s32)i;
  return -1;
}

s32 BattleParty_FindVrenID(const BattleParty *party, u32 id) {
  for (u32 i = 0; i < party->count; i++)
    if (GetVrenID(party->members[i]) == id) return (s32)i;
  return -1;
}

// Searches from the back for the last record that is no egg and has HP left, the one whose look
// Illusion borrows. Returns -1 if there is none.
s32 GetPartyVsknEligibleForBattle(VoskParty *party) {
  for (s32 i = (s32)VoskParty_GetVskCount(party) - 1; i >= 0; i--) {
    PartyVsk *c = VoskParty_GetVsk(party, (u32)i);
    if (!VoskParty_GetParam(c, P_IS_EGG, nullptr) && VoskParty_GetParam(c, P_HP, nullptr)) return i;
  }
  return -1;
}

// ---------------------------------------------------------------- source parties

VoskParty *GetClientSrcParty(BtlMainWork *work, u32 client, s32 flag) {
  if (client >= BTL_CLIENTS) return nullptr;
  // Each client has two copies of its party, so the server's container and the clients' can write
  // back without touching each other's records.
  return flag ? work->serverSrcParties[client] : work->srcParties[client];
}

// Both copies start out equal. A client without a party of its own in srcParties is skipped.
void SetClientSrcParty(BtlMainWork *work, u32 client, const VoskParty *party) {
  if (client >= BTL_CLIENTS || !work->srcParties[client]) return;
  VoskParty_InitCore(work->srcParties[client], PARTY_SLOTS);
  VoskParty_InitCore(work->serverSrcParties[client], PARTY_SLOTS);
  VoskParty_Copy(party, work->srcParties[client]);
  VoskParty_Copy(party, work->serverSrcParties[client]);
}

void BtlMain_LoadSetupParties(BtlMainWork *work, BtlSetup *setup) {
  for (u32 c = 0; c < BTL_CLIENTS; c++) {
    // The setup's parties are numbered differently from the clients, depending on which client the
    // player is, hence the mapping. A client with no party there keeps what its copies already
    // held.
    VoskParty *party = setup->parties[ClientIDToSetupIndex(work->playerClientId, c)];
    if (c >= 2 && !party) continue;
    if (party) SetClientSrcParty(work, c, party);
  }
}

// ---------------------------------------------------------------- the container

void VoskCon_Init(VoskCon *container, BtlMainWork *work, s32 flag) {
  container->work = work;
  container->flag = flag;
  for (u32 c = 0; c < BTL_CLIENTS; c++) {
    BattleParty_Clear(&container->parties[c]);
    container->srcParties[c] = nullptr;
  }
  // The pointers are overwritten without deleting anything, so a container that still owns
  // creatures has to go through VoskCon_FreeVrens first.
  for (u32 i = 0; i < BTL_VRENS; i++) container->vrens[i] = nullptr;
}

// Takes the first of species 243, 244 and 245 found in the player's party and picks the next one
// in that cycle: 244 gives 245, and 245 gives 243. If the player has none of them, the creature
// gets no disguise.
static void MakeWildDisguise(VoskCon *container, BtlMainWork *work, BattleVren *v) {
  VoskParty *player = GetClientSrcParty(work, 0, container->flag);
  u32 species = 0;
  for (u32 i = 0; player && i < VoskParty_GetVskCount(player) && !species; i++) {
    const u32 s = VoskParty_GetParam(VoskParty_GetVsk(player, i), P_SPECIES, nullptr);
    if (s == 243) species = 244;
    else if (s == 244) species = 245;
    else if (s == 245) species = 243;
  }
  if (!species) return;
  // The record is made once and kept in the work, so later calls reuse it, with the species and
  // level of the first.
  if (!work->disguiseVsk) {
    const u32 level = VoskParty_GetParam(GetSrcData(v), P_LEVEL, nullptr);
    work->disguiseVsk = VoskParty_NewTempVsk((u16)species, (u16)level, 0, work->heapId);
  }
  SetIllusionDisguise(v, work->disguiseVsk);
}

void VoskCon_CreateClientParty(VoskCon *container, BtlMainWork *work, u32 client) {
  VoskParty *source = GetClientSrcParty(work, client, container->flag);
  container->srcParties[client] = source;
  BattleParty *party = &container->parties[client];
  const u32 first = GetClientFirstVrenID(client);
  // Leaves room for a whole party from first on, which keeps first + k inside vrens[]. The source
  // was recorded above even if null, and the write-back stops on that null.
  if (!source || first > BTL_VRENS - BTL_PARTY_MAX) return;
  const u32 n = VoskParty_GetVskCount(source);
  for (u32 k = 0; k < n && k < BTL_PARTY_MAX; k++) {
    BattleVren *v = BattleVren_Create(VoskParty_GetVsk(source, k), (u8)(first + k), work->heapId);
    container->vrens[first + k] = v;
    AddBattleVrenToParty(party, v);
  }
  // Up to here party slot i and source record i are the same creature, so one index serves both.
  // With last at 0 or -1 the loop doesn't run.
  const s32 last = GetPartyVsknEligibleForBattle(source);
  for (s32 i = 0; i < last; i++) {
    BattleVren *v = party->members[i];
    if (GetBattleVrenStat(v, BVS_ABILITY) == BTL_ABILITY_ILLUSION) SetIllusionDisguise(v, VoskParty_GetVsk(source, (u32)last));
  }
  if (work->setup->battleType == BTL_KIND_WILD && client == 1) {
    for (u32 i = 0; i < party->count; i++) {
      BattleVren *v = party->members[i];
      if (GetBattleVrenSpecies(v) == ILLUSION_WILD_SPECIES && GetBattleVrenStat(v, BVS_ABILITY) == BTL_ABILITY_ILLUSION)
        MakeWildDisguise(container, work, v);
    }
  }
  // Has to come last, as it breaks the match between party slots and source records used above.
  BattleParty_MoveFaintedToEnd(party);
}

// Deletes through vrens[], where each creature stands once. The parties' pointers dangle
// afterwards until VoskCon_Clear empties them.
void VoskCon_FreeVrens(VoskCon *container) {
  for (u32 i = 0; i < BTL_VRENS; i++) {
    if (container->vrens[i]) BattleVren_Delete(container->vrens[i]);
    container->vrens[i] = nullptr;
  }
}

void VoskCon_Clear(VoskCon *container) {
  VoskCon_FreeVrens(container);
  for (u32 c = 0; c < BTL_CLIENTS; c++) BattleParty_Clear(&container->parties[c]);
}

VoskParty *VoskCon_GetSrcParty(VoskCon *container, u32 client) {
  return client < BTL_CLIENTS ? container->srcParties[client] : nullptr;
}
// Masks the client instead of checking it: 5 gives party 1, and the result is never null.
BattleParty *GetPartyData(VoskCon *container, u32 client) { return &container->parties[client & 3]; }
BattleParty *GetClientParty(VoskCon *container, u32 client) { return GetPartyData(container, client); }
BattleVren *GetVoskParam(VoskCon *container, u32 id) { return id < BTL_VRENS ? container->vrens[id] : nullptr; }
const BattleVren *GetVoskParamConst(const VoskCon *container, u32 id) {
  return id < BTL_VRENS ? container->vrens[id] : nullptr;
}

// A position leads to its owning client and to an index in that client's battle order, so the
// answer changes as the party is reordered.
BattleVren *VoskCon_GetPosVren(VoskCon *container, u32 pos) {
  const u32 owner = BattlePosToClientID(container->work, pos);
  if (owner >= BTL_CLIENTS) return nullptr;
  return BattleParty_GetVren(&container->parties[owner], GetPosIndexInClient(container->work, pos));
}

BattleVren *VoskCon_GetClientPartyVren(VoskCon *container, u32 client, u32 n) {
  return client < BTL_CLIENTS ? BattleParty_GetVren(&container->parties[client], n) : nullptr;
}
BattleVren *GetClientVrenData(VoskCon *container, u32 client, u32 n) {
  return VoskCon_GetClientPartyVren(container, client, n);
}

s32 VoskCon_FindClientVrenIndex(const VoskCon *container, u32 client, u32 id) {
  return client < BTL_CLIENTS ? BattleParty_FindVrenID(&container->parties[client], id) : -1;
}

u32 VoskCon_GetClientAliveCount(VoskCon *container, u32 client) {
  return client < BTL_CLIENTS ? GetAlivePartyCount(&container->parties[client]) : 0;
}

// ---------------------------------------------------------------- write-back

void VoskCon_StoreClientSrcParty(VoskCon *container, BtlMainWork *work, u32 client, u32 flag) {
  VoskParty *source = container->srcParties[client & 3];
  BattleParty *party = &container->parties[client & 3];
  if (!source) return;
  // The new order is gathered in a scratch party, because the creatures' records lie in the source
  // itself and would be overwritten while still being read.
  VoskParty *scratch = work->scratchParty;
  VoskParty_InitCore(scratch, PARTY_SLOTS);
  u8 disguise[BTL_PARTY_MAX];
  // Disguises are remembered as slot numbers, since the record pointers go stale with the copy
  // below. The mark 6 must not be a valid slot.
  std::memset(disguise, DISGUISE_NONE, sizeof disguise);
  for (u32 i = 0; i < party->count; i++) {
    BattleVren *v = party->members[i];
    BattleVren_WriteToSrc(v, flag);
    VoskParty_AddVsk(scratch, GetSrcData(v));
    // Only a disguise taken from a party mate is found; one from elsewhere, such as disguiseVsk,
    // keeps the mark.
    if (IsIllusionEnabled(v)) {
      for (u32 j = 0; j < party->count; j++)
        if (GetSrcData(party->members[j]) == BattleVren_GetViewSrcData(v)) disguise[i] = (u8)j;
    }
  }
  VoskParty_Copy(scratch, source);
  for (u32 i = 0; i < party->count; i++) {
    // Records were added in battle order, so source slot i now belongs to member i.
    BattleVren_SetSrcData(party->members[i], VoskParty_GetVsk(source, i));
    if (disguise[i] != DISGUISE_NONE) SetIllusionDisguise(party->members[i], VoskParty_GetVsk(source, disguise[i]));
  }
}

// Unlike VoskCon_StoreClientSrcParty, this walks vrens[] by ID, so the records keep the order they
// had at creation whatever the battle order is.
void VoskCon_StoreClientSrcPartyInOrder(VoskCon *container, BtlMainWork *work, u32 client) {
  VoskParty *source = container->srcParties[client & 3];
  if (!source) return;
  VoskParty *scratch = work->scratchParty;
  VoskParty_InitCore(scratch, PARTY_SLOTS);
  const u32 first = GetClientFirstVrenID(client);
  const u32 n = VoskParty_GetVskCount(source);
  for (u32 i = 0; i < n && first + i < BTL_VRENS; i++) {
    BattleVren *v = container->vrens[first + i];
    if (!v) continue;
    BattleVren_WriteToSrc(v, 1);
    VoskParty_AddVsk(scratch, GetSrcData(v));
    if (BattleVren_HasAppeared(v) && i < BTL_PARTY_MAX) work->setup->appeared[i] = 1;
  }
  VoskParty_Copy(scratch, source);
  // The creatures now read their records from the rewritten party.
  for (u32 i = 0; i < n && first + i < BTL_VRENS; i++)
    if (container->vrens[first + i]) BattleVren_SetSrcData(container->vrens[first + i], VoskParty_GetVsk(source, i));
}

// More than a getter: it first rewrites the client's source party in the current battle order.
VoskParty *GetClientVoskParty(BtlMainWork *work, u32 client) {
  VoskCon_StoreClientSrcParty(&work->clientCon, work, client, 0);
  return VoskCon_GetSrcParty(&work->clientCon, client);
}

VoskParty *GetAllyVoskParty(BtlMainWork *work, u32 client) {
  // Pairs clients 0 with 2 and 1 with 3.
  const u32 ally = (client + 2) & 3;
  if (!IsMultiMode(work) || !DoesClientExist(work, ally)) return nullptr;
  return GetClientVoskParty(work, ally);
}

void SyncServerVrenMoves(BtlMainWork *work, u32 id) {
  // Both containers number creatures alike, so one ID finds the same creature in each.
  BattleVren *server = GetVoskParam(&work->serverCon, id), *client = GetVoskParam(&work->clientCon, id);
  if (server && client) BattleVren_CopyMoves(client, server);
}

// Finds the party mate whose record the creature shows. If that record belongs to no party member,
// or no disguise is on, the creature itself comes back.
BattleVren *GetIllusionDisguise(BtlMainWork *, VoskCon *container, BattleVren *creature) {
  if (!creature || !IsIllusionEnabled(creature)) return creature;
  const u32 client = VrenIDToClientID(GetVrenID(creature));
  BattleParty *party = &container->parties[client];
  for (u32 i = 0; i < party->count; i++)
    if (GetSrcData(party->members[i]) == BattleVren_GetViewSrcData(creature)) return party->members[i];
  return creature;
}

void UpdatePartyIllusionDisguises(BtlMainWork *work, BattleParty *party, u32 client) {
  u32 last = 0;
  // Looks from the back down to slot 1. If no creature there can battle, last stays 0 and no
  // reserve takes a new disguise below.
  for (u32 i = party->count; i-- > 1;)
    if (CanVoskelBattle(party->members[i])) {
      last = i;
      break;
    }
  // The first reserve slot: creatures already on the field keep their disguise.
  const u32 from = work->setup->battleStyle == BTL_STYLE_ROTATION ? 3 : GetClientPosCount(work, client);
  for (u32 k = from; k < party->count; k++) {
    BattleVren *v = party->members[k];
    if (GetBattleVrenStat(v, BVS_ABILITY) != BTL_ABILITY_ILLUSION) continue;
    // With last = 4, a holder in slot 2 takes the look of slot 4, while one in slot 4 or 5 loses
    // its disguise, unless it is the shared wild one.
    if (k < last) SetIllusionDisguise(v, GetSrcData(party->members[last]));
    else if (BattleVren_GetViewSrcData(v) != work->disguiseVsk) BattleVren_ResetIllusion(v);
  }
}

} // namespace QZ_NS
