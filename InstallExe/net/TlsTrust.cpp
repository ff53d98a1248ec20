#include "net/TlsTrust.h"

#include <winsock2.h>
#include <windows.h>
#include <wincrypt.h>

#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include "base/ScopedGeneric.h"

namespace {

// A certificate store of the system or in memory.
struct CertStoreTraits {
  static HCERTSTORE InvalidValue() { return nullptr; }
  static bool IsValid(HCERTSTORE store) { return store != nullptr; }
  static void Free(HCERTSTORE store) { CertCloseStore(store, 0); }
};
using ScopedStore = nbase::ScopedGeneric<HCERTSTORE, CertStoreTraits>;

// A certificate context the program created (not one a store enumeration
// hands out, which the next enumeration call frees).
struct CertificateTraits {
  static const CERT_CONTEXT* InvalidValue() { return nullptr; }
  static bool IsValid(const CERT_CONTEXT* certificate) { return certificate != nullptr; }
  static void Free(const CERT_CONTEXT* certificate) { CertFreeCertificateContext(certificate); }
};
using ScopedCertificate = nbase::ScopedGeneric<const CERT_CONTEXT*, CertificateTraits>;

// A chain the system built.
struct CertificateChainTraits {
  static const CERT_CHAIN_CONTEXT* InvalidValue() { return nullptr; }
  static bool IsValid(const CERT_CHAIN_CONTEXT* chain) { return chain != nullptr; }
  static void Free(const CERT_CHAIN_CONTEXT* chain) { CertFreeCertificateChain(chain); }
};
using ScopedCertificateChain = nbase::ScopedGeneric<const CERT_CHAIN_CONTEXT*, CertificateChainTraits>;

// OpenSSL's decoded certificate.
struct X509Traits {
  static X509* InvalidValue() { return nullptr; }
  static bool IsValid(X509* certificate) { return certificate != nullptr; }
  static void Free(X509* certificate) { X509_free(certificate); }
};
using ScopedX509 = nbase::ScopedGeneric<X509*, X509Traits>;

// Offers the "CA" store's intermediates to OpenSSL's chain building. A
// self-issued certificate there is skipped: in the X509 store it would be
// trusted as a root, which only the ROOT store may decide.
void AddWindowsIntermediates(X509_STORE* store) {
  ScopedStore ca(CertOpenSystemStoreW(0, L"CA"));
  if (!ca || !store) return;
  const CERT_CONTEXT* certificate = nullptr;
  while ((certificate = CertEnumCertificatesInStore(ca.get(), certificate)) != nullptr) {
    const unsigned char* der = certificate->pbCertEncoded;
    ScopedX509 x509(d2i_X509(nullptr, &der, static_cast<long>(certificate->cbCertEncoded)));
    if (!x509 || X509_check_issued(x509.get(), x509.get()) == X509_V_OK) continue;
    X509_STORE_add_cert(store, x509.get());  // a duplicate is refused, harmlessly
  }
}

// Verifies as OpenSSL would, keeping what the server sent and the outcome.
int VerifyAndRecord(X509_STORE_CTX* context, void* argument) {
  auto* record = static_cast<TlsPeerRecord*>(argument);
  record->chain.clear();
  if (STACK_OF(X509)* sent = X509_STORE_CTX_get0_untrusted(context)) {
    for (int i = 0; i < sk_X509_num(sent); ++i) {
      X509* certificate = sk_X509_value(sent, i);
      const int size = i2d_X509(certificate, nullptr);
      if (size <= 0) continue;
      std::string der(static_cast<size_t>(size), '\0');
      auto* out = reinterpret_cast<unsigned char*>(&der[0]);
      i2d_X509(certificate, &out);
      record->chain.push_back(std::move(der));
    }
  }
  const int verified = X509_verify_cert(context);
  record->verifyError = verified == 1 ? 0 : X509_STORE_CTX_get_error(context);
  return verified;
}

}  // namespace

bool TlsPeerRecord::IssuerMissing() const {
  return !chain.empty() && (verifyError == X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT ||
                            verifyError == X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY ||
                            verifyError == X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN);
}

CURLcode TlsTrust::PrepareContext(CURL*, void* sslContext, void* record) {
  auto* context = static_cast<SSL_CTX*>(sslContext);
  AddWindowsIntermediates(SSL_CTX_get_cert_store(context));
  SSL_CTX_set_cert_verify_callback(context, &VerifyAndRecord, record);
  return CURLE_OK;
}

void TlsTrust::BuildChainWithWindows(const std::vector<std::string>& chain) {
  if (chain.empty()) return;
  ScopedCertificate leaf(CertCreateCertificateContext(X509_ASN_ENCODING | PKCS_7_ASN_ENCODING,
                                                      reinterpret_cast<const BYTE*>(chain[0].data()),
                                                      static_cast<DWORD>(chain[0].size())));
  if (!leaf) return;
  ScopedStore sent(CertOpenStore(CERT_STORE_PROV_MEMORY, 0, 0, 0, nullptr));
  for (size_t i = 1; sent && i < chain.size(); ++i) {
    CertAddEncodedCertificateToStore(sent.get(), X509_ASN_ENCODING, reinterpret_cast<const BYTE*>(chain[i].data()),
                                     static_cast<DWORD>(chain[i].size()), CERT_STORE_ADD_USE_EXISTING, nullptr);
  }
  CERT_CHAIN_PARA parameters = {};
  parameters.cbSize = sizeof(parameters);
  const CERT_CHAIN_CONTEXT* built = nullptr;
  // Only the side effect matters: Windows fetches a missing trusted root.
  if (CertGetCertificateChain(nullptr, leaf.get(), nullptr, sent.get(), &parameters, 0, nullptr, &built)) {
    ScopedCertificateChain release(built);
  }
}

size_t TlsTrust::RootStoreCount() {
  ScopedStore root(CertOpenSystemStoreW(0, L"ROOT"));
  if (!root) return 0;
  size_t count = 0;
  const CERT_CONTEXT* certificate = nullptr;
  while ((certificate = CertEnumCertificatesInStore(root.get(), certificate)) != nullptr) ++count;
  return count;
}
