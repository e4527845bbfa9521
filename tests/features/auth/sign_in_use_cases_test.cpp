/*
 * Checks the three layers that sign-in input and errors pass through, without a backend. The two
 * use cases clean and check what the user typed and hand it to a fake repository, whose recorded
 * calls show what was let through. The real repository is then put over a service that raises a
 * chosen error, to check the failure kind and the text that come out.
 */
#include <gtest/gtest.h>

#include "auth_fakes.h"
#include "core/backend/backend_exceptions.h"
#include "features/auth/data/auth_repository_impl.h"
#include "features/auth/domain/usecases/send_sign_in_code.h"
#include "features/auth/domain/usecases/verify_sign_in_code.h"
#include "support/run_task.h"

namespace tandiq {
namespace {

using test::FakeAuthRepository;
using test::runTask;

// A missing name and a blank one differ: without a name the send goes on, while "" or "   " is
// refused. The row with "bad" and a blank name is wrong twice and must report the name, which
// fixes the order of the checks.
TEST(SendSignInCodeTest, CleansChecksAndSendsInTheDocumentedOrder) {
    struct Case {
        const char* email;
        std::optional<QString> name;
        std::optional<QString> error;  // none: sent
        QString sentEmail;
        std::optional<QString> sentName;
    };
    const std::vector<Case> cases = {
        {"  Ada@Example.COM ", std::nullopt, std::nullopt, "ada@example.com", std::nullopt},
        {"a@b.c", QString(" Ada "), std::nullopt, "a@b.c", QString("Ada")},
        {"bad", QString("   "), QString("Enter your name."), {}, {}},
        {"a@b.c", QString(""), QString("Enter your name."), {}, {}},
        {"a@bc", std::nullopt, QString("Enter a valid email address."), {}, {}},
        {"a b@c.d", std::nullopt, QString("Enter a valid email address."), {}, {}},
        {"a@b@c.d", std::nullopt, QString("Enter a valid email address."), {}, {}},
        {"@b.c", std::nullopt, QString("Enter a valid email address."), {}, {}},
        {"", std::nullopt, QString("Enter a valid email address."), {}, {}},
    };
    for (const Case& c : cases) {
        // A new repository for each row keeps the recorded sends down to this row's own.
        auto repository = std::make_shared<FakeAuthRepository>();
        SendSignInCode send(repository);
        const VoidResult result = runTask(send.call({c.email, c.name}));
        if (c.error) {
            ASSERT_TRUE(result.isFailure()) << c.email;
            EXPECT_EQ(result.failure().kind(), FailureKind::Auth);
            EXPECT_EQ(result.failure().message(), *c.error) << c.email;
            // Refused input must not reach the repository at all.
            EXPECT_TRUE(repository->sends.empty());
        } else {
            EXPECT_TRUE(result.isOk()) << c.email;
            ASSERT_EQ(repository->sends.size(), 1u);
            EXPECT_EQ(repository->sends[0].email, c.sentEmail);
            EXPECT_EQ(repository->sends[0].name, c.sentName);
        }
    }
}

// The digits are counted after the white space is gone: " 12\t34 56\n" has ten characters but
// leaves the six digits "123456". Five and eleven digits fall just outside the range, and the row
// of Arabic-Indic digits shows that only ASCII digits pass.
TEST(VerifySignInCodeTest, StripsWhiteSpaceAndAcceptsSixToTenDigits) {
    struct Case {
        const char* code;
        std::optional<QString> sent;  // none: refused
    };
    const std::vector<Case> cases = {
        {"123 456", QString("123456")},
        {" 12\t34 56\n", QString("123456")},
        {"1234567890", QString("1234567890")},
        {"12345", std::nullopt},
        {"12345678901", std::nullopt},
        {"12345a", std::nullopt},
        {"١٢٣٤٥٦", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        auto repository = std::make_shared<FakeAuthRepository>();
        VerifySignInCode verify(repository);
        // The codes are decoded as UTF-8 so that the Arabic-Indic row arrives as six digit
        // characters and not as loose bytes. The address has capitals and outer spaces to show
        // that this use case cleans it too.
        const VoidResult result = runTask(verify.call({" A@B.co ", QString::fromUtf8(c.code)}));
        if (c.sent) {
            // Stops the test here on a wrong count, since the next lines index the first entry.
            ASSERT_EQ(repository->verifies.size(), 1u) << c.code;
            EXPECT_EQ(repository->verifies[0].first, "a@b.co");
            EXPECT_EQ(repository->verifies[0].second, *c.sent);
        } else {
            ASSERT_TRUE(result.isFailure()) << c.code;
            EXPECT_EQ(result.failure().message(), "Enter the code from the email.");
            EXPECT_TRUE(repository->verifies.empty());
        }
    }
}

// Every Unicode white-space character, not only the ASCII ones.
const std::vector<char16_t> kWhiteSpace = {
    u'\t',  u'\n',  u'\v',  u'\f',  u'\r',  u' ',   0x0085, 0x00A0, 0x1680,
    0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005, 0x2006, 0x2007, 0x2008,
    0x2009, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000,
};

// Tries each character in three roles: inside an address, where it makes the address invalid;
// around an address and a name, where it is trimmed; and within and after a code, where it is
// removed.
TEST(SignInWhiteSpaceTest, EveryUnicodeSpaceCountsInTheAddressAndTheCode) {
    for (const char16_t space : kWhiteSpace) {
        const QString s(QChar{space});
        // Names the character in failure messages, as most of them cannot be seen in print: 0x00A0
        // gives "U+00a0", padded to four hex digits.
        const QString name = QString("U+%1").arg(int(space), 4, 16, QChar('0'));

        auto repository = std::make_shared<FakeAuthRepository>();
        SendSignInCode send(repository);
        const VoidResult inside = runTask(send.call({"ada" + s + "x@example.com", std::nullopt}));
        ASSERT_TRUE(inside.isFailure()) << name.toStdString();
        EXPECT_EQ(inside.failure().message(), "Enter a valid email address.");
        const VoidResult around =
            runTask(send.call({s + "Ada@Example.com" + s, std::optional<QString>(s + "Ada" + s)}));
        EXPECT_TRUE(around.isOk()) << name.toStdString();
        // The repository is shared with the refused send above, so a count of one also proves that
        // the first call sent nothing.
        ASSERT_EQ(repository->sends.size(), 1u) << name.toStdString();
        EXPECT_EQ(repository->sends[0].email, "ada@example.com");
        EXPECT_EQ(repository->sends[0].name, QString("Ada"));

        VerifySignInCode verify(repository);
        // "123", the space, "456" and the space again must come out as "123456".
        const VoidResult code = runTask(verify.call({s + "a@b.co", "123" + s + "456" + s}));
        EXPECT_TRUE(code.isOk()) << name.toStdString();
        ASSERT_EQ(repository->verifies.size(), 1u) << name.toStdString();
        EXPECT_EQ(repository->verifies[0].first, "a@b.co");
        EXPECT_EQ(repository->verifies[0].second, "123456");
    }
}

// A service that raises what the test set.
class ThrowingAuthService final : public AuthService {
public:
    std::optional<AuthUser> currentUser() const override { return std::nullopt; }
    Stream<std::optional<AuthUser>> changes() override {
        return Stream<std::optional<AuthUser>>::empty();
    }
    // The arguments are ignored: the three operations differ only in which repository method leads
    // to them.
    QCoro::Task<> sendCode(QString, std::optional<QString>) override { return raise(); }
    QCoro::Task<> verifyCode(QString, QString) override { return raise(); }
    QCoro::Task<> signOut() override { return raise(); }

    // Null means that the operations succeed.
    std::exception_ptr error;

private:
    // The co_return makes this a coroutine even when it throws, so the error is kept in the task
    // and comes out when the task is awaited, as with a real request.
    QCoro::Task<> raise() {
        if (error) {
            std::rethrow_exception(error);
        }
        co_return;
    }
};

// The error code is weighed before the status: two rows share status 400 but get different texts
// because their codes differ. A 401 without a code is told as a wrong or expired code, and an
// error with no text of its own keeps the server's message.
TEST(AuthRepositoryTest, TurnsEveryErrorIntoAFailureWithItsText) {
    struct Case {
        std::exception_ptr error;
        FailureKind kind;
        QString message;
    };
    // The status and the code are optional because an error raised before the server answered has
    // neither.
    const auto auth = [](const char* message, std::optional<QString> status,
                         std::optional<QString> code) {
        return std::make_exception_ptr(AuthApiException(message, status, code));
    };
    const QString noAccount = "No account with this email yet. Use Sign up first.";
    const std::vector<Case> cases = {
        {auth("Signups not allowed for otp", "422", "otp_disabled"), FailureKind::Auth, noAccount},
        {auth("x", "400", "signup_disabled"), FailureKind::Auth, noAccount},
        {auth("x", "404", "user_not_found"), FailureKind::Auth, noAccount},
        {auth("x", "400", "invalid_credentials"), FailureKind::Auth, "Wrong email or password."},
        {auth("x", "429", "over_email_send_rate_limit"), FailureKind::Auth,
         "Too many emails. Wait a few minutes, then resend the code."},
        {auth("Token has expired or is invalid", "403", "otp_expired"), FailureKind::Auth,
         "That code is wrong or has expired. Request a new one."},
        {auth("x", "401", std::nullopt), FailureKind::Auth,
         "That code is wrong or has expired. Request a new one."},
        {auth("Server is busy", "500", "unexpected_failure"), FailureKind::Auth, "Server is busy"},
        {auth("Failed before the server", std::nullopt, std::nullopt), FailureKind::Auth,
         "Failed before the server"},
        {std::make_exception_ptr(SocketException("Connection refused")), FailureKind::Network,
         "No internet connection."},
        {std::make_exception_ptr(std::runtime_error("odd")), FailureKind::Unknown, "odd"},
    };
    // The repository holds this same service, so setting `error` on it changes what the next calls
    // meet.
    auto service = std::make_shared<ThrowingAuthService>();
    AuthRepositoryImpl repository(service);
    for (const Case& c : cases) {
        service->error = c.error;
        // Each error goes through all three operations, which must translate it alike. The list of
        // results lives until the loop ends, so the references into it stay valid.
        for (const VoidResult& result :
             {runTask(repository.sendCode("a@b.co", std::nullopt)),
              runTask(repository.verifyCode("a@b.co", "123456")), runTask(repository.signOut())}) {
            ASSERT_TRUE(result.isFailure());
            EXPECT_EQ(result.failure().kind(), c.kind);
            EXPECT_EQ(result.failure().message(), c.message);
        }
    }
    // With no error set the same repository succeeds, so the earlier failures left nothing behind.
    service->error = nullptr;
    EXPECT_TRUE(runTask(repository.signOut()).isOk());
}

}  // namespace
}  // namespace tandiq
