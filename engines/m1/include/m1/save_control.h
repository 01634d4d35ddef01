// The save control: the one owner of the game's save, its 69 main blocks
// loaded once at start and saved in two copies, and the nine extra blocks
// kept in areas of their own and opened one at a time.
#pragma once
#include "base/qz_types.h"

#include "m1/save_data.h"
#include "m1/services.h"

namespace QZ_NS {

enum : u32 {
  SAVE_MAIN_BLOCKS = 69,
  SAVE_EXTRA_BLOCKS = 9,
  SAVE_BLOCK_TRAINER_DATA = 27,
  SAVE_EXTRA_MUSICAL_DIST = 6,
  // Error bits: one copy was damaged, no copy loaded, extra block i (bit
  // i + 2) failed, the outside gifts area is damaged.
  SAVE_ERROR_COPY_DAMAGED = 1u << 0,
  SAVE_ERROR_NO_COPY = 1u << 1,
  SAVE_ERROR_GIFTS_BROKEN = 1u << 11,
};

struct SaveControl {
  u8 status;         // 1 no usable save in memory, 0 loaded or written
  u8 dataPresent;    // the card holds a save
  u8 newGameMarker;
  u8 introSaveMemo;  // the intro-save flag when the save started
  u8 giftsLoaded;
  u8 giftsBroken;
  u32 errors;
  SaveData *main;
  SaveData *extra[SAVE_EXTRA_BLOCKS];
};

// The descriptors: the block table's pointer is the program's, the copies,
// area and magic the ROM's.
extern SaveImageDesc save_blocks_save_block_data;
extern SaveImageDesc save_blocks_sv_extra_blk_data[SAVE_EXTRA_BLOCKS];
extern char save_control_sFileName[32];
extern char save_blocks_sFileName[32];

// Whether extra block `extra`'s descriptor can be used: its one copy or two
// lie in the backup memory below the outside-save area at 0x7F800 and clear
// of both main copies. A refused one gets one line and counts as absent.
BOOL SaveBlocks_ExtraDescIsUsable(u32 extra);

SaveControl *SaveControl_Create(HeapID heap);
void SaveControl_Free(void);
SaveControl *SaveControl_GetInstance(void);
u32 SaveControl_Reload(SaveControl *sc);
void *SaveControl_GetBlockPtr(SaveControl *sc, u32 block);
void *SaveControl_GetUploadData(SaveControl *sc, u32 *size);
u32 SaveControl_GetStatus(SaveControl *sc);
u32 SaveControl_GetErrors(SaveControl *sc);
u32 SaveControl_IsDataAlreadyPresent(SaveControl *sc);
BOOL SaveControl_IsNewGameOverSave(SaveControl *sc);
u32 SaveControl_GetGiftsLoaded(SaveControl *sc);
void SaveControl_SetGiftsLoaded(SaveControl *sc, u32 value);
u32 SaveControl_GetGiftsBroken(SaveControl *sc);
void SaveControl_SetGiftsBroken(SaveControl *sc, u32 value);
void SaveControl_InitNewGame(SaveControl *sc);
u32 SaveControl_Erase(SaveControl *sc);
void SaveControl_GetChangedSize(SaveControl *sc, u32 *changed, u32 *total);
BOOL SaveControl_ReadBlockFromCard(SaveControl *sc, u32 block, u32 copy, void *buffer, u32 length);
void SaveControl_StartSave(SaveControl *sc);
u32 SaveControl_ContinueSave(SaveControl *sc);
void SaveControl_CancelSave(SaveControl *sc);
u32 SaveControl_GetBytesWritten(SaveControl *sc);
void SaveControl_ClearOutsideGifts(void);

u32 SaveControl_OpenExtraBlock(SaveControl *sc, u32 extra, HeapID heap);
u32 SaveControl_OpenExtraBlockWithBuffer(SaveControl *sc, u32 extra, HeapID heap, void *buffer, u32 size);
void SaveControl_CreateExtraBlockWithBuffer(SaveControl *sc, u32 extra, HeapID heap, void *buffer, u32 size);
void freeIntermediateSaveExtraBlksAfterLoad(SaveControl *sc, u32 extra);
void freeIntermediateSaveExtraBlksAfterLoad2(SaveControl *sc, u32 extra);
void *getAddressOfExtraSaveBlk(SaveControl *sc, u32 extra, u32 block);
void SaveControl_StartExtraSave(SaveControl *sc, u32 extra);
u32 SaveControl_ContinueExtraSave(SaveControl *sc, u32 extra);
u32 SaveControl_ClearExtraBlock(SaveControl *sc, u32 extra, HeapID heap);

// Of the trainer data block (block 27): the intro-save flag, the extra
// blocks' markers and their save counters.
BOOL TrainerDataSave_IsIntroSave(SaveControl *sc);
void TrainerDataSave_SetIntroSave(SaveControl *sc);
void TrainerDataSave_ClearIntroSave(SaveControl *sc);
BOOL TrainerDataSave_IsMarkerSet(SaveControl *sc, u32 extra);
void TrainerDataSave_SetMarker(SaveControl *sc, u32 extra);
void TrainerDataSave_ClearMarker(SaveControl *sc, u32 extra);
u32 *TrainerDataSave_GetExtraSaveCount(SaveControl *sc, u32 extra);

// The outside-save area's reader.
struct SaveOutside;
SaveOutside *SaveOutside_Load(HeapID heap);
BOOL SaveOutside_IsGiftsLoaded(SaveOutside *reader);
BOOL SaveOutside_IsGiftsBroken(SaveOutside *reader);
void SaveOutside_Free(SaveOutside *reader);
// Whether the musical distribution program (extra block 6) loaded.
void MusicalSave_SetHasDistProgram(SaveControl *sc, u32 has);

// The sizes of the blocks whose units are not built yet, as the table
// gives them; their blocks start as the image's zeros.
template <u32 N> u32 SaveBlock_PendingSize(void) { return N; }

} // namespace QZ_NS
