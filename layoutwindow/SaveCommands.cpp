#include "layoutwindow/SaveCommands.h"

#include "app/FMain.h"
#include "app/Mru.h"
#include "app/ShellServices.h"
#include "core/Errors.h"
#include "core/Messages.h"
#include "layoutcore/FormAnlageCore.h"
#include "layoutwindow/FAnlage.h"
#include "layoutwindow/FPlanSave.h"
#include "platform/QtPlanSurface.h"
#include "tools/ToolDialogs.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QImage>

#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace tavrik {

bool SaveLayoutAs(FormAnlageCore& core)
{
    const std::string path = AskSaveFileName(core.AnlageDir(), ".anl3");
    if (path.empty()) return false;
    // also this window's own file: Save As never writes over the file it holds
    if (!CheckAnlageNotOpen(path)) return false;
    // Let the dialog's leftovers be painted, but run no command of the user
    // (closing the window!) while the layout is being saved.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!core.SaveAnlageAs(path)) return false;
    Mru().Add(core.Filename());
    if (FMain* main = MainWindow()) main->UpdateMenuMruList();
    return true;
}

PlanBand MakeQtPlanBand(std::int32_t width, std::int32_t rows)
{
    auto surface = std::make_unique<QtPlanSurface>(width, rows);
    QtPlanSurface* qt = surface.get();
    PlanBand band;
    band.readRow = [qt](std::int32_t y, std::uint8_t* bgr) {
        const QImage& image = qt->Image();
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            bgr[3 * x] = static_cast<std::uint8_t>(qBlue(row[x]));
            bgr[3 * x + 1] = static_cast<std::uint8_t>(qGreen(row[x]));
            bgr[3 * x + 2] = static_cast<std::uint8_t>(qRed(row[x]));
        }
    };
    band.surface = std::move(surface);
    return band;
}

void ExportPlanAsBitmap(QWidget* owner, FormAnlageCore& core, const std::function<void(FPlanSave&)>& run)
{
    std::unique_ptr<CPlanExport> ready;
    {
        FPlanSave dialog(owner);
        dialog.Init(core);
        if (run)
            run(dialog);
        else
            dialog.exec();
        if (dialog.Cancelled()) return;
        ready = dialog.TakeExport();
    }
    if (!ready) return;
    const std::string file = AskSaveFileName(core.AnlageDir(), ".bmp");
    if (file.empty()) return;
    // The dialog opens in the layout's folder, beside the layout's own files:
    // neither those of this window nor of any other open one are replaced.
    std::vector<LayoutFiles> open{FilesOfLayout(core.Files())};
    if (FMain* main = MainWindow())
        for (IAnlageWindow* window : main->Anlagen()) {
            if (const auto* layout = dynamic_cast<const FAnlage*>(window))
                open.push_back(FilesOfLayout(layout->Core().Files()));
            else
                open.push_back({window->Filename()});
        }
    if (const std::string refusal = PlanTargetRefusal(file, open); !refusal.empty()) {
        MsgError(refusal);
        return;
    }
    try {
        const WaitCursor wait;
        ready->Write(file, open);
    } catch (const std::exception& e) {
        ReportError("FAnlage.mnuAnlSaveBmp_Click", e);
    }
}

void ExportPlanAsBitmap(QWidget* owner, FormAnlageCore& core) { ExportPlanAsBitmap(owner, core, {}); }

}  // namespace tavrik
