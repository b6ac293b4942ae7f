/*
 * Holds the table of every command the program answers, and the functions that build a menu bar
 * from it, run a row by id, and refresh the items' states. BuildMenuBar adds one QMenu for each
 * entry of kPopups that has rows, sorted by position. Each QAction stores its row's id as data
 * and, when triggered, sends that id as WM_COMMAND to a target. ShowCommandStates and
 * FindMenuCommand later walk the menus recursively and match actions back to rows through that
 * data. A static_assert checks at compile time that ids and item positions are unique.
 */
#include "app/commands.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>
#include <array>
#include <vector>

#include "app/aboutdialog.h"
#include "app/readingspeaker.h"
#include "app/velmora.h"
#include "resources/stringtable.h"
#include "window/message.h"

namespace {

using P = MenuPopup;

// Every command, menu items first, each popup's in its order.
constexpr std::array kCommands = {
    Command{.id = IDM_OPEN,
            .text = u"&Open...",
            .popup = P::kFile,
            .position = 10,
            .run = [](CVelmora& drill) { drill.OpenWithDialog(); }},
    Command{.id = IDM_MULTI_OPEN,
            .text = u"&Multi-Open...",
            .popup = P::kFile,
            .position = 20,
            .run = [](CVelmora& drill) { drill.MultiOpen(); }},
    Command{
        .id = IDM_STUDY_DUE,
        .text = u"Study &due cards",
        .popup = P::kFile,
        .position = 25,
        .key = u"Ctrl+D",
        .run = [](CVelmora& drill) { drill.StudyDueCards(); },
        .state =
            [](const CVelmora& drill) { return CommandState{.enabled = drill.HasStudyPlan()}; }},
    Command{.id = IDM_EXIT,
            .text = u"E&xit",
            .popup = P::kFile,
            .position = 30,
            .separatorAbove = true,
            .run = [](CVelmora& drill) { drill.CloseMainWindow(); }},
    Command{.id = IDM_COPY_MEANING,
            .text = u"Copy &Meaning",
            .popup = P::kEdit,
            .position = 10,
            .run = [](CVelmora& drill) { drill.CopyMeaning(); }},
    Command{.id = IDM_COPY_READING,
            .text = u"Copy &Reading",
            .popup = P::kEdit,
            .position = 20,
            .run = [](CVelmora& drill) { drill.CopyReading(); }},
    Command{.id = IDM_COPY_HANZI,
            .text = u"Copy &Hanzi",
            .popup = P::kEdit,
            .position = 30,
            .run = [](CVelmora& drill) { drill.CopyHanzi(); }},
    // The canvas's Undo takes back a stroke; this takes back an answer, on a
    // key of its own.
    Command{.id = IDM_TAKE_BACK,
            .text = u"&Take back the last answer",
            .popup = P::kEdit,
            .position = 35,
            .separatorAbove = true,
            .key = u"Ctrl+Backspace",
            .run = [](CVelmora& drill) { drill.TakeBackAnswer(); },
            .state =
                [](const CVelmora& drill) {
                    // Greyed unless the drill's view reports an answer to take back, which it does
                    // while an undo record is held.
                    return CommandState{.enabled = drill.Drill().View().canTakeBack};
                }},
    Command{.id = IDM_RESTART,
            .text = u"&Restart",
            .popup = P::kOptions,
            .position = 10,
            .run = [](CVelmora& drill) { drill.RestartLesson(); },
            .state =
                [](const CVelmora& drill) {
                    // The view enables Restart whenever a lesson is open, whatever the drill
                    // state.
                    return CommandState{.enabled = drill.Drill().View().restartMenuEnabled};
                }},
    Command{.id = IDM_SAY_READING,
            .text = u"&Say the reading",
            .popup = P::kOptions,
            .position = 12,
            .key = u"F5",
            .run = [](CVelmora& drill) { drill.SayReading(); },
            .state =
                [](const CVelmora& drill) {
                    // An available speaker gives the default state: enabled, unchecked and without
                    // a tool tip, which also clears a tool tip set earlier, because
                    // ShowCommandStates always writes the tool tip.
                    if (drill.Speaker().Available()) {
                        return CommandState{};
                    }
                    // Without speech the item is greyed, and its tool tip, loaded from the string
                    // table, says why.
                    return CommandState{.enabled = false,
                                        .toolTip = LoadString(StringId::kSpeechMissing)};
                }},
    Command{.id = IDM_SHOW_NEXT_STROKE,
            .text = u"Show the &next stroke",
            .popup = P::kOptions,
            .position = 14,
            .key = u"F6",
            .run = [](CVelmora& drill) { drill.ShowNextStroke(); }},
    Command{.id = IDM_PRACTISE,
            .text = u"Practise &only",
            .popup = P::kOptions,
            .position = 16,
            .checkable = true,
            .run = [](CVelmora& drill) { drill.TogglePractise(); },
            .state =
                [](const CVelmora& drill) {
                    // Usable only with a study plan; the check mark follows whether the drill is
                    // in practise.
                    return CommandState{.enabled = drill.HasStudyPlan(),
                                        .checked = drill.Drill().Practise()};
                }},
    Command{
        .id = IDM_STATISTICS,
        .text = u"S&tatistics",
        .popup = P::kOptions,
        .position = 18,
        .run = [](CVelmora& drill) { drill.ShowStatistics(); },
        .state =
            [](const CVelmora& drill) { return CommandState{.enabled = drill.HasStudyPlan()}; }},
    Command{.id = IDM_PREFERENCES,
            .text = u"&Preferences...",
            .popup = P::kOptions,
            .position = 20,
            .separatorAbove = true,
            .run = [](CVelmora& drill) { drill.EditPreferences(); }},
    Command{.id = IDM_HELP_CONTENTS,
            .text = u"&Contents",
            .popup = P::kHelp,
            .position = 10,
            .run = [](CVelmora& drill) { drill.OnHelp(); }},
    Command{.id = IDM_ABOUT,
            .text = u"&About...",
            .popup = P::kHelp,
            .position = 20,
            .separatorAbove = true,
            .run = [](CVelmora& drill) { RunAboutDialog(drill.GetWindow()); }},

    // Not in the menu: the buttons, a dialog's Help, the hand-over.
    Command{.id = IDC_SHOW, .run = [](CVelmora& drill) { drill.ShowAnswer(); }},
    Command{.id = IDC_RIGHT, .run = [](CVelmora& drill) { drill.AnswerRight(); }},
    Command{.id = IDC_WRONG, .run = [](CVelmora& drill) { drill.AnswerWrong(); }},
    Command{.id = IDC_RESTART, .run = [](CVelmora& drill) { drill.RestartLesson(); }},
    Command{.id = IDHELP, .run = [](CVelmora& drill) { drill.OnHelp(); }},
    Command{.id = IDM_OPEN_HANDED_OVER, .run = [](CVelmora& drill) { drill.OpenHandedOver(); }},
};

// Compares every pair of rows. No two may share an id, and no two menu items may share a position
// in one popup. Rows outside the menu (kNone) all keep position 0 and are exempt from the position
// test.
constexpr bool IdsAndPositionsUnique() {
    for (std::size_t i = 0; i < kCommands.size(); ++i) {
        for (std::size_t j = i + 1; j < kCommands.size(); ++j) {
            const Command& a = kCommands[i];
            const Command& b = kCommands[j];
            if (a.id == b.id ||
                (a.popup != P::kNone && a.popup == b.popup && a.position == b.position)) {
                return false;
            }
        }
    }
    return true;
}
// A new row that reuses an id or a position stops the build here.
static_assert(IdsAndPositionsUnique(), "two commands with one id, or two items in one place");

// Pairs a popup with its title; the order of kPopups is the order in which BuildMenuBar adds the
// menus to the bar.
struct PopupText {
    MenuPopup popup;
    std::u16string_view text;
};

constexpr std::array kPopups = {
    PopupText{P::kFile, u"&File"},
    PopupText{P::kEdit, u"&Edit"},
    PopupText{P::kOptions, u"&Options"},
    PopupText{P::kHelp, u"&Help"},
};

QString Text(std::u16string_view text) {
    // The length is passed explicitly, so the view needs no terminating null.
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// The command id an item carries; 0 for none.
unsigned CommandOf(const QAction* action) {
    bool ok = false;
    // Actions without numeric data, such as separators, fail the conversion and give 0, which
    // matches no row of the table.
    const unsigned id = action->data().toUInt(&ok);
    return ok ? id : 0;
}

// Calls `visit` for every item of `actions` and their popups.
template <typename Visit>
bool VisitActions(const QList<QAction*>& actions, const Visit& visit) {
    // Depth first: each action, then the actions of its submenu. A true from `visit` stops the
    // whole walk and is passed back up.
    for (QAction* action : actions) {
        if (visit(action)) {
            return true;
        }
        // A menu bar's own actions are its popups, so this step is what reaches the items.
        if (const QMenu* popup = action->menu()) {
            if (VisitActions(popup->actions(), visit)) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

std::span<const Command> ProgramCommands() {
    // The span views the constexpr array, which lives for the whole program.
    return kCommands;
}

const Command* FindCommand(std::span<const Command> commands, unsigned id) {
    // Linear search in table order. In the program's table the ids are unique by the
    // static_assert, so the first match is the only one.
    const auto found = std::find_if(commands.begin(), commands.end(),
                                    [id](const Command& command) { return command.id == id; });
    return found != commands.end() ? &*found : nullptr;
}

bool RunCommand(std::span<const Command> commands, unsigned id, CVelmora& drill) {
    const Command* command = FindCommand(commands, id);
    if (command == nullptr) {
        return false;
    }
    // A row without a run function still counts as handled: true comes back and nothing is done.
    if (command->run != nullptr) {
        command->run(drill);
    }
    return true;
}

void BuildMenuBar(QMenuBar* menuBar, std::span<const Command> commands, QWidget* target) {
    // Each popup collects its rows from the whole table; a popup with no rows adds no menu.
    for (const PopupText& popup : kPopups) {
        std::vector<const Command*> items;
        for (const Command& command : commands) {
            if (command.popup == popup.popup) {
                items.push_back(&command);
            }
        }
        if (items.empty()) {
            continue;
        }
        // stable_sort keeps table order for equal positions, though the static_assert rules those
        // out for the program's table.
        std::stable_sort(items.begin(), items.end(), [](const Command* a, const Command* b) {
            return a->position < b->position;
        });
        QMenu* menu = menuBar->addMenu(Text(popup.text));
        // QMenu hides its actions' tool tips by default, and the state tool tips, such as the
        // missing-speech notice, need them shown.
        menu->setToolTipsVisible(true);
        for (const Command* command : items) {
            if (command->separatorAbove) {
                menu->addSeparator();
            }
            QAction* action = menu->addAction(Text(command->text));
            // This data is how ShowCommandStates and FindMenuCommand find the row again later.
            action->setData(command->id);
            action->setCheckable(command->checkable);
            if (!command->key.empty()) {
                // PortableText reads the key in its English form, such as "Ctrl+Backspace",
                // whatever the user's language.
                action->setShortcut(QKeySequence(Text(command->key), QKeySequence::PortableText));
            }
            const unsigned id = command->id;
            // With `target` as the context object, Qt drops the connection when the target is
            // destroyed; the id is captured by value.
            QObject::connect(action, &QAction::triggered, target, [target, id] {
                // The item does not run the command itself. It sends the id in the low word of
                // wParam, so menu items and buttons go through the same command handling of the
                // target.
                SendMessage(target, WM_COMMAND, MAKEWPARAM(id, 0), 0);
            });
        }
    }
}

void ShowCommandStates(const QMenuBar* menuBar, std::span<const Command> commands,
                       const CVelmora& drill) {
    // A null menu bar is accepted and changes nothing.
    if (menuBar == nullptr) {
        return;
    }
    VisitActions(menuBar->actions(), [&](QAction* action) {
        // Items whose id matches no row, and rows without a state function, are left as they are.
        const Command* command = FindCommand(commands, CommandOf(action));
        if (command != nullptr && command->state != nullptr) {
            const CommandState state = command->state(drill);
            action->setEnabled(state.enabled);
            // Only checkable items take the checked flag; on a plain item it is ignored.
            if (action->isCheckable()) {
                action->setChecked(state.checked);
            }
            action->setToolTip(state.toolTip);
        }
        // False keeps the walk going, so every item is visited.
        return false;
    });
}

QAction* FindMenuCommand(const QMenuBar* menuBar, unsigned commandId) {
    QAction* found = nullptr;
    // Id 0 is refused because CommandOf gives 0 for actions without an id, and searching for it
    // would match a separator.
    if (menuBar != nullptr && commandId != 0) {
        VisitActions(menuBar->actions(), [&](QAction* action) {
            if (CommandOf(action) == commandId) {
                found = action;
            }
            // Returning true once found stops the walk at the first match.
            return found != nullptr;
        });
    }
    return found;
}
