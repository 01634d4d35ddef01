// The journal: entries merged into the current page's slots, online events
// packed by their form and read back, the change of day and the opening on
// continue, trainers and map changes sorted into their kinds, and the block
// across a save to save.bin and a reload.
#include <cstring>
#include <map>
#include <vector>

#include "qvssnd/qvssnd_testing.h"
#include "rtc/rtc.h"

#include "f/heap.h"
#include "f/journal.h"
#include "f/map_header.h"
#include "f/player.h"
#include "f/port.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/sound_system.h"
#include "saved_sound_fixture.h"
#include "voskel_fixture.h"

using namespace QZ_NS;
using ftest::VoskelTest;
using ftest::gAsserts;

namespace f_journal_test {

// The tests work on page 0 of the journal in a freshly made save, with the date held fixed through
// a wrapped clock call. Entries come from the JournalEntry_Create functions and go to
// JournalEntry_SaveData, which packs them into the page and frees them. The checks then look at
// the packed words themselves or at what JournalEntry_GetData unpacks from them. The date has to
// be set before a page is asked for or a title is made, since both depend on it. gAsserts counts
// caller errors, so a test can tell input that is quietly ignored from input that is reported.
bool gJournalDateSet;
RTC_Date gJournalDate;

} // namespace f_journal_test

// The linker's wrap option sends calls of the mangled name to the __wrap_ function and keeps the
// real one under __real_. The name spells out the namespace and the parameter type, so a change to
// either in the declaration must be repeated here.
extern "C" void __real__ZN3kov14GetCurrentDateEP8RTC_Date(RTC_Date *date);
extern "C" void __wrap__ZN3kov14GetCurrentDateEP8RTC_Date(RTC_Date *date) {
  if (f_journal_test::gJournalDateSet) *date = f_journal_test::gJournalDate;
  else __real__ZN3kov14GetCurrentDateEP8RTC_Date(date);
}

namespace f_journal_test {

constexpr u32 kJHeap = 0;

// Gives the maps their kind (1 outdoors, 3 cave, 4 building) and place
// name in the map header table.
struct JournalMap {
  // Written over the header's whole bits word, so whatever else that word held becomes 0.
  u32 type;
  u8 label;
};
// Changes the loaded table in place. The size is compared first, so a table of another length is
// left as it was.
void SetJournalMaps(const std::map<u32, JournalMap> &maps) {
  u32 size = 0;
  MapHeader *headers = (MapHeader *)PORT_AssetTestFind("KXEE", "map_header_sMapHeaders", &size);
  ASSERT_EQ(size, MAP_HEADER_COUNT * sizeof(MapHeader));
  for (const auto &[id, m] : maps) {
    headers[id].bits = (u16)m.type;
    headers[id].mapLabelTextID = m.label;
  }
}

class JournalBlock : public VoskelTest {
 protected:
  void SetUp() override {
    VoskelTest::SetUp();
    WriteSave(romfix::FSaveErased());
    save_ = SaveData_Init();
    journal_ = SaveData_GetJournal(save_);
    // The date is fixed before the page is fetched, because Journal_GetSavedPage compares it with
    // the page's title to decide whether a new day has begun.
    SetDate(9, 5, 14, 3);
    page_ = Journal_GetSavedPage(journal_, TRUE);
    // Cleared last, so that nothing counted during the setup reaches a test's own count.
    gAsserts = 0;
  }
  void TearDown() override {
    // The flag is global, so leaving it set would give later tests in the same process this
    // fixture's date.
    gJournalDateSet = false;
    VoskelTest::TearDown();
  }
  static void SetDate(u32 year, u32 month, u32 day, u32 week) {
    gJournalDate = {year, month, day, week};
    gJournalDateSet = true;
  }
  // The entry belongs to JournalEntry_SaveData from here on and is freed there, stored or not, so
  // it must not be used or saved again.
  void Save(void *entry, u32 type) { JournalEntry_SaveData(page_, entry, type); }
  // Reads through the journal and a page number rather than page_, so the unpacking is tested too.
  // The buffer has to hold every slot of the page, as one call fills them all.
  std::vector<JournalEntryLocation> Locations(u32 page = 0) {
    std::vector<JournalEntryLocation> out(JOURNAL_LOCATION_SLOTS);
    JournalEntry_GetData(journal_, out.data(), JOURNAL_ENTRY_LOCATION, page);
    return out;
  }
  std::vector<u32> Kinds(u32 page = 0) {
    std::vector<u32> k;
    for (const JournalEntryLocation &l : Locations(page)) k.push_back(l.kind);
    return k;
  }
  SaveData *save_ = nullptr;
  Journal *journal_ = nullptr;
  // Points at page 0 inside journal_. It stays valid over a change of day, because the older
  // contents move down and page 0 is emptied in place.
  JournalEntry *page_ = nullptr;
};

TEST_F(JournalBlock, LocationEntriesMergeIntoFourSlots) {
  EXPECT_EQ(Journal_SaveSize(), 1120u);
  using Make = JournalEntryLocation *(*)();
  // Makers rather than finished entries: each save frees its entry, so a case that lists the same
  // event twice needs a new one each time.
  struct Case {
    const char *what;
    std::vector<Make> entries;
    std::vector<u32> kinds;
  };
  static Make home = [] { return JournalEntry_CreateEventRestedAtHome(kJHeap); };
  static Make pc = [] { return JournalEntry_CreateEventUsedPCBox(kJHeap); };
  static Make mart = [] { return JournalEntry_CreateEventShoppedAtMart(kJHeap); };
  static Make corner = [] { return JournalEntry_CreateEventGameCorner(kJHeap); };
  static Make safari = [] { return JournalEntry_CreateEventSafariGame(kJHeap); };
  static Make map5 = [] { return JournalEntry_CreateEventArrivedInLocation(5, kJHeap); };
  static Make map6 = [] { return JournalEntry_CreateEventArrivedInLocation(6, kJHeap); };
  static Make tough2 = [] { return JournalEntry_CreateEventGymTooTough(2, kJHeap); };
  static Make tough3 = [] { return JournalEntry_CreateEventGymTooTough(3, kJHeap); };
  static Make leader2 = [] { return JournalEntry_CreateEventGymLeader(2, 302, kJHeap); };
  static Make elite = [] { return JournalEntry_CreateEventEliteFour(261, kJHeap); };
  static Make move12 = [] { return JournalEntry_CreateEventUsedMove(12, 9, kJHeap); };
  static Make facility41 = [] { return JournalEntry_CreateEventBattleFacility(kJHeap, 41); };
  // Slots run from oldest to newest. In the leader case the four slots fill as 1, 9, 9, 3; gym 2's
  // leader removes gym 2's entry from slot 2, the 3 moves up and the 10 goes last, giving 1, 9, 3,
  // 10. Gym 3's entry stays, and home is not pushed out because a slot came free. Shopping is
  // compared with the newest entry alone, so a PC visit in between lets it in again, while the
  // elite four entry is removed wherever it stands.
  const Case kCases[] = {
      {"a fifth entry drops slot 0", {home, pc, mart, corner, safari}, {3, 4, 16, 17}},
      {"the leader replaces its gym's too-tough entry", {home, tough3, tough2, pc, leader2}, {1, 9, 3, 10}},
      {"the same map twice is one entry", {map5, map5}, {13, 0, 0, 0}},
      {"two maps are two", {map5, map6, map5}, {13, 13, 13, 0}},
      {"the same shopping twice is one", {mart, mart, pc, mart}, {4, 3, 4, 0}},
      {"one elite four entry, the latest", {elite, pc, elite}, {3, 11, 0, 0}},
      {"the skipped move and kinds past 40 are never stored", {move12, facility41, home}, {1, 0, 0, 0}},
  };
  for (const Case &c : kCases) {
    // Kind 0 marks an empty slot, so zeroing the page gives each case four free slots.
    std::memset(page_, 0, sizeof *page_);
    for (Make m : c.entries) Save(m(), JOURNAL_ENTRY_LOCATION);
    EXPECT_EQ(Kinds(), c.kinds) << c.what;
  }
  // Merged and skipped entries are normal play and must not count as caller errors.
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(JournalBlock, LocationFieldsAreStoredAndReadBack) {
  Save(JournalEntry_CreateEventGymLeader(4, 0x3AB, kJHeap), JOURNAL_ENTRY_LOCATION);
  Save(JournalEntry_CreateEventObtainedItem(0x1234, kJHeap), JOURNAL_ENTRY_LOCATION);
  Save(JournalEntry_CreateEventUsedMove(3, 77, kJHeap), JOURNAL_ENTRY_LOCATION);
  Save(JournalEntry_CreateEventUsedMove(13, 77, kJHeap), JOURNAL_ENTRY_LOCATION);
  // The kind takes the low 6 bits, the trainer the next 10 and the parameter the upper 16: 10,
  // 0x3AB and 4 give 0x4EACA.
  EXPECT_EQ(page_->location[0], 10u | 0x3ABu << 6 | 4u << 16);
  EXPECT_EQ(page_->location[1], 18u | 0x1234u << 16);
  const std::vector<JournalEntryLocation> l = Locations();
  EXPECT_EQ(l[0].kind, 10); EXPECT_EQ(l[0].param, 4); EXPECT_EQ(l[0].trainerId, 0x3AB);
  // An item's number sits in the same upper half as the parameter; the kind decides which field it
  // is read into, and the other stays 0.
  EXPECT_EQ(l[1].kind, 18); EXPECT_EQ(l[1].itemId, 0x1234); EXPECT_EQ(l[1].param, 0);
  // A field move's kind is 19 plus its number, so move 3 is 22 and move 13 is 32. Move 12 would be
  // 31, the kind that is skipped.
  EXPECT_EQ(l[2].kind, 22); EXPECT_EQ(l[2].param, 77);
  EXPECT_EQ(l[3].kind, 32); EXPECT_EQ(l[3].param, 0);  // the hit-point transfer has no target
  // A field move past the fifteen is a caller error and stores nothing.
  std::memset(page_, 0, sizeof *page_);
  Save(JournalEntry_CreateEventUsedMove(15, 1, kJHeap), JOURNAL_ENTRY_LOCATION);
  EXPECT_EQ(gAsserts, 1u);
  EXPECT_EQ(page_->location[0], 0u);
  // A damaged slot of an ignored kind reads back empty.
  page_->location[0] = 31u | 5u << 16, page_->location[1] = 50u | 5u << 16;
  // The words were written straight into the slots, past the filter in saving, so this shows that
  // reading filters kinds as well.
  EXPECT_EQ(Kinds(), (std::vector<u32>{0, 0, 0, 0}));
}

TEST_F(JournalBlock, OnlineEntriesPackByFormAndReadBack) {
  const u16 ann[] = {0x11, 0x12, 0x13, 0xFFFF};
  const u16 bob[] = {0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29};  // no end mark
  const u16 nick[] = {0x31, 0x32, 0xFFFF};
  Save(JournalEntry_CreateEventMultiBattle(ann, bob, 1, 1, 3, kJHeap), JOURNAL_ENTRY_ONLINE);
  Save(JournalEntry_CreateEventGotVoskelFromTrade(ann, 1, nick, 2, kJHeap), JOURNAL_ENTRY_ONLINE);
  // These refer to the slots and are not copies. Once the third entry below is saved, slot 0 holds
  // the trade and these names no longer fit.
  const JournalOnlineSlot &battle = page_->online[0], &trade = page_->online[1];
  EXPECT_EQ(battle.kind, 3);
  // The two single-bit arguments take bits 0 and 1 and the 3 starts at bit 2, which makes 15. The
  // trade below packs differently, with its 2 in the low bits and its flag at bit 2, so flags
  // can't be read without the kind.
  EXPECT_EQ(battle.flags, 1 | 1 << 1 | 3 << 2);
  EXPECT_EQ(battle.name[3], 0xFFFF);
  EXPECT_EQ(battle.extra[7], 0x28);  // eight codes at most
  // The field has room for twelve codes and a name fills eight at most; the rest must be 0, not
  // leftover memory.
  for (u32 i = 8; i < 12; i++) EXPECT_EQ(battle.extra[i], 0) << i;
  EXPECT_EQ(trade.flags, 2 | 1 << 2);
  EXPECT_EQ(trade.extra[1], 0x32); EXPECT_EQ(trade.extra[2], 0xFFFF);

  JournalEntryOnline out[2];
  JournalEntry_GetData(journal_, out, JOURNAL_ENTRY_ONLINE, 0);
  // Unpacked flags have one layout for both forms: the battle's 3 in the low bits, the names'
  // flags at bits 4 and 5, the trade's 2 from bit 6. The battle reads 51 and the trade 144.
  EXPECT_EQ(out[0].flags, 3 | 1 << 4 | 1 << 5);
  EXPECT_EQ(out[0].name1[2], 0x13); EXPECT_EQ(out[0].name2[7], 0x28);
  EXPECT_EQ(out[1].kind, 7); EXPECT_EQ(out[1].flags, 1 << 4 | 2 << 6);
  EXPECT_EQ(out[1].nickname[1], 0x32); EXPECT_EQ(out[1].nickname[11], 0xFFFF);

  // Both slots used: a third entry moves the newer one down; a plain entry
  // equal to the newest changes nothing; kinds of 30 and more are ignored.
  Save(JournalEntry_CreateEventMixedRecords(kJHeap), JOURNAL_ENTRY_ONLINE);
  EXPECT_EQ(page_->online[0].kind, 7); EXPECT_EQ(page_->online[1].kind, 12);
  // The whole page is copied, so a write outside the online slots would show too.
  const JournalEntry before = *page_;
  Save(JournalEntry_CreateEventMixedRecords(kJHeap), JOURNAL_ENTRY_ONLINE);
  Save(JournalEntry_CreateEventMisc(kJHeap, 30), JOURNAL_ENTRY_ONLINE);
  EXPECT_EQ(std::memcmp(&before, page_, sizeof before), 0);
  Save(JournalEntry_CreateEventPlacedInContest(4, kJHeap), JOURNAL_ENTRY_ONLINE);
  EXPECT_EQ(page_->online[1].kind, 13); EXPECT_EQ(page_->online[1].flags, 4);
  // This slot held a trade with a name earlier; an entry without one must clear it.
  EXPECT_EQ(page_->online[1].name[0], 0);
}

TEST_F(JournalBlock, TitlesAndTheChangeOfDay) {
  EXPECT_EQ(Journal_GetSavedPage(journal_, FALSE), nullptr);
  Save(JournalEntry_CreateTitle(40, kJHeap), JOURNAL_ENTRY_TITLE);
  Save(JournalEntry_CreateTitle(41, kJHeap), JOURNAL_ENTRY_TITLE);  // same day: the first map stays
  // Year from bit 0, month from 7, week from 11, day from 14 and map from 19, which gives
  // 0x1439A89 here.
  const u32 title = 9 | 5 << 7 | 3 << 11 | 14 << 14 | 40u << 19;
  EXPECT_EQ(page_->title, title);
  Save(JournalEntry_CreateEventSafariGame(kJHeap), JOURNAL_ENTRY_LOCATION);
  // The same day keeps the page; the next moves it down, page 9 is lost.
  EXPECT_EQ(Journal_GetSavedPage(journal_, TRUE), page_);
  EXPECT_EQ(page_->title, title);
  // A mark on the oldest page: after the move it must be gone, replaced by page 8's empty title.
  journal_->pages[9].title = 0xBEEF;
  SetDate(9, 5, 15, 4);
  EXPECT_EQ(Journal_GetSavedPage(journal_, TRUE), page_);
  EXPECT_EQ(page_->title, 0u); EXPECT_EQ(page_->location[0], 0u);
  EXPECT_EQ(journal_->pages[1].title, title);
  EXPECT_EQ(Kinds(1), (std::vector<u32>{17, 0, 0, 0}));
  EXPECT_EQ(journal_->pages[9].title, 0u);
  // An empty page 0 is never moved.
  SetDate(9, 5, 16, 5);
  Journal_GetSavedPage(journal_, TRUE);
  EXPECT_EQ(journal_->pages[1].title, title);
}

TEST_F(JournalBlock, OpeningOnContinue) {
  struct Case {
    u32 ty, tm, td;  // today
    u32 py, pm, pd;  // the page's title
    BOOL open;
  } const kCases[] = {
      {10, 1, 1, 9, 12, 31, FALSE},   // the next day across the year
      {10, 1, 2, 9, 12, 31, TRUE},    // two days after
      {9, 12, 31, 10, 1, 1, FALSE},   // the clock a day back across the year
      {9, 12, 31, 9, 1, 1, TRUE},     // a year apart, not a day
      {11, 1, 1, 9, 12, 31, TRUE},    // a year and a day
      {9, 5, 14, 9, 5, 14, FALSE}, {9, 5, 15, 9, 5, 14, FALSE}, {9, 5, 13, 9, 5, 14, FALSE},
      {9, 5, 16, 9, 5, 14, TRUE},  {9, 5, 12, 9, 5, 14, TRUE},  {10, 5, 14, 9, 5, 14, TRUE},
      {8, 3, 1, 8, 2, 29, FALSE},  // 29 February counted in a leap year
      {9, 1, 1, 9, 0, 1, TRUE},    // a title of month 0 is more than a day away
      {9, 1, 1, 8, 0, 31, TRUE},
  };
  for (const Case &c : kCases) {
    SetDate(c.ty, c.tm, c.td, 0);
    // Only the date bits are filled in; the week and the map stay 0.
    page_->title = c.py | c.pm << 7 | c.pd << 14;
    EXPECT_EQ(Journal_CheckOpenOnContinue(page_, TRUE), c.open)
        << c.ty << "-" << c.tm << "-" << c.td << " after " << c.py << "-" << c.pm << "-" << c.pd;
    // With FALSE the journal stays closed whatever the dates say.
    EXPECT_EQ(Journal_CheckOpenOnContinue(page_, FALSE), FALSE);
  }
  page_->title = 0;  // an empty title is more than a day away
  EXPECT_EQ(Journal_CheckOpenOnContinue(page_, TRUE), TRUE);
}

TEST_F(JournalBlock, DefeatedTrainersAndCreatures) {
  struct Case {
    u32 trainer;
    u32 kind;  // 0: the page's trainer word
  } const kCases[] = {{fkit::KitJournalGymLeader(3), 10}, {261, 11}, {264, 11}, {866, 11}, {869, 11},
                      {265, 0}, {267, 12}, {870, 12}, {500, 0}};
  for (const Case &c : kCases) {
    std::memset(page_, 0, sizeof *page_);
    JournalEntry_CreateAndSaveEventTrainer(page_, 77, c.trainer, kJHeap);
    EXPECT_EQ(Kinds()[0], c.kind) << c.trainer;
    // A trainer goes either to a location slot or to this word, not to both. Trainer 500 on map 77
    // gives 1, 500 from bit 1 and 77 from bit 16: 0x4D03E9.
    EXPECT_EQ(page_->trainer, c.kind ? 0u : 1u | c.trainer << 1 | 77u << 16) << c.trainer;
  }
  EXPECT_EQ(Locations()[0].param, 0);
  JournalEntry_CreateAndSaveEventTrainer(page_, 77, fkit::KitJournalGymLeader(6), kJHeap);
  EXPECT_EQ(Locations()[0].param, 6);

  // The message variant follows the tens of the play time's minutes.
  const u32 kCaught[6] = {0, 1, 0, 1, 0, 2}, kDefeated[6] = {2, 0, 1, 0, 1, 0};
  for (u32 t = 0; t < 6; t++) {
    // The 7 in the units must not matter: t = 5 is 57 minutes, which picks variant 2 for a catch
    // and 0 for a defeat.
    PlayTime time = {3, (u8)(t * 10 + 7), 0};
    Save(JournalEntry_CreateEventVrenCaught(&time, 493, 1, 2, kJHeap), JOURNAL_ENTRY_VOSKEL);
    EXPECT_EQ(page_->voskel, 1u | kCaught[t] << 8 | 2u << 10 | 1u << 14 | 493u << 16) << t;
    // The page has one word for both events, so the defeat replaces the catch just checked, and no
    // clearing is needed between rounds.
    Save(JournalEntry_CreateEventVrenDefeated(&time, 25, 0, 3, kJHeap), JOURNAL_ENTRY_VOSKEL);
    u32 word = 0;
    JournalEntry_GetData(journal_, &word, JOURNAL_ENTRY_VOSKEL, 0);
    EXPECT_EQ(word, 2u | kDefeated[t] << 8 | 3u << 10 | 25u << 16) << t;
  }
}

TEST_F(JournalBlock, MapChangesWriteTheirKinds) {
  const u32 listed = fkit::KitJournalBuildingLabel(4), gymMap = fkit::KitJournalGymMap(2);
  SetJournalMaps({{1, {1, 0}},
                  {2, {3, 55}},
                  {414, {4, 9}},
                  {422, {4, 10}},
                  {30, {4, (u8)listed}},
                  {31, {4, 250}},
                  {gymMap, {4, 8}}});
  EXPECT_EQ(Journal_DoesBuildingUseExitedMessage(fkit::KitJournalBuildingLabel(3)), 1u);
  EXPECT_EQ(Journal_DoesBuildingUseExitedMessage(listed), 0u);
  // A label missing from the table gets the same 0 as a listed one without the message.
  EXPECT_EQ(Journal_DoesBuildingUseExitedMessage(999), 0u);
  TrainerInfo *info = (TrainerInfo *)SaveData_GetTrainerInfo(save_);
  struct Case {
    // The destination comes first, as in the call below.
    u32 to, from;
    u32 kind, param;
  } const kCases[] = {
      {1, 2, 14, 55},      // out of a cave, its label
      {1, 414, 1, 0},      // home rests, though a building
      {1, 422, 2, 0},      {1, 30, 15, listed},
      {1, 31, 0, 0},       // a building not in the table
      {gymMap, 1, 9, 2},   // into a gym without its badge
      {2, 1, 0, 0},        {30, 31, 0, 0},
  };
  for (const Case &c : kCases) {
    std::memset(page_, 0, sizeof *page_);
    JournalEntry_CreateAndSaveEventMapTransition(info, page_, c.to, c.from, kJHeap);
    const JournalEntryLocation l = Locations()[0];
    EXPECT_EQ(l.kind, c.kind) << c.from << " to " << c.to;
    EXPECT_EQ(l.param, c.param) << c.from << " to " << c.to;
  }
  // With the badge won, entering the same gym writes nothing.
  TrainerInfo_SetBadge(info, 2);
  std::memset(page_, 0, sizeof *page_);
  JournalEntry_CreateAndSaveEventMapTransition(info, page_, gymMap, 1, kJHeap);
  EXPECT_EQ(page_->location[0], 0u);
}

TEST_F(JournalBlock, WithoutAPageEveryEntryIsFreedAndNothingChanges) {
  // Something is stored first, so that an erased journal would differ from the copy as well as an
  // added entry.
  Save(JournalEntry_CreateEventUsedPCBox(kJHeap), JOURNAL_ENTRY_LOCATION);
  const std::vector<u8> before((u8 *)journal_, (u8 *)journal_ + sizeof *journal_);
  const u32 free0 = HeapExp_FndGetTotalFreeSize(kJHeap);
  const u16 name[] = {1, 0xFFFF};
  JournalEntry_SaveData(nullptr, JournalEntry_CreateTitle(3, kJHeap), JOURNAL_ENTRY_TITLE);
  JournalEntry_SaveData(nullptr, JournalEntry_CreateEventSoldALot(kJHeap), JOURNAL_ENTRY_LOCATION);
  JournalEntry_SaveData(nullptr, JournalEntry_CreateEventStandardTrainer(1, 2, kJHeap), JOURNAL_ENTRY_TRAINER);
  JournalEntry_SaveData(nullptr, JournalEntry_CreateEventSingleBattle(name, 0, 1, kJHeap), JOURNAL_ENTRY_ONLINE);
  JournalEntry_CreateAndSaveEventArrivedInLocation(nullptr, 4, kJHeap);
  // Trainer 267 takes the location route and 500 the trainer word, so both have to free their
  // entry.
  JournalEntry_CreateAndSaveEventTrainer(nullptr, 4, 267, kJHeap);
  JournalEntry_CreateAndSaveEventTrainer(nullptr, 4, 500, kJHeap);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kJHeap), free0);
  EXPECT_EQ(std::memcmp(before.data(), journal_, before.size()), 0);
  // An entry type past the five is a caller error; the entry is still freed.
  JournalEntry_SaveData(page_, JournalEntry_CreateEventSoldALot(kJHeap), 5);
  EXPECT_EQ(gAsserts, 1u);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kJHeap), free0);
  JournalEntryLocation out[4];
  // Pages run from 0 to 9, so 10 is the first one out of range.
  JournalEntry_GetData(journal_, out, JOURNAL_ENTRY_LOCATION, 10);
  EXPECT_EQ(gAsserts, 2u);
}

// The reload goes through the program's entry, which sets the sound mode.
class JournalSaved : public JournalBlock {
 protected:
  void SetUp() override {
    JournalBlock::SetUp();
    // Needs the save made by the base setup, so it comes after it.
    ASSERT_NO_FATAL_FAILURE(ftest::StartSavedGameSound(save_, false));
  }
  void TearDown() override {
    qvssndtest::UseDriver();
    JournalBlock::TearDown();
  }
};

TEST_F(JournalSaved, PagesComeBackAfterAReload) {
  const u16 name[] = {0x40, 0x41, 0xFFFF};
  Save(JournalEntry_CreateTitle(12, kJHeap), JOURNAL_ENTRY_TITLE);
  Save(JournalEntry_CreateEventObtainedItem(44, kJHeap), JOURNAL_ENTRY_LOCATION);
  JournalEntry_CreateAndSaveEventTrainer(page_, 12, 500, kJHeap);
  Save(JournalEntry_CreateEventGreetedInUnionRoom(name, 1, kJHeap), JOURNAL_ENTRY_ONLINE);
  SetDate(9, 5, 15, 4);
  page_ = Journal_GetSavedPage(journal_, TRUE);
  Save(JournalEntry_CreateTitle(13, kJHeap), JOURNAL_ENTRY_TITLE);
  // Copies, because the journal is wiped before the comparison.
  const JournalEntry first = journal_->pages[1], second = journal_->pages[0];
  ASSERT_EQ(SaveData_Save(save_), SAVE_DONE);
  // Wiped after saving, so a match can only come from save.bin.
  Journal_Init10(journal_);
  KovatSaveReload();
  // Fetched anew, since save_ and journal_ belong to the time before the reload.
  Journal *back = SaveData_GetJournal(SaveData_Ptr());
  EXPECT_EQ(std::memcmp(&back->pages[0], &second, sizeof second), 0);
  EXPECT_EQ(std::memcmp(&back->pages[1], &first, sizeof first), 0);
  JournalEntryOnline out[2];
  JournalEntry_GetData(back, out, JOURNAL_ENTRY_ONLINE, 1);
  EXPECT_EQ(out[0].kind, 6); EXPECT_EQ(out[0].flags, 1 << 4); EXPECT_EQ(out[0].name1[1], 0x41);
  EXPECT_EQ(Journal_CheckOpenOnContinue(&back->pages[0], TRUE), FALSE);
  EXPECT_EQ(gAsserts, 0u);
}

} // namespace f_journal_test
