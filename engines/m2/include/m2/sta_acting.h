// The musical stage's acting process: one performance on the upper screen's
// 3D stage with the audience below, its acting scripts driving everything,
// and the services the script commands and the stage systems call.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/musical_program.h"
#include "m2/musical_system.h"

namespace QZ_NS {

// Holds one stage performance in a single work record and declares the calls through which the
// process, the script commands and the stage systems reach it. StaActing_Init returns the record,
// and the other calls take it as their first argument, so they are meaningful only between Init
// and StaActing_Term. The subsystems hang off the record as pointers, while performers, objects,
// effects and lights are also kept in small arrays indexed by position or slot. The step, scroll,
// curtain and spotlight fields are plain state that those calls share.
struct QJL_ArcTool;
struct QJL_TCB;
struct QJL_TCBExMgr;
struct QJL_G3DCamera;
struct QJL_Font;
struct QJL_MsgData;
struct QJL_StrBuf;
struct BmpWin;
struct PrintQueue;
struct PrintStream;
struct BillboardActorScene;
struct MusVoskDrawSys;
struct MusItemDrawSys;
struct StaActScriptSys;
struct StaActVoskSys;
struct StaActVoskWork;
struct StaActObjSys;
struct StaActObjSlot;
struct StaActEffectSys;
struct StaActEffectSlot;
struct StaActLightSys;
struct StaActLightSlot;
struct StaActBgSys;
struct StaActAudienceSys;
struct StaActButtonSys;

enum : u32 {
  // The archive and the heap are both 46 but belong to separate numberings, so changing one must
  // not carry the other along.
  STA_ACTING_ARC = 46,
  STA_ACTING_HEAP = 46,
  STA_ACT_POSITIONS = 4,
  STA_ACT_OBJS = 5,
  STA_ACT_EFFECTS = 8,
  STA_ACT_LIGHTS = 4,
  // One past the last position (0 to 3), so it fits the same u8 fields. Test for it before
  // indexing: ranks[4] or lights[4] would lie outside the four-entry arrays.
  STA_ACT_NONE = 4,             // no position (focus, cheer, light, spotlight)
  STA_ACT_SCROLL_MAX = 256,
  STA_ACT_CURTAIN_OPEN = 224,
  // The highest value the u8 speed of StaActing_PrintMessage can carry.
  STA_ACT_PRINT_AT_ONCE = 255,
  STA_ACT_APPEAL_PARTICLE = 54,
  STA_ACT_TIMING_START = 200,   // the link timing every machine meets before the show
  STA_ACT_PAUSE_FRAMES = 60,
};

// The steps of a performance, in the order the process numbers them.
enum : u32 {
  STA_ACT_STEP_FADE_IN = 0,
  STA_ACT_STEP_WAIT_FADE_IN = 1,
  STA_ACT_STEP_WAIT_SOUND = 2,
  STA_ACT_STEP_WAIT_FADE_OUT = 3,
  STA_ACT_STEP_PAUSE = 4,
  STA_ACT_STEP_START = 5,
  STA_ACT_STEP_PLAY = 6,
  // Numbered after PLAY although the link timing is met before the show, so the size of a step
  // number does not tell how far a performance has come.
  STA_ACT_STEP_WAIT_TIMING = 7,
};

struct StaActingWork {
  u16 heapId;
  u16 pauseCount;
  u16 scrollOffset;
  // A separate field from scrollOffset, so the wanted scroll and the current one can differ for a
  // while.
  u16 scrollTarget;
  u16 curtainOffset;
  u8 ownPos;
  u32 curtainPending;
  u32 scrollFixed;
  u32 scriptScroll;
  QJL_ArcTool *arc;
  u32 step;
  QJL_TCB *vblankTask;
  u32 musicLoaded;
  u32 seqPlaying;
  u32 bgmPlaying;
  MusicalStageParam *param;
  MusVoskDrawSys *voskDraw;
  MusItemDrawSys *itemDraw;
  StaActBgSys *bgSys;
  StaActVoskSys *voskSys;
  StaActVoskWork *vosks[STA_ACT_POSITIONS];
  StaActObjSys *objSys;
  StaActObjSlot *objs[STA_ACT_OBJS];
  StaActEffectSys *effectSys;
  StaActEffectSlot *effects[STA_ACT_EFFECTS];
  StaActLightSys *lightSys;
  StaActLightSlot *lights[STA_ACT_LIGHTS];
  StaActButtonSys *buttons;
  QJL_G3DCamera *camera;
  BillboardActorScene *bbScene;
  StaActScriptSys *scriptSys;
  const void *actingScript;
  StaActAudienceSys *audience;
  StaActEffectSlot *appealEffect;
  QJL_TCBExMgr *textTasks;
  BmpWin *msgWin;
  QJL_Font *font;
  PrintStream *printStream;
  QJL_MsgData *msgData;
  QJL_StrBuf *msgStr;
  u32 instantPrintPending;
  PrintQueue *printQueue;
  u32 audienceRefresh;
  // This field, cheeredPos, watchedLight and spotlightPos can hold STA_ACT_NONE, which is no
  // index.
  u8 focusPos;
  u8 cheeredPos;
  u8 watchedLight;
  u8 ranks[STA_ACT_POSITIONS];
  u8 bonusPoints[STA_ACT_POSITIONS];
  u32 itemRequests[STA_ACT_POSITIONS];
  u32 requestedSlots[STA_ACT_POSITIONS];
  u8 spotlightPos;
  u8 spotlightSlot;
  u16 spotlightTimer;
  u32 spotlightScores;
  u16 npcItemTimers[STA_ACT_POSITIONS];
  u32 npcHands[STA_ACT_POSITIONS];
  // The first index is the position and the second one of two hands, so handsUsed[3][1] is the
  // last entry.
  u32 handsUsed[STA_ACT_POSITIONS][2];
  u32 linkRequestPending;
  u32 linkRequestedSlot;
  u16 palettePhase;
  u16 baseColours[16];
  // The deltas are signed because a channel may fall as well as rise; with five bits to a channel
  // the change stays within -31 to 31, which s8 holds. One index from 0 to 15 picks the same
  // palette colour in baseColours, the three deltas and outColours.
  s8 deltaRed[16];
  s8 deltaGreen[16];
  s8 deltaBlue[16];
  u16 outColours[16];
  void *programSeq;
  void *programBank;
  void *programWave;
  u32 updateCount;
  u32 lastVBlankCount;
};

StaActingWork *StaActing_Init(MusicalStageParam *param, HeapID heap);
u32 StaActing_Main(StaActingWork *work);
void StaActing_Term(StaActingWork *work);
// Starts the program's main script and the positions' own, as sync members.
void StaActing_StartScripts(StaActingWork *work);

StaActVoskSys *StaActing_GetVoskSys(StaActingWork *work);
StaActVoskWork *StaActing_GetVosk(StaActingWork *work, u8 pos);
StaActObjSys *StaActing_GetObjSys(StaActingWork *work);
StaActObjSlot *StaActing_GetObj(StaActingWork *work, u8 slot);
// The array has STA_ACT_OBJS entries, so valid slots are 0 to 4; effects run from 0 to 7 and
// lights from 0 to 3.
void StaActing_SetObj(StaActingWork *work, StaActObjSlot *obj, u8 slot);
StaActEffectSys *StaActing_GetEffectSys(StaActingWork *work);
StaActEffectSlot *StaActing_GetEffect(StaActingWork *work, u8 slot);
void StaActing_SetEffect(StaActingWork *work, StaActEffectSlot *effect, u8 slot);
StaActLightSys *StaActing_GetLightSys(StaActingWork *work);
StaActLightSlot *StaActing_GetLight(StaActingWork *work, u8 slot);
void StaActing_SetLight(StaActingWork *work, StaActLightSlot *light, u8 slot);
StaActAudienceSys *StaActing_GetAudience(StaActingWork *work);
u16 StaActing_GetCurtainOffset(StaActingWork *work);
void StaActing_SetCurtainOffset(StaActingWork *work, u16 offset);
u16 StaActing_GetScrollOffset(StaActingWork *work);
// Sets the target, while StaActing_GetScrollOffset reads the offset, so a caller must not count on
// reading this value straight back.
void StaActing_SetScrollTarget(StaActingWork *work, u16 target);
void StaActing_SetScrollFixed(StaActingWork *work, u32 flag);
void StaActing_SetScriptScroll(StaActingWork *work, u32 flag);
u32 StaActing_GetUpdateCount(StaActingWork *work);
MusItemData *StaActing_GetItemData(StaActingWork *work);
void StaActing_PrintMessage(StaActingWork *work, u16 message, u8 speed);
void StaActing_ClearMessage(StaActingWork *work);
void StaActing_PlayStrm(StaActingWork *work, u16 number);
void StaActing_PlaySeq(StaActingWork *work, u16 sequence);
void StaActing_StopSeq(StaActingWork *work);
void StaActing_PlayWave(StaActingWork *work, u32 waveArc, u32 wave, u32 programWave);
void StaActing_PlayBgm(StaActingWork *work, u16 sequence);
void StaActing_StopBgm(StaActingWork *work);
void StaActing_StartAppealScript(StaActingWork *work, u32 script, u8 pos);
// Takes a mask where StaActing_StartAppealScript takes a position number; the two are not
// interchangeable.
void StaActing_StartVoskScript(StaActingWork *work, u32 script, u8 mask);
void StaActing_StartAppealEffect(StaActingWork *work, u8 pos);
void StaActing_EnableButtons(StaActingWork *work);
void StaActing_DisableButtons(StaActingWork *work);

} // namespace QZ_NS
