// The signature pad: the player draws a signature with the pen on a
// 192 x 64 canvas of the lower screen; the done button asks for
// confirmation, "no" offers to start over, "yes" raises the trainer score
// and a record and, at the end, stores the canvas as the trainer card's
// signature.
#pragma once
#include "base/qz_types.h"

#include "f/sprite.h"
#include "f/sprite_resource.h"
#include "f/window.h"

namespace QZ_NS {

struct ApplicationManager;
struct BgConfig;
struct GameRecords;
struct MessageLoader;
struct String;
struct StringTemplate;
struct YesNoTouchMenu;
typedef u16 Options;

enum : u32 {
  HEAP_SIGNATURE = 39,
  SIGNATURE_ARCHIVE = 95,
  SIGNATURE_MESSAGE_BANK = 425,
  SIGNATURE_PENS = 5,
  SIGNATURE_SAMPLES = 8,
  SIGNATURE_WINDOWS = 9,
  SIGNATURE_BRUSHES = 16,
  SIGNATURE_CANVAS_WIDTH = 192,
  SIGNATURE_CANVAS_HEIGHT = 64,
  SIGNATURE_CANVAS_BYTES = 6144,
  SIGNATURE_BYTES = 1536,
};

// The samples of one pen in a frame: count (high nibble) and brush (low).
struct SignaturePen {
  u8 x[SIGNATURE_SAMPLES];
  u8 y[SIGNATURE_SAMPLES];
  u8 countAndBrush;
};

// A pen's last sample; `count` is last frame's sample count (0: none).
struct SignatureLastPoint {
  u8 x, y;
  u16 count;
};

struct SignatureApp {
  BgConfig *bgConfig;
  StringTemplate *stringTemplate;
  MessageLoader *messageLoader;
  String *penNames[SIGNATURE_PENS];
  String *buttonLabel, *title, *message;
  Window windows[SIGNATURE_WINDOWS];
  u32 subState;
  u8 printerId;
  u8 brush;
  SignaturePen localTouch;
  SignaturePen penSlots[SIGNATURE_PENS];
  SignatureLastPoint lastPoints[SIGNATURE_PENS];
  Sprite *buttonSprite;
  SpriteList *spriteList;
  SpriteRenderer renderer;
  SpriteResourceCollection *collections[4];
  SpriteResource *resources[2][4];
  YesNoTouchMenu *yesNoMenu;
  s8 drawDirection[4];
  u16 prevTouchX, prevTouchY;
  u16 glowAngle;
  u8 labelTiles[512];  // the button's label in sprite tiles
  u8 *signature;
  GameRecords *gameRecords;
  Options *options;
};

int SignatureApp_Init(ApplicationManager *manager, int *state);
int SignatureApp_Main(ApplicationManager *manager, int *state);
int SignatureApp_Exit(ApplicationManager *manager, int *state);

// The canvas's 4-bit pixels as the signature's bits: colour 1 is ink.
void SignatureApp_ConvertSignature4BppTo1Bpp(const u8 *canvas, u8 *signature);

}  // namespace QZ_NS
