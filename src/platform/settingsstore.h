#pragma once
// CSettingsStore: the program's settings key over QSettings.
//
// One INI file per user (organisation "TaldoruCHT", under $XDG_CONFIG_HOME),
// holding the values the program keeps under its key: numbers (DWORDs) as
// integers, texts as strings. Each store is one opening of the key; what is
// written reaches the file at Sync() or when the store is destroyed.

#include <QSettings>
#include <QString>
#include <cstdint>
#include <optional>

class CSettingsStore {
  public:
    CSettingsStore();

    // False when the settings file cannot be written (a read-only location).
    bool IsWritable() const;

    // A number; nullopt when the value is missing or is not a 32-bit number.
    std::optional<std::uint32_t> ReadDword(const QString& name) const;
    // A flag reads as set only when its number is exactly 1; nullopt when the
    // value is missing or not a number (the caller keeps its default).
    std::optional<bool> ReadFlag(const QString& name) const;
    // A text; nullopt when the value is missing.
    std::optional<QString> ReadString(const QString& name) const;

    void WriteDword(const QString& name, std::uint32_t value);
    // Written as the number 1 or 0.
    void WriteFlag(const QString& name, bool value);
    void WriteString(const QString& name, const QString& value);

    // Writes pending changes and takes in changes other processes made.
    bool Sync();

  private:
    QSettings settings_;
};
