#include "active/LitWords.h"

namespace qorw {

std::atomic<uint32_t> g_litWords[5];

}  // namespace qorw
