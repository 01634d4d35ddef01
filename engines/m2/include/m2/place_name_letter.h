// The two animated parts of the place-name banner: the name panel (kind 0:
// the printed name and the area icon) and the frame (kind 1: the season
// icon). Each is an OBJ-window actor through which the banner's layer
// shows, slid in by a mover and a sine bounce and slid out by a mover.
#pragma once
#include "base/qz_types.h"
#include "m2/arc.h"
#include "m2/cl_act.h"
#include "m2/heap.h"

namespace QZ_NS {

// Builds each banner part from a common shell, PlaceNameLetter, and a kind-specific work block
// reached through a table of callbacks. The owner creates a letter, gives it its parameters, asks
// for a slide in, slide out or hide, and calls PlaceNameLetter_Update to advance it, with
// PlaceNameLetter_IsFinished as the way to wait. The slide in runs a PlaceNameAnim, which goes
// from a straight mover to a sine swing; the slide out needs a mover alone. Setup and parameter
// blocks travel as untyped pointers, so their type has to agree with the letter's kind.
struct BmpOam;
struct BmpOamActor;
struct PrintQueue;
struct QJL_Bitmap;
struct QJL_Font;
struct QJL_StrBuf;

enum : u32 { PLACE_NAME_TEXT = 0, PLACE_NAME_FRAME = 1, PLACE_NAME_LETTER_KINDS = 2 };
enum : u32 {
  PLACE_NAME_LETTER_NONE = 0,
  PLACE_NAME_LETTER_SLIDE_IN = 1,
  PLACE_NAME_LETTER_SLIDE_OUT = 2,
  PLACE_NAME_LETTER_HIDE = 3,
  PLACE_NAME_LETTER_SETUP = 4,
};
enum : u32 { PLACE_NAME_ARC = 83 };

struct PlaceNameMover {
  s16 x, y;
  s32 counter;
  s32 fromX, fromY, toX, toY;
  s16 start, duration;
};

// With 12 fraction bits a value of 4096 stands for 1.0. An amplitude of 8 at value 2048 therefore
// means an offset of 8 * 2048 / 4096 = 4 from the base position.
struct PlaceNameSwing {
  s32 value;  // a sine, 12 fraction bits
  s32 counter;
  u16 fromAngle, toAngle;
  s32 start, duration;
  s16 baseX, baseY, ampX, ampY;
  s8 direction;
};

// Gathers what the mover and the swing each need, with separate start and duration for the two
// phases. The swing's base position has no field here, though PlaceNameSwing_Init asks for one.
// direction is s16 here but s8 in the swing, so only -128 to 127 survives the handover.
struct PlaceNameAnimParam {
  s32 fromX, fromY, toX, toY;
  u16 swingFrom, swingTo;
  s16 ampX, ampY;
  s16 direction;
  s16 moverStart, moverDuration;
  s16 swingStart, swingDuration;
};

struct PlaceNameAnim {
  PlaceNameAnimParam param;
  PlaceNameMover mover;
  PlaceNameSwing swing;
  u32 phase;  // 0 moving, 1 swinging, 2 finishing
  u32 done;
};

void PlaceNameMover_Init(PlaceNameMover *m, s32 fromX, s32 fromY, s32 toX, s32 toY, s16 start, s16 duration);
BOOL PlaceNameMover_Update(PlaceNameMover *m);  // TRUE when done
void PlaceNameSwing_Init(PlaceNameSwing *s, u16 fromAngle, u16 toAngle, s32 start, s32 duration, s16 baseX,
                         s16 baseY, s16 ampX, s16 ampY, s8 direction);
BOOL PlaceNameSwing_Update(PlaceNameSwing *s);  // TRUE when done
void PlaceNameSwing_GetPos(const PlaceNameSwing *s, s16 *x, s16 *y);
void PlaceNameAnim_Init(PlaceNameAnim *a, const PlaceNameAnimParam *param);
BOOL PlaceNameAnim_Update(PlaceNameAnim *a);  // TRUE when done
void PlaceNameAnim_GetPos(const PlaceNameAnim *a, s16 *x, s16 *y);

struct PlaceNameLetter;
typedef void (*PlaceNameLetterInit)(PlaceNameLetter *letter, void *work, const void *setup);
typedef void (*PlaceNameLetterExit)(PlaceNameLetter *letter, void *work);
typedef void (*PlaceNameLetterSetParam)(PlaceNameLetter *letter, void *work, const void *param);
// The sense is the reverse of the mover, swing and anim updates, which return TRUE when done. A
// callback that passes on one of their results has to invert it.
typedef BOOL (*PlaceNameLetterUpdate)(PlaceNameLetter *letter, void *work);  // TRUE while busy

// workSize differs by kind because the work is a PlaceNameText or a PlaceNameFrame. A field added
// to either struct must be covered by the size in its row.
struct PlaceNameLetterOps {
  u32 workSize;
  PlaceNameLetterInit init;
  PlaceNameLetterExit exit;
  PlaceNameLetterSetParam setParam;
  PlaceNameLetterUpdate update;
};

struct PlaceNameLetter {
  u32 step;
  u32 surface;
  HeapID heapId;
  ClActUnit *unit;
  QJL_ArcTool *archive;
  ClActor *window;
  u32 state;
  u32 busy;
  const PlaceNameLetterOps *ops;
  void *work;
  s16 start, duration;
};

// Must go only to a letter of kind PLACE_NAME_TEXT. This block starts with a pointer and the
// frame's with a resource number, so a mix-up would have a number used as an address, and the void
// pointer hides it from the compiler.
struct PlaceNameTextSetup {
  BmpOam *bmpOam;
  u32 paletteRes;
  PrintQueue *printQueue;
};
struct PlaceNameFrameSetup {
  u32 paletteRes, charRes, cellRes;
};
// font and name are pointers, here and in PlaceNameText, so both objects must outlive any use the
// letter makes of them.
struct PlaceNameTextParam {
  QJL_Font *font;
  u32 zone;
  const QJL_StrBuf *name;
};
struct PlaceNameFrameParam {
  u32 season;
};

struct PlaceNameText {
  QJL_Font *font;
  u32 zone;
  const QJL_StrBuf *name;
  BmpOamActor *bmpActor;
  QJL_Bitmap *bitmap;
  PlaceNameAnim slideIn;
  PlaceNameMover slideOut;
  ClActor *icon;
  s32 iconChars, iconPltt, iconCells;
  u16 iconNumber;
  s16 x, y;
  PrintQueue *printQueue;
};

struct PlaceNameFrame {
  u32 season;
  PlaceNameAnim slideIn;
  PlaceNameMover slideOut;
  ClActor *icon;
  s16 x, y;
};

// The fields match the arguments of PlaceNameMover_Init one for one; there is no angle or
// amplitude, as leaving has no bounce.
struct PlaceNameSlideOut {
  s32 fromX, fromY, toX, toY;
  s16 start, duration;
};

enum : u32 { PLACE_NAME_LETTER_POSITION_COUNT = 5 };
extern PlaceNameLetterOps PLACE_NAME_LETTER_OPS[PLACE_NAME_LETTER_KINDS];
extern s16 PLACE_NAME_LETTER_POSITIONS[PLACE_NAME_LETTER_POSITION_COUNT][2];
extern PlaceNameSlideOut PLACE_NAME_LETTER_SLIDE_OUTS[PLACE_NAME_LETTER_KINDS];
// PlaceNameLetter_SlideIn receives one start and duration, while the anim has two phases to time;
// hence a pair of ratios for each kind.
extern float PLACE_NAME_LETTER_SLIDE_IN_RATIOS[PLACE_NAME_LETTER_KINDS][2];  // mover, swing

PlaceNameLetter *PlaceNameLetter_Create(HeapID heapId, u32 kind, const void *setup, ClActUnit *unit,
                                        QJL_ArcTool *archive, u32 surface, u32 paletteRes, u32 charRes,
                                        u32 cellRes);
void PlaceNameLetter_Delete(PlaceNameLetter *letter);
void PlaceNameLetter_SetParam(PlaceNameLetter *letter, const void *param);
void PlaceNameLetter_Update(PlaceNameLetter *letter);
void PlaceNameLetter_SlideIn(PlaceNameLetter *letter, s16 start, s16 duration);
void PlaceNameLetter_SlideOut(PlaceNameLetter *letter, s16 start, s16 duration);
void PlaceNameLetter_Hide(PlaceNameLetter *letter);
BOOL PlaceNameLetter_IsFinished(const PlaceNameLetter *letter);

} // namespace QZ_NS
