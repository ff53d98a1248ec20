/*
 * Splits the installer's file-name stem with SplitChannelStem and converts each field to code page
 * 936 for statistics and the install record.
 */
#include "window/ChannelFields.h"

#include "system/TextConvert.h"
#include "window/InstallContextRules.h"

ChannelFields ChannelFieldsFromStem(const std::wstring& stem) {
  const ChannelNames names = SplitChannelStem(stem);
  // Characters that code page 936 cannot represent become '?' in these fields.
  return ChannelFields{WideToAnsi(names.setup), WideToAnsi(names.pos), WideToAnsi(names.bdvid)};
}
