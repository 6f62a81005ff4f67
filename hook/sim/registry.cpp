#include "registry.h"

#include <cstring>

#include "settings_schema.h"
#include "text_comparison.h"

namespace vorlix::hook::sim {

namespace {

std::u16string NameOf(const platform::Char* name) { return name != nullptr ? std::u16string(name) : std::u16string(); }

}  // namespace

RegistryKeyState& Registry::CreateKey(const std::u16string& path) {
  // Parents exist whenever a child does, as in the real registry.
  const auto separator = path.rfind(u'\\');
  if (separator != std::u16string::npos) CreateKey(path.substr(0, separator));
  if (RegistryKeyState* key = FindKey(path)) return *key;
  keys_.push_back(RegistryKeyState{path, true, {}});
  return keys_.back();
}

void Registry::SetValue(const std::u16string& path, const std::u16string& name, std::uint32_t type,
                                std::vector<std::uint8_t> data) {
  RegistryKeyState& key = CreateKey(path);
  for (RegistryValue& value : key.values) {
    if (EqualFolded(value.name, name)) {
      value.type = type;
      value.data = std::move(data);
      return;
    }
  }
  key.values.push_back(RegistryValue{name, type, std::move(data)});
}

void Registry::SetDword(const std::u16string& path, const std::u16string& name, std::uint32_t value) {
  SetValue(path, name, platform::kRegDword, DwordBytes(value));
}

RegistryKeyState* Registry::FindKey(const std::u16string& path) {
  for (RegistryKeyState& key : keys_) {
    if (EqualFolded(key.path, path)) return &key;
  }
  return nullptr;
}

std::u16string Registry::SettingsPath(const platform::Char* subkey) {
  std::u16string path = schema::kSettingsKey;
  if (subkey != nullptr) {
    path += u'\\';
    path += subkey;
  }
  return path;
}

void Registry::SetSwitch(const platform::Char* name, std::uint32_t value) {
  SetDword(SettingsPath(), name, value);
}

void Registry::AddRule(const std::u16string& name, std::uint32_t flags) {
  SetDword(SettingsPath(schema::kSpecialWndClassesSubkey), name, flags);
}

void Registry::ExcludeProgram(const std::u16string& program) {
  SetDword(SettingsPath(schema::kExcludeApplicationsSubkey), program, 0);
}

platform::RegistryKey Registry::Open(const std::u16string& path) {
  const RegistryKeyState* key = FindKey(path);
  if (key == nullptr || !key->readable) return nullptr;
  keyHandles_.push_back(static_cast<int>(key - keys_.data()));
  ++openKeys;
  return reinterpret_cast<platform::RegistryKey>(keyHandles_.size());
}

platform::RegistryKey Registry::OpenSubkey(platform::RegistryKey parent, const platform::Char* name) {
  const RegistryKeyState* key = KeyOf(parent);
  if (key == nullptr) return nullptr;
  return Open(key->path + u"\\" + NameOf(name));
}

void Registry::Close(platform::RegistryKey key) {
  if (KeyOf(key) == nullptr) return;
  keyHandles_[reinterpret_cast<std::uintptr_t>(key) - 1] = -1;
  --openKeys;
}

bool Registry::ValueExists(platform::RegistryKey key, const platform::Char* name) {
  return FindValue(key, name) != nullptr;
}

platform::RegistryStatus Registry::Query(platform::RegistryKey key, const platform::Char* name, std::uint32_t& type,
                                         std::uint8_t* data, std::uint32_t& dataSize) {
  const RegistryValue* value = FindValue(key, name);
  if (value == nullptr) return platform::RegistryStatus::failure;
  type = value->type;
  const auto size = static_cast<std::uint32_t>(value->data.size());
  const bool fits = size <= dataSize;
  if (fits && size != 0) std::memcpy(data, value->data.data(), size);
  dataSize = size;
  return fits ? platform::RegistryStatus::success : platform::RegistryStatus::moreData;
}

platform::RegistryStatus Registry::Enum(platform::RegistryKey key, std::uint32_t index, platform::Char* name,
                                        std::uint32_t& nameChars, std::uint32_t& type, std::uint8_t* data,
                                        std::uint32_t& dataSize) {
  const RegistryKeyState* state = KeyOf(key);
  if (state == nullptr) return platform::RegistryStatus::failure;
  if (index >= state->values.size()) return platform::RegistryStatus::noMoreItems;
  const RegistryValue& value = state->values[index];
  const auto size = static_cast<std::uint32_t>(value.data.size());
  // RegEnumValueW's buffers: the name needs room for its terminator.
  if (value.name.size() >= nameChars || size > dataSize) return platform::RegistryStatus::moreData;
  const auto length = static_cast<std::uint32_t>(value.name.size());
  std::memcpy(name, value.name.data(), length * sizeof(platform::Char));
  name[length] = u'\0';
  nameChars = length;
  type = value.type;
  if (size != 0) std::memcpy(data, value.data.data(), size);
  dataSize = size;
  return platform::RegistryStatus::success;
}

RegistryKeyState* Registry::KeyOf(platform::RegistryKey key) {
  const auto handle = reinterpret_cast<std::uintptr_t>(key);
  if (handle == 0 || handle > keyHandles_.size() || keyHandles_[handle - 1] < 0) {
    ++misuses;
    return nullptr;
  }
  return &keys_[static_cast<std::size_t>(keyHandles_[handle - 1])];
}

const RegistryValue* Registry::FindValue(platform::RegistryKey key, const platform::Char* name) {
  const RegistryKeyState* state = KeyOf(key);
  if (state == nullptr) return nullptr;
  for (const RegistryValue& value : state->values) {
    if (EqualFolded(value.name, NameOf(name))) return &value;
  }
  return nullptr;
}

std::vector<std::uint8_t> DwordBytes(std::uint32_t value) {
  return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
          static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

}  // namespace vorlix::hook::sim
