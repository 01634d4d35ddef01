// The Quirrow's battle trials: the facility work, the opponents drawn or
// taken from a received examination, the party size, the battle, the score
// and rank the trials' statistics give, the best records in save block 65
// and the examination's save in extra block 5.
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "m1/btl_inst.h"

namespace QZ_NS {

struct GameEvent;
struct GSYS;
struct VoskParty;

enum : u32 {
  QUIRROW_HEAP = 5,
  QUIRROW_EXAM_SIZE = 1480,
  QUIRROW_EXAM_TRAINERS = 5,
  QUIRROW_STATS = 12,
  QUIRROW_RECORD_SIZE = 20,
  QUIRROW_TITLE_SIZE = 34,
  QUIRROW_SCORE_MAX = 9999,
};

// The statistics by index.
enum : u32 {
  QSTAT_TURNS,
  QSTAT_SWITCHES,
  QSTAT_OWN_NO_EFFECT,
  QSTAT_OWN_SUPER,
  QSTAT_OWN_WEAK,
  QSTAT_FOE_NO_EFFECT,
  QSTAT_FOE_WEAK,
  QSTAT_WINS,
  QSTAT_FOES_FAINTED,
  QSTAT_OWN_FAINTED,
  QSTAT_HP_PERCENT,
  QSTAT_MOVE_KINDS,
};

struct QuirrowWk {
  BtlInstTrainer opponent;
  u16 heapId;
  s32 memberCount;
  VoskParty *party;
  s32 battleKind;
  s32 useExam;
  u16 stats[QUIRROW_STATS];
  u8 *exam;
  s32 examState;  // 0 none, 1 single, 2 double
};

// Save block 65.
struct QuirrowSave {
  u8 records[2][QUIRROW_RECORD_SIZE];  // the normal trials, the examination's
  u8 received[16];
  u8 title[QUIRROW_TITLE_SIZE];
  u8 pad[2];
};
static_assert(sizeof(QuirrowSave) == 92 && offsetof(QuirrowSave, title) == 56, "the Quirrow's block");

QuirrowWk *CreateQuirrowWk(GSYS *gsys);
void QuirrowWorkDelete(GSYS *gsys, QuirrowWk **slot);
void Quirrow_LoadDeliveryState(GSYS *gsys, QuirrowWk *work);
s32 Quirrow_GetDeliveryState(GSYS *gsys, QuirrowWk *work);
void Quirrow_SetBattleMode(QuirrowWk *work, u32 kind);
void Quirrow_SetSelectionFlag(QuirrowWk *work, s32 flag);
u32 Quirrow_LoadTrainer(GSYS *gsys, QuirrowWk *work, u32 n);
GameEvent *CallQuirrowBattle(GSYS *gsys, QuirrowWk *work);
void QuirrowCalcPointScore(GSYS *gsys, QuirrowWk *work, u16 *rank, u16 *score);
void Quirrow_SetRecord(u8 *record, QuirrowWk *work, u32 score);
void Quirrow_SetVoskel(u8 *entries, QuirrowWk *work);
u32 Quirrow_GetRecordSlotsState(GSYS *gsys);
GameEvent *Quirrow_CreateSaveTask(GSYS *gsys, QuirrowWk *work, u32 mode);
// Whether an examination may be used: its CRC, its state and every
// creature inside the bounds a gift takes.
BOOL Quirrow_IsExamUsable(const void *exam);

}  // namespace QZ_NS
