// The naming screen: a keyboard on the touch screen whose keys the cursor
// (driven by the buttons) or the pen enters into a short text; the prompt
// on the upper screen. The caller creates the arguments, runs the screen
// and reads the text back; an empty or unchanged text is a default name
// for the player and the rival, "nothing entered" for the others.
#pragma once
#include "base/qz_types.h"

#include "f/sprite.h"
#include "f/sprite_resource.h"
#include "f/window.h"

namespace QZ_NS {

struct ApplicationManager;
struct ApplicationManagerTemplate;
struct BgConfig;
struct MessageLoader;
struct String;
struct StringTemplate;
struct SysTask;
typedef u16 Options;

enum : u32 {
  HEAP_NAMING_SCREEN = 18,
  NAMING_SCREEN_ARCHIVE = 31,
  NAMING_SCREEN_PROMPT_BANK = 422,
  NAMING_SCREEN_NAMES_BANK = 427,
  NAMING_SCREEN_BATTLE_BANK = 368,
  NAMING_SCREEN_KINDS = 8,
  NAMING_SCREEN_ROOM = 19,  // characters `rawName` holds before its end code
  NAMING_SCREEN_PAGES = 5,
  NAMING_SCREEN_ROWS = 6,
  NAMING_SCREEN_COLUMNS = 13,
  NAMING_SCREEN_KEY_SPRITES = 9,
  NAMING_SCREEN_BUTTONS = 7,
  NAMING_SCREEN_WINDOWS = 5,
  NAMING_SCREEN_TOUCH_KEYS = 71,
  NAMING_SCREEN_CONVERSIONS = 82,
  NAMING_SCREEN_VOICED_PAIRS = 12,
  NAMING_SCREEN_SEMI_VOICED_PAIRS = 10,
};

// The characters the keyboard treats apart.
enum : u16 {
  NAMING_CHAR_END = 0xFFFF,
  NAMING_CHAR_BLANK = 1,
  NAMING_CHAR_SPACE = 478,
  NAMING_KEY_VOICED = 0xD001,
  NAMING_KEY_SEMI_VOICED = 0xD002,
  NAMING_KEY_BLANK = 0xD003,
  NAMING_KEY_EMPTY = 0xD004,
  NAMING_KEY_PAGE_0 = 0xE002,
  NAMING_KEY_PAGE_3 = 0xE005,
  NAMING_KEY_CYCLE = 0xE006,
  NAMING_KEY_DELETE = 0xE007,
  NAMING_KEY_OK = 0xE008,
};

// The caller's record: what is named, the room, the text in and out.
struct NamingScreenArgs {
  u32 kind;
  u32 species;
  u32 form;
  u32 maxLength;
  u32 gender;
  u32 result;
  String *text;
  u16 rawName[20];
  u32 battleMessage;
  void *pcBoxes;
  Options *options;
};

// A key sprite's place, animation and priority.
struct NamingScreenSpriteEntry {
  s32 x, y, anim, priority;
};

struct NamingScreen;

// The task keeping one button sprite on the button bar.
struct NamingScreenFollow {
  NamingScreen *screen;
  u32 index;
};

struct NamingScreen {
  u32 kind, species, form, maxLength, gender;
  Options *options;
  u32 battleMessagePending;
  s32 cursorX, cursorY, prevCursorX, prevCursorY, lastDx;
  s32 cursorByButton, cursorPressed;
  u16 glowAngle;
  u16 keys[NAMING_SCREEN_ROWS][NAMING_SCREEN_COLUMNS];
  u16 entry[32];
  u16 entryLength;
  u16 initialName[32];
  u32 keyboardState, page, backLayer;
  s32 layerPos[2][2];
  s32 buttonPresses[NAMING_SCREEN_BUTTONS];
  s32 frameCount;
  s32 touchedKey;
  BgConfig *bgConfig;
  MessageLoader *prompts, *names, *battleMessages;
  StringTemplate *strTemplate;
  String *prompt, *battleText, *suffix, *scratch;
  Window windows[NAMING_SCREEN_WINDOWS];
  u8 glyphs[3][128];  // the marks' and the blank's pictures, 16 x 16 a glyph
  SpriteList *spriteList;
  SpriteRenderer renderer;
  SpriteResourceCollection *collections[4];
  SpriteResource *resources[4];
  Sprite *keySprites[NAMING_SCREEN_KEY_SPRITES];
  Sprite *textCursors[NAMING_SCREEN_ROOM];
  Sprite *icon, *genderSign;
  NamingScreenFollow follow[NAMING_SCREEN_BUTTONS];
  SysTask *followTasks[NAMING_SCREEN_BUTTONS];
  SysTask *wiggleTask;
  s32 wiggleFrame, wiggleBaseX;
  u8 iconChars[512];
  u16 iconPalette[16];
  SysTask *pulseTask;
  u8 printerId;
};

extern ApplicationManagerTemplate gNamingScreenAppTemplate;
// The running screen's data, kept once its start has ended (none after).
extern NamingScreen *sNamingScreenDummy;
NamingScreenArgs *NamingScreenArgs_Init(u32 heapId, u32 kind, u32 species, u32 maxLength, Options *options);
void NamingScreenArgs_Free(NamingScreenArgs *args);
int NamingScreen_Init(ApplicationManager *manager, int *state);
int NamingScreen_Main(ApplicationManager *manager, int *state);
int NamingScreen_Exit(ApplicationManager *manager, int *state);

}  // namespace QZ_NS
