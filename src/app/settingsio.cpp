/*
 * Maps Settings, the window placement and ToOpen to named values in CSettingsStore. Reading starts
 * from the defaults, replaces only the values the store holds, and turns out-of-range ones into a
 * fixed choice. Writing checks IsWritable first and reports Sync's result. Mode and style are
 * stored as their LoadString display names, so reading compares against the same names. Overloads
 * without a store open one for the call.
 */
#include "app/settingsio.h"

#include <algorithm>

#include "platform/metrics.h"
#include "platform/settingsstore.h"
#include "resources/dialogtemplates.h"
#include "resources/stringtable.h"

namespace {

// The key shared by StoreToOpen and ReadToOpen.
const QString kToOpen = QStringLiteral("ToOpen");

QString Name(const char* name) {
    return QString::fromLatin1(name);
}

// Turns position and size into edges: a rectangle at (10, 20) of 300 by 200 gives right 310 and
// bottom 220.
ScreenRect ToScreenRect(const QRect& r) {
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

}  // namespace

DrillMode ModeFromText(const QString& text) {
    // The length test comes first, so a text of 50 or more characters reads as Normal without
    // comparing; a text matching no name, such as one in other case, also reads as Normal.
    if (static_cast<std::size_t>(text.size()) > kModeTextMaxLength) {
        return DrillMode::kNormal;
    }
    for (int index = 0; index < kModeCount; ++index) {
        if (text == LoadString(ModeNameString(ModeAt(index)))) {
            return ModeAt(index);
        }
    }
    return DrillMode::kNormal;
}

// Each value is applied only when the store returns one; Settings() supplies the rest.
Settings ReadSettings(const CSettingsStore& store) {
    Settings settings;
    if (const auto mode = store.ReadString(Name(kModeValueName))) {
        settings.mode = ModeFromText(*mode);
    }
    for (const SettingsFlag& flag : kSettingsFlags) {
        if (const auto value = store.ReadFlag(Name(flag.name))) {
            settings.*flag.field = *value;
        }
    }
    if (const auto tip = store.ReadDword(Name(kTipNumberValueName))) {
        settings.tipNumber = *tip;
    }
    if (const auto order = store.ReadString(Name(kStrokeOrderValueName))) {
        // An unrecognised name becomes kByLessonType.
        settings.strokeOrder = ParseStrokeOrderSetting(order->toStdString())
                                   .value_or(StrokeOrderSetting::kByLessonType);
    }
    if (const auto say = store.ReadFlag(Name(kSayReadingValueName))) {
        settings.sayReading = *say;
    }
    if (const auto hint = store.ReadDword(Name(kHintAfterValueName))) {
        // Capped before the cast, so a stored 4294967295 becomes kMostHintAfter, not a negative
        // int.
        settings.hintAfter = static_cast<int>(std::min<std::uint32_t>(*hint, kMostHintAfter));
    }
    // Only Ming's name changes the style; any other text, Kai's included, leaves kKai.
    if (const auto style = store.ReadString(Name(kLargeCharactersValueName));
        style && *style == LoadString(LargeCharactersNameString(LargeCharacters::kMing))) {
        settings.largeCharacters = LargeCharacters::kMing;
    }
    return settings;
}

Settings ReadSettings() {
    const CSettingsStore store;
    return ReadSettings(store);
}

// After the IsWritable check no single write is checked; Sync alone decides the result.
Status WriteSettings(CSettingsStore& store, const Settings& settings) {
    const Status unwritable =
        Status::Error(ErrorKind::kUnwritable, "the settings cannot be written");
    if (!store.IsWritable()) {
        return unwritable;
    }
    // A code outside the four writes no "mode", so an earlier stored value stays.
    if (IsMode(settings.mode)) {
        store.WriteString(Name(kModeValueName), LoadString(ModeNameString(settings.mode)));
    }
    for (const SettingsFlag& flag : kSettingsFlags) {
        store.WriteFlag(Name(flag.name), settings.*flag.field);
    }
    store.WriteDword(Name(kTipNumberValueName), settings.tipNumber);
    store.WriteString(Name(kStrokeOrderValueName),
                      QString::fromLatin1(StrokeOrderSettingName(settings.strokeOrder)));
    store.WriteFlag(Name(kSayReadingValueName), settings.sayReading);
    // Clamped to 0 .. kMostHintAfter, so a negative value is stored as 0.
    store.WriteDword(Name(kHintAfterValueName),
                     static_cast<std::uint32_t>(std::clamp(settings.hintAfter, 0, kMostHintAfter)));
    store.WriteString(Name(kLargeCharactersValueName),
                      LoadString(LargeCharactersNameString(settings.largeCharacters)));
    return store.Sync() ? Status() : unwritable;
}

Status WriteSettings(const Settings& settings) {
    CSettingsStore store;
    return WriteSettings(store, settings);
}

Placement LoadPlacement(const CSettingsStore& store, const QRect& workArea) {
    const Placement defaults = DefaultPlacement(workArea.width(), workArea.height());
    // Values are DWORDs; negative positions come back through the 32-bit wrap.
    const auto read = [&store](const char* name, int fallback) {
        const auto value = store.ReadDword(Name(name));
        // Example: a stored 4294967286 reads back as -10.
        return value ? static_cast<int>(static_cast<std::int32_t>(*value)) : fallback;
    };
    // "right" and "bottom" hold width and height, as SavePlacement writes them.
    return {read("left", defaults.x), read("top", defaults.y), read("right", defaults.width),
            read("bottom", defaults.height)};
}

Placement LoadPlacement() {
    const CSettingsStore store;
    return LoadPlacement(store, GetWorkArea());
}

void SavePlacement(CSettingsStore& store, const QRect& window) {
    if (!store.IsWritable()) {
        return;
    }
    const ScreenRect r = ToScreenRect(window);
    store.WriteDword(QStringLiteral("left"), static_cast<std::uint32_t>(r.left));
    store.WriteDword(QStringLiteral("top"), static_cast<std::uint32_t>(r.top));
    // Size, not edges, goes under these names; negative left and top are stored through the
    // unsigned wrap LoadPlacement undoes.
    store.WriteDword(QStringLiteral("right"), static_cast<std::uint32_t>(r.right - r.left));
    store.WriteDword(QStringLiteral("bottom"), static_cast<std::uint32_t>(r.bottom - r.top));
    store.Sync();
}

void SavePlacement(const QRect& window) {
    CSettingsStore store;
    SavePlacement(store, window);
}

QRect FitWindowToWorkArea(const QRect& window, const QRect& workArea) {
    const ScreenRect fitted = FitToWorkArea(ToScreenRect(window), ToScreenRect(workArea));
    return QRect(fitted.left, fitted.top, fitted.right - fitted.left, fitted.bottom - fitted.top);
}

// Synced at once, so the value is in the store before HandOver sends its message.
void StoreToOpen(CSettingsStore& store, const QString& path) {
    store.WriteString(kToOpen, path);
    store.Sync();
}

// An absent value reads as empty; reading does not remove it.
QString ReadToOpen(const CSettingsStore& store) {
    return store.ReadString(kToOpen).value_or(QString());
}
