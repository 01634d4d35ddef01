// A musical show's program: the kind points, the computer performers and
// every performer's points; the stage and dress-up parameters and the
// processes that run the stage and the dressing room.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/musical_system.h"
#include "m2/proc.h"

namespace QZ_NS {

// Scores a musical show and hands its cast to the stage. A MusicalProgram is made from loaded
// program data. A MusicalStageParam then gathers the link work, up to four performers, that
// program and its data for the stage process, while a MusicalDressUpParam carries one performer
// and the musical save into the dressing room. Performers take a stage position as the player's, a
// linked machine's or a computer's, and the scoring is given the stage parameters, so the cast is
// put in place before the points are worked out.
struct QJL_MsgData;
struct SaveControl;
struct MusicalSave;
struct VoskParty;

enum : u32 {
  MUSICAL_POSITIONS = 4,
  MUSICAL_PROGRAM_NPCS = 3,
  MUSICAL_NPC_ENTRIES = 6,
  MUSICAL_BODY_PLACES = 8,
};

// Both point arrays are indexed by kind, so an index must stay below MUSICAL_KINDS, and a single
// count cannot pass 255.
struct MusicalProgram {
  u8 kindPoints[MUSICAL_KINDS];
  u8 unitPoints[MUSICAL_KINDS];
  u8 npcs[MUSICAL_PROGRAM_NPCS];
  const u8 *header;  // the program's definition
  u32 headerSize;
};

// A stage position is the index into performers, 0 to 3. MusicalStageParam_Create is given just a
// heap and the link work, so the performers, program and programData have to be filled in
// afterwards.
struct MusicalStageParam {
  void *comm;
  MusicalVoskParam *performers[MUSICAL_POSITIONS];
  MusicalProgram *program;
  MusicalProgramData *programData;
  u8 unused[8];
};

struct MusicalDressUpParam {
  void *comm;
  MusicalVoskParam *vosk;
  MusicalSave *save;
};

MusicalProgram *MusicalProgram_Create(HeapID heap, MusicalProgramData *data, u32 totalPoints);
void MusicalProgram_Free(MusicalProgram *program);
void MusicalProgram_CalcPoints(HeapID heap, MusicalProgram *program, MusicalStageParam *param);
u8 MusicalProgram_GetKindPoints(const MusicalProgram *program, u32 kind);
u8 MusicalProgram_GetPropPoints(const MusicalProgram *program, u32 kind);
u32 MusicalProgram_GetTopKind(const MusicalProgram *program);
// Four kinds of eight bits fill the 32 bits exactly. A fifth kind or a wider count would no longer
// fit one word, and MusicalProgram_UnpackPoints must take the bytes in the same order.
u32 MusicalProgram_PackPoints(const MusicalProgram *program);
void MusicalProgram_UnpackPoints(MusicalProgram *program, u32 packed);
// Three performers of one byte need 24 of the 32 bits, so there is room for one more at most.
u32 MusicalProgram_PackNpcs(const MusicalProgram *program);
void MusicalProgram_UnpackNpcs(MusicalProgram *program, u32 packed);
u8 MusicalProgram_GetBaseProgramId(const MusicalProgram *program);
u8 MusicalProgram_GetPropList(const MusicalProgram *program);
u8 MusicalProgram_GetNpcTrainerClass(const MusicalProgram *program, u32 n);
u8 MusicalProgram_GetNpcNameMsg(const MusicalProgram *program, u32 n);
void MusicalProgram_PutNpcOnStage(MusicalProgram *program, MusicalStageParam *param, u32 position, u32 n, HeapID heap);

MusicalStageParam *MusicalStageParam_Create(HeapID heap, void *comm);
void MusicalStageParam_Free(MusicalStageParam *param);
void MusicalStageParam_SetPlayerVosk(MusicalStageParam *param, u32 position, MusicalVoskParam *vosk);
void MusicalStageParam_SetCommVosk(MusicalStageParam *param, u32 position, MusicalVoskParam *vosk);
void MusicalStageParam_CreateNpcVosk(MusicalStageParam *param, u32 position, u16 species, u8 sex, u32 personality,
                                     u16 itemTiming, HeapID heap);
// The slot indexes equips and must be below MUSICAL_EQUIPS. With 65536 to a turn, an angle of
// 16384 is a quarter turn and -16384 a quarter the other way; half a turn has to be -32768,
// because s16 ends at 32767.
void MusicalStageParam_SetEquip(MusicalStageParam *param, u32 position, u32 slot, u16 prop, s16 angle, u8 order);

// Takes the whole SaveControl, though the record holds just the musical block. No link work is
// passed, so comm has to be set afterwards for linked play.
MusicalDressUpParam *MusicalDressUpParam_Create(HeapID heap, MusicalVoskParam *vosk, SaveControl *save);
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
BOOL MusComm_IsParent(void *comm);
void MusComm_StartSendingSound(void *comm);
void *DupFitting_Create(MusicalDressUpParam *param, HeapID heap);
u32 DupFitting_Main(void *fitting);
void DupFitting_Free(void *fitting);
// Also declared in musical_save.h, which this header does not include. Both declarations must
// agree, since a differing return type fails to compile where both are seen.
MusicalSave *getAddressOfMusicalDataInfo(SaveControl *control);

} // namespace QZ_NS
