#pragma once

#include <QCoroTask>

#include "core/error/result.h"

namespace tandiq {

// The input of a use case that takes none.
struct NoParams {
    bool operator==(const NoParams&) const = default;
};

// A single-operation object named by a verb: it holds the one repository or
// service it forwards to and offers call(), which returns that one's answer.
// Output is what call() gives back: usually QCoro::Task<Result<T>>, a
// Stream<...> for streaming operations, or a plain value for the few
// operations that cannot fail.
template <class Output, class Params = NoParams>
class UseCase {
public:
    using OutputType = Output;
    using ParamsType = Params;

    virtual ~UseCase() = default;

    virtual Output call(Params params) = 0;
    Output operator()(Params params) { return call(std::move(params)); }
};

// The common shape: an asynchronous operation that may fail.
template <class T, class Params = NoParams>
using ResultUseCase = UseCase<QCoro::Task<Result<T>>, Params>;

}  // namespace tandiq
