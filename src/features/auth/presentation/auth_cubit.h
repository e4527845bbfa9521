#pragma once

#include <deque>
#include <memory>

#include "core/async/cubit.h"
#include "features/auth/domain/account_scope.h"
#include "features/auth/domain/usecases/get_current_user.h"
#include "features/auth/domain/usecases/send_sign_in_code.h"
#include "features/auth/domain/usecases/sign_out.h"
#include "features/auth/domain/usecases/verify_sign_in_code.h"
#include "features/auth/presentation/auth_state.h"

namespace tandiq {

// The process's one sign-in state holder. Sign-in changes are handled one at a
// time, each after the account's data has been switched to its user, so no
// listener sees an account as signed in before its database is open.
class AuthCubit final : public Cubit<AuthState> {
public:
    static std::shared_ptr<AuthCubit> create(std::shared_ptr<GetCurrentUser> getCurrentUser,
                                             std::shared_ptr<SendSignInCode> sendSignInCode,
                                             std::shared_ptr<VerifySignInCode> verifySignInCode,
                                             std::shared_ptr<SignOut> signOut,
                                             std::shared_ptr<AccountScope> scope);

    QCoro::Task<> sendCode(QString email, QString name);
    QCoro::Task<> resendCode();
    QCoro::Task<> verifyCode(QString code);
    void changeEmail();
    void setMode(AuthMode mode);
    QCoro::Task<> signOut();
    QCoro::Task<> close() override;

private:
    AuthCubit(std::shared_ptr<GetCurrentUser> getCurrentUser,
              std::shared_ptr<SendSignInCode> sendSignInCode,
              std::shared_ptr<VerifySignInCode> verifySignInCode, std::shared_ptr<SignOut> signOut,
              std::shared_ptr<AccountScope> scope);

    void listenToChanges();
    void enqueue(std::optional<AuthUser> user);
    QCoro::Task<> handleChanges();
    QCoro::Task<> handle(std::optional<AuthUser> user);

    std::shared_ptr<GetCurrentUser> getCurrentUser_;
    std::shared_ptr<SendSignInCode> sendSignInCode_;
    std::shared_ptr<VerifySignInCode> verifySignInCode_;
    std::shared_ptr<SignOut> signOut_;
    std::shared_ptr<AccountScope> scope_;
    Subscription changes_;
    std::deque<std::optional<AuthUser>> pending_;
    bool handling_ = false;
};

}  // namespace tandiq
