// Least forms of the musical core's records, applications and link that the
// musical's programme and event call, one per operation, until the musical
// core is built: performers hold what they were made from, the programme
// loads no data, props are of kind 0, and the dressing room, stage and link
// end at once.
#include <cstring>

#include "m1/heap.h"
#include "base/machine_mem.h"
#include "m1/musical_event.h"
#include "m1/musical_program.h"

namespace QZ_NS {

static MusicalPerformer *NewPerformer(HeapID heap) {
  auto *p = (MusicalPerformer *)QJL_HeapAllocate(heap, sizeof(MusicalPerformer), TRUE, __FILE_NAME__, __LINE__);
  for (MusicalEquip &e : p->equips) e.prop = MUSICAL_NO_PROP;
  return p;
}

// Stands in for MusicalSystem_InitVoskFromVsk: a performer of the creature with no props and no points.
MusicalPerformer *MusicalSystem_InitVoskFromVsk(PartyVsk *creature, HeapID heap) {
  MusicalPerformer *p = NewPerformer(heap);
  p->creature = creature;
  return p;
}
// Stands in for MusicalSystem_InitVosk: a performer of the given values with no props and no points.
MusicalPerformer *MusicalSystem_InitVosk(u16 species, u8 sex, u8 form, u8 rare, u32 personality, HeapID heap) {
  MusicalPerformer *p = NewPerformer(heap);
  p->species = species;
  p->sex = sex;
  p->form = form;
  p->rare = rare;
  p->personality = personality;
  return p;
}
// Stands in for MusicalSystem_InitProgramData: an empty programme record.
MusicalProgramData *MusicalSystem_InitProgramData(HeapID heap) {
  return (MusicalProgramData *)QJL_HeapAllocate(heap, sizeof(MusicalProgramData), TRUE, __FILE_NAME__, __LINE__);
}
// Stands in for MusicalSystem_LoadProgramData: keeps the programme's number, loads no data.
void MusicalSystem_LoadProgramData(MusicalProgramData *system, SaveControl *, GameData *, u32 program, HeapID) {
  if (system) system->programNo = program;
}
// Stands in for MusicalSystem_FreeProgramData: frees the record.
void MusicalSystem_FreeProgramData(MusicalProgramData *system) {
  if (system) QJL_HeapFree(system);
}
// Stands in for MusItemData_Init: no prop table.
MusItemData *MusItemData_Init(HeapID) { return nullptr; }
// Stands in for MusItemData_Free: nothing to free.
void MusItemData_Free(MusItemData *) {}
// Stands in for MusItemData_GetKind: every prop is of kind 0.
u8 MusItemData_GetKind(const MusItemData *, u16) { return 0; }
// Stands in for DupFitting_Create: no dressing-room screen.
void *DupFitting_Create(MusicalDressUpParam *, HeapID) { return nullptr; }
// Stands in for DupFitting_Main: the dressing room is left at once with result 1.
u32 DupFitting_Main(void *) { return 1; }
// Stands in for DupFitting_Free: nothing to free.
void DupFitting_Free(void *) {}
// Stands in for StaActing_Init: no stage acting.
void *StaActing_Init(MusicalStageParam *, HeapID) { return nullptr; }
// Stands in for StaActing_Main: the acting ends at once.
u32 StaActing_Main(void *) { return 1; }
// Stands in for StaActing_Term: nothing to end.
void StaActing_Term(void *) {}
// Stands in for MusComm_IsParent: no link, so no parent.
BOOL MusComm_IsParent(void *) { return FALSE; }
// Stands in for MusComm_StartSendingSound: no link.
void MusComm_StartSendingSound(void *) {}

static int ShowEnds(QJL_Proc *, int *, void *, void *) { return 1; }
// Stands in for MUSICAL_SHOT_PROC_FUNCTIONS: the show and its photo screen end at once.
QZ_MACHDATA PROC_FUNCTIONS MUSICAL_SHOT_PROC_FUNCTIONS = {ShowEnds, ShowEnds, ShowEnds};
// Stands in for MusComm_SetUp: no link.
void MusComm_SetUp(void *, PlayerInfo *, BoxVsk *, GameCommSys *, MusicalProgramData *, HeapID) {}
// Stands in for MusComm_AreAllInfoReceived: no link, nothing arrives.
BOOL MusComm_AreAllInfoReceived(void *) { return FALSE; }
// Stands in for MusComm_IsProgramReceived: no link, nothing arrives.
BOOL MusComm_IsProgramReceived(void *) { return FALSE; }
// Stands in for MusComm_BeginDataTiming: no link.
void MusComm_BeginDataTiming(void *, u32, u32) {}
// Stands in for MusComm_GetProgramPoints: nothing received.
u32 MusComm_GetProgramPoints(void *) { return 0; }
// Stands in for MusComm_GetProgramNpcs: nothing received, the first three entries.
u32 MusComm_GetProgramNpcs(void *) { return 0x020100; }
// Stands in for MusComm_GetSelfPos: alone on position 0.
u8 MusComm_GetSelfPos(void *) { return 0; }
// Stands in for MusComm_GetPlayerPos: entry e on position e.
u8 MusComm_GetPlayerPos(void *, u32 entry) { return (u8)(entry & 3); }
// Stands in for MusComm_GetPlayerInfo: no linked players.
PlayerInfo *MusComm_GetPlayerInfo(void *, u32) { return nullptr; }
// Stands in for MusComm_GetPlayerVsk: no linked players.
BoxVsk *MusComm_GetPlayerVsk(void *, u32) { return nullptr; }
// Stands in for MusComm_GetVoskByPos: no linked performers.
MusicalPerformer *MusComm_GetVoskByPos(void *, u32) { return nullptr; }
// Stands in for MusComm_GetPlayerMusicalId: no linked players.
u16 *MusComm_GetPlayerMusicalId(void *, u32) { return nullptr; }
// Stands in for MusComm_GetPlayerEquip: no prop singled out.
u8 MusComm_GetPlayerEquip(void *, u32, u32) { return 255; }
// Stands in for MusComm_BeginProgramTiming: no link.
void MusComm_BeginProgramTiming(void *) {}
// Stands in for MusComm_BeginSendVosk: no link.
void MusComm_BeginSendVosk(void *, MusicalPerformer *) {}

} // namespace QZ_NS
