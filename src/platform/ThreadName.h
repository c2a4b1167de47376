#pragma once
// Names the calling thread, as `top -H`, a debugger and the benchmarks' per-thread figures show
// it. Linux keeps at most 15 characters; longer names are cut.
namespace qorw {

void NameThisThread(const char* name);

}  // namespace qorw
