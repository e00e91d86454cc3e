/*
 * Wraps the common dialogs for callers that want plain values: a cancel or a std::exception gives
 * back the colour passed in or an empty string. It also keeps the wait window and compares a
 * resolved path with the layouts open in the main window. It builds the recently-used entries of
 * each file menu: AddMruEntries creates entry 1, LoadMruMenus clones it up to nine entries, and
 * UpdateMruMenu fills them from Mru().
 */
#include "app/ShellServices.h"

#include "app/AnlageWindow.h"
#include "app/CommonDialogs.h"
#include "app/FMain.h"
#include "app/FPleaseWait.h"
#include "app/Mru.h"
#include "core/FormatMsg.h"
#include "core/Messages.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QPointer>

#include <exception>
#include <filesystem>

namespace tavrik {

namespace fs = std::filesystem;

std::int32_t PickColor(std::int32_t color)
{
    try {
        // A cancel gives nullopt, which value_or turns into the colour passed in.
        return CommonDialogs().PickColor(color).value_or(color);
    } catch (const std::exception&) {
        return color;
    }
}

std::string SaveFilter(const std::string& extension)
{
    if (extension == ".anl3") return FormatMsg("Vantrel Anlagen (*%1)", {extension});
    if (extension == ".zlx") return FormatMsg("Tavrik Gruppen (*%1)", {extension});
    if (extension == ".bmp") return "Bitmaps (*.bmp)";
    // "*.*" would hide names without a point here
    if (extension.empty()) return "Alle Dateien (*)";
    return FormatMsg("%1-Dateien (*%1)", {extension});
}

std::string AskSaveFileName(const std::string& folder, const std::string& extension)
{
    try {
        // The dialog takes the suffix without its point: ".anl3" is passed as "anl3", and an
        // extension without a point is passed unchanged.
        const std::string suffix = extension.starts_with('.') ? extension.substr(1) : extension;
        return CommonDialogs().SaveFile(folder, SaveFilter(extension), suffix).value_or("");
    } catch (const std::exception&) {
        return {};
    }
}

std::string DirPicker(const std::string& start, const std::string& hint)
{
    try {
        std::string folder = start;
        // An empty start stays empty, so PickFolder does not set a folder. Otherwise one slash is
        // appended: "D:/Anlagen" becomes "D:/Anlagen/".
        if (!folder.empty() && folder.back() != '/') folder += '/';
        const auto chosen = CommonDialogs().PickFolder(folder, hint);
        if (!chosen) return {};
        return QString::fromStdString(*chosen).trimmed().toStdString();
    } catch (const std::exception& e) {
        ReportError("DirPicker", e);
        return {};
    }
}

void PleaseWait(bool show)
{
    // The QPointer becomes null when the window is deleted, so the next show creates a new window,
    // and deleting a null pointer does nothing.
    static QPointer<FPleaseWait> window;
    if (show) {
        if (!window) window = new FPleaseWait(MainWindow());
        window->show();
        window->raise();
    } else {
        delete window.data();
    }
    QCoreApplication::processEvents();
}

std::string CanonicalPath(const std::string& path)
{
    if (path.empty()) return {};
    std::error_code ec;
    const fs::path absolute = fs::absolute(fs::path(path), ec);
    // A path that cannot be made absolute is compared as given.
    if (ec) return path;
    const fs::path canonical = fs::weakly_canonical(absolute, ec);
    // weakly_canonical resolves the part of the path that exists. If it fails, the lexical form is
    // used ("/a/b/../c" becomes "/a/c"), and links are not followed.
    return ec ? absolute.lexically_normal().string() : canonical.string();
}

bool CheckAnlageNotOpen(const std::string& path)
{
    FMain* main = MainWindow();
    if (!main) return true;
    const std::string wanted = CanonicalPath(path);
    for (IAnlageWindow* window : main->Anlagen()) {
        // Each window's file name is resolved the same way, so "x/../a.anl3" matches "a.anl3" in
        // the current folder.
        if (CanonicalPath(window->Filename()) != wanted) continue;
        MsgError(FormatMsg("Sorry, aber die Anlage%n%1%nwird gerade von %2 bearbeitet!%m"
                           "Sie kann deshalb nicht mit >Anlage speichern unter...< überschrieben werden!",
                           {path, std::string(kProgramTitle)}));
        return false;
    }
    return true;
}

void AddMruEntries(MruMenuEntries& mru, QMenu* file)
{
    mru.menu = file;
    mru.separator = file->addSeparator();
    mru.separator->setObjectName("mnuFileMruSep");
    mru.separator->setVisible(false);
    QAction* first = file->addAction(QStringLiteral("MRU"));
    first->setObjectName("mnuFileMru1");
    first->setVisible(false);
    mru.items = {first};
}

void LoadMruMenus(IMruMenuHost& window)
{
    MruMenuEntries& m = window.MruMenu();
    // This runs only on a menu that still holds entry 1 alone, so a second call on the same window
    // adds nothing.
    if (!m.menu || m.items.size() != 1 || !m.items.front()) return;
    QAction* first = m.items.front();
    for (int i = 2; i <= CMru::MaxCount(); ++i) {
        auto* entry = new QAction(first->text(), m.menu);
        entry->setObjectName(QStringLiteral("mnuFileMru%1").arg(i));
        entry->setVisible(false);
        const QList<QAction*> actions = m.menu->actions();
        const qsizetype after = actions.indexOf(m.items.back());
        // Each new entry goes right after the previous one, before the action that followed it, or
        // at the end; this keeps the nine entries together and in order.
        m.menu->insertAction(after + 1 < actions.size() ? actions[after + 1] : nullptr, entry);
        m.items.push_back(entry);
    }
    for (int i = 1; i <= CMru::MaxCount(); ++i) {
        // Each entry captures its own 1-based position and looks up the main window when clicked;
        // without a main window the click is ignored.
        QObject::connect(m.items[static_cast<std::size_t>(i - 1)], &QAction::triggered, m.menu, [i] {
            if (FMain* main = MainWindow()) main->OpenMru(static_cast<std::int16_t>(i));
        });
    }
}

void UpdateMruMenu(IMruMenuHost& window)
{
    MruMenuEntries& m = window.MruMenu();
    const CMru& mru = Mru();
    if (m.separator) m.separator->setVisible(mru.Count() >= 1);
    // Entries past the list's length are hidden: a list of 3 shows entries 1 to 3 and hides 4 to
    // 9.
    for (std::size_t k = 0; k < m.items.size(); ++k) {
        const auto position = static_cast<std::int16_t>(k + 1);
        QAction* entry = m.items[k];
        if (!entry) continue;
        if (position <= mru.Count()) {
            // "&&" keeps an ampersand of the path from becoming a shortcut
            QString path = QString::fromStdString(mru.Item(position));
            path.replace(u'&', QStringLiteral("&&"));
            // "&2 " makes the digit the entry's shortcut.
            entry->setText(QString::fromStdString(FormatMsg("&%1 ", {static_cast<int>(position)})) + path);
            entry->setVisible(true);
        } else {
            entry->setVisible(false);
        }
    }
}

}  // namespace tavrik
