/*
 * Implements the main window. It holds an MDI area of layout windows, the menus and the stored
 * window geometry. Layout windows come from an installed factory. anlagen_ lists them as plain
 * pointers, and each leaves the list through RemoveAnlage, either when it closes or when its
 * widget is destroyed. Opening runs under the opening_ counter and closing asks every window
 * before any closes, because windows may run the event loop. Unload releases the pools once, after
 * the list is cleared and the unload hook has run. The factory, program folder, document opener
 * and unload hook sit in function-local statics that tests replace through the Scoped classes.
 */
#include "app/FMain.h"

#include "app/CommonDialogs.h"
#include "app/DialogParts.h"
#include "app/FAbout.h"
#include "app/FOptSettings.h"
#include "app/Mru.h"
#include "app/Pictures.h"
#include "app/ShellServices.h"
#include "core/FormatMsg.h"
#include "core/Messages.h"
#include "core/Settings.h"
#include "core/StringPack.h"
#include "model/Options.h"
#include "scenery/SceneryElements.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QtGlobal>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace tavrik {

namespace {

constexpr const char* kGeometry = "MainWindow";

// The main window in force, set by the constructor. It stays null before the first FMain is built
// and after the last is destroyed.
FMain*& Instance()
{
    static FMain* main = nullptr;
    return main;
}

// Empty until the program or a test installs a factory. NewAnlageWindow then refuses to open
// anything.
AnlageWindowFactory& Factory()
{
    static AnlageWindowFactory factory;
    return factory;
}

// Empty means the executable's own folder, where ShowFile looks for the help files.
QString& ProgramFolder()
{
    static QString folder;
    return folder;
}

// Empty means QDesktopServices opens the document.
std::function<bool(const QUrl&)>& DocumentOpener()
{
    static std::function<bool(const QUrl&)> opener;
    return opener;
}

std::function<void()>& UnloadHook()
{
    static std::function<void()> hook;
    return hook;
}

bool IsFile(const std::string& path)
{
    std::error_code ec;
    // The error_code overload reports problems as false rather than throwing. An empty path is
    // false without a filesystem call.
    return !path.empty() && std::filesystem::is_regular_file(std::filesystem::path(path), ec);
}

}  // namespace

FMain* MainWindow() { return Instance(); }

FMain::ScopedWindowFactory::ScopedWindowFactory(AnlageWindowFactory factory)
    : ScopedSlot(Factory(), std::move(factory))
{
}

FMain::ScopedProgramFolder::ScopedProgramFolder(QString folder) : ScopedSlot(ProgramFolder(), std::move(folder)) {}

FMain::ScopedDocumentOpener::ScopedDocumentOpener(std::function<bool(const QUrl&)> opener)
    : ScopedSlot(DocumentOpener(), std::move(opener))
{
}

FMain::ScopedUnloadHook::ScopedUnloadHook(std::function<void()> hook) : ScopedSlot(UnloadHook(), std::move(hook)) {}

FMain::FMain(QWidget* parent) : QMainWindow(parent)
{
    // Set first, so code running during construction (dialogs, MRU loading) can reach the main
    // window.
    Instance() = this;
    setObjectName("FMain");
    setWindowTitle(QString::fromUtf8(kProgramTitle.data(), static_cast<qsizetype>(kProgramTitle.size())));
    setWindowIcon(ProgramIcon());
    mdi_ = new QMdiArea(this);
    mdi_->setObjectName("mdiArea");
    setCentralWidget(mdi_);
    resize(1024, 720);
    // The menus must exist before the activation signal is connected, because ShowMenusOf reads
    // ownMenus_.
    CreateMenus();
    connect(mdi_, &QMdiArea::subWindowActivated, this, &FMain::ShowMenusOf);

    LoadGeometry();
    CreatePools();
    RegisterElementClasses();
    // The MRU entries are loaded into the menus made by CreateMenus, then filled with the stored
    // list.
    LoadMruMenus(*this);
    UpdateMenuMruList();
}

FMain::~FMain()
{
    // Windows still open go first, while the pools and this window's list
    // exist: their release calls RemoveAnlage.
    delete mdi_;
    mdi_ = nullptr;
    Unload();
    // Cleared only if it still points here, so a newer main window stays registered.
    if (Instance() == this) Instance() = nullptr;
}

void FMain::CreateMenus()
{
    // Creates an action with its object name and ties it to a slot of this window. The object
    // names are how tests find the actions.
    auto action = [this](QMenu* menu, const char* name, const QString& text, auto slot) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };

    auto* file = new QMenu(QStringLiteral("&Datei"), this);
    file->setObjectName("mnuFile");
    action(file, "mnuFileOpen", QStringLiteral("Anlage öffnen..."), &FMain::mnuFileOpen_Click)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    AddMruEntries(mru_, file);
    file->addSeparator();
    action(file, "mnuFileQuit", QStringLiteral("Ende"), &FMain::mnuFileQuit_Click);

    auto* options = new QMenu(QStringLiteral("&Optionen"), this);
    options->setObjectName("mnuOption");
    action(options, "mnuOptionView", QStringLiteral("Ansicht..."), &FMain::OptionPlan)->setShortcut(Qt::Key_F8);
    options->addSeparator();
    action(options, "mnuOptionSettings", QStringLiteral("Einstellungen..."), &FMain::OptionSettings);

    auto* help = new QMenu(QStringLiteral("&Hilfe"), this);
    help->setObjectName("mnuHelp");
    action(help, "mnuHelpHandbook", QStringLiteral("Kurzanleitung..."), &FMain::ShowAnleitung);
    action(help, "mnuHelpWhatsNew", QStringLiteral("Was ist neu..."), &FMain::ShowWasIsNeu);
    help->addSeparator();
    action(help, "mnuHelpInfo", QStringLiteral("Info..."), &FMain::ProgInfo);

    ownMenus_ = {file, options, help};
    // Shows the window's own menus before any child is active.
    ShowMenusOf(nullptr);
}

void FMain::ShowMenusOf(QMdiSubWindow* sub)
{
    QList<QMenu*> menus = ownMenus_;
    if (sub) {
        for (IAnlageWindow* window : anlagen_) {
            // Finds the layout window shown in this subwindow. A window without menus leaves the
            // main window's menus in place.
            if (window->Widget() != sub->widget()) continue;
            const QList<QMenu*> own = window->Menus();
            if (!own.isEmpty()) menus = own;
            break;
        }
    }
    QMenuBar* bar = menuBar();
    // The own menus have this window as their parent, so clearing the bar only takes them off it.
    // Null menus are skipped.
    bar->clear();
    for (QMenu* menu : menus)
        if (menu) bar->addMenu(menu);
}

// Geometry is stored in twips (1/1440 inch) of the screen's logical
// resolution, so that it means the same size on screens of another density.
void FMain::LoadGeometry()
{
    const double dpiX = logicalDpiX() > 0 ? logicalDpiX() : 96;
    const double dpiY = logicalDpiY() > 0 ? logicalDpiY() : 96;
    // Converts stored twips to pixels. For example, 2880 twips at 96 dpi give 2880 × 96 / 1440 =
    // 192 px.
    auto px = [](std::int32_t twips, double dpi) { return static_cast<int>(std::lround(twips * dpi / 1440.0)); };
    const std::int32_t x = GetRegLong(kGeometry, "x", -1);
    const std::int32_t y = GetRegLong(kGeometry, "y", -1);
    const std::int32_t w = GetRegLong(kGeometry, "w", -1);
    const std::int32_t h = GetRegLong(kGeometry, "h", -1);
    QPoint pos = this->pos();
    QSize size = this->size();
    // A value of -1 means nothing was stored, and the size and position from the constructor stay.
    if (x != -1) pos.setX(px(x, dpiX));
    if (y != -1) pos.setY(px(y, dpiY));
    // Stored sizes are raised to at least 200 × 150 px, so a bad value still leaves a usable
    // window.
    if (w != -1) size.setWidth(std::max(px(w, dpiX), 200));
    if (h != -1) size.setHeight(std::max(px(h, dpiY), 150));
    move(pos);
    resize(size);
    if (GetRegLong(kGeometry, "Maximized", -1) == 1)
        setWindowState(windowState() | Qt::WindowMaximized);
    else
        setWindowState(windowState() & ~Qt::WindowMaximized);
}

void FMain::StoreGeometry()
{
    if (isMaximized()) {
        SaveReg(kGeometry, "Maximized", "1");
        // A maximised window writes only the flag. The stored normal geometry stays, ready for the
        // next unmaximised start.
        return;
    }
    SaveReg(kGeometry, "Maximized", "0");
    if (isMinimized()) return;  // the normal edges and size stay as stored
    const double dpiX = logicalDpiX() > 0 ? logicalDpiX() : 96;
    const double dpiY = logicalDpiY() > 0 ? logicalDpiY() : 96;
    // Converts pixels to twips. For example, 1024 px at 96 dpi give 15360.
    auto twips = [](int pixels, double dpi) { return std::to_string(std::lround(pixels * 1440.0 / dpi)); };
    SaveReg(kGeometry, "x", twips(x(), dpiX));
    SaveReg(kGeometry, "y", twips(y(), dpiY));
    SaveReg(kGeometry, "w", twips(width(), dpiX));
    SaveReg(kGeometry, "h", twips(height(), dpiY));
}

bool FMain::Busy() const
{
    // Busy while an opening is running or while any window is loading or closing.
    return opening_ > 0 ||
           std::any_of(anlagen_.begin(), anlagen_.end(), [](const IAnlageWindow* w) { return w->IsBusy(); });
}

void FMain::closeEvent(QCloseEvent* event)
{
    // After Unload, there are no windows left to ask.
    if (unloaded_) {
        event->accept();
        return;
    }
    // When the desktop session ends, the desktop closes us, not the user: the
    // geometry stays as it was stored last.
    if (!qApp->isSavingSession()) StoreGeometry();
    // A window that loads or closes runs the event loop on its tree: ending
    // now would free the tree under it.
    if (Busy()) {
        event->ignore();
        return;
    }
    // Ask all before closing any: one that refuses keeps every window open.
    const std::vector<IAnlageWindow*> windows = anlagen_;
    for (IAnlageWindow* window : windows) {
        if (std::find(anlagen_.begin(), anlagen_.end(), window) == anlagen_.end()) continue;
        if (!window->QueryClose()) {
            event->ignore();
            return;
        }
    }
    for (IAnlageWindow* window : windows)
        if (std::find(anlagen_.begin(), anlagen_.end(), window) != anlagen_.end()) window->Close();
    if (!anlagen_.empty()) {  // a window did not close after all
        event->ignore();
        return;
    }
    Unload();
    event->accept();
}

void FMain::Unload()
{
    // Runs once, whether it is called from closeEvent or from the destructor.
    if (unloaded_) return;
    unloaded_ = true;
    anlagen_.clear();
    // what still holds nodes goes while the pools exist
    if (UnloadHook()) UnloadHook()();
    ReleasePools();
}

void FMain::mnuFileOpen_Click()
{
    const std::string path = AskAnlageFile();
    if (!path.empty()) OpenAnlage(path);
}

void FMain::mnuFileQuit_Click() { close(); }

void FMain::RemoveAnlage(IAnlageWindow* window)
{
    const auto it = std::find(anlagen_.begin(), anlagen_.end(), window);
    // A pointer not in the list is ignored, so the repeated calls from Close and from the
    // destroyed signal do no harm.
    if (it != anlagen_.end()) anlagen_.erase(it);
}

void FMain::ShowChild(QMdiSubWindow* sub)
{
    // Ignores a null, disabled or foreign subwindow, and any call after the destructor has deleted
    // the area.
    if (!sub || !sub->isEnabled() || !mdi_ || !mdi_->subWindowList().contains(sub)) return;
    if (sub->isMinimized()) sub->showNormal();
    mdi_->setActiveSubWindow(sub);
}

void FMain::ArrangeChildren(std::int16_t mode)
{
    // Mode 0 cascades. Mode 4 minimises all windows. Modes 1 and 2 tile the windows one above the
    // other or side by side, after placing the minimised ones. Mode 3 places only the minimised
    // ones. Any other mode does nothing.
    switch (mode) {
    case 0: mdi_->cascadeSubWindows(); return;
    case 4: {
        // Minimising a window activates another, and Qt maximises a window
        // that becomes active while the active one is maximised: a maximised
        // window would come back as the others go
        const bool maximises = !mdi_->testOption(QMdiArea::DontMaximizeSubWindowOnActivation);
        mdi_->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, true);
        for (QMdiSubWindow* sub : mdi_->subWindowList())
            if (sub->isVisible() || sub->isMinimized()) sub->showMinimized();
        // Restores the option as it was before.
        mdi_->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, !maximises);
        return;
    }
    case 1:
    case 2:
    case 3: break;
    default: return;
    }

    const QRect area = mdi_->viewport()->rect();
    QList<QMdiSubWindow*> normal;
    QList<QMdiSubWindow*> minimised;
    for (QMdiSubWindow* sub : mdi_->subWindowList()) {
        if (sub->isMinimized())
            minimised.push_back(sub);
        else if (sub->isVisible())
            normal.push_back(sub);
    }

    // the minimised windows in rows along the bottom edge, from the left
    int iconRowsHeight = 0;
    {
        int x = 0;
        int rowHeight = 0;
        int bottom = area.bottom() + 1;
        for (QMdiSubWindow* sub : minimised) {
            const QSize s = sub->size();
            // A row is wrapped only after its first window. For example, in an area 300 px wide,
            // two 160 px icons go on two rows.
            if (x > 0 && x + s.width() > area.width()) {
                bottom -= rowHeight;
                x = 0;
                rowHeight = 0;
            }
            sub->move(x, bottom - s.height());
            x += s.width();
            rowHeight = std::max(rowHeight, s.height());
        }
        // The height taken by all icon rows, or 0 without minimised windows. For example, two rows
        // of 30 px in an area 400 px high give 400 − 370 + 30 = 60.
        iconRowsHeight = area.bottom() + 1 - bottom + rowHeight;
    }
    if (mode == 3 || normal.isEmpty()) return;

    // the others share the rest: one above the other, or side by side
    const int n = static_cast<int>(normal.size());
    // At least n px, so each window gets at least 1 px.
    const int height = std::max(area.height() - iconRowsHeight, n);
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* sub = normal[i];
        // A maximised window would ignore setGeometry.
        if (sub->isMaximized()) sub->showNormal();
        if (mode == 1) {
            // Each edge is computed from i and n, so rounding does not add up and the last window
            // ends exactly at the edge. For example, 100 px for 3 windows gives 33, 33 and 34.
            const int top = height * i / n;
            sub->setGeometry(0, top, area.width(), height * (i + 1) / n - top);
        } else {
            const int left = area.width() * i / n;
            sub->setGeometry(left, 0, area.width() * (i + 1) / n - left, height);
        }
    }
}

void FMain::OptionPlan()
{
    Options().AskUser();
    RepaintAnlagen();
}

void FMain::RepaintAnlagen()
{
    // A copy, so that a window leaving the list while it draws does not disturb the loop.
    const std::vector<IAnlageWindow*> windows = anlagen_;
    for (IAnlageWindow* window : windows) window->DrawAll();
}

void FMain::ProgInfo()
{
    FAbout dialog(this);
    dialog.exec();
}

void FMain::OptionSettings()
{
    FOptSettings dialog(this);
    dialog.exec();
}

std::vector<std::string> FMain::CommandLineNames(const QStringList& arguments)
{
    std::vector<std::string> names;
    for (const QString& arg : arguments) {
        // Empty and absolute arguments stay as given. A relative one is resolved against the
        // current folder and cleaned. For example, "a/../b.anl3" in "/home/u" becomes
        // "/home/u/b.anl3".
        if (arg.isEmpty() || !QFileInfo(arg).isRelative())
            names.push_back(arg.toStdString());
        else
            names.push_back(QDir::cleanPath(QDir::current().absoluteFilePath(arg)).toStdString());
    }
    return names;
}

void FMain::ProcessParams(const QStringList& arguments)
{
    // The names are opened one after another. Each OpenAnlage has returned, and opening_ is back
    // at 0, before the next name starts.
    for (const std::string& name : CommandLineNames(arguments)) OpenAnlage(name);
}

void FMain::UpdateMenuMruList()
{
    UpdateMruMenu(*this);
    // Every open window has its own MRU menu, and each is refreshed along with the main window's.
    for (IAnlageWindow* window : anlagen_) UpdateMruMenu(*window);
}

void FMain::OpenMru(std::int16_t position)
{
    const std::string path = Mru().Item(position);
    // The file is checked before opening, so a stale entry gives a clear message.
    if (!IsFile(path)) {
        MsgError(FormatMsg("Sorry,%naber ich kann die Datei%m%1%mnicht finden...", {path}));
        return;
    }
    OpenAnlage(path);
}

void FMain::ShowAnleitung() { ShowFile(QStringLiteral("KurzAnleitung.pdf")); }
void FMain::ShowWasIsNeu() { ShowFile(QStringLiteral("WasIsNeu.txt")); }

void FMain::ShowFile(const QString& name)
{
    const QString folder = ProgramFolder().isEmpty() ? QCoreApplication::applicationDirPath() : ProgramFolder();
    const QString path = QDir(folder).filePath(name);
    const std::string shown = QDir::toNativeSeparators(path).toStdString();
    if (!QFileInfo(path).isFile()) {
        MsgError(FormatMsg("Sorry,%naber ich kann die Datei%m%1%mnicht finden...", {shown}));
        return;
    }
    const QUrl url = QUrl::fromLocalFile(path);
    const bool opened = DocumentOpener() ? DocumentOpener()(url) : QDesktopServices::openUrl(url);
    if (opened) return;
    // The desktop gives no reason; the usual one is that nothing opens files
    // of this kind.
    const qsizetype dot = name.lastIndexOf(u'.');
    // The extension includes its dot, for example ".pdf". A name without a dot gives an empty
    // extension.
    const std::string extension = dot < 0 ? std::string() : name.mid(dot).toStdString();
    MsgError(FormatMsg("Sorry, aber die Datei%m%1%mkann nicht angezeigt werden,%n"
                       "weil auf Ihrem Rechner kein Programm für die Dateiendung '%2' zuständig ist.",
                       {shown, extension}));
}

std::string FMain::AskAnlageFile()
{
    // A cancelled dialog gives an empty path, which mnuFileOpen_Click ignores.
    return CommonDialogs()
        .OpenFile("Anlagendatei auswählen", GetAnlagenPath(), "Vantrel Anlagen (*.anl3);;Alle Dateien (*)")
        .value_or("");
}

bool FMain::OpenAnlage(const std::string& path)
{
    // An opening runs the event loop while it reads; a second one started
    // from there would run inside the first.
    if (opening_ > 0) return false;
    ++opening_;
    bool ok = false;
    {
        WaitCursor wait;
        ok = NewAnlageWindow(path);
        if (ok) {
            // Only a successful opening enters the path in the MRU list.
            Mru().Add(path);
            UpdateMenuMruList();
        }
    }
    // Decremented after the wait cursor's scope, so the cursor is restored even when the opening
    // fails.
    --opening_;
    return ok;
}

bool FMain::NewAnlageWindow(const std::string& path)
{
    // The program installs the factory before its first window; without one
    // this is a programming error: log it and open nothing.
    if (!Factory()) {
        qWarning("%s:%d: no layout window factory installed", __FILE__, __LINE__);
        return false;
    }
    IAnlageWindow* window = Factory()(*this);
    if (!window || !window->Widget()) return false;
    // QPointer objects turn null if Init runs the event loop and the widget or its subwindow is
    // destroyed meanwhile.
    QPointer<QWidget> widget = window->Widget();
    QPointer<QMdiSubWindow> sub = mdi_->addSubWindow(widget);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // The window enters the list before the connection and before Init, so Busy and closeEvent see
    // it while it loads.
    anlagen_.push_back(window);
    // however the widget goes, it leaves the list
    connect(widget, &QObject::destroyed, this, [this, window] { RemoveAnlage(window); });
    sub->show();
    // Shows the new window's menus before Init, because Init may run the event loop.
    ShowMenusOf(mdi_->activeSubWindow());

    const bool ok = window->Init(path);
    // A widget destroyed during Init has already left the list through the destroyed signal, so
    // the result is False with nothing more to do.
    if (ok || !widget) return ok && widget;
    window->Close();
    // If the window is still listed after Close, it is removed here and its subwindow is deleted
    // later, once control is back in the event loop.
    if (std::find(anlagen_.begin(), anlagen_.end(), window) != anlagen_.end()) {
        RemoveAnlage(window);
        if (sub) sub->deleteLater();
    }
    return false;
}

}  // namespace tavrik
