// The trial house's examination work: the battle mode, the opponents, a
// delivered examination's reception, the point score and its record slot,
// and the save of the delivered examination's state.
#include "m2/quirrow.h"

#include <cstring>

#include "base/machine_mem.h"

#include "m2/battle_box.h"
#include "m2/btl_inst.h"
#include "m2/btl_inst_event.h"
#include "m2/delivery.h"
#include "m2/extra_blocks.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/key.h"
#include "m2/random.h"
#include "m2/record.h"
#include "m2/save_control.h"
#include "m2/save_data.h"
#include "m2/services.h"
#include "m2/traded_save.h"
#include "m2/vsk.h"

namespace QZ_NS {

// The edition masks are single bits: EDITION_MASK_M2 is bit 23, the value of EDITION_M2 itself,
// and EDITION_MASK_L2 is bit 22. The P_ values are the parameter numbers handed to
// VoskParty_GetParam.
enum : u32 {
  EXTRA_BUFFER = 2048,
  EXTRA_HEAP = 4,
  DELIVERY_HEAP = 21,
  DELIVERY_ID = 46,
  GAME_LANGUAGE = 2,
  EDITION_M2 = 23,
  EDITION_MASK_M2 = 0x800000,
  EDITION_MASK_L2 = 0x400000,
  SCAN_FRAMES = 120,
  POINTS_MAX = 9999,
  P_SPECIES = 5,
  P_GENDER = 110,
  P_FORM = 111,
};

namespace {

struct SlotMember {
  u16 species;
  u8 form;
  u8 gender;
};

// Laid straight over the save's bytes, so field order and widths are the stored format: 4 bytes of
// head and four members of 4 bytes make 20.
struct RecordSlot {
  u8 valid;
  u8 isDouble;
  u16 points;
  SlotMember members[4];
};
// Slot() steps through the save by QUIRROW_SLOT_SIZE, so a struct of another size would put slot 1
// in the wrong place.
static_assert(sizeof(RecordSlot) == QUIRROW_SLOT_SIZE, "a trial house record slot");

u8 *Save(GameSystem *system) { return (u8 *)QuirrowSave_Get(GameData_GetSaveControl(GSYS_GetGameData(system))); }
// Slot 0 holds the ordinary result, slot 1 the one of a delivered examination. n is not checked;
// the callers here pass 0 or 1.
RecordSlot *Slot(u8 *save, u32 n) { return (RecordSlot *)(save + QUIRROW_SLOTS_AT + n * QUIRROW_SLOT_SIZE); }

// Extra image 5 in a buffer of its own; null when nothing could be loaded.
struct LoadedExam {
  // Allocated even when the load fails, so every LoadExam needs its ReleaseExam whatever ok says.
  void *buffer;
  BOOL ok;
};

// With clear set the buffer starts as zeros, so a load that brings nothing leaves zeros to test
// and not old heap bytes.
LoadedExam LoadExam(GameSystem *system, BOOL clear) {
  SaveControl *save = GameData_GetSaveControl(GSYS_GetGameData(system));
  LoadedExam l;
  l.buffer = QJL_HeapAlloc(EXTRA_HEAP, EXTRA_BUFFER, clear);
  l.ok = SaveControl_LoadExtraBlock(save, SAVE_EXTRA_EXAMINATION, EXTRA_HEAP, l.buffer, EXTRA_BUFFER) == SAVE_LOAD_OK;
  return l;
}

void ReleaseExam(GameSystem *system, LoadedExam *l) {
  freeIntermediateSaveExtraBlksAfterLoad(GameData_GetSaveControl(GSYS_GetGameData(system)), SAVE_EXTRA_EXAMINATION);
  QJL_HeapFree(l->buffer);
  l->buffer = nullptr;
}

// Validity is tested first; single or double is asked only of a valid examination.
u32 StateOf(const BattleExamination *exam) {
  if (!BattleExamination_IsValid(exam)) return QUIRROW_DELIVERY_NONE;
  return BattleExamination_IsSingle(exam) ? QUIRROW_DELIVERY_SINGLE : QUIRROW_DELIVERY_DOUBLE;
}

// ---------------------------------------------------------------- reception

enum : int { RECV_START, RECV_SCAN, RECV_CHECK, RECV_WAIT_DONE, RECV_END, RECV_WAIT_EXIT };

// Lives in the event's own data, so setup keeps its address while the beacon uses it. work and
// result belong to the caller and must outlive the event.
struct DeliveryWork {
  DeliverySetup setup;
  GameSystem *system;
  QuirrowWk *work;
  DeliveryBeacon *beacon;
  u16 *result;
  u32 frames;
};

// The whole key value is compared, so B pressed together with another key does not cancel.
BOOL Cancelled(void) { return GCTX_HIDGetPressedKeys() == KEY_B; }

// Runs one step per call and returns FALSE until finished. Failure, cancelling and success all
// pass through RECV_END, so the beacon is ended exactly once, and the network is waited for after
// that.
BOOL DeliveryEvent(GameEvent *, int *seq, void *work) {
  DeliveryWork *w = (DeliveryWork *)work;
  switch (*seq) {
  case RECV_START:
    w->beacon = DeliveryBeacon_Init(&w->setup);
    if (!DeliveryBeacon_RecvStart(w->beacon)) {
      *w->result = QUIRROW_RECV_NOTHING;
      *seq = RECV_END;
      break;
    }
    w->frames = 0;
    *seq = RECV_SCAN;
    break;
  case RECV_SCAN:
    DeliveryBeacon_Main(w->beacon, nullptr);
    // Cancelling is looked at before the count. The scan runs its full 120 calls even if something
    // arrives earlier: frames goes from 0 to 120, then the check follows.
    if (Cancelled()) {
      *w->result = QUIRROW_RECV_CANCELLED;
      *seq = RECV_END;
    } else if (++w->frames >= SCAN_FRAMES) {
      *seq = RECV_CHECK;
    }
    break;
  case RECV_CHECK:
    DeliveryBeacon_Main(w->beacon, nullptr);
    if (Cancelled()) {
      *w->result = QUIRROW_RECV_CANCELLED;
      *seq = RECV_END;
    } else if (!DeliveryBeacon_IsAnyReceived(w->beacon)) {
      *w->result = QUIRROW_RECV_NOTHING;
      *seq = RECV_END;
    } else {
      *seq = RECV_WAIT_DONE;
    }
    break;
  case RECV_WAIT_DONE: {
    DeliveryBeacon_Main(w->beacon, nullptr);
    if (Cancelled()) {
      *w->result = QUIRROW_RECV_CANCELLED;
      *seq = RECV_END;
      break;
    }
    // No frame limit here: the step repeats until the reception is done or B is pressed.
    if (!DeliveryBeacon_IsReceiveDone(w->beacon)) break;
    *w->result = (u16)Quirrow_StoreReceivedExamination(w->system, w->work);
    *seq = RECV_END;
    break;
  }
  case RECV_END:
    DeliveryBeacon_End(w->beacon);
    w->beacon = nullptr;
    *seq = RECV_WAIT_EXIT;
    break;
  default:
    // The state is read again only after the network has shut down. This happens after a cancelled
    // reception too, so work->deliveryState always matches what is stored.
    if (QJL_NetIsInitialized()) break;
    Quirrow_LoadDeliveryState(w->system, w->work);
    return TRUE;
  }
  return FALSE;
}

// ---------------------------------------------------------------- save

struct SaveWork {
  GameSystem *system;
  LoadedExam exam;
  // 1 marks the stored examination as used; any other value wipes it.
  u32 used;
};

BOOL SaveEvent(GameEvent *, int *seq, void *work) {
  SaveWork *w = (SaveWork *)work;
  GameData *gd = GSYS_GetGameData(w->system);
  switch (*seq) {
  case 0:
    w->exam = LoadExam(w->system, FALSE);
    // The image is changed in the buffer before the save of the block starts. The wipe covers
    // EXAMINATION_SIZE bytes, not the whole 2048-byte buffer.
    if (w->used == 1) BattleExamination_SetUsed((BattleExamination *)w->exam.buffer);
    else std::memset(w->exam.buffer, 0, EXAMINATION_SIZE);
    GameData_StartSaveBlock(gd, SAVE_EXTRA_EXAMINATION);
    *seq = 1;
    return FALSE;
  default: {
    const u32 r = GameData_UpdateSaveBlock(gd, SAVE_EXTRA_EXAMINATION);
    // A failed write ends the save too: it would never report done.
    if (r != SAVE_STEP_DONE && r != SAVE_STEP_FAILED) return FALSE;
    // The buffer is held across calls and given back only when the write has ended, well or badly.
    ReleaseExam(w->system, &w->exam);
    return TRUE;
  }
  }
}

} // namespace

// ---------------------------------------------------------------- the work

QuirrowWk *CreateQuirrowWk(GameSystem *system) {
  // Allocated cleared, so mode, selection and totals start at 0; three members below go with mode
  // 0.
  QuirrowWk *w = (QuirrowWk *)QJL_HeapAlloc(QUIRROW_HEAP, sizeof(QuirrowWk), TRUE);
  w->heapId = QUIRROW_HEAP;
  w->examination = QJL_HeapAlloc(QUIRROW_HEAP, EXAMINATION_SIZE, TRUE);
  Quirrow_LoadDeliveryState(system, w);
  w->memberCount = 3;
  w->team = VoskParty_Create(QUIRROW_HEAP);
  VoskParty_InitCore(w->team, (s32)w->memberCount);
  return w;
}

// Takes the address of the pointer and nulls it, so a second call does nothing. The inner blocks
// go first because their pointers live in the work.
void QuirrowWorkDelete(GameSystem *, void **slot) {
  QuirrowWk *w = (QuirrowWk *)*slot;
  if (!w) return;
  QJL_HeapFree(w->examination);
  QJL_HeapFree(w->team);
  QJL_HeapFree(w);
  *slot = nullptr;
}

// Only 1 selects the four-member mode; any other value is stored as mode 0 with three members. The
// team is initialised again to match, as in CreateQuirrowWk.
void Quirrow_SetBattleMode(QuirrowWk *work, u32 mode) {
  if (!work) return;
  work->memberCount = mode == 1 ? 4 : 3;
  work->mode = mode == 1 ? 1 : 0;
  VoskParty_InitCore(work->team, (s32)work->memberCount);
}

void Quirrow_SetSelectionFlag(QuirrowWk *work, u32 flag) { work->selection = flag; }

// Puts the opponent in trainers[0], replacing the one before, and returns the object code of its
// class. Set the battle mode first: a ROM opponent's team is built with memberCount.
u32 Quirrow_LoadTrainer(GameSystem *system, QuirrowWk *work, u32 index) {
  if (work->selection) {
    LoadedExam l = LoadExam(system, TRUE);
    // The trainer is copied out because the buffer is released right after. If the load fails,
    // trainers[0] keeps its former content and the code returned is that one's.
    if (l.ok)
      std::memcpy(&work->trainers[0], BattleExamination_GetTrainer((BattleExamination *)l.buffer, index),
                  sizeof work->trainers[0]);
    ReleaseExam(system, &l);
  } else {
    // Each index draws from its own stretch of trainer numbers: index 3 gives 240 plus a random
    // value from a range of 30. Index 0 and anything above 4 use base 50.
    u32 base = 50, range = 20;
    switch (index) {
    case 1: base = 110, range = 50; break;
    case 2: base = 160, range = 20; break;
    case 3: base = 240, range = 30; break;
    case 4: base = 270, range = 30; break;
    default: break;
    }
    const u32 number = base + QJL_RandomMTRange(range);
    BtlInst_MakeRomTrainerAndTeam(&work->trainers[0], number, work->memberCount, nullptr, nullptr, nullptr,
                                  QUIRROW_HEAP);
  }
  return BtlInst_GetTrainerClassObjCode(work->trainers[0].trainerClass);
}

// The work holds one opponent: the message is always that one's.
GameEvent *Quirrow_CreateTrainerMsgEvent(GameSystem *system, QuirrowWk *work, u32, u32 second) {
  return EventBtlInstTrainerMsg_Create(system, work->trainers, 0, second);
}

void Quirrow_LoadDeliveryState(GameSystem *system, QuirrowWk *work) {
  LoadedExam l = LoadExam(system, TRUE);
  work->deliveryState = StateOf((const BattleExamination *)l.buffer);
  ReleaseExam(system, &l);
}

u32 Quirrow_GetDeliveryState(GameSystem *, QuirrowWk *work) { return work->deliveryState; }

GameEvent *Quirrow_CreateDeliveryTask(GameSystem *system, QuirrowWk *work, u16 *result) {
  GameEvent *event = GameEvent_Create(system, nullptr, DeliveryEvent, sizeof(DeliveryWork));
  DeliveryWork *w = (DeliveryWork *)GameEvent_GetData(event);
  // Zeroes the beacon pointer, the frame count and the setup entries not filled below.
  std::memset(w, 0, sizeof *w);
  w->setup.deliveryId = DELIVERY_ID;
  w->setup.heapId = DELIVERY_HEAP;
  w->setup.entries[0].size = EXAMINATION_SIZE;
  // Received straight into the work's own buffer, where Quirrow_StoreReceivedExamination reads it.
  w->setup.entries[0].data = work->examination;
  w->setup.entries[0].kind = GAME_LANGUAGE;
  w->setup.entries[0].mask = getGameVersion() == EDITION_M2 ? EDITION_MASK_M2 : EDITION_MASK_L2;
  w->setup.entryCount = 1;
  w->system = system;
  w->work = work;
  w->result = result;
  return event;
}

// Examination 0 may come any number of times; any other only once.
u32 Quirrow_StoreReceivedExamination(GameSystem *system, QuirrowWk *work) {
  const BattleExamination *exam = (const BattleExamination *)work->examination;
  const u32 number = BattleExamination_GetNumber(exam);
  void *save = Save(system);
  // A number past the table also counts as seen, so such an examination is refused as received
  // again.
  const BOOL seen = Quirrow_IsDeliveryIdReceived(save, number);
  if (BattleExamination_IsValid(exam) && (!seen || number == 0)) {
    Quirrow_MarkDeliveryIdReceived(save, number);
    BattleExamination_Load(GSYS_GetGameData(system), exam, EXTRA_HEAP);
    return QUIRROW_RECV_STORED;
  }
  return seen ? QUIRROW_RECV_AGAIN : QUIRROW_RECV_NOTHING;
}

void QuirrowCalcPointScore(GameSystem *system, QuirrowWk *work, u16 *rank, u16 *points) {
  const u16 *c = work->totals;
  // Summed signed, as the penalties can outweigh the rest: all totals zero give -500, which
  // becomes 0 points. With c[7] = 3, c[8] = 10 and the rest zero, 3000 + 800 - 500 gives 3300
  // points and rank 3.
  const s32 sum = 1000 * c[7] + 80 * c[8] + 5 * c[1] + c[3] + 5 * c[5] + 2 * c[6] + 15 * c[11] - 10 * c[0] -
                  10 * c[2] - 2 * c[4] - 80 * c[9] + c[10] - 500;
  const u32 p = sum < 0 ? 0 : sum > (s32)POINTS_MAX ? POINTS_MAX : (u32)sum;
  // Rank is the thousands digit, held at 6: 999 gives 0, 5999 gives 5 and 9999 gives 6.
  const u32 r = p >= 1000 ? (p >= 6000 ? 6 : p / 1000) : 0;
  *points = (u16)p;
  *rank = (u16)r;

  u8 *save = Save(system);
  RecordSlot *slot = Slot(save, work->deliveryState ? 1 : 0);
  slot->valid = 1;
  slot->isDouble = work->memberCount == 4;
  slot->points = (u16)p;
  // Cleared first, so a smaller team leaves zeros and not members of the former result.
  std::memset(slot->members, 0, sizeof slot->members);
  const u32 have = VoskParty_GetVskCount(work->team);
  // Bounded by the mode's size, the slot's four places and the members really in the party.
  for (u32 i = 0; i < work->memberCount && i < 4 && i < have; i++) {
    PartyVsk *m = VoskParty_GetVsk(work->team, i);
    slot->members[i].species = (u16)VoskParty_GetParam(m, P_SPECIES, nullptr);
    slot->members[i].form = (u8)VoskParty_GetParam(m, P_FORM, nullptr);
    slot->members[i].gender = (u8)VoskParty_GetParam(m, P_GENDER, nullptr);
  }
  if (work->deliveryState) {
    LoadedExam l = LoadExam(system, TRUE);
    // If the load fails, the title already in the save stays.
    if (l.ok) std::memcpy(save + QUIRROW_TITLE_AT, ((BattleExamination *)l.buffer)->unread, QUIRROW_TITLE_SIZE);
    ReleaseExam(system, &l);
  }
  RecordBlock *records = (RecordBlock *)GameData_GetRecords(GSYS_GetGameData(system));
  RecordSetQuirrowPoints(records, p);
  RecordSetQuirrowRank(records, r);
}

GameEvent *Quirrow_CreateSaveTask(GameSystem *system, QuirrowWk *, u32 used) {
  GameEvent *event = GameEvent_Create(system, nullptr, SaveEvent, sizeof(SaveWork));
  SaveWork *w = (SaveWork *)GameEvent_GetData(event);
  std::memset(w, 0, sizeof *w);
  w->system = system;
  w->used = used;
  return event;
}

u32 Quirrow_GetRecordSlotsState(GameSystem *system) {
  u8 *save = Save(system);
  // Bit 0 stands for slot 0 and bit 1 for slot 1, so both filled give 3.
  return (Slot(save, 0)->valid ? 1u : 0u) | (Slot(save, 1)->valid ? 2u : 0u);
}

BOOL Quirrow_IsDeliveryIdReceived(void *save, u32 number) {
  // Past the table the answer is TRUE, which keeps such a number from being stored.
  if (number >= QUIRROW_NUMBERS) return TRUE;
  const u8 *ids = (const u8 *)save + QUIRROW_RECEIVED_AT;
  return (ids[number / 8] >> (number % 8)) & 1;
}

void Quirrow_MarkDeliveryIdReceived(void *save, u32 number) {
  if (number >= QUIRROW_NUMBERS) return;
  u8 *ids = (u8 *)save + QUIRROW_RECEIVED_AT;
  // One bit per number: 19 sets bit 3 of byte 2 and leaves its neighbours alone.
  ids[number / 8] = (u8)(ids[number / 8] | (1u << (number % 8)));
}

} // namespace QZ_NS
