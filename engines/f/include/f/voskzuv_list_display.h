// The creature index list's upper screen: a wheel of nine rows around the
// current entry (bar, number and name, caught mark), the scroll bar, the
// current creature or a placeholder, the frame with the seen and caught
// counts, and the shutters and fades that start and leave the list.
#pragma once
#include "base/qz_types.h"
#include "f/sprite_resource.h"
#include "f/voskzuv_display.h"
#include "f/voskzuv_graphics.h"

namespace QZ_NS {

struct Sprite;
struct VoskzuvTextData;

enum : s32 {
  VOSKZUV_LIST_ROWS = 9,
  VOSKZUV_LIST_ROW_POSITIONS = 11,
};

struct VoskzuvListDisplay {
  Sprite *rows[VOSKZUV_LIST_ROWS];
  s32 head;
  VoskzuvTextData *labels[VOSKZUV_LIST_ROWS];
  s32 labelChars;
  Sprite *caughtMarks[VOSKZUV_LIST_ROWS];
  Sprite *scrollThumb;
  s32 thumbStep;  // 20.12 fixed point
  Sprite *placeholder;
  SpriteResourceCollection *resources[4];
  SpriteResource *rowResources[4];
  SpriteResource *placeholderResources[4];
  SpriteResourcesHeader rowHeader;
  SpriteResourcesHeader placeholderHeader;
  void *frameFile;
  const u16 *frameTilemap;  // 32 x 32, or none when the file is shorter
  VoskzuvLoadingScreen loadingScreen;
  VoskzuvTransformation spriteMove;
  VoskzuvTransformation labelMove;
  s32 shownDisplayIndex;
  // The running transition.
  s32 leaving;
  s32 carried;
  s32 skipFade;
  s32 loadingDone;
};

// The eleven row positions' x and y, 20.12 fixed point.
s32 VoskzuvListMain_RowX(s32 position);
s32 VoskzuvListMain_RowY(s32 position);

}  // namespace QZ_NS
