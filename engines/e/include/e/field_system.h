// The overworld's hub: the field system record, its two application slots
// (the field map, or an application launched in its place), its heaps and
// its frame; and the facing-tile searches the field map's input uses.
#pragma once
#include "base/qz_types.h"
#include "e/walking_companion.h"

namespace QZ_NS {

struct OverlayManager;
struct OverlayManagerTemplate;
struct SaveData;
struct BgConfig;
struct SysTask;
struct GearPhoneRingManager;
struct MapMatrix;
struct MapEvents;
struct MapObjectManager;
struct MapObject;
struct PlayerAvatar;
struct TaskManager;
struct BgEvent;
struct CoordEvent;

enum : u32 {
  HEAP_FIELD = 11,
  HEAP_FIELD_TASKS = 32,
  HEAP_FIELD_SMALL = 89,
  FIELD_MAP_OVERLAY = 1,
  FIELD_SYSTEM_INIT_OVERLAY = 124,
  TITLE_SCREEN_OVERLAY = 60,
};

// Map load modes the frame tells apart; every other value is the overworld.
enum : u32 {
  MAP_LOAD_MODE_OVERWORLD = 0,
  MAP_LOAD_MODE_UNION_ROOM = 2,
  MAP_LOAD_MODE_COLOSSEUM = 3,
  MAP_LOAD_MODE_BATTLE_TOWER = 4,
};

// Facings: 0 up, 1 down, 2 left, 3 right.
enum : u32 { DIR_NORTH = 0, DIR_SOUTH = 1, DIR_WEST = 2, DIR_EAST = 3 };

struct Location {
  s32 mapId;
  s32 warpId;
  s32 x;
  s32 z;
  s32 direction;
};
static_assert(sizeof(Location) == 20);

struct FieldApplications {
  OverlayManager *fieldMap;
  OverlayManager *launched;
  u32 linkPause;
  u32 endRequested;
};

// The field map's work block (heap 4, while the field map runs).
struct HBlankSystem;
struct Field3dObjectTaskManager;
struct WeatherManager;
struct FieldTextureManager;
struct PoisonEffect;
struct FieldMapData {
  Field3dObjectTaskManager *objectTaskManager;
  void *mapNameDisplay;
  WeatherManager *weatherManager;
  FieldTextureManager *textureManager;
  void *bottomScreenPanel;
  void *effectModelWork;
  HBlankSystem *hBlankSystem;
  PoisonEffect *poisonEffect;
  void *legendCutscene;  // the bell scene's or the bird's arrival camera record
};

struct AreaDataManager;
struct AreaLightManager;
struct FieldEffectManager;
struct Field3dRenderObjManager;
struct Fog;
struct MapLoadManager;
struct MapObjectsToPreload;
struct MapPropAnimationManager;
struct MapPropOneShotAnimationManager;
struct MapPropManager;
struct ModelAttributes;
struct MapPropAnimationList;
struct AreaMapTexAnimation;
struct Signposts;
struct TimeOfDayAnimSwitcher;

struct FieldInput;

struct FieldSystem {
  FieldApplications *applications;
  FieldMapData *mapData;
  BgConfig *bgConfig;
  SaveData *saveData;
  TaskManager *task;
  MapEvents *mapEvents;
  // The lower-screen application a map load starts the manager with.
  u32 bottomScreenAppId;
  Location *location;
  void *camera;
  void *fieldCamera;
  MapLoadManager *mapLoadManager;
  MapMatrix *mapMatrix;
  AreaDataManager *areaDataManager;
  MapObjectsToPreload *preloadList;
  MapObjectManager *mapObjectManager;
  PlayerAvatar *playerAvatar;
  FieldEffectManager *fieldEffects;
  ModelAttributes *modelAttributes;
  Fog *fog;
  AreaLightManager *areaLights;
  MapPropAnimationManager *propAnimations;
  void *terrainAttributes;
  const struct TerrainCollisionCallbacks *terrainCollisionMan;
  Signposts *signpost;
  u32 fieldMapReady;
  u32 mapLoadMode;
  const void *mapLoadModeParams;
  void *unionRoomWork;
  void *unionRoomPlayersView;
  u32 startMenuPosition;
  void *bagCursor;
  void *terrainHeightPlates;
  MapPropManager *mapProps;
  void *indexSpeciesRecord;
  void *field3DObjects;
  s32 environmentSoundState;
  u16 touchRequest;
  u8 startMenuState;
  u8 startMenuCursor;
  // The manager's task (kinds 1 and 3) or the photo viewer's (kind 6).
  void *bottomScreenSlot;
  // From the map's load mode: which lower screen the field map runs (1-6).
  u32 bottomScreenKind;
  // Application 1 run without the manager (kind 4), and application 8.
  SysTask *directApplication;
  SysTask *application8;
  // The cursor and flag bytes the lower-screen applications share.
  u8 bottomScreenState[4];
  u32 lastStartMenuAction;
  FollowVren walkingCompanion;
  CompanionMood *companionMood;
  u32 menuInputState;
  u8 startMenuByTouch;
  GearPhoneRingManager *phoneRingManager;
  void *bugContest;
  // Steps since the last wild battle or map entry, held at 0xFFFF: the
  // walking encounters start after three.
  u16 encounterStepCount;
  // Non-zero: a map change keeps the map objects and the temporary events.
  u8 mapChangeMode;
  // The field map's 3D helpers and its per-frame state.
  MapPropOneShotAnimationManager *propOneShotAnimations;
  MapPropAnimationList *propAnimationLists;
  AreaMapTexAnimation *propAnimationSet;
  TimeOfDayAnimSwitcher *timeOfDayPropAnimations;
  Field3dRenderObjManager *renderObjManager;
  void *fieldExtWork;
  u32 mapUpdateFlags;
  s32 effectDepthBias;
  // Non-zero while the field runs as a link field.
  u32 linkMode;
  // The wild encounters' turns back and forth since the last battle, and
  // the facing the last step had.
  u16 turnCounter;
  u16 lastFacing;
  // Set while the photo album shows a photo: no map script runs.
  u8 photoViewMode;
  // The photo shown then, for the bottom screen's viewer.
  void *photoView;
  // FIELD_STATUS_MESSAGE while a script's message or sign is on screen.
  u8 statusFlags;
  // The current gym puzzle's runtime while the field map shows it.
  void *gymmick;
  // Where the stat judge starts looking for the best stat (0-5): a tie
  // names the next stat each time it is asked.
  u32 statJudgeIndex;
  // When the plaza was last entered, in the clock's seconds.
  s64 plazaTimestamp;
};
// FIELD_STATUS_PHONE_CALL while a call runs as the map's scene script.
enum : u8 { FIELD_STATUS_MESSAGE = 0x40, FIELD_STATUS_PHONE_CALL = 0x80 };

extern FieldSystem *sFieldSysPtr;
extern OverlayManagerTemplate gApplication_NewGameFieldsys;
extern OverlayManagerTemplate gApplication_ContinueFieldsys;

BOOL Field_NewGame_AppInit(OverlayManager *app, u32 *state);
BOOL Field_Continue_AppInit(OverlayManager *app, u32 *state);
BOOL Field_AppExec(OverlayManager *app, u32 *state);
BOOL Field_AppExit(OverlayManager *app, u32 *state);

FieldSystem *FieldSystem_New(OverlayManager *app);
BOOL FieldSystem_Main(FieldSystem *fs);
void FieldSystem_Delete(OverlayManager *app);
void FieldSystem_LoadFieldOverlayInternal(FieldSystem *fs);
void FieldSystem_LaunchApplication(FieldSystem *fs, const OverlayManagerTemplate *tmpl, void *args);
void FieldSystem_ClearFieldMapRunning(FieldSystem *fs);
BOOL FieldSystem_FieldMapAppExists(FieldSystem *fs);
BOOL FieldSystem_LaunchedAppExists(FieldSystem *fs);
BOOL sub_0203DF8C(FieldSystem *fs);
BOOL FieldSystem_IsPlayerMovementAllowed(FieldSystem *fs);
void FieldSystem_Control(FieldSystem *fs);
void PortSpeed4_TransitionFrame(FieldSystem *fs);
void *FieldSystem_GetBottomScreenPanel(void);
void FieldSystem_PauseForLink(void);
void sub_0203E30C(void);
void FieldSystem_SetBottomScreenAppId(FieldSystem *fs, u32 id);
u8 FieldSystem_GetStartMenuTouchFlag(FieldSystem *fs);
void FieldSystem_SetStartMenuTouchFlag(FieldSystem *fs, u8 flag);
void Field_SetEnvironmentSoundState_None_Unk2(void);
BgConfig *FieldSystem_GetBgConfigPtr(FieldSystem *fs);
SaveData *FieldSystem_GetSaveData(FieldSystem *fs);

u32 _GetCoordsOfFacingTile(FieldSystem *fs, s32 *x, s32 *z);
BOOL FieldSystem_GetFacingObject(FieldSystem *fs, MapObject **object);
BOOL FieldSystem_TryGetFacingObject(FieldSystem *fs, MapObject **object);
u16 GetInteractedBackgroundEventScript(FieldSystem *fs, const BgEvent *events, u32 count);
u16 FieldSystem_GetSignEventFacingUp(FieldSystem *fs, const BgEvent *events, u32 count);
u16 FieldSystem_GetCoordEventScript(FieldSystem *fs, const CoordEvent *events, u32 count);
BOOL BgEventDirectionIsCompatibleWithPlayerFacing(u16 facingCode, u32 facing);

} // namespace QZ_NS
