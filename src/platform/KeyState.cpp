/*
 * Each key has two atomic flags. Down follows SetDown; pressed is set only on an up-to-down change
 * and cleared by TakePressed's exchange, so repeated SetDown(true) calls while the key is held add
 * no press.
 */
#include "platform/KeyState.h"

#include <atomic>

namespace qorw::keys {

namespace {
constexpr int kCount = static_cast<int>(Key::Count);
std::atomic<bool> g_down[kCount];
std::atomic<bool> g_pressed[kCount];
int Index(Key k) { return static_cast<int>(k); }
}  // namespace

void SetDown(Key key, bool down) {
    const bool was = g_down[Index(key)].exchange(down);
    if (down && !was) g_pressed[Index(key)] = true;
}

bool IsDown(Key key) { return g_down[Index(key)].load(); }

bool TakePressed(Key key) { return g_pressed[Index(key)].exchange(false); }

void ReleaseAll() {
    for (std::atomic<bool>& down : g_down) down = false;
}

void Clear() {
    for (int i = 0; i < kCount; ++i) {
        g_down[i] = false;
        g_pressed[i] = false;
    }
}

}  // namespace qorw::keys
