// The musical event: the lobby, the dressing room, the stage, the
// photograph, the audience's gifts and the records of one show.
#include "m2/musical_event.h"

#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"
#include "rtc/rtc.h"

#include "m2/battle_proc.h"
#include "m2/field_events.h"
#include "m2/field_snd_event.h"
#include "m2/friendship.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/hollow_rival.h"
#include "m2/main.h"
#include "m2/misc_save.h"
#include "m2/msgdata.h"
#include "m2/musical_save.h"
#include "m2/player_info.h"
#include "m2/record.h"
#include "m2/rtc_cache.h"
#include "m2/scrcmd_musical.h"
#include "m2/script_event.h"
#include "m2/services.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

// Runs one musical show as a field event: dressing, stage, photograph, gifts, records and the way
// back to the hall. MusicalEvent_Create fills the shared MusicalEventWork and picks the first
// step, and the callback then moves w->step along, starting sub-events or procs and waiting for
// them. Positions and program have to be known before the stage is built, the scores have to be
// final before the photograph ranks them, and the ranking has to exist before the show is
// recorded. In linked play these values come from the other machines, and a network error leads to
// a separate way out.
enum : BOOL { WAIT = 0, END = 1 };
enum : u32 {
  HEAP_WORK = 4,
  MSG_ARCHIVE_TEXT = 2,
  MSG_NPC_TRAINERS = 97,
  MSG_NPC_VOSKS = 98,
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
  SCRIPT_HALL = 10454,
  SCRIPT_HALL_NET_ERROR = 10455,
  LOC_DRESSING = 0,
  LOC_HALL_LINKED = 1,
  LOC_HALL_SINGLE = 2,
  NO_SLOT = 10,
  NOT_NPC = 0xFF,
  POINTS_CAP = 255,
};

// The score each gift count needs, highest first.
QZ_MACHDATA static u16 sGiftCountPoints[MUSICAL_GIFT_COUNTS];
QZ_ASSET(QZ_GAME_CODE, "musical_event_sGiftCountPoints", sGiftCountPoints, "u16")
// The props the audience may hand out, by the program's prop list (255: none).
QZ_MACHDATA static u8 sProgramGiftProps[MUSICAL_GIFT_LISTS][MUSICAL_GIFT_LIST_PROPS];
QZ_ASSET(QZ_GAME_CODE, "musical_event_sProgramGiftProps", sProgramGiftProps, "u8")
// The dressing room's first place, the hall's after linked and after single play.
QZ_MACHDATA static VEC_Vec sTheatreLocations[3];
QZ_ASSET(QZ_GAME_CODE, "musical_event_sTheatreLocations", sTheatreLocations, "s32*3")

namespace {

// A null sub-event is skipped, so the caller's step still advances.
void Run(GameEvent *event, GameEvent *sub) {
  if (sub) GameEvent_ChainNext(event, sub);
}

BOOL Idle(GameSystem *system) { return GSYS_GetProcMgrState(system) == 0; }

// Null without a stage or for a position out of range. The scoring code treats null as no points.
MusicalVoskParam *PerformerAt(MusicalEventWork *w, u32 pos) {
  return w->stage && pos < MUSICAL_POSITIONS ? w->stage->performers[pos] : nullptr;
}

// A linked player's performer stands on the position.
BOOL IsLinkedAt(MusicalEventWork *w, u32 pos) { return w->linked && w->comm && MusComm_GetVoskByPos(w->comm, pos); }

// The computer performer (0-2) placed on the position, in the order the
// stage was filled, or NOT_NPC.
u32 NpcAt(MusicalEventWork *w, u32 pos) {
  // Counts computer performers in entry order, the same way BuildStage numbers them, so names and
  // performers agree. In single play with positions 2, 0, 3, 1, the player is at 2, and position 3
  // belongs to computer performer 1.
  u32 n = 0;
  for (u32 j = 0; j < MUSICAL_POSITIONS; j++) {
    const u32 p = w->positions[j];
    const BOOL npc = w->linked ? !IsLinkedAt(w, p) : j != 0;
    if (p == pos) return npc ? n : NOT_NPC;
    if (npc) n++;
  }
  return NOT_NPC;
}

// The caller frees the returned buffer. Without a program, or with an index out of range such as
// NOT_NPC, it comes back without a name loaded.
QJL_StrBuf *NpcName(MusicalEventWork *w, u32 bank, u32 n, HeapID heap) {
  QJL_StrBuf *name = QJL_StrBufCreate(NAME_CHARS * 2, heap);
  if (!w->program || n >= MUSICAL_PROGRAM_NPCS) return name;
  if (QJL_MsgData *msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE_TEXT, bank, heap)) {
    QJL_MsgDataLoadStrbuf(msg, MusicalProgram_GetNpcNameMsg(w->program, n), name);
    QJL_MsgDataFree(msg);
  }
  return name;
}

// The trainer's info on the position: the player's own, a linked player's,
// or none for a computer performer.
PlayerInfo *OwnerInfo(MusicalEventWork *w, u32 pos) {
  // The own position is tested first, so the player's local info is used in linked play as well.
  // Received info is indexed by entry, not by position.
  if (pos == w->ownPos) return GetGameDataPlayerInfo(w->gameData);
  if (!IsLinkedAt(w, pos)) return nullptr;
  return MusComm_GetPlayerInfo(w->comm, MusicalEvent_GetEntryIndex(w, pos));
}

// Leaving the field: the music pushed, the field closed, its sound settled.
BOOL LeaveField(GameEvent *event, MusicalEventWork *w) {
  // Each call starts at most one sub-event and raises subStep, and TRUE comes on the fifth call.
  // The caller has to set subStep back to 0, since ReturnToField uses the same counter.
  switch (w->subStep) {
  case 0: break;
  case 1: Run(event, EventBGMPushWait_Create(w->system, 30)); break;
  case 2: Run(event, CreateFieldCloseEvent(w->system, GSYS_GetField(w->system))); break;
  case 3: Run(event, EventWaitFieldSound_Create(w->system)); break;
  default: return TRUE;
  }
  w->subStep++;
  return FALSE;
}

// Coming back: the music popped with a fade, the field opened.
BOOL ReturnToField(GameEvent *event, MusicalEventWork *w) {
  // Works like LeaveField: one stage per call, with TRUE once subStep has passed 3.
  switch (w->subStep) {
  case 0: Run(event, EventBGMPop_CreateEx(w->system, 0, 60)); break;
  case 1: Run(event, EventFieldOpen_Create(w->system)); break;
  case 2: break;
  case 3: Run(event, EventBGMFadeWait_Create(w->system)); break;
  default: return TRUE;
  }
  w->subStep++;
  return FALSE;
}

void Warp(GameEvent *event, MusicalEventWork *w, BOOL hall) {
  Field *field = GSYS_GetField(w->system);
  if (hall) {
    const VEC_Vec *at = &sTheatreLocations[w->linked ? LOC_HALL_LINKED : LOC_HALL_SINGLE];
    Run(event, EventMapChange_CreateGridDefault(w->system, field, MUSICAL_ZONE_HALL, at, 1));
    return;
  }
  VEC_Vec at = sTheatreLocations[LOC_DRESSING];
  // Dressing places are 32 units apart along x, so position 2 stands 64 units from the first.
  at.x += (s32)w->ownPos * (32 << 12);
  Run(event, EventMapChange_CreateGridDefault(w->system, field, MUSICAL_ZONE_DRESSING, &at, 0));
}

void Script(GameEvent *event, MusicalEventWork *w, u32 id) { Run(event, EventScriptCall_Create(w->system, id, nullptr)); }

void BuildStage(MusicalEventWork *w) {
  w->stage = MusicalStageParam_Create(HEAP_WORK, w->comm);
  if (w->linked) {
    // Positions without a received performer are filled with computer performers, numbered in
    // entry order.
    u32 npc = 0;
    for (u32 j = 0; j < MUSICAL_POSITIONS; j++) {
      const u32 p = w->positions[j];
      if (MusicalVoskParam *v = MusComm_GetVoskByPos(w->comm, p)) MusicalStageParam_SetCommVosk(w->stage, p, v);
      else MusicalProgram_PutNpcOnStage(w->program, w->stage, p, npc++, HEAP_WORK);
    }
  } else {
    // In single play entry 0 is the player and entries 1 and up are computer performers 0 and up.
    MusicalStageParam_SetPlayerVosk(w->stage, w->positions[0], w->performer);
    for (u32 j = 1; j < MUSICAL_POSITIONS; j++)
      MusicalProgram_PutNpcOnStage(w->program, w->stage, w->positions[j], j - 1, HEAP_WORK);
  }
  // The stage borrows both pointers. The work keeps them and MusicalEvent_Release frees them.
  w->stage->programData = w->programData;
  w->stage->program = w->program;
  // Points are worked out once every position has its performer.
  MusicalProgram_CalcPoints(HEAP_WORK, w->program, w->stage);
}

void FillShotPos(MusicalEventWork *w, u32 pos, MusicalShotVosk *out) {
  // All places are cleared first, so a body place without a prop, or a position without a
  // performer, reads as empty.
  for (MusicalShotProp &p : out->props) p = {MUSICAL_NO_PROP, 0, NO_SLOT, {0, 0, 0}};
  MusicalVoskParam *v = PerformerAt(w, pos);
  if (!v) return;
  out->species = v->species;
  // Sex takes bits 0 and 1, rare bit 2 and form bits 3 to 7. Sex 1, rare 1 and form 3 give 1 + 4 +
  // 24 = 29.
  out->look = (u8)((v->sex & 3) | (v->rare & 1) << 2 | (v->form & 0x1F) << 3);
  out->personality = v->personality;
  if (PlayerInfo *info = OwnerInfo(w, pos)) {
    std::memcpy(out->ownerName, GetPlayerName(info), sizeof out->ownerName);
  } else {
    // Up to 8 characters, a full name without its terminator.
    QJL_StrBuf *name = NpcName(w, MSG_NPC_TRAINERS, NpcAt(w, pos), HEAP_WORK);
    const u16 *chars = QJL_StrBufGetStringPtr(name);
    // Once the terminator is met, the rest of the field is filled with it and the source is not
    // read any further.
    BOOL ended = FALSE;
    for (u32 i = 0; i < MUSICAL_SHOT_NAME_CHARS; i++) {
      ended = ended || chars[i] == CHAR_EOM;
      out->ownerName[i] = ended ? (u16)CHAR_EOM : chars[i];
    }
    QJL_StrBufFree(name);
  }
  for (u32 e = 0; e < MUSICAL_EQUIPS; e++) {
    const MusicalEquip &q = v->equips[e];
    // The order indexes the photograph's props, so a value past the last body place would write
    // outside the array.
    if (q.prop == MUSICAL_NO_PROP || q.order >= MUSICAL_BODY_PLACES) continue;
    out->props[q.order] = {q.prop, q.angle, (u8)e, {0, 0, 0}};
  }
}

} // namespace

// ---------------------------------------------------------------- queries

u32 MusicalEvent_GetPlayerPos(MusicalEventWork *w) { return w->ownPos; }

// Turns a position back into its entry. An unknown position gives 0, the same as the first entry.
u32 MusicalEvent_GetEntryIndex(MusicalEventWork *w, u32 pos) {
  for (u32 j = 0; j < MUSICAL_POSITIONS; j++)
    if (w->positions[j] == pos) return j;
  return 0;
}

u32 MusicalEvent_GetTopPropKind(MusicalEventWork *w) { return w->program ? MusicalProgram_GetTopKind(w->program) : 0; }

// The caller frees the title, whichever way it was made.
QJL_StrBuf *MusicalEvent_GetProgramTitle(MusicalEventWork *w, HeapID heap) {
  // The program's message file is outside input: one that doesn't hold its
  // blocks gives an empty title.
  const MusicalProgramData *d = w->programData;
  if (d && d->message && MusicalSave_MessageFileFits((const u8 *)d->message, d->messageSize)) {
    QJL_MsgData *msg = QJL_MsgDataCreateFromHandle(d->message, heap);
    QJL_StrBuf *title = QJL_MsgDataLoadStrbufNew(msg, 0);
    QJL_MsgDataFree(msg);
    return title;
  }
  QJL_StrBuf *title = QJL_StrBufCreate(MUSICAL_TITLE_CHARS + 1, heap);
  QJL_StrBufClear(title);
  return title;
}

// A total of 300 is reported as 255, while the stored total stays as it was. A position without a
// performer scores 0.
u32 MusicalEvent_GetPoints(MusicalEventWork *w, u32 pos) {
  const MusicalVoskParam *v = PerformerAt(w, pos);
  if (!v) return 0;
  return v->totalPoints > POINTS_CAP ? (u32)POINTS_CAP : (u32)v->totalPoints;
}

u32 MusicalEvent_GetMaxPoints(MusicalEventWork *w) {
  u32 best = 0;
  for (u32 p = 0; p < MUSICAL_POSITIONS; p++)
    if (MusicalEvent_GetPoints(w, p) > best) best = MusicalEvent_GetPoints(w, p);
  return best;
}

// A position without a performer counts as 0 and so becomes the minimum.
u32 MusicalEvent_GetMinPoints(MusicalEventWork *w) {
  u32 least = POINTS_CAP;
  for (u32 p = 0; p < MUSICAL_POSITIONS; p++)
    if (MusicalEvent_GetPoints(w, p) < least) least = MusicalEvent_GetPoints(w, p);
  return least;
}

// The ranking is filled by MusicalEvent_MakeShot; until then each rank gives position 0.
u32 MusicalEvent_GetPosAtRank(MusicalEventWork *w, u32 rank) { return rank < MUSICAL_POSITIONS ? w->ranking[rank] : 0; }

// MUSICAL_KINDS stands for "no single best". If two kinds share the highest score, say 9 points
// each, the second loop finds the tie and returns it.
u32 MusicalEvent_GetBestPropKind(MusicalEventWork *w, u32 pos) {
  const MusicalVoskParam *v = PerformerAt(w, pos);
  if (!v) return MUSICAL_KINDS;
  u32 best = 0;
  for (u32 k = 1; k < MUSICAL_KINDS; k++)
    if (v->kindPoints[k] > v->kindPoints[best]) best = k;
  for (u32 k = 0; k < MUSICAL_KINDS; k++)
    if (k != best && v->kindPoints[k] == v->kindPoints[best]) return MUSICAL_KINDS;
  return best;
}

// The own position gives 0, and so does a linked player without info. Computer performers take
// their class from the program.
u32 MusicalEvent_GetOwnerTrainerClass(MusicalEventWork *w, u32 pos) {
  if (pos == w->ownPos) return 0;
  if (IsLinkedAt(w, pos)) {
    PlayerInfo *info = MusComm_GetPlayerInfo(w->comm, MusicalEvent_GetEntryIndex(w, pos));
    if (!info) return 0;
    const BOOL female = getTrainerGender(info) != 0;
    const u8 version = PlayerInfo_GetVersion(info);
    if (version == 22 || version == 23) return female ? 240 : 231;
    return female ? 4 : 1;
  }
  const u32 n = NpcAt(w, pos);
  return w->program && n < MUSICAL_PROGRAM_NPCS ? MusicalProgram_GetNpcTrainerClass(w->program, n) : 0;
}

void MusicalEvent_WordSetOwnerName(MusicalEventWork *w, u32 pos, QJL_WordSet *set, u32 slot) {
  QJL_StrBuf *name;
  // The gender stays 0 for a computer performer, which has no player info to ask.
  u32 gender = 0;
  if (PlayerInfo *info = OwnerInfo(w, pos)) {
    name = copyTrainerNameToNewStrbuf(info, HEAP_WORK);
    gender = getTrainerGender(info);
  } else {
    name = NpcName(w, MSG_NPC_TRAINERS, NpcAt(w, pos), HEAP_WORK);
  }
  QJL_WordSetSetStrbuf(set, slot, name, gender, TRUE);
  QJL_StrBufFree(name);
}

// The name comes from the party for the own position, from the received creature for a linked one
// and from the program's messages for the rest.
void MusicalEvent_WordSetVoskName(MusicalEventWork *w, u32 pos, QJL_WordSet *set, u32 slot) {
  QJL_StrBuf *name;
  if (pos == w->ownPos) {
    name = QJL_StrBufCreate(NAME_CHARS * 2, HEAP_WORK);
    VoskParty_GetParam(w->creature, P_NICKNAME, name);
  } else if (IsLinkedAt(w, pos)) {
    name = QJL_StrBufCreate(NAME_CHARS * 2, HEAP_WORK);
    if (BoxVsk *c = MusComm_GetPlayerVsk(w->comm, MusicalEvent_GetEntryIndex(w, pos))) QVL_VskGetParam(c, P_NICKNAME, name);
    else QJL_StrBufClear(name);
  } else {
    name = NpcName(w, MSG_NPC_VOSKS, NpcAt(w, pos), HEAP_WORK);
  }
  QJL_WordSetSetStrbuf(set, slot, name, 0, TRUE);
  QJL_StrBufFree(name);
}

// The mark stays set once an error was seen, so a step that can't stop at once still finds it
// later. Single play does not set it.
void MusicalEvent_CheckNetError(MusicalEventWork *w) {
  if (w->linked && QJL_NetErrCheck()) w->netError = 1;
}

BOOL MusicalEvent_IsNetError(MusicalEventWork *w) { return w->netError != 0; }

void MusicalEvent_SetReceivedProgram(MusicalEventWork *w) {
  // The parent made its program in step 11; the other machines create theirs here, before the
  // received points and performers are unpacked into it.
  if (!w->program) w->program = MusicalProgram_Create(HEAP_WORK, w->programData, 0);
  MusicalProgram_UnpackPoints(w->program, MusComm_GetProgramPoints(w->comm));
  MusicalProgram_UnpackNpcs(w->program, MusComm_GetProgramNpcs(w->comm));
}

// ---------------------------------------------------------------- after the show

void MusicalEvent_AddLikedPropPoints(MusicalEventWork *w) {
  // Linked machines report up to two prop slots for each position. A slot number outside the
  // equipment is ignored.
  if (w->linked) {
    for (u32 p = 0; p < MUSICAL_POSITIONS; p++) {
      MusicalVoskParam *v = PerformerAt(w, p);
      for (u32 which = 0; v && which < 2; which++) {
        const u8 slot = MusComm_GetPlayerEquip(w->comm, p, which);
        if (slot < MUSICAL_EQUIPS) v->itemUsed[slot] = 1;
      }
    }
  }
  MusItemData *items = MusItemData_Init(HEAP_WORK);
  for (u32 p = 0; p < MUSICAL_POSITIONS; p++) {
    MusicalVoskParam *v = PerformerAt(w, p);
    for (u32 e = 0; v && e < MUSICAL_EQUIPS; e++) {
      // Only props marked as used add points, by what the program gives for their kind.
      if (!v->itemUsed[e] || v->equips[e].prop == MUSICAL_NO_PROP) continue;
      v->totalPoints = (u16)(v->totalPoints + MusicalProgram_GetPropPoints(w->program, MusItemData_GetKind(items, v->equips[e].prop)));
    }
  }
  MusItemData_Free(items);
}

// The parameter block and the picture data are separate allocations, and MusicalEvent_Release
// frees both. Liked props must already be counted, because the totals are read here.
void MusicalEvent_MakeShot(MusicalEventWork *w) {
  MusicalShotParam *call = (MusicalShotParam *)QJL_HeapAlloc(HEAP_WORK, sizeof(MusicalShotParam), TRUE);
  MusicalShotData *shot = (MusicalShotData *)QJL_HeapAlloc(HEAP_WORK, sizeof(MusicalShotData), TRUE);
  std::memset(call, 0, sizeof *call);
  std::memset(shot, 0, sizeof *shot);
  call->shot = shot;
  w->shot = call;
  RTC_Date date;
  RTC_GetCachedDate(&date);
  u32 top = 0, best = 0;
  for (u32 p = 0; p < MUSICAL_POSITIONS; p++) {
    const u32 total = PerformerAt(w, p) ? (u8)PerformerAt(w, p)->totalPoints : 0;
    // A higher total starts the mask again and an equal one adds its bit. Totals 80, 120, 120 and
    // 40 leave bits 1 and 2 set, so the mask is 6; if all are 0, all four bits are set.
    if (total > best) {
      best = total;
      top = 0;
    }
    if (total == best) top |= 1u << p;
  }
  const u32 base = w->program ? MusicalProgram_GetBaseProgramId(w->program) : 0;
  // From the low end: 5 bits of program, 4 of top mask, 7 of year, 5 of month, 6 of day and 2 of
  // own position. A mask of 6 adds 6 << 5 = 192.
  shot->header = (base & 0x1F) | top << 5 | (date.year & 0x7F) << 9 | (date.month & 0x1F) << 16 | (date.day & 0x3F) << 21 |
               (w->ownPos & 3u) << 27;
  QJL_StrBuf *title = MusicalEvent_GetProgramTitle(w, HEAP_WORK);
  QJL_StrBufStoreString(title, shot->title, MUSICAL_TITLE_CHARS);
  QJL_StrBufFree(title);
  shot->trailer[0] = 23;
  shot->trailer[1] = 1;
  for (u32 p = 0; p < MUSICAL_POSITIONS; p++) FillShotPos(w, p, &shot->vosks[p]);
  call->mode = MUSICAL_SHOT_MODE_KEEP;
  call->save = w->musicalSave;
  call->comm = w->comm;
  // The ranking: ties keep the lower position first.
  for (u32 p = 0; p < MUSICAL_POSITIONS; p++) w->ranking[p] = (u8)p;
  auto total = [w](u32 p) { return PerformerAt(w, p) ? (u8)PerformerAt(w, p)->totalPoints : 0u; };
  // Neighbours are swapped only when the later one is strictly higher. Totals 80, 120, 120 and 40
  // rank the positions 1, 2, 0, 3.
  for (u32 pass = 0; pass + 1 < MUSICAL_POSITIONS; pass++)
    for (u32 i = 0; i + 1 < MUSICAL_POSITIONS - pass; i++)
      if (total(w->ranking[i + 1]) > total(w->ranking[i])) {
        const u8 t = w->ranking[i];
        w->ranking[i] = w->ranking[i + 1];
        w->ranking[i + 1] = t;
      }
}

void MusicalEvent_DrawGifts(MusicalEventWork *w) {
  MusicalSave *save = w->musicalSave;
  // Each slot is emptied first, so gifts from an earlier show do not remain in slots left out this
  // time.
  for (u32 i = 0; i < MUSICAL_GIFT_COUNTS; i++) {
    u8 *g = MusicalSave_GetAudienceGift(save, i);
    g[0] = MUSICAL_GIFT_NONE;
    g[1] = 0;
    g[2] = g[3] = 0;
  }
  const u32 own = MusicalEvent_GetPoints(w, w->ownPos);
  u32 score = 0;
  if (!w->linked) {
    // The saved total does not yet include this show, because MusicalEvent_RecordShow runs
    // afterwards. Recording first would count these points twice.
    score = MusicalSave_GetTotalPoints(save) + own;
  } else {
    for (u32 p = 0; p < MUSICAL_POSITIONS; p++) {
      // Computer performers add nothing to a linked score.
      if (!IsLinkedAt(w, p)) continue;
      const u16 *points = MusComm_GetPlayerMusicalId(w->comm, MusicalEvent_GetEntryIndex(w, p));
      score += (points ? *points : 0) + MusicalEvent_GetPoints(w, p);
    }
  }
  u32 count = 0;
  // The table runs from the highest score down, so the first row reached decides. With three rows
  // of, say, 300, 100 and 0, a score of 120 stops at the second and gives two gifts; reaching no
  // row gives none.
  for (u32 i = 0; i < MUSICAL_GIFT_COUNTS; i++)
    if (sGiftCountPoints[i] <= score) {
      count = MUSICAL_GIFT_COUNTS - i;
      break;
    }
  u16 candidates[MUSICAL_GIFT_LIST_PROPS];
  u32 left = 0;
  // Without a program the list number is set out of range, so there are no candidates and no props
  // are given.
  const u32 list = w->program ? (u32)MusicalProgram_GetPropList(w->program) : (u32)MUSICAL_GIFT_LISTS;
  if (list < MUSICAL_GIFT_LISTS)
    for (u8 prop : sProgramGiftProps[list])
      if (prop != MUSICAL_NO_PROP && !MusicalSave_HasProp(save, prop)) candidates[left++] = prop;
  u8 order[MUSICAL_GIFT_COUNTS];
  for (u32 i = 0; i < MUSICAL_GIFT_COUNTS; i++) order[i] = (u8)i;
  // The shuffle decides which slots receive gifts, since only the first count entries of order are
  // used.
  for (u32 round = 0; round < 10; round++)
    for (u32 j = 0; j < MUSICAL_GIFT_COUNTS; j++) {
      const u32 k = QJL_RandomLCAlt(MUSICAL_GIFT_COUNTS);
      const u8 t = order[j];
      order[j] = order[k];
      order[k] = t;
    }
  const u32 kind = MusicalEvent_GetTopPropKind(w);
  for (u32 i = 0; i < count; i++) {
    u8 *g = MusicalSave_GetAudienceGift(save, order[i]);
    g[0] = (u8)kind;
    // The player's own points are the chance in percent: 40 points give 40 in 100, and 100 or more
    // succeed while candidates are left.
    if (QJL_RandomLCAlt(100) < own && left) {
      // The chosen prop is taken out of the list, so one show does not hand out the same list
      // entry twice.
      const u32 pick = QJL_RandomLCAlt(left);
      g[1] = 1;
      std::memcpy(g + 2, &candidates[pick], 2);
      // The rest keep their order.
      std::memmove(&candidates[pick], &candidates[pick + 1], (left - pick - 1) * sizeof candidates[0]);
      left--;
    }
  }
}

void MusicalEvent_RecordShow(MusicalEventWork *w) {
  MusicalSave *save = w->musicalSave;
  const u32 own = MusicalEvent_GetPoints(w, w->ownPos);
  const u32 top = MusicalEvent_GetPoints(w, w->ranking[0]);
  // Sharing the top score counts as a win, but a score of 0 does not.
  const BOOL won = own == top && own != 0;
  MusicalSave_IncShowCount(save);
  if (won) MusicalSave_IncWinCount(save);
  MusicalSave_SetLastPoints(save, own);
  MusicalSave_AddTotalPoints(save, own);
  u32 counts[MUSICAL_KINDS] = {};
  if (const MusicalVoskParam *v = PerformerAt(w, w->ownPos)) {
    MusItemData *items = MusItemData_Init(HEAP_WORK);
    for (const MusicalEquip &e : v->equips) {
      if (e.prop == MUSICAL_NO_PROP) continue;
      const u32 kind = MusItemData_GetKind(items, e.prop);
      if (kind < MUSICAL_KINDS) counts[kind]++;
    }
    MusItemData_Free(items);
  }
  // Each kind is written, zeros included, so counts from the previous show do not stay behind.
  for (u32 k = 0; k < MUSICAL_KINDS; k++) MusicalSave_SetPropKindCount(save, k, counts[k]);
  FriendshipManagerCalc(w->creature, FRIENDSHIP_MUSICAL, PlayerState_GetZoneID(GameData_GetPlayerState(w->gameData)),
                        HEAP_WORK);
  RecordBlock *records = (RecordBlock *)GameData_GetRecords(w->gameData);
  // Linked and single shows have separate counters, as do their wins; points go into one record
  // for both.
  RecordAddOne(records, w->linked ? REC_LINKED_SHOWS : REC_SHOWS);
  if (won) RecordAddOne(records, w->linked ? REC_LINKED_WINS : REC_WINS);
  RecordAdd(records, REC_POINTS, own);
}

// Pointers are cleared after freeing, so a second call frees nothing again. The performer goes
// after the dressing and stage blocks that were given its pointer. The link record gives up its
// pointer to this work.
void MusicalEvent_Release(MusicalEventWork *w) {
  if (w->dressUp) MusicalDressUpParam_Free(w->dressUp);
  if (w->stage) MusicalStageParam_Free(w->stage);
  if (w->shot) {
    QJL_HeapFree(w->shot->shot);
    QJL_HeapFree(w->shot);
  }
  if (w->programData) MusicalSystem_FreeProgramData(w->programData);
  if (w->performer) QJL_HeapFree(w->performer);
  if (w->program) MusicalProgram_Free(w->program);
  w->dressUp = nullptr;
  w->stage = nullptr;
  w->shot = nullptr;
  w->programData = nullptr;
  w->performer = nullptr;
  w->program = nullptr;
  if (w->link) w->link->event = nullptr;
}

// ---------------------------------------------------------------- the event

BOOL MusicalEvent_Callback(GameEvent *event, int *, void *work) {
  MusicalEventWork *w = (MusicalEventWork *)work;
  GameSystem *system = w->system;
  MusicalEvent_CheckNetError(w);
  // The step numbers don't follow the running order. A single show goes 13, 14, 0, 1, 3, 4, 16,
  // 17, 18, 5, 6, 7, 8, 19, 20, 2, 9, 10; a linked one starts with 11 and 12.
  switch (w->step) {
  case 0:
  case 18:
    // An error is acted on only before leaving has begun. Once the field is being closed the
    // sequence finishes, and a later step picks the error up.
    if (w->netError && w->subStep == 0) {
      w->step = 23;
    } else if (LeaveField(event, w)) {
      w->subStep = 0;
      w->step = w->step == 0 ? 1 : 5;
    }
    break;
  case 1: w->step = 3; break;
  case 3:
    w->dressUp = MusicalDressUpParam_Create(HEAP_WORK, w->performer, w->save);
    w->dressUp->comm = w->comm;
    GSYS_QueueProc(system, -1, &MUSICAL_DRESSUP_PROC_FUNCTIONS, w->dressUp);
    w->step = 4;
    break;
  case 4:
    if (!Idle(system)) break;
    // The performer is sent after the dressing proc has finished, so the others receive it as
    // dressed.
    if (w->linked) MusComm_BeginSendVosk(w->comm, w->performer);
    w->step = 16;
    break;
  case 16:
    if (ReturnToField(event, w)) {
      w->subStep = 0;
      w->step = w->netError ? 23 : 17;
    }
    break;
  case 17:
    Script(event, w, SCRIPT_STAGE);
    w->step = 18;
    break;
  case 5:
    // The field is closed at this point, so an error goes through step 22, which opens it again,
    // and not straight to 23.
    if (w->netError) {
      w->step = 22;
      break;
    }
    BuildStage(w);
    GSYS_QueueProc(system, -1, &MUSICAL_STAGE_PROC_FUNCTIONS, w->stage);
    w->step = 6;
    break;
  case 6:
    if (!Idle(system)) break;
    // Runs after the stage proc has ended and before step 7 ranks the totals.
    MusicalEvent_AddLikedPropPoints(w);
    w->step = w->netError ? 22 : 7;
    break;
  case 7:
    MusicalEvent_MakeShot(w);
    GSYS_QueueProc(system, MUSICAL_OVL_SHOT, &MUSICAL_SHOT_PROC_FUNCTIONS, w->shot);
    w->step = 8;
    break;
  case 8:
    if (Idle(system)) w->step = w->netError ? 22 : 19;
    break;
  case 19:
    if (ReturnToField(event, w)) {
      w->subStep = 0;
      w->step = 20;
      // Gifts are drawn before the show is recorded, because the draw adds this show's points to
      // the saved total itself.
      MusicalEvent_DrawGifts(w);
      MusicalEvent_RecordShow(w);
    }
    break;
  case 20:
    Script(event, w, SCRIPT_AFTER);
    w->step = 2;
    break;
  case 2:
    if (w->netError) {
      w->step = 23;
      break;
    }
    MusicalEvent_Release(w);
    Warp(event, w, TRUE);
    w->step = 9;
    break;
  case 9:
    Script(event, w, SCRIPT_HALL);
    w->step = 10;
    break;
  case 10:
    // The normal and the error path both end here, after MusicalEvent_Release, so the heap made in
    // MusicalEvent_Create is deleted once.
    QJL_HeapDelete(MUSICAL_HEAP);
    return END;
  case 11:
    if (MusComm_AreAllInfoReceived(w->comm)) {
      u32 points = 0, npcs = 0;
      // Only the parent builds and packs the program; the other machines pass zeros and receive it
      // in step 12.
      if (MusComm_IsParent(w->comm)) {
        w->program = MusicalProgram_Create(HEAP_WORK, w->programData, MusicalSave_GetTotalPoints(w->musicalSave));
        points = MusicalProgram_PackPoints(w->program);
        npcs = MusicalProgram_PackNpcs(w->program);
      }
      MusComm_BeginDataTiming(w->comm, points, npcs);
      w->step = 12;
      PlayerInfo *self = GetGameDataPlayerInfo(w->gameData);
      MiscBlock *rivals = (MiscBlock *)getHollow_RivalData(w->save);
      for (u32 i = 0; i < MUSICAL_POSITIONS; i++) {
        PlayerInfo *info = MusComm_GetPlayerInfo(w->comm, i);
        // The player is left out both by pointer and by trainer ID.
        if (info && info != self && getTrainerID(info) != getTrainerID(self)) Misc_AddMetTrainer(rivals, getTrainerID(info));
      }
    } else if (w->netError) {
      w->step = 23;
    }
    break;
  case 12:
    if (MusComm_IsProgramReceived(w->comm)) {
      // Positions come from the other machines: kept on the stage.
      for (u32 i = 0; i < MUSICAL_POSITIONS; i++) w->positions[i] = MusComm_GetPlayerPos(w->comm, i) & 3;
      // The mask limits the received value to positions 0 to 3.
      w->ownPos = MusComm_GetSelfPos(w->comm) & 3;
      MusicalEvent_SetReceivedProgram(w);
      w->step = 13;
    } else if (w->netError) {
      w->step = 23;
    }
    break;
  case 13:
    Warp(event, w, FALSE);
    w->step = 14;
    break;
  case 14:
    w->performer = MusicalSystem_InitVoskFromVsk(w->creature, HEAP_WORK);
    if (w->linked) MusComm_BeginProgramTiming(w->comm);
    Script(event, w, SCRIPT_DRESSING);
    w->step = 0;
    break;
  case 22:
    if (ReturnToField(event, w)) {
      w->subStep = 0;
      w->step = 23;
    }
    break;
  case 23:
    QJL_NetErrMarkShown();
    w->step = 24;
    break;
  case 24:
    MusicalEvent_Release(w);
    Warp(event, w, TRUE);
    w->step = 25;
    break;
  case 25: w->step = 26; break;
  case 26:
    Script(event, w, SCRIPT_HALL_NET_ERROR);
    w->step = 10;
    break;
  default:
    break;
  }
  return WAIT;
}

// A linked show needs a link record: without one comm stays null, and both the loading below and
// step 11 use it.
GameEvent *MusicalEvent_Create(GameSystem *system, GameData *gd, u32 partySlot, u32 linked, MusicalLinkRecord *link) {
  QJL_HeapCreateChild(1, (HeapID)((u32)MUSICAL_HEAP | (u32)HEAPID_TAIL), MUSICAL_HEAP_SIZE);
  GameEvent *event = GameEvent_Create(system, nullptr, MusicalEvent_Callback, sizeof(MusicalEventWork));
  MusicalEventWork *w = (MusicalEventWork *)GameEvent_GetData(event);
  std::memset(w, 0, sizeof *w);
  w->system = system;
  w->gameData = gd;
  w->linked = linked ? 1 : 0;
  w->save = GameData_GetSaveControl(gd);
  w->commSys = GSYS_GetGameCommSystem(system);
  w->link = link;
  if (link) {
    // The link points at this event's work, which is why MusicalEvent_Release clears the pointer.
    link->event = w;
    w->comm = link->comm;
  }
  w->creature = VoskParty_GetVsk(GameData_GetParty(gd), partySlot);
  QJL_StrBuf *name = QJL_StrBufCreate(NAME_CHARS, HEAP_WORK);
  VoskParty_GetParam(w->creature, P_NICKNAME, name);
  GameBeacon_BroadcastMusical(name);
  QJL_StrBufFree(name);
  w->musicalSave = getAddressOfMusicalDataInfo(w->save);
  w->programData = MusicalSystem_InitProgramData(HEAP_WORK);
  // In linked play only the parent loads the program data; the others hand their unfilled block to
  // MusComm_SetUp.
  if (!w->linked || MusComm_IsParent(w->comm))
    MusicalSystem_LoadProgramData(w->programData, w->save, gd, MusicalSave_GetProgram(w->musicalSave), MUSICAL_HEAP);
  // Linked play returns early, as its positions and own position arrive only in step 12.
  if (w->linked) {
    w->step = 11;
    MusComm_SetUp(w->comm, GetGameDataPlayerInfo(gd), &w->creature->box, w->commSys, w->programData, HEAP_WORK);
    return event;
  }
  for (u32 i = 0; i < MUSICAL_POSITIONS; i++) w->positions[i] = (u8)i;
  // The swaps only reorder the entries, so each position still occurs exactly once.
  for (u32 round = 0; round < 10; round++)
    for (u32 j = 0; j < MUSICAL_POSITIONS; j++) {
      const u32 k = QJL_RandomLCAlt(MUSICAL_POSITIONS);
      const u8 t = w->positions[j];
      w->positions[j] = w->positions[k];
      w->positions[k] = t;
    }
  // Entry 0 is the player, an assignment that BuildStage and NpcAt rely on in single play.
  w->ownPos = w->positions[0];
  w->program = MusicalProgram_Create(HEAP_WORK, w->programData, MusicalSave_GetTotalPoints(w->musicalSave));
  w->step = 13;
  return event;
}


} // namespace QZ_NS
