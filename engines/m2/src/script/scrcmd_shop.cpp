// The shop command and its per-frame routine: camera over the counter, the
// shop screen, the camera back, or the creature selection for a lesson.
#include "m2/scrcmd_shop.h"

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/field_camera.h"
#include "m2/field_camera_task.h"
#include "m2/field_player.h"
#include "m2/field_script.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/key_data_save.h"
#include "m2/save_control.h"
#include "m2/scrcmd.h"
#include "m2/scrcmd_voskel_misc.h"
#include "m2/script_event.h"
#include "m2/script_msg.h"
#include "m2/script_work.h"
#include "m2/services.h"
#include "m2/trainer_card.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

// Runs a shop visit as a step machine spread over many frames. The command allocates a ShopWork,
// keeps it in the script's user heap slot and installs ScriptNative_UpdateShopUI, which finds the
// block again through that slot and handles one step per call. The usual path moves the camera,
// runs the screen until it reports that it is done, then moves the camera back. If the screen
// hands over instead, a creature is selected and the outcome goes into script work variables. The
// last step frees the block and empties the slot.
enum : u32 {
  FACING_DIRECTIONS = 4,
  SHOP_CAMERA_FRAMES = 10,
  SHOP_RETURN_FRAMES = 8,
  RETURN_SWITCHES = 6,
  SELECT_OVERLAY = 20,
  LESSON_NOT_CHOSEN = 0,
  LESSON_CHOSEN_UNFIT = 1,
  LESSON_CHOSEN = 2,
};

// STEP_FINISH_DELAY has to stay first: the command never writes the step, so a visit starts there
// because the new block reads as zero.
enum : u8 {
  STEP_FINISH_DELAY, STEP_WAIT_DELAY, STEP_CAMERA, STEP_WAIT_CAMERA, STEP_SCREEN, STEP_RETURN, STEP_WAIT_RETURN,
  STEP_END, STEP_LESSON, STEP_LESSON_DONE,
};

// Indexed by the player's facing direction, so the order of the entries must match the values
// FieldPlayer_GetFaceDir returns.
QZ_MACHDATA static VEC_Vec sCameraTargetOffsets[FACING_DIRECTIONS];
QZ_ASSET(QZ_GAME_CODE, "scrcmd_shop_sCameraTargetOffsets", sCameraTargetOffsets, "fx32*3")

static GameSystem *System(FieldScriptEnv *env) { return FieldScriptEnv_GetGameSystem(env); }
static Field *FieldOf(FieldScriptEnv *env) { return GSYS_GetField(System(env)); }
// May be null when there is no field. The steps below then skip their camera calls and move on, so
// the shop screen still opens.
static FieldCamera *Camera(FieldScriptEnv *env) {
  Field *field = FieldOf(env);
  return field ? Field_GetCameraSystem(field) : nullptr;
}
// Returns the address of the slot, not the block, so callers can both read the pointer and replace
// it.
static ShopWork **Slot(FieldScriptEnv *env) {
  return (ShopWork **)ScriptWork_GetUserHeapPtr(FieldScriptEnv_GetScriptWork(env));
}

static BOOL IsTutorShop(u32 kind) { return kind >= SHOP_KIND_TUTOR_FIRST && kind <= SHOP_KIND_TUTOR_LAST; }
static BOOL IsPointsShop(u32 kind) { return kind >= SHOP_KIND_POINTS_FIRST && kind <= SHOP_KIND_POINTS_LAST; }
// The special lists, lessons, prize and standard shops; any other kind is
// a fixed shop of its own number.
static BOOL IsListedShop(u32 kind) {
  return (kind >= SHOP_KIND_LISTED_FIRST && kind <= SHOP_KIND_LISTED_LAST) || IsPointsShop(kind) ||
         kind == SHOP_KIND_STANDARD;
}

// Party slots whose creature can take the lesson from this tutor.
static u8 LessonMask(FieldScriptEnv *env, u32 lesson, u32 tutor) {
  // Bit i stands for party slot i: if only slots 0 and 2 can take the lesson, the mask is 1 + 4 =
  // 5. An empty party gives 0.
  VoskParty *party = GameData_GetParty(FieldScriptEnv_GetGameData(env));
  u8 mask = 0;
  for (u32 i = 0; i < VoskParty_GetVskCount(party); i++)
    if (VoskParty_CheckMoveTutorPaid(VoskParty_GetBoxVsk(VoskParty_GetVsk(party, i)), lesson, tutor))
      mask |= (u8)(1u << i);
  return mask;
}

void StartShopCameraAnime(ShopWork *shop, Field *field, FieldCamera *camera) {
  // The boundary setting is read before the next line turns it off; STEP_WAIT_RETURN needs the old
  // value to restore it.
  shop->savedBoundary = FieldCamera_IsUseBoundaryEnable(camera) ? 1 : 0;
  FieldCamera_SetUseBoundaryEnable(camera, FALSE);
  FieldCamera_EVCameraInit(camera);
  FieldCameraEventAnim anim = {};
  // The end pose starts as the camera's present one, so whatever is not changed below stays where
  // it is.
  FieldCamera_BackupCoordsRealTime(camera, &anim.end);
  FieldCamera_GetEye(camera, &anim.end.eyeBase);
  FieldCamera_GetTarget(camera, &anim.end.target);
  FieldCamera_ClearBind(camera);
  FieldPlayer *player = Field_GetPlayer(field);
  // Without a player, direction 0 is used and its offset still applies. A direction of 4 or more
  // leaves the target unshifted, which keeps the read inside the table.
  const u32 dir = player ? FieldPlayer_GetFaceDir(player) : 0;
  if (dir < FACING_DIRECTIONS) VEC_Add(&anim.end.target, &sCameraTargetOffsets[dir], &anim.end.target);
  // Only the target is switched on for the move, so over the 10 frames the camera turns toward the
  // counter.
  anim.enables[CAMERA_ANM_TARGET] = 1;
  FieldCameraAnm_SetAnimationRealTime(camera, &anim, SHOP_CAMERA_FRAMES);
}

static void WriteWork(FieldScriptEnv *env, u16 id, u16 value) {
  // A work ID that resolves to no address is skipped without an error.
  if (u16 *w = ScriptWork_GetWkAddr(FieldScriptEnv_GetScriptWork(env), FieldScriptEnv_GetGameData(env), id)) *w = value;
}

// Returns 0 while steps remain and 1 once the visit is over. An empty slot also counts as over.
int ScriptNative_UpdateShopUI(VM *, FieldScriptEnv *env) {
  ShopWork *shop = *Slot(env);
  if (shop == nullptr) return 1;
  FieldCamera *camera = Camera(env);
  switch (shop->step) {
  case STEP_FINISH_DELAY:
    if (camera) FieldCamera_FinishDelay(camera);
    shop->step = STEP_WAIT_DELAY;
    break;
  case STEP_WAIT_DELAY:
    if (camera == nullptr || !FieldCamera_IsDelayActive(camera)) shop->step = STEP_CAMERA;
    break;
  case STEP_CAMERA:
    if (camera) StartShopCameraAnime(shop, FieldOf(env), camera);
    shop->step = STEP_WAIT_CAMERA;
    break;
  case STEP_WAIT_CAMERA:
    if (camera && FieldCamera_IsAnimating(camera)) break;
    // The screen's state is reset just before its first update, so ShopUI_Update begins from state
    // 0.
    shop->ui.state = 0;
    setAlphaBlend_wrapper(FALSE);
    shop->step = STEP_SCREEN;
    break;
  case STEP_SCREEN:
    // Called again on each run until it returns nonzero; handOver is read only then, to pick the
    // lesson or the camera return.
    if (ShopUI_Update(System(env), &shop->ui, shop->kind, shop->number))
      shop->step = shop->ui.handOver ? STEP_LESSON : STEP_RETURN;
    break;
  case STEP_RETURN: {
    const u32 switches[RETURN_SWITCHES] = {};
    if (camera) FieldCameraAnm_SetReturnAnimation(camera, switches, SHOP_RETURN_FRAMES);
    shop->step = STEP_WAIT_RETURN;
    break;
  }
  case STEP_WAIT_RETURN:
    if (camera && FieldCamera_IsAnimating(camera)) break;
    if (camera) {
      // Undoes the setup once the return move has ended: binding, boundary use, delay and event
      // camera mode were all changed on the way in. Doing this earlier would disturb the running
      // animation.
      FieldCamera_ResetBind(camera);
      FieldCamera_SetUseBoundaryEnable(camera, shop->savedBoundary != 0);
      FieldCamera_EnableDelay(camera);
      FieldCameraAnm_EVCameraEnd(camera);
    }
    setAlphaBlend_wrapper(TRUE);
    shop->step = STEP_END;
    break;
  case STEP_LESSON: {
    MoveTutorSelectRecord record{};
    // The record points into the ShopWork, so the block must outlive the selection; it is freed
    // only in the final step, after the answers have been read.
    record.result = &shop->ui.chosen;
    record.slot = &shop->ui.chosenSlot;
    record.mask = LessonMask(env, shop->ui.lesson, shop->ui.tutorIndex);
    record.move = shop->ui.lesson;
    ScriptWork_CallEvent(FieldScriptEnv_GetScriptWork(env),
                         GameEvent_CreateOverlayDelegate(System(env), SELECT_OVERLAY, EventMoveTutorVoskSelect_Create,
                                                         &record));
    shop->step = STEP_LESSON_DONE;
    break;
  }
  case STEP_LESSON_DONE: {
    WriteWork(env, SHOP_WORK_LESSON, shop->ui.lesson);
    WriteWork(env, SHOP_WORK_LESSON_SLOT, shop->ui.chosenSlot);
    WriteWork(env, SHOP_WORK_LESSON_PRICE, (u16)shop->ui.price);
    // Tells three outcomes apart: 0 for no choice, 1 for a creature that cannot take the lesson, 2
    // for one that can. With mask 5, slot 2 gives 5 >> 2 = 1, low bit set, so 2; slot 1 gives 5 >>
    // 1 = 2, low bit clear, so 1. The slot < 8 test keeps the shift within the mask's eight bits.
    u16 answer = LESSON_NOT_CHOSEN;
    if (shop->ui.chosen)
      answer = shop->ui.chosenSlot < 8 && (LessonMask(env, shop->ui.lesson, shop->ui.tutorIndex) >> shop->ui.chosenSlot) & 1
                   ? LESSON_CHOSEN
                   : LESSON_CHOSEN_UNFIT;
    WriteWork(env, SHOP_WORK_LESSON_RESULT, answer);
    shop->step = STEP_END;
    break;
  }
  default:
    // STEP_END lands here. Clearing the slot along with the free keeps a later call from reaching
    // the released block.
    QJL_HeapFree(shop);
    *Slot(env) = nullptr;
    return 1;
  }
  return 0;
}

u32 Scrcmd_Shop_CallFriendlyShopBuy(VM *vm, FieldScriptEnv *env) {
  const u16 kind = ScriptReadAny(vm, env);
  // The second operand is read and dropped, because the script's read position must still move
  // past it.
  ScriptReadVar(vm, env);
  GameData *gd = FieldScriptEnv_GetGameData(env);
  SaveControl *save = GameData_GetSaveControl(gd);
  ShopWork *shop = (ShopWork *)QJL_HeapAlloc(SHOP_HEAP, sizeof(ShopWork), TRUE);
  *Slot(env) = shop;
  Field *field = FieldOf(env);
  MsgBGPrinter *printer = field ? Field_GetMsgBGSys(field) : nullptr;
  shop->ui.heapId = SHOP_SCREEN_HEAP;
  shop->ui.font = printer ? MsgBGPrinter_GetFont(printer) : nullptr;
  shop->ui.trainerCard = getTrainerCardData_wrapper(save);
  shop->ui.bag = GameData_GetBag(gd);
  shop->ui.records = GameData_GetRecords(gd);
  shop->ui.pointsBlock = GameData_GetBSubwayScoreData(gd);
  shop->ui.keyData = getKeyDataBlkAddress(save);
  shop->kind = (u8)kind;
  // Listed shops pass number 0 and are told apart by kind alone; a fixed shop uses its kind as its
  // number.
  shop->number = IsListedShop(kind) ? 0 : (u8)kind;
  // Tutor indexes run backwards: the last tutor kind gives 0 and the one before it gives 1.
  shop->ui.tutorIndex = IsTutorShop(kind) ? SHOP_KIND_TUTOR_LAST - kind : 0;
  if (!IsTutorShop(kind) && !IsPointsShop(kind)) GameBeacon_BroadcastShopping();
  // Installed after the slot is filled, since the routine treats an empty slot as a finished
  // visit.
  VM_SetNativeCallback(vm, ScriptNative_UpdateShopUI);
  return SCRCMD_WAIT;
}

} // namespace QZ_NS
