// Trust decisions around a TLS connection that libcurl verifies against the
// Windows certificate store (CURLSSLOPT_NATIVE_CA).
//
// OpenSSL sees only the roots already in the ROOT store. Windows itself
// fetches a missing trusted root on demand while it builds a chain (its own
// TLS stack does), so on a fresh or rarely updated Windows a server whose
// root has not been fetched yet would fail every attempt while a browser on
// the same machine succeeds. After such a failure the client asks Windows
// to build the chain for the server's certificate and, if the ROOT store
// changed, tries once more. Verification stays on throughout: a certificate
// Windows does not trust still fails. Intermediates Windows holds in its
// "CA" store are offered to OpenSSL for chain building, never as anchors.
#pragma once

#include <curl/curl.h>

#include <functional>
#include <string>
#include <vector>

// What the verification of one connection saw.
struct TlsPeerRecord {
  std::vector<std::string> chain;  // the certificates the server sent, DER, its own first
  int verifyError = 0;             // OpenSSL's X509_V_ERR_* of the verification, 0 when it passed

  // The chain ended in a root the store does not hold.
  bool IssuerMissing() const;
};

class TlsTrust {
 public:
  // Builds a chain for the server's certificates (DER, its own first) the
  // way the system does, which may add a trusted root to the ROOT store.
  using ChainBuilder = std::function<void(const std::vector<std::string>& chain)>;

  // For CURLOPT_SSL_CTX_FUNCTION, with a TlsPeerRecord as CURLOPT_SSL_CTX_DATA:
  // adds the "CA" store's intermediates and records what verification saw.
  static CURLcode PrepareContext(CURL* curl, void* sslContext, void* record);

  // The system's chain building: CertGetCertificateChain for the chain.
  static void BuildChainWithWindows(const std::vector<std::string>& chain);

  // Certificates in the current user's view of the ROOT store.
  static size_t RootStoreCount();
};
