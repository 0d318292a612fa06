#pragma once

#include <string>

namespace qivra::platform {

// The shortest decimal text that reads back as the same value, always with
// a decimal point on whole numbers: 0.5 gives "0.5", 2 gives "2.0", 1e+16
// and "inf" stay as they are.
std::string shortestDecimalText(float value);
std::string shortestDecimalText(double value);

}  // namespace qivra::platform
