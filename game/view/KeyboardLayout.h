// The on-screen keyboard's keys: where each stands, how wide it is and which key lies beside it. The game's keyboard
// takes its keys from here and the media generator draws the picture "keyboard" from the same table.
#pragma once

enum class KeyType : int { Normal = 0, Backspace = 1, Return = 2, Space = 3 };

struct KeyLayout {
    char character;
    // Top-left corner on the screen, with the keyboard slid fully in.
    int x;
    int y;
    KeyType type;
    // The characters of the keys to the right, up, left and down.
    const char* neighbours;
};

constexpr char EraseCharacter = 0x08;
constexpr char FinishCharacter = 0x0A;
constexpr int KeyHeight = 28;

constexpr int keyWidth(KeyType type)
{
    switch (type) {
    case KeyType::Normal: return 28;
    case KeyType::Backspace: return 50;
    case KeyType::Return: return 73;
    case KeyType::Space: return 178;
    }
    return 0;
}

// In drawing order; lookups take the first match in this order.
constexpr KeyLayout KeyboardLayout[] = {
    {'Q', 12, 120, KeyType::Normal, "WQQA"},
    {'W', 42, 120, KeyType::Normal, "EWQS"},
    {'E', 72, 120, KeyType::Normal, "REWD"},
    {'R', 102, 120, KeyType::Normal, "TREF"},
    {'T', 132, 120, KeyType::Normal, "YTRG"},
    {'Y', 162, 120, KeyType::Normal, "UYTH"},
    {'U', 192, 120, KeyType::Normal, "IUYJ"},
    {'I', 222, 120, KeyType::Normal, "OIUK"},
    {'O', 252, 120, KeyType::Normal, "POIL"},
    {'P', 282, 120, KeyType::Normal, "PPOL"},
    {'A', 27, 150, KeyType::Normal, "SQAZ"},
    {'S', 57, 150, KeyType::Normal, "DWAX"},
    {'D', 87, 150, KeyType::Normal, "FESC"},
    {'F', 117, 150, KeyType::Normal, "GRDV"},
    {'G', 147, 150, KeyType::Normal, "HTFB"},
    {'H', 177, 150, KeyType::Normal, "JYGN"},
    {'J', 207, 150, KeyType::Normal, "KUHM"},
    {'K', 237, 150, KeyType::Normal, "LIJM"},
    {'L', 267, 150, KeyType::Normal, "LOK\x08"},
    {'Z', 42, 180, KeyType::Normal, "XAZ "},
    {'X', 72, 180, KeyType::Normal, "CSZ "},
    {'C', 102, 180, KeyType::Normal, "VDX "},
    {'V', 132, 180, KeyType::Normal, "BFC "},
    {'B', 162, 180, KeyType::Normal, "NGV "},
    {'N', 192, 180, KeyType::Normal, "MHB "},
    {'M', 222, 180, KeyType::Normal, "\x08JN\n"},
    {EraseCharacter, 252, 180, KeyType::Backspace, "\x08LM\n"},
    {FinishCharacter, 237, 210, KeyType::Return, "\n\x08 \n"},
    {' ', 57, 210, KeyType::Space, "\nBZ "},
};
