// Small field helpers: the subway station's train (field effect kind 13),
// the world tournament's info rows and type names, and the edition check.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m2/heap.h"

namespace QZ_NS {

struct BmpWin;
struct Field;
struct FieldEffects;
struct FieldSaveanime;
struct FldeffBtrain;
struct QJL_Bitmap;
struct QJL_StrBuf;
struct QJL_TCB;

enum : u32 {
  BTRAIN_TYPES = 8,
  BTRAIN_ANIMS = 4,
  BTRAIN_ANIM_NONE = 4,
  QWT_TOURNAMENTS = 15,
  QWT_DEFAULT_ID = 4,
  QWT_NAME_ARCHIVE = 2,
  QWT_NAME_FILE = 405,
  GAME_VERSION_LUNVANE2 = 22,
  SAVE_ANIME_ARCHIVE = 197,
  SAVE_ANIME_LAYER = 3,
  SAVE_ANIME_PALETTE = 9,
  SAVE_ANIME_CHARS = 5,
  SAVE_ANIME_STEP_COUNT = 4,
};

// A step of the save animation: the frame shown until the loop's V-blank
// count reaches its end time.
struct SaveAnimeStep {
  u16 frame;
  u16 end;
};

// The saving figure beside the player on layer 3.
struct FieldSaveanime {
  Field *field;
  BmpWin *window;
  s16 offsetX, offsetY;  // the picture's pixel offsets inside the window (negative: clipped)
  QJL_TCB *task;
  QJL_Bitmap *frames;  // every 32 x 32 frame, stacked
  u32 counter;
  u32 step;
};

// A tournament's row: its type name, record, category, kind, trainer
// archive and the battle points of each style.
struct QWTTournamentInfo {
  u16 typeNameMsg;
  u8 record;
  u8 category;
  u8 kind;
  u8 trainerArc;
  u8 points[4];
};
static_assert(sizeof(QWTTournamentInfo) == 10, "a tournament's row");

// The train's transform: translation, scale and rotation.
struct BtrainSRT {
  VEC_Vec trans;
  VEC_Vec scale;
  FX_fx32 rotate[9];
};
static_assert(sizeof(BtrainSRT) == 60, "the train's transform");

extern u16 BATTLE_SUBWAY_TRAIN_EFFECT_DATIDS[BTRAIN_TYPES];
extern u16 BTRAIN_ANM_DATIDS[BTRAIN_ANIMS];
extern BtrainSRT BTRAIN_SRT;
extern QWTTournamentInfo QWT_TOURNAMENT_INFO[QWT_TOURNAMENTS];
extern u32 SAVE_ANIME_PALETTE_OFFSETS[2];
extern VEC_Vec SAVE_ANIME_UP;
extern SaveAnimeStep SAVE_ANIME_STEPS[SAVE_ANIME_STEP_COUNT];

FieldSaveanime *FieldSaveanime_Create(HeapID heap, Field *field);
void FieldSaveanime_Start(FieldSaveanime *animation);
void FieldSaveanime_Stop(FieldSaveanime *animation);
void FieldSaveanime_Delete(FieldSaveanime *animation);
// A screen point as the 3D pass projects it: the camera's position and
// target are taken relative to the target, whole field positions lying
// outside the fixed-point range of the projection.
void FieldSaveanime_ProjectToScreen(Field *field, const VEC_Vec *point, int *x, int *y);

// The train object is the effect object that shows it.
FldeffBtrain *FldeffBtrain_Start(FieldEffects *effects, u32 type, const VEC_Vec *pos);
void FldeffBtrain_SetAnime(FldeffBtrain *effect, u32 anime);
void FldeffBtrain_SetHidden(FldeffBtrain *effect, u32 hidden);
// The playing animation (4 none) and whether it has ended, for the tests.
u32 FldeffBtrain_GetAnime(FldeffBtrain *effect, BOOL *ended);

const QWTTournamentInfo *GetQWTTournamentInfo(u32 id);
void LoadQWTTournamentTypeText(HeapID heap, u32 kind, QJL_StrBuf *buffer);
u32 GetQWTSeason(void *tournament);
BOOL isGameVerLunvane2(void);

} // namespace QZ_NS
