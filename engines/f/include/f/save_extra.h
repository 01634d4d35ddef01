// The six extra save areas beside the main image: the hall of fame read by
// counter and written to both copies, the other five keyed to the main
// image's key triples and written one copy at a time.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct SaveData;

enum : u32 { EXTRA_STATUS_GOOD = 1, EXTRA_STATUS_BROKEN = 2 };
enum : u32 { EXTRA_HALL_OF_FAME = 0, EXTRA_WIN_RECORDS = 1, EXTRA_RECORDING_FIRST = 2, EXTRA_RECORDING_SLOTS = 4 };

void *SaveData_HallOfFame(SaveData *save, u32 heapId, u32 *status);
s32 SaveData_SaveHallOfFame(SaveData *save, void *data);
void *SaveData_BattleHallWinRecords(SaveData *save, u32 heapId, u32 *status);
s32 SaveData_SaveBattleHallWinRecords(SaveData *save, void *data);
void *SaveData_GetBattleRecording(SaveData *save, u32 heapId, u32 *status, u32 slot);
s32 SaveData_SaveBattleRecording(SaveData *save, void *data, u32 slot);
void *SaveDataExtra_Get(SaveData *save, u32 heapId, u32 id, u32 *status);
s32 SaveDataExtra_Save(SaveData *save, u32 id, void *data);
void *SaveDataExtra_Mirror(SaveData *save, u32 heapId, u32 id, u32 *status, BOOL *keyChanged);
s32 SaveDataExtra_SaveMirror(SaveData *save, u32 id, void *data);
void SaveDataExtra_Init(SaveData *save);
BOOL SaveData_MiscSaveBlock_InitFlag(SaveData *save);
void SaveData_MiscSaveBlock_SetInitFlag(SaveData *save);
void SaveDataExtra_SaveKey(SaveData *save, u32 id, u32 *key, u32 *previousKey, u8 *newestCopy);
void SaveDataExtra_SetSaveKey(SaveData *save, u32 id, u32 key, u32 previousKey, u8 newestCopy);
// The states are 1 (good), 2 (taken from the other copy) or 3 (broken).
void SaveDataExtra_LoadCheck(SaveData *save, u32 *winRecordsState, u32 *recordingsState);

} // namespace QZ_NS
