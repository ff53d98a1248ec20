// MD5 message digest (RFC 1321) with hexadecimal output. Used for the
// install identifier and the statistics sign, where the digest is a checksum
// agreed with the server, not a security measure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class Md5 {
 public:
  // Starts an empty message.
  Md5();

  // Appends `size` bytes at `data` to the message. Feeding after the first
  // HexDigest() has no effect: the digest is already complete.
  void Update(const void* data, size_t size);
  // Appends the bytes of `text`, without a terminating zero.
  void Update(const std::string& text);

  // Completes the digest on the first call; every call returns the same 32
  // lower-case hexadecimal characters.
  std::string HexDigest();

 private:
  void ProcessBlock(const uint8_t* block);

  uint32_t state_[4];
  uint64_t bitLength_ = 0;
  uint8_t buffer_[64] = {};
  size_t buffered_ = 0;
  uint8_t digest_[16] = {};
  bool finished_ = false;
};
