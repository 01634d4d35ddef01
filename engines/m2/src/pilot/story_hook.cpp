// The pilot's story hook: each field frame it shows the pilot the party, the
// flying move, the clock and the balls, applies the pilot's queued cheat and
// runs the story log over this engine's flags and work values.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/pilot.h"

#include "m2/rtc_cache.h"
#include "m2/pilot_map.h"

#include "m2/bag_save.h"
#include "m2/edition.h"
#include "m2/event_data.h"
#include "m2/event_mapchange.h"
#include "m2/event_work.h"
#include "m2/field_actor.h"
#include "m2/field_transition.h"
#include "m2/field_player.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/scrcmd_state.h"
#include "m2/script_event.h"
#include "m2/services.h"
#include "m2/trainer_card.h"
#include "m2/vsk.h"

namespace QZ_NS {

// Publishes the player's state through the gZuraRizor globals and carries out requests queued in
// gZuraRizorCheat. PortStory_Hook stores the game system, installs PortStory_Fill as the callback
// that collects flags, works and zone lists, refreshes the shown values, advances the queue and
// then runs the story log. The queue comes before the log, so a flag or work changed by a request
// is already in place when the log runs. Most requests finish in one frame, but a warp keeps its
// phase in the queue across several.
enum : u32 {
  PARAM_SPECIES = 5,
  PARAM_MOVE1 = 54,
  PARAM_PP1 = 58,
  MOVE_FLY = 19,
  BALL_LAST = 15,
  BALLS_MAX = 16,
  LIST_MAX = 64,
  SCENES_MAX = 32,
  STARTS_MAX = 16,
  HEADER_ENTRIES_MAX = 16,
  HEADER_ENTRY = 6,
  SCENE_ROW = 6,
  HEADER_KIND_SCENES = 1,
  BG_KIND_HIDDEN_ITEM = 2,
  FORM_RAIL = 1,
  CHEAT_HEAP = 3,
  CHEAT_BALL = 4,
  IDENTITY_RANDOM = 2,
  CHEAT_PP = 15,
  WORK_LAST = 0x41AE,
};
// CHEAT_SCRIPT and CHEAT_WARP start field events and so must wait until none is running;
// CheatApply handles the others at once.
enum : s32 {
  CHEAT_MONEY = 1,
  CHEAT_ITEM = 2,
  CHEAT_VREN = 3,
  CHEAT_BADGE = 4,
  CHEAT_WORK = 5,
  CHEAT_FLAG = 6,
  CHEAT_SCRIPT = 7,
  CHEAT_WARP = 8,
  CHEAT_HEAL = 9,
};

// Kept for PortStory_Fill, whose callback signature carries no game system.
QZ_MACHBSS static GameSystem *sPortStoryGsys;

// Puts the value together byte by byte, low byte first, since the six-byte header entries leave
// their fields unaligned.
static u16 Get16(const u8 *p) { return (u16)(p[0] | p[1] << 8); }
static u32 Get32(const u8 *p) { return (u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 | (u32)p[3] << 24; }

// The zone script's header: scene rows and start scripts, each read only
// while whole inside the zone's entity file.
static void FillHeader(ZuraRizorStoryData *r, EventData *ed) {
  const u8 *at = GetZoneInitScrPointer(ed);
  const u8 *end = ed->file + sizeof ed->file;
  // The pointer is checked against the file's own array before any read, so a zone without a
  // header simply adds no rows.
  if (!at || at < ed->file || at >= end) return;
  for (u32 n = 0; n < HEADER_ENTRIES_MAX && at + HEADER_ENTRY <= end; n++, at += HEADER_ENTRY) {
    const u16 kind = Get16(at);
    // Kind 0 ends the list; the entry limit and the end of the file stop a list that lacks it.
    if (kind == 0) break;
    const u32 value = Get32(at + 2);
    // For the other kinds the value is a script number, of which the low 16 bits are kept.
    if (kind != HEADER_KIND_SCENES) {
      if (r->startCount < (s32)STARTS_MAX) r->starts[r->startCount++] = {kind, value & 0xFFFF};
      continue;
    }
    if (value == 0) continue;
    // A scene table's offset counts from the end of its entry: an entry at byte 12 with value 8
    // points to byte 12 + 6 + 8 = 26.
    const u8 *row = at + HEADER_ENTRY;
    // The offset is compared with the bytes left before it is added, so row never points past the
    // end of the file.
    if ((u64)(end - row) < value) continue;
    for (row += value; row + SCENE_ROW <= end && r->sceneCount < (s32)SCENES_MAX; row += SCENE_ROW) {
      const u16 work = Get16(row);
      // A row is three 16-bit values, and a work number of 0 ends the table.
      if (work == 0) break;
      r->scenes[r->sceneCount++] = {work, Get16(row + 2), Get16(row + 4)};
    }
  }
}

// Each list stops at its own limit, and an absent array leaves its list empty. Entities on rails
// have no grid tile, so they get -1 for both coordinates and a rail mark of 1.
static void FillLists(ZuraRizorStoryData *r, GameData *gd) {
  EventData *ed = GameData_GetEventData(gd);
  for (u32 i = 0; ed->persons && i < ed->personCount && r->personCount < (s32)LIST_MAX; i++) {
    const PersonEntity &p = ed->persons[i];
    const bool rail = p.form == FORM_RAIL;
    r->persons[r->personCount++] = {p.id, p.spawnFlag, p.script, p.eventType, rail ? -1 : (s32)p.x,
                                    rail ? -1 : (s32)p.z, rail ? 1u : 0u};
  }
  for (u32 i = 0; ed->bgs && i < ed->bgCount && r->bgCount < (s32)LIST_MAX; i++) {
    const BGEntity &b = ed->bgs[i];
    const bool rail = b.form == FORM_RAIL;
    // Only hidden items have a flag derived from their script number; the other kinds report 0.
    const u32 flag = b.kind == BG_KIND_HIDDEN_ITEM ? GetHiddenItemEventFlagNoBySCRID(b.script) : 0;
    r->bgs[r->bgCount++] = {b.script, b.kind, flag, rail ? -1 : b.a, rail ? -1 : b.b, rail ? 1u : 0u};
  }
  for (u32 i = 0; ed->triggers && i < ed->triggerCount && r->triggerCount < (s32)LIST_MAX; i++) {
    const ZoneTrigger &t = ed->triggers[i];
    const bool rail = t.form == FORM_RAIL;
    r->triggers[r->triggerCount++] = {t.script,          t.work,         t.value,
                                      t.kind,            rail ? -1 : (s32)t.x, rail ? -1 : (s32)t.z,
                                      rail ? 0u : t.width, rail ? 0u : t.depth, rail ? 1u : 0u};
  }
  FillHeader(r, ed);
  Field *field = GSYS_GetField(sPortStoryGsys);
  FieldPlayer *player = field ? Field_GetPlayer(field) : nullptr;
  FieldActor *self = player ? FieldPlayer_GetActor(player) : nullptr;
  // Without a player there is no actor system to walk, so the live list stays empty while the
  // lists above remain filled.
  if (!self) return;
  FldActSys *sys = GetActorMModelSystem(self);
  FieldActor *actor = nullptr;
  u32 cursor = 0;
  // The limit is tested first, so a full list does not advance the cursor. The player's own actor
  // is left out.
  while (r->liveCount < (s32)LIST_MAX && NextActor(sys, &actor, &cursor))
    if (actor != self) r->live[r->liveCount++] = GetActorUID(actor);
}

// valid drops to 0 first and rises again only once the flags and works are set, so a reader must
// check it before using anything else.
void PortStory_Fill(ZuraRizorStoryData *r, int withLists) {
  r->valid = 0;
  GameData *gd = sPortStoryGsys ? GSYS_GetGameData(sPortStoryGsys) : nullptr;
  EventWork *ew = gd ? GameData_GetEventWork(gd) : nullptr;
  if (!ew) return;
  r->zone = PlayerState_GetZoneID(GameData_GetPlayerState(gd));
  // Flag 0 names no byte: the bits start one byte before flag 8's.
  r->flags = EventWork_GetFlagBytePtr(ew, 8) - 1;
  r->flagCount = EVENTWORK_FLAGS;
  // flags and works point into the live event work and are not copies, so later changes show
  // through them.
  r->works = EventWork_GetWkPtr(ew, EVENTWORK_WORK_FIRST);
  r->workCount = EVENTWORK_WORKS;
  std::memset(r->tempFlags, 0, sizeof r->tempFlags);
  // Temporary flags are gathered one by one into a bit array of their own: index 10 lands in byte
  // 1, bit 2.
  for (u32 i = 0; i < EVENTWORK_TEMP_COUNT; i++)
    if (EventWork_FlagGet(ew, EVENTWORK_TEMP_FIRST + i)) r->tempFlags[i / 8] |= (u8)(1u << (i % 8));
  r->valid = 1;
  // The counts are cleared even when no lists are wanted, so entries from an earlier fill are not
  // taken for current ones.
  r->personCount = r->liveCount = r->bgCount = r->triggerCount = r->sceneCount = r->startCount = 0;
  if (withLists && GameData_GetEventData(gd)) FillLists(r, gd);
}

// ---------------------------------------------------------------- cheats

static TrainerGameInfo *Card(GameData *gd) { return getTrainerCardData_wrapper(GameData_GetSaveControl(gd)); }

// Reads a as the species, b as the level, c = 1 as a wish to lead the party, and d above 0 as the
// first move.
static void CheatVren(GameData *gd, const ZuraRizorCheatQueue &q) {
  VoskParty *party = GameData_GetParty(gd);
  BoxVskRequest req{};
  req.heap = CHEAT_HEAP;
  req.species = (u16)q.a;
  req.level = (u16)q.b;
  req.abilityMode = req.genderMode = req.rareMode = IDENTITY_RANDOM;
  req.ball = CHEAT_BALL;
  const BOOL added = addVskToParty(gd, &req);
  const u32 count = VoskParty_GetVskCount(party);
  if (added && q.d > 0) {
    // A new member joins at the end, so the last index is the one just added. The move and its PP
    // are written together, since the PP set before belongs to the replaced move.
    PartyVsk *last = VoskParty_GetVsk(party, count - 1);
    const u32 move = (u32)q.d, pp = CHEAT_PP;
    VoskParty_SetParam(last, PARAM_MOVE1, &move);
    VoskParty_SetParam(last, PARAM_PP1, &pp);
  }
  // With a single member there is nothing to swap; it leads already.
  if (added && q.c == 1 && count > 1) VoskParty_SwapVsks(party, 0, count - 1, CHEAT_HEAP);
  std::fprintf(stderr, "cheat: vren %d level %d %s, party %u%s%s\n", q.a, q.b,
               added ? "added" : "NOT added (party full)", count, added && q.c == 1 ? " (lead)" : "",
               added && q.d > 0 ? " (move 1 set)" : "");
}

static void CheatApply(GameData *gd, const ZuraRizorCheatQueue &q) {
  EventWork *ew = GameData_GetEventWork(gd);
  switch (q.kind) {
    case CHEAT_MONEY: {
      TrainerGameInfo *card = Card(gd);
      // The card offers only adding and subtracting, so the whole sum is taken away before the
      // wanted one is added. The message reads the total back.
      subCashFromTotal(card, getCash(card));
      addCashToTotal(card, (u32)q.a);
      std::fprintf(stderr, "cheat: money set to %u\n", getCash(card));
      break;
    }
    case CHEAT_ITEM: {
      BagSaveData *bag = GameData_GetBag(gd);
      const BOOL added = BagSave_AddItem(bag, (u16)q.a, (u16)q.b);
      std::fprintf(stderr, "cheat: item %d x%d %s, bag holds %u\n", q.a, q.b, added ? "added" : "NOT added",
                   BagSave_GetItemCountByID(bag, (u16)q.a));
      break;
    }
    case CHEAT_VREN: CheatVren(gd, q); break;
    case CHEAT_BADGE: {
      TrainerGameInfo *card = Card(gd);
      addBadge(card, (u32)q.a);
      std::fprintf(stderr, "cheat: badge %d added, badges %u\n", q.a, getBadgeCount(card));
      break;
    }
    case CHEAT_WORK:
      // The value is written through a raw pointer, so the number must lie within the range of
      // works first.
      if (q.a >= (s32)EVENTWORK_WORK_FIRST && q.a <= (s32)WORK_LAST) {
        u16 *w = EventWork_GetWkPtr(ew, (u32)q.a);
        const u32 was = *w;
        *w = (u16)q.b;
        std::fprintf(stderr, "cheat: work 0x%x was %u, set to %d\n", q.a, was, q.b);
      } else {
        std::fprintf(stderr, "cheat: work 0x%x is out of range\n", q.a);
      }
      break;
    case CHEAT_FLAG: {
      const int was = EventWork_FlagGet(ew, (u32)q.a) ? 1 : 0;
      // Any nonzero b sets the flag; 0 clears it.
      if (q.b) EventWork_FlagSet(ew, (u32)q.a);
      else EventWork_FlagReset(ew, (u32)q.a);
      std::fprintf(stderr, "cheat: flag 0x%x was %d, set to %d\n", q.a, was, q.b);
      break;
    }
    case CHEAT_HEAL:
      VoskParty_RecoverAll(GameData_GetParty(gd));
      std::fprintf(stderr, "cheat: party healed (HP, status, PP), party %u\n",
                   VoskParty_GetVskCount(GameData_GetParty(gd)));
      break;
    default: break;
  }
}

// Advances the queue by at most one action a frame. result becomes 1 when a request is done, or
// started in the case of a script, and 2 when a script is refused.
void PortStory_Cheat(GameSystem *gsys) {
  ZuraRizorCheatQueue &q = gZuraRizorCheat;
  const BOOL busy = GSYS_CheckNowEvent(gsys);
  Field *field = GSYS_GetField(gsys);
  // A warp under way is looked after before pending is read, so a new request waits until the warp
  // has ended.
  if (q.kind == CHEAT_WARP && q.phase != 0) {
    // Phase 1 means the map change was handed over, phase 2 that it has been seen running. Only an
    // idle frame after phase 2 counts as the end; an idle frame still in phase 1 just waits.
    if (busy) {
      q.phase = 2;
    } else if (q.phase == 2) {
      // The field is fetched anew each frame, so the fade is started with the one present after
      // the map change, not the one the warp left.
      FieldFadeTCB_Start(gsys, field, 0, 0, 0);
      q.phase = 0;
      q.result = 1;
    }
    return;
  }
  if (!q.pending) return;
  GameData *gd = GSYS_GetGameData(gsys);
  if (!gd) return;
  if (q.kind == CHEAT_SCRIPT || q.kind == CHEAT_WARP) {
    // pending is still set here, so the request is tried again next frame until the running event
    // ends.
    if (busy) return;
    q.pending = 0;
    const u32 zone = PlayerState_GetZoneID(GameData_GetPlayerState(gd));
    if (q.kind == CHEAT_SCRIPT) {
      // A script number has meaning only within its own zone, so a request made for another zone
      // is refused and not run against the wrong scripts.
      if (zone != (u32)q.a) {
        std::fprintf(stderr, "cheat: R:script %d:%d refused: the player is in zone %u\n", q.a, q.b, zone);
        q.result = 2;
        return;
      }
      GSYS_SetNowEvent(gsys, EventScriptCall_Create(gsys, (u32)q.b, nullptr));
      std::fprintf(stderr, "cheat: script %d of zone %d started\n", q.b, q.a);
      q.result = 1;
      return;
    }
    // Whole tiles become 16.16 fixed point: tile 5 is 0x50000. The height is given as 0.
    const VEC_Vec pos = {q.b << 16, 0, q.c << 16};
    GSYS_SetNowEvent(gsys, EventMapChange_CreateGridDefault(gsys, field, (u32)q.a, &pos, (u32)q.d));
    std::fprintf(stderr, "cheat: warp to zone %d at %d,%d dir %d\n", q.a, q.b, q.c, q.d);
    q.phase = 1;
    return;
  }
  // Cleared before the request is applied, so it runs once and not on every frame.
  q.pending = 0;
  CheatApply(gd, q);
  q.result = 1;
}

// ---------------------------------------------------------------- the hook

static void ShowParty(GameData *gd) {
  VoskParty *party = GameData_GetParty(gd);
  const u32 count = party ? VoskParty_GetVskCount(party) : 0;
  gZuraRizorPartyCount = (s32)count;
  gZuraRizorFlySlot = -1;
  for (u32 m = 0; m < 6; m++) {
    // All six entries are written even for a smaller party, so a member that has left does not
    // linger in the slots past count.
    PartyVsk *v = m < count ? VoskParty_GetVsk(party, m) : nullptr;
    ZuraRizorPartyEntry &e = gZuraRizorParty[m];
    e.species = v ? (s32)VoskParty_GetParam(v, PARAM_SPECIES, nullptr) : 0;
    for (u32 k = 0; k < 4; k++) e.moves[k] = v ? (s32)VoskParty_GetParam(v, PARAM_MOVE1 + k, nullptr) : 0;
  }
  // Uses the entries filled just above and takes the first member, then its first slot, that holds
  // the move. gZuraRizorFlyMove has meaning only while gZuraRizorFlySlot is not -1.
  for (u32 m = 0; m < count && m < 6 && gZuraRizorFlySlot < 0; m++)
    for (u32 k = 0; k < 4; k++)
      if (gZuraRizorParty[m].moves[k] == (s32)MOVE_FLY) {
        gZuraRizorFlySlot = (s32)m;
        gZuraRizorFlyMove = (s32)k;
        break;
      }
}

// Runs only while gZuraRizorCatch is set; otherwise the list keeps its old content. The list ends
// with a 0, so no balls means a 0 in the first place.
static void ShowBalls(GameData *gd) {
  if (!gZuraRizorCatch) return;
  BagSaveData *bag = GameData_GetBag(gd);
  u32 capacity = 0;
  const BagItem *items = bag ? BagSave_GetPocketItems(bag, 0, &capacity) : nullptr;
  s32 n = 0;
  // An item slot counts only with an id from 1 to 15 and a quantity above 0, which passes over
  // empty slots and other items in the pocket.
  for (u32 i = 0; items && i < capacity && n < (s32)BALLS_MAX; i++)
    if (items[i].id >= 1 && items[i].id <= BALL_LAST && items[i].quantity > 0) gZuraRizorBalls[n++] = items[i].id;
  gZuraRizorBalls[n] = 0;
}

// Expected once per field frame. The game system is stored before the callback is installed,
// because PortStory_Fill reads it.
void PortStory_Hook(GameSystem *gsys) {
  sPortStoryGsys = gsys;
  gZuraRizorStoryFill = PortStory_Fill;
  GameData *gd = GSYS_GetGameData(gsys);
  // Without game data the shown values keep their last contents, while the queue and the story log
  // still run.
  if (gd) {
    ShowParty(gd);
    ::RTC_Date date;
    ::RTC_Time time;
    RTC_GetCachedDateTime(&date, &time);
    gZuraRizorClock = ZuraRizorClockProbe{(s32)date.month, (s32)date.day, (s32)time.hour, (s32)(Season_GetRealTime() & 0xFF)};
    ShowBalls(gd);
  }
  PortStory_Cheat(gsys);
  ZuraRizorStory_Frame(kEditionLabel);
}

}  // namespace QZ_NS
