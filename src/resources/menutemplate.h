#pragma once
// Menu 102, the main window's menu: its popups with their texts ('&' marks
// the mnemonic) and command ids, in order. The main window builds its menu
// bar from it (app/mainwindow.h).

#include <span>
#include <string_view>

constexpr int IDR_MAIN_MENU = 102;

// One item of a popup; command 0 is a separator.
struct MenuItemTemplate {
    unsigned command;
    std::u16string_view text;
};

struct MenuPopupTemplate {
    std::u16string_view text;
    std::span<const MenuItemTemplate> items;
};

// The popups of menu 102: File, Edit, Options, Help.
std::span<const MenuPopupTemplate> MainMenuTemplate();
