// The channel fields of the installer's file name as the statistics events
// and the install record carry them: narrow text in code page 936.
#pragma once

#include <string>

struct ChannelFields {
  std::string setup;  // the stem, letter case unchanged
  std::string pos;    // second "_" field of the lower-cased stem, or "empty"
  std::string bdvid;  // third "_" field of the lower-cased stem, or "empty"
};

// SplitChannelStem's fields, each converted to code page 936.
ChannelFields ChannelFieldsFromStem(const std::wstring& stem);
