// The name entry's keyboard: the key layouts and the cursor's moves between
// their rows, the key characters drawn from the keyboard tables, the pulsing
// key highlight and the slide from one keyboard to another. Touches and
// buttons become one result a frame.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct QJL_Font;
struct PrintQueue;
struct BmpWin;
struct ClActor;
struct NameBox;
struct NameInputKeyboards;
struct NameInputKeyboard;

enum : u32 {
  KEY_KIND_NONE = 0,
  KEY_KIND_CHAR = 1,
  KEY_KIND_SWITCH0 = 2,  // 2 to 5: to types 0 to 3
  KEY_KIND_SWITCH3 = 5,
  KEY_KIND_DELETE = 6,
  KEY_KIND_OK = 7,
  KEY_KIND_PAGE = 8,
  KEY_KIND_SPACE = 9,
  KEY_KIND_COMPOSE0 = 10,
  KEY_KIND_COMPOSE1 = 11,
};
enum : u32 {
  KEYBOARD_RESULT_NONE = 0,
  KEYBOARD_RESULT_CHAR = 1,
  KEYBOARD_RESULT_COMPOSE_CHAR = 2,
  KEYBOARD_RESULT_COMPOSE0 = 3,
  KEYBOARD_RESULT_COMPOSE1 = 4,
  KEYBOARD_RESULT_DELETE = 5,
  KEYBOARD_RESULT_SWITCH = 6,
  KEYBOARD_RESULT_OK = 7,
  KEYBOARD_RESULT_PAGE = 8,
  KEYBOARD_RESULT_SPACE = 9,
  KEYBOARD_RESULT_CYCLE = 10,
  KEYBOARD_RESULT_FULL = 11,
};
enum : u32 {
  KEYBOARD_TYPES = 4,
  KEYBOARD_TYPE_KANA = 3,
  KEYBOARD_TABLES = 5,
  KEY_MEMORY_BYTES = 13,
  KEY_HIGHLIGHT_COLOURS = 16,
};
enum : u32 { KEY_STATE_INPUT = 0, KEY_STATE_AFTER_CHAR = 1, KEY_STATE_SWITCHING = 2 };
enum : u32 { KEY_HIGHLIGHT_NONE = 0, KEY_HIGHLIGHT_CURSOR = 1, KEY_HIGHLIGHT_PRESSED = 2 };

struct KeyPos {
  s32 column;
  s32 row;
};
// {left, top, right, bottom} in tiles.
struct KeyRect {
  s32 left, top, right, bottom;
};

struct KeyLayout {
  const NameInputKeyboard *table;
  u8 memory[KEY_MEMORY_BYTES];
  BOOL (*rect)(const KeyLayout *layout, KeyPos pos, KeyRect *out);
  void (*move)(KeyLayout *layout, KeyPos *pos, KeyPos delta);
  u32 (*kind)(const KeyLayout *layout, KeyPos pos);
  s32 columns;
  s32 rows;
};

struct KeyHighlight {
  u16 base[KEY_HIGHLIGHT_COLOURS];
  u16 target[KEY_HIGHLIGHT_COLOURS];
  u16 current[KEY_HIGHLIGHT_COLOURS];
  u16 phase[KEY_HIGHLIGHT_COLOURS];
  u32 counter;
  BOOL active;
  KeyRect rect;
  u32 mode;
  u32 page;
  u32 type;
  ClActor *arrows[2];
  s16 arrowY[2];
};

struct Keyboard {
  KeyLayout layout;
  KeyHighlight highlight;
  KeyPos cursor;
  u32 state;
  u32 result;
  BmpWin *window;
  BOOL drawPending;
  QJL_Font *font;
  PrintQueue *queue;
  HeapID heap;
  u16 character;
  u32 type;
  u32 page;
  u8 shift;
  u16 slideCounter;
  u16 slidePhase;
  BOOL sliding;
  u32 targetType;
  BOOL kanaInvolved;
  BOOL locked;
  void *screenFiles[2];  // the kana and the alpha key screens
  const u16 *screens[2];
  u32 screenBytes[2];
  NameInputKeyboards *keyboards;
};

// sprites: the application's actor slots (18 and 19 are the cursor arrows).
void Keyboard_Init(Keyboard *kb, u32 type, QJL_Font *font, PrintQueue *queue, NameInputKeyboards *keyboards,
                   ClActor *const *sprites, HeapID heap);
void Keyboard_Free(Keyboard *kb);
void Keyboard_SetLocked(Keyboard *kb, BOOL locked);
BOOL Keyboard_Update(Keyboard *kb, const NameBox *box);
u32 Keyboard_GetResult(const Keyboard *kb, u16 *character);
u32 Keyboard_GetKanaPage(const Keyboard *kb);
u32 Keyboard_GetType(const Keyboard *kb);
BOOL Keyboard_IsPrintDone(const Keyboard *kb);
u32 NameEntry_GetLayoutIndex(u32 type, u32 page, u32 shift);

// The layouts, for the cursor rules.
void KeyLayout_Init(KeyLayout *layout, u32 type, const NameInputKeyboard *table);
BOOL KeyLayout_GetRect(const KeyLayout *layout, KeyPos pos, KeyRect *out);
void KeyLayout_Move(KeyLayout *layout, KeyPos *pos, KeyPos delta);
u32 KeyLayout_GetChar(const KeyLayout *layout, KeyPos pos, u16 *character);
BOOL KeyLayout_FindKind(const KeyLayout *layout, u32 kind, KeyPos *out);
BOOL KeyLayout_FindAtTouch(const KeyLayout *layout, u32 x, u32 y, KeyPos *out);

} // namespace QZ_NS
