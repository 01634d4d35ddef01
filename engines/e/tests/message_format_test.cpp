// Placeholders over the kit's banks: slots filled by copy within their
// length, expansion that drops placeholders for their slot's text and keeps
// other controls, the Buffer functions' banks, entries and fallbacks, and a
// format that can't be made whole giving back what it took.
#include <filesystem>
#include <string>
#include <vector>

#include "e_test.h"
#include "testsupport/capture.h"
#include "card/card.h"
#include "e/friend_groups.h"
#include "e/heap.h"
#include "e/math_util.h"
#include "e/message_format.h"
#include "e/msg_data.h"
#include "e/save_data.h"
#include "e/services.h"
#include "e/save_misc.h"
#include "e/player_data.h"
#include "e/string_util.h"
#include "e/voskel.h"
#include "e/pc_storage.h"
#include "ekit.h"

using namespace QZ_NS;
using Codes = std::vector<u16>;

namespace e_format_test {

// Checks how message text is put together: slots are filled by copy, placeholders are expanded
// from them, and the Buffer functions fetch names from the kit's banks or from save data. The
// fixture makes one eight-slot format in heap 0, which the tests fill, expand and read back
// through Slot. Strings from Make are kept in a list and freed at the end, so tests can pass them
// inline. SetUp records heap 0's free size before making anything in it, and TearDown compares it
// after everything is freed, so a test must release whatever else it takes from that heap.
class Formats : public etest::HeapTest {
 protected:
  void SetUp() override {
    HeapTest::SetUp();
    const std::string path = ekit::ArchivePath(ekit::kMessageArchive);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The archive is a copy under the test's own path, so a test can delete it to see what happens
    // when a bank can't be opened.
    std::filesystem::copy_file(etest::Kit("/game/KXFE/") + path, path);
    QJX_CRC16Init(0);  // as the game's start makes it: a save's blocks keep checksums
    free_ = HeapExp_FndGetTotalFreeSize(0);
    mf_ = MessageFormat_New(0);
    ASSERT_NE(mf_, nullptr);
  }
  void TearDown() override {
    // The format and the strings must both be gone before the comparison, and the comparison must
    // come before the base class takes the heap down.
    MessageFormat_Delete(mf_);
    for (String *s : made_) String_Delete(s);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(0), free_) << "blocks left in heap 0";
    HeapTest::TearDown();
  }
  // The capacity counts the end code, so the default of 40 holds 39 codes. The caller must not
  // delete the result, because TearDown does.
  String *Make(const Codes &text, u32 capacity = 40) {
    String *s = String_New(capacity, 0);
    for (u16 c : text) String_AddChar(s, c);
    made_.push_back(s);
    return s;
  }
  // Copies by the string's length, so the end code is left out and the result compares directly
  // with a plain list of codes.
  Codes Slot(u32 slot) {
    const String *s = mf_->slots[slot].text;
    return Codes(String_cstr(s), String_cstr(s) + s->length);
  }
  MessageFormat *mf_ = nullptr;
  std::vector<String *> made_;
  u32 free_ = 0;
};

Codes Text(const String *s) { return Codes(String_cstr(s), String_cstr(s) + s->length); }

TEST_F(Formats, EightSlotsOfThirtyTwoFilledByCopyWithinTheirLength) {
  EXPECT_EQ(mf_->count, 8u);
  EXPECT_EQ(mf_->slots[7].text->capacity, 32);
  const u32 attribute = 5;
  // The attribute goes in by pointer and may be left out with nullptr, as the calls below do.
  SetStringAsPlaceholder(mf_, 1, Make({1, 2}), &attribute);
  BufferString(mf_, 2, Make({3}), 0, 0, 0);
  EXPECT_EQ(Slot(1), (Codes{1, 2}));
  EXPECT_EQ(mf_->slots[1].attribute, 5u);
  EXPECT_EQ(Slot(2), Codes{3});
  CaptureStderr();
  SetStringAsPlaceholder(mf_, 1, Make(Codes(32, 7)), nullptr);  // 32 codes need capacity 33
  // Slots run from 0 to 7, so 8 is the first index refused, here and in the call after it.
  SetStringAsPlaceholder(mf_, 8, Make({1}), nullptr);
  MessageFormat_UpperFirstChar(mf_, 8);
  EXPECT_EQ(CapturedStderr(), "qzport: vaz: string: copy: no room\nqzport: vaz: message format: no such slot: 8\n"
                              "qzport: vaz: message format: no such slot: 8\n");
  // A text that doesn't fit is refused whole: the slot keeps its earlier codes and isn't given a
  // shortened copy.
  EXPECT_EQ(Slot(1), (Codes{1, 2}));
  SetStringAsPlaceholder(mf_, 3, Make({0x145, 0x146}), nullptr);
  // The capital lies 26 codes below its small letter: 0x145 - 26 = 0x12B. The second code stays
  // 0x146.
  MessageFormat_UpperFirstChar(mf_, 3);
  EXPECT_EQ(Slot(3), (Codes{0x12B, 0x146}));
  MessageFormat_ResetBuffers(mf_);
  for (u32 i = 0; i < 8; i++) EXPECT_EQ(Slot(i), Codes{}) << i;
}

TEST_F(Formats, AFormatThatCantBeMadeWholeGivesBackWhatItTook) {
  // The heap is 1024 bytes. Eight slots of 100 two-byte codes need 1600 for their text alone, so
  // creation fails partway; two slots need 400 and fit.
  ASSERT_TRUE(Heap_Create(0, 60, 0x400));
  const u32 free = HeapExp_FndGetTotalFreeSize(60);
  // The object, the scratch and the slot array fit, not all eight slots.
  EXPECT_EQ(MessageFormat_New_Custom(8, 100, 60), nullptr);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(60), free);
  // Creating a smaller format in the same heap shows that the failed attempt left it usable, not
  // merely with the right free count.
  MessageFormat *small = MessageFormat_New_Custom(2, 100, 60);
  ASSERT_NE(small, nullptr);
  MessageFormat_Delete(small);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(60), free);
  CaptureStderr();
  // A count or a length of 0 is refused with a report of its own, so two calls give two lines.
  EXPECT_EQ(MessageFormat_New_Custom(0, 40, 60), nullptr);
  EXPECT_EQ(MessageFormat_New_Custom(2, 0, 60), nullptr);
  EXPECT_EQ(CapturedStderr(), "qzport: vaz: message format: a slot count and length must not be 0, asked 0\n"
                              "qzport: vaz: message format: a slot count and length must not be 0, asked 0\n");
  Heap_Destroy(60);
}

// A placeholder control naming `slot`.
Codes Placeholder(u16 slot) { return {(u16)CHAR_CONTROL, 0x0100, 1, slot}; }

// A placeholder is four codes: the control mark, the command 0x0100, an argument count of 1 and
// the slot. A packed name puts 9-bit codes into 15-bit words: 0x12D fills the low nine bits of the
// first, the low six bits of 0x12E (0x2E) go above it, giving 0x5D2D, and its remaining three bits
// (4) open the next word, where nine set bits end the name, giving 0xFFC.
TEST_F(Formats, ExpansionPutsSlotTextsForPlaceholdersAndKeepsOtherControls) {
  SetStringAsPlaceholder(mf_, 0, Make({0x12B, 0x12C}), nullptr);
  // Slot 1: a packed name of the codes 0x12D, 0x12E.
  SetStringAsPlaceholder(mf_, 1, Make({(u16)CHAR_TRAINER_NAME, (u16)(0x12D | (0x12E & 0x3F) << 9), (u16)(0x12E >> 6 | 0x1FF << 3)}),
                         nullptr);
  // This has the same four-code shape but another command, so expansion must copy all four codes
  // through; its argument 2 is not taken for a slot.
  const Codes colour = {(u16)CHAR_CONTROL, 0xFF00, 1, 2};
  struct Case {
    const char *what;
    Codes source, expect;
    bool reported;
  };
  auto cat = [](std::initializer_list<Codes> parts) {
    Codes all;
    for (const Codes &p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  };
  const Case cases[] = {
      {"a slot's text", cat({{5}, Placeholder(0), {6}}), {5, 0x12B, 0x12C, 6}, false},
      {"a packed name unpacked", cat({Placeholder(1)}), {0x12D, 0x12E}, false},
      {"an empty slot", cat({{5}, Placeholder(4), {6}}), {5, 6}, false},
      {"a colour kept", cat({colour, {5}}), cat({colour, {5}}), false},
      {"a slot out of range", cat({{5}, Placeholder(9), {6}}), {5, 6}, true},
  };
  // The target starts with a text and is reused for each case, so expansion has to replace what
  // was there and not add to it.
  String *dest = Make({9});
  for (const Case &c : cases) {
    CaptureStderr();
    StringExpandPlaceholders(mf_, dest, Make(c.source));
    // An empty slot and a missing one both leave {5, 6}; only the report tells them apart.
    EXPECT_EQ(CapturedStderr(), c.reported ? "qzport: vaz: message format: a placeholder names no slot: 9\n" : "") << c.what;
    EXPECT_EQ(Text(dest), c.expect) << c.what;
  }
  // A bank's entry expanded onto another heap: bank 0's text 2 names slot 2.
  ASSERT_TRUE(Heap_Create(0, 61, 0x1000));
  SetStringAsPlaceholder(mf_, 2, Make({7, 8}), nullptr);
  MsgData *bank = NewMsgDataFromVarc(MSGDATA_LOAD_WHOLE, MSG_ARCHIVE, 0, 0);
  for (u32 entry : {0u, 2u}) {
    // The result is allocated on heap 61 though the format and the bank live in heap 0. The caller
    // owns it and must delete it before that heap is destroyed.
    String *s = ReadMsgData_ExpandPlaceholders(mf_, bank, entry, 61);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(Text(s), entry == 0 ? ekit::KitBank0()[0] : Codes({0x12B, 7, 8, 0x12C})) << entry;
    String_Delete(s);
  }
  DestroyMsgData(bank);
  Heap_Destroy(61);
}

TEST_F(Formats, BufferFunctionsReadTheirBankEntryOrFallBack) {
  using Buffer = void (*)(MessageFormat *, u32, u32);
  struct Case {
    const char *what;
    Buffer buffer;
    u32 value;
    s32 bank, entry;  // bank -1: the slot keeps its text
    const char *report;
  };
  // Months count from 1, so 12 reads entry 11, while 0 and 13 both fall back to entry 0. Medals
  // start at entry 15 of bank 313 and events at 20, so medal 4 is 19 and event 9 is 29. Bad values
  // are treated differently: a course or medal past its range leaves the slot alone, and a
  // skabrubel past 6 reads as 0, entry 7 + 0.
  const Case cases[] = {
      {"species", BufferSpeciesName, 3, 237, 3, ""},
      {"move", BufferMoveName, 7, 750, 7, ""},
      {"month 0", BufferMonthNameAbbr, 0, 239, 0, ""},
      {"month 12", BufferMonthNameAbbr, 12, 239, 11, ""},
      {"month 13", BufferMonthNameAbbr, 13, 239, 0, ""},
      {"landmark 3", BufferLandmarkName, 3, 279, 3, ""},
      {"landmark 0", BufferLandmarkName, 0, 280, 2, ""},
      {"landmark past the bank", BufferLandmarkName, 5, 280, 2, ""},
      {"location 0", BufferLocationName, 0, 281, 12, ""},
      {"location 4", BufferLocationName, 4, 284, 4, ""},
      {"location past the bank", BufferLocationName, 5, 280, 2, ""},
      {"gender 0", BufferGenderSymbol, 0, 40, 55, ""},
      {"gender 1", BufferGenderSymbol, 1, 40, 56, ""},
      {"course 10", BufferDozaduvuroCourseName, 10, 313, 10, ""},
      {"course 11", BufferDozaduvuroCourseName, 11, -1, 0, "a course past 10: 11"},
      {"medal 4", BufferDozaduvuroMedalName, 4, 313, 19, ""},
      {"medal 5", BufferDozaduvuroMedalName, 5, -1, 0, "a medal past 4: 5"},
      {"event 9", BufferDozaduvuroEventName, 9, 313, 29, ""},
      {"skabrubel 6", BufferSkabrubelName, 6, 21, 13, ""},
      {"skabrubel 7 reads as 0", BufferSkabrubelName, 7, 21, 7, "a value past 6: 7"},
  };
  const Codes before = {1, 2, 3};
  for (const Case &c : cases) {
    // A known text goes in before each call, so a slot left alone can be told from one that was
    // emptied.
    SetStringAsPlaceholder(mf_, 4, Make(before), nullptr);
    CaptureStderr();
    c.buffer(mf_, 4, c.value);
    const std::string report = *c.report ? std::string("qzport: vaz: message format: ") + c.report + "\n" : "";
    EXPECT_EQ(CapturedStderr(), report) << c.what;
    EXPECT_EQ(Slot(4), c.bank < 0 ? before : ekit::KitName((u32)c.bank, (u32)c.entry)) << c.what;
  }
  // A bank that isn't there writes nothing, an empty member the empty text,
  // as does gender 2.
  SetStringAsPlaceholder(mf_, 4, Make(before), nullptr);
  BufferCityName(mf_, 4, 3, 1);  // no country has city names
  EXPECT_EQ(Slot(4), before);
  CaptureStderr();
  BufferAbilityName(mf_, 4, 0);  // bank 720 is an empty member
  EXPECT_EQ(CapturedStderr(), "qzport: vaz: archive 27, bank 720, entry 0: the bank is shorter than its header; read as the empty text\n");
  EXPECT_EQ(Slot(4), Codes{});
  SetStringAsPlaceholder(mf_, 4, Make(before), nullptr);
  // Unlike a refused course or medal, an unknown gender empties the slot.
  BufferGenderSymbol(mf_, 4, 2);
  EXPECT_EQ(Slot(4), Codes{});
  SetStringAsPlaceholder(mf_, 4, Make(before), nullptr);
  // With the archive gone the species bank can't be opened, and the slot must keep its text. The
  // cases after this one need no bank: they build their text from a number and from bytes in
  // memory.
  std::filesystem::remove(ekit::ArchivePath(ekit::kMessageArchive));
  CaptureStderr();
  BufferSpeciesName(mf_, 4, 0);
  CapturedStderr();
  EXPECT_EQ(Slot(4), before);
  // The minus sign comes on top of the width: -7 at width 2 gives the sign, then 0 and 7.
  BufferIntegerAsString(mf_, 5, -7, 2, FORMAT_ZEROES, 0);
  EXPECT_EQ(Slot(5), (Codes{(u16)CHAR_MINUS_SET0, (u16)CHAR_DIGIT0_SET0, (u16)(CHAR_DIGIT0_SET0 + 7)}));
  u8 trainer[40] = {0, 6};
  const u16 name[] = {0x12B, 0x12C, CHAR_END};
  // The name starts at byte 20, two bytes a code with the low byte first, so the end code lands in
  // bytes 24 and 25.
  for (u32 i = 0; i < 3; i++) trainer[20 + 2 * i] = (u8)name[i], trainer[21 + 2 * i] = (u8)(name[i] >> 8);
  BufferTrainerNameFromDataStruct(mf_, 6, trainer);
  EXPECT_EQ(Slot(6), (Codes{0x12B, 0x12C}));
  EXPECT_EQ(mf_->slots[4].attribute, 0u) << "no Buffer function sets the attribute";
}

// Names from the save layer's blocks, stored creatures' fields, box names and
// sentence words: each read within its block and copied into the slot.
TEST_F(Formats, SaveNamesCreaturesAndWordsFillTheirSlot) {
  ASSERT_TRUE(Heap_Create(0, 4, 0x400));
  CARD_Init();
  SaveData *save = SaveData_New();
  ASSERT_NE(save, nullptr);
  // The save's names as the game writes them.
  const Codes player = {0x12B, 0x12C, 0x12D}, rival = {0x130, 0x131};
  auto *playerName = const_cast<u16 *>(PlayerProfile_GetNamePtr(Save_PlayerData_GetProfile(save)));
  auto *rivalName = const_cast<u16 *>(Save_Misc_RivalName_Const_Get(Save_Misc_Const_Get(save)));
  // The getters hand out read-only pointers into the save, so the names are written in place. The
  // end code must follow the last letter, since that is where reading stops.
  std::copy(player.begin(), player.end(), playerName), playerName[player.size()] = CHAR_END;
  std::copy(rival.begin(), rival.end(), rivalName), rivalName[rival.size()] = CHAR_END;
  FriendGroup *groups = Save_FriendGroup_Get(save);
  const Codes full(8, 0x140), second = {0x141, 0x142};
  std::copy(full.begin(), full.end(), groups->entries[5].names[0]);  // 8 codes, no end code
  std::copy(second.begin(), second.end(), groups->entries[5].names[1]), groups->entries[5].names[1][2] = CHAR_END;
  groups->entries[5].gender = 0x77;
  BufferPlayersName(mf_, 0, Save_PlayerData_GetProfile(save));
  BufferRivalsName(mf_, 1, save);
  BufferFriendsName(mf_, 2, save);
  // The arguments run save, group, slot, name: group 5's first name goes to slot 3 and its second
  // to slot 4. The first fills its 8 codes without an end, so the reader must stop at the field's
  // size.
  BufferGroupName(mf_, save, 5, 3, 0);
  BufferGroupName(mf_, save, 5, 4, 1);
  EXPECT_EQ(Slot(0), player);
  EXPECT_EQ(Slot(1), rival);
  EXPECT_EQ(Slot(2), ekit::KitName(445, 1)) << "a player of gender 0 has the friend of entry 1";
  EXPECT_EQ(Slot(3), full);
  EXPECT_EQ(Slot(4), second);
  // A group past the block writes nothing.
  BufferGroupName(mf_, save, FRIEND_GROUPS, 3, 0);
  EXPECT_EQ(Slot(3), full);
  // A stored creature without a species, its names, a box name and a word.
  BoxVren stored;
  ZeroBoxVrenData(&stored);
  BoxVren *box = &stored;
  // A zeroed record has species 0, so both calls read entry 0 of their banks: 237 for the plain
  // name and 238 for the one with an article.
  BufferBoxVrenSpeciesName(mf_, 0, box);
  BufferBoxVrenSpeciesNameWithArticle(mf_, 1, box);
  EXPECT_EQ(Slot(0), ekit::KitName(237, 0));
  EXPECT_EQ(Slot(1), ekit::KitName(238, 0));
  const Codes before = {1, 2, 3};
  // Slots 2 to 5 start with a known text, so the checks below show that each call really wrote its
  // slot.
  for (u32 slot = 2; slot < 6; slot++) SetStringAsPlaceholder(mf_, slot, Make(before), nullptr);
  BufferBoxVrenNickname(mf_, 2, box);
  BufferBoxVrenOTName(mf_, 3, box);
  // A box name that fills its 20 codes without an end reads those 20.
  auto *storage = static_cast<PCStorage *>(SaveArray_PCStorage_Get(save));
  std::fill(storage->names[5], storage->names[5] + 20, 0x150);
  BufferPCBoxName(mf_, 4, storage, 5);
  EXPECT_EQ(Slot(4), Codes(20, 0x150));
  BufferPCBoxName(mf_, 4, storage, 18);
  EXPECT_EQ(Slot(4), Codes(20, 0x150)) << "no box 18: nothing copied";
  // 0xFFFF stands for no word, and the slot is emptied, not left as it was.
  BufferECWord(mf_, 5, 0xFFFF);
  // A zeroed record's names hold no end: read at most 10 and 7 codes.
  EXPECT_EQ(Slot(2), Codes(10, 0));
  EXPECT_EQ(Slot(3), Codes(7, 0));
  EXPECT_EQ(Slot(5), Codes{});
  for (u32 slot = 0; slot < 8; slot++) EXPECT_EQ(mf_->slots[slot].attribute, 0u) << slot;
  Heap_Free(save);
  // Heap 4 was made inside heap 0, so it has to go before TearDown compares heap 0's free size.
  Heap_Destroy(4);
}

} // namespace e_format_test
