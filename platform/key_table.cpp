/*
 * Maps between set-1 scan codes, USB HID usages and display names from one static table. lookup()
 * builds reverse indexes once, on first use, and every query reads them. Scan codes index arrays
 * of 256, and usages index arrays of kUsbLimit. Codes out of range or without a row give 0 or an
 * empty name.
 */
#include "platform/key_table.h"

#include <array>

namespace vk::platform {

namespace {

// Scan code, USB usage, name. Scan codes increase down the table; extra rows at the end give
// second USB codes for keys that some keyboards report differently (ISO hash key, mute).
constexpr KeyEntry kKeys[] = {
    {0x01, 41, "Esc"},        {0x02, 30, "1"},           {0x03, 31, "2"},
    {0x04, 32, "3"},          {0x05, 33, "4"},           {0x06, 34, "5"},
    {0x07, 35, "6"},          {0x08, 36, "7"},           {0x09, 37, "8"},
    {0x0A, 38, "9"},          {0x0B, 39, "0"},           {0x0C, 45, "-"},
    {0x0D, 46, "="},          {0x0E, 42, "Backspace"},   {0x0F, 43, "Tab"},
    {0x10, 20, "Q"},          {0x11, 26, "W"},           {0x12, 8, "E"},
    {0x13, 21, "R"},          {0x14, 23, "T"},           {0x15, 28, "Y"},
    {0x16, 24, "U"},          {0x17, 12, "I"},           {0x18, 18, "O"},
    {0x19, 19, "P"},          {0x1A, 47, "["},           {0x1B, 48, "]"},
    {0x1C, 40, "Enter"},      {0x1D, 224, "Left Ctrl"},  {0x1E, 4, "A"},
    {0x1F, 22, "S"},          {0x20, 7, "D"},            {0x21, 9, "F"},
    {0x22, 10, "G"},          {0x23, 11, "H"},           {0x24, 13, "J"},
    {0x25, 14, "K"},          {0x26, 15, "L"},           {0x27, 51, ";"},
    {0x28, 52, "'"},          {0x29, 53, "`"},           {0x2A, 225, "Left Shift"},
    {0x2B, 49, "\\"},         {0x2C, 29, "Z"},           {0x2D, 27, "X"},
    {0x2E, 6, "C"},           {0x2F, 25, "V"},           {0x30, 5, "B"},
    {0x31, 17, "N"},          {0x32, 16, "M"},           {0x33, 54, ","},
    {0x34, 55, "."},          {0x35, 56, "/"},           {0x36, 229, "Right Shift"},
    {0x37, 85, "Num *"},      {0x38, 226, "Left Alt"},   {0x39, 44, "Space"},
    {0x3A, 57, "Caps Lock"},  {0x3B, 58, "F1"},          {0x3C, 59, "F2"},
    {0x3D, 60, "F3"},         {0x3E, 61, "F4"},          {0x3F, 62, "F5"},
    {0x40, 63, "F6"},         {0x41, 64, "F7"},          {0x42, 65, "F8"},
    {0x43, 66, "F9"},         {0x44, 67, "F10"},         {0x45, 83, "Num Lock"},
    {0x46, 71, "Scroll Lock"}, {0x47, 95, "Num 7"},      {0x48, 96, "Num 8"},
    {0x49, 97, "Num 9"},      {0x4A, 86, "Num -"},       {0x4B, 92, "Num 4"},
    {0x4C, 93, "Num 5"},      {0x4D, 94, "Num 6"},       {0x4E, 87, "Num +"},
    {0x4F, 89, "Num 1"},      {0x50, 90, "Num 2"},       {0x51, 91, "Num 3"},
    {0x52, 98, "Num 0"},      {0x53, 99, "Num Del"},     {0x56, 100, "OEM 102"},
    {0x57, 68, "F11"},        {0x58, 69, "F12"},         {0x64, 104, "F13"},
    {0x65, 105, "F14"},       {0x66, 106, "F15"},        {0x70, 136, "Kana"},
    {0x73, 135, "ABNT C1"},   {0x79, 138, "Convert"},    {0x7B, 139, "No Convert"},
    {0x7D, 137, "Yen"},       {0x8D, 103, "Num ="},      {0x90, 259, "Prev Track"},
    {0x94, 145, "Kanji"},     {0x95, 120, "Stop"},       {0x99, 258, "Next Track"},
    {0x9C, 88, "Num Enter"},  {0x9D, 228, "Right Ctrl"}, {0xA0, 127, "Mute"},
    {0xA1, 266, "Calculator"}, {0xA2, 261, "Play/Pause"}, {0xA4, 260, "Media Stop"},
    {0xAE, 129, "Volume -"},  {0xB0, 128, "Volume +"},   {0xB2, 269, "Web Home"},
    {0xB3, 133, "Num ,"},     {0xB5, 84, "Num /"},       {0xB7, 70, "Prnt Scrn"},
    {0xB8, 230, "Right Alt"}, {0xC5, 72, "Pause"},       {0xC7, 74, "Home"},
    {0xC8, 82, "Up Arrow"},   {0xC9, 75, "Page Up"},     {0xCB, 80, "Left Arrow"},
    {0xCD, 79, "Right Arrow"}, {0xCF, 77, "End"},        {0xD0, 81, "Down Arrow"},
    {0xD1, 78, "Page Down"},  {0xD2, 73, "Insert"},      {0xD3, 76, "Delete"},
    {0xDB, 227, "Left Windows"}, {0xDC, 231, "Right Windows"}, {0xDD, 101, "Application"},
    {0xDE, 102, "Power"},     {0xDF, 282, "Sleep"},      {0xE5, 268, "Web Search"},
    {0xE6, 274, "Web Favorites"}, {0xE7, 273, "Web Refresh"}, {0xE8, 272, "Web Stop"},
    {0xE9, 271, "Web Forward"}, {0xEA, 270, "Web Back"}, {0xEB, 267, "My Computer"},
    {0xEC, 265, "Mail"},      {0xED, 263, "Media Select"},
    // Second USB codes: the ISO key left of Enter reads as backslash; the consumer-page mute.
    {0x2B, 50, "\\"},         {0xA0, 262, "Mute"},
};

// Bound of the usage index: lookup() writes scanOf[k.usbCode] without a check, so every usbCode in
// kKeys must stay below it.
constexpr int kUsbLimit = 512;  // SDL_NUM_SCANCODES

// Reverse indexes over kKeys, in which a zero or null slot means no key.
struct Lookup {
  std::array<std::uint16_t, 256> usbOf{};
  std::array<std::uint8_t, kUsbLimit> scanOf{};
  // Null where no row names the scan code; scanCodeName turns that into "".
  std::array<const char*, 256> nameOf{};
};

const Lookup& lookup() {
  // A function-local static, so it is built once on the first call, with thread-safe
  // initialisation, and shared by later calls.
  static const Lookup table = [] {
    Lookup l;
    for (const KeyEntry& k : kKeys) {
      // The first row wins for a scan code: the appended rows for 0x2B and 0xA0 leave the first
      // usage and name in place, so usbCodeForScanCode(0x2B) stays 49.
      if (l.usbOf[k.scanCode] == 0) l.usbOf[k.scanCode] = k.usbCode;
      if (l.nameOf[k.scanCode] == nullptr) l.nameOf[k.scanCode] = k.name;
      // Every usage maps back, so both 49 and 50 read as scan code 0x2B, and both mute usages read
      // as 0xA0.
      l.scanOf[k.usbCode] = k.scanCode;
    }
    return l;
  }();
  return table;
}

}  // namespace

// The span includes the appended second-usage rows, so a scan code can occur twice in it.
std::span<const KeyEntry> keyTable() { return kKeys; }

int usbCodeForScanCode(int scanCode) {
  // Zero and anything outside 1..255 give 0 instead of indexing past the array.
  if (scanCode <= 0 || scanCode > 255) return 0;
  return lookup().usbOf[static_cast<std::size_t>(scanCode)];
}

int scanCodeForUsbCode(int usbCode) {
  // Usage 0 and usages out of range give 0; a usage in range with no row also reads 0 from the
  // zeroed array.
  if (usbCode <= 0 || usbCode >= kUsbLimit) return 0;
  return lookup().scanOf[static_cast<std::size_t>(usbCode)];
}

const char* scanCodeName(int scanCode) {
  if (scanCode <= 0 || scanCode > 255) return "";
  const char* name = lookup().nameOf[static_cast<std::size_t>(scanCode)];
  // Never null, so a caller can print the result directly.
  return name != nullptr ? name : "";
}

}  // namespace vk::platform
