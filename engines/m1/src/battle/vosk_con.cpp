// The creature containers and the battle parties: battle order, the members
// able to fight, and the moves that reorder them.
#include "m1/vosk_con.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m1/btl_main.h"
#include "m1/btl_main_query.h"
#include "m1/btl_server.h"
#include "m1/btl_vren.h"
#include "m1/chatter_save.h"
#include "m1/player_info.h"
#include "m1/vsk.h"

namespace QZ_NS {

// Keeps the creatures of the battle clients in containers: a table indexed by battler id owns the
// battler objects, and the parties hold the same pointers in battle order. Source parties are
// created and loaded from the setup first, then VoskCon_CreateClientParty turns them into
// battlers. The server container draws on the reference party and any other on the working party,
// so each side changes its own data. Reordering moves only pointers; the store functions later
// write battler state back to the source party, with one shared spare party as scratch.
QZ_MACHDATA char vosk_con_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "vosk_con_sFileName", vosk_con_sFileName, "u8")

namespace {
enum : u32 {
  P_SPECIES = 5,
  P_ABILITY = 10,
  P_EGG = 76,
  P_LEVEL = 158,
  P_HP = 160,
  ROTATE_RIGHT = 2,
  ROTATE_LEFT = 3,
  ABILITY_ILLUSION = 149,
  SPECIES_WILD_DISGUISER = 571,
  HEAP_BATTLE = 18,
  TYPE_WILD = 0,
  TYPE_COMM = 3,
  TYPE_TRAINER = 1,
  FRIENDSHIP_FAINTED = 4,
  FRIENDSHIP_FAINTED_FLAG = 5,
  NO_DISGUISE = 6,
  BASE_VREN_LAST = 18,
};

BOOL ValidClient(u32 client) { return client < BTL_CLIENTS; }

u32 Param(PartyVsk *c, u32 id) { return VoskParty_GetParam(c, id, nullptr); }

// The wild disguiser takes the shape that follows the player's first
// creature of the three species in their round.
u32 WildDisguiseSpecies(VoskParty *playerParty) {
  // Zero means no disguise, both for a missing party and for one holding none of the three
  // species. Party order decides when several are present: 245 ahead of 243 gives 243.
  if (!playerParty) return 0;
  for (s32 i = 0; i < VoskParty_GetVskCount(playerParty); i++) {
    switch (Param(VoskParty_GetVsk(playerParty, i), P_SPECIES)) {
    case 243: return 244;
    case 244: return 245;
    case 245: return 243;
    default: break;
    }
  }
  return 0;
}
} // namespace

// ---------------------------------------------------------------- containers

void VoskCon_Init(VoskCon *con, BtlMainModule *owner, u32 kind) {
  // The memset drops battler pointers without deleting them, so a container that already holds
  // battlers has to go through VoskCon_FreeVrens first.
  std::memset(con, 0, sizeof(*con));
  con->owner = owner;
  con->kind = kind;
  for (BattleParty &p : con->parties) BattleParty_Clear(&p);
}

// Deletes through the id table, the owner of the battlers. The parties still hold the deleted
// pointers afterwards, which is why VoskCon_Clear empties them as well.
void VoskCon_FreeVrens(VoskCon *con) {
  for (BattleVren *&v : con->vrens)
    if (v) {
      BattleVren_Delete(v);
      v = nullptr;
    }
}

// Owner, kind and source party pointers stay in place, so the container can be filled again
// without another VoskCon_Init.
void VoskCon_Clear(VoskCon *con) {
  VoskCon_FreeVrens(con);
  for (BattleParty &p : con->parties) BattleParty_Clear(&p);
}

// The index is a battler id, fixed at creation, and not a place in battle order; switches and
// rotations do not affect this lookup.
BattleVren *GetVoskParam(VoskCon *con, u32 battler) { return battler < BTL_VRENS ? con->vrens[battler] : nullptr; }
const BattleVren *GetVoskParamConst(const VoskCon *con, u32 battler) {
  return battler < BTL_VRENS ? con->vrens[battler] : nullptr;
}

BattleParty *GetPartyData(VoskCon *con, u32 client) { return ValidClient(client) ? &con->parties[client] : nullptr; }
BattleParty *GetClientParty(VoskCon *con, u32 client) { return GetPartyData(con, client); }

BattleVren *GetClientVrenData(VoskCon *con, u32 client, u32 index) {
  return ValidClient(client) ? BattleParty_GetVren(&con->parties[client], index) : nullptr;
}
BattleVren *VoskCon_GetClientPartyVren(VoskCon *con, u32 client, u32 index) {
  return GetClientVrenData(con, client, index);
}

s32 VoskCon_FindClientVrenIndex(VoskCon *con, u32 client, u32 battler) {
  return ValidClient(client) ? BattleParty_FindVrenID(&con->parties[client], battler) : -1;
}

u32 VoskCon_GetClientAliveCount(VoskCon *con, u32 client) {
  return ValidClient(client) ? GetAlivePartyCount(&con->parties[client]) : 0;
}

VoskParty *VoskCon_GetSrcParty(VoskCon *con, u32 client) { return ValidClient(client) ? con->srcParties[client] : nullptr; }

// Builds one client's battlers from its source party. The party must be empty on entry, because
// members are appended while the illusion step below expects member k to match source slot k.
void VoskCon_CreateClientParty(VoskCon *con, BtlMainModule *main, u32 client) {
  if (!ValidClient(client)) return;
  // The server container gets the reference party and other kinds get the working party, so
  // writing back from one leaves the other's source untouched.
  VoskParty *src = GetClientSrcParty(main, client, con->kind == VOSKCON_SERVER);
  con->srcParties[client] = src;
  if (!src) return;
  BattleParty *party = &con->parties[client];
  const u32 base = GetClientBaseVrenID(client);
  if (base > BASE_VREN_LAST) return;  // a base past the last leaves the client no ids
  const s32 count = VoskParty_GetVskCount(src);
  // Ids run on from the client's base: with base 6, the third creature becomes battler 8 and sits
  // in vrens[8]. The loop also stops at the party size and at the end of the id table.
  for (s32 k = 0; k < count && k < (s32)BTL_PARTY_MEMBERS && base + k < BTL_VRENS; k++) {
    BattleVren *v = BattleVren_Create(VoskParty_GetVsk(src, k), (u8)(base + k), HEAP_BATTLE);
    if (!v) break;
    con->vrens[base + k] = v;
    AddBattleVrenToParty(party, v);
  }
  // Illusion holders ahead of the last creature able to fight take its shape. With HP 50, 0, 30, 0
  // and no eggs, last is 2, so slots 0 and 1 qualify. A result of -1 skips the loop.
  const s32 last = GetPartyVsknEligibleForBattle(src);
  for (s32 k = 0; k < last && k < (s32)party->count; k++)
    if (Param(GetSrcData(party->members[k]), P_ABILITY) == ABILITY_ILLUSION)
      SetIllusionDisguise(party->members[k], VoskParty_GetVsk(src, last));
  // In wild battles the opposing disguiser copies a shape derived from the player's party,
  // replacing any disguise set just above. The player's working party must therefore be loaded
  // before this container is built.
  if (BtlSetup_GetBattleType(main) == TYPE_WILD && client == BTL_CLIENT_OPPONENT) {
    for (u32 k = 0; k < party->count; k++) {
      BattleVren *v = party->members[k];
      if (GetBattleVrenSpecies(v) != SPECIES_WILD_DISGUISER ||
          Param(GetSrcData(v), P_ABILITY) != ABILITY_ILLUSION)
        continue;
      const u32 species = WildDisguiseSpecies(main->workingParties[BTL_CLIENT_PLAYER]);
      if (species == 0) continue;
      // The made-up creature is kept in the main record and reused by later calls, so containers
      // built afterwards show the same one. Its level comes from the first disguiser that needed
      // it.
      if (!main->disguiseCreature)
        main->disguiseCreature = VoskParty_NewVsk(species, Param(GetSrcData(v), P_LEVEL), 0, 0, 0, HEAP_BATTLE);
      if (main->disguiseCreature) SetIllusionDisguise(v, main->disguiseCreature);
    }
  }
  // Sorting has to come last: the disguise step pairs members with source slots by index, and this
  // breaks that pairing.
  BattleParty_MoveFaintedToEnd(party);
}

BattleVren *VoskCon_GetPosVrenInner(VoskCon *con, u32 pos) {
  const u32 client = BattlePosToClientID(con->owner, pos);
  if (!ValidClient(client)) return nullptr;
  // The creatures on the field occupy the front of the party in position order, so the number of
  // the client's positions before this one is the member index. The owner set by VoskCon_Init
  // supplies the layout.
  return BattleParty_GetVren(&con->parties[client], CountClientPosBefore(con->owner, pos));
}
BattleVren *VoskCon_GetPosVren(VoskCon *con, u32 pos) { return VoskCon_GetPosVrenInner(con, pos); }

// Finds the party member whose shape is being shown by comparing source data pointers. A shape
// that belongs to no member, such as the wild disguise creature, yields the battler itself.
BattleVren *GetIllusionDisguise(VoskCon *con, BattleVren *vren) {
  if (!IsIllusionEnabled(vren)) return vren;
  PartyVsk *shown = BattleVren_GetViewSrcData(vren);
  const BattleParty *party = &con->parties[VrenIDToClientID(GetVrenID(vren))];
  for (u32 i = 0; i < party->count && i < BTL_PARTY_MEMBERS; i++)
    if (GetSrcData(party->members[i]) == shown) return party->members[i];
  return vren;
}

// Writes battler state back and leaves the source party in current battle order. Source pointers
// are then reassigned, since slot i now belongs to member i.
void VoskCon_StoreClientSrcParty(VoskCon *con, BtlMainModule *main, u32 client, BOOL writeFlag) {
  VoskParty *src = ValidClient(client) ? con->srcParties[client] : nullptr;
  if (!src || !main->spareParty) return;
  VoskParty *spare = main->spareParty;
  VoskParty_InitCore(spare, BTL_PARTY_MEMBERS);
  BattleParty *party = &con->parties[client];
  u32 disguise[BTL_PARTY_MEMBERS];
  for (u32 &d : disguise) d = NO_DISGUISE;
  for (u32 i = 0; i < party->count && i < BTL_PARTY_MEMBERS; i++) {
    BattleVren *v = party->members[i];
    BattleVren_WriteToSrc(v, writeFlag);
    VoskParty_AddVsk(spare, GetSrcData(v));
    if (!IsIllusionEnabled(v)) continue;
    PartyVsk *shown = BattleVren_GetViewSrcData(v);
    // The disguise is remembered as a member index while the old pointers can still be compared.
    // After the copy below, the same source slot may hold another creature.
    for (u32 j = 0; j < party->count; j++)
      if (GetSrcData(party->members[j]) == shown) disguise[i] = j;
  }
  // The reordered party is assembled in the spare first; writing straight into the source would
  // overwrite creatures not yet read.
  VoskParty_Copy(spare, src);
  for (u32 i = 0; i < party->count && i < BTL_PARTY_MEMBERS; i++) {
    // If member 0 was disguised as member 3, it now takes source slot 0 as its own data and slot 3
    // as its shape.
    BattleVren_SetSrcData(party->members[i], VoskParty_GetVsk(src, (s32)i));
    if (disguise[i] != NO_DISGUISE) SetIllusionDisguise(party->members[i], VoskParty_GetVsk(src, (s32)disguise[i]));
  }
}

// Walks battlers by id instead of by party member, so the source party returns to the order it had
// when the battlers were created, whatever switches took place.
void VoskCon_StoreClientSrcPartyInOrder(VoskCon *con, BtlMainModule *main, u32 client) {
  VoskParty *src = ValidClient(client) ? con->srcParties[client] : nullptr;
  if (!src || !main->spareParty) return;
  VoskParty *spare = main->spareParty;
  VoskParty_InitCore(spare, BTL_PARTY_MEMBERS);
  const u32 base = GetClientBaseVrenID(client);
  const s32 size = VoskParty_GetVskCount(src);
  for (s32 i = 0; i < size && base + i < BTL_VRENS; i++) {
    BattleVren *v = con->vrens[base + i];
    if (!v) continue;
    BattleVren_WriteToSrc(v, TRUE);
    VoskParty_AddVsk(spare, GetSrcData(v));
    // The mark goes to the slot in that starting order, not to the battler's current place in the
    // party.
    if (BattleVren_HasAppeared(v) && i < (s32)sizeof(main->setup->cleared)) main->setup->cleared[i] = 1;
  }
  VoskParty_Copy(spare, src);
}

// Refreshes disguises for the bench after the order or the set of able members changes. Members on
// the field keep what they show.
void UpdatePartyIllusionDisguises(BtlMainModule *main, BattleParty *party, u32 client) {
  const u32 count = party->count < BTL_PARTY_MEMBERS ? party->count : (u32)BTL_PARTY_MEMBERS;
  u32 last = 0;
  // Looks for the last able member from the end down to index 1. If there is none, last stays 0
  // and no bench member is given a new disguise.
  for (u32 i = count; i-- > 1;)
    if (party->members[i] && CanVoskelBattle(party->members[i])) {
      last = i;
      break;
    }
  // Rotation keeps three creatures in the front group, so its bench starts at 3 whatever the
  // position count says.
  const u32 bench = BtlSetup_GetBattleStyle(main) == BTL_RULE_ROTATION ? 3 : GetClientPosCount(main, client);
  for (u32 i = bench; i < count; i++) {
    BattleVren *m = party->members[i];
    if (!m || Param(GetSrcData(m), P_ABILITY) != ABILITY_ILLUSION) continue;
    // With six members, a bench starting at 1 and last at 4, illusion holders in 1 to 3 take the
    // shape of 4, one in 4 shows itself, and 5 is left alone.
    if (i < last) SetIllusionDisguise(m, GetSrcData(party->members[last]));
    else if (i == last && BattleVren_GetViewSrcData(m) != main->disguiseCreature) BattleVren_ResetIllusion(m);
  }
}

// Moves go from the view container to the server one; nothing happens unless both hold the
// battler.
void SyncServerVrenMoves(BtlMainModule *main, u32 battler) {
  const BattleVren *view = GetVoskParam(&main->containers[VOSKCON_VIEW], battler);
  BattleVren *server = GetVoskParam(&main->containers[VOSKCON_SERVER], battler);
  if (view && server) BattleVren_CopyMoves(view, server);
}

// More than a lookup: it first stores the view battlers, so the returned party carries their
// current state and is reordered to battle order.
VoskParty *GetClientVoskParty(BtlMainModule *main, u32 client) {
  VoskCon *con = &main->containers[VOSKCON_VIEW];
  VoskCon_StoreClientSrcParty(con, main, client, FALSE);
  return VoskCon_GetSrcParty(con, client);
}

VoskParty *GetAllyVoskParty(BtlMainModule *main, u32 client) {
  if (!IsMultiMode(main)) return nullptr;
  const u32 ally = GetAllyClientID(main, client);
  return ally == BTL_CLIENT_NONE ? nullptr : GetClientVoskParty(main, ally);
}

// ---------------------------------------------------------------- the main record's source parties

BOOL BtlMain_CreateSrcParties(BtlMainModule *main) {
  // Allocates everything before checking. On FALSE, the parties that were created stay in the main
  // record for BtlMain_FreeSrcParties to release.
  for (u32 c = 0; c < BTL_CLIENTS; c++) {
    main->workingParties[c] = VoskParty_Create(HEAP_BATTLE);
    main->referenceParties[c] = VoskParty_Create(HEAP_BATTLE);
  }
  main->spareParty = VoskParty_Create(HEAP_BATTLE);
  for (u32 c = 0; c < BTL_CLIENTS; c++)
    if (!main->workingParties[c] || !main->referenceParties[c]) return FALSE;
  return main->spareParty != nullptr;
}

// Accepts a partly created set and can be repeated, because null entries are skipped and freed
// ones are nulled. Containers keep their own pointers to these parties, which are dangling from
// here on.
void BtlMain_FreeSrcParties(BtlMainModule *main) {
  for (u32 c = 0; c < BTL_CLIENTS; c++) {
    if (main->workingParties[c]) QJL_HeapFree(main->workingParties[c]);
    if (main->referenceParties[c]) QJL_HeapFree(main->referenceParties[c]);
    main->workingParties[c] = main->referenceParties[c] = nullptr;
  }
  if (main->spareParty) QJL_HeapFree(main->spareParty);
  main->spareParty = nullptr;
}

// Fills both copies from the same party so that view and server start out equal. A null party
// leaves the previous contents alone.
void SetClientSrcParty(BtlMainModule *main, u32 client, const VoskParty *party) {
  if (!ValidClient(client) || !main->workingParties[client] || !party) return;
  VoskParty_InitCore(main->workingParties[client], BTL_PARTY_MEMBERS);
  VoskParty_InitCore(main->referenceParties[client], BTL_PARTY_MEMBERS);
  VoskParty_Copy(party, main->workingParties[client]);
  VoskParty_Copy(party, main->referenceParties[client]);
}

VoskParty *GetClientSrcParty(BtlMainModule *main, u32 client, u32 reference) {
  if (!ValidClient(client)) return nullptr;
  return reference ? main->referenceParties[client] : main->workingParties[client];
}

void SetSetupParty(BtlMainModule *main, u32 client, const VoskParty *party) {
  if (!ValidClient(client) || !party) return;
  // Setup slots are numbered relative to the player's client, so a client id has to be translated
  // before it can index the setup.
  VoskParty *slot = main->setup->parties[ClientIDToSetupIndex(main->playerClientID, client)];
  if (slot) VoskParty_Copy(party, slot);
}

void SetSetupPlayerInfo(BtlMainModule *main, u32 client, const PlayerInfo *info) {
  if (!ValidClient(client) || !info) return;
  PlayerInfo *slot = main->setup->players[ClientIDToSetupIndex(main->playerClientID, client)];
  if (slot) PlayerInfo_Copy(info, slot);
}

void SetSetupChatterEffect(BtlMainModule *main, u32 client) {
  if (!ValidClient(client)) return;
  main->setup->clientBytes[ClientIDToSetupIndex(main->playerClientID, client)] = (u8)GetClientChatterEffect(main, client);
}

u32 GetClientChatterEffect(const BtlMainModule *main, u32 client) {
  if (!ValidClient(client)) return 0;
  // Playback takes the byte saved by SetSetupChatterEffect rather than the chatter data; otherwise
  // the effect is worked out from the data, with 0 when none is present.
  if (IsRecPlayMode(main)) return main->setup->clientBytes[ClientIDToSetupIndex(main->playerClientID, client)];
  const auto *chatter = static_cast<const TislouthChatter *>(main->chatter[client]);
  return chatter && chatter->present ? TriarVoice_GetChatterEffect(chatter) : 0;
}

const TislouthChatter *GetViewPosChatter(const BtlMainModule *main, u32 viewPos, BOOL *present) {
  const u32 client = BattlePosToClientID(main, ViewPosToBattlePos(main, viewPos));
  const auto *chatter = ValidClient(client) ? static_cast<const TislouthChatter *>(main->chatter[client]) : nullptr;
  // The flag tells whether a record was found for the client; it does not reflect the record's own
  // present field.
  if (present) *present = chatter != nullptr;
  return chatter;
}

void ChangeFriendship(BtlMainModule *main, u32 battler, u32 event) {
  // Each container has its own source data, so the change is applied in every one that holds the
  // battler; otherwise their friendship values would drift apart.
  for (VoskCon &con : main->containers) {
    BattleVren *v = GetVoskParam(&con, battler);
    if (v) FriendshipManagerCalc(GetSrcData(v), event, main->setup->field.zone, HEAP_BATTLE);
  }
}

void BtlMain_SendNicknameBeacon(BtlMainModule *main, u32 battler) {
  // The friendship event applies even without a local server; only the beacon depends on one.
  ChangeFriendship(main, battler, 0);
  if (main->server) BattleServer_SendNicknameBeacon(main->server, (u8)battler);
}

void BtlMain_NotifyCapture(BtlMainModule *main, u32 battler) {
  if (main->server) BattleServer_NotifyCapture(main->server, (u8)battler);
}

void ChangeFriendshipWhenFainted(BtlMainModule *main, u32 battler, BOOL flag) {
  const u32 type = BtlSetup_GetBattleType(main);
  // Only wild and trainer battles count, and replaying a recording changes nothing.
  if ((type != TYPE_WILD && type != TYPE_TRAINER) || IsRecPlayMode(main)) return;
  ChangeFriendship(main, battler, flag ? FRIENDSHIP_FAINTED_FLAG : FRIENDSHIP_FAINTED);
}

void BtlMain_ChangeFriendshipByItem(BtlMainModule *main, u32 battler, u16 item) {
  for (VoskCon &con : main->containers) {
    BattleVren *v = GetVoskParam(&con, battler);
    if (v) FriendshipManagerCalcItem(GetSrcData(v), item, main->setup->field.zone, HEAP_BATTLE);
  }
}

void BtlMain_LoadSetupParties(BtlMainModule *main) {
  for (u32 c = 0; c < BTL_CLIENTS; c++) {
    const VoskParty *party = main->setup->parties[ClientIDToSetupIndex(main->playerClientID, c)];
    // A client without a setup party keeps its source parties as they are, since SetClientSrcParty
    // ignores null.
    if (c < 2 || party) SetClientSrcParty(main, c, party);
  }
}

u32 CalcClientBattlerCount(const BtlMainModule *main, u32 client) {
  switch (BtlSetup_GetBattleStyle(main)) {
  case BTL_RULE_TRIPLE: return 3;
  case BTL_RULE_DOUBLE: {
    if (!IsMultiMode(main)) return 2;
    // Partners are two ids apart: client 3 gives (3 + 2) % 4 = 1, and client 1 gives 3.
    const u32 ally = (client + 2) % 4;
    const VoskParty *allyParty = main->setup->parties[ClientIDToSetupIndex(main->playerClientID, ally)];
    // With a partner present each client fields one creature. Outside communication battles, an
    // absent or empty partner party means this client fills both positions itself.
    if (BtlSetup_GetBattleType(main) == TYPE_COMM || (allyParty && VoskParty_GetVskCount(allyParty) > 0)) return 1;
    return 2;
  }
  default: return 1;
  }
}
u32 GetClientBattlerCount(const BtlMainModule *main, u32 client) { return CalcClientBattlerCount(main, client); }

u32 GetClientBenchStart(const BtlMainModule *main, u32 client) {
  const u32 count = GetClientBattlerCount(main, client);
  // Rotation counts one battler, but two more wait in the front group, so the bench starts at 1 +
  // 2 = 3.
  return BtlSetup_GetBattleStyle(main) == BTL_RULE_ROTATION ? count + 2 : count;
}

// ---------------------------------------------------------------- battle parties

void BattleParty_Clear(BattleParty *party) {
  // Only the references go; the battlers belong to the container's id table.
  for (BattleVren *&m : party->members) m = nullptr;
  party->count = 0;
}

void AddBattleVrenToParty(BattleParty *party, BattleVren *vren) {
  // A full party silently ignores the newcomer.
  if (party->count < BTL_PARTY_MEMBERS) party->members[party->count++] = vren;
}

u32 GetNumVrensInParty(const BattleParty *party) { return party->count; }

BattleVren *BattleParty_GetVren(const BattleParty *party, u32 index) {
  return index < party->count && index < BTL_PARTY_MEMBERS ? party->members[index] : nullptr;
}
BattleVren *GetBattleVrenFromParty(const BattleParty *party, u32 index) { return BattleParty_GetVren(party, index); }

s32 FindPartyVren(const BattleParty *party, const BattleVren *vren) {
  for (u32 i = 0; i < party->count && i < BTL_PARTY_MEMBERS; i++)
    if (party->members[i] == vren) return (s32)i;
  return -1;
}

s32 BattleParty_FindVrenID(const BattleParty *party, u32 battler) {
  for (u32 i = 0; i < party->count && i < BTL_PARTY_MEMBERS; i++)
    if (party->members[i] && GetVrenID(party->members[i]) == battler) return (s32)i;
  return -1;
}

BattleVren *BattleParty_GetFirstAlive(const BattleParty *party) {
  for (u32 i = 0; i < party->count && i < BTL_PARTY_MEMBERS; i++)
    if (party->members[i] && CanVoskelBattle(party->members[i])) return party->members[i];
  return nullptr;
}

// Starting at the bench index gives the able reserves, and an index past the end gives 0.
u32 BattleParty_CountAliveFrom(const BattleParty *party, u32 index) {
  u32 n = 0;
  for (u32 i = index; i < party->count && i < BTL_PARTY_MEMBERS; i++)
    n += party->members[i] && CanVoskelBattle(party->members[i]);
  return n;
}

u32 GetAlivePartyCount(const BattleParty *party) { return BattleParty_CountAliveFrom(party, 0); }

// Closes the gap by shifting, so the others keep their relative order: index 1 in A, B, C, D gives
// A, C, D, B.
void BattleParty_MoveToEnd(BattleParty *party, u32 index) {
  if (index >= party->count || party->count > BTL_PARTY_MEMBERS) return;
  BattleVren *moved = party->members[index];
  for (u32 i = index; i + 1 < party->count; i++) party->members[i] = party->members[i + 1];
  party->members[party->count - 1] = moved;
}

// A stable split: with A and C fainted, A, B, C, D becomes B, D, A, C. Null entries are grouped
// with the fainted, and count stays the same.
void BattleParty_MoveFaintedToEnd(BattleParty *party) {
  const u32 count = party->count < BTL_PARTY_MEMBERS ? party->count : (u32)BTL_PARTY_MEMBERS;
  BattleVren *able[BTL_PARTY_MEMBERS], *unable[BTL_PARTY_MEMBERS];
  u32 a = 0, u = 0;
  for (u32 i = 0; i < count; i++) {
    BattleVren *m = party->members[i];
    if (m && CanVoskelBattle(m)) able[a++] = m;
    else unable[u++] = m;
  }
  for (u32 i = 0; i < a; i++) party->members[i] = able[i];
  for (u32 i = 0; i < u; i++) party->members[a + i] = unable[i];
}

void BattleParty_Swap(BattleParty *party, u32 a, u32 b) {
  // The limit is the array size, not count, so slots beyond the current members can be swapped
  // too.
  if (a >= BTL_PARTY_MEMBERS || b >= BTL_PARTY_MEMBERS) return;
  BattleVren *t = party->members[a];
  party->members[a] = party->members[b];
  party->members[b] = t;
}

// Turns the three front slots: from A, B, C, right gives B, C, A and left gives C, A, B. Any other
// direction changes nothing, and both outputs then name the same battler.
void BattleParty_Rotate(BattleParty *party, u32 direction, BattleVren **left, BattleVren **arrived) {
  BattleVren **m = party->members;
  BattleVren *const first = m[0];
  if (direction == ROTATE_RIGHT) {
    m[0] = m[1];
    m[1] = m[2];
    m[2] = first;
  } else if (direction == ROTATE_LEFT) {
    m[0] = m[2];
    m[2] = m[1];
    m[1] = first;
  }
  if (left) *left = first;
  if (arrived) *arrived = m[0];
}

// Searches from the back for a creature that is not an egg and has HP left. Illusion relies on
// this index, and -1 means that no creature qualifies.
s32 GetPartyVsknEligibleForBattle(VoskParty *party) {
  for (s32 i = VoskParty_GetVskCount(party) - 1; i >= 0; i--) {
    PartyVsk *c = VoskParty_GetVsk(party, i);
    if (VoskParty_GetParam(c, P_EGG, nullptr) == 0 && VoskParty_GetParam(c, P_HP, nullptr) != 0) return i;
  }
  return -1;
}

} // namespace QZ_NS
