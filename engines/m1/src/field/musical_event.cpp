// The musical event: the hall, the dressing room, the stage and the show,
// the photo, the audience's gifts and the records of one show.
#include "m1/musical_event.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "fx/fx_vec.h"

#include "m1/actor_save.h"
#include "m1/event_mapchange.h"
#include "m1/field_event_check.h"
#include "m1/field_snd_event.h"
#include "m1/font.h"
#include "m1/game_beacon_sys.h"
#include "m1/game_data.h"
#include "m1/game_services.h"
#include "m1/main.h"
#include "m1/misc_save.h"
#include "m1/msgdata.h"
#include "m1/musical_save.h"
#include "m1/player_info.h"
#include "m1/record.h"
#include "m1/rtc_cache.h"
#include "m1/strbuf.h"
#include "m1/vsk.h"
#include "m1/wordset.h"

namespace QZ_NS {

namespace {

// Runs one musical as a game event, from the dressing room through the stage, photo and gifts back
// to the hall. MusicalEvent_Create fills the shared work and picks the first state;
// MusicalEvent_Callback then does one state's work per call, chaining field events and scripts or
// queuing a proc and waiting for it. The performer made before dressing goes onto the stage, whose
// totals feed the photo, the ranking, the gifts and the records, in that order. A linked show
// first exchanges players and programme, and a network error leads to a separate way back to the
// hall. Both ways release the work before the warp.
enum : u32 {
  HEAP_WORK = 4,
  HEAP_PARENT = 1,
  SCRIPT_HEAP = 21,
  MSG_ARCHIVE = 2,
  MSG_NPC_OWNERS = 76,
  MSG_NPC_VOSKS = 77,
  P_NICKNAME = 115,
  NAME_CHARS = 11,
  FRIENDSHIP_MUSICAL = 6,
  REC_SHOWS = 114,
  REC_WINS = 115,
  REC_LINKED_SHOWS = 116,
  REC_LINKED_WINS = 117,
  REC_POINTS = 118,
  SCRIPT_DRESSING = 3,
  SCRIPT_STAGE = 4,
  SCRIPT_AFTER = 5,
  SCRIPT_HALL = 10444,
  SCRIPT_HALL_NET_ERROR = 10445,
  SHOT_EDITION = 21,
  NO_ENTRY = 10,
  POINTS_CAP = 255,
  CLASS_LINKED_MALE = 1,
  CLASS_LINKED_FEMALE = 4,
  NPC_NAME_CHARS = 8,
  SHUFFLE_PASSES = 10,
};

} // namespace

// The score each gift count needs: ten gifts at entry 0's, one at entry 9's.
QZ_MACHDATA static u16 sGiftThresholds[MUSICAL_GIFT_THRESHOLDS];
QZ_ASSET(QZ_GAME_CODE, "musical_event_sGiftThresholds", sGiftThresholds, "u16")
// The props the audience may hand out, by the programme's prop list.
QZ_MACHDATA static u8 sGiftProps[MUSICAL_GIFT_LISTS][MUSICAL_GIFT_LIST_PROPS];
QZ_ASSET(QZ_GAME_CODE, "musical_event_sGiftProps", sGiftProps, "u8*40")

namespace {

// A creator that returns null adds nothing to the chain, and the caller's state still moves on.
void Chain(GameEvent *event, GameEvent *next) {
  if (next) GameEvent_ChainNext(event, next);
}
// Tells whether the queued proc has ended. States 4, 6 and 8 wait on this before they use what the
// proc leaves in the shared work.
BOOL Idle(MusicalEventWork *w) { return GSYS_GetProcMgrState(w->gsys) == 0; }

// Null covers a stage not yet created, a position out of range and an empty place, so callers need
// just one test.
MusicalPerformer *At(MusicalEventWork *w, u32 position) {
  return w->stage && position < MUSICAL_POSITIONS ? w->stage->performers[position] : nullptr;
}
// Keeps the low byte of the total, so 260 compares as 4 here while MusicalEvent_GetPoints reports
// 255 for it. The photo's winners and the ranking use this value.
u32 Low8Total(MusicalEventWork *w, u32 position) {
  const MusicalPerformer *v = At(w, position);
  return v ? (u8)v->totalPoints : 0u;
}

// Both parts are needed: helpers that go through this test treat mode 1 without a comm as having
// no linked players.
BOOL Linked(MusicalEventWork *w) { return w->mode == 1 && w->comm; }
// The linked player of the entry, none for a computer performer.
PlayerInfo *LinkedInfo(MusicalEventWork *w, u32 entry) {
  return Linked(w) ? MusComm_GetPlayerInfo(w->comm, entry) : nullptr;
}
// The trainer on the position: the player's own or a linked player's.
PlayerInfo *OwnerInfo(MusicalEventWork *w, u32 position) {
  // The own position is answered from the game data before the link is asked. A null result is how
  // callers recognise a computer performer.
  if (position == w->ownPos) return (PlayerInfo *)GetGameDataPlayerInfo(w->gameData);
  return LinkedInfo(w, MusicalEvent_GetEntryIndex(w, position));
}
// Goes from stage position to entry, then from entry to the count of computer performers before
// it.
u32 NpcOf(MusicalEventWork *w, u32 position) {
  return MusicalEvent_GetNpcIndex(w, MusicalEvent_GetEntryIndex(w, position));
}

QJL_StrBuf *NpcName(MusicalEventWork *w, u32 file, u32 position, HeapID heap) {
  // The buffer is cleared at once, so a missing programme or message file yields an empty name
  // instead of null. The caller frees it in each case.
  QJL_StrBuf *name = QJL_StrBufCreate(NAME_CHARS * 2, heap);
  QJL_StrBufClear(name);
  if (!w->program) return name;
  if (QJL_MsgData *msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE, file, heap)) {
    QJL_MsgDataLoadStrbuf(msg, MusicalProgram_GetNpcNameMsg(w->program, NpcOf(w, position)), name);
    QJL_MsgDataFree(msg);
  }
  return name;
}

// Leaving the field for an application: the music pushed, the field closed,
// a fanfare played out.
BOOL LeaveField(GameEvent *event, MusicalEventWork *w) {
  // Each call performs one step and returns FALSE; the fifth call returns TRUE. subState is left
  // at 4 then, so the caller must set it back to 0 before another sequence uses it.
  switch (w->subState) {
  case 0: break;
  case 1: Chain(event, EventBGMPushWait_Create(w->gsys, 30)); break;
  case 2: Chain(event, CreateFieldCloseEvent(w->gsys, GSYS_GetField(w->gsys))); break;
  case 3: Chain(event, EventWaitFieldSound_Create(w->gsys)); break;
  default: return TRUE;
  }
  w->subState++;
  return FALSE;
}

// Back from it: the music popped with a fade, the field opened.
BOOL ReturnToField(GameEvent *event, MusicalEventWork *w) {
  // Follows the same protocol as LeaveField, including the caller's reset of subState. The fade is
  // waited for after the field has been opened.
  switch (w->subState) {
  case 0: Chain(event, EventBGMPop_CreateEx(w->gsys, 0, 60)); break;
  case 1: Chain(event, EventFieldOpen_CreateHeadless(w->gsys)); break;
  case 2: break;
  case 3: Chain(event, EventBGMFadeWait_Create(w->gsys)); break;
  default: return TRUE;
  }
  w->subState++;
  return FALSE;
}

void CallScript(GameEvent *event, MusicalEventWork *w, u32 script) {
  Chain(event, EventScriptCall_Create(w->gsys, script, nullptr, SCRIPT_HEAP));
}

void WarpToDressingRoom(GameEvent *event, MusicalEventWork *w) {
  // Coordinates have 12 fractional bits, so each position lies 32 units further along x: position
  // 3 gives 96. ownPos must be settled before this runs.
  const VEC_Vec at = {(s32)(w->ownPos * (32 << 12)), 0, 0};
  Chain(event, EventMapChange_CreateGridDefault(w->gsys, (Field *)GSYS_GetField(w->gsys), MUSICAL_ZONE_DRESSING_ROOM,
                                                &at, 0));
}
void WarpToHall(GameEvent *event, MusicalEventWork *w) {
  const VEC_Vec at = {0, 0, 0};
  Chain(event, EventMapChange_CreateGridDefault(w->gsys, (Field *)GSYS_GetField(w->gsys), MUSICAL_ZONE_HALL, &at, 1));
}

// Swaps each slot with a randomly drawn one, possibly itself. Since it only swaps, the array stays
// a permutation and no value is lost or doubled.
void Shuffle(u8 *order, u32 n, u32 passes) {
  for (u32 pass = 0; pass < passes; pass++)
    for (u32 j = 0; j < n; j++) {
      const u32 k = QJL_RandomLCAlt(n);
      const u8 t = order[j];
      order[j] = order[k];
      order[k] = t;
    }
}

void FillShotPerformer(MusicalEventWork *w, u32 position, MusicalShotPerformer *out) {
  // Every slot is first marked empty, because the equip loop below writes just the slots in use
  // and an absent performer returns early.
  for (MusicalShotProp &p : out->props) p = {MUSICAL_NO_PROP, 0, NO_ENTRY, {0, 0, 0}};
  const MusicalPerformer *v = At(w, position);
  if (!v) return;
  out->species = v->species;
  // Packs sex into bits 0-1, rare into bit 2 and form into bits 3-7: sex 1, rare 1, form 2 gives 1
  // + 4 + 16 = 21.
  out->look = (u8)((v->sex & 3) | (v->rare & 1) << 2 | (v->form & 0x1F) << 3);
  out->personality = v->personality;
  if (PlayerInfo *info = OwnerInfo(w, position)) {
    // Copies raw bytes from the start of the player info, so this relies on the name being the
    // first thing in that structure.
    std::memcpy(out->ownerName, info, sizeof out->ownerName);
  } else {
    QJL_StrBuf *name = NpcName(w, MSG_NPC_OWNERS, position, HEAP_WORK);
    QJL_StrBufStoreString(name, out->ownerName, NPC_NAME_CHARS);
    QJL_StrBufFree(name);
  }
  for (u32 e = 0; e < MUSICAL_PERFORMER_EQUIPS; e++) {
    const MusicalEquip &q = v->equips[e];
    // The slot is the equip position's byte: one past the eight is dropped.
    if (q.prop == MUSICAL_NO_PROP || q.position >= MUSICAL_SHOT_PROPS) continue;
    // The slot comes from the equip's position, not its index, which is stored beside it. If two
    // equips share a position, the later one replaces the earlier.
    out->props[q.position] = {q.prop, q.value, (u8)e, {0, 0, 0}};
  }
}

} // namespace

// ---------------------------------------------------------------- queries

QJL_StrBuf *MusicalEvent_GetProgramTitle(MusicalEventWork *w, HeapID heap) {
  // The caller frees the result on either path. The heap argument matters only for the blank title
  // made when no message data is loaded.
  if (w->system && w->system->message) return QJL_MsgDataLoadStrbufNew(w->system->message, 0);
  QJL_StrBuf *title = QJL_StrBufCreate(MUSICAL_SHOT_TITLE_CHARS + 1, heap);
  QJL_StrBufClear(title);
  return title;
}

// Inverts entryOrder: with {2, 0, 3, 1}, position 3 belongs to entry 2. A position that is not
// found also gives 0, the same as entry 0.
u32 MusicalEvent_GetEntryIndex(MusicalEventWork *w, u32 position) {
  for (u32 e = 0; e < MUSICAL_POSITIONS; e++)
    if (w->entryOrder[e] == position) return e;
  return 0;
}

// Numbers the computer performers in entry order, matching the order in which
// MusicalEvent_CreateStageParam places them. Alone, entry 0 is the player, so entry 3 gives 2.
// Linked, entries below the given one without a player are counted: with players at entries 0 and
// 1, entry 3 gives 1.
u32 MusicalEvent_GetNpcIndex(MusicalEventWork *w, u32 entries) {
  if (w->mode != 1) return entries > 1 ? entries - 1 : 0;
  u32 n = 0;
  for (u32 e = 0; e < entries && e < MUSICAL_POSITIONS; e++)
    if (!LinkedInfo(w, e)) n++;
  return n;
}

u32 MusicalEvent_GetPlayerPos(MusicalEventWork *w) { return w->ownPos; }

u32 MusicalEvent_GetTopPropKind(MusicalEventWork *w) { return w->program ? MusicalProgram_GetTopKind(w->program) : 0; }

u32 MusicalEvent_GetPoints(MusicalEventWork *w, u32 position) {
  const MusicalPerformer *v = At(w, position);
  return v ? (v->totalPoints > POINTS_CAP ? (u32)POINTS_CAP : v->totalPoints) : 0u;
}

// Works on the raw totals, so the result can exceed POINTS_CAP, unlike MusicalEvent_GetPoints.
// Without performers it is 0.
u32 MusicalEvent_GetMaxPoints(MusicalEventWork *w) {
  u32 best = 0;
  for (u32 p = 0; p < MUSICAL_POSITIONS; p++)
    if (const MusicalPerformer *v = At(w, p); v && v->totalPoints > best) best = v->totalPoints;
  return best;
}

// The search starts from POINTS_CAP, so the result is at most 255, even if every total is higher
// or the stage is empty.
u32 MusicalEvent_GetMinPoints(MusicalEventWork *w) {
  u32 least = POINTS_CAP;
  for (u32 p = 0; p < MUSICAL_POSITIONS; p++)
    if (const MusicalPerformer *v = At(w, p); v && v->totalPoints < least) least = v->totalPoints;
  return least;
}

// The ranking is filled by MusicalEvent_TakeShot; before that it still holds the zeros set at
// creation.
u32 MusicalEvent_GetPosAtRank(MusicalEventWork *w, u32 rank) { return rank < MUSICAL_POSITIONS ? w->ranking[rank] : 0; }

u32 MusicalEvent_GetBestPropKind(MusicalEventWork *w, u32 position) {
  const MusicalPerformer *v = At(w, position);
  if (!v) return MUSICAL_BEST_KIND_TIE;
  u32 best = 0;
  // Finds the first highest kind; the second loop then looks for another kind with equal points.
  // Points 5, 9, 2, 9 give a tie, and so do all zeros.
  for (u32 k = 1; k < MUSICAL_KINDS; k++)
    if (v->kindPoints[k] > v->kindPoints[best]) best = k;
  for (u32 k = 0; k < MUSICAL_KINDS; k++)
    if (k != best && v->kindPoints[k] == v->kindPoints[best]) return MUSICAL_BEST_KIND_TIE;
  return best;
}

u32 MusicalEvent_GetOwnerTrainerClass(MusicalEventWork *w, u32 position) {
  // The own position gives 0, and so does a computer performer while there is no programme.
  if (position == w->ownPos) return 0;
  if (PlayerInfo *info = LinkedInfo(w, MusicalEvent_GetEntryIndex(w, position)))
    return getTrainerGender(info) ? CLASS_LINKED_FEMALE : CLASS_LINKED_MALE;
  return w->program ? MusicalProgram_GetNpcTrainerClass(w->program, NpcOf(w, position)) : 0;
}

// A computer owner has no player info, so the name comes from the message file and the gender
// stays 0. The name buffer is freed here whichever way it was made.
void MusicalEvent_WordSetOwnerName(MusicalEventWork *w, u32 position, QJL_WordSet *set, u32 slot) {
  QJL_StrBuf *name;
  u32 gender = 0;
  if (PlayerInfo *info = OwnerInfo(w, position)) {
    name = copyTrainerNameToNewStrbuf(info, HEAP_WORK);
    gender = getTrainerGender(info);
  } else {
    name = NpcName(w, MSG_NPC_OWNERS, position, HEAP_WORK);
  }
  QJL_WordSetSetStrbuf(set, slot, name, gender, TRUE);
  QJL_StrBufFree(name);
}

void MusicalEvent_WordSetVoskName(MusicalEventWork *w, u32 position, QJL_WordSet *set, u32 slot) {
  QJL_StrBuf *name;
  if (position == w->ownPos) {
    name = QJL_StrBufCreate(NAME_CHARS * 2, HEAP_WORK);
    VoskParty_GetParam(w->creature, P_NICKNAME, name);
  } else if (LinkedInfo(w, MusicalEvent_GetEntryIndex(w, position))) {
    name = QJL_StrBufCreate(NAME_CHARS * 2, HEAP_WORK);
    QJL_StrBufClear(name);
    // The buffer was cleared above, so a linked player whose creature is not available gets an
    // empty name.
    if (BoxVsk *c = MusComm_GetPlayerVsk(w->comm, MusicalEvent_GetEntryIndex(w, position)))
      QVL_VskGetParam(c, P_NICKNAME, name);
  } else {
    name = NpcName(w, MSG_NPC_VOSKS, position, HEAP_WORK);
  }
  QJL_WordSetSetStrbuf(set, slot, name, 0, TRUE);
  QJL_StrBufFree(name);
}

BOOL MusicalEvent_IsNetError(MusicalEventWork *w) { return w->netError != 0; }

void MusicalEvent_CheckNetError(MusicalEventWork *w) {
  // The flag latches: nothing in the event clears it once set, so a state can act on it much
  // later. Unlinked shows do not poll the network.
  if (w->mode == 1 && !w->netError && QJL_NetErrCheck()) w->netError = 1;
}

// ---------------------------------------------------------------- performers

void MusicalEvent_InitVosk(MusicalEventWork *w) {
  // Must run before the dress-up parameter is created and before MusicalEvent_SendVosk, as both
  // use w->performer.
  w->performer = MusicalSystem_InitVoskFromVsk(w->creature, HEAP_WORK);
  if (Linked(w)) MusComm_BeginProgramTiming(w->comm);
}

void MusicalEvent_CreateDressUpParam(MusicalEventWork *w) {
  w->dressUp = MusicalDressUpParam_Create(HEAP_WORK, w->performer, w->save);
  w->dressUp->comm = w->comm;
}

void MusicalEvent_SendVosk(MusicalEventWork *w) {
  if (Linked(w)) MusComm_BeginSendVosk(w->comm, w->performer);
}

void MusicalEvent_SetReceivedProgram(MusicalEventWork *w) {
  // Only the parent already has a programme here; other machines create one with 0 points. The
  // received points and computer performers are then unpacked on every machine, the parent
  // included, so all work from the same data.
  if (!w->program) w->program = MusicalProgram_Create(HEAP_WORK, w->system, 0);
  MusicalProgram_UnpackPoints(w->program, MusComm_GetProgramPoints(w->comm));
  MusicalProgram_UnpackNpcs(w->program, MusComm_GetProgramNpcs(w->comm));
}

void MusicalEvent_CreateStageParam(MusicalEventWork *w) {
  w->stage = MusicalStageParam_Create(HEAP_WORK, w->comm);
  if (w->mode == 1) {
    u32 c = 0;
    for (u32 e = 0; e < MUSICAL_POSITIONS; e++) {
      const u32 p = w->entryOrder[e];
      // A position without a received performer is filled by the next computer performer. c
      // advances just for those, so their numbers have no gaps.
      if (MusicalPerformer *v = w->comm ? MusComm_GetVoskByPos(w->comm, p) : nullptr)
        MusicalStageParam_SetCommVosk(w->stage, p, v);
      else
        MusicalProgram_PutNpcOnStage(w->program, w->stage, p, c++, HEAP_WORK);
    }
  } else {
    // Entry 0 is the player, so entries 1 and up take computer performers from 0, which agrees
    // with MusicalEvent_GetNpcIndex.
    MusicalStageParam_SetPlayerVosk(w->stage, w->entryOrder[0], w->performer);
    for (u32 e = 1; e < MUSICAL_POSITIONS; e++)
      MusicalProgram_PutNpcOnStage(w->program, w->stage, w->entryOrder[e], e - 1, HEAP_WORK);
  }
  w->stage->system = w->system;
  w->stage->program = w->program;
  // Comes last because it is handed the stage, which by now has its performers and programme set.
  MusicalProgram_CalcPoints(HEAP_WORK, w->program, w->stage);
}

// ---------------------------------------------------------------- after the show

void MusicalEvent_AddLikedPropPoints(MusicalEventWork *w) {
  if (Linked(w)) {
    for (u32 i = 0; i < MUSICAL_POSITIONS; i++) {
      MusicalPerformer *v = At(w, i);
      // Each linked player can mark two equips. Testing v in the loop condition skips positions
      // without a performer.
      for (u32 j = 0; v && j < 2; j++) {
        const u8 s = MusComm_GetPlayerEquip(w->comm, i, j);
        if (s < MUSICAL_PERFORMER_EQUIPS) v->appeal[s] = 1;  // 255 none; a peer's byte past the nine too
      }
    }
  }
  MusItemData *items = MusItemData_Init(HEAP_WORK);
  for (u32 p = 0; p < MUSICAL_POSITIONS; p++) {
    MusicalPerformer *v = At(w, p);
    for (u32 e = 0; v && e < MUSICAL_PERFORMER_EQUIPS; e++) {
      // Points go to an equip that was marked as appealing and really holds a prop.
      if (!v->appeal[e] || v->equips[e].prop == MUSICAL_NO_PROP) continue;
      const u32 kind = MusItemData_GetKind(items, v->equips[e].prop);
      // Adds onto the stage total in place, so a second call would count the same props again. It
      // has to run before the photo and ranking read the totals.
      v->totalPoints = (u16)(v->totalPoints + MusicalProgram_GetPropPoints(w->program, kind));
    }
  }
  MusItemData_Free(items);
}

void MusicalEvent_TakeShot(MusicalEventWork *w) {
  auto *show = (MusicalShowParam *)QJL_HeapAllocate(HEAP_WORK, sizeof(MusicalShowParam), TRUE, __FILE_NAME__, __LINE__);
  auto *shot = (MusicalShot *)QJL_HeapAllocate(HEAP_WORK, sizeof(MusicalShot), TRUE, __FILE_NAME__, __LINE__);
  // The photo is reached through show from here on, and MusicalEvent_Release frees both.
  show->shot = shot;
  w->show = show;
  RTC_Date date;
  RTC_GetCachedDate(&date);
  u32 m = 0, winners = 0;
  for (u32 p = 0; p < MUSICAL_POSITIONS; p++) {
    const u32 total = Low8Total(w, p);
    // A new highest total empties the winner mask, and an equal one adds its bit. Totals 40, 70,
    // 70, 10 leave bits 1 and 2 set, mask 6; if all totals are 0, every position counts as a
    // winner.
    if (total > m) {
      m = total;
      winners = 0;
    }
    if (total == m) winners |= 1u << p;
  }
  const u32 base = w->program ? MusicalProgram_GetBaseProgramId(w->program) : 0;
  // Bit layout: programme 0-4, winners 5-8, year 9-15, month 16-20, day 21-26, own position 27-28.
  // Programme 3 with winner mask 6 gives 3 + 192 = 195 in the low nine bits.
  shot->header = (base & 0x1F) | (winners & 0xF) << 5 | (date.year & 0x7F) << 9 | (date.month & 0x1F) << 16 |
                 (date.day & 0x3F) << 21 | (w->ownPos & 3u) << 27;
  QJL_StrBuf *title = MusicalEvent_GetProgramTitle(w, HEAP_WORK);
  QJL_StrBufStoreString(title, shot->title, MUSICAL_SHOT_TITLE_CHARS);
  QJL_StrBufFree(title);
  shot->trailer[0] = SHOT_EDITION;
  shot->trailer[1] = 1;
  for (u32 p = 0; p < MUSICAL_POSITIONS; p++) FillShotPerformer(w, p, &shot->performers[p]);
  show->state = 1;
  show->save = w->musicalSave;
  show->comm = w->comm;
  // Highest first; equal totals keep the lower position first.
  for (u32 p = 0; p < MUSICAL_POSITIONS; p++) w->ranking[p] = (u8)p;
  // A bubble sort whose strict comparison leaves equal totals alone. Totals 10, 40, 40, 5 give the
  // ranking 1, 2, 0, 3.
  for (u32 pass = 0; pass + 1 < MUSICAL_POSITIONS; pass++)
    for (u32 i = 0; i + 1 < MUSICAL_POSITIONS - pass; i++)
      if (Low8Total(w, w->ranking[i + 1]) > Low8Total(w, w->ranking[i])) {
        const u8 t = w->ranking[i];
        w->ranking[i] = w->ranking[i + 1];
        w->ranking[i + 1] = t;
      }
}

void MusicalEvent_DrawAudienceGifts(MusicalEventWork *w) {
  MusicalSave *save = w->musicalSave;
  // All slots are emptied first, so gifts from an earlier show do not remain when fewer are drawn
  // this time.
  for (u32 i = 0; i < MUSICAL_GIFTS; i++) {
    u8 *g = MusicalSave_GetAudienceGift(save, i);
    g[0] = MUSICAL_GIFT_KIND_NONE;
    g[1] = 0;
    g[2] = 0;
  }
  const u32 own = MusicalEvent_GetPoints(w, w->ownPos);
  u32 score = 0;
  if (w->mode != 1) {
    // The saved total does not yet include this show, so its points are added here. This must
    // happen before MusicalEvent_RecordShow, which adds them to the save; otherwise they would
    // count twice.
    score = MusicalSave_GetTotalPoints(save) + own;
  } else {
    for (u32 p = 0; p < MUSICAL_POSITIONS; p++) {
      // Computer performers do not add to a linked show's score; each linked player brings the
      // first value of the musical id plus the points of this show.
      if (!w->comm || !MusComm_GetVoskByPos(w->comm, p)) continue;
      const u16 *id = MusComm_GetPlayerMusicalId(w->comm, MusicalEvent_GetEntryIndex(w, p));
      score += (id ? id[0] : 0u) + MusicalEvent_GetPoints(w, p);
    }
  }
  u32 count = 0;
  // Relies on thresholds running from high to low: the first one reached sets the count, so entry
  // 3 gives 10 - 3 = 7 gifts. If none is reached the count stays 0.
  for (u32 i = 0; i < MUSICAL_GIFT_THRESHOLDS; i++)
    if (score >= sGiftThresholds[i]) {
      count = MUSICAL_GIFT_THRESHOLDS - i;
      break;
    }
  u8 candidates[MUSICAL_GIFT_LIST_PROPS];
  u32 left = 0;
  // Without a programme the list number is one past the last list, so the test below leaves the
  // candidates empty.
  const u32 list = w->program ? MusicalProgram_GetPropList(w->program) : (u32)MUSICAL_GIFT_LISTS;
  if (list < MUSICAL_GIFT_LISTS)
    for (u8 prop : sGiftProps[list])
      if (!MusicalSave_HasProp(save, prop)) candidates[left++] = prop;
  u8 order[MUSICAL_GIFTS];
  for (u32 i = 0; i < MUSICAL_GIFTS; i++) order[i] = (u8)i;
  // Taking slots from the front of a shuffled order scatters the gifts without using a slot twice.
  Shuffle(order, MUSICAL_GIFTS, SHUFFLE_PASSES);
  const u32 kind = MusicalEvent_GetTopPropKind(w);
  for (u32 i = 0; i < count; i++) {
    u8 *g = MusicalSave_GetAudienceGift(save, order[i]);
    g[0] = (u8)kind;
    // The player's points act as a percentage: 30 points give a prop in 30 of 100 draws, and 100
    // or more give one whenever candidates remain. Otherwise the gift keeps just its kind.
    if (QJL_RandomLCAlt(100) < own && left) {
      const u32 pick = QJL_RandomLCAlt(left);
      g[1] = 1;
      g[2] = candidates[pick];
      // Closes the gap so the same candidate cannot be drawn again: with 5 left and pick 1, the 3
      // after it move down.
      std::memmove(&candidates[pick], &candidates[pick + 1], (left - pick - 1) * sizeof candidates[0]);
      left--;
    }
  }
}

void MusicalEvent_RecordShow(MusicalEventWork *w) {
  MusicalSave *save = w->musicalSave;
  const u32 own = MusicalEvent_GetPoints(w, w->ownPos);
  // Depends on the ranking, so MusicalEvent_TakeShot must have run first.
  const u32 top = MusicalEvent_GetPoints(w, w->ranking[0]);
  // Sharing the top score counts as a win, but a score of 0 does not.
  const BOOL won = own == top && own != 0;
  MusicalSave_IncShowCount(save);
  if (won) MusicalSave_IncWinCount(save);
  MusicalSave_SetLastPoints(save, own);
  MusicalSave_AddTotalPoints(save, own);
  u32 counts[MUSICAL_KINDS] = {};
  if (const MusicalPerformer *v = At(w, w->ownPos)) {
    MusItemData *items = MusItemData_Init(HEAP_WORK);
    for (const MusicalEquip &e : v->equips) {
      if (e.prop == MUSICAL_NO_PROP) continue;
      const u32 kind = MusItemData_GetKind(items, e.prop);
      if (kind < MUSICAL_KINDS) counts[kind]++;
    }
    MusItemData_Free(items);
  }
  // Kinds that were not worn are written as 0 too, which replaces the counts of the previous show.
  for (u32 k = 0; k < MUSICAL_KINDS; k++) MusicalSave_SetPropKindCount(save, k, counts[k]);
  FriendshipManagerCalc(w->creature, FRIENDSHIP_MUSICAL,
                        PlayerState_GetZoneID(GameData_GetPlayerState(w->gameData)), HEAP_WORK);
  void *records = GameData_GetRecords(w->gameData);
  // Linked and unlinked shows keep separate show and win records, while the points go into one
  // shared record.
  RecordAddOne(records, w->mode == 1 ? REC_LINKED_SHOWS : REC_SHOWS);
  if (won) RecordAddOne(records, w->mode == 1 ? REC_LINKED_WINS : REC_WINS);
  RecordAdd(records, REC_POINTS, own);
}

void MusicalEvent_Release(MusicalEventWork *w) {
  if (w->dressUp) MusicalDressUpParam_Free(w->dressUp);
  if (w->stage) MusicalStageParam_Free(w->stage);
  if (w->show) {
    // The photo goes first, since its pointer is stored inside show.
    QJL_HeapFree(w->show->shot);
    QJL_HeapFree(w->show);
  }
  if (w->system) MusicalSystem_FreeProgramData(w->system);
  if (w->performer) QJL_HeapFree(w->performer);
  if (w->program) MusicalProgram_Free(w->program);
  // Clearing the pointers lets helpers such as At see that the stage is gone, and makes a repeated
  // release skip what was freed.
  w->dressUp = nullptr;
  w->stage = nullptr;
  w->show = nullptr;
  w->system = nullptr;
  w->performer = nullptr;
  w->program = nullptr;
  // The link must not keep pointing at this work after the event has let go of it.
  if (w->link) w->link->event = nullptr;
}

// ---------------------------------------------------------------- the event

int MusicalEvent_Callback(GameEvent *event, int *, void *work) {
  auto *w = (MusicalEventWork *)work;
  // Polled before the switch, so the state handled in this call already sees a new error.
  MusicalEvent_CheckNetError(w);
  // State numbers do not follow the running order. A linked show starts at 11, 12 and joins the
  // unlinked one at 13; then come 14, 0, 1, 3, 4, 16, 17, 18, 5, 6, 7, 8, 19, 20, 2, 9 and 10.
  // Errors go through 22 or 23, then 24, 25, 26 and 10.
  switch (w->state) {
  case 11:
    // Arrival is tested before the error, so data that is already complete lets the show move on.
    if (MusComm_AreAllInfoReceived(w->comm)) {
      u32 points = 0, npcs = 0;
      // The parent alone makes the programme from its own saved total; the other machines pass
      // zeros and take the programme in state 12.
      if (MusComm_IsParent(w->comm)) {
        w->program = MusicalProgram_Create(HEAP_WORK, w->system, MusicalSave_GetTotalPoints(w->musicalSave));
        points = MusicalProgram_PackPoints(w->program);
        npcs = MusicalProgram_PackNpcs(w->program);
      }
      MusComm_BeginDataTiming(w->comm, points, npcs);
      const u8 self = MusComm_GetSelfPos(w->comm);
      MiscSave *rivals = getHollow_RivalData(w->save);
      for (u32 e = 0; e < MUSICAL_POSITIONS; e++) {
        PlayerInfo *info = MusComm_GetPlayerInfo(w->comm, e);
        // Skips entries without a player and the machine's own entry, so just the other trainers
        // are recorded as met.
        if (info && MusComm_GetPlayerPos(w->comm, e) != self) Misc_AddMetTrainer(rivals, getTrainerID(info));
      }
      w->state = 12;
    } else if (w->netError) {
      w->state = 23;
    }
    break;
  case 12:
    if (MusComm_IsProgramReceived(w->comm)) {
      // Positions come from the other machines: kept on the stage.
      for (u32 e = 0; e < MUSICAL_POSITIONS; e++) w->entryOrder[e] = MusComm_GetPlayerPos(w->comm, e) & 3;
      w->ownPos = MusComm_GetSelfPos(w->comm) & 3;
      MusicalEvent_SetReceivedProgram(w);
      w->state = 13;
    } else if (w->netError) {
      w->state = 23;
    }
    break;
  case 13:
    WarpToDressingRoom(event, w);
    w->state = 14;
    break;
  case 14:
    MusicalEvent_InitVosk(w);
    CallScript(event, w, SCRIPT_DRESSING);
    w->state = 0;
    break;
  case 0:
  case 18:
    // An error is taken here only before the first leaving step, while the field is still open.
    // Once leaving has begun, the sequence runs to its end and a later state handles the error.
    if (w->netError && w->subState == 0) {
      w->state = 23;
    } else if (LeaveField(event, w)) {
      w->subState = 0;
      // The two states share the leaving steps and part here: 0 goes on to dressing, 18 to the
      // stage.
      w->state = w->state == 0 ? 1 : 5;
    }
    break;
  case 1: w->state = 3; break;
  case 3:
    MusicalEvent_CreateDressUpParam(w);
    GSYS_QueueProc(w->gsys, -1, &MUSICAL_DRESSUP_PROC_FUNCTIONS, w->dressUp);
    w->state = 4;
    break;
  case 4:
    if (!Idle(w)) break;
    // Waits for the dressing proc to end, so the performer is sent after dressing is over.
    MusicalEvent_SendVosk(w);
    w->state = 16;
    break;
  case 16:
    if (ReturnToField(event, w)) {
      w->subState = 0;
      // The error is acted on after the field is open again, which is why this goes to 23 and not
      // to 22.
      w->state = w->netError ? 23 : 17;
    }
    break;
  case 17:
    CallScript(event, w, SCRIPT_STAGE);
    w->state = 18;
    break;
  case 5:
    MusicalEvent_CreateStageParam(w);
    GSYS_QueueProc(w->gsys, -1, &MUSICAL_STAGE_PROC_FUNCTIONS, w->stage);
    w->state = 6;
    break;
  case 6:
    if (!Idle(w)) break;
    MusicalEvent_AddLikedPropPoints(w);
    // The field is still closed at this point, so an error goes to 22, which reopens it before
    // joining the error path.
    w->state = w->netError ? 22 : 7;
    break;
  case 7:
    MusicalEvent_TakeShot(w);
    GSYS_QueueProc(w->gsys, MUSICAL_OVL_SHOW, &MUSICAL_SHOT_PROC_FUNCTIONS, w->show);
    w->state = 8;
    break;
  case 8:
    if (Idle(w)) w->state = w->netError ? 22 : 19;
    break;
  case 19:
    if (ReturnToField(event, w)) {
      w->subState = 0;
      // Gifts are drawn before the show is recorded, because the draw adds this show's points to
      // the saved total itself.
      MusicalEvent_DrawAudienceGifts(w);
      MusicalEvent_RecordShow(w);
      w->state = 20;
    }
    break;
  case 20:
    CallScript(event, w, SCRIPT_AFTER);
    w->state = 2;
    break;
  case 2:
    // An error found this late changes the way back to the hall, but the gifts and records are
    // already written.
    if (w->netError) {
      w->state = 23;
      break;
    }
    MusicalEvent_Release(w);
    WarpToHall(event, w);
    w->state = 9;
    break;
  case 9:
    CallScript(event, w, SCRIPT_HALL);
    w->state = 10;
    break;
  case 10:
    // The last step of both the normal and the error path; each has called MusicalEvent_Release on
    // its way here.
    QJL_HeapDelete(MUSICAL_EVENT_HEAP);
    return GAME_EVENT_FINISHED;
  case 22:
    if (ReturnToField(event, w)) {
      w->subState = 0;
      w->state = 23;
    }
    break;
  case 23:
    QJL_NetErrMarkShown();
    w->state = 24;
    break;
  case 24:
    MusicalEvent_Release(w);
    WarpToHall(event, w);
    w->state = 25;
    break;
  case 25: w->state = 26; break;
  case 26:
    CallScript(event, w, SCRIPT_HALL_NET_ERROR);
    w->state = 10;
    break;
  default: break;
  }
  return GAME_EVENT_CONTINUE;
}

GameEvent *MusicalEvent_Create(GSYS *gsys, GameData *gd, u32 partySlot, u32 mode, MusicalLinkWork *link) {
  QJL_HeapCreateChild(HEAP_PARENT, (HeapID)((u32)MUSICAL_EVENT_HEAP | (u32)HEAPID_TAIL), MUSICAL_EVENT_HEAP_SIZE);
  GameEvent *event = GameEvent_Create(gsys, nullptr, MusicalEvent_Callback, sizeof(MusicalEventWork));
  auto *w = (MusicalEventWork *)GameEvent_GetData(event);
  // The zeros matter: helpers and MusicalEvent_Release test the pointers for null, and subState
  // and netError must start at 0.
  std::memset(w, 0, sizeof *w);
  w->gsys = gsys;
  w->gameData = gd;
  // Any mode other than 1 becomes 0, an unlinked show.
  w->mode = mode == 1 ? 1 : 0;
  w->save = GameData_GetSaveControl(gd);
  w->commSys = GSYS_GetGameCommSystem(gsys);
  w->link = link;
  // The comm used by a linked show comes from the link; without one it stays null.
  if (link) {
    link->event = w;
    w->comm = link->comm;
  }
  w->creature = VoskParty_GetVsk((VoskParty *)GameData_GetParty(gd), (s32)partySlot);
  QJL_StrBuf *name = QJL_StrBufCreate(NAME_CHARS * 2, HEAP_WORK);
  VoskParty_GetParam(w->creature, P_NICKNAME, name);
  GameBeaconSys_SendMusical(name);
  QJL_StrBufFree(name);
  w->musicalSave = getAddressOfMusicalDataInfo(w->save);
  w->system = MusicalSystem_InitProgramData(HEAP_WORK);
  // An unlinked player or the parent loads the programme from the save; another linked machine
  // skips this and just passes its system to MusComm_SetUp.
  if (w->mode != 1 || MusComm_IsParent(w->comm))
    MusicalSystem_LoadProgramData(w->system, w->save, gd, MusicalSave_GetProgram(w->musicalSave), MUSICAL_EVENT_HEAP);
  if (w->mode == 1) {
    MusComm_SetUp(w->comm, (PlayerInfo *)GetGameDataPlayerInfo(gd), &w->creature->box, w->commSys, w->system,
                  HEAP_WORK);
    // Returns without setting entryOrder, ownPos or a programme, since states 11 and 12 obtain
    // them over the link.
    w->state = 11;
    return event;
  }
  for (u32 e = 0; e < MUSICAL_POSITIONS; e++) w->entryOrder[e] = (u8)e;
  // Entry 0 remains the player and only the positions are mixed: order {2, 0, 3, 1} puts the
  // player on position 2.
  Shuffle(w->entryOrder, MUSICAL_POSITIONS, SHUFFLE_PASSES);
  w->ownPos = w->entryOrder[0];
  w->program = MusicalProgram_Create(HEAP_WORK, w->system, MusicalSave_GetTotalPoints(w->musicalSave));
  w->state = 13;
  return event;
}

} // namespace QZ_NS
