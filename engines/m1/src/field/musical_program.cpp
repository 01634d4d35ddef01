// The musical show's programme and the two processes around the dressing
// room and the stage.
#include "m1/musical_program.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "m1/musical_save.h"
#include "m1/ovl.h"
#include "m1/std.h"

namespace QZ_NS {

namespace {

// Turns the loaded programme data, a byte block read at fixed offsets, into points per kind and
// three chosen NPC entries, then splits those points over the props the performers wear. Creation
// draws from the random generator, so both results can be packed into words and taken over from a
// peer. The stage parameters seat one performer per position, with an owner tag that decides who
// frees it. Point scoring needs the performers seated and equipped first. Each process makes its
// own heap in Init, steps through *seq in Main and undoes its set-up in Exit; the stage process
// can also build its own sample parameters.
enum : u32 {
  DATA_BASE_ID = 0,
  DATA_KIND_POINTS = 1,
  DATA_BONUS = 5,
  DATA_PROP_LIST = 6,
  DATA_NPCS = 12,
  NPC_SIZE = 44,
  NPC_SPECIES = 0,
  NPC_CLASS = 2,
  NPC_NAME = 3,
  NPC_SEX = 5,
  NPC_VALUE = 6,
  NPC_MIN_POINTS = 8,
  NPC_PROPS = 12,
  PROP_EMPTY_A = 510,
  PROP_EMPTY_B = 511,
  BONUS_STEP = 5,
  SHUFFLE_SWAPS = 30,
  OVL_DRESSUP = 133,
  OVL_STAGE_SAMPLE = 112,
  HEAP_PARENT = 1,
  HEAP_DRESSUP = 45,
  HEAP_DRESSUP_SIZE = 0x40000,
  HEAP_STAGE = 46,
  HEAP_STAGE_SIZE = 0xa8000,
  HEAP_SAMPLE_SYSTEM = 44,
  HEAP_SAMPLE_SYSTEM_SIZE = 0x80000,
  SAMPLE_SPECIES = 327,
  SAMPLE_PLAYER_POSITION = 1,
};

void *Alloc(HeapID heap, u32 size, BOOL clear) { return QJL_HeapAllocate(heap, size, clear, __FILE_NAME__, __LINE__); }

// Bytes past the loaded data read 0, so a short programme scores and seats
// nobody rather than reading past its buffer.
u8 Data8(const MusicalProgram *program, u32 at) {
  const MusicalProgramData *d = program->data;
  return d && d->data && at < d->dataSize ? d->data[at] : 0;
}
u16 Data16(const MusicalProgram *program, u32 at) {
  // Built from single bytes, low byte first, so odd offsets work: 0x34 then 0x12 gives 0x1234. A
  // value cut by the end of the data keeps its low byte.
  return (u16)(Data8(program, at) | Data8(program, at + 1) << 8);
}
u32 Entry(u32 e) { return DATA_NPCS + e * NPC_SIZE; }
// A chosen entry from a peer's packed value may be past the six entries.
u32 ChosenEntry(const MusicalProgram *program, u32 i) {
  // Both the slot and the entry stored in it are checked, and either one out of range falls back
  // to entry 0. Entry 2 gives offset 12 + 2 * 44 = 100.
  const u32 e = i < MUSICAL_PROGRAM_NPCS ? program->npcs[i] : 0;
  return Entry(e < MUSICAL_NPC_ENTRIES ? e : 0);
}

} // namespace

QZ_MACHDATA PROC_FUNCTIONS MUSICAL_DRESSUP_PROC_FUNCTIONS = {MusicalDressUpProc_Init, MusicalDressUpProc_Main,
                                                             MusicalDressUpProc_Exit};
QZ_MACHDATA PROC_FUNCTIONS MUSICAL_STAGE_PROC_FUNCTIONS = {MusicalStageProc_Init, MusicalStageProc_Main,
                                                           MusicalStageProc_Exit};

// ---------------------------------------------------------------- programme

MusicalProgram *MusicalProgram_Create(HeapID heap, MusicalProgramData *system, u32 totalPoints) {
  // The cleared memory keeps propPoints at 0 until MusicalProgram_CalcPoints runs. The programme
  // keeps a pointer to the system data, which therefore has to outlive it.
  auto *program = (MusicalProgram *)Alloc(heap, sizeof(MusicalProgram), TRUE);
  program->data = system;
  for (u32 k = 0; k < MUSICAL_KINDS; k++) program->kindPoints[k] = Data8(program, DATA_KIND_POINTS + k);
  // The bonus is dealt out in units of 5, one to three units at a time, each lot to a random kind.
  // A bonus of 23 makes 4 units: a first draw of 3 adds 15 to one kind, the next is cut to the 1
  // unit left and adds 5, and the odd 3 points are dropped.
  u32 units = Data8(program, DATA_BONUS) / BONUS_STEP;
  while (units > 0) {
    u32 t = QJL_RandomMTRange(3) + 1;
    if (t > units) t = units;
    const u32 k = QJL_RandomMTRange(MUSICAL_KINDS);
    program->kindPoints[k] = (u8)(program->kindPoints[k] + BONUS_STEP * t);
    units -= t;
  }
  u8 list[MUSICAL_NPC_ENTRIES];
  u32 n = 0;
  // Collects the entries whose minimum the player's total reaches; a minimum of 0 is open to
  // everyone.
  for (u32 e = 0; e < MUSICAL_NPC_ENTRIES; e++)
    if (Data16(program, Entry(e) + NPC_MIN_POINTS) <= totalPoints) list[n++] = (u8)e;
  // Too few qualify to fill the programme, so the first entries stand in whatever their minimum.
  // Without this the copy below would read unset list items.
  if (n < MUSICAL_PROGRAM_NPCS) {
    for (u32 i = 0; i < MUSICAL_PROGRAM_NPCS; i++) list[i] = (u8)i;
    n = MUSICAL_PROGRAM_NPCS;
  }
  // Swapping pairs keeps the list free of repeats, so no entry is chosen twice. A draw of a == b
  // changes nothing.
  for (u32 i = 0; i < SHUFFLE_SWAPS; i++) {
    const u32 a = QJL_RandomMTRange(n);
    const u32 b = QJL_RandomMTRange(n);
    const u8 t = list[a];
    list[a] = list[b];
    list[b] = t;
  }
  for (u32 i = 0; i < MUSICAL_PROGRAM_NPCS; i++) program->npcs[i] = list[i];
  return program;
}

void MusicalProgram_Free(MusicalProgram *program) { QJL_HeapFree(program); }

// Counts the worn props by kind, per performer and over the whole stage, and shares each kind's
// points equally among its props. It must run after the equipment is set, and once per show,
// because totalPoints is added to while the kind points are overwritten.
void MusicalProgram_CalcPoints(HeapID heap, MusicalProgram *program, MusicalStageParam *param) {
  MusItemData *items = MusItemData_Init(heap);
  u32 count[MUSICAL_POSITIONS][MUSICAL_KINDS] = {};
  u32 stage[MUSICAL_KINDS] = {};
  for (u32 p = 0; p < MUSICAL_POSITIONS; p++) {
    const MusicalPerformer *v = param->performers[p];
    if (!v) continue;
    for (const MusicalEquip &e : v->equips) {
      if (e.prop == MUSICAL_NO_PROP) continue;
      const u32 kind = MusItemData_GetKind(items, e.prop);
      if (kind >= MUSICAL_KINDS) continue;  // a prop of no kind scores nothing
      count[p][kind]++;
      stage[kind]++;
    }
  }
  // Whole division, with the remainder lost: 100 points over 3 props of a kind give 33 each, so a
  // performer wearing two of them gets 66. A kind nobody wears is kept out of the division and
  // stays at 0.
  for (u32 k = 0; k < MUSICAL_KINDS; k++)
    program->propPoints[k] = stage[k] ? (u8)(program->kindPoints[k] / stage[k]) : 0;
  for (u32 p = 0; p < MUSICAL_POSITIONS; p++) {
    MusicalPerformer *v = param->performers[p];
    if (!v) continue;
    for (u32 k = 0; k < MUSICAL_KINDS; k++) {
      // The product fits a byte, since a performer's count is never above the stage count that
      // divided the points.
      const u8 points = (u8)(program->propPoints[k] * count[p][k]);
      v->kindPoints[k] = points;
      v->totalPoints = (u16)(v->totalPoints + points);
    }
  }
  MusItemData_Free(items);
}

u8 MusicalProgram_GetKindPoints(const MusicalProgram *program, u32 kind) {
  return kind < MUSICAL_KINDS ? program->kindPoints[kind] : 0;
}
u8 MusicalProgram_GetPropPoints(const MusicalProgram *program, u32 kind) {
  return kind < MUSICAL_KINDS ? program->propPoints[kind] : 0;
}

u32 MusicalProgram_GetTopKind(const MusicalProgram *program) {
  // The strict comparison lets the lowest kind win a tie, and a programme with no points gives
  // kind 0.
  u32 top = 0;
  for (u32 k = 1; k < MUSICAL_KINDS; k++)
    if (program->kindPoints[k] > program->kindPoints[top]) top = k;
  return top;
}

u8 MusicalProgram_GetBaseProgramId(const MusicalProgram *program) { return Data8(program, DATA_BASE_ID); }
u8 MusicalProgram_GetPropList(const MusicalProgram *program) { return Data8(program, DATA_PROP_LIST); }
u8 MusicalProgram_GetNpcTrainerClass(const MusicalProgram *program, u32 i) {
  return Data8(program, ChosenEntry(program, i) + NPC_CLASS);
}
u8 MusicalProgram_GetNpcNameMsg(const MusicalProgram *program, u32 i) {
  return Data8(program, ChosenEntry(program, i) + NPC_NAME);
}

// Kind k takes byte k of the word, so 40 points for kind 0 and 30 for kind 1 make 0x1E28 in the
// low half. MusicalProgram_UnpackPoints reads the same layout and the two must change together.
u32 MusicalProgram_PackPoints(const MusicalProgram *program) {
  u32 packed = 0;
  for (u32 k = 0; k < MUSICAL_KINDS; k++) packed |= (u32)program->kindPoints[k] << (8 * k);
  return packed;
}
void MusicalProgram_UnpackPoints(MusicalProgram *program, u32 packed) {
  for (u32 k = 0; k < MUSICAL_KINDS; k++) program->kindPoints[k] = (u8)(packed >> (8 * k));
}
// Entry numbers go one to a byte, slot 0 lowest: entries 5, 0 and 3 pack to 0x030005. Unpacking
// stores the bytes unchecked; ChosenEntry bounds them when they are used.
u32 MusicalProgram_PackNpcs(const MusicalProgram *program) {
  return (u32)program->npcs[0] | (u32)program->npcs[1] << 8 | (u32)program->npcs[2] << 16;
}
void MusicalProgram_UnpackNpcs(MusicalProgram *program, u32 packed) {
  for (u32 i = 0; i < MUSICAL_PROGRAM_NPCS; i++) program->npcs[i] = (u8)(packed >> (8 * i));
}

// Seats the NPC first and dresses it afterwards, because MusicalStageParam_SetEquip drops
// equipment for an empty position.
void MusicalProgram_PutNpcOnStage(MusicalProgram *program, MusicalStageParam *param, u32 position, u32 i,
                                  HeapID heap) {
  if (position >= MUSICAL_POSITIONS) return;
  const u32 e = ChosenEntry(program, i);
  // The personality is the word at offsets 2 to 5 of the entry, so it shares its bytes with the
  // class, name and sex fields.
  const u32 personality = (u32)Data16(program, e + 2) | (u32)Data16(program, e + 4) << 16;
  MusicalStageParam_CreateNpcVosk(param, position, Data16(program, e + NPC_SPECIES), Data8(program, e + NPC_SEX),
                                  personality, Data16(program, e + NPC_VALUE), heap);
  for (u32 k = 0; k < MUSICAL_NPC_PROPS; k++) {
    // A prop record is four bytes: the prop number in the first two, then the equip entry it goes
    // to. Its index k becomes the equip position, and empty records still use up their index.
    const u32 at = e + NPC_PROPS + k * 4;
    const u16 prop = Data16(program, at);
    if (prop == PROP_EMPTY_A || prop == PROP_EMPTY_B) continue;
    MusicalStageParam_SetEquip(param, position, Data8(program, at + 2), prop, 0, (u8)k);
  }
}

// ---------------------------------------------------------------- stage and dress-up parameters

MusicalStageParam *MusicalStageParam_Create(HeapID heap, void *comm) {
  auto *param = (MusicalStageParam *)Alloc(heap, sizeof(MusicalStageParam), TRUE);
  param->comm = comm;
  return param;
}

// Frees the performers tagged as NPCs, which were made here; those of the player and of the peers
// belong to whoever passed them in. The programme and system data are not released either.
void MusicalStageParam_Free(MusicalStageParam *param) {
  for (MusicalPerformer *p : param->performers)
    if (p && p->owner == MUSICAL_OWNER_NPC) QJL_HeapFree(p);
  QJL_HeapFree(param);
}

// Sets the tag and the slot together, so a seated performer carries the owner that
// MusicalStageParam_Free tests. A bad position or a null performer changes nothing.
static void Place(MusicalStageParam *param, u32 position, MusicalPerformer *performer, u32 owner) {
  if (position >= MUSICAL_POSITIONS || !performer) return;
  performer->owner = owner;
  param->performers[position] = performer;
}

void MusicalStageParam_SetPlayerVosk(MusicalStageParam *param, u32 position, MusicalPerformer *performer) {
  Place(param, position, performer, MUSICAL_OWNER_PLAYER);
}
void MusicalStageParam_SetCommVosk(MusicalStageParam *param, u32 position, MusicalPerformer *performer) {
  Place(param, position, performer, MUSICAL_OWNER_COMM);
}

void MusicalStageParam_CreateNpcVosk(MusicalStageParam *param, u32 position, u16 species, u8 sex, u32 personality,
                                     u16 value, HeapID heap) {
  if (position >= MUSICAL_POSITIONS) return;
  if (param->performers[position] && param->performers[position]->owner == MUSICAL_OWNER_NPC)
    QJL_HeapFree(param->performers[position]);  // a position seated twice keeps no orphan
  MusicalPerformer *performer = MusicalSystem_InitVosk(species, sex, 0, 0, personality, heap);
  if (!performer) return;
  performer->value = value;
  Place(param, position, performer, MUSICAL_OWNER_NPC);
}

void MusicalStageParam_SetEquip(MusicalStageParam *param, u32 position, u32 entry, u16 prop, u16 value,
                                u8 equipPosition) {
  // The entry index is a byte of the programme data: past the nine it is dropped.
  if (position >= MUSICAL_POSITIONS || entry >= MUSICAL_PERFORMER_EQUIPS || !param->performers[position]) return;
  MusicalEquip &e = param->performers[position]->equips[entry];
  e.prop = prop;
  e.value = value;
  e.position = equipPosition;
}

// The performer is borrowed, and save becomes the musical block inside the save rather than the
// save control itself. Other fields start at zero.
MusicalDressUpParam *MusicalDressUpParam_Create(HeapID heap, MusicalPerformer *performer, SaveControl *save) {
  auto *param = (MusicalDressUpParam *)Alloc(heap, sizeof(MusicalDressUpParam), TRUE);
  param->performer = performer;
  param->save = getAddressOfMusicalDataInfo(save);
  return param;
}

void MusicalDressUpParam_Free(MusicalDressUpParam *param) { QJL_HeapFree(param); }

// ---------------------------------------------------------------- dress-up process

namespace {
struct DressUpWork {
  MusicalDressUpParam *copy;
  void *fitting;
  u32 result;
};
} // namespace

// The overlay is loaded first and the heap made next, since both the work and the parameter copy
// are allocated from it. A null param leaves the copy all zero.
int MusicalDressUpProc_Init(QJL_Proc *proc, int *, void *param, void *) {
  QJL_OvlLoad(OVL_DRESSUP);
  QJL_HeapCreateChild(HEAP_PARENT, HEAP_DRESSUP, HEAP_DRESSUP_SIZE);
  auto *w = (DressUpWork *)QJL_ProcInitSubsystem(proc, sizeof(DressUpWork), HEAP_DRESSUP);
  std::memset(w, 0, sizeof(DressUpWork));
  w->copy = (MusicalDressUpParam *)Alloc(HEAP_DRESSUP, sizeof(MusicalDressUpParam), TRUE);
  // A shallow copy: the caller may drop its parameter block afterwards, but what the pointers in
  // it lead to must stay alive.
  if (param) *w->copy = *(const MusicalDressUpParam *)param;
  return 1;
}

// State 0 creates the fitting, state 1 runs it until it gives a nonzero result, and the last state
// frees it. Returning 0 asks for another call and 1 ends the process.
int MusicalDressUpProc_Main(QJL_Proc *, int *seq, void *, void *work) {
  auto *w = (DressUpWork *)work;
  switch (*seq) {
  case 0:
    w->fitting = DupFitting_Create(w->copy, HEAP_DRESSUP);
    // The parent alone starts the sound transfer; without communication the step is skipped.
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

// The copy is freed while the work that points to it still exists, then the work, then the heap
// that held both. The overlay goes last.
int MusicalDressUpProc_Exit(QJL_Proc *proc, int *, void *, void *work) {
  auto *w = (DressUpWork *)work;
  QJL_HeapFree(w->copy);
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(HEAP_DRESSUP);
  QJL_OvlUnload(OVL_DRESSUP);
  return 1;
}

// ---------------------------------------------------------------- stage process

namespace {
// sample records that Init built the parameters itself, which tells Exit to free them; a caller's
// parameters are left alone.
struct StageWork {
  MusicalStageParam *param;
  void *acting;
  BOOL sample;
};

// The stage started on its own: four performers, the one on position 1
// standing for the player, scored by programme 0 and given fixed totals.
MusicalStageParam *SampleStage(void) {
  struct SampleEquip {
    u8 entry, prop, position;
  };
  // Rows are positions, and an item with position 0xFF is padding that the loop below skips.
  static const SampleEquip kEquips[MUSICAL_POSITIONS][4] = {
      {{7, 19, 0}, {8, 19, 1}, {2, 16, 2}, {0, 0, 0xFF}},
      {{1, 7, 0}, {5, 9, 1}, {7, 24, 2}, {8, 43, 3}},
      {{7, 31, 0}, {8, 30, 1}, {2, 15, 2}, {0, 0, 0xFF}},
      {{7, 30, 0}, {8, 30, 1}, {2, 21, 2}, {0, 0, 0xFF}},
  };
  static const u32 kPersonalities[MUSICAL_POSITIONS] = {0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF};
  static const u16 kValues[MUSICAL_POSITIONS] = {60, 120, (u16)-3, (u16)-1};
  static const u16 kTotals[MUSICAL_POSITIONS] = {75, 45, 30, 0};
  QJL_OvlLoad(OVL_STAGE_SAMPLE);
  MusicalStageParam *param = MusicalStageParam_Create(HEAP_STAGE, nullptr);
  for (u32 p = 0; p < MUSICAL_POSITIONS; p++) {
    MusicalStageParam_CreateNpcVosk(param, p, SAMPLE_SPECIES, 0, kPersonalities[p], kValues[p], HEAP_STAGE);
    for (const SampleEquip &e : kEquips[p])
      if (e.position != 0xFF) MusicalStageParam_SetEquip(param, p, e.entry, e.prop, 0, e.position);
  }
  // The performer was made as an NPC and is retagged for the show. MusicalStageProc_Exit turns the
  // tag back so that it is freed.
  if (param->performers[SAMPLE_PLAYER_POSITION]) param->performers[SAMPLE_PLAYER_POSITION]->owner = MUSICAL_OWNER_PLAYER;
  QJL_HeapCreateChild(HEAP_PARENT, (HeapID)((u32)HEAP_SAMPLE_SYSTEM | (u32)HEAPID_TAIL), HEAP_SAMPLE_SYSTEM_SIZE);
  param->system = MusicalSystem_InitProgramData(HEAP_SAMPLE_SYSTEM);
  MusicalSystem_LoadProgramData(param->system, nullptr, nullptr, 0, HEAP_SAMPLE_SYSTEM);
  // A total of 0 admits just the entries with no minimum. The chosen entries are not seated here,
  // as the four positions are already filled.
  param->program = MusicalProgram_Create(HEAP_STAGE, param->system, 0);
  MusicalProgram_CalcPoints(HEAP_STAGE, param->program, param);
  // Written after the scoring, which would otherwise add its points on top of these totals.
  for (u32 p = 0; p < MUSICAL_POSITIONS; p++)
    if (param->performers[p]) param->performers[p]->totalPoints = kTotals[p];
  return param;
}
} // namespace

int MusicalStageProc_Init(QJL_Proc *proc, int *, void *param, void *) {
  QJL_HeapCreateChild(HEAP_PARENT, HEAP_STAGE, HEAP_STAGE_SIZE);
  auto *w = (StageWork *)QJL_ProcInitSubsystem(proc, sizeof(StageWork), HEAP_STAGE);
  std::memset(w, 0, sizeof(StageWork));
  w->param = (MusicalStageParam *)param;
  if (!w->param) {
    w->sample = TRUE;
    w->param = SampleStage();
  }
  return 1;
}

int MusicalStageProc_Main(QJL_Proc *, int *seq, void *, void *work) {
  auto *w = (StageWork *)work;
  switch (*seq) {
  case 0:
    w->acting = StaActing_Init(w->param, HEAP_STAGE);
    *seq = 1;
    return 0;
  case 1:
    if (StaActing_Main(w->acting) == 1) *seq = 2;
    return 0;
  // Reached once StaActing_Main has returned 1; the acting is ended here, before Exit deletes the
  // heap it was given.
  default:
    StaActing_Term(w->acting);
    return 1;
  }
}

int MusicalStageProc_Exit(QJL_Proc *proc, int *, void *, void *work) {
  auto *w = (StageWork *)work;
  if (w->sample) {
    MusicalStageParam *param = w->param;
    // The programme points at the system data, so it goes first; the system data follows, and then
    // the heap it was loaded into.
    MusicalProgram_Free(param->program);
    MusicalSystem_FreeProgramData(param->system);
    QJL_HeapDelete(HEAP_SAMPLE_SYSTEM);
    // With the player tag still on, MusicalStageParam_Free would pass this performer over.
    if (param->performers[SAMPLE_PLAYER_POSITION]) param->performers[SAMPLE_PLAYER_POSITION]->owner = MUSICAL_OWNER_NPC;
    MusicalStageParam_Free(param);
    QJL_OvlUnload(OVL_STAGE_SAMPLE);
  }
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(HEAP_STAGE);
  return 1;
}

} // namespace QZ_NS
