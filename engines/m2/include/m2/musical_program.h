// A musical show's program: the kind points, the computer performers and
// every performer's points; the stage and dress-up parameters and the
// processes that run the stage and the dressing room.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/proc.h"

namespace QZ_NS {

struct QJL_MsgData;
struct SaveControl;
struct MusicalSave;
struct VoskParty;

enum : u32 {
  MUSICAL_KINDS = 4,
  MUSICAL_EQUIPS = 9,
  MUSICAL_POSITIONS = 4,
  MUSICAL_PROGRAM_NPCS = 3,
  MUSICAL_NPC_ENTRIES = 6,
  MUSICAL_BODY_PLACES = 8,
  MUSICAL_NO_PROP = 255,
  MUSICAL_VOSK_PLAYER = 0,
  MUSICAL_VOSK_COMM = 1,
  MUSICAL_VOSK_NPC = 2,
  MUSICAL_VOSK_NEW = 4,
};

struct MusicalEquip {
  u16 prop;
  u16 value;
  u8 place;
  u8 spare;
};

struct MusicalVosk {
  u32 kind;
  void *vsk;
  u16 species;
  u8 form;
  u8 attribute;
  u8 rare;
  u32 personality;
  MusicalEquip equips[MUSICAL_EQUIPS];
  u16 totalPoints;
  u16 kindPoints[MUSICAL_KINDS];
  u32 liked[MUSICAL_EQUIPS];
  u16 appeal;
};

// A loaded program: its header is the first member of the program file.
struct MusicalProgramData {
  u8 *header;
  QJL_MsgData *message;  // the program's texts: entry 0 its title; none when not loaded
};

struct MusicalProgram {
  u8 kindPoints[MUSICAL_KINDS];
  u8 unitPoints[MUSICAL_KINDS];
  u8 npcs[MUSICAL_PROGRAM_NPCS];
  const u8 *header;
};

struct MusicalStageParam {
  void *comm;
  MusicalVosk *performers[MUSICAL_POSITIONS];
  MusicalProgram *program;
  MusicalProgramData *programData;
  u8 unused[8];
};

struct MusicalDressUpParam {
  void *comm;
  MusicalVosk *vosk;
  MusicalSave *save;
};

MusicalProgram *MusicalProgram_Create(HeapID heap, MusicalProgramData *data, u32 totalPoints);
void MusicalProgram_Free(MusicalProgram *program);
void MusicalProgram_CalcPoints(HeapID heap, MusicalProgram *program, MusicalStageParam *param);
u8 MusicalProgram_GetKindPoints(const MusicalProgram *program, u32 kind);
u8 MusicalProgram_GetPropPoints(const MusicalProgram *program, u32 kind);
u32 MusicalProgram_GetTopKind(const MusicalProgram *program);
u32 MusicalProgram_PackPoints(const MusicalProgram *program);
void MusicalProgram_UnpackPoints(MusicalProgram *program, u32 packed);
u32 MusicalProgram_PackNpcs(const MusicalProgram *program);
void MusicalProgram_UnpackNpcs(MusicalProgram *program, u32 packed);
u8 MusicalProgram_GetBaseProgramId(const MusicalProgram *program);
u8 MusicalProgram_GetPropList(const MusicalProgram *program);
u8 MusicalProgram_GetNpcTrainerClass(const MusicalProgram *program, u32 n);
u8 MusicalProgram_GetNpcNameMsg(const MusicalProgram *program, u32 n);
void MusicalProgram_PutNpcOnStage(MusicalProgram *program, MusicalStageParam *param, u32 position, u32 n, HeapID heap);

MusicalStageParam *MusicalStageParam_Create(HeapID heap, void *comm);
void MusicalStageParam_Free(MusicalStageParam *param);
void MusicalStageParam_SetPlayerVosk(MusicalStageParam *param, u32 position, MusicalVosk *vosk);
void MusicalStageParam_SetCommVosk(MusicalStageParam *param, u32 position, MusicalVosk *vosk);
void MusicalStageParam_CreateNpcVosk(MusicalStageParam *param, u32 position, u16 species, u8 form, u32 personality,
                                     u16 appeal, HeapID heap);
void MusicalStageParam_SetEquip(MusicalStageParam *param, u32 position, u32 slot, u16 prop, u16 value, u8 place);

MusicalDressUpParam *MusicalDressUpParam_Create(HeapID heap, MusicalVosk *vosk, SaveControl *save);
void MusicalDressUpParam_Free(MusicalDressUpParam *param);

int MusicalDressUpProc_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int MusicalDressUpProc_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int MusicalDressUpProc_Exit(QJL_Proc *proc, int *seq, void *param, void *work);
int MusicalStageProc_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int MusicalStageProc_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int MusicalStageProc_Exit(QJL_Proc *proc, int *seq, void *param, void *work);
extern PROC_FUNCTIONS MUSICAL_DRESSUP_PROC_FUNCTIONS;
extern PROC_FUNCTIONS MUSICAL_STAGE_PROC_FUNCTIONS;

// ---- the musical's applications and records
MusicalVosk *MusicalSystem_InitVosk(u16 species, u8 form, u8 attribute, u8 rare, u32 personality, HeapID heap);
MusicalProgramData *MusicalSystem_InitProgramData(HeapID heap);
void MusicalSystem_LoadProgramData(MusicalProgramData *data, SaveControl *save, void *gameData, u32 program, HeapID heap);
void MusicalSystem_FreeProgramData(MusicalProgramData *data);
void *MusItemData_Init(HeapID heap);
u32 MusItemData_GetKind(void *data, u16 prop);
void MusItemData_Free(void *data);
BOOL MusComm_IsParent(void *comm);
void MusComm_StartSendingSound(void *comm);
void *DupFitting_Create(MusicalDressUpParam *param, HeapID heap);
u32 DupFitting_Main(void *fitting);
void DupFitting_Free(void *fitting);
void *StaActing_Init(MusicalStageParam *param, HeapID heap);
u32 StaActing_Main(void *acting);
void StaActing_Term(void *acting);
MusicalSave *getAddressOfMusicalDataInfo(SaveControl *control);

} // namespace QZ_NS
