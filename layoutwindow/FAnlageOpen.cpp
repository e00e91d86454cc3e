// Opening a layout into the window: the core reads, repairs and checks it
// (FormAnlageCore::Init); the window gives it the load-log dialog, the event
// loop while it reads, and shows the view once the layout is open.
#include "layoutwindow/FAnlage.h"

#include "app/FMain.h"
#include "app/FParseLog.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>

#include <utility>

namespace tavrik {

namespace {

FAnlage::OpeningSeams& Seams()
{
    static FAnlage::OpeningSeams seams;
    return seams;
}

// The load-log dialog as the opening drives it: made fresh for each opening
// (which clears the abort flag of the reading), owned by the main window,
// shown without blocking while the layout is read, modally at the end when it
// holds anything, and gone when the opening is over.
class ParseLogOpening final : public IOpeningLog {
public:
    ParseLogOpening() : log_(new FParseLog(MainWindow())) {}
    ~ParseLogOpening() override { delete log_.data(); }
    ParseLogOpening(const ParseLogOpening&) = delete;
    ParseLogOpening& operator=(const ParseLogOpening&) = delete;

    void Show(const std::string& path) override
    {
        log_->SetFile(QString::fromStdString(path));
        log_->show();
        // painted before the reading starts
        QCoreApplication::processEvents();
    }
    void ErrLog(const std::string& msg, bool isError) override { log_->ErrLog(msg, isError); }
    bool HasError() const override { return log_->HasErrors(); }
    bool HasEntries() const override { return log_->SomethingHappened(); }
    void ShowFinal() override
    {
        log_->FinalState();
        log_->hide();
        if (Seams().showFinalLog)
            Seams().showFinalLog(*log_);
        else
            log_->exec();
    }

    FParseLog& Dialog() { return *log_; }

private:
    QPointer<FParseLog> log_;
};

}  // namespace

FAnlage::ScopedOpeningSeams::ScopedOpeningSeams(OpeningSeams seams) : ScopedSlot(Seams(), std::move(seams)) {}

bool FAnlage::Init(const std::string& path)
{
    ParseLogOpening log;
    XmlReader::Options reading;
    if (Seams().yield) {
        reading.yield = [&log] { Seams().yield(log.Dialog()); };
        reading.yieldInterval = Seams().yieldInterval;
    } else {
        // the log's cancel button and the status line live on the event loop
        reading.yield = [] { QCoreApplication::processEvents(); };
    }
    // the plan is arranged in the frame as it is when the layout has been read
    core_.Viewport().SetFrame(PlanFrameNow());
    return core_.Init(path, log, std::move(reading));
}

void FAnlage::LayoutOpened()
{
    lblVersion_->setText(QString::fromStdString(core_.VersionText()));
    UseSelectTool();
    ApplyEnabling();
}

}  // namespace tavrik
