// Battle strings: the variant each creature's messages take, the opposing
// side's twins, the arguments the word tags read, the handlers' ids and the
// trainers' lines.
#include <string>
#include <vector>

#include "btl_client_fixture.h"
#include "m2/btl_string.h"
#include "m2/msgdata.h"
#include "m2/player_info.h"
#include "m2/strbuf.h"
#include "m2/vsk.h"
#include "m2/vsk_met.h"

namespace btl_string_test {

using namespace QZ_NS;

const m2test::KitStats kStats{40, 20, 20, 20, 20, 20};

class BattleStrings : public m2test::BattleClientCase {
 protected:
  void SetUp() override {
    BattleClientCase::SetUp();
    QVL_SpeciesNamesResidentInit(7);
    // Named by species: the player's, client 1's and client 3's (client
    // 1's side).
    for (u8 id : {0, 12, 18}) setNicknameToNick(GetSrcData(AddOwn(id, id == 0 ? 1 : id == 12 ? 2 : 3, kStats, 40)));
    player_ = PlayerInfo_Create(7);
    const u16 name[] = {'P', 'a', 't', CHAR_EOM};
    copyTrainerName(player_, name);
    work_->trainers[0].playerInfo = player_;
    rival_ = Buf("Rival");
    work_->trainers[1].name = rival_;
    out_ = QJL_StrBufCreate(128, 7);
  }
  void TearDown() override {
    if (open_) BtlString_Exit();
    for (QJL_StrBuf *b : bufs_) QJL_StrBufFree(b);
    QJL_HeapFree(player_);
    QJL_MsgDataFree(g_QVLSpeciesNamesResident);
    g_QVLSpeciesNamesResident = nullptr;
    BattleClientCase::TearDown();
  }
  QJL_StrBuf *Buf(const std::string &s) {
    QJL_StrBuf *b = QJL_StrBufCreate(64, 7);
    std::vector<u16> chars(s.begin(), s.end());
    chars.push_back(CHAR_EOM);
    QJL_StrBufLoadString(b, chars.data());
    bufs_.push_back(b);
    return b;
  }
  void Open(u32 battleType, u32 flags = 0) {
    setup_->battleType = battleType;
    setup_->flags = flags;
    BtlString_Init(work_.get(), 0, &work_->clientCon, 7);
    open_ = true;
  }
  std::string Out() const { return std::string(out_->chars, out_->chars + out_->length); }
  std::string Set(u32 id, std::vector<s32> a) {
    a.resize(BTLSTR_ARGS);
    BtlString_FormatSetMsg(out_, id, a.data());
    return Out();
  }
  std::string Std(u32 id, std::vector<s32> a) {
    a.resize(BTLSTR_ARGS);
    BtlString_FormatStdMsgArgs(out_, id, a.data());
    return Out();
  }
  PlayerInfo *player_ = nullptr;
  QJL_StrBuf *rival_ = nullptr, *out_ = nullptr;
  std::vector<QJL_StrBuf *> bufs_;
  bool open_ = false;
};

// Creature 0 is the player's; 12 and 18 are on the other side. Battle types
// 0 and 4 are wild, others a trainer's; flag 512 turns variants off.
TEST_F(BattleStrings, EachCreatureTakesItsOwnWildOrTrainerVariant) {
  struct Case {
    u32 type, flags;
    s32 vren;
    const char *text;
  } cases[] = {
      {0, 0, 0, "Own S1"},  {0, 0, 12, "Wild S2"},   {4, 0, 12, "Wild S2"},
      {1, 0, 12, "Foe S2"},  {1, 512, 12, "Own S2"},  {0, 512, 18, "Own S3"},
  };
  for (const Case &c : cases) {
    Open(c.type, c.flags);
    EXPECT_EQ(Set(100, {c.vren}), c.text) << c.type << " " << c.flags << " " << c.vren;
    BtlString_Exit();
    open_ = false;
  }
}

// Seven variants of one base id: own/own, own/wild, own/trainer,
// wild/other, wild/wild, trainer/other, trainer/trainer.
TEST_F(BattleStrings, ATwoCreatureMessagePicksItsVariantFromBothCreatures) {
  struct Case {
    u32 type;
    s32 first, second;
    const char *text;
  } cases[] = {
      {0, 0, 0, "V0 S1 S1"}, {0, 0, 12, "V1 S1 S2"},  {1, 0, 12, "V2 S1 S2"},  {0, 12, 0, "V3 S2 S1"},
      {0, 12, 18, "V4 S2 S3"}, {1, 12, 0, "V5 S2 S1"}, {1, 12, 18, "V6 S2 S3"},
  };
  for (const Case &c : cases) {
    Open(c.type);
    EXPECT_EQ(Set(200, {c.first, c.second}), c.text) << c.type << " " << c.first << " " << c.second;
    BtlString_Exit();
    open_ = false;
  }
}

TEST_F(BattleStrings, AnOpposingClientsSideMessageIsTheNextId) {
  Open(1);
  EXPECT_EQ(Std(10, {0}), "Mine");
  EXPECT_EQ(Std(10, {1}), "Theirs");
  EXPECT_EQ(Std(10, {3}), "Theirs");
  EXPECT_EQ(Std(0, {1}), "M0");  // not a side message
  EXPECT_EQ(Std(699, {0}), "M699");
  EXPECT_EQ(Std(700, {0}), "");  // past the file
}

// The class in slot 0 and the name in slot 1 both read argument 0; the
// number in slot 2 reads argument 1.
TEST_F(BattleStrings, ATrainerClassAndTheNameAfterItShareOneArgument) {
  Open(1);
  work_->trainers[1].trainerClass = 2;
  const std::string text = Std(5, {1, 42, 99});
  EXPECT_NE(text.find(" Rival 42"), std::string::npos) << text;
  const std::string own = Std(5, {0, 7});
  EXPECT_NE(own.find(" Pat 7"), std::string::npos) << own;
}

TEST_F(BattleStrings, TheHandlersIdsFormatStatChangesLimitsAndTheClientsSide) {
  Open(1);
  // Stat 2 by 3 stages of the trainer's creature: 300 + 2 + 3 + 42.
  EXPECT_EQ(Set(300, {12, 2, 3}), "Stat347 S2");
  EXPECT_EQ(Set(302, {0, 1, 2}), "Stat323 S1");  // 302 + 0 + 0 + 21
  EXPECT_EQ(Set(300, {0, 7, 1}), "Stat318 S1");
  EXPECT_EQ(Set(400, {12, 3}), "M408");  // 400 + 2 + 6
  EXPECT_EQ(Set(500, {0}), "Own side");
  EXPECT_EQ(Set(500, {1}), "Trainer side");
  work_->trainers[1].playerInfo = player_;
  EXPECT_EQ(Set(500, {1}), "Wild side");
  EXPECT_EQ(Set(600, {12}), "M602");  // one creature, trainer's variant
}

TEST_F(BattleStrings, ADisguisedCreatureIsNamedByItsTrueNicknameOnlyInALearnMessage) {
  Open(0);
  BattleVren *v = GetVoskParam(&work_->clientCon, 12);
  SetIllusionDisguise(v, GetSrcData(GetVoskParam(&work_->clientCon, 18)));
  EXPECT_EQ(Set(100, {12}), "Wild S3");
  s32 args[BTLSTR_ARGS] = {12};
  BtlString_FormatLearnMsg(out_, 0, args);
  EXPECT_EQ(Out(), "Learn S2");
  EXPECT_EQ(Set(100, {12}), "Wild S3");
}

TEST_F(BattleStrings, MovesTrainersLinesAndLevelUpNumbers) {
  Open(1);
  BtlString_FormatMoveMsg(out_, 12, 4);
  EXPECT_EQ(Out(), "U14 S2");
  BtlString_LoadTrainerWinLoseMsg(out_, 5, TRUE);
  EXPECT_EQ(Out(), "L14");
  BtlString_LoadTrainerWinLoseMsg(out_, 5, FALSE);
  EXPECT_EQ(Out(), "L13");
  BtlString_LoadTrainerWinLoseMsg(out_, 0, TRUE);
  EXPECT_EQ(Out(), "L13");  // untouched
  setup_->texts[4] = Buf("I won");
  setup_->texts[5] = Buf("I lost");
  BtlString_LoadTrainerWinLoseMsg(out_, 2048, TRUE);
  EXPECT_EQ(Out(), "I won");
  BtlString_LoadTrainerWinLoseMsg(out_, 3000, FALSE);
  EXPECT_EQ(Out(), "I lost");
  setup_->texts[4] = setup_->texts[5] = nullptr;
  const s32 gains[6] = {1, 22, 3, 4, 5, 6}, stats[6] = {100, 0, 0, 0, 0, 250};
  BtlString_FormatLevelUpGains(out_, gains);
  EXPECT_EQ(Out(), "1,22,3,4,5,6");
  BtlString_FormatLevelUpStats(out_, stats);
  EXPECT_EQ(Out(), "100,250");
}

// Studio mode 1: movie 0's script file by the player's gender.
TEST_F(BattleStrings, TheStudioReadsItsMoviesScriptByThePlayersGender) {
  setup_->miscBits = 1 << 3;
  Open(0);
  BtlString_FormatMovieScriptMsg(out_, 2);
  EXPECT_EQ(Out(), "A2");
  BtlString_FormatMovieMsg(out_, 2);
  EXPECT_EQ(Out(), "A2");  // no movie messages open: untouched
  BtlString_Exit();
  setTrainerGender(player_, 1);
  Open(0);
  BtlString_FormatMovieScriptMsg(out_, 3);
  EXPECT_EQ(Out(), "B3");
  setup_->miscBits = 0;
  BtlString_Exit();
  Open(0);
  BtlString_FormatMovieScriptMsg(out_, 1);
  EXPECT_EQ(Out(), "B3");  // outside the studio no script is open
}

} // namespace btl_string_test
