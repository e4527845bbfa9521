/*
 * Doubles for the auth tests: a repository that logs its calls and answers at once with preset
 * results, and an account scope whose switches hang until the test releases them. Each switch
 * queues a completion and awaits it, and the test ends the oldest one first.
 */
#pragma once

#include <deque>
#include <vector>

#include "core/async/shared_completion.h"
#include "core/services/auth/auth_service.h"
#include "features/auth/domain/account_scope.h"
#include "features/auth/domain/auth_repository.h"

namespace tandiq::test {

// A repository that records what reaches it and answers what the test set.
class FakeAuthRepository final : public AuthRepository {
public:
    struct SendCall {
        QString email;
        std::optional<QString> name;
    };

    QCoro::Task<VoidResult> sendCode(QString email, std::optional<QString> name) override {
        sends.push_back({email, name});
        co_return VoidResult(sendResult);
    }
    QCoro::Task<VoidResult> verifyCode(QString email, QString code) override {
        verifies.emplace_back(email, code);
        co_return VoidResult(verifyResult);
    }
    QCoro::Task<VoidResult> signOut() override {
        ++signOuts;
        co_return VoidResult(signOutResult);
    }
    std::optional<AuthUser> currentUser() const override { return user; }
    Stream<std::optional<AuthUser>> changes() override { return changeController.stream(); }

    std::vector<SendCall> sends;
    std::vector<std::pair<QString, QString>> verifies;
    int signOuts = 0;
    VoidResult sendResult = unit;
    VoidResult verifyResult = unit;
    VoidResult signOutResult = unit;
    std::optional<AuthUser> user;
    // A test can put two cubits in turn over one repository, so the stream has to accept a second
    // listener.
    StreamController<std::optional<AuthUser>> changeController =
        StreamController<std::optional<AuthUser>>::broadcast();
};

// An account scope whose switches the test lets finish (or fail) one by one.
class GatedAccountScope final : public AccountScope {
public:
    QCoro::Task<> switchTo(std::optional<AuthUser> user) override {
        calls.push_back(user);
        // The queue gets a copy, so both copies must share one completion for the test to wake
        // this wait.
        SharedCompletion gate;
        gates.push_back(gate);
        ++running;
        maxRunning = std::max(maxRunning, running);
        // The error is kept until after the count drops, so running is right on both paths before
        // the caller goes on.
        std::exception_ptr error;
        try {
            co_await gate.wait();
        } catch (...) {
            error = std::current_exception();
        }
        --running;
        if (error) {
            std::rethrow_exception(error);
        }
    }

    void finishNext() { next().complete(); }
    void failNext(
        std::exception_ptr error = std::make_exception_ptr(std::runtime_error("disk full"))) {
        next().fail(error);
    }
    bool hasWaiting() const { return !gates.empty(); }

    std::vector<std::optional<AuthUser>> calls;
    std::deque<SharedCompletion> gates;
    int running = 0;
    int maxRunning = 0;

private:
    // The queue must not be empty, so callers wait for hasWaiting() first. The gate is removed
    // before it is completed, since completing it may start another switch that adds its own.
    SharedCompletion next() {
        SharedCompletion gate = gates.front();
        gates.pop_front();
        return gate;
    }
};

}  // namespace tandiq::test
