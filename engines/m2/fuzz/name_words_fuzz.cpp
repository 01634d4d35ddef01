// Fuzz entry of the name entry's stored word data: the input is an archive
// standing for every archive, so its members are both the word lists
// (unpacked and descrambled) and the input data's word and conversion
// tables. Names are checked against the loaded lists and lists loaded per
// check, and composed and cycled through the tables.
#include <cstdint>
#include <cstring>

#include "m2_fuzz.h"
#include "m2/name_entry_box.h"
#include "m2/name_entry_prof_word.h"
#include "m2/name_input_data.h"

using namespace QZ_NS;

namespace {

void Exercise() {
  static const u16 names[][PROF_WORD_CHARS] = {
      {'B', 'A', 'D', 0xFFFF}, {0x30EF, 0x30EB, 0xFFFF}, {0xFF41, 0xFFFF}, {0xFFFF}, {'1', '2', '3', '4', '5', 0xFFFF}};
  ProfWord *set = ProfWord_LoadLists(0);
  for (const u16 *n : names) {
    ProfWord_Check(set, n, 0);
    ProfWord_HasManyDigits(n, PROF_WORD_CHARS, 0);
  }
  ProfWord_Check(nullptr, names[0], 0);
  ProfWord_FreeLists(set);

  static NameBox box;
  std::memset(&box, 0, sizeof box);
  NameBox_Init(&box, names[0], NAME_BOX_MAX, nullptr, nullptr, nullptr, 0);
  for (u16 c : {'K', 'A', 'K', 'K', 'X', 'A', 'N'}) NameBox_AddComposeChar(&box, c, c & 1);
  NameBox_CommitCompose(&box);
  for (u32 t = 0; t < 2; t++) NameBox_Compose(&box, t);
  for (u32 i = 0; i < 4; i++) NameBox_CycleLast(&box);
  if (box.length > NAME_BOX_MAX || box.composeLength > NAME_BOX_COMPOSE_MAX) __builtin_trap();
  NameBox_Free(&box);

  // The keyboards, the name check and every row of every table, one past
  // their ends included.
  NameInputKeyboards *keys = NameInputData_LoadKeyboards(0);
  for (u32 k = 0; k <= NAME_INPUT_KEYBOARDS; k++) {
    const NameInputKeyboard *t = NameInputData_GetKeyboard(keys, k);
    const u32 w = NameInputKeyboard_GetWidth(t), h = NameInputKeyboard_GetHeight(t);
    for (u32 r = 0; r <= h; r++)
      for (u32 c = 0; c <= w; c++) NameInputKeyboard_GetChar(t, c, r);
  }
  NameInputData_FreeKeyboards(keys);
  for (const u16 *n : names) NameInputData_IsNameValid(n, 0);
  for (u32 k = 0; k < NAME_INPUT_WORD_TABLES; k++) {
    NameInputWordTable *t = NameInputData_LoadWordTable(k, 0);
    for (u32 row = 0; row <= t->count; row++) {
      u16 out[4];
      u32 length = 0;
      NameInputWordTable_GetForm0(t, (u16)row, out, 4, &length);
      NameInputWordTable_Find(t, out);
      NameInputWordTable_GetForm3(t, (u16)row, out, 4, &length);
      if (length > 3 || out[3] != 0xFFFF) __builtin_trap();
    }
    NameInputData_FreeWordTable(t);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (!m2fuzz::InputAsEveryArchive(data, size, PROF_WORD_ARC + 1)) return 0;
  m2fuzz::UntilStopped(Exercise);
  return 0;
}
