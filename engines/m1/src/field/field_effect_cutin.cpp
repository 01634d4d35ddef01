// The event that plays a 3D cut-in over the field: the field is frozen and
// captured into bank D, the still is shown on layer 2 under the type's
// scene, the scene runs until its parts are done and the screens go back to
// the field. The creature and battle cut-ins add their paintings and ends.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "g2d/g2d_data.h"
#include "g3d/g3d_res.h"
#include "gx/g3x.h"
#include "gx/gx_g2.h"
#include "gx/gx_hw.h"
#include "gx/gx_queue.h"
#include "gx/gx_vram.h"
#include "host/asset.h"
#include "m1/bg_sys.h"
#include "m1/bitmap.h"
#include "m1/fade.h"
#include "m1/field_3d_cutin.h"
#include "m1/field_actor.h"
#include "m1/field_fog.h"
#include "m1/field_g3d.h"
#include "m1/field_particle.h"
#include "m1/field_light.h"
#include "m1/field_player.h"
#include "m1/fieldmap.h"
#include "m1/g2d_io.h"
#include "m1/game_data.h"
#include "m1/heap.h"
#include "m1/ovl.h"
#include "m1/particle.h"
#include "m1/place_name.h"
#include "m1/player_info.h"
#include "m1/snd.h"
#include "m1/vosk_voice.h"
#include "m1/voskgra.h"
#include "m1/vsk.h"

namespace QZ_NS {

// The largest free block of heap 21 each type needs.
QZ_MACHDATA u32 field_effect_cutin_FIELD_EFFECT_HEAP_SIZE[FLD3DCI_TYPES];
// 212 bytes is 53 entries of four bytes, so a change to FLD3DCI_TYPES stops the build here until
// the table data is changed with it.
static_assert(sizeof(field_effect_cutin_FIELD_EFFECT_HEAP_SIZE) == 212, "the cut-in heap table");
QZ_ASSET(QZ_GAME_CODE, "field_effect_cutin_FIELD_EFFECT_HEAP_SIZE", field_effect_cutin_FIELD_EFFECT_HEAP_SIZE,
         nullptr)

namespace {

enum : u32 {
  PARAM_SPECIES = 5,
  PARAM_VALUE_76 = 76,
  PARAM_SEX = 110,
  PARAM_FORM = 111,
  LAYER_BG0 = 1,
  LAYER_BG2 = 4,
  BG2_CONTROL = GX_REG_BG0CNT + 4,
  // These bits are left out of the mask when layer 2's control register is rewritten. On this
  // hardware they are priority and mosaic, so the switch to the capture and back to text leaves
  // the layer's priority as it was last set.
  BG2_KEPT = 0x43,
  BG2_CAPTURE = 0x4084,
  BG2_TEXT = 0x1F18,
  // One main screen is 49,152 colours of 16 bits, or 98,304 bytes, which fits the 128 KB of bank
  // D.
  CAPTURE_COLOURS = 256 * 192,
  CLEAR_ALPHA = 31,
  CLEAR_DEPTH = 0x7FFF,
  CRY_VOLUME = 64,
  SPRITE_CHARS = 16,
  CHAR_BYTES = 32,
  // 16 x 16 characters of 32 bytes make 8192 bytes. The picture is 12 characters wide and high, so
  // starting it at character 2 leaves a border of two on each side.
  SPRITE_BYTES = SPRITE_CHARS * SPRITE_CHARS * CHAR_BYTES,
  SPRITE_PALETTE_BYTES = 32,
  SPRITE_AT = 2,  // character row and column of the picture's corner
  PORTRAIT_MALE_CHARS = 0,
  PORTRAIT_FEMALE_CHARS = 1,
  PORTRAIT_MALE_PALETTE = 22,
  PORTRAIT_FEMALE_PALETTE = 23,
  // An index into the LCDC offset table, not the GX_VRAM_D value that the bank calls take.
  BANK_D = 3,
  FADE_WHITE_MAIN = FADE_MAIN_WHITE,
  FADE_BLACK_BOTH = FADE_MAIN_BLACK | FADE_SUB_BLACK,
  FADE_WHITE_BOTH = FADE_MAIN_WHITE | FADE_SUB_WHITE,
  FACE_DOWN = 1,
};
// Minus 700 in 20.12 fixed point, -2,867,200 as stored. It has an enum of its own because the one
// above is unsigned.
enum : FX_fx32 { BATTLE_SCENE_DEPTH = -700 * 0x1000 };

Field *FieldOf(GameEvent *event) { return (Field *)GSYS_GetField(GameEvent_GetGameSystem(event)); }

// Gives null when the field or its player is absent, so a caller has one result to test.
FldActor *PlayerActor(Field *field) {
  FieldPlayer *player = field ? Field_GetPlayer(field) : nullptr;
  return player ? FieldPlayer_GetActor(player) : nullptr;
}

void SetActorsMoving(Field *field, bool moving) {
  FldActSys *actors = field ? Field_GetActorSystem(field) : nullptr;
  if (!actors) return;
  if (moving) EnableAllActorsMovement(actors);
  else DisableAllActorsMovement(actors);
}

// The fades keep their whole state in the sequence number, so their events are made with no work
// bytes.
void ChainFade(GameEvent *event, GameEventFunc callback) {
  GameEvent_ChainNext(event, GameEvent_Create(GameEvent_GetGameSystem(event), event, callback, 0));
}

// The first call starts the fade and asks to be called again; the calls after it poll until the
// fade has stopped. The sequence number is the one thing that tells the two apart, so it must
// start at 0.
int RunFade(int *seq, s32 mask, s32 from, s32 to, s32 speed) {
  if (*seq == 0) {
    QJL_FadeSet(mask, from, to, speed);
    *seq = 1;
    return GAME_EVENT_CONTINUE;
  }
  return QJL_FadeIsRunning() ? GAME_EVENT_CONTINUE : GAME_EVENT_FINISHED;
}

// Points at the captured picture for the processor. Use it while bank D is mapped to the LCD
// controller, as step 4 of the event does between its two bank calls.
u8 *CaptureThroughLcdc() { return s_HW_LCDC_VRAM + sSimVramLcdcOffset[BANK_D]; }

}  // namespace

// ---- creation

GameEvent *EventFieldEffect_Create(GSYS *gsys, Fld3DCi *cutin, u32 type) {
  // Without the field's cut-in, or for a type past the table, nothing plays.
  if (!cutin || type >= FLD3DCI_TYPES) return nullptr;
  // The largest single block counts, not the sum of free memory, so a fragmented heap can refuse a
  // type. The test comes before the first write, so a refused start leaves the shared cut-in as it
  // was.
  if (QJL_HeapGetHighestAllocatableSize(FLD3DCI_HEAP) < field_effect_cutin_FIELD_EFFECT_HEAP_SIZE[type]) return nullptr;
  // The cut-in belongs to the caller and is used again for the next effect, so the marks of the
  // last run are cleared here. A captureDone left at 1 would let step 3 go on before the new
  // capture is made.
  cutin->captureDone = cutin->displayRestored = 0;
  cutin->emittersStarted = cutin->emitterStarted[0] = cutin->emitterStarted[1] = 0;
  cutin->actorAnimates[0] = cutin->actorAnimates[1] = 0;
  cutin->particlesDone = cutin->actor0Done = cutin->actor1Done = 0;
  cutin->controlStep = 0;
  // The creators below fill in the callback, the control and the camera after this call; values
  // set before it would be lost.
  cutin->subCallback = nullptr;
  cutin->control = nullptr;
  cutin->cameraSelect = 0;
  cutin->cueIndex = 0;
  cutin->frame = 0;
  cutin->fade = 0;
  cutin->type = (u8)type;
  GameEvent *event = GameEvent_Create(gsys, nullptr, EventFieldEffect_Callback, sizeof(Fld3DCiEventWork));
  Fld3DCiEventWork *w = (Fld3DCiEventWork *)GameEvent_GetData(event);
  // Zero is the default for the options too: with freeze at 0, steps 0 and 10 leave the field's
  // actors alone.
  std::memset(w, 0, sizeof *w);
  w->cutin = cutin;
  return event;
}

GameEvent *EventFieldEffect_CreateVoskSpriteCore(GSYS *gsys, Fld3DCi *cutin, u32 species, u32 form, u32 sex,
                                                 u32 rare, u32 value76) {
  GameEvent *event = EventFieldEffect_Create(gsys, cutin, FLD3DCI_TYPE_VOSK_SPRITE);
  if (!event) return nullptr;
  cutin->subCallback = EventFieldEffectVoskSpriteSub_Callback;
  cutin->control = EventFieldEffectVoskSpriteSub_ControlEffect;
  // The list goes by position, so it must follow the member order of the struct. The species is
  // cut to 16 bits and the other picture values to 8.
  cutin->vosk = {(u16)species, (u8)form, (u8)sex, (u8)rare, (u8)value76, 1, FLD3DCI_CRY_DELAY,
                 FLD3DCI_CRY_FADE_WAIT, 0, 0};
  return event;
}

GameEvent *EventFieldEffect_CreateVoskSprite(GSYS *gsys, Fld3DCi *cutin, u32 partySlot) {
  VoskParty *party = (VoskParty *)GameData_GetParty(GSYS_GetGameData(gsys));
  // The slot is compared unsigned, so a negative number passed as a slot is refused as too large.
  // With three members, slots 0 to 2 pass and 3 gives no event.
  PartyVsk *vsk = party && partySlot < (u32)VoskParty_GetVskCount(party) ? VoskParty_GetVsk(party, (s32)partySlot)
                                                                        : nullptr;
  if (!vsk) return nullptr;
  return EventFieldEffect_CreateVoskSpriteCore(
      gsys, cutin, VoskParty_GetParam(vsk, PARAM_SPECIES, nullptr), VoskParty_GetParam(vsk, PARAM_FORM, nullptr),
      VoskParty_GetParam(vsk, PARAM_SEX, nullptr), VoskParty_IsRare(vsk) ? 1 : 0,
      VoskParty_GetParam(vsk, PARAM_VALUE_76, nullptr));
}

GameEvent *EventFieldEffect_CreateBattleCutin(GSYS *gsys, Fld3DCi *cutin, u32 index, s32 fade) {
  QJL_OvlLoad(FLD3DCI_BATTLE_OVERLAY);
  // Taken as a copy, and the cut-in is given plain values from it, because the overlay is unloaded
  // before this function returns.
  const BattleCutinRecord r = BattleCutin_GetRecord(index);
  GameEvent *event = EventFieldEffect_Create(gsys, cutin, r.type);
  if (event) {
    ((Fld3DCiEventWork *)GameEvent_GetData(event))->fade = fade;
    // Kept as 0 or 1 for the control function, which closes the scene with a white fade for 1 and
    // a black one for 0.
    cutin->fade = fade ? 1 : 0;
    // A record without a portrait gets no painting event, so its scene runs with the textures it
    // was loaded with. The control is set for both kinds, since both end with the closing fade.
    cutin->subCallback = r.portrait ? EventFieldEffectCutinSub_Callback : nullptr;
    cutin->control = EventFieldEffectCutinSub_ControlEffect;
    cutin->cameraSelect = 2;
    cutin->battle = {r.messageIndex, r.charFile, r.paletteFile, r.portrait ? 1u : 0u,
                     r.type == FLD3DCI_TYPE_CENTRED_NAME && r.portrait ? 1u : 0u};
  }
  // Reached whether or not the event could be made, so each load of the overlay has its unload.
  QJL_OvlUnload(FLD3DCI_BATTLE_OVERLAY);
  return event;
}

GameEvent *EventFieldEffect_CreateVaetheFly(GSYS *gsys, Fld3DCi *cutin, u32 uniqueId) {
  GameEvent *event = EventFieldEffect_Create(gsys, cutin, FLD3DCI_TYPE_VAETHE_FLY);
  // The id is kept in 16 bits until step 1 of the event looks the actor up and deletes it.
  if (event) cutin->actorId = (u16)uniqueId;
  return event;
}

// ---- fades

int EventFieldEffectFadeOut_Callback(GameEvent *, int *seq, void *) { return RunFade(seq, FADE_WHITE_MAIN, 0, 16, -1); }
// The fade out run backwards: the same mask and speed, from level 16 down to 0.
int EventFieldEffectFadeIn_Callback(GameEvent *, int *seq, void *) { return RunFade(seq, FADE_WHITE_MAIN, 16, 0, -1); }
// Arrival types skip the fade out of step 0, so this is the one fade the event chains for them. It
// starts from full black on both screens, where the other types come back from white on the main
// screen.
int EventFieldEffectFadeInArrival_Callback(GameEvent *, int *seq, void *) {
  return RunFade(seq, FADE_BLACK_BOTH, 16, 0, 0);
}

// ---- graphics

void EventFieldEffect_LoadGraphics(GameEvent *event, Fld3DCi *c, Fld3DCiSceneSetup *s) {
  FieldParticle *holder = c->field ? c->field->particles : nullptr;
  c->particles = FieldParticle_CreateSystem(holder);
  // The setup is read first because the scene is loaded from it, and the delays and animation
  // counts below come from it as well.
  Fld3DCi_LoadG3DSceneSetup(s, c->type, c->heapId);
  Fld3DCi_LoadG3DScene(c, s);
  // Stays 0 when the scene names no particles or the file can't be loaded; both emitters are then
  // marked as started below.
  u32 emitters = 0;
  if (s->particleId != 0xFFFF) {
    if (void *resource = FieldParticle_LoadResource(holder, FLD3DCI_RES_ARC, s->particleId)) {
      // Counted first: a holder without a system lets the file go.
      emitters = Particle_GetResourceEmitterCount(resource);
      FieldParticle_SetResource(holder, resource, TRUE, nullptr);
    }
  }
  for (u32 a = 0; a < FLD3DCI_ACTORS; a++) {
    QJL_G3DActor *actor = nullptr;
    // objectOf counts within the scene while the manager counts over its whole list, so the
    // scene's first index is added: object 2 of a scene that starts at 6 is actor 8.
    if (c->objectOf[a] != FLD3DCI_NO_OBJECT && c->scene != QJL_G3D_SCENE_NONE)
      actor = QJL_G3DMgrGetActor(c->mgr, (u16)(QJL_G3DMgrGetSceneFirstActorIdx(c->mgr, c->scene) + c->objectOf[a]));
    // The actor is tested before its count is read, so an actor that was not found skips the loop.
    for (u16 slot = 0; actor && slot < QJL_G3DActorGetAnmCount(actor); slot++) QJL_G3DActorBindAnm(actor, slot);
  }
  // Slots 0 and 1 hold the emitters' delays, 2 and 3 those of the actors.
  c->delays[0] = s->emitterDelay[0];
  c->delays[1] = s->emitterDelay[1];
  c->delays[2] = s->actorDelay[0];
  c->delays[3] = s->actorDelay[1];
  // An emitter the resource lacks counts as started.
  c->emitterStarted[0] = emitters >= 1 ? 0 : 1;
  // With one emitter the two flags are 0 and 1 and emittersStarted is 0; with none, all three are
  // 1.
  c->emitterStarted[1] = emitters >= 2 ? 0 : 1;
  c->emittersStarted = c->emitterStarted[0] && c->emitterStarted[1];
  c->actorAnimates[0] = s->animCount[0] != 0;
  c->actorAnimates[1] = s->animCount[1] != 0;
  // Chained last because the painting event writes into textures of the scene that was loaded
  // above.
  if (c->subCallback)
    GameEvent_ChainNext(event, GameEvent_Create(GameEvent_GetGameSystem(event), event, c->subCallback, 0));
}

// ---- the event

int EventFieldEffect_Callback(GameEvent *event, int *seq, void *work) {
  Fld3DCiEventWork *w = (Fld3DCiEventWork *)work;
  Fld3DCi *c = w->cutin;
  Field *field = FieldOf(event);
  // Looked up on each call and stored in the cut-in, since the loading of the graphics takes the
  // particle holder from there.
  c->field = field;
  // One step a call. A break leads to the increment at the bottom, while an early
  // GAME_EVENT_CONTINUE stays on the step and so serves as a wait.
  switch (*seq) {
    case 0:
      if (w->freeze) SetActorsMoving(field, false);
      // Priorities and visible layers are saved before step 3 changes them; step 10 puts them
      // back.
      Fld3DCi_BackupBGPriorities(c);
      Fld3DCi_BackupScreenDispA(c);
      if (!Fld3DCi_IsArrivalEffect(c->type)) ChainFade(event, EventFieldEffectFadeOut_Callback);
      break;
    case 1:
      if (c->type == FLD3DCI_TYPE_FLY_OUT || c->type == FLD3DCI_TYPE_FLY_OUT_2) {
        if (FldActor *player = PlayerActor(field)) SetActorHidden(player, TRUE);
        break;
      }
      if (c->type == FLD3DCI_TYPE_VAETHE_FLY) {
        FldActSys *actors = field ? Field_GetActorSystem(field) : nullptr;
        if (FldActor *leaving = actors ? FindFieldActor(actors, c->actorId) : nullptr) DeleteActor(leaving);
        break;
      }
      *seq = 2;
      // The number is set by hand because falling through skips the increment: the break of step 2
      // must lead to 3, not back to 2.
      [[fallthrough]];
    case 2:
      if (field) Field_SetEffectRunningFlag(field, TRUE);
      // This only asks for the capture. Step 3 waits for captureDone before it touches the layers
      // that are being captured.
      Fld3DCi_RequestScreenCap(c);
      break;
    case 3: {
      if (!c->captureDone) return GAME_EVENT_CONTINUE;
      // The lower number is drawn in front: the 3D scene on layer 0 covers the still on layer 2.
      QJL_BGSysSetBGPriority(0, 0);
      QJL_BGSysSetBGPriority(2, 1);
      const QJL_BGSysLCDConfig none{};
      QJL_BGSysSetLCDConfig(&none);
      G2i_Set16(BG2_CONTROL, (u16)~BG2_KEPT, BG2_CAPTURE);
      GX_SetBankForBG(GX_VRAM_D);
      G2_SetBlendAlpha(0, LAYER_BG2, 0, 0);
      QJL_BGSysSetBGEnabledA(LAYER_BG2, TRUE);
      // The zone's own fog state comes back afterwards, not fog forced on.
      if (field && field->fog) {
        // Saved under the same test that guards the restore in step 8, so a field without fog
        // never reads a value left from another run.
        c->savedFog = field->fog->enabled;
        FieldFog_SetEnabled(field->fog, FALSE);
      }
      break;
    }
    case 4:
      // The setup lives in the event's work because step 8 needs the same one to free the scene
      // many calls later.
      EventFieldEffect_LoadGraphics(event, c, &w->setup);
      QJL_BGSysSetBGEnabledA(LAYER_BG2, TRUE);
      QJL_BGSysSetBGEnabledA(LAYER_BG0, TRUE);
      if (field) Field_SetRenderMode(field, FIELD_RENDER_FIELD_EFFECT);
      if (w->setup.dim) {
        // The capture is reached through the LCD controller's mapping.
        GX_SetBankForLCDC(GX_VRAM_D);
        EventFieldEffect_DimCaptureColor((u16 *)CaptureThroughLcdc(), CAPTURE_COLOURS);
        // A bank has one use at a time, so the still can't be shown while the processor works on
        // it; it goes back to the background at once.
        GX_SetBankForBG(GX_VRAM_D);
      }
      break;
    case 5:
      ChainFade(event, Fld3DCi_IsArrivalEffect(c->type) ? EventFieldEffectFadeInArrival_Callback
                                                         : EventFieldEffectFadeIn_Callback);
      break;
    case 6:
      // The scene doesn't start while sound data is still loading, so the frame count below starts
      // after the load.
      if (QJL_SndIsLoadThreadRunning()) return GAME_EVENT_CONTINUE;
      *seq = 7;
      [[fallthrough]];
    case 7: {
      // Counted before the updates, so the first pass sees frame 1.
      c->frame++;
      c->particlesDone = (u8)Fld3DCi_UpdateParticles(c);
      c->actor0Done = (u8)Fld3DCi_UpdateActor1(c);
      c->actor1Done = (u8)Fld3DCi_UpdateActor2(c);
      Fld3DCi_UpdateSound(c);
      // With a control function its answer alone ends the scene: the creature's also waits for the
      // cry, the battle's for a closing fade. The three flags are stored first because both
      // functions read them.
      const bool over = c->control ? c->control(c) != 0 : c->particlesDone && c->actor0Done && c->actor1Done;
      if (!over) return GAME_EVENT_CONTINUE;
      break;
    }
    case 8:
      // The field's own drawing is put back before the scene is freed, so the effect mode is not
      // left on with its scene gone.
      if (field) Field_SetRenderMode(field, FIELD_RENDER_MAP);
      Fld3DCi_FreeG3D(c, &w->setup);
      // Arrival types show the player again and give up the running flag here; the others switch
      // the 3D layer off until step 10 restores the layers.
      if (Fld3DCi_IsArrivalEffect(c->type)) {
        if (FldActor *player = PlayerActor(field)) {
          SetActorHidden(player, FALSE);
          SetActorFaceDir(player, FACE_DOWN);
        }
        if (field) Field_SetEffectRunningFlag(field, FALSE);
      } else {
        QJL_BGSysSetBGEnabledA(LAYER_BG0, FALSE);
        G3X_SetClearColor(0, CLEAR_ALPHA, CLEAR_DEPTH, 0, FALSE);
      }
      if (field && field->fog) FieldFog_SetEnabled(field->fog, c->savedFog);
      break;
    case 9:
      if (field) FieldLight_Flush(field->light, TRUE);
      // Cleared before the task is added. The other way round, a task that had already run would
      // have its signal wiped and step 10 would wait for ever.
      c->displayRestored = 0;
      QJL_VBlankTCBAdd(Fld3DCi_DisplayRestoreTask, c, 0);
      break;
    case 10:
      if (!c->displayRestored) return GAME_EVENT_CONTINUE;
      if (field) {
        FieldMsgBG_ResetLayer(Field_GetMsgBGSys(field));
        if (field->placeName) PlaceName_Reset((PlaceNameDisplay *)field->placeName);
        FieldMsgPrinter_RequestFrameReload(field->msgPrinter);
      }
      // The layer goes back to text and is cleared before the saved layers are shown again, so the
      // still is not displayed as characters.
      G2i_Set16(BG2_CONTROL, (u16)~BG2_KEPT, BG2_TEXT);
      QJL_BGSysClearBG(2);
      Fld3DCi_RestoreBGPriorities(c);
      Fld3DCi_RestoreScreenDispA(c);
      if (field) Field_SetEffectRunningFlag(field, FALSE);
      // Actors move again last, once the screens are restored, under the same test that stopped
      // them in step 0.
      if (w->freeze) SetActorsMoving(field, true);
      break;
    default:
      return GAME_EVENT_FINISHED;
  }
  (*seq)++;
  return GAME_EVENT_CONTINUE;
}

// ---- the creature sprite

namespace {

// The picture's 12 x 12 characters as stored: four blocks, each row by row.
struct SpriteBlock {
  u8 x, y, w, h;
};
// The blocks hold 64, 32, 32 and 16 characters, 144 together or 4608 bytes. The picture pointer
// runs on from one block to the next, so the order here must be the order of the data.
constexpr SpriteBlock kSpriteBlocks[4] = {{0, 0, 8, 8}, {8, 0, 4, 8}, {0, 8, 8, 4}, {8, 8, 4, 4}};

void PlaceSprite(const u8 *picture, u8 *bitmap) {
  for (const SpriteBlock &b : kSpriteBlocks)
    for (u32 row = 0; row < b.h; row++)
      for (u32 col = 0; col < b.w; col++, picture += CHAR_BYTES) {
        // Block 1's first character, number 64 in the data, lands at (2 + 0 + 0) * 16 + 2 + 8 + 0
        // = 42, which is byte 1344 of the bitmap.
        const u32 at = (SPRITE_AT + b.y + row) * SPRITE_CHARS + SPRITE_AT + b.x + col;
        std::memcpy(bitmap + at * CHAR_BYTES, picture, CHAR_BYTES);
      }
}

}  // namespace

// Builds the picture in memory and registers its move into the scene's first texture. The work
// stays allocated on return, and the sub-event frees it one step later, so the registered
// transfers still find their data.
void EventFieldEffectVoskSpriteSub_ConvertSprite(Fld3DCi *c) {
  const Fld3DCiVoskParams &p = c->vosk;
  Fld3DCi_FreeSpriteWork(c);
  c->bitmap = QJL_BitmapCreate(SPRITE_CHARS, SPRITE_CHARS, CHAR_BYTES, c->heapId);
  const u32 arc = GetVoskelGraphicsARCID();
  G2dCharacterData *chars = nullptr;
  G2dPaletteData *palette = nullptr;
  c->charData = QJL_G2DIOReadOBJVCGR(
      arc, GetVoskelSingleCellCharacterDataNo(arc, p.species, p.form, p.sex, p.rare, 0, p.value76), TRUE, &chars,
      c->heapId);
  c->paletteData = QJL_G2DIOReadVCLR(arc, GetVoskelPaletteDataNo(arc, p.species, p.form, p.sex, p.rare, 0, p.value76),
                                     &palette, c->heapId);
  // A picture shorter than its 12 x 12 characters is left out.
  if (chars && chars->pRawData && chars->szByte >= VOSKGRA_IMAGE_BYTES)
    PlaceSprite((const u8 *)chars->pRawData, c->bitmap->pixels);
  // The picture is placed character by character but a texture is read in whole pixel rows, so the
  // conversion has to come after the placing and before the transfer.
  QJL_BitmapMakeLinear(c->bitmap, FALSE, c->heapId);
  QJL_G3DRes *res = Fld3DCi_GetSceneResource(c, 0);
  const G3dTextureBlock *tex = res ? QJL_G3DResGetTexData(res) : nullptr;
  if (!tex) return;
  // The low half of the key is the address in units of 8 bytes: 0x0200 there means byte 0x1000 of
  // texture memory. The palette key below is read the same way.
  QVS_GfdRegisterNewVramTransferTask(QVS_GFD_DST_3D_TEX_VRAM, (tex->texKey & 0xFFFF) * 8, c->bitmap->pixels,
                                     SPRITE_BYTES);
  // 32 bytes are one palette of 16 colours. With less data than that the transfer is left out, so
  // nothing is read past its end.
  if (palette && palette->pRawData && palette->szByte >= SPRITE_PALETTE_BYTES)
    QVS_GfdRegisterNewVramTransferTask(QVS_GFD_DST_3D_TEX_PLTT, (tex->plttKey & 0xFFFF) * 8, palette->pRawData,
                                       SPRITE_PALETTE_BYTES);
}

int EventFieldEffectVoskSpriteSub_Callback(GameEvent *event, int *seq, void *) {
  Fld3DCi *c = Field_Get3DCi(FieldOf(event));
  if (!c) return GAME_EVENT_FINISHED;
  switch (*seq) {
    case 0: EventFieldEffectVoskSpriteSub_ConvertSprite(c); break;
    case 1: Fld3DCi_FreeSpriteWork(c); break;
    default: return GAME_EVENT_FINISHED;
  }
  (*seq)++;
  return GAME_EVENT_CONTINUE;
}

BOOL EventFieldEffectVoskSpriteSub_ControlEffect(Fld3DCi *c) {
  Fld3DCiVoskParams &p = c->vosk;
  // During the delay the answer is FALSE whatever the parts have done. A delay of 3 gives FALSE
  // three times and starts the cry on the third.
  if (p.cryOn && p.cryDelay) {
    if (--p.cryDelay == 0) {
      VoskChatterInfo chatter{};
      const bool recorded = p.species == FLD3DCI_RECORDED_CRY_SPECIES;
      if (recorded) VoskVoice_CreateChatterInfo(&chatter);
      p.crySlot = VoskVoice_Play(p.species, p.form, CRY_VOLUME, FALSE, 0, 0, FALSE, recorded ? &chatter : nullptr);
    }
    return FALSE;
  }
  // The cry may end by itself for cryWait passes. After that its volume is changed by one step a
  // pass, and at 0 or below the voices are released, so a long cry can't hold the scene open.
  if (!p.cryOver && p.cryOn) {
    if (!VoskVoice_IsPlayingAny()) {
      p.cryOver = 1;
    } else if (p.cryWait) {
      p.cryWait--;
    } else {
      VoskVoice_AdjustVolume(p.crySlot, (s8)FLD3DCI_CRY_FADE_STEP);
      if (VoskVoice_GetVolume(p.crySlot) <= 0) {
        VoskVoice_ReleaseAll();
        p.cryOver = 1;
      }
    }
  }
  // With the cry switched off this is true from the first pass and the three parts alone decide.
  const bool cryDone = p.cryOver || !p.cryOn;
  return cryDone && c->particlesDone && c->actor0Done && c->actor1Done;
}

// ---- the battle cut-in

int EventFieldEffectCutinSub_Callback(GameEvent *event, int *seq, void *) {
  GSYS *gsys = GameEvent_GetGameSystem(event);
  Fld3DCi *c = Field_Get3DCi(FieldOf(event));
  if (!c) return GAME_EVENT_FINISHED;
  PlayerInfo *player = (PlayerInfo *)GetGameDataPlayerInfo(GSYS_GetGameData(gsys));
  const Fld3DCiTextureNames *names = field_3d_cutin_sTextureNames;
  // The textures are painted one a step, and the memory of a converted picture is freed at the
  // start of the step after it.
  switch (*seq) {
    case 0:
      Fld3DCi_ConvG2DToG3D(c, names[0].texture, names[0].palette, c->battle.charFile, c->battle.paletteFile);
      break;
    case 1:
      Fld3DCi_FreeSpriteWork(c);
      Fld3DCi_DrawTextTexture(player, c, names[1].texture, names[1].palette, c->battle.messageIndex, FALSE);
      break;
    case 2: {
      if (!c->battle.portrait) {
        *seq = 4;
        return GAME_EVENT_CONTINUE;
      }
      // A missing player takes the male portrait.
      const bool female = player && getTrainerGender(player) == 1;
      Fld3DCi_ConvG2DToG3D(c, names[2].texture, names[2].palette, female ? PORTRAIT_FEMALE_CHARS : PORTRAIT_MALE_CHARS,
                           female ? PORTRAIT_FEMALE_PALETTE : PORTRAIT_MALE_PALETTE);
      break;
    }
    case 3:
      Fld3DCi_FreeSpriteWork(c);
      Fld3DCi_DrawTextTexture(player, c, names[3].texture, names[3].palette, 0, c->battle.centred);
      break;
    default:
      // Also reached straight from step 2 when there is no portrait. The scene is moved to its
      // depth here, after the painting.
      Fld3DCi_FreeSpriteWork(c);
      c->status.trans = {0, 0, BATTLE_SCENE_DEPTH};
      QJL_G3DSysSetSwapBufferParams(0, 0);
      return GAME_EVENT_FINISHED;
  }
  (*seq)++;
  return GAME_EVENT_CONTINUE;
}

// Once the parts are done it starts a fade to level 16 on both screens and reports the end when
// that has stopped, so the event frees the scene and changes the layers behind a covered screen.
BOOL EventFieldEffectCutinSub_ControlEffect(Fld3DCi *c) {
  switch (c->controlStep) {
    case 0:
      if (c->particlesDone && c->actor0Done && c->actor1Done) {
        QJL_FadeSet(c->fade ? FADE_WHITE_BOTH : FADE_BLACK_BOTH, 0, 16, -1);
        c->controlStep = 1;
      }
      return FALSE;
    default: return !QJL_FadeIsRunning();
  }
}

}  // namespace QZ_NS
