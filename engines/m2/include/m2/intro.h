// The new game's introduction: a small script machine over the professor's
// messages and menus, the creature sprites, the gender model, particles and
// the background save, run by the new-game process between name entries.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m2/bmp_menu_list.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/demo_graphic.h"
#include "m2/font.h"
#include "m2/g3d_camera.h"
#include "m2/g3d_mgr.h"
#include "m2/heap.h"
#include "m2/key_cursor.h"
#include "m2/mcss.h"
#include "m2/msgdata.h"
#include "m2/new_game.h"
#include "m2/particle.h"
#include "m2/print_queue.h"
#include "m2/print_stream.h"
#include "m2/proc.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_speed.h"
#include "m2/wordset.h"

namespace QZ_NS {

// Plays the opening as a list of script lines, each a command number with four operands, on a
// machine that can hold several commands in progress at once. IntroCmd_Create receives the
// sprites, model, particles and frame ready made, and the machine reaches them through its own
// pointers when a command function runs. Each command function gets the machine, a small state
// record and the line's operands, so the sections for messages, sprites, model and particles are
// the tools those commands work with.
enum : u32 {
  INTRO_HEAP = 111,
  INTRO_SUB_OVERLAY = 139,
  INTRO_SPRITES = 8,
  INTRO_SLOTS = 8,
  INTRO_SCRIPTS = 14,
  INTRO_SCRIPT_LINES = 64,
  INTRO_COMMANDS = 53,
  // Command numbers run from 0 to INTRO_COMMANDS - 1, that is 0 to 52, so the end command is also
  // the highest valid number. Adding a command means raising the count with it.
  INTRO_CMD_GOTO = 1,
  INTRO_CMD_END = 52,
  INTRO_GOTO_CHAIN = 14,
  INTRO_MSG_CHARS = 1600,
  INTRO_PARTICLE_WORK = 0x9000,
  INTRO_BAND_ENTRIES = 64 * 32,
  INTRO_ARC = 168,
};

// ---------------------------------------------------------------- messages

struct IntroMsg {
  u16 heapId;
  PrintQueue *queue;
  QJL_WordSet *words;
  QJL_MsgData *msg;
  QJL_Font *font;
  PrintStream *printer;
  QJL_TCBExMgr *tasks;
  BmpWin *window;
  KeyCursor *cursor;
  BmpMenuList *menu;
  ListMenuCore *options;
  s32 menuResult;
  // Held by value, unlike the pointers around it, so it lives exactly as long as the message
  // object.
  PrintWindow menuPrint;
  BmpWin *menuWindow;
  QJL_StrBuf *read;
  QJL_StrBuf *expanded;
  WaitIcon *waitIcon;
};

// A menu option: its message and the value it answers.
struct IntroMenuOption {
  u32 message;
  s32 value;
};

IntroMsg *IntroMsg_Create(HeapID heap);
void IntroMsg_Free(IntroMsg *msg);
void IntroMsg_LoadMessages(IntroMsg *msg, u32 preload, u32 bank);
void IntroMsg_Update(IntroMsg *msg);
void IntroMsg_Print(IntroMsg *msg, u32 message, u32 frameStyle);
BOOL IntroMsg_UpdatePrint(IntroMsg *msg);
u32 IntroMsg_GetPrintState(const IntroMsg *msg);
void IntroMsg_Clear(IntroMsg *msg);
void IntroMsg_OpenMenu(IntroMsg *msg, const IntroMenuOption *options, u32 count, BOOL cancelAllowed);
void IntroMsg_UpdateMenu(IntroMsg *msg);
// The option's value comes back through the pointer and the return value is separate from it, so
// an option may answer any s32, negative ones included.
u32 IntroMsg_GetMenuResult(const IntroMsg *msg, s32 *value);
void IntroMsg_CloseMenu(IntroMsg *msg);
QJL_WordSet *IntroMsg_GetWordSet(IntroMsg *msg);
void IntroMsg_ShowWaitIcon(IntroMsg *msg);
void IntroMsg_HideWaitIcon(IntroMsg *msg);

// ---------------------------------------------------------------- creature sprites

struct IntroMcssSlot {
  MCSS *sprite;
  u32 ended;
  u32 restart;
};

struct IntroMcss {
  u16 heapId;
  MCSSSys *system;
  IntroMcssSlot slots[INTRO_SPRITES];
  // One timer for the whole set, not one per slot as with the ended and restart flags.
  u32 idleTimer;
};

IntroMcss *IntroMcss_Create(HeapID heap, u32 mode);
void IntroMcss_Free(IntroMcss *sprites);
void IntroMcss_Update(IntroMcss *sprites);
void IntroMcss_Draw(IntroMcss *sprites);
// Slots index a fixed array, so the number must be 0 to 7. Coordinates are fixed point with 12
// fraction bits: 1.0 is passed as 4096.
void IntroMcss_Add(IntroMcss *sprites, FX_fx32 x, FX_fx32 y, FX_fx32 z, const MCSSLoadInfo *loader, u32 slot);
void IntroMcss_AddVoskel(IntroMcss *sprites, FX_fx32 x, FX_fx32 y, FX_fx32 z, u32 species, u32 slot);
void IntroMcss_SetVisible(IntroMcss *sprites, u32 visible, u32 slot);
void IntroMcss_SetAnimation(IntroMcss *sprites, u32 slot, u32 animation, u32 restart);
BOOL IntroMcss_IsAnimationEnded(const IntroMcss *sprites, u32 slot);
void IntroMcss_ClearAnimationEnded(IntroMcss *sprites, u32 slot);
void IntroMcss_SetAlpha(IntroMcss *sprites, u32 slot, u32 alpha);
void IntroMcss_SetFlipV(IntroMcss *sprites, u32 slot, BOOL on);
BOOL IntroMcss_MoveX(IntroMcss *sprites, u32 slot, FX_fx32 step, FX_fx32 target);
// Takes no slot, unlike IntroMcss_MoveX, so a caller cannot pick out one sprite to lower.
BOOL IntroMcss_DecreaseY(IntroMcss *sprites, FX_fx32 step, FX_fx32 target);
const MCSSLoadInfo *IntroMcss_GetProfessorLoadInfo(void);

// ---------------------------------------------------------------- the gender model

struct IntroG3d {
  DemoGraphic *frame;
  u16 heapId;
  QJL_G3DMgr *mgr;
  QJL_G3DCamera *camera;
  s16 scene;
  u32 visible;
  u32 drawable;
  // IntroG3d_Open and the two animate functions take nothing but the model, so whatever they carry
  // from one call to the next has to be kept in this struct.
  u32 openStep;
  u32 mode;
  u32 subStep;
  u32 animFrame;
};

IntroG3d *IntroG3d_Create(DemoGraphic *frame, u32 mode, HeapID heap);
void IntroG3d_Free(IntroG3d *model);
void IntroG3d_Draw(IntroG3d *model);
BOOL IntroG3d_Open(IntroG3d *model);
void IntroG3d_SetFrame(IntroG3d *model, u32 frame);
void IntroG3d_SetVisible(IntroG3d *model, u32 visible);
void IntroG3d_SetMode(IntroG3d *model, u32 mode);
BOOL IntroG3d_Animate(IntroG3d *model);
BOOL IntroG3d_AnimateBack(IntroG3d *model);

// ---------------------------------------------------------------- particles

struct IntroParticle {
  u16 heapId;
  DemoGraphic *frame;
  Particle *system;
  // Part of the struct itself, 36864 bytes, so it needs no allocation of its own but must not be
  // used once the particles are freed.
  u8 work[INTRO_PARTICLE_WORK];
};

IntroParticle *IntroParticle_Create(DemoGraphic *frame, HeapID heap);
void IntroParticle_Free(IntroParticle *particles);
void IntroParticle_Update(IntroParticle *particles);
void IntroParticle_SetPos(IntroParticle *particles, FX_fx32 x, FX_fx32 y, FX_fx32 z);

// ---------------------------------------------------------------- the command machine

// A script line as the ROM keeps it.
struct IntroScriptLine {
  u32 command;
  u32 operands[4];
  u32 flags;  // bit 0: the next line starts in the same frame
};
// One command word, four operands and the flags make 4 + 16 + 4 = 24 bytes. Another size would
// make stepping to the next line land in the middle of the stored data.
static_assert(sizeof(IntroScriptLine) == 24, "a script line");

// Lets a command spread over several frames keep its place without static variables, so two slots
// can run the same command side by side.
struct IntroCmdState {
  s32 step;
  s32 counter;
  s32 spare;
};

struct IntroCmdWork {
  u16 heapId;
  IntroParam *param;
  IntroMcss *sprites;
  IntroG3d *model;
  IntroParticle *particles;
  DemoGraphic *frame;
  IntroMsg *msg;
  u32 script;
  // Points into the script data instead of copying it, so that data must stay loaded while a line
  // runs. The state array below has the same length, one record for each slot.
  const IntroScriptLine *running[INTRO_SLOTS];
  IntroCmdState states[INTRO_SLOTS];
  u32 index;
  SaveControlIntr *save;
  // 2048 entries of two bytes, so 4096 bytes of the machine's own allocation.
  u16 band[INTRO_BAND_ENTRIES];
  ClActor *object;
  u32 objChars, objPltt, objCells;
  BOOL refused;  // a line outside the data's range ended the script
};

// The operands arrive as the line's four unsigned words; a command that wants a signed number has
// to convert it.
typedef BOOL (*IntroCmdFunc)(IntroCmdWork *machine, IntroCmdState *state, const u32 *operands);

// The objects passed in must outlive the machine, which keeps pointers to them.
IntroCmdWork *IntroCmd_Create(IntroG3d *model, IntroParticle *particles, IntroMcss *sprites, IntroParam *param,
                              DemoGraphic *frame, HeapID heap);
void IntroCmd_Free(IntroCmdWork *machine);
BOOL IntroCmd_Update(IntroCmdWork *machine);
const IntroScriptLine *IntroScript_Get(u32 n);

int IntroProc_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int IntroProc_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int IntroProc_Exit(QJL_Proc *proc, int *seq, void *param, void *work);

} // namespace QZ_NS
