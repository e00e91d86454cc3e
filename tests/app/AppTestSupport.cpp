#include "tests/app/AppTestSupport.h"

#include "app/Mru.h"
#include "app/ShellServices.h"
#include "core/Settings.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QMdiSubWindow>
#include <QMenu>

#include <cstdlib>
#include <memory>

namespace tavrik::test {

namespace {

// One QApplication for the whole test program, made before the first test and
// destroyed after the last, while Qt's own globals still exist (a static
// QApplication would go after them at exit).
class QtAppEnvironment final : public ::testing::Environment {
public:
    void SetUp() override { App(); }
    void TearDown() override { app_.reset(); }
    static std::unique_ptr<QApplication> app_;
};
std::unique_ptr<QApplication> QtAppEnvironment::app_;

[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new QtAppEnvironment);

}  // namespace

QApplication& App()
{
    static int argc = 1;
    static char name[] = "tavrik_app_tests";
    static char* argv[] = {name, nullptr};
    if (!QtAppEnvironment::app_) {
        if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
        QtAppEnvironment::app_ = std::make_unique<QApplication>(argc, argv);
    }
    return *QtAppEnvironment::app_;
}

void ProcessDeferred()
{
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
    if (busy || (!approved_ && !failedInit_ && !QueryClose())) {
        event->ignore();
        return;
    }
    if (FMain* main = MainWindow()) main->RemoveAnlage(this);
    event->accept();
}

ShellTest::ShellTest() : scopedDialogs_(dialogs)
{
    App();
    Startup() = StartupEnvironment{};
    ResetMru();
    FMain::SetWindowFactory([this](FMain&) -> IAnlageWindow* { return new FakeAnlageWindow(script); });
}

ShellTest::~ShellTest()
{
    ProcessDeferred();
    FMain::SetWindowFactory({});
    FMain::SetProgramFolder({});
    FMain::SetDocumentOpener({});
    ResetMru();
    Startup() = StartupEnvironment{};
}

std::string ShellTest::MakeFile(const std::string& name)
{
    const QString path = dir_.filePath(QString::fromStdString(name));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << name;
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
