#include "memory_registry.h"

#include <algorithm>

#include "value_name_case.h"

namespace vorlix::cfg::test {

std::vector<std::uint8_t> DwordBytes(std::uint32_t data) {
  return {static_cast<std::uint8_t>(data), static_cast<std::uint8_t>(data >> 8), static_cast<std::uint8_t>(data >> 16),
          static_cast<std::uint8_t>(data >> 24)};
}

void MemoryRegistry::Put(const Text& name, std::uint32_t type, std::vector<std::uint8_t> data) {
  for (Value& value : values_) {
    if (SameName(value.name, name)) {
      value.type = type;
      value.data = std::move(data);
      return;
    }
  }
  values_.push_back({name, type, std::move(data)});
}

void MemoryRegistry::PutDword(const Text& name, std::uint32_t data) { Put(name, kRegDword, DwordBytes(data)); }

std::vector<Text> MemoryRegistry::SortedNames() const {
  std::vector<Text> names;
  for (const Value& value : values_) names.push_back(value.name);
  std::sort(names.begin(), names.end());
  return names;
}

const MemoryRegistry::Value* MemoryRegistry::Find(TextView name) const {
  for (const Value& value : values_) {
    if (SameName(value.name, name)) return &value;
  }
  return nullptr;
}

EnumOutcome MemoryRegistry::EnumValue(std::uint32_t index, Char* name, std::uint32_t& nameChars, std::uint32_t* type,
                                      std::uint8_t* data, std::uint32_t* dataSize) {
  log_.push_back({Operation::Kind::enumerate, {}});
  if (index >= values_.size()) return EnumOutcome::noMoreValues;
  const Value& value = values_[index];
  if (value.name.size() >= nameChars) return EnumOutcome::nameDoesNotFit;
  std::copy(value.name.begin(), value.name.end(), name);
  name[value.name.size()] = u'\0';
  nameChars = static_cast<std::uint32_t>(value.name.size());
  if (data == nullptr) return EnumOutcome::success;
  *type = value.type;
  const auto size = static_cast<std::uint32_t>(value.data.size());
  if (size > *dataSize) {
    *dataSize = size;
    return EnumOutcome::moreData;
  }
  std::copy(value.data.begin(), value.data.end(), data);
  *dataSize = size;
  return EnumOutcome::success;
}

bool MemoryRegistry::SetDwordValue(const Char* name, std::uint32_t data) {
  log_.push_back({Operation::Kind::set, name});
  ++writes_;
  if (refused_.count(Folded(name)) != 0 || refusedNumbers_.count(writes_) != 0) return false;
  PutDword(name, data);
  return true;
}

void MemoryRegistry::DeleteValue(const Char* name) {
  log_.push_back({Operation::Kind::remove, name});
  std::erase_if(values_, [name](const Value& value) { return SameName(value.name, name); });
}

int MemoryRegistry::CompareValueNames(TextView a, TextView b) const {
  const Text x = Folded(a);
  const Text y = Folded(b);
  return x < y ? -1 : (y < x ? 1 : 0);
}

// Each unit upper-cased on its own, as the system's ordinal case-insensitive comparison does.
Text MemoryRegistry::Folded(TextView name) {
  Text folded(name);
  for (Char& c : folded) c = UpperCaseAsRegistry(c);
  return folded;
}

}  // namespace vorlix::cfg::test
