/*
 * Checks the Md5 class against fixed hex digests, feeding each message whole through DigestOf and
 * also in many piece sizes, so block buffering and padding must give one answer whatever the
 * split. Messages come from literal strings, from Pattern's non-uniform bytes, or from repeated
 * 1000-byte runs. The order of calls is Update any number of times, then HexDigest. Once HexDigest
 * has been called, later calls return the same text even if more bytes were fed.
 */
#include "system/Md5.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// A fresh Md5 on every call, so no bytes or padding state carry over from one case to the next.
std::string DigestOf(const std::string& message) {
  Md5 md5;
  md5.Update(message);
  return md5.HexDigest();
}

// Bytes (i * 7 + 3) mod 256: a message that is not all one byte.
std::string Pattern(size_t length) {
  std::string bytes(length, '\0');
  // The & 0xFF keeps the low byte. For example, index 40 gives 283, which is stored as 27, so the
  // bytes cycle without being constant.
  for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>((i * 7 + 3) & 0xFF);
  return bytes;
}

TEST(Md5Test, Rfc1321TestSuite) {
  const struct {
    const char* message;
    const char* digest;
  } kCases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(DigestOf(c.message), c.digest);
  }
}

// Lengths where the padding needs one block or spills into a second one
// (digests from Python's hashlib).
TEST(Md5Test, LengthsAroundThePaddingBoundary) {
  // MD5 appends one 0x80 byte and an 8-byte length. So 55 bytes fill exactly one 64-byte block (55
  // + 1 + 8), while 56 bytes force a second block. The same edge appears again at 119 and 120 for
  // two and three blocks.
  const struct {
    size_t length;
    const char* digest;
  } kCases[] = {
      {55, "52c0e574e1198de5fe3f8f11440dcb1b"},  {56, "46c9907fc908ee68b1e7b8e71286a518"},
      {63, "a62f6d59e837867693f042f5b8f5a236"},  {64, "7160b8fb5e9e4023d549c3971fbaeead"},
      {119, "e84905d4214f4d1ca56c2cdcc152b143"}, {120, "e3eb5a6c8669ea01a8c185b8abc8a5dc"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.length);
    EXPECT_EQ(DigestOf(Pattern(c.length)), c.digest);
  }
}

TEST(Md5Test, PiecesAcrossBlockBoundariesGiveTheWholeMessagesDigest) {
  const std::string message = Pattern(300);
  const std::string whole = DigestOf(message);
  // The sizes straddle the padding edge (55, 56), the block edge (63 to 65, 127, 128) and the
  // message end. With 299, the last piece is a single byte.
  for (size_t piece : {1, 3, 55, 56, 63, 64, 65, 127, 128, 200, 299}) {
    SCOPED_TRACE(piece);
    Md5 md5;
    for (size_t at = 0; at < message.size(); at += piece)
      md5.Update(message.data() + at, std::min(piece, message.size() - at));
    EXPECT_EQ(md5.HexDigest(), whole);
  }
  // Empty pieces in between change nothing.
  Md5 md5;
  md5.Update(message.data(), 10);
  md5.Update(message.data() + 10, 0);
  md5.Update(message.data() + 10, message.size() - 10);
  EXPECT_EQ(md5.HexDigest(), whole);
}

TEST(Md5Test, MillionAsFedInPieces) {
  const std::string thousand(1000, 'a');
  Md5 md5;
  // 1000 pieces of 1000 'a' bytes make one million bytes, so the running length must add up
  // correctly over many thousands of blocks.
  for (int i = 0; i < 1000; ++i) md5.Update(thousand);
  EXPECT_EQ(md5.HexDigest(), "7707d6ae4e027c70eea2a935c2296f21");
}

TEST(Md5Test, TextWithZeroBytesCountsEveryByte) {
  // The explicit length 3 keeps the zero byte. Built from the literal alone, the string would stop
  // at 'a'.
  EXPECT_EQ(DigestOf(std::string("a\0b", 3)), "70350f6027bce3713f6b76473084309b");
}

TEST(Md5Test, DigestCompletesOnceAndStaysTheSame) {
  Md5 md5;
  md5.Update("abc");
  const std::string first = md5.HexDigest();
  EXPECT_EQ(first, "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(md5.HexDigest(), first);
  // Bytes fed after completion cannot change a digest already handed out.
  md5.Update("more");
  // The Update after HexDigest must not reopen or extend the finished digest.
  EXPECT_EQ(md5.HexDigest(), first);
}

}  // namespace
