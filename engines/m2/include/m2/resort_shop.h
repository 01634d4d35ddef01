// The avenue's shop: buying an occupant's goods, picking an occupant or a
// record holder, and reordering them, over the field as a script's native
// callback.
#pragma once
#include "base/qz_types.h"
#include "m2/bmp_menu_list.h"
#include "m2/dide_dovuvi.h"
#include "m2/heap.h"
#include "m2/resort.h"
#include "m2/resort_field.h"
#include "m2/resort_sys.h"

namespace QZ_NS {

// Drives one list screen that serves three jobs: buying goods, picking a person or record, and
// putting a list in a new order. ResortShop wraps a single ResortShopWork, which nearly every
// function here takes as its only shared state. ResortShop_SetMode has to run first, because it
// fills in the function pointers that make the common code behave as a shop, a record list or an
// order list. Entries are then built, shown through a menu list and acted on by the mode's update
// function, with a fade function for each end of the screen.
struct BagSaveData;
struct ClActor;
struct ClActUnit;
struct ConfirmDialog;
struct KeyCursor;
struct PrintStream;
struct QJL_ArcTool;
struct Field;
struct FieldScriptEnv;
struct GameSystem;
struct QJL_Font;
struct QJL_TCBExMgr;
struct QJL_MsgData;
struct QJL_WordSet;
struct TrainerGameInfo;
struct VM;

enum : u32 {
  RESORT_SHOP_ENTRIES = 17,
  RESORT_SHOP_RESULTS = 5,
  RESORT_SHOP_WINDOWS = 7,
  RESORT_SHOP_ORDER = 8,
  RESORT_SHOP_HEAP = 21,
  // As a u32 this is 4294967294, and the same bits read as an s32 are -2. Comparing it with the
  // s32 result of a list function still matches, since the signed side is converted to unsigned
  // first.
  RESORT_SHOP_BACK = (u32)-2,
  RESORT_SHOP_NO_KIND = 255,
  RESORT_SHOP_RAFFLE_KIND = 11,
  RESORT_SHOP_SPRITES = 6,
  RESORT_SHOP_RESOURCES = 8,
};

// The screen's sprites and their resources, in the work's order.
enum : u32 {
  RESORT_SHOP_SPRITE_CURSOR = 0,
  RESORT_SHOP_SPRITE_SPARE = 1,  // 1-3
  // This is the last of the spares 1-3 and not a further sprite: cursor 0, spares 1-3, icon 4 and
  // arrow 5 make up the six of RESORT_SHOP_SPRITES.
  RESORT_SHOP_SPRITE_SPARE_ANIM = 3,
  RESORT_SHOP_SPRITE_ICON = 4,
  RESORT_SHOP_SPRITE_ARROW = 5,
};
// These index the work's resources array, so the highest value, 7, must stay below
// RESORT_SHOP_RESOURCES. A new resource needs that size raised with it.
enum : u32 {
  RESORT_SHOP_RES_CURSOR_PLTT = 0,
  RESORT_SHOP_RES_CHARS_A = 1,
  RESORT_SHOP_RES_CHARS_B = 2,
  RESORT_SHOP_RES_CELLS_A = 3,
  RESORT_SHOP_RES_CELLS_B = 4,
  RESORT_SHOP_RES_ICON_PLTT = 5,
  RESORT_SHOP_RES_ICON_CHARS = 6,
  RESORT_SHOP_RES_ICON_CELLS = 7,
};

enum : u8 { RESORT_SHOP_FADE_IN = 0, RESORT_SHOP_RUNNING = 1, RESORT_SHOP_FADE_OUT = 2, RESORT_SHOP_END = 3 };

// One row of the list. The three string buffers are held by pointer, so assigning one entry to
// another shares the buffers; a swap has to exchange them whole, or one buffer ends up in two rows
// and another in none.
struct ResortShopEntry {
  u16 index;
  u16 kind;
  u16 item;
  u16 quantity;
  u32 price;
  QJL_StrBuf *label;
  QJL_StrBuf *name;
  QJL_StrBuf *description;
  ResortData *holder;  // lists only
};

struct ResortShop;
struct ResortShopWork;
// Both structs are declared ahead because these function types name them, while ResortShopWork in
// turn stores pointers of these types.
typedef BOOL (*ResortShopUpdateFn)(GameSystem *gsys, ResortShopWork *work, u32 mode, u32 subMode);
typedef void (*ResortShopListFn)(GameSystem *gsys, ResortShopWork *work, u32 mode, u32 subMode);
// Receives nothing but the work, so the two positions to exchange must already be stored there
// before a swap is called.
typedef void (*ResortShopOrderFn)(ResortShopWork *work);
// The counter is passed by pointer so that a fade's progress outlives a single call; the same
// variable has to be handed in until the fade is over.
typedef BOOL (*ResortShopFadeFn)(ResortShop *shop, Field *field, u32 *counter);

struct ResortShopWork {
  u8 step;
  u8 afterMessage;
  u16 heapId;
  QJL_Font *font;
  TrainerGameInfo *status;
  BagSaveData *bag;
  void *records;
  ResortShopEntry entries[RESORT_SHOP_ENTRIES];
  // Must not exceed RESORT_SHOP_ENTRIES, 17. Rows from this index on hold nothing to show.
  u16 entryCount;
  // The screen's objects.
  BmpWin *windows[RESORT_SHOP_WINDOWS];
  ListMenuCore *options;
  ConfirmDialog *dialog;
  QJL_MsgData *msgData;
  QJL_WordSet *words;
  QJL_StrBuf *priceText;
  QJL_StrBuf *boughtText;
  QJL_StrBuf *workText;
  BmpMenuList *menuList;
  PrintWindow printWindow;
  PrintQueue *printQueue;
  QJL_TCBExMgr *tasks;
  PrintStream *printStream;
  KeyCursor *keyCursor;
  ClActUnit *spriteUnit;
  ClActor *sprites[RESORT_SHOP_SPRITES];
  // Index 0 can be a loaded resource, so zero-filling the work does not mark these as unloaded;
  // each needs -1 written explicitly.
  s32 resources[RESORT_SHOP_RESOURCES];  // -1 when not loaded
  QJL_ArcTool *graphicsArc;
  // A pointer to a row names a place and not its contents: after a swap of rows, the same pointer
  // shows the other row's data.
  ResortShopEntry *selected;
  u16 listShown;
  ResortShopUpdateFn update;
  ResortPeople *people;
  ResortNPC *npc;
  ResortSys *sys;
  ResortShopData *shopData;
  const u16 *shopRow;
  ResortBinary *raffles;
  DideDovuviShop *shop;
  // ResortSys hands out its occupants and info uncopied, so a write through such pointers changes
  // the avenue's save block or the game data directly.
  DideDovuviOccupants *occupants;
  ResortDatas *datas;
  ResortPerson *owner;
  DideDovuviInfo *info;
  // These are pointers to the result variables, not the results themselves, so the storage they
  // point at has to outlive the screen.
  u16 *results[RESORT_SHOP_RESULTS];
  u16 cameraKind;
  u16 sex;
  // The six pointers from here on must suit the same mode. A list built from records, for example,
  // needs the record versions of destroy, swap and apply, since the person versions work on a
  // different kind of row.
  ResortShopListFn createList;
  ResortShopListFn destroyList;
  ResortShopOrderFn swap;
  ResortShopOrderFn apply;
  BmpMenuListMoveFn cursorMoved;
  BmpMenuListRowFn printRow;
  u16 mode;
  u16 introMessage;
  u16 entryMessage;
  u16 secondMessage;
  u32 goodsUnlocked;
  u8 firstPos;
  u8 secondPos;
  u32 moving;
  u16 firstScroll;
  u16 firstCursorRow;
  u32 orderChanged;
  // With the starting order kept beside the current one, a net change can be told from mere
  // activity: swapping places 0 and 3 twice leaves both arrays equal. Both have 8 places against
  // 17 entries, so an index valid for entries may be too large here.
  u16 initialOrder[RESORT_SHOP_ORDER];
  u16 order[RESORT_SHOP_ORDER];
  u32 fadeCounter;
  ResortShopFadeFn fadeIn;
  ResortShopFadeFn fadeOut;
  GameSystem *gameSystem;
};

struct ResortShop {
  u8 runStep;
  u8 spare;
  // Only a u8, while the mode functions take u32 and the work keeps a u16, so a mode above 255
  // would be cut off here.
  u8 mode;
  u8 subMode;
  u32 cameraBoundary;
  // Embedded by value, which is why ResortShopWork has to be fully defined above this struct.
  ResortShopWork work;
};

// The avenue objects of the current layout: the inner layout's or the street's.
ResortPeople *ResortShop_GetPeople(Field *field);
ResortNPC *ResortShop_GetNPC(Field *field);

// Fills the mode's functions and messages; FALSE for an order sub-mode
// without lists.
BOOL ResortShop_SetMode(ResortShopWork *work, u32 mode, u32 subMode);

int ResortShop_Run(VM *vm, FieldScriptEnv *env);
BOOL ResortShop_FadeIn(ResortShop *shop, Field *field, u32 *counter);
BOOL ResortShop_FadeOut(ResortShop *shop, Field *field, u32 *counter);

BOOL ResortShop_UpdateShop(GameSystem *gsys, ResortShopWork *work, u32 mode, u32 subMode);
BOOL ResortShop_UpdateRecords(GameSystem *gsys, ResortShopWork *work, u32 mode, u32 subMode);
BOOL ResortShop_UpdateOrder(GameSystem *gsys, ResortShopWork *work, u32 mode, u32 subMode);
s32 ResortShop_UpdateItemList(ResortShopWork *work);
s32 ResortShop_UpdateRecordList(ResortShopWork *work);
s32 ResortShop_UpdateOrderList(ResortShopWork *work);

void ResortShop_CreateItemList(GameSystem *gsys, ResortShopWork *work, u32 mode, u32 subMode);
void ResortShop_CreateRecordList(GameSystem *gsys, ResortShopWork *work, u32 mode, u32 subMode);
void ResortShop_CreatePersonList(GameSystem *gsys, ResortShopWork *work, u32 mode, u32 subMode);
void ResortShop_DestroyItemList(GameSystem *gsys, ResortShopWork *work, u32 mode, u32 subMode);
void ResortShop_DestroyRecordList(GameSystem *gsys, ResortShopWork *work, u32 mode, u32 subMode);
void ResortShop_DestroyPersonList(GameSystem *gsys, ResortShopWork *work, u32 mode, u32 subMode);
void ResortShop_MakeItemEntries(ResortShopWork *work);
void ResortShop_MakeRecordEntries(ResortShopWork *work);
void ResortShop_MakePersonEntries(ResortShopWork *work);
// The row to fill and the position to read are separate arguments, so the caller must keep the two
// in step.
void ResortShop_MakePersonEntry(ResortShopWork *work, ResortShopEntry *entry, u32 position);
void ResortShop_SwapRecordEntries(ResortShopWork *work);
void ResortShop_SwapPersonEntries(ResortShopWork *work);
void ResortShop_ApplyRecordOrder(ResortShopWork *work);
void ResortShop_ApplyPersonOrder(ResortShopWork *work);

u32 ResortShop_GetDiscountedPrice(ResortShopWork *work, u32 price);
// Returns nothing, so whether the purchase went through can only be learned from what it leaves in
// the work.
void ResortShop_TryBuy(ResortShopWork *work);
void ResortShop_Pay(ResortShopWork *work, u32 price);
void ResortShop_PrintEntryMessage(ResortShopWork *work, u32 message, const ResortShopEntry *entry);
// The raffle prize of a ticket entry: the same under the same seed.
u32 ResortShop_GetRafflePrize(ResortShopWork *work, const ResortShopEntry *entry);

// The screen.
void ResortShop_SetCamera(ResortShop *shop, Field *field, u32 cameraKind);
void ResortShop_Create(ResortShop *shop);
void ResortShop_Destroy(ResortShop *shop);
void ResortShop_ShowList(ResortShopWork *work);
// The callbacks are passed in although the work has fields of the same types, so the caller
// chooses the ones that fit the list.
void ResortShop_CreateList(ResortShopWork *work, BmpMenuListMoveFn cursorMoved, BmpMenuListRowFn printRow);
void ResortShop_FreeList(ResortShopWork *work);
void ResortShop_ClearListScreen(ResortShopWork *work, u32 rect);
void ResortShop_PrintMoney(ResortShopWork *work);
void ResortShop_PrintBagCount(ResortShopWork *work, u32 item);
void ResortShop_PrintMessage(ResortShopWork *work, u32 message);
void ResortShop_PrintMessageNoWait(ResortShopWork *work, u32 message);
void ResortShop_DrawMessageFrame(ResortShopWork *work);
void ResortShop_PrintMessageInFrame(ResortShopWork *work, u32 message);
void ResortShop_PrintItemMessage(ResortShopWork *work, u32 message, u32 item, u32 quantity);
u32 ResortShop_UpdateMessage(ResortShopWork *work);
void ResortShop_OpenConfirm(ResortShopWork *work);
s32 ResortShop_UpdateConfirm(ResortShopWork *work);
void ResortShop_ConfirmAccepted(ResortShopWork *work);
void ResortShop_BackToList(ResortShopWork *work);
void ResortShop_UpdateMoveArrow(ResortShopWork *work);
// The cursor and row callbacks get the list and not the work, so their signatures must stay as the
// menu list expects, and the work has to be reached by another way than an argument.
void ResortShop_ItemCursorCallback(BmpMenuList *list, s32 value, u8 first);
void ResortShop_ModelCursorCallback(BmpMenuList *list, s32 value, u8 first);
void ResortShop_OrderCursorCallback(BmpMenuList *list, s32 value, u8 first);
void ResortShop_PrintPrice(BmpMenuList *list, s32 value, u8 y);
void ResortShop_ShowItemIcon(ResortShopWork *work, u32 item);
void ResortShop_ShowPersonModel(ResortShopWork *work, s32 appearance);

}  // namespace QZ_NS
