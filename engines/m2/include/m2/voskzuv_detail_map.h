// The detail's map page: the region map with the places where the shown
// creature lives lit as pulsing areas, the player's marker, the season
// switch, and the place selection with its magnetic cursor that leads to
// the habitat screen of one place.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/print_queue.h"

namespace QZ_NS {

struct ClActor;
struct ClActRenderer;
struct ClActUnit;
struct PrintWindow;
struct QJL_ArcTool;
struct QJL_Font;
struct QJL_MsgData;
struct QJL_TCB;
struct TownMapData;
struct VoskzuvDetailBackground;
struct VoskzuvDetailBlend;
struct VoskzuvDetailCommon;
struct VoskzuvDetailPalFade;
struct VoskzuvDetailProcSys;
struct BmpWin;

enum : u32 {
  VOSKZUV_DETAIL_MAP_PLACES = 85,
  VOSKZUV_DETAIL_MAP_COLUMNS = 85,
  VOSKZUV_DETAIL_MAP_BLOCK = 86,  // the unknown flag and 85 columns
  VOSKZUV_DETAIL_MAP_SEASONS = 4,
  VOSKZUV_DETAIL_MAP_ZONE_ROWS = 86,
  VOSKZUV_DETAIL_MAP_FLAG_ROWS = 57,
  VOSKZUV_DETAIL_MAP_KINDS = 3,
  VOSKZUV_DETAIL_MAP_WINDOWS = 5,
  VOSKZUV_DETAIL_MAP_BLANK_WINDOWS = 2,
  VOSKZUV_DETAIL_MAP_ACTORS = 8,
  VOSKZUV_DETAIL_MAP_UNIT_ACTORS = 16,
  VOSKZUV_DETAIL_MAP_NO_PLACE = 255,
  VOSKZUV_DETAIL_MAP_NO_ARROW = 8,

  // Map states.
  VOSKZUV_DETAIL_MAP_VIEW = 0,
  VOSKZUV_DETAIL_MAP_SELECT_START = 1,
  VOSKZUV_DETAIL_MAP_SELECT_OPEN = 2,
  VOSKZUV_DETAIL_MAP_CHANGE = 3,
  VOSKZUV_DETAIL_MAP_EXIT = 4,
  VOSKZUV_DETAIL_MAP_SELECT = 5,
  VOSKZUV_DETAIL_MAP_SELECT_LEAVE = 6,
  VOSKZUV_DETAIL_MAP_SELECT_CLOSE = 7,
  VOSKZUV_DETAIL_MAP_SELECT_CHANGE = 8,

  // Windows.
  VOSKZUV_DETAIL_MAP_WIN_NAME = 0,
  VOSKZUV_DETAIL_MAP_WIN_PLACE = 1,
  VOSKZUV_DETAIL_MAP_WIN_SEASON = 2,
  VOSKZUV_DETAIL_MAP_WIN_UNKNOWN = 3,
  VOSKZUV_DETAIL_MAP_WIN_BUTTON = 4,

  // Page actors.
  VOSKZUV_DETAIL_MAP_ACT_FRAME = 0,
  VOSKZUV_DETAIL_MAP_ACT_LEFT = 1,
  VOSKZUV_DETAIL_MAP_ACT_RIGHT = 2,
  VOSKZUV_DETAIL_MAP_ACT_UNKNOWN = 3,
  VOSKZUV_DETAIL_MAP_ACT_SPARE = 4,
  VOSKZUV_DETAIL_MAP_ACT_CURSOR = 5,
  VOSKZUV_DETAIL_MAP_ACT_MARKER = 6,
  VOSKZUV_DETAIL_MAP_ACT_PLAYER = 7,

  // Place kinds.
  VOSKZUV_DETAIL_MAP_PLACE_PLAIN = 0,
  VOSKZUV_DETAIL_MAP_PLACE_HIDDEN = 1,
  VOSKZUV_DETAIL_MAP_PLACE_MARKED = 2,

  // Lower-screen blend requests.
  VOSKZUV_DETAIL_MAP_BLEND_NONE = 0,
  VOSKZUV_DETAIL_MAP_BLEND_DIM = 1,
  VOSKZUV_DETAIL_MAP_BLEND_HIGHLIGHT = 2,
  VOSKZUV_DETAIL_MAP_BLEND_RESET = 3,

  VOSKZUV_DETAIL_MAP_STAY = 0,
  VOSKZUV_DETAIL_MAP_LEAVE_PAGE = 1,
  VOSKZUV_DETAIL_MAP_LEAVE_DETAIL = 2,
};

struct VoskzuvDetailMapPlace {
  u32 kind;
  ClActor *actor;
};

struct VoskzuvDetailMapWindow {
  BmpWin *window;
  u32 pending;
};

struct VoskzuvDetailMapWork {
  ClActUnit *actorUnit;
  QJL_Font *font;
  QJL_MsgData *messages;
  QJL_MsgData *placeNames;
  VoskzuvDetailMapWindow windows[VOSKZUV_DETAIL_MAP_WINDOWS];
  PrintQueue *printQueues[VOSKZUV_DETAIL_MAP_WINDOWS];
  BmpWin *blankWindows[VOSKZUV_DETAIL_MAP_BLANK_WINDOWS];
  s32 iconChars[2];
  s32 iconPalette, iconCells;
  ClActor *icons[2];
  u32 iconSlot;
  u32 panelArea;
  u32 state;
  u32 panelSlide;
  u32 iconSlide;
  u8 season;
  u8 place;
  u32 touchChosen;
  u8 touchX, touchY;
  u32 changeStep;
  u32 barAllowed;
  u32 seasonal;
  u32 known;
  u8 *habitat;
  u32 habitatSize;
  s32 resources[3][3];
  ClActor *actors[VOSKZUV_DETAIL_MAP_ACTORS];
  u8 arrow;
  ClActor *areas[VOSKZUV_DETAIL_MAP_PLACES];
  ClActUnit *pageUnit;
  ClActRenderer *renderer;
  u16 glowAngle;
  s32 glow;
  VoskzuvDetailMapPlace places[VOSKZUV_DETAIL_MAP_PLACES];
  TownMapData *townMap;
  u8 order[VOSKZUV_DETAIL_MAP_PLACES];
  QJL_ArcTool *habitatArchive;
  QJL_TCB *vblankTask;
  u8 blendRequest;
  VoskzuvDetailBlend *mainBlend, *subBlend;
  VoskzuvDetailPalFade *palFade;
  VoskzuvDetailBackground *background;
  u32 exitMode;
  u32 inputEnabled;
  u32 arrowPending;
  u32 changeFinished;
  u32 arrowEnded;
};

int VoskzuvDetailMap_Init(VoskzuvDetailProcSys *proc, int *seq, void *param, void *work, VoskzuvDetailCommon *common);
int VoskzuvDetailMap_Main(VoskzuvDetailProcSys *proc, int *seq, void *param, void *work, VoskzuvDetailCommon *common);
int VoskzuvDetailMap_Exit(VoskzuvDetailProcSys *proc, int *seq, void *param, void *work, VoskzuvDetailCommon *common);
void VoskzuvDetailMap_Command(VoskzuvDetailProcSys *proc, int *seq, void *param, void *work,
                              VoskzuvDetailCommon *common, u32 command);

// Reads species' habitat file (none for species 0 or one past the archive)
// into the work: its seasonal flag and whether the current season's block
// is known. A block the file does not hold whole reads as unknown.
void VoskzuvDetailMap_ReadHabitat(VoskzuvDetailMapWork *work, u32 species, HeapID heap);
// The habitat kind bits of column `column` in the current block (0 when the
// file does not hold it), and the place's column.
u8 VoskzuvDetailMap_GetKinds(const VoskzuvDetailMapWork *work, u32 column);
u32 VoskzuvDetailMap_FindNearestPlace(const VoskzuvDetailMapWork *work, s32 x, s32 y);
u32 VoskzuvDetailMap_FindTouchedPlace(const VoskzuvDetailMapWork *work, s32 x, s32 y);
u32 VoskzuvDetailMap_GetPlayerPlace(const VoskzuvDetailMapWork *work, VoskzuvDetailCommon *common);

} // namespace QZ_NS
