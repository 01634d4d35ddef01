// The shop command: the camera glides over the counter, the shop screen
// runs, and the camera returns; a bought move lesson hands over to the
// creature selection.
#pragma once
#include <cstddef>
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m2/field_camera_anim.h"
#include "m2/script_env.h"
#include "m2/vm.h"

namespace QZ_NS {

struct BagSaveData;
struct Field;
struct FieldCamera;
struct GameSystem;
struct KeyDataSave;
struct MsgBGPrinter;
struct QJL_Font;
struct TrainerGameInfo;

enum : u32 {
  SHOP_WORK_SIZE = 848,
  SHOP_HEAP = 4,
  SHOP_SCREEN_HEAP = 21,
  SHOP_KIND_TUTOR_FIRST = 243,
  SHOP_KIND_TUTOR_LAST = 246,
  SHOP_KIND_POINTS_FIRST = 253,
  SHOP_KIND_POINTS_LAST = 254,
  SHOP_KIND_STANDARD = 255,
  SHOP_KIND_LISTED_FIRST = 239,
  SHOP_KIND_LISTED_LAST = 250,
  SHOP_WORK_LESSON_RESULT = 0x400C,
  SHOP_WORK_LESSON = 0x400D,
  SHOP_WORK_LESSON_SLOT = 0x400E,
  SHOP_WORK_LESSON_PRICE = 0x400F,
};

// The shop screen's record: what the command fills, and what the screen
// answers (a bought lesson, its price, and the creature chosen for it).
struct ShopUIWork {
  u32 heapId;
  QJL_Font *font;
  TrainerGameInfo *trainerCard;
  BagSaveData *bag;
  void *records;
  void *pointsBlock;
  KeyDataSave *keyData;
  u32 tutorIndex;
  u32 state;
  u32 handOver;
  u16 lesson;
  u16 chosen;
  u16 chosenSlot;
  u16 pad;
  u32 price;
  alignas(4) u8 screen[760];  // the screen's own state while it runs
};

struct ShopWork {
  u8 step;
  u8 subStep;
  u8 kind;
  u8 number;
  u32 savedBoundary;
  ShopUIWork ui;
};
static_assert(sizeof(void *) != 8 || sizeof(ShopWork) == SHOP_WORK_SIZE, "the shop work");

int ScriptNative_UpdateShopUI(VM *vm, FieldScriptEnv *env);
void StartShopCameraAnime(ShopWork *shop, Field *field, FieldCamera *camera);

// Of other units: the shop screen (1 once the shop was left), the field's
// alpha blending and the shopping beacon.
BOOL ShopUI_Update(GameSystem *system, ShopUIWork *screen, u32 kind, u32 number);
void setAlphaBlend_wrapper(BOOL flag);
void GameBeacon_BroadcastShopping(void);

} // namespace QZ_NS
