// The endless dungeon's retire question, lower-screen mode 12 of the field.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct AppTaskMenu;
struct AppTaskMenuRes;
struct BmpWin;
struct Field;
struct FieldSubscreen;
struct GameCommSys;
struct GameEvent;
struct GameSystem;
struct PrintQueue;
struct QJL_Font;
struct QJL_MsgData;

enum : u32 { RETIRE_MENU_ITEMS = 2 };

struct InfDungeonRetire {
  u16 menuHeap;  // stays 0: the menu and the field's resume use heap 0
  GameSystem *system;
  GameCommSys *comm;
  FieldSubscreen *subscreen;
  u32 layer6Chars;  // start in the low half, size in the high half
  s32 cursorChars;
  BmpWin *window;
  QJL_Font *font;
  QJL_MsgData *msg;
  PrintQueue *queue;
  AppTaskMenuRes *menuRes;
  AppTaskMenu *menu;
  u16 step;
};

void InfDungeonRetire_Init(InfDungeonRetire *work, HeapID heap);
void InfDungeonRetire_Exit(InfDungeonRetire *work);

}  // namespace QZ_NS
