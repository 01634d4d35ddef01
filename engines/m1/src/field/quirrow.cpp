// The Quirrow's battle trials: the work on heap 5, the opponent of each
// trial from the facility's trainers or from a received examination, the
// score and rank of the trials and the examination's save.
#include "m1/quirrow.h"

#include <cstdio>
#include <cstring>

#include "m1/battle_box.h"
#include "m1/btl_setup.h"
#include "m1/event_battle.h"
#include "m1/game_data.h"
#include "m1/game_system.h"
#include "m1/main.h"
#include "m1/record.h"
#include "m1/save_control.h"
#include "m1/save_data.h"
#include "m1/trainer_log.h"
#include "m1/vsk.h"

namespace QZ_NS {

namespace {

// Holds the state of a run of trials: the party, the battle mode, the opponent and the counters
// behind the score. An examination is read from its extra save block into a temporary buffer each
// time it is needed and is checked before its trainers are used. The mode must be set before a
// trainer is loaded or the battle is started, because the member count feeds both. Scoring fills a
// record in the save and the player's records, and a separate event marks the examination used or
// wipes it.
enum : u32 {
  LOAD_HEAP = 4,
  LOAD_BUFFER = 4096,
  EXAM_TITLE_AT = 1440,
  MAX_SPECIES = 649,
  MAX_ITEM = 626,
  MOVE_LIMIT = 560,
};

void *Alloc(HeapID heap, u32 size, BOOL clear) { return QJL_HeapAllocate(heap, size, clear, __FILE_NAME__, __LINE__); }
SaveControl *SaveOf(GSYS *gsys) { return GameData_GetSaveControl(GSYS_GetGameData(gsys)); }
QuirrowSave *BlockOf(GSYS *gsys) { return (QuirrowSave *)QuirrowSave_Get(SaveOf(gsys)); }

// Extra block 5 read into a buffer at the back of heap 4; none when it
// can't be read. The caller ends it with EndExam.
u8 *LoadExam(GSYS *gsys, BOOL clear) {
  SaveControl *sc = SaveOf(gsys);
  auto *buffer = (u8 *)Alloc((HeapID)((u32)LOAD_HEAP | HEAPID_TAIL), LOAD_BUFFER, clear);
  if (SaveControl_OpenExtraBlockWithBuffer(sc, SAVE_EXTRA_EXAM, LOAD_HEAP, buffer, LOAD_BUFFER) != 1) {
    // The save's intermediate data is released on failure too, as a caller that gets null won't
    // call EndExam.
    freeIntermediateSaveExtraBlksAfterLoad(sc, SAVE_EXTRA_EXAM);
    QJL_HeapFree(buffer);
    return nullptr;
  }
  return buffer;
}
void EndExam(GSYS *gsys, u8 *buffer) {
  // The block was opened over this buffer, so it is let go before the buffer is freed.
  freeIntermediateSaveExtraBlksAfterLoad(SaveOf(gsys), SAVE_EXTRA_EXAM);
  QJL_HeapFree(buffer);
}

bool CreatureInBounds(const BtlInstVoskel &v) {
  // The low 11 bits hold the species, and the bits above are left out of the check. The limits are
  // inclusive for species and item but exclusive for moves, so move 559 passes and 560 fails.
  const u32 species = v.speciesForm & 0x7FF;
  if (species > MAX_SPECIES || v.item > MAX_ITEM) return false;
  for (u16 m : v.moves)
    if (m >= MOVE_LIMIT) return false;
  return true;
}

}  // namespace

// The general validity test runs first; after it the trainers are read as an array at the very
// start of the examination. One creature out of bounds rejects the whole examination.
BOOL Quirrow_IsExamUsable(const void *exam) {
  if (!BattleExamination_IsValid(exam)) return FALSE;
  const auto *trainers = (const BtlInstTrainer *)exam;
  for (u32 t = 0; t < QUIRROW_EXAM_TRAINERS; t++)
    for (const BtlInstVoskel &v : trainers[t].members)
      if (!CreatureInBounds(v)) {
        std::fprintf(stderr, "quirrow: examination trainer %u holds a creature past the bounds; unused\n", t);
        return FALSE;
      }
  return TRUE;
}

QuirrowWk *CreateQuirrowWk(GSYS *gsys) {
  auto *work = (QuirrowWk *)Alloc(QUIRROW_HEAP, sizeof(QuirrowWk), TRUE);
  work->heapId = QUIRROW_HEAP;
  work->exam = (u8 *)Alloc(QUIRROW_HEAP, QUIRROW_EXAM_SIZE, TRUE);
  Quirrow_LoadDeliveryState(gsys, work);
  work->party = VoskParty_Create(QUIRROW_HEAP);
  return work;
}

// Takes the address of the caller's pointer and clears it, so a second call does nothing.
void QuirrowWorkDelete(GSYS *, QuirrowWk **slot) {
  QuirrowWk *work = *slot;
  if (work) {
    QJL_HeapFree(work->exam);
    QJL_HeapFree(work->party);
    QJL_HeapFree(work);
  }
  *slot = nullptr;
}

// The state is 0 for no usable examination, 1 for a single one and 2 for any other. It is reset
// first, so a failed load reads as none.
void Quirrow_LoadDeliveryState(GSYS *gsys, QuirrowWk *work) {
  work->examState = 0;
  u8 *exam = LoadExam(gsys, TRUE);
  if (!exam) return;
  if (Quirrow_IsExamUsable(exam)) work->examState = BattleExamination_IsSingle(exam) ? 1 : 2;
  EndExam(gsys, exam);
}

s32 Quirrow_GetDeliveryState(GSYS *, QuirrowWk *work) { return work->examState; }

// Kind 1 plays with four members and every other kind with three. The party is initialised again
// for that size, so choose the mode before adding members.
void Quirrow_SetBattleMode(QuirrowWk *work, u32 kind) {
  if (!work) return;
  work->memberCount = kind == 1 ? 4 : 3;
  work->battleKind = kind == 1 ? 1 : 0;
  VoskParty_InitCore(work->party, work->memberCount);
}

void Quirrow_SetSelectionFlag(QuirrowWk *work, s32 flag) { work->useExam = flag; }

// Fills work->opponent and returns the object code for its trainer class. Facility trainers come
// from a number range per trial: trial 1 draws 110 to 159, trial 4 draws 270 to 299, and any n
// outside 1 to 4 draws 50 to 69.
u32 Quirrow_LoadTrainer(GSYS *gsys, QuirrowWk *work, u32 n) {
  if (work->useExam) {
    // A failed load or an examination past the bounds keeps the record.
    if (u8 *exam = LoadExam(gsys, TRUE)) {
      // An n past the examination's trainers takes the first one. The trainer is copied out
      // because the buffer is freed just after.
      if (Quirrow_IsExamUsable(exam))
        std::memcpy(&work->opponent, BattleExamination_GetTrainer(exam, n < QUIRROW_EXAM_TRAINERS ? n : 0),
                    sizeof work->opponent);
      EndExam(gsys, exam);
    }
  } else {
    u32 number;
    switch (n) {
      case 1: number = 110 + QJL_RandomLC(50); break;
      case 2: number = 160 + QJL_RandomLC(20); break;
      case 3: number = 240 + QJL_RandomLC(30); break;
      case 4: number = 270 + QJL_RandomLC(30); break;
      default: number = 50 + QJL_RandomLC(20); break;
    }
    BtlInst_MakeRomTrainerAndTeam(&work->opponent, number, (u32)work->memberCount, nullptr, nullptr, nullptr,
                                  (HeapID)(work->heapId | HEAPID_TAIL));
  }
  return BtlInst_GetTrainerClassObjCode(work->opponent.trainerClass);
}

GameEvent *CallQuirrowBattle(GSYS *gsys, QuirrowWk *work) {
  BtlSetup *setup = SetupQuirrowBattle(gsys, work->party, (u32)work->battleKind, &work->opponent, nullptr,
                                       (u32)work->memberCount);
  return CreateQuirrowBattleEvent(gsys, (Field *)GSYS_GetField(gsys), setup);
}

void Quirrow_SetVoskel(u8 *entries, QuirrowWk *work) {
  // Four entries of four bytes; clearing them first leaves unused places at 0 when the party is
  // smaller.
  std::memset(entries, 0, 16);
  for (s32 i = 0; i < work->memberCount && i < 4 && i < VoskParty_GetVskCount(work->party); i++) {
    PartyVsk *c = VoskParty_GetVsk(work->party, i);
    u8 *e = entries + 4 * i;
    const u32 species = VoskParty_GetParam(c, 5, nullptr);
    // Low byte first, so species 649 (0x0289) is stored as 0x89, 0x02.
    e[0] = (u8)species, e[1] = (u8)(species >> 8);
    e[2] = (u8)VoskParty_GetParam(c, 111, nullptr);
    e[3] = (u8)VoskParty_GetParam(c, 110, nullptr);
  }
}

// The record takes 20 bytes: a used mark, a flag for four members, the score low byte first, then
// the 16 bytes of party entries. Quirrow_GetRecordSlotsState relies on the mark at byte 0.
void Quirrow_SetRecord(u8 *record, QuirrowWk *work, u32 score) {
  record[0] = 1;
  record[1] = work->memberCount == 4 ? 1 : 0;
  record[2] = (u8)score, record[3] = (u8)(score >> 8);
  Quirrow_SetVoskel(record + 4, work);
}

void QuirrowCalcPointScore(GSYS *gsys, QuirrowWk *work, u16 *rank, u16 *score) {
  const u16 *s = work->stats;
  // Signed arithmetic, as the deductions can outweigh the rest. With 5 wins, 10 foes fainted, 60
  // percent HP, 20 turns and the other counters at 0, it gives 5000 + 800 + 60 - 200 - 500 = 5160,
  // which is rank 5.
  s32 v = s[QSTAT_WINS] * 1000 + s[QSTAT_FOES_FAINTED] * 80 + s[QSTAT_SWITCHES] * 5 + s[QSTAT_OWN_SUPER] +
          s[QSTAT_FOE_NO_EFFECT] * 5 + s[QSTAT_FOE_WEAK] * 2 + s[QSTAT_MOVE_KINDS] * 15 + s[QSTAT_HP_PERCENT] -
          s[QSTAT_TURNS] * 10 - s[QSTAT_OWN_NO_EFFECT] * 10 - s[QSTAT_OWN_WEAK] * 2 - s[QSTAT_OWN_FAINTED] * 80 - 500;
  if (v < 0) v = 0;
  if (v > (s32)QUIRROW_SCORE_MAX) v = QUIRROW_SCORE_MAX;
  // One rank per full 1000 points, with 6 as the top: 999 gives 0 and anything from 6000 gives 6.
  const u32 r = v >= 1000 ? (u32)(v >= 6000 ? 6 : v / 1000) : 0;
  *rank = (u16)r;
  *score = (u16)v;
  QuirrowSave *block = BlockOf(gsys);
  // Slot 1 is used when an examination was found at creation, otherwise slot 0. Earlier contents
  // of the slot are overwritten.
  Quirrow_SetRecord(block->records[work->examState != 0 ? 1 : 0], work, (u32)v);
  if (work->examState != 0) {
    if (u8 *exam = LoadExam(gsys, TRUE)) {
      std::memcpy(block->title, exam + EXAM_TITLE_AT, QUIRROW_TITLE_SIZE);
      EndExam(gsys, exam);
    }
  }
  void *records = GameData_GetRecords(GSYS_GetGameData(gsys));
  RecordSetQuirrowPoints(records, (u32)v);
  RecordSetQuirrowRank(records, r);
}

u32 Quirrow_GetRecordSlotsState(GSYS *gsys) {
  // Bit 0 stands for slot 0 and bit 1 for slot 1, so two filled slots give 3.
  const QuirrowSave *block = BlockOf(gsys);
  return (block->records[0][0] ? 1u : 0u) | (block->records[1][0] ? 2u : 0u);
}

// ---------------------------------------------------------------- the examination's save

namespace {

struct SaveTask {
  GSYS *gsys;
  u32 mode;
  u8 *buffer;
};

// The first call reads the block, edits it in memory and starts the write; later calls poll until
// the write ends. The buffer lives in the task data because it has to last across those calls.
int SaveTask_Callback(GameEvent *, int *state, void *data) {
  auto *t = (SaveTask *)data;
  GameData *gd = GSYS_GetGameData(t->gsys);
  switch (*state) {
    case 0: {
      SaveControl *sc = GameData_GetSaveControl(gd);
      t->buffer = (u8 *)Alloc((HeapID)((u32)LOAD_HEAP | HEAPID_TAIL), LOAD_BUFFER, FALSE);
      SaveControl_OpenExtraBlockWithBuffer(sc, SAVE_EXTRA_EXAM, LOAD_HEAP, t->buffer, LOAD_BUFFER);
      // Mode 1 keeps the examination and marks it used; any other mode clears it to zeros.
      if (t->mode == 1) BattleExamination_SetUsed(t->buffer);
      else std::memset(t->buffer, 0, QUIRROW_EXAM_SIZE);
      GameData_StartSaveBlock(gd, SAVE_EXTRA_EXAM);
      ++*state;
      return GAME_EVENT_CONTINUE;
    }
    default: {
      const u32 r = GameData_UpdateSaveBlock(gd, SAVE_EXTRA_EXAM);
      // A failed write ends the task too: it would wait for ever.
      if (r != SAVE_STEP_DONE && r != SAVE_STEP_FAILED) return GAME_EVENT_CONTINUE;
      freeIntermediateSaveExtraBlksAfterLoad2(GameData_GetSaveControl(gd), SAVE_EXTRA_EXAM);
      QJL_HeapFree(t->buffer);
      return GAME_EVENT_FINISHED;
    }
  }
}

}  // namespace

// Prepares the event and hands it back; nothing is read or written until the event runs.
GameEvent *Quirrow_CreateSaveTask(GSYS *gsys, QuirrowWk *, u32 mode) {
  GameEvent *event = GameEvent_Create(gsys, nullptr, SaveTask_Callback, sizeof(SaveTask));
  auto *t = (SaveTask *)GameEvent_GetData(event);
  t->gsys = gsys;
  t->mode = mode;
  t->buffer = nullptr;
  return event;
}

}  // namespace QZ_NS
