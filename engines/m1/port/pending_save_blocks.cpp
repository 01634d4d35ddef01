// Least forms of the save block operations the save control calls whose
// block units are not built yet; each works on its block's bytes as laid
// out, until its own unit replaces it.
#include <cstring>

#include "m1/save_control.h"

namespace QZ_NS {

enum : u32 { TRAINER_INTRO_SAVE = 44, TRAINER_MARKERS = 48, TRAINER_COUNTERS = 68, EXTRA_MARKER = 0xC21E };

static u8 *TrainerData(SaveControl *sc) { return (u8 *)SaveControl_GetBlockPtr(sc, SAVE_BLOCK_TRAINER_DATA); }

// Stands in for getTrainerDataBlkAddress: the trainer data block.
void *getTrainerDataBlkAddress(SaveControl *save) { return TrainerData(save); }
// Stands in for TrainerDataSave_IsIntroSave: byte 44 of the trainer data.
BOOL TrainerDataSave_IsIntroSave(SaveControl *sc) { return TrainerData(sc)[TRAINER_INTRO_SAVE] == 1; }
// Stands in for TrainerDataSave_SetIntroSave: byte 44 set.
void TrainerDataSave_SetIntroSave(SaveControl *sc) { TrainerData(sc)[TRAINER_INTRO_SAVE] = 1; }
// Stands in for TrainerDataSave_ClearIntroSave: byte 44 cleared.
void TrainerDataSave_ClearIntroSave(SaveControl *sc) { TrainerData(sc)[TRAINER_INTRO_SAVE] = 0; }
// Stands in for TrainerDataSave_IsMarkerSet: marker `extra` holds 0xC21E.
BOOL TrainerDataSave_IsMarkerSet(SaveControl *sc, u32 extra) {
  if (extra >= SAVE_EXTRA_BLOCKS) return FALSE;
  u16 v;
  std::memcpy(&v, TrainerData(sc) + TRAINER_MARKERS + 2 * extra, 2);
  return v == EXTRA_MARKER;
}
static void PutMarker(SaveControl *sc, u32 extra, u16 v) {
  if (extra < SAVE_EXTRA_BLOCKS) std::memcpy(TrainerData(sc) + TRAINER_MARKERS + 2 * extra, &v, 2);
}
// Stands in for TrainerDataSave_SetMarker: marker `extra` set.
void TrainerDataSave_SetMarker(SaveControl *sc, u32 extra) { PutMarker(sc, extra, EXTRA_MARKER); }
// Stands in for TrainerDataSave_ClearMarker: marker `extra` cleared.
void TrainerDataSave_ClearMarker(SaveControl *sc, u32 extra) { PutMarker(sc, extra, 0); }
// Stands in for TrainerDataSave_GetExtraSaveCount: counter `extra`'s address.
u32 *TrainerDataSave_GetExtraSaveCount(SaveControl *sc, u32 extra) {
  return (u32 *)(TrainerData(sc) + TRAINER_COUNTERS + 4 * (extra < SAVE_EXTRA_BLOCKS ? extra : 0));
}
// Stands in for SaveOutside_Load: no outside gifts.
SaveOutside *SaveOutside_Load(HeapID) { return nullptr; }
// Stands in for SaveOutside_IsGiftsLoaded: none.
BOOL SaveOutside_IsGiftsLoaded(SaveOutside *) { return FALSE; }
// Stands in for SaveOutside_IsGiftsBroken: none.
BOOL SaveOutside_IsGiftsBroken(SaveOutside *) { return FALSE; }
// Stands in for SaveOutside_Free: nothing to free.
void SaveOutside_Free(SaveOutside *) {}
// Stands in for MusicalSave_SetHasDistProgram: no musical save.
void MusicalSave_SetHasDistProgram(SaveControl *, u32) {}

} // namespace QZ_NS
