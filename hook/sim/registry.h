// The registry under HKEY_CURRENT_USER as the settings load meets it: keys with typed values in
// enumeration order, the read-only handles the load opens, and the two handle misuses the hook
// must never commit (a handle left open, a handle used after it was closed).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform.h"

namespace vorlix::hook::sim {

struct RegistryValue {
  std::u16string name;
  std::uint32_t type = 0;
  std::vector<std::uint8_t> data;
};

struct RegistryKeyState {
  std::u16string path;  // under HKEY_CURRENT_USER
  bool readable = true;
  std::vector<RegistryValue> values;  // in enumeration order
};

class Registry {
 public:
  // ---- Scenario input (paths under HKEY_CURRENT_USER)
  RegistryKeyState& CreateKey(const std::u16string& path);
  void SetValue(const std::u16string& path, const std::u16string& name, std::uint32_t type,
                std::vector<std::uint8_t> data);
  void SetDword(const std::u16string& path, const std::u16string& name, std::uint32_t value);
  RegistryKeyState* FindKey(const std::u16string& path);
  // The settings key, or one of its subkeys.
  static std::u16string SettingsPath(const platform::Char* subkey = nullptr);
  // The common scenarios: a switch, a class rule, an excluded program.
  void SetSwitch(const platform::Char* name, std::uint32_t value);
  void AddRule(const std::u16string& name, std::uint32_t flags);
  void ExcludeProgram(const std::u16string& program);

  // ---- The platform layer's registry calls, with RegOpenKeyExW's, RegQueryValueExW's and
  // RegEnumValueW's answers
  platform::RegistryKey Open(const std::u16string& path);  // none for a missing or unreadable key
  platform::RegistryKey OpenSubkey(platform::RegistryKey parent, const platform::Char* name);
  void Close(platform::RegistryKey key);
  bool ValueExists(platform::RegistryKey key, const platform::Char* name);
  platform::RegistryStatus Query(platform::RegistryKey key, const platform::Char* name, std::uint32_t& type,
                                 std::uint8_t* data, std::uint32_t& dataSize);
  platform::RegistryStatus Enum(platform::RegistryKey key, std::uint32_t index, platform::Char* name,
                                std::uint32_t& nameChars, std::uint32_t& type, std::uint8_t* data,
                                std::uint32_t& dataSize);

  // ---- Observations
  int openKeys = 0;
  std::uint64_t misuses = 0;  // a key used or closed after it was closed

 private:
  RegistryKeyState* KeyOf(platform::RegistryKey key);  // none, and a misuse, for a closed handle
  const RegistryValue* FindValue(platform::RegistryKey key, const platform::Char* name);

  std::vector<RegistryKeyState> keys_;
  std::vector<int> keyHandles_;  // handle number - 1 -> key index, or -1 once closed
};

std::vector<std::uint8_t> DwordBytes(std::uint32_t value);

}  // namespace vorlix::hook::sim
