// The blocks of the link and online features: the companion world, the
// world trade deposit, the talking bird's voice, the shared forest, the
// mystery gifts, the tower's visitors, the trainer log and the traded
// creatures. A new
// save's values, each block's checks, then the kit's saved game continued:
// the blocks read back, changed, saved and read again.
#include <cstring>
#include <vector>

#include "creature_test.h"
#include "m1_continued.h"
#include "m1/chatter_save.h"
#include "m1/cindrelspire.h"
#include "m1/game_data.h"
#include "m1/game_system.h"
#include "m1/gift_save.h"
#include "m1/heap.h"
#include "m1/play_time.h"
#include "m1/save_control.h"
#include "m1/somnar_world.h"
#include "m1/time_sig_save.h"
#include "m1/trainer_log.h"
#include "m1/vandrell_save.h"
#include "m1/world_trade_data.h"

using namespace QZ_NS;

namespace m1_link_blocks_test {

// Checks the save blocks at two levels. The first tests call each block's functions on a new save
// or a bare buffer and try the edges of slots, indexes and counts. The last one patches raw bytes
// of the kit's saved game, continues it, and lets an event read the blocks, change them and save.
// It then continues again to read what was stored. Offsets in those patches must therefore agree
// with the layouts that the block functions read.
class LinkBlocks : public m1test::NewSaveTest {};

TEST_F(LinkBlocks, ANewSavesBlocks) {
  SomnarWorldSave *w = getSomnarWorldStuffAddress(save_);
  EXPECT_EQ(SomnarWorldSave_GetResultIndex(w), 127u);
  EXPECT_FALSE(SomnarWorldSave_GetFlag(w));
  EXPECT_EQ(SomnarWorldSave_GetLastResultID(w), 0xFFFFFFFFu);
  // The top byte of the packed date is looked at alone.
  EXPECT_EQ(SomnarWorldSave_GetSyncDate(w) >> 24, 218u) << "a year no clock date has";
  for (u32 r = 0; r < SOMNAR_RESULTS; r++) EXPECT_EQ(SomnarWorldSave_GetResult(w, r)[0], 126) << r;
  EXPECT_EQ(SomnarWorldSave_GetIDShown(w), 0u);
  WorldTradeData *t = SaveControl_GetWorldTradeData(save_);
  EXPECT_EQ(WorldTradeData_GetFlag(t), 0u);
  // Compares the whole block byte by byte, so a stray default in any field would show.
  EXPECT_EQ(std::vector<u8>((u8 *)t, (u8 *)t + WORLD_TRADE_SIZE), std::vector<u8>(WORLD_TRADE_SIZE, 0));
  TislouthChatter *c = getChatterBlockAddress(save_);
  EXPECT_FALSE(doesTislouthExist(c));
  EXPECT_EQ(TriarVoice_GetChatterEffect(c), 0u);
}

TEST_F(LinkBlocks, CompanionWorldItemsAndResultsInsideTheirSlots) {
  SomnarWorldSave *w = getSomnarWorldStuffAddress(save_);
  // The largest values used here, item 626 and count 20 in slot 19, are accepted; the damaged
  // values 700 and 21 further down read as 0.
  SomnarWorldSave_SetItem(w, 19, 626, 20);
  SomnarWorldSave_SetItem(w, 0, 5, 0);  // an item but none of it
  SomnarWorldSave_SetItem(w, 20, 1, 1);
  EXPECT_EQ(SomnarWorldSave_GetItem(w, 19), 626u);
  EXPECT_EQ(SomnarWorldSave_GetItemCount(w, 19), 20u);
  EXPECT_EQ(SomnarWorldSave_GetItem(w, 20), 0u);
  EXPECT_EQ(SomnarWorldSave_GetItemCount(w, 20), 0u);
  EXPECT_EQ(w->reserved, 0) << "slot 20 writes nothing past the counts";
  // Slot 0 holds an item with a count of 0 and is not counted, which leaves slot 19 alone.
  EXPECT_EQ(SomnarWorldSave_CountItems(w), 1u);
  // Written straight to the fields, so it is the getters that have to refuse the values.
  w->items[3] = 700, w->counts[3] = 21;  // as a damaged save holds them
  EXPECT_EQ(SomnarWorldSave_GetItem(w, 3), 0u);
  EXPECT_EQ(SomnarWorldSave_GetItemCount(w, 3), 0u);
  SomnarWorldSave_ClearItem(w, 19);
  EXPECT_EQ(SomnarWorldSave_GetItem(w, 19), 0u);

  struct Case {
    u32 set;
    BOOL flag;
    u32 index;
  } cases[] = {{3, FALSE, 3}, {126, FALSE, 3}, {5, FALSE, 3}, {127, FALSE, 127}, {4, TRUE, 4}, {0, TRUE, 0}};
  // The cases build on each other: 126 and 5 are refused and leave the earlier 3 in place, while
  // 127 is taken. The flag is set first because it shares a byte with the index, and both are read
  // back to show that neither write disturbs the other.
  for (const Case &c : cases) {
    SomnarWorldSave_SetFlag(w, c.flag);
    SomnarWorldSave_SetResultIndex(w, c.set);
    EXPECT_EQ(SomnarWorldSave_GetResultIndex(w), c.index) << c.set;
    EXPECT_EQ(SomnarWorldSave_GetFlag(w), c.flag) << c.set;
  }
  // The top bit is the flag and the low seven bits are the index, here 9.
  w->resultIndex = 0x80 | 9;
  EXPECT_EQ(SomnarWorldSave_GetResultIndex(w), 127u) << "a stored index that is none of 0-4";
  EXPECT_EQ(SomnarWorldSave_GetResult(w, 5), nullptr);
  u8 record[SOMNAR_RESULT_SIZE];
  std::memset(record, 0x5A, sizeof record);
  // Record 5 is one past the last and must write nothing; record 4 is the last valid one.
  SomnarWorldSave_SetResult(w, 5, record);
  SomnarWorldSave_SetResult(w, 4, record);
  EXPECT_EQ(w->reserved, 0);
  EXPECT_EQ(SomnarWorldSave_GetResult(w, 4)[25], 0x5A);
  const u8 species[2] = {0x00, 0x04};
  // Flag 10 is bit 2 of byte 1, which is the 0x04 above; flag 9 is the bit below it and is clear.
  EXPECT_TRUE(SomnarWorldSave_TestSpeciesFlag(species, 10));
  EXPECT_FALSE(SomnarWorldSave_TestSpeciesFlag(species, 9));
}

TEST_F(LinkBlocks, TheVoicePacksTwoSamplesOfEightAndForgetsWithoutTheBird) {
  TislouthChatter *c = allocTislouthChatterBlk(0);
  std::vector<s8> samples(CHATTER_SAMPLES, 0);
  TriarVoice_Encode(c, samples.data());
  EXPECT_TRUE(doesTislouthExist(c));
  // Silence packs to 8 in each half byte, hence 0x88 throughout.
  EXPECT_EQ(std::vector<u8>(c->voice, c->voice + CHATTER_PACKED_SIZE), std::vector<u8>(CHATTER_PACKED_SIZE, 0x88));
  // Filled with 9, so a sample the decoder skipped would not pass for silence.
  std::vector<s8> out(CHATTER_PLAY_SAMPLES, 9);
  TriarVoice_Decode(out.data(), c);
  EXPECT_EQ(out, std::vector<s8>(CHATTER_PLAY_SAMPLES, 0));

  // Only samples 0 and 4 of a group count, divided toward zero.
  samples[0] = -128, samples[1] = 127, samples[4] = 127, samples[8] = -15, samples[12] = 16;
  TriarVoice_Encode(c, samples.data());
  // -128 / 16 + 8 is 0 and goes into the low half; 127 / 16 + 8 is 15 and goes into the high half,
  // giving 0xF0. Sample 1 is 127 as well but is never looked at.
  EXPECT_EQ(c->voice[0], 0xF0);
  // -15 / 16 is 0 and packs as 8, 16 / 16 is 1 and packs as 9: 0x98.
  EXPECT_EQ(c->voice[1], 0x98);
  TriarVoice_Decode(out.data(), c);
  // Each half byte fills four samples with (value - 8) * 16, so 0 gives -128 and 15 gives 112.
  EXPECT_EQ(std::vector<s8>(out.begin(), out.begin() + 8), (std::vector<s8>{-128, -128, -128, -128, 112, 112, 112, 112}));
  EXPECT_EQ(out[8], 0);
  EXPECT_EQ(out[12], 16);

  struct Case {
    u8 b100, b500, b700;
    u32 present, effect;
  } cases[] = {{99, 0, 0, 1, 1}, {100, 0, 0, 1, 0}, {149, 0, 0, 1, 0}, {150, 0, 0, 1, 2},
               {0xF0, 0x0F, 0xFF, 1, 1}, {99, 0, 0, 2, 0}, {150, 0, 0, 0, 0}};
  // Below 100 the effect is 1, from 100 to 149 it is 0, and from 150 on it is 2. The bytes 0xF0,
  // 0x0F and 0xFF give 1, which fits their XOR of 0 but not their sum. A present value other than
  // 1 gives 0 whatever the voice holds.
  for (const Case &k : cases) {
    c->voice[100] = k.b100, c->voice[500] = k.b500, c->voice[700] = k.b700, c->present = k.present;
    EXPECT_EQ(TriarVoice_GetChatterEffect(c), k.effect) << int(k.b100) << " " << k.present;
  }

  VoskParty *party = VoskParty_Create(0);
  PartyVsk bird = Make(1, 5);
  Set(&bird, 5, CHATTER_SPECIES);
  VoskParty_AddVsk(party, &bird);
  // The last case above left present at 0, so it is set again before the party checks.
  setTislouthPresent(c);
  checkTislouthInParty(c, party);
  EXPECT_TRUE(doesTislouthExist(c));
  // Empties the party, so only the other creature is in it for the second check.
  VoskParty_Init(party);
  PartyVsk other = Make(1, 5);
  VoskParty_AddVsk(party, &other);
  checkTislouthInParty(c, party);
  EXPECT_FALSE(doesTislouthExist(c));
  // 0xF0 is still the byte packed from the samples above; only the present mark is dropped.
  EXPECT_EQ(c->voice[0], 0xF0) << "the voice stays";
  QJL_HeapFree(party);
  QJL_HeapFree(c);
}

// A forest history entry: the name's characters, the used word and kind.
static std::vector<u8> ForestEntry(u16 first, u32 nameChars, u8 kind) {
  // Characters are stored low byte first and the rest of the name is filled with 0xFFFF. With
  // eight characters no end mark is left, which is how the refused entry is made.
  std::vector<u8> e(VANDRELL_ENTRY_SIZE, 0);
  for (u32 i = 0; i < VANDRELL_NAME_CHARS; i++) {
    const u16 ch = i < nameChars ? u16(first + i) : 0xFFFF;
    e[2 * i] = (u8)ch, e[2 * i + 1] = (u8)(ch >> 8);
  }
  e[16] = 1, e[18] = kind, e[19] = 0x77;
  return e;
}

TEST_F(LinkBlocks, TheForestKeepsTwentyPlayersMetAndItsCounts) {
  std::vector<u8> block(432, 0);
  VandrellSave_AddHistory(block.data(), ForestEntry(0x100, 8, 0).data());  // no end within eight
  // Kind 18 is refused although the name is well formed; 17, used below, is accepted.
  VandrellSave_AddHistory(block.data(), ForestEntry(0x100, 3, 18).data());
  EXPECT_EQ(block, std::vector<u8>(432, 0));
  for (u16 n = 0; n < 21; n++) VandrellSave_AddHistory(block.data(), ForestEntry(u16(0x100 * (n + 1)), 7, 17).data());
  // Entries are kept oldest first. The 21st pushes out the one starting with 0x100, so the high
  // byte of the first character is now 2, from 0x200.
  EXPECT_EQ(VandrellSave_GetHistory(block.data(), 0)[1], 2) << "the first one met is gone";
  EXPECT_EQ(std::vector<u8>(VandrellSave_GetHistory(block.data(), 19), VandrellSave_GetHistory(block.data(), 19) + 20),
            ForestEntry(0x100 * 21, 7, 17));
  EXPECT_EQ(VandrellSave_GetHistory(block.data(), 20), nullptr);
  // The history takes 20 entries of 20 bytes from offset 16, so it ends at byte 415.
  EXPECT_EQ(block[416], 0) << "the history stays before the mission";

  for (u32 m : {32u, 33u, 38u, 39u}) VandrellSave_SetMissionClearFlag(block.data(), m);
  u8 flags[2];
  VandrellSave_GetMissionFlags(block.data(), flags);
  // Missions 33 and 38 land on bits 0 and 5, which makes 0x21; 32 and 39 lie outside the range and
  // set nothing.
  EXPECT_EQ(flags[0], 0x21);
  EXPECT_EQ(flags[1], 0);
  VandrellSave_SetMission(block.data(), 7);
  EXPECT_EQ(VandrellSave_GetMission(block.data()), 7u);
  const u32 almost = 99998;
  std::memcpy(&block[420], &almost, 4);
  EXPECT_EQ(VandrellSave_IncCount(block.data()), 99999u);
  // The second call is already at the limit and stays there.
  EXPECT_EQ(VandrellSave_IncCount(block.data()), 99999u);

  PlayTime at = {1, 0, 10, 0};
  // START notes the moment that later calls measure from.
  EXPECT_EQ(VandrellSave_TrackTime(block.data(), &at, VANDRELL_TIME_START), 0u);
  at.minutes = 2;  // 120 seconds later
  EXPECT_EQ(VandrellSave_TrackTime(block.data(), &at, VANDRELL_TIME_PEEK), 120u);
  EXPECT_EQ(VandrellSave_GetTotalTime(block.data()), 0u) << "a look stores nothing";
  EXPECT_EQ(VandrellSave_TrackTime(block.data(), &at, VANDRELL_TIME_ADD), 120u);
  at.hours = 0;  // before the start: no time, not a wrapped total
  // Returns the total so far, 120, unchanged.
  EXPECT_EQ(VandrellSave_TrackTime(block.data(), &at, VANDRELL_TIME_ADD), 120u);
}

// A gift card of the given kind whose first byte names it.
static std::vector<u8> Card(u8 name, u8 kind = 1) {
  std::vector<u8> c(MYSTERY_GIFT_CARD_SIZE, 0);
  c[0] = name, c[MYSTERY_GIFT_CARD_KIND_AT] = kind;
  return c;
}
// The first bytes of each slot's card (0 for a free slot).
static std::vector<u8> Names(MysteryGiftSave *v) {
  std::vector<u8> names;
  for (u32 i = 0; i < MysteryGiftSave_GetCardMax(v); i++) {
    // A fresh buffer each time, so a slot that copies nothing cannot show the card before it.
    std::vector<u8> c(MYSTERY_GIFT_CARD_SIZE, 0);
    names.push_back(MysteryGiftSave_GetCard(v, i, c.data()) ? c[0] : 0);
  }
  return names;
}
static u16 StoredKey(MysteryGiftSave *v) {
  // The key is the last two bytes of the block, and the block's size depends on which storage it
  // came from. A key other than 0 means the contents are scrambled.
  const u32 size = v->kind == MYSTERY_GIFT_KIND_MAIN ? MYSTERY_GIFT_MAIN_SIZE : MYSTERY_GIFT_OUTSIDE_SIZE;
  return (u16)(v->data[size - 2] | v->data[size - 1] << 8);
}

TEST_F(LinkBlocks, GiftCardsStayScrambledAndInsideTheirSlots) {
  MysteryGiftSave *v = mysteryGiftBlock(save_, MYSTERY_GIFT_LOAD_MAIN, 0);
  ASSERT_EQ(MysteryGiftSave_GetKind(v), (u32)MYSTERY_GIFT_KIND_MAIN);
  EXPECT_NE(StoredKey(v), 0) << "a new save's block is scrambled";
  EXPECT_FALSE(MysteryGiftSave_HasAnyCard(v));
  // The kinds run through 2, 3 and 1, so each valid kind is stored at least once and all twelve
  // slots fill.
  for (u8 n = 1; n <= 12; n++) EXPECT_TRUE(MysteryGiftSave_AddCard(v, Card(n, u8(1 + n % 3)).data())) << int(n);
  EXPECT_FALSE(MysteryGiftSave_AddCard(v, Card(13).data()));
  EXPECT_FALSE(MysteryGiftSave_HasFreeSlot(v));
  EXPECT_NE(StoredKey(v), 0);
  // The received ids take the first 256 bytes, so this is the kind of the first card. It was added
  // as 1 + 1 % 3 = 2 and would read as 2 if the block lay unscrambled.
  EXPECT_NE(v->data[256 + MYSTERY_GIFT_CARD_KIND_AT], 2) << "no card lies open between calls";
  // Removing a card moves the later ones up, so the free slot is at the end. Slot 12 does not
  // exist, and the calls that name it change nothing.
  MysteryGiftSave_RemoveCard(v, 0);
  EXPECT_EQ(Names(v), (std::vector<u8>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0}));
  MysteryGiftSave_RemoveCard(v, 12);
  MysteryGiftSave_SwapCards(v, 0, 10);
  MysteryGiftSave_SwapCards(v, 1, 11);  // a free slot: nothing moves
  MysteryGiftSave_SwapCards(v, 0, 12);
  EXPECT_EQ(Names(v), (std::vector<u8>{12, 3, 4, 5, 6, 7, 8, 9, 10, 11, 2, 0}));
  MysteryGiftSave_SetCardDelivered(v, 1);
  MysteryGiftSave_SetCardDelivered(v, 12);
  EXPECT_TRUE(MysteryGiftSave_IsCardDelivered(v, 1));
  EXPECT_FALSE(MysteryGiftSave_IsCardDelivered(v, 0));
  EXPECT_FALSE(MysteryGiftSave_IsCardDelivered(v, 12));
  // 0 and 2047 are the first and last ids with a bit of their own; the two larger ones are
  // ignored.
  for (u32 id : {0u, 2047u, 2048u, 0xFFFFFFFFu}) MysteryGiftSave_SetIdReceived(v, id);
  EXPECT_TRUE(MysteryGiftSave_IsIdReceived(v, 2047));
  EXPECT_FALSE(MysteryGiftSave_IsIdReceived(v, 2046));
  EXPECT_FALSE(MysteryGiftSave_IsIdReceived(v, 2048));
  u8 ids[MYSTERY_GIFT_IDS_SIZE];
  MysteryGiftSave_GetReceivedFlags(v, ids);
  EXPECT_EQ(ids[0], 1);
  // Id 2047 is bit 7 of byte 255.
  EXPECT_EQ(ids[255], 0x80);
  // A card of kind 0 or 4 is no card.
  MysteryGiftSave_Decrypt(v);
  MysteryGiftSave_GetCardSlot(v, 2)[MYSTERY_GIFT_CARD_KIND_AT] = 4;
  MysteryGiftSave_GetCardSlot(v, 3)[MYSTERY_GIFT_CARD_KIND_AT] = 0;
  EXPECT_EQ(MysteryGiftSave_GetCardSlot(v, 12), nullptr);
  MysteryGiftSave_CompactCards(v);
  MysteryGiftSave_Encrypt(v);
  // Slots 2 and 3 held the cards 4 and 5; with kinds that are not valid they are dropped and the
  // rest close up.
  EXPECT_EQ(Names(v), (std::vector<u8>{12, 3, 6, 7, 8, 9, 10, 11, 2, 0, 0, 0}));
  MysteryGiftSave_Free(v);

  // Before any game is saved: the outside storage's three slots.
  ASSERT_FALSE(SaveControl_IsDataAlreadyPresent(save_));
  v = mysteryGiftBlock(save_, MYSTERY_GIFT_LOAD_ANY, 0);
  ASSERT_EQ(MysteryGiftSave_GetKind(v), (u32)MYSTERY_GIFT_KIND_OUTSIDE);
  EXPECT_EQ(MysteryGiftSave_GetCardMax(v), 3u);
  EXPECT_NE(StoredKey(v), 0) << "an unread storage starts empty and scrambled";
  for (u8 n = 1; n <= 3; n++) EXPECT_TRUE(MysteryGiftSave_AddCard(v, Card(n).data()));
  EXPECT_FALSE(MysteryGiftSave_AddCard(v, Card(4).data()));
  EXPECT_FALSE(MysteryGiftSave_IsSlotUsed(v, 3));
  // Slot 3 is one past the outside storage's last; neither call may touch the three cards.
  MysteryGiftSave_SetCardDelivered(v, 3);
  MysteryGiftSave_RemoveCard(v, 3);
  MysteryGiftSave_RemoveCard(v, 0);
  EXPECT_EQ(Names(v), (std::vector<u8>{2, 3, 0}));
  MysteryGiftSave_StartSave(v, nullptr);
  // A single step completes the save for this storage.
  EXPECT_EQ(MysteryGiftSave_SaveStep(v, nullptr), (u32)MYSTERY_GIFT_SAVE_DONE);
  MysteryGiftSave_Free(v);
}

TEST_F(LinkBlocks, ReceivedGiftDataChecksItsCrc) {
  std::vector<u8> data(MYSTERY_GIFT_RECV_SIZE);
  for (u32 i = 0; i < data.size(); i++) data[i] = (u8)(i * 7);
  // The checksum covers bytes 0 to 717 and is stored after them, low byte first.
  const u16 crc = getCRC16(data.data(), 718);
  data[718] = (u8)crc, data[719] = (u8)(crc >> 8);
  EXPECT_TRUE(MysteryGiftRecvData_CheckCRC(data.data()));
  // Changes the first and last covered byte and then the checksum's own high byte. A 16-bit CRC
  // notices any single flipped bit.
  for (u32 at : {0u, 717u, 719u}) {
    std::vector<u8> bad = data;
    bad[at] ^= 0x10;
    EXPECT_FALSE(MysteryGiftRecvData_CheckCRC(bad.data())) << at;
  }
}

// ---------------------------------------------------------------- the saved game continued

struct Seen {
  // Tells Continue's condition that the event has finished and the readings are complete.
  bool done = false;
  // Also chooses the mode: while it is 0 the event changes the blocks and saves, otherwise it only
  // reads.
  u32 saveResult = 0;
  u32 item7 = 0, resultIndex = 0, tradeFlag = 0, tradeBox = 0, chatterEffect = 0, forestCount = 0;
  BOOL chatter = FALSE, asleep = FALSE;
  u8 forestMet = 0;
  std::vector<u8> giftNames;
  BOOL giftDelivered = FALSE, giftIdReceived = FALSE;
  u32 visitors = 0, countries = 0, tower0 = 0, logged = 0, logMet = 0, tradedLevel = 0;
  BOOL traded1 = FALSE;
};
// Holds copies of the values rather than pointers, since they are compared after the continued
// game has run.
Seen gSeen;

// Reads the continued game's link blocks; the first time also changes them and saves.
int SeeTheLinkBlocks(GameEvent *event, int *seq, void *) {
  // Works in two stages kept in the sequence number. Stage 0 reads every block, and on the first
  // run changes it and starts the save; stage 1 steps the save each frame until it ends. The
  // blocks are looked up anew on each call.
  GameData *gd = GSYS_GetGameData(GameEvent_GetGameSystem(event));
  SaveControl *save = GameData_GetSaveControl(gd);
  SomnarWorldSave *w = getSomnarWorldStuffAddress(save);
  WorldTradeData *t = SaveControl_GetWorldTradeData(save);
  TislouthChatter *c = getChatterBlockAddress(save);
  u8 *forest = (u8 *)SaveControl_GetBlockPtr(save, 53);
  if (*seq == 0) {
    // Each block is read before it is changed, so the first run reports what the patched save
    // held.
    gSeen.item7 = SomnarWorldSave_GetItem(w, 7);
    gSeen.resultIndex = SomnarWorldSave_GetResultIndex(w);
    gSeen.asleep = SomnarWorldSave_IsVoskelAsleep(w);
    gSeen.tradeFlag = WorldTradeData_GetFlag(t);
    gSeen.tradeBox = WorldTradeData_GetReturnBox(t);
    gSeen.chatter = doesTislouthExist(c);
    gSeen.chatterEffect = TriarVoice_GetChatterEffect(c);
    gSeen.forestCount = VandrellSave_GetCount(forest);
    gSeen.forestMet = VandrellSave_GetHistory(forest, 0)[0];
    auto *traded = (TradedVoskel *)SaveControl_GetBlockPtr(save, 67);
    gSeen.tradedLevel = TradedVoskelSave_GetBattleLevel(traded, 0);
    gSeen.traded1 = TradedVoskelSave_IsTraded(traded, 1);
    if (gSeen.saveResult == 0) {
      PartyVsk r;
      VoskParty_CreateVsk(&r, 1, 30, 0x00010002, 0, 0x00002000);
      SetTradedVoskelData(traded, 1, &r);
    }
    TrainerLogSave *log = TrainerLogSave_Get(save);
    gSeen.logged = TrainerLogSave_CountEntries(log);
    gSeen.logMet = TrainerLogSave_GetEntryCount(log, 0);
    if (gSeen.saveResult == 0) {
      // The character 0xFFFF ends the name.
      const u16 name[8] = {0x41, 0xFFFF};
      // The same id, 0x1234, as the trainer already in the patched log, so the meeting count goes
      // from 3 to 4.
      TrainerLogSave_AddTrainer(log, name, 40, 0, 0, 0, 0x1234, 1, 0, 0, 0);
    }
    CindrelspireSurvey *survey = getCindrelspire_SurveySaveBlkAddrress(save);
    gSeen.visitors = Cindrelspire_CountVisitors(survey);
    gSeen.countries = Cindrelspire_GetCountryCount(survey);
    gSeen.tower0 = GameData_GetCindrelspireSave(gd)[0];
    if (gSeen.saveResult == 0) {
      PlayerInfo visitor = {};
      // An id and a country that differ from the patched ones, so both counts go from 1 to 2.
      visitor.id = 77, visitor.country = 12;
      CindrelspireSurvey_RegisterTrade(survey, &visitor);
      GameData_GetCindrelspireSave(gd)[0] = 0x5C;
    }
    MysteryGiftSave *gifts = mysteryGiftBlock(save, MYSTERY_GIFT_LOAD_ANY, GAMESYS_EVENT_HEAP);
    gSeen.giftNames = Names(gifts);
    gSeen.giftDelivered = MysteryGiftSave_IsCardDelivered(gifts, 0);
    gSeen.giftIdReceived = MysteryGiftSave_IsIdReceived(gifts, m1kit::kSavedGiftId);
    if (gSeen.saveResult == 0) {
      MysteryGiftSave_SetCardDelivered(gifts, 0);
      MysteryGiftSave_AddCard(gifts, Card(9).data());
    }
    // Freed here, before the save starts; the second run finds the changed cards in the saved game
    // all the same.
    MysteryGiftSave_Free(gifts);
    // The reading run ends here, before the changes and the save below.
    if (gSeen.saveResult != 0) {
      gSeen.done = true;
      return GAME_EVENT_FINISHED;
    }
    // From here on only the first run continues; the second run expects exactly these values back.
    SomnarWorldSave_SetItem(w, 7, 300, 4);
    SomnarWorldSave_SetResultIndex(w, 2);
    SomnarWorldSave_SetVoskelAsleep(w, 0);
    WorldTradeData_SetFlag(t, 0);
    setTislouthNotPresent(c);
    VandrellSave_IncCount(forest);
    GameData_StartSave(gd);
    *seq = 1;
    return GAME_EVENT_CONTINUE;
  }
  gSeen.saveResult = GameData_UpdateSave(gd);
  // Values below SAVE_STEP_DONE mean the save is still going. Anything from there on ends the
  // event, and the test then demands DONE itself.
  if (gSeen.saveResult < SAVE_STEP_DONE) return GAME_EVENT_CONTINUE;
  gSeen.done = true;
  return GAME_EVENT_FINISHED;
}
GameEvent *MakeSeeTheLinkBlocks(GSYS *gsys, void *) { return GameEvent_Create(gsys, nullptr, SeeTheLinkBlocks, 0); }

using ContinuedLinkBlocks = m1test::ContinuedGame;

TEST_F(ContinuedLinkBlocks, TheSavedBlocksReadBackAndAreSavedAgain) {
  std::vector<romfix::Bytes> blocks = m1test::SavedGame();
  romfix::Bytes &world = blocks[35];
  // Items are 16-bit values from offset 228. Twenty of them end at 268, where the one-byte counts
  // begin, so both lines address slot 7.
  m1test::SavePut16(world, 228 + 2 * 7, 25);
  world[268 + 7] = 3;
  world[419] = 1;
  // The flag bit together with result index 4.
  world[422] = 0x80 | 4;
  romfix::Bytes &trade = blocks[46];
  m1test::SavePut16(trade, 236, 1);
  m1test::SavePut16(trade, 238, 17);
  romfix::Bytes &voice = blocks[36];
  m1test::SavePut32(voice, 0, 1);
  // The voice begins after the 32-bit present mark, so this is voice byte 100. At 160 it is over
  // the limit of 150, which gives effect 2.
  voice[4 + 100] = 160;
  m1test::SavePut32(blocks[53], 420, 41);
  // The history starts at offset 16, so byte 32 is byte 16 of the first entry, the one ForestEntry
  // also sets to 1.
  blocks[53][16] = 0x42, blocks[53][32] = 1;
  blocks[29][38] = 0x10, blocks[29][837] = 1;  // one visitor, one country
  blocks[64][0] = 0xA7;
  // The meeting count sits above the low seven bits, hence the shift by 7.
  m1test::SavePut32(blocks[44], 16, 0x80000000u | 3u << 7 | 40);  // trainer 0x1234 met 3 times
  m1test::SavePut32(blocks[44], 20, 0x1234);
  // The level is stored above the lowest bit. GetBattleLevel is expected to answer 75 for a stored
  // 70, not the stored number itself.
  blocks[67][26] = 70 << 1 | 1;  // traded at level 70
  m1test::WriteSavedGame(blocks);

  gSeen = Seen{};
  Continue(MakeSeeTheLinkBlocks, [] { return gSeen.done; });
  ASSERT_TRUE(gSeen.done);
  ASSERT_EQ(gSeen.saveResult, SAVE_STEP_DONE);
  EXPECT_EQ(gSeen.item7, 25u);
  EXPECT_EQ(gSeen.resultIndex, 4u);
  EXPECT_TRUE(gSeen.asleep);
  EXPECT_EQ(gSeen.tradeFlag, 1u);
  EXPECT_EQ(gSeen.tradeBox, 17u);
  EXPECT_TRUE(gSeen.chatter);
  EXPECT_EQ(gSeen.chatterEffect, 2u);
  EXPECT_EQ(gSeen.forestCount, 41u);
  EXPECT_EQ(gSeen.forestMet, 0x42);
  EXPECT_EQ(gSeen.giftNames, (std::vector<u8>{u8(m1kit::kSavedGiftId), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_FALSE(gSeen.giftDelivered);
  EXPECT_TRUE(gSeen.giftIdReceived);
  EXPECT_EQ(gSeen.visitors, 1u);
  EXPECT_EQ(gSeen.countries, 1u);
  EXPECT_EQ(gSeen.tower0, 0xA7u);
  EXPECT_EQ(gSeen.logged, 1u);
  EXPECT_EQ(gSeen.logMet, 3u);
  EXPECT_EQ(gSeen.tradedLevel, 75u);
  EXPECT_FALSE(gSeen.traded1);

  // Puts the machine back before the game is continued a second time.
  RestoreMachine();
  const u32 saved = gSeen.saveResult;
  gSeen = Seen{};
  // Must follow the reset of gSeen, which would otherwise leave 0 here and make the event change
  // and save the blocks again.
  gSeen.saveResult = saved;  // read only, this time
  Continue(MakeSeeTheLinkBlocks, [] { return gSeen.done; });
  ASSERT_TRUE(gSeen.done);
  EXPECT_EQ(gSeen.item7, 300u);
  EXPECT_EQ(gSeen.resultIndex, 2u);
  EXPECT_FALSE(gSeen.asleep);
  EXPECT_EQ(gSeen.tradeFlag, 0u);
  EXPECT_FALSE(gSeen.chatter);
  // The voice was not erased; the effect is 0 because the bird is marked as gone.
  EXPECT_EQ(gSeen.chatterEffect, 0u);
  EXPECT_EQ(gSeen.forestCount, 42u);
  EXPECT_EQ(gSeen.forestMet, 0x42);
  EXPECT_EQ(gSeen.giftNames, (std::vector<u8>{u8(m1kit::kSavedGiftId), 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(gSeen.giftDelivered);
  EXPECT_TRUE(gSeen.giftIdReceived);
  EXPECT_EQ(gSeen.visitors, 2u);
  EXPECT_EQ(gSeen.countries, 2u);
  EXPECT_EQ(gSeen.tower0, 0x5Cu);
  EXPECT_EQ(gSeen.logged, 2u) << "met again: a second entry";
  EXPECT_EQ(gSeen.logMet, 4u);
  EXPECT_TRUE(gSeen.traded1);
}

} // namespace m1_link_blocks_test
