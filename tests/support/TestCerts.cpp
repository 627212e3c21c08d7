/*
 * Builds a self-signed authority and a server certificate in memory with OpenSSL, then writes them
 * as PEM files. The authority is finished first, because the server certificate takes its issuer
 * name, key identifier and signature from it. Check turns a failed step into an exception, and the
 * smart pointers free what was made up to then.
 */
#include "tests/support/TestCerts.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace testsupport {

namespace {

// OpenSSL objects must go back through their own free functions, so unique_ptr gets a deleter for
// each kind.
struct KeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CertFree {
    void operator()(X509* x) const { X509_free(x); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

void Check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("test certificates: ") + what);
}

Key NewKey() {
    Key key(EVP_EC_gen("P-256"));
    Check(key != nullptr, "key generation");
    return key;
}

// The context tells OpenSSL whose keys to use for values such as "hash" and "keyid:always". The
// authority passes itself as both certificate and issuer.
void AddExtension(X509* cert, X509* issuer, int nid, const std::string& value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    Check(ext != nullptr, "extension");
    const bool added = X509_add_ext(cert, ext, -1) == 1;
    // X509_add_ext stores a copy, so this one is freed either way, and before Check can throw.
    X509_EXTENSION_free(ext);
    Check(added, "adding an extension");
}

// The fields every certificate here shares; extensions are added before signing.
Cert NewCert(EVP_PKEY* key, const char* commonName, long serial, X509* issuer) {
    Cert cert(X509_new());
    Check(cert != nullptr, "certificate");
    X509* x = cert.get();
    // X.509 versions count from zero: 2 means version 3, the one that allows extensions.
    Check(X509_set_version(x, 2) == 1, "version");
    Check(ASN1_INTEGER_set(X509_get_serialNumber(x), serial) == 1, "serial");
    // Starting an hour in the past tolerates a small clock difference; the end is 7 * 24 * 3600 =
    // 604800 seconds ahead.
    Check(X509_gmtime_adj(X509_getm_notBefore(x), -3600) != nullptr, "validity");
    Check(X509_gmtime_adj(X509_getm_notAfter(x), 7L * 24 * 3600) != nullptr, "validity");
    Check(X509_set_pubkey(x, key) == 1, "public key");
    X509_NAME* name = X509_get_subject_name(x);
    Check(X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName),
                                     -1, -1, 0) == 1,
          "name");
    // Without an issuer the certificate names itself, as a self-signed one must.
    Check(X509_set_issuer_name(x, issuer ? X509_get_subject_name(issuer) : name) == 1, "issuer");
    return cert;
}

void WritePem(const std::filesystem::path& path, X509* cert, EVP_PKEY* key) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    Check(f != nullptr, "opening a file");
    bool ok = cert ? PEM_write_X509(f, cert) == 1
                   : PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    // fclose stands first so that the file is closed even after a failed write; it also reports
    // buffered bytes that could not be flushed.
    ok = std::fclose(f) == 0 && ok;
    Check(ok, "writing a file");
}

}  // namespace

TestCertificates MakeTestCertificates(const std::filesystem::path& folder, const std::string& subjectAltName) {
    Key caKey = NewKey();
    Cert ca = NewCert(caKey.get(), "Zepporine test authority", 1, nullptr);
    AddExtension(ca.get(), ca.get(), NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(ca.get(), ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
    AddExtension(ca.get(), ca.get(), NID_subject_key_identifier, "hash");
    // The signature covers the extensions, so it has to come after the last of them.
    Check(X509_sign(ca.get(), caKey.get(), EVP_sha256()) > 0, "signing");

    Key serverKey = NewKey();
    Cert server = NewCert(serverKey.get(), "Zepporine test server", 2, ca.get());
    AddExtension(server.get(), ca.get(), NID_basic_constraints, "critical,CA:FALSE");
    AddExtension(server.get(), ca.get(), NID_key_usage, "critical,digitalSignature,keyEncipherment");
    AddExtension(server.get(), ca.get(), NID_ext_key_usage, "serverAuth");
    AddExtension(server.get(), ca.get(), NID_subject_alt_name, subjectAltName);
    AddExtension(server.get(), ca.get(), NID_subject_key_identifier, "hash");
    // Copied from the authority's subject key identifier, which must therefore already be in
    // place.
    AddExtension(server.get(), ca.get(), NID_authority_key_identifier, "keyid:always");
    // Signed with the authority's key, not the server's own. That key is not written to disk and
    // is freed on return.
    Check(X509_sign(server.get(), caKey.get(), EVP_sha256()) > 0, "signing");

    TestCertificates out;
    out.caCert = folder / "ca.pem";
    out.serverCert = folder / "server.pem";
    out.serverKey = folder / "server-key.pem";
    WritePem(out.caCert, ca.get(), nullptr);
    WritePem(out.serverCert, server.get(), nullptr);
    WritePem(out.serverKey, nullptr, serverKey.get());
    return out;
}

}  // namespace testsupport
