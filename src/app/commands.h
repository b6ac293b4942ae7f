#pragma once
// The commands: every WM_COMMAND the drill window answers, one row each in
// the table of commands.cpp (ProgramCommands): its id, its menu item (text,
// popup, position, key, checkable), what it does and, when it changes, its
// state (greyed, checked, tool tip). The main window's menu bar is built from
// the table (BuildMenuBar), CVelmora::OnCommand runs the row of the command
// it gets (RunCommand), and the drill window shows the rows' states after
// every operation (ShowCommandStates). WM_COMMAND stays the carrier: a menu
// item sends its id to the main window, a button to the drill window.
//
// Adding a command: its id below, its row in commands.cpp (and a text in the
// string table when it shows one outside the menu).

#include <QString>
#include <span>
#include <string_view>

class CVelmora;
class QAction;
class QMenuBar;
class QWidget;

// The answer buttons' commands.
constexpr unsigned IDC_SHOW = 1001;
constexpr unsigned IDC_RIGHT = 1002;
constexpr unsigned IDC_WRONG = 1003;
constexpr unsigned IDC_RESTART = 1009;

// Help asked for by a dialog's Help button.
constexpr unsigned IDHELP = 9;
// The menu's commands.
constexpr unsigned IDM_OPEN = 40001;
constexpr unsigned IDM_MULTI_OPEN = 40002;
constexpr unsigned IDM_EXIT = 40003;
constexpr unsigned IDM_RESTART = 40004;
constexpr unsigned IDM_PREFERENCES = 40005;
constexpr unsigned IDM_HELP_CONTENTS = 40006;
constexpr unsigned IDM_ABOUT = 40007;
constexpr unsigned IDM_COPY_HANZI = 40009;
constexpr unsigned IDM_COPY_READING = 40010;
constexpr unsigned IDM_COPY_MEANING = 40011;
// Opens the lesson a second start stored as "ToOpen"; its number is also the
// single copy's hand-over command (app/singleinstance.h).
constexpr unsigned IDM_OPEN_HANDED_OVER = 40012;
// Hearing the reading and the hint after misses.
constexpr unsigned IDM_SAY_READING = 40013;
constexpr unsigned IDM_SHOW_NEXT_STROKE = 40014;
// The study plan's commands.
constexpr unsigned IDM_STUDY_DUE = 40015;
constexpr unsigned IDM_TAKE_BACK = 40016;
constexpr unsigned IDM_PRACTISE = 40017;
constexpr unsigned IDM_STATISTICS = 40018;

// The popups of the menu bar, in their order; kNone: not in the menu.
enum class MenuPopup { kNone, kFile, kEdit, kOptions, kHelp };

// How a command's menu item looks now.
struct CommandState {
    bool enabled = true;
    bool checked = false;  // for a checkable item
    QString toolTip{};     // shown over the item (why it is greyed, say); empty: none
};

struct Command {
    unsigned id = 0;
    // The menu item: its text ('&' marks the mnemonic), its popup and its
    // position there (items are sorted by it; no two alike in a popup), a
    // separator above it, its key (QKeySequence portable text such as
    // "Ctrl+R"; empty: none) and whether it has a check mark.
    std::u16string_view text{};
    MenuPopup popup = MenuPopup::kNone;
    int position = 0;
    bool separatorAbove = false;
    std::u16string_view key{};
    bool checkable = false;
    // What the command does to the drill window.
    void (*run)(CVelmora& drill) = nullptr;
    // Its state now; null: enabled, unchecked, no tool tip.
    CommandState (*state)(const CVelmora& drill) = nullptr;
};

// The program's commands.
std::span<const Command> ProgramCommands();

// The row of `id`; null when there is none.
const Command* FindCommand(std::span<const Command> commands, unsigned id);

// Runs the row of `id` on `drill`; false when there is none.
bool RunCommand(std::span<const Command> commands, unsigned id, CVelmora& drill);

// Adds the popups and items of `commands` to `menuBar`. Each item carries its
// id as data and, when triggered, sends it to `target` as WM_COMMAND.
void BuildMenuBar(QMenuBar* menuBar, std::span<const Command> commands, QWidget* target);

// Gives every item of `menuBar` (may be null) whose id has a state in
// `commands` that state for `drill`.
void ShowCommandStates(const QMenuBar* menuBar, std::span<const Command> commands,
                       const CVelmora& drill);

// The item of `menuBar` (searched through its popups) whose data is
// `commandId`; null when there is none or no menu bar.
QAction* FindMenuCommand(const QMenuBar* menuBar, unsigned commandId);
