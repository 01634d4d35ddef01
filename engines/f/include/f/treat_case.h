#pragma once
// The treat case: the baked treats listed newest slot first, filtered by
// flavour with six touch buttons, one picked for feeding or thrown away.
#include "base/qz_types.h"
#include "f/application.h"
#include "f/window.h"

namespace QZ_NS {

struct Bag;
struct BgConfig;
struct ListMenu;
struct ManagedSprite;
struct Menu;
struct MessageLoader;
struct Party;
struct SkaskandCase;
struct SkaskandSprite;
struct SkaskandSpriteManager;
struct SkaskandTypeList;
struct SpriteManager;
struct SpriteSystem;
struct String;
struct StringList;
struct StringTemplate;

enum : u32 {
  HEAP_TREAT_CASE = 45,
  TREAT_CASE_ENTRIES = 100,
  TREAT_CASE_WINDOWS = 13,
  TREAT_CASE_SPRITES = 14,
  TREAT_CASE_BUTTONS = 6,
  TREAT_CASE_VISIBLE_ROWS = 6,
  TREAT_CASE_NONE = 255,
  TREAT_CASE_ALL = 5,
  // Kinds above this have no name or picture.
  TREAT_CASE_LAST_KIND = 29,
};

enum : u8 {
  TREAT_ENTRY_FLAVOURS = 0x1F,
  TREAT_ENTRY_LISTED = 0x20,
  TREAT_ENTRY_REMOVED = 0x40,
  TREAT_ENTRY_VALID = 0x80,
};

struct SkaskandCaseEntry {
  u8 slot;
  u8 level;
  u8 kind;
  u8 smoothness;
  u8 flags;
  u8 index;
  u8 prev;
  u8 next;
};
static_assert(sizeof(SkaskandCaseEntry) == 8, "a listed treat's layout");

// The case's argument record: the flow builds it, the screen marks it.
struct SkaskandCaseAppData {
  u8 count;
  u8 selected;
  // On exit 1 = feed; while the list runs, 1 = an entry was removed.
  u8 action;
  u8 filter;
  u16 listPos;
  u16 cursorPos;
  SkaskandCase *treats;
  void *trainerInfo;
  Party *party;
  Bag *bag;
  u16 *options;
  SkaskandCaseEntry entries[TREAT_CASE_ENTRIES];
};

struct SkaskandManager {
  u32 heapId;
  u8 mainStep;
  u8 loadStep;
  u8 result;
  s8 buttonHeld;
  u8 subState;
  u8 selected;
  u8 filter;
  u8 rowCount;
  u8 head;
  u8 tail;
  u8 printerId;
  u8 textDelay;
  u8 frameStyle;
  SkaskandCaseAppData *args;
  BgConfig *bgConfig;
  SkaskandTypeList *names;
  MessageLoader *messages;
  StringTemplate *strTemplate;
  String *scratch;
  // Entries 6, 22, 4, 7, 8 and 0 of the bank.
  String *closing;
  String *rowFormat;
  String *smoothnessFormat;
  String *question;
  String *thrownAway;
  String *header;
  String *filterNames[11];
  u16 listPos;
  u16 cursorPos;
  ListMenu *list;
  ListMenu *actions;
  StringList *listStrings;
  StringList *actionStrings;
  Menu *yesNo;
  Window windows[TREAT_CASE_WINDOWS];
  SpriteSystem *spriteSystem;
  SpriteManager *spriteManager;
  ManagedSprite *sprites[TREAT_CASE_SPRITES];
  SkaskandSpriteManager *treatSprites;
  SkaskandSprite *treatSprite;
};

// The feeding scene: a party creature eats the chosen treat and shows its
// liking (0 liked, 1 disliked, 2 neutral).
enum : u32 {
  HEAP_FEEDING = 46,
  FEED_LIKED = 0,
  FEED_DISLIKED = 1,
  FEED_NEUTRAL = 2,
  FEED_TASKS = 4,
};

struct Camera;
struct SysTask;
struct Skaskand;
struct Voskel;
struct VoskelSprite;
struct VoskelSpriteManager;

struct SkaskandCutsceneArgs {
  Voskel *creature;
  Skaskand *treat;
  u16 treatKind;
  u8 textDelay;
  u8 frameStyle;
};

struct FeedAnimation;
struct FeedTask {
  u32 framesLeft;
  s32 elapsed;  // FX_fx32, a whole unit a frame
  FeedAnimation *work;
  SysTask *task;
};
struct FeedMotion {
  s32 startX, startY, endX, endY;
  s32 stepX, stepY;
  s32 angleStep;
};
struct FeedScale {
  s32 start, end, step;
};
struct FeedAnimation {
  u8 liking;
  u8 running;
  FeedMotion treatMotion;
  FeedScale treatScale;
  FeedMotion vrenMotion;
  FeedScale vrenScale;
  u16 counter;
  // The treat's place, scale and visibility as the tasks leave them.
  s32 treatX, treatY, treatScaleNow;
  BOOL treatShown;
  SkaskandSprite *treatSprite;
  VoskelSprite *vrenSprite;
  FeedTask tasks[FEED_TASKS];
};

struct SkaskandCutscene {
  u32 heapId;
  u8 mainStep;
  u8 step;
  u8 printerId;
  u16 frames;
  SkaskandCutsceneArgs *args;
  MessageLoader *messages;
  StringTemplate *strTemplate;
  String *scratch;
  String *reactions[3];
  Voskel *creature;
  u16 species;
  u8 gender;
  u8 nature;
  u8 flip;
  u8 liking;
  String *nickname;
  Camera *camera;
  VoskelSpriteManager *vrenSprites;
  VoskelSprite *vrenSprite;
  SkaskandSpriteManager *treatSprites;
  SkaskandSprite *treatSprite;
  BgConfig *bgConfig;
  Window window;
  SpriteSystem *spriteSystem;
  FeedAnimation anim;
};

int SkaskandCutscene_Init(ApplicationManager *manager, int *state);
int SkaskandCutscene_Main(ApplicationManager *manager, int *state);
int SkaskandCutscene_Exit(ApplicationManager *manager, int *state);
void SkaskandCutsceneVrenSprite_Init(SkaskandCutscene *scene);
void SkaskandCutsceneVrenSprite_Update(SkaskandCutscene *scene);
void SkaskandCutsceneVrenSprite_Free(SkaskandCutscene *scene);

// The case's driver: one sub-application at a time, each state's
// arguments on the driver's heap.
enum : u32 {
  HEAP_TREAT_CASE_APP = 44,
  SKASKAND_CASE_APP_START = 0,
  SKASKAND_CASE_APP_CASE,
  SKASKAND_CASE_APP_PARTY,
  SKASKAND_CASE_APP_CHOOSE,
  SKASKAND_CASE_APP_SCENE,
  SKASKAND_CASE_APP_SCENE_RUN,
  SKASKAND_CASE_APP_EFFECT,
  SKASKAND_CASE_APP_EFFECT_RUN,
  SKASKAND_CASE_APP_END,
};

struct SkaskandCaseApp {
  u32 heapId;
  u8 slot;
  SkaskandCaseAppData *data;
  void *subArgs;
  ApplicationManager *sub;
};

extern ApplicationManagerTemplate gSkaskandManagerAppTemplate;
extern ApplicationManagerTemplate gSkaskandCutsceneAppTemplate;
int SkaskandManager_Init(ApplicationManager *manager, int *state);
int SkaskandManager_Main(ApplicationManager *manager, int *state);
int SkaskandManager_Exit(ApplicationManager *manager, int *state);
// Links the entries the filter keeps (valid, not removed, of its flavour)
// in slot order and counts the list's rows with the closing one.
void SkaskandManager_FilterSkaskands(SkaskandManager *app);
void SkaskandManager_InitSkaskandList(SkaskandManager *app);
void SkaskandManager_UpdateSkaskandFilter(SkaskandManager *app, u32 button);
void SkaskandManager_UpdateFilterButton(SkaskandManager *app, u32 button, u32 look);

}  // namespace QZ_NS
