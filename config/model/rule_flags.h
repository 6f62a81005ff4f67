// Conversions between a rule's flag word and what the page and the rule dialog show: the text of
// the Wheelable column and the dialog's three choices. Their precedence (Always before IfScrollBar
// before Never, Focus before NoFocus, Translate only with Always or IfScrollBar) is the one the hook
// library applies when it reads the rules.
#pragma once

#include <cstdint>

#include "text_compare.h"

namespace vorlix::cfg {

// The dialog's radio buttons, in their order.
enum class WheelMode : int { Always = 0, IfScrollBar = 1, Never = 2 };
enum class FocusMode : int { Default = 0, Focus = 1, NoFocus = 2 };

struct RuleChoices {
  WheelMode wheelMode;
  bool translate;
  FocusMode focusMode;

  friend bool operator==(const RuleChoices&, const RuleChoices&) = default;
};

// The display words, which the page takes from its string table.
struct RuleFlagWords {
  TextView always;
  TextView ifScrollBar;
  TextView never;
  TextView translate;
  TextView focus;
  TextView noFocus;
};

// "Always" or "IfScrollBar" (with ", Translate" when set) or else "Never", then ", Focus" or
// ", NoFocus" when either is set.
Text FormatRuleFlags(std::uint32_t flags, const RuleFlagWords& words);

// The radio indexes as the dialog holds them: a wheel mode other than 0 and 1 means Never, a focus
// mode other than 1 and 2 the utility's default.
std::uint32_t PackRuleFlags(int wheelMode, bool translate, int focusMode);

RuleChoices UnpackRuleFlags(std::uint32_t flags);

}  // namespace vorlix::cfg
