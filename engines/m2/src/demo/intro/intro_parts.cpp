// The introduction's four parts, each made once a run: the professor's
// message window and two-option menu, the creature sprites with their idle
// rhythm, the gender model whose one frame number tells where the choice
// stands, and the particle effect.
#include <cstring>
#include <initializer_list>

#include "fx/fx_mtx.h"

#include "base/machine_mem.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/intro.h"

#include "m2/g2d_io.h"
#include "m2/g3d_sys.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/random.h"
#include "m2/snd.h"
#include "m2/voskgra.h"
#include "m2/vsk.h"
#include "m2/win_frame.h"

namespace QZ_NS {

// Provides four separate objects for an introduction: a message window with a menu, a set of
// sprites, one 3D model and a particle effect, each with its own create and free. The caller
// drives them by polling: printing, opening the model, walking its frame and moving a sprite
// advance by a step per call and return TRUE on arrival. The menu instead stores its result in
// IntroMsg_UpdateMenu for IntroMsg_GetMenuResult to read. A missing sprite or model counts as
// already finished where a move or the opening is awaited, so the sequence still goes on.
QZ_MACHDATA static MCSSLoadInfo sProfessorLoadInfo = {};
QZ_ASSET(QZ_GAME_CODE, "intro_parts_sProfessorLoadInfo", sProfessorLoadInfo, "u32*7,s32,u32")
QZ_MACHDATA static VEC_Vec sProfessorScale = {};
QZ_ASSET(QZ_GAME_CODE, "intro_parts_sProfessorScale", sProfessorScale, "s32")
QZ_MACHDATA static VEC_Vec sVoskelScale = {};
QZ_ASSET(QZ_GAME_CODE, "intro_parts_sVoskelScale", sVoskelScale, "s32")

enum : u32 { MODEL_RESOURCES = 10, MODEL_ACTORS = 16, MODEL_ANIMATIONS = 5 };

QZ_MACHDATA static QJL_G3DSceneRes sResources[MODEL_RESOURCES] = {};
QZ_ASSET(QZ_GAME_CODE, "intro_parts_sResources", sResources, "w32,u16*2,u32")
QZ_MACHDATA static QJL_G3DSceneAnm sAnimations[MODEL_ANIMATIONS] = {};
QZ_ASSET(QZ_GAME_CODE, "intro_parts_sAnimations", sAnimations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneActor sActors[1] = {{0, 0, 0, sAnimations, 0}};
QZ_ASSET(QZ_GAME_CODE, "intro_parts_sActors", sActors, "u16*3,ptr,u16")
QZ_MACHDATA static QJL_G3DScene sSceneSetup = {sResources, 0, sActors, 0};
QZ_ASSET(QZ_GAME_CODE, "intro_parts_sSceneSetup", sSceneSetup, "ptr,u16,ptr,u16")
QZ_MACHDATA static VEC_Vec sPosition = {};
QZ_ASSET(QZ_GAME_CODE, "intro_parts_sPosition", sPosition, "s32")
QZ_MACHDATA static VEC_Vec sUpVector = {};
QZ_ASSET(QZ_GAME_CODE, "intro_parts_sUpVector", sUpVector, "s32")
QZ_MACHDATA static VEC_Vec sTarget = {};
QZ_ASSET(QZ_GAME_CODE, "intro_parts_sTarget", sTarget, "s32")
QZ_MACHDATA static VEC_Vec sCameraVectors[3] = {};
QZ_ASSET(QZ_GAME_CODE, "intro_parts_sCameraVectors", sCameraVectors, "s32")

// The end callback's parameter is the slot; the one set of a run is here.
QZ_MACHDATA static IntroMcss *sCallbackSprites = nullptr;

namespace {

enum : u32 {
  FONT_ARC = 23,
  FONT_FILE = 0,
  FONT_PALETTE_FILE = 5,
  MSG_ARC = 2,
  MSG_LAYER = 1,
  MSG_PALETTE = 10,
  FRAME0_CHAR = 7,
  FRAME0_PALETTE = 9,
  FRAME1_CHAR = 16,
  FRAME1_PALETTE = 8,
  PALETTE_BYTES = 32,
  FILL_TEXT = 15,
  FILL_CLEAR = 0,
  SE_CONTINUE = 1351,
  SE_OPEN = 1365,
  MENU_ROWS = 5,
  MENU_REPEAT = 20,
  PARTICLE_ARC = 6,
  PARTICLE_FILE = 6,
  PARTICLE_CAMERA_VALUE = 8192,
  SPRITE_TEX_BASE = 0x70000,
  SPRITE_PLTT_BASE = 0x4000,
  IDLE_BASE = 200,
  IDLE_STEP = 20,
  FRAME_CENTRE = 60,
  BLEND_LAYER0 = 0x1,
  BLEND_LAYERS03 = 0x9,
};

enum : s32 { ONE = 4096 };

// Both IntroMcss_Create and IntroG3d_Create ask this, so they should be given the same mode: one
// decides the sprites' texture base, the other whether the model is loaded.
bool NoModel(u32 mode) { return mode == INTRO_MODE_AFTER_PLAYER || mode == INTRO_MODE_AFTER_RIVAL; }

HeapID Heap(u16 id) { return (HeapID)id; }

void Upload(BmpWin *window) {
  BmpWin_FlushChar(window);
  BmpWin_FlushMap(window);
  QJL_BGSysQueueScrLoad(MSG_LAYER);
}

// Gives null both for an empty slot and for one out of range, so callers need a single test.
MCSS *SpriteAt(const IntroMcss *s, u32 slot) { return slot < INTRO_SPRITES ? s->slots[slot].sprite : nullptr; }

// Scales a 32-bit random number to 0 to 4 by taking the high word of its product with 5, giving
// waits of 200 to 280 in steps of 20. For 0x80000000 the high word is 2 and the wait 240.
u32 IdleFrames() { return IDLE_BASE + IDLE_STEP * (u32)(((u64)QJL_RandomMT() * 5) >> 32); }

// Looked up afresh on each use. Null covers both a scene that was not loaded, held as -1, and a
// scene without actors.
QJL_G3DActor *ModelActor(const IntroG3d *m) {
  if (m->scene < 0 || QJL_G3DSceneGetNodeActorCount(m->mgr, (u16)m->scene) == 0) return nullptr;
  return QJL_G3DMgrGetActor(m->mgr, QJL_G3DMgrGetSceneFirstActorIdx(m->mgr, (u16)m->scene));
}

void BindAnimations(QJL_G3DActor *actor, std::initializer_list<u16> slots, bool bind) {
  if (!actor) return;
  for (u16 s : slots) bind ? (void)QJL_G3DActorBindAnm(actor, s) : (void)QJL_G3DActorUnbindAnm(actor, s);
}

} // namespace

// ---------------------------------------------------------------- messages

IntroMsg *IntroMsg_Create(HeapID heap) {
  IntroMsg *m = (IntroMsg *)QJL_HeapAlloc(heap, sizeof(IntroMsg), TRUE);
  std::memset(m, 0, sizeof *m);
  m->heapId = (u16)heap;
  m->words = QJL_WordSetSystemCreateDefault(heap);
  m->queue = PrintQueue_CreateDefault(heap);
  m->tasks = QJL_TCBExMgrCreate(heap, heap, 2, 0);
  QJL_BGSysLoadVCLRDefault(FONT_ARC, FONT_PALETTE_FILE, G2DIO_PLTT_MAIN_BG, MSG_PALETTE * PALETTE_BYTES,
                           PALETTE_BYTES, heap);
  // Both frame styles are loaded up front, each with its own characters and palette, so
  // IntroMsg_Print can switch between them for each message.
  LoadSysMsgBox(MSG_LAYER, FRAME0_CHAR, FRAME0_PALETTE, 0, heap);
  LoadSysMsgBox(MSG_LAYER, FRAME1_CHAR, FRAME1_PALETTE, 1, heap);
  m->font = QJL_FontCreate(FONT_ARC, FONT_FILE, 1, 0, heap);
  m->read = QJL_StrBufCreate(INTRO_MSG_CHARS, heap);
  m->expanded = QJL_StrBufCreate(INTRO_MSG_CHARS, heap);
  m->menuWindow = BmpWin_CreateDynamic(MSG_LAYER, 22, 13, 9, 4, MSG_PALETTE, FALSE);
  QJL_BitmapFill(BmpWin_GetBitmap(m->menuWindow), FILL_CLEAR);
  Upload(m->menuWindow);
  m->window = BmpWin_CreateDynamic(MSG_LAYER, 1, 19, 30, 4, MSG_PALETTE, FALSE);
  m->cursor = KeyCursor_Create(15, TRUE, TRUE, heap);
  m->waitIcon = WaitIcon_Alloc(heap);
  return m;
}

void IntroMsg_Free(IntroMsg *m) {
  // The stream goes first because it was created on the window, font and task manager freed below.
  // The menu follows while its window still exists, since closing it clears that window.
  if (m->printer) PrintStream_Delete(m->printer);
  if (m->menu) IntroMsg_CloseMenu(m);
  IntroMsg_HideWaitIcon(m);
  KeyCursor_Free(m->cursor);
  BmpWin_Free(m->window);
  if (m->menuWindow) BmpWin_Free(m->menuWindow);
  QJL_StrBufFree(m->expanded);
  QJL_StrBufFree(m->read);
  QJL_FontFree(m->font);
  if (m->msg) QJL_MsgDataFree(m->msg);
  QJL_TCBExMgrFree(m->tasks);
  PrintQueue_Free(m->queue);
  QJL_WordSetSystemFree(m->words);
  QJL_HeapFree(m);
}

// Frees the previous bank, so one bank is held at a time. Text already loaded into the two string
// buffers is not affected.
void IntroMsg_LoadMessages(IntroMsg *m, u32 preload, u32 bank) {
  if (m->msg) QJL_MsgDataFree(m->msg);
  m->msg = QJL_MsgSysLoadData(preload, MSG_ARC, bank, Heap(m->heapId));
}

// Needed once a frame beside the print and menu updates: the message stream runs on the task
// manager, and the menu draws its text through the queue.
void IntroMsg_Update(IntroMsg *m) {
  QJL_TCBExMgrUpdate(m->tasks);
  PrintQueue_Main(m->queue);
}

// Starts a message and returns at once; IntroMsg_UpdatePrint then follows it to the end. Names and
// numbers have to be in the word set before this call, because the text is expanded here. Without
// a loaded bank the window comes up blank.
void IntroMsg_Print(IntroMsg *m, u32 message, u32 frameStyle) {
  QJL_BitmapFill(BmpWin_GetBitmap(m->window), FILL_TEXT);
  QJL_TextRndUpdateColorIndexLUT(1, 2, FILL_TEXT);
  if (m->msg) QJL_MsgDataLoadStrbuf(m->msg, message, m->read);
  else QJL_StrBufClear(m->read);
  QJL_WordSetFormatStrbuf(m->words, m->expanded, m->read);
  // A message still printing is dropped in favour of the new one.
  if (m->printer) PrintStream_Delete(m->printer);
  m->printer = PrintStream_Create(m->window, 4, 0, m->expanded, m->font, TextSpeed_GetCurrentWait(), m->tasks, 0xffff,
                                  Heap(m->heapId), FILL_TEXT);
  if (frameStyle) BmpWin_DrawFrame(m->window, 1, FRAME1_CHAR, FRAME1_PALETTE);
  else BmpWin_DrawFrame(m->window, 1, FRAME0_CHAR, FRAME0_PALETTE);
  Upload(m->window);
}

// Returns TRUE on just one call, the one that finds the stream done and deletes it. Later calls
// return FALSE, so a caller that may miss it should ask IntroMsg_GetPrintState, which reports done
// when there is no stream.
BOOL IntroMsg_UpdatePrint(IntroMsg *m) {
  if (!m->printer) return FALSE;
  KeyCursor_Update(m->cursor, m->printer, m->window);
  switch (PrintStream_GetState(m->printer)) {
  case STREAM_PRINTING:
    if ((GCTX_HIDGetHeldKeys() & (KEY_A | KEY_B)) || QJL_HIDIsTouchHeld()) PrintStream_SkipWait(m->printer, 0);
    break;
  case STREAM_WAITING: {
    const u32 pressed = GCTX_HIDGetPressedKeys();
    // Compares the whole key state instead of testing bits, so A or B counts only when it is the
    // sole key newly pressed; A and B in the same frame do not continue the text.
    if (pressed == KEY_A || pressed == KEY_B || QJL_HIDIsTouchPressed()) {
      PrintStream_Continue(m->printer);
      QJL_SndSEPlay(SE_CONTINUE);
    }
    break;
  }
  case STREAM_DONE:
    PrintStream_Delete(m->printer);
    m->printer = nullptr;
    return TRUE;
  default: break;
  }
  return FALSE;
}

u32 IntroMsg_GetPrintState(const IntroMsg *m) { return m->printer ? PrintStream_GetState(m->printer) : STREAM_DONE; }

void IntroMsg_Clear(IntroMsg *m) { BmpWin_ClearFrame(m->window, 0); }

static void IntroMsg_InitMenuPrint(IntroMsg *m) { PrintWindow_Init(&m->menuPrint, m->menuWindow); }

void IntroMsg_OpenMenu(IntroMsg *m, const IntroMenuOption *options, u32 count, BOOL cancelAllowed) {
  const HeapID heap = Heap(m->heapId);
  // The pointers are overwritten without being freed, so an open menu has to be closed with
  // IntroMsg_CloseMenu before this is called again.
  m->menu = nullptr;
  m->options = nullptr;
  m->menuResult = 0;
  std::memset(&m->menuPrint, 0, sizeof m->menuPrint);
  m->options = ListMenuCore_CreateOptionList(count, heap);
  for (u32 i = 0; i < count; i++) {
    if (m->msg) QJL_MsgDataLoadStrbuf(m->msg, options[i].message, m->read);
    else QJL_StrBufClear(m->read);
    ListMenuCore_AppendStrBufOption(m->options, m->read, options[i].value, heap);
  }
  BmpMenuListHeader h;
  std::memset(&h, 0, sizeof h);
  h.options = m->options;
  h.count = (u16)count;
  // At most five rows are shown at once: two options give two rows, seven give five.
  h.shownRows = (u16)(count < MENU_ROWS ? count : MENU_ROWS);
  h.itemX = 16;
  h.topY = 2;
  h.lineHeight = 16;
  h.textColour = 1;
  h.shadowColour = 2;
  h.backColour = 15;
  h.pageKeys = 1;
  IntroMsg_InitMenuPrint(m);
  h.printWindow = &m->menuPrint;
  h.printQueue = m->queue;
  h.font = m->font;
  h.openWait = MENU_REPEAT;
  m->menu = BmpMenuList_Create(&h, 0, 0, heap);
  BmpMenuList_LoadCursor(m->menu, heap);
  Upload(m->menuWindow);
  BmpWin_DrawFrame(m->menuWindow, 1, FRAME0_CHAR, FRAME0_PALETTE);
  // The list takes the opposite flag, so an allowed cancel is passed as 0.
  BmpMenuList_SetCancelDisabled(m->menu, cancelAllowed ? 0 : 1);
}

void IntroMsg_UpdateMenu(IntroMsg *m) {
  if (m->menu) m->menuResult = BmpMenuList_Update(m->menu);
}

// Returns 0 while nothing is chosen or no menu is open, 1 for a choice and 2 for a cancel. The
// value is written only for 1. It reads what the last IntroMsg_UpdateMenu stored, so that has to
// run first.
u32 IntroMsg_GetMenuResult(const IntroMsg *m, s32 *value) {
  if (!m->menu) return 0;
  if (m->menuResult == LISTMENU_CANCEL) return 2;
  if (m->menuResult == LISTMENU_NONE) return 0;
  if (value) *value = m->menuResult;
  return 1;
}

void IntroMsg_CloseMenu(IntroMsg *m) {
  BmpWin_ClearFrame(m->menuWindow, 1);
  QJL_BitmapFill(BmpWin_GetBitmap(m->menuWindow), FILL_CLEAR);
  BmpWin_FlushChar(m->menuWindow);
  if (m->menu) {
    u16 scroll = 0, row = 0;
    // The list is freed before the options it was built on. The final scroll and row are required
    // by the call but not kept.
    BmpMenuList_Free(m->menu, &scroll, &row);
  }
  if (m->options) ListMenuCore_FreeOptionList(m->options);
  m->menu = nullptr;
  m->options = nullptr;
  m->menuResult = 0;
  std::memset(&m->menuPrint, 0, sizeof m->menuPrint);
}

QJL_WordSet *IntroMsg_GetWordSet(IntroMsg *m) { return m->words; }

// The icon is made for one showing; a second showing makes a new one.
void IntroMsg_ShowWaitIcon(IntroMsg *m) {
  if (!m->waitIcon) m->waitIcon = WaitIcon_Alloc(Heap(m->heapId));
  // Runs on the vertical-blank task manager, not the message's own, so the icon does not depend on
  // IntroMsg_Update.
  WaitIcon_Start(m->waitIcon, QJL_VBlankGetTCBMgr(), m->window, 15, 16);
}

void IntroMsg_HideWaitIcon(IntroMsg *m) {
  if (m->waitIcon) WaitIcon_Free(m->waitIcon);
  m->waitIcon = nullptr;
}

// ---------------------------------------------------------------- creature sprites

IntroMcss *IntroMcss_Create(HeapID heap, u32 mode) {
  IntroMcss *s = (IntroMcss *)QJL_HeapAlloc(heap, sizeof(IntroMcss), TRUE);
  std::memset(s, 0, sizeof *s);
  s->heapId = (u16)heap;
  s->system = MCSSSys_Create(INTRO_SPRITES, heap);
  if (!NoModel(mode)) MCSSSys_SetTexBase(s->system, SPRITE_TEX_BASE);
  MCSSSys_SetPlttBase(s->system, SPRITE_PLTT_BASE);
  MCSSSys_EnableOrtho(s->system);
  // The end callback reaches the sprites through this pointer, so a second set created while the
  // first is alive would take over its callbacks.
  sCallbackSprites = s;
  return s;
}

void IntroMcss_Free(IntroMcss *s) {
  for (IntroMcssSlot &slot : s->slots)
    if (slot.sprite) MCSSSys_Remove(s->system, slot.sprite);
  MCSSSys_Free(s->system);
  // Cleared only if it still points here, so freeing an older set does not cut off a newer one.
  if (sCallbackSprites == s) sCallbackSprites = nullptr;
  QJL_HeapFree(s);
}


// Records the end for IntroMcss_IsAnimationEnded and loops the animation if the slot asks for it.
// The checks ignore a call for a set or sprite that has gone.
static void IntroMcss_OnAnimationEnd(uintptr_t slot, u32) {
  IntroMcss *s = sCallbackSprites;
  if (!s || slot >= INTRO_SPRITES || !s->slots[slot].sprite) return;
  s->slots[slot].ended = 1;
  if (s->slots[slot].restart == 1) MCSS_RestartAnimation(s->slots[slot].sprite);
}

static void WatchEnd(IntroMcss *s, u32 slot) {
  MCSS_SetAnimationEndCallback(s->slots[slot].sprite, slot, IntroMcss_OnAnimationEnd);
}

// Takes over the sprite: whatever stood in the slot is removed, and a slot out of range removes
// the new sprite so that it does not stay in the system with no owner. A null sprite just leaves
// the slot empty.
static void Place(IntroMcss *s, MCSS *sprite, u32 slot, const VEC_Vec *scale) {
  if (slot >= INTRO_SPRITES) {
    if (sprite) MCSSSys_Remove(s->system, sprite);
    return;
  }
  if (s->slots[slot].sprite) MCSSSys_Remove(s->system, s->slots[slot].sprite);
  s->slots[slot] = {sprite, 0, 1};
  if (!sprite) return;
  MCSS_SetScale(sprite, scale);
  WatchEnd(s, slot);
}

void IntroMcss_Add(IntroMcss *s, FX_fx32 x, FX_fx32 y, FX_fx32 z, const MCSSLoadInfo *loader, u32 slot) {
  Place(s, MCSSSys_Add(s->system, x, y, z, loader), slot, &sProfessorScale);
}

void IntroMcss_AddVoskel(IntroMcss *s, FX_fx32 x, FX_fx32 y, FX_fx32 z, u32 species, u32 slot) {
  // The temporary creature exists only to fill the loader and is freed right after.
  PartyVsk *c = VoskParty_NewTempVsk((u16)species, 0, 0, Heap(s->heapId));
  MCSSLoadInfo loader{};
  SetupVoskelLoaderByPartyVsk(c, &loader, 0);
  QJL_HeapFree(c);
  MCSS *sprite = MCSSSys_Add(s->system, x, y, z, &loader);
  Place(s, sprite, slot, &sVoskelScale);
  if (sprite) MCSS_PauseAnimation(sprite);
  if (slot < INTRO_SPRITES) s->idleTimer = IdleFrames();
}

// Gives the sprite in slot 1 its pauses between animations. Once the animation has ended, the
// sprite is held while the timer counts down, then played again with a new random wait. A timer of
// 240 means 240 calls on hold and a replay on the next.
void IntroMcss_Update(IntroMcss *s) {
  if (!s->slots[1].ended || !s->slots[1].sprite) return;
  if (s->idleTimer == 0) {
    s->idleTimer = IdleFrames();
    IntroMcss_SetAnimation(s, 1, 0, 1);
  } else {
    // The end callback restarts a looping animation by itself, so without this pause the wait
    // would not be seen.
    MCSS_PauseAnimation(s->slots[1].sprite);
    s->idleTimer--;
  }
}

void IntroMcss_Draw(IntroMcss *s) {
  MCSSSys_Update(s->system);
  MCSSSys_Draw(s->system);
}

void IntroMcss_SetVisible(IntroMcss *s, u32 visible, u32 slot) {
  // Only the value 1 shows the sprite; any other value hides it.
  if (MCSS *sprite = SpriteAt(s, slot)) visible == 1 ? MCSS_Show(sprite) : MCSS_Hide(sprite);
}

void IntroMcss_SetAnimation(IntroMcss *s, u32 slot, u32 animation, u32 restart) {
  MCSS *sprite = SpriteAt(s, slot);
  if (!sprite) return;
  MCSS_SetAnimation(sprite, (u16)animation);
  // The sprite may have been paused by the idle wait or since it was added, and would otherwise
  // stay still on the new animation. Clearing the end mark below keeps the previous animation's
  // end from being taken for this one's.
  MCSS_ResumeAnimation(sprite);
  s->slots[slot].ended = 0;
  s->slots[slot].restart = restart;
  WatchEnd(s, slot);
}

BOOL IntroMcss_IsAnimationEnded(const IntroMcss *s, u32 slot) {
  return slot < INTRO_SPRITES && s->slots[slot].ended != 0;
}

void IntroMcss_ClearAnimationEnded(IntroMcss *s, u32 slot) {
  if (slot < INTRO_SPRITES) s->slots[slot].ended = 0;
}

void IntroMcss_SetAlpha(IntroMcss *s, u32 slot, u32 alpha) {
  G2_SetBlendAlpha(BLEND_LAYER0, BLEND_LAYERS03, 0, 0);
  // Values above 31 are held at 31, so 40 gives 31.
  if (MCSS *sprite = SpriteAt(s, slot)) MCSS_SetAlpha(sprite, (u8)(alpha < 31 ? alpha : 31));
}

void IntroMcss_SetFlipV(IntroMcss *s, u32 slot, BOOL on) {
  if (MCSS *sprite = SpriteAt(s, slot)) on ? MCSS_EnableFlipV(sprite) : MCSS_DisableFlipV(sprite);
}

// Moves one step and returns TRUE on the target. The step's sign must lead towards the target:
// from 10 with step 4 and target 12, the sum 14 has passed it, so x is set to 12 and the move is
// done. A step of 0 away from the target never finishes.
BOOL IntroMcss_MoveX(IntroMcss *s, u32 slot, FX_fx32 step, FX_fx32 target) {
  MCSS *sprite = SpriteAt(s, slot);
  if (!sprite) return TRUE;  // nothing to move
  VEC_Vec at;
  MCSS_GetPosition(sprite, &at);
  FX_fx32 x = at.x + step;
  if (x != target && ((step > 0 && x > target) || (step < 0 && x < target))) x = target;
  const BOOL done = x == target;
  at.x = x;
  MCSS_SetPosition(sprite, &at);
  // Keeps an animation that has already ended from looping on while the sprite slides.
  if (s->slots[slot].ended == 1) MCSS_PauseAnimation(sprite);
  return done;
}

// Works on slot 1 alone and takes a positive step to subtract. From 10 with step 4 and target 8,
// the result 6 is below the target, so y becomes 8 and the move is done.
BOOL IntroMcss_DecreaseY(IntroMcss *s, FX_fx32 step, FX_fx32 target) {
  MCSS *sprite = SpriteAt(s, 1);
  if (!sprite) return TRUE;
  VEC_Vec at;
  MCSS_GetPosition(sprite, &at);
  const FX_fx32 y = at.y - step;
  const BOOL done = !(y > target);
  at.y = done ? target : y;
  MCSS_SetPosition(sprite, &at);
  return done;
}

const MCSSLoadInfo *IntroMcss_GetProfessorLoadInfo(void) { return &sProfessorLoadInfo; }

// ---------------------------------------------------------------- the gender model

IntroG3d *IntroG3d_Create(DemoGraphic *frame, u32 mode, HeapID heap) {
  IntroG3d *m = (IntroG3d *)QJL_HeapAlloc(heap, sizeof(IntroG3d), TRUE);
  std::memset(m, 0, sizeof *m);
  m->frame = frame;
  m->heapId = (u16)heap;
  m->mgr = QJL_G3DMgrCreate(MODEL_RESOURCES, MODEL_ACTORS, heap);
  m->camera = QJL_G3DCameraCreate(QJL_G3D_PRJ_ORTHO, 0x6000, -0x6000, -0x8000, 0x8000, ONE, 0x400000, ONE,
                                  &sPosition, &sUpVector, &sTarget, heap);
  // Has to be -1 before the scene is made, since 0 is a valid scene number; it stays so if there
  // is no model or the scene cannot be created.
  m->scene = -1;
  if (!NoModel(mode)) {
    const u16 slot = QJL_G3DMgrNewScene(m->mgr, &sSceneSetup);
    if (slot != QJL_G3D_SCENE_NONE) m->scene = (s16)slot;
    QJL_G3DActor *actor = ModelActor(m);
    // Animations 3 and 4 are the ones IntroG3d_Open plays; 0 to 2 are swapped in when they end,
    // for IntroG3d_SetFrame to drive.
    BindAnimations(actor, {3, 4}, true);
    BindAnimations(actor, {0, 1, 2}, false);
  }
  m->drawable = 1;
  return m;
}

void IntroG3d_Free(IntroG3d *m) {
  QJL_G3DCameraFree(m->camera);
  if (m->scene >= 0) QJL_G3DMgrDeleteScene(m->mgr, (u16)m->scene);
  QJL_G3DMgrFree(m->mgr);
  QJL_HeapFree(m);
}

void IntroG3d_Draw(IntroG3d *m) {
  QJL_G3DCameraFlush(m->camera);
  QJL_G3DActor *actor = ModelActor(m);
  // Both flags must be set. Creation sets drawable but leaves visible at 0, so nothing appears
  // until IntroG3d_SetVisible.
  if (!m->visible || !m->drawable || !actor) return;
  QJL_G3DObjStatus status{};
  status.scale = {ONE, ONE, ONE};
  MTX_Identity33(&status.rotate);
  QJL_G3DSysDrawObj(actor, &status);
}

// Call once a frame until TRUE. The first call sets the blend, plays the sound and already
// advances the animation; TRUE comes on the call after the animations are swapped. Without an
// actor the second call returns TRUE.
BOOL IntroG3d_Open(IntroG3d *m) {
  QJL_G3DActor *actor = ModelActor(m);
  switch (m->openStep) {
  case 0:
    G2_SetBlendAlpha(BLEND_LAYER0, BLEND_LAYERS03, 0, 0);
    QJL_SndSEPlay(SE_OPEN);
    m->openStep = 1;
    [[fallthrough]];
  case 1: {
    // The two results are kept in separate variables so that both animations advance on each call;
    // joined directly with ||, the second would stand still while the first ran.
    const BOOL a = actor && QJL_G3DActorStepAnmFrame(actor, 3, ONE);
    const BOOL b = actor && QJL_G3DActorStepAnmFrame(actor, 4, ONE);
    if (a || b) return FALSE;
    BindAnimations(actor, {3, 4}, false);
    BindAnimations(actor, {0, 1, 2}, true);
    IntroG3d_SetFrame(m, FRAME_CENTRE);
    m->openStep = 2;
    return FALSE;
  }
  default: return TRUE;
  }
}

// The number is stored even without an actor, so the walks in IntroG3d_Animate still reach their
// end. The animations take fixed-point frames: 60 becomes 60 * 4096 = 245760.
void IntroG3d_SetFrame(IntroG3d *m, u32 frame) {
  m->animFrame = frame;
  QJL_G3DActor *actor = ModelActor(m);
  if (!actor) return;
  const FX_fx32 f = (FX_fx32)(frame * ONE);
  for (u16 s : {0, 1, 2}) QJL_G3DActorSetAnmFrame(actor, s, &f);
}

void IntroG3d_SetVisible(IntroG3d *m, u32 visible) { m->visible = visible; }

namespace {
// One row describes a walk by start frame, stored mode, step and end frame. Row 3 goes from 50 to
// 0 in 50 calls, and row 4 from 70 to 120, also in 50.
struct ModeRow {
  u32 frame, stored;
  s32 step;
  u32 end;
};
// By mode set: where the frame starts, the mode kept, and the walk it takes.
constexpr ModeRow kModes[] = {{60, 1, -1, 50}, {70, 1, -1, 50}, {50, 2, 1, 70}, {50, 3, -1, 0}, {70, 4, 1, 120}};
// By stored mode 1-4: the walk.
const ModeRow *StoredRow(u32 stored) {
  switch (stored) {
  // Rows 0 and 1 differ only in their start frame, which IntroG3d_SetMode has already applied, so
  // either gives the right step and end.
  case 1: return &kModes[0];
  case 2: return &kModes[2];
  case 3: return &kModes[3];
  case 4: return &kModes[4];
  default: return nullptr;
  }
}
} // namespace

// The argument is a row number, not the stored mode: 0 and 1 both store 1. A number past the table
// resets the sub-step but leaves mode and frame alone.
void IntroG3d_SetMode(IntroG3d *m, u32 mode) {
  m->subStep = 0;
  if (mode >= sizeof kModes / sizeof kModes[0]) return;
  m->mode = kModes[mode].stored;
  IntroG3d_SetFrame(m, kModes[mode].frame);
}

// Returns FALSE with no motion until a mode has been set. The end is tested by equality, so the
// caller has to stop at TRUE; another call would walk past it and not report the end again.
BOOL IntroG3d_Animate(IntroG3d *m) {
  const ModeRow *row = StoredRow(m->mode);
  if (!row) return FALSE;
  IntroG3d_SetFrame(m, (u32)((s32)m->animFrame + row->step));
  return m->animFrame == row->end;
}

// Walks back to the centre, frame 60, from either side: mode 3 ends at 0 and counts up, mode 4
// ends at 120 and counts down, 60 calls each.
BOOL IntroG3d_AnimateBack(IntroG3d *m) {
  IntroG3d_SetFrame(m, (u32)((s32)m->animFrame + (m->mode == 3 ? 1 : -1)));
  return m->animFrame == FRAME_CENTRE;
}

// ---------------------------------------------------------------- particles

IntroParticle *IntroParticle_Create(DemoGraphic *frame, HeapID heap) {
  Particle_Init(heap);
  IntroParticle *p = (IntroParticle *)QJL_HeapAlloc(heap, sizeof(IntroParticle), TRUE);
  p->heapId = (u16)heap;
  p->frame = frame;
  // The system works in memory inside this structure, so the structure must outlive it;
  // IntroParticle_Free therefore shuts the particles down before freeing the heap block.
  p->system = Particle_CreateSystem(p->work, INTRO_PARTICLE_WORK, TRUE, heap);
  if (!p->system) return p;
  // The camera the system came with is released before another is set in its place.
  Particle_FreeCamera(p->system);
  const QJL_G3DProjection projection = {QJL_G3D_PRJ_ORTHO, 0x4000, -0x4000, -0x3000, 0x3000, ONE, 0x400000, ONE};
  Particle_SetCamera(p->system, &projection, PARTICLE_CAMERA_VALUE, &sCameraVectors[0], &sCameraVectors[1],
                     &sCameraVectors[2], heap);
  if (void *resource = Particle_ReadResource(PARTICLE_ARC, PARTICLE_FILE, heap))
    Particle_SetResource(p->system, resource, 1, nullptr);
  return p;
}

void IntroParticle_Free(IntroParticle *p) {
  // Takes no system argument: it ends the particle library started in IntroParticle_Create, not
  // just this effect.
  Particle_Free();
  QJL_HeapFree(p);
}

// Draws and advances all particle systems at once, which is why the parameter is unused.
void IntroParticle_Update(IntroParticle *) { Particle_DrawAndUpdateAll(); }

// Starts new emitters at the position on each call instead of moving those already running. A
// resource with two emitters starts 0 and 1; one with five starts the first three; without a
// resource none start.
void IntroParticle_SetPos(IntroParticle *p, FX_fx32 x, FX_fx32 y, FX_fx32 z) {
  if (!p->system) return;
  const VEC_Vec at = {x, y, z};
  // A resource with fewer emitters gives only those it has.
  const u32 count = p->system->resource ? Particle_GetResourceEmitterCount(p->system->resource) : 0;
  for (u32 e = 0; e < 3 && e < count; e++) Particle_CreateEmitter(p->system, e, &at);
}

} // namespace QZ_NS
