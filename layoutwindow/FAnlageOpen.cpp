// Opening a layout into the window: the file is read through the core while
// the load log shows what it finds. The checks and repairs after reading and
// the set-up of the view belong to the opening proper, which takes this
// place.
#include "layoutwindow/FAnlage.h"

#include "app/FMain.h"
#include "app/FParseLog.h"
#include "core/FormatMsg.h"
#include "core/Messages.h"
#include "core/Services.h"

#include <QCoreApplication>
#include <QLabel>

#include <exception>

namespace tavrik {

bool FAnlage::Init(const std::string& path)
{
    core_.SetFilename(path);
    core_.SetBusy(true, "wird aufgebaut ...");
    bool ok = false;
    {
        FParseLog log(MainWindow());
        ScopedServices installed(nullptr, nullptr, nullptr, nullptr, &log);
        log.SetFile(QString::fromStdString(path));
        log.show();
        QCoreApplication::processEvents();
        try {
            XmlReader::Options reading;
            reading.yield = [] { QCoreApplication::processEvents(); };
            const ReadResult read = core_.ReadLayoutFile(path, reading);
            if (read.parseError)
                ShowXmlParseError(*read.parseError,
                                  FormatMsg("Die Datei%n%1%nist offensichtlich keine Anlagen-Datei.%mDer xml-Parser "
                                            "kann sie nicht laden und meldet folgendes:",
                                            {path}));
            ok = read.ok;
        } catch (const std::exception& e) {
            // nothing a file holds may end the program: the layout just does not open
            LogError(FormatMsg("Beim Öffnen der Anlage ist ein Fehler aufgetreten:%n%1", {std::string(e.what())}));
            ok = false;
        }
        if (log.ShitHappend()) ok = false;
        if (log.SomethingHappened()) {
            log.FinalState();
            log.hide();
            log.exec();
        }
    }
    core_.SetLayoutOpen(ok);
    if (ok) {
        lblVersion_->setText(QStringLiteral("vantrel %1").arg(QString::fromUtf8(core_.Version().GetVersion().data(), static_cast<qsizetype>(core_.Version().GetVersion().size()))));
        core_.Tool = MouseTool::Select;
        SetUpPlan();
    }
    core_.SetBusy(false, "");
    return ok;
}

}  // namespace tavrik
