// A musical show's programme: the kind points, the three computer performers
// and every performer's points; the stage and dress-up parameters and the
// processes that run the dressing room and the stage.
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"
#include "m1/proc.h"

namespace QZ_NS {

// Holds what a show is made of and the interface that builds and runs it.
// MusicalSystem_LoadProgramData fills a MusicalProgramData, from which MusicalProgram_Create makes
// the programme with its kind points and computer performers. Performers are gathered by position
// in a MusicalStageParam, which both the points calculation and the stage acting take. The
// dressing room has its own smaller parameter, built round a single performer. Each parameter has
// a matching free function.
struct MusicalSave;
struct PartyVsk;
struct SaveControl;
struct GameData;
struct QJL_MsgData;

enum : u32 {
  MUSICAL_POSITIONS = 4,
  MUSICAL_KINDS = 4,
  MUSICAL_PERFORMER_EQUIPS = 9,
  MUSICAL_NO_PROP = 255,
  // With one player these three fill the four positions; each further linked player leaves one
  // computer performer fewer to place.
  MUSICAL_PROGRAM_NPCS = 3,
  MUSICAL_NPC_ENTRIES = 6,
  MUSICAL_NPC_PROPS = 8,
  // 12 + 6 * 44 = 276 bytes, so a change to the entry count or the entry size also changes the
  // expected data size.
  MUSICAL_PROGRAM_DATA_SIZE = 12 + MUSICAL_NPC_ENTRIES * 44,
  MUSICAL_OWNER_PLAYER = 0,
  MUSICAL_OWNER_COMM = 1,
  MUSICAL_OWNER_NPC = 2,
};

struct MusicalEquip {
  // The field is 16 bits wide but the empty mark is 255, so neither 0 nor 0xFFFF stands for an
  // empty entry.
  u16 prop;  // MUSICAL_NO_PROP when empty
  u16 value;
  u8 position;
};

// One performer on the stage (the musical core's record).
struct MusicalPerformer {
  u32 owner;  // MUSICAL_OWNER_*
  PartyVsk *creature;
  u16 species;
  u8 sex;
  u8 form;
  u8 rare;
  u32 personality;
  MusicalEquip equips[MUSICAL_PERFORMER_EQUIPS];
  u16 totalPoints;
  u16 kindPoints[MUSICAL_KINDS];
  u32 appeal[MUSICAL_PERFORMER_EQUIPS];
  u16 value;
};

// The musical system's loaded programme: its data and its messages.
struct MusicalProgramData {
  u32 programNo;
  const u8 *data;
  u32 dataSize;
  QJL_MsgData *message;
};

struct MusicalProgram {
  u8 kindPoints[MUSICAL_KINDS];
  u8 propPoints[MUSICAL_KINDS];
  // Three one-byte values, while the programme data has room for six computer performers. An index
  // into this array must stay below 3, not 6.
  u8 npcs[MUSICAL_PROGRAM_NPCS];
  MusicalProgramData *data;
};

// MusicalStageParam_Create is given only the heap and the link handle. The performers, the
// programme and the system data have to be put in afterwards, before anything reads them through
// this parameter.
struct MusicalStageParam {
  void *comm;
  MusicalPerformer *performers[MUSICAL_POSITIONS];
  MusicalProgram *program;
  MusicalProgramData *system;
};

struct MusicalDressUpParam {
  // MusicalDressUpParam_Create takes no link handle, unlike the stage's, so a linked show has to
  // set this field after creation.
  void *comm;
  MusicalPerformer *performer;
  MusicalSave *save;
};

MusicalProgram *MusicalProgram_Create(HeapID heap, MusicalProgramData *system, u32 totalPoints);
void MusicalProgram_Free(MusicalProgram *program);
void MusicalProgram_CalcPoints(HeapID heap, MusicalProgram *program, MusicalStageParam *param);
u8 MusicalProgram_GetKindPoints(const MusicalProgram *program, u32 kind);
u8 MusicalProgram_GetPropPoints(const MusicalProgram *program, u32 kind);
u32 MusicalProgram_GetTopKind(const MusicalProgram *program);
u8 MusicalProgram_GetBaseProgramId(const MusicalProgram *program);
u8 MusicalProgram_GetPropList(const MusicalProgram *program);
u8 MusicalProgram_GetNpcTrainerClass(const MusicalProgram *program, u32 i);
u8 MusicalProgram_GetNpcNameMsg(const MusicalProgram *program, u32 i);
// The four kind points are a byte each, 32 bits together, so they can travel as one u32.
// MusicalProgram_UnpackPoints puts them into a programme that must already exist.
u32 MusicalProgram_PackPoints(const MusicalProgram *program);
void MusicalProgram_UnpackPoints(MusicalProgram *program, u32 packed);
u32 MusicalProgram_PackNpcs(const MusicalProgram *program);
void MusicalProgram_UnpackNpcs(MusicalProgram *program, u32 packed);
// Here position is the place on the stage and i picks the computer performer. They are separate
// numbers: position goes up to 3, but the programme has only performers 0 to 2.
void MusicalProgram_PutNpcOnStage(MusicalProgram *program, MusicalStageParam *param, u32 position, u32 i,
                                  HeapID heap);

MusicalStageParam *MusicalStageParam_Create(HeapID heap, void *comm);
void MusicalStageParam_Free(MusicalStageParam *param);
void MusicalStageParam_SetPlayerVosk(MusicalStageParam *param, u32 position, MusicalPerformer *performer);
void MusicalStageParam_SetCommVosk(MusicalStageParam *param, u32 position, MusicalPerformer *performer);
void MusicalStageParam_CreateNpcVosk(MusicalStageParam *param, u32 position, u16 species, u8 sex, u32 personality,
                                     u16 value, HeapID heap);
void MusicalStageParam_SetEquip(MusicalStageParam *param, u32 position, u32 entry, u16 prop, u16 value,
                                u8 equipPosition);

MusicalDressUpParam *MusicalDressUpParam_Create(HeapID heap, MusicalPerformer *performer, SaveControl *save);
void MusicalDressUpParam_Free(MusicalDressUpParam *param);

// The step number lives with the caller and is reached through seq, so the process can go on from
// where it stopped at the next call.
int MusicalDressUpProc_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int MusicalDressUpProc_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int MusicalDressUpProc_Exit(QJL_Proc *proc, int *seq, void *param, void *work);
int MusicalStageProc_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int MusicalStageProc_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int MusicalStageProc_Exit(QJL_Proc *proc, int *seq, void *param, void *work);
extern PROC_FUNCTIONS MUSICAL_DRESSUP_PROC_FUNCTIONS;
extern PROC_FUNCTIONS MUSICAL_STAGE_PROC_FUNCTIONS;

// ---- the musical core's records, applications and link
MusicalPerformer *MusicalSystem_InitVoskFromVsk(PartyVsk *creature, HeapID heap);
MusicalPerformer *MusicalSystem_InitVosk(u16 species, u8 sex, u8 form, u8 rare, u32 personality, HeapID heap);
// Comes first of the three: MusicalSystem_LoadProgramData fills a record it is handed, and
// MusicalSystem_FreeProgramData ends its use.
MusicalProgramData *MusicalSystem_InitProgramData(HeapID heap);
void MusicalSystem_LoadProgramData(MusicalProgramData *system, SaveControl *save, GameData *gd, u32 program,
                                   HeapID heap);
void MusicalSystem_FreeProgramData(MusicalProgramData *system);
struct MusItemData;
MusItemData *MusItemData_Init(HeapID heap);
void MusItemData_Free(MusItemData *data);
u8 MusItemData_GetKind(const MusItemData *data, u16 prop);
// The fitting and the acting are both plain void pointers, so the compiler won't notice one being
// passed to the other's main or end function.
void *DupFitting_Create(MusicalDressUpParam *param, HeapID heap);
u32 DupFitting_Main(void *fitting);
void DupFitting_Free(void *fitting);
void *StaActing_Init(MusicalStageParam *param, HeapID heap);
u32 StaActing_Main(void *acting);
void StaActing_Term(void *acting);
BOOL MusComm_IsParent(void *comm);
void MusComm_StartSendingSound(void *comm);

} // namespace QZ_NS
