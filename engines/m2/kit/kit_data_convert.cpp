// Engine M2's kit: the memory link's conversion tables (the engine M1 image
// itself is written in kit_data_convert.h, which the tests share).
#include "kit_data_convert.h"
#include "m2_kit.h"

namespace m2kit {

void DataConvertTables(std::vector<Table> &t) {
  Bytes sizes;
  for (uint32_t s : M1BlockSizes()) Add32(sizes, s);
  t.push_back({"data_convert_sBlockSizes", "u32", sizes});
  Bytes flags;
  for (const auto &e : kM1FlagBits)
    for (uint32_t v : e) Add32(flags, v);
  t.push_back({"data_convert_sEventFlagBits", "u32", flags});
  Bytes bits;
  for (const auto &e : kM1SetBits)
    for (uint32_t v : e) Add32(bits, v);
  t.push_back({"data_convert_sUnk52Bits", "u32", bits});
  Bytes vars;
  for (const auto &e : kM1Works)
    for (uint32_t v : e) Add32(vars, v);
  t.push_back({"data_convert_sEventVars", "u32", vars});
  Bytes chars;
  for (char c : std::string(kM1IdChars)) Add16(chars, (uint16_t)c);
  t.push_back({"data_convert_sIdChars", "u16", chars});
  t.push_back({"data_convert_sMemoryListTags", "u8", Bytes{'D', 'M', 'L', 0, 'D', 'M', 'S', 0}});
  t.push_back({"data_convert_sSaveFailedMsg", "u32", Words({kMemoryLinkSaveFailedMsg})});
}

}  // namespace m2kit
