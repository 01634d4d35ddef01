// The blender, the fruit drink and its recipes: fruits in, a blend done
// after 100 steps, servings drunk, mildness by steps and days, recipes
// received from other players kept one per owner, oldest first.
#include "e/fruit_drinks.h"

#include <cstring>

#include "base/machine_mem.h"

#include "e/heap.h"
#include "e/msg_data.h"
#include "e/player_data.h"
#include "e/rom_table.h"
#include "e/string_util.h"
#include "e/system.h"

namespace QZ_NS {

namespace {
// Bit 15 of the blender word marks a running blend, above the three-bit slots. The blend state
// keeps steps in its low 30 bits and the notice in the top two. Recipe numbers are 0-4 fixed, 5-7
// stored and 8 the drink at hand; effect kinds 0-4 are flavours, with 5 and 6 beside them.
enum : u32 {
  BLENDING = 1u << 15,
  STEPS_MASK = (1u << 30) - 1,
  NOTICE_SHIFT = 30,
  BLEND_STEPS = 100,
  SERVINGS = 3,
  MILD_MAX = 255,
  SUM_MAX = 100,
  KIND_EVEN = 5,
  KIND_NONE = 6,
  CURRENT_RECIPE = 8,
  STORED_FIRST = 5,
  DRINK_MSG_ARCHIVE = 27,
  DRINK_MSG_FILE = 21,
  MSG_NAMES = 14,
  MSG_DESCRIPTIONS = 19,
  NAME_TEXT = 9,
};

// A slot holds the colour plus 1, so 0 means empty.
u32 Slot(const SkabrubelBox *b, u32 k) { return (b->blender >> (3 * k)) & 7; }
u32 Steps(const SkabrubelBox *b) { return b->blendState & STEPS_MASK; }
// The notice bits above the mask are kept.
void SetSteps(SkabrubelBox *b, u32 s) { b->blendState = (b->blendState & ~STEPS_MASK) | (s & STEPS_MASK); }
u8 Mild(u32 v) { return (u8)(v > MILD_MAX ? MILD_MAX : v); }
// There is no separate mark for a used recipe: it counts as used when its drink has any flavour.
BOOL InUse(const SkabrubelRecipe &r) { return sub_02031D6C(&r.drink); }

// Packs kind into bits 0-3, level into 4-7 and value into 8-15: kind 2, level 3, value 25 gives
// 0x1932.
u16 Effect(u32 kind, u32 level, u32 value) { return (u16)((kind & 0xF) | (level & 0xF) << 4 | (value & 0xFF) << 8); }

BOOL NameEnds(const u16 *name) {
  for (u32 i = 0; i < 8; i++)
    if (name[i] == 0xFFFF) return TRUE;
  return FALSE;
}
} // namespace

// The fixed recipes' drinks, and per fruit colour the flavours' changes.
QZ_MACHDATA static SkabrubelDrink sFixedRecipes[DRINK_FIXED_RECIPES];
VAZ_ROM_TABLE("fruit_drinks_sFixedRecipes", sFixedRecipes, "u16,u8*6")
QZ_MACHDATA static s8 sFlavourChanges[SKABRUBEL_COLOURS][DRINK_FLAVOURS];
VAZ_ROM_TABLE("fruit_drinks_sFlavourChanges", sFlavourChanges, "u8")

u32 sub_02031B10(void) { return sizeof(SkabrubelRecipe); }
void sub_02031B5C(SkabrubelDrink *drink) { std::memset(drink, 0, sizeof *drink); }
void sub_020325CC(SkabrubelRecipe *r) {
  std::memset(r, 0, sizeof *r);
  // A zeroed name would have no terminator, so every unit is set to the end mark.
  for (u16 &u : r->name) u = 0xFFFF;
}
void sub_02031B3C(SkabrubelBox *b) {
  for (SkabrubelRecipe &r : b->recipes) sub_020325CC(&r);
}

// ---------------------------------------------------------------- the blender

BOOL sub_02031C30(SkabrubelBox *b, u32 colour, u32 steps) {
  if (colour >= SKABRUBEL_COLOURS) {
    QJX_AssertFail();
    return FALSE;
  }
  u32 k = 0;
  while (k < DRINK_BLENDER_SLOTS && Slot(b, k)) k++;
  // A full blender refuses the fruit before anything is changed, so none is taken from the box.
  if (k == DRINK_BLENDER_SLOTS) return FALSE;
  // Colour 2 in slot 1 adds 3 << 3 = 0x18 and the blending bit. Seven colours plus the empty 0
  // just fit three bits.
  b->blender = (u16)(b->blender | (colour + 1) << (3 * k) | BLENDING);
  // Each added fruit starts the 100 steps again.
  b->blendStartSteps = steps;
  // With servings left, the old drink goes on ageing from its own starting point, so that is reset
  // only when there is none.
  if (b->servings == 0) b->mildnessSteps = steps;
  SetSteps(b, 0);
  SkabrubelBox_TakeSkabrubel(b, colour, 1);
  return TRUE;
}

u32 sub_02031C08(const SkabrubelBox *b) {
  u32 n = 0;
  for (u32 k = 0; k < DRINK_BLENDER_SLOTS; k++) n += Slot(b, k) ? 1 : 0;
  return n;
}

u32 sub_02031CA0(const SkabrubelBox *b) {
  if (sub_02031C08(b) == 0) return 0;
  const u32 s = Steps(b);
  // The stage is 1 below 50 steps, 2 from 50 to 79 and 3 from 80 on; 0 is kept for an empty
  // blender.
  return s < 50 ? 1 : s < 80 ? 2 : 3;
}

// A slot past the seven colours (a damaged save) changes no flavour.
void sub_02032354(SkabrubelBox *b) {
  for (u32 k = 0; k < DRINK_BLENDER_SLOTS; k++) {
    const u32 c = Slot(b, k);
    if (c == 0 || c > SKABRUBEL_COLOURS) continue;
    for (u32 f = 0; f < DRINK_FLAVOURS; f++) {
      // The changes are signed, so the sum is formed in 32 bits and held to 0-255. It builds on
      // the flavours already in the drink, so a blend made while servings remain mixes with what
      // is left.
      const s32 v = (s32)b->drink.flavours[f] + sFlavourChanges[c - 1][f];
      b->drink.flavours[f] = (u8)(v < 0 ? 0 : v > 255 ? 255 : v);
    }
  }
  b->servings = SERVINGS;
  // This also clears the blending bit, which ends the blend for the next step update.
  b->blender = 0;
}

u32 sub_02032058(SkabrubelBox *b, u32 steps) {
  const BOOL blending = (b->blender & BLENDING) != 0;
  if (!blending && b->servings == 0) return 0;
  // `steps` is a running total, not a distance; the unsigned difference stays right even if the
  // total wraps.
  const u32 d = steps - b->mildnessSteps;
  if (d >= 100) {
    // One point per full 100 steps, with the rest carried over: 250 steps add 2 and leave the
    // starting point 50 steps back.
    b->drink.mildness = Mild(b->drink.mildness + d / 100);
    b->mildnessSteps = steps - d % 100;
  }
  if (!blending) return 0;
  SetSteps(b, steps - b->blendStartSteps);
  if (Steps(b) < BLEND_STEPS) return Steps(b);
  // The notice must be set before the blend is finished, because sub_02032354 sets the servings to
  // 3 and the difference between a fresh drink and a mixed one would be gone.
  sub_02031BEC(b, b->servings ? 3 : 2);
  sub_02032354(b);
  return Steps(b);
}

u32 sub_02031CCC(SkabrubelBox *b, u32 days) {
  if (b->servings == 0) return 0;
  // Ten points per day. Capping the days at 100 keeps the product small, and the total still stops
  // at 255.
  b->drink.mildness = Mild(b->drink.mildness + 10u * (days > 100 ? 100 : days));
  return b->drink.mildness;
}

// The amount is capped before the addition so that a huge value cannot wrap to a small one.
void sub_02032340(SkabrubelBox *b, u32 amount) { b->drink.mildness = Mild(b->drink.mildness + (amount > 255 ? 255 : amount)); }

u32 sub_02032024(SkabrubelBox *b) {
  if (b->servings == 0) return 0;
  // Drinking the last serving empties the drink and its step counts, while the notice bits stay as
  // they were.
  if (--b->servings == 0) {
    sub_02031B5C(&b->drink);
    b->blendStartSteps = b->mildnessSteps = 0;
    SetSteps(b, 0);
  }
  return b->servings;
}

u8 sub_02031CE8(const SkabrubelBox *b) { return b->servings; }
void sub_02031BEC(SkabrubelBox *b, u32 notice) { b->blendState = (b->blendState & STEPS_MASK) | (notice & 3) << NOTICE_SHIFT; }
u32 sub_02031C00(const SkabrubelBox *b) { return b->blendState >> NOTICE_SHIFT; }

// ---------------------------------------------------------------- drinks and recipes

BOOL sub_02031CEC(const SkabrubelBox *b, u32 recipe, SkabrubelDrink *out) {
  // A number past 8 is taken as fixed recipe 0 and not refused.
  if (recipe > CURRENT_RECIPE) recipe = 0;
  if (recipe < DRINK_FIXED_RECIPES) {
    *out = sFixedRecipes[recipe];
    return TRUE;
  }
  if (recipe < CURRENT_RECIPE && InUse(b->recipes[recipe - STORED_FIRST])) {
    *out = b->recipes[recipe - STORED_FIRST].drink;
    return TRUE;
  }
  if (recipe == CURRENT_RECIPE && b->servings) {
    *out = b->drink;
    return TRUE;
  }
  // For an unused recipe or a finished drink `out` is still written, as an empty drink, so callers
  // may use it without checking the result.
  sub_02031B5C(out);
  return FALSE;
}

u32 sub_02031D80(const SkabrubelDrink *d) {
  u32 sum = 0;
  for (u8 f : d->flavours) sum += f;
  // The flavours' sum is capped at 100; sub_02031D6C relies on it being 0 only when every flavour
  // is.
  return sum > SUM_MAX ? SUM_MAX : sum;
}
BOOL sub_02031D6C(const SkabrubelDrink *d) { return sub_02031D80(d) != 0; }
void sub_020324F4(const SkabrubelDrink *d, u8 *out) { std::memcpy(out, d->flavours, DRINK_FLAVOURS); }

// The mode is the effect's place in the drink, and each has its own top level: 6, 4 and 3. A value
// of 45 gives levels 4, 4 and 3.
u32 sub_02032504(u32 mode, u32 v) {
  if (v == 0) return 0;
  const u32 base = v > 40 ? 4 : v > 30 ? 3 : v > 20 ? 2 : 1;
  switch (mode) {
    case 0: return v > 62 ? 6 : v > 50 ? 5 : base;
    case 1: return base;
    case 2: return v > 20 ? 3 : v > 10 ? 2 : 1;
    default: return 0;
  }
}

void sub_02032588(u16 *effect, const u8 *pair, u32 mode) { *effect = Effect(pair[0], sub_02032504(mode, pair[1]), pair[1]); }

void sub_02031DA0(const SkabrubelDrink *d, DrinkEffects *out) {
  std::memset(out, 0, sizeof *out);
  u8 pairs[DRINK_FLAVOURS][2];
  u32 n = 0;
  for (u32 f = 0; f < DRINK_FLAVOURS; f++) {
    // Each flavour number travels with its value, so the sort below does not lose which flavour a
    // value belongs to.
    pairs[f][0] = (u8)f, pairs[f][1] = d->flavours[f];
    n += d->flavours[f] ? 1 : 0;
  }
  // Highest first, the lower flavour number first among equals.
  for (u32 i = 1; i < DRINK_FLAVOURS; i++)
    for (u32 j = i; j > 0 && pairs[j][1] > pairs[j - 1][1]; j--) {
      u8 t[2] = {pairs[j][0], pairs[j][1]};
      pairs[j][0] = pairs[j - 1][0], pairs[j][1] = pairs[j - 1][1];
      pairs[j - 1][0] = t[0], pairs[j - 1][1] = t[1];
    }
  for (u32 i = 0; i < DRINK_FLAVOURS; i++) {
    out->order[i] = pairs[i][0];
    // The lowest flavour counts itself, so this is at least 1.
    out->lowestCount += pairs[i][1] == pairs[DRINK_FLAVOURS - 1][1] ? 1 : 0;
  }
  out->nonZero = (u8)n;
  switch (n) {
    case 0: out->effects[0] = Effect(KIND_NONE, 0, 0); return;
    case 1:
      sub_02032588(&out->effects[0], pairs[0], 0);
      out->effects[1] = Effect(KIND_NONE, 0, 0);
      return;
    case 2:
      sub_02032588(&out->effects[0], pairs[0], 0);
      sub_02032588(&out->effects[1], pairs[1], 1);
      out->effects[2] = Effect(KIND_NONE, 0, 0);
      return;
    case 3:
      // `e` is at once the rank of the flavour, the effect's place and the mode for its level.
      for (u32 e = 0; e < 3; e++) sub_02032588(&out->effects[e], pairs[e], e);
      return;
    default: break;
  }
  // Reached with four or more flavours. A gap above 12 between the strongest and the fourth means
  // some stand out; values of 15, 14, 13, 12 and 10 differ by only 3 and go on to the even drink
  // below, with level 2.
  if (pairs[0][1] - pairs[3][1] > 12) {
    sub_02032588(&out->effects[0], pairs[0], 0);
    sub_02032588(&out->effects[1], pairs[1], 1);
    if (n == 4)
      sub_02032588(&out->effects[2], pairs[4], 2);
    else
      out->effects[2] = Effect(KIND_EVEN, 1, pairs[2][1]);
    return;
  }
  const u32 top = pairs[0][1];
  out->effects[0] = Effect(KIND_EVEN, top > 20 ? 3 : top > 7 ? 2 : 1, top);
  out->effects[1] = Effect(KIND_NONE, 0, pairs[1][1]);
  out->effects[2] = Effect(KIND_NONE, 0, pairs[2][1]);
}

u32 sub_02031FE8(const SkabrubelDrink *d, u32, u32, u32) {
  DrinkEffects e;
  sub_02031DA0(d, &e);
  const u32 kind = e.effects[0] & 0xF;
  // Kinds 5 and 6, an even drink and none, both come out as 5.
  return kind > 4 ? 5 : kind;
}

u32 sub_02032004(const SkabrubelDrink *d, u32, u32, u32) {
  if (!sub_02031D6C(d)) return 0;
  DrinkEffects e;
  sub_02031DA0(d, &e);
  // 0 is left for an empty drink, so flavours count from 1. An even drink still reports its
  // strongest flavour.
  return e.order[0] + 1u;
}

// Builds the recipe to share from the drink at hand. The caller owns the result, which is null
// when the heap has no room; with no servings left its drink is empty.
SkabrubelRecipe *sub_020320E0(SkabrubelBox *b, const PlayerProfile *p, u32 value, u32 heapId) {
  SkabrubelRecipe *r = static_cast<SkabrubelRecipe *>(Heap_AllocAtEnd(heapId, sizeof(SkabrubelRecipe)));
  if (!r) return nullptr;
  sub_020325CC(r);
  r->trainerId = PlayerProfile_GetTrainerID(p);
  r->gender = (u8)PlayerProfile_GetTrainerGender(p);
  r->language = (u8)PlayerProfile_GetLanguage(p);
  r->version = (u8)PlayerProfile_GetVersion(p);
  CopyU16StringArrayN(r->name, PlayerProfile_GetNamePtr(p), 8);
  // Closes the name whatever the copy left in the last unit.
  r->name[7] = 0xFFFF;
  sub_02031CEC(b, CURRENT_RECIPE, &r->drink);
  r->drink.shareValue = (u16)(value > 0xFFFF ? 0xFFFF : value);
  return r;
}

// Compares the owner only, not the drink, so a new recipe from the same player counts as a match.
BOOL sub_02032158(const SkabrubelRecipe *a, const SkabrubelRecipe *b) {
  return a->trainerId == b->trainerId && a->gender == b->gender && a->version == b->version &&
         a->language == b->language && StringNotEqualN(a->name, b->name, 8) == 0;
}

u32 sub_020321A0(SkabrubelBox *b, const SkabrubelRecipe *received, u32 count, u32 ownIndex) {
  // The used recipes stand together at the front, so the first unused one gives their number.
  u32 n = 0;
  while (n < SKABRUBEL_RECIPES && InUse(b->recipes[n])) n++;
  for (u32 j = 0; j < count; j++) {
    const SkabrubelRecipe &r = received[j];
    // Skips the player's own entry, empty drinks and names without an end mark, as later code
    // reads names up to that mark.
    if (j == ownIndex || !sub_02031D6C(&r.drink) || !NameEnds(r.name)) continue;
    u32 k = 0;
    while (k < n && !sub_02032158(&b->recipes[k], &r)) k++;
    if (k < n) {
      // A known owner's old recipe is taken out and the new one goes to the end: A, B, C receiving
      // a new A becomes B, C, A.
      for (u32 i = k; i + 1 < n; i++) b->recipes[i] = b->recipes[i + 1];
      b->recipes[n - 1] = r;
    } else if (n < SKABRUBEL_RECIPES) {
      b->recipes[n++] = r;
    } else {
      // With three other owners stored the oldest gives way: A, B, C receiving D becomes B, C, D.
      b->recipes[0] = b->recipes[1];
      b->recipes[1] = b->recipes[2];
      b->recipes[2] = r;
    }
  }
  // This is the number received, skipped ones included, not the number stored.
  return count;
}

// Names 0-4 are the fixed recipes' messages; 5-7 a stored recipe's owner,
// empty while unused; past them empty.
String *sub_020322AC(const SkabrubelBox *b, u32 recipe, u32 heapId) {
  // The string is new in both branches and belongs to the caller.
  if (recipe < DRINK_FIXED_RECIPES) return ReadMsgData_NewVarc_NewString(DRINK_MSG_ARCHIVE, DRINK_MSG_FILE, MSG_NAMES + recipe, heapId);
  String *s = String_New(NAME_TEXT, heapId);
  if (s && recipe < CURRENT_RECIPE && InUse(b->recipes[recipe - STORED_FIRST]))
    CopyU16ArrayToStringN(s, b->recipes[recipe - STORED_FIRST].name, 8);
  return s;
}

String *sub_02032308(const SkabrubelBox *b, u32 recipe, u32 heapId) {
  SkabrubelDrink d;
  sub_02031CEC(b, recipe, &d);
  // An empty drink gives offset 0 and so message 19; the flavours follow from 20 in their own
  // order.
  return ReadMsgData_NewVarc_NewString(DRINK_MSG_ARCHIVE, DRINK_MSG_FILE, MSG_DESCRIPTIONS + sub_02032004(&d, 0, 0, 0), heapId);
}

} // namespace QZ_NS
