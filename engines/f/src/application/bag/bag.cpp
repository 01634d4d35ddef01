// The bag screen's frame: the record it reads and writes, its start and
// end, the saved list positions, and the state machine the list, the
// actions and the pocket switch fill.
#include <cstring>

#include "base/machine_mem.h"

#include "f/app_util.h"
#include "f/application.h"
#include "f/bag.h"
#include "f/bag_app.h"
#include "f/bag_context.h"
#include "f/bg_config.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/list_menu.h"
#include "f/player.h"
#include "f/save_data.h"
#include "f/screen_fade.h"
#include "f/services.h"
#include "f/sound_bgm.h"
#include "f/sprite_system.h"
#include "f/sprite_transfer.h"
#include "f/system.h"
#include "f/touch_screen.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"

#include "host/asset.h"

namespace QZ_NS {

QZ_MACHDATA ApplicationManagerTemplate gBagApplicationTemplate = {BagApplication_Init, BagApplication_Main,
                                                                  BagApplication_Exit, 0};
QZ_ASSET(QZ_GAME_CODE, "bag_gBagApplicationTemplate", gBagApplicationTemplate, "ptr*3,u32")

namespace {

enum : u32 {
  BAG_SOUND_SCENE = 51,
  TOUCH_SAMPLES = 4,
};

// Runs on each vertical blank with the app as its data, so bgConfig must exist before this is
// registered.
void BagVBlank(void *data) {
  BagApplication *app = (BagApplication *)data;
  Bg_RunScheduledUpdates(app->bgConfig);
  VramTransfer_Process();
  SpriteSystem_TransferOam();
}

// Each shown pocket from the bag cursor by its type; the current one the
// cursor's last pocket, the first shown one when none matches.
void RestoreCursor(BagApplication *app) {
  // Pocket 0 stays the choice when there is no cursor or its last pocket is not among the shown
  // ones.
  BagContext *c = app->context;
  c->shownPocket = 0;
  for (u32 i = 0; i < app->pocketCount; i++) {
    BagPocketView *p = &c->pockets[i];
    if (!c->cursor) {
      p->cursorPos = 1;
      p->scrollOffset = 0;
      continue;
    }
    u8 row = 0, scroll = 0;
    BagCursor_GetFieldPocketPosition(c->cursor, p->pocket, &row, &scroll);
    // Cursor rows count from 1 here, so a stored 0 is taken as the first row.
    p->cursorPos = row == 0 ? 1 : row;
    p->scrollOffset = scroll;
  }
  if (!c->cursor) return;
  const u16 last = BagCursor_GetFieldPocket(c->cursor);
  for (u32 i = 0; i < app->pocketCount; i++)
    if (c->pockets[i].pocket == last) {
      c->shownPocket = (u8)i;
      break;
    }
}

// The counterpart of RestoreCursor: writes each shown pocket's position back by pocket type,
// narrowed to u8, then the pocket on show. Without a cursor nothing is kept.
void SaveCursor(BagApplication *app) {
  BagContext *c = app->context;
  if (!c->cursor) return;
  for (u32 i = 0; i < app->pocketCount; i++) {
    const BagPocketView *p = &c->pockets[i];
    BagCursor_SetFieldPocketPosition(c->cursor, p->pocket, (u8)p->cursorPos, (u8)p->scrollOffset);
  }
  BagCursor_SetFieldPocket(c->cursor, c->pockets[c->shownPocket].pocket);
}

// Counting stops at the first view without items, so the filled views must sit together at the
// front; one behind a gap would not be shown.
u32 CountShownPockets(const BagContext *c) {
  u32 n = 0;
  while (n < BAG_CONTEXT_POCKET_VIEWS && c->pockets[n].items) n++;
  return n;
}

}  // namespace

// The state to enter once the fade-in ends. Modes without a list of their own share the plain list
// state.
u32 BagApp_ListState(const BagApplication *app) {
  switch (app->context->mode) {
    case BAG_MODE_SELL:
      return BAG_STATE_SELL_LIST;
    case BAG_MODE_GIVE:
      return BAG_STATE_GIVE_LIST;
    case BAG_MODE_GARDENING:
      return BAG_STATE_GARDENING_LIST;
    default:
      return BAG_STATE_LIST;
  }
}

// Leaves the outcome in the context, which came in as the manager's argument and is not part of
// the app's data. This only starts the fade; the state has to become BAG_STATE_FADE_OUT as well
// for BagApplication_Main to end the screen.
void BagApp_StartFadeOut(BagApplication *app, u16 exitCode, u16 item) {
  app->context->exitCode = exitCode;
  app->context->item = item;
  App_StartScreenFade(1, HEAP_BAG);
}

// Reads the pocket on show; a pocket without slots or a slot past its capacity gives 0. A which of
// 0 asks for the item, any other value for the quantity.
u16 BagInterface_GetItemSlotParam(BagApplication *app, u32 slot, u32 which) {
  const BagItem *slots = BagApp_CurrentSlots(app);
  if (!slots || slot >= BagApp_PocketCapacity(BagApp_CurrentPocketType(app))) return 0;
  return which == 0 ? slots[slot].item : slots[slot].quantity;
}

BagItem *BagApp_CurrentSlots(const BagApplication *app) { return app->context->pockets[app->context->shownPocket].items; }

u32 BagApp_CurrentPocketType(const BagApplication *app) {
  return app->context->pockets[app->context->shownPocket].pocket;
}

int BagApplication_Init(ApplicationManager *manager, int *) {
  GXLayers_ClearForApplication();
  G2_BlendNone();
  G2S_BlendNone();
  // The heap has to come first, as the app record and the background config are both allocated
  // from it.
  Heap_Create(3, HEAP_BAG, BAG_HEAP_SIZE);
  BagApplication *app = (BagApplication *)ApplicationManager_NewData(manager, sizeof(BagApplication), HEAP_BAG);
  std::memset(app, 0, sizeof *app);
  app->context = (BagContext *)ApplicationManager_Args(manager);
  SaveData *save = app->context->saveData;
  app->bag = SaveData_GetBag(save);
  app->trainerInfo = (TrainerInfo *)SaveData_GetTrainerInfo(save);
  app->options = SaveData_GetOptions(save);
  app->bgConfig = BgConfig_New(HEAP_BAG);
  app->gender = (u8)TrainerInfo_Gender(app->trainerInfo);
  StartScreenFade(SCREEN_FADE_MODE_BOTH, 3, 3, COLOR_BLACK, 6, 1, HEAP_BAG);
  SetAutorepeat(3, 8);
  // RestoreCursor loops over pocketCount, so the count is taken before it, and the pocket on show
  // is settled before the list is built from it.
  app->pocketCount = (u8)CountShownPockets(app->context);
  RestoreCursor(app);
  BagUI_SetUpGraphics(app);
  EnableTouchPad();
  InitializeTouchPad(TOUCH_SAMPLES);
  BagApp_BuildList(app, TRUE);
  BagUI_InitSprites(app);
  BagApp_CreateListMenu(app);
  // The comparison relies on the order of the mode values: the berry mode and those after it get
  // the count box.
  if (app->context->mode >= BAG_MODE_TREAT_BERRY) BagUI_DrawSkaskandCountMsgBox(app);
  // Registered only now that the graphics, sprites and list are set up, since the callback uses
  // them from the next blank on.
  SetVBlankCallback(BagVBlank, app);
  Sound_SetSceneAndPlayBGM(BAG_SOUND_SCENE, 0, 0);
  return 1;
}

// Runs one step per call. The two fade states are handled here and just wait; any other state goes
// to BagApp_RunState, whose return value becomes the next state. It returns 0 to go on and 1 when
// the fade-out is done, and that last call skips the button and sprite animation.
int BagApplication_Main(ApplicationManager *manager, int *state) {
  BagApplication *app = (BagApplication *)ApplicationManager_Data(manager);
  switch (*state) {
    case BAG_STATE_FADE_IN:
      if (IsScreenFadeDone()) *state = (int)BagApp_ListState(app);
      break;
    case BAG_STATE_FADE_OUT:
      if (IsScreenFadeDone()) return 1;
      break;
    default:
      *state = (int)BagApp_RunState(app, (u32)*state);
      break;
  }
  BagApp_StepDialButton(app);
  BagUI_TickBtnShockwaveAnim(app);
  BagUI_TickSpriteAnimations(app);
  return 0;
}

int BagApplication_Exit(ApplicationManager *manager, int *) {
  BagApplication *app = (BagApplication *)ApplicationManager_Data(manager);
  BagUI_FreeSprites(app);
  BagApp_FreeList(app);
  // Positions are read through the app and its context, so they must be saved before the app's
  // data is freed below.
  SaveCursor(app);
  DisableTouchPad();
  BagUI_FreeGraphics(app);
  ApplicationManager_FreeData(manager);
  SetVBlankCallback(nullptr, nullptr);
  // The heap goes after everything allocated from it has been released.
  Heap_Destroy(HEAP_BAG);
  SetAutorepeat(4, 8);
  return 1;
}

}  // namespace QZ_NS
