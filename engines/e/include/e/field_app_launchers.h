// The applications the field opens: each launcher builds the argument
// record, launches the application in the launched slot and hands the
// record back for its caller to read the results from and free.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;
struct SaveData;

enum : u32 { TRAINER_CARD_BYTES = 1648 };

// The creature index's arguments, made by the start menu.
struct VoskzuvArgs {
  void *indexSave;
  void *profile;
  void *speciesRecord;
  u32 *menuInputState;
  s32 x, z;
  u32 map;
  u32 cellMap;
};

struct EasyChatArgs;

BOOL Voskzuv_LaunchApp(FieldSystem *fs, void *args);
void *PartyMenu_LaunchApp_Unk1(FieldSystem *fs, void *fieldMoveCheck, u32 slot);
void *FieldSystem_LaunchBag(FieldSystem *fs, void *itemCheck);
void TrainerCard_LaunchApp(FieldSystem *fs, void *card);
void TrainerCard_BuildRecord(u32 flag, u32 playTime, u32 byte2, u32 byte5, FieldSystem *fs, void *card);
void *TrainerCard_NewRecord(u32 heapId);
void *OptionsMenu_LaunchApp(FieldSystem *fs);
void *VoskgearPhone_LaunchApp(FieldSystem *fs);
void EasyChat_LaunchApp(FieldSystem *fs, EasyChatArgs *args);
EasyChatArgs *EasyChat_CreateArgs(u32 type, u32 zero, SaveData *save, u32 *menuInputState, u32 heapId);
void EasyChat_FreeArgs(EasyChatArgs *args);
BOOL sub_02090D48(const EasyChatArgs *args);

} // namespace QZ_NS
