#pragma once
// The main window: a QMainWindow titled "Tavrik" whose QMdiArea holds the
// layout windows. It owns the list of open layout windows, creates the string
// pools and registers the element classes when it loads, keeps its geometry
// in the settings, and carries the file, options and help menus; while a
// layout window is the active child, that window's own menus take the menu
// bar instead.
//
// The program's close is all or nothing: every layout window is asked first
// and they close only when none refused; while a window loads or closes, the
// program does not end.

#include "app/AnlageWindow.h"
#include "app/MruMenuHost.h"
#include "core/ScopedSlot.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QUrl;

namespace tavrik {

class FMain : public QMainWindow, public IMruMenuHost {
    Q_OBJECT

public:
    // Loads the window: stored geometry, the string pools, the element
    // classes, the recently-used entries.
    explicit FMain(QWidget* parent = nullptr);
    ~FMain() override;

    // What the main window takes from outside. Each is process-wide and
    // installed for the lifetime of its object; what was installed before
    // comes back afterwards.
    //
    // Where the layout windows come from (the program installs the real one
    // at start-up); without a factory nothing can be opened.
    class ScopedWindowFactory : ScopedSlot<AnlageWindowFactory> {
    public:
        explicit ScopedWindowFactory(AnlageWindowFactory factory);
    };
    // The folder of the help documents (the program's folder when empty) and
    // how they are shown (the desktop's default program when empty).
    class ScopedProgramFolder : ScopedSlot<QString> {
    public:
        explicit ScopedProgramFolder(QString folder);
    };
    class ScopedDocumentOpener : ScopedSlot<std::function<bool(const QUrl&)>> {
    public:
        explicit ScopedDocumentOpener(std::function<bool(const QUrl&)> opener);
    };
    // Called when the main window unloads, before the string pools are
    // released: the layout windows' library empties the process-wide
    // selection group there (the shell does not link it).
    class ScopedUnloadHook : ScopedSlot<std::function<void()>> {
    public:
        explicit ScopedUnloadHook(std::function<void()> hook);
    };
    // What the layout windows' library installs (InstallLayoutWindowFactory):
    // its windows and its unload hook.
    struct ScopedLayoutWindows {
        ScopedWindowFactory factory;
        ScopedUnloadHook unload;
    };

    // Menu commands, also called by the layout windows' menus.
    void mnuFileOpen_Click();
    void mnuFileQuit_Click();
    // Drops the window from Anlagen (nothing when it is not there).
    void RemoveAnlage(IAnlageWindow* window);
    // 0 cascade, 1 one above the other, 2 side by side, 3 minimised windows in
    // a row at the bottom, 4 minimise all; other values do nothing.
    void ArrangeChildren(std::int16_t mode);
    // A layout window chosen from the window list: shown again when it was
    // minimised and made the active one; a maximised one stays maximised.
    // Nothing for a window that is gone or locked (another one is busy).
    void ShowChild(QMdiSubWindow* sub);
    void OptionPlan();
    void RepaintAnlagen();
    void ProgInfo();
    // The open layout windows in the order of opening (the list itself).
    const std::vector<IAnlageWindow*>& Anlagen() const { return anlagen_; }
    void OptionSettings();
    // Opens every name of the command line (the arguments after the program).
    void ProcessParams(const QStringList& arguments);
    void UpdateMenuMruList();
    void OpenMru(std::int16_t position);
    void ShowAnleitung();
    void ShowWasIsNeu();
    void ShowFile(const QString& name);

    // The names to open from the command-line arguments: each argument is one
    // name as the shell split it (quotes and blanks belong to the name),
    // relative names are made absolute, an empty one stays empty.
    static std::vector<std::string> CommandLineNames(const QStringList& arguments);

    MruMenuEntries& MruMenu() override { return mru_; }
    QMdiArea* MdiArea() const { return mdi_; }
    // A layout window is loading, closing or being opened.
    bool Busy() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateMenus();
    void LoadGeometry();
    void StoreGeometry();
    void ShowMenusOf(QMdiSubWindow* sub);
    void Unload();

    std::string AskAnlageFile();
    bool OpenAnlage(const std::string& path);
    bool NewAnlageWindow(const std::string& path);

    QMdiArea* mdi_;
    QList<QMenu*> ownMenus_;
    MruMenuEntries mru_;
    std::vector<IAnlageWindow*> anlagen_;
    int opening_ = 0;
    bool unloaded_ = false;
};

// The main window while it exists, else null.
FMain* MainWindow();

}  // namespace tavrik
