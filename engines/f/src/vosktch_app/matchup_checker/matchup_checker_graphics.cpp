// The matchup checker's screen: the two creature icons, the check button,
// and the two indicators and result sprite that a small command list moves
// for the level the check gave.
#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/graphics.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/matchup_checker.h"
#include "f/species_data.h"
#include "f/voskel_icon.h"
#include "f/vosktch_app_frame.h"
#include "f/vosktch_graphics.h"
#include "f/vosktch_system.h"

namespace QZ_NS {

namespace {

// Only Task_FreeBackground and Task_RunMatchupAnimation can need more than one run. The others
// finish their work and call EndTask in the same run.
void Task_DrawBackground(SysTask *, void *param);
void Task_FreeBackground(SysTask *, void *param);
void Task_PressButton(SysTask *, void *param);
void Task_ReleaseButton(SysTask *, void *param);
void Task_UpdateLeftVrenIcon(SysTask *, void *param);
void Task_UpdateRightVrenIcon(SysTask *, void *param);
void Task_RunMatchupAnimation(SysTask *, void *param);

}  // namespace

// Ids, the layer, the six sprite records and the four command lists come
// from the ROM; a list that fills its words without an end stops there.
QZ_MACHDATA static VosktchTaskTemplate sMatchupCheckerTasks[8] = {
    {VOSKTCH_TASK_END, Task_DrawBackground, 0},     {VOSKTCH_TASK_END, Task_FreeBackground, 0},
    {VOSKTCH_TASK_END, Task_PressButton, 0},        {VOSKTCH_TASK_END, Task_ReleaseButton, 0},
    {VOSKTCH_TASK_END, Task_UpdateLeftVrenIcon, 0}, {VOSKTCH_TASK_END, Task_UpdateRightVrenIcon, 0},
    {VOSKTCH_TASK_END, Task_RunMatchupAnimation, 0}, {VOSKTCH_TASK_END, nullptr, 0}};
QZ_ASSET(QZ_GAME_CODE, "matchup_checker_graphics_sMatchupCheckerTasks", sMatchupCheckerTasks, "u32,ptr,u32")
QZ_MACHDATA static BgTemplate bgTemplate;
QZ_ASSET(QZ_GAME_CODE, "matchup_checker_graphics_Task_DrawBackground.bgTemplate", bgTemplate, "s32*2,u32*2,u8*8,u32")
QZ_MACHDATA static VosktchAnimationAnimData sAnimData[MATCHUP_CHECKER_SPRITES];
QZ_ASSET(QZ_GAME_CODE, "matchup_checker_graphics_SetupSprites.sAnimData", sAnimData, "s32*2,u16,u8*6")
QZ_MACHDATA static s32 sCommandsMaxCompatibility[MATCHUP_CHECKER_COMMAND_WORDS];
QZ_ASSET(QZ_GAME_CODE, "matchup_checker_graphics_sCommandsMaxCompatibility", sCommandsMaxCompatibility, "s32")
QZ_MACHDATA static s32 sCommandsMedCompatibility[MATCHUP_CHECKER_COMMAND_WORDS];
QZ_ASSET(QZ_GAME_CODE, "matchup_checker_graphics_sCommandsMedCompatibility", sCommandsMedCompatibility, "s32")
QZ_MACHDATA static s32 sCommandsLowCompatibility[MATCHUP_CHECKER_COMMAND_WORDS];
QZ_ASSET(QZ_GAME_CODE, "matchup_checker_graphics_sCommandsLowCompatibility", sCommandsLowCompatibility, "s32")
QZ_MACHDATA static s32 sCommandsIncompatible[MATCHUP_CHECKER_COMMAND_WORDS];
QZ_ASSET(QZ_GAME_CODE, "matchup_checker_graphics_sCommandsIncompatible", sCommandsIncompatible, "s32")

namespace {

using Graphics = VosktchMatchupCheckerGraphics;

// The two icon sequences count within the icon sprite data and the rest within the main sprite
// data, which is why 5 can stand for both a mirrored icon and the left indicator.
enum : u32 {
  MEMBER_ICON_CELLS = 5,
  MEMBER_ICON_ANIMS = 6,
  MEMBER_TILEMAP = 70,
  MEMBER_TILES = 71,
  MEMBER_CELLS = 72,
  MEMBER_ANIMS = 73,
  MEMBER_SPRITE_TILES = 74,
  TILE_BYTES = 32,
  ICON_CHARACTERS = 16,
  SPECIES_NO_TURN = 28,
  SEQUENCE_ICON = 4,
  SEQUENCE_ICON_MIRRORED = 5,
  SEQUENCE_LEFT_INDICATOR = 5,
  SEQUENCE_RIGHT_INDICATOR = 6,
  SEQUENCE_RELEASED = 9,
  SEQUENCE_PRESSED = 10,
  LEFT_X = 48,
  RIGHT_X = 176,
  INDICATOR_Y = 88,
  SE_PRESS = 1641,
  // commands
  COMMAND_END = (u32)-1,
  // Commands are negative words in the s32 lists. They are compared as u32, so -2 in a list
  // matches 0xFFFFFFFE here.
  COMMAND_TOGETHER = (u32)-2,
  COMMAND_APART = (u32)-3,
  COMMAND_WAIT = (u32)-4,
  COMMAND_SOUND = (u32)-5,
  COMMAND_SWAP_LOOKS = (u32)-6,
  COMMAND_SPRITE = (u32)-7,
};

// Each level's list and the result sprite's look, best first.
const s32 *CommandList(u32 level) {
  switch (level) {
    case 0: return sCommandsMaxCompatibility;
    case 1: return sCommandsMedCompatibility;
    case 2: return sCommandsLowCompatibility;
    default: return sCommandsIncompatible;
  }
}
// Indexed by level: the best, 0, shows sequence 3 and the last, 3, shows sequence 0, the look that
// ResetIndicatorPositions also gives.
constexpr u8 kResultSequences[MATCHUP_CHECKER_LEVELS] = {3, 2, 1, 0};

Graphics *Owner(void *param) { return VosktchAppGraphics_Owner<Graphics>(param); }
void EndTask(void *param) { VosktchAppGraphics_EndTask<Graphics>(param); }

// The sprite number can come straight from a command list, so it is checked against the array. A
// negative word turns into a huge u32 and is refused as well.
void Sequence(Graphics *g, u32 sprite, u32 sequence) {
  if (sprite < MATCHUP_CHECKER_SPRITES && g->sprites[sprite])
    VosktchAnimation_UpdateAnimationIdx(g->sprites[sprite], sequence);
}
void Place(Graphics *g, u32 sprite, FX_fx32 x) {
  if (g->sprites[sprite]) VosktchAnimation_SetSpritePosition(g->sprites[sprite], x, (FX_fx32)(INDICATOR_Y << 12));
}

// Puts the indicators back at 48 and 176, undoes a swap of their looks and clears the result of
// the pair shown before.
void ResetIndicatorPositions(Graphics *g) {
  Place(g, MATCHUP_SPRITE_LEFT_INDICATOR, (FX_fx32)(LEFT_X << 12));
  Sequence(g, MATCHUP_SPRITE_LEFT_INDICATOR, SEQUENCE_LEFT_INDICATOR);
  Place(g, MATCHUP_SPRITE_RIGHT_INDICATOR, (FX_fx32)(RIGHT_X << 12));
  Sequence(g, MATCHUP_SPRITE_RIGHT_INDICATOR, SEQUENCE_RIGHT_INDICATOR);
  Sequence(g, MATCHUP_SPRITE_RESULT, 0);
}

// One offset drives both sides in mirror image. An offset of 20 pixels puts the indicators at 68
// and 156, and 64 pixels would bring both to 112.
void PlaceIndicators(Graphics *g) {
  Place(g, MATCHUP_SPRITE_LEFT_INDICATOR, (FX_fx32)(LEFT_X << 12) + g->offset);
  Place(g, MATCHUP_SPRITE_RIGHT_INDICATOR, (FX_fx32)(RIGHT_X << 12) - g->offset);
}

// Takes one word and moves on. Past the last word it returns the end command and leaves the
// position alone, so arguments missing from a full list read as -1.
s32 NextWord(Graphics *g) {
  return g->position < MATCHUP_CHECKER_COMMAND_WORDS ? g->commands[g->position++] : (s32)COMMAND_END;
}

// A move of 0 frames lands at once.
void StartMove(Graphics *g, s32 frames, FX_fx32 distance) {
  g->target = g->offset + distance;
  if (frames <= 0) {
    // Returning here also keeps 0 out of the division below. The mode stays on reading, so the
    // next command runs in the same frame.
    g->offset = g->target;
    PlaceIndicators(g);
    return;
  }
  // The division drops the remainder, which is why the target is kept too. For 10 pixels over 3
  // frames the step is 40960 / 3 = 13653. Two steps reach 27306, and the last frame sets 40960
  // exactly.
  g->step = distance / frames;
  g->counter = (u32)frames;
  g->mode = MATCHUP_MODE_MOVING;
}

// One frame of the list; TRUE once it has reached its end.
BOOL RunAnimationSequence(Graphics *g) {
  if (g->mode == MATCHUP_MODE_MOVING) {
    // A move of 3 frames counts 2, 1, 0. The first two runs stop after placing the indicators,
    // while the third lands on the target and goes on reading commands in the same run.
    if (g->counter > 0) g->counter--;
    g->offset = g->counter > 0 ? g->offset + g->step : g->target;
    PlaceIndicators(g);
    if (g->counter > 0) return FALSE;
    g->mode = MATCHUP_MODE_READING;
  } else if (g->mode == MATCHUP_MODE_WAITING) {
    // A wait of 2 uses up the next two runs, and the third reads on. Unlike a move, the run that
    // brings the counter to 0 still returns.
    if (g->counter > 0) {
      g->counter--;
      return FALSE;
    }
    g->mode = MATCHUP_MODE_READING;
  }
  // Sounds, look changes and moves of 0 frames all happen within one frame. The loop is left when
  // a command starts a move or a wait, or at the end of the list.
  while (g->mode == MATCHUP_MODE_READING) {
    // The end stays where it is, so a later run reads it again.
    if (g->position >= MATCHUP_CHECKER_COMMAND_WORDS || g->commands[g->position] == (s32)COMMAND_END) return TRUE;
    const s32 command = NextWord(g);
    switch ((u32)command) {
      case COMMAND_TOGETHER:
      case COMMAND_APART: {
        // NextWord advances the position, so the frames have to be read before the distance, in
        // statements of their own.
        const s32 frames = NextWord(g);
        const FX_fx32 distance = (FX_fx32)(NextWord(g) * 4096);
        // A positive distance raises the offset and brings the indicators closer. Moving apart is
        // the same move with the sign turned.
        StartMove(g, frames, (u32)command == COMMAND_TOGETHER ? distance : -distance);
        break;
      }
      case COMMAND_WAIT:
        g->counter = (u32)NextWord(g);
        g->mode = MATCHUP_MODE_WAITING;
        break;
      case COMMAND_SOUND:
        VosktchSystem_PlaySoundEffect((u16)NextWord(g));
        break;
      case COMMAND_SWAP_LOOKS:
        Sequence(g, MATCHUP_SPRITE_LEFT_INDICATOR, SEQUENCE_RIGHT_INDICATOR);
        Sequence(g, MATCHUP_SPRITE_RIGHT_INDICATOR, SEQUENCE_LEFT_INDICATOR);
        break;
      case COMMAND_SPRITE: {
        // Read into a variable first, because the order in which two NextWord calls in one
        // argument list would run is not fixed.
        const s32 sprite = NextWord(g);
        Sequence(g, (u32)sprite, (u32)NextWord(g));
        break;
      }
      // An unknown word is skipped alone, and the word after it is read as a command.
      default:
        break;
    }
  }
  return FALSE;
}

// Rewinds the list state for the level in the snapshot. The offset of 0 matches the positions
// ResetIndicatorPositions has just set, so that call has to come first.
void InitAnimationSequence(Graphics *g) {
  const u32 level = g->snapshot->compatibility < MATCHUP_CHECKER_LEVELS ? g->snapshot->compatibility
                                                                        : MATCHUP_CHECKER_LEVELS - 1;
  g->mode = MATCHUP_MODE_READING;
  g->position = 0;
  g->offset = 0;
  g->counter = 0;
  g->commands = CommandList(level);
  // Sequence 0 is skipped because the reset has already put the result sprite on it.
  if (kResultSequences[level]) Sequence(g, MATCHUP_SPRITE_RESULT, kResultSequences[level]);
  // The first commands run at once instead of a frame later. The result can be ignored: the
  // position stays on the end command, so the next run reports the end again.
  RunAnimationSequence(g);
}

// The index is the creature's place in the list, since the icon tiles were loaded in that order,
// 16 characters each. With the first icon at character 100, index 2 starts at 132.
void UpdateVrenIcon(Graphics *g, u32 sprite, u32 index, u32 species, u32 form) {
  VosktchAnimatedSprite *s = g->sprites[sprite];
  if (!s) return;
  // The right icon always keeps the plain sequence. The left one is mirrored unless the species
  // data gives a nonzero no-turn value for that form.
  const bool still = sprite == MATCHUP_SPRITE_RIGHT_ICON || SpeciesData_GetFormValue(species, form, SPECIES_NO_TURN);
  VosktchAnimation_UpdateAnimationIdx(s, still ? SEQUENCE_ICON : SEQUENCE_ICON_MIRRORED);
  VosktchAnimation_SetSpriteCharNo(s, g->firstIconCharacter + ICON_CHARACTERS * index);
  VosktchAnimation_SetCParam(s, VoskIconPaletteIndex(species, form, 0) + 1);
}

void ShowSide(Graphics *g, u32 sprite, u32 index) {
  const MatchupPartySnapshot *s = g->snapshot;
  // With an empty list both indices are 0 and so is the count, so neither icon is set up from
  // entries that were never filled.
  if (index < s->count) UpdateVrenIcon(g, sprite, index, s->species[index], s->form[index]);
}

void SetupSprites(Graphics *g) {
  const MatchupPartySnapshot *s = g->snapshot;
  VosktchTask_LoadVoskelIconLuminancePalette(1);
  // The division turns the load's result from bytes into characters, giving the first one behind
  // the sprite tiles: 2048 bytes would make it 64. The icons are loaded from there on, so this has
  // to come first.
  g->firstIconCharacter =
      Graphics_LoadObjectTiles(VOSKTCH_ARCHIVE, MEMBER_SPRITE_TILES, DS_SCREEN_SUB, 0, 0, TRUE, VOSKTCH_APP_HEAP) /
      TILE_BYTES;
  VosktchTask_LoadVoskelIcons(g->firstIconCharacter, s->iconIndex, s->count, 0);
  // Sprites from the left icon's number upwards use the icon data, so the icons have to stay last
  // in the numbering, and sAnimData has to follow the same order.
  for (u32 i = 0; i < MATCHUP_CHECKER_SPRITES; i++)
    g->sprites[i] = VosktchAnimation_SetupNewAnimatedSprite(
        g->animationManager, &sAnimData[i], i >= MATCHUP_SPRITE_LEFT_ICON ? &g->iconData : &g->spriteData);
  ShowSide(g, MATCHUP_SPRITE_LEFT_ICON, s->leftIndex);
  ShowSide(g, MATCHUP_SPRITE_RIGHT_ICON, s->rightIndex);
  // A lone creature has no partner to show, so the right side is hidden and the check button stays
  // drawn as pressed.
  if (s->count < 2) {
    if (g->sprites[MATCHUP_SPRITE_RIGHT_ICON]) VosktchAnimation_HideSprite(g->sprites[MATCHUP_SPRITE_RIGHT_ICON], TRUE);
    if (g->sprites[MATCHUP_SPRITE_RIGHT_INDICATOR])
      VosktchAnimation_HideSprite(g->sprites[MATCHUP_SPRITE_RIGHT_INDICATOR], TRUE);
    Sequence(g, MATCHUP_SPRITE_CHECK, SEQUENCE_PRESSED);
  }
}

void UnloadSprites(Graphics *g) {
  // Sprites are removed before the two sets of sprite data they were made from.
  for (auto &s : g->sprites)
    if (s) VosktchAnimation_RemoveAnimatedSprite(g->animationManager, s), s = nullptr;
  VosktchAnimation_FreeSpriteData(&g->spriteData);
  VosktchAnimation_FreeSpriteData(&g->iconData);
}

void Task_DrawBackground(SysTask *, void *param) {
  Graphics *g = Owner(param);
  VosktchAppGraphics_LoadLayer(g->bgConfig, MATCHUP_CHECKER_LAYER, &bgTemplate, MEMBER_TILES, MEMBER_TILEMAP);
  VosktchAppGraphics_ShowLayer(g->bgConfig, MATCHUP_CHECKER_LAYER);
  EndTask(param);
}

// Leaving ends a running animation first.
void Task_FreeBackground(SysTask *, void *param) {
  Graphics *g = Owner(param);
  // The helper gets the abort flag that Task_RunMatchupAnimation checks. Until it reports that
  // task stopped, this one returns without ending, so it runs again and the buffer is not freed
  // under a running animation.
  if (!VosktchAppGraphics_StoppedTask<Graphics>(param, &g->abort, MATCHUP_GFX_ANIMATION)) return;
  Bg_FreeTilemapBuffer(g->bgConfig, MATCHUP_CHECKER_LAYER);
  EndTask(param);
}

void Task_PressButton(SysTask *, void *param) {
  VosktchSystem_PlaySoundEffect(SE_PRESS);
  Sequence(Owner(param), MATCHUP_SPRITE_CHECK, SEQUENCE_PRESSED);
  EndTask(param);
}

void Task_ReleaseButton(SysTask *, void *param) {
  Sequence(Owner(param), MATCHUP_SPRITE_CHECK, SEQUENCE_RELEASED);
  EndTask(param);
}

// The app has already stepped the index when this runs. After the cry and the new icon, the
// indicators are reset, because the old result belonged to another pair.
void UpdateSide(void *param, u32 sprite, u32 index) {
  Graphics *g = Owner(param);
  const MatchupPartySnapshot *s = g->snapshot;
  if (index < s->count) VosktchSystem_PlayCry(s->species[index], (u8)s->form[index]);
  ShowSide(g, sprite, index);
  ResetIndicatorPositions(g);
  EndTask(param);
}
void Task_UpdateLeftVrenIcon(SysTask *, void *param) {
  UpdateSide(param, MATCHUP_SPRITE_LEFT_ICON, Owner(param)->snapshot->leftIndex);
}
void Task_UpdateRightVrenIcon(SysTask *, void *param) {
  UpdateSide(param, MATCHUP_SPRITE_RIGHT_ICON, Owner(param)->snapshot->rightIndex);
}

// The first run prepares the screen and the list, and each later run plays one frame until the
// list ends or the abort flag is set.
void Task_RunMatchupAnimation(SysTask *, void *param) {
  Graphics *g = Owner(param);
  auto *task = (VosktchTask *)param;
  if (VosktchTask_GetState(task) == 0) {
    // Cleared only in the first run, so a request to stop made later is not lost.
    g->abort = 0;
    ResetIndicatorPositions(g);
    InitAnimationSequence(g);
    VosktchTask_IncrementState(task);
    return;
  }
  // The flag is tested first, so an aborted animation plays no further sound or move.
  if (g->abort || RunAnimationSequence(g)) EndTask(param);
}

}  // namespace

// The sprites are set up here, before the background task has run, so the snapshot must already be
// filled. It is kept by pointer and must outlive the graphics. The slot is written only on
// success.
BOOL VosktchMatchupCheckerGraphics_New(Graphics **slot, const MatchupPartySnapshot *snapshot) {
  auto *g = VosktchAppGraphics_Alloc<Graphics>(4);
  if (!g) return FALSE;
  g->snapshot = snapshot;
  if (!VosktchAppGraphics_LoadSpriteData(&g->spriteData, MEMBER_CELLS, MEMBER_ANIMS, &g->iconData, MEMBER_ICON_CELLS,
                                         MEMBER_ICON_ANIMS)) {
    Heap_Free(g);
    return FALSE;
  }
  SetupSprites(g);
  *slot = g;
  return TRUE;
}

void VosktchMatchupCheckerGraphics_Free(Graphics *g) {
  if (!g) return;
  UnloadSprites(g);
  Heap_Free(g);
}

void VosktchMatchupCheckerGraphics_StartTask(Graphics *g, u32 id) {
  VosktchAppGraphics_StartTask(g, sMatchupCheckerTasks, id, g->snapshot);
}
BOOL VosktchMatchupCheckerGraphics_TaskIsNotActive(Graphics *g, u32 id) {
  return VosktchAppGraphics_TaskIsNotActive(g, id);
}
BOOL VosktchMatchupCheckerGraphics_NoActiveTasks(Graphics *g) { return VosktchAppGraphics_NoActiveTasks(g); }

}  // namespace QZ_NS
