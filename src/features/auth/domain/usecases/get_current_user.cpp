/*
 * Forwards both the question of who is signed in now and the stream of later changes to the
 * repository, unaltered.
 */
#include "features/auth/domain/usecases/get_current_user.h"

namespace tandiq {

GetCurrentUser::GetCurrentUser(std::shared_ptr<AuthRepository> repository)
    : repository_(std::move(repository)) {}

std::optional<AuthUser> GetCurrentUser::call(NoParams) {
    return repository_->currentUser();
}

Stream<std::optional<AuthUser>> GetCurrentUser::changes() {
    return repository_->changes();
}

}  // namespace tandiq
