// The player's settings word: bit fields for text speed, sound mode, battle
// style and scene, button mode and window frame.
#include <cstring>

#include "f/heap.h"
#include "f/player.h"
#include "f/save_data.h"
#include "f/system.h"

namespace QZ_NS {

namespace {
// Packs the player's settings into one integer word and unpacks them through a table of shifts and
// masks. Get and Set do the bit arithmetic, and the public accessors pass them the field they
// serve. Two functions turn a stored setting into behaviour: one maps the text speed to a frame
// delay, the other puts the button mode into gSystem.
struct Field {
  u32 shift, mask;
};
// The fields must not overlap, and moving one changes the meaning of words already saved.
constexpr Field TEXT_SPEED = {0, 0xF}, SOUND_MODE = {4, 0x3}, BATTLE_STYLE = {6, 0x1}, BATTLE_SCENE = {7, 0x1},
                BUTTON_MODE = {8, 0x3}, FRAME = {10, 0x1F};
} // namespace

static u32 Get(const Options *options, Field f) { return (u32)(*options >> f.shift) & f.mask; }
// Clears the field's bits, then ORs in the masked value, so an oversized value wraps instead of
// spilling into its neighbour: text speed 17 is stored as 1.
static void Set(Options *options, Field f, u32 value) {
  *options = (Options)((*options & ~(f.mask << f.shift)) | ((value & f.mask) << f.shift));
}

Options *Options_New(u32 heapId) {
  Options *options = (Options *)Heap_Alloc(heapId, sizeof(Options));
  if (options) Options_Init(options);
  return options;
}

void Options_Init(Options *options) {
  *options = 0;
  // Speed 1 means a delay of 4 in Options_TextFrameDelay; a plain zero would mean 8.
  Set(options, TEXT_SPEED, 1);
}

void Options_Copy(const Options *source, Options *destination) { *destination = *source; }

u32 Options_TextSpeed(const Options *options) { return Get(options, TEXT_SPEED); }
void Options_SetTextSpeed(Options *options, u32 value) { Set(options, TEXT_SPEED, value); }
u32 Options_SoundMode(const Options *options) { return Get(options, SOUND_MODE); }
void Options_SetSoundMode(Options *options, u32 value) { Set(options, SOUND_MODE, value); }
u32 Options_BattleScene(const Options *options) { return Get(options, BATTLE_SCENE); }
void Options_SetBattleScene(Options *options, u32 value) { Set(options, BATTLE_SCENE, value); }
u32 Options_BattleStyle(const Options *options) { return Get(options, BATTLE_STYLE); }
void Options_SetBattleStyle(Options *options, u32 value) { Set(options, BATTLE_STYLE, value); }
u32 Options_ButtonMode(const Options *options) { return Get(options, BUTTON_MODE); }
void Options_SetButtonMode(Options *options, u32 value) { Set(options, BUTTON_MODE, value); }
u32 Options_Frame(const Options *options) { return Get(options, FRAME); }
void Options_SetFrame(Options *options, u32 value) { Set(options, FRAME, value); }

u32 Options_TextFrameDelay(const Options *options) {
  switch (Options_TextSpeed(options)) {
  case 0: return 8;
  case 1: return 4;
  default: return 1;
  }
}

// A save's stored mode replaces the argument, which counts only when save is null. Values other
// than 1 and 2, such as a stored 3, give the normal mode.
void Options_SetSystemButtonMode(SaveData *save, u32 mode) {
  if (save) mode = Options_ButtonMode(SaveData_GetOptions(save));
  gSystem.buttonMode = mode == 1 ? BUTTON_MODE_START_IS_X : mode == 2 ? BUTTON_MODE_L_IS_A : BUTTON_MODE_NORMAL;
}

} // namespace QZ_NS
