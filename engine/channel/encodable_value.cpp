/*
 * Keeps map entries in a plain vector searched from the front, and hashes values in a way that
 * agrees with their equality. Both set and find compare keys with ==, so a lookup takes time in
 * proportion to the map's size. Hashing visits the held alternative and descends into lists and
 * maps, mixing each part into a running seed, so order counts there as it does in comparison.
 */
#include "engine/channel/encodable_value.h"

#include <algorithm>
#include <functional>
#include <type_traits>

namespace tandiq::channel {

EncodableMap::EncodableMap(std::initializer_list<Entry> entries) {
    entries_.reserve(entries.size());
    // Going through set folds duplicate keys: {a: 1, b: 2, a: 3} becomes {a: 3, b: 2}.
    for (const Entry& entry : entries) {
        set(entry.first, entry.second);
    }
}

// Keys match only when type and value agree, so int32 1 and int64 1 are two separate entries.
void EncodableMap::set(EncodableValue key, EncodableValue value) {
    auto existing = std::find_if(entries_.begin(), entries_.end(),
                                 [&key](const Entry& entry) { return entry.first == key; });
    if (existing != entries_.end()) {
        existing->second = std::move(value);
        return;
    }
    entries_.emplace_back(std::move(key), std::move(value));
}

// The pointer leads into the entry vector, so adding a key later may invalidate it.
const EncodableValue* EncodableMap::find(const EncodableValue& key) const {
    auto existing = std::find_if(entries_.begin(), entries_.end(),
                                 [&key](const Entry& entry) { return entry.first == key; });
    return existing == entries_.end() ? nullptr : &existing->second;
}

bool operator==(const EncodableMap& a, const EncodableMap& b) {
    return a.entries_ == b.entries_;
}

namespace {

// The shifted copies of the old seed make the result depend on order, so [1, 2] and [2, 1]
// normally hash apart.
void combine(std::size_t& seed, std::size_t hash) {
    seed ^= hash + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

template <typename Element>
std::size_t hashElements(const std::vector<Element>& elements) {
    std::size_t seed = elements.size();
    for (const Element& element : elements) {
        if constexpr (std::is_floating_point_v<Element>) {
            // 0.0 and -0.0 compare equal, so they must hash alike.
            combine(seed, element == 0 ? 0 : std::hash<Element>{}(element));
        } else {
            combine(seed, std::hash<Element>{}(element));
        }
    }
    return seed;
}

}  // namespace

std::size_t hashEncodableValue(const EncodableValue& value) {
    // Starting from the type index sets apart like values of different types, such as int32 1
    // (index 2) and int64 1 (index 3). Null adds nothing more, so its hash is 0.
    std::size_t seed = value.index();
    std::visit(
        [&seed](const auto& alternative) {
            using Alternative = std::decay_t<decltype(alternative)>;
            if constexpr (std::is_same_v<Alternative, std::monostate>) {
            } else if constexpr (std::is_same_v<Alternative, double>) {
                combine(seed, alternative == 0 ? 0 : std::hash<double>{}(alternative));
            } else if constexpr (std::is_same_v<Alternative, EncodableList>) {
                combine(seed, alternative.size());
                for (const EncodableValue& element : alternative) {
                    combine(seed, hashEncodableValue(element));
                }
            } else if constexpr (std::is_same_v<Alternative, EncodableMap>) {
                combine(seed, alternative.size());
                for (const auto& [key, entryValue] : alternative) {
                    combine(seed, hashEncodableValue(key));
                    combine(seed, hashEncodableValue(entryValue));
                }
            } else if constexpr (std::is_same_v<Alternative, bool> ||
                                 std::is_same_v<Alternative, std::int32_t> ||
                                 std::is_same_v<Alternative, std::int64_t> ||
                                 std::is_same_v<Alternative, std::string>) {
                combine(seed, std::hash<Alternative>{}(alternative));
            } else {
                // The typed number lists end up here.
                combine(seed, hashElements(alternative));
            }
        },
        static_cast<const EncodableVariant&>(value));
    return seed;
}

}  // namespace tandiq::channel
