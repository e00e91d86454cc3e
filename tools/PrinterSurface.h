#pragma once
// The print surface of the listings over a QPrinter: twips from the top left
// corner of the printable area, converted with the printer's resolution, in
// the listing font ("Courier New" or the closest fixed-pitch font).

#include "model/PrintSurface.h"

#include <QFont>
#include <QPainter>

class QPrinter;

namespace tavrik {

class PrinterSurface final : public IPrintSurface {
public:
    explicit PrinterSurface(QPrinter& printer);
    ~PrinterSurface() override;
    PrinterSurface(const PrinterSurface&) = delete;
    PrinterSurface& operator=(const PrinterSurface&) = delete;

    // Starts the print job; false when the printer cannot be used.
    bool Begin();
    // Drops the job (after an error while listing).
    void Abort();

    void SetFont(double points, bool bold) override;
    double TextWidth(std::string_view utf8) override;
    double LineHeight() override;
    void DrawText(double x, double y, std::string_view utf8) override;
    double PrintableWidth() override;
    double PrintableHeight() override;
    void NewPage() override;
    bool EndDocument() override;

    int Pages() const noexcept { return pages_; }

private:
    double ToTwips(double pixels) const;
    double ToPixels(double twips) const;

    QPrinter& printer_;
    QPainter painter_;
    QFont font_;
    int pages_ = 0;
};

}  // namespace tavrik
