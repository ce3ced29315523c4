#pragma once
// What Qt's X platform makes of a key press: the key and modifiers of the
// QKeyEvent it would send, worked out from the keyboard's map (as X's
// keyboard extension describes it, read through xkbcommon as Qt reads it)
// and the press's key code and state. For the places that read keys from
// X's own events, where Qt's reading comes too late.

#include <QKeyCombination>

#include <cstdint>
#include <optional>

struct xkb_keymap;

namespace qx {

// The key of a press of `keycode` with X's `state` (the modifier bits and,
// in bits 13 and 14, the layout group, as an X key event carries them):
// the symbol of that group and shift level, AltGr and the locks counted;
// with Ctrl, a key whose symbol is no Latin-1 one reads as the Latin symbol
// of the first other layout that has one there, where no key of an earlier
// layout gives that symbol. Shift, Ctrl, Alt (Mod1), Meta (Mod4) and AltGr
// (Mod5, Qt's group switch) as held, and Qt's keypad mark for a key of the
// keypad. nullopt where the key has no symbol or Qt no key for it.
std::optional<QKeyCombination> keyOfPress(xkb_keymap* keymap, std::uint32_t keycode, std::uint16_t state);

}  // namespace qx
