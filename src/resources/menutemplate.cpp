/*
 * Lays out menu 102 as constexpr arrays, one per popup, plus a popup array that names them in
 * menu-bar order. MainMenuTemplate returns a span over that array, valid for the whole run because
 * all of it has static storage.
 */
#include "resources/menutemplate.h"

#include <array>

namespace {

// Command 0 with empty text marks a separator; every popup reuses this one item.
constexpr MenuItemTemplate kSeparator{0, u""};

constexpr std::array kFileItems = {
    MenuItemTemplate{40001, u"&Open..."},
    MenuItemTemplate{40002, u"&Multi-Open..."},
    kSeparator,
    MenuItemTemplate{40003, u"E&xit"},
};

constexpr std::array kEditItems = {
    MenuItemTemplate{40011, u"Copy &Meaning"},
    MenuItemTemplate{40010, u"Copy &Reading"},
    MenuItemTemplate{40009, u"Copy &Hanzi"},
};

constexpr std::array kOptionsItems = {
    MenuItemTemplate{40004, u"&Restart"},
    kSeparator,
    MenuItemTemplate{40005, u"&Preferences..."},
};

constexpr std::array kHelpItems = {
    MenuItemTemplate{40006, u"&Contents"},
    kSeparator,
    MenuItemTemplate{40007, u"&About..."},
};

constexpr std::array kPopups = {
    MenuPopupTemplate{u"&File", kFileItems},
    MenuPopupTemplate{u"&Edit", kEditItems},
    MenuPopupTemplate{u"&Options", kOptionsItems},
    MenuPopupTemplate{u"&Help", kHelpItems},
};

}  // namespace

std::span<const MenuPopupTemplate> MainMenuTemplate() {
    return kPopups;
}
