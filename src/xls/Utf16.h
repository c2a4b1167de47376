#pragma once
#include <string>

namespace qorw::xls {

// UTF-16 of UTF-8 text; a byte that does not belong to a valid sequence becomes U+FFFD.
std::u16string Utf8ToUtf16(const std::string& utf8);

}  // namespace qorw::xls
