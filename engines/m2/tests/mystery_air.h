// A gift distributor on the host's link, for the cases of two instances.
#pragma once
#include <vector>

#include "kit_gift_record.h"

namespace mystery_pair_test {
// Puts each record on air as distribution beacons in turn, record i until
// untilMs[i] after the start, or all until `stop` says so; then ends the
// network layer.
void PutOnAir(const std::vector<m2kit::GiftBytes> &records, const std::vector<int> &untilMs, bool (*stop)());
} // namespace mystery_pair_test
