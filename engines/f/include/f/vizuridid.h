// The rididirozo riruv: the area of floating floors that is the saved
// map features' owner 9, its system object while a field map runs, and
// the field's questions to it about the player's presses and steps.
#pragma once
#include "base/qz_types.h"
#include "fnd/fnd_allocator.h"
#include "g3d/g3d_obj.h"

#include "f/map_header_data.h"
#include "f/simple3d.h"
#include "gx/g3x.h"

namespace QZ_NS {

struct FieldSystem;

enum : u32 {
  VIZURIDID_FEATURE = 9,
  VIZURIDID_MAP_LOOKOUT_FLOOR = 581,
  VIZURIDID_MAP_LEGENDARY_ROOM = 582,
  VIZURIDID_EDGE_COLOURS = 8,
  VIZURIDID_MAP_NONE = 593,  // ends the per-map tables; no floor there
  VIZURIDID_MAP_FIRST_FLOOR = 573, VIZURIDID_MAP_SECOND_FLOOR = 574,
  VIZURIDID_MAP_WATERFALL_B4F = 577, VIZURIDID_MAP_WATERFALL_B5F = 579,
  VIZURIDID_MAP_BOULDERS = 579, VIZURIDID_MAP_STEPPING_STONES = 580,
  VIZURIDID_MAPS = 10, VIZURIDID_ARCHIVE_MAPS = 181,
};

// One map's place in the area: its neighbour floors, 593 where none.
struct VizuRididMapConnections {
  u32 mapId, mapAbove, mapBelow;
};

// The map info file: an entry a map, its file and its floor's offset.
struct VizuRididMapInfoFile {
  u32 count;
  const u8 *entries;  // 12 bytes each
  void *buffer;
};

// The four sections of a map file, in file order.
enum VizuRididMapFileSection : u32 {
  VIZURIDID_SECTION_PLATFORMS,
  VIZURIDID_SECTION_JUMP_POINTS,
  VIZURIDID_SECTION_CAMERA_ANGLES,
  VIZURIDID_SECTION_GHOST_PROPS,
  VIZURIDID_SECTIONS,
};

// A map file slot, 593 when empty. A section that does not fit its file
// is kept absent: size and count 0, no pointer.
struct VizuRididMapFile {
  u32 mapId;
  const u8 *sections[VIZURIDID_SECTIONS];
  u32 sizes[VIZURIDID_SECTIONS];
  u32 counts[VIZURIDID_SECTIONS];  // the ghost section's: its templates
  u32 triggerCount;
  const u8 *header;
  void *buffer;
};

struct VizuRididGhostPropData {
  const u8 *header, *templates, *triggers;
};

// A field of the area's files, at any alignment.
template <typename T>
inline T VizuRididFile_Read(const u8 *p) {
  T v;
  __builtin_memcpy(&v, p, sizeof v);
  return v;
}

// True while the saved area is the riruv's, whether or not its system runs.
BOOL VizuRidid_ArePersistedFeaturesInit(FieldSystem *fieldSystem);
u8 *VizuRidid_GetPersistedData(FieldSystem *fieldSystem);

struct VARC;
struct Billboard;
struct MapObject;
struct SysTask;

enum : u32 {
  VIZURIDID_ROTATORS = 6,
  VIZURIDID_ROTATION_ANIM_MEMBER = 197,  // of the field effect archive
};

// Turns a billboard by a rotation animation whose frame is the angle in
// degrees; bound to a map object (its billboard found again when its
// graphics change) or straight to a billboard. Free with neither.
struct VizuRididMapObjectRotator {
  s16 angle;  // target, 0-359
  u16 framesLeft;
  s32 currentAngle;  // degrees, 12 fraction bits
  s32 step;
  s32 frame;
  QVS_G3dAnmObj *animObject;
  u16 graphicsID, localID;
  MapObject *mapObject;
  Billboard *billboard;
};

struct VizuRididMapObjectRotatorManager {
  u32 count;
  VizuRididMapObjectRotator *rotators;
  void *animFile;
  void *animation;
  FndAllocator allocator;
};

// The sky's darkness, 0-12 by the player's height, tinting the sky's and
// the clouds' palettes; colours of 5 bits a channel.
enum : u32 {
  VIZURIDID_ARCHIVE_ATTRIBUTES = 182, VIZURIDID_ARCHIVE_SKY = 183,
  VIZURIDID_SKY_COLOURS = 16, VIZURIDID_CLOUD_COLOURS = 80,
  VIZURIDID_CLOUD_SETS = 7, VIZURIDID_CLOUDS = 9, VIZURIDID_CLOUD_SPRITES = 16,
  VIZURIDID_CLOUD_RESOURCES = 3 * VIZURIDID_CLOUD_SETS + 1,
  VIZURIDID_DARKNESS_MAX = 12,
};

struct VizuRididSkyDarkness {
  s16 level, previousLevel;
  u16 palettesDirty;
  s16 calculationDisabled;
  u16 baseBackground[VIZURIDID_SKY_COLOURS], tintedBackground[VIZURIDID_SKY_COLOURS];
  u16 baseClouds[VIZURIDID_CLOUD_COLOURS], tintedClouds[VIZURIDID_CLOUD_COLOURS];
};

struct SpriteList;
struct SpriteResource;
struct SpriteResourceCollection;
struct OverworldAnimManager;

struct VizuRididSkyClouds {
  SpriteList *spriteList;
  void *renderer;  // the list's renderer, on the heap
  SpriteResourceCollection *collections[4];
  SpriteResource *resources[VIZURIDID_CLOUD_RESOURCES];
  SysTask *task;
  OverworldAnimManager *animators[VIZURIDID_CLOUDS];
};

// The area's own 3D props: one pool of models, animation sets and
// renderers for every kind; the ghost props of this floor and the one
// below, fading in and out by groups.
enum : u32 {
  VIZURIDID_PROP_KINDS = 25,
  VIZURIDID_PROP_MODELS = 25, VIZURIDID_PROP_MODEL_NONE = 25,
  VIZURIDID_PROP_ANIM_SETS = 5, VIZURIDID_PROP_ANIM_SET_NONE = 5,
  VIZURIDID_PROP_RENDERERS = 34,
  VIZURIDID_GHOST_GROUPS = 24,
};

struct VizuRididPropModelSlot {
  u16 model;  // 25 when free
  Simple3DModel loaded;
};

struct VizuRididPropAnimSet {
  u16 set;  // 5 when free
  void *data;
};

struct VizuRididPropRenderer {
  u16 inUse, kind;
  QVS_G3dRenderObj renderObj;
  Simple3DAnim anim;
};

// A floor's fixed prop, placed while its flag condition holds.
struct VizuRididSimplePropTemplate {
  u32 unused;
  u16 kind;  // 25 ends a list
  s16 x, y, z;
  u16 conditionType, conditionValue;
};

enum : u32 { VIZURIDID_SIMPLE_PROP_ANIMATORS = 8 };

struct VizuRididMapSimplePropAnimator {
  u16 mapId;
  OverworldAnimManager *animManager;  // none when free
  VizuRididSimplePropTemplate simpleProp;
};

struct VizuRididGhostPropManager {
  u32 hiddenGroups;  // bit g: group g hidden
  s32 count;
  OverworldAnimManager **props;
};

// The camera rolled and tilted per region of the floor: the angle of the
// last region entered, reached over its frames and kept in the saved area.
struct Camera;

struct VizuRididCamera {
  Camera *camera;
  u16 baseAngle[3], currentAngle[3], targetAngle[3];
  u32 active;
  s32 frames;
  s32 accumulators[3], steps[3];
  SysTask *transitionTask;
};

struct VizuRididCameraAngleList {
  u32 count;
  const u8 *templates;  // 24 bytes each, in the active map file
};

// The floor's floating platforms: the current one (the count for none)
// and its tile attributes, a u16 a tile: behaviour in the low 8 bits,
// bit 15 collision.
enum : u32 {
  VIZURIDID_PLATFORM_FLOOR, VIZURIDID_PLATFORM_WEST_WALL, VIZURIDID_PLATFORM_EAST_WALL, VIZURIDID_PLATFORM_CEILING,
  VIZURIDID_PLATFORM_NONE,  // and, as a filter, any kind
  VIZURIDID_TILE_NO_PLATFORM = 0xFFFF, VIZURIDID_TILE_OFF_PLATFORM = 0xFFFE,
};

enum : u32 { VIZURIDID_FIELD_TASK_CONTEXT = 128 };

struct VizuRididFloatingPlatformManager {
  s32 currentIndex, count;
  const u8 *templates;  // 20 bytes each, in the active map file
  u32 attributeSize;
  u16 *attributes;
};

struct VizuRididJumpPointList {
  u32 count;
  const u8 *templates;  // 40 bytes each
};

// The floor below the current one, drawn hanging in the void by a second
// land data manager; 593 when there is none.
struct LandDataManager;
struct MapMatrix;
struct AreaDataManager;

struct VizuRididInactiveFloor {
  u32 mapId, loaded, valid;
  MapMatrix *matrix;
  AreaDataManager *areaData;  // the field system's, never freed here
  LandDataManager *landDataMan;
};

// A floor change spread over frames, a map quadrant a frame.
enum : u32 { VIZURIDID_FLOOR_LOAD_NONE, VIZURIDID_FLOOR_LOAD_PREVIOUS, VIZURIDID_FLOOR_LOAD_NEXT };
enum : s32 { VIZURIDID_FLOOR_STEP_DONE, VIZURIDID_FLOOR_STEP_AGAIN, VIZURIDID_FLOOR_STEP_COMPLETE };

// A platform that moves: its template (24 bytes) and its animator, the
// prop and the invisible object that carries it through saves.
struct VizuRididMovingPlatformTemplate {
  u16 number;  // its place in its floor's list
  s16 x, y, z;
  u16 pathId;
  u16 direction;  // 1 down, 0 up, else not an elevator
  s32 destNumber;
  s32 kind;
  s32 flag;  // 11: always there
};
static_assert(sizeof(VizuRididMovingPlatformTemplate) == 24);

struct VizuRididMovingPlatformPropAnimator {
  u8 inUse, preventDeletion;
  u16 mapId;
  VizuRididMovingPlatformTemplate platform;
  MapObject *mapObject;
  OverworldAnimManager *animManager;
};

enum : u32 { VIZURIDID_MOVING_PLATFORMS = 32 };

struct VizuRididFloorLoader {
  u32 kind;
  s16 step, quadrant;
  s16 x, z;
  s32 mapId;
  s32 quadrantIds[4];
  VizuRididMovingPlatformPropAnimator *animator;  // the ride kept through the load, or none
};

// The story event running its command list; the buffer is the running
// command's working memory.
enum : u32 { VIZURIDID_EVENT_DATA = 160 };

struct VizuRididLoadedEvent {
  u32 active;
  s16 index, step;
  u32 commandList;  // first entry in the command pool
  alignas(8) u8 data[VIZURIDID_EVENT_DATA];
};

// A managed object's event: its flag condition, whether a rotator turns
// it, and the field's own object event.
struct VizuRididMapObjectEvent {
  u16 conditionType, conditionValue;
  u16 bindRotator;
  s16 rotatorAngle;  // degrees
  ObjectEvent event;
};
static_assert(sizeof(VizuRididMapObjectEvent) == 40);

enum : u32 { VIZURIDID_MANAGED_MAP_OBJECTS = 19 };

struct VizuRididSystem {
  FieldSystem *fieldSystem;
  u8 *persisted;  // the saved area's bytes, written as things change
  VARC *mapArchive;
  VizuRididMapInfoFile mapInfo;
  VizuRididMapFile activeMapFile, inactiveMapFile;
  VizuRididGhostPropData activeGhostProps, inactiveGhostProps;
  VARC *attributeArchive, *skyArchive;
  VizuRididCamera cameraBlock;
  u32 fieldTaskHeader;
  alignas(8) u8 fieldTaskContext[VIZURIDID_FIELD_TASK_CONTEXT];  // the one field task's: a jump or a ride
  VizuRididCameraAngleList cameraAngles;
  VizuRididFloatingPlatformManager platforms;
  VizuRididJumpPointList jumpPoints;
  SysTask *calculateTask;
  VizuRididMapObjectRotatorManager rotatorManager;
  VizuRididSkyClouds skyClouds;
  VizuRididPropModelSlot propModels[VIZURIDID_PROP_MODELS];
  VizuRididPropAnimSet propAnimSets[VIZURIDID_PROP_ANIM_SETS];
  VizuRididPropRenderer propRenderers[VIZURIDID_PROP_RENDERERS];
  VizuRididGhostPropManager activeGhostPropManager, inactiveGhostPropManager;
  VizuRididSkyDarkness skyDarkness;
  GXRgb edgeColours[VIZURIDID_EDGE_COLOURS];
  s16 skyCloudMode;
  SysTask *skyPalettesTask;
  VizuRididMapSimplePropAnimator simplePropAnimators[VIZURIDID_SIMPLE_PROP_ANIMATORS];
  u32 shadowLoaded;
  VizuRididPropRenderer *shadowRenderer;
  OverworldAnimManager *shadowAnimManager;
  VizuRididFloorLoader floorLoader;
  SysTask *floorLoaderTask;
  VizuRididInactiveFloor inactiveFloor;
  VizuRididLoadedEvent loadedEvent;
  MapObject *mapObjects[VIZURIDID_MANAGED_MAP_OBJECTS];
  VizuRididMovingPlatformPropAnimator movingPlatforms[VIZURIDID_MOVING_PLATFORMS];
};

// The map's neighbours, null for a map outside the area.
const VizuRididMapConnections *VizuRidid_GetConnectionsForMap(u32 mapId);

// The map files: the info file loaded and freed, a map's entry (null and
// an assertion when it has none), and its floor offsets (0 without one).
// The floor offsets can be asked without a system.
void VizuRididMapInfoFile_Load(VARC *archive, VizuRididMapInfoFile *file);
void VizuRididMapInfoFile_Free(VizuRididMapInfoFile *file);
const u8 *VizuRididMapInfoFile_FindForMap(const VizuRididMapInfoFile *file, u32 mapId);
void VizuRididMapInfoFile_FindMapOffsets(const VizuRididMapInfoFile *file, u32 mapId, s32 *x, s32 *y, s32 *z);
void VizuRidid_LoadFloorOffsets(u32 mapId, s32 *x, s32 *y, s32 *z);
// A slot filled with the map's file (593 leaves it empty), freed and
// emptied; the slots swapped on a floor change.
void VizuRididMapFile_Load(VizuRididSystem *system, VizuRididMapFile *slot, u32 mapId);
void VizuRididMapFile_Free(VizuRididMapFile *slot);
void VizuRididMapFile_Invalidate(VizuRididMapFile *slot);
void VizuRidid_LoadMapFiles(VizuRididSystem *system, u32 mapId, u32 mapBelow);
void VizuRidid_FreeMapFiles(VizuRididSystem *system);
void VizuRidid_MoveInactiveMapFileToActive(VizuRididSystem *system);
void VizuRidid_MoveActiveMapFileToInactive(VizuRididSystem *system);
u32 VizuRididMapFile_GetFloatingPlatformSectionSize(const VizuRididMapFile *file);
u32 VizuRididMapFile_GetFloatingPlatformCount(const VizuRididMapFile *file);
const u8 *VizuRididMapFile_GetFloatingPlatformSectionTemplates(const VizuRididMapFile *file);
u32 VizuRididMapFile_GetFloatingPlatformJumpPointSectionSize(const VizuRididMapFile *file);
u32 VizuRididMapFile_GetFloatingPlatformJumpPointCount(const VizuRididMapFile *file);
const u8 *VizuRididMapFile_GetFloatingPlatformJumpPointTemplates(const VizuRididMapFile *file);
u32 VizuRididMapFile_GetCameraAngleSectionSize(const VizuRididMapFile *file);
u32 VizuRididMapFile_GetCameraAngleCount(const VizuRididMapFile *file);
const u8 *VizuRididMapFile_GetCameraAngleTemplates(const VizuRididMapFile *file);
const u8 *VizuRididMapFile_GetGhostPropHeader(const VizuRididMapFile *file);
const u8 *VizuRididMapFile_GetGhostPropTemplates(const VizuRididMapFile *file);
const u8 *VizuRididMapFile_GetGhostPropTriggers(const VizuRididMapFile *file);
// Each slot's ghost props taken from its file, and let go.
void VizuRidid_InitAllGhostPropData(VizuRididSystem *system);
void VizuRidid_ResetAllGhostPropData(VizuRididSystem *system);
void VizuRididGhostPropData_InitFromFile(VizuRididGhostPropData *data, const VizuRididMapFile *file);
void VizuRididGhostPropData_Reset(VizuRididGhostPropData *data);
void InitActiveGhostPropData(VizuRididSystem *system);
void InitInactiveGhostPropData(VizuRididSystem *system);
void MoveInactiveGhostPropDataToActive(VizuRididSystem *system);
void MoveActiveGhostPropDataToInactive(VizuRididSystem *system);

// The map object rotators: the manager made and freed with the system,
// each rotator's frame driven by its tick.
void VizuRididMapObjectRotator_Init(VizuRididMapObjectRotator *rotator, MapObject *object, s16 angle);
void InitMapObjectRotatorManager(VizuRididSystem *system, u32 count);
void FreeMapObjectRotatorManager(VizuRididSystem *system);
void BindMapObjectRotator(VizuRididSystem *system, MapObject *object, s16 angle);
void RotateMapObject(VizuRididSystem *system, MapObject *object, s16 degrees, u16 frames);
void TickMapObjectRotator(VizuRididSystem *system, VizuRididMapObjectRotator *rotator);
void VizuRidid_BindMapObjectRotator(FieldSystem *fieldSystem, Billboard *billboard, s16 angle);
void VizuRidid_UnbindMapObjectRotator(FieldSystem *fieldSystem, Billboard *billboard);
// The bound rotator's frame in whole degrees, 0 without one.
s32 VizuRidid_GetMapObjectRotatorAnimFrame(FieldSystem *fieldSystem, MapObject *object);

// The sky behind the floors: its background, fog, edge colours, clouds
// and their darkening with the player's height.
void InitSkyBackground(VizuRididSystem *system);
void FinishSkyBackground(VizuRididSystem *system);
void InitFog(VizuRididSystem *system);
void InitEdgeColors(VizuRididSystem *system);
void InitSkyClouds(VizuRididSystem *system, VizuRididSkyClouds *clouds, VARC *archive);
void FreeSkyClouds(VizuRididSkyClouds *clouds);
void InitSkyCloudAnimators(VizuRididSystem *system, VizuRididSkyClouds *clouds);
void InitSkyBackgroundDarkness(VizuRididSystem *system);
void RecalculateSkyBackgroundDarkness(VizuRididSystem *system);
void StartSkyPalettesUpdateTask(VizuRididSystem *system);
void FinishSkyPalettesUpdateTask(VizuRididSystem *system);
void SetSkyBackgroundDarknessCalculationDisabled(VizuRididSystem *system, BOOL disabled);
void SetSkyBackgroundDarknessLevel(VizuRididSystem *system, s16 level);
void CalculateTintedColor(u16 colour, u16 target, s32 level, u16 *out);

// The props' shared resources and the ghost props.
void InitPropResources(VizuRididSystem *system);
void FreePropRenderBuffers(VizuRididSystem *system);
VizuRididPropRenderer *VizuRididPropRenderer_Init(VizuRididSystem *system, u16 kind, BOOL *shared);
void LoadRenderBuffersForProp(VizuRididSystem *system, u16 kind, QVS_G3dRenderObj *renderObj, Simple3DAnim *anim);
void VizuRididPropRenderer_Invalidate(VizuRididSystem *system, VizuRididPropRenderer *renderer);
void VizuRididPropRenderer_InvalidateAnimated(VizuRididSystem *system, VizuRididPropRenderer *renderer);
G3dModel *GetProp3DModel(VizuRididSystem *system, u16 model);
void SetPropOpacity(VizuRididSystem *system, u16 kind, s32 alpha);
void SetPropOpacityAndPolygonID(VizuRididSystem *system, u16 kind, s32 alpha, s32 polygonID);
void SetPropPolygonID(VizuRididSystem *system, u16 kind, s32 polygonID);
BOOL IsPropInView(VizuRididSystem *system, u16 kind, const VEC_Vec *position);
// A prop's place on its tile: mid-tile, raised by its kind's offset.
VEC_Vec GetPropTilePosition(u16 kind, s16 x, s16 y, s16 z);
void PlaySoundIfNotActive(u16 effect);
void InitActiveGhostPropManager(VizuRididSystem *system, BOOL reset);
void InitInactiveGhostPropManager(VizuRididSystem *system);
void FinishGhostPropManager(VizuRididGhostPropManager *manager);
void HideGhostPropGroup(VizuRididSystem *system, u32 group);
void ShowGhostPropGroup(VizuRididSystem *system, u32 group);
BOOL IsActiveGhostPropGroupHidden(VizuRididSystem *system, u32 group);
BOOL IsInactiveGhostPropGroupHidden(VizuRididSystem *system, u32 group);
void SetPersistedHiddenGhostPropGroups(VizuRididSystem *system, u32 groups);
u32 GetPersistedHiddenGhostPropGroups(VizuRididSystem *system);
void PersistActiveHiddenGhostPropGroups(VizuRididSystem *system);
void HandleGhostPropTriggerAt(VizuRididSystem *system, s32 x, s32 y, s32 z, s32 dir);
// A floor change: the managers swap roles (the destination must be empty),
// the source forgotten unfinished.
void MoveInactiveGhostPropManagerToActive(VizuRididSystem *system);
void MoveActiveGhostPropManagerToInactive(VizuRididSystem *system);
void ResetActiveGhostPropManager(VizuRididSystem *system);
void ResetInactiveGhostPropManager(VizuRididSystem *system);
// The flag conditions of the area's props and objects.
BOOL CheckFlagCondition(VizuRididSystem *system, u16 type, u16 value);
BOOL CheckPersistedBoulderPuzzleFlag(VizuRididSystem *system, u32 index);
// A map's simple props whose conditions hold, started and finished.
void InitSimplePropsForMap(VizuRididSystem *system, u32 mapId);
void InitSimplePropsForCurrentAndNextMaps(VizuRididSystem *system);
void FinishSimplePropAnimatorForMap(VizuRididSystem *system, u32 mapId);
void FinishAllSimplePropAnimators(VizuRididSystem *system);
// The legendary's shadow sweeping past: one appearance, shown from its
// start to its finish, hidden once its frames have run.
struct VizuRididShadowData {
  s16 x, y, z;  // tiles
  s8 rotation;  // into the shadow's angle table; 4 also half a tile east
  u8 sound;     // 1 the legendary's cry, 2 a whoosh
  s32 scale[3], movement[3];
  s32 duration;
};
static_assert(sizeof(VizuRididShadowData) == 36);
void LoadRikrukouthShadowPropAnimation(VizuRididSystem *system, const VizuRididShadowData *data);
void FinishRikrukouthShadowPropRenderer(VizuRididSystem *system);
BOOL IsRikrukouthShadowAnimationFinished(VizuRididSystem *system);
void VizuRidid_StartRikrukouthShadowEvent(FieldSystem *fieldSystem, u16 index);
void VizuRidid_FinishRikrukouthShadowEvent(FieldSystem *fieldSystem);
// Renderers, models and animation sets no prop of either floor uses.
void FreeUnusedPropRenderers(VizuRididSystem *system);
// Whether a point lies in a region of six s16 (x, y, z, width, height,
// depth), both ends counted.
BOOL VizuRididBounds_AreCoordinatesInBounds(const u8 *bounds, s32 x, s32 y, s32 z);

// The camera: set up and freed with the system, its angle applied before
// each frame's view.
void CameraInit(VizuRididSystem *system);
void CameraFree(VizuRididSystem *system);
void InitCameraAngleTemplates(VizuRididSystem *system);
void ResetCameraAngleTemplates(VizuRididSystem *system);
void VizuRidid_UpdateCameraAngle(FieldSystem *fieldSystem);
BOOL ApplyCameraAngleForPlayerPosition(VizuRididSystem *system, s32 x, s32 y, s32 z, s32 dir);
// The template's angle reached over its frames; 0 when already there.
BOOL DoCameraTransition(VizuRididSystem *system, const u8 *cameraTemplate);
void VizuRidid_ResetPersistedCameraAngles(FieldSystem *fieldSystem);
void SetPersistedCameraAngles(VizuRididSystem *system, const s16 *angles);
void GetPersistedCameraAngles(VizuRididSystem *system, s16 *angles);

// The floating platforms: the floor's list, the current one and the
// avatar's questions about it.
void InitFloatingPlatformManager(VizuRididSystem *system);
void FreeFloatingPlatformManagerTerrainAttrs(VizuRididSystem *system);
void ResetFloatingPlatformManager(VizuRididSystem *system);
void InitFloatingPlatformJumpPoint(VizuRididSystem *system);
void ResetFloatingPlatformJumpPoint(VizuRididSystem *system);
u32 GetCurrentFloatingPlatformKind(VizuRididSystem *system);
BOOL HasFloatingPlatformAtCoords(VizuRididSystem *system, s32 x, s32 y, s32 z, u32 kind);
void FindAndPrepareNewCurrentFloatingPlatform(VizuRididSystem *system, s32 x, s32 y, s32 z, u32 kind);
void PrepareNewCurrentFloatingPlatform(VizuRididSystem *system, s32 index);
void SetPersistedCurrentFloatingPlatformIndex(VizuRididSystem *system, s32 index);
s32 GetPersistedCurrentFloatingPlatformIndex(VizuRididSystem *system);
u16 GetCurrentFloatingPlatformTileAttributes(VizuRididSystem *system, s32 x, s32 y, s32 z);
const u8 *FindFloatingPlatformJumpPointAt(VizuRididSystem *system, s32 x, s32 y, s32 z, s32 dir);
// The area's one field task's scratch, its first len bytes zeroed.
void *InitFieldTaskContext(VizuRididSystem *system, u32 len);
void *GetFieldTaskContext(VizuRididSystem *system);
// The jump at the point, when one is there: true when it started.
BOOL HandleFloatingPlatformJumpPointAt(VizuRididSystem *system, s32 x, s32 y, s32 z, s32 dir);
void CreateJumpOnFloatingPlatformTask(VizuRididSystem *system, const u8 *jumpPoint);

// The player's distortion state on a platform kind (1 on none), and the
// player set up for it at the area's start and put back at its end.
u32 GetAvatarDistortionStateForFloatingPlatformKind(u32 kind);
void InitPlayer(VizuRididSystem *system);
void ResetPlayer(VizuRididSystem *system);
// The first entry's platform, found where the player stands; a re-entry's
// saved one.
void ChooseCurrentFloatingPlatform(VizuRididSystem *system, BOOL reentry);
BOOL VizuRidid_CheckCollisionOnCurrentFloatingPlatform(FieldSystem *fieldSystem, s32 x, s32 y, s32 z);
BOOL VizuRidid_IsValidTileOnCurrentFloatingPlatform(FieldSystem *fieldSystem, s32 x, s32 y, s32 z);
BOOL VizuRidid_AreCoordsValidOnCurrentFloatingPlatformKind(FieldSystem *fieldSystem, s32 x, s32 y, s32 z);
void VizuRidid_FindAndPrepareNewCurrentFloatingPlatform(FieldSystem *fieldSystem, s32 x, s32 y, s32 z);
BOOL VizuRidid_GetTileBehaviorOnCurrentFloatingPlatform(FieldSystem *fieldSystem, s32 x, s32 y, s32 z, u32 *out);
BOOL VizuRidid_IsBlockedByDroumaft(FieldSystem *fieldSystem, s32 x, s32 z, s32 dir);
s32 VizuRidid_PortJumpPoint(FieldSystem *fieldSystem, s32 index, s32 *out);
s32 VizuRidid_PortPlatform(FieldSystem *fieldSystem, s32 index, s32 *out, u16 *buffer, s32 n);

// The floor below: loaded at the start, drawn and ticked with the field's
// own, swapped with the current one by the floor loader task.
void InitialLoadInactiveFloor(VizuRididSystem *system);
void FreeInactiveFloor(VizuRididSystem *system);
void StartLoadFloorTask(VizuRididSystem *system);
void FinishLoadFloorTask(VizuRididSystem *system);
// A floor change asked of an idle loader: next (down) or previous (up),
// the ride carrying the player kept through it.
void LoadFloor(VizuRididSystem *system, VizuRididMovingPlatformPropAnimator *animator, u32 kind);
BOOL IsFloorLoaderActive(VizuRididSystem *system);
void SetAllLoadedMapsValid(LandDataManager *manager, BOOL valid);
void VizuRidid_RenderInactiveFloor(FieldSystem *fieldSystem);
void VizuRidid_TickInactiveFloor(FieldSystem *fieldSystem);

// The story's event commands: a list started in a field task that holds
// the field until it ends, one at a time; the map's events by tile.
struct VizuRididMapEvent;
const VizuRididMapEvent *GetEventsForMap(u32 mapId);
void RunEventCommands(VizuRididSystem *system, u32 commandList);
BOOL HandleEventAt(VizuRididSystem *system, s32 x, s32 y, s32 z);
// The floor's waterfall list started by the press; false when none runs.
BOOL RunWaterfallEvent(VizuRididSystem *system, u32 mapId);
void *ResetLoadedEventDataBuffer(VizuRididSystem *system, u32 length);
void *GetLoadedEventDataBuffer(VizuRididSystem *system);
void UnloadEvent(VizuRididSystem *system);
void SetPersistedBoulderPuzzleFlag(VizuRididSystem *system, u32 index);
void ClearPersistedBoulderPuzzleFlag(VizuRididSystem *system, u32 index);

// The managed map objects: a map's events offered to the slots as its
// floor loads, one added by local id whatever its condition's type 6
// says, and deleted with the floor or one at a time.
void AddMapObjectsForMap(VizuRididSystem *system, u32 mapId);
// The first object in use on the map with that local id, none without.
MapObject *FindMapObject(VizuRididSystem *system, u32 mapId, u32 localId);
void AddMapObjectsForCurrentAndNextMap(VizuRididSystem *system);
MapObject *AddMapObjectWithLocalID(VizuRididSystem *system, u16 mapId, u16 localId);
MapObject *VizuRidid_AddMapObjectWithLocalID(FieldSystem *fieldSystem, u16 localId);
void DeleteMapObject(VizuRididSystem *system, MapObject *object);
void DeleteMapObjectsForMap(VizuRididSystem *system, u32 mapId);
void VizuRidid_DeleteMapObjectWithLocalID(FieldSystem *fieldSystem, u16 localId);

// The moving platforms: a floor's present ones made as it loads (a
// re-entry's rebuilt from the objects the save kept) and finished as it
// unloads, the ride kept; an elevator under the player starts its ride.
BOOL CheckPersistedMovingPlatformFlag(VizuRididSystem *system, u32 index);
void SetPersistedMovingPlatformFlag(VizuRididSystem *system, u32 index);
void ClearPersistedMovingPlatformFlag(VizuRididSystem *system, u32 index);
void SetPersistedMovingPlatformFlags(VizuRididSystem *system, u16 flags);
void InitMovingPlatformPropsForMap(VizuRididSystem *system, u32 mapId);
void InitMovingPlatformPropsForCurrentAndNextMaps(VizuRididSystem *system);
void InitSpecificMovingPlatformPropForMap(VizuRididSystem *system, u32 mapId, u32 number);
VizuRididMovingPlatformPropAnimator *GetAnimatorForMovingPlatform(VizuRididSystem *system, u32 number, u32 mapId);
VizuRididMovingPlatformPropAnimator *FindMovingPlatformPropAnimatorAt(VizuRididSystem *system, s32 x, s32 y, s32 z,
                                                                      u32 mapId);
void FinishMovingPlatformPropAnimatorForMap(VizuRididSystem *system, u32 mapId);
void FinishAllMovingPlatformPropAnimators(VizuRididSystem *system);
void VizuRididMovingPlatformPropAnimator_SetPreventDeletion(VizuRididMovingPlatformPropAnimator *animator, BOOL flag);
void VizuRididMovingPlatformPropAnimator_ChangeMaps(VizuRididSystem *system, VizuRididMovingPlatformPropAnimator *animator,
                                                    u32 mapId);
BOOL HandleElevatorPlatformPropAnimatorAt(VizuRididSystem *system, s32 x, s32 y, s32 z);
// Event command 1's steps: a platform moved, the player on it or not.
struct FieldTask;
s32 EventCmdMovePlatform_BeginMovement(VizuRididSystem *system, FieldTask *task, s16 *step, const u8 *params);
s32 EventCmdMovePlatform_Vibrate(VizuRididSystem *system, FieldTask *task, s16 *step, const u8 *params);
s32 EventCmdMovePlatform_Move(VizuRididSystem *system, FieldTask *task, s16 *step, const u8 *params);
s32 EventCmdMovePlatform_EndMovement(VizuRididSystem *system, FieldTask *task, s16 *step, const u8 *params);
// Event commands 15 and 16: the legendary room's platforms shown group
// by group as the camera turns to them, and hidden again.
s32 EventCmdShowRikrukouthRoomPlatforms_DoCameraTransition(VizuRididSystem *system, FieldTask *task, s16 *step,
                                                           const u8 *params);
s32 EventCmdShowRikrukouthRoomPlatforms_ShowPlatforms(VizuRididSystem *system, FieldTask *task, s16 *step,
                                                      const u8 *params);
s32 EventCmdHideRikrukouthRoomPlatforms_Init(VizuRididSystem *system, FieldTask *task, s16 *step, const u8 *params);
s32 EventCmdHideRikrukouthRoomPlatforms_HidePlatforms(VizuRididSystem *system, FieldTask *task, s16 *step,
                                                      const u8 *params);
s32 EventCmdHideRikrukouthRoomPlatforms_Wait(VizuRididSystem *system, FieldTask *task, s16 *step, const u8 *params);
// Event commands 4 and 10: the cascades up and down. The base carries the
// player along the water and asks for the floor change on its way.
struct CmdRunDataCascadeBase {
  u8 flags;  // bit 0 floor change asked, 1 next floor, 2 bobbing, 3-4 the check axis
  s32 travel[3], travelled[3], end[3], change[3];
  s32 position[3], spriteOffset[3];
  u32 bobComponent;
  s32 bobStep, bobMax;
};
void CmdRunDataCascadeBase_InitFromParams(VizuRididSystem *system, CmdRunDataCascadeBase *base, const u8 *params,
                                          const VEC_Vec *position);
void CmdRunDataCascadeBase_InitBobbing(CmdRunDataCascadeBase *base, u32 component, s32 step, s32 maximum);
// 1 before the floor change, then 0 moving, 2 one tile left on the check
// axis, 3 at the end.
s32 CmdRunDataCascadeBase_Update(VizuRididSystem *system, CmdRunDataCascadeBase *base);
s32 EventCmdCascadeUp_Init(VizuRididSystem *system, FieldTask *task, s16 *step, const u8 *params);
s32 EventCmdCascadeUp_CascadeUp(VizuRididSystem *system, FieldTask *task, s16 *step, const u8 *params);
s32 EventCmdCascadeDown_Init(VizuRididSystem *system, FieldTask *task, s16 *step, const u8 *params);
s32 EventCmdCascadeDown_CascadeDown(VizuRididSystem *system, FieldTask *task, s16 *step, const u8 *params);
// The steps both share, for the cascade up (true) or down.
template <bool Up>
s32 EventCmdCascade_RotatePlayer(VizuRididSystem *system, FieldTask *task, s16 *step, const u8 *params);
template <bool Up>
s32 EventCmdCascade_FinishCascading(VizuRididSystem *system, FieldTask *task, s16 *step, const u8 *params);
template <bool Up>
s32 EventCmdCascade_MoveAway(VizuRididSystem *system, FieldTask *task, s16 *step, const u8 *params);

// True when the area took the press (dir -1 for none).
BOOL VizuRidid_HandlePlayerMoved(FieldSystem *fieldSystem, s32 dir);
// True when a finished step started something.
BOOL VizuRidid_HandlePlayerPositionChanged(FieldSystem *fieldSystem);
// One rule for both: true when a script was started.
BOOL VizuRidid_HandlePlayerMovementEnd(FieldSystem *fieldSystem, s32 dir);
BOOL VizuRidid_CheckMapTransition(FieldSystem *fieldSystem, s32 dir);

}  // namespace QZ_NS
