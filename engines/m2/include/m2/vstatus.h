// The creature status screen: its parameter, its work, the contract with
// its pages and sub panel, and the services they share.
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/proc.h"

namespace QZ_NS {

// Ties the core of the screen to its sub panel and its info, skill and ribbon pages. The caller's
// VStatusParam says what to show and carries the answer back, while one VStatusWork is passed
// through the core, the services and the parts, and keeps a pointer to each part's own work. The
// parts are opaque here, so they meet only through these calls. Create, LoadResources, Load and
// Draw have Free, FreeResources, Unload and Clear as their counterparts, and the pages print and
// look up the creature through the core.
struct BoxVsk;
struct PartyVsk;
struct VoskParty;
struct GameData;
struct QJL_TCB;
struct QJL_G3DCamera;
struct MCSSSys;
struct QJL_MsgData;
struct QJL_Font;
struct PrintQueue;
struct ClActUnit;
struct ClActor;
struct QJL_Bitmap;
struct BmpWin;
struct QJL_WordSet;
struct QJL_BGSysHeader;
struct VStaSubWork;
struct VStaInfoWork;
struct VStaSkillWork;
struct VStaRibbonWork;

// Several independent sets share this enum, so equal numbers mean nothing across them: 2 is the
// box source, the forget mode, the ribbon page and the close result.
enum : u32 {
  VSTATUS_SOURCE_SINGLE = 0,
  VSTATUS_SOURCE_PARTY = 1,
  VSTATUS_SOURCE_BOX = 2,

  // The modes skip 4 and 5, so a table indexed by mode needs seven entries, not five.
  VSTATUS_MODE_NORMAL = 0,
  VSTATUS_MODE_TRADE = 1,
  VSTATUS_MODE_FORGET = 2,
  VSTATUS_MODE_FORGET_ANY = 3,
  VSTATUS_MODE_READONLY = 6,

  VSTATUS_PAGE_INFO = 0,
  VSTATUS_PAGE_SKILL = 1,
  VSTATUS_PAGE_RIBBON = 2,
  VSTATUS_PAGE_FORGET = 3,
  // One past the last page, so a test for page < 4 leaves it out. Zero can't stand for no page, as
  // it is the info page.
  VSTATUS_PAGE_NONE = 4,

  // Chosen is 0, so a zeroed parameter already reads as chosen; look at the result only once the
  // screen has ended.
  VSTATUS_RESULT_CHOSEN = 0,
  VSTATUS_RESULT_BACK = 1,
  VSTATUS_RESULT_CLOSE = 2,

  VSTATUS_HEAP = 66,
  VSTATUS_HEAP_SIZE = 0x50000,
  VSTATUS_OVERLAY_ID = 207,
  VSTATUS_RES_COUNT = 55,
  // Has to cover the bar numbers below: the highest, the back button, uses entry 7 of an array of
  // eight.
  VSTATUS_BAR_ACTORS = 8,
  VSTATUS_RIBBONS = 80,
};

// The bar's actors and touch buttons share these numbers.
enum : u32 {
  // The first three equal the page numbers 0 to 2, but 3 is the shortcut here and the forget page
  // there, so a button number can serve as a page number only below 3.
  VSTATUS_BAR_INFO = 0,
  VSTATUS_BAR_SKILL = 1,
  VSTATUS_BAR_RIBBON = 2,
  VSTATUS_BAR_SHORTCUT = 3,
  VSTATUS_BAR_UP = 4,
  VSTATUS_BAR_DOWN = 5,
  VSTATUS_BAR_CLOSE = 6,
  VSTATUS_BAR_BACK = 7,
};

// Allocated by the caller; index, mode, result and forgetSlot come back.
struct VStatusParam {
  // Untyped, so sourceKind has to agree with what it points to; the compiler can't catch a
  // mismatch.
  void *source;
  void *trainer;
  GameData *gameData;
  u8 sourceKind;
  u8 mode;
  u8 count;
  u8 index;
  u8 startPage;
  u8 forgetSlot;
  u8 result;
  u16 learnMove;
  u32 nationalDud;
  u32 fromFieldMenu;
  u32 exitRequest;
};
// Pins the layout for 8-byte pointers: three of them end at 24, the seven bytes fill 24 to 30, and
// one byte of padding puts learnMove at 32. Two more bytes of padding put nationalDud at 36, so
// exitRequest lands at 44 and the size is 48. A new field must keep these offsets.
static_assert(offsetof(VStatusParam, sourceKind) == 24 && offsetof(VStatusParam, learnMove) == 32 &&
                  offsetof(VStatusParam, exitRequest) == 44 && sizeof(VStatusParam) == 48,
              "the status screen's parameter");

struct VStatusWork {
  u16 heapId;
  QJL_TCB *vblankTask;
  VStatusParam *param;
  u32 redrawing;
  u32 cryPending;
  u32 forgetAnyMove;
  // Wider than the parameter's index and drawnIndex, which are 8 bits: a value of 256 would become
  // 0 when copied to either.
  u16 index;
  u8 drawnIndex;
  u8 scrollFrames;
  u8 usingTouch;
  s32 lastVBlank;
  // Button 0 is the info button, so a test for zero can't tell whether a button is touched.
  s32 touchButton;
  u32 touchX, touchY;
  // The earlier position beside the current one gives the movement. Both are unsigned, so take the
  // difference as signed: 10 - 12 would otherwise read as 4294967294.
  u32 prevTouchX, prevTouchY;
  u32 isEgg;
  u32 friendship;
  u32 hasRibbon;
  u32 inputEnabled;
  u32 upArrowPending, downArrowPending;
  u32 state;
  u32 exitCode;
  // Signed while shownPage is unsigned; in a direct comparison a negative page turns into a huge
  // number.
  s32 page;
  u32 shownPage;
  u32 shortcutRegistered[3];
  QJL_G3DCamera *camera;
  MCSSSys *mcssSys;
  QJL_MsgData *msgData;
  QJL_Font *font;
  PrintQueue *printQueue;
  VStaSubWork *sub;
  VStaInfoWork *info;
  VStaSkillWork *skill;
  VStaRibbonWork *ribbon;
  // One slot for each of the 55 resources; a new resource needs VSTATUS_RES_COUNT raised with it.
  s32 res[VSTATUS_RES_COUNT];
  ClActUnit *actorUnit;
  ClActor *barActors[VSTATUS_BAR_ACTORS];
  ClActor *typeActors[2];
  ClActor *closingActor;
  u16 palPhase;
  u16 palOut3[4];
  // Sixteen 16-bit colours make one 32-byte palette row, while palOut3 holds only four colours, 8
  // bytes.
  u16 palCopy11[16], palCopy12[16];
  u16 palOut12[16];
  u16 palOut13[16];
  u16 palCopy13[16];
  PartyVsk *boxAsParty;
  s32 mosaicState;
  u8 mosaicStep;
  u8 closedAtOnce;  // opened with nothing to show
};

// The numbers don't follow the order in which a screen opens, runs and closes: running is 4, above
// both closing and wipe-out. Test for equality, not with < or >.
enum : u32 {
  VSTATUS_STATE_FIRST_DRAW = 0,
  VSTATUS_STATE_WIPE_IN = 1,
  VSTATUS_STATE_CLOSING = 2,
  VSTATUS_STATE_WIPE_OUT = 3,
  VSTATUS_STATE_RUNNING = 4,

  VSTATUS_MOSAIC_NONE = 0,
  VSTATUS_MOSAIC_GROWING = 1,
  VSTATUS_MOSAIC_HOLDING = 2,
  VSTATUS_MOSAIC_SHRINKING = 3,
};

extern PROC_FUNCTIONS VSTATUS_PROC_FUNCTIONS;
// The three procedure functions get param and work untyped, so both must really be a VStatusParam
// and a VStatusWork.
int VStatus_ProcInit(QJL_Proc *proc, int *seq, void *param, void *work);
int VStatus_ProcMain(QJL_Proc *proc, int *seq, void *param, void *work);
int VStatus_ProcExit(QJL_Proc *proc, int *seq, void *param, void *work);

// The core.
BOOL VStatus_Init(VStatusWork *work);
u32 VStatus_Main(VStatusWork *work);
BOOL VStatus_Exit(VStatusWork *work);
// The return value tells whether one was found and the position comes back through outIndex, so
// check the result before using the index.
BOOL VStatus_FindVoskel(VStatusWork *work, BOOL forward, u16 *outIndex);
BOOL VStatus_ChangeVoskel(VStatusWork *work, BOOL forward);
void VStatus_LoadVoskel(VStatusWork *work);
void VStatus_StartRedraw(VStatusWork *work);
// The redraw is started once and then polled, so its progress has to stay in the work between
// calls.
BOOL VStatus_UpdateRedraw(VStatusWork *work);

// Services for the pages and the sub panel.
BoxVsk *VStatus_GetBoxVsk(VStatusWork *work);
PartyVsk *VStatus_GetPartyVsk(VStatusWork *work);
void VStatus_SetDecrypted(VStatusWork *work, BOOL on);
void VStatus_EnableInput(VStatusWork *work, BOOL on);
BOOL VStatus_IsFromFieldMenu(VStatusWork *work);
BOOL VStatus_HasRibbon(VStatusWork *work, BoxVsk *storedRecord);
void VStatus_Print(VStatusWork *work, QJL_Bitmap *bitmap, u32 msgId, s32 x, s32 y, u16 colour);
void VStatus_PrintToWindow(VStatusWork *work, BmpWin *window, u32 msgId, s32 x, s32 y, u16 colour);
void VStatus_PrintCentered(VStatusWork *work, QJL_Bitmap *bitmap, u32 msgId, s32 centreX, s32 y, u16 colour);
void VStatus_PrintFormatted(VStatusWork *work, QJL_Bitmap *bitmap, QJL_WordSet *wordSet, u32 msgId, s32 x, s32 y,
                            u16 colour);
void VStatus_PrintFormattedToWindow(VStatusWork *work, BmpWin *window, QJL_WordSet *wordSet, u32 msgId, s32 x, s32 y,
                                    u16 colour);
// Takes the right edge where the plain forms take a starting x, so a number column stays aligned
// whatever its digit count.
void VStatus_PrintFormattedRight(VStatusWork *work, QJL_Bitmap *bitmap, QJL_WordSet *wordSet, u32 msgId, s32 rightX,
                                 s32 y, u16 colour);
void VStatus_PrintFormattedRightToWindow(VStatusWork *work, BmpWin *window, QJL_WordSet *wordSet, u32 msgId,
                                         s32 rightX, s32 y, u16 colour);

// The display set-up and the effects of every frame.
void VStatus_InitGraphics(VStatusWork *work);
void VStatus_CreateBG(const QJL_BGSysHeader *setup, u32 layer, u32 mode);
void VStatus_ExitGraphics(VStatusWork *work);
void VStatus_LoadResources(VStatusWork *work);
void VStatus_FreeResources(VStatusWork *work);
void VStatus_InitText(VStatusWork *work);
void VStatus_ExitText(VStatusWork *work);
void VStatus_CreateActors(VStatusWork *work);
void VStatus_FreeActors(VStatusWork *work);
// Has the shape of a task callback, hence the untyped work; the work must outlive the task that is
// given it.
void VStatus_VBlank(QJL_TCB *task, void *work);
void VStatus_AnimatePalettes(VStatusWork *work);
void VStatus_ScrollBG(VStatusWork *work);

// The ribbon data.
u32 Ribbon_GetData(u32 ribbon, u32 field);

// The sub panel and the pages.
struct QJL_ArcTool;
VStaSubWork *VStaSub_Create(VStatusWork *work);
// The archive reader comes from the caller, so one reader can serve the sub panel and all three
// pages.
void VStaSub_LoadResources(VStatusWork *work, VStaSubWork *sub, QJL_ArcTool *arc);
void VStaSub_CreateActors(VStatusWork *work, VStaSubWork *sub);
void VStaSub_Load(VStatusWork *work, VStaSubWork *sub);
void VStaSub_Unload(VStatusWork *work, VStaSubWork *sub);
void VStaSub_Draw(VStatusWork *work, VStaSubWork *sub);
void VStaSub_Clear(VStatusWork *work, VStaSubWork *sub);
void VStaSub_Main(VStatusWork *work, VStaSubWork *sub);
void VStaSub_FreeActors(VStatusWork *work, VStaSubWork *sub);
void VStaSub_FreeResources(VStatusWork *work, VStaSubWork *sub);
void VStaSub_Free(VStatusWork *work, VStaSubWork *sub);

VStaInfoWork *VStaInfo_Create(VStatusWork *work);
void VStaInfo_LoadResources(VStatusWork *work, VStaInfoWork *info, QJL_ArcTool *arc);
void VStaInfo_Load(VStatusWork *work, VStaInfoWork *info);
void VStaInfo_Unload(VStatusWork *work, VStaInfoWork *info);
void VStaInfo_Draw(VStatusWork *work, VStaInfoWork *info);
void VStaInfo_Clear(VStatusWork *work, VStaInfoWork *info);
void VStaInfo_Main(VStatusWork *work, VStaInfoWork *info);
void VStaInfo_FreeResources(VStatusWork *work, VStaInfoWork *info);
void VStaInfo_Free(VStatusWork *work, VStaInfoWork *info);

VStaSkillWork *VStaSkill_Create(VStatusWork *work);
void VStaSkill_LoadResources(VStatusWork *work, VStaSkillWork *skill, QJL_ArcTool *arc);
void VStaSkill_CreateActors(VStatusWork *work, VStaSkillWork *skill);
void VStaSkill_Load(VStatusWork *work, VStaSkillWork *skill);
void VStaSkill_Unload(VStatusWork *work, VStaSkillWork *skill);
// The forget page has no work of its own: it borrows the skill page's, with separate load, draw,
// clear and unload calls. Pair each with its own counterpart.
void VStaSkill_LoadForget(VStatusWork *work, VStaSkillWork *skill);
void VStaSkill_UnloadForget(VStatusWork *work, VStaSkillWork *skill);
void VStaSkill_Draw(VStatusWork *work, VStaSkillWork *skill);
void VStaSkill_Clear(VStatusWork *work, VStaSkillWork *skill);
void VStaSkill_DrawForget(VStatusWork *work, VStaSkillWork *skill);
void VStaSkill_ClearForget(VStatusWork *work, VStaSkillWork *skill);
void VStaSkill_Main(VStatusWork *work, VStaSkillWork *skill);
void VStaSkill_FreeActors(VStatusWork *work, VStaSkillWork *skill);
void VStaSkill_FreeResources(VStatusWork *work, VStaSkillWork *skill);
void VStaSkill_Free(VStatusWork *work, VStaSkillWork *skill);

VStaRibbonWork *VStaRibbon_Create(VStatusWork *work);
void VStaRibbon_LoadResources(VStatusWork *work, VStaRibbonWork *ribbon, QJL_ArcTool *arc);
void VStaRibbon_CreateActors(VStatusWork *work, VStaRibbonWork *ribbon);
void VStaRibbon_Load(VStatusWork *work, VStaRibbonWork *ribbon);
void VStaRibbon_Unload(VStatusWork *work, VStaRibbonWork *ribbon);
// Separate from Load and Unload, so the data of one creature can be swapped while the page itself
// stays loaded.
void VStaRibbon_LoadVoskel(VStatusWork *work, VStaRibbonWork *ribbon);
void VStaRibbon_UnloadVoskel(VStatusWork *work, VStaRibbonWork *ribbon);
void VStaRibbon_Draw(VStatusWork *work, VStaRibbonWork *ribbon);
void VStaRibbon_Clear(VStatusWork *work, VStaRibbonWork *ribbon);
void VStaRibbon_Main(VStatusWork *work, VStaRibbonWork *ribbon);
void VStaRibbon_FreeActors(VStatusWork *work, VStaRibbonWork *ribbon);
void VStaRibbon_FreeResources(VStatusWork *work, VStaRibbonWork *ribbon);
void VStaRibbon_Free(VStatusWork *work, VStaRibbonWork *ribbon);

} // namespace QZ_NS
