#pragma once
// The platform services of the program over Qt: message boxes, the per-user
// settings store and the user's locale. The application installs them once at
// start-up (QtPlatformServices); the registry reader and the load log keep
// what core/ provides until the application replaces them.

#include "core/Services.h"

#include <QString>

#include <string>

namespace tavrik {

// Message texts carry CR LF line breaks (as the message formatter makes
// them); a box shows them as plain text with ordinary line breaks. A lone CR
// or LF breaks the line as well.
QString DisplayText(const std::string& utf8);

// Modal boxes over the active window, captioned "Tavrik", texts never taken
// for markup. Questions answer with "Ja" and "Nein" whatever translation of
// Qt is loaded.
class QtMessageBoxes final : public IMessageBoxes {
public:
    void Critical(const std::string& text) override;
    void Information(const std::string& text) override;
    bool Question(const std::string& text) override;
    void Plain(const std::string& text) override;
    void Beep() override;
};

// Text values in the per-user settings of the program ("Tavrik" as
// organisation and application), one group per section.
class QtSettingsStore final : public ISettingsStore {
public:
    QtSettingsStore();
    // A store in the given INI file instead (tests).
    explicit QtSettingsStore(const QString& iniFile);
    const QString& FileName() const noexcept { return file_; }

    std::optional<std::string> Get(const std::string& section, const std::string& key) override;
    // False when the file could not be written (QSettings' status after the
    // write reached the disk).
    bool Save(const std::string& section, const std::string& key, const std::string& value) override;
    DeleteResult Delete(const std::string& section, const std::string& key) override;

private:
    QString file_;
};

class QtLocale final : public ILocale {
public:
    std::string DecimalSeparator() override;
    std::string GroupSeparator() override;
};

// Installs the Qt message boxes, settings store and locale for its lifetime
// (create it after the QApplication, keep it until the end of main).
class QtPlatformServices {
public:
    QtPlatformServices();
    QtPlatformServices(const QtPlatformServices&) = delete;
    QtPlatformServices& operator=(const QtPlatformServices&) = delete;

    QtMessageBoxes messages;
    QtSettingsStore settings;
    QtLocale locale;

private:
    ScopedServices scope_;
};

}  // namespace tavrik
