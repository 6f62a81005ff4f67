#include "stored_values.h"

#include <algorithm>
#include <utility>

namespace vorlix::cfg {

namespace {

std::vector<Text> ReadValueNames(RegistryValueStore& key);
bool HoldsNul(const Char* name, std::uint32_t nameChars);
const ValueToWrite* FindSameValue(const RegistryValueStore& key, const std::vector<const ValueToWrite*>& sortedValues,
                                  const Text& name);

}  // namespace

std::vector<StoredValue> ReadDwordValues(RegistryValueStore& key) {
  std::vector<StoredValue> values;
  Char name[kValueNameBufferChars];
  for (std::uint32_t index = 0;; ++index) {
    std::uint32_t nameChars = kValueNameBufferChars;
    std::uint32_t type = 0;
    std::uint8_t data[kDwordBytes] = {};
    std::uint32_t dataSize = kDwordBytes;
    const EnumOutcome outcome = key.EnumValue(index, name, nameChars, &type, data, &dataSize);
    if (outcome == EnumOutcome::noMoreValues) break;
    if (outcome != EnumOutcome::success) continue;
    if (type != kRegDword || dataSize != kDwordBytes) continue;
    if (HoldsNul(name, nameChars)) continue;
    // Registry data is little-endian, as the words of every Windows processor are.
    const std::uint32_t word = std::uint32_t{data[0]} | std::uint32_t{data[1]} << 8 |
                               std::uint32_t{data[2]} << 16 | std::uint32_t{data[3]} << 24;
    values.push_back({Text(name, nameChars), word});
  }
  return values;
}

SaveResult WriteDwordValues(RegistryValueStore& key, const std::vector<ValueToWrite>& values) {
  for (const ValueToWrite& value : values) {
    if (!key.SetDwordValue(value.name.c_str(), value.data)) return {false, value.name};
  }

  std::vector<const ValueToWrite*> sortedValues;
  sortedValues.reserve(values.size());
  for (const ValueToWrite& value : values) sortedValues.push_back(&value);
  std::sort(sortedValues.begin(), sortedValues.end(), [&key](const ValueToWrite* a, const ValueToWrite* b) {
    return key.CompareValueNames(a->name, b->name) < 0;
  });

  std::vector<std::pair<Text, const ValueToWrite*>> respellings;
  std::vector<Text> strays;
  for (Text& stored : ReadValueNames(key)) {
    const ValueToWrite* held = FindSameValue(key, sortedValues, stored);
    if (held == nullptr) {
      strays.push_back(std::move(stored));
    } else if (stored != held->name) {
      respellings.emplace_back(std::move(stored), held);
    }
  }

  for (const auto& [storedName, value] : respellings) {
    key.DeleteValue(storedName.c_str());
    if (!key.SetDwordValue(value->name.c_str(), value->data)) {
      // Put the value back under its old spelling, which held these data a moment ago.
      key.SetDwordValue(storedName.c_str(), value->data);
      return {false, value->name};
    }
  }
  for (const Text& stray : strays) key.DeleteValue(stray.c_str());
  return {};
}

namespace {

// Every name that fits the buffer; longer ones are left out, so they are never deleted.
std::vector<Text> ReadValueNames(RegistryValueStore& key) {
  std::vector<Text> names;
  Char name[kValueNameBufferChars];
  for (std::uint32_t index = 0;; ++index) {
    std::uint32_t nameChars = kValueNameBufferChars;
    const EnumOutcome outcome = key.EnumValue(index, name, nameChars, nullptr, nullptr, nullptr);
    if (outcome == EnumOutcome::noMoreValues) break;
    if (outcome != EnumOutcome::success) continue;
    if (HoldsNul(name, nameChars)) continue;
    names.emplace_back(name, nameChars);
  }
  return names;
}

// The native registry interface stores counted names, so a name can hold a NUL. Such a value can
// be neither written nor deleted through a C string: that would reach the value named by the text
// before the NUL, another program's or class's entry. It is left alone, as if it could not be read.
bool HoldsNul(const Char* name, std::uint32_t nameChars) {
  return std::find(name, name + nameChars, u'\0') != name + nameChars;
}

const ValueToWrite* FindSameValue(const RegistryValueStore& key, const std::vector<const ValueToWrite*>& sortedValues,
                                  const Text& name) {
  const auto found = std::lower_bound(sortedValues.begin(), sortedValues.end(), name,
                                      [&key](const ValueToWrite* value, const Text& wanted) {
                                        return key.CompareValueNames(value->name, wanted) < 0;
                                      });
  if (found == sortedValues.end() || key.CompareValueNames((*found)->name, name) != 0) return nullptr;
  return *found;
}

}  // namespace

}  // namespace vorlix::cfg
