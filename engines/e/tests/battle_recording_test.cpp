// Battle recordings: one recorded, finished and written to a slot through
// the game's loop and loaded back; stored or received images from the
// fixture builder's recording writer checked before use; the header's
// fields and party layouts.
#include <cstring>
#include <vector>

#include "card/card.h"
#include "romfix/fsavefix.h"

#include "e/battle_recording.h"
#include "e/battle_setup.h"
#include "e/extra_chunks.h"
#include "e/heap.h"
#include "e/main.h"
#include "e/overlay_manager.h"
#include "e/player_data.h"
#include "e/port.h"
#include "e/recorded_voice.h"
#include "e/save_data.h"
#include "e/services.h"
#include "e/voskzuv.h"
#include "e/voskel.h"
#include "e/party.h"
#include "save_fixture.h"

using namespace QZ_NS;
using etest::Bytes;

namespace etest {
// The tests read this counter to tell a value refused with an assert from one refused quietly.
extern u32 gAsserts;
}

namespace e_battle_recording_test {

// The parties of a recorded setup: four of them with their creatures; the
// capacities and species the playback rebuilds them with.
struct FakeCreature {
  // Stands in for a creature where the recorder packs a party. These few values are all that the
  // wrapped pack function puts in the compact form.
  u16 species, item, move;
  bool egg;
};
// Shared between the tests and the wrapped party functions below. A party is recognised by its
// address in this object, so the blocks hold no creature data to read, and counts and creatures
// come from the arrays beside them. The blocks have real storage because the real
// Party_InitWithMaxSize still runs on them during playback.
struct FakeParties {
  alignas(4) u8 party[4][1456];
  u32 count[4];
  FakeCreature creature[4][6];
  // The capacities passed when one of the four parties is set up, in call order.
  std::vector<u32> capacities;
  // The species of each creature unpacked, in call order. It also collects creatures unpacked for
  // real parties, so a test clears it just before the step it watches.
  std::vector<u16> rebuilt;
} sFake;

// Gives the client number 0 to 3, or -1 for any other party, which sends the wrappers on to the
// real functions.
int PartyOf(const Party *party) {
  for (int c = 0; c < 4; c++)
    if (reinterpret_cast<const u8 *>(party) == sFake.party[c]) return c;
  return -1;
}
// Accepts an address among the 4 * 6 = 24 fake creatures and gives null for anything else, so real
// creatures still take the real path.
const FakeCreature *CreatureOf(const Vren *vren) {
  const auto *f = reinterpret_cast<const FakeCreature *>(vren);
  return f >= &sFake.creature[0][0] && f < &sFake.creature[0][0] + 24 ? f : nullptr;
}

} // namespace e_battle_recording_test

using e_battle_recording_test::sFake;

extern "C" {
// These names follow the linker's --wrap option: calls to a wrapped symbol land in __wrap_ and
// __real_ reaches the original. The names carry the mangled C++ signature, so renaming a function
// or changing its parameters changes the symbol, and both declarations here must change with it.
u32 __real__ZN3vaz17Party_GetMaxCountEPNS_5PartyE(Party *party);
u32 __real__ZN3vaz14Party_GetCountEPNS_5PartyE(Party *party);
Vren *__real__ZN3vaz20Party_GetVrenByIndexEPNS_5PartyEj(Party *party, u32 slot);
void __real__ZN3vaz18Voskel_PackCompactEPNS_4VrenEPv(Vren *vren, void *compact);
void __real__ZN3vaz21Party_InitWithMaxSizeEPNS_5PartyEj(Party *party, u32 capacity);
void __real__ZN3vaz20Voskel_UnpackCompactEPKvPNS_4VrenE(const void *compact, Vren *vren);

u32 __wrap__ZN3vaz17Party_GetMaxCountEPNS_5PartyE(Party *party) {
  return e_battle_recording_test::PartyOf(party) >= 0 ? 6 : __real__ZN3vaz17Party_GetMaxCountEPNS_5PartyE(party);
}
u32 __wrap__ZN3vaz14Party_GetCountEPNS_5PartyE(Party *party) {
  const int c = e_battle_recording_test::PartyOf(party);
  return c >= 0 ? sFake.count[c] : __real__ZN3vaz14Party_GetCountEPNS_5PartyE(party);
}
Vren *__wrap__ZN3vaz20Party_GetVrenByIndexEPNS_5PartyEj(Party *party, u32 slot) {
  const int c = e_battle_recording_test::PartyOf(party);
  // A slot past the sixth goes to the real function even for a fake party, because the creature
  // array ends at index 5.
  if (c < 0 || slot >= 6) return __real__ZN3vaz20Party_GetVrenByIndexEPNS_5PartyEj(party, slot);
  // The pointer is no real Vren. It may only reach functions that are wrapped here, since other
  // code would read creature data that isn't there.
  return reinterpret_cast<Vren *>(&sFake.creature[c][slot]);
}
void __wrap__ZN3vaz18Voskel_PackCompactEPNS_4VrenEPv(Vren *vren, void *compact) {
  const e_battle_recording_test::FakeCreature *f = e_battle_recording_test::CreatureOf(vren);
  if (!f) return __real__ZN3vaz18Voskel_PackCompactEPNS_4VrenEPv(vren, compact);
  u8 *out = static_cast<u8 *>(compact);
  // Builds the 112-byte compact form with species at 6, item at 8, first move at 28, the egg bit
  // 0x40 in byte 47 and a small number from bit 3 of byte 48 up. Species 11 gives 11 % 4 = 3,
  // stored as 24.
  std::memset(out, 0, 112);
  std::memcpy(out + 6, &f->species, 2);
  std::memcpy(out + 8, &f->item, 2);
  std::memcpy(out + 28, &f->move, 2);
  if (f->egg) out[47] = 0x40;
  out[48] = (u8)(f->species % 4 << 3);
}
void __wrap__ZN3vaz21Party_InitWithMaxSizeEPNS_5PartyEj(Party *party, u32 capacity) {
  // Notes the capacity and then runs the real set-up, so playback goes on with a properly
  // initialised party.
  if (e_battle_recording_test::PartyOf(party) >= 0) sFake.capacities.push_back(capacity);
  __real__ZN3vaz21Party_InitWithMaxSizeEPNS_5PartyEj(party, capacity);
}
void __wrap__ZN3vaz20Voskel_UnpackCompactEPKvPNS_4VrenE(const void *compact, Vren *vren) {
  u16 species;
  // The species is read from the same offset 6 that the wrapped pack function writes, which ties
  // the recorded creature to the rebuilt one.
  std::memcpy(&species, static_cast<const u8 *>(compact) + 6, 2);
  sFake.rebuilt.push_back(species);
  __real__ZN3vaz20Voskel_UnpackCompactEPKvPNS_4VrenE(compact, vren);
}
}

namespace e_battle_recording_test {

// A body with the magic and, per party, `count` creatures of `species`
// with one move `move`.
Bytes Body(u16 species, u16 move, u16 count = 3) {
  Bytes b(RECORDING_BODY_SIZE, 0);
  for (u32 p = 0; p < 4; p++) {
    // Each party takes 4 + 6 * 112 = 676 bytes, the capacity and count first and then six compact
    // creatures. The last of the four ends at 4432 + 4 * 676 = 7136.
    u8 *party = b.data() + 4432 + p * 676;
    party[0] = 6, party[2] = (u8)count;
    // All six places are filled whatever the count is, so a count of 7 is wrong through the count
    // itself and not through a bad creature.
    for (u32 j = 0; j < 6; j++) {
      u8 *c = party + 4 + j * 112;
      c[6] = (u8)species, c[7] = (u8)(species >> 8);
      c[28] = (u8)move, c[29] = (u8)(move >> 8);
      c[48] = (u8)(j << 3);
    }
  }
  // The magic 0xE281, low byte first. It sits right behind the options halfword at 7264, which the
  // playback test overwrites.
  b[7266] = 0x81, b[7267] = 0xE2;
  return b;
}
Bytes Header() {
  Bytes h(100, 0);
  // Species 25 comes first and the number 7 is at 36; the received-recording test reads both back
  // through the getter. The header carries the same magic as the body, at 72.
  h[0] = 25, h[36] = 7, h[38] = 1, h[72] = 0x81, h[73] = 0xE2;
  return h;
}

// Starts the game's main loop with a small application that runs one given action per pass, so the
// recording functions are called from inside the loop as they are in the game.
class Recording : public etest::ETest {
 protected:
  void SetUp() override {
    ETest::SetUp();
    CARD_Enable(TRUE);
    VantorStartUp();
    RegisterMainOverlay(-1, &etest::gActionApp);
    MainLoopPass();
    // Cleared after the first pass, so asserts during start-up don't count against a test.
    etest::gAsserts = 0;
  }
  void TearDown() override {
    // A test may end with a recording still loaded. It is freed before the base tears down, and
    // only if there is one.
    if (sub_0202FC48()) sub_0202FC24();
    ETest::TearDown();
  }
  // Hands the action to the application and runs one pass. The pointer being null afterwards shows
  // that the action was taken up and did run.
  static void Pass(void (*action)()) {
    etest::gAppAction = action;
    MainLoopPass();
    EXPECT_EQ(etest::gAppAction, nullptr);
  }
};

// The actions are plain functions without arguments, so their results and progress travel through
// these statics.
u32 sStatus, sWrite;
void MakeChunks() { Save_WipeExtraChunks(SaveData_Get()); }
void Record() {
  sub_0202FBF0(SaveData_Get(), 3, &sStatus);
  // Client c gets the value 0x40 + c at place 100 + c, so a mix-up of clients or places can be
  // told from the value read back.
  for (u32 c = 0; c < 4; c++) sub_02030260(c, 100 + c, (u8)(0x40 + c));
  sub_0203049C(3, 400);
}
// The finish and write, a step a pass as a screen runs it.
u16 sStep, sSubStep;
// One call does one step. The two counters carry the progress from pass to pass and must be 0
// before the first call.
void FinishStep() { sWrite = sub_0202FE14(SaveData_Get(), 14, 12000, 1, &sStep, &sSubStep); }
u32 sLoaded;
void StoreBadSpecies() {
  // 496 is the first species refused, and the rest of the image is sound, so the chunk reads well
  // and fails only the check of its contents.
  Bytes image = romfix::FRecordingImage(0, Bytes(128, 0), Header(), Body(496, 1));
  image.resize(image.size() + 16);  // room for the chunk's footer
  sWrite = sub_02027134(SaveData_Get(), image.data(), 1);
}
// Loads slot 1 without a playback setup, so the recording is checked and kept but nothing is
// restored from it.
void Load() { sub_0202FC90(SaveData_Get(), 3, &sLoaded, nullptr, 1); }

TEST_F(Recording, ARecordingFinishedAndWrittenLoadsBackValid) {
  Pass(MakeChunks);
  Pass(Load);
  EXPECT_EQ(sLoaded, RECORDING_NONE) << "a fresh slot";
  Pass(Record);
  ASSERT_TRUE(sub_0202FC48());
  EXPECT_EQ(sub_0202FC5C()->key, 0xFFFFFFFFu);
  EXPECT_FALSE(sub_020304B4()) << "a per-client value of 400";
  sStep = sSubStep = 0;
  u32 passes = 0;
  // Runs until the write reports 2 or 3, and just 2 counts as success. The limit of 200 passes
  // turns a write that never ends into a failed test.
  do {
    Pass(FinishStep);
  } while (++passes < 200 && sWrite != 2 && sWrite != 3);
  EXPECT_EQ(sWrite, 2u) << "the chunk, then the main save";
  const RecordedBattleHeader *h = sub_020307F8();
  // Finished with the number 12000, which the getter reports as at most 9999.
  EXPECT_EQ(sub_0203088C(h, 2, 0), 9999u);
  EXPECT_EQ(sub_0203088C(h, 3, 0), 14u);
  // Frees the copy in memory, so what is loaded after the reload can come only from the save.
  sub_0202FC24();

  VazSaveReload();
  Pass(Load);
  EXPECT_EQ(sLoaded, RECORDING_VALID);
  // Client 2 wrote 0x40 + 2 at place 102.
  EXPECT_EQ(sub_0203027C(2, 102), 0x42);
  EXPECT_EQ(sub_0203027C(4, 0), 0) << "no client 4";
  const RecordedBattle *r = sub_0202FC5C();
  EXPECT_EQ(r->header.magic, RECORDING_MAGIC);

  // A byte of the stored body flipped in save.bin: the chunk's own check
  // fails the read.
  Bytes file = etest::ReadSave();
  // Copied out because r points into the loaded recording, and the bytes are needed as a search
  // key in the file.
  const Bytes header(reinterpret_cast<const u8 *>(&r->header), reinterpret_cast<const u8 *>(&r->header) + 100);
  bool flipped = false;
  // Searches both halves of the save sector by sector and stops at the first copy found, so a
  // single stored copy is damaged.
  for (u32 half : {0u, 0x40000u})
    for (u32 sector = 35; sector < 64 && !flipped; sector++) {
      const u32 at = half + sector * 0x1000;
      if (at + 7504 <= file.size() && std::equal(header.begin(), header.end(), file.begin() + at + 132)) {
        // Within the chunk the header starts at 4 + 128 = 132 and the body at 132 + 100 = 232. One
        // bit changes 500 bytes into the body, well clear of the header that was just matched.
        file[at + 232 + 500] ^= 0x10;
        flipped = true;
      }
    }
  ASSERT_TRUE(flipped) << "the recording found in save.bin";
  etest::WriteSave(file);
  Pass(Load);
  EXPECT_EQ(sLoaded, RECORDING_READ_FAILED);
  // A recording stored whole with a species past the table: invalid, kept
  // for the caller to free.
  Pass(StoreBadSpecies);
  EXPECT_EQ(sWrite, 2u);
  Pass(Load);
  EXPECT_EQ(sLoaded, RECORDING_INVALID);
  EXPECT_TRUE(sub_0202FC48());
  u32 status;
  // The result and the status answer different questions: the status of 1 says the chunk was read,
  // and the false result says its contents were refused.
  EXPECT_FALSE(sub_0202FD28(SaveData_Get(), 3, &status, 1));
  EXPECT_EQ(status, 1u) << "read well";
}

TEST_F(Recording, ReceivedRecordingsAreCheckedBeforeUse) {
  Pass(MakeChunks);
  Pass(Record);
  const Bytes profile(128, 0x11);
  struct Case {
    const char *name;
    Bytes body;
    // Say whether the builder writes a correct CRC for that part. Each invalid case has one thing
    // wrong, so a missing check can't hide behind another.
    bool headerCrc, bodyCrc;
    u32 status;
  } cases[] = {
      {"species 495", Body(495, 467), true, true, RECORDING_VALID},
      {"species 496", Body(496, 1), true, true, RECORDING_INVALID},
      {"move 468", Body(1, 468), true, true, RECORDING_INVALID},
      {"seven in a party", Body(1, 1, 7), true, true, RECORDING_INVALID},
      {"the header's CRC", Body(1, 1), false, true, RECORDING_INVALID},
      {"the body's CRC", Body(1, 1), true, false, RECORDING_INVALID},
  };
  for (const Case &c : cases) {
    const Bytes image = romfix::FRecordingImage(0, profile, Header(), c.body, c.headerCrc, c.bodyCrc);
    const auto *header = reinterpret_cast<const RecordedBattleHeader *>(image.data() + 132);
    // The parts are passed by their offsets in the image: profile at 4, header at 132, body at
    // 232. With a null setup the recording is checked and kept, without starting a playback.
    EXPECT_EQ(sub_02030814(image.data() + 4, header, image.data() + 232, nullptr, SaveData_Get()), c.status) << c.name;
  }
  // The last valid one's fields, read through the header's getters.
  const Bytes image = romfix::FRecordingImage(0, profile, Header(), Body(495, 467));
  sub_02030814(image.data() + 4, reinterpret_cast<const RecordedBattleHeader *>(image.data() + 132), image.data() + 232,
               nullptr, SaveData_Get());
  EXPECT_EQ(sub_0202FC74()[0], 0x11);
  EXPECT_EQ(sub_0203088C(sub_020307F8(), 0, 0), 25u);
  EXPECT_EQ(sub_0203088C(sub_020307F8(), 2, 0), 7u);
  EXPECT_EQ(etest::gAsserts, 0u);
}

// A four-player setup as the battle gives it to the recorder: every field
// a value of its own, per-client values 0, 5, 0, 400, clips of no voice
// and of high, middle and low pitch, frame style 7.
BattleSetup sSetup, sPlayback;
// The first set is recorded and the second receives the restored data. Keeping them apart means a
// match can come only from the recording.
PlayerProfile sProfiles[4], sPlayProfiles[4];
u8 sClips[4][TISLOUTH_SIZE];
Options sOptions, sPlayOptions;
Voskzuv sIndex;

void MakeSetup() {
  std::memset(&sSetup, 0, sizeof sSetup);
  // Also empties the lists of capacities and rebuilt species from an earlier use.
  sFake = {};
  sSetup.battleType = 0x8F;
  sSetup.result = 2;
  // One value on each side of the lower limit and one at the upper. Client 0's entry is unused
  // because it gets no clip.
  const s8 pitch[4] = {0, -31, -30, 30};
  for (u32 c = 0; c < 4; c++) {
    sSetup.party[c] = reinterpret_cast<Party *>(sFake.party[c]);
    sFake.count[c] = c == 3 ? 2 : 3;
    // Species run 10 to 15 for client 0, 20 to 25 for client 1 and so on, so a species names its
    // party and slot. The one egg is species 21.
    for (u32 j = 0; j < 6; j++) sFake.creature[c][j] = {(u16)(10 * (c + 1) + j), (u16)(100 + j), 33, c == 1 && j == 1};
    sSetup.trainerId[c] = 700 + c;
    std::memset(sSetup.trainer[c], (int)(0x21 + c), BATTLE_SETUP_TRAINER_SIZE);
    std::memset(&sProfiles[c], (int)(0x31 + c), sizeof sProfiles[c]);
    sSetup.profile[c] = &sProfiles[c];
    Save_Tislouth_Init(sClips[c]);
    if (c) {
      const std::vector<s8> samples(2000, 0);
      // Two thousand silent samples make a clip that counts as recorded. The pitch byte is set
      // after the encoding, so the encoder can't replace it.
      Tislouth_Encode(sClips[c], samples.data());
      Tislouth_GetData(sClips[c])[15] = (u8)pitch[c];
      sSetup.voiceClip[c] = sClips[c];
    }
    sSetup.linkPlayerOrder[c] = 3 - c;
  }
  sSetup.battleBg = 6, sSetup.terrain = 9, sSetup.mapSection = 41, sSetup.mapId = 412, sSetup.timeOfDay = 2;
  sSetup.mapEvolutionMethod = 1, sSetup.evolutionOption = 1, sSetup.metGrusna = 1, sSetup.momsSavingsFlag = 1;
  sSetup.caughtBattler = 3, sSetup.weather = 5, sSetup.levelUpMask = 0x21;
  // A 0 is captured as 320 and other values as they are, so 0 and 5 cover both ways. The 400 is
  // there for the check that refuses such a recording's values.
  const u32 perClient[4] = {0, 5, 0, 400};
  std::memcpy(sSetup.linkOrderKey, perClient, sizeof perClient);
  sSetup.battleSpecial = 0x8, sSetup.ballCount = 30, sSetup.rulesetFlag = 1, sSetup.randomSeed = 0xCAFE1234;
  sSetup.linkSelfId = 1, sSetup.recordKind = 0x14, sSetup.recordSubKind = 9;
  // The frame style sits in the bits from 10 up: 0x0123 | 7 << 10 is 0x1D23.
  sOptions = 0x0123 | 7 << 10;
  sSetup.options = &sOptions;
}
void Capture() {
  // The recording must be started first, because a capture without one does nothing.
  sub_0202FBF0(SaveData_Get(), 3, &sStatus);
  sub_020302A4(&sSetup);
}
void FinishMode14() { sWrite = sub_0202FE14(SaveData_Get(), 14, 5, 2, &sStep, &sSubStep); }
// A playback setup over records of its own, its fields a pattern the
// restore must replace.
void MakePlayback() {
  // The pattern also fills the pointers, so party, profile, index and options are set afterwards
  // to real storage that the restore can write through.
  std::memset(&sPlayback, 0x5A, sizeof sPlayback);
  for (u32 c = 0; c < 4; c++) {
    sPlayback.party[c] = reinterpret_cast<Party *>(sFake.party[c]);
    std::memset(&sPlayProfiles[c], 0, sizeof sPlayProfiles[c]);
    sPlayback.profile[c] = &sPlayProfiles[c];
  }
  // Filled with a value of its own, so equality with the save's index later proves that it was
  // copied.
  std::memset(&sIndex, 0xAB, sizeof sIndex);
  sPlayback.index = &sIndex;
  sPlayOptions = 0;
  sPlayback.options = &sPlayOptions;
}
// Selects the slot to load: 2 holds the finished recording and 1 the one with the bad species.
u32 sPlaySlot;
void LoadForPlayback() { sub_0202FC90(SaveData_Get(), 3, &sLoaded, &sPlayback, sPlaySlot); }

// Takes a byte offset into the body and needs a recording in memory, since the pointer isn't
// checked.
u32 BodyWord(u32 at) {
  u32 v;
  std::memcpy(&v, sub_0202FC5C()->body + at, 4);
  return v;
}

TEST_F(Recording, ASetupIsCapturedFinishedAndRestoredForPlayback) {
  ASSERT_TRUE(Heap_Create(3, 11, 0x1000)) << "the battle's own heap";
  Pass(MakeChunks);
  MakeSetup();
  Pass(Capture);
  ASSERT_TRUE(sub_0202FC48());
  EXPECT_EQ(BodyWord(276), 320u);
  EXPECT_EQ(BodyWord(280), 5u);
  EXPECT_EQ(BodyWord(284), 320u);
  EXPECT_EQ(BodyWord(288), 400u);
  EXPECT_FALSE(sub_020304B4()) << "a per-client value of 400";
  const u8 *body = sub_0202FC5C()->body;
  EXPECT_EQ(Bytes(body + 332, body + 336), (Bytes{0, 1, 0, 2})) << "no clip; below -30; -30; 30";
  // The low half is the capacity 6 and the high half the count 2, read from the party at 4432 + 3
  // * 676 = 6460.
  EXPECT_EQ(BodyWord(4432 + 3 * 676), 6u | 2u << 16) << "the last party's capacity and count";
  sStep = sSubStep = 0;
  u32 passes = 0;
  do {
    Pass(FinishMode14);
  } while (++passes < 200 && sWrite != 2 && sWrite != 3);
  ASSERT_EQ(sWrite, 2u);
  // Mode 14: four parties of three in the multi battle's order 0, 2, 1, 3;
  // the egg and the empty third slot of the last party show as 0.
  const u16 species[12] = {10, 11, 12, 30, 31, 32, 20, 0, 22, 40, 41, 0};
  for (u32 k = 0; k < 12; k++) EXPECT_EQ(sub_0203088C(sub_020307F8(), 0, k), species[k]) << k;
  sub_0202FC24();

  VazSaveReload();
  *Save_PlayerData_GetOptionsAddr(SaveData_Get()) = 0x0205 | 3 << 10;
  MakePlayback();
  // Cleared after the capture, so the lists show what the playback alone sets up and rebuilds.
  sFake.capacities.clear(), sFake.rebuilt.clear();
  sPlaySlot = 2;
  Pass(LoadForPlayback);
  ASSERT_EQ(sLoaded, RECORDING_VALID);
  const BattleSetup &p = sPlayback;
  EXPECT_EQ(p.battleType, 0x8Fu);
  EXPECT_EQ(p.result, 0u) << "the outcome is not replayed";
  for (u32 c = 0; c < 4; c++) {
    EXPECT_EQ(p.trainerId[c], 700 + c);
    EXPECT_EQ(std::memcmp(p.trainer[c], sSetup.trainer[c], BATTLE_SETUP_TRAINER_SIZE), 0) << c;
    EXPECT_EQ(std::memcmp(&sPlayProfiles[c], &sProfiles[c], sizeof sProfiles[c]), 0) << c;
    EXPECT_EQ(p.linkPlayerOrder[c], 3 - c);
  }
  // The values come back as captured, so the two zeros of the setup return as 320.
  EXPECT_EQ(std::vector<u32>(p.linkOrderKey, p.linkOrderKey + 4), (std::vector<u32>{320, 5, 320, 400}));
  EXPECT_EQ(std::vector<u32>({p.battleBg, p.terrain, p.mapSection, p.mapId, p.timeOfDay, p.mapEvolutionMethod,
                              p.evolutionOption, p.metGrusna}),
            (std::vector<u32>{6, 9, 41, 412, 2, 1, 1, 1}));
  // The savings word is skipped, the level-ups cleared, the special flags
  // marked as a replay and the record kind not restored.
  EXPECT_EQ(std::vector<u32>({p.momsSavingsFlag, p.caughtBattler, p.weather, p.levelUpMask, p.battleSpecial,
                              p.ballCount, p.rulesetFlag, p.randomSeed, p.linkSelfId, p.recordKind}),
            (std::vector<u32>{0x5A5A5A5A, 3, 5, 0, 0x18, 30, 1, 0xCAFE1234, 1, 0x5A}));
  EXPECT_EQ(Bytes(p.voiceParam, p.voiceParam + 4), (Bytes{0, 1, 0, 2}));
  EXPECT_EQ(std::memcmp(&sIndex, Save_Voskzuv_Get(SaveData_Get()), sizeof sIndex), 0) << "the save's own index";
  // The save holds frame 3 and the recording frame 7, so the result takes its low bits from one
  // and its frame from the other.
  EXPECT_EQ(sPlayOptions, 0x0205 | 7 << 10) << "the player's options in the recorded frame";
  EXPECT_EQ(sFake.capacities, (std::vector<u32>{6, 6, 6, 6}));
  // Rebuilt in client order with each party's own count, 3 + 3 + 3 + 2 = 11 creatures. Species 21
  // is among them: the header's list shows the egg as 0, but the body keeps it.
  EXPECT_EQ(sFake.rebuilt, (std::vector<u16>{10, 11, 12, 20, 21, 22, 30, 31, 32, 40, 41}));

  // Frame styles from 20 on are none.
  const u16 own = *Save_PlayerData_GetOptionsAddr(SaveData_Get());
  // 19 is the last style kept and 31 the largest that the five bits of 0x7C00 can hold.
  for (u32 frame : {0u, 19u, 20u, 31u}) {
    // The recorded low bits 0x0077 differ from the player's own, so any that leaked into the
    // result would be seen.
    const u16 recorded = (u16)(0x0077 | frame << 10);
    std::memcpy(sub_0202FC5C()->body + 7264, &recorded, 2);
    sub_020304F0(&sPlayback, SaveData_Get());
    EXPECT_EQ(sPlayOptions, (u16)((own & ~0x7C00) | (frame < 20 ? frame << 10 : 0))) << frame;
  }

  // An invalid recording sets nothing up.
  Pass(StoreBadSpecies);
  ASSERT_EQ(sWrite, 2u);
  // Put back to the pattern, so that the comparison covers a setup the earlier playback hasn't
  // touched.
  MakePlayback();
  const BattleSetup before = sPlayback;
  sPlaySlot = 1;
  Pass(LoadForPlayback);
  EXPECT_EQ(sLoaded, RECORDING_INVALID);
  EXPECT_EQ(std::memcmp(&before, &sPlayback, sizeof before), 0);
  // Without a recording neither captures nor restores anything.
  sub_0202FC24();
  // The recording was freed just before, so both calls must return without reading it or writing
  // to the setup.
  sub_020304F0(&sPlayback, SaveData_Get());
  sub_020302A4(&sSetup);
  EXPECT_EQ(std::memcmp(&before, &sPlayback, sizeof before), 0);
  EXPECT_EQ(etest::gAsserts, 0u);
  // Made by this test and not by the fixture, so it is destroyed here.
  Heap_Destroy(11);
}

TEST(RecordingHeader, FieldsAndPartyLayouts) {
  RecordedBattleHeader h = {};
  // One value on each side of the species limit, which here is 493: 494 reads as 0. The number is
  // capped at 9999, while a mode of 40 is out of range and reads as 0.
  h.species[0] = 494, h.species[1] = 493, h.number = 12000, h.mode = 40, h.forms[11] = 3;
  EXPECT_EQ(sub_0203088C(&h, 0, 0), 0u);
  EXPECT_EQ(sub_0203088C(&h, 0, 1), 493u);
  EXPECT_EQ(sub_0203088C(&h, 1, 11), 3u);
  EXPECT_EQ(sub_0203088C(&h, 2, 0), 9999u);
  EXPECT_EQ(sub_0203088C(&h, 3, 0), 0u);
  // This test has no fixture to clear the counter, so it compares with the value found on entry.
  // Index 12 and field 6 are both out of range, and each gives 0 and one assert.
  const u32 before = etest::gAsserts;
  EXPECT_EQ(sub_0203088C(&h, 0, 12), 0u);
  EXPECT_EQ(sub_0203088C(&h, 6, 0), 0u);
  EXPECT_EQ(etest::gAsserts, before + 2);
  for (u32 mode = 0; mode <= 33; mode++) {
    u32 np, nc;
    sub_0202FEB8(mode, &np, &nc);
    // From 14 to 32 every third mode has four parties.
    const bool four = mode == 14 || mode == 17 || mode == 20 || mode == 23 || mode == 26 || mode == 29 || mode == 32;
    EXPECT_EQ(np, four ? 4u : 2u) << mode;
    // Either way the layout fills the header's twelve places, as 4 * 3 or 2 * 6.
    EXPECT_EQ(np * nc, 12u) << mode;
  }
}

} // namespace e_battle_recording_test
