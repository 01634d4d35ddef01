// The musical show's program and the two processes around the stage and
// the dressing room.
#include "m2/musical_program.h"

#include <cstdio>
#include <cstring>

#include "host/divzero.h"
#include "base/machine_mem.h"

#include "m2/ovl.h"
#include "m2/random.h"
#include "m2/sta_acting.h"

namespace QZ_NS {

// HDR_ values are byte offsets in the definition, and NPC_ offsets count from the start of one
// performer entry. An entry's 44 bytes are 12 of fixed fields and then 4-byte prop records, so the
// layout must match the data file exactly.
enum : u32 {
  HDR_BASE_ID = 0,
  HDR_KIND_POINTS = 1,
  HDR_BUDGET = 5,
  HDR_PROP_LIST = 6,
  HDR_NPCS = 12,
  NPC_SIZE = 44,
  NPC_SPECIES = 0,
  NPC_CLASS = 2,
  NPC_NAME = 3,
  NPC_SEX = 5,
  NPC_APPEAL = 6,
  NPC_NEEDED = 8,
  NPC_PROPS = 12,
  // Both ids mark an empty prop record, so PutNpcOnStage has to test for each of them.
  PROP_NONE_A = 510,
  PROP_NONE_B = 511,
  BONUS_STEP = 5,
  SWAPS = 30,
  OVL_DRESSUP = 208,
  OVL_MUSICAL = 209,
  HEAP_DRESSUP = 45,
  HEAP_DRESSUP_SIZE = 0x40000,
  HEAP_STAGE = 46,
  HEAP_STAGE_SIZE = 0xa8000,
  HEAP_SAMPLE_PROGRAM = 44,
  HEAP_SAMPLE_PROGRAM_SIZE = 0x80000,
  SAMPLE_SPECIES = 327,
  SAMPLE_PLAYER_POSITION = 1,
};

QZ_MACHDATA PROC_FUNCTIONS MUSICAL_DRESSUP_PROC_FUNCTIONS = {MusicalDressUpProc_Init, MusicalDressUpProc_Main,
                                                             MusicalDressUpProc_Exit};
QZ_MACHDATA PROC_FUNCTIONS MUSICAL_STAGE_PROC_FUNCTIONS = {MusicalStageProc_Init, MusicalStageProc_Main,
                                                           MusicalStageProc_Exit};

// The definition is the program file's member 0: bytes past its end read 0.
static u8 Def8(const MusicalProgram *program, u32 at) { return at < program->headerSize ? program->header[at] : 0; }
// Low byte first: bytes 0x47, 0x01 read as 0x0147, which is 327. Both halves go through Def8, so a
// value cut off by the end of the data keeps its low byte and gets a high byte of 0.
static u16 Def16(const MusicalProgram *program, u32 at) { return (u16)(Def8(program, at) | Def8(program, at + 1) << 8); }
static u32 Npc(u32 entry) { return HDR_NPCS + entry * NPC_SIZE; }
// The chosen performers are entry numbers below six, whatever a packed value held.
static u32 ChosenNpc(const MusicalProgram *program, u32 n) {
  const u32 entry = n < MUSICAL_PROGRAM_NPCS ? program->npcs[n] : 0;
  return Npc(entry < MUSICAL_NPC_ENTRIES ? entry : 0);
}

// ---------------------------------------------------------------- program

MusicalProgram *MusicalProgram_Create(HeapID heap, MusicalProgramData *data, u32 totalPoints) {
  MusicalProgram *program = (MusicalProgram *)QJL_HeapAlloc(heap, sizeof(MusicalProgram), TRUE);
  // The definition is borrowed, not copied, so data must outlive the program. A null definition
  // gets size 0, which keeps Def8 from ever following the null pointer.
  program->header = (const u8 *)data->definition;
  program->headerSize = data->definition ? data->definitionSize : 0;
  if (data->definition && program->headerSize < Npc(MUSICAL_NPC_ENTRIES))
    std::fprintf(stderr, "qzport: musical program %u: its definition has %u bytes of %u; the rest reads 0\n",
                 data->programNo, program->headerSize, Npc(MUSICAL_NPC_ENTRIES));
  for (u32 k = 0; k < MUSICAL_KINDS; k++) program->kindPoints[k] = Def8(program, HDR_KIND_POINTS + k);
  // The budget is counted in steps of 5 points and a remainder is dropped: 23 gives 4 steps, or 20
  // points.
  u32 budget = Def8(program, HDR_BUDGET) / BONUS_STEP;
  while (budget > 0) {
    u32 steps = 1 + QJL_RandomMTRange(3);
    // The last draw is cut to what is left, so the steps handed out add up to the budget exactly.
    // With 4 steps, a draw of 3 leaves 1, and a next draw of 2 is cut to 1. This also stops the
    // unsigned budget from wrapping below 0.
    if (steps > budget) steps = budget;
    program->kindPoints[QJL_RandomMTRange(MUSICAL_KINDS)] += (u8)(steps * BONUS_STEP);
    budget -= steps;
  }
  u8 candidates[MUSICAL_NPC_ENTRIES];
  u32 count = 0;
  for (u32 e = 0; e < MUSICAL_NPC_ENTRIES; e++)
    if (Def16(program, Npc(e) + NPC_NEEDED) <= totalPoints) candidates[count++] = (u8)e;
  // With too few qualifying entries the list is replaced, not topped up: the first entries of the
  // definition are taken whatever points they need.
  if (count < MUSICAL_PROGRAM_NPCS) {
    for (u32 i = 0; i < MUSICAL_PROGRAM_NPCS; i++) candidates[i] = (u8)i;
    count = MUSICAL_PROGRAM_NPCS;
  }
  // Shuffles by random swaps within the first count places. A swap of a place with itself changes
  // nothing, and since swaps only move entries, no performer can be chosen twice.
  for (u32 i = 0; i < SWAPS; i++) {
    const u32 a = QJL_RandomMTRange(count);
    const u32 b = QJL_RandomMTRange(count);
    const u8 t = candidates[a];
    candidates[a] = candidates[b];
    candidates[b] = t;
  }
  for (u32 i = 0; i < MUSICAL_PROGRAM_NPCS; i++) program->npcs[i] = candidates[i];
  return program;
}

void MusicalProgram_Free(MusicalProgram *program) { QJL_HeapFree(program); }

// Shares each kind's points among the props of that kind worn on stage, so all performers and
// their equips must be in place first. The item table is needed just for the lookup and is freed
// at the end.
void MusicalProgram_CalcPoints(HeapID heap, MusicalProgram *program, MusicalStageParam *param) {
  MusItemData *items = MusItemData_Init(heap);
  u32 counts[MUSICAL_POSITIONS][MUSICAL_KINDS] = {};
  u32 totals[MUSICAL_KINDS] = {};
  for (u32 p = 0; p < MUSICAL_POSITIONS; p++) {
    const MusicalVoskParam *v = param->performers[p];
    if (!v) continue;
    for (const MusicalEquip &e : v->equips) {
      if (e.prop == MUSICAL_NO_PROP) continue;
      const u32 kind = MusItemData_GetKind(items, e.prop);
      if (kind >= MUSICAL_KINDS) continue;  // a prop of no kind scores nothing
      counts[p][kind]++;
      totals[kind]++;
    }
  }
  // A kind nobody wears divides by 0, which leaves its unit at its points.
  for (u32 k = 0; k < MUSICAL_KINDS; k++) program->unitPoints[k] = (u8)_u32_div_f(program->kindPoints[k], totals[k]);
  for (u32 p = 0; p < MUSICAL_POSITIONS; p++) {
    MusicalVoskParam *v = param->performers[p];
    if (!v) continue;
    for (u32 k = 0; k < MUSICAL_KINDS; k++) {
      // Fits in a byte: one performer's count is at most the total for that kind, so the product
      // never exceeds the kind's own points.
      const u8 points = (u8)(program->unitPoints[k] * counts[p][k]);
      v->kindPoints[k] = points;
      // Adds to the total the performer already has, while kindPoints is overwritten. A second
      // call would count the props again in totalPoints.
      v->totalPoints = (u16)(v->totalPoints + points);
    }
  }
  MusItemData_Free(items);
}

u8 MusicalProgram_GetKindPoints(const MusicalProgram *program, u32 kind) {
  return kind < MUSICAL_KINDS ? program->kindPoints[kind] : 0;
}
// Meaningful once CalcPoints has run, since that is what fills unitPoints.
u8 MusicalProgram_GetPropPoints(const MusicalProgram *program, u32 kind) {
  return kind < MUSICAL_KINDS ? program->unitPoints[kind] : 0;
}

// The comparison is strict, so a tie goes to the lower kind number: points of 20, 35, 35, 10 give
// kind 1.
u32 MusicalProgram_GetTopKind(const MusicalProgram *program) {
  u32 top = 0;
  for (u32 k = 1; k < MUSICAL_KINDS; k++)
    if (program->kindPoints[k] > program->kindPoints[top]) top = k;
  return top;
}

// One byte per kind, kind 0 lowest: points 1, 2, 3, 4 pack to 0x04030201. A u32 has room for four
// kinds at most.
u32 MusicalProgram_PackPoints(const MusicalProgram *program) {
  u32 packed = 0;
  for (u32 k = 0; k < MUSICAL_KINDS; k++) packed |= (u32)program->kindPoints[k] << (8 * k);
  return packed;
}
// Replaces the kind points but leaves unitPoints alone, so CalcPoints has to run after this for
// the prop points to match.
void MusicalProgram_UnpackPoints(MusicalProgram *program, u32 packed) {
  for (u32 k = 0; k < MUSICAL_KINDS; k++) program->kindPoints[k] = (u8)(packed >> (8 * k));
}
// Packs entry numbers in the same byte order as PackPoints, first chosen performer lowest.
u32 MusicalProgram_PackNpcs(const MusicalProgram *program) {
  u32 packed = 0;
  for (u32 i = 0; i < MUSICAL_PROGRAM_NPCS; i++) packed |= (u32)program->npcs[i] << (8 * i);
  return packed;
}
// The bytes are stored unchecked. ChosenNpc does the range check each time an entry is read.
void MusicalProgram_UnpackNpcs(MusicalProgram *program, u32 packed) {
  for (u32 i = 0; i < MUSICAL_PROGRAM_NPCS; i++) program->npcs[i] = (u8)(packed >> (8 * i));
}

u8 MusicalProgram_GetBaseProgramId(const MusicalProgram *program) { return Def8(program, HDR_BASE_ID); }
u8 MusicalProgram_GetPropList(const MusicalProgram *program) { return Def8(program, HDR_PROP_LIST); }
u8 MusicalProgram_GetNpcTrainerClass(const MusicalProgram *program, u32 n) {
  return Def8(program, ChosenNpc(program, n) + NPC_CLASS);
}
u8 MusicalProgram_GetNpcNameMsg(const MusicalProgram *program, u32 n) {
  return Def8(program, ChosenNpc(program, n) + NPC_NAME);
}

// Builds the nth chosen performer from its entry, then dresses it. The performer must exist before
// SetEquip is called, because SetEquip ignores an empty position.
void MusicalProgram_PutNpcOnStage(MusicalProgram *program, MusicalStageParam *param, u32 position, u32 n, HeapID heap) {
  if (position >= MUSICAL_POSITIONS) return;
  const u32 e = ChosenNpc(program, n);
  // The personality is the four bytes at offsets 2 to 5, low byte first. They overlap the class,
  // name and sex fields, so changing one of those in the data also changes the personality.
  const u32 personality = (u32)Def16(program, e + 2) | (u32)Def16(program, e + 4) << 16;
  MusicalStageParam_CreateNpcVosk(param, position, Def16(program, e + NPC_SPECIES), Def8(program, e + NPC_SEX),
                                  personality, Def16(program, e + NPC_APPEAL), heap);
  for (u32 i = 0; i < MUSICAL_BODY_PLACES; i++) {
    // Each record holds the prop id in its first two bytes and the equip slot in the third. The
    // slot comes from the data, while the record's index i becomes the order.
    const u32 prop = e + NPC_PROPS + i * 4;
    const u16 id = Def16(program, prop);
    if (id == PROP_NONE_A || id == PROP_NONE_B) continue;
    MusicalStageParam_SetEquip(param, position, Def8(program, prop + 2), id, 0, (u8)i);
  }
}

// ---------------------------------------------------------------- stage and dress-up parameters

MusicalStageParam *MusicalStageParam_Create(HeapID heap, void *comm) {
  MusicalStageParam *param = (MusicalStageParam *)QJL_HeapAlloc(heap, sizeof(MusicalStageParam), FALSE);
  param->comm = comm;
  for (MusicalVoskParam *&p : param->performers) p = nullptr;
  return param;
}

// Frees the performers tagged as NPC, which CreateNpcVosk allocated. Player and comm performers
// were handed in from outside and stay with their owners, as do the program and its data.
void MusicalStageParam_Free(MusicalStageParam *param) {
  for (MusicalVoskParam *p : param->performers)
    if (p && p->kind == MUSICAL_VOSK_NPC) QJL_HeapFree(p);
  QJL_HeapFree(param);
}

// The kind written here also decides ownership, as MusicalStageParam_Free goes by it. A null
// performer or a bad position is ignored.
static void Place(MusicalStageParam *param, u32 position, MusicalVoskParam *vosk, u32 kind) {
  if (position >= MUSICAL_POSITIONS || !vosk) return;
  vosk->kind = kind;
  param->performers[position] = vosk;
}

void MusicalStageParam_SetPlayerVosk(MusicalStageParam *param, u32 position, MusicalVoskParam *vosk) {
  Place(param, position, vosk, MUSICAL_VOSK_PLAYER);
}
void MusicalStageParam_SetCommVosk(MusicalStageParam *param, u32 position, MusicalVoskParam *vosk) {
  Place(param, position, vosk, MUSICAL_VOSK_COMM);
}

void MusicalStageParam_CreateNpcVosk(MusicalStageParam *param, u32 position, u16 species, u8 sex, u32 personality,
                                     u16 itemTiming, HeapID heap) {
  // Checked before the allocation, because Place would refuse the position and the new performer
  // would then belong to nobody.
  if (position >= MUSICAL_POSITIONS) return;
  MusicalVoskParam *vosk = MusicalSystem_InitVosk(species, sex, 0, 0, personality, heap);
  vosk->itemTiming = itemTiming;
  Place(param, position, vosk, MUSICAL_VOSK_NPC);
}

// Overwrites whatever the slot held. A bad position or slot, or a position without a performer, is
// ignored, so callers can pass values straight from the data.
void MusicalStageParam_SetEquip(MusicalStageParam *param, u32 position, u32 slot, u16 prop, s16 angle, u8 order) {
  if (position >= MUSICAL_POSITIONS || slot >= MUSICAL_EQUIPS || !param->performers[position]) return;
  MusicalEquip &e = param->performers[position]->equips[slot];
  e.prop = prop;
  e.angle = angle;
  e.order = order;
}

// Starts without communication: comm is null until a caller sets it. The performer is borrowed,
// and MusicalDressUpParam_Free leaves it alone.
MusicalDressUpParam *MusicalDressUpParam_Create(HeapID heap, MusicalVoskParam *vosk, SaveControl *save) {
  MusicalDressUpParam *param = (MusicalDressUpParam *)QJL_HeapAlloc(heap, sizeof(MusicalDressUpParam), TRUE);
  param->comm = nullptr;
  param->vosk = vosk;
  param->save = getAddressOfMusicalDataInfo(save);
  return param;
}

void MusicalDressUpParam_Free(MusicalDressUpParam *param) { QJL_HeapFree(param); }

// ---------------------------------------------------------------- dress-up process

struct DressUpWork {
  MusicalDressUpParam *copy;
  MusicalDressUpParam *param;
  void *fitting;
  // Last value returned by DupFitting_Main; nonzero ends the fitting.
  u32 result;
};

// The heap has to exist before the work area and the parameter copy, since both are allocated from
// it.
int MusicalDressUpProc_Init(QJL_Proc *proc, int *, void *param, void *) {
  QJL_OvlLoad(OVL_DRESSUP);
  QJL_OvlLoad(OVL_MUSICAL);
  QJL_HeapCreateChild(1, HEAP_DRESSUP, HEAP_DRESSUP_SIZE);
  DressUpWork *w = (DressUpWork *)QJL_ProcInitSubsystem(proc, 32, HEAP_DRESSUP);
  memset(w, 0, 32);
  w->param = (MusicalDressUpParam *)param;
  w->copy = (MusicalDressUpParam *)QJL_HeapAlloc(HEAP_DRESSUP, sizeof(MusicalDressUpParam), TRUE);
  // A shallow copy: the fitting works on its own parameter block, but the performer and save
  // pointers in it still lead to the caller's objects.
  if (w->param) *w->copy = *w->param;
  return 1;
}

// Returns 0 to be called again and 1 when finished. *seq goes from creating the fitting, to
// running it, to freeing it one call after it reports a result.
int MusicalDressUpProc_Main(QJL_Proc *, int *seq, void *, void *work) {
  DressUpWork *w = (DressUpWork *)work;
  switch (*seq) {
  case 0:
    w->fitting = DupFitting_Create(w->copy, HEAP_DRESSUP);
    // Sound sending is started by the parent alone, and only when there is communication at all.
    if (w->copy->comm && MusComm_IsParent(w->copy->comm)) MusComm_StartSendingSound(w->copy->comm);
    *seq = 1;
    return 0;
  case 1:
    w->result = DupFitting_Main(w->fitting);
    if (w->result) *seq = 2;
    return 0;
  default:
    DupFitting_Free(w->fitting);
    return 1;
  }
}

// Undoes Init. The copy and the work area go before the heap that holds them, and w must not be
// used after the subsystem is released.
int MusicalDressUpProc_Exit(QJL_Proc *proc, int *, void *, void *work) {
  DressUpWork *w = (DressUpWork *)work;
  QJL_HeapFree(w->copy);
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(HEAP_DRESSUP);
  QJL_OvlUnload(OVL_MUSICAL);
  QJL_OvlUnload(OVL_DRESSUP);
  return 1;
}

// ---------------------------------------------------------------- stage process

struct StageWork {
  MusicalStageParam *param;
  StaActingWork *acting;
  // TRUE when Init built param itself, which makes Exit responsible for freeing it.
  BOOL sample;
};

// The stage without a show: four performers, the one on position 1 standing
// for the player, scored by program 0 and given fixed totals.
static MusicalStageParam *SampleStage(void) {
  struct SampleEquip {
    u8 slot, prop, place;
  };
  // Each row lists slot, prop and order. A place of 0xFF marks a filler row, needed because some
  // performers wear three props and the array has four rows each.
  static const SampleEquip kEquips[MUSICAL_POSITIONS][4] = {
      {{7, 19, 0}, {8, 19, 1}, {2, 16, 2}, {0, 0, 0xFF}},
      {{1, 7, 0}, {5, 9, 1}, {7, 24, 2}, {8, 43, 3}},
      {{7, 31, 0}, {8, 30, 1}, {2, 15, 2}, {0, 0, 0xFF}},
      {{7, 30, 0}, {8, 30, 1}, {2, 21, 2}, {0, 0, 0xFF}},
  };
  static const u32 kPersonalities[MUSICAL_POSITIONS] = {0xff000000, 0xff0000, 0xff00, 0xff};
  static const u16 kAppeals[MUSICAL_POSITIONS] = {60, 120, 0xfffd, 0xffff};
  static const u16 kTotals[MUSICAL_POSITIONS] = {75, 45, 30, 0};
  MusicalStageParam *param = MusicalStageParam_Create(HEAP_STAGE, nullptr);
  for (u32 p = 0; p < MUSICAL_POSITIONS; p++) {
    MusicalStageParam_CreateNpcVosk(param, p, SAMPLE_SPECIES, 0, kPersonalities[p], kAppeals[p], HEAP_STAGE);
    for (const SampleEquip &e : kEquips[p])
      if (e.place != 0xFF) MusicalStageParam_SetEquip(param, p, e.slot, e.prop, 0, e.place);
  }
  // Retagged after creation, so the ownership tag no longer says NPC. Exit must set it back before
  // freeing.
  param->performers[SAMPLE_PLAYER_POSITION]->kind = MUSICAL_VOSK_PLAYER;
  QJL_HeapCreateChild(1, (HeapID)((u32)HEAP_SAMPLE_PROGRAM | (u32)HEAPID_TAIL), HEAP_SAMPLE_PROGRAM_SIZE);
  param->programData = MusicalSystem_InitProgramData(1);
  MusicalSystem_LoadProgramData(param->programData, nullptr, nullptr, 0, HEAP_SAMPLE_PROGRAM);
  // The program points into the data loaded on the sample heap, so that heap has to stay until the
  // program is freed.
  param->program = MusicalProgram_Create(HEAP_STAGE, param->programData, 0);
  MusicalProgram_CalcPoints(HEAP_STAGE, param->program, param);
  // Replaces the totals CalcPoints has just added up; the points per kind stay as calculated.
  for (u32 p = 0; p < MUSICAL_POSITIONS; p++) param->performers[p]->totalPoints = kTotals[p];
  return param;
}

// The heap comes first because the work area and the whole sample stage are allocated from it. The
// 24 bytes match StageWork with 64-bit pointers and must grow with it.
int MusicalStageProc_Init(QJL_Proc *proc, int *, void *param, void *) {
  QJL_HeapCreateChild(1, HEAP_STAGE, HEAP_STAGE_SIZE);
  QJL_OvlLoad(OVL_MUSICAL);
  StageWork *w = (StageWork *)QJL_ProcInitSubsystem(proc, 24, HEAP_STAGE);
  memset(w, 0, 24);
  w->param = (MusicalStageParam *)param;
  if (!w->param) {
    w->sample = TRUE;
    w->param = SampleStage();
  }
  return 1;
}

// Same three steps as the dress-up process, but here only a return value of exactly 1 ends the
// acting; any other value keeps it running.
int MusicalStageProc_Main(QJL_Proc *, int *seq, void *, void *work) {
  StageWork *w = (StageWork *)work;
  switch (*seq) {
  case 0:
    w->acting = StaActing_Init(w->param, HEAP_STAGE);
    *seq = 1;
    return 0;
  case 1:
    if (StaActing_Main(w->acting) == 1) *seq = 2;
    return 0;
  default:
    StaActing_Term(w->acting);
    return 1;
  }
}

int MusicalStageProc_Exit(QJL_Proc *proc, int *, void *, void *work) {
  StageWork *w = (StageWork *)work;
  // Only a stage built by Init is torn down here; a param passed in stays with the caller. The
  // program goes before the data it points into, and the data before its heap.
  if (w->sample) {
    MusicalProgram_Free(w->param->program);
    MusicalSystem_FreeProgramData(w->param->programData);
    QJL_HeapDelete(HEAP_SAMPLE_PROGRAM);
    // Restores the NPC tag so that MusicalStageParam_Free releases this performer along with the
    // other three.
    w->param->performers[SAMPLE_PLAYER_POSITION]->kind = MUSICAL_VOSK_NPC;
    MusicalStageParam_Free(w->param);
  }
  // The work area lies in the stage heap, so it is released before that heap is deleted, and after
  // the last use of w.
  QJL_ProcReleaseSubsystem(proc);
  QJL_OvlUnload(OVL_MUSICAL);
  QJL_HeapDelete(HEAP_STAGE);
  return 1;
}

} // namespace QZ_NS
