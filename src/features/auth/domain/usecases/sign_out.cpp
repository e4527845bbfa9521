/*
 * Passes the sign-out to the repository, kept alive for the length of the call, and returns its
 * result unchanged.
 */
#include "features/auth/domain/usecases/sign_out.h"

namespace tandiq {

SignOut::SignOut(std::shared_ptr<AuthRepository> repository) : repository_(std::move(repository)) {}

QCoro::Task<VoidResult> SignOut::call(NoParams) {
    const std::shared_ptr<AuthRepository> repository = repository_;
    co_return co_await repository->signOut();
}

}  // namespace tandiq
