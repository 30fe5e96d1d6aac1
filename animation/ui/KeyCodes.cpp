/*
 * Turns key symbols, Qt keys and Qt key events into the Windows key codes the elements use, and
 * turns key codes back into key symbols. Letters, digits, pad digits and function keys are worked
 * out from ranges. Every other key is searched for in kKeys, and a symbol not found there gives 0.
 * A Qt key first becomes a key symbol through KeySymOfQtKey and is then coded by KeyCodeOfKeySym.
 * For a key event on X11 the server's unshifted symbol of the pressed key decides, and Qt's key is
 * used only when that gives nothing.
 */
#include "animation/ui/KeyCodes.h"

#include <QKeyEvent>
#include <Qt>

#include <X11/keysym.h>

namespace velix::anx {

namespace {

// One table row; a symbol or a code may occur in several rows.
struct TKeyPair {
  uint32_t Sym;
  int32_t Code;
};

// One table for every key: where several symbols give one code, the first is the unshifted
// symbol of the main key (the key-state element looks the key up by it).
constexpr TKeyPair kKeys[] = {
    {XK_BackSpace, 8},     {XK_Tab, 9},           {XK_ISO_Left_Tab, 9},  {XK_KP_Begin, 12},     {XK_Clear, 12},
    {XK_Return, 13},       {XK_KP_Enter, 13},     {XK_Shift_L, 16},      {XK_Shift_R, 16},      {XK_Control_L, 17},
    {XK_Control_R, 17},    {XK_Alt_L, 18},        {XK_Alt_R, 18},        {XK_ISO_Level3_Shift, 18},
    {XK_Pause, 19},        {XK_Caps_Lock, 20},    {XK_Escape, 27},       {XK_space, 32},        {XK_KP_Space, 32},
    {XK_Prior, 33},        {XK_KP_Prior, 33},     {XK_Next, 34},         {XK_KP_Next, 34},      {XK_End, 35},
    {XK_KP_End, 35},       {XK_Home, 36},         {XK_KP_Home, 36},      {XK_Left, 37},         {XK_KP_Left, 37},
    {XK_Up, 38},           {XK_KP_Up, 38},        {XK_Right, 39},        {XK_KP_Right, 39},     {XK_Down, 40},
    {XK_KP_Down, 40},      {XK_Print, 44},        {XK_Insert, 45},       {XK_KP_Insert, 45},    {XK_Delete, 46},
    {XK_KP_Delete, 46},    {XK_Super_L, 91},      {XK_Super_R, 92},      {XK_Menu, 93},
    {XK_KP_Multiply, 106}, {XK_KP_Add, 107},      {XK_KP_Subtract, 109}, {XK_KP_Decimal, 110},  {XK_KP_Separator, 110},
    {XK_KP_Divide, 111},   {XK_Num_Lock, 144},    {XK_Scroll_Lock, 145},
    // The punctuation keys: a German layout's symbols first, then those of the US layout on the
    // same keys (the codes belong to the keys).
    {XK_udiaeresis, 186},  {XK_Udiaeresis, 186},  {XK_semicolon, 186},   {XK_plus, 187},        {XK_equal, 187},
    {XK_comma, 188},       {XK_minus, 189},       {XK_period, 190},      {XK_numbersign, 191},  {XK_slash, 191},
    {XK_odiaeresis, 192},  {XK_Odiaeresis, 192},  {XK_grave, 192},       {XK_dead_grave, 192},  {XK_ssharp, 219},
    {XK_bracketleft, 219}, {XK_dead_circumflex, 220}, {XK_asciicircum, 220}, {XK_backslash, 220},
    {XK_dead_acute, 221},  {XK_acute, 221},       {XK_bracketright, 221}, {XK_adiaeresis, 222}, {XK_Adiaeresis, 222},
    {XK_apostrophe, 222},  {XK_less, 226},        {XK_greater, 226},
};

}  // namespace

int32_t KeyCodeOfKeySym(uint32_t sym) {
  // Both cases share the capital's code: XK_c and XK_C both give 'A' + 2, which is 67.
  if (sym >= XK_a && sym <= XK_z) return 'A' + static_cast<int32_t>(sym - XK_a);
  if (sym >= XK_A && sym <= XK_Z) return 'A' + static_cast<int32_t>(sym - XK_A);
  if (sym >= XK_0 && sym <= XK_9) return '0' + static_cast<int32_t>(sym - XK_0);
  // Pad digits apart from the main digits: XK_KP_3 gives 96 + 3 = 99, while the main key's '3'
  // gives 51.
  if (sym >= XK_KP_0 && sym <= XK_KP_9) return 96 + static_cast<int32_t>(sym - XK_KP_0);
  // XK_F1..XK_F24 give 112..135; F5 is 112 + 4 = 116.
  if (sym >= XK_F1 && sym <= XK_F24) return 112 + static_cast<int32_t>(sym - XK_F1);
  // Linear search; the first matching row decides, and no match gives 0.
  for (const TKeyPair& k : kKeys)
    if (k.Sym == sym) return k.Code;
  return 0;
}

uint32_t KeySymOfKeyCode(int32_t code) {
  // Letters go back to the lower-case symbol, the unshifted one.
  if (code >= 'A' && code <= 'Z') return XK_a + static_cast<uint32_t>(code - 'A');
  if (code >= '0' && code <= '9') return XK_0 + static_cast<uint32_t>(code - '0');
  if (code >= 96 && code <= 105) return XK_KP_0 + static_cast<uint32_t>(code - 96);
  if (code >= 112 && code <= 135) return XK_F1 + static_cast<uint32_t>(code - 112);
  // A code shared by several rows gives its first row's symbol, so 186 gives XK_udiaeresis.
  for (const TKeyPair& k : kKeys)
    if (k.Code == code) return k.Sym;
  return 0;
}

// Every symbol numbered from the pad's space to its equals sign counts as a pad symbol.
bool IsKeypadKeySym(uint32_t sym) { return sym >= XK_KP_Space && sym <= XK_KP_Equal; }

namespace {

// The key symbol of a Qt key as its unshifted key gives it (Qt names a Latin-1 key by its
// character, which is the key symbol's number; letters by their capital).
uint32_t KeySymOfQtKey(int key, bool keypad) {
  // Only pad keys that Qt names by a character are taken here. Others, such as the pad's Home
  // without Num Lock, fall through to the main keys' symbols and so to the same codes.
  if (keypad) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return XK_KP_0 + static_cast<uint32_t>(key - Qt::Key_0);
    switch (key) {
      case Qt::Key_Asterisk: return XK_KP_Multiply;
      case Qt::Key_Plus: return XK_KP_Add;
      case Qt::Key_Minus: return XK_KP_Subtract;
      case Qt::Key_Period:
      // Both decimal separators give the pad's decimal key, 110.
      case Qt::Key_Comma: return XK_KP_Decimal;
      case Qt::Key_Slash: return XK_KP_Divide;
      case Qt::Key_Enter: return XK_KP_Enter;
      default: break;
    }
  }
  // Qt::Key_A equals XK_A, so a letter arrives as its capital and codes as 65 for A.
  if (key >= Qt::Key_Space && key <= Qt::Key_ydiaeresis) return static_cast<uint32_t>(key);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return XK_F1 + static_cast<uint32_t>(key - Qt::Key_F1);
  struct TQtPair {
    int Qt;
    uint32_t Sym;
  };
  // Backtab maps to Tab, so Shift+Tab keeps code 9. Key_Enter reaches this table only off the pad
  // and becomes Return, 13.
  static constexpr TQtPair kQt[] = {
      {Qt::Key_Backspace, XK_BackSpace}, {Qt::Key_Tab, XK_Tab},          {Qt::Key_Backtab, XK_Tab},
      {Qt::Key_Clear, XK_Clear},         {Qt::Key_Return, XK_Return},    {Qt::Key_Enter, XK_Return},
      {Qt::Key_Shift, XK_Shift_L},       {Qt::Key_Control, XK_Control_L}, {Qt::Key_Alt, XK_Alt_L},
      {Qt::Key_AltGr, XK_ISO_Level3_Shift}, {Qt::Key_Pause, XK_Pause},   {Qt::Key_CapsLock, XK_Caps_Lock},
      {Qt::Key_Escape, XK_Escape},       {Qt::Key_PageUp, XK_Prior},     {Qt::Key_PageDown, XK_Next},
      {Qt::Key_End, XK_End},             {Qt::Key_Home, XK_Home},        {Qt::Key_Left, XK_Left},
      {Qt::Key_Up, XK_Up},               {Qt::Key_Right, XK_Right},      {Qt::Key_Down, XK_Down},
      {Qt::Key_Print, XK_Print},         {Qt::Key_Insert, XK_Insert},    {Qt::Key_Delete, XK_Delete},
      {Qt::Key_Meta, XK_Super_L},        {Qt::Key_Menu, XK_Menu},        {Qt::Key_NumLock, XK_Num_Lock},
      {Qt::Key_ScrollLock, XK_Scroll_Lock}, {Qt::Key_Dead_Circumflex, XK_dead_circumflex},
      {Qt::Key_Dead_Acute, XK_dead_acute},
  };
  for (const TQtPair& p : kQt)
    if (p.Qt == key) return p.Sym;
  // A key in no range or row gives 0, which KeyCodeOfKeySym also codes as 0.
  return 0;
}

}  // namespace

int32_t WindowsKeyCode(int qtKey, bool keypad) { return KeyCodeOfKeySym(KeySymOfQtKey(qtKey, keypad)); }

int32_t WindowsKeyCode(const QKeyEvent& e) {
  // On X11 the event names its key (the server's keycode) and the symbol it produced.
  if (const uint32_t keycode = e.nativeScanCode(); keycode != 0) {
    const uint32_t produced = e.nativeVirtualKey();
    // A pad symbol is kept as produced, so with Num Lock off the pad's 7 codes as Home, 36.
    if (IsKeypadKeySym(produced)) return KeyCodeOfKeySym(produced);
    // Bits 13 and 14 of the native modifier state select the layout group, 0..3.
    const int group = static_cast<int>((e.nativeModifiers() >> 13) & 3);
    // Level 0 is the unshifted symbol, so Shift, AltGr and Caps Lock leave the code unchanged. A 0
    // from the server falls through to Qt's key.
    if (const uint32_t unshifted = X11KeySymOfKey(keycode, group, 0); unshifted != 0) return KeyCodeOfKeySym(unshifted);
  }
  return WindowsKeyCode(e.key(), e.modifiers().testFlag(Qt::KeypadModifier));
}

}  // namespace velix::anx
