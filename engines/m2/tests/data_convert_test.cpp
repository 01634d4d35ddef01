// The memory link: an engine M1 save image converted block by block (the
// kit's image through the shared block writer), images and tables that do
// not hold what is read, the entered id turned into the request id; then
// the link application run as a process: the memory-link menu reached by
// keys, a received record merged and saved into the outside save (and a
// failed write showing its message and keeping the memories as they were),
// and the memory list reached once memories are open.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include "game_system_fixture.h"
#include "hid_frames.h"
#include "kit_data_convert.h"
#include "m2_test.h"
#include "romfix/romfix.h"
#include "sound_system_fixture.h"

#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/key_data_save.h"
#include "m2/key_system.h"
#include "m2/memory_link.h"
#include "m2/proc.h"
#include "m2/save_data.h"
#include "m2/save_outside.h"
#include "m2/strbuf.h"
#include "m2/wipe.h"

namespace data_convert_test {
namespace {

namespace qz = QZ_NS;
using romfix::Bytes;

// The card's write error as the case records it, in place of the error screen.
int gDataConvertCardFaults = 0;
void DataConvertOnCardFault(int) { gDataConvertCardFaults++; }

u32 *ConvertTable(const char *name, u32 *size) { return (u32 *)PORT_AssetTestFind("KXCO", name, size); }

// ---------------------------------------------------------------- the image

class DataConvertImage : public m2test::M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    image_ = m2kit::M1SaveImage(m2kit::KitM1Save());
  }
  qz::MemoryLinkIncoming *Convert(u32 size) {
    return qz::LMSaveConvert_Create(image_.data(), size, (qz::HeapID)0);
  }
  Bytes image_;
};

TEST_F(DataConvertImage, TheKitsImageConvertsIntoTheRecordLayout) {
  qz::MemoryLinkIncoming *r = Convert((u32)image_.size());
  ASSERT_NE(r, nullptr);
  const m2kit::M1Save m = m2kit::KitM1Save();
  EXPECT_EQ(r->sender.trainerId, m.trainerId);
  EXPECT_EQ(r->sender.name[0], 'R');
  EXPECT_EQ(r->sender.name[4], 'L');
  EXPECT_EQ(r->sender.name[5], 0xFFFF);
  EXPECT_EQ(r->sender.sex, 1);
  EXPECT_EQ(r->sender.identity, 0x5A);
  EXPECT_EQ(r->sender.linked, 0);
  // Flag 100 set (bit 0), 103 clear as its entry wants (bit 3), 2400 (bit 4)
  // and 200 (bit 5); set bits 1 and 6 give bits 11 and 6; 101, 102, 201, 202
  // clear.
  EXPECT_EQ(r->body.flags[0], 0x79);
  EXPECT_EQ(r->body.flags[1], 0x08);
  EXPECT_EQ(r->body.values[0], 7);
  EXPECT_EQ(r->body.values[1], 300);
  EXPECT_EQ(r->body.values[2], 0xBEEF);
  EXPECT_EQ(std::memcmp(r->body.props, m.musical.data(), 32), 0);
  EXPECT_EQ(r->body.musical[0], 1234);
  EXPECT_EQ(r->body.musical[1], 2);
  EXPECT_EQ(std::memcmp(r->body.creatures, m.record.data(), 360), 0);
  qz::QJL_HeapFree(r);
}

TEST_F(DataConvertImage, BlocksArePaddedTo256ButNotPastAMultipleAndNeverTheLastTwo) {
  u32 size = 0;
  u32 *sizes = ConvertTable("data_convert_sBlockSizes", &size);
  ASSERT_EQ(size, 284u);
  for (u32 b = 0; b < 71; b++) sizes[b] = 0;
  sizes[0] = 1;      // one byte takes 256
  sizes[1] = 512;    // a multiple stays
  sizes[2] = 257;    // takes 512
  sizes[69] = 300;   // the last two take exactly their size
  sizes[70] = 5;
  const u8 *base = image_.data();
  struct Case {
    u32 block, offset;
  } cases[] = {{0, 0}, {1, 256}, {2, 768}, {3, 1280}, {69, 1280}, {70, 1580}};
  for (const Case &c : cases) EXPECT_EQ(qz::LMSaveBlock_Get(base, c.block) - base, (ptrdiff_t)c.offset) << c.block;
  EXPECT_EQ(qz::LMSaveBlock_Get(base, 71), nullptr);
}

TEST_F(DataConvertImage, AnImageOrTableThatDoesNotHoldTheReadsIsRefusedWhole) {
  u32 size = 0;
  u32 *sizes = ConvertTable("data_convert_sBlockSizes", &size);
  const std::vector<u32> kit = m2kit::M1BlockSizes();
  const u32 block66 = (u32)(qz::LMSaveBlock_Get(image_.data(), 66) - image_.data());
  struct Case {
    const char *name;
    u32 imageSize;
    u32 block, blockSize;  // a table entry changed (block 71: none)
    const char *line;
  } cases[] = {
      {"cut inside block 66", block66 + 100, 71, 0, "block 66"},
      {"block 42 too small for the musical data", (u32)image_.size(), 42, 600, "block 42"},
      {"block 27 too small for the player", (u32)image_.size(), 27, 20, "block 27"},
      {"a block size that runs the offsets past the image", (u32)image_.size(), 3, 0xFFFFFF00u, "block 27"},
      {"empty", 0, 71, 0, "block 27"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    for (u32 b = 0; b < 71; b++) sizes[b] = kit[b];
    if (c.block < 71) sizes[c.block] = c.blockSize;
    testing::internal::CaptureStderr();
    qz::MemoryLinkIncoming *r = Convert(c.imageSize);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(r, nullptr);
    EXPECT_NE(err.find(c.line), std::string::npos) << err;
    if (r) qz::QJL_HeapFree(r);
  }
}

TEST_F(DataConvertImage, TableEntriesPastTheirTablesAreSkippedAndTheRestRead) {
  u32 size = 0;
  u32(*flags)[3] = (u32(*)[3])ConvertTable("data_convert_sEventFlagBits", &size);
  u32(*bits)[2] = (u32(*)[2])ConvertTable("data_convert_sUnk52Bits", &size);
  u32(*vars)[2] = (u32(*)[2])ConvertTable("data_convert_sEventVars", &size);
  flags[0][0] = 100000;  // past block 45
  flags[4][1] = 16;      // past the 16 memory bits
  bits[6][0] = 32;       // past the 32-bit set
  vars[0][0] = 0x3FFF;   // below the first work
  vars[1][1] = 3;        // past the three slots
  testing::internal::CaptureStderr();
  qz::MemoryLinkIncoming *r = Convert((u32)image_.size());
  const std::string err = testing::internal::GetCapturedStderr();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->body.flags[0], 0x28) << "bits 3 and 5 only: 0, 4 and 6 came from skipped entries";
  EXPECT_EQ(r->body.flags[1], 0x08);
  EXPECT_EQ(r->body.values[0], 0);
  EXPECT_EQ(r->body.values[1], 0);
  EXPECT_EQ(r->body.values[2], 0xBEEF);
  EXPECT_EQ(err.find("event flag 100000"), err.find("event flag")) << err;
  EXPECT_NE(err.find("slot 3"), std::string::npos) << err;
  qz::QJL_HeapFree(r);
}

// The id characters are a ROM table: the fixture brings the kit's up.
class DataConvertId : public m2test::M2Test {};
TEST_F(DataConvertId, OnlyTenCharactersOfTheTableMakeAnIdAndEachAddsFiveBitsInTurn) {
  auto chars = [](const std::string &s) { return std::vector<u16>(s.begin(), s.end()); };
  struct Case {
    std::string id;
    bool valid;
    u32 request;
  } cases[] = {
      {"AAAAAAAAAA", true, 0},
      {"BAAAAAAAAA", true, 1},
      {"ABAAAAAAAA", true, 32},
      {"9AAAAAAAAA", true, 31},
      {"AAAAAACAAA", true, 0x80000000u},  // index 2 at 2^30: only its low bit's carry stays
      {"AAAAAAABAA", true, 0},            // 2^35: past the low 32 bits
      {"AAAAAAAAAI", false, 0},           // I is not in the table
      {"AAAAAAAAA", false, 0},
      {"AAAAAAAAAAA", false, 0},
  };
  for (const Case &c : cases) {
    const std::vector<u16> v = chars(c.id);
    EXPECT_EQ(qz::DataConvert_IsIdValid(v.data(), (u32)v.size()) != 0, c.valid) << c.id;
    if (c.valid) {
      EXPECT_EQ(qz::DataConvert_GetRequestId(v.data()), c.request) << c.id;
    }
  }
  EXPECT_FALSE(qz::DataConvert_IsIdValid(nullptr, 10));
}

// ---------------------------------------------------------------- the application

class DataConvertApp : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    UseBagScreens();
    for (const char *a : {"a/2/7/7", "a/0/0/3", "a/1/9/5", "a/1/3/9"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    m2test::StartSoundLibrary();
    if (HasFatalFailure()) return;
    sound_ = true;
    m2test::gOutsideReads = true;
    // An erased card: the outside save starts with fresh keys and no memories.
    ASSERT_TRUE(romfix::WriteFile("save.bin", Bytes(0x80000, 0xFF)));
    hid_ = m2test::QuietInput();
    qz::GCTX_HIDSetUsingTouch(FALSE);
    procs_ = qz::QJL_ProcMgrCreate(qz::GAMESYS_HEAP);
    free1_ = qz::QJL_HeapGetFreeSize(1);
    image_ = m2kit::M1SaveImage(m2kit::KitM1Save());
  }
  void TearDown() override {
    m2test::gCardResult = 0;
    if (procs_) qz::QJL_ProcMgrFree(procs_);
    if (sound_) m2test::EndSoundLibrary();
    CreatureGameSystemTest::TearDown();
  }
  bool Frame(u32 keys = 0) {
    qz::QJL_HIDSetPressedKeys(hid_, keys, keys);
    qz::QJL_HIDSetTypedKeys(hid_, keys, keys);
    qz::QJL_HIDSetHeldKeys(hid_, keys, keys);  // the scroll list moves on held keys
    const bool running = qz::QJL_ProcMgrUpdate(procs_) != 0;
    qz::QJL_WipeMain();
    qz::QJL_VBlankUpdate();
    qz::QJL_HIDSetPressedKeys(hid_, 0, 0);
    qz::QJL_HIDSetTypedKeys(hid_, 0, 0);
    qz::QJL_HIDSetHeldKeys(hid_, 0, 0);
    Seen();
    return running;
  }
  qz::KeySystemWork *Work() { return procs_->current ? (qz::KeySystemWork *)procs_->current->work : nullptr; }
  std::string Text(qz::QJL_StrBuf *s) {
    std::string out;
    if (!s) return out;
    const u32 n = qz::QJL_StrBufGetCharCount(s);
    for (u32 i = 0; i < n; i++) out.push_back((char)qz::QJL_StrBufGetStringPtr(s)[i]);
    return out;
  }
  // Every text the message window showed, once each time it changed.
  void Seen() {
    qz::KeySystemWork *w = Work();
    const std::string t = w && w->msgWin ? Text(w->msgWin->text) : "";
    if (!t.empty() && (seen_.empty() || seen_.back() != t)) seen_.push_back(t);
  }
  bool Shown(const std::string &t) const { return std::find(seen_.begin(), seen_.end(), t) != seen_.end(); }
  // The top menu's list waiting, or the memory-link menu's.
  bool Waiting(u32 depth, int frames = 400) {
    for (int n = 0; n < frames; n++) {
      qz::KeySystemWork *w = Work();
      if (w && w->list && w->scene->state == qz::KEYSYS_SCENE_SHOWN && !qz::QJL_FadeIsRunning() &&
          w->list->state == qz::KEYSYS_LIST_CHOOSING && !w->bg->fadeKind && (u32)w->seq->top == depth &&
          w->seq->entries[depth].state == 1)
        return true;
      if (!Frame()) return false;
    }
    return false;
  }
  // Moves the list's cursor to `cursor` and decides it.
  void Choose(u32 cursor) {
    qz::KeySystemWork *w = Work();
    while ((u32)qz::KeySystemList_GetCursor(w->list) != cursor) Frame(qz::KEY_DOWN);
    Frame(qz::KEY_A);
  }
  bool AtMemoryLinkMenu() {
    param_ = {qz::KEYSYS_MODE_START_MENU, qz::GSYS_GetGameData(&sys_), 0};
    qz::QJL_ProcMgrQueueProc(procs_, -1, &qz::VELMORA_LINK_PROC_FUNCTIONS, &param_);
    Frame();
    if (!Waiting(1)) return false;
    Choose(1);
    return Waiting(2);
  }
  // The wireless road from where the collection has handed over `record`.
  void Received(qz::MemoryLinkIncoming *record) {
    qz::KeySystemWork *w = Work();
    w->seq->entries[w->seq->top].state = 0;  // the menu rebuilds after the flow, as when it pushed it
    qz::KeySystemSeq_Push(w->seq, qz::DataConvert_SeqWireless);
    w->seq->entries[w->seq->top].state = 11;
    qz::KeySystemNet_GetRequest(w->net)->collect = {1, 0, record};
  }
  // Frames with A now and then until the memory-link menu waits again.
  bool BackAtMenu(int frames = 1200) {
    for (int n = 0; n < frames; n++) {
      qz::KeySystemWork *w = Work();
      if (n > 2 && w && w->list && w->seq->top == 2 && w->seq->entries[2].state == 1 &&
          w->scene->state == qz::KEYSYS_SCENE_SHOWN && w->list->state == qz::KEYSYS_LIST_CHOOSING)
        return true;
      if (!Frame(n % 10 == 9 ? (u32)qz::KEY_A : 0u)) return false;
    }
    return false;
  }
  qz::MemoryLinkRecord CardMemories() {
    qz::SaveOutside *o = qz::SaveOutside_Load((qz::HeapID)0);
    qz::MemoryLinkRecord r{};
    if (o) {
      std::memcpy(&r, qz::KeySystemData_GetMemoryLink(qz::SaveOutside_GetKeyData(o)), sizeof r);
      qz::SaveOutside_Free(o);
    }
    return r;
  }
  // B now and then until the application has ended.
  bool Ends(int frames = 1500) {
    try {
      for (int n = 0; n < frames; n++)
        if (!Frame(n % 15 == 0 ? (u32)qz::KEY_B : 0u)) return true;
    } catch (const m2test::Terminated &) {
      return true;
    }
    return false;
  }
  qz::KeySystemParam param_{};
  bool sound_ = false;
  qz::QJL_HID *hid_ = nullptr;
  qz::QJL_ProcMgr *procs_ = nullptr;
  u32 free1_ = 0;
  Bytes image_;
  std::vector<std::string> seen_;
};

TEST_F(DataConvertApp, WithoutMemoriesTheMenuHasThreeEntriesAndTheBackNoteIs83) {
  ASSERT_TRUE(AtMemoryLinkMenu());
  qz::KeySystemWork *w = Work();
  EXPECT_EQ(Text(w->titleWin->text), "L76");
  EXPECT_EQ(w->list->setup.count, 3u);
  EXPECT_EQ(Text(w->infoWin->text), "L80");
  Frame(qz::KEY_DOWN);
  EXPECT_EQ(Text(w->infoWin->text), "L81");
  Frame(qz::KEY_DOWN);
  EXPECT_EQ(Text(w->infoWin->text), "L83") << "the back entry's note";
  Frame(qz::KEY_A);
  ASSERT_TRUE(Waiting(1)) << "back to the top menu";
  EXPECT_EQ(qz::KeySystemList_GetCursor(w->list), 1) << "on the memory link";
  ASSERT_TRUE(Ends());
  EXPECT_EQ(qz::QJL_HeapGetFreeSize(1), free1_);
}

TEST_F(DataConvertApp, AReceivedRecordIsMergedSavedInTheOutsideSaveAndItsMemoriesListed) {
  ASSERT_TRUE(AtMemoryLinkMenu());
  qz::MemoryLinkIncoming *record = qz::LMSaveConvert_Create(image_.data(), (u32)image_.size(), (qz::HeapID)0);
  ASSERT_NE(record, nullptr);
  Received(record);
  ASSERT_TRUE(BackAtMenu());
  qz::QJL_HeapFree(record);
  EXPECT_TRUE(Shown("L29")) << "saving";
  EXPECT_TRUE(Shown("Saved.")) << "saved";
  EXPECT_TRUE(Shown("L138")) << "a memory opened";
  const qz::MemoryLinkRecord card = CardMemories();
  EXPECT_EQ(card.body.flags[0], 0x79);
  EXPECT_EQ(card.body.flags[1], 0x08);
  EXPECT_EQ(card.body.values[2], 0xBEEF);
  EXPECT_EQ(card.suppliers[0].trainerId, m2kit::KitM1Save().trainerId);
  EXPECT_EQ(card.suppliers[0].linked, 1);
  // Memories 0, 3, 4, 5 (their flags) and 6 (a linked supplier) are open.
  qz::KeySystemWork *w = Work();
  ASSERT_EQ(w->list->setup.count, 4u) << "the memories entry";
  Choose(2);
  std::vector<u32> rows;
  for (int n = 0; n < 300 && !(w->scrollList && w->scene->state == qz::KEYSYS_SCENE_SHOWN); n++) Frame();
  ASSERT_NE(w->scrollList, nullptr);
  for (u32 i = 0; i < w->scrollList->setup.count; i++) rows.push_back(w->scrollList->setup.labels[i]);
  EXPECT_EQ(rows, (std::vector<u32>{144, 147, 148, 149, 150, 152}));
  // The second row's text, then back on the second row.
  for (int n = 0; n < 4; n++) Frame();  // the list's sequence reads it from the next frames on
  Frame(qz::KEY_DOWN);
  for (int n = 0; n < 10; n++) Frame();
  Frame(qz::KEY_A);
  for (int n = 0; n < 300 && !Shown("L156"); n++) Frame(n % 10 == 9 ? (u32)qz::KEY_A : 0u);
  EXPECT_TRUE(Shown("L156")) << "memory 3's text";
  for (int n = 0; n < 300 && !(w->scrollList && w->scene->state == qz::KEYSYS_SCENE_SHOWN); n++)
    Frame(n % 10 == 9 ? (u32)qz::KEY_A : 0u);
  ASSERT_NE(w->scrollList, nullptr);
  u32 cursor = 0, scroll = 0;
  qz::KeySystemScrollList_GetPos(w->scrollList, &cursor, &scroll);
  EXPECT_EQ(cursor + scroll, 1u) << "the list comes back on the row left";
  for (int n = 0; n < 300 && Work() && !(Work()->list && Work()->seq->top == 2); n++) Frame(n == 5 ? (u32)qz::KEY_B : 0u);
  ASSERT_TRUE(Waiting(2));
  // The same record again opens nothing new and still saves.
  seen_.clear();
  record = qz::LMSaveConvert_Create(image_.data(), (u32)image_.size(), (qz::HeapID)0);
  Received(record);
  ASSERT_TRUE(BackAtMenu());
  qz::QJL_HeapFree(record);
  EXPECT_TRUE(Shown("Saved."));
  EXPECT_TRUE(Shown("L131")) << "nothing new";
  ASSERT_TRUE(Ends());
  EXPECT_EQ(qz::QJL_HeapGetFreeSize(1), free1_) << "the heap comes back whole";
}

TEST_F(DataConvertApp, AFailedOutsideWriteShowsItsMessageAndKeepsTheMemoriesAsTheyWere) {
  ASSERT_TRUE(AtMemoryLinkMenu());
  const qz::MemoryLinkRecord before = CardMemories();
  qz::MemoryLinkIncoming *record = qz::LMSaveConvert_Create(image_.data(), (u32)image_.size(), (qz::HeapID)0);
  ASSERT_NE(record, nullptr);
  m2test::gCardResult = 4;
  const qz::SaveErrorCallback kept = qz::svsys->writeError;
  qz::svsys->writeError = DataConvertOnCardFault;
  gDataConvertCardFaults = 0;
  testing::internal::CaptureStderr();
  Received(record);
  const bool back = BackAtMenu();
  const std::string err = testing::internal::GetCapturedStderr();
  m2test::gCardResult = 0;
  qz::svsys->writeError = kept;
  ASSERT_TRUE(back);
  EXPECT_EQ(gDataConvertCardFaults, 1) << "the first failed write ends the save";
  qz::QJL_HeapFree(record);
  EXPECT_TRUE(Shown("The memories could not be saved.")) << "not saved";
  EXPECT_FALSE(Shown("Saved."));
  EXPECT_FALSE(Shown("L138")) << "no memory claimed";
  EXPECT_NE(err.find("memories stay as they were"), std::string::npos) << err;
  const qz::MemoryLinkRecord after = CardMemories();
  EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
  EXPECT_EQ(Work()->list->setup.count, 3u) << "no memories entry";
  ASSERT_TRUE(Ends());
  EXPECT_EQ(qz::QJL_HeapGetFreeSize(1), free1_);
}

} // namespace
} // namespace data_convert_test
