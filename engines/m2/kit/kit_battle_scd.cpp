// Engine M2's kit: the lower screen's command driver, its pages' touch
// areas, button flags, flash rows and key stops, the command codes and the
// target buttons' view positions.
#include <array>

#include "m2_kit.h"

namespace m2kit {
namespace {

// The smallest value a signed byte holds, used in the key stops for a direction that leads
// nowhere; no stop or area number is negative, so it can't be mistaken for one.
constexpr int32_t N = -128;

// Each area is four bytes: top, bottom, left, right, with both ends inside the area. A 255 closes
// the list and zeros fill it up to size, so size must be at least 4 x areas + 1 or the end mark is
// cut off: four areas take 17 bytes of the command page's 32.
Bytes Rects(std::initializer_list<std::array<uint8_t, 4>> rects, size_t size) {
  Bytes b;
  for (const auto &r : rects) b.insert(b.end(), r.begin(), r.end());
  b.push_back(255);
  b.resize(size, 0);
  return b;
}

Bytes S32s(std::initializer_list<int32_t> values) {
  Bytes b;
  for (int32_t v : values) Add32(b, (uint32_t)v);
  return b;
}

// A key stop framing one touch area: up, down, left, right, A, B.
void Stop(Bytes &b, int8_t rect, std::initializer_list<int32_t> moves) {
  // A stop is 12 bytes: the area number four times, -1 twice, then the six moves. The first four
  // moves are stop numbers within the same table, while A and B name touch areas; the two differ
  // wherever stops are not listed in area order, as on the target pages.
  for (int i = 0; i < 6; i++) b.push_back((uint8_t)(i < 4 ? rect : -1));
  for (int32_t v : moves) b.push_back((uint8_t)(int8_t)v);
}

// Adds one page's three parallel tables: entry n of the flags and of the flash rows belongs to
// area n of the rectangles, so the lists must be equally long and in the same order.
void Set(std::vector<Table> &t, const std::string &rects, const std::string &flags, const std::string &flash,
         const Bytes &r, std::initializer_list<uint32_t> f, std::initializer_list<int32_t> fl) {
  t.push_back({"btlv_scd_" + rects, "u8", r});
  t.push_back({"btlv_scd_" + flags, "u32", Words(f)});
  t.push_back({"btlv_scd_" + flash, "s32", S32s(fl)});
}

}  // namespace

// Appends to t and leaves its earlier entries alone. On every page the B move of all stops names
// the one area whose flag is not zero, so moving that button means changing both the flags and the
// stops.
void BattleScdTables(std::vector<Table> &t) {
  // Command page: fight over bag, run and party; run is Back in back form.
  Set(t, "sCommandRects", "sCommandFlags", "sCommandFlashRows",
      Rects({{24, 119, 16, 239}, {144, 191, 0, 79}, {144, 191, 176, 255}, {152, 191, 88, 167}}, 32), {0, 0, 0, 2},
      {1 << 4, 1 << 5, 1 << 6, 1 << 7});
  Bytes command;
  Stop(command, 0, {N, 3, N, N, 0, 3});
  Stop(command, 1, {0, N, N, 3, 1, 3});
  Stop(command, 2, {0, N, 3, N, 2, 3});
  // Run sits between bag and party, so left goes to stop 1 and right to stop 2; A and B both give
  // area 3.
  Stop(command, 3, {0, N, 1, 2, 3, 3});
  t.push_back({"btlv_scd_sCommandStops", "s8", command});
  // One code per touch area, so area 0 gives 1 and area 3 gives 4; the other twelve bytes stay
  // zero.
  Bytes results{1, 2, 3, 4};
  results.resize(16, 0);
  t.push_back({"btlv_scd_sCommandResults", "u8", results});

  // Move page: the tiles two by two over Back; with Shift beside Back.
  const std::array<uint8_t, 4> tiles[4] = {{8, 63, 0, 127}, {8, 63, 128, 255}, {64, 119, 0, 127}, {64, 119, 128, 255}};
  Set(t, "sMoveRects", "sMoveFlags", "sMoveFlashRows",
      Rects({tiles[0], tiles[1], tiles[2], tiles[3], {160, 191, 64, 191}}, 32), {0, 0, 0, 0, 1},
      {1 << 9, 1 << 10, 1 << 11, 1 << 12, 1 << 13});
  // Shift comes after Back, which keeps area 4 as Back in both layouts and lets them share the
  // stops of the four tiles.
  Set(t, "sMoveRectsShift", "sMoveFlagsShift", "sMoveFlashRowsShift",
      Rects({tiles[0], tiles[1], tiles[2], tiles[3], {160, 191, 64, 191}, {160, 191, 192, 255}}, 32),
      {0, 0, 0, 0, 1, 0}, {1 << 9, 1 << 10, 1 << 11, 1 << 12, 1 << 13, 1 << 14});
  Bytes moves, movesShift;
  // The tiles' stops are the same in both tables; only the bottom row differs, so it is added
  // after the loop.
  for (Bytes *b : {&moves, &movesShift}) {
    Stop(*b, 0, {N, 2, N, 1, 0, 4});
    Stop(*b, 1, {N, 3, 0, N, 1, 4});
    Stop(*b, 2, {0, 4, N, 3, 2, 4});
    Stop(*b, 3, {1, 4, 2, N, 3, 4});
  }
  Stop(moves, 4, {2, N, N, N, 4, 4});
  // Here Back leads right to Shift, stop 5, and Shift leads left to Back, while B on Shift still
  // gives area 4.
  Stop(movesShift, 4, {2, N, N, 5, 4, 4});
  Stop(movesShift, 5, {3, N, 4, N, 5, 4});
  t.push_back({"btlv_scd_sMoveStops", "s8", moves});
  t.push_back({"btlv_scd_sMoveStopsShift", "s8", movesShift});

  // Yes/no: yes above no; no is the cancel button.
  Set(t, "sYesNoRects", "sYesNoFlags", "sYesNoFlashRows", Rects({{0, 71, 0, 255}, {72, 119, 0, 255}}, 12), {0, 1},
      {1 << 4, 1 << 5});
  Bytes yesNo;
  Stop(yesNo, 0, {N, 1, N, N, 0, 1});
  Stop(yesNo, 1, {0, N, N, N, 1, 1});
  t.push_back({"btlv_scd_sYesNoStops", "s8", yesNo});

  // Recorder: previous and next chapter at the sides, stop between them.
  Set(t, "sRecorderRects", "sRecorderFlags", "sRecorderFlashRows",
      Rects({{160, 191, 0, 63}, {160, 191, 192, 255}, {160, 191, 64, 191}}, 16), {0, 0, 1}, {1 << 4, 1 << 5, 1 << 6});
  Bytes recorder;
  // The stop button is area 2 but lies in the middle, so previous goes right to 2 and next goes
  // left to 2.
  Stop(recorder, 0, {N, N, N, 2, 0, 2});
  Stop(recorder, 1, {N, N, 2, N, 1, 2});
  Stop(recorder, 2, {N, N, 0, 1, 2, 2});
  t.push_back({"btlv_scd_sRecorderStops", "s8", recorder});

  // Target pages: button n is the panel of view position n + 2, the foes'
  // above, the player's side below; Back last.
  t.push_back({"btlv_scd_sTargetButtonViewPos", "u8", Bytes{2, 3, 4, 5, 6, 7}});
  // Areas run column by column, the lower panel before the upper: 0 and 1 on the left, 2 and 3 on
  // the right, then Back as 4.
  const Bytes doubleRects =
      Rects({{88, 151, 0, 127}, {8, 79, 0, 127}, {88, 151, 128, 255}, {8, 79, 128, 255}, {160, 191, 64, 191}}, 24);
  // Three columns share 256 pixels as 85, 86 and 85; even areas are the lower panels, odd ones the
  // upper, and Back is 6.
  const Bytes tripleRects = Rects({{88, 151, 0, 84},
                                   {8, 79, 0, 84},
                                   {88, 151, 85, 170},
                                   {8, 79, 85, 170},
                                   {88, 151, 171, 255},
                                   {8, 79, 171, 255},
                                   {160, 191, 64, 191}},
                                  32);
  // The pages differ in table names only; each gets its own copy of the same rectangles, flags and
  // flash rows.
  for (const char *n : {"DoubleSingle", "DoubleAllAdjacentLeft", "DoubleAllAdjacentRight", "DoubleFoes",
                        "DoubleUserSide", "DoubleAll"})
    Set(t, std::string("sTargetRects") + n, std::string("sTargetFlags") + n, std::string("sTargetFlashRows") + n,
        doubleRects, {0, 0, 0, 0, 1}, {1 << 7, 1 << 8, 1 << 9, 1 << 10, 1 << 11});
  for (const char *n : {"TripleSingle", "TripleAllAdjacentLeft", "TripleAllAdjacentCenter", "TripleAllAdjacentRight",
                        "TripleAdjacentFoesLeft", "TripleFoes", "TripleAdjacentFoesRight", "TripleUserSide",
                        "TripleAll"})
    Set(t, std::string("sTargetRects") + n, std::string("sTargetFlags") + n, std::string("sTargetFlashRows") + n,
        tripleRects, {0, 0, 0, 0, 0, 0, 1}, {1 << 7, 1 << 8, 1 << 9, 1 << 10, 1 << 11, 1 << 12, 1 << 13});
  // Stops: the foes' row left to right, the player's row, then Back.
  Bytes doubleStops;
  // Stop 0 frames area 1, the left foe: down leads to stop 2, which frames area 0 below it, and
  // right to stop 1, which frames area 3. A gives area 1 itself.
  Stop(doubleStops, 1, {N, 2, N, 1, 1, 4});
  Stop(doubleStops, 3, {N, 3, 0, N, 3, 4});
  Stop(doubleStops, 0, {0, 4, N, 3, 0, 4});
  Stop(doubleStops, 2, {1, 4, 2, N, 2, 4});
  Stop(doubleStops, 4, {2, N, N, N, 4, 4});
  // Five stops fill 60 bytes; zeros extend the table to eight stops, 96 bytes.
  doubleStops.resize(8 * 12, 0);
  Bytes tripleStops;
  Stop(tripleStops, 1, {N, 3, N, 1, 1, 6});
  Stop(tripleStops, 3, {N, 4, 0, 2, 3, 6});
  Stop(tripleStops, 5, {N, 5, 1, N, 5, 6});
  Stop(tripleStops, 0, {0, 6, N, 4, 0, 6});
  Stop(tripleStops, 2, {1, 6, 3, 5, 2, 6});
  Stop(tripleStops, 4, {2, 6, 4, N, 4, 6});
  // Back's up leads to stop 4, the middle panel of the player's row.
  Stop(tripleStops, 6, {4, N, N, N, 6, 6});
  tripleStops.resize(8 * 12, 0);
  for (const char *n : {"DoubleSelectedLeft", "DoubleSelectedRight", "DoubleUserOrAlly", "DoubleRight", "DoubleLeft",
                        "DoubleFoe", "DoubleAllAdjacentLeft", "DoubleAllAdjacentRight", "DoubleFoes",
                        "DoubleUserSide", "DoubleAll"})
    t.push_back({std::string("btlv_scd_sTargetStops") + n, "s8", doubleStops});
  for (const char *n :
       {"TripleSelectedLeft", "TripleSelectedCenter", "TripleSelectedRight", "TripleUserOrAllyLeft",
        "TripleUserOrAllyCenter", "TripleUserOrAllyRight", "TripleAllyOuter", "TripleAllyCenter", "TripleFoeLeft",
        "TripleFoeCenter", "TripleFoeRight", "TripleAllAdjacentLeft", "TripleAllAdjacentCenter",
        "TripleAllAdjacentRight", "TripleAdjacentFoesLeft", "TripleFoes", "TripleAdjacentFoesRight", "TripleUserSide",
        "TripleLeft", "TripleCenter", "TripleRight", "TripleAll", "TripleDistantLeft", "TripleDistantRight"})
    t.push_back({std::string("btlv_scd_sTargetStops") + n, "s8", tripleStops});
  // Round brackets make 30 entries of 5, where braces would make the two bytes 30 and 5. The
  // counts match the stops built above, 5 and 7 with Back, and leave out the zero rows, which
  // would otherwise read as stops on area 0.
  t.push_back({"btlv_scd_BTLV_SCD_TARGET_STOP_COUNTS_DOUBLE", "u8", Bytes(30, 5)});
  t.push_back({"btlv_scd_BTLV_SCD_TARGET_STOP_COUNTS_TRIPLE", "u8", Bytes(45, 7)});
}

}  // namespace m2kit
