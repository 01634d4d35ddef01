// Small field helpers: the subway station's train (field effect kind 13),
// the world tournament's info rows and type names, and the edition check.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m2/heap.h"

namespace QZ_NS {

struct FieldEffects;
struct FldeffBtrain;
struct QJL_StrBuf;

enum : u32 {
  BTRAIN_TYPES = 8,
  BTRAIN_ANIMS = 4,
  BTRAIN_ANIM_NONE = 4,
  QWT_TOURNAMENTS = 15,
  QWT_DEFAULT_ID = 4,
  QWT_NAME_ARCHIVE = 2,
  QWT_NAME_FILE = 405,
  GAME_VERSION_LUNVANE2 = 22,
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
