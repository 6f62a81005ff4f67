#include "rule_flags.h"

#include "settings_schema.h"

namespace vorlix::cfg {

using namespace schema;

namespace {

constexpr TextView kSeparator = u", ";

}  // namespace

Text FormatRuleFlags(std::uint32_t flags, const RuleFlagWords& words) {
  Text text;
  if (flags & (SWC_ALWAYS | SWC_IFSCROLLBAR)) {
    text = (flags & SWC_ALWAYS) ? words.always : words.ifScrollBar;
    if (flags & SWC_TRANSLATE) text.append(kSeparator).append(words.translate);
  } else {
    text = words.never;
  }
  if (flags & (SWC_FOCUS | SWC_NOFOCUS)) {
    text.append(kSeparator).append((flags & SWC_FOCUS) ? words.focus : words.noFocus);
  }
  return text;
}

std::uint32_t PackRuleFlags(int wheelMode, bool translate, int focusMode) {
  std::uint32_t flags = 0;
  switch (static_cast<WheelMode>(wheelMode)) {
    case WheelMode::Always: flags = SWC_ALWAYS; break;
    case WheelMode::IfScrollBar: flags = SWC_IFSCROLLBAR; break;
    default: flags = SWC_NEVER; break;
  }
  if (translate) flags |= SWC_TRANSLATE;
  switch (static_cast<FocusMode>(focusMode)) {
    case FocusMode::Focus: flags |= SWC_FOCUS; break;
    case FocusMode::NoFocus: flags |= SWC_NOFOCUS; break;
    default: break;
  }
  return flags;
}

RuleChoices UnpackRuleFlags(std::uint32_t flags) {
  RuleChoices choices{WheelMode::Never, (flags & SWC_TRANSLATE) != 0, FocusMode::Default};
  if (flags & SWC_ALWAYS) {
    choices.wheelMode = WheelMode::Always;
  } else if (flags & SWC_IFSCROLLBAR) {
    choices.wheelMode = WheelMode::IfScrollBar;
  }
  if (flags & SWC_FOCUS) {
    choices.focusMode = FocusMode::Focus;
  } else if (flags & SWC_NOFOCUS) {
    choices.focusMode = FocusMode::NoFocus;
  }
  return choices;
}

}  // namespace vorlix::cfg
