// The creature index's list screen: numbered rows of the species list with
// their icons, the picture of the row under the cursor, the mode buttons,
// the shortcut button and the touch bar; it ends with one of six results.
#pragma once
#include "base/qz_types.h"
#include "m2/bg_sys.h"
#include "m2/bmp_menu_list.h"
#include "m2/heap.h"
#include "m2/proc.h"
#include "m2/voskzuv_app.h"

namespace QZ_NS {

// Runs the list screen as a table of step functions that share one VoskzuvListWork. The Seq
// functions decide what happens next, the Main functions handle the list, its frame movement and
// fades, and the Bmp and Obj functions draw text windows and sprites from the same structure.
// Button animations and the final choice have steps of their own, so an action taken in the list
// step is finished in a later step. The Init calls prepare what their Update calls use, and the
// matching Exit calls come last.
struct BlinkPalAnm;
struct ClActUnit;
struct ClActor;
struct FrameList;
struct PaletteFade;
struct PrintQueue;
struct QJL_Font;
struct QJL_MsgData;
struct QJL_StrBuf;
struct QJL_TCB;
struct QJL_WordSet;

enum : u32 {
  VOSKZUV_LIST_HEAP = 107,
  VOSKZUV_LIST_HEAP_SIZE = 0x60000,
  VOSKZUV_LIST_WINDOWS = 6,
  VOSKZUV_LIST_ACTORS = 63,
  VOSKZUV_LIST_RESOURCES = 48,
  VOSKZUV_LIST_ROWS = 7,
  VOSKZUV_LIST_ICONS = 16,
  // One past the last actor, 62, so it can stand for no actor but must not index the actors array.
  VOSKZUV_LIST_NO_ACTOR = 63,
  // The flags sit in the top four bits, above the number they are combined with. For example,
  // 0x20000000 | 25 masked with KNOWN leaves 0x20000000, which is nonzero, and the low 28 bits
  // still give 25.
  VOSKZUV_LIST_CAUGHT = 0x20000000,
  VOSKZUV_LIST_SEEN = 0x10000000,
  // Covers all four top bits, not just SEEN and CAUGHT; its complement extracts the lower 28 bits.
  // The value needs the enum's unsigned base type.
  VOSKZUV_LIST_KNOWN = 0xF0000000,
};

// Steps of the sequence table; the last one means finished.
enum : u32 {
  // INIT to FINISH are 0 to 7, the steps with work to do; END at 8 is therefore also their count,
  // and a new step has to go before it.
  VOSKZUV_LIST_SEQ_INIT = 0,
  VOSKZUV_LIST_SEQ_EXIT,
  VOSKZUV_LIST_SEQ_START,
  VOSKZUV_LIST_SEQ_LIST,
  VOSKZUV_LIST_SEQ_LIST_SCROLL,
  VOSKZUV_LIST_SEQ_BUTTON_ANM,
  VOSKZUV_LIST_SEQ_DECIDE,
  VOSKZUV_LIST_SEQ_FINISH,
  VOSKZUV_LIST_SEQ_END,
};

// Actors of the screen.
enum : u32 {
  VOSKZUV_LIST_ACT_KNOB = 0,
  VOSKZUV_LIST_ACT_RAIL = 1,
  VOSKZUV_LIST_ACT_STAND = 2,
  VOSKZUV_LIST_ACT_MODE_REGIONAL = 3,
  VOSKZUV_LIST_ACT_MODE_NATIONAL = 4,
  VOSKZUV_LIST_ACT_MODE_HABITAT = 5,
  VOSKZUV_LIST_ACT_BACK = 6,
  VOSKZUV_LIST_ACT_CLOSE = 7,
  VOSKZUV_LIST_ACT_SHORTCUT = 8,
  VOSKZUV_LIST_ACT_PAGE_DOWN = 9,
  VOSKZUV_LIST_ACT_PAGE_UP = 10,
  VOSKZUV_LIST_ACT_CHANGE_MODE = 11,
  VOSKZUV_LIST_ACT_SEARCH = 12,
  // Three runs of 16 follow one another: main icons 13 to 28, sub icons 29 to 44, shadows 45 to
  // 60. Changing VOSKZUV_LIST_ICONS moves the start of each later run.
  VOSKZUV_LIST_ACT_ICON_MAIN = 13,
  VOSKZUV_LIST_ACT_ICON_SUB = 29,
  VOSKZUV_LIST_ACT_SHADOW = 45,
  // Two slots remain for the picture, 61 and 62, which brings the total to the 63 of
  // VOSKZUV_LIST_ACTORS.
  VOSKZUV_LIST_ACT_PICTURE = 61,
};

// The VRAM banks, the display mode and the eight frames' headers.
struct VoskzuvListVRAMConfig {
  QJL_BGSysVRAMBanks banks;
  QJL_BGSysLCDConfig lcd;
  QJL_BGSysHeader frames[8];
};

struct VoskzuvListWork {
  VoskzuvListParam *param;
  QJL_TCB *vblankTask;
  QJL_TCB *hblankTask;
  PaletteFade *paletteFade;
  u32 seq;
  u32 scrollStep;
  // The step to enter once a button animation is over, kept apart from seq because the animation
  // is a step itself.
  u32 nextSeq;
  PrintWindow windows[VOSKZUV_LIST_WINDOWS];
  QJL_Font *font;
  QJL_MsgData *msgData;
  QJL_WordSet *wordSet;
  QJL_StrBuf *strBuf;
  PrintQueue *printQueue;
  // One string pointer per species rather than per visible row, so scrolling can print a name
  // without loading it again.
  QJL_StrBuf *names[VOSKZUV_SPECIES_MAX];
  ClActUnit *actorUnit;
  ClActor *actors[VOSKZUV_LIST_ACTORS];
  s32 resources[VOSKZUV_LIST_RESOURCES];
  u16 buttonAnm;
  u8 decideStep, decideWait;
  // Sixteen bits each, exactly enough for one bit per icon of a screen; more than 16 icons would
  // need a wider type.
  u16 savedMainIcons, savedSubIcons;
  FrameList *frameList;
  u32 startStep;
  u32 shownRows;
  // The array's length is in regionalCount; it has to be checked before an index is used.
  u16 *regionalNumbers;
  u32 regionalCount;
  u32 scrollCounter;
  // Signed, as is the step, so the frame can move in either direction.
  s16 frameMoveLeft, frameMoveStep;
  BlinkPalAnm *blinkAnm;
  u32 stopBlink;
};

// Returns a u32, the type of seq, unlike the habitat screen's functions, which return nothing.
typedef u32 (*VoskzuvListSeqFunc)(VoskzuvListWork *work);

int VoskzuvList_ProcInit(QJL_Proc *proc, int *seq, void *param, void *work);
int VoskzuvList_ProcMain(QJL_Proc *proc, int *seq, void *param, void *work);
int VoskzuvList_ProcEnd(QJL_Proc *proc, int *seq, void *param, void *work);
BOOL VoskzuvListSeq_Main(VoskzuvListWork *work);
s32 VoskzuvListUI_Main(VoskzuvListWork *work);
// Takes a position in the list, not a species number; the two differ as soon as the list is
// filtered or ordered differently. The next two functions take a position as well.
BOOL VoskzuvListSeq_IsItemKnown(VoskzuvListWork *work, u32 position);
void VoskzuvListSeq_SaveLastSpecies(VoskzuvListWork *work, u32 position);
u32 VoskzuvListSeq_SetDecide(VoskzuvListWork *work, u32 position);
// sequence is the actor's animation, while next is a VOSKZUV_LIST_SEQ value; both are u32, so
// mixing them up compiles.
u32 VoskzuvListSeq_SetButtonAnm(VoskzuvListWork *work, u32 actor, u32 sequence, u32 next);
void VoskzuvListSeq_ToggleShortcut(VoskzuvListWork *work);
void VoskzuvListMain_InitList(VoskzuvListWork *work);
void VoskzuvListMain_StartFrameMove(VoskzuvListWork *work, s16 step);
// Meant to be called repeatedly after VoskzuvListMain_StartFrameMove, with the result telling the
// caller whether to go on waiting.
BOOL VoskzuvListMain_UpdateFrameMove(VoskzuvListWork *work);
void VoskzuvListMain_StartFade(VoskzuvListWork *work, u8 from, u8 to);

// Text windows.
void VoskzuvListBmp_Init(VoskzuvListWork *work);
void VoskzuvListBmp_Exit(VoskzuvListWork *work);
void VoskzuvListBmp_Update(VoskzuvListWork *work);
void VoskzuvListBmp_PutTitle(VoskzuvListWork *work);
void VoskzuvListBmp_PutModes(VoskzuvListWork *work);
void VoskzuvListBmp_PutCounts(VoskzuvListWork *work);
void VoskzuvListBmp_PutSearchCount(VoskzuvListWork *work);
void VoskzuvListBmp_PrintItem(VoskzuvListWork *work, PrintWindow *window, const QJL_StrBuf *name, u32 species);
void VoskzuvListBmp_LoadWindowBG(VoskzuvListWork *work, u32 window);
void VoskzuvListBmp_PutWindow(VoskzuvListWork *work, u32 window);

// Sprites.
void VoskzuvListObj_Init(VoskzuvListWork *work);
void VoskzuvListObj_Exit(VoskzuvListWork *work);
void VoskzuvListObj_Update(VoskzuvListWork *work);
void VoskzuvListObj_SetAnmSeq(VoskzuvListWork *work, u32 actor, u32 sequence);
void VoskzuvListObj_SetAnm(VoskzuvListWork *work, u32 actor, u32 sequence);
void VoskzuvListObj_EndAnm(VoskzuvListWork *work, u32 actor);
u32 VoskzuvListObj_GetAnm(VoskzuvListWork *work, u32 actor);
BOOL VoskzuvListObj_IsAnmPlaying(VoskzuvListWork *work, u32 actor);
void VoskzuvListObj_SetVisible(VoskzuvListWork *work, u32 actor, BOOL on);
BOOL VoskzuvListObj_IsVisible(VoskzuvListWork *work, u32 actor);
void VoskzuvListObj_SetBlend(VoskzuvListWork *work, u32 actor, BOOL on);
void VoskzuvListObj_SetPos(VoskzuvListWork *work, u32 actor, s16 x, s16 y, u16 surface);
void VoskzuvListObj_GetPos(VoskzuvListWork *work, u32 actor, s16 *x, s16 *y, u16 surface);
void VoskzuvListObj_StopBlink(VoskzuvListWork *work, u32 value);
// Takes the list value, whereas VoskzuvListBmp_PrintItem takes a species; onTouchScreen selects
// which screen's icon group is used.
void VoskzuvListObj_PutIcon(VoskzuvListWork *work, u32 value, s32 y, u32 onTouchScreen);
// dy is s8, so one call can shift the icons by -128 to 127 at most; larger moves have to be split.
void VoskzuvListObj_ScrollIcons(VoskzuvListWork *work, s8 dy);
// Remembers the icons in the two saved masks so that VoskzuvListObj_HideSavedIcons can later
// remove just those; it must therefore run first.
void VoskzuvListObj_SaveIcons(VoskzuvListWork *work);
void VoskzuvListObj_HideSavedIcons(VoskzuvListWork *work);
void VoskzuvListObj_SelectIcon(VoskzuvListWork *work, u32 row);
void VoskzuvListObj_PutZuz(VoskzuvListWork *work, u32 value);
void VoskzuvListObj_UpdateScrollBar(VoskzuvListWork *work);
void VoskzuvListObj_SetPageButtons(VoskzuvListWork *work, BOOL keepPressed);

} // namespace QZ_NS
