// Two still panels of the field's lower screen: the one shown where the
// communication hub is not owned or not available, and the world
// tournament's, which names the running tournament and its battle style.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/bg_sys.h"

namespace QZ_NS {

struct BmpWin;
struct GameSystem;
struct QJL_Font;

enum : u32 {
  NO_GEAR_HEAP = 21,
  ZALN_SUBSCREEN_LAYERS = 3,
  ZALN_SUBSCREEN_LIST_ROWS = 4,
  ZALN_SUBSCREEN_WINDOWS = 2,
  ZALN_SUBSCREEN_TEXT_CHARS = 128,
  ZALN_SUBSCREEN_CENTRE_X = 112,
};

struct NoGear;
struct ZalnSubscreen;
typedef void (*NoGearStep)(NoGear *work);
typedef void (*ZalnSubscreenStep)(ZalnSubscreen *work);

struct NoGear {
  NoGearStep step;
  u16 heapId;
  u32 layer6Chars;  // position in the low half, size in the high half
  GameSystem *system;
};
typedef NoGear NoGearWork;

struct ZalnSubscreen {
  ZalnSubscreenStep step;
  u16 heapId;
  GameSystem *system;
  QJL_Font *font;
  BmpWin *windows[ZALN_SUBSCREEN_WINDOWS];
};
typedef ZalnSubscreen ZalnSubscreenWork;

struct ZalnSubscreenBGSetup {
  u32 layer;
  QJL_BGSysHeader header;
  u32 mode;
  u32 visible;
};
static_assert(sizeof(ZalnSubscreenBGSetup) == 44, "a tournament panel layer");

// Palettes: kind, file, first palette, count; characters and screens:
// layer, file, first character, reserved. A first byte of 255 ends a list.
struct ZalnSubscreenFile {
  u8 a, file, first, count;
};

struct ZalnSubscreenWindow {
  u8 layer, x, y, width, height, palette;
};

} // namespace QZ_NS
