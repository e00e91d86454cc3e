// The protocol by which the layout window runs a tool dialog that counts
// before it acts, and the list helpers of those dialogs.
#include "core/Settings.h"
#include "tests/support/TestDoubles.h"
#include "tools/ToolProtocol.h"

#include <QApplication>
#include <QListWidget>
#include <QLocale>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace tavrik;
using namespace tavrik::test;

namespace {

std::vector<std::string> gEvents;
// the messages shown so far, noted when the dialog is released
const RecordingMessages* gMessages = nullptr;

// A tool dialog that records the protocol's steps; `count` stands for its
// count signal, connected by the window.
class FakeToolDialog final : public QDialog {
public:
    explicit FakeToolDialog(QWidget* owner) : QDialog(owner) { gEvents.push_back("created"); }
    ~FakeToolDialog() override
    {
        gEvents.push_back(gMessages && !gMessages->shown.empty() ? "released after a message" : "released");
    }
    void Load()
    {
        gEvents.push_back("load");
        if (count) count();
    }
    void Init(const std::string& filename) { gEvents.push_back("init " + filename); }
    int exec() override
    {
        gEvents.push_back("shown");
        QTimer::singleShot(0, this, [this] { reject(); });
        return QDialog::exec();
    }
    std::function<void()> count;
    int found = 0;
};

class ToolProtocolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gEvents.clear();
        gMessages = &platform.messages;
        saved_ = Startup();
        Startup().gbNoResBase = false;
    }
    void TearDown() override
    {
        Startup() = saved_;
        gMessages = nullptr;
    }

    // Runs the protocol; the count notes whether the window holds the dialog.
    int Run(bool needsResources, int found)
    {
        return RunCountingDialog(
            nullptr, form, "/x/Anlage.anl3", needsResources,
            [&](FakeToolDialog& d) {
                gEvents.push_back("connected");
                d.count = [&d, this, found] {
                    gEvents.push_back(form.data() == &d ? "count, held" : "count, not held");
                    d.found = found;
                };
            },
            [this](FakeToolDialog& d) {
                gEvents.push_back("asked, held: " + std::string(form ? "yes" : "no"));
                return std::string(d.found > 0 ? "" : "nichts");
            });
    }

    TestPlatform platform;
    QPointer<FakeToolDialog> form;

private:
    StartupEnvironment saved_;
};

TEST_F(ToolProtocolTest, TheDialogIsConnectedAndHeldBeforeItCountsAndReleasedAfterItClosed)
{
    Run(true, 2);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"created", "connected", "load", "count, held", "asked, held: yes",
                                                 "init /x/Anlage.anl3", "shown", "released"}));
    EXPECT_TRUE(form.isNull());
    EXPECT_TRUE(platform.messages.shown.empty());
}

// Refusing for nothing counted releases the dialog before the message.
TEST_F(ToolProtocolTest, AToolRefusesWithoutResourceFolderOrWithNothingCounted)
{
    struct Case {
        bool noResBase, needsResources;
        int found;
        std::vector<std::string> events;
        std::vector<std::string> messages;
    };
    const std::string noResDir =
        "Da Tavrik das Vantrel Resourcen-Verzeichnist nicht finden konnte,\r\nwird diese Funktion nicht ausgeführt!";
    const std::vector<std::string> counted{"created", "connected", "load", "count, held", "asked, held: yes"};
    const auto then = [&](std::vector<std::string> more) {
        std::vector<std::string> all = counted;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    const Case cases[] = {
        // no resource folder: refused before anything is created
        {true, true, 2, {}, {noResDir}},
        // a tool that works without it
        {true, false, 2, then({"init /x/Anlage.anl3", "shown", "released"}), {}},
        // nothing counted
        {false, true, 0, then({"released"}), {"nichts"}},
        {true, false, 0, then({"released"}), {"nichts"}},
    };
    for (const Case& c : cases) {
        gEvents.clear();
        platform.messages.shown.clear();
        Startup().gbNoResBase = c.noResBase;
        EXPECT_EQ(Run(c.needsResources, c.found), QDialog::Rejected);
        EXPECT_EQ(gEvents, c.events) << c.noResBase << c.needsResources << c.found;
        std::vector<std::string> texts;
        for (const auto& m : platform.messages.shown) texts.push_back(m.text);
        EXPECT_EQ(texts, c.messages) << c.noResBase << c.needsResources << c.found;
        EXPECT_TRUE(form.isNull());
    }
}

TEST(ToolListTest, ListsFillSortedInTheUsersCollationAndChooseByItemData)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QListWidget list;
    list.setSelectionMode(QAbstractItemView::SingleSelection);
    int selectionSignals = 0;
    QObject::connect(&list, &QListWidget::itemSelectionChanged, [&] { ++selectionSignals; });
    FillSortedList(list, {{"b", 1}, {"Zug", 2}, {"Äpfel", 3}, {"a", 4}, {"B", 5}, {"  9", 6}, {"10", 7}}, true);
    QStringList texts;
    std::vector<int> data;
    for (int row = 0; row < list.count(); ++row) {
        texts.push_back(list.item(row)->text());
        data.push_back(list.item(row)->data(Qt::UserRole).toInt());
        EXPECT_EQ(list.item(row)->checkState(), Qt::Unchecked);
    }
    // blanks before digits, digits before letters, case and umlauts aside; equal texts keep their order
    EXPECT_EQ(texts, (QStringList{"  9", "10", "a", "Äpfel", "b", "B", "Zug"}));
    EXPECT_EQ(data, (std::vector<int>{6, 7, 4, 3, 1, 5, 2}));
    EXPECT_FALSE(ChosenData(list));
    EXPECT_EQ(selectionSignals, 0);

    EXPECT_TRUE(ChooseByData(list, 5));
    EXPECT_EQ(ChosenData(list), 5);
    EXPECT_EQ(ChosenText(list), QStringLiteral("B"));
    EXPECT_EQ(selectionSignals, 1) << "choosing is a click";
    EXPECT_FALSE(ChooseByData(list, 99));
    EXPECT_FALSE(ChosenData(list));

    // a refill drops the choice without a signal
    ChooseByData(list, 2);
    selectionSignals = 0;
    FillSortedList(list, {{"x", 1}});
    EXPECT_FALSE(ChosenData(list));
    EXPECT_EQ(selectionSignals, 0);
    QLocale::setDefault(saved);
}

}  // namespace
