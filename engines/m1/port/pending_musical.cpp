// Least forms of the musical core's records, applications and link that the
// musical's programme and event call, one per operation, until the musical
// core is built: performers hold what they were made from, the programme
// loads no data, props are of kind 0, and the dressing room, stage and link
// end at once.
#include <cstring>

#include "m1/heap.h"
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

} // namespace QZ_NS
