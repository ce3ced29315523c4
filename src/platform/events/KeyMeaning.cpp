#include "KeyMeaning.h"

#include <QChar>

#include <xkbcommon/xkbcommon-keysyms.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <memory>

namespace qx {

namespace {

struct StateFree {
    void operator()(xkb_state* state) const { xkb_state_unref(state); }
};
using State = std::unique_ptr<xkb_state, StateFree>;

// X's modifier bits of a key event, each the real modifier of that name.
constexpr struct {
    std::uint16_t bit;
    const char* name;
} kRealModifiers[] = {
    {1U << 0, XKB_MOD_NAME_SHIFT}, {1U << 1, XKB_MOD_NAME_CAPS}, {1U << 2, XKB_MOD_NAME_CTRL},
    {1U << 3, "Mod1"},             {1U << 4, "Mod2"},            {1U << 5, "Mod3"},
    {1U << 6, "Mod4"},             {1U << 7, "Mod5"},
};
static_assert(std::size(kRealModifiers) == 8, "X has eight modifier bits");

// The modifiers Qt reports, by X's bit: Alt on Mod1, the Windows key (Meta)
// on Mod4 and AltGr on Mod5, where the system's layouts put them.
constexpr struct {
    std::uint16_t bit;
    Qt::KeyboardModifier modifier;
} kQtModifiers[] = {
    {1U << 0, Qt::ShiftModifier}, {1U << 2, Qt::ControlModifier},     {1U << 3, Qt::AltModifier},
    {1U << 6, Qt::MetaModifier},  {1U << 7, Qt::GroupSwitchModifier},
};

// The keys Qt names by a symbol outside Latin-1 that the program may meet
// while it reads keys from X (a shortcut's key, the keys of a box); the
// keypad's digits, F1 to F35 and other symbols come from their ranges and
// their characters.
constexpr struct {
    xkb_keysym_t keysym;
    Qt::Key key;
} kNamedKeys[] = {
    {XKB_KEY_BackSpace, Qt::Key_Backspace},
    {XKB_KEY_Tab, Qt::Key_Tab},
    {XKB_KEY_Return, Qt::Key_Return},
    {XKB_KEY_Pause, Qt::Key_Pause},
    {XKB_KEY_Escape, Qt::Key_Escape},
    {XKB_KEY_Home, Qt::Key_Home},
    {XKB_KEY_Left, Qt::Key_Left},
    {XKB_KEY_Up, Qt::Key_Up},
    {XKB_KEY_Right, Qt::Key_Right},
    {XKB_KEY_Down, Qt::Key_Down},
    // 10
    {XKB_KEY_Prior, Qt::Key_PageUp},
    {XKB_KEY_Next, Qt::Key_PageDown},
    {XKB_KEY_End, Qt::Key_End},
    {XKB_KEY_Insert, Qt::Key_Insert},
    {XKB_KEY_Menu, Qt::Key_Menu},
    {XKB_KEY_KP_Space, Qt::Key_Space},
    {XKB_KEY_KP_Tab, Qt::Key_Tab},
    {XKB_KEY_KP_Enter, Qt::Key_Enter},
    {XKB_KEY_KP_Home, Qt::Key_Home},
    {XKB_KEY_KP_Left, Qt::Key_Left},
    // 20
    {XKB_KEY_KP_Up, Qt::Key_Up},
    {XKB_KEY_KP_Right, Qt::Key_Right},
    {XKB_KEY_KP_Down, Qt::Key_Down},
    {XKB_KEY_KP_Prior, Qt::Key_PageUp},
    {XKB_KEY_KP_Next, Qt::Key_PageDown},
    {XKB_KEY_KP_End, Qt::Key_End},
    {XKB_KEY_KP_Begin, Qt::Key_Clear},
    {XKB_KEY_KP_Insert, Qt::Key_Insert},
    {XKB_KEY_KP_Delete, Qt::Key_Delete},
    {XKB_KEY_KP_Equal, Qt::Key_Equal},
    // 30
    {XKB_KEY_KP_Multiply, Qt::Key_Asterisk},
    {XKB_KEY_KP_Add, Qt::Key_Plus},
    {XKB_KEY_KP_Separator, Qt::Key_Comma},
    {XKB_KEY_KP_Subtract, Qt::Key_Minus},
    {XKB_KEY_KP_Decimal, Qt::Key_Period},
    {XKB_KEY_KP_Divide, Qt::Key_Slash},
    {XKB_KEY_ISO_Left_Tab, Qt::Key_Backtab},
    {XKB_KEY_Delete, Qt::Key_Delete},
};
static_assert(std::size(kNamedKeys) == 38);

bool isLatin1(xkb_keysym_t keysym)
{
    return keysym >= 0x20 && keysym <= 0xff;
}

// The Latin symbol the key gives in the first other layout that has one
// at the shift level held, unless a key of an earlier layout gives that
// symbol too (where the user would look for the letter there).
xkb_keysym_t latinKeysym(xkb_keymap* keymap, xkb_state* state, xkb_keycode_t keycode)
{
    const xkb_layout_index_t current = xkb_state_key_get_layout(state, keycode);
    const xkb_layout_index_t layouts = xkb_keymap_num_layouts_for_key(keymap, keycode);
    xkb_keysym_t found = XKB_KEY_NoSymbol;
    xkb_layout_index_t foundIn = 0;
    for (xkb_layout_index_t layout = 0; layout < layouts && found == XKB_KEY_NoSymbol; ++layout) {
        const xkb_keysym_t* syms = nullptr;
        if (layout != current
            && xkb_keymap_key_get_syms_by_level(keymap, keycode, layout,
                                                xkb_state_key_get_level(state, keycode, layout), &syms)
                   == 1
            && isLatin1(syms[0])) {
            found = syms[0];
            foundIn = layout;
        }
    }
    if (found == XKB_KEY_NoSymbol) {
        return found;
    }
    const State query(xkb_state_new(keymap));
    const xkb_mod_mask_t latched = xkb_state_serialize_mods(state, XKB_STATE_MODS_LATCHED);
    const xkb_mod_mask_t locked = xkb_state_serialize_mods(state, XKB_STATE_MODS_LOCKED);
    for (xkb_layout_index_t earlier = 0; earlier < foundIn; ++earlier) {
        xkb_state_update_mask(query.get(), 0, latched, locked, 0, 0, earlier);
        for (xkb_keycode_t code = xkb_keymap_min_keycode(keymap); code <= xkb_keymap_max_keycode(keymap); ++code) {
            if (xkb_state_key_get_one_sym(query.get(), code) == found) {
                return XKB_KEY_NoSymbol;
            }
        }
    }
    return found;
}

// Qt's key for the symbol: a named key, a keypad digit or function key by
// its range, a Latin-1 symbol by its upper case (Qt's keys are the upper
// case letters), any other by its character in upper case (a digit of any
// script as that digit).
std::optional<Qt::Key> qtKeyOf(xkb_keysym_t keysym)
{
    if (keysym >= XKB_KEY_F1 && keysym <= XKB_KEY_F35) {
        return Qt::Key(Qt::Key_F1 + int(keysym - XKB_KEY_F1));
    }
    if (keysym >= XKB_KEY_KP_0 && keysym <= XKB_KEY_KP_9) {
        return Qt::Key(Qt::Key_0 + int(keysym - XKB_KEY_KP_0));
    }
    if (isLatin1(keysym)) {
        const xkb_keysym_t upper = xkb_keysym_to_upper(keysym);
        // µ and ÿ have their upper case outside Latin-1: Qt names them as they are.
        return Qt::Key(isLatin1(upper) ? upper : keysym);
    }
    const auto* named = std::find_if(std::begin(kNamedKeys), std::end(kNamedKeys),
                                     [keysym](const auto& row) { return row.keysym == keysym; });
    if (named != std::end(kNamedKeys)) {
        return named->key;
    }
    const char32_t character = xkb_keysym_to_utf32(keysym);
    if (character == 0 || character < 0x20 || (character >= 0x7f && character < 0xa0)) {
        return std::nullopt;
    }
    if (QChar::isDigit(character)) {
        return Qt::Key(Qt::Key_0 + QChar::digitValue(character));
    }
    return Qt::Key(QChar::toUpper(character));
}

}  // namespace

std::optional<QKeyCombination> keyOfPress(xkb_keymap* keymap, std::uint32_t keycode, std::uint16_t state)
{
    if (keymap == nullptr) {
        return std::nullopt;
    }
    const State xkbState(xkb_state_new(keymap));
    if (!xkbState) {
        return std::nullopt;
    }
    xkb_mod_mask_t held = 0;
    for (const auto& real : kRealModifiers) {
        const xkb_mod_index_t index = xkb_keymap_mod_get_index(keymap, real.name);
        if ((state & real.bit) != 0 && index != XKB_MOD_INVALID) {
            held |= xkb_mod_mask_t(1) << index;
        }
    }
    constexpr int kGroupShift = 13;
    constexpr std::uint16_t kGroupBits = 3;
    xkb_state_update_mask(xkbState.get(), held, 0, 0, 0, 0, xkb_layout_index_t((state >> kGroupShift) & kGroupBits));
    Qt::KeyboardModifiers modifiers;
    for (const auto& qt : kQtModifiers) {
        modifiers.setFlag(qt.modifier, (state & qt.bit) != 0);
    }
    xkb_keysym_t keysym = xkb_state_key_get_one_sym(xkbState.get(), keycode);
    if (keysym == XKB_KEY_NoSymbol) {
        return std::nullopt;
    }
    if (keysym >= XKB_KEY_KP_Space && keysym <= XKB_KEY_KP_9) {
        modifiers |= Qt::KeypadModifier;
    }
    if (modifiers.testFlag(Qt::ControlModifier) && !isLatin1(keysym)) {
        const xkb_keysym_t latin = latinKeysym(keymap, xkbState.get(), keycode);
        if (latin != XKB_KEY_NoSymbol) {
            keysym = latin;
        }
    }
    const std::optional<Qt::Key> key = qtKeyOf(keysym);
    if (!key.has_value()) {
        return std::nullopt;
    }
    return QKeyCombination(modifiers, *key);
}

}  // namespace qx
