/*
 * Reads and writes named values in the per-user native settings of the program's organisation.
 * Numbers are stored as integers but read back through their text form, so a value edited by hand
 * still parses. Each read reports a missing or unusable value as nullopt instead of a default,
 * leaving the fallback to the caller.
 */
#include "platform/settingsstore.h"

#include <QVariant>

CSettingsStore::CSettingsStore()
    : settings_(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("TaldoruCHT")) {}

bool CSettingsStore::IsWritable() const {
    return settings_.isWritable();
}

std::optional<std::uint32_t> CSettingsStore::ReadDword(const QString& name) const {
    const QVariant value = settings_.value(name);
    if (!value.isValid()) {
        return std::nullopt;
    }
    bool ok = false;
    // Parsing the text in base 10 accepts "42" and " 42 " but rejects "-1", "0x10" and "1.5", so a
    // stored number must be a plain non-negative decimal.
    const qulonglong number = value.toString().trimmed().toULongLong(&ok, 10);
    // A value above 32 bits is rejected rather than cut down: 4294967296 reads as nullopt.
    if (!ok || number > 0xFFFFFFFFull) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(number);
}

std::optional<bool> CSettingsStore::ReadFlag(const QString& name) const {
    const std::optional<std::uint32_t> number = ReadDword(name);
    if (!number) {
        return std::nullopt;
    }
    // Any other number, such as 2 or 0, reads as false rather than nullopt.
    return *number == 1;
}

std::optional<QString> CSettingsStore::ReadString(const QString& name) const {
    const QVariant value = settings_.value(name);
    if (!value.isValid()) {
        return std::nullopt;
    }
    return value.toString();
}

void CSettingsStore::WriteDword(const QString& name, std::uint32_t value) {
    settings_.setValue(name, static_cast<qulonglong>(value));
}

void CSettingsStore::WriteFlag(const QString& name, bool value) {
    WriteDword(name, value ? 1 : 0);
}

void CSettingsStore::WriteString(const QString& name, const QString& value) {
    settings_.setValue(name, value);
}

bool CSettingsStore::Sync() {
    settings_.sync();
    // False when the file could not be written or its contents were malformed.
    return settings_.status() == QSettings::NoError;
}
