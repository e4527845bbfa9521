#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace tandiq::channel {

class EncodableValue;

using EncodableList = std::vector<EncodableValue>;

// A map of the standard encoding. Keys are values of any type. Entries keep the order in which
// they were first inserted, because receivers scan a map entry by entry in the map's order and
// the encoder writes them in that order.
class EncodableMap {
public:
    using Entry = std::pair<EncodableValue, EncodableValue>;
    using const_iterator = std::vector<Entry>::const_iterator;

    EncodableMap() = default;
    EncodableMap(std::initializer_list<Entry> entries);

    // Sets the value of `key`; a new key goes to the end, an existing key keeps its place.
    void set(EncodableValue key, EncodableValue value);
    // The value of `key`, or nullptr when the map has no such key.
    const EncodableValue* find(const EncodableValue& key) const;
    bool contains(const EncodableValue& key) const;

    // Defined below EncodableValue: the entries need the complete value type.
    std::size_t size() const;
    bool empty() const;
    void reserve(std::size_t count);
    const_iterator begin() const;
    const_iterator end() const;

    // Equal when both hold the same entries in the same order.
    friend bool operator==(const EncodableMap& a, const EncodableMap& b);

private:
    friend struct EncodableMapDecoding;

    std::vector<Entry> entries_;
};

using EncodableVariant =
    std::variant<std::monostate, bool, std::int32_t, std::int64_t, double, std::string,
                 std::vector<std::uint8_t>, std::vector<std::int32_t>, std::vector<std::int64_t>,
                 std::vector<double>, EncodableList, EncodableMap, std::vector<float>>;

// One value of the standard encoding: null (std::monostate, the default), bool, int32, int64,
// double, UTF-8 string, the typed lists (uint8, int32, int64, float64, float32), list and map.
// Read it with std::get_if / std::holds_alternative / std::visit.
class EncodableValue : public EncodableVariant {
public:
    using EncodableVariant::EncodableVariant;

    EncodableValue() = default;
    // Without this a string literal would pick the bool alternative.
    EncodableValue(const char* text) : EncodableVariant(std::string(text)) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(*this); }

    friend bool operator==(const EncodableValue& a, const EncodableValue& b) {
        return static_cast<const EncodableVariant&>(a) == static_cast<const EncodableVariant&>(b);
    }
};

// A hash consistent with ==: equal values hash alike.
std::size_t hashEncodableValue(const EncodableValue& value);

inline bool EncodableMap::contains(const EncodableValue& key) const {
    return find(key) != nullptr;
}
inline std::size_t EncodableMap::size() const {
    return entries_.size();
}
inline bool EncodableMap::empty() const {
    return entries_.empty();
}
inline void EncodableMap::reserve(std::size_t count) {
    entries_.reserve(count);
}
inline EncodableMap::const_iterator EncodableMap::begin() const {
    return entries_.begin();
}
inline EncodableMap::const_iterator EncodableMap::end() const {
    return entries_.end();
}

}  // namespace tandiq::channel
