// The link battle screens' task: the step machine every mode shares, its
// set-up, waits, fade-out and teardown, and the partner preview, whose
// partner's three panels slide in beside the player's own.
#include "f/link_battle_screen.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/g3.h"
#include "host/asset.h"
#include "gx/gx_vram.h"
#include "os/os_irq.h"

#include "f/app_util.h"
#include "f/bag.h"
#include "f/battle_main.h"
#include "f/battle_recording.h"
#include "f/bg_config.h"
#include "f/field_battle_dto.h"
#include "f/g3d_pipeline.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/item.h"
#include "f/menu.h"
#include "f/message_bank.h"
#include "f/palette.h"
#include "f/party.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/screen_fade.h"
#include "f/sound_effects.h"
#include "f/sprite_system.h"
#include "f/sprite_transfer.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "f/trainer_data.h"
#include "f/voskel.h"
#include "f/voskel_icon.h"
#include "f/voskel_summary.h"
#include "f/voskel_traits.h"
#include "f/window_frame.h"

namespace QZ_NS {

// Filled from the ROM: the main layers of the preview (0-3) and of the VS
// picture (4-7), and the graphics modes.
QZ_MACHDATA static BgTemplate sLayerTemplates[8];
QZ_ASSET(QZ_GAME_CODE, "link_battle_screen_sLayerTemplates", sLayerTemplates, "s32*2,u32*2,u8*8,u32")
QZ_MACHDATA static GraphicsModes sGraphicsModes;
QZ_ASSET(QZ_GAME_CODE, "link_battle_screen_sGraphicsModes", sGraphicsModes, "u32*4")

namespace {

enum : u32 {
  STEP_STAY = 0,
  STEP_NEXT = 1,
  STEP_NEXT_NOW = 2,
};

constexpr u32 kTaskPriority = 100, kMainBgPaletteBytes = 512;
// The battle recording's key item.
constexpr u16 kRecordingItem = 465;
// The slide: its sound, 16 frames of 8 pixels, between waits of 32 and 64.
constexpr u16 kSlideSound = 1817;
constexpr u8 kSlideFrames = 16, kSlidePixels = 8, kPreviewFirstWait = 32, kPreviewLastWait = 64;
// A status mark of 7 is no condition.
constexpr u32 kMarkNone = 7;
constexpr u8 kTrioPanels = 3, kPlanesBg123 = 0x0E, kPlaneObj = 0x10;

QZ_MACHDATA LinkBattleScreenStep sPreviewSteps[] = {ov10_0221FBFC, ov10_0221FE10, ov10_022209E0, ov10_0221FE10,
                                              ov10_02220A34};
QZ_MACHDATA LinkBattleScreenStep sIntroSteps[] = {ov10_0221FC78, ov10_0221FE10, ov10_0221FE48, ov10_02220014,
                                            ov10_02220228};
QZ_MACHDATA LinkBattleScreenStep sDrawnSteps[] = {ov10_0221FD00, ov10_0221FE10, ov10_0221FE48, ov10_02220014,
                                            ov10_022205F4, ov10_02220604, ov10_0221FE10, ov10_022206D8,
                                            ov10_0221FE10, ov10_02220700, ov10_0221FE10, ov10_022208B0,
                                            ov10_02220A34};
QZ_MACHDATA LinkBattleScreenStep sDecidedSteps[] = {
    ov10_0221FD00, ov10_0221FE10, ov10_0221FE48, ov10_02220014, ov10_02220350, ov10_0221FE10, ov10_02220360,
    ov10_022203A0, ov10_022205F4, ov10_02220604, ov10_0221FE10, ov10_02220698, ov10_0221FE10, ov10_0222094C,
    ov10_0221FE10, ov10_02220700, ov10_0221FE10, ov10_022208B0, ov10_02220A34};

template <size_t N>
static void UseSteps(LinkBattleScreen *screen, const LinkBattleScreenStep (&steps)[N]) {
  screen->steps = steps;
  screen->stepCount = (u8)N;
}

void VBlank(void *data) {
  auto *screen = (LinkBattleScreen *)data;
  if (screen->bgConfig) Bg_RunScheduledUpdates(screen->bgConfig);
  if (screen->palette) PaletteData_CommitFadedBuffers(screen->palette);
  VramTransfer_Process();
  SpriteSystem_TransferOam();
  OS_SetIrqCheckFlag(OS_IE_V_BLANK);
}

// The hardware the screens start from: nothing blended, no callbacks,
// every layer hidden and the main backgrounds' memory cleared.
void CommonSetUp(LinkBattleScreen *screen) {
  BattleIntroDisplay *args = screen->args;
  GXLayers_ClearForApplication();
  const GXBanks banks = {GX_VRAM_A, GX_VRAM_NONE, GX_VRAM_H,          GX_VRAM_NONE,         GX_VRAM_E,
                         GX_VRAM_NONE, GX_VRAM_I, GX_VRAM_NONE, GX_VRAM_B | GX_VRAM_C, GX_VRAM_F | GX_VRAM_G};
  GXLayers_SetBanks(&banks);
  screen->bgConfig = BgConfig_New(args->heapId);
  screen->palette = PaletteData_New(args->heapId);
  PaletteData_AllocBuffer(screen->palette, PLTTBUF_MAIN_BG, kMainBgPaletteBytes, args->heapId);
  Bg_MaskPalette(BG_LAYER_SUB_0, 0);
  screen->waitFrames = 8, screen->counter = 0, screen->stepIndex = 0;
  switch (args->mode) {
    case BATTLE_INTRO_PARTNER: UseSteps(screen, sPreviewSteps); break;
    case BATTLE_INTRO_TRAINER: UseSteps(screen, sIntroSteps); break;
    default:
      if (args->result == BATTLE_RESULT_DRAW) UseSteps(screen, sDrawnSteps);
      else UseSteps(screen, sDecidedSteps);
      ov10_022227A4(screen);
      break;
  }
  screen->mainState = LINK_SCREEN_STEPPING;
}

// Once the fade has ended: everything the screen made is freed, the
// record is marked done and the task ends with its context.
BOOL Teardown(SysTask *task, LinkBattleScreen *screen) {
  if (!IsScreenFadeDone()) return FALSE;
  SetVBlankCallback(nullptr, nullptr);
  if (screen->waitDial) DestroyWaitDial(screen->waitDial);
  if (screen->yesNo) Menu_DestroyForExit(screen->yesNo, screen->args->heapId);
  for (Window *w : {&screen->messageWindow, &screen->questionWindow})
    if (Window_IsInUse(w)) Window_Remove(w);
  if (screen->string) String_Free(screen->string);
  if (screen->strTemplate) StringTemplate_Free(screen->strTemplate);
  if (screen->messages) MessageLoader_Free(screen->messages);
  GXLayers_EngineAToggleLayers(kPlanesBg123 | kPlaneObj, FALSE);
  if (screen->bgConfig) {
    for (u8 layer : {3, 2, 1, 0})
      if (Bg_GetTilemapBuffer(screen->bgConfig, layer)) Bg_FreeTilemapBuffer(screen->bgConfig, layer);
    Heap_Free(screen->bgConfig);
  }
  if (screen->palette) {
    PaletteData_FreeBuffer(screen->palette, PLTTBUF_MAIN_BG);
    PaletteData_Free(screen->palette);
  }
  screen->args->done = 1;
  SysTask_Done(task);
  Heap_Free(screen);
  return TRUE;
}

void Task(SysTask *task, void *data) {
  auto *screen = (LinkBattleScreen *)data;
  switch (screen->mainState) {
    case LINK_SCREEN_SETUP: CommonSetUp(screen); break;
    case LINK_SCREEN_STEPPING:
      for (;;) {
        if (screen->stepIndex >= screen->stepCount) break;
        const u32 r = screen->steps[screen->stepIndex](screen);
        if (r == STEP_STAY) break;
        screen->stepIndex++;
        if (r != STEP_NEXT_NOW) break;
      }
      if (screen->args->mode == BATTLE_INTRO_RESULT) ov10_0221F930(screen);
      break;
    default:
      if (Teardown(task, screen)) return;
      break;
  }
  if (screen->args->mode != BATTLE_INTRO_PARTNER) G3_RequestSwapBuffers(1, 0);
}

// The half of layers 1 and 2 the partner's side slides into: the left 16
// columns when the partner's panels are on the left.
u32 SlidingColumn(const LinkBattleScreen *screen) {
  return screen->args->flag ? 0 : LINK_SCREEN_PANEL_COLUMNS;
}

void SaveSlidingHalf(LinkBattleScreen *screen) {
  if (!screen->bgConfig) return;
  const u32 first = SlidingColumn(screen);
  for (u32 l = 0; l < 2; l++) {
    auto *map = (u16 *)Bg_GetTilemapBuffer(screen->bgConfig, (u8)(BG_LAYER_MAIN_0 + 1 + l));
    if (!map) continue;
    for (u32 row = 0; row < LINK_SCREEN_ROWS; row++) {
      u16 *line = map + row * 32 + first;
      std::memcpy(screen->savedHalf[l][row], line, sizeof screen->savedHalf[l][row]);
      std::memset(line, 0, sizeof screen->savedHalf[l][row]);
    }
    Bg_ScheduleTilemapTransfer(screen->bgConfig, (u8)(BG_LAYER_MAIN_0 + 1 + l));
  }
}

// n columns of the saved half back on screen: from the left its rightmost
// n at the screen's edge, from the right its leftmost n.
void RestoreColumns(LinkBattleScreen *screen, u32 n) {
  if (!screen->bgConfig) return;
  for (u32 l = 0; l < 2; l++) {
    auto *map = (u16 *)Bg_GetTilemapBuffer(screen->bgConfig, (u8)(BG_LAYER_MAIN_0 + 1 + l));
    if (!map) continue;
    for (u32 row = 0; row < LINK_SCREEN_ROWS; row++) {
      if (screen->args->flag)
        std::memcpy(map + row * 32, &screen->savedHalf[l][row][LINK_SCREEN_PANEL_COLUMNS - n], n * sizeof(u16));
      else
        std::memcpy(map + row * 32 + 32 - n, screen->savedHalf[l][row], n * sizeof(u16));
    }
    Bg_ScheduleTilemapTransfer(screen->bgConfig, (u8)(BG_LAYER_MAIN_0 + 1 + l));
  }
}

void FillPanel(LinkPanelInfo *panel, Voskel *v) {
  panel->species = (u16)Voskel_GetValue(v, VOSKEL_VALUE_SPECIES, nullptr);
  panel->iconMember = (s32)Voskel_IconSpriteIndex(v);
  if (!panel->species) return;
  panel->curHP = (u16)Voskel_GetValue(v, VOSKEL_VALUE_CURRENT_HP, nullptr);
  panel->maxHP = (u16)Voskel_GetValue(v, VOSKEL_VALUE_MAX_HP, nullptr);
  panel->heldItem = (u16)Voskel_GetValue(v, VOSKEL_VALUE_HELD_ITEM, nullptr);
  panel->level = (u8)Voskel_GetValue(v, VOSKEL_VALUE_LEVEL, nullptr);
  panel->gender = Voskel_GetGender(v);
  panel->hideGender = Voskel_GetValue(v, VOSKEL_VALUE_SHOWS_GENDER, nullptr) == 1 ? 0 : 1;
  panel->isEgg = (u8)Voskel_GetValue(v, VOSKEL_VALUE_IS_EGG, nullptr);
  panel->capsule = (u8)Voskel_GetValue(v, VOSKEL_VALUE_BALL_CAPSULE_ID, nullptr);
  panel->form = (u8)Voskel_GetValue(v, VOSKEL_VALUE_FORM, nullptr);
  panel->statusMark = (s32)VoskelSummaryScreen_StatusIconAnimIdx(v);
}

}  // namespace

void LinkBattleScreen_InitLayer(LinkBattleScreen *screen, u8 layer, BOOL bg0Is3D) {
  if (!screen->bgConfig || layer > 3) return;
  GraphicsModes modes = sGraphicsModes;
  modes.bg0Is3D = bg0Is3D;
  SetAllGraphicsModes(&modes);
  const u32 set = screen->args->mode == BATTLE_INTRO_PARTNER ? 0 : 4;
  Bg_InitFromTemplate(screen->bgConfig, layer, &sLayerTemplates[set + layer], BG_KIND_TEXT);
  Bg_ClearTilemap(screen->bgConfig, layer);
}

void ov10_0221F800(BattleIntroDisplay *args) {
  auto *screen = (LinkBattleScreen *)Heap_Alloc(args->heapId, sizeof(LinkBattleScreen));
  if (!screen) {
    // Nothing to show with: the battle goes on without the screen.
    args->done = 1;
    return;
  }
  std::memset(screen, 0, sizeof *screen);
  screen->args = args;
  screen->mainState = LINK_SCREEN_SETUP;
  screen->recordingAllowed = sub_0202FAC0();
  if (screen->recordingAllowed && args->battleSetup && args->battleSetup->saveData)
    screen->recordingAllowed =
        Bag_CanRemoveItem(SaveData_GetBag(args->battleSetup->saveData), kRecordingItem, 1, args->heapId);
  if (!SysTask_Start(Task, screen, kTaskPriority)) {
    Heap_Free(screen);
    args->done = 1;
  }
}

u32 ov10_0221FE10(LinkBattleScreen *screen) {
  if (!IsScreenFadeDone()) return STEP_STAY;
  if (screen->counter == screen->waitFrames) {
    screen->counter = 0;
    return STEP_NEXT;
  }
  screen->counter++;
  return STEP_STAY;
}

u32 ov10_02220A34(LinkBattleScreen *screen) {
  App_StartScreenFade(TRUE, screen->args->heapId);
  screen->mainState = LINK_SCREEN_TEARDOWN;
  return STEP_NEXT;
}

u32 ov10_02221E84(const LinkPanelInfo *panel) {
  if (panel->curHP == 0) return 0;
  if (panel->statusMark != (s32)kMarkNone && panel->statusMark != 0) return 5;
  switch (HealthBar_Color(panel->curHP, panel->maxHP, 48)) {
    case 4: return 1;
    case 3: return 2;
    case 2: return 3;
    case 1: return 4;
    default: return 0;
  }
}

void ov10_02221D14(LinkBattleScreen *screen) {
  std::memset(screen->panels, 0, sizeof screen->panels);
  for (u32 half = 0; half < 2; half++) {
    Party *party = screen->args->parties[half * 2];
    const u32 count = party ? Party_GetCurrentCount(party) : 0;
    for (u32 slot = 0; slot < kTrioPanels; slot++) {
      LinkPanelInfo *panel = &screen->panels[half * kTrioPanels + slot];
      if (slot < count) FillPanel(panel, Party_GetVoskelBySlotIndex(party, (s32)slot));
      if (!panel->species) panel->statusMark = (s32)kMarkNone;
    }
  }
}

u32 ov10_0221FBFC(LinkBattleScreen *screen) {
  switch (screen->counter) {
    case 0:
      for (u8 layer = 1; layer <= 3; layer++) LinkBattleScreen_InitLayer(screen, layer, FALSE);
      GXLayers_EngineAToggleLayers(kPlanesBg123, TRUE);
      screen->counter++;
      return STEP_STAY;
    case 1:
      ov10_02221D14(screen);
      screen->counter++;
      return STEP_STAY;
    default:
      screen->counter = 0;
      screen->waitFrames = kPreviewFirstWait;
      SaveSlidingHalf(screen);
      screen->trioOffset = (s16)(screen->args->flag ? -kSlidePixels * kSlideFrames : kSlidePixels * kSlideFrames);
      NetworkIcon_Init();
      App_StartScreenFade(FALSE, screen->args->heapId);
      SetVBlankCallback(VBlank, screen);
      return STEP_NEXT;
  }
}

u32 ov10_022209E0(LinkBattleScreen *screen) {
  if (screen->counter == 0) Sound_PlayEffect(kSlideSound);
  if (screen->counter++ < kSlideFrames) {
    const s32 n = screen->counter;
    const s32 away = kSlidePixels * (kSlideFrames - n);
    screen->trioOffset = (s16)(screen->args->flag ? -away : away);
    RestoreColumns(screen, (u32)n);
    return STEP_STAY;
  }
  screen->counter = 0;
  screen->waitFrames = kPreviewLastWait;
  return STEP_NEXT;
}

}  // namespace QZ_NS
