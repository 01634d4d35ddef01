// The name entry events over a new game's save: each runs the application
// (chained, then ended by the case), and what the player typed is stored
// or refused as the entry's kind says.
#include <gtest/gtest.h>

#include <vector>

#include "m2_test.h"
#include "scrcmd_fix.h"
#include "m2/dide_dovuvi.h"
#include "m2/field_name_entry.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/hollow_rival.h"
#include "m2/misc_save.h"
#include "m2/msgdata.h"
#include "m2/record.h"
#include "m2/save_control.h"
#include "m2/script_helpers.h"
#include "m2/services.h"
#include "m2/strbuf.h"
#include "m2/vsk.h"
#include "m2/wordset.h"

namespace field_name_entry_test {

using namespace QZ_NS;

namespace {

// The first is the parameter number that sets and reads a creature's nickname as a string buffer;
// the second is the record whose growth Nicknamed() measures.
constexpr u32 kNickname = 115, kNicknamedRecord = 30;

// Stops at CHAR_EOM or after limit units, whichever comes first, so a field filled to its end
// without a terminator is not overrun. The terminator is left out of the result, and an empty text
// gives an empty vector.
std::vector<u16> Text(const u16 *chars, u32 limit) {
  std::vector<u16> out;
  for (u32 i = 0; i < limit && chars[i] != CHAR_EOM; i++) out.push_back(chars[i]);
  return out;
}

std::vector<u16> Text(const QJL_StrBuf *s) { return Text(s->chars, s->length); }

// Each case goes through the same order: create the event, Enter, Type, Finish, then look at the
// result and the stored text. The application itself never runs its course; Type writes its
// outcome straight into the parameter that the event shares with it.
class NameEntryEvents : public m2test::ScriptCommandTest {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    QJL_HeapCreateChild(1, GAMESYS_EVENT_HEAP, GAMESYS_EVENT_HEAP_SIZE);
    StartScriptRun();
  }
  void TearDown() override {
    // The script run ends before the base tears down what SetUp built first.
    EndScriptRun();
    M2Test::TearDown();
  }
  // Step 0 must hand the application its parameter; the case then plays
  // the application's part and the event's last step runs.
  NameEntryParam *Enter(GameEvent *event) {
    // False means the event is not done yet: it has chained the application and waits for it.
    EXPECT_FALSE(GameEvent_RunCallback(event));
    GameEvent *app = GSYS_GetNowEvent(&sys_);
    EXPECT_NE(app, event) << "the application was not chained";
    // When nothing was chained, the current event may still be the entry event itself. Freeing it
    // here would leave the case and Finish with a dead pointer, hence the second test.
    if (app && app != event) GameEvent_Free(app);
    // The application is gone, so the system must not keep pointing at it. Finish runs the entry
    // event directly and does not need it to be the current one.
    GSYS_SetNowEvent(&sys_, nullptr);
    struct Head {
      GameSystem *system;
      NameEntryParam *param;
    };
    // Head mirrors only the first two fields of the event's work. The cast holds as long as the
    // work of every event tested here begins with the system and then the parameter.
    return ((Head *)GameEvent_GetData(event))->param;
  }
  // The text is taken by value, so the terminator can be appended without changing the case's
  // table. An empty text still copies one unit, the terminator, and so clears the name.
  void Type(NameEntryParam *p, std::vector<u16> typed, s32 cancelled) {
    typed.push_back(CHAR_EOM);
    QJL_StrBufCopyString(p->name, typed.data(), (u32)typed.size());
    p->cancelled = cancelled;
  }
  void Finish(GameEvent *event) {
    // True means the event has finished. Its last step stores the text and writes the result, so
    // cases compare only after this call.
    EXPECT_TRUE(GameEvent_RunCallback(event));
    GameEvent_Free(event);
  }
  PartyVsk *AddCreature(u16 species, std::vector<u16> nickname) {
    PartyVsk c{};
    VoskParty_CreateVsk(&c, species, 5, 0xBEEF, 0, 0x1234);
    nickname.push_back(CHAR_EOM);
    QJL_StrBuf *name = QJL_StrBufCreate(32, 0);
    QJL_StrBufCopyString(name, nickname.data(), (u32)nickname.size());
    VoskParty_SetParam(&c, kNickname, name);
    QJL_StrBufFree(name);
    VoskParty *party = GameData_GetParty(gd_);
    EXPECT_TRUE(VoskParty_AddVsk(party, &c));
    // Returns the party's own entry, the last one, because c dies with this function. The nickname
    // case keeps the first pointer across a second add, so entries must stay where they are.
    return VoskParty_GetVsk(party, VoskParty_GetVskCount(party) - 1);
  }
  std::vector<u16> Nickname(PartyVsk *c) {
    QJL_StrBuf *name = QJL_StrBufCreate(32, 0);
    VoskParty_GetParam(c, kNickname, name);
    std::vector<u16> out = Text(name);
    QJL_StrBufFree(name);
    return out;
  }
  u32 Nicknamed() { return RecordGet((RecordBlock *)GameData_GetRecords(gd_), kNicknamedRecord); }
};

TEST_F(NameEntryEvents, ANicknameIsStoredOnlyWhenNewAndCounted) {
  PartyVsk *first = AddCreature(1, {'A', 'b'});
  PartyVsk *second = AddCreature(4, {'C', 'd'});
  // The rows run in order on one party and build on each other: the first stores "Ef", the second
  // retypes it and so changes nothing, and the third expects it still there.
  struct Case {
    const char *name;
    u32 slot;
    std::vector<u16> typed;
    s32 cancelled;
    u16 result;
    std::vector<u16> first, second;
    u32 counted;
  } cases[] = {
      {"a new name", 1, {'E', 'f'}, 0, 1, {'A', 'b'}, {'E', 'f'}, 1},
      {"the same name again", 1, {'E', 'f'}, 0, 0, {'A', 'b'}, {'E', 'f'}, 0},
      {"cancelled", 0, {'G'}, 1, 0, {'A', 'b'}, {'E', 'f'}, 0},
      {"a slot past the party names the first", 6, {'H'}, 0, 1, {'H'}, {'E', 'f'}, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The record is compared by its growth, so its starting value does not matter.
    const u32 before = Nicknamed();
    // 7 is none of the expected results, so an event that leaves the result unwritten fails the
    // case.
    u16 result = 7;
    GameEvent *event = prepareForVoskelNameEntryData(&sys_, &result, c.slot, FALSE);
    NameEntryParam *p = Enter(event);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->mode, 1u);
    EXPECT_EQ(p->maxLength, 10u);
    // Slot 1 holds the creature of species 4. Slot 0 and slot 6, which is past the party of two,
    // both lead to the one of species 1.
    EXPECT_EQ(p->number, c.slot == 1 ? 4 : 1);  // the creature's species
    Type(p, c.typed, c.cancelled);
    Finish(event);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(Nickname(first), c.first);
    EXPECT_EQ(Nickname(second), c.second);
    EXPECT_EQ(Nicknamed() - before, c.counted);
  }
}

TEST_F(NameEntryEvents, AvenueTextsGoToTheirFieldsAndACancelledNameIsReset) {
  DideDovuviSave *save = SaveControl_GetDideDovuvi(GameData_GetSaveControl(gd_));
  DideDovuviInfo *info = DideDovuvi_GetInfo(save);
  const u16 town[] = {'T', 'o', 'w', 'n', CHAR_EOM};
  DideDovuviInfo_SetParam(info, 0, (uintptr_t)town);
  // Kind: mode, length; the initial text is the stored name.
  u16 result = 7;
  // The first argument is the kind of text and the last says whether the stored text is offered as
  // the initial one.
  GameEvent *event = DideDovuviNameEntry_Create(0, &sys_, &result, TRUE);
  NameEntryParam *p = Enter(event);
  EXPECT_EQ(p->mode, 8u);
  EXPECT_EQ(p->maxLength, 10u);
  EXPECT_EQ(Text(p->name), (std::vector<u16>{'T', 'o', 'w', 'n'}));
  Type(p, {'V', 'a', 'l', 'e'}, 0);
  Finish(event);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Text(info->name, DIDE_INFO_NAME_CHARS), (std::vector<u16>{'V', 'a', 'l', 'e'}));

  // Left without a name: the default name replaces the stored one.
  event = DideDovuviNameEntry_Create(0, &sys_, &result, FALSE);
  p = Enter(event);
  EXPECT_EQ(Text(p->name), std::vector<u16>{});
  Type(p, {}, 1);
  Finish(event);
  EXPECT_EQ(result, 0);
  EXPECT_NE(Text(info->name, DIDE_INFO_NAME_CHARS), (std::vector<u16>{'V', 'a', 'l', 'e'}));
  u16 fallback[DIDE_INFO_NAME_CHARS];
  // If the message data cannot be loaded, the fallback stays an empty text, and the stored name is
  // then expected to be empty too.
  for (u16 &ch : fallback) ch = CHAR_EOM;
  if (QJL_MsgData *msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, 2, 109, 0)) {
    QJL_MsgDataLoadRawStr(msg, 121, fallback, DIDE_INFO_NAME_CHARS);
    QJL_MsgDataFree(msg);
  }
  // The fallback is read one unit short of the field: a default filling the whole array must have
  // been stored one character shorter, with room for its terminator.
  EXPECT_EQ(Text(info->name, DIDE_INFO_NAME_CHARS), Text(fallback, DIDE_INFO_NAME_CHARS - 1));

  // An initial text of more than 10 characters is not offered.
  const u16 longName[] = {'A', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', CHAR_EOM};
  DideDovuviInfo_SetParam(info, 0, (uintptr_t)longName);
  // The initial text is asked for, so the empty name comes from its length: 11 characters against
  // a maximum of 10. The null result pointer also shows that a caller may do without a result.
  event = DideDovuviNameEntry_Create(0, &sys_, nullptr, TRUE);
  p = Enter(event);
  EXPECT_EQ(Text(p->name), std::vector<u16>{});
  Type(p, {}, 1);
  Finish(event);

  // Kind 3: the player's second avenue message, 8 characters at most.
  event = DideDovuviNameEntry_Create(3, &sys_, &result, FALSE);
  p = Enter(event);
  EXPECT_EQ(p->mode, 13u);
  EXPECT_EQ(p->maxLength, 8u);
  Type(p, {'H', 'e', 'y'}, 0);
  Finish(event);
  EXPECT_EQ(result, 1);
  DideDovuviPerson *player = DideDovuviOccupants_GetPlayerPerson(getAddressOfBeginningOfOccupants(save));
  QJL_StrBuf *got = QJL_StrBufCreate(32, 0);
  // Kind 3 stores into the player's person among the occupants, not into the avenue's info, so the
  // text is read back from there.
  joinAveTextHandler(player, 89, got);
  EXPECT_EQ(Text(got), (std::vector<u16>{'H', 'e', 'y'}));
  QJL_StrBufFree(got);
}

TEST_F(NameEntryEvents, TheRivalsNameIsStoredUnlessCancelled) {
  auto *misc = (MiscBlock *)getHollow_RivalData(GameData_GetSaveControl(gd_));
  const u16 old[] = {'O', 'l', 'd', CHAR_EOM};
  copyRivalNameIntoHollowBlock(misc, old);
  // Cancelled comes first, while "Old" is still stored; the other way round, "Riv" would already
  // have replaced it.
  for (s32 cancelled : {1, 0}) {
    u16 result = 7;
    GameEvent *event = RivalNameEntry_Create(&sys_, &result);
    NameEntryParam *p = Enter(event);
    EXPECT_EQ(p->mode, 3u);
    EXPECT_EQ(p->maxLength, 7u);
    Type(p, {'R', 'i', 'v'}, cancelled);
    Finish(event);
    EXPECT_EQ(result, cancelled ? 0 : 1);
    EXPECT_EQ(Text(misc->rivalName, MISC_RIVAL_NAME),
              cancelled ? (std::vector<u16>{'O', 'l', 'd'}) : (std::vector<u16>{'R', 'i', 'v'}));
  }
}

TEST_F(NameEntryEvents, AWordSetNameIsComparedWithTheSpeciesIgnoringCaseAndAccents) {
  // The table of species names is global and may already be there, so it is made only when absent.
  if (!g_QVLSpeciesNamesResident) QVL_SpeciesNamesResidentInit(0);
  ASSERT_NE(g_QVLSpeciesNamesResident, nullptr);
  QJL_StrBuf *own = QJL_StrBufCreate(32, 0);
  QJL_MsgDataLoadStrbuf(g_QVLSpeciesNamesResident, 1, own);
  const std::vector<u16> species = Text(own);
  QJL_StrBufFree(own);
  ASSERT_FALSE(species.empty());
  std::vector<u16> folded = species;  // the same name in other letter cases
  // Swaps the case of the letters A to Z only, so 'a' (97) becomes 'A' (65) and back; other
  // characters stay as they are.
  for (u16 &ch : folded) ch = ch >= 'a' && ch <= 'z' ? ch - 32 : ch >= 'A' && ch <= 'Z' ? ch + 32 : ch;
  ASSERT_NE(folded, species) << "the kit's name of species 1 has no letters";
  QJL_WordSet *words = QJL_WordSetSystemCreateDefault(0);
  // Result 1 means the species' name was typed, and the slot then gets the species' own spelling,
  // not the typed one; 2 means another name, stored as typed; 0 means cancelled. The last row
  // expects "Zed" from the row before, since all rows share one word set.
  struct Case {
    const char *name;
    std::vector<u16> typed;
    s32 cancelled;
    u16 result;
    std::vector<u16> slot;
  } cases[] = {
      {"the species in other cases", folded, 0, 1, species},
      {"another name", {'Z', 'e', 'd'}, 0, 2, {'Z', 'e', 'd'}},
      {"cancelled", {'Q'}, 1, 0, {'Z', 'e', 'd'}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    u16 result = 7;
    // The 1 is the species to compare with, seen again in the parameter's number; the 2 is the
    // word set's slot that receives the name.
    GameEvent *event = EventVoskNameWordSetInput_Create(&sys_, 1, 2, &result, words);
    NameEntryParam *p = Enter(event);
    EXPECT_EQ(p->mode, 16u);
    EXPECT_EQ(p->number, 1);
    Type(p, c.typed, c.cancelled);
    Finish(event);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(Text(words->slots[2].text), c.slot);
  }
  QJL_WordSetSystemFree(words);
}

} // namespace

} // namespace field_name_entry_test
