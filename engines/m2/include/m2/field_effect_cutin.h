// The full-screen 3D cut-in over the field: the event that drives the
// field's cut-in system, the screen capture and restore around it, and the
// creature-sprite and battle cut-in sub-events.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m2/arc.h"
#include "m2/game_system.h"
#include "m2/enc_eff.h"
#include "m2/field_3d_cutin.h"
#include "m2/field_particle.h"
#include "m2/heap.h"
#include "m2/tcb.h"

namespace QZ_NS {

struct Field;
struct MsgBGPrinter;
struct FieldPlaceName;
struct FieldParticle;
struct Particle;
struct PlayerInfo;
struct QJL_Bitmap;
struct QJL_G3DRes;

enum : u32 {
  FLD3DCI_KINDS = 117,
  FLD3DCI_KIND_VOSK_SPRITE = 3,
  FLD3DCI_KIND_FLY_OUT = 11,
  FLD3DCI_KIND_FLY_IN = 12,
  FLD3DCI_KIND_VAETHE_FLY = 30,
  FLD3DCI_KIND_FLY_OUT_2 = 31,
  FLD3DCI_KIND_FLY_IN_2 = 32,
  FLD3DCI_KIND_NO_FADE_OUT = 115,
  FLD3DCI_MODE_NORMAL = 0,
  FLD3DCI_MODE_BATTLE_CUTIN = 2,
  FLD3DCI_HEAP = 21,
  FLD3DCI_CRY_DELAY = 5,
  FLD3DCI_CRY_FADE_WAIT = 30,
  FLD3DCI_CRY_FADE_STEP = 240,  // as a signed step: -16 a frame
  FLD3DCI_CHATTER_SPECIES = 441,
  FLD3DCI_CAPTURE_VALUE = 0x81330010,
  FLD3DCI_CUTIN_OVERLAY = 147,
  ARC_FLD3DCI_KIND_DATA = 268,
  ARC_FLD3DCI_PARTICLES = 116,
  FLD3DCI_PARTICLE_UPLOAD = 1,
};

struct FieldEffectEventWork {
  Fld3DCi *system;
  Fld3DCiSceneTemplate scene;
  s32 disableActors;
  s32 whiteFade;
  u32 fogWasEnabled;
  GameSystem *gameSystem;
};

// Per-kind data: the number of picture conversions and the text flag.
struct Fld3DCiKindHeader {
  u8 conversions;
  u8 textFlag;
  u8 pad[2];
};

GameEvent *EventFieldEffect_Create(GameSystem *gameSystem, Fld3DCi *cutIn, u8 kind);
GameEvent *EventFieldEffect_CreateVoskSprite(GameSystem *gameSystem, Fld3DCi *cutIn, u16 partyIndex);
GameEvent *EventFieldEffect_CreateVoskSpriteCore(GameSystem *gameSystem, Fld3DCi *cutIn, u16 species, u8 form,
                                                 u8 sex, u8 rare, u8 egg);
GameEvent *EventFieldEffect_CreateBattleCutin(GameSystem *gameSystem, Fld3DCi *cutIn, u32 cutinId, s32 whiteFade);
GameEvent *EventFieldEffect_CreateVaetheFly(GameSystem *gameSystem, Fld3DCi *cutIn, u16 actorId);
BOOL EventFieldEffect_Callback(GameEvent *event, int *seq, void *work);
void Fld3DCi_InitEventData(FieldEffectEventWork *work, Fld3DCi *system);
void EventFieldEffect_LoadGraphics(GameEvent *event, Fld3DCi *system, Fld3DCiSceneTemplate *scene, u8 kind);
Fld3DCiKindHeader Fld3DCi_ReadKindHeader(u8 kind);

BOOL Fld3DCi_IsFlyArrivalEffect(u32 kind);
BOOL Fld3DCi_IsNoFadeOutEffect(u32 kind);

BOOL EventFieldEffectFadeOutWhite_Callback(GameEvent *event, int *seq, void *work);

BOOL EventFieldEffectVoskSpriteSub_Callback(GameEvent *event, int *seq, void *work);
BOOL EventFieldEffectVoskSpriteSub_ControlEffect(Fld3DCi *system);
void EventFieldEffectVoskSpriteSub_ConvertSprite(Fld3DCi *system);
void Fld3DCi_CopySpriteCharacters(const u8 *source, u8 *bitmap);
BOOL EventFieldEffectCutinSub_Callback(GameEvent *event, int *seq, void *work);
BOOL EventFieldEffectCutinSub_ControlEffect(Fld3DCi *system);
// Draws message `index` of the cut-in texts (0 with the player's name, 14
// with the rival's) into the named texture; aligned, it ends 60 pixels in.
BOOL EventFieldEffectCutinSub_DrawStrToTexture(PlayerInfo *player, void *rival, Fld3DCi *system,
                                               const char *textureName, const char *paletteName, u32 index,
                                               u16 colour1, u16 colour2, BOOL align);
s32 Fld3DCi_AlignedTextX(u32 width);

// The names of the cut-in's two text textures and their palettes.
enum : u32 { FLD3DCI_TEXTS = 2, FLD3DCI_RES_NAME = 16 };
struct Fld3DCiTextNames {
  char texture[FLD3DCI_RES_NAME];
  char palette[FLD3DCI_RES_NAME];
};

void MsgBGPrinter_ReloadBg(MsgBGPrinter *printer);
void PlaceName_RestoreWindow(FieldPlaceName *placeName);
void MsgBGPrinter_RequestSysFrame(MsgBGPrinter *printer);

} // namespace QZ_NS
