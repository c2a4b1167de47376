#pragma once
// A compound document (the container of the binary office formats) holding one stream: a header,
// the stream's 512-byte sectors, one directory sector and the sector allocation table.
#include <string>
#include <string_view>
#include <vector>

namespace qorw::xls {

// Streams below this size would belong in the container's mini stream, which this writer does
// not build: callers pad their stream up to it.
constexpr size_t kMinStreamSize = 4096;

// Writes the file whose only stream, streamName (ASCII), is the chunks one after the other. The
// file is written beside path and moved over it when complete, so a failure leaves any earlier
// file whole. False with a message in error when the file cannot be written.
bool WriteCompoundFile(const std::string& path, const std::string& streamName,
                       const std::vector<std::string_view>& chunks, std::string* error);

}  // namespace qorw::xls
