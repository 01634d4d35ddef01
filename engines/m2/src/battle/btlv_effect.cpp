// The battle view's effect system: the one owner of everything drawn on the
// battle's upper screen. Requests start effect scripts at once or wait as
// tasks until the script machine is idle; other parts register their tasks
// in its table so that a script's end or the system's end can stop them.
#include "m2/btlv_effect.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "host/ovl.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/btl_client_exit.h"
#include "m2/btl_client_exp.h"
#include "m2/btl_client_select.h"
#include "m2/btl_main.h"
#include "m2/btl_setup.h"
#include "m2/btl_vren.h"
#include "m2/btlv_camera.h"
#include "m2/btlv_clact.h"
#include "m2/btlv_core.h"
#include "m2/btlv_core_ops.h"
#include "m2/btlv_effect_parts.h"
#include "m2/btlv_stage.h"
#include "m2/btlv_gauge.h"
#include "m2/btlv_timer.h"
#include "m2/btlv_input.h"
#include "m2/btlv_mcss.h"
#include "m2/btlv_scu_encount.h"
#include "m2/field_light.h"
#include "m2/g3d_sys.h"
#include "m2/heap.h"
#include "m2/main.h"
#include "m2/palette_fade.h"
#include "m2/particle.h"
#include "m2/random.h"
#include "m2/snd.h"
#include "m2/tcb.h"
#include "m2/vosk_voice.h"

namespace QZ_NS {

// Both tables need at least two entries: IdleFrame redraws until the pick differs from the last
// one, so a single entry would loop forever once it had been picked. With two entries the
// waiting-message effects simply alternate.
enum : u32 { IDLE_EFFECTS = 6, IDLE_EFFECTS_WAIT_MSG = 2, STUDIO_MOVIES = 32 };

// The idle effects of the command selection, and of the waiting message in
// battles with setup flag 0x400; the sprites' shadows per film-studio movie.
QZ_MACHDATA static s32 sIdleEffects[IDLE_EFFECTS] = {};
QZ_ASSET(QZ_GAME_CODE, "btlv_effect_sIdleEffects", sIdleEffects, "s32")
QZ_MACHDATA static s32 sIdleEffectsWaitMsg[IDLE_EFFECTS_WAIT_MSG] = {};
QZ_ASSET(QZ_GAME_CODE, "btlv_effect_sIdleEffectsWaitMsg", sIdleEffectsWaitMsg, "s32")
QZ_MACHDATA static u8 sStudioMovieShadows[STUDIO_MOVIES] = {};
QZ_ASSET(QZ_GAME_CODE, "btlv_effect_sStudioMovieShadows", sStudioMovieShadows, "u8")

QZ_MACHBSS static BtlvEffect *sBtlvEffect;

namespace {

// A background table row is 44 bytes: light flag at 0, seasons flag at 1, field ids at 2 to 21 and
// stage ids at 22 to 41, both indexed by the ground attribute. BG_ROW_NONE lies above 255, so it
// can't be mistaken for a table byte. The two idle waits count calls of BtlvEffect_Main.
enum : u32 {
  ARC_BG_TABLE = 151,
  BG_ROW = 44,
  BG_ROW_LIGHT = 0,
  BG_ROW_SEASONS = 1,
  BG_ROW_FIELDS = 2,
  BG_ROW_STAGES = 22,
  BG_ROW_NONE = 0xFFFF,
  BG_ATTRS = 20,
  TASK_WORK_TAIL = HEAPID_TAIL,
  SETUP_FLAG_WAIT_MSG_IDLE = 0x400,
  SETUP_FLAG_SHORT_IDLE = 0x800,
  IDLE_WAIT = 900,
  IDLE_WAIT_SHORT = 300,
  EFFECT_IDLE_END = 566,
  EFFECT_BALL_THROW = 570,
  EFFECT_FAINT = 571,
  EFFECT_TRAINER_BALL = 573,
  EFFECT_IDLE_END_WAIT_MSG = 593,
  EFFECT_SUBSTITUTE_ON = 622,
  EFFECT_SUBSTITUTE_OFF = 623,
  EFFECT_VANISH = 645,
  EFFECT_RETURN = 646,
  FADE_MAIN_BG_BYTES = 512,
  FADE_SUB_BG_BYTES = 480,
  FADE_MAIN_OBJ_BYTES = 512,
  FADE_SUB_OBJ_BYTES = 480,
  CRY_PLAYERS = 2,
  VBLANK_PRIORITY = 1,
  DELAYED_PRIORITY = 0,
  STUDIO_PLAYBACK = 2,
};

// A request made while a script runs.
struct DelayedRequest {
  u32 from;
  u32 to;
  u16 effect;
  // Null when the request carries no parameters. Otherwise it is a heap block of its own, which
  // belongs to the request and is freed by DelayedTaskEnd.
  BtlvEffvmParam *param;
};

// Null before BtlvEffect_Init and after BtlvEffect_Exit, so callers test the result or hand the
// null on.
BtlvEffect *E() { return sBtlvEffect; }

// Doesn't look at busy, so whoever calls it decides whether a running script may be replaced. The
// flag goes up here rather than at the next BtlvEffect_Main, so that a second request in the same
// frame queues instead of starting over the first. The effect system must exist.
void StartScript(u32 from, u32 to, u32 effect, const BtlvEffvmParam *param) {
  BtlvEffect *e = E();
  BtlvEffvm_Start(e->effvm, from, to, (u16)effect, param);
  e->busy = 1;
}

// Polls once per task update until no script runs. If several requests wait, the first task to run
// raises busy again and the others keep waiting. The script has to start before
// BtlvEffect_EndTask, which frees both the request and its parameters; nothing may touch r after
// that.
void DelayedTask(QJL_TCB *task, void *work) {
  BtlvEffect *e = E();
  if (!e || e->busy) return;
  const DelayedRequest *r = (const DelayedRequest *)work;
  StartScript(r->from, r->to, r->effect, r->param);
  BtlvEffect_EndTask(task);
}

// Frees only the nested parameter block. The request itself is the task's work, which
// BtlvEffect_EndTask frees straight after this callback, so freeing it here would free it twice.
void DelayedTaskEnd(QJL_TCB *task) {
  DelayedRequest *r = (DelayedRequest *)QJL_TCBGetData(task);
  if (r->param) QJL_HeapFree(r->param);
  r->param = nullptr;
}

// BTLV_EFFECT_TASKS doubles as the "no free slot" mark, and the loop stops at the first empty slot
// because free then changes.
void AddSlot(QJL_TCB *task, BtlvEffectTaskEnd end, s32 group) {
  BtlvEffect *e = E();
  u32 free = BTLV_EFFECT_TASKS;
  for (u32 i = 0; i < BTLV_EFFECT_TASKS && free == BTLV_EFFECT_TASKS; i++)
    if (!e->slots[i].task) free = i;
  if (free == BTLV_EFFECT_TASKS) {
    // A full table gives up its oldest slot.
    BtlvEffect_EndTask(e->slots[0].task);
    free = 0;
  }
  // The slot is filled only after the eviction above, since BtlvEffect_EndTask clears the task and
  // end fields of the slot it empties.
  e->slots[free] = {task, end, group};
}

// Starts the request now, or queues it behind the running script.
void Request(u32 from, u32 to, u32 effect, const BtlvEffvmParam *param) {
  BtlvEffect *e = E();
  if (!e) return;
  if (!e->busy) {
    StartScript(from, to, effect, param);
    return;
  }
  // The block must come back cleared: r->param is written only when parameters are given, and both
  // the failure path and DelayedTaskEnd test it for null.
  DelayedRequest *r = (DelayedRequest *)QJL_HeapAlloc(e->heap, sizeof(DelayedRequest), TRUE);
  r->from = from;
  r->to = to;
  r->effect = (u16)effect;
  if (param) {
    r->param = (BtlvEffvmParam *)QJL_HeapAlloc(e->heap, sizeof(BtlvEffvmParam), TRUE);
    // Only the first three bytes are kept. That is enough for BtlvEffect_StartMove, the one caller
    // that passes parameters and fills just bytes 0 to 2. A request that needs later bytes would
    // lose them as soon as it had to wait.
    std::memcpy(r->param->bytes, param->bytes, 3);
  }
  QJL_TCB *task = QJL_TCBMgrAddTask(e->tasks, DelayedTask, r, DELAYED_PRIORITY);
  // The task never reached the slot table, so BtlvEffect_EndTask would not find it; both blocks
  // are released by hand, the inner one first. The request is dropped without a sign to the
  // caller.
  if (!task) {
    if (r->param) QJL_HeapFree(r->param);
    QJL_HeapFree(r);
    return;
  }
  // Waiting requests sit in group 0, so BtlvEffect_EndTaskGroup(0) cancels them together with any
  // other task registered under that group.
  AddSlot(task, DelayedTaskEnd, 0);
}

void VBlankTask(QJL_TCB *, void *work) {
  BtlvEffect *e = (BtlvEffect *)work;
  ClActSys_VBlank();
  PaletteFade_Transfer(e->fade);
}

// Clears busy at once instead of waiting for the next BtlvEffect_Main. Waiting requests stay in
// the table and can start at the next task update.
void StopScript(BtlvEffect *e) {
  BtlvEffvm_Stop(e->effvm);
  e->busy = 0;
}

// Phase 0 counts up to idleWait and phase 1 plays. With a wait of 900, calls 1 to 900 only count,
// and call 901 moves to phase 1 and starts an effect if no script runs. The phase then stays at 1,
// so later effects follow one another without a new wait. Counting goes on even while a script is
// running.
void IdleFrame(BtlvEffect *e) {
  if (e->idleMode == BTLV_EFFECT_IDLE_OFF) return;
  if (e->idlePhase == 0) {
    if (e->idleCounter < e->idleWait) {
      e->idleCounter++;
      return;
    }
    e->idlePhase = 1;
  }
  if (e->busy) return;
  const BOOL waitMsg = e->idleMode == BTLV_EFFECT_IDLE_WAIT_MSG && e->setup.mainModule &&
                       BtlSetup_IsBattleType(e->setup.mainModule, SETUP_FLAG_WAIT_MSG_IDLE);
  const s32 *table = waitMsg ? sIdleEffectsWaitMsg : sIdleEffects;
  const u32 size = waitMsg ? IDLE_EFFECTS_WAIT_MSG : IDLE_EFFECTS;
  u32 pick;
  // lastIdleEntry is an index shared by both tables. After a change of table it may lie past the
  // shorter one, in which case the first draw is accepted.
  do pick = QJL_RandomMTRange(size);
  while ((s32)pick == e->lastIdleEntry);
  e->lastIdleEntry = (s32)pick;
  StartScript(BTLV_EFFECT_NO_POS, BTLV_EFFECT_NO_POS, (u32)table[pick], nullptr);
}

// The background table's byte, or none past the member's rows.
u32 BgByte(const u8 *table, u32 length, u32 row, u32 column) {
  // Row 3, column 25 gives 3 * 44 + 25 = 157. Dividing the length by the row size rounds down, so
  // an incomplete last row is refused. The column test also serves BtlvEffect_Init, which passes
  // BG_ROW as the column to ask for "none".
  const u32 at = row * BG_ROW + column;
  if (column >= BG_ROW || row >= length / BG_ROW) return BG_ROW_NONE;
  return table[at];
}

} // namespace

// ---------------------------------------------------------------- life cycle

BtlvEffectSetup *BtlvEffect_Create(s32 style, s32 type, const void *fieldSituation, s32 multi,
                                   const s16 *trainerClasses, BtlMainWork *mainModule, BtlvScu *scu, HeapID heap) {
  // The block is cleared, so studioMode, studioRule and studioFlag stay 0 unless the caller sets
  // them. BtlvEffect_Init copies the setup and doesn't free it, so the block remains the caller's
  // to release. fieldSituation must point to a BtlFieldStatus, and trainerClasses to four entries.
  BtlvEffectSetup *s = (BtlvEffectSetup *)QJL_HeapAlloc(heap | HEAPID_TAIL, sizeof(BtlvEffectSetup), TRUE);
  s->battleStyle = style;
  s->battleType = type;
  const BtlFieldStatus *f = (const BtlFieldStatus *)fieldSituation;
  s->bgType = f->background;
  s->bgAttr = f->ground;
  s->weather = f->weather;
  s->season = f->season;
  s->zone = f->zone;
  s->hour = f->hour;
  s->minute = f->minute;
  for (u32 i = 0; i < 4; i++) s->trainerClasses[i] = trainerClasses[i];
  s->multi = multi;
  s->mainModule = mainModule;
  s->scu = scu;
  return s;
}

// Even entries of classes hold the player's side and odd ones the opponents. Entries that nobody
// fills stay 0.
BtlvEffectSetup *BtlvEffect_CreateSetup(BtlMainWork *work, BtlvScu *scu, HeapID heap) {
  s16 classes[4] = {};
  const BOOL multi = IsMultiMode(work);
  const u32 player = GetPlayerClientID(work);
  if (multi) {
    // Trainer index 0 puts the player in entry 0 and the ally in entry 2. Index 1 swaps them: own
    // is 2, and 2 ^ 2 gives the ally entry 0.
    const u32 own = 2 * GetPlayerMultiTrainerIndex(work);
    classes[own & 2] = (s16)GetClientTrainerClass(work, player);
    const u32 ally = GetPlayerAllyClientID(work);
    // A client ID of 4 means there is no ally.
    if (ally != 4) classes[(own & 2) ^ 2] = (s16)GetClientTrainerClass(work, ally);
    classes[1] = (s16)GetClientTrainerClass(work, GetPlayerOpponentClientID(work, 0));
    classes[3] = (s16)GetClientTrainerClass(work, GetPlayerOpponentClientID(work, 1));
  } else {
    classes[0] = (s16)GetClientTrainerClass(work, player);
    classes[1] = (s16)GetClientTrainerClass(work, GetPlayerOpponentClientID(work, 0));
  }
  BtlvEffectSetup *s = BtlvEffect_Create((s32)BtlSetup_GetBattleStyle(work), (s32)BtlSetup_GetBattleType(work),
                                         GetFieldEffectData(work), multi, classes, work, scu, heap);
  s->studioMode = (u16)GetStudioMode(work);
  return s;
}

void BtlvEffect_Init(BtlvEffectSetup *setup, QJL_Font *font, HeapID heap) {
  // The global is set before the parts are made, so E() already answers while they are being
  // created. Parts further down are still null at that point because the block is cleared.
  BtlvEffect *e = (BtlvEffect *)QJL_HeapAlloc(heap, sizeof(BtlvEffect), TRUE);
  sBtlvEffect = e;
  e->setup = *setup;
  e->heap = heap;
  // The task manager works inside this memory, so it has to outlive the manager. Manager and
  // memory come first because the script machine, the sprites, the camera and others take the
  // manager when they are created.
  e->taskMemory = QJL_HeapAlloc(heap, QJL_TCBMgrCalcAllocSize(BTLV_EFFECT_TASKS), FALSE);
  e->tasks = QJL_TCBMgrCreate(BTLV_EFFECT_TASKS, e->taskMemory);
  e->effvm = BtlvEffvm_Create(e->tasks, heap);

  e->fade = PaletteFade_Create(heap);
  PaletteFade_SetTransferAll(e->fade, TRUE);
  PaletteFade_AllocBuffer(e->fade, 0, FADE_MAIN_BG_BYTES, heap);
  PaletteFade_AllocBuffer(e->fade, 1, FADE_SUB_BG_BYTES, heap);
  PaletteFade_AllocBuffer(e->fade, 2, FADE_MAIN_OBJ_BYTES, heap);
  PaletteFade_AllocBuffer(e->fade, 3, FADE_SUB_OBJ_BYTES, heap);

  const s32 style = setup->battleStyle;
  e->mcss = BtlvMcss_Create(style, e->tasks, heap);
  // The shadow table applies only to film-studio playback with a main module. Everything else,
  // including a movie number of 32 or more, gets shadows.
  if (setup->studioMode == STUDIO_PLAYBACK && setup->mainModule) {
    const u32 movie = GetStudioMovieId(setup->mainModule);
    BtlvMcss_SetShadows(e->mcss, movie < STUDIO_MOVIES ? sStudioMovieShadows[movie] : TRUE);
  } else {
    BtlvMcss_SetShadows(e->mcss, TRUE);
  }

  u32 length = 0;
  u8 *table = (u8 *)QJL_ArcSysReadHeapNewLZGetLen(ARC_BG_TABLE, 0, FALSE, heap | HEAPID_TAIL, &length);
  const u32 row = setup->bgType, attr = setup->bgAttr;
  // A bad background or attribute is reported but doesn't stop the set-up: the lookups below then
  // return BG_ROW_NONE, which is passed on to the stage and the field.
  if (row >= length / BG_ROW || attr >= BG_ATTRS)
    std::fprintf(stderr, "qzport: battle background %u, attribute %u is past the table (%u rows); no scenery\n", row,
                 attr, length / BG_ROW);
  // Attribute 5 reads the stage id from column 27 and the field id from column 7. An attribute of
  // 20 or more would run into the neighbouring columns, so it is replaced by BG_ROW, which BgByte
  // refuses.
  const u32 stageColumn = attr < BG_ATTRS ? BG_ROW_STAGES + attr : BG_ROW;
  const u32 fieldColumn = attr < BG_ATTRS ? BG_ROW_FIELDS + attr : BG_ROW;
  const u32 seasons = BgByte(table, length, row, BG_ROW_SEASONS);
  // The season counts only where the row says the scenery changes with it; otherwise, and for a
  // missing row, season 0 is used.
  const u32 season = seasons != 0 && seasons != BG_ROW_NONE ? setup->season : 0;
  e->stage = BtlvStage_Create(style, BgByte(table, length, row, stageColumn), season, heap,
                              setup->studioMode);
  e->field = BtlvField_Create(0, BgByte(table, length, row, fieldColumn), season, heap, setup->studioMode,
                              setup->studioRule, setup->studioFlag);
  const u32 light = BgByte(table, length, row, BG_ROW_LIGHT);
  if (light != 0 && light != BG_ROW_NONE) {
    FieldLightStatus status;
    FieldLightStatus_Get(setup->zone, setup->hour, setup->minute, setup->weather, setup->season, &status, heap);
    // One light shining straight down: -4096 is -1.0 in fixed point with 12 fraction bits. Its
    // colour is the first one found for this zone, time, weather and season.
    const QJL_G3DLightData down = {{0, -4096, 0}, status.colors[0]};
    QJL_G3DSysLightSet(0, &down);
  }
  QJL_HeapFree(table);

  e->camera = BtlvCamera_Create(e->tasks, heap);
  e->clact = BtlvClact_Create(e->tasks, heap, setup->studioMode);
  e->gauge = BtlvGauge_Create(font, setup->studioMode, heap);
  e->timer = BtlvTimer_Create(heap);
  e->bg = BtlvBg_Create(e->tasks, heap);

  BtlvMcss_SetFlatAll(e->mcss);
  Particle_Init(heap);
  // Index 0 counts as a real entry, so the cleared memory would read as trainers being present; -1
  // marks an empty place.
  for (s32 &t : e->trainers) t = -1;
  // Without a main module idleWait stays 0, and an idle mode then starts its first effect on the
  // next call that finds no script running.
  if (setup->mainModule)
    e->idleWait = BtlSetup_IsBattleType(setup->mainModule, SETUP_FLAG_SHORT_IDLE) ? IDLE_WAIT_SHORT : IDLE_WAIT;
  // Added late because VBlankTask uses the fade system, which must exist by the time the task
  // first runs.
  e->vblankTask = QJL_VBlankTCBAdd(VBlankTask, e, VBLANK_PRIORITY);
  VoskVoice_AllocMulti(CRY_PLAYERS, heap);
}

void BtlvEffect_Exit(void) {
  BtlvEffect *e = E();
  if (!e) return;
  // A script still running ends first: its clean-up puts back the creatures,
  // the stage and the tasks it touched, so they must still be there.
  BtlvEffvm_Delete(e->effvm);
  // Cleared so that BtlvEffect_ForgetScu, which tests this pointer, can't stop a deleted script
  // machine.
  e->effvm = nullptr;
  VoskVoice_FreeMulti();
  // Tasks end before the parts are deleted, since their end callbacks may still reach the sprites,
  // the stage or the camera.
  for (BtlvEffectTaskSlot &slot : e->slots)
    if (slot.task) BtlvEffect_EndTask(slot.task);
  for (u32 s = 0; s < 4; s++) PaletteFade_FreeBuffer(e->fade, s);
  PaletteFade_Free(e->fade);
  BtlvMcss_Delete(e->mcss);
  BtlvStage_Delete(e->stage);
  BtlvField_Delete(e->field);
  BtlvCamera_Delete(e->camera);
  for (BtlvBGauge *&g : e->ballGauges) {
    BtlvBGauge_Delete(g);
    g = nullptr;
  }
  BtlvClact_Delete(e->clact);
  BtlvGauge_Delete(e->gauge);
  BtlvTimer_Delete(e->timer);
  BtlvBg_Delete(e->bg);
  Particle_Free();
  if (e->vblankTask) QJL_TCBRemove(e->vblankTask);
  // The manager goes before the memory it lives in. The global is cleared last of all, as
  // BtlvEffect_EndTask does nothing once E() is null.
  QJL_TCBMgrDelete(e->tasks);
  QJL_HeapFree(e->taskMemory);
  QJL_HeapFree(e);
  sBtlvEffect = nullptr;
}

void BtlvEffect_Main(void) {
  BtlvEffect *e = E();
  if (e) {
    // The script runs first and refreshes busy, so its end is seen in this same call. IdleFrame
    // comes before the task update, so an idle effect that is due starts ahead of a waiting
    // request.
    e->busy = BtlvEffvm_Main(e->effvm) ? 1 : 0;
    IdleFrame(e);
    QJL_TCBMgrUpdate(e->tasks);
    BtlvMcss_Main(e->mcss);
    BtlvStage_Main(e->stage);
    BtlvField_Main(e->field);
    BtlvCamera_Main(e->camera);
    BtlvGauge_Update(e->gauge);
    BtlvClact_Draw();
    // From here on the order is fixed: reset the 3D state, load the camera and its view matrix,
    // then draw scenery, sprites and particles. Models sent before the matrix is loaded would be
    // placed by the wrong view. The swap request closes the frame.
    QJL_G3DSysReset();
    QJL_G3DCameraFlush(e->camera->camera);
    QJL_G3DSysMtxViewFlush();
    BtlvStage_Draw(e->stage);
    BtlvField_Draw(e->field);
    BtlvMcss_Draw(e->mcss);
    Particle_DrawAndUpdateAll();
    QJL_G3DSysReqSwapBuffers();
  }
  // Runs even without an effect system, so the host is told that the battle is not idling once the
  // view is gone.
  PortOvl_SetBattleIdle(e && e->idleMode != BTLV_EFFECT_IDLE_OFF);
}

// ---------------------------------------------------------------- tasks

void BtlvEffect_AddTask(QJL_TCB *task, BtlvEffectTaskEnd end, s32 group) {
  // The task's work must be null or a block from the QJL heap, because BtlvEffect_EndTask frees
  // it. A registered task should end through that function: removing it directly would leave a
  // stale pointer in its slot. Without an effect system nothing is registered.
  if (E()) AddSlot(task, end, group);
}

// A task that isn't in the table is left alone: neither it nor its work is freed. The slot is
// still filled while the end callback runs, so a callback must not call this for its own task, or
// it would recurse without end.
void BtlvEffect_EndTask(QJL_TCB *task) {
  BtlvEffect *e = E();
  if (!e || !task) return;
  for (BtlvEffectTaskSlot &slot : e->slots) {
    if (slot.task != task) continue;
    if (slot.end) slot.end(task);  // while the task's work still exists
    if (void *work = QJL_TCBGetData(task)) QJL_HeapFree(work);
    QJL_TCBRemove(task);
    slot.task = nullptr;
    slot.end = nullptr;
    return;
  }
}

void BtlvEffect_EndTaskGroup(s32 group) {
  BtlvEffect *e = E();
  if (!e) return;
  // Ending a task clears its slot in place and moves no others, so the loop can go on over the
  // same table.
  for (BtlvEffectTaskSlot &slot : e->slots)
    if (slot.task && slot.group == group) BtlvEffect_EndTask(slot.task);
}

// The remainder keeps the shift below 32, where it is defined; position 33 gives the same bit as
// position 1.
u32 BtlvEffect_PosBit(u32 pos) { return 1u << (pos % 32); }

// ---------------------------------------------------------------- effect requests

void BtlvEffect_Start(u32 effect) { Request(BTLV_EFFECT_NO_POS, BTLV_EFFECT_NO_POS, effect, nullptr); }

void BtlvEffect_StartPos(u32 viewPos, u32 effect) { Request(viewPos, BTLV_EFFECT_NO_POS, effect, nullptr); }

void BtlvEffect_StartAtkDef(u32 fromView, u32 toView, u32 effect) { Request(fromView, toView, effect, nullptr); }

// The move number itself is the effect number. The three extra values are cut to one byte each and
// stay within the bytes that Request copies for a waiting script.
void BtlvEffect_StartMove(const BtlvMoveRequest *request) {
  BtlvEffvmParam param;
  BtlvEffvmParam_Clear(&param);
  param.bytes[0] = (u8)request->variant;
  param.bytes[1] = (u8)request->animType;
  param.bytes[2] = (u8)request->extra;
  Request(request->atkPos, request->defPos, request->move, &param);
}

void BtlvEffect_Resume(void) {
  BtlvEffect *e = E();
  if (!e) return;
  BtlvEffvm_Resume(e->effvm);
  // Raised here so that requests made before the next BtlvEffect_Main wait behind the resumed
  // script.
  e->busy = 1;
}

// Starts at once, even over a running script, and never queues. Byte 3 holds the shakes, 4 to 7
// caught, 8 to 11 critical, and 12 and 13 the ball. These lie past the three bytes that Request
// keeps, so this call can't simply be sent through the queue.
void BtlvEffect_StartBallThrow(u32 viewPos, u16 ball, u32 shakes, BOOL caught, BOOL critical) {
  if (!E()) return;
  BtlvEffvmParam param;
  BtlvEffvmParam_Clear(&param);
  param.bytes[3] = (u8)shakes;
  std::memcpy(&param.bytes[4], &caught, 4);
  std::memcpy(&param.bytes[8], &critical, 4);
  std::memcpy(&param.bytes[12], &ball, 2);
  StartScript(0, viewPos, EFFECT_BALL_THROW, &param);
}

void BtlvEffect_StartEffect23D(u32 viewPos) {
  if (!E()) return;
  // The ball thrown at a trainer's creature: the ball item stays 0 as the
  // callers give none.
  BtlvEffvmParam param;
  BtlvEffvmParam_Clear(&param);
  StartScript(0, viewPos, EFFECT_TRAINER_BALL, &param);
}

void BtlvEffect_StartEffect23B(u32 viewPos) {
  Request(viewPos, BTLV_EFFECT_NO_POS, EFFECT_FAINT, nullptr);
  // The ability is forgotten right away, even if the effect itself still has to wait for a running
  // script.
  if (E() && viewPos < BTLV_EFFECT_ABILITIES) E()->abilities[viewPos] = 0;
}

// The number in these four names is the effect number in hexadecimal: 0x285 is 645, 0x286 is 646,
// 0x26E is 622 and 0x26F is 623.
void BtlvEffect_StartEffect285(u32 viewPos) { Request(viewPos, BTLV_EFFECT_NO_POS, EFFECT_VANISH, nullptr); }
void BtlvEffect_StartEffect286(u32 viewPos) { Request(viewPos, BTLV_EFFECT_NO_POS, EFFECT_RETURN, nullptr); }
void BtlvEffect_StartEffect26E(u32 viewPos) { Request(viewPos, BTLV_EFFECT_NO_POS, EFFECT_SUBSTITUTE_ON, nullptr); }
void BtlvEffect_StartEffect26F(u32 viewPos) { Request(viewPos, BTLV_EFFECT_NO_POS, EFFECT_SUBSTITUTE_OFF, nullptr); }

// Waiting requests are not counted themselves. They seldom show as a gap, because BtlvEffect_Main
// lowers busy and lets a waiting task raise it again within the same call.
BOOL BtlvEffect_IsBusy(void) {
  const BtlvEffect *e = E();
  return e && (e->busy || (e->requests & BTLV_EFFECT_REQ_BUSY));
}

// ---------------------------------------------------------------- idle effects

void BtlvEffect_SetIdleEffectMode(u32 mode) {
  // Leaves a running script alone, unlike BtlvEffect_RestartIdleEffect, which stops it and resets
  // the wait in every mode.
  BtlvEffect *e = E();
  if (!e) return;
  e->idleMode = (s32)mode;
  // Mode 2 again keeps a running wait.
  if (mode != BTLV_EFFECT_IDLE_COMMAND) {
    e->idlePhase = 0;
    e->idleCounter = 0;
  }
  if (mode == BTLV_EFFECT_IDLE_WAIT_MSG) BtlvMcss_SaveVanish(e->mcss);
}

void BtlvEffect_RestartIdleEffect(u32 mode) {
  BtlvEffect *e = E();
  if (!e) return;
  StopScript(e);
  e->idleMode = (s32)mode;
  e->idlePhase = 0;
  e->idleCounter = 0;
}

void BtlvEffect_StopIdleEffect(void) {
  BtlvEffect *e = E();
  if (!e) return;
  // The idle effect has to be stopped first, as StartScript doesn't wait for it. The mode is read
  // before it is switched off below, because it decides which closing effect plays.
  StopScript(e);
  const BOOL waitMsg = e->idleMode == BTLV_EFFECT_IDLE_WAIT_MSG && e->setup.mainModule &&
                       BtlSetup_IsBattleType(e->setup.mainModule, SETUP_FLAG_WAIT_MSG_IDLE);
  StartScript(BTLV_EFFECT_NO_POS, BTLV_EFFECT_NO_POS, waitMsg ? EFFECT_IDLE_END_WAIT_MSG : EFFECT_IDLE_END, nullptr);
  e->idleMode = BTLV_EFFECT_IDLE_OFF;
}

// ---------------------------------------------------------------- sprites and trainers

void BtlvEffect_AddVoskel(PartyVsk *data, u32 viewPos) {
  if (E()) BtlvMcss_AddVoskel(E()->mcss, data, viewPos);
}

void BtlvEffect_DelVoskel(u32 viewPos) {
  if (E()) BtlvMcss_Remove(E()->mcss, viewPos);
}

void BtlvEffect_ChangeSprite(PartyVsk *data, u32 viewPos) {
  BtlvEffect *e = E();
  // An empty position is left empty: this replaces the creature shown there and doesn't add one.
  // The new data is handed over before the load info is built from it and the sprite is reloaded.
  if (!e || !BtlvMcss_Exists(e->mcss, viewPos)) return;
  BtlvMcss_ChangeVoskel(e->mcss, viewPos, data);
  MCSSLoadInfo info;
  BtlvMcss_SetupVoskelLoadInfo(e->mcss, &info, viewPos, data);
  BtlvMcss_ReloadSprite(e->mcss, viewPos, &info);
}

void BtlvEffect_SetVoskAnimeSpeed(u32 viewPos, u32 speed) {
  if (E()) BtlvMcss_SetAnimSpeed(E()->mcss, viewPos, (FX_fx32)speed);
}

BOOL BtlvEffect_CheckExistVoskel(u32 viewPos) { return E() ? (BOOL)BtlvMcss_GetVanish(E()->mcss, viewPos) : FALSE; }

void BtlvEffect_SetVoskelReverse(BOOL flag) {
  if (!E()) return;
  for (u32 pos = 0; pos < 8; pos++)
    if (BtlvMcss_Exists(E()->mcss, pos)) BtlvMcss_SetReverse(E()->mcss, pos, flag);
}

BOOL BtlvEffect_CheckExist(u32 viewPos) {
  BtlvEffect *e = E();
  if (!e) return FALSE;
  // Positions 0 to 7 are creatures and 8 upwards are trainers, so position 9 is trainers[1]. For
  // trainers the table decides, not the sprite system.
  if (viewPos > 7) return viewPos - 8 < BTLV_EFFECT_TRAINERS && e->trainers[viewPos - 8] != -1;
  return BtlvMcss_Exists(e->mcss, viewPos);
}

void BtlvEffect_DelTrainer(u32 viewPos) {
  BtlvEffect *e = E();
  if (!e || viewPos < 8 || viewPos - 8 >= BTLV_EFFECT_TRAINERS || e->trainers[viewPos - 8] == -1) return;
  // The sprite system takes the full view position, the table the one reduced by 8. Both must
  // change together, or BtlvEffect_CheckExist would report a trainer without a sprite.
  BtlvMcss_Remove(e->mcss, viewPos);
  e->trainers[viewPos - 8] = -1;
}

// Returns -1 both for an empty place and for a position that is no trainer's.
s32 BtlvEffect_GetTrainerIndex(u32 viewPos) {
  const BtlvEffect *e = E();
  if (!e || viewPos < 8 || viewPos - 8 >= BTLV_EFFECT_TRAINERS) return -1;
  return e->trainers[viewPos - 8];
}

void BtlvEffect_SetAbility(u32 pos, u16 ability) {
  if (E() && pos < BTLV_EFFECT_ABILITIES) E()->abilities[pos] = ability;
}

u32 BtlvEffect_GetAbility(u32 pos) {
  return E() && pos < BTLV_EFFECT_ABILITIES ? (u32)E()->abilities[pos] : 0;
}

// ---------------------------------------------------------------- small state

// The lower screen keeps its state here even before the view has made the
// effect system (its input can run alone).
QZ_MACHBSS static u8 sLooseState;

void BtlvEffect_SetState(u8 state) {
  // Written even when the effect system exists, so the last state can still be read after
  // BtlvEffect_Exit.
  sLooseState = state;
  // The state is one byte inside requests, which also holds the busy and mute flags; only that
  // byte is cleared and replaced.
  if (E()) E()->requests = (E()->requests & ~(0xFFu << BTLV_EFFECT_STATE_SHIFT)) | (u32)state << BTLV_EFFECT_STATE_SHIFT;
}

u8 BtlvEffect_GetState(void) { return E() ? (u8)(E()->requests >> BTLV_EFFECT_STATE_SHIFT) : sLooseState; }

void BtlvEffect_SetMuteSE(BOOL mute) {
  if (!E()) return;
  if (mute) E()->requests |= BTLV_EFFECT_MUTE_SE;
  else E()->requests &= ~(u32)BTLV_EFFECT_MUTE_SE;
}

BOOL BtlvEffect_GetMuteSE(void) { return E() && (E()->requests & BTLV_EFFECT_MUTE_SE) != 0; }

void BtlvEffect_ReleaseVoices(void) {
  if (E()) BtlvEffvm_ReleaseVoices(E()->effvm);
}

void BtlvEffect_ClearVoices(void) {
  if (E()) BtlvEffvm_ClearLastEffect(E()->effvm);
}

// ---------------------------------------------------------------- gauges

namespace {

// Only styles 2 and 3 have a gauge type of their own; every other style, and a missing effect
// system, uses type 0.
u32 GaugeType(void) {
  const s32 style = E() ? E()->setup.battleStyle : 0;
  return style == 2 || style == 3 ? (u32)style : 0;
}

BtlvGauge *Gauge(void) { return E() ? E()->gauge : nullptr; }

} // namespace

void BtlvEffect_AddGauge(BtlMainWork *work, BattleVren *creature, u32 viewPos) {
  BtlvGauge_SetBattleVren(Gauge(), work, creature, GaugeType(), viewPos);
}

void BtlvEffect_AddGaugeByVsk(const void *indexRecord, PartyVsk *creature, u32 viewPos) {
  BtlvGauge_SetPartyVsk(Gauge(), indexRecord, creature, GaugeType(), viewPos);
}

void BtlvEffect_DelGauge(u32 viewPos) { BtlvGauge_Hide(Gauge(), viewPos); }
void BtlvEffect_CalcGaugeHP(u32 viewPos, s32 hp) { BtlvGauge_StartHpChange(Gauge(), viewPos, hp); }
void BtlvEffect_CalcGaugeHPAtOnce(u32 viewPos, s32 hp) { BtlvGauge_SetHpAtOnce(Gauge(), viewPos, hp); }

void BtlvEffect_CalcGaugeExp(u32 viewPos, u32 exp, BattleVren *creature) {
  // A creature at level 100 gets no experience animation, and neither does a missing one.
  if (creature && GetBattleVrenStat(creature, BVAL_LEVEL) < 100) BtlvGauge_StartExpGain(Gauge(), viewPos, (s32)exp);
}

void BtlvEffect_CalcGaugeExpLevelUp(u32 viewPos, BattleVren *creature) {
  BtlvGauge_StartLevelUp(Gauge(), creature, viewPos);
}

BOOL BtlvEffect_CheckExecuteGauge(void) { return BtlvGauge_IsBusy(Gauge()); }
void BtlvEffect_SetGaugeFlag(void) { BtlvGauge_RequestNumberToggle(Gauge()); }
void BtlvEffect_SetGaugeDrawEnableBySide(BOOL flag, u32 side) { BtlvGauge_SetSideVisible(Gauge(), flag, side); }
void BtlvEffect_SetGaugeDrawEnable(BOOL flag, u32 viewPos) { BtlvGauge_SetVisible(Gauge(), flag, viewPos); }
void BtlvEffect_GaugeAction(u32 viewPos) { BtlvGauge_StartShake(Gauge(), viewPos); }
BOOL BtlvEffect_CheckGaugeExist(u32 viewPos) { return BtlvGauge_IsShown(Gauge(), viewPos); }

void BtlvEffect_SetGaugeStatus(u32 status, u32 viewPos) { BtlvGauge_SetStatus(Gauge(), status, viewPos); }

// Both outputs get defaults first, so the caller reads defined values even if the gauge writes
// nothing.
BOOL BtlvEffect_GetGaugeStatus(u32 viewPos, u32 *band, u32 *status) {
  *band = 0;
  *status = BTLV_GAUGE_NO_STATUS;
  return BtlvGauge_GetStatus(Gauge(), viewPos, band, status);
}

// ---------------------------------------------------------------- music

namespace {

// A sequence the battle asks for ends the pinch music for good: the pinch
// music's push is popped so the stack stays level, and the gauges stop
// switching to it.
void PlayOverPinch(u32 bgm) {
  BtlvGauge *g = Gauge();
  // The pinch state has to be read before the next line clears it; otherwise the pushed music
  // would stay on the stack.
  if (BtlvGauge_IsPinch(g)) QJL_SndBGMPop();
  BtlvGauge_SetPinch(g, FALSE);
  BtlvGauge_SetNoPinchBgm(g, TRUE);
  QJL_SndBGMPlay((u16)bgm, 0xFFFF);
}

} // namespace

void BtlvEffect_PlayBgm(u32 bgm) { PlayOverPinch(bgm); }
void BtlvEffect_PlayBgmNoPinch(u32 bgm) { PlayOverPinch(bgm); }

void BtlvEffect_SetNoPinchBgm(u32 flag) { BtlvGauge_SetNoPinchBgm(Gauge(), flag != 0); }
BOOL BtlvEffect_IsPinchBgm(void) { return BtlvGauge_IsPinch(Gauge()); }

void BtlvEffect_ReserveBgm(u32 bgm) {
  BtlvEffect *e = E();
  if (!e) return;
  e->bgmChanged = 1;
  BtlvGauge_SetBgm(e->gauge, (s32)bgm);
  // While the pinch music plays, the replayed mark is left as it is; only the new sequence is
  // noted.
  if (!BtlvGauge_IsPinch(e->gauge)) BtlvGauge_SetBgmReplayed(e->gauge, FALSE);
}

BOOL BtlvEffect_IsBgmChanged(void) { return E() && E()->bgmChanged; }

// ---------------------------------------------------------------- timer

void BtlvEffect_CreateTimer(s32 gameSeconds, s32 commandSeconds) {
  if (E()) BtlvTimer_Start(E()->timer, gameSeconds, commandSeconds);
}

void BtlvEffect_SetTimerVisible(u32 timer, BOOL visible, u32 restart) {
  if (E()) BtlvTimer_SetVisible(E()->timer, timer, visible, restart != 0);
}

BOOL BtlvEffect_IsTimeUp(u32 timer) { return E() && BtlvTimer_IsTimeUp(E()->timer, timer); }

// ---------------------------------------------------------------- getters

BtlvEffect *BtlvEffect_GetInstance(void) { return E(); }
void *BtlvEffect_GetWork(void) { return E(); }
BtlvCamera *BtlvEffect_GetCamera(void) { return E() ? E()->camera : nullptr; }
BtlvMcss *BtlvEffect_GetMcss(void) { return E() ? E()->mcss : nullptr; }
BtlvStage *BtlvEffect_GetStage(void) { return E() ? E()->stage : nullptr; }
BtlvGauge *BtlvEffect_GetGauge(void) { return E() ? E()->gauge : nullptr; }
BtlvEffvm *BtlvEffect_GetEffvm(void) { return E() ? E()->effvm : nullptr; }
QJL_TCBMgr *BtlvEffect_GetTCBManager(void) { return E() ? E()->tasks : nullptr; }
PaletteFade *BtlvEffect_GetPaletteFade(void) { return E() ? E()->fade : nullptr; }
void *BtlvEffect_GetClact(void) { return E() ? E()->clact : nullptr; }
BtlvBg *BtlvEffect_GetBg(void) { return E() ? E()->bg : nullptr; }
s32 BtlvEffect_GetBattleStyle(void) { return E() ? E()->setup.battleStyle : 0; }
s32 BtlvEffect_GetBattleType(void) { return E() ? E()->setup.battleType : 0; }
BOOL BtlvEffect_IsMulti(void) { return E() && E()->setup.multi; }
s32 BtlvEffect_GetTrainerType(u32 trainerIndex) {
  return E() && trainerIndex < 4 ? E()->setup.trainerClasses[trainerIndex] : 0;
}
BtlMainWork *BtlvEffect_GetMainModule(void) { return E() ? E()->setup.mainModule : nullptr; }
BtlvScu *BtlvEffect_GetScu(void) { return E() ? E()->setup.scu : nullptr; }
// Acts only if this is the object in use, so a late call for an older one can't disturb its
// successor. The script stops first, since it might still use the object. busy is not lowered
// here; the next BtlvEffect_Main brings it up to date.
void BtlvEffect_ForgetScu(const BtlvScu *scu) {
  BtlvEffect *e = E();
  if (!e || !scu || e->setup.scu != scu) return;
  if (e->effvm) BtlvEffvm_Stop(e->effvm);
  e->setup.scu = nullptr;
}
BOOL BtlvEffect_IsShooterEnabled(void) {
  return E() && E()->setup.mainModule ? IsShooterEnabled(E()->setup.mainModule) : FALSE;
}
BOOL BtlvEffect_IsBagEnabled(void) {
  return E() && E()->setup.mainModule ? IsBagEnabled(E()->setup.mainModule) : FALSE;
}

// ---------------------------------------------------------------- scenery

namespace {

enum : u32 {
  FADE_STAGE = 0,
  FADE_FIELD = 1,
  FADE_SCENERY = 2,
  FADE_EFFECT_BG = 3,
  FADE_ALL = 4,
  FADE_EFFECT_BG_SLOTS = 1,
  FADE_EFFECT_BG_MASK = 0xFF00,
  VANISH_STAGE = 0,
  VANISH_FIELD = 1,
  VANISH_EFFECT_BG = 2,
  VANISH_STAGE_SIDE_0 = 3,
  VANISH_STAGE_SIDE_1 = 4,
  EFFECT_BG_LAYER = 3,
};

// Starting a fade and asking about it share these three tests, so both always mean the same parts.
// Target 2 covers stage and field; target 4 adds the effect background.
BOOL FadesStage(u32 target) { return target == FADE_STAGE || target == FADE_SCENERY || target == FADE_ALL; }
BOOL FadesField(u32 target) { return target == FADE_FIELD || target == FADE_SCENERY || target == FADE_ALL; }
BOOL FadesEffectBg(u32 target) { return target == FADE_EFFECT_BG || target == FADE_ALL; }

} // namespace

// The values are cut to narrow types. wait is signed for the effect background but unsigned for
// stage and field: 200 would arrive there as -56, so keep it at 127 or below for targets 3 and 4.
void BtlvEffect_StartPaletteFade(u32 target, u32 start, u32 end, u32 wait, u32 colour) {
  BtlvEffect *e = E();
  if (!e) return;
  if (FadesStage(target)) BtlvStage_StartPaletteFade(e->stage, (u8)start, (u8)end, (u8)wait, (u16)colour);
  if (FadesField(target)) BtlvField_StartPaletteFade(e->field, (u8)start, (u8)end, (u8)wait, (u16)colour);
  if (FadesEffectBg(target))
    PaletteFade_StartFade(e->fade, FADE_EFFECT_BG_SLOTS, FADE_EFFECT_BG_MASK, (s8)wait, (u8)start, (u8)end,
                          (u16)colour, e->tasks);
}

// True while at least one part covered by the target is still fading, so a combined target is done
// only when its slowest part is.
BOOL BtlvEffect_IsPaletteFading(u32 target) {
  BtlvEffect *e = E();
  if (!e) return FALSE;
  return (FadesStage(target) && BtlvStage_IsPaletteFading(e->stage)) ||
         (FadesField(target) && BtlvField_IsPaletteFading(e->field)) ||
         (FadesEffectBg(target) && (PaletteFade_GetActiveMask(e->fade) & FADE_EFFECT_BG_SLOTS) != 0);
}

void BtlvEffect_SetVanish(u32 target, BOOL vanish) {
  BtlvEffect *e = E();
  if (!e) return;
  switch (target) {
  case VANISH_STAGE: BtlvStage_SetVanish(e->stage, BTLV_STAGE_VANISH_BOTH, vanish); break;
  case VANISH_FIELD: BtlvField_SetHidden(e->field, vanish); break;
  // The layer call takes "enabled", so the vanish flag is turned round here.
  case VANISH_EFFECT_BG: QJL_BGSysSetBGEnabled(EFFECT_BG_LAYER, vanish ? 0 : 1); break;
  case VANISH_STAGE_SIDE_0: BtlvStage_SetVanish(e->stage, 0, vanish); break;
  case VANISH_STAGE_SIDE_1: BtlvStage_SetVanish(e->stage, 1, vanish); break;
  default: break;
  }
}

void BtlvEffect_ReloadField(u32 field) {
  if (E()) BtlvField_Reload(E()->field, field);
}

} // namespace QZ_NS
