// The communication hub's power panel, lower-screen mode 9 of the field:
// the question to switch the hub's wireless on or off, and the notice when
// the machine's wireless is disabled.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct AppTaskMenu;
struct AppTaskMenuRes;
struct BmpWin;
struct FieldSubscreen;
struct GameCommSys;
struct GameSystem;
struct KeyCursor;
struct PrintQueue;
struct QJL_Font;
struct QJL_MsgData;
struct QJL_TCBExMgr;

enum : u16 { HALOX_POWER_ON = 0, HALOX_POWER_OFF = 1, HALOX_POWER_NO_WIRELESS = 2 };
enum : u32 { HALOX_POWER_DONE = 14, HALOX_POWER_MENU_ITEMS = 2 };

struct HaloxPowerOnOff {
  u32 heapId;
  GameSystem *system;
  GameCommSys *comm;
  FieldSubscreen *subscreen;
  u32 layer6Chars;  // start in the low half, size in the high half
  u32 frameChars;
  BmpWin *upper, *lower;
  QJL_TCBExMgr *tasks;
  KeyCursor *cursor;
  QJL_Font *font;
  QJL_MsgData *msg;
  PrintQueue *queue;
  AppTaskMenuRes *menuRes;
  AppTaskMenu *menu;
  u16 sequence;
  u16 step;
  u16 switchOff;
  u16 finished;
};

HaloxPowerOnOff *HaloxPowerOnOff_Create(FieldSubscreen *subscreen, GameSystem *system, HeapID heap);
void HaloxPowerOnOff_Update(HaloxPowerOnOff *work, BOOL active);
void HaloxPowerOnOff_Free(HaloxPowerOnOff *work);

} // namespace QZ_NS
