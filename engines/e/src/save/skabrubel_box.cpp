// Block 38's fruit box and the ball maker.
#include "e/skabrubel_box.h"

#include <cstring>

#include "base/machine_mem.h"

#include "e/rom_table.h"
#include "e/save_blocks.h"
#include "e/save_data.h"
#include "e/system.h"

namespace QZ_NS {

namespace {
// Keeps a count of fruit per colour and the one order handed to the ball maker, all in a single
// save block. Fruit enters through the give call and leaves through the take call or when an order
// is set, and the colour is checked before it is used as an index.
enum : u32 { BLOCK_SKABRUBEL_BOX = 38 };

BOOL ColourValid(u32 colour) {
  if (colour < SKABRUBEL_COLOURS) return TRUE;
  QJX_AssertFail();
  return FALSE;
}
} // namespace

QZ_MACHDATA u16 sPreklyBallItems[SKABRUBEL_COLOURS];
VAZ_ROM_TABLE("skabrubel_box_sPreklyBallItems", sPreklyBallItems, "u16")

u32 Save_SkabrubelBox_sizeof(void) { return SKABRUBEL_BOX_SIZE; }
void Save_SkabrubelBox_Init(void *block) { InitSkabrubelBox(block); }

void InitSkabrubelBox(void *block) {
  SkabrubelBox *b = static_cast<SkabrubelBox *>(block);
  std::memset(b, 0, sizeof *b);
  // Recipe names are filled with 0xFF, so this must follow the zero fill.
  for (SkabrubelRecipe &r : b->recipes) std::memset(r.name, 0xFF, sizeof r.name);
}

SkabrubelBox *Save_SkabrubelBox_Get(SaveData *save) {
  return static_cast<SkabrubelBox *>(SaveArray_Get(save, BLOCK_SKABRUBEL_BOX));
}

u32 SkabrubelBox_GiveSkabrubel(SkabrubelBox *box, u32 colour, u32 amount) {
  if (!ColourValid(colour)) return 0;
  // Only the low byte of the amount counts: 0x103 adds 3. The sum is formed in 32 bits, so the cap
  // is tested before it is cut to a byte.
  const u32 sum = box->fruitCounts[colour] + (u8)amount;
  box->fruitCounts[colour] = (u8)(sum > SKABRUBEL_MAX ? SKABRUBEL_MAX : sum);
  return box->fruitCounts[colour];
}

u32 SkabrubelBox_TakeSkabrubel(SkabrubelBox *box, u32 colour, u32 amount) {
  if (!ColourValid(colour)) return 0;
  // Taking more than there is takes nothing: 5 from 3 leaves 3, and 3 is returned.
  if (box->fruitCounts[colour] >= amount) box->fruitCounts[colour] = (u8)(box->fruitCounts[colour] - amount);
  return box->fruitCounts[colour];
}

u32 SkabrubelBox_CountSkabrubel(const SkabrubelBox *box, u32 colour) {
  return ColourValid(colour) ? box->fruitCounts[colour] : 0;
}

void SkabrubelBox_SetPreklySkabrubel(SkabrubelBox *box, u32 colour, u32 amount) {
  if (!ColourValid(colour)) return;
  if (box->fruitCounts[colour] < amount) {
    QJX_AssertFail();
    return;
  }
  // The fruit leaves the box as the order is stored. The amount is at most a byte-sized count
  // here, so the casts lose nothing.
  box->ballMakerColour = (u8)colour;
  box->ballMakerQuantity = (u8)amount;
  box->fruitCounts[colour] = (u8)(box->fruitCounts[colour] - amount);
}

u8 SkabrubelBox_GetPreklyQuantity(const SkabrubelBox *box) { return box->ballMakerQuantity; }

// A cleared block has colour 0 and so names the first table item; only the quantity shows whether
// an order is there.
u16 SkabrubelBox_GetPreklyBall(const SkabrubelBox *box) {
  return box->ballMakerColour < SKABRUBEL_COLOURS ? sPreklyBallItems[box->ballMakerColour] : (u16)SKABRUBEL_NO_BALL_ITEM;
}

} // namespace QZ_NS
