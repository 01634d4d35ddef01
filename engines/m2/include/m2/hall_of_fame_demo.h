// The hall-of-fame demo after the champion's last battle: each party member
// presented on both screens, then the trainer, the record and a parade of
// the party that goes on until the player leaves.
#pragma once
#include "base/qz_types.h"

#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmp_oam.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/g3d_camera.h"
#include "m2/heap.h"
#include "m2/mcss.h"
#include "m2/msgdata.h"
#include "m2/particle.h"
#include "m2/proc.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/vsk.h"
#include "m2/wordset.h"

namespace QZ_NS {

struct QJL_G3DMgr;
struct HallOfFameParam;

enum : u32 {
  HOF_DEMO_HEAP = 141,
  HOF_DEMO_HEAP_SIZE = 0x60000,
  HOF_DEMO_MEMBERS = 6,
  // The counts from here to HOF_DEMO_FONT_OAMS size arrays in the work block, so a count and the
  // code that fills its array have to change together.
  HOF_DEMO_OBJECTS = 33,
  HOF_DEMO_CHARS = 6,
  HOF_DEMO_PLTTS = 7,
  HOF_DEMO_CELLS = 6,
  HOF_DEMO_FONT_OAMS = 4,
  HOF_DEMO_ACTORS = 249,
  HOF_DEMO_PARTICLE_WORK = 0x9000,
  HOF_DEMO_SHAKES = 8,
  HOF_DEMO_TYPES = 17,
  HOF_DEMO_STRING_CHARS = 1024,
  // the object slots
  HOF_OBJ_VOSK_FRONT = 0,
  HOF_OBJ_VOSK_BACK = 1,
  HOF_OBJ_PLATE_TITLE = 2,
  HOF_OBJ_PLATE_NAME = 3,
  HOF_OBJ_FLASH = 4,
  HOF_OBJ_TRAINER_MAIN = 5,
  HOF_OBJ_TRAINER_SUB = 6,
  HOF_OBJ_PLATE_UPPER = 7,
  HOF_OBJ_PLATE_LOWER = 8,
  HOF_OBJ_CONFETTI = 9,
  // One past the last confetti slot, and equal to HOF_DEMO_OBJECTS: the pieces take slots 9 to 32,
  // which makes 24. A loop over them must stop before this value.
  HOF_OBJ_CONFETTI_END = 33,
  // the sequence states
  HOF_SEQ_INIT = 0,
  HOF_SEQ_RELEASE = 1,
  HOF_SEQ_WIPE = 2,
  HOF_SEQ_WAIT = 3,
  HOF_SEQ_INIT_1ST = 4,
  HOF_SEQ_MAIN_1ST = 5,
  HOF_SEQ_EXIT_1ST = 6,
  HOF_SEQ_INIT_2ND = 7,
  HOF_SEQ_MAIN_2ND = 8,
  HOF_SEQ_EXIT_2ND = 9,
  HOF_SEQ_END = 10,
};

// An object record: the actor's placement, its three resource slots and
// its draw surface.
struct HallOfFameDemoObjRecord {
  ClActorSetup head;
  u32 charSlot, plttSlot, cellSlot;
  // This holds surface at offset 22. Without it surface would slide to 20 and tail padding would
  // bring the size back to 24, so the size check below would still pass while records were laid
  // out wrongly.
  u16 unread;
  u16 surface;
};
// Three slot words take 12 bytes and the two halfwords 4, which leaves 8 for the actor's
// placement.
static_assert(sizeof(HallOfFameDemoObjRecord) == 24, "an object record");

// The two particle buffers alone take 0x12000 bytes (73728), so this block is far too big for a
// stack variable.
struct HallOfFameDemoWork {
  HallOfFameParam *param;
  QJL_TCB *vblank;
  u32 part;
  QJL_SndPreload *preload;
  QJL_G3DMgr *g3dMgr;
  MCSSSys *mcssSys;
  MCSS *mcss;
  QJL_G3DCamera *camera;
  u32 animEnded;
  Particle *typeParticle, *nameParticle;
  u16 typeEmitters, nameEmitters;  // what each system's resource holds
  // Memory for the particle systems lives inside the block, so the systems must be deleted before
  // the block is freed.
  u8 typeWork[HOF_DEMO_PARTICLE_WORK];
  u8 nameWork[HOF_DEMO_PARTICLE_WORK];
  QJL_MsgData *msg;
  QJL_Font *font;
  QJL_WordSet *words;
  QJL_StrBuf *string;
  // the objects
  ClActUnit *unit;
  // Indexed by the HOF_OBJ_ slots. The text actors in fontOam are separate and have their own
  // numbering.
  ClActor *objects[HOF_DEMO_OBJECTS];
  s32 chars[HOF_DEMO_CHARS], pltts[HOF_DEMO_PLTTS], cells[HOF_DEMO_CELLS];
  ClActRenderer *renderer;
  BmpOam *bmpOam;
  BmpOamActor *fontOam[HOF_DEMO_FONT_OAMS];
  QJL_Bitmap *fontBitmap[HOF_DEMO_FONT_OAMS];
  // the members shown
  PartyVsk *members[HOF_DEMO_MEMBERS];
  // At most HOF_DEMO_MEMBERS, the room in members; an index into that array has to stay below this
  // count.
  u8 memberCount;
  u8 member;
  u16 species;
  u16 type;
  u8 form;
  u32 cry;
  // the jolt
  u8 shakeStep;
  s16 shakeX, shakeY;
  // Signed, as a jolt can go either way along an axis. Each array has room for 8 steps, indices 0
  // to 7.
  s16 shakeDx[HOF_DEMO_SHAKES], shakeDy[HOF_DEMO_SHAKES];
  // the sequence
  u32 counter;
  u32 state;
  u32 step;
  // Kept apart from state because a fade runs as a state of its own and the sequence must still
  // know where to go afterwards.
  u32 nextState;
  u8 leaving;
  u8 paraded;  // the parade's first creature has come
};

extern PROC_FUNCTIONS HALL_OF_FAME_DEMO_PROC_FUNCTIONS;

// param and work arrive untyped to fit the process table's signature, so nothing checks at compile
// time that they point to the right structures.
int HallOfFameDemo_Init(QJL_Proc *proc, int *sequence, void *param, void *work);
int HallOfFameDemo_Main(QJL_Proc *proc, int *sequence, void *param, void *work);
int HallOfFameDemo_Exit(QJL_Proc *proc, int *sequence, void *param, void *work);
BOOL HallOfFameDemoSeq_Main(HallOfFameDemoWork *work);

u32 HallOfFameDemoSeq_SetWait(HallOfFameDemoWork *work, u32 frames);
// next is one of the HOF_SEQ_ states, the one wanted after the fade; SetWait above takes no such
// argument.
u32 HallOfFameDemoSeq_SetFadeIn(HallOfFameDemoWork *work, u32 next);
u32 HallOfFameDemoSeq_SetFadeOut(HallOfFameDemoWork *work, u32 next, s32 steps);
void HallOfFameDemoSeq_InitShake(HallOfFameDemoWork *work);
// object is a HOF_OBJ_ slot. Call HallOfFameDemoSeq_InitShake first, since the step and offsets in
// the work block carry over from one call to the next.
BOOL HallOfFameDemoSeq_Shake(HallOfFameDemoWork *work, u32 object);
void HallOfFameDemoSeq_RotateBg(HallOfFameDemoWork *work);

void HallOfFameDemoMain_InitVBlank1st(HallOfFameDemoWork *work);
// The block has room for one V-blank task, so the first part's task must be removed with
// HallOfFameDemoMain_ExitVBlank before this one is set up, or its pointer is lost.
void HallOfFameDemoMain_InitVBlank2nd(HallOfFameDemoWork *work);
void HallOfFameDemoMain_ExitVBlank(HallOfFameDemoWork *work);
void HallOfFameDemoMain_InitVram(u32 part);
const QJL_BGSysVRAMBanks *HallOfFameDemoMain_GetVramConfig(u32 part);
void HallOfFameDemoMain_InitBg(void);
void HallOfFameDemoMain_ExitBg(void);
void HallOfFameDemoMain_InitBgMode(void);
void HallOfFameDemoMain_InitBg2nd(void);
void HallOfFameDemoMain_ExitBg2nd(void);
void HallOfFameDemoMain_LoadBg(void);
void HallOfFameDemoMain_SetBlendAlpha(void);
void HallOfFameDemoMain_InitMsg(HallOfFameDemoWork *work);
void HallOfFameDemoMain_ExitMsg(HallOfFameDemoWork *work);
void HallOfFameDemoMain_InitSound(HallOfFameDemoWork *work);
void HallOfFameDemoMain_ExitSound(HallOfFameDemoWork *work);
void HallOfFameDemoMain_GetVoskMax(HallOfFameDemoWork *work);
void HallOfFameDemoMain_GetVoskData(HallOfFameDemoWork *work);
void HallOfFameDemoMain_LoadVoskVoice(HallOfFameDemoWork *work);
void HallOfFameDemoMain_Init3D(HallOfFameDemoWork *work);
void HallOfFameDemoMain_Exit3D(HallOfFameDemoWork *work);
void HallOfFameDemoMain_Main3D(HallOfFameDemoWork *work);
void HallOfFameDemoMain_MainDouble3D(HallOfFameDemoWork *work);
// The handheld has a single 3D engine that draws for one screen at a time, so 3D on both screens
// has to alternate between them from frame to frame.
void HallOfFameDemoMain_InitDouble3D(void);
void HallOfFameDemoMain_ExitDouble3D(void);
void HallOfFameDemoMain_InitParticle(void);
void HallOfFameDemoMain_ExitParticle(void);
void HallOfFameDemoMain_CreateTypeParticle(HallOfFameDemoWork *work);
void HallOfFameDemoMain_DeleteTypeParticle(HallOfFameDemoWork *work);
void HallOfFameDemoMain_SetTypeParticle(HallOfFameDemoWork *work, u32 emitter);
void HallOfFameDemoMain_CreateNameParticle(HallOfFameDemoWork *work);
void HallOfFameDemoMain_DeleteNameParticle(HallOfFameDemoWork *work);
void HallOfFameDemoMain_SetNameParticle(HallOfFameDemoWork *work, u32 emitter);
void HallOfFameDemoMain_SetParticleCamera(HallOfFameDemoWork *work, Particle *system, BOOL screen1);
void HallOfFameDemoMain_InitMcss(HallOfFameDemoWork *work);
void HallOfFameDemoMain_ExitMcss(HallOfFameDemoWork *work);
void HallOfFameDemoMain_AddMcss(HallOfFameDemoWork *work);
void HallOfFameDemoMain_DelMcss(HallOfFameDemoWork *work);
// dx is a signed distance from the present place, not a position.
void HallOfFameDemoMain_MoveMcss(HallOfFameDemoWork *work, s32 dx);
void HallOfFameDemoMain_SetMcssCallBack(HallOfFameDemoWork *work);

void HallOfFameDemoObj_Init(HallOfFameDemoWork *work, u32 part);
void HallOfFameDemoObj_Exit(HallOfFameDemoWork *work);
void HallOfFameDemoObj_Init1st(HallOfFameDemoWork *work);
void HallOfFameDemoObj_Exit1st(HallOfFameDemoWork *work);
void HallOfFameDemoObj_Main1st(HallOfFameDemoWork *work);
void HallOfFameDemoObj_Init2nd(HallOfFameDemoWork *work);
void HallOfFameDemoObj_Exit2nd(HallOfFameDemoWork *work);
void HallOfFameDemoObj_Main2nd(HallOfFameDemoWork *work);
void HallOfFameDemoObj_MainConfetti(HallOfFameDemoWork *work);
void HallOfFameDemoObj_SetPos(HallOfFameDemoWork *work, u32 slot, s16 x, s16 y);
void HallOfFameDemoObj_GetPos(HallOfFameDemoWork *work, u32 slot, s16 *x, s16 *y);
// Relative, unlike HallOfFameDemoObj_SetPos: from x 100 a dx of -4 leads to 96. Coordinates are
// 16-bit, so sums must stay within that range.
void HallOfFameDemoObj_Move(HallOfFameDemoWork *work, u32 slot, s16 dx, s16 dy);
void HallOfFameDemoObj_SetVisible(HallOfFameDemoWork *work, u32 slot, BOOL shown);
void HallOfFameDemoObj_SetAnime(HallOfFameDemoWork *work, u32 slot, u32 sequence);
BOOL HallOfFameDemoObj_IsAnimating(HallOfFameDemoWork *work, u32 slot);
void HallOfFameDemoObj_AddVosk(HallOfFameDemoWork *work);
void HallOfFameDemoObj_PrintVoskInfo(HallOfFameDemoWork *work);
void HallOfFameDemoObj_LoadTypePalette(HallOfFameDemoWork *work);
void HallOfFameDemoObj_MoveFontOam(HallOfFameDemoWork *work);
// oam counts the text actors, 0 to 3, and is not a HOF_OBJ_ slot.
void HallOfFameDemoObj_SetFontOamVisible(HallOfFameDemoWork *work, u32 oam, BOOL shown);

} // namespace QZ_NS
