#pragma once
// A throw-away certificate authority and a server certificate signed by it, made in code
// for HTTPS tests on the loopback address.

#include <filesystem>
#include <string>

namespace testsupport {

struct TestCertificates {
    std::filesystem::path caCert;      // PEM: the authority a client must trust
    std::filesystem::path serverCert;  // PEM: the server's certificate, signed by the authority
    std::filesystem::path serverKey;   // PEM: the server's private key
};

// Writes ca.pem, server.pem and server-key.pem into the folder. subjectAltName uses the
// OpenSSL config syntax ("IP:127.0.0.1,DNS:localhost"). Throws std::runtime_error on failure.
TestCertificates MakeTestCertificates(const std::filesystem::path& folder,
                                      const std::string& subjectAltName = "IP:127.0.0.1,DNS:localhost");

}  // namespace testsupport
