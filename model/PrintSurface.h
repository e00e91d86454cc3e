#pragma once
// A printed document as the listings see it: text placed in twips (1/1440
// inch) from the top left corner of the page's printable area, in the
// printer's fixed-pitch font, with page breaks made by the caller. The Qt
// implementation prints through QPrinter; tests record the calls.

#include <string_view>

namespace tavrik {

class IPrintSurface {
public:
    virtual ~IPrintSurface() = default;

    // The listing font (a fixed-pitch font) at this size.
    virtual void SetFont(double points, bool bold) = 0;
    // Width of a UTF-8 text and height of a line in the current font, in twips.
    virtual double TextWidth(std::string_view utf8) = 0;
    virtual double LineHeight() = 0;
    // Prints a text whose top left corner lies at (x, y).
    virtual void DrawText(double x, double y, std::string_view utf8) = 0;
    // Size of the printable area, in twips.
    virtual double PrintableWidth() = 0;
    virtual double PrintableHeight() = 0;
    // Ends the page; what follows goes onto a new one.
    virtual void NewPage() = 0;
    // Ends the document and sends it to the printer; false when that failed.
    virtual bool EndDocument() = 0;
};

}  // namespace tavrik
