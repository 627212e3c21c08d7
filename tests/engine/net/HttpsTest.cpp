/*
 * Runs real HTTPS fetches against a local server to check when the client accepts a certificate.
 * Each test starts the server, which fills the shared certificate paths, may then hand the
 * authority's file to the client, and only then fetches. Requests progress while the client is
 * pumped, so results are read after pumping ends.
 */
#include "engine/net/Http.h"

#include "tests/support/LoopbackServer.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestCerts.h"

#include <gtest/gtest.h>

namespace {

using engine::HttpClient;
using engine::HttpOutcome;
using testsupport::LoopbackServer;
using testsupport::PumpUntil;

// An HTTPS server on 127.0.0.1 whose certificate comes from a throw-away authority.
class HttpsTest : public ::testing::Test {
protected:
    void StartServer(const std::string& subjectAltName = "IP:127.0.0.1,DNS:localhost") {
        certs = testsupport::MakeTestCertificates(dir.Path(), subjectAltName);
        server = std::make_unique<LoopbackServer>(certs);
        server->Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello over tls", "text/plain");
        });
        server->Start();
    }

    // Needs StartServer first, since it dereferences server. ASSERT_TRUE cannot be used in a
    // function that returns a value, so if pumping gives up the unfinished request still goes back
    // to the caller.
    std::shared_ptr<engine::HttpRequest> Fetch() {
        auto r = client.Get(server->Url("/hello"), {}, 5);
        EXPECT_TRUE(PumpUntil(client, [&] { return r->IsDone(); }));
        return r;
    }

    testsupport::TempDir dir;
    testsupport::TestCertificates certs;
    std::unique_ptr<LoopbackServer> server;
    HttpClient client;

    // Runs before the members are destroyed, so requests left by a failed assertion are aborted
    // while the server still exists.
    void TearDown() override { client.AbortAll(); }
};

TEST_F(HttpsTest, UnknownAuthorityIsRejected) {
    StartServer();
    auto r = Fetch();
    EXPECT_EQ(r->Outcome(), HttpOutcome::Failure);
    EXPECT_EQ(r->Status(), 0);
    EXPECT_TRUE(r->Body().empty());
    // Zero requests shows that the refusal came before the handler could answer.
    EXPECT_EQ(server->RequestCount(), 0u);
}

TEST_F(HttpsTest, TrustedAuthorityIsAccepted) {
    StartServer();
    client.SetCaBundle(certs.caCert.string());
    auto r = Fetch();
    EXPECT_EQ(r->Outcome(), HttpOutcome::Success) << r->Error();
    EXPECT_EQ(r->Status(), 200);
    EXPECT_EQ(r->Body(), "hello over tls");
}

TEST_F(HttpsTest, CertificateForAnotherHostIsRejectedEvenWhenTrusted) {
    // The authority is trusted here, so only the name mismatch can cause the failure.
    StartServer("DNS:other.invalid");
    client.SetCaBundle(certs.caCert.string());
    auto r = Fetch();
    EXPECT_EQ(r->Outcome(), HttpOutcome::Failure);
    EXPECT_EQ(server->RequestCount(), 0u);
}

TEST_F(HttpsTest, CaBundleAppliesToLaterRequestsOnly) {
    StartServer();
    client.SetCaBundle(certs.caCert.string());
    auto trusted = client.Get(server->Url("/hello"), {}, 5);
    // Nothing has been pumped yet, so the first request succeeds only if its bundle was fixed at
    // Get.
    client.SetCaBundle("");
    auto untrusted = client.Get(server->Url("/hello"), {}, 5);
    ASSERT_TRUE(PumpUntil(client, [&] { return trusted->IsDone() && untrusted->IsDone(); }));
    EXPECT_EQ(trusted->Outcome(), HttpOutcome::Success) << trusted->Error();
    EXPECT_EQ(untrusted->Outcome(), HttpOutcome::Failure);
}

}  // namespace
