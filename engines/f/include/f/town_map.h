// The town map: the region's map with a cursor, the places that have a
// record (name, signpost, description), the fly destinations found from
// the cursor's block, the revealed hidden places and the markers of the
// last blocks visited. The field fills the argument record and reads the
// fly result back.
#pragma once
#include "base/qz_types.h"

#include "f/bg_config.h"
#include "f/window.h"

namespace QZ_NS {

struct ApplicationManager;
struct FieldSystem;
struct ApplicationManagerTemplate;
struct MessageLoader;
struct String;
struct ManagedSprite;
struct Sprite;
struct SpriteManager;
struct SpriteSystem;
struct SpriteTemplate;
struct SysTask;

enum : u32 {
  HEAP_TOWN_MAP = 17,
  TOWN_MAP_ARCHIVE = 17,
  TOWN_MAP_MESSAGE_BANK = 615,
  TOWN_MAP_MAX_BLOCKS = 200,
  TOWN_MAP_FLY_LOCATIONS = 20,
  TOWN_MAP_HISTORY = 5,
  TOWN_MAP_HIDDEN_PLACES = 4,
  TOWN_MAP_NOT_ON_MAIN_MATRIX = 13,
  TOWN_MAP_BLOCK_PATH = 20,
};

enum : u8 { TOWN_MAP_MODE_ITEM, TOWN_MAP_MODE_FLY, TOWN_MAP_MODE_WALL_MAP };

// One record of the block file (24 bytes, little-endian u16s).
struct TownMapBlock {
  u16 blockX, blockZ;
  u16 signpostKind, signpostGraphic;
  u16 landmarkText, infoText;
  u16 landmarkTextX, landmarkTextY, infoTextX, infoTextY;
  u16 requiredHiddenLocations;
  u16 index;
};
static_assert(sizeof(TownMapBlock) == 24, "a block record's layout");

struct TownMapBlockList {
  s32 count;
  TownMapBlock *blocks;
};

// A row of the fly destinations' table.
struct FlyLocationTemplate {
  s32 mapHeaderId;
  u32 unused;
  u8 frame, paletteBase;
  u16 kind;
  s32 x, y;
};
static_assert(sizeof(FlyLocationTemplate) == 20, "a fly destination row's layout");

struct FlyLocation {
  s32 mapHeaderId;
  u8 frame, paletteBase;
  u16 kind;
  s32 x, y;
  s32 unlocked;
  ManagedSprite *sprite;
};

struct FlyLocationList {
  u16 count;
  u8 blinkFrames, blinkPhase;
  FlyLocation *hovered;
  FlyLocation *locations;
};

// A block named after a map header of its own where the main matrix has 0.
struct TownMapNamedBlock {
  u16 blockX, blockZ;
  u32 mapHeaderId;
};

// {source column, source row, destination column, destination row, width,
// height} in tiles.
struct TownMapRect {
  u8 srcX, srcY, destX, destY, width, height;
};

struct LocationHistoryEntry {
  s32 blockX, blockZ;
  s16 direction;
  u8 order, valid;
  ManagedSprite *sprite;
};

struct LocationHistory {
  s32 count;
  SysTask *task;
  u16 blinkFrames;
  u8 shownIndex, previousIndex;
  LocationHistoryEntry entries[TOWN_MAP_HISTORY];
};

struct TownMapHistoryEntry {
  s32 blockX, blockZ;
  u16 facing, valid;
};

// The argument record: filled by the field, the fly result written back.
struct TownMapContext {
  s32 x, z;
  s32 gender;
  s32 flyChosen, flyBlockX, flyBlockZ, flyMapHeaderId;
  TownMapHistoryEntry history[TOWN_MAP_HISTORY];
  u8 descriptionChecks[TOWN_MAP_MAX_BLOCKS];
  u8 flyUnlocked[TOWN_MAP_FLY_LOCATIONS];
  u8 mode;
  u8 descriptionCheckCount;
  u16 hiddenLocations;
};

// A managed sprite from a template; none when the sprite could not be
// made (or without a manager).
ManagedSprite *TownMap_NewSprite(SpriteSystem *system, SpriteManager *manager, const SpriteTemplate *tmpl);

// The block file's records, bounded by the file and by the record's 200
// check bytes; a file that can't be read gives a list without records (and
// one line).
TownMapBlockList *TownMap_ReadBlocks(const char *path, u32 heapId);
void TownMap_FreeBlocks(TownMapBlockList *list);
// The first record of block (x, z) when it needs no hidden place or one
// revealed; a later record of the same block never counts.
const TownMapBlock *TownMap_GetMapBlockAtPosition(const TownMapBlockList *list, s32 x, s32 z, u16 hiddenLocations);
// The check byte of a record; 0 for one past the record's valid bytes.
u8 TownMap_DescriptionCheck(const TownMapContext *context, const TownMapBlock *block);
// Whether the record's first (second) text is printed under that byte.
BOOL TownMap_ShowsLandmarkText(u8 check);
BOOL TownMap_ShowsInfoText(u8 check);

// The fly destinations in table order; without a sprite manager the
// entries get no icons.
FlyLocationList *TownMap_LoadFlyLocations(SpriteSystem *spriteSystem, SpriteManager *spriteManager,
                                          const u8 *unlockedBytes, u32 count, u32 heapId);
void TownMap_FreeFlyLocations(FlyLocationList *list);
FlyLocation *TownMap_GetFlyLocationAtPos(FlyLocationList *list, s32 mapHeaderId, s32 x, s32 z);
BOOL TownMap_UpdateHoveredFlyLocation(FlyLocationList *list, s32 mapHeaderId, s32 x, s32 z);
void TownMap_BlinkHoveredFlyLocation(FlyLocationList *list, u8 mode);
// The map header whose name block (x, z) shows when the main matrix has
// `mapHeaderId` there.
u32 TownMap_NamedMapHeader(u32 mapHeaderId, s32 x, s32 z);

// The history markers: built from the record (not on the player's own
// block, one per block), and the blink task that shows them in turn.
// The markers' sprites are made (hidden) when a sprite manager is given.
void TownMap_BuildLocationHistory(LocationHistory *history, const TownMapContext *context, s32 playerBlockX,
                                  s32 playerBlockZ, SpriteSystem *spriteSystem, SpriteManager *spriteManager);
void TownMap_DeleteLocationHistory(LocationHistory *history);
void TownMap_StepLocationHistory(LocationHistory *history);
void Task_UpdateShownLocationHistoryIdx(SysTask *task, void *history);

// ---------------------------------------------------------------- the application

enum : u32 { TOWN_MAP_SCREENS = 8, TOWN_MAP_WINDOWS = 5 };

struct TownMapGraphicsMan {
  s32 loadStep;
  s32 switchState, switchFrames;
  u8 bottomScreenZoomed;
  u8 moveDirections;
  u8 moveSettled;
  u8 moveFramesLeft;
  u8 touchState;
  u8 textState;
  u16 consecutiveSteps;
  s32 cursorX, cursorZ;
  s32 hoveredMapHeaderId, previousHoveredMapHeaderId;
  // The name bar, the narrow and the wide signpost windows, the
  // description and the zoomed map's header; the signpost window in use.
  Window windows[TOWN_MAP_WINDOWS];
  Window *signpostWindow;
  s32 zoomScrollX, zoomScrollY;
  FlyLocationList *flyLocations;
  const TownMapBlock *hoveredBlock;
  LocationHistory history;
  ManagedSprite *zoomEffect, *cursor;
  Sprite *playerMarker;
  SysTask *switchTask;
};

struct TownMapAppData;
typedef void (*TownMapStep)(TownMapAppData *app);
typedef BOOL (*TownMapCheck)(TownMapAppData *app);

// One mode's row of the function table.
struct TownMapFunctionSet {
  TownMapStep createGraphicsMan;
  TownMapCheck loadGraphics;
  TownMapStep fadeIn;
  TownMapStep fadeOut;
  TownMapCheck handleInput;
  TownMapStep update;
  TownMapStep updateSprites;
  TownMapStep freeGraphics;
  TownMapStep vBlank;
};

// The rows by mode (the program's), then the ROM's: the block file's
// path, the graphics modes and the eight layers.
struct TownMapConstants {
  TownMapFunctionSet sets[3];
  char blockPath[TOWN_MAP_BLOCK_PATH];
  GraphicsModes modes;
  BgTemplate layers[8];
  u32 pad;
};

struct TownMapAppData {
  u8 mode;
  u16 hiddenLocations;
  s32 heapId;
  s32 state;
  s32 initStep;
  s32 startBlockX, startBlockZ;
  s32 playerBlockX, playerBlockZ;
  BgConfig *bgConfig;
  TownMapContext *context;
  u16 *mapMatrix;
  TownMapGraphicsMan *graphicsMan;
  TownMapCheck handleInput;
  TownMapBlockList *blocks;
  MessageLoader *loader;
  String *name;
  // The description request, taken in the vertical blank.
  s32 descriptionDirty;
  s32 descriptionMapHeaderId;
  const TownMapBlock *descriptionBlock;
  void *screenFiles[TOWN_MAP_SCREENS];
  void *screens[TOWN_MAP_SCREENS];
  SpriteSystem *spriteSystem;
  SpriteManager *spriteManager;
};

extern ApplicationManagerTemplate gTownMapAppTemplate;

int TownMap_Init(ApplicationManager *manager, int *state);
int TownMap_Main(ApplicationManager *manager, int *state);
int TownMap_Exit(ApplicationManager *manager, int *state);

void TownMap_CreateGraphicsMan(TownMapAppData *app);
BOOL TownMap_LoadGraphics(TownMapAppData *app);
void TownMap_FadeInBothScreens(TownMapAppData *app);
void TownMap_FadeOutBothScreens(TownMapAppData *app);
void TownMap_FadeInTopScreen(TownMapAppData *app);
void TownMap_FadeOutTopScreen(TownMapAppData *app);
BOOL TownMap_HandleInput_Item(TownMapAppData *app);
BOOL TownMap_HandleInput_Fly(TownMapAppData *app);
BOOL TownMap_HandleInput_WallMap(TownMapAppData *app);
void TownMap_UpdateBottomScreen(TownMapAppData *app);
void TownMap_UpdateFlyLocationSprites(TownMapAppData *app);
void TownMap_FreeGraphics(TownMapAppData *app);
void TownMap_UpdateDisplayedLocationInfo(TownMapAppData *app);

// The place name of block (x, z) into the application's name string.
void LoadMapName(TownMapAppData *app, s32 mapHeaderId, s32 x, s32 z);
void PrintLocationDescription(TownMapAppData *app, Window *window, const TownMapBlock *block);
void ShowHiddenLocation(TownMapAppData *app, u32 place);

// The field's side: the record filled for a mode, the launchers.
void TownMapContext_Init(FieldSystem *fieldSystem, TownMapContext *context, u8 mode);
void FieldSystem_OpenTownMap(FieldSystem *fieldSystem, TownMapContext *context);
TownMapContext *FieldSystem_OpenTownMapItem(FieldSystem *fieldSystem);
// The pilot's hooks.
void RodeReved4_TownMap(TownMapAppData *app, BOOL active);
void RodeReved4_TownMapEnd(s32 flyChosen, s32 flyMapHeaderId);

}  // namespace QZ_NS
