// Comparing text whose numbers vary from run to run (addresses, times,
// counts) without regular expressions.
#pragma once
#include <string>

// Whether `text` holds `shape` somewhere, where in `shape` '#' stands for a
// run of decimal digits and points ("12", "0.25"); every other character
// stands for itself.
// A shape that starts with '\n' also matches at the start of the text.
bool HasShape(const std::string &text, const std::string &shape);
