#pragma once

#include <concepts>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace tandiq {

// One entry of a companion: absent, or present with a value. For a nullable
// column the value is a std::optional, so "present and NULL" differs from absent.
template <class T>
class Value {
public:
    using Type = T;

    Value() = default;
    template <class U>
    requires(!std::same_as<std::remove_cvref_t<U>, Value> && std::constructible_from<T, U&&>)
        Value(U&& value)
        : present_(true), value_(std::forward<U>(value)) {}

    static Value absent() { return Value(); }

    bool present() const { return present_; }
    const T& value() const {
        if (!present_) {
            throw std::logic_error("Value::value() called on an absent entry");
        }
        return value_;
    }

    bool operator==(const Value& other) const {
        return present_ == other.present_ && (!present_ || value_ == other.value_);
    }

private:
    bool present_ = false;
    T value_{};
};

}  // namespace tandiq
