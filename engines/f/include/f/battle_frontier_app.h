// The battle frontier's scenes run as one application over the field: a
// frontier script manager, the frontier's graphics and one slot for a
// sub-application, during which the graphics and the shell's overlays are
// freed and rebuilt afterwards.
#pragma once
#include "base/qz_types.h"

#include "f/application.h"

namespace QZ_NS {

struct FieldSystem;
struct SaveData;
struct FrontierScriptManager;
struct FrontierGraphics;

enum : u32 {
  FRONTIER_OBJECT_GRAPHICS = 24,
  FRONTIER_MAP_OBJECTS = 32,
  FRONTIER_SAVED_SPRITES = 8,
  FRONTIER_SCENE_TOWER = 5,
  FRONTIER_SCENE_TOWER_MULTI = 6,
  FRONTIER_SCENE_YTC_SELECTOR = 14,
  FRONTIER_KEEP_SCRIPT = 0xFFFF,
};

// The shell's argument: the caller allocates, clears and frees it.
struct FrontierFieldData {
  void *facility;
  u16 *options;
  SaveData *saveData;
  void *journal;
  void *bagCursor;
  u32 reserved1;
  u32 reserved2;
  u32 mapHeaderID;
  void *fieldRecord;
  u8 sceneID;
  FieldSystem *fieldSystem;
};

struct FrontierObjectGraphics {
  u16 graphicsID;  // 0xFFFF: empty
  u16 param;
};

// Laid out by the frontier graphics; the shell only marks free records.
struct FrontierMapObjectRecord {
  s32 objectID;  // -1: free
  u32 state[7];
};

struct FrontierSavedSprite {
  s16 x;
  s16 y;
  u8 resourceIndex;
  u8 animation;
  u16 packed;  // bits 0-12 frame, 13 the graphics' flag, 14 drawn, 15 valid
};

struct FrontierSavedSpriteState {
  u16 resourceIDs[FRONTIER_SAVED_SPRITES];  // 0xFFFF: none
  FrontierSavedSprite sprites[FRONTIER_SAVED_SPRITES];
};

struct BattleFrontierApp {
  FrontierFieldData *fieldData;
  ApplicationManager *subApp;
  void *subAppArgs;
  void (*subAppCallback)(void *args);
  u8 freeSubAppArgs;
  FrontierScriptManager *scriptManager;
  FrontierGraphics *graphics;
  u8 graphicsActive;
  u8 sceneChangePending;
  u16 nextScriptID;
  u8 exitRequested;
  FrontierObjectGraphics objectGraphics[FRONTIER_OBJECT_GRAPHICS];
  FrontierMapObjectRecord mapObjects[FRONTIER_MAP_OBJECTS];
  FrontierSavedSpriteState savedSpriteState;
};

extern ApplicationManagerTemplate gBattleFrontierAppTemplate;
int BattleFrontier_Init(ApplicationManager *app, int *state);
int BattleFrontier_Main(ApplicationManager *app, int *state);
int BattleFrontier_Exit(ApplicationManager *app, int *state);

FrontierFieldData *BattleFrontier_GetFieldData(BattleFrontierApp *frontier);
FrontierGraphics *BattleFrontier_GetGraphics(BattleFrontierApp *frontier);
void *BattleFrontier_GetFacilityStruct(BattleFrontierApp *frontier);
void BattleFrontier_SetFacilityStruct(BattleFrontierApp *frontier, void *facility);
void BattleFrontier_RunSubApp(BattleFrontierApp *frontier, const ApplicationManagerTemplate *appTemplate, void *args,
                              u8 freeArgs, void (*callback)(void *args));
void BattleFrontier_ExitFrontier(BattleFrontierApp *frontier);
void BattleFrontier_ChangeScene(BattleFrontierApp *frontier, u8 sceneID, u16 scriptID);
FrontierObjectGraphics *BattleFrontier_GetObjectGraphicsList(BattleFrontierApp *frontier);
FrontierMapObjectRecord *BattleFrontier_GetMapObjects(BattleFrontierApp *frontier);
FrontierMapObjectRecord *BattleFrontier_GetMapObject(BattleFrontierApp *frontier, u32 index);
FrontierSavedSpriteState *BattleFrontier_GetSavedSpriteState(BattleFrontierApp *frontier);
void BattleFrontier_ResetSavedSpriteState(BattleFrontierApp *frontier);

// A cleared argument record from the end of heap 11 for `sceneID` over the
// field (its save data, journal, bag cursor and map); null without room.
FrontierFieldData *BattleFrontier_NewFieldData(FieldSystem *fieldSystem, void *facility, u8 sceneID);
// Runs scene 14, the online facility selector, as a child of the field;
// the caller frees the record once the application has ended.
FrontierFieldData *BattleFrontier_LaunchYTCFacilitySelector(FieldSystem *fieldSystem, void *facility);

// The frontier's graphics, which the shell drives.
FrontierGraphics *FrontierGraphics_New(BattleFrontierApp *frontier);
void FrontierGraphics_Free(FrontierGraphics *graphics);
void FrontierGraphics_SaveObjects(BattleFrontierApp *frontier);
void FrontierGraphics_RestoreObjects(BattleFrontierApp *frontier);

} // namespace QZ_NS
