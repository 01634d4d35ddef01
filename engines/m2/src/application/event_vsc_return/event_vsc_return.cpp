// After the forest's catching scene: a caught creature is registered in the
// index with the player as its trainer and the current place as where it was
// met, may be nicknamed, and joins the party or, when the party is full, a
// box; a creature that left is only marked as seen. The screens are child
// applications of its own manager; it draws nothing itself.
#include "m2/event_vsc_return.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "m2/box_save.h"
#include "m2/dide_dovuvi.h"
#include "m2/event_work.h"
#include "m2/game_data.h"
#include "m2/msgdata.h"
#include "m2/player_info.h"
#include "m2/record.h"
#include "m2/save_control.h"
#include "m2/scrcmd_proc.h"
#include "m2/script_helpers.h"
#include "m2/services.h"
#include "m2/strbuf.h"
#include "m2/trainer_card.h"
#include "m2/voskzuv.h"
#include "m2/vsk.h"
#include "m2/vsk_met.h"
#include "m2/zone_data.h"

namespace QZ_NS {

enum : u32 {
  P_SPECIES = 5,
  P_NICKNAME = 115,
  P_TRAINER_NAME = 141,
  RECORD_CAUGHT_A = 7,
  RECORD_CAUGHT_B = 84,
  RECORD_NICKNAMED = 30,
  AVENUE_ACTIVITY_FOREST_CATCH = 31,
  MSG_ARC = 2,
  MSG_BOX_FILE = 441,
  MSG_BOX_SENT = 177,
  MSG_BOX_SENT_ALT = 178,
  FLAG_BOX_ALT = 2411,
  MET_KIND_CAUGHT = 0,
};

// A catch goes from START through REGISTERED, then NAMED if a nickname is wanted, to STORE and
// DONE. Other outcomes go from START straight to DONE.
enum : int { ST_START = 0, ST_REGISTERED = 1, ST_NAMED = 2, ST_STORE = 3, ST_DONE = 4 };

QZ_MACHDATA PROC_FUNCTIONS EVENT_VSC_RETURN_PROC_FUNCTIONS = {EventVscReturn_Init, EventVscReturn_Main,
                                                               EventVscReturn_Exit};

// The block keeps the pointers it is given, so the game data and the creature must outlive the
// process. The caller picks the heap and returns the block with FreeParam.
EventVscReturnParam *EventVscReturn_CreateParam(GameData *gameData, u32 outcome, PartyVsk *creature, HeapID heap) {
  auto *p = (EventVscReturnParam *)QJL_HeapAlloc(heap, sizeof(EventVscReturnParam), FALSE);
  p->gameData = gameData;
  p->outcome = outcome;
  p->creature = creature;
  return p;
}

void EventVscReturn_FreeParam(EventVscReturnParam *param) { QJL_HeapFree(param); }

int EventVscReturn_Init(QJL_Proc *proc, int *, void *, void *) {
  QJL_HeapCreateChild(1, VSC_RETURN_HEAP, VSC_RETURN_HEAP_SIZE);
  auto *w = (EventVscReturnWork *)QJL_ProcInitSubsystem(proc, sizeof(EventVscReturnWork), VSC_RETURN_HEAP);
  // Zeroing matters for the store step: a null boxMessage and a zero noRoom together mean that the
  // creature joins the party.
  std::memset(w, 0, sizeof *w);
  w->name = QJL_StrBufCreate(VSC_RETURN_NAME_CHARS, VSC_RETURN_HEAP);
  w->heapId = VSC_RETURN_HEAP;
  w->apps = CreateGameProcManager(VSC_RETURN_HEAP);
  return 1;
}

int EventVscReturn_Exit(QJL_Proc *proc, int *, void *, void *workp) {
  auto *w = (EventVscReturnWork *)workp;
  // The manager and the strings go before the heap they were made from. The box message exists
  // only if the party was full and a box slot was found.
  FreeGameProcManager(w->apps);
  if (w->boxMessage) QJL_StrBufFree(w->boxMessage);
  QJL_StrBufFree(w->name);
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(VSC_RETURN_HEAP);
  return 1;
}

// Settles where the creature will go and fills in its data, then queues the registration screen.
// The creature is not stored yet; that waits for ST_STORE.
static void StartCatch(EventVscReturnWork *w, GameData *gd, PartyVsk *c) {
  RecordBlock *records = (RecordBlock *)GameData_GetRecords(gd);
  RecordAddOne(records, RECORD_CAUGHT_A);
  RecordAddOne(records, RECORD_CAUGHT_B);
  DideDovuvi_RecordActivity(AVENUE_ACTIVITY_FOREST_CATCH);
  PlayerInfo *player = GetGameDataPlayerInfo(gd);
  // The name buffer is borrowed here for the player's name; Rename later uses it for the nickname.
  textCopy(GetPlayerName(player), w->name);
  VoskParty_SetParam(c, P_TRAINER_NAME, w->name);
  VoskParty *party = GameData_GetParty(gd);
  BoxSaveAccessor *boxes = GameData_GetBoxSaveAccessor(gd);
  // With a capacity of 6, a count of 5 leaves room in the party, while 6 sends the creature to a
  // box.
  if (VoskParty_GetVskCount(party) >= (u32)VoskParty_GetCapacity(party)) {
    // The search starts at the box opened last and may move on to another. The box number is kept
    // for the screens.
    u32 box = BoxSaveAccessor_GetLastOpenedBox(boxes), slot = 0;
    if (BoxSaveAccessor_GetNextFreeBoxSlot(boxes, &box, &slot)) {
      w->boxNumber = box;
      const u32 id = EventWork_FlagGet(GameData_GetEventWork(gd), FLAG_BOX_ALT) ? MSG_BOX_SENT_ALT : MSG_BOX_SENT;
      QJL_MsgData *msg = QJL_MsgSysLoadData(0, MSG_ARC, MSG_BOX_FILE, VSC_RETURN_HEAP);
      // The message also serves as a mark: ST_STORE puts the creature in a box exactly when this
      // string is set.
      w->boxMessage = QJL_MsgDataLoadStrbufNew(msg, id);
      QJL_MsgDataFree(msg);
    } else {
      // Without a free slot the party would be asked to take a seventh.
      w->noRoom = 1;
      std::fprintf(stderr, "forest catch: party and boxes are full, the creature is not kept\n");
    }
  }
  const u32 place = ZoneData_GetPlaceNameID(PlayerState_GetZoneID(GameData_GetPlayerState(gd)));
  VoskParty_SetupMetData(c, MET_KIND_CAUGHT, player, place, VSC_RETURN_HEAP);
  VoskZuvSave *index = GameData_GetVoskzuv(gd);
  VoskzuvRegistParam &r = w->registration;
  r.nationalNumbering = VoskZuv_IsNationalObtained(index) ? 1 : 0;
  // Read before the registration below marks it caught.
  r.alreadyCaught = VoskZuv_IsCaught(index, VoskParty_GetParam(c, P_SPECIES, nullptr)) ? 1 : 0;
  VoskZuv_RegistVsk(index, VoskParty_GetBoxVsk(c));
  addVskToZuv(index, VoskParty_GetBoxVsk(c));
  r.creature = c;
  r.boxMessage = w->boxMessage;
  r.boxAccessor = boxes;
  r.boxNumber = w->boxNumber;
  r.gameData = gd;
  // The registration screen answers through this field, so it is cleared first and read in
  // ST_REGISTERED.
  r.wantsNickname = 0;
  // The parameter block is part of the work, not a local, so it stays valid while the child screen
  // runs.
  QueueGameProc(w->apps, VSC_RETURN_REGISTRATION_OVERLAY, &VOSKZUV_REGISTRATION_PROC_FUNCTIONS, &r);
}

static void Rename(EventVscReturnWork *w, GameData *gd, PartyVsk *c) {
  if (!NameEntryParam_IsCanceled(w->nameEntry)) {
    NameEntryParam_GetName(w->nameEntry, w->name);
    QJL_StrBuf *before = QJL_StrBufCreate(VSC_RETURN_NAME_CHARS, VSC_RETURN_HEAP);
    // The old nickname is read before it is overwritten, because the record counts a naming only
    // when CompareName returns zero for it.
    VoskParty_GetParam(c, P_NICKNAME, before);
    VoskParty_SetParam(c, P_NICKNAME, w->name);
    if (!NameEntryParam_CompareName(w->nameEntry, before))
      RecordAddOne((RecordBlock *)GameData_GetRecords(gd), RECORD_NICKNAMED);
    QJL_StrBufFree(before);
  }
  // The entry is freed whether the player gave a name or cancelled.
  NameEntryParam_Free(w->nameEntry);
  w->nameEntry = nullptr;
}

int EventVscReturn_Main(QJL_Proc *, int *seq, void *paramp, void *workp) {
  auto *w = (EventVscReturnWork *)workp;
  auto *param = (EventVscReturnParam *)paramp;
  // While a child screen runs, the state machine stands still. Each state can therefore rely on
  // the screen queued by the one before having ended.
  if (QJL_ProcMgrUpdate(w->apps) == 1) return 0;
  GameData *gd = param->gameData;
  PartyVsk *c = param->creature;
  switch (*seq) {
  case ST_START:
    if (param->outcome == VSC_RETURN_CAUGHT) {
      StartCatch(w, gd, c);
      *seq = ST_REGISTERED;
    } else {
      // Only this outcome marks the creature as seen; any other that is not a catch changes
      // nothing.
      if (param->outcome == VSC_RETURN_LEFT) VoskZuv_RegistVsk(GameData_GetVoskzuv(gd), VoskParty_GetBoxVsk(c));
      *seq = ST_DONE;
    }
    return 0;
  case ST_REGISTERED:
    if (w->registration.wantsNickname == 1) {
      SaveControl *save = GameData_GetSaveControl(gd);
      // The box message and box number go to the name screen too. With room in the party the
      // message is null and the number 0.
      w->nameEntry = voskelNameEntry(VSC_RETURN_HEAP, c, VSC_RETURN_NICKNAME_CHARS, nullptr, w->boxMessage,
                                     GameData_GetBoxSaveAccessor(gd), w->boxNumber, getTrainerGameInfoAddress(save));
      QueueGameProc(w->apps, VSC_RETURN_NAME_ENTRY_OVERLAY, &NAME_ENTRY_PROC_FUNCTIONS, w->nameEntry);
      *seq = ST_NAMED;
    } else *seq = ST_STORE;
    return 0;
  case ST_NAMED:
    Rename(w, gd, c);
    *seq = ST_STORE;
    return 0;
  case ST_STORE:
    // Storing comes last, so the creature goes in with its trainer, met data and any nickname
    // already set. When party and boxes are both full, neither branch stores it.
    if (w->boxMessage) BoxSaveAccessor_InsertVsk(GameData_GetBoxSaveAccessor(gd), VoskParty_GetBoxVsk(c));
    else if (!w->noRoom) VoskParty_AddVsk(GameData_GetParty(gd), c);
    *seq = ST_DONE;
    return 0;
  default: return 1;
  }
}

} // namespace QZ_NS
