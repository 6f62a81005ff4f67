#include "registry_key_value_store.h"

#include "wide_text.h"

namespace vorlix::cfg {

static_assert(kRegDword == REG_DWORD);
using win::Wide;

EnumOutcome RegistryKeyValueStore::EnumValue(std::uint32_t index, Char* name, std::uint32_t& nameChars,
                                             std::uint32_t* type, std::uint8_t* data, std::uint32_t* dataSize) {
  DWORD length = nameChars;
  DWORD valueType = 0;
  DWORD size = dataSize != nullptr ? *dataSize : 0;
  const bool wantsData = data != nullptr;
  const LSTATUS status = RegEnumValueW(key_, index, Wide(name), &length, nullptr, wantsData ? &valueType : nullptr,
                                       wantsData ? data : nullptr, wantsData ? &size : nullptr);
  if (status == ERROR_SUCCESS) {
    nameChars = length;
    if (wantsData) {
      *type = valueType;
      *dataSize = size;
    }
    return EnumOutcome::success;
  }
  if (status != ERROR_MORE_DATA) {
    // ERROR_NO_MORE_ITEMS, or a key that cannot be read: either way the walk ends here.
    return EnumOutcome::noMoreValues;
  }
  if (!wantsData) return EnumOutcome::nameDoesNotFit;
  // The system says "more data" both for a long name and for long data: ask for the name alone.
  length = nameChars;
  const LSTATUS nameOnly = RegEnumValueW(key_, index, Wide(name), &length, nullptr, nullptr, nullptr, nullptr);
  if (nameOnly == ERROR_MORE_DATA) return EnumOutcome::nameDoesNotFit;
  if (nameOnly != ERROR_SUCCESS) return EnumOutcome::noMoreValues;
  nameChars = length;
  *type = valueType;
  *dataSize = size;
  return EnumOutcome::moreData;
}

bool RegistryKeyValueStore::SetDwordValue(const Char* name, std::uint32_t data) {
  const BYTE bytes[kDwordBytes] = {static_cast<BYTE>(data), static_cast<BYTE>(data >> 8),
                                   static_cast<BYTE>(data >> 16), static_cast<BYTE>(data >> 24)};
  return RegSetValueExW(key_, Wide(name), 0, REG_DWORD, bytes, sizeof bytes) == ERROR_SUCCESS;
}

void RegistryKeyValueStore::DeleteValue(const Char* name) { RegDeleteValueW(key_, Wide(name)); }

int RegistryKeyValueStore::CompareValueNames(TextView a, TextView b) const {
  // The registry matches value names by the system's ordinal upper case, as this comparison does.
  const int result = CompareStringOrdinal(Wide(a.data()), static_cast<int>(a.size()), Wide(b.data()),
                                          static_cast<int>(b.size()), TRUE);
  return result - CSTR_EQUAL;
}

}  // namespace vorlix::cfg
