// The height filter of the layout: the dialog round trip and the tooltip of
// the toolbar button that tells the filter's state. The limits live in the
// layout document as long as the window is open; they are never stored.
#include "layoutwindow/FAnlage.h"

#include "layoutcore/ops/HeightLimits.h"
#include "layoutwindow/FHeightFilter.h"
#include "model/Anlage.h"

#include <QAction>

#include <optional>

namespace tavrik {

void FAnlage::EditHeightFilter()
{
    CAnlage* doc = core_.AnlageDoc();
    if (!doc) return;  // no layout, no filter
    std::optional<HeightLimits> limits;
    {
        FHeightFilter dialog(this);
        dialog.Init(HeightLimits::Of(doc->HoehenFilter()));
        dialog.exec();
        if (!dialog.isCancelled()) limits = dialog.getFilter();
    }
    // cancelled: the filter, the tooltip and the plan stay as they are
    if (!limits) return;
    limits->ApplyTo(doc->HoehenFilter());
    UpdateHeightFilterTip();
    DrawAll();
}

void FAnlage::UpdateHeightFilterTip()
{
    CAnlage* doc = core_.AnlageDoc();
    QAction* button = ToolbarButton(QStringLiteral("HeightFilter"));
    if (!doc || !button) return;
    button->setToolTip(QString::fromStdString(HeightFilterTip(doc->HoehenFilter())));
}

}  // namespace tavrik
