// The union room's communication: one work record per visit, the network
// layer in the room's mode, the own beacon on air and the table of the
// others' beacons, the link restarts the situation machine asks for and the
// handshake that dissolves a group. Beacons come from other machines: their
// counts are read within their bits and their members within the beacon.
#include "m2/union_main.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m2/assert.h"
#include "m2/comm_player.h"
#include "m2/colosseum.h"
#include "m2/edition.h"
#include "m2/event_irc.h"
#include "m2/fieldmap.h"
#include "m2/game_comm_sys.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/net_whpipe.h"
#include "m2/player_info.h"
#include "m2/qjl_net.h"
#include "m2/random.h"
#include "m2/regulation.h"
#include "m2/services.h"
#include "m2/wifi_list.h"
#include "m2/zone_data.h"
#include "os/os_system.h"

namespace QZ_NS {

// Runs the union room's link and keeps what is known of nearby machines. UnionMain_Boot hands a
// boot record to the game communication system; UnionComm_Init builds the work from it and starts
// the network, and UnionComm_InitWait begins the search once the layer is ready. Per frame
// UnionComm_Main first advances a requested link change, then takes in beacons and moves the
// colosseum and the group on, while UnionMain_Update drives the situation machine on the field.
// UnionComm_Exit ends the layer, and UnionComm_ExitWait frees the work after that. The network
// callbacks report back through netState.
extern NetCommandRow sUnionCommandTable[UNION_COMMANDS];

// The layer's match check has no work argument: the room's group flags are
// read from the running work.
QZ_MACHBSS static UnionWork *sUnionWork;

static BOOL JoinableForLayer(u32 own, u32 found) { return UnionComm_IsBeaconJoinable(own, found, sUnionWork); }
// Errors and the layer's end need nothing of the room.
static void UnionComm_NetCallback24(void *, s32, void *) {}
static void UnionComm_NetCallback2C(void *) {}

// The network layer's settings: the callbacks here, the numbers (and the
// table's row count) from the ROM.
QZ_MACHDATA QJL_NetInitData UnionNetSetup = {
    .commandTable = sUnionCommandTable,
    .getBeaconData = UnionComm_GetBeacon,
    .getBeaconSize = UnionComm_GetBeaconSize,
    .isBeaconMatch = JoinableForLayer,
    .onError = UnionComm_NetCallback24,
    .onEnd = UnionComm_NetCallback2C,
};
QZ_ASSET(QZ_GAME_CODE, "union_comm_UnionNetSetup", UnionNetSetup, "ptr,s32,ptr*15,u32*3,u16*6,u8*8,u32,u16*2")

static void Put16(u8 *at, u32 v) {
  at[0] = (u8)v;
  at[1] = (u8)(v >> 8);
}
static u16 Get16(const u8 *at) { return (u16)(at[0] | at[1] << 8); }

static GameData *Data(UnionWork *w) { return w->boot->gameData; }
static PlayerInfo *OwnInfo(UnionWork *w) { return GetGameDataPlayerInfo(Data(w)); }

// ---------------------------------------------------------------- beacon fields

u16 UnionBeacon_GetFlags(const UnionBeacon *b) { return Get16(b->bytes + UNION_BEACON_FLAGS); }
u16 UnionBeacon_GetCounter(const UnionBeacon *b) { return Get16(b->bytes + UNION_BEACON_COUNTER); }
u32 UnionBeacon_GetTrainerId(const UnionBeacon *b) {
  const u8 *p = b->bytes + UNION_BEACON_TRAINER_ID;
  return (u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 | (u32)p[3] << 24;
}

// Copies the member out of the raw bytes, so the caller gets its own struct and no alignment is
// assumed. An index past the table gives null and leaves out untouched.
const UnionGroupMember *UnionBeacon_GetMember(const UnionBeacon *b, u32 index, UnionGroupMember *out) {
  if (index >= UNION_MEMBERS) return nullptr;
  std::memcpy(out, b->bytes + UNION_BEACON_MEMBERS + index * UNION_BEACON_MEMBER_SIZE, sizeof *out);
  // A look past the look table reads look 0.
  if (out->view >= UNION_VIEWS) out->view = 0;
  return out;
}

// ---------------------------------------------------------------- group

void UnionGroup_ResetTargets(UnionGroup *g) { g->activity = g->answer = g->target3 = UNION_TARGET_NONE; }

void UnionGroup_Init(UnionWork *w, UnionGroup *g) {
  std::memset(g, 0, sizeof *g);
  UnionGroup_ResetTargets(g);
  // The own machine is member 0, so the first one added later gets index 1.
  UnionGroupMember &own = g->members[0];
  OS_GetMacAddress(own.mac);
  const PlayerInfo *info = OwnInfo(w);
  own.view = PlayerInfo_GetUnionView(info);
  own.flags = (u8)((getTrainerGender(info) & 1) | UNION_MEMBER_VALID);
  g->talkTargetId = -1;
}

// Looks for the MAC among the valid members first, so adding a machine twice gives its old index
// and leaves view and gender as they were. Otherwise the first free place is taken.
u32 UnionGroup_AddMember(UnionGroup *g, const u8 *mac, u8 view, u8 gender) {
  for (u32 i = 0; i < UNION_MEMBERS; i++)
    if ((g->members[i].flags & UNION_MEMBER_VALID) && std::memcmp(g->members[i].mac, mac, UNION_MAC_SIZE) == 0)
      return i;
  for (u32 i = 0; i < UNION_MEMBERS; i++) {
    UnionGroupMember &m = g->members[i];
    if (m.flags & UNION_MEMBER_VALID) continue;
    std::memcpy(m.mac, mac, UNION_MAC_SIZE);
    m.view = view;
    m.flags = (u8)((gender & 1) | UNION_MEMBER_VALID);
    return i;
  }
  // With all places taken nothing is stored and the result is 0, the index of the own machine in a
  // group set up by UnionGroup_Init.
  return 0;
}

u32 UnionGroup_AddBeaconMember(UnionGroup *g, const UnionBeaconEntry *e) {
  const u16 flags = UnionBeacon_GetFlags(&e->beacon);
  return UnionGroup_AddMember(g, e->mac, (u8)(flags >> UNION_FLAG_VIEW_SHIFT & UNION_FLAG_VIEW_MASK),
                              (flags & UNION_FLAG_GENDER) ? 1 : 0);
}

void UnionGroup_RemoveMember(UnionGroup *g, const u8 *mac) {
  for (UnionGroupMember &m : g->members)
    if ((m.flags & UNION_MEMBER_VALID) && std::memcmp(m.mac, mac, UNION_MAC_SIZE) == 0) {
      // The place is zeroed, not closed up: the other members keep their indexes and
      // UnionGroup_AddMember can fill the gap.
      std::memset(&m, 0, sizeof m);
      return;
    }
}

void UnionGroup_RemoveBeaconMember(UnionGroup *g, const UnionBeaconEntry *e) { UnionGroup_RemoveMember(g, e->mac); }

// ---------------------------------------------------------------- creation and the field

static void UnionComm_InitSelf(UnionWork *w) {
  UnionSituation &s = w->situ;
  std::memset(&s, 0, sizeof s);
  // Other machines compare this counter with the last line they logged for our MAC. A fixed start
  // value on each visit could equal it, and UnionChat_IsNewBeacon there would take the first line
  // for an old one.
  s.counter = (u16)QJL_RandomMTRange(65535);
  s.chatState = 1;
  s.step = UNION_STEP_START;
  UnionGroup_Init(w, &s.group);
}

UnionWork *UnionComm_Create(UnionBoot *boot) {
  QJL_HeapCreateChild(UNION_HEAP_PARENT, UNION_HEAP, UNION_HEAP_SIZE);
  UnionWork *w = (UnionWork *)QJL_HeapAlloc(UNION_HEAP, sizeof(UnionWork), TRUE);
  std::memset(w, 0, sizeof *w);
  // Needed before UnionComm_InitSelf, which reaches the player's data through boot.
  w->boot = boot;
  UnionComm_InitSelf(w);
  // Set after UnionComm_InitSelf, whose memset would clear it again.
  w->situ.ownLinePending = 1;
  UnionComm_InitVisitors(&w->chat);
  w->regulation = Regulation_Create(UNION_HEAP);
  w->fieldReady = 1;
  return w;
}

void UnionMain_Boot(GameSystem *system) {
  GameCommSys *comm = GSYS_GetGameCommSystem(system);
  QJL_ASSERT(GameCommSys_BootCheck(comm) == 0);
  // The record outlives this call: it reaches UnionComm_Init as param, and UnionComm_Free releases
  // it last.
  UnionBoot *boot = (UnionBoot *)QJL_HeapAlloc(UNION_BOOT_HEAP, sizeof(UnionBoot), TRUE);
  std::memset(boot, 0, sizeof *boot);
  boot->gameData = GSYS_GetGameData(system);
  boot->playerInfo = GetGameDataPlayerInfo(boot->gameData);
  boot->commSys = comm;
  boot->system = system;
  GameCommSys_Boot(comm, GAMECOMM_KIND_UNION, boot);
}

// The running union work, or none when the game communication is another kind.
static UnionWork *RunningWork(GameSystem *system) {
  GameCommSys *comm = GSYS_GetGameCommSystem(system);
  if (GameCommSys_BootCheck(comm) != GAMECOMM_KIND_UNION) return nullptr;
  return (UnionWork *)GameCommSys_GetWork(comm);
}

// A command counts from UnionCommand_Set on, before its event exists; active covers the time from
// the event's creation to its end.
BOOL UnionCommand_IsActive(UnionWork *w) { return w->command.command != 0 || w->command.active != 0; }

BOOL UnionMain_IsFieldReady(UnionWork *w) {
  if (w->fieldReady != 1) return FALSE;
  Field *field = GSYS_GetField(w->boot->system);
  return field && Field_CheckMapLoadFinished(field);
}

void UnionMain_Update(Field *field) {
  GameSystem *system = Field_GetGameSystem(field);
  UnionWork *w = RunningWork(system);
  // Before its init step has run the kind has no work yet: nothing to do.
  if (!w) return;
  if (GSYS_IsNetErrorPending(system) || GSYS_GetEventRunningFlag(system) || !UnionMain_IsFieldReady(w)) return;
  const u8 activity = w->situ.activity;
  // Activities 4 to 23 run just the step; 0 and 1 also check the entries and update the actors; 2,
  // 3 and those above 23 do nothing here. The value is read before the step, so a step that
  // changes the activity still finishes this frame's branch.
  if (activity >= 4 && activity <= 23) {
    if (!UnionCommand_IsActive(w)) UnionOneself_RunStep(w, field);
  } else if (activity <= 1) {
    if (UnionCommand_IsActive(w)) return;
    UnionOneself_CheckEntries(w);
    UnionOneself_RunStep(w, field);
    UnionOneself_UpdateActors(w, Data(w), field);
  }
}

BOOL UnionMain_IsIdle(GameSystem *system) {
  UnionWork *w = RunningWork(system);
  if (!w) return FALSE;
  const u8 step = w->situ.step;
  return (step == UNION_STEP_IDLE || step == UNION_STEP_IDLE_COLOSSEUM) && !w->updateDisabled;
}

BOOL UnionMain_GetAtCounter(void *work) { return work ? (BOOL)((UnionWork *)work)->atCounter : FALSE; }
BOOL UnionMain_GetExiting(void *work) { return work ? (BOOL)((UnionWork *)work)->exiting : FALSE; }
void UnionMain_SetWantedKind(UnionWork *w, u8 kind) { w->situ.wantedKind = kind; }
u8 UnionMain_GetWantedKind(UnionWork *w) { return w->situ.wantedKind; }

void UnionMain_OnFieldIn(void *, void *work, Field *field) {
  UnionWork *w = (UnionWork *)work;
  if (!w) return;
  w->fieldReady = 1;
  // updateDisabled is kept in the work, so a field entered anew gets the setting again.
  if (w->updateDisabled) FieldmapCtrlGrid_SetUpdateDisable(field, TRUE);
  if (GetZoneIsUnionRoom(field->zoneId)) UnionOneself_UpdateMarks(w, Data(w), field);
  if (w->colosseum && (w->colosseum->flags & COLOSSEUM_STARTED)) CommPlayer_RestoreActors(w->colosseum->players);
}

void UnionMain_OnFieldOut(void *, void *work, Field *) {
  UnionWork *w = (UnionWork *)work;
  if (!w) return;
  if (ColosseumWork *c = w->colosseum) {
    // A colosseum marked for discard is freed while the field goes away; a started one is kept and
    // just hides its actors, which UnionMain_OnFieldIn restores.
    if (c->discard == 1) {
      Colosseum_Free(c, w->boot->system);
      w->colosseum = nullptr;
    } else if (c->flags & COLOSSEUM_STARTED) {
      CommPlayer_HideActors(c->players);
    }
  }
  // From here UnionMain_IsFieldReady fails, so UnionMain_Update leaves the field alone until
  // UnionMain_OnFieldIn has run.
  w->fieldReady = 0;
}

// ---------------------------------------------------------------- requests of the situation machine

static void RequestLink(UnionWork *w, u8 kind) {
  // One change at a time: a request made while another runs is dropped, not queued.
  if (w->linkStep != 0) return;
  w->linkKind = kind;
  w->linkStep = 1;
}
void UnionComm_RequestLink0(UnionWork *w) { RequestLink(w, UNION_LINK_RESTART); }
void UnionComm_RequestLink1(UnionWork *w) { RequestLink(w, UNION_LINK_LEAVE); }
void UnionComm_RequestLink2(UnionWork *w) { RequestLink(w, UNION_LINK_START); }
BOOL UnionComm_IsLinkRequested(UnionWork *w) { return w->linkStep != 0; }

// value is an entry pointer for the group slots but a plain number for 4, the activity. Other
// values of which change nothing.
void UnionComm_SetSelf(UnionWork *w, u32 which, uintptr_t value) {
  if (which < UNION_GROUP_SLOTS) w->situ.group.slots[which] = (UnionBeaconEntry *)value;
  else if (which == 4) w->situ.activity = (u8)value;
}

void UnionComm_SetLook(UnionWork *w, const QMSData *sentence) {
  w->situ.sentence = *sentence;
  w->situ.chatState = 0;
  // The changed counter is what makes the other machines log the sentence, and ownLinePending
  // marks the own line as due. Going from 65535 to 0 is still a change, as counters are compared
  // for equality.
  w->situ.counter++;
  w->situ.ownLinePending = 1;
}

void UnionComm_SetState(UnionWork *w, u8 state) {
  w->situ.chatState = state;
  w->situ.counter++;
  w->situ.ownLinePending = 1;
}

void UnionComm_SetCommandBase(u32 activity) {
  u8 base;
  switch (activity) {
  case 3: base = 22; break;
  case 20: base = 23; break;
  case 21: base = 24; break;
  case 22: base = 25; break;
  case 23: base = 26; break;
  case 25: base = 27; break;
  default: return;
  }
  // The bases reach up to 27, the upper limit in UnionComm_IsBeaconJoinable. An activity without a
  // case, 24 for example, leaves the current base in force.
  QJL_NetSetGameCommandBase(base);
}

void UnionComm_ActivateGroup(UnionWork *w) { w->situ.group.dissolve |= UNION_DISSOLVE_ACTIVE; }
void UnionComm_ClearBeacons(UnionWork *w) { std::memset(w->entries, 0, sizeof w->entries); }

// Pointers are cleared after freeing, so a second call finds nothing to free. boot must still be
// alive for Colosseum_Free.
void UnionComm_FreeResources(UnionWork *w) {
  w->cardView = nullptr;
  if (w->ownCard) QJL_HeapFree(w->ownCard);
  if (w->partnerCard) QJL_HeapFree(w->partnerCard);
  if (w->boxParty) QJL_HeapFree(w->boxParty);
  if (w->partyList) QJL_HeapFree(w->partyList);
  w->ownCard = w->partnerCard = nullptr;
  w->boxParty = nullptr;
  w->partyList = nullptr;
  if (w->app) UnionApp_Free(w->app);
  w->app = nullptr;
  if (w->colosseum) Colosseum_Free(w->colosseum, w->boot->system);
  w->colosseum = nullptr;
}

// ---------------------------------------------------------------- the own beacon

void UnionComm_BuildBeacon(UnionWork *w, UnionBeacon *beacon) {
  u8 *b = beacon->bytes;
  // Clears the link address too, which stays zero when neither slot 3 nor slot 1 is set.
  std::memset(b, 0, UNION_BEACON_SIZE);
  const UnionSituation &s = w->situ;
  const UnionGroup &g = s.group;
  // Slot 3 outranks slot 1. With it set, a parent names its own MAC and a child that of the slot's
  // entry.
  if (g.slots[3]) {
    if (QJL_NetIsParent()) OS_GetMacAddress(b + UNION_BEACON_LINK_ADDRESS);
    else std::memcpy(b + UNION_BEACON_LINK_ADDRESS, g.slots[3]->mac, UNION_MAC_SIZE);
  } else if (g.slots[1]) {
    std::memcpy(b + UNION_BEACON_LINK_ADDRESS, g.slots[1]->mac, UNION_MAC_SIZE);
  }
  PlayerInfo *info = OwnInfo(w);
  u32 flags = QJL_NetGetNegotiatedCount() & UNION_FLAG_NEGOTIATED;
  if (UnionApp_IsEntryClosed(w->app)) flags |= UNION_FLAG_ENTRY_CLOSED;
  // Values are masked before they are shifted, so that one too large cannot spill into its
  // neighbour's bits.
  flags |= (u32)(PlayerInfo_GetUnionView(info) & UNION_FLAG_VIEW_MASK) << UNION_FLAG_VIEW_SHIFT;
  flags |= (u32)(s.chatState & UNION_FLAG_CHAT_MASK) << UNION_FLAG_CHAT_SHIFT;
  if (getTrainerGender(info) & 1) flags |= UNION_FLAG_GENDER;
  flags |= UNION_FLAG_VALID;
  flags |= (u32)(s.wantedKind & UNION_FLAG_WANTED_MASK) << UNION_FLAG_WANTED_SHIFT;
  Put16(b + UNION_BEACON_FLAGS, flags);
  b[UNION_BEACON_EDITION] = (u8)kEditionId;
  b[UNION_BEACON_LANGUAGE] = 2;
  b[UNION_BEACON_STEP] = s.step;
  b[UNION_BEACON_ACTIVITY] = s.activity;
  u16 name[UNION_NAME_CHARS];
  copyName(GetPlayerName(info), name, UNION_NAME_CHARS);
  for (u32 i = 0; i < UNION_NAME_CHARS; i++) Put16(b + UNION_BEACON_NAME + 2 * i, name[i]);
  const u16 words[4] = {s.sentence.type, s.sentence.id, s.sentence.words[0], s.sentence.words[1]};
  for (u32 i = 0; i < 4; i++) Put16(b + UNION_BEACON_SENTENCE + 2 * i, words[i]);
  static_assert(sizeof(QMSData) == 4 * sizeof(u16), "the beacon's sentence");
  Put16(b + UNION_BEACON_COUNTER, s.counter);
  b[UNION_BEACON_COUNTRY] = info->country;
  b[UNION_BEACON_PROVINCE] = info->province;
  std::memcpy(b + UNION_BEACON_MEMBERS, g.members, sizeof g.members);
  WifiList_CreateExchangeToken(GameData_GetWifiList(Data(w)), b + UNION_BEACON_TOKEN);
  const u32 id = getIDAsUInt(info);
  for (u32 i = 0; i < 4; i++) b[UNION_BEACON_TRAINER_ID + i] = (u8)(id >> (8 * i));
  // Makes UnionComm_Main call NetWhpipe_UpdateGameBeacon the next time it gets past the link
  // steps.
  w->beaconRebuilt = 1;
}

void *UnionComm_GetBeacon(void *work) {
  UnionWork *w = (UnionWork *)work;
  UnionComm_BuildBeacon(w, &w->beacon);
  return &w->beacon;
}

u32 UnionComm_GetBeaconSize(void *) { return UNION_BEACON_SIZE; }

BOOL UnionComm_IsBeaconJoinable(u32 own, u32 found, void *work) {
  const UnionWork *w = (const UnionWork *)work;
  // Joining the same application needs equal bases, and the plain room base does not count as one.
  // Otherwise, and without a work, a found base from UNION_COMMAND_BASE to 27 will do.
  if (w && (w->situ.group.flags & UNION_GROUP_SAME_APP)) return own == found && own != UNION_COMMAND_BASE;
  return found >= UNION_COMMAND_BASE && found <= 27;
}

// ---------------------------------------------------------------- the others' beacons

static BOOL InUse(const UnionBeaconEntry &e) { return (UnionBeacon_GetFlags(&e.beacon) & UNION_FLAG_VALID) != 0; }

// TRUE means the MAC is in no known beacon's member table, FALSE that a beacon lists it. The
// listing entry's life is cut to 1 unless it is 0 already, and the next beacon from that entry's
// own machine sets it back to the full life.
BOOL UnionComm_IsMemberOfBeacons(UnionWork *w, const UnionBeacon *, const u8 *mac) {
  for (UnionBeaconEntry &e : w->entries) {
    if (!InUse(e)) continue;
    for (u32 i = 0; i < UNION_MEMBERS; i++) {
      UnionGroupMember m;
      UnionBeacon_GetMember(&e.beacon, i, &m);
      if (!(m.flags & UNION_MEMBER_VALID) || std::memcmp(m.mac, mac, UNION_MAC_SIZE) != 0) continue;
      if (e.life != 0) e.life = 1;
      return FALSE;
    }
  }
  return TRUE;
}

void UnionComm_AddBeacon(UnionWork *w, const UnionBeacon *beacon, const u8 *mac) {
  if (!(UnionBeacon_GetFlags(beacon) & UNION_FLAG_VALID)) return;
  for (UnionBeaconEntry &e : w->entries) {
    if (!InUse(e) || std::memcmp(e.mac, mac, UNION_MAC_SIZE) != 0) continue;
    e.beacon = *beacon;
    // An entry still marked new keeps that mark when more beacons arrive, so the arrival is not
    // lost to a refresh.
    if (e.newFlag != UNION_ENTRY_NEW) e.newFlag = UNION_ENTRY_REFRESHED;
    e.life = UNION_BEACON_LIFE;
    return;
  }
  // Reached for MACs without an entry. A machine that a known beacon lists as a member gets no
  // entry of its own.
  if (!UnionComm_IsMemberOfBeacons(w, beacon, mac)) return;
  for (u32 i = 0; i < UNION_BEACON_ENTRIES; i++) {
    UnionBeaconEntry &e = w->entries[i];
    if (InUse(e)) continue;
    e.beacon = *beacon;
    std::memcpy(e.mac, mac, UNION_MAC_SIZE);
    e.index = (u8)i;
    e.newFlag = UNION_ENTRY_NEW;
    e.life = UNION_BEACON_LIFE;
    return;
  }
}

// ---------------------------------------------------------------- network start and end

void UnionComm_OnNetReady(void *work) {
  ((UnionWork *)work)->netState = UNION_NET_READY;
  QJL_NetSetRejectNegotiated(0);
}

void UnionComm_SetEnded(void *work) { ((UnionWork *)work)->netState = UNION_NET_ENDED; }

static void StartNet(UnionWork *w) {
  w->netState = UNION_NET_INIT;
  // The ROM gives the row count: never more than the table holds.
  if (UnionNetSetup.commandCount < 0 || UnionNetSetup.commandCount > (s32)UNION_COMMANDS)
    UnionNetSetup.commandCount = UNION_COMMANDS;
  sUnionWork = w;
  QJL_NetInit(&UnionNetSetup, UnionComm_OnNetReady, w);
  // A layer that refused these settings (its line said why) never calls
  // back: the room then runs without it instead of waiting for ever.
  if (QJL_NetGetWork() != w) {
    std::fprintf(stderr, "qzport: the union room runs without its network layer\n");
    w->netState = UNION_NET_READY;
  }
}

static void EndNet(UnionWork *w) {
  w->netState = UNION_NET_ENDING;
  // FALSE from QJL_NetExit is taken as the end itself; without this UnionComm_ExitWait would go on
  // waiting for the callback.
  if (!QJL_NetExit(UnionComm_SetEnded)) UnionComm_SetEnded(w);
}

void *UnionComm_Init(u32 *, void *param) {
  UnionWork *w = UnionComm_Create((UnionBoot *)param);
  StartNet(w);
  return w;
}

BOOL UnionComm_InitWait(u32 *, void *, void *work) {
  UnionWork *w = (UnionWork *)work;
  if (w->netState < UNION_NET_READY) return FALSE;
  w->netState = UNION_NET_RUNNING;
  QJL_NetStartSearch(0, nullptr);
  return TRUE;
}

BOOL UnionComm_Exit(u32 *, void *, void *work) {
  UnionWork *w = (UnionWork *)work;
  // Raised at the first call, even while the start is still under way and the end has to wait.
  w->exiting = 1;
  if (w->netState < UNION_NET_RUNNING) return FALSE;
  EndNet(w);
  return TRUE;
}

static void UnionComm_Free(UnionWork *w) {
  // boot is saved because w is freed before it. The colosseum needs the system from boot, so the
  // resources go first; then the work, the heap it came from, and last the boot record, which lies
  // in another heap.
  UnionBoot *boot = w->boot;
  if (w->regulation) QJL_HeapFree(w->regulation);
  w->regulation = nullptr;
  UnionComm_FreeResources(w);
  if (sUnionWork == w) sUnionWork = nullptr;
  QJL_HeapFree(w);
  QJL_HeapDelete(UNION_HEAP);
  QJL_HeapFree(boot);
}

BOOL UnionComm_ExitWait(u32 *, void *, void *work) {
  UnionWork *w = (UnionWork *)work;
  if (w->netState != UNION_NET_ENDED) return FALSE;
  UnionComm_Free(w);
  if (QJL_NetErrCheck()) QJL_NetErrClear();
  return TRUE;
}

// TRUE keeps UnionComm_Main from doing anything else this frame. One step runs per call: a restart
// takes 1, 2, 3, 4, 5, 0, a leave 1, 2, 3, 0 and a start 1, 4, 5, 0.
BOOL UnionComm_UpdateLink(UnionWork *w) {
  switch (w->linkStep) {
  // After a leave this stays TRUE, so UnionComm_Main rests until a new request changes linkKind.
  case 0: return w->linkKind == UNION_LINK_LEAVE;
  case 1:
    if (w->linkKind == UNION_LINK_RESTART || w->linkKind == UNION_LINK_LEAVE) w->linkStep = 2;
    else if (w->linkKind == UNION_LINK_START) w->linkStep = 4;
    else w->linkStep = 0;
    return TRUE;
  case 2:
    EndNet(w);
    w->linkStep = 3;
    return TRUE;
  case 3:
    if (w->netState == UNION_NET_ENDED) w->linkStep = w->linkKind == UNION_LINK_LEAVE ? 0 : 4;
    return TRUE;
  case 4:
    StartNet(w);
    w->linkStep = 5;
    return TRUE;
  case 5:
    if (w->netState >= UNION_NET_READY) {
      w->netState = UNION_NET_RUNNING;
      QJL_NetStartSearch(0, nullptr);
      w->linkStep = 0;
    }
    return TRUE;
  default: w->linkStep = 0; return TRUE;
  }
}

// ---------------------------------------------------------------- per frame

static u32 Bits(u32 mask) {
  u32 n = 0;
  for (; mask; mask &= mask - 1) n++;
  return n;
}

void UnionComm_UpdateGroup(UnionWork *w) {
  UnionGroup &g = w->situ.group;
  if (!(g.dissolve & UNION_DISSOLVE_ACTIVE) || QJL_NetErrCheck()) return;
  const u8 step = g.dissolve & UNION_DISSOLVE_STEP;
  // The step shares its byte with the active flag, so both are written together.
  auto next = [&] { g.dissolve = (u8)(UNION_DISSOLVE_ACTIVE | ((step + 1) & UNION_DISSOLVE_STEP)); };
  switch (step) {
  case 0:
    if (UnionMain_SendGroupDone()) next();
    break;
  case 1:
    // Waits for as many done bits as there are negotiated machines; with three linked, a mask of 7
    // is enough.
    if (Bits(g.doneMask) >= QJL_NetGetNegotiatedCount()) {
      QJL_NetSetDisconnectError(0);
      next();
    }
    break;
  case 2:
    // A child asks to leave at once; a parent stays until the count is down to 1.
    if (QJL_NetIsParent() && QJL_NetGetNegotiatedCount() > 1) break;
    UnionComm_RequestLink1(w);
    next();
    break;
  default: break;
  }
}

void UnionComm_Main(u32 *, void *, void *work) {
  UnionWork *w = (UnionWork *)work;
  if (UnionComm_UpdateLink(w)) return;
  if (!QJL_NetIsInitialized()) return;
  if (w->beaconRebuilt == 1) {
    NetWhpipe_UpdateGameBeacon();
    // Cleared after the call, so a rebuild that the update itself sets off through
    // UnionComm_GetBeacon does not ask for another next frame.
    w->beaconRebuilt = 0;
  }
  for (u32 i = 0; i < WHPIPE_PARENTS; i++) {
    const void *data = QJL_NetGetBeaconData(i);
    if (!data) continue;
    if (const u8 *mac = QJL_NetGetBeaconMac(i)) UnionComm_AddBeacon(w, (const UnionBeacon *)data, mac);
    NetWhpipe_ConsumeBeacon(i);
  }
  UnionComm_UpdateColosseum(w);
  if (QJL_NetGetNegotiatedCount() < 2) {
    w->refuseMask = w->acceptMask = 0;
  } else {
    // A mask is cleared when its send succeeds; a failed one is tried again next frame.
    if (w->refuseMask && UnionMain_SendEntryReply2(w->refuseMask)) w->refuseMask = 0;
    if (w->acceptMask && UnionMain_SendEntryReply1(w->acceptMask)) w->acceptMask = 0;
  }
  UnionComm_UpdateGroup(w);
  ColosseumWork *c = w->colosseum;
  if (QJL_NetErrCheck() && QJL_NetIsParent() && c && (c->flags & COLOSSEUM_STARTED) &&
      w->situ.step == UNION_STEP_IDLE_COLOSSEUM && !(c->flags & COLOSSEUM_DROP_REQUESTED)) {
    UnionComm_RequestLink1(w);
    // The flag keeps a lasting error from requesting the leave again on later frames.
    c->flags |= COLOSSEUM_DROP_REQUESTED;
  }
}

} // namespace QZ_NS
