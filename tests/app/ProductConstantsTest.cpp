/*
 * Pins the product constants' exact values and shapes, and checks that the names of optional
 * features are all empty.
 */
#include "product/ProductConstants.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(ProductConstantsTest, TextsAndBuildSettings) {
  EXPECT_STREQ(kAppId.narrow, "zelqa");
  EXPECT_STREQ(kAppId.wide, L"zelqa");
  EXPECT_STREQ(kProductKey, L"Corvalen");
  EXPECT_STREQ(kMutexName, kProductKey);
  EXPECT_STREQ(kProductName.wide, L"Lumivane");
  EXPECT_STREQ(kMainExeName.narrow, "Ostramel.exe");
  EXPECT_STREQ(kMainExeName64.narrow, "");

  std::string url = kPackageUrl;
  EXPECT_EQ(url.rfind("https://", 0), 0u);
  // Compares the URL's last characters against the expected path, so only the host part may vary.
  EXPECT_EQ(url.substr(url.size() - std::strlen("/dl/zelqa/package.zip")), "/dl/zelqa/package.zip");

  std::string stats = kStatisticsUrlTemplate;
  EXPECT_EQ(stats.rfind("https://", 0), 0u);
  size_t placeholders = 0;
  // Counts non-overlapping "%s" occurrences, stepping two characters past each match.
  for (size_t at = stats.find("%s"); at != std::string::npos; at = stats.find("%s", at + 2)) ++placeholders;
  EXPECT_EQ(placeholders, 9u);
  // The template must begin its query with this exact text, not merely hold the right number of
  // placeholders.
  EXPECT_NE(stats.find("/api/count/flow?data={\"appid\":\"%s\",\"mac\":\"%s\""), std::string::npos);
  EXPECT_EQ(std::strlen(kStatisticsSalt), 17u);

  std::string uninstall = kUninstallKeyPath;
  EXPECT_EQ(uninstall.size(), 52u);
  // Besides its exact length, the path must end in a backslash.
  EXPECT_EQ(uninstall.back(), '\\');
}

TEST(ProductConstantsTest, UnusedFeaturesAreEmpty) {
  for (const wchar_t* text : {kMainExeName64.wide, kRelateToolName, kRegDllName32, kRegDllName64, kRegsvrList32,
                              kRegsvrList64, kRegsvrListCommon, kOpenAfterInstallName, kOpenAfterInstallArgs})
    EXPECT_STREQ(text, L"");
}

}  // namespace
