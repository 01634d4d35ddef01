// The notice registration and its request records, and the plaza's values.
#include <cstring>
#include <string>

#include "e/notice_plaza.h"
#include "e/save_data.h"
#include "e/wifi_history.h"
#include "save_fixture.h"

using namespace QZ_NS;

namespace etest {
extern u32 gAsserts;
}

namespace e_notice_plaza_test {

class Notice : public etest::NewSaveTest {
 protected:
  void SetUp() override {
    NewSaveTest::SetUp();
    // The count outlives a test, so it is zeroed here and the check for 0 further down covers this
    // test's calls alone.
    etest::gAsserts = 0;
  }
};

TEST_F(Notice, RegistrationRequestsAndTheAddressesLength) {
  EXPECT_FALSE(sub_02031744(save_, 0));
  EXPECT_EQ(sub_020317BC(save_, 0), 1u);
  EXPECT_EQ(sub_020317BC(save_, 5), 0u);
  EXPECT_TRUE(SaveSubstruct_AssertCRC(31)) << "a new game's block under its checksum";
  // Fifty characters is the last length accepted and 51 the first refused. A refused address must
  // leave the stored one alone, which is why the same text is read back twice.
  const std::string fifty(50, 'a'), longer(51, 'b');
  EXPECT_TRUE(sub_0203175C(save_, fifty.c_str()));
  EXPECT_EQ(std::string(sub_02031774(save_)), fifty);
  EXPECT_FALSE(sub_0203175C(save_, longer.c_str())) << "past 50 characters";
  EXPECT_EQ(std::string(sub_02031774(save_)), fifty);
  EXPECT_TRUE(sub_02031744(save_, 0));

  WiFiHistory_SetPlayerGlobeInfo(Save_WiFiHistory_Get(save_), 12, 3);
  NoticeRequest r;
  const u32 number = sub_0203186C(save_, &r);
  EXPECT_LT(number, 1000u);
  EXPECT_EQ(r.number1, number);
  EXPECT_EQ(r.number2, 0xFFFF);
  EXPECT_EQ(r.country, 12);
  EXPECT_EQ(r.region, 3);
  EXPECT_EQ(r.language, 2);
  EXPECT_EQ(std::string(r.address), fifty);
  // The second argument picks the field: 1 sets number1 and 2 sets number2, which reads 0xFFFF
  // until then. A selector of 7 changes neither and raises no assert.
  sub_02031780(save_, 1, 123);
  sub_02031780(save_, 2, 456);
  sub_02031780(save_, 7, 9);
  sub_0203189C(save_, &r);
  EXPECT_EQ(r.number1, 123);
  EXPECT_EQ(r.number2, 456);
  EXPECT_TRUE(SaveSubstruct_AssertCRC(31));
  sub_02031780(save_, 0, 0);
  sub_02031734(save_);
  EXPECT_FALSE(sub_02031744(save_, 0));
  EXPECT_EQ(sub_020317BC(save_, 0), 1u);
  EXPECT_EQ(etest::gAsserts, 0u);

  PlazaSave *plaza = sub_020318E8(save_);
  EXPECT_EQ(sub_020318F4(plaza), -1);
  EXPECT_EQ(sub_020318F8(plaza), 0);
  sub_020318FC(plaza, 4);
  sub_02031900(plaza, 5);
  // Weighting the first value by ten tells the two apart: 4 and 5 give 45, while swapped fields
  // would give 54.
  EXPECT_EQ(sub_020318F4(plaza) * 10 + sub_020318F8(plaza), 45);
}

} // namespace e_notice_plaza_test
