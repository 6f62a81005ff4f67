// An in-memory registry key for the list model's tests: values of any type and size, names
// compared without regard to letter case as the registry compares them (each UTF-16 unit upper-cased
// across Unicode, so "\u00C9cran" and "\u00E9cran" are one value), and values enumerated in the order
// they were first written, which is not the lists' order. Names are counted, so a name may hold a
// NUL, as through the system's native interface; the C-string operations stop at the NUL, as the
// Win32 ones do. It records every operation and can be told to refuse the writes of chosen names.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "registry_value_store.h"

namespace vorlix::cfg::test {

inline constexpr std::uint32_t kRegSz = 1;
inline constexpr std::uint32_t kRegBinary = 3;

class MemoryRegistry final : public RegistryValueStore {
 public:
  struct Value {
    Text name;
    std::uint32_t type;
    std::vector<std::uint8_t> data;
  };
  struct Operation {
    enum class Kind { enumerate, set, remove };
    Kind kind;
    Text name;  // empty for an enumeration
  };

  // As RegSetValueExW: an existing value keeps its spelling and gets the new type and data.
  void Put(const Text& name, std::uint32_t type, std::vector<std::uint8_t> data);
  void PutDword(const Text& name, std::uint32_t data);
  // Writes of this name, in any letter case, fail from now on.
  void RefuseWritesOf(const Text& name) { refused_.insert(Folded(name)); }
  // The write of this number (the first is 1) fails.
  void RefuseWriteNumber(int number) { refusedNumbers_.insert(number); }

  const std::vector<Value>& Values() const { return values_; }
  // The stored names, sorted as plain UTF-16 so that comparisons in tests do not depend on the
  // enumeration order.
  std::vector<Text> SortedNames() const;
  const Value* Find(TextView name) const;
  const std::vector<Operation>& Log() const { return log_; }

  EnumOutcome EnumValue(std::uint32_t index, Char* name, std::uint32_t& nameChars, std::uint32_t* type,
                        std::uint8_t* data, std::uint32_t* dataSize) override;
  bool SetDwordValue(const Char* name, std::uint32_t data) override;
  void DeleteValue(const Char* name) override;
  int CompareValueNames(TextView a, TextView b) const override;

 private:
  static Text Folded(TextView name);
  static bool SameName(TextView a, TextView b) { return Folded(a) == Folded(b); }

  std::vector<Value> values_;
  std::set<Text> refused_;
  std::set<int> refusedNumbers_;
  int writes_ = 0;
  std::vector<Operation> log_;
};

// A REG_DWORD's four bytes, little-endian.
std::vector<std::uint8_t> DwordBytes(std::uint32_t data);

}  // namespace vorlix::cfg::test
