// The battle record tool: a battle setup stored into the current recording
// (or the movie record) and loaded back into a replay's setup; recordings
// from outside that claim more input than fits are refused. And the new
// game's first items and radar values.
#include <cstring>
#include <vector>

#include "m2_test.h"
#include "m2/bag_save.h"
#include "m2/battle_rec.h"
#include "m2/battle_rec_tool.h"
#include "m2/btl_setup.h"
#include "m2/game_data.h"
#include "m2/game_start.h"
#include "m2/player_info.h"
#include "m2/random.h"
#include "m2/save_control.h"
#include "m2/somnar_world.h"
#include "m2/strbuf.h"
#include "m2/trainer_data.h"
#include "m2/vsk.h"
#include "m2/zuridovu_save.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

// Builds a battle setup by hand, stores it into the current recording's body or the movie block,
// checks raw bytes at fixed offsets, then loads it into a second setup and compares the two. The
// BattleRecTool fixture starts the recording that Body() reads and frees the setups a case asked
// for. Refusals are provoked by damaging one thing in a good store before loading it. NewGameBag
// shares none of that: it runs the new game's setup routines over save data already filled with
// other values and looks at what is left.
constexpr u32 kRecInputLengthAt = 52, kRecInputAt = 56, kRecPartiesAt = 3128, kRecClientsAt = 5832;

// Built from single bytes, low byte first, so alignment does not matter: 34 12 00 00 gives 0x1234.
// The top byte is widened to u32 before its shift, as an int shifted by 24 could reach the sign
// bit.
u32 RecToolGet32(const u8 *p) { return (u32)(p[0] | p[1] << 8 | p[2] << 16 | (u32)p[3] << 24); }
u16 RecToolGet16(const u8 *p) { return (u16)(p[0] | p[1] << 8); }
// The inverse of RecToolGet32: 0x77 becomes the bytes 77 00 00 00.
void RecToolPut32(u8 *p, u32 v) {
  for (int i = 0; i < 4; i++) p[i] = (u8)(v >> (8 * i));
}

u32 RecToolParam(PartyVsk *c, u32 p) { return VoskParty_GetParam(c, p, nullptr); }

// setups_ owns the setups NewSetup hands out, so a case never frees one itself, though it may free
// and null the parts inside.
class BattleRecTool : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    gd_ = StartGameData();
    BattleRec_Init(0);
  }
  void TearDown() override {
    for (BtlSetup *s : setups_) {
      // This still needs the setup to reach what it holds, so the block itself is freed second.
      BtlSetup_FreeForRecord(s);
      QJL_HeapFree(s);
    }
    freeVSPlayerBlkClearPtr();
    GameData_Free(gd_);
    SaveControl_Free();
    M2Test::TearDown();
  }
  BtlSetup *NewSetup() {
    BtlSetup *s = BtlSetup_Create(0);
    BtlSetup_InitForRecord(s, gd_, 0);
    setups_.push_back(s);
    return s;
  }
  // Experience follows the species, 1000 for species 1 and 1003 for species 4, so creatures that
  // traded places or lost their data fail the comparison.
  static void AddCreature(VoskParty *party, u16 species, u16 level, u32 pid) {
    PartyVsk c;
    VoskParty_CreateVsk(&c, species, level, 77, 0x1234567, pid);
    const u32 exp = 999 + species, item = 5;
    VoskParty_SetParam(&c, 8, &exp);
    VoskParty_SetParam(&c, 6, &item);
    VoskParty_AddVsk(party, &c);
  }
  // Fills the name with distinct units from 0x41 up, 0x41 to 0x54 for 20 of them. The new buffer
  // is made for 32, so keep units below that to leave room for the terminator.
  static void SetName(TrainerBattleSetup *t, u32 units) {
    QJL_StrBufFree(t->name);
    t->name = QJL_StrBufCreate(32, 0);
    std::vector<u16> name(units + 1);
    for (u32 i = 0; i < units; i++) name[i] = (u16)(0x41 + i);
    name[units] = QJL_StrBufGetTerminator();
    QJL_StrBufLoadString(t->name, name.data());
  }
  // A link-like battle: two parties, a trainer client with a long name, a
  // player client, an absent client and 3071 bytes of input.
  BtlSetup *RecordedBattle() {
    BtlSetup *s = NewSetup();
    VoskParty_InitCore(s->parties[0], 6);
    AddCreature(s->parties[0], 1, 12, 0x01020304);
    AddCreature(s->parties[0], 4, 30, 0x8899AABB);
    VoskParty_InitCore(s->parties[1], 3);
    AddCreature(s->parties[1], 7, 50, 0x55);
    // Cleared after the free, since the store must find the party absent and the teardown must not
    // meet a dangling pointer.
    QJL_HeapFree(s->parties[3]);
    s->parties[3] = nullptr;
    TrainerBattleSetup *t = s->trainers[0];
    t->trainerId = 0x10203;  // only the low half is kept
    t->trainerClass = 9;
    t->aiFlags = 0xCAFEF00D;
    for (u32 k = 0; k < 4; k++) t->items[k] = (u16)(100 + k);
    t->sentences[1][3] = 42;
    SetName(t, 20);
    // Only client 0 keeps a trainer, and it keeps its player identity as well. With identity 2
    // removed below, client 2 has neither, while client 3 still has the identity it was created
    // with.
    for (u32 i = 1; i < 4; i++) {
      TrainerBattleSetup_Free(s->trainers[i]);
      s->trainers[i] = nullptr;
    }
    const u16 player[] = {0x50, 0x4C, QJL_StrBufGetTerminator()};
    copyTrainerName(s->playerInfos[1], player);
    setIDAsUInt(s->playerInfos[1], 4242);
    QJL_HeapFree(s->playerInfos[2]);
    s->playerInfos[2] = nullptr;
    for (u32 i = 0; i < 4; i++) s->chatterEffect[i] = (u8)(10 + i);
    s->battleType = 3;
    s->battleStyle = 1;
    s->netId = 5;
    s->multiMode = 2;
    s->shooterEnabled = 1;
    s->syncValue = 0xBEEF;
    s->battleBgm = 1100;
    s->winBgm = 1101;
    s->fieldStatus.background = 7;
    s->fieldStatus.weather = 3;
    // 1, 8, 15 and so on up to 162: the 24 bytes all differ, so a shifted or cut copy shows.
    for (u32 i = 0; i < 24; i++) s->randomState[i] = (u8)(i * 7 + 1);
    std::memset(s->options, 0x5A, 4);
    // The longest input a recording takes. The input starts at 56 and the parties at 3128, which
    // leaves 3072 bytes, and the length must stay below that.
    s->recLength = 3071;
    // An odd factor walks through all 256 byte values before repeating, so input copied to a
    // slightly wrong offset does not compare equal.
    for (u32 i = 0; i < s->recLength; i++) s->recBuffer[i] = (u8)(i * 13);
    return s;
  }
  static u8 *Body() { return (u8 *)BattleRec_GetBody(); }
  GameData *gd_;
  std::vector<BtlSetup *> setups_;
};

TEST_F(BattleRecTool, AStoredBattleLoadsBackIntoAnEqualSetup) {
  BtlSetup *a = RecordedBattle();
  // Raw bytes, since comparing through the getters could hide a creature left in a different
  // scrambled state.
  const std::vector<u8> partyBefore((u8 *)a->parties[0], (u8 *)a->parties[0] + PARTY_SIZE);
  BattleRecTool_StoreSetup(a);
  // Storing leaves the scrambled creatures exactly as they were.
  EXPECT_EQ(std::memcmp(partyBefore.data(), a->parties[0], PARTY_SIZE), 0);
  u8 *body = Body();
  EXPECT_EQ(RecToolGet32(body + kRecInputLengthAt), 3071u);
  // Clients: a trainer wins over a player identity; then a player, an absent client, a player.
  const u16 kinds[4] = {2, 1, 0, 1};
  // Each 68-byte record opens with its kind and its chatter effect, 16 bits each. The four parties
  // end where the records begin: 3128 + 4 * 676 = 5832.
  for (u32 i = 0; i < 4; i++) {
    EXPECT_EQ(RecToolGet16(body + kRecClientsAt + 68 * i), kinds[i]) << i;
    EXPECT_EQ(RecToolGet16(body + kRecClientsAt + 68 * i + 2), 10 + i) << i;
  }
  // The 20-unit name keeps 15 units and its terminator.
  const u8 *name = body + kRecClientsAt + 4 + 16;
  // Unit 14, 0x4F, is the last one kept; the source had 0x50 where the terminator now stands.
  EXPECT_EQ(RecToolGet16(name + 2 * 14), 0x41 + 14);
  EXPECT_EQ(RecToolGet16(name + 2 * 15), QJL_StrBufGetTerminator());
  // An empty party and an absent one are all zeros.
  for (u32 p : {2u, 3u})
    for (u32 k = 0; k < 676; k++) ASSERT_EQ(body[kRecPartiesAt + 676 * p + k], 0) << p << " " << k;

  BtlSetup *b = NewSetup();
  // Unlike the 0x5A that was stored, so the check below can tell options that were kept from
  // options that were loaded.
  std::memset(b->options, 0x11, 4);
  ASSERT_TRUE(BattleRecTool_LoadSetup(b, 0, 0));
  for (u32 p = 0; p < 2; p++) {
    // Fatal on a mismatch, because the loop below indexes both parties by this count.
    ASSERT_EQ(VoskParty_GetVskCount(b->parties[p]), VoskParty_GetVskCount(a->parties[p])) << p;
    EXPECT_EQ(VoskParty_GetCapacity(b->parties[p]), VoskParty_GetCapacity(a->parties[p]));
    for (u32 k = 0; k < VoskParty_GetVskCount(a->parties[p]); k++) {
      PartyVsk *x = VoskParty_GetVsk(a->parties[p], k), *y = VoskParty_GetVsk(b->parties[p], k);
      // Compared by parameter, as the loaded creature is rebuilt from a 112-byte record and its
      // raw bytes need not match.
      for (u32 param : {0u, 5u, 6u, 7u, 8u, 9u, 10u, 54u, 55u, 58u, 70u, 75u, 112u, 158u, 160u, 161u, 162u, 166u})
        EXPECT_EQ(RecToolParam(y, param), RecToolParam(x, param)) << p << "/" << k << " param " << param;
      EXPECT_FALSE(VoskParty_GetBoxVsk(y)->flags & 4) << "a good creature stays good";
    }
  }
  // The zeros stored for an empty party are loaded as they stand, capacity included.
  EXPECT_EQ(VoskParty_GetCapacity(b->parties[2]), 0);
  EXPECT_EQ(VoskParty_GetVskCount(b->parties[2]), 0u);
  TrainerBattleSetup *t = b->trainers[0];
  EXPECT_EQ(t->trainerId, 0x0203u);
  EXPECT_EQ(t->trainerClass, 9u);
  EXPECT_EQ(t->aiFlags, 0xCAFEF00Du);
  EXPECT_EQ(t->items[3], 103);
  EXPECT_EQ(t->sentences[1][3], 42);
  EXPECT_EQ(getIDAsUInt(b->playerInfos[1]), 4242u);
  for (u32 i = 0; i < 4; i++) EXPECT_EQ(b->chatterEffect[i], 10 + i);
  EXPECT_EQ(b->recLength, 3071u);
  EXPECT_EQ(std::memcmp(b->recBuffer, a->recBuffer, 3071), 0);
  EXPECT_EQ(std::memcmp(b->randomState, a->randomState, 24), 0);
  EXPECT_EQ(std::memcmp(&b->fieldStatus, &a->fieldStatus, sizeof a->fieldStatus), 0);
  EXPECT_EQ(b->battleType, 3u);
  EXPECT_EQ(b->battleStyle, 1u);
  EXPECT_EQ(b->netId, 5);
  EXPECT_EQ(b->multiMode, 2);
  EXPECT_EQ(b->shooterEnabled, 1);
  EXPECT_EQ(b->syncValue, 0xBEEF);
  EXPECT_EQ(b->battleBgm, 1100);
  EXPECT_EQ(b->winBgm, 1101);
  EXPECT_EQ(((u8 *)b->options)[0], 0x11) << "a replay keeps the player's current options";
  EXPECT_EQ(body[40], 0x5A) << "the options are stored";
}

// Modes 1 and 2 store into the movie, 0 and 3 into the recording. The cases sit on both sides of
// each limit: 3071 and 3072 for the recording, 355 and 356 for the movie. A length of 0 is still a
// valid store.
TEST_F(BattleRecTool, InputOnlyBelowItsTargetsLimitIsStored) {
  struct Case {
    u32 studioMode, length;
    bool stored;
  } cases[] = {{0, 0, true}, {0, 3071, true}, {0, 3072, false}, {3, 100, true},
               {1, 355, true}, {1, 356, false}, {2, 10, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.studioMode << " length " << c.length);
    BtlSetup *s = NewSetup();
    // The mode occupies bits 3 and 4, so mode 2 gives 0x10.
    s->miscBits = (u16)(c.studioMode << 3);
    s->recLength = c.length;
    std::memset(s->recBuffer, 0xA5, BTL_REC_BUFFER);
    const bool movie = c.studioMode == 1 || c.studioMode == 2;
    u8 *lengthAt = movie ? (u8 *)getZuridovuBlock() + 80 : Body() + kRecInputLengthAt;
    RecToolPut32(lengthAt, 0x77);
    // 0x77 is 119, a length no case uses, so finding it afterwards means that the target was not
    // written.
    RecToolPut32(Body() + kRecInputLengthAt, 0x77);
    RecToolPut32((u8 *)getZuridovuBlock() + 80, 0x77);
    BattleRecTool_StoreSetup(s);
    EXPECT_EQ(RecToolGet32(lengthAt), c.stored ? c.length : 0x77u);
    // The other target is never touched.
    u8 *other = movie ? Body() + kRecInputLengthAt : (u8 *)getZuridovuBlock() + 80;
    EXPECT_EQ(RecToolGet32(other), 0x77u);
  }
}

// Each recording case patches only the length of a good store, and 3071 passing shows that the
// patch by itself is not what gets refused. 0xFFFFFFFF would be -1 in a signed comparison and slip
// under the limit.
TEST_F(BattleRecTool, ARecordingClaimingMoreInputThanFitsLoadsNothing) {
  BtlSetup *a = RecordedBattle();
  BattleRecTool_StoreSetup(a);
  struct Case {
    u32 length;
    bool ok;
  } cases[] = {{3071, true}, {3072, false}, {6000, false}, {0xFFFFFFFF, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.length);
    RecToolPut32(Body() + kRecInputLengthAt, c.length);
    BtlSetup *b = NewSetup();
    // The 0xEE and the 99 are planted to expose a refusal's effects: it must set the length to 0
    // yet leave the buffer alone.
    std::memset(b->recBuffer, 0xEE, BTL_REC_BUFFER);
    b->recLength = 99;
    EXPECT_EQ(BattleRecTool_LoadSetup(b, 0, 0), c.ok ? TRUE : FALSE);
    EXPECT_EQ(b->recLength, c.ok ? c.length : 0u);
    if (!c.ok) {
      EXPECT_EQ(b->recBuffer[0], 0xEE);
      EXPECT_EQ(VoskParty_GetVskCount(b->parties[0]), 0u) << "nothing of a refused recording is loaded";
    }
  }
  // A movie's limit is 356.
  u8 *movie = (u8 *)getZuridovuBlock();
  // 356 is the first length refused. The 4-byte length at 80 and 356 bytes after it end at 440,
  // where the movie's party begins.
  for (u32 length : {356u, 400u}) {
    RecToolPut32(movie + 80, length);
    EXPECT_FALSE(BattleRecTool_LoadSetup(NewSetup(), BATTLE_REC_TOOL_FROM_MOVIE, 0)) << length;
  }
}

TEST_F(BattleRecTool, AMarkedBodyWithABadChecksumIsRefused) {
  BattleRecTool_StoreSetup(RecordedBattle());
  u8 *body = Body();
  body[6104] = (u8)BATTLE_REC_MARKER;
  body[6105] = (u8)(BATTLE_REC_MARKER >> 8);
  // Comes after the marker, so that the checksum is taken from the body in its finished form.
  BattleRec_UpdateBodyCRC(body);
  EXPECT_TRUE(BattleRecTool_LoadSetup(NewSetup(), 0, 0));
  // One flipped input bit leaves the length and the marker valid, so the checksum alone can cause
  // the refusal.
  body[kRecInputAt] ^= 1;
  EXPECT_FALSE(BattleRecTool_LoadSetup(NewSetup(), 0, 0));
}

TEST_F(BattleRecTool, TheMovieKeepsOnePlayerAndLoadsAsAShowing) {
  BtlSetup *a = RecordedBattle();
  a->miscBits = 1 << 3;  // shooting
  VoskParty_InitCore(a->parties[0], 8);  // a capacity past six is stored as six
  for (u32 i = 0; i < 6; i++) AddCreature(a->parties[0], (u16)(1 + i), 10, 0x100 + i);
  // The movie's longest input; the 3071 bytes set by RecordedBattle would be over its limit.
  a->recLength = 355;
  a->studioDataId = 7;
  a->studioResult = 2;
  a->studioChoices[11] = 4;
  a->studioRating = 33;
  a->studioCastSource = 1;
  a->studioScore = -50;
  BattleRecTool_StoreSetup(a);
  const u8 *m = (const u8 *)getZuridovuBlock();
  // Capacity and count take 4 bytes and six creatures 6 * 112, so the party ends at 440 + 676 =
  // 1116, where the client's record starts. That record's 68 bytes end at 1184, where the look is.
  EXPECT_EQ(RecToolGet16(m + 440), 6);
  EXPECT_EQ(RecToolGet16(m + 442), 6);
  EXPECT_EQ(RecToolGet16(m + 1116), 2) << "the player's client is a trainer";
  EXPECT_EQ(RecToolGet16(m + 1184), 9) << "the look is trainer 0's class";
  EXPECT_EQ(RecToolGet32(m + 52), 7u);
  EXPECT_EQ(m[60 + 11], 4);
  EXPECT_EQ(m[1186], 33);
  EXPECT_EQ(RecToolGet32(m + 1196), (u32)-50);

  BtlSetup *b = NewSetup();
  // Both mode bits start set, so ending at 2 proves that the load clears the old mode; merely
  // adding bits would leave 3.
  b->miscBits = 3 << 3;
  // With the party wiped, its capacity and creatures can come only from the movie.
  std::memset(b->parties[0], 0, PARTY_SIZE);
  ASSERT_TRUE(BattleRecTool_LoadSetup(b, BATTLE_REC_TOOL_FROM_MOVIE, 0));
  EXPECT_EQ((b->miscBits >> 3) & 3, 2) << "loaded as a showing";
  EXPECT_EQ(VoskParty_GetCapacity(b->parties[0]), 6);
  EXPECT_EQ(VoskParty_GetVskCount(b->parties[0]), 6u);
  // The id does not survive a movie: 0x10203 went in and 1 comes out, while the class is kept.
  EXPECT_EQ(b->trainers[0]->trainerId, 1u);
  EXPECT_EQ(b->trainers[0]->trainerClass, 9u);
  EXPECT_EQ(b->recLength, 355u);
  EXPECT_EQ(b->studioDataId, 7);
  EXPECT_EQ(b->studioResult, 2u);
  EXPECT_EQ(b->studioChoices[11], 4);
  EXPECT_EQ(b->studioRating, 33);
  EXPECT_EQ(b->studioCastSource, 1);
  EXPECT_EQ(b->studioScore, 0) << "the total score is not read back";
}

TEST_F(BattleRecTool, ARecordedEggFlagLoadsAsAnInvalidEgg) {
  // A creature's record made by hand: the species is at 6, the value read as parameter 158 is at
  // 96, and bit 2 of the byte at 4 is the egg flag.
  u8 rec[112] = {};
  RecToolPut32(rec, 0x1357);
  rec[4] = 4;
  rec[6] = 25;
  rec[96] = 40;
  PartyVsk c;
  BattleRecTool_LoadVsk(rec, &c);
  EXPECT_TRUE(VoskParty_GetBoxVsk(&c)->flags & 4);
  // The same creature is loaded over, so the flag set by the first load must be cleared and not
  // just left unset.
  rec[4] = 0;
  BattleRecTool_LoadVsk(rec, &c);
  EXPECT_FALSE(VoskParty_GetBoxVsk(&c)->flags & 4);
  EXPECT_EQ(RecToolParam(&c, 5), 25u);
  EXPECT_EQ(RecToolParam(&c, 158), 40u);
}

// The store, saved into the own slot by the recording's writer and read
// back from the save, gives the same replay setup.
TEST_F(BattleRecTool, ASavedRecordingReplaysTheStoredBattle) {
  BtlSetup *a = RecordedBattle();
  BattleRecTool_StoreSetup(a);
  // The save keeps its progress in these two between calls, so they start at 0 and must outlive
  // the loop.
  u16 state = 0, substate = 0;
  u32 r = 0;
  // Each call does one step. The cap turns a save that never finishes into a failed assertion
  // instead of a hang.
  for (int i = 0; i < 4000 && r != SAVE_STEP_DONE && r != SAVE_STEP_FAILED; i++)
    r = BattleRec_FinishAndSaveSlot(gd_, 0, 0, 1, 0, &state, &substate);
  ASSERT_EQ(r, (u32)SAVE_STEP_DONE);
  // Wipes the recording in memory, so what is loaded next has to come from the save.
  clearVSPlayer();
  u32 loaded = 0;
  BattleRec_LoadToCurrent(GameData_GetSaveControl(gd_), 0, &loaded, 0);
  ASSERT_EQ(loaded, (u32)BATTLE_REC_LOAD_OK);
  BtlSetup *b = NewSetup();
  ASSERT_TRUE(BattleRecTool_LoadSetup(b, 0, 0));
  EXPECT_EQ(b->recLength, 3071u);
  EXPECT_EQ(std::memcmp(b->recBuffer, a->recBuffer, 3071), 0);
  // Creature 1 is species 4, whose experience was set to 1003.
  EXPECT_EQ(RecToolParam(VoskParty_GetVsk(b->parties[0], 1), 8), RecToolParam(VoskParty_GetVsk(a->parties[0], 1), 8));
}

class NewGameBag : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    gd_ = StartGameData();
  }
  void TearDown() override {
    GameData_Free(gd_);
    SaveControl_Free();
    M2Test::TearDown();
  }
  GameData *gd_;
};

TEST_F(NewGameBag, TheBagHoldsOneOfEachStartingItemEvenWhenRunTwice) {
  struct Case {
    u8 sex;
    u16 item, other;
  } cases[] = {{0, 621, 626}, {1, 626, 621}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.sex);
    BagSaveData *bag = GameData_GetBag(gd_);
    // Five of an item the new bag should hold once. If the setup added to the old contents, two
    // runs would leave seven.
    BagSave_AddItem(bag, 437, 5);
    setTrainerGender(GetGameDataPlayerInfo(gd_), c.sex);
    InitItemBag(gd_, 1);
    InitItemBag(gd_, 1);
    EXPECT_EQ(BagSave_GetItemCountByID(bag, c.item), 1u);
    EXPECT_EQ(BagSave_GetItemCountByID(bag, c.other), 0u);
    EXPECT_EQ(BagSave_GetItemCountByID(bag, 437), 1u);
  }
}

// Values 0 and 2 are planted beforehand, so reading 0 shows that they were cleared.
TEST_F(NewGameBag, TheRadarDrawsAFreshValueAndClearsTheOthers) {
  SomnarRadarSave *block = GetSomnarRadarSaveBlock(GameData_GetSaveControl(gd_));
  SetSomnarRadarFlag(block, 0, 1);
  SetSomnarRadarFlag(block, 2, 99);
  InitSomnarRadarFlagSave(gd_);
  // Read before the second run replaces it.
  const u32 first = GetSomnarRadarFlag(block, 1);
  InitSomnarRadarFlagSave(gd_);
  EXPECT_NE(GetSomnarRadarFlag(block, 1), first) << "each run draws again";
  EXPECT_EQ(GetSomnarRadarFlag(block, 0), 0u);
  EXPECT_EQ(GetSomnarRadarFlag(block, 2), 0u);
}

} // namespace
