// The globe: a turning earth on the lower screen with a marker on every met
// place and on the player's own, the place nearest the middle named on
// request, and the registration of the player's own country and region.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_mtx.h"
#include "fx/fx_vec.h"
#include "m2/bmp_menu_list.h"
#include "m2/heap.h"
#include "m2/proc.h"

namespace QZ_NS {

struct GameData;
struct SaveControl;
struct PlayerInfo;
struct RuderEdazuSurvey;
struct BmpWin;
struct BmpMenuList;
struct ListMenuOption;
struct ConfirmDialog;
struct AppTaskMenuRes;
struct AppTaskMenuWin;
struct QJL_Font;
struct QJL_MsgData;
struct PrintQueue;
struct PrintStream;
struct QJL_StrBuf;
struct KeyCursor;
struct QJL_TCBExMgr;
struct QJL_WordSet;
struct QJL_G3DCamera;
struct QJL_G3DLight;
struct QJL_G3DRes;
struct QJL_G3DMdl;
struct QJL_G3DActor;

enum : u32 {
  NYTHIAV_HEAP = 124,
  NYTHIAV_HEAP_SIZE = 0x80000,
  NYTHIAV_PLACES = 1024,
  NYTHIAV_PLACE_ARC = 52,
  NYTHIAV_COUNTRY_MEMBER = 18,
  NYTHIAV_GRAPHICS_ARC = 194,
  NYTHIAV_MODELS = 6,  // the earth, then marker slots 0-4
  NYTHIAV_MARK_FILES = 4,
  NYTHIAV_MENU_ITEMS = 3,
  NYTHIAV_TEXT_CHARS = 1024,
};

struct NythiavPlace {
  s16 first, second;  // angle indexes
  MTX_Mtx33 rotation;
  u16 state;  // 0 not met, 1 and 2 met, 3 the own place
  u16 country;
  u16 region;
};

struct NythiavWork {
  HeapID heap;
  GameData *gameData;
  SaveControl *save;
  PlayerInfo *player;
  RuderEdazuSurvey *survey;
  u32 placeCount;
  NythiavPlace places[NYTHIAV_PLACES];
  BOOL refused;  // the place data did not fit
  PrintWindow list, message, place;  // print records: window and pending flag
  BmpMenuList *menu;
  ListMenuOption *options;
  ConfirmDialog *yesNo;
  AppTaskMenuRes *buttonRes;
  AppTaskMenuWin *buttons[2];
  QJL_Font *font;
  QJL_MsgData *msg;
  PrintQueue *printQueue;
  PrintStream *stream;
  QJL_StrBuf *text;
  u32 dialogue;  // 0 idle, 1 printing, 2 printed
  u8 savedLetter, savedShadow, savedBack;
  KeyCursor *keyCursor;
  QJL_TCBExMgr *tasks;
  QJL_WordSet *words;
  VEC_Vec earthPos, earthScale, markerScale;
  s32 rotX, rotY, rotZ;
  u16 zoom;  // 1 near, 0 far
  u32 drawMode;  // 0 nothing, 1 draw, 2 clear once
  u32 singleCountry;
  u16 freeRotation;
  u32 info;
  u32 touchKeys, dragPhase, lastX, lastY, dx, dy, tapCountdown;
  u32 ownCountry, ownRegion, chosenCountry, chosenRegion, metForeign;
  u32 pressed, held, touchPressed, touchHeld, touchX, touchY;
  QJL_G3DCamera *camera;
  QJL_G3DLight *light;
  QJL_G3DRes *res[NYTHIAV_MODELS];
  QJL_G3DMdl *model[NYTHIAV_MODELS];
  QJL_G3DActor *object[NYTHIAV_MODELS];
  u32 buttonTouched;  // this frame's touch began on a button
  BOOL bgLoaded;
};

int NythiavProc_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int NythiavProc_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int NythiavProc_End(QJL_Proc *proc, int *seq, void *param, void *work);

// Steps of the globe the cases reach directly.
BOOL Nythiav_LoadPlaces(NythiavWork *work);
BOOL Nythiav_AddCountryPlaces(NythiavWork *work, const u8 *data, u32 size);
BOOL Nythiav_AddRegionPlaces(NythiavWork *work, const u8 *data, u32 size, u32 country);
BOOL Nythiav_Rotate(NythiavWork *work, u32 pressed, u32 held);
BOOL Nythiav_FindNearestPlace(const NythiavWork *work, u32 *index);
s32 Nythiav_WrapAngles(s32 v);
u32 Nythiav_GetDistance(s32 x1, s32 y1, s32 x2, s32 y2);
void Nythiav_GetTouchMove(NythiavWork *work, u32 x, u32 y);
void Nythiav_ReadTouch(NythiavWork *work);
BOOL Nythiav_MoveCamera(NythiavWork *work);

extern PROC_FUNCTIONS NYTHIAV_PROC_FUNCTIONS;

} // namespace QZ_NS
