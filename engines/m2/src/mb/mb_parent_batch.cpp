// The download-play parent's batches: the creatures a child hands over
// stored in the boxes, the migration-park outcome kept in the save, and the
// save lock-step that makes both machines commit within a short random time
// of each other. The batch's count comes from the child, so a batch that is
// larger than its buffer or than the boxes' room is refused whole.
#include "m2/mb_parent.h"

#include <cstdio>
#include <initializer_list>

#include "base/machine_mem.h"

#include "m2/box_save.h"
#include "m2/dide_dovuvi.h"
#include "m2/game_data.h"
#include "m2/main.h"
#include "m2/record.h"
#include "m2/trainer_card.h"
#include "m2/vsk.h"
#include "m2/vsk_met.h"
#include "m2/voskzuv.h"

namespace QZ_NS {

namespace {
// GameData_UpdateSave's return is compared with the two SAVE_ values, in steps 12 and 21 of
// MBParent_UpdateTransfer.
enum : u32 {
  RECORD_RECEIVED = 7,
  RECORD_PARK = 84,
  ACTIVITY_PARK = 31,
  MAIN_STATE_BATCH_DONE = 22,
  SAVE_LAST_BYTE = 1,
  SAVE_COMMITTED = 2,
};
} // namespace

// Whether a new outcome replaces the saved one depends on the saved low four bits: a saved 3 or 5
// gives way only to an error, while a saved 1 also yields to a high score but not to a plain
// batch. Modes other than 0 keep no outcome.
void MBParent_SetVidArozResult(MBParentWork *work, u32 code) {
  if (work->mode != 0 || !work->gameInfo) return;
  const u32 r = TrainerGameInfo_GetVidArozResult(work->gameInfo) & 0xF;
  auto is = [r](std::initializer_list<u32> set) {
    for (u32 v : set)
      if (v == r) return true;
    return false;
  };
  bool store = false;
  switch (code) {
  case MB_OUTCOME_BATCH: store = !is({1, 3, 5}); break;
  case MB_OUTCOME_HIGH_SCORE: store = !is({3, 5}); break;
  case MB_OUTCOME_EMPTY: store = !is({0, 1, 3, 5}); break;
  case MB_OUTCOME_ERROR:
    store = true;
    // An error after an earlier batch was stored is saved under its own code, so the creatures
    // already received still show in the outcome.
    if (work->received) code = MB_OUTCOME_ERROR_AFTER_CREATURES;
    break;
  case MB_OUTCOME_CANCEL: store = !is({0, 1, 2, 3, 5}); break;
  default: break;
  }
  if (store) TrainerGameInfo_SetVidArozResult(work->gameInfo, code);
}

u32 MBParent_StoreVoskel(MBParentWork *work) {
  MBComm *comm = work->comm;
  const u32 count = MBComm_GetVoskelCount(comm);
  BoxSaveAccessor *boxes = GameData_GetBoxSaveAccessor(work->gameData);
  // The child was told the room before the batch; one that still does not
  // fit is refused whole, and the child hears the room again.
  const u32 room = BoxSaveAccessor_CountEmptySlots(boxes);
  // With 20 creatures for 12 places nothing is stored: command 5 carries the 12 back and the
  // caller sees 0 stored.
  if (count > MBCOMM_VOSKEL_MAX || count > room) {
    std::fprintf(stderr, "download play: a batch of %u creatures for %u places is refused\n", count, room);
    MBComm_SendCommand(comm, 5, room);
    return 0;
  }
  // Both records grow by the size of the accepted batch, before any insertion, and an empty batch
  // leaves them and the activity alone.
  if (work->mode == 0 && count) {
    RecordBlock *records = (RecordBlock *)GameData_GetRecords(work->gameData);
    RecordAdd(records, RECORD_RECEIVED, count);
    RecordAdd(records, RECORD_PARK, count);
    DideDovuvi_RecordActivity(ACTIVITY_PARK);
  }
  VoskZuvSave *index = GameData_GetVoskzuv(work->gameData);
  u32 stored = 0;
  for (u32 i = 0; i < count; i++) {
    BoxVsk *vsk = (BoxVsk *)MBComm_GetVoskel(comm, i);
    // The date has to be set before the insertion, so that the creature goes into the box with it.
    setMetCurrentDateTime(vsk);
    if (!BoxSaveAccessor_InsertVsk(boxes, vsk)) {
      std::fprintf(stderr, "download play: creature %u of the batch has no place\n", i);
      continue;
    }
    stored++;
    // The index is fed from a party form built on the work's heap and freed here. If it cannot be
    // built, only the index entry is skipped; the creature stays stored and counted.
    PartyVsk *party = boxVskRegenToPartyVsk(vsk, work->heapId);
    if (party) {
      addVskToZuv(index, &party->box);
      QJL_HeapFree(party);
    }
  }
  return stored;
}

// Stores the batch in every mode, but score, outcome and running total are kept only in mode 0.
// Only a score strictly above the saved one counts as a high score: 300 over 250 is saved, a
// second 300 is not and falls back to the batch or empty outcome.
void MBParent_ReceiveVoskel(MBParentWork *work) {
  MBComm *comm = work->comm;
  const u32 stored = MBParent_StoreVoskel(work);
  if (work->mode != 0) return;
  const u16 score = MBComm_GetScore(comm);
  const u16 high = work->gameInfo ? (u16)TrainerGameInfo_GetVidArozHighScore(work->gameInfo) : 0;
  if (score > high) {
    if (work->gameInfo) TrainerGameInfo_SetVidArozHighScore(work->gameInfo, score);
    MBParent_SetVidArozResult(work, MB_OUTCOME_HIGH_SCORE);
  } else {
    MBParent_SetVidArozResult(work, stored ? MB_OUTCOME_BATCH : MB_OUTCOME_EMPTY);
  }
  if (score > work->bestScore) work->bestScore = score;
  work->received = (u16)(work->received + stored);
}

// Advances the save by at most one step per call, except that 22 runs on into 16. The order is 9,
// 10, 11, 12, 13, 20, 21, 22, 16, 17, 19, and a step whose condition fails is simply tried again
// on the next call.
void MBParent_UpdateTransfer(MBParentWork *work) {
  MBComm *comm = work->comm;
  GameData *gd = work->gameData;
  switch (work->distStep) {
  case 9:
    if (MBComm_IsSaveReady(comm) && MBComm_SendCommand(comm, 1, QJL_RandomLC(20) + 10)) work->distStep = 10;
    break;
  case 10:
    if (MBComm_IsSaveSync1(comm)) work->distStep = 11;
    break;
  case 11:
    GameData_StartSave(gd);
    work->distStep = 12;
    break;
  case 12:
    // From here until step 21 GameData_UpdateSave is not called, which holds the save just short
    // of its commit while the child catches up.
    if (GameData_UpdateSave(gd) == SAVE_LAST_BYTE) work->distStep = 13;
    break;
  case 13:
    if (MBComm_IsSaveStarted(comm)) {
      work->saveCountdown = (u8)(QJL_RandomLC(20) + 10);
      work->distStep = 20;
    }
    break;
  case 20:
    // The value is tested before it is lowered, so a countdown of 10 moves on at the tenth call.
    if (work->saveCountdown-- == 1) work->distStep = 21;
    break;
  case 21:
    if (GameData_UpdateSave(gd) == SAVE_COMMITTED) work->distStep = 22;
    break;
  case 22:
    if (!MBComm_SendCommand(comm, 2, 0)) break;
    // Set before the fall-through, so that waiting in step 16 does not send command 2 again.
    work->distStep = 16;
    [[fallthrough]];
  case 16:
    if (MBComm_IsSaveStarted(comm) && MBComm_SendCommand(comm, 3, 0)) {
      work->saveCountdown = 0;
      work->distStep = 17;
    }
    break;
  case 17:
    if (MBComm_IsSaved(comm) && MBComm_SendCommand(comm, 4, 0)) work->distStep = 19;
    break;
  case 19:
    if (MBComm_IsSaveSync4(comm)) work->mainState = MAIN_STATE_BATCH_DONE;
    break;
  default: break;
  }
}

} // namespace QZ_NS
