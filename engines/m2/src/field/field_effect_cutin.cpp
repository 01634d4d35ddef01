// The full-screen 3D cut-in over the field. The event captures the field's
// picture into bank D, shows it on layer 2 under the cut-in's scene, runs
// the scene until it is over and hands the screens back to the field.
#include "m2/field_effect_cutin.h"

#include <cstring>

#include "base/machine_mem.h"
#include "gx/g3x.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_hw.h"
#include "gx/gx_vram.h"
#include "host/asset.h"
#include "m2/arc.h"
#include "m2/bitmap.h"
#include "g2d/g2d_data.h"
#include "m2/g3d_sys.h"
#include "m2/hollow_rival.h"
#include "m2/player_info.h"
#include "m2/bg_sys.h"
#include "m2/fade.h"
#include "m2/field_actor.h"
#include "m2/field_actor_grid.h"
#include "m2/field_fog.h"
#include "m2/field_light.h"
#include "m2/field_player.h"
#include "m2/fieldmap.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/g3d_object.h"
#include "m2/g3d_text_draw.h"
#include "m2/voskgra.h"
#include "gx/gx_tex.h"
#include "m2/misc_save.h"
#include "m2/msgdata.h"
#include "m2/particle.h"
#include "m2/strbuf.h"
#include "m2/wordset.h"
#include "m2/game_data.h"
#include "m2/main.h"
#include "m2/ovl.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/vosk_voice.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

// Plays a cut-in as a game event whose callback is a state machine stepped through seq. The Create
// functions reset the shared Fld3DCi and fill in the kind, its parameters and two optional hooks:
// subEvent, chained after the scene is loaded to fill its textures, and control, called per frame
// to decide when the scene is over. Chained events do the work that takes several frames, and
// steps that wait for the display poll captureDone and restoreDone. The screen, fog and priority
// state saved in the early steps is put back in the last ones, so a change to one end usually
// needs its match at the other.
enum : u32 {
  PARAM_SPECIES = 5,
  PARAM_IS_EGG = 76,
  PARAM_SEX = 110,
  PARAM_FORM = 111,
  BG2_KEEP = 0x43,
  BG2_CAPTURE_BITMAP = 0x4084,
  BG2_FIELD_TEXT = 0x1F18,
  BG2_CONTROL = GX_REG_BG0CNT + 4,
  CAPTURE_TASK_PRIORITY = 0,
  RESTORE_TASK_PRIORITY = 0,
  CAPTURE_COLOURS = 0xC000,
  BANK_D_LCDC_OFFSET = 0x60000,
  CLEAR_ALPHA = 31,
  CLEAR_DEPTH = 0x7FFF,
  CRY_VOLUME = 64,
  ARC_CUTIN_MESSAGES = 2,
  CUTIN_MESSAGE_FILE = 368,
  CUTIN_MSG_PLAYER = 0,
  CUTIN_MSG_RIVAL = 14,
  CUTIN_NAME_TEXT = 8,
  CUTIN_LONG_TEXT = 16,
  ARC_CUTIN_FONT = 23,
  CUTIN_PALETTE_FILE = 5,
  CUTIN_PRINT_COLOUR = 1088,
  TEXT_RIGHT = 60,
  SPRITE_CHARS = 16,
  SPRITE_CHAR_BYTES = 32,
  SPRITE_PIXEL_BYTES = 8192,
  SPRITE_PALETTE_BYTES = 32,
  SPRITE_FRONT = 0,
};
// Signed, so it stands apart from the u32 constants; the battle cut-in's closing fade uses it too,
// even when it goes to black.
enum : s32 { WHITE_FADE_SPEED = -1 };

// The largest block heap 21 must still hold for each kind.
QZ_MACHDATA static u32 FIELD_EFFECT_HEAP_SIZE[FLD3DCI_KINDS];
// 468 bytes are 117 entries of four bytes, so a change in the number of kinds stops the build
// until the table's data follows.
static_assert(sizeof(FIELD_EFFECT_HEAP_SIZE) == 468, "the cut-in heap table");
QZ_ASSET(QZ_GAME_CODE, "field_effect_cutin_FIELD_EFFECT_HEAP_SIZE", FIELD_EFFECT_HEAP_SIZE, nullptr)

BOOL Fld3DCi_IsFlyArrivalEffect(u32 kind) { return kind == FLD3DCI_KIND_FLY_IN || kind == FLD3DCI_KIND_FLY_IN_2; }
// Such a kind skips the white fade at step 0 of the event, as the flight arrivals do.
BOOL Fld3DCi_IsNoFadeOutEffect(u32 kind) { return kind == FLD3DCI_KIND_NO_FADE_OUT; }

static Field *FieldOf(GameEvent *event) { return GSYS_GetField(GameEvent_GetGameSystem(event)); }

// A missing field or player gives null, so callers need to test just the actor.
static FieldActor *PlayerActor(Field *field) {
  FieldPlayer *player = field ? Field_GetPlayer(field) : nullptr;
  return player ? FieldPlayer_GetActor(player) : nullptr;
}

static void SetActorsMoving(Field *field, BOOL moving) {
  FldActSys *actors = field ? Field_GetActorSystem(field) : nullptr;
  if (!actors) return;
  if (moving) EnableAllActorsMovement(actors);
  else DisableAllActorsMovement(actors);
}

// Clears the whole work first, so gameSystem, whiteFade and disableActors must be set after this
// call.
void Fld3DCi_InitEventData(FieldEffectEventWork *work, Fld3DCi *system) {
  *work = {};
  work->system = system;
}

// Returns null when the kind is out of range or the heap is too full, and callers must check for
// that. The refusals come before the first write, so a refused request leaves the shared state as
// it was.
GameEvent *EventFieldEffect_Create(GameSystem *gameSystem, Fld3DCi *cutIn, u8 kind) {
  // Without the field's cut-in system there is nothing to play.
  if (!cutIn || kind >= FLD3DCI_KINDS) return nullptr;
  // It is the largest single free block that counts, not the total free space.
  if (QJL_HeapGetHighestAllocatableSize(FLD3DCI_HEAP) < FIELD_EFFECT_HEAP_SIZE[kind]) return nullptr;
  cutIn->frame = 0;
  cutIn->nextSound = cutIn->nextFade = 0;
  cutIn->particlesDone = cutIn->actor1Done = cutIn->actor2Done = 0;
  cutIn->controlStep = 0;
  // Hooks of an earlier cut-in must not carry over; the creators for particular kinds set theirs
  // after this function returns. With control left null, the event ends when particles and both
  // actors are done.
  cutIn->subEvent = nullptr;
  cutIn->control = nullptr;
  cutIn->kind = kind;
  cutIn->mode = FLD3DCI_MODE_NORMAL;
  cutIn->heapId = FLD3DCI_HEAP;
  GameEvent *event = GameEvent_Create(gameSystem, nullptr, EventFieldEffect_Callback, sizeof(FieldEffectEventWork));
  FieldEffectEventWork *w = (FieldEffectEventWork *)GameEvent_GetData(event);
  Fld3DCi_InitEventData(w, cutIn);
  w->gameSystem = gameSystem;
  return event;
}

// The hooks and parameters are written after Create has succeeded, because Create sets both hooks
// to null.
GameEvent *EventFieldEffect_CreateVoskSpriteCore(GameSystem *gameSystem, Fld3DCi *cutIn, u16 species, u8 form,
                                                 u8 sex, u8 rare, u8 egg) {
  GameEvent *event = EventFieldEffect_Create(gameSystem, cutIn, FLD3DCI_KIND_VOSK_SPRITE);
  if (!event) return nullptr;
  cutIn->subEvent = EventFieldEffectVoskSpriteSub_Callback;
  cutIn->control = EventFieldEffectVoskSpriteSub_ControlEffect;
  Fld3DCiVoskSpriteParam &p = cutIn->param.vosk;
  // Also resets voicePlayer and voiceReleased, which the control hook would otherwise find as the
  // last cry left them.
  p = {};
  p.species = species;
  p.form = form;
  p.sex = sex;
  p.rare = rare;
  p.egg = egg;
  p.cryCountdown = FLD3DCI_CRY_DELAY;
  p.cryEnabled = 1;
  p.fadeOutWait = FLD3DCI_CRY_FADE_WAIT;
  return event;
}

// Takes species, form, sex, rarity and egg state from the party member; a missing party or member
// gives null and no event.
GameEvent *EventFieldEffect_CreateVoskSprite(GameSystem *gameSystem, Fld3DCi *cutIn, u16 partyIndex) {
  VoskParty *party = GameData_GetParty(GSYS_GetGameData(gameSystem));
  PartyVsk *creature = party ? VoskParty_GetVsk(party, partyIndex) : nullptr;
  if (!creature) return nullptr;
  return EventFieldEffect_CreateVoskSpriteCore(
      gameSystem, cutIn, (u16)VoskParty_GetParam(creature, PARAM_SPECIES, nullptr),
      (u8)VoskParty_GetParam(creature, PARAM_FORM, nullptr), (u8)VoskParty_GetParam(creature, PARAM_SEX, nullptr),
      (u8)VoskParty_IsRare(creature), (u8)VoskParty_GetParam(creature, PARAM_IS_EGG, nullptr));
}

// The first bytes of the kind's data: conversions and text flag. A member
// too short to hold them reads none.
Fld3DCiKindHeader Fld3DCi_ReadKindHeader(u8 kind) {
  // Zeroed first, so a member that is too short reads as no conversions and no text.
  Fld3DCiKindHeader header{};
  if (QJL_ArcSysGetDataLength(ARC_FLD3DCI_KIND_DATA, kind) >= sizeof(header))
    QJL_ArcSysReadRange(&header, ARC_FLD3DCI_KIND_DATA, kind, 0, sizeof(header));
  return header;
}

// Both ways out unload the overlay loaded here, and a new early return must do the same. The row
// is copied into a local before that.
GameEvent *EventFieldEffect_CreateBattleCutin(GameSystem *gameSystem, Fld3DCi *cutIn, u32 cutinId, s32 whiteFade) {
  QJL_OvlLoad(FLD3DCI_CUTIN_OVERLAY);
  const BattleCutinParam row = BattleCutinDB_GetParam(cutinId);
  // A kind past the cut-ins' would wrap as a byte into another one.
  GameEvent *event = row.kind < FLD3DCI_KINDS ? EventFieldEffect_Create(gameSystem, cutIn, (u8)row.kind) : nullptr;
  if (!event) {
    QJL_OvlUnload(FLD3DCI_CUTIN_OVERLAY);
    return nullptr;
  }
  FieldEffectEventWork *w = (FieldEffectEventWork *)GameEvent_GetData(event);
  // Stored twice: in the event's work and in the shared state, where the control hook reads it to
  // choose white or black.
  w->whiteFade = whiteFade;
  cutIn->whiteFade = (u32)whiteFade;
  const Fld3DCiKindHeader header = Fld3DCi_ReadKindHeader((u8)row.kind);
  // Without conversions or text there is nothing to put into the textures, and step 5 of the event
  // then falls straight through to step 6.
  cutIn->subEvent = header.conversions || header.textFlag ? EventFieldEffectCutinSub_Callback : nullptr;
  cutIn->control = EventFieldEffectCutinSub_ControlEffect;
  cutIn->mode = FLD3DCI_MODE_BATTLE_CUTIN;
  cutIn->param.cutin = {row.msgIndex, row.colour1, row.colour2, header.textFlag};
  QJL_OvlUnload(FLD3DCI_CUTIN_OVERLAY);
  return event;
}

// The actor is looked up by this id at step 1 and deleted before the field is captured.
GameEvent *EventFieldEffect_CreateVaetheFly(GameSystem *gameSystem, Fld3DCi *cutIn, u16 actorId) {
  GameEvent *event = EventFieldEffect_Create(gameSystem, cutIn, FLD3DCI_KIND_VAETHE_FLY);
  if (event) cutIn->param.actorId = actorId;
  return event;
}

// ---- fades

BOOL EventFieldEffectFadeOutWhite_Callback(GameEvent *, int *seq, void *) {
  // The first call starts the fade and the later ones poll it, so the event is over once the fade
  // has stopped.
  if (*seq == 0) {
    QJL_FadeSet(FADE_MAIN_WHITE, 0, 16, WHITE_FADE_SPEED);
    *seq = 1;
    return FALSE;
  }
  return !QJL_FadeIsRunning();
}

// The new event needs no work of its own, hence the size of 0.
static void Chain(GameEvent *event, GameEventFunc callback) {
  GameEvent_ChainNext(event, GameEvent_Create(GameEvent_GetGameSystem(event), event, callback, 0));
}

// ---- graphics

void EventFieldEffect_LoadGraphics(GameEvent *event, Fld3DCi *system, Fld3DCiSceneTemplate *scene, u8 kind) {
  // The particle system must exist before the resource is loaded and set below, since both calls
  // use system->particles.
  system->particleSystem = FieldParticle_CreateSystem(system->particles);
  Fld3DCi_LoadG3DSceneTemplate(scene, kind, system->heapId);
  Fld3DCi_LoadG3DScene(system, scene);
  u32 emitters = 0;  // without a resource, none
  if (scene->particleId != 0xFFFF) {
    if (void *resource = FieldParticle_LoadResource(system->particles, ARC_FLD3DCI_PARTICLES, scene->particleId)) {
      // Counted before the hand-over: the system may let a refused file go.
      emitters = Particle_GetResourceEmitterCount(resource);
      FieldParticle_SetResource(system->particles, resource, FLD3DCI_PARTICLE_UPLOAD, nullptr);
    }
  }
  // The delays are copied into the shared state for the update functions, which get only the
  // system and not the scene.
  for (u32 i = 0; i < 2; i++) {
    system->emitterDelay[i] = scene->emitterDelay[i];
    system->objectDelay[i] = scene->objectDelay[i];
    system->objectAnimates[i] = scene->animCount[i] != 0;
  }
  // Two emitters clear both flags and one clears just the first. Another count, such as 0 when no
  // resource was loaded, sets both.
  if (emitters == 2) {
    system->emitterFlags[0] = system->emitterFlags[1] = 0;
  } else {
    system->emitterFlags[0] = emitters != 1;
    system->emitterFlags[1] = 1;
  }
  system->particlesStarted = 0;
  const Fld3DCiKindHeader header = Fld3DCi_ReadKindHeader(kind);
  if (header.conversions) {
    // The conversions run as a chained event. Its work is filled before it is chained, so its
    // first call already finds the system and the conversion value.
    GameEvent *conv = GameEvent_Create(GameEvent_GetGameSystem(event), event, EventFld3DCiBitmapConv_Callback,
                                       sizeof(Fld3DCiBitmapConvWork));
    *(Fld3DCiBitmapConvWork *)GameEvent_GetData(conv) = {system, header.conversions};
    GameEvent_ChainNext(event, conv);
  }
}

// ---- the event

BOOL EventFieldEffect_Callback(GameEvent *event, int *seq, void *work) {
  FieldEffectEventWork *w = (FieldEffectEventWork *)work;
  Fld3DCi *sys = w->system;
  Field *field = FieldOf(event);
  // Looked up again on each call and possibly null, which is why the steps below test it before
  // use.
  sys->field = field;
  switch (*seq) {
  case 0:
    // Undone at step 13 under the same flag, so the flag must not change while the event runs.
    if (w->disableActors) SetActorsMoving(field, FALSE);
    // Both backups must come before step 3, which changes the priorities and the shown layers;
    // step 13 restores them.
    Fld3DCi_BackupBGPriorities(sys);
    Fld3DCi_BackupScreenDispA(sys);
    *seq = 1;
    if (!Fld3DCi_IsFlyArrivalEffect(sys->kind) && !Fld3DCi_IsNoFadeOutEffect(sys->kind))
      Chain(event, EventFieldEffectFadeOutWhite_Callback);
    return FALSE;
  case 1:
    *seq = 2;
    // The player's actor is hidden ahead of the capture, and returning here puts the capture off
    // to a later call, so the field can be drawn without the actor first.
    if (sys->kind == FLD3DCI_KIND_FLY_OUT || sys->kind == FLD3DCI_KIND_FLY_OUT_2) {
      if (FieldActor *actor = PlayerActor(field)) SetActorHidden(actor, TRUE);
      return FALSE;
    }
    if (sys->kind == FLD3DCI_KIND_VAETHE_FLY) {
      FldActSys *actors = field ? Field_GetActorSystem(field) : nullptr;
      // Deleted rather than hidden: no later step brings this actor back, unlike the player's
      // after a flight arrival.
      if (FieldActor *actor = actors ? FindFieldActor(actors, sys->param.actorId) : nullptr) DeleteActor(actor);
      return FALSE;
    }
    [[fallthrough]];
  case 2:
    // Stays set until step 11 for flight arrivals and step 13 for the other kinds.
    if (field) Field_SetEffectRunningFlag(field, TRUE);
    Fld3DCi_RequestScreenCap(sys);
    *seq = 3;
    return FALSE;
  case 3: {
    // Nothing below may run earlier, because it hands bank D over to the backgrounds while the
    // capture still needs it.
    if (!sys->captureDone) return FALSE;
    // The lower number is in front, so layer 0 with the scene covers layer 2 with the captured
    // picture.
    QJL_BGSysSetBGPriority(0, 0);
    QJL_BGSysSetBGPriority(2, 1);
    const QJL_BGSysLCDConfig none = {0, 0, 0, 0};
    QJL_BGSysSetLCDConfig(&none);
    // The mask is 0xFFBC, so bits 0, 1 and 6 of the register survive. The low two hold the
    // priority just set, which a full write would lose.
    G2i_Set16(BG2_CONTROL, (u32)~BG2_KEEP & 0xFFFF, BG2_CAPTURE_BITMAP);
    GX_SetBankForBG(GX_VRAM_D);
    G2_SetBlendAlpha(0, PLANE_BG2, 0, 0);  // nothing blends over the capture
    QJL_BGSysSetBGEnabledA(PLANE_BG2, TRUE);
    FieldFog *fog = field ? Field_GetFog(field) : nullptr;
    // Remembered so that step 11 switches fog back on only where it was on before.
    w->fogWasEnabled = fog && FieldFog_IsEnabled(fog);
    if (fog) FieldFog_SetEnabled(fog, FALSE);
    *seq = 4;
    return FALSE;
  }
  case 4:
    *seq = 5;
    // A step of its own, so that a conversion event chained inside it comes before the sub-event
    // of step 5.
    EventFieldEffect_LoadGraphics(event, sys, &w->scene, sys->kind);
    return FALSE;
  case 5:
    *seq = 6;
    // The sub-event writes into the scene's first resource, so it has to follow the loading at
    // step 4.
    if (sys->subEvent) {
      GameEvent_ChainNext(event, GameEvent_Create(GameEvent_GetGameSystem(event), event, sys->subEvent, 0));
      return FALSE;
    }
    [[fallthrough]];
  case 6:
    sys->fade = Fld3DCiFade_Create(sys->heapId);
    QJL_BGSysSetBGEnabledA(PLANE_BG2, TRUE);
    // Layer 0 is shown only now, after the sub-event has had its turn at the textures.
    QJL_BGSysSetBGEnabledA(PLANE_BG0, TRUE);
    if (field) Field_SetRenderMode(field, 1);
    if (w->scene.dimCapture) {
      // The CPU reaches the captured picture only while bank D is the LCD's.
      const GX_Bank bg = GX_GetBankForBG();
      GX_SetBankForLCDC(GX_VRAM_D);
      // 0xC000 colours are 256 x 192, one full screen, changed in place. The bank setting read
      // above is put back right afterwards so that layer 2 can show the picture again.
      EventFieldEffect_DimCaptureColor((u16 *)(s_HW_LCDC_VRAM + BANK_D_LCDC_OFFSET), CAPTURE_COLOURS);
      GX_SetBankForBG(bg);
    }
    *seq = 7;
    return FALSE;
  case 7:
    // Flight arrivals had no white fade at step 0, so they come in from black instead.
    Chain(event, Fld3DCi_IsFlyArrivalEffect(sys->kind) ? EventFieldEffectFadeInAllBlack_Callback
                                                        : EventFieldEffectFadeInWhiteTop_Callback);
    *seq = 8;
    return FALSE;
  case 8:
    // The frame count does not start while sounds are still loading. Step 9 follows in the same
    // call, so no frame is lost once loading ends.
    if (QJL_SndIsLoadThreadRunning()) return FALSE;
    *seq = 9;
    [[fallthrough]];
  case 9: {
    // Counted before the updates: Create sets it to 0, so the first pass through here works with
    // frame 1.
    sys->frame++;
    // The three results are stored before the end test below, because the control hooks read them
    // from the system.
    sys->particlesDone = (u8)Fld3DCi_UpdateParticles(sys);
    sys->actor1Done = (u8)Fld3DCi_UpdateActor1(sys);
    sys->actor2Done = (u8)Fld3DCi_UpdateActor2(sys);
    Fld3DCi_UpdateSound(sys, w->scene.row);
    Fld3DCi_UpdateFade(sys, w->scene.row);
    // A control hook replaces the default test entirely, so it must look at the three done flags
    // itself if the scene is to finish first.
    const BOOL over =
        sys->control ? sys->control(sys) != 0 : sys->particlesDone && sys->actor1Done && sys->actor2Done;
    if (over) *seq = 10;
    return FALSE;
  }
  case 10:
    // Particles and actors no longer advance here, but the count and the fade do, so a fade in
    // progress can finish before the scene is freed.
    sys->frame++;
    Fld3DCi_UpdateFade(sys, w->scene.row);
    if (!Fld3DCiFade_IsRunning(sys->fade)) *seq = 11;
    return FALSE;
  case 11: {
    if (field) Field_SetRenderMode(field, 0);
    // The scene's row drives the fade updates, so it must not be freed before step 10 is through.
    Fld3DCi_FreeG3D(sys, &w->scene);
    Fld3DCiFade_Free(sys->fade);
    sys->fade = nullptr;
    // A flight arrival ends with the player visible, facing down, and with layer 0 still on. For
    // the other kinds the scene's layer is switched off and the clear colour reset.
    if (Fld3DCi_IsFlyArrivalEffect(sys->kind)) {
      if (FieldActor *actor = PlayerActor(field)) {
        SetActorHidden(actor, FALSE);
        SetActorFaceDir(actor, DIR_DOWN);
      }
      if (field) Field_SetEffectRunningFlag(field, FALSE);
    } else {
      QJL_BGSysSetBGEnabledA(PLANE_BG0, FALSE);
      G3X_SetClearColor(0, CLEAR_ALPHA, CLEAR_DEPTH, 0, FALSE);
    }
    if (FieldFog *fog = field ? Field_GetFog(field) : nullptr) FieldFog_SetEnabled(fog, w->fogWasEnabled);
    *seq = 12;
    return FALSE;
  }
  case 12:
    if (FieldLight *light = field ? Field_GetLightSystem(field) : nullptr) FieldLight_Flush(light, TRUE);
    // Cleared before the task is added; a value left from an earlier cut-in would let step 13 go
    // on before the task has run.
    sys->restoreDone = 0;
    QJL_VBlankTCBAdd(Fld3DCi_DisplayRestoreTask, sys, RESTORE_TASK_PRIORITY);
    *seq = 13;
    return FALSE;
  case 13:
    if (!sys->restoreDone) return FALSE;
    // The field's message and place name graphics are loaded again here, after the display restore
    // has reported that it is done.
    if (field) {
      MsgBGPrinter_ReloadBg(Field_GetMsgBGSys(field));
      PlaceName_RestoreWindow(Field_GetPlaceName(field));
      MsgBGPrinter_RequestSysFrame(Field_GetMsgBGSys(field));
    }
    // Same mask as at step 3, so the priority bits are untouched here and come back with the
    // backup below.
    G2i_Set16(BG2_CONTROL, (u32)~BG2_KEEP & 0xFFFF, BG2_FIELD_TEXT);
    QJL_BGSysClearBG(2);
    Fld3DCi_RestoreBGPriorities(sys);
    Fld3DCi_RestoreScreenDispA(sys);
    if (field) Field_SetEffectRunningFlag(field, FALSE);
    if (w->disableActors) SetActorsMoving(field, TRUE);
    *seq = 14;
    return FALSE;
  default:
    return TRUE;
  }
}

// ---- the creature sprite

// The 12 x 12 characters of the picture go to character (2, 2) of a
// 16 x 16-character bitmap, taken in four blocks as the picture stores them.
struct SpriteBlock {
  u32 x, y, w, h;
};
// 64 + 32 + 32 + 16 = 144 characters, the whole 12 x 12 picture. The order is that of the source
// data, so the entries cannot be rearranged.
static constexpr SpriteBlock kSpriteBlocks[] = {{0, 0, 8, 8}, {8, 0, 4, 8}, {0, 8, 8, 4}, {8, 8, 4, 4}};

// Reads the source straight through and scatters it over the bitmap, which must hold 16 x 16 x 32
// = 8192 bytes. The border of two characters is not written, so the caller clears the bitmap
// first.
void Fld3DCi_CopySpriteCharacters(const u8 *source, u8 *bitmap) {
  enum : u32 { CHAR_BYTES = 32, BITMAP_CHARS = 16, OFFSET = 2 };
  for (const SpriteBlock &b : kSpriteBlocks)
    for (u32 y = 0; y < b.h; y++)
      for (u32 x = 0; x < b.w; x++) {
        // The first character of the second block, at (8, 0), goes to (0 + 2) * 16 + (8 + 2) = 42,
        // which is byte 1344.
        const u32 to = (b.y + y + OFFSET) * BITMAP_CHARS + (b.x + x + OFFSET);
        memcpy(bitmap + to * CHAR_BYTES, source, CHAR_BYTES);
        source += CHAR_BYTES;
      }
}

// The bitmap and the two graphics blocks of a picture conversion.
static void FreeConversion(Fld3DCi *sys) {
  // Taken by reference, so the null lands in the system itself and a second call finds nothing to
  // free.
  for (void *&block : sys->blocks) {
    if (block) QJL_HeapFree(block);
    block = nullptr;
  }
  if (sys->bitmap) QJL_BitmapFree(sys->bitmap);
  sys->bitmap = nullptr;
}

// The converted picture and its palette go to the scene's first texture
// in the next V-blank, before the sub-event frees them.
struct SpriteTransfer {
  // Both pointers are borrowed: the bitmap and the palette file must stay allocated until the task
  // has run.
  const void *pixels;
  const void *palette;
  u32 texAddress;
  u32 plttAddress;
};
// There is one instance, so only one transfer can be waiting at a time.
QZ_MACHBSS static SpriteTransfer sSpriteTransfer;

// Runs once: it copies the pixels and the palette, then removes itself from the V-blank list.
static void SpriteTransferTask(QJL_TCB *task, void *work) {
  const SpriteTransfer *t = (const SpriteTransfer *)work;
  GX_BeginLoadTex();
  GX_LoadTex(t->pixels, t->texAddress, SPRITE_PIXEL_BYTES);
  GX_EndLoadTex();
  GX_BeginLoadTexPltt();
  GX_LoadTexPltt(t->palette, t->plttAddress, SPRITE_PALETTE_BYTES);
  GX_EndLoadTexPltt();
  QJL_TCBRemove(task);
}

void EventFieldEffectVoskSpriteSub_ConvertSprite(Fld3DCi *sys) {
  const Fld3DCiVoskSpriteParam &p = sys->param.vosk;
  const HeapID heap = sys->heapId;
  sys->bitmap = QJL_BitmapCreate(SPRITE_CHARS, SPRITE_CHARS, SPRITE_CHAR_BYTES, heap);
  const u32 arc = GetVoskelGraphicsARCID();
  G2dCharacterData *chars = nullptr;
  G2dPaletteData *palette = nullptr;
  // The loaded files are kept in the system's blocks rather than in locals, since they have to
  // outlive this call and are freed in the sub-event's next step.
  sys->blocks[0] = QJL_G2DIOReadOBJVCGR(
      arc, GetVoskelSingleCellCharacterDataNo(arc, p.species, p.form, p.sex, p.rare, SPRITE_FRONT, p.egg), FALSE,
      &chars, heap);
  sys->blocks[1] = QJL_G2DIOReadVCLR(
      arc, GetVoskelPaletteDataNo(arc, p.species, p.form, p.sex, p.rare, SPRITE_FRONT, p.egg), &palette, heap);
  u8 *pixels = QJL_BitmapGetPixelData(sys->bitmap);
  // Covers the border around the picture, and the entire bitmap when the picture is left out.
  memset(pixels, 0, SPRITE_PIXEL_BYTES);
  // A picture shorter than its 12 x 12 characters is left out.
  if (chars && chars->pRawData && chars->szByte >= VOSKGRA_PICTURE_BYTES)
    Fld3DCi_CopySpriteCharacters((const u8 *)chars->pRawData, pixels);
  // The copy above works in characters while the texture takes rows of pixels. The pixel pointer
  // is fetched again after this call rather than reused.
  QJL_BitmapMakeLinear(sys->bitmap, FALSE, heap);
  QJL_G3DRes *res = Fld3DCi_GetSceneResource(sys, 0);
  G3dTextureBlock *tex = res ? QJL_G3DResGetTexData(res) : nullptr;
  // Leaving here skips the transfer and keeps the texture as it was loaded; the bitmap and files
  // are still freed by the next step.
  if (!tex || !palette || !palette->pRawData || palette->szByte < SPRITE_PALETTE_BYTES) return;
  // The low 16 bits of a key count units of 8 bytes, so 0x200 becomes address 0x1000.
  sSpriteTransfer = {QJL_BitmapGetPixelData(sys->bitmap), palette->pRawData, (tex->texKey & 0xFFFF) << 3,
                     (tex->plttKey & 0xFFFF) << 3};
  QJL_VBlankTCBAdd(SpriteTransferTask, &sSpriteTransfer, CAPTURE_TASK_PRIORITY);
}

// Converting and freeing are separate steps on purpose: the V-blank between the two calls is when
// the transfer reads the buffers.
BOOL EventFieldEffectVoskSpriteSub_Callback(GameEvent *event, int *seq, void *) {
  Fld3DCi *sys = Field_Get3DCi(FieldOf(event));
  switch (*seq) {
  case 0:
    if (sys) EventFieldEffectVoskSpriteSub_ConvertSprite(sys);
    *seq = 1;
    return FALSE;
  case 1:
    if (sys) FreeConversion(sys);
    *seq = 2;
    return FALSE;
  default:
    return TRUE;
  }
}

// Delays the cry, plays it, gives it time to end by itself and then turns it down. The effect is
// over when the voice is finished and particles and both actors are done.
BOOL EventFieldEffectVoskSpriteSub_ControlEffect(Fld3DCi *system) {
  Fld3DCiVoskSpriteParam &p = system->param.vosk;
  // Returns FALSE throughout the countdown, so the scene cannot end before the cry has started. A
  // countdown of 3 plays it on the third call.
  if (p.cryEnabled && p.cryCountdown) {
    if (--p.cryCountdown == 0) {
      VoskChatterInfo info{};
      // Just this one species gets chatter data; the others pass null.
      const BOOL chatter = p.species == FLD3DCI_CHATTER_SPECIES;
      if (chatter) VoskVoice_CreateChatterInfo(&info);
      p.voicePlayer = VoskVoice_Play(p.species, p.form, CRY_VOLUME, FALSE, 0, 0, FALSE, chatter ? &info : nullptr);
      p.fadeOutWait = FLD3DCI_CRY_FADE_WAIT;
    }
    return FALSE;
  }
  // Once the voice has been released here, the flag keeps the result TRUE whatever the player
  // reports later.
  BOOL voiceDone = p.voiceReleased || !VoskVoice_IsPlayingAny();
  if (!voiceDone) {
    // Counts down one per call while the voice still sounds; a cry that ends sooner skips the fade
    // altogether.
    if (p.fadeOutWait > 0) {
      p.fadeOutWait--;
    } else {
      VoskVoice_AdjustVolume(p.voicePlayer, (s8)FLD3DCI_CRY_FADE_STEP);
      // Read as a signed byte, so a step that goes below zero still counts as silent.
      if ((s8)VoskVoice_GetVolume(p.voicePlayer) <= 0) {
        VoskVoice_ReleaseAll();
        p.voiceReleased = 1;
        voiceDone = TRUE;
      }
    }
  }
  return voiceDone && system->particlesDone && system->actor1Done && system->actor2Done;
}

// ---- the battle cut-in

QZ_MACHDATA static Fld3DCiTextNames sCutinTextNames[FLD3DCI_TEXTS];
QZ_ASSET(QZ_GAME_CODE, "field_effect_cutin_sCutinTextNames", sCutinTextNames, "u8")
// The textures and palettes the two pictures of a battle cut-in go to.
QZ_MACHDATA static Fld3DCiTextNames sCutinPictureNames[FLD3DCI_TEXTS];
QZ_ASSET(QZ_GAME_CODE, "field_effect_cutin_sCutinPictureNames", sCutinPictureNames, "u8")

// A 16 x 16-tile picture into the scene's first resource.
static void ConvertPicture(Fld3DCi *sys, u32 which, u32 characterFile, u32 paletteFile) {
  // The callback creates sys->bitmap before each use of this function and frees it, with the
  // blocks, one step later.
  enum : u32 { TILES = 16 };
  Fld3DCi_ConvG2DToG3D(sys, sCutinPictureNames[which].texture, sCutinPictureNames[which].palette, characterFile,
                       paletteFile, TILES, TILES, 0, 0, TILES, 0);
}

// Right-aligns text to column 60: a width of 40 gives 20. Text of 60 or wider starts at 0, and
// testing first keeps the unsigned subtraction from wrapping.
s32 Fld3DCi_AlignedTextX(u32 width) { return width >= TEXT_RIGHT ? 0 : (s32)(TEXT_RIGHT - width); }

// A name from the save is read no further than its own field holds.
static void NameText(QJL_MsgData *msg, u32 index, const u16 *name, u32 chars, QJL_StrBuf *out, HeapID heap) {
  QJL_WordSet *set = QJL_WordSetSystemCreateDefault(heap);
  // One more than the name's length, to leave room for the terminator.
  QJL_StrBuf *nameBuf = QJL_StrBufCreate(chars + 1, heap);
  if (name) QJL_StrBufLoadFixedString(nameBuf, name, chars);
  QJL_WordSetSetStrbuf(set, 0, nameBuf, 0, TRUE);
  QJL_StrBuf *message = QJL_MsgDataLoadStrbufNew(msg, index);
  // Fills the name into word 0 of the message and writes the result to out, which belongs to the
  // caller; the temporaries made here are freed below.
  QJL_WordSetFormatStrbuf(set, out, message);
  QJL_StrBufFree(message);
  QJL_StrBufFree(nameBuf);
  QJL_WordSetSystemFree(set);
}

// Draws one message into the named texture with two colours of the caller's choice. Indices 0 and
// 14 are templates that take the player's or the rival's name, while other indices are copied as
// they are.
BOOL EventFieldEffectCutinSub_DrawStrToTexture(PlayerInfo *player, void *rival, Fld3DCi *system,
                                               const char *textureName, const char *paletteName, u32 index,
                                               u16 colour1, u16 colour2, BOOL align) {
  const HeapID heap = system->heapId;
  QJL_MsgData *msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, ARC_CUTIN_MESSAGES, CUTIN_MESSAGE_FILE, heap);
  QJL_StrBuf *text = nullptr;
  if (index == CUTIN_MSG_PLAYER) {
    text = QJL_StrBufCreate(CUTIN_NAME_TEXT, heap);
    NameText(msg, index, player ? GetPlayerName(player) : nullptr, PLAYER_NAME_CHARS, text, heap);
  } else if (index == CUTIN_MSG_RIVAL) {
    text = QJL_StrBufCreate(CUTIN_LONG_TEXT, heap);
    NameText(msg, index, rival ? getPtrToRivalName((MiscBlock *)rival) : nullptr, VSK_TRAINER_CHARS, text, heap);
  } else {
    text = QJL_StrBufCreate(CUTIN_LONG_TEXT, heap);
    QJL_StrBuf *message = QJL_MsgDataLoadStrbufNew(msg, index);
    QJL_StrBufCopy(text, message);
    QJL_StrBufFree(message);
  }
  QJL_MsgDataFree(msg);
  s32 x = 0;
  if (align) {
    QJL_Font *font = QJL_FontCreate(ARC_CUTIN_FONT, 0, FONT_CACHED, FALSE, heap);
    // The font is created just to measure the text and is freed before the drawing.
    x = Fld3DCi_AlignedTextX(QJL_FontGetBlockWidth(text, font, 0));
    QJL_FontFree(font);
  }
  G2dPaletteData *palette = nullptr;
  void *file = QJL_G2DIOReadVCLR(ARC_CUTIN_FONT, CUTIN_PALETTE_FILE, &palette, heap);
  void *colours = palette ? palette->pRawData : nullptr;
  // The colours are patched in the loaded copy of the palette. Entries 1 and 2 are written, so the
  // palette needs at least three entries, or 6 bytes.
  if (colours && palette->szByte >= 3 * sizeof(u16)) {
    ((u16 *)colours)[1] = colour1;
    ((u16 *)colours)[2] = colour2;
  }
  // The colours point into the palette file and the text is still needed, so both are freed after
  // this call.
  const BOOL drawn = G3DTextDraw_CreateResource(Fld3DCi_GetSceneResource(system, 0), textureName, colours,
                                                paletteName, text, x, 0, CUTIN_PRINT_COLOUR, heap, nullptr);
  if (file) QJL_HeapFree(file);
  QJL_StrBufFree(text);
  return drawn;
}

// Fills the cut-in's textures over several calls: the message first, then no, one or two pictures
// depending on textFlag, and with pictures also the player's name. Without the cut-in system it
// ends at once.
BOOL EventFieldEffectCutinSub_Callback(GameEvent *event, int *seq, void *) {
  GameSystem *gs = GameEvent_GetGameSystem(event);
  Fld3DCi *sys = Field_Get3DCi(GSYS_GetField(gs));
  if (!sys) return TRUE;
  GameData *gd = GSYS_GetGameData(gs);
  PlayerInfo *player = GetGameDataPlayerInfo(gd);
  const Fld3DCiCutinParam &p = sys->param.cutin;
  // Worked out on each call and used to pick the picture and palette files below.
  const BOOL male = getTrainerGender(player) == 0;
  switch (*seq) {
  case 0:
    EventFieldEffectCutinSub_DrawStrToTexture(player, getHollow_RivalData(GameData_GetSaveControl(gd)), sys,
                                              sCutinTextNames[0].texture, sCutinTextNames[0].palette, p.msgIndex,
                                              p.colour1, p.colour2, FALSE);
    *seq = 1;
    return FALSE;
  case 1:
    // Without pictures there is no second text either, so this goes straight to the closing step.
    if (p.textFlag == 0) {
      *seq = 4;
      return FALSE;
    }
    sys->bitmap = QJL_BitmapCreate(16, 16, 32, sys->heapId);
    if (p.textFlag == 1) {
      ConvertPicture(sys, 0, male ? 47 : 50, male ? 72 : 74);
      *seq = 3;
    } else {
      // Flag values other than 0 and 1 mean two pictures. Both use the same palette file, and the
      // second waits for step 2 because they share sys->bitmap.
      ConvertPicture(sys, 0, male ? 48 : 51, male ? 73 : 75);
      *seq = 2;
    }
    return FALSE;
  case 2:
    // The first picture's buffers must go before the new bitmap is created, or the pointer to the
    // old one would be lost.
    FreeConversion(sys);
    sys->bitmap = QJL_BitmapCreate(16, 16, 32, sys->heapId);
    ConvertPicture(sys, 1, male ? 49 : 52, male ? 73 : 75);
    *seq = 3;
    return FALSE;
  case 3:
    FreeConversion(sys);
    // Index 0 is the player's name, here right-aligned in the second text texture.
    EventFieldEffectCutinSub_DrawStrToTexture(player, getHollow_RivalData(GameData_GetSaveControl(gd)), sys,
                                              sCutinTextNames[1].texture, sCutinTextNames[1].palette, 0, p.colour1,
                                              p.colour2, TRUE);
    *seq = 4;
    return FALSE;
  default:
    // Reached by every path through the steps, with or without pictures. With 12 fraction bits,
    // -0x2BC000 is -700.
    sys->status.trans = {0, 0, -0x2BC000};
    QJL_G3DSysSetSwapBufferParams(0, 0);
    return TRUE;
  }
}

// Waits for the scene, then fades both screens out and reports the end once the fade has stopped.
// The step counter starts from 0 because Create resets it.
BOOL EventFieldEffectCutinSub_ControlEffect(Fld3DCi *system) {
  switch (system->controlStep) {
  case 0:
    if (system->particlesDone && system->actor1Done && system->actor2Done) system->controlStep = 1;
    return FALSE;
  case 1:
    // Main and sub screen fade together, to white or black as the creator of the cut-in asked.
    QJL_FadeSet(system->whiteFade ? (FADE_MAIN_WHITE | FADE_SUB_WHITE) : (FADE_MAIN_BLACK | FADE_SUB_BLACK), 0, 16,
                WHITE_FADE_SPEED);
    system->controlStep = 2;
    return FALSE;
  default:
    return !QJL_FadeIsRunning();
  }
}

} // namespace QZ_NS
