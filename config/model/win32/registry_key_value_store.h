// The list model's three registry operations over an open key, which the caller keeps open for
// as long as this object is used.
#pragma once

#include <windows.h>

#include "registry_value_store.h"

namespace vorlix::cfg {

class RegistryKeyValueStore final : public RegistryValueStore {
 public:
  explicit RegistryKeyValueStore(HKEY key) noexcept : key_(key) {}

  EnumOutcome EnumValue(std::uint32_t index, Char* name, std::uint32_t& nameChars, std::uint32_t* type,
                        std::uint8_t* data, std::uint32_t* dataSize) override;
  bool SetDwordValue(const Char* name, std::uint32_t data) override;
  void DeleteValue(const Char* name) override;
  int CompareValueNames(TextView a, TextView b) const override;

 private:
  HKEY key_;  // borrowed
};

}  // namespace vorlix::cfg
