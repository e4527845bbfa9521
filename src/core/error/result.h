#pragma once

#include <concepts>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>

#include "core/error/failure.h"

namespace tandiq {

// The value of an operation that has nothing to return but can fail.
struct Unit {
    bool operator==(const Unit&) const = default;
};
inline constexpr Unit unit{};

// Thrown when a result is read on the wrong side: a programming error, never
// something a user can cause.
class BadResultAccess : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Either a value of T or a Failure. Repositories and use cases return it
// instead of throwing; callers branch on the side or take the value with a
// fallback.
template <class T>
class Result {
    static_assert(!std::is_base_of_v<Failure, T>, "a Result carries a Failure on its own side");
    static_assert(!std::is_reference_v<T>, "a Result holds its value");

public:
    using ValueType = T;

    Result(Failure failure) : side_(std::in_place_index<1>, std::move(failure)) {}

    template <class U = T>
    requires(std::constructible_from<T, U> && !std::is_base_of_v<Failure, std::remove_cvref_t<U>> &&
             !std::is_same_v<std::remove_cvref_t<U>, Result>) Result(U&& value)
        : side_(std::in_place_index<0>, std::forward<U>(value)) {}

    bool isOk() const { return side_.index() == 0; }
    bool isFailure() const { return side_.index() == 1; }

    const T& value() const& {
        requireValue();
        return std::get<0>(side_);
    }
    T& value() & {
        requireValue();
        return std::get<0>(side_);
    }
    T&& value() && {
        requireValue();
        return std::get<0>(std::move(side_));
    }

    const Failure& failure() const {
        if (!isFailure()) {
            throw BadResultAccess("Result::failure() called on a result that holds a value");
        }
        return std::get<1>(side_);
    }

    T valueOr(T fallback) const& { return isOk() ? std::get<0>(side_) : std::move(fallback); }
    T valueOr(T fallback) && {
        return isOk() ? std::get<0>(std::move(side_)) : std::move(fallback);
    }

    // Calls onFailure(const Failure&) or onValue(const T&) and returns what it
    // returns; both must return the same type.
    template <class OnFailure, class OnValue>
    auto fold(OnFailure&& onFailure, OnValue&& onValue) const {
        using FailureReturn = std::invoke_result_t<OnFailure, const Failure&>;
        using ValueReturn = std::invoke_result_t<OnValue, const T&>;
        static_assert(std::is_same_v<FailureReturn, ValueReturn>,
                      "both sides of fold must return the same type");
        if (isOk()) {
            return std::forward<OnValue>(onValue)(std::get<0>(side_));
        }
        return std::forward<OnFailure>(onFailure)(std::get<1>(side_));
    }

    // A result of another value type: the value transformed, or the same failure.
    template <class F>
    auto map(F&& transform) const& -> Result<std::invoke_result_t<F, const T&>> {
        if (isOk()) {
            return std::forward<F>(transform)(std::get<0>(side_));
        }
        return std::get<1>(side_);
    }

    bool operator==(const Result& other) const requires std::equality_comparable<T> {
        return side_ == other.side_;
    }

private:
    void requireValue() const {
        if (!isOk()) {
            throw BadResultAccess("Result::value() called on a failure: " +
                                  std::get<1>(side_).message().toStdString());
        }
    }

    std::variant<T, Failure> side_;
};

using VoidResult = Result<Unit>;

}  // namespace tandiq
