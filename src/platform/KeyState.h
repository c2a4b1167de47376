#pragma once
// Process-wide table of held keys, fed by the console's event filter and asked by the loops
// that watch a running series. "Pressed" is the edge since the last question, so one press
// gives one stop request however many loops look at it.
namespace qorw {

enum class Key { Escape, Space, Return, F12, Count };

namespace keys {
void SetDown(Key key, bool down);
bool IsDown(Key key);
// True once for every press since the previous call for that key.
bool TakePressed(Key key);
// Lets go of every held key; presses not yet taken stay. For the moments the table cannot follow
// the keyboard: a release that goes to another program never reaches it.
void ReleaseAll();
// Forgets every press and every held key (a new run starts clean).
void Clear();
}  // namespace keys

}  // namespace qorw
