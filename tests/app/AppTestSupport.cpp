/*
 * Test scaffolding for the shell: one QApplication per test process, fake layout windows that
 * answer Init from a shared script and record each window made, and a fixture. The fixture resets
 * the start-up environment and the recently-used list on both construction and destruction.
 */
#include "tests/app/AppTestSupport.h"

#include "app/Mru.h"
#include "app/ShellServices.h"
#include "core/Settings.h"
#include "tests/support/QtAppEnvironment.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QMdiSubWindow>
#include <QMenu>

namespace tavrik::test {

namespace {

// Built during static initialisation, so the application exists before any test runs.
[[maybe_unused]] const auto* const kEnvironment = UseQtApp("tavrik_app_tests");

}  // namespace

QApplication& App() { return TheApp(); }

void ProcessDeferred()
{
    // Repeated three times because a deletion or event can post further deletions or events.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

FakeAnlageWindow::FakeAnlageWindow(FakeScript& script) : script_(script)
{
    script_.created.emplace_back(this);
    auto* file = new QMenu(QStringLiteral("&Datei"), this);
    file->addAction(QStringLiteral("Anlage öffnen..."));
    mru_.menu = file;
    mru_.separator = file->addSeparator();
    mru_.separator->setVisible(false);
    // A hidden separator and one hidden placeholder item give LoadMruMenus the entries it fills.
    QAction* first = file->addAction(QStringLiteral("MRU"));
    first->setVisible(false);
    mru_.items = {first};
    file->addSeparator();
    file->addAction(QStringLiteral("Ende"));
    menus_ = {file, new QMenu(QStringLiteral("&Anlage"), this)};
    LoadMruMenus(*this);
}

bool FakeAnlageWindow::Init(const std::string& path)
{
    ++initCalls;
    filename_ = path;
    setWindowTitle(QString::fromStdString(path));
    const bool ok = script_.init(path);
    // A window whose Init failed closes without the unsaved-changes question.
    failedInit_ = !ok;
    return ok;
}

bool FakeAnlageWindow::QueryClose()
{
    ++queries;
    return !refuseClose;
}

void FakeAnlageWindow::Close()
{
    approved_ = true;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void FakeAnlageWindow::closeEvent(QCloseEvent* event)
{
    // A busy window always refuses to close. After Close or a failed Init, QueryClose is skipped.
    if (busy || (!approved_ && !failedInit_ && !QueryClose())) {
        event->ignore();
        return;
    }
    if (FMain* main = MainWindow()) main->RemoveAnlage(this);
    event->accept();
}

ShellTest::ShellTest()
    : scopedDialogs_(dialogs),
      factory_([this](FMain&) -> IAnlageWindow* { return new FakeAnlageWindow(script); })
{
    App();
    Startup() = StartupEnvironment{};
    ResetMru();
}

ShellTest::~ShellTest()
{
    ProcessDeferred();
    ResetMru();
    Startup() = StartupEnvironment{};
}

std::string ShellTest::MakeFile(const std::string& name)
{
    const QString path = dir_.filePath(QString::fromStdString(name));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << name;
    // Each file gets the same minimal layout content.
    f.write("<Anlage/>");
    return path.toStdString();
}

std::vector<std::string> ShellTest::MessageTexts() const
{
    std::vector<std::string> out;
    for (const auto& m : platform.messages.shown) out.push_back(m.text);
    return out;
}

}  // namespace tavrik::test
