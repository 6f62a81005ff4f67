// Readable failure messages for the model's records.
#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include "rule_flags.h"
#include "window_class_rule.h"

namespace vorlix::cfg {

// Sets the stream back to decimal after the flags, because std::hex stays in force and would turn
// later numbers hexadecimal.
inline void PrintTo(const WndClassRule& rule, std::ostream* out) {
  *out << "{" << ::testing::PrintToString(rule.className) << ", 0x" << std::hex << rule.flags << std::dec << "}";
}

// Each mode prints as its number, the same one PackRuleFlags takes.
inline void PrintTo(const RuleChoices& choices, std::ostream* out) {
  *out << "{wheel " << static_cast<int>(choices.wheelMode) << ", translate " << choices.translate << ", focus "
       << static_cast<int>(choices.focusMode) << "}";
}

}  // namespace vorlix::cfg
