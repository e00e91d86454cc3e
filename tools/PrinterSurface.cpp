/*
 * Adapts a QPrinter and a QPainter to the listing print surface. Begin opens the painter on the
 * printer and applies the current font. The drawing and measuring calls convert between twips and
 * device pixels with the printer's resolution. EndDocument closes the painter and reports whether
 * the printer ended without error. Pages starts at 1 on Begin and rises with each page that
 * newPage accepts.
 */
#include "tools/PrinterSurface.h"

#include "tools/ToolDialogs.h"

#include <QFontMetricsF>
#include <QPrinter>

namespace tavrik {

PrinterSurface::PrinterSurface(QPrinter& printer) : printer_(printer), font_(ListingFont(9)) {}

PrinterSurface::~PrinterSurface()
{
    // A job that was begun but never ended is closed here, so the painter does not outlive the
    // surface while still active.
    if (painter_.isActive()) painter_.end();
}

bool PrinterSurface::Begin()
{
    if (!painter_.begin(&printer_)) return false;
    painter_.setFont(font_);
    pages_ = 1;
    return true;
}

void PrinterSurface::Abort()
{
    printer_.abort();
    if (painter_.isActive()) painter_.end();
}

// 1440 twips make an inch: at 1200 dpi, 600 pixels are 600*1440/1200 = 720 twips.
double PrinterSurface::ToTwips(double pixels) const { return pixels * 1440.0 / printer_.resolution(); }
double PrinterSurface::ToPixels(double twips) const { return twips * printer_.resolution() / 1440.0; }

void PrinterSurface::SetFont(double points, bool bold)
{
    font_ = ListingFont(points, bold);
    painter_.setFont(font_);
}

double PrinterSurface::TextWidth(std::string_view utf8)
{
    return ToTwips(QFontMetricsF(font_, &printer_).horizontalAdvance(ToQ(utf8)));
}

double PrinterSurface::LineHeight() { return ToTwips(QFontMetricsF(font_, &printer_).lineSpacing()); }

void PrinterSurface::DrawText(double x, double y, std::string_view utf8)
{
    // The caller's y is the top of the line, but drawText puts the baseline at the point, so the
    // font's ascent is added.
    const double ascent = QFontMetricsF(font_, &printer_).ascent();
    painter_.drawText(QPointF(ToPixels(x), ToPixels(y) + ascent), ToQ(utf8));
}

double PrinterSurface::PrintableWidth() { return ToTwips(printer_.width()); }
double PrinterSurface::PrintableHeight() { return ToTwips(printer_.height()); }

void PrinterSurface::NewPage()
{
    if (printer_.newPage()) ++pages_;
}

bool PrinterSurface::EndDocument() { return painter_.end() && printer_.printerState() != QPrinter::Error; }

}  // namespace tavrik
