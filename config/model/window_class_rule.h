// The Window Class Rules page's entries: a class name (or "<program>\class") and its flag word.
#pragma once

#include <cstdint>
#include <utility>

#include "sorted_entry_list.h"
#include "text_compare.h"

namespace vorlix::cfg {

struct WndClassRule {
  Text className;
  std::uint32_t flags = 0;

  friend bool operator==(const WndClassRule&, const WndClassRule&) = default;
};

// By class name, compared as the registry matches names (text_compare.h); the flags play no part,
// so two rules for the same class are duplicates whatever their flags.
struct WndClassRuleLess {
  bool operator()(const WndClassRule& a, const WndClassRule& b) const {
    return CompareNamesNoCase(a.className, b.className) < 0;
  }
};

// Loaded flags are kept as read, bits of no meaning included, and written back unchanged.
struct WndClassRuleValueMapping {
  static const Text& ValueName(const WndClassRule& rule) { return rule.className; }
  static std::uint32_t ValueData(const WndClassRule& rule) { return rule.flags; }
  static WndClassRule FromValue(Text name, std::uint32_t data) { return {std::move(name), data}; }
};

using WndClassRuleList = SortedEntryList<WndClassRule, WndClassRuleLess, WndClassRuleValueMapping>;

}  // namespace vorlix::cfg
