// A stat change shown on one battler's picture only: a scrolling pattern
// on layer 2, seen through the window a copy of the battler cuts, blended
// over it, held and faded out. The four kinds differ only in the scroll.
#include <cstdio>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "f/battle_anim_funcs.h"
#include "f/battle_anim_system.h"
#include "f/battle_anim_task.h"
#include "f/battle_anim_util.h"
#include "f/bg_config.h"
#include "f/graphics.h"
#include "f/palette.h"
#include "f/sprite_system.h"
#include "f/sys_task.h"

namespace QZ_NS {

namespace {

enum : u32 { kStatKinds = 4, kPatternLayer = 2, kStatArchive = 7, kHoldFrames = 20, kPatternColours = 128 };

}  // namespace

// Per kind: the pattern's tiles, palette and tilemap members, and a value
// the animation does not read.
QZ_MACHDATA static u32 sStatChangeVarcMemberTable[kStatKinds][4];
QZ_ASSET(QZ_GAME_CODE, "battle_anim_stat_change_sStatChangeVarcMemberTable", sStatChangeVarcMemberTable, "u32")

namespace {

using namespace anim_task;

// The context takes its own copy of this. There ev1, ev2 and the offsets change as the task runs,
// so the caller's config stays as it was.
struct StatChangeConfig {
  s32 archiveID;
  s32 kind;
  s32 onDefender;
  s16 stepX, stepY;
  s16 offsetX, offsetY;
  u16 ev1, ev2;
};

struct StatChangeContext {
  StatChangeConfig config;
  BattleAnimCommonData common;
  ManagedSprite *copies[3];
  u8 holdFrames;
};

void StatChangeConfig_Init(BattleAnimSystem *system, StatChangeConfig *config) {
  config->archiveID = kStatArchive;
  config->kind = BattleAnimSystem_GetScriptVar(system, 0);
  config->onDefender = BattleAnimSystem_GetScriptVar(system, 1);
}
void StatChangeConfig_SetStepSize(StatChangeConfig *config, s16 x, s16 y) { config->stepX = x, config->stepY = y; }
void StatChangeConfig_SetInitAlpha(StatChangeConfig *config, u16 ev1, u16 ev2) { config->ev1 = ev1, config->ev2 = ev2; }

void StatChangeContext_LoadBg(StatChangeContext *c, u32 layer) {
  BattleAnimSystem *system = c->common.system;
  BgConfig *bg = c->common.bgConfig;
  Bg_SetPriority((u8)layer, (u8)BattleAnimSystem_GetBgPriority(system, 3));
  if (!bg) return;
  const u32 *row = sStatChangeVarcMemberTable[c->config.kind];
  const u32 heap = BattleAnimSystem_GetHeapID(system), archive = (u32)c->config.archiveID;
  Graphics_LoadTilesToBgLayer(archive, row[0], bg, layer, 0, 0, TRUE, heap);
  if (c->common.paletteData)
    PaletteData_LoadBufferFromFileStart(c->common.paletteData, archive, row[1], heap, 0, 32, kPatternColours);
  // The clear has to come before the tilemap load, or it would wipe the map just loaded.
  Bg_ClearTilemap(bg, (u8)layer);
  Graphics_LoadTilemapToBgLayer(archive, row[2], bg, layer, 0, 0, TRUE, heap);
}

// The windows off and the layer's scroll back; what the task leaves.
void StatChangeRestore(StatChangeContext *c) {
  G2_SetWndOutsidePlane(31, FALSE);
  G2_SetWndOBJInsidePlane(31, FALSE);
  if (c->common.bgConfig) {
    Bg_SetOffset(c->common.bgConfig, kPatternLayer, BG_OP_SET_X, 0);
    Bg_SetOffset(c->common.bgConfig, kPatternLayer, BG_OP_SET_Y, 0);
  }
  GX_SetVisibleWnd(0);
}

// Release callback registered with the task. It is also called directly when the task can't start,
// since the window registers are already set by then.
void StatChangeFree(void *param) {
  StatChangeRestore((StatChangeContext *)param);
  BattleAnimUtil_Free(param);
}

// States 0 to 3 load, blend, hold and fade, and each goes on to the scroll and drawing below the
// switch; state 4 cleans up and returns. Starting from weights 12 and 4, the first four states
// take 1 + 1 + 22 + 12 = 36 calls.
void BattleAnimTask_StatChange(SysTask *task, void *param) {
  auto *c = (StatChangeContext *)param;
  StatChangeConfig &k = c->config;
  switch (c->common.state) {
    case 0:
      StatChangeContext_LoadBg(c, kPatternLayer);
      c->common.state = 1;
      break;
    case 1:
      // 4 is the bit of layer 2, the upper picture; 57 = 1 + 8 + 16 + 32 is layers 0 and 3, the
      // sprites and the backdrop beneath it.
      G2_SetBlendAlpha(4, 57, k.ev1, k.ev2);
      c->common.state = 2;
      break;
    case 2:
      // The count goes from 0 to 21 in 21 calls, and the 22nd changes the state.
      if (c->holdFrames <= kHoldFrames) c->holdFrames++;
      else c->common.state = 3;
      break;
    case 3:
      // Each weight stops at its limit: 12 and 4 become 11 and 5, then reach 0 and 16 on the
      // twelfth call. The end test waits for both.
      if (k.ev1 > 0) k.ev1--;
      if (k.ev2 < 16) k.ev2++;
      if (k.ev1 == 0 && k.ev2 == 16) {
        if (c->common.bgConfig) Bg_ClearTilemap(c->common.bgConfig, kPatternLayer);
        for (ManagedSprite *copy : c->copies) ManagedSprite_SetDrawFlag(copy, FALSE);
        c->common.state = 4;
      }
      G2_ChangeBlendAlpha(k.ev1, k.ev2);
      break;
    default:
      // The record goes to BattleAnimFuncs_EndTask, so the return must skip the code below the
      // switch, which still uses c.
      StatChangeRestore(c);
      BattleAnimFuncs_EndTask(c->common.system, task, c);
      return;
  }
  k.offsetX = (s16)(k.offsetX + k.stepX), k.offsetY = (s16)(k.offsetY + k.stepY);
  if (c->common.bgConfig) {
    Bg_SetOffset(c->common.bgConfig, kPatternLayer, BG_OP_SET_X, k.offsetX);
    Bg_SetOffset(c->common.bgConfig, kPatternLayer, BG_OP_SET_Y, k.offsetY);
  }
  for (ManagedSprite *copy : c->copies) ManagedSprite_TickFrame(copy);
  if (c->common.copySpriteManager) SpriteSystem_DrawSprites(c->common.copySpriteManager);
}

SysTask *BattleAnimScriptFunc_StatChangeCommon(BattleAnimSystem *system, const StatChangeConfig *config) {
  // The kind picks a row of the table: one past it starts nothing.
  if (config->kind < 0 || config->kind >= (s32)kStatKinds) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": battle animation: stat change pattern %d is not one of the %u\n",
                 (int)config->kind, (unsigned)kStatKinds);
    return nullptr;
  }
  // All three copies are fetched before the record is allocated or a register changed, so a
  // missing one leaves nothing to undo.
  ManagedSprite *copies[3];
  for (u32 i = 0; i < 3; i++)
    if (!(copies[i] = BattleAnimSystem_GetVoskelSprite(system, i))) return nullptr;
  auto *c = NewRecord<StatChangeContext>(system);
  if (!c) return nullptr;
  *c = {};
  BattleAnimSystem_GetCommonData(system, &c->common);
  c->config = *config;
  for (u32 i = 0; i < 3; i++) c->copies[i] = copies[i];
  ManagedSprite_SetExplicitPriority(copies[0], 2);
  ManagedSprite_SetExplicitPriority(copies[1], 2);
  const u32 target = config->onDefender ? BattleAnimSystem_GetDefender(system) : BattleAnimSystem_GetAttacker(system);
  const u8 type = BattleAnimUtil_GetBattlerType(system, target);
  // In a contest the third copy is hidden whatever the battler type, and the other two take a
  // priority from the system in place of the 2 set above.
  if (BattleAnimSystem_IsContest(system)) {
    ManagedSprite_SetDrawFlag(copies[2], FALSE);
    const u8 base = (u8)BattleAnimSystem_GetBgPriority(system, 2);
    ManagedSprite_SetExplicitPriority(copies[0], base);
    ManagedSprite_SetExplicitPriority(copies[1], base);
  } else if (type == 0 || type == 1) {
    ManagedSprite_SetDrawFlag(copies[2], FALSE);
  } else if (type == 3 || type == 4) {
    // Lower numbers are drawn in front, so 3 puts this copy behind the other two at 2, and the 1
    // used for types 2 and 5 puts it before them.
    ManagedSprite_SetExplicitPriority(copies[2], 3);
  } else if (type == 2 || type == 5) {
    ManagedSprite_SetExplicitPriority(copies[2], 1);
  }
  // 22 = 2 + 4 + 16 shows layers 1 and 2 and the sprites inside the window; 27 is all planes but
  // layer 2, so the pattern is cut off outside it.
  G2_SetWndOBJInsidePlane(22, TRUE);
  G2_SetWndOutsidePlane(27, TRUE);
  GX_SetVisibleWnd(4);
  // In this mode the sprite's opaque pixels are not drawn but form the object window, the one that
  // mask 4 turned on above.
  ManagedSprite_SetExplicitOamMode(copies[1], GX_OAM_MODE_OBJWND);
  c->config.offsetX = c->config.offsetY = 0;
  SysTask *task = BattleAnimSystem_StartAnimTask(system, BattleAnimTask_StatChange, c);
  if (!task) {
    StatChangeFree(c);
    return nullptr;
  }
  BattleAnimSystem_SetTaskRelease(system, task, StatChangeFree);
  return task;
}

SysTask *StatChange(BattleAnimSystem *system, s16 stepY) {
  StatChangeConfig config = {};
  StatChangeConfig_Init(system, &config);
  StatChangeConfig_SetStepSize(&config, 0, stepY);
  StatChangeConfig_SetInitAlpha(&config, 12, 4);
  return BattleAnimScriptFunc_StatChangeCommon(system, &config);
}

}  // namespace

// Raising the vertical scroll moves the picture up, so 3 drifts upwards and -3 and -6 downwards,
// the last twice as fast. Which pattern appears comes from script variable 0, not from the
// function called: Up and Heal make the same call.
SysTask *BattleAnimScriptFunc_StatChangeUp(BattleAnimSystem *system) { return StatChange(system, 3); }
SysTask *BattleAnimScriptFunc_StatChangeDown(BattleAnimSystem *system) { return StatChange(system, -3); }
SysTask *BattleAnimScriptFunc_StatChangeHeal(BattleAnimSystem *system) { return StatChange(system, 3); }
SysTask *BattleAnimScriptFunc_StatChangeMetal(BattleAnimSystem *system) { return StatChange(system, -6); }

}  // namespace QZ_NS
