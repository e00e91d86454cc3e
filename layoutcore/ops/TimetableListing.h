#pragma once
// The listing of a layout's timetables: each timetable's name, the trains
// assigned to it and its entries (time, signal, effect, route). One routine
// writes it in one of three forms:
//   Box        lines for the listing box of the dialog, in fixed columns
//   Clipboard  TAB-separated lines, with a heading
//   Printer    fixed columns on a print surface, with a heading, routes
//              wrapped at the right edge and page breaks
// The timetable must have been read (CNodeTimeTable::ScanAttributes, and
// SortFps for time order). Reading errors of the timetable or the route list
// propagate as TavrikError; what was listed until then stays in the output.

#include "model/PrintSurface.h"
#include "model/FormAnlage.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace tavrik {

class CNodeOptions;
class CNodeTimeTable;

// Seconds as "hh:mm:ss", each part with at least two digits; hours are not
// reduced to a day, a negative time is "-" before the parts of its amount.
std::string FormatFpTime(std::int64_t seconds);
// A signal's key id with at least four digits; "" for 0 and below.
std::string FormatSignalNo(std::int32_t signal);

// The text of the listing box for a layout without timetables.
std::string NoTimetableText();

class CTimetableListing {
public:
    enum class Mode { Box = 1, Clipboard = 2, Printer = 3 };

    // What the heading shows: the layout's full path, today's date and the
    // time as the user's locale writes them.
    struct Heading {
        std::string filename;
        std::string date;
        std::string time;
    };

    // Positions of the printed listing, in twips.
    static constexpr double kLeft = 567;  // lines that are not columns; the first line's top
    static constexpr double kTrainX = 1134;
    static constexpr double kTimeX = 1701;
    static constexpr double kSignalRight = 3402;
    static constexpr double kEffectX = 3685.5;
    static constexpr double kRouteX = 4932.9;
    static constexpr double kFontPoints = 9;
    static constexpr double kTitlePoints = 11;

    // Train names are taken from the window's vehicle pools once, here.
    CTimetableListing(const CNodeTimeTable& timetable, const CNodeOptions* routes, IFormAnlage& form, Heading heading);

    // Box or clipboard: the lines, without line ends, appended to `lines`.
    void BuildListing(Mode mode, std::vector<std::string>& lines);
    // Printer: the whole document, ended on the surface; false when the
    // surface could not end it.
    bool BuildListing(IPrintSurface& printer);

    // The lines as the listing box shows them, and as the clipboard takes
    // them (every line ended by CR LF).
    static std::string BoxText(const std::vector<std::string>& lines);
    static std::string ClipboardText(const std::vector<std::string>& lines);

    // The layout's name for the heading: the file name without folder and extension.
    static std::string LayoutName(const std::string& filename);

private:
    bool Build();
    void ListStart();
    void ListHeading();
    void ListLine(const std::string& text);
    void ListTimetable(std::int32_t i);
    void ListTrains(std::int32_t i);
    void ListTrain(const std::string& name);
    void ListEntries(std::int32_t i);
    void ListEntry(const std::string& time, const std::string& signal, const std::string& effect,
                   const std::string& route);
    bool ListEnd();

    // --- printer ---
    void SetFont(double points, bool bold);
    // Prints at x on the current line (nothing for an empty text).
    void Print(double x, const std::string& text);
    void EndLine();
    void PrintColumns(const std::string& train, const std::string& time, const std::string& signal,
                      const std::string& effect, const std::string& route);
    void PrintWrapped(double x0, const std::string& text);

    const CNodeTimeTable& timetable_;
    const CNodeOptions* routes_;
    std::unordered_map<std::int32_t, std::string> trainNames_;
    Heading heading_;

    Mode mode_ = Mode::Box;
    std::vector<std::string>* lines_ = nullptr;
    IPrintSurface* printer_ = nullptr;
    double fontPoints_ = kFontPoints;
    bool bold_ = false;
    double y_ = kLeft;
    bool lineHasText_ = false;
};

}  // namespace tavrik
