// The static libcurl build: HTTPS with verification against the Windows
// certificate store, c-ares behind CURLOPT_DNS_SERVERS.
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "net/CurlGlobalInit.h"
#include "net/CurlHandles.h"

namespace {

// Empty when the port variable is unset; SetUp uses that to skip.
std::string ServerUrl(const char* portVariable, const std::string& path) {
  const char* port = std::getenv(portVariable);
  if (!port) return {};
  return "https://127.0.0.1:" + std::string(port) + path;
}

// A libcurl write callback. Returning the full count keeps the transfer going; a shorter count
// makes libcurl stop with an error.
size_t Append(char* data, size_t size, size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

// One GET with peer and host-name checks. CURLSSLOPT_NATIVE_CA has OpenSSL trust the Windows
// certificate store instead of a bundle file.
CURLcode Get(const std::string& url, std::string* body, long* status) {
  CurlEasy curl(curl_easy_init());
  if (!curl) return CURLE_FAILED_INIT;
  curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(curl.get(), CURLOPT_SSL_OPTIONS, static_cast<long>(CURLSSLOPT_NATIVE_CA));
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, &Append);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, body);
  curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, 30L);
  CURLcode rc = curl_easy_perform(curl.get());
  // The status is read even when the transfer fails; libcurl gives 0 when no response came.
  curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, status);
  return rc;
}

class CurlTlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Global set-up must come before any handle is made. A failed ASSERT here ends the test before
    // its body runs.
    ASSERT_EQ(EnsureCurlGlobalInit(), CURLE_OK);
    if (ServerUrl("LUMIVANE_TEST_TRUSTED_PORT", "/").empty()) GTEST_SKIP() << "no test server (run through scripts/test.sh)";
  }
};

TEST_F(CurlTlsTest, BuildHasOpenSslAndAsyncResolver) {
  const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
  ASSERT_NE(info, nullptr);
  EXPECT_NE(info->features & CURL_VERSION_SSL, 0);
  // Asynchronous resolving together with a non-null c-ares version shows that c-ares is built in.
  EXPECT_NE(info->features & CURL_VERSION_ASYNCHDNS, 0);
  EXPECT_NE(info->ares, nullptr);
  EXPECT_NE(std::string(info->ssl_version).find("OpenSSL/3"), std::string::npos) << info->ssl_version;
}

TEST_F(CurlTlsTest, VerifiedGetSucceedsAgainstTheTrustedServer) {
  std::string body;
  long status = 0;
  ASSERT_EQ(Get(ServerUrl("LUMIVANE_TEST_TRUSTED_PORT", "/hello"), &body, &status), CURLE_OK);
  EXPECT_EQ(status, 200);
  EXPECT_EQ(body, "hello from the test server\n");
}

TEST_F(CurlTlsTest, UntrustedOrWrongHostCertificatesFail) {
  struct Case {
    const char* portVariable;
    const char* what;
  } cases[] = {
      {"LUMIVANE_TEST_UNTRUSTED_PORT", "certificate from an unknown CA"},
      {"LUMIVANE_TEST_WRONGHOST_PORT", "certificate for another host"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string body;
    long status = 0;
    CURLcode rc = Get(ServerUrl(c.portVariable, "/hello"), &body, &status);
    // Both failures come from the handshake, so no body data arrives.
    EXPECT_EQ(rc, CURLE_PEER_FAILED_VERIFICATION) << curl_easy_strerror(rc);
    EXPECT_TRUE(body.empty());
  }
}

TEST_F(CurlTlsTest, DnsServersOptionIsAccepted) {
  CurlEasy curl(curl_easy_init());
  ASSERT_TRUE(curl);
  // Only acceptance is checked: libcurl refuses this option when built without c-ares, and no
  // lookup is made.
  EXPECT_EQ(curl_easy_setopt(curl.get(), CURLOPT_DNS_SERVERS, "8.8.8.8,114.114.114.114"), CURLE_OK);
}

}  // namespace
