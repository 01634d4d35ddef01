// The story as the pilot follows it: the event flags and work values, the
// zone's people, background events, triggers, scene table and start
// scripts, and the people now on the map; and the pilot's test cheats,
// carried out once a frame on the game thread.
#include <cstdio>
#include <cstring>

#include "host/pilot.h"

#include "m1/pilot_map.h"

#include "m1/bag_save.h"
#include "m1/event_data.h"
#include "m1/event_mapchange.h"
#include "m1/event_work.h"
#include "m1/field_actor.h"
#include "m1/field_event_check.h"
#include "m1/field_flash.h"
#include "m1/field_player.h"
#include "m1/fieldmap.h"
#include "m1/game_data.h"
#include "m1/player_info.h"
#include "m1/vsk.h"

namespace QZ_NS {

namespace {

// Takes snapshots of the story state and carries out one queued cheat at a time. PortStory_Fill
// points at the live flags and work values and, when lists are wanted, copies rows from the zone's
// event data, script header and actors into fixed arrays, dropping what does not fit.
// PortStory_Cheat reads the shared gZuraRizorCheat queue on each call: most kinds finish within
// that call, a script or warp first waits for the running event, and a warp carries its phase from
// call to call.
constexpr s32 kListMax = 64, kScenesMax = 32, kStartsMax = 16, kHeaderMax = 16;
constexpr u32 kHeaderEntry = 6, kSceneRow = 6, kHeaderScenes = 1;
constexpr u32 kRailPlacement = 1;
constexpr u32 kMove1 = 54, kPP1 = 58, kCheatPP = 15;
constexpr HeapID kCheatHeap = 3;

// These are the kind values found in the cheat queue, so the numbers must stay in step with
// whatever fills it.
enum Cheat : s32 { MONEY = 1, ITEM = 2, CREATURE = 3, BADGE = 4, WORK = 5, FLAG = 6, SCRIPT = 7, WARP = 8, HEAL = 9 };

u16 Le16(const u8 *p) { return (u16)(p[0] | p[1] << 8); }
u32 Le32(const u8 *p) { return (u32)Le16(p) | (u32)Le16(p + 2) << 16; }

// The zone script's header: 6-byte entries until one starting with two zero
// bytes, or 16; each read only while whole inside the zone's event file.
void FillHeader(ZuraRizorStoryData *r, EventData *ed) {
  const u8 *at = GetZoneInitScrPointer(ed);
  const u8 *end = ed->file + sizeof ed->file;
  if (!at || at < ed->file || at >= end) return;
  for (s32 n = 0; n < kHeaderMax && end - at >= (ptrdiff_t)kHeaderEntry; n++, at += kHeaderEntry) {
    if (at[0] == 0 && at[1] == 0) break;
    const u16 type = Le16(at);
    const u32 value = Le32(at + 2);
    if (type != kHeaderScenes) {
      if (r->startCount < kStartsMax) r->starts[r->startCount++] = ZuraRizorStoryStart{type, value & 0xFFFF};
      continue;
    }
    const u8 *next = at + kHeaderEntry;
    // value counts from the end of this entry: an entry at offset 12 with value 10 puts its scene
    // table at 12 + 6 + 10 = 28. The size is compared before the pointer is formed, so a huge
    // value cannot run past the file.
    if (value == 0 || (u64)(end - next) < value) continue;
    for (const u8 *row = next + value; end - row >= (ptrdiff_t)kSceneRow && r->sceneCount < kScenesMax;
         row += kSceneRow) {
      if (Le16(row) == 0) break;
      r->scenes[r->sceneCount++] = ZuraRizorStoryScene{Le16(row), Le16(row + 2), Le16(row + 4)};
    }
  }
}

void FillEvents(ZuraRizorStoryData *r, EventData *ed) {
  const ZoneNPC *people = GetZoneNPCs(ed);
  const u32 nPeople = people ? GetZoneNPCsCount(ed) : 0;
  for (u32 i = 0; i < nPeople && r->personCount < kListMax; i++) {
    const ZoneNPC &p = people[i];
    const bool rail = p.posKind == kRailPlacement;
    r->persons[r->personCount++] = ZuraRizorStoryPerson{p.uniqueId, p.spawnFlag, p.scriptId, p.eventType,
                                                        rail ? -1 : (s32)p.gx, rail ? -1 : (s32)p.gz, rail};
  }
  for (u32 i = 0; ed->bgs && i < ed->bgCount && r->bgCount < kListMax; i++) {
    const BGEntity &b = ed->bgs[i];
    const bool rail = b.placement != 0;
    // Only a hidden item has a flag to look up from its script number; the other kinds report 0.
    const u32 flag = b.kind == BG_KIND_HIDDEN_ITEM ? GetHiddenItemEventFlagNoBySCRID(b.script) : 0;
    r->bgs[r->bgCount++] = ZuraRizorStoryBg{b.script, b.kind, flag, rail ? -1 : b.x, rail ? -1 : b.z, rail};
  }
  for (u32 i = 0; ed->triggers && i < ed->triggerCount && r->triggerCount < kListMax; i++) {
    const ZoneTrigger &t = ed->triggers[i];
    const bool rail = t.placement == (s16)kRailPlacement;
    r->triggers[r->triggerCount++] =
        rail ? ZuraRizorStoryTrigger{t.script, t.work, t.value, t.direction, -1, -1, 0, 0, 1}
             : ZuraRizorStoryTrigger{t.script, t.work, t.value, t.direction, t.x, t.z, t.width, t.depth, 0};
  }
}

// The unique ids of the people now on the map, in the actor system's
// order, the player left out.
void FillLive(ZuraRizorStoryData *r) {
  // Relies on PortStory_Fill having found sPortStoryGsys set. The actor system is reached through
  // the player's actor, so without a player the list stays empty.
  auto *field = (Field *)GSYS_GetField(sPortStoryGsys);
  FieldPlayer *player = field ? Field_GetPlayer(field) : nullptr;
  FldActor *self = player ? FieldPlayer_GetActor(player) : nullptr;
  FldActSys *sys = self ? GetActorMModelSystem(self) : nullptr;
  u32 cursor = 0;
  for (FldActor *a = nullptr; sys && r->liveCount < kListMax && NextActor(sys, &a, &cursor);) {
    if (a == self) continue;
    r->live[r->liveCount++] = GetActorUID(a);
  }
}

}  // namespace

// Readers must check valid first: it stays 0, with the rest of r left as it was, when there is no
// event work.
void PortStory_Fill(ZuraRizorStoryData *r, int withLists) {
  r->valid = 0;
  GameData *gd = sPortStoryGsys ? GSYS_GetGameData(sPortStoryGsys) : nullptr;
  EventWork *ew = gd ? GameData_GetEventWork(gd) : nullptr;
  if (!ew) return;
  // The flags and work values in place, as the save's event work holds them.
  r->flags = ew->flags, r->flagCount = EVENT_WORK_FLAGS;
  // These pointers lead into the event work itself, so later changes show through them without
  // another fill.
  r->works = ew->work, r->workCount = EVENT_WORK_VALUES;
  r->zone = PlayerState_GetZoneID(GameData_GetPlayerState(gd));
  std::memset(r->tempFlags, 0, sizeof r->tempFlags);
  // Packs eight flags to a byte, lowest bit first, so i = 10 sets bit 2 of byte 1.
  for (u32 i = 0; i < EVENT_WORK_TEMP_FLAGS; i++)
    if (EventWork_FlagGet(ew, EVENT_WORK_TEMP_FLAG_FIRST + i)) r->tempFlags[i / 8] |= (u8)(1u << (i % 8));
  r->valid = 1;
  // The counts are cleared even when no lists are wanted, so that rows from an earlier fill are
  // not taken for current ones.
  r->personCount = r->liveCount = r->bgCount = r->triggerCount = r->sceneCount = r->startCount = 0;
  if (!withLists) return;
  if (EventData *ed = GameData_GetEventData(gd)) {
    FillEvents(r, ed);
    FillHeader(r, ed);
  }
  FillLive(r);
}

// ---------------------------------------------------------------- cheats

static void GiveCreature(GameData *gd, const ZuraRizorCheatQueue &q) {
  auto *party = (VoskParty *)GameData_GetParty(gd);
  VskPartyRequest request{};
  request.heap = kCheatHeap;
  request.species = (u16)q.a;
  request.level = (u16)q.b;
  request.abilityMode = request.sexMode = request.rareMode = 2;
  request.ball = 4;
  const BOOL added = addVskToParty(gd, &request);
  // Counted after the add, so count - 1 is the newcomer's slot if it was added.
  const s32 count = VoskParty_GetVskCount(party);
  const bool move = added && q.d > 0, lead = added && q.c == 1 && count > 1;
  if (move) {
    PartyVsk *last = VoskParty_GetVsk(party, count - 1);
    VoskParty_SetParam(last, kMove1, (u64)q.d);
    VoskParty_SetParam(last, kPP1, kCheatPP);
  }
  // The swap comes last because the move is set through the last slot, which holds the former
  // leader afterwards.
  if (lead) VoskParty_SwapVsks(party, 0, count - 1, kCheatHeap);
  std::fprintf(stderr, "cheat: zuz %d level %d %s, party %d%s%s\n", q.a, q.b, added ? "added" : "NOT added (party full)",
               count, lead ? " (lead)" : "", move ? " (move 1 set)" : "");
}

static void SetWork(EventWork *ew, s32 id, s32 value) {
  if (id < (s32)EVENT_WORK_FIRST_WORK || id >= (s32)(EVENT_WORK_FIRST_WORK + EVENT_WORK_VALUES)) {
    std::fprintf(stderr, "cheat: work 0x%x is out of range\n", id);
    return;
  }
  // The array is indexed from EVENT_WORK_FIRST_WORK, and only 16 bits are stored, so 0x12345
  // becomes 0x2345.
  u16 &w = ew->work[id - EVENT_WORK_FIRST_WORK];
  const u32 was = w;
  w = (u16)value;
  std::fprintf(stderr, "cheat: work 0x%x was %u, set to %d\n", id, was, value);
}

static TrainerGameInfo *Trainer(GameData *gd) { return getTrainerGameInfoAddress(GameData_GetSaveControl(gd)); }

static void SetMoney(GameData *gd, u32 amount) {
  TrainerGameInfo *trainer = Trainer(gd);
  // Money is set by taking away all there is and adding the amount; the log then reads the total
  // back, so it shows what was really kept.
  subCashFromTotal(trainer, getCash(trainer));
  addCashToTotal(trainer, amount);
  std::fprintf(stderr, "cheat: money set to %u\n", getCash(trainer));
}

static void GiveItem(GameData *gd, u16 item, u16 count) {
  auto *bag = (BagSaveData *)GameData_GetBag(gd);
  const char *how = BagSave_AddItem(bag, item, count, kCheatHeap) ? "added" : "NOT added";
  const u32 holds = BagSave_GetItemCountByID(bag, item, kCheatHeap);
  std::fprintf(stderr, "cheat: item %d x%d %s, bag holds %d\n", item, count, how, (int)holds);
}

static void GiveBadge(GameData *gd, u32 badge) {
  addBadge(Trainer(gd), badge);
  std::fprintf(stderr, "cheat: badge %d added, badges %u\n", (int)badge, getBadgeCount(Trainer(gd)));
}

static void SetFlag(EventWork *ew, u32 flag, s32 on) {
  const int was = EventWork_FlagGet(ew, flag) ? 1 : 0;
  (on ? EventWork_FlagSet : EventWork_FlagReset)(ew, flag);
  std::fprintf(stderr, "cheat: flag 0x%x was %d, set to %d\n", flag, was, on);
}

static void HealParty(GameData *gd) {
  auto *party = (VoskParty *)GameData_GetParty(gd);
  VoskParty_RecoverAll(party);
  std::fprintf(stderr, "cheat: party healed (HP, status, PP), party %d\n", VoskParty_GetVskCount(party));
}

// The cheats that act at once; a kind of no cheat only takes the request.
static void ActNow(GameData *gd, const ZuraRizorCheatQueue &q) {
  EventWork *ew = GameData_GetEventWork(gd);
  if (q.kind == MONEY) SetMoney(gd, (u32)q.a);
  else if (q.kind == ITEM) GiveItem(gd, (u16)q.a, (u16)q.b);
  else if (q.kind == CREATURE) GiveCreature(gd, q);
  else if (q.kind == BADGE) GiveBadge(gd, (u32)q.a);
  else if (q.kind == WORK) SetWork(ew, q.a, q.b);
  else if (q.kind == FLAG) SetFlag(ew, (u32)q.a, q.b);
  else if (q.kind == HEAL) HealParty(gd);
}

// Script b of zone a, run as the field's event while the player is there.
static s32 StartScript(GSYS *gsys, GameData *gd, s32 zone, s32 script) {
  auto *field = (Field *)GSYS_GetField(gsys);
  const u32 here = PlayerState_GetZoneID(GameData_GetPlayerState(gd));
  if (here != (u32)zone || !field) {
    std::fprintf(stderr, "cheat: R:script %d:%d not started: the player is in zone %d\n", zone, script, (int)here);
    // 2 tells the requester that nothing ran, because the player is elsewhere or there is no
    // field. The 1 below means the event was handed over, not that the script has finished.
    return 2;
  }
  GameEvent *event = EventScriptCall_Create(gsys, (u32)script, nullptr, Field_GetHeapID(field));
  GSYS_SetNowEvent(gsys, event);
  std::fprintf(stderr, "cheat: script %d of zone %d started\n", script, zone);
  return 1;
}

// A grid map change to zone a at tile (b, c) facing d.
static void StartWarp(GSYS *gsys, const ZuraRizorCheatQueue &q) {
  // Tiles become fixed-point world units at 0x10000 each, so tile 5 gives 0x50000.
  const VEC_Vec to = {q.b << 16, 0, q.c << 16};
  GameEvent *event = EventMapChange_CreateGridDefault(gsys, (Field *)GSYS_GetField(gsys), (u16)q.a, &to, (u32)q.d);
  GSYS_SetNowEvent(gsys, event);
  std::fprintf(stderr, "cheat: warp to zone %d at %d,%d dir %d\n", q.a, q.b, q.c, q.d);
}

// A warp's phases: 1 started, 2 its event seen, 0 done once no event runs
// and the field fades back in.
static void FollowWarp(GSYS *gsys, ZuraRizorCheatQueue &q, BOOL busy) {
  // Phase 2 keeps an idle moment before the map change shows up from looking like its end. An idle
  // call in phase 1 changes nothing, a busy one sets 2, and the next idle one starts the fade,
  // clears the phase and reports 1.
  if (busy) q.phase = 2;
  if (busy || q.phase != 2) return;
  FieldFadeTCB_Start(gsys, (Field *)GSYS_GetField(gsys), 0, 0, 0);
  q.phase = 0;
  q.result = 1;
}

void PortStory_Cheat(GSYS *gsys) {
  ZuraRizorCheatQueue &q = gZuraRizorCheat;
  const BOOL busy = GSYS_CheckNowEvent(gsys);
  // A warp under way is followed first, since its pending mark was cleared when it started and the
  // test below would return.
  if (q.kind == WARP && q.phase) return FollowWarp(gsys, q, busy);
  GameData *gd = GSYS_GetGameData(gsys);
  if (!q.pending || !gd) return;
  // A script or a warp waits for the running event to end.
  const bool starts = q.kind == SCRIPT || q.kind == WARP;
  // pending stays set here, so the request is tried again on the next call.
  if (starts && busy) return;
  q.pending = 0;
  if (q.kind == SCRIPT) {
    q.result = StartScript(gsys, gd, q.a, q.b);
  } else if (q.kind == WARP) {
    StartWarp(gsys, q);
    // There is no result yet: FollowWarp writes it when the warp is over.
    q.phase = 1;
  } else {
    ActNow(gd, q);
    // 1 means the request was taken, even if the handler logged that nothing was added.
    q.result = 1;
  }
}

}  // namespace QZ_NS
