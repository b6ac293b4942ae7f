#pragma once
// The program's values in the settings store: the user's settings, the main
// window's placement and the lesson a second start hands over.
//
// Each function opens the store itself unless it is given one.

#include <QRect>
#include <QString>

#include "app/placement.h"
#include "app/settings.h"
#include "common/status.h"

class CSettingsStore;

// The stored settings over the defaults: a flag reads as set only when its
// number is exactly 1; "mode" must equal one of the mode names exactly (case
// counts) and be at most 49 characters, else it reads as Normal; "tipnum" is
// taken as stored; "largeChars" must equal a style's name exactly, else it
// reads as Kai. Missing values keep their defaults.
Settings ReadSettings(const CSettingsStore& store);
Settings ReadSettings();

// Writes "mode" (only for a valid mode code), the flags as 0 or 1, "tipnum"
// and "largeChars", in that order. A kUnwritable error, with nothing written,
// when the store cannot be written.
Status WriteSettings(CSettingsStore& store, const Settings& settings);
Status WriteSettings(const Settings& settings);

// The mode code of a stored "mode" text (Normal for any text that is not a
// mode name).
DrillMode ModeFromText(const QString& text);

// The saved placement of the main window; each missing value takes its
// default from the work area's size (DefaultPlacement).
Placement LoadPlacement(const CSettingsStore& store, const QRect& workArea);
Placement LoadPlacement();

// Stores the main window's rectangle (frame included, screen pixels) as
// "left", "top", width as "right" and height as "bottom". Nothing is stored
// when the store cannot be written.
void SavePlacement(CSettingsStore& store, const QRect& window);
void SavePlacement(const QRect& window);

// The work-area rule for the main window's rectangle (see FitToWorkArea).
QRect FitWindowToWorkArea(const QRect& window, const QRect& workArea);

// The lesson a second start hands to the running copy ("ToOpen"). It stays
// stored after it was read.
void StoreToOpen(CSettingsStore& store, const QString& path);
QString ReadToOpen(const CSettingsStore& store);
