// The entries of a list page, kept sorted by the page's order, with the duplicate rules and the
// reading and writing of the page's subkey. No window is involved: the page shows entry i as item i.
//
// Entry   the page's entry, copyable and movable.
// Less    a strict weak order over entries; two entries are equal when neither is less.
// Mapping how an entry is stored, with static members
//           const Text& ValueName(const Entry&)      the value's name
//           std::uint32_t ValueData(const Entry&)   the REG_DWORD written
//           Entry FromValue(Text name, std::uint32_t data)
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "registry_value_store.h"
#include "stored_values.h"

namespace vorlix::cfg {

struct ChangeResult {
  enum class Kind {
    moved,            // no equal entry existed: the entry now stands at index
    replacedInPlace,  // the only equal entry was the changed one: it was overwritten at index
    duplicate,        // the entry at index is equal to the new one; nothing changed
  };
  Kind kind;
  std::size_t index;
};

template <typename Entry, typename Less, typename Mapping>
class SortedEntryList {
 public:
  std::size_t Count() const { return entries_.size(); }
  const Entry& operator[](std::size_t index) const { return entries_[index]; }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

  // The first index whose entry is not less than entry; Count() when there is none.
  std::size_t LowerBound(const Entry& entry) const {
    return static_cast<std::size_t>(std::lower_bound(entries_.begin(), entries_.end(), entry, less_) -
                                    entries_.begin());
  }

  // The new entry's index, or nothing when an equal entry exists (the list is then unchanged).
  std::optional<std::size_t> Insert(Entry entry) {
    const std::size_t i = LowerBound(entry);
    if (HoldsEqualAt(i, entry)) return std::nullopt;
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(i), std::move(entry));
    return i;
  }

  // Replaces the entry at index (which must be valid) by entry, keeping the list sorted.
  ChangeResult Change(std::size_t index, Entry entry) {
    const std::size_t i = LowerBound(entry);
    if (!HoldsEqualAt(i, entry)) {
      Erase(index);
      const std::size_t j = LowerBound(entry);
      entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(j), std::move(entry));
      return {ChangeResult::Kind::moved, j};
    }
    if (i != index) return {ChangeResult::Kind::duplicate, i};
    // A new spelling or new data of the same entry, so its place does not change.
    entries_[index] = std::move(entry);
    return {ChangeResult::Kind::replacedInPlace, index};
  }

  // Removes the entry at index, which must be valid.
  void Erase(std::size_t index) { entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index)); }

  // Removes all entries and gives their storage back.
  void Clear() { std::vector<Entry>().swap(entries_); }

  // Appends an entry for each REG_DWORD value of four bytes in the key and sorts the list. Equal
  // entries are not looked for: the registry holds each name once.
  void LoadFromKey(RegistryValueStore& key) {
    for (StoredValue& value : ReadDwordValues(key)) {
      entries_.push_back(Mapping::FromValue(std::move(value.name), value.data));
    }
    std::sort(entries_.begin(), entries_.end(), less_);
  }

  // Makes the key hold one REG_DWORD per entry, spelled as the entry, besides only the names too
  // long to read (see WriteDwordValues). On failure the page reports "Could not save registry value".
  [[nodiscard]] SaveResult SaveToKey(RegistryValueStore& key) const {
    std::vector<ValueToWrite> values;
    values.reserve(entries_.size());
    for (const Entry& entry : entries_) values.push_back({Mapping::ValueName(entry), Mapping::ValueData(entry)});
    return WriteDwordValues(key, values);
  }

 private:
  bool HoldsEqualAt(std::size_t i, const Entry& entry) const {
    return i < entries_.size() && !less_(entry, entries_[i]);
  }

  std::vector<Entry> entries_;
  Less less_;
};

}  // namespace vorlix::cfg
