// The place-name banner: when the player reaches an area of a new name, a
// frame slides up and a name panel slides down on the main screen, bounce,
// stay and slide away; BG 3 shows only inside their window shapes.
#pragma once
#include "base/qz_types.h"
#include "m2/bg_sys.h"
#include "m2/cl_act.h"
#include "m2/heap.h"

struct G2dCharacterData;
struct G2dPaletteData;

namespace QZ_NS {

struct BmpOam;
struct GameData;
struct GameSystem;
struct MsgBGPrinter;
struct PlaceNameLetter;
struct PrintQueue;
struct QJL_ArcTool;
struct QJL_Font;
struct QJL_MsgData;
struct QJL_StrBuf;

enum : u32 {
  PLACE_NAME_IDLE = 0,
  PLACE_NAME_PREPARE = 1,
  PLACE_NAME_SLIDE_IN = 2,
  PLACE_NAME_SHOWN = 3,
  PLACE_NAME_LEAVING = 4,
  PLACE_NAME_SLIDE_OUT = 5,
  PLACE_NAME_CLOSE = 6,
};
enum : u32 { PLACE_NAME_LAYER = 3, PLACE_NAME_IDS = 154, PLACE_NAME_MSG_BANK = 109 };

struct FieldPlaceName {
  GameSystem *system;
  GameData *gameData;
  PrintQueue *printQueue;
  HeapID heapId;
  QJL_ArcTool *archive;
  QJL_MsgData *msg;
  QJL_Font *font;
  QJL_StrBuf *name;
  u8 nameLength;
  u8 season;
  u16 shownZone;
  s32 bgChars;  // -1 when none reserved
  s32 objChars, objCells, pltt0, pltt1;
  BmpOam *bmpOam;
  ClActUnit *unit;
  ClActRenderer *renderer;
  u32 mode;
  u8 step;
  u16 timer;
  u16 prevZone, reqZone;
  u32 zoneChangeReq, forceReq;
  PlaceNameLetter *text, *frame;
  void *plttFile, *scrFile, *charFile;
  G2dPaletteData *pltt;
  const u8 *scr;  // the screen block: size at 8, entries at 12
  G2dCharacterData *chars;
};

extern QJL_BGSysHeader sPlaceNameBGSetup;
extern ClActSurfaceSetup sPlaceNameSurfaceSetup;

FieldPlaceName *FieldPlaceName_Create(GameSystem *system, HeapID heap, MsgBGPrinter *printer);
void FieldPlaceName_Free(FieldPlaceName *placeName);
void PlaceName_Main(FieldPlaceName *placeName);
void PlaceName_Draw(FieldPlaceName *placeName);
void PlaceName_OnZoneChange(FieldPlaceName *placeName, u32 zone);
void PlaceName_ShowForZone(FieldPlaceName *placeName, u32 zone);
void BeginContinuePlaceNameDisp(FieldPlaceName *placeName, u32 zone);
void BeginForcePlaceNameDisp(FieldPlaceName *placeName, u32 zone);
void PlaceName_Cancel(FieldPlaceName *placeName);
void PlaceName_RestoreWindow(FieldPlaceName *placeName);
BOOL CheckPopupPlaceNameDispAuto(u32 zone, BOOL continuing);
BOOL IsLocNameIdxChanged(const FieldPlaceName *placeName);

} // namespace QZ_NS
