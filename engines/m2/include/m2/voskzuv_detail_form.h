// The detail's form page: every seen variant of the shown species (forms,
// sexes, colours) as a large animated creature sprite, stepped through
// with two arrows in the single view or set side by side in the
// comparison view, with a slider for the compared one. The variant chosen
// last becomes the one the index shows for the species.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/voskzuv_detail.h"

namespace QZ_NS {

// Keeps a list of the species' variants and shows one or two of them as creature sprites. The list
// is gathered into `entries`, `curEntry` and `nextEntry` pick from it, and the sprite calls turn
// those picks into loaded and placed sprites. `mode` decides whether the page stands in the single
// view, slides, opens, compares or closes, while buttons, slider and touch bar commands ask for
// the changes. All of these calls work on one VoskzuvDetailFormWork, so they share its state and
// depend on each other's flags.
struct BmpWin;
struct ClActUnit;
struct ClActor;
struct MCSS;
struct MCSSSys;
struct PrintQueue;
struct QJL_ArcTool;
struct QJL_Font;
struct QJL_MsgData;
struct QJL_StrBuf;
struct QJL_TCB;
struct QJL_TCBMgr;
struct VoskzuvDetailBackground;
struct VoskzuvDetailBlend;
struct VoskzuvDetailCommon;
struct VoskzuvDetailPalFade;
struct VoskzuvDetailProcSys;

enum : u32 {
  // The limit for one species' variants; gathering is given no capacity argument, so this constant
  // is the only bound that the header offers.
  VOSKZUV_DETAIL_FORM_ENTRIES = 64,
  // CreateSprites takes a front and a back slot for one entry, so four slots hold both sides of
  // the current and the next variant.
  VOSKZUV_DETAIL_FORM_SLOTS = 4,
  VOSKZUV_DETAIL_FORM_PLACES = 5,
  VOSKZUV_DETAIL_FORM_WINDOWS = 5,
  VOSKZUV_DETAIL_FORM_LABELS = 6,
  VOSKZUV_DETAIL_FORM_RES = 9,
  VOSKZUV_DETAIL_FORM_DECOR = 4,
  VOSKZUV_DETAIL_FORM_BUTTONS = 4,
  // Both markers lie past the real buttons 0 to 3, so `pressedButton` must be checked before it
  // indexes `buttons`.
  VOSKZUV_DETAIL_FORM_NO_BUTTON = 5,
  VOSKZUV_DETAIL_FORM_BUSY = 6,  // another press runs
  VOSKZUV_DETAIL_FORM_SPECIAL_ROWS = 15,

  // Entry kinds.
  VOSKZUV_DETAIL_FORM_KIND_NO_SEX = 0,
  VOSKZUV_DETAIL_FORM_KIND_SEXES = 1,
  VOSKZUV_DETAIL_FORM_KIND_FORMS = 2,
  // Colours start at 1, so a zeroed `colour` is neither of them.
  VOSKZUV_DETAIL_FORM_NORMAL = 1,
  VOSKZUV_DETAIL_FORM_RARE = 2,

  // Page modes.
  VOSKZUV_DETAIL_FORM_SINGLE = 0,
  // SLIDING belongs to the single view and SWAPPING to the comparison. OPENED and CLOSED are modes
  // of their own, apart from the resting modes COMPARING and SINGLE.
  VOSKZUV_DETAIL_FORM_SLIDING = 1,
  VOSKZUV_DETAIL_FORM_OPENING = 2,
  VOSKZUV_DETAIL_FORM_OPENED = 3,
  VOSKZUV_DETAIL_FORM_COMPARING = 4,
  VOSKZUV_DETAIL_FORM_SWAPPING = 5,
  VOSKZUV_DETAIL_FORM_CLOSING = 6,
  VOSKZUV_DETAIL_FORM_CLOSED = 7,

  // Buttons.
  VOSKZUV_DETAIL_FORM_TURN = 0,
  VOSKZUV_DETAIL_FORM_PLAY = 1,
  VOSKZUV_DETAIL_FORM_ARROW_NEXT = 2,
  VOSKZUV_DETAIL_FORM_ARROW_PREV = 3,

  // Decor sprites.
  VOSKZUV_DETAIL_FORM_SLIDER_BAR = 0,
  VOSKZUV_DETAIL_FORM_SLIDER_KNOB = 1,
  VOSKZUV_DETAIL_FORM_MARK_CUR = 2,
  VOSKZUV_DETAIL_FORM_MARK_NEXT = 3,

  // Slider track.
  VOSKZUV_DETAIL_FORM_SLIDER_X = 156,
  VOSKZUV_DETAIL_FORM_SLIDER_W = 65,
  // The last pixel of the track, inclusive: 156 + 65 - 1 = 220. It is written as its own number,
  // so moving or resizing the track means changing it too.
  VOSKZUV_DETAIL_FORM_SLIDER_END = 220,
  VOSKZUV_DETAIL_FORM_SLIDER_Y = 48,

  // Slide states.
  VOSKZUV_DETAIL_FORM_SLIDE_IDLE = 0,
  VOSKZUV_DETAIL_FORM_SLIDE_MOVING = 1,
  VOSKZUV_DETAIL_FORM_SLIDE_ARRIVED = 2,
};

// The touch bar's form layout sends these.
enum : u32 {
  // These numbers fill gaps in the touch bar's main command list, whose own values here are 27 and
  // 34, so both enums can travel through the same u32.
  VOSKZUV_DETAIL_CMD_FORM_CLOSE = 21,
  VOSKZUV_DETAIL_CMD_FORM_SELECTED = 26,
  VOSKZUV_DETAIL_CMD_FORM_NEXT_ENTRY = 29,
  VOSKZUV_DETAIL_CMD_FORM_PREV_ENTRY = 30,
  VOSKZUV_DETAIL_CMD_FORM_NEXT_SPECIES = 31,
  VOSKZUV_DETAIL_CMD_FORM_PREV_SPECIES = 32,
  // Lies 7 above FORM_SELECTED, 33 against 26, the same spacing as the touch bar's PLACE pair.
  VOSKZUV_DETAIL_CMD_FORM_SELECT = 33,
};

// One variant. No size is asserted here, unlike the table rows below, since entries are gathered
// at run time.
struct VoskzuvDetailFormEntry {
  u32 kind;
  u32 colour;
  u16 group;
  u8 sex;
  u8 rare;
  u16 form;
};

struct VoskzuvDetailFormWork;

// Carries the slot and the work together because the end callback receives a single pointer-sized
// parameter and a value. The record therefore has to outlive any animation that may still call
// back.
struct VoskzuvDetailFormSpriteAnim {
  u32 slot;
  VoskzuvDetailFormWork *work;
  u8 plays;
  u32 stop;
};

struct VoskzuvDetailFormPlace {
  float x, y, z;
};

struct VoskzuvDetailFormSprite {
  MCSS *mcss;
  VoskzuvDetailFormSpriteAnim *anim;
  // Five candidate positions for each sprite, so moving between views is a matter of choosing a
  // place number from 0 to 4.
  VoskzuvDetailFormPlace places[VOSKZUV_DETAIL_FORM_PLACES];
};

struct VoskzuvDetailFormButton {
  s16 posX, posY;
  u32 chars, palette, cells;
  // The touch area is in u8 units. Add position and size in an int: 200 + 56 is 256, which would
  // wrap to 0 if stored back in a u8.
  u8 touchX, touchY, touchW, touchH;
  u8 seqNormal, seqPressed;
  u32 keyMask;
  u32 sound;
  u32 pressState;
  ClActor *actor;
};

// A row of the decor sprites' table.
struct VoskzuvDetailFormActorRow {
  u8 x, y, seq, priority, bgPriority, chars, palette, cells;
};
// Eight u8 members leave no padding, so the row is exactly 8 bytes.
static_assert(sizeof(VoskzuvDetailFormActorRow) == 8, "a decor row");

// A row of the windows' table.
struct VoskzuvDetailFormWindowRow {
  u8 frame, x, y, width, height, palette, fromTail;
};
static_assert(sizeof(VoskzuvDetailFormWindowRow) == 7, "a window row");

// A special place row of the sprites.
struct VoskzuvDetailFormPositionRow {
  s32 species, form, sex;
  // The unused members must stay, as they hold the later ones in position: seven s32 take 28 bytes
  // and five places of 12 bytes take 60, giving the asserted 88.
  s32 unused1, unused2;
  s32 back;
  s32 unused3;
  VoskzuvDetailFormPlace places[VOSKZUV_DETAIL_FORM_PLACES];
};
static_assert(sizeof(VoskzuvDetailFormPositionRow) == 88, "a special place row");

struct VoskzuvDetailFormWork {
  ClActUnit *cellUnit;
  QJL_Font *font;
  MCSSSys *mcssSys;
  VoskzuvDetailFormSprite sprites[VOSKZUV_DETAIL_FORM_SLOTS];
  void *taskWork;
  QJL_TCBMgr *taskMgr;
  u32 facingFront;
  QJL_ArcTool *iconsArc;
  s32 iconChars[2];
  s32 iconPalette, iconCells;
  // Two actors with a character resource each share one palette and one cell resource; `iconCur`
  // tells which of the two is current, so it is 0 or 1.
  ClActor *icons[2];
  u32 iconCur;
  VoskzuvDetailFormEntry entries[VOSKZUV_DETAIL_FORM_ENTRIES];
  u16 entryCount;
  u16 groupCount;
  u16 colourCount;
  u16 curEntry;
  u16 nextEntry;
  BmpWin *windows[VOSKZUV_DETAIL_FORM_WINDOWS];
  // Runs parallel to `windows` and `printQueues`: the same index names a window, its flag and its
  // queue.
  u32 windowDirty[VOSKZUV_DETAIL_FORM_WINDOWS];
  PrintQueue *printQueues[VOSKZUV_DETAIL_FORM_WINDOWS];
  QJL_MsgData *msgLabels;
  u16 *formChain;
  // The length of `formChain`, which is a bare pointer and carries no end of its own here.
  u32 formChainCount;
  QJL_MsgData *msgFormNames;
  QJL_StrBuf *labels[VOSKZUV_DETAIL_FORM_LABELS];
  u32 bg;
  VoskzuvDetailBackground *bgScroll1, *bgScroll2;
  s32 res[VOSKZUV_DETAIL_FORM_RES];
  ClActor *decor[VOSKZUV_DETAIL_FORM_DECOR];
  VoskzuvDetailFormButton buttons[VOSKZUV_DETAIL_FORM_BUTTONS];
  u32 pressedButton;
  u32 snapRequest;
  u32 dragging;
  QJL_TCB *vblankTask;
  VoskzuvDetailBlend *blendMain, *blendSub;
  VoskzuvDetailPalFade *palFade;
  u32 exitKind;
  u32 inputEnabled;
  u32 mode;
  u32 selectRunning, selectAngle;
  u32 slideState;
  u32 slideDir;
  // The two sprites of a slide report separately, so one arriving does not by itself mean that the
  // other has.
  u32 curArrived, nextArrived;
  u32 sliderByCommand;
  u32 selectPending, selectAnimDone, selectDecided;
  // Where the page's calls find the heap and the shared record.
  HeapID heapId;
  VoskzuvDetailCommon *common;
};

extern VoskzuvDetailProcFuncs VOSKZUV_DETAIL_FORM_PROC_FUNCS;

int VoskzuvDetailForm_Init(VoskzuvDetailProcSys *proc, int *seq, void *param, void *work, VoskzuvDetailCommon *common);
int VoskzuvDetailForm_Main(VoskzuvDetailProcSys *proc, int *seq, void *param, void *work, VoskzuvDetailCommon *common);
int VoskzuvDetailForm_Exit(VoskzuvDetailProcSys *proc, int *seq, void *param, void *work, VoskzuvDetailCommon *common);
// Returns nothing; the decision to leave is kept in `exitKind` of the work.
void VoskzuvDetailForm_Command(VoskzuvDetailProcSys *proc, int *seq, void *param, void *work,
                               VoskzuvDetailCommon *common, u32 code);
void VoskzuvDetailForm_Draw(VoskzuvDetailProcSys *proc, int *seq, void *param, void *work,
                            VoskzuvDetailCommon *common);

// Offered to the sprites.
void VoskzuvDetailForm_SetMode(VoskzuvDetailFormWork *w, u32 mode);
void VoskzuvDetailForm_ChangeIcon(VoskzuvDetailFormWork *w);
void VoskzuvDetailForm_PrintCur(VoskzuvDetailFormWork *w);
void VoskzuvDetailForm_PrintNext(VoskzuvDetailFormWork *w);
void VoskzuvDetailForm_UpdateColorMarks(VoskzuvDetailFormWork *w);
BOOL VoskzuvDetailForm_IsComparing(const VoskzuvDetailFormWork *w);
// Writes through separate pointers instead of straight into the work, so the results may go
// elsewhere. `list` needs room for 64 entries.
void VoskzuvDetailForm_GatherEntries(VoskzuvDetailFormWork *w, VoskzuvDetailFormEntry *list, u16 *count, u16 *groups,
                                     u16 *colours, u16 *cur, u16 *next);

// The creature sprites, their motions and the slider.
void VoskzuvDetailForm_CreateMCSS(VoskzuvDetailFormWork *w);
void VoskzuvDetailForm_FreeMCSS(VoskzuvDetailFormWork *w);
void VoskzuvDetailForm_CreateSprites(VoskzuvDetailFormWork *w, u32 front, u32 back, u32 placement,
                                     const VoskzuvDetailFormEntry *entry);
void VoskzuvDetailForm_FreeSprite(VoskzuvDetailFormWork *w, u32 slot);
void VoskzuvDetailForm_InitSpriteAnim(VoskzuvDetailFormSpriteAnim *anim, u32 slot, VoskzuvDetailFormWork *w);
// `param` is an integer wide enough for a pointer, which is how the animation record gets back to
// the page.
void VoskzuvDetailForm_SpriteAnimEnd(uintptr_t param, u32 value);
void VoskzuvDetailForm_UpdateSprite(VoskzuvDetailFormWork *w, u32 slot);
void VoskzuvDetailForm_PlaySpriteAnim(VoskzuvDetailFormWork *w, u32 slot);
void VoskzuvDetailForm_StopSpriteAnim(VoskzuvDetailFormWork *w, u32 slot);
// Only looks up a place and writes it to `out`; the work is const, so moving the sprite takes one
// of the setters.
void VoskzuvDetailForm_GetPlacePos(const VoskzuvDetailFormWork *w, u32 slot, u32 placement, VoskzuvDetailFormPlace *out);
void VoskzuvDetailForm_SetSpritePlace(VoskzuvDetailFormWork *w, u32 slot, u32 place);
void VoskzuvDetailForm_GetSpritePosF32(const VoskzuvDetailFormWork *w, u32 slot, VoskzuvDetailFormPlace *out);
void VoskzuvDetailForm_SetSpritePosF32(VoskzuvDetailFormWork *w, u32 slot, const VoskzuvDetailFormPlace *pos);
void VoskzuvDetailForm_LoadAllSprites(VoskzuvDetailFormWork *w);
void VoskzuvDetailForm_Turn(VoskzuvDetailFormWork *w);
void VoskzuvDetailForm_StepNext(VoskzuvDetailFormWork *w);
void VoskzuvDetailForm_LoadNext(VoskzuvDetailFormWork *w);
void VoskzuvDetailForm_PlaceNext(VoskzuvDetailFormWork *w);
void VoskzuvDetailForm_ChangeNext(VoskzuvDetailFormWork *w);
void VoskzuvDetailForm_AddNext(VoskzuvDetailFormWork *w, u32 k);
void VoskzuvDetailForm_SwapCurNext(VoskzuvDetailFormWork *w);
void VoskzuvDetailForm_UpdateSelect(VoskzuvDetailFormWork *w);
void VoskzuvDetailForm_UpdateSlide(VoskzuvDetailFormWork *w);
void VoskzuvDetailForm_UpdateOpenClose(VoskzuvDetailFormWork *w);
void VoskzuvDetailForm_CheckSlider(VoskzuvDetailFormWork *w);
void VoskzuvDetailForm_UpdateSlider(VoskzuvDetailFormWork *w);
void VoskzuvDetailForm_SnapSlider(VoskzuvDetailFormWork *w);
void VoskzuvDetailForm_DragSlider(VoskzuvDetailFormWork *w);
// Gives stop `i` of `n` as three pixel positions, while GetSliderIndex goes the other way, from a
// pixel to a stop. Both must divide the track alike, or a released knob would settle on a
// different stop.
void VoskzuvDetailForm_GetSliderSpan(u32 n, u32 i, s32 *start, s32 *mid, s32 *end);
u32 VoskzuvDetailForm_GetSliderIndex(u32 n, s32 x);
// Works from the two entry numbers alone, whereas GetSliderEntry also needs the count to turn a
// slider position back into an entry.
u32 VoskzuvDetailForm_GetSliderPos(u32 cur, u32 next);
u32 VoskzuvDetailForm_GetSliderEntry(u32 count, u32 cur, u32 k);

}  // namespace QZ_NS
