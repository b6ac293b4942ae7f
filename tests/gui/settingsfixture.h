#pragma once
// A fresh, empty settings file for one test: the settings store of this
// process points into a temporary folder for the life of the object.

#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

class FreshSettings {
  public:
    FreshSettings() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
    }
    FreshSettings(const FreshSettings&) = delete;
    FreshSettings& operator=(const FreshSettings&) = delete;

    // The file the store writes.
    QString FilePath() const { return dir_.path() + QStringLiteral("/TaldoruCHT.conf"); }

    // A value as it stands in the file (invalid when missing).
    QVariant Raw(const QString& name) const {
        return QSettings(FilePath(), QSettings::IniFormat).value(name);
    }
    // Stores a value as the user's file would hold it.
    void SetRaw(const QString& name, const QVariant& value) const {
        QSettings file(FilePath(), QSettings::IniFormat);
        file.setValue(name, value);
        file.sync();
    }

  private:
    QTemporaryDir dir_;
};
